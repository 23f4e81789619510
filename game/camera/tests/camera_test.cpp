// The camera: the frame's move and scroll values, the shake channels, the
// geometry records, the pan and the step limits, and the follow camera
// with its window and the stage's camera limits.
#include "game/camera/tests/camera_fixture.h"

namespace {
namespace VXM_TEST_FILE {

class CameraMoveTest : public CameraTest {
 protected:
  // Points the index's word in the geometry table at a 0x20-byte record placed 0x40 + 0x20 × index
  // past the table, stored as an offset from the table start. Index 1 puts its record at +0x60 and
  // writes 0x60 at +2.
  void geometry_record(int index, std::initializer_list<uint16_t> words) {
    const uint32_t record = rom::SCROLL_GEOMETRY_TABLE + 0x40 + 0x20 * static_cast<uint32_t>(index);
    image().word(rom::SCROLL_GEOMETRY_TABLE + 2 * static_cast<uint32_t>(index), record - rom::SCROLL_GEOMETRY_TABLE);
    image().words(record, words);
  }
};

TEST_F(CameraMoveTest, UpdateMovesBothPlanesWritesTheScrollValuesAndHandsTheMoveToStreaming) {
  ram_w16(ram::scroll_geometry, 3);
  ram_w16(ram::scroll_geometry_applied, 3);
  fixed(ram::camera_x, 0x00648000);       // 100.5
  fixed(ram::camera_x_step, 0x00018000);  // +1.5 -> 102.0
  fixed(ram::camera_y, 0x00200000);
  fixed(ram::camera_y_step, -0x00030000);
  fixed(ram::camera_prev_x, 0x00600000);
  fixed(ram::camera_prev_y, 0x00200000);
  fixed(ram::plane_b_x, 0x00100000);
  fixed(ram::plane_b_x_step, 0x00008000);
  fixed(ram::plane_b_y, 0x00050000);
  fixed(ram::plane_b_y_step, 0x00010000);
  fixed(ram::shake_b_offset, -0x00030000);  // channel B idle: its offset only added
  // cam_update adds each step before writing the scroll words. x 100.5 + 1.5 = 102 gives -102 for
  // plane A, y 0x20 - 3 = 0x1D, and plane B's y 5 + 1 = 6 loses channel B's 3. camera_dx is 102 -
  // 96 = 6 pixels against camera_prev_x.
  call(at::cam_update);
  EXPECT_EQ(ram32(ram::camera_x), 0x00660000u);
  EXPECT_EQ(pixel(ram::hscroll_table), -102) << "plane A's value is the negated pixel word";
  EXPECT_EQ(pixel(ram::vscroll_values), 0x1D);
  EXPECT_EQ(ram32(ram::plane_b_x), 0x00108000u);
  EXPECT_EQ(pixel(ram::hscroll_table + 2), 0x10) << "plane B's value is not negated";
  EXPECT_EQ(pixel(ram::vscroll_values + 2), 6 - 3) << "plane B's pixel word, then channel B's offset";
  EXPECT_EQ(ram32(ram::camera_dx), 0x00060000u);
  EXPECT_EQ(ram32(ram::camera_dy), 0xFFFD0000u);
  EXPECT_EQ(ram32(ram::camera_prev_x), 0x00660000u);
  EXPECT_EQ(ram16(ram::screen_origin), 0xFF80);
  EXPECT_EQ(call_addresses(), std::vector<uint32_t>{at::plane_stream});
  // The stack pointer is back where call() started it, so the routine's pushes and pops balance.
  EXPECT_EQ(cpu().a[7], 0xFFFFFE00u);
}

TEST_F(CameraMoveTest, GeometryZeroFreezesTheCameraButTheShakeOffsetKeepsAccumulating) {
  ram_w16(ram::scroll_geometry, 0);
  ram_w16(ram::scroll_geometry_applied, 0);
  fixed(ram::camera_x_step, 0x00050000);
  ram_w16(ram::vscroll_values, 10);
  fixed(ram::shake_a_offset, -0x00030000);
  fixed(ram::shake_a_amplitude, 0);
  ram_w16(ram::vscroll_values + 2, 20);
  fixed(ram::shake_b_offset, 0x00028000);
  fixed(ram::shake_b_amplitude, 0);
  // Three frames at geometry 0. Each shake offset's pixel word is added to its vertical value
  // every frame: -3 × 3 = -9 for channel A, and 2 × 3 = 6 for channel B from 2.5. Meanwhile
  // camera_x ignores its 5-pixel step.
  for (int i = 0; i < 3; ++i) call(at::cam_update);
  EXPECT_EQ(ram32(ram::camera_x), 0u);
  EXPECT_EQ(pixel(ram::vscroll_values), 10 - 9);
  EXPECT_EQ(pixel(ram::vscroll_values + 2), 20 + 6) << "channel B's pixel word, plane B's value";
  EXPECT_EQ(pixel(ram::screen_origin + 4), -128 - 3) << "the origin is reset first each frame";
  EXPECT_TRUE(call_addresses().empty()) << "no streaming";
}

TEST_F(CameraMoveTest, GeometryChangeCopiesTheRecordAndAValueAboveEightAppliesRecordOne) {
  geometry_record(1, {0x07FF, 0x00FF, 0x0500, 0x0100, 0x0010, 0x1111, 0x2222, 0x3333, 0x001F, 0x01E0, 0x4E75, 0x4E75});
  geometry_record(4, {0x0FFF, 0x07FF, 0x0E00, 0x0600, 0x0080, 0, 0, 0, 0x003F, 0x0F80, 0xE949, 0x4E75});
  ram_w16(ram::plane_stream_flag, 1);
  // Value 4 applies record 4, whose third word is 0x0E00. Values 9 and 1 both apply record 1's
  // 0x0500, yet the applied marker holds 9 in the second case.
  struct Case { uint16_t value; uint16_t max_x; } cases[] = {{4, 0x0E00}, {9, 0x0500}, {1, 0x0500}};
  for (const Case& c : cases) {
    ram_w16(ram::scroll_geometry, c.value);
    clear_log();
    call(at::cam_integrate);
    EXPECT_EQ(ram16(ram::scroll_max_x), c.max_x) << c.value;
    EXPECT_EQ(ram16(ram::scroll_geometry_applied), c.value) << "the value itself is marked applied";
    EXPECT_EQ(ram16(ram::plane_stream_flag), 0);
    EXPECT_EQ(log(), (std::vector<DevAccess>{{'W', 0xC00004, 0x9011}}));
  }
  // After the loop, record 1 is the last applied. Its fifth word is the row step, words 9-10 and
  // 11-12 form the two longs, and its sixth word lands in geometry_copy_10.
  EXPECT_EQ(ram16(ram::layout_row_step), 0x0010);
  EXPECT_EQ(ram32(ram::layout_column_mask), 0x001F01E0u);
  EXPECT_EQ(ram32(ram::layout_index_code), 0x4E754E75u);
  EXPECT_EQ(ram16(ram::geometry_copy_10), 0x1111);
  clear_log();
  call(at::cam_integrate);
  EXPECT_TRUE(log().empty()) << "an applied value is not applied again";
}

TEST_F(CameraMoveTest, ActorsRefreshOnePlanesValuesWithItsShakeOffset) {
  fixed(ram::camera_x, 0x80000000);  // pixel $8000: its negation stays $8000
  fixed(ram::camera_y, 0x00100000);
  fixed(ram::shake_a_offset, -0x20000);
  fixed(ram::plane_b_x, 0x00300000);
  fixed(ram::plane_b_y, 0x00050000);
  fixed(ram::shake_b_offset, 0x30000);
  ram_w16(ram::screen_origin + 4, 0x1234);
  // Plane A's vertical word is the camera's y pixel plus channel A's offset pixel, 0x10 - 2. Its
  // horizontal word is the negated x pixel.
  call(at::cam_scroll_plane_a);
  EXPECT_EQ(ram16(ram::hscroll_table), 0x8000);
  EXPECT_EQ(pixel(ram::vscroll_values), 0x10 - 2);
  EXPECT_EQ(ram16(ram::hscroll_table + 2), 0) << "plane B untouched";
  call(at::cam_scroll_plane_b);
  EXPECT_EQ(pixel(ram::hscroll_table + 2), 0x30);
  EXPECT_EQ(pixel(ram::vscroll_values + 2), 5 + 3);
  EXPECT_EQ(ram16(ram::screen_origin + 4), 0x1234) << "the sprite origin is not touched";
}

// Channel A from an amplitude of 2 and of 8 pixels: the offset's pixel word
// each frame, until the channel clears itself on a frame whose counter is a
// multiple of 4.
TEST_F(CameraMoveTest, ShakeAlternatesQuartersAndDecaysOnEveryFourthFrame) {
  // Each case gives an amplitude, the first frame counter, and the offset's pixel word expected
  // after each call. Starting on frame 4 gives 0 from the first call. The 8-pixel run flips sign
  // each frame while it shrinks.
  struct Case {
    int32_t amplitude;
    uint16_t first_frame;
    std::vector<int16_t> offsets;
  } cases[] = {
      {0x20000, 1, {-2, 0, -1, 0, 0}},
      {0x20000, 4, {0, 0}},
      {0x80000, 1, {-8, 2, -2, 2, -1, 1, -1, 0, 0}},
  };
  // Amplitude, offset and started flag are reset per case so one run does not carry into the next.
  for (const Case& c : cases) {
    fixed(ram::shake_a_amplitude, c.amplitude);
    fixed(ram::shake_a_offset, 0);
    ram_w16(ram::shake_a_started, 0);
    std::vector<int16_t> seen;
    for (size_t i = 0; i < c.offsets.size(); ++i) {
      ram_w16(ram::frame_counter, c.first_frame + i);
      call(at::cam_shake);
      seen.push_back(pixel(ram::shake_a_offset));
    }
    EXPECT_EQ(seen, c.offsets) << "amplitude " << c.amplitude << " from frame " << c.first_frame;
    // Whatever the start frame, the run ends with the channel cleared: amplitude 0 and started
    // flag 0.
    EXPECT_EQ(ram32(ram::shake_a_amplitude), 0u);
    EXPECT_EQ(ram16(ram::shake_a_started), 0);
  }
}

TEST_F(CameraMoveTest, ResetClearsTheAmplitudesOnlySoAStartedChannelSkipsTheQuarter) {
  fixed(ram::shake_b_amplitude, 0x40000);
  ram_w16(ram::frame_counter, 1);
  call(at::cam_shake);
  // At frame 1 channel B starts with offset -4 and its started flag set. cam_reset clears only the
  // amplitude, so the flag still at 1 makes the next 4-pixel amplitude go in whole instead of
  // quartered.
  call(at::cam_reset);
  EXPECT_EQ(ram32(ram::shake_b_amplitude), 0u);
  EXPECT_EQ(ram16(ram::shake_b_started), 1);
  EXPECT_EQ(pixel(ram::shake_b_offset), -4) << "the last offset stays";
  fixed(ram::shake_b_amplitude, 0x40000);
  call(at::cam_shake);
  EXPECT_EQ(ram32(ram::shake_b_offset), 0x40000u) << "full size: not quartered again";
  fixed(ram::camera_x, 5);
  fixed(ram::shake_a_amplitude, 7);
  // cam_reset_positions clears camera_x but leaves shake_a_amplitude's 7.
  call(at::cam_reset_positions);
  EXPECT_EQ(ram32(ram::camera_x), 0u);
  EXPECT_EQ(ram32(ram::shake_a_amplitude), 7u);
}

class CameraModeTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    // The mode table holds one long per mode: 0 runs cam_mode_none, 1 at +4 runs cam_mode_follow,
    // and 3 at +12 runs cam_mode_pan. Mode 2's slot keeps the image filler.
    image().lng(rom::CAMERA_MODE_TABLE, at::cam_mode_none)
        .lng(rom::CAMERA_MODE_TABLE + 4, at::cam_mode_follow)
        .lng(rom::CAMERA_MODE_TABLE + 12, at::cam_mode_pan);
  }
  // One frame: the behaviour, then the camera moved by its step.
  uint32_t frame() {
    call(at::cam_run_mode);
    // Adds both steps after the behaviour so the next call sees the moved camera, and returns the
    // x step so the pan test can list it.
    uint32_t step = ram32(ram::camera_x_step);
    ram_w32(ram::camera_x, ram32(ram::camera_x) + step);
    ram_w32(ram::camera_y, ram32(ram::camera_y) + ram32(ram::camera_y_step));
    return step;
  }
};

