/*
 * Keeps the launcher's binding texts in step with each platform's binding store. Every call picks
 * a branch by the model's platform id, writes through that platform's library, then rereads the
 * texts the model shows. binds_load must run first: it records the config and bindings paths that
 * later calls reach through binds_config_file and binds_bindings_path_or, loads the platform
 * store, and fills every text and hotkey. Hotkeys and Super Nintendo controls live in config.ini
 * sections, while PlayStation and N64 gamepads are remembered by GUID in their pad-binds files.
 * Player numbers are 1-based in binds_ calls and 0-based in model arrays and
 * model_set_player_device.
 */
#include "binds.h"

#include "binding_text.h"
#include "binds_io.h"
#include "gb_keys.h"
#include "genesis_binds.h"
#include "ini_writer.h"
#include "keybinds.h"
#include "n64_input.h"
#include "nes_keybinds.h"
#include "pad_binds.h"
#include "psx_keybinds.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// These are the [KeyMap] keys in config.ini; index i here matches index i of BINDS_HOTKEY_DEFAULTS
// and of the model's hotkey_text.
const char* const BINDS_HOTKEY_NAMES[BINDS_HOTKEY_COUNT] = {
    "Fullscreen", "Reset",         "Pause",       "PauseDimmed", "Turbo",  "WindowBigger",
    "WindowSmaller", "VolumeUp",   "VolumeDown",  "DisplayPerf", "ToggleRenderer", "SolarBrighter",
    "SolarDimmer", "SolarLive",    "Rewind",      "SaveStateMenu", "OpenLauncher", "TurboToggle"};
// An empty default is copied as it stands by load_hotkeys, so that hotkey's text stays empty until
// config.ini names it.
const char* const BINDS_HOTKEY_DEFAULTS[BINDS_HOTKEY_COUNT] = {
    "Alt+Return", "Ctrl+R", "Shift+P", "P", "Tab", "", "", "Keypad +", "Keypad -",
    "F", "R", "", "", "", "F8", "F7", "Ctrl+L", "F9"};

namespace {

// Paths given to the last binds_load; empty means the default names.
std::string g_config_path;
// Both paths are set by every binds_load, even one with a null model, and are read by all later
// calls.
std::string g_bindings_path;

// Slot map of the default keybinds file: display slot -> keybind row.
constexpr int KEYBIND_SLOT_MAP[12] = {8, 9, 10, 11, 0, 1, 2, 3, 4, 5, 6, 7};
// Game Boy Advance shows ten slots and skips keybind rows 2 and 3, so display slot 6 reads row 4.
constexpr int KEYBIND_SLOT_MAP_GBA[10] = {8, 9, 10, 11, 0, 1, 4, 5, 6, 7};
// Super Nintendo display slot -> [GamepadMap] list position.
constexpr int SNES_SLOT_POSITION[12] = {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 5, 4};
// These are the [GamepadMap] list entries by position, used wherever the list is missing or short.
// Through SNES_SLOT_POSITION, display slot 10 reads position 5 (Start) and slot 4 reads position 6
// (B).
const char* const SNES_DEFAULT_CONTROLS[12] = {"DpadUp", "DpadDown", "DpadLeft", "DpadRight", "Back", "Start",
                                               "B",      "A",        "Y",        "X",         "Lb",   "Rb"};
// These are the control names for button indexes 0-14 as binds_snes_store_pad receives them.
const char* const SNES_BUTTON_CONTROLS[15] = {"A",  "B",  "X",  "Y",      "Back",     "Guide",    "Start",    "L3",
                                              "R3", "Lb", "Rb", "DpadUp", "DpadDown", "DpadLeft", "DpadRight"};

// A null model or a missing profile gives null, and is() is false for null. In that case
// binds_load and binds_refresh_player fall into their generic keybind branch, while the store
// calls return early or do nothing.
const char* platform_of(const LauncherModel* m) {
    return m && m->platform_profile ? m->platform_profile->platform_id : nullptr;
}

bool is(const char* id, const char* want) { return id && strcmp(id, want) == 0; }

void set_text(char* dst, const char* src) { binds_copy(dst, BINDS_TEXT_BYTES, src); }

void key_text_into(char* dst, BindingCode code) { binds_key_text(code, dst); }

// Places input.ini through sibling_path from the keybinds path, and returns a std::string so
// callers can keep it past the 1,024-byte stack buffer.
std::string psx_ini() {
    char buf[1024];
    sibling_path(binds_bindings_path_or("keybinds.ini"), "input.ini", buf, sizeof buf);
    return buf;
}

std::string n64_ini() {
    char buf[1024];
    n64_pad_binds_path(binds_bindings_path_or("input.cfg"), buf, sizeof buf);
    return buf;
}

int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// "Gamepad" is the placeholder model_set_player_device writes when it gets no name, so it counts
// as no name here.
bool name_missing(const char* name) { return !name || !*name || strcmp(name, "Gamepad") == 0; }

// A player_count of 0 or below means 2 seats. The count is clamped to 1..LAUNCHER_MAX_PLAYERS, and
// the PlayStation without multitap drops to 2, so 4 players become 2 seats.
int player_seats(const LauncherModel* m) {
    int n = m->player_count > 0 ? m->player_count : 2;
    n = clamp(n, 1, LAUNCHER_MAX_PLAYERS);
    if (is(platform_of(m), "psx") && n > 2 && !m->settings.multitap) n = 2;
    return n;
}

// ---- config.ini section reader shared by [KeyMap], [GamepadMap] and profiles.
struct IniLine {
    std::string key, value;
};

// Lines of the named section (case ignored); comment_semicolon also skips
// lines that begin with ';'.
bool read_section(const char* path, const std::string& section, bool comment_semicolon, std::vector<IniLine>& out) {
    // out is cleared first, so a failed read leaves the caller with no lines and its defaults
    // untouched.
    out.clear();
    std::string content;
    if (binds_slurp(path, content) != BindsRead::Ok) return false;
    std::vector<std::string> lines;
    binds_split_lines(content, lines, false);
    bool inside = false;
    for (const auto& raw : lines) {
        const char* p = binds_skip_blanks(raw.c_str());
        std::string line(p);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (comment_semicolon && line[0] == ';') continue;
        // Every header ends the section before it. The name is taken up to ']' and compared
        // without case, so lines of repeated sections with the same name are all collected in file
        // order.
        if (line[0] == '[') {
            std::string name = line.substr(1);
            size_t close = name.find(']');
            if (close != std::string::npos) name.resize(close);
            inside = binds_iequal(name, section);
            continue;
        }
        if (!inside) continue;
        // The line is split at the first '=', so a value may itself contain '='; lines with no '='
        // are dropped.
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        IniLine l;
        l.key = binds_trim_blanks(line.substr(0, eq));
        l.value = binds_trim_blanks(line.substr(eq + 1));
        out.push_back(l);
    }
    return true;
}

// Defaults are set first and the file only overrides them. A later line with the same key
// overwrites an earlier one, and keys that name no hotkey are ignored.
void load_hotkeys(LauncherModel* m) {
    for (int i = 0; i < BINDS_HOTKEY_COUNT; i++) set_text(m->hotkey_text[i], BINDS_HOTKEY_DEFAULTS[i]);
    std::vector<IniLine> lines;
    if (!read_section(binds_config_file(), "KeyMap", false, lines)) return;
    for (const auto& l : lines) {
        // Only a '#' starts an inline comment here; semicolon lines were not filtered by
        // read_section either.
        std::string value = l.value;
        size_t hash = value.find('#');
        if (hash != std::string::npos) value.resize(hash);
        value = binds_trim_blanks(value);
        for (int i = 0; i < BINDS_HOTKEY_COUNT; i++) {
            if (!binds_iequal(l.key, BINDS_HOTKEY_NAMES[i])) continue;
            bool unbound = value.empty() || binds_iequal(value, "None") || binds_iequal(value, "(unbound)");
            set_text(m->hotkey_text[i], unbound ? BINDS_UNBOUND_TEXT : value.c_str());
        }
    }
}

const char* genesis_path() { return binds_bindings_path_or("settings.ini"); }

// Player is 1-based and slot is the display slot, which the map turns into the keybind row.
void refresh_keybind_slot(LauncherModel* m, int player, int slot, bool gba) {
    int row = gba ? KEYBIND_SLOT_MAP_GBA[slot] : KEYBIND_SLOT_MAP[slot];
    key_text_into(m->key_text[player - 1][slot], keybinds_get_key(player, row));
}

}  // namespace

