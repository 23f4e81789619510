// The interpreter's run loops, written once over an environment (see
// m68k_core.h for what an environment provides; the loops also need
// `uint64_t step_limit()`).
#pragma once
#include <cstring>

#include "m68k_core.h"
#include "m68k_fast.h"

enum class InterpLoop { STEP, CALL, IRQ, RAM, UNTIL };

// Decoded instructions by address, one table per environment type. An entry
// is used only while the bytes at its address are still the bytes it was
// decoded from, so code written to RAM is decoded afresh; decoding depends on
// nothing but those bytes, so a hit gives exactly what decoding would.
//
// Beside the record an entry keeps what the step needs to run it cheaply: the
// handler chosen once (a fast form of m68k_fast.h, or the per-kind handler)
// and flags for everything a plain step does not do. Each loop kind masks
// the flags it cares about, so that the common step tests one value.
enum : uint16_t {
  INTERP_ENTRY_UNCOVERED = 1,  // a ROM address whose coverage bit this entry has not set yet
  INTERP_ENTRY_GENERIC = 2,    // per-kind handler: may refuse or name An as a general destination
  INTERP_ENTRY_CALL = 4,       // JSR, BSR: the run's depth rises
  INTERP_ENTRY_RETURN = 8,     // RTS, RTR: ends a capsule or RAM run at depth 0; depth falls
  INTERP_ENTRY_RTE = 16,       // ends a handler run
  INTERP_ENTRY_HOOK = 32,      // the environment may have an address hook here
  INTERP_ENTRY_LONG = 64,      // more than four words: the second half is checked apart
  INTERP_ENTRY_RAM = 128,      // in work RAM, where the interrupt loop does not run
  INTERP_ENTRY_ANY = 256,      // every entry: environments that ask their hook at every step
};

struct alignas(64) InterpDecodeCacheEntry {
  InterpInsn insn;  // word_count 0: empty
  int32_t cycles;
  uint32_t key;      // address + 1; 0 while empty, so that no address matches
  uint16_t flags;    // INTERP_ENTRY_*
  uint16_t handler;  // interp_fast::TABLE index, or the kind for the per-kind handler
  // The instruction's bytes as memory holds them, and which of the sixteen
  // bytes at the address belong to it.
  uint64_t code[2];
  uint64_t code_mask[2];
};
static_assert(sizeof(InterpDecodeCacheEntry) == 128, "two cache lines per entry");
constexpr uint32_t INTERP_DECODE_CACHE_SIZE = 4096;

// Runs in progress. Only the outermost run uses the cache: a nested run (an
// interrupt handler run while another waits at a yield) could otherwise
// replace the entry the waiting run is executing from; it keeps a one-entry
// cache of its own instead. A run abandoned by a fiber restart leaves the
// count raised (only the cache is lost) until interp_runs_abandoned.
inline uint32_t interp_active_runs = 0;

struct InterpRunScope {
  InterpRunScope() { ++interp_active_runs; }
  ~InterpRunScope() { --interp_active_runs; }
  InterpRunScope(const InterpRunScope&) = delete;
  InterpRunScope& operator=(const InterpRunScope&) = delete;
};

template <class Env>
inline InterpDecodeCacheEntry interp_decode_cache[INTERP_DECODE_CACHE_SIZE];

// The coverage bitmap generation the cache's "covered" flags refer to; a
// discarded bitmap empties the cache so that every instruction marks again.
template <class Env>
inline uint32_t interp_decode_cache_epoch = 0;

template <class Env>
inline void interp_decode_cache_sync_coverage() {
  if (interp_decode_cache_epoch<Env> == interp_coverage_epoch) return;
  for (InterpDecodeCacheEntry& e : interp_decode_cache<Env>) e = InterpDecodeCacheEntry{};
  interp_decode_cache_epoch<Env> = interp_coverage_epoch;
}

// Optional environment services: a static prefilter of hook addresses, and
// whether the hook must be asked at every step.
template <class Env>
inline bool interp_env_hook_candidate(Env& env, uint32_t pc) {
  if constexpr (requires { env.hook_candidate(pc); }) return env.hook_candidate(pc);
  else return false;
}

template <class Env>
inline bool interp_env_hooks_every_step(Env& env) {
  if constexpr (requires { env.hooks_every_step(); }) return env.hooks_every_step();
  else return true;
}

