// The fast pad-driven motion routines, the flight take-off and the flight
// and flight-attack handlers.
#include "player_b_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Shifting a held byte right by two turns LEFT (4) into UP (1) and RIGHT (8) into DOWN (2), which
// the pad-step cases rely on.
constexpr uint8_t UP = 1, DOWN = 2, LEFT = 4, RIGHT = 8, ATTACK = 0x40;

class FlightTest : public PlayerBTest {};

// Each call steps the velocity 0xC000 (0.75) toward the held direction and refuses, rather than
// clamps, a step that would end beyond ±4.0. So 0x34000 + 0xC000 = 0x40000 is kept, while 0x38000
// + 0xC000 = 0x44000 leaves 0x38000. From beyond the range only a step back toward it is taken, as
// 0x60000 - 0xC000 = 0x54000.
TEST_F(FlightTest, PadStepsRefusePastFourAndRightOrDownWins) {
  struct Case {
    uint8_t held;
    int32_t before, after;
  } cases[] = {
      {0, 0x60000, 0x60000},                 // nothing held: even beyond the limit unchanged
      {RIGHT, 0, 0xC000},
      {RIGHT, 0x34000, 0x40000},             // lands exactly on 4.0
      {RIGHT, 0x38000, 0x38000},             // 4.25 refused, not clamped
      {LEFT, -0x40000, -0x40000},
      {RIGHT, -0x40000, -0x34000},
      {RIGHT, 0x60000, 0x60000},             // beyond: no step further out
      {LEFT, 0x60000, 0x54000},              // but stepped back toward the range
      {LEFT | RIGHT, 0, 0xC000},             // right wins
  };
  for (const Case& c : cases) {
    pad(c.held);
    slot_put(PLAYER, obj::x_vel, static_cast<uint32_t>(c.before));
    // The y routine reads up/down in bits 0-1: the same case shifted down.
    slot_put(PLAYER, obj::y_vel, static_cast<uint32_t>(c.before));
    run(at::player_accel_x_from_pad_fast);
    EXPECT_EQ(x_vel(), c.after) << std::hex << int(c.held) << " " << c.before;
    if (c.held) {
      // When a direction is held, d1 is left holding the 0.75 step.
      EXPECT_EQ(cpu().d[1], 0xC000u);
    }
    pad(static_cast<uint8_t>(c.held >> 2));
    run(at::player_accel_y_from_pad_fast);
    EXPECT_EQ(y_vel(), c.after) << "y " << std::hex << int(c.held) << " " << c.before;
  }
}

// Both decays move the velocity 0x6000 toward zero and stop at zero instead of crossing it:
// 0x10000 becomes 0xA000, 0x5000 becomes 0 rather than -0x1000, and -1 becomes 0. d0 is left
// holding the new value.
TEST_F(FlightTest, DecaysReachZeroWithoutChangingSign) {
  struct Case {
    int32_t before, after;
  } cases[] = {{0x5000, 0}, {-1, 0}, {0x10000, 0xA000}, {-0x10000, -0xA000}, {0, 0}, {0x6000, 0}};
  for (const Case& c : cases) {
    slot_put(PLAYER, obj::x_vel, static_cast<uint32_t>(c.before));
    slot_put(PLAYER, obj::y_vel, static_cast<uint32_t>(c.before));
    run(at::player_decay_x_vel_fast);
    EXPECT_EQ(x_vel(), c.after) << c.before;
    EXPECT_EQ(cpu().d[0], static_cast<uint32_t>(c.after));
    run(at::player_decay_y_vel_fast);
    EXPECT_EQ(y_vel(), c.after) << c.before;
  }
}

