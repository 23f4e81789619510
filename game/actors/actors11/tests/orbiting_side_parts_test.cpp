// The set piece's orbiting side parts: their hold above the anchor, the
// left part's three-circle attack cycle and the right part's two cycles as
// state timelines, the velocities each state sets, and the destroyed path
// that cuts the core's hit count and hands over to the chain explosion.
#include "set_piece_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace set_piece;

// Arithmetic shift right of a long by a 68000 register count (mod 64).
int32_t asr(int64_t v, uint32_t count) {
  count &= 63;
  const int32_t x = static_cast<int32_t>(v);
  // Counts of 32 to 63 give 0 or -1 by sign instead of a C++ shift that large; so asr(x, 68)
  // equals x >> 4 and asr(0x30000, 40) is 0.
  return count >= 32 ? (x < 0 ? -1 : 0) : x >> count;
}

class SidePartsTest : public SetPieceTest {
 protected:
  void SetUp() override {
    SetPieceTest::SetUp();
    install();
  }
};

TEST_F(SidePartsTest, HoldAboveTheAnchorUntilItsStatePassesSix) {
  struct Case {
    uint32_t handler;
    int slot;
    // An anchor state of 0x8000 holds the parts just as 6 does, so the comparison is signed: only
    // 7 and above start the fight.
    uint16_t anchor_state;
    uint16_t state_after;
  } cases[] = {
      {at::actor_orbit_part_left, LEFT_PART, 6, 1},       {at::actor_orbit_part_left, LEFT_PART, 0x8000, 1},
      {at::actor_orbit_part_left, LEFT_PART, 7, 2},       {at::actor_orbit_part_right, RIGHT_PART, 6, 1},
      {at::actor_orbit_part_right, RIGHT_PART, 0x8000, 1}, {at::actor_orbit_part_right, RIGHT_PART, 7, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "handler $" << std::hex << c.handler << " anchor state " << c.anchor_state);
    const bool right = c.handler == at::actor_orbit_part_right;
    anchor_at(160, 300, c.anchor_state);
    // Left-over bytes past +80 survive the set-up; the velocity the slot held does not.
    SlotBuilder(c.slot).type(right ? RIGHT_PART_TYPE : LEFT_PART_TYPE).vel(0x50000, 0x50000).field(obj::timer, 99);
    // One frame runs set-up and, if the anchor allows, the first step of the fight.
    run(c.handler, c.slot);
    EXPECT_EQ(slot_get(c.slot, obj::type), right ? RIGHT_PART_TYPE : LEFT_PART_TYPE);
    EXPECT_EQ(slot_get(c.slot, obj::state), c.state_after);
    EXPECT_EQ(ram16(slot::address(c.slot) + obj::events), 0x00D1u);
    EXPECT_EQ(ram32(slot::address(c.slot) + obj::box_w), right ? 0x00100010u : 0x000C0008u);
    EXPECT_EQ(slot_get(c.slot, obj::hp), 256u);
    EXPECT_EQ(slot_get(c.slot, obj::contact_damage), 12u);
    EXPECT_EQ(slot_get(c.slot, obj::facing), right ? 1u : 0u);
    EXPECT_EQ(slot_get(c.slot, side_part::phase), right ? 0u : 128u);
    // The place: 104 px to the side of and 88 px above the anchor.
    EXPECT_EQ(slot_get(c.slot, obj::x), fx(right ? 160 + 104 : 160 - 104));
    EXPECT_EQ(slot_get(c.slot, obj::y), fx(300 - 88));
    // Still holding: no velocity, and place_dx and place_dy keep the 104 and 88 px offsets the
    // set-up used.
    if (c.state_after == 1) {
      EXPECT_EQ(slot_get(c.slot, obj::x_vel), 0u);
      EXPECT_EQ(slot_get(c.slot, side_part::place_dx), 0x00680000u);
      EXPECT_EQ(slot_get(c.slot, side_part::place_dy), 0x00580000u);
      EXPECT_EQ(slot_get(c.slot, obj::anim_script), right ? rom::SIDE_PART_ANIM_GLIDE : rom::SIDE_PART_ANIM_CIRCLE);
      continue;
    }
    // The fight starts: a glide toward the first orbit point.
    int64_t ox, oy;
    uint32_t shift;
    // The right part's orbit point is 40 px right of and 112 px above the anchor, with 3/8 of the
    // wave on x and 1/16 on y at phase 0; its glide velocity is a sixteenth of the gap, shift 4.
    if (right) {
      ox = static_cast<int64_t>(fx(160 + 40)) + 3 * ((wave(64) * 65536) >> 3);
      oy = static_cast<int64_t>(fx(300 - 112)) + ((wave(0) * 65536) >> 4);
      shift = 4;
      EXPECT_EQ(slot_get(c.slot, side_part::place_dx), 0x00280000u);
      EXPECT_EQ(slot_get(c.slot, side_part::place_dy), 0x00700000u);
      EXPECT_EQ(slot_get(c.slot, obj::timer), 15u);
      EXPECT_EQ(slot_get(c.slot, obj::anim_script), rom::SIDE_PART_ANIM_GLIDE);
    } else {
      // The left part's orbit point is 56 px left of and 144 px above the anchor, with a quarter
      // of the wave on x and an eighth on y; phase 128 makes those wave(192) and wave(128), and
      // the glide takes a sixty-fourth of the gap, shift 6.
      ox = static_cast<int64_t>(fx(160 - 56)) + ((wave(192) * 65536) >> 2);
      oy = static_cast<int64_t>(fx(300 - 144)) + ((wave(128) * 65536) >> 3);
      shift = 6;
      EXPECT_EQ(slot_get(c.slot, side_part::place_dx), 0x00380000u);
      EXPECT_EQ(slot_get(c.slot, side_part::place_dy), 0x00900000u);
      EXPECT_EQ(slot_get(c.slot, obj::timer), 62u);
    }
    // The gap is measured from the place just set: x 264 or 56 px, y 212 px.
    EXPECT_EQ(slot_get_signed(c.slot, obj::x_vel), asr(ox - fx(right ? 264 : 56), shift));
    EXPECT_EQ(slot_get_signed(c.slot, obj::y_vel), asr(oy - fx(212), shift));
  }
}

