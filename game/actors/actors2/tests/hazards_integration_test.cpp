// The edge spawner and the rising floor through the real object manager and
// slot search: the floor places the slot-3 object and waits for it to go,
// shakes, then climbs by its velocity with the camera's step while a
// scripted player rises toward the top of the screen; meanwhile the spawner
// drops type-246 objects at its interval until the camera passes its lock.
#include <iterator>
#include <vector>

#include "game/objects/tests/objects_fixture.h"
#include "game/testing/game_kit.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int FLOOR = 2;     // $FFC100: runs before slot 3 in each pass
constexpr int GATE = 3;      // $FFC180
constexpr int SPAWNER = 5;
constexpr uint16_t FLOOR_TYPE = 70;
constexpr uint16_t SPAWNER_TYPE = 80;
constexpr int GATE_RUNS = 3;  // the slot-3 object frees itself on its third run

class HazardsIntegrationTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    routines({{at::act_rising_floor, act_rising_floor},
              {at::act_edge_spawner, act_edge_spawner},
              {at::obj_find_free_slot_down, obj_find_free_slot_down}});
    rom_w32(rom::object_type_table + 4 * FLOOR_TYPE, at::act_rising_floor);
    rom_w32(rom::object_type_table + 4 * SPAWNER_TYPE, at::act_edge_spawner);
    handler_stub(289, [this] {
      if (++gate_runs == GATE_RUNS) ram_w16(g_machine.cpu.a[1] & 0xFFFFFF, 0);
    });
    handler_stub(246);
    stand_in_services(SVC_SOUND);
    stub(at::player_set_state_35);
    install();
    ram_w16(ram::screen_origin, 0x2000 - 128);
    ram_w16(ram::screen_origin + 4, 2400 - 128);
    ram_w16(ram::camera_x, 0x2000);
    ram_w16(ram::random_value, 0x0040);  // & 63 = 0: 128-frame reloads
    SlotBuilder(slot::PLAYER).type(1).pos(0x2040, 2500).hp(8);
    ram_w16(ram::object_table + obj::screen_y.offset, 300);
    SlotBuilder(FLOOR).type(FLOOR_TYPE);
    SlotBuilder(SPAWNER).type(SPAWNER_TYPE);
  }
  static int spawned() {
    int n = 0;
    for (int s = 10; s <= 25; ++s) n += slot_get(s, obj::type) == 246;
    return n;
  }
  int gate_runs = 0;
};

TEST_F(HazardsIntegrationTest, FloorClimbsAfterItsGateAndShakeWhileTheSpawnerRunsToItsLock) {
  struct Row {
    int frame;
    uint16_t floor_state, floor_timer;
    int floor_y;
    uint32_t camera_y_step;
    int spawned;
    bool spawner_alive;
    bool floor_solid;
  } rows[] = {
      {0, 1, 0, 2560, 0, 1, true, true},              // set-up; gate placed; first spawn
      {2, 1, 0, 2560, 0, 1, true, true},              // the gate goes after the floor ran
      {3, 2, 127, 2560, 0, 1, true, true},            // the shake starts
      {128, 2, 2, 2560, 0, 1, true, true},            // the second spawn comes at 129
      {129, 2, 1, 2560, 0, 2, true, true},
      {131, 3, 127, 2560, 0xFFFF0000u, 2, true, true},  // climb: velocity from the next frame
      {132, 3, 126, 2559, 0xFFFF0000u, 2, true, true},
      {140, 3, 118, 2551, 0xFFFF0000u, 2, false, false},  // camera past the lock; player far above
  };
  size_t row = 0;
  for (int f = 0; f <= 140; ++f) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f + 1));
    if (f == 140) {
      ram_w16(ram::camera_x, 0x2B01);
      SlotBuilder(slot::PLAYER, SlotBuilder::keep).y(2400);
    }
    if (f == 135) {
      // A player rising near the top of the screen is stopped.
      ram_w16(ram::object_table + obj::screen_y.offset, 150);
      ram_w32(ram::player_y_vel, 0xFFFE0000u);
    }
    call(at::obj_run_all);
    if (f == 135) {
      EXPECT_EQ(ram32(ram::player_y_vel), 0u);
    }
    if (row < std::size(rows) && rows[row].frame == f) {
      const Row& r = rows[row++];
      SCOPED_TRACE(f);
      EXPECT_EQ(slot_get(FLOOR, obj::state), r.floor_state);
      if (r.floor_state != 1) {
        EXPECT_EQ(slot_get(FLOOR, obj::timer), r.floor_timer);
      }
      EXPECT_EQ(slot_y(FLOOR), r.floor_y);
      EXPECT_EQ(ram32(ram::camera_y_step), r.camera_y_step);
      EXPECT_EQ(spawned(), r.spawned);
      EXPECT_EQ(slot_get(SPAWNER, obj::type) == SPAWNER_TYPE, r.spawner_alive);
      EXPECT_EQ((slot_get(FLOOR, obj::flags) & 0x20) != 0, r.floor_solid);
    }
  }
  EXPECT_EQ(row, std::size(rows));
  EXPECT_EQ(gate_runs, GATE_RUNS);
  EXPECT_EQ(ram16(ram::camera_limits), 0x2B00u);
  EXPECT_EQ(ram16(ram::player_limits), 0x2B00u);
  // First spawn in the top slot of the range, the next one below it.
  EXPECT_EQ(slot_get(25, obj::type), 246u);
  EXPECT_EQ(slot_x(25), 0x2000 + 352);
  EXPECT_EQ(slot_y(25), 192);
  EXPECT_EQ(slot_get(24, obj::type), 246u);
  EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x027E});
}

}  // namespace VXM_TEST_FILE
}  // namespace