// The model's device setter lives beside the binding store, the one library
// both the store (assigning and forgetting pads) and the model's pages reach.
void model_link_pad_type(LauncherModel* m, int player) {
    // The pad type follows the device only when both choices are offered and the platform profile
    // lists no controller types of its own. Device 1 selects pad type 2, device 2 selects pad type
    // 1, and device 0 leaves the pad type as it is.
    if (!m || !m->controller_types_offered || !m->pad_type_choice_offered) return;
    if (m->platform_profile && m->platform_profile->controller_type_count > 0) return;
    int p = clamp(player, 0, LAUNCHER_MAX_PLAYERS - 1);
    if (m->settings.device[p] == 1) m->settings.pad_type[p] = 2;
    else if (m->settings.device[p] == 2) m->settings.pad_type[p] = 1;
}

void model_set_player_device(LauncherModel* m, int player, int device, int pad_index, const char* name,
                             const char* guid) {
    if (!m) return;
    // player is 0-based here, and a number out of range is clamped onto the first or last seat
    // rather than rejected.
    player = clamp(player, 0, LAUNCHER_MAX_PLAYERS - 1);
    device = clamp(device, 0, 2);
    m->settings.device[player] = device;
    if (device == 2) {
        m->pad_index[player] = pad_index;
        // pad_number is 1-based with 0 meaning none, so pad_index 0 is stored as 1.
        m->settings.pad_number[player] = pad_index == LAUNCHER_PAD_NONE ? 0 : pad_index + 1;
        binds_copy(m->pad_names[player], sizeof m->pad_names[player], name ? name : "Gamepad");
        binds_copy(m->settings.pad_guid[player], sizeof m->settings.pad_guid[player], guid ? guid : "");
    } else {
        m->pad_index[player] = LAUNCHER_PAD_NONE;
        m->settings.pad_number[player] = 0;
        m->pad_names[player][0] = '\0';
        m->settings.pad_guid[player][0] = '\0';
    }
    model_link_pad_type(m, player);
}

const char* binds_bindings_path_or(const char* fallback) {
    return g_bindings_path.empty() ? fallback : g_bindings_path.c_str();
}

const char* binds_config_file() { return g_config_path.empty() ? "config.ini" : g_config_path.c_str(); }

void binds_load(LauncherModel* model, const char* config_path, const char* bindings_path) {
    // The paths are recorded before the null-model check, so they hold even when nothing is
    // loaded.
    g_config_path = config_path ? config_path : "";
    g_bindings_path = bindings_path ? bindings_path : "";
    if (!model) return;
    const char* id = platform_of(model);
    if (is(id, "psx")) {
        psx_keybinds_load(binds_bindings_path_or("keybinds.ini"));
        psx_pad_binds_reload(psx_ini().c_str());
        binds_psx_name_pads(model);
    } else if (is(id, "n64")) {
        n64_input_reload(binds_bindings_path_or("input.cfg"));
        n64_pad_binds_reload(n64_ini().c_str());
    } else if (is(id, "nes")) {
        nes_keybinds_save(binds_bindings_path_or("keybinds.ini"));
        int mouse = 0, crosshair = 0;
        nes_zapper_get(binds_bindings_path_or("keybinds.ini"), &mouse, &crosshair);
        model->zapper_mouse = mouse != 0;
        model->zapper_crosshair = crosshair != 0;
    } else if (is(id, "genesis")) {
        genesis_binds_defaults(genesis_path());
    } else if (is(id, "gb") || is(id, "gbc")) {
        gb_keys_load(binds_bindings_path_or("runtime_prefs.ini"));
    } else {
        keybinds_load(nullptr);
    }
    // The texts are read only after the platform store above is loaded; the NES camera names and
    // the hotkeys follow.
    binds_refresh_all(model);
    if (is(id, "nes")) binds_refresh_nes_names(model);
    load_hotkeys(model);
}

