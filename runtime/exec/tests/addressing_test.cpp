// Address-mode and MOVEM helpers of the translated-code support layer.
#include <vector>

#include "exec_test_support.h"
#include "runtime/exec/translated.h"

namespace {
namespace VXM_TEST_FILE {

class AddressingTest : public ExecTest {};

// Byte steps on a7 are 2, not 1, so the stack pointer stays even; on every other register the step
// is the operand size. The returned address is the one before the increment for postincrement and
// the one after the decrement for predecrement.
TEST_F(AddressingTest, PostincrementAndPredecrementKeepTheStackAligned) {
  struct Case {
    int reg;
    Size size;
    uint32_t step;
  } cases[] = {{0, SZ_B, 1}, {0, SZ_W, 2}, {3, SZ_L, 4}, {7, SZ_B, 2}, {7, SZ_W, 2}, {7, SZ_L, 4}};
  for (const Case& c : cases) {
    g_machine.cpu.a[c.reg] = 0xFF1000;
    EXPECT_EQ(tr_postinc(c.reg, c.size), 0xFF1000u);
    EXPECT_EQ(g_machine.cpu.a[c.reg], 0xFF1000u + c.step) << c.reg << "/" << int(c.size);
    g_machine.cpu.a[c.reg] = 0xFF1000;
    EXPECT_EQ(tr_predec(c.reg, c.size), 0xFF1000u - c.step);
  }
}

// Extension word: bit 15 picks an address register, bits 14-12 the register, bit 11 a long index,
// the low byte a signed displacement. $2004 takes d2 as a word, $8000 sign-extended to -32768,
// plus 4; $D0FE is a5 as a word plus $FE, which is -2.
TEST_F(AddressingTest, IndexedAddressing) {
  g_machine.cpu.d[2] = 0x00018000;  // word index -32768, long index $18000
  g_machine.cpu.a[5] = 0x00000010;
  struct Case {
    uint16_t extension;
    uint32_t expected;
  } cases[] = {
      {0x2004, 0x1000u - 0x8000u + 4},  // d2.w, +4
      {0x2804, 0x1000u + 0x18000u + 4}, // d2.l, +4
      {0xD0FE, 0x1000u + 0x10u - 2},    // a5.w, -2
  };
  for (const Case& c : cases) EXPECT_EQ(tr_indexed(0x1000, c.extension), c.expected) << std::hex << c.extension;
}

// The predecrement mask is reversed, yet d0 lands at the lowest address: $FF7FF4, then d3, then
// a6. The load mask $4009 sets bits 0, 3 and 14 for the same three registers and returns a7 to
// $FFFF8000.
TEST_F(AddressingTest, MovemStoresAndLoadsInRegisterOrder) {
  for (int i = 0; i < 8; ++i) {
    g_machine.cpu.d[i] = 0x11110000u + i;
    g_machine.cpu.a[i] = 0xAAAA0000u + i;
  }
  g_machine.cpu.a[7] = 0xFFFF8000;
  // movem.l d0/d3/a6,-(a7): reversed mask, bit 15 = D0, bit 12 = D3, bit 1 = A6
  tr_movem_store_predec(0x9002, 7, SZ_L);
  EXPECT_EQ(g_machine.cpu.a[7], 0xFFFF8000u - 12);
  EXPECT_EQ(ram32(0xFF7FF4), 0x11110000u);
  EXPECT_EQ(ram32(0xFF7FF8), 0x11110003u);
  EXPECT_EQ(ram32(0xFF7FFC), 0xAAAA0006u);

  g_machine.cpu.d[0] = g_machine.cpu.d[3] = g_machine.cpu.a[6] = 0;
  // movem.l (a7)+,d0/d3/a6
  g_machine.cpu.a[7] = tr_movem_load(0x4009, g_machine.cpu.a[7], SZ_L);
  EXPECT_EQ(g_machine.cpu.d[0], 0x11110000u);
  EXPECT_EQ(g_machine.cpu.d[3], 0x11110003u);
  EXPECT_EQ(g_machine.cpu.a[6], 0xAAAA0006u);
  EXPECT_EQ(g_machine.cpu.a[7], 0xFFFF8000u);
}

// A word load sign-extends into data and address registers alike ($8001 becomes $FFFF8001).
// Storing the base register in predecrement mode writes its value from before the instruction, the
// low word $3000, and d1 then lands at $FF4002 after d0.
TEST_F(AddressingTest, MovemWordLoadsSignExtendAndPredecStoresTheOldRegister) {
  put_ram16(0xFF2000, 0x8001);
  put_ram16(0xFF2002, 0x0002);
  uint32_t end = tr_movem_load(0x0102, 0xFF2000, SZ_W);  // d1, a0
  EXPECT_EQ(end, 0xFF2004u);
  EXPECT_EQ(g_machine.cpu.d[1], 0xFFFF8001u);
  EXPECT_EQ(g_machine.cpu.a[0], 0x00000002u);

  g_machine.cpu.a[2] = 0xFF3000;
  tr_movem_store_predec(0x0020, 2, SZ_W);  // a2 itself: bit 5 = A2
  EXPECT_EQ(ram16(0xFF2FFE), 0x3000) << "the value before the instruction";
  EXPECT_EQ(g_machine.cpu.a[2], 0xFF2FFEu);

  tr_movem_store(0x0003, 0xFF4000, SZ_W);  // d0, d1 upwards
  EXPECT_EQ(ram16(0xFF4002), 0x8001);
}

}  // namespace VXM_TEST_FILE
}  // namespace
