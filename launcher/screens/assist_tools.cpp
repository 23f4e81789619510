// Screen 5: the host's assist-tools mode, its fast-forward speed and its
// global shortcuts.
#include <SDL.h>

#include <cstdio>

#include "launcher_model.h"
#include "screen_pages.h"
#include "screens2.h"
#include "screens2_widgets.h"

namespace {

// The "text###id" label keeps the ImGui ID fixed on id while the visible text switches to the
// waiting prompt. Only the prompt is passed through launcher_text. The accent colour is pushed
// only while waiting and popped right after Button, so the style stack stays balanced.
bool capture_button(const char* id, const char* text, bool waiting, const char* waiting_text, const LauncherTheme& t) {
    char label[160];
    std::snprintf(label, sizeof label, "%s###%s", waiting ? launcher_text(waiting_text) : text, id);
    if (waiting) ImGui::PushStyleColor(ImGuiCol_Button, s2::col(t.accent));
    bool pressed = ImGui::Button(label, ImVec2(170.0f, 0.0f));
    if (waiting) ImGui::PopStyleColor();
    return pressed;
}

// The heading and note change with assist_tools_offered. The Controller column appears only when
// controller_shortcuts_enabled allows it.
void draw_shortcut_table(LauncherModel* m, const LauncherTheme& t) {
    s2::text_in(t.link, launcher_text(m->assist_tools_offered ? "ASSIST CONTROLS" : "HOST SHORTCUTS"));
    s2::text_in(t.text_dim, launcher_text(m->assist_tools_offered
                                              ? "Global controls; they only operate while Assist Tools is enabled."
                                              : "Press a controller button or chord."));
    bool pads = controller_shortcuts_enabled(m);
    // Caps the rows at LAUNCHER_MAX_SHORTCUTS whatever shortcut_count claims.
    int count = m->shortcut_count > LAUNCHER_MAX_SHORTCUTS ? LAUNCHER_MAX_SHORTCUTS : m->shortcut_count;
    if (ImGui::BeginTable("assist_binds", pads ? 3 : 2, ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_RowBg)) {
        ImGui::TableSetupColumn(launcher_text("Action"), ImGuiTableColumnFlags_WidthFixed, 150.0f);
        ImGui::TableSetupColumn(launcher_text("Keyboard"), ImGuiTableColumnFlags_WidthFixed, 180.0f);
        if (pads) ImGui::TableSetupColumn(launcher_text("Controller"), ImGuiTableColumnFlags_WidthFixed, 180.0f);
        ImGui::TableHeadersRow();
        for (int i = 0; i < count; ++i) {
            // Scopes each row's "key" and "pad" button IDs by row index, since every row reuses
            // those ids.
            ImGui::PushID(i);
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::AlignTextToFramePadding();
            ImGui::TextUnformatted(m->shortcut_names[i] ? m->shortcut_names[i] : "");
            ImGui::TableNextColumn();
            // The row waits only during a shortcut capture aimed at it. capture_pad_side then
            // decides which of its two buttons shows the prompt.
            bool waiting = m->capture_active && m->shortcut_capture && m->capture_slot == i;
            BindingCode key = m->settings.shortcut_keys[i];
            // A code of 0, or one at or past SDL_NUM_SCANCODES, gets no name. A name SDL returns
            // empty is also shown as "(unbound)".
            const char* name = key >= 1 && key < SDL_NUM_SCANCODES ? SDL_GetScancodeName(SDL_Scancode(key)) : "";
            if (capture_button("key", (name && *name) ? name : launcher_text("(unbound)"), waiting && !m->capture_pad_side,
                               "[ press a key... ]", t))
                model_begin_shortcut_capture(m, i, 0);
            if (pads) {
                ImGui::TableNextColumn();
                char text[112];
                shortcut_pad_text(m, m->settings.shortcut_pads[i], text);
                if (capture_button("pad", text, waiting && m->capture_pad_side, "[ press a button... ]", t))
                    model_begin_shortcut_capture(m, i, 1);
            }
            ImGui::PopID();
        }
        ImGui::EndTable();
    }
    // With the controller column hidden, the note says why. device[0] == 2 means Player 1 already
    // uses a gamepad source whose pad is absent; any other value means the source itself is not a
    // gamepad.
    if (pads)
        draw_shortcut_hint(m, t);
    else
        s2::text_in(t.text_dim, launcher_text(m->settings.device[0] == 2
                                                  ? "Controller shortcuts hidden: Player 1's gamepad is not connected."
                                                  : "Controller shortcuts hidden: set Player 1's input source to a gamepad."));
    if (ImGui::Button(launcher_text(m->assist_tools_offered ? "Reset Assist Controls" : "Reset Host Shortcuts")))
        model_reset_shortcuts(m);
    if (m->capture_active && m->shortcut_capture)
        s2::text_in(t.warning, launcher_text("Listening... (Esc cancels, Backspace unbinds)"));
}

}  // namespace

void draw_assist_tools(LauncherModel* m, const LauncherTheme& t) {
    if (!m) return;
    // The flag returned here must be handed back to kui_end_child_auto_y with the same id.
    bool fit_drawn = kui_begin_child_auto_y("assist_tools_page", 0.0f, true, ImGuiWindowFlags_NoScrollWithMouse);
    draw_section_heading(launcher_text("ASSIST TOOLS / CHEATS"));
    bool on = m->settings.assist_tools_enabled != 0;
    // The setting is stored as 0/1. The checkbox edits a bool copy, and the copy is written back
    // only on the frame it changes.
    if (ImGui::Checkbox(launcher_text("Enable Assist Tools / Cheats"), &on)) m->settings.assist_tools_enabled = on ? 1 : 0;
    ImGui::Dummy(ImVec2(0, 6));
    // A null or empty note from the model falls back to the generic disclosure text.
    const char* note = m->assist_tools_note && m->assist_tools_note[0]
                           ? m->assist_tools_note
                           : "This optional host mode enables game-specific convenience features. The game window "
                             "should disclose when it is active.";
    s2::text_wrapped_in(t.text_dim, launcher_text(note));
    // The speed row is drawn only when min < max. An equal or inverted range hides it rather than
    // showing an empty slider.
    if (m->fast_forward_min < m->fast_forward_max) {
        ImGui::Dummy(ImVec2(0, 8));
        s2::text_in(t.link, launcher_text("FAST-FORWARD SPEED"));
        s2::text_in(t.text_dim, launcher_text("Target emulation speed while Fast-forward is held or latched."));
        int speed = m->settings.fast_forward_speed;
        ImGui::SetNextItemWidth(360.0f);
        // The speed is written back only when the slider reports a change this frame.
        if (ImGui::SliderInt("##assist_fast_forward_speed", &speed, m->fast_forward_min, m->fast_forward_max, "%dx"))
            m->settings.fast_forward_speed = speed;
    }
    // The shortcut table needs host bindings, a positive count and a name array. Any one missing
    // leaves only the spacing.
    if (m->host_bindings) {
        ImGui::Dummy(ImVec2(0, 8));
        if (m->shortcut_count > 0 && m->shortcut_names) draw_shortcut_table(m, t);
    }
    kui_end_child_auto_y("assist_tools_page", fit_drawn);
}
