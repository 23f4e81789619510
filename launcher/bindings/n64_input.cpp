/*
 * Holds N64 keyboard and controller bindings, two slots per input per device, in one global that
 * is loaded lazily from input.cfg and rewritten whole on each change. Readers and writers call
 * ensure_loaded first. It loads from the first path it sees and then ignores later paths until
 * n64_input_reload or n64_input_forget. Each file line names a device, an input and a slot and
 * gives a typed field. n64_binding_text turns a (type, value) pair into a label for display, and
 * n64_pad_binds_path names the sibling file used by the gamepad override store.
 */
#include "n64_input.h"

#include "binds_io.h"
#include "pad_binds.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

const char* const N64_INPUT_NAMES[N64_INPUT_COUNT] = {
    "A",       "B",      "Z",      "START",   "DPAD_UP",  "DPAD_DOWN",  "DPAD_LEFT",  "DPAD_RIGHT", "L",
    "R",       "C_UP",   "C_DOWN", "C_LEFT",  "C_RIGHT",  "STICK_UP",   "STICK_DOWN", "STICK_LEFT", "STICK_RIGHT"};

namespace {

const char* const DEVICE_NAMES[N64_DEVICES] = {"kb", "pad"};
// Unbound is type 0 with value -1, the same pair n64_input_get reports for bad arguments.
constexpr N64InputBinding NONE{0, -1};

// [device][input][slot]
constexpr N64InputBinding DEFAULTS[N64_DEVICES][N64_INPUT_COUNT][2] = {
    {{{1, 27}, NONE},
     {{1, 29}, NONE},
     {{1, 225}, {1, 44}},
     {{1, 40}, {1, 88}},
     {{1, 82}, NONE},
     {{1, 81}, NONE},
     {{1, 80}, NONE},
     {{1, 79}, NONE},
     {{1, 20}, NONE},
     {{1, 8}, NONE},
     {{1, 12}, NONE},
     {{1, 14}, NONE},
     {{1, 13}, NONE},
     {{1, 15}, NONE},
     {{1, 26}, NONE},
     {{1, 22}, NONE},
     {{1, 4}, NONE},
     {{1, 7}, NONE}},
    {{{2, 0}, NONE},
     {{2, 1}, NONE},
     {{3, 4}, {3, 5}},
     {{2, 6}, NONE},
     {{2, 11}, NONE},
     {{2, 12}, NONE},
     {{2, 13}, NONE},
     {{2, 14}, NONE},
     {{2, 9}, NONE},
     {{2, 10}, NONE},
     {{4, 3}, NONE},
     {{3, 3}, NONE},
     {{4, 2}, NONE},
     {{3, 2}, NONE},
     {{4, 1}, NONE},
     {{3, 1}, NONE},
     {{4, 0}, NONE},
     {{3, 0}, NONE}},
};

struct N64Input {
    N64InputBinding b[N64_DEVICES][N64_INPUT_COUNT][2];
    bool loaded;
};
// Zero-initialised, so loaded starts false and the first access loads the file.
N64Input g_n64;

const char* resolve(const char* path) { return path && *path ? path : "input.cfg"; }

// The path matters only on the first call; later calls reuse what is in memory whatever path they
// pass.
void ensure_loaded(const char* path) {
    if (!g_n64.loaded) {
        n64_input_load(path);
        g_n64.loaded = true;
    }
}

// Maps a field prefix to a binding type from 1 to 7. The list matches prefixes[] in
// n64_input_save, so written lines read back as the same type.
bool field_type(const std::string& prefix, int& type) {
    static const struct {
        const char* p;
        int t;
    } table[] = {{"key", 1}, {"button", 2}, {"axis+", 3}, {"axis-", 4}, {"joybtn", 5}, {"joyaxis+", 6}, {"joyaxis-", 7}};
    for (const auto& e : table)
        if (prefix == e.p) {
            type = e.t;
            return true;
        }
    return false;
}

}  // namespace

