// Big-endian access to a 64 KB RAM image (live or a snapshot's copy); the
// variables' addresses are the game's RAM map (ram::camera_x and so on).
#pragma once
#include <cstdint>

#include "game/common/ram_map.h"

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
