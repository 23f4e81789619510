/*
 * Keeps two players' keyboard bindings, sixteen rows each, in one global and moves them to and
 * from a small ini file. keybinds_load picks the file beside a reference path and writes a fresh
 * one when it is absent; otherwise it parses the [player1] and [player2] rows into the global.
 * keybinds_save always rewrites the whole file from memory. The getters, setters, reset and the
 * SNES mask all read the same global, and keybinds_forget restores the defaults and clears the
 * chosen path.
 */
#include "keybinds.h"

#include "binding_text.h"
#include "binds_io.h"

#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Row order is the row index used everywhere: keys[p][r], DEFAULTS[r] and the file's key names all
// follow it.
const char* const KEYBINDS_ROWS[KEYBINDS_ROW_COUNT] = {"a",  "b",    "x",    "y",     "l",  "r",  "start", "select",
                                                       "up", "down", "left", "right", "l2", "r2", "l3",    "r3"};

namespace {

constexpr BindingCode DEFAULTS[KEYBINDS_ROW_COUNT] = {27, 29, 22, 4, 6, 25, 40, 229, 82, 81, 80, 79, 20, 8, 0, 0};

struct Keybinds {
    BindingCode keys[2][KEYBINDS_ROW_COUNT];
    char path[512];
};
// Starts at the DEFAULTS values for both players, so a save made before any load writes the
// defaults.
Keybinds g_kb = {{{27, 29, 22, 4, 6, 25, 40, 229, 82, 81, 80, 79, 20, 8, 0, 0},
                  {27, 29, 22, 4, 6, 25, 40, 229, 82, 81, 80, 79, 20, 8, 0, 0}},
                 ""};

// Player 2 maps to index 1; every other value, including 0 and 3, maps to index 0, so player 1 is
// also the fallback.
int player_index(int player) { return player == 2 ? 1 : 0; }

// Codes outside 1 to SDL_NUM_SCANCODES-1, and codes SDL has no name for, print as "None", which is
// also what an unbound row writes.
std::string key_text(BindingCode code) {
    const char* name = code > 0 && code < SDL_NUM_SCANCODES ? SDL_GetScancodeName(static_cast<SDL_Scancode>(code)) : nullptr;
    return name && *name ? name : "None";
}

BindingCode code_of(const std::string& value) { return binds_key_from_name(value.c_str(), false); }

// Before any load, or after keybinds_forget, saves go to "keybinds.ini" in the working directory.
const char* save_path() { return g_kb.path[0] ? g_kb.path : "keybinds.ini"; }

}  // namespace

void keybinds_load(const char* reference_path) {
    std::string path = "keybinds.ini";
    if (reference_path) {
        // Only '/' separates folders: a backslash is part of a name.
        const char* sep = strrchr(reference_path, '/');
        // The 498 limit keeps the result inside the 512-byte path: a folder prefix of at most 498
        // bytes plus the 12 of "keybinds.ini" is 510, which leaves room for the NUL. A longer
        // folder falls back to the working directory.
        if (sep && sep - reference_path < 498)
            path = std::string(reference_path, static_cast<size_t>(sep - reference_path + 1)) + "keybinds.ini";
    }
    binds_copy(g_kb.path, sizeof g_kb.path, path.c_str());

    std::string content;
    BindsRead r = binds_slurp(g_kb.path, content);
    // A missing file is created from the keys currently in memory.
    if (r == BindsRead::Absent) {
        keybinds_save();
        return;
    }
    if (r == BindsRead::Failed) return;  // leave an unreadable file alone
    std::vector<std::string> lines;
    binds_split_lines(content, lines, false);
    int player = -1;
    for (const auto& raw : lines) {
        // Lines are cut to 255 bytes before trimming. Rows are not reset first, so a row the file
        // does not name keeps its current value.
        std::string line = binds_trim(raw.substr(0, 255));
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        if (line[0] == '[') {
            std::string name = line.substr(1);
            size_t close = name.find(']');
            // "[player2] ; note" yields "player2", and a header without ']' uses the rest of the
            // line. Any other section name sets player to -1, which skips that section's rows.
            if (close != std::string::npos) name.resize(close);
            player = name == "player1" ? 0 : name == "player2" ? 1 : -1;
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string::npos || player < 0) continue;
        std::string key = binds_lower(binds_trim(line.substr(0, eq)));
        std::string value = binds_trim(line.substr(eq + 1));
        // Keys are compared in lowercase, so "A = X" sets row "a". A repeated key keeps its last
        // value.
        for (int r2 = 0; r2 < KEYBINDS_ROW_COUNT; r2++)
            if (key == KEYBINDS_ROWS[r2]) g_kb.keys[player][r2] = code_of(value);
    }
    printf("[Keybinds] Loaded %s\n", g_kb.path);
    fflush(stdout);
}