void binds_refresh_player(LauncherModel* m, int player) {
    if (!m || player < 1 || player > LAUNCHER_MAX_PLAYERS) return;
    const char* id = platform_of(m);
    int p = player - 1;
    // The PlayStation has 24 slots, each with two key columns and a pad source looked up by the
    // player's GUID.
    if (is(id, "psx")) {
        const char* path = binds_bindings_path_or("keybinds.ini");
        std::string ini = psx_ini();
        for (int s = 0; s < 24; s++) {
            key_text_into(m->key_text[p][s], psx_keybinds_get(path, p, s, 0));
            key_text_into(m->key2_text[p][s], psx_keybinds_get(path, p, s, 1));
            psx_pad_binds_get_source(ini.c_str(), m->settings.pad_guid[p], s, m->pad_text[p][s], BINDS_TEXT_BYTES);
        }
    } else if (is(id, "nes")) {
        for (int s = 0; s < NES_KEY_BUTTONS; s++)
            key_text_into(m->key_text[p][s], nes_keybinds_get_key(binds_bindings_path_or("keybinds.ini"), p, s));
    } else if (is(id, "genesis")) {
        for (int s = 0; s < GENESIS_BIND_SLOTS; s++) {
            key_text_into(m->key_text[p][s], genesis_binds_get_key(genesis_path(), p, s));
            int kind = 0, index = 0, sign = 0;
            genesis_binds_get_pad(genesis_path(), p, s, &kind, &index, &sign);
            binds_pad_text(kind, index, sign, m->pad_text[p][s]);
        }
    } else if (is(id, "gb") || is(id, "gbc")) {
        // Game Boy bindings belong to player 1 only and fill row 0 of the text arrays.
        if (player != 1) return;
        const char* path = binds_bindings_path_or("runtime_prefs.ini");
        for (int s = 0; s < GB_BUTTON_COUNT; s++) {
            key_text_into(m->key_text[0][s], gb_keys_get(path, s, 0));
            key_text_into(m->key2_text[0][s], gb_keys_get(path, s, 1));
        }
    } else if (is(id, "n64")) {
        const char* path = binds_bindings_path_or("input.cfg");
        std::string ini = n64_ini();
        for (int s = 0; s < N64_INPUT_COUNT; s++) {
            int type = 0, value = -1;
            // The keyboard column is read from device 0 for every player, so each player's
            // key_text shows the same keyboard bindings.
            n64_input_get(path, 0, s, 0, &type, &value);
            n64_binding_text(type, value, m->key_text[p][s], BINDS_TEXT_BYTES);
            n64_pad_binds_get_source(ini.c_str(), m->settings.pad_guid[p], s, m->pad_text[p][s], BINDS_TEXT_BYTES);
        }
    } else {
        // The generic keybinds cover two players only; Super Nintendo pad labels come from the
        // [GamepadMap] list through SNES_SLOT_POSITION.
        if (player > 2) return;
        bool gba = is(id, "gba");
        int count = gba ? 10 : 12;
        for (int s = 0; s < count; s++) refresh_keybind_slot(m, player, s, gba);
        if (is(id, "snes")) {
            char names[BINDS_SNES_CONTROLS][48];
            binds_snes_read_controls(p, names);
            for (int s = 0; s < 12; s++) binds_snes_control_label(names[SNES_SLOT_POSITION[s]], m->pad_text[p][s]);
        }
    }
}

void binds_refresh_all(LauncherModel* model) {
    for (int p = 1; p <= LAUNCHER_MAX_PLAYERS; p++) binds_refresh_player(model, p);
}

void binds_store_hotkey(LauncherModel* model, int index, int32_t keycode, uint16_t modifiers) {
    // An index out of range writes nothing.
    if (index < 0 || index >= BINDS_HOTKEY_COUNT) return;
    char chord[64];
    binds_hotkey_chord(keycode, modifiers, chord, sizeof chord);
    binds_write_ini_value(binds_config_file(), "KeyMap", BINDS_HOTKEY_NAMES[index], chord);
    // A chord of "None" is stored as such in config.ini but shown as the unbound text, the same
    // way load_hotkeys reads it back.
    if (model) set_text(model->hotkey_text[index], strcmp(chord, "None") == 0 ? BINDS_UNBOUND_TEXT : chord);
}

// ---------------------------------------------------------------------------
// Captures.

void binds_store_key(LauncherModel* m, int player, int slot, BindingCode code) {
    const char* id = platform_of(m);
    if (!id) return;
    if (is(id, "genesis")) {
        // Genesis takes players 1-2 and slots 0-11, and NES takes players 1-8 and slots 0-7.
        // Out-of-range calls write nothing.
        if (player < 1 || player > 2 || slot < 0 || slot > 11) return;
        genesis_binds_set_key(genesis_path(), player - 1, slot, code);
        key_text_into(m->key_text[player - 1][slot], code);
    } else if (is(id, "nes")) {
        if (player < 1 || player > 8 || slot < 0 || slot > 7) return;
        nes_keybinds_set_key(binds_bindings_path_or("keybinds.ini"), player - 1, slot, code);
        key_text_into(m->key_text[player - 1][slot], code);
    } else if (is(id, "n64")) {
        if (player < 1 || player > 8 || slot < 0 || slot >= N64_INPUT_COUNT) return;
        // The key is written to device 0, column 0, type 1. Every player is refreshed because all
        // of them show that device's keys.
        n64_input_set(binds_bindings_path_or("input.cfg"), 0, slot, 0, 1, code);
        binds_refresh_all(m);
    } else if (is(id, "psx") || is(id, "gb") || is(id, "gbc")) {
        binds_store_key2(m, player, slot, 0, code);
    } else {
        bool gba = is(id, "gba");
        if (player < 1 || player > 2 || slot < 0 || slot >= (gba ? 10 : 12)) return;
        keybinds_set_key(player, gba ? KEYBIND_SLOT_MAP_GBA[slot] : KEYBIND_SLOT_MAP[slot], code);
        // The whole keybinds file is saved on each capture.
        keybinds_save();
        key_text_into(m->key_text[player - 1][slot], code);
    }
}

