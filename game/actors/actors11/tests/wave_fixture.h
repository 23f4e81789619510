// Fixture of the wave spawner, sequencer, emitter and palette flash tests:
// the handlers by address with the object system's real slot clears,
// searches and effect maker and the real palette line copy; sound, random
// numbers and the maths are recording stand-ins, and the explosion a
// destroyed orbiter becomes is one that records its registers and takes the
// slot. The address hook records as in the spawner tests.
#pragma once
#include <vector>

#include "game_routines.h"
#include "spawner_fixture.h"

constexpr uint16_t EXPLOSION_TYPE = 89;

// The spawn sequencer's routines with the object system's slot clears and
// free-slot searches it runs on (the integration test uses them too).
inline const std::vector<DispatchEntry>& sequencer_entries() {
  static const std::vector<DispatchEntry> list = {
      {at::actor_spawn_sequencer, actor_spawn_sequencer},
      {at::actor_seq_wait_link_free, actor_seq_wait_link_free},
      {at::actor_seq_wait_timer, actor_seq_wait_timer},
      {at::actor_seq_hide, actor_seq_hide},
      {at::actor_seq_spawn_177_fixed, actor_seq_spawn_177_fixed},
      {at::actor_seq_spawn_143_3b44e, actor_seq_spawn_143_3b44e},
      {at::actor_seq_spawn_143_3b48a, actor_seq_spawn_143_3b48a},
      {at::actor_seq_spawn_178_3b4a8, actor_seq_spawn_178_3b4a8},
      {at::actor_seq_spawn_178_3b4cc, actor_seq_spawn_178_3b4cc},
      {at::actor_seq_watch_second_link, actor_seq_watch_second_link},
      {at::actor_seq_spawn_181, actor_seq_spawn_181},
      {at::actor_seq_destroy_fixed_slot, actor_seq_destroy_fixed_slot},
      {at::actor_seq_set_timer_90, actor_seq_set_timer_90},
      {at::actor_seq_become_type_160, actor_seq_become_type_160},
      {at::actor_spawn_child_from_d0, actor_spawn_child_from_d0},
      {at::obj_delete, obj_delete},
      {at::obj_clear_a2, obj_clear_a2},
      {at::obj_clear_a2_keep, obj_clear_a2_keep},
      {at::obj_find_free_slot_in_range, obj_find_free_slot_in_range},
      {at::obj_find_free_general_slot, obj_find_free_general_slot},
      {at::obj_return_carry_set, obj_return_carry_set},
      {at::obj_return_carry_clear, obj_return_carry_clear},
  };
  return list;
}

class WaveTest : public SpawnerTest {
 protected:
  void SetUp() override {
    SpawnerTest::SetUp();
    for (const DispatchEntry& e : sequencer_entries()) routines({e});
    routines({{at::actor_rising_shot_emitter, actor_rising_shot_emitter},
              {at::actor_rising_shot_stray, actor_rising_shot_stray},
              {at::actor_rising_shot_return, actor_rising_shot_return},
              {at::actor_rising_shot_start_burst, actor_rising_shot_start_burst},
              {at::actor_rising_shot_fire_burst, actor_rising_shot_fire_burst},
              {at::actor_rising_shot_spawn_shot, actor_rising_shot_spawn_shot},
              {at::actor_drifter_spawner, actor_drifter_spawner},
              {at::actor_palette_flash, actor_palette_flash},
              {at::actor_pair_wave_spawner, actor_pair_wave_spawner},
              {at::actor_orbiter, actor_orbiter},
              {at::actor_orbiter_companion, actor_orbiter_companion},
              {at::obj_find_free_slot_down_to, obj_find_free_slot_down_to},
              {at::obj_spawn_effect_from_record, obj_spawn_effect_from_record},
              {at::obj_make_effect, obj_make_effect},
              {at::pal_load_line, pal_load_line},
              {at::pal_copy_16, pal_copy_16}});
    stand_in_services(SVC_SOUND | SVC_RANDOM | SVC_MATHS);
    stub(at::obj_become_explosion, [] { ram_w16(g_machine.cpu.a[2] & 0xFFFFFF, EXPLOSION_TYPE); });
    image();
  }

  // Slots 2-63 all taken (type 1) but those listed.
  static void fill_slots_but(std::initializer_list<int> free) {
    for (int s = slot::POOL_FIRST; s <= slot::LAST; ++s) SlotBuilder(s).type(1);
    for (int s : free) SlotBuilder(s).type(0);
  }
  // Every byte of the slot a recognisable value, so kept bytes show.
  static void fill_slot_bytes(int s, uint8_t value) {
    for (uint32_t i = 0; i < slot::BYTES; ++i) ram_w8(slot::address(s) + i, value);
  }
  HandlerRun run(uint32_t handler, int s, int frames = 1) {
    return run_handler(handler, s, frames, ManagerRegs{.move = false});
  }
};
