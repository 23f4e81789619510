// Maths routines on synthetic tables: the results and the registers callers
// rely on, at the edges of signed/unsigned compares and widths.
#include <cstdint>
#include <cstdlib>

#include "game_routines.h"
#include "game/common/entries.h"
#include "game/common/ram_map.h"
#include "game/common/slots.h"
#include "game/testing/game_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Reference generator, written from the algorithm's description.
uint16_t ror16(uint16_t v, int n) { return static_cast<uint16_t>((v >> n) | (v << (16 - n))); }
// Returns v unchanged when n is 0. The generator calls it with counts 0 to 3 and with 8, and calls
// ror16 only with 1.
uint16_t rol16(uint16_t v, int n) { return n == 0 ? v : static_cast<uint16_t>((v << n) | (v >> (16 - n))); }
// Worked case frame 0, state 0: the sum 0 is unchanged by both rotations and by the xor becomes
// $AE6B. Swapping its bytes to $6BAE and subtracting $AE6B wraps to $BD43. Bit 0 is set, so there
// are two passes. The first rotates by 3 to $EA1D and xors to $53F4. The second rotates by 0 and
// xors back to $EA1D.
uint16_t reference_random(uint16_t frame, uint16_t state) {
  uint16_t d0 = static_cast<uint16_t>(frame + state);
  d0 = ror16(ror16(d0, 1), 1);
  d0 ^= 0xAE6B;
  uint16_t d1 = d0;
  d0 = static_cast<uint16_t>(rol16(d0, 8) - d1);
  int passes = (d0 & 1) + 1;
  for (int i = 0; i < passes; ++i) {
    d0 = rol16(d0, d0 & 3);
    d0 ^= 0xB9E9;
  }
  return d0;
}

class MathsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Each pair binds an entry address to the routine run there. These ten are the only routines
    // installed, so nothing else in this fixture is stubbed or needed.
    routines({{at::util_next_random, util_next_random}, {at::math_direction_to_player, math_direction_to_player}, {at::math_direction, math_direction},
              {at::math_velocity_from_direction, math_velocity_from_direction}, {at::math_bin_to_bcd, math_bin_to_bcd},
              {at::math_cos, math_cos}, {at::math_sin, math_sin}, {at::math_wave_cos, math_wave_cos}, {at::math_wave, math_wave},
              {at::util_scale_hit_points, util_scale_hit_points}});
    install();
    // Sine quarter table: byte at $E9A + 2i = 4i + 3 (distinct, non-zero).
    for (uint32_t i = 0; i < 64; ++i) rom_w8(0x000E9A + 2 * i, 4 * i + 3);
    // Wave byte at $F28 + i is 255 - i. Index 0 reads $FF and $10 reads $EF. $01FF reads 0,
    // because only the index's low byte selects the entry.
    for (uint32_t i = 0; i < 256; ++i) rom_w8(0x000F28 + i, 255 - i);
    // Quadrant bases 0, 16, 48, 32 and a direction table of index + 1.
    rom_bytes(0x000D14, {0x00, 0x10, 0x30, 0x20});
    // Every 16-entry row of the direction table reads 1 to 16. Index 4 gives 5, and index 64 wraps
    // to the row start and gives 1.
    for (uint32_t i = 0; i < 128; ++i) rom_w8(0x000D18 + i, (i & 15) + 1);
    const uint32_t powers[8] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
    // Powers of ten from 1 to 10^7, one long each, starting at $E56. math_bin_to_bcd leaves A0
    // pointing here.
    for (uint32_t k = 0; k < 8; ++k) rom_w32(0x000E56 + 4 * k, powers[k]);
    rom_bytes(0x001098, {0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03});
  }
};

// D2 starts as junk and must come back as exactly $0000FFFF. Besides the random word, only bytes
// in $FFFDF0-$FFFE00 may change.
TEST_F(MathsTest, RandomFollowsTheGeneratorAndLeavesD2AtFFFF) {
  // The frame and state are added in 16 bits. {$FFFF, 1} and {$8000, $8000} both wrap to a sum of
  // 0, just as {0, 0} does.
  struct Case { uint16_t frame, state; } cases[] = {{0, 0}, {1, 0}, {0xFFFF, 1}, {0x1234, 0xABCD}, {0x8000, 0x8000}};
  for (const Case& c : cases) {
    ram_w16(ram::frame_counter, c.frame);
    ram_w16(ram::random_value, c.state);
    cpu().d[2] = 0x12345678;
    RamSnapshot before = ram_snapshot();
    call(at::util_next_random);
    uint16_t want = reference_random(c.frame, c.state);
    EXPECT_EQ(ram16(ram::random_value), want) << c.frame << "/" << c.state;
    EXPECT_EQ(cpu().d[0] & 0xFFFF, want);
    EXPECT_EQ(cpu().d[2], 0x0000FFFFu);
    EXPECT_TRUE(ram_changes_outside(before, {{ram::random_value, ram::random_value + 1}, {0xFFFDF0, 0xFFFE00}}).empty());
  }
}

