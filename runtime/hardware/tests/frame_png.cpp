/*
 * Writes the current VDP picture to PNG through stb_image_write, whose implementation this file
 * compiles. write_frame_png renders each visible line into palette indices, maps them through
 * palette_cache to ARGB, and write_argb_png reorders them into RGBA bytes.
 */
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "frame_png.h"

#include <stb/stb_image_write.h>

#include <vector>

#include "runtime/hardware/chip_block.h"
#include "runtime/hardware/vdp.h"

bool write_argb_png(const std::string& path, const uint32_t* argb, int width, int height) {
  std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
  for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
    const uint32_t p = argb[i];
    // 0xAARRGGBB becomes R, G, B, A: for example 0xFF828282 gives 82 82 82 FF.
    rgba[i * 4 + 0] = uint8_t(p >> 16);
    rgba[i * 4 + 1] = uint8_t(p >> 8);
    rgba[i * 4 + 2] = uint8_t(p);
    rgba[i * 4 + 3] = uint8_t(p >> 24);
  }
  return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

bool write_frame_png(const std::string& path) {
  VdpState* vdp = &g_chip.vdp;
  const int height = int(vdp_frame_height(vdp));
  const int width = vdp_line_width(vdp);
  std::vector<uint32_t> frame(size_t(width) * size_t(height));
  uint8_t line[VDP_MAX_LINE_WIDTH];
  for (int y = 0; y < height; ++y) {
    const int w = render_plane_line(vdp, uint32_t(y), line);
    // Pixels past the rendered width stay 0 (transparent), and a line longer than the frame width
    // is cut.
    for (int x = 0; x < w && x < width; ++x) frame[size_t(y) * size_t(width) + size_t(x)] = palette_cache[line[x]];
  }
  return write_argb_png(path, frame.data(), width, height);
}
