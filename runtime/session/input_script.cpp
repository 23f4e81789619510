/*
 * Reads a line-based input script and plays it back one emulated frame at a time.
 * input_script_load parses the whole file into a fixed table of directives, or loads nothing if
 * any line fails. input_script_run_frame then steps a program counter through that table. It
 * updates each player's held buttons, timed releases and waits, and checks or writes RAM through
 * the peek and poke callbacks. It leaves file requests and an exit request for the frame loop to
 * take. All state lives in one global block that each load resets first.
 */
#include "input_script.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "launcher/core/launcher_files.h"
#include "runtime/files/read_file.h"
#include "runtime/files/text_lines.h"

namespace {

enum PendingAction { PA_SCREENSHOT, PA_SAVE_STATE, PA_LOAD_STATE, PA_DUMP_RAM, PA_DUMP_VRAM, PA_COUNT };
const char* const ACTION_NAMES[PA_COUNT] = {"SCREENSHOT", "SAVE_STATE", "LOAD_STATE", "DUMP_RAM", "DUMP_VRAM"};

// pc indexes the next directive, and wait_until is the first frame allowed to run more.
// release_frame gives, per player and button bit, the frame a PRESS ends, with 0 meaning none.
// pending keeps one requested path per PendingAction, and an empty string means no request.
struct ScriptState {
  InputScriptDirective directives[INPUT_SCRIPT_MAX_DIRECTIVES];
  int count;
  int loaded;
  int pc;
  uint64_t wait_until;
  uint32_t current_player;
  uint8_t held[6];
  uint64_t release_frame[6][8];
  uint8_t named[6];
  int exit_requested;
  int exit_code;
  char pending[PA_COUNT][260];
};

ScriptState g_script;

// Exit status 3 marks a failed assertion; the address and frame arguments are ignored.
[[noreturn]] void default_assert_failure(const char* message, uint32_t, uint64_t) {
  fprintf(stderr, "%s\n", message);
  exit(3);
}
ScriptAssertFailure g_assert_failure = default_assert_failure;

struct ButtonName {
  const char* name;
  uint8_t bit;
};
// The bits match the low byte of the pad bits input_config builds, so held can be ORed straight
// into a pad.
const ButtonName BUTTONS[] = {{"UP", 1},  {"DOWN", 2}, {"LEFT", 4}, {"RIGHT", 8},
                              {"B", 16},  {"C", 32},   {"A", 64},   {"START", 128}};

int button_mask(const char* name) {
  for (const ButtonName& b : BUTTONS)
    if (strcasecmp(name, b.name) == 0) return b.bit;
  return -1;
}

// Why the last line failed to parse, when the bare "parse error" would not say.
const char* g_parse_reason = nullptr;

// strtoul with base detection or a fixed base; the whole word must be a number.
// A number wider than the directive's 32 bits would otherwise wrap silently
// (WAIT 4294967297 waiting one frame).
bool parse_number(const char* text, int base, uint32_t* out) {
  if (!text || !text[0]) return false;
  char* end = nullptr;
  errno = 0;
  // Base 0 reads 0x as hexadecimal and a leading 0 as octal, so "010" is 8.
  unsigned long long v = strtoull(text, &end, base);
  // Example: "12abc" is refused, with no reason set.
  if (end == text || *end != '\0') return false;
  if (errno == ERANGE || v > UINT32_MAX) {
    g_parse_reason = "the number does not fit in 32 bits";
    return false;
  }
  *out = static_cast<uint32_t>(v);
  return true;
}

// A frame count, with base detection. strtoul would take "-5" as about four
// billion frames: a wait that never ends.
bool parse_count(const char* text, uint32_t* out) {
  if (text && text[0] == '-') {
    g_parse_reason = "a frame count cannot be negative";
    return false;
  }
  return parse_number(text, 0, out);
}

// Hexadecimal with an optional 0x prefix; '$' is not accepted.
bool parse_hex(const char* text, uint32_t* out) {
  if (!text || !text[0] || text[0] == '$' || text[0] == '-' || text[0] == '+') return false;
  return parse_number(text, 16, out);
}

// Accepts EXIT codes from 0 to 255, in any base strtol detects; "-1" and "256" are refused.
bool parse_signed_code(const char* text, int* out) {
  char* end = nullptr;
  long v = strtol(text, &end, 0);
  if (end == text || *end != '\0') return false;
  if (v < 0 || v > 255) return false;  // exit statuses are one byte
  *out = static_cast<int>(v);
  return true;
}

// Everything except the directive table is cleared; count 0 makes the old entries unreachable.
void reset_state() {
  g_script.count = 0;
  g_script.loaded = 0;
  g_script.pc = 0;
  g_script.wait_until = 0;
  g_script.current_player = 0;
  memset(g_script.held, 0, sizeof g_script.held);
  memset(g_script.release_frame, 0, sizeof g_script.release_frame);
  memset(g_script.named, 0, sizeof g_script.named);
  g_script.exit_requested = 0;
  g_script.exit_code = 0;
  memset(g_script.pending, 0, sizeof g_script.pending);
}

// Parses one cleaned, non-empty line. Returns false on a parse error.
bool parse_line(char* text, uint32_t line) {
  // At most three words are kept: the name is cut to 63 characters and the arguments to 259, and
  // words past the third are ignored.
  char word[3][260] = {{0}};
  int n = 0;
  const char* p = text;
  while (n < 3) {
    while (*p && isspace(static_cast<unsigned char>(*p))) ++p;
    if (!*p) break;
    size_t limit = n == 0 ? 63 : 259;
    size_t len = 0;
    while (*p && !isspace(static_cast<unsigned char>(*p))) {
      if (len < limit) word[n][len++] = *p;
      ++p;
    }
    word[n][len] = '\0';
    ++n;
  }
  const char* name = word[0];

  // PLAYER adds no directive. It sets the player that later HOLD, PRESS and RELEASE lines act on
  // (1-6 stored as 0-5) and marks that player named.
  if (strcasecmp(name, "PLAYER") == 0) {
    if (n != 2 || strlen(word[1]) != 1 || word[1][0] < '1' || word[1][0] > '6') return false;
    g_script.current_player = static_cast<uint32_t>(word[1][0] - '1');
    g_script.named[g_script.current_player] = 1;
    return true;
  }

  InputScriptDirective d{};
  d.line = line;
  // The current player is the default argument; WAIT, the RAM kinds and EXIT overwrite it.
  d.arg = g_script.current_player;
  if (strcasecmp(name, "WAIT") == 0) {
    d.kind = ISK_WAIT;
    if (n < 2 || !parse_count(word[1], &d.arg)) return false;
  } else if (strcasecmp(name, "HOLD") == 0 || strcasecmp(name, "PRESS") == 0) {
    bool press = strcasecmp(name, "PRESS") == 0;
    d.kind = press ? ISK_PRESS : ISK_HOLD;
    // PRESS needs a frame count as its third word; HOLD ignores a third word.
    if (n < (press ? 3 : 2)) return false;
    int mask = button_mask(word[1]);
    if (mask < 0) return false;
    d.buttons = static_cast<uint8_t>(mask);
    if (press && !parse_count(word[2], &d.arg2)) return false;
    g_script.named[g_script.current_player] = 1;
  } else if (strcasecmp(name, "RELEASE") == 0) {
    d.kind = ISK_RELEASE;
    if (n < 2) {
      // A bare RELEASE lets go of all eight buttons.
      d.buttons = 0xFF;
    } else {
      int mask = button_mask(word[1]);
      if (mask < 0) return false;
      d.buttons = static_cast<uint8_t>(mask);
    }
  } else {
    struct MemKind {
      const char* name;
      uint32_t kind;
    };
    static const MemKind MEM[] = {{"ASSERT_RAM8", ISK_ASSERT_RAM8}, {"WAIT_RAM8", ISK_WAIT_RAM8},
                                  {"ASSERT_RAM16", ISK_ASSERT_RAM16}, {"WAIT_RAM16", ISK_WAIT_RAM16},
                                  {"WRITE_RAM8", ISK_WRITE_RAM8}, {"WRITE_RAM16", ISK_WRITE_RAM16},
                                  {"WRITE_RAM32", ISK_WRITE_RAM32}};
    static const MemKind FILES[] = {{"SAVE_STATE", ISK_SAVE_STATE}, {"LOAD_STATE", ISK_LOAD_STATE},
                                    {"DUMP_RAM", ISK_DUMP_RAM}, {"DUMP_VRAM", ISK_DUMP_VRAM}};
    bool matched = false;
    for (const MemKind& m : MEM) {
      if (strcasecmp(name, m.name) == 0) {
        d.kind = m.kind;
        // Address and value are both hexadecimal, for example WRITE_RAM16 FF0010 1234.
        if (n < 3 || !parse_hex(word[1], &d.arg) || !parse_hex(word[2], &d.arg2)) return false;
        matched = true;
      }
    }
    for (const MemKind& f : FILES) {
      if (strcasecmp(name, f.name) == 0) {
        d.kind = f.kind;
        if (n < 2) return false;
        snprintf(d.path, sizeof d.path, "%s", word[1]);
        matched = true;
      }
    }
    if (!matched) {
      if (strcasecmp(name, "SCREENSHOT") == 0) {
        d.kind = ISK_SCREENSHOT;
        snprintf(d.path, sizeof d.path, "%s", n >= 2 ? word[1] : "screenshot.png");
      } else if (strcasecmp(name, "EXIT") == 0) {
        d.kind = ISK_EXIT;
        int code = 0;
        if (n >= 2 && !parse_signed_code(word[1], &code)) return false;
        d.arg = static_cast<uint32_t>(code);
      } else {
        return false;
      }
    }
  }
  // input_script_load checks that the table has room before it calls here.
  g_script.directives[g_script.count++] = d;
  return true;
}

int take_pending(PendingAction action, char* buffer, size_t size) {
  // Taking a request clears it even when buffer is null, so each request is handed out once; a
  // long path is cut to fit buffer.
  if (!g_script.pending[action][0]) return 0;
  if (buffer && size > 0) snprintf(buffer, size, "%s", g_script.pending[action]);
  g_script.pending[action][0] = '\0';
  return 1;
}

void clear_bits(uint32_t player, uint8_t mask) {
  g_script.held[player] &= static_cast<uint8_t>(~mask);
  // Clearing a bit also cancels its timed release, so no old PRESS timer fires on it later.
  for (int bit = 0; bit < 8; ++bit)
    if (mask & (1u << bit)) g_script.release_frame[player][bit] = 0;
}

}  // namespace

