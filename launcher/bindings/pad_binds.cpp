/*
 * Keeps gamepad mappings for each console described by a PadBindsSpec in an ini file that defaults
 * to "input.ini". A store per spec holds the shared [mapping] sources, per-controller overrides
 * from [mapping.<guid>] sections with deadzone and name flags, and the names listed in [gamepads].
 * pad_binds_store_for loads a store on first use or when the path changes, repairs doubled sources
 * and rewrites the file when needed. Every setter then changes the in-memory device and calls
 * pad_binds_save, which keeps all other sections of the file. The macro at the end gives each
 * console prefixed wrappers that pass its spec.
 */
#include "pad_binds.h"

#include "binds_io.h"

#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Prints once per path in a row: the same path again is silent, but alternating between two long
// paths prints each time. cap - 1 is the longest length that fits with the NUL.
void path_too_long(const char* path, size_t cap) {
    static std::string said;
    if (said == path) return;
    said = path;
    fprintf(stderr, "[pad_binds] not using %s: its path is %zu characters long, more than the %zu kept for it\n", path,
            strlen(path), cap - 1);
}

}  // namespace

namespace {

// PSX_INPUTS and PSX_DEFAULTS pair up by index: "triangle" defaults to "y" and "ls_up" to
// "lefty-".
const char* const PSX_INPUTS[] = {"up",    "down",     "left",    "right",   "triangle", "circle",
                                  "cross", "square",   "l1",      "l2",      "r1",       "r2",
                                  "l3",    "r3",       "start",   "select",  "ls_up",    "ls_down",
                                  "ls_left", "ls_right", "rs_up", "rs_down", "rs_left",  "rs_right"};
const char* const PSX_DEFAULTS[] = {"dpup",         "dpdown",       "dpleft",    "dpright",    "y",       "b",
                                    "a",            "x",            "leftshoulder", "lefttrigger", "rightshoulder",
                                    "righttrigger", "leftstick",    "rightstick", "start",     "back",    "lefty-",
                                    "lefty+",       "leftx-",       "leftx+",    "righty-",    "righty+", "rightx-",
                                    "rightx+"};
// A null-ended list of line prefixes; reload_into rewrites a file in which no line starts with one
// of them.
const char* const PSX_MARKERS[] = {"ls_", "rs_", nullptr};
const char* const PSX_HEADER =
    "; Corvane input mapping. PSX buttons are active when any listed\n"
    "; source is pressed. Per-device overrides live in [mapping.<guid>].\n"
    "; [gamepads] lists previously used pads (guid = display name).\n"
    "\n"
    "[controller]\n"
    "enabled = true\n"
    "device = 0\n"
    "deadzone = 3277\n"
    "\n";

const char* const SNES_INPUTS[] = {"up", "down", "left", "right", "select", "start",
                                   "a",  "b",    "x",    "y",     "l",      "r"};
const char* const SNES_DEFAULTS[] = {"dpup", "dpdown", "dpleft", "dpright", "back",         "start",
                                     "b",    "a",      "y",      "x",       "leftshoulder", "rightshoulder"};
const char* const SNES_HEADER =
    "; elmbrook input mapping. A SNES button is active when any listed\n"
    "; source is pressed. Per-device overrides live in [mapping.<guid>],\n"
    "; keyed by SDL joystick GUID so each controller keeps its own layout.\n"
    "; [gamepads] lists previously used pads (guid = display name).\n"
    "\n";

const char* const N64_INPUTS[] = {"a",        "b",       "z",        "start",     "dpad_up",    "dpad_down",
                                  "dpad_left", "dpad_right", "l",      "r",         "c_up",       "c_down",
                                  "c_left",   "c_right", "stick_up", "stick_down", "stick_left", "stick_right"};
const char* const N64_DEFAULTS[] = {"a",       "b",       "lefttrigger+", "start",  "dpup",   "dpdown",
                                    "dpleft",  "dpright", "leftshoulder", "rightshoulder", "righty-", "righty+",
                                    "rightx-", "rightx+", "lefty-",  "lefty+", "leftx-", "leftx+"};
const char* const N64_HEADER =
    "; brackwin input mapping. An N64 input is active when its listed source is\n"
    "; pressed. Per-device overrides live in [mapping.<guid>], keyed by SDL\n"
    "; joystick GUID so each controller keeps its own layout.\n"
    "; [gamepads] lists previously used pads (guid = display name).\n"
    "; Keyboard binds are NOT here \xE2\x80\x94 they stay in the runners' own input.cfg.\n"
    "\n";

// One store per spec; a store whose spec is null is free.
PadBindsStore g_stores[KUI_PAD_MAX_STORES];

// Clamps input_count to 0..PAD_BINDS_MAX_INPUTS, so every loop stays inside the mapping arrays.
int used_inputs(const PadBindsSpec* spec) {
    int n = spec->input_count;
    if (n > PAD_BINDS_MAX_INPUTS) n = PAD_BINDS_MAX_INPUTS;
    return n < 0 ? 0 : n;
}

// A null default table or entry yields "", which the rest of the file treats as unbound.
const char* default_of(const PadBindsSpec* spec, int i) {
    const char* d = spec->default_sources ? spec->default_sources[i] : nullptr;
    return d ? d : "";
}

void copy_defaults(const PadBindsSpec* spec, char mapping[][PAD_BINDS_SOURCE_BYTES]) {
    // Clears every slot, not just the used ones, so no stale text remains past input_count.
    for (int i = 0; i < PAD_BINDS_MAX_INPUTS; i++) mapping[i][0] = '\0';
    for (int i = 0; i < used_inputs(spec); i++) binds_copy(mapping[i], PAD_BINDS_SOURCE_BYTES, default_of(spec, i));
}

std::string rtrim_ws(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    return s;
}

std::string ltrim_ws(const std::string& s) {
    size_t b = 0;
    while (b < s.size() && std::isspace(static_cast<unsigned char>(s[b]))) b++;
    return s.substr(b);
}

std::string cut(const std::string& s, size_t n) { return s.size() > n ? s.substr(0, n) : s; }

void set_source(const PadBindsSpec* spec, char mapping[][PAD_BINDS_SOURCE_BYTES], const std::string& key,
                const std::string& value) {
    // The key is cut to 31 chars, lowercased and matched exactly against input_names; unknown keys
    // change nothing.
    std::string k = binds_lower(cut(key, 31));
    int hit = -1;
    for (int i = 0; i < used_inputs(spec); i++)
        if (k == spec->input_names[i]) {
            hit = i;
            break;
        }
    if (hit < 0) return;
    std::string v = cut(value, 47);
    size_t comma = v.find(',');
    // Only the first source is kept, so "a, b" stores "a". "none" and "disabled" store an empty
    // slot, which readers treat as no override.
    if (comma != std::string::npos) v.resize(comma);
    v = binds_lower(binds_trim(v));
    if (v == "none" || v == "disabled") v.clear();
    binds_copy(mapping[hit], PAD_BINDS_SOURCE_BYTES, v.c_str());
}

// The compare is exact and case-sensitive. Guids read from the file are lowercase because
// pad_binds_load lowercases section names and [gamepads] keys. A null or empty guid finds nothing.
PadBindsDevice* find_device(PadBindsStore* store, const char* guid) {
    if (!guid || !*guid) return nullptr;
    for (auto& d : store->devices)
        if (d.in_use && strcmp(d.guid, guid) == 0) return &d;
    return nullptr;
}

// Claims the first free slot for an unknown guid. The new device starts with the spec's default
// deadzone and the defaults, overlaid by the non-empty entries of the store's [mapping]. Returns
// null when every slot is in use.
PadBindsDevice* device_for(PadBindsStore* store, const char* guid) {
    if (PadBindsDevice* d = find_device(store, guid)) return d;
    for (auto& d : store->devices) {
        if (d.in_use) continue;
        memset(&d, 0, sizeof d);
        d.in_use = 1;
        d.deadzone = store->spec->default_deadzone;
        binds_copy(d.guid, sizeof d.guid, guid);
        copy_defaults(store->spec, d.mapping);
        for (int i = 0; i < used_inputs(store->spec); i++)
            if (store->mapping[i][0]) memcpy(d.mapping[i], store->mapping[i], PAD_BINDS_SOURCE_BYTES);
        return &d;
    }
    return nullptr;
}

// Puts an input back to its default when it took another input's default
// source while that input still holds it (a doubled d-pad direction).
bool repair_duplicates(const PadBindsSpec* spec, char mapping[][PAD_BINDS_SOURCE_BYTES]) {
    // The range is [dup_start, dup_start + dup_length), clipped to the used inputs. For example,
    // with defaults up=dpup and down=dpdown, a down slot holding "dpup" while up still holds
    // "dpup" goes back to "dpdown". If up had moved to another source, down would keep "dpup".
    int s = spec->dup_start > 0 ? spec->dup_start : 0;
    int e = used_inputs(spec);
    if (s + spec->dup_length < e) e = s + spec->dup_length;
    bool changed = false;
    for (int i = s; i < e; i++) {
        if (!mapping[i][0] || strcmp(mapping[i], default_of(spec, i)) == 0) continue;
        for (int j = s; j < e; j++) {
            if (j == i) continue;
            if (strcmp(default_of(spec, j), mapping[i]) == 0 && strcmp(mapping[j], mapping[i]) == 0) {
                binds_copy(mapping[i], PAD_BINDS_SOURCE_BYTES, default_of(spec, i));
                changed = true;
                break;
            }
        }
    }
    return changed;
}

// Returns the spec's existing store, or zeroes and claims a free one; with report false a full
// table fails without a message.
PadBindsStore* take_store(const PadBindsSpec* spec, bool report) {
    for (auto& s : g_stores)
        if (s.spec == spec) return &s;
    for (auto& s : g_stores)
        if (!s.spec) {
            memset(&s, 0, sizeof s);
            s.spec = spec;
            return &s;
        }
    if (report)
        fprintf(stderr, "[pad_binds] no free store for spec %p \xE2\x80\x94 raise KUI_PAD_MAX_STORES\n",
                static_cast<const void*>(spec));
    return nullptr;
}

// The order is: remember the path, load, then repair. The file is rewritten when its read is not
// Ok, when a repair changed a mapping, or when the spec has upgrade markers and no line starts
// with one after leading blanks. An absent file is created; pad_binds_save refuses a Failed one.
void reload_into(PadBindsStore* store, const char* path) {
    binds_copy(store->path, sizeof store->path, path);
    pad_binds_load(store, path);
    bool changed = repair_duplicates(store->spec, store->mapping);
    for (auto& d : store->devices)
        if (d.in_use) changed |= repair_duplicates(store->spec, d.mapping);
    std::string content;
    BindsRead r = binds_slurp(path, content);
    if (r == BindsRead::Ok && !changed) {
        if (store->spec->upgrade_markers) {
            std::vector<std::string> lines;
            binds_split_lines(content, lines, false);
            bool current = false;
            for (const auto& l : lines) {
                std::string t = ltrim_ws(l);
                for (const char* const* m = store->spec->upgrade_markers; *m && !current; m++)
                    if (t.compare(0, strlen(*m), *m) == 0) current = true;
                if (current) break;
            }
            // With PSX_MARKERS, a file whose lines never begin with "ls_" or "rs_" is saved again,
            // and the save writes every input of the spec.
            if (!current) pad_binds_save(store, path);
        }
    } else {
        pad_binds_save(store, path);
    }
    // Set even when the save fails, so the same path is not reread on each call.
    store->loaded = 1;
}

PadBindsStore* store_of(const PadBindsSpec* spec, const char* path) { return pad_binds_store_for(spec, path); }

}  // namespace

