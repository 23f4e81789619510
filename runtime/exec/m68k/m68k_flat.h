// A flat 16 MB memory environment for the interpreter: no console bus, no
// accounting. Used by the vector tool, the unit tests and the benchmark.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

#include "m68k_run.h"

// Big-endian memory order to host order and back (the same operation).
inline uint16_t interp_flat_swap16(uint16_t v) {
  if constexpr (std::endian::native == std::endian::little) return __builtin_bswap16(v);
  else return v;
}
inline uint32_t interp_flat_swap32(uint32_t v) {
  if constexpr (std::endian::native == std::endian::little) return __builtin_bswap32(v);
  else return v;
}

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
  // Words and longs in one piece unless they wrap past $FFFFFF.
  uint32_t read16(uint32_t a) {
    a &= 0xFFFFFF;
    if (a < 0xFFFFFF) [[likely]] {
      uint16_t v;
      std::memcpy(&v, memory + a, 2);
      return interp_flat_swap16(v);
    }
    return (static_cast<uint32_t>(memory[a]) << 8) | memory[0];
  }
  uint32_t read32(uint32_t a) {
    a &= 0xFFFFFF;
    if (a < 0xFFFFFD) [[likely]] {
      uint32_t v;
      std::memcpy(&v, memory + a, 4);
      return interp_flat_swap32(v);
    }
    return (read16(a) << 16) | read16(a + 2);
  }
  void write8(uint32_t a, uint32_t v) { memory[a & 0xFFFFFF] = static_cast<uint8_t>(v); }
  void write16(uint32_t a, uint32_t v) {
    a &= 0xFFFFFF;
    if (a < 0xFFFFFF) [[likely]] {
      const uint16_t w = interp_flat_swap16(static_cast<uint16_t>(v));
      std::memcpy(memory + a, &w, 2);
      return;
    }
    memory[a] = static_cast<uint8_t>(v >> 8);
    memory[0] = static_cast<uint8_t>(v);
  }
  void write32(uint32_t a, uint32_t v) {
    a &= 0xFFFFFF;
    if (a < 0xFFFFFD) [[likely]] {
      const uint32_t w = interp_flat_swap32(v);
      std::memcpy(memory + a, &w, 4);
      return;
    }
    write16(a, v >> 16);
    write16(a + 2, v);
  }
  uint16_t fetch16(uint32_t a) { return static_cast<uint16_t>(read16(a)); }
  // The sixteen bytes at a 24-bit address, unless they would wrap.
  const uint8_t* code_bytes(uint32_t a) const {
    if (memory == nullptr) __builtin_unreachable();  // spares the run loop a null test
    return a <= 0xFFFFF0 ? memory + a : nullptr;
  }
  void charge(uint32_t n) {
    cycles += n;
    ++insn_count;
  }
  bool address_hook(uint32_t pc) { return hook != nullptr && hook(pc, hook_user) != 0; }
  // The hook may be any function: with one set, it is asked at every step.
  bool hooks_every_step() const { return hook != nullptr; }
  void set_unwind_one() { unwind_counter = 1; }
  uint64_t step_limit() const { return limit; }
};

// The executor and the run loops over flat memory, compiled once in the
// library (m68k_flat.cpp) instead of in every test and tool that uses them.
// Being plain functions they take precedence over the templates for an
// InterpFlatEnv; environments derived from it still get the templates.
int interp_execute_on(InterpFlatEnv& env, const InterpInsn& in, uint32_t* next_pc);
int interp_step_on(InterpFlatEnv& env);
int interp_run_call_on(InterpFlatEnv& env, uint32_t address, uint32_t* return_address);
int interp_run_irq_on(InterpFlatEnv& env, uint32_t handler_address);
int interp_run_ram_on(InterpFlatEnv& env, uint32_t address, uint32_t* return_address);
int interp_run_until_on(InterpFlatEnv& env, uint32_t start_address, uint32_t stop_address);
// Carries the instruction out through the hand-written handler the run loops
// would choose for it: 1 done (next_pc set), 0 when it has none.
int interp_execute_fast_on(InterpFlatEnv& env, const InterpInsn& in, uint32_t* next_pc);
