#include "genesis_binds.h"

#include "binds_io.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

const char* const GENESIS_SLOT_NAMES[GENESIS_BIND_SLOTS] = {"Up", "Down", "Left", "Right", "A", "B",
                                                             "C", "Start", "X", "Y", "Z", "Mode"};

namespace {

GenesisBindings g_genesis;
// Every capture saves: a settings.ini that stays unwritable is said once.
WriteFailureStreak g_save_failures;

// Same defaults as the session host compiles in.
constexpr BindingCode DEFAULT_KEYS[2][GENESIS_BIND_SLOTS] = {
    {82, 81, 80, 79, 29, 27, 6, 40, 4, 22, 7, 42},
    {12, 14, 13, 15, 17, 16, 54, 229, 24, 18, 19, 56},
};
constexpr int32_t DEFAULT_PAD_BUTTONS[GENESIS_BIND_SLOTS] = {11, 12, 13, 14, 1, 0, 2, 6, 3, 9, 10, 4};

// The reader looks at this many characters of a line; longer lines are
// neither split nor dropped, only their tail is not parsed.
constexpr size_t LINE_LIMIT = 511;

const char* resolve(const char* path) { return path && *path ? path : "settings.ini"; }

bool in_range(int player, int slot) {
    return player >= 0 && player < GENESIS_BIND_PLAYERS && slot >= 0 && slot < GENESIS_BIND_SLOTS;
}

int slot_of(const char* name) {
    for (int i = 0; i < GENESIS_BIND_SLOTS; i++)
        if (strcmp(name, GENESIS_SLOT_NAMES[i]) == 0) return i;
    return -1;
}

void fill_defaults() {
    for (int p = 0; p < GENESIS_BIND_PLAYERS; p++)
        for (int s = 0; s < GENESIS_BIND_SLOTS; s++) {
            g_genesis.keys[p][s] = genesis_default_key(p, s);
            g_genesis.pads[p][s] = genesis_default_pad(s);
        }
}

void ensure_loaded(const char* path) {
    if (!g_genesis.loaded) genesis_binds_defaults(path);
}

// The player a section header selects: 0-3 for [input.p1]..[input.p4], -1
// for any other section. False when the line is no header; a '[' line without
// ']' is none and leaves the section as it was. The reader and the writer both
// ask this, so the writer rewrites exactly the lines the reader takes.
bool header_player(const std::string& line, int* player) {
    std::string text = binds_skip_blanks(line.substr(0, LINE_LIMIT).c_str());
    if (text.empty() || text[0] != '[') return false;
    size_t close = text.find(']');
    if (close == std::string::npos) return false;
    std::string name = text.substr(1, close - 1);
    *player = -1;
    for (int i = 0; i < GENESIS_BIND_PLAYERS; i++) {
        char want[16];
        snprintf(want, sizeof want, "input.p%d", i + 1);
        if (name == want) *player = i;
    }
    return true;
}

void apply_line(std::string line, int& player) {
    if (line.size() > LINE_LIMIT) line.resize(LINE_LIMIT);
    const char* p = binds_skip_blanks(line.c_str());
    std::string text(p);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    if (text.empty() || text[0] == '#' || text[0] == ';') return;
    if (text[0] == '[') {
        header_player(text, &player);
        return;
    }
    size_t eq = text.find('=');
    if (eq == std::string::npos || player < 0) return;
    std::string key = binds_trim_blanks(text.substr(0, eq));
    std::string value = binds_trim_blanks(text.substr(eq + 1));
    if (key.compare(0, 4, "key.") == 0) {
        int slot = slot_of(key.c_str() + 4);
        if (slot >= 0) g_genesis.keys[player][slot] = binds_parse_int(value.c_str());
    } else if (key.compare(0, 4, "pad.") == 0) {
        int slot = slot_of(key.c_str() + 4);
        if (slot < 0) return;
        GenesisPadBinding pad{0, 0, 0};
        if (value.compare(0, 7, "button:") == 0) {
            pad = {1, binds_parse_int(value.c_str() + 7), 0};
        } else if (value.compare(0, 5, "axis:") == 0) {
            size_t last = value.rfind(':');
            int sign = (last + 1 < value.size() && value[last + 1] == '-') ? -1 : 1;
            pad = {2, binds_parse_int(value.c_str() + 5), sign};
        }
        g_genesis.pads[player][slot] = pad;
    }
}

// True when text, after blanks, begins with key followed by blanks and '='.
bool sets_key(const std::string& line, const std::string& key) {
    const char* p = binds_skip_blanks(line.c_str());
    if (strncmp(p, key.c_str(), key.size()) != 0) return false;
    return *binds_skip_blanks(p + key.size()) == '=';
}

bool is_blank(const std::string& s) {
    for (char c : s)
        if (c != ' ' && c != '\t') return false;
    return true;
}

}  // namespace

BindingCode genesis_default_key(int player, int slot) {
    if (slot < 0 || slot >= GENESIS_BIND_SLOTS || player < 0 || player > 1) return 0;
    return DEFAULT_KEYS[player][slot];
}

GenesisPadBinding genesis_default_pad(int slot) {
    if (slot < 0 || slot >= GENESIS_BIND_SLOTS) return {0, 0, 0};
    return {1, DEFAULT_PAD_BUTTONS[slot], 0};
}

const GenesisBindings& genesis_binds_table() { return g_genesis; }