const PadBindsSpec PSX_PAD_SPEC = {PSX_INPUTS, PSX_DEFAULTS, 24, 4, 10, 9, PSX_HEADER, PSX_MARKERS, 0};
const PadBindsSpec SNES_PAD_SPEC = {SNES_INPUTS, SNES_DEFAULTS, 12, 4, 10, 0, SNES_HEADER, nullptr, 0};
const PadBindsSpec N64_PAD_SPEC = {N64_INPUTS, N64_DEFAULTS, 18, 4, 15, 0, N64_HEADER, nullptr, 4};

PadBindsStore* pad_binds_store_for(const PadBindsSpec* spec, const char* path) {
    if (!spec) return nullptr;
    // The store keeps its file's name, and saves there later: a name it cannot
    // hold whole is refused (one line, said once), never saved to cut short.
    // An empty one is what sibling_path leaves for such a name.
    if (path && (!*path || strlen(path) >= sizeof g_stores[0].path)) {
        if (*path) path_too_long(path, sizeof g_stores[0].path);
        return nullptr;
    }
    // The first store with this spec is reused. A null path never equals the stored one, so each
    // call with a null path reloads "input.ini".
    for (auto& s : g_stores) {
        if (s.spec != spec) continue;
        // A loaded store with the same path is returned as it is, without touching the file.
        if (s.loaded && path && s.path[0] && strcmp(s.path, path) == 0) return &s;
        reload_into(&s, path ? path : "input.ini");
        return &s;
    }
    PadBindsStore* s = take_store(spec, true);
    if (!s) return nullptr;
    reload_into(s, path ? path : "input.ini");
    return s;
}

