// The binding editor: one player's input source, stick dead zone and button
// bindings. It never touches a binding file: it starts captures through the
// model, and the frame loop hands the next input to the binding store.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "binds.h"
#include "gamepads.h"
#include "launcher_model.h"
#include "launcher_screens.h"
#include "screen_pages.h"
#include "screens2.h"
#include "screens2_console_sections.h"
#include "screens2_widgets.h"

// These two hold auto map state shared by draw_binding_grid, auto_map_advance and auto_map_stop.
// auto_map_next is the next position in the capture order, or -1 when no run is active;
// auto_map_player is the player the run belongs to.
int32_t auto_map_next = -1;
int32_t auto_map_player = -1;

namespace {

const char* platform_id(const LauncherModel* m) {
    return (m && m->platform_profile && m->platform_profile->platform_id) ? m->platform_profile->platform_id : "";
}

// Clamps the selection to 0..7, so -1 configures player 1 and 9 configures player 8.
int config_player(const LauncherModel* m) {
    int p = m->selected_player;
    return p < 0 ? 0 : (p > 7 ? 7 : p);
}

// Returns "?" when there is no profile, no button table, the slot is outside button_count, or the
// label is null.
const char* slot_name(const LauncherModel* m, int slot) {
    const PlatformProfile* prof = m->platform_profile;
    if (prof && prof->buttons && slot >= 0 && slot < prof->button_count && prof->buttons[slot].label)
        return prof->buttons[slot].label;
    return "?";
}

// Code 0, negative codes and codes past the scancode range all read "(unbound)", as do names SDL
// leaves empty.
void key_name_text(BindingCode code, char* out, size_t size) {
    const char* name = code > 0 && code < SDL_NUM_SCANCODES ? SDL_GetScancodeName(SDL_Scancode(code)) : "";
    s2::copy(out, size, (name && *name) ? name : "(unbound)");
}

// A button that reads a capture prompt on the accent colour while it waits.
bool binding_button(const char* id, const char* text, bool waiting, const char* waiting_text, float width,
                    const LauncherTheme& t) {
    char label[160];
    const char* shown = waiting ? launcher_text(waiting_text) : ((text && *text) ? text : launcher_text("(unbound)"));
    std::snprintf(label, sizeof label, "%s###%s", shown, id);
    if (waiting) {
        ImGui::PushStyleColor(ImGuiCol_Button, s2::col(t.accent));
        ImGui::PushStyleColor(ImGuiCol_ButtonHovered, s2::col(t.accent));
        ImGui::PushStyleColor(ImGuiCol_Text, s2::col(t.on_accent));
    }
    bool pressed = ImGui::Button(label, ImVec2(width, ImGui::GetFrameHeight()));
    // Pops exactly the three colours pushed while waiting.
    if (waiting) ImGui::PopStyleColor(3);
    return pressed;
}

void draw_source_section(LauncherModel* m, const LauncherTheme& t, int p) {
    // For psx, a gamepad source with a saved GUID but no pad name yet asks the binding store to
    // fill in the names before the combo preview is drawn.
    if (!std::strcmp(platform_id(m), "psx") && m->settings.device[p] == 2 && m->settings.pad_guid[p][0] &&
        !m->pad_names[p][0])
        binds_psx_name_pads(m);
    char heading[96];
    std::snprintf(heading, sizeof heading, "%s %d", launcher_text("CONTROLLER - PLAYER"), p + 1);
    s2::text_in(t.link, heading);

    ImGui::AlignTextToFramePadding();
    s2::text_in(t.text_dim, launcher_text("Input source"));
    ImGui::SameLine(0.0f, t.space_m);
    ImGui::SetNextItemWidth(200.0f);
    if (ImGui::BeginCombo("##csrc", model_player_device_name(m, p))) {
        draw_input_source_items(m, p);
        ImGui::EndCombo();
    }
    const char* id = platform_id(m);
    if (!std::strcmp(id, "snes") || !std::strcmp(id, "n64") || !std::strcmp(id, "psx")) draw_profile_buttons(m, t, p);

    ImGui::AlignTextToFramePadding();
    s2::text_in(t.text_dim, launcher_text("Deadzone"));
    ImGui::SameLine(0.0f, t.space_m);
    int dz = m->settings.stick_deadzone[p];
    ImGui::SetNextItemWidth(240.0f);
    // The slider range is 0..50 until the value exceeds 50, then 0..100. A stored 70 therefore
    // shows on a 100 scale, and AlwaysClamp keeps typed values inside the range.
    if (ImGui::SliderInt("##dz", &dz, 0, deadzone_slider_max(dz), "%d%%", ImGuiSliderFlags_AlwaysClamp))
        model_set_deadzone(m, p, dz);
}

// The profile's grid when it fits the player's slots: rows x columns entries
// listing the slots column after column. Null when the grid is not used.
const int32_t* usable_slot_layout(const LauncherModel* m, int count) {
    const PlatformProfile* prof = m->platform_profile;
    if (!prof || !prof->slot_layout || prof->slot_layout_rows <= 0 || prof->slot_layout_columns <= 0) return nullptr;
    // The grid is used only when rows x columns matches the slot count exactly. A 3x4 layout
    // serves 12 slots; with 11 slots it is ignored and slots flow in index order.
    if (prof->slot_layout_rows * prof->slot_layout_columns != count) return nullptr;
    return prof->slot_layout;
}

// A slot number the display texts can hold, else -1.
int checked_slot(int slot) { return (slot >= 0 && slot < LAUNCHER_BINDING_SLOTS) ? slot : -1; }

// Capture order of the player's slots: the layout's order when there is one.
int capture_order(const LauncherModel* m, int p, int* order) {
    // Capping the count keeps writes within the caller's LAUNCHER_BINDING_SLOTS-sized array.
    int count = model_binding_slots(m, p);
    if (count > LAUNCHER_BINDING_SLOTS) count = LAUNCHER_BINDING_SLOTS;
    const int32_t* layout = usable_slot_layout(m, count);
    // Auto map walks the layout entries in their stored sequence, or plain slot order when there
    // is no layout.
    for (int i = 0; i < count; ++i) order[i] = layout ? layout[i] : i;
    return count;
}

// Keys-only profiles never show the pad side; with host bindings every
// player has both sides.
bool keyboard_only(const LauncherModel* m) {
    return !m->host_bindings && !(m->platform_profile && m->platform_profile->has_pad_bindings);
}

// The pad column replaces the key column only when pads are offered and the player's source is a
// gamepad (device 2).
bool pad_side_shown(const LauncherModel* m, int p) { return !keyboard_only(m) && m->settings.device[p] == 2; }

void draw_reset_button(LauncherModel* m, int p) {
    ImGui::SameLine();
    if (ImGui::Button(launcher_text("Reset to Defaults"))) {
        // Host bindings reset through the model with the 0-based player. The binding store takes a
        // 1-based player number.
        if (m->host_bindings) model_reset_player_bindings(m, p);
        else binds_reset_defaults(m, p + 1);
    }
}

void draw_binding_grid(LauncherModel* m, const LauncherTheme& t, int p) {
    // psx draws its own grids and returns here, before the auto map controls below.
    if (!std::strcmp(platform_id(m), "psx")) {
        draw_psx_grids(m, t, p);
        return;
    }
    // Without host bindings, the store's display texts (key_text, pad_text, key2_text) are
    // refreshed each frame before being read.
    if (!m->host_bindings) binds_refresh_all(m);
    const PlatformProfile* prof = m->platform_profile;
    // Host bindings always show one button per slot. Otherwise the profile's keys_per_slot is
    // capped at 2, and 2 gives a primary and an alternate key button.
    int columns_per_slot = m->host_bindings ? 1 : (prof && prof->keys_per_slot > 1 ? prof->keys_per_slot : 1);
    if (columns_per_slot > 2) columns_per_slot = 2;
    bool pad_side = pad_side_shown(m, p);

    char heading[96];
    std::snprintf(heading, sizeof heading,
                  launcher_text(keyboard_only(m) ? "KEYBOARD BINDINGS - PLAYER %d" : "INPUT BINDINGS - PLAYER %d"),
                  p + 1);
    s2::text_in(t.link, heading);

    int count = model_binding_slots(m, p);
    if (count > LAUNCHER_BINDING_SLOTS) count = LAUNCHER_BINDING_SLOTS;
    const int32_t* layout = usable_slot_layout(m, count);
    float label_w = 70.0f;
    // The label column is the widest slot label plus 20, but at least 70.
    for (int s = 0; s < count; ++s) {
        float w = ImGui::CalcTextSize(slot_name(m, s)).x + 20.0f;
        if (w > label_w) label_w = w;
    }
    float button_w = columns_per_slot == 1 ? 160.0f : 118.0f;
    // For example, label_w 90 gives 90+160+16 = 266 with one button per slot, or 90+118+6+118+16 =
    // 348 with two.
    float column_w = columns_per_slot == 1 ? label_w + 160.0f + 16.0f : label_w + 118.0f + 6.0f + 118.0f + 16.0f;
    // Columns are fitted to the available width and kept within 1..4. For example, 800 / 266 gives
    // 3.
    int columns = int(std::floor(ImGui::GetContentRegionAvail().x / column_w));
    if (columns < 1) columns = 1;
    if (columns > 4) columns = 4;
    int layout_rows = 0;
    // A usable layout dictates the column count whatever the width. layout_rows is needed to index
    // its column-major entries.
    if (layout) {
        columns = m->platform_profile->slot_layout_columns;
        layout_rows = m->platform_profile->slot_layout_rows;
    }

    if (count > 0 && ImGui::BeginTable("binds", columns, ImGuiTableFlags_SizingFixedFit)) {
        for (int c = 0; c < columns; ++c) ImGui::TableSetupColumn(nullptr, ImGuiTableColumnFlags_WidthFixed, column_w);
        for (int k = 0; k < count; ++k) {
            // Cells fill row by row: cell k is row k/columns, column k%columns. The column-major
            // layout is read at row + rows*column. With 3 rows and 4 columns, k=5 is row 1, column
            // 1, so layout[4].
            int slot = checked_slot(layout ? layout[(k / columns) + layout_rows * (k % columns)] : k);
            ImGui::TableNextColumn();
            // TableNextColumn has already advanced, so an invalid slot leaves an empty cell and
            // the grid stays aligned.
            if (slot < 0) continue;
            ImGui::PushID(slot);
            const char* name = slot_name(m, slot);
            ImGui::AlignTextToFramePadding();
            s2::text_in(t.text_dim, name);
            // Pads each label out to label_w so every button starts at the same x, with at least 6
            // pixels of gap.
            float gap = label_w - ImGui::CalcTextSize(name).x;
            ImGui::SameLine(0.0f, gap < 6.0f ? 6.0f : gap);
            // Shortcut captures also use capture_slot, so they are excluded here to avoid lighting
            // a binding with the same number.
            bool waiting_slot = m->capture_active && !m->shortcut_capture && m->capture_slot == slot;
            if (columns_per_slot == 1 && pad_side) {
                char text[96];
                if (m->host_bindings) input_code_text(m->settings.pad_bindings[p][slot], text, sizeof text);
                else s2::copy(text, sizeof text, m->pad_text[p][slot]);
                if (binding_button("pad", text, waiting_slot && m->capture_pad_side, "[ press a button... ]", button_w, t))
                    model_begin_pad_capture(m, slot);
            } else if (columns_per_slot == 1) {
                char text[96];
                if (m->host_bindings) key_name_text(m->settings.key_bindings[p][slot], text, sizeof text);
                else s2::copy(text, sizeof text, m->key_text[p][slot]);
                if (binding_button("key", text, waiting_slot && !m->capture_pad_side, "[ press a key... ]", button_w, t))
                    model_begin_key_capture(m, slot);
            } else {
                // Two keys per slot: capture_alternate chooses which button shows the prompt.
                // Index 0 captures the primary key and 1 the alternate.
                bool key_wait = waiting_slot && !m->capture_pad_side;
                if (binding_button("0", m->key_text[p][slot], key_wait && !m->capture_alternate, "[ press a key... ]",
                                   button_w, t))
                    model_begin_capture(m, slot, 0);
                ImGui::SameLine(0.0f, 6.0f);
                if (binding_button("1", m->key2_text[p][slot], key_wait && m->capture_alternate, "[ press a key... ]",
                                   button_w, t))
                    model_begin_capture(m, slot, 1);
            }
            ImGui::PopID();
        }
        ImGui::EndTable();
    }

    ImGui::Spacing();
    // A run belonging to another player is not shown as running here; this player gets the start
    // button instead.
    bool running = auto_map_next >= 0 && auto_map_player == p;
    if (!running) {
        if (ImGui::Button(launcher_text("Auto Map All"))) {
            // Starting only sets the position. The first capture begins on a later frame through
            // auto_map_advance.
            auto_map_next = 0;
            auto_map_player = p;
        }
        draw_reset_button(m, p);
        if (m->capture_active) s2::text_in(t.warning, launcher_text("Listening... (Esc cancels, Backspace unbinds)"));
        return;
    }

    int order[LAUNCHER_BINDING_SLOTS];
    int n = capture_order(m, p, order);
    int instance = binding_player_pad(m, p);
    AutoMapInput in{};
    in.count = n;
    // Escape is read with key repeat and is handled inside auto_map_advance, which ends the run.
    in.escape = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), true);
    in.capture_active = m->capture_active;
    in.pad_side = pad_side;
    // With no pad of its own the player's captures take any pad, so every
    // connected pad is waited for; only for what was pressed since the last
    // capture began (a stick resting beyond the idle band is no answer).
    in.pad_connected = instance != LAUNCHER_PAD_NONE || gamepad_count > 0;
    in.pad_idle = binding_pads_settled(m, p);
    in.now = ImGui::GetTime();
    int32_t position = 0;
    // position indexes the capture order, and the capture starts on the pad side or the key side
    // to match the grid.
    if (auto_map_advance(in, &position) == AUTO_MAP_CAPTURE) {
        if (pad_side) model_begin_pad_capture(m, order[position]);
        else model_begin_key_capture(m, order[position]);
    }
    // Escape or the end of the order cleared the run inside auto_map_advance, so no Cancel button
    // or status is drawn.
    if (auto_map_next < 0) return;   // stopped this frame
    if (ImGui::Button(launcher_text("Cancel Auto Map"))) auto_map_stop();
    draw_reset_button(m, p);
    // auto_map_next is already one past the slot being captured, so subtracting one names it.
    // Starting the first capture leaves next at 1 and shows order[0]. Out-of-range values fall
    // back to 0.
    int shown = auto_map_next - 1;
    if (shown < 0 || shown >= n) shown = 0;
    // While a pad is connected but not yet settled and nothing is capturing, the status asks the
    // player to let go instead of naming a slot.
    if (pad_side && in.pad_connected && !in.pad_idle && !m->capture_active) {
        s2::text_in(t.warning, launcher_text("Auto Map - release the controller to continue"));
    } else {
        char status[160];
        std::snprintf(status, sizeof status, launcher_text("Auto Map %d/%d - press %s%s"), auto_map_next, n,
                      n > 0 ? slot_name(m, order[shown]) : "?", pad_side ? launcher_text(" on the controller") : "");
        s2::text_in(t.accent, status);
    }
}