TEST_F(SidePartsTest, LeftPartRunsThreeCirclesThenChargesAndSpraysInOneCycle) {
  // Anchor state 7 lets the set-up frame go straight on to the glide, state 2.
  anchor_at(160, 300, 7);
  player_at(fx(100), fx(250));
  ram_w16(ram::random_value, 0x0025);
  SlotBuilder(LEFT_PART).type(LEFT_PART_TYPE);
  // Each pair is a state and how many frames it ran in a row: three circles, the first two each
  // followed by a chase (5) and a pause (6), the third by the attack run 7 to 11, then a new
  // cycle.
  const std::vector<std::pair<uint16_t, int>> expect = {
      {2, 63}, {3, 1}, {4, CIRCLE_TIMES[0]}, {5, CHASE_TIMES[0] + 1}, {6, 16},
      {3, 1},  {4, CIRCLE_TIMES[1]}, {5, CHASE_TIMES[1] + 1}, {6, 16},
      {3, 1},  {4, CIRCLE_TIMES[2]}, {7, 21}, {8, 1}, {9, 15}, {10, 4}, {11, 15},
      {3, 1},  {4, CIRCLE_TIMES[0]}};
  int frames = 0;
  for (const auto& r : expect) frames += r.second;
  EXPECT_EQ(state_runs(at::actor_orbit_part_left, LEFT_PART, frames), expect);
  // In the new cycle's first circle, circles_left reads 2 and substate is back at 0.
  EXPECT_EQ(slot_get(LEFT_PART, obj::substate), 0u);
  EXPECT_EQ(slot_get(LEFT_PART, side_part::circles_left), 2u);
  // One step per circling frame, the frame that ends a circle included.
  EXPECT_EQ(slot_get(LEFT_PART, side_part::phase), 128u + (CIRCLE_TIMES[0] + 1) + (CIRCLE_TIMES[1] + 1) +
                                                       (CIRCLE_TIMES[2] + 1) + CIRCLE_TIMES[0]);
  // Only the one spray in the cycle plays a sound.
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0275}));
  // One debris effect per spray frame, taken from the top of the pool down.
  for (int s = 63; s >= 48; --s) EXPECT_EQ(slot_get(s, obj::type), s >= 60 ? 85u : 0u) << "slot " << s;
}

