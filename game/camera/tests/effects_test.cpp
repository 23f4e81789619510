// The scroll effects: the dispatcher and its guard, the shared line steps,
// and each deformation routine's output over a few frames as tables,
// computed here from the effect's definition; the hook sites with the
// registers the widescreen history reads.
#include <algorithm>

#include "game/camera/tests/camera_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Plane A's line words start the scroll table, plane A's fraction words sit 0x200 bytes on, and
// plane B's line words 0x400 bytes on.
constexpr uint32_t TABLE_A = ram::hscroll_table;
constexpr uint32_t TABLE_B = ram::hscroll_table + 0x400;
constexpr uint32_t FRACTIONS_A = ram::hscroll_table + 0x200;
constexpr uint32_t DATA = 0x040000;  // speed lists and records the tests place
constexpr uint32_t MODE_ROUTINE = 0x00A000;  // within a signed word of the table

// The signed whole-pixel word of a 16.16 value. hi(-0x00304000) reads 0xFFCF, which is -0x31, the
// floor of -48.25.
int16_t hi(int32_t v) { return static_cast<int16_t>(static_cast<uint32_t>(v) >> 16); }

class EffectTest : public CameraTest {
 protected:
  // The camera update's whole-screen words for the current positions.
  void camera_words() {
    // The same whole-screen words cam_update writes: plane A's negated pixel and plane B's pixel
    // word.
    ram_w16(TABLE_A, static_cast<uint16_t>(-pixel(ram::camera_x)));
    ram_w16(TABLE_A + 2, ram16(ram::plane_b_x));
  }
  std::vector<DevAccess> control_writes() {
    // Keeps only writes to the control address 0xC00004, where the VDP mode words in these tests
    // are written.
    std::vector<DevAccess> v;
    for (const DevAccess& a : log())
      if (a.address == 0xC00004) v.push_back(a);
    return v;
  }
};

DevAccess W(uint32_t a, uint32_t v) { return {'W', a, v}; }

class DispatchTest : public EffectTest {
 protected:
  void SetUp() override {
    // Installs a second time after stubbing MODE_ROUTINE so its calls are recorded. Mode 0's
    // offset points back at menu_stub_return, and mode 5 gets MODE_ROUTINE with parameter
    // 0x00ABCDEF.
    CameraTest::SetUp();
    stub(MODE_ROUTINE);
    install();
    image().word(rom::SCROLL_EFFECT_OFFSETS, at::menu_stub_return - rom::SCROLL_EFFECT_OFFSETS)
        .word(rom::SCROLL_EFFECT_OFFSETS + 2 * 5, MODE_ROUTINE - rom::SCROLL_EFFECT_OFFSETS)
        .lng(rom::SCROLL_EFFECT_PARAMS + 4 * 5, 0x00ABCDEF);
  }
};

TEST_F(DispatchTest, RunsTheModesRoutineWithItsOffsetAndParameter) {
  ram_w16(ram::scroll_mode, 5);
  cpu().d[0] = 0x77770000;
  call(at::scroll_run_effect);
  ASSERT_EQ(call_addresses(), std::vector<uint32_t>{MODE_ROUTINE});
  const CpuBlock& c = calls()[0].cpu;
  // The dispatcher replaces only D0's low word: mode 5 gives 4 × 5 = 0x14 under the untouched
  // 0x7777.
  EXPECT_EQ(c.d[0], 0x77770014u) << "D0.w = 4 x mode";
  EXPECT_EQ(c.d[1] & 0xFFFF, (MODE_ROUTINE - rom::SCROLL_EFFECT_OFFSETS) & 0xFFFF);
  EXPECT_EQ(c.a[2], 0x00ABCDEFu);
  EXPECT_EQ(calls()[0].return_pc, 0x000100u + 6) << "entered by a jump: the caller's return address";
  clear_calls();
  ram_w16(ram::scroll_mode, 0);
  call(at::scroll_run_effect);
  EXPECT_EQ(call_addresses(), std::vector<uint32_t>{at::menu_stub_return}) << "a negative offset";
}

// Past the 22 entries the tables hold code: the frame runs no effect (the
// words beyond are $4AFC here, so a jump through them would fail).
TEST_F(DispatchTest, AModeBeyondTheTablesRunsNoEffect) {
  // 22 is the first value past the tables. 0x8000 and 0xFFFF are also negative as signed words,
  // and none of the four reaches a routine.
  for (uint16_t m : {22, 40, 0x8000, 0xFFFF}) {
    ram_w16(ram::scroll_mode, m);
    call(at::scroll_run_effect);
    EXPECT_TRUE(calls().empty()) << m;
    // The stack pointer is back at its start after each early exit.
    EXPECT_EQ(cpu().a[7], 0xFFFFFE00u);
  }
}

// Entries inside the offset table: one instruction each, then back to the caller.
TEST_F(DispatchTest, EntriesInsideTheOffsetTableRunTheirOneInstruction) {
  cpu().sr = 0x2700 | SR_X | SR_V | SR_C;
  cpu().d[4] = 0x80000001;
  // Only the results are fixed here. With X, V and C set going in, D4 0x80000001 becomes
  // 0x83EC0477, and of the low flags only X and N come out set.
  call(at::scroll_effect_table_0068bc);
  EXPECT_EQ(cpu().d[4], 0x83EC0477u);
  EXPECT_EQ(cpu().sr & 0x1F, SR_X | SR_N);

  struct Case {
    uint32_t d1;
    uint8_t before, after;
    bool z;
  } cases[] = {{9, 0x01, 0x03, true}, {8, 0x01, 0x01, false}, {0xFFFF0007, 0x00, 0x80, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d1);
    ram_w8(0xFF8476, c.before);
    ram_w8(0xFF8477, 0x5A);
    cpu().a[4] = 0xFFFF8000;
    cpu().d[1] = c.d1;
    cpu().sr = 0x2700;
    call(at::scroll_effect_table_0068be);
    EXPECT_EQ(ram8(0xFF8476), c.after);
    EXPECT_EQ(ram8(0xFF8477), 0x5Au) << "a byte operation";
    EXPECT_EQ((cpu().sr & SR_Z) != 0, c.z);
  }
}

TEST_F(DispatchTest, ResetWritesWholeScreenScrollingWithoutTouchingTheShadow) {
  // The shadow is changed from SetUp's 0x8B00 so that a write-back would show.
  ram_w16(ram::vdp_mode3_shadow, 0x8B07);
  ram_w16(ram::scroll_mode, 9);
  ram_w16(ram::scroll_mode_step, 3);
  call(at::scroll_reset_mode);
  EXPECT_EQ(log(), std::vector<DevAccess>{W(0xC00004, 0x8B00)});
  EXPECT_EQ(ram16(ram::vdp_mode3_shadow), 0x8B07);
  EXPECT_EQ(ram16(ram::scroll_mode), 0);
  EXPECT_EQ(ram16(ram::scroll_mode_step), 0);
}

