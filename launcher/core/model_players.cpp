// Player devices, pad types, dead zones and the binding-capture state machine.
#include <algorithm>
#include <cstring>

#include "gamepads.h"
#include "launcher_files.h"
#include "launcher_model.h"

namespace {

// Clamps v into [lo, hi]; most player indices here go through it with 0..7 or 0..1.
int clampi(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The binding slot visited at each auto-map step, indexed by automap_step from 0 to 23.
const int kAutoMapOrder[24] = {0, 1, 2, 3, 16, 17, 18, 19, 6, 5, 7, 4, 20, 21, 22, 23, 8, 9, 10, 11, 14, 15, 12, 13};

// Without a platform profile, 12 slots are assumed. The count bounds every capture start in this
// file.
int profile_buttons(const LauncherModel* m) {
    if (!m->platform_profile) return 12;
    return clampi(m->platform_profile->button_count, 0, LAUNCHER_BINDING_SLOTS);
}

// Auto-mapping is offered only when the profile's platform id is exactly "psx".
bool is_psx(const LauncherModel* m) {
    return m->platform_profile && std::strcmp(m->platform_profile->platform_id, "psx") == 0;
}

// Starting a binding capture clears the shortcut, hotkey and camera capture modes, so only one
// kind of capture is active at a time.
void start_binding_capture(LauncherModel* m, int slot, bool alternate, bool pad_side) {
    m->capture_active = true;
    m->capture_slot = slot;
    m->capture_alternate = alternate;
    m->capture_mouse_ok = true;
    m->camera_capture = false;
    m->shortcut_capture = false;
    m->hotkey_capture = false;
    m->capture_pad_side = pad_side;
    // What the pads hold as the capture starts is not its answer.
    if (pad_side) launcher_gamepad_mark_held();
}

// A gamepad (device 2) counts only when it has a non-empty GUID stored for the selected player.
bool player_uses_guid_pad(const LauncherModel* m) {
    int p = clampi(m->selected_player, 0, 7);
    return m->settings.device[p] == 2 && m->settings.pad_guid[p][0];
}

}  // namespace

// Only players 0 and 1 have pad types. With profile controller types, an id not in the list is
// ignored. Without them, a keyboard player accepts only type 2 and other devices clamp to 1..2.
void model_set_pad_type(LauncherModel* m, int player, int type) {
    if (!m || !m->controller_types_offered || !m->pad_type_choice_offered) return;
    int p = clampi(player, 0, 1);
    const PlatformProfile* prof = m->platform_profile;
    if (prof && prof->controller_type_count > 0) {
        for (int i = 0; i < prof->controller_type_count; ++i)
            if (prof->controller_types[i].id == type) {
                m->settings.pad_type[p] = type;
                return;
            }
        return;
    }
    if (m->settings.device[p] == 1) {
        if (type == 2) m->settings.pad_type[p] = 2;
        return;
    }
    m->settings.pad_type[p] = clampi(type, 1, 2);
}

// Slot count for the player's pad type. If several controller types share the id, the last match
// wins, and the result is clamped to LAUNCHER_BINDING_SLOTS.
int model_binding_slots(const LauncherModel* m, int player) {
    if (!m || !m->platform_profile) return 12;
    const PlatformProfile* prof = m->platform_profile;
    int slots = prof->button_count;
    if (prof->controller_type_count > 0) {
        int type = m->settings.pad_type[clampi(player, 0, 1)];
        for (int i = 0; i < prof->controller_type_count; ++i)
            if (prof->controller_types[i].id == type) slots = prof->controller_types[i].slot_count;
    }
    return clampi(slots, 0, LAUNCHER_BINDING_SLOTS);
}

// Cycles the device through 0, 1, 2 and back to 0, then calls model_link_pad_type after the
// change.
void model_cycle_player_device(LauncherModel* m, int player) {
    if (!m) return;
    int p = clampi(player, 0, 7);
    int d = (m->settings.device[p] + 1) % 3;
    // C++ % keeps the sign, so a stored -2 would give (-1) % 3 = -1; this resets such values to 0.
    if (d < 0) d = 0;
    m->settings.device[p] = d;
    model_link_pad_type(m, p);
}

// Hands player 0 to model_set_player_device as device 1, then records whether the mouse is used
// alongside it.
void model_select_keyboard_mouse(LauncherModel* m, int on) {
    if (!m || !m->keyboard_mouse_offered) return;
    model_set_player_device(m, 0, 1, 0, nullptr, nullptr);
    m->settings.mouse_enabled = on ? 1 : 0;
    m->keyboard_mouse = on != 0;
}

void model_set_deadzone(LauncherModel* m, int player, int value) {
    if (m) m->settings.stick_deadzone[clampi(player, 0, 7)] = clampi(value, 0, 100);
}

void model_adjust_deadzone(LauncherModel* m, int player, int step) {
    if (!m) return;
    int p = clampi(player, 0, 7);
    m->settings.stick_deadzone[p] = clampi(m->settings.stick_deadzone[p] + step, 0, 100);
}

void model_set_mouse_sensitivity(LauncherModel* m, float value) {
    if (m) m->settings.mouse_sensitivity = std::clamp(value, 0.01f, 0.5f);
}

void model_toggle_mouse_invert_x(LauncherModel* m) {
    if (m) m->settings.mouse_invert_x = !m->settings.mouse_invert_x;
}

void model_toggle_mouse_invert_y(LauncherModel* m) {
    if (m) m->settings.mouse_invert_y = !m->settings.mouse_invert_y;
}

// Only mouse buttons 0..2 exist. Any negative pad button is stored as -1.
void model_set_mouse_button(LauncherModel* m, int button, int pad_button) {
    if (!m || button < 0 || button > 2) return;
    m->settings.mouse_buttons[button] = pad_button < 0 ? -1 : pad_button;
}

// Ignored entirely unless motion input is offered; otherwise clamped to 0.25..4.0.
void model_set_gyro_sensitivity(LauncherModel* m, float value) {
    if (m && m->motion_offered) m->settings.gyro_sensitivity = std::clamp(value, 0.25f, 4.0f);
}

// Device 1 reads as keyboard, adding mouse only for player 0 when both offered and enabled. Any
// device above 1 is a pad, named by its own name unless that is empty or the generic "Gamepad",
// then by GUID.
const char* model_player_device_name(const LauncherModel* m, int player) {
    if (!m) return "None";
    int p = clampi(player, 0, 7);
    int d = m->settings.device[p];
    if (d <= 0) return "None";
    if (d == 1)
        return (p == 0 && m->keyboard_mouse_offered && m->settings.mouse_enabled) ? "Keyboard + Mouse" : "Keyboard";
    if (m->pad_names[p][0] && std::strcmp(m->pad_names[p], "Gamepad") != 0) return m->pad_names[p];
    if (m->settings.pad_guid[p][0]) return m->settings.pad_guid[p];
    return "Gamepad";
}

// Returns 1 when a capture starts. An out-of-range slot starts nothing and returns the slot count
// instead.
int model_begin_key_capture(LauncherModel* m, int slot) {
    if (!m) return 0;
    int count = profile_buttons(m);
    if (slot < 0 || slot >= count) return count;
    start_binding_capture(m, slot, false, false);
    return 1;
}

// Only an alternate value of exactly 1 selects the alternate binding.
void model_begin_capture(LauncherModel* m, int slot, int alternate) {
    if (!m || slot < 0 || slot >= profile_buttons(m)) return;
    start_binding_capture(m, slot, alternate == 1, false);
}

// A slot outside the profile, while a capture is running, switches that capture to pad input
// without marking held buttons again.
void model_begin_pad_capture(LauncherModel* m, int slot) {
    if (!m) return;
    if (slot >= 0 && slot < profile_buttons(m))
        start_binding_capture(m, slot, false, true);
    else if (m->capture_active)
        m->capture_pad_side = true;
}

// With zero profile buttons, auto-map is flagged active but no capture is started.
void model_begin_auto_map(LauncherModel* m) {
    if (!m || !is_psx(m)) return;
    m->automap_step = 0;
    m->automap_active = true;
    m->automap_pad_side = false;
    if (profile_buttons(m) <= 0) return;
    // The first capture is marked a gamepad input; automap_pad_side follows
    // from the first step on.
    if (player_uses_guid_pad(m)) {
        model_begin_pad_capture(m, 0);
    } else {
        model_begin_key_capture(m, 0);
    }
}

// Advances to the next slot in kAutoMapOrder, re-checking each step whether the player uses a pad
// or the keyboard. Past step 23 it clears every auto-map and capture flag.
void model_step_auto_map(LauncherModel* m) {
    if (!m) return;
    m->automap_step += 1;
    if (m->automap_step > 23) {
        m->automap_active = false;
        m->automap_pad_side = false;
        m->capture_active = false;
        m->capture_pad_side = false;
        m->automap_step = 0;
        return;
    }
    int slot = kAutoMapOrder[m->automap_step];
    if (player_uses_guid_pad(m)) {
        m->automap_pad_side = true;
        model_begin_pad_capture(m, slot);
    } else {
        m->automap_pad_side = false;
        model_begin_key_capture(m, slot);
    }
}

// Requires host bindings; shortcut is the index stored in capture_slot and later checked against
// shortcut_count.
void model_begin_shortcut_capture(LauncherModel* m, int shortcut, int pad_side) {
    if (!m || !m->host_bindings || shortcut < 0 || shortcut >= m->shortcut_count) return;
    m->capture_active = true;
    m->shortcut_capture = true;
    m->capture_pad_side = pad_side != 0;
    m->capture_slot = shortcut;
    m->capture_alternate = false;
    m->hotkey_capture = false;
    // As every pad capture: what the pads hold now is not its answer.
    if (pad_side) launcher_gamepad_mark_held();
}

// Stores only during a keyboard-side capture and leaves capture_active set. The slot is checked
// against model_binding_slots for the selected player, which may be smaller than profile_buttons.
void model_store_captured_key(LauncherModel* m, BindingCode code) {
    if (!m || !m->capture_active || m->capture_pad_side) return;
    int slot = m->capture_slot;
    if (m->shortcut_capture) {
        if (slot >= 0 && slot < m->shortcut_count) m->settings.shortcut_keys[slot] = code;
        return;
    }
    int p = clampi(m->selected_player, 0, 7);
    if (slot >= 0 && slot < model_binding_slots(m, p)) m->settings.key_bindings[p][slot] = code;
}

// Pad-side counterpart of model_store_captured_key, with the same slot checks and the same capture
// left running.
void model_store_captured_pad(LauncherModel* m, BindingCode code) {
    if (!m || !m->capture_active || !m->capture_pad_side) return;
    int slot = m->capture_slot;
    if (m->shortcut_capture) {
        if (slot >= 0 && slot < m->shortcut_count) m->settings.shortcut_pads[slot] = code;
        return;
    }
    int p = clampi(m->selected_player, 0, 7);
    if (slot >= 0 && slot < model_binding_slots(m, p)) m->settings.pad_bindings[p][slot] = code;
}

// Ends any binding capture and auto-map run, but leaves hotkey and camera capture flags as they
// are.
void model_cancel_capture(LauncherModel* m) {
    if (!m) return;
    m->capture_active = false;
    m->capture_pad_side = false;
    m->shortcut_capture = false;
    m->automap_active = false;
    m->automap_pad_side = false;
    m->automap_wait_release = false;
    m->automap_step = 0;
}

// Hotkey capture turns off binding and camera capture rather than running alongside them.
void model_begin_hotkey_capture(LauncherModel* m, int hotkey) {
    if (!m || hotkey < 0 || hotkey >= LAUNCHER_HOTKEY_COUNT) return;
    m->capture_active = false;
    m->capture_pad_side = false;
    m->shortcut_capture = false;
    m->camera_capture = false;
    m->hotkey_capture = true;
    m->hotkey_index = hotkey;
}

void model_end_hotkey_capture(LauncherModel* m) {
    if (m) m->hotkey_capture = false;
}

// Camera-key capture likewise clears the binding and hotkey capture modes.
void model_begin_camera_capture(LauncherModel* m, int key) {
    if (!m || key < 0 || key >= LAUNCHER_CAMERA_KEYS) return;
    m->capture_active = false;
    m->capture_pad_side = false;
    m->shortcut_capture = false;
    m->hotkey_capture = false;
    m->camera_capture = true;
    m->camera_key = key;
}

void model_end_camera_capture(LauncherModel* m) {
    if (m) m->camera_capture = false;
}

// Needs stored defaults. It restores both the key and pad bindings of that one player only.
void model_reset_player_bindings(LauncherModel* m, int player) {
    if (!m || !m->host_bindings || !m->has_defaults) return;
    int p = clampi(player, 0, 7);
    std::memcpy(m->settings.key_bindings[p], m->default_settings.key_bindings[p], sizeof m->settings.key_bindings[p]);
    std::memcpy(m->settings.pad_bindings[p], m->default_settings.pad_bindings[p], sizeof m->settings.pad_bindings[p]);
}

// Unlike the player reset, no has_defaults check is made before copying the default shortcuts.
void model_reset_shortcuts(LauncherModel* m) {
    if (!m || !m->host_bindings) return;
    std::memcpy(m->settings.shortcut_keys, m->default_shortcut_keys, sizeof m->settings.shortcut_keys);
    std::memcpy(m->settings.shortcut_pads, m->default_shortcut_pads, sizeof m->settings.shortcut_pads);
}

// Display name by hotkey index; anything outside 0..LAUNCHER_HOTKEY_COUNT-1 gives "?".
const char* model_hotkey_name(int index) {
    static const char* const names[LAUNCHER_HOTKEY_COUNT] = {
        "Fullscreen",     "Reset",          "Pause",        "Pause (dimmed)",  "Fast-forward",
        "Window bigger",  "Window smaller", "Volume up",    "Volume down",     "FPS readout",
        "Toggle renderer", "Solar level up", "Solar level down", "Resume live solar", "Rewind",
        "Save states menu", "Open launcher", "Fast-forward toggle"};
    return (index >= 0 && index < LAUNCHER_HOTKEY_COUNT) ? names[index] : "?";
}

// Names for pad buttons 0..11; other values give "?".
const char* model_pad_button_name(int button) {
    static const char* const names[12] = {"Up", "Down", "Left", "Right", "A", "B",
                                          "X",  "Y",    "L",    "R",     "Start", "Select"};
    return (button >= 0 && button < 12) ? names[button] : "?";
}