// Full speed toward the target while a step stays short of it; the step that
// would pass it is the excess instead, which overshoots by as much, and the
// next one comes back onto the target pixel. Both ways.
TEST_F(CameraModeTest, PanOvershootsByTheExcessAndArrivesOnTheTargetPixel) {
  // The target is 110 at 4 pixels a frame. The third case runs 118 → 114 → 110 with two full steps
  // and no excess, so every later step is zero.
  struct Case { int32_t start; std::vector<int32_t> steps; } cases[] = {
      {0x00658000, {4, 4, 3, -2, 0, 0}},     // 101.5: the first call drops the fraction
      {0x00778000, {-4, -4, -3, 2, 0, 0}},   // 119.5
      {0x00760000, {-4, -4, 0, 0, 0, 0}},    // 118: the second step ends on the target
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.start);
    // Mode 3 selects cam_mode_pan. pan_state_y 2 keeps the y axis idle, so its step must stay 0.
    ram_w16(ram::camera_mode, 3);
    ram_w16(ram::pan_state_x, 0);
    ram_w16(ram::pan_state_y, 2);
    ram_w32(ram::camera_y_step, 0);
    fixed(ram::camera_x, c.start);
    fixed(ram::pan_speed_x, 0x40000);
    fixed(ram::pan_target_x, 0x006E0000);  // 110
    std::vector<int32_t> steps;
    // >> 16 keeps the signed whole pixels of each 16.16 x step.
    for (int i = 0; i < 6; ++i) steps.push_back(static_cast<int32_t>(frame()) >> 16);
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(pixel(ram::camera_x), 110);
    EXPECT_EQ(ram16(ram::pan_state_x), 2);
    EXPECT_EQ(ram32(ram::camera_y_step), 0u) << "an idle axis leaves its step";
  }
}

