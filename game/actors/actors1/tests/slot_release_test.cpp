// Partial slot release, the eight-slot release and the palette target clear.
#include <cstring>

#include "actors1_fixture.h"

namespace {
namespace VXM_TEST_FILE {

class SlotReleaseTest : public Actors1Test {
 protected:
  void SetUp() override {
    Actors1Test::SetUp();
    use(0);
  }
  static void fill(int slot) {
    for (uint32_t i = 0; i < 128; ++i) ram_w8(slot::address(slot) + i, 0xA0 + (i & 0x1F));
  }
};

TEST_F(SlotReleaseTest, ReleaseClearsOnlyTheRunningAndDrawingFields) {
  fill(50);
  tr_a(1) = 0xFF000000u | slot::address(50);
  tr_d(0) = 0xCAFEF00D;
  call(at::actor_release_slot);
  // Offsets cleared: type, state, x, y, x_vel, y_vel, frame, priority,
  // anim_timer, anim_script, events+flags, timer.
  std::vector<bool> cleared(128, false);
  for (auto r : {std::pair{0, 4}, {6, 16}, {22, 3}, {30, 2}, {34, 6}, {80, 2}})
    for (int i = r.first; i < r.first + r.second; ++i) cleared[i] = true;
  for (uint32_t i = 0; i < 128; ++i)
    EXPECT_EQ(ram8(slot::address(50) + i), cleared[i] ? 0u : 0xA0u + (i & 0x1F)) << "byte +" << i;
  EXPECT_EQ(tr_a(1) & 0xFFFFFF, slot::address(50));
  EXPECT_EQ(tr_d(0), 0xCAFEF00Du);
}

TEST_F(SlotReleaseTest, EightSlotsDownFromTheGivenSlot) {
  for (int s = 15; s <= 24; ++s) fill(s);
  tr_a(1) = 0xFF000000u | slot::address(23);
  tr_d(0) = 0x12340000;
  call(at::actor_release_8_slots_down);
  for (int s = 15; s <= 24; ++s)
    EXPECT_EQ(slot_get(s, obj::type) == 0, s >= 16 && s <= 23) << "slot " << s;
  EXPECT_EQ(tr_a(1) & 0xFFFFFF, slot::address(15));
  EXPECT_EQ(tr_d(0), 0x1234FFFFu);
}

TEST_F(SlotReleaseTest, PaletteTargetClearBlanksTheFirstSixtyFourColours) {
  for (uint32_t i = 0; i < 128; ++i) ram_w16(ram::palette_target + 2 * i, 0x0EEE);
  tr_d(0) = 0x55550000;
  call(at::actor_clear_palette_target);
  for (uint32_t i = 0; i < 128; ++i) EXPECT_EQ(ram16(ram::palette_target + 2 * i), i < 64 ? 0u : 0x0EEEu) << i;
  EXPECT_EQ(tr_a(0) & 0xFFFFFF, ram::palette_target + 128);
  EXPECT_EQ(tr_d(0), 0x5555FFFFu);
}

}  // namespace VXM_TEST_FILE
}  // namespace
