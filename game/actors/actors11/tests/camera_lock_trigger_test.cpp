// The camera-lock trigger and the empty handler.
#include "flyers_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Slot index of the trigger; the empty-handler test reuses it.
constexpr int TRIGGER = 16;

class CameraLockTest : public FlyerTest {};

// Fires only when the player's x is above the trigger's, compared signed: -10 against 5 fires, but
// 600 against -20 does not.
TEST_F(CameraLockTest, FiresOnceThePlayerIsPastItsX) {
  struct Case {
    int32_t trigger_x, player_x;
    bool fires;
  } cases[] = {
      {500, 500, false}, {500, 501, true}, {500, 200, false}, {-10, 5, true}, {600, -20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.trigger_x << " vs " << c.player_x);
    SlotBuilder(slot::PLAYER).pos(c.player_x, 100).field(obj::x_min, 16);
    // The top word of camera x, 0x01C2, becomes both limits when the trigger fires.
    ram_w32(ram::camera_x, 0x01C28000);
    ram_w16(ram::camera_limits, 0x0040);
    SlotBuilder(TRIGGER).type(300).pos(c.trigger_x, 80).flags(0x53);
    const HandlerRun r = run_handler(at::actor_camera_lock_trigger, TRIGGER);
    EXPECT_EQ(r.freed, c.fires);
    if (!c.fires) {
      // When the trigger does not fire, its events are cleared and it is hidden, but the slot is
      // kept.
      EXPECT_EQ(ram16(field_addr(TRIGGER, obj::events)), 0u);
      EXPECT_EQ(slot_get(TRIGGER, obj::hidden), 1u);
    }
    EXPECT_EQ(ram16(ram::camera_limits), c.fires ? 0x01C2u : 0x0040u);
    EXPECT_EQ(ram16(ram::player_limits), c.fires ? 0x01C2u : 16u);
  }
}

TEST_F(CameraLockTest, TheEmptyHandlerChangesNothing) {
  SlotBuilder(TRIGGER).type(301).state(2).pos(5, 6);
  for (int r = 0; r < 8; ++r) {
    tr_d(r) = 0x11111111u * static_cast<uint32_t>(r);
    // A7 is never set; for r = 7 A0 is written instead, so A0 ends as 0x07070707.
    tr_a(r < 7 ? r : 0) = 0x01010101u * static_cast<uint32_t>(r);
  }
  tr_a(1) = 0xFF000000u | slot::address(TRIGGER);
  cpu().sr = 0x2015;
  const CpuBlock before = cpu();
  const RamSnapshot ram_before = ram_snapshot();
  call(at::actor_empty_handler);
  for (int r = 0; r < 8; ++r) {
    EXPECT_EQ(cpu().d[r], before.d[r]);
    EXPECT_EQ(cpu().a[r], before.a[r]);
  }
  EXPECT_EQ(cpu().sr, before.sr);
  // Nothing in RAM below $FFFC00 changes either.
  EXPECT_TRUE(ram_changes_outside(ram_before, {{0xFFFC00, 0xFFFFFF}}).empty());
}

}  // namespace VXM_TEST_FILE
}  // namespace
