/*
 * Benchmarks the widescreen adapter: rendering one output row at widths 398 and 796 from a planar
 * or tiled scene, rendering row 0 alone, and the address hook. The bus functions serve big-endian
 * reads and writes from work RAM only, folding each address to 64 KiB. make_chip fills one shared
 * ChipBlock and writes layout fields and data into g_machine's work RAM and ROM image. Each
 * benchmark calls widescreen_state_init and widescreen_set_mode before its first render.
 */
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "runtime/adapter/widescreen.h"
#include "runtime/adapter/widescreen_ram.h"
#include "runtime/exec/machine.h"
#include "runtime/hardware/bus.h"
#include "runtime/hardware/chip_block.h"

// ---- Stand-ins for the console hardware's bus and the session host ----------
BusIo* const g_bus = nullptr;
// Big-endian, with each byte index wrapped separately: a = 0xFFFF takes its high byte from
// ram[0xFFFF] and its low byte from ram[0].
uint16_t bus_read16(BusIo*, uint32_t a) {
  return static_cast<uint16_t>(g_machine.m68k_ram[a & 0xFFFF] << 8 | g_machine.m68k_ram[(a + 1) & 0xFFFF]);
}
uint8_t bus_read8(BusIo*, uint32_t a) { return g_machine.m68k_ram[a & 0xFFFF]; }
// Peeks read the same work RAM as reads, so the adapter sees identical data either way.
uint16_t bus_peek16(BusIo* b, uint32_t a) { return bus_read16(b, a); }
uint8_t bus_peek8(BusIo* b, uint32_t a) { return bus_read8(b, a); }
void bus_write16(BusIo*, uint32_t a, uint16_t v) {
  g_machine.m68k_ram[a & 0xFFFF] = static_cast<uint8_t>(v >> 8);
  g_machine.m68k_ram[(a + 1) & 0xFFFF] = static_cast<uint8_t>(v);
}
void bus_write8(BusIo*, uint32_t a, uint8_t v) { g_machine.m68k_ram[a & 0xFFFF] = v; }
// A frame stamp of 0 and a publish that does nothing keep the session host out of the timings.
uint32_t session_frame_stamp() { return 0; }
void session_publish_json(const char*) {}

