// The twin-arm pose steps and body motion: easing and braking of the arm
// angles, the spread of the angles down an arm, the chaining of the segments
// from the base, the straight line from tip to base, and the per-frame motion
// with its hit feedback.
#include "twinarm_fixture.h"

using namespace twin_test;

namespace {
namespace VXM_TEST_FILE {

class TwinArmPoseTest : public TwinArmTest {};

TEST_F(TwinArmPoseTest, EasingClosesAShiftedShareOfTheGap) {
  struct Case {
    int32_t value, goal;
    uint32_t shift;
    int32_t step;  // what is added to the value (and, for the angle, the rate)
  } cases[] = {
      {0, 0x100000, 0, 0x100000},       // shift 0 reaches the goal at once
      {0, 7, 3, 0},                     // a positive gap under 2^n stops short
      {0xA0000, 0xA0000 - 7, 3, -1},    // a negative one always moves
      {0x40000, -0x400000, 2, -0x110000},
      {0, -0x400000, 33, -1},           // counts of 32 or more: 0 or -1
      {0, 0x400000, 40, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shift);
    put32(TOP1, twinarm_arm::arm_angle, static_cast<uint32_t>(c.value));
    put32(TOP1, twinarm_arm::arm_angle_goal, static_cast<uint32_t>(c.goal));
    put32(TOP1, twinarm_arm::arm_bend, static_cast<uint32_t>(c.value));
    put32(TOP1, twinarm_arm::arm_bend_goal, static_cast<uint32_t>(c.goal));
    cpu().a[2] = slot_at(TOP1);
    cpu().d[0] = c.shift;
    call(at::twinarm_ease_angle);
    EXPECT_EQ(get32(TOP1, twinarm_arm::arm_angle), c.value + c.step);
    EXPECT_EQ(get32(TOP1, twinarm_arm::arm_rate), c.step);
    EXPECT_EQ(cpu().d[1], static_cast<uint32_t>(c.goal));
    EXPECT_EQ(cpu().d[2], static_cast<uint32_t>(c.step));
    call(at::twinarm_ease_bend);  // A2 and D0 kept for the next step
    EXPECT_EQ(get32(TOP1, twinarm_arm::arm_bend), c.value + c.step);
    EXPECT_EQ(cpu().a[2], slot_at(TOP1));
    EXPECT_EQ(cpu().d[0], c.shift);
  }
}

TEST_F(TwinArmPoseTest, BrakingRunsPastTheGoalThenCutsTheRateToRest) {
  struct Case {
    int32_t rate, goal, angle, brake;
    int32_t new_rate, new_angle;
  } cases[] = {
      {0, 0x640000, 0, 0x8000, 0, 0},                               // no rate: nothing moves
      {0x20000, 0x640000, 0x320000, 0x8000, 0x20000, 0x340000},      // goal ahead: full rate
      {0x20000, 0x320000, 0x320000, 0x8000, 0x18000, 0x338000},      // reached: braked
      {0x4000, 0, 0x10000, 0x8000, 0, 0x10000},                      // a bigger step stops it at 0
      {-0x20000, 0, 0x320000, 0x8000, -0x20000, 0x300000},           // goal below: full rate
      {-0x20000, 0x3C0000, 0x320000, 0x8000, -0x18000, 0x308000},    // passed: braked
      {-0x8000, 0x3C0000, 0x320000, 0x8000, 0, 0x320000},            // exactly used up: 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    put32(TOP2, twinarm_arm::arm_rate, static_cast<uint32_t>(c.rate));
    put32(TOP2, twinarm_arm::arm_angle_goal, static_cast<uint32_t>(c.goal));
    put32(TOP2, twinarm_arm::arm_angle, static_cast<uint32_t>(c.angle));
    cpu().a[2] = slot_at(TOP2);
    cpu().d[0] = static_cast<uint32_t>(c.brake);
    call(at::twinarm_brake_angle);
    EXPECT_EQ(get32(TOP2, twinarm_arm::arm_rate), c.new_rate);
    EXPECT_EQ(get32(TOP2, twinarm_arm::arm_angle), c.new_angle);
    EXPECT_EQ(cpu().d[0], static_cast<uint32_t>(c.brake));
  }
}

// Segment k hangs from the slot before it along its own angle; the scale
// records give the top segment 3w pixels, the middles w and the tip none.
TEST_F(TwinArmPoseTest, SpreadAndBuildChainTheSegmentsFromTheBase) {
  struct Case {
    int32_t angle, bend;
    int32_t x[5], y[5];  // top segment down to the tip
  } cases[] = {
      {0, 0x400000, {1381, 1381, 1254, 1254, 1254}, {500, 627, 627, 500, 500}},  // a quarter turn per segment
      {0x200000, 0, {1270, 1360, 1450, 1540, 1540}, {770, 860, 950, 1040, 1040}},  // straight at 45 degrees
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bend);
    SlotBuilder(BASE1).type(87).pos(1000, 500);
    put32(TOP1, twinarm_arm::arm_angle, static_cast<uint32_t>(c.angle));
    put32(TOP1, twinarm_arm::arm_bend, static_cast<uint32_t>(c.bend));
    cpu().a[2] = slot_at(TOP1);
    call(at::twinarm_spread_angles);
    EXPECT_EQ(cpu().d[0], static_cast<uint32_t>(c.bend));
    EXPECT_EQ(cpu().d[1], slot_at(TOP1));
    EXPECT_EQ(cpu().a[2], slot_at(TOP1));
    EXPECT_EQ(cpu().d[2] & 0xFFFF, 0xFFFFu);
    for (int k = 0; k < 5; ++k)
      EXPECT_EQ(get32(TOP1 - k, twinarm_arm::arm_angle), c.angle + k * c.bend) << k;
    cpu().a[2] = slot_at(BASE1);
    cpu().a[3] = slot_at(TOP1);
    call(at::twinarm_build_arm);
    for (int k = 0; k < 5; ++k) {
      EXPECT_EQ(get32(TOP1 - k, obj::x), static_cast<int32_t>(fx(c.x[k]))) << k;
      EXPECT_EQ(get32(TOP1 - k, obj::y), static_cast<int32_t>(fx(c.y[k]))) << k;
    }
    EXPECT_EQ(slot_x(BASE1), 1000u);  // the base is not moved
  }
}

TEST_F(TwinArmPoseTest, FillBetweenStringsTheMiddleOnTheLineFromTipToBase) {
  SlotBuilder(TIP2).type(87);
  SlotBuilder(BASE2).type(87);
  put32(TIP2, obj::x, 0);
  put32(BASE2, obj::x, fx(100) + 3);          // h and q truncate down
  put32(TIP2, obj::y, fx(20));
  put32(BASE2, obj::y, fx(20) - fx(100) - 1);  // and further down when negative
  cpu().a[2] = slot_at(TIP2);
  cpu().a[3] = slot_at(BASE2);
  call(at::twinarm_fill_between);
  const int32_t hx = 1638400, qx = 409600, hy = -1638401, qy = -409601;
  const int32_t x[4] = {3 * qx, 5 * qx, 2 * hx, 3 * hx};
  const int32_t y[4] = {3 * qy, 5 * qy, 2 * hy, 3 * hy};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(get32(TIP2 + 1 + k, obj::x), x[k]) << k;
    EXPECT_EQ(get32(TIP2 + 1 + k, obj::y), static_cast<int32_t>(fx(20)) + y[k]) << k;
  }
  EXPECT_EQ(get32(TIP2, obj::x), 0);
  EXPECT_EQ(get32(BASE2, obj::x), static_cast<int32_t>(fx(100) + 3));
  EXPECT_EQ(cpu().a[2], slot_at(TIP2) + obj::x + 8);
  EXPECT_EQ(cpu().a[3], slot_at(BASE2) + obj::x + 8);
  EXPECT_EQ(cpu().d[7] & 0xFFFF, 0xFFFFu);
}

