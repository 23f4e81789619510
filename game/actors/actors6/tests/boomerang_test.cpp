// The boomerang's steps of one throw: blink and launch, approach, turn,
// speed-up, homing and the catch, with their timers and the rotations that
// scale its velocity.
#include "thrower_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Runs the boomerang's steps one call at a time on the thrower and boomerang pair, with the player
// at (60, 150). The launch records that position as its target, and the hand point the tests use
// is (216, 92).
class BoomerangTest : public ThrowerTest {
 protected:
  void SetUp() override {
    ThrowerTest::SetUp();
    install();
    pair(IDLE, 200, 100);
    SlotBuilder(slot::PLAYER).pos(60, 150);
  }
  // Moves the boomerang and writes the step into its state. The keep mode leaves the rest of the
  // slot as the pair set it up, so any step can be entered directly.
  void boomerang_at(int32_t x, int32_t y, uint16_t step) {
    SlotBuilder(BOOMERANG, SlotBuilder::keep).pos(x, y).state(step);
  }
};

// The ready step starts the thrown animation, zeroes the whole animation-timer long and sets state
// 1. Its substate of 48 is the blink count: 47 launch calls blink, and the 48th throws.
TEST_F(BoomerangTest, ReadyThenBlinksOnEvenFramesFor47AndLaunchesOnThe48th) {
  // Both halves of the timer are non-zero, so the check that the long reads 0 shows that both
  // words were cleared.
  SlotBuilder(BOOMERANG, SlotBuilder::keep).field(obj::anim_timer, 0x00050006);
  run_on_pair(at::actor_boomerang_ready_02a0d8);
  EXPECT_EQ(slot_get(BOOMERANG, obj::anim_script), rom::BOOMERANG_ANIM_THROWN);
  EXPECT_EQ(ram32(slot::address(BOOMERANG) + obj::anim_timer), 0u);
  EXPECT_EQ(slot_get(BOOMERANG, obj::substate), 48u);
  EXPECT_EQ(slot_get(BOOMERANG, obj::state), 1u);

  boomerang_at(216, 92, LAUNCH);
  // A non-zero thrower animation timer, so the launch's clearing of it can be seen at the throw.
  SlotBuilder(THROWER, SlotBuilder::keep).field(obj::anim_timer, 9);
  services().direction = [](int32_t, int32_t) -> uint8_t { return 32; };
  for (int f = 1; f <= 47; ++f) {
    // The blink follows the frame counter's parity: counter 100 + f is even exactly when f is, and
    // those frames read 0xFE.
    ram_w16(ram::frame_counter, static_cast<uint16_t>(100 + f));
    run_on_pair(at::actor_boomerang_launch_02a0f0);
    // ASSERT stops at the first wrong frame, so one fault does not flood the output with 47
    // failures.
    ASSERT_EQ(slot_get(BOOMERANG, obj::palette_override), f % 2 == 0 ? 0xFEu : 0u) << f;
  }
  EXPECT_EQ(slot_get(BOOMERANG, obj::state), static_cast<uint32_t>(LAUNCH));
  EXPECT_TRUE(services().sounds.empty());

  // Counter 200 is even, yet the override reads 0 afterwards. The throwing call clears the blink
  // instead of setting it.
  ram_w16(ram::frame_counter, 200);
  run_on_pair(at::actor_boomerang_launch_02a0f0);
  EXPECT_EQ(slot_get(BOOMERANG, obj::palette_override), 0u);
  EXPECT_EQ(slot_get(BOOMERANG, boomerang::target_x), 60u);
  EXPECT_EQ(slot_get(BOOMERANG, boomerang::target_y), 150u);
  expect_aimed(60, 150, 216, 92);
  // -32640 rotated left by 4: the sign bits come back in at the bottom.
  EXPECT_EQ(slot_get(BOOMERANG, obj::x_vel), 0xFFF8080Fu);
  EXPECT_EQ(slot_get(BOOMERANG, obj::y_vel), 0u);
  EXPECT_EQ(slot_get(BOOMERANG, obj::state), static_cast<uint32_t>(APPROACH56));
  EXPECT_EQ(slot_get(THROWER, obj::anim_timer), 0u);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0223}));
}

