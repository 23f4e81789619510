// Interpreted instructions per second on a mix of register and memory moves,
// adds and compares, branches, a DBcc loop, bit tests and MOVEM: once through
// the execution core's bus entry points into work RAM, once over flat memory.
//
// The bus object here is a work-RAM double (ROM image and work RAM straight
// from the machine block), so the figure is the interpreter plus the bus
// entry points' accounting, without the console's address decoding.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "m68k_flat.h"
#include "runtime/exec/exec_state.h"
#include "runtime/exec/glue.h"
#include "runtime/hardware/bus.h"

struct BusIo {
  int unused;
};

namespace {

BusIo bench_bus_object{};

uint8_t byte_at(uint32_t a) {
  a &= 0xFFFFFF;
  if (a < ROM_IMAGE_SIZE) return g_machine.rom_image[a];
  if (a >= 0xFF0000) return g_machine.m68k_ram[a & 0xFFFF];
  return 0xFF;
}

}  // namespace

BusIo* const g_bus = &bench_bus_object;
uint16_t bus_peek16(BusIo*, uint32_t a) { return static_cast<uint16_t>((byte_at(a) << 8) | byte_at(a + 1)); }
uint8_t bus_peek8(BusIo*, uint32_t a) { return byte_at(a); }
uint16_t bus_read16(BusIo* b, uint32_t a) { return bus_peek16(b, a); }
uint8_t bus_read8(BusIo*, uint32_t a) { return byte_at(a); }
void bus_write8(BusIo*, uint32_t a, uint8_t v) {
  if ((a & 0xFFFFFF) >= 0xFF0000) g_machine.m68k_ram[a & 0xFFFF] = v;
}
void bus_write16(BusIo* b, uint32_t a, uint16_t v) {
  bus_write8(b, a, static_cast<uint8_t>(v >> 8));
  bus_write8(b, a + 1, static_cast<uint8_t>(v));
}

namespace {

constexpr uint32_t CODE = 0x1000;
constexpr uint32_t LOOP_COUNT = 1000;

// The loop body; D7 counts the iterations, the data lives at $FF0000.
const std::vector<uint16_t> PROGRAM = {
    0x41F9, 0x00FF, 0x0000,  // loop: LEA $FF0000,A0
    0x3018,                  // MOVE.W (A0)+,D0
    0x3218,                  // MOVE.W (A0)+,D1
    0xD240,                  // ADD.W D0,D1
    0xB27C, 0x1234,          // CMP.W #$1234,D1
    0x6702,                  // BEQ.S +2
    0x3081,                  // MOVE.W D1,(A0)
    0x0801, 0x0003,          // BTST #3,D1
    0x6602,                  // BNE.S +2
    0x5242,                  // ADDQ.W #1,D2
    0x2142, 0x0004,          // MOVE.L D2,4(A0)
    0x48E7, 0xF000,          // MOVEM.L D0-D3,-(A7)
    0x4CDF, 0x000F,          // MOVEM.L (A7)+,D0-D3
    0x1628, 0x0001,          // MOVE.B 1(A0),D3
    0xC67C, 0x00FF,          // AND.W #$FF,D3
    0x9883,                  // SUB.L D3,D4
    0x4A44,                  // TST.W D4
    0x51CF, 0x0000,          // DBF D7,loop (displacement patched below)
};

// Writes the program big-endian through `put` and returns the address after it.
template <class Put>
uint32_t place_program(Put&& put) {
  uint32_t a = CODE;
  for (size_t i = 0; i < PROGRAM.size(); ++i, a += 2) {
    uint16_t w = PROGRAM[i];
    if (i + 1 == PROGRAM.size()) w = static_cast<uint16_t>(CODE - (a - 2 + 2));  // DBF displacement
    put(a, w);
  }
  return a;
}

void BM_InterpThroughBusEntryPoints(benchmark::State& state) {
  exec_reset_state();
  const uint32_t end = place_program([](uint32_t a, uint16_t w) {
    g_machine.rom_image[a] = static_cast<uint8_t>(w >> 8);
    g_machine.rom_image[a + 1] = static_cast<uint8_t>(w);
  });
  g_machine.cpu.a[7] = 0xFFF000;
  g_machine.cpu.sr = 0x2700;
  uint64_t instructions = 0;
  for (auto _ : state) {
    // Keep the watchdogs quiet: nothing yields in a benchmark.
    g_machine.frame_cycles = 0;
    g_exec.insn_at_resume = g_machine.insn_count;
    g_exec.accesses_since_yield = 0;
    g_machine.cpu.d[7] = LOOP_COUNT - 1;
    const uint64_t before = g_machine.insn_count;
    const int status = interp_run_until(CODE, end);
    if (status != INTERP_STATUS_OK) state.SkipWithError("interpreter stopped");
    instructions += g_machine.insn_count - before;
  }
  state.counters["insn_per_s"] = benchmark::Counter(static_cast<double>(instructions), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InterpThroughBusEntryPoints);

void BM_InterpFlatMemory(benchmark::State& state) {
  std::unique_ptr<uint8_t[]> memory(new uint8_t[0x1000000]());
  CpuBlock cpu{};
  InterpFlatEnv env;
  env.regs = &cpu;
  env.memory = memory.get();
  const uint32_t end = place_program([&env](uint32_t a, uint16_t w) { env.write16(a, w); });
  cpu.a[7] = 0xFFF000;
  cpu.sr = 0x2700;
  uint64_t instructions = 0;
  for (auto _ : state) {
    cpu.d[7] = LOOP_COUNT - 1;
    const uint64_t before = env.insn_count;
    const int status = interp_run_until_on(env, CODE, end);
    if (status != INTERP_STATUS_OK) state.SkipWithError("interpreter stopped");
    instructions += env.insn_count - before;
  }
  state.counters["insn_per_s"] = benchmark::Counter(static_cast<double>(instructions), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InterpFlatMemory);

}  // namespace

BENCHMARK_MAIN();
