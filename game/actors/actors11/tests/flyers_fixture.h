// Fixture of the flyer, orbiter and sequencer tests: the handlers by
// address, the real slot clears, searches, effect maker and shooter set-up,
// the shared service stand-ins, recording stand-ins for the shots, and the
// spawner tests' recording address hook.
#pragma once
#include <cstring>
#include <vector>

#include "spawner_fixture.h"

void actor_bobbing_shooter();
void actor_drone();
void actor_drone_destroyed();
void actor_seeker_set_frame();
void actor_homing_seeker();
void actor_wreck_fall_step();
void actor_emit_effects_35e10();
void actor_drop_shooter_single();
void actor_drop_shooter_volley();
void actor_spiral_orbiter();
void actor_polar_offset_03ce90();
void actor_spiral_orbiter_step();
void actor_spiral_orbiter_destroyed();
void actor_spiral_orbiter_dying_code();
void actor_radial_burst();
void actor_ring_controller();
void actor_screen_crossing_spawner();
void actor_proximity_burst_emitter();
void actor_slot_sequencer();
void actor_camera_lock_trigger();
void actor_empty_handler();
void actor_init_shootable();
void actor_init_drone();
void actor_count_down_then_delete();
void obj_clear_a2_keep();
void obj_compare_x_with_player();
void obj_find_free_slot_in_range();
void obj_find_free_effect_slot();
void obj_random_point_near_actor();
void obj_spawn_effect_from_record();
void obj_make_effect();
void obj_random_offset();
void obj_random_offset_y();
void obj_return_carry_set();
void obj_return_carry_clear();

// Where the spiral orbiter's dying code sits in the cartridge; the tests run
// the same code there in place of the interpreter.
constexpr uint32_t SPIRAL_DYING = 0x03CF20;

// The effect record of the puffs and explosions: {+84, +88, script, timer}.
constexpr uint32_t PUFF_P84 = 0x11112222;
constexpr uint32_t PUFF_P88 = 0x33334444;
constexpr uint32_t PUFF_SCRIPT = 0x035D00;
constexpr uint16_t PUFF_TIMER = 9;

class FlyerTest : public SpawnerTest {
 protected:
  void SetUp() override {
    SpawnerTest::SetUp();
    image()
        .words(rom::BOBBER_STATE_TABLE, {6, 76, 158})
        .words(rom::DROP_SINGLE_STATE_TABLE, {10, 94, 112, 168, 0x03CC56 - rom::DROP_SINGLE_STATE_TABLE})
        .words(rom::DROP_VOLLEY_STATE_TABLE, {10, 70, 88, 150, 272})
        .words(rom::SPIRAL_STATE_TABLE, {8, 0x03CEB4 - rom::SPIRAL_STATE_TABLE, SPIRAL_DYING - rom::SPIRAL_STATE_TABLE})
        .words(rom::SPIRAL_DYING_TABLE, {4, 0x22})
        .words(rom::RING_STATE_TABLE, {6, 118, 188})
        .words(rom::EMITTER_STATE_TABLE, {10, 64, 124, 218, 268})
        .words(rom::SLOT_SEQUENCER_STATE_TABLE, {10, 20, 106, 148, 164})
        .longs(rom::PUFF_EFFECT_RECORD, {PUFF_P84, PUFF_P88, PUFF_SCRIPT})
        .word(rom::PUFF_EFFECT_RECORD + 12, PUFF_TIMER);
    std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
    routines({{at::actor_bobbing_shooter, actor_bobbing_shooter},
              {at::actor_drone, actor_drone},
              {at::actor_drone_destroyed, actor_drone_destroyed},
              {at::actor_seeker_set_frame, actor_seeker_set_frame},
              {at::actor_homing_seeker, actor_homing_seeker},
              {at::actor_wreck_fall_step, actor_wreck_fall_step},
              {at::actor_emit_effects_35e10, actor_emit_effects_35e10},
              {at::actor_drop_shooter_single, actor_drop_shooter_single},
              {at::actor_drop_shooter_volley, actor_drop_shooter_volley},
              {at::actor_spiral_orbiter, actor_spiral_orbiter},
              {at::actor_polar_offset_03ce90, actor_polar_offset_03ce90},
              {at::actor_spiral_orbiter_step, actor_spiral_orbiter_step},
              {at::actor_spiral_orbiter_destroyed, actor_spiral_orbiter_destroyed},
              {SPIRAL_DYING, actor_spiral_orbiter_dying_code},
              {at::actor_radial_burst, actor_radial_burst},
              {at::actor_ring_controller, actor_ring_controller},
              {at::actor_screen_crossing_spawner, actor_screen_crossing_spawner},
              {at::actor_proximity_burst_emitter, actor_proximity_burst_emitter},
              {at::actor_slot_sequencer, actor_slot_sequencer},
              {at::actor_camera_lock_trigger, actor_camera_lock_trigger},
              {at::actor_empty_handler, actor_empty_handler},
              {at::actor_init_shootable, actor_init_shootable},
              {at::actor_init_drone, actor_init_drone},
              {at::actor_count_down_then_delete, actor_count_down_then_delete},
              {at::actor_find_used_slot_after, actor_find_used_slot_after},
              {at::obj_reset_motion, obj_reset_motion},
              {at::obj_delete, obj_delete},
              {at::obj_clear_a2, obj_clear_a2},
              {at::obj_clear_a2_keep, obj_clear_a2_keep},
              {at::obj_compare_x_with_player, obj_compare_x_with_player},
              {at::obj_find_free_slot_in_range, obj_find_free_slot_in_range},
              {at::obj_find_free_effect_slot, obj_find_free_effect_slot},
              {at::obj_random_point_near_actor, obj_random_point_near_actor},
              {at::obj_spawn_effect_from_record, obj_spawn_effect_from_record},
              {at::obj_make_effect, obj_make_effect},
              {at::obj_random_offset, obj_random_offset},
              {at::obj_random_offset_y, obj_random_offset_y},
              {at::obj_return_carry_set, obj_return_carry_set},
              {at::obj_return_carry_clear, obj_return_carry_clear}});
    stand_in_services(SVC_SOUND | SVC_POINTS | SVC_RANDOM | SVC_MATHS);
    stub(at::obj_fire_at_player);
    stub(at::obj_fire_spread5);
    stub_more();
    install();
  }

  // Stand-ins of a test's own, installed with the rest.
  virtual void stub_more() {}

  // Calls the routine at `address` with A1 = the slot (sign-extended) as a
  // JSR would; the velocity step of the manager does not run.
  void call_on(uint32_t address, int slot_index) {
    tr_a(1) = 0xFF000000u | slot::address(slot_index);
    call(address);
  }
  static uint32_t field_addr(int slot_index, SlotField f) { return slot::address(slot_index) + f.offset; }
  // Marks every slot from `first` to `last` (indices) used with type `type`.
  static void fill_slots(int first, int last, uint16_t type = 1) {
    for (int n = first; n <= last; ++n) ram_w16(slot::address(n), type);
  }
  int shots() const { return calls_to(at::obj_fire_at_player); }
  int volleys() const { return calls_to(at::obj_fire_spread5); }
};