TEST_F(CameraModeTest, StepsAreLimitedTo32PixelsExceptInModeZero) {
  // Mode 3 clamps each step to ±32 pixels: 40 becomes 32, and 0x00200001 just above 32 and
  // 0xFFDFFFFF just below -32 are clamped too. 32, -32 and -1 pass unchanged, and mode 0 passes 40
  // and even 0x80000000.
  struct Case { uint16_t mode; uint32_t step, limited; } cases[] = {
      {3, 0x00280000, 0x00200000}, {3, 0x00200000, 0x00200000}, {3, 0x00200001, 0x00200000},
      {3, 0xFFE00000, 0xFFE00000}, {3, 0xFFDFFFFF, 0xFFE00000}, {3, 0xFFFF0000, 0xFFFF0000},
      {0, 0x00280000, 0x00280000}, {0, 0x80000000, 0x80000000},
  };
  // Pan states 2 leave both pan axes idle, so the only change to the steps is the limit.
  ram_w16(ram::pan_state_x, 2);
  ram_w16(ram::pan_state_y, 2);
  for (const Case& c : cases) {
    ram_w16(ram::camera_mode, c.mode);
    ram_w32(ram::camera_x_step, c.step);
    ram_w32(ram::camera_y_step, c.step);
    call(at::cam_run_mode);
    EXPECT_EQ(ram32(ram::camera_x_step), c.limited) << std::hex << c.step << " mode " << c.mode;
    EXPECT_EQ(ram32(ram::camera_y_step), c.limited) << std::hex << c.step << " mode " << c.mode;
  }
}

