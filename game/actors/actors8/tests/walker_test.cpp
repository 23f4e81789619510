// The walker's handler and its first states: destroyed or dispatched, the
// start state from the placed x, the drop-in's arming and landings, the
// settle's two lengths and the zone choice after it, the facing choice, the
// coast's standing test and timeline, and the zone choice of state 9.
#include "walker_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Every case starts a stroll with walker::wait at 50, so the wait shows whether a state ran. A
// negative hp (-1, or -0x8000, the lowest 16-bit value) turns the object into type 89 with one
// sound and one award, and leaves wait at 50. Zero and 0x7FFF keep WALKER_TYPE and let the stroll
// count wait down to 49.
TEST_F(WalkerTest, HandlerExplodesWithNegativeHitPointsAndDispatchesOtherwise) {
  struct Case {
    int32_t hp;
    bool explodes;
  } cases[] = {{-1, true}, {-0x8000, true}, {0, false}, {0x7FFF, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hp);
    // Sounds and awards are cleared for each case, so the exploding expectations count only that
    // case's calls.
    services().sounds.clear();
    services().awards.clear();
    walker(W_STROLL, 1).pos(300, 200).hp(c.hp).field(walker::wait, 50)
        .field(walker::speed_cap, 0x12000).field(walker::accel, 0x5000);
    player_at(900, 200);
    services().terrain.push_back(answer(GROUND, fx(200)));
    frames(1, 1);
    if (c.explodes) {
      EXPECT_EQ(uget(obj::type), 89u);
      EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0403}));
      EXPECT_EQ(services().awards.size(), 1u);
      EXPECT_EQ(uget(walker::wait), 50u) << "no state ran";
    } else {
      EXPECT_EQ(uget(obj::type), WALKER_TYPE);
      EXPECT_EQ(uget(walker::wait), 49u) << "the stroll ran";
    }
  }
}

// Only x & 3 picks the start. The pair 5 and 0x101 both give index 1 and must reach the same
// state. Whatever the start, the init leaves a box of 8 by 40 and contact damage 8.
TEST_F(WalkerTest, StartStateComesFromTheLowBitsOfThePlacedXAndRunsAtOnce) {
  for (int x : {4, 5, 6, 7, 0x101}) {
    SCOPED_TRACE(x);
    // Velocity, facing, flags 0x53 and priority 0xFF are set beforehand so the branches can tell
    // which fields each start overwrites. The drop-in leaves flags and priority alone, while the
    // ambush narrows flags to 0x03 and clears priority.
    walker(W_INIT, 9).pos(x, 100).vel(0x10000, 0x10000).facing(1).flags(0x53)
        .field(obj::priority, 0xFF);
    player_at(2000, 100);
    // A single answer of 0 is all the terrain gives, which the ambush-fall case treats as nothing
    // below.
    services().terrain.push_back(answer(0));
    frames(1, 1);
    const uint16_t start = START_STATES[x & 3];
    // A W_AMBUSH_FALL start is expected to read back as W_AMBUSH, with substate 3 telling it
    // apart. Every other start reads back as itself.
    EXPECT_EQ(uget(obj::state), start == W_AMBUSH_FALL ? uint16_t{W_AMBUSH} : start) << "the start state ran";
    EXPECT_EQ(uget(obj::box_w), 8u);
    EXPECT_EQ(uget(obj::box_h), 40u);
    EXPECT_EQ(uget(obj::contact_damage), 8u);
    if (start == W_DROP_IN) {
      // The drop-in ran in the same frame: armed, substate 1.
      EXPECT_EQ(uget(obj::substate), 1u);
      EXPECT_EQ(uget(obj::hp), 0u);
      EXPECT_EQ(uget(obj::flags), 0x53u);
      EXPECT_EQ(uget(obj::priority), 0xFFu);
    } else if (start == W_AMBUSH) {
      EXPECT_EQ(uget(obj::hp), 0x7FFFu) << "invulnerable while hiding";
      EXPECT_EQ(uget(obj::damage), 0x7FFFu);
      EXPECT_EQ(uget(obj::flags), 0x03u) << "neither hurts nor attackable";
      EXPECT_EQ(uget(obj::priority), 0u);
      EXPECT_EQ(uget(obj::substate), 1u) << "hide ran on into the watch";
    } else if (start == W_AMBUSH_FALL) {
      EXPECT_EQ(uget(obj::substate), 3u) << "nothing below: armed at once";
      EXPECT_EQ(uget(obj::hp), 0u);
    }
  }
}

