// The blackout (state 11), the wait for its fade (state 12) and the restart
// of the stage sequence.
#include <cstring>

#include "director_fixture.h"

namespace {
namespace VXM_TEST_FILE {

class DirectorBlackoutTest : public DirectorTest {
 protected:
  void SetUp() override {
    DirectorTest::SetUp();
    use();
  }
};

TEST_F(DirectorBlackoutTest, BlackoutClearsTheTargetStartsTheFadeAndQueuesTheSound) {
  // All 128 words of the target are filled with non-zero values, so the clear is visible.
  for (uint32_t i = 0; i < 128; ++i) ram_w16(ram::palette_target + 2 * i, 0x0EEE);
  // The word at byte 256 lies just past the 128 cleared words and must survive.
  ram_w16(ram::palette_target + 256, 0x0ABC);  // past the target: kept
  // The substate starts at 4 to show that the blackout resets it to 0.
  director(11, 4);
  run();
  for (uint32_t i = 0; i < 128; ++i) ASSERT_EQ(ram16(ram::palette_target + 2 * i), 0u) << i;
  EXPECT_EQ(ram16(ram::palette_target + 256), 0x0ABCu);
  // Exactly these two calls are made, and the fade script starts before the sound.
  EXPECT_EQ(call_addresses(), (std::vector<uint32_t>{at::pal_start_script, at::snd_queue_slot3}));
  EXPECT_EQ(calls()[0].cpu.a[1], rom::DIRECTOR_FADE_SCRIPT);
  EXPECT_EQ(calls()[1].cpu.d[7] & 0xFFFF, 0x06E0u);
  EXPECT_EQ(calls()[1].cpu.a[1], 0xFFFFC180u) << "A1 restored";
  EXPECT_EQ(slot_get(DIRECTOR, director::pal_record), 0xFFFFF0C0u);
  EXPECT_TRUE(services().sounds.empty()) << "not through snd_request";
  EXPECT_EQ(state(), 12u);
  EXPECT_EQ(substate(), 0u);
}

TEST_F(DirectorBlackoutTest, RestartComesInTheFrameTheFadeIsFoundEnded) {
  director(11, 0);
  ram_w16(ram::stage_id, 6);
  ram_w32(ram::surface_level, 0x00A00000);
  ram_w16(ram::mode_step, 9);
  ram_w16(ram::mode_substate, 4);
  run();
  clear_calls();
  // The record's low byte still holds the script opcode, so the wait makes no calls and changes no
  // stage.
  run(3);
  EXPECT_TRUE(calls().empty()) << "the fade still runs";
  EXPECT_EQ(ram16(ram::stage_id), 6u);
  // Zeroing the record's low byte is what the director reads as the fade having ended.
  ram_w8(RECORD0 + 1, 0);
  run();
  // The restart writes stage 3 in the same frame that finds the fade ended.
  EXPECT_EQ(ram16(ram::stage_id), 3u);
  EXPECT_EQ(call_addresses(), (std::vector<uint32_t>{at::raster_off, at::scroll_reset_mode}));
  EXPECT_EQ(ram32(ram::surface_level), 0u);
  EXPECT_EQ(ram16(ram::mode_step), 0u);
  EXPECT_EQ(ram16(ram::mode_substate), 0u);
  EXPECT_EQ(state(), 12u) << "the director is not freed";
}

TEST_F(DirectorBlackoutTest, ABusyRecordIsWaitedOnWithoutANewScript) {
  ram_w16(RECORD0, 0x0005);
  director(11, 0);
  run();
  EXPECT_EQ(ram16(RECORD0), 0x0005u);
  EXPECT_EQ(slot_get(DIRECTOR, director::pal_record), 0xFFFFF0C0u);
  run(2);
  EXPECT_EQ(ram16(ram::mode_step), 0u);
  EXPECT_EQ(calls_to(at::raster_off), 0);
  ram_w16(RECORD0, 0);
  run();
  EXPECT_EQ(calls_to(at::raster_off), 1);
  EXPECT_EQ(ram16(ram::stage_id), 3u);
}

TEST_F(DirectorBlackoutTest, SequenceRestartLeavesTheStageChoiceAlone) {
  ram_w16(ram::stage_id, 16);
  ram_w32(ram::surface_level, 0x1234);
  // This 32-bit write sets mode_step to 7 and the word after it to 3, and the restart clears both.
  ram_w32(ram::mode_step, 0x00070003);
  call(at::stage_sequence_restart);
  EXPECT_EQ(ram16(ram::stage_id), 16u);
  EXPECT_EQ(ram32(ram::surface_level), 0u);
  EXPECT_EQ(ram32(ram::mode_step), 0u);
  EXPECT_EQ(call_addresses(), (std::vector<uint32_t>{at::raster_off, at::scroll_reset_mode}));
}

}  // namespace VXM_TEST_FILE
}  // namespace
