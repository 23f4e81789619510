// Hand-built VDP states for the extension renderer's tests.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "adapter_test_support.h"
#include "runtime/hardware/chip_block.h"

struct RenderFixture {
  ChipBlock* chip;
  std::vector<uint32_t> native;

  RenderFixture() : chip(new ChipBlock()), native(320) {
    for (int i = 0; i < 320; ++i) native[i] = 0xFF000000u | 0x010000u * (i & 0xFF) | 0x00AA00u | (i >> 8);
  }
  ~RenderFixture() { delete chip; }
  RenderFixture(const RenderFixture&) = delete;
  RenderFixture& operator=(const RenderFixture&) = delete;

  VdpState& vdp() { return chip->vdp; }
  void cram(int index, int r, int g, int b) { vdp().cram[index] = static_cast<uint16_t>(b << 9 | g << 5 | r << 1); }
  void solid_tile(int tile, int colour) {
    std::memset(vdp().vram + 32 * tile, colour << 4 | colour, 32);
  }
  void word(uint32_t address, uint16_t value) {
    vdp().vram[address & 0xFFFF] = static_cast<uint8_t>(value >> 8);
    vdp().vram[(address + 1) & 0xFFFF] = static_cast<uint8_t>(value);
  }
  void name(uint32_t base, int cols, int col, int row, uint16_t cell) {
    word(base + 2u * static_cast<uint32_t>(row * cols + col), cell);
  }
  // Sprite i of the table at $F800: raw (128-based) x and y, 1x1 unless size.
  void sprite(int i, int raw_x, int raw_y, uint16_t attr, int link, uint8_t size = 0) {
    uint32_t e = 0xF800 + 8u * static_cast<uint32_t>(i);
    word(e, static_cast<uint16_t>(raw_y));
    vdp().vram[e + 2] = size;
    vdp().vram[e + 3] = static_cast<uint8_t>(link);
    word(e + 4, attr);
    word(e + 6, static_cast<uint16_t>(raw_x));
  }
  void hscroll(int line, int16_t a, int16_t b) {
    word(0xFC00 + 4u * static_cast<uint32_t>(line), static_cast<uint16_t>(a));
    word(0xFC02 + 4u * static_cast<uint32_t>(line), static_cast<uint16_t>(b));
  }
  // Display on, H40, plane A $C000, plane B $A000, sprites $F800, hscroll
  // $FC00, 64 x 32 planes, no window.
  void base_registers() {
    uint8_t* r = vdp().regs;
    std::memset(r, 0, 24);
    r[1] = 0x44;
    r[2] = 0x30;
    r[4] = 0x05;
    r[5] = 0x7C;
    r[12] = 0x81;
    r[13] = 0x3F;
    r[16] = 0x01;
  }
  // Renders one line into a row with a guard zone after it.
  std::vector<uint32_t> render(int line, int width, int native_width = 320) {
    std::vector<uint32_t> row(static_cast<size_t>(width) + 16, 0xDEADBEEF);
    widescreen_render(chip, line, native.data(), native_width, row.data(), width);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(row[static_cast<size_t>(width + i)], 0xDEADBEEFu) << "guard " << i;
    row.resize(static_cast<size_t>(width));
    return row;
  }
};

// Planar scene (geometry 1) with the camera at 0 in live RAM.
inline void make_planar_scene() {
  put16(ram::game_mode, 4);
  put16(ram::scroll_geometry, 1);
  put16(ram::stage_id, 1);
  put32(ram::block_defs_ptr, 0x030000);
}

inline uint64_t row_hash(const std::vector<uint32_t>& row) {
  uint64_t h = 0xCBF29CE484222325ull;
  for (uint32_t p : row)
    for (int k = 0; k < 4; ++k) {
      h ^= (p >> (8 * k)) & 0xFF;
      h *= 0x100000001B3ull;
    }
  return h;
}
