// The carried state (state 43) with its grace period, the knock-out fall
// and the stage-clear hand-over.
#include "player_b_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Tests carried state 43, the death fall of state 35 and the stage-clear handler, with
// PlayerBTest's state table routing each frame to a handler. In the carried state a negative timer
// counts up by one per frame. Hurt and death tests run only once it is at or above zero. A hit
// sets the timer to -60 and flags stand_flags bit 1 for a single frame. The death fall throws the
// player toward mid-screen and rises under 0x5000 gravity until y_vel turns positive. It then
// hangs and falls at 0x3000 until screen_y passes 384, when the slot is freed and a life is lost.
class CarriedTest : public PlayerBTest {
 protected:
  void SetUp() override {
    PlayerBTest::SetUp();
    // frame() dispatches through this table, so the carried handler's switch to state 35 reaches
    // player_death_fall.
    state_table = {{43, at::player_carried_handler}, {35, at::player_death_fall}};
  }
};

// The setter sets a 24 by 40 box, clears the animation script and timer and sets hidden to 0xFF.
// Velocity, substate and hp pass through unchanged.
TEST_F(CarriedTest, SetterHidesTheSlotAndLeavesMotionAndHitPoints) {
  SlotBuilder(PLAYER, SlotBuilder::keep).vel(0x12345, -0x6789).facing(1).substate(3).timer(40).anim_script(0xFC00);
  run(at::player_set_state_43);
  EXPECT_EQ(state(), 43);
  EXPECT_EQ(slot_get(PLAYER, obj::box_w), 24u);
  EXPECT_EQ(slot_get(PLAYER, obj::box_h), 40u);
  EXPECT_EQ(slot_get(PLAYER, obj::box_dy), 0u);
  EXPECT_EQ(slot_get(PLAYER, obj::anim_script), 0u);
  EXPECT_EQ(slot_get(PLAYER, obj::hidden), 0xFFu);
  EXPECT_EQ(timer(), 0);
  EXPECT_EQ(x_vel(), 0x12345);
  EXPECT_EQ(y_vel(), -0x6789);
  EXPECT_EQ(slot_get(PLAYER, obj::substate), 3u);
  EXPECT_EQ(slot_get(PLAYER, obj::hp), 10u);
}

// The hit at frame N sets the timer to -60. With the hurt test skipped on frames N+1 to N+59, the
// count stays at 4 until the timer reaches 0 at N+60. That frame hits again and gives the second
// sound.
TEST_F(CarriedTest, HitStartsSixtyFramesOfGraceAndFlagsItForOneFrame) {
  SlotBuilder(PLAYER, SlotBuilder::keep).state(43).flags(0).field(obj::stand_flags, 1);
  frames(3);
  EXPECT_EQ(timer(), 0) << "no hit: the timer never counts";
  EXPECT_EQ(count(at::player_hurt_test_entry), 3);
  support.hurt = true;
  support.hurt_damage = 2;
  frame();  // frame N
  EXPECT_EQ(timer(), -60);
  EXPECT_EQ(slot_get(PLAYER, obj::stand_flags), 3u);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x020B}));
  EXPECT_EQ(slot_get(PLAYER, obj::blink_timer), 0u) << "the blink is not used here";
  frame();  // N+1: the flag is gone, bit 0 stays
  EXPECT_EQ(slot_get(PLAYER, obj::stand_flags), 1u);
  frames(58);  // to N+59
  EXPECT_EQ(count(at::player_hurt_test_entry), 4) << "no hurt test during the grace";
  EXPECT_EQ(timer(), -1);
  frame();  // N+60
  EXPECT_EQ(count(at::player_hurt_test_entry), 5);
  EXPECT_EQ(services().sounds.size(), 2u);
}

// With damage 2, hp 1 goes to -1: the hurt sound comes first and the death switch after it in the
// same frame. The two negative timers are still below zero after their +1, so neither test runs.
TEST_F(CarriedTest, DeathTestRunsOnlyOutsideTheGraceAndAfterTheHurtReaction) {
  struct Case {
    uint16_t timer;  // before the frame's +1
    int16_t hp;
    bool hurt;
    std::vector<uint32_t> order;
  } cases[] = {
      {0, 1, true, {at::snd_request, at::player_set_state_35}},  // hit to -1: reaction, then death
      {0, -1, false, {at::player_set_state_35}},
      {0xFFC4, -1, true, {}},                                    // grace: neither test
      {0xFEFF, -1, false, {}},                                   // the carrier's $FF00 a frame later
  };
  for (const Case& c : cases) {
    SlotBuilder(PLAYER).type(1).state(43).hp(c.hp).timer(c.timer);
    support.hurt = c.hurt;
    support.hurt_damage = 2;
    clear_calls();
    frame();
    std::vector<uint32_t> seen;
    for (uint32_t a : call_addresses())
      if (a == at::snd_request || a == at::player_set_state_35) seen.push_back(a);
    EXPECT_EQ(seen, c.order) << c.timer << " " << c.hp;
  }
}

// 0xFF00 is still negative after 255 increments (0xFFFF); the 256th frame reaches 0 and the hurt
// test runs.
TEST_F(CarriedTest, CarrierTimerSuppressesTestsFor255Runs) {
  SlotBuilder(PLAYER, SlotBuilder::keep).state(43).flags(0).timer(0xFF00);
  frames(255);
  EXPECT_EQ(count(at::player_hurt_test_entry), 0);
  frame();
  EXPECT_EQ(count(at::player_hurt_test_entry), 1);
}

