// Cycle budget, slices and yields.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "../adapter/game_descriptor.h"
#include "../hardware/bus.h"
#include "crash_report.h"
#include "runtime/files/atomic_file.h"
#include "evidence.h"
#include "exec_internal.h"
#include "exec_state.h"
#include "fiber.h"
#include "machine.h"

namespace {

// Not owned here and set by glue_set_yield_log; while null, glue_wait_for_vint logs nothing.
StreamedFile* g_yield_log = nullptr;
// The frame log (GENESIS_FRAME_LOG), opened at the first frame end.
StreamedFile g_frame_log;

// Only the low 16 bits of the address are used, so any address lands in the 64 KiB work RAM.
uint32_t ram_byte(uint32_t address) { return g_machine.m68k_ram[address & 0xFFFF]; }
uint32_t ram_word(uint32_t address) { return (ram_byte(address) << 8) | ram_byte(address + 1); }

// The watchdogs measure from here; lines on which the fiber is given no time
// on purpose must not count against it.
void slice_mark_resume() {
  g_exec.insn_at_resume = g_machine.insn_count;
  g_exec.accesses_since_yield = 0;
}

// Dump for the instruction watchdog. It shows Z80 state from the chip-ops hook when one exists,
// the count of nonzero bytes in the 8 KiB Z80 RAM, its first 32 bytes, and the bytes within 8 of
// the Z80 pc.
void print_own_diag() {
  ExecZ80Diag z{};
  const ExecChipOps& ops = exec_chip_ops();
  if (ops.z80_diag) ops.z80_diag(&z);
  const uint8_t* zram = exec_z80_ram();
  int nonzero = 0;
  if (zram) {
    for (int i = 0; i < 0x2000; ++i) nonzero += zram[i] != 0;
  }
  std::fprintf(stderr,
               "[OWN-DIAG] cpuPC=$%06X z80pc=$%04X z80_run=%d busreq=%d reset_off=%d bank=$%03X nz_z80ram=%d "
               "ram_F00D=$%02X ram_F00A=$%02X%02X\n",
               g_machine.cpu.pc & 0xFFFFFF, z.pc, z.running, z.bus_requested, z.reset_released, z.bank, nonzero,
               ram_byte(0xFFF00D), ram_byte(0xFFF00A), ram_byte(0xFFF00B));
  std::fprintf(stderr, "[OWN-DIAG] z80_ram[0..0x1F]:");
  for (int i = 0; i < 32; ++i) std::fprintf(stderr, " %02X", zram ? zram[i] : 0);
  std::fprintf(stderr, "  | around z80pc[$%04X-8..+8]:", z.pc);
  // The loop index is signed, so a pc below 8 skips the negative offsets instead of wrapping;
  // offsets past $1FFF are skipped too.
  for (int i = static_cast<int>(z.pc) - 8; i <= static_cast<int>(z.pc) + 8; ++i) {
    if (i >= 0 && i < 0x2000) std::fprintf(stderr, " %02X", zram ? zram[i] : 0);
  }
  std::fprintf(stderr, "\n");
}

}  // namespace

void exec_insn_watchdog() {
  // Counts only instructions since the last resume mark, which glue_run_slice and
  // slice_mark_resume refresh.
  uint64_t n = g_machine.insn_count - g_exec.insn_at_resume;
  if (n <= INSN_WATCHDOG_LIMIT) return;
  char reason[96];
  std::snprintf(reason, sizeof reason, "instruction watchdog: %" PRIu64 " native insns without yielding", n);
  exec_watchdog_hook(reason);
  print_own_diag();
  crash_report_write(reason, &g_machine.cpu, 0, 0, g_machine.frame_count);
  glue_print_bus_ring(stderr);
  // Exits with status 2 after the hook, the report and the bus ring. Only the hook can leave
  // earlier, by throwing.
  glue_fatal_exit(2);
}

