// The scroll-table upload: the whole-screen values by port writes in mode
// 0, and each DMA variant replayed into a VDP model: what lands in VSRAM
// and in the horizontal scroll table at $AC00, the mask and the
// auto-increment after it, and the modes that upload nothing.
#include <algorithm>

#include "game/camera/tests/camera_fixture.h"
#include "game/video/tests/video_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr uint32_t HSCROLL_VRAM = 0xAC00;
constexpr uint32_t TABLE_B = ram::hscroll_table + 0x400;

class UploadTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    ram_w16(ram::scroll_geometry, 3);
    for (uint32_t i = 0; i < 0x400; ++i) ram_w16(ram::hscroll_table + 2 * i, 0x1000 + i);
    for (uint32_t i = 0; i < 64; ++i) ram_w16(ram::vscroll_values + 2 * i, 0x0300 + i);
  }
  // Mode n's table word leads to `variant`.
  void mode(uint16_t n, uint32_t variant) {
    image().word(rom::SCROLL_UPLOAD_TABLE + 2u * n, variant - rom::SCROLL_UPLOAD_TABLE);
    ram_w16(ram::scroll_mode, n);
  }
  VdpModel upload(uint16_t sr = 0x2300) {
    cpu().sr = sr;
    clear_log();
    call(at::scroll_upload_tables);
    EXPECT_EQ(cpu().sr & 0x0700, sr & 0x0700) << "the interrupt mask of the entry";
    EXPECT_EQ(cpu().a[7], 0xFFFFFE00u);
    VdpModel m;
    m.reg[1] = 0x64;
    m.apply(log());
    return m;
  }
};

DevAccess W(uint32_t a, uint32_t v) { return {'W', a, v}; }

TEST_F(UploadTest, ModeZeroWritesTwoVerticalAndTwoHorizontalWordsThroughThePorts) {
  ram_w16(ram::scroll_mode, 0);
  upload();
  const std::vector<DevAccess> expected = {
      {'L', 0xC00004, 0x40000010}, W(0xC00000, 0x0300), W(0xC00000, 0x0301),
      {'L', 0xC00004, 0x6C000002}, W(0xC00000, 0x1000), W(0xC00000, 0x1001)};
  EXPECT_EQ(log(), expected);
}

TEST_F(UploadTest, GeometryZeroAndTheEmptyVariantTouchNoDevice) {
  mode(4, at::scroll_upload_lines);
  ram_w16(ram::scroll_geometry, 0);
  upload();
  EXPECT_TRUE(log().empty());
  ram_w16(ram::scroll_geometry, 3);
  mode(5, at::scroll_upload_done);
  upload();
  EXPECT_TRUE(log().empty());
}

// A mode past the 23 words of the table reads no code as an offset: the
// frame uploads nothing (the image beyond the table is $4AFC, so a jump
// through it would fail the test).
TEST_F(UploadTest, AModeBeyondTheTableUploadsNothing) {
  for (uint16_t m : {23, 100, 0xFFFF}) {
    ram_w16(ram::scroll_mode, m);
    upload();
    EXPECT_TRUE(log().empty()) << m;
  }
}

