// The player drag trap: the floor clamp in every state, the take-over at x
// 1328 (a faster leftward speed kept), the stop at x 1232 and the life
// taken one frame later.
#include "ordinary_actors_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Checks the drag trap handler by calling it directly on a trap in slot 15, one frame per step,
// with a hand-built player. Every case rebuilds the trap, so no state carries over between cases.
// There is no object manager here, so the last test moves the player between steps itself.
constexpr int TRAP = 15;

class DragTrapTest : public OrdinaryActorsTest {
 protected:
  void SetUp() override {
    OrdinaryActorsTest::SetUp();
    install();
  }
  // Every case calls this, so a trap an earlier case moved on or freed is replaced. Starting in
  // state 0 makes the handler run its setup, which the take-over cases see as the trap becoming
  // hidden.
  void trap(uint16_t state) { SlotBuilder(TRAP).type(210).state(state).flags(0x03); }
};

TEST_F(DragTrapTest, FloorClampActsInEveryState) {
  struct Case {
    uint32_t y;
    uint32_t after_y;
    bool stops_fall;
  } cases[] = {{0x03AA0000, 0x03AA0000, false}, {0x03AA0001, 0x03AA0000, true}, {0x04000000, 0x03AA0000, true},
               {0x03A9FFFF, 0x03A9FFFF, false}, {0xFFF00000, 0xFFF00000, false}};
  // Both states clamp the same way. A y above 0x03AA0000, even by one fraction unit, is pulled
  // back to it and the fall speed is zeroed. 0xFFF00000 is left alone, so y is compared as signed.
  for (uint16_t state : {1, 2}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << state << " " << std::hex << c.y);
      trap(state);
      // x 5000 keeps the player far right of the take-over line, so only the clamp acts.
      ram_w32(ram::player_x, fx(5000));
      ram_w32(ram::player_y, c.y);
      ram_w32(ram::player_y_vel, 0x30000);
      step(at::actor_player_drag_trap, TRAP);
      EXPECT_EQ(ram32(ram::player_y), c.after_y);
      EXPECT_EQ(ram32(ram::player_y_vel), c.stops_fall ? 0u : 0x30000u);
      EXPECT_EQ(uget(obj::state, TRAP), state);
    }
  }
}

TEST_F(DragTrapTest, TakesThePlayerOverAt1328) {
  struct Case {
    int32_t x;
    uint16_t state;  // the trap's state before the frame
    int32_t x_vel, after_x_vel;
    bool taken;
  } cases[] = {
      {1329, 1, 0x20000, 0x20000, false}, {1328, 1, 0x20000, -0x32000, true}, {1328, 1, 0, -0x32000, true},
      {1000, 0, -0x10000, -0x10000, true},  // already past it on the first frame; moving left kept
      {1300, 1, -0x40000, -0x40000, true},
  };
  // A non-negative speed becomes -0x32000 on take-over, while both leftward speeds in these cases
  // are kept as they were.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.x_vel);
    services().sounds.clear();
    trap(c.state);
    SlotBuilder(0).type(1).x(c.x).y(500).x_vel(c.x_vel).facing(1).field(obj::x_min, 16).flags(0x40).field(
        obj::anim_timer, 9);
    step(at::actor_player_drag_trap, TRAP);
    EXPECT_EQ(uget(obj::state, TRAP), c.taken ? 2u : 1u);
    EXPECT_EQ(uget(obj::hidden, TRAP), c.state == 0 ? 1u : 0u);
    EXPECT_EQ(sget(obj::x_vel, 0), c.after_x_vel);
    EXPECT_EQ(ram16(ram::player_state), c.taken ? 30u : 0u);
    EXPECT_EQ(slot_get(0, obj::x_min), c.taken ? 1184u : 16u);
    EXPECT_EQ(ram16(ram::player_flags), c.taken ? 1u : 0x40u);
    EXPECT_EQ(slot_get(0, obj::anim_timer), c.taken ? 0u : 9u);
    EXPECT_EQ(slot_get(0, obj::anim_script), c.taken ? rom::DRAG_TRAP_DRAG_ANIM : 0u);
    EXPECT_EQ(slot_get(0, obj::facing), c.taken ? 0u : 1u);
    EXPECT_EQ(services().sounds, c.taken ? std::vector<uint16_t>{0x0087} : std::vector<uint16_t>{});
  }
}

TEST_F(DragTrapTest, StopsThePlayerAt1232AndTakesTheLifeOnTheNextFrame) {
  trap(2);
  SlotBuilder(0).type(1).x(1240).y(900).x_vel(-0x32000).y_vel(0x8000).field(obj::anim_timer, 4);
  // The held player moves by its velocity each frame.
  int stopped = -1, ended = -1;
  for (int f = 0; f < 10 && ended < 0; ++f) {
    step(at::actor_player_drag_trap, TRAP);
    if (stopped < 0 && uget(obj::state, TRAP) == 3) stopped = f;
    if (lives_taken) ended = f;
    // The move comes after the step, so each call sees the position the previous frame left.
    ram_w32(ram::player_x, ram32(ram::player_x) + ram32(ram::player_x_vel));
  }
  EXPECT_EQ(stopped, 3) << "1240, 1236.9, 1233.8, then 1230.6";
  EXPECT_EQ(ended, 4);
  EXPECT_EQ(uget(obj::type, TRAP), 0u);
  EXPECT_EQ(ram8(ram::player_hidden), 1u);
  EXPECT_EQ(ram32(ram::player_x_vel), 0u);
  EXPECT_EQ(ram32(ram::player_y_vel), 0u);
  EXPECT_EQ(slot_get(0, obj::anim_script), rom::DRAG_TRAP_STOP_ANIM);
  EXPECT_EQ(slot_get(0, obj::anim_timer), 0u);
  EXPECT_EQ(calls().back().address, at::player_lose_life);
  EXPECT_EQ(cpu().a[7], STACK);
}

}  // namespace VXM_TEST_FILE
}  // namespace
