#include "runtime/session/settings.h"

#include <strings.h>
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <set>
#include <string>

#include <SDL.h>

#include "launcher/core/launcher_files.h"
#include "launcher/core/launcher_types.h"
#include "runtime/adapter/game_descriptor.h"
#include "runtime/adapter/widescreen_ops.h"
#include "runtime/exec/glue.h"
#include "runtime/files/atomic_file.h"
#include "runtime/files/number_text.h"
#include "runtime/files/read_file.h"
#include "runtime/files/text_lines.h"
#include "runtime/session/input_config.h"
#include "runtime/session/presentation.h"
#include "runtime/session/rewind.h"
#include "runtime/session/session_paths.h"
#include "runtime/sound/audio_output.h"

RuntimeSettings g_settings;
int32_t g_states_slot = 1;
int g_classic_widescreen = 0;
int g_classic_widescreen_columns = 8;

namespace {

// What the game's default video mode left for the two widescreen defaults.
int32_t g_default_ws_enabled = 0;
int32_t g_default_ws_aspect = 0;

const char* const ASPECT_NAMES[4] = {"fit", "16:9", "21:9", "32:9"};

enum Section { SEC_NONE, SEC_VIDEO, SEC_AUDIO, SEC_LAUNCHER, SEC_MODS_WS, SEC_REWIND, SEC_INPUT };

// Optionally signed decimal after optional white space; stops at the first
// non-digit, so a trailing comment does no harm; no number reads as 0. A
// number past 32 bits is held at the nearest end instead of wrapping
// (4294967340 would otherwise read as 44).
int32_t read_number(const char* text) { return static_cast<int32_t>(read_leading_number(text, INT32_MIN, INT32_MAX)); }

bool starts_with_number(const char* text) {
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  if (*text == '+' || *text == '-') ++text;
  return *text >= '0' && *text <= '9';
}

// The value without a comment after it ("40   ; Start" is 40): what must be
// a number as the program writes numbers.
std::string without_comment(const char* value) {
  std::string text(value, strcspn(value, "#;"));
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  return text;
}

// Lines of one read of settings.ini that were not understood. Each is named
// once in the run (the file is read again after the launcher and at each mod
// save), and one read names a few at most.
class LineNotes {
 public:
  explicit LineNotes(const char* path) : path_(path) {}
  ~LineNotes() {
    if (unnamed_ > 0) say(std::string(path_) + ": " + std::to_string(unnamed_) + " more lines not understood");
  }
  void at(int line) { line_ = line; }
  // what: the key and why, or why alone for the whole line.
  void note(const std::string& what) {
    if (named_ == MAX_NAMED) {
      ++unnamed_;
      return;
    }
    if (say(std::string(path_) + " line " + std::to_string(line_) + ": " + what)) ++named_;
  }

