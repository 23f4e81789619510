/*
 * Keeps NES keyboard keys for four players, two Zapper flags and twelve camera keys in one global,
 * backed by an ini file that other code also writes sections into. The first access goes through
 * nes_keybinds_save, which resets everything to defaults. It then parses the file if one exists,
 * or creates it from default_file when it is absent. Every later change writes only its own keys
 * through binds_write_ini_value, so other sections, comments and their order survive.
 * nes_keybinds_load reads only the [playerN], [zapper] and [camera] sections; the [gamepadN] text
 * of the default file is written but never parsed here.
 */
#include "nes_keybinds.h"

#include "binding_text.h"
#include "binds_io.h"
#include "ini_writer.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

const char* const NES_BUTTON_NAMES[NES_KEY_BUTTONS] = {"up", "down", "left", "right", "a", "b", "start", "select"};
const char* const NES_CAMERA_ACTIONS[NES_CAMERA_ACTION_COUNT] = {
    "look_up",  "look_down", "look_left",      "look_right",    "roll_left", "roll_right",
    "zoom_in",  "zoom_out",  "sprite_smaller", "sprite_larger", "reset",     "toggle"};

namespace {

// Only players 1 and 2 have defaults; players 3 and 4 start unbound.
constexpr BindingCode DEFAULT_KEYS[2][NES_KEY_BUTTONS] = {{82, 81, 80, 79, 29, 27, 40, 49},
                                                          {26, 22, 4, 7, 14, 15, 49, 229}};
constexpr BindingCode DEFAULT_CAMERA[NES_CAMERA_ACTION_COUNT] = {96, 90, 92, 94, 95, 97, 87, 86, 89, 91, 93, 98};

struct NesKeybinds {
    BindingCode keys[NES_KEY_PLAYERS][NES_KEY_BUTTONS];
    BindingCode camera[NES_CAMERA_ACTION_COUNT];
    // Marks the camera keys the file named, so nes_keybinds_save can append just the missing ones.
    bool camera_in_file[NES_CAMERA_ACTION_COUNT];
    // mouse and crosshair hold 0 or 1 after any load or set.
    int mouse;
    int crosshair;
    bool loaded;
};
NesKeybinds g_nes;

const char* resolve(const char* path) { return path && *path ? path : "keybinds.ini"; }

// nes_keybinds_save is what loads here. It runs once and sets loaded, after which later calls do
// not reread the file whatever path they pass.
void ensure_loaded(const char* path) {
    if (!g_nes.loaded) nes_keybinds_save(path);
}

std::string key_text(BindingCode code) {
    const char* name = code > 0 && code < SDL_NUM_SCANCODES ? SDL_GetScancodeName(static_cast<SDL_Scancode>(code)) : nullptr;
    return name && *name ? name : "None";
}

void player_defaults(int p) {
    // Player index 2 or 3 gets 0, which key_text writes as "None".
    for (int b = 0; b < NES_KEY_BUTTONS; b++) g_nes.keys[p][b] = p < 2 ? DEFAULT_KEYS[p][b] : 0;
}

std::string default_file() {
    std::string out =
        "# NES Controller Keybinds\n"
        "# Edit key names to customize. Use SDL key names.\n"
        "# Common keys: Z, X, Tab, Return, Up, Down, Left, Right\n"
        "# A, B, C, ..., W, S, D, K, L, Space, Left Shift, Right Shift\n"
        "\n";
    // Each player's rows are written as a, b, select, start, up, down, left, right: entry 2 is
    // index 7 ("select") and comes before index 6 ("start").
    static const int file_order[NES_KEY_BUTTONS] = {4, 5, 7, 6, 0, 1, 2, 3};
    for (int p = 0; p < 2; p++) {
        out += "[player" + std::to_string(p + 1) + "]\n";
        for (int b : file_order) out += std::string(NES_BUTTON_NAMES[b]) + " = " + key_text(g_nes.keys[p][b]) + "\n";
        out += "\n";
    }
    out += "[zapper]\n";
    out += "# Mouse as the Zapper light gun (default on for Zapper games):\n";
    out += "# left click = trigger, mouse position = aim.  Set false to disable.\n";
    out += std::string("mouse = ") + (g_nes.mouse ? "true" : "false") + "\n";
    out += "# Show a crosshair at the aim point (and hide the OS cursor).\n";
    out += std::string("crosshair = ") + (g_nes.crosshair ? "true" : "false") + "\n\n";
    out += "[camera]\n";
    out += "# Optional Voxel/3D camera keys. Gamepad look defaults to the right stick.\n";
    for (int a = 0; a < NES_CAMERA_ACTION_COUNT; a++)
        out += std::string(NES_CAMERA_ACTIONS[a]) + " = " + key_text(g_nes.camera[a]) + "\n";
    out += "\n";
    out +=
        "# Gamepad bindings (SDL game-controller button names).\n"
        "# Values may list multiple buttons separated by commas, e.g. \"a, b\".\n"
        "# Valid names: a b x y back start guide leftshoulder rightshoulder\n"
        "#   leftstick rightstick dpup dpdown dpleft dpright (use \"none\" to unbind).\n"
        "# deadzone: left-stick threshold 0-32767.  analog: stick also moves the d-pad.\n"
        "# Names are positional (a=bottom, b=right, x=left, y=top on an Xbox pad).\n"
        "\n";
    // The gamepad sections are fixed text; the same two blocks are written whatever is in memory.
    for (int g = 1; g <= 2; g++) {
        out += "[gamepad" + std::to_string(g) + "]\n";
        out +=
            "a = a,b\nb = x,y\nselect = back\nstart = start\nup = dpup\ndown = dpdown\nleft = dpleft\n"
            "right = dpright\ndeadzone = 16000\nanalog = true\n\n";
    }
    return out;
}

}  // namespace

