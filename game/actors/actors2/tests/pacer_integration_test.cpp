// The pacing thrower and the object it throws through the real object
// manager: the thrower walks in, halts beside the player, throws, recoils,
// is struck down by damage the manager applies, lands and runs off until the
// manager culls it. The thrown object is set up by its own handler in the
// frame it is made and then moved by the manager.
#include "game/objects/tests/objects_fixture.h"
#include "pacer_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int PACER = 20;
constexpr uint16_t PACER_TYPE = 60;
constexpr int PLAYER_X = 1000;

class PacerIntegrationTest : public PacerWorld<ObjectsTest> {
 protected:
  void SetUp() override {
    PacerWorld<ObjectsTest>::SetUp();
    pacer_world();
    rom_w32(rom::object_type_table + 4 * PACER_TYPE, at::act_pacer_update);
    rom_w32(rom::object_type_table + 4 * THROWN_TYPE, at::act_small_projectile_update);
    // Every script holds frame 0.
    for (uint32_t script : {rom::PACER_ANIM_RUN, rom::PACER_ANIM_HALT, rom::PACER_ANIM_RECOIL,
                            rom::PACER_ANIM_STRUCK, rom::PACER_ANIM_LANDED, rom::SMALL_PROJECTILE_ANIM})
      image().words(script, {0, 0});
    stand_in_services(SVC_SOUND | SVC_RANDOM | SVC_POINTS);
    stand_in_decay();
    install();
    SlotBuilder(slot::PLAYER).type(1).pos(PLAYER_X, 150).hp(10);
    // The view's left edge at x 800, its top at y 0.
    ram_w16(ram::screen_origin, 800 - 128);
    ram_w16(ram::screen_origin + 4, 0xFF80);
  }
};

struct Seen {
  uint16_t state;
  int x;
  int32_t x_vel;
};

TEST_F(PacerIntegrationTest, WalksInThrowsRecoilsIsStruckDownAndRunsOffScreen) {
  SlotBuilder(PACER).type(PACER_TYPE).pos(1200, 150).hp(4);
  std::vector<Seen> seen;
  constexpr int STRIKE = 50;
  int freed_at = -1;
  for (int f = 0; f < 200; ++f) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    if (f == STRIKE) SlotBuilder(PACER, SlotBuilder::keep).field(obj::damage, static_cast<uint32_t>(-8) & 0xFFFF);
    call(at::obj_run_all);
    if (slot_get(PACER, obj::type) == 0) {
      freed_at = f;
      break;
    }
    seen.push_back({static_cast<uint16_t>(slot_get(PACER, obj::state)), slot_x(PACER),
                    static_cast<int32_t>(slot_get(PACER, obj::x_vel))});
    if (f == 41) {
      // Made and set up in the frame of the throw, 24 to the side and 24 up.
      EXPECT_EQ(slot_get(SPAWN_TOP, obj::type), THROWN_TYPE);
      EXPECT_EQ(slot_x(SPAWN_TOP), 1128 - 24);
      EXPECT_EQ(slot_y(SPAWN_TOP), 150 - 24);
      EXPECT_EQ(slot_get(SPAWN_TOP, obj::flags), 0x13u);
      EXPECT_EQ(slot_get(SPAWN_TOP, obj::state), 1u);
    }
    if (f == 45) {
      EXPECT_EQ(slot_x(SPAWN_TOP), 1104 - 4 * 5);
    }
  }
  ASSERT_GT(seen.size(), 60u);
  // Set-up, then 3 px per frame from the next frame until 128 px right of
  // the player.
  EXPECT_EQ(seen[0].state, 1u);
  EXPECT_EQ(seen[0].x, 1200);
  EXPECT_EQ(seen[23].state, 1u);
  EXPECT_EQ(seen[23].x, 1131);
  EXPECT_EQ(seen[24].state, 2u);
  EXPECT_EQ(seen[24].x, 1128);
  EXPECT_EQ(seen[24].x_vel, 0);
  // Seventeen frames later the throw, and the recoil from the next frame on.
  EXPECT_EQ(seen[40].state, 2u);
  EXPECT_EQ(seen[41].state, 3u);
  EXPECT_EQ(seen[41].x_vel, 0x40000);
  EXPECT_EQ(seen[42].x, 1132);
  EXPECT_EQ(seen[42].x_vel, 0x3C000);
  // Struck after the manager applied the damage: points and the jump.
  EXPECT_EQ(seen[STRIKE].state, 3u);
  EXPECT_EQ(slot_get(PACER, obj::hp) & 0x8000, 0u);
  EXPECT_EQ(seen[STRIKE + 1].state, 11u);
  EXPECT_EQ(services().awards.size(), 1u);
  EXPECT_NE(std::find(services().sounds.begin(), services().sounds.end(), 0x0403), services().sounds.end());
  // It lands running away from the player (it is on the player's right) and
  // the manager culls it once it is past the view.
  auto landed = std::find_if(seen.begin(), seen.end(), [](const Seen& s) { return s.state == 12; });
  ASSERT_NE(landed, seen.end());
  EXPECT_EQ(landed->x_vel, 0x60000);
  EXPECT_GT(freed_at, 0);
  EXPECT_GT(seen.back().x, 800 + 416 - 6);
}

}  // namespace VXM_TEST_FILE
}  // namespace
