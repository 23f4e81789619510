// The player's runtime settings and settings.ini beside the executable.
#pragma once
#include <cstddef>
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

// The window's scale as main takes it: window_scale held to this range.
constexpr int32_t WINDOW_SCALE_MIN = 1;
constexpr int32_t WINDOW_SCALE_MAX = 8;

extern RuntimeSettings g_settings;
extern int32_t g_states_slot;  // 1..9, the runtime menu's save slot

void settings_defaults();
int widescreen_default_parse(const char* text);
int widescreen_aspect_parse(const char* text);
const char* widescreen_aspect_name(int n);
// settings.ini is a few kilobytes; a file far beyond this is no settings
// file and is not read (the launcher reads it with the same bound).
constexpr size_t SETTINGS_FILE_MAX_BYTES = 16u << 20;
int settings_load(const char* path);
class WriteFailureStreak;
// 1 when the file was written. With a streak, only the first failure of a
// run of failures is reported. A failure is said as "<failure_note>: <path>:
// <why>" when a note is given, else "[config] could not write <path>: <why>".
int settings_save(const char* path, WriteFailureStreak* streak = nullptr, const char* failure_note = nullptr);

struct SDL_Window;
struct SDL_Renderer;
struct WidescreenOps;
struct RuntimeMenuItem;
struct ModsService;

// What the runtime settings menu reaches of the game window. The game
// texture is not kept here: the presentation replaces it when the picture
// widens, and the filter setting acts on the one in use.
struct MenuHostContext {
  SDL_Window* window;
  SDL_Renderer* renderer;
  int32_t view_mode;  // 0 native 4:3, 1 classic widescreen, 2 fitted widescreen
};

// The classic widescreen view request and its columns (presentation settings).
extern int g_classic_widescreen;
extern int g_classic_widescreen_columns;

void widescreen_apply_settings(const WidescreenOps* ops);
// The menu's get and set by key (the item's id); user is the MenuHostContext.
int settings_get(void* user, const RuntimeMenuItem* item, int32_t* out);
int settings_set(void* user, const RuntimeMenuItem* item, int32_t value, int32_t old_value);
int settings_get_key(MenuHostContext* ctx, const char* key, int32_t* out);
int settings_set_key(MenuHostContext* ctx, const char* key, int32_t value);
// The menu's changed callback: saves settings.ini; 1 when it was written.
int settings_save_menu(void* user);
// The context the runtime menu was built with (null: none); its view mode
// follows settings_apply_video_mode.
void settings_set_menu_host(MenuHostContext* ctx);
int settings_request_classic_widescreen(int flag);
// Refused (0) without a renderer, for a size above 65535 or with only one side
// 0, or for a mode name the game refuses; else resizes the window (both sides
// non-zero), clears the classic widescreen request and sets the menu's view
// mode to 2 when the game's widescreen mode is on, else 0.
int settings_apply_video_mode(const char* name, int width, int height);
