// The raster framework, the per-mode set-ups, the handlers at their image
// entries and the effect programs, through the port log and work RAM.
#include <cstring>

#include "game/common/ram_map.h"
#include "game/common/rom_tables.h"
#include "game/video/tests/video_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Fixture for the raster routines: pal_vblank_upload is replaced, raster_setup_every_line is
// replaced by a stub that stores hint_counter_to_set in raster_hint_counter, and all nine mode
// entries of the set-up and handler tables point at 0x022616 and 0x022700, so whichever
// raster_mode a test picks reaches those two addresses.
class RasterTest : public VideoTest {
 protected:
  void SetUp() override {
    VideoTest::SetUp();
    replace(at::pal_vblank_upload);
    replace(at::raster_setup_every_line, [] { ram_w16(ram::raster_hint_counter, hint_counter_to_set); });  // a set-up routine
    install();
    for (uint32_t m = 0; m < 9; ++m) {
      rom_w32(rom::RASTER_SETUP_TABLE + 4 * m, 0x022616);
      rom_w32(rom::RASTER_HANDLER_TABLE + 4 * m, 0x022700);
    }
  }
  // A static member so the capture-free stub lambda can read it; it keeps its value between tests,
  // so a test that relies on it sets it before the call.
  static inline uint16_t hint_counter_to_set = 0;
};

TEST_F(RasterTest, FrameSetupWithModeZeroTouchesNothing) {
  RamSnapshot before = ram_snapshot();
  call(at::raster_frame_setup);
  EXPECT_TRUE(log().empty());
  EXPECT_TRUE(calls().empty());
  // Only the range 0xFFFDF0-0xFFFDFF may change, the same range other tests here exempt around a
  // call.
  EXPECT_TRUE(ram_changes_outside(before, {{0xFFFDF0, 0xFFFDFF}}).empty());
}

// The set-up routine runs before register 10 is sent; the register-10 word
// is always a register-10 write, also for a counter outside 0-255.
TEST_F(RasterTest, FrameSetupEnablesTheInterruptAndLoadsRegisterTen) {
  // Only the counter's low byte reaches the register: 0xFFFB gives 0x8AFB and 0x0105 gives 0x8A05,
  // the high byte dropped.
  struct Case { uint16_t counter, word; } cases[] = {
      {0, 0x8A00}, {1, 0x8A01}, {64, 0x8A40}, {255, 0x8AFF}, {0xFFFB, 0x8AFB}, {0x0105, 0x8A05}};
  ram_w16(ram::raster_mode, 3);
  for (const Case& c : cases) {
    hint_counter_to_set = c.counter;
    clear_log();
    clear_calls();
    call(at::raster_frame_setup);
    EXPECT_EQ(call_addresses(), std::vector<uint32_t>{0x022616});
    // 0x8014, register 0 with its horizontal-interrupt enable bit set, always precedes the
    // register-10 word, and the stubbed set-up at 0x022616 has already run by then.
    EXPECT_EQ(log(), (std::vector<DevAccess>{w(CTRL, 0x8014), w(CTRL, c.word)})) << c.counter;
  }
}

TEST_F(RasterTest, InstallCopiesUpToTheEndWord) {
  const uint16_t code[] = {0x1111, 0x2222, 0x3333, 0xFFFF};
  // The fourth word 0xFFFF marks the end: the copy stops there without storing it, so hint_code+6
  // keeps 0xBEEF and A0 is left on the marker at 0x022706.
  for (int i = 0; i < 4; ++i) rom_w16(0x022700 + 2 * i, code[i]);
  ram_w16(ram::hint_code + 6, 0xBEEF);
  ram_w16(ram::raster_mode, 2);
  call(at::raster_install_handler);
  EXPECT_EQ(ram16(ram::hint_code), 0x1111);
  EXPECT_EQ(ram16(ram::hint_code + 4), 0x3333);
  EXPECT_EQ(ram16(ram::hint_code + 6), 0xBEEF);
  EXPECT_EQ(cpu().a[0], 0x022706u);
  // No end word: the copy stops at the end of hint_code.
  for (uint32_t a = 0x022700; a < 0x022900; a += 2) rom_w16(a, 0x4E71);
  // Without a marker the copy writes 120 words, up to hint_code+238, and the guard word at +240
  // stays.
  ram_w16(ram::hint_code + 240, 0xBEEF);
  call(at::raster_install_handler);
  EXPECT_EQ(ram16(ram::hint_code + 238), 0x4E71);
  EXPECT_EQ(ram16(ram::hint_code + 240), 0xBEEF);
}

