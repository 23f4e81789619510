// Bus entry points: counted, budgeted access to the 68000 bus.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "../hardware/bus.h"
#include "crash_report.h"
#include "exec_internal.h"
#include "exec_state.h"
#include "fiber.h"
#include "machine.h"

namespace {

constexpr uint32_t Z80_BUSREQ = 0xA11100;
const char* const KIND_NAMES[] = {"R8", "R16", "R32", "W8", "W16", "W32"};

WatchdogHook g_watchdog_hook = nullptr;

[[noreturn]] void bus_watchdog_fire(uint32_t address, bool is_write) {
  char reason[96];
  // The reason names the limit itself, since this fires exactly when the count reaches it.
  std::snprintf(reason, sizeof reason, "watchdog: %u bus accesses without yield", BUS_WATCHDOG_LIMIT);
  exec_watchdog_hook(reason);
  crash_report_write(reason, &g_machine.cpu, address, is_write ? 1 : 0, g_machine.frame_count);
  glue_print_bus_ring(stderr);
  glue_fatal_exit(2);
}

// Steps 1-3 of every counted access: watchdog, ring, totals.
inline void bus_account(uint32_t address, uint8_t kind, bool is_write) {
  ExecState& e = g_exec;
  // The pre-increment compared with == fires once, on reaching the limit. The count restarts only
  // where a yield path clears accesses_since_yield.
  if (++e.accesses_since_yield == BUS_WATCHDOG_LIMIT) bus_watchdog_fire(address, is_write);
  // The ring index grows without bound; the modulo picks the slot, so the oldest entry is
  // overwritten.
  BusRingEntry& slot = e.bus_ring[e.bus_ring_index % BUS_RING_SIZE];
  slot.address = address;
  slot.kind = kind;
  e.bus_ring_index += 1;
  e.bus_access_total += 1;
}

// Steps 5-6: cycles and the line budget (may yield the game fiber).
inline void bus_charge() {
  ExecState& e = g_exec;
  // Each counted access adds a flat 10 to bus_cycles, which glue_end_frame clears. The budget
  // check may switch fibers before the caller touches the bus.
  e.bus_cycles += 10;
  if (e.slice_active && !e.in_handler) glue_budget_yield();
}

// Yields the game fiber for a busy-wait; does nothing off the game fiber.
void bus_busy_yield(const char* reason, uint32_t yield_reason) {
  exec_stack_check_if_game(reason);
  g_exec.yield_reason = yield_reason;
  fiber_switch(g_exec.scheduler_fiber);
}

inline void bus_spin_detect(uint32_t address) {
  ExecState& e = g_exec;
  // Reads in a handler break the streak, so a handler never adds to the game's spin count.
  if (e.in_handler) {
    e.spin_last_address = 0;
    e.spin_repeat = 0;
    return;
  }
  if (address == e.spin_last_address) {
    e.spin_repeat += 1;
    // More than SPIN_LIMIT reads in a row of one address yield to the scheduler if there is one.
    // The streak then restarts at 0 either way.
    if (e.spin_repeat > SPIN_LIMIT) {
      if (e.scheduler_fiber) {
        e.spin_yields += 1;
        bus_busy_yield("spin-read", YIELD_SPIN_READ);
      }
      g_exec.spin_repeat = 0;
    }
  } else {
    e.spin_last_address = address;
    e.spin_repeat = 1;
  }
}

inline void bus_clear_poll() {
  g_exec.poll_last_address = 0;
  g_exec.poll_repeat = 0;
}

// Matches $A00000 to $A01FFF, the 8 KiB Z80 RAM window.
bool in_z80_ram_window(uint32_t address) { return (address & 0xFFE000) == 0xA00000; }

}  // namespace

void glue_set_watchdog_hook(WatchdogHook hook) { g_watchdog_hook = hook; }

void exec_watchdog_hook(const char* reason) {
  if (g_watchdog_hook) g_watchdog_hook(reason);
}

