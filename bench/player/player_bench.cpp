// One player update per frame with the player walking: the bookkeeping, the
// sensor table, the state dispatch and the walk handler with all its tests,
// then the shared tail. The support routines it calls are small native
// stand-ins (terrain flat, no solid objects, no hurt), so the figure is the
// update and the handler themselves. Runs against a bus double that serves
// the ROM image and work RAM only.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "game/common/game_common.h"
#include "runtime/hardware/bus.h"

#include "bench/support/rom_ram_bus.h"

void player_select_sensor_table();
void player_update();
void player_redispatch();
void player_state_none();
void player_walk();
void player_walk_terrain_none_1();

namespace {
// Stand-ins for the support routines: as cheap as the real ones' simplest path.
void bench_rts() { tr_rts(); }
void bench_terrain_step() {
  op_clr_w(AbsL(ram::terrain_result));
  op_clr_w(AbsL(ram::sensor3_kind));
  tr_rts();
}
void bench_accel_x() {
  op_addi_l(0x8000, Fld(1, obj::x_vel));
  op_cmpi_l(0x30000, Fld(1, obj::x_vel));
  if (br(CC_LE)) {
    tr_rts();
    return;
  }
  op_move_l(Imm(0x30000), Fld(1, obj::x_vel));
  tr_rts();
}
void bench_hurt_none() {
  op_andi_ccr(0xFE);
  tr_rts();
}

using namespace bench_bus;

const DispatchEntry kTable[] = {
    {at::player_select_sensor_table, player_select_sensor_table},
    {at::player_update, player_update},
    {at::player_redispatch, player_redispatch},
    {at::player_state_none, player_state_none},
    {at::player_walk, player_walk},
    {at::player_walk_terrain_none_1, player_walk_terrain_none_1},
    {at::player_clamp_x, bench_rts},
    {at::player_turn_from_pad, bench_rts},
    {at::player_accel_x_from_pad, bench_accel_x},
    {at::player_hurt_test_full, bench_hurt_none},
    {at::player_update_charge, bench_rts},
    {at::player_surface_dispatch, bench_rts},
    {at::player_terrain_step_full, bench_terrain_step},
    {at::player_sensor3_tile_action, bench_rts},
    {at::player_solid_test, bench_rts},
    {at::player_solid_stop, bench_rts},
};

void setup() {
  exec_reset_state();
  g_exec.vblank_cycle = 0xFFFFFFFF;
  std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
  // Every state walks; sensor lists anywhere; walk terrain value 0 -> none.
  for (uint32_t s = 0; s < 44; ++s) {
    rom16(rom::PLAYER_STATE_TABLE + 2 * s, at::player_walk - rom::PLAYER_STATE_TABLE);
    rom16(rom::PLAYER_SENSOR_TABLE_FALLING + 2 * s, 0x100 + 16 * s);
    rom16(rom::PLAYER_SENSOR_TABLE_RISING + 2 * s, 0x400 + 16 * s);
  }
  for (uint32_t v = 0; v < 7; ++v)
    rom16(rom::PLAYER_WALK_TERRAIN_TABLE + 2 * v, at::player_walk_terrain_none_1 - rom::PLAYER_WALK_TERRAIN_TABLE);
  uint32_t p = slot::address(0);
  ram16(p + obj::type, 1);
  ram16(p + obj::state, 1);
  ram16(p + obj::x, 300);
  ram16(p + obj::y, 200);
  ram16(p + obj::hp, 20);
  ram16(p + obj::y_max, 1000);
  ram16(p + obj::x_max, 4000);
  g_machine.m68k_ram[ram::pad_held & 0xFFFF] = 0x08;  // right held
  std::vector<DispatchEntry> sorted(std::begin(kTable), std::end(kTable));
  std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.address < b.address; });
  static std::vector<DispatchEntry> table;
  table = sorted;
  dispatch_set_table(table.data(), table.size());
  g_machine.cpu.a[7] = 0xFFFFFE00;
}

void BM_player_update_walking(benchmark::State& state) {
  setup();
  for (auto _ : state) {
    g_machine.frame_cycles = 0;
    g_exec.accesses_since_yield = 0;
    g_machine.cpu.a[1] = 0xFFFFC000;
    tr_jsr_computed(0x001B38, at::player_update, 0x001B3E, 0);
  }
  uint32_t p = slot::address(0) & 0xFFFF;
  if (g_machine.m68k_ram[p + obj::state + 1] != 1) state.SkipWithError("left the walk");
  state.counters["ns_per_frame"] = benchmark::Counter(
      static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  dispatch_set_table(nullptr, 0);
}
BENCHMARK(BM_player_update_walking);

}  // namespace

BENCHMARK_MAIN();
