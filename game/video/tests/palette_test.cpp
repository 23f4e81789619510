// Palette scripts, fades, the upload's fade-out and the background flash as
// frame-by-frame tables, with the opcode table permuted.
#include "game/video/tests/video_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Image address that start() writes each script to; UploadFadeOutOver37Uploads also stores a lone
// $FF there.
constexpr uint32_t SCRIPT = 0x031000;
// Record 0 sits at the start of the script area, and record 1 follows 16 bytes later (REC0 + 16).
// A record's first word holds its opcode, and the tests read 0 as idle.
constexpr uint32_t REC0 = ram::palette_scripts;

class PaletteTest : public VideoTest {
 protected:
  // Points A0 at the record and A1 at the script's first byte, which is the opcode, then calls the
  // starter. A record that is still busy is not restarted (see BusyRecordIsNotRestarted), so tests
  // that start again clear the scripts first.
  void start(const std::vector<uint8_t>& script, uint32_t record = REC0) {
    rom_bytes(SCRIPT, script);
    cpu().a[0] = record;
    cpu().a[1] = SCRIPT;
    call(at::pal_start_script_at);
  }
  // One call to pal_run_scripts stands for one frame, so frame counts in these tests are counts of
  // calls.
  void frame() { call(at::pal_run_scripts); }
  // Colour i is word i of the palette buffer: blue sits at bits 8-11 and green at bits 4-7, as the
  // shifts in the tests below use.
  uint16_t colour(int i) { return ram16(ram::palette_buffer + 2 * static_cast<uint32_t>(i)); }
};

TEST_F(PaletteTest, FadeInRaisesEachComponentOnItsTurn) {
  // Each row gives the blue value after each of the eight frames. From 0 toward 6, blue stays 0
  // for five frames, then climbs 2, 4, 6. From 14 toward 4, it holds at 14 until the seventh frame
  // drops it to 4.
  struct Case { int from, target; std::vector<int> steps; } cases[] = {
      {0, 14, {0, 2, 4, 6, 8, 10, 12, 14}}, {0, 6, {0, 0, 0, 0, 0, 2, 4, 6}},
      {0, 2, {0, 0, 0, 0, 0, 0, 0, 2}},     {14, 4, {14, 14, 14, 14, 14, 14, 4, 4}},
      {0, 0, {0, 0, 0, 0, 0, 0, 0, 0}}};
  for (const Case& c : cases) {
    ram_w16(ram::palette_buffer + 4, static_cast<uint32_t>(c.from << 8));  // blue of colour 2
    rom_w16(rom::PALETTE_TABLE + 0x40, static_cast<uint32_t>(c.target << 8));
    // Opcode 4 with delay 0 and one run: count byte 0 (one colour), table offset $0040,
    // destination byte 4 (colour 2).
    start({4, 0, 0, 0x00, 0x40, 4, 0xFF});
    for (int s = 0; s < 8; ++s) {
      frame();
      EXPECT_EQ(colour(2), c.steps[s] << 8) << c.from << "->" << c.target << " step " << s;
    }
    EXPECT_EQ(ram16(REC0), 0) << "idle after the eighth step";
  }
}

// $0EEE loses 2 in every component each frame and reaches 0 on the seventh frame. The record
// clears only after the eighth.
TEST_F(PaletteTest, FadeOutAndBlendTables) {
  ram_w16(ram::palette_buffer + 0x0A, 0x0EEE);
  start({5, 0, 0, 0x0A, 0xFF});  // one colour at byte $0A: colour 5
  const uint16_t out[] = {0x0CCC, 0x0AAA, 0x0888, 0x0666, 0x0444, 0x0222, 0x0000, 0x0000};
  for (int s = 0; s < 8; ++s) {
    EXPECT_NE(ram16(REC0), 0);
    frame();
    EXPECT_EQ(colour(5), out[s]) << s;
  }
  EXPECT_EQ(ram16(REC0), 0);

  // Blend steps are uneven; for example, 0 toward 14 goes 1, 3, 6, 10, 12, 13, 13, 14.
  struct Case { int from, target; int steps[8]; } cases[] = {
      {0, 14, {1, 3, 6, 10, 12, 13, 13, 14}}, {14, 0, {12, 9, 5, 2, 0, 0, 0, 0}}, {4, 10, {4, 5, 6, 8, 9, 9, 9, 10}}};
  for (const Case& c : cases) {
    ram_w16(ram::palette_buffer + 6, static_cast<uint32_t>(c.from << 4));  // green of colour 3
    ram_w16(0xFF1000, static_cast<uint32_t>(c.target << 4));
    // Opcode 6, delay 0, then a run of count word 0, source long $00FF1000 and destination word 6
    // (colour 3), closed by the word end mark $FFFF.
    start({6, 0, 0x00, 0x00, 0x00, 0xFF, 0x10, 0x00, 0x00, 0x06, 0xFF, 0xFF});
    for (int s = 0; s < 8; ++s) {
      frame();
      EXPECT_EQ(colour(3), c.steps[s] << 4) << c.from << "->" << c.target << " step " << s;
    }
    EXPECT_EQ(ram16(REC0), 0);
  }
}