void glue_print_bus_ring(FILE* out) {
  const ExecState& e = g_exec;
  uint64_t total = e.bus_access_total;
  // At most BUS_RING_SIZE entries are shown, oldest first, counting back from the next slot to
  // write.
  uint32_t shown = total < BUS_RING_SIZE ? static_cast<uint32_t>(total) : BUS_RING_SIZE;
  std::fprintf(out, "\n  Bus ring (last %u of %" PRIu64 " accesses):\n", shown, total);
  for (uint32_t i = 0; i < shown; ++i) {
    const BusRingEntry& r = e.bus_ring[(e.bus_ring_index - shown + i) % BUS_RING_SIZE];
    const char* name = r.kind < 6 ? KIND_NAMES[r.kind] : "??";
    std::fprintf(out, "    [%2u] %s $%06X\n", i, name, r.address);
  }
}

uint16_t glue_read16(uint32_t address) {
  address &= 0xFFFFFF;
  // The busreq word is read before the charge, so a yield there cannot change the value returned.
  // It also skips spin detection, so polling it never counts as a spin.
  if (address == Z80_BUSREQ) {
    bus_account(address, BUS_R16, false);
    uint16_t v = bus_read16(g_bus, address);
    bus_charge();
    return v;
  }
  // Other reads detect spins and charge first. A yield therefore happens before the read, and the
  // value reflects whatever the scheduler ran meanwhile.
  bus_account(address, BUS_R16, false);
  bus_spin_detect(address);
  bus_charge();
  return bus_read16(g_bus, address);
}

uint32_t glue_read32(uint32_t address) {
  address &= 0xFFFFFF;
  bus_account(address, BUS_R32, false);
  bus_spin_detect(address);
  bus_charge();
  // One counted access covers both words; the second address wraps at 24 bits.
  uint32_t hi = bus_read16(g_bus, address);
  uint32_t lo = bus_read16(g_bus, (address + 2) & 0xFFFFFF);
  return (hi << 16) | lo;
}

uint8_t glue_read8(uint32_t address) {
  address &= 0xFFFFFF;
  bus_account(address, BUS_R8, false);
  ExecState& e = g_exec;
  // Only the even byte answers before the budget check; $A11101 is an
  // ordinary read of the word's low byte.
  if (address == Z80_BUSREQ) {
    uint16_t w = bus_read16(g_bus, Z80_BUSREQ);
    bus_clear_poll();
    bus_charge();
    return static_cast<uint8_t>(w >> 8);
  }
  // The mask matches $A01FFD and $A01FFF. Outside a live slice or inside a handler they read 0
  // without a bus read. Otherwise each repeat of one address yields until the streak passes
  // SPIN_LIMIT, after which reads answer 0 with no yield or charge.
  if ((address & 0xFFFFFD) == 0xA01FFD) {
    if (!e.slice_active || e.in_handler) return 0;
    if (address == e.poll_last_address) {
      e.poll_repeat += 1;
      if (e.poll_repeat > SPIN_LIMIT) {
        e.polls_answered_zero += 1;
        return 0;
      }
    } else {
      e.poll_last_address = address;
      e.poll_repeat = 1;
    }
    e.poll_yields += 1;
    bus_busy_yield("z80-poll", YIELD_Z80_POLL);
  } else {
    bus_clear_poll();
  }
  bus_charge();
  uint16_t w = bus_read16(g_bus, address & 0xFFFFFE);
  // A byte comes from its word: odd addresses take the low byte and even addresses take the high
  // byte.
  return static_cast<uint8_t>((address & 1) ? w : (w >> 8));
}

void glue_write8(uint32_t address, uint32_t value) {
  address &= 0xFFFFFF;
  bus_account(address, BUS_W8, true);
  bus_charge();
  uint8_t b = static_cast<uint8_t>(value);
  // The observer sees each byte with the slice cycle count after the charge and before the bus
  // write.
  if (WriteObserver obs = g_exec.write_observer) obs(address, b, g_machine.slice_cycles);
  bus_write8(g_bus, address, b);
}

void glue_write16(uint32_t address, uint32_t value) {
  address &= 0xFFFFFF;
  bus_account(address, BUS_W16, true);
  bus_charge();
  if (WriteObserver obs = g_exec.write_observer) {
    obs(address, static_cast<uint8_t>(value >> 8), g_machine.slice_cycles);
    obs((address + 1) & 0xFFFFFF, static_cast<uint8_t>(value), g_machine.slice_cycles);
  }
  bus_write16(g_bus, address, static_cast<uint16_t>(value));
}

