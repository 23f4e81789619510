// The DMA queue through the port log and the VDP model: the exact command
// sequence of a transfer, the interrupt mask and Z80 bus around it, the
// 16-entry limit, the kind table read from the image, and the polls.
#include <algorithm>

#include "game/video/tests/video_fixture.h"

namespace {
namespace VXM_TEST_FILE {

class DmaTest : public VideoTest {
 protected:
  void queue(uint16_t kind, uint32_t source, uint32_t dest, uint16_t words) {
    cpu().d[6] = kind;
    cpu().a[5] = source;
    cpu().a[6] = dest;
    cpu().d[7] = words;
    call(at::dma_queue_transfer);
  }
  uint32_t entry(int n) { return ram::dma_queue + 12 * static_cast<uint32_t>(n); }
};


TEST_F(DmaTest, RowTransferSendsTheExactSequenceAndRewritesTheFirstWord) {
  const uint32_t src = 0xFF1234, dst = 0xC102;
  for (uint32_t i = 0; i < 3; ++i) ram_w16(src + 2 * i, 0x1111 * (i + 1));
  for (uint16_t sr : {0x2300, 0x2700, 0x2000}) {
    clear_log();
    queue(2, src, dst, 3);
    EXPECT_TRUE(log().empty()) << "queuing touches no device";
    cpu().sr = sr;
    call(at::dma_flush_queue);
    const std::vector<DevAccess> expected = {
        w(CTRL, 0x8F02), w(CTRL, 0x8F02), w(CTRL, TEST_MODE2 | 0x10), w(0xA11100, 0x0100),
        {'L', CTRL, 0x94009303},
        {'L', CTRL, (0x9600 | ((src >> 9) & 0xFF)) << 16 | 0x9500 | ((src >> 1) & 0xFF)},
        w(CTRL, 0x9700 | ((src >> 17) & 0x7F)), w(CTRL, 0x4000 | (dst & 0x3FFF)),
        {'r', 0xA11100, 0}, w(CTRL, 0x0080 | (dst >> 14)), w(0xA11100, 0x0000),
        w(CTRL, TEST_MODE2), w(CTRL, 0x4000 | (dst & 0x3FFF)), w(CTRL, dst >> 14),
        w(DATA, 0x1111), w(CTRL, 0x8F02)};
    EXPECT_EQ(log(), expected) << "SR " << sr;
    EXPECT_EQ(cpu().sr & 0xFF00, sr & 0xFF00) << "the mask as it was";
    EXPECT_EQ(cpu().a[7], 0xFFFFFE00u);
    VdpModel m = vdp();
    EXPECT_EQ(m.vram16(dst), 0x1111);
    EXPECT_EQ(m.vram16(dst + 2), 0x2222);
    EXPECT_EQ(m.vram16(dst + 4), 0x3333);
    EXPECT_EQ(m.reg[15], 2);
    EXPECT_EQ(ram16(entry(0)), 0);
    EXPECT_EQ(ram32(entry(0) + 2), 0u);
    EXPECT_EQ(ram32(entry(0) + 6), 0u);
    EXPECT_EQ(ram16(entry(0) + 10), 3) << "the length word stays";
  }
}

// Stepping the transfer on the game fiber a few cycles at a time shows the
// interrupt mask at every port access: 7 from just after DMA is enabled to
// just before the auto-increment is restored, the caller's level outside.
TEST_F(DmaTest, InterruptsAreMaskedExactlyAroundTheTransfer) {
  queue(2, 0xFF0000, 0x2000, 16);
  clear_log();
  cpu().sr = 0x2300;
  cpu().a[7] = 0xFFFE00;
  start_on_fiber(at::dma_flush_queue);
  std::vector<std::pair<size_t, uint16_t>> samples;
  run_slices_until([&] {
    samples.emplace_back(log().size(), cpu().sr);
    return g_exec.yield_reason == YIELD_PARKED;
  }, 5000, 1);
  ASSERT_EQ(g_exec.yield_reason, YIELD_PARKED);
  // Index of the DMA-enable write and of the final auto-increment write.
  size_t enable = 2, restore = log().size() - 1;
  ASSERT_EQ(log()[enable], w(CTRL, TEST_MODE2 | 0x10));
  ASSERT_EQ(log()[restore], w(CTRL, 0x8F02));
  int inside = 0;
  for (auto [n, sr] : samples) {
    if (n > enable + 1 && n < restore) {
      EXPECT_EQ(sr & 0x0700, 0x0700) << "after access " << n;
      inside += 1;
    }
    if (n <= enable || n > restore) {
      EXPECT_EQ(sr & 0x0700, 0x0300) << "after access " << n;
    }
  }
  EXPECT_GT(inside, 5);
}

TEST_F(DmaTest, SixteenRequestsAreSentInOrderAndTheSeventeenthIsLost) {
  for (uint32_t i = 0; i < 17 * 4; ++i) ram_w16(0xFF4000 + 2 * i, 0x100 + i);
  ram_w32(ram::palette_scripts, 0xDEADBEEF);  // the RAM right after the queue
  for (uint32_t n = 0; n < 17; ++n) queue(2, 0xFF4000 + 8 * n, 0x1000 + 0x100 * n, 4);
  EXPECT_EQ(ram32(ram::palette_scripts), 0xDEADBEEFu);
  EXPECT_EQ(cpu().d[0] & 0xFFFF, 0xFFFFu) << "all 16 entries were examined";
  call(at::dma_flush_queue);
  VdpModel m = vdp();
  EXPECT_EQ(m.dma_transfers, 16);
  for (uint32_t n = 0; n < 16; ++n)
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(m.vram16(0x1000 + 0x100 * n + 2 * i), 0x100 + 4 * n + i);
  EXPECT_EQ(m.vram16(0x1000 + 0x100 * 16), 0xA5A5) << "the 17th never reached VRAM";
  // The destinations reach the VDP in the order queued.
  std::vector<uint32_t> starts;
  for (const DevAccess& a : log_at(CTRL))
    if ((a.value & 0xC000) == 0x4000) starts.push_back(a.value);
  ASSERT_EQ(starts.size(), 32u);
  for (uint32_t n = 0; n < 16; ++n) EXPECT_EQ(starts[2 * n], 0x4000 + 0x1000 + 0x100 * n);
}

TEST_F(DmaTest, AnEmptyQueueTouchesNoDevice) {
  call(at::dma_flush_queue);
  EXPECT_TRUE(log().empty());
}

TEST_F(DmaTest, ColumnKindWritesOneWordPerPlaneRow) {
  for (uint32_t i = 0; i < 32; ++i) ram_w16(0xFF2000 + 2 * i, 0x8000 + i);
  queue(1, 0xFF2000, 0xC006, 32);
  call(at::dma_flush_queue);
  VdpModel m = vdp();
  for (uint32_t i = 0; i < 32; ++i) EXPECT_EQ(m.vram16(0xC006 + 128 * i), 0x8000 + i) << i;
  EXPECT_EQ(m.vram16(0xC008), 0xA5A5);
  EXPECT_EQ(m.reg[15], 2);
}

// The flush finds each kind's routine through the table in the image; with
// the table permuted, kind 1 reaches whatever the table names.
TEST_F(DmaTest, KindRoutinesComeFromTheImageTable) {
  rom_w32(rom::DMA_KIND_TABLE + 0, at::dma_kind_stride4);
  rom_w32(rom::DMA_KIND_TABLE + 4, at::dma_kind_column);
  rom_w32(rom::DMA_KIND_TABLE + 8, at::dma_kind_row);
  rom_w32(rom::DMA_KIND_TABLE + 12, at::dma_kind_fill);
  ram_w16(0xFF3000, 0x7777);
  ram_w16(0xFF3002, 0x8888);
  queue(1, 0xFF3000, 0x0100, 2);
  queue(2, 0xFF3000, 0x0200, 2);
  call(at::dma_flush_queue);
  VdpModel m = vdp();
  EXPECT_EQ(m.vram16(0x0100), 0x7777);
  EXPECT_EQ(m.vram16(0x0104), 0x8888) << "kind 1 ran with auto-increment 4";
  EXPECT_EQ(m.vram16(0x0200), 0x7777);
  EXPECT_EQ(m.vram16(0x0280), 0x8888) << "kind 2 ran as a column";
  const uint32_t increments_expected[] = {0x8F02, 0x8F04, 0x8F02, 0x8F02, 0x8F80, 0x8F02};
  std::vector<uint32_t> increments;
  for (const DevAccess& a : log_at(CTRL))
    if ((a.value & 0xFF00) == 0x8F00) increments.push_back(a.value);
  EXPECT_EQ(increments, std::vector<uint32_t>(std::begin(increments_expected), std::end(increments_expected)));
}

TEST_F(DmaTest, FillKindFillsWithTheSourceWord) {
  ram_w16(0xFF3000, 0x3300);
  queue(4, 0xFF3000, 0x0400, 8);
  call(at::dma_flush_queue);
  EXPECT_EQ(log_at(CTRL)[3], w(CTRL, 0x9400));
  EXPECT_EQ(log_at(CTRL)[4], w(CTRL + 2, 0x9310)) << "twice the length";
  EXPECT_EQ(log_at(CTRL)[5], w(CTRL, 0x9780));
  EXPECT_EQ(log_at(DATA).size(), 2u);
  EXPECT_EQ(cpu().sr & 0xFF00, 0x2300);
}

// The grant poll reads until the bus is granted: the fixture answers
// "busy" for a number of reads first.
TEST_F(DmaTest, GrantPollWaitsForTheGrant) {
  for (int busy : {0, 1, 5, 8}) {
    fake_devices_reset();
    for (int i = 0; i < busy; ++i) fake_devices().busreq_reads[i] = 1;
    queue(2, 0xFF0000, 0x0000, 1);
    call(at::dma_flush_queue);
    size_t reads = static_cast<size_t>(std::count_if(log().begin(), log().end(),
                                                     [](const DevAccess& a) { return a.address == 0xA11100 && a.op == 'r'; }));
    EXPECT_EQ(reads, static_cast<size_t>(busy + 1));
    // The DMA start word comes only after the granting read.
    auto start = std::find(log().begin(), log().end(), w(CTRL, 0x0080));
    ASSERT_NE(start, log().end());
    EXPECT_EQ((start - 1)->address, 0xA11100u);
    EXPECT_EQ((start - 1)->value, 0u);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
