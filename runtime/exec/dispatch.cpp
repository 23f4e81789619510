// Dispatch table, dispatch frames, the trampoline and RAM jump stubs.
#include "dispatch.h"

#include <cstdio>
#include <cstdlib>

#include "../adapter/game_descriptor.h"
#include "crash_report.h"
#include "exec_state.h"
#include "interp_seam.h"
#include "machine.h"

namespace {

// The caller owns the table; dispatch_set_table checks that addresses strictly increase.
const DispatchEntry* g_table = nullptr;
size_t g_table_count = 0;

constexpr uint32_t TRAMPOLINE_PASSES = 1000001;

// Both byte indices wrap at 16 bits, so address $FFFF pairs RAM byte $FFFF with byte $0000.
uint16_t ram_word(uint32_t address) {
  const uint8_t* ram = g_machine.m68k_ram;
  return static_cast<uint16_t>((ram[address & 0xFFFF] << 8) | ram[(address + 1) & 0xFFFF]);
}

// pending is cleared before each run, so a dispatch_tail_call during the run sets it again and
// loops here instead of nesting. RAM targets go to the interpreter first, and status 0 ends that
// pass. Otherwise the native table, then the descriptor's miss hook, then dispatch_miss are tried.
void trampoline(DispatchFrame& frame) {
  uint32_t passes = 0;
  while (frame.pending) {
    uint32_t t = frame.target;
    frame.pending = 0;
    uint32_t a = resolve_ram_jump_stub(t);
    bool done = false;
    if (a >= 0xFF0000) {
      int status = g_interp_ops.run_ram(a, nullptr);
      if (status == 0) {
        done = true;
      } else if (a != g_exec.last_unrunnable_ram) {
        g_exec.last_unrunnable_ram = a;
        std::fprintf(stderr,
                     "[dispatch][RAM] unrunnable RAM code $%06X status=%d words=%04X %04X %04X %04X bad_pc=$%06X "
                     "bad_op=$%04X\n",
                     a, status, ram_word(a), ram_word(a + 2), ram_word(a + 4), ram_word(a + 6),
                     g_interp_ops.bad_pc(), g_interp_ops.bad_opcode());
      }
    }
    if (!done) {
      if (NativeFn fn = dispatch_lookup(a)) {
        fn();
      } else {
        const GameDescriptor* gd = exec_game_descriptor();
        if (!(gd && gd->dispatch_miss_hook && gd->dispatch_miss_hook(a))) dispatch_miss(a);
      }
    }
    // A nonzero exec_unwind ends the loop at once; the caller still unlinks the frame.
    if (exec_unwind() != 0) return;
    // Reaching the pass limit within one trampoline call is fatal.
    if (++passes == TRAMPOLINE_PASSES) {
      std::fprintf(stderr, "recompiled tail-dispatch runaway at $%06X\n", t);
      glue_fatal_exit(2);
    }
  }
}

}  // namespace

uint32_t g_dispatch_generation = 1;

void dispatch_set_table(const DispatchEntry* entries, size_t count) {
  // Lookups are binary searches: an unsorted table would miss silently.
  for (size_t i = 1; entries && i < count; ++i) {
    if (static_cast<uint32_t>(entries[i].address) <= static_cast<uint32_t>(entries[i - 1].address)) {
      std::fprintf(stderr, "dispatch table not in increasing address order at entry %zu ($%06X)\n", i,
                   static_cast<uint32_t>(entries[i].address));
      std::fflush(stderr);
      std::abort();
    }
  }
  g_table = entries;
  g_table_count = entries ? count : 0;
  // Every install bumps the generation, and on wrap-around it skips 0, so the counter is never 0.
  g_dispatch_generation += 1;
  if (g_dispatch_generation == 0) g_dispatch_generation = 1;
}

size_t dispatch_table_count() { return g_table_count; }

uint32_t dispatch_table_address(size_t index) {
  return index < g_table_count ? static_cast<uint32_t>(g_table[index].address) : 0;
}