// Every write to the ports and the Z80 bus, in order: each transfer holds
// the bus only until its command word has started the DMA, then turns DMA
// off and sends its first word again by port.
TEST_F(UploadTest, LineVariantsFillBothPlanesOfEveryLine) {
  struct Case { uint32_t variant; uint32_t plane_a, plane_b; uint32_t source_a, source_b; } cases[] = {
      {at::scroll_upload_lines, ram::hscroll_table, TABLE_B, 0x96F49500, 0x96F69500},
      {at::scroll_upload_lines_swapped, TABLE_B, ram::hscroll_table, 0x96F69500, 0x96F49500},
  };
  ram_w16(ram::vdp_mode2_shadow, 0x8164);
  for (const Case& c : cases) {
    mode(7, c.variant);
    VdpModel m = upload();
    std::vector<DevAccess> writes;
    for (const DevAccess& w : log()) {
      if (w.op != 'r' && w.op != 'b') writes.push_back(w);
    }
    auto transfer = [](uint32_t source, uint16_t target, uint32_t first_word) {
      return std::vector<DevAccess>{
          W(0xC00004, 0x8174),       W(0xA11100, 0x0100),      {'L', 0xC00004, 0x940093F0},
          {'L', 0xC00004, source},   W(0xC00004, 0x977F),      W(0xC00004, target),
          W(0xC00004, 0x0082),       W(0xA11100, 0),           W(0xC00004, 0x8164),
          {'L', 0xC00004, (target == 0x6C00 ? 0x6C000002u : 0x6C020002u)}, W(0xC00000, first_word)};
    };
    std::vector<DevAccess> expected = {{'L', 0xC00004, 0x40000010}, W(0xC00000, 0x0300), W(0xC00000, 0x0301),
                                       W(0xC00004, 0x8F04)};
    for (const std::vector<DevAccess>& t : {transfer(c.source_a, 0x6C00, ram16(c.plane_a)),
                                            transfer(c.source_b, 0x6C02, ram16(c.plane_b))}) {
      expected.insert(expected.end(), t.begin(), t.end());
    }
    expected.push_back(W(0xC00004, 0x8F02));
    EXPECT_EQ(writes, expected) << std::hex << c.variant;
    EXPECT_EQ(m.dma_transfers, 2);
    for (uint32_t n : {0u, 1u, 100u, 239u}) {
      EXPECT_EQ(m.vram16(HSCROLL_VRAM + 4 * n), ram16(c.plane_a + 2 * n)) << std::hex << c.variant << " line " << n;
      EXPECT_EQ(m.vram16(HSCROLL_VRAM + 2 + 4 * n), ram16(c.plane_b + 2 * n)) << std::hex << c.variant << " line " << n;
    }
    EXPECT_EQ(m.vram16(HSCROLL_VRAM + 4 * 240), 0xA5A5) << "240 lines only";
    EXPECT_EQ(m.vsram[0], 0x0300);
    EXPECT_EQ(m.vsram[1], 0x0301);
    EXPECT_EQ(m.reg[15], 2) << "auto-increment back at 2";
    EXPECT_EQ(m.reg[1] & 0x10, 0) << "DMA disabled again";
  }
}

TEST_F(UploadTest, CellRowVariantsFillTheFirstLineOfEachRow) {
  struct Case { uint32_t variant; uint32_t plane_a, plane_b; } cases[] = {
      {at::scroll_upload_cell_rows, ram::hscroll_table, TABLE_B},
      {at::scroll_upload_cell_rows_swapped, TABLE_B, ram::hscroll_table},
  };
  for (const Case& c : cases) {
    mode(1, c.variant);
    VdpModel m = upload(0x2000);
    for (uint32_t r : {0u, 5u, 31u}) {
      EXPECT_EQ(m.vram16(HSCROLL_VRAM + 32 * r), ram16(c.plane_a + 2 * r)) << std::hex << c.variant << " row " << r;
      EXPECT_EQ(m.vram16(HSCROLL_VRAM + 2 + 32 * r), ram16(c.plane_b + 2 * r)) << std::hex << c.variant << " row " << r;
      EXPECT_EQ(m.vram16(HSCROLL_VRAM + 4 + 32 * r), 0xA5A5);
    }
    EXPECT_EQ(m.reg[15], 2);
  }
}

TEST_F(UploadTest, LinePairVariantsSendTheirWordsInOrder) {
  struct Case { uint32_t variant; uint32_t words; } cases[] = {
      {at::scroll_upload_line_pairs, 512}, {at::scroll_upload_line_pairs_short, 496}};
  for (const Case& c : cases) {
    mode(2, c.variant);
    VdpModel m = upload();
    EXPECT_EQ(m.vram16(HSCROLL_VRAM), 0x1000);
    EXPECT_EQ(m.vram16(HSCROLL_VRAM + 2 * (c.words - 1)), 0x1000 + c.words - 1);
    EXPECT_EQ(m.vram16(HSCROLL_VRAM + 2 * c.words), 0xA5A5);
    EXPECT_EQ(m.reg[15], 2);
  }
}

