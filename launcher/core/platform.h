// The launcher's SDL window with its OpenGL 3.3 context, desktop scale,
// icon, presentation and image-to-texture loading.
#pragma once

#include <cstdint>

#include "launcher_types.h"

bool platform_open(LauncherPlatform* platform, const char* title, int width, int height);
void launcher_update_desktop_scale(LauncherPlatform* platform);
void platform_swap(LauncherPlatform* platform);
void platform_close(LauncherPlatform* platform);
void platform_set_keep_sdl(int keep);
// The host catches the quit signals itself (SDL then leaves them alone): the
// launcher asks it each frame whether one came, and closes as on SDL_QUIT.
void platform_set_quit_check(bool (*quit_asked)());
bool platform_quit_asked();
// After SDL's video is up: SDL fell back to a driver without a display (no
// DISPLAY or WAYLAND_DISPLAY reachable) and no driver was asked for by name.
bool platform_video_fell_back_to_no_display();
void set_window_icon(LauncherPlatform* platform, const char* path);
// Largest image side the launcher decodes. Its pictures are a few hundred
// pixels; a header declaring more is refused before any pixel is allocated,
// so a damaged file cannot take gigabytes or minutes to decode.
constexpr int LAUNCHER_IMAGE_MAX_SIDE = 4096;
uint8_t* load_image_rgba(const char* path, int* width, int* height);
// Colour key: pixels within `tolerance` of the top-left pixel's RGB become transparent.
void apply_colour_key(uint8_t* rgba, int width, int height, int tolerance);
TextureInfo load_texture_file(const char* path, int tolerance);
TextureInfo load_texture(const char* path);
TextureInfo load_texture_keyed(const char* path, int tolerance);
void delete_texture(uint32_t* name);
void delete_texture(TextureInfo* texture);

// Window sizing rules, pure so they can be checked without a display.
struct PlatformFit {
    int width, height;
};
PlatformFit platform_first_size(int w, int h, int bounds_w, int bounds_h);