TEST_F(RasterTest, OffAndReset) {
  // RAM is filled with 0xA5 so any word the routines leave alone reads 0xA5A5.
  std::memset(g_machine.m68k_ram, 0xA5, WORK_RAM_SIZE);
  ram_w16(ram::vdp_register_shadow, 0x8014);
  // raster_off sends 0x8004, register 0 with the interrupt bit clear, straight to the port without
  // updating the 0x8014 shadow, zeroes the six words 0xFFE002-0xFFE00D and leaves
  // raster_swap_armed and 0xFFE00E alone.
  call(at::raster_off);
  EXPECT_EQ(log(), std::vector<DevAccess>{w(CTRL, 0x8004)});
  EXPECT_EQ(ram16(ram::vdp_register_shadow), 0x8014);
  EXPECT_EQ(ram16(ram::raster_swap_armed), 0xA5A5);
  for (uint32_t a = 0xFFE002; a < 0xFFE00E; a += 2) EXPECT_EQ(ram16(a), 0);
  EXPECT_EQ(ram16(0xFFE00E), 0xA5A5);

  // raster_reset zeroes 0xFFE000-0xFFE203 as 129 longwords and leaves A0 just past them at
  // 0xFFE204.
  call(at::raster_reset);
  for (uint32_t a = 0xFFE000; a < 0xFFE204; a += 4) ASSERT_EQ(ram32(a), 0u);
  EXPECT_EQ(ram16(0xFFE204), 0xA5A5);
  EXPECT_EQ(cpu().a[0] & 0xFFFFFF, 0xFFE204u);
}

TEST_F(RasterTest, SurfaceSetUpsPlaceTheSwapLine) {
  // below is surface_level minus camera_y. Entry 0x022588 raises it to at least 31 (10 and -40
  // both give 31), keeps 32-215 and from 216 disarms with counter 0; entry 0x0225D4 keeps 0-207
  // and disarms from 208. Either way palette_dirty becomes 1 and 0x00445C is called once.
  struct Case { uint32_t entry; int16_t below; uint16_t counter; uint16_t armed; } cases[] = {
      {0x022588, 10, 31, 1},  {0x022588, 31, 31, 1},  {0x022588, 32, 32, 1}, {0x022588, 215, 215, 1},
      {0x022588, 216, 0, 0},  {0x022588, -40, 31, 1}, {0x0225D4, 0, 0, 1},   {0x0225D4, 10, 10, 1},
      {0x0225D4, 207, 207, 1}, {0x0225D4, 208, 0, 0}};
  for (const Case& c : cases) {
    ram_w16(ram::camera_y, 0x0300);
    ram_w16(ram::surface_level, static_cast<uint16_t>(0x0300 + c.below));
    ram_w8(ram::palette_dirty, 0);
    clear_calls();
    call(c.entry);
    EXPECT_EQ(ram16(ram::raster_hint_counter), c.counter) << c.entry << " " << c.below;
    EXPECT_EQ(ram16(ram::raster_swap_armed), c.armed) << c.entry << " " << c.below;
    EXPECT_EQ(ram8(ram::palette_dirty), 1);
    EXPECT_EQ(call_addresses(), std::vector<uint32_t>{0x00445C});
  }
}