 private:
  static constexpr int MAX_NAMED = 8;
  // True when the text was said now, false when it was said before.
  static bool say(const std::string& text) {
    static std::set<std::string> said;
    if (!said.insert(text).second) return false;
    fprintf(stderr, "[config] %s\n", text.c_str());
    return true;
  }
  const char* path_;
  int line_ = 0;
  int named_ = 0;
  int unnamed_ = 0;
};

void strip(char*& begin) {
  while (*begin == ' ' || *begin == '\t') ++begin;
  size_t n = strlen(begin);
  while (n > 0 && (begin[n - 1] == ' ' || begin[n - 1] == '\t' || begin[n - 1] == '\r' || begin[n - 1] == '\n'))
    begin[--n] = '\0';
}

// How a pad binding's value reads: as the program writes it, taken in
// another form (the index's number followed by more), or none of them (the
// binding is then none).
enum class BindingRead { exact, lenient, not_a_binding };

BindingRead read_pad_binding(PadBinding* b, const char* value) {
  *b = {PAD_BIND_NONE, 0, 0};
  long long index = 0;
  if (strncmp(value, "button:", 7) == 0) {
    *b = {PAD_BIND_BUTTON, read_number(value + 7), 0};
    if (!starts_with_number(value + 7)) return BindingRead::not_a_binding;
    return parse_whole_number(value + 7, 0, INT32_MAX, &index) ? BindingRead::exact : BindingRead::lenient;
  }
  if (strncmp(value, "axis:", 5) == 0) {
    const char* last_colon = strrchr(value, ':');
    int32_t sign = last_colon[1] == '-' ? -1 : 1;
    *b = {PAD_BIND_AXIS, read_number(value + 5), sign};
    if (!starts_with_number(value + 5)) return BindingRead::not_a_binding;
    // "axis:N", "axis:N:+" or "axis:N:-".
    const char* colon = strchr(value + 5, ':');
    const std::string number = colon ? std::string(value + 5, colon) : std::string(value + 5);
    const bool sign_written = !colon || !strcmp(colon, ":+") || !strcmp(colon, ":-");
    return sign_written && parse_whole_number(number.c_str(), 0, INT32_MAX, &index) ? BindingRead::exact
                                                                                     : BindingRead::lenient;
  }
  return strcmp(value, "none") == 0 ? BindingRead::exact : BindingRead::not_a_binding;
}

std::string binding_text(const PadBinding& b) {
  if (b.kind == PAD_BIND_BUTTON) return "button:" + std::to_string(b.index);
  if (b.kind == PAD_BIND_AXIS) return "axis:" + std::to_string(b.index) + (b.sign < 0 ? ":-" : ":+");
  return "none";
}

// The sections from SEC_VIDEO on, in their order; then [input.p1] to [input.p6].
const char* const SECTION_NAMES[] = {"video", "audio", "launcher", "mods.widescreen", "rewind"};
static_assert(std::size(SECTION_NAMES) == SEC_INPUT - SEC_VIDEO);

// The section a header names and, for an input section, its player;
// any_case compares the names case-blind, to name a header written in
// another case.
Section section_named(const char* name, bool any_case, int* player) {
  auto same = [any_case](const char* a, const char* b) { return (any_case ? strcasecmp(a, b) : strcmp(a, b)) == 0; };
  for (size_t i = 0; i < std::size(SECTION_NAMES); ++i)
    if (same(name, SECTION_NAMES[i])) return static_cast<Section>(SEC_VIDEO + i);
  if (strlen(name) == 8 && name[7] >= '1' && name[7] <= '6' && same(std::string(name, 7).c_str(), "input.p")) {
    *player = name[7] - '1';
    return SEC_INPUT;
  }
  return SEC_NONE;
}

// The keys each section reads ("key." and "pad." with a button name in the
// input sections).
const char* const VIDEO_KEYS[] = {"window_scale", "fullscreen",       "linear_filter",
                                  "widescreen",   "widescreen_cells", nullptr};
const char* const AUDIO_KEYS[] = {"volume", nullptr};
const char* const LAUNCHER_KEYS[] = {"skip_launcher", nullptr};
const char* const MODS_KEYS[] = {"enabled", "aspect", nullptr};
const char* const REWIND_KEYS[] = {"enabled", "depth", "interval", nullptr};
const char* const INPUT_KEYS[] = {"device", "pad_type", "deadzone", nullptr};

// The key of this section that key is in another case, or "" when none.
std::string known_key_in_other_case(Section section, const char* key) {
  const char* const* keys = section == SEC_VIDEO      ? VIDEO_KEYS
                            : section == SEC_AUDIO    ? AUDIO_KEYS
                            : section == SEC_LAUNCHER ? LAUNCHER_KEYS
                            : section == SEC_MODS_WS  ? MODS_KEYS
                            : section == SEC_REWIND   ? REWIND_KEYS
                            : section == SEC_INPUT    ? INPUT_KEYS
                                                      : nullptr;
  if (!keys) return "";
  for (; *keys; ++keys)
    if (!strcasecmp(key, *keys)) return *keys;
  if (section == SEC_INPUT && strlen(key) > 4) {
    const char* form = !strncasecmp(key, "key.", 4) ? "key." : !strncasecmp(key, "pad.", 4) ? "pad." : nullptr;
    for (int b = 0; form && b < PAD_BUTTONS; ++b)
      if (!strcasecmp(key + 4, pad_button_name(b))) return form + std::string(pad_button_name(b));
  }
  return "";
}

// False when the section reads no such key.
bool apply_key(Section section, int player, const char* key, const char* value, LineNotes& notes) {
  // A number key: the number as read, and a line when the text is not a
  // whole number as the program writes them (the value read is then that of
  // the lenient reading: 0 for no number, the leading number otherwise).
  NumberRead read = NumberRead::ok;
  auto read_as = [&](int32_t v) {
    if (read == NumberRead::out_of_range) return " is out of range; read as " + std::to_string(v);
    if (read == NumberRead::not_a_number)
      return starts_with_number(value) ? " is not a whole number; read as " + std::to_string(v)
                                       : std::string(" is not a number; read as 0");
    return std::string();
  };
  auto number_read = [&]() {
    long long whole = 0;
    read = read_whole_number(without_comment(value).c_str(), INT32_MIN, INT32_MAX, &whole);
    return read_number(value);
  };
  auto number = [&]() {
    const int32_t v = number_read();
    if (read != NumberRead::ok) notes.note(key + read_as(v));
    return v;
  };
  // The same for a key whose user takes a range: a number outside it is
  // kept as read, and the line says what it is used as (outcome, given the
  // nearer end of the range), however the number was read.
  auto ranged = [&](long long min, long long max, auto outcome) {
    const int32_t v = number_read();
    if (v >= min && v <= max) {
      if (read != NumberRead::ok) notes.note(key + read_as(v));
      return v;
    }
    // A number past 32 bits is named as written: the 32-bit end it reads as
    // is used no more than the text is.
    const std::string how = read == NumberRead::not_a_number ? read_as(v) + ","
                            : read == NumberRead::out_of_range ? " is " + without_comment(value) + ","
                                                                : " is " + std::to_string(v) + ",";
    notes.note(key + how + " outside " + std::to_string(min) + " to " + std::to_string(max) + "; " +
               outcome(v < min ? min : max));
    return v;
  };
  const auto used_as_nearest = [](long long nearest) { return "used as " + std::to_string(nearest); };
  switch (section) {
    case SEC_VIDEO:
      if (!strcmp(key, "window_scale"))
        g_settings.window_scale = ranged(WINDOW_SCALE_MIN, WINDOW_SCALE_MAX, used_as_nearest);
      else if (!strcmp(key, "fullscreen")) {
        int32_t v = ranged(0, 2, [](long long nearest) { return "read as " + std::to_string(nearest); });
        g_settings.fullscreen = v < 0 ? 0 : v > 2 ? 2 : v;
      } else if (!strcmp(key, "linear_filter")) g_settings.linear_filter = number();
      else if (!strcmp(key, "widescreen")) g_settings.widescreen = number();
      else if (!strcmp(key, "widescreen_cells")) g_settings.widescreen_cells = number();
      else return false;
      return true;
    case SEC_AUDIO:
      if (!strcmp(key, "volume")) g_settings.volume = ranged(0, 100, used_as_nearest);
      else return false;
      return true;
    case SEC_LAUNCHER:
      if (!strcmp(key, "skip_launcher")) g_settings.skip_launcher = number();
      else return false;
      return true;
    case SEC_MODS_WS:
      if (!strcmp(key, "enabled"))
        g_settings.mods_widescreen_enabled = ranged(0, 1, [](long long) { return std::string("read as 0"); }) == 1;
      else if (!strcmp(key, "aspect")) {
        int a = widescreen_aspect_parse(value);
        if (a < 0) notes.note(key + std::string(" is not fit, adaptive, 16:9, 21:9 or 32:9; read as fit"));
        g_settings.mods_widescreen_aspect = a < 0 ? 0 : a;
      } else return false;
      return true;
    case SEC_REWIND:
      if (!strcmp(key, "enabled")) g_settings.rewind_enabled = number() != 0;
      else if (!strcmp(key, "depth"))
        g_settings.rewind_depth = ranged(REWIND_DEPTH_MIN, REWIND_DEPTH_MAX, used_as_nearest);
      else if (!strcmp(key, "interval"))
        g_settings.rewind_interval = ranged(REWIND_INTERVAL_MIN, REWIND_INTERVAL_MAX, used_as_nearest);
      else return false;
      return true;
    case SEC_INPUT: {
      PlayerInputConfig& c = g_input_config[player];
      if (!strcmp(key, "device")) c.device = number();
      else if (!strcmp(key, "pad_type"))
        c.pad_type = ranged(0, 1, [](long long) { return std::string("used as 0, three buttons"); });
      else if (!strcmp(key, "deadzone")) c.deadzone = ranged(0, 100, used_as_nearest);
      else if (!strncmp(key, "key.", 4) && pad_button_index(key + 4) >= 0)
        c.keys[pad_button_index(key + 4)] = ranged(0, 511, [](long long) { return std::string("no key"); });
      else if (!strncmp(key, "pad.", 4) && pad_button_index(key + 4) >= 0) {
        PadBinding& binding = c.pad_bindings[pad_button_index(key + 4)];
        const BindingRead read = read_pad_binding(&binding, value);
        if (read != BindingRead::exact)
          notes.note(key + std::string(" is not button:N, axis:N:+, axis:N:- or none; read as ") +
                     (read == BindingRead::lenient ? binding_text(binding) : "none"));
      } else return false;
      return true;
    }
    case SEC_NONE:
      break;
  }
  return false;
}

// False when the file holds a line that is none of blank, comment, [section]
// or key = value (or is too long to be one): what it holds is not ours to drop.
bool settings_file_parses(FILE* f) {
  char line[512];
  bool too_long = false;
  while (read_text_line(f, line, sizeof line, &too_long)) {
    char* text = line;
    strip(text);
    if (*text == '#' || *text == ';') continue;
    if (too_long) return false;
    if (!*text) continue;
    if (*text == '[' ? !strchr(text, ']') : !strchr(text, '=')) return false;
  }
  return !ferror(f);
}

// A failed write of settings.ini: the caller's note when it has one (the
// menu's), else the writer's own words, then which file and why.
void say_not_written(const char* note, const char* path, const char* why) {
  if (note) fprintf(stderr, "%s: %s: %s\n", note, path, why);
  else fprintf(stderr, "[config] could not write %s: %s\n", path, why);
}

// True when the file at path is to be kept aside before settings.ini is
// written over it: it is there and cannot be read as settings. Only a regular
// file can be lost to the write (a missing one has nothing to lose, anything
// else fails the write on its own).
bool settings_to_keep(const char* path) {
  struct stat st;
  if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // One in another encoding holds no line of ours.
  FILE* f = file_open_text(path, nullptr, SETTINGS_FILE_MAX_BYTES);
  bool parses = f && settings_file_parses(f);
  if (f) fclose(f);
  return !parses;
}

// Keeps such a file under the first free backup name beside it (through a
// link, beside the file the link leads to; the link stays).
bool keep_unparsed_settings(const char* path, WriteFailureStreak* streak, const char* note) {
  std::string backup;
  FileWriteError error;
  if (file_move_aside(path, &backup, &error)) {
    fprintf(stderr, "[config] %s could not be read as settings; kept it as %s\n", path, backup.c_str());
    return true;
  }
  // Gone since it was looked at: nothing to keep.
  if (error.missing()) return true;
  if (!streak || streak->failed()) {
    if (note) fprintf(stderr, "%s: ", note);
    else fprintf(stderr, "[config] ");
    fprintf(stderr, "%s could not be read as settings nor kept aside (%s); not writing over it\n", path,
            error.reason());
  }
  return false;
}

}  // namespace