// The first frame clears facing, sets charge 32 and substate 1 and already takes one leap step.
// Twenty-four leap steps, each calling player_charge_fill once, bring substate 2: the current
// position is saved as the loop centre, velocity becomes (7.5, 6.0) and charge 63. The loop spawns
// an effect each frame and on its 78th frame sets state 18 with y bounds 56 to 224.
TEST_F(FlightTest, TakeOffLeapsLoopsAndHandsOverToFlight) {
  state_table = {{30, at::player_state_flight_take_off}, {18, at::player_state_flight}};
  SlotBuilder(PLAYER, SlotBuilder::keep).state(30).facing(1).pos(100, 150);
  frame();
  // The set-up frame also runs the first leap step.
  EXPECT_EQ(slot_get(PLAYER, obj::facing), 0u);
  EXPECT_EQ(x_vel(), 0x30000);
  EXPECT_EQ(y_vel(), -0x8A000);  // -9.0 + 0.375
  EXPECT_EQ(slot_get(PLAYER, obj::charge), 32u);
  EXPECT_EQ(slot_get(PLAYER, obj::substate), 1u);
  EXPECT_EQ(slot_get(PLAYER, obj::anim_script), 0x00FD98u);
  frames(22);
  EXPECT_EQ(slot_get(PLAYER, obj::substate), 1u) << "still rising after 23 leap steps";
  frame();
  // The top: the 24th leap step.
  EXPECT_EQ(slot_get(PLAYER, obj::substate), 2u);
  EXPECT_EQ(x_vel(), 0x78000);
  EXPECT_EQ(y_vel(), 0x60000);
  EXPECT_EQ(slot_get(PLAYER, obj::saved_x), static_cast<uint32_t>(slot_x(PLAYER)));
  EXPECT_EQ(slot_get(PLAYER, obj::saved_y), static_cast<uint32_t>(slot_y(PLAYER)));
  EXPECT_EQ(slot_get(PLAYER, obj::charge), 63u);
  EXPECT_EQ(slot_get(PLAYER, obj::anim_script), 0x00FE22u);
  EXPECT_EQ(timer(), 0);
  EXPECT_EQ(count(at::player_charge_fill), 24);
  frames(77);
  EXPECT_EQ(state(), 30) << "the loop lasts 78 frames";
  EXPECT_EQ(count(at::player_spawn_effect_b), 77);
  frame();
  EXPECT_EQ(setters, (std::vector<uint16_t>{18}));
  EXPECT_EQ(slot_get(PLAYER, obj::y_min), 56u);
  EXPECT_EQ(slot_get(PLAYER, obj::y_max), 224u);
  EXPECT_EQ(slot_get(PLAYER, obj::substate), 0u);
}

// With the saved centre at (100, 100) and timer 5, a player left of and above it gets +0x6000 and
// +0x8000. One on or past it gets -0x5000 and -0x6800, so equality with the centre counts as the
// right and lower side.
TEST_F(FlightTest, LoopPullsTowardItsCentreHarderInwardThanOutward) {
  struct Case {
    int x, y;
    int32_t x_vel, y_vel;
  } cases[] = {
      {99, 99, 0x6000, 0x8000},      // left of and above the centre
      {100, 100, -0x5000, -0x6800},  // on the centre counts as right of and below it
      {101, 101, -0x5000, -0x6800},
  };
  for (const Case& c : cases) {
    SlotBuilder(PLAYER).type(1).substate(2).pos(c.x, c.y).field(obj::saved_x, 100).field(obj::saved_y, 100).timer(5);
    run(at::player_state_flight_take_off);
    EXPECT_EQ(x_vel(), c.x_vel) << c.x;
    EXPECT_EQ(y_vel(), c.y_vel) << c.y;
  }
}

// With right and down held, x_vel gains 0x6000 a frame to 0x36000 by the ninth frame. It then
// drops to 0x30000 and climbs again, alternating, and releasing the pad takes off one 0x6000
// decay.
TEST_F(FlightTest, FlightSteersTowardThreeAndAHalfThenAlternates) {
  state_table = {{18, at::player_state_flight}};
  SlotBuilder(PLAYER, SlotBuilder::keep).state(18).flags(0);
  pad(RIGHT | DOWN);
  std::vector<int32_t> seen;
  for (int i = 0; i < 11; ++i) {
    frame();
    seen.push_back(x_vel());
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{0x6000, 0xC000, 0x12000, 0x18000, 0x1E000, 0x24000, 0x2A000, 0x30000,
                                        0x36000, 0x30000, 0x36000}));
  EXPECT_EQ(y_vel(), 0x36000) << "the y axis the same";
  pad(0);
  frame();
  EXPECT_EQ(x_vel(), 0x30000);
  // Solid objects are tested before the motion, the bounds after the hurt test.
  std::vector<uint32_t> want = {at::player_solid_test, at::player_solid_stop, at::player_surface_splash,
                                at::player_hurt_test_entry, at::player_clamp_y};
  // Clearing the call log first makes the recorded addresses those of this one frame only.
  clear_calls();
  frame();
  EXPECT_EQ(call_addresses(), want);
}