TEST_F(RasterTest, StretchFillCountsDownFromTheFrameCounter) {
  // The 0xA5 fill makes the first entry the stretch fill leaves alone, 115, read 0xA5A5.
  std::memset(g_machine.m68k_ram, 0xA5, WORK_RAM_SIZE);
  ram_w16(ram::frame_counter, 0x0102);
  cpu().d[0] = 0x11111111;
  call(at::raster_setup_stretch);
  EXPECT_EQ(ram8(ram::palette_dirty), 1);
  EXPECT_EQ(ram16(ram::raster_counter), 112);
  EXPECT_EQ(ram16(ram::raster_hint_counter), 64);
  const uint32_t t = ram::raster_line_table;
  EXPECT_EQ(ram16(t + 2 * 16), 0);
  // From entry 17 each entry is one below the last, starting at the frame counter's low byte 2 and
  // wrapping in a byte: entry 19 is 0, entry 20 is 0xFF and entry 97 is (2 - 80) & 0xFF = 0xB2;
  // entries 16 and 114 are 0.
  EXPECT_EQ(ram16(t + 2 * 17), 2);
  EXPECT_EQ(ram16(t + 2 * 19), 0);
  EXPECT_EQ(ram16(t + 2 * 20), 0x00FF);
  EXPECT_EQ(ram16(t + 2 * 97), static_cast<uint16_t>((2 - 80) & 0xFF));
  EXPECT_EQ(ram16(t + 2 * 114), 0);
  EXPECT_EQ(ram16(t + 2 * 115), 0xA5A5);
  EXPECT_EQ(cpu().d[0], 0x11111111u);
}

TEST_F(RasterTest, HandlersAtTheirImageEntries) {
  // The counted handler: its last interrupt switches itself off.
  ram_w16(ram::raster_counter, 0);
  // With raster_counter 0 the counted handler at 0x022664 turns the interrupt off with 0x8004,
  // sends the VSRAM write command for address 2 with no data, and the counter wraps to 0xFFFF.
  call_exception(0x022664);
  EXPECT_EQ(log(), (std::vector<DevAccess>{w(CTRL, 0x8004), {'L', CTRL, 0x40020010}}));
  EXPECT_EQ(ram16(ram::raster_counter), 0xFFFF);
  clear_log();
  ram_w16(ram::raster_counter, 5);
  ram_w16(ram::raster_line_table, 0x0123);
  ram_w16(ram::raster_table_index_data, 0xE100);
  // With 5 left it sets register 10 to 0, an interrupt every line, sends the word
  // raster_table_index_data points at, here the table's first word 0x0123, and steps that index by
  // 2.
  call_exception(0x022664);
  EXPECT_EQ(log(), (std::vector<DevAccess>{w(CTRL, 0x8A00), {'L', CTRL, 0x40020010}, w(DATA, 0x0123)}));
  EXPECT_EQ(ram16(ram::raster_table_index_data), 0xE102);

  // Palette swaps: nothing while disarmed; armed, the colours and register 10.
  for (uint32_t entry : {0x0226A0u, 0x022710u}) {
    clear_log();
    ram_w16(ram::raster_swap_armed, 0);
    call_exception(entry);
    EXPECT_TRUE(log().empty());
    for (uint32_t i = 0; i < 64; ++i) ram_w16(ram::palette_split_buffer + 2 * i, 0x0100 + i);
    ram_w16(ram::raster_swap_armed, 1);
    cpu().a[0] = 0x12345678;
    cpu().a[1] = 0x9ABCDEF0;
    call_exception(entry);
    EXPECT_EQ(ram16(ram::raster_swap_armed), 0);
    EXPECT_EQ(cpu().a[0], 0x12345678u);
    EXPECT_EQ(cpu().a[1], 0x9ABCDEF0u);
    // 0x022710 starts at CRAM address 2: colour 1 as one word, then colours 2-31 in pairs;
    // 0x0226A0 sends all 64 colours from address 0 as 32 long writes.
    const bool low = entry == 0x022710;
    // The command and the colours two at a time as long writes.
    std::vector<DevAccess> want{{'L', CTRL, low ? 0xC0020000u : 0xC0000000u}};
    if (low) want.push_back(w(DATA, 0x0101));
    for (uint32_t i = low ? 2 : 0; i < (low ? 32u : 64u); i += 2)
      want.push_back({'L', DATA, (0x0100 + i) << 16 | (0x0100 + i + 1)});
    want.push_back(w(CTRL, 0x8ADF));
    EXPECT_EQ(log(), want) << entry;
  }
}