size_t dispatch_lower_bound(uint32_t address) {
  size_t lo = 0, hi = g_table_count;
  while (lo < hi) {
    // Lower bound: the first index whose address is not below the one asked for, or the count.
    size_t mid = lo + (hi - lo) / 2;
    if (static_cast<uint32_t>(g_table[mid].address) < address) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

NativeFn dispatch_lookup(uint32_t address) {
  size_t i = dispatch_lower_bound(address);
  if (i < g_table_count && static_cast<uint32_t>(g_table[i].address) == address) return g_table[i].fn;
  return nullptr;
}

void dispatch_call(NativeFn fn) {
  if (!fn) return;
  // The frame starts idle, so the trampoline runs only if fn tail-calls. The stack frame is linked
  // into the chain for the call and unlinked afterwards.
  DispatchFrame frame{0, 0, g_exec.dispatch_chain};
  g_exec.dispatch_chain = &frame;
  fn();
  trampoline(frame);
  g_exec.dispatch_chain = frame.prev;
}

void dispatch_address(uint32_t address) {
  DispatchFrame frame{1, address & 0xFFFFFF, g_exec.dispatch_chain};
  g_exec.dispatch_chain = &frame;
  trampoline(frame);
  g_exec.dispatch_chain = frame.prev;
}

void dispatch_tail_call(uint32_t address) {
  DispatchFrame* head = g_exec.dispatch_chain;
  if (!head) {
    std::fprintf(stderr, "recompiled tail call without dispatch frame at $%06X\n", address & 0xFFFFFF);
    glue_fatal_exit(2);
  }
  // Only records the target in the innermost frame; that frame's trampoline runs it after the
  // current function returns.
  head->target = address & 0xFFFFFF;
  head->pending = 1;
}

void glue_hybrid_jmp(uint32_t address) {
  g_machine.misses.hybrid_jmp_count += 1;
  dispatch_address(address);
}

void dispatch_enter_reset() { dispatch_address(0x000208); }
void dispatch_enter_vblank() { dispatch_address(0x0003D4); }
void dispatch_enter_hblank() { dispatch_address(0xFFE010); }

uint32_t resolve_ram_jump_stub(uint32_t target) {
  // Addresses up to $FEFFFF come back unchanged. RAM stubs are followed for at most 4 hops. A word
  // of $4EB9 or $4EF9 (bit 6 is ignored) takes its target from bytes a+3..a+5, so a stub holding
  // $4EF9 then 00 12 34 resolves to $001234. A target equal to the stub stops the walk.
  uint32_t a = target & 0xFFFFFF;
  if (a <= 0xFEFFFF) return a;
  for (int hop = 0; hop < 4; ++hop) {
    uint16_t w = ram_word(a) & ~0x0040u;
    uint32_t n;
    if (w == 0x4EB9) {
      const uint8_t* ram = g_machine.m68k_ram;
      n = (static_cast<uint32_t>(ram[(a + 3) & 0xFFFF]) << 16) | (ram[(a + 4) & 0xFFFF] << 8) | ram[(a + 5) & 0xFFFF];
      if (n == a) return a;
      if (n <= 0xFEFFFF) return n;
    } else if (w == 0x4EB8) {
      uint16_t v = ram_word(a + 2);
      // A short target with bit 15 clear is returned as a low address. With bit 15 set it becomes
      // $FF8000..$FFFFFF and the walk continues.
      if (!(v & 0x8000)) return v;
      n = v | 0xFF0000u;
      if (n == a) return a;
    } else {
      return a;
    }
    a = n;
  }
  return a;
}

// Must stay in ascending order, since is_hook_address binary-searches it with a fixed count of 48.
const uint32_t HOOK_ADDRESSES[48] = {
    0x000A94, 0x001FB0, 0x0020AE, 0x0020BE, 0x002128, 0x002138, 0x0021AE, 0x0021B4, 0x002358, 0x0069BE,
    0x006AD2, 0x006BDA, 0x007964, 0x007DFC, 0x00803A, 0x00F45E, 0x00F46A, 0x00F54A, 0x0113D8, 0x0115EA,
    0x0116B0, 0x01189E, 0x01378C, 0x013814, 0x013898, 0x0138C0, 0x0138E8, 0x016E04, 0x016E38, 0x01986A,
    0x020ED6, 0x02ED8A, 0x02EDB2, 0x02F8FE, 0x03027C, 0x0303E2, 0x03077E, 0x031CD2, 0x036C74, 0x0390D0,
    0x03910E, 0x0391A0, 0x03B5E0, 0x03C396, 0x03CF86, 0x03CFF2, 0x03D216, 0x03D2A2,
};

int is_hook_address(uint32_t address) {
  size_t lo = 0, hi = 48;
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (HOOK_ADDRESSES[mid] < address) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo < 48 && HOOK_ADDRESSES[lo] == address ? 1 : 0;
}

int glue_address_hook(uint32_t address) {
  const GameDescriptor* gd = exec_game_descriptor();
  if (!gd || !gd->address_hook) return 0;
  // With no descriptor or no address hook the answer is 0; otherwise the hook gets the 24-bit
  // address.
  return gd->address_hook(address & 0xFFFFFF);
}

DispatchFrame* get_dispatch_chain() { return g_exec.dispatch_chain; }
void set_dispatch_chain(DispatchFrame* frame) { g_exec.dispatch_chain = frame; }

void walk_dispatch_chain(void (*callback)(uint32_t, uint32_t, void*), void* user) {
  // Visits frames innermost first, passing each frame's pending flag and target.
  for (DispatchFrame* f = g_exec.dispatch_chain; f; f = f->prev) callback(f->pending, f->target, user);
}

namespace {
IllegalInstructionHook g_illegal_hook = nullptr;
}  // namespace

void glue_set_illegal_hook(IllegalInstructionHook hook) { g_illegal_hook = hook; }

void glue_illegal_instruction(uint32_t pc, uint16_t opcode) {
  if (g_illegal_hook) g_illegal_hook(pc & 0xFFFFFF, opcode);
  // The vector comes from the top four bits: $A gives 10, $F gives 11, and anything else gives 4.
  // So opcode $F123 reports vector 11.
  unsigned vec = 4;
  if ((opcode & 0xF000) == 0xA000) vec = 10;
  if ((opcode & 0xF000) == 0xF000) vec = 11;
  std::fprintf(stderr, "[ILLEGAL] m68k trap vec=%u pc=%06X opcode=%04X \xE2\x80\x94 abort\n", vec, pc & 0xFFFFFF,
               opcode);
  // The battery save is written (or named as lost) before the abort.
  glue_run_fatal_exit_hook();
  // Ends by abort, not exit, after the hook has run.
  std::abort();
}

void glue_illegal_vector(uint32_t vector) {
  std::fprintf(stderr, "[ILLEGAL] m68k trap vec=%u pc=%06X opcode=%04X \xE2\x80\x94 abort\n", vector,
               g_machine.cpu.pc & 0xFFFFFF, 0);
  // The fatal-exit hook runs before the abort, as for illegal instructions.
  glue_run_fatal_exit_hook();
  std::abort();
}
