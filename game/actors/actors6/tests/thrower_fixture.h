// Fixture of the thrower and boomerang tests: their routines by address, the
// two state tables laid out as below, hold-frame animation scripts, and
// stand-ins for sounds, the direction maths, slot clears, free-slot searches
// and the hit-point scaling (difficulty factor 4: 256 becomes 320).
#pragma once
#include <cstdint>
#include <vector>

#include "game_routines.h"
#include "game/actors/actors6/thrower_common.h"
#include "actors6_test_base.h"

// Pairs each routine's address constant with its implementation. The static local is built on the
// first call and the same vector is returned by reference after that, so SetUp can walk it for
// every test without rebuilding it.
inline const std::vector<DispatchEntry>& thrower_routine_entries() {
  static const std::vector<DispatchEntry> list = {
      {at::actor_thrower_029eee, actor_thrower_029eee},
      {at::actor_thrower_mid_entry_029f38, actor_thrower_mid_entry_029f38},
      {at::actor_thrower_guard_test_029f4c, actor_thrower_guard_test_029f4c},
      {at::actor_thrower_guard_sound_029f5c, actor_thrower_guard_sound_029f5c},
      {at::actor_thrower_guard_029f6c, actor_thrower_guard_029f6c},
      {at::actor_thrower_run_states_029f7a, actor_thrower_run_states_029f7a},
      {at::actor_data_trap_02a048, actor_data_trap_02a048},
      {at::actor_thrower_throw_02a076, actor_thrower_throw_02a076},
      {at::actor_return_02a082, actor_return_02a082},
      {at::actor_boomerang_dispatch_02a084, actor_boomerang_dispatch_02a084},
      {at::actor_boomerang_attached_02a0ae, actor_boomerang_attached_02a0ae},
      {at::actor_boomerang_ready_02a0d8, actor_boomerang_ready_02a0d8},
      {at::actor_boomerang_launch_02a0f0, actor_boomerang_launch_02a0f0},
      {at::actor_boomerang_approach56_02a156, actor_boomerang_approach56_02a156},
      {at::actor_boomerang_approach40_02a15c, actor_boomerang_approach40_02a15c},
      {at::actor_boomerang_approach32_02a162, actor_boomerang_approach32_02a162},
      {at::actor_boomerang_approach_02a166, actor_boomerang_approach_02a166},
      {at::actor_boomerang_turn_02a1ae, actor_boomerang_turn_02a1ae},
      {at::actor_boomerang_speedup12_02a1c8, actor_boomerang_speedup12_02a1c8},
      {at::actor_boomerang_speedup8_02a1ce, actor_boomerang_speedup8_02a1ce},
      {at::actor_boomerang_speedup0_02a1d4, actor_boomerang_speedup0_02a1d4},
      {at::actor_boomerang_speedup_02a1d8, actor_boomerang_speedup_02a1d8},
      {at::actor_boomerang_home_02a202, actor_boomerang_home_02a202},
      {at::actor_boomerang_catch_02a23e, actor_boomerang_catch_02a23e},
      {at::actor_thrower_create_02a2b8, actor_thrower_create_02a2b8},
      {at::actor_thrower_swoop_02a3ae, actor_thrower_swoop_02a3ae},
      {at::actor_thrower_wait_02a3f0, actor_thrower_wait_02a3f0},
      {at::actor_thrower_wait_low_02a3fc, actor_thrower_wait_low_02a3fc},
      {at::actor_thrower_brake_02a40a, actor_thrower_brake_02a40a},
      {at::actor_thrower_follow_02a44e, actor_thrower_follow_02a44e},
      {at::actor_thrower_follow_x_02a4d6, actor_thrower_follow_x_02a4d6},
      {at::actor_thrower_follow_y_02a532, actor_thrower_follow_y_02a532},
      {at::actor_thrower_right_edge_02a586, actor_thrower_right_edge_02a586},
      {at::actor_thrower_flyby_out_02a5c4, actor_thrower_flyby_out_02a5c4},
      {at::actor_thrower_hold_height_02a600, actor_thrower_hold_height_02a600},
      {at::actor_thrower_flyby_back_02a640, actor_thrower_flyby_back_02a640},
      {at::actor_thrower_volley_02a686, actor_thrower_volley_02a686},
      {at::actor_thrower_fire_pair_02a6aa, actor_thrower_fire_pair_02a6aa},
      {at::actor_thrower_spawn_shot_02a6f4, actor_thrower_spawn_shot_02a6f4},
      {at::actor_return_02a752, actor_return_02a752},
  };
  return list;
}