// ---- Effect programs ----------------------------------------------------------

TEST_F(RasterTest, WaveFillReadsTheTableBehindThePhase) {
  // Wave table byte i holds i, so each sample shows the index it was read from.
  for (uint32_t i = 0; i < 256; ++i) rom_w8(rom::WAVE_TABLE + i, i);
  ram_w16(ram::raster_phase, 0x0123);
  ram_w16(ram::camera_y, 0x0150);
  cpu().d[3] = 2;
  call(at::raster_wave_fill);
  // A sample is the table byte taken signed and shifted right by 2: 0xB4 is -76, giving -19, so
  // entry 0 is 0x150 - 19 = 0x13D; 0x23 is 35, giving 8, so entry 111 is 0x158.
  auto sample = [](uint32_t index) { return static_cast<int8_t>(index) >> 2; };
  EXPECT_EQ(ram16(ram::raster_line_table), static_cast<uint16_t>(0x0150 + sample(0xB4)));
  EXPECT_EQ(ram16(ram::raster_line_table + 2 * 111), static_cast<uint16_t>(0x0150 + sample(0x23)));
  EXPECT_EQ(ram16(ram::raster_phase), 0x0127);
}

TEST_F(RasterTest, WaveProgramRunsItsStepsAndSwitchesOff) {
  // The step table as the game image lays it out: offsets from the table.
  const uint32_t steps[] = {0x003F1C, 0x003F40, 0x003F6C, 0x003FB0, 0x003FB8, 0x003F62};
  // Stored as offsets from WAVE_STEP_TABLE, so step n dispatches to steps[n].
  for (int i = 0; i < 6; ++i) rom_w16(rom::WAVE_STEP_TABLE + 2 * i, steps[i] - rom::WAVE_STEP_TABLE);
  for (int i = 0; i < 4; ++i) {
    rom_w16(rom::WAVE_RAMP_IN_SHIFTS + 2 * i, 7 - i);
    rom_w16(rom::WAVE_RAMP_OUT_SHIFTS + 2 * i, 4 + i);
  }
  ram_w16(ram::vdp_register_shadow, 0x8014);
  ram_w16(ram::raster_step, 0);
  ram_w16(ram::raster_hold, 70);
  // The first call, at step 0, selects raster_mode 5, zeroes the timer, sets the phase to 4 and
  // moves to step 1.
  call(at::raster_wave_step);
  EXPECT_EQ(ram16(ram::raster_step), 1);
  EXPECT_EQ(ram16(ram::raster_timer), 0);
  EXPECT_EQ(ram16(ram::raster_phase), 4);
  EXPECT_EQ(ram16(ram::raster_mode), 5);
  int calls_made = 1;
  // Bounded at 1000 calls so a program that never reaches step 5 fails instead of hanging.
  while (ram16(ram::raster_step) != 5 && calls_made < 1000) {
    clear_log();
    call(at::raster_wave_step);
    ++calls_made;
  }
  // calls_made counts the first call too; step 5 is reached after 16 + 71 + 16 = 103 calls, and
  // the last of them writes only 0x8004 to the port and leaves raster_mode 0.
  EXPECT_EQ(calls_made, 16 + 71 + 16);
  EXPECT_EQ(log(), std::vector<DevAccess>{w(CTRL, 0x8004)});
  EXPECT_EQ(ram16(ram::raster_mode), 0);
}