BindingCode nes_key_from_name(const char* text) { return binds_key_from_name(text, false); }

void nes_keybinds_save(const char* path) {
    path = resolve(path);
    // Resetting before reading means keys the file does not name keep their defaults rather than
    // stale values.
    for (int p = 0; p < NES_KEY_PLAYERS; p++) player_defaults(p);
    for (int a = 0; a < NES_CAMERA_ACTION_COUNT; a++) {
        g_nes.camera[a] = DEFAULT_CAMERA[a];
        g_nes.camera_in_file[a] = false;
    }
    g_nes.mouse = 1;
    g_nes.crosshair = 1;
    std::string probe;
    BindsRead r = binds_slurp(path, probe);
    // An existing file is parsed, then each camera key it lacks is appended through the ini
    // writer, one call per key, leaving its other lines intact.
    if (r == BindsRead::Ok) {
        nes_keybinds_load(path);
        for (int a = 0; a < NES_CAMERA_ACTION_COUNT; a++)
            if (!g_nes.camera_in_file[a])
                binds_write_ini_value(path, "camera", NES_CAMERA_ACTIONS[a], key_text(g_nes.camera[a]).c_str());
    } else if (r == BindsRead::Absent) {
        // Only an absent file is created. A file that exists but cannot be read is left alone, and
        // the defaults stay in memory.
        binds_replace_file(path, default_file());
    }
    // Set on every outcome, so a failed read is not retried on each access.
    g_nes.loaded = true;
}

void nes_keybinds_load(const char* path) {
    std::string content;
    // Nothing is reset first: keys missing from the file keep what is in memory, which is the
    // defaults when this is reached from nes_keybinds_save.
    if (binds_slurp(resolve(path), content) != BindsRead::Ok) return;
    std::vector<std::string> lines;
    binds_split_lines(content, lines, false);
    enum { NONE, PLAYER, ZAPPER, CAMERA } section = NONE;
    int player = -1;
    for (const auto& raw : lines) {
        std::string line = binds_trim(raw.substr(0, 255));
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        if (line[0] == '[') {
            std::string name = line.substr(1);
            size_t close = name.find(']');
            if (close != std::string::npos) name.resize(close);
            // Any unrecognised section sets NONE, so its key lines are skipped until the next
            // known header.
            section = NONE;
            for (int p = 0; p < NES_KEY_PLAYERS; p++)
                if (name == "player" + std::to_string(p + 1)) {
                    section = PLAYER;
                    player = p;
                }
            if (name == "zapper") section = ZAPPER;
            if (name == "camera") section = CAMERA;
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string::npos || section == NONE) continue;
        std::string key = binds_lower(binds_trim(line.substr(0, eq)));
        std::string value = binds_trim(line.substr(eq + 1));
        if (section == PLAYER) {
            for (int b = 0; b < NES_KEY_BUTTONS; b++)
                if (key == NES_BUTTON_NAMES[b]) g_nes.keys[player][b] = nes_key_from_name(value.c_str());
        } else if (section == ZAPPER) {
            // Only the first 15 characters are compared, in lowercase. "True", "1" and "YES" give
            // 1; anything else, including an empty value, gives 0.
            std::string v = binds_lower(value.substr(0, 15));
            int flag = (v == "true" || v == "1" || v == "yes") ? 1 : 0;
            if (key == "mouse") g_nes.mouse = flag;
            if (key == "crosshair") g_nes.crosshair = flag;
        } else {
            for (int a = 0; a < NES_CAMERA_ACTION_COUNT; a++)
                if (key == NES_CAMERA_ACTIONS[a]) {
                    // camera_in_file is set even when the name does not parse, so such a key is
                    // not appended again.
                    g_nes.camera[a] = nes_key_from_name(value.c_str());
                    g_nes.camera_in_file[a] = true;
                }
        }
    }
}