class FollowTest : public CameraModeTest {
 protected:
  // The stage limits are x 0-2000 and y 0-1000, with camera_limits +4 as the y minimum. The camera
  // sits at (256, 128) and the player at (416, 288), 160 pixels into the screen on each axis.
  void SetUp() override {
    CameraModeTest::SetUp();
    ram_w16(ram::scroll_geometry, 3);
    ram_w16(ram::camera_limits, 0);
    ram_w16(ram::camera_limits + 2, 2000);
    ram_w16(ram::camera_limits + 4, 0);
    ram_w16(ram::camera_limits + 6, 1000);
    fixed(ram::camera_x, 0x01000000);  // 256
    fixed(ram::camera_y, 0x00800000);  // 128
    player(256 + 160, 128 + 160);
  }
  void player(int32_t x, int32_t y, int32_t fraction = 0) {
    SlotBuilder(slot::PLAYER).type(1).field(obj::x, static_cast<uint32_t>(x << 16 | fraction))
        .field(obj::y, static_cast<uint32_t>(y << 16));
  }
  void move_player(int32_t dx, int32_t dy) {
    const uint32_t p = slot::address(slot::PLAYER);
    // Adds raw 16.16 deltas, so 0x50000 moves the player 5 pixels.
    ram_w32(p + obj::x, ram32(p + obj::x) + static_cast<uint32_t>(dx));
    ram_w32(p + obj::y, ram32(p + obj::y) + static_cast<uint32_t>(dy));
  }
};