void n64_input_load(const char* path) {
    // Defaults go in first, so a missing, unreadable or partial file still leaves every input
    // bound as in DEFAULTS.
    memcpy(g_n64.b, DEFAULTS, sizeof g_n64.b);
    std::string content;
    if (binds_slurp(resolve(path), content) != BindsRead::Ok) return;
    std::vector<std::string> lines;
    binds_split_lines(content, lines, false);
    for (auto line : lines) {
        if (line.size() > 255) line.resize(255);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string lhs = line.substr(0, eq), rhs = line.substr(eq + 1);
        // "kb.A.0" gives dev "kb", input "A" and slot "0". With only one dot, d1 equals d2 and the
        // line is skipped. With more dots the middle part keeps the inner dots and fails the name
        // lookup.
        size_t d1 = lhs.find('.'), d2 = lhs.rfind('.');
        if (d1 == std::string::npos || d1 == d2) continue;
        std::string dev = lhs.substr(0, d1), input = lhs.substr(d1 + 1, d2 - d1 - 1), slot_text = lhs.substr(d2 + 1);
        int device = dev == "kb" ? 0 : dev == "pad" ? 1 : -1;
        if (device < 0) continue;
        int idx = -1;
        for (int i = 0; i < N64_INPUT_COUNT; i++)
            if (input == N64_INPUT_NAMES[i]) idx = i;
        if (idx < 0) continue;
        if (slot_text.empty()) continue;
        char* end = nullptr;
        long slot = strtol(slot_text.c_str(), &end, 10);
        // strtol stops at the first non-digit, so "0x" reads as slot 0; only slots 0 and 1 are
        // kept.
        if (end == slot_text.c_str() || (slot != 0 && slot != 1)) continue;
        N64InputBinding nb;
        if (rhs == "none") {
            nb = NONE;
        } else {
            size_t colon = rhs.find(':');
            if (colon == std::string::npos) continue;
            int type = 0;
            if (!field_type(rhs.substr(0, colon), type)) continue;
            // "key:27" becomes {1, 27}; binds_parse_int reads the number from just after the
            // colon.
            nb = {type, binds_parse_int(rhs.c_str() + colon + 1)};
        }
        g_n64.b[device][idx][slot] = nb;
        // A slot 0 line clears slot 1, so a default second source is dropped unless a later slot 1
        // line sets it again. n64_input_save writes slot 0 before slot 1, so its output reads back
        // unchanged.
        if (slot == 0) g_n64.b[device][idx][1] = NONE;
    }
}

void n64_input_reload(const char* path) {
    n64_input_load(path);
    g_n64.loaded = true;
}

bool n64_input_save(const char* path) {
    std::string out =
        "# Harrowmere input bindings - managed by the launcher's\n"
        "# per-controller rebinding menu. Format: <dev>.<input>.<idx>=<field>\n"
        "#   dev:   kb (keyboard) | pad (controller, shared by all gamepads)\n"
        "#   field: key:<scancode> | button:<n> | axis+:<n> | axis-:<n> | none\n";
    // Indexed by type; entry 0 is never used because type 0 slots are skipped.
    static const char* const prefixes[8] = {"", "key", "button", "axis+", "axis-", "joybtn", "joyaxis+", "joyaxis-"};
    char line[96];
    for (int d = 0; d < N64_DEVICES; d++)
        for (int i = 0; i < N64_INPUT_COUNT; i++)
            for (int s = 0; s < 2; s++) {
                const N64InputBinding& b = g_n64.b[d][i][s];
                // A slot at type 0 writes no line, so the next load fills it from DEFAULTS, unless
                // a slot 0 line for the same input clears slot 1.
                if (b.type == 0) continue;
                // Types outside 0-7 are written as "none", which loads back as unbound.
                if (b.type < 0 || b.type > 7)
                    snprintf(line, sizeof line, "%s.%s.%d=none\n", DEVICE_NAMES[d], N64_INPUT_NAMES[i], s);
                else
                    snprintf(line, sizeof line, "%s.%s.%d=%s:%d\n", DEVICE_NAMES[d], N64_INPUT_NAMES[i], s,
                             prefixes[b.type], b.value);
                out += line;
            }
    // The whole file is rewritten from memory; comments and unknown lines in it are not kept.
    return binds_save_whole_file(resolve(path), out);
}

