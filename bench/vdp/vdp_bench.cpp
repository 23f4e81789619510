// Lines per second of the VDP's plane renderer on a busy 320-pixel line:
// two scrolled planes, a window, 20 sprites, shadow/highlight.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "runtime/hardware/vdp.h"

namespace {

// Stores w big-endian, with both bytes wrapped into the 64 KB VRAM.
void put_word(VdpState* v, uint32_t a, uint16_t w) {
  v->vram[a & 0xFFFF] = uint8_t(w >> 8);
  v->vram[(a + 1) & 0xFFFF] = uint8_t(w);
}

std::unique_ptr<VdpState> busy_vdp(bool shadow, bool column_vscroll) {
  auto v = std::make_unique<VdpState>();
  std::memset(v.get(), 0, sizeof(VdpState));
  // Table bases are set as 0xC000, 0xB000, 0xE000, 0xD800 and 0xAC00, each shifted down to its
  // register's granularity; the fills below write at exactly those addresses, so moving one means
  // changing both.
  v->regs[1] = 0x44;
  v->regs[2] = 0xC000 >> 10;
  v->regs[3] = 0xB000 >> 10;
  v->regs[4] = 0xE000 >> 13;
  v->regs[5] = 0xD800 >> 9;
  v->regs[7] = 0x10;
  v->regs[11] = uint8_t(0x03 | (column_vscroll ? 0x04 : 0));
  v->regs[12] = uint8_t(0x81 | (shadow ? 0x08 : 0));
  v->regs[13] = 0xAC00 >> 10;
  v->regs[15] = 2;
  v->regs[16] = 0x01;
  v->regs[17] = 0x04;  // window over the left 64 pixels
  // Tiles 1-255 with mixed opaque and transparent pixels.
  for (uint32_t t = 1; t < 256; ++t)
    for (uint32_t i = 0; i < 32; ++i) v->vram[t * 32 + i] = uint8_t((t * 37 + i * 11) & 0xFF);
  for (uint32_t i = 0; i < 64 * 32; ++i) {
    // Name entries mix tiles 1-255 with palette bits 13-14, the priority bit and, on the second
    // plane, bits 11-12.
    put_word(v.get(), 0xC000 + i * 2, uint16_t((i % 255 + 1) | ((i & 3) << 13) | ((i & 8) ? 0x8000 : 0)));
    put_word(v.get(), 0xE000 + i * 2, uint16_t(((i * 7) % 255 + 1) | ((i & 1) << 11) | ((i & 2) << 11)));
    put_word(v.get(), 0xB000 + i * 2, uint16_t((i % 200 + 1) | 0x2000));
  }
  for (uint32_t l = 0; l < 224; ++l) {
    // One horizontal scroll pair per line for 224 lines, matching the per-line mode set in
    // register 11.
    put_word(v.get(), 0xAC00 + l * 4, uint16_t(l * 3));
    put_word(v.get(), 0xAC00 + l * 4 + 2, uint16_t(-int(l)));
  }
  for (int i = 0; i < 40; ++i) v->vsram[i] = uint16_t(i * 5);
  // 20 sprites of 2 x 2 cells crossing line 100, palette 3 among them.
  for (int i = 0; i < 20; ++i) {
    const uint32_t a = 0xD800 + 8 * uint32_t(i);
    put_word(v.get(), a, uint16_t(128 + 92 + (i % 4)));
    v->vram[a + 2] = 0x05;
    // Each sprite links to the next and the last links to 0, ending the list at 20.
    v->vram[a + 3] = uint8_t(i + 1 < 20 ? i + 1 : 0);
    put_word(v.get(), a + 4, uint16_t((i * 4 + 1) | ((i & 3) << 13) | ((i & 4) ? 0x8000 : 0)));
    put_word(v.get(), a + 6, uint16_t(128 + i * 15));
  }
  return v;
}

void render_busy_lines(benchmark::State& state, bool shadow, bool column_vscroll) {
  auto v = busy_vdp(shadow, column_vscroll);
  uint8_t out[VDP_MAX_LINE_WIDTH];
  for (auto _ : state) {
    benchmark::DoNotOptimize(render_plane_line(v.get(), 100, out));
    benchmark::ClobberMemory();
  }
  state.counters["lines_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_BusyLineShadowHighlight(benchmark::State& state) { render_busy_lines(state, true, false); }
void BM_BusyLineNormal(benchmark::State& state) { render_busy_lines(state, false, false); }
void BM_BusyLineColumnScroll(benchmark::State& state) { render_busy_lines(state, true, true); }

}  // namespace

BENCHMARK(BM_BusyLineShadowHighlight);
BENCHMARK(BM_BusyLineNormal);
BENCHMARK(BM_BusyLineColumnScroll);
BENCHMARK_MAIN();
