// The audio page ("audio" in the settings registry): sample rate and volume,
// and the output device, SPU, MSU-1 and language rows other hosts offer.
#include <cstdio>
#include <cstring>

#include "launcher_model.h"
#include "screen_pages.h"
#include "screens2.h"
#include "screens2_widgets.h"

namespace {

// Draws a 150-wide label column and then a 150x30 button. The "###id" suffix keeps the button's
// identity while the shown text (cycled by the caller) changes. Null text is shown empty.
bool audio_row_button(const char* label, const char* id, const char* text, const LauncherTheme& t) {
    draw_setting_label(label, t, 150.0f);
    char full[128];
    std::snprintf(full, sizeof full, "%s###%s", text ? text : "", id);
    return ImGui::Button(full, ImVec2(150.0f, 30.0f));
}

// Draws a minus button, a read-only value box and a plus button. The model applies each press as a
// step of 5.
void draw_volume_row(LauncherModel* m, const LauncherTheme& t) {
    draw_setting_label("Volume", t, 150.0f);
    ImGui::PushID("vol");
    ImGui::BeginGroup();
    bool minus = ImGui::Button("-", ImVec2(32.0f, 30.0f));
    ImGui::SameLine(0.0f, 6.0f);
    char value[16];
    // The percent sign goes in as a %s argument, so a volume of 75 prints "75%".
    std::snprintf(value, sizeof value, "%d%s", m->settings.volume, "%");
    // The value sits in a field-coloured box; pressing it does nothing.
    ImVec4 field = ImGui::GetStyleColorVec4(ImGuiCol_FrameBg);
    ImGui::PushStyleColor(ImGuiCol_Button, field);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, field);
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, field);
    char label[32];
    // The fixed "###value" ID keeps the box's identity as the number changes.
    std::snprintf(label, sizeof label, "%s###value", value);
    ImGui::Button(label, ImVec2(74.0f, 30.0f));
    // Pops the three colours pushed above, restoring the normal button look for "+".
    ImGui::PopStyleColor(3);
    ImGui::SameLine(0.0f, 6.0f);
    bool plus = ImGui::Button("+", ImVec2(32.0f, 30.0f));
    ImGui::EndGroup();
    ImGui::PopID();
    // Presses are applied after the group and ID scope are closed. Plus is checked first, so +5
    // goes to the model (75 becomes 80 before any model-side limits).
    if (plus) model_adjust_volume(m, +5);
    else if (minus) model_adjust_volume(m, -5);
}

// True only if at least one entry is non-null and non-empty. A null array or a list of blanks
// hides the device row.
bool audio_device_list_given(const LauncherModel* m) {
    for (int i = 0; m->audio_devices && i < m->audio_device_count; ++i)
        if (m->audio_devices[i] && m->audio_devices[i][0]) return true;
    return false;
}

void draw_output_device_row(LauncherModel* m, const LauncherTheme& t) {
    ImGui::AlignTextToFramePadding();
    s2::text_in(t.text_dim, launcher_text("Output device"));
    ImGui::SameLine(0.0f, t.space_m);
    ImGui::SetNextItemWidth(-1.0f);
    // Returns while the combo is closed, so EndCombo runs only after BeginCombo succeeded.
    if (!ImGui::BeginCombo("##audiodev", model_audio_device_name(m))) return;
    // "(system default)" is marked selected when the stored device name is empty, and choosing it
    // passes nullptr to the model.
    if (ImGui::Selectable("(system default)", m->settings.audio_device[0] == '\0')) model_set_audio_device(m, nullptr);
    for (int i = 0; i < m->audio_device_count; ++i) {
        const char* name = m->audio_devices[i];
        // Skips blank entries by the same rule as audio_device_list_given. The index-based ID
        // keeps duplicate names distinct.
        if (!name || !name[0]) continue;
        ImGui::PushID(i);
        if (ImGui::Selectable(name, std::strcmp(name, m->settings.audio_device) == 0)) model_set_audio_device(m, name);
        ImGui::PopID();
    }
    ImGui::EndCombo();
}

}  // namespace