void n64_input_get(const char* path, int device, int input, int slot, int* type, int* value) {
    if (type) *type = 0;
    if (value) *value = -1;
    // The out-params get the unbound pair first, so they are set even when the arguments are
    // rejected.
    if (device < 0 || device >= N64_DEVICES || input < 0 || input >= N64_INPUT_COUNT || slot < 0 || slot > 1) return;
    ensure_loaded(path);
    if (type) *type = g_n64.b[device][input][slot].type;
    if (value) *value = g_n64.b[device][input][slot].value;
}

void n64_input_set(const char* path, int device, int input, int slot, int type, int value) {
    if (device < 0 || device >= N64_DEVICES || input < 0 || input >= N64_INPUT_COUNT || slot < 0 || slot > 1) return;
    ensure_loaded(path);
    // Each change is saved at once, together with the rest of the table.
    g_n64.b[device][input][slot] = {type, value};
    n64_input_save(path);
}

void n64_input_reset_device(const char* path, int device) {
    if (device < 0 || device >= N64_DEVICES) return;
    ensure_loaded(path);
    // Only the chosen device returns to DEFAULTS; the other device keeps its bindings.
    memcpy(g_n64.b[device], DEFAULTS[device], sizeof g_n64.b[device]);
    n64_input_save(path);
}

void n64_binding_text(int type, int value, char* out, int size) {
    if (!out || size <= 0) return;
    size_t n = static_cast<size_t>(size);
    static const char* const buttons[15] = {"A",  "B",  "X",        "Y",          "Back",       "Guide",      "Start",
                                            "L3", "R3", "LB",       "RB",         "D-Pad Up",   "D-Pad Down", "D-Pad Left",
                                            "D-Pad Right"};
    static const char* const pos_axes[6] = {"L-Stick Right", "L-Stick Down", "R-Stick Right", "R-Stick Down", "LT", "RT"};
    static const char* const neg_axes[6] = {"L-Stick Left", "L-Stick Up", "R-Stick Left", "R-Stick Up", "LT", "RT"};
    // For example, type 4 value 1 gives "L-Stick Up", and type 3 value 4 gives "LT". Type 2 value
    // 20 is outside the table and gives "Button".
    switch (type) {
        case 1: {
            const char* name =
                value > 0 && value < SDL_NUM_SCANCODES ? SDL_GetScancodeName(static_cast<SDL_Scancode>(value)) : nullptr;
            if (name && *name)
                binds_copy(out, n, name);
            else
                snprintf(out, n, "Key %d", value);
            break;
        }
        case 2: binds_copy(out, n, value >= 0 && value < 15 ? buttons[value] : "Button"); break;
        case 3: binds_copy(out, n, value >= 0 && value < 6 ? pos_axes[value] : "Axis+"); break;
        case 4: binds_copy(out, n, value >= 0 && value < 6 ? neg_axes[value] : "Axis-"); break;
        case 5: snprintf(out, n, "Btn %d", value); break;
        case 6: snprintf(out, n, "Axis %d+", value); break;
        case 7: snprintf(out, n, "Axis %d-", value); break;
        // Type 0 and any unknown type show one fixed placeholder string.
        default: binds_copy(out, n, "\xE2\x80\x94"); break;
    }
}

void n64_pad_binds_path(const char* cfg_path, char* out, int size) {
    // "/games/n64/input.cfg" gives "/games/n64/input.ini"; a null or empty path gives "input.ini"
    // in the working directory.
    sibling_path(cfg_path && *cfg_path ? cfg_path : "input.cfg", "input.ini", out, static_cast<size_t>(size));
}

// Clears loaded too, so the next get, set or reset loads again from its path.
void n64_input_forget() { memset(&g_n64, 0, sizeof g_n64); }
