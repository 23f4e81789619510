// Walking, jumping and falling: the transitions by pad and terrain, the
// velocities and facing written, and a jump run frame by frame through the
// update and the state table.
#include "game/player/tests/player_fixture.h"

namespace {
namespace VXM_TEST_FILE {
constexpr uint8_t LEFT = 0x04, RIGHT = 0x08, DOWN = 0x02, JUMP = 0x10, ATTACK = 0x40;

class MovementTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    // Walk table: 1 -> state 3, 3 -> state 13. Air table: 1 -> state 0, 3 -> state 13.
    terrain_targets(rom::PLAYER_WALK_TERRAIN_TABLE,
                    {at::player_walk_terrain_none_1, at::player_walk_terrain_state_3, at::player_walk_terrain_none_2,
                     at::player_walk_terrain_state_13, at::player_walk_terrain_none_3,
                     at::player_walk_terrain_none_4, at::player_walk_terrain_none_5});
    terrain_targets(rom::PLAYER_AIR_TERRAIN_TABLE,
                    {at::player_air_terrain_none_1, at::player_air_terrain_state_0, at::player_air_terrain_none_2,
                     at::player_air_terrain_state_13, at::player_air_terrain_none_3,
                     at::player_air_terrain_none_4, at::player_air_terrain_none_4});
    state_handlers({{1, at::player_walk}, {2, at::player_jump_rise}, {3, at::player_fall}});
    install_once();
  }
  void pads(uint8_t held, uint8_t pressed) {
    ram_w8(ram::pad_held, held);
    ram_w8(ram::pad_pressed, pressed);
  }
};

TEST_F(MovementTest, WalkSteersTurnsAndLeavesByPadAndTerrain) {
  struct Case {
    const char* what;
    uint8_t held, pressed;
    uint16_t kind, terrain;
    bool hurt;
    int32_t x_vel, x_vel_after;
    uint8_t facing_after;
    std::vector<int> states;
  } cases[] = {
      {"right", RIGHT, 0, 0, 0, false, 0x10000, 0x18000, 0, {}},
      {"right at the limit", RIGHT, 0, 0, 0, false, 0x30000, 0x30000, 0, {}},
      {"right near the limit", RIGHT, 0, 0, 0, false, 0x2C000, 0x2C000, 0, {}},
      {"left turns", LEFT, 0, 0, 0, false, 0x10000, 0x08000, 1, {}},
      {"let go keeps the speed", 0, 0, 0, 0, false, 0x20000, 0x20000, 0, {0}},
      {"let go and jump", 0, JUMP, 0, 0, false, 0x20000, 0x20000, 0, {0, 2}},
      {"attack and jump", RIGHT, ATTACK | JUMP, 0, 0, false, 0, 0x8000, 0, {4, 2}},
      {"drop on kind 13", RIGHT | DOWN, JUMP, 13, 0, false, 0, 0x8000, 0, {21}},
      {"no drop on kind 14", RIGHT | DOWN, JUMP, 14, 0, false, 0, 0x8000, 0, {2}},
      {"terrain 1", RIGHT, 0, 0, 1, false, 0, 0x8000, 0, {3}},
      {"terrain 3", RIGHT, 0, 0, 3, false, 0, 0x8000, 0, {13}},
      {"hurt", RIGHT, JUMP, 0, 0, true, 0, -0x40000, 0, {2, 5}},
  };
  for (const auto& c : cases) {
    player(1).x_vel(c.x_vel);
    pads(c.held, c.pressed);
    answers.sensor3_kind = c.kind;
    answers.terrain_result = c.terrain;
    answers.hurt = c.hurt;
    states_set.clear();
    run_state_handler(at::player_walk);
    EXPECT_EQ(states_set, c.states) << c.what;
    EXPECT_EQ(field_l(obj::x_vel), c.x_vel_after) << c.what;
    EXPECT_EQ(field_b(obj::facing), c.facing_after) << c.what;
  }
  // The drop saves the y pixel.
  player(1).y(123);
  pads(DOWN | RIGHT, JUMP);
  answers.sensor3_kind = 12;
  run_state_handler(at::player_walk);
  EXPECT_EQ(field_w(obj::saved_y), 123u);
  // Overcharge every frame it runs; a hurt still overrides it.
  pads(LEFT, 0);  // facing left: thrown to the right
  answers.sensor3_kind = 0;
  answers.charge_full_time = true;
  for (bool hurt : {false, true}) {
    answers.hurt = hurt;
    player(1).facing(1);
    states_set.clear();
    run_state_handler(at::player_walk);
    EXPECT_EQ(states_set, (hurt ? std::vector<int>{28, 5} : std::vector<int>{28}));
    EXPECT_EQ(field_l(obj::x_vel), hurt ? 0x40000 : 0x38000);
    EXPECT_EQ(field_l(obj::y_vel), hurt ? -0x50000 : -0x38000);
  }
}