void draw_shortcut_section(LauncherModel* m, const LauncherTheme& t) {
    s2::text_in(t.link, launcher_text(m->assist_tools_offered ? "ASSIST SHORTCUTS" : "HOST SHORTCUTS"));
    ImGui::SameLine();
    s2::text_in(t.text_dim, launcher_text(m->assist_tools_offered ? "(global; requires Assist Tools)"
                                                                  : "(keyboard and controller)"));
    bool pads = controller_shortcuts_enabled(m);
    // The same cap as the rows of the assist tools page.
    int count = m->shortcut_count > LAUNCHER_MAX_SHORTCUTS ? LAUNCHER_MAX_SHORTCUTS : m->shortcut_count;
    if (ImGui::BeginTable("controller_assist_binds", pads ? 3 : 2,
                          ImGuiTableFlags_SizingStretchProp | ImGuiTableFlags_RowBg)) {
        ImGui::TableSetupColumn(launcher_text("Action"), ImGuiTableColumnFlags_WidthStretch, 1.2f);
        ImGui::TableSetupColumn(launcher_text("Keyboard"), ImGuiTableColumnFlags_WidthStretch, 1.0f);
        if (pads) ImGui::TableSetupColumn(launcher_text("Controller"), ImGuiTableColumnFlags_WidthStretch, 1.0f);
        ImGui::TableHeadersRow();
        for (int i = 0; i < count; ++i) {
            ImGui::PushID(i);
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::AlignTextToFramePadding();
            ImGui::TextUnformatted(m->shortcut_names[i] ? m->shortcut_names[i] : "");
            ImGui::TableNextColumn();
            bool waiting = m->capture_active && m->shortcut_capture && m->capture_slot == i;
            char text[112];
            key_name_text(m->settings.shortcut_keys[i], text, sizeof text);
            if (binding_button("key", text, waiting && !m->capture_pad_side, "[ key... ]", -1.0f, t))
                model_begin_shortcut_capture(m, i, 0);
            if (pads) {
                ImGui::TableNextColumn();
                // text is 112 bytes, the size shortcut_pad_text writes into.
                shortcut_pad_text(m, m->settings.shortcut_pads[i], text);
                if (binding_button("pad", text, waiting && m->capture_pad_side, "[ button... ]", -1.0f, t))
                    model_begin_shortcut_capture(m, i, 1);
            }
            ImGui::PopID();
        }
        ImGui::EndTable();
    }
    if (pads) {
        draw_shortcut_hint(m, t);
    } else {
        s2::text_in(t.text_dim, launcher_text(m->settings.device[0] == 2
                                                  ? "Controller shortcuts hidden: Player 1's gamepad is not connected."
                                                  : "Controller shortcuts hidden: set Player 1's input source to a gamepad."));
    }
    if (m->capture_active && m->shortcut_capture)
        s2::text_in(t.warning, launcher_text("Listening... (Esc cancels, Backspace unbinds)"));
}

