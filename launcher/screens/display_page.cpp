// The display page ("video" in the settings registry): window scale,
// fullscreen mode, filtering and the rows other hosts offer, plus rewind.
#include <cstdio>
#include <cstring>

#include "launcher_model.h"
#include "launcher_screens.h"
#include "screen_pages.h"
#include "screens2.h"
#include "screens2_widgets.h"

namespace {

struct Choice {
    int value;
    const char* label;
};
constexpr Choice SCALES[] = {{1, "1x"}, {2, "2x"}, {3, "3x"}, {4, "4x"}, {5, "5x"}, {6, "6x"}};
constexpr Choice FULLSCREEN[] = {{0, "Off"}, {1, "Borderless"}, {2, "Exclusive"}};
constexpr Choice RUN_AHEAD[] = {{0, "Off"}, {1, "1 frame"}, {2, "2 frames"}, {3, "3 frames"}, {4, "4 frames"}};
constexpr Choice VSYNC[] = {{2, "Off"}, {1, "On"}, {3, "Adaptive"}};

bool button_row(const char* label, const char* id, const char* text, float width, const LauncherTheme& t) {
    draw_setting_label(label, t, width);
    char full[160];
    std::snprintf(full, sizeof full, "%s###%s", launcher_text(text ? text : ""), id ? id : label);
    return ImGui::Button(full, ImVec2(width, 30.0f));
}

bool checkbox_row(const char* label, const char* id, bool* value, const LauncherTheme& t) {
    draw_setting_label(label, t, ImGui::GetFrameHeight());
    return ImGui::Checkbox(id, value);
}

template <size_t N>
int combo_row(const char* label, const char* id, const Choice (&items)[N], int current, const char* preview,
              const LauncherTheme& t) {
    draw_setting_label(label, t, 150.0f);
    ImGui::SetNextItemWidth(150.0f);
    int chosen = -1;
    if (ImGui::BeginCombo(id, launcher_text(preview))) {
        for (const Choice& c : items)
            if (ImGui::Selectable(launcher_text(c.label), c.value == current)) chosen = c.value;
        ImGui::EndCombo();
    }
    return chosen;
}

bool full_layout(const LauncherModel* m) {
    return m->window_size_offered || model_renderer_choice_enabled(m) || m->supersampling_offered ||
           m->antialiasing_offered || m->texture_filter_offered || m->screen_model_offered || m->scanlines_offered ||
           m->fmv_filter_offered || m->frame_interpolation_offered || m->skip_fmv_offered ||
           m->perspective_textures_offered || m->rewind_offered;
}

void draw_run_ahead_row(LauncherModel* m, const LauncherTheme& t) {
    int v = m->settings.run_ahead;
    const char* preview = (v >= 0 && v <= 4) ? RUN_AHEAD[v].label : "";
    int chosen = combo_row("Run-ahead", "##run_ahead", RUN_AHEAD, v, preview, t);
    if (chosen >= 0) model_set_run_ahead(m, chosen);
}

void draw_vsync_row(LauncherModel* m, const LauncherTheme& t) {
    int chosen = combo_row("VSync", "##vsync_mode", VSYNC, m->settings.vsync_mode, model_vsync_mode_name(m), t);
    if (chosen >= 0) model_set_vsync_mode(m, chosen);
}

void draw_rewind_rows(LauncherModel* m, const LauncherTheme& t) {
    bool on = m->settings.rewind_enabled != 0;
    if (checkbox_row("Rewind", "##rewind_enabled", &on, t)) model_toggle_rewind(m);
    // The rows follow the checkbox as it stands after this frame's toggle.
    ImGui::BeginDisabled(m->settings.rewind_enabled == 0);
    if (button_row("Rewind buffer", "rewind_buffer", model_rewind_buffer_text(m), 150.0f, t)) model_cycle_rewind_buffer(m);
    if (button_row("Rewind interval", "rewind_interval", model_rewind_interval_text(m), 150.0f, t))
        model_cycle_rewind_interval(m);
    ImGui::EndDisabled();
}

}  // namespace

const char* window_scale_label(int value) {
    if (value < 2) return "1x";
    if (value > 6) return "";
    return SCALES[value - 1].label;
}

const char* fullscreen_mode_label(int value) { return (value >= 0 && value <= 2) ? FULLSCREEN[value].label : ""; }

