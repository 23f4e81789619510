// Fixture of the ordinary actors' tests: their handlers and the object
// library's routines they reach (slot searches, clears, overlap, speed cap,
// effect spawning, random offsets), all by address on a synthetic image
// with their state tables and effect records; stand-ins for sounds, points,
// the wave table, the random generator and the terrain probe, and recording
// stand-ins for the life loss and the type-99 object.
#pragma once
#include <cstdint>
#include <vector>

#include "game_routines.h"
#include "game/testing/game_kit.h"

inline const std::vector<DispatchEntry>& ordinary_actor_entries() {
  static const std::vector<DispatchEntry> list = {
      {at::actor_group_spawner, actor_group_spawner},
      {at::actor_delete_above_y8, actor_delete_above_y8},
      {at::actor_lander_charger, actor_lander_charger},
      {at::actor_turning_walker, actor_turning_walker},
      {at::actor_become_falling_platform, actor_become_falling_platform},
      {at::actor_falling_platform, actor_falling_platform},
      {at::actor_platform_prop, actor_platform_prop},
      {at::actor_area_checkpoint, actor_area_checkpoint},
      {at::actor_streak_emitter_035f72, actor_streak_emitter_035f72},
      {at::actor_screen_streaks, actor_screen_streaks},
      {at::actor_star_point, actor_star_point},
      {at::actor_ease_to_target, actor_ease_to_target},
      {at::actor_ease_return, actor_ease_return},
      {at::actor_spawn_type381, actor_spawn_type381},
      {at::actor_timed_shootable, actor_timed_shootable},
      {at::actor_player_drag_trap, actor_player_drag_trap},
      {at::actor_descend_settle, actor_descend_settle},
      {at::actor_still_sprite_init, actor_still_sprite_init},
      {at::obj_delete, obj_delete},
      {at::obj_clear_a2, obj_clear_a2},
      {at::obj_clear_a2_keep, obj_clear_a2_keep},
      {at::obj_find_free_slot_in_range, obj_find_free_slot_in_range},
      {at::obj_find_free_general_slot, obj_find_free_general_slot},
      {at::obj_find_free_effect_slot, obj_find_free_effect_slot},
      {at::obj_return_carry_set, obj_return_carry_set},
      {at::obj_return_carry_clear, obj_return_carry_clear},
      {at::obj_return_carry_set_b, obj_return_carry_set_b},
      {at::obj_overlap_player, obj_overlap_player},
      {at::obj_limit_x_vel, obj_limit_x_vel},
      {at::obj_compare_x_with_player, obj_compare_x_with_player},
      {at::obj_random_offset, obj_random_offset},
      {at::obj_random_offset_y, obj_random_offset_y},
      {at::obj_random_point_near_actor, obj_random_point_near_actor},
      {at::obj_spawn_effect_from_record, obj_spawn_effect_from_record},
      {at::obj_make_effect, obj_make_effect},
  };
  return list;
}

class OrdinaryActorsTest : public GameTest {
 protected:
  static constexpr int ACTOR = 10;
  static constexpr uint32_t STACK = 0xFFFFFE00;

  // Every call of obj_spawn_type99: D0 at the call.
  std::vector<uint32_t> type99_calls;
  int lives_taken = 0;

  void SetUp() override {
    GameTest::SetUp();
    image()
        .state_table(rom::LANDER_STATE_TABLE, {0x03592C, 0x035950, 0x035A1C, 0x035A56})
        .state_table(rom::LANDER_APPROACH_STATES, {0x035964, 0x035986, 0x0359B8})
        .state_table(rom::LANDER_THROWN_STATES, {0x035A6A, 0x035A9A, 0x035B26})
        .state_table(rom::TURNING_WALKER_STATE_TABLE, {0x035B8A, 0x035BC4, 0x035BEC, 0x035C5A, 0x035C8A, 0x035CFA})
        .state_table(rom::FALLING_PLATFORM_STATE_TABLE, {0x035E4E, 0x035E90, 0x035EDE, 0x035EEA, 0x035F24})
        .state_table(rom::DRAG_TRAP_STATE_TABLE, {0x03A348, 0x03A356, 0x03A39E, 0x03A3C6})
        .state_table(rom::DESCEND_STATE_TABLE, {0x03A400, 0x03A446, 0x03A4B8, 0x03A540});
    // Effect records: {+84, +88, animation, +80/+82 word}, one tell-tale
    // animation address per record.
    for (uint32_t r : {rom::LANDER_BURST_RECORD, rom::STREAK_EFFECT_RECORD, rom::SCREEN_STREAK_RECORD,
                       rom::DESCEND_DEBRIS_RECORD})
      image().longs(r, {0x11110000, 0x22220000, r + 0x100}).word(r + 12, 7);
    for (const DispatchEntry& e : ordinary_actor_entries()) routines({e});
    stand_in_services(SVC_SOUND | SVC_POINTS | SVC_MATHS | SVC_RANDOM | SVC_TERRAIN);
    stub(at::player_lose_life, [this] { ++lives_taken; });
    stub(at::obj_spawn_type99, [this] { type99_calls.push_back(cpu().d[0]); });
  }

  // Runs a handler as a JSR with A1 = the object in slot n.
  void step(uint32_t handler, int n = ACTOR) {
    call_on(handler, n);
  }
  int32_t sget(SlotField f, int n = ACTOR) const { return slot_get_signed(n, f); }
  uint32_t uget(SlotField f, int n = ACTOR) const { return slot_get(n, f); }
  static void player_at(int32_t x, int32_t y) {
    ram_w32(ram::player_x, fx(x));
    ram_w32(ram::player_y, fx(y));
  }
  // Every slot of the range taken (type 1) but the ones listed.
  static void fill_slots(int first, int last, std::initializer_list<int> free = {}) {
    for (int n = first; n <= last; ++n) ram_w16(slot::address(n), 1);
    for (int n : free) ram_w16(slot::address(n), 0);
  }
  static std::vector<int> slots_of_type(uint16_t type, int first = 2, int last = 63) {
    std::vector<int> found;
    for (int n = first; n <= last; ++n)
      if (ram16(slot::address(n)) == type) found.push_back(n);
    return found;
  }
};