uint64_t glue_run_slice(uint64_t budget) {
  ExecState& e = g_exec;
  // With no started game fiber nothing runs, and the caller is told 0 cycles were used.
  if (!e.game_fiber || !e.game_fiber_started) return 0;
  // A held boundary or a vblank wait gives the fiber no time, but the resume mark moves so the
  // waiting lines do not feed the watchdog.
  if (e.boundary_held || e.waiting_for_vblank) {
    slice_mark_resume();
    return 0;
  }
  // Debt from earlier overruns is paid first. With debt 300 and budget 1000 the fiber runs with
  // 700. With debt 1500 it does not run and 500 stays owed.
  if (e.cycle_debt > 0) {
    if (e.cycle_debt >= budget) {
      e.cycle_debt -= static_cast<uint32_t>(budget);
      if (e.cycle_debt == 0) e.debt_level = 0;
      slice_mark_resume();
      return 0;
    }
    budget -= e.cycle_debt;
    e.cycle_debt = 0;
    e.debt_level = 0;
  }
  e.budget_requested = budget;
  uint32_t d = 1;
  const GameDescriptor* gd = exec_game_descriptor();
  // The game descriptor may pick a cycle divisor for this budget; a 0 from it is treated as 1.
  if (gd && gd->cycle_divisor) {
    d = gd->cycle_divisor(budget);
    if (d == 0) d = 1;
  }
  // The carried remainder belongs to one divisor, so a change of divisor drops it.
  if (d != e.cycle_divisor) e.divisor_remainder = 0;
  e.cycle_divisor = d;
  e.budget_remaining = static_cast<int32_t>(budget);
  e.budget_checkpoint = g_machine.slice_cycles;
  e.stall_allowance = 0;
  e.insn_at_resume = g_machine.insn_count;
  e.slice_active = 1;
  // slice_active is set only while the fiber runs, which keeps glue_budget_yield and stall
  // charging off outside the slice. The fiber returns here through any of the fiber_switch calls
  // to the scheduler.
  fiber_switch(e.game_fiber);
  e.slice_active = 0;
  e.insn_at_resume = g_machine.insn_count;
  // Returns the budget handed to the fiber after the debt is taken, not the cycles it actually
  // used.
  return budget;
}

void glue_budget_yield() {
  ExecState& e = g_exec;
  MachineState& m = g_machine;
  // Cycles since the last checkpoint. glue_end_tick zeroes slice_cycles, which can make the
  // difference negative; that case counts as 0.
  uint32_t used = m.slice_cycles - e.budget_checkpoint;
  if (static_cast<int32_t>(used) < 0) used = 0;
  // With a divisor, stall cycles from glue_charge_cycles are charged in full and the rest is
  // divided, carrying the remainder. Used 100, stall 20, remainder 1, divisor 3 gives q = 81 and
  // new remainder 0. The charge is then 20 + 27 = 47, and slice_cycles is rewritten to match.
  if (e.cycle_divisor <= 1 || e.irq_on_game_fiber) {
    e.budget_remaining -= static_cast<int32_t>(used);
  } else {
    uint32_t s = e.stall_allowance < used ? e.stall_allowance : used;
    uint32_t q = used - s + e.divisor_remainder;
    e.divisor_remainder = q % e.cycle_divisor;
    uint32_t rewritten = s + q / e.cycle_divisor;
    m.slice_cycles = e.budget_checkpoint + rewritten;
    e.budget_remaining -= static_cast<int32_t>(rewritten);
  }
  e.stall_allowance = 0;
  e.budget_checkpoint = m.slice_cycles;
  // Budget left: return and keep running on the game fiber.
  if (e.budget_remaining > 0) return;
  e.budget_yields += 1;
  e.accesses_since_yield = 0;
  exec_stack_check_if_game("cycle-budget");
  // The reason is stored before the switch so the scheduler can read it through glue_yield_reason.
  e.yield_reason = YIELD_CYCLE_BUDGET;
  fiber_switch(e.scheduler_fiber);
}

void glue_cycle_check() {
  exec_insn_watchdog();
  const ExecState& e = g_exec;
  // Once the frame passes LATE_FRAME_CYCLES, every check charges the budget, but only inside a
  // live slice and outside handlers.
  if (e.slice_active && !e.in_handler && g_machine.frame_cycles > LATE_FRAME_CYCLES) glue_budget_yield();
}

void glue_charge_cycles(uint32_t cycles) {
  g_machine.slice_cycles += cycles;
  // Stall cycles are only collected inside a live slice outside handlers; glue_budget_yield later
  // charges them undivided.
  if (g_exec.slice_active && !g_exec.in_handler) g_exec.stall_allowance += cycles;
}

void glue_begin_tick() {}

void glue_end_tick() {
  ExecState& e = g_exec;
  MachineState& m = g_machine;
  if (!e.vint_accounted) {
    // Skipped when glue_wait_for_vint already accounted this frame; otherwise the frame is first
    // raised to at least the vblank cycle.
    if (m.frame_cycles < e.vblank_cycle) m.frame_cycles = e.vblank_cycle;
    exec_insn_watchdog();
    if (e.slice_active && !e.in_handler && m.frame_cycles > LATE_FRAME_CYCLES) glue_budget_yield();
  }
  // Cleared so the next tick accounts its frame again.
  e.vint_accounted = 0;
  TickStats& t = m.last_tick;
  // Each tick's figures are deltas from the snapshots taken at the previous tick end.
  t.instructions = m.insn_count - t.insn_at_last_end;
  t.bus_accesses = e.bus_access_total - t.bus_at_last_end;
  t.cycles = m.slice_cycles;
  t.reserved = 0;
  t.insn_at_last_end = m.insn_count;
  t.bus_at_last_end = e.bus_access_total;
  m.slice_cycles = 0;
}

