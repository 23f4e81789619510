// One frame of plane streaming and of the DMA queue flush for a scroll step
// that streams a whole column and a whole row, on the console hardware: the
// stream build, its vertical-blank transfer, an 11-block strip queued as
// four transfers, and the flush, all as translated code from the program's
// table.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/common/game_common.h"
#include "runtime/adapter/game_descriptor.h"
#include "runtime/exec/exec_state.h"
#include "runtime/exec/game_dispatch.h"
#include "runtime/exec/glue.h"
#include "runtime/hardware/chip_block.h"

namespace {

constexpr uint32_t LAYOUT = 0xFF5000;
constexpr uint32_t DEFS = 0xFF8000;
constexpr uint32_t STRIP = 0xFF3600;

void put16(uint32_t a, uint32_t v) {
  g_machine.m68k_ram[a & 0xFFFF] = static_cast<uint8_t>(v >> 8);
  g_machine.m68k_ram[(a + 1) & 0xFFFF] = static_cast<uint8_t>(v);
}
uint16_t get16(uint32_t a) {
  return static_cast<uint16_t>(g_machine.m68k_ram[a & 0xFFFF] << 8 | g_machine.m68k_ram[(a + 1) & 0xFFFF]);
}
void put32(uint32_t a, uint32_t v) {
  put16(a, v >> 16);
  put16(a + 2, v);
}

GameDescriptor g_descriptor{};

void setup() {
  static bool done = false;
  if (done) return;
  done = true;
  g_descriptor.floor_default = 1;
  exec_set_game_descriptor(&g_descriptor);
  machine_init();
  game_dispatch_install();
  std::vector<uint8_t> rom(0x080000, 0x4A);
  auto rom32 = [&rom](uint32_t a, uint32_t v) {
    for (int b = 0; b < 4; ++b) rom[a + b] = static_cast<uint8_t>(v >> (24 - 8 * b));
  };
  // The flush finds each kind's routine through this table.
  const uint32_t kinds[] = {at::dma_kind_column, at::dma_kind_row, at::dma_kind_stride4, at::dma_kind_fill};
  for (uint32_t k = 0; k < 4; ++k) rom32(rom::DMA_KIND_TABLE + 4 * k, kinds[k]);
  // Command tables of the plane streaming and the column sources.
  for (uint32_t n = 0; n < 16; ++n) {
    uint32_t a = 0xC000 + n * 4 * 128;
    uint32_t cmd = 0x40000080 | (a & 0x3FFF) << 16 | a >> 14;
    rom32(rom::STREAM_ROW_COMMAND_TABLE + 4 * n, cmd);
    for (uint32_t j = 0; j < 4; ++j) {
      uint32_t c = 0xC000 + n * 8 + 2 * j;
      uint32_t cc = 0x40000080 | (c & 0x3FFF) << 16 | c >> 14;
      rom32(rom::STREAM_COLUMN_COMMAND_TABLE + 16 * n + 4 * j, cc);
    }
  }
  for (uint32_t k = 0; k < 4; ++k) {
    uint32_t src = (ram::stream_column_buffer + 128 * k) >> 1;
    const uint8_t e[6] = {0x96, static_cast<uint8_t>(src >> 8), 0x95, static_cast<uint8_t>(src), 0x97,
                          static_cast<uint8_t>((src >> 16) & 0x7F)};
    std::memcpy(&rom[rom::STREAM_COLUMN_SOURCE_TABLE + 6 * k], e, 6);
  }
  // A game that cannot start leaves nothing to measure.
  if (!glue_init(rom.data(), rom.size())) std::exit(1);
  g_exec.vblank_cycle = 0xFFFFFFFF;  // no frame end inside the measured calls
  g_machine.cpu.a[7] = 0xFFFFFE00;
  glue_write16(0xC00004, 0x8174);  // display and DMA on
  glue_write16(0xC00004, 0x8F02);
  put16(ram::vdp_mode2_shadow, 0x8164);
  for (uint32_t i = 0; i < 0x1000; ++i) g_machine.m68k_ram[(LAYOUT + i) & 0xFFFF] = static_cast<uint8_t>(i * 7);
  for (uint32_t i = 0; i < 256 * 16; ++i) put16(DEFS + 2 * i, i);
  put32(ram::layout_ptr, LAYOUT);
  put32(ram::block_defs_ptr, DEFS);
  put16(ram::layout_masks, 0x07FF);
  put16(ram::layout_masks + 2, 0x07FF);
  put16(ram::layout_row_step, 64);
  put16(ram::layout_offset_mask, 0x0FFF);
  put16(ram::layout_column_mask, 0x003F);
  put16(ram::layout_index_code, 0xE249);  // lsl.w #1,d1: 64 bytes per block row of 32 lines
  put16(ram::layout_index_code + 2, 0x4E75);  // rts
  put16(ram::scroll_geometry, 3);
  // An 11-block strip across, drawn through the DMA queue.
  put16(STRIP, 0xE000);
  put16(STRIP + 2, 0x0B00);
  for (int b = 0; b < 11; ++b) g_machine.m68k_ram[(STRIP + 4 + b) & 0xFFFF] = static_cast<uint8_t>(b * 13);
}

void step_camera(uint32_t n) {
  put16(ram::camera_x, (n * 8) & 0x7FF);
  put16(ram::camera_y, (n * 4) & 0x7FF);
  put16(ram::camera_dx, 8);
  put16(ram::camera_dy, 4);
}

void call(uint32_t address) { tr_jsr_computed(0x000100, address, 0x000104, 0); }

void BM_plane_stream(benchmark::State& state) {
  setup();
  uint32_t n = 0;
  for (auto _ : state) {
    step_camera(++n);
    call(at::plane_stream);
    g_exec.accesses_since_yield = 0;
  }
}
BENCHMARK(BM_plane_stream);

// The frame's work: stream, send the stream, queue a strip, flush the queue.
void BM_stream_and_flush_frame(benchmark::State& state) {
  setup();
  uint32_t n = 0;
  for (auto _ : state) {
    step_camera(++n);
    call(at::plane_stream);
    call(at::plane_vblank_dma);
    g_machine.cpu.a[0] = STRIP;
    g_machine.cpu.d[1] = DEFS;
    call(at::plane_draw_blocks);
    call(at::dma_flush_queue);
    g_exec.accesses_since_yield = 0;
  }
}
BENCHMARK(BM_stream_and_flush_frame);

void BM_dma_flush_queue_four(benchmark::State& state) {
  setup();
  for (auto _ : state) {
    state.PauseTiming();
    g_machine.cpu.a[0] = STRIP;
    g_machine.cpu.d[1] = DEFS;
    call(at::plane_draw_blocks);
    if (get16(ram::dma_queue + 36) == 0 || get16(ram::dma_queue + 48) != 0) state.SkipWithError("four requests expected");
    state.ResumeTiming();
    call(at::dma_flush_queue);
    g_exec.accesses_since_yield = 0;
  }
  if (get16(ram::dma_queue) != 0) state.SkipWithError("the flush left the queue busy");
}
BENCHMARK(BM_dma_flush_queue_four);

}  // namespace

BENCHMARK_MAIN();