// The sine of an angle byte reads table index angle & $3F in the first quarter and 63 - (angle &
// $3F) when bit 6 is set. Bit 7 negates the value. For $7F, bit 6 gives index 63 - 63 = 0 and so
// 3.
TEST_F(MathsTest, SineAndCosineByQuarter) {
  struct Case { uint32_t entry; uint16_t angle; uint32_t d7; } cases[] = {
      {at::math_sin, 0x0000, 3},            // sin 0: index 0
      {at::math_sin, 0x0080, 0xFFFFFFFDu},  // sin $80: the same byte negated, all upper bits set
      {at::math_sin, 0x0040, 4 * 63 + 3},   // second quarter runs backwards from index 63
      {at::math_sin, 0x007F, 3},
      {at::math_sin, 0x013F, 4 * 63 + 3},   // only bits 0-7 matter
      {at::math_cos, 0x00C0, 3},            // cos $C0 = sin 0 (the angle word wraps)
      {at::math_cos, 0xFFC0, 3},
  };
  for (const Case& c : cases) {
    // The upper word $AAAA must not survive. The result fills all of D7 as a sign-extended long,
    // so -3 reads $FFFFFFFD.
    cpu().d[7] = 0xAAAA0000u | c.angle;
    call(c.entry);
    EXPECT_EQ(cpu().d[7], c.d7) << std::hex << c.entry << " " << c.angle;
    // D6.w holds the angle actually looked up. For cosine that is the given angle plus $40 in 16
    // bits, so $FFC0 becomes 0.
    uint16_t given = c.entry == at::math_cos ? static_cast<uint16_t>(c.angle + 0x40) : c.angle;
    EXPECT_EQ(cpu().d[6] & 0xFFFF, given);
  }
}

// Only D7.w is replaced, by the table byte zero-extended. $00FF stays positive and the $5555 upper
// word stays. math_wave_cos of $C0 reads entry 0 ($FF), as $C0 + $40 wraps to byte 0.
TEST_F(MathsTest, WaveKeepsTheUpperWordAndDoesNotSignExtend) {
  struct Case { uint32_t entry; uint16_t index; uint16_t word; } cases[] = {
      {at::math_wave, 0x01FF, 0x0000}, {at::math_wave, 0x0000, 0x00FF}, {at::math_wave, 0x0010, 0x00EF}, {at::math_wave_cos, 0x00C0, 0x00FF}};
  for (const Case& c : cases) {
    cpu().d[7] = 0x55550000u | c.index;
    call(c.entry);
    EXPECT_EQ(cpu().d[7], 0x55550000u | c.word) << c.index;
  }
}

TEST_F(MathsTest, DirectionByQuadrantWithUnsignedBorrows) {
  struct Case { uint16_t tx, ty, ox, oy; uint32_t dir; uint16_t adx, ady; uint8_t quadrant; } cases[] = {
      {100, 100, 100, 100, 0x01, 0, 0, 0},             // same point: index 0, quadrant 0 base
      {0x0110, 0x0100, 0x0100, 0x0100, 0x05, 16, 0, 0},  // dx 16 halves once: x 8 -> index 4
      {0x0100, 0x0100, 0x0110, 0x0100, 0x10 + 16 - 5, 16, 0, 1},  // left: mirrored, base 16
      {0x0100, 0x0100, 0x0100, 0x0110, 0x30 + 16 - 1, 0, 16, 2},  // above: index 8*8=64 -> 1, mirrored, base 48
      {0x0100, 0x0100, 0x0110, 0x0110, 0x20 + 0x05, 16, 16, 3},  // both negative: not mirrored
      {0xFFF0, 0, 0x0010, 0, 0x08, 0xFFE0, 0, 0},  // no borrow: $FFE0 halves down to x 15 -> index 7
  };
  for (const Case& c : cases) {
    // Junk in the target's upper word must not reach the result, as the whole D4 long is compared.
    cpu().d[4] = 0xDEAD0000u | c.tx;
    cpu().d[5] = c.ty;
    cpu().d[6] = c.ox;
    cpu().d[7] = c.oy;
    call(at::math_direction);
    EXPECT_EQ(cpu().d[4], c.dir) << c.tx << "," << c.ty << " from " << c.ox << "," << c.oy;
    EXPECT_EQ(cpu().d[6] & 0xFFFF, c.adx);
    EXPECT_EQ(cpu().d[7] & 0xFFFF, c.ady);
    EXPECT_EQ(cpu().d[3] & 0xFF, c.quadrant);
    // The routine leaves A0 on the direction table and A6 on the quadrant bases.
    EXPECT_EQ(cpu().a[0], 0x000D18u);
    EXPECT_EQ(cpu().a[6], 0x000D14u);
  }
}