void input_script_set_assert_failure(ScriptAssertFailure fn) {
  // A null handler restores the default, which exits the process.
  g_assert_failure = fn ? fn : default_assert_failure;
}

int input_script_load(const char* path) {
  // State is reset before anything else, so a failed or null load leaves no script loaded.
  reset_state();
  if (!path) return 0;
  FileReadError error;
  // A file in another encoding is named for what it is, not read into a
  // parse error of bytes the terminal shows as garbage.
  FILE* f = file_open_text(path, &error, INPUT_SCRIPT_MAX_BYTES);
  if (!f) {
    if (error.refused())
      fprintf(stderr, "input_script: '%s': %s\n", path, error.reason());
    else
      fprintf(stderr, "input_script: cannot open '%s'\n", path);
    return 0;
  }
  char piece[256];
  uint32_t line = 0;
  bool too_long = false;
  while (read_text_line(f, piece, sizeof piece, &too_long)) {
    ++line;
    char* hash = strchr(piece, '#');
    // A long comment is harmless; a long directive cannot be one of ours.
    if (too_long && !hash) {
      fprintf(stderr, "input_script: parse error at line %u: longer than %zu characters\n", line, sizeof piece - 1);
      fclose(f);
      reset_state();
      return 0;
    }
    if (hash) *hash = '\0';
    size_t len = strlen(piece);
    while (len > 0 && isspace(static_cast<unsigned char>(piece[len - 1]))) piece[--len] = '\0';
    char* text = piece;
    while (*text && isspace(static_cast<unsigned char>(*text))) ++text;
    if (!*text) continue;
    if (g_script.count >= INPUT_SCRIPT_MAX_DIRECTIVES) {
      fprintf(stderr, "input_script: too many directives (>%d)\n", INPUT_SCRIPT_MAX_DIRECTIVES);
      fclose(f);
      reset_state();
      return 0;
    }
    // The reason is cleared for each line, so a reason left from an earlier line is never printed
    // for this one.
    g_parse_reason = nullptr;
    if (!parse_line(text, line)) {
      if (g_parse_reason)
        fprintf(stderr, "input_script: parse error at line %u: %s (%s)\n", line, text, g_parse_reason);
      else
        fprintf(stderr, "input_script: parse error at line %u: %s\n", line, text);
      fclose(f);
      // Any error undoes the whole load, so no directive from a partly read file runs.
      reset_state();
      return 0;
    }
  }
  fclose(f);
  g_script.loaded = 1;
  fprintf(stderr, "input_script: loaded %d directives from %s\n", g_script.count, path);
  return 1;
}