void draw_setting_label(const char* label, const LauncherTheme& t, float control_width) {
    ImGui::AlignTextToFramePadding();
    s2::text_in(t.text_dim, launcher_text(label));
    float label_end = ImGui::GetItemRectMax().x;
    ImGui::SameLine();
    float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    float x = right - control_width;
    if (x < label_end + t.space_m) x = label_end + t.space_m;
    ImGui::SetCursorScreenPos(ImVec2(x, ImGui::GetCursorScreenPos().y));
}

void draw_window_scale_row(LauncherModel* m, const LauncherTheme& t) {
    int chosen = combo_row("Window scale", "##window_scale", SCALES, m->settings.window_scale,
                           window_scale_label(m->settings.window_scale), t);
    if (chosen >= 0) model_set_window_scale(m, chosen);
}

void draw_fullscreen_row(LauncherModel* m, const LauncherTheme& t) {
    int chosen = combo_row("Fullscreen", "##fullscreen", FULLSCREEN, m->settings.fullscreen_mode,
                           fullscreen_mode_label(m->settings.fullscreen_mode), t);
    if (chosen >= 0) model_set_fullscreen_mode(m, chosen);
}

void request_folder_picker(LauncherModel* m, const char* title, std::function<void(const char*)>&& on_result) {
    FileDialogRequest request;
    request.kind = FILE_DIALOG_CHOOSE_FOLDER;
    request.title = title ? title : "";
    request.on_result = std::move(on_result);
    open_file_dialog(m, std::move(request));
}