void binds_store_key2(LauncherModel* m, int player, int slot, int which, BindingCode code) {
    const char* id = platform_of(m);
    if (is(id, "psx")) {
        // After the write, all 24 slots of the player are reread for both columns, not only the
        // slot that changed.
        if (player < 1 || player > 8 || slot < 0 || slot > 23) return;
        const char* path = binds_bindings_path_or("keybinds.ini");
        psx_keybinds_set(path, player - 1, slot, which, code);
        for (int s = 0; s < 24; s++) {
            key_text_into(m->key_text[player - 1][s], psx_keybinds_get(path, player - 1, s, 0));
            key_text_into(m->key2_text[player - 1][s], psx_keybinds_get(path, player - 1, s, 1));
        }
    } else if (is(id, "gb") || is(id, "gbc")) {
        // Game Boy: player 1 only, slots 0-7, then a full player refresh.
        if (player != 1 || slot < 0 || slot > 7) return;
        gb_keys_set(binds_bindings_path_or("runtime_prefs.ini"), slot, which, code);
        binds_refresh_player(m, 1);
    }
}

void binds_store_n64_input(LauncherModel* m, int player, int slot, int column, int kind, int value) {
    if (!is(platform_of(m), "n64") || player < 1 || player > 8 || slot < 0 || slot >= N64_INPUT_COUNT) return;
    // Kind 1 always goes to device 0. Any other kind goes to device 1 when the player uses a
    // gamepad, so a kind 2 capture from a gamepad player lands on device 1.
    int device = (kind != 1 && m->settings.device[player - 1] == 2) ? 1 : 0;
    n64_input_set(binds_bindings_path_or("input.cfg"), device, slot, column, kind, value);
    binds_refresh_all(m);
}

void binds_store_pad(LauncherModel* m, int player, int slot, int kind, int index, int sign) {
    const char* id = platform_of(m);
    if (!id) return;
    if (is(id, "genesis")) {
        if (player < 1 || player > 2 || slot < 0 || slot > 11) return;
        genesis_binds_set_pad(genesis_path(), player - 1, slot, kind, index, sign);
        int k = 0, i = 0, s = 0;
        // The value is read back after the write, so the text shows what the store kept.
        genesis_binds_get_pad(genesis_path(), player - 1, slot, &k, &i, &s);
        binds_pad_text(k, i, s, m->pad_text[player - 1][slot]);
    } else if (is(id, "snes")) {
        if (player < 1 || player > 2 || slot < 0 || slot > 11) return;
        binds_snes_store_pad(m, player - 1, slot, kind, index, sign);
    } else if (is(id, "psx") || is(id, "n64")) {
        bool psx = is(id, "psx");
        int p = player - 1;
        // N64 is capped at 18 slots here, and a player with no pad GUID gets nothing written.
        if (player < 1 || player > 8 || slot < 0 || slot >= (psx ? 24 : 18)) return;
        const char* guid = m->settings.pad_guid[p];
        if (!*guid) return;
        std::string ini = psx ? psx_ini() : n64_ini();
        const PadBindsSpec* spec = psx ? &PSX_PAD_SPEC : &N64_PAD_SPEC;
        pad_binds_set_pad_source(spec, ini.c_str(), guid, slot, kind, index, sign);
        pad_binds_note_device(spec, ini.c_str(), guid, m->pad_names[p], -1);
        // N64 also mirrors the capture into input.cfg device 1. A button becomes type 2, a
        // negative axis type 4 and any other axis type 3, while any other kind writes type 0 with
        // value -1.
        if (!psx) {
            int type = 0, value = -1;
            if (kind == 1) {
                type = 2;
                value = index;
            } else if (kind == 2) {
                type = sign < 0 ? 4 : 3;
                value = index;
            }
            n64_input_set(binds_bindings_path_or("input.cfg"), 1, slot, 0, type, value);
        }
        pad_binds_get_source(spec, ini.c_str(), guid, slot, m->pad_text[p][slot], BINDS_TEXT_BYTES);
    }
}

void binds_reset_defaults(LauncherModel* m, int player) {
    if (!m || player < 1 || player > 8) return;
    const char* id = platform_of(m);
    int p = player - 1;
    if (is(id, "genesis")) {
        if (player > 2) return;
        genesis_binds_reset_player(genesis_path(), p);
    } else if (is(id, "psx")) {
        // A player with a GUID resets that pad's bindings; without one, the keyboard keys are
        // reset instead.
        if (m->settings.pad_guid[p][0])
            psx_pad_binds_reset_device(psx_ini().c_str(), m->settings.pad_guid[p]);
        else
            psx_keybinds_reset_player(binds_bindings_path_or("keybinds.ini"), p);
    } else if (is(id, "n64")) {
        const char* path = binds_bindings_path_or("input.cfg");
        if (m->settings.device[p] == 2 && m->settings.pad_guid[p][0]) {
            n64_pad_binds_reset_device(n64_ini().c_str(), m->settings.pad_guid[p]);
            n64_input_reset_device(path, 1);
        } else {
            n64_input_reset_device(path, 0);
        }
        // N64 refreshes every player and returns early, since all players share the device-0 key
        // texts.
        binds_refresh_all(m);
        return;
    } else if (is(id, "nes")) {
        nes_keybinds_reset_player(binds_bindings_path_or("keybinds.ini"), p);
    } else if (is(id, "gb") || is(id, "gbc")) {
        if (player != 1) return;
        gb_keys_reset(binds_bindings_path_or("runtime_prefs.ini"));
    } else {
        if (player > 2) return;
        keybinds_reset_player(player);
        keybinds_save();
        // Super Nintendo also puts the [GamepadMap] list for this player back to its defaults.
        if (is(id, "snes")) binds_snes_reset_controls(p);
    }
    binds_refresh_player(m, player);
}

// ---------------------------------------------------------------------------
// Super Nintendo [GamepadMap] and [Controller.<GUID>].