// Decodes the instruction at pc into an entry and chooses how it runs.
template <class Env>
[[gnu::noinline]] void interp_entry_fill(Env& env, uint32_t pc, InterpDecodeCacheEntry* e) {
  InterpInsn& in = e->insn;
  interp_decode_with([&env](uint32_t a) { return env.fetch16(a); }, pc, &in);
  const int cycles = interp_cycles_inline(in);
  e->cycles = cycles < 0 ? 4 : cycles;
  e->key = pc + 1;
  uint8_t bytes[16] = {}, mask[16] = {};
  for (int i = 0; i < in.word_count && i < 8; ++i) {
    bytes[2 * i] = static_cast<uint8_t>(in.words[i] >> 8);
    bytes[2 * i + 1] = static_cast<uint8_t>(in.words[i]);
    mask[2 * i] = mask[2 * i + 1] = 0xFF;
  }
  std::memcpy(e->code, bytes, sizeof bytes);
  std::memcpy(e->code_mask, mask, sizeof mask);
  const int fast = interp_fast::select_fast(in);
  const int kind = static_cast<uint32_t>(in.kind) < INTERP_KIND_COUNT ? in.kind : INTERP_INVALID;
  e->handler = static_cast<uint16_t>(fast >= 0 ? fast : kind);
  uint16_t flags = INTERP_ENTRY_ANY;
  if (pc <= 0x3FFFFF) flags |= INTERP_ENTRY_UNCOVERED;
  else flags |= INTERP_ENTRY_RAM;
  if (fast < 0) flags |= INTERP_ENTRY_GENERIC;
  if (kind == INTERP_JSR || kind == INTERP_BSR) flags |= INTERP_ENTRY_CALL;
  if (kind == INTERP_RTS || kind == INTERP_RTR) flags |= INTERP_ENTRY_RETURN;
  if (kind == INTERP_RTE) flags |= INTERP_ENTRY_RTE;
  if (interp_env_hook_candidate(env, pc)) flags |= INTERP_ENTRY_HOOK;
  if (in.word_count > 4) flags |= INTERP_ENTRY_LONG;
  e->flags = flags;
}

// Whether the entry holds the instruction now at pc, as far as its first
// eight bytes go (INTERP_ENTRY_LONG entries check the rest apart).
// Environments that can lend the sixteen bytes at an address directly
// (`code_bytes`, null where they cannot) are checked in one compare, others
// word by word.
template <class Env>
[[gnu::always_inline]] inline bool interp_entry_matches_head(Env& env, const InterpDecodeCacheEntry& e, uint32_t pc) {
  if (e.key != pc + 1) return false;
  if constexpr (requires { env.code_bytes(pc); }) {
    if (const uint8_t* p = env.code_bytes(pc)) [[likely]] {
      uint64_t lo;
      std::memcpy(&lo, p, 8);
      return ((lo ^ e.code[0]) & e.code_mask[0]) == 0;
    }
  }
  for (int i = 0; i < e.insn.word_count; ++i)
    if (env.fetch16((pc + 2 * static_cast<uint32_t>(i)) & 0xFFFFFF) != e.insn.words[i]) return false;
  return true;
}

template <class Env>
inline bool interp_entry_matches_tail(Env& env, const InterpDecodeCacheEntry& e, uint32_t pc) {
  if constexpr (requires { env.code_bytes(pc); }) {
    if (const uint8_t* p = env.code_bytes(pc)) {
      uint64_t hi;
      std::memcpy(&hi, p + 8, 8);
      return ((hi ^ e.code[1]) & e.code_mask[1]) == 0;
    }
  }
  return true;  // checked whole by the head test
}

// The entry flags a loop kind has to act on.
template <InterpLoop LOOP>
constexpr uint16_t interp_loop_flags() {
  uint16_t f = INTERP_ENTRY_UNCOVERED | INTERP_ENTRY_GENERIC | INTERP_ENTRY_HOOK | INTERP_ENTRY_LONG;
  // Depth matters only where it ends a run.
  if (LOOP == InterpLoop::CALL || LOOP == InterpLoop::RAM || LOOP == InterpLoop::IRQ)
    f |= INTERP_ENTRY_CALL | INTERP_ENTRY_RETURN | INTERP_ENTRY_RTE;
  if (LOOP == InterpLoop::IRQ) f |= INTERP_ENTRY_RAM;
  return f;
}