int widescreen_default_parse(const char* text) {
  int32_t enabled, aspect;
  if (!text || !strcmp(text, "off")) {
    enabled = 0;
    aspect = 0;
  } else {
    int a = widescreen_aspect_parse(text);
    if (a < 0) return 0;
    enabled = 1;
    aspect = a;
  }
  g_default_ws_enabled = enabled;
  g_default_ws_aspect = aspect;
  return 1;
}

int widescreen_aspect_parse(const char* text) {
  if (!text) return -1;
  if (!strcmp(text, "adaptive") || !strcmp(text, "fit")) return 0;
  for (int i = 1; i < 4; ++i)
    if (!strcmp(text, ASPECT_NAMES[i])) return i;
  return -1;
}

const char* widescreen_aspect_name(int n) { return (n >= 0 && n < 4) ? ASPECT_NAMES[n] : "fit"; }

void settings_defaults() {
  g_settings = RuntimeSettings{2, 0, 0, 0, 8, g_default_ws_enabled, g_default_ws_aspect, 100, 0, 1, 60, 6};
}

int settings_load(const char* path) {
  if (!path) return 0;
  // What cannot be read leaves the defaults, as a missing file does; the
  // file is read again after the launcher, so its line is said once.
  // One in another encoding than UTF-8 is refused whole: none of its lines
  // would read as one of ours. It is kept aside before it is written over.
  FILE* f = file_open_optional("[config]", path, true, SETTINGS_FILE_MAX_BYTES, true);
  if (!f) return 0;
  Section section = SEC_NONE;
  int player = 0;
  LineNotes notes(path);
  char line[512];
  bool too_long = false;
  for (int number = 1; read_text_line(f, line, sizeof line, &too_long); ++number) {
    notes.at(number);
    char* text = line;
    strip(text);
    // No setting is this long: the whole line is skipped, comment or not.
    // Its tail is not read as a line of its own, which could take a setting
    // out of the middle of a comment or a value.
    if (too_long) {
      if (*text != '#' && *text != ';') notes.note("longer than 511 characters; skipped");
      continue;
    }
    if (!*text || *text == '#' || *text == ';') continue;
    if (*text == '[') {
      char* close = strchr(text, ']');
      if (!close) {
        notes.note("a section header without ']'; ignored");
        continue;
      }
      *close = '\0';
      const char* name = text + 1;
      section = section_named(name, false, &player);
      // Names are compared as written: a known one in another case is no
      // section of ours, and its keys are not read.
      int other_player = 0;
      if (const Section other = section == SEC_NONE ? section_named(name, true, &other_player) : SEC_NONE;
          other != SEC_NONE) {
        const std::string known = other == SEC_INPUT ? "input.p" + std::to_string(other_player + 1)
                                                     : SECTION_NAMES[other - SEC_VIDEO];
        notes.note("[" + std::string(name) + "] is not [" + known +
                   "] (names are compared in their case); its keys are ignored");
      }
      continue;
    }
    char* eq = strchr(text, '=');
    if (!eq) {
      notes.note("neither a [section] header nor key = value; skipped");
      continue;
    }
    *eq = '\0';
    char* key = text;
    char* value = eq + 1;
    strip(key);
    strip(value);
    if (!apply_key(section, player, key, value, notes)) {
      const std::string known = known_key_in_other_case(section, key);
      if (!known.empty())
        notes.note(key + std::string(" is not ") + known + " (names are compared in their case); ignored");
    }
  }
  fclose(f);
  return 1;
}