void binds_snes_read_controls(int player_index, char names[BINDS_SNES_CONTROLS][48]) {
    // The names start as the defaults, so a missing section, a missing line or a short list keeps
    // the defaults for the positions not given.
    for (int i = 0; i < BINDS_SNES_CONTROLS; i++) binds_copy(names[i], 48, SNES_DEFAULT_CONTROLS[i]);
    std::vector<IniLine> lines;
    if (!read_section(binds_config_file(), "GamepadMap", false, lines)) return;
    // Index 1 reads ControlsP2; any other index reads Controls.
    const char* want = player_index == 1 ? "ControlsP2" : "Controls";
    for (const auto& l : lines) {
        if (!binds_iequal(l.key, want)) continue;
        std::string value = l.value;
        size_t hash = value.find('#');
        if (hash != std::string::npos) value.resize(hash);
        size_t pos = 0;
        // Items are split on commas and trimmed. An empty item stays empty, and extra items past
        // the array are ignored.
        for (int i = 0; i < BINDS_SNES_CONTROLS; i++) {
            size_t comma = value.find(',', pos);
            std::string name = value.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
            while (!name.empty() && (name[0] == ' ' || name[0] == '\t' || name[0] == '\r')) name.erase(0, 1);
            while (!name.empty() && (name.back() == ' ' || name.back() == '\t' || name.back() == '\r')) name.pop_back();
            binds_copy(names[i], 48, name.c_str());
            if (comma == std::string::npos) break;
            pos = comma + 1;
        }
        return;  // the first matching line wins
    }
}

void binds_snes_write_controls(int player_index, const char names[BINDS_SNES_CONTROLS][48]) {
    std::string joined;
    for (int i = 0; i < BINDS_SNES_CONTROLS; i++) {
        if (i) joined += ", ";
        joined += names[i];
    }
    // The cap of 767 characters keeps the value within the 768-byte buffer binds_snes_profile_load
    // reads profiles into.
    if (joined.size() > 767) joined.resize(767);
    binds_write_ini_value(binds_config_file(), "GamepadMap", player_index == 1 ? "ControlsP2" : "Controls",
                          joined.c_str());
}

void binds_snes_reset_controls(int player_index) {
    char names[BINDS_SNES_CONTROLS][48];
    for (int i = 0; i < BINDS_SNES_CONTROLS; i++) binds_copy(names[i], 48, SNES_DEFAULT_CONTROLS[i]);
    binds_snes_write_controls(player_index, names);
}

void binds_snes_control_label(const char* name, char* out) {
    if (!out) return;
    // Labels are matched without case; Lb and Rb show as L1 and R1, and names not in the table,
    // such as "A", are shown as they stand.
    if (!name || !*name) {
        set_text(out, BINDS_UNBOUND_TEXT);
        return;
    }
    static const char* const table[][2] = {
        {"L1", "L1"}, {"Lb", "L1"}, {"R1", "R1"}, {"Rb", "R1"}, {"L2", "L2"}, {"R2", "R2"}, {"L3", "L3"},
        {"R3", "R3"}, {"Back", "Back"}, {"Guide", "Guide"}, {"Start", "Start"}, {"DpadUp", "D-Pad Up"},
        {"DpadDown", "D-Pad Down"}, {"DpadLeft", "D-Pad Left"}, {"DpadRight", "D-Pad Right"}};
    for (const auto& row : table)
        if (binds_iequal(name, row[0])) {
            set_text(out, row[1]);
            return;
        }
    set_text(out, name);
}

// player_index is 0-based here, unlike binds_store_pad, which passes player - 1.
void binds_snes_store_pad(LauncherModel* m, int player_index, int slot, int kind, int index, int sign) {
    if (!is(platform_of(m), "snes") || player_index < 0 || player_index > 1 || slot < 0 || slot > 11) return;
    const char* name = nullptr;
    // Kind 0 stores an empty name, which unbinds the slot. Buttons 0-14 store their control name,
    // and only axes 4 and 5 with a non-negative sign store L2 or R2. Every other capture returns
    // without writing.
    if (kind == 0)
        name = "";
    else if (kind == 1 && index >= 0 && index <= 14)
        name = SNES_BUTTON_CONTROLS[index];
    else if (kind == 2 && (index == 4 || index == 5) && sign >= 0)
        name = index == 4 ? "L2" : "R2";
    if (!name) return;
    char names[BINDS_SNES_CONTROLS][48];
    binds_snes_read_controls(player_index, names);
    binds_copy(names[SNES_SLOT_POSITION[slot]], 48, name);
    binds_snes_write_controls(player_index, names);
    binds_snes_control_label(name, m->pad_text[player_index][slot]);
}

// out is emptied first, so callers see an empty string on any failure. Null out or size 0 turns
// the call into a presence test, as binds_snes_has_profile uses it.
bool binds_read_profile_value(const char* guid, const char* key, char* out, int size) {
    if (out && size > 0) out[0] = '\0';
    if (!guid || !*guid || !key) return false;
    std::vector<IniLine> lines;
    // The section is [Controller.<GUID>], with ';' lines skipped. The first matching key wins, and
    // an empty value counts as missing.
    if (!read_section(binds_config_file(), std::string("Controller.") + guid, true, lines)) return false;
    for (const auto& l : lines) {
        if (!binds_iequal(l.key, key)) continue;
        if (out && size > 0) binds_copy(out, static_cast<size_t>(size), l.value.c_str());
        return !l.value.empty();
    }
    return false;
}

namespace {

// The player number is 1-based, only players 1-2 qualify, and the player needs a pad GUID.
bool snes_player(LauncherModel* m, int player) {
    return is(platform_of(m), "snes") && player >= 1 && player <= 2 && m->settings.pad_guid[player - 1][0];
}

std::string profile_section(LauncherModel* m, int player) {
    return std::string("Controller.") + m->settings.pad_guid[player - 1];
}

}  // namespace

void binds_snes_profile_save(LauncherModel* m, int player) {
    if (!snes_player(m, player)) return;
    int p = player - 1;
    char names[BINDS_SNES_CONTROLS][48];
    binds_snes_read_controls(p, names);
    std::string joined;
    // The player's current [GamepadMap] list is copied into the profile, joined with ", " as
    // binds_snes_write_controls joins it.
    for (int i = 0; i < BINDS_SNES_CONTROLS; i++) joined += (i ? ", " : "") + std::string(names[i]);
    std::string section = profile_section(m, player);
    binds_write_ini_value(binds_config_file(), section.c_str(), "Controls", joined.c_str());
    binds_write_ini_value(binds_config_file(), section.c_str(), "Deadzone",
                          std::to_string(clamp(m->settings.stick_deadzone[p], 0, 100)).c_str());
    // The name is written only when the model has one, so an empty name leaves the stored Name
    // untouched.
    if (m->pad_names[p][0]) binds_write_ini_value(binds_config_file(), section.c_str(), "Name", m->pad_names[p]);
}

