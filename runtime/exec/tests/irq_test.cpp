// Interrupt entry: synchronous handlers, masking, debt, interleaving.
#include <cstring>

#include "exec_test_support.h"
#include "runtime/exec/translated.h"

namespace {
namespace VXM_TEST_FILE {

// What vblank_handler saw on entry, filled by the handler and checked after glue_raise_irq
// returns.
struct HandlerSeen {
  int runs = 0;
  uint32_t a7 = 0;
  uint32_t in_handler = 0;
  uint32_t origin = 0;
  uint32_t vb = 0;
  bool on_game_fiber = false;
};
HandlerSeen g_seen;
// g_vb_flag holds the chip's vblank flag for the ops installed in SetUp; g_charge is the cycle
// count the handler adds to slice_cycles.
uint32_t g_vb_flag = 0;
uint32_t g_charge = 0;

// Records state on entry, then overwrites the data registers, a0, SR and the 256 bytes at RAM
// offset 0xFE00 so tests can check they come back; the byte at 0xFD00 lies outside that span and
// must keep this write.
void vblank_handler() {
  ++g_seen.runs;
  g_seen.a7 = g_machine.cpu.a[7];
  g_seen.in_handler = g_exec.in_handler;
  g_seen.origin = g_exec.slice_clock_origin;
  g_seen.vb = g_vb_flag;
  g_seen.on_game_fiber = g_exec.irq_on_game_fiber != 0;
  // Scribble on everything that must come back.
  for (int i = 0; i < 8; ++i) g_machine.cpu.d[i] = 0xDEAD0000u + i;
  g_machine.cpu.a[0] = 0xBEEF;
  g_machine.cpu.sr = 0x2000;
  std::memset(g_machine.m68k_ram + 0xFE00, 0xAA, 256);
  g_machine.m68k_ram[0xFD00] = 0x55;  // outside the saved window: stays
  g_machine.slice_cycles += g_charge;
  glue_push32(0x1234);  // bus access inside the handler: must not yield
}

class IrqTest : public ExecTest {
 protected:
  // Both blank entries use one handler; frame_clock is fixed at 50000 so slice_clock_origin is
  // predictable, and game_fiber_started is set because nothing runs before it.
  void SetUp() override {
    ExecTest::SetUp();
    g_seen = HandlerSeen{};
    g_vb_flag = 0;
    g_charge = 0;
    descriptor_.vblank_entry = vblank_handler;
    descriptor_.hblank_entry = vblank_handler;
    ExecChipOps ops{};
    ops.frame_clock = [] { return 50000u; };
    ops.get_vblank_flag = [](ChipBlock*) { return g_vb_flag; };
    ops.set_vblank_flag = [](ChipBlock*, uint32_t on) { g_vb_flag = on; };
    glue_set_chip_ops(ops);
    g_exec.game_fiber_started = 1;
    unsetenv("GENESIS_INTERLEAVE_IRQ");
  }
};

// With slice_cycles 100 the handler sees slice_clock_origin 50000 - 100*7 = 49300; afterwards the
// whole CpuBlock, the RAM span, tail_stack_delta and the flags are back to their values before the
// raise.
TEST_F(IrqTest, HandlerRunsWithAFreshStackAndEverythingComesBack) {
  for (int i = 0; i < 8; ++i) g_machine.cpu.d[i] = i;
  g_machine.cpu.a[7] = 0xFFFF1234;
  g_machine.cpu.sr = 0x2504;
  g_machine.cpu.pc = 0x000ABC;
  g_machine.slice_cycles = 100;
  std::memset(g_machine.m68k_ram + 0xFE00, 0x11, 256);
  g_exec.tail_stack_delta = 8;
  CpuBlock before = g_machine.cpu;
  glue_raise_irq(6, nullptr);
  EXPECT_EQ(g_seen.runs, 1);
  EXPECT_EQ(g_seen.a7, 0xFFFFFF00u);
  EXPECT_EQ(g_seen.in_handler, 1u);
  EXPECT_EQ(g_seen.origin, 50000u - 100 * 7);
  EXPECT_EQ(g_seen.vb, 1u);
  EXPECT_EQ(std::memcmp(&g_machine.cpu, &before, sizeof before), 0);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(g_machine.m68k_ram[0xFE00 + i], 0x11) << i;
  EXPECT_EQ(g_machine.m68k_ram[0xFD00], 0x55);
  EXPECT_EQ(g_exec.tail_stack_delta, 8);
  EXPECT_EQ(g_exec.in_handler, 0u);
  EXPECT_EQ(g_exec.slice_clock_origin, 0u);
  EXPECT_EQ(g_vb_flag, 0u);
  EXPECT_EQ(g_exec.unwind_uses_irq_counter, 0u);
}

// SR 0x2700 holds level 6 back: it stays pending and delivery returns 0 until SR is 0x2500, after
// which it is delivered exactly once.
TEST_F(IrqTest, MaskedVerticalInterruptWaitsForTheMask) {
  g_machine.cpu.sr = 0x2700;
  glue_raise_irq(6, nullptr);
  EXPECT_EQ(g_seen.runs, 0);
  EXPECT_EQ(glue_vblank_pending(), 1u);
  EXPECT_EQ(glue_deliver_pending_vblank(nullptr), 0) << "still masked";
  g_machine.cpu.sr = 0x2500;
  EXPECT_EQ(glue_deliver_pending_vblank(nullptr), 1);
  EXPECT_EQ(glue_deliver_pending_vblank(nullptr), 0);
  EXPECT_EQ(g_seen.runs, 1);
  EXPECT_EQ(glue_vblank_pending(), 0u);
}

// Level 4 raised under SR 0x2400 is not kept: lowering the mask and delivering pending work runs
// nothing, while a raise under 0x2000 runs at once.
TEST_F(IrqTest, MaskedHorizontalInterruptIsLost) {
  g_machine.cpu.sr = 0x2400;
  glue_raise_irq(4, nullptr);
  g_machine.cpu.sr = 0x2000;
  glue_deliver_pending_vblank(nullptr);
  EXPECT_EQ(g_seen.runs, 0);
  glue_raise_irq(4, nullptr);
  EXPECT_EQ(g_seen.runs, 1);
  EXPECT_EQ(g_seen.vb, 0u) << "only level 6 raises the VB flag";
}

// Before the game fiber starts, raises of either level run nothing and leave nothing pending.
TEST_F(IrqTest, NothingRunsBeforeTheGameFiberStarts) {
  g_exec.game_fiber_started = 0;
  g_machine.cpu.sr = 0x2000;
  glue_raise_irq(6, nullptr);
  glue_raise_irq(4, nullptr);
  EXPECT_EQ(g_seen.runs, 0);
  EXPECT_EQ(glue_vblank_pending(), 0u);
}

// Each case charges 1000 cycles; debt_level ends as the higher of the previous and the raised
// level, e.g. level 4 raised over 6 stays 6.
TEST_F(IrqTest, HandlerCyclesBecomeDebtWithItsLevel) {
  struct Case {
    int type;
    uint32_t level_before;
    uint32_t level_after;
  } cases[] = {{6, 0, 6}, {4, 0, 4}, {4, 6, 6}, {6, 4, 6}};
  for (const Case& c : cases) {
    g_exec.cycle_debt = 0;
    g_exec.debt_level = c.level_before;
    g_charge = 1000;
    g_machine.cpu.sr = 0x2000;
    glue_raise_irq(c.type, nullptr);
    EXPECT_EQ(g_exec.cycle_debt, 1000u) << c.type;
    EXPECT_EQ(g_exec.debt_level, c.level_after) << c.type << " from " << c.level_before;
  }
}

// The handler enters a table routine ending in RTE; the unwind it causes is seen inside the
// handler (runs becomes 1) and leaves unwind_counter and exec_unwind at 0 after return.
TEST_F(IrqTest, RteInsideTheHandlerUnwindsOnlyTheHandlersCounter) {
  descriptor_.vblank_entry = [] {
    static const DispatchEntry table[] = {{0x0003D4, [] {
                                             tr_a(7) -= 6;
                                             TR_RTE();
                                           }}};
    dispatch_set_table(table, 1);
    dispatch_enter_vblank();
    g_seen.runs = exec_unwind();  // the handler's own counter, set by the RTE
  };
  g_exec.unwind_counter = 0;
  glue_raise_irq(6, nullptr);
  EXPECT_EQ(g_seen.runs, 1);
  EXPECT_EQ(g_exec.unwind_counter, 0);
  EXPECT_EQ(exec_unwind(), 0);
}

// With interleaving on, a level 6 raise while the game waits only records the level; the next
// slice runs the handler on the game fiber with A7 0xFFFFFF00, then the wait returns with A7 and
// SR as they were and no cycle debt.
TEST_F(IrqTest, InterleavedHandlerRunsOnTheGameFiberAfterTheWait) {
  setenv("GENESIS_INTERLEAVE_IRQ", "1", 1);
  uint32_t sp_after_wait = 0;
  FiberHarness h([&] {
    g_machine.cpu.a[7] = 0xFFFF4000;
    g_machine.cpu.sr = 0x2000;
    glue_wait_for_vint();
    sp_after_wait = g_machine.cpu.a[7];
  });
  glue_run_slice(488);
  ASSERT_EQ(g_exec.waiting_for_vblank, 1u);
  glue_raise_irq(6, nullptr);
  EXPECT_EQ(g_seen.runs, 0) << "nothing ran on the frame driver's stack";
  EXPECT_EQ(g_exec.interleaved_irq_level, 6u);
  glue_run_slice(488);
  EXPECT_TRUE(h.finished());
  EXPECT_EQ(g_seen.runs, 1);
  EXPECT_TRUE(g_seen.on_game_fiber);
  EXPECT_EQ(g_seen.in_handler, 0u);
  EXPECT_EQ(g_seen.a7, 0xFFFFFF00u);
  EXPECT_EQ(sp_after_wait, 0xFFFF4000u);
  EXPECT_EQ(g_machine.cpu.sr, 0x2000);
  EXPECT_EQ(g_exec.irq_on_game_fiber, 0u);
  EXPECT_EQ(g_exec.cycle_debt, 0u) << "interleaved handlers leave no debt";
  unsetenv("GENESIS_INTERLEAVE_IRQ");
}

}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;

namespace {
namespace VXM_TEST_FILE {
// With force_interp_cached set, vectors come from ROM: level 6 at 0x78 points into ROM and is run
// as 'i', level 4 at 0x70 points into work RAM and is run as 'r'.
TEST_F(IrqTest, ForcedInterpreterRunsRomAndRamVectorsInTheirLoops) {
  g_exec.force_interp_cached = 1;
  put_rom32(0x000078, 0x000400);  // level 6 in ROM
  put_rom32(0x000070, 0xFFE010);  // level 4 in work RAM, as the game does
  g_machine.cpu.sr = 0x2000;
  glue_raise_irq(6, nullptr);
  glue_raise_irq(4, nullptr);
  const std::vector<std::pair<char, uint32_t>> want = {{'i', 0x000400}, {'r', 0xFFE010}};
  EXPECT_EQ(interp_script().calls, want);
  EXPECT_EQ(g_seen.runs, 0) << "the translated entries stay out of it";
  EXPECT_EQ(exec_unwind(), 0);
}
}  // namespace VXM_TEST_FILE
}  // namespace
