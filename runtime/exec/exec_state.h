// The execution core's global state blocks. Main thread only: exactly one of
// the frame driver and the game fiber runs at a time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "dispatch.h"
#include "glue.h"

struct Fiber;

constexpr uint32_t BUS_RING_SIZE = 64;
constexpr uint32_t BUS_WATCHDOG_LIMIT = 10000000;
constexpr uint64_t INSN_WATCHDOG_LIMIT = 19999999;
constexpr uint32_t SPIN_LIMIT = 256;
constexpr uint32_t FLOOR_BLACKLIST_CAPACITY = 2048;
constexpr uint32_t IRQ_STACK_TOP = 0xFFFFFF00;

enum BusKind : uint8_t { BUS_R8 = 0, BUS_R16, BUS_R32, BUS_W8, BUS_W16, BUS_W32 };

struct BusRingEntry {
  uint32_t address;
  uint8_t kind;
};

struct ExecState {
  // Access accounting.
  BusRingEntry bus_ring[BUS_RING_SIZE];
  uint32_t bus_ring_index;
  uint64_t bus_access_total;
  uint32_t accesses_since_yield;
  uint64_t bus_cycles;
  uint32_t spin_last_address;
  uint32_t spin_repeat;
  uint64_t spin_yields;
  uint32_t poll_last_address;
  uint32_t poll_repeat;
  uint64_t poll_yields;
  uint64_t polls_answered_zero;
  WriteObserver write_observer;

  // Budget and slices.
  uint32_t vblank_cycle = VBLANK_CYCLE_DEFAULT;
  uint64_t insn_at_resume;
  uint32_t slice_active;
  uint64_t budget_requested;
  int32_t budget_remaining;
  uint32_t budget_checkpoint;
  uint32_t stall_allowance;
  uint32_t cycle_divisor = 1;
  uint32_t divisor_remainder;
  uint32_t cycle_debt;
  uint32_t debt_level;
  uint32_t waiting_for_vblank;
  uint32_t boundary_armed;
  uint32_t boundary_held;
  uint32_t vint_accounted;
  uint32_t pacing_accurate;
  uint64_t budget_yields;
  uint32_t yield_reason;

  // Interrupt entry.
  uint32_t vblank_pending;
  uint32_t interleaved_irq_level;
  uint32_t irq_on_game_fiber;
  uint32_t in_handler;
  uint32_t slice_clock_origin;

  // Dispatch.
  DispatchFrame* dispatch_chain;
  int32_t tail_stack_delta;
  int32_t unwind_counter;
  int32_t irq_unwind_counter;
  // Which counter is in force: the handler's own while an interrupt handler
  // runs on the frame driver's stack.
  uint32_t unwind_uses_irq_counter;

  // Game fiber.
  Fiber* scheduler_fiber;
  Fiber* game_fiber;
  uint32_t game_fiber_started;
  uint32_t restart_address;
  uintptr_t stack_base;
  size_t stack_reported;

  // Floor.
  int32_t floor_enabled = -1;  // until the first miss decides
  uint32_t floor_busy;
  uint32_t floor_blacklist[FLOOR_BLACKLIST_CAPACITY];
  uint32_t floor_blacklist_count;
  uint32_t floor_unsafe_count;
  uint32_t last_unrunnable_ram;

  // Environment switches read once per run (-1: not read yet).
  int32_t force_interp_cached = -1;
  int32_t interleave_cached = -1;

  // The frame log (GENESIS_FRAME_LOG) was looked for.
  uint32_t frame_log_tried;
};

extern ExecState g_exec;

// The unwind counter in force (the handler's own while one runs).
inline int32_t& exec_unwind() {
  return g_exec.unwind_uses_irq_counter ? g_exec.irq_unwind_counter : g_exec.unwind_counter;
}

// Puts g_machine and g_exec back to their load-time values (tests, and a
// clean start). Leaves fibers, the descriptor, the table and the interpreter
// binding alone.
void exec_reset_state();

const ExecChipOps& exec_chip_ops();

