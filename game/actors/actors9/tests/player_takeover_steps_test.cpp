// The scripted steps of the set pieces that hold the player: the waits, the
// one-frame setters, the puffs behind the player and the sparks.
#include <cmath>

#include "bomb_thrower_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace bomb_fixture;

class TakeoverStepsTest : public BombThrowerTest {
 protected:
  // The set piece at `state`, whose table entry is the routine under test.
  void at_step(uint16_t state, int16_t timer) {
    SlotBuilder(THROWER).type(133).state(state).pos(0x2180, 192).timer(static_cast<uint16_t>(timer));
  }
  // Frames until the state moves on (at most `limit`).
  int frames_to_advance(uint16_t state, int limit) {
    for (int f = 1; f <= limit; ++f) {
      run_thrower();
      if (slot_get(THROWER, obj::state) != state) return f;
    }
    return -1;
  }
};

// A timer of N waits N + 1 frames; an already negative one advances at once.
TEST_F(TakeoverStepsTest, CountDownAdvancesOnTheFrameTheTimerTurnsNegative) {
  struct Case {
    int16_t timer;
    int frames;
  };
  for (Case c : {Case{60, 61}, Case{0, 1}, Case{-5, 1}}) {
    at_step(4, c.timer);
    EXPECT_EQ(frames_to_advance(4, 100), c.frames) << c.timer;
    EXPECT_EQ(slot_get(THROWER, obj::state), 5u);
  }
}

TEST_F(TakeoverStepsTest, SettersWriteTheirPoseAndTimerAndAdvanceTheSameFrame) {
  struct Case {
    uint16_t state;
    bool player_anim;     // the player's animation, else the set piece's own
    uint32_t script;
    uint16_t timer;
    std::vector<uint16_t> sounds;
    uint16_t player_state;  // after the step
  };
  const Case cases[] = {
      {5, true, rom::PLAYER_ANIM_POSE, 60, {0x025D}, 30},
      {7, false, rom::BOMB_THROWER_ANIM_READY, 30, {}, 30},
      {9, true, rom::PLAYER_ANIM_HELD_POSE, 100, {}, 30},
      {11, true, rom::PLAYER_ANIM_STAND_HELD, 100, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    at_step(c.state, 7);
    SlotBuilder(THROWER, SlotBuilder::keep).field(obj::anim_timer, 9).field(obj::anim_delay, 4).anim_script(0x040000);
    ram_w16(ram::player_state, 30);
    ram_w32(ram::player_anim, 0x00090004);
    ram_w32(ram::player_anim + 4, 0x040000);
    services().sounds.clear();
    run_thrower();
    EXPECT_EQ(slot_get(THROWER, obj::state), c.state + 1u);
    EXPECT_EQ(slot_get(THROWER, obj::timer), c.timer);
    EXPECT_EQ(services().sounds, c.sounds);
    EXPECT_EQ(ram16(ram::player_state), c.player_state);
    const uint32_t anim = c.player_anim ? ram::player_anim : slot_at(THROWER) + obj::anim_timer.offset;
    const uint32_t other = c.player_anim ? slot_at(THROWER) + obj::anim_timer.offset : ram::player_anim;
    EXPECT_EQ(ram32(anim), 0x00000004u) << "timer word cleared, delay kept";
    EXPECT_EQ(ram32(anim + 4), c.script);
    EXPECT_EQ(ram32(other), 0x00090004u) << "the other animation is not touched";
    EXPECT_EQ(ram32(other + 4), 0x040000u);
  }
}

// Puffs on the timer values 96, 64, 32 and 0 of a 100-frame wait, lent the
// player's slot; the 101st frame advances.
TEST_F(TakeoverStepsTest, PuffsBehindThePlayerEveryThirtyTwoFrames) {
  at_step(10, 100);
  ram_w16(ram::random_value, 0x4A05);  // & 7 = 5: 13 px behind
  EXPECT_EQ(frames_to_advance(10, 200), 101);
  const auto puffs = calls_at(at::obj_spawn_type21_from_actor);
  ASSERT_EQ(puffs.size(), 4u);
  for (const StubCall& c : puffs) {
    EXPECT_EQ(c.cpu.a[1] & 0xFFFFFF, slot_at(slot::PLAYER));
    EXPECT_EQ(c.cpu.d[5], 18u);
    EXPECT_EQ(c.cpu.d[6] & 0xFFFF0000u, static_cast<uint32_t>(-13) << 16);
    EXPECT_EQ(c.cpu.d[7], 0xFFE40000u);
  }
  EXPECT_EQ(cpu().a[1] & 0xFFFFFF, slot_at(THROWER)) << "A1 restored";
}

TEST_F(TakeoverStepsTest, PuffOnTheFirstFrameWhenTheTimerIsAMultipleOfThirtyTwo) {
  at_step(10, 64);
  run_thrower();
  EXPECT_EQ(calls_at(at::obj_spawn_type21_from_actor).size(), 1u);
  at_step(10, 63);
  clear_calls();
  run_thrower();
  EXPECT_TRUE(calls_at(at::obj_spawn_type21_from_actor).empty());
}

// One spark a frame flying out of a random point 16 px above the object;
// a full effect pool only skips the spark.
TEST_F(TakeoverStepsTest, SparksEveryFrameOfTheWaitWhileSlotsAreFree) {
  at_step(8, 2);
  ram_w16(ram::random_value, 0x00C7);  // direction 7
  EXPECT_EQ(frames_to_advance(8, 10), 3);
  const auto sparks = calls_at(at::obj_spawn_effect_from_record);
  ASSERT_EQ(sparks.size(), 3u);
  const auto points = calls_at(at::obj_random_point_near_actor);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[0].cpu.d[6], 31u);
  EXPECT_EQ(points[0].cpu.d[7], 31u);
  const int32_t speed = 192;
  const int32_t vx = static_cast<int32_t>(std::lround(255.0 * std::cos(28 * 2.0 * M_PI / 256.0))) * speed * 4;
  const int32_t vy = static_cast<int32_t>(std::lround(255.0 * std::sin(28 * 2.0 * M_PI / 256.0))) * speed * 4;
  for (int i = 0; i < 3; ++i) {
    const StubCall& c = sparks[static_cast<size_t>(i)];
    EXPECT_EQ(c.cpu.a[2] & 0xFFFFFF, slot_at(FIRST_EFFECT + i));
    EXPECT_EQ(c.cpu.a[3] & 0xFFFFFF, rom::SPARK_EFFECT_RECORD);
    EXPECT_EQ(c.cpu.d[0], fx(0x2180));
    EXPECT_EQ(c.cpu.d[1], fx(192 - 16));
    EXPECT_EQ(static_cast<int32_t>(c.cpu.d[2]), vx);
    EXPECT_EQ(static_cast<int32_t>(c.cpu.d[3]), vy);
  }

  at_step(8, 2);
  fill_effect_pool(85);
  clear_calls();
  EXPECT_EQ(frames_to_advance(8, 10), 3) << "the count goes on";
  EXPECT_TRUE(calls_at(at::obj_spawn_effect_from_record).empty());
}

}  // namespace VXM_TEST_FILE
}  // namespace
