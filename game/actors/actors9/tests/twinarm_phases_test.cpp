// The twin-arm phases B, C and D run through the body handler: the frames on
// which each step hands over, the goals and timers it leaves, the spins and
// their wrap, and the throws of the tips.
#include <cstdlib>
#include <map>

#include "twinarm_fixture.h"

using namespace twin_test;

namespace {
namespace VXM_TEST_FILE {

class TwinArmPhasesTest : public TwinArmTest {
 protected:
  // Runs frames 1..last and records the frames on which (state, substate) changed.
  std::map<int, std::pair<int, int>> run_phase(int last) {
    std::map<int, std::pair<int, int>> changes;
    int state = ram16(field(BODY, obj::state)), sub = ram16(field(BODY, obj::substate));
    for (int f = 1; f <= last; ++f) {
      frame();
      const int s2 = ram16(field(BODY, obj::state)), b2 = ram16(field(BODY, obj::substate));
      if (s2 != state || b2 != sub) changes[f] = {s2, b2};
      state = s2;
      sub = b2;
    }
    return changes;
  }
};

TEST_F(TwinArmPhasesTest, PhaseBWalksThePoseTableThenEnds) {
  body(STATE_B);
  using C = std::map<int, std::pair<int, int>>;
  std::map<int, uint32_t> arm2_goal;  // arm 2's angle goal at each hand-over
  C changes;
  int sub = 0;
  for (int f = 1; f <= 260; ++f) {
    frame();
    const int b = ram16(field(BODY, obj::substate)), st = ram16(field(BODY, obj::state));
    if (b != sub || st != STATE_B) {
      changes[f] = {st, b};
      arm2_goal[f] = ram32(field(TOP2, twinarm_arm::arm_angle_goal));
      if (st != STATE_B) break;
    }
    sub = b;
  }
  // Substate 1 in the first frame, 49 frames of the first wait, then 51 each.
  EXPECT_EQ(changes, (C{{1, {STATE_B, 1}}, {49, {STATE_B, 2}}, {100, {STATE_B, 3}}, {151, {STATE_B, 4}},
                        {202, {STATE_B, 5}}, {253, {STATE_B, 6}}, {254, {STATE_C, 0}}}));
  EXPECT_EQ(arm2_goal[1], 0x00B80000u);
  EXPECT_EQ(arm2_goal[49], 12u << 16);   // pose record 0
  EXPECT_EQ(arm2_goal[253], 52u << 16);  // pose record 4
  EXPECT_EQ(ram32(field(TOP1, twinarm_arm::arm_angle_goal)), 51u << 16);
  EXPECT_EQ(ram32(field(TOP2, twinarm_arm::arm_bend_goal)), 54u << 16);
  EXPECT_EQ(ram16(field(BODY, twinarm::angle_shift)), 4);
}

TEST_F(TwinArmPhasesTest, ThePhaseEndsLeaveThePoseWhereItWas) {
  for (uint16_t state : {STATE_B, STATE_C}) {
    body(state, state == STATE_B ? 6 : 0);
    SlotBuilder(ANCHOR).type(87).pos(400, 200).vel(fx(3), 0);
    frame();
    EXPECT_EQ(slot_x(ANCHOR), 400u) << state;  // no body motion in that frame
  }
}

// The spin: the other arm wobbles by wave(angle + goal) / 4; the spin ends
// when the spinning arm's pixel word reaches its end, checked after the move.
TEST_F(TwinArmPhasesTest, SpinsWobbleTheOtherArmAndWrapByOneTurn) {
  struct Case {
    uint16_t substate;       // 2: arm 1 spins, 6: arm 2 spins
    int32_t angle, rate;     // of the spinning arm
    bool ends;
  } cases[] = {
      {2, 0x7C0000, 0x38000, false},    // 124 + 3.5 = 127.5
      {2, 0x7D0000, 0x38000, true},     // 128.5: wraps to -127.5
      {2, 0xC80000, 0, true},           // already past: ends on its first frame
      {6, 0x50000, -0x38000, false},    // 5 - 3.5 = 1.5
      {6, 0x40000, -0x38000, true},     // 0.5: pixel word 0 ends it
      {6, 0x20000, -0x38000, true},     // -1.5: wraps to 254.5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.substate * 100000 + c.angle);
    body(STATE_C, c.substate, 7);
    const int spin = c.substate == 2 ? TOP1 : TOP2, other = c.substate == 2 ? TOP2 : TOP1;
    put32(spin, twinarm_arm::arm_angle, static_cast<uint32_t>(c.angle));
    put32(spin, twinarm_arm::arm_rate, static_cast<uint32_t>(c.rate));
    put32(spin, twinarm_arm::arm_angle_goal, 0xFFD00000);  // -48
    put32(other, twinarm_arm::arm_angle_goal, 0x00A00000);
    frame();
    const int32_t moved = c.angle + c.rate;
    const uint8_t w = static_cast<uint8_t>((moved >> 16) - 48);
    EXPECT_EQ(get32(other, twinarm_arm::arm_angle), 0x00A00000 + test_wave(w) * 16384);
    EXPECT_EQ(get32(spin, twinarm_arm::arm_angle), moved + (c.ends ? (c.substate == 2 ? -0x1000000 : 0x1000000) : 0));
    EXPECT_EQ(ram16(field(BODY, obj::substate)), c.substate + (c.ends ? 1 : 0));
    EXPECT_EQ(ram16(field(BODY, twinarm::body_timer)), c.ends ? 30 : 7);
  }
}

TEST_F(TwinArmPhasesTest, PhaseCStartsEachSpinAfterItsWaitAndEndsAfterTheSecondBraking) {
  body(STATE_C, 0);
  auto changes = run_phase(1);
  EXPECT_EQ(ram16(field(BODY, twinarm::body_timer)), 40);
  changes = run_phase(41);  // 41 frames of waiting
  EXPECT_EQ(changes.begin()->first, 41);
  EXPECT_EQ(ram32(field(TOP1, twinarm_arm::arm_rate)), 0x38000u);
  // Skip the spin: the settle start runs into 61 frames of braking.
  put16(BODY, obj::substate, 3);
  changes = run_phase(61);
  EXPECT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes.rbegin()->first, 61);
  EXPECT_EQ(ram16(field(BODY, obj::substate)), 5);
  EXPECT_EQ(ram16(field(BODY, twinarm::body_timer)), 20);
  EXPECT_EQ(ram16(field(BODY, twinarm::angle_shift)), 5);
  changes = run_phase(21);
  EXPECT_EQ(changes.begin()->first, 21);
  EXPECT_EQ(get32(TOP2, twinarm_arm::arm_rate), -0x38000);
  // Arm 2's braking ends the phase when its timer runs out.
  put16(BODY, obj::substate, 7);
  put16(BODY, twinarm::body_timer, 2);
  changes = run_phase(3);
  EXPECT_EQ(changes, (std::map<int, std::pair<int, int>>{{3, {STATE_D, 0}}}));
}

// Phase D frame by frame: the hand-over frames follow from the timers
// 100, 60, 20, 41, 30, 50, 30, 20, 41, 30 and the same-frame continuations.
TEST_F(TwinArmPhasesTest, PhaseDThrowsEachTipInTurnAndEndsInState4) {
  body(STATE_D, 0);
  SlotBuilder(slot::PLAYER).pos(200, 400);
  ram_w32(field(ANCHOR, obj::x), fx(200));
  put32(BODY, twinarm::anchor_y, fx(150));
  for (int n : {TIP1, TIP2}) put16(n, obj::flags, 0x0001);
  using C = std::map<int, std::pair<int, int>>;
  C changes;
  int state = STATE_D, sub = 0;
  int32_t launch_vx = 0, launch_vy = 0;
  for (int f = 1; f <= 440 && state == STATE_D; ++f) {
    // The object manager moves a tip whose move flag is set.
    for (int n : {TIP1, TIP2})
      if (ram8(field(n, obj::flags)) & 1) {
        put32(n, obj::x, static_cast<uint32_t>(get32(n, obj::x) + get32(n, obj::x_vel)));
        put32(n, obj::y, static_cast<uint32_t>(get32(n, obj::y) + get32(n, obj::y_vel)));
      }
    frame();
    const int s2 = ram16(field(BODY, obj::state)), b2 = ram16(field(BODY, obj::substate));
    if (s2 != state || b2 != sub) changes[f] = {s2, b2};
    if (f == 162) {
      launch_vx = get32(TIP1, obj::x_vel);
      launch_vy = get32(TIP1, obj::y_vel);
      EXPECT_EQ(ram8(field(TIP1, obj::flags)) & 1, 1);
    }
    if (f == 183) {  // the braking values of the flight's end
      EXPECT_EQ(get32(TIP1, twinarm_tip::accel_x), -(launch_vx >> 4));
      EXPECT_EQ(get32(TIP1, twinarm_tip::accel_y), -(launch_vy >> 4));
    }
    if (f == 225) {  // the stop: arm 1 re-aimed along one of 64 directions
      EXPECT_EQ(get32(TIP1, obj::x_vel), 0);
      EXPECT_EQ(ram8(field(TIP1, obj::flags)) & 1, 0);
      EXPECT_EQ(get32(TOP1, twinarm_arm::arm_angle), get32(TOP1, twinarm_arm::arm_angle_goal));
      EXPECT_EQ(get32(TOP1, twinarm_arm::arm_angle) & 0x3FFFF, 0);
      EXPECT_EQ(ram16(field(BODY, twinarm::angle_shift)), 4);
    }
    state = s2;
    sub = b2;
  }
  EXPECT_EQ(changes, (C{{1, {STATE_D, 1}}, {101, {STATE_D, 2}}, {162, {STATE_D, 3}}, {183, {STATE_D, 4}},
                        {225, {STATE_D, 5}}, {256, {STATE_D, 6}}, {306, {STATE_D, 7}}, {337, {STATE_D, 8}},
                        {358, {STATE_D, 9}}, {400, {STATE_D, 10}}, {431, {4, 0}}}));
  // The launch: 6 x 255 along the direction from base 1 to the player.
  EXPECT_NE(launch_vx | launch_vy, 0);
  EXPECT_LE(std::abs(launch_vx), 6 * 255 * 255);
  EXPECT_EQ(ram8(field(TIP2, obj::flags)) & 1, 0);
  EXPECT_EQ(get32(TIP2, obj::y_vel), 0);
}

// The tip closes 1/32 of its way to where the base stood last frame, then is
// launched along the line from the base (not the tip) to the player at
// 6 x 255 x 255 per axis at full strength.
TEST_F(TwinArmPhasesTest, TheDrawStepClosesOnTheBaseThenLaunchesFromTheBase) {
  struct Case {
    int16_t player_dx, player_dy;  // from the base's new place
    int32_t vx, vy;
  } cases[] = {{1000, 0, 0x5F406, 0}, {0, 1000, 0, 0x5F406}, {-300, 0, -0x5F406, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player_dx * 10 + c.player_dy);
    body(STATE_D, 2, 0);
    put16(BODY, twinarm::sway_phase, 124);  // no bob this frame
    put32(BODY, twinarm::anchor_y, fx(292));
    SlotBuilder(ANCHOR).type(87).pos(460, 292);
    SlotBuilder(BASE1).type(87).pos(500, 300).field(twinarm_base::bob_phase, 124);
    SlotBuilder(TIP1).type(87).pos(564, 268);
    SlotBuilder(slot::PLAYER).pos(500 + c.player_dx, 300 + c.player_dy);
    frame();
    EXPECT_EQ(get32(TIP1, obj::x), static_cast<int32_t>(fx(562)));
    EXPECT_EQ(get32(TIP1, obj::y), static_cast<int32_t>(fx(269)));
    EXPECT_EQ(get32(TIP1, obj::x_vel), c.vx);
    EXPECT_EQ(get32(TIP1, obj::y_vel), c.vy);
    EXPECT_EQ(ram8(field(TIP1, obj::flags)) & 1, 1);
    EXPECT_EQ(ram16(field(BODY, twinarm::body_timer)), 20);
    EXPECT_EQ(ram32(field(TOP2, twinarm_arm::arm_angle_goal)), 0x00A00000u);
    EXPECT_EQ(ram32(field(TOP2, twinarm_arm::arm_bend_goal)), 0xFFF80000u);
  }
}

// Entered in the second word of the draw step's y subtraction, the word reads
// as ABCD -(A2),-(A1); the step then runs on from the y easing's shift with
// D0 as it came and A1 one lower: here entered one past the body, so the
// rest works on the body. The x easing and the y difference are skipped.
TEST_F(TwinArmPhasesTest, TheDrawStepsInteriorEntryAddsInDecimalThenRunsTheRestOfTheStep) {
  constexpr uint32_t SOURCE = ram::stage_block_defs + 0x1001;  // A2 at entry: the byte below it is added
  body(STATE_D, 2, 0);
  put16(BODY, twinarm::sway_phase, 124);
  put32(BODY, twinarm::anchor_y, fx(292));
  SlotBuilder(ANCHOR).type(87).pos(460, 292);
  SlotBuilder(BASE1).type(87).pos(500, 300).field(twinarm_base::bob_phase, 124);
  SlotBuilder(TIP1).type(87).pos(564, 268);
  SlotBuilder(slot::PLAYER).pos(1500, 300);
  ram_w8(SOURCE - 1, 0x19);
  ram_w8(slot_at(BODY), 0x28);  // the body's type word, high byte
  cpu().a[1] = slot_at(BODY) + 1;
  cpu().a[2] = 0xFF000000u | SOURCE;
  cpu().d[0] = 0x00200000;
  cpu().sr = 0x2710;  // X set: 28 + 19 + 1 = 48 in decimal
  call(at::twinarm_d_draw_tip1_interior);
  EXPECT_EQ(ram8(slot_at(BODY)), 0x48);
  EXPECT_EQ(ram8(SOURCE - 1), 0x19);
  EXPECT_EQ(get32(TIP1, obj::x), static_cast<int32_t>(fx(564))) << "no x easing";
  EXPECT_EQ(get32(TIP1, obj::y), static_cast<int32_t>(fx(269))) << "D0 as it came, shifted by 5";
  EXPECT_EQ(get32(TIP1, obj::x_vel), 0x5F406);
  EXPECT_EQ(get32(TIP1, obj::y_vel), 0);
  EXPECT_EQ(ram8(field(TIP1, obj::flags)) & 1, 1);
  EXPECT_EQ(ram16(field(BODY, twinarm::body_timer)), 20);
  EXPECT_EQ(ram16(field(BODY, obj::substate)), 3);
  EXPECT_EQ(ram32(field(TOP2, twinarm_arm::arm_angle_goal)), 0x00A00000u);

  // With time left on the body's timer the step only counts it down: no launch.
  body(STATE_D, 2, 0);
  put16(BODY, twinarm::body_timer, 5);
  SlotBuilder(TIP1).type(87).pos(564, 268);
  ram_w32(field(TOP2, twinarm_arm::arm_angle_goal), 0x12345678);
  cpu().a[1] = slot_at(BODY) + 1;
  cpu().a[2] = 0xFF000000u | SOURCE;
  cpu().d[0] = 0x00200000;
  call(at::twinarm_d_draw_tip1_interior);
  EXPECT_EQ(ram16(field(BODY, twinarm::body_timer)), 4);
  EXPECT_EQ(ram16(field(BODY, obj::substate)), 2);
  EXPECT_EQ(get32(TIP1, obj::x_vel), 0);
  EXPECT_EQ(ram8(field(TIP1, obj::flags)) & 1, 0);
  EXPECT_EQ(ram32(field(TOP2, twinarm_arm::arm_angle_goal)), 0x12345678u);
}

TEST_F(TwinArmPhasesTest, TheLastFrameOfTheRejoinEasesThePoseTwice) {
  body(STATE_D, 5, 0);
  put16(BODY, twinarm::angle_shift, 4);
  put16(BODY, twinarm::bend_shift, 4);
  put32(TOP2, twinarm_arm::arm_angle, 0);
  put32(TOP2, twinarm_arm::arm_angle_goal, 0x00800000);
  frame();
  // 128 eased by 1/16 towards the old goal, then by 1/8 towards 80.0.
  const int32_t first = 0x00800000 >> 4;
  EXPECT_EQ(get32(TOP2, twinarm_arm::arm_angle), first + ((0x00500000 - first) >> 3));
  EXPECT_EQ(ram16(field(BODY, obj::substate)), 6);
  EXPECT_EQ(ram16(field(BODY, twinarm::body_timer)), 49);
  EXPECT_EQ(ram16(field(BODY, twinarm::sway_phase)), 8);  // the body motion ran twice
}

}  // namespace VXM_TEST_FILE
}  // namespace
