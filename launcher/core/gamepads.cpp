/*
 * Keeps up to eight SDL game controllers in a file-wide slot array, keyed by joystick instance id.
 * launcher_poll_gamepads opens new pads, reports the listed ones and closes slots whose device is
 * no longer listed, so the other queries find a pad only after a poll has opened it. Held-input
 * marks from launcher_gamepad_mark_held live in the slots and only shrink until the next mark, as
 * polls, held_over, new_buttons and settled drop the marks of inputs let go.
 */
#include "gamepads.h"

#include <SDL.h>
#include <cstdio>
#include <cstring>

namespace {

// A slot whose open failed keeps its instance id, so that pad is not opened
// again every frame; a free slot holds none.
struct Slot {
    int32_t instance = LAUNCHER_PAD_NONE;
    SDL_GameController* pad = nullptr;
    bool gyro_on = false;
    // Inputs held at the last mark and not let go since (bit per button 0..20,
    // bit per axis 0..5).
    uint32_t marked_buttons = 0;
    uint32_t marked_axes = 0;
};

// A slot whose open failed is released only when a poll no longer lists its device.
bool in_use(const Slot& s) { return s.pad || s.instance != LAUNCHER_PAD_NONE; }

constexpr int kButtons = 21;   // SDL's buttons up to the touchpad
constexpr int kAxes = 6;       // both sticks' x and y, both triggers
// SDL axes run from -32768 to 32767, and a value beyond ±7999 counts as held: 8000 is held, -7999
// is not.
constexpr int kIdleBand = 7999;

bool axis_held(int value) { return value < -kIdleBand || value > kIdleBand; }

uint32_t held_buttons(const Slot& s) {
    uint32_t mask = 0;
    for (int b = 0; b < kButtons; ++b)
        if (SDL_GameControllerGetButton(s.pad, SDL_GameControllerButton(b))) mask |= 1u << b;
    return mask;
}

uint32_t held_axes(const Slot& s) {
    uint32_t mask = 0;
    for (int a = 0; a < kAxes; ++a)
        if (axis_held(SDL_GameControllerGetAxis(s.pad, SDL_GameControllerAxis(a)))) mask |= 1u << a;
    return mask;
}

// Marks of inputs the pad no longer holds are dropped.
void forget_released(Slot& s) {
    // Skips the SDL queries when nothing is marked.
    if (!s.pad || (!s.marked_buttons && !s.marked_axes)) return;
    s.marked_buttons &= held_buttons(s);
    s.marked_axes &= held_axes(s);
}

Slot g_slots[8];

Slot* find_open(int id) {
    for (Slot& s : g_slots)
        if (s.pad && s.instance == id) return &s;
    return nullptr;
}

void close_slot(Slot& s) {
    if (s.pad) {
        if (s.gyro_on) SDL_GameControllerSetSensorEnabled(s.pad, SDL_SENSOR_GYRO, SDL_FALSE);
        SDL_GameControllerClose(s.pad);
    }
    s = Slot{};
}

}  // namespace