void glue_write32(uint32_t address, uint32_t value) {
  address &= 0xFFFFFF;
  bus_account(address, BUS_W32, true);
  bus_charge();
  if (WriteObserver obs = g_exec.write_observer) {
    for (uint32_t i = 0; i < 4; ++i) {
      obs((address + i) & 0xFFFFFF, static_cast<uint8_t>(value >> (24 - 8 * i)), g_machine.slice_cycles);
    }
  }
  bus_write16(g_bus, address, static_cast<uint16_t>(value >> 16));
  bus_write16(g_bus, (address + 2) & 0xFFFFFF, static_cast<uint16_t>(value));
}

void glue_push32(uint32_t value) {
  uint32_t& sp = g_machine.cpu.a[7];
  uint32_t top = sp < IRQ_STACK_TOP ? sp : IRQ_STACK_TOP;
  // The push goes below IRQ_STACK_TOP even when A7 is higher, and only the low 24 bits of the
  // value are stored.
  sp = top - 4;
  glue_write32(sp, value & 0xFFFFFF);
}

void glue_write16_c00000(uint32_t value) { glue_write16(0xC00000, value); }
void glue_write16_c00004(uint32_t value) { glue_write16(0xC00004, value); }
uint16_t glue_read16_c00000() { return glue_read16(0xC00000); }
uint16_t glue_read16_c00004() { return glue_read16(0xC00004); }

// Peeks bypass the counting, ring, watchdog and budget.
uint8_t glue_peek8(uint32_t address) { return bus_peek8(g_bus, address & 0xFFFFFF); }
uint16_t glue_peek16(uint32_t address) { return bus_peek16(g_bus, address & 0xFFFFFF); }
uint32_t glue_peek32(uint32_t address) {
  address &= 0xFFFFFF;
  return (static_cast<uint32_t>(bus_peek16(g_bus, address)) << 16) | bus_peek16(g_bus, (address + 2) & 0xFFFFFF);
}

void glue_poke8(uint32_t address, uint32_t value) {
  address &= 0xFFFFFF;
  uint8_t b = static_cast<uint8_t>(value);
  // Pokes store work RAM and Z80 RAM directly without counting. Z80 writes are dropped when
  // exec_z80_ram gives null, and other addresses go to the bus uncounted.
  if (address >= 0xFF0000) {
    g_machine.m68k_ram[address & 0xFFFF] = b;
  } else if (in_z80_ram_window(address)) {
    if (uint8_t* z80 = exec_z80_ram()) z80[address & 0x1FFF] = b;
  } else {
    bus_write8(g_bus, address, b);
  }
}

void glue_poke16(uint32_t address, uint32_t value) {
  address &= 0xFFFFFF;
  if (address >= 0xFF0000) {
    g_machine.m68k_ram[address & 0xFFFF] = static_cast<uint8_t>(value >> 8);
    g_machine.m68k_ram[(address + 1) & 0xFFFF] = static_cast<uint8_t>(value);
  } else if (in_z80_ram_window(address)) {
    // A 68000 word write into the Z80 window stores only the high byte.
    if (uint8_t* z80 = exec_z80_ram()) z80[address & 0x1FFF] = static_cast<uint8_t>(value >> 8);
  } else {
    bus_write16(g_bus, address, static_cast<uint16_t>(value));
  }
}

void glue_poke32(uint32_t address, uint32_t value) {
  // Two word pokes, so a longword into the Z80 window stores only the high bytes of each half, at
  // address and address + 2.
  glue_poke16(address, value >> 16);
  glue_poke16((address + 2) & 0xFFFFFF, value & 0xFFFF);
}

void glue_reset_spin_counters() {
  g_exec.spin_last_address = 0;
  g_exec.spin_repeat = 0;
  bus_clear_poll();
}

void glue_reset_bus_cycles() { g_exec.bus_cycles = 0; }

void glue_set_write_observer(WriteObserver observer) { g_exec.write_observer = observer; }