TEST_F(MovementTest, JumpRisesHigherWhileTheButtonIsHeld) {
  // From the launch (y_vel -5.25, timer 0), through the update and the state
  // table: held, each frame gains 0.25 and the rise ends in frame 22; let go,
  // 0.4375 and frame 13.
  struct Case { uint8_t held; int end_frame; } cases[] = {{JUMP, 22}, {0, 13}};
  for (const Case& c : cases) {
    player(2).y_vel(-0x54000).timer(0);
    pads(c.held, 0);
    int frame = 0;
    while (state() == 2 && frame < 100) {
      ++frame;
      run_handler(at::player_update, 0);
    }
    EXPECT_EQ(frame, c.end_frame) << int(c.held);
  }
  // From a launch fast enough to rise past frame 40: a frame gains 0.25 while
  // the button is held and obj.timer is 32 or less, the whole 0.4375 after
  // frame 32 though the button stays held, and at once when it is let go.
  struct Hold { const char* what; int held_frames; } holds[] = {{"held throughout", 40}, {"let go after frame 10", 10}};
  for (const Hold& h : holds) {
    player(2).y_vel(-0x100000).timer(0);
    for (int frame = 1; frame <= 40; ++frame) {
      pads(frame <= h.held_frames ? JUMP : 0, 0);
      const int32_t before = field_l(obj::y_vel);
      run_handler(at::player_update, 0);
      const bool lifted = frame <= h.held_frames && frame <= 32;
      EXPECT_EQ(field_l(obj::y_vel) - before, lifted ? 0x4000 : 0x7000) << h.what << ", frame " << frame;
    }
    EXPECT_EQ(state(), 2u) << h.what << ": still rising";
  }
  // Frame 22 of a held jump also lifts after the switch to state 3.
  player(2).y_vel(-0x8000).timer(40);
  pads(JUMP, 0);
  run_handler(at::player_update, 0);
  EXPECT_EQ(state(), 2u) << "-0.5 still rises";
  player(2).y_vel(0x8000).timer(40);
  run_handler(at::player_update, 0);
  EXPECT_EQ(state(), 3u);
  EXPECT_EQ(field_l(obj::y_vel), 0x8000 - 0x3000 + 0x7000);
}

