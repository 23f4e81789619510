// Fixture of the chained actor tests: its routines by address, the real
// object-library routines it leans on (slot clears, the surface test, the
// hit sound), recording stand-ins for the services, the bubble, the splash
// and the puff, and the leader's state and substate tables.
#pragma once
#include <cstdint>
#include <vector>

#include "game_routines.h"
#include "game/testing/game_kit.h"

namespace chain_test {

constexpr int LEADER = 13;
constexpr int TAIL = 28;
constexpr uint32_t RING = ram::chain_position_ring;
constexpr uint32_t RING_SX = 0xFF000000u | RING;

inline uint32_t chain_slot(int n) { return slot::address(LEADER + n); }  // 0 = leader, 15 = tail
inline uint32_t ring_entry(int i) { return RING + 8u * static_cast<uint32_t>(i); }

// The flash bytes of the break-up, counters 1-15 (one negative).
inline const std::vector<uint8_t>& flash_bytes() {
  static const std::vector<uint8_t> b = {0, 3, 5, 7, 2, 0xFE, 4, 6, 1, 8, 9, 10, 11, 12, 13, 14};
  return b;
}

inline const std::vector<DispatchEntry>& chain_entries() {
  static const std::vector<DispatchEntry> list = {
      {at::actor_chain_leader, actor_chain_leader},
      {at::actor_chain_setup, actor_chain_setup},
      {at::actor_chain_stray_031D9A, actor_chain_stray_031D9A},
      {at::actor_chain_leader_skip_state, actor_chain_leader_skip_state},
      {at::actor_chain_leap, actor_chain_leap},
      {at::actor_chain_stray_031DEA, actor_chain_stray_031DEA},
      {at::actor_chain_leap_start, actor_chain_leap_start},
      {at::actor_chain_leap_out, actor_chain_leap_out},
      {at::actor_chain_leap_arc, actor_chain_leap_arc},
      {at::actor_chain_leap_turn, actor_chain_leap_turn},
      {at::actor_chain_leap_back, actor_chain_leap_back},
      {at::actor_chain_leap_pause, actor_chain_leap_pause},
      {at::actor_chain_leader_end, actor_chain_leader_end},
      {at::actor_chain_dives, actor_chain_dives},
      {at::actor_chain_dive_start, actor_chain_dive_start},
      {at::actor_chain_dive_place, actor_chain_dive_place},
      {at::actor_chain_dive_circle, actor_chain_dive_circle},
      {at::actor_chain_set_velocity, actor_chain_set_velocity},
      {at::actor_chain_dive_release, actor_chain_dive_release},
      {at::actor_chain_dive_exit, actor_chain_dive_exit},
      {at::actor_chain_dive_sink, actor_chain_dive_sink},
      {at::actor_chain_dive_pause, actor_chain_dive_pause},
      {at::actor_chain_seek, actor_chain_seek},
      {at::actor_chain_seek_start, actor_chain_seek_start},
      {at::actor_chain_seek_aim_in, actor_chain_seek_aim_in},
      {at::actor_chain_seek_in_step, actor_chain_seek_in_step},
      {at::actor_chain_seek_to_out, actor_chain_seek_to_out},
      {at::actor_chain_seek_aim_out, actor_chain_seek_aim_out},
      {at::actor_chain_seek_to_exit, actor_chain_seek_to_exit},
      {at::actor_chain_seek_exit, actor_chain_seek_exit},
      {at::actor_chain_seek_pause, actor_chain_seek_pause},
      {at::actor_chain_leader_destroyed, actor_chain_leader_destroyed},
      {at::actor_chain_breakup, actor_chain_breakup},
      {at::actor_chain_breakup_disarm, actor_chain_breakup_disarm},
      {at::actor_chain_breakup_release, actor_chain_breakup_release},
      {at::actor_chain_breakup_leader, actor_chain_breakup_leader},
      {at::actor_chain_place_segments, actor_chain_place_segments},
      {at::actor_chain_shift_ring, actor_chain_shift_ring},
      {at::actor_chain_update, actor_chain_update},
      {at::actor_chain_leader_move, actor_chain_leader_move},
      {at::actor_chain_record, actor_chain_record},
      {at::actor_chain_follow, actor_chain_follow},
      {at::actor_chain_segment, actor_chain_segment},
      {at::actor_chain_sound_near_160, actor_chain_sound_near_160},
      {at::actor_chain_sound_at_160, actor_chain_sound_at_160},
      {at::obj_hit_sound_once, obj_hit_sound_once},
  };
  return list;
}

// States 0-9: set-up, skip, leap, dives, seek, leap, dives, seek, skip,
// break-up; the sequences' substate tables in their order.
inline void chain_tables(RomImage& img) {
  img.state_table(rom::chain_leader_state_table,
                  {at::actor_chain_setup, at::actor_chain_leader_skip_state, at::actor_chain_leap,
                   at::actor_chain_dives, at::actor_chain_seek, at::actor_chain_leap, at::actor_chain_dives,
                   at::actor_chain_seek, at::actor_chain_leader_skip_state, at::actor_chain_breakup})
      .state_table(rom::CHAIN_LEAP_TABLE,
                   {at::actor_chain_leap_start, at::actor_chain_leap_out, at::actor_chain_leap_turn,
                    at::actor_chain_leap_back, at::actor_chain_leap_pause})
      .state_table(rom::CHAIN_DIVE_TABLE,
                   {at::actor_chain_dive_start, at::actor_chain_dive_place, at::actor_chain_dive_circle,
                    at::actor_chain_dive_exit, at::actor_chain_dive_pause})
      .state_table(rom::CHAIN_SEEK_TABLE,
                   {at::actor_chain_seek_start, at::actor_chain_seek_aim_in, at::actor_chain_seek_aim_out,
                    at::actor_chain_seek_exit, at::actor_chain_seek_pause})
      .state_table(rom::CHAIN_BREAKUP_TABLE, {at::actor_chain_breakup_disarm, at::actor_chain_breakup_release,
                                              at::actor_chain_breakup_leader})
      .bytes(rom::CHAIN_FLASH_BYTES, flash_bytes());
}

class ChainTest : public GameTest {
 protected:
  void SetUp() override;

  // The widescreen edge shift of the recorded address hook: the pixel word
  // of the slot at A2 moves by this (0 in most tests); the hook always goes on.
  int16_t hook_shift = 0;

  static uint16_t leader16(SlotField f) { return ram16(chain_slot(0) + f.offset); }
  static uint32_t leader32(SlotField f) { return ram32(chain_slot(0) + f.offset); }
  // Runs the leader's handler once with A1 = its slot.
  void leader_frame() {
    cpu().a[1] = 0xFF000000u | chain_slot(0);
    call(at::actor_chain_leader);
  }
  // A whole chain as the set-up leaves it, built by running the set-up.
  void built_chain();
};

}  // namespace chain_test
