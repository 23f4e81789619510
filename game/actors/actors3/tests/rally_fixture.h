// Shared pieces of the rally set piece's tests: its fixed slots and a wave
// table whose bytes are all different.
#pragma once
#include <cstdint>

#include "game/testing/game_kit.h"

namespace rally_kit {

constexpr int CONTROLLER = 4;
constexpr int SATELLITE = 6;
constexpr int ARM_LEFT = 18;
constexpr int DOCK = 33;
constexpr int ARM_RIGHT = 38;
static_assert(slot::address(ARM_LEFT) == ram::rally_arm_left);
static_assert(slot::address(ARM_RIGHT) == ram::rally_arm_right);
static_assert(slot::address(DOCK) == ram::armed_orbiter_core_slot);

constexpr uint32_t TOP_ROW = 0x00300000;
constexpr uint32_t BOTTOM_ROW = 0x00E00000;
constexpr uint32_t WALL = 0x01400000;

// The signed wave byte at index i: a step of 37 from -128, so that no two
// indices share a value and both signs and the extremes occur.
inline int8_t wave_byte(unsigned i) { return static_cast<int8_t>(static_cast<uint8_t>(0x80 + 37 * (i & 0xFF))); }
// The image carries the period and a quarter more, for the reads a quarter on.
inline void put_wave(RomImage& rom) {
  for (unsigned i = 0; i < 256 + 64; ++i) rom.byte(rom::WAVE_TABLE + i, static_cast<uint8_t>(wave_byte(i)));
}

// A1 = the slot, as the controller's steps are called.
inline void a1_at(CpuBlock& cpu, int slot) { cpu.a[1] = 0xFF000000u | slot::address(slot); }

}  // namespace rally_kit