class DeathTest : public PlayerBTest {
 protected:
  void SetUp() override {
    PlayerBTest::SetUp();
    state_table = {{35, at::player_death_fall}};
    SlotBuilder(PLAYER, SlotBuilder::keep).state(35).flags(0).field(obj::screen_x, 200).field(obj::screen_y, 200)
        .facing(1).field(obj::charge, 40);
  }
};

// The comparison is signed: 288 throws right, 289 left, and 0xFFF0 reads as -16 and throws right.
TEST_F(DeathTest, ThrownTowardTheMiddleOfTheScreen) {
  struct Case {
    uint16_t screen_x;
    int32_t x_vel;
  } cases[] = {{100, 0x60000}, {288, 0x60000}, {289, -0x60000}, {0xFFF0, 0x60000}};
  for (const Case& c : cases) {
    slot_put(PLAYER, obj::substate, 0);
    slot_put(PLAYER, obj::screen_x, c.screen_x);
    run(at::player_death_fall);
    EXPECT_EQ(x_vel(), c.x_vel) << c.screen_x;
  }
}

TEST_F(DeathTest, RisesSpinningTwentyFramesThenHangsAndFallsOutOfTheScreen) {
  frame();
  // Set to -6.0 then given the rise gravity 0x5000 in the same frame. After 19 additions y_vel is
  // -0x1000, and the 20th makes it +0x4000.
  EXPECT_EQ(y_vel(), -0x5B000);  // -6.0 + 0.3125
  EXPECT_EQ(slot_get(PLAYER, obj::anim_script), 0x00FE82u);
  EXPECT_EQ(slot_get(PLAYER, obj::charge), 0u);
  EXPECT_EQ(slot_get(PLAYER, obj::substate), 1u);
  frames(18);
  EXPECT_EQ(slot_get(PLAYER, obj::substate), 1u);
  frame();  // the 20th addition reaches +0.25: the rise ends
  EXPECT_EQ(slot_get(PLAYER, obj::substate), 2u);
  EXPECT_EQ(x_vel(), 0);
  EXPECT_EQ(y_vel(), 0);
  EXPECT_EQ(timer(), 0);
  // Falling adds 0x3000 per frame. The slot ends only once screen_y exceeds 384, with type 0,
  // hidden 0, timer 0x8000, one lose-life call and no sound.
  slot_put(PLAYER, obj::screen_y, 384);
  frame();
  EXPECT_EQ(y_vel(), 0x3000) << "at exactly 384 gravity is still added";
  EXPECT_EQ(slot_get(PLAYER, obj::type), 1u);
  slot_put(PLAYER, obj::screen_y, 385);
  frame();
  EXPECT_EQ(slot_get(PLAYER, obj::type), 0u);
  EXPECT_EQ(slot_get(PLAYER, obj::hidden), 0u);
  EXPECT_EQ(static_cast<uint16_t>(timer()), 0x8000u);
  EXPECT_EQ(count(at::player_lose_life), 1);
  EXPECT_TRUE(services().sounds.empty());
}

// The table word is picked by (frame counter / 2) mod 4, so frame 8 wraps back to $0000.
TEST_F(DeathTest, SpinTableWordHoldsTwoFrames) {
  // Table words: $0000, $0001, $0101, $0100 (flip_v high byte, facing low).
  struct Case {
    uint16_t frame;
    uint32_t facing, flip_v;
  } cases[] = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 1}, {5, 1, 1}, {6, 0, 1}, {7, 0, 1}, {8, 0, 0}, {9, 0, 0}};
  for (const Case& c : cases) {
    SlotBuilder(PLAYER, SlotBuilder::keep).substate(1).y_vel(-0x40000);
    ram_w16(ram::frame_counter, c.frame);
    run(at::player_death_fall);
    EXPECT_EQ(slot_get(PLAYER, obj::facing), c.facing) << c.frame;
    EXPECT_EQ(slot_get(PLAYER, obj::flip_v), c.flip_v) << c.frame;
  }
}

// Substate 2 only adds the fall gravity: 0x20000 + 0x3000, with x_vel and facing kept.
TEST_F(DeathTest, EnteredFallingSkipsTheSetUpAndTheRise) {
  SlotBuilder(PLAYER, SlotBuilder::keep).substate(2).vel(0x10000, 0x20000);
  run(at::player_death_fall);
  EXPECT_EQ(x_vel(), 0x10000);
  EXPECT_EQ(y_vel(), 0x23000);
  EXPECT_EQ(slot_get(PLAYER, obj::facing), 1u);
}

// D0-D6 and A0 reach hud_bonus_tally unchanged, and A1 holds the fixture's A1 value.
TEST_F(DeathTest, StageClearHandsEveryRegisterToTheTally) {
  for (int i = 0; i < 7; ++i) cpu().d[i] = 0x1000u + static_cast<uint32_t>(i);
  cpu().a[0] = 0x00ABCDEF;
  run(at::player_stage_clear_handler);
  ASSERT_EQ(call_addresses(), (std::vector<uint32_t>{at::hud_bonus_tally}));
  const CpuBlock& seen = calls()[0].cpu;
  for (int i = 0; i < 7; ++i) EXPECT_EQ(seen.d[i], 0x1000u + static_cast<uint32_t>(i));
  EXPECT_EQ(seen.a[0], 0x00ABCDEFu);
  EXPECT_EQ(seen.a[1], A1);
}

}  // namespace VXM_TEST_FILE
}  // namespace
