// Fixture of the bomb-thrower set piece tests: its routines by address, the
// object library's slot clears and box test for real, recording stand-ins
// for the effect spawners and the services, and a state table that strings
// the scripted steps between the arrival and the fight.
#pragma once
#include <cstdint>
#include <vector>

#include "game_routines.h"
#include "game/actors/actors9/bomb_thrower.h"
#include "game/testing/game_kit.h"

namespace bomb_fixture {

constexpr int THROWER = 8;   // $FFC400
constexpr int BARRIER = 36;  // $FFD200
constexpr int FIRST_EFFECT = slot::EFFECT_POOL_FIRST;
constexpr uint32_t DESTROYED_STEPS = 0x0348E0;  // served from the image in the game

// The thrower's states as the image's table routes them here.
constexpr uint32_t TRIGGER = 0x0345EA, CAMERA_LOCK = 0x034692, WALK_IN = 0x0346C0, BRAKE = 0x0346DE;
inline const std::vector<uint32_t>& thrower_states() {
  static const std::vector<uint32_t> t = {
      TRIGGER, CAMERA_LOCK, WALK_IN, BRAKE,
      at::actor_count_down_advance,        // 4: 81 frames after the brake
      at::actor_player_pose_sound,         // 5
      at::actor_count_down_advance,        // 6: 61 frames
      at::actor_own_anim_advance,          // 7
      at::actor_sparks_count_down,         // 8: 31 frames of sparks
      at::actor_player_anim_advance,       // 9
      at::actor_player_puffs_count_down,   // 10: 101 frames of puffs
      at::actor_release_player,            // 11
      at::actor_count_down_advance,        // 12: 101 frames
      at::actor_count_down_own_anim,       // 13
      at::actor_throw_cycle,               // 14
      at::actor_thrower_hurt,              // 15
      DESTROYED_STEPS,                     // 16
      at::actor_return_a,                  // 17
      at::actor_return_a};                 // 18
  return t;
}

// The state routine at `state`'s table entry.
inline uint32_t thrower_state_routine(int state) { return thrower_states()[static_cast<size_t>(state)]; }

inline const std::vector<DispatchEntry>& bomb_thrower_routine_entries() {
  static const std::vector<DispatchEntry> list = {
      {at::actor_thrower_setpiece, actor_thrower_setpiece},
      {at::actor_count_down_advance, actor_count_down_advance},
      {at::actor_advance_state, actor_advance_state},
      {at::actor_return_a, actor_return_a},
      {at::actor_player_pose_sound, actor_player_pose_sound},
      {at::actor_sparks_count_down, actor_sparks_count_down},
      {at::actor_own_anim_advance, actor_own_anim_advance},
      {at::actor_player_anim_advance, actor_player_anim_advance},
      {at::actor_player_puffs_count_down, actor_player_puffs_count_down},
      {at::actor_release_player, actor_release_player},
      {at::actor_advance_state_sub0, actor_advance_state_sub0},
      {at::actor_return_b, actor_return_b},
      {at::actor_count_down_own_anim, actor_count_down_own_anim},
      {at::actor_throw_cycle, actor_throw_cycle},
      {at::actor_throw_windup, actor_throw_windup},
      {at::actor_advance_substate, actor_advance_substate},
      {at::actor_return_c, actor_return_c},
      {at::actor_count_down_advance_sub, actor_count_down_advance_sub},
      {at::actor_throw_bomb, actor_throw_bomb},
      {at::actor_throw_pause, actor_throw_pause},
      {at::actor_thrower_hurt, actor_thrower_hurt},
      {at::actor_thrower_destroyed, actor_thrower_destroyed},
      {at::actor_bomb, actor_bomb},
      {at::actor_init_flame, actor_init_flame},
      {at::actor_flame, actor_flame},
      {at::actor_sparks_near_actor, actor_sparks_near_actor},
      {at::actor_walk_in_event, actor_walk_in_event},
      {at::actor_count_down_beeping, actor_count_down_beeping},
      {at::actor_advance_state_b, actor_advance_state_b},
      {at::actor_return_d, actor_return_d},
      // The image runs the destroyed steps on the frames after the first:
      // here the same code stands in for it.
      {DESTROYED_STEPS, bomb_thrower::thrower_destroyed_steps},
  };
  return list;
}

inline void put_thrower_tables(RomImage& image) {
  image.state_table(rom::THROW_CYCLE_STATES, {at::actor_throw_windup, at::actor_count_down_advance_sub,
                                             at::actor_throw_bomb, at::actor_throw_pause})
      .state_table(rom::THROWER_DESTROYED_STATES, {0x0348FA, 0x034926, 0x034952, 0x03496C, 0x034990, 0x0349A2})
      .state_table(rom::BOMB_STATES, {0x0349E6, 0x034A26, 0x034AE4, 0x034B3C, 0x034BC4});
  for (size_t i = 0; i < thrower_states().size(); ++i)
    image.word(rom::BOMB_THROWER_STATES + 2 * static_cast<uint32_t>(i), thrower_states()[i] - rom::BOMB_THROWER_STATES);
}

// Flame k: rise span 8 + 2k px, rise speed 1 + k/2 px a frame, script $040100 + 16k.
constexpr int16_t flame_span(int k) { return static_cast<int16_t>(8 + 2 * k); }
constexpr int16_t flame_speed(int k) { return static_cast<int16_t>(1 + k / 2); }
constexpr uint32_t flame_script(int k) { return 0x040100 + 16 * static_cast<uint32_t>(k); }
inline void put_flame_table(RomImage& image) {
  for (int k = 0; k < 7; ++k)
    image.words(rom::FLAME_TABLE + 8 * static_cast<uint32_t>(k), {static_cast<uint16_t>(flame_span(k)),
                                                                  static_cast<uint16_t>(flame_speed(k))})
        .lng(rom::FLAME_TABLE + 8 * static_cast<uint32_t>(k) + 4, flame_script(k));
}

}  // namespace bomb_fixture