int settings_save(const char* path, WriteFailureStreak* streak, const char* failure_note) {
  if (!path) return 0;
  // Built whole, then put in place: a failed write keeps the old file.
  AtomicFile file(path);
  FILE* f = file.stream();
  if (!f) {
    if (!streak || streak->failed()) say_not_written(failure_note, path, strerror(ENOMEM));
    return 0;
  }
  const RuntimeSettings& s = g_settings;
  fprintf(f, "# tessary launcher settings. Edited by the launcher;\n"
             "# hand-editable. SDL scancodes are numeric (see SDL_scancode).\n\n");
  fprintf(f, "[video]\nwindow_scale = %d\nfullscreen = %d\nlinear_filter = %d\nwidescreen = %d\nwidescreen_cells = %d\n\n",
          s.window_scale, s.fullscreen, s.linear_filter, s.widescreen, s.widescreen_cells);
  fprintf(f, "[audio]\nvolume = %d\n\n", s.volume);
  fprintf(f, "[launcher]\nskip_launcher = %d\n\n", s.skip_launcher);
  fprintf(f, "[rewind]\nenabled = %d\ndepth = %d\ninterval = %d\n\n", s.rewind_enabled, s.rewind_depth,
          s.rewind_interval);
  fprintf(f, "[mods.widescreen]\nenabled = %d\naspect = %s\n\n", s.mods_widescreen_enabled,
          widescreen_aspect_name(s.mods_widescreen_aspect));
  for (int p = 0; p < INPUT_PLAYERS; ++p) {
    const PlayerInputConfig& c = g_input_config[p];
    fprintf(f, "[input.p%d]\n", p + 1);
    fprintf(f, "device = %d        ; 0 none, 1 keyboard, 2 gamepad, 3 both\n", c.device);
    fprintf(f, "pad_type = %d      ; 0 = 3-button, 1 = 6-button\n", c.pad_type);
    fprintf(f, "deadzone = %d\n", c.deadzone);
    for (int b = 0; b < PAD_BUTTONS; ++b) fprintf(f, "key.%s = %d\n", pad_button_name(b), c.keys[b]);
    for (int b = 0; b < PAD_BUTTONS; ++b) {
      const PadBinding& pb = c.pad_bindings[b];
      if (pb.kind == PAD_BIND_BUTTON)
        fprintf(f, "pad.%s = button:%d\n", pad_button_name(b), pb.index);
      else if (pb.kind == PAD_BIND_AXIS)
        fprintf(f, "pad.%s = axis:%d:%c\n", pad_button_name(b), pb.index, pb.sign < 0 ? '-' : '+');
      else
        fprintf(f, "pad.%s = none\n", pad_button_name(b));
    }
    fprintf(f, "\n");
  }
  // The old file is set aside only once the new one is written in full; the
  // new one then takes a new file's permissions (the old one's may be what
  // made it unreadable).
  const bool keep_old = settings_to_keep(path);
  if (keep_old) file.new_file_mode();
  bool staged = file.stage();
  if (staged && keep_old && !keep_unparsed_settings(path, streak, failure_note)) return 0;
  if (!staged || !file.commit()) {
    if (!streak || streak->failed()) say_not_written(failure_note, path, file.error().reason());
    return 0;
  }
  if (streak) streak->succeeded();
  return 1;
}