// Clears loaded so the store is read again even for the same path. take_store may also claim a
// free store here without a message, which pad_binds_store_for then loads.
PadBindsStore* pad_binds_reload(const PadBindsSpec* spec, const char* path) {
    if (!spec) return nullptr;
    PadBindsStore* s = take_store(spec, false);
    if (s) s->loaded = 0;
    return pad_binds_store_for(spec, path);
}

void pad_binds_load(PadBindsStore* store, const char* path) {
    if (!store || !store->spec) return;
    const PadBindsSpec* spec = store->spec;
    // Defaults and an empty device table go in first, so a missing or unreadable file leaves a
    // store that matches the spec.
    copy_defaults(spec, store->mapping);
    memset(store->devices, 0, sizeof store->devices);
    std::string content;
    if (binds_slurp(path ? path : "input.ini", content) != BindsRead::Ok) return;
    std::vector<std::string> lines;
    binds_split_lines(content, lines, false);
    std::string section;
    PadBindsDevice* device = nullptr;
    for (const auto& raw : lines) {
        // Lines are cut to 255 bytes and trimmed; '#' and ';' start comments.
        std::string line = ltrim_ws(rtrim_ws(cut(raw, 255)));
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        if (line[0] == '[') {
            std::string name = line.substr(1);
            size_t close = name.find(']');
            if (close != std::string::npos) name.resize(close);
            // Section names are cut to 95 chars and lowercased, so "[Mapping.03ABC]" becomes
            // "mapping.03abc" and the guid is stored in lowercase.
            section = binds_lower(cut(name, 95));
            device = nullptr;
            if (section.compare(0, 8, "mapping.") == 0 && section.size() > 8)
                device = device_for(store, section.c_str() + 8);
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = rtrim_ws(line.substr(0, eq));
        std::string value = ltrim_ws(line.substr(eq + 1));
        if (section == "mapping") {
            set_source(spec, store->mapping, key, value);
        } else if (section.compare(0, 8, "mapping.") == 0 && section.size() > 8) {
            PadBindsDevice* d = find_device(store, section.c_str() + 8);
            // find_device normally returns the slot created at the header. When no slot was free,
            // both are null and the line is skipped.
            if (!d) d = device;
            if (!d || !d->in_use) continue;
            std::string k = binds_lower(cut(key, 31));
            if (k == "deadzone") {
                int v = binds_parse_int(value.c_str());
                // The device deadzone is clamped to 0..100, so "150" reads as 100 and "-5" as 0.
                d->deadzone = v < 0 ? 0 : (v > 100 ? 100 : v);
            } else if (k == "name_custom") {
                d->name_custom = binds_parse_int(value.c_str()) != 0 ? 1 : 0;
            } else if (k == "name") {
                // A name already set, such as one from [gamepads], which pad_binds_save writes
                // first, wins over this key.
                if (!d->name[0]) binds_copy(d->name, sizeof d->name, value.c_str());
            } else {
                set_source(spec, d->mapping, key, value);
            }
        } else if (section == "gamepads") {
            std::string guid = binds_lower(cut(key, 39));
            // [gamepads] creates the device and overwrites its name; guids are cut to 39 chars and
            // lowercased.
            if (PadBindsDevice* d = device_for(store, guid.c_str())) binds_copy(d->name, sizeof d->name, value.c_str());
        }
    }
}

bool pad_binds_save(PadBindsStore* store, const char* path) {
    if (!store || !store->spec) return false;
    const PadBindsSpec* spec = store->spec;
    if (!path) path = "input.ini";
    int width = spec->column_width;
    // Without a spec width, columns are as wide as the longest input name but at least 11, so
    // names of 11 chars or fewer give width 11.
    if (width < 1) {
        width = 11;
        for (int i = 0; i < used_inputs(spec); i++)
            if (static_cast<int>(strlen(spec->input_names[i])) > width) width = static_cast<int>(strlen(spec->input_names[i]));
    }

    std::string old;
    BindsRead r = binds_slurp(path, old);
    if (r == BindsRead::Failed) return false;  // never drop the runner's lines we could not read
    std::string out;
    bool skipping = false;
    std::vector<std::string> lines;
    binds_split_lines(old, lines, false);
    for (const std::string& line : lines) {
        const char* p = binds_skip_blanks(line.c_str());
        // Leading blanks are skipped before looking for '['. The managed sections ([mapping],
        // [gamepads] and any [mapping.*]) are dropped with their lines, to be written fresh below.
        // Every other line, including text before the first section, is copied as it was.
        if (*p == '[') {
            std::string name = cut(std::string(p + 1), 95);
            size_t close = name.find(']');
            if (close != std::string::npos) name.resize(close);
            name = binds_lower(name);
            if (name == "mapping" || name == "gamepads" || name.compare(0, 8, "mapping.") == 0) {
                skipping = true;
                continue;
            }
            skipping = false;
        } else if (skipping) {
            continue;
        }
        out += line;
        out += '\n';
    }
    // The header is used only when nothing survived, as with an absent or empty file, so it is
    // never added twice.
    if (out.empty() && spec->header_text) out = spec->header_text;

    char buf[256];
    bool any_named = false;
    for (const auto& d : store->devices)
        if (d.in_use && d.name[0]) any_named = true;
    // [gamepads] is written only when some device in use has a name.
    if (any_named) {
        out += "[gamepads]\n";
        for (const auto& d : store->devices)
            if (d.in_use && d.name[0]) out += binds_one_line(d.guid) + " = " + binds_one_line(d.name) + "\n";
        out += "\n";
    }
    auto put_map = [&](const char mapping[][PAD_BINDS_SOURCE_BYTES]) {
        for (int i = 0; i < used_inputs(spec); i++) {
            // An empty slot is written as "none", which set_source reads back as empty. buf cuts
            // any line longer than 255 bytes.
            snprintf(buf, sizeof buf, "%-*s = %s\n", width, spec->input_names[i], mapping[i][0] ? mapping[i] : "none");
            out += buf;
        }
    };
    out += "[mapping]\n";
    put_map(store->mapping);
    out += "\n";
    for (const auto& d : store->devices) {
        if (!d.in_use) continue;
        out += "[mapping." + binds_one_line(d.guid) + "]\n";
        // The deadzone is clamped to 0..100, the same as on load.
        int dz = d.deadzone < 0 ? 0 : (d.deadzone > 100 ? 100 : d.deadzone);
        snprintf(buf, sizeof buf, "%-*s = %d\n", width, "deadzone", dz);
        out += buf;
        snprintf(buf, sizeof buf, "%-*s = %d\n", width, "name_custom", d.name_custom ? 1 : 0);
        out += buf;
        put_map(d.mapping);
        out += "\n";
    }
    return binds_replace_file(path, out);
}

void pad_binds_get_source(const PadBindsSpec* spec, const char* path, const char* guid, int input, char* out,
                          int size) {
    if (!out || size <= 0) return;
    out[0] = '\0';
    PadBindsStore* store = store_of(spec, path);
    // Resolution order is the device's own source, then the store's [mapping], then the spec
    // default, then "(unbound)". A bad input index or a missing store gives "(unbound)".
    const char* text = "(unbound)";
    if (store && input >= 0 && input < used_inputs(spec)) {
        PadBindsDevice* d = find_device(store, guid);
        if (d && d->mapping[input][0])
            text = d->mapping[input];
        else if (store->mapping[input][0])
            text = store->mapping[input];
        else if (*default_of(spec, input))
            text = default_of(spec, input);
    }
    binds_copy(out, static_cast<size_t>(size), text);
}

bool pad_binds_set_pad_source(const PadBindsSpec* spec, const char* path, const char* guid, int input, int kind,
                              int number, int direction) {
    PadBindsStore* store = store_of(spec, path);
    // Needs a non-empty guid and a used input index; an unknown guid gets a new device.
    if (!store || !guid || !*guid || input < 0 || input >= used_inputs(spec)) return false;
    PadBindsDevice* d = device_for(store, guid);
    if (!d) return false;
    char* slot = d->mapping[input];
    // The slot is cleared first. A kind other than 1 or 2, or a button SDL cannot name, leaves it
    // empty, so the input falls back to the store's mapping.
    slot[0] = '\0';
    if (kind == 1) {
        const char* n = number >= 0 && number < SDL_CONTROLLER_BUTTON_MAX
                            ? SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(number))
                            : nullptr;
        binds_copy(slot, PAD_BINDS_SOURCE_BYTES, n ? n : "");
    } else if (kind == 2) {
        const char* n = number >= 0 && number < SDL_CONTROLLER_AXIS_MAX
                            ? SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(number))
                            : nullptr;
        // Axis names get a sign: an axis SDL names "leftx" with direction -1 gives "leftx-". An
        // unnamed axis writes "axis+" or "axis-".
        snprintf(slot, PAD_BINDS_SOURCE_BYTES, "%s%c", n && *n ? n : "axis", direction < 0 ? '-' : '+');
    }
    // Saves to the store's own path and returns true even if the save fails.
    pad_binds_save(store, store->path);
    return true;
}