// A delay of 2 spaces the steps 3 frames apart, starting on frame 1: 1, 4, ..., 22. Blend needs
// two $FF bytes because its end mark is a word.
TEST_F(PaletteTest, FadeDelayTimesTheStepsAndAnEmptyListStillTakesEight) {
  // Fade in, fade out and blend count their delay the same way; fade out
  // counts its steps in +8, the other two in +6.
  const std::vector<uint8_t> scripts[] = {{4, 2, 0xFF}, {5, 2, 0xFF}, {6, 2, 0xFF, 0xFF}};
  for (const std::vector<uint8_t>& script : scripts) {
    SCOPED_TRACE(int(script[0]));
    // The word that changes on each step: the run offset for fade out and the counter for the
    // other two.
    const uint32_t steps = REC0 + (script[0] == 5 ? palette_script::run_offset : palette_script::counter);
    ram_w16(REC0, 0);
    start(script);
    std::vector<int> step_frames;
    for (int f = 1; f <= 30; ++f) {
      uint16_t before = ram16(steps);
      frame();
      // The frame that clears the record counts as the eighth step, because the progress word may
      // not move on that frame.
      if (ram16(REC0) == 0 || ram16(steps) != before) step_frames.push_back(f);
      if (ram16(REC0) == 0) break;
    }
    EXPECT_EQ(step_frames, (std::vector<int>{1, 4, 7, 10, 13, 16, 19, 22}));
  }
}

// With delay 3, each run shows for delay + 1 = 4 frames, so colour 1 changes on frames 1, 5, 9 and
// 13.
TEST_F(PaletteTest, CycleScriptFrameByFrame) {
  rom_w16(rom::PALETTE_TABLE + 0x10, 0x0111);
  rom_w16(rom::PALETTE_TABLE + 0x12, 0x0222);
  // delay 3, two passes: run A (colour 1 = $0111) $FE run B (colour 1 = $0222) $FF.
  for (uint8_t passes : {2, 0}) {
    ram_w16(ram::palette_buffer + 2, 0);
    // Bytes: opcode 2, delay 3, pass count, then each run as count byte, table offset word and
    // destination byte, with $FE between runs.
    start({2, 3, passes, 0, 0x00, 0x10, 2, 0xFE, 0, 0x00, 0x12, 2, 0xFF});
    std::vector<std::pair<int, uint16_t>> changes;
    uint16_t last = 0;
    for (int f = 1; f <= 20; ++f) {
      // The dirty byte is cleared before each frame so that the check below sees that frame's own
      // upload request.
      ram_w8(ram::palette_dirty, 0);
      frame();
      if (passes == 0 || f <= 13) {
        EXPECT_EQ(ram8(ram::palette_dirty) & 1, 1) << "every active frame uploads, frame " << f;
      }
      if (colour(1) != last) changes.emplace_back(f, last = colour(1));
      // During the second of two passes, the counter reads 1.
      if (passes == 2 && f > 5 && f < 13) {
        EXPECT_EQ(ram16(REC0 + palette_script::counter), 1);
      }
      if (passes == 2 && f == 13) {
        EXPECT_EQ(ram16(REC0), 0) << "finished after run B";
      }
    }
    std::vector<std::pair<int, uint16_t>> expected = {{1, 0x0111}, {5, 0x0222}, {9, 0x0111}, {13, 0x0222}};
    if (passes == 0) expected.emplace_back(17, 0x0111);
    EXPECT_EQ(changes, expected) << "passes " << int{passes};
    if (passes == 0) {
      EXPECT_EQ(ram16(REC0 + palette_script::counter), 0);
    }
    // Clearing here lets the next case's start take the record, which a busy record would refuse.
    call(at::pal_clear_scripts);
  }
}