TEST_F(SidePartsTest, LeftPartCirclesOnItsOrbitPoint) {
  anchor_at(160, 300, 9);
  // Timer 3 and circles_left 1 keep the part circling this frame; the set velocity plays no part
  // in the expected position.
  SlotBuilder(LEFT_PART).type(LEFT_PART_TYPE).state(4).substate(1).timer(3).field(side_part::phase, 0x01FF)
      .field(side_part::place_dx, 0x00380000).field(side_part::place_dy, 0x00900000).field(side_part::circles_left, 1)
      .vel(0x12345, -0x12345);
  run(at::actor_orbit_part_left, LEFT_PART, 1, false);
  // Only the low byte of the phase picks the point: phase $200 is index 0.
  EXPECT_EQ(slot_get(LEFT_PART, side_part::phase), 0x0200u);
  // With phase 0x200 the x term reads wave(64) and the y term wave(0).
  EXPECT_EQ(slot_get_signed(LEFT_PART, obj::x), static_cast<int32_t>(fx(160 - 56)) + ((wave(64) * 65536) >> 2));
  EXPECT_EQ(slot_get_signed(LEFT_PART, obj::y), static_cast<int32_t>(fx(300 - 144)) + ((wave(0) * 65536) >> 3));
  // The timer counts from 3 to 2 and the state stays 4.
  EXPECT_EQ(slot_get(LEFT_PART, obj::timer), 2u);
  EXPECT_EQ(slot_get(LEFT_PART, obj::state), 4u);
}

// In state 5 velocity is (player - part + old velocity) shifted by the table word mod 64:
// (0x00100000 + 0x10) >> 4 = 0x10001, shift 0 keeps the whole sum, and 40 leaves only the sign.
// State 8 drops the old velocity and shifts the gap by 4, flooring: -1 stays -1, 0x00200000 gives
// 0x00020000.
TEST_F(SidePartsTest, LeftPartChaseAndAimVelocities) {
  struct Case {
    uint16_t state;
    uint16_t shift;  // chase shift word in the table (substate 0)
    int32_t dx;      // player x - part x, 16.16
    int32_t x_vel;   // before
    int32_t expect;  // x_vel after
  } cases[] = {
      {5, 4, 0x00100000, 0x10, (0x00100000 + 0x10) >> 4},
      {5, 0, -0x00030000, 0x8000, -0x00030000 + 0x8000},  // the full distance plus the old velocity
      {5, 40, 0x00030000, 0, 0},                          // only the sign survives
      {5, 40, -0x00030000, 0, -1},
      {8, 0, -1, 0x7777, -1},                             // a 16th of the way, floored
      {8, 0, 0x00200000, 0x7777, 0x00020000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " shift " << c.shift << " dx " << c.dx);
    // The shift word is written at the table's start, the entry substate 0 reads.
    rom_w16(rom::SIDE_PART_CHASE_SHIFTS, c.shift);
    SlotBuilder(LEFT_PART).type(LEFT_PART_TYPE).state(c.state).timer(5).pos(100, 100).vel(c.x_vel, c.x_vel);
    // The player sits the same gap off in x and y, so both velocities are expected to be equal.
    player_at(fx(100) + static_cast<uint32_t>(c.dx), fx(100) + static_cast<uint32_t>(c.dx));
    run(at::actor_orbit_part_left, LEFT_PART, 1, false);
    EXPECT_EQ(slot_get_signed(LEFT_PART, obj::x_vel), c.expect);
    EXPECT_EQ(slot_get_signed(LEFT_PART, obj::y_vel), c.expect);
    // State 8 moves on to 9 with timer 14; state 5 stays, its timer counting from 5 to 4.
    EXPECT_EQ(slot_get(LEFT_PART, obj::state), c.state == 8 ? 9u : 5u);
    EXPECT_EQ(slot_get(LEFT_PART, obj::timer), c.state == 8 ? 14u : 4u);
  }
}

