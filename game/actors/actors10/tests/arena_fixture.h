// Fixture of the arena set-piece tests: the arena actors' shared steps and the
// object library's routines they reach, by address, with stand-ins for sounds
// and a recording stand-in for the palette script start.
#pragma once
#include <cstdint>
#include <vector>

#include "game_routines.h"
#include "game/testing/game_kit.h"

// Lists, with their addresses, the routines every arena test registers: the shared arena steps,
// the object-library routines they call and the leaper's opening states. The static local is built
// on the first call and the same vector is returned after that.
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
      {at::obj_find_free_effect_slot, obj_find_free_effect_slot},
      {at::obj_clear_a2_keep, obj_clear_a2_keep},
      {at::obj_random_point_near_actor, obj_random_point_near_actor},
      {at::obj_random_offset, obj_random_offset},
      {at::obj_random_offset_y, obj_random_offset_y},
  };
  return list;
}

// The leaper's fight: its attacks, hit reactions and defeat.
inline const std::vector<DispatchEntry>& leaper_fight_entries() {
  static const std::vector<DispatchEntry> list = {
      {at::leaper_leap_attack, leaper_leap_attack},
      {at::leaper_leap_launch, leaper_leap_launch},
      {at::leaper_leap_rise, leaper_leap_rise},
      {at::leaper_leap_fall, leaper_leap_fall},
      {at::leaper_leap_done, leaper_leap_done},
      {at::leaper_aim_leap, leaper_aim_leap},
      {at::leaper_dash_attack, leaper_dash_attack},
      {at::leaper_dash_land, leaper_dash_land},
      {at::leaper_dash_wait, leaper_dash_wait},
      {at::leaper_dash_charge, leaper_dash_charge},
      {at::leaper_dash_run, leaper_dash_run},
      {at::leaper_dash_brake, leaper_dash_brake},
      {at::leaper_shoot_attack, leaper_shoot_attack},
      {at::leaper_shoot_or_pounce, leaper_shoot_or_pounce},
      {at::leaper_shoot_start, leaper_shoot_start},
      {at::leaper_shoot_volley, leaper_shoot_volley},
      {at::leaper_pounce_fall, leaper_pounce_fall},
      {at::leaper_pounce_done, leaper_pounce_done},
      {at::leaper_wait_then_state15, leaper_wait_then_state15},
      {at::leaper_hit, leaper_hit},
      {at::leaper_air_hit, leaper_air_hit},
      {at::leaper_air_hit_fall, leaper_air_hit_fall},
      {at::leaper_air_hit_hop, leaper_air_hit_hop},
      {at::leaper_air_hit_land, leaper_air_hit_land},
      {at::leaper_air_hit_done, leaper_air_hit_done},
      {at::leaper_ground_stun, leaper_ground_stun},
      {at::leaper_defeat, leaper_defeat},
      {at::leaper_defeat_sequence, leaper_defeat_sequence},
      {at::leaper_defeat_throw, leaper_defeat_throw},
      {at::leaper_defeat_fall, leaper_defeat_fall},
      {at::leaper_defeat_jump, leaper_defeat_jump},
      {at::leaper_defeat_fall_again, leaper_defeat_fall_again},
      {at::leaper_defeat_spark_start, leaper_defeat_spark_start},
      {at::leaper_defeat_sparks, leaper_defeat_sparks},
      {at::leaper_defeat_drift, leaper_defeat_drift},
      {at::leaper_defeat_fly_off, leaper_defeat_fly_off},
      {at::leaper_rise_sparks, leaper_rise_sparks},
      {at::leaper_fall_and_land, leaper_fall_and_land},
      {at::leaper_run_count_down, leaper_run_count_down},
      {at::leaper_make_guard_box, leaper_make_guard_box},
      {at::leaper_drop_guard_box, leaper_drop_guard_box},
      {at::leaper_fire_shot, leaper_fire_shot},
  };
  return list;
}

// Base of the arena tests. SetUp writes the leaper's tables into the image, registers routines and
// stubs, but never calls install, so a derived fixture must call install itself after
// ArenaTest::SetUp.
class ArenaTest : public GameTest {
 protected:
  // Default slot for step, sget and uget.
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

  // Set before SetUp: the fight's real routines and a state table that
  // leads every fight state to them, in place of the stand-ins.
  bool real_fight_ = false;
  // State 27's routine, after the defeat: a stand-in.
  static constexpr uint32_t LEAPER_AFTER_DEFEAT = 0x039CC6;
  // The fight's states in the real-fight table.
  static constexpr uint16_t WAIT_STATE = 14, CHOOSE_STATE = 15, LEAP_STATE = 16, DASH_STATE = 17,
                            SHOOT_STATE = 18, HUB_STATE = 19, VOLLEY_DONE_STATE = 20;