void genesis_pad_value_text(const GenesisPadBinding& pad, char* out, int size) {
    if (pad.kind == 1)
        snprintf(out, static_cast<size_t>(size), "button:%d", pad.index);
    else if (pad.kind == 2)
        snprintf(out, static_cast<size_t>(size), "axis:%d:%c", pad.index, pad.sign < 0 ? '-' : '+');
    else
        snprintf(out, static_cast<size_t>(size), "none");
}

void genesis_binds_defaults(const char* path) {
    fill_defaults();
    genesis_binds_load(path);
    g_genesis.loaded = true;
}

void genesis_binds_load(const char* path) {
    std::string content;
    if (binds_slurp(resolve(path), content) != BindsRead::Ok) return;
    std::vector<std::string> lines;
    binds_split_lines(content, lines, false);
    int player = -1;
    for (auto& l : lines) apply_line(l, player);
}

bool genesis_binds_save(const char* path, int player) {
    if (player < 0 || player >= GENESIS_BIND_PLAYERS) return false;
    path = resolve(path);
    std::string content;
    // A settings.ini that is there but could not be read (too large,
    // unreadable, not UTF-8 text) is not written over: its lines are not in
    // the new content, so the save keeps it aside first, as the program does
    // with one it cannot read.
    const bool unread = binds_slurp(path, content) == BindsRead::Failed;
    std::vector<std::string> lines;
    binds_split_lines(content, lines, true);

    char header[16];
    snprintf(header, sizeof header, "[input.p%d]", player + 1);
    std::vector<std::string> keys, fresh;
    for (int s = 0; s < GENESIS_BIND_SLOTS; s++) {
        keys.push_back(std::string("key.") + GENESIS_SLOT_NAMES[s]);
        fresh.push_back(keys.back() + " = " + std::to_string(g_genesis.keys[player][s]));
    }
    for (int s = 0; s < GENESIS_BIND_SLOTS; s++) {
        char value[40];
        genesis_pad_value_text(g_genesis.pads[player][s], value, sizeof value);
        keys.push_back(std::string("pad.") + GENESIS_SLOT_NAMES[s]);
        fresh.push_back(keys.back() + " = " + value);
    }

    // Which lines belong to the player's sections, as the readers see them: a
    // player may have more than one section, and the readers take the last
    // line for a slot across all of them.
    std::vector<bool> mine(lines.size(), false);
    size_t first_start = SIZE_MAX, first_end = lines.size();
    int current = -1;
    for (size_t i = 0; i < lines.size(); i++) {
        int sel;
        if (header_player(lines[i], &sel)) {
            if (current == player && first_start != SIZE_MAX && first_end == lines.size()) first_end = i;
            current = sel;
            if (current == player && first_start == SIZE_MAX) first_start = i + 1;
            continue;
        }
        mine[i] = current == player;
    }

    if (first_start != SIZE_MAX) {
        for (size_t k = 0; k < fresh.size(); k++) {
            // Every line for the slot gets the new value; replacing only one
            // would leave a later line to decide what the next read sees.
            bool replaced = false;
            for (size_t i = 0; i < lines.size(); i++)
                if (mine[i] && sets_key(lines[i], keys[k])) {
                    lines[i] = fresh[k];
                    replaced = true;
                }
            if (replaced) continue;
            size_t at = first_start;
            for (size_t i = first_start; i < first_end; i++)
                if (!is_blank(lines[i])) at = i + 1;
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), fresh[k]);
            mine.insert(mine.begin() + static_cast<std::ptrdiff_t>(at), true);
            first_end++;
        }
    } else {
        if (!lines.empty() && !lines.back().empty()) lines.emplace_back();
        lines.emplace_back(header);
        for (auto& l : fresh) lines.push_back(l);
    }
    return launcher_save_file(path, binds_join_lines(lines), unread, &g_save_failures);
}

BindingCode genesis_binds_get_key(const char* path, int player, int slot) {
    ensure_loaded(path);
    return in_range(player, slot) ? g_genesis.keys[player][slot] : 0;
}

void genesis_binds_get_pad(const char* path, int player, int slot, int* kind, int* index, int* sign) {
    ensure_loaded(path);
    GenesisPadBinding pad{0, 0, 0};
    if (in_range(player, slot)) pad = g_genesis.pads[player][slot];
    if (kind) *kind = pad.kind;
    if (index) *index = pad.index;
    if (sign) *sign = pad.sign;
}

void genesis_binds_set_key(const char* path, int player, int slot, BindingCode code) {
    ensure_loaded(path);
    if (!in_range(player, slot)) return;
    g_genesis.keys[player][slot] = code;
    genesis_binds_save(path, player);
}

void genesis_binds_set_pad(const char* path, int player, int slot, int kind, int index, int sign) {
    ensure_loaded(path);
    if (!in_range(player, slot)) return;
    GenesisPadBinding pad{kind, index, 0};
    if (kind == 2) pad.sign = sign < 0 ? -1 : 1;
    g_genesis.pads[player][slot] = pad;
    genesis_binds_save(path, player);
}

void genesis_binds_reset_player(const char* path, int player) {
    ensure_loaded(path);
    if (player < 0 || player >= GENESIS_BIND_PLAYERS) return;
    for (int s = 0; s < GENESIS_BIND_SLOTS; s++) {
        g_genesis.keys[player][s] = genesis_default_key(player, s);
        g_genesis.pads[player][s] = genesis_default_pad(s);
    }
    genesis_binds_save(path, player);
}