TEST_F(EffectTest, ShearWaveSlantsPlaneBFromLine239AndKeepsPlaneAFlat) {
  for (uint16_t fc : {3, 200}) {
    ram_w16(ram::frame_counter, fc);
    fixed(ram::plane_b_x, 0x00408000);
    ram_w16(TABLE_A, 0x1234);
    call(at::scroll_deform_shear_wave);
    std::vector<int16_t> expected_b;
    for (int n = 0; n < 240; ++n) {
      const int c = 239 - n;
      const uint32_t k = (2u * fc + static_cast<uint32_t>(c)) & 0x7F;
      const int16_t w = static_cast<int16_t>(static_cast<uint8_t>(wave(2 * k)) << 8 | static_cast<uint8_t>(wave(2 * k + 1)));
      expected_b.push_back(hi(0x00408000 + w * 32 - c * 0x20000));
    }
    EXPECT_EQ(words(TABLE_B, 240), expected_b) << "frame " << fc;
    EXPECT_EQ(words(TABLE_A, 240), std::vector<int16_t>(240, 0x1234));
  }
}

TEST_F(EffectTest, SpeedListsMoveTheirLinesAndTheWrapTakesAnEqualLimit) {
  image().words(DATA, {2, 0x0001, 0x8000, 0, 0xFFFF, 0x0000, 0xFFFF})  // 3 lines -1.5, 1 line +1.0
      .words(DATA + 0x20, {0xFFFF})
      .words(DATA + 0x40, {1, 0x0001, 0x0000, 0xFFFE, 0x0000, 0xFFFF});  // 2 lines -1.0, limit -2.0
  for (uint32_t i = 0; i < 6; ++i) {
    ram_w16(TABLE_A + 2 * i, 10);
    ram_w16(FRACTIONS_A + 2 * i, 0x8000);
  }
  cpu().a[0] = DATA;
  cpu().a[1] = TABLE_A;
  cpu().a[2] = FRACTIONS_A;
  call(at::scroll_deform_bands);
  EXPECT_EQ(words(TABLE_A, 5), (std::vector<int16_t>{9, 9, 9, 11, 10}));
  EXPECT_EQ(ram16(FRACTIONS_A), 0x0000);
  EXPECT_EQ(ram16(FRACTIONS_A + 6), 0x8000);
  EXPECT_EQ(cpu().a[0], DATA + 14) << "past the end record";
  cpu().a[0] = DATA + 0x20;
  cpu().a[1] = TABLE_A;
  call(at::scroll_deform_bands);
  EXPECT_EQ(pixel(TABLE_A), 9) << "a negative first count changes nothing";

  ram_w16(TABLE_B, 0xFFFF);  // -1.0 -> -2.0 = limit -> 0
  ram_w16(TABLE_B + 0x200, 0);
  ram_w16(TABLE_B + 2, 0xFFFF);  // -0.5 -> -1.5 stays
  ram_w16(TABLE_B + 0x202, 0x8000);
  cpu().a[0] = DATA + 0x40;
  cpu().a[1] = TABLE_B;
  cpu().a[2] = TABLE_B + 0x200;
  call(at::scroll_deform_bands_wrap);
  EXPECT_EQ(ram32(TABLE_B) >> 16, 0u);
  EXPECT_EQ(ram16(TABLE_B + 0x200), 0);
  EXPECT_EQ(pixel(TABLE_B + 2), -2);
  EXPECT_EQ(ram16(TABLE_B + 0x202), 0x8000);
}

// The 16-line ripple: line i of the rippled table = base + (wave byte at
// 16 x frame + 32 x (i mod 16)) >> 6; the other table flat for 224 lines.
std::vector<int16_t> ripple(int16_t base, uint16_t fc) {
  auto wave = [](uint32_t i) { return static_cast<int>(CameraTest::wave(i)); };
  std::vector<int16_t> v;
  // The mask keeps the index inside the 256-byte table. >> 6 of a signed byte lands in -2..1, so
  // each line sits at most 2 pixels below or 1 above base.
  for (uint32_t i = 0; i < 240; ++i) v.push_back(static_cast<int16_t>(base + (wave((16u * fc + 32u * (i % 16)) & 0xFF) >> 6)));
  return v;
}

TEST_F(EffectTest, RipplesFillOneTableWithTheWaveAndTheOther224LinesFlat) {
  // wave_a ripples plane A about its -300 and holds plane B at 77. wave_b ripples TABLE_A about
  // plane B's 77 and fills TABLE_B with -300.
  struct Case { uint32_t routine; uint32_t rippled, flat; int16_t rippled_base, flat_value; } cases[] = {
      {at::scroll_deform_wave_a, TABLE_A, TABLE_B, -300, 77},
      {at::scroll_deform_wave_b, TABLE_A, TABLE_B, 77, -300},
  };
  for (const Case& c : cases) {
    for (uint16_t fc : {0, 5, 21}) {
      for (uint32_t i = 0; i < 240; ++i) ram_w16(c.flat + 2 * i, 0x5555);
      fixed(ram::camera_x, 300 << 16);
      fixed(ram::plane_b_x, 77 << 16);
      ram_w16(ram::frame_counter, fc);
      call(c.routine);
      EXPECT_EQ(words(c.rippled, 240), ripple(c.rippled_base, fc)) << std::hex << c.routine << " frame " << fc;
      std::vector<int16_t> flat(224, c.flat_value);
      flat.resize(240, 0x5555);
      EXPECT_EQ(words(c.flat, 240), flat) << std::hex << c.routine;
    }
  }
}

TEST_F(EffectTest, ClearZeroesBothTablesAndSwitchesToLinesWithoutTouchingTheShadow) {
  for (uint32_t i = 0; i < 0x400; ++i) ram_w16(TABLE_A + 2 * i, 0x1111);
  ram_w16(ram::vdp_mode3_shadow, 0x8B04);
  ram_w16(ram::scroll_mode_step, 0);
  call(at::scroll_deform_clear);
  // 0x400 words cover 0x800 bytes from TABLE_A: both planes' line words and their fraction words.
  EXPECT_EQ(words(TABLE_A, 0x400), std::vector<int16_t>(0x400, 0));
  EXPECT_EQ(log(), std::vector<DevAccess>{W(0xC00004, 0x8B07)});
  EXPECT_EQ(ram16(ram::vdp_mode3_shadow), 0x8B04);
  EXPECT_EQ(ram16(ram::scroll_mode_step), 1);
  EXPECT_EQ(cpu().a[0], 0xFFFFE800u);
}