void binds_snes_profile_rename(LauncherModel* m, int player, const char* name) {
    if (!snes_player(m, player) || !name || !*name) return;
    std::string section = profile_section(m, player);
    binds_write_ini_value(binds_config_file(), section.c_str(), "Name", name);
    // NameCustom 1 records that the name was chosen by the user.
    binds_write_ini_value(binds_config_file(), section.c_str(), "NameCustom", "1");
    binds_copy(m->pad_names[player - 1], sizeof m->pad_names[0], name);
}

void binds_snes_profile_delete(LauncherModel* m, int player) {
    if (!snes_player(m, player)) return;
    std::string section = profile_section(m, player);
    // Values are blanked rather than removed; binds_read_profile_value treats empty values as
    // missing, so binds_snes_has_profile reports no profile afterwards.
    binds_write_ini_value(binds_config_file(), section.c_str(), "Controls", "");
    binds_write_ini_value(binds_config_file(), section.c_str(), "Name", "");
    binds_write_ini_value(binds_config_file(), section.c_str(), "Deadzone", "");
    binds_write_ini_value(binds_config_file(), section.c_str(), "NameCustom", "0");
}

void binds_snes_profile_load(LauncherModel* m, int player) {
    if (!snes_player(m, player)) return;
    int p = player - 1;
    const char* guid = m->settings.pad_guid[p];
    char value[768];
    // A stored list replaces this player's [GamepadMap] line. A missing deadzone falls back to 10,
    // and a stored one is clamped to 0-100.
    if (binds_read_profile_value(guid, "Controls", value, sizeof value))
        binds_write_ini_value(binds_config_file(), "GamepadMap", p == 1 ? "ControlsP2" : "Controls", value);
    if (binds_read_profile_value(guid, "Deadzone", value, sizeof value))
        m->settings.stick_deadzone[p] = clamp(binds_parse_int(value), 0, 100);
    else
        m->settings.stick_deadzone[p] = 10;
    if (binds_read_profile_value(guid, "Name", value, sizeof value))
        binds_copy(m->pad_names[p], sizeof m->pad_names[p], value);
    binds_refresh_player(m, player);
}

void binds_snes_assign_pads(LauncherModel* m, const LauncherGamepad* pads, int count) {
    if (!is(platform_of(m), "snes")) return;
    for (int p = 0; p < 2; p++) {
        int other = 1 - p;
        // Only a gamepad player with no GUID gets a pad. It takes the first pad that has a GUID
        // and is not the other player's, and that pad's profile is loaded with it.
        if (m->settings.device[p] != 2 || m->settings.pad_guid[p][0] || count <= 0 || !pads) continue;
        // This is read before the pad loop, so player 2 sees the pad player 1 took in the same
        // pass.
        bool other_holds = m->settings.device[other] == 2;
        for (int i = 0; i < count; i++) {
            if (!pads[i].guid[0]) continue;
            if (other_holds && strcmp(pads[i].guid, m->settings.pad_guid[other]) == 0) continue;
            model_set_player_device(m, p, 2, pads[i].instance_id, pads[i].name, pads[i].guid);
            binds_snes_profile_load(m, p + 1);
            break;
        }
    }
    for (int p = 0; p < 2; p++) {
        if (m->settings.device[p] != 2 || !m->settings.pad_guid[p][0]) continue;
        char name[64];
        // A profile name takes priority over the live pad name and skips the pad_index update.
        // Without one, the live name and instance id of the pad with the same GUID are taken.
        if (binds_read_profile_value(m->settings.pad_guid[p], "Name", name, sizeof name)) {
            binds_copy(m->pad_names[p], sizeof m->pad_names[p], name);
            continue;
        }
        for (int i = 0; pads && i < count; i++)
            if (strcmp(pads[i].guid, m->settings.pad_guid[p]) == 0) {
                binds_copy(m->pad_names[p], sizeof m->pad_names[p], pads[i].name);
                m->pad_index[p] = pads[i].instance_id;
                break;
            }
    }
}

bool binds_snes_has_profile(LauncherModel* m, int player) {
    if (!snes_player(m, player)) return false;
    const char* guid = m->settings.pad_guid[player - 1];
    return binds_read_profile_value(guid, "Controls", nullptr, 0) || binds_read_profile_value(guid, "Name", nullptr, 0);
}

// ---------------------------------------------------------------------------
// Remembered gamepads.

namespace {

// Player is 0-based, and only players whose device is a gamepad count as holding a GUID.
bool held_by_other(const LauncherModel* m, int player, const char* guid) {
    for (int q = 0; q < LAUNCHER_MAX_PLAYERS; q++)
        if (q != player && m->settings.device[q] == 2 && strcmp(m->settings.pad_guid[q], guid) == 0) return true;
    return false;
}

}  // namespace

void binds_psx_name_pads(LauncherModel* m) {
    if (!is(platform_of(m), "psx")) return;
    std::string ini = psx_ini();
    for (int p = 0; p < LAUNCHER_MAX_PLAYERS; p++) {
        const char* guid = m->settings.pad_guid[p];
        // Only gamepad players with a GUID and no real name are named: first from the stored
        // device name, then from the default "Controller" name.
        if (m->settings.device[p] != 2 || !*guid || !name_missing(m->pad_names[p])) continue;
        char name[64];
        psx_pad_binds_device_name(ini.c_str(), guid, name, sizeof name);
        if (name_missing(name)) binds_default_pad_name(guid, name);
        binds_copy(m->pad_names[p], sizeof m->pad_names[p], name);
    }
}