// The walker starts falling at y_vel 0x10000. Odd frame numbers expect WALKER_JUMP_ANIM and even
// ones the _EVEN script. Below answers with high word 1 and GROUND land, while 0 and a high word
// of 2 keep falling.
TEST_F(WalkerTest, DropInArmsOnItsFirstFrameAndLandsOnClassZeroOrOne) {
  struct Case {
    uint16_t frame;
    uint32_t below;
    bool lands;
    uint32_t anim;
  } cases[] = {
      {1, 0, false, rom::WALKER_JUMP_ANIM},
      {2, 0, false, rom::WALKER_JUMP_ANIM_EVEN},
      {3, 0x0001000C, true, rom::WALKER_JUMP_ANIM},
      {4, 0x0001FFFF, true, rom::WALKER_JUMP_ANIM_EVEN},
      {5, 0x00020010, false, rom::WALKER_JUMP_ANIM},
      {6, GROUND, true, rom::WALKER_JUMP_ANIM_EVEN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.below);
    walker(W_DROP_IN, 0).pos(100, 50).y_vel(0x10000).field(obj::anim_delay, 3).field(obj::anim_timer, 3);
    // Damage and hp are raised to 0x7FFF on the same slot, so the zero checks show that the arming
    // clears both.
    SlotBuilder(WALKER, SlotBuilder::keep).field(obj::damage, 0x7FFF).hp(0x7FFF);
    services().terrain.push_back(answer(c.below, fx(80)));
    frames(1, c.frame);
    EXPECT_EQ(uget(obj::hp), 0u);
    EXPECT_EQ(uget(obj::damage), 0u);
    EXPECT_EQ(uget(obj::flags), 0x53u);
    EXPECT_EQ(uget(obj::anim_delay), 0u);
    EXPECT_EQ(uget(obj::anim_script), c.anim);
    EXPECT_EQ(uget(obj::state), c.lands ? W_SETTLE : W_DROP_IN);
    EXPECT_EQ(uget(obj::substate), c.lands ? 0u : 1u);
    if (!c.lands) {
      // 0x10000 + 0x3800 is one frame's fall. The later run, starting without a set y_vel, shows
      // the same 0x3800 step.
      EXPECT_EQ(uget(obj::y_vel), 0x13800u);
    } else {
      // A landing puts y on the answer's height, fx(80), and moves to W_SETTLE substate 0.
      EXPECT_EQ(uget(obj::y), fx(80));
    }
  }
  // Later frames keep the animation and only fall.
  walker(W_DROP_IN, 1).pos(100, 50).anim_script(0x123456);
  terrain({0});
  frames(1, 2);
  EXPECT_EQ(uget(obj::anim_script), 0x123456u);
  EXPECT_EQ(uget(obj::y_vel), 0x3800u);
}

// With exactly one rival, the first phase lasts 60 frames; with zero or two it lasts 30. The late
// animation appears on frame first_phase, and the state changes 31 frames later. For one rival,
// that is frame 60 and then frame 91.
TEST_F(WalkerTest, SettleLastsByTheCountOfRivalsThenChoosesByZone) {
  struct Case {
    uint16_t rivals;
    int first_phase;
  } cases[] = {{1, 60}, {0, 30}, {2, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rivals);
    counted = c.rivals;
    walker(W_SETTLE, 0).pos(500, 200);
    player_at(500 + 100, 200);  // zone 1
    int second = -1, ended = -1;
    // One ground answer is pushed per frame, so the settle always stands. The loop stops on the
    // first frame the state leaves W_SETTLE, or after 200 frames.
    for (int f = 1; f <= 200 && ended < 0; ++f) {
      services().terrain.push_back(answer(GROUND, fx(200)));
      frames(1, f);
      if (second < 0 && uget(obj::anim_script) == rom::WALKER_SETTLE_ANIM_LATE) second = f;
      if (uget(obj::state) != W_SETTLE) ended = f;
      if (f == 1) {
        EXPECT_EQ(uget(obj::anim_script), rom::WALKER_SETTLE_ANIM);
      }
    }
    EXPECT_EQ(second, c.first_phase);
    EXPECT_EQ(ended, c.first_phase + 31) << "30 on the ground, then the choice";
    // The player 100 px to the right is in zone 1, so the choice takes ZONE_STATES[1].
    EXPECT_EQ(uget(obj::state), ZONE_STATES[1]);
    EXPECT_EQ(uget(obj::substate), 0u);
    services().terrain.clear();
  }
}