// An attack press in flight sets state 19 and places exactly one attack object, with d2 zero at
// that call.
TEST_F(FlightTest, AttackPressStartsTheAttackAtThePlayersHeight) {
  SlotBuilder(PLAYER, SlotBuilder::keep).state(18);
  pad(0, ATTACK);
  run(at::player_state_flight);
  EXPECT_EQ(setters, (std::vector<uint16_t>{19}));
  ASSERT_EQ(count(at::player_place_attack_object_b), 1);
  for (const StubCall& c : calls()) {
    if (c.address == at::player_place_attack_object_b) {
      EXPECT_EQ(c.cpu.d[2], 0u);
    }
  }
}

// A hurt throws the player to (-8.0, 5.0) even when facing 1 and sets blink_timer 132. Setter 35
// follows only once hp falls below zero: 4 - 4 = 0 still sets nothing and 4 - 5 = -1 does, from
// the attack handler too.
TEST_F(FlightTest, HitThrowsLeftAndDownWhicheverTheFacingAndDeathFollowsIt) {
  struct Case {
    uint32_t handler;
    int16_t hp_after;
    std::vector<uint16_t> setters;
  } cases[] = {
      {at::player_state_flight, 2, {}},
      {at::player_state_flight, 0, {}},
      {at::player_state_flight, -1, {35}},
      {at::player_state_flight_attack, -1, {35}},
  };
  for (const Case& c : cases) {
    setters.clear();
    SlotBuilder(PLAYER).type(1).state(18).facing(1).hp(4).timer(1);
    support.hurt = true;
    // Damage is chosen so hp lands on hp_after; for -1 that is 4 - (-1) = 5.
    support.hurt_damage = static_cast<int16_t>(4 - c.hp_after);
    run(c.handler);
    EXPECT_EQ(x_vel(), -0x80000);
    EXPECT_EQ(y_vel(), 0x50000);
    EXPECT_EQ(slot_get(PLAYER, obj::blink_timer), 132u);
    EXPECT_EQ(setters, c.setters) << c.hp_after;
  }
}

// Starting from attack_step 13, the attack state tests one box of the flight box table per frame
// for eight frames, at index step & 7 (5, 6, 7, 0, 1, 2, 3, 4), leaving attack_step at 21. It sets
// state 18 on the eighth frame, and the attack press seen each frame starts nothing new.
TEST_F(FlightTest, AttackStrikesEightBoxesCarryingTheStepAndIgnoresThePad) {
  state_table = {{19, at::player_state_flight_attack}, {18, at::player_state_flight}};
  SlotBuilder(PLAYER, SlotBuilder::keep).state(19).field(obj::attack_step, 13);
  pad(0, ATTACK);
  frames(7);
  EXPECT_EQ(state(), 19);
  EXPECT_TRUE(setters.empty()) << "no new attack from the attack state";
  frame();
  EXPECT_EQ(setters, (std::vector<uint16_t>{18}));
  std::vector<std::pair<uint32_t, uint32_t>> want;
  for (uint32_t i = 0; i < 8; ++i) want.push_back({(13 + i) & 7, rom::PLAYER_ATTACK_BOXES_FLIGHT});
  EXPECT_EQ(attack_tests(), want);
  EXPECT_EQ(slot_get(PLAYER, obj::attack_power), 4u);
  EXPECT_EQ(slot_get(PLAYER, obj::attack_step), 21u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