TEST_F(FollowTest, EnteringTheModeCentresTheWindowExceptOnGeometriesZeroAndOne) {
  // Geometry 1 leaves camera_mode 0 and the window untouched. Geometry 2 sets mode 1, centres both
  // window edges at 128 and records the player's x 416 as follow_prev_x.
  ram_w16(ram::scroll_geometry, 1);
  ram_w16(ram::camera_mode, 0);
  call(at::cam_set_follow_player);
  EXPECT_EQ(ram16(ram::camera_mode), 0);
  EXPECT_EQ(ram16(ram::follow_window_x), 0);
  ram_w16(ram::scroll_geometry, 2);
  call(at::cam_set_follow_player);
  EXPECT_EQ(ram16(ram::camera_mode), 1);
  EXPECT_EQ(pixel(ram::follow_window_x), 128);
  EXPECT_EQ(pixel(ram::follow_window_y), 128);
  EXPECT_EQ(ram32(ram::follow_prev_x), static_cast<uint32_t>(416 << 16));
  frame();
  EXPECT_EQ(ram32(ram::camera_x_step), 0u) << "a player who has not moved: no step";
}

// The player's screen x against the window [edge, edge + 64]: on or beyond
// an edge the camera gains 2 pixels on the player's movement.
TEST_F(FollowTest, StepIsThePlayersMovePlusTwoOnOrBeyondAWindowEdge) {
  // The window edge is 100, so the right edge is 164. At 100 a move of +1 gives 1 - 2 = -1, at 164
  // a move of -1.5 gives +0.5, and at 300 a move of 3 gives 5. At 101 and 163 the move passes
  // alone.
  struct Case { int screen_x; int32_t move; int32_t step; } cases[] = {
      {100, 0x10000, 0x10000 - 0x20000},  // exactly on the left edge
      {101, 0x10000, 0x10000},
      {163, -0x18000, -0x18000},
      {164, -0x18000, -0x18000 + 0x20000},  // exactly on the right edge
      {300, 0x30000, 0x50000},
  };
  for (const Case& c : cases) {
    ram_w16(ram::camera_mode, 1);
    // Camera x is 256, so the player's world x is 256 plus the screen x.
    const uint32_t x = static_cast<uint32_t>((256 + c.screen_x) << 16);
    // Facing away from the motion: the window does not drift.
    SlotBuilder(slot::PLAYER).type(1).field(obj::x, x).field(obj::y, static_cast<uint32_t>(300 << 16))
        .field(obj::facing, c.move >= 0 ? 1 : 0);
    // Putting follow_prev_x one move behind makes the player's motion this frame exactly `move`.
    ram_w32(ram::follow_prev_x, x - static_cast<uint32_t>(c.move));
    ram_w32(ram::follow_prev_y, static_cast<uint32_t>(300 << 16));
    ram_w16(ram::follow_window_x, 100);
    fixed(ram::camera_x, 0x01000000);
    call(at::cam_mode_follow);
    EXPECT_EQ(static_cast<int32_t>(ram32(ram::camera_x_step)), c.step) << "screen x " << c.screen_x;
    EXPECT_EQ(pixel(ram::follow_window_x), 100);
  }
}

