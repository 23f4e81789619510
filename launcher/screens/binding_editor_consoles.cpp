// Sections of the binding editor that other consoles' hosts turn on: pad
// profile buttons, the PlayStation two-key and pad grids, the controller pak
// and gyro motion.
#include <SDL.h>

#include <algorithm>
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

namespace {

// PlayStation grid: 8 rows of 3 slots.
constexpr int PSX_GRID[8][3] = {{0, 6, 8},    {1, 5, 9},    {2, 7, 10},   {3, 4, 11},
                                {16, 20, 14}, {17, 21, 15}, {18, 22, 12}, {19, 23, 13}};

// Draws the console-specific parts of the binding editor: profile buttons with rename dialogs for
// SNES, N64 and PlayStation pads, the PlayStation pad and keyboard binding grids, the controller
// pak combo, the gyro meter and the 3D camera key table. Clicking a grid button stops any auto-map
// and starts a capture on the model; the model then fills in the binding on later frames. While a
// capture is waiting for a held pad input to be let go, the release wait is timed in file-scope
// state here. Each draw function runs every frame, so dialog flags and "saved" timers persist in
// file statics between frames.
struct RenameDialog {
    char name[64];
    bool open;
};
// One dialog state per platform, so each rename popup keeps its own text and open flag across
// frames.
RenameDialog rename_snes{}, rename_n64{}, rename_psx{};
// Times until which "Input Profile Saved!" stays visible, compared against ImGui::GetTime().
double saved_until[3] = {0, 0, 0};   // n64 row, psx pad grid, psx key grid
double release_wait_since = -1;      // when automap_wait_release was set

// Falls back to "?" when there is no profile, no button table, the slot is outside button_count or
// the entry has no label.
const char* slot_label(const LauncherModel* m, int slot) {
    const PlatformProfile* p = m->platform_profile;
    if (p && p->buttons && slot >= 0 && slot < p->button_count && p->buttons[slot].label) return p->buttons[slot].label;
    return "?";
}

// A player counts as using a pad only when its device is 2 (the gamepad choice in the source
// combo) and a pad GUID is stored.
bool pad_ready(const LauncherModel* m, int p) { return m->settings.device[p] == 2 && m->settings.pad_guid[p][0]; }

// A capture that starts while the player's pad (any pad when it has none)
// still holds something waits for its release, so the held input is not
// taken as the new binding.
void wait_if_pad_held(LauncherModel* m, int p) {
    if (m->capture_active && m->capture_pad_side && !binding_pads_idle(m, p)) {
        m->automap_wait_release = true;
        // The reset keeps an earlier wait's start time from carrying into this one.
        release_wait_since = -1;
    }
}

// The wait ends after PAD_RELEASE_WAIT_SECONDS all the same: what is held
// then is marked, so the capture ignores it until it is let go.
void end_release_wait_in_time(LauncherModel* m) {
    if (!m->automap_wait_release) return;
    // Called at the top of draw_psx_grids, so the timeout is checked once per frame while the
    // grids are shown.
    if (!pad_release_wait_over(&release_wait_since, ImGui::GetTime())) return;
    m->automap_wait_release = false;
    release_wait_since = -1;
    launcher_gamepad_mark_held();
}

// The text is translated through launcher_text before display; the tooltip shows only while the
// previous item is hovered and the buttons are enabled.
void tooltip_if(bool enabled, const char* text) {
    if (enabled && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", launcher_text(text));
}

// Places the next button `width` before the right edge, or straight after
// the previous one when there is no room.
void at_right(float width) {
    ImGui::SameLine();
    // The right edge is computed in screen coordinates (window position plus content-region
    // maximum), to match GetCursorScreenPos.
    float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x - width;
    if (ImGui::GetCursorScreenPos().x < right) ImGui::SetCursorScreenPos(ImVec2(right, ImGui::GetCursorScreenPos().y));
}

// Draws the modal every frame; it appears only while d.open is set. rename receives the player as
// p + 1, the 1-based number the binds_ functions take.
void draw_rename(const char* title, const char* prompt, const char* field, RenameDialog& d, LauncherModel* m, int p,
                 void (*rename)(LauncherModel*, int, const char*)) {
    // OpenPopup is only issued when the popup is not already open, so setting d.open once from a
    // button is enough to show it.
    if (d.open && !ImGui::IsPopupOpen(title)) ImGui::OpenPopup(title);
    // Passing &d.open lets the modal's close button clear the flag, which stops the popup from
    // being reopened next frame.
    if (!ImGui::BeginPopupModal(title, &d.open, ImGuiWindowFlags_AlwaysAutoResize)) return;
    ImGui::TextUnformatted(launcher_text(prompt));
    ImGui::SetNextItemWidth(320.0f);
    bool enter = ImGui::InputText(field, d.name, sizeof d.name, ImGuiInputTextFlags_EnterReturnsTrue);
    if (ImGui::Button(launcher_text("Cancel"), ImVec2(120, 0))) {
        d.open = false;
        ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    // OK is greyed out while the name is empty, and the check below also ignores Enter on an empty
    // name.
    ImGui::BeginDisabled(!d.name[0]);
    bool ok = ImGui::Button(launcher_text("OK"), ImVec2(120, 0));
    ImGui::EndDisabled();
    if ((ok || enter) && d.name[0]) {
        rename(m, p + 1, d.name);
        d.open = false;
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

// True when a non-shortcut capture targets this slot on the given side; on the keyboard side it
// must also be the same column (0 primary, 1 alternate), while the pad side has only one button
// per slot.
bool capture_looks(const LauncherModel* m, int slot, bool pad, int which) {
    return m->capture_active && !m->shortcut_capture && m->capture_slot == slot && m->capture_pad_side == pad &&
           (pad || int(m->capture_alternate) == which);
}

void draw_psx_pad_grid(LauncherModel* m, const LauncherTheme& t, int p) {
    char heading[96];
    std::snprintf(heading, sizeof heading, launcher_text("GAMEPAD BINDINGS - PLAYER %d"), p + 1);
    s2::text_in(t.link, heading);
    float label_w = 90.0f;
    // One label width for all 24 slots, at least 90 and otherwise the widest label plus 20, so the
    // three columns line up whatever profile is loaded.
    for (int s = 0; s < 24; ++s) label_w = std::max(label_w, ImGui::CalcTextSize(slot_label(m, s)).x + 20.0f);
    if (ImGui::BeginTable("psx_pad_binds", 3, ImGuiTableFlags_SizingFixedFit)) {
        // Each column fits the label plus the 140-wide binding button and spacing.
        for (int c = 0; c < 3; ++c) ImGui::TableSetupColumn(nullptr, ImGuiTableColumnFlags_WidthFixed, label_w + 156.0f);
        for (const auto& row : PSX_GRID)
            for (int slot : row) {
                ImGui::TableNextColumn();
                ImGui::PushID(slot);
                ImGui::AlignTextToFramePadding();
                s2::text_in(t.text_dim, slot_label(m, slot));
                // The gap pushes the button to label_w past the label's start; long labels still
                // keep a 6-pixel gap.
                float gap = label_w - ImGui::CalcTextSize(slot_label(m, slot)).x;
                ImGui::SameLine(0.0f, gap < 6 ? 6 : gap);
                bool waiting = capture_looks(m, slot, true, 0);
                const char* text = waiting ? (m->automap_wait_release ? "[ release button... ]" : "[ press a button... ]")
                                           : (m->pad_text[p][slot][0] ? m->pad_text[p][slot] : "(unbound)");
                char label[96];
                // "###b" makes the ID independent of the visible text, so the button keeps its
                // identity while its caption changes; PushID(slot) keeps the IDs distinct.
                std::snprintf(label, sizeof label, "%s###b", launcher_text(text));
                if (waiting) ImGui::PushStyleColor(ImGuiCol_Button, s2::col(t.accent));
                if (ImGui::Button(label, ImVec2(140, 0))) {
                    // Clicking a single slot cancels any Map All run and a pending release wait
                    // before starting a fresh pad capture for that slot.
                    m->automap_active = false;
                    m->automap_wait_release = false;
                    model_begin_pad_capture(m, slot);
                    // Must follow model_begin_pad_capture, because wait_if_pad_held only acts once
                    // capture_active and capture_pad_side are set.
                    wait_if_pad_held(m, p);
                }
                if (waiting) ImGui::PopStyleColor();
                ImGui::PopID();
            }
        ImGui::EndTable();
    }
}

void draw_psx_key_grid(LauncherModel* m, const LauncherTheme& t, int p) {
    char heading[96];
    std::snprintf(heading, sizeof heading, launcher_text("KEYBOARD BINDINGS - PLAYER %d"), p + 1);
    s2::text_in(t.link, heading);
    ImGui::SameLine();
    s2::text_in(t.text_dim,
                launcher_text("  (click to rebind, right-click to clear; yellow = bound more than once)"));
    float label_w = 90.0f;
    for (int s = 0; s < 24; ++s) label_w = std::max(label_w, ImGui::CalcTextSize(slot_label(m, s)).x + 20.0f);
    if (!ImGui::BeginTable("psx_key_binds", 3, ImGuiTableFlags_SizingFixedFit)) return;
    // Columns are wider than in the pad grid because each slot holds two 112-wide buttons with a
    // 6-pixel gap between them.
    for (int c = 0; c < 3; ++c) ImGui::TableSetupColumn(nullptr, ImGuiTableColumnFlags_WidthFixed, label_w + 246.0f);
    for (const auto& row : PSX_GRID)
        for (int slot : row) {
            ImGui::TableNextColumn();
            ImGui::PushID(slot);
            ImGui::AlignTextToFramePadding();
            s2::text_in(t.text_dim, slot_label(m, slot));
            float gap = label_w - ImGui::CalcTextSize(slot_label(m, slot)).x;
            ImGui::SameLine(0.0f, gap < 6 ? 6 : gap);
            for (int which = 0; which < 2; ++which) {
                if (which) ImGui::SameLine(0.0f, 6.0f);
                ImGui::PushID(which);
                const char* key = which ? m->key2_text[p][slot] : m->key_text[p][slot];
                // Empty text, "(unbound)" and "None" all count as unbound, so no duplicate check
                // or tooltip key is shown for them.
                bool bound = key[0] && std::strcmp(key, "(unbound)") != 0 && std::strcmp(key, "None") != 0;
                bool waiting = capture_looks(m, slot, false, which);
                char others[160];
                // Duplicates are only searched for bound keys; others receives the comma-separated
                // labels of the other slots using the same key.
                int dups = bound ? psx_key_bound_elsewhere(m, p, slot, which, others, sizeof others) : 0;
                const char* text = waiting ? "[ press... ]" : (bound ? key : (which ? "-" : "(unbound)"));
                char label[96];
                std::snprintf(label, sizeof label, "%s###k", launcher_text(text));
                if (waiting) ImGui::PushStyleColor(ImGuiCol_Button, s2::col(t.accent));
                // Duplicated keys are drawn in the warning colour, but not while that button is
                // waiting for input; the pops below undo the pushes in reverse order.
                if (dups && !waiting) ImGui::PushStyleColor(ImGuiCol_Text, s2::col(t.warning));
                bool pressed = ImGui::Button(label, ImVec2(112, 0));
                if (dups && !waiting) ImGui::PopStyleColor();
                if (waiting) ImGui::PopStyleColor();
                if (ImGui::IsItemHovered()) {
                    const char* kind = which ? "Alternate" : "Primary";
                    if (dups)
                        ImGui::SetTooltip("%s bind: %s\nAlso bound to: %s\nClick to rebind (key or mouse button), "
                                          "right-click to clear",
                                          kind, bound ? key : "-", others);
                    else
                        ImGui::SetTooltip("%s bind: %s\nClick to rebind (key or mouse button), right-click to clear",
                                          kind, bound ? key : "-");
                    // Right-click clears the hovered binding by storing 0, but only when it is
                    // bound and no capture is in progress.
                    if (bound && !m->capture_active && ImGui::IsMouseReleased(ImGuiMouseButton_Right))
                        binds_store_key2(m, p + 1, slot, which, 0);
                }
                if (pressed) {
                    m->automap_active = false;
                    model_begin_capture(m, slot, which);
                }
                ImGui::PopID();
            }
            ImGui::PopID();
        }
    ImGui::EndTable();
}

}  // namespace

// Counts the other (slot, column) pairs of player p among the 24 slots and two columns whose key
// text equals this one; an empty key returns 0. If names is given, the matching slot labels are
// joined with ", " and cut off to fit. Example: a key also used by slot 3 primary and slot 5
// alternate gives 2 and "label3, label5".
int psx_key_bound_elsewhere(const LauncherModel* m, int p, int slot, int which, char* names, size_t size) {
    if (names && size) names[0] = '\0';
    const char* key = which ? m->key2_text[p][slot] : m->key_text[p][slot];
    if (!key[0]) return 0;
    int count = 0;
    size_t len = 0;
    for (int s = 0; s < 24; ++s)
        for (int w = 0; w < 2; ++w) {
            if (s == slot && w == which) continue;
            const char* other = w ? m->key2_text[p][s] : m->key_text[p][s];
            if (std::strcmp(other, key) != 0) continue;
            ++count;
            // Buffers smaller than 2 bytes can hold no name, so only the count is kept.
            if (!names || size < 2) continue;
            const char* label = slot_label(m, s);
            int n = std::snprintf(names + len, size - len, "%s%s", len ? ", " : "", label);
            // len is held at size - 1 at most, so after truncation later snprintf calls get a
            // 1-byte space and write only the terminator.
            if (n > 0) len = std::min(size - 1, len + size_t(n));
        }
    return count;
}

// Scales the sensor rate by -128 and the sensitivity, then clamps to ±1536. Example: sensitivity
// 1.0 and 2.0 rad/s give -256; sensitivity 4 and 5 rad/s give -2560, clamped to -1536.
float gyro_meter_output(float sensitivity, float rate) {
    float out = -128.0f * sensitivity * rate;
    return std::clamp(out, -1536.0f, 1536.0f);
}

void draw_profile_buttons(LauncherModel* m, const LauncherTheme& t, int p) {
    (void)t;
    // An empty id matches none of the platform branches, so only the rename dialogs below are
    // reached.
    const char* id = m->platform_profile ? m->platform_profile->platform_id : "";
    bool enabled = pad_ready(m, p);
    ImGui::SameLine();
    // All profile buttons are disabled unless the player has a pad selected; tooltip_if also stays
    // silent then.
    ImGui::BeginDisabled(!enabled);
    if (!std::strcmp(id, "snes")) {
        if (ImGui::Button(launcher_text("Save Profile"))) binds_snes_profile_save(m, p + 1);
        tooltip_if(enabled, "Store this controller's mapping, name and deadzone so it comes back next time it is selected");
        ImGui::SameLine();
        if (ImGui::Button(launcher_text("Rename"))) {
            // The dialog starts from the pad's current display name.
            s2::copy(rename_snes.name, sizeof rename_snes.name, m->pad_names[p]);
            rename_snes.open = true;
        }
        at_right(130);
        if (ImGui::Button(launcher_text("Delete Profile"), ImVec2(130, 0))) binds_snes_profile_delete(m, p + 1);
        tooltip_if(enabled, "Forget this controller's saved profile. The mapping in use is not changed.");
    } else if (!std::strcmp(id, "n64")) {
        if (ImGui::Button(launcher_text("Save Profile"))) {
            binds_n64_profile_save(m, p + 1);
            // Only the N64 save starts the 2.5 s "saved" notice under these buttons.
            saved_until[0] = ImGui::GetTime() + 2.5;
        }
        tooltip_if(enabled, "Store this controller's mapping, name and deadzone so it comes back next time it is selected");
        ImGui::SameLine();
        if (ImGui::Button(launcher_text("Rename Gamepad"))) {
            s2::copy(rename_n64.name, sizeof rename_n64.name, m->pad_names[p]);
            rename_n64.open = true;
        }
        at_right(130);
        if (ImGui::Button(launcher_text("Delete Gamepad"), ImVec2(130, 0))) binds_n64_profile_delete(m, p + 1);
        tooltip_if(enabled, "Forget this controller's saved mapping, name and deadzone.");
    } else if (!std::strcmp(id, "psx")) {
        if (ImGui::Button(launcher_text("Rename Gamepad"))) {
            s2::copy(rename_psx.name, sizeof rename_psx.name, m->pad_names[p]);
            rename_psx.open = true;
        }
        at_right(130);
        if (ImGui::Button(launcher_text("Delete Gamepad"), ImVec2(130, 0))) binds_psx_forget_pad(m, p + 1);
    }
    ImGui::EndDisabled();
    if (!std::strcmp(id, "n64") && ImGui::GetTime() < saved_until[0])
        s2::text_in(t.link, launcher_text("Input Profile Saved!"));
    // All three dialogs are drawn every frame on every platform; only the one whose open flag is
    // set shows anything.
    draw_rename("Rename Controller", "Display name for this controller:", "##snes_rename_pad", rename_snes, m, p,
                binds_snes_profile_rename);
    draw_rename("Rename Gamepad##n64", "Display name for this gamepad:", "##n64_rename_pad", rename_n64, m, p,
                binds_n64_profile_rename);
    draw_rename("Rename Gamepad##psx", "Display name for this gamepad:", "##rename_pad", rename_psx, m, p,
                binds_psx_rename_pad);
}

// Shows the pad grid when the player has a pad selected, otherwise the keyboard grid, then the Map
// All, Reset and Save row and the capture status line.
void draw_psx_grids(LauncherModel* m, const LauncherTheme& t, int p) {
    end_release_wait_in_time(m);
    bool pad = pad_ready(m, p);
    if (pad) draw_psx_pad_grid(m, t, p);
    else draw_psx_key_grid(m, t, p);
    if (ImGui::Button(launcher_text("Map All Bindings"))) {
        model_begin_auto_map(m);
        // The release wait is only armed for pads; keyboard auto-map starts without it.
        if (pad) wait_if_pad_held(m, p);
    }
    ImGui::SameLine();
    if (ImGui::Button(launcher_text("Reset to Defaults"))) binds_reset_defaults(m, p + 1);
    at_right(120);
    if (ImGui::Button(launcher_text("Save Profile"), ImVec2(120, 0))) {
        // With a pad the pad profile is saved, otherwise the key bindings; the matching
        // saved_until entry (1 pad, 2 keys) drives the notice below.
        if (pad) binds_psx_save_profile(m, p + 1);
        else binds_psx_save_keys(m, p + 1);
        saved_until[pad ? 1 : 2] = ImGui::GetTime() + 2.5;
    }
    if (m->capture_active && !m->shortcut_capture) {
        // capture_slot is range-checked before it indexes the labels, giving "?" otherwise.
        const char* name = m->capture_slot >= 0 && m->capture_slot < 24 ? slot_label(m, m->capture_slot) : "?";
        const char* all = m->automap_active ? " — Map All" : "";
        char line[256];
        // The pad side shows "Release Button" first while a held input must be let go, then the
        // slot name once it can be mapped.
        if (m->capture_pad_side && m->automap_wait_release)
            std::snprintf(line, sizeof line, "Release Button (Esc cancels, Backspace unbinds)%s", all);
        else if (m->capture_pad_side)
            std::snprintf(line, sizeof line, "Map an input to %s (Esc cancels, Backspace unbinds)%s", name, all);
        else
            std::snprintf(line, sizeof line, "Map %s to %s (Esc cancels, Backspace unbinds)%s",
                          m->capture_alternate ? "an alternate key / mouse button" : "a key", name, all);
        s2::text_in(t.warning, line);
    }
    if (ImGui::GetTime() < saved_until[pad ? 1 : 2]) s2::text_in(t.link, launcher_text("Input Profile Saved!"));
}

void draw_pak_section(LauncherModel* m, const LauncherTheme& t, int port) {
    draw_section_heading(launcher_text("CONTROLLER PAK"));
    // The port ID separates the widgets of several pak sections on one screen.
    ImGui::PushID(port);
    draw_pak_kind_combo(m, port, ImGui::GetContentRegionAvail().x);
    // The transfer-pak body is only drawn when the port's pak kind is Transfer Pak.
    if (model_port_has_tpak(m, port)) {
        ImGui::Dummy(ImVec2(0, 8));
        pak_body_transfer(m, t, port);
    }
    ImGui::PopID();
}

void draw_motion_section(LauncherModel* m, const LauncherTheme& t) {
    draw_section_heading(launcher_text("MOTION"));
    ImGui::AlignTextToFramePadding();
    s2::text_in(t.text_dim, launcher_text("Gyro sensitivity"));
    ImGui::SameLine(0.0f, t.space_m);
    float sens = m->settings.gyro_sensitivity;
    ImGui::SetNextItemWidth(200.0f);
    // The slider is limited to 0.25–4.0 and the model is only updated on a frame where the value
    // changed.
    if (ImGui::SliderFloat("##gyrosens", &sens, 0.25f, 4.0f, "%.2fx")) model_set_gyro_sensitivity(m, sens);
    // The pad the binding captures listen to: the same one when two pads share a GUID.
    const LauncherGamepad* pad = nullptr;
    // Only player 1's pad is looked at, and only when its device is 2; any other case shows "No
    // gyro controller detected".
    int instance = m->settings.device[0] == 2 ? binding_player_pad(m, 0) : LAUNCHER_PAD_NONE;
    for (int i = 0; i < gamepad_count && !pad; ++i)
        if (instance != LAUNCHER_PAD_NONE && gamepad_slots[i].instance_id == instance) pad = &gamepad_slots[i];
    if (!pad) ImGui::TextUnformatted(launcher_text("No gyro controller detected"));
    else if (!pad->has_gyro) ImGui::TextUnformatted(launcher_text("Selected controller has no gyro sensor"));
    else ImGui::TextUnformatted(pad->name);
    // Without a gyro the rate is 0, so the meter stays centred.
    float rate = (pad && pad->has_gyro) ? pad->gyro_z : 0.0f;
    float out = pad ? gyro_meter_output(m->settings.gyro_sensitivity, rate) : 0.0f;
    float w = std::min(ImGui::GetContentRegionAvail().x, 360.0f);
    ImVec2 a = ImGui::GetCursorScreenPos();
    ImGui::InvisibleButton("##gyro_meter", ImVec2(w, 26));
    ImDrawList* dl = ImGui::GetWindowDrawList();
    ImVec2 b(a.x + w, a.y + 26);
    dl->AddRectFilled(a, b, ImGui::GetColorU32(s2::col(t.control)), t.radius_s);
    dl->AddRect(a, b, ImGui::GetColorU32(s2::col(t.border)), t.radius_s, 0, 1.0f);
    // Ticks sit at ±0.2 and ±0.4 of the width from the centre; with the scale below they mark
    // outputs of ±614.4 and ±1228.8.
    float cx = a.x + w * 0.5f;
    const float ticks[5] = {-0.4f, -0.2f, 0.0f, 0.2f, 0.4f};
    for (float k : ticks) {
        bool centre = k == 0.0f;
        dl->AddLine(ImVec2(cx + k * w, a.y + 7), ImVec2(cx + k * w, b.y - 7),
                    ImGui::GetColorU32(s2::col(centre ? t.text_dim : t.border)), centre ? 2.0f : 1.0f);
    }
    // ±1536 maps to the meter's edges. Example: w = 360 and out = -256 put the needle at cx - 30.
    float x = cx + 0.5f * w * out / 1536.0f;
    // The filled bar runs from the centre to the needle, so it is skipped at zero where it would
    // have no width.
    if (out != 0.0f)
        dl->AddRectFilled(ImVec2(std::min(cx, x), a.y + 9), ImVec2(std::max(cx, x), b.y - 9),
                          ImGui::GetColorU32(s2::col(t.accent)));
    // The needle is drawn in the success colour with a gyro and in the warning colour otherwise.
    dl->AddLine(ImVec2(x, a.y + 3), ImVec2(x, b.y - 3),
                ImGui::GetColorU32(s2::col(pad && pad->has_gyro ? t.success : t.warning)), 3.0f);
    ImGui::Text("Output %+.0f / 1536   Sensor %+.2f rad/s", out, rate);
    s2::text_wrapped_in(t.text_dim, launcher_text("A compatible controller motion sensor is used automatically. "
                                                  "Mouse drag remains available as a fallback."));
}

// ---------------------------------------------------------------------------
// 3D camera keys, for player 1 while an enabled mod feature adds camera input.

bool camera_feature_enabled(const LauncherModel* m) {
    // Returns false when there is no model, service or either callback; otherwise true as soon as
    // any enabled feature reports camera controls.
    const ModsService* s = m ? m->mods_service : nullptr;
    if (!s || !s->feature_count || !s->get_feature) return false;
    int n = s->feature_count(s->user_data);
    for (int i = 0; i < n; ++i) {
        ModFeatureInfo f{};
        if (s->get_feature(s->user_data, i, &f) && f.enabled && f.camera_controls) return true;
    }
    return false;
}

void draw_camera_section(LauncherModel* m, const LauncherTheme& t) {
    // Rows line up by index with camera_key_text and camera_key; the second entry is the fixed
    // gamepad default shown in the third column.
    static const char* const actions[LAUNCHER_CAMERA_KEYS][2] = {
        {"Look up", "Right stick up"},  {"Look down", "Right stick down"}, {"Look left", "Right stick left"},
        {"Look right", "Right stick right"}, {"Roll left", "-"},        {"Roll right", "-"},
        {"Zoom in", "-"},               {"Zoom out", "-"},                 {"Sprites smaller", "-"},
        {"Sprites larger", "-"},        {"Reset view", "-"},               {"Toggle Voxel 3D", "-"}};
    // Runs before the table reads camera_key_text.
    binds_refresh_nes_names(m);
    draw_section_heading(launcher_text("3D CAMERA"));
    s2::text_wrapped_in(t.text_dim, launcher_text("Active while the enabled Voxel mod is running. Right-stick look is "
                                                  "the gamepad default; keyboard actions use the numpad."));
    if (ImGui::BeginTable("camera_binds", 3, ImGuiTableFlags_SizingStretchProp | ImGuiTableFlags_RowBg)) {
        ImGui::TableSetupColumn(launcher_text("Action"), ImGuiTableColumnFlags_WidthStretch, 1.2f);
        ImGui::TableSetupColumn(launcher_text("Keyboard"), ImGuiTableColumnFlags_WidthStretch, 1.0f);
        ImGui::TableSetupColumn(launcher_text("Gamepad default"), ImGuiTableColumnFlags_WidthStretch, 1.0f);
        ImGui::TableHeadersRow();
        for (int k = 0; k < LAUNCHER_CAMERA_KEYS; ++k) {
            ImGui::PushID(k);
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::AlignTextToFramePadding();
            ImGui::TextUnformatted(launcher_text(actions[k][0]));
            ImGui::TableNextColumn();
            // The highlighted row is the camera key currently being captured.
            bool waiting = m->camera_capture && m->camera_key == k;
            if (waiting) ImGui::PushStyleColor(ImGuiCol_Button, s2::col(t.accent));
            // A width of -1 makes the button fill the Keyboard column.
            if (ImGui::Button(waiting ? launcher_text("[ press a key... ]") : m->camera_key_text[k],
                              ImVec2(-1.0f, 0.0f)))
                model_begin_camera_capture(m, k);
            if (waiting) ImGui::PopStyleColor();
            ImGui::TableNextColumn();
            s2::text_in(t.text_dim, launcher_text(actions[k][1]));
            ImGui::PopID();
        }
        ImGui::EndTable();
    }
    if (ImGui::Button(launcher_text("Reset Camera Bindings"))) binds_reset_camera_keys(m);
    if (m->camera_capture) s2::text_in(t.warning, launcher_text("Listening... (Esc cancels, Backspace unbinds)"));
}
