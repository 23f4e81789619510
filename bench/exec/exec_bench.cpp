// Bus entry points and the translated call protocol.
// Runs against a work-RAM-only bus double defined here, so that the figures
// measure the execution core's own overhead, not the console hardware's.
#include <benchmark/benchmark.h>

#include "runtime/exec/translated.h"
#include "runtime/hardware/bus.h"

struct BusIo {};
namespace {
BusIo g_ram_bus;
}
BusIo* const g_bus = &g_ram_bus;

uint16_t bus_read16(BusIo*, uint32_t a) {
  const uint8_t* p = &g_machine.m68k_ram[a & 0xFFFE];
  return static_cast<uint16_t>((p[0] << 8) | p[1]);
}
uint8_t bus_read8(BusIo*, uint32_t a) { return g_machine.m68k_ram[a & 0xFFFF]; }
uint16_t bus_peek16(BusIo* b, uint32_t a) { return bus_read16(b, a); }
uint8_t bus_peek8(BusIo* b, uint32_t a) { return bus_read8(b, a); }
void bus_write16(BusIo*, uint32_t a, uint16_t v) {
  uint8_t* p = &g_machine.m68k_ram[a & 0xFFFE];
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}
void bus_write8(BusIo*, uint32_t a, uint8_t v) { g_machine.m68k_ram[a & 0xFFFF] = v; }

namespace {

void setup() {
  exec_reset_state();
  g_exec.vblank_cycle = 0xFFFFFFFF;  // no cycle checks: measure the common path
  g_machine.cpu.a[7] = 0xFFFFFE00;
}

void BM_glue_read16(benchmark::State& state) {
  setup();
  uint32_t a = 0xFF0000;
  uint32_t n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(glue_read16(a));
    a = 0xFF0000 | ((a + 2) & 0x3FFE);
    if ((++n & 0xFFFF) == 0) g_exec.accesses_since_yield = 0;  // stay clear of the watchdog
  }
}
BENCHMARK(BM_glue_read16);

void BM_glue_write16(benchmark::State& state) {
  setup();
  uint32_t a = 0xFF0000;
  uint32_t n = 0;
  for (auto _ : state) {
    glue_write16(a, n);
    a = 0xFF0000 | ((a + 2) & 0x3FFE);
    if ((++n & 0xFFFF) == 0) g_exec.accesses_since_yield = 0;
  }
}
BENCHMARK(BM_glue_write16);

VXM_ROUTINE(0x001000, bench_leaf) { TR_RTS(); }
const DispatchEntry kTable[] = {{0x001000, bench_leaf}};

// One translated JSR to a known entry and the callee's RTS.
void BM_jsr_rts_round_trip(benchmark::State& state) {
  setup();
  dispatch_set_table(kTable, 1);
  uint32_t n = 0;
  for (auto _ : state) {
    static CallSite site;
    benchmark::DoNotOptimize(tr_jsr(site, 0x000F00, 0x001000, 0x000F04, 18));
    if ((++n & 0xFFFF) == 0) g_exec.accesses_since_yield = 0;
  }
  dispatch_set_table(nullptr, 0);
}
BENCHMARK(BM_jsr_rts_round_trip);

}  // namespace

BENCHMARK_MAIN();
