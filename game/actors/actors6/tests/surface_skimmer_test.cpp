// The surface skimmer: its start on the surface line, the live-count cap,
// the retreat order, the range watch, dash, pass and turn, and the fall
// when destroyed; every removal awards points and frees the slot.
#include "enemies_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Slot the skimmer runs from in every test.
constexpr int SKIMMER = 6;
// Goes up by one when a skimmer starts and down by one at each removal.
constexpr uint32_t LIVE_COUNT = ram::power_on_timer;  // stage work words: the live count
// Non-zero orders every alive skimmer to leave.
constexpr uint32_t RETREAT = ram::power_on_timer + 2;     // and the retreat order

class SkimmerTest : public EnemiesTest {
 protected:
  void SetUp() override {
    EnemiesTest::SetUp();
    // Surface line at y 400 in 16.16; the player stands at (100, 380).
    ram_w32(ram::surface_level, 400u << 16);
    SlotBuilder(slot::PLAYER).pos(100, 380);
  }
  HandlerRun run(int frames = 1) { return handler(at::actor_surface_skimmer_027194, SKIMMER, frames); }
  // An alive skimmer in the given substate.
  void alive(uint16_t substate, int32_t x) {
    // Alive skimmer on the surface line: y 408 is the surface plus 8, as the start places it.
    SlotBuilder(SKIMMER).type(114).state(1).substate(substate).pos(x, 408).flags(0x51);
  }
};

TEST_F(SkimmerTest, StartsOnTheSurfaceLineRightOfThePlayer) {
  ram_w16(LIVE_COUNT, 2);
  // Junk type, position and anim_timer are all overwritten by the start.
  SlotBuilder(SKIMMER).type(40).pos(7, 9).field(obj::anim_timer, 5);
  run();
  // The ROM step runs first, with D0 = 2, before the start.
  ASSERT_FALSE(calls().empty());
  EXPECT_EQ(calls().front().address, at::actor_skimmer_sub_0273dc);
  EXPECT_EQ(calls().front().cpu.d[0], 2u);
  struct Want {
    SlotField field;
    uint32_t value;
  };
  // x 340 is the player's x 100 plus 240; y 408 is the surface 400 plus 8.
  const Want want[] = {
      {obj::type, 114},     {obj::state, 1},         {obj::substate, 0},      {obj::frame, 0xC1},
      {obj::flags, 0x51},   {obj::priority, 0xFF},   {obj::x, 340u << 16},    {obj::y, 408u << 16},
      {obj::timer, 3},      {obj::box_w, 8},         {obj::box_h, 16},        {obj::contact_damage, 8},
      {obj::hp, 10},        {obj::anim_timer, 0},
  };
  for (const Want& w : want) EXPECT_EQ(slot_get(SKIMMER, w.field), w.value) << "+" << int(w.field.offset);
  EXPECT_EQ(ram16(LIVE_COUNT), 3u);
}

TEST_F(SkimmerTest, FourOrMoreLiveRemovesTheSkimmerThatRunsInAnyState) {
  for (uint16_t state : {0, 1, 2}) {
    SCOPED_TRACE(state);
    ram_w16(LIVE_COUNT, 4);
    SlotBuilder(SKIMMER).type(114).state(state);
    // Awards and the call log are cleared on each pass, so each case counts only its own run.
    services().awards.clear();
    clear_calls();
    HandlerRun r = run();
    EXPECT_TRUE(r.freed);
    EXPECT_EQ(ram16(LIVE_COUNT), 3u);
    EXPECT_EQ(services().awards, (std::vector<uint16_t>{114}));
    EXPECT_EQ(calls_to(at::actor_skimmer_sub_0273dc), 0);
  }
  ram_w16(LIVE_COUNT, 3);
  alive(0, 300);
  EXPECT_FALSE(run().freed);
  EXPECT_EQ(slot_get(SKIMMER, obj::substate), 1u) << "settled";
}

