// Plane transfers: which DMAs the vertical blank makes per geometry, each
// ending with its first word written again, and the full redraw's rows,
// built from the layout and sent one by one.
#include "game/common/ram_map.h"
#include "game/common/rom_tables.h"
#include "game/video/tests/video_fixture.h"

namespace {
namespace VXM_TEST_FILE {

class PlaneTransfersTest : public VideoTest {
 protected:
  void SetUp() override {
    VideoTest::SetUp();
    install();
    ram_w16(ram::vdp_mode2_shadow, 0x8164);
    ram_w32(ram::stream_row_command, 0x40000083);
    ram_w16(ram::stream_row_buffer, 0x1111);
    for (uint32_t k = 0; k < 4; ++k) {
      ram_w32(ram::stream_column_commands + 4 * k, 0x40100083 + (k << 17));
      ram_w16(ram::stream_column_buffer + 128 * k, 0x2000 + k);
      rom_w32(rom::STREAM_COLUMN_SOURCE_TABLE + 6 * k, 0x96DB9540 + 64 * k);
      rom_w16(rom::STREAM_COLUMN_SOURCE_TABLE + 6 * k + 4, 0x977F);
    }
  }
  // The control-port words of one transfer from 68000 memory: DMA on, the
  // length and source registers, the command (its second word starts the
  // DMA), DMA off, then the command once more for the first word by hand.
  static void expect_transfer(std::vector<DevAccess>& out, uint32_t length, uint32_t source, uint16_t source_high,
                              uint32_t command) {
    auto long_write = [&out](uint32_t v) {
      out.push_back(w(CTRL, v >> 16));
      out.push_back(w(CTRL + 2, v & 0xFFFF));
    };
    out.push_back(w(CTRL, TEST_MODE2 | 0x10));
    long_write(length);
    long_write(source);
    out.push_back(w(CTRL, source_high));
    out.push_back(w(CTRL, command >> 16));
    out.push_back(w(CTRL, command & 0xFFFF));
    out.push_back(w(CTRL, TEST_MODE2));
    long_write(command);
  }
  static void expect_row_transfer(std::vector<DevAccess>& out, uint32_t command) {
    expect_transfer(out, 0x94019300, 0x96DB9540, 0x977F, command);
  }
  // The hand-written first words.
  std::vector<uint32_t> transfers() const {
    std::vector<uint32_t> out;
    const auto l = log_words(fake_devices().log);
    for (size_t i = 0; i < l.size(); ++i)
      if (l[i].op == 'W' && l[i].address == DATA) out.push_back(l[i].value);
    return out;
  }
};

TEST_F(PlaneTransfersTest, VerticalBlankTransfersByGeometry) {
  struct Case { uint16_t geometry; bool row; std::vector<uint32_t> first_words; } cases[] = {
      {3, true, {0x1111, 0x2000, 0x2001, 0x2002, 0x2003}},
      {2, false, {0x2000, 0x2001, 0x2002, 0x2003}},
      {9, false, {}},
      {1, false, {}}};
  for (const Case& c : cases) {
    clear_log();
    ram_w16(ram::scroll_geometry, c.geometry);
    call(at::plane_vblank_dma);
    EXPECT_EQ(transfers(), c.first_words) << c.geometry;
    if (!c.first_words.empty()) {
      // The row under the auto-increment left in force, the columns one
      // plane row (128 bytes) apart, then 2 again.
      std::vector<DevAccess> control;
      if (c.row) expect_row_transfer(control, 0x40000083);
      control.push_back(w(CTRL, 0x8F80));
      for (uint32_t k = 0; k < 4; ++k)
        expect_transfer(control, 0x94009340, 0x96DB9540 + 64 * k, 0x977F, 0x40100083 + (k << 17));
      control.push_back(w(CTRL, 0x8F02));
      EXPECT_EQ(log_at(CTRL), control) << c.geometry;
      EXPECT_EQ(log().back(), (DevAccess{'W', CTRL, 0x8F02})) << "auto-increment 2 afterwards";
    } else {
      EXPECT_TRUE(log().empty());
    }
  }
}

TEST_F(PlaneTransfersTest, RedrawAllDrawsEightRowsAndUnmasks) {
  for (int i = 0; i < 8; ++i) rom_w16(rom::REDRAW_ROW_OFFSET_TABLE + 2 * i, uint16_t(32 * i - 32));
  std::vector<uint32_t> ys;
  replace(at::plane_redraw_row, [&ys] { ys.push_back(g_machine.cpu.d[1]); });
  install();
  ram_w16(ram::camera_x, 0x0120);
  ram_w16(ram::camera_y, 0x0200);
  for (uint16_t geometry : {2, 9}) {
    ys.clear();
    ram_w16(ram::scroll_geometry, geometry);
    cpu().sr = 0x2300;
    call(at::plane_redraw_all);
    EXPECT_EQ(ys, (std::vector<uint32_t>{0x200 + 192, 0x200 + 160, 0x200 + 128, 0x200 + 96, 0x200 + 64, 0x200 + 32,
                                         0x200, 0x200 - 32}));
    EXPECT_EQ(cpu().sr & 0x0700, 0);
  }
  ys.clear();
  ram_w16(ram::scroll_geometry, 1);
  call(at::plane_redraw_all);
  EXPECT_TRUE(ys.empty());
}

// One row of the redraw, built for real from a 32 x 8-block layout whose
// block numbers and cell words name their own position: x - 32 under the x
// mask picks the first layout column (c) and plane block column (q), 12
// blocks are expanded with c wrapping under the column mask and q at 16, the
// command comes from the unmasked y, and the row goes out as one transfer.
TEST_F(PlaneTransfersTest, RedrawRowBuildsTwelveBlocksAndSendsThem) {
  constexpr uint32_t STRIDE = 32;
  auto cell_word = [](uint32_t block, uint32_t cell) { return static_cast<uint16_t>(block << 4 | cell); };
  replace(ram::layout_index_code, [] {  // block row x stride, D0 and D3 kept
    uint32_t& d1 = g_machine.cpu.d[1];
    d1 = (d1 & 0xFFFF0000) | (((d1 & 0xFFFF) >> 5) * STRIDE);
  });
  install();
  for (uint32_t b = 0; b < 256; ++b) {
    ram_w8(ram::alt_layout + b, b);
    for (uint32_t i = 0; i < 16; ++i) ram_w16(ram::stage_block_defs + 32 * b + 2 * i, cell_word(b, i));
  }
  for (uint32_t n = 0; n < 16; ++n) rom_w32(rom::STREAM_ROW_COMMAND_TABLE + 4 * n, 0x40000083 | (n << 24));
  ram_w32(ram::layout_ptr, ram::alt_layout);
  ram_w32(ram::block_defs_ptr, ram::stage_block_defs);
  ram_w16(ram::layout_masks, 0x03FF);      // x: 32 block columns
  ram_w16(ram::layout_masks + 2, 0x00FF);  // y: 8 block rows
  ram_w16(ram::layout_column_mask, 0x001F);

  struct Case {
    const char* name;
    uint16_t x, y;
    uint32_t c, q, layout_row, command_row;
  } cases[] = {
      // x - 32 = $FFF0, masked to $3F0: the last layout column, plane column 15
      {"left of 0", 16, 0x01C0, 31, 15, 6, 14},
      {"inside", 0x02C0, 0x0040, 21, 5, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (uint32_t a = ram::stream_row_buffer; a < ram::stream_row_buffer + 512; a += 2) ram_w16(a, 0xA5A5);
    clear_log();
    cpu().d[0] = c.x;
    cpu().d[1] = c.y;
    call(at::plane_redraw_row);
    std::vector<bool> filled(16, false);
    for (uint32_t j = 0; j < 12; ++j) {
      const uint32_t b = c.layout_row * STRIDE + (c.c + j) % STRIDE;
      const uint32_t pq = (c.q + j) % 16;
      filled[pq] = true;
      for (uint32_t k = 0; k < 4; ++k)
        for (uint32_t cell = 0; cell < 4; ++cell)
          ASSERT_EQ(ram16(ram::stream_row_buffer + 128 * k + 2 * (4 * pq + cell)), cell_word(b, 4 * k + cell))
              << "block " << j << " row " << k << " cell " << cell;
    }
    for (uint32_t pq = 0; pq < 16; ++pq)
      for (uint32_t k = 0; k < 4 && !filled[pq]; ++k)
        ASSERT_EQ(ram16(ram::stream_row_buffer + 128 * k + 8 * pq), 0xA5A5u) << "plane column " << pq << " not drawn";
    const uint32_t command = 0x40000083 | (c.command_row << 24);
    EXPECT_EQ(ram32(ram::stream_row_command), command);
    std::vector<DevAccess> control;
    expect_row_transfer(control, command);
    EXPECT_EQ(log_at(CTRL), control);
    EXPECT_EQ(transfers(), std::vector<uint32_t>{ram16(ram::stream_row_buffer)});
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