TEST_F(RasterTest, SplitMirrorsBelowTheSplitLine) {
  // The 68 source words are 0x5000 + i, so split_block shows which word landed where:
  // split_block+4 holds the third, 0x5002.
  for (uint32_t i = 0; i < 68; ++i) rom_w16(rom::SPLIT_BLOCK_SOURCE + 2 * i, 0x5000 + i);
  // split_line is mirror_line_y minus camera_y held within 32-217: 0 and 10 give 32, 218 gives
  // 217, and a mirror above the camera gives 32. Entries above the line hold camera_y, the entry
  // at the line camera_y - 6 (256 gives 250, 100 gives 94).
  struct Case { int16_t camera, mirror; uint16_t line; std::vector<std::pair<int, int16_t>> entries; } cases[] = {
      {256, 256, 32, {{0, 256}, {31, 256}, {32, 250}, {188, -62}, {189, -65}, {239, -115}}},
      {257, 257 + 10, 32, {{189, -63}, {190, -65}}},
      {100, 100 + 218, 217, {{216, 100}, {217, 94}}},
      {100, 90, 32, {{31, 100}}},
  };
  bool first = true;
  for (const Case& c : cases) {
    ram_w16(ram::camera_y, static_cast<uint16_t>(c.camera));
    ram_w16(ram::mirror_line_y, static_cast<uint16_t>(c.mirror));
    call(at::raster_split_update);
    if (first) {
      EXPECT_EQ(ram16(ram::raster_mode), 6);
      EXPECT_EQ(ram16(ram::raster_step), 1);
      EXPECT_EQ(ram16(ram::split_block + 4), 0x5002);
      first = false;
    }
    EXPECT_EQ(ram16(ram::split_line), c.line);
    for (auto [k, v] : c.entries) EXPECT_EQ(static_cast<int16_t>(ram16(ram::raster_line_table + 2 * k)), v) << k;
  }
}

TEST_F(RasterTest, BandFillCases) {
  const uint32_t steps[] = {0x004126, 0x004150, 0x004124, 0x0042B8};
  for (int i = 0; i < 4; ++i) rom_w16(rom::BAND_STEP_TABLE + 2 * i, steps[i] - rom::BAND_STEP_TABLE);
  // Entries inside the band hold this value, 32; above it entry k is 32 + (top - k), below it 32 -
  // (k - bottom): with top 90 and bottom 110, entry 0 is 122 and entry 224 is -82.
  ram_w16(ram::vscroll_values + 2, 32);
  struct Case {
    // h goes to raster_hold as the half-width and c to raster_timer as the centre; band_top is c -
    // h and band_bottom c + h, each held within 0-224, so c 220 gives bottom 224 and c 250 with h
    // 300 gives top 0.
    int16_t h, c;
    int16_t top, bottom;  // -1: not checked
    std::vector<std::pair<int, int16_t>> entries;
  } cases[] = {
      {10, 100, 90, 110, {{0, 122}, {90, 32}, {100, 32}, {110, 32}, {224, -82}}},
      {-5, 100, 100, 100, {{99, 33}, {100, 32}, {101, 31}}},
      {10, -11, -1, -1, {{0, 31}, {224, 31 - 224}}},
      {10, -10, -1, 0, {{0, 32}, {224, -192}}},
      {10, 234, 224, -1, {{0, 256}, {224, 32}}},
      {10, 235, 225, -1, {{0, 257}, {224, 33}}},
      {0x7FF0, 100, 0, -1, {}},  // centre + half-width leave the 16-bit range
      {10, 220, 210, 224, {}},   // the bottom clamped to the last line
      {300, 250, 0, -1, {}},     // centre below the screen, top clamped to 0
      {300, -10, -1, 224, {}},   // centre above the screen, bottom clamped
  };
  // Set once: the first case runs at step 0 and every later one at step 1, where each call leaves
  // it, so both steps build the band from hold and timer.
  ram_w16(ram::raster_step, 0);
  for (const Case& c : cases) {
    ram_w16(ram::raster_hold, static_cast<uint16_t>(c.h));
    ram_w16(ram::raster_timer, static_cast<uint16_t>(c.c));
    // The marks show exactly which words the fill writes: entries 0-224, 225 words, and nothing at
    // entry 225 or at 0xFFE2E0.
    std::memset(g_machine.m68k_ram + 0xE100, 0xA5, 0x400);
    call(at::raster_band_step);
    EXPECT_EQ(ram16(ram::raster_step), 1);
    // A negative half-width is stored back as 0 and gives a one-line band: with centre 100,
    // entries 99, 100 and 101 are 33, 32 and 31.
    if (c.h < 0) {
      EXPECT_EQ(ram16(ram::raster_hold), 0);
    }
    if (c.top >= 0) {
      EXPECT_EQ(ram16(ram::band_top), static_cast<uint16_t>(c.top)) << c.c;
    }
    if (c.bottom >= 0) {
      EXPECT_EQ(ram16(ram::band_bottom), static_cast<uint16_t>(c.bottom)) << c.c;
    }
    for (auto [k, v] : c.entries) EXPECT_EQ(static_cast<int16_t>(ram16(ram::raster_line_table + 2 * k)), v) << c.c << " " << k;
    EXPECT_NE(ram16(ram::raster_line_table + 2 * 224), 0xA5A5) << c.c;
    EXPECT_EQ(ram16(ram::raster_line_table + 2 * 225), 0xA5A5) << "nothing past the band's 225 entries " << c.c;
    EXPECT_EQ(ram16(0xFFE2E0), 0xA5A5) << "nothing past the line table " << c.c;
  }
  EXPECT_EQ(ram16(ram::raster_mode), 7);
  // Step 3 ends the program: step and raster_mode go back to 0, and band_top reads 90 afterwards,
  // the value hold 10 and centre 100 give.
  ram_w16(ram::raster_step, 3);
  ram_w16(ram::raster_hold, 10);
  ram_w16(ram::raster_timer, 100);
  call(at::raster_band_step);
  EXPECT_EQ(ram16(ram::raster_step), 0);
  EXPECT_EQ(ram16(ram::raster_mode), 0);
  EXPECT_EQ(ram16(ram::band_top), 90);
}

