// The camera rise to the top of the stage.
#include "set_piece_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int RISER = 20;

class CameraRiseTest : public SetPieceTest {
 protected:
  void SetUp() override {
    SetPieceTest::SetUp();
    // The puff routine does nothing here; it is only counted.
    stub(at::actor_puff_all_type125);
    // Changes A1 as the real routine does: the handler keeps its own.
    stub(at::cam_set_follow_player, [] {
      ram_w16(ram::camera_mode, 1);
      g_machine.cpu.a[1] = 0xFFFFC000u;
    });
    use(SVC_SLOT_CLEARS);
  }

  // Camera mode 3 after the objects: each axis starts in one frame (state 0
  // to 1), then moves by its speed until it stands on its target (state 2).
  static void pan_axis(uint32_t state, uint32_t pos, uint32_t speed, uint32_t target) {
    // State 0 only advances to 1 in that frame, with no move. State 1 steps toward the target, and
    // any other state is left alone.
    uint16_t s = ram16(state);
    if (s == 0) {
      ram_w16(state, 1);
      return;
    }
    if (s != 1) return;
    int16_t at = static_cast<int16_t>(ram16(pos));
    // The target and the speed are longs with the pixel in the high word; only the camera's pixel
    // word is compared and moved.
    int16_t to = static_cast<int16_t>(ram32(target) >> 16);
    int16_t step = static_cast<int16_t>(ram32(speed) >> 16);
    if (at == to) {
      ram_w16(state, 2);
    } else {
      // With a speed of 1 pixel, a camera at y 40 needs 40 of these moves to reach 0.
      ram_w16(pos, static_cast<uint16_t>(at < to ? at + step : at - step));
    }
  }
  static void camera_frame() {
    // The pan runs only in mode 3, so once the camera is handed back to mode 1 nothing moves.
    if (ram16(ram::camera_mode) != 3) return;
    pan_axis(ram::pan_state_x, ram::camera_x, ram::pan_speed_x, ram::pan_target_x);
    pan_axis(ram::pan_state_y, ram::camera_y, ram::pan_speed_y, ram::pan_target_y);
  }
  // Frames until the riser freed its slot (at most `limit`).
  int run_with_camera(int limit) {
    // The handler runs before the camera in each frame, so it sees the camera's step one frame
    // later. The result is the 1-based frame number of the freeing run.
    for (int f = 1; f <= limit; ++f) {
      HandlerRun r = run_handler(at::actor_camera_rise_to_top, RISER);
      if (r.freed) return f;
      camera_frame();
    }
    return -1;
  }
};

TEST_F(CameraRiseTest, FirstFrameStartsThePanAndHoldsThePlayerOnScreen) {
  // The fraction 0x8000 is set so that the x target can be shown to copy the whole long.
  ram_w32(ram::camera_x, 0x04A08000);
  ram_w32(ram::camera_y, 0x00300000);
  // The y target starts as garbage to show that the handler writes 0 over it.
  ram_w32(ram::pan_target_y, 0x12345678);
  // Flags 0x03 become 0x01: the set-up clears bit 1.
  SlotBuilder(RISER).type(70).flags(0x03);
  run_handler(at::actor_camera_rise_to_top, RISER);
  EXPECT_EQ(slot_get(RISER, obj::flags), 0x01u) << "no longer culled";
  EXPECT_EQ(slot_get(RISER, obj::state), 1u);
  EXPECT_EQ(ram16(ram::camera_mode), 3u);
  EXPECT_EQ(ram16(ram::pan_state_x), 0u);
  EXPECT_EQ(ram16(ram::pan_state_y), 0u);
  EXPECT_EQ(ram32(ram::pan_speed_x), 0x00010000u);
  EXPECT_EQ(ram32(ram::pan_speed_y), 0x00010000u);
  EXPECT_EQ(ram32(ram::pan_target_x), 0x04A08000u) << "the whole long: no sideways move";
  EXPECT_EQ(ram32(ram::pan_target_y), 0u);
  EXPECT_EQ(calls_to(at::actor_puff_all_type125), 1);
  // The player's bounds come from the camera's pixel x: left 0x04A0, right 0x04A0 + 320.
  EXPECT_EQ(ram16(ram::player_limits), 0x04A0u);
  EXPECT_EQ(ram16(ram::player_limits + 2), 0x04A0u + 320);

  // Later frames keep the bounds on the camera and puff nothing more.
  ram_w16(ram::camera_x, 0x0500);
  run_handler(at::actor_camera_rise_to_top, RISER);
  EXPECT_EQ(calls_to(at::actor_puff_all_type125), 1);
  EXPECT_EQ(ram16(ram::player_limits), 0x0500u);
  EXPECT_EQ(ram16(ram::player_limits + 2), 0x0500u + 320);
}

