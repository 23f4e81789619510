/*
 * Turns the command line into a SessionOptions, reads the four keys of debug.ini, reads and writes
 * a one-line file holding a remembered path, and decides from the options alone whether the
 * launcher is skipped. options_parse zeroes the struct and makes one pass over argv; its string
 * fields point into argv itself, so they live as long as argv does. A bad number prints one line
 * to stderr and makes the caller exit with status 2. The checks between --measure-runtime,
 * --benchmark, --turbo and --max-frames run only after the whole pass.
 */
#include "runtime/session/options.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "launcher/core/launcher_files.h"
#include "runtime/files/atomic_file.h"
#include "runtime/files/number_text.h"
#include "runtime/files/read_file.h"
#include "runtime/files/text_lines.h"

namespace {

// An option's value that is not a number in its range ends the run (status
// 2) with this line, rather than running with a value nobody asked for.
bool number_option(const char* option, const char* text, long long min, long long max, long long* out) {
  // Example: "--port 70000" prints `--port requires a whole number from 0 to 65535 (got "70000")`.
  if (parse_whole_number(text, min, max, out)) return true;
  fprintf(stderr, "%s requires a whole number from %lld to %lld (got \"%s\")\n", option, min, max, text);
  return false;
}

// A frame count or frame number (0 = none).
bool parse_frames(const char* option, const char* text, uint32_t* out) {
  // The range is 0..UINT32_MAX, so the cast below cannot overflow.
  long long v = 0;
  if (!number_option(option, text, 0, UINT32_MAX, &v)) return false;
  *out = static_cast<uint32_t>(v);
  return true;
}

// "--name value" or "--name=value" in one argument.
const char* joined_value(const char* arg, const char* name) {
  // Matches only when the argument starts with the name and the next character is '=':
  // "--pacing=abc" gives "abc", and "--pacing=" gives an empty string. Bare "--pacing" and
  // "--pacingx" give null, so the two-argument branch handles them.
  size_t n = strlen(name);
  if (strncmp(arg, name, n) == 0 && arg[n] == '=') return arg + n + 1;
  return nullptr;
}

}  // namespace

bool parse_target_fps(const char* text, double* out) {
  double v = 0;
  // The decimal range lets 0.5 through, and the second test refuses it, because it is nonzero and
  // below 1. On refusal *out keeps its old value.
  if (!parse_decimal_number(text, 0, TARGET_FPS_MAX, &v) || (v != 0 && v < TARGET_FPS_MIN)) return false;
  *out = v;
  return true;
}

bool env_switch_on(const char* name) {
  const char* v = getenv(name);
  // "", "0" and "0abc" are off; "1", "yes" and even "false" are on, since only the first character
  // is tested.
  return v && v[0] && v[0] != '0';
}

