// The twin-arm body handler (hit-point test, sprite balancing, set-up,
// camera lock and settle) and its phase A: rise, opening, arming, closing
// swing and rebound.
#include "twinarm_fixture.h"

using namespace twin_test;

namespace {
namespace VXM_TEST_FILE {

class TwinArmBodyTest : public TwinArmTest {};

TEST_F(TwinArmBodyTest, NegativeHitPointsGoStraightToTheDestroyedSequence) {
  body(STATE_PHASE_A, 2, 10);
  put16(BODY, obj::hp, 0xFFFF);
  put16(BODY, obj::damage, 0xFFFB);
  ram_w8(slot_at(BODY) + 127, 1);        // a hit sound would be due
  ram_w8(field(TIP1 + 1, obj::hidden), 0x77);
  frame();
  EXPECT_EQ(ram16(field(BODY, obj::state)), STATE_DESTROYED);
  EXPECT_EQ(services().awards.size(), 1u);
  EXPECT_EQ(services().sounds, std::vector<uint16_t>{});  // no hit sound
  EXPECT_EQ(ram8(field(TIP1 + 1, obj::hidden)), 0x77);    // no balancing
}

// The hit sound is the object library's: it sounds while damage is pending
// and byte +127 is clear, and clears +127 once no damage is pending.
TEST_F(TwinArmBodyTest, TheHitSoundFollowsTheObjectLibrary) {
  struct Case {
    int16_t damage;
    uint8_t mark, mark_after;
    std::vector<uint16_t> sounds;
  } cases[] = {
      {-5, 0, 0, {0x0217}},
      {-5, 1, 1, {}},
      {0, 1, 0, {}},
      {0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage * 10 + c.mark);
    body(2);
    ram_w16(ram::pan_state_x, 1);
    put16(BODY, obj::damage, static_cast<uint16_t>(c.damage));
    ram_w8(slot_at(BODY) + 127, c.mark);
    services().sounds.clear();
    frame();
    EXPECT_EQ(services().sounds, c.sounds);
    EXPECT_EQ(ram8(slot_at(BODY) + 127), c.mark_after);
  }
}

// Y = base 1's y - 16; a slot counts when its y is in [Y, Y + 48).
TEST_F(TwinArmBodyTest, CrowdedRowsHideAlternateSegmentsOnAlternateFrames) {
  struct Case {
    int inside;        // slots besides base 1 at y 190
    int16_t extra_y;   // one more slot's y (0: none)
    uint16_t frame;
    uint8_t a, b;      // hidden of $C380/$C480/$C680/$C780 and of $C400/$C500/$C700/$C800
  } cases[] = {
      {7, 0, 0, 0, 0},      // 8 inside: nothing hidden
      {8, 0, 0, 0, 1},      // 9 inside: the pairs swap with the frame
      {8, 0, 1, 1, 0},
      {7, 183, 0, 0, 0},    // one row above Y is outside
      {7, 184, 0, 0, 1},    // Y itself is inside
      {7, 231, 1, 1, 0},    // Y + 47 inside
      {7, 232, 0, 0, 0},    // Y + 48 outside
  };
  const int others[11] = {TIP1, TIP1 + 1, TIP1 + 2, TIP1 + 3, TOP1, TIP2, TIP2 + 1, TIP2 + 2, TIP2 + 3, TOP2, BASE2};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inside * 1000 + c.extra_y);
    body(2);  // the settle returns at once: the camera has not settled
    ram_w16(ram::pan_state_x, 1);
    for (int n = TIP1; n <= BASE2; ++n) put16(n, obj::y, 1000);
    put16(BASE1, obj::y, 200);
    for (int i = 0; i < c.inside; ++i) put16(others[i], obj::y, 190);
    if (c.extra_y) put16(others[c.inside], obj::y, static_cast<uint16_t>(c.extra_y));
    ram_w16(ram::frame_counter, c.frame);
    frame();
    for (int n : {TIP1 + 1, TIP1 + 3, TIP2 + 1, TIP2 + 3}) EXPECT_EQ(ram8(field(n, obj::hidden)), c.a) << n;
    for (int n : {TIP1 + 2, TOP1, TIP2 + 2, TOP2}) EXPECT_EQ(ram8(field(n, obj::hidden)), c.b) << n;
    for (int n : {TIP1, BASE1, TIP2, BASE2}) EXPECT_EQ(ram8(field(n, obj::hidden)), 0) << n;
  }
}

