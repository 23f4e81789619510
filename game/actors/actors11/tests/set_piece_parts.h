// The set piece's side parts, chain links, emitters and aimers as their
// tests run them: the routines by address, their state and aim tables, and
// a stand-in for the chain explosion step that keeps its contract (count
// down +82; when it runs out, hp -1 in the next slot and the slot freed).
#pragma once
#include <cstdint>
#include <vector>

#include "game_routines.h"
#include "game/actors/actors11/set_piece.h"
#include "game/testing/game_kit.h"

inline const std::vector<DispatchEntry>& set_piece_parts_routine_entries() {
  static const std::vector<DispatchEntry> list = {
      {at::actor_orbit_part_left, actor_orbit_part_left},
      {at::actor_orbit_point_left, actor_orbit_point_left},
      {at::actor_orbit_part_right, actor_orbit_part_right},
      {at::actor_orbit_point_right, actor_orbit_point_right},
      {at::actor_test_player_far_above_anchor, actor_test_player_far_above_anchor},
      {at::actor_home_on_player_smoothed, actor_home_on_player_smoothed},
      {at::actor_chain_link_3e18c, actor_chain_link_3e18c},
      {at::actor_chain_link_step, actor_chain_link_step},
      {at::actor_chain_link_3e234, actor_chain_link_3e234},
      {at::actor_emitter_3e29e, actor_emitter_3e29e},
      {at::actor_emitter_place_left, actor_emitter_place_left},
      {at::actor_emitter_release, actor_emitter_release},
      {at::actor_emitter_3e352, actor_emitter_3e352},
      {at::actor_emitter_place_right, actor_emitter_place_right},
      {at::actor_aimer_pair, actor_aimer_pair},
      {at::actor_aimer_pair_place, actor_aimer_pair_place},
      {at::actor_aimer_pair_step, actor_aimer_pair_step},
      {at::actor_aim_anim_at_player, actor_aim_anim_at_player},
      {at::obj_spawn_effect_from_record, obj_spawn_effect_from_record},
      {at::obj_make_effect, obj_make_effect},
      {at::obj_delete, obj_delete},
      {at::obj_clear_a2, obj_clear_a2},
      {at::obj_clear_a2_keep, obj_clear_a2_keep},
  };
  return list;
}

namespace set_piece {

constexpr int AIMER_LEFT = 5;    // $FFC280
constexpr int AIMER_RIGHT = 6;   // $FFC300

constexpr uint16_t LEFT_PART_TYPE = 286;
constexpr uint16_t RIGHT_PART_TYPE = 336;
constexpr uint16_t LINK_A_TYPE = 334;
constexpr uint16_t LINK_B_TYPE = 337;
constexpr uint16_t EMITTER_LEFT_TYPE = 335;
constexpr uint16_t EMITTER_RIGHT_TYPE = 339;
constexpr uint16_t RELEASED_TYPE = 287;
constexpr uint16_t AIMER_LEFT_TYPE = 340;
constexpr uint16_t AIMER_RIGHT_TYPE = 87;

// The cartridge's data for the tests: circle, chase and shift tables, the
// debris record and the aimers' script offsets (script k of the left table
// at $03E700 + 4k, of the right at $03E780 + 4k).
constexpr uint16_t CIRCLE_TIMES[3] = {5, 6, 7};
constexpr uint16_t CHASE_TIMES[2] = {3, 4};
constexpr uint16_t CHASE_SHIFTS[2] = {4, 2};
constexpr uint32_t AIM_SCRIPTS_LEFT = 0x03E700;
constexpr uint32_t AIM_SCRIPTS_RIGHT = 0x03E780;

// The side parts' state tables as the cartridge pairs states and routines.
inline void put_side_part_state_tables(RomImage& rom) {
  rom.state_table(rom::SIDE_PART_LEFT_STATE_TABLE,
                  {0x03DB5A, 0x03DBA0, 0x03DBF4, 0x03DC20, 0x03DC30, 0x03DC84, 0x03DCDC, 0x03DCF6, 0x03DD02, 0x03DD2A,
                   0x03DD6E, 0x03DDF6, at::actor_chain_explode_step})
      .state_table(rom::SIDE_PART_RIGHT_STATE_TABLE,
                   {0x03DF2A, 0x03DF74, 0x03DFAA, 0x03DFBE, 0x03DFFA, 0x03E038, 0x03E04E, 0x03E084, 0x03E09C,
                    0x03E0BA, 0x03E106});
}

// The aimers' direction tables: entry k points at left/right + 4k.
inline void put_aim_tables(RomImage& rom, uint32_t left = AIM_SCRIPTS_LEFT, uint32_t right = AIM_SCRIPTS_RIGHT) {
  for (uint32_t k = 0; k < 16; ++k) {
    rom.word(rom::AIMER_LEFT_DIRECTIONS + 2 * k, left + 4 * k - rom::AIMER_LEFT_DIRECTIONS);
    rom.word(rom::AIMER_RIGHT_DIRECTIONS + 2 * k, right + 4 * k - rom::AIMER_RIGHT_DIRECTIONS);
  }
}

// The chain explosion step as its owner describes it, without the effects:
// +82 counted down; once negative, hp -1 in the next slot and bytes 0-79 of
// the running slot cleared.
inline void chain_explode_step_stand_in() {
  const uint32_t a1 = g_machine.cpu.a[1] & 0xFFFFFF;
  const uint32_t left = (ram16(a1 + 82) - 1) & 0xFFFF;
  ram_w16(a1 + 82, left);
  if (left & 0x8000) {
    ram_w16(a1 + 128 + obj::hp, 0xFFFF);
    for (uint32_t i = 0; i < 80; ++i) ram_w8(a1 + i, 0);
  }
}

// The objects the emitters released (type 287) in the effect pool.
inline int released_objects() {
  int n = 0;
  for (int s = slot::EFFECT_POOL_FIRST; s <= slot::LAST; ++s) n += slot_get(s, obj::type) == RELEASED_TYPE;
  return n;
}

}  // namespace set_piece

