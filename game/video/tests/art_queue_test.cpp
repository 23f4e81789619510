// The art queue on a set of compressed pieces whose bytes name their piece:
// streamed one piece a frame through the DMA queue, loaded at once by
// immediate DMAs, and decoded piece by piece into RAM.
#include <algorithm>

#include "game/common/records.h"
#include "game/video/tests/video_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr uint32_t DESC = 0x030000;
constexpr uint32_t OTHER_DESC = 0x030010;
constexpr uint32_t OFFSETS = 0x032000;
constexpr uint32_t PIECES_LEFT = ram::art_queue + art_queue_state::pieces_left;
constexpr uint32_t VRAM_DEST = ram::art_queue + art_queue_state::vram_dest;
constexpr uint32_t BUFFER = ram::art_queue + art_queue_state::buffer;
constexpr uint32_t STARTED = ram::art_queue + art_queue_state::started;

uint8_t piece_byte(uint32_t piece, uint32_t k) { return static_cast<uint8_t>(piece * 0x51 + k * 3 + (k >> 8)); }

class ArtQueueTest : public VideoTest {
 protected:
  // A set of `pieces` pieces, each 512 bytes of literals; piece 0 lies
  // before the offset table (a negative offset), the others after it.
  void set(uint32_t desc, uint16_t pieces, uint32_t dest) {
    rom_w16(desc, pieces - 1u);
    rom_w32(desc + 2, OFFSETS);
    rom_w32(desc + 6, dest);
    for (uint32_t i = 0; i < pieces; ++i) {
      uint32_t at = i == 0 ? OFFSETS - 0x1000 : OFFSETS + 0x100 + 0x300 * (i - 1);
      rom_w16(OFFSETS + 2 * i, at - OFFSETS);
      std::vector<uint8_t> body;
      for (uint32_t k = 0; k < 512; ++k) {
        if (k % 8 == 0) body.push_back(0xFF);
        body.push_back(piece_byte(i, k));
      }
      rom_w16(at, static_cast<uint32_t>(body.size()));
      rom_bytes(at + 2, body);
    }
  }
  static bool vram_holds(const VdpModel& m, uint32_t at, uint32_t piece) {
    for (uint32_t k = 0; k < 512; ++k)
      if (m.vram[at + k] != piece_byte(piece, k)) return false;
    return true;
  }
  static bool ram_holds(uint32_t at, uint32_t piece) {
    for (uint32_t k = 0; k < 512; ++k)
      if (ram8(at + k) != piece_byte(piece, k)) return false;
    return true;
  }
};

// One step a frame in the game phase, the queue flushed in the next
// hardware phase: piece k reaches VRAM in frame k and not before; the call
// after the last piece queues nothing.
TEST_F(ArtQueueTest, StreamsOnePieceAFrameThroughTheDmaQueue) {
  set(DESC, 4, 0x4000);
  cpu().a[0] = DESC;
  call(at::decomp_art_begin);
  EXPECT_TRUE(log().empty()) << "nothing decoded at the start";
  VdpModel m;
  for (uint32_t frame = 0; frame < 5; ++frame) {
    cpu().a[1] = 0x00A1A1A1;
    call(at::decomp_art_step);
    EXPECT_EQ(cpu().a[1], 0x00A1A1A1u) << "A1 kept";
    call(at::dma_flush_queue);
    if (frame == 4) {
      EXPECT_TRUE(log().empty()) << "nothing left: no transfer";
    }
    m.apply(log());
    clear_log();
    for (uint32_t p = 0; p < 4; ++p)
      EXPECT_EQ(vram_holds(m, 0x4000 + 0x200 * p, p), p <= frame) << "frame " << frame << " piece " << p;
    EXPECT_EQ(static_cast<int16_t>(ram16(PIECES_LEFT)), std::max(-1, 2 - static_cast<int>(frame)));
  }
  EXPECT_EQ(m.dma_transfers, 4);
  EXPECT_EQ(ram32(VRAM_DEST), 0x4800u);
}

// A one-piece set: the first step does it, the next does nothing.
TEST_F(ArtQueueTest, OnePieceSet) {
  set(DESC, 1, 0x2000);
  cpu().a[0] = DESC;
  call(at::decomp_art_begin);
  call(at::decomp_art_step);
  EXPECT_EQ(ram16(PIECES_LEFT), 0xFFFF);
  EXPECT_TRUE(ram_holds(0xFF0000, 0));
  ram_w8(0xFF0000, 0x99);
  call(at::decomp_art_step);
  EXPECT_EQ(ram8(0xFF0000), 0x99) << "nothing decoded after the last piece";
}

// Loading at once: every piece by its own immediate DMA to its place, the
// last piece left in the buffer. Stepped on the game fiber so the model
// sees each transfer while the buffer holds its piece.
TEST_F(ArtQueueTest, LoadAtOncePutsTheWholeSetInVram) {
  set(DESC, 4, 0x8000);
  cpu().a[0] = DESC;
  cpu().a[1] = 0x00A1A1A1;
  cpu().a[7] = 0xFFFE00;
  VdpModel m;
  start_on_fiber(at::decomp_art_load_now);
  bool parked = run_slices_until([&] {
    m.apply(log());
    clear_log();
    return g_exec.yield_reason == YIELD_PARKED;
  }, 200000);
  ASSERT_TRUE(parked);
  EXPECT_EQ(m.dma_transfers, 4);
  for (uint32_t p = 0; p < 4; ++p) EXPECT_TRUE(vram_holds(m, 0x8000 + 0x200 * p, p)) << "piece " << p;
  EXPECT_EQ(m.vram16(0x8800), 0xA5A5) << "nothing past the set";
  EXPECT_EQ(ram16(PIECES_LEFT), 0xFFFF);
  EXPECT_EQ(ram32(VRAM_DEST), 0x8800u);
  EXPECT_TRUE(ram_holds(0xFF0000, 3)) << "the last piece stays in the buffer";
  EXPECT_EQ(cpu().a[1], 0x00A1A1A1u);
}

// Into RAM: the first call after the started flag was cleared reads A0;
// later calls ignore it and go on with the set in progress.
TEST_F(ArtQueueTest, IntoRamPieceByPieceIgnoringALaterDescriptor) {
  set(DESC, 3, 0xFF4000);
  rom_w16(OTHER_DESC, 0);
  rom_w32(OTHER_DESC + 2, 0x040000);
  rom_w32(OTHER_DESC + 6, 0xFF6000);
  ram_w16(STARTED, 0);
  for (uint32_t a = 0xFF4000; a < 0xFF4800; a += 2) ram_w16(a, 0xEEEE);
  for (uint32_t call_no = 0; call_no < 4; ++call_no) {
    cpu().a[0] = call_no == 0 ? DESC : OTHER_DESC;
    call(at::decomp_art_to_ram_step);
    for (uint32_t p = 0; p < 3; ++p) EXPECT_EQ(ram_holds(0xFF4000 + 0x200 * p, p), p <= call_no) << call_no << " " << p;
  }
  EXPECT_EQ(ram16(PIECES_LEFT), 0xFFFF);
  EXPECT_EQ(ram32(BUFFER), 0xFF4600u);
  EXPECT_EQ(ram16(0xFF4600), 0xEEEE);
  EXPECT_NE(ram16(STARTED), 0);
  EXPECT_TRUE(log().empty()) << "the RAM form touches no device";
}

}  // namespace VXM_TEST_FILE
}  // namespace
