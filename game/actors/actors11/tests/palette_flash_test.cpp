// The palette flash: the entries of its list and how long each stays, the
// display timer beside them, the finish and the delete, the list chosen by
// the substate at each entry change, and palette script opcode 4.
#include <string>

#include "wave_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int FLASH = 12;
constexpr uint16_t FLASH_TYPE = 186;  // any type: the handler is run by address
constexpr uint32_t BLOCKS = 0x060000;  // colour block k at BLOCKS + 32 k, colour i = $100 k + i

uint32_t block(int k) { return BLOCKS + 32u * static_cast<uint32_t>(k); }

class PaletteFlashTest : public WaveTest {
 protected:
  void SetUp() override {
    WaveTest::SetUp();
    for (int k = 0; k < 16; ++k)
      for (int i = 0; i < 16; ++i) image().word(block(k) + 2u * i, static_cast<uint32_t>(0x100 * k + i));
    image().state_table(rom::PALETTE_FLASH_STATE_TABLE, {0x03B284, 0x03B2EA, 0x03B2FC});
    // List B (substate 0): blocks 1/2 for 2 frames, 3/4 for 1, 5/6 for 3.
    list(rom::PALETTE_FLASH_LIST_B, {{1, 1, 2}, {0, 3, 4}, {2, 5, 6}});
    // List A: blocks 9/10, 11/12, 13/14, one frame each.
    list(rom::PALETTE_FLASH_LIST_A, {{0, 9, 10}, {0, 11, 12}, {0, 13, 14}});
    install();
  }
  struct Entry {
    int16_t frames_less_one;
    int line2, line3;
  };
  void list(uint32_t at, std::initializer_list<Entry> entries) {
    uint32_t p = at;
    for (const Entry& e : entries) {
      image().word(p, static_cast<uint16_t>(e.frames_less_one)).lng(p + 2, block(e.line2)).lng(p + 6, block(e.line3));
      p += 10;
    }
    image().word(p, 0xFFFF);
  }
  HandlerRun frame(int frames = 1) { return run(at::actor_palette_flash, FLASH, frames); }
  // The block in a palette line: its first colour's block number, -1 if
  // the line does not hold one whole block.
  static int line_block(uint32_t line) {
    const uint16_t first = ram16(line);
    for (uint32_t i = 0; i < 16; ++i)
      if (ram16(line + 2 * i) != ((first & 0xFF00) | i)) return -1;
    return first >> 8;
  }
};

// Each entry whose word is d shows for d + 1 frames; the backdrop takes the
// line-3 block's first colour; the end word moves on to the finish.
TEST_F(PaletteFlashTest, ListEntriesShowForTheirFrameCountThenTheFinish) {
  struct Row {
    int line2, line3;
    bool upload;  // palette_dirty bit 0 set in this frame
    uint16_t state;
  };
  const Row rows[] = {
      {1, 2, true, 0}, {1, 2, false, 0}, {3, 4, true, 0}, {5, 6, true, 0},
      {5, 6, false, 0}, {5, 6, false, 0}, {5, 6, false, 1},
  };
  SlotBuilder(FLASH).type(FLASH_TYPE).timer(100);
  for (size_t f = 0; f < std::size(rows); ++f) {
    SCOPED_TRACE(f + 1);
    ram_w8(ram::palette_dirty, 0);
    frame();
    EXPECT_EQ(line_block(ram::palette_line_2), rows[f].line2);
    EXPECT_EQ(line_block(ram::palette_line_3), rows[f].line3);
    EXPECT_EQ(ram16(ram::palette_buffer), 0x100u * static_cast<uint32_t>(rows[f].line3));
    EXPECT_EQ(ram8(ram::palette_dirty), rows[f].upload ? 1u : 0u);
    EXPECT_EQ(slot_get(FLASH, obj::state), rows[f].state);
  }
  EXPECT_EQ(slot_get(FLASH, pal_flash::next_entry), 3u);
  EXPECT_EQ(slot_get(FLASH, obj::timer), 93u);
  EXPECT_EQ(slot_get(FLASH, obj::hidden), 0u);
}