TEST_F(TwinArmBodyTest, SetUpBuildsTheFourteenSlotsWithBothArmsHanging) {
  constexpr int CREATOR = 30;
  SlotBuilder(CREATOR).type(200).pos(50, 60);
  put16(TIP1, obj::box_w, 0x1234);  // fields the set-up leaves alone
  put16(TOP2, obj::contact_damage, 0x55);
  ram_w32(ram::camera_x, fx(1000) + 0x8000);
  ram_w32(ram::camera_y, fx(300) + 0x4000);
  cpu().a[1] = slot_at(CREATOR);
  call(at::twinarm_body_update);
  EXPECT_EQ(cpu().a[1], slot_at(CREATOR));
  EXPECT_EQ(ram16(field(CREATOR, obj::type)), 0);
  for (int i = 0; i < 13; ++i) {
    const int n = TIP1 + i;
    SCOPED_TRACE(n);
    EXPECT_EQ(ram16(field(n, obj::type)), 87);
    EXPECT_EQ(ram32(field(n, obj::anim_script)), 0x040000u + 16u * static_cast<uint32_t>(i));
    const uint32_t word = n == TOP1 ? 16u : n == TOP2 ? 112u : 0x100u + static_cast<uint32_t>(i);
    EXPECT_EQ(ram32(field(n, obj::timer)), word << 16);
    if (n == BASE1 || n == BASE2 || n == ANCHOR) {  // the arms' segments are rebuilt from them
      EXPECT_EQ(ram32(field(n, obj::x)), fx(1000 + SETUP_DX) + 0x8000);
      EXPECT_EQ(ram32(field(n, obj::y)), fx(300 + SETUP_DY) + 0x4000);
    }
  }
  EXPECT_EQ(ram16(field(TIP1, obj::box_w)), 0x1234);
  EXPECT_EQ(ram16(field(TOP2, obj::contact_damage)), 0x55);
  // The body.
  EXPECT_EQ(ram16(field(BODY, obj::type)), 90);
  EXPECT_EQ(ram32(field(BODY, obj::state)), 0x00010000u);
  EXPECT_EQ(ram8(field(BODY, obj::hidden)), 1);
  EXPECT_EQ(ram32(field(BODY, obj::box_w)), 0x00080010u);
  EXPECT_EQ(ram16(field(BODY, obj::events)), 0x00C1);
  EXPECT_EQ(ram32(field(BODY, obj::damage)), 0x00007FFFu);
  EXPECT_EQ(ram8(field(BODY, twinarm::blink_mask)), 16);
  EXPECT_EQ(ram32(field(BODY, twinarm::sway_phase)), 0u);
  EXPECT_EQ(ram32(field(BODY, twinarm::sway_step)), 4u);
  EXPECT_EQ(ram32(field(BODY, twinarm::anchor_y_goal)), fx(428) + 0x4000);
  EXPECT_EQ(ram32(field(BODY, twinarm::anchor_y)), fx(340) + 0x4000);
  // The arms: goals, rates and bends, and the top segments placed from their
  // bases along their initial angles (16 and 112).
  EXPECT_EQ(ram32(field(TOP1, twinarm_arm::arm_angle_goal)), 0x00100000u);
  EXPECT_EQ(ram32(field(TOP2, twinarm_arm::arm_angle_goal)), 0x00700000u);
  EXPECT_EQ(ram32(field(TOP1, twinarm_arm::arm_rate)), 0u);
  EXPECT_EQ(ram32(field(TOP1, twinarm_arm::arm_bend)), 0x00100000u);
  EXPECT_EQ(ram32(field(TOP2, twinarm_arm::arm_bend)), 0xFFF00000u);
  EXPECT_EQ(ram32(field(TOP1, obj::x)), fx(1100 + 3 * test_wave(80)) + 0x8000);
  EXPECT_EQ(ram32(field(TOP1, obj::y)), fx(340 + 3 * test_wave(16)) + 0x4000);
  EXPECT_EQ(ram32(field(TOP2, obj::x)), fx(1100 + 3 * test_wave(176)) + 0x8000);
}

