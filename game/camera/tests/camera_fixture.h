// Fixture for the camera library: every routine of the library installed
// on a $4AFC-filled image with a sine-shaped wave table, recording
// stand-ins for plane streaming, the wave look-up and the hazard routines,
// and the adapter's address hook recorded.
#pragma once
#include <cstdint>
#include <vector>

#include "game/common/game_common.h"
#include "game/testing/game_kit.h"

class CameraTest : public GameTest {
 protected:
  void SetUp() override;
  // The recorded address hook reports "handled" at this site.
  uint32_t handle_at = 0;
  // The signed byte the image's wave table holds at an index.
 public:
  static int8_t wave(uint32_t index);

 protected:
  // Writes a 16.16 long; reads the pixel word as signed.
  static void fixed(uint32_t address, int32_t v) { ram_w32(address, static_cast<uint32_t>(v)); }
  static int16_t pixel(uint32_t address) { return static_cast<int16_t>(ram16(address)); }
  // A word table of the line or cell-row values from `base`.
  static std::vector<int16_t> words(uint32_t base, int count, int stride = 2);
  // Calls the routine `frames` times, the frame counter counting up before each.
  void frames(uint32_t address, int count);
};
