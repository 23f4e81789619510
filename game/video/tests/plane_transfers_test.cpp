// Plane transfers: which DMAs the vertical blank makes per geometry, each
// ending with its first word written again, and the full redraw's rows.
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
  // The DMA starts (second command words) and the hand-written first words.
  std::vector<uint32_t> transfers() const {
    std::vector<uint32_t> out;
    const auto l = log_words(fake_devices().log);
    for (size_t i = 0; i < l.size(); ++i)
      if (l[i].op == 'W' && l[i].address == DATA) out.push_back(l[i].value);
    return out;
  }
};

TEST_F(PlaneTransfersTest, VerticalBlankTransfersByGeometry) {
  struct Case { uint16_t geometry; std::vector<uint32_t> first_words; } cases[] = {
      {3, {0x1111, 0x2000, 0x2001, 0x2002, 0x2003}},
      {2, {0x2000, 0x2001, 0x2002, 0x2003}},
      {9, {}},
      {1, {}}};
  for (const Case& c : cases) {
    clear_log();
    ram_w16(ram::scroll_geometry, c.geometry);
    call(at::plane_vblank_dma);
    EXPECT_EQ(transfers(), c.first_words) << c.geometry;
    if (!c.first_words.empty()) {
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

}  // namespace VXM_TEST_FILE
}  // namespace
