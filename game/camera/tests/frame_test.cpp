// The camera's frame as the vertical-blank routine runs it, over several
// frames through the real entries: the upload of what the previous frame
// left, the camera update, the follow behaviour with the player walking,
// and the line ripple through the effect dispatcher; the VDP model shows
// the horizontal scroll table the screen would use.
#include "game/camera/tests/camera_fixture.h"
#include "game/video/tests/video_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr uint16_t RIPPLE_MODE = 4;

class CameraFrameTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    image().lng(rom::CAMERA_MODE_TABLE + 4, at::cam_mode_follow)
        .word(rom::SCROLL_EFFECT_OFFSETS + 2 * RIPPLE_MODE, at::scroll_fx_line_ripple - rom::SCROLL_EFFECT_OFFSETS)
        .lng(rom::SCROLL_EFFECT_PARAMS + 4 * RIPPLE_MODE, 0)
        .word(rom::SCROLL_UPLOAD_TABLE + 2 * RIPPLE_MODE, at::scroll_upload_lines - rom::SCROLL_UPLOAD_TABLE);
    ram_w16(ram::scroll_geometry, 3);
    ram_w16(ram::scroll_geometry_applied, 3);
    ram_w16(ram::camera_limits + 2, 1000);
    ram_w16(ram::camera_limits + 6, 1000);
    fixed(ram::camera_x, 100 << 16);
    fixed(ram::camera_y, 100 << 16);
    fixed(ram::plane_b_x, 7 << 16);
    SlotBuilder(slot::PLAYER).type(1).field(obj::x, 260u << 16).field(obj::y, 260u << 16);
    ram_w16(ram::scroll_mode, RIPPLE_MODE);
    ram_w16(ram::scroll_mode_step, 0);
    call(at::cam_set_follow_player);
  }
  // One frame; answers the VDP's horizontal scroll words of lines 0-239.
  std::vector<int16_t> frame(VdpModel& vdp, int32_t player_dx) {
    ram_w16(ram::frame_counter, ram16(ram::frame_counter) + 1);
    clear_log();
    call(at::scroll_upload_tables);
    vdp.apply(log());
    call(at::cam_update);
    const uint32_t p = slot::address(slot::PLAYER) + obj::x;
    ram_w32(p, ram32(p) + static_cast<uint32_t>(player_dx));
    call(at::cam_run_mode);
    clear_log();
    call(at::scroll_run_effect);
    vdp.apply(log());
    std::vector<int16_t> lines;
    for (uint32_t n = 0; n < 240; ++n) lines.push_back(static_cast<int16_t>(vdp.vram16(0xAC00 + 4 * n)));
    return lines;
  }
};

TEST_F(CameraFrameTest, TheScreenShowsTheRippledCameraOfThePreviousFrame) {
  VdpModel vdp;
  int16_t previous_camera = pixel(ram::camera_x);
  uint16_t previous_frame = 0;
  for (int f = 0; f < 12; ++f) {
    std::vector<int16_t> lines = frame(vdp, 3 << 16);
    if (f >= 2) {
      // The upload sent what the ripple wrote in the previous frame around
      // that frame's camera; plane B's lines hold plane B's position.
      std::vector<int16_t> expected;
      for (uint32_t n = 0; n < 240; ++n)
        expected.push_back(static_cast<int16_t>(-previous_camera + (wave((16u * previous_frame + 32u * (n % 16)) & 0xFF) >> 6)));
      EXPECT_EQ(lines, expected) << "frame " << f;
      EXPECT_EQ(vdp.vram16(0xAC02 + 4 * 100), 7);
    }
    previous_camera = pixel(ram::camera_x);
    previous_frame = ram16(ram::frame_counter);
  }
  EXPECT_EQ(ram16(ram::scroll_mode_step), 2);
  // The player walks 3 pixels a frame; the camera follows it.
  EXPECT_GT(pixel(ram::camera_x), 100 + 20);
  EXPECT_EQ(cpu().a[7], 0xFFFFFE00u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