TEST_F(RasterTest, EveryLineSetUpsClearTheHintCounter) {
  uint16_t counter_at_upload = 0;
  // The stub records the hint counter at the moment pal_upload runs.
  replace(at::pal_upload, [&] { counter_at_upload = ram16(ram::raster_hint_counter); });
  install();
  for (uint32_t entry : {at::raster_setup_upload_every_line, at::raster_setup_every_line_2}) {
    SCOPED_TRACE(entry);
    ram_w16(ram::raster_hint_counter, 0x0055);
    clear_calls();
    RamSnapshot before = ram_snapshot();
    // Both entries clear raster_hint_counter and change nothing else but the stack; the upload
    // variant calls pal_upload while the counter still holds 0x0055, and the other calls nothing.
    call(entry);
    EXPECT_EQ(ram16(ram::raster_hint_counter), 0);
    EXPECT_TRUE(ram_changes_outside(before, {{ram::raster_hint_counter, ram::raster_hint_counter + 1}, STACK_BYTES})
                    .empty());
    if (entry == at::raster_setup_upload_every_line) {
      EXPECT_EQ(call_addresses(), std::vector<uint32_t>{at::pal_upload});
      EXPECT_EQ(counter_at_upload, 0x0055) << "the upload comes first";
    } else {
      EXPECT_TRUE(calls().empty());
    }
  }
}

