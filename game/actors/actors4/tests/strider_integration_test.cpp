// The strider master and its two legs through the real object manager: the
// move into the fixed slot, the set-up, the drop of the legs onto flat
// ground, the walk in the background (right at 9, the turn at the right
// edge, left at 9) with the body carried between the legs, and the turn at
// the left edge that brings the group to the foreground, where it walks
// right at 5.
#include <vector>

#include "game/objects/tests/objects_fixture.h"
#include "strider_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace strider;
constexpr int M = MASTER_SLOT;
constexpr int A = LEG_A_SLOT;
constexpr int B = LEG_B_SLOT;
constexpr int SPAWN = 20;
constexpr int GROUND_Y = 200;
constexpr uint16_t CAMERA_X = 1000;
constexpr uint16_t PLAYER_X = 1100;

class StriderIntegrationTest : public StriderWorld<ObjectsTest> {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    strider_world();
    rom_w32(rom::object_type_table + 4 * TYPE_MASTER, at::actor_strider_main);
    rom_w32(rom::object_type_table + 4 * TYPE_LEG_A, at::actor_strider_leg_main);
    rom_w32(rom::object_type_table + 4 * TYPE_LEG_B, at::actor_strider_leg_main);
    // The legs' walk: frame 0 for four frames, over and over.
    image().words(rom::STRIDER_LEG_WALK_ANIMATION, {4, 0, 0xFFFF}).lng(rom::STRIDER_LEG_WALK_ANIMATION + 6,
                                                                       rom::STRIDER_LEG_WALK_ANIMATION);
    mapping_frames(std::vector<std::vector<Piece>>(117, {{0, 0, 0x00, 1}}));
    stand_in_services(SVC_SOUND);
    // Flat ground of kind 2 from y 200 down; the look ahead finds air.
    CpuBlock& cpu = g_machine.cpu;
    stub(at::terrain_probe_below_object, [&] {
      const uint32_t slot = cpu.a[1] & 0xFFFFFF;
      cpu.a[4] = cpu.d[4] = glue_peek32(slot + obj::x);
      cpu.a[5] = cpu.d[5] = glue_peek32(slot + obj::y) + 0x80000;
      const bool ground = static_cast<int32_t>(cpu.d[5]) >= (GROUND_Y << 16);
      cpu.d[2] = ground ? 0x00010002u : 0u;
      if (ground) cpu.d[5] = GROUND_Y << 16;
      cpu.d[0] = CLOBBER;
    });
    stub(at::terrain_slope_object, [&] {
      const uint32_t slot = cpu.a[1] & 0xFFFFFF;
      glue_poke32(slot + obj::y, cpu.d[5]);
      glue_poke32(slot + obj::y_vel, 0);
      cpu.d[0] = 0;
    });
    stub(at::terrain_probe_d4d5, [&] {
      cpu.d[2] = 0;
      cpu.d[0] = CLOBBER;
    });
    install();
    ram_w16(ram::player_x, PLAYER_X);
    ram_w16(ram::screen_origin, CAMERA_X);
  }
};

struct Frame {
  int frame;
  uint16_t master_state, leg_state;
  int16_t master_x, master_y, a_x, b_x, leg_y;
  uint8_t facing, exit_side, priority, hidden;
};

