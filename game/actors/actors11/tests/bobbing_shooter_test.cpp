// The bobbing shooter: set-up by type, the swing about the home line, the
// shot interval from the slot's old delay, and the two ends of a hit.
#include <algorithm>

#include "flyers_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Slot index that every test in this file builds the shooter in; run() and the checks all address
// it.
constexpr int BOBBER = 9;
// Set-up picks the flying animation by type. After a hit, this type frees its slot at the end of
// the wreck, while OTHER_TYPE turns into type 297 in place.
constexpr uint16_t PLAIN_TYPE = 189;
constexpr uint16_t OTHER_TYPE = 191;

class BobbingShooterTest : public FlyerTest {
 protected:
  // Runs the shooter's handler on BOBBER for `frames` frames; the returned HandlerRun says whether
  // the slot was freed.
  HandlerRun run(int frames = 1) { return run_handler(at::actor_bobbing_shooter, BOBBER, frames); }
};

TEST_F(BobbingShooterTest, SetUpByType) {
  const std::pair<uint16_t, uint32_t> cases[] = {{PLAIN_TYPE, rom::SHOOTER_ANIM_FLY},
                                                 {OTHER_TYPE, rom::SHOOTER_ANIM_FLY_B}};
  for (const auto& [type, anim] : cases) {
    SCOPED_TRACE(type);
    // Damage 0xFFF0 and a shot delay of 44 are written before set-up, so the checks show that
    // set-up clears the first and keeps the second.
    SlotBuilder(BOBBER).type(type).pos(300, 90).field(obj::damage, 0xFFF0).hp(3).field(bobber::shot_delay, 44);
    call_on(at::actor_bobbing_shooter, BOBBER);
    EXPECT_EQ(slot_get(BOBBER, obj::state), 1u);
    // In 16.16 the set-up velocities are x -1.5 px and y -0x35000 (-3.3125 px) per frame.
    EXPECT_EQ(slot_get(BOBBER, obj::x_vel), 0xFFFE8000u);
    EXPECT_EQ(slot_get(BOBBER, obj::y_vel), 0xFFFCB000u);
    // Read as a long, the word at box_w holds 4 and the following word holds 8.
    EXPECT_EQ(ram32(field_addr(BOBBER, obj::box_w)), 0x00040008u);
    EXPECT_EQ(slot_get(BOBBER, obj::contact_damage), 8u);
    EXPECT_EQ(slot_get(BOBBER, obj::anim_script), anim);
    EXPECT_EQ(slot_get(BOBBER, bobber::home_y), 90u << 16);
    EXPECT_EQ(ram16(field_addr(BOBBER, obj::events)), 0x0053u);
    EXPECT_EQ(ram32(field_addr(BOBBER, obj::damage)), 0u) << "one hit destroys it";
    EXPECT_EQ(slot_get(BOBBER, bobber::shot_delay), 44u) << "the slot's old delay stays";
    EXPECT_EQ(shots(), 0);
  }
}

// Each frame the y velocity gets +0x2800 when y is at or above home (y <= home) and -0x2800 when y
// is below it. The compare is signed, so y 0xFFF00000 (-16 px) counts as above a home of 16 px.
TEST_F(BobbingShooterTest, PulledDownAtOrAboveTheHomeLineAndUpBelowIt) {
  struct Case {
    uint32_t y, home;
    uint32_t y_vel_after;
  } cases[] = {
      {0x00500000, 0x00500000, 0xFFFCB000u + 0x2800},  // on the line: down
      {0x004FFFFF, 0x00500000, 0xFFFCB000u + 0x2800},  // above
      {0x00500001, 0x00500000, 0xFFFCB000u - 0x2800},  // below by a fraction
      {0xFFF00000, 0x00100000, 0xFFFCB000u + 0x2800},  // signed compare
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    SlotBuilder(BOBBER).type(PLAIN_TYPE).state(1).y_fx(c.y).y_vel(-0x35000).field(bobber::home_y, c.home)
        .field(bobber::shot_delay, 50);
    call_on(at::actor_bobbing_shooter, BOBBER);
    EXPECT_EQ(slot_get(BOBBER, obj::y_vel), c.y_vel_after);
  }
  // Created on its home line it rises, turns and comes back down past it.
  SlotBuilder(BOBBER).type(PLAIN_TYPE).pos(300, 100).field(bobber::shot_delay, 1000);
  int32_t highest = 100;
  bool back_below = false;
  for (int f = 0; f < 60; ++f) {
    run();
    // The signed top word of the 16.16 y gives whole pixels.
    const int32_t y = static_cast<int32_t>(slot_get(BOBBER, obj::y)) >> 16;
    highest = std::min(highest, y);
    // back_below is only set once the shooter has risen, so it records a return through the home
    // line, not the start.
    if (highest < 100 && y > 100) back_below = true;
  }
  // From -3.3125 px/frame, a pull of 0.15625 px per frame stops the rise after about 21 frames and
  // 35 px, so the peak is near 65 px.
  EXPECT_LT(highest, 70);
  EXPECT_TRUE(back_below);
}