void pad_binds_note_device(const PadBindsSpec* spec, const char* path, const char* guid, const char* sdl_name,
                           int deadzone) {
    PadBindsStore* store = store_of(spec, path);
    if (!store || !guid || !*guid) return;
    PadBindsDevice* d = device_for(store, guid);
    if (!d) return;
    // "Gamepad" counts as no name, so it never replaces a stored one.
    bool usable = sdl_name && *sdl_name && strcmp(sdl_name, "Gamepad") != 0;
    // A user-set name is kept unless it is empty.
    if (usable && (!d->name_custom || !d->name[0])) binds_copy(d->name, sizeof d->name, sdl_name);
    // A negative deadzone leaves the stored value unchanged; values above 100 are clamped.
    if (deadzone >= 0) d->deadzone = deadzone > 100 ? 100 : deadzone;
    pad_binds_save(store, store->path);
}

void pad_binds_set_device(const PadBindsSpec* spec, const char* path, const char* guid, const char* name,
                          int custom, int deadzone) {
    PadBindsStore* store = store_of(spec, path);
    if (!store || !guid || !*guid) return;
    PadBindsDevice* d = device_for(store, guid);
    if (!d) return;
    if (name && *name) binds_copy(d->name, sizeof d->name, name);
    d->name_custom = custom ? 1 : 0;
    // A negative deadzone means the spec default, clamped to 0..100.
    if (deadzone < 0) {
        int dz = spec->default_deadzone;
        d->deadzone = dz < 0 ? 0 : (dz > 100 ? 100 : dz);
    } else {
        d->deadzone = deadzone > 100 ? 100 : deadzone;
    }
    pad_binds_save(store, store->path);
}

