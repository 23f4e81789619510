// The effect below slot 4, the follower beside slot 6, the flyer that
// steers toward the player's side and the flashing hazard.
#include "set_piece_parts_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace set_piece_test;

// Slot in which every test in this file builds its actor and runs the handler.
constexpr int ACTOR = 40;

class SmallActorsTest : public SetPiecePartsTest {
 protected:
  // Base setup runs first, and the slot-clearing service is enabled with use() before install() is
  // called.
  void SetUp() override {
    SetPiecePartsTest::SetUp();
    use(SVC_SLOT_CLEARS);
    install();
  }
};

// LEAD sits at y 0x00401000. The effect is expected 8 pixels lower: 0x00401000 + 0x00080000 =
// 0x00481000 in 16.16 fixed point, with x copied unchanged on every frame it lives.
TEST_F(SmallActorsTest, EffectSitsBelowSlotFourAndLives33Frames) {
  SlotBuilder(LEAD).type(5).x_fx(0x01234567).y_fx(0x00401000);
  SlotBuilder(ACTOR).type(330);
  int frames = 0;
  // frames counts only the runs that did not free the actor. The cap of 60 ends the loop if the
  // handler never frees it.
  while (!run_handler(at::act_planebody_s4_effect, ACTOR).freed && frames < 60) {
    ++frames;
    EXPECT_EQ(slot_get(ACTOR, obj::x), 0x01234567u);
    EXPECT_EQ(slot_get(ACTOR, obj::y), 0x00481000u);
    if (frames == 1) {
      EXPECT_EQ(slot_get(ACTOR, obj::anim_script), 0x0001B746u);
      // The timer reads 31 after the first run, and 32 more non-freeing runs follow before the
      // freeing one.
      EXPECT_EQ(slot_get(ACTOR, obj::timer), 31u);
    }
  }
  // 32 non-freeing runs plus the run that frees it make 33 frames.
  EXPECT_EQ(frames + 1, 33) << "including its first";
}

// With nothing of type 87 in FOLLOWED, the first run clears the actor's type.
TEST_F(SmallActorsTest, FollowerStays24PixelsLeftOfSlotSixWhileItIsUsed) {
  SlotBuilder(ACTOR).type(331);
  run_handler(at::act_planebody_s6_follower, ACTOR);
  EXPECT_EQ(slot_get(ACTOR, obj::type), 0u) << "slot 6 free on its first frame";

  SlotBuilder(FOLLOWED).type(87).x_fx(0x00648000).y_fx(0x00500000).facing(1);
  SlotBuilder(ACTOR).type(331);
  run_handler(at::act_planebody_s6_follower, ACTOR, 2);
  // 0x00648000 - 0x00180000 = 0x004C8000, which is 24 pixels left. facing 1 does not flip it to
  // the right side.
  EXPECT_EQ(slot_get(ACTOR, obj::x), 0x004C8000u) << "not mirrored";
  EXPECT_EQ(slot_get(ACTOR, obj::y), 0x00500000u);
  EXPECT_EQ(slot_get(ACTOR, obj::anim_script), 0x0001BDECu);
  EXPECT_EQ(slot_get(ACTOR, obj::state), 1u);
  // Clearing FOLLOWED's type is enough for the next run to free the follower.
  slot_put(FOLLOWED, obj::type, 0);
  EXPECT_TRUE(run_handler(at::act_planebody_s6_follower, ACTOR).freed);
}

// Player y against the flyer's → the y acceleration from the eighth frame on.
TEST_F(SmallActorsTest, SeekerKeepsItsVelocitySevenFramesThenAcceleratesTowardThePlayersSide) {
  struct Case { int player_y; int32_t y_step; };
  // The seeker sits at y 160. Player y 100 and 160 give the negative step, so equal height counts
  // as above. 161 and 400 give the positive one.
  for (const Case& c : {Case{100, -0x3000}, Case{160, -0x3000}, Case{161, 0x3000}, Case{400, 0x3000}}) {
    SCOPED_TRACE(testing::Message() << "player y " << c.player_y);
    SlotBuilder(slot::PLAYER).type(1).pos(0, c.player_y);
    SlotBuilder(ACTOR).type(332).pos(500, 160);
    ManagerRegs still;
    still.move = false;
    for (int f = 1; f <= 7; ++f) run_handler(at::act_seeker, ACTOR, 1, still);
    EXPECT_EQ(slot_get(ACTOR, obj::x_vel), 0u);
    EXPECT_EQ(slot_get(ACTOR, obj::y_vel), 0u);
    EXPECT_EQ(slot_get(ACTOR, obj::state), 1u);
    // During the seven still frames the handler sets its events word, contact damage and 16 by 24
    // box, but no velocity.
    EXPECT_EQ(events_word(ACTOR), 0x0013u);
    EXPECT_EQ(slot_get(ACTOR, obj::contact_damage), 16u);
    EXPECT_EQ(slot_get(ACTOR, obj::box_w), 16u);
    EXPECT_EQ(slot_get(ACTOR, obj::box_h), 24u);
    // Frames 8 to 10: each adds -0xC000 to x_vel and the case's step to y_vel. After three frames
    // x_vel is -0x24000 and state is 4.
    run_handler(at::act_seeker, ACTOR, 3, still);
    EXPECT_EQ(slot_get_signed(ACTOR, obj::x_vel), -3 * 0xC000);
    EXPECT_EQ(slot_get_signed(ACTOR, obj::y_vel), 3 * c.y_step);
    EXPECT_EQ(slot_get(ACTOR, obj::state), 4u) << "counts the accelerating frames";
  }
}

TEST_F(SmallActorsTest, HazardFlashesHarmlessly53FramesThenHurts) {
  SlotBuilder(ACTOR).type(333).field(obj::palette_override, 0);
  int harmless = 0;
  // Runs until the events word becomes nonzero, capped at 100 runs. The frame counter is advanced
  // by hand after each run.
  while (events_word(ACTOR) == 0 && harmless < 100) {
    run_handler(at::act_flash_hazard, ACTOR);
    ram_w16(ram::frame_counter, ram16(ram::frame_counter) + 1);
    if (events_word(ACTOR) == 0) {
      ++harmless;
      // Bit 0x80 of the palette override is set on every frame that is still harmless.
      EXPECT_EQ(slot_get(ACTOR, obj::palette_override) & 0x80, 0x80u);
    }
  }
  EXPECT_EQ(harmless, 52) << "the 53rd flashing frame turns it harmful";
  EXPECT_EQ(events_word(ACTOR), 0x0010u);
  EXPECT_EQ(slot_get(ACTOR, obj::palette_override), 0u);
  EXPECT_EQ(slot_get(ACTOR, obj::contact_damage), 12u);
  EXPECT_EQ(slot_get(ACTOR, obj::box_w), 8u);
  EXPECT_EQ(slot_get(ACTOR, obj::box_h), 16u);
  EXPECT_EQ(slot_get(ACTOR, obj::anim_script), 0x0001BC5Cu);
  // The flash phase is set once in each of the 53 runs and not at all in the five runs after.
  EXPECT_EQ(calls_to(at::obj_set_flash_phase), 53);
  run_handler(at::act_flash_hazard, ACTOR, 5);
  EXPECT_EQ(calls_to(at::obj_set_flash_phase), 53);
  // Type 333 is still in the slot, so the handler has not freed it.
  EXPECT_EQ(slot_get(ACTOR, obj::type), 333u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