// ---- Cell-row parallax bands ---------------------------------------------------

class BandsTest : public EffectTest {
 protected:
  std::vector<int32_t> speeds;
  std::vector<uint16_t> shifts;
  void SetUp() override {
    EffectTest::SetUp();
    // Speeds are positive on every third band and negative otherwise, growing by 0x1234 per band
    // from 0x8000, so band 1 is -0x9234.
    for (int i = 0; i < 32; ++i) speeds.push_back((i % 3 == 0 ? 1 : -1) * (0x8000 + 0x1234 * i));
    // Shifts are 0 on every fourth row, which means no camera term, and 1 + i mod 5 otherwise: row
    // 0 shifts by 1 and row 4 by 5.
    for (int i = 0; i < 32; ++i) shifts.push_back(static_cast<uint16_t>(i % 4 == 3 ? 0 : 1 + i % 5));
  }
  void tables(uint32_t speed_table, uint32_t shift_table, int bands) {
    // Only `bands` speed longs are written, but all 32 shift words, since every row reads a shift.
    for (int i = 0; i < bands; ++i) image().lng(speed_table + 4 * static_cast<uint32_t>(i), static_cast<uint32_t>(speeds[static_cast<size_t>(i)]));
    for (int i = 0; i < 32; ++i) image().word(shift_table + 2 * static_cast<uint32_t>(i), shifts[static_cast<size_t>(i)]);
  }
  // The plane B rows of `frames` frames from set-up, from the definition.
  std::vector<int16_t> expected_rows(int bands, int frames, int32_t camera, int32_t term_offset) {
    // The bands start at the negated camera pixel with no fraction: camera 0x01234567 has pixel
    // 0x0123 and gives 0xFEDD0000.
    const int32_t start = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(-(camera >> 16))) << 16);
    std::vector<int16_t> rows;
    for (int i = 0; i < 32; ++i) {
      int32_t band = start;
      if (i < bands) band += frames * speeds[static_cast<size_t>(i)];
      int32_t v = band;
      if (shifts[static_cast<size_t>(i)]) v += (camera + term_offset) >> shifts[static_cast<size_t>(i)];
      // A row is the negated band plus the shifted camera term when the shift is nonzero. Row 3
      // has shift 0, so after one frame it is hi(-(0xFEDD0000 + 0xB69C)) = 0x0122.
      rows.push_back(hi(-v));
    }
    return rows;
  }
};

TEST_F(BandsTest, EachMemberAdvancesItsBandsAndAddsTheScaledCameraPerRow) {
  // The two far members add 0x1E000000 to the camera before shifting; the other two add nothing.
  struct Case { uint32_t routine, speed_table, shift_table; int bands; int32_t offset; uint32_t hook; } cases[] = {
      {at::scroll_fx_bands15, rom::BANDS15_SPEEDS, rom::BANDS15_SHIFTS, 15, 0, 0x0069BE},
      {at::scroll_fx_bands15_far, rom::BANDS15_FAR_SPEEDS, rom::BANDS15_FAR_SHIFTS, 15, 0x1E000000, 0x006AD2},
      {at::scroll_fx_bands15_far_b, rom::BANDS15_FAR_B_SPEEDS, rom::BANDS15_FAR_B_SHIFTS, 15, 0x1E000000, 0x00803A},
      {at::scroll_fx_bands32, rom::BANDS32_SPEEDS, rom::BANDS32_SHIFTS, 32, 0, 0x0069BE},
  };
  for (const Case& c : cases) {
    tables(c.speed_table, c.shift_table, c.bands);
    ram_w16(ram::scroll_mode_step, 0);
    const int32_t camera = 0x01234567;
    fixed(ram::camera_x, camera);
    camera_words();
    clear_log();
    // Three frames from one set-up advance each band by 1, 2 and then 3 speeds.
    for (int f = 1; f <= 3; ++f) {
      clear_hooks();
      call(c.routine);
      EXPECT_EQ(words(TABLE_B, 32), expected_rows(c.bands, f, camera, c.offset)) << std::hex << c.routine << " frame " << f;
      EXPECT_EQ(words(TABLE_A, 32), std::vector<int16_t>(32, static_cast<int16_t>(-0x0123)));
      // Every row passes a hook. Each records A3 as the row's plane B address, D3 its shift, D5
      // the camera term and D4 the band value before negation.
      ASSERT_EQ(hooks().size(), 32u);
      for (uint32_t i = 0; i < 32; ++i) {
        const CpuBlock r = hooks()[i].cpu;
        EXPECT_EQ(r.a[3] & 0xFFFFFF, TABLE_B + 2 * i);
        EXPECT_EQ(r.d[3] & 0xFFFF, shifts[i]);
        EXPECT_EQ(r.d[5], static_cast<uint32_t>(camera + c.offset));
        EXPECT_EQ(hi(-static_cast<int32_t>(r.d[4])), expected_rows(c.bands, f, camera, c.offset)[i]);
      }
      // The 32-band member runs its first row's hook at 0x006BDA and the rest in the shared loop.
      EXPECT_EQ(hooks()[0].address, c.routine == at::scroll_fx_bands32 ? 0x006BDAu : c.hook);
      EXPECT_EQ(hooks()[31].address, c.hook);
    }
    EXPECT_EQ(control_writes(), std::vector<DevAccess>{W(0xC00004, 0x8B02)}) << "cell rows, once";
    // Set-up moves the step from 0 to 1, and later frames leave it there.
    EXPECT_EQ(ram16(ram::scroll_mode_step), 1);
  }
}

