// One frame of the object manager: 60 live slots running the object
// library's own per-frame routines (shots, thrown objects, children, type-88
// animations) through the type table, moving, animating, culling tests, box
// lists and more pieces than the sprite table holds, so the table ends full.
// The slot table is put back before every frame so each measures the same
// work (an 8 KiB copy, counted in the figure). Runs against a bus double
// that serves the ROM image and work RAM only.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "game/common/game_common.h"
#include "runtime/hardware/bus.h"

#include "bench/support/rom_ram_bus.h"

void obj_run_all();
void obj_dispatch_type();
void obj_park_layout_object();
void obj_shot_update();
void obj_type23_child_update();
void obj_type21_update();
void obj_type88_update();
void obj_delete();
void obj_clear_a2();

namespace {
constexpr uint32_t SCRIPT = 0x040000;

using namespace bench_bus;

const DispatchEntry kTable[] = {{at::obj_run_all, obj_run_all},
                                {at::obj_dispatch_type, obj_dispatch_type},
                                {at::obj_park_layout_object, obj_park_layout_object},
                                {at::obj_shot_update, obj_shot_update},
                                {at::obj_type23_child_update, obj_type23_child_update},
                                {at::obj_type21_update, obj_type21_update},
                                {at::obj_type88_update, obj_type88_update},
                                {at::obj_delete, obj_delete},
                                {at::obj_clear_a2, obj_clear_a2}};

// The library's object types and their per-frame routines.
constexpr uint16_t kTypes[] = {19, 21, 23, 88};
uint8_t g_slots_at_start[slot::TABLE_END - slot::TABLE];

void setup() {
  exec_reset_state();
  g_exec.vblank_cycle = 0xFFFFFFFF;
  std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
  rom32(rom::object_type_table + 4 * 19, at::obj_shot_update);
  rom32(rom::object_type_table + 4 * 21, at::obj_type21_update);
  rom32(rom::object_type_table + 4 * 23, at::obj_type23_child_update);
  rom32(rom::object_type_table + 4 * 88, at::obj_type88_update);
  rom16(rom::SHOT_MIRROR_TABLE, 0x0000); rom16(rom::SHOT_MIRROR_TABLE + 2, 0x0100);
  rom16(rom::SHOT_MIRROR_TABLE + 4, 0x0101); rom16(rom::SHOT_MIRROR_TABLE + 6, 0x0001);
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
  // 60 live slots: 2-31 and 33-62, spread over the view, moving; long
  // timers, so nothing ends within a frame. Children follow slot 2.
  int k = 0;
  for (int n = 2; n < 63; ++n) {
    if (n == 32) continue;
    uint32_t s = slot::address(n);
    uint16_t type = kTypes[k % 4];
    ram16(s + obj::type, type);
    ram16(s + obj::x, 200 + 5 * k);
    ram16(s + obj::y, 150 + 3 * (k % 20));
    ram32(s + obj::x_vel, (k & 1) ? 0x8000 : 0xFFFF8000);
    g_machine.m68k_ram[(s + obj::flags) & 0xFFFF] = static_cast<uint8_t>(0x73);  // move, cull, hurts, solid, attackable
    ram32(s + obj::anim_script, SCRIPT);
    ram16(s + obj::anim_timer, 1 + k % 4);
    if (type == 23) {
      ram32(s + 80, 0xFF000000u | slot::address(2));  // the parent
      ram16(s + obj::substate, 0x7FFF);
    } else {
      ram16(s + obj::timer, 0x7FFF);
      ram16(s + 82, 0x7FFF);  // type 21: no blinking yet
    }
    ++k;
  }
  ram16(ram::screen_origin, 64);
  ram16(ram::screen_origin + 4, 64);
  std::memcpy(g_slots_at_start, &g_machine.m68k_ram[slot::TABLE & 0xFFFF], sizeof g_slots_at_start);
  dispatch_set_table(kTable, sizeof kTable / sizeof kTable[0]);
  g_machine.cpu.a[7] = 0xFFFFFE00;
}

void BM_obj_run_all_60_slots(benchmark::State& state) {
  setup();
  for (auto _ : state) {
    std::memcpy(&g_machine.m68k_ram[slot::TABLE & 0xFFFF], g_slots_at_start, sizeof g_slots_at_start);
    g_machine.frame_cycles = 0;
    g_exec.accesses_since_yield = 0;
    tr_jsr_computed(0x000100, at::obj_run_all, 0x000106, 0);
  }
  // The table ends full: the last object piece sits in entry 78.
  if (g_machine.m68k_ram[(ram::sprite_table_buffer + 8 * 78 + 4) & 0xFFFF] == 0) state.SkipWithError("table not full");
  int live = 0;
  for (int n = 0; n < slot::COUNT; ++n) live += (g_machine.m68k_ram[slot::address(n) & 0xFFFF] | g_machine.m68k_ram[(slot::address(n) + 1) & 0xFFFF]) != 0;
  if (live != 60) state.SkipWithError("a slot was freed");
  state.counters["ns_per_frame"] = benchmark::Counter(
      static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  dispatch_set_table(nullptr, 0);
}
BENCHMARK(BM_obj_run_all_60_slots);

}  // namespace

BENCHMARK_MAIN();