void draw_zapper_section(LauncherModel* m, const LauncherTheme& t) {
    s2::text_in(t.accent, launcher_text("ZAPPER (LIGHT GUN)"));
    s2::text_in(t.text_dim, launcher_text("The mouse is the Zapper: move to aim, left-click to fire."));
    ImGui::Dummy(ImVec2(0, 4));
    bool mouse = m->zapper_mouse;
    if (ImGui::Checkbox(launcher_text("Mouse acts as the Zapper"), &mouse)) model_toggle_zapper_mouse(m);
    bool cross = m->zapper_crosshair;
    if (ImGui::Checkbox(launcher_text("Show crosshair (hides the OS cursor)"), &cross)) model_toggle_zapper_crosshair(m);
}

void draw_mouse_section(LauncherModel* m, const LauncherTheme& t) {
    draw_section_heading(launcher_text("MOUSE"));
    ImGui::AlignTextToFramePadding();
    s2::text_in(t.text_dim, launcher_text("Sensitivity"));
    ImGui::SameLine(0.0f, t.space_m);
    float sens = m->settings.mouse_sensitivity;
    ImGui::SetNextItemWidth(200.0f);
    // Sensitivity is offered from 0.01 to 0.5, and the model is told only when the slider moves.
    if (ImGui::SliderFloat("##msens", &sens, 0.01f, 0.5f, "%.2f")) model_set_mouse_sensitivity(m, sens);
    bool ix = m->settings.mouse_invert_x != 0;
    if (ImGui::Checkbox(launcher_text("Invert X"), &ix)) model_toggle_mouse_invert_x(m);
    bool iy = m->settings.mouse_invert_y != 0;
    if (ImGui::Checkbox(launcher_text("Invert Y"), &iy)) model_toggle_mouse_invert_y(m);
    // Each mouse button maps to a profile button index, or -1 for none.
    static const char* const labels[3] = {"Left click", "Right click", "Middle click"};
    const PlatformProfile* prof = m->platform_profile;
    int buttons = prof ? prof->button_count : 0;
    for (int j = 0; j < 3; ++j) {
        ImGui::PushID(j);
        ImGui::AlignTextToFramePadding();
        s2::text_in(t.text_dim, launcher_text(labels[j]));
        ImGui::SameLine(0.0f, t.space_m);
        int mapped = m->settings.mouse_buttons[j];
        ImGui::SetNextItemWidth(200.0f);
        // A negative or out-of-range mapping previews as "None" rather than reading past the
        // button table.
        const char* preview = (mapped < 0 || mapped >= buttons) ? launcher_text("None") : slot_name(m, mapped);
        if (ImGui::BeginCombo("##mbtn", preview)) {
            if (ImGui::Selectable(launcher_text("None"), mapped < 0)) model_set_mouse_button(m, j, -1);
            for (int b = 0; b < buttons; ++b) {
                ImGui::PushID(b);
                if (ImGui::Selectable(slot_name(m, b), mapped == b)) model_set_mouse_button(m, j, b);
                ImGui::PopID();
            }
            ImGui::EndCombo();
        }
        ImGui::PopID();
    }
}

}  // namespace

