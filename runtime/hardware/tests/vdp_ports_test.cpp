// VDP ports: register and command words, data port stores, DMA kinds with
// their stalls, status, HV counter and the per-line step.
#include <gtest/gtest.h>

#include "fake_exec.h"
#include "runtime/exec/machine.h"
#include "runtime/hardware/bus.h"
#include "runtime/hardware/chip_block.h"
#include "runtime/hardware/vdp.h"

namespace {
namespace VXM_TEST_FILE {

VdpState* vdp() { return &g_chip.vdp; }
void reg(int r, uint8_t v) { vdp_write_control(vdp(), uint16_t(0x8000 | r << 8 | v)); }
void command(uint8_t code, uint16_t addr) {
  vdp_write_control(vdp(), uint16_t(((code & 3) << 14) | (addr & 0x3FFF)));
  vdp_write_control(vdp(), uint16_t(((code & 0x3C) << 2) | (addr >> 14)));
}
constexpr uint8_t VRAM_W = 0x01, CRAM_W = 0x03, VSRAM_W = 0x05, VRAM_R = 0x00, CRAM_R = 0x08, VSRAM_R = 0x04;
constexpr uint8_t DMA = 0x20;

void set_dma(uint32_t length, uint32_t source_words, uint8_t kind_bits) {
  reg(19, uint8_t(length));
  reg(20, uint8_t(length >> 8));
  reg(21, uint8_t(source_words));
  reg(22, uint8_t(source_words >> 8));
  reg(23, uint8_t(((source_words >> 16) & 0x3F) | kind_bits));
}

class VdpPorts : public ::testing::Test {
 protected:
  void SetUp() override { fake_reset(); }
};

TEST_F(VdpPorts, RegisterWritesAndDroppedRegisters) {
  reg(5, 0x7F);
  EXPECT_EQ(vdp()->regs[5], 0x7F);
  reg(24, 0x55);  // registers 24-31 do not exist
  reg(31, 0x55);
  for (int r = 0; r < 24; ++r) EXPECT_NE(vdp()->regs[r], 0x55) << r;
  // A register-looking word while the first command word is pending is the second word.
  vdp_write_control(vdp(), 0x4000 | 0x0123);
  vdp_write_control(vdp(), 0x8F04);
  EXPECT_EQ(vdp()->cmd_pending, 0);
  EXPECT_EQ(vdp()->regs[15], 2);  // not taken as a register write
  EXPECT_EQ(vdp()->addr, 0x0123);
  EXPECT_EQ(vdp()->code, uint8_t(0x01 | ((0x8F04 >> 2) & 0x3C)));
}

TEST_F(VdpPorts, VramStoresSwapBytesAtOddAddressesAndWrap) {
  command(VRAM_W, 0x0101);
  vdp_write_data(vdp(), 0xABCD);
  EXPECT_EQ(vdp()->vram[0x0100], 0xCD);
  EXPECT_EQ(vdp()->vram[0x0101], 0xAB);
  EXPECT_EQ(vdp()->addr, 0x0103);
  reg(15, 4);
  command(VRAM_W, 0xFFFE);
  vdp_write_data(vdp(), 0x1234);
  EXPECT_EQ(vdp()->vram[0xFFFE], 0x12);
  EXPECT_EQ(vdp()->vram[0xFFFF], 0x34);
  EXPECT_EQ(vdp()->addr, 0x0002);  // 16-bit wrap
  command(VRAM_R, 0xFFFE);
  EXPECT_EQ(vdp_peek_data(vdp()), 0x1234);
  EXPECT_EQ(vdp_read_data(vdp()), 0x1234);
  EXPECT_EQ(vdp()->addr, 0x0002);
}

TEST_F(VdpPorts, CramAndVsramStoresMaskAndBound) {
  command(CRAM_W, 0x0082);  // entry 1 (address wraps at 64 entries)
  vdp_write_data(vdp(), 0xFFFF);
  EXPECT_EQ(vdp()->cram[1], 0x0EEE);
  EXPECT_EQ(palette_cache[1], 0xFFFFFFFFu);
  EXPECT_EQ(palette_cache[65], 0xFF828282u);
  EXPECT_EQ(palette_cache[129], 0xFFFFFFFFu);
  command(CRAM_R, 0x0002);
  EXPECT_EQ(vdp_read_data(vdp()), 0x0EEE);

  command(VSRAM_W, 0x004E);
  vdp_write_data(vdp(), 0xFFFF);
  EXPECT_EQ(vdp()->vsram[39], 0x03FF);
  command(VSRAM_W, 0x0050);  // beyond the 40 entries: dropped
  vdp_write_data(vdp(), 0x0123);
  command(VSRAM_R, 0x0050);
  EXPECT_EQ(vdp_read_data(vdp()), 0);
  command(VSRAM_R, 0x004E);
  EXPECT_EQ(vdp_read_data(vdp()), 0x03FF);
}

TEST_F(VdpPorts, CramColourLevels) {
  // Red 7, green 3, blue 1 (CRAM bits 1-3, 5-7, 9-11).
  const uint16_t w = (7 << 1) | (3 << 5) | (1 << 9);
  EXPECT_EQ(cram_colour_argb(w, 0), 0xFFFF7731u);
  EXPECT_EQ(cram_colour_argb(w, 1), 0xFF82471Bu);
  EXPECT_EQ(cram_colour_argb(w, 2), 0xFFFFAE92u);
}

// 68000 transfer stalls: words x 488 / divisor by width and blanking.
struct StallCase {
  const char* name;
  bool h40, display_on, vblank;
  uint32_t words, expected;
};

TEST_F(VdpPorts, DmaStallByWidthAndBlanking) {
  const StallCase cases[] = {
      {"H40 active", true, true, false, 100, 2711},
      {"H40 vblank", true, true, true, 100, 238},
      {"H32 active", false, true, false, 100, 3050},
      {"H32 vblank", false, true, true, 100, 293},
      {"H40 display off counts as blanking", true, false, false, 100, 238},
      {"length 0 moves 65536 words", true, true, false, 0, 65536u * 488 / 18},
  };
  for (const StallCase& c : cases) {
    fake_reset();
    reg(1, uint8_t(0x10 | (c.display_on ? 0x40 : 0)));
    reg(12, c.h40 ? 0x81 : 0x00);
    vdp()->vblank = c.vblank;
    set_dma(c.words, 0x1000 >> 1, 0x00);
    // Through the bus: the stall reaches the 68000 right after the write.
    bus_write16(g_bus, 0xC00004, 0x4000);
    bus_write16(g_bus, 0xC00004, 0x0080);
    EXPECT_EQ(g_fake.charged, c.expected) << c.name;
    EXPECT_EQ(vdp_get_dma_stall(), 0u) << c.name;
    EXPECT_EQ(vdp()->dma_busy, 0) << c.name;
  }
}

TEST_F(VdpPorts, DmaFrom68000ToEachMemory) {
  for (int i = 0; i < 64; ++i) g_machine.rom_image[0x2000 + i] = uint8_t(0xA0 + i);
  reg(1, 0x54);
  reg(15, 2);
  set_dma(4, 0x2000 >> 1, 0);
  command(VRAM_W | DMA, 0x0400);
  EXPECT_EQ(vdp()->vram[0x400], 0xA0);
  EXPECT_EQ(vdp()->vram[0x407], 0xA7);
  EXPECT_EQ(vdp()->addr, 0x0408);
  EXPECT_EQ(vdp()->regs[19], 4);  // length and source registers keep their values

  for (int i = 0; i < 8; ++i) {
    g_machine.rom_image[0x3000 + 2 * i] = 0x0F;
    g_machine.rom_image[0x3001 + 2 * i] = uint8_t(0xF0 | i);
  }
  set_dma(8, 0x3000 >> 1, 0);
  command(CRAM_W | DMA, 0x0000);
  EXPECT_EQ(vdp()->cram[0], 0x0EE0);
  EXPECT_EQ(vdp()->cram[7], 0x0EE6);
  EXPECT_EQ(palette_cache[7], cram_colour_argb(0x0EE6, 0));

  set_dma(2, 0x3000 >> 1, 0);
  command(VSRAM_W | DMA, 0x0000);
  EXPECT_EQ(vdp()->vsram[0], 0x03F0);
  EXPECT_EQ(vdp()->vsram[1], 0x03F1);

  // DMA disabled (register 1 bit 4 clear): nothing moves.
  vdp_take_dma_stall();
  reg(1, 0x44);
  set_dma(2, 0x2000 >> 1, 0);
  command(VRAM_W | DMA, 0x0800);
  EXPECT_EQ(vdp()->vram[0x800], 0);
  EXPECT_EQ(vdp_take_dma_stall(), 0u);
}

TEST_F(VdpPorts, DmaSourceWrapsInside128KBlock) {
  g_machine.rom_image[0x1FFFE] = 0x11;
  g_machine.rom_image[0x1FFFF] = 0x22;
  g_machine.rom_image[0x00000] = 0x33;  // the wrap target, not $20000
  g_machine.rom_image[0x00001] = 0x44;
  g_machine.rom_image[0x20000] = 0x99;
  reg(1, 0x54);
  set_dma(2, 0x1FFFE >> 1, 0);
  command(VRAM_W | DMA, 0x0000);
  EXPECT_EQ(vdp()->vram[0], 0x11);
  EXPECT_EQ(vdp()->vram[1], 0x22);
  EXPECT_EQ(vdp()->vram[2], 0x33);
  EXPECT_EQ(vdp()->vram[3], 0x44);
}

TEST_F(VdpPorts, FillWritesHighByteAndWrapsAt16Bits) {
  reg(1, 0x54);
  reg(15, 1);
  set_dma(1, 0, 0x80);
  command(VRAM_W | DMA, 0x0100);
  EXPECT_EQ(vdp()->fill_pending, 1);
  vdp_write_data(vdp(), 0xAB12);
  EXPECT_EQ(vdp()->fill_pending, 0);
  // Word at $100, then the high byte at ($100 + 1) ^ 1 = $100.
  EXPECT_EQ(vdp()->vram[0x100], 0xAB);
  EXPECT_EQ(vdp()->vram[0x101], 0x12);
  EXPECT_EQ(vdp()->addr, 0x0102);
  EXPECT_EQ(vdp_get_dma_stall(), 0u);

  // A fill running past $FFFF continues at $0000 instead of leaving VRAM.
  reg(15, 1);
  set_dma(6, 0, 0x80);
  command(VRAM_W | DMA, 0xFFFC);
  vdp_write_data(vdp(), 0x5500);
  // Bytes (addr + k) ^ 1 for k = 1..6, wrapped: $FFFC $FFFF $FFFE $0001 $0000 $0003.
  for (uint32_t a : {0xFFFCu, 0xFFFEu, 0xFFFFu, 0x0000u, 0x0001u, 0x0003u})
    EXPECT_EQ(vdp()->vram[a], 0x55) << std::hex << a;
  EXPECT_EQ(vdp()->vram[0xFFFD], 0x00);  // the data word's low byte
  EXPECT_EQ(vdp()->vram[0x0002], 0x00);
  EXPECT_EQ(vdp()->addr, uint16_t(0xFFFC + 7));

  // Largest fill: 65536 bytes with increment 255 stays inside VRAM.
  reg(15, 0xFF);
  set_dma(0, 0, 0x80);
  command(VRAM_W | DMA, 0xFF01);
  vdp_write_data(vdp(), 0x7700);
  EXPECT_EQ(vdp()->addr, uint16_t(0xFF01 + 255u * 65537u));
}

TEST_F(VdpPorts, CopyMovesBytesWithoutStall) {
  for (int i = 0; i < 4; ++i) vdp()->vram[0x1000 + i] = uint8_t(i + 1);
  reg(1, 0x54);
  reg(15, 1);
  set_dma(4, 0x1000, 0xC0);  // registers 21/22 hold the byte source
  command(VRAM_W | DMA, 0x2000);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(vdp()->vram[0x2000 + i], i + 1);
  EXPECT_EQ(vdp()->addr, 0x2004);
  EXPECT_EQ(vdp_get_dma_stall(), 0u);
  EXPECT_EQ(vdp()->dma_busy, 0);
}

TEST_F(VdpPorts, StatusFlagsAndHvCounter) {
  vdp()->vint_pending = 1;
  vdp()->sprite_overflow = 1;
  vdp()->sprite_collision = 1;
  vdp()->vblank = 1;
  vdp()->cmd_pending = 1;
  EXPECT_EQ(vdp_peek_status(vdp()), 0x36E8);
  EXPECT_EQ(vdp()->vint_pending, 1);
  EXPECT_EQ(vdp_read_status(vdp()), 0x36E8);
  EXPECT_EQ(vdp()->cmd_pending, 0);
  // F cleared, the sprite bits stay, the hblank bit toggles.
  EXPECT_EQ(vdp_read_status(vdp()), 0x3668 | 0x04);
  EXPECT_EQ(vdp_read_status(vdp()), 0x3668);

  vdp_begin_line(vdp(), 260);
  EXPECT_EQ(vdp()->hblank_toggle, 1);  // three status reads above
  EXPECT_EQ(vdp_read_hv(vdp()), 0x0400);
  vdp_read_status(vdp());
  EXPECT_EQ(vdp_read_hv(vdp()), 0x0480);
}

TEST_F(VdpPorts, LineStepRaisesInterrupts) {
  struct Case {
    uint8_t reg10;
    bool tall;
    std::vector<uint32_t> hint_lines;  // first few expected
    uint32_t vint_line;
  };
  const Case cases[] = {
      {0, false, {0, 1, 2, 3}, 224},
      {2, false, {2, 5, 8, 11}, 224},
      {2, true, {2, 5, 8, 11}, 240},
  };
  for (const Case& c : cases) {
    fake_reset();
    reg(0, 0x10);
    reg(1, uint8_t(0x60 | (c.tall ? 0x08 : 0)));
    reg(10, c.reg10);
    // The previous frame's blanking reloads the counter.
    for (uint32_t l = 224; l < 262; ++l) vdp_begin_line(vdp(), l);
    std::vector<uint32_t> hints;
    uint32_t vint = 0, last_hint = 0;
    for (uint32_t l = 0; l < 262; ++l) {
      const uint32_t bits = vdp_begin_line(vdp(), l);
      if (bits & VDP_LINE_HINT) {
        if (hints.size() < c.hint_lines.size()) hints.push_back(l);
        last_hint = l;
      }
      if (bits & VDP_LINE_VINT) vint = l;
      EXPECT_EQ(vdp()->vblank, l >= c.vint_line ? 1 : 0) << l;
    }
    EXPECT_EQ(hints, c.hint_lines);
    EXPECT_EQ(vint, c.vint_line);
    EXPECT_LT(last_hint, c.vint_line);
    EXPECT_EQ(vdp()->vint_pending, 1);
  }
  // Vertical interrupt disabled: F is still set, nothing is raised.
  fake_reset();
  reg(1, 0x40);
  uint32_t raised = 0;
  for (uint32_t l = 0; l < 262; ++l) raised |= vdp_begin_line(vdp(), l);
  EXPECT_EQ(raised & VDP_LINE_VINT, 0u);
  EXPECT_EQ(vdp()->vint_pending, 1);
}

}  // namespace VXM_TEST_FILE
}  // namespace