void draw_display_controls(LauncherModel* m, const LauncherTheme& t) {
    draw_section_heading(launcher_text("DISPLAY"));
    bool full = full_layout(m);
    if (m->window_size_offered) {
        if (button_row("Window size", "window_size", model_window_size_text(m), 150.0f, t)) model_cycle_window_width(m);
    } else {
        draw_window_scale_row(m, t);
    }
    if (m->integer_scale_offered) {
        bool v = m->settings.integer_scale != 0;
        if (checkbox_row("Integer scaling", "##intscale", &v, t)) model_toggle_integer_scale(m);
    }
    if (full && model_renderer_choice_enabled(m)) {
        draw_setting_label("Renderer", t, 150.0f);
        ImGui::SetNextItemWidth(150.0f);
        if (ImGui::BeginCombo("##renderer", model_current_renderer_name(m))) {
            for (int i = 0; i < model_renderer_count(m); ++i) {
                const char* name = model_renderer_name(m, i);
                if (!name || !*name) continue;
                ImGui::PushID(i);
                if (ImGui::Selectable(name, m->settings.renderer_index == i)) model_select_renderer(m, i);
                ImGui::PopID();
            }
            ImGui::EndCombo();
        }
    }
    if (m->supersampling_offered && button_row("Supersampling", "supersampling", model_supersampling_text(m), 150.0f, t))
        model_cycle_supersampling(m);
    draw_fullscreen_row(m, t);
    if (m->screen_layout_count > 0 &&
        button_row("Screen layout", "screen_layout", model_screen_layout_name(m), 180.0f, t))
        model_cycle_screen_layout(m);
    if (m->aspect_name_count > 0 &&
        button_row("Aspect ratio", "aspect_ratio", model_aspect_ratio_name(m), 150.0f, t))
        model_cycle_aspect_ratio(m);
    if (m->sharp_fractional_offered) {
        if (button_row("Scaling filter", "scaling_filter", model_scaling_filter_name(m), 150.0f, t))
            model_cycle_scaling_filter(m);
    } else if (m->texture_filter_offered) {
        if (button_row("Texture filtering", "texture_filter", model_texture_filter_name(m), 150.0f, t))
            model_toggle_texture_filter(m);
    } else {
        bool v = m->settings.linear_filter != 0;
        if (checkbox_row("Linear filtering", "##filter", &v, t)) model_toggle_linear_filter(m);
    }
    if (m->frame_blend_offered) {
        bool v = m->settings.frame_blend != 0;
        if (checkbox_row("Frame blending", "##frame_blend", &v, t)) model_toggle_frame_blend(m);
    }
    if (m->antialiasing_offered && button_row("Antialiasing", "antialiasing", model_antialiasing_name(m), 150.0f, t))
        model_cycle_antialiasing(m);
    if (m->fmv_filter_offered) {
        bool forced = m->antialiasing_offered && m->settings.antialiasing == 0;
        ImGui::BeginDisabled(forced);
        if (button_row("FMV filtering", "fmv_filter", forced ? "Nearest" : model_fmv_filter_name(m), 150.0f, t) &&
            !forced)
            model_cycle_fmv_filter(m);
        ImGui::EndDisabled();
    }
    if (m->affine_smoothing_offered) {
        bool v = m->settings.affine_smoothing != 0;
        if (checkbox_row("Affine background smoothing", "##affine_filter", &v, t)) model_toggle_affine_smoothing(m);
    }
    draw_shader_row(m, t);
    if (m->perspective_textures_offered) {
        bool v = m->settings.perspective_textures != 0;
        if (checkbox_row("Perspective textures", "##persptex", &v, t)) model_toggle_perspective_textures(m);
    }
    if (m->screen_model_offered && button_row("Screen model", "screen_model", model_screen_model_name(m), 220.0f, t))
        model_cycle_screen_model(m);
    if (m->scanlines_offered) {
        ImGui::AlignTextToFramePadding();
        s2::text_in(t.text_dim, launcher_text("Scanlines"));
        ImGui::SameLine(0.0f, t.space_m);
        bool v = m->settings.scanlines != 0;
        if (ImGui::Checkbox("##scanlines", &v)) model_toggle_scanlines(m);
        if (m->settings.scanlines) {
            ImGui::AlignTextToFramePadding();
            s2::text_in(t.text_dim, launcher_text("Scanline strength"));
            ImGui::SameLine(0.0f, t.space_m);
            int s = model_scanline_strength(m);
            ImGui::SetNextItemWidth(150.0f);
            if (ImGui::SliderInt("##scanline_strength", &s, 1, 100, "%d%%")) model_set_scanline_strength(m, s);
        }
    }
    if (m->frame_interpolation_offered && m->settings.renderer_index != 0) {
        bool v = m->settings.frame_interpolation != 0;
        if (checkbox_row("Frame interpolation", "##fi", &v, t)) model_toggle_frame_interpolation(m);
        if (m->settings.frame_interpolation &&
            button_row("Presentation target", "presentation_target", model_presentation_target_text(m), 150.0f, t))
            model_cycle_presentation_target(m);
    }
    if (m->vsync_offered) draw_vsync_row(m, t);
    if (m->skip_fmv_offered) {
        bool v = m->settings.skip_fmv != 0;
        if (checkbox_row("Skip FMVs", "##skipfmv", &v, t)) model_toggle_skip_fmv(m);
    }
    if (m->rewind_offered) draw_rewind_rows(m, t);
    if (m->run_ahead_offered) draw_run_ahead_row(m, t);
    if (m->hd_textures_offered) {
        bool v = m->settings.hd_textures != 0;
        if (ImGui::Checkbox(launcher_text("HD textures"), &v)) model_toggle_hd_textures(m);
        ImGui::SameLine();
        s2::text_in(t.text_dim, m->settings.hd_pack_folder[0] ? m->settings.hd_pack_folder : launcher_text("(not set)"));
        ImGui::SameLine();
        if (ImGui::Button(launcher_text("Browse##hdpack"))) {
            request_folder_picker(m, "Select HD texture pack folder", [m](const char* path) {
                if (path) model_set_hd_pack_folder(m, path);
            });
        }
    }
}

bool display_page_is_long(LauncherModel* m) {
    return m && (full_layout(m) || m->aspect_name_count > 0 || m->shader_offered || m->sharp_fractional_offered ||
                 m->affine_smoothing_offered || m->frame_blend_offered || m->vsync_offered || m->run_ahead_offered ||
                 m->screen_layout_count > 0 || m->integer_scale_offered || m->hd_textures_offered);
}

void draw_video_page(LauncherModel* m, const LauncherTheme& t) {
    if (!m) return;
    if (display_page_is_long(m) || !settings_two_columns) {
        s2::begin_fit_child("disp");
        draw_display_controls(m, t);
        s2::end_fit_child();
    } else {
        ImGui::BeginChild("disp", ImVec2(0, 0), true, ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
        draw_display_controls(m, t);
        ImGui::EndChild();
    }
}
