// Condition codes and cycle prices of the translated-code support layer.
#include <functional>

#include "exec_test_support.h"
#include "runtime/exec/translated.h"

namespace {
namespace VXM_TEST_FILE {

class ConditionCodeTest : public ExecTest {};

// Short names for the five condition bits, so that each case table reads as a set of flags.
constexpr uint16_t X = SR_X, N = SR_N, Z = SR_Z, V = SR_V, C = SR_C;

// One helper call, together with the status it starts from, the value it should return and the
// condition bits it should leave.
struct FlagCase {
  const char* what;
  uint16_t sr_before;  // condition codes on entry (X and Z matter to some)
  // Helpers that return nothing, such as tr_cmp and tr_btst, are wrapped to return 0, so their
  // cases expect a result of 0.
  std::function<uint32_t()> op;
  uint32_t result;
  uint16_t ccr_after;
};

// Each case starts from a status of 0x2700 with its entry flags ORed into the low bits, runs one
// helper call, then checks the returned value, the five condition bits X N Z V C against
// ccr_after, and that the upper byte still reads 0x2700. Bits 5 to 7 are not checked.
void run_cases(const std::vector<FlagCase>& cases) {
  for (const FlagCase& c : cases) {
    g_machine.cpu.sr = static_cast<uint16_t>(0x2700 | c.sr_before);
    uint32_t r = c.op();
    EXPECT_EQ(r, c.result) << c.what;
    EXPECT_EQ(g_machine.cpu.sr & 0x1F, c.ccr_after) << c.what;
    EXPECT_EQ(g_machine.cpu.sr & 0xFF00, 0x2700) << c.what << ": system byte untouched";
  }
}

// The operand order follows the cases: tr_sub<1>(1, 0) returns 0xFF, so the first argument is
// taken from the second; tr_cmp<2>(2, 1) works out 1 - 2 and sets N and C. In add.b 0x7F + 0x01 =
// 0x80, two positive operands give a negative result, which sets V with N, and no carry out of bit
// 7 leaves X and C clear. Compare leaves X as it found it, while neg of zero clears X.
TEST_F(ConditionCodeTest, AddSubCompareNegate) {
  run_cases({
      {"add.b overflow into sign", 0, [] { return tr_add<1>(0x7F, 0x01); }, 0x80, N | V},
      {"add.b carry out to zero", 0, [] { return tr_add<1>(0xFF, 0x01); }, 0x00, X | Z | C},
      {"add.w two negatives", 0, [] { return tr_add<2>(0x8000, 0x8000); }, 0x0000, X | Z | V | C},
      {"add.l carry", 0, [] { return tr_add<4>(0xFFFFFFFF, 1); }, 0, X | Z | C},
      {"add.b ignores upper bits", 0, [] { return tr_add<1>(0x1201, 0x3401); }, 0x02, 0},
      {"sub.b borrow", 0, [] { return tr_sub<1>(1, 0); }, 0xFF, X | N | C},
      {"sub.b overflow", 0, [] { return tr_sub<1>(1, 0x80); }, 0x7F, V},
      {"sub.w of the most negative", 0, [] { return tr_sub<2>(0x8000, 0); }, 0x8000, X | N | V | C},
      {"sub.l equal", X | N, [] { return tr_sub<4>(5, 5); }, 0, Z},
      {"cmp keeps X", X, [] { tr_cmp<1>(5, 5); return 0u; }, 0, X | Z},
      {"cmp.w borrow", 0, [] { tr_cmp<2>(2, 1); return 0u; }, 0, N | C},
      {"cmp.l signed overflow", 0, [] { tr_cmp<4>(1, 0x80000000); return 0u; }, 0, V},
      {"neg.b of -128", 0, [] { return tr_neg<1>(0x80); }, 0x80, X | N | V | C},
      {"neg.b of zero clears X", X, [] { return tr_neg<1>(0); }, 0, Z},
      {"neg.w", 0, [] { return tr_neg<2>(1); }, 0xFFFF, X | N | C},
  });
}

// A non-zero result clears Z, but a zero result leaves Z as it entered, so a chain of extended
// operations ends with Z set only if every part was zero. For example, addx<1>(0xFF, 0) with X set
// computes 0xFF + 0 + 1 = 0x100, giving 0 with carry, and Z comes out just as it went in.
TEST_F(ConditionCodeTest, ExtendedArithmeticOnlyClearsZ) {
  run_cases({
      {"addx adds X, non-zero clears Z", X | Z, [] { return tr_addx<1>(0, 0); }, 1, 0},
      {"addx zero result keeps Z", X | Z, [] { return tr_addx<1>(0xFF, 0); }, 0, X | Z | C},
      {"addx zero result without Z", X, [] { return tr_addx<1>(0xFF, 0); }, 0, X | C},
      {"addx.l chain carry", X, [] { return tr_addx<4>(0xFFFFFFFF, 0); }, 0, X | C},
      {"subx borrows X", X | Z, [] { return tr_subx<1>(0, 0); }, 0xFF, X | N | C},
      {"subx.w overflow", 0, [] { return tr_subx<2>(1, 0x8000); }, 0x7FFF, V},
      {"negx of zero without X", Z, [] { return tr_negx<1>(0); }, 0, Z},
      {"negx of zero with X", X | Z, [] { return tr_negx<1>(0); }, 0xFF, X | N | C},
  });
}

TEST_F(ConditionCodeTest, LogicTestExtendSwap) {
  run_cases({
      {"logic.w sign", X | V | C, [] { return tr_logic<2>(0x18000); }, 0x8000, X | N},
      {"logic.b zero", 0, [] { return tr_logic<1>(0x100); }, 0, Z},
      {"ext.w", 0, [] { return tr_ext_w(0x12345680); }, 0x1234FF80, N},
      {"ext.l", 0, [] { return tr_ext_l(0x00008000); }, 0xFFFF8000, N},
      {"ext.l positive", 0, [] { return tr_ext_l(0xFFFF7FFF); }, 0x00007FFF, 0},
      {"swap", 0, [] { return tr_swap(0x12345678); }, 0x56781234, 0},
      {"swap zero", V | C, [] { return tr_swap(0); }, 0, Z},
  });
}

// asl sets V if the sign bit changes at any step. 0xC0 << 1 keeps bit 7 set throughout, so V stays
// clear, while 0x40 << 1 flips it. When the count is beyond the size, the last bit shifted out is
// 0, so C (and X for lsr) ends clear. A count of 0 clears C and leaves X, except for roxr, where
// it copies X into C. roxl by 9 on a byte is a full turn through the 9-bit X:byte ring.
TEST_F(ConditionCodeTest, ShiftsAndRotates) {
  run_cases({
      {"asl sign change sets V", 0, [] { return tr_asl<1>(0x40, 1); }, 0x80, N | V},
      {"asl out to zero", 0, [] { return tr_asl<1>(0x80, 1); }, 0x00, X | Z | V | C},
      {"asl without sign change", 0, [] { return tr_asl<1>(0xC0, 1); }, 0x80, X | N | C},
      {"asl.w by 3 through the sign", 0, [] { return tr_asl<2>(0x1000, 3); }, 0x8000, N | V},
      {"asl.l beyond the size", 0, [] { return tr_asl<4>(1, 40); }, 0, Z | V},
      {"asl count 0 keeps X, clears C", X | C, [] { return tr_asl<2>(1, 0); }, 1, X},
      {"asr keeps the sign", 0, [] { return tr_asr<1>(0x81, 1); }, 0xC0, X | N | C},
      {"asr beyond the size", 0, [] { return tr_asr<1>(0x80, 9); }, 0xFF, X | N | C},
      {"asr.l by 4", 0, [] { return tr_asr<4>(0x80000010, 4); }, 0xF8000001, N},
      {"lsr last bit out", 0, [] { return tr_lsr<1>(0x01, 1); }, 0, X | Z | C},
      {"lsl.l top bit out", 0, [] { return tr_lsl<4>(0x80000000, 1); }, 0, X | Z | C},
      {"lsr by the size", 0, [] { return tr_lsr<1>(0x80, 8); }, 0, X | Z | C},
      {"lsr beyond the size", X, [] { return tr_lsr<1>(0xFF, 9); }, 0, Z},
      {"lsl.w by register count 63", 0, [] { return tr_lsl<2>(0xFFFF, 63); }, 0, Z},
      {"rol keeps X", X, [] { return tr_rol<1>(0x80, 1); }, 0x01, X | C},
      {"ror", 0, [] { return tr_ror<1>(0x01, 1); }, 0x80, N | C},
      {"rol by the size", 0, [] { return tr_rol<1>(0x81, 8); }, 0x81, N | C},
      {"ror.w by 4", 0, [] { return tr_ror<2>(0x1234, 4); }, 0x4123, 0},
      {"roxl through X", 0, [] { return tr_roxl<1>(0x80, 1); }, 0x00, X | Z | C},
      {"roxl brings X in", X, [] { return tr_roxl<1>(0x00, 1); }, 0x01, 0},
      {"roxr brings X in", X, [] { return tr_roxr<1>(0x01, 1); }, 0x80, X | N | C},
      {"roxl by 9 on a byte is a full turn", X, [] { return tr_roxl<1>(0x12, 9); }, 0x12, X | C},
      {"roxr count 0 copies X to C", X, [] { return tr_roxr<2>(5, 0); }, 5, X | C},
  });
}

// tr_mulu uses only the low words, so 0x1FFFF * 0xFFFF is 0xFFFF * 0xFFFF = 0xFFFE0001. Division
// takes the divisor first and returns remainder:quotient. tr_divu(2, 7) gives 7 / 2 = 3 remainder
// 1, which is 0x00010003. When the quotient does not fit in 16 bits (0x10000 / 1, or signed 32768
// / 1), the dividend comes back unchanged with N and V set. Dividing by zero also returns the
// dividend unchanged, and clears N Z V C while keeping X.
TEST_F(ConditionCodeTest, MultiplyAndDivide) {
  run_cases({
      {"mulu", 0, [] { return tr_mulu(0x1FFFF, 0xFFFF); }, 0xFFFE0001, N},
      {"muls", 0, [] { return tr_muls(0xFFFF, 2); }, 0xFFFFFFFE, N},
      {"muls zero", V | C, [] { return tr_muls(0x8000, 0); }, 0, Z},
      {"divu", 0, [] { return tr_divu(2, 7); }, 0x00010003, 0},
      {"divu zero quotient", 0, [] { return tr_divu(9, 7); }, 0x00070000, Z},
      {"divu overflow keeps the register", X, [] { return tr_divu(1, 0x10000); }, 0x10000, X | N | V},
      {"divu by zero clears NZVC", X | N | Z | V | C, [] { return tr_divu(0, 123); }, 123, X},
      {"divs negative divisor", 0, [] { return tr_divs(0xFFFE, 7); }, 0x0001FFFD, N},
      {"divs remainder takes the dividend's sign", 0, [] { return tr_divs(2, 0xFFFFFFF9); }, 0xFFFFFFFD, N},
      {"divs overflow", 0, [] { return tr_divs(1, 0x8000); }, 0x8000, N | V},
      {"divs most negative word quotient fits", 0, [] { return tr_divs(1, 0xFFFF8000); }, 0x00008000, N},
      {"divs by zero", C, [] { return tr_divs(0, 5); }, 5, 0},
  });
}

// The bit number wraps at the operand width. Bit 33 of a long tests bit 1, which is set in 0x2, so
// Z is clear; bit 9 of a byte tests bit 1 of 0x01, which is clear, so Z is set. Z always reports
// the bit as it was before any change, and N passes through untouched.
TEST_F(ConditionCodeTest, BitOperations) {
  run_cases({
      {"btst register bit modulo 32", 0, [] { tr_btst<4>(33, 0x2); return 0u; }, 0, 0},
      {"btst memory bit modulo 8", 0, [] { tr_btst<1>(9, 0x01); return 0u; }, 0, Z},
      {"bset reports the old bit", N, [] { return tr_bset<1>(7, 0); }, 0x80, N | Z},
      {"bclr", 0, [] { return tr_bclr<4>(31, 0x80000001); }, 1, 0},
      {"bchg", 0, [] { return tr_bchg<1>(0, 0x01); }, 0x00, 0},
  });
}

// The operands are packed BCD: 0x19 + 0x28 = 0x47, or 0x48 with X set. A decimal carry from 99 +
// 01 gives 00 with X and C set and Z left as it entered, as with addx. tr_sbcd(0x01, 0x10) is 10 -
// 01 = 09, so the first argument is subtracted from the second, and nbcd of 01 borrows to 99.
TEST_F(ConditionCodeTest, DecimalArithmetic) {
  run_cases({
      {"abcd", 0, [] { return tr_abcd(0x19, 0x28); }, 0x47, 0},
      {"abcd with X", X, [] { return tr_abcd(0x19, 0x28); }, 0x48, 0},
      {"abcd decimal carry keeps Z", Z, [] { return tr_abcd(0x99, 0x01); }, 0x00, X | Z | C},
      {"abcd 50+50", 0, [] { return tr_abcd(0x50, 0x50); }, 0x00, X | C},
      {"sbcd", 0, [] { return tr_sbcd(0x01, 0x10); }, 0x09, 0},
      {"sbcd borrow", Z, [] { return tr_sbcd(0x01, 0x00); }, 0x99, X | N | C},
      {"nbcd", 0, [] { return tr_nbcd(0x01); }, 0x99, X | N | C},
      {"nbcd of zero with X", X, [] { return tr_nbcd(0x00); }, 0x99, X | N | C},
  });
}

TEST_F(ConditionCodeTest, ConditionTests) {
  struct Case {
    uint16_t ccr;
    // Digits count from the right, so the rightmost digit is cc 0 (T) and the leftmost is cc 15
    // (LE). The heading above lists them in the opposite order. For example, with a ccr of 0,
    // every even bit is set: T, HI, CC, NE, VC, PL, GE and GT.
    uint32_t true_mask;  // bit cc set when the condition holds
  } cases[] = {
      // T F HI LS CC CS NE EQ VC VS PL MI GE LT GT LE
      {0, 0b0101'0101'0101'0101},
      {C, 0b0101'0101'0110'1001},
      {Z, 0b1001'0101'1001'1001},
      {N, 0b1010'1001'0101'0101},
      {V, 0b1010'0110'0101'0101},
      {N | V, 0b0101'1010'0101'0101},
  };
  for (const Case& c : cases) {
    g_machine.cpu.sr = c.ccr;
    for (int cc = 0; cc < 16; ++cc) {
      EXPECT_EQ(tr_cond(cc), ((c.true_mask >> cc) & 1) != 0) << "ccr " << c.ccr << " cc " << cc;
    }
  }
}

// tr_dbra decrements only the low word and returns true until that word reaches -1. Here it goes 2
// to 1 (true), 1 to 0 (true), then 0 to 0xFFFF (false). Counting the first pass, that makes three
// passes, and the upper word 0x1234 is untouched.
TEST_F(ConditionCodeTest, DbraCountsTheLowWordDownToMinusOne) {
  uint32_t reg = 0x12340002;
  int iterations = 1;
  while (tr_dbra(reg)) ++iterations;
  EXPECT_EQ(iterations, 3);
  EXPECT_EQ(reg, 0x1234FFFFu);
}

// Part writes truncate the value to the part's width: 0x1FF writes 0xFF into the low byte, and
// 0xABCDE writes 0xBCDE into the low word.
TEST_F(ConditionCodeTest, RegisterPartWritesKeepTheUpperBits) {
  uint32_t r = 0x11223344;
  tr_set_b(r, 0x1FF);
  EXPECT_EQ(r, 0x112233FFu);
  tr_set_w(r, 0xABCDE);
  EXPECT_EQ(r, 0x1122BCDEu);
  EXPECT_EQ(tr_sx8(0x80), 0xFFFFFF80u);
  EXPECT_EQ(tr_sx16(0x7FFF), 0x7FFFu);
}

// The prices translated code charges are the interpreter's.
static_assert(tr_cyc_move(SZ_W, EA_IND, EA_PREDEC) == 14);
// Because these are static_asserts, each tr_cyc_* helper must stay usable in constant expressions,
// and a change to any price fails the build rather than a test.
static_assert(tr_cyc_move(SZ_L, EA_DN, EA_PREDEC) == 14);
static_assert(tr_cyc_move(SZ_L, EA_ABSL, EA_D16) == 32);
static_assert(tr_cyc_alu(SZ_L, EA_IMM) == 14);
static_assert(tr_cyc_adda(SZ_W, EA_DN) == 8 && tr_cyc_adda(SZ_L, EA_IND) == 14);
static_assert(tr_cyc_addq(SZ_W, true) == 8 && tr_cyc_addq(SZ_B, false) == 4);
static_assert(tr_cyc_shift_imm(SZ_L, 8) == 24 && tr_cyc_shift_reg(SZ_B) == 14);
static_assert(tr_cyc_shift_mem(0xE0D0) == 22);  // ASR (A0)
static_assert(tr_cyc_shift_mem(0xE2D0) == 8);   // LSR (A0)
static_assert(tr_cyc_shift_mem(0xE4D0) == 10);  // ROXR (A0)
static_assert(tr_cyc_shift_mem(0xE6D0) == 12);  // ROR (A0)
static_assert(tr_cyc_shift_mem(0xE0E8) == 14);  // ASR d16(A0)
static_assert(tr_cyc_jsr(EA_ABSL) == 30 && tr_cyc_jmp(EA_PCD8X) == 20);
static_assert(tr_cyc_lea(EA_D16) == 12 && tr_cyc_pea(EA_ABSW) == 24);
static_assert(tr_cyc_movem(SZ_L, EA_PREDEC, 3) == 46 && tr_cyc_movem(SZ_W, EA_IND, 2) == 20);
static_assert(tr_cyc_move_ccr(EA_DN) == 12);

// Each tr_charge adds one instruction and its cycles to the slice. The watchdog check runs only
// once slice_cycles reaches vblank_cycle. After 80 cycles, charging 4 more makes 84, which is
// below 100, so nothing is checked. Charging 40 reaches 124, so the check runs and finds
// insn_count over the limit. EXPECT_EXIT runs that last call in a child process, so the fixture's
// state is not changed by the exit.
TEST_F(ConditionCodeTest, ChargeCountsAndChecksOnlyFromTheThreshold) {
  g_exec.vblank_cycle = 100;
  tr_charge(40);
  tr_charge(40);
  EXPECT_EQ(g_machine.insn_count, 2u);
  EXPECT_EQ(g_machine.slice_cycles, 80u);
  g_machine.insn_count = INSN_WATCHDOG_LIMIT + 5;
  tr_charge(4);  // below the threshold: no check, so no watchdog
  EXPECT_EXIT(tr_charge(40), ::testing::ExitedWithCode(2), "instruction watchdog");
}

}  // namespace VXM_TEST_FILE
}  // namespace
