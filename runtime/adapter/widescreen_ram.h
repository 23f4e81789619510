// Work-RAM addresses of the game variables the adapter reads, and big-endian
// access to a 64 KB RAM image (live or a snapshot's copy).
#pragma once
#include <cstdint>

enum : uint32_t {
  RAM_GAME_MODE = 0xFFB002,
  RAM_RUN_END = 0xFFB054,
  RAM_SCREEN_ORIGIN_X = 0xFFB1C8,
  RAM_SCREEN_ORIGIN_Y = 0xFFB1CC,
  RAM_SCROLL_GEOMETRY = 0xFFB1D0,
  RAM_CAMERA_X = 0xFFB1D2,
  RAM_CAMERA_Y = 0xFFB1D6,
  RAM_LAYOUT_MASK_X = 0xFFB1E4,
  RAM_LAYOUT_MASK_Y = 0xFFB1E6,
  RAM_LAYOUT_CAMERA_MAX = 0xFFB1E8,
  RAM_LAYOUT_STRIDE = 0xFFB1EC,
  RAM_BLOCK_DEFS_PTR = 0xFFB1F6,
  RAM_LAYOUT_PTR = 0xFFB1FA,
  RAM_CAMERA_LIMIT_MIN = 0xFFB39C,
  RAM_CAMERA_LIMIT_MAX = 0xFFB39E,
  RAM_SCROLL_MODE = 0xFFB3B8,
  RAM_LIVES = 0xFFFB0C,
  RAM_STAGE_ID = 0xFFFB12,
  RAM_WAVE_FLOOR_FLAG = 0xFF2818,
  RAM_SPRITE_TABLE_BUFFER = 0xFFF780,
  RAM_OBJECT_TABLE = 0xFFC000,
};

inline uint8_t ram_byte(const uint8_t* ram, uint32_t address) { return ram[address & 0xFFFF]; }
inline uint16_t ram_word(const uint8_t* ram, uint32_t address) {
  return static_cast<uint16_t>(ram[address & 0xFFFF] << 8 | ram[(address + 1) & 0xFFFF]);
}
inline uint32_t ram_long(const uint8_t* ram, uint32_t address) {
  return static_cast<uint32_t>(ram_word(ram, address)) << 16 | ram_word(ram, address + 2);
}
inline void ram_set_byte(uint8_t* ram, uint32_t address, uint8_t v) { ram[address & 0xFFFF] = v; }
inline void ram_set_word(uint8_t* ram, uint32_t address, uint16_t v) {
  ram[address & 0xFFFF] = static_cast<uint8_t>(v >> 8);
  ram[(address + 1) & 0xFFFF] = static_cast<uint8_t>(v);
}
