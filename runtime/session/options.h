// The command line, debug.ini and the launcher decision.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct SessionOptions {
  uint32_t max_frames;
  int runtime_uncapped;
  uint32_t measure_frames;
  int32_t benchmark_frames;
  const char* framelog_path;
  int turbo;
  int force_launcher;
  int no_launcher;
  int32_t port;
  double target_fps;
  uint32_t snd_dump_frame;
  uint32_t snd_dump_vint;
  const char* mem_write_log_spec;
  const char* wav_path;
  const char* pacing_mode;
  const char* interlace_mode;
  uint32_t hash_frames;
  int hash_on_mode;
  const char* input_script_path;
  const char* exec_coverage_path;
  int yield_log;
  const char* widescreen_mode;
  const char* rom_path;
  int fresh_evidence;
  int psg_vol_div_set;
  int32_t psg_vol_div;
  uint32_t script_start;
  uint32_t script_right;
};

// Checks a --widescreen value at parse time; null when the game has no widescreen.
using WidescreenModeCheck = int (*)(const char* mode);

// Parses argv in one pass. Returns 0 when the run may go on, or the exit status
// (2) after printing the reason.
int options_parse(int argc, char** argv, SessionOptions* out, WidescreenModeCheck widescreen_check);

// True when the launcher is skipped by the options or the environment alone.
bool options_skip_launcher(const SessionOptions& o);

struct DebugIni {
  int present;
  int32_t port;
  double target_fps;
  char pacing[32];
  char interlace_display[32];
};
// Bounds far above the real files: what is larger is not read.
constexpr size_t DEBUG_INI_MAX_BYTES = size_t(1) << 20;
constexpr size_t REMEMBERED_VALUE_MAX_BYTES = size_t(1) << 20;

// Reads debug.ini; an absent file leaves present 0.
void debug_ini_read(const char* path, DebugIni* out);

// rom-XXX.cfg: one line, the remembered ROM path, read whole (trimmed of
// blanks); 1 when it names a path.
int remembered_value_read(const char* path, std::string* out);
void remembered_value_write(const char* path, const char* text);

// The frame rates --target-fps and debug.ini's target_fps take, besides 0
// (the default): at 1 a frame's wait is a second, so a signal or the window
// is still served promptly.
constexpr double TARGET_FPS_MIN = 1;
constexpr double TARGET_FPS_MAX = 1000;
// A rate as both read it: 0, or a decimal number from the min to the max.
bool parse_target_fps(const char* text, double* out);

// Environment switch: set, non-empty and not starting with '0'.
bool env_switch_on(const char* name);
