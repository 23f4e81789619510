// The front-end screen sequence step by step: how many frames each step
// takes, what it leaves for the next, and that the whitening ends for any
// backdrop colour.
#include <cstring>

#include "game/common/ram_map.h"
#include "game/common/rom_tables.h"
#include "game/video/tests/video_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr uint32_t LONG_STEPS[] = {0x0013EA, 0x00147E, 0x0014CE, 0x0014FA, 0x001550, 0x0015C8, 0x001622, 0x00165A};

class ScreenSequenceTest : public VideoTest {
 protected:
  void SetUp() override {
    VideoTest::SetUp();
    for (uint32_t a : {0x000C74u, 0x005F76u, 0x001768u, 0x0043FCu, 0x005FE4u, 0x004A78u, 0x0018C2u, 0x0018CAu, 0x005EF0u})
      replace(a);
    install();
    for (int i = 0; i < 8; ++i) rom_w32(rom::SCREEN_SEQ_TABLE + 4 * i, LONG_STEPS[i]);
    rom_w32(rom::SCREEN_SEQ_SHORT_TABLE, 0x0013E0);
    rom_w32(rom::SCREEN_SEQ_SHORT_TABLE + 4, 0x001642);
    rom_w32(rom::SCREEN_SEQ_SHORT_TABLE + 8, 0x00165A);
    for (uint32_t i = 0; i < 3 * 16; ++i) rom_w16(rom::PALETTE_TABLE + 2 * i, 0x0100 + i);
    rom_w16(rom::PALETTE_TABLE, 0x0000);  // palette 0 colour 0: black, so the whitening lands on white
  }
  // Runs frames of the step dispatcher until the step number changes.
  int frames_of_step(uint32_t dispatcher) {
    uint16_t step = ram16(ram::screen_seq_state);
    int frames = 0;
    while (ram16(ram::screen_seq_state) == step && frames < 2000) {
      ram_w16(ram::frame_counter, ram16(ram::frame_counter) + 1);
      call(dispatcher);
      ++frames;
    }
    return frames;
  }
};

TEST_F(ScreenSequenceTest, LongSequenceStepLengths) {
  call(at::pal_screen_seq_init);
  EXPECT_EQ(call_addresses(), (std::vector<uint32_t>{0x000C74, 0x005F76, 0x001768, 0x0043FC, 0x005FE4}));
  EXPECT_EQ(calls()[3].cpu.d[0], 0x04040405u);
  EXPECT_EQ(calls()[4].cpu.a[5], 0x0530E8u);
  EXPECT_EQ(ram16(ram::palette_buffer + 2 * 56), 0x00A0);
  ram_w16(ram::frame_counter, 0);
  const int lengths[] = {1, 44, 16, 129, 20, 20, 21};
  for (int step = 0; step < 7; ++step) {
    clear_log();
    EXPECT_EQ(frames_of_step(0x001394), lengths[step]) << "step " << step;
    if (step == 1) {
      // The last scroll value written is 258.
      ASSERT_GE(log().size(), 4u);
      EXPECT_EQ(log()[log().size() - 2].value, 258u);
    }
    if (step == 2) {
      for (int c = 50; c <= 56; ++c) EXPECT_EQ(ram16(ram::palette_buffer + 2 * c), 0x0020 * (c - 49)) << c;
    }
  }
  EXPECT_EQ(ram16(ram::screen_seq_param), 256);
  EXPECT_EQ(ram16(ram::palette_buffer), 0x0EEE);
  // The hold: 256 frames to the exit request.
  int frames = 0;
  while (ram16(ram::mode_exit_request) == 0 && frames < 1000) {
    call(at::pal_screen_seq_step);
    ++frames;
  }
  EXPECT_EQ(frames, 256);
  EXPECT_EQ(ram16(ram::screen_seq_state), 7);
}

// The backdrop whitens by $0222 every third frame and hands over once it is
// white; a colour 0 that never lands on white exactly ends with the fade's
// seven steps instead of whitening for ever.
TEST_F(ScreenSequenceTest, WhiteningEndsForEveryBackdrop) {
  struct Case { uint16_t start; int frames; } cases[] = {
      {0x0000, 21}, {0x0444, 15}, {0x0CCC, 3}, {0x0002, 21}, {0x0020, 21}, {0x0E00, 3}};
  for (const Case& c : cases) {
    ram_w16(ram::screen_seq_state, 6);
    ram_w16(ram::screen_seq_frames, 3);
    ram_w16(ram::palette_buffer, c.start);
    EXPECT_EQ(frames_of_step(0x001394), c.frames) << std::hex << c.start;
    EXPECT_EQ(ram16(ram::screen_seq_param), 256);
  }
}

TEST_F(ScreenSequenceTest, ShortSequenceHoldsFor256Frames) {
  call(at::pal_screen_seq_init);
  clear_calls();
  EXPECT_EQ(frames_of_step(0x0013C4), 1);
  EXPECT_EQ(call_addresses(), (std::vector<uint32_t>{0x0018CA, 0x004A78, 0x0018C2}));
  EXPECT_EQ(calls()[1].cpu.d[0] & 0xFFFF, 4u);
  EXPECT_EQ(calls()[1].cpu.a[0], 0x052F8Cu);
  EXPECT_EQ(ram16(ram::screen_width_request), 1);
  clear_calls();
  EXPECT_EQ(frames_of_step(0x0013C4), 1);
  EXPECT_EQ(calls()[0].cpu.d[0], 0x00010203u);
  int frames = 0;
  while (ram16(ram::mode_exit_request) == 0 && frames < 1000) {
    call(at::pal_screen_seq_step_short);
    ++frames;
  }
  EXPECT_EQ(frames, 256);
}

}  // namespace VXM_TEST_FILE
}  // namespace
