// Fixture of the attack-family tests: the figure's attack states, the dasher,
// the steered platform and the hazard rows by address with the object
// library's real slot making and searching under them, stand-ins for the
// sound, maths and slot-clear services, and recording stand-ins for the
// figure's rig, limb mover, debris drop and block-area drawer, which other
// families own.
#pragma once
#include <cstdint>
#include <vector>

#include "game_routines.h"
#include "game/actors/actors6/attack_common.h"
#include "game/testing/game_kit.h"

inline const std::vector<DispatchEntry>& attack_routine_entries() {
  static const std::vector<DispatchEntry> list = {
      {at::actor_figure_return_029232, actor_figure_return_029232},
      {at::actor_figure_pose5_wait_029234, actor_figure_pose5_wait_029234},
      {at::actor_count_substate_029254, actor_count_substate_029254},
      {at::actor_figure_limb_step37_029260, actor_figure_limb_step37_029260},
      {at::actor_figure_limb_step38_0292be, actor_figure_limb_step38_0292be},
      {at::actor_figure_limb_step39_0292ec, actor_figure_limb_step39_0292ec},
      {at::actor_figure_limb_step40_029310, actor_figure_limb_step40_029310},
      {at::actor_figure_quake_debris_02933e, actor_figure_quake_debris_02933e},
      {at::actor_figure_set_wait32_02945a, actor_figure_set_wait32_02945a},
      {at::actor_figure_sound_wait_029466, actor_figure_sound_wait_029466},
      {at::actor_figure_pose4_wait_029482, actor_figure_pose4_wait_029482},
      {at::actor_figure_next_state_029496, actor_figure_next_state_029496},
      {at::actor_figure_draw_area9_02949c, actor_figure_draw_area9_02949c},
      {at::actor_figure_draw_area7_0294b0, actor_figure_draw_area7_0294b0},
      {at::actor_figure_draw_area8_0294c4, actor_figure_draw_area8_0294c4},
      {at::actor_figure_vulnerable_0294d8, actor_figure_vulnerable_0294d8},
      {at::actor_figure_wait_dasher_0294e8, actor_figure_wait_dasher_0294e8},
      {at::actor_figure_release_dasher_0294f6, actor_figure_release_dasher_0294f6},
      {at::actor_figure_guarded_029508, actor_figure_guarded_029508},
      {at::actor_figure_cycle_end_02951e, actor_figure_cycle_end_02951e},
      {at::actor_dasher_029558, actor_dasher_029558},
      {at::actor_create_dasher_029570, actor_create_dasher_029570},
      {at::actor_dasher_appear_02959a, actor_dasher_appear_02959a},
      {at::actor_dasher_descend_029612, actor_dasher_descend_029612},
      {at::actor_dasher_dash_029684, actor_dasher_dash_029684},
      {at::actor_dasher_burst_0296c0, actor_dasher_burst_0296c0},
      {at::actor_scroll_hazard_setup_0299ac, actor_scroll_hazard_setup_0299ac},
      {at::actor_scroll_hazard_host_0299be, actor_scroll_hazard_host_0299be},
      {at::actor_create_scroll_hazards, actor_create_scroll_hazards},
      {at::actor_track_scroll_hazards, actor_track_scroll_hazards},
      {at::actor_place_row_by_vscroll, actor_place_row_by_vscroll},
      {at::actor_platform_from_128_029ac0, actor_platform_from_128_029ac0},
      {at::actor_platform_from_184_029ae4, actor_platform_from_184_029ae4},
      {at::actor_platform_029b06, actor_platform_029b06},
      {at::actor_platform_abandoned_029b2e, actor_platform_abandoned_029b2e},
      {at::actor_platform_stop_029b6a, actor_platform_stop_029b6a},
      {at::actor_platform_fade_029b86, actor_platform_fade_029b86},
      {at::actor_platform_build_029ba4, actor_platform_build_029ba4},
      {at::actor_platform_wait_029c68, actor_platform_wait_029c68},
      {at::actor_platform_ride_029c82, actor_platform_ride_029c82},
      {at::actor_platform_hold_029cac, actor_platform_hold_029cac},
      {at::actor_platform_level_029cae, actor_platform_level_029cae},
      {at::actor_platform_hold_029cc4, actor_platform_hold_029cc4},
      {at::actor_platform_start_down_029cc6, actor_platform_start_down_029cc6},
      {at::actor_platform_down_029cdc, actor_platform_down_029cdc},
      {at::actor_platform_resume_down_029cf2, actor_platform_resume_down_029cf2},
      {at::actor_platform_start_up_029d02, actor_platform_start_up_029d02},
      {at::actor_platform_up_029d18, actor_platform_up_029d18},
      {at::actor_platform_resume_up_029d2e, actor_platform_resume_up_029d2e},
      {at::actor_platform_reset_zones_029d3e, actor_platform_reset_zones_029d3e},
      {at::actor_platform_zone_hits_029d5c, actor_platform_zone_hits_029d5c},
      {at::actor_platform_ride_check_029dec, actor_platform_ride_check_029dec},
      {at::actor_return_029abe, actor_return_029abe},
      // The object library's slot making and searching, real.
      {at::obj_init_from_registers, obj_init_from_registers},
      {at::obj_spawn_from_registers, obj_spawn_from_registers},
      {at::obj_spawn_return, obj_spawn_return},
      {at::obj_find_free_slot_top, obj_find_free_slot_top},
      {at::obj_find_free_slot_down, obj_find_free_slot_down},
      {at::pal_copy_16, pal_copy_16},
  };
  return list;
}