// A negative damage word ends the charge this frame whatever the timer; otherwise timer 0 ends it
// and any other value counts down, 5 to 4. Ending the charge plays 0x0275, zeroes x_vel and sets
// the spray script.
TEST_F(SidePartsTest, LeftPartChargeEndsOnTimeOrAtOnceWhenHit) {
  struct Case {
    int16_t damage;
    uint16_t timer;
    uint16_t state_after;
    uint16_t timer_after;
    bool sound;
  } cases[] = {
      {0, 5, 9, 4, false},
      {0, 0, 10, 3, true},    // timer 3: four spray frames
      {-1, 10, 10, 0, true},  // a pending hit: one spray frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "damage " << c.damage << " timer " << c.timer);
    // Sounds are cleared per case so each case expects only its own.
    services().sounds.clear();
    SlotBuilder(LEFT_PART).type(LEFT_PART_TYPE).state(9).timer(c.timer).vel(0x30000, 0x30000)
        .field(obj::damage, static_cast<uint16_t>(c.damage)).field(obj::anim_timer, 7)
        .anim_script(rom::SIDE_PART_ANIM_WINDUP);
    run(at::actor_orbit_part_left, LEFT_PART, 1, false);
    EXPECT_EQ(slot_get(LEFT_PART, obj::state), c.state_after);
    EXPECT_EQ(slot_get(LEFT_PART, obj::timer), c.timer_after);
    EXPECT_EQ(services().sounds, c.sound ? std::vector<uint16_t>{0x0275} : std::vector<uint16_t>{});
    EXPECT_EQ(slot_get(LEFT_PART, obj::x_vel), c.sound ? 0u : 0x30000u);
    EXPECT_EQ(slot_get(LEFT_PART, obj::anim_script), c.sound ? rom::SIDE_PART_ANIM_SPRAY : rom::SIDE_PART_ANIM_WINDUP);
    EXPECT_EQ(slot_get(LEFT_PART, obj::anim_timer), 7u) << "the charge's end leaves anim_timer alone";
  }
}

