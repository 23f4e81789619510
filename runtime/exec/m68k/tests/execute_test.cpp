// Executor behaviour that the single-instruction vectors cannot show: the
// machine's own departures (no exceptions, one active A7, SR masking) and the
// target list.
#include "flat_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr uint32_t AT = 0x2000;

class ExecuteTest : public FlatMachine {};

TEST_F(ExecuteTest, DivisionByZeroClearsNzvcKeepsXAndLeavesTheRegister) {
  for (uint16_t op : {uint16_t{0x80C1}, uint16_t{0x81C1}}) {  // DIVU D1,D0 / DIVS D1,D0
    for (uint16_t x : {uint16_t{0}, uint16_t{SR_X}}) {
      put(AT, {op});
      cpu.pc = AT;
      cpu.d[0] = 0x12345678;
      cpu.d[1] = 0xFFFF0000;  // divisor word 0
      cpu.sr = 0x2700 | x | SR_N | SR_Z | SR_V | SR_C;
      ASSERT_EQ(execute_at_pc(), 0);
      EXPECT_EQ(cpu.d[0], 0x12345678u);
      EXPECT_EQ(cpu.sr, 0x2700 | x);
      EXPECT_EQ(cpu.pc, AT + 2);
    }
  }
}

TEST_F(ExecuteTest, DivisionOverflowAndLimits) {
  struct Case {
    uint16_t op;
    uint32_t dividend, divisor;
    uint32_t d0_after;
    uint16_t flags_after;
  };
  const Case cases[] = {
      {0x80C1, 0x00050000, 5, 0x00050000, SR_N | SR_V},              // DIVU quotient $10000
      {0x80C1, 0x0004FFFF, 5, 0x0000FFFF | (0x4FFFFu % 5) << 16, SR_N},  // largest quotient
      {0x81C1, 0xFFFF0000, 2, 0x00008000, SR_N},                     // DIVS -65536/2 = -32768
      {0x81C1, 0x00010000, 2, 0x00010000, SR_N | SR_V},              // DIVS 65536/2 overflows
      {0x81C1, 0x80000000, 0xFFFF, 0x80000000, SR_N | SR_V},         // most negative / -1
      {0x81C1, 0xFFFFFFF9, 2, 0xFFFFFFFD, SR_N},                     // -7/2: remainder -1
  };
  for (const Case& c : cases) {
    put(AT, {c.op});
    cpu.pc = AT;
    cpu.d[0] = c.dividend;
    cpu.d[1] = c.divisor;
    cpu.sr = SR_X | SR_Z | SR_C;
    ASSERT_EQ(execute_at_pc(), 0);
    EXPECT_EQ(cpu.d[0], c.d0_after) << std::hex << c.dividend << " / " << c.divisor;
    EXPECT_EQ(cpu.sr, SR_X | c.flags_after) << std::hex << c.dividend << " / " << c.divisor;
  }
}

TEST_F(ExecuteTest, SupervisorBitChangesNeverExchangeStackPointers) {
  cpu.a[7] = 0xFF1000;
  cpu.usp = 0xFF2000;
  put(AT, {0x46FC, 0x0000});  // MOVE #0,SR: leave supervisor state
  cpu.pc = AT;
  ASSERT_EQ(execute_at_pc(), 0);
  EXPECT_EQ(cpu.sr, 0);
  EXPECT_EQ(cpu.a[7], 0xFF1000u);
  EXPECT_EQ(cpu.usp, 0xFF2000u);

  // Privileged instructions still run in user state.
  put(AT + 4, {0x46FC, 0xFFFF});  // MOVE #$FFFF,SR: masked to the implemented bits
  ASSERT_EQ(execute_at_pc(), 0);
  EXPECT_EQ(cpu.sr, 0xA71F);
  EXPECT_EQ(cpu.a[7], 0xFF1000u);

  cpu.sr = 0;
  put(AT + 8, {0x4E6B, 0x4E62});  // MOVE USP,A3 ; MOVE A2,USP
  cpu.a[2] = 0x00ABCDEF;
  ASSERT_EQ(execute_at_pc(), 0);
  EXPECT_EQ(cpu.a[3], 0xFF2000u);
  ASSERT_EQ(execute_at_pc(), 0);
  EXPECT_EQ(cpu.usp, 0x00ABCDEFu);
  EXPECT_EQ(cpu.a[7], 0xFF1000u);
}

TEST_F(ExecuteTest, RteRestoresMaskedStatusAndPcFromTheActiveStack) {
  cpu.a[7] = 0xFF1000;
  cpu.usp = 0x123456;
  put(0xFF1000, {0xFFFF, 0x0001, 0x2344});  // SR, PC
  put(AT, {0x4E73});
  cpu.pc = AT;
  ASSERT_EQ(execute_at_pc(), 0);
  EXPECT_EQ(cpu.sr, 0xA71F);
  EXPECT_EQ(cpu.pc, 0x012344u);
  EXPECT_EQ(cpu.a[7], 0xFF1006u);
  EXPECT_EQ(cpu.usp, 0x123456u);
}

TEST_F(ExecuteTest, RtrReplacesTheWholeLowByteOfStatus) {
  cpu.a[7] = 0xFF1000;
  cpu.sr = 0x2700;
  put(0xFF1000, {0x12FF, 0x0000, 0x3000});
  put(AT, {0x4E77});
  cpu.pc = AT;
  ASSERT_EQ(execute_at_pc(), 0);
  EXPECT_EQ(cpu.sr, 0x27FF);  // system byte kept, bits 7-5 taken as they are
  EXPECT_EQ(cpu.pc, 0x3000u);
  EXPECT_EQ(cpu.a[7], 0xFF1006u);
}

