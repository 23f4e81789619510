// Dispatch misses: the interpreter floor, then classification and evidence.
#include <cstdio>
#include <cstdlib>

#include "../adapter/game_descriptor.h"
#include "../hardware/bus.h"
#include "dispatch.h"
#include "evidence.h"
#include "exec_internal.h"
#include "exec_state.h"
#include "interp_seam.h"
#include "machine.h"

namespace {

// Builds a big-endian long from two 16-bit peeks, each wrapped into the 24-bit space. At $FFFFFE
// the low word comes from $000000. Used to read the return address on top of the stack at A7.
uint32_t peek_long(uint32_t address) {
  address &= 0xFFFFFF;
  return (static_cast<uint32_t>(bus_peek16(g_bus, address)) << 16) | bus_peek16(g_bus, (address + 2) & 0xFFFFFF);
}

bool in_list(const uint32_t* list, uint32_t count, uint32_t value) {
  for (uint32_t i = 0; i < count; ++i) {
    if (list[i] == value) return true;
  }
  return false;
}

// The floor switch: '1', 'O', 'o', 'Y', 'y' switch it on, except that "off"
// (in any case) switches it off.
bool floor_value_on(const char* v) {
  // Only the first two characters count: "on" and "Yes" switch it on, "OFF" switches it off, and
  // "0" or "no" leave it off.
  char c = v[0];
  if ((c == 'o' || c == 'O') && (v[1] == 'f' || v[1] == 'F')) return false;
  return c == '1' || c == 'O' || c == 'o' || c == 'Y' || c == 'y';
}

// Decides once. GENESIS_FLOOR wins over the descriptor's floor_default, and the 0 or 1 result
// stays in floor_enabled, which exec_reset_state puts back to -1.
void decide_floor() {
  ExecState& e = g_exec;
  if (e.floor_enabled >= 0) return;
  const char* v = std::getenv("GENESIS_FLOOR");
  if (v) {
    e.floor_enabled = floor_value_on(v) ? 1 : 0;
    std::fprintf(stderr, "[FLOOR] %s via GENESIS_FLOOR=%s\n", e.floor_enabled ? "ENABLED" : "DISABLED", v);
    return;
  }
  const GameDescriptor* gd = exec_game_descriptor();
  if (gd && gd->floor_default) {
    e.floor_enabled = 1;
    std::fprintf(stderr, "[FLOOR] ENABLED by game spec default\n");
  } else {
    e.floor_enabled = 0;
  }
}

// An exit is runnable when nonzero, even, and either below the code limit or above $FEFFFF. With
// limit $100000: $0004A2 passes, $0004A3 and $200000 fail, and $FF1234 passes.
bool runnable_exit(uint32_t exit, uint32_t limit) {
  return exit != 0 && !(exit & 1) && (exit < limit || exit > 0xFEFFFF);
}

// Addresses beyond capacity are dropped, so they stay eligible for the floor.
void blacklist(uint32_t m) {
  ExecState& e = g_exec;
  if (e.floor_blacklist_count < FLOOR_BLACKLIST_CAPACITY) e.floor_blacklist[e.floor_blacklist_count++] = m;
}

// Returns true when the floor ran the routine and the caller may go on.
bool try_floor(uint32_t m) {
  // Picks an address to run, saves the CPU block and runs one interpreter call. The run counts
  // only when its exit matches the return address that was on top of the stack beforehand. Any
  // other outcome restores the CPU and blacklists m.
  ExecState& e = g_exec;
  CpuBlock& cpu = g_machine.cpu;
  uint32_t limit = exec_code_limit();
  uint32_t expected = peek_long(cpu.a[7]) & 0xFFFFFF;
  uint32_t r;
  // RAM misses at $FF0000 and up resolve through the jump stub. A runnable target is used,
  // otherwise m itself if even; a zero target declines without blacklisting.
  if (m >= 0xFF0000) {
    uint32_t t = resolve_ram_jump_stub(m) & 0xFFFFFF;
    if (t == 0) return false;
    if (!(t & 1) && (t < limit || t > 0xFEFFFF)) {
      r = t;
    } else if (!(m & 1)) {
      r = m;
    } else {
      return false;
    }
  } else {
    // ROM misses must be nonzero, even and below the code limit; declining here does not
    // blacklist.
    if (m == 0 || (m & 1) || m >= limit) return false;
    r = m;
  }
  CpuBlock saved = cpu;
  uint32_t exit = 0;
  // Misses raised while the interpreter runs skip the floor in dispatch_miss and go straight to
  // classification.
  e.floor_busy = 1;
  int status = g_interp_ops.run_call(r, &exit);
  e.floor_busy = 0;
  if (status != 0) {
    cpu = saved;
    blacklist(m);
    std::fprintf(stderr,
                 "[FLOOR] declined miss $%06X (ran $%06X, status %d, opcode $%04X at $%06X) \xE2\x80\x94 target not "
                 "runnable code; blacklisted\n",
                 m, r, status, g_interp_ops.bad_opcode(), g_interp_ops.bad_pc());
    return false;
  }
  if (runnable_exit(exit, limit) && exit == expected) {
    bool added = false;
    // Coverage is recorded for m and for each reported target below the limit not yet present. The
    // file is flushed only when something was added.
    if (m < limit && !evidence_contains(EVIDENCE_FLOOR_COVERAGE, m)) {
      added |= evidence_add(EVIDENCE_FLOOR_COVERAGE, m, g_machine.frame_count, nullptr) != 0;
    }
    uint32_t n = g_interp_ops.target_count();
    for (uint32_t i = 0; i < n; ++i) {
      uint32_t t = g_interp_ops.target_at(i) & 0xFFFFFF;
      if (t >= limit || evidence_contains(EVIDENCE_FLOOR_COVERAGE, t)) continue;
      char note[32];
      std::snprintf(note, sizeof note, "floor_entry $%06X", m);
      // Targets other than m carry a note naming the floor entry that reached them.
      added |= evidence_add(EVIDENCE_FLOOR_COVERAGE, t, g_machine.frame_count, t != m ? note : nullptr) != 0;
    }
    if (added) evidence_flush(EVIDENCE_FLOOR_COVERAGE);
    return true;
  }
  const char* reason = "capsule exit_pc != native loose-A7 return";
  e.floor_unsafe_count += 1;
  uint32_t a7 = cpu.a[7] & 0xFFFFFF;
  std::fprintf(stderr,
               "[FLOOR][UNSAFE] miss $%06X (ran $%06X): %s \xE2\x80\x94 exit_pc=$%06X expected_ret=$%06X A7=$%06X "
               "frame=%lu \xE2\x80\x94 declined\n",
               m, r, reason, exit, expected, a7, static_cast<unsigned long>(g_machine.frame_count));
  char note[200];
  std::snprintf(note, sizeof note,
                "run_at $%06X exit_pc $%06X expected_ret $%06X A7 $%06X D0 $%08X D1 $%08X A0 $%08X A1 $%08X SR "
                "$%04X: %s",
                r, exit, expected, a7, cpu.d[0], cpu.d[1], cpu.a[0], cpu.a[1], cpu.sr, reason);
  if (evidence_add(EVIDENCE_FLOOR_UNSAFE, m, g_machine.frame_count, note)) evidence_flush(EVIDENCE_FLOOR_UNSAFE);
  // The CPU is restored only after the note is built, so the note shows the registers as the run
  // left them.
  cpu = saved;
  blacklist(m);
  return false;
}

// Ignores misses at or above the code limit. A miss between two table entries whose word is not
// $6000 is an interior label; anything else is a plain miss. reported_misses is shared by both
// kinds, so each address is printed at most once.
void classify(uint32_t m) {
  MissStats& s = g_machine.misses;
  uint32_t limit = exec_code_limit();
  if (m >= limit) return;
  size_t i = dispatch_lower_bound(m);
  // The entry with the greatest address not above m.
  bool exact = i < dispatch_table_count() && dispatch_table_address(i) == m;
  // An exact hit, or a miss below the first entry (i == 0), has no containing function.
  bool have_container = !exact && i > 0;
  uint32_t container = have_container ? dispatch_table_address(i - 1) : 0;
  if (have_container && glue_read16(m) != 0x6000) {
    if (in_list(s.reported_misses, s.reported_count, m)) return;
    if (s.reported_count < MISS_LIST_CAPACITY) s.reported_misses[s.reported_count++] = m;
    std::fprintf(stderr,
                 "[dispatch] interior-label miss: $%06X inside func $%06X at frame %lu \xE2\x80\x94 likely JMP-table "
                 "into uniform instruction sequence (e.g. Duff's device). Recompiler should emit an in-function "
                 "switch, not call_by_address.\n",
                 m, container, static_cast<unsigned long>(g_machine.frame_count));
    if (evidence_add(EVIDENCE_INTERIOR_LABEL, m, g_machine.frame_count, nullptr)) {
      evidence_flush(EVIDENCE_INTERIOR_LABEL);
    }
    return;
  }
  if (in_list(s.reported_misses, s.reported_count, m)) return;
  std::fprintf(stderr, "dispatch miss: $%06X (frame %lu)\n", m, static_cast<unsigned long>(g_machine.frame_count));
  if (s.reported_count < MISS_LIST_CAPACITY) s.reported_misses[s.reported_count++] = m;
  // Only the first sighting joins unique_misses and the evidence file; both lists stop growing at
  // MISS_LIST_CAPACITY.
  if (in_list(s.unique_misses, s.unique_count, m)) return;
  if (s.unique_count < MISS_LIST_CAPACITY) s.unique_misses[s.unique_count++] = m;
  char note[32];
  std::snprintf(note, sizeof note, "sp_ret $%06X", peek_long(g_machine.cpu.a[7]) & 0xFFFFFF);
  if (evidence_add(EVIDENCE_DISPATCH_MISS, m, g_machine.frame_count, note)) evidence_flush(EVIDENCE_DISPATCH_MISS);
}

}  // namespace

