// Plane streaming on a synthetic 16 x 16-block layout whose block numbers and
// cell words name their own position, so every word of the stream buffers
// shows which layout block and cell it came from.
#include <cstring>

#include "game/common/ram_map.h"
#include "game/common/rom_tables.h"
#include "game/video/tests/video_fixture.h"

namespace {
namespace VXM_TEST_FILE {
constexpr uint16_t STRIDE = 16;

uint16_t cell_word(uint32_t block, uint32_t cell) { return static_cast<uint16_t>(block << 4 | cell); }

class PlaneStreamingTest : public VideoTest {
 protected:
  void SetUp() override {
    VideoTest::SetUp();
    // The stage's row-offset code: block row × stride, D0 and D3 kept.
    replace(ram::layout_index_code, [] {
      uint32_t& d1 = g_machine.cpu.d[1];
      d1 = (d1 & 0xFFFF0000) | (((d1 & 0xFFFF) >> 5) * STRIDE);
    });
    install();
    for (uint32_t row = 0; row < 16; ++row)
      for (uint32_t col = 0; col < 16; ++col) ram_w8(ram::alt_layout + row * STRIDE + col, row * 16 + col);
    for (uint32_t b = 0; b < 256; ++b)
      for (uint32_t i = 0; i < 16; ++i) ram_w16(ram::stage_block_defs + 32 * b + 2 * i, cell_word(b, i));
    for (uint32_t n = 0; n < 16; ++n) rom_w32(rom::STREAM_ROW_COMMAND_TABLE + 4 * n, 0xAB000000 | n);
    for (uint32_t m = 0; m < 16; ++m)
      for (uint32_t j = 0; j < 4; ++j) rom_w32(rom::STREAM_COLUMN_COMMAND_TABLE + 16 * m + 4 * j, 0xCD000000 | m << 8 | j);
    ram_w32(ram::layout_ptr, ram::alt_layout);
    ram_w32(ram::block_defs_ptr, ram::stage_block_defs);
    ram_w16(ram::layout_masks, 0x01FF);
    ram_w16(ram::layout_masks + 2, 0x01FF);
    ram_w16(ram::layout_row_step, STRIDE);
    ram_w16(ram::layout_offset_mask, 0x00FF);
    ram_w16(ram::layout_column_mask, 0x000F);
    ram_w16(ram::scroll_geometry, 3);
    ram_w16(ram::screen_origin, 0xFF80);
    ram_w16(ram::screen_origin + 4, 0xFF80);
    for (uint32_t a = ram::stream_column_buffer; a < ram::stream_row_buffer + 512; a += 2) ram_w16(a, 0xA5A5);
  }

  void camera(uint16_t x, uint16_t y, int16_t dx, int16_t dy) {
    ram_w16(ram::camera_x, x);
    ram_w16(ram::camera_y, y);
    ram_w16(ram::camera_dx, static_cast<uint16_t>(dx));
    ram_w16(ram::camera_dy, static_cast<uint16_t>(dy));
  }

