// The aimed shot spawner: the register-12 write in every frame, a shot on
// every eighth frame from the next camera-relative point, aimed at the
// player, and no shot when the object table is full.
#include "arena_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace arena7;

// The spawner runs from slot 9, and each shot is expected in slot 12, the only slot the free-slot
// service hands out in the frames that shoot.
constexpr int SPAWNER = 9, SHOT = 12;
// Eight camera-relative points, written into the cartridge tables in SetUp; with the camera at
// (1000, 200), point 2 becomes the world position (1040, 260).
constexpr int16_t POINT_X[8] = {16, 300, 40, 280, 64, 256, 100, 220};
constexpr int16_t POINT_Y[8] = {20, 20, 60, 60, 100, 100, 140, 140};

class AimedShotTest : public Arena7Test {
 protected:
  void SetUp() override {
    Arena7Test::SetUp();
    use(SVC_SOUND | SVC_SLOT_CLEARS | SVC_FREE_SLOTS | SVC_MATHS);
    for (int i = 0; i < 8; ++i) {
      rom_w16(rom::AIMED_SHOT_X + 2 * i, static_cast<uint16_t>(POINT_X[i]));
      rom_w16(rom::AIMED_SHOT_Y + 2 * i, static_cast<uint16_t>(POINT_Y[i]));
    }
    ram_w16(ram::camera_x, 1000);
    ram_w16(ram::camera_y, 200);
    SlotBuilder(SPAWNER).type(400).state(3).pos(50, 60);
  }
};

TEST_F(AimedShotTest, ShotEveryEighthFrameFromTheNextPoint) {
  // The 24 frames cover three shooting frames: 0x3F0, 0x3F8 and 0x400. These give point indexes 6,
  // 7 and then 0, so the index wraps from 7 back to 0.
  for (int fc = 0x3F0; fc < 0x3F0 + 24; ++fc) {
    SCOPED_TRACE(fc);
    // Slot 12 is rebuilt empty before each frame, so a shot left from an earlier frame cannot
    // satisfy the checks below.
    SlotBuilder{SHOT};
    clear_log();
    // The player level with (or straight below) the point: aimed along +x (or +y).
    const int i = (fc >> 3) & 7;
    // Bit 3 alternates: on even points the player stands 500 pixels to the right at the point's
    // height, on odd points straight below it.
    const bool below = (fc >> 3) & 1;
    SlotBuilder(PLAYER).type(1).pos(below ? 1000 + POINT_X[i] : 1500, below ? 600 : 200 + POINT_Y[i]);
    ram_w16(ram::frame_counter, static_cast<uint16_t>(fc));
    services().free_slots = {SHOT};
    // The spawner's own 128 bytes are copied first, to show that neither a shot frame nor an idle
    // frame changes them.
    const std::vector<uint8_t> own(g_machine.m68k_ram + (slot::address(SPAWNER) & 0xFFFF),
                                   g_machine.m68k_ram + (slot::address(SPAWNER) & 0xFFFF) + 128);
    call_on(at::aimed_shot_spawner, SPAWNER);
    EXPECT_EQ(vdp_writes(), (std::vector<DevAccess>{{'W', 0xC00004, 0x8C89}}));
    EXPECT_EQ(std::vector<uint8_t>(g_machine.m68k_ram + (slot::address(SPAWNER) & 0xFFFF),
                                   g_machine.m68k_ram + (slot::address(SPAWNER) & 0xFFFF) + 128),
              own);
    if (fc & 7) {
      EXPECT_EQ(slot_get(SHOT, obj::type), 0u);
      services().free_slots.clear();
      continue;
    }
    EXPECT_EQ(slot_get(SHOT, obj::type), 213u);
    EXPECT_EQ(slot_get(SHOT, obj::frame), 631u);
    EXPECT_EQ(slot_get(SHOT, obj::flags), 3u);
    EXPECT_EQ(slot_x(SHOT), 1000 + POINT_X[i]);
    EXPECT_EQ(slot_y(SHOT), 200 + POINT_Y[i]);
    // The full aimed speed is 255 * 80 * 16 = 326400 on the axis toward the player, and 0 on the
    // other axis.
    EXPECT_EQ(slot_get_signed(SHOT, obj::x_vel), below ? 0 : 255 * 80 * 16);
    EXPECT_EQ(slot_get_signed(SHOT, obj::y_vel), below ? 255 * 80 * 16 : 0);
  }
}

TEST_F(AimedShotTest, FullTableSkipsTheShotOnly) {
  SlotBuilder(PLAYER).type(1).pos(1500, 300);
  ram_w16(ram::frame_counter, 0x100);
  services().free_slots = {NO_SLOT};
  clear_log();
  const RamSnapshot before = ram_snapshot();
  call_on(at::aimed_shot_spawner, SPAWNER);
  EXPECT_EQ(vdp_writes(), (std::vector<DevAccess>{{'W', 0xC00004, 0x8C89}}));
  EXPECT_EQ(ram_changes_outside(before, {{0xFFFE00 - 64, 0xFFFFFF}}), std::vector<uint32_t>{});
}

}  // namespace VXM_TEST_FILE
}  // namespace
