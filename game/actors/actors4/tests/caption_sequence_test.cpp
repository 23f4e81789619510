// The caption sequence: its set-up, the reveal of a row four pixels a frame,
// the waits, the palette wait, the clearing of the caption area and the end
// record, frame by frame on synthetic caption records.
#include <map>

#include "game/actors/actors4/tests/closing_screens_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int OBJ = 12;
constexpr int PARTNER = 3;
constexpr uint32_t SUBSTATES[] = {0x021B46, 0x021B52, 0x021B68, 0x021B80, 0x021B96, 0x021BA2};
constexpr uint32_t REC_ROW = 0x021D00, REC_PALETTE = 0x021D20, REC_CLEAR = 0x021D40, REC_END = 0x021D50;
constexpr uint32_t BLANK = ram::blank_line;

struct RevealCall {
  uint16_t tile, shown, vram;
  uint32_t cells;
  bool operator==(const RevealCall&) const = default;
};

class CaptionTest : public ClosingScreenTest {
 protected:
  void SetUp() override {
    ClosingScreenTest::SetUp();
    image()
        .state_table(rom::CAPTION_SUBSTATE_TABLE,
                     {SUBSTATES[0], SUBSTATES[1], SUBSTATES[2], SUBSTATES[3], SUBSTATES[4], SUBSTATES[5]})
        .state_table(rom::CAPTION_TABLE, {REC_ROW, REC_PALETTE, REC_CLEAR, REC_END})
        // A row of 10 pixels at $C300 followed by a 2-frame wait.
        .words(REC_ROW, {0x0C02, 10, 0xC300, 0x2101, 0x2102})
        // An empty row at $C400 that waits for the palette (bit 14) and 0 frames.
        .words(REC_PALETTE, {0x4000, 0, 0xC400})
        .words(REC_CLEAR, {0x8000, 5, 0})
        .words(REC_END, {0xFFFF, 0, 0});
    routines({{at::actor_caption_sequence, actor_caption_sequence},
              {at::caption_load, caption_load},
              {at::caption_reveal_step, caption_reveal_step},
              {at::caption_blank_rest, caption_blank_rest}});
    // The pattern generator: records what it was given, leaves A1 at the
    // row's address as the routine does.
    stub(at::tile_build_patterns, [this] {
      CpuBlock& c = cpu();
      reveals.push_back({static_cast<uint16_t>(c.d[4]), static_cast<uint16_t>(c.d[5]),
                         static_cast<uint16_t>(c.a[1]), c.a[2] & 0xFFFFFF});
      c.a[1] &= 0xFFFF;
    });
    install();
  }
  void frame() {
    run_handler(at::actor_caption_sequence, OBJ, 1, ManagerRegs{.move = false});
    EXPECT_EQ(cpu().a[1], 0xFF000000u | slot::address(OBJ));
  }
  std::vector<RevealCall> reveals;
};

TEST_F(CaptionTest, FirstCallSetsUpAndStartsTheFirstWait) {
  SlotBuilder(PARTNER).type(50).state(7).pos(5, 5);
  SlotBuilder(OBJ).type(230).pos(30, 40).field(obj::caption_index, 9);
  frame();
  EXPECT_EQ(debris, (std::vector<DebrisCall>{{3, 160, 384, 0x01FF, 0x01FF, 0x0179, 0, 0}}));
  EXPECT_EQ(strips, 1);
  EXPECT_EQ(services().cleared_slots, (std::vector<uint32_t>{slot::address(PARTNER)}));
  EXPECT_EQ(slot_get(PARTNER, obj::type), 376u);
  EXPECT_EQ(slot_get(PARTNER, obj::state), 0u);
  EXPECT_EQ(ram8(ram::player_hidden), 0xFFu);
  EXPECT_EQ(writes_to_vdp_ctrl(0x9200), 1);
  EXPECT_EQ(slot_get(OBJ, obj::caption_index), 0u);
  for (uint32_t i = 0; i < 41; ++i) ASSERT_EQ(ram8(BLANK + i), 0x20u) << i;
  EXPECT_EQ(ram8(BLANK + 41), 0xFFu);
  EXPECT_EQ(slot_get(OBJ, obj::state), 1u);
  EXPECT_EQ(slot_get(OBJ, obj::substate), 0u);
  EXPECT_EQ(slot_get(OBJ, obj::timer), 839u);  // 840, counted once in the same call

  // The first record loads in the 842nd call.
  for (int call = 2; call <= 841; ++call) frame();
  EXPECT_EQ(slot_get(OBJ, obj::substate), 1u);
  EXPECT_EQ(slot_get_signed(OBJ, obj::timer), -1);
  frame();
  EXPECT_EQ(slot_get(OBJ, obj::substate), 2u);
  EXPECT_EQ(slot_get(OBJ, obj::caption_record), REC_ROW);
}

