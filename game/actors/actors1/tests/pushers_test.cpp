// The player pusher, the solid platform and the fixed sprite.
#include "actors1_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Slot index the handlers under test run in.
constexpr int OBJ = 12;

class PushersTest : public Actors1Test {
 protected:
  void SetUp() override {
    Actors1Test::SetUp();
    // use(0) stands in no services; these handlers need none.
    use(0);
  }
};

TEST_F(PushersTest, PusherPushesThePlayerOnlyAtOrBelowItsTopAndInsideTheScreen) {
  // player y, player screen x -> pushed. The pusher's top is 200 - 32 = 168.
  struct Case { int16_t py; int16_t sx; bool pushed; } cases[] = {
      {168, 300, true}, {167, 300, false}, {400, 446, true}, {400, 447, false}, {400, 600, false}};
  for (const Case& c : cases) {
    // Slot 0 is the player, type 1, with its screen_x field set per case.
    SlotBuilder(0).type(1).pos(500, c.py).field(obj::screen_x, static_cast<uint16_t>(c.sx));
    SlotBuilder(OBJ).type(80).pos(10, 200).flags(0x42);
    // random_value 0 keeps the tremble from changing y.
    ram_w16(ram::random_value, 0);
    run_handler(at::actor_player_pusher, OBJ);
    // A push moves the player right by one pixel, 500 → 501.
    EXPECT_EQ(slot_x(0), c.pushed ? 501 : 500) << c.py << " " << c.sx;
    EXPECT_EQ(slot_x(OBJ), slot_x(0)) << "follows the player's x after the push";
    EXPECT_EQ(slot_get(OBJ, obj::flags), 0x60u) << "bit 1 cleared, bit 5 set, bit 6 kept";
    EXPECT_EQ(slot_get(OBJ, obj::box_w), 32u);
    EXPECT_EQ(slot_get(OBJ, obj::box_h), 32u);
    EXPECT_EQ(slot_get(OBJ, obj::anim_script), rom::PUSHER_ANIMATION);
  }
}

TEST_F(PushersTest, PusherTremblesInTheTwoLowBitsOfItsY) {
  SlotBuilder(0).type(1).pos(500, 0);
  SlotBuilder(OBJ).type(80).pos(10, 203);
  // The low two bits of y come from random_value: 0x0003 → 203, 0x1230 → 200, 0xFFFE → 202, 0x0001
  // → 201.
  for (uint16_t r : {0x0003, 0x1230, 0xFFFE, 0x0001}) {
    ram_w16(ram::random_value, r);
    run_handler(at::actor_player_pusher, OBJ);
    EXPECT_EQ(slot_y(OBJ), 200 + (r & 3)) << r;
  }
}

TEST_F(PushersTest, SetUpOnlyHandlersSetUpOnceAndThenDoNothing) {
  // Flags start at 0x10 and end at 0xA3; x velocity 0x10000 is one pixel a frame.
  SlotBuilder(OBJ).type(81).pos(10, 20).vel(0x10000, 0).flags(0x10);
  run_handler(at::actor_solid_platform, OBJ);
  EXPECT_EQ(slot_get(OBJ, obj::events), 0u);
  EXPECT_EQ(slot_get(OBJ, obj::flags), 0xA3u);
  EXPECT_EQ(slot_get(OBJ, obj::box_w), 80u);
  EXPECT_EQ(slot_get(OBJ, obj::box_h), 24u);
  EXPECT_EQ(slot_get(OBJ, obj::anim_script), rom::PLATFORM_ANIMATION);
  EXPECT_EQ(slot_get(OBJ, obj::priority), 1u);
  run_handler(at::actor_solid_platform, OBJ, 2);
  // Two later runs at one pixel a frame take x from 10 to 12.
  EXPECT_EQ(slot_x(OBJ), 12) << "moved by its velocity on the later runs";

  // anim_script 0x1234 and flags 0x33 must both be zeroed by set-up.
  SlotBuilder(OBJ + 1).type(82).flags(0x33).anim_script(0x1234);
  run_handler(at::actor_static_frame_139, OBJ + 1);
  EXPECT_EQ(slot_get(OBJ + 1, obj::frame), 139u);
  EXPECT_EQ(slot_get(OBJ + 1, obj::anim_script), 0u);
  EXPECT_EQ(slot_get(OBJ + 1, obj::flags), 0u);
  EXPECT_EQ(slot_get(OBJ + 1, obj::state), 1u);

  // In state 2 neither handler writes anything outside the top range, which the room warp test
  // calls the stack.
  for (uint32_t entry : {at::actor_solid_platform, at::actor_static_frame_139}) {
    SlotBuilder(OBJ + 2).type(82).state(2).flags(0x33).frame(3);
    RamSnapshot before = ram_snapshot();
    run_handler(entry, OBJ + 2);
    EXPECT_TRUE(ram_changes_outside(before, {{0xFFFC00, 0xFFFFFF}}).empty());
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
