// Interrupt entry: vertical and horizontal interrupts run to completion on the
// frame driver's stack, or (interleaved) on the game fiber after a WaitForVint.
#include <cstring>

#include "../adapter/game_descriptor.h"
#include "exec_internal.h"
#include "exec_state.h"
#include "glue.h"
#include "interp_seam.h"
#include "machine.h"

namespace {

// The 256 bytes at work-RAM offset $FE00 ($FFFE00-$FFFEFF) are copied before every handler and
// written back after it, so anything a handler stores there is undone once it returns.
constexpr uint32_t SAVED_RAM_BASE = 0xFE00;  // $FFFE00-$FFFEFF
constexpr uint32_t SAVED_RAM_SIZE = 256;

// The cached value starts negative, meaning the environment has not been read yet; the first call
// stores 1 or 0 and later calls only compare with it.
bool interleave_on() {
  int32_t& cached = g_exec.interleave_cached;
  if (cached < 0) cached = exec_env_on("GENESIS_INTERLEAVE_IRQ") ? 1 : 0;
  return cached == 1;
}

// With no chip ops installed, the flag reads 0 here and setting it below does nothing.
uint32_t vb_get(ChipBlock* chip) {
  const ExecChipOps& ops = exec_chip_ops();
  return ops.get_vblank_flag ? ops.get_vblank_flag(chip) : 0;
}
void vb_set(ChipBlock* chip, uint32_t on) {
  const ExecChipOps& ops = exec_chip_ops();
  if (ops.set_vblank_flag) ops.set_vblank_flag(chip, on);
}

// Level 6 is vertical blank and any other level horizontal. In forced-interpreter mode the handler
// address comes from the vector table ($78 for level 6, $70 otherwise), masked to 24 bits.
// Otherwise the descriptor's entry runs, or the dispatcher's default entry when the descriptor or
// its entry is absent.
void run_handler_entry(int level) {
  const GameDescriptor* gd = exec_game_descriptor();
  if (glue_force_interp_enabled()) {
    uint32_t vector = glue_read32(level == 6 ? 0x000078 : 0x000070) & 0xFFFFFF;
    // The interrupt loop runs ROM code only; a handler the game placed in
    // work RAM runs in the RAM loop, which ends on its RTE, exactly as the
    // handler runs outside the forced mode. Otherwise it would never run.
    if (vector >= 0xFF0000) {
      g_interp_ops.run_ram(vector, nullptr);
    } else {
      g_interp_ops.run_irq(vector);
    }
    return;
  }
  if (level == 6) {
    if (gd && gd->vblank_entry) {
      gd->vblank_entry();
    } else {
      dispatch_enter_vblank();
    }
  } else {
    if (gd && gd->hblank_entry) {
      gd->hblank_entry();
    } else {
      dispatch_enter_hblank();
    }
  }
}

// Runs one handler to completion on the caller's stack. The CPU block, tail stack delta, the saved
// RAM window, the clock origin and, for level 6, the VB flag are all restored afterwards, so only
// cycle debt and other RAM persist.
void run_sync_handler(int level, ChipBlock* chip) {
  ExecState& e = g_exec;
  MachineState& m = g_machine;
  CpuBlock saved_cpu = m.cpu;
  int32_t saved_delta = e.tail_stack_delta;
  e.tail_stack_delta = 0;
  uint8_t saved_ram[SAVED_RAM_SIZE];
  std::memcpy(saved_ram, m.m68k_ram + SAVED_RAM_BASE, SAVED_RAM_SIZE);
  m.cpu.a[7] = IRQ_STACK_TOP;
  uint32_t saved_origin = e.slice_clock_origin;
  e.in_handler = 1;
  const ExecChipOps& ops = exec_chip_ops();
  uint32_t clock = ops.frame_clock ? ops.frame_clock() : 0;
  // Chosen so that origin + slice_cycles * 7 equals the clock now. For example, clock 70000 with
  // 1000 slice cycles gives origin 63000. The arithmetic is unsigned, so a smaller clock wraps
  // around.
  e.slice_clock_origin = clock - m.slice_cycles * 7;
  exec_unwind() = 0;
  e.unwind_uses_irq_counter = 1;
  e.irq_unwind_counter = 0;
  uint32_t saved_vb = 0;
  if (level == 6) {
    saved_vb = vb_get(chip);
    vb_set(chip, 1);
  }
  uint32_t c0 = m.slice_cycles;
  run_handler_entry(level);
  // Cycles the handler spent are added to the debt. A vertical handler sets the debt level to 6; a
  // horizontal one raises it to 4 at most and never lowers a 6.
  e.cycle_debt += m.slice_cycles - c0;
  if (e.cycle_debt != 0) {
    if (level == 6) {
      e.debt_level = 6;
    } else if (e.debt_level < 4) {
      e.debt_level = 4;
    }
  }
  e.slice_clock_origin = saved_origin;
  if (level == 6) vb_set(chip, saved_vb);
  e.unwind_uses_irq_counter = 0;
  e.unwind_counter = 0;
  e.in_handler = 0;
  std::memcpy(m.m68k_ram + SAVED_RAM_BASE, saved_ram, SAVED_RAM_SIZE);
  if (level == 6) e.waiting_for_vblank = 0;
  // Registers come back whole: the 68000's exception return would restore
  // them, and the handler's RTE values are discarded here. The padding word
  // rides along unchanged.
  m.cpu = saved_cpu;
  e.tail_stack_delta = saved_delta;
}

ChipBlock* g_interleave_chip = nullptr;

}  // namespace