// The dispatcher reads the handler from the opcode table in the image.
TEST_F(PaletteTest, OpcodesSelectHandlersThroughTheImageTable) {
  // The table is permuted: opcode 1 now reaches the fade-out handler and opcode 5 the set handler.
  rom_w32(rom::PALETTE_OPCODE_TABLE + 4 * 1, at::pal_op_fade_out);
  rom_w32(rom::PALETTE_OPCODE_TABLE + 4 * 5, at::pal_op_set);
  rom_w16(rom::PALETTE_TABLE + 0x20, 0x0ABC);
  ram_w16(ram::palette_buffer, 0x0EEE);
  // With the fade-out handler: delay 0, count 0, destination byte 0, so colour 0 drops from $0EEE
  // to $0CCC in one frame.
  start({1, 0, 0, 0, 0xFF});     // opcode 1 now fades out
  frame();
  EXPECT_EQ(colour(0), 0x0CCC);
  call(at::pal_clear_scripts);
  // With the set handler, the bytes are count 0, table offset $0020 and destination 2, so colour 1
  // gets $0ABC and the record is idle after one frame.
  start({5, 0, 0x00, 0x20, 2, 0xFF});  // opcode 5 now sets colours
  frame();
  EXPECT_EQ(colour(1), 0x0ABC);
  EXPECT_EQ(ram16(REC0), 0);
}

TEST_F(PaletteTest, BusyRecordIsNotRestarted) {
  start({2, 0, 0, 0xFF});
  uint32_t pos = ram32(REC0 + palette_script::script_pos);
  // A marker in bytes 12-15 of record 0, which the refused start must leave as they are.
  ram_w32(REC0 + 12, 0x12345678);
  cpu().a[0] = REC0;
  cpu().a[1] = 0x032000;
  call(at::pal_start_script_at);
  EXPECT_EQ(cpu().a[1], 0x032000u);
  EXPECT_EQ(ram32(REC0 + palette_script::script_pos), pos);
  EXPECT_EQ(ram32(REC0 + 12), 0x12345678u) << "bytes 12-15 are not the script's";
}

// The upload's fade-out while records 0 and 1 hold opcodes 4 and 6.
TEST_F(PaletteTest, UploadFadeOutOver37Uploads) {
  rom_bytes(SCRIPT, {0xFF});
  for (uint32_t i = 0; i < 64; ++i) ram_w16(ram::palette_buffer + 2 * i, 0x0EEE);
  ram_w16(REC0, 4);
  ram_w16(REC0 + 16, 6);
  for (int n = 1; n <= 37; ++n) {
    clear_log();
    call(at::pal_upload);
    VdpModel m = vdp();
    // All 64 colours hold $0EEE, so CRAM 0 and CRAM 5 must match the same stage: $0666 for uploads
    // 1-15, $0222 for 16-31, and 0 from 32 on.
    uint16_t want = n <= 15 ? 0x0666 : n <= 31 ? 0x0222 : 0x0000;
    EXPECT_EQ(m.cram[5], want) << "upload " << n;
    EXPECT_EQ(m.cram[0], want) << "upload " << n;
    // Only upload 37 zeroes the buffer itself.
    EXPECT_EQ(ram16(ram::palette_buffer + 10), n < 37 ? 0x0EEE : 0) << "the buffer itself is never darkened";
  }
  EXPECT_EQ(sound_requests, std::vector<uint32_t>{0x06E0});
  EXPECT_EQ(ram16(REC0), 0);
  EXPECT_EQ(ram16(REC0 + 16), 0);
  EXPECT_EQ(ram16(ram::palette_target), 0);
}

