// The interpreter's run loops, written once over an environment (see
// m68k_core.h for what an environment provides; the loops also need
// `uint64_t step_limit()`).
#pragma once
#include "m68k_core.h"

enum class InterpLoop { STEP, CALL, IRQ, RAM, UNTIL };

// Decoded instructions by address, one table per environment type. An entry
// is used only while the words at its address are still the words it was
// decoded from, so code written to RAM is decoded afresh; decoding depends on
// nothing but those words, so a hit gives exactly what decoding would.
struct alignas(64) InterpDecodeCacheEntry {
  InterpInsn insn;  // word_count 0: empty
  int32_t cycles;
};
static_assert(sizeof(InterpDecodeCacheEntry) == 64, "one cache line per entry");
constexpr uint32_t INTERP_DECODE_CACHE_SIZE = 4096;

// Runs in progress. Only the outermost run uses the cache: a nested run (an
// interrupt handler run while another waits at a yield) could otherwise
// replace the entry the waiting run is executing from. A run abandoned by a
// fiber restart leaves the count raised (only the cache is lost) until
// interp_runs_abandoned.
inline uint32_t interp_active_runs = 0;

struct InterpRunScope {
  InterpRunScope() { ++interp_active_runs; }
  ~InterpRunScope() { --interp_active_runs; }
  InterpRunScope(const InterpRunScope&) = delete;
  InterpRunScope& operator=(const InterpRunScope&) = delete;
};

template <class Env>
inline InterpDecodeCacheEntry interp_decode_cache[INTERP_DECODE_CACHE_SIZE];

// Decodes into `target` (a cache entry's record, or the caller's scratch).
template <class Env>
[[gnu::noinline]] const InterpInsn* interp_decode_fill(Env& env, uint32_t pc, InterpInsn* target,
                                                       int32_t* entry_cycles, int* cycles) {
  interp_decode_with([&env](uint32_t a) { return env.fetch16(a); }, pc, target);
  const int c = interp_cycles_inline(*target);
  *cycles = c < 0 ? 4 : c;
  if (entry_cycles != nullptr) *entry_cycles = *cycles;
  return target;
}

template <class Env>
[[gnu::always_inline]] inline const InterpInsn* interp_decode_cached(Env& env, uint32_t pc, InterpInsn* scratch,
                                                                     int* cycles) {
  if (interp_active_runs != 1) return interp_decode_fill(env, pc, scratch, nullptr, cycles);
  InterpDecodeCacheEntry& e = interp_decode_cache<Env>[(pc >> 1) & (INTERP_DECODE_CACHE_SIZE - 1)];
  const int count = e.insn.word_count;
  if (e.insn.address == pc && count != 0 && env.fetch16(pc) == e.insn.words[0]) {
    int i = 1;
    while (i < count && env.fetch16((pc + 2 * static_cast<uint32_t>(i)) & 0xFFFFFF) == e.insn.words[i]) ++i;
    if (i == count) {
      *cycles = e.cycles;
      return &e.insn;
    }
  }
  return interp_decode_fill(env, pc, &e.insn, &e.cycles, cycles);
}