class ThrowerTest : public Actors6Test {
 protected:
  // Slot numbers come from thrower_set, so these tests use the slots the shared header gives the
  // pair.
  static constexpr int THROWER = thrower_set::THROWER_SLOT;
  static constexpr int BOOMERANG = thrower_set::BOOMERANG_SLOT;
  // The thrower's states as the fixture's table gives them: the creation
  // leaves state 1; the catch and the volley write 5, the follow state's
  // second exit 9, the defeat 11.
  enum State { IDLE0, SWOOP, WAIT, WAIT_LOW, BRAKE, FOLLOW, FLY_OUT, FLY_BACK, VOLLEY, THROW, IDLE, DEFEATED };
  // The boomerang's steps, in the order of one throw, then the other loaders.
  enum Step { ATTACHED, READY, LAUNCH, APPROACH56, TURN, SPEEDUP12, HOME, CATCH,
              // Each enumerator's value is its index in BOOMERANG_STEP_TABLE as SetUp lays it out:
              // CATCH is 7 and APPROACH40 is 8. Tests compare these values with the boomerang's
              // obj::state.
              APPROACH40, APPROACH32, SPEEDUP8, SPEEDUP0 };

  void SetUp() override {
    GameTest::SetUp();
    // Both tables are indexed by the enum values above. Index 5 (FOLLOW) holds the follow routine
    // and 9 (THROW) holds the throw. Indexes 0 and 10 both hold actor_return_02a752, and 11
    // (DEFEATED) holds actor_return_02a082.
    image()
        .state_table(rom::THROWER_STATE_TABLE,
                     {at::actor_return_02a752, at::actor_thrower_swoop_02a3ae, at::actor_thrower_wait_02a3f0,
                      at::actor_thrower_wait_low_02a3fc, at::actor_thrower_brake_02a40a,
                      at::actor_thrower_follow_02a44e, at::actor_thrower_flyby_out_02a5c4,
                      at::actor_thrower_flyby_back_02a640, at::actor_thrower_volley_02a686,
                      at::actor_thrower_throw_02a076, at::actor_return_02a752, at::actor_return_02a082})
        .state_table(rom::BOOMERANG_STEP_TABLE,
                     {at::actor_boomerang_attached_02a0ae, at::actor_boomerang_ready_02a0d8,
                      at::actor_boomerang_launch_02a0f0, at::actor_boomerang_approach56_02a156,
                      at::actor_boomerang_turn_02a1ae, at::actor_boomerang_speedup12_02a1c8,
                      at::actor_boomerang_home_02a202, at::actor_boomerang_catch_02a23e,
                      at::actor_boomerang_approach40_02a15c, at::actor_boomerang_approach32_02a162,
                      at::actor_boomerang_speedup8_02a1ce, at::actor_boomerang_speedup0_02a1d4});
    // Every script holds frame 0.
    for (uint32_t script : {rom::THROWER_ANIM_FLY, rom::THROWER_ANIM_HOVER, rom::BOOMERANG_ANIM_HELD,
                            rom::BOOMERANG_ANIM_THROWN, rom::THROWER_ANIM_VOLLEY, rom::THROWER_SHOT_ANIM})
      image().words(script, {0x0000, 0x0000});
    // Registers the routines one entry at a time, in the list's order.
    for (const DispatchEntry& e : thrower_routine_entries()) routines({e});
    stand_in_services(SVC_SOUND | SVC_MATHS | SVC_SLOT_CLEARS | SVC_FREE_SLOTS);
    // Creation depends on this: CreationReplacesBothSlots expects 320 both in
    // ram::scaled_hit_points and in the thrower's hp.
    scale_hit_points_by_five_quarters();
  }

  // Runs a routine with A1 = the thrower and A2 = the boomerang.
  void run_on_pair(uint32_t entry) {
    // call_on is given only the thrower, so the boomerang goes into A2 by hand first. The mid
    // entry and the data trap are reached this way.
    cpu().a[2] = reg(BOOMERANG);
    call_on(entry, THROWER);
  }
  // The pair as the creation leaves it, moved to the given state and place.
  void pair(uint16_t state, int32_t x, int32_t y) {
    // The thrower starts from flags 0xD1 and 100 hit points, so each test can vary one field from
    // a known start. The boomerang sits 16 px right and 8 px up with flags 0x11 and a 5 x 8 box,
    // the values creation also gives it; pair(..., 200, 100) therefore puts it at (216, 92).
    SlotBuilder(THROWER).type(thrower_set::THROWER_TYPE).state(state).pos(x, y).flags(0xD1).hp(100);
    SlotBuilder(BOOMERANG).type(thrower_set::BOOMERANG_TYPE).pos(x + 16, y - 8).flags(0x11).box(5, 8);
  }
};
