// A flat 16 MB memory environment for the interpreter: no console bus, no
// accounting. Used by the vector tool, the unit tests and the benchmark.
#pragma once
#include <cstdint>

#include "m68k_run.h"

struct InterpFlatEnv {
  CpuBlock* regs = nullptr;
  uint8_t* memory = nullptr;  // 16 MB, indexed by 24-bit address
  // Run-loop services; the counters stand in for the machine's.
  uint64_t insn_count = 0;
  uint64_t cycles = 0;
  int32_t unwind_counter = 0;
  uint64_t limit = INTERP_STEP_LIMIT;
  int (*hook)(uint32_t address, void* user) = nullptr;  // non-zero: routine performed
  void* hook_user = nullptr;

  CpuBlock& cpu() { return *regs; }
  uint32_t read8(uint32_t a) { return memory[a & 0xFFFFFF]; }
  uint32_t read16(uint32_t a) {
    return (static_cast<uint32_t>(memory[a & 0xFFFFFF]) << 8) | memory[(a + 1) & 0xFFFFFF];
  }
  uint32_t read32(uint32_t a) { return (read16(a) << 16) | read16(a + 2); }
  void write8(uint32_t a, uint32_t v) { memory[a & 0xFFFFFF] = static_cast<uint8_t>(v); }
  void write16(uint32_t a, uint32_t v) {
    memory[a & 0xFFFFFF] = static_cast<uint8_t>(v >> 8);
    memory[(a + 1) & 0xFFFFFF] = static_cast<uint8_t>(v);
  }
  void write32(uint32_t a, uint32_t v) {
    write16(a, v >> 16);
    write16(a + 2, v);
  }
  uint16_t fetch16(uint32_t a) { return static_cast<uint16_t>(read16(a)); }
  void charge(uint32_t n) {
    cycles += n;
    ++insn_count;
  }
  bool address_hook(uint32_t pc) { return hook != nullptr && hook(pc, hook_user) != 0; }
  void set_unwind_one() { unwind_counter = 1; }
  uint64_t step_limit() const { return limit; }
};