// Returns 50 for values up to 50 and 100 above, so the slider never hides a stored value over 50.
int deadzone_slider_max(int value) { return value > 50 ? 100 : 50; }

// A negative start (no wait yet) or a clock that went backwards restarts the wait at now. The
// result is true once PAD_RELEASE_WAIT_SECONDS have passed. *since is not cleared here; the caller
// resets it.
bool pad_release_wait_over(double* since, double now) {
    if (*since < 0 || now < *since) *since = now;
    return now - *since >= PAD_RELEASE_WAIT_SECONDS;
}

namespace {

// When the running auto map began waiting for the pads to be let go; -1 while
// it does not wait.
double auto_map_wait_since = -1.0;

}  // namespace

// Clears the position, the owning player and the release-wait start together, so the next run
// begins fresh.
void auto_map_stop() {
    auto_map_next = -1;
    auto_map_player = -1;
    auto_map_wait_since = -1.0;
}

// Checks in order: no run returns STOP; Escape ends the run; a capture in progress returns WAIT
// and resets the release timer. Held pads are then waited out for at most
// PAD_RELEASE_WAIT_SECONDS, after which the run goes on. Finally the next position is handed out.
// With count 3, positions 0, 1 and 2 are given, and the fourth call stops the run.
AutoMapStep auto_map_advance(const AutoMapInput& in, int32_t* position) {
    if (auto_map_next < 0) return AUTO_MAP_STOP;
    if (in.escape) {
        auto_map_stop();
        return AUTO_MAP_STOP;
    }
    if (in.capture_active) {
        auto_map_wait_since = -1.0;
        return AUTO_MAP_WAIT;
    }
    // The run can go on when no pad is connected, when keys are being captured, or when the pads
    // have settled.
    bool ready = !in.pad_connected || !in.pad_side || in.pad_idle;
    if (!ready) {
        // The next capture ignores what is still held when the wait ends.
        if (!pad_release_wait_over(&auto_map_wait_since, in.now)) return AUTO_MAP_WAIT;
    }
    auto_map_wait_since = -1.0;
    if (auto_map_next < in.count) {
        // A null position still advances the run; the caller just learns no index.
        if (position) *position = auto_map_next;
        auto_map_next += 1;
        return AUTO_MAP_CAPTURE;
    }
    auto_map_stop();
    return AUTO_MAP_STOP;
}