TEST_F(TwinArmBodyTest, CameraLockHoldsTheCameraAndConfinesThePlayer) {
  body(1);
  ram_w32(ram::camera_x, fx(1000) + 5);
  ram_w32(ram::camera_y, fx(300) + 7);
  ram_w16(ram::pan_state_x, 7);
  ram_w16(ram::pan_state_y, 7);
  frame();
  EXPECT_EQ(ram16(field(BODY, obj::state)), 2);
  EXPECT_EQ(ram16(ram::camera_mode), 3);
  EXPECT_EQ(ram16(ram::pan_state_x), 0);
  EXPECT_EQ(ram16(ram::pan_state_y), 0);
  EXPECT_EQ(ram32(ram::pan_speed_x), 0x10000u);
  EXPECT_EQ(ram32(ram::pan_speed_y), 0x10000u);
  EXPECT_EQ(ram32(ram::pan_target_x), fx(1000) + 5);
  EXPECT_EQ(ram32(ram::pan_target_y), fx(300) + 7);
  struct Step {
    uint16_t px, py, cam_x;
    uint16_t state, mode;
  } steps[] = {{2, 1, 1004, 2, 3}, {1, 2, 1003, 2, 3}, {2, 2, 1002, 3, 0}};
  for (const Step& s : steps) {
    ram_w16(ram::pan_state_x, s.px);
    ram_w16(ram::pan_state_y, s.py);
    ram_w16(ram::camera_x, s.cam_x);
    frame();
    EXPECT_EQ(ram16(field(BODY, obj::state)), s.state);
    EXPECT_EQ(ram16(ram::camera_mode), s.mode);
    EXPECT_EQ(ram16(ram::player_limits), s.cam_x);
    EXPECT_EQ(ram16(ram::player_limits + 2), s.cam_x + 320);
    EXPECT_EQ(ram16(ram::camera_limits), s.cam_x);
  }
}

TEST_F(TwinArmBodyTest, TheBodyCanBeHitOnlyNearTheTopOfTheScreen) {
  struct Case {
    uint16_t state;
    int16_t below_camera;
    uint8_t flags;
  } cases[] = {
      {STATE_PHASE_A, 124, 0xC1},   // the phase A entry makes it attackable
      {STATE_PHASE_A, 125, 0x01},   // too low: cleared again
      {7, 100, 0x01},               // phase A entered directly: not made attackable
      {7, 200, 0x01},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state * 1000 + c.below_camera);
    body(c.state, 2, 10);
    put16(BODY, obj::events, 0x0001);
    ram_w32(ram::camera_y, fx(300));
    put16(BODY, obj::y, static_cast<uint16_t>(300 + c.below_camera));
    frame();
    EXPECT_EQ(ram8(field(BODY, obj::flags)), c.flags);
    EXPECT_EQ(ram16(field(BODY, twinarm::body_timer)), 9);  // the step ran
  }
}

TEST_F(TwinArmBodyTest, RiseMovesTheAnchorAnEighthOfTheWayUntilItsPixelReachesTheGoal) {
  struct Case {
    uint32_t anchor_y, goal;
    uint32_t y_vel;
    uint16_t substate;
  } cases[] = {
      {fx(300), fx(200), 0u - 0xC8000, 0},
      {fx(200) + 0xFFFF, fx(200), 0, 1},   // same pixel: done
      {fx(150), fx(200), 0, 1},            // already above
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.anchor_y);
    body(STATE_PHASE_A, 0);
    put32(BODY, twinarm::anchor_y, c.anchor_y);
    put32(BODY, twinarm::anchor_y_goal, c.goal);
    frame();
    EXPECT_EQ(ram32(field(ANCHOR, obj::y_vel)), c.y_vel);
    EXPECT_EQ(ram16(field(BODY, obj::substate)), c.substate);
    // The pose ran: the body motion added the velocity.
    EXPECT_EQ(ram32(field(BODY, twinarm::anchor_y)), (c.substate ? c.goal : c.anchor_y) + c.y_vel);
  }
}

TEST_F(TwinArmBodyTest, ArmsOpenFor65FramesThenTheTipsAreArmedAndTheBodyGetsItsHitPoints) {
  body(STATE_PHASE_A, 1);
  put16(BODY, obj::hp, 0x7FFF);
  for (int f = 1; f <= 64; ++f) frame();
  EXPECT_EQ(ram16(field(BODY, obj::substate)), 2);
  EXPECT_EQ(ram32(field(TOP1, twinarm_arm::arm_angle_goal)), 0xFFF80000u);
  EXPECT_EQ(ram32(field(TOP2, twinarm_arm::arm_bend_goal)), 0x00080000u);
  EXPECT_EQ(ram16(field(BODY, twinarm::angle_shift)), 3);
  EXPECT_EQ(ram16(field(BODY, obj::hp)), 0x7FFF);
  frame();  // frame 65: the wait ends
  EXPECT_EQ(ram16(field(BODY, obj::substate)), 3);
  put32(TOP1, twinarm_arm::arm_rate, 0x1234);
  frame();  // frame 66: arming, then the first swing frame
  EXPECT_EQ(ram16(field(BODY, obj::substate)), 4);
  EXPECT_EQ(ram16(field(BODY, obj::hp)), 512);  // 256 scaled
  EXPECT_EQ(ram16(field(BODY, obj::damage)), 0);
  EXPECT_EQ(ram16(field(BODY, twinarm::bend_shift)), 2);
  EXPECT_EQ(ram32(field(TOP1, twinarm_arm::arm_bend_goal)), 0x00100000u);
  EXPECT_EQ(ram32(field(TOP2, twinarm_arm::arm_bend_goal)), 0xFFF00000u);
  EXPECT_EQ(ram32(field(TOP1, twinarm_arm::arm_rate)), 0x4000u);       // cleared, then one step
  EXPECT_EQ(ram32(field(TOP2, twinarm_arm::arm_rate)), 0u - 0x4000u);
  for (int n = TIP1; n <= BASE2; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(ram8(field(n, obj::priority)), 0xFF);
    const bool tip = n == TIP1 || n == TIP2;
    EXPECT_EQ(ram32(field(n, obj::box_w)), tip ? 0x00040004u : 0x00010002u);
    if (tip) {
      EXPECT_EQ(ram16(field(n, obj::contact_damage)), 8);
      EXPECT_EQ(ram8(field(n, obj::flags)) & 0xD0, 0xD0);  // dangerous from here
    }
  }
}