int options_parse(int argc, char** argv, SessionOptions* o, WidescreenModeCheck widescreen_check) {
  // Every pointer starts null and every number 0, so target_fps 0.0 means the default and rom_path
  // null means no ROM was given.
  memset(o, 0, sizeof *o);
  bool measure = false;
  bool measure_bad = false;
  bool benchmark_seen = false;
  bool max_frames_seen = false;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    // next is read before take() advances i. The loop's own ++i then steps past the consumed
    // value.
    const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
    auto take = [&]() -> const char* {
      ++i;
      return next;
    };
    // Branches that test "&& next" fall through to the unknown-option branch when the option is
    // the last argument, so a missing value is skipped silently.
    if (!strcmp(a, "--max-frames") && next) {
      if (!parse_frames(a, take(), &o->max_frames)) return 2;
      max_frames_seen = true;
    } else if (!strcmp(a, "--runtime-uncapped")) {
      o->runtime_uncapped = 1;
    } else if (!strcmp(a, "--measure-runtime")) {
      measure = true;
      if (!next) {
        fprintf(stderr, "--measure-runtime requires a positive frame count\n");
        return 2;
      }
      long long n = 0;
      // A value that is not a number from 1 to 1000000 is only noted here. It is reported after
      // the loop, before the combination checks.
      if (!parse_whole_number(take(), 1, 1000000, &n))
        measure_bad = true;
      else
        o->measure_frames = static_cast<uint32_t>(n);
    } else if (!strcmp(a, "--benchmark")) {
      benchmark_seen = true;
      long long n = 0;
      // Unlike most value options, a missing value here is an error rather than being skipped.
      if (!next || !parse_whole_number(take(), 1, INT32_MAX, &n)) {
        fprintf(stderr, "--benchmark requires a positive frame count\n");
        return 2;
      }
      o->benchmark_frames = static_cast<int32_t>(n);
    } else if (!strcmp(a, "--framelog") && next) {
      o->framelog_path = take();
    } else if (!strcmp(a, "--turbo")) {
      o->turbo = 1;
    } else if (!strcmp(a, "--launcher")) {
      o->force_launcher = 1;
    } else if (!strcmp(a, "--no-launcher")) {
      o->no_launcher = 1;
    } else if (!strcmp(a, "--port") && next) {
      long long n = 0;
      if (!number_option(a, take(), 0, 65535, &n)) return 2;
      o->port = static_cast<int32_t>(n);
    } else if (!strcmp(a, "--target-fps") && next) {
      const char* v = take();
      if (!parse_target_fps(v, &o->target_fps)) {
        fprintf(stderr, "--target-fps requires 0 (the default) or a decimal number from %g to %g (got \"%s\")\n",
                TARGET_FPS_MIN, TARGET_FPS_MAX, v);
        return 2;
      }
    } else if (!strcmp(a, "--snd-dump-frame") && next) {
      if (!parse_frames(a, take(), &o->snd_dump_frame)) return 2;
    } else if (!strcmp(a, "--snd-dump-vint") && next) {
      if (!parse_frames(a, take(), &o->snd_dump_vint)) return 2;
    } else if (!strcmp(a, "--psg-vol-div") && next) {
      // The divisors the sound output takes; it would ignore any other.
      long long n = 0;
      if (!number_option(a, take(), 1, 64, &n)) return 2;
      o->psg_vol_div = static_cast<int32_t>(n);
      o->psg_vol_div_set = 1;
    } else if (!strcmp(a, "--script-start") && next) {
      if (!parse_frames(a, take(), &o->script_start)) return 2;
    } else if (!strcmp(a, "--script-right") && next) {
      if (!parse_frames(a, take(), &o->script_right)) return 2;
    } else if (!strcmp(a, "--mem-write-log") && next) {
      o->mem_write_log_spec = take();
    } else if (!strcmp(a, "--wav") && next) {
      o->wav_path = take();
    } else if (const char* v = joined_value(a, "--pacing")) {
      o->pacing_mode = v;
    } else if (!strcmp(a, "--pacing") && next) {
      o->pacing_mode = take();
    } else if (const char* v2 = joined_value(a, "--interlace-display")) {
      o->interlace_mode = v2;
    } else if (!strcmp(a, "--interlace-display") && next) {
      o->interlace_mode = take();
    } else if (!strcmp(a, "--hash-frames") && next) {
      if (!parse_frames(a, take(), &o->hash_frames)) return 2;
    } else if (!strcmp(a, "--hash-on-mode")) {
      o->hash_on_mode = 1;
    } else if (!strcmp(a, "--input-script") && next) {
      o->input_script_path = take();
    } else if (!strcmp(a, "--exec-coverage-out") && next) {
      o->exec_coverage_path = take();
    } else if (!strcmp(a, "--yield-log")) {
      o->yield_log = 1;
    } else if (!strcmp(a, "--fresh-evidence")) {
      o->fresh_evidence = 1;
    } else if (!strncmp(a, "--audio-backend=", 16)) {
      fprintf(stderr, "[audio] --audio-backend is obsolete (one backend)\n");
    } else if (!strcmp(a, "--widescreen")) {
      const char* v = next ? take() : nullptr;
      // A null check, meaning the game has no widescreen, refuses every value.
      if (!v || !widescreen_check || !widescreen_check(v)) {
        fprintf(stderr, "--widescreen requires off, fit, stage, or W:H and a custom renderer\n");
        return 2;
      }
      o->widescreen_mode = v;
    } else if (a[0] == '-') {
      // Unknown options, and value options without their value, are skipped.
    } else {
      // Each bare argument overwrites the last, so the final one is the ROM path.
      o->rom_path = a;
    }
  }
  (void)max_frames_seen;
  // Without --measure-runtime, a benchmark overrides --max-frames. For example, "--max-frames 100
  // --benchmark 500" runs 500 frames with turbo on and no launcher.
  if (!measure) {
    if (o->runtime_uncapped) {
      fprintf(stderr, "--runtime-uncapped requires --measure-runtime\n");
      return 2;
    }
    if (benchmark_seen) {
      o->max_frames = static_cast<uint32_t>(o->benchmark_frames);
      o->no_launcher = 1;
      o->turbo = 1;
    }
  } else {
    if (measure_bad) {
      fprintf(stderr, "--measure-runtime requires 1..1000000 frames\n");
      return 2;
    }
    // With it, "--measure-runtime 600" alone gives max_frames 600, no launcher and turbo 0.
    if (o->turbo || max_frames_seen || benchmark_seen) {
      fprintf(stderr, "--measure-runtime cannot combine with --benchmark, --turbo or --max-frames\n");
      return 2;
    }
    o->no_launcher = 1;
    o->max_frames = o->measure_frames;
    o->turbo = 0;
  }
  return 0;
}

bool options_skip_launcher(const SessionOptions& o) {
  // Any of these set skips the launcher. GENESIS_NO_LAUNCHER counts when set to any value, even
  // "0". force_launcher, framelog, widescreen, pacing and interlace are not read here.
  return o.hash_on_mode || o.input_script_path || o.mem_write_log_spec || o.wav_path || o.target_fps != 0.0 ||
         o.script_start || o.script_right || o.max_frames || o.snd_dump_frame || o.snd_dump_vint || o.hash_frames ||
         o.no_launcher || o.turbo || o.port != 0 || getenv("GENESIS_NO_LAUNCHER") != nullptr || o.rom_path;
}

