// The eight-frame attacks and the sensor-4 surface handlers.
#include "game/player/tests/player_fixture.h"

namespace {
namespace VXM_TEST_FILE {
// Pad bits as ram::pad_held and ram::pad_pressed take them.
constexpr uint8_t LEFT = 0x04, RIGHT = 0x08, DOWN = 0x02, JUMP = 0x10, ATTACK = 0x40;

class SurfaceAttackTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    // In this order class 1 sets state 3 and class 3 sets 13; the case "ground, last frame onto
    // terrain 1" expects 0 and then 3 from it.
    terrain_targets(rom::PLAYER_GROUND_ATTACK_TERRAIN_TABLE,
                    {at::player_ground_attack_terrain_none_1, at::player_ground_attack_terrain_state_3,
                     at::player_ground_attack_terrain_none_2, at::player_ground_attack_terrain_state_13,
                     at::player_ground_attack_terrain_none_3, at::player_ground_attack_terrain_none_4,
                     at::player_ground_attack_terrain_none_5});
    // Only class 0 has a setter here (state 3), so a sensor-4 handler leaves its surface only when
    // the probe finds nothing.
    terrain_targets(rom::PLAYER_SENSOR4_TABLE,
                    {at::player_sensor4_terrain_state_3, at::player_sensor4_terrain_none_1,
                     at::player_sensor4_terrain_none_2, at::player_sensor4_terrain_none_3,
                     at::player_sensor4_terrain_none_4, at::player_sensor4_terrain_none_5,
                     at::player_sensor4_terrain_none_6});
    // As in the sensor-4 table, class 0 alone sets state 3.
    terrain_targets(rom::PLAYER_SENSOR4_MOVE_TABLE,
                    {at::player_sensor4_move_terrain_state_3, at::player_sensor4_move_terrain_none_1,
                     at::player_sensor4_move_terrain_none_2, at::player_sensor4_move_terrain_none_3,
                     at::player_sensor4_move_terrain_none_4, at::player_sensor4_move_terrain_none_5,
                     at::player_sensor4_move_terrain_none_6});
    terrain_targets(rom::PLAYER_AIR_TERRAIN_TABLE,
                    {at::player_air_terrain_none_1, at::player_air_terrain_state_0, at::player_air_terrain_none_2,
                     at::player_air_terrain_state_13, at::player_air_terrain_none_3,
                     at::player_air_terrain_none_4, at::player_air_terrain_none_4});
    state_handlers({{4, at::player_ground_attack}, {23, at::player_air_attack}, {24, at::player_sensor4_attack}});
    // A default result of 2 keeps the sensor-4 handlers on their surface unless a case sets 0.
    answers.sensor4_result = 2;
    install_once();
  }
  // Box indices the attack test saw (D0 at player_attack_test_entry) and the
  // box tables (A0).
  std::vector<uint32_t> boxes() const {
    // Low words of D0, in call order, so the eight attack frames must read as 0 to 7.
    std::vector<uint32_t> v;
    for (const StubCall& c : calls())
      if (c.address == at::player_attack_test_entry) v.push_back(c.cpu.d[0] & 0xFFFF);
    return v;
  }
};

