// Execution state sections and the native save CPU part.
#include <cstdio>
#include <cstring>

#include "exec_sections.h"
#include "exec_state.h"
#include "fiber.h"
#include "glue.h"
#include "machine.h"

namespace {

// memcpy writes in host byte order at any offset, with no alignment or aliasing requirement on the
// buffer.
template <typename T> void put(uint8_t* buffer, size_t offset, T value) {
  std::memcpy(buffer + offset, &value, sizeof value);
}
template <typename T> T get(const uint8_t* buffer, size_t offset) {
  T v;
  std::memcpy(&v, buffer + offset, sizeof v);
  return v;
}

// One FNV-1a step per byte of v, lowest byte first; 0x100000001b3 is the 64-bit FNV prime, so the
// result depends on the order in which values are folded in.
uint64_t fnv_bytes(uint64_t h, uint32_t v) {
  for (int i = 0; i < 4; ++i) {
    h ^= (v >> (8 * i)) & 0xFF;
    h *= 0x100000001b3ull;
  }
  return h;
}

// Only a threshold inside the frame's 262 lines is ever reached: past the
// last line the vertical blank never comes and the game stalls.
bool vblank_cycle_reachable(uint32_t v) { return v != 0 && v <= 262 * LINE_CYCLES; }

}  // namespace

// A null buffer asks for the size. Layout: the dispatch chain as a 64-bit value at 0, the fiber
// snapshot length at 8, then the snapshot after EXEC_SECTION_HEADER. With no game fiber the bound
// is 0 and only the header is written. A short buffer or a failed snapshot returns 0.
size_t exec_section_save(uint8_t* buffer, size_t capacity) {
  const ExecState& e = g_exec;
  size_t bound = e.game_fiber ? fiber_snapshot_bound(e.game_fiber) : 0;
  if (!buffer) return bound + EXEC_SECTION_HEADER;
  if (capacity < bound + EXEC_SECTION_HEADER) return 0;
  uint32_t length = 0;
  if (bound > 0) {
    size_t n = fiber_snapshot_save(e.game_fiber, buffer + EXEC_SECTION_HEADER, capacity - EXEC_SECTION_HEADER);
    if (n == 0) return 0;
    length = static_cast<uint32_t>(n);
  }
  put<uint64_t>(buffer, 0, reinterpret_cast<uintptr_t>(e.dispatch_chain));
  put<uint32_t>(buffer, 8, length);
  return EXEC_SECTION_HEADER + length;
}

// The size must equal header plus recorded length exactly. A snapshot with no game fiber, or a
// failed fiber load, returns 0 before dispatch_chain is touched, so the chain keeps its old value.
int exec_section_load(const uint8_t* buffer, size_t size) {
  if (!buffer || size < EXEC_SECTION_HEADER) return 0;
  uint32_t n = get<uint32_t>(buffer, 8);
  if (size != EXEC_SECTION_HEADER + n) return 0;
  if (n > 0) {
    if (!g_exec.game_fiber) return 0;
    if (fiber_snapshot_load(g_exec.game_fiber, buffer + EXEC_SECTION_HEADER, n) != 0) return 0;
  }
  g_exec.dispatch_chain = reinterpret_cast<DispatchFrame*>(static_cast<uintptr_t>(get<uint64_t>(buffer, 0)));
  return 1;
}

// Folds the yield reason, the started flag, the restart address and the pending and target of
// every frame on the dispatch chain, followed through prev until null, into the running hash; two
// states differing in any of these give different inputs.
uint64_t glue_exec_hash(uint64_t hash) {
  const ExecState& e = g_exec;
  hash = fnv_bytes(hash, e.yield_reason);
  hash = fnv_bytes(hash, e.game_fiber_started);
  hash = fnv_bytes(hash, e.restart_address);
  for (const DispatchFrame* f = e.dispatch_chain; f; f = f->prev) {
    hash = fnv_bytes(hash, f->pending);
    hash = fnv_bytes(hash, f->target);
  }
  return hash;
}