// The player at ($110, $100) is the target and the object at A1 is the origin, so this repeats the
// dx 16 case and gives direction 5. A1 carries $FF in its top byte, above the 68000's 24 address
// bits.
TEST_F(MathsTest, DirectionToPlayerReadsBothPositions) {
  ram_w16(slot::address(slot::PLAYER) + obj::x, 0x0110);
  ram_w16(slot::address(slot::PLAYER) + obj::y, 0x0100);
  cpu().a[1] = (0xFF000000u | slot::address(slot::POOL_FIRST + 2));
  ram_w16(slot::address(slot::POOL_FIRST + 2) + obj::x, 0x0100);
  ram_w16(slot::address(slot::POOL_FIRST + 2) + obj::y, 0x0100);
  call(at::math_direction_to_player);
  EXPECT_EQ(cpu().d[4], 0x05u);
  EXPECT_EQ(cpu().d[6] & 0xFFFF, 16u);
}

// D4 direction and D5 speed return signed longs: D4 = speed × cos and D5 = speed × sin. The cases
// fit angle = direction × 4 as a byte. Direction 64 then wraps to angle 0, and 32 gives $80, where
// cos reads index 63 negated (-255) and sin reads -3.
TEST_F(MathsTest, VelocityIsSignedProductOfSpeedAndTable) {
  struct Case { uint32_t dir, speed; int32_t vx, vy; } cases[] = {
      {0, 2, 2 * -(4 * 63 + 3) * -1, 2 * 3},  // angle 0: cos reads index 63 backwards
      {64, 2, 2 * (4 * 63 + 3), 2 * 3},       // direction 64 is direction 0
      {0, 0, 0, 0},
      {32, 0x1FF, 255 * -(4 * 63 + 3), 255 * -3},  // angle $80: both negative; speed low byte only
  };
  for (const Case& c : cases) {
    cpu().d[4] = c.dir;
    cpu().d[5] = c.speed;
    call(at::math_velocity_from_direction);
    EXPECT_EQ(static_cast<int32_t>(cpu().d[4]), c.vx) << c.dir;
    EXPECT_EQ(static_cast<int32_t>(cpu().d[5]), c.vy) << c.dir;
    // The results are also left in D3 and D7.
    EXPECT_EQ(cpu().d[3], cpu().d[4]);
    EXPECT_EQ(cpu().d[7], cpu().d[5]);
  }
}

// D6 is converted into packed BCD in D7, with the digit count in D4.b. Zero still counts one
// digit. Values of 10^8 and above saturate to $99999999.
TEST_F(MathsTest, BinToBcdDigitsAndOverflow) {
  struct Case { uint32_t value, bcd; uint8_t digits; } cases[] = {
      {0, 0, 1}, {7, 7, 1}, {10, 0x10, 2}, {20000, 0x20000, 5}, {99999999, 0x99999999, 8},
      {100000000, 0x99999999, 1}, {0xFFFFFFFF, 0x99999999, 1}, {10000000, 0x10000000, 8}};
  for (const Case& c : cases) {
    cpu().d[6] = c.value;
    cpu().d[4] = 0xABCDEF00;
    call(at::math_bin_to_bcd);
    EXPECT_EQ(cpu().d[7], c.bcd) << c.value;
    // The digit count for the saturated cases is not checked.
    if (c.value < 100000000) {
      EXPECT_EQ(cpu().d[4] & 0xFF, c.digits) << c.value;
    }
    EXPECT_EQ(cpu().d[4] & 0xFFFFFF00, 0xABCDEF00u) << "only D4.b counts";
    EXPECT_EQ(cpu().a[0], 0x000E56u);
  }
}

// The expected results fit a signed value × ((difficulty & 3) + 1) / 4. Difficulty 1 halves $8000
// (-32768) to $C000. $FFFE acts as 2, giving 75 from 100. D0 to D2 come back unchanged.
TEST_F(MathsTest, ScaleHitPointsIsSignedAndKeepsRegisters) {
  struct Case { uint16_t value, difficulty, result; } cases[] = {
      {100, 3, 100}, {5, 1, 2}, {0x8000, 1, 0xC000}, {100, 0, 25}, {100, 0xFFFE, 75}, {0x7FFF, 3, 0x7FFF}};
  for (const Case& c : cases) {
    ram_w16(ram::scaled_hit_points, c.value);
    ram_w16(ram::difficulty, c.difficulty);
    cpu().d[0] = 0x11111111;
    cpu().d[1] = 0x22222222;
    cpu().d[2] = 0x33333333;
    call(at::util_scale_hit_points);
    EXPECT_EQ(ram16(ram::scaled_hit_points), c.result) << c.value << " k" << c.difficulty;
    EXPECT_EQ(cpu().d[0], 0x11111111u);
    EXPECT_EQ(cpu().d[1], 0x22222222u);
    EXPECT_EQ(cpu().d[2], 0x33333333u);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