void keybinds_save() {
    std::string out =
        "# Controller Keybinds\n"
        "# Edit values to customize. Restart the game to apply.\n"
        "# Use SDL key names. Common: A B C ... Z, 0-9, F1-F12, Up Down Left Right,\n"
        "# Return, Tab, Space, Left Shift, Right Shift, Left Ctrl, Right Ctrl,\n"
        "# Backspace, Escape, Backslash. Use \"None\" to leave a button unbound.\n"
        "#\n"
        "# l2/r2/l3/r3 are only used by systems with a deeper button set than\n"
        "# SNES (e.g. PSX L2/R2 shoulders, L3/R3 stick clicks); harmless if unused.\n"
        "#\n"
        "# Both players default to the same keys. Only a player whose Input\n"
        "# source is Keyboard reads them, so this is not a conflict unless you\n"
        "# put BOTH players on the keyboard -- rebind one if you do.\n"
        "\n";
    // %-7s pads the row name, so row "a" is written as "a       = ...".
    char line[96];
    for (int p = 0; p < 2; p++) {
        out += "[player" + std::to_string(p + 1) + "]\n";
        for (int r = 0; r < KEYBINDS_ROW_COUNT; r++) {
            snprintf(line, sizeof line, "%-7s = %s\n", KEYBINDS_ROWS[r], key_text(g_kb.keys[p][r]).c_str());
            out += line;
        }
        out += "\n";
    }
    // Nothing is printed when the write fails.
    if (!binds_save_whole_file(save_path(), out)) return;
    printf("[Keybinds] Wrote %s\n", save_path());
    fflush(stdout);
}

BindingCode keybinds_get_key(int player, int row) {
    // Out-of-range rows read as 0, the unbound code.
    if (row < 0 || row >= KEYBINDS_ROW_COUNT) return 0;
    return g_kb.keys[player_index(player)][row];
}

void keybinds_set_key(int player, int row, BindingCode code) {
    if (row < 0 || row >= KEYBINDS_ROW_COUNT) return;
    g_kb.keys[player_index(player)][row] = code;
}

void keybinds_reset_player(int player) {
    memcpy(g_kb.keys[player_index(player)], DEFAULTS, sizeof DEFAULTS);
}

// "  ab \n" gives b 2 and len 4, so "ab" is moved to the front. An all-blank string ends with b
// equal to len and becomes "".
void keybinds_trim(char* text) {
    if (!text) return;
    size_t len = strlen(text), b = 0;
    while (b < len && std::isspace(static_cast<unsigned char>(text[b]))) b++;
    while (len > b && std::isspace(static_cast<unsigned char>(text[len - 1]))) len--;
    memmove(text, text + b, len - b);
    text[len - b] = '\0';
}

// The table is row-major, 2 x KEYBINDS_ROW_COUNT: player 2's row r sits at index
// KEYBINDS_ROW_COUNT + r.
const BindingCode* keybinds_table() { return &g_kb.keys[0][0]; }

int keybinds_count() { return KEYBINDS_ROW_COUNT; }

const char* keybinds_slot_name(int row) { return row >= 0 && row < KEYBINDS_ROW_COUNT ? KEYBINDS_ROWS[row] : "?"; }

uint32_t keybinds_snes_mask(const uint8_t* state, int player) {
    if (!state) return 0;
    // Bit 11 down to bit 0: b, y, select, start, up, down, left, right, a, x, l, r.
    static const int rows_by_bit[12] = {5, 4, 2, 0, 11, 10, 9, 8, 6, 7, 3, 1};
    const BindingCode* keys = g_kb.keys[player_index(player)];
    uint32_t mask = 0;
    for (int bit = 0; bit < 12; bit++) {
        BindingCode k = keys[rows_by_bit[bit]];
        // state is indexed by scancode, so an unbound (0) or out-of-range code never sets a bit.
        if (k > 0 && k < SDL_NUM_SCANCODES && state[k]) mask |= 1u << bit;
    }
    return mask;
}

// Returns 1 for data starting "PATCH", 2 for "IPS32" and 3 for "BPS1". Anything else, null data or
// fewer than 4 bytes gives 0.
int patch_kind(const uint8_t* bytes, size_t size) {
    if (!bytes || size < 4) return 0;
    if (size > 4 && size >= 5 && memcmp(bytes, "PATCH", 5) == 0) return 1;
    if (size > 4 && size >= 5 && memcmp(bytes, "IPS32", 5) == 0) return 2;
    if (memcmp(bytes, "BPS1", 4) == 0) return 3;
    return 0;
}

const char* keybinds_path() { return g_kb.path; }

// Also empties the path, so keybinds_path returns "" and saves fall back to the working directory
// until the next load.
void keybinds_forget() {
    for (int p = 0; p < 2; p++) memcpy(g_kb.keys[p], DEFAULTS, sizeof DEFAULTS);
    g_kb.path[0] = '\0';
}