TEST_F(BandsTest, AHandledHookEndsTheRoutineAtThatRow) {
  // Each member at its own first hook; the record member with one band and
  // 32 rows from its parameter record.
  image().lng(DATA, 0).lng(DATA + 4, 0x10000).lng(DATA + 8, 31);
  // After the band count less one, the 1.0 speed and the row count less one, the record holds a
  // zero shift word for each row.
  for (uint32_t i = 0; i < 32; ++i) image().word(DATA + 12 + 2 * i, 0);
  // The 32-band member runs its first row itself and the others in the
  // shared row loop: a hook handled there ends it at row 1.
  struct Case {
    uint32_t routine, speeds, shift_table;
    int bands;
    uint32_t hook;
    uint32_t declined = 0;  // a hook site passed before, 0 none
  } cases[] = {
      {at::scroll_fx_bands15, rom::BANDS15_SPEEDS, rom::BANDS15_SHIFTS, 15, 0x0069BE},
      {at::scroll_fx_bands15_far, rom::BANDS15_FAR_SPEEDS, rom::BANDS15_FAR_SHIFTS, 15, 0x006AD2},
      {at::scroll_fx_bands32, rom::BANDS32_SPEEDS, rom::BANDS32_SHIFTS, 32, 0x006BDA},
      {at::scroll_fx_bands32, rom::BANDS32_SPEEDS, rom::BANDS32_SHIFTS, 32, 0x0069BE, 0x006BDA},
      {at::scroll_fx_bands15_far_b, rom::BANDS15_FAR_B_SPEEDS, rom::BANDS15_FAR_B_SHIFTS, 15, 0x00803A},
      {at::scroll_fx_bands_record, 0, 0, 0, 0x007964},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.routine << " " << c.hook);
    if (c.speeds) tables(c.speeds, c.shift_table, c.bands);
    // Step 1 skips set-up, so only rows and hooks run. Plane A rows are seeded 0x7777 to show
    // where writing stopped.
    ram_w16(ram::scroll_mode_step, 1);
    for (uint32_t i = 0; i < 32; ++i) ram_w16(TABLE_A + 2 * i, 0x7777);
    handle_at = c.hook;
    clear_hooks();
    cpu().a[2] = DATA;
    call(c.routine);
    // With a single hook site the handled hook is row 0's. With 0x006BDA declined first, the
    // handled 0x0069BE is row 1's.
    const uint32_t ended_row = c.declined ? 1 : 0;
    const std::vector<uint32_t> sites =
        c.declined ? std::vector<uint32_t>{c.declined, c.hook} : std::vector<uint32_t>{c.hook};
    EXPECT_EQ(hook_sites(), sites);
    // The plane A word of the row after the handled one keeps its seed.
    EXPECT_EQ(ram16(TABLE_A + 2 * (ended_row + 1)), 0x7777) << "no row after the hook";
    handle_at = 0;
    clear_hooks();
    cpu().a[2] = DATA;
    call(c.routine);
    EXPECT_EQ(hooks().size(), 32u) << "all 32 rows run when the hook declines";
  }
}

// Two entries lie inside data ahead of scroll_fx_bands15 and run on into it:
// one inside its own LEA of the speed table (so the band pointers are the
// caller's registers), one inside the effect parameters (17 ORs into D0.b).
TEST_F(BandsTest, EntriesInsideItsDataRunOnIntoTheFifteenBandFrame) {
  tables(rom::BANDS15_SPEEDS, rom::BANDS15_SHIFTS, 15);
  const int32_t camera = 0x00801234;
  fixed(ram::camera_x, camera);
  camera_words();
  std::vector<int16_t> want;
  for (uint32_t entry : {at::scroll_fx_bands15, at::scroll_fx_bands15_inside_lea, at::scroll_effect_table_0068fa}) {
    SCOPED_TRACE(entry);
    // The bands as set-up left them, the step past set-up.
    for (uint32_t i = 0; i < 32; ++i) ram_w32(ram::scroll_band_acc + 4 * i, static_cast<uint32_t>(-0x80) << 16);
    ram_w16(ram::scroll_mode_step, 1);
    clear_hooks();
    clear_log();
    // A2-A4 carry the band speeds, plane B rows and band accumulators that the entry inside the
    // LEA takes from its caller. The accumulators at -0x80 equal expected_rows' start for camera
    // pixel 0x80, so every entry must produce frame 1.
    cpu().a[2] = rom::BANDS15_SPEEDS;
    cpu().a[3] = 0xFFFF0000u | TABLE_B;
    cpu().a[4] = 0xFFFF0000u | ram::scroll_band_acc;
    cpu().d[0] = 0x12345601;
    call(entry);
    if (want.empty()) want = expected_rows(15, 1, camera, 0);
    EXPECT_EQ(words(TABLE_B, 32), want);
    EXPECT_EQ(hooks().size(), 32u);
    EXPECT_TRUE(log().empty()) << "no set-up";
    EXPECT_EQ(cpu().d[0], 0x0000FFFFu) << "the row count ran out";
  }
}

TEST_F(BandsTest, TheRowLoopsTailWritesTheRowThenRunsTheRemainingRows) {
  image().words(DATA, {2});
  for (uint32_t rows : {0u, 1u}) {
    SCOPED_TRACE(rows);
    for (uint32_t i = 0; i < 3; ++i) ram_w16(TABLE_B + 2 * i, 0x5555);
    ram_w16(TABLE_A + 2, 0x5555);
    ram_w32(ram::scroll_band_acc + 4, 0x00100000);
    clear_hooks();
    // D0's low word is the number of rows still to run after this one, and its high word must
    // survive.
    cpu().d[0] = 0xABCD0000 | rows;
    cpu().d[4] = 0x00304000;  // the first row's value: written negated
    cpu().d[5] = 0x00800000;  // camera term: >> 2 for the second row
    cpu().d[6] = 0x0000FF80;
    cpu().a[0] = 0xFFFF0000u | (TABLE_A + 2);
    cpu().a[2] = DATA;
    cpu().a[3] = 0xFFFF0000u | TABLE_B;
    cpu().a[4] = 0xFFFF0000u | (ram::scroll_band_acc + 4);
    // The second row reads shift 2 from the DATA word and band 0x00100000: hi(-(0x100000 +
    // (0x800000 >> 2))) = hi(-0x300000) = -0x30. Its plane A word takes D6's 0xFF80.
    call(at::scroll_fx_bands_row_end);
    EXPECT_EQ(static_cast<int16_t>(ram16(TABLE_B)), hi(-0x00304000));
    ASSERT_EQ(hooks().size(), rows + 1);
    EXPECT_EQ(hooks()[0].address, 0x0069BEu);
    if (rows == 1) {
      EXPECT_EQ(static_cast<int16_t>(ram16(TABLE_B + 2)), hi(-(0x00100000 + (0x00800000 >> 2))));
      EXPECT_EQ(ram16(TABLE_A + 2), 0xFF80u) << "plane A flat";
      EXPECT_EQ(hooks()[1].cpu.a[3] & 0xFFFFFF, TABLE_B + 2);
    } else {
      EXPECT_EQ(ram16(TABLE_B + 2), 0x5555u);
    }
    // The low word counts down past zero to 0xFFFF in both cases, while 0xABCD stays.
    EXPECT_EQ(cpu().d[0], 0xABCDFFFFu);
  }
  // A hook that handles the row ends the routine before the write.
  handle_at = 0x0069BE;
  ram_w16(TABLE_B, 0x5555);
  cpu().d[0] = 0;
  cpu().a[3] = 0xFFFF0000u | TABLE_B;
  call(at::scroll_fx_bands_row_end);
  EXPECT_EQ(ram16(TABLE_B), 0x5555u);
  handle_at = 0;
}