TEST_F(TwinArmPoseTest, MotionMovesTheAnchorAndCarriesBasesAndBody) {
  body(STATE_PHASE_A);
  put16(BODY, twinarm::sway_phase, 60);
  put32(BODY, twinarm::anchor_y, fx(200));
  SlotBuilder(ANCHOR).type(87).pos(300, 0).vel(fx(1), fx(2));
  SlotBuilder(BASE1).type(87).field(twinarm_base::bob_phase, 60);
  SlotBuilder(BASE2).type(87).field(twinarm_base::bob_phase, 124);
  run(at::twinarm_body_motion);
  // The y velocity shows a frame late; the x velocity at once.
  const int32_t anchor_y = static_cast<int32_t>(fx(200)) + 576 * 127;
  EXPECT_EQ(get32(ANCHOR, obj::y), anchor_y);
  EXPECT_EQ(get32(BODY, twinarm::anchor_y), static_cast<int32_t>(fx(202)));
  EXPECT_EQ(get32(ANCHOR, obj::x), static_cast<int32_t>(fx(301)));
  EXPECT_EQ(get16(BODY, twinarm::sway_phase), 64);
  // Base 2's phase 128 gives no bob.
  EXPECT_EQ(get32(BASE1, obj::x), static_cast<int32_t>(fx(301 + BASE_DX)));
  EXPECT_EQ(get32(BASE1, obj::y), anchor_y + static_cast<int32_t>(fx(BASE_DY + 3 * 127)));
  EXPECT_EQ(get32(BASE2, obj::x), static_cast<int32_t>(fx(301 - BASE_DX)));
  EXPECT_EQ(get32(BASE2, obj::y), anchor_y + static_cast<int32_t>(fx(BASE_DY)));
  EXPECT_EQ(get32(BODY, obj::x), get32(ANCHOR, obj::x));
  EXPECT_EQ(get32(BODY, obj::y), anchor_y - static_cast<int32_t>(fx(32)));
}

