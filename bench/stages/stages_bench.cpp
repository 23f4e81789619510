// The cost of one terrain probe on a synthetic stage, and of its parts: the
// classification alone and the four bytes of layout index code in work RAM,
// which the interpreter runs on every lookup.
#include <benchmark/benchmark.h>

#include "game/stages/tests/terrain_routines.h"
#include "game/testing/game_kit.h"

namespace {

class Rig : public GameTest {
 public:
  void TestBody() override {}
  void build() {
    SetUp();
    image();
    for (const DispatchEntry& e : terrain_routine_entries()) table_.push_back(e);
    image().word(rom::TERRAIN_SURFACE_TABLE + 2, at::terrain_surface_full - rom::TERRAIN_SURFACE_TABLE);
    install();
    ram_w32(ram::layout_ptr, ram::alt_layout);
    ram_w16(ram::layout_masks, 0x00FF);
    ram_w16(ram::layout_masks + 2, 0x00E0);
    ram_w16(ram::scroll_max_y, 32);
    ram_w16(ram::layout_index_code, 0xE449);      // lsr.w #2,d1
    ram_w16(ram::layout_index_code + 2, 0x4E75);  // rts
    for (int k = 0; k < 32; ++k) ram_w8(ram::terrain_kind_bounds + k, 8 * (k + 1));
    ram_w8(ram::alt_layout + 8 + 1, 8);  // a kind-1 block at (1, 1)
    g_exec.vblank_cycle = 0xFFFFFFFF;    // no cycle checks: the common path
  }
  ~Rig() override { TearDown(); }
};

void run(benchmark::State& state, uint32_t entry) {
  Rig rig;
  rig.build();
  uint32_t n = 0;
  for (auto _ : state) {
    g_machine.cpu.a[7] = 0xFFFFFE00;
    g_machine.cpu.a[1] = 0xFFFFC280;
    g_machine.cpu.d[4] = 40u << 16;
    g_machine.cpu.d[5] = 40u << 16;
    g_machine.cpu.d[1] = 40;
    tr_jsr_computed(0x000100, entry, 0x000106, 0);
    benchmark::DoNotOptimize(g_machine.cpu.d[2]);
    if ((++n & 0xFF) == 0) g_exec.accesses_since_yield = 0;
  }
  if (g_machine.cpu.d[2] != 0x00010001 && entry != ram::layout_index_code) state.SkipWithError("wrong terrain");
}

void BM_probe_d4d5(benchmark::State& state) { run(state, at::terrain_probe_d4d5); }
void BM_classify_point(benchmark::State& state) { run(state, at::terrain_classify_point); }
void BM_layout_index_code_alone(benchmark::State& state) { run(state, ram::layout_index_code & 0xFFFFFF); }
BENCHMARK(BM_probe_d4d5);
BENCHMARK(BM_classify_point);
BENCHMARK(BM_layout_index_code_alone);

}  // namespace

BENCHMARK_MAIN();
