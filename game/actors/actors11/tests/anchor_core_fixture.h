// Fixture of the set-piece tests: the set piece's routines by address, the
// object library's real slot clears, searches, random points and effect
// records, the real hit-point scaling, and recording stand-ins for sounds,
// the wave table, points, the block-area drawing, the three-object spawner
// and the cartridge code that runs interpreted ($03DEAE, $03E754, $03E8FC).
#pragma once
#include <cstdint>
#include <vector>

#include "game_routines.h"
#include "game/actors/actors11/set_piece.h"
#include "game/testing/game_kit.h"

constexpr uint32_t fx16(int32_t pixels) { return static_cast<uint32_t>(pixels) << 16; }

inline const std::vector<DispatchEntry>& set_piece_routine_entries() {
  static const std::vector<DispatchEntry> list = {
      {at::actor_plane_b_anchor, actor_plane_b_anchor},
      {at::actor_copy_position_to_a2, actor_copy_position_to_a2},
      {at::actor_place_plane_b, actor_place_plane_b},
      {at::actor_side_group_setup_left, actor_side_group_setup_left},
      {at::actor_side_group_setup_common, actor_side_group_setup_common},
      {at::actor_side_group_setup_right, actor_side_group_setup_right},
      {at::actor_side_group_main, actor_side_group_main},
      {at::actor_side_group_place, actor_side_group_place},
      {at::actor_side_group_pose, actor_side_group_pose},
      {at::actor_chain_explode_step, actor_chain_explode_step},
      {at::actor_boss_core, actor_boss_core},
      {at::actor_boss_core_place, actor_boss_core_place},
      {at::actor_rising_bubble, actor_rising_bubble},
      {at::actor_load_palette_target_b, actor_load_palette_target_b},
      {at::util_scale_hit_points, util_scale_hit_points},
      {at::obj_delete, obj_delete},
      {at::obj_clear_a2, obj_clear_a2},
      {at::obj_clear_a2_keep, obj_clear_a2_keep},
      {at::obj_find_free_effect_slot, obj_find_free_effect_slot},
      {at::obj_find_free_slot_in_range, obj_find_free_slot_in_range},
      {at::obj_find_free_effect_slot_down, obj_find_free_effect_slot_down},
      {at::obj_find_free_slot_down_to, obj_find_free_slot_down_to},
      {at::obj_return_carry_set, obj_return_carry_set},
      {at::obj_return_carry_clear, obj_return_carry_clear},
      {at::obj_set_tile_priority, obj_set_tile_priority},
      {at::obj_random_point_near_actor, obj_random_point_near_actor},
      {at::obj_random_offset, obj_random_offset},
      {at::obj_random_offset_y, obj_random_offset_y},
      {at::obj_spawn_effect_from_record, obj_spawn_effect_from_record},
      {at::obj_make_effect, obj_make_effect},
  };
  return list;
}

// Where a recording stand-in was called, with A0, A1, A2 and D0-D7 at entry.
struct SetPieceCall {
  uint32_t address;
  uint32_t a0, a1, a2;
  uint32_t d[8];
};

class SetPieceTest : public GameTest {
 protected:
  static constexpr int EFFECT_TYPE = 85;

  void SetUp() override {
    GameTest::SetUp();
    image();
    for (const DispatchEntry& e : set_piece_routine_entries()) routines({e});
  }

  // The stand-ins every set-piece test uses; a test adds its own with
  // stub() before calling this.
  void use() {
    stand_in_services(SVC_SOUND | SVC_MATHS | SVC_POINTS);
    stub(at::plane_draw_blocks_ff8000);
    stub(at::actor_spawn_three_from_tables);
    // The interpreted explosion start marks the slot it was given as used,
    // as the cartridge's code makes an effect of it.
    stub(at::actor_chain_effect_03deae, [] { ram_w16(g_machine.cpu.a[2] & 0xFFFFFF, EFFECT_TYPE); });
    stub(at::actor_boss_core_end_03e754);
    stub(at::actor_load_palette_to_a2);
    install();
  }

  // The calls of one stand-in, in order.
  std::vector<SetPieceCall> calls_of(uint32_t address) const {
    std::vector<SetPieceCall> out;
    for (const StubCall& c : calls()) {
      if (c.address != address) continue;
      SetPieceCall s{address, c.cpu.a[0], c.cpu.a[1], c.cpu.a[2], {}};
      for (int i = 0; i < 8; ++i) s.d[i] = c.cpu.d[i];
      out.push_back(s);
    }
    return out;
  }
  // A0 of every block-area drawing, in order.
  std::vector<uint32_t> drawn_areas() const {
    std::vector<uint32_t> out;
    for (const SetPieceCall& c : calls_of(at::plane_draw_blocks_ff8000)) out.push_back(c.a0);
    return out;
  }

  // Every byte of the slot set to `fill`.
  static void fill_slot(int n, uint8_t fill) {
    for (uint32_t i = 0; i < slot::BYTES; ++i) ram_w8(slot::address(n) + i, fill);
  }
  static bool carry() { return (g_machine.cpu.sr & SR_C) != 0; }
};