TEST_F(MovementTest, AirHandlersSteerFaceAttackAndLand) {
  struct Case {
    const char* what;
    uint32_t handler;
    uint8_t held, pressed;
    uint16_t terrain;
    uint8_t facing;
    std::vector<int> states;
  } cases[] = {
      {"fall left", at::player_fall, LEFT, 0, 0, 1, {}},
      {"fall right", at::player_fall, RIGHT, 0, 0, 0, {}},
      {"fall attack", at::player_fall, 0, ATTACK, 0, 1, {23}},
      {"fall lands", at::player_fall, 0, 0, 1, 1, {0}},
      {"fall lands on 13", at::player_fall, 0, ATTACK, 3, 1, {23, 13}},
      {"rise attack", at::player_jump_rise, RIGHT, ATTACK, 0, 0, {23}},
  };
  for (const auto& c : cases) {
    player(c.handler == at::player_fall ? 3 : 2).facing(1).y_vel(-0x20000).x_vel(0);
    pads(c.held, c.pressed);
    answers.terrain_result = c.terrain;
    states_set.clear();
    run_state_handler(c.handler);
    EXPECT_EQ(states_set, c.states) << c.what;
    EXPECT_EQ(field_b(obj::facing), c.facing) << c.what;
    EXPECT_EQ(field_l(obj::y_vel), -0x20000 + 0x7000) << c.what;
  }
}
}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;

namespace {
namespace VXM_TEST_FILE {
class PlayerRunTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    terrain_targets(rom::PLAYER_GROUND_TERRAIN_TABLE,
                    {at::player_ground_skip_1, at::player_ground_skip_1, at::player_ground_skip_1,
                     at::player_ground_skip_1, at::player_ground_skip_1, at::player_ground_skip_1,
                     at::player_ground_skip_1});
    terrain_targets(rom::PLAYER_WALK_TERRAIN_TABLE,
                    {at::player_walk_terrain_none_1, at::player_walk_terrain_none_1, at::player_walk_terrain_none_1,
                     at::player_walk_terrain_none_1, at::player_walk_terrain_none_1, at::player_walk_terrain_none_1,
                     at::player_walk_terrain_none_1});
    // Air table: value 1 is ground under the feet.
    terrain_targets(rom::PLAYER_AIR_TERRAIN_TABLE,
                    {at::player_air_terrain_none_1, at::player_air_terrain_state_0, at::player_air_terrain_none_2,
                     at::player_air_terrain_none_2, at::player_air_terrain_none_3, at::player_air_terrain_none_4,
                     at::player_air_terrain_none_4});
    state_handlers({{0, at::player_stand}, {1, at::player_walk}, {2, at::player_jump_rise}, {3, at::player_fall}});
    install_once();
  }
};

TEST_F(PlayerRunTest, StandWalkJumpFallAndLandThroughTheStateTable) {
  player(0).y(200);
  struct Frame { uint8_t held, pressed; uint16_t terrain; int state_after; } script[] = {
      {0, 0, 0, 0},
      {0x08, 0, 0, 1},      // right: walk (the turn stub)
      {0x08, 0, 0, 1},      // walking, speeding up
      {0x08, 0x10, 0, 2},   // jump
  };
  for (const Frame& f : script) {
    ram_w8(ram::pad_held, f.held);
    ram_w8(ram::pad_pressed, f.pressed);
    answers.terrain_result = f.terrain;
    run_handler(at::player_update, 0);
    EXPECT_EQ(state(), static_cast<uint16_t>(f.state_after));
  }
  EXPECT_EQ(field_l(obj::x_vel), 0x10000);  // two walking frames of 0.5
  // Rise without the button, fall, then land on ground of value 1.
  ram_w8(ram::pad_held, 0);
  ram_w8(ram::pad_pressed, 0);
  int frames = 0;
  while (state() != 3 && frames < 50) {
    ++frames;
    run_handler(at::player_update, 0);
  }
  EXPECT_EQ(frames, 13);
  EXPECT_LT(field_l(obj::y), 200 << 16);
  run_handler(at::player_update, 0, 5);
  EXPECT_EQ(state(), 3u);
  answers.terrain_result = 1;
  run_handler(at::player_update, 0);
  EXPECT_EQ(state(), 0u);
  EXPECT_EQ(field_l(obj::x_vel), 0x10000) << "no steering held: the speed stays";
  EXPECT_EQ(ram16(ram::start_health), 20u);
  EXPECT_EQ(cpu().a[7], 0xFFFFFE00u);
}
}  // namespace VXM_TEST_FILE
}  // namespace
