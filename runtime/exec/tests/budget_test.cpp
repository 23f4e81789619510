// Cycle budget, slices, debt, WaitForVint and the end-of-tick bookkeeping.
#include "exec_test_support.h"
#include "tests/support/scratch_dir.h"

namespace {
namespace VXM_TEST_FILE {

class BudgetTest : public ExecTest {};

// At debt level 6 each 488-cycle line goes wholly to the debt: 1000, then 512, then 24. The third
// line pays the last 24 and hands the remaining 464 to the fiber, which is what budget_requested
// shows. The level stays until the debt reaches 0.
TEST_F(BudgetTest, CycleDebtIsRepaidLineByLine) {
  uint64_t slice_seen = 0;
  FiberHarness h([&] { slice_seen = g_exec.budget_requested; });
  g_exec.cycle_debt = 1000;
  g_exec.debt_level = 6;
  glue_run_slice(488);
  EXPECT_EQ(g_exec.cycle_debt, 512u);
  EXPECT_FALSE(h.finished());
  glue_run_slice(488);
  EXPECT_EQ(g_exec.cycle_debt, 24u);
  EXPECT_EQ(g_exec.debt_level, 6u);
  glue_run_slice(488);
  EXPECT_TRUE(h.finished());
  EXPECT_EQ(slice_seen, 464u);
  EXPECT_EQ(g_exec.cycle_debt, 0u);
  EXPECT_EQ(g_exec.debt_level, 0u);
}

// Debt equal to one line uses it all, so the fiber never runs, yet the level still clears with the
// debt.
TEST_F(BudgetTest, DebtOfExactlyOneLineClearsTheLevel) {
  FiberHarness h([] {});
  g_exec.cycle_debt = 488;
  g_exec.debt_level = 4;
  glue_run_slice(488);
  EXPECT_EQ(g_exec.cycle_debt, 0u);
  EXPECT_EQ(g_exec.debt_level, 0u);
  EXPECT_FALSE(h.finished());
}

// Lines given wholly to debt run no game code, so they must not count towards
// the watchdogs: a long run of heavy handlers would otherwise end the run.
TEST_F(BudgetTest, LinesWithoutGameTimeResetTheWatchdogCounters) {
  FiberHarness h([] {});
  struct Case {
    const char* what;
    void (*arrange)();
  } cases[] = {
      {"debt", [] { g_exec.cycle_debt = 5000; }},
      {"waiting for vblank", [] { g_exec.waiting_for_vblank = 1; }},
      {"boundary hold", [] { g_exec.boundary_held = 1; }},
  };
  for (const Case& c : cases) {
    c.arrange();
    g_exec.accesses_since_yield = BUS_WATCHDOG_LIMIT - 10;
    g_machine.insn_count = 50000000;
    g_exec.insn_at_resume = 0;
    glue_run_slice(488);
    EXPECT_EQ(g_exec.accesses_since_yield, 0u) << c.what;
    EXPECT_EQ(g_exec.insn_at_resume, g_machine.insn_count) << c.what;
    g_exec.cycle_debt = 0;
    g_exec.waiting_for_vblank = 0;
    g_exec.boundary_held = 0;
  }
}

// With no fiber a slice returns 0 and does not draw the debt down.
TEST_F(BudgetTest, NoFiberMeansNoTime) {
  g_exec.cycle_debt = 100;
  EXPECT_EQ(glue_run_slice(488), 0u);
  EXPECT_EQ(g_exec.cycle_debt, 100u);
}

// At the late-frame mark itself the spent budget causes no yield; one cycle past it, the check
// yields once, so the first slice ends with YIELD_CYCLE_BUDGET and the second resumes the fiber to
// its end.
TEST_F(BudgetTest, CycleCheckChargesOnlyPastTheLateFrameMark) {
  int yields_at_711 = -1, yields_at_712 = -1;
  FiberHarness h([&] {
    g_machine.slice_cycles += 600;  // budget spent
    g_machine.frame_cycles = LATE_FRAME_CYCLES;
    uint64_t before = g_exec.budget_yields;
    glue_cycle_check();
    yields_at_711 = static_cast<int>(g_exec.budget_yields - before);
    g_machine.frame_cycles = LATE_FRAME_CYCLES + 1;
    glue_cycle_check();
    yields_at_712 = static_cast<int>(g_exec.budget_yields - before);
  });
  glue_run_slice(488);
  EXPECT_EQ(g_exec.yield_reason, YIELD_CYCLE_BUDGET);
  glue_run_slice(488);
  EXPECT_TRUE(h.finished());
  EXPECT_EQ(yields_at_711, 0);
  EXPECT_EQ(yields_at_712, 1);
}

// Charged stall cycles go to slice_cycles only; frame_cycles keeps its 7. Charging outside a slice
// still adds, giving 105.
TEST_F(BudgetTest, StallCyclesRaiseTheSliceNotTheFrame) {
  FiberHarness h([] {
    g_machine.frame_cycles = 7;
    glue_charge_cycles(100);
  });
  glue_run_slice(488);
  EXPECT_EQ(g_machine.slice_cycles, 100u);
  EXPECT_EQ(g_machine.frame_cycles, 7u);
  glue_charge_cycles(5);  // outside a slice: no allowance
  EXPECT_EQ(g_machine.slice_cycles, 105u);
}

TEST_F(BudgetTest, StallAllowanceIsCountedWhileTheSliceRuns) {
  uint32_t allowance = 0;
  FiberHarness h([&] {
    glue_charge_cycles(100);
    allowance = g_exec.stall_allowance;
  });
  glue_run_slice(488);
  EXPECT_EQ(allowance, 100u);
}

// With divisor 2 and 100 elapsed cycles, 40 of them stall, the stall stays whole and the other 60
// become 30: 40 + 30 = 70, leaving 488 - 70 = 418 of the line.
TEST_F(BudgetTest, DivisorRewritesElapsedCyclesButKeepsStalls) {
  static uint32_t s_divisor = 2;
  descriptor_.cycle_divisor = [](uint64_t) { return s_divisor; };
  FiberHarness h([] {
    g_machine.slice_cycles += 100;  // 40 of them a DMA stall
    g_exec.stall_allowance = 40;
    glue_budget_yield();
  });
  glue_run_slice(488);
  // 40 stall cycles whole, the other 60 halved.
  EXPECT_EQ(g_machine.slice_cycles, 70u);
  EXPECT_EQ(g_exec.budget_remaining, 488 - 70);
}

// Shared by both pacing modes: the wait pops a7 from $FFFFFF40 to $FFFFFF00 and parks the fiber;
// slices return 0 until waiting_for_vblank is cleared, then the fiber finishes and vint_accounted
// is set.
void run_wait_for_vint(bool accurate) {
  glue_set_pacing_accurate(accurate);
  FiberHarness h([] {
    g_machine.frame_cycles = 5000;
    g_machine.cpu.a[7] = 0xFFFFFF40;
    glue_wait_for_vint();
  });
  glue_run_slice(488);
  EXPECT_EQ(g_exec.yield_reason, YIELD_WAIT_FOR_VINT);
  EXPECT_EQ(g_machine.cpu.a[7], 0xFFFFFF00u);
  EXPECT_EQ(g_exec.waiting_for_vblank, 1u);
  EXPECT_EQ(glue_run_slice(488), 0u) << "no time while waiting";
  g_exec.waiting_for_vblank = 0;  // what the vertical-blank handler does
  glue_run_slice(488);
  EXPECT_TRUE(h.finished());
  EXPECT_EQ(g_exec.vint_accounted, 1u);
}

TEST_F(BudgetTest, WaitForVintInFiberPacingClearsTheFrameCycles) {
  run_wait_for_vint(false);
  EXPECT_EQ(g_machine.frame_cycles, 0u);
}

TEST_F(BudgetTest, WaitForVintInAccuratePacingKeepsAtLeastTheThreshold) {
  run_wait_for_vint(true);
  EXPECT_GE(g_machine.frame_cycles, g_exec.vblank_cycle);
  glue_set_pacing_accurate(false);
}

// The first end of tick consumes vint_accounted without raising frame_cycles again; only the next
// one lifts it to the threshold.
TEST_F(BudgetTest, EndTickAfterWaitForVintDoesNotRaiseTheFrameAgain) {
  run_wait_for_vint(false);
  glue_end_tick();
  EXPECT_EQ(g_machine.frame_cycles, 0u);
  EXPECT_EQ(g_exec.vint_accounted, 0u);
  glue_end_tick();
  EXPECT_EQ(g_machine.frame_cycles, g_exec.vblank_cycle);
}

// The first end of tick sets the baselines, so the second reports 130 - 100 = 30 instructions and
// the two reads made in between.
TEST_F(BudgetTest, EndTickRecordsTheTickAndClearsTheSlice) {
  g_machine.insn_count = 100;
  glue_end_tick();
  g_machine.insn_count = 130;
  g_machine.slice_cycles = 4000;
  glue_read16(0xFF0000);
  glue_read16(0xFF0002);
  glue_end_tick();
  EXPECT_EQ(g_machine.last_tick.instructions, 30u);
  EXPECT_EQ(g_machine.last_tick.bus_accesses, 2u);
  EXPECT_EQ(g_machine.last_tick.cycles, 4000u);
  EXPECT_EQ(g_machine.slice_cycles, 0u);
}

TEST_F(BudgetTest, EndFrameCountsTheFrameAndClearsBusCycles) {
  glue_read16(0xFF0000);
  glue_end_frame();
  EXPECT_EQ(g_machine.frame_count, 1u);
  EXPECT_EQ(g_exec.bus_cycles, 0u);
}

// EXPECT_EXIT runs the block in a child process. insn_at_resume is 0, so the count since resume is
// one past the limit.
TEST_F(BudgetTest, InstructionWatchdogEndsTheRunWithStatus2) {
  EXPECT_EXIT(
      {
        g_machine.insn_count = INSN_WATCHDOG_LIMIT + 1;
        g_exec.insn_at_resume = 0;
        glue_cycle_check();
      },
      ::testing::ExitedWithCode(2), "\\[OWN-DIAG\\] cpuPC(.|\n)*instruction watchdog: 20000000 native insns");
}

// Exactly at the limit the check returns normally.
TEST_F(BudgetTest, WatchdogLimitItselfDoesNotFire) {
  g_machine.insn_count = INSN_WATCHDOG_LIMIT;
  g_exec.insn_at_resume = 0;
  glue_cycle_check();
  SUCCEED();
}

}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;

namespace {
namespace VXM_TEST_FILE {
// Each frame end appends one line built from work RAM words; the values put here appear in the
// expected text, and the frame number advances from F000 to F001.
TEST_F(BudgetTest, FrameLogWritesOneLinePerFrame) {
  const vxm_test::ScratchDir dir("vxm_frame_log");
  std::string path = dir.file("frame.log");
  setenv("GENESIS_FRAME_LOG", path.c_str(), 1);
  put_ram32(0xFF0000, 0x0A0B0C0D);
  put_ram16(0xFFF628, 0x1234);
  put_ram16(0xFFF700, 0x5678);
  put_ram16(0xFFF680, 0x9ABC);
  glue_end_frame();
  glue_end_frame();
  unsetenv("GENESIS_FRAME_LOG");
  exec_reset_state();  // closes the log
  FILE* f = std::fopen(path.c_str(), "r");
  ASSERT_NE(f, nullptr);
  char line[128];
  ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
  EXPECT_STREQ(line, "F000 mode=0A vbl=0A cnt=1234 scrl=5678 plc=9ABC fcnt=0A0B0C0D obj0=0A/0B\n");
  ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
  EXPECT_EQ(std::string(line).substr(0, 5), "F001 ");
  std::fclose(f);
}
}  // namespace VXM_TEST_FILE
}  // namespace