void exec_frame_log_step(uint64_t frame) {
  ExecState& e = g_exec;
  // The environment variable is read once per run; unset or empty leaves the log closed.
  if (!e.frame_log_tried) {
    e.frame_log_tried = 1;
    const char* path = std::getenv("GENESIS_FRAME_LOG");
    if (path && *path) g_frame_log.open("[frame-log]", path, false);
  }
  FILE* log = g_frame_log.get();
  // Only frames 0 to 9999 are logged.
  if (!log || frame > 9999) return;
  uint32_t lng = (ram_word(0xFF0000) << 16) | ram_word(0xFF0002);
  const int written =
      std::fprintf(log, "F%03" PRIu64 " mode=%02X vbl=%02X cnt=%04X scrl=%04X plc=%04X fcnt=%08X obj0=%02X/%02X\n",
                   frame, ram_byte(0xFF0000), ram_byte(0xFF0000), ram_word(0xFFF628), ram_word(0xFFF700),
                   ram_word(0xFFF680), lng, ram_byte(0xFF0000), ram_byte(0xFF0001));
  // Each line is flushed at once, and its success is passed to the StreamedFile.
  g_frame_log.wrote(written >= 0 && std::fflush(log) == 0);
}

void exec_frame_log_close() { g_frame_log.close(); }

void glue_frame_log(uint64_t frame) { exec_frame_log_step(frame); }

void glue_frame_log_close() { exec_frame_log_close(); }

void glue_end_frame() {
  g_exec.bus_cycles = 0;
  // The log line carries the frame number before the increment.
  exec_frame_log_step(g_machine.frame_count);
  g_machine.frame_count += 1;
  evidence_frame_tick();
}

void glue_set_yield_log(StreamedFile* log) { g_yield_log = log; }
void glue_set_pacing_accurate(uint32_t accurate) { g_exec.pacing_accurate = accurate ? 1 : 0; }

void glue_wait_for_vint() {
  ExecState& e = g_exec;
  MachineState& m = g_machine;
  e.accesses_since_yield = 0;
  // One line per wait, read with peeks so logging adds no bus accesses or budget charges.
  if (FILE* log = g_yield_log ? g_yield_log->get() : nullptr) {
    uint32_t lng = (static_cast<uint32_t>(bus_peek16(g_bus, 0)) << 16) | bus_peek16(g_bus, 2);
    g_yield_log->wrote(
        std::fprintf(log, "%" PRIu64 " %u %u %u\n", m.frame_count, m.frame_cycles, lng, bus_peek8(g_bus, 0)) >= 0);
  }
  // The stack pointer is capped at IRQ_STACK_TOP before the fiber parks.
  if (m.cpu.a[7] > IRQ_STACK_TOP) m.cpu.a[7] = IRQ_STACK_TOP;
  e.waiting_for_vblank = 1;
  const GameDescriptor* gd = exec_game_descriptor();
  // A hold needs arming plus the descriptor's check. While held, glue_run_slice does not resume
  // the fiber; glue_arm_boundary_hold(0) clears the hold.
  if (e.boundary_armed && gd && gd->boundary_check && gd->boundary_check()) e.boundary_held = 1;
  exec_stack_check_if_game("WaitForVint");
  e.yield_reason = YIELD_WAIT_FOR_VINT;
  fiber_switch(e.scheduler_fiber);
  // After the scheduler resumes the fiber, interleaved handlers run first. The frame is then
  // accounted once, and vint_accounted makes glue_end_tick skip its own pass.
  exec_run_interleaved_handlers();
  if (!e.vint_accounted) {
    if (m.frame_cycles < e.vblank_cycle) m.frame_cycles = e.vblank_cycle;
    glue_cycle_check();
    e.vint_accounted = 1;
  }
  // Unless pacing is accurate, the frame cycle count restarts after every wait.
  if (!e.pacing_accurate) m.frame_cycles = 0;
}

void glue_wait_for_vint_guarded() {
  // Inside a handler, or with the IRQ on the game fiber, there is no wait and the call returns at
  // once.
  if (g_exec.in_handler || g_exec.irq_on_game_fiber) return;
  glue_wait_for_vint();
}

void glue_irq_poll_yield() {
  ExecState& e = g_exec;
  // With no scheduler fiber, or inside a handler, there is nowhere to yield to.
  if (e.in_handler || !e.scheduler_fiber) return;
  e.accesses_since_yield = 0;
  exec_stack_check_if_game("irq-poll");
  e.yield_reason = YIELD_IRQ_POLL;
  fiber_switch(e.scheduler_fiber);
}

uint32_t glue_vblank_pending() { return g_exec.vblank_pending; }
uint32_t glue_yield_reason() { return g_exec.yield_reason; }
void glue_arm_boundary_hold(uint32_t flag) {
  g_exec.boundary_armed = flag;
  // Disarming also releases any hold already taken.
  if (!flag) g_exec.boundary_held = 0;
}
uint32_t glue_boundary_held() { return g_exec.boundary_held; }