TEST_F(BandsTest, RecordMemberReadsItsCountsFromTheParameterAndEndsOnStepTwo) {
  // Nb = 3 bands, Nr = 4 rows.
  image().lng(DATA, 2).lng(DATA + 4, 0x10000).lng(DATA + 8, 0x20000).lng(DATA + 12, 0xFFFF8000)
      .lng(DATA + 16, 3).words(DATA + 20, {0, 1, 2, 0});
  // The speeds are 1.0, 2.0 and -0.5, and the four row shifts are 0, 1, 2 and 0. Camera 0x40
  // starts every band at -0x40.
  fixed(ram::camera_x, 0x00400000);
  camera_words();
  ram_w16(ram::scroll_mode_step, 0);
  cpu().a[2] = DATA;
  call(at::scroll_fx_bands_record);
  // Row 2 is -0x40 - 0.5 + (0x40 >> 2) = -48.5 and is written as 0x30. Row 3 comes out as the
  // negated start 0x40, and the fifth word shows the set-up fill.
  EXPECT_EQ(words(TABLE_B, 5), (std::vector<int16_t>{0x40 - 1, 0x40 - 2 - 0x20, 0x40 - 0x10, 0x40, -0x40})) << "row 4 keeps the fill";
  EXPECT_EQ(hooks().size(), 4u);
  EXPECT_EQ(hooks()[0].address, 0x007964u);
  // Step 1: no set-up (no VDP write, no fill), the bands advance again.
  ram_w16(TABLE_B + 20, 0x5555);
  clear_log();
  clear_hooks();
  cpu().a[2] = DATA;
  call(at::scroll_fx_bands_record);
  // On the second frame row 2's band is -0x41, giving 0x31, and row 0 has moved 1 more.
  EXPECT_EQ(words(TABLE_B, 5), (std::vector<int16_t>{0x40 - 2, 0x40 - 4 - 0x20, 0x40 + 1 - 0x10, 0x40, -0x40}));
  EXPECT_EQ(ram16(TABLE_B + 20), 0x5555u) << "no fill";
  EXPECT_TRUE(log().empty());
  EXPECT_EQ(hooks().size(), 4u);
  EXPECT_EQ(ram16(ram::scroll_mode_step), 1);
  // A step below 1 as a signed word sets up again.
  ram_w16(ram::scroll_mode_step, 0x8000);
  cpu().a[2] = DATA;
  call(at::scroll_fx_bands_record);
  EXPECT_EQ(control_writes(), std::vector<DevAccess>{W(0xC00004, 0x8B02)});
  // Set-up still increments the step, so 0x8000 becomes 0x8001.
  EXPECT_EQ(ram16(ram::scroll_mode_step), 0x8001u);
  EXPECT_EQ(ram16(TABLE_B + 20), static_cast<uint16_t>(-0x40)) << "filled";
  ram_w16(ram::scroll_mode, 7);
  // Step 2 ends the effect: the mode clears and whole-screen scrolling 0x8B00 is written.
  ram_w16(ram::scroll_mode_step, 2);
  clear_log();
  call(at::scroll_fx_bands_record);
  EXPECT_EQ(ram16(ram::scroll_mode), 0);
  EXPECT_EQ(control_writes(), std::vector<DevAccess>{W(0xC00004, 0x8B00)});
}

TEST_F(BandsTest, DriftMemberCarriesTheCameraMovementInItsBands) {
  image().lng(DATA, 1).lng(DATA + 4, 0x10000).lng(DATA + 8, 0).lng(DATA + 12, 2).words(DATA + 16, {1, 0, 2});
  fixed(ram::camera_x, 0x00100000);
  camera_words();
  ram_w16(ram::scroll_mode_step, 0);
  // camera_x stays at 0x10 while camera_x_step is 4, so the rows change only through the step
  // carried into the bands.
  fixed(ram::camera_x_step, 0x00040000);
  std::vector<std::vector<int16_t>> seen;
  for (int f = 0; f < 3; ++f) {
    cpu().a[2] = DATA;
    call(at::scroll_fx_bands_drift);
    seen.push_back(words(TABLE_B, 3));
  }
  // band 0: -16 + 1 per frame + 2 per frame (4 >> 1); band 1: -16; row 2
  // uses band 2 (never advanced) + 1 per frame (4 >> 2).
  EXPECT_EQ(seen, (std::vector<std::vector<int16_t>>{{13, 16, 15}, {10, 16, 14}, {7, 16, 13}}));
  // This member passes no hook site.
  EXPECT_TRUE(hooks().empty());
}

TEST_F(BandsTest, PlaneADriftsOnItsSpeedsWhilePlaneBStandsFlat) {
  // Two bands with speeds 1.5 and -1.0 move plane A's rows.
  image().lng(DATA, 1).lng(DATA + 4, 0x18000).lng(DATA + 8, 0xFFFF0000);
  fixed(ram::camera_x, 0x00200000);
  fixed(ram::plane_b_x, 0x00550000);
  camera_words();
  ram_w16(ram::scroll_mode_step, 0);
  std::vector<std::vector<int16_t>> rows;
  for (int f = 0; f < 2; ++f) {
    cpu().a[2] = DATA;
    call(at::scroll_fx_plane_a_bands);
    rows.push_back(words(TABLE_A, 3));
  }
  // Row 0 after one frame is -0x20 - 1.5 = -33.5, whose pixel word is -34. Row 2 has no band and
  // keeps -0x20.
  EXPECT_EQ(rows, (std::vector<std::vector<int16_t>>{{-0x20 - 2, -0x20 + 1, -0x20}, {-0x20 - 3, -0x20 + 2, -0x20}}));
  // All 32 of plane B's rows hold plane_b_x's pixel 0x55.
  EXPECT_EQ(words(TABLE_B, 32), std::vector<int16_t>(32, 0x55));
  ram_w16(ram::scroll_mode_step, 2);
  ram_w16(TABLE_A, 0x4444);
  call(at::scroll_fx_plane_a_bands);
  EXPECT_EQ(ram16(TABLE_A), 0x4444) << "step 2 ends the effect with no band advanced";
  EXPECT_EQ(ram16(ram::scroll_mode_step), 0);
}

// ---- Per-line drivers and the line window ------------------------------------------