namespace {

// Big-endian store masked to 16 bits, so the target buffer must hold 64 KiB; it is used for both
// VRAM and work RAM.
void word(uint8_t* m, uint32_t a, uint16_t v) {
  m[a & 0xFFFF] = static_cast<uint8_t>(v >> 8);
  m[(a + 1) & 0xFFFF] = static_cast<uint8_t>(v);
}

// A busy scene: both planes full of varied tiles, 80 sprites in a chain,
// 64 x 32 planes, per-line scroll.
ChipBlock* make_chip(bool tiled) {
  // One static block, cleared on every call, so the returned pointer stays valid but a later call
  // wipes the earlier scene.
  static ChipBlock chip;
  std::memset(static_cast<void*>(&chip), 0, sizeof chip);
  VdpState& v = chip.vdp;
  v.regs[1] = 0x44;
  v.regs[2] = 0x30;
  v.regs[4] = 0x05;
  v.regs[5] = 0x7C;
  v.regs[11] = 3;
  v.regs[12] = 0x81;
  v.regs[13] = 0x3F;
  v.regs[16] = 0x01;
  // For example, i = 1 gives 37 & 0xEEE = 0x024.
  for (int i = 0; i < 64; ++i) v.cram[i] = static_cast<uint16_t>(i * 37 & 0xEEE);
  // The unsigned product wraps mod 2^32 before the shift, giving varied bytes; the first 32 bytes
  // stay zero.
  for (uint32_t i = 32; i < 0xA000; ++i) v.vram[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
  for (int i = 0; i < 64 * 32; ++i) {
    // Tile indexes stay below 1200. For example, i = 5 gives 35 | 1 << 13 = 0x2023 here.
    word(v.vram, 0xC000 + 2 * i, static_cast<uint16_t>((i * 7) % 1200 | (i & 3) << 13));
    word(v.vram, 0xA000 + 2 * i, static_cast<uint16_t>((i * 5) % 1200 | (i & 1) << 15));
  }
  for (int s = 0; s < 80; ++s) {
    uint32_t e = 0xF800 + 8 * s;
    word(v.vram, e, static_cast<uint16_t>(128 + (s * 3) % 224));
    v.vram[e + 2] = 0x0F;
    // Each entry links to the next, and the last (s = 79) links to 0, closing the chain at 80
    // entries.
    v.vram[e + 3] = static_cast<uint8_t>(s < 79 ? s + 1 : 0);
    word(v.vram, e + 4, static_cast<uint16_t>(100 + s));
    word(v.vram, e + 6, static_cast<uint16_t>(1 + (s * 29) % 500));
  }
  uint8_t* ram = g_machine.m68k_ram;
  word(ram, ::ram::game_mode, 4);
  // The tiled flag switches both the geometry value and, below, the layout pointer, which is 0 for
  // the planar scene.
  word(ram, ::ram::scroll_geometry, tiled ? 4 : 1);
  word(ram, ::ram::stage_id, 1);
  word(ram, ::ram::block_defs_ptr + 2, 0x8000);
  word(ram, ::ram::layout_ptr + 2, tiled ? 0x4000 : 0);
  word(ram, ::ram::layout_masks, 0x7FF);
  word(ram, (::ram::layout_masks + 2), 0xFF);
  word(ram, ::ram::layout_row_step, 64);
  word(ram, ::ram::scroll_max_x, 1700);
  word(ram, ::ram::camera_x, 700);
  word(ram, (::ram::camera_limits + 2), 1500);
  // ROM data at 0x4000 and 0x8000 matches the layout and block-definition pointers set above.
  for (int i = 0; i < 512; ++i) g_machine.rom_image[0x4000 + i] = static_cast<uint8_t>(i * 13);
  for (int i = 0; i < 8192; ++i) g_machine.rom_image[0x8000 + i] = static_cast<uint8_t>(i * 7);
  for (int line = 0; line < 224; ++line) {
    word(v.vram, 0xFC00 + 4 * line, static_cast<uint16_t>(-700 - line / 4));
    word(v.vram, 0xFC02 + 4 * line, static_cast<uint16_t>(-175));
  }
  return &chip;
}

void render_lines(benchmark::State& state, bool tiled) {
  widescreen_state_init();
  widescreen_set_mode("32:9");
  const int W = static_cast<int>(state.range(0));
  ChipBlock* chip = make_chip(tiled);
  std::vector<uint32_t> native(320, 0xFF102030u), row(static_cast<size_t>(W));
  // Row 0 is rendered once untimed, so that the timed calls are all later rows of an already
  // started frame.
  widescreen_render(chip, 0, native.data(), 320, row.data(), W);
  int line = 1;
  for (auto _ : state) {
    widescreen_render(chip, line, native.data(), 320, row.data(), W);
    benchmark::DoNotOptimize(row.data());
    // Cycles through rows 1 to 223 and never returns to 0, so the row-0 work stays out of the
    // loop.
    line = line == 223 ? 1 : line + 1;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_RenderPlanarLine(benchmark::State& state) { render_lines(state, false); }
void BM_RenderTiledLine(benchmark::State& state) { render_lines(state, true); }

// Line 0: snapshot choice, tile and column classes, islands.
void BM_RenderFrameStart(benchmark::State& state) {
  widescreen_state_init();
  widescreen_set_mode("32:9");
  ChipBlock* chip = make_chip(true);
  std::vector<uint32_t> native(320), row(796);
  for (auto _ : state) {
    widescreen_render(chip, 0, native.data(), 320, row.data(), 796);
    benchmark::DoNotOptimize(row.data());
  }
}

// The sprite-table upload hook: spawn bookkeeping and the 107 KB snapshot.
void BM_SnapshotHook(benchmark::State& state) {
  widescreen_state_init();
  widescreen_set_mode("fit");
  for (auto _ : state) {
    widescreen_address_hook(0x002358);
    // Forces the hook's memory writes to count as observed on every iteration.
    benchmark::ClobberMemory();
  }
}

}  // namespace

// The argument is the output row width W.
BENCHMARK(BM_RenderPlanarLine)->Arg(398)->Arg(796);
BENCHMARK(BM_RenderTiledLine)->Arg(398)->Arg(796);
BENCHMARK(BM_RenderFrameStart);
BENCHMARK(BM_SnapshotHook);
BENCHMARK_MAIN();
