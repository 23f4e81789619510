// Fixture of the arena set-piece tests: the arena actors' shared steps and the
// object library's routines they reach, by address, with stand-ins for sounds
// and a recording stand-in for the palette script start.
#pragma once
#include <cstdint>
#include <vector>

#include "game_routines.h"
#include "game/testing/game_kit.h"

inline const std::vector<DispatchEntry>& arena_routine_entries() {
  static const std::vector<DispatchEntry> list = {
      {at::actor_spawn_effect_beside, actor_spawn_effect_beside},
      {at::actor_leap_toward_player, actor_leap_toward_player},
      {at::actor_look_at_player, actor_look_at_player},
      {at::actor_rebound_in_x_range, actor_rebound_in_x_range},
      {at::actor_stop_in_x_range, actor_stop_in_x_range},
      {at::actor_sound_while_visible, actor_sound_while_visible},
      {at::actor_start_palette_script, actor_start_palette_script},
      {at::obj_compare_x_with_player, obj_compare_x_with_player},
      {at::obj_find_free_slot_in_range, obj_find_free_slot_in_range},
      {at::obj_return_carry_set, obj_return_carry_set},
      {at::obj_return_carry_clear, obj_return_carry_clear},
      {at::obj_spawn_effect_from_record, obj_spawn_effect_from_record},
      {at::obj_make_effect, obj_make_effect},
      {at::obj_delete, obj_delete},
      {at::obj_clear_a2, obj_clear_a2},
      {at::actor_leaper_setpiece, actor_leaper_setpiece},
      {at::leaper_dispatch, leaper_dispatch},
      {at::leaper_rebuild_in_slot, leaper_rebuild_in_slot},
      {at::leaper_take_player, leaper_take_player},
      {at::leaper_wait_player_walk, leaper_wait_player_walk},
      {at::leaper_start_camera_pan, leaper_start_camera_pan},
      {at::leaper_close_arena, leaper_close_arena},
      {at::leaper_count_down, leaper_count_down},
      {at::leaper_dim_palette, leaper_dim_palette},
      {at::leaper_wait_palette_appear, leaper_wait_palette_appear},
      {at::leaper_drop_in, leaper_drop_in},
      {at::leaper_restore_palette, leaper_restore_palette},
      {at::leaper_wait_palette_release, leaper_wait_palette_release},
      {at::leaper_open_fight, leaper_open_fight},
      {at::leaper_choose_attack, leaper_choose_attack},
      {at::obj_facing_player_test, obj_facing_player_test},
      {at::obj_x_vs_player, obj_x_vs_player},
  };
  return list;
}

constexpr uint32_t fx(int32_t pixels) { return static_cast<uint32_t>(pixels) << 16; }

class ArenaTest : public GameTest {
 protected:
  static constexpr int ACTOR = 10;
  static constexpr int LEAPER = 12;        // leaper_slot
  static constexpr int LEAPER_START = 8;   // where the stage set-up creates it

  // Stand-ins for the routines of leaper states 15-22 (the attacks).
  static constexpr uint32_t LEAPER_ATTACKS[8] = {
      at::leaper_leap_attack,       at::leaper_dash_attack, at::leaper_shoot_attack, at::leaper_wait_then_state15,
      at::leaper_ground_stun,       at::leaper_defeat,      at::leaper_dash_run,     at::leaper_dash_brake};
  // D5.w of every leaper_fire_shot call.
  std::vector<uint16_t> shots;
  // The scripts pal_start_script was asked to start (A1 at the call).
  std::vector<uint32_t> palette_starts;

  void SetUp() override {
    GameTest::SetUp();
    // A leaper state table in the shape of the opening: each timer the
    // opening sets is run out by a count-down state after it; the fight's
    // states are stand-ins here.
    image()
        .state_table(rom::LEAPER_STATE_TABLE,
                     {at::leaper_rebuild_in_slot, at::leaper_take_player, at::leaper_wait_player_walk,
                      at::leaper_start_camera_pan, at::leaper_close_arena, at::leaper_dim_palette,
                      at::leaper_wait_palette_appear, at::leaper_count_down, at::leaper_drop_in,
                      at::leaper_count_down, at::leaper_restore_palette, at::leaper_wait_palette_release,
                      at::leaper_count_down, at::leaper_open_fight, at::leaper_choose_attack,
                      LEAPER_ATTACKS[0], LEAPER_ATTACKS[1], LEAPER_ATTACKS[2], LEAPER_ATTACKS[3],
                      LEAPER_ATTACKS[4], LEAPER_ATTACKS[5], LEAPER_ATTACKS[6], LEAPER_ATTACKS[7]})
        // Index i of the facing test chooses state 15 + i.
        .words(rom::LEAPER_ATTACK_TABLE, {15, 16, 17, 18, 19, 20, 21, 22})
        .longs(rom::ARENA_EFFECT_RECORD, {0x11111111, 0x22222222, 0x00040000})
        .word(rom::ARENA_EFFECT_RECORD + 12, 9);
    for (const DispatchEntry& e : arena_routine_entries()) routines({e});
    stand_in_services(SVC_SOUND);
    stub(at::leaper_hit);
    for (uint32_t a : LEAPER_ATTACKS) stub(a);
    stub(at::leaper_fire_shot, [this] { shots.push_back(static_cast<uint16_t>(cpu().d[5])); });
    // Starts the script in record 0 only when that record is idle (opcode
    // byte +1 is 0); A0 = the record either way.
    stub(at::pal_start_script, [this] {
      CpuBlock& c = cpu();
      palette_starts.push_back(c.a[1]);
      if (ram16(ram::palette_scripts) == 0) {
        ram_w16(ram::palette_scripts, 0x00AA);
        ram_w32(ram::palette_scripts + 2, c.a[1] + 1);
      }
      c.a[0] = 0xFF000000u | ram::palette_scripts;
    });
  }

  static void player_at(int32_t x, int32_t y = 100) {
    ram_w32(ram::player_x, fx(x));
    ram_w32(ram::player_y, fx(y));
  }
  int32_t sget(SlotField f, int n = ACTOR) const { return slot_get_signed(n, f); }
  uint32_t uget(SlotField f, int n = ACTOR) const { return slot_get(n, f); }
  uint32_t d(int n) { return cpu().d[n]; }
  bool carry() { return cpu().sr & SR_C; }
  // Runs a routine as a JSR with A1 = the actor in slot n.
  void step(uint32_t address, int n = ACTOR) {
    cpu().a[1] = 0xFF000000u | slot::address(n);
    call(address);
  }
};
