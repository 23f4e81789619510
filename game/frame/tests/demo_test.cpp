// Demo recording and playback: run-length records, the buffer limit, and
// the ways a demo ends.
#include <vector>

#include "game_routines.h"
#include "game/common/entries.h"
#include "game/common/ram_map.h"
#include "game/testing/game_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Tests the demo recorder and the demo player by running demo_record_step and pad_demo_playback
// directly on the GameTest fixture. The record and recorded helpers drive recording one frame per
// call and read the buffer back. The stream and play helpers place a byte stream in ROM and run
// single playback frames with chosen player pad bytes. Records are a button byte and a count, and
// the tests check the cap at demo_index 0x700 and the two values demo_end_request can take.
class DemoTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::demo_record_step, demo_record_step}, {at::pad_demo_playback, pad_demo_playback}});
    install();
  }
  // pad_held is written before every step, so each call records that byte as the buttons held in
  // that frame.
  void record(uint8_t held, int frames) {
    for (int i = 0; i < frames; ++i) {
      ram_w8(ram::pad_held, held);
      call(at::demo_record_step);
    }
  }
  std::vector<uint8_t> recorded() {
    std::vector<uint8_t> out;
    // demo_index is the number of bytes written so far, so the vector holds exactly the finished
    // records.
    for (uint32_t i = 0; i < ram16(ram::demo_index); ++i) out.push_back(ram8(ram::demo_buffer + i));
    return out;
  }
  // Puts a stream for demo 2 at $070000.
  void stream(const std::vector<uint8_t>& bytes) {
    // 0x005758 + 8 is entry 2 of a table of 32-bit stream pointers, matching demo_number 2 set
    // below.
    rom_w32(0x005758 + 8, 0x070000);
    rom_bytes(0x070000, bytes);
    ram_w16(ram::demo_number, 2);
  }
  // One playback frame with the player's own pad bytes.
  void play(uint8_t held = 0, uint8_t pressed = 0) {
    ram_w8(ram::pad_held, held);
    ram_w8(ram::pad_pressed, pressed);
    call(at::pad_demo_playback);
  }
};

TEST_F(DemoTest, LongRunsSplitAt256Frames) {
  ram_w16(ram::frame_counter, 0x1234);
  ram_w16(ram::random_value, 0x5678);
  // Worked example: 600 frames of 0x08 become (0x08,0xFF) twice for 256 frames each, then 88
  // frames left as count 87. The count is frames minus one, and the last run is written only when
  // the 0x00 frame changes the byte.
  record(0x08, 600);
  record(0x00, 1);
  EXPECT_EQ(recorded(), (std::vector<uint8_t>{0x08, 0xFF, 0x08, 0xFF, 0x08, 87}));
  EXPECT_EQ(ram16(ram::frame_counter), 0) << "restarted with the recording";
  EXPECT_EQ(ram16(ram::random_value), 0);
}

TEST_F(DemoTest, ChangesEndRecordsAndTheBufferStopsFull) {
  record(0x01, 3);
  record(0x02, 1);
  record(0x01, 1);
  // Three frames of 0x01 give count 2 and one frame of 0x02 gives count 0; the final 0x01 run is
  // still open and not yet in the buffer.
  EXPECT_EQ(recorded(), (std::vector<uint8_t>{0x01, 2, 0x02, 0}));
  // Alternating 0 and 1 closes a record every frame until demo_index reaches 0x700, where it
  // stays.
  for (int i = 0; i < 2000; ++i) record(static_cast<uint8_t>(i & 1), 1);
  EXPECT_EQ(ram16(ram::demo_index), 0x700);
  RamSnapshot before = ram_snapshot();
  record(0x40, 5);
  EXPECT_TRUE(ram_changes_outside(before, {{ram::pad_held, ram::pad_held}, {0xFFFDF0, 0xFFFDFF}}).empty())
      << "nothing written past the buffer";
}

TEST_F(DemoTest, PlaybackSuppliesEachRecordForCountPlusOneFrames) {
  // Each record lasts count+1 frames: 0x01 for 2, 0x09 for 1, 0x00 for 3, six frames in all.
  // Pressed is the bits new since the previous frame, so 0x09 after 0x01 gives 0x08.
  stream({0x01, 1, 0x09, 0, 0x00, 2});
  std::vector<std::pair<uint8_t, uint8_t>> seen;  // held, pressed
  for (int i = 0; i < 6; ++i) {
    play();
    seen.push_back({ram8(ram::pad_held), ram8(ram::pad_pressed)});
  }
  std::vector<std::pair<uint8_t, uint8_t>> want = {{0x01, 0x00}, {0x01, 0x00}, {0x09, 0x08},
                                                   {0x00, 0x00}, {0x00, 0x00}, {0x00, 0x00}};
  EXPECT_EQ(seen, want) << "the first record's buttons are not newly pressed";
  EXPECT_EQ(ram16(ram::demo_end_request), 0);
}

TEST_F(DemoTest, PlayersStartStaysAndEndsTheDemo) {
  stream({0x04, 5});
  // Of the player's 0x43 held bits none reach pad_held; the stream's 0x04 replaces them.
  play(0x43, 0x41);
  EXPECT_EQ(ram8(ram::pad_held), 0x04);
  // This time the player's 0x80 is kept and ORed with the stream's 0x04 into 0x84, and a player's
  // Start gives end request 2.
  play(0xC3, 0x80);
  EXPECT_EQ(ram8(ram::pad_held), 0x84);
  EXPECT_EQ(ram8(ram::pad_pressed), 0x80);
  EXPECT_EQ(ram16(ram::demo_end_request), 2) << "a player's Start ends the demo with 2";
}

TEST_F(DemoTest, StreamStartEndsWithOneAndTheLimitBeforeInput) {
  // Frame one plays 0x00 and frame two plays 0x80, a Start newly held by the stream.
  stream({0x00, 0, 0x80, 3});
  play();
  play();
  EXPECT_EQ(ram16(ram::demo_end_request), 1) << "a Start newly held by the stream";
  // At the position limit the frame ends the demo before applying input.
  ram_w16(ram::demo_index, 0x700);
  ram_w16(ram::demo_run, 0);
  ram_w16(ram::demo_end_request, 0);
  play(0x83, 0x80);
  EXPECT_EQ(ram16(ram::demo_end_request), 1) << "the limit wins over the player's Start in that frame";
  EXPECT_EQ(ram8(ram::pad_held), 0x80);
}

}  // namespace VXM_TEST_FILE
}  // namespace
