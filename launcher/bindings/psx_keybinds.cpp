/*
 * Keeps one in-memory table of keyboard and mouse bindings for each player, loaded lazily from an
 * INI file ("keybinds.ini" when no path is given) and rewritten whole after every change. Each
 * entry holds a primary and an alternate BindingCode, read from and written as text through SDL
 * scancode names plus a few aliases and Mouse1..Mouse5. Getters and setters call ensure_loaded
 * first, so the first call fixes which file fills g_psx until psx_keybinds_forget clears it. The
 * file also builds a blank memory-card image and writes it to disk.
 */
#include "psx_keybinds.h"

#include "binds_io.h"

#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Order gives the input index used everywhere, and these strings are both the INI keys and the
// comparison targets in load; renaming one orphans existing files.
const char* const PSX_KEY_INPUTS[PSX_KEY_INPUT_COUNT] = {
    "up", "down", "left", "right", "triangle", "circle", "cross", "square", "l1", "l2", "r1", "r2",
    "l3", "r3", "start", "select", "ls_up", "ls_down", "ls_left", "ls_right", "rs_up", "rs_down", "rs_left", "rs_right"};

namespace {

// Primary defaults by input index; the four rs_* inputs start unbound (0) and every alternate
// starts at 0 in defaults_for.
constexpr BindingCode DEFAULTS[PSX_KEY_INPUT_COUNT] = {82, 81, 80, 79, 4,  22, 27, 29, 20, 8, 26, 21,
                                                       23, 28, 40, 229, 82, 81, 80, 79, 0, 0, 0,  0};

struct PsxKeybinds {
    BindingCode primary[PSX_KEY_PLAYERS][PSX_KEY_INPUT_COUNT];
    BindingCode alternate[PSX_KEY_PLAYERS][PSX_KEY_INPUT_COUNT];
    // Set even when the file could not be read, so a failing file is not retried on every call.
    bool loaded;
};
PsxKeybinds g_psx;

// Both null and an empty string fall back to the default file name.
const char* resolve(const char* path) { return path && *path ? path : "keybinds.ini"; }

bool in_range(int player, int input) {
    return player >= 0 && player < PSX_KEY_PLAYERS && input >= 0 && input < PSX_KEY_INPUT_COUNT;
}

// Resets one player's slots in place; the other players are untouched.
void defaults_for(int p) {
    for (int i = 0; i < PSX_KEY_INPUT_COUNT; i++) {
        g_psx.primary[p][i] = DEFAULTS[i];
        g_psx.alternate[p][i] = 0;
    }
}

void all_defaults() {
    for (int p = 0; p < PSX_KEY_PLAYERS; p++) defaults_for(p);
}

void ensure_loaded(const char* path) {
    if (!g_psx.loaded) psx_keybinds_load(path);
}

// Inputs that only a current file sets; a file without any of them is an
// old layout and is regenerated.
bool is_marker_input(int i) { return (i >= 4 && i <= 8) || i == 10 || (i >= 16 && i <= 23); }

}  // namespace

// Tries SDL's name lookup first, then a lowercase match against the alias table, then "mouseN".
// Example: "Mouse3" has no SDL scancode and is not an alias, so it becomes 512 + 3 = 515. Null,
// empty or unmatched text yields 0, meaning unbound.
BindingCode psx_key_from_name(const char* text) {
    if (!text || !*text) return 0;
    SDL_Scancode sc = SDL_GetScancodeFromName(text);
    if (sc != SDL_SCANCODE_UNKNOWN) return sc;
    // Only the first 31 characters take part in the alias and mouse matching.
    std::string low = binds_lower(std::string(text).substr(0, 31));
    static const struct {
        const char* name;
        BindingCode code;
    } aliases[] = {{"enter", 40},  {"return", 40},    {"tab", 43},     {"space", 44},  {"lshift", 225}, {"rshift", 229},
                   {"lctrl", 224}, {"rctrl", 228},    {"lalt", 226},   {"ralt", 230},  {"backslash", 49},
                   {"escape", 41}, {"esc", 41},       {"backspace", 42}, {"lmb", 513}, {"mmb", 514},   {"rmb", 515}};
    for (const auto& a : aliases)
        if (low == a.name) return a.code;
    if (low.size() == 6 && low.compare(0, 5, "mouse") == 0 && low[5] >= '1' && low[5] <= '5') return 512 + (low[5] - '0');
    return 0;
}

