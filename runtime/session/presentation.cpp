/*
 * Owns the one global Presentation: a frame buffer the frame driver fills a scanline at a time
 * through host_store_line, and the SDL renderer and texture that show it. At start-up, two static
 * 512×480 buffers serve. video_reconfigure runs before each frame and may replace them with heap
 * buffers and a wider streaming texture when the game's widescreen ops ask for a wider picture.
 * presentation_shutdown frees only heap buffers. frame_hash digests the visible area, and
 * presentation_update_frame_size sets the size after each tick.
 */
#include "runtime/session/presentation.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/adapter/game_descriptor.h"
#include "runtime/adapter/widescreen_ops.h"
#include "runtime/exec/glue.h"
#include "runtime/files/number_text.h"
#include "runtime/hardware/chip_block.h"
#include "runtime/hardware/vdp.h"

Presentation g_present;

namespace {

// 512 × 480 = 245760 pixels each; these are never freed.
uint32_t g_start_pixels[FRAME_START_PITCH * FRAME_MAX_LINES];
uint32_t g_start_scratch[FRAME_START_PITCH * FRAME_MAX_LINES];

// Null when no game descriptor is loaded or it has no widescreen ops.
const WidescreenOps* widescreen_ops() {
  const GameDescriptor* d = exec_game_descriptor();
  return d ? d->widescreen_ops : nullptr;
}

bool widescreen_on(const WidescreenOps* ops) { return ops && ops->get_mode && ops->get_mode().on; }

}  // namespace

// Shutting down first frees heap buffers from an earlier widescreen setup before the struct is
// overwritten. p{} leaves window, renderer and texture null and wide_width 0.
void presentation_reset() {
  presentation_shutdown();
  Presentation p{};
  p.frame_pixels = g_start_pixels;
  p.frame_scratch = g_start_scratch;
  p.frame_pitch = FRAME_START_PITCH;
  p.frame_width = 320;
  p.frame_height = 224;
  g_present = p;
}

void presentation_shutdown() {
  // Only buffers other than the static ones came from calloc, so only those are freed.
  if (g_present.frame_pixels && g_present.frame_pixels != g_start_pixels) free(g_present.frame_pixels);
  if (g_present.frame_scratch && g_present.frame_scratch != g_start_scratch) free(g_present.frame_scratch);
  g_present.frame_pixels = g_start_pixels;
  g_present.frame_scratch = g_start_scratch;
}

// In the wide path, ops->render stretches the width source pixels into wide_width pixels of the
// row. Otherwise min(width, pitch) pixels are copied: width 320 with pitch 512 copies 1280 bytes.
// frame_width is set before the line bounds check, so even an out-of-range line updates it.
void host_store_line(void*, int line, const uint32_t* pixels, int width) {
  Presentation& p = g_present;
  const WidescreenOps* ops = widescreen_ops();
  if (p.wide_width != 0) {
    p.frame_width = p.wide_width;
    if (line < 0 || line >= FRAME_MAX_LINES) return;
    uint32_t* row = p.frame_pixels + static_cast<size_t>(line) * p.frame_pitch;
    if (ops && ops->render) ops->render(&g_chip, line, pixels, width, row, p.wide_width);
    if (ops && ops->after_line) ops->after_line(&g_chip, line, row, p.frame_width);
    return;
  }
  p.frame_width = width;
  if (line < 0 || line >= FRAME_MAX_LINES) return;
  uint32_t* row = p.frame_pixels + static_cast<size_t>(line) * p.frame_pitch;
  int n = width < p.frame_pitch ? width : p.frame_pitch;
  if (n > 0) memcpy(row, pixels, static_cast<size_t>(n) * 4);
  if (ops && ops->after_line) ops->after_line(&g_chip, line, row, p.frame_width);
}

uint64_t frame_hash() {
  const Presentation& p = g_present;
  // 64-bit FNV-1a over frame_width*4 bytes per row for frame_height rows (at most 480). The
  // padding beyond the width is left out, so the same picture hashes the same at any pitch. A
  // width of 0 returns the seed.
  uint64_t h = 0xCBF29CE484222325ull;
  if (p.frame_width <= 0) return h;
  for (int y = 0; y < p.frame_height && y < FRAME_MAX_LINES; ++y) {
    const uint8_t* row = reinterpret_cast<const uint8_t*>(p.frame_pixels + static_cast<size_t>(y) * p.frame_pitch);
    for (int i = 0; i < p.frame_width * 4; ++i) {
      h ^= row[i];
      h *= 0x100000001B3ull;
    }
  }
  return h;
}