// Raw copy of the register file, relying on the fixed CpuBlock layout that machine.h asserts. A
// null buffer returns the size.
size_t cpu_section_save(uint8_t* buffer, size_t capacity) {
  if (!buffer) return CPU_SECTION_SIZE;
  if (capacity < CPU_SECTION_SIZE) return 0;
  std::memcpy(buffer, &g_machine.cpu, CPU_SECTION_SIZE);
  return CPU_SECTION_SIZE;
}

// Rejects any size other than CPU_SECTION_SIZE, so a truncated or padded section never reaches the
// registers.
int cpu_section_load(const uint8_t* buffer, size_t size) {
  if (!buffer || size != CPU_SECTION_SIZE) return 0;
  std::memcpy(&g_machine.cpu, buffer, CPU_SECTION_SIZE);
  return 1;
}

size_t sched_section_save(uint8_t* b, size_t capacity) {
  if (!b) return SCHED_SECTION_SIZE;
  if (capacity < SCHED_SECTION_SIZE) return 0;
  const ExecState& e = g_exec;
  const MachineState& m = g_machine;
  // Zeroed first so the bytes no field covers (34-35, 40-43, 56-59, 112-115) are always 0 in the
  // saved section.
  std::memset(b, 0, SCHED_SECTION_SIZE);
  put<uint64_t>(b, 0, m.frame_count);
  put<uint32_t>(b, 8, m.frame_cycles);
  put<uint32_t>(b, 12, e.vblank_cycle);
  put<uint32_t>(b, 16, m.slice_cycles);
  put<uint32_t>(b, 20, e.slice_clock_origin);
  // bus_cycles and budget_requested are stored as their low 32 bits only.
  put<uint32_t>(b, 24, static_cast<uint32_t>(e.bus_cycles));
  put<uint32_t>(b, 28, m.reserved_word);
  b[32] = m.reserved_bytes[0];
  b[33] = m.reserved_bytes[1];
  put<uint32_t>(b, 36, e.vint_accounted);
  put<int32_t>(b, 44, e.unwind_counter);
  put<int32_t>(b, 48, e.irq_unwind_counter);
  put<uint32_t>(b, 52, e.unwind_uses_irq_counter ? 1 : 0);
  put<uint32_t>(b, 60, e.in_handler);
  put<uint32_t>(b, 64, e.game_fiber_started);
  put<uint32_t>(b, 68, e.restart_address);
  put<uint32_t>(b, 72, e.yield_reason);
  put<uint32_t>(b, 76, e.divisor_remainder);
  put<uint32_t>(b, 80, e.cycle_divisor);
  put<uint32_t>(b, 84, e.stall_allowance);
  put<uint32_t>(b, 88, e.irq_on_game_fiber);
  put<int32_t>(b, 92, e.budget_remaining);
  put<uint32_t>(b, 96, e.waiting_for_vblank);
  put<uint32_t>(b, 100, e.cycle_debt);
  put<uint32_t>(b, 104, e.debt_level);
  put<uint32_t>(b, 108, e.budget_checkpoint);
  put<uint32_t>(b, 116, e.slice_active);
  put<uint32_t>(b, 120, static_cast<uint32_t>(e.budget_requested));
  put<uint32_t>(b, 124, e.vblank_pending);
  put<uint32_t>(b, 128, e.interleaved_irq_level);
  put<uint32_t>(b, 132, e.boundary_armed);
  put<uint32_t>(b, 136, e.boundary_held);
  put<uint32_t>(b, 140, e.spin_last_address);
  put<uint32_t>(b, 144, e.spin_repeat);
  put<uint32_t>(b, 148, e.poll_last_address);
  put<uint32_t>(b, 152, e.poll_repeat);
  put<uint32_t>(b, 156, e.floor_busy);
  put<uint32_t>(b, 160, e.accesses_since_yield);
  put<int32_t>(b, 164, e.tail_stack_delta);
  return SCHED_SECTION_SIZE;
}