// Each attack is run through update until its state changes. Each lasts exactly 8 frames, holds
// attack power 4 in every frame, and tests one box per frame from its own table: state 24 uses the
// sensor-4 boxes, and states 4 and 23 share the ground boxes. The attacks end in states 0, 13 and
// 3.
TEST_F(SurfaceAttackTest, EightBoxesThenTheEndStateThroughTheUpdate) {
  struct Case { int state; uint32_t boxes; int end_state; } cases[] = {
      {4, rom::PLAYER_ATTACK_BOXES_GROUND, 0},
      {24, rom::PLAYER_ATTACK_BOXES_SENSOR4, 13},
      {23, rom::PLAYER_ATTACK_BOXES_GROUND, 3},
  };
  for (const Case& c : cases) {
    player(c.state).flags(0);
    clear_calls();
    int frames = 0;
    // The 20-frame cap only stops an attack that never ends.
    while (state() == c.state && frames < 20) {
      ++frames;
      update();
      EXPECT_EQ(field_w(obj::attack_power), 4u);
    }
    EXPECT_EQ(frames, 8) << c.state;
    EXPECT_EQ(state(), static_cast<uint16_t>(c.end_state));
    EXPECT_EQ(boxes(), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    for (const StubCall& k : calls())
      if (k.address == at::player_attack_test_entry) {
        // Only the low 24 bits are compared, the width of a 68000 address.
        EXPECT_EQ(k.cpu.a[0] & 0xFFFFFF, c.boxes);
      }
  }
}

// A single handler run per row, with the setters it calls recorded in order. At timer 8 the
// attack's own end runs first, and a terrain, overcharge or hurt setter in the same frame writes
// after it. For example, a ground attack at timer 8 on class 1 sets 0 and then 3.
TEST_F(SurfaceAttackTest, AttackFrameOverrides) {
  struct Case {
    const char* what;
    uint32_t handler;
    uint16_t timer;
    uint16_t terrain;
    bool overcharge, hurt;
    std::vector<int> states;
  } cases[] = {
      {"ground, mid-attack", at::player_ground_attack, 3, 0, false, false, {}},
      {"ground, last frame onto terrain 1", at::player_ground_attack, 8, 1, false, false, {0, 3}},
      {"ground, overcharge then hurt", at::player_ground_attack, 3, 0, true, true, {28, 5}},
      {"air, lands early", at::player_air_attack, 3, 1, false, false, {0}},
      {"air, last frame lands on 13", at::player_air_attack, 8, 3, false, false, {3, 13}},
      {"sensor 4, off the surface", at::player_sensor4_attack, 3, 0, false, false, {3}},
      {"sensor 4, overcharge", at::player_sensor4_attack, 8, 0, true, false, {13, 29}},
  };
  for (const auto& c : cases) {
    player(4).timer(c.timer);
    answers.terrain_result = c.terrain;
    // For the sensor-4 attack the surface follows the row's terrain (nonzero gives 2, 0 gives off
    // the surface); the other handlers always see 2.
    answers.sensor4_result = c.handler == at::player_sensor4_attack ? (c.terrain ? 2 : 0) : 2;
    // The last-frame sensor-4 row stays on its surface despite terrain 0, so only the end (13) and
    // the overcharge (29) run.
    if (c.handler == at::player_sensor4_attack && c.timer == 8) answers.sensor4_result = 2;
    answers.charge_full_time = c.overcharge;
    answers.hurt = c.hurt;
    states_set.clear();
    run_state_handler(c.handler);
    EXPECT_EQ(states_set, c.states) << c.what;
  }
  // The air attack keeps falling.
  player(23).timer(2).y_vel(0x10000);
  // Clears the hurt, charge and terrain answers left by the last row.
  answers = Answers{};
  run_state_handler(at::player_air_attack);
  // Gravity adds 0.4375 to 1.0: $17000.
  EXPECT_EQ(field_l(obj::y_vel), 0x17000);
}

TEST_F(SurfaceAttackTest, SensorFourReverseAndSlideThresholds) {
  // Facing 0 reverses (state 25) at x_vel -3.0 or below, but not at -2.75 or +3.0. Facing 1
  // reverses at +3.0 or above, but not at 2.99998 or -4.0.
  struct R { uint8_t facing; int32_t x_vel; bool reverse; } reverse[] = {
      {0, -0x30000, true}, {0, -0x2C000, false}, {0, -0x30001, true}, {0, 0x30000, false},
      {1, 0x30000, true}, {1, 0x2FFFF, false}, {1, -0x40000, false},
  };
  answers.sensor4_result = 2;
  for (const R& c : reverse) {
    player(25).facing(c.facing).x_vel(c.x_vel);
    states_set.clear();
    clear_calls();
    run_state_handler(at::player_sensor4_reverse);
    EXPECT_EQ(states_set, c.reverse ? std::vector<int>{25} : std::vector<int>{}) << c.x_vel;
    EXPECT_EQ(calls_to(at::player_solid_test), 0);
    EXPECT_EQ(calls_to(at::player_probe_4), 1) << "the body runs on";
  }
  // Below 0.5 in size either way ($7FFF included) sets state 13; $8000 and above does not.
  struct S { int32_t x_vel; bool slow; } slide[] = {
      {0, true}, {0x4000, true}, {-0x4000, true}, {0x7FFF, true}, {-0x7FFF, true},
      {0x8000, false}, {-0x8000, false}, {0x30000, false}, {-0x30000, false},
  };
  for (const S& c : slide) {
    player(25).x_vel(c.x_vel);
    states_set.clear();
    clear_calls();
    run_state_handler(at::player_sensor4_slide);
    EXPECT_EQ(states_set, c.slow ? std::vector<int>{13} : std::vector<int>{}) << c.x_vel;
    EXPECT_EQ(field_l(obj::x_vel), c.x_vel);
    // The slide runs the solid test once; the reverse never does.
    EXPECT_EQ(calls_to(at::player_solid_test), 1);
    EXPECT_EQ(calls_to(at::player_probe_4), 1);
  }
}

TEST_F(SurfaceAttackTest, SensorFourStandAndMoveTransitions) {
  struct Case {
    const char* what;
    uint32_t handler;
    uint8_t held, pressed;
    uint16_t sensor4;
    std::vector<int> states;
    uint8_t facing;
    int32_t x_vel;
    // 0x40 with a charge of 59 is the takeover; 0x20 with 58 is a release that does not take over.
    uint8_t released = 0;  // bits 5-6 let go this frame, with a charge of `charge`
    uint16_t charge = 0;
    bool hurt = false;
  } cases[] = {
      {"stand, still", at::player_sensor4_stand, 0, 0, 2, {}, 1, 0},
      {"stand, direction", at::player_sensor4_stand, LEFT, 0, 2, {14}, 1, 0},
      {"stand, direction and jump", at::player_sensor4_stand, RIGHT, JUMP, 2, {14, 2}, 1, 0},
      {"stand, down + jump drops", at::player_sensor4_stand, DOWN, JUMP, 2, {21}, 1, 0},
      {"stand, attack", at::player_sensor4_stand, 0, ATTACK, 2, {24}, 1, 0},
      {"stand, off the surface", at::player_sensor4_stand, 0, 0, 0, {3}, 1, 0},
      {"move, none held", at::player_sensor4_move, 0, 0, 2, {13}, 1, 0},
      {"move, both held", at::player_sensor4_move, LEFT | RIGHT, 0, 2, {}, 1, 0x8000},
      {"move, right", at::player_sensor4_move, RIGHT, 0, 2, {}, 0, 0x8000},
      {"move, attack and jump", at::player_sensor4_move, LEFT, ATTACK | JUMP, 2, {24, 2}, 1, -0x8000},
      {"move, down + jump", at::player_sensor4_move, LEFT | DOWN, JUMP, 2, {21}, 1, -0x8000},
      {"move, off the surface", at::player_sensor4_move, LEFT, 0, 0, {3}, 1, -0x8000},
      // A release with a charge of 59 hands the frame to the charged move's
      // state (8) at once: no probe, no steering, no later test.
      {"move, charged move", at::player_sensor4_move, LEFT, ATTACK | JUMP, 0, {}, 1, 0, 0x40, 59},
      {"move, release below 59", at::player_sensor4_move, LEFT, 0, 2, {}, 1, -0x8000, 0x20, 58},
      {"move, jump then hurt", at::player_sensor4_move, LEFT, JUMP, 2, {2, 5}, 1, 0x40000, 0, 0, true},
      {"move, none held, hurt", at::player_sensor4_move, 0, 0, 2, {13, 5}, 1, 0x40000, 0, 0, true},
      {"stand, hurt", at::player_sensor4_stand, RIGHT, 0, 2, {14, 5}, 1, 0x40000, 0, 0, true},
  };
  answers.charged_move_state = 8;
  for (const auto& c : cases) {
    // Each row starts in state 14, facing left, with its own release bits and charge.
    player(14).facing(1).field(obj::pad_released, c.released).field(obj::charge, c.charge);
    answers.hurt = c.hurt;
    ram_w8(ram::pad_held, c.held);
    ram_w8(ram::pad_pressed, c.pressed);
    answers.sensor4_result = c.sensor4;
    states_set.clear();
    clear_calls();
    run_state_handler(c.handler);
    EXPECT_EQ(states_set, c.states) << c.what;
    EXPECT_EQ(field_b(obj::facing), c.facing) << c.what;
    EXPECT_EQ(field_l(obj::x_vel), c.x_vel) << c.what;
    const bool takes_over = c.released != 0 && c.charge >= 59;
    // Without a takeover, the state is the last setter's, or 14 if none ran.
    EXPECT_EQ(state(), takes_over ? 8u : c.states.empty() ? 14u : static_cast<uint16_t>(c.states.back())) << c.what;
    EXPECT_EQ(calls_to(at::player_probe_4), takes_over ? 0 : 1) << c.what;
    EXPECT_EQ(calls_to(at::player_hurt_test_full), takes_over ? 0 : 1) << c.what;
    // Checked on every row, the takeover included, so a path that leaves early must leave A7 where
    // the others do.
    EXPECT_EQ(cpu().a[7], 0xFFFFFE00u) << c.what;
    for (const StubCall& k : calls())
      if (k.address == at::player_place_attack_object) {
        // -8 sign-extended to 32 bits.
        EXPECT_EQ(k.cpu.d[2], 0xFFFFFFF8u) << "8 pixels up";
      }
  }
  // Overcharge on the surface: state 29, thrown back.
  answers.hurt = false;
  answers.charge_full_time = true;
  answers.sensor4_result = 2;
  // Facing right, with nothing held, so only the charge time can move the player.
  player(14).facing(0);
  ram_w8(ram::pad_held, 0);
  ram_w8(ram::pad_pressed, 0);
  states_set.clear();
  run_state_handler(at::player_sensor4_stand);
  EXPECT_EQ(states_set, std::vector<int>{29});
  // Thrown against its facing at 3.5.
  EXPECT_EQ(field_l(obj::x_vel), -0x38000);
}
}  // namespace VXM_TEST_FILE
}  // namespace