TEST_F(StriderIntegrationTest, SettlesWalksCarriesTheBodyAndComesToTheForeground) {
  SlotBuilder(SPAWN).type(TYPE_MASTER).pos(700, 90);
  std::vector<Frame> seen;
  for (int f = 0; f <= 82; ++f) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    call(at::obj_run_all);
    seen.push_back({f, static_cast<uint16_t>(slot_get(M, obj::state)), static_cast<uint16_t>(slot_get(A, obj::state)),
                    static_cast<int16_t>(slot_x(M)), static_cast<int16_t>(slot_y(M)),
                    static_cast<int16_t>(slot_x(A)), static_cast<int16_t>(slot_x(B)),
                    static_cast<int16_t>(slot_y(A)), static_cast<uint8_t>(slot_get(M, obj::facing)),
                    ram8(EXIT_SIDE), static_cast<uint8_t>(slot_get(M, obj::priority)),
                    static_cast<uint8_t>(slot_get(M, obj::hidden))});
    if (f == 0) {
      EXPECT_EQ(slot_get(SPAWN, obj::type), 0u) << "the spawning slot is freed";
      EXPECT_EQ(slot_get(M, obj::type), TYPE_MASTER);
    }
    if (f == 3) {
      EXPECT_EQ(slot_y(B), GROUND_Y);
    }
  }

  // Worked out frame by frame. The legs run before the master (lower slots)
  // and the manager moves a slot by its velocity before its handler, so the
  // follower places the body from the leader's position before its move.
  const Frame table[] = {
      // frame, master state, leg A state, master x, y, leg A x, leg B x, leg y, facing, exit, priority, hidden
      {0, 1, 0, 700, 90, 0, 0, 0, 0, 0, 0, 0},
      {1, 2, 0, 1468, 80, 0, 0, 0, 1, EXIT_LEFT, 0, 1},        // placed 368 right of the player, turned right
      {2, 3, 1, 1468, 80, 1444, 1476, 112, 1, 0, 0, 1},        // legs under the body; background
      {3, 3, 2, 1468, 80, 1444, 1476, GROUND_Y, 1, 0, 0, 0},   // legs on the ground; shown at screen x 468
      {4, 3, 3, 1468, 80, 1444, 1476, GROUND_Y, 1, 0, 0, 0},   // walk animation
      {5, 3, 3, 1516, 184, 1540, 1476, GROUND_Y, 1, 0, 0, 0},  // the body between the legs
      {6, 3, 3, 1520, 184, 1540, 1485, GROUND_Y, 1, 0, 0, 1},  // the leader walks right at 9; off the shown range
      {7, 3, 3, 1529, 184, 1549, 1494, GROUND_Y, 1, 0, 0, 1},
      {9, 3, 3, 1547, 184, 1567, 1512, GROUND_Y, 1, 0, 0, 1},
      {10, 3, 3, 1556, 184, 1576, 1521, GROUND_Y, 0, EXIT_RIGHT, 0, 1},  // screen x 547 last frame: turns left
      {11, 3, 3, 1600, 184, 1576, 1640, GROUND_Y, 0, EXIT_RIGHT, 0, 1},  // leg A leads left at 9
      {12, 3, 3, 1591, 184, 1567, 1631, GROUND_Y, 0, EXIT_RIGHT, 0, 1},
      {13, 3, 3, 1582, 184, 1558, 1622, GROUND_Y, 0, EXIT_RIGHT, 0, 1},
      {78, 3, 3, 997, 184, 973, 1037, GROUND_Y, 0, EXIT_RIGHT, 0, 0},
      {79, 3, 3, 988, 184, 964, 1028, GROUND_Y, 1, EXIT_RIGHT, 0xFF, 1},  // screen x -3: turns right, in front
      {80, 3, 3, 1068, 184, 1092, 1037, GROUND_Y, 1, EXIT_RIGHT, 0xFF, 1},  // screen x -12 last frame; leg B leads at 5
      {81, 3, 3, 1075, 184, 1101, 1042, GROUND_Y, 1, EXIT_RIGHT, 0xFF, 0},
      {82, 3, 3, 1080, 184, 1106, 1047, GROUND_Y, 1, EXIT_RIGHT, 0xFF, 0},
  };
  for (const Frame& e : table) {
    SCOPED_TRACE(e.frame);
    const Frame& s = seen[static_cast<size_t>(e.frame)];
    EXPECT_EQ(s.master_state, e.master_state);
    EXPECT_EQ(s.leg_state, e.leg_state);
    EXPECT_EQ(s.master_x, e.master_x);
    EXPECT_EQ(s.master_y, e.master_y);
    if (e.frame >= 2) {
      EXPECT_EQ(s.a_x, e.a_x);
      EXPECT_EQ(s.b_x, e.b_x);
      EXPECT_EQ(s.leg_y, e.leg_y);
    }
    EXPECT_EQ(s.facing, e.facing);
    EXPECT_EQ(s.exit_side, e.exit_side);
    EXPECT_EQ(s.priority, e.priority);
    EXPECT_EQ(s.hidden, e.hidden);
  }
  EXPECT_EQ(slot_get(A, obj::priority), 0xFFu);
  EXPECT_EQ(slot_get(M, obj::flags), 0xD0u) << "hurts the player and can be attacked in front";
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0418, 0x0418, 0x0418, 0x0418}));
  EXPECT_EQ(shared.spawn_child.size(), 80u) << "one drop request per roaming frame";
  EXPECT_EQ(slot_get(M, obj::x_vel), 0u) << "the body never moves by its own speed";
}

}  // namespace VXM_TEST_FILE
}  // namespace