  // The column buffer as the layout says it must be: `blocks` blocks from
  // layout column `col`, layout row `row` and plane block row `p` down.
  void expect_column(uint32_t col, uint32_t row, uint32_t p, int blocks) {
    for (int i = 0; i < blocks; ++i) {
      uint32_t b = ((row + i) % 16) * 16 + col;
      uint32_t pr = (p + i) % 16;
      for (uint32_t k = 0; k < 4; ++k)
        for (uint32_t r = 0; r < 4; ++r)
          ASSERT_EQ(ram16(ram::stream_column_buffer + 128 * k + 2 * (4 * pr + r)), cell_word(b, 4 * r + k))
              << "block " << i << " column " << k << " row " << r;
    }
  }
  void expect_row(uint32_t row, uint32_t col, uint32_t q) {
    for (uint32_t j = 0; j < 12; ++j) {
      uint32_t b = row * 16 + (col + j) % 16;
      uint32_t pq = (q + j) % 16;
      for (uint32_t k = 0; k < 4; ++k)
        for (uint32_t c = 0; c < 4; ++c)
          ASSERT_EQ(ram16(ram::stream_row_buffer + 128 * k + 2 * (4 * pq + c)), cell_word(b, 4 * k + c))
              << "block " << j << " row " << k << " cell " << c;
    }
  }
  void expect_commands(uint32_t plane_row, uint32_t plane_col) {
    EXPECT_EQ(ram32(ram::stream_row_command), 0xAB000000 | plane_row);
    for (uint32_t j = 0; j < 4; ++j)
      EXPECT_EQ(ram32(ram::stream_column_commands + 4 * j), 0xCD000000 | plane_col << 8 | j);
  }
};

// Leading edges by camera position and direction, wraps of the 16-bit
// positions, of the layout and of the plane.
TEST_F(PlaneStreamingTest, EdgesAndWraps) {
  struct Case {
    const char* name;
    uint16_t x, y;
    int16_t dx, dy;
    uint32_t col, row, p;          // column: layout column, first layout row, first plane row
    uint32_t row_row, row_col, q;  // row: layout row, first layout column, first plane column
    uint32_t cmd_row, cmd_col;
  } cases[] = {
      // still: the column right of the screen, the row below it
      {"still", 100, 40, 0, 0, 420 >> 5, 1, 1, (264 >> 5), 68 >> 5, 2, 264 >> 5, 420 >> 5},
      // moving left and up: one block left of the screen, the top line's row
      {"left and up", 100, 40, -3, -2, 68 >> 5, 1, 1, 1, 2, 2, 1, 2},
      // x - 32 wraps below 0 to $FFE0 + 16, masked to block column 15
      {"left of 0", 16, 0, -1, 0, 15, 0, 0, 7, 15, 15, 7, 15},
      // plane block row 12: rows 12-15 then 0-3, layout rows wrapping too
      {"plane and layout wrap", 200, 400, 0, 0, (520 & 0x1FF) >> 5, 12, 12, (624 & 0x1FF) >> 5, 5, 5,
       (624 & 0x1E0) >> 5, (520 & 0x1E0) >> 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    camera(c.x, c.y, c.dx, c.dy);
    call(at::plane_stream);
    expect_column(c.col, c.row, c.p, 8);
    expect_row(c.row_row, c.row_col, c.q);
    expect_commands(c.cmd_row, c.cmd_col);
  }
}

TEST_F(PlaneStreamingTest, FullHeightColumnFillsTheWholePlaneColumn) {
  ram_w16(ram::plane_stream_flag, 1);
  camera(100, 40, 0, 0);
  call(at::plane_stream);
  expect_column(13, 1, 1, 16);
}

TEST_F(PlaneStreamingTest, ScreenOriginMovesByTheCamera) {
  camera(0x0123, 0x0045, 0, 0);
  call(at::plane_stream);
  EXPECT_EQ(ram16(ram::screen_origin), (0xFF80 + 0x0123) & 0xFFFF);
  EXPECT_EQ(ram16(ram::screen_origin + 4), (0xFF80 + 0x0045) & 0xFFFF);
}

// Geometry 2 streams columns only; 9 and above move the origin and build
// nothing; 0 and 1 change nothing at all.
TEST_F(PlaneStreamingTest, GeometriesThatStreamLessOrNothing) {
  camera(100, 40, 0, 0);
  ram_w16(ram::scroll_geometry, 2);
  call(at::plane_stream);
  expect_column(13, 1, 1, 8);
  for (uint32_t a = ram::stream_row_buffer; a < ram::stream_row_buffer + 512; a += 2) ASSERT_EQ(ram16(a), 0xA5A5);
  expect_commands(8, 13);

  for (uint16_t geometry : {9, 12}) {
    ram_w16(ram::scroll_geometry, geometry);
    RamSnapshot before = ram_snapshot();
    call(at::plane_stream);
    EXPECT_TRUE(ram_changes_outside(before, {{ram::screen_origin, ram::screen_origin + 5}, {0xFFFDF0, 0xFFFDFF}}).empty());
    EXPECT_NE(ram_changes(before).size(), 0u);
  }
  for (uint16_t geometry : {0, 1, 0xFFFF}) {
    ram_w16(ram::scroll_geometry, geometry);
    RamSnapshot before = ram_snapshot();
    call(at::plane_stream);
    EXPECT_TRUE(ram_changes_outside(before, {{0xFFFDF0, 0xFFFDFF}}).empty()) << geometry;
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