TEST_F(ExecuteTest, CallsPushWithoutClampingTheStackPointer) {
  // Translated call sites keep A7 below $FFFFFF00; the interpreter pushes at
  // A7 - 4 as the 68000 does.
  cpu.a[7] = 0xFFFFFF08;
  put(AT, {0x4EB9, 0x0000, 0x3000});  // JSR $3000
  cpu.pc = AT;
  ASSERT_EQ(execute_at_pc(), 0);
  EXPECT_EQ(cpu.a[7], 0xFFFFFF04u);
  EXPECT_EQ(env.read32(0xFFFF04), AT + 6);
  EXPECT_EQ(cpu.pc, 0x3000u);
}

TEST_F(ExecuteTest, ByteOperandsMoveA7ByTwo) {
  cpu.a[7] = 0xFF1000;
  cpu.d[0] = 0xAB;
  put(AT, {0x1F00, 0x101F});  // MOVE.B D0,-(A7) ; MOVE.B (A7)+,D0
  cpu.pc = AT;
  ASSERT_EQ(execute_at_pc(), 0);
  EXPECT_EQ(cpu.a[7], 0xFF0FFEu);
  EXPECT_EQ(memory()[0xFF0FFE], 0xAB);
  cpu.d[0] = 0;
  ASSERT_EQ(execute_at_pc(), 0);
  EXPECT_EQ(cpu.a[7], 0xFF1000u);
  EXPECT_EQ(cpu.d[0], 0xABu);
}

TEST_F(ExecuteTest, TargetListKeepsDistinctCallAndJumpTargetsOnly) {
  // BSR, JSR and JMP add their 24-bit targets once; branches do not.
  const uint32_t code = 0x4000;
  put(code, {0x6100, 0x00FE});          // BSR $4100
  put(0x4100, {0x4EB9, 0x0100, 0x4200});  // JSR $01004200 -> $004200
  put(0x4200, {0x4EF8, 0x4100});        // JMP $4100 (already listed)
  cpu.pc = code;
  for (int i = 0; i < 3; ++i) ASSERT_EQ(execute_at_pc(), 0);
  put(0x4100, {0x6002});  // BRA: not a call or jump
  cpu.pc = 0x4100;
  ASSERT_EQ(execute_at_pc(), 0);
  ASSERT_EQ(interp_target_count(), 2u);
  EXPECT_EQ(interp_target_at(0), 0x4100u);
  EXPECT_EQ(interp_target_at(1), 0x4200u);
  EXPECT_EQ(interp_target_at(2), 0u);
}

TEST_F(ExecuteTest, TargetListStopsAt512Entries) {
  for (uint32_t i = 0; i < INTERP_TARGET_CAPACITY + 10; ++i) {
    const uint32_t at = 0x10000 + i * 8;
    put(at, {0x4EF9, static_cast<uint16_t>((at + 0x100000) >> 16), static_cast<uint16_t>(at)});
    cpu.pc = at;
    ASSERT_EQ(execute_at_pc(), 0);
  }
  EXPECT_EQ(interp_target_count(), INTERP_TARGET_CAPACITY);
  EXPECT_EQ(interp_target_at(INTERP_TARGET_CAPACITY - 1), 0x110000u + (INTERP_TARGET_CAPACITY - 1) * 8);
}

TEST_F(ExecuteTest, ExtendedArithmeticKeepsZeroAcrossAChain) {
  // NEGX.B of 0 with X set: $FF, X = C = 1, Z left as it was.
  put(AT, {0x4000});
  for (uint16_t z : {uint16_t{0}, uint16_t{SR_Z}}) {
    cpu.pc = AT;
    cpu.d[0] = 0;
    cpu.sr = SR_X | z;
    ASSERT_EQ(execute_at_pc(), 0);
    EXPECT_EQ(cpu.d[0], 0xFFu);
    EXPECT_EQ(cpu.sr, SR_X | SR_N | SR_C);  // a non-zero result clears Z
  }
  // A zero result leaves Z alone.
  cpu.pc = AT;
  cpu.d[0] = 0;
  cpu.sr = SR_Z;
  ASSERT_EQ(execute_at_pc(), 0);
  EXPECT_EQ(cpu.sr, SR_Z);
}

TEST_F(ExecuteTest, ShiftByZeroRegisterCount) {
  put(AT, {0xE771, 0xE769});  // ROXL.W D3,D1 ; LSL.W D3,D1
  cpu.d[1] = 0x8001;
  cpu.d[3] = 64;  // counts are taken modulo 64
  cpu.sr = SR_X | SR_V;
  cpu.pc = AT;
  ASSERT_EQ(execute_at_pc(), 0);
  EXPECT_EQ(cpu.d[1], 0x8001u);
  EXPECT_EQ(cpu.sr, SR_X | SR_N | SR_C);  // C copies X
  ASSERT_EQ(execute_at_pc(), 0);
  EXPECT_EQ(cpu.d[1], 0x8001u);
  EXPECT_EQ(cpu.sr, SR_X | SR_N);  // C cleared, X kept
}

}  // namespace VXM_TEST_FILE
}  // namespace