// The three loaders differ only in the limit they load, 56, 40 or 32. Arrival needs both |dx| and
// |dy| strictly below it: (55, 55) arrives, while (55, 60) and (56, 0) do not.
TEST_F(BoomerangTest, ApproachEndsOnlyWhenBothDistancesAreBelowTheLimit) {
  struct Case {
    uint32_t loader;
    int32_t dx, dy;  // target minus position
    bool arrived;
  };
  const Case cases[] = {
      {at::actor_boomerang_approach56_02a156, 55, 60, false}, {at::actor_boomerang_approach56_02a156, 55, 55, true},
      {at::actor_boomerang_approach56_02a156, -55, -55, true}, {at::actor_boomerang_approach56_02a156, 56, 0, false},
      {at::actor_boomerang_approach56_02a156, 0, -56, false},  {at::actor_boomerang_approach40_02a15c, 39, -39, true},
      {at::actor_boomerang_approach40_02a15c, 40, 0, false},   {at::actor_boomerang_approach32_02a162, -31, 31, true},
      {at::actor_boomerang_approach32_02a162, 0, 32, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.loader << std::dec << " " << c.dx << "," << c.dy);
    boomerang_at(100, 100, APPROACH56);
    SlotBuilder(BOOMERANG, SlotBuilder::keep)
        .field(boomerang::target_x, static_cast<uint16_t>(100 + c.dx))
        .field(boomerang::target_y, static_cast<uint16_t>(100 + c.dy))
        .vel(static_cast<int32_t>(0xFFF80800), static_cast<int32_t>(0xFFF8080F))
        .substate(0);
    // A known high word in D1 shows that the loader writes only D1's low word.
    cpu().d[1] = 0x12340000;
    run_on_pair(c.loader);
    EXPECT_EQ(cpu().d[1] >> 16, 0x1234u) << "only the low word is loaded";
    // The state stays APPROACH56 even for the 40 and 32 loaders, because boomerang_at set it and
    // only arrival changes it.
    if (!c.arrived) {
      EXPECT_EQ(slot_get(BOOMERANG, obj::state), static_cast<uint32_t>(APPROACH56));
      EXPECT_EQ(slot_get(BOOMERANG, obj::x_vel), 0xFFF80800u);
      continue;
    }
    // Halved by rotation: a clear low bit turns the sign bit off.
    EXPECT_EQ(slot_get(BOOMERANG, obj::x_vel), 0x7FFC0400u);
    EXPECT_EQ(slot_get(BOOMERANG, obj::y_vel), 0xFFFC0407u);
    // On arrival the substate is reloaded with 48 for the turn's coast.
    EXPECT_EQ(slot_get(BOOMERANG, obj::substate), 48u);
    EXPECT_EQ(slot_get(BOOMERANG, obj::state), static_cast<uint32_t>(TURN));
  }
}

// With substate 2 the first call only counts down. The second reverses both velocities, so
// 0x00020000 becomes 0xFFFE0000 and -0x10000 becomes 0x10000, and then enters SPEEDUP12 with a
// count of 12.
TEST_F(BoomerangTest, TurnReversesAfterTheCoastAndSpeedUpDoublesAtItsLimit) {
  boomerang_at(100, 100, TURN);
  SlotBuilder(BOOMERANG, SlotBuilder::keep).substate(2).vel(0x00020000, -0x00010000);
  run_on_pair(at::actor_boomerang_turn_02a1ae);
  EXPECT_EQ(slot_get(BOOMERANG, obj::state), static_cast<uint32_t>(TURN));
  run_on_pair(at::actor_boomerang_turn_02a1ae);
  EXPECT_EQ(slot_get(BOOMERANG, obj::state), static_cast<uint32_t>(SPEEDUP12));
  EXPECT_EQ(slot_get(BOOMERANG, obj::substate), 12u);
  EXPECT_EQ(slot_get(BOOMERANG, obj::x_vel), 0xFFFE0000u);
  EXPECT_EQ(slot_get(BOOMERANG, obj::y_vel), 0x00010000u);

  // From the turn's timer of 12: the call on which the speed doubles.
  const std::pair<uint32_t, int> cases[] = {
      {at::actor_boomerang_speedup12_02a1c8, 1},
      {at::actor_boomerang_speedup8_02a1ce, 4},
      {at::actor_boomerang_speedup0_02a1d4, 12},
  };
  for (const auto& [loader, call_no] : cases) {
    SCOPED_TRACE(call_no);
    boomerang_at(400, 400, SPEEDUP12);  // far from the hand: never caught
    SlotBuilder(BOOMERANG, SlotBuilder::keep).substate(12).vel(static_cast<int32_t>(0xFFFE0000), 0x00018001);
    int doubled_on = 0;
    for (int n = 1; n <= 12 && doubled_on == 0; ++n) {
      run_on_pair(loader);
      // The first call that leaves SPEEDUP12 is taken as the doubling call, and the loop stops
      // there.
      if (slot_get(BOOMERANG, obj::state) != SPEEDUP12) doubled_on = n;
    }
    EXPECT_EQ(doubled_on, call_no);
    EXPECT_EQ(slot_get(BOOMERANG, obj::x_vel), 0xFFFC0001u) << "rotated left: bit 31 into bit 0";
    // 0x00018001 rotated left by one: bit 15 moves into bit 16 and bit 0 into bit 1.
    EXPECT_EQ(slot_get(BOOMERANG, obj::y_vel), 0x00030002u);
  }
}