void video_reconfigure() {
  Presentation& p = g_present;
  // Cleared on every call, so a widescreen mode switched off returns to the VDP width on the next
  // frame.
  p.wide_width = 0;
  const WidescreenOps* ops = widescreen_ops();
  if (widescreen_on(ops) && ops->width) {
    int out_w = 0, out_h = 0;
    if (p.renderer) SDL_GetRendererOutputSize(p.renderer, &out_w, &out_h);
    // Without a renderer, the output size passed in is 0×0. A result below 320, or no renderer,
    // leaves the picture at its normal width.
    int want = ops->width(out_w, out_h, 320, 224);
    if (p.renderer && want >= 320) {
      SDL_RendererInfo info;
      if (SDL_GetRendererInfo(p.renderer, &info) == 0 && info.max_texture_width > 0 && want > info.max_texture_width)
        want = info.max_texture_width;
      long long cap = 0;
      if (env_whole_number("GENESIS_FORCE_MAX_TEXTURE_W", 1, 65535, OutOfRange::ignore, &cap) && cap < want)
        want = static_cast<int>(cap);
    }
    if (p.renderer && want >= 320) {
      // Buffers only grow; a pitch already at least want is reused as it is. The new pixels,
      // scratch and texture must all exist before anything is swapped, so a failure keeps the old
      // buffers and switches the mode to "off".
      if (p.frame_pitch < want) {
        size_t count = static_cast<size_t>(want) * FRAME_MAX_LINES;
        uint32_t* pixels = static_cast<uint32_t*>(calloc(count, 4));
        uint32_t* scratch = static_cast<uint32_t*>(calloc(count, 4));
        SDL_Texture* texture = pixels && scratch ? SDL_CreateTexture(p.renderer, SDL_PIXELFORMAT_ARGB8888,
                                                                     SDL_TEXTUREACCESS_STREAMING, want, FRAME_MAX_LINES)
                                                 : nullptr;
        if (pixels && scratch && texture) {
          SDL_SetTextureScaleMode(texture, p.texture_linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
          if (p.texture) SDL_DestroyTexture(p.texture);
          p.texture = texture;
          // Frees the old heap buffers and resets the pointers to the static ones, which the next
          // lines then overwrite.
          presentation_shutdown();
          p.frame_pixels = pixels;
          p.frame_scratch = scratch;
          p.frame_pitch = want;
          p.wide_width = want;
        } else {
          free(pixels);
          free(scratch);
          if (ops->set_mode) ops->set_mode("off");
          fprintf(stderr, "[VIDEO] custom framebuffer allocation failed (%d pixels): %s\n", want, SDL_GetError());
        }
      } else {
        p.wide_width = want;
      }
    }
  }
  // The VDP state is set again each frame from the presentation fields.
  vdp_set_wide_columns(0);
  vdp_set_plane_b_diag(p.ws_plane_b_diag);
  vdp_set_min_line_width(0);
  vdp_set_black_bars(p.ws_black_bars);
}

void video_pre_frame(void*) { video_reconfigure(); }

// No build-time watch address in this game: the diagnostic value is 0.
void video_pre_frame_watch(void*) { video_reconfigure(); }

void video_set_logical_size(SDL_Renderer* renderer) {
  Presentation& p = g_present;
  int w = p.frame_width, h = p.frame_height;
  // Frames taller than 240 lines are halved, rounding up, unless raw interlace is on: 480 becomes
  // 240 and 448 becomes 224.
  if (h > 240 && !p.interlace_raw) h = (h + 1) / 2;
  // SDL is called only when the renderer or size changes. The cache changes only when SDL accepts,
  // so a refused size is tried again the next frame.
  if (renderer == p.logical_renderer && w == p.logical_w && h == p.logical_h) return;
  if (renderer && SDL_RenderSetLogicalSize(renderer, w, h) == 0) {
    p.logical_renderer = renderer;
    p.logical_w = w;
    p.logical_h = h;
  }
}

int post_frame_continue(void*) { return 1; }

int presentation_set_linear_filter(int linear) {
  Presentation& p = g_present;
  if (!p.texture || SDL_SetTextureScaleMode(p.texture, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest) != 0)
    return 0;
  p.texture_linear = linear != 0;
  return 1;
}

void presentation_set_fast_forward(int on) {
  Presentation& p = g_present;
  if (!p.renderer) return;
  // Vsync is turned off only for a renderer presenting with vsync, and only when SDL accepts.
  // vsync_suspended therefore makes only such a renderer get vsync back; the result of turning it
  // back on is not checked.
  if (on && !p.vsync_suspended) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(p.renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) &&
        SDL_RenderSetVSync(p.renderer, 0) == 0)
      p.vsync_suspended = 1;
  } else if (!on && p.vsync_suspended) {
    SDL_RenderSetVSync(p.renderer, 1);
    p.vsync_suspended = 0;
  }
}

void presentation_update_frame_size() {
  Presentation& p = g_present;
  p.frame_width = p.wide_width ? p.wide_width : vdp_line_width(&g_chip.vdp);
  p.frame_height = static_cast<int>(vdp_frame_height(&g_chip.vdp));
}
