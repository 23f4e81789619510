// Z80 instructions per second on a sound-driver-like loop: table reads,
// indexed accumulators, a call that writes the two FM ports, DJNZ, and a
// mailbox poll; over a console-shaped map (8 KB RAM seen twice, FM ports at
// $4000). The Steps and Frame loops take every access through the callbacks
// and step one instruction per call; the Fast loops run the way the frame
// driver does, a line per z80_run call with the RAM served from the page.
// BusOnly is the callbacks' own share of the Steps loop, the most that loop
// could reach.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "runtime/hardware/z80/z80.h"

namespace {

// Assembled from:
//         di / ld sp,1E00h / im 1 / ld ix,1C00h
// main:   ld hl,1000h / ld b,16
// loop:   ld a,(hl) / add a,(ix+2) / ld (ix+2),a / and 0Fh / ld e,a / ld d,0
//         push hl / ld hl,1100h / add hl,de / ld c,(hl) / pop hl
//         call fm_write / inc hl / djnz loop
//         ld a,(1F00h) / or a / jr z,main / xor a / ld (1F00h),a / jp main
// fm_write: ld (4000h),a / ld a,c / ld (4001h),a / ret
const uint8_t PROGRAM[] = {
    0xf3, 0x31, 0x00, 0x1e, 0xed, 0x56, 0xdd, 0x21, 0x00, 0x1c, 0x21, 0x00, 0x10, 0x06, 0x10, 0x7e,
    0xdd, 0x86, 0x02, 0xdd, 0x77, 0x02, 0xe6, 0x0f, 0x5f, 0x16, 0x00, 0xe5, 0x21, 0x00, 0x11, 0x19,
    0x4e, 0xe1, 0xcd, 0x35, 0x00, 0x23, 0x10, 0xe7, 0x3a, 0x00, 0x1f, 0xb7, 0x28, 0xdc, 0xaf, 0x32,
    0x00, 0x1f, 0xc3, 0x0a, 0x00, 0x32, 0x00, 0x40, 0x79, 0x32, 0x01, 0x40, 0xc9,
};

struct BenchBus {
  uint8_t ram[0x2000];
  uint32_t fm_writes;
};

uint8_t bench_read(void* user, uint16_t a) {
  auto* bus = static_cast<BenchBus*>(user);
  if (a < 0x4000) return bus->ram[a & 0x1FFF];
  if (a < 0x6000) return 0;  // FM status
  return 0xFF;
}

void bench_write(void* user, uint16_t a, uint8_t v) {
  auto* bus = static_cast<BenchBus*>(user);
  if (a < 0x4000) bus->ram[a & 0x1FFF] = v;
  else if (a < 0x6000) bus->fm_writes += v | 1;
}

uint8_t bench_in(Z80State*, uint8_t) { return 0xFF; }
void bench_out(Z80State*, uint8_t, uint8_t) {}

void setup(Z80State* z, BenchBus* bus) {
  std::memset(bus, 0, sizeof *bus);
  std::memcpy(bus->ram, PROGRAM, sizeof PROGRAM);
  for (int k = 0; k < 0x100; ++k) bus->ram[0x1000 + k] = static_cast<uint8_t>(k * 37);
  for (int k = 0; k < 0x10; ++k) bus->ram[0x1100 + k] = static_cast<uint8_t>(0x30 + k);
  z80_init(z);
  z80_reset(z);
  z->read_byte = bench_read;
  z->write_byte = bench_write;
  z->port_in = bench_in;
  z->port_out = bench_out;
  z->user = bus;
}

// Straight stepping.
void BM_Z80Steps(benchmark::State& state) {
  Z80State z;
  static BenchBus bus;
  setup(&z, &bus);
  constexpr int STEPS = 10000;
  for (auto _ : state) {
    for (int k = 0; k < STEPS; ++k) z80_step(&z);
    benchmark::DoNotOptimize(bus.fm_writes);
  }
  state.SetItemsProcessed(state.iterations() * STEPS);
}
BENCHMARK(BM_Z80Steps);

// One frame's worth the way the frame driver runs it: 262 lines of 228
// cycles with the overrun carried, counting instructions.
void BM_Z80Frame(benchmark::State& state) {
  Z80State z;
  static BenchBus bus;
  setup(&z, &bus);
  int64_t instructions = 0;
  for (auto _ : state) {
    for (int line = 0; line < 262; ++line) {
      uint32_t c = z.z80_cycle_carry;
      z.cycles = 0;
      while (c < 228) {
        uint64_t before = z.cycles;
        z80_step(&z);
        c += static_cast<uint32_t>(z.cycles - before);
        ++instructions;
      }
      z.z80_cycle_carry = c - 228;
    }
    benchmark::DoNotOptimize(bus.fm_writes);
  }
  state.SetItemsProcessed(instructions);
}
BENCHMARK(BM_Z80Frame);

// The RAM below $4000 served directly, as the console does.
Z80FastMem fast_ram(BenchBus* bus) { return Z80FastMem{bus->ram, 0x4000, 0x1FFF}; }

// The Steps loop's instruction count in z80_run calls, fast page on.
void BM_Z80FastSteps(benchmark::State& state) {
  Z80State z;
  static BenchBus bus;
  setup(&z, &bus);
  const Z80FastMem fast = fast_ram(&bus);
  int64_t instructions = 0;
  for (auto _ : state) {
    // About 10,000 instructions at this loop's mean of ~8 T-states each.
    instructions += static_cast<int64_t>(z80_run(&z, &fast, z.cycles + 80000, nullptr));
    benchmark::DoNotOptimize(bus.fm_writes);
  }
  state.SetItemsProcessed(instructions);
}
BENCHMARK(BM_Z80FastSteps);

// The Steps loop's program in z80_run calls with no fast page: every access
// still goes through the callbacks, but the core keeps running between them.
void BM_Z80RunCallbacks(benchmark::State& state) {
  Z80State z;
  static BenchBus bus;
  setup(&z, &bus);
  const Z80FastMem none{nullptr, 0, 0};
  int64_t instructions = 0;
  for (auto _ : state) {
    instructions += static_cast<int64_t>(z80_run(&z, &none, z.cycles + 80000, nullptr));
    benchmark::DoNotOptimize(bus.fm_writes);
  }
  state.SetItemsProcessed(instructions);
}
BENCHMARK(BM_Z80RunCallbacks);

// The Frame loop as the frame driver now runs it: a z80_run per line up to
// the line's end, the step start kept for the callbacks' clock.
void BM_Z80FastFrame(benchmark::State& state) {
  Z80State z;
  static BenchBus bus;
  setup(&z, &bus);
  const Z80FastMem fast = fast_ram(&bus);
  uint64_t step_start = 0;
  int64_t instructions = 0;
  for (auto _ : state) {
    for (int line = 0; line < 262; ++line) {
      uint32_t carry = z.z80_cycle_carry;
      z.cycles = 0;
      if (carry < 228) instructions += static_cast<int64_t>(z80_run(&z, &fast, 228 - carry, &step_start));
      z.z80_cycle_carry = static_cast<uint32_t>(carry + z.cycles - 228);
    }
    benchmark::DoNotOptimize(bus.fm_writes);
    benchmark::DoNotOptimize(step_start);
  }
  state.SetItemsProcessed(instructions);
}
BENCHMARK(BM_Z80FastFrame);

// The floor under the callback loops: the memory accesses of the Steps
// loop's 10,000 instructions, replayed through the same callbacks in the
// same order with no CPU in between, counted as those instructions.
struct Access {
  uint16_t address;
  uint8_t value;
  bool write;
};
std::vector<Access> g_accesses;
BenchBus* g_logged_bus;

void BM_Z80BusOnly(benchmark::State& state) {
  Z80State z;
  static BenchBus bus;
  setup(&z, &bus);
  constexpr int STEPS = 10000;
  g_accesses.clear();
  g_logged_bus = &bus;
  z.read_byte = [](void*, uint16_t a) {
    uint8_t v = bench_read(g_logged_bus, a);
    g_accesses.push_back({a, v, false});
    return v;
  };
  z.write_byte = [](void*, uint16_t a, uint8_t v) {
    bench_write(g_logged_bus, a, v);
    g_accesses.push_back({a, v, true});
  };
  for (int k = 0; k < STEPS; ++k) z80_step(&z);
  setup(&z, &bus);
  Z80State* bus_side = &z;
  benchmark::DoNotOptimize(bus_side);  // the callbacks stay indirect calls
  uint32_t sink = 0;
  for (auto _ : state) {
    for (const Access& a : g_accesses) {
      if (a.write) bus_side->write_byte(bus_side->user, a.address, a.value);
      else sink += bus_side->read_byte(bus_side->user, a.address);
    }
    benchmark::DoNotOptimize(sink);
    benchmark::DoNotOptimize(bus.fm_writes);
  }
  state.SetItemsProcessed(state.iterations() * STEPS);
}
BENCHMARK(BM_Z80BusOnly);

}  // namespace

BENCHMARK_MAIN();