TEST_F(PaletteTest, UploadWithDirtyBitClearTouchesNothing) {
  // A non-zero marker shows whether the upload zeroes the fade work long.
  ram_w32(ram::palette_fade_work, 0x00020005);
  call(at::pal_vblank_upload);
  EXPECT_TRUE(log().empty());
  EXPECT_EQ(ram32(ram::palette_fade_work), 0x00020005u);
  ram_w8(ram::palette_dirty, 1);
  call(at::pal_vblank_upload);
  EXPECT_EQ(ram8(ram::palette_dirty), 0);
  EXPECT_EQ(ram32(ram::palette_fade_work), 0u);
  EXPECT_EQ(vdp().dma_transfers, 1);
  // A console whose version register has bit 6 set runs $06EF passes of a
  // DBF loop first: that many more instructions; the upload is the same.
  uint64_t counts[2];
  // Version byte $80 against $C0, which differ only in bit 6.
  for (int pal = 0; pal < 2; ++pal) {
    SCOPED_TRACE(pal);
    fake_devices().version = pal ? 0xC0 : 0x80;
    ram_w8(ram::palette_dirty, 1);
    clear_log();
    const uint64_t before = g_machine.insn_count;
    call(at::pal_vblank_upload);
    counts[pal] = g_machine.insn_count - before;
    EXPECT_EQ(ram8(ram::palette_dirty), 0);
    EXPECT_EQ(vdp().dma_transfers, 1);
  }
  // The counter is loaded with $06EE, and DBF runs $06EE + 1 = $06EF passes. Adding the load
  // itself gives 1 + $06EF extra instructions.
  EXPECT_EQ(counts[1] - counts[0], 1u + 0x06EF) << "move.w #$06EE,d4 and the passes";
}

// A list without its end mark stops after the run limit instead of walking
// on through memory; only the palette area and what follows it in RAM is
// written, through the bus.
TEST_F(PaletteTest, RunListWithoutEndMarkStops) {
  // Header: opcode, delay 0, then 1. The 400 four-byte runs that follow have no $FF anywhere.
  for (uint8_t op : {1, 2, 4, 5}) {
    std::vector<uint8_t> script = {op, 0, 1};
    for (int i = 0; i < 400; ++i) script.insert(script.end(), {0x00, 0x00, 0x20, 0x02});
    rom_bytes(SCRIPT, script);
    RamSnapshot before = ram_snapshot();
    cpu().a[0] = REC0;
    cpu().a[1] = SCRIPT;
    call(at::pal_start_script_at);
    frame();
    // The permitted writes are 256 bytes of records, 512 bytes of palette buffer, the dirty byte,
    // and 64 bytes of stack just below $FFFE00.
    EXPECT_TRUE(ram_changes_outside(before, {{ram::palette_scripts, ram::palette_scripts + 0xFF},
                                             {ram::palette_buffer, ram::palette_buffer + 0x1FF},
                                             {ram::palette_dirty, ram::palette_dirty},
                                             {0xFFFE00 - 0x40, 0xFFFDFF}}).empty()) << int{op};
    call(at::pal_clear_scripts);
  }
}

// The word-run lists of the long cycle and the blend stop the same way:
// runs 0-254 go to colour 0, run 255 (the last one walked) to colour 2,
// the runs past the limit to colour 1, which keeps its value. The record
// stays busy; the long cycle has counted the 256 runs in its offset.
TEST_F(PaletteTest, WordRunListWithoutEndMarkStops) {
  constexpr uint32_t SOURCE = 0x032000;
  rom_w16(SOURCE, 0x0222);
  struct Case { uint8_t op; std::vector<uint8_t> head; uint16_t colour2; uint32_t progress; uint16_t steps; } cases[] = {
      {3, {3, 0, 0, 0}, 0x0222, palette_script::run_offset, 256 * 8},  // delay, pass count
      {6, {6, 0}, 0x0CCC, palette_script::counter, 0},                 // delay; one eighth of the way
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.op});
    std::vector<uint8_t> script = c.head;
    for (int i = 0; i < 400; ++i) {
      // Destination byte offsets 0, 4 and 2 pick colours 0, 2 and 1.
      const uint8_t dest = i < 255 ? 0 : i == 255 ? 4 : 2;
      script.insert(script.end(), {0x00, 0x00, 0x00, 0x03, 0x20, 0x00, 0x00, dest});  // one colour from SOURCE
    }
    for (int i = 0; i < 3; ++i) ram_w16(ram::palette_buffer + 2 * i, 0x0EEE);
    RamSnapshot before = ram_snapshot();
    start(script);
    frame();
    EXPECT_EQ(colour(2), c.colour2);
    EXPECT_EQ(colour(1), 0x0EEE) << "no run past the limit is walked";
    EXPECT_EQ(ram16(REC0), c.op);
    // The long cycle has walked 256 eight-byte runs, so its run offset is 256 × 8 = 2048.
    EXPECT_EQ(ram16(REC0 + c.progress), c.steps);
    EXPECT_TRUE(ram_changes_outside(before, {{ram::palette_scripts, ram::palette_scripts + 0xFF},
                                             {ram::palette_blend_start, ram::palette_blend_start + 0x7F},
                                             {ram::palette_buffer, ram::palette_buffer + 0x7F},
                                             {ram::palette_dirty, ram::palette_dirty},
                                             STACK_BYTES}).empty());
    call(at::pal_clear_scripts);
  }
}