// The display timer runs beside the list: once out, the object is hidden
// and the timer held at 0, so the finish completes at once and the delete
// follows in the next frame.
TEST_F(PaletteFlashTest, DisplayTimerHidesTheObjectAndShortensTheFinish) {
  SlotBuilder(FLASH).type(FLASH_TYPE).timer(2);
  frame(2);
  EXPECT_EQ(slot_get(FLASH, obj::hidden), 0u) << "frame 2: timer 2 has reached 0";
  frame();
  EXPECT_EQ(slot_get(FLASH, obj::hidden), 1u) << "frame 3";
  EXPECT_EQ(slot_get(FLASH, obj::timer), 0u);
  frame(4);
  EXPECT_EQ(slot_get(FLASH, obj::state), 1u) << "frame 7: the end word";
  EXPECT_EQ(slot_get(FLASH, obj::timer), 0u);
  frame();
  EXPECT_EQ(slot_get(FLASH, obj::state), 2u) << "frame 8: the finish at once";
  EXPECT_TRUE(frame().freed) << "frame 9";
}

TEST_F(PaletteFlashTest, FinishWaitsForTheDisplayTimer) {
  SlotBuilder(FLASH).type(FLASH_TYPE).state(1).timer(3);
  frame(3);
  EXPECT_EQ(slot_get(FLASH, obj::state), 1u);
  EXPECT_EQ(slot_get(FLASH, obj::hidden), 0u);
  frame();
  EXPECT_EQ(slot_get(FLASH, obj::state), 2u);
  EXPECT_EQ(slot_get(FLASH, obj::hidden), 1u);
  EXPECT_TRUE(frame().freed);
}

// The substate is read at each entry change: a change mid-list switches to
// the other list at the same index.
TEST_F(PaletteFlashTest, SubstateChoosesTheListAtEachEntryChange) {
  SlotBuilder(FLASH).type(FLASH_TYPE).timer(100).substate(3);
  frame();
  EXPECT_EQ(line_block(ram::palette_line_2), 9);
  SlotBuilder(FLASH, SlotBuilder::keep).substate(0);
  frame();
  EXPECT_EQ(line_block(ram::palette_line_2), 3) << "list B's second entry";
  SlotBuilder(FLASH, SlotBuilder::keep).substate(1);
  frame();
  EXPECT_EQ(line_block(ram::palette_line_2), 13) << "list A's third entry";
}

TEST_F(PaletteFlashTest, EndWordOnTheFirstFrameLeavesThePaletteAlone) {
  for (uint32_t i = 0; i < 64; ++i) ram_w16(ram::palette_buffer + 2 * i, 0x0EEE);
  SlotBuilder(FLASH).type(FLASH_TYPE).timer(100).field(pal_flash::next_entry, 3);
  frame();
  EXPECT_EQ(slot_get(FLASH, obj::state), 1u);
  EXPECT_EQ(ram8(ram::palette_dirty), 0u);
  for (uint32_t i = 0; i < 64; ++i) EXPECT_EQ(ram16(ram::palette_buffer + 2 * i), 0x0EEEu) << i;
}

// Palette script 0 at opcode 4 ends the object in any state, at once.
TEST_F(PaletteFlashTest, PaletteScriptOpcodeFourEndsItAtOnce) {
  for (uint16_t opcode : {3, 4, 5}) {
    for (uint16_t state : {0, 1, 2}) {
      SCOPED_TRACE(std::to_string(opcode) + " in state " + std::to_string(state));
      ram_w16(ram::palette_scripts, opcode);
      ram_w8(ram::palette_dirty, 0);
      SlotBuilder(FLASH).type(FLASH_TYPE).state(state).timer(50);
      EXPECT_EQ(frame().freed, opcode == 4 || state == 2);
      if (state == 0) {
        EXPECT_EQ(ram8(ram::palette_dirty), opcode == 4 ? 0u : 1u) << "an entry loads unless it ended";
      }
    }
  }
}

TEST_F(PaletteFlashTest, OtherStateOffsetIsAComputedJump) {
  const uint32_t elsewhere = rom::PALETTE_FLASH_STATE_TABLE + 0x40;
  stub(elsewhere);
  image().state_table(rom::PALETTE_FLASH_STATE_TABLE, {0x03B284, 0x03B2EA, elsewhere});
  install();
  SlotBuilder(FLASH).type(FLASH_TYPE).state(2);
  frame();
  ASSERT_EQ(calls_at(elsewhere).size(), 1u);
  EXPECT_EQ(calls_at(elsewhere)[0].cpu.a[1] & 0xFFFFFF, slot::address(FLASH));
}

}  // namespace VXM_TEST_FILE
}  // namespace