TEST_F(FollowTest, WindowDriftsByFacingAndMotionWithinItsBounds) {
  // Facing 0 at rest lowers the edge from 100 to 98, and facing 0 moving right lifts 20 to 64.
  // Facing 1 moving left raises 20 to 22 and stops 191 at 192. Facing 0 moving left and facing 1
  // at rest leave the edge where it is.
  struct Case { uint8_t facing; int32_t dx; int16_t edge, after; } cases[] = {
      {0, 0, 100, 98}, {0, 0x10000, 20, 64}, {0, -0x10000, 100, 100},
      {1, 0, 100, 100}, {1, -0x10000, 20, 22}, {1, -0x10000, 191, 192},
  };
  for (const Case& c : cases) {
    ram_w16(ram::follow_window_x, static_cast<uint16_t>(c.edge));
    SlotBuilder(slot::PLAYER).type(1).field(obj::x, static_cast<uint32_t>(400 << 16) + static_cast<uint32_t>(c.dx))
        .field(obj::y, static_cast<uint32_t>(300 << 16)).field(obj::facing, c.facing);
    ram_w32(ram::follow_prev_x, static_cast<uint32_t>(400 << 16));
    call(at::cam_mode_follow);
    EXPECT_EQ(pixel(ram::follow_window_x), c.after) << "facing " << int(c.facing) << " dx " << c.dx;
  }
}

// Vertically the window drifts by the motion alone: up while the player
// rises (to 144 at most), down while it falls (to 112 at least).
TEST_F(FollowTest, WindowDriftsVerticallyByTheMotionAlone) {
  // Rising from 150 snaps back to 144 at once, and falling from 113 by 0.5 stops at 112.
  // follow_prev_y takes the new y in every case.
  struct Case { int32_t dy; uint8_t facing; int16_t edge, after; } cases[] = {
      {-0x10000, 0, 120, 122}, {-0x8000, 1, 143, 144}, {-0x10000, 0, 150, 144},
      {0x10000, 1, 120, 118},  {0x8000, 0, 113, 112},  {0, 0, 120, 120},
  };
  for (const Case& c : cases) {
    ram_w16(ram::follow_window_y, static_cast<uint16_t>(c.edge));
    SlotBuilder(slot::PLAYER).type(1).field(obj::x, static_cast<uint32_t>(400 << 16))
        .field(obj::y, static_cast<uint32_t>(300 << 16) + static_cast<uint32_t>(c.dy)).field(obj::facing, c.facing);
    ram_w32(ram::follow_prev_x, static_cast<uint32_t>(400 << 16));
    ram_w32(ram::follow_prev_y, static_cast<uint32_t>(300 << 16));
    call(at::cam_mode_follow);
    EXPECT_EQ(pixel(ram::follow_window_y), c.after) << "dy " << c.dy << " edge " << c.edge;
    EXPECT_EQ(ram32(ram::follow_prev_y), static_cast<uint32_t>(300 << 16) + static_cast<uint32_t>(c.dy));
  }
}