TEST_F(CameraRiseTest, EndsOnceBothAxesArrivedAndHandsTheCameraBack) {
  // The camera needs one frame to start an axis and one more per pixel.
  struct Case { int16_t camera_y; int frames; } cases[] = {{0, 3}, {1, 4}, {40, 43}};
  for (const Case& c : cases) {
    clear_calls();
    services().cleared_slots.clear();
    ram_w32(ram::camera_x, 0x02000000);
    ram_w32(ram::camera_y, static_cast<uint32_t>(c.camera_y) << 16);
    ram_w16(ram::camera_mode, 1);
    ram_w16(ram::stage_id, 12);
    // Every starting limit is nonzero, so the values set at the end are visible.
    ram_w32(ram::camera_limits, 0x01000300);
    ram_w32(ram::camera_limits + 4, 0x00100200);
    SlotBuilder(RISER).type(70);
    EXPECT_EQ(run_with_camera(200), c.frames) << c.camera_y;
    EXPECT_EQ(ram16(ram::camera_y), 0u);
    EXPECT_EQ(ram16(ram::camera_x), 0x0200u) << "no sideways move";
    EXPECT_EQ(calls_to(at::cam_set_follow_player), 1);
    EXPECT_EQ(ram16(ram::camera_mode), 1u);
    EXPECT_EQ(ram16(ram::player_limits), 0x0200u);
    EXPECT_EQ(ram16(ram::player_limits + 2), 0x1FFFu);
    EXPECT_EQ(ram16(ram::camera_limits), 0x0200u) << "no way back left";
    // The camera's right limit is the player's right bound less one screen: 0x1FFF - 320 = 0x1EBF.
    EXPECT_EQ(ram16(ram::camera_limits + 2), 0x1EBFu);
    EXPECT_EQ(ram32(ram::camera_limits + 4), 0u) << "no vertical scrolling";
    EXPECT_EQ(ram16(ram::stage_id), 37u);
    // The camera call sets A1 to 0xFFFFC000, yet the clear still gets the riser's own slot.
    EXPECT_EQ(services().cleared_slots, (std::vector<uint32_t>{slot::address(RISER)}))
        << "its own slot, with its A1 back after the camera call";
  }
}

TEST_F(CameraRiseTest, WaitsWhileEitherAxisIsStillMoving) {
  SlotBuilder(RISER).type(70).state(1);
  ram_w16(ram::stage_id, 12);
  // Only both states equal to 2 end the wait; states 0, 1 and 3 all count as still moving.
  struct Case { uint16_t x_state, y_state; } cases[] = {{2, 1}, {1, 2}, {0, 2}, {2, 3}};
  for (const Case& c : cases) {
    ram_w16(ram::pan_state_x, c.x_state);
    ram_w16(ram::pan_state_y, c.y_state);
    EXPECT_FALSE(run_handler(at::actor_camera_rise_to_top, RISER).freed) << c.x_state << c.y_state;
  }
  // While waiting, the stage id stays at 12 and the camera is not handed back.
  EXPECT_EQ(ram16(ram::stage_id), 12u);
  EXPECT_EQ(calls_to(at::cam_set_follow_player), 0);
}

}  // namespace VXM_TEST_FILE
}  // namespace