  // real_fight_ is read here, so a derived fixture must set it before calling this. Both branches
  // share the opening, so states 0-12 are the same in either table.
  void SetUp() override {
    GameTest::SetUp();
    // States 0-12 in order. leaper_count_down sits at states 7, 9 and 12, just after the states
    // that set timers.
    const uint32_t opening[13] = {at::leaper_rebuild_in_slot, at::leaper_take_player, at::leaper_wait_player_walk,
                                  at::leaper_start_camera_pan, at::leaper_close_arena, at::leaper_dim_palette,
                                  at::leaper_wait_palette_appear, at::leaper_count_down, at::leaper_drop_in,
                                  at::leaper_count_down, at::leaper_restore_palette, at::leaper_wait_palette_release,
                                  at::leaper_count_down};
    // Effect record: two filler longs, then the long 0x00040000 at +8 and the word 9 at +12. The
    // effect-beside test expects exactly these as the spawned effect's anim_script and timer, so
    // changing them changes that test.
    image()
        .longs(rom::ARENA_EFFECT_RECORD, {0x11111111, 0x22222222, 0x00040000})
        .word(rom::ARENA_EFFECT_RECORD + 12, 9);
    if (real_fight_) {
      // 13 opens the fight, 14 waits out its timer into 15, which chooses;
      // the hub 19 fires a volley (or pounces), whose end 20 waits into 15.
      const uint32_t fight[23] = {
          at::leaper_open_fight, at::leaper_wait_then_state15, at::leaper_choose_attack, at::leaper_leap_attack,
          at::leaper_dash_attack, at::leaper_shoot_attack, at::leaper_shoot_attack, at::leaper_wait_then_state15,
          at::leaper_wait_then_state15, at::leaper_wait_then_state15, at::leaper_wait_then_state15,
          at::leaper_wait_then_state15, at::leaper_wait_then_state15, at::leaper_defeat_sequence,
          LEAPER_AFTER_DEFEAT, LEAPER_AFTER_DEFEAT, LEAPER_AFTER_DEFEAT, LEAPER_AFTER_DEFEAT, LEAPER_AFTER_DEFEAT,
          LEAPER_AFTER_DEFEAT, LEAPER_AFTER_DEFEAT, at::leaper_air_hit, at::leaper_ground_stun};
      // 36 word entries for states 0-35, 13 from the opening and 23 from the fight. Each word is
      // the target's offset from the table start, masked to 16 bits. A target below the table
      // start therefore wraps to a large word, a negative offset when read as signed.
      for (int i = 0; i < 36; ++i) {
        // fight[0] lands on state 13, so fight[k] is state 13 + k. This gives open 13, wait 14,
        // choose 15, leap 16, dash 17, shoot 18 and 19, waits 20-25, defeat 26, after-defeat
        // 27-33, air hit 34 and ground stun 35, which matches the named state constants.
        uint32_t target = i < 13 ? opening[i] : fight[i - 13];
        image().word(rom::LEAPER_STATE_TABLE + 2 * i, (target - rom::LEAPER_STATE_TABLE) & 0xFFFF);
      }
      // Of the eight attack choices, six lead to state 16 (leap), one to 17 (dash) and one to 18
      // (shoot). The sub-state tables give each attack its real steps. The debris record has the
      // same layout as the effect record, with 0x00050000 and 7.
      image()
          .words(rom::LEAPER_ATTACK_TABLE, {LEAP_STATE, LEAP_STATE, DASH_STATE, LEAP_STATE, LEAP_STATE, SHOOT_STATE,
                                            LEAP_STATE, LEAP_STATE})
          .state_table(rom::LEAPER_LEAP_TABLE, {at::leaper_leap_launch, at::leaper_leap_rise, at::leaper_leap_fall,
                                                at::leaper_leap_done})
          .state_table(rom::LEAPER_DASH_TABLE, {at::leaper_dash_land, at::leaper_dash_wait, at::leaper_dash_charge,
                                                at::leaper_dash_run, at::leaper_dash_brake})
          .state_table(rom::LEAPER_SHOOT_TABLE, {at::leaper_shoot_or_pounce, at::leaper_shoot_volley,
                                                 at::leaper_pounce_fall, at::leaper_pounce_done})
          .state_table(rom::LEAPER_AIR_HIT_TABLE, {at::leaper_air_hit_fall, at::leaper_air_hit_hop,
                                                   at::leaper_air_hit_land, at::leaper_air_hit_done})
          .state_table(rom::LEAPER_DEFEAT_TABLE,
                       {at::leaper_defeat_throw, at::leaper_defeat_fall, at::leaper_defeat_jump,
                        at::leaper_defeat_fall_again, at::leaper_defeat_spark_start, at::leaper_defeat_sparks,
                        at::leaper_defeat_drift, at::leaper_defeat_fly_off})
          .longs(rom::LEAPER_DEBRIS_RECORD, {0x33333333, 0x44444444, 0x00050000})
          .word(rom::LEAPER_DEBRIS_RECORD + 12, 7);
      // Each fight routine is registered at its own address, which lets the state and sub-state
      // tables above reach real code.
      for (const DispatchEntry& e : leaper_fight_entries()) routines({e});
      stub(LEAPER_AFTER_DEFEAT);
    } else {
      // A leaper state table in the shape of the opening: each timer the
      // opening sets is run out by a count-down state after it; the fight's
      // states are stand-ins here.
      image()
          .state_table(rom::LEAPER_STATE_TABLE,
                       {opening[0], opening[1], opening[2], opening[3], opening[4], opening[5], opening[6],
                        opening[7], opening[8], opening[9], opening[10], opening[11], opening[12],
                        at::leaper_open_fight, at::leaper_choose_attack, LEAPER_ATTACKS[0], LEAPER_ATTACKS[1],
                        LEAPER_ATTACKS[2], LEAPER_ATTACKS[3], LEAPER_ATTACKS[4], LEAPER_ATTACKS[5],
                        LEAPER_ATTACKS[6], LEAPER_ATTACKS[7]})
          // Index i of the facing test chooses state 15 + i.
          .words(rom::LEAPER_ATTACK_TABLE, {15, 16, 17, 18, 19, 20, 21, 22});
      // leaper_hit is registered as a real routine only in the other branch. Here it is a stub.
      stub(at::leaper_hit);
      // Each of states 15-22 reaches a stub, so a test sees which attack was chosen without any
      // attack running.
      for (uint32_t a : LEAPER_ATTACKS) stub(a);
      // Keeps the low word of D5 for each shot, in call order. SetUp never clears this vector.
      stub(at::leaper_fire_shot, [this] { shots.push_back(static_cast<uint16_t>(cpu().d[5])); });
    }
    // Both branches register these after their own routines.
    for (const DispatchEntry& e : arena_routine_entries()) routines({e});
    stand_in_services(SVC_SOUND | SVC_POINTS | SVC_MATHS);
    // Starts the script in record 0 only when that record is idle (opcode
    // byte +1 is 0); A0 = the record either way.
    stub(at::pal_start_script, [this] {
      // The record is modelled only as far as the tests read it. The first word works as the busy
      // flag, and the long at +2 takes A1 + 1.
      CpuBlock& c = cpu();
      palette_starts.push_back(c.a[1]);
      // The whole word is tested, so any non-zero value counts as busy. For example, 0x0033 leaves
      // the record unchanged.
      if (ram16(ram::palette_scripts) == 0) {
        ram_w16(ram::palette_scripts, 0x00AA);
        ram_w32(ram::palette_scripts + 2, c.a[1] + 1);
      }
      // A0 returns the record's address in both cases. The actor's palette_script field is then
      // expected to hold it even when nothing started.
      c.a[0] = 0xFF000000u | ram::palette_scripts;
    });
  }

  // Static because it only writes RAM. Both coordinates pass through fx, and y defaults to 100.
  static void player_at(int32_t x, int32_t y = 100) {
    ram_w32(ram::player_x, fx(x));
    ram_w32(ram::player_y, fx(y));
  }
  // sget reads a slot field as signed and uget as unsigned. Both default to slot ACTOR.
  int32_t sget(SlotField f, int n = ACTOR) const { return slot_get_signed(n, f); }
  uint32_t uget(SlotField f, int n = ACTOR) const { return slot_get(n, f); }
  uint32_t d(int n) { return cpu().d[n]; }
  // Carry from the last call's status register. The tests read it as the "no free slot" result.
  bool carry() { return cpu().sr & SR_C; }
  // Runs a routine as a JSR with A1 = the actor in slot n.
  void step(uint32_t address, int n = ACTOR) {
    call_on(address, n);
  }
};