TEST_F(EffectTest, RippleDriversSwitchToLinesOnTheSecondFrameOnly) {
  for (uint32_t driver : {at::scroll_fx_line_ripple, at::scroll_fx_line_ripple_b, at::scroll_fx_line_wave}) {
    // The step goes 0 → 1 on the first frame without a mode write, 1 → 2 with the one write, and
    // then holds at 2.
    ram_w16(ram::scroll_mode_step, 0);
    std::vector<size_t> mode_writes;
    std::vector<uint16_t> steps;
    for (int f = 0; f < 4; ++f) {
      clear_log();
      ram_w16(TABLE_A + 2 * 100, 0x7FFF);
      call(driver);
      mode_writes.push_back(control_writes().size());
      steps.push_back(ram16(ram::scroll_mode_step));
      EXPECT_NE(ram16(TABLE_A + 2 * 100), 0x7FFF) << "the lines are filled every frame";
    }
    EXPECT_EQ(mode_writes, (std::vector<size_t>{0, 1, 0, 0})) << std::hex << driver;
    EXPECT_EQ(steps, (std::vector<uint16_t>{1, 2, 2, 2})) << std::hex << driver;
    ram_w16(ram::scroll_mode_step, 0xFFFF);
    clear_log();
    call(driver);
    EXPECT_EQ(ram16(ram::scroll_mode_step), 0xFFFF) << "-1 runs the line step alone";
    EXPECT_TRUE(control_writes().empty());
  }
}

TEST_F(EffectTest, LineListDriversClearFirstThenRunTheirListSet) {
  // First set: every plane A line -1.0, plane B +2.0; second set: plane A +3.0.
  image().words(rom::LINE_LISTS_A_PLANE_A, {239, 0x0001, 0x0000, 0xFFFF})
      .words(rom::LINE_LISTS_A_PLANE_B, {239, 0xFFFE, 0x0000, 0xFFFF})
      .words(rom::LINE_LISTS_B_PLANE_A, {239, 0xFFFD, 0x0000, 0xFFFF})
      .words(rom::LINE_LISTS_B_PLANE_B, {0xFFFF});
  ram_w16(TABLE_A + 10, 0x1111);
  ram_w16(ram::scroll_mode_step, 0);
  call(at::scroll_fx_line_lists);
  EXPECT_EQ(ram16(TABLE_A + 10), 0) << "the first frame only clears";
  EXPECT_EQ(ram16(ram::scroll_mode_step), 1);
  // Both calls at step 1 run the first set, and each speed is subtracted: plane A's +1.0 twice
  // gives -2, and plane B's -2.0 twice gives 4.
  call(at::scroll_fx_line_lists);
  call(at::scroll_fx_line_lists);
  EXPECT_EQ(pixel(TABLE_A + 2 * 239), -2);
  EXPECT_EQ(pixel(TABLE_B + 2 * 239), 4);
  ram_w16(ram::scroll_mode_step, 2);
  // Step 2 runs the second set. Plane A's -3.0 lifts -2 to 1, and plane B's empty list leaves 4.
  call(at::scroll_fx_line_lists);
  EXPECT_EQ(pixel(TABLE_A), 1);
  EXPECT_EQ(pixel(TABLE_B), 4);
}

TEST_F(EffectTest, LineWrapKeepsPlaneAFlatAndWrapsPlaneB) {
  image().words(rom::LINE_WRAP_LIST, {1, 0x0010, 0x0000, 0xFFE0, 0x0000, 0xFFFF});  // 16 px, limit -32
  ram_w16(ram::scroll_mode_step, 0);
  call(at::scroll_fx_line_wrap);
  EXPECT_EQ(ram16(ram::scroll_mode_step), 1);
  fixed(ram::camera_x, 0x00280000);
  std::vector<int16_t> b;
  for (int f = 0; f < 3; ++f) {
    call(at::scroll_fx_line_wrap);
    b.push_back(pixel(TABLE_B));
  }
  // Plane B's line goes 0 → -16 → -32. -32 meets the limit and wraps to 0, then the line moves to
  // -16 again.
  EXPECT_EQ(b, (std::vector<int16_t>{-16, 0, -16})) << "-32 is the limit: wrapped to 0";
  std::vector<int16_t> a(224, -0x28);
  a.resize(240, 0);
  EXPECT_EQ(words(TABLE_A, 240), a);
}

TEST_F(EffectTest, LineWindowPreparesTheSourceOfTheCamerasLineAndRaisesTheCamera) {
  image().words(rom::LINE_WINDOW_FIRST_LIST, {0xFFFF}).words(rom::LINE_WINDOW_RISE_LIST, {0xFFFF})
      .words(rom::LINE_WINDOW_THIRD_LIST, {0, 0x0001, 0x0000, 0xFFFF}).words(rom::LINE_WINDOW_B_LIST, {0xFFFF});
  auto source = [] {
    // Rebuilds a RAM address from TABLE_B's first three words: 7 bits at bit 17, 8 bits at bit 9
    // and 8 bits at bit 1, within 0xFF0000.
    return ((ram16(TABLE_B) & 0x7F) << 17 | (ram16(TABLE_B + 2) & 0xFF) << 9 | (ram16(TABLE_B + 4) & 0xFF) << 1) | 0xFF0000;
  };
  ram_w16(ram::scroll_mode_step, 0);
  fixed(ram::camera_y, 600 << 16);
  call(at::scroll_fx_line_window);
  EXPECT_EQ(ram16(ram::scroll_mode_step), 1);
  EXPECT_EQ(source(), TABLE_A + 2 * 88u) << "600 - 512";
  // Step 2 raises the camera one pixel a frame up to 256. 254 → 255 keeps step 2, 255 → 256 moves
  // to step 3, and 300 is brought to 256 at once. Plane B's y gains 1 on each call.
  struct Case { int16_t y_before, y_after; uint16_t step_after; } cases[] = {{254, 255, 2}, {255, 256, 3}, {300, 256, 3}};
  for (const Case& c : cases) {
    ram_w16(ram::scroll_mode_step, 2);
    ram_w16(ram::camera_y, static_cast<uint16_t>(c.y_before));
    ram_w16(ram::plane_b_y, 10);
    call(at::scroll_fx_line_window);
    EXPECT_EQ(pixel(ram::camera_y), c.y_after) << c.y_before;
    EXPECT_EQ(ram16(ram::scroll_mode_step), c.step_after) << c.y_before;
    EXPECT_EQ(pixel(ram::plane_b_y), 11);
    EXPECT_EQ(source(), TABLE_A + 2u * static_cast<uint32_t>(c.y_after)) << "the raised camera line";
  }
  EXPECT_EQ(pixel(ram::hscroll_table + 0x200), -2) << "the third list moved lines 256 on in two frames";
  // Steps 1 and 3 hold: the camera stays and only the source follows its line.
  for (uint16_t step : {1, 3}) {
    ram_w16(ram::scroll_mode_step, step);
    fixed(ram::camera_y, 100 << 16);
    ram_w16(ram::plane_b_y, 10);
    call(at::scroll_fx_line_window);
    EXPECT_EQ(ram16(ram::scroll_mode_step), step);
    EXPECT_EQ(pixel(ram::camera_y), 100) << "step " << step;
    EXPECT_EQ(pixel(ram::plane_b_y), 10) << "step " << step;
    EXPECT_EQ(source(), TABLE_A + 2u * 100) << "step " << step;
  }
  for (uint16_t step : {4, 0xFFFF}) {
    ram_w16(TABLE_B, 0x1234);
    ram_w16(ram::scroll_mode_step, step);
    call(at::scroll_fx_line_window);
    EXPECT_EQ(ram16(TABLE_B), 0x1234) << "step " << step << " writes nothing";
  }
}

