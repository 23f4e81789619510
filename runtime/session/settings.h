// The player's runtime settings and settings.ini beside the executable.
#pragma once
#include <cstdint>

// Twelve 32-bit values, in this order.
struct RuntimeSettings {
  int32_t window_scale;
  int32_t fullscreen;
  int32_t linear_filter;
  int32_t widescreen;
  int32_t widescreen_cells;
  int32_t mods_widescreen_enabled;
  int32_t mods_widescreen_aspect;  // 0 fit, 1 16:9, 2 21:9, 3 32:9
  int32_t volume;
  int32_t skip_launcher;
  int32_t rewind_enabled;
  int32_t rewind_depth;
  int32_t rewind_interval;
};
static_assert(sizeof(RuntimeSettings) == 48);

extern RuntimeSettings g_settings;
extern int32_t g_states_slot;  // 1..9, the runtime menu's save slot

void settings_defaults();
int widescreen_default_parse(const char* text);
int widescreen_aspect_parse(const char* text);
const char* widescreen_aspect_name(int n);
int settings_load(const char* path);
int settings_save(const char* path);
