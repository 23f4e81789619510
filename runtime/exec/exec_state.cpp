// The execution core's global blocks and their reset.
#include "exec_state.h"

#include <cstring>

#include "exec_internal.h"
#include "machine.h"

MachineState g_machine;
constinit ExecState g_exec{};

// Zeroes the machine block and rebuilds g_exec from its default member initializers, so
// vblank_cycle, cycle_divisor and the -1 switch caches return to their load-time values.
void exec_reset_state() {
  std::memset(&g_machine, 0, sizeof g_machine);
  // The fiber pointers are read before the reassignment clears them and written back after it.
  Fiber* scheduler = g_exec.scheduler_fiber;
  Fiber* game = g_exec.game_fiber;
  exec_frame_log_close();
  g_exec = ExecState{};
  // Fibers belong to the process, not to the machine.
  g_exec.scheduler_fiber = scheduler;
  g_exec.game_fiber = game;
}

namespace {
const GameDescriptor* g_descriptor = nullptr;
ExecChipOps g_chip_ops{};
}  // namespace

void exec_set_game_descriptor(const GameDescriptor* descriptor) { g_descriptor = descriptor; }
const GameDescriptor* exec_game_descriptor() { return g_descriptor; }

void glue_set_chip_ops(const ExecChipOps& ops) { g_chip_ops = ops; }
const ExecChipOps& exec_chip_ops() { return g_chip_ops; }

uint32_t glue_slice_clock_origin() { return g_exec.slice_clock_origin; }
uint32_t glue_in_handler() { return g_exec.in_handler; }

// Null when the installed chip ops have no z80_ram hook, including when none were ever installed.
uint8_t* exec_z80_ram() { return g_chip_ops.z80_ram ? g_chip_ops.z80_ram() : nullptr; }
