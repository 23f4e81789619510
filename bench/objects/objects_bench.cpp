// One frame of the object manager: 60 live slots running a small translated
// handler each, moving, animating, culling tests, box lists and more pieces
// than the sprite table holds, so the table ends full. Runs against a bus
// double that serves the ROM image and work RAM only.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "game/common/game_common.h"
#include "bench/support/rom_ram_bus.h"


void obj_run_all();
void obj_dispatch_type();
void obj_park_layout_object();

namespace {
constexpr uint32_t HANDLER = 0x030000;
constexpr uint32_t SCRIPT = 0x040000;

// A typical small actor state: count a timer, turn round at its end.
VXM_ROUTINE(0x030000, bench_handler) {
  op_subq_w(1, Fld(1, obj::timer));               // subq.w #1,80(a1)
  if (br(CC_NE)) TR_RTS();                        // bne.s / rts
  op_move_w(Imm(60), Fld(1, obj::timer));         // move.w #60,80(a1)
  op_neg_l(Fld(1, obj::x_vel));                   // neg.l 14(a1)
  op_eori_b(1, Fld(1, obj::facing));              // eori.b #1,26(a1)
  TR_RTS();                                       // rts
}

using namespace bench_bus;

const DispatchEntry kTable[] = {{at::obj_run_all, obj_run_all},
                                {at::obj_dispatch_type, obj_dispatch_type},
                                {at::obj_park_layout_object, obj_park_layout_object},
                                {HANDLER, bench_handler}};

void setup() {
  exec_reset_state();
  g_exec.vblank_cycle = 0xFFFFFFFF;
  std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
  for (uint32_t t = 1; t < 8; ++t) rom32(rom::object_type_table + 4 * t, HANDLER);
  // Two frames of two 16 x 16 pieces each; a two-frame looping script.
  uint32_t base = rom::OBJECT_MAPPING_TABLE;
  rom16(base, 4);
  rom16(base + 2, 4 + 2 + 16);
  for (uint32_t f = 0; f < 2; ++f) {
    uint32_t d = base + 4 + f * 18;
    rom16(d, 1);
    for (uint32_t p = 0; p < 2; ++p) {
      rom16(d + 2 + 8 * p, 16 * p);
      rom16(d + 4 + 8 * p, static_cast<uint16_t>(-16));
      rom16(d + 6 + 8 * p, 0x05 | (p << 4));
      rom16(d + 8 + 8 * p, 0x100 + 4 * f + p);
    }
  }
  rom16(SCRIPT, 4); rom16(SCRIPT + 2, 0);
  rom16(SCRIPT + 4, 4); rom16(SCRIPT + 6, 1);
  rom16(SCRIPT + 8, 0xFFFF); rom32(SCRIPT + 10, SCRIPT);
  // 60 live slots: 2-31 and 33-62, spread over the view, moving.
  int k = 0;
  for (int n = 2; n < 63; ++n) {
    if (n == 32) continue;
    uint32_t s = slot::address(n);
    ram16(s + obj::type, 1 + k % 7);
    ram16(s + obj::x, 200 + 5 * k);
    ram16(s + obj::y, 150 + 3 * (k % 20));
    ram32(s + obj::x_vel, (k & 1) ? 0x8000 : 0xFFFF8000);
    g_machine.m68k_ram[(s + obj::flags) & 0xFFFF] = static_cast<uint8_t>(0x73);  // move, cull, hurts, solid, attackable
    ram32(s + obj::anim_script, SCRIPT);
    ram16(s + obj::anim_timer, 1 + k % 4);
    ram16(s + obj::timer, 30 + k);
    ram16(s + obj::hp, 100);
    ++k;
  }
  ram16(ram::screen_origin, 64);
  ram16(ram::screen_origin + 4, 64);
  dispatch_set_table(kTable, sizeof kTable / sizeof kTable[0]);
  g_machine.cpu.a[7] = 0xFFFFFE00;
}

void BM_obj_run_all_60_slots(benchmark::State& state) {
  setup();
  for (auto _ : state) {
    g_machine.frame_cycles = 0;
    g_exec.accesses_since_yield = 0;
    tr_jsr_computed(0x000100, at::obj_run_all, 0x000106, 0);
  }
  // The table ends full: the last object piece sits in entry 78.
  if (g_machine.m68k_ram[(ram::sprite_table_buffer + 8 * 78 + 4) & 0xFFFF] == 0) state.SkipWithError("table not full");
  state.counters["ns_per_frame"] = benchmark::Counter(
      static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  dispatch_set_table(nullptr, 0);
}
BENCHMARK(BM_obj_run_all_60_slots);

}  // namespace

BENCHMARK_MAIN();