// Code ranges: 1..99 is button code-1. 100..999 is axis (code-100)/2, with odd codes meaning + and
// even codes meaning -, so 103 is axis 1 "+". 1000 and up is a chord whose bit i names button i. 0
// and negatives are unbound.
void input_code_text(BindingCode code, char* out, size_t size) {
    if (!out || !size) return;
    char buf[96];
    if (code >= 1 && code <= 99) {
        s2::copy(buf, sizeof buf, button_short_name(code - 1));
    } else if (code >= 100 && code <= 999) {
        int axis = (code - 100) / 2;
        const char* name = SDL_GameControllerGetStringForAxis(SDL_GameControllerAxis(axis));
        // An axis number past SDL's range, or one SDL cannot name, is shown as "axis".
        if (axis >= SDL_CONTROLLER_AXIS_MAX || !name || !*name) name = "axis";
        std::snprintf(buf, sizeof buf, "%s%c", name, (code % 2) ? '+' : '-');
    } else if (code >= 1000) {
        uint32_t mask = uint32_t(code - 1000);
        buf[0] = '\0';
        size_t len = 0;
        for (int i = 0; i < 32; ++i) {
            if (!(mask & (1u << i))) continue;
            int n = std::snprintf(buf + len, sizeof buf - len, "%s%s", len ? " + " : "", button_short_name(i));
            if (n < 0 || size_t(n) >= sizeof buf - len) break;
            len += size_t(n);
        }
        // Code exactly 1000 has an empty mask and reads "(unbound)".
        if (!len) s2::copy(buf, sizeof buf, "(unbound)");
    } else {
        s2::copy(buf, sizeof buf, "(unbound)");
    }
    s2::copy(out, size, buf);
}

