// Fixture of the spawner and shooter tests: the handlers by address, the
// real slot clears, the shared service stand-ins and the address hook
// recorded, with an answer the test sets.
#pragma once
#include <vector>

#include "game/testing/game_kit.h"

void actor_find_used_slot_after();
void actor_formation_leader();
void actor_wait_for_later_slots();
void actor_knock_away_drifter();
void actor_straight_shooter();
void actor_two_wave_spawner();
void actor_fill_four_slots();
void obj_reset_motion();
void actor_pair_spawner();
void actor_type228_generator();
void obj_delete();
void obj_clear_a2();

class SpawnerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    record_hooks([this](uint32_t) {
      if (hook_answer_at_call >= 0) return static_cast<int>(hooks().size()) - 1 == hook_answer_at_call ? 1 : 0;
      return hook_answer;
    });
  }

  // The reward item's handler head and the aimed shot are recording
  // stand-ins; obj_reset_motion is the real one.
  void use() {
    stub_extra();
    routines({{at::actor_find_used_slot_after, actor_find_used_slot_after},
              {at::actor_formation_leader, actor_formation_leader},
              {at::actor_wait_for_later_slots, actor_wait_for_later_slots},
              {at::actor_knock_away_drifter, actor_knock_away_drifter},
              {at::actor_straight_shooter, actor_straight_shooter},
              {at::actor_two_wave_spawner, actor_two_wave_spawner},
              {at::actor_fill_four_slots, actor_fill_four_slots},
              {at::obj_reset_motion, obj_reset_motion},
              {at::actor_pair_spawner, actor_pair_spawner},
              {at::actor_type228_generator, actor_type228_generator},
              {at::obj_delete, obj_delete},
              {at::obj_clear_a2, obj_clear_a2}});
    stand_in_services(SVC_SOUND | SVC_POINTS | SVC_FREE_SLOTS);
    stub(at::actor_branch_on_player_touch);
    stub(at::obj_fire_at_player);
    image();
    install();
  }

  // Stand-ins of a test's own, installed with the rest.
  virtual void stub_extra() {}

  static bool carry() { return (g_machine.cpu.sr & SR_C) != 0; }
  static bool extend() { return (g_machine.cpu.sr & SR_X) != 0; }

  // The hook's answer; with hook_answer_at_call >= 0 only that call (0 =
  // first) answers non-zero.
  int hook_answer = 0;
  int hook_answer_at_call = -1;
};