TEST_F(SidePartsTest, LeftPartSpraysDebrisAndGlidesBack) {
  // The sine service returns angle - 128, so the debris velocity can be worked out by hand.
  services().sine = [](uint8_t a) { return static_cast<int32_t>(a) - 128; };
  struct Case {
    bool pool_full;
    uint16_t timer;
  } cases[] = {{false, 1}, {true, 1}, {false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pool full " << c.pool_full << " timer " << c.timer);
    fill_effect_pool(0);
    services().free_slots.clear();
    // A free-slot answer of NO_SLOT makes the effect allocation fail, so no debris appears.
    if (c.pool_full) services().free_slots = {NO_SLOT};
    anchor_at(160, 300, 9);
    ram_w16(ram::random_value, 0x0025);  // direction 37, speed 32
    SlotBuilder(LEFT_PART).type(LEFT_PART_TYPE).state(10).timer(c.timer).pos(90, 80).field(side_part::phase, 0x40)
        .field(side_part::place_dx, 0x00380000).field(side_part::place_dy, 0x00900000).field(obj::anim_timer, 5);
    run(at::actor_orbit_part_left, LEFT_PART, 1, false);
    if (c.pool_full) {
      EXPECT_EQ(slot_get(63, obj::type), 0u);
    } else {
      EXPECT_EQ(slot_get(63, obj::type), 85u);
      // Debris starts 32 px right of the part, at its y.
      EXPECT_EQ(slot_get(63, obj::x), fx(90 + 32));
      EXPECT_EQ(slot_get(63, obj::y), fx(80));
      // math_velocity_from_direction at angle 148: cos 84 and sin 20 times 32, then times 8.
      EXPECT_EQ(slot_get_signed(63, obj::x_vel), 84 * 32 * 8);
      EXPECT_EQ(slot_get_signed(63, obj::y_vel), 20 * 32 * 8);
      EXPECT_EQ(slot_get(63, obj::anim_script), 0x00050000u);
      EXPECT_EQ(slot_get(63, obj::timer), 9u);
      EXPECT_EQ(ram32(slot::address(63) + 84), 0x11111111u);
    }
    // One piece per frame: slot 62 stays empty.
    EXPECT_EQ(slot_get(62, obj::type), 0u);
    // A non-zero timer keeps the part spraying and counts down by one.
    if (c.timer > 0) {
      EXPECT_EQ(slot_get(LEFT_PART, obj::state), 10u);
      EXPECT_EQ(slot_get(LEFT_PART, obj::timer), c.timer - 1u);
      continue;
    }
    // At timer 0 the part glides back to its orbit point at the current phase 0x40: x from
    // wave(0x80), y from wave(0x40), a sixteenth of the gap per frame, timer 14, anim_timer reset
    // to 0.
    const int64_t ox = static_cast<int64_t>(fx(160 - 56)) + ((wave(0x80) * 65536) >> 2);
    const int64_t oy = static_cast<int64_t>(fx(300 - 144)) + ((wave(0x40) * 65536) >> 3);
    EXPECT_EQ(slot_get(LEFT_PART, obj::state), 11u);
    EXPECT_EQ(slot_get(LEFT_PART, obj::timer), 14u);
    EXPECT_EQ(slot_get_signed(LEFT_PART, obj::x_vel), asr(ox - fx(90), 4));
    EXPECT_EQ(slot_get_signed(LEFT_PART, obj::y_vel), asr(oy - fx(80), 4));
    EXPECT_EQ(slot_get(LEFT_PART, obj::anim_timer), 0u);
    EXPECT_EQ(slot_get(LEFT_PART, obj::anim_script), rom::SIDE_PART_ANIM_GLIDE);
  }
}

TEST_F(SidePartsTest, RightPartChasesALowPlayerWhileTheLeftPartLives) {
  anchor_at(160, 300, 7);
  SlotBuilder(LEFT_PART).type(LEFT_PART_TYPE).state(4);
  // 0x00800001 above the anchor is just over 128 px, which counts as high.
  player_at(fx(100), fx(300) - 0x00800001);  // more than 128 px above the anchor
  SlotBuilder(RIGHT_PART).type(RIGHT_PART_TYPE);
  // 16 frames cover set-up and the glide; the 17th enters circling, state 3, with the velocity
  // cleared.
  run(at::actor_orbit_part_right, RIGHT_PART, 16);
  EXPECT_EQ(slot_get(RIGHT_PART, obj::state), 2u);
  run(at::actor_orbit_part_right, RIGHT_PART, 1);
  EXPECT_EQ(slot_get(RIGHT_PART, obj::state), 3u);
  EXPECT_EQ(slot_get(RIGHT_PART, obj::x_vel), 0u);

  // Circling slowly, three phase steps down per frame, while the player is high.
  run(at::actor_orbit_part_right, RIGHT_PART, 2);
  EXPECT_EQ(slot_get(RIGHT_PART, obj::state), 3u);
  // Phase steps down 3 per frame from 0: two frames give 0xFFFA.
  EXPECT_EQ(slot_get(RIGHT_PART, side_part::phase), 0xFFFAu);
  EXPECT_EQ(slot_get_signed(RIGHT_PART, obj::x),
            static_cast<int32_t>(fx(160 + 40)) + 3 * ((wave((0xFA + 64) & 0xFF) * 65536) >> 3));
  EXPECT_EQ(slot_get_signed(RIGHT_PART, obj::y), static_cast<int32_t>(fx(300 - 112)) + ((wave(0xFA) * 65536) >> 4));

  // Exactly 128 px above counts as low: the chase starts.
  player_at(fx(100), fx(300) - 0x00800000);
  // The low player starts the chase, state 4, with the circle script.
  run(at::actor_orbit_part_right, RIGHT_PART, 1);
  EXPECT_EQ(slot_get(RIGHT_PART, obj::state), 4u);
  EXPECT_EQ(slot_get(RIGHT_PART, obj::anim_script), rom::SIDE_PART_ANIM_CIRCLE);
  const int32_t x = slot_get_signed(RIGHT_PART, obj::x), y = slot_get_signed(RIGHT_PART, obj::y);
  run(at::actor_orbit_part_right, RIGHT_PART, 1, false);
  EXPECT_EQ(slot_get(RIGHT_PART, obj::state), 4u);
  // The chase velocity is the gap to the player shifted right by 4.
  EXPECT_EQ(slot_get_signed(RIGHT_PART, obj::x_vel), asr(static_cast<int64_t>(fx(100)) - x, 4));
  EXPECT_EQ(slot_get_signed(RIGHT_PART, obj::y_vel), asr(static_cast<int64_t>(fx(300) - 0x00800000) - y, 4));

  // The player climbs: back to the orbit in 16 frames, then circling again.
  player_at(fx(100), fx(300) - 0x00800001);
  // The player above 128 px sends the part back along a glide, state 5 with timer 15, and after 16
  // frames to circling.
  run(at::actor_orbit_part_right, RIGHT_PART, 1);
  EXPECT_EQ(slot_get(RIGHT_PART, obj::state), 5u);
  EXPECT_EQ(slot_get(RIGHT_PART, obj::timer), 15u);
  EXPECT_EQ(slot_get(RIGHT_PART, obj::anim_script), rom::SIDE_PART_ANIM_GLIDE);
  run(at::actor_orbit_part_right, RIGHT_PART, 15);
  EXPECT_EQ(slot_get(RIGHT_PART, obj::state), 5u);
  run(at::actor_orbit_part_right, RIGHT_PART, 1);
  EXPECT_EQ(slot_get(RIGHT_PART, obj::state), 3u);
  // This cycle plays no sound.
  EXPECT_TRUE(services().sounds.empty());
}

TEST_F(SidePartsTest, RightPartTurnsToItsHardCycleForGoodOnceTheLeftSlotIsFree) {
  anchor_at(160, 300, 7);
  player_at(fx(100), fx(250));
  // The left part's slot is left empty.
  SlotBuilder(RIGHT_PART).type(RIGHT_PART_TYPE).state(3).field(side_part::phase, 10)
      .field(side_part::place_dx, 0x00280000).field(side_part::place_dy, 0x00700000);
  run(at::actor_orbit_part_right, RIGHT_PART, 1);
  // Finding no left part, the right part goes to state 6 with timer 90.
  EXPECT_EQ(slot_get(RIGHT_PART, obj::state), 6u);
  EXPECT_EQ(slot_get(RIGHT_PART, obj::timer), 90u);
  EXPECT_EQ(slot_get(RIGHT_PART, side_part::phase), 10u) << "no circle step on the switching frame";
  // 91 + 31 + 16 + 16 = 154 frames a cycle; the left slot filling again changes nothing.
  SlotBuilder(LEFT_PART).type(LEFT_PART_TYPE);
  const std::vector<std::pair<uint16_t, int>> expect = {{6, 90}, {7, 31}, {8, 16}, {9, 16},
                                                        {6, 91}, {7, 31}, {8, 16}, {9, 16}};
  // The state 6 run is 90 frames in the first cycle because the switching frame already used one.
  EXPECT_EQ(state_runs(at::actor_orbit_part_right, RIGHT_PART, 90 + 31 + 16 + 16 + 154), expect);
  // One 0x0275 sound per cycle.
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0275, 0x0275}));
  // Phase drops 5 per frame in state 6: 91 + 91 frames down from 10.
  EXPECT_EQ(slot_get(RIGHT_PART, side_part::phase), static_cast<uint32_t>(10 - 5 * (91 + 91)) & 0xFFFF);
}

