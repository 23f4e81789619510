// The game fiber: start-up, its entry, restart, stack check and shutdown.
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "../adapter/game_descriptor.h"
#include "crash_report.h"
#include "evidence.h"
#include "exec_internal.h"
#include "exec_state.h"
#include "fiber.h"
#include "glue.h"
#include "interp_seam.h"
#include "machine.h"
#include "runtime/files/atomic_file.h"
#include "runtime/files/number_text.h"

namespace {

// Passed as both the requested and the minimum size, so the stack is never smaller.
constexpr size_t GAME_STACK_SIZE = 32u * 1024 * 1024;
// A new report is printed each time use grows by another 1 MiB past the last one.
constexpr size_t STACK_REPORT_STEP = 1048576;
constexpr size_t STACK_RUNAWAY = 29360127;  // 28 MB

const char* short_name() {
  const GameDescriptor* gd = exec_game_descriptor();
  return gd && gd->short_name ? gd->short_name : "game";
}

// Loops so that any later resume of a parked fiber yields straight back with YIELD_PARKED.
[[noreturn]] void park() {
  for (;;) {
    g_exec.yield_reason = YIELD_PARKED;
    fiber_switch(g_exec.scheduler_fiber);
  }
}

// A 68000 address from the environment: hexadecimal, at most $FFFFFF.
uint32_t parse_hex_env(const char* name, bool* present) {
  // v starts at 0, so the result is 0 whenever env_hex_number leaves it untouched.
  unsigned long long v = 0;
  *present = env_hex_number(name, 0xFFFFFF, &v);
  return static_cast<uint32_t>(v);
}

// interp_fallbacks.log beside the program is a stale log every start removes,
// by the rule every replaced file follows: through a link the file it leads
// to goes and the link stays; what is not a regular file stays, with one line.
void remove_old_fallback_log() {
  // Failure only prints a line; start-up goes on.
  const std::string log = exec_exe_path("interp_fallbacks.log");
  FileWriteError error;
  if (!file_remove(log.c_str(), &error))
    std::fprintf(stderr, "glue: could not remove %s: %s\n", log.c_str(), error.reason());
}

// Starts at the reset PC read from $000004 and steps until step() returns nonzero. When
// GENESIS_COSIM_WAITVBL_PC is set and reached, that routine is not interpreted: SR is set, the
// vertical interrupt is awaited unless a handler is running, and a return is simulated.
void drive_interpreter() {
  CpuBlock& cpu = g_machine.cpu;
  cpu.pc = glue_read32(0x000004) & 0xFFFFFF;
  std::fprintf(stderr, "[FORCE_INTERP] driving from reset PC $%06X\n", cpu.pc);
  bool have_wait = false;
  uint32_t wait_pc = parse_hex_env("GENESIS_COSIM_WAITVBL_PC", &have_wait);
  int status = 0;
  for (;;) {
    if (have_wait && (cpu.pc & 0xFFFFFF) == wait_pc) {
      cpu.sr = 0x2300;
      if (!g_exec.in_handler) glue_wait_for_vint();
      // Pops the return long from A7 into PC, as a subroutine return would.
      cpu.pc = glue_read32(cpu.a[7]) & 0xFFFFFF;
      cpu.a[7] += 4;
      continue;
    }
    status = g_interp_ops.step();
    if (status != 0) break;
  }
  std::fprintf(stderr,
               "[FORCE_INTERP] HALT st=%d at PC=$%06X op=$%04X \xE2\x80\x94 parking (unimplemented instruction: "
               "complete the interpreter)\n",
               status, g_interp_ops.bad_pc(), g_interp_ops.bad_opcode());
}

// Clears the per-slice counters of the abandoned run; exec_unwind() clears whichever unwind
// counter is in force. A zero stack_base turns off exec_stack_check_if_game until the entry sets
// it again.
void clear_slice_state() {
  ExecState& e = g_exec;
  g_machine.frame_cycles = 0;
  g_machine.slice_cycles = 0;
  e.waiting_for_vblank = 0;
  e.slice_active = 0;
  e.budget_remaining = 0;
  e.stall_allowance = 0;
  e.divisor_remainder = 0;
  e.budget_requested = 0;
  e.cycle_debt = 0;
  e.debt_level = 0;
  e.accesses_since_yield = 0;
  e.vint_accounted = 0;
  exec_unwind() = 0;
  e.yield_reason = YIELD_NONE;
  e.cycle_divisor = 1;
  e.stack_base = 0;
  e.stack_reported = 0;
}

}  // namespace

