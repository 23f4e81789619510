// The group spawner, the objects it makes and the falling platform run by
// the real object manager through the object type table, frame by frame:
// the spawner's group rises out of the top of the world while hits on it
// are dropped, the spawner closes; the platform is made by its creator type,
// sinks under the player, falls with the player on it and lands, and comes
// back once the player has left to the left.
#include <algorithm>

#include "ordinary_actors_fixture.h"
#include "game/objects/tests/objects_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int SPAWNER = 10, PLATFORM = 12;
constexpr uint16_t SPAWNER_TYPE = 150, GROUP_TYPE = 142, PLATFORM_TYPE = 95, PLATFORM_MAKER_TYPE = 94;
constexpr uint32_t SCRIPT = 0x070000;
constexpr uint32_t GROUP_ANIM = 0x070100;

class OrdinaryActorsIntegrationTest : public OrdinaryActorsTest {
 protected:
  void SetUp() override {
    OrdinaryActorsTest::SetUp();
    routines_behind(manager_routine_entries());
    image()
        .lng(rom::object_type_table + 4 * SPAWNER_TYPE, at::actor_group_spawner)
        .lng(rom::object_type_table + 4 * GROUP_TYPE, at::actor_delete_above_y8)
        .lng(rom::object_type_table + 4 * PLATFORM_TYPE, at::actor_falling_platform)
        .lng(rom::object_type_table + 4 * PLATFORM_MAKER_TYPE, at::actor_become_falling_platform)
        // Delay 1, one group of two (x 160 and 320), end mark.
        .lng(rom::GROUP_SCRIPT_TABLE, SCRIPT)
        .bytes(SCRIPT, {1, 0, 10, 0, 20, 0x80, 0xFF})
        // Record 0: straight up at 8 pixels a frame.
        .longs(rom::GROUP_SPAWN_RECORDS, {0, 0xFFF80000})
        .word(rom::GROUP_SPAWN_RECORDS + 8, 0)
        .lng(rom::GROUP_SPAWN_RECORDS + 10, GROUP_ANIM)
        .words(GROUP_ANIM, {0, 0})
        .words(rom::FALLING_PLATFORM_ANIM, {0, 0})
        .words(rom::FALLING_PLATFORM_BLINK_ANIM, {0, 0})
        // Mapping frame 0: one 8 x 8 piece at the origin.
        .words(rom::OBJECT_MAPPING_TABLE, {0x0002, 0x0000, 0x0000, 0x0000, 0x0000, 0x0001});
    install();
  }
};

TEST_F(OrdinaryActorsIntegrationTest, SpawnerGroupAndFallingPlatformOverTheirLifetimes) {
  SlotBuilder(SPAWNER).type(SPAWNER_TYPE);
  SlotBuilder(PLATFORM).type(PLATFORM_MAKER_TYPE).state(7);
  player_at(3984, 520);
  ram_w16(ram::player_box, 8);
  ram_w16(ram::player_box + 2, 16);
  ram_w16(ram::camera_x, 3800);
  ram_w16(ram::camera_y, 400);

  struct Seen {
    uint32_t spawner_type, spawner_state;
    uint32_t group2_type, group3_type;
    int32_t group2_y;
    uint32_t platform_state, platform_y, platform_hidden, player_y;
  };
  std::vector<Seen> seen;
  std::vector<std::pair<int, uint16_t>> sounds;
  for (int f = 0; f < 160; ++f) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    if (f == 10) slot_put(2, obj::damage, 0xFFFB);  // a hit on the rising object
    if (f == 150) player_at(3600, 500);              // the player leaves to the left
    size_t before = services().sounds.size();
    call(at::obj_run_all);
    for (size_t i = before; i < services().sounds.size(); ++i) sounds.push_back({f, services().sounds[i]});
    seen.push_back({slot_get(SPAWNER, obj::type), slot_get(SPAWNER, obj::state), slot_get(2, obj::type),
                    slot_get(3, obj::type), slot_y(2), slot_get(PLATFORM, obj::state), slot_get(PLATFORM, obj::y),
                    slot_get(PLATFORM, obj::hidden), ram32(ram::player_y)});
  }

  EXPECT_EQ(sounds, (std::vector<std::pair<int, uint16_t>>{{1, 0x0226}, {2, 0x022F}}));

  // The spawner: set up on frame 0, its group on frame 2 (delay 1), freed
  // 61 frames later. The group's objects first run on frame 3 (their slots
  // come before the spawner's), rise 8 pixels a frame from 304, are kept at
  // y 8 and freed at y 0.
  struct SpawnerRow {
    int frame;
    uint32_t type, state, g2, g3;
    int32_t g2_y;
  } spawner_rows[] = {
      {0, SPAWNER_TYPE, 1, 0, 0, 0},
      {1, SPAWNER_TYPE, 1, 0, 0, 0},
      {2, SPAWNER_TYPE, 2, GROUP_TYPE, GROUP_TYPE, 304},
      {3, SPAWNER_TYPE, 2, GROUP_TYPE, GROUP_TYPE, 296},
      {39, SPAWNER_TYPE, 2, GROUP_TYPE, GROUP_TYPE, 8},
      {40, SPAWNER_TYPE, 2, 0, 0, 0},
      {62, SPAWNER_TYPE, 2, 0, 0, 0},
      {63, 0, 0, 0, 0, 0},
  };
  for (const SpawnerRow& r : spawner_rows) {
    SCOPED_TRACE(r.frame);
    const Seen& s = seen[static_cast<size_t>(r.frame)];
    EXPECT_EQ(s.spawner_type, r.type);
    EXPECT_EQ(s.spawner_state, r.state);
    EXPECT_EQ(s.group2_type, r.g2);
    EXPECT_EQ(s.group3_type, r.g3);
    if (r.g2) {
      EXPECT_EQ(s.group2_y, r.g2_y);
    }
  }
  EXPECT_EQ(slot_get(2, obj::hp), 0u) << "the hit on frame 10 was dropped";

  // The platform: made and rebuilt on frame 0, touched on frame 1, sinking
  // 0.09375 a frame through frame 42, then falling with the player on it
  // until its y reaches 1063 on frame 141; back at its place once the
  // player has gone left.
  struct PlatformRow {
    int frame;
    uint32_t state, y, hidden, player_y;
  } platform_rows[] = {
      {0, 1, 0x02100000, 0, fx(520)},
      {1, 2, 0x02100000, 0, fx(520)},
      {2, 2, 0x02101800, 0, fx(520)},
      {42, 3, 0x0213D800, 0, fx(520)},
      {43, 3, 0x0213F000, 0, 0x0213F000},
      {141, 4, 0x042FB400, 1, 0x042FB400},
      {149, 4, 0x042FB400, 1, 0x042FB400},
      {150, 0, 0x042FB400, 1, fx(500)},
      {151, 1, 0x02100000, 0, fx(500)},
  };
  for (const PlatformRow& r : platform_rows) {
    SCOPED_TRACE(r.frame);
    const Seen& s = seen[static_cast<size_t>(r.frame)];
    EXPECT_EQ(s.platform_state, r.state);
    EXPECT_EQ(s.platform_y, r.y);
    EXPECT_EQ(s.platform_hidden, r.hidden);
    EXPECT_EQ(s.player_y, r.player_y);
  }
  EXPECT_EQ(slot_get(PLATFORM, obj::type), PLATFORM_TYPE);
  for (int f = 43; f < 141; ++f) EXPECT_EQ(seen[static_cast<size_t>(f)].player_y, seen[static_cast<size_t>(f)].platform_y) << f;
}

}  // namespace VXM_TEST_FILE
}  // namespace