TEST_F(SidePartsTest, RightPartLungesAtWhereThePlayerStoodAtThePausesEnd) {
  player_at(fx(40), fx(100));
  SlotBuilder(RIGHT_PART).type(RIGHT_PART_TYPE).state(7).timer(0).pos(200, 60).vel(0x1234, 0x1234);
  run(at::actor_orbit_part_right, RIGHT_PART, 1, false);
  EXPECT_EQ(slot_get(RIGHT_PART, obj::state), 8u);
  EXPECT_EQ(slot_get(RIGHT_PART, obj::timer), 15u);
  // The lunge velocity is a sixteenth of (player - part + old velocity); from 200 px to 40 px that
  // is about -10 px per frame in x.
  EXPECT_EQ(slot_get_signed(RIGHT_PART, obj::x_vel), asr(static_cast<int64_t>(fx(40)) - fx(200) + 0x1234, 4));
  EXPECT_EQ(slot_get_signed(RIGHT_PART, obj::y_vel), asr(static_cast<int64_t>(fx(100)) - fx(60) + 0x1234, 4));
}

TEST_F(SidePartsTest, PlayerFarAboveTestSetsCarryAndExtendOnlyAbove128Pixels) {
  struct Case {
    int32_t above;  // anchor y - player y
    bool carry;
  } cases[] = {{0x00800000, false}, {0x00800001, true}, {0, false}, {-0x00010000, false}, {0x7FFFFFFF, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "above $" << std::hex << c.above);
    anchor_at(0, 0, 0);
    // The anchor's y is read from set_piece_slot_4, written here after anchor_at as 0x01000000.
    ram_w32(ram::set_piece_slot_4 + obj::y, 0x01000000);
    ram_w32(ram::player_y, 0x01000000 - static_cast<uint32_t>(c.above));
    // SR is preloaded with X and C opposite to the expected result, so both setting and clearing
    // are seen.
    cpu().sr = c.carry ? 0x2700 : 0x2711;
    cpu().d[1] = 0x11111111;
    call(at::actor_test_player_far_above_anchor);
    // d0 returns anchor y minus player y.
    EXPECT_EQ(cpu().d[0], static_cast<uint32_t>(c.above));
    // Carry and extend are set only above 0x00800000 as a signed long: exactly 128 px clears them
    // and sets Z, and 0x7FFFFFFF sets them.
    EXPECT_EQ(carry(), c.carry);
    EXPECT_EQ(extend(), c.carry);
    EXPECT_EQ((cpu().sr & SR_Z) != 0, c.above == 0x00800000);
    // d1 comes back unchanged.
    EXPECT_EQ(cpu().d[1], 0x11111111u);
  }
}