// The figure controller's state table in the test image, by state number.
constexpr uint32_t FIGURE_STATE_TABLE = 0x028C52;

class AttackTest : public GameTest {
 protected:
  static constexpr int FIGURE = attack::FIGURE_SLOT;
  static constexpr int DASHER = attack::DASHER_SLOT;

  // What the other families' routines saw when the attack states called them.
  struct RigCall {
    uint32_t address;
    uint16_t d7;  // rig mode
  };
  struct LimbCall {
    uint32_t a4, a2, a3;
    uint8_t step;
  };
  std::vector<LimbCall> limb_calls;
  uint16_t limb_answer = 0;  // D0.w the limb mover answers (1 = finished)

  void SetUp() override {
    GameTest::SetUp();
    image();
    for (const DispatchEntry& e : attack_routine_entries()) routines({e});
    stand_in_services(SVC_SOUND | SVC_MATHS | SVC_SLOT_CLEARS);
    // The rig keeps A1 and D7 and changes D0-D5 and A2-A4.
    auto rig = [] {
      CpuBlock& c = g_machine.cpu;
      for (int n = 0; n <= 5; ++n) c.d[n] = CLOBBER;
      for (int n = 2; n <= 4; ++n) c.a[n] = CLOBBER;
    };
    stub(at::actor_figure_rig_029754, rig);
    stub(at::actor_figure_rig_mode5_029750, [rig] {
      g_machine.cpu.d[7] = (g_machine.cpu.d[7] & 0xFFFF0000u) | 5;
      rig();
    });
    // The limb mover writes the step byte into its three parts, runs the rig
    // in mode 2 and answers D0 (1 as a word when finished, else 0).
    stub(at::actor_figure_move_limb_029284, [this] {
      CpuBlock& c = g_machine.cpu;
      limb_calls.push_back({c.a[4] & 0xFFFFFF, c.a[2] & 0xFFFFFF, c.a[3] & 0xFFFFFF, static_cast<uint8_t>(c.d[1])});
      for (int n = 1; n <= 5; ++n) c.d[n] = CLOBBER;
      c.d[7] = (c.d[7] & 0xFFFF0000u) | 2;
      c.d[0] = limb_answer ? ((CLOBBER & 0xFFFF0000u) | limb_answer) : 0;
      if (limb_answer) ram_w16(slot::address(FIGURE) + obj::substate.offset, 16);
    });
    stub(at::actor_figure_drop_debris_02936c, [] {
      CpuBlock& c = g_machine.cpu;
      c.d[0] = c.d[1] = c.d[7] = CLOBBER;
      c.d[6] = (c.d[6] & 0xFFFF0000u) | 0xFFFF;
      c.a[2] = c.a[3] = CLOBBER;
    });
    stub(at::actor_figure_draw_block_area_028d74);
    install();
  }

  // The state tables of the dasher and of the platform and its ride, each
  // state leading to the routine that the code gives it.
  void dasher_table() {
    image().state_table(rom::DASHER_STATE_TABLE,
                        {at::actor_dasher_appear_02959a, at::actor_dasher_appear_02959a, at::actor_dasher_descend_029612,
                         at::actor_dasher_dash_029684, at::actor_dasher_burst_0296c0});
    image().illegal(rom::DASHER_STATE_TABLE, 2);  // state 0 is never entered
  }
  void platform_tables() {
    image()
        .state_table(rom::PLATFORM_STATE_TABLE,
                     {at::actor_platform_build_029ba4, at::actor_platform_wait_029c68, at::actor_platform_ride_029c82,
                      at::actor_platform_stop_029b6a, at::actor_platform_fade_029b86,
                      at::actor_platform_abandoned_029b2e})
        .state_table(rom::PLATFORM_SUBSTATE_TABLE,
                     {at::actor_platform_level_029cae, at::actor_platform_hold_029cac,
                      at::actor_platform_start_down_029cc6, at::actor_platform_down_029cdc,
                      at::actor_platform_start_up_029d02, at::actor_platform_up_029d18,
                      at::actor_platform_resume_down_029cf2, at::actor_platform_resume_up_029d2e,
                      at::actor_platform_hold_029cc4});
  }

  std::vector<uint16_t> rig_modes() const {
    std::vector<uint16_t> out;
    for (const StubCall& c : calls())
      if (c.address == at::actor_figure_rig_029754 || c.address == at::actor_figure_rig_mode5_029750)
        out.push_back(c.address == at::actor_figure_rig_mode5_029750 ? 5 : static_cast<uint16_t>(c.cpu.d[7]));
    return out;
  }
  static uint16_t fget(SlotField f) { return static_cast<uint16_t>(slot_get(FIGURE, f)); }
};