void glue_raise_irq(int type, ChipBlock* chip) {
  ExecState& e = g_exec;
  // Interrupts are ignored until the game fiber exists.
  if (!e.game_fiber_started) return;
  // While a handler runs on the game fiber, a vertical interrupt is only marked pending and a
  // horizontal one is dropped.
  if (e.irq_on_game_fiber) {
    if (type == 6) e.vblank_pending = 1;
    return;
  }
  if (type == 6) {
    // A mask of 6 or 7 blocks level 6, leaving it pending. For example, SR $2700 gives mask 7.
    uint32_t mask = (g_machine.cpu.sr >> 8) & 7;
    if (mask > 5) {
      e.vblank_pending = 1;
      return;
    }
    e.vblank_pending = 0;
    // Nothing runs now: the level and chip are recorded for exec_run_interleaved_handlers, which
    // runs the handler on the game fiber.
    if (interleave_on() && e.waiting_for_vblank) {
      e.interleaved_irq_level = 6;
      e.waiting_for_vblank = 0;
      g_interleave_chip = chip;
      return;
    }
    run_sync_handler(6, chip);
    return;
  }
  if (type == 4) {
    // SR bit 10 is set for masks 4-7, which block level 4; a blocked horizontal interrupt is
    // dropped, not kept pending.
    if (g_machine.cpu.sr & 0x0400) return;
    run_sync_handler(4, chip);
  }
}

int glue_deliver_pending_vblank(ChipBlock* chip) {
  ExecState& e = g_exec;
  // Returns 0 with nothing changed when nothing is pending, the fiber has not started, or the mask
  // still blocks level 6.
  if (!e.vblank_pending || !e.game_fiber_started || ((g_machine.cpu.sr >> 8) & 7) > 5) return 0;
  e.vblank_pending = 0;
  run_sync_handler(6, chip);
  return 1;
}

// Runs a vertical handler without checking the mask or the pending flag.
void glue_run_irq_handler(ChipBlock* chip) { run_sync_handler(6, chip); }

// Loops while a level is recorded. The CPU block, delta and VB flag are saved once before the loop
// and restored after each pass. SR keeps the saved value with its mask replaced by the level.
void exec_run_interleaved_handlers() {
  ExecState& e = g_exec;
  MachineState& m = g_machine;
  if (!e.interleaved_irq_level) return;
  ChipBlock* chip = g_interleave_chip;
  CpuBlock saved_cpu = m.cpu;
  int32_t saved_delta = e.tail_stack_delta;
  uint32_t saved_vb = vb_get(chip);
  while (e.interleaved_irq_level) {
    int level = static_cast<int>(e.interleaved_irq_level);
    e.interleaved_irq_level = 0;
    e.tail_stack_delta = 0;
    uint8_t saved_ram[SAVED_RAM_SIZE];
    std::memcpy(saved_ram, m.m68k_ram + SAVED_RAM_BASE, SAVED_RAM_SIZE);
    vb_set(chip, 1);
    e.irq_on_game_fiber = 1;
    m.cpu.a[7] = IRQ_STACK_TOP;
    // For example, saved SR $2000 at level 6 gives $2600.
    m.cpu.sr = static_cast<uint16_t>((saved_cpu.sr & ~0x0700) | ((level & 7) << 8));
    exec_unwind() = 0;
    e.unwind_uses_irq_counter = 1;
    e.irq_unwind_counter = 0;
    run_handler_entry(level == 6 ? 6 : 4);
    e.unwind_uses_irq_counter = 0;
    e.unwind_counter = 0;
    vb_set(chip, saved_vb);
    std::memcpy(m.m68k_ram + SAVED_RAM_BASE, saved_ram, SAVED_RAM_SIZE);
    m.cpu.sr = saved_cpu.sr;
    e.irq_on_game_fiber = 0;
    e.waiting_for_vblank = 0;
    m.cpu = saved_cpu;
    e.tail_stack_delta = saved_delta;
  }
}
