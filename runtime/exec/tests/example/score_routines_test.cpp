// Tests of the worked example: the routine on a small RAM fixture, once with
// its callee replaced by a recording stand-in and once through the generated
// table.
#include <vector>

#include "../exec_test_support.h"
#include "runtime/exec/translated.h"

void score_add();
void extra_life();
void example_dispatch_install();

namespace {
namespace VXM_TEST_FILE {

std::vector<uint32_t> g_calls;  // stand-in: which callee ran, with A7 at entry
void extra_life_stand_in() {
  g_calls.push_back(g_machine.cpu.a[7]);
  TR_RTS();
}

class ScoreAddTest : public ExecTest {
 protected:
  void SetUp() override {
    ExecTest::SetUp();
    g_calls.clear();
    g_machine.cpu.a[7] = 0xFFFFFE00;
  }
  void set_bcd(uint32_t address, uint32_t bcd) { put_ram32(address, bcd); }
  // Runs the routine as a JSR from $000300 would.
  void call() { tr_jsr_computed(0x000300, 0x001800, 0x000304, 0); }
};

TEST_F(ScoreAddTest, AddsWithDecimalCarriesAndLeavesD1AtMinusOne) {
  static const DispatchEntry table[] = {{0x001800, score_add}, {0x001840, extra_life_stand_in}};
  dispatch_set_table(table, 2);
  struct Case {
    uint32_t score, add, result;
    size_t extra_lives;
  } cases[] = {
      {0x00009950, 0x00000075, 0x00010025, 0},
      {0x12345678, 0x00000000, 0x12345678, 0},
      {0x99999990, 0x00000020, 0x00000010, 1},
      {0x99999999, 0x00000001, 0x00000000, 1},
  };
  for (const Case& c : cases) {
    g_calls.clear();
    set_bcd(0xFFF000, c.score);
    set_bcd(0xFFF010, c.add);
    call();
    EXPECT_EQ(ram32(0xFFF000), c.result) << std::hex << c.score << " + " << c.add;
    EXPECT_EQ(ram32(0xFFF010), c.add) << "the source is left alone";
    EXPECT_EQ(g_calls.size(), c.extra_lives);
    EXPECT_EQ(g_machine.cpu.d[1] & 0xFFFF, 0xFFFFu);
    EXPECT_EQ(g_machine.cpu.a[7], 0xFFFFFE00u) << "stack balanced";
  }
}

TEST_F(ScoreAddTest, CalleeSeesItsReturnAddressOnTheStack) {
  static const DispatchEntry table[] = {{0x001800, score_add}, {0x001840, extra_life_stand_in}};
  dispatch_set_table(table, 2);
  set_bcd(0xFFF000, 0x99999999);
  set_bcd(0xFFF010, 0x00000001);
  call();
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0], 0xFFFFFE00u - 8) << "two return addresses deep";
  EXPECT_EQ(ram32(0xFFFFFDF8), 0x00181Eu);
}

TEST_F(ScoreAddTest, ChargesTheInterpretersPrices) {
  static const DispatchEntry table[] = {{0x001800, score_add}, {0x001840, extra_life_stand_in}};
  dispatch_set_table(table, 2);
  set_bcd(0xFFF000, 0x00000001);
  set_bcd(0xFFF010, 0x00000001);
  call();
  // lea 16, lea 16, moveq 4, move to ccr 16, 4 x (abcd 6 + dbf 12), bcc 10, rts 16
  EXPECT_EQ(g_machine.slice_cycles, 150u);
  EXPECT_EQ(g_machine.insn_count, 15u);  // 14 instructions, and the test's own JSR
}

TEST_F(ScoreAddTest, RunsThroughTheGeneratedTable) {
  example_dispatch_install();
  EXPECT_EQ(dispatch_table_count(), 2u);
  EXPECT_EQ(dispatch_lookup(0x001840), &extra_life);
  set_bcd(0xFFF000, 0x99999999);
  set_bcd(0xFFF010, 0x00000001);
  g_machine.m68k_ram[0xF020] = 2;
  call();
  EXPECT_EQ(g_machine.m68k_ram[0xF020], 3);
  EXPECT_EQ(g_machine.cpu.a[7], 0xFFFFFE00u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