// A catch needs both offsets from the hand within 31 pixels; 32 on either axis misses. A miss
// leaves both states alone and makes no sound.
TEST_F(BoomerangTest, CatchWithin31PixelsOfTheHandPoint) {
  // The hand point is (216, 92).
  struct Case {
    int32_t dx, dy;
    bool caught;
  };
  const Case cases[] = {
      {31, 31, true}, {-31, -31, true}, {0, 0, true}, {32, 0, false}, {-32, 0, false}, {0, 32, false}, {5, -32, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    pair(IDLE, 200, 100);
    // A hover animation and a non-zero timer on the thrower, so the catch's switch to the fly
    // animation with a zeroed timer can be seen.
    SlotBuilder(THROWER, SlotBuilder::keep).field(obj::anim_timer, 0x00030004).anim_script(rom::THROWER_ANIM_HOVER);
    boomerang_at(216 + c.dx, 92 + c.dy, CATCH);
    SlotBuilder(BOOMERANG, SlotBuilder::keep)
        .substate(7)
        .vel(static_cast<int32_t>(0xFFF80800), static_cast<int32_t>(0xFFF8080F))
        .anim_script(rom::BOOMERANG_ANIM_THROWN);
    // Sounds are cleared per case, so a miss is checked for silence on its own.
    services().sounds.clear();
    run_on_pair(at::actor_boomerang_catch_02a23e);
    if (!c.caught) {
      EXPECT_EQ(slot_get(BOOMERANG, obj::state), static_cast<uint32_t>(CATCH));
      EXPECT_EQ(slot_get(THROWER, obj::state), static_cast<uint32_t>(IDLE));
      EXPECT_TRUE(services().sounds.empty());
      continue;
    }
    // A quarter by rotation: with clear low bits a leftward boomerang
    // throws the thrower far to the right; with set low bits the sign stays.
    EXPECT_EQ(slot_get(THROWER, obj::x_vel), 0x3FFE0200u);
    EXPECT_EQ(slot_get(THROWER, obj::y_vel), 0xFFFE0203u);
    EXPECT_EQ(slot_get(THROWER, obj::state), static_cast<uint32_t>(FOLLOW));
    EXPECT_EQ(slot_get(THROWER, obj::anim_script), rom::THROWER_ANIM_FLY);
    EXPECT_EQ(ram32(slot::address(THROWER) + obj::anim_timer), 0u);
    // A catch stops the boomerang, attaches it with substate 0 and the held animation, and sends
    // the thrower off in FOLLOW.
    EXPECT_EQ(slot_get(BOOMERANG, obj::x_vel), 0u);
    EXPECT_EQ(slot_get(BOOMERANG, obj::y_vel), 0u);
    EXPECT_EQ(slot_get(BOOMERANG, obj::state), static_cast<uint32_t>(ATTACHED));
    EXPECT_EQ(slot_get(BOOMERANG, obj::substate), 0u);
    EXPECT_EQ(slot_get(BOOMERANG, obj::anim_script), rom::BOOMERANG_ANIM_HELD);
    EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0275}));
  }
}

// With direction 0 the homing speed is 0x0007F800 to the right. The same call then tries the
// catch, so a boomerang already near the hand attaches at once.
TEST_F(BoomerangTest, HomingAimsAtTheHandAndTestsTheCatchInTheSameFrame) {
  services().direction = [](int32_t, int32_t) -> uint8_t { return 0; };  // right
  boomerang_at(100, 150, HOME);
  run_on_pair(at::actor_boomerang_home_02a202);
  expect_aimed(216, 92, 100, 150);
  EXPECT_EQ(slot_get(BOOMERANG, obj::x_vel), 0x0007F800u);
  EXPECT_EQ(slot_get(BOOMERANG, obj::state), static_cast<uint32_t>(CATCH));

  // Already at the hand: aimed, then caught at once.
  boomerang_at(220, 95, HOME);
  run_on_pair(at::actor_boomerang_home_02a202);
  EXPECT_EQ(slot_get(BOOMERANG, obj::state), static_cast<uint32_t>(ATTACHED));
  // A quarter of the homing speed: 0x0007F800 shifted right by 2 is 0x0001FE00, its low bits being
  // clear.
  EXPECT_EQ(slot_get(THROWER, obj::x_vel), 0x0001FE00u);
  EXPECT_EQ(slot_get(THROWER, obj::state), static_cast<uint32_t>(FOLLOW));
}

}  // namespace VXM_TEST_FILE
}  // namespace
