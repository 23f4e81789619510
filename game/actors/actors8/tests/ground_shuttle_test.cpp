// The ground shuttle: its start on the ground, the table choice and the
// random direction, and the speed-up, cruise, coast and turn cycle.
#include <vector>

#include "game/testing/game_kit.h"
#include "game_routines.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int SHUTTLE = 9;
constexpr uint32_t SPEEDS[4] = {0x18000, 0x30000, 0x1F000, 0x24000};
constexpr uint16_t TIMES[4] = {0, 5, 30, 100};

uint32_t neg(uint32_t v) { return 0u - v; }

class GroundShuttleTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::actor_ground_shuttle, actor_ground_shuttle},
              {at::actor_shuttle_start, actor_shuttle_start},
              {at::actor_shuttle_accelerate, actor_shuttle_accelerate},
              {at::actor_shuttle_cruise, actor_shuttle_cruise},
              {at::actor_shuttle_coast, actor_shuttle_coast},
              {at::actor_shuttle_turn, actor_shuttle_turn}});
    image().state_table(rom::SHUTTLE_STATE_TABLE,
                        {at::actor_shuttle_start, at::actor_shuttle_accelerate, at::actor_shuttle_cruise,
                         at::actor_shuttle_coast, at::actor_shuttle_turn});
    for (uint32_t i = 0; i < 4; ++i) {
      image().lng(rom::SHUTTLE_SPEEDS + 4 * i, SPEEDS[i]);
      image().word(rom::SHUTTLE_CRUISE_TIMES + 2 * i, TIMES[i]);
    }
    stand_in_services(SVC_RANDOM | SVC_TERRAIN);
    install();
  }
  void run() {
    call_on(at::actor_ground_shuttle, SHUTTLE);
  }
  uint32_t get(SlotField f) { return slot_get(SHUTTLE, f); }
};

TerrainAnswer air() { return TerrainAnswer{}; }
TerrainAnswer ground(uint32_t y) {
  TerrainAnswer t;
  t.d2 = 0x00010001;
  t.land_y = y;
  return t;
}

