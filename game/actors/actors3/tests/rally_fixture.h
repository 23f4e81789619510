// Shared pieces of the rally set piece's tests: its fixed slots and a wave
// table whose bytes are all different.
#pragma once
#include <cstdint>

#include <vector>

#include "game/testing/game_kit.h"
#include "game_routines.h"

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

// The controller's own routines.
inline std::vector<DispatchEntry> controller_routines() {
  return {{at::act_rally_update, act_rally_update},
          {at::act_rally_begin, act_rally_begin},
          {at::act_rally_volley_phase, act_rally_volley_phase},
          {at::act_rally_serve_begin, act_rally_serve_begin},
          {at::act_rally_await_dock, act_rally_await_dock},
          {at::act_rally_walk_begin, act_rally_walk_begin},
          {at::act_rally_walk, act_rally_walk},
          {at::act_rally_advance_phase, act_rally_advance_phase},
          {at::act_rally_fall, act_rally_fall},
          {at::act_rally_fall_thud, act_rally_fall_thud}};
}

// The routines of the arms: their modes, the exchange and its helpers.
inline std::vector<DispatchEntry> arms_routines() {
  return {{at::act_rally_run_arms, act_rally_run_arms},
          {at::act_rally_arms_idle, act_rally_arms_idle},
          {at::act_rally_arms_attach, act_rally_arms_attach},
          {at::act_rally_arm_points, act_rally_arm_points},
          {at::act_rally_arms_return_begin, act_rally_arms_return_begin},
          {at::act_rally_arms_return, act_rally_arms_return},
          {at::act_rally_steer_arm, act_rally_steer_arm},
          {at::act_rally_arms_part_begin, act_rally_arms_part_begin},
          {at::act_rally_arms_part, act_rally_arms_part},
          {at::act_rally_first_catch, act_rally_first_catch},
          {at::act_rally_bat_up, act_rally_bat_up},
          {at::act_rally_catch_top, act_rally_catch_top},
          {at::act_rally_bat_down, act_rally_bat_down},
          {at::act_rally_catch_bottom, act_rally_catch_bottom},
          {at::act_rally_bat_sound, act_rally_bat_sound},
          {at::act_rally_arm_bounce, act_rally_arm_bounce},
          {at::act_rally_aim_at_top_arm, act_rally_aim_at_top_arm},
          {at::act_rally_aim_ball, act_rally_aim_ball},
          {at::act_rally_launch_ball, act_rally_launch_ball}};
}

}  // namespace rally_kit
