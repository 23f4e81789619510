// Widescreen mode state, the wide width and the reset after a state load.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/adapter/widescreen.h"
#include "runtime/files/number_text.h"

WidescreenState g_widescreen;

namespace {

// Frame buffers are at most 480 lines, so this is the widest ratio whose width
// still fits a signed 32-bit pixel count.
constexpr double MAX_RATIO = 2147483647.0 / 480.0;

}  // namespace

void widescreen_state_init() {
  free(g_widescreen.sprite_flags);
  free(g_widescreen.sprite_colours);
  std::memset(static_cast<void*>(&g_widescreen), 0, sizeof g_widescreen);
  g_widescreen.ratio = 16.0 / 9.0;
  g_widescreen.last_width = 320;
  g_widescreen.expanded = 1;
  g_widescreen.clip_left = INT32_MIN;
  g_widescreen.clip_right = INT32_MAX;
}

namespace {
// The block starts in its start-up state without a constructor running order issue.
struct StateInit {
  StateInit() {
    g_widescreen.ratio = 16.0 / 9.0;
    g_widescreen.last_width = 320;
    g_widescreen.expanded = 1;
    g_widescreen.clip_left = INT32_MIN;
    g_widescreen.clip_right = INT32_MAX;
  }
} g_state_init;
}  // namespace

int widescreen_set_mode(const char* name) {
  if (!name) return 0;
  uint32_t mode;
  double ratio = g_widescreen.ratio;
  if (!std::strcmp(name, "off")) {
    mode = 0;
  } else if (!std::strcmp(name, "fit") || !std::strcmp(name, "adaptive")) {
    mode = 1;
  } else {
    // W:H, two decimal numbers read as every number of the program is.
    const char* colon = std::strchr(name, ':');
    if (!colon) return 0;
    double w = 0, h = 0;
    if (!parse_decimal_number(std::string(name, colon).c_str(), 0, 1e15, &w) ||
        !parse_decimal_number(colon + 1, 0, 1e15, &h))
      return 0;
    if (!(w > 0) || !(h > 0)) return 0;
    double r = w / h;
    if (!(r > 0) || !(r <= MAX_RATIO)) return 0;
    mode = 2;
    ratio = r;
  }
  if (mode != g_widescreen.mode || ratio != g_widescreen.ratio) g_widescreen.current = nullptr;
  g_widescreen.mode = mode;
  g_widescreen.ratio = ratio;
  return 1;
}

WidescreenMode widescreen_get_mode() { return WidescreenMode{g_widescreen.mode != 0 ? 1 : 0, g_widescreen.mode}; }

int widescreen_width(int window_width, int window_height, int base_width, int frame_height) {
  if (g_widescreen.mode == 0) return 0;
  double x;
  if (g_widescreen.mode == 2) {
    x = frame_height * g_widescreen.ratio;
  } else if (window_width > 0 && window_height > 0) {
    x = static_cast<double>(window_width) * frame_height / window_height;
  } else {
    x = base_width;
  }
  int value;
  if (x > 2147483646.0) {
    value = 2147483646;
  } else if (!(x + 0.5 >= static_cast<double>(base_width))) {
    // Also catches a negative frame height: never convert a value below the floor.
    value = base_width;
  } else {
    value = static_cast<int>(x + 0.5);
  }
  int result = value > base_width ? value : base_width;
  g_widescreen.last_width = result;
  return result;
}

void widescreen_reset() {
  WidescreenState& s = g_widescreen;
  std::memset(static_cast<void*>(&s.staging), 0, sizeof s.staging);
  std::memset(static_cast<void*>(s.ring), 0, sizeof s.ring);
  std::memset(static_cast<void*>(&s.current_buffer), 0, sizeof s.current_buffer);
  s.current = nullptr;
  s.edge_shifts = 0;
  s.spawned = 0;
  s.frames = 0;
  s.published = 0;
  s.terrain_errors = 0;
  s.terrain_checks = 0;
  s.sprite_overflow = 0;
  std::memset(static_cast<void*>(s.bands), 0, sizeof s.bands);
  s.band_counter = 0;
  std::memset(static_cast<void*>(s.waves), 0, sizeof s.waves);
  s.wave_counter = 0;
  s.chosen_wave[0] = s.chosen_wave[1] = nullptr;
  s.wave_hits = 0;
  s.wave_misses = 0;
}

const WidescreenOps WIDESCREEN_OPS = {
    widescreen_set_mode, widescreen_get_mode, widescreen_width, widescreen_render, nullptr,
};
