// The pinning wall on the player's right bound and the solid wall.
#include "set_piece_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Slot index the wall is built in.
constexpr int WALL = 22;

class PlayerWallsTest : public SetPieceTest {
 protected:
  void SetUp() override {
    SetPieceTest::SetUp();
    // The stub writes player state 35 so a pin shows in player_state.
    stub(at::player_set_state_35, [] { ram_w16(ram::player_state, 35); });
    use(SVC_SLOT_CLEARS);
  }
  static void player_at(int16_t x, int16_t y) {
    // The pixel word goes in the high half with fraction 0x4000, which a push must keep; x
    // velocity 0x00028000 must be zeroed on a push.
    ram_w32(ram::player_x, (static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16) | 0x4000);
    ram_w16(ram::player_y, static_cast<uint16_t>(y));
    ram_w32(ram::player_x_vel, 0x00028000);
  }
};

TEST_F(PlayerWallsTest, SolidWallPushesBackInsideItsBandOnly) {
  // Wall at (500, 300), band 40 pixels high. A player 16 pixels left of the
  // wall stays; closer, or past the wall at any distance, goes to 483.
  struct Case { int16_t px, py; bool pushed; } cases[] = {
      {484, 300, false}, {485, 300, true}, {500, 300, true}, {3000, 280, true}, {-200, 280, false},
      {490, 260, true}, {490, 259, false}, {490, 301, false}, {490, -30000, false}};
  for (const Case& c : cases) {
    // Rebuilt each case with flags 0x02; the run leaves 0, so the cull bit is cleared.
    SlotBuilder(WALL).type(77).pos(500, 300).box(8, 40).flags(0x02);
    player_at(c.px, c.py);
    run_handler(at::actor_solid_wall, WALL);
    EXPECT_EQ(static_cast<int16_t>(ram16(ram::player_x)), c.pushed ? 483 : c.px) << c.px << "," << c.py;
    EXPECT_EQ(ram16(ram::player_x + 2), 0x4000u) << "the fraction stays";
    EXPECT_EQ(ram32(ram::player_x_vel), c.pushed ? 0u : 0x00028000u) << c.px << "," << c.py;
    EXPECT_EQ(slot_get(WALL, obj::flags), 0u) << "never culled";
    EXPECT_EQ(slot_get(WALL, obj::state), 1u);
  }
  EXPECT_TRUE(services().cleared_slots.empty()) << "the solid wall never ends";
}

TEST_F(PlayerWallsTest, PinningWallRidesOnTheRightBoundAndPinsOnKinds1And6) {
  // Sensor 2's tile kind counts only on frames that pushed.
  struct Case { int16_t px; uint16_t kind; bool pushed, pinned; } cases[] = {
      {600, 1, true, true}, {600, 6, true, true}, {600, 2, true, false}, {600, 0, true, false},
      {584, 1, false, false}, {585, 6, true, true}, {100, 6, false, false}};
  for (const Case& c : cases) {
    clear_calls();
    services().cleared_slots.clear();
    // Player state 3 is the value a pin changes to 35.
    ram_w16(ram::player_state, 3);
    SlotBuilder(WALL).type(78).pos(10, 10).flags(0x03);
    ram_w16(ram::player_limits + 2, 600);
    player_at(c.px, 222);
    ram_w16(ram::sensor2_terrain_class, c.kind);
    HandlerRun r = run_handler(at::actor_pinning_wall, WALL);
    EXPECT_EQ(static_cast<int16_t>(ram16(ram::player_x)), c.pushed ? 583 : c.px) << c.px << " " << c.kind;
    EXPECT_EQ(r.freed, c.pinned) << c.px << " " << c.kind;
    EXPECT_EQ(ram16(ram::player_state), c.pinned ? 35u : 3u);
    if (c.pinned) {
      const StubCall* call = last_call_to(at::player_set_state_35);
      ASSERT_NE(call, nullptr);
      // A1 at the stub call is 0xFFFFC000, the sign-extended form that the clear then sees.
      EXPECT_EQ(call->cpu.a[1], 0xFFFFC000u);
      EXPECT_EQ(services().cleared_slots, (std::vector<uint32_t>{slot::address(WALL)})) << "A1 back, sign-extended";
    } else {
      // Unpinned, the wall moves to the right bound and the player's y (600, 222), and flags 0x03
      // become 0x01.
      EXPECT_EQ(slot_x(WALL), 600);
      EXPECT_EQ(slot_y(WALL), 222);
      EXPECT_EQ(slot_get(WALL, obj::flags), 0x01u);
    }
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
