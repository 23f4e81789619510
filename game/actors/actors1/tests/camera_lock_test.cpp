// The camera left lock: one frame that sets the left and top limits, starts
// a palette script in record 1 and frees the slot.
#include <cstring>

#include "game/testing/game_kit.h"

void actor_camera_lock_left();

namespace {
namespace VXM_TEST_FILE {

constexpr int LOCK = 14;

class CameraLockTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The RAM is zeroed first, so any limit or slot field that the handler does not write starts
    // from a known zero.
    std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
    routines({{at::actor_camera_lock_left, actor_camera_lock_left}});
    stand_in_services(SVC_SLOT_CLEARS);
    // The palette call moves A1 on by one, so the last check can show that the handler puts its
    // own A1 back before it clears its slot.
    stub(at::pal_start_script_at, [] { tr_a(1) += 1; });
    image();
    install();
  }
};

TEST_F(CameraLockTest, LocksLeftAndTopStartsTheScriptInRecordOneAndFreesItsSlot) {
  // Only the pixel word 0x014D of the camera's x becomes the new left limit, both in camera_limits
  // and in slot 0's x_min; the fraction 0x8000 is dropped.
  ram_w32(ram::camera_x, 0x014D'8000);
  // Each of the four limit words gets its own value (0x0100 to 0x0103), so a kept word can be told
  // apart from an overwritten one.
  for (uint32_t i = 0; i < 4; ++i) ram_w16(ram::camera_limits + 2 * i, 0x0100 + i);
  SlotBuilder(0).field(obj::x_min, 7).field(obj::x_max, 900);
  SlotBuilder(LOCK).type(41).pos(400, 100);
  HandlerRun r = run_handler(at::actor_camera_lock_left, LOCK);
  EXPECT_TRUE(r.freed);
  EXPECT_EQ(slot_get(0, obj::x_min), 0x014Du);
  EXPECT_EQ(slot_get(0, obj::x_max), 900u);
  EXPECT_EQ(ram16(ram::camera_limits), 0x014Du);
  EXPECT_EQ(ram16(ram::camera_limits + 2), 0x0101u) << "right and lower limits kept";
  // The top limit is written as 0; it is not kept at 0x0102.
  EXPECT_EQ(ram16(ram::camera_limits + 4), 0u);
  EXPECT_EQ(ram16(ram::camera_limits + 6), 0x0103u);
  // There are exactly two calls, with the script start before the slot clear.
  ASSERT_EQ(call_addresses(), (std::vector<uint32_t>{at::pal_start_script_at, at::obj_clear_slot_a1}));
  EXPECT_EQ(calls()[0].cpu.a[0], 0xFFFFF0D0u);
  EXPECT_EQ(calls()[0].cpu.a[1], rom::CAMERA_LOCK_SCRIPT);
  EXPECT_EQ(calls()[1].cpu.a[1], 0xFFFFC700u) << "its own slot, A1 restored";
}

}  // namespace VXM_TEST_FILE
}  // namespace
