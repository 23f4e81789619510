// Registers, VRAM clears and fills, text writers and the tile pattern
// builder: contracts, the DMA-busy poll and bad counts kept on the bus.
#include <algorithm>

#include "game/video/tests/video_fixture.h"

namespace {
namespace VXM_TEST_FILE {

class WritersTest : public VideoTest {};

TEST_F(WritersTest, ScreenWidthRequests) {
  struct Case { uint16_t request; int written; } cases[] = {{0, -1}, {1, 0x8C00}, {2, 0x8C81}, {0xFFFF, 0x8C81}};
  for (const Case& c : cases) {
    clear_log();
    ram_w16(ram::vdp_mode4_shadow, 0x1234);
    ram_w16(ram::screen_width_request, c.request);
    call(at::gfx_apply_screen_width);
    if (c.written < 0) {
      EXPECT_TRUE(log().empty());
      EXPECT_EQ(ram16(ram::vdp_mode4_shadow), 0x1234);
    } else {
      EXPECT_EQ(log(), (std::vector<DevAccess>{{'W', CTRL, static_cast<uint32_t>(c.written)}}));
      EXPECT_EQ(ram16(ram::vdp_mode4_shadow), c.written);
    }
    EXPECT_EQ(ram16(ram::screen_width_request), 0);
  }
}

TEST_F(WritersTest, RegisterTableAndShadow) {
  for (uint32_t i = 0; i < 15; ++i) rom_w16(rom::VDP_REGISTER_TABLE + 2 * i, 0x8000 + 0x100 * ((i * 7) % 24) + i);
  call(at::gfx_init_vdp_registers);
  ASSERT_EQ(log().size(), 15u);
  for (uint32_t i = 0; i < 15; ++i) EXPECT_EQ(log()[i].value, 0x8000 + 0x100 * ((i * 7) % 24) + i);
  for (uint32_t i = 0; i < 10; ++i) EXPECT_EQ(ram8(ram::vdp_register_shadow + i), g_machine.rom_image[rom::VDP_REGISTER_TABLE + i]);
}

TEST_F(WritersTest, DisplayOffBlacksTheBackdropFirst) {
  call(at::gfx_display_off);
  EXPECT_EQ(log(), (std::vector<DevAccess>{{'L', CTRL, 0xC0000000}, {'W', DATA, 0}, {'W', CTRL, TEST_MODE2 & 0xFFBF}}));
  clear_log();
  call(at::gfx_display_on);
  EXPECT_EQ(log(), (std::vector<DevAccess>{{'W', CTRL, TEST_MODE2}}));
}

TEST_F(WritersTest, ClearVramThroughTheModel) {
  ram_w32(ram::sprite_table_buffer, 0xFFFFFFFF);
  call(at::gfx_clear_vram);
  VdpModel m = vdp();
  EXPECT_EQ(m.cram[0], 0);
  EXPECT_EQ(m.cram[1], 0x0EEE);
  for (uint32_t a = 0xB000; a < 0xBE00; a += 2) ASSERT_EQ(m.vram16(a), 0) << a;
  for (uint32_t a = 0xC000; a < 0x10000; a += 2) ASSERT_EQ(m.vram16(a), 0) << a;
  EXPECT_EQ(m.vram16(0xAC00), 0);
  EXPECT_EQ(m.vram16(0xAC04), 0xA5A5);
  EXPECT_EQ(m.vram16(0xA802), 0);
  for (uint16_t v : m.vsram) EXPECT_EQ(v, 0);
  EXPECT_EQ(m.reg[15], 2);
  EXPECT_EQ(m.reg[1], TEST_MODE2 & 0xFF);
  EXPECT_EQ(ram32(ram::sprite_table_buffer), 0u);
}

TEST_F(WritersTest, PlaneRowFillsAndWordFills) {
  call(at::gfx_fill_plane_a_top);
  VdpModel m = vdp();
  for (uint32_t a = 0xC000; a < 0xD000; a += 2) ASSERT_EQ(m.vram16(a), 0x0020);
  EXPECT_EQ(m.vram16(0xD000), 0xA5A5);
  for (uint16_t count : {0, 31}) {
    clear_log();
    cpu().d[5] = 0x40000000;
    cpu().d[6] = 0x1234;
    cpu().d[7] = count;
    call(at::gfx_fill_vram_words);
    EXPECT_EQ(log_at(DATA).size(), count + 1u);
    EXPECT_EQ(cpu().d[7] & 0xFFFF, 0xFFFFu);
  }
}

// The DMA fill polls the status word until DMA is no longer busy: the
// fixture answers busy for N reads; a device that never ends stops the
// poll after its limit instead of hanging the game.
TEST_F(WritersTest, DmaFillPollsTheBusyBit) {
  for (int busy : {0, 3, 1000000}) {
    fake_devices_reset();
    fake_devices().vdp_busy_reads = busy;
    call(at::gfx_dma_clear_plane_a);
    size_t reads = static_cast<size_t>(std::count_if(log().begin(), log().end(), [](const DevAccess& a) {
      return a.op == 'r' && a.address == 0xC00004;
    }));
    EXPECT_EQ(reads, busy < 1000 ? static_cast<size_t>(busy + 1) : size_t{0x10000});
    EXPECT_EQ(log().back(), (DevAccess{'W', CTRL, 0x8F02}));
    EXPECT_EQ(cpu().d[5], 0x40000083u);
  }
}

TEST_F(WritersTest, TileStrings) {
  const uint32_t list = 0x032000;
  // column 2 row 3 attr $80: $41 $42; $FE; column 63 row 0 attr $20: $10 $11 (wraps to row 1); $FE;
  // column 0 row 64 attr $60: $33 (plane B's first cell); $FE; column 255 row 255 attr $07: $34
  // (the address wraps past $FFFF); $FE $FE.. $FF
  rom_bytes(list, {2, 3, 0x80, 0x41, 0x42, 0xFE, 63, 0, 0x20, 0x10, 0x11, 0xFE, 0, 64, 0x60, 0x33, 0xFE,
                   255, 255, 0x07, 0x34, 0xFE, 1, 1, 0, 0xFE, 0, 0, 0, 0xFF});
  for (uint16_t erase : {0, 1}) {
    clear_log();
    cpu().a[0] = list;
    cpu().d[4] = erase;
    cpu().sr = 0x2700;
    call(at::gfx_draw_tile_strings);
    VdpModel m = vdp();
    EXPECT_EQ(m.vram16(0xC184), erase ? 0 : 0x8041);
    EXPECT_EQ(m.vram16(0xC186), erase ? 0 : 0x8042);
    EXPECT_EQ(m.vram16(0xC07E), erase ? 0 : 0x2010);
    EXPECT_EQ(m.vram16(0xC080), erase ? 0 : 0x2011) << "column 64 is the first cell of the next row";
    EXPECT_EQ(m.vram16(0xE000), erase ? 0 : 0x6033) << "row 64 reaches plane B";
    EXPECT_EQ(m.vram16(0x417E), erase ? 0 : 0x0734) << "$C000 + 128 x 255 + 2 x 255, modulo 65,536";
    EXPECT_EQ(log_at(DATA).size(), 6u);
    EXPECT_EQ(cpu().sr & 0x0700, 0);
    EXPECT_EQ(cpu().a[0], list + 30);
    EXPECT_EQ(cpu().d[7], 0xFFu);
  }
}

// Numbered texts through the table: a forward and a backward offset, the
// erase flag from D6 (cleared by the plain entry), and a record that starts
// another with $FE.
TEST_F(WritersTest, NumberedTextsThroughTheTextTable) {
  const uint32_t before_table = rom::TEXT_TABLE - 0x2A8;
  rom_w16(rom::TEXT_TABLE + 0, 0x0010);
  rom_w16(rom::TEXT_TABLE + 2, static_cast<uint16_t>(before_table - rom::TEXT_TABLE));
  rom_bytes(rom::TEXT_TABLE + 0x10, {1, 2, 0x41, 0x42, 0xFE, 5, 0, 0x43, 0xFF});
  rom_bytes(before_table, {0, 63, 0x7F, 0xFF});
  struct Case {
    uint32_t entry;
    uint16_t number, erase;
    uint32_t end;
    std::vector<std::pair<uint32_t, uint16_t>> cells;
  } cases[] = {
      {at::gfx_draw_text, 0, 0, rom::TEXT_TABLE + 0x19, {{0xC102, 0x41}, {0xC104, 0x42}, {0xC00A, 0x43}}},
      {at::gfx_draw_text, 0, 1, rom::TEXT_TABLE + 0x19, {{0xC102, 0}, {0xC104, 0}, {0xC00A, 0}}},
      {at::gfx_draw_text_plain, 0, 1, rom::TEXT_TABLE + 0x19, {{0xC102, 0x41}, {0xC104, 0x42}, {0xC00A, 0x43}}},
      {at::gfx_draw_text, 1, 0, before_table + 4, {{0xDF80, 0x7F}}},
  };
  for (const Case& c : cases) {
    clear_log();
    cpu().d[7] = c.number;
    cpu().d[6] = c.erase;
    cpu().sr = 0x2700;
    call(c.entry);
    VdpModel m = vdp();
    for (auto [address, word] : c.cells) EXPECT_EQ(m.vram16(address), word) << c.number << " " << std::hex << address;
    EXPECT_EQ(log_at(DATA).size(), c.cells.size()) << c.number;
    EXPECT_EQ(cpu().a[0], c.end) << c.number;
    EXPECT_EQ(cpu().d[4] & 0xFFFF, c.entry == at::gfx_draw_text_plain ? 0u : c.erase);
    EXPECT_EQ(cpu().d[7], 0xFFu);
    EXPECT_EQ(cpu().sr & 0x0700, 0);
  }
}

// A tile run: one cell per byte with the attribute byte above it, two VRAM
// bytes apart, up to the $FF.
TEST_F(WritersTest, TileRunDrawsItsBytesUpToTheEndMark) {
  rom_bytes(0x040100, {0x10, 0xFE, 0xFF, 0x12});
  cpu().a[0] = 0x040100;
  cpu().d[3] = 0x20;
  cpu().d[4] = 0;
  cpu().d[5] = 0xC100;
  call(at::gfx_draw_tiles_at);
  VdpModel m = vdp();
  EXPECT_EQ(m.vram16(0xC100), 0x2010);
  EXPECT_EQ(m.vram16(0xC102), 0x20FE) << "$FE is a tile like any other";
  EXPECT_EQ(log_at(DATA).size(), 2u);
  EXPECT_EQ(cpu().a[0], 0x040103u);
  EXPECT_EQ(cpu().d[3] & 0xFFFF, 0x2000u);
  EXPECT_EQ(cpu().d[5] & 0xFFFF, 0xC104u);
  EXPECT_EQ(cpu().d[7], 0xFFu);
}

// A list that never ends stops after the cell limit; all its writes go to
// the VDP ports.
TEST_F(WritersTest, TileRunWithoutEndMarkStops) {
  RamSnapshot before = ram_snapshot();
  cpu().a[0] = 0x040000;  // $4AFC filler: cells $4A and $FC, never $FF
  cpu().d[3] = 0;
  cpu().d[4] = 0;
  cpu().d[5] = 0xC000;
  call(at::gfx_draw_tiles_at);
  EXPECT_EQ(log_at(DATA).size(), size_t{0x10000});
  EXPECT_TRUE(ram_changes_outside(before, {{0xFFFD00, 0xFFFDFF}}).empty());
}

// The tile-string and text-record walks stop after the same cell limit:
// A0 is left just past the last cell drawn and interrupts are open again.
TEST_F(WritersTest, TextWalksWithoutEndMarkStop) {
  struct Case { uint32_t entry; uint32_t header; } cases[] = {
      {at::gfx_draw_tile_string_cont, 0},  // column, row and attribute in D5, D6, D3
      {at::gfx_draw_text_records, 2},      // reads its column and row first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    clear_log();
    RamSnapshot before = ram_snapshot();
    cpu().a[0] = 0x040000;  // $4AFC filler: cells $4A and $FC, never $FE or $FF
    cpu().d[3] = 0;
    cpu().d[4] = 0;
    cpu().d[5] = 0;
    cpu().d[6] = 0;
    cpu().sr = 0x2700;
    call(c.entry);
    EXPECT_EQ(log_at(DATA).size(), size_t{0x10000});
    EXPECT_EQ(cpu().a[0], 0x040000 + c.header + 0x10000);
    EXPECT_EQ(cpu().sr & 0x0700, 0);
    EXPECT_TRUE(ram_changes_outside(before, {STACK_BYTES}).empty());
  }
}

// The pattern builder with a stand-in for the read-back that keeps its
// contract (32 bytes at A5, A5 advanced, D7 = $FFFF).
class PatternsTest : public VideoTest {
 protected:
  void SetUp() override {
    VideoTest::SetUp();
    replace(at::gfx_read_vram_words, [this] {
      readback_command = cpu().d[5];
      for (uint32_t i = 0; i < 32; ++i) ram_w8(cpu().a[5] + i, 0x10 * (i % 16) + (i / 2));
      cpu().a[5] += 32;
      cpu().d[7] |= 0xFFFF;
    });
    install();
    for (uint32_t i = 0; i < 48; ++i) ram_w16(0xFF2000 + 2 * i, 0xA000 | (0x100 + i));
    rom_w32(rom::TILE_ROW_TABLE + 0, at::tile_row_solid);
    rom_w32(rom::TILE_ROW_TABLE + 4, at::tile_row_half);
    rom_w32(rom::TILE_ROW_TABLE + 8, at::tile_row_half);
    rom_w32(rom::TILE_ROW_TABLE + 12, at::tile_row_solid);
  }
  void build(uint16_t position) {
    cpu().a[1] = 0xFFFFC100;
    cpu().a[2] = 0xFF2000;
    cpu().d[4] = 0x300;
    cpu().d[5] = position;
    call(at::tile_build_patterns);
  }
  uint32_t readback_command = 0;
};

TEST_F(PatternsTest, RowCellsAndQueuedTransfers) {
  struct Case { uint16_t position; uint32_t copied; } cases[] = {{0, 0}, {12, 1}, {312, 39}, {317, 39}, {320, 40}};
  for (const Case& c : cases) {
    call(at::dma_flush_queue);
    build(c.position);
    for (uint32_t i = 0; i < 40; ++i) {
      uint16_t want = i < c.copied ? 0xA000 | (0x100 + i) : i == c.copied ? 0xA300 : 0xA301;
      ASSERT_EQ(ram16(ram::picture_timer + 2 * i), want) << c.position << " cell " << i;
    }
    EXPECT_EQ(readback_command, (((0x100 + c.copied) * 32) << 16)) << c.position;
    EXPECT_EQ(ram16(ram::dma_queue), 2);
    EXPECT_EQ(ram32(ram::dma_queue + 2), ram::tile_patterns);
    EXPECT_EQ(ram32(ram::dma_queue + 6), 0x300u * 32);
    EXPECT_EQ(ram32(ram::dma_queue + 14), ram::picture_timer);
    EXPECT_EQ(ram32(ram::dma_queue + 18), 0xC100u);
    EXPECT_EQ(ram16(ram::dma_queue + 22), 40);
  }
}

// Position 12 is sub-position 2 (a half row through the table): tile D4 + 1
// is all the colour of pixel 4; tile D4 keeps pixels 0-3 of the read-back.
TEST_F(PatternsTest, GeneratedPatternsFollowTheTable) {
  build(12);
  for (uint32_t row = 0; row < 8; ++row) {
    uint8_t sample = static_cast<uint8_t>(ram8(ram::tile_readback + 4 * row + 2) & 0xF0);
    sample |= sample >> 4;
    for (uint32_t b = 0; b < 4; ++b) EXPECT_EQ(ram8(ram::tile_patterns + 32 + 4 * row + b), sample) << row;
    EXPECT_EQ(ram16(ram::tile_patterns + 4 * row), ram16(ram::tile_readback + 4 * row));
    EXPECT_EQ(ram8(ram::tile_patterns + 4 * row + 2), sample);
  }
  // The same position with the table permuted: sub-position 2 now solid,
  // and the first read-back row is sampled for every row.
  rom_w32(rom::TILE_ROW_TABLE + 8, at::tile_row_solid);
  build(12);
  uint8_t first = static_cast<uint8_t>((ram8(ram::tile_readback + 2) & 0xF0) | (ram8(ram::tile_readback + 2) >> 4));
  for (uint32_t i = 0; i < 64; ++i) EXPECT_EQ(ram8(ram::tile_patterns + i), first) << i;
}

// A reveal position far past the row copies many list words: they land in
// RAM through the bus and nothing outside the 24-bit bus is touched.
TEST_F(PatternsTest, PositionPastTheRowStaysOnTheBus) {
  ram_w16(0xFF7000, 0x5A5A);
  build(0xFFFF);
  EXPECT_EQ(ram16(ram::picture_timer + 2 * 39), 0xA000 | (0x100 + 39));
  EXPECT_EQ(ram16(0xFF7000), 0x5A5A);
  EXPECT_EQ(cpu().a[2], 0xFF2000u + 2 * (0xFFFF >> 3));
}

TEST_F(WritersTest, VramReadCopiesTheCountedWordsToRam) {
  for (uint32_t i = 0; i < 8; ++i) {
    fake_devices().vram[0x1200 + 2 * i] = static_cast<uint8_t>(0x10 + i);
    fake_devices().vram[0x1200 + 2 * i + 1] = static_cast<uint8_t>(0xA0 + i);
  }
  fake_devices().vdp_regs[15] = 2;
  struct Case {
    uint32_t d7;
    int words;
  } cases[] = {{0, 1}, {3, 4}, {0xABCD0002, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d7);
    for (uint32_t i = 0; i < 6; ++i) ram_w16(0xFF0100 + 2 * i, 0x5555);
    clear_log();
    cpu().d[5] = 0x12000000;  // VRAM read from $1200
    cpu().d[7] = c.d7;
    cpu().a[5] = 0xFFFF0100;
    call(at::gfx_read_vram_words);
    std::vector<DevAccess> want{{'L', CTRL, 0x12000000}};
    for (int i = 0; i < c.words; ++i) {
      want.push_back({'r', DATA, static_cast<uint32_t>(0x10A0 + 0x101 * i)});
      EXPECT_EQ(ram16(0xFF0100 + 2 * static_cast<uint32_t>(i)), 0x10A0 + 0x101 * i);
    }
    EXPECT_EQ(log(), want);
    EXPECT_EQ(ram16(0xFF0100 + 2 * static_cast<uint32_t>(c.words)), 0x5555) << "nothing past the count";
    EXPECT_EQ(cpu().a[5], 0xFFFF0100u + 2 * static_cast<uint32_t>(c.words));
    EXPECT_EQ(cpu().d[7], (c.d7 & 0xFFFF0000) | 0xFFFF);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