void pad_binds_rename_device(const PadBindsSpec* spec, const char* path, const char* guid, const char* name) {
    if (!guid || !*guid || !name || !*name) return;
    PadBindsStore* store = store_of(spec, path);
    if (!store) return;
    PadBindsDevice* d = device_for(store, guid);
    if (!d) return;
    binds_copy(d->name, sizeof d->name, name);
    // Marking the name custom keeps later pad_binds_note_device calls from replacing it.
    d->name_custom = 1;
    pad_binds_save(store, store->path);
}

void pad_binds_forget_device(const PadBindsSpec* spec, const char* path, const char* guid) {
    PadBindsStore* store = store_of(spec, path);
    if (!store) return;
    // Unknown guids change nothing. Zeroing the slot frees it, and the device's sections disappear
    // from the saved file.
    PadBindsDevice* d = find_device(store, guid);
    if (!d) return;
    memset(d, 0, sizeof *d);
    pad_binds_save(store, store->path);
}

void pad_binds_reset_device(const PadBindsSpec* spec, const char* path, const char* guid) {
    if (!guid || !*guid) return;
    PadBindsStore* store = store_of(spec, path);
    if (!store) return;
    // Uses device_for, so an unknown guid is created and then reset. The device gets the spec
    // defaults, not the store's [mapping], and keeps its name and deadzone.
    PadBindsDevice* d = device_for(store, guid);
    if (!d) return;
    copy_defaults(spec, d->mapping);
    pad_binds_save(store, store->path);
}