void debug_ini_read(const char* path, DebugIni* out) {
  memset(out, 0, sizeof *out);
  if (!path) return;
  // Only a file that reads counts as present; one that is there and cannot
  // be read says why and counts as absent.
  // Four keys: a file far larger is not read.
  FILE* f = file_open_optional("[config]", path, false, DEBUG_INI_MAX_BYTES, true);
  if (!f) return;
  out->present = 1;
  char line[256];
  bool too_long = false;
  // Lines are numbered from 1 and include lines without '=', so the numbers in messages match the
  // file.
  for (int number = 1; read_text_line(f, line, sizeof line, &too_long); ++number) {
    char* eq = strchr(line, '=');
    // Blank lines and lines without '=' are skipped. The split is at the first '=', so a value may
    // itself hold '='.
    if (!eq) continue;
    *eq = '\0';
    char* key = line;
    char* value = eq + 1;
    // Leading spaces and tabs are stripped, and trailing spaces, tabs, CR and LF: "  port \t"
    // becomes "port". Key matching is exact and case-sensitive, and unknown keys are ignored
    // silently.
    auto trim = [](char*& s) {
      while (*s == ' ' || *s == '\t') ++s;
      size_t n = strlen(s);
      while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\t' || s[n - 1] == '\r' || s[n - 1] == '\n')) s[--n] = '\0';
    };
    trim(key);
    trim(value);
    // No value of ours is this long, and the start of one is some other
    // value: a line of one of the keys is named as one not taken is.
    if (too_long) {
      for (const char* ours : {"port", "target_fps", "pacing", "interlace_display"})
        if (!strcmp(key, ours))
          fprintf(stderr, "[config] %s line %d: the %s line is longer than %zu characters; ignored\n", path, number,
                  key, sizeof line - 1);
      continue;
    }
    // A number that is not one of the key's is not taken: the key keeps what
    // it had, and the line says so.
    auto ignored = [&](const std::string& range) {
      fprintf(stderr, "[config] %s line %d: %s = %s is not %s; ignored\n", path, number, key, value, range.c_str());
    };
    // A later valid line overrides an earlier one. A refused line leaves the field as it was: 0
    // from the memset, or an earlier line's value.
    if (!strcmp(key, "port")) {
      long long n = 0;
      if (parse_whole_number(value, 0, 65535, &n)) out->port = static_cast<int32_t>(n);
      else ignored("a whole number from 0 to 65535");
    } else if (!strcmp(key, "target_fps")) {
      if (!parse_target_fps(value, &out->target_fps)) {
        char range[64];
        snprintf(range, sizeof range, "0 or a decimal number from %g to %g", TARGET_FPS_MIN, TARGET_FPS_MAX);
        ignored(range);
      }
    } else if (!strcmp(key, "pacing")) {
      // "%.31s" copies at most 31 characters plus the NUL into the 32-byte field. A longer value
      // is cut without a message, and nothing here checks what the text says.
      snprintf(out->pacing, sizeof out->pacing, "%.31s", value);
    } else if (!strcmp(key, "interlace_display")) {
      snprintf(out->interlace_display, sizeof out->interlace_display, "%.31s", value);
    }
  }
  fclose(f);
}

// Returns 0 with *out empty for a null path, a file that does not open, a line holding a NUL, or a
// line that is blank after trimming. Only spaces and tabs at either end are trimmed here.
int remembered_value_read(const char* path, std::string* out) {
  if (!out) return 0;
  out->clear();
  if (!path) return 0;
  // Read before and after the launcher: a refusal is said once.
  FILE* f = file_open_optional("[config]", path, true, REMEMBERED_VALUE_MAX_BYTES, true);
  if (!f) return 0;
  // The first line whole, however long: the file's bound limits it. A path
  // cut to fit would name some other file.
  std::string line;
  read_text_line(f, &line);
  fclose(f);
  size_t begin = 0, end = line.size();
  while (begin < end && (line[begin] == ' ' || line[begin] == '\t')) ++begin;
  while (end > begin && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
  line = line.substr(begin, end - begin);
  // No path holds a NUL byte; the text before it names another file.
  if (line.find('\0') != std::string::npos) {
    fprintf(stderr, "[config] %s: its first line holds a NUL byte; no path taken from it\n", path);
    return 0;
  }
  *out = std::move(line);
  return out->empty() ? 0 : 1;
}

void remembered_value_write(const char* path, const char* text) {
  // Null or empty text, or a null path, writes nothing, so an empty value never replaces the file.
  // A failure is reported on stderr only; the caller is not told.
  if (!text || !text[0] || !path) return;
  FileWriteError error;
  if (!atomic_file_write(path, std::string(text) + "\n", &error))
    fprintf(stderr, "[config] could not write %s: %s\n", path, error.reason());
}