void binds_psx_assign_pads(LauncherModel* m, const LauncherGamepad* pads, int count) {
    if (!is(platform_of(m), "psx")) return;
    if (!pads) count = 0;
    std::string ini = psx_ini();
    int seats = player_seats(m);
    for (int p = 0; p < seats; p++) {
        if (m->settings.device[p] != 2) continue;
        if (!m->settings.pad_guid[p][0]) {
            // With live pads, the player takes the first pad that has a GUID not held by another
            // player, falling back to pad 0 when none qualifies.
            if (count > 0) {
                int pick = -1;
                for (int i = 0; i < count && pick < 0; i++)
                    if (pads[i].guid[0] && !held_by_other(m, p, pads[i].guid)) pick = i;
                if (pick < 0) pick = 0;
                model_set_player_device(m, p, 2, pads[pick].instance_id, pads[pick].name, pads[pick].guid);
            } else {
                // With no live pads, the player takes the first remembered pad not held by another
                // player, with no pad index.
                int n = binds_known_pad_count();
                for (int i = 0; i < n; i++) {
                    char guid[40], stored[64];
                    if (!binds_known_pad(i, guid, sizeof guid, nullptr, 0)) continue;
                    if (held_by_other(m, p, guid)) continue;
                    psx_pad_binds_device_name(ini.c_str(), guid, stored, sizeof stored);
                    if (!stored[0]) binds_default_pad_name(guid, stored);
                    model_set_player_device(m, p, 2, LAUNCHER_PAD_NONE, stored, guid);
                    break;
                }
            }
        }
        const char* guid = m->settings.pad_guid[p];
        if (!*guid) continue;
        int found = -1;
        for (int i = 0; i < count && found < 0; i++)
            if (strcmp(pads[i].guid, guid) == 0) found = i;
        char stored[64];
        psx_pad_binds_device_name(ini.c_str(), guid, stored, sizeof stored);
        if (found >= 0) {
            m->pad_index[p] = pads[found].instance_id;
            // A custom stored name takes priority. Otherwise the live name is adopted and written
            // back to the store only when it differs from the model's.
            if (psx_pad_binds_name_is_custom(ini.c_str(), guid)) {
                if (stored[0]) binds_copy(m->pad_names[p], sizeof m->pad_names[p], stored);
            } else if (!name_missing(pads[found].name)) {
                bool differs = strcmp(m->pad_names[p], pads[found].name) != 0;
                binds_copy(m->pad_names[p], sizeof m->pad_names[p], pads[found].name);
                if (differs) psx_pad_binds_note_device(ini.c_str(), guid, pads[found].name, -1);
            }
        } else {
            // A pad that is not connected keeps its GUID but loses its index, and takes the stored
            // name or else the default name.
            m->pad_index[p] = LAUNCHER_PAD_NONE;
            if (!name_missing(stored))
                binds_copy(m->pad_names[p], sizeof m->pad_names[p], stored);
            else if (name_missing(m->pad_names[p]))
                binds_default_pad_name(guid, m->pad_names[p]);
        }
    }
}

void binds_psx_pad_profile(LauncherModel* m, int player_index) {
    if (!is(platform_of(m), "psx")) return;
    // player_index is 0-based and clamped to 0-7; the stored name and deadzone replace the model's
    // before the refresh.
    int p = clamp(player_index, 0, 7);
    const char* guid = m->settings.pad_guid[p];
    if (m->settings.device[p] != 2 || !*guid) return;
    std::string ini = psx_ini();
    char stored[64];
    psx_pad_binds_device_name(ini.c_str(), guid, stored, sizeof stored);
    if (!name_missing(stored)) binds_copy(m->pad_names[p], sizeof m->pad_names[p], stored);
    m->settings.stick_deadzone[p] = psx_pad_binds_device_deadzone(ini.c_str(), guid);
    binds_refresh_player(m, p + 1);
}

void binds_psx_rename_pad(LauncherModel* m, int player, const char* name) {
    if (!is(platform_of(m), "psx") || player < 1 || player > 8 || !name || !*name) return;
    const char* guid = m->settings.pad_guid[player - 1];
    if (!*guid) return;
    psx_pad_binds_rename_device(psx_ini().c_str(), guid, name);
    binds_copy(m->pad_names[player - 1], sizeof m->pad_names[0], name);
}

void binds_psx_save_profile(LauncherModel* m, int player) {
    if (!is(platform_of(m), "psx") || player < 1 || player > 8) return;
    int p = player - 1;
    const char* guid = m->settings.pad_guid[p];
    if (m->settings.device[p] != 2 || !*guid) return;
    std::string ini = psx_ini();
    char name[64];
    if (name_missing(m->pad_names[p]))
        binds_default_pad_name(guid, name);
    else
        binds_copy(name, sizeof name, m->pad_names[p]);
    // The custom flag is read back and kept, so saving never turns a user-chosen name into an
    // automatic one.
    bool custom = psx_pad_binds_name_is_custom(ini.c_str(), guid);
    psx_pad_binds_set_device(ini.c_str(), guid, name, custom ? 1 : 0, clamp(m->settings.stick_deadzone[p], 0, 100));
    binds_copy(m->pad_names[p], sizeof m->pad_names[p], name);
    binds_refresh_player(m, player);
}

void binds_psx_save_keys(LauncherModel* m, int player) {
    if (!is(platform_of(m), "psx") || player < 1 || player > 8) return;
    // The whole keybinds file is written; player only selects the refresh.
    psx_keybinds_write(binds_bindings_path_or("keybinds.ini"));
    binds_refresh_player(m, player);
}

void binds_psx_forget_pad(LauncherModel* m, int player) {
    if (!is(platform_of(m), "psx") || player < 1 || player > 8) return;
    // The GUID is copied first because model_set_player_device clears pad_guid in the model, which
    // the loop below compares against.
    std::string guid = m->settings.pad_guid[player - 1];
    if (guid.empty()) return;
    psx_pad_binds_forget_device(psx_ini().c_str(), guid.c_str());
    for (int q = 0; q < LAUNCHER_MAX_PLAYERS; q++)
        if (m->settings.device[q] == 2 && guid == m->settings.pad_guid[q]) model_set_player_device(m, q, 1, 0, nullptr, nullptr);
    binds_refresh_all(m);
}