// The x pixel's two low bits pick the table entries and the animation; bit
// 2 of the random number's high byte the direction.
TEST_F(GroundShuttleTest, StartChoosesFromTheTablesAndAtRandom) {
  struct Case {
    int16_t x;
    uint16_t random;
    bool odd;
    uint32_t target, accel;
    uint16_t time;
    uint8_t facing;
  } cases[] = {
      {100, 0x0400, false, SPEEDS[0], 0x3000, TIMES[0], 1},
      {101, 0x0000, true, neg(SPEEDS[1]), neg(0x3000), TIMES[1], 0},
      {102, 0xFBFF, false, neg(SPEEDS[2]), neg(0x3000), TIMES[2], 0},
      {103, 0x04FF, true, SPEEDS[3], 0x3000, TIMES[3], 1},
      {-1, 0x0700, true, SPEEDS[3], 0x3000, TIMES[3], 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    services().random = {c.random};
    services().terrain = {ground(fx(150))};
    SlotBuilder(SHUTTLE).type(0x60).x(c.x).y(120).vel(0x11111, 0x22222).flags(0xFF).facing(7)
        .field(obj::hidden, 1).field(obj::anim_timer, 3);
    run();
    EXPECT_EQ(get(obj::state), 1u);
    EXPECT_EQ(get(obj::anim_script), c.odd ? rom::SHUTTLE_ANIM_ODD : rom::SHUTTLE_ANIM_EVEN);
    EXPECT_EQ(get(shuttle::target_vel), c.target);
    EXPECT_EQ(get(shuttle::accel), c.accel);
    EXPECT_EQ(get(shuttle::cruise_time), c.time);
    EXPECT_EQ(get(obj::facing), c.facing);
    EXPECT_EQ(get(obj::flags), 0xADu) << "moved, not culled, harmless, not attackable";
    EXPECT_EQ(get(obj::priority), 0xFFu);
    EXPECT_EQ(get(obj::hidden), 0u);
    EXPECT_EQ(get(obj::anim_timer), 0u);
    EXPECT_EQ(get(obj::x_vel), 0u);
    EXPECT_EQ(get(obj::y), fx(150));
  }
}

// The start probes and lands until the probe finds ground; with no ground
// below at all it gives up far above any real drop and tries again in the
// next frame instead of hanging.
TEST_F(GroundShuttleTest, SettleLoopEndsOnGroundAndIsBounded) {
  struct Case {
    const char* name;
    int air_steps;  // probes without ground before the ground
    bool ground_found;
    size_t probes;
  } cases[] = {
      {"on the ground already", 0, true, 1},
      {"three steps of air", 3, true, 4},
      {"no ground at all", 100000, false, 4096},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services().probes.clear();
    services().terrain.clear();
    for (int i = 0; i < c.air_steps && i < 5000; ++i) services().terrain.push_back(air());
    if (c.ground_found) services().terrain.push_back(ground(fx(150)));
    SlotBuilder(SHUTTLE).type(0x60).x(100).y(120);
    run();
    EXPECT_EQ(services().probes.size(), c.probes);
    EXPECT_EQ(get(obj::state), c.ground_found ? 1u : 0u);
    EXPECT_EQ(get(obj::flags) & 1u, c.ground_found ? 1u : 0u);
  }
}

// One frame of each state: the speed-up ends only on the exact speed, the
// cruise lasts its time plus one frame, the coast ends at a standstill and
// the turn reverses everything.
TEST_F(GroundShuttleTest, CycleStates) {
  struct Case {
    const char* name;
    uint16_t state;
    uint32_t x_vel, target, accel;
    int16_t count;
    int32_t push;  // the surface's push in the coast
    uint16_t state_after;
    uint32_t x_vel_after;
    int16_t count_after;
  } cases[] = {
      {"speeding up", 1, 0x12000, 0x18000, 0x3000, 9, 0, 1, 0x15000, 9},
      {"speed met", 1, 0x15000, 0x18000, 0x3000, 9, 0, 2, 0x18000, 30},
      {"speed met leftward", 1, neg(0x15000), neg(0x18000), neg(0x3000), 9, 0, 2, neg(0x18000), 30},
      {"speed passed, never met", 1, 0x15000, 0x17000, 0x3000, 9, 0, 1, 0x18000, 9},
      {"cruise", 2, 0x1000, 0x18000, 0x3000, 1, 0, 2, 0x18000, 0},
      {"cruise's last frame", 2, 0x1000, 0x18000, 0x3000, 0, 0, 3, 0x18000, -1},
      {"coast, still moving", 3, 0x18000, 0x18000, 0x3000, -1, -0x4000, 3, 0x14000, -1},
      {"coast to a stop", 3, 0x4000, 0x18000, 0x3000, -1, -0x4000, 4, 0, -1},
      {"coast without a push", 3, 0x18000, 0x18000, 0x3000, -1, 0, 3, 0x18000, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerrainAnswer t = ground(fx(150));
    t.slope_x_vel = c.push;
    services().terrain = {t};
    SlotBuilder(SHUTTLE).type(0x60).state(c.state).x(100).y(150).x_vel(static_cast<int32_t>(c.x_vel))
        .field(shuttle::target_vel, c.target).field(shuttle::accel, c.accel)
        .field(shuttle::cruise_count, static_cast<uint16_t>(c.count)).field(shuttle::cruise_time, 30);
    run();
    EXPECT_EQ(get(obj::state), c.state_after);
    EXPECT_EQ(get(obj::x_vel), c.x_vel_after);
    EXPECT_EQ(static_cast<int16_t>(get(shuttle::cruise_count)), c.count_after);
  }
}

TEST_F(GroundShuttleTest, TurnReversesSpeedAccelerationAndFacing) {
  SlotBuilder(SHUTTLE).type(0x60).state(4).facing(3).field(shuttle::target_vel, 0x18000)
      .field(shuttle::accel, 0x3000);
  run();
  EXPECT_EQ(get(obj::state), 1u);
  EXPECT_EQ(get(shuttle::target_vel), neg(0x18000));
  EXPECT_EQ(get(shuttle::accel), neg(0x3000));
  EXPECT_EQ(get(obj::facing), 2u);
  run();
  EXPECT_EQ(get(obj::x_vel), neg(0x3000)) << "the next speed-up goes the other way";
}

}  // namespace VXM_TEST_FILE
}  // namespace