void draw_audio_controls(LauncherModel* m, const LauncherTheme& t) {
    draw_section_heading(launcher_text("AUDIO"));
    const PlatformProfile* prof = m->platform_profile;
    // A null profile shows the sample-rate row; only a profile setting hide_sample_rate hides it.
    if (!(prof && prof->hide_sample_rate) &&
        audio_row_button("Sample rate", "sample_rate", model_sample_rate_text(m), t))
        model_cycle_sample_rate(m);
    draw_volume_row(m, t);
    if (audio_device_list_given(m)) draw_output_device_row(m, t);
    if (m->spu_high_quality_offered) {
        draw_setting_label("High-quality SPU", t, ImGui::GetFrameHeight());
        bool v = m->settings.spu_high_quality != 0;
        // The checkbox works on a copy, and the change goes through the model toggle rather than
        // the setting.
        if (ImGui::Checkbox("##spuhq", &v)) model_toggle_spu_high_quality(m);
    }
    if (m->msu1_offered) {
        bool v = m->settings.msu1_music != 0;
        if (ImGui::Checkbox(launcher_text("Enable MSU-1 music"), &v)) model_toggle_msu1_music(m);
        if (m->msu1_prompt_text && m->msu1_prompt_text[0]) {
            ImGui::SameLine(0.0f, 6.0f);
            s2::text_in(t.accent, "(?)");
            if (ImGui::IsItemHovered()) {
                ImGui::BeginTooltip();
                ImGui::PushTextWrapPos(360.0f);
                ImGui::TextUnformatted(m->msu1_prompt_text);
                ImGui::PopTextWrapPos();
                ImGui::EndTooltip();
            }
        }
        ImGui::SameLine(0.0f, 14.0f);
        const char* folder = m->settings.msu1_folder[0] ? m->settings.msu1_folder : launcher_text("(not set)");
        // The folder text gets the row's remaining width minus the 78-wide Browse button and a
        // gap, never less than 50. For example, 300 available with space_s 8 leaves 214.
        float room = ImGui::GetContentRegionAvail().x - 78.0f - t.space_s;
        char shown[512];
        ellipsize_text(folder, shown, sizeof shown, room < 50.0f ? 50.0f : room);
        s2::text_in(t.text_dim, shown);
        ImGui::SameLine();
        float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x - 78.0f;
        // Right-aligns Browse at the content edge. The cursor moves only rightward, so a long
        // folder text is never overdrawn.
        if (right > ImGui::GetCursorScreenPos().x) ImGui::SetCursorScreenPos(ImVec2(right, ImGui::GetCursorScreenPos().y));
        if (ImGui::Button(launcher_text("Browse"), ImVec2(78.0f, 30.0f))) {
            // The picker later calls back with the chosen path. A null path leaves the folder
            // unchanged.
            request_folder_picker(m, "Select MSU-1 music folder", [m](const char* path) {
                if (path) model_set_msu1_folder(m, path);
            });
        }
    }
    // The localization section appears once the model reports at least one language.
    if (m->language_count >= 1) {
        ImGui::Dummy(ImVec2(0, 6));
        draw_section_heading(launcher_text("LOCALIZATION"));
        if (audio_row_button("Language", "language", model_language_name(m), t)) model_cycle_language(m);
    }
}

// Any of these optional rows makes the page "long". A null model is never long.
bool audio_page_is_long(LauncherModel* m) {
    return m && (m->spu_high_quality_offered || m->language_count > 0 || audio_device_list_given(m));
}

void draw_audio_page(LauncherModel* m, const LauncherTheme& t) {
    if (!m) return;
    // A long page, or a single-column settings layout, gets a child sized to its content.
    // Otherwise the page fills the space it is given with scrolling turned off.
    if (audio_page_is_long(m) || !settings_two_columns) {
        bool fit_drawn = kui_begin_child_auto_y("audio", 0.0f, true, ImGuiWindowFlags_NoScrollWithMouse);
        draw_audio_controls(m, t);
        kui_end_child_auto_y("audio", fit_drawn);
    } else {
        ImGui::BeginChild("audio", ImVec2(0, 0), true, ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
        draw_audio_controls(m, t);
        ImGui::EndChild();
    }
}