BindingCode nes_keybinds_get_key(const char* path, int player, int button) {
    ensure_loaded(path);
    // The check comes after loading, so even a rejected call triggers the first load.
    if (player < 0 || player >= NES_KEY_PLAYERS || button < 0 || button >= NES_KEY_BUTTONS) return 0;
    return g_nes.keys[player][button];
}

void nes_keybinds_set_key(const char* path, int player, int button, BindingCode code) {
    // Rejected arguments return before any load or write.
    if (player < 0 || player >= NES_KEY_PLAYERS || button < 0 || button >= NES_KEY_BUTTONS) return;
    ensure_loaded(path);
    g_nes.keys[player][button] = code;
    // Only this one key line is rewritten. The value written is the key's name, or "None" for
    // codes SDL cannot name.
    binds_write_ini_value(resolve(path), ("player" + std::to_string(player + 1)).c_str(), NES_BUTTON_NAMES[button],
                          key_text(code).c_str());
}

void nes_keybinds_reset_player(const char* path, int player) {
    ensure_loaded(path);
    if (player < 0 || player >= NES_KEY_PLAYERS) return;
    player_defaults(player);
    std::string section = "player" + std::to_string(player + 1);
    // There is one write per button, so the file is rewritten eight times.
    for (int b = 0; b < NES_KEY_BUTTONS; b++)
        binds_write_ini_value(resolve(path), section.c_str(), NES_BUTTON_NAMES[b], key_text(g_nes.keys[player][b]).c_str());
}

void nes_zapper_get(const char* path, int* mouse, int* crosshair) {
    ensure_loaded(path);
    if (mouse) *mouse = g_nes.mouse;
    if (crosshair) *crosshair = g_nes.crosshair;
}

void nes_zapper_set(const char* path, int mouse, int crosshair) {
    // Does not load first, unlike the other accessors. Both flags are stored as 0 or 1 and written
    // to [zapper] as "true" or "false".
    g_nes.mouse = mouse ? 1 : 0;
    g_nes.crosshair = crosshair ? 1 : 0;
    binds_write_ini_value(resolve(path), "zapper", "mouse", g_nes.mouse ? "true" : "false");
    binds_write_ini_value(resolve(path), "zapper", "crosshair", g_nes.crosshair ? "true" : "false");
}

BindingCode nes_camera_get_key(const char* path, int action) {
    ensure_loaded(path);
    // Out-of-range actions read as 0.
    return action >= 0 && action < NES_CAMERA_ACTION_COUNT ? g_nes.camera[action] : 0;
}

void nes_camera_set_key(const char* path, int action, BindingCode code) {
    ensure_loaded(path);
    if (action < 0 || action >= NES_CAMERA_ACTION_COUNT) return;
    g_nes.camera[action] = code;
    binds_write_ini_value(resolve(path), "camera", NES_CAMERA_ACTIONS[action], key_text(code).c_str());
}

void nes_camera_reset(const char* path) {
    ensure_loaded(path);
    // camera_in_file is left as it is. Every action is written back, so all of them are in the
    // file afterwards.
    for (int a = 0; a < NES_CAMERA_ACTION_COUNT; a++) {
        g_nes.camera[a] = DEFAULT_CAMERA[a];
        binds_write_ini_value(resolve(path), "camera", NES_CAMERA_ACTIONS[a], key_text(g_nes.camera[a]).c_str());
    }
}

// Zeroes the keys, flags and loaded, so the next accessor reloads from its path.
void nes_keybinds_forget() { memset(&g_nes, 0, sizeof g_nes); }
