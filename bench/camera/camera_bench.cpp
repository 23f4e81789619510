// One game-phase frame of the camera work: cam_update (integration, the
// shake and plane streaming), cam_run_mode in the follow mode with the
// player walking, and the line ripple effect through the effect dispatcher
// (240 lines of plane A, 224 of plane B). Plane streaming runs translated
// when the program's table has it, else the interpreter runs the image's
// code there (a bare return in this synthetic image); it expands a column
// and a row of blocks from a 64 x 16-block layout every frame, its row
// offset from the geometry's four bytes of code in work RAM, which the
// interpreter runs. Runs against a bus double that serves the ROM image and
// work RAM only.
#include <benchmark/benchmark.h>

#include <cstring>

#include "game/common/game_common.h"
#include "runtime/exec/game_dispatch.h"
#include "runtime/exec/glue.h"
#include "bench/support/rom_ram_bus.h"

namespace {
constexpr uint16_t RIPPLE_MODE = 4;
constexpr uint32_t LAYOUT = 0x040000;      // 64 x 16 blocks, a row every 64 bytes
constexpr uint32_t BLOCK_DEFS = 0x041000;  // 16 blocks of 4 x 4 cells

using namespace bench_bus;

bool translated(uint32_t address) {
  size_t i = dispatch_lower_bound(address);
  return i < dispatch_table_count() && dispatch_table_address(i) == address;
}

bool g_streaming_translated = false;

void setup() {
  exec_reset_state();
  g_exec.vblank_cycle = 0xFFFFFFFF;
  std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
  game_dispatch_install();
  g_streaming_translated = translated(at::plane_stream);
  if (!g_streaming_translated) {
    rom16(at::plane_stream, 0x4E75);  // rts, run by the interpreter
    g_exec.floor_enabled = 1;
  }
  for (uint32_t i = 0; i < 256; ++i) g_machine.rom_image[rom::WAVE_TABLE + i] = static_cast<uint8_t>((i * 37) ^ 0x5A);
  rom32(rom::CAMERA_MODE_TABLE + 4, at::cam_mode_follow);
  rom16(rom::SCROLL_EFFECT_OFFSETS + 2 * RIPPLE_MODE, at::scroll_fx_line_ripple - rom::SCROLL_EFFECT_OFFSETS);
  rom32(rom::SCROLL_EFFECT_PARAMS + 4 * RIPPLE_MODE, 0);
  // Geometry 3 (streaming by columns and rows) as scroll_set_geometry
  // leaves it: masks, row step, wraps and the row-offset code (add.w d1,d1; rts).
  ram16(ram::scroll_geometry, 3);
  ram16(ram::scroll_geometry_applied, 3);
  ram16(ram::layout_masks, 0x07FF);
  ram16(ram::layout_masks + 2, 0x01E0);
  ram16(ram::layout_row_step, 64);
  ram16(ram::layout_column_mask, 0x003F);
  ram16(ram::layout_offset_mask, 0x03C0);
  ram16(ram::layout_index_code, 0xD241);
  ram16(ram::layout_index_code + 2, 0x4E75);
  ram32(ram::layout_ptr, LAYOUT);
  ram32(ram::block_defs_ptr, BLOCK_DEFS);
  for (uint32_t i = 0; i < 64 * 16; ++i) g_machine.rom_image[LAYOUT + i] = static_cast<uint8_t>(1 + (i % 64) % 15);
  for (uint32_t b = 0; b < 16; ++b)
    for (uint32_t w = 0; w < 16; ++w) rom16(BLOCK_DEFS + 32 * b + 2 * w, b);
  ram16(ram::camera_mode, 1);
  ram16(ram::scroll_mode, RIPPLE_MODE);
  ram16(ram::scroll_mode_step, 2);
  ram16(ram::camera_limits + 2, 0x7FFF);
  ram16(ram::camera_limits + 6, 0x7FFF);
  ram32(ram::camera_x, 0x01000000);
  ram32(ram::camera_y, 0x00800000);
  ram16(ram::follow_window_x, 128);
  ram16(ram::follow_window_y, 128);
  const uint32_t player = slot::address(slot::PLAYER);
  ram32(player + obj::x, 0x01A00000);
  ram32(player + obj::y, 0x01200000);
  ram32(ram::follow_prev_x, 0x01A00000);
  ram32(ram::follow_prev_y, 0x01200000);
  g_machine.cpu.a[7] = 0xFFFFFE00;
}

void BM_camera_frame(benchmark::State& state) {
  setup();
  const uint32_t player = slot::address(slot::PLAYER);
  uint32_t frames = 0;
  for (auto _ : state) {
    g_machine.frame_cycles = 0;
    g_exec.accesses_since_yield = 0;
    ram32(player + obj::x, ram32(player + obj::x) + 0x18000);  // walking right at 1.5
    if ((++frames & 0xFFF) == 0) {
      // Back by a whole walk, the player and the camera together, so that
      // the positions stay inside the camera limits however long it runs.
      for (uint32_t a : {player + obj::x, ram::follow_prev_x, ram::camera_x, ram::camera_prev_x})
        ram32(a, ram32(a) - 0x1000 * 0x18000);
    }
    ram16(ram::frame_counter, (ram32(ram::frame_counter) >> 16) + 1);
    tr_jsr_computed(0x000100, at::cam_update, 0x000106, 0);
    tr_jsr_computed(0x000100, at::cam_run_mode, 0x000106, 0);
    tr_jsr_computed(0x000100, at::scroll_run_effect, 0x000106, 0);
  }
  if (ram32(ram::camera_x_step) != 0x18000) state.SkipWithError("the camera does not follow the player");
  uint32_t expanded = 0;
  for (uint32_t a = 0; a < 512; a += 4) expanded |= ram32(ram::stream_column_buffer + a) | ram32(ram::stream_row_buffer + a);
  if (g_streaming_translated && expanded == 0) state.SkipWithError("plane streaming expanded no blocks");
  state.counters["dispatch_misses"] = glue_miss_event_count();
  state.SetLabel(g_streaming_translated ? "plane streaming translated" : "plane streaming interpreted (rts)");
  state.counters["ns_per_frame"] = benchmark::Counter(
      static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  dispatch_set_table(nullptr, 0);
}
BENCHMARK(BM_camera_frame);

}  // namespace

BENCHMARK_MAIN();