// One run of the given loop kind from cpu.pc. `stop_address` is used by
// UNTIL only, `return_address` (may be null) by CALL and RAM.
template <InterpLoop LOOP, class Env>
inline int interp_run_on(Env& env, uint32_t stop_address, uint32_t* return_address) {
  CpuBlock& c = env.cpu();
  const InterpRunScope scope;
  // Fast-form steps never set the flag, so clearing it once per run keeps it
  // false after every step that was not refused for it.
  interp_an_dest_written = false;
  InterpDecodeCacheEntry scratch;  // filled before use; only the key must read "empty"
  scratch.key = 0;
  InterpDecodeCacheEntry* cache = &scratch;
  uint32_t index_mask = 0;
  if (interp_active_runs == 1) {
    interp_decode_cache_sync_coverage<Env>();
    cache = interp_decode_cache<Env>;
    index_mask = INTERP_DECODE_CACHE_SIZE - 1;
  }
  const uint16_t slow = interp_loop_flags<LOOP>() | (interp_env_hooks_every_step(env) ? INTERP_ENTRY_ANY : 0);
  const auto& fast = interp_fast::TABLE<Env>;
  int32_t depth = 0;
  for (;;) {
    const uint32_t pc = c.pc & 0xFFFFFF;
    if constexpr (LOOP == InterpLoop::UNTIL) {
      if (pc == (stop_address & 0xFFFFFF)) return INTERP_STATUS_OK;
    }
    InterpDecodeCacheEntry* e = &cache[(pc >> 1) & index_mask];
    if (!interp_entry_matches_head(env, *e, pc)) [[unlikely]] {
      // Entries exist only for runnable addresses, so a hit passed this test.
      if (pc >= 0x400000 && pc < 0xFF0000) {
        interp_bad_pc = pc;
        return INTERP_STATUS_OUT_OF_RANGE;
      }
      interp_entry_fill(env, pc, e);
    }
    const InterpInsn& in = e->insn;
    const uint32_t cycles = static_cast<uint32_t>(e->cycles);
    uint32_t next_pc;
    if ((e->flags & slow) == 0) [[likely]] {
      next_pc = fast[e->handler](env, in);
      c.pc = next_pc & 0xFFFFFF;
      env.charge(cycles);
    } else {
      uint16_t flags = e->flags & slow;
      if ((flags & INTERP_ENTRY_LONG) && !interp_entry_matches_tail(env, *e, pc)) {
        interp_entry_fill(env, pc, e);
        flags = e->flags & slow;
      }
      if constexpr (LOOP == InterpLoop::IRQ) {
        if (flags & INTERP_ENTRY_RAM) {  // the interrupt loop runs only below $400000
          interp_bad_pc = pc;
          return INTERP_STATUS_OUT_OF_RANGE;
        }
      }
      if ((flags & (INTERP_ENTRY_HOOK | INTERP_ENTRY_ANY)) && env.address_hook(pc)) {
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
      if constexpr (LOOP == InterpLoop::CALL || LOOP == InterpLoop::RAM) {
        if (depth == 0 && (flags & INTERP_ENTRY_RETURN)) {
          // The routine's own return: hand back where it would go, A7 untouched.
          if (return_address)
            *return_address = env.read32(c.a[7] + (in.kind == INTERP_RTR ? 2 : 0)) & 0xFFFFFF;
          return INTERP_STATUS_OK;
        }
      }
      if constexpr (LOOP == InterpLoop::RAM) {
        if (flags & INTERP_ENTRY_RTE) {
          // End of a handler in RAM: drop the return addresses of subroutines
          // still open and make the native caller return at once.
          c.a[7] += 4 * static_cast<uint32_t>(depth);
          env.set_unwind_one();
          env.charge(cycles);
          return INTERP_STATUS_OK;
        }
      }
      if constexpr (LOOP == InterpLoop::IRQ) {
        if (depth == 0 && (flags & INTERP_ENTRY_RTE)) return INTERP_STATUS_OK;  // caller restores SR and registers
      }
      if (flags & INTERP_ENTRY_UNCOVERED) {
        interp_coverage_mark_inline(pc);
        e->flags &= static_cast<uint16_t>(~INTERP_ENTRY_UNCOVERED);
      }
      if (flags & INTERP_ENTRY_GENERIC) {
        interp_an_dest_written = false;
        if (INTERP_HANDLERS<Env>[e->handler](env, in, &next_pc)) return INTERP_STATUS_REFUSED;
        if (interp_an_dest_written) {
          interp_bad_pc = in.address;
          interp_bad_opcode = in.words[0];
          return INTERP_STATUS_REFUSED;
        }
      } else {
        next_pc = fast[e->handler](env, in);
      }
      c.pc = next_pc & 0xFFFFFF;
      env.charge(cycles);
      if (flags & (INTERP_ENTRY_CALL | INTERP_ENTRY_RETURN)) depth += (flags & INTERP_ENTRY_CALL) ? 1 : -1;
    }
    ++interp_step_count;
    if constexpr (LOOP == InterpLoop::STEP) {
      return INTERP_STATUS_OK;
    } else {
      if (interp_step_count > env.step_limit()) [[unlikely]] {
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
