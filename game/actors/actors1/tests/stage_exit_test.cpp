// The stage exit trigger and the types that carry a destination into it:
// set-up, the touch, the parked player and the stage end it asks for.
#include "journeys_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Slot index shared by every test for the trigger actor.
constexpr int TRIGGER = 12;

class StageExitTest : public JourneyTest {
 protected:
  // Entry 240 of the object type table is pointed at the trigger handler, so run_type on a
  // type-240 slot dispatches to it. The player is set to the values that expect_untouched_player
  // checks afterwards.
  void SetUp() override {
    JourneyTest::SetUp();
    image().lng(rom::object_type_table + 4 * 240, at::actor_stage_exit_trigger);
    use();
    SlotBuilder(slot::PLAYER).pos(300, 150).vel(0x28000, -0x10000).hp(16).state(4);
  }
  // Compares the player against the state 4 and x velocity set in SetUp, and also checks that the
  // player is not hidden and that no stage end is pending.
  void expect_untouched_player() {
    EXPECT_EQ(ram16(ram::player_state), 4u);
    EXPECT_EQ(ram32(ram::player_x_vel), 0x28000u);
    EXPECT_EQ(ram8(ram::player_hidden), 0u);
    EXPECT_EQ(ram16(ram::stage_end_status), 0u);
  }
};

// Timer 9 is the destination word, but touching is never set, so the handler sets up and tests the
// touch without firing. The flags go from 0x01 to 0x03, which shows that bit 0x02 is ORed in.
TEST_F(StageExitTest, FirstFrameSetsUpAndTestsTheTouchWithoutFiring) {
  SlotBuilder(TRIGGER).type(240).pos(320, 160).timer(9).flags(0x01);
  HandlerRun r = run_handler(at::actor_stage_exit_trigger, TRIGGER, 3);
  EXPECT_EQ(r.frames, 3);
  EXPECT_FALSE(r.freed);
  EXPECT_EQ(slot_get(TRIGGER, obj::state), 1u);
  EXPECT_EQ(slot_get(TRIGGER, obj::hidden), 1u);
  EXPECT_EQ(slot_get(TRIGGER, obj::flags), 0x03u) << "cull bit set, the others kept";
  EXPECT_EQ(slot_get(TRIGGER, obj::priority), 0xFFu);
  EXPECT_EQ(slot_get(TRIGGER, obj::box_w), 8u);
  EXPECT_EQ(slot_get(TRIGGER, obj::box_h), 24u);
  EXPECT_EQ(calls_to(at::obj_touch_player_box), 3) << "the touch is tested on the set-up frame too";
  expect_untouched_player();
}

// The same slot is rebuilt for each destination.
TEST_F(StageExitTest, TouchParksThePlayerEndsTheStageAndFreesTheSlot) {
  // Any destination word becomes stage_id, 0 included.
  for (uint16_t destination : {0x0000, 0x0006, 0x0029, 0x7FFF, 0xFFFF}) {
    SlotBuilder(TRIGGER).type(240).pos(320, 160).timer(destination);
    // stage_id is preset to 3 so that writing a destination of 0 can be seen.
    ram_w16(ram::stage_id, 3);
    ram_w16(ram::stage_end_status, 0);
    touching = true;
    // Two frames are allowed, but freeing ends the run after one.
    HandlerRun r = run_handler(at::actor_stage_exit_trigger, TRIGGER, 2);
    EXPECT_EQ(r.frames, 1) << "fires in its first frame";
    EXPECT_TRUE(r.freed);
    EXPECT_EQ(ram16(ram::stage_id), destination);
    EXPECT_EQ(ram16(ram::stage_end_status), 1u);
    EXPECT_EQ(ram16(ram::player_state), 30u);
    EXPECT_EQ(ram32(ram::player_x_vel), 0u);
    EXPECT_EQ(ram32(ram::player_y_vel), 0u);
    EXPECT_EQ(ram8(ram::player_hidden), 1u);
    // The trigger is freed through the slot-clear service: its address is the last one cleared.
    EXPECT_EQ(services().cleared_slots.back(), slot::address(TRIGGER));
  }
}

TEST_F(StageExitTest, ADyingPlayerDoesNotFireIt) {
  SlotBuilder(TRIGGER).type(240).pos(320, 160).timer(6);
  // The keep flag leaves the SetUp values in place, so only hp changes, to a negative value.
  SlotBuilder(slot::PLAYER, SlotBuilder::keep).hp(-1);
  touching = true;
  HandlerRun r = run_handler(at::actor_stage_exit_trigger, TRIGGER, 4);
  EXPECT_FALSE(r.freed);
  // stage_id keeps the 0 it started with, which shows the destination is not written when the
  // trigger does not fire.
  EXPECT_EQ(ram16(ram::stage_id), 0u);
  expect_untouched_player();
}

// The type-77 handler only rewrites the slot to type 240 with destination 6. Set-up and the touch
// test wait for the next frame, even with touching true.
TEST_F(StageExitTest, DestinationSixBecomesATriggerFromTheNextFrame) {
  SlotBuilder(TRIGGER).type(77).pos(320, 160);
  touching = true;
  HandlerRun first = run_handler(at::actor_stage_exit_to_6, TRIGGER);
  EXPECT_FALSE(first.freed);
  EXPECT_EQ(slot_get(TRIGGER, obj::type), 240u);
  EXPECT_EQ(slot_get(TRIGGER, exit_trigger::destination), 6u);
  EXPECT_EQ(slot_get(TRIGGER, obj::state), 0u);
  EXPECT_EQ(slot_get(TRIGGER, obj::hidden), 0u) << "no set-up in the converting frame";
  EXPECT_EQ(calls_to(at::obj_touch_player_box), 0);
  expect_untouched_player();

  // This run dispatches by the new type 240 through the table entry set in SetUp.
  HandlerRun second = run_type(TRIGGER);
  EXPECT_TRUE(second.freed);
  EXPECT_EQ(ram16(ram::stage_id), 6u);
  EXPECT_EQ(ram16(ram::stage_end_status), 1u);
}

// Type 78 keeps its own type, yet sets up in its first frame, as the box height 24 shows.
TEST_F(StageExitTest, DestinationSevenRunsTheTriggerInTheSameFrameUnderItsOwnType) {
  SlotBuilder(TRIGGER).type(78).pos(320, 160).timer(99);
  HandlerRun r = run_handler(at::actor_stage_exit_to_7, TRIGGER, 2);
  EXPECT_EQ(slot_get(TRIGGER, obj::type), 78u);
  EXPECT_EQ(slot_get(TRIGGER, obj::state), 1u);
  EXPECT_EQ(slot_get(TRIGGER, obj::box_h), 24u);
  // A foreign destination is written into the slot before the touch. stage_id still ends up 7, so
  // the handler overwrites the destination on each frame.
  slot_put(TRIGGER, exit_trigger::destination, 99);
  touching = true;
  r = run_handler(at::actor_stage_exit_to_7, TRIGGER);
  EXPECT_TRUE(r.freed);
  EXPECT_EQ(ram16(ram::stage_id), 7u) << "the destination is written again every frame";
}

}  // namespace VXM_TEST_FILE
}  // namespace