TEST_F(SkimmerTest, RangeWatchBands) {
  struct Case {
    int32_t x;  // the player is at x 100
    uint16_t frames_before;
    bool dash, sub_called, counted;
  };
  // Distance is the skimmer's x minus 100. From 255 down to 192 px the band counts every frame,
  // and it calls the range routine only while the count was at most 64 before the frame. At 191 px
  // the dash starts without counting.
  const Case cases[] = {
      {356, 0, false, false, false},  // 256 px: nothing
      {355, 0, false, true, true},    // 255 px: the periodic band
      {292, 64, false, true, true},   // 192 px, its 65th band frame
      {292, 65, false, false, true},
      {291, 0, true, false, false},   // 191 px: the dash begins
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    alive(1, c.x);
    // range_frames is preset to place the frame within the band.
    SlotBuilder(SKIMMER, SlotBuilder::keep).field(skimmer::range_frames, c.frames_before);
    clear_calls();
    run();
    EXPECT_EQ(slot_get(SKIMMER, obj::substate), c.dash ? 2u : 1u);
    EXPECT_EQ(calls_to(at::actor_skimmer_range_sub_027494), c.sub_called ? 1 : 0);
    EXPECT_EQ(slot_get(SKIMMER, skimmer::range_frames), c.frames_before + (c.counted ? 1u : 0u));
    if (c.dash) {
      EXPECT_EQ(slot_get(SKIMMER, obj::anim_script), rom::SKIMMER_DASH_ANIM);
      EXPECT_EQ(slot_get(SKIMMER, obj::timer), 8u);
    }
  }
}

TEST_F(SkimmerTest, DashAcceleratesFromItsNinthFrameUntilTheWholeWordIsBelowMinus3) {
  alive(2, 250);
  // 0xFFFD5000 is -2.6875; timer 8 holds it unchanged for eight frames.
  SlotBuilder(SKIMMER, SlotBuilder::keep).timer(8).x_vel(static_cast<int32_t>(0xFFFD5000));
  run(8);
  EXPECT_EQ(slot_get(SKIMMER, obj::x_vel), 0xFFFD5000u);
  run();
  // The ninth frame subtracts 0x5000; the integer word is -3, which is not below -3, so the dash
  // continues.
  EXPECT_EQ(slot_get(SKIMMER, obj::x_vel), 0xFFFD0000u) << "-3.0: the whole word is -3";
  EXPECT_EQ(slot_get(SKIMMER, obj::substate), 2u);
  run();
  // 0xFFFCB000 has integer word -4, below -3, so the pass (substate 3) begins.
  EXPECT_EQ(slot_get(SKIMMER, obj::x_vel), 0xFFFCB000u);
  EXPECT_EQ(slot_get(SKIMMER, obj::substate), 3u);
  // Move and alive routines ran on each of the ten frames.
  EXPECT_EQ(calls_to(at::actor_skimmer_move_sub_027454), 10);
  EXPECT_EQ(calls_to(at::actor_skimmer_alive_sub_027420), 10);
}