void glue_game_fiber_entry(void*) {
  ExecState& e = g_exec;
  CpuBlock& cpu = g_machine.cpu;
  volatile char marker = 0;
  e.stack_reported = 0;
  // The marker's address, near the top of the fresh stack, is the origin glue_stack_check measures
  // from.
  e.stack_base = reinterpret_cast<uintptr_t>(&marker);
  const GameDescriptor* gd = exec_game_descriptor();
  // Restart path: A7 is set to IRQ_STACK_TOP and the restart address is dispatched, then the
  // descriptor's dispatcher if it names one. The fiber parks if they return.
  if (e.restart_address) {
    uint32_t address = e.restart_address & 0xFFFFFF;
    e.restart_address = 0;
    cpu.a[7] = IRQ_STACK_TOP;
    dispatch_address(address);
    if (gd && gd->dispatcher_address) {
      std::fprintf(stderr, "[GAME] %s resume loop returned at $%06X; continuing at dispatcher $%06X\n", short_name(),
                   address, gd->dispatcher_address);
      dispatch_address(gd->dispatcher_address);
    }
    std::fprintf(stderr, "[GAME] %s resume/dispatch returned unexpectedly!\n", short_name());
    park();
  }
  cpu.sr = 0x2700;
  const uint8_t* rom = g_machine.rom_image;
  // Cold start: A7 is the big-endian first long of the ROM image.
  cpu.a[7] = (static_cast<uint32_t>(rom[0]) << 24) | (rom[1] << 16) | (rom[2] << 8) | rom[3];
  // The translated code enters through the descriptor's reset_entry, or dispatch_enter_reset
  // without one; only with forced interpretation does the interpreter drive.
  if (!glue_force_interp_enabled()) {
    if (gd && gd->reset_entry) {
      gd->reset_entry();
    } else {
      dispatch_enter_reset();
    }
    std::fprintf(stderr, "[GAME] %s entry point returned unexpectedly!\n", short_name());
    park();
  }
  drive_interpreter();
  park();
}

uint32_t glue_game_fiber_started() { return g_exec.game_fiber_started; }

// Read once per run; -1 means not read yet.
int glue_force_interp_enabled() {
  int32_t& cached = g_exec.force_interp_cached;
  if (cached < 0) {
    cached = exec_env_on("GENESIS_FORCE_INTERP") ? 1 : 0;
    if (cached) std::fprintf(stderr, "[FORCE_INTERP] enabled \xE2\x80\x94 m68k_interp drives the game\n");
  }
  return cached;
}

// Makes the thread a fiber, then the game fiber, before any evidence or file work. A false return
// leaves no fiber behind.
bool glue_init(const uint8_t* rom, size_t length) {
  ExecState& e = g_exec;
  // The game's stack first: a run that cannot have it starts nothing, so it
  // counts no session in the evidence files and removes no file.
  e.scheduler_fiber = fiber_convert_thread();
  if (!e.scheduler_fiber) {
    std::fprintf(stderr, "[fiber] cannot start the game: no memory to make the main thread a fiber: %s\n",
                 std::strerror(errno));
    return false;
  }
  e.restart_address = 0;
  e.game_fiber_started = 0;
  e.game_fiber = fiber_create(GAME_STACK_SIZE, GAME_STACK_SIZE, glue_game_fiber_entry, nullptr);
  if (!e.game_fiber) {
    std::fprintf(stderr, "[fiber] cannot start the game: its %zu MiB stack could not be made: %s\n",
                 GAME_STACK_SIZE >> 20, std::strerror(errno));
    // Frees the converted thread, so a failed start leaves none.
    fiber_free_thread();
    e.scheduler_fiber = nullptr;
    return false;
  }
  e.game_fiber_started = 1;
  uintptr_t lo = 0, hi = 0;
  fiber_bounds(e.game_fiber, &lo, &hi);
  std::fprintf(stderr, "[fiber] game stack %zu bytes (engine-owned, committed, guard page)\n",
               static_cast<size_t>(hi - lo));
  const GameDescriptor* gd = exec_game_descriptor();
  evidence_start(gd ? gd->short_name : nullptr, gd ? gd->title : nullptr, rom, length);
  remove_old_fallback_log();
  // Copies at most ROM_IMAGE_SIZE bytes; a longer ROM is truncated, and bytes past a shorter one
  // are left as they were.
  size_t n = length < ROM_IMAGE_SIZE ? length : ROM_IMAGE_SIZE;
  if (rom && n) std::memcpy(g_machine.rom_image, rom, n);
  return true;
}

