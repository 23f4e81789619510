/*
 * Sets up the camera tests. SetUp fills the image's 256-byte wave table from wave(), registers all
 * CAMERA_ROUTINES and points the wave service at the same function. It then stubs streaming, both
 * hazard routines and the menu return, installs, and seeds the VDP mode shadows. handle_at picks
 * the one hook site that reports handled.
 */
#include "game/camera/tests/camera_fixture.h"

#include "game/camera/tests/camera_routines.h"

// A wave with distinct values at every index, both signs and the extremes.
int8_t CameraTest::wave(uint32_t index) {
  static const int8_t table[8] = {0, 127, -128, -1, 64, -65, 1, 100};
  // Bits 0-2 pick a table entry and bits 3-7 add 0 to 31 on top. The sum is truncated to int8, so
  // it can wrap. Index 9 is entry 1 plus 1, and bits above 7 are ignored.
  return static_cast<int8_t>(table[index & 7] + static_cast<int8_t>((index & 0xF8) >> 3));
}

std::vector<int16_t> CameraTest::words(uint32_t base, int count, int stride) {
  std::vector<int16_t> v;
  for (int i = 0; i < count; ++i) v.push_back(static_cast<int16_t>(ram16(base + static_cast<uint32_t>(i * stride))));
  return v;
}

void CameraTest::frames(uint32_t address, int count) {
  for (int i = 0; i < count; ++i) {
    ram_w16(ram::frame_counter, ram16(ram::frame_counter) + 1);
    call(address);
  }
}

void CameraTest::SetUp() {
  GameTest::SetUp();
  record_hooks([this](uint32_t site) { return site == handle_at ? 1 : 0; });
  image();
  std::vector<uint8_t> table;
  for (uint32_t i = 0; i < 256; ++i) table.push_back(static_cast<uint8_t>(wave(i)));
  image().bytes(rom::WAVE_TABLE, table);
  for (const DispatchEntry& e : CAMERA_ROUTINES) table_.push_back(e);
  stand_in_services(SVC_MATHS);
  // The service answers from the same function as the image table, so a routine reading either one
  // sees equal bytes.
  services().wave = [](uint8_t index) { return static_cast<uint8_t>(wave(index)); };
  stub(at::plane_stream);
  stub(at::actor_create_scroll_hazards);
  stub(at::actor_track_scroll_hazards);
  stub(at::menu_stub_return);
  install();
  ram_w16(ram::vdp_mode2_shadow, 0x8164);
  ram_w16(ram::vdp_mode3_shadow, 0x8B00);
}