int pad_binds_device_count(const PadBindsSpec* spec, const char* path) {
    PadBindsStore* store = store_of(spec, path);
    if (!store) return 0;
    int n = 0;
    // Counts slots in use; the numbering pad_binds_device_at uses runs over these same slots in
    // table order.
    for (const auto& d : store->devices)
        if (d.in_use) n++;
    return n;
}

int pad_binds_device_at(const PadBindsSpec* spec, const char* path, int n, char* guid_out, int guid_size,
                        char* name_out, int name_size) {
    PadBindsStore* store = store_of(spec, path);
    if (!store || n < 0) return 0;
    // Walks the slots in table order, so n counts only devices in use; returns 1 when the n-th one
    // exists, otherwise 0.
    for (const auto& d : store->devices) {
        if (!d.in_use) continue;
        if (n-- > 0) continue;
        if (guid_out && guid_size >= 1) binds_copy(guid_out, static_cast<size_t>(guid_size), d.guid);
        if (name_out && name_size >= 1) {
            char name[80];
            size_t len = strlen(d.guid);
            // The label falls back when the name is empty or "Gamepad". A guid of 8 or more chars
            // gives a fixed prefix followed by its last 8 characters; a shorter one gives
            // "Controller".
            if (d.name[0] && strcmp(d.name, "Gamepad") != 0)
                binds_copy(name, sizeof name, d.name);
            else if (len >= 8)
                snprintf(name, sizeof name, "Controller \xE2\x80\xA6%s", d.guid + len - 8);
            else
                binds_copy(name, sizeof name, "Controller");
            binds_copy(name_out, static_cast<size_t>(name_size), name);
        }
        return 1;
    }
    return 0;
}