// After its transfer the column variant reads the status byte until the
// DMA-busy bit clears, and only then restores mode register 2 and sends the
// first column word again. A status that never clears ends the poll at its
// limit instead of hanging the frame.
TEST_F(UploadTest, ColumnVariantSendsFortyColumnWordsAndPlaneAsHorizontalValueToBoth) {
  ram_w16(ram::vdp_mode2_shadow, 0x8164);
  mode(9, at::scroll_upload_columns);
  for (int busy : {0, 3, 1000000}) {
    SCOPED_TRACE(busy);
    fake_devices().vdp_busy_reads = busy;
    VdpModel m = upload();
    for (uint32_t c = 0; c < 40; ++c) EXPECT_EQ(m.vsram[c], 0x0300 + c) << c;
    EXPECT_EQ(m.vram16(HSCROLL_VRAM), 0x1000);
    EXPECT_EQ(m.vram16(HSCROLL_VRAM + 2), 0x1000) << "plane B takes $FFE800 too";
    EXPECT_EQ(m.reg[15], 2);
    EXPECT_EQ(m.reg[1], 0x64) << "DMA disabled again";

    // The transfer's command word, the status reads, then the rest.
    const std::vector<DevAccess>& l = log();
    const auto command = std::find(l.begin(), l.end(), W(0xC00004, 0x0090));
    ASSERT_NE(command, l.end());
    const size_t reads = busy < 1000 ? static_cast<size_t>(busy + 1) : size_t{0x10000};
    ASSERT_GT(static_cast<size_t>(l.end() - command), reads + 1);
    // The byte at $C00005 reaches the port as a status word read.
    for (size_t i = 1; i <= reads; ++i) {
      ASSERT_EQ(command[i].op, 'r') << i;
      ASSERT_EQ(command[i].address, 0xC00004u) << i;
    }
    if (busy < 1000) {
      EXPECT_EQ(command[reads].value & 2, 0u) << "the last read finds DMA done";
    }
    if (busy > 0) {
      EXPECT_EQ(command[1].value & 2, 2u) << "the first read finds DMA busy";
    }
    const std::vector<DevAccess> rest(command + 1 + static_cast<std::ptrdiff_t>(reads), l.end());
    const std::vector<DevAccess> expected = {W(0xC00004, 0x8164), W(0xA11100, 0), {'L', 0xC00004, 0x40000010},
                                             W(0xC00000, 0x0300), W(0xC00004, 0x8F02)};
    EXPECT_EQ(rest, expected);
  }
}

// The window: plane A's 240 lines from the source named at $FFEC00, plane
// B's from $FFED00.
TEST_F(UploadTest, WindowVariantTakesPlaneAFromThePreparedSource) {
  const uint32_t source = ram::hscroll_table + 2 * 88;  // line 88 of the world table
  const uint32_t w = (source >> 1) & 0x7FFFFF;
  ram_w32(TABLE_B, 0x97009600 | ((w >> 16) & 0x7F) << 16 | ((w >> 8) & 0xFF));
  ram_w16(TABLE_B + 4, 0x9500 | (w & 0xFF));
  for (uint32_t i = 0; i < 240; ++i) ram_w16(ram::scroll_line_window_b + 2 * i, 0x2000 + i);
  mode(6, at::scroll_upload_lines_window);
  VdpModel m = upload();
  EXPECT_EQ(m.vram16(HSCROLL_VRAM + 4 * 1), ram16(source + 2));
  EXPECT_EQ(m.vram16(HSCROLL_VRAM + 4 * 239), ram16(source + 2 * 239));
  EXPECT_EQ(m.vram16(HSCROLL_VRAM + 2 + 4 * 239), 0x2000 + 239);
  EXPECT_EQ(m.vram16(HSCROLL_VRAM + 2), 0x2000);
}

}  // namespace VXM_TEST_FILE
}  // namespace