void input_script_run_frame(uint64_t frame, ScriptPeek8 peek8, ScriptPeek16 peek16, ScriptPoke poke8,
                            ScriptPoke poke16, ScriptPoke poke32) {
  if (!g_script.loaded) return;
  // Timed releases come first. Example: PRESS A 3 run at frame 10 sets release frame 13, and the
  // call for frame 13 clears A before any directive runs, even during a WAIT.
  for (uint32_t p = 0; p < 6; ++p) {
    for (int bit = 0; bit < 8; ++bit) {
      uint64_t r = g_script.release_frame[p][bit];
      if (r != 0 && r <= frame) {
        g_script.held[p] &= static_cast<uint8_t>(~(1u << bit));
        g_script.release_frame[p][bit] = 0;
      }
    }
  }
  if (frame < g_script.wait_until) return;

  // Directives run back to back within one frame until the table ends or one of these stops the
  // frame: a nonzero WAIT, an unmet WAIT_RAM, a failed assertion or EXIT.
  while (g_script.pc < g_script.count) {
    const InputScriptDirective& d = g_script.directives[g_script.pc];
    switch (d.kind) {
      case ISK_WAIT:
        ++g_script.pc;
        // Example: WAIT 5 at frame 100 sets wait_until to 105, so the next directive runs at frame
        // 105; WAIT 0 goes straight on in the same frame.
        g_script.wait_until = frame + d.arg;
        if (d.arg > 0) return;
        break;
      case ISK_HOLD:
        g_script.held[d.arg] |= d.buttons;
        // HOLD cancels any timed release on those bits, so a held button stays down after an
        // earlier PRESS's count runs out.
        for (int bit = 0; bit < 8; ++bit)
          if (d.buttons & (1u << bit)) g_script.release_frame[d.arg][bit] = 0;
        ++g_script.pc;
        break;
      case ISK_RELEASE:
        clear_bits(d.arg, d.buttons);
        ++g_script.pc;
        break;
      case ISK_PRESS:
        // A count of 0 releases the buttons instead of pressing them.
        if (d.arg2 > 0) {
          g_script.held[d.arg] |= d.buttons;
          for (int bit = 0; bit < 8; ++bit)
            if (d.buttons & (1u << bit)) g_script.release_frame[d.arg][bit] = frame + d.arg2;
        } else {
          clear_bits(d.arg, d.buttons);
        }
        ++g_script.pc;
        break;
      case ISK_ASSERT_RAM8:
      case ISK_ASSERT_RAM16:
      case ISK_WAIT_RAM8:
      case ISK_WAIT_RAM16: {
        bool wide = d.kind == ISK_ASSERT_RAM16 || d.kind == ISK_WAIT_RAM16;
        // A missing peek callback reads as 0. The expected value is cut to the width, so
        // ASSERT_RAM8 with value 1FF compares against FF.
        uint32_t got = wide ? (peek16 ? peek16(d.arg) : 0) : (peek8 ? peek8(d.arg) : 0);
        uint32_t want = wide ? (d.arg2 & 0xFFFF) : (d.arg2 & 0xFF);
        if (got == want) {
          ++g_script.pc;
          break;
        }
        // pc stays on the WAIT_RAM directive, so it is tested again on each later frame until the
        // value matches.
        if (d.kind == ISK_WAIT_RAM8 || d.kind == ISK_WAIT_RAM16) return;
        char message[160];
        if (wide)
          snprintf(message, sizeof message, "input_script line %u: ASSERT_RAM16 $%06X expected $%04X got $%04X",
                   d.line, d.arg, want, got);
        else
          snprintf(message, sizeof message, "input_script line %u: ASSERT_RAM8 $%06X expected $%02X got $%02X",
                   d.line, d.arg, want, got);
        g_assert_failure(message, d.arg, frame);
        return;  // only reached when a test installs a returning handler
      }
      case ISK_WRITE_RAM8:
        // The write is logged even when no poke callback is given.
        if (poke8) poke8(d.arg, d.arg2 & 0xFF);
        fprintf(stderr, "[input_script] WRITE_RAM8 at frame %llu ($%06X=$%02X)\n",
                static_cast<unsigned long long>(frame), d.arg, d.arg2 & 0xFF);
        ++g_script.pc;
        break;
      case ISK_WRITE_RAM16:
        if (poke16) poke16(d.arg, d.arg2 & 0xFFFF);
        fprintf(stderr, "[input_script] WRITE_RAM16 at frame %llu ($%06X=$%04X)\n",
                static_cast<unsigned long long>(frame), d.arg, d.arg2 & 0xFFFF);
        ++g_script.pc;
        break;
      case ISK_WRITE_RAM32:
        if (poke32) poke32(d.arg, d.arg2);
        fprintf(stderr, "[input_script] WRITE_RAM32 at frame %llu ($%06X=$%08X)\n",
                static_cast<unsigned long long>(frame), d.arg, d.arg2);
        ++g_script.pc;
        break;
      case ISK_SCREENSHOT:
      case ISK_SAVE_STATE:
      case ISK_LOAD_STATE:
      case ISK_DUMP_RAM:
      case ISK_DUMP_VRAM: {
        // The kind's distance from ISK_SCREENSHOT indexes pending, which works only while the file
        // kinds keep the PendingAction order.
        int action = static_cast<int>(d.kind - ISK_SCREENSHOT);
        // Both live in the one script block; copy explicitly to keep the buffers distinct.
        size_t n = strnlen(d.path, sizeof g_script.pending[action] - 1);
        // A second request of one kind, made before the first is taken, replaces it.
        memcpy(g_script.pending[action], d.path, n);
        g_script.pending[action][n] = '\0';
        fprintf(stderr, "[input_script] %s requested at frame %llu (path=%s)\n", ACTION_NAMES[action],
                static_cast<unsigned long long>(frame), d.path);
        ++g_script.pc;
        break;
      }
      case ISK_EXIT:
        g_script.exit_requested = 1;
        g_script.exit_code = static_cast<int>(d.arg);
        fprintf(stderr, "[input_script] EXIT %d at frame %llu\n", g_script.exit_code,
                static_cast<unsigned long long>(frame));
        ++g_script.pc;
        // pc moves past EXIT and the frame stops; a later call would run on from the next
        // directive.
        return;
      default:
        // Unknown kinds are skipped.
        ++g_script.pc;
        break;
    }
  }
}