void pad_binds_device_name(const PadBindsSpec* spec, const char* path, const char* guid, char* out, int size) {
    if (!out || size <= 0) return;
    out[0] = '\0';
    PadBindsStore* store = store_of(spec, path);
    if (!store) return;
    // An unknown guid leaves out empty.
    if (PadBindsDevice* d = find_device(store, guid)) binds_copy(out, static_cast<size_t>(size), d->name);
}

bool pad_binds_name_is_custom(const PadBindsSpec* spec, const char* path, const char* guid) {
    PadBindsStore* store = store_of(spec, path);
    if (!store) return false;
    PadBindsDevice* d = find_device(store, guid);
    return d && d->name_custom;
}

int pad_binds_device_deadzone(const PadBindsSpec* spec, const char* path, const char* guid) {
    // Falls back to the spec default as it stands, or to 0 with no spec; a stored value is clamped
    // to 0..100.
    int fallback = spec ? spec->default_deadzone : 0;
    if (!guid || !*guid) return fallback;
    PadBindsStore* store = store_of(spec, path);
    if (!store) return fallback;
    PadBindsDevice* d = find_device(store, guid);
    if (!d) return fallback;
    return d->deadzone < 0 ? 0 : (d->deadzone > 100 ? 100 : d->deadzone);
}

void sibling_path(const char* base, const char* file_name, char* out, size_t out_size) {
    if (!out || out_size == 0) return;
    if (!file_name || !*file_name) {
        out[0] = '\0';
        return;
    }
    std::string r;
    // "/x/y/input.cfg" with "input.ini" gives "/x/y/input.ini"; a base without '/' gives
    // "input.ini" alone.
    const char* slash = base ? strrchr(base, '/') : nullptr;
    if (slash) r.assign(base, static_cast<size_t>(slash - base + 1));
    r += file_name;
    // A result that cannot fit whole is reported and left empty, which pad_binds_store_for then
    // refuses as a path.
    if (r.size() >= out_size) {
        path_too_long(r.c_str(), out_size);
        out[0] = '\0';
        return;
    }
    binds_copy(out, out_size, r.c_str());
}

// Frees every store; the next access claims and loads them again.
void pad_binds_clear_stores() { memset(g_stores, 0, sizeof g_stores); }