void shortcut_pad_text(const LauncherModel* m, BindingCode code, char* out) {
    char text[96];
    input_code_text(code, text, sizeof text);
    // On psx, single-button and axis shortcuts are shown with "select + " in front; chords (1000
    // and up) are not. out must hold 112 bytes.
    if (m && !std::strcmp(platform_id(m), "psx") && code >= 1 && code <= 999) std::snprintf(out, 112, "select + %s", text);
    else s2::copy(out, 112, text);
}

// The player is clamped to 0..7. The remembered pad_index wins while that instance is still
// connected. Otherwise a gamepad source with a saved GUID takes the connected pad with that GUID.
// Failing both, the stored pad_index is returned unchanged, which may be NONE or a pad no longer
// connected.
int binding_player_pad(const LauncherModel* m, int player) {
    if (!m) return LAUNCHER_PAD_NONE;
    int p = player < 0 ? 0 : (player > 7 ? 7 : player);
    int pad = m->pad_index[p];
    if (pad != LAUNCHER_PAD_NONE)
        for (int i = 0; i < gamepad_count; ++i)
            if (gamepad_slots[i].instance_id == pad) return pad;
    if (m->settings.device[p] == 2 && m->settings.pad_guid[p][0])
        for (int i = 0; i < gamepad_count; ++i)
            if (std::strcmp(gamepad_slots[i].guid, m->settings.pad_guid[p]) == 0) return gamepad_slots[i].instance_id;
    return pad;
}