void binds_psx_save_pads(LauncherModel* m, const LauncherGamepad* pads, int count) {
    if (!is(platform_of(m), "psx")) return;
    if (!pads) count = 0;
    std::string ini = psx_ini();
    for (int p = 0; p < LAUNCHER_MAX_PLAYERS; p++) {
        if (m->settings.device[p] != 2) continue;
        if (!m->settings.pad_guid[p][0] && count > 0) {
            // Player 0 takes pad 0. A later player takes the first pad not held by an earlier
            // player, and pads without a GUID are not skipped here.
            int pick = 0;
            if (p > 0) {
                pick = -1;
                for (int i = 0; i < count && pick < 0; i++) {
                    bool held = false;
                    for (int q = 0; q < p; q++)
                        if (m->settings.device[q] == 2 && strcmp(m->settings.pad_guid[q], pads[i].guid) == 0) held = true;
                    if (!held) pick = i;
                }
                if (pick < 0) pick = 0;
            }
            model_set_player_device(m, p, 2, pads[pick].instance_id, pads[pick].name, pads[pick].guid);
        }
        const char* guid = m->settings.pad_guid[p];
        if (!*guid) continue;
        bool custom = psx_pad_binds_name_is_custom(ini.c_str(), guid);
        char name[64];
        if (custom) {
            psx_pad_binds_device_name(ini.c_str(), guid, name, sizeof name);
            if (!name[0]) binds_default_pad_name(guid, name);
        } else {
            // Without a custom name, the model name or default name is used, and the live pad's
            // name replaces it when that pad is connected.
            if (name_missing(m->pad_names[p]))
                binds_default_pad_name(guid, name);
            else
                binds_copy(name, sizeof name, m->pad_names[p]);
            for (int i = 0; i < count; i++)
                if (strcmp(pads[i].guid, guid) == 0 && pads[i].name[0]) {
                    binds_copy(name, sizeof name, pads[i].name);
                    binds_copy(m->pad_names[p], sizeof m->pad_names[p], pads[i].name);
                    m->pad_index[p] = pads[i].instance_id;
                    break;
                }
        }
        // Every gamepad player with a GUID has its device record rewritten, with the deadzone
        // clamped to 0-100.
        psx_pad_binds_set_device(ini.c_str(), guid, name, custom ? 1 : 0, clamp(m->settings.stick_deadzone[p], 0, 100));
    }
}

// The remembered pads are the ones in the PlayStation input.ini, whatever the current platform.
int binds_known_pad_count() { return psx_pad_binds_device_count(psx_ini().c_str()); }

bool binds_known_pad(int i, char* guid, int guid_size, char* name, int name_size) {
    return psx_pad_binds_device_at(psx_ini().c_str(), i, guid, guid_size, name, name_size) != 0;
}

bool binds_pad_name_is_custom(const char* guid) {
    if (!guid || !*guid) return false;
    return psx_pad_binds_name_is_custom(psx_ini().c_str(), guid);
}

void binds_n64_profile_save(LauncherModel* m, int player) {
    if (!is(platform_of(m), "n64") || player < 1 || player > 8) return;
    int p = player - 1;
    const char* guid = m->settings.pad_guid[p];
    if (m->settings.device[p] != 2 || !*guid) return;
    std::string ini = n64_ini();
    char name[64];
    if (name_missing(m->pad_names[p]))
        binds_default_pad_name(guid, name);
    else
        binds_copy(name, sizeof name, m->pad_names[p]);
    bool custom = n64_pad_binds_name_is_custom(ini.c_str(), guid);
    n64_pad_binds_set_device(ini.c_str(), guid, name, custom ? 1 : 0, clamp(m->settings.stick_deadzone[p], 0, 100));
    binds_copy(m->pad_names[p], sizeof m->pad_names[p], name);
    // Every player is refreshed, since N64 pad texts are read per GUID for all players.
    binds_refresh_all(m);
}

void binds_n64_profile_rename(LauncherModel* m, int player, const char* name) {
    if (!is(platform_of(m), "n64") || player < 1 || player > 8 || !name || !*name) return;
    const char* guid = m->settings.pad_guid[player - 1];
    if (!*guid) return;
    n64_pad_binds_rename_device(n64_ini().c_str(), guid, name);
    binds_copy(m->pad_names[player - 1], sizeof m->pad_names[0], name);
}

void binds_n64_profile_delete(LauncherModel* m, int player) {
    if (!is(platform_of(m), "n64") || player < 1 || player > 8) return;
    // This is copied for the same reason as in binds_psx_forget_pad: the loop clears the GUIDs it
    // compares.
    std::string guid = m->settings.pad_guid[player - 1];
    if (guid.empty()) return;
    n64_pad_binds_forget_device(n64_ini().c_str(), guid.c_str());
    for (int q = 0; q < LAUNCHER_MAX_PLAYERS; q++)
        if (m->settings.device[q] == 2 && guid == m->settings.pad_guid[q]) model_set_player_device(m, q, 1, 0, nullptr, nullptr);
    binds_refresh_all(m);
}

// ---------------------------------------------------------------------------
// NES Zapper and camera keys.

void binds_write_zapper(int mouse, int crosshair) {
    nes_zapper_set(binds_bindings_path_or("keybinds.ini"), mouse, crosshair);
}

void binds_store_camera_key(LauncherModel* m, int action, BindingCode code) {
    if (!is(platform_of(m), "nes") || action < 0 || action >= NES_CAMERA_ACTION_COUNT) return;
    nes_camera_set_key(binds_bindings_path_or("keybinds.ini"), action, code);
    // The action must be below NES_CAMERA_ACTION_COUNT, and only NES writes the key.
    key_text_into(m->camera_key_text[action], code);
}

void binds_reset_camera_keys(LauncherModel* m) {
    if (!is(platform_of(m), "nes")) return;
    nes_camera_reset(binds_bindings_path_or("keybinds.ini"));
    // The texts are reread from the file after the reset instead of being set to known defaults.
    binds_refresh_nes_names(m);
}

void binds_refresh_nes_names(LauncherModel* m) {
    if (!is(platform_of(m), "nes")) return;
    for (int a = 0; a < NES_CAMERA_ACTION_COUNT; a++)
        key_text_into(m->camera_key_text[a], nes_camera_get_key(binds_bindings_path_or("keybinds.ini"), a));
}
