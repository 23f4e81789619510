// Fixture of the flyer tests: the steering routines and the object library's
// routines they reach run for real; sounds, free-slot searches, points and
// the maths are stand-ins, and the routines the flyers run from the image
// record their calls.
#pragma once
#include <cstdint>
#include <vector>

#include "game_routines.h"
#include "game/testing/game_kit.h"

class FlyerTest : public GameTest {
 protected:
  // The homing flyer's state routines and attack substates, by address.
  static constexpr uint32_t HOMING_STATES[8] = {0x038190, 0x038266, 0x03828C, 0x0382B0,
                                                0x0384BA, 0x038510, 0x0385FC, 0x038656};
  static constexpr uint32_t HOMING_ATTACKS[3] = {0x0382C4, 0x03836E, 0x0383CA};
  static constexpr int RETREAT_STATE = 5, FALL_STATE = 6, EXIT_STATE = 7;

  // Every call of the trail's ring routine: D0-D4 and A0 as it saw them.
  struct TrailCall {
    uint32_t d[5];
    uint32_t a0;
  };
  std::vector<TrailCall> trail_calls;
  // Every shot launched: D0/D1 position, D2, D4, D5 and the slot in A2.
  std::vector<CpuBlock> shots;

  void SetUp() override {
    GameTest::SetUp();
    image()
        .state_table(rom::HOMING_FLYER_STATE_TABLE,
                     {HOMING_STATES[0], HOMING_STATES[1], HOMING_STATES[2], HOMING_STATES[3],
                      HOMING_STATES[4], HOMING_STATES[5], HOMING_STATES[6], HOMING_STATES[7]})
        .state_table(rom::HOMING_FLYER_ATTACK_TABLE, {HOMING_ATTACKS[0], HOMING_ATTACKS[1], HOMING_ATTACKS[2]})
        // Five segment records: animation 0x0A0000 + k, box (8 + k) x (4 + k).
        .longs(rom::HOMING_FLYER_SEGMENTS, {0x000A0000, 0x00080004, 0x000A0001, 0x00090005, 0x000A0002,
                                            0x000A0006, 0x000A0003, 0x000B0007, 0x000A0004, 0x000C0008});
    routines({{at::actor_homing_flyer_a, actor_homing_flyer_a},
              {at::actor_steer_toward_point, actor_steer_toward_point},
              {at::actor_set_brake_step, actor_set_brake_step},
              {at::actor_face_player, actor_face_player},
              {at::actor_trail_place_flicker, actor_trail_place_flicker},
              {at::obj_compare_x_with_player, obj_compare_x_with_player},
              {at::obj_return_carry_set, obj_return_carry_set},
              {at::obj_return_carry_clear, obj_return_carry_clear},
              {at::obj_clear_a2_keep, obj_clear_a2_keep},
              {at::obj_clear_a2, obj_clear_a2},
              {at::obj_delete, obj_delete},
              {at::obj_reset_motion, obj_reset_motion}});
    stand_in_services(SVC_SOUND | SVC_FREE_SLOTS | SVC_POINTS | SVC_MATHS);
    stub(at::homing_flyer_routine_0384E2, [this] { cpu().d[0] = cpu().d[1] = CLOBBER; });
    stub(at::obj_launch_shot, [this] { shots.push_back(cpu()); });
    // The point is the flyer's own position (no random spread).
    stub(at::obj_random_point_near_actor, [this] {
      cpu().d[0] = ram32((cpu().a[1] & 0xFFFFFF) + obj::x);
      cpu().d[1] = ram32((cpu().a[1] & 0xFFFFFF) + obj::y);
    });
    stub(at::obj_spawn_effect_from_record);
    if (!real_trail()) stub(at::actor_trail_place_b, [this] {
      CpuBlock& c = cpu();
      trail_calls.push_back({{c.d[0], c.d[1], c.d[2], c.d[3], c.d[4]}, c.a[0]});
      c.d[0] = c.d[1] = c.d[2] = c.d[3] = CLOBBER;
      c.a[0] = c.a[2] = c.a[3] = c.a[4] = CLOBBER;
    });
  }

  // True where the test runs the trail's ring routines for real.
  virtual bool real_trail() const { return false; }

  static void player_at(int32_t x, int32_t y) {
    ram_w32(ram::player_x, fx(x));
    ram_w32(ram::player_y, fx(y));
  }
  // The effects spawned since the last clear_calls: the record each used.
  std::vector<uint32_t> effects() const {
    std::vector<uint32_t> out;
    for (const StubCall& c : calls())
      if (c.address == at::obj_spawn_effect_from_record) out.push_back(c.cpu.a[3]);
    return out;
  }
};