TEST_F(PaletteTest, LoadTableLines) {
  for (uint32_t n = 0; n < 6; ++n)
    for (uint32_t c = 0; c < 16; ++c) rom_w16(rom::PALETTE_TABLE + 32 * n + 2 * c, 0x100 * n + c);
  cpu().d[0] = 0x04040405;
  call(at::pal_load_table_lines);
  EXPECT_EQ(cpu().d[0], 0x04040405u);
  for (uint32_t line = 0; line < 4; ++line) {
    // The line numbers used are recorded per palette line, one word each.
    EXPECT_EQ(ram16(ram::pal_line_numbers + 2 * line), line < 3 ? 4 : 5);
    EXPECT_EQ(colour(static_cast<int>(16 * line + 7)), (line < 3 ? 0x400 : 0x500) + 7);
  }
  EXPECT_EQ(ram8(ram::palette_dirty) & 1, 1);
}

// flash_timer written as 7: the phases 3, 2, 1, 0, 3, 2, 1 over seven frames.
TEST_F(PaletteTest, FlashFrameByFrame) {
  // The timer counts down by one per call. The call that finds 0 writes nothing and leaves the
  // dirty byte clear.
  ram_w16(ram::flash_timer, 7);
  // A value of -1 means no device access on that frame. Otherwise the value is CRAM colour 0 after
  // the frame, which alternates between $0000 and $0AAA.
  const int cram0[] = {-1, 0x0000, 0x0AAA, -1, -1, 0x0000, 0x0AAA, -1};
  for (int f = 0; f < 8; ++f) {
    clear_log();
    ram_w8(ram::palette_dirty, 0);
    call(at::pal_flash_step);
    if (f == 7) {
      EXPECT_TRUE(log().empty());
      EXPECT_EQ(ram8(ram::palette_dirty), 0);
      break;
    }
    VdpModel m = vdp();
    if (cram0[f] < 0) {
      EXPECT_TRUE(log().empty()) << f;
    }
    if (cram0[f] >= 0) {
      EXPECT_EQ(m.cram[0], cram0[f]) << f;
      // A frame that writes CRAM ends by writing mode register 2 with bit 6 cleared. The shadow
      // copy still holds TEST_MODE2 at the end.
      EXPECT_EQ(log().back(), (DevAccess{'W', CTRL, TEST_MODE2 & 0xFFBF})) << f;
    }
    EXPECT_EQ(ram8(ram::palette_dirty) & 1, 1) << f;
    EXPECT_EQ(ram16(ram::flash_timer), 6 - f);
  }
  EXPECT_EQ(ram16(ram::vdp_mode2_shadow), TEST_MODE2);
}