TEST_F(FollowTest, StandingStillFacingRightPullsTheCameraUntilThePlayerIsInside) {
  ram_w16(ram::camera_mode, 1);
  call(at::cam_set_follow_player);
  std::vector<int16_t> edges, cams;
  // The edge starts at 128 and drops 2 a frame, reaching 64 after 32 frames, well inside the 40
  // run.
  for (int i = 0; i < 40; ++i) {
    frame();
    edges.push_back(pixel(ram::follow_window_x));
    cams.push_back(pixel(ram::camera_x));
  }
  EXPECT_EQ(edges.front(), 126);
  EXPECT_EQ(edges.back(), 64) << "stops at its bound";
  // From frame 16 the player (screen x 160) is on the window's right edge
  // and the camera gains 2 pixels a frame until the edge stops at 64 and the
  // player is inside again: 17 frames.
  EXPECT_EQ(cams[14], 256);
  EXPECT_EQ(cams[15], 258);
  EXPECT_EQ(cams.back(), 256 + 34);
}

TEST_F(FollowTest, NearTheTopLimitTheCameraDoesNotFollowVertically) {
  ram_w16(ram::camera_limits + 4, 250);  // y min + 96 = 346 > player y 288
  call(at::cam_set_follow_player);
  // A 5-pixel fall still moves follow_prev_y to 288 + 5 = 293, so the position is recorded even
  // though no y step is taken.
  move_player(0, 0x50000);
  fixed(ram::camera_y_step, 0x12345);
  call(at::cam_mode_follow);
  EXPECT_EQ(ram32(ram::camera_y_step), 0u);
  EXPECT_EQ(pixel(ram::follow_window_y), 128) << "no vertical drift either";
  EXPECT_EQ(ram32(ram::follow_prev_y), static_cast<uint32_t>(293 << 16));
}

TEST_F(FollowTest, TheCameraStopsOnTheStageLimitsWithFractionZero) {
  // Camera 0.5 moving left 4 stops at 0 with step 0. 1999 plus 4 would reach 2003, so it stops at
  // 2000 with step 0. Inside the limits the routine leaves camera_x alone and its 1-pixel step
  // stands.
  struct Case { int32_t cam_x, move_x; uint32_t x_after, step_after; } cases[] = {
      {0x00008000, -0x40000, 0, 0},                      // walking left at x min
      {0x07CF0000, 0x40000, 0x07D00000, 0},              // 1999 -> past 2000
      {0x01000000, 0x10000, 0x01000000, 0x10000},        // inside: the step stays
  };
  for (const Case& c : cases) {
    fixed(ram::camera_x, c.cam_x);
    ram_w16(ram::follow_window_x, 100);
    const int32_t px = (c.cam_x >> 16) + 132;
    SlotBuilder(slot::PLAYER).type(1).field(obj::x, static_cast<uint32_t>(px << 16) + static_cast<uint32_t>(c.move_x))
        .field(obj::y, static_cast<uint32_t>(300 << 16)).field(obj::facing, c.move_x < 0);
    ram_w32(ram::follow_prev_x, static_cast<uint32_t>(px << 16));
    ram_w16(ram::follow_window_x, 100);
    call(at::cam_mode_follow);
    EXPECT_EQ(ram32(ram::camera_x), c.x_after) << std::hex << c.cam_x;
    EXPECT_EQ(ram32(ram::camera_x_step), c.step_after) << std::hex << c.cam_x;
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