// ---- Column wave ---------------------------------------------------------------------

class ColumnWaveTest : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    // The step table sends steps 0-3 to set-up, delay, offset and update in that order.
    image().state_table(rom::COLWAVE_STEP_TABLE, {at::scroll_fx_colwave_setup, at::scroll_fx_colwave_delay,
                                                  at::scroll_fx_colwave_offset, at::scroll_fx_colwave_update});
    fixed(ram::camera_x, 0x00500000);
    fixed(ram::camera_y, 40 << 16);
    ram_w16(ram::scroll_mode_step, 0);
  }
  // One plane's 32 column values for an integer phase, from the definition.
  static std::vector<int16_t> columns(int phase, int step, bool plane_b, int offset_b) {
    std::vector<int16_t> v;
    const int cy = 40;
    for (int c = 0; c < 32; ++c) {
      // Column c reads the wave at phase + (c + 1) × step, wrapped to the table's 256 bytes.
      const int w = wave(static_cast<uint32_t>(phase + (c + 1) * step) & 0xFF);
      // Plane B sinks by its offset plus another 352 and is capped. With offset 320, a wave byte
      // of 0 gives -712, which is at or above -720 and so becomes -720.
      int value = plane_b ? -((w >> 1) + cy + offset_b) - 352 : -((w >> 2) + cy + 96);
      if (plane_b && value >= -720) value = -720;
      v.push_back(static_cast<int16_t>(value));
    }
    return v;
  }
};

TEST_F(ColumnWaveTest, SetUpFrameSwitchesToColumnsAndCreatesTheHazardsOnly) {
  ram_w16(ram::vscroll_values + 8, 0x1234);
  call(at::scroll_fx_colwave);
  EXPECT_EQ(call_addresses(), std::vector<uint32_t>{at::actor_create_scroll_hazards});
  EXPECT_EQ(control_writes(), std::vector<DevAccess>{W(0xC00004, 0x8B04)});
  EXPECT_EQ(ram16(ram::vscroll_values + 8), 0x1234) << "no column computed";
  // The column is the camera's -0x50 masked to 0x0FF0: 0xFFB0 & 0x0FF0 = 0xFB0.
  EXPECT_EQ(ram16(ram::colwave_column_a), 0xFB0);
  EXPECT_EQ(ram16(ram::colwave_delay), 8);
  EXPECT_EQ(pixel(ram::colwave_offset_b), 320);
}

TEST_F(ColumnWaveTest, UpdateWavesBothPlanesCapsPlaneBAndTracksTheCameraByOneColumn) {
  call(at::scroll_fx_colwave);
  clear_calls();
  // Plane A's phase starts at 0 and plane B's at 0x50.
  int phase_a = 0, phase_b = 0x50;
  for (int f = 0; f < 3; ++f) {
    clear_hooks();
    call(at::scroll_fx_colwave);
    EXPECT_EQ(words(ram::vscroll_values, 32, 4), columns(phase_a, -10, false, 0)) << "frame " << f;
    EXPECT_EQ(words(ram::vscroll_values + 2, 32, 4), columns(phase_b, 21, true, 320)) << "frame " << f;
    // There are 32 hooks per plane. Hook 0 shows D2 at 31 and D6 at 0xFFF6, plane A's step -10.
    // Hook 32 moves A3 to 0xF602, the plane B word of the first column pair.
    ASSERT_EQ(hooks().size(), 64u);
    const CpuBlock a = hooks()[0].cpu;
    EXPECT_EQ(hooks()[0].address, 0x007DFCu);
    EXPECT_EQ(a.d[2] & 0xFFFF, 31u);
    EXPECT_EQ(a.a[3] & 0xFFFF, 0xF600u);
    EXPECT_EQ(a.d[6] & 0xFFFF, 0xFFF6u);
    EXPECT_EQ(a.d[0] & 0xFFFF, 2u);
    EXPECT_EQ(hooks()[32].cpu.a[3] & 0xFFFF, 0xF602u);
    EXPECT_EQ(hooks()[32].cpu.a[4] & 0xFFFF, 0xFEA0u);
    // Phase A gains 0.5 a frame, so its whole part rises on every second frame.
    EXPECT_EQ(static_cast<int>(ram16(ram::colwave_phase_a)), (phase_a + (f % 2 == 1 ? 1 : 0)) & 0xFFFF);
    phase_a = ram16(ram::colwave_phase_a);
    phase_b = ram16(ram::set_piece_phase);
  }
  const std::vector<uint32_t> called = call_addresses();
  EXPECT_EQ(std::count(called.begin(), called.end(), at::actor_track_scroll_hazards), 3);
  EXPECT_EQ(std::count(called.begin(), called.end(), at::math_wave), 3 * 64) << "one wave look-up a column";
  // The camera moves 16 pixels right, then 40 more: one column step each.
  const uint32_t before = ram32(ram::colwave_phase_a);
  fixed(ram::camera_x, 0x00600000);
  call(at::scroll_fx_colwave);
  // The camera moved one column right (0xFB0 → 0xFA0), so phase A took one step of -10 besides the
  // 0.5 of time.
  EXPECT_EQ(ram32(ram::colwave_phase_a), before - 0xA0000 + 0x8000);
  fixed(ram::camera_x, 0x00880000);
  call(at::scroll_fx_colwave);
  // A 40-pixel move still takes only one step of -10, while the column follows the camera to
  // (-0x88) & 0x0FF0.
  EXPECT_EQ(ram32(ram::colwave_phase_a), before - 0x140000 + 0x10000);
  EXPECT_EQ(ram16(ram::colwave_column_a), (-0x88) & 0x0FF0);

  // Then left and across the column value's wrap, frame after frame: a move
  // left takes A6 (+10 for plane A, -21 for plane B), one step however far;
  // the wrap turns the direction round. The columns use the moved phase.
  struct Move {
    int camera_x;
    int32_t step_a, step_b;
    uint16_t column;
  } moves[] = {
      {0x78, 0xA0000, -0x150000, 0xF80},  // 16 left
      {0x50, 0xA0000, -0x150000, 0xFB0},  // 40 left: one step
      {0x50, 0, 0, 0xFB0},                // still: time only
      {0x00, -0xA0000, 0x150000, 0x000},  // left, but $0FB0 -> 0 reads as right
      {0x10, 0xA0000, -0x150000, 0xFF0},  // right, but 0 -> $0FF0 reads as left
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.camera_x);
    const uint32_t a = ram32(ram::colwave_phase_a), b = ram32(ram::set_piece_phase);
    fixed(ram::camera_x, static_cast<uint32_t>(m.camera_x) << 16);
    call(at::scroll_fx_colwave);
    EXPECT_EQ(ram32(ram::colwave_phase_a), a + static_cast<uint32_t>(m.step_a) + 0x8000);
    EXPECT_EQ(ram32(ram::set_piece_phase), b + static_cast<uint32_t>(m.step_b) + 0x8000);
    EXPECT_EQ(ram16(ram::colwave_column_a), m.column);
    EXPECT_EQ(ram16(ram::setpiece_scene_shift), m.column);
    EXPECT_EQ(words(ram::vscroll_values, 32, 4),
              columns(static_cast<int>((a + static_cast<uint32_t>(m.step_a)) >> 16), -10, false, 0));
    EXPECT_EQ(words(ram::vscroll_values + 2, 32, 4),
              columns(static_cast<int>((b + static_cast<uint32_t>(m.step_b)) >> 16), 21, true,
                      pixel(ram::colwave_offset_b)))
        << "the sinking step has begun";
  }
}

