// What the execution core needs of the 68000 interpreter. The interpreter
// (runtime/exec/m68k) defines these; the core reaches them through
// g_interp_ops so that tests can put recording stand-ins in their place.
#pragma once
#include <cstdint>

// Run statuses: 0 success, 1 refused instruction, 2 step limit, 3 PC outside
// the runnable ranges.
int interp_step();
int interp_run_call(uint32_t address, uint32_t* return_address);
int interp_run_ram(uint32_t address, uint32_t* return_address);
int interp_run_irq(uint32_t handler_address);
int interp_run_until(uint32_t start_address, uint32_t stop_address);
uint32_t interp_get_bad_pc();
uint16_t interp_get_bad_opcode();
// The JSR/BSR/JMP targets reached during the last run.
uint32_t interp_target_count();
uint32_t interp_target_at(uint32_t index);

struct InterpOps {
  int (*step)();
  int (*run_call)(uint32_t address, uint32_t* return_address);
  int (*run_ram)(uint32_t address, uint32_t* return_address);
  int (*run_irq)(uint32_t handler_address);
  uint32_t (*bad_pc)();
  uint16_t (*bad_opcode)();
  uint32_t (*target_count)();
  uint32_t (*target_at)(uint32_t index);
};

// Bound to the interpreter when it is part of the build; otherwise every run
// reports status 1 (nothing could be run).
extern InterpOps g_interp_ops;
