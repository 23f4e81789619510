// Fixture of the skimmer, floater, swooper, drifter, clinger and debris
// trigger tests: their routines by address with the state tables laid out as
// below, the object library's real slot searches and register-built
// spawners, the real wave maths (over the wave table the test writes), and
// recording stand-ins for sounds, the direction maths, slot clears, points,
// terrain probes, the hit-point scaling (difficulty factor 4), the skimmer's
// four ROM subroutines, the type-45 puff and the player-touch test.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "game_routines.h"
#include "actors6_test_base.h"

inline const std::vector<DispatchEntry>& enemy_routine_entries() {
  static const std::vector<DispatchEntry> list = {
      {at::actor_surface_skimmer_027194, actor_surface_skimmer_027194},
      {at::actor_floater_dispatch_0274a4, actor_floater_dispatch_0274a4},
      {at::actor_floater_dispatch_0274b8, actor_floater_dispatch_0274b8},
      {at::actor_floater_dispatch_0274cc, actor_floater_dispatch_0274cc},
      {at::actor_floater_dispatch_0274e0, actor_floater_dispatch_0274e0},
      {at::actor_floater_start_glide_027502, actor_floater_start_glide_027502},
      {at::actor_floater_reinit_02751e, actor_floater_reinit_02751e},
      {at::actor_floater_run_02755c, actor_floater_run_02755c},
      {at::actor_floater_lunge_027586, actor_floater_lunge_027586},
      {at::actor_floater_coast_0275c8, actor_floater_coast_0275c8},
      {at::actor_floater_probe_ahead_027608, actor_floater_probe_ahead_027608},
      {at::actor_floater_glide_right_027626, actor_floater_glide_right_027626},
      {at::actor_floater_bounce_x_027634, actor_floater_bounce_x_027634},
      {at::actor_floater_bounce_y_027654, actor_floater_bounce_y_027654},
      {at::actor_floater_wait_below_027666, actor_floater_wait_below_027666},
      {at::actor_sink_and_drift_0277ba, actor_sink_and_drift_0277ba},
      {at::actor_swooper_0278f8, actor_swooper_0278f8},
      {at::actor_swooper_terrain_step_027ad0, actor_swooper_terrain_step_027ad0},
      {at::actor_puff_all_type125, actor_puff_all_type125},
      {at::actor_clinger_027b56, actor_clinger_027b56},
      {at::actor_clinger_shake_count_027c7e, actor_clinger_shake_count_027c7e},
      {at::actor_clinger_burst_027cb6, actor_clinger_burst_027cb6},
      {at::actor_debris_trigger_027d2c, actor_debris_trigger_027d2c},
      {at::actor_priority_above_72_027e18, actor_priority_above_72_027e18},
      // The object library and wave maths they use, for real.
      {at::obj_init_from_registers, obj_init_from_registers},
      {at::obj_spawn_from_registers, obj_spawn_from_registers},
      {at::obj_spawn_return, obj_spawn_return},
      {at::obj_find_free_slot_top, obj_find_free_slot_top},
      {at::obj_find_free_slot_down, obj_find_free_slot_down},
      {at::math_wave, math_wave},
      {at::math_wave_cos, math_wave_cos},
  };
  return list;
}

// A terrain probe's answer of the given kind.
inline TerrainAnswer terrain_kind(uint32_t kind) {
  TerrainAnswer t;
  t.d2 = kind;
  return t;
}

class EnemiesTest : public Actors6Test {
 protected:
  // The state tables' targets in the order their code's increments imply.
  static constexpr uint32_t FLOATER_MOVES[8] = {
      at::actor_floater_lunge_027586,       at::actor_floater_coast_0275c8,   at::actor_floater_glide_right_027626,
      at::actor_floater_bounce_x_027634,    at::actor_floater_bounce_y_027654, at::actor_floater_wait_below_027666,
      at::actor_floater_wait_below_027666,  at::actor_floater_bounce_x_027634};

  void SetUp() override {
    GameTest::SetUp();
    image()
        .state_table(rom::SKIMMER_STATE_TABLE, {0x0271BE, 0x027210, 0x02737C})
        .state_table(rom::SKIMMER_ALIVE_TABLE, {0x027248, 0x02724E, 0x027298, 0x0272BC, 0x027326})
        .state_table(rom::SKIMMER_DESTROYED_TABLE, {0x027390, 0x0273B2, 0x0273CA})
        .state_table(rom::FLOATER_STATE_TABLE_D, {0x0274F4, at::actor_floater_run_02755c, at::actor_return_02a752})
        .state_table(rom::FLOATER_STATE_TABLE_A,
                     {at::actor_floater_start_glide_027502, at::actor_floater_run_02755c, at::actor_return_02a752})
        .state_table(rom::FLOATER_MOVE_TABLE,
                     {FLOATER_MOVES[0], FLOATER_MOVES[1], FLOATER_MOVES[2], FLOATER_MOVES[3], FLOATER_MOVES[4],
                      FLOATER_MOVES[5], FLOATER_MOVES[6], FLOATER_MOVES[7]})
        .state_table(rom::DRIFTER_STATE_TABLE, {0x0277D2, 0x027836, 0x02785E, 0x02788E, at::actor_return_02a752})
        .state_table(rom::SWOOPER_STATE_TABLE, {0x02791C, 0x027966, 0x027ABC})
        .state_table(rom::SWOOPER_PHASE_TABLE, {0x027994, 0x0279E8, 0x027A44, 0x027A88, 0x027AA8})
        .state_table(rom::CLINGER_STATE_TABLE, {0x027B6A, 0x027BA0, 0x027C7C})
        .state_table(rom::CLINGER_PHASE_TABLE, {0x027BB8, 0x027BD6, 0x027C00, 0x027C78, 0x027C7A})
        .state_table(rom::DEBRIS_TRIGGER_STATE_TABLE, {0x027D40, 0x027D70, 0x027E10});
    for (int i = 0; i < 256; ++i) image().byte(rom::WAVE_TABLE + static_cast<uint32_t>(i), 0);
    stand_in_services(SVC_SOUND | SVC_MATHS | SVC_SLOT_CLEARS | SVC_POINTS | SVC_TERRAIN);
    // The wave maths run for real over the image's table.
    table_.erase(std::remove_if(table_.begin(), table_.end(),
                                [](const DispatchEntry& e) {
                                  return e.address == at::math_wave || e.address == at::math_wave_cos;
                                }),
                 table_.end());
    for (const DispatchEntry& e : enemy_routine_entries()) routines({e});
    routines({{at::actor_return_02a752, actor_return_02a752}});
    scale_hit_points_by_five_quarters();
    for (uint32_t sub : {at::actor_skimmer_sub_0273dc, at::actor_skimmer_alive_sub_027420,
                         at::actor_skimmer_move_sub_027454, at::actor_skimmer_range_sub_027494})
      stub(sub);
    stub(at::actor_emit_type45);
    stub(at::obj_touch_player, [this] {
      cpu().sr = static_cast<uint16_t>(touching ? cpu().sr & ~SR_C : cpu().sr | SR_C);
    });
    install();
  }

  bool touching = false;  // obj_touch_player's answer

  static void occupy(int first, int last, uint16_t type = 99) {
    for (int n = first; n <= last; ++n) SlotBuilder(n).type(type);
  }
};