int sched_section_load(const uint8_t* b, size_t size) {
  // Both checks run before any field is written, so a rejected section leaves the current state as
  // it was.
  if (!b || size != SCHED_SECTION_SIZE) return 0;
  // A threshold of 0 or past the 262nd line is refused here.
  if (!vblank_cycle_reachable(get<uint32_t>(b, 12))) return 0;
  ExecState& e = g_exec;
  MachineState& m = g_machine;
  m.frame_count = get<uint64_t>(b, 0);
  m.frame_cycles = get<uint32_t>(b, 8);
  e.vblank_cycle = get<uint32_t>(b, 12);
  m.slice_cycles = get<uint32_t>(b, 16);
  e.slice_clock_origin = get<uint32_t>(b, 20);
  e.bus_cycles = get<uint32_t>(b, 24);
  m.reserved_word = get<uint32_t>(b, 28);
  m.reserved_bytes[0] = b[32];
  m.reserved_bytes[1] = b[33];
  e.vint_accounted = get<uint32_t>(b, 36);
  e.unwind_counter = get<int32_t>(b, 44);
  e.irq_unwind_counter = get<int32_t>(b, 48);
  // Any nonzero stored word loads as 1.
  e.unwind_uses_irq_counter = get<uint32_t>(b, 52) ? 1 : 0;
  e.in_handler = get<uint32_t>(b, 60);
  e.game_fiber_started = get<uint32_t>(b, 64);
  e.restart_address = get<uint32_t>(b, 68);
  e.yield_reason = get<uint32_t>(b, 72);
  e.divisor_remainder = get<uint32_t>(b, 76);
  e.cycle_divisor = get<uint32_t>(b, 80);
  e.stall_allowance = get<uint32_t>(b, 84);
  e.irq_on_game_fiber = get<uint32_t>(b, 88);
  e.budget_remaining = get<int32_t>(b, 92);
  e.waiting_for_vblank = get<uint32_t>(b, 96);
  e.cycle_debt = get<uint32_t>(b, 100);
  e.debt_level = get<uint32_t>(b, 104);
  e.budget_checkpoint = get<uint32_t>(b, 108);
  e.slice_active = get<uint32_t>(b, 116);
  e.budget_requested = get<uint32_t>(b, 120);
  e.vblank_pending = get<uint32_t>(b, 124);
  e.interleaved_irq_level = get<uint32_t>(b, 128);
  e.boundary_armed = get<uint32_t>(b, 132);
  e.boundary_held = get<uint32_t>(b, 136);
  e.spin_last_address = get<uint32_t>(b, 140);
  e.spin_repeat = get<uint32_t>(b, 144);
  e.poll_last_address = get<uint32_t>(b, 148);
  e.poll_repeat = get<uint32_t>(b, 152);
  e.floor_busy = get<uint32_t>(b, 156);
  e.accesses_since_yield = get<uint32_t>(b, 160);
  e.tail_stack_delta = get<int32_t>(b, 164);
  return 1;
}

// The native save part: the 76-byte register file, frame_count at 76, frame_cycles at 84,
// vblank_cycle at 88 and the pending flag as 0 or 1 at 92.
void glue_save_cpu(FILE* file) {
  uint8_t b[NATIVE_CPU_PART_SIZE];
  std::memcpy(b, &g_machine.cpu, 76);
  put<uint64_t>(b, 76, g_machine.frame_count);
  put<uint32_t>(b, 84, g_machine.frame_cycles);
  put<uint32_t>(b, 88, g_exec.vblank_cycle);
  b[92] = g_exec.vblank_pending ? 1 : 0;
  std::fwrite(b, 1, sizeof b, file);
}

// Checks a raw part before glue_load_cpu is given it; returns a message describing the first bad
// field, or null when both pass.
const char* glue_cpu_part_check(const uint8_t* part) {
  if (!vblank_cycle_reachable(get<uint32_t>(part, 88))) return "vertical-blank threshold out of range";
  if (part[92] > 1) return "vertical-blank flag out of range";
  return nullptr;
}

// On a short read it returns before touching any state, so the registers and counters keep their
// previous values.
void glue_load_cpu(FILE* file) {
  uint8_t b[NATIVE_CPU_PART_SIZE] = {};
  if (std::fread(b, 1, sizeof b, file) != sizeof b) return;
  std::memcpy(&g_machine.cpu, b, 76);
  g_machine.frame_count = get<uint64_t>(b, 76);
  g_machine.frame_cycles = get<uint32_t>(b, 84);
  g_exec.vblank_cycle = get<uint32_t>(b, 88);
  g_exec.vblank_pending = b[92] ? 1 : 0;
}
