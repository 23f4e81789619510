// The climb hold and climb move handlers and the jump off.
#include "player_b_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Up and down sit in bits 0-1 and left and right in bits 2-3; the same masks serve for both the
// held byte and the pressed byte passed to pad().
constexpr uint8_t UP = 1, DOWN = 2, LEFT = 4, RIGHT = 8, JUMP = 0x10, ATTACK = 0x40;

class ClimbTest : public PlayerBTest {
 protected:
  void SetUp() override {
    PlayerBTest::SetUp();
    // States 41 and 42 are mapped to the hold and move handlers, the two numbers the rows below
    // expect the handlers to set for each other.
    state_table = {{41, at::player_climb_hold}, {42, at::player_climb_move}};
  }
};

// Each row names a handler, the pad and floor inputs, and the states the setters must receive in
// order. In "left then jump" the let-go state 3 comes before the jump state 2, and the jump then
// leaves x_vel 0x54000 and y_vel 0. With up and down both held the jump goes up (-0x40000); with
// down alone it goes down.
TEST_F(ClimbTest, TransitionsInTestOrder) {
  struct Case {
    const char* what;
    uint32_t handler;
    uint8_t held, pressed;
    uint16_t floor_class;
    uint16_t charge_time;
    std::vector<uint16_t> setters;
    int32_t x_vel, y_vel;
  } cases[] = {
      {"hold still", at::player_climb_hold, 0, 0, 0, 0, {}, 0, 0x4000},
      {"hold, up held", at::player_climb_hold, UP, 0, 0, 0, {42}, 0, 0x4000},
      {"move, nothing held", at::player_climb_move, 0, 0, 0, 0, {41}, 0, 0x4000},
      {"move, up held", at::player_climb_move, UP, 0, 0, 0, {}, 0, -0x4000},
      {"left lets go", at::player_climb_hold, 0, LEFT, 0, 0, {3}, 0, 0x4000},
      {"right pressed is nothing", at::player_climb_hold, 0, RIGHT, 0, 0, {}, 0, 0x4000},
      {"left then jump", at::player_climb_hold, 0, LEFT | JUMP, 0, 0, {3, 2}, 0x54000, 0},
      {"jump with up and down", at::player_climb_hold, UP | DOWN, JUMP, 0, 0, {42, 2}, 0x54000, -0x40000},
      {"jump with down", at::player_climb_move, DOWN, JUMP, 0, 0, {2}, 0x54000, 0x40000},
      {"attack", at::player_climb_hold, 0, ATTACK, 0, 0, {23}, 0x20000, 0x4000},
      {"attack then jump", at::player_climb_move, UP, ATTACK | JUMP, 0, 0, {23, 2}, 0x54000, -0x40000},
      {"floor, no direction", at::player_climb_hold, 0, 0, 1, 0, {}, 0, 0x4000},
      {"floor, right held", at::player_climb_move, RIGHT, 0, 1, 0, {41, 0}, 0, 0x4000},
      {"overcharge holding", at::player_climb_hold, 0, 0, 0, 1800, {28}, 0, 0x4000},
      {"overcharge moving", at::player_climb_move, UP, 0, 0, 1800, {29}, 0, -0x4000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every row starts from the same slot: state 41, velocity (1.0, 0.5) in 16.16, facing 1 and hp
    // 5, so only charge_time, the pad and the floor class differ between rows.
    SlotBuilder(PLAYER).type(1).state(41).pos(160, 100).vel(0x10000, 0x8000).facing(1).field(obj::charge_time, c.charge_time).hp(5);
    pad(c.held, c.pressed);
    support.sensor3_class = c.floor_class;
    // Clearing the setters keeps each row's list to the writes of its own run.
    setters.clear();
    run(c.handler);
    EXPECT_EQ(setters, c.setters);
    EXPECT_EQ(x_vel(), c.x_vel);
    EXPECT_EQ(y_vel(), c.y_vel);
  }
}

// With charge 60 and pad_released 0x20, both handlers leave through player_redispatch into state 8
// and stop there: no terrain step, no hurt test and no setter call, even with jump pressed.
TEST_F(ClimbTest, ChargedMoveOnReleaseLeavesThroughTheRedispatch) {
  for (uint32_t h : {at::player_climb_hold, at::player_climb_move}) {
    SlotBuilder(PLAYER).type(1).state(41).pos(160, 100).field(obj::charge, 60).field(obj::pad_released, 0x20);
    pad(UP, JUMP);  // nothing after the move runs: no jump off
    clear_calls();
    setters.clear();
    run(h);
    EXPECT_EQ(state(), 8) << std::hex << h;
    EXPECT_EQ(count(at::player_redispatch), 1) << std::hex << h;
    EXPECT_EQ(count(at::player_terrain_step), 0) << std::hex << h;
    EXPECT_EQ(count(at::player_hurt_test_full), 0) << std::hex << h;
    EXPECT_TRUE(setters.empty()) << std::hex << h;
  }
}

// Under a hurt both handlers end with setter 5, but only the move handler first moves the player
// 32 pixels down, so y ends at 100 + 32 - 6 = 126 against 100 - 6 = 94 for the hold handler.
TEST_F(ClimbTest, HurtWhileMovingDropsThirtyTwoPixelsFirst) {
  support.hurt = true;
  struct Case {
    uint32_t handler;
    int y_after;  // the knock-back stand-in lifts by 6
  } cases[] = {{at::player_climb_hold, 94}, {at::player_climb_move, 126}};
  for (const Case& c : cases) {
    SlotBuilder(PLAYER).type(1).state(42).pos(160, 100).hp(5);
    pad(UP);
    setters.clear();
    run(c.handler);
    EXPECT_EQ(setters.back(), 5);
    EXPECT_EQ(slot_y(PLAYER), c.y_after);
  }
}

// Holding up adds -0x4000 a frame: -0x8000, -0xC000, and so on up to -0x30000 (3.0) on the
// eleventh frame. From there the value alternates between -0x2C000 and -0x30000.
TEST_F(ClimbTest, ClimbingUpGainsAQuarterPerFrameToTheBound) {
  SlotBuilder(PLAYER, SlotBuilder::keep).state(42).flags(0);
  pad(UP);
  std::vector<int32_t> seen;
  for (int i = 0; i < 14; ++i) {
    frame();
    seen.push_back(y_vel());
  }
  EXPECT_EQ(seen[0], -0x8000);
  EXPECT_EQ(seen[1], -0xC000);
  EXPECT_EQ(seen[10], -0x30000);
  EXPECT_EQ(seen[11], -0x2C000) << "the step past 3.0 is refused after the decay";
  EXPECT_EQ(seen[12], -0x30000);
}

}  // namespace VXM_TEST_FILE
}  // namespace
