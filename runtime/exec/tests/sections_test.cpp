// Execution state sections and the native save CPU part.
#include <cstdio>
#include <vector>

#include "exec_test_support.h"
#include "runtime/exec/exec_sections.h"
#include "runtime/exec/translated.h"

namespace {
namespace VXM_TEST_FILE {

class SectionsTest : public ExecTest {};

// Uses the size-query convention of the section savers. A null buffer returns the byte count
// needed, and a buffer of exactly that size must then be filled completely.
std::vector<uint8_t> save_with(size_t (*save)(uint8_t*, size_t)) {
  std::vector<uint8_t> buf(save(nullptr, 0));
  EXPECT_EQ(save(buf.data(), buf.size()), buf.size());
  return buf;
}

TEST_F(SectionsTest, ExecSectionWithoutAGameFiberIsJustTheChain) {
  // With no game fiber the section holds only the 12-byte chain record. A buffer one byte short
  // gets 0.
  Fiber* keep = g_exec.game_fiber;
  g_exec.game_fiber = nullptr;
  EXPECT_EQ(exec_section_save(nullptr, 0), 12u);
  uint8_t small[11];
  EXPECT_EQ(exec_section_save(small, sizeof small), 0u);
  DispatchFrame frame{1, 0x1234, nullptr};
  g_exec.dispatch_chain = &frame;
  std::vector<uint8_t> buf = save_with(exec_section_save);
  g_exec.dispatch_chain = nullptr;
  // Set after the save so the load can be seen to leave it alone.
  g_exec.yield_reason = 2;
  EXPECT_EQ(exec_section_load(buf.data(), buf.size()), 1);
  EXPECT_EQ(g_exec.dispatch_chain, &frame);
  EXPECT_EQ(g_exec.yield_reason, 2u) << "only the chain changes";
  // Loading refuses both a buffer shorter than 12 bytes and a null buffer.
  EXPECT_EQ(exec_section_load(buf.data(), 11), 0);
  EXPECT_EQ(exec_section_load(nullptr, 12), 0);
  g_exec.dispatch_chain = nullptr;
  g_exec.game_fiber = keep;
}

TEST_F(SectionsTest, ExecSectionSizeFollowsTheSuspendedFiber) {
  FiberHarness h([] { glue_budget_yield(); });
  g_machine.slice_cycles = 0;
  glue_run_slice(1);  // suspends at once... after the harness yields on its budget
  // With a suspended fiber, the section grows by the fiber's snapshot bound on top of the 12 chain
  // bytes.
  size_t bound = fiber_snapshot_bound(g_exec.game_fiber);
  ASSERT_GT(bound, 0u);
  EXPECT_EQ(exec_section_save(nullptr, 0), bound + 12);
}

TEST_F(SectionsTest, CpuSectionIsTheRegisterFileExactly) {
  g_machine.cpu.d[3] = 0x12345678;
  // pad is set as well, to show that the section copies the whole 76-byte register block, padding
  // included.
  g_machine.cpu.pad = 0xBEEF;
  std::vector<uint8_t> buf = save_with(cpu_section_save);
  ASSERT_EQ(buf.size(), 76u);
  // Cleared so that the refused 75-byte load can be told apart from the accepted one.
  g_machine.cpu = CpuBlock{};
  EXPECT_EQ(cpu_section_load(buf.data(), 75), 0);
  EXPECT_EQ(g_machine.cpu.d[3], 0u);
  EXPECT_EQ(cpu_section_load(buf.data(), 76), 1);
  EXPECT_EQ(g_machine.cpu.d[3], 0x12345678u);
  EXPECT_EQ(g_machine.cpu.pad, 0xBEEF);
}

TEST_F(SectionsTest, SchedSectionRoundTripsEveryField) {
  // Each field gets its own value. The 64-bit values above 32 bits show which fields keep their
  // high half: frame_count does, while bus_cycles and budget_requested come back as their low 32
  // bits.
  g_machine.frame_count = 0x1122334455ull;
  g_machine.frame_cycles = 1;
  g_exec.vblank_cycle = 2;
  g_machine.slice_cycles = 3;
  g_exec.slice_clock_origin = 4;
  g_exec.bus_cycles = 0x100000005ull;
  g_machine.reserved_word = 6;
  g_machine.reserved_bytes[1] = 7;
  g_exec.irq_unwind_counter = 8;
  g_exec.unwind_uses_irq_counter = 1;
  g_exec.cycle_debt = 9;
  g_exec.budget_requested = 0x10000000Aull;
  g_exec.tail_stack_delta = -12;
  g_exec.vblank_pending = 1;
  std::vector<uint8_t> buf = save_with(sched_section_save);
  ASSERT_EQ(buf.size(), 168u);
  uint8_t small[167];
  EXPECT_EQ(sched_section_save(small, sizeof small), 0u);
  // Byte 52 of the 168-byte section holds the unwind_uses_irq_counter flag set above.
  EXPECT_EQ(buf[52], 1) << "the handler-counter flag";

  exec_reset_state();
  EXPECT_EQ(sched_section_load(buf.data(), 167), 0);
  // exec_reset_state leaves cycle_debt at 0, so any other value here would come from the refused
  // load.
  EXPECT_EQ(g_exec.cycle_debt, 0u) << "a refused load changes nothing";
  ASSERT_EQ(sched_section_load(buf.data(), buf.size()), 1);
  EXPECT_EQ(g_machine.frame_count, 0x1122334455ull);
  EXPECT_EQ(g_exec.vblank_cycle, 2u);
  EXPECT_EQ(g_exec.bus_cycles, 5u) << "low 32 bits";
  EXPECT_EQ(g_machine.reserved_bytes[1], 7);
  EXPECT_EQ(g_exec.cycle_debt, 9u);
  EXPECT_EQ(g_exec.budget_requested, 0xAu);
  EXPECT_EQ(g_exec.tail_stack_delta, -12);
  // The restored flag makes exec_unwind return a reference to irq_unwind_counter, whose restored
  // value is 8.
  EXPECT_EQ(&exec_unwind(), &g_exec.irq_unwind_counter) << "unwinds use the handler's counter again";
  EXPECT_EQ(exec_unwind(), 8);
  // Saving again gives the same bytes as the first save. That shows the section stores only the
  // low 32 bits of bus_cycles and budget_requested in the first place.
  std::vector<uint8_t> again = save_with(sched_section_save);
  EXPECT_EQ(again, buf);
}

TEST_F(SectionsTest, NativeCpuPartIs93BytesInOrder) {
  FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  g_machine.cpu.a[7] = 0xFFFF0000;
  g_machine.frame_count = 77;
  g_machine.frame_cycles = 1234;
  g_exec.vblank_cycle = 4321;
  g_exec.vblank_pending = 1;
  glue_save_cpu(f);
  // The file position after glue_save_cpu is the size of the native CPU part.
  EXPECT_EQ(std::ftell(f), 93);
  // The reset between save and load proves that each value checked below came from the file.
  exec_reset_state();
  std::rewind(f);
  glue_load_cpu(f);
  std::fclose(f);
  EXPECT_EQ(g_machine.cpu.a[7], 0xFFFF0000u);
  EXPECT_EQ(g_machine.frame_count, 77u);
  EXPECT_EQ(g_machine.frame_cycles, 1234u);
  EXPECT_EQ(g_exec.vblank_cycle, 4321u);
  EXPECT_EQ(g_exec.vblank_pending, 1u);
}

// The accepted vblank_cycle range is 1 to 262 * 488 = 127856, and the pending byte must be 0 or 1.
// Both checks apply: the native part check and the sched section load.
TEST_F(SectionsTest, VerticalBlankFieldsOutsideAFrameAreRefused) {
  // Anything else in the CPU part, registers and counters, is reachable.
  struct Case {
    uint32_t vblank_cycle;
    uint8_t pending;
    bool accepted;
  } cases[] = {
      {VBLANK_CYCLE_DEFAULT, 0, true}, {1, 1, true},           {262 * 488, 0, true},
      {0, 0, false},                   {262 * 488 + 1, 0, false}, {0xB6000000u, 0, false},
      {VBLANK_CYCLE_DEFAULT, 2, false},
  };
  for (const Case& c : cases) {
    g_exec.vblank_cycle = c.vblank_cycle;
    g_exec.vblank_pending = 0;
    std::vector<uint8_t> sched = save_with(sched_section_save);
    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    glue_save_cpu(f);
    uint8_t part[NATIVE_CPU_PART_SIZE];
    std::rewind(f);
    ASSERT_EQ(std::fread(part, 1, sizeof part, f), sizeof part);
    std::fclose(f);
    // Byte 92, the last of the 93-byte part, is the pending flag. It is patched after saving so
    // that values the runtime does not produce can be tried.
    part[92] = c.pending;
    EXPECT_EQ(glue_cpu_part_check(part) == nullptr, c.accepted) << c.vblank_cycle << " pending " << int(c.pending);
    // The sched section was saved with pending 0, so a pending of 2 exists only in the patched
    // part and its load is not tried.
    if (c.pending > 1) continue;
    exec_reset_state();
    // A marker value: a refused load must leave it at 5, while an accepted one overwrites it with
    // the saved 0.
    g_exec.cycle_debt = 5;
    EXPECT_EQ(sched_section_load(sched.data(), sched.size()), c.accepted ? 1 : 0) << c.vblank_cycle;
    // A refused load leaves vblank_cycle at the value exec_reset_state gave it.
    EXPECT_EQ(g_exec.vblank_cycle, c.accepted ? c.vblank_cycle : VBLANK_CYCLE_DEFAULT);
    EXPECT_EQ(g_exec.cycle_debt, c.accepted ? 0u : 5u) << "a refused section changes nothing";
  }
}

// A little "game" whose bus traffic depends on RAM and registers, suspended in
// the middle of a routine by its budget. Saving the three sections with the
// RAM, running on, and loading them back must replay the same accesses.
VXM_ROUTINE(0x000500, busy_loop) {
  for (;;) {
    // Each pass reads the counter word, stores counter + D0 back, and writes the old counter to a
    // slot in $FF0100..$FF01FE picked by its low byte. The traffic therefore depends on both RAM
    // and D0.
    uint32_t n = glue_read16(0xFF0000);
    glue_write16(0xFF0000, n + tr_d(0));
    glue_write16(0xFF0100 + (n & 0xFE), n);
    tr_d(0) += 3;
    // Charging 40 cycles and then yielding on the budget lets a slice suspend the routine inside
    // the loop.
    tr_charge(40);
    glue_budget_yield();
  }
}
const DispatchEntry kLoopTable[] = {{0x000500, busy_loop}};

TEST_F(SectionsTest, RestoringTheSectionsReplaysTheSameBusAccesses) {
  dispatch_set_table(kLoopTable, 1);
  FiberHarness h([] { dispatch_address(0x000500); });
  // Two slices run first, so the saves below are taken while the routine is suspended mid-loop.
  glue_run_slice(100);
  glue_run_slice(100);
  std::vector<uint8_t> exec = save_with(exec_section_save);
  std::vector<uint8_t> cpu = save_with(cpu_section_save);
  std::vector<uint8_t> sched = save_with(sched_section_save);
  // Work RAM is in none of the three sections, so it is copied by hand and restored before the
  // loads.
  std::vector<uint8_t> ram(g_machine.m68k_ram, g_machine.m68k_ram + WORK_RAM_SIZE);
  // A hash taken with a fixed seed before running on must come back unchanged once the sections
  // are loaded.
  uint64_t hash_before = glue_exec_hash(0x14650fb0739d0383ull);

  test_bus().log.clear();
  for (int i = 0; i < 5; ++i) glue_run_slice(100);
  std::vector<BusCall> first = test_bus().log;

  std::copy(ram.begin(), ram.end(), g_machine.m68k_ram);
  ASSERT_EQ(exec_section_load(exec.data(), exec.size()), 1);
  ASSERT_EQ(cpu_section_load(cpu.data(), cpu.size()), 1);
  ASSERT_EQ(sched_section_load(sched.data(), sched.size()), 1);
  EXPECT_EQ(glue_exec_hash(0x14650fb0739d0383ull), hash_before);
  test_bus().log.clear();
  for (int i = 0; i < 5; ++i) glue_run_slice(100);
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(test_bus().log, first);
}

TEST_F(SectionsTest, ExecHashFollowsTheOpenFrames) {
  uint64_t seed = 0x14650fb0739d0383ull;
  uint64_t empty = glue_exec_hash(seed);
  DispatchFrame f{1, 0x208, nullptr};
  g_exec.dispatch_chain = &f;
  uint64_t one = glue_exec_hash(seed);
  // Only the frame's target changes, and the hash must still change, so the hash covers what each
  // frame holds, not just how many frames there are.
  f.target = 0x20A;
  uint64_t other = glue_exec_hash(seed);
  g_exec.dispatch_chain = nullptr;
  EXPECT_NE(empty, one);
  EXPECT_NE(one, other);
}

}  // namespace VXM_TEST_FILE
}  // namespace