// The index is walker facing + 2 × player facing + 4 when the player is at a larger x. A dx of 0
// counts as the smaller side (index 3), while a dx of 1 already counts as the larger side (index
// 6).
TEST_F(WalkerTest, FacingChoiceIndexesByBothFacingsAndTheSide) {
  struct Case {
    uint8_t facing, player_facing;
    int player_dx;
    int index;
  } cases[] = {
      {0, 0, -10, 0}, {1, 0, -10, 1}, {0, 1, -10, 2}, {1, 1, 0, 3},
      {0, 0, 10, 4},  {1, 0, 10, 5},  {0, 1, 1, 6},   {1, 1, 10, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    walker(W_FACING_CHOICE).pos(400, 100).facing(c.facing);
    player_at(400 + c.player_dx, 100, c.player_facing);
    // step runs only the facing routine, not a whole frame, so the results show the reaction's
    // first substate alone.
    step(at::actor_substate_by_facing);
    EXPECT_EQ(uget(obj::state), static_cast<uint32_t>(W_REACT));
    // The reaction ran its substate at once: each table entry's first step.
    const uint16_t sub = FACING_REACTIONS[c.index];
    // Each FACING_REACTIONS value is checked by the fields its first step changes. Any value other
    // than 0, 1, 5, 8 or 9 fails.
    switch (sub) {
      case 0: EXPECT_EQ(uget(obj::facing), 1u); EXPECT_EQ(uget(obj::substate), 1u); break;
      case 8: EXPECT_EQ(uget(obj::facing), 0u); EXPECT_EQ(uget(obj::substate), 9u); break;
      case 1: EXPECT_EQ(uget(obj::substate), 4u); EXPECT_EQ(uget(walker::wait), 39u); break;
      case 5: EXPECT_EQ(uget(obj::substate), 6u); EXPECT_EQ(uget(obj::y_vel), 0xFFFAC000u); break;
      case 9: EXPECT_EQ(uget(obj::substate), 13u); EXPECT_EQ(uget(walker::wait), 29u); break;
      default: ADD_FAILURE();
    }
  }
}

// The walker moves to W_CHARGE only when the high 16 bits of x_vel are zero. 0x8000, 0 and 0xFFFF
// qualify. 0x10000 has a high word of 1, and -0x8000 is 0xFFFF8000, so negative fractions keep
// coasting.
TEST_F(WalkerTest, CoastStandsStillOnlyWithAWholePixelPartOfZero) {
  struct Case {
    int32_t x_vel;
    bool to_charge;
  } cases[] = {{0x8000, true}, {0, true}, {0xFFFF, true}, {0x10000, false}, {-0x8000, false}, {-0x10000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x_vel);
    walker(W_COAST, 0).pos(100, 100).x_vel(c.x_vel);
    services().terrain.push_back(answer(GROUND, fx(100)));
    frames(1, 1);
    EXPECT_EQ(uget(obj::state), c.to_charge ? W_CHARGE : W_COAST);
    EXPECT_EQ(uget(obj::substate), c.to_charge ? 0u : 1u);
    if (!c.to_charge) {
      EXPECT_EQ(uget(walker::wait), 9u) << "the first coast frame ran at once";
      EXPECT_EQ(uget(obj::anim_script), rom::WALKER_COAST_ANIM);
    }
    services().terrain.clear();
  }
}

// Substates 1, 2 and 3 begin on frames 1, 10 and 25. The zone choice runs on frame 26, and zone 3
// leads to W_SETTLE on frame 27.
TEST_F(WalkerTest, CoastTimelineEndsInTheZoneChoiceOnFrame27) {
  walker(W_COAST, 0).pos(100, 100).x_vel(-0x8000);
  player_at(100 + 200, 100);  // zone 3
  std::vector<std::pair<int, uint32_t>> changes;
  uint32_t last = 0;
  for (int f = 1; f <= 27; ++f) {
    // Only frame 3's terrain answer carries 0x100 as a third value, the push that the final x_vel
    // check expects as its one change.
    services().terrain.push_back(answer(GROUND, fx(100), f == 3 ? 0x100 : 0));
    frames(1, f);
    // State and substate are packed into one value, so a single comparison records a change in
    // either.
    const uint32_t now = uget(obj::state) << 8 | uget(obj::substate);
    if (now != last) changes.push_back({f, now});
    last = now;
  }
  const std::vector<std::pair<int, uint32_t>> want = {
      {1, W_COAST << 8 | 1}, {10, W_COAST << 8 | 2}, {25, W_COAST << 8 | 3}, {26, W_ZONE_CHOICE << 8},
      {27, W_SETTLE << 8}};
  EXPECT_EQ(changes, want);
  EXPECT_EQ(uget(obj::anim_script), rom::WALKER_COAST_ANIM_LATE);
  EXPECT_EQ(sget(obj::x_vel), -0x8000 + 0x100) << "only the terrain's push changes it";
}

// Zone 0 uses FACING_STATES at the same index as the facing choice. The first case is facing 1 + 2
// × player facing 1 + 4 for the larger x, which gives 7.
TEST_F(WalkerTest, ZoneChoiceRunsTheZonesRoutine) {
  struct Case {
    int dx, dy;
    uint8_t facing, player_facing;
    uint32_t state;
  } cases[] = {
      {10, 0, 1, 1, FACING_STATES[7]},   // zone 0: by facing, both 1 and left of the player
      {-10, 0, 0, 0, FACING_STATES[0]},
      {100, 0, 0, 0, W_CHARGE},          // zone 1
      {0, 80, 0, 0, W_SETTLE},           // zone 2
      {200, 0, 0, 0, W_SETTLE},          // zone 3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    walker(W_ZONE_CHOICE, 3).pos(600, 300).facing(c.facing);
    player_at(600 + c.dx, 300 + c.dy, c.player_facing);
    frames(1, 1);
    EXPECT_EQ(uget(obj::state), c.state);
    // Every zone's choice leaves substate 0 for the state it picks.
    EXPECT_EQ(uget(obj::substate), 0u);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
