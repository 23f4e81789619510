// The streak emitter and the bouncing debris.
#include "bodies_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Slot numbers of the actors under test; the emitter's streaks are looked for in slots 61 and 62.
constexpr int EMITTER = 25;
constexpr int DEBRIS = 26;

class EmittersDebrisTest : public BodiesTest {
 protected:
  // Turns on the free-slot and slot-clear services before install(), so the emitter's spawn
  // request gets whatever slot free_slots holds.
  void SetUp() override {
    BodiesTest::SetUp();
    use(SVC_FREE_SLOTS | SVC_SLOT_CLEARS);
    install();
  }
};

TEST_F(EmittersDebrisTest, StreakEmitterSetsUpOnceAndLeavesAStreakEveryFourthFrame) {
  // 16.16 position: 0x00648000 is x 100.5 and 0x0050C000 is y 80.75, yet the first streak lands on
  // whole pixels 100 and 80, so the fraction is dropped.
  SlotBuilder(EMITTER).type(180).x_fx(0x00648000).y_fx(0x0050C000).y_vel(0x1234).box(8, 8);
  ram_w8(ram::player_priority, 0x80);
  ram_w16(ram::frame_counter, 8);
  run_handler(at::actor_streak_emitter_017896, EMITTER);
  EXPECT_EQ(slot_get(EMITTER, obj::state), 1u);
  EXPECT_EQ(slot_get(EMITTER, obj::events), 0u);
  EXPECT_EQ(slot_get(EMITTER, obj::flags), 0x13u);
  EXPECT_EQ(slot_get(EMITTER, obj::anim_script), rom::STREAK_EMITTER_ANIMATION);
  // 0x00020000 is 2.0 per frame in 16.16; the streak's 0xFFE80000 is -24.0.
  EXPECT_EQ(slot_get(EMITTER, obj::x_vel), 0x00020000u);
  EXPECT_EQ(slot_get(EMITTER, obj::y_vel), 0x1234u) << "y velocity stays the spawner's";
  EXPECT_EQ(slot_get(EMITTER, obj::box_w), 8u);
  // The set-up frame was a multiple of 4: the first streak, at the
  // emitter's pixel position as it was before the manager moved it.
  EXPECT_EQ(slot_get(62, obj::type), 11u);
  EXPECT_EQ(slot_get(62, obj::x), 100u << 16);
  EXPECT_EQ(slot_get(62, obj::y), 80u << 16);
  EXPECT_EQ(slot_get(62, obj::x_vel), 0xFFE80000u);
  // Copied from player_priority, which was set to 0x80 before the run.
  EXPECT_EQ(slot_get(62, obj::priority), 0x80u);

  // frame_counter -> a streak made.
  SlotBuilder(62);
  // A streak is made only when the frame counter is a multiple of 4. 12 and 0 have both low bits
  // clear; 9, 10, 11 and 0xFFFF do not.
  struct Case { uint16_t frame; bool made; } cases[] = {
      {9, false}, {10, false}, {11, false}, {12, true}, {0xFFFF, false}, {0x0000, true}};
  for (const Case& c : cases) {
    // Resets slot 61 to type 0 in each case, so a type of 11 afterwards can only come from this
    // run.
    SlotBuilder(61);
    services().free_slots = {61};
    ram_w16(ram::frame_counter, c.frame);
    run_handler(at::actor_streak_emitter_017896, EMITTER);
    EXPECT_EQ(slot_get(61, obj::type) == 11, c.made) << c.frame;
    if (!c.made) services().free_slots.clear();
  }
  EXPECT_EQ(slot_get(EMITTER, obj::anim_script), rom::STREAK_EMITTER_ANIMATION) << "set up only once";
  // With NO_SLOT the search fails: on frame 16, a multiple of 4, nothing is written and slot 61
  // keeps type 0.
  services().free_slots = {NO_SLOT};
  SlotBuilder(61);
  ram_w16(ram::frame_counter, 16);
  run_handler(at::actor_streak_emitter_017896, EMITTER);
  EXPECT_EQ(slot_get(61, obj::type), 0u);
}

TEST_F(EmittersDebrisTest, BouncingDebrisStartsWithARandomSpread) {
  // random_value -> velocities after set-up (before the first gravity step).
  struct Case { uint16_t r; uint32_t x_vel, y_vel; } cases[] = {
      {0x0000, 0xFFFF0000, 0xFFFA0000}, {0xFFFF, 0xFFFB0400, 0xFFF9C040},
      {0x0100, 0xFFFEFC00, 0xFFFA0000}, {0x0001, 0xFFFF0000, 0xFFF9FFC0}};
  for (const Case& c : cases) {
    SlotBuilder(DEBRIS).type(190).pos(100, 50);
    ram_w16(ram::random_value, c.r);
    run_handler(at::actor_bouncing_debris, DEBRIS, 1, ManagerRegs{.move = false});
    EXPECT_EQ(slot_get(DEBRIS, obj::x_vel), c.x_vel) << c.r;
    // The set-up frame already adds 0x3000 of gravity. The cases fit x_vel = -1.0 - 0x400 × high
    // byte and y_vel = -6.0 - 0x40 × low byte; for 0xFFFF that gives -0x10000 - 0x3FC00 =
    // 0xFFFB0400.
    EXPECT_EQ(slot_get(DEBRIS, obj::y_vel), c.y_vel + 0x3000) << c.r;
    EXPECT_EQ(slot_get(DEBRIS, obj::flags), 0x11u);
    EXPECT_EQ(slot_get(DEBRIS, obj::anim_script), rom::BOUNCING_DEBRIS_ANIMATION);
    EXPECT_EQ(slot_get(DEBRIS, obj::state), 1u);
  }
}

TEST_F(EmittersDebrisTest, BouncingDebrisFallsBouncesAtTheLineAndGoesAtTheLeftEdge) {
  // x word, y word before the frame -> freed, y_vel after it (from 1.0).
  struct Case { int16_t x, y; bool freed; uint32_t y_vel; } cases[] = {
      {0, 191, false, 0x00013000}, {0, 192, false, 0xFFFA0000}, {5, 300, false, 0xFFFA0000},
      {-1, 100, true, 0}, {-32768, 192, true, 0}, {32767, -5, false, 0x00013000}};
  // Freed only when the x word is negative (-1, -32768). A y of 192 or more resets y_vel to -6.0,
  // while 191 or less only adds 0x3000 to 1.0.
  for (const Case& c : cases) {
    SlotBuilder(DEBRIS).type(190).state(1).pos(c.x, c.y).y_vel(0x00010000);
    HandlerRun r = run_handler(at::actor_bouncing_debris, DEBRIS, 1, ManagerRegs{.move = false});
    EXPECT_EQ(r.freed, c.freed) << c.x << " " << c.y;
    if (!c.freed) {
      EXPECT_EQ(slot_get(DEBRIS, obj::y_vel), c.y_vel) << c.x << " " << c.y;
    }
  }
  // Under the manager's motion: it keeps bouncing off y = 192 until it has
  // drifted off the left edge.
  SlotBuilder(DEBRIS).type(190).pos(60, 150);
  ram_w16(ram::random_value, 0);
  HandlerRun r = run_handler(at::actor_bouncing_debris, DEBRIS, 200);
  EXPECT_TRUE(r.freed);
  EXPECT_EQ(r.frames, 62) << "60 pixels at 1.0 per frame, freed when x reads -1";
}

}  // namespace VXM_TEST_FILE
}  // namespace