int launcher_poll_gamepads(GamepadInfo* out, int capacity, int read_gyro) {
    if (!out || capacity <= 0) return 0;
    // Output is capped at the eight slots; zeroing it leaves has_gyro at 0 unless a reading
    // arrives.
    int cap = capacity < 8 ? capacity : 8;
    std::memset(out, 0, sizeof(GamepadInfo) * size_t(cap));
    int filled = 0;
    bool slot_seen[8] = {};
    int n = SDL_NumJoysticks();
    // Pads listed after the output fills are never marked seen, so the final loop closes their
    // slots.
    for (int i = 0; i < n && filled < cap; ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        if (id < 0) continue;
        GamepadInfo& info = out[filled++];
        info.instance_id = id;
        const char* name = SDL_GameControllerNameForIndex(i);
        // A missing or empty name is reported as Gamepad, and snprintf cuts long names to fit the
        // field.
        std::snprintf(info.name, sizeof info.name, "%s", (name && *name) ? name : "Gamepad");
        SDL_JoystickGUID guid = SDL_JoystickGetDeviceGUID(i);
        SDL_JoystickGetGUIDString(guid, info.guid, sizeof info.guid);
        int slot = -1;
        for (int s = 0; s < 8; ++s)
            if (in_use(g_slots[s]) && g_slots[s].instance == id) {
                slot = s;
                break;
            }
        // With all eight slots taken, the pad is still reported but not opened.
        if (slot < 0) {
            for (int s = 0; s < 8; ++s)
                if (!in_use(g_slots[s])) {
                    slot = s;
                    break;
                }
            if (slot >= 0) {
                // The id is stored before opening, so a failed open still holds the slot and is
                // not retried on each poll.
                g_slots[slot].instance = id;
                g_slots[slot].pad = SDL_GameControllerOpen(i);
                if (SDL_GameController* pad = g_slots[slot].pad) {
                    char* mapping = SDL_GameControllerMapping(pad);
                    std::fprintf(stderr, "[launcher] gamepad opened: id=%u name=\"%s\" guid=%s mapping=\"%s\"\n",
                                 unsigned(id), info.name, info.guid[0] ? info.guid : "unknown",
                                 mapping ? mapping : "");
                    // SDL allocates the mapping string, which SDL_free releases; a null mapping is
                    // logged as empty.
                    SDL_free(mapping);
                    if (read_gyro && SDL_GameControllerHasSensor(pad, SDL_SENSOR_GYRO) &&
                        SDL_GameControllerSetSensorEnabled(pad, SDL_SENSOR_GYRO, SDL_TRUE) == 0)
                        g_slots[slot].gyro_on = true;
                }
            }
        }
        if (slot < 0) continue;
        slot_seen[slot] = true;
        Slot& s = g_slots[slot];
        if (!s.pad) continue;
        forget_released(s);
        if (read_gyro) {
            // Enabling is retried on each poll while read_gyro is on, and switched off when a poll
            // asks for none. gyro_z is the third sensor value.
            if (!s.gyro_on && SDL_GameControllerHasSensor(s.pad, SDL_SENSOR_GYRO) &&
                SDL_GameControllerSetSensorEnabled(s.pad, SDL_SENSOR_GYRO, SDL_TRUE) == 0)
                s.gyro_on = true;
            float g[3];
            if (s.gyro_on && SDL_GameControllerGetSensorData(s.pad, SDL_SENSOR_GYRO, g, 3) == 0) {
                info.has_gyro = 1;
                info.gyro_z = g[2];
            }
        } else if (s.gyro_on) {
            SDL_GameControllerSetSensorEnabled(s.pad, SDL_SENSOR_GYRO, SDL_FALSE);
            s.gyro_on = false;
        }
    }
    // Slots of pads no longer listed, failed opens among them, are closed and cleared.
    for (int s = 0; s < 8; ++s)
        if (!slot_seen[s] && in_use(g_slots[s])) close_slot(g_slots[s]);
    return filled;
}

int launcher_gamepad_idle(int id) {
    Slot* s = find_open(id);
    return (!s || (held_buttons(*s) == 0 && held_axes(*s) == 0)) ? 1 : 0;
}

uint32_t launcher_gamepad_buttons(int id) {
    Slot* s = find_open(id);
    return s ? held_buttons(*s) : 0;
}

int launcher_gamepads_all_idle() {
    for (const Slot& s : g_slots)
        if (s.pad && !launcher_gamepad_idle(s.instance)) return 0;
    return 1;
}

void launcher_gamepad_mark_held() {
    for (Slot& s : g_slots) {
        s.marked_buttons = s.pad ? held_buttons(s) : 0;
        s.marked_axes = s.pad ? held_axes(s) : 0;
    }
}

int launcher_gamepad_held_over(int id, int kind, int index, int value) {
    Slot* s = find_open(id);
    // Only bits 0..31 fit the mask, and any kind other than 2 is treated as a button.
    if (!s || index < 0 || index >= 32) return 0;
    uint32_t bit = 1u << index;
    uint32_t& marks = kind == 2 ? s->marked_axes : s->marked_buttons;
    if (!(marks & bit)) return 0;
    // For a marked button 3, a down event returns 1 and keeps the mark, the up event returns 1 and
    // clears it, and the next press returns 0.
    bool let_go = kind == 2 ? !axis_held(value) : value == 0;
    if (let_go) marks &= ~bit;
    return 1;
}

uint32_t launcher_gamepad_new_buttons(int id) {
    Slot* s = find_open(id);
    if (!s) return 0;
    // Marks of inputs already up are dropped first, so a marked button that is up now no longer
    // hides a later press.
    forget_released(*s);
    return held_buttons(*s) & ~s->marked_buttons;
}

int launcher_gamepad_settled(int id) {
    Slot* s = find_open(id);
    if (!s) return 1;
    forget_released(*s);
    // Marked axes are masked out too, so a stick resting beyond the band since the mark does not
    // keep the pad unsettled.
    return (held_buttons(*s) & ~s->marked_buttons) == 0 && (held_axes(*s) & ~s->marked_axes) == 0 ? 1 : 0;
}

int launcher_gamepads_all_settled() {
    for (const Slot& s : g_slots)
        if (s.pad && !launcher_gamepad_settled(s.instance)) return 0;
    return 1;
}

void launcher_close_gamepads() {
    // Slots holding a failed open are cleared as well as open ones.
    for (Slot& s : g_slots)
        if (in_use(s)) close_slot(s);
}
