/*
 * Keeps one table of two keyboard codes per Game Boy button, zero meaning no key, filled from
 * DEFAULTS and then from "keyboard.<button>.<slot>" lines of a file. Getters, setters and reset
 * load it on first use through ensure_loaded. With a path, each set or reset writes the whole
 * table back: every matching line is rewritten, missing ones are appended, and other lines are
 * kept. gb_keys_forget clears the table and its loaded flag, so the next call loads again.
 */
#include "gb_keys.h"

#include "binds_io.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// The index of each name is the button index used by DEFAULTS, the table and key_of.
const char* const GB_BUTTON_NAMES[GB_BUTTON_COUNT] = {"up", "down", "left", "right", "a", "b", "start", "select"};

namespace {

// One row per button in GB_BUTTON_NAMES order, slot 0 then slot 1; the 0 leaves start's second
// slot unbound. No code appears twice here, so a reset cannot create a duplicate.
constexpr BindingCode DEFAULTS[GB_BUTTON_COUNT][2] = {{82, 26}, {81, 22}, {80, 4}, {79, 7},
                                                      {29, 13}, {27, 14}, {40, 0}, {42, 229}};

struct GbKeys {
    BindingCode keys[GB_BUTTON_COUNT][2];
    // False until gb_keys_load finishes, and false again after gb_keys_forget.
    bool loaded;
};
GbKeys g_gb;

// For example, button 4, slot 1 gives "keyboard.a.1".
std::string key_of(int button, int slot) {
    char buf[48];
    snprintf(buf, sizeof buf, "keyboard.%s.%d", GB_BUTTON_NAMES[button], slot);
    return buf;
}

void ensure_loaded(const char* path) {
    if (!g_gb.loaded) gb_keys_load(path);
}

// Rank of a slot as keeper of a shared key: a user's own choice beats a
// default, then slot 0 beats slot 1, then the lower button wins.
bool better_keeper(int b1, int s1, int b2, int s2) {
    // Example: up slot 1 set to 4, which is left's default slot 1. Up's slot has changed from its
    // default and left's has not, so up keeps 4 and left's slot is cleared.
    bool c1 = g_gb.keys[b1][s1] != DEFAULTS[b1][s1], c2 = g_gb.keys[b2][s2] != DEFAULTS[b2][s2];
    if (c1 != c2) return c1;
    if (s1 != s2) return s1 < s2;
    return b1 < b2;
}

// Each nonzero code is kept on its best-ranked slot and cleared everywhere else. Slots cleared
// earlier are skipped.
void resolve_duplicates() {
    for (int b = 0; b < GB_BUTTON_COUNT; b++)
        for (int s = 0; s < 2; s++) {
            BindingCode k = g_gb.keys[b][s];
            if (!k) continue;
            int kb = b, ks = s;
            bool shared = false;
            for (int b2 = 0; b2 < GB_BUTTON_COUNT; b2++)
                for (int s2 = 0; s2 < 2; s2++) {
                    if ((b2 == b && s2 == s) || g_gb.keys[b2][s2] != k) continue;
                    shared = true;
                    if (better_keeper(b2, s2, kb, ks)) kb = b2, ks = s2;
                }
            if (!shared) continue;
            for (int b2 = 0; b2 < GB_BUTTON_COUNT; b2++)
                for (int s2 = 0; s2 < 2; s2++)
                    if (g_gb.keys[b2][s2] == k && !(b2 == kb && s2 == ks)) g_gb.keys[b2][s2] = 0;
        }
}

}  // namespace

void gb_keys_load(const char* path) {
    // Defaults go in first, so any slot the file does not name keeps its default.
    memcpy(g_gb.keys, DEFAULTS, sizeof g_gb.keys);
    if (path) gb_keys_read(path);
    // The file may give one code to several slots, so duplicates are settled only after reading.
    resolve_duplicates();
    g_gb.loaded = true;
}

