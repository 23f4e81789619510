// One frame of what the object pass drew, on the VDP model, for the tests that
// look at it: a fresh VDP with widescreen off, tiles, the sprite table and
// palette as the vertical blank sends them, the line renderer's picture and
// its PNG. Tests that include this link runtime_hardware.
#pragma once
#include <stb/stb_image_write.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/common/game_common.h"
#include "runtime/hardware/vdp.h"

namespace vdp_frame {

// Sets the VDP's address register: code bits $4000 write VRAM, $C000 CRAM.
inline void address(VdpState* v, uint32_t code_bits, uint32_t a) {
  vdp_write_control(v, static_cast<uint16_t>(code_bits | (a & 0x3FFF)));
  vdp_write_control(v, static_cast<uint16_t>((a >> 14) & 3));
}

// A fresh VDP at 320 x 224 with widescreen off, then the register writes given.
inline void start(VdpState* v, std::initializer_list<uint16_t> registers) {
  vdp_init(v);
  vdp_reset_state(v);
  vdp_set_wide_columns(0);
  vdp_set_min_line_width(0);
  vdp_set_black_bars(0);
  for (uint16_t reg : registers) vdp_write_control(v, reg);
}

// A tile of one colour index with an outline of index `edge` (0 = none).
inline void outlined_tile(VdpState* v, uint32_t tile, uint8_t fill, uint8_t edge) {
  address(v, 0x4000, tile * 32);
  for (int y = 0; y < 8; ++y)
    for (int half = 0; half < 2; ++half) {
      uint16_t w = 0;
      for (int i = 0; i < 4; ++i) {
        const int x = half * 4 + i;
        const bool rim = edge && (x == 0 || x == 7 || y == 0 || y == 7);
        w = static_cast<uint16_t>(w << 4 | (rim ? edge : fill));
      }
      vdp_write_data(v, w);
    }
}

// The work RAM's sprite table to VRAM $D800 and its palette to CRAM; `read16`
// reads a work-RAM word (the fixture's ram16).
template <typename Read16>
void upload_sprites_and_palette(VdpState* v, Read16 read16) {
  address(v, 0x4000, 0xD800);
  for (uint32_t i = 0; i < 640; i += 2) vdp_write_data(v, read16(ram::sprite_table_buffer + i));
  address(v, 0xC000, 0);
  for (uint32_t i = 0; i < 64; ++i) vdp_write_data(v, read16(ram::palette_buffer + 2 * i));
}

// The work RAM's sprite table to VRAM $D800 for a test that runs no player:
// the player's entry 2 is taken off screen and links on to entry 10, where
// the objects' entries begin.
template <typename Read16>
void upload_sprites_without_player(VdpState* v, Read16 read16) {
  address(v, 0x4000, 0xD800);
  for (uint32_t i = 0; i < 640; i += 2) {
    uint16_t w = read16(ram::sprite_table_buffer + i);
    if (i >= 16 && i < 24) w = i == 18 ? 10 : i == 22 ? 1 : 0;
    vdp_write_data(v, w);
  }
}

inline uint32_t argb(uint16_t colour) {
  auto level = [](uint32_t c) { return (c & 0xE) * 255 / 14; };
  return 0xFF000000u | level(colour) << 16 | level(colour >> 4) << 8 | level(colour >> 8);
}

struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> argb;  // row by row
  uint32_t at(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
};

// The frame as the line renderer draws it; indices past the palette are black.
inline Picture draw(VdpState* v) {
  Picture p;
  p.width = vdp_line_width(v);
  p.height = static_cast<int>(vdp_frame_height(v));
  p.argb.assign(static_cast<size_t>(p.width) * p.height, 0);
  uint8_t line[VDP_MAX_LINE_WIDTH];
  for (int y = 0; y < p.height; ++y) {
    const int w = render_plane_line(v, static_cast<uint32_t>(y), line);
    for (int x = 0; x < w && x < p.width; ++x)
      p.argb[static_cast<size_t>(y) * p.width + x] = line[x] < 64 ? argb(v->cram[line[x]]) : 0xFF000000u;
  }
  return p;
}

// Writes the picture as an RGB PNG; false when the file could not be written.
inline bool write_png(const std::string& path, const Picture& p) {
  std::vector<uint8_t> bytes;
  bytes.reserve(p.argb.size() * 3);
  for (uint32_t c : p.argb) bytes.insert(bytes.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
  return stbi_write_png(path.c_str(), p.width, p.height, 3, bytes.data(), p.width * 3) != 0;
}

}  // namespace vdp_frame