int input_script_loaded() { return g_script.loaded; }
uint8_t input_script_held(uint32_t player) {
  // With no script loaded, or a player index past 5, no buttons are held.
  return (g_script.loaded && player <= 5) ? g_script.held[player] : 0;
}
int input_script_names_player(uint32_t player) {
  return (g_script.loaded && player <= 5) ? g_script.named[player] : 0;
}
int input_script_take_save_state(char* b, size_t n) { return take_pending(PA_SAVE_STATE, b, n); }
int input_script_take_screenshot(char* b, size_t n) { return take_pending(PA_SCREENSHOT, b, n); }
int input_script_take_load_state(char* b, size_t n) { return take_pending(PA_LOAD_STATE, b, n); }
int input_script_take_dump_ram(char* b, size_t n) { return take_pending(PA_DUMP_RAM, b, n); }
int input_script_take_dump_vram(char* b, size_t n) { return take_pending(PA_DUMP_VRAM, b, n); }
int input_script_exit_requested() { return g_script.exit_requested; }
int input_script_exit_code() { return g_script.exit_code; }
int input_script_count() { return g_script.count; }
// Returns 1 when any directive writes RAM or saves or loads a state; screenshots and dumps do not
// count.
int input_script_mutates() {
  for (int i = 0; i < g_script.count; ++i) {
    uint32_t k = g_script.directives[i].kind;
    if (k == ISK_WRITE_RAM8 || k == ISK_WRITE_RAM16 || k == ISK_WRITE_RAM32 || k == ISK_SAVE_STATE ||
        k == ISK_LOAD_STATE)
      return 1;
  }
  return 0;
}