void psx_key_text(BindingCode code, char* out, int size) {
    if (!out || size <= 0) return;
    // Mouse codes are checked before SDL so 513..517 print as Mouse1..Mouse5, matching what
    // psx_key_from_name accepts back.
    if (code >= 513 && code <= 517) {
        snprintf(out, static_cast<size_t>(size), "Mouse%d", code - 512);
        return;
    }
    // Codes outside SDL's scancode range, or with an empty SDL name, print as "None".
    const char* name = code > 0 && code < SDL_NUM_SCANCODES ? SDL_GetScancodeName(static_cast<SDL_Scancode>(code)) : nullptr;
    binds_copy(out, static_cast<size_t>(size), name && *name ? name : "None");
}

void psx_keybinds_load(const char* path) {
    path = resolve(path);
    // Defaults are applied first so any input or player the file omits keeps its default.
    all_defaults();
    std::string content;
    BindsRead r = binds_slurp(path, content);
    if (r != BindsRead::Ok) {
        // A missing file gets the defaults written; an unreadable one is left alone.
        if (r == BindsRead::Absent) psx_keybinds_save(path);
        g_psx.loaded = true;
        return;
    }
    std::vector<std::string> lines;
    binds_split_lines(content, lines, false);
    int player = -1;
    int markers = 0;
    for (const auto& raw : lines) {
        std::string line = binds_trim(raw.substr(0, 255));
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        // A section header resets player to -1, so keys under an unknown or out-of-range section
        // such as [player9] are skipped.
        if (line[0] == '[') {
            std::string name = line.substr(1);
            size_t close = name.find(']');
            if (close != std::string::npos) name.resize(close);
            player = -1;
            if (name.compare(0, 6, "player") == 0 && name.size() > 6 &&
                std::isdigit(static_cast<unsigned char>(name[6]))) {
                int n = binds_parse_int(name.c_str() + 6);
                if (n >= 1 && n <= PSX_KEY_PLAYERS) player = n - 1;
            }
            continue;
        }
        if (player < 0) continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = binds_lower(binds_trim(line.substr(0, eq)));
        int input = -1;
        // Keys are compared after lowercasing; a duplicate key later in the same section
        // overwrites the earlier value.
        for (int i = 0; i < PSX_KEY_INPUT_COUNT; i++)
            if (key == PSX_KEY_INPUTS[i]) input = i;
        if (input < 0) continue;
        std::string value = binds_trim(line.substr(eq + 1));
        size_t comma = value.find(',');
        std::string first = binds_trim(value.substr(0, comma));
        g_psx.primary[player][input] = psx_key_from_name(first.c_str());
        // The text after the first comma becomes the alternate; without a comma the alternate is
        // cleared even if it was set before.
        g_psx.alternate[player][input] =
            comma == std::string::npos ? 0 : psx_key_from_name(binds_trim(value.substr(comma + 1)).c_str());
        if (is_marker_input(input)) markers++;
    }
    // A file that never sets any marker input, including one with no valid entries, is treated as
    // the old layout and rewritten from defaults.
    if (markers == 0) {
        all_defaults();
        psx_keybinds_save(path);
    } else {
        for (int p = 0; p < PSX_KEY_PLAYERS; p++) {
            bool any = false;
            for (int i = 0; i < PSX_KEY_INPUT_COUNT; i++)
                if (g_psx.primary[p][i]) any = true;
            // A player whose primaries all parsed to 0 gets default primaries back, while any
            // alternates read for that player stay.
            if (!any)
                for (int i = 0; i < PSX_KEY_INPUT_COUNT; i++) g_psx.primary[p][i] = DEFAULTS[i];
        }
    }
    g_psx.loaded = true;
}

bool psx_keybinds_save(const char* path) {
    std::string out =
        "# Corvane Keyboard Keybinds (keyboard -> DualShock).\n"
        "# Written by kestrel-ui's launcher (psx_keybinds-compatible format);\n"
        "# also read/regenerated by the game's own runtime. Edit values and\n"
        "# restart, or rebind live in the launcher's Controls page.\n"
        "# Use SDL key names, or \"None\" to leave an input unbound.\n"
        "\n";
    // Each line is built in a fixed 160-byte buffer, so snprintf truncates anything longer.
    char line[160], a[48], b[48];
    for (int p = 0; p < PSX_KEY_PLAYERS; p++) {
        snprintf(line, sizeof line, "[player%d]\n", p + 1);
        out += line;
        for (int i = 0; i < PSX_KEY_INPUT_COUNT; i++) {
            psx_key_text(g_psx.primary[p][i], a, sizeof a);
            if (g_psx.alternate[p][i]) {
                psx_key_text(g_psx.alternate[p][i], b, sizeof b);
                snprintf(line, sizeof line, "%-9s = %s, %s\n", PSX_KEY_INPUTS[i], a, b);
            } else {
                snprintf(line, sizeof line, "%-9s = %s\n", PSX_KEY_INPUTS[i], a);
            }
            out += line;
        }
        out += "\n";
    }
    // The previous file is replaced with the full text, so hand edits outside known keys and
    // sections are dropped.
    return binds_replace_file(resolve(path), out);
}

