// The display page ("video" in the settings registry): window scale,
// fullscreen mode, filtering and the rows other hosts offer, plus rewind.
#include <cstdio>
#include <cstring>

#include "imgui_compat.h"
#include "launcher_model.h"
#include "launcher_screens.h"
#include "screen_pages.h"
#include "screens2.h"
#include "screens2_widgets.h"

namespace {

// A value paired with the label shown for it. The scale, fullscreen and run-ahead tables are also
// indexed directly by value, so their order must keep each entry at its value (for scales, at
// value minus one).
struct Choice {
    int value;
    const char* label;
};
constexpr Choice SCALES[] = {{1, "1x"}, {2, "2x"}, {3, "3x"}, {4, "4x"}, {5, "5x"}, {6, "6x"}};
constexpr Choice FULLSCREEN[] = {{0, "Off"}, {1, "Borderless"}, {2, "Exclusive"}};
constexpr Choice RUN_AHEAD[] = {{0, "Off"}, {1, "1 frame"}, {2, "2 frames"}, {3, "3 frames"}, {4, "4 frames"}};
// The stored values are not in list order: 2 means Off, 1 On and 3 Adaptive. The compact layout's
// VSync checkbox therefore treats every value except 2 as on.
constexpr Choice VSYNC[] = {{2, "Off"}, {1, "On"}, {3, "Adaptive"}};

// Tooltip texts. Each one passes through launcher_text before it is shown.
const char* const kTipFrameBlend =
    "Average each frame with the previous one.\nSteadies alternate-frame flicker transparency\n(thrusters, explosions) "
    "as a CRT would; costs a\nlittle motion ghosting.";
const char* const kTipSupersampling =
    "Internal-resolution SSAA.\nOffline: full software/GL supersampling.\nNetplay (OpenGL): present quality via GPU "
    "FBO;\nCPU VRAM authority stays at 1x for snaps/digests.";
const char* const kTipFmvNearest = "Antialiasing is off, so video is presented with hard pixels.";
const char* const kTipPerspective =
    "Interpolates textures with perspective, which stops large floors and walls from warping as the camera "
    "moves.\n\nApplied only to polygons the runtime can prove came from the 3D pipeline, so 2D art and menus are "
    "left alone.";
const char* const kTipScanlines =
    "Darkens the gaps between display lines for a CRT look.\nApplied at the console's own scanline pitch; cleanest "
    "when the\nwindow is at least twice the console's line count tall.";
const char* const kTipVsyncMode =
    "On: the swap waits for the panel \xE2\x80\x94 no tearing.\nOff: swap immediately \xE2\x80\x94 lowest display "
    "latency, may tear.\nAdaptive: vsync while the game keeps up, immediate when it drops below the refresh "
    "rate.\n\nThe runtime still paces frames to the console's own rate either way, so Off does not run the game fast.";
const char* const kTipVsyncToggle =
    "On: the swap waits for the panel \xE2\x80\x94 no tearing.\nOff: swap immediately \xE2\x80\x94 lowest display "
    "latency, may tear.\n\nThe runtime still paces frames to the console's own rate either way, so Off does not run "
    "the game fast.";
const char* const kTipRewind =
    "Rewind the last few seconds of play (F8, or Select+R3).\nOff by default: it keeps whole-machine snapshots in "
    "memory,\nwhich costs hundreds of MB and a capture every few frames.\nTurning it off frees that immediately.";
const char* const kTipRewindBuffer =
    "How many local rewind snapshots to keep (50 / 100 / 150 / 200).\nEach one is a few MB of machine "
    "state.\nTakes effect on the next launch.";
const char* const kTipRewindInterval =
    "Frames between rewind snapshots (1 / 4 / 8 / 12 / 15).\nFMV still densifies toward 4 when this is "
    "sparser.\nTakes effect on the next launch.";
const char* const kTipRunAhead =
    "Emulate ahead and show a frame from the future, so\nthe game's own input lag is hidden. Each frame of "
    "depth\ncosts one extra emulated frame -- start at 1.\n\nLocal only: the runtime turns it off during "
    "netplay,\nwhere a peer's input cannot be predicted.";

// Shows the tooltip only for the item drawn just before the call, and only after the hover delay
// that kui_item_hovered_delayed applies. A null or empty text shows nothing.
void delayed_tooltip(const char* text) {
    if (text && *text && kui_item_hovered_delayed()) ImGui::SetTooltip("%s", launcher_text(text));
}

// Draws the label, then a button showing the current value. The "###" part makes the id, not the
// shown text, the button's ImGui ID, so the value text can change each frame without the button
// losing its identity; without an id the label is used. Text longer than the 160-byte buffer is
// cut by snprintf.
bool button_row(const char* label, const char* id, const char* text, float width, const LauncherTheme& t) {
    draw_setting_label(label, t, width);
    char full[160];
    std::snprintf(full, sizeof full, "%s###%s", launcher_text(text ? text : ""), id ? id : label);
    return ImGui::Button(full, ImVec2(width, 30.0f));
}

// The frame height is passed as the control width, so the checkbox lands against the right edge.
// Callers pass a local copy, so they must apply the change themselves when this returns true.
bool checkbox_row(const char* label, const char* id, bool* value, const LauncherTheme& t) {
    draw_setting_label(label, t, ImGui::GetFrameHeight());
    return ImGui::Checkbox(id, value);
}

// The chosen value, or -1 when nothing was chosen this frame.
template <size_t N>
int combo_row(const char* label, const char* id, const Choice (&items)[N], int current, const char* preview,
              const LauncherTheme& t) {
    draw_setting_label(label, t, 150.0f);
    ImGui::SetNextItemWidth(150.0f);
    // Every table value is zero or more, so -1 cannot be mistaken for a choice.
    int chosen = -1;
    if (ImGui::BeginCombo(id, launcher_text(preview))) {
        // The entry equal to current is marked selected. A current value missing from the table
        // marks none, and the preview then shows whatever text the caller passed.
        for (const Choice& c : items)
            if (ImGui::Selectable(launcher_text(c.label), c.value == current)) chosen = c.value;
        ImGui::EndCombo();
    }
    return chosen;
}

// Picks the layout. Any one of these offers switches the page to draw_full_layout; otherwise the
// shorter compact set is drawn.
bool full_layout(const LauncherModel* m) {
    return m->window_size_offered || model_renderer_choice_enabled(m) || m->supersampling_offered ||
           m->antialiasing_offered || m->texture_filter_offered || m->screen_model_offered || m->scanlines_offered ||
           m->fmv_filter_offered || m->frame_interpolation_offered || m->skip_fmv_offered ||
           m->perspective_textures_offered || m->rewind_offered;
}

// The aspect row appears when there are named aspect choices or when aspect_choices is non-zero.
bool aspect_row_offered(const LauncherModel* m) { return m->aspect_name_count > 0 || m->aspect_choices != 0; }

// combo_row returns -1 unless an entry was clicked, so the model is written only when the user
// makes a choice.
void draw_vsync_row(LauncherModel* m, const LauncherTheme& t) {
    int chosen = combo_row("VSync", "##vsync_mode", VSYNC, m->settings.vsync_mode, model_vsync_mode_name(m), t);
    delayed_tooltip(kTipVsyncMode);
    if (chosen >= 0) model_set_vsync_mode(m, chosen);
}

void draw_rewind_rows(LauncherModel* m, const LauncherTheme& t) {
    bool on = m->settings.rewind_enabled != 0;
    if (checkbox_row("Rewind", "##rewind_enabled", &on, t)) model_toggle_rewind(m);
    delayed_tooltip(kTipRewind);
    // The rows follow the checkbox as it stands after this frame's toggle.
    ImGui::BeginDisabled(m->settings.rewind_enabled == 0);
    // Buffer and interval each advance one step per click through the model's cycle. The button
    // text is read before the click, so the new value shows from the next frame.
    if (button_row("Rewind buffer", "rewind_buffer", model_rewind_buffer_text(m), 150.0f, t)) model_cycle_rewind_buffer(m);
    delayed_tooltip(kTipRewindBuffer);
    if (button_row("Rewind interval", "rewind_interval", model_rewind_interval_text(m), 150.0f, t))
        model_cycle_rewind_interval(m);
    delayed_tooltip(kTipRewindInterval);
    ImGui::EndDisabled();
}

// Entries with a null or empty name are left out of the list. PushID(i) keeps two entries with the
// same name apart, and the selected entry is matched by index, not by name.
void draw_renderer_row(LauncherModel* m, const LauncherTheme& t) {
    draw_setting_label("Renderer", t, 150.0f);
    ImGui::SetNextItemWidth(150.0f);
    const char* current = model_current_renderer_name(m);
    if (ImGui::BeginCombo("##renderer", current ? current : "")) {
        for (int i = 0; i < model_renderer_count(m); ++i) {
            const char* name = model_renderer_name(m, i);
            if (!name || !*name) continue;
            ImGui::PushID(i);
            if (ImGui::Selectable(name, m->settings.renderer_index == i)) model_select_renderer(m, i);
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    // The tooltip repeats the current renderer's full name, which the 150-pixel combo may cut
    // short.
    if (current && *current && kui_item_hovered_delayed()) ImGui::SetTooltip("%s", current);
    const char* note = model_renderer_note(m);
    if (note && *note) s2::text_in(t.text_dim, note);
}

void draw_fmv_filter_row(LauncherModel* m, const LauncherTheme& t) {
    // When antialiasing is offered but off, FMV filtering is pinned to Nearest. The button is
    // greyed out, shows "Nearest" instead of the model's name, and a click does not cycle the
    // setting.
    bool forced = m->antialiasing_offered && m->settings.antialiasing == 0;
    ImGui::BeginDisabled(forced);
    if (button_row("FMV filtering", "fmv_filter", forced ? "Nearest" : model_fmv_filter_name(m), 150.0f, t) && !forced)
        model_cycle_fmv_filter(m);
    ImGui::EndDisabled();
    // AllowWhenDisabled is needed because a disabled item does not report a plain hover. The
    // tooltip explains why the row is locked.
    if (forced && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("%s", launcher_text(kTipFmvNearest));
}

// Draws its own label instead of calling draw_setting_label, so the checkbox sits right after the
// text rather than against the right edge.
void draw_scanline_rows(LauncherModel* m, const LauncherTheme& t) {
    ImGui::AlignTextToFramePadding();
    s2::text_in(t.text_dim, launcher_text("Scanlines"));
    ImGui::SameLine(0.0f, t.space_m);
    bool v = m->settings.scanlines != 0;
    if (ImGui::Checkbox("##scanlines", &v)) model_toggle_scanlines(m);
    delayed_tooltip(kTipScanlines);
    // The strength slider shows only while scanlines are on, and it reads the setting after this
    // frame's toggle.
    if (!m->settings.scanlines) return;
    ImGui::AlignTextToFramePadding();
    s2::text_in(t.text_dim, launcher_text("Scanline strength"));
    ImGui::SameLine(0.0f, t.space_m);
    int strength = model_scanline_strength(m);
    ImGui::PushID("scanline_strength");
    ImGui::SetNextItemWidth(150.0f);
    // The slider keeps the value within 1 to 100 and shows it as a percent. The model is written
    // only on a change.
    if (ImGui::SliderInt("##scanline_strength", &strength, 1, 100, "%d%%")) model_set_scanline_strength(m, strength);
    ImGui::PopID();
}

void draw_linear_filter_row(LauncherModel* m, const LauncherTheme& t) {
    bool v = m->settings.linear_filter != 0;
    if (checkbox_row("Linear filtering", "##filter", &v, t)) model_toggle_linear_filter(m);
}

void draw_integer_scale_row(LauncherModel* m, const LauncherTheme& t) {
    bool v = m->settings.integer_scale != 0;
    if (checkbox_row("Integer scaling", "##intscale", &v, t)) model_toggle_integer_scale(m);
}

void draw_frame_blend_row(LauncherModel* m, const LauncherTheme& t) {
    bool v = m->settings.frame_blend != 0;
    if (checkbox_row("Frame blending", "##frame_blend", &v, t)) model_toggle_frame_blend(m);
    delayed_tooltip(kTipFrameBlend);
}

void draw_affine_row(LauncherModel* m, const LauncherTheme& t) {
    bool v = m->settings.affine_smoothing != 0;
    if (checkbox_row("Affine background smoothing", "##affine_filter", &v, t)) model_toggle_affine_smoothing(m);
}

void draw_screen_layout_row(LauncherModel* m, const LauncherTheme& t) {
    if (button_row("Screen layout", "screen_layout", model_screen_layout_name(m), 180.0f, t))
        model_cycle_screen_layout(m);
}

// The last component of a folder path (after the last '/' or '\').
const char* folder_leaf(const char* path) {
    const char* leaf = path;
    // For "/games/pack" the last separator is at index 6, so the leaf is "pack". A path with no
    // separator is returned whole.
    for (const char* s = path; *s; ++s)
        if (*s == '/' || *s == '\\') leaf = s + 1;
    return leaf;
}

// The full-layout form of the HD row. It shows only the last part of the pack folder, ellipsized
// to the room left on the line, and hovering shows the whole path. This form has no Browse button.
void draw_hd_textures_full(LauncherModel* m, const LauncherTheme& t) {
    bool v = m->settings.hd_textures != 0;
    if (ImGui::Checkbox(launcher_text("HD textures"), &v)) model_toggle_hd_textures(m);
    ImGui::SameLine(0.0f, 14.0f);
    const char* path = m->settings.hd_pack_folder;
    char shown[512];
    ellipsize_text(path[0] ? folder_leaf(path) : launcher_text("(none selected)"), shown, sizeof shown,
                   ImGui::GetContentRegionAvail().x);
    s2::text_in(t.text_dim, shown);
    if (path[0] && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", launcher_shown_text(path).c_str());
}

// The compact-layout form of the HD row. It shows the whole folder path plus a Browse button held
// at the right edge. The text gets what is left after the 78-pixel button and a space_s gap, never
// less than 50 pixels. For example, 400 pixels free with space_s 8 leaves 314.
void draw_hd_texture_pack_row(LauncherModel* m, const LauncherTheme& t) {
    bool v = m->settings.hd_textures != 0;
    if (ImGui::Checkbox(launcher_text("HD texture pack"), &v)) model_toggle_hd_textures(m);
    ImGui::SameLine(0.0f, 14.0f);
    const char* path = m->settings.hd_pack_folder;
    float room = ImGui::GetContentRegionAvail().x - 78.0f - t.space_s;
    char shown[512];
    ellipsize_text(path[0] ? path : launcher_text("(not set)"), shown, sizeof shown, room < 50.0f ? 50.0f : room);
    s2::text_in(t.text_dim, shown);
    ImGui::SameLine();
    float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    float x = right - 78.0f;
    // The cursor only ever moves right. When the text already reaches past the button's place, the
    // button simply follows the text.
    if (x > ImGui::GetCursorScreenPos().x) ImGui::SetCursorScreenPos(ImVec2(x, ImGui::GetCursorScreenPos().y));
    if (ImGui::Button(launcher_text("Browse"), ImVec2(78.0f, 30.0f))) {
        // The callback captures the model pointer and calls model_set_hd_pack_folder only for a
        // non-null result, so cancelling the picker leaves the folder unchanged.
        request_folder_picker(m, "Select HD pack folder (contains hires.txt)", [m](const char* chosen) {
            if (chosen) model_set_hd_pack_folder(m, chosen);
        });
    }
}

// Draws every offered row in a fixed order. When offered, the window-size width cycle replaces the
// scale combo.
void draw_full_layout(LauncherModel* m, const LauncherTheme& t) {
    if (m->window_size_offered) {
        if (button_row("Window size", "window_size", model_window_size_text(m), 150.0f, t)) model_cycle_window_width(m);
    } else {
        draw_window_scale_row(m, t);
    }
    if (m->integer_scale_offered) draw_integer_scale_row(m, t);
    if (model_renderer_choice_enabled(m)) draw_renderer_row(m, t);
    if (m->supersampling_offered) {
        if (button_row("Supersampling", "supersampling", model_supersampling_text(m), 150.0f, t))
            model_cycle_supersampling(m);
        delayed_tooltip(kTipSupersampling);
    }
    draw_fullscreen_row(m, t);
    if (m->screen_layout_count > 0) draw_screen_layout_row(m, t);
    draw_aspect_ratio_row(m, t);
    // Only one filter row is drawn. The scaling-filter cycle wins over texture filtering, which
    // wins over the plain linear-filter checkbox.
    if (m->sharp_fractional_offered) {
        if (button_row("Scaling filter", "scaling_filter", model_scaling_filter_name(m), 150.0f, t))
            model_cycle_scaling_filter(m);
    } else if (m->texture_filter_offered) {
        if (button_row("Texture filtering", "texture_filter", model_texture_filter_name(m), 150.0f, t))
            model_toggle_texture_filter(m);
    } else {
        draw_linear_filter_row(m, t);
    }
    if (m->frame_blend_offered) draw_frame_blend_row(m, t);
    if (m->antialiasing_offered && button_row("Antialiasing", "antialiasing", model_antialiasing_name(m), 150.0f, t))
        model_cycle_antialiasing(m);
    if (m->fmv_filter_offered) draw_fmv_filter_row(m, t);
    if (m->affine_smoothing_offered) draw_affine_row(m, t);
    draw_shader_row(m, t);
    if (m->perspective_textures_offered) {
        bool v = m->settings.perspective_textures != 0;
        if (checkbox_row("Perspective textures", "##persptex", &v, t)) model_toggle_perspective_textures(m);
        // Unlike the rows that use delayed_tooltip, this tooltip appears as soon as the checkbox
        // is hovered.
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", launcher_text(kTipPerspective));
    }
    if (m->screen_model_offered && button_row("Screen model", "screen_model", model_screen_model_name(m), 220.0f, t))
        model_cycle_screen_model(m);
    if (m->scanlines_offered) draw_scanline_rows(m, t);
    // Frame interpolation is hidden while renderer index 0 is selected. The presentation-target
    // row shows only while interpolation is on.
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
    if (m->hd_textures_offered) draw_hd_textures_full(m, t);
}

// The shorter set used when full_layout finds nothing on offer. Window scale is always a combo,
// VSync is a plain checkbox, and the HD row carries its own Browse button.
void draw_compact_layout(LauncherModel* m, const LauncherTheme& t) {
    draw_window_scale_row(m, t);
    draw_fullscreen_row(m, t);
    if (m->screen_layout_count > 0) draw_screen_layout_row(m, t);
    draw_aspect_ratio_row(m, t);
    if (m->integer_scale_offered) draw_integer_scale_row(m, t);
    if (m->sharp_fractional_offered) {
        if (button_row("Scaling filter", "scaling_filter", model_scaling_filter_name(m), 180.0f, t))
            model_cycle_scaling_filter(m);
    } else {
        draw_linear_filter_row(m, t);
    }
    if (m->affine_smoothing_offered) draw_affine_row(m, t);
    if (m->frame_blend_offered) draw_frame_blend_row(m, t);
    if (m->run_ahead_offered) draw_run_ahead_row(m, t);
    if (m->vsync_offered) {
        // Checked for On and Adaptive alike; model_toggle_vsync decides which mode a click moves
        // to.
        bool v = m->settings.vsync_mode != 2;
        if (checkbox_row("VSync", "##vsync", &v, t)) model_toggle_vsync(m);
        delayed_tooltip(kTipVsyncToggle);
    }
    draw_shader_row(m, t);
    if (m->hd_textures_offered) draw_hd_texture_pack_row(m, t);
}

}  // namespace

// Maps a stored scale to its label. Zero, one or any negative value reads "1x"; 2 to 6 index
// SCALES at value minus one, so 4 gives SCALES[3], "4x"; anything above 6 reads as empty.
const char* window_scale_label(int value) {
    if (value < 2) return "1x";
    if (value > 6) return "";
    return SCALES[value - 1].label;
}

// Values 0 to 2 index FULLSCREEN directly; any other value gives an empty preview.
const char* fullscreen_mode_label(int value) { return (value >= 0 && value <= 2) ? FULLSCREEN[value].label : ""; }

// Puts the label at the cursor, then moves the cursor so a control of control_width ends at the
// content region's right edge, but never closer than space_m to the label. For example, a right
// edge at 600 and a width of 150 give x 450. A label ending at 460 with space_m 8 pushes x to 468.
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
    // The preview comes from window_scale_label, so a stored 0 shows as "1x".
    int current = m->settings.window_scale;
    int chosen = combo_row("Window scale", "##window_scale", SCALES, current, window_scale_label(current), t);
    // Written back every frame, so a stored value out of range is clamped
    // as soon as the page shows it.
    model_set_window_scale(m, chosen >= 0 ? chosen : (current <= 0 ? 1 : current));
}

void draw_fullscreen_row(LauncherModel* m, const LauncherTheme& t) {
    int current = m->settings.fullscreen_mode;
    int chosen = combo_row("Fullscreen", "##fullscreen", FULLSCREEN, current, fullscreen_mode_label(current), t);
    model_set_fullscreen_mode(m, chosen >= 0 ? chosen : current);
}

void draw_run_ahead_row(LauncherModel* m, const LauncherTheme& t) {
    int current = m->settings.run_ahead;
    // The preview indexes RUN_AHEAD by the stored value, so only values 0 to 4 have text; anything
    // else shows empty.
    const char* preview = (current >= 0 && current <= 4) ? RUN_AHEAD[current].label : "";
    int chosen = combo_row("Run-ahead", "##run_ahead", RUN_AHEAD, current, preview, t);
    delayed_tooltip(kTipRunAhead);
    model_set_run_ahead(m, chosen >= 0 ? chosen : current);
}

// The row label comes from the model when it supplies one. When the row is flagged experimental,
// the control width grows by the tag's text width plus 8 pixels, so the button and the tag both
// fit against the right edge.
void draw_aspect_ratio_row(LauncherModel* m, const LauncherTheme& t) {
    if (!aspect_row_offered(m)) return;
    const char* label = (m->aspect_label && *m->aspect_label) ? m->aspect_label : "Aspect ratio";
    const char* experimental = launcher_text("EXPERIMENTAL");
    float extra = m->aspect_experimental ? ImGui::CalcTextSize(experimental).x + 8.0f : 0.0f;
    draw_setting_label(label, t, 180.0f + extra);
    char full[160];
    const char* name = model_aspect_ratio_name(m);
    std::snprintf(full, sizeof full, "%s###aspect_ratio", name ? name : "");
    if (ImGui::Button(full, ImVec2(180.0f, 30.0f))) model_cycle_aspect_ratio(m);
    if (m->aspect_tooltip && *m->aspect_tooltip && kui_item_hovered_delayed())
        ImGui::SetTooltip("%s", m->aspect_tooltip);
    if (m->aspect_experimental) {
        ImGui::SameLine(0.0f, 8.0f);
        ImGui::AlignTextToFramePadding();
        s2::text_in(t.warning, experimental);
    }
}

// Builds a choose-folder request and hands it, callback included, to open_file_dialog. A null
// title becomes an empty one.
void request_folder_picker(LauncherModel* m, const char* title, std::function<void(const char*)>&& on_result) {
    FileDialogRequest request;
    request.kind = FILE_DIALOG_CHOOSE_FOLDER;
    request.title = title ? title : "";
    request.on_result = std::move(on_result);
    open_file_dialog(m, std::move(request));
}

// Draws the heading, then exactly one of the two layouts, chosen each frame from the model's
// offers.
void draw_display_controls(LauncherModel* m, const LauncherTheme& t) {
    draw_section_heading(launcher_text("DISPLAY"));
    if (full_layout(m)) draw_full_layout(m, t);
    else draw_compact_layout(m, t);
}

// True when the page needs a scrolling area: any full-layout offer, or any other optional row. A
// null model gives false.
bool display_page_is_long(LauncherModel* m) {
    return m && (full_layout(m) || aspect_row_offered(m) || m->shader_offered || m->sharp_fractional_offered ||
                 m->affine_smoothing_offered || m->frame_blend_offered || m->vsync_offered || m->run_ahead_offered ||
                 m->screen_layout_count > 0 || m->integer_scale_offered || m->hd_textures_offered);
}

// A long page, or any page when settings_two_columns is off, goes into an auto-height child that
// ignores the mouse wheel. Otherwise a fixed child with no scrollbar fills the space. A null model
// draws nothing.
void draw_video_page(LauncherModel* m, const LauncherTheme& t) {
    if (!m) return;
    if (display_page_is_long(m) || !settings_two_columns) {
        bool fit_drawn = kui_begin_child_auto_y("disp", 0.0f, true, ImGuiWindowFlags_NoScrollWithMouse);
        draw_display_controls(m, t);
        kui_end_child_auto_y("disp", fit_drawn);
    } else {
        ImGui::BeginChild("disp", ImVec2(0, 0), true, ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
        draw_display_controls(m, t);
        ImGui::EndChild();
    }
}