TEST_F(SidePartsTest, HomingStepShiftsByD1ModuloSixtyFour) {
  struct Case {
    uint32_t d1;
    int32_t dy;
  } cases[] = {{4, -0x00100000}, {68, -0x00100000}, {0, 0x00000010}, {1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "d1 " << c.d1 << " dy " << c.dy);
    SlotBuilder(RIGHT_PART).type(RIGHT_PART_TYPE).pos(50, 50).vel(0x100, -0x100);
    player_at(fx(60), fx(50) + static_cast<uint32_t>(c.dy));
    // a1 points at the part, d1 holds the shift.
    cpu().a[1] = 0xFF000000u | slot::address(RIGHT_PART);
    cpu().d[1] = c.d1;
    // SR is preloaded with V and C set, so the test sees them cleared.
    cpu().sr = 0x2703;
    call(at::actor_home_on_player_smoothed);
    // Velocity is (player - part + old velocity) shifted right by d1 mod 64: d1 68 acts as 4, and
    // d1 1 with no y gap gives -0x100 >> 1 = -0x80.
    const int32_t y_vel = asr(static_cast<int64_t>(c.dy) - 0x100, c.d1);
    EXPECT_EQ(slot_get_signed(RIGHT_PART, obj::x_vel), asr(static_cast<int64_t>(fx(10)) + 0x100, c.d1));
    EXPECT_EQ(slot_get_signed(RIGHT_PART, obj::y_vel), y_vel);
    // d0 and the N and Z flags report the new y velocity.
    EXPECT_EQ(cpu().d[0], static_cast<uint32_t>(y_vel));
    EXPECT_EQ((cpu().sr & SR_N) != 0, y_vel < 0);
    EXPECT_EQ((cpu().sr & SR_Z) != 0, y_vel == 0);
    EXPECT_EQ(cpu().sr & (SR_V | SR_C), 0u);
  }
}