void gb_keys_read(const char* path) {
    std::string content;
    // An absent or unreadable file leaves the table as it is.
    if (!path || binds_slurp(path, content) != BindsRead::Ok) return;
    std::vector<std::string> lines;
    binds_split_lines(content, lines, false);
    for (const auto& raw : lines) {
        std::string line = raw.substr(0, 255);
        const char* p = binds_skip_blanks(line.c_str());
        if (*p == '#' || *p == ';') continue;
        std::string text(p);
        size_t eq = text.find('=');
        if (eq == std::string::npos) continue;
        std::string key = binds_trim(text.substr(0, eq));
        std::string value = binds_trim(text.substr(eq + 1));
        for (int b = 0; b < GB_BUTTON_COUNT; b++)
            for (int s = 0; s < 2; s++) {
                // Keys compare case-sensitively, and the last matching line wins. "key:" with no
                // digits reads as 0 (unbound). Any value other than "key:..." or "none" leaves the
                // slot unchanged.
                if (key != key_of(b, s)) continue;
                if (value.compare(0, 4, "key:") == 0)
                    g_gb.keys[b][s] = binds_parse_int(value.c_str() + 4);
                else if (value == "none")
                    g_gb.keys[b][s] = 0;
            }
    }
}

bool gb_keys_write(const char* path) {
    if (!path) return false;
    std::string content;
    BindsRead r = binds_slurp(path, content);
    // An absent file goes on with empty content, so the file is created.
    if (r == BindsRead::Failed) return false;  // the runner's other preferences must survive
    std::vector<std::string> lines;
    binds_split_lines(content, lines, true);
    // A last piece without LF counts only when not empty; the splitter already
    // drops an empty tail, so nothing more to do here.
    for (int b = 0; b < GB_BUTTON_COUNT; b++)
        for (int s = 0; s < 2; s++) {
            std::string key = key_of(b, s);
            std::string fresh = key + (g_gb.keys[b][s] ? "=key:" + std::to_string(g_gb.keys[b][s]) : "=none");
            // Every line for the slot takes the new value: the reader lets the
            // last one win, so a stale duplicate would hide the change.
            bool replaced = false;
            for (auto& l : lines) {
                const char* p = binds_skip_blanks(l.c_str());
                // After the prefix, the next non-blank must be '='. So "keyboard.a.1" never
                // matches a line for a longer key.
                if (strncmp(p, key.c_str(), key.size()) != 0) continue;
                if (*binds_skip_blanks(p + key.size()) != '=') continue;
                l = fresh;
                replaced = true;
            }
            if (!replaced) lines.push_back(fresh);
        }
    // Lines are joined with LF only, so any CRLF endings in the old file become LF.
    return binds_replace_file(path, binds_join_lines(lines));
}

BindingCode gb_keys_get(const char* path, int button, int slot) {
    ensure_loaded(path);
    if (button < 0 || button >= GB_BUTTON_COUNT || slot < 0 || slot > 1) return 0;
    return g_gb.keys[button][slot];
}

BindingCode gb_keys_get_primary(const char* path, int button) { return gb_keys_get(path, button, 0); }

void gb_keys_set(const char* path, int button, int slot, BindingCode code) {
    // Bad indexes and codes of 512 or more are dropped before anything is loaded.
    if (button < 0 || button >= GB_BUTTON_COUNT || slot < 0 || slot > 1 || code >= 512) return;
    ensure_loaded(path);
    // A nonzero code is taken off every slot first, so no code is held twice. A zero code clears
    // only the target slot.
    if (code != 0)
        for (int b = 0; b < GB_BUTTON_COUNT; b++)
            for (int s = 0; s < 2; s++)
                if (g_gb.keys[b][s] == code) g_gb.keys[b][s] = 0;
    g_gb.keys[button][slot] = code;
    if (path) gb_keys_write(path);
}

void gb_keys_set_primary(const char* path, int button, BindingCode code) { gb_keys_set(path, button, 0, code); }

void gb_keys_reset(const char* path) {
    ensure_loaded(path);
    memcpy(g_gb.keys, DEFAULTS, sizeof g_gb.keys);
    if (path) gb_keys_write(path);
}

// Zeroes the whole table, including the loaded flag.
void gb_keys_forget() { memset(&g_gb, 0, sizeof g_gb); }