class BombThrowerTest : public GameTest {
 protected:
  static uint32_t slot_at(int n) { return slot::address(n); }

  void SetUp() override {
    GameTest::SetUp();
    image();
    bomb_fixture::put_thrower_tables(image());
    bomb_fixture::put_flame_table(image());
    for (const DispatchEntry& e : bomb_fixture::bomb_thrower_routine_entries()) routines({e});
    routines({{at::obj_delete, obj_delete},
              {at::obj_clear_a2, obj_clear_a2},
              {at::obj_clear_a2_keep, obj_clear_a2_keep},
              {at::obj_overlap_object, obj_overlap_object},
              {at::obj_return_carry_set_b, obj_return_carry_set_b}});
    // The effect spawners mark the slot they fill; the random point is the
    // object's own position (the spread is in the recorded D6/D7).
    stub(at::obj_random_point_near_actor, [] {
      const uint32_t a1 = g_machine.cpu.a[1] & 0xFFFFFF;
      g_machine.cpu.d[0] = ram32(a1 + obj::x.offset);
      g_machine.cpu.d[1] = ram32(a1 + obj::y.offset);
    });
    stub(at::obj_spawn_effect_from_record, [] { ram_w16(g_machine.cpu.a[2] & 0xFFFFFF, 85); });
    stub(at::obj_spawn_type21_from_actor);
    // Served from the image: the takeover's writes to the player slot.
    stub(at::actor_take_player_walking, [] {
      ram_w16(ram::player_state, 30);
      ram_w16(ram::player_x_vel, 2);
      ram_w32(ram::player_y_vel, 0);
      ram_w8(ram::player_facing, 0);
      ram_w32(ram::player_anim, 0);
      ram_w32(ram::player_anim + 4, rom::PLAYER_ANIM_WALK_IN);
      ram_w8(ram::player_flags + 1, ram8(ram::player_flags + 1) | 1);
    });
    stand_in_services(SVC_SOUND | SVC_FREE_SLOTS | SVC_POINTS | SVC_MATHS);
    install();
  }

  HandlerRun run_thrower(int frames = 1) { return run_handler(at::actor_thrower_setpiece, bomb_fixture::THROWER, frames); }
};