// Long runs from any address, word markers and a word pass count.
TEST_F(PaletteTest, LongCycleScriptStepsItsRunsAndCountsWordPasses) {
  rom_w16(0x031800, 0x0AAA);
  rom_w16(0x031804, 0x0BBB);
  rom_w16(0x031806, 0x0CCC);
  for (uint16_t passes : {uint16_t(2), uint16_t(0x0101), uint16_t(0)}) {
    SCOPED_TRACE(passes);
    // delay 1; run A: colour 2 from $031800 | $FFFE | run B: colours 1-2 from $031804 | $FFFF.
    start({3, 1, static_cast<uint8_t>(passes >> 8), static_cast<uint8_t>(passes),
           0x00, 0x00, 0x00, 0x03, 0x18, 0x00, 0x00, 0x04,
           0xFF, 0xFE,
           0x00, 0x01, 0x00, 0x03, 0x18, 0x04, 0x00, 0x02,
           0xFF, 0xFF});
    ram_w16(ram::palette_buffer + 2, 0);
    ram_w16(ram::palette_buffer + 4, 0);
    std::vector<std::pair<int, uint16_t>> changes;
    uint16_t last = 0;
    int finished = 0;
    // Delay 1 gives one run every 2 frames. A pass covers run A, run B and the list end, so a pass
    // count of p ends on frame 4p - 1: for $0101 (257 passes), that is frame 1027, inside 1100.
    for (int f = 1; f <= 1100 && !finished; ++f) {
      frame();
      if (f <= 8 && colour(2) != last) changes.emplace_back(f, last = colour(2));
      if (f == 3) {
        EXPECT_EQ(colour(1), 0x0BBB);
        // Run B's two colours come from $031804: $0BBB for colour 1 and $0CCC for colour 2.
        EXPECT_EQ(ram16(REC0 + palette_script::run_offset), 0) << "the end of the list starts the next pass";
      }
      if (f == 1) {
        EXPECT_EQ(colour(1), 0);
        // Ten bytes: the 8-byte run (count word, source long, destination word) and the 2-byte
        // $FFFE marker.
        EXPECT_EQ(ram16(REC0 + palette_script::run_offset), 10) << "one run and the step marker";
      }
      if (ram16(REC0) == 0) finished = f;
    }
    EXPECT_EQ(changes, (std::vector<std::pair<int, uint16_t>>{{1, 0x0AAA}, {3, 0x0CCC}, {5, 0x0AAA}, {7, 0x0CCC}}));
    if (passes == 0) {
      EXPECT_EQ(finished, 0) << "a pass count of 0 repeats for ever";
      EXPECT_EQ(ram16(REC0 + palette_script::counter), 0);
    } else {
      EXPECT_EQ(finished, 4 * passes - 1) << "ends at the list end of its last pass";
    }
    call(at::pal_clear_scripts);
  }
}

TEST_F(PaletteTest, FifteenColourFillAndCopy) {
  for (uint32_t i = 0; i < 16; ++i) {
    ram_w16(ram::palette_buffer + 2 * i, 0x0111);
    rom_w16(0x031900 + 2 * i, static_cast<uint16_t>(0x0200 + i));
  }
  cpu().a[0] = 0xFFFF0000u | ram::palette_buffer;
  cpu().d[0] = 0x12345678;
  // Only D1's low word, $0EEE, is written into the 15 colours.
  cpu().d[1] = 0xABCD0EEE;
  call(at::pal_fill_15);
  for (uint32_t i = 0; i < 15; ++i) EXPECT_EQ(colour(static_cast<int>(i)), 0x0EEE) << i;
  EXPECT_EQ(colour(15), 0x0111);
  EXPECT_EQ(cpu().a[0], (0xFFFF0000u | ram::palette_buffer) + 30);
  // D0 ends as $0000FFFF, so neither half of $12345678 survives.
  EXPECT_EQ(cpu().d[0], 0x0000FFFFu);

  cpu().a[2] = 0x031900;
  cpu().a[3] = 0xFFFF0000u | (ram::palette_buffer + 32);
  cpu().d[0] = 0x12345678;
  call(at::pal_copy_15);
  for (uint32_t i = 0; i < 15; ++i) EXPECT_EQ(colour(16 + static_cast<int>(i)), 0x0200 + i) << i;
  // The copy writes 15 words, so colour 31, the sixteenth of the line, keeps its value of 0.
  EXPECT_EQ(colour(31), 0u);
  EXPECT_EQ(cpu().a[2], 0x031900u + 30);
  EXPECT_EQ(cpu().a[3], (0xFFFF0000u | (ram::palette_buffer + 32)) + 30);
  EXPECT_EQ(cpu().d[0], 0x0000FFFFu);
}

}  // namespace VXM_TEST_FILE
}  // namespace