namespace {

// The runtime menu's context while the game runs, for the view mode.
MenuHostContext* g_menu_host = nullptr;

const WidescreenOps* game_widescreen_ops() {
  const GameDescriptor* d = exec_game_descriptor();
  return d ? d->widescreen_ops : nullptr;
}

bool widescreen_mode_on(const WidescreenOps* ops) { return ops && ops->get_mode && ops->get_mode().on; }

void set_mode(const WidescreenOps* ops, const char* name) {
  if (ops && ops->set_mode) ops->set_mode(name);
}

}  // namespace

void widescreen_apply_settings(const WidescreenOps* ops) {
  if (!ops) return;
  set_mode(ops, g_settings.mods_widescreen_enabled ? widescreen_aspect_name(g_settings.mods_widescreen_aspect) : "off");
}

int settings_get_key(MenuHostContext* ctx, const char* key, int32_t* out) {
  if (!key || !out) return 0;
  const WidescreenOps* ops = game_widescreen_ops();
  if (!strcmp(key, "display.fullscreen")) *out = g_settings.fullscreen;
  else if (!strcmp(key, "display.window_scale")) *out = g_settings.window_scale;
  else if (!strcmp(key, "display.view_mode")) *out = ctx ? ctx->view_mode : 0;
  else if (!strcmp(key, "graphics.linear_filter")) *out = g_settings.linear_filter;
  else if (!strcmp(key, "audio.volume")) *out = g_settings.volume;
  else if (!strcmp(key, "states.slot")) *out = g_states_slot;
  else if (!strncmp(key, "mods.widescreen.", 16)) {
    if (!ops) return 0;
    if (!strcmp(key + 16, "enabled")) *out = widescreen_mode_on(ops) ? 1 : 0;
    else if (!strcmp(key + 16, "aspect")) *out = g_settings.mods_widescreen_aspect;
    else return 0;
  } else {
    return 0;
  }
  return 1;
}