// With no pad for the player, every connected pad must be idle.
bool binding_pads_idle(const LauncherModel* m, int player) {
    int pad = binding_player_pad(m, player);
    return pad == LAUNCHER_PAD_NONE ? launcher_gamepads_all_idle() != 0 : launcher_gamepad_idle(pad) != 0;
}

// Same choice of pads as binding_pads_idle, but tested with the settled checks.
bool binding_pads_settled(const LauncherModel* m, int player) {
    int pad = binding_player_pad(m, player);
    return pad == LAUNCHER_PAD_NONE ? launcher_gamepads_all_settled() != 0 : launcher_gamepad_settled(pad) != 0;
}

// True for a null model or profile and for every platform but psx. On psx, Player 1 must use a
// gamepad source whose pad is connected, matched by instance or by saved GUID.
bool controller_shortcuts_enabled(const LauncherModel* m) {
    if (!m || !m->platform_profile || std::strcmp(platform_id(m), "psx") != 0) return true;
    if (m->settings.device[0] != 2) return false;
    for (int i = 0; i < gamepad_count; ++i) {
        if (m->pad_index[0] != LAUNCHER_PAD_NONE && m->pad_index[0] == gamepad_slots[i].instance_id) return true;
        if (m->settings.pad_guid[0][0] && !std::strcmp(m->settings.pad_guid[0], gamepad_slots[i].guid)) return true;
    }
    return false;
}

namespace {

// One bordered section of the page, as tall as its content.
template <class Draw>
void fit_section(const char* id, Draw draw) {
    // The flag from begin is passed to the matching end call under the same id.
    bool drawn = kui_begin_child_auto_y(id, 0.0f, true, ImGuiWindowFlags_NoScrollWithMouse);
    draw();
    kui_end_child_auto_y(id, drawn);
}

}  // namespace

void draw_controller_config(LauncherModel* m, const LauncherTheme& t) {
    if (!m) return;
    // Every section below uses this clamped player.
    int p = config_player(m);
    fit_section("cfg_src", [&] { draw_source_section(m, t, p); });
    // The pak section is drawn only for players whose port is below the model's pak port count.
    if (p < model_pak_ports(m)) fit_section("cfg_pak", [&] { draw_pak_section(m, t, p); });
    if (m->keyboard_mouse_offered && m->settings.device[p] == 1)
        fit_section("cfg_mouse", [&] { draw_mouse_section(m, t); });
    // Motion and camera sections appear only for player 1.
    if (m->motion_offered && p == 0) fit_section("cfg_motion", [&] { draw_motion_section(m, t); });
    if (p == 0 && camera_feature_enabled(m)) fit_section("cfg_camera", [&] { draw_camera_section(m, t); });
    // Profiles can hide the binding grid, which also hides auto map.
    if (!m->bindings_hidden) fit_section("cfg_binds", [&] { draw_binding_grid(m, t, p); });
    if (m->zapper_offered) fit_section("cfg_zapper", [&] { draw_zapper_section(m, t); });
    if (m->shortcut_count > 0 && m->shortcut_names)
        fit_section("cfg_assist_binds", [&] { draw_shortcut_section(m, t); });
}

void draw_controller_config_page(LauncherModel* model, const LauncherTheme& theme) { draw_controller_config(model, theme); }