// One run of the given loop kind from cpu.pc. `stop_address` is used by
// UNTIL only, `return_address` (may be null) by CALL and RAM.
template <InterpLoop LOOP, class Env>
inline int interp_run_on(Env& env, uint32_t stop_address, uint32_t* return_address) {
  CpuBlock& c = env.cpu();
  const InterpRunScope scope;
  int32_t depth = 0;
  for (;;) {
    const uint32_t pc = c.pc & 0xFFFFFF;
    if constexpr (LOOP == InterpLoop::UNTIL) {
      if (pc == (stop_address & 0xFFFFFF)) return INTERP_STATUS_OK;
    }
    const bool out_of_range = LOOP == InterpLoop::IRQ ? pc >= 0x400000 : (pc >= 0x400000 && pc < 0xFF0000);
    if (out_of_range) {
      interp_bad_pc = pc;
      return INTERP_STATUS_OUT_OF_RANGE;
    }
    if (env.address_hook(pc)) {
      // The game adapter performed the routine at pc: leave it as if by RTS.
      if constexpr (LOOP == InterpLoop::CALL || LOOP == InterpLoop::RAM || LOOP == InterpLoop::IRQ) {
        if (depth == 0) {
          if (LOOP != InterpLoop::IRQ && return_address) *return_address = env.read32(c.a[7]) & 0xFFFFFF;
          return INTERP_STATUS_OK;
        }
      }
      c.pc = env.read32(c.a[7]) & 0xFFFFFF;
      c.a[7] += 4;
      if (depth > 0) --depth;
      if constexpr (LOOP == InterpLoop::STEP) return INTERP_STATUS_OK;
      continue;
    }
    InterpInsn scratch;
    int cycles;
    const InterpInsn& in = *interp_decode_cached(env, pc, &scratch, &cycles);
    if constexpr (LOOP == InterpLoop::CALL || LOOP == InterpLoop::RAM) {
      if (depth == 0 && (in.kind == INTERP_RTS || in.kind == INTERP_RTR)) {
        // The routine's own return: hand back where it would go, A7 untouched.
        if (return_address)
          *return_address = env.read32(c.a[7] + (in.kind == INTERP_RTR ? 2 : 0)) & 0xFFFFFF;
        return INTERP_STATUS_OK;
      }
    }
    if constexpr (LOOP == InterpLoop::RAM) {
      if (in.kind == INTERP_RTE) {
        // End of a handler in RAM: drop the return addresses of subroutines
        // still open and make the native caller return at once.
        c.a[7] += 4 * static_cast<uint32_t>(depth);
        env.set_unwind_one();
        env.charge(static_cast<uint32_t>(cycles));
        return INTERP_STATUS_OK;
      }
    }
    if constexpr (LOOP == InterpLoop::IRQ) {
      if (depth == 0 && in.kind == INTERP_RTE) return INTERP_STATUS_OK;  // caller restores SR and registers
    }
    interp_an_dest_written = false;
    uint32_t next_pc;
    if (interp_execute_on(env, in, &next_pc)) return INTERP_STATUS_REFUSED;
    if (interp_an_dest_written) {
      interp_bad_pc = in.address;
      interp_bad_opcode = in.words[0];
      return INTERP_STATUS_REFUSED;
    }
    c.pc = next_pc & 0xFFFFFF;
    env.charge(static_cast<uint32_t>(cycles));
    if (in.kind == INTERP_JSR || in.kind == INTERP_BSR) ++depth;
    else if (in.kind == INTERP_RTS || in.kind == INTERP_RTR) --depth;
    ++interp_step_count;
    if constexpr (LOOP == InterpLoop::STEP) {
      return INTERP_STATUS_OK;
    } else {
      if (interp_step_count > env.step_limit()) {
        interp_bad_pc = c.pc & 0xFFFFFF;
        return INTERP_STATUS_STEP_LIMIT;
      }
    }
  }
}

// Entry forms of the loops: set the PC and reset the per-run state.
template <class Env>
inline int interp_step_on(Env& env) {
  return interp_run_on<InterpLoop::STEP>(env, 0, nullptr);
}

template <class Env>
inline int interp_run_call_on(Env& env, uint32_t address, uint32_t* return_address) {
  if (return_address) *return_address = 0;
  env.cpu().pc = address & 0xFFFFFF;
  interp_step_count = 0;
  interp_targets_clear();
  return interp_run_on<InterpLoop::CALL>(env, 0, return_address);
}

template <class Env>
inline int interp_run_irq_on(Env& env, uint32_t handler_address) {
  env.cpu().pc = handler_address & 0xFFFFFF;
  interp_step_count = 0;
  interp_targets_clear();
  return interp_run_on<InterpLoop::IRQ>(env, 0, nullptr);
}

template <class Env>
inline int interp_run_ram_on(Env& env, uint32_t address, uint32_t* return_address) {
  if (return_address) *return_address = 0;
  env.cpu().pc = address & 0xFFFFFF;
  interp_step_count = 0;
  interp_targets_clear();
  return interp_run_on<InterpLoop::RAM>(env, 0, return_address);
}

template <class Env>
inline int interp_run_until_on(Env& env, uint32_t start_address, uint32_t stop_address) {
  env.cpu().pc = start_address & 0xFFFFFF;
  interp_step_count = 0;
  interp_targets_clear();
  return interp_run_on<InterpLoop::UNTIL>(env, stop_address, nullptr);
}