TEST_F(SkimmerTest, PassTurnAndTheLeavingFlag) {
  // Passing: on once the player's x is not below the skimmer's.
  alive(3, 101);
  run();
  EXPECT_EQ(slot_get(SKIMMER, obj::substate), 3u);
  SlotBuilder(SKIMMER, SlotBuilder::keep).x(100);
  run();
  EXPECT_EQ(slot_get(SKIMMER, obj::substate), 4u);

  // The turn's timer runs out: face right, leave unless told to stay, dash again.
  for (uint16_t stay : {0, 1}) {
    SCOPED_TRACE(stay);
    alive(4, 90);
    // Timer 1 keeps substate 4 for one more frame; the following frame ends the turn.
    SlotBuilder(SKIMMER, SlotBuilder::keep).timer(1).facing(1).field(skimmer::stay, stay);
    run();
    EXPECT_EQ(slot_get(SKIMMER, obj::substate), 4u);
    run();
    EXPECT_EQ(slot_get(SKIMMER, obj::substate), 2u);
    EXPECT_EQ(slot_get(SKIMMER, obj::facing), 0u);
    EXPECT_EQ(slot_get(SKIMMER, skimmer::leaving), stay ? 0u : 1u);
  }

  // Leaving, the pass waits for the left edge and removes the skimmer.
  ram_w16(LIVE_COUNT, 2);
  alive(3, 50);
  // screen_x 64 is not yet past the edge; 63 is.
  SlotBuilder(SKIMMER, SlotBuilder::keep).field(skimmer::leaving, 1).field(obj::screen_x, 64);
  EXPECT_FALSE(run().freed);
  SlotBuilder(SKIMMER, SlotBuilder::keep).field(obj::screen_x, 63);
  EXPECT_TRUE(run().freed);
  EXPECT_EQ(ram16(LIVE_COUNT), 1u);
  EXPECT_EQ(services().awards, (std::vector<uint16_t>{114}));
}

TEST_F(SkimmerTest, RetreatOrderHoldsEveryAliveFrame) {
  ram_w16(RETREAT, 1);
  alive(1, 400);
  SlotBuilder(SKIMMER, SlotBuilder::keep).x_vel(0x00021234).field(obj::screen_x, 300);
  run();
  EXPECT_EQ(slot_get(SKIMMER, obj::substate), 3u);
  EXPECT_EQ(slot_get(SKIMMER, skimmer::leaving), 1u);
  // 0x00021234 becomes 0xFFFC1234: integer word -4, fraction 0x1234 kept.
  EXPECT_EQ(slot_get(SKIMMER, obj::x_vel), 0xFFFC1234u) << "only the whole word is written";
  // The order holds again from the turn substate, with x_vel 5.0 reset to -4.0.
  SlotBuilder(SKIMMER, SlotBuilder::keep).substate(4).x_vel(0x00050000);
  run();
  EXPECT_EQ(slot_get(SKIMMER, obj::substate), 3u);
  EXPECT_EQ(slot_get(SKIMMER, obj::x_vel), 0xFFFC0000u);
}

TEST_F(SkimmerTest, DestroyedLeapsFallsOffTheBottomAndIsRemoved) {
  ram_w16(LIVE_COUNT, 1);
  SlotBuilder(SKIMMER).type(114).state(2).substate(0).pos(200, 408);
  run();
  // The leap: x_vel -0.1875, y_vel -8.0.
  EXPECT_EQ(slot_get(SKIMMER, obj::x_vel), 0xFFFFD000u);
  EXPECT_EQ(slot_get(SKIMMER, obj::y_vel), 0xFFF80000u);
  EXPECT_EQ(slot_get(SKIMMER, obj::anim_script), rom::SKIMMER_FALL_ANIM);
  EXPECT_EQ(slot_get(SKIMMER, obj::substate), 1u);
  SlotBuilder(SKIMMER, SlotBuilder::keep).field(obj::screen_y, 367);
  run();
  // Gravity adds 0x6000 each frame; screen_y 367 is still on screen.
  EXPECT_EQ(slot_get(SKIMMER, obj::y_vel), 0xFFF86000u);
  EXPECT_EQ(slot_get(SKIMMER, obj::substate), 1u);
  SlotBuilder(SKIMMER, SlotBuilder::keep).field(obj::screen_y, 368);
  run();
  // screen_y 368 ends the fall, and the next frame removes the skimmer and awards its type.
  EXPECT_EQ(slot_get(SKIMMER, obj::substate), 2u);
  EXPECT_TRUE(run().freed);
  EXPECT_EQ(ram16(LIVE_COUNT), 0u);
  EXPECT_EQ(services().awards, (std::vector<uint16_t>{114}));
}

}  // namespace VXM_TEST_FILE
}  // namespace