// The core hit count is shifted right arithmetically, by 1 for the left part and by 2 for the
// right: 7 becomes 3 or 1, and -7 becomes -4 or -2.
TEST_F(SidePartsTest, DestroyedPartCutsTheCoreCountAndExplodesThroughTheChainStep) {
  struct Case {
    uint32_t handler;
    int slot;
    uint16_t state;
    int16_t core_before;
    int16_t core_after;
    uint16_t exploding_state;
    uint16_t count;
  } cases[] = {
      {at::actor_orbit_part_left, LEFT_PART, 1, 7, 3, 12, 15},
      {at::actor_orbit_part_left, LEFT_PART, 9, -7, -4, 12, 15},
      {at::actor_orbit_part_right, RIGHT_PART, 3, 7, 1, 10, 12},
      {at::actor_orbit_part_right, RIGHT_PART, 8, -7, -2, 10, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "handler $" << std::hex << c.handler << " state " << std::dec << c.state);
    const bool right = c.handler == at::actor_orbit_part_right;
    const uint16_t type = right ? RIGHT_PART_TYPE : LEFT_PART_TYPE;
    services().sounds.clear();
    services().awards.clear();
    clear_calls();
    ram_w16(ram::core_hit_count, static_cast<uint16_t>(c.core_before));
    // hp -3 puts the part on the destroyed path whatever its state.
    SlotBuilder(c.slot).type(type).state(c.state).substate(5).hp(-3).field(obj::damage, 0xFFF0).flags(0xD1)
        .vel(0x10000, 0x10000).field(side_part::circles_left, 1);
    run(c.handler, c.slot, 1, false);
    // One 0x0022 sound and one award for the part's type.
    EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0022}));
    EXPECT_EQ(services().awards, (std::vector<uint16_t>{type}));
    EXPECT_EQ(static_cast<int16_t>(ram16(ram::core_hit_count)), c.core_after);
    EXPECT_EQ(ram16(slot::address(c.slot) + obj::events), 0u);
    // The damage long becomes 0x7FFF7FFF and the events word is cleared.
    EXPECT_EQ(ram32(slot::address(c.slot) + obj::damage), 0x7FFF7FFFu);
    EXPECT_EQ(slot_get(c.slot, obj::state), c.exploding_state);
    // The left part's substate is reset to 0; the right part's keeps 5.
    EXPECT_EQ(slot_get(c.slot, obj::substate), right ? 5u : 0u);
    ASSERT_EQ(calls_to(at::actor_chain_explode_step), 1);
    EXPECT_EQ(calls().back().cpu.a[1] & 0xFFFFFF, slot::address(c.slot));
    EXPECT_EQ(slot_get(c.slot, side_part::circles_left), c.count - 1u) << "the count, once counted down";
    // Later frames go straight to the explosion step through the state table.
    run(c.handler, c.slot, 1, false);
    EXPECT_EQ(calls_to(at::actor_chain_explode_step), 2);
    // The second frame neither plays the sound again nor cuts the core count.
    EXPECT_EQ(services().sounds.size(), 1u);
    EXPECT_EQ(static_cast<int16_t>(ram16(ram::core_hit_count)), c.core_after);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
