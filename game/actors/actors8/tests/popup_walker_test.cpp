// The pop-up walker as a table of its four states: the jump-in set-up and
// its direction choice, the landing only while falling onto ground below
// $1000C, the walk with its child and puff frames and the wall bounce, and
// the destroyed branch into the harmless fall.
#include "riser_family_fixture.h"

namespace riser_family {
namespace {
namespace VXM_TEST_FILE {

constexpr int WALKER = 8;
constexpr uint32_t BY_PLAYER = 0x031AE4, LEFT = 0x031AEA, RIGHT = 0x031B12;

class PopupWalkerTest : public RiserFamilyTest {
 protected:
  void SetUp() override {
    RiserFamilyTest::SetUp();
    image()
        .state_table(rom::POPUP_WALKER_STATE_TABLE, {0x031A9A, 0x031B38, 0x031B84, 0x031C56})
        .state_table(rom::POPUP_WALKER_DIRECTION_TABLE, {BY_PLAYER, LEFT, RIGHT});
  }
  void frame() { run(at::actor_popup_walker, WALKER); }
};

// Mode 0 heads away from the player, 1 left, 2 right; the cap is 5.25 plus
// (random & 15) quarters; the random value advances once more at the end.
TEST_F(PopupWalkerTest, SetUpJumpsWithTwoPiecesAndPicksItsWay) {
  struct Row {
    uint16_t mode;
    int16_t x;
    uint16_t random;
    bool left;
  };
  const Row rows[] = {{0, 99, 0, true}, {0, 100, 15, false}, {1, 500, 0x1F, true}, {2, 0, 7, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.mode * 1000 + r.x);
    ram_w32(ram::player_x, fx(100));
    ram_w16(ram::random_value, r.random);
    services().random_calls = 0;
    SlotBuilder(WALKER).type(60).pos(r.x, 50).flags(0x08).field(popup_walker::direction_mode, r.mode);
    frame();
    EXPECT_EQ(slot_get(WALKER, obj::state), 1u);
    EXPECT_EQ(slot_get(WALKER, obj::y_vel), 0xFFF90000u);
    EXPECT_EQ(slot_get(WALKER, obj::flags), 0x03u);
    const std::vector<StubCall> pieces = calls_at(at::obj_spawn_type24);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].cpu.d[7], 0u);
    EXPECT_EQ(pieces[1].cpu.d[7], 1u);
    const int32_t cap = 0x54000 + (r.random & 15) * 0x4000;
    const int32_t sign = r.left ? -1 : 1;
    EXPECT_EQ(slot_get_signed(WALKER, walker::speed_cap), sign * cap);
    EXPECT_EQ(slot_get_signed(WALKER, walker::accel), sign * 0x8500);
    EXPECT_EQ(slot_get_signed(WALKER, obj::x_vel), sign * 0x18000);
    EXPECT_EQ(slot_get(WALKER, obj::facing), r.left ? 1u : 0u);
    EXPECT_EQ(services().random_calls, 1u);
  }
}

// It lands only falling, without the no-landing word, onto a probe whose
// low byte is set and whose long is below $1000C.
TEST_F(PopupWalkerTest, LandsOnlyFallingOntoLowGround) {
  struct Row {
    int32_t y_vel;
    uint16_t no_landing;
    uint32_t d2;
    bool lands;
  };
  const Row rows[] = {
      {-0x3800 - 1, 0, 0x00000003, false},  // still rising after gravity
      {-0x3800, 0, 0x00000003, true},       // 0 after gravity
      {0, 1, 0x00000003, false},
      {0, 0, 0x00010000, false},            // low byte 0
      {0, 0, 0x0001000B, true},
      {0, 0, 0x0001000C, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.y_vel << " " << r.no_landing << " " << r.d2);
    SlotBuilder(WALKER).type(60).state(1).y(100).y_vel(r.y_vel).hp(5).flags(0x03)
        .field(popup_walker::no_landing, r.no_landing);
    services().terrain = {sloping_on(r.d2, fx(104))};
    frame();
    EXPECT_EQ(slot_get(WALKER, obj::state), r.lands ? 2u : 1u);
    EXPECT_EQ(slot_get(WALKER, obj::hp), r.lands ? 0u : 5u);
    EXPECT_EQ(slot_get(WALKER, obj::flags), r.lands ? 0x43u : 0x03u);
    if (r.lands) {
      EXPECT_EQ(slot_get(WALKER, obj::anim_script), rom::POPUP_WALKER_WALK_ANIM);
    }
  }
}

// Walking: the child on frames 0 mod 16 (mirrored either way), a puff on
// frames 1 mod 4 with its long +88 cleared only when it was made.
TEST_F(PopupWalkerTest, WalkReleasesChildAndPuffsOnTheirFrames) {
  struct Row {
    uint16_t frame;
    bool puff_none;
    size_t children, puffs, clears;
  };
  const Row rows[] = {{0, false, 1, 0, 0}, {1, false, 0, 1, 1}, {17, true, 0, 1, 0}, {2, false, 0, 0, 0},
                      {16, false, 1, 0, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.frame);
    ram_w16(ram::frame_counter, r.frame);
    walker.puff_none = {r.puff_none};
    SlotBuilder(WALKER).type(60).state(2).facing(1).x_vel(0x10000)
        .field(walker::accel, 0x8500).field(walker::speed_cap, 0x54000);
    services().terrain = {sloping_on(3, fx(100))};
    frame();
    const std::vector<StubCall> children = calls_at(at::obj_spawn_type23_child);
    ASSERT_EQ(children.size(), r.children);
    if (r.children) {
      EXPECT_EQ(children[0].cpu.d[5] & 0xFF, 0xFEu);
      EXPECT_EQ(children[0].cpu.d[6] & 0xFFFF, 16u);
      EXPECT_EQ(children[0].cpu.d[7] & 0xFFFF, 0xFFDCu);
    }
    const std::vector<StubCall> puffs = calls_at(at::obj_spawn_type21_from_actor);
    ASSERT_EQ(puffs.size(), r.puffs);
    if (r.puffs) {
      EXPECT_EQ(puffs[0].cpu.d[5] & 0xFFFF, 0x19u);
      EXPECT_EQ(puffs[0].cpu.d[6], 0x80000u);
      EXPECT_EQ(puffs[0].cpu.d[7], 0x60000u);
    }
    EXPECT_EQ(calls_at(at::obj_clear_long_88).size(), r.clears);
    EXPECT_EQ(slot_get(WALKER, obj::x_vel), 0x18500u);
    EXPECT_EQ(slot_get(WALKER, obj::state), 2u);
  }
}

// A wall sends it back at half speed, up and out of play; a hit from any
// state scores and flips it; both end harmless and indestructible in the
// fall, which adds its gravity in the same frame.
TEST_F(PopupWalkerTest, WallBounceAndDestructionKnockItOut) {
  walker.next_x_blocked = {true};
  SlotBuilder(WALKER).type(60).state(2).x_vel(0x30000).flags(0x53).y(100)
      .field(walker::accel, 0x8500).field(walker::speed_cap, 0x54000);
  services().terrain = {sloping_on(3, fx(100))};
  frame();
  EXPECT_EQ(slot_get(WALKER, obj::state), 3u);
  EXPECT_EQ(slot_get_signed(WALKER, obj::x_vel), -(0x30000 + 0x8500) / 2);
  EXPECT_EQ(slot_get_signed(WALKER, obj::y_vel), -0x52000 + 0x3800);
  EXPECT_EQ(slot_get(WALKER, obj::damage), 0x7FFFu);
  EXPECT_EQ(slot_get(WALKER, obj::hp), 0x7FFFu);
  EXPECT_EQ(slot_get(WALKER, obj::flags), 0x03u);
  EXPECT_EQ(slot_get(WALKER, obj::anim_script), rom::EXPLOSION_ANIMATION);
  EXPECT_TRUE(services().sounds.empty());

  for (uint16_t state : {1, 2}) {
    SCOPED_TRACE(state);
    services().awards.clear();
    SlotBuilder(WALKER).type(60).state(state).hp(-1).flags(0x53).x_vel(0x30000).y(100).facing(1);
    frame();
    EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x0403});
    EXPECT_EQ(services().awards, std::vector<uint16_t>{60});
    EXPECT_EQ(slot_get(WALKER, obj::state), 3u);
    EXPECT_EQ(slot_get(WALKER, obj::facing), 0u);
    EXPECT_EQ(slot_get(WALKER, obj::flip_v), 1u);
    EXPECT_EQ(slot_get(WALKER, obj::x_vel), 0u);
    EXPECT_EQ(slot_get_signed(WALKER, obj::y_vel), -0x84000 + 0x3800);
    EXPECT_EQ(slot_y(WALKER), 52);
    EXPECT_EQ(slot_get(WALKER, obj::hp), 0x7FFFu);
    EXPECT_EQ(slot_get(WALKER, obj::flags), 0x03u);
  }
  // In the fall it is not destroyed again.
  services().sounds.clear();
  frame();
  EXPECT_TRUE(services().sounds.empty());
  EXPECT_EQ(slot_get_signed(WALKER, obj::y_vel), -0x84000 + 2 * 0x3800);
}

}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;
}  // namespace riser_family