BindingCode psx_keybinds_get(const char* path, int player, int input, int which) {
    if (!in_range(player, input)) return 0;
    ensure_loaded(path);
    // Any value of which other than 1 reads the primary slot.
    return which == 1 ? g_psx.alternate[player][input] : g_psx.primary[player][input];
}

BindingCode psx_keybinds_get_key(const char* path, int player, int input) {
    return psx_keybinds_get(path, player, input, 0);
}

void psx_keybinds_set(const char* path, int player, int input, int which, BindingCode code) {
    if (!in_range(player, input)) return;
    ensure_loaded(path);
    BindingCode& mine = which == 1 ? g_psx.alternate[player][input] : g_psx.primary[player][input];
    BindingCode& other = which == 1 ? g_psx.primary[player][input] : g_psx.alternate[player][input];
    mine = code;
    // Binding a code into one slot clears it from the other slot of the same input; e.g. primary
    // 4, then setting alternate to 4 leaves primary 0. Setting 0 never clears the other slot.
    if (code != 0 && other == code) other = 0;
    psx_keybinds_save(path);
}

void psx_keybinds_set_key(const char* path, int player, int input, BindingCode code) {
    psx_keybinds_set(path, player, input, 0, code);
}

void psx_keybinds_write(const char* path) {
    ensure_loaded(path);
    psx_keybinds_save(path);
}

void psx_keybinds_reset_player(const char* path, int player) {
    if (player < 0 || player >= PSX_KEY_PLAYERS) return;
    ensure_loaded(path);
    defaults_for(player);
    psx_keybinds_save(path);
}

// Zeroing also clears loaded, so the next getter or setter reloads from disk.
void psx_keybinds_forget() { memset(&g_psx, 0, sizeof g_psx); }

void psx_build_blank_memcard(unsigned char* img) {
    memset(img, 0, PSX_MEMCARD_BYTES);
    // Writes into byte 127 of a 128-byte frame the XOR of its first 127 bytes; each frame is
    // filled before this runs so the value covers its final contents.
    auto check = [&](int frame) {
        unsigned char* f = img + frame * 128;
        unsigned char x = 0;
        for (int i = 0; i < 127; i++) x ^= f[i];
        f[127] = x;
    };
    img[0] = 'M';
    img[1] = 'C';
    check(0);
    for (int f = 1; f <= 15; f++) {
        unsigned char* p = img + f * 128;
        p[0] = 0xA0;
        p[8] = 0xFF;
        p[9] = 0xFF;
        check(f);
    }
    for (int f = 16; f <= 35; f++) {
        unsigned char* p = img + f * 128;
        p[0] = p[1] = p[2] = p[3] = 0xFF;
        p[8] = 0xFF;
        p[9] = 0xFF;
        check(f);
    }
    // Frame 63 is copied from frame 0 only after frame 0's check byte is set, so both carry the
    // same value.
    memcpy(img + 63 * 128, img, 128);
    // Every byte from offset 8192 to the end of the image is set to 0xFF.
    memset(img + 8192, 0xFF, PSX_MEMCARD_BYTES - 8192);
}

// Returns 0 on success and -1 on an empty path, allocation failure, open failure or any short
// write, flush or close error.
int launcher_write_blank_memcard(const char* path) {
    if (!path || !*path) return -1;
    unsigned char* img = static_cast<unsigned char*>(malloc(PSX_MEMCARD_BYTES));
    if (!img) return -1;
    psx_build_blank_memcard(img);
    FILE* f = fopen(path, "wb");
    if (!f) {
        free(img);
        return -1;
    }
    bool ok = fwrite(img, 1, PSX_MEMCARD_BYTES, f) == PSX_MEMCARD_BYTES;
    free(img);
    if (fflush(f) != 0) ok = false;
    if (fclose(f) != 0) ok = false;
    return ok ? 0 : -1;
}