// Does nothing before a successful glue_init and aborts off the scheduler fiber. The existing
// fiber is reset, or a new one is made; on failure game_fiber_started stays 0.
void glue_restart_game_fiber(uint32_t address) {
  ExecState& e = g_exec;
  if (!e.scheduler_fiber) return;
  if (fiber_current() != e.scheduler_fiber) {
    std::fprintf(stderr, "glue: glue_restart_game_fiber called off the scheduler fiber\n");
    std::fflush(stderr);
    std::abort();
  }
  clear_slice_state();
  e.game_fiber_started = 0;
  if (e.game_fiber) {
    if (fiber_reset(e.game_fiber, glue_game_fiber_entry, nullptr) != 0) {
      std::fprintf(stderr, "glue: game fiber reset failed\n");
      return;
    }
  } else {
    e.game_fiber = fiber_create(GAME_STACK_SIZE, GAME_STACK_SIZE, glue_game_fiber_entry, nullptr);
    if (!e.game_fiber) {
      std::fprintf(stderr, "glue: fiber_create failed\n");
      e.restart_address = 0;
      return;
    }
  }
  // The old chain pointed into the abandoned stack.
  e.dispatch_chain = nullptr;
  // The entry picks this up on the next switch into the fiber and clears it.
  e.restart_address = address & 0xFFFFFF;
  e.game_fiber_started = 1;
  std::fprintf(stderr, "[fiber] restarted game fiber at $%06X\n", e.restart_address);
}

// Evidence is flushed first. The game fiber is destroyed before the thread fiber is freed, and
// freeing the thread only happens while it is the current fiber.
void glue_shutdown() {
  evidence_flush_all();
  ExecState& e = g_exec;
  if (e.game_fiber) {
    fiber_destroy(e.game_fiber);
    e.game_fiber = nullptr;
  }
  fiber_free_thread();
  e.scheduler_fiber = nullptr;
  e.game_fiber_started = 0;
}

int glue_game_stack_bounds(uintptr_t* low, uintptr_t* high) {
  if (!g_exec.game_fiber) return -1;
  return fiber_bounds(g_exec.game_fiber, low, high);
}

// Measures the distance from the entry's marker. It prints when use has grown STACK_REPORT_STEP
// past the last report or passes STACK_RUNAWAY. Example: last report 0 and 1048576 used prints,
// and the next print comes at 2097152. Runaway writes a crash report and exits with 2.
void glue_stack_check(const char* reason) {
  ExecState& e = g_exec;
  volatile char marker = 0;
  uintptr_t here = reinterpret_cast<uintptr_t>(&marker);
  // The absolute difference works whichever way the stack grows.
  size_t used = e.stack_base > here ? e.stack_base - here : here - e.stack_base;
  if (used < e.stack_reported + STACK_REPORT_STEP && used <= STACK_RUNAWAY) return;
  std::fprintf(stderr, "[STACK] reason=%s used=%zu frame=%lu a7=%06X vblank_service=%d\n", reason, used,
               static_cast<unsigned long>(g_machine.frame_count), g_machine.cpu.a[7] & 0xFFFFFF,
               static_cast<int>(e.in_handler));
  e.stack_reported = used;
  if (used > STACK_RUNAWAY) {
    char text[128];
    std::snprintf(text, sizeof text, "game fiber stack runaway: %zu bytes used at %s", used, reason);
    crash_report_write(text, &g_machine.cpu, 0, 0, g_machine.frame_count);
    glue_fatal_exit(2);
  }
}

// Checks only on the game fiber after its entry recorded a stack base.
void exec_stack_check_if_game(const char* reason) {
  if (g_exec.stack_base && g_exec.game_fiber && fiber_current() == g_exec.game_fiber) glue_stack_check(reason);
}

// On when set, non-empty and not starting with '0': "0x1" is off, while "false" is on.
bool exec_env_on(const char* name) {
  const char* v = std::getenv(name);
  return v && *v && *v != '0';
}