int settings_set_key(MenuHostContext* ctx, const char* key, int32_t value) {
  if (!key) return 0;
  const WidescreenOps* ops = game_widescreen_ops();
  SDL_Window* window = ctx ? ctx->window : nullptr;
  if (!strcmp(key, "display.fullscreen")) {
    g_settings.fullscreen = value;
    if (window)
      SDL_SetWindowFullscreen(window, value == 2 ? SDL_WINDOW_FULLSCREEN : value == 1 ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  } else if (!strcmp(key, "display.window_scale")) {
    g_settings.window_scale = value;
    if (window && !(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN)) SDL_SetWindowSize(window, 320 * value, 224 * value);
  } else if (!strcmp(key, "display.view_mode")) {
    if (ctx) ctx->view_mode = value;
    g_classic_widescreen = value != 0;
    if (ops) set_mode(ops, value == 2 ? "fit" : "off");
    if (value == 1) g_classic_widescreen_columns = 8;
  } else if (!strcmp(key, "graphics.linear_filter")) {
    g_settings.linear_filter = value;
    presentation_set_linear_filter(value != 0);
  } else if (!strcmp(key, "audio.volume")) {
    g_settings.volume = value;
    audio_set_volume(value);
  } else if (!strcmp(key, "states.slot")) {
    if (value < 1 || value > 9) return 0;
    g_states_slot = value;
  } else if (!strncmp(key, "mods.widescreen.", 16)) {
    if (!ops) return 0;
    if (!strcmp(key + 16, "enabled")) {
      g_settings.mods_widescreen_enabled = value != 0;
    } else if (!strcmp(key + 16, "aspect")) {
      if (value < 0 || value > 3) return 0;
      g_settings.mods_widescreen_aspect = value;
    } else {
      return 0;
    }
    widescreen_apply_settings(ops);
    g_classic_widescreen = 0;
  } else {
    return 0;
  }
  return 1;
}

int settings_get(void* user, const RuntimeMenuItem* item, int32_t* out) {
  return item ? settings_get_key(static_cast<MenuHostContext*>(user), item->id, out) : 0;
}

int settings_set(void* user, const RuntimeMenuItem* item, int32_t value, int32_t) {
  return item ? settings_set_key(static_cast<MenuHostContext*>(user), item->id, value) : 0;
}

int settings_save_menu(void*) {
  // Every change in the menu saves again: a folder that stays read-only is
  // reported once, not at every change.
  static WriteFailureStreak failures;
  return settings_save(session_exe_path("settings.ini").c_str(), &failures, "[NOTE] Could not save runtime settings.ini");
}

void settings_set_menu_host(MenuHostContext* ctx) { g_menu_host = ctx; }

int settings_request_classic_widescreen(int flag) {
  g_classic_widescreen = flag != 0;
  return flag != 0;
}

int settings_apply_video_mode(const char* name, int width, int height) {
  const WidescreenOps* ops = game_widescreen_ops();
  if (!g_present.renderer || width > 65535 || height > 65535 || ((width == 0) != (height == 0))) return 0;
  if (name && name[0] && !(ops && ops->set_mode && ops->set_mode(name))) return 0;
  if (width && height) SDL_SetWindowSize(g_present.window, width, height);
  g_classic_widescreen = 0;
  if (g_menu_host) g_menu_host->view_mode = widescreen_mode_on(ops) ? 2 : 0;
  return 1;
}