// At their image entries the vertical-counter handlers read the first table
// word and step the RAM copy's index.
TEST_F(RasterTest, VerticalCounterHandlersStopAtTheirLimitLine) {
  // Each handler reads the HV counter; while the V counter is below its limit (220 for
  // raster_hint_vscroll and its _b form, 192 for _192) it sends the VSRAM write for address 0, or
  // 2 for _b, then the table word, moving raster_table_index from 0xE10A to 0xE10C; at or past the
  // limit it sets register 10 to 0xFF and leaves the index.
  struct Case {
    uint32_t entry;
    uint8_t line;
    uint32_t command;  // 0: past the limit
  } cases[] = {
      {at::raster_hint_vscroll, 0, 0x40000010},     {at::raster_hint_vscroll, 219, 0x40000010},
      {at::raster_hint_vscroll, 220, 0},            {at::raster_hint_vscroll, 255, 0},
      {at::raster_hint_vscroll_b, 219, 0x40020010}, {at::raster_hint_vscroll_b, 220, 0},
      {at::raster_hint_vscroll_192, 191, 0x40000010}, {at::raster_hint_vscroll_192, 192, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.entry << " line " << std::dec << int(c.line));
    clear_log();
    ram_w16(ram::raster_line_table, 0x0123);
    ram_w16(ram::raster_table_index, 0xE10A);
    fake_devices().v_counter = c.line;
    fake_devices().h_counter = 0;  // the V counter is the high byte of the word the port answers
    RamSnapshot before = ram_snapshot();
    call_exception(c.entry);
    if (c.command) {
      EXPECT_EQ(log(), (std::vector<DevAccess>{{'r', vdp::HV_COUNTER, c.line * 256u}, {'L', CTRL, c.command}, w(DATA, 0x0123)}));
      EXPECT_EQ(ram16(ram::raster_table_index), 0xE10C);
    } else {
      EXPECT_EQ(log(), (std::vector<DevAccess>{{'r', vdp::HV_COUNTER, c.line * 256u}, w(CTRL, 0x8AFF)}));
      EXPECT_EQ(ram16(ram::raster_table_index), 0xE10A);
    }
    // Only the index and the stack may change.
    EXPECT_TRUE(ram_changes_outside(before, {{ram::raster_table_index, ram::raster_table_index + 1}, STACK_BYTES})
                    .empty());
  }
}

TEST_F(RasterTest, BandIdleStepAndTheEntryBeforeTheUpperFill) {
  // Step 2 of the band program does nothing at all.
  rom_w16(rom::BAND_STEP_TABLE + 4, at::raster_band_idle - rom::BAND_STEP_TABLE);
  // Step 2 is pointed at raster_band_idle; running it changes nothing but the stack and writes no
  // port.
  ram_w16(ram::raster_step, 2);
  RamSnapshot before = ram_snapshot();
  call(at::raster_band_step);
  EXPECT_TRUE(ram_changes_outside(before, {STACK_BYTES}).empty());
  EXPECT_TRUE(log().empty());

  // The entry two bytes early clears D0.b, then fills as the upper fill does:
  // both leave the same table and registers.
  std::vector<uint8_t> tables[2];
  CpuBlock regs[2];
  const uint32_t entries[2] = {at::raster_band_fill_stray_004206, at::raster_band_fill_upper};
  // Both runs start from the same table marks, A0 = 0xFFFFE100, D1 = 20 and vscroll value 40; only
  // D0's low byte differs, 0xFF for the early entry, which clears it, and 0 for the upper fill.
  for (int i = 0; i < 2; ++i) {
    std::memset(g_machine.m68k_ram + 0xE100, 0xA5, 0x400);
    ram_w16(ram::vscroll_values + 2, 40);
    cpu().a[0] = 0xFFFFE100;
    cpu().d[0] = i == 0 ? 0x123456FF : 0x12345600;
    cpu().d[1] = 20;
    call(entries[i]);
    tables[i].assign(g_machine.m68k_ram + 0xE100, g_machine.m68k_ram + 0xE500);
    regs[i] = cpu();
  }
  EXPECT_EQ(tables[0], tables[1]);
  EXPECT_EQ(regs[0].d[0], regs[1].d[0]);
  EXPECT_EQ(regs[0].d[2], regs[1].d[2]);
  EXPECT_EQ(regs[0].a[0], regs[1].a[0]);
  // Entry 20 holds the vscroll value 40.
  EXPECT_EQ(static_cast<int16_t>(ram16(ram::raster_line_table + 2 * 20)), 40);
}

}  // namespace VXM_TEST_FILE
}  // namespace