// Gives each console the same wrapper set under its prefix. Each wrapper passes its spec's
// address, and that pointer is what selects the store.
#define PAD_BINDS_CONSOLE_DEFS(prefix, SPEC)                                                                     \
    PadBindsStore* prefix##_pad_binds_reload(const char* path) { return pad_binds_reload(&SPEC, path); }         \
    void prefix##_pad_binds_get_source(const char* path, const char* guid, int input, char* out, int size) {     \
        pad_binds_get_source(&SPEC, path, guid, input, out, size);                                              \
    }                                                                                                            \
    bool prefix##_pad_binds_set_pad_source(const char* path, const char* guid, int input, int kind, int number,  \
                                           int direction) {                                                      \
        return pad_binds_set_pad_source(&SPEC, path, guid, input, kind, number, direction);                      \
    }                                                                                                            \
    void prefix##_pad_binds_reset_device(const char* path, const char* guid) {                                   \
        pad_binds_reset_device(&SPEC, path, guid);                                                               \
    }                                                                                                            \
    void prefix##_pad_binds_note_device(const char* path, const char* guid, const char* sdl_name, int deadzone) { \
        pad_binds_note_device(&SPEC, path, guid, sdl_name, deadzone);                                            \
    }                                                                                                            \
    void prefix##_pad_binds_set_device(const char* path, const char* guid, const char* name, int custom,         \
                                       int deadzone) {                                                           \
        pad_binds_set_device(&SPEC, path, guid, name, custom, deadzone);                                         \
    }                                                                                                            \
    void prefix##_pad_binds_rename_device(const char* path, const char* guid, const char* name) {                \
        pad_binds_rename_device(&SPEC, path, guid, name);                                                        \
    }                                                                                                            \
    void prefix##_pad_binds_forget_device(const char* path, const char* guid) {                                  \
        pad_binds_forget_device(&SPEC, path, guid);                                                              \
    }                                                                                                            \
    int prefix##_pad_binds_device_count(const char* path) { return pad_binds_device_count(&SPEC, path); }        \
    int prefix##_pad_binds_device_at(const char* path, int n, char* guid_out, int guid_size, char* name_out,     \
                                     int name_size) {                                                            \
        return pad_binds_device_at(&SPEC, path, n, guid_out, guid_size, name_out, name_size);                    \
    }                                                                                                            \
    void prefix##_pad_binds_device_name(const char* path, const char* guid, char* out, int size) {               \
        pad_binds_device_name(&SPEC, path, guid, out, size);                                                     \
    }                                                                                                            \
    bool prefix##_pad_binds_name_is_custom(const char* path, const char* guid) {                                 \
        return pad_binds_name_is_custom(&SPEC, path, guid);                                                      \
    }                                                                                                            \
    int prefix##_pad_binds_device_deadzone(const char* path, const char* guid) {                                 \
        return pad_binds_device_deadzone(&SPEC, path, guid);                                                     \
    }

PAD_BINDS_CONSOLE_DEFS(psx, PSX_PAD_SPEC)
PAD_BINDS_CONSOLE_DEFS(snes, SNES_PAD_SPEC)
PAD_BINDS_CONSOLE_DEFS(n64, N64_PAD_SPEC)

const char* snes_pad_alias(const char* name) {
    // Names longer than 23 chars are rejected. Matching is case-insensitive, so "LB" gives
    // "leftshoulder" and "DPadUp" gives "dpup"; unknown names give null.
    if (!name || !*name || strlen(name) > 23) return nullptr;
    static const char* const table[][2] = {
        {"dpadup", "dpup"}, {"dpaddown", "dpdown"}, {"dpadleft", "dpleft"}, {"dpadright", "dpright"},
        {"a", "a"}, {"b", "b"}, {"x", "x"}, {"y", "y"}, {"back", "back"}, {"start", "start"}, {"guide", "guide"},
        {"l1", "leftshoulder"}, {"lb", "leftshoulder"}, {"r1", "rightshoulder"}, {"rb", "rightshoulder"},
        {"l2", "lefttrigger"}, {"r2", "righttrigger"}, {"l3", "leftstick"}, {"r3", "rightstick"},
    };
    std::string low = binds_lower(name);
    for (const auto& row : table)
        if (low == row[0]) return row[1];
    return nullptr;
}

int snes_pad_slot_input(int slot) {
    // Slot i maps to an index of SNES_INPUTS: slots 0-3 go to the directions, 4 to 6 ("a"), 10 to
    // 5 ("start") and 11 to 4 ("select"). Slots outside 0-11 give -1.
    static const int map[12] = {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 5, 4};
    return slot >= 0 && slot < 12 ? map[slot] : -1;
}
