// Fixture for the game's VDP routines: every routine of the library
// installed on a $4AFC-filled image, a recording stand-in for the sound
// request, and a small VDP model that replays the fixture's port log into
// VRAM, CRAM, VSRAM and registers (68000 DMA and fills included).
#pragma once
#include <cstdint>
#include <vector>

#include "game/common/game_common.h"
#include "game/testing/game_fixture.h"
#include "game/video/tests/port_log.h"
#include "video_routines.h"

struct VdpModel {
  uint8_t vram[0x10000];
  uint16_t cram[64];
  uint16_t vsram[40];
  uint8_t reg[32];
  int dma_transfers = 0;
  VdpModel();
  // Replays the VDP port accesses of the log, in order.
  void apply(const std::vector<DevAccess>& log);
  uint16_t vram16(uint32_t a) const { return static_cast<uint16_t>((vram[a & 0xFFFE] << 8) | vram[(a & 0xFFFE) + 1]); }

 private:
  bool pending_ = false;
  uint32_t code_ = 0;
  uint32_t addr_ = 0;
  bool fill_armed_ = false;
  void write(uint16_t v);
  void control(uint16_t v);
};

class VideoTest : public GameTest {
 protected:
  void SetUp() override;
  // Calls of the sound-request stand-in, by D7.
  std::vector<uint32_t> sound_requests;
  // Only the accesses to the given port (a long's second half at +2 counts).
  std::vector<DevAccess> log_at(uint32_t address);
  // The log replayed into a fresh model.
  VdpModel vdp();
  // Puts a stand-in in place of one of the library's routines.
  void replace(uint32_t address, std::function<void()> effect = nullptr);
};

// The register-1 shadow the tests run with (display on, DMA off).
constexpr uint16_t TEST_MODE2 = 0x8164;