TEST_F(TwinArmPoseTest, HitFeedbackChoosesScriptBlinkBobAndDanger) {
  struct Case {
    int16_t hp, flash, damage;
    uint8_t tip_priority;
    uint16_t frame;
    uint16_t sway_step;
    uint8_t blink;
    uint32_t script;
    bool tips_hurt;
    uint16_t flash_timer;
  } cases[] = {
      {33, 0, 0, 0xFF, 0x10, 4, 0x10, rom::TWINARM_ANCHOR_ANIM_B, true, 0},
      {33, 0, 0, 0xFF, 0x0F, 4, 0x10, rom::TWINARM_ANCHOR_ANIM_A, true, 0},
      {32, 0, 0, 0xFF, 0x10, 28, 4, rom::TWINARM_ANCHOR_ANIM_A, true, 0},   // 32 is already low
      {32, 0, 0, 0xFF, 0x04, 28, 4, rom::TWINARM_ANCHOR_ANIM_B, true, 0},
      {100, 5, -3, 0xFF, 0, 4, 0x10, rom::TWINARM_ANCHOR_ANIM_HIT, false, 3},  // flash: harmless
      {100, 0, 0, 0, 0, 4, 0x10, rom::TWINARM_ANCHOR_ANIM_A, false, 0},      // before phase A armed them
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hp * 100 + c.flash);
    body(STATE_PHASE_A);
    put16(BODY, obj::hp, static_cast<uint16_t>(c.hp));
    put16(BODY, obj::hit_flash, static_cast<uint16_t>(c.flash));
    put16(BODY, obj::damage, static_cast<uint16_t>(c.damage));
    ram_w8(field(BODY, obj::palette_override), 0x80);
    ram_w16(ram::frame_counter, c.frame);
    ram_w16(ram::flash_timer, 0);
    put32(ANCHOR, obj::anim_timer, 0x00050002);
    for (int n = TIP1; n <= BASE2; ++n) {
      ram_w8(field(n, obj::flags), 0x10);  // everything hurts until told otherwise
      ram_w8(field(n, obj::priority), c.tip_priority);
    }
    run(at::twinarm_body_motion);
    EXPECT_EQ(ram16(field(BODY, twinarm::sway_step)), c.sway_step);
    EXPECT_EQ(ram8(field(BODY, twinarm::blink_mask)), c.blink);
    EXPECT_EQ(ram32(field(ANCHOR, obj::anim_script)), c.script);
    EXPECT_EQ(ram32(field(ANCHOR, obj::anim_timer)), 0u);
    EXPECT_EQ(ram16(ram::flash_timer), c.flash_timer);
    const uint8_t tip_flags = c.tips_hurt ? 0xD0 : c.flash ? 0x00 : 0x10;
    EXPECT_EQ(ram8(field(TIP1, obj::flags)), tip_flags);
    EXPECT_EQ(ram8(field(TIP2, obj::flags)), tip_flags);
    EXPECT_EQ(ram8(field(BASE1, obj::flags)), c.flash ? 0x00 : 0x10);
    // The body's palette reaches all parts; the tips lose it unless flashing.
    EXPECT_EQ(ram8(field(ANCHOR, obj::palette_override)), 0x80);
    EXPECT_EQ(ram8(field(TOP1, obj::palette_override)), 0x80);
    EXPECT_EQ(ram8(field(TIP1, obj::palette_override)), c.flash ? 0x80 : 0x00);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
