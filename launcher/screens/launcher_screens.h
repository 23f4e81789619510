// The launcher's Dear ImGui frame loop, its frame with header, body, footer
// and modal prompts, and the hooks through which later screens plug in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "launcher_types.h"

struct ImVec2;

// Body of one screen number (0..9); null restores the placeholder.
using ScreenDrawFn = void (*)(LauncherModel* model, const LauncherTheme& theme);
void launcher_register_screen(int screen, ScreenDrawFn draw);
ScreenDrawFn launcher_screen_drawer(int screen);

// Called once per frame after the prompts of this module, inside the root
// window, so other screens can add their own modal windows.
using ModalDrawFn = void (*)(LauncherModel* model, const LauncherTheme& theme);
void launcher_register_modals(ModalDrawFn draw);

void draw_launcher_frame(LauncherModel* model, const LauncherTheme& theme, int ui_width);
void draw_footer(LauncherModel* model, const LauncherTheme& theme);
bool big_button(const char* id, const char* label, bool enabled, bool play_icon, const ImVec2& size);
void mods_report_failure(LauncherModel* model);

// Pieces of the frame loop, callable apart from it: one event through the
// capture routing (mouse coordinates scaled to the UI first), the per-frame
// pad capture poll, whether gamepad navigation may drive the interface this
// frame, whether a video driver gets the global mouse position, and what the
// loop returns once it has left (closing in resume mode hands over to mods).
union SDL_Event;
void launcher_route_event(LauncherPlatform* platform, LauncherModel* model, SDL_Event& event);
void launcher_pad_capture_poll(LauncherModel* model);
bool launcher_gamepad_nav_allowed(const LauncherModel* model);
bool launcher_mouse_override_driver(const char* video_driver);
int launcher_backend_result(LauncherPlatform* platform, LauncherModel* model);

// The running theme (set by the frame loop for widgets without a theme argument).
extern const LauncherTheme* current_theme;

// Textures loaded once by the frame loop.
extern LauncherTexture boxart_texture, pad_texture, pad_texture_b, pad_texture_c, brand_texture, logo_texture;
extern LauncherTexture cart_textures[5], tpak_empty_texture, verdict_textures[4], memcard_texture;
extern LauncherGamepad gamepad_slots[8];
extern int gamepad_count;
extern bool gamepad_used;

// A file beside the executable ("assets/img/x.tga"), its path built whole
// however deep the program's folder; during development the source tree's
// assets serve when nothing is installed beside the program. An absolute
// name is kept; empty for an empty name.
std::string launcher_asset_path(const char* relative);

// Colour emoji glyphs: a cluster gets a private-use code point that the
// next font build bakes into the atlas. Returns 0 where the text keeps the
// cluster: before the first font build, while its picture is missing, or when
// the cache is full. for_input gives the code point even without a picture,
// because the 16-bit text inputs cannot hold the cluster itself.
uint32_t launcher_emoji_glyph(const char* cluster, size_t length, bool for_input = false);
// Renders the cached clusters again at the pixel size of a new font build.
void launcher_emoji_set_pixel_size(int px);
// The UTF-8 text a glyph code point stands for; null when the code is not
// one of the cached emoji.
const char* launcher_emoji_cluster(uint32_t code, size_t* length);
// Chat inputs call this while they have the keyboard; the next frame's typed
// text then goes through emoji_text_input_convert.
void emoji_typing_mark();
// Turns the emoji clusters of a typed text into glyph code points, in place.
void emoji_text_input_convert(char* text, size_t size);