// Falls back to $400000 without a descriptor or with a zero rom_size.
uint32_t exec_code_limit() {
  const GameDescriptor* gd = exec_game_descriptor();
  return gd && gd->rom_size ? gd->rom_size : 0x400000;
}

// Every miss is counted first. The floor is tried only when it is enabled, not already running and
// m is not blacklisted; when it declines, the miss is classified.
void dispatch_miss(uint32_t address) {
  ExecState& e = g_exec;
  MissStats& s = g_machine.misses;
  uint32_t m = address & 0xFFFFFF;
  s.miss_events += 1;
  s.last_miss_address = m;
  s.last_miss_frame = g_machine.frame_count;
  decide_floor();
  if (e.floor_enabled == 1 && !e.floor_busy && !in_list(e.floor_blacklist, e.floor_blacklist_count, m)) {
    if (try_floor(m)) return;
  }
  classify(m);
}

int glue_unique_miss_count() { return static_cast<int>(g_machine.misses.unique_count); }
uint32_t glue_unique_miss(int index) {
  const MissStats& s = g_machine.misses;
  // Out-of-range indexes, negative ones included, give 0.
  return index >= 0 && static_cast<uint32_t>(index) < s.unique_count ? s.unique_misses[index] : 0;
}
uint32_t glue_miss_event_count() { return g_machine.misses.miss_events; }
uint32_t glue_hybrid_jmp_count() { return g_machine.misses.hybrid_jmp_count; }
