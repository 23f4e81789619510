// The frame buffer the frame driver fills line by line, and its presentation
// through one SDL streaming texture.
#pragma once
#include <cstdint>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

constexpr int FRAME_MAX_LINES = 480;
constexpr int FRAME_START_PITCH = 512;

struct Presentation {
  uint32_t* frame_pixels;
  uint32_t* frame_scratch;
  int frame_pitch;
  int frame_width;
  int frame_height;
  int wide_width;
  SDL_Window* window;
  SDL_Renderer* renderer;
  SDL_Texture* texture;  // replaced when a wider picture needs a wider one
  int texture_linear;
  int vsync_suspended;   // fast-forward turned the renderer's vsync off
  int interlace_raw;     // "raw" interlace display: 480-line frames are not halved
  int ws_plane_b_diag;   // classic widescreen diagnostics handed to the VDP
  int ws_black_bars;
  // Logical-size cache: the last values SDL accepted.
  SDL_Renderer* logical_renderer;
  int logical_w;
  int logical_h;
};

extern Presentation g_present;

// Back to the start-up state: fixed 512 x 480 buffers, 320 x 224, no texture.
void presentation_reset();
void presentation_shutdown();  // frees heap buffers that replaced the start-up ones

void host_store_line(void* user, int line, const uint32_t* pixels, int width);
uint64_t frame_hash();
void video_reconfigure();
void video_pre_frame(void* user);
void video_pre_frame_watch(void* user);
void video_set_logical_size(SDL_Renderer* renderer);
int post_frame_continue(void* user);
// After each tick: frame size from the widescreen width or the VDP.
void presentation_update_frame_size();
// The scale mode of the texture in use now; the filter flag follows when SDL
// takes it, so a texture made later gets the same mode. 1 when it was taken.
int presentation_set_linear_filter(int linear);
// Called every frame with the frame's fast-forward state. While fast-forward
// is on, presenting does not wait for the display (a renderer made with vsync
// has it off), so the game runs as fast as the machine allows; the vsync comes
// back with the first frame that is not fast-forwarded.
void presentation_set_fast_forward(int on);