// The entry inside the plane B half's load of D4: it runs that half on plane
// B's own column words, not through whatever A3 holds.
TEST_F(ColumnWaveTest, TheEntryInsideThePlaneBHalfWritesPlaneBsColumnsOnly) {
  call(at::scroll_fx_colwave);
  const RamSnapshot before = ram_snapshot();
  cpu().a[3] = 0xFFFF8000;
  call(at::scroll_fx_colwave_update_b);
  EXPECT_EQ(words(ram::vscroll_values + 2, 32, 4), columns(0x50, 21, true, 320));
  EXPECT_EQ(ram16(ram::colwave_plane), 1);
  // Only the column words, the column-wave block up to colwave_plane and the stack page
  // 0xFFFD00-0xFFFDFF may change.
  EXPECT_EQ(ram_changes_outside(before, {{ram::vscroll_values, ram::vscroll_values + 0x7F},
                                         {ram::colwave_phase_a, ram::colwave_plane + 1},
                                         {0xFFFD00, 0xFFFDFF}}),
            std::vector<uint32_t>{});
}

TEST_F(ColumnWaveTest, DelayThenSinkingStepsMoveTheStepOn) {
  call(at::scroll_fx_colwave);
  std::vector<uint16_t> steps;
  for (int f = 0; f < 170; ++f) {
    call(at::scroll_fx_colwave);
    steps.push_back(ram16(ram::scroll_mode_step));
  }
  // Seven frames at step 1 and then 160 frames at step 2, (400 - 320) / 0.5, leave the last 3 of
  // the 170 frames at step 3.
  EXPECT_EQ(std::count(steps.begin(), steps.end(), 1), 7) << "the eighth delay frame moves on";
  EXPECT_EQ(std::count(steps.begin(), steps.end(), 2), 160) << "from the eighth delay frame, then 320 to 400 at 0.5 a frame";
  EXPECT_EQ(steps.back(), 3);
  EXPECT_EQ(pixel(ram::colwave_offset_b), 400);
}

// ---- Mode switches and plane B half speed -------------------------------------------

TEST_F(EffectTest, SwitchModesProgramTheVdpOnceAndWriteNoTable) {
  image().state_table(rom::LINES_ON_STEP_TABLE, {at::scroll_fx_lines_on_first, at::scroll_fx_lines_on_idle});
  // lines_on writes 0x8B03 and cells_on writes 0x8B02, each only once over three frames.
  struct Case { uint32_t routine; uint16_t mode_word; } cases[] = {
      {at::scroll_fx_lines_on, 0x8B03}, {at::scroll_fx_cells_on, 0x8B02}};
  for (const Case& c : cases) {
    ram_w16(ram::scroll_mode_step, 0);
    const RamSnapshot before = ram_snapshot();
    clear_log();
    for (int f = 0; f < 3; ++f) call(c.routine);
    EXPECT_EQ(control_writes(), std::vector<DevAccess>{W(0xC00004, c.mode_word)});
    EXPECT_EQ(ram_changes_outside(before, {{ram::scroll_mode_step, ram::scroll_mode_step + 1}, {0xFFFD00, 0xFFFDFF}}),
              std::vector<uint32_t>{}) << "nothing but the step (and the stack)";
  }
  // Step 0xFFFF makes cells_on write nothing at all.
  ram_w16(ram::scroll_mode_step, 0xFFFF);
  clear_log();
  call(at::scroll_fx_cells_on);
  EXPECT_TRUE(log().empty());
}

TEST_F(EffectTest, HalfSpeedStepsTakeTheFloorOfHalfTheCamerasSteps) {
  // plane_b_half_y sets plane B's y step to the floor of half the camera's y step: 1 unit gives 0
  // and -1 gives -1. plane_b_half also sets the x step to the floor of half the negated x step, so
  // x 1 gives -1, x -1 gives 0 and 32 pixels give -16.
  struct Case { uint32_t x_step, y_step, b_x, b_y; } cases[] = {
      {0x00000001, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
      {0xFFFFFFFF, 0x00000001, 0x00000000, 0x00000000},
      {0x00200000, 0x00200000, 0xFFF00000, 0x00100000},
  };
  for (const Case& c : cases) {
    ram_w32(ram::camera_x_step, c.x_step);
    ram_w32(ram::camera_y_step, c.y_step);
    ram_w32(ram::plane_b_x_step, 0x1234);
    call(at::scroll_fx_plane_b_half_y);
    // plane_b_half_y leaves the x step's 0x1234 alone.
    EXPECT_EQ(ram32(ram::plane_b_x_step), 0x1234u);
    EXPECT_EQ(ram32(ram::plane_b_y_step), c.b_y);
    call(at::scroll_fx_plane_b_half);
    EXPECT_EQ(ram32(ram::plane_b_x_step), c.b_x) << std::hex << c.x_step;
    EXPECT_EQ(ram32(ram::plane_b_y_step), c.b_y) << std::hex << c.y_step;
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