TEST_F(CaptionTest, RowsRevealWaitClearAndEndFrameByFrame) {
  ram_w16(ram::palette_scripts, 0x0100);  // busy until frame 15
  SlotBuilder(OBJ).type(230).state(1).substate(0).timer(0);
  struct Expect {
    uint16_t substate;
    int16_t timer;
    uint16_t index, reveal_left;
  };
  // After each frame (1-based), as the steps' rules give it.
  const std::map<int, Expect> expect = {
      {1, {1, -1, 0, 0}},      // the wait runs out
      {2, {2, 2, 0, 10}},      // the row record: wait 2 (bits 10-13 ignored), width 10
      {3, {2, 2, 0, 6}},       {4, {2, 2, 0, 2}},   {5, {2, 2, 0, 0}},
      {6, {3, 2, 1, 0}},       // the rest of the row blanked
      {7, {0, 2, 1, 0}},       // no palette wait
      {9, {0, 0, 1, 0}},       {10, {1, -1, 1, 0}},  // the wait lasts 3 frames
      {11, {2, 0, 1, 0}},      // the empty row
      {12, {3, 0, 2, 0}},      {13, {4, 0, 2, 0}},  {14, {4, 0, 2, 0}},  // the palette is busy
      {15, {0, 0, 2, 0}},      {16, {1, -1, 2, 0}},
      {17, {5, 0, 2, 5}},      // the clear record
      {36, {5, 0, 2, 5}},      {37, {0, 64, 3, 5}},  // twenty rows
      {101, {0, 0, 3, 5}},     {102, {1, -1, 3, 5}},
      {103, {0, 0x3FF, 3, 0}},  // the end record (its wait bits load, unused)
  };
  for (int f = 1; f <= 110; ++f) {
    if (f == 15) ram_w16(ram::palette_scripts, 0);
    frame();
    auto it = expect.find(f);
    if (it == expect.end()) continue;
    SCOPED_TRACE(f);
    EXPECT_EQ(slot_get(OBJ, obj::substate), it->second.substate);
    EXPECT_EQ(slot_get_signed(OBJ, obj::timer), it->second.timer);
    EXPECT_EQ(slot_get(OBJ, obj::caption_index), it->second.index);
    EXPECT_EQ(slot_get(OBJ, obj::reveal_left), it->second.reveal_left);
    EXPECT_EQ(slot_get(OBJ, obj::state), f >= 103 ? 2u : 1u);
  }
  EXPECT_EQ(reveals, (std::vector<RevealCall>{{61, 4, 0xC300, REC_ROW + 6},
                                              {61, 8, 0xC300, REC_ROW + 6},
                                              {61, 10, 0xC300, REC_ROW + 6}}));
  // The blank after each row, then the twenty cleared rows.
  ASSERT_EQ(tiles.size(), 22u);
  EXPECT_EQ(tiles[0], (TileCall{BLANK + 1, 0, 0, 0xC302}));  // from cell 2 of the 10-pixel row
  EXPECT_EQ(tiles[1], (TileCall{BLANK, 0, 0, 0xC400}));
  for (uint32_t k = 0; k < 20; ++k) EXPECT_EQ(tiles[2 + k], (TileCall{BLANK, 0, 0, 0xC200 + 0x80 * k})) << k;
  // The end: the partner goes on, one sound, and only the debris runs on.
  EXPECT_EQ(ram16(slot::address(PARTNER) + obj::state), 2u);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x006B}));
  EXPECT_EQ(debris.size(), 110u);
}

TEST_F(CaptionTest, FinishedSequenceOnlyRainsDebris) {
  SlotBuilder(PARTNER).type(376).state(5);
  SlotBuilder(OBJ).type(230).state(2).substate(1).timer(0);
  const RamSnapshot before = ram_snapshot();
  for (int i = 0; i < 4; ++i) frame();
  EXPECT_EQ(debris.size(), 4u);
  EXPECT_TRUE(services().sounds.empty());
  EXPECT_TRUE(ram_changes_outside(before, {STACK_BYTES}).empty());
}

}  // namespace VXM_TEST_FILE
}  // namespace