// With every segment on its base the tips stand at the bases: base 1 at the
// anchor + dx1, base 2 at the anchor + dx2; boxes 4 + 4.
TEST_F(TwinArmBodyTest, TheSwingEndsWhenTip1LessBothBoxesReachesTip2) {
  struct Case {
    int16_t dx1, dx2;
    bool met;
  } cases[] = {{40, -40, false}, {5, -4, false}, {4, -4, true}, {-10, 10, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx1);
    no_segment_offsets();
    rom_w16(rom::twinarm_base_table + 8, static_cast<uint16_t>(c.dx1));
    rom_w16(rom::twinarm_base_table + 24, static_cast<uint16_t>(c.dx2));
    body(STATE_PHASE_A, 4);
    services().sounds.clear();
    for (int n : {TIP1, TIP2}) put32(n, obj::box_w, 0x00040004);
    SlotBuilder(ANCHOR).type(87).pos(500, 300);
    put32(TOP1, twinarm_arm::arm_angle, 0x100000);
    put32(TOP1, twinarm_arm::arm_rate, 0x20000);
    put32(TOP2, twinarm_arm::arm_angle, 0x700000);
    put32(TOP2, twinarm_arm::arm_rate, 0xFFFE0000);
    frame();
    EXPECT_EQ(get32(TOP1, twinarm_arm::arm_angle), 0x120000);  // moved by the old rate
    if (c.met) {
      EXPECT_EQ(get32(TOP1, twinarm_arm::arm_rate), -0x24000);
      EXPECT_EQ(get32(TOP2, twinarm_arm::arm_rate), 0x24000);
      EXPECT_EQ(ram32(field(TOP1, twinarm_arm::arm_angle_goal)), 0xFFF00000u);
      EXPECT_EQ(ram32(field(TOP2, twinarm_arm::arm_angle_goal)), 0x00900000u);
      EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x0275});
      EXPECT_EQ(ram16(field(BODY, twinarm::body_timer)), 55);
      EXPECT_EQ(ram16(field(BODY, obj::substate)), 5);
    } else {
      EXPECT_EQ(get32(TOP1, twinarm_arm::arm_rate), 0x24000);
      EXPECT_EQ(get32(TOP2, twinarm_arm::arm_rate), -0x24000);
      EXPECT_EQ(services().sounds, std::vector<uint16_t>{});
      EXPECT_EQ(ram16(field(BODY, obj::substate)), 4);
    }
  }
}

TEST_F(TwinArmBodyTest, TheReboundBrakesFor56FramesThenTheNextPhaseStartsAttackable) {
  body(STATE_PHASE_A, 5, 55);
  put32(TOP1, twinarm_arm::arm_rate, 0xFFFC0000);  // rebounding past its goal
  put32(TOP1, twinarm_arm::arm_angle_goal, 0x00100000);
  put32(TOP1, twinarm_arm::arm_angle, 0x00080000);
  put16(BODY, obj::events, 0x0001);
  ram_w32(ram::camera_y, fx(0));
  put16(BODY, obj::y, 500);
  put32(BODY, twinarm::anchor_y, fx(600));  // low: phase A keeps clearing the bits
  for (int f = 1; f <= 55; ++f) frame();
  EXPECT_EQ(ram16(field(BODY, obj::state)), STATE_PHASE_A);
  EXPECT_EQ(ram8(field(BODY, obj::flags)), 0x01);
  EXPECT_EQ(get32(TOP1, twinarm_arm::arm_rate), 0);  // braked to rest by $8000 a frame
  frame();
  EXPECT_EQ(ram16(field(BODY, obj::state)), STATE_PHASE_A + 1);
  EXPECT_EQ(ram16(field(BODY, obj::substate)), 0);
  EXPECT_EQ(ram8(field(BODY, obj::flags)), 0xC1);
}

}  // namespace VXM_TEST_FILE
}  // namespace
