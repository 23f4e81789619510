// Settings of a Super Nintendo host kept in its own config.ini: read before
// the launcher opens, changed keys written back after it closes.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ini_writer.h"
#include "launcher.h"
#include "binds_io.h"
#include "launcher_files.h"

namespace {

// TEXT is copied as a string; OUTPUT, VSYNC and ASPECT map words to stored numbers; INTEGER and
// BOOLEAN are parsed as bounded integers.
enum Kind { INTEGER, BOOLEAN, TEXT, OUTPUT, VSYNC, ASPECT };

// Each row addresses one LauncherSettings field by byte offset and size. gate points to a
// LauncherConfig flag, and a null gate leaves the row always active.
struct SnesIniKey {
    const char* section;
    const char* key;
    size_t offset;
    size_t size;
    int32_t LauncherConfig::*gate;
    Kind kind;
    int min, max;
};

// Expands to two initializers: the field's offset and its size.
#define FIELD(f) offsetof(LauncherSettings, f), sizeof(LauncherSettings::f)
// Addresses element i of an array field: device[1] sits at the offset of device plus one element's
// size.
#define PFIELD(f, i) offsetof(LauncherSettings, f) + (i) * sizeof(LauncherSettings::f[0]), sizeof(LauncherSettings::f[0])

// Every non-text field is read and written as an int through memcpy. min and max bound both what
// is imported and what is exported.
const SnesIniKey kKeys[] = {
    {"Graphics", "WindowScale", FIELD(window_scale), nullptr, INTEGER, 1, 8},
    {"Graphics", "Fullscreen", FIELD(fullscreen_mode), nullptr, INTEGER, 0, 2},
    {"Graphics", "IgnoreAspectRatio", FIELD(ignore_aspect_ratio), nullptr, BOOLEAN, 0, 1},
    {"Graphics", "LinearFiltering", FIELD(linear_filter), nullptr, BOOLEAN, 0, 1},
    {"Graphics", "OutputMethod", FIELD(video_backend), nullptr, OUTPUT, 0, 2},
    {"Graphics", "Shader", FIELD(shader_preset), &LauncherConfig::shader_offered, TEXT, 0, 0},
    {"Graphics", "DisplayAspect", FIELD(aspect_index), &LauncherConfig::display_aspect_offered, ASPECT, 0, 2},
    {"Graphics", "FrameBlend", FIELD(frame_blend), &LauncherConfig::frame_blend_offered, BOOLEAN, 0, 1},
    {"Graphics", "VSync", FIELD(vsync_mode), &LauncherConfig::vsync_offered, VSYNC, 1, 3},
    {"Graphics", "Renderer", FIELD(renderer_id), &LauncherConfig::renderer_offered, TEXT, 0, 0},
    {"Sound", "EnableAudio", FIELD(audio_enabled), nullptr, BOOLEAN, 0, 1},
    {"Sound", "AudioFreq", FIELD(sample_rate), nullptr, INTEGER, 8000, 96000},
    {"Sound", "Volume", FIELD(volume), nullptr, INTEGER, 0, 100},
    {"Sound", "Msu1Enabled", FIELD(msu1_music), &LauncherConfig::msu1_offered, BOOLEAN, 0, 1},
    {"Sound", "Msu1Dir", FIELD(msu1_folder), &LauncherConfig::msu1_offered, TEXT, 0, 0},
    {"General", "SkipLauncher", FIELD(skip_launcher), nullptr, BOOLEAN, 0, 1},
    {"General", "RunAhead", FIELD(run_ahead), &LauncherConfig::run_ahead_offered, INTEGER, 0, 4},
    {"Rewind", "Enabled", FIELD(rewind_enabled), &LauncherConfig::rewind_offered, BOOLEAN, 0, 1},
    {"Rewind", "Depth", FIELD(rewind_buffer), &LauncherConfig::rewind_offered, INTEGER, 1, 600},
    {"Rewind", "Interval", FIELD(rewind_interval), &LauncherConfig::rewind_offered, INTEGER, 1, 60},
    {"Controller", "SourceP1", PFIELD(device, 0), nullptr, INTEGER, 0, 2},
    {"Controller", "SourceP2", PFIELD(device, 1), nullptr, INTEGER, 0, 2},
    {"GamepadMap", "Deadzone", PFIELD(stick_deadzone, 0), nullptr, INTEGER, 0, 100},
    {"GamepadMap", "DeadzoneP2", PFIELD(stick_deadzone, 1), nullptr, INTEGER, 0, 100},
    {"Controller", "GuidP1", PFIELD(pad_guid, 0), nullptr, TEXT, 0, 0},
    {"Controller", "GuidP2", PFIELD(pad_guid, 1), nullptr, TEXT, 0, 0},
};

// A gated row whose host flag is zero is skipped on both import and export.
bool row_on(const SnesIniKey& k, const LauncherConfig* c) { return !k.gate || (c->*k.gate) != 0; }

// The host's file, or config.ini beside the executable like every launcher file.
std::string ini_path(const LauncherConfig* c) {
    // Uses the same fallback as the launcher; without an executable directory it uses a relative
    // "config.ini".
    if (c->config_ini_path && *c->config_ini_path) return c->config_ini_path;
    std::string dir;
    if (launcher_exe_dir(dir)) return dir + (dir.back() == '/' ? "" : "/") + "config.ini";
    return "config.ini";
}

bool parse_integer(const char* v, int lo, int hi, int* out) {
    // Rejects empty input, trailing characters and out-of-range numbers rather than clamping: "80"
    // passes, while "80x" and a Volume of 150 are ignored.
    if (!*v) return false;
    char* end = nullptr;
    long n = std::strtol(v, &end, 10);
    if (*end || n < lo || n > hi) return false;
    *out = int(n);
    return true;
}

bool parse_value(const SnesIniKey& k, const char* v, int* out) {
    auto eq = [&](const char* s) { return text_equal_nocase(v, s); };
    switch (k.kind) {
        case BOOLEAN:
            // Booleans accept true or false in any case, as well as 0 or 1.
            if (eq("true")) { *out = 1; return true; }
            if (eq("false")) { *out = 0; return true; }
            return parse_integer(v, k.min, k.max, out);
        case OUTPUT:
            if (eq("SDL")) { *out = 0; return true; }
            if (eq("SDL-Software")) { *out = 1; return true; }
            if (eq("OpenGL")) { *out = 2; return true; }
            return false;
        case VSYNC:
            // Stored as 1 for on, 2 for off and 3 for adaptive, so the file's "0" becomes 2,
            // inside the row's 1..3 range.
            if (eq("adaptive")) { *out = 3; return true; }
            if (eq("0") || eq("false")) { *out = 2; return true; }
            if (eq("1") || eq("true")) { *out = 1; return true; }
            return false;
        case ASPECT:
            // Several spellings read as each value, but export writes the ratio form: "CRT" reads
            // as 0 and is written back as "4:3" once it changes.
            if (eq("4:3") || eq("CRT") || eq("0")) { *out = 0; return true; }
            if (eq("8:7") || eq("SquarePixels") || eq("1")) { *out = 1; return true; }
            if (eq("1:1") || eq("SquareFrame") || eq("2")) { *out = 2; return true; }
            return false;
        default:
            return parse_integer(v, k.min, k.max, out);
    }
}

std::string format_value(const SnesIniKey& k, const LauncherSettings* s) {
    const char* base = reinterpret_cast<const char*>(s) + k.offset;
    // Takes bytes up to the first NUL, or the whole field when it has none.
    if (k.kind == TEXT) return std::string(base, strnlen(base, k.size));
    int v;
    std::memcpy(&v, base, sizeof v);
    char buf[32];
    switch (k.kind) {
        // Values outside the known ones are written as the first form: "SDL", "1" or "4:3".
        case OUTPUT: return v == 1 ? "SDL-Software" : (v == 2 ? "OpenGL" : "SDL");
        case VSYNC: return v == 3 ? "adaptive" : (v == 2 ? "0" : "1");
        case ASPECT: return v == 1 ? "8:7" : (v == 2 ? "1:1" : "4:3");
        default: std::snprintf(buf, sizeof buf, "%d", v); return buf;
    }
}

void trim(std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    size_t e = s.find_last_not_of(" \t\r\n");
    // A string that is all whitespace becomes empty.
    s = b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

}  // namespace

void import_snes_config(LauncherSettings* s, const LauncherConfig* c) {
    // Only a Super Nintendo config is read; otherwise the settings stay as they are.
    if (!s || !config_is_snes(c)) return;
    const std::string path = ini_path(c);
    // A UTF-16 file (or the like) holds no key of ours, and the changed keys
    // are not written into it later.
    FILE* f = launcher_open_text(path.c_str(), nullptr, BINDS_MAX_FILE_BYTES);
    if (!f) return;
    char buf[2048];
    std::string section;
    bool too_long = false;
    while (read_text_line(f, buf, sizeof buf, &too_long)) {
        if (too_long) continue;  // no key or value of ours is this long
        std::string line = buf;
        trim(line);
        // Lines starting with # or ; are whole-line comments.
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        if (line[0] == '[') {
            // "[ Graphics ]" names the Graphics section; a header without ']'
            // names none, so its keys match no row.
            size_t close = line.find(']');
            section = close == std::string::npos ? std::string() : line.substr(1, close - 1);
            trim(section);
            // Section names are capped at 63 characters before they are matched.
            if (section.size() > 63) section.resize(63);
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        // Splits at the first '=', so a value may itself contain '='.
        std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        trim(key);
        trim(value);
        for (const SnesIniKey& k : kKeys) {
            // Section and key match without regard to case.
            if (!row_on(k, c) || !text_equal_nocase(section.c_str(), k.section) || !text_equal_nocase(key.c_str(), k.key))
                continue;
            char* base = reinterpret_cast<char*>(s) + k.offset;
            if (k.kind == TEXT) {
                // A text too long for its field, terminator included, is ignored rather than cut,
                // so the field keeps its earlier value.
                if (value.size() < k.size) copy_text_bounded(base, k.size, value.c_str());
            } else {
                // A comment may follow a number or a word: "Volume = 80 ; loud".
                std::string bare = value.substr(0, value.find_first_of("#;"));
                trim(bare);
                int v;
                // A value that fails to parse leaves the field unchanged.
                if (parse_value(k, bare.c_str(), &v)) std::memcpy(base, &v, sizeof v);
            }
            // Only the first matching row takes the value.
            break;
        }
    }
    std::fclose(f);
}

// Writes only keys whose live value differs from the before snapshot, so keys the user never
// touched stay as they are in the file.
void export_snes_config(const LauncherSettings* live, const LauncherSettings* before, const LauncherConfig* c) {
    if (!live || !before || !config_is_snes(c)) return;
    const std::string path = ini_path(c);
    for (const SnesIniKey& k : kKeys) {
        if (!row_on(k, c)) continue;
        const char* now = reinterpret_cast<const char*>(live) + k.offset;
        const char* was = reinterpret_cast<const char*>(before) + k.offset;
        if (k.kind == TEXT) {
            // A text that runs past its field is no text we know; one with a
            // line break would add lines of its own to the file.
            if (!std::memchr(now, '\0', k.size) || !std::memchr(was, '\0', k.size)) continue;
            if (std::strcmp(now, was) == 0 || std::strpbrk(now, "\r\n")) continue;
        } else {
            int a, b;
            std::memcpy(&a, now, sizeof a);
            std::memcpy(&b, was, sizeof b);
            // An unchanged value, or one outside the row's min..max, is not written.
            if (a == b || a < k.min || a > k.max) continue;
        }
        // Each changed key is written on its own by section and key.
        binds_write_ini_value(path.c_str(), k.section, k.key, format_value(k, live).c_str());
    }
    // A device change also writes the matching EnableGamepad key, set to true only for device 2.
    // SourceP1 going from 0 to 2 writes SourceP1=2 and EnableGamepad1=true.
    for (int p = 0; p < 2; ++p) {
        if (live->device[p] == before->device[p]) continue;
        binds_write_ini_value(path.c_str(), "GamepadMap", p == 0 ? "EnableGamepad1" : "EnableGamepad2",
                              live->device[p] == 2 ? "true" : "false");
    }
}

bool config_is_snes(const LauncherConfig* c) {
    // Needs a console name that matches "SUPER NINTENDO" without regard to case; a null config or
    // a null name is not a Super Nintendo config.
    return c && c->console_name && text_equal_nocase_locale(c->console_name, "SUPER NINTENDO");
}
