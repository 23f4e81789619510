// The drop walker: its set-up frame (reset, armed, turned away from the
// player, dropped onto the ground), the start of its walk, the walk's ends,
// and its destruction.
#include "riser_family_fixture.h"

namespace riser_family {
namespace {
namespace VXM_TEST_FILE {

constexpr int WALKER = 7;

class DropWalkerTest : public RiserFamilyTest {
 protected:
  void SetUp() override {
    RiserFamilyTest::SetUp();
    image().state_table(rom::DROP_WALKER_SUBSTATE_TABLE, {0x031820, 0x031850, 0x031850, 0x031850, 0x031850});
  }
  void frame() { run(at::actor_drop_walker, WALKER); }
};

// Facing 1 only when left of the player; the drop moves 4 pixels before
// each probe and the probe that finds ground ends it (its landing sets y).
TEST_F(DropWalkerTest, SetUpArmsTurnsAndDropsOntoTheGround) {
  struct Row {
    int16_t x;
    uint8_t facing;
  };
  for (Row r : {Row{99, 1}, Row{100, 0}, Row{101, 0}}) {
    SCOPED_TRACE(r.x);
    ram_w32(ram::player_x, fx(100));
    SlotBuilder(WALKER).type(50).pos(r.x, 40).hp(9).field(obj::damage, 3).facing(1);
    services().terrain = {TerrainAnswer{}, TerrainAnswer{}, landing_on(0x00020003, fx(60))};
    services().probes.clear();
    frame();
    EXPECT_EQ(slot_get(WALKER, obj::state), 1u);
    EXPECT_EQ(slot_get(WALKER, obj::facing), r.facing);
    EXPECT_EQ(slot_get(WALKER, obj::hp), 0u);
    EXPECT_EQ(slot_get(WALKER, obj::damage), 0u);
    EXPECT_EQ(slot_get(WALKER, obj::flags), 0x53u);
    EXPECT_EQ(slot_get(WALKER, obj::priority), 0xFFu);
    ASSERT_EQ(services().probes.size(), 3u);
    EXPECT_EQ(services().probes[0].y, fx(44));
    EXPECT_EQ(services().probes[2].y, fx(52));
    EXPECT_EQ(slot_y(WALKER), 60);
  }
}

// The drop waits on ground under the walker: with none it gives up within
// the frame instead of hanging, and is still in its set-up state.
TEST_F(DropWalkerTest, DropOverNoGroundStopsWithinTheFrame) {
  SlotBuilder(WALKER).type(50).pos(10, 40);
  frame();
  EXPECT_EQ(slot_get(WALKER, obj::state), 0u);
  EXPECT_GT(services().probes.size(), 1000u);
}

TEST_F(DropWalkerTest, StartWalkingTakesCapAndAccelerationByFacing) {
  for (uint8_t facing : {0, 1}) {
    SlotBuilder(WALKER).type(50).state(1).substate(0).facing(facing).field(obj::anim_timer, 5);
    frame();
    const int32_t sign = facing ? -1 : 1;
    EXPECT_EQ(slot_get_signed(WALKER, walker::speed_cap), sign * 0x29000);
    EXPECT_EQ(slot_get_signed(WALKER, walker::accel), sign * 0x6000);
    EXPECT_EQ(slot_get(WALKER, obj::substate), 1u);
    EXPECT_EQ(slot_get(WALKER, obj::anim_timer), 0u);
    EXPECT_EQ(slot_get(WALKER, obj::anim_script), rom::DROP_WALKER_ANIM);
  }
}

// The walk stops where the ground ends, or where both the point ahead and
// its own point are blocked; blocked ahead alone it keeps walking.
TEST_F(DropWalkerTest, WalkStopsAtTheGroundsEndOrWhenBlockedBothWays) {
  struct Row {
    uint32_t ground;
    bool ahead, here;
    uint16_t substate;
    size_t here_probes;
  };
  const Row rows[] = {
      {0, true, true, 2, 0}, {0x0100, true, true, 2, 0},  // only the low byte counts
      {3, false, true, 1, 0}, {3, true, false, 1, 1}, {3, true, true, 2, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.ground << r.ahead << r.here);
    SlotBuilder(WALKER).type(50).state(1).substate(1);
    walker.walk_d2 = {r.ground};
    walker.ahead_blocked = {r.ahead};
    walker.here_blocked = {r.here};
    frame();
    EXPECT_EQ(slot_get(WALKER, obj::substate), r.substate);
    EXPECT_EQ(calls_at(at::actor_probe_here).size(), r.here_probes);
    if (r.ground & 0xFF) {
      const std::vector<StubCall> ahead = calls_at(at::actor_probe_ahead);
      ASSERT_EQ(ahead.size(), 1u);
      EXPECT_EQ(ahead[0].cpu.d[6], 0x332000u);
      EXPECT_EQ(ahead[0].cpu.d[7], 0xFFFC0000u);
    }
  }
}

TEST_F(DropWalkerTest, DestroyedBecomesAnExplosionWithPoints) {
  SlotBuilder(WALKER).type(50).state(1).substate(1).hp(-1).pos(70, 80);
  frame();
  EXPECT_EQ(slot_get(WALKER, obj::type), 89u);
  EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x0403});
  EXPECT_EQ(services().awards, std::vector<uint16_t>{50});
  EXPECT_EQ(slot_x(WALKER), 70);
}

}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;
}  // namespace riser_family