// The first shot comes on frame delay + 2: delay 5 gives frame 7. A negative delay acts like 0.
// After that a shot comes every 121 frames: 2, 123, 244.
TEST_F(BobbingShooterTest, FirstShotFromTheSlotsOldDelayThenEvery121Frames) {
  const std::pair<uint16_t, std::vector<int>> cases[] = {
      {0xFFFF, {2, 123, 244}},  // negative: the first flying frame
      {0, {2, 123, 244}},
      {5, {7, 128, 249}},
  };
  for (const auto& [delay, expected] : cases) {
    SCOPED_TRACE(delay);
    SlotBuilder(BOBBER).type(PLAIN_TYPE).pos(300, 100).field(bobber::shot_delay, delay);
    std::vector<int> frames;
    for (int f = 1; f <= 250; ++f) {
      // Calls are cleared every frame so that shots() counts only this frame's shots.
      clear_calls();
      run();
      if (shots() == 1) frames.push_back(f);
    }
    EXPECT_EQ(frames, expected);
  }
}

TEST_F(BobbingShooterTest, HitScoresThenGoesOrLeavesTheRewardItemEightFramesLater) {
  for (uint16_t type : {PLAIN_TYPE, OTHER_TYPE}) {
    for (uint16_t state : {0, 1}) {
      SCOPED_TRACE(testing::Message() << type << " in state " << state);
      // hp -1 marks a hit. Timer 99, flags 0x53 and the velocity are set so the checks show what
      // the hit rewrites and where the wreck ends up.
      SlotBuilder(BOBBER).type(type).state(state).pos(200, 80).vel(-0x18000, 0x2000).flags(0x53).hp(-1)
          .field(obj::timer, 99).field(bobber::shot_delay, 0);
      services().sounds.clear();
      services().awards.clear();
      clear_calls();
      EXPECT_FALSE(run().freed);
      EXPECT_EQ(slot_get(BOBBER, obj::state), 2u);
      EXPECT_EQ(slot_get(BOBBER, obj::anim_script), rom::SHOOTER_ANIM_WRECK);
      // The hit sets the timer to 8, and it is counted down once in the same frame.
      EXPECT_EQ(slot_get(BOBBER, obj::timer), 7u) << "counted once in the frame of the hit";
      EXPECT_EQ(slot_get(BOBBER, obj::hp), 0x7FFFu);
      EXPECT_EQ(slot_get(BOBBER, obj::flags), 0x03u);
      EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0439}));
      EXPECT_EQ(services().awards, (std::vector<uint16_t>{type}));
      // Seven more frames leave the type unchanged; the eighth frame after the hit ends the wreck.
      EXPECT_FALSE(run(7).freed);
      EXPECT_EQ(slot_get(BOBBER, obj::type), type);
      const HandlerRun last = run();
      EXPECT_EQ(shots(), 0);
      EXPECT_EQ(services().sounds.size(), 1u);
      if (type == PLAIN_TYPE) {
        EXPECT_TRUE(last.freed);
        continue;
      }
      EXPECT_FALSE(last.freed);
      EXPECT_EQ(slot_get(BOBBER, obj::type), 297u);
      EXPECT_EQ(ram32(field_addr(BOBBER, obj::state)), 0u);
      // x is one step of the built x velocity (-0x18000) left of 200 px.
      EXPECT_EQ(slot_get(BOBBER, obj::x), (200u << 16) - 0x18000) << "where it died, after the last step";
      EXPECT_EQ(slot_get(BOBBER, obj::x_vel), 0xFFFF0000u);
      EXPECT_EQ(slot_get(BOBBER, obj::y_vel), 0u);
      EXPECT_EQ(ram16(field_addr(BOBBER, obj::events)), 3u);
      EXPECT_EQ(ram32(field_addr(BOBBER, obj::damage)), 0u);
      EXPECT_EQ(ram16(field_addr(BOBBER, obj::facing)), 0u);
      EXPECT_EQ(slot_get(BOBBER, obj::priority), 0xFFu);
      EXPECT_EQ(ram32(field_addr(BOBBER, obj::box_w)), 0x00080008u);
    }
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
