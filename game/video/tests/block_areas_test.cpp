// Block-area drawing: the strip's cells in the four buffers and the four
// queue requests, across and down.
#include "game/common/ram_map.h"
#include "game/video/tests/video_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Test input goes in the second row buffers, which these routines leave
// alone: the block-area descriptor, then loose block numbers.
constexpr uint32_t DESC = ram::block_area_rows_b;
constexpr uint32_t BLOCK_NUMBERS = ram::block_area_rows_b + 0x100;
constexpr uint32_t ROWS = ram::block_area_rows;

struct Request {
  uint16_t kind;
  uint32_t source, dest;
  uint16_t length;
};
std::vector<Request> g_requests;

class BlockAreasTest : public VideoTest {
 protected:
  void SetUp() override {
    VideoTest::SetUp();
    g_requests.clear();
    replace(at::dma_queue_transfer, [] {  // dma_queue_transfer: records, changes A0 and D0
      const CpuBlock& c = g_machine.cpu;
      g_requests.push_back({uint16_t(c.d[6]), c.a[5], c.a[6], uint16_t(c.d[7])});
      g_machine.cpu.a[0] = 0xDEAD;
      g_machine.cpu.d[0] = 0xBEEF;
    });
    install();
    for (uint32_t b = 0; b < 8; ++b)
      for (uint32_t i = 0; i < 16; ++i) ram_w16(ram::stage_block_defs + 32 * b + 2 * i, b << 8 | i);
  }
  void strip(uint16_t vram, uint8_t count, uint8_t orientation, std::vector<uint8_t> blocks) {
    ram_w16(DESC, vram);
    ram_w8(DESC + 2, count);
    ram_w8(DESC + 3, orientation);
    for (size_t i = 0; i < blocks.size(); ++i) ram_w8(DESC + 4 + uint32_t(i), blocks[i]);
  }
};

TEST_F(BlockAreasTest, AcrossAndDown) {
  struct Case { uint8_t orientation; uint16_t kind; uint32_t step; } cases[] = {{0, 2, 128}, {1, 1, 2}};
  for (const Case& c : cases) {
    g_requests.clear();
    strip(0xC000, 3, c.orientation, {5, 2, 7});
    cpu().a[0] = DESC;
    cpu().a[1] = 0x12345678;
    call(at::plane_draw_blocks_ff8000);
    ASSERT_EQ(g_requests.size(), 4u);
    for (uint32_t k = 0; k < 4; ++k) {
      EXPECT_EQ(g_requests[k].kind, c.kind);
      EXPECT_EQ(g_requests[k].source, ROWS + 88 * k);
      EXPECT_EQ(g_requests[k].dest, 0xC000 + c.step * k);
      EXPECT_EQ(g_requests[k].length, 12);
    }
    EXPECT_EQ(cpu().a[1], 0x12345678u);
    // Buffer 1: across, cell row 1 of blocks 5, 2, 7; down, cell column 1.
    const uint32_t b1 = ROWS + 88;
    if (c.orientation == 0) {
      EXPECT_EQ(ram16(b1), 0x0504);
      EXPECT_EQ(ram16(b1 + 8), 0x0204);
      EXPECT_EQ(ram16(b1 + 22), 0x0707);
    } else {
      EXPECT_EQ(ram16(b1), 0x0501);
      EXPECT_EQ(ram16(b1 + 2), 0x0505);
      EXPECT_EQ(ram16(b1 + 6), 0x050D);
      EXPECT_EQ(ram16(b1 + 8), 0x0201);
    }
  }
}

TEST_F(BlockAreasTest, BodyTakesTheLowByteOfTheOrientationAndBoundsTheCount) {
  ram_w8(BLOCK_NUMBERS, 3);
  struct Case { uint16_t count; size_t requests; uint16_t length; } cases[] = {{2, 4, 8}, {0, 0, 0}, {40, 4, 44}};
  for (const Case& c : cases) {
    g_requests.clear();
    cpu().d[4] = 0xEC00;
    cpu().d[5] = 0xFF000000u | ram::stage_block_defs;
    cpu().d[6] = c.count;
    cpu().d[7] = 0x0100;  // across: only the low byte counts
    cpu().a[6] = BLOCK_NUMBERS;
    cpu().a[5] = ROWS;
    call(at::plane_draw_blocks_body);
    ASSERT_EQ(g_requests.size(), c.requests) << c.count;
    if (c.requests) {
      EXPECT_EQ(g_requests[0].kind, 2);
      EXPECT_EQ(g_requests[1].dest, 0xEC80u);
      EXPECT_EQ(g_requests[0].length, c.length);
    }
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
