// The walker's moving states: the charge (aim, the switch near the player,
// the leap over a gap or a wall, the countdown), the coast head while the
// player is hurt, the hop's count, first frame, landings and turns, the
// throwing volley, the stroll and the jump, the trek and the patrol with
// their drops, the swoop's phases and ends, and the ambush.
#include "walker_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// The player sits 1, 0 or -1 px from the walker. Only a strictly positive dx gives the positive
// cap 0x29000 with accel 0x6000 and facing 1, so a player at the same x is charged toward -x.
TEST_F(WalkerTest, ChargeAimsAtThePlayer) {
  struct Case {
    int player_dx;
    int32_t cap, accel;
    uint8_t facing;
  } cases[] = {{1, 0x29000, 0x6000, 1}, {0, -0x29000, -0x6000, 0}, {-1, -0x29000, -0x6000, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player_dx);
    // Facing starts opposite the expected value, so the check sees the charge's set-up write it
    // rather than a leftover from the builder.
    walker(W_CHARGE, 0).pos(500, 200).facing(1 - c.facing);
    player_at(500 + c.player_dx, 200);
    terrain({GROUND, 0});
    frames(1, 1);
    EXPECT_EQ(sget(walker::speed_cap), c.cap);
    EXPECT_EQ(sget(walker::accel), c.accel);
    EXPECT_EQ(uget(obj::facing), c.facing);
    EXPECT_EQ(uget(obj::anim_script), rom::WALKER_RUN_ANIM);
    // The step ran at once; the player within 32 px sends it to the coast.
    EXPECT_EQ(uget(obj::state), static_cast<uint32_t>(W_COAST));
    // Terrain answers are queued per case. Clearing them keeps an unused answer from being handed
    // to the next case's probes.
    services().terrain.clear();
  }
}

// The rows fix the order of the step's checks. A player under 32 px away (31 or -31) sends it to
// the coast before the countdown, so wait stays 50. At exactly 32 it keeps charging and counts 50
// to 49. A leap also skips the count. Only wait 1 counted to 0 settles it.
TEST_F(WalkerTest, ChargeStepLeapsSwitchesNearThePlayerAndGivesUp) {
  struct Case {
    int player_dx;
    uint32_t below, ahead, here;
    uint16_t wait;
    uint32_t state, substate;
    uint16_t wait_after;
  } cases[] = {
      {31, GROUND, 0, 0, 50, W_COAST, 0, 50},
      {-31, GROUND, 0, 0, 50, W_COAST, 0, 50},
      {32, GROUND, 0, 0, 50, W_CHARGE, 1, 49},
      {200, 0, 0, 0, 50, W_CHARGE, 2, 50},            // no ground: leap
      {200, GROUND, WALL, WALL, 50, W_CHARGE, 2, 50}, // wall ahead and here
      {200, GROUND, WALL, 0, 50, W_CHARGE, 1, 49},    // a wall ahead alone does not
      {200, GROUND, 0, 0, 1, W_SETTLE, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.player_dx << " " << c.below << " " << c.ahead);
    // The cap and accel are preset as the set-up would leave them, because the case starts in
    // substate 1, the step, and never runs the set-up.
    walker(W_CHARGE, 1).pos(500, 200).field(walker::speed_cap, 0x29000).field(walker::accel, 0x6000)
        .field(walker::wait, c.wait);
    player_at(500 + c.player_dx, 200);
    // The three answers go in this order: the point below, the point ahead, then the point at the
    // walker itself.
    terrain({c.below, c.ahead, c.here});
    frames(1, 1);
    EXPECT_EQ(uget(obj::state), c.state);
    EXPECT_EQ(uget(obj::substate), c.substate);
    EXPECT_EQ(uget(walker::wait), c.wait_after);
    services().terrain.clear();
  }
}

TEST_F(WalkerTest, CoastHeadHandsOverToTheHopWhileThePlayerIsHurt) {
  // Only player state 5 counts as hurt. States 4 and 6 leave it coasting, so the check is an exact
  // match, not a range.
  for (uint16_t player_state : {5, 4, 6}) {
    SCOPED_TRACE(player_state);
    ram_w16(ram::player_state, player_state);
    ram_w16(ram::random_value, 2);
    // wait is preset to 7 so the coast's own count (7 to 6) shows on the frames without a
    // handover. The hop then overwrites it with its hop count, 3 + (2 & 3) = 5.
    walker(W_COAST, 2).pos(100, 100).x_vel(0x20000).field(walker::wait, 7);
    terrain({GROUND});
    frames(1, 1);
    if (player_state == 5) {
      EXPECT_EQ(uget(obj::state), static_cast<uint32_t>(W_HOP));
      EXPECT_EQ(uget(obj::substate), 2u);
      EXPECT_EQ(uget(walker::wait), 5u) << "3 + (random & 3) hops";
    } else {
      EXPECT_EQ(uget(obj::state), static_cast<uint32_t>(W_COAST));
      EXPECT_EQ(uget(walker::wait), 6u);
    }
    services().terrain.clear();
  }
}

TEST_F(WalkerTest, HopsThreeToSixTimesTurningEveryTenFrames) {
  // The hop count is 3 + (random & 3). These values give 3, 4, 6 and 3, since 0xFFFC & 3 is 0.
  for (uint16_t random : {0, 1, 3, 0xFFFC}) {
    SCOPED_TRACE(random);
    ram_w16(ram::random_value, random);
    walker(W_HOP, 0).pos(100, 200).x_vel(0x30000).facing(0);
    frames(1, 1);
    // The take-off velocity -0x88000 plus one rise step of 0x6000 gives -0x82000, which reads
    // 0xFFF7E000 as unsigned.
    EXPECT_EQ(uget(obj::y_vel), 0xFFF7E000u) << "start, take-off and one rise step";
    // The turn timer is loaded with 10 and already counted once on this first frame.
    EXPECT_EQ(uget(walker::flip_timer), 9u);
    EXPECT_EQ(uget(obj::x_vel), 0u);
    EXPECT_EQ(uget(walker::line_y), fx(200));
    EXPECT_EQ(slots_of_type(21).size(), 1u) << "a puff at the take-off";
    // Each hop: 21 rising calls, then falling until a landing answer.
    int hops = 0, f = 1, turns = 0;
    uint8_t facing = 0;
    // The loop is bounded at 2000 frames so a walker that never leaves the hop cannot hang the
    // test.
    while (uget(obj::state) == W_HOP && f < 2000) {
      ++f;
      const bool falling = uget(obj::substate) == 3;
      // Ground is answered only once the fall reaches 8 px a frame (0x80000). Each answer then
      // ends exactly one hop, so counting the answers counts the landings.
      if (falling) {
        const int32_t y_vel = sget(obj::y_vel);
        const bool down_far = y_vel >= 0x80000;
        terrain({0, down_far ? GROUND : 0});
        if (down_far) ++hops;
      }
      frames(1, f);
      if (uget(obj::facing) != facing) ++turns;
      facing = static_cast<uint8_t>(uget(obj::facing));
      services().terrain.clear();
    }
    EXPECT_EQ(hops, 3 + (random & 3));
    EXPECT_EQ(uget(obj::state), static_cast<uint32_t>(W_SETTLE));
    // Turns come from the timer alone, since no wall is ever answered. That gives one turn per ten
    // frames of the state.
    EXPECT_EQ(turns, f / 10) << "every tenth frame of the state";
    // Zeroing the first word of the first effect slot and of every puff slot frees them. The next
    // case then counts type-21 slots from none.
    ram_w16(slot::address(slot::EFFECT_POOL_FIRST), 0);
    for (int n : slots_of_type(21)) ram_w16(slot::address(n), 0);
  }
}

// GROUND and the second case's value land, moving to substate 1 and counting a hop (wait 3 to 2).
// HIGH_KIND, CLASS_2 and no ground keep it in substate 3. A wall ahead flips the facing and the
// cap's sign. The turn timer counts 5 to 4 on every row.
TEST_F(WalkerTest, HopFallLandsOnlyOnFlatKindsAndTurnsAtWalls) {
  struct Case {
    uint32_t ahead, below;
    uint32_t substate;
    uint8_t facing;
    int32_t cap;
  } cases[] = {
      {0, GROUND, 1, 0, 0x10000},
      {0, 0x0001000B, 1, 0, 0x10000},
      {0, HIGH_KIND, 3, 0, 0x10000},
      {0, CLASS_2, 3, 0, 0x10000},
      {0, 0, 3, 0, 0x10000},
      {WALL, 0, 3, 1, -0x10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ahead << " " << c.below);
    walker(W_HOP, 3).pos(100, 200).y_vel(0x40000).field(walker::wait, 3).field(walker::flip_timer, 5)
        .field(walker::speed_cap, 0x10000).field(walker::accel, 0x2000);
    services().terrain.push_back(answer(c.ahead));
    services().terrain.push_back(answer(c.below, fx(210)));
    frames(1, 1);
    EXPECT_EQ(uget(obj::substate), c.substate);
    EXPECT_EQ(uget(obj::facing), c.facing);
    EXPECT_EQ(sget(walker::speed_cap), c.cap);
    EXPECT_EQ(uget(walker::wait), c.substate == 1 ? 2u : 3u);
    EXPECT_EQ(uget(walker::flip_timer), 4u);
    services().terrain.clear();
  }
  // A wall on the frame the turn timer runs out turns it twice.
  walker(W_HOP, 3).pos(100, 200).field(walker::flip_timer, 1);
  terrain({WALL, 0});
  frames(1, 1);
  EXPECT_EQ(uget(obj::facing), 0u);
  EXPECT_EQ(uget(walker::flip_timer), 10u);
}

TEST_F(WalkerTest, ThrowingVolleyLasts30FramesThenChargesAtThePlayer) {
  struct Case {
    int first_frame;
    int player_dx;
    int thrown;
    int32_t x_vel;
  } cases[] = {{0, 50, 8, 0x29000}, {1, -50, 7, -0x29000}, {3, 0, 8, -0x29000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first_frame);
    // The effect pool is reset first, so slots_of_type(21) counts only this case's throws.
    fill_effect_pool(0);
    walker(W_REACT, 9).pos(300, 150).facing(1);
    player_at(300 + c.player_dx, 150);
    int ended = -1;
    for (int f = 0; f < 40 && ended < 0; ++f) {
      frames(1, c.first_frame + f);
      // ended holds the count of frames run when the state first leaves the reaction. A volley of
      // 30 frames ends it on the 30th.
      if (uget(obj::state) != W_REACT) ended = f + 1;
    }
    EXPECT_EQ(ended, 30);
    EXPECT_EQ(static_cast<int>(slots_of_type(21).size()), c.thrown);
    EXPECT_EQ(uget(obj::state), static_cast<uint32_t>(W_CHARGE));
    EXPECT_EQ(uget(obj::substate), 0u);
    EXPECT_EQ(sget(obj::x_vel), c.x_vel);
    const int first = slot::EFFECT_POOL_FIRST;
    // The first effect slot holds the volley's first throw, so its speed and timer are those set
    // at the throw.
    EXPECT_EQ(slot_get_signed(first, obj::x_vel), -0x68000) << "thrown toward -x by a walker facing 1";
    EXPECT_EQ(slot_get(first, obj::timer), 0x14u);
  }
}

// The pause counts walker word +96 down once a frame and moves on to the
// hop's substate in the frame it reaches 0: 40 frames counted from the frame
// the pause starts in, whether the reaction enters it through the skip or at
// its start; the hop itself waits for the next frame.
TEST_F(WalkerTest, ReactionPauseLasts40FramesThenGoesOnToTheHop) {
  struct Case {
    uint16_t substate, wait;
    int frames;
  } cases[] = {{1, 0, 40}, {3, 0, 40}, {4, 1, 1}, {4, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.substate * 100 + c.wait);
    walker(W_REACT, c.substate).pos(300, 150).vel(0x12000, 0x3000).facing(1).field(walker::wait, c.wait);
    int ended = -1;
    for (int f = 0; f < 45 && ended < 0; ++f) {
      frames(1, f);
      if (uget(obj::substate) != 4u) ended = f + 1;
      if (ended < 0) {
        // The count left after frame f is the start less f + 1. With 40, frame 0 leaves 39 and
        // frame 39 leaves 0, which ends it.
        EXPECT_EQ(uget(walker::wait), static_cast<uint32_t>((c.wait ? c.wait : 40) - f - 1));
      }
    }
    EXPECT_EQ(ended, c.frames);
    EXPECT_EQ(uget(obj::substate), 5u);
    EXPECT_EQ(uget(walker::wait), 0u);
    EXPECT_EQ(uget(obj::state), static_cast<uint32_t>(W_REACT));
    EXPECT_EQ(sget(obj::x_vel), 0x12000);
    EXPECT_EQ(sget(obj::y_vel), 0x3000) << "the hop starts on the next frame";
    EXPECT_EQ(uget(obj::facing), 1u);
  }
}

// In substate 6 only GROUND moves the reaction hop to substate 7. HIGH_KIND and no ground keep it
// falling. x_vel is untouched either way.
TEST_F(WalkerTest, ReactionHopLandsOnFlatKindsOnly) {
  for (uint32_t below : {GROUND, HIGH_KIND, 0u}) {
    SCOPED_TRACE(below);
    walker(W_REACT, 6).pos(300, 150).x_vel(0x12345).y_vel(-0xC000);
    services().terrain.push_back(answer(below, fx(160)));
    frames(1, 1);
    EXPECT_EQ(uget(obj::substate), below == GROUND ? 7u : 6u);
    EXPECT_EQ(uget(obj::x_vel), 0x12345u);
    services().terrain.clear();
  }
}

TEST_F(WalkerTest, StrollHeadsByFrameParityTurnsAtWallsAndBreaksOffNearThePlayer) {
  struct Case {
    int parity;
    int32_t cap;
    uint8_t facing;
  } setups[] = {{1, 0x12000, 1}, {0, -0x12000, 0}};
  for (const Case& c : setups) {
    walker(W_STROLL, 0).pos(300, 150);
    // The frame number's parity picks the heading: odd frame 11 heads +x and even frame 10 heads
    // -x. The set-up loads wait 75 and does not move.
    frames(1, 10 + c.parity);
    EXPECT_EQ(sget(walker::speed_cap), c.cap);
    EXPECT_EQ(sget(walker::accel), c.cap > 0 ? 0x5000 : -0x5000);
    EXPECT_EQ(uget(obj::facing), c.facing);
    EXPECT_EQ(uget(walker::wait), 75u);
    EXPECT_EQ(uget(obj::x_vel), 0u) << "no motion on the set-up frame";
  }
  struct Step {
    uint32_t wall;
    int player_dx;
    uint16_t wait;
    uint32_t state;
    int32_t cap;
  } steps[] = {
      {0, 300, 5, W_STROLL, 0x12000},
      {WALL, 300, 5, W_STROLL, -0x12000},
      {0, 100, 5, W_CHARGE, 0x12000},   // zone 1
      {0, 10, 1, W_SETTLE, 0x12000},    // the countdown wins over the zone
      {0, 60, 5, W_CHARGE, 0x12000},    // zone 0
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.wall << " " << s.player_dx);
    walker(W_STROLL, 1).pos(300, 150).field(walker::speed_cap, 0x12000).field(walker::accel, 0x5000)
        .field(walker::wait, s.wait).facing(1);
    player_at(300 + s.player_dx, 150);
    terrain({GROUND, s.wall});
    frames(1, 1);
    EXPECT_EQ(uget(obj::state), s.state);
    EXPECT_EQ(sget(walker::speed_cap), s.cap);
    EXPECT_EQ(uget(obj::facing), s.cap > 0 ? 1u : 0u);
    // Every row counts wait down by one, even the handovers to the charge and the settle. So the
    // countdown runs before the zone test, and wait 1 settles even with the player in range.
    EXPECT_EQ(uget(walker::wait), s.wait - 1u);
    services().terrain.clear();
  }
}

TEST_F(WalkerTest, JumpDropsFromAbovePassingPlatformsOrLaunchesFromBelow) {
  struct Case {
    int player_dy;
    uint32_t substate;
    uint32_t y_vel;
  } cases[] = {{0, 1, 0xFFFE0000}, {10, 1, 0xFFFE0000}, {-1, 2, 0xFFF80000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player_dy);
    fill_effect_pool(0);
    walker(W_JUMP, 0).pos(300, 150).x_vel(0x20000);
    player_at(300, 150 + c.player_dy);
    frames(1, 2);
    EXPECT_EQ(uget(obj::substate), c.substate);
    EXPECT_EQ(uget(obj::y_vel), c.y_vel);
    EXPECT_EQ(uget(obj::anim_script), rom::WALKER_JUMP_ANIM_EVEN);
    EXPECT_EQ(uget(walker::wait), 10u);
    if (c.substate == 1) {
      // The drop's line is 32 px under the start: 150 + 32 = 182.
      EXPECT_EQ(uget(walker::line_y), fx(182));
    }
    const int puff = slot::EFFECT_POOL_FIRST;
    EXPECT_EQ(uget(obj::type, puff), 21u);
    EXPECT_EQ(slot_get(puff, obj::timer), 0x14u);
    // The walker's x_vel of 0x20000 gives the puff 0x10000.
    EXPECT_EQ(slot_get_signed(puff, obj::x_vel), 0x10000) << "half the walker's x velocity";
    EXPECT_EQ(slot_get(puff, walker::accel), 0u);
  }
  struct Fall {
    uint32_t substate;
    int32_t y, y_vel;
    uint32_t below;
    bool lands;
  } falls[] = {
      {1, 182, 0x10000, GROUND, false},        // at the line: no landing tried
      {1, 183, 0x10000, GROUND, true},
      {1, 183, 0x10000, HIGH_KIND, false},
      {2, 183, -0x10000, GROUND, false},       // still rising
      {2, 183, 0x10000, 0x0001000E, true},     // class 1 of any kind
      {2, 183, 0x10000, CLASS_2, false},
  };
  // The drop (substate 1) tries to land only below its line, so at y 182 it does not land and at
  // 183 it does, and only on GROUND. The launch (substate 2) needs a downward y_vel and lands on
  // the class-1 value but not CLASS_2.
  for (const Fall& f : falls) {
    SCOPED_TRACE(testing::Message() << f.substate << " " << f.y << " " << f.below);
    walker(W_JUMP, f.substate).pos(300, f.y).y_vel(f.y_vel).x_vel(0x20000).field(walker::line_y, fx(182));
    services().terrain.push_back(answer(f.below, fx(190)));
    frames(1, 1);
    EXPECT_EQ(uget(obj::state), f.lands ? W_SETTLE : W_JUMP);
    EXPECT_EQ(uget(obj::x_vel), 0x20000u);
    services().terrain.clear();
  }
}

TEST_F(WalkerTest, TrekHeadsAwayDropsEvery16FramesAndEndsAfter130) {
  struct Case {
    int player_dx;
    int32_t cap;
    uint8_t facing;
  } cases[] = {{-20, 0x44000, 1}, {0, 0x44000, 1}, {20, -0x44000, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player_dx);
    fill_effect_pool(0);
    walker(W_TREK, 0).pos(1000, 150).x_vel(0x8000);
    player_at(1000 + c.player_dx, 150);
    frames(1, 0);
    EXPECT_EQ(sget(walker::speed_cap), c.cap);
    EXPECT_EQ(sget(walker::accel), c.cap > 0 ? 0x5000 : -0x5000);
    EXPECT_EQ(uget(obj::facing), c.facing);
    EXPECT_EQ(uget(obj::x_vel), 0x8000u) << "kept";
    EXPECT_EQ(uget(walker::wait), 130u);
    std::vector<int> drops;
    int ended = -1;
    for (int f = 1; f <= 140 && ended < 0; ++f) {
      terrain({GROUND, 0});
      const size_t before = slots_of_type(23).size();
      frames(1, f);
      if (slots_of_type(23).size() > before) drops.push_back(f);
      if (uget(obj::state) != W_TREK) ended = f;
      services().terrain.clear();
    }
    EXPECT_EQ(ended, 130);
    // The drop frames match the count left being a multiple of 16: 130 - 2 = 128, 130 - 18 = 112,
    // down to 130 - 130 = 0. That last frame drops and settles together, which is why frame 2
    // rather than frame 16 comes first.
    EXPECT_EQ(drops, (std::vector<int>{2, 18, 34, 50, 66, 82, 98, 114, 130}));
    EXPECT_EQ(uget(obj::state), static_cast<uint32_t>(W_SETTLE));
  }
}

// A leap, substate 2, needs both the point ahead and the point at the walker blocked. Either one
// alone keeps the walk. The trek counts its wait only when it does not leap.
TEST_F(WalkerTest, TrekAndPatrolLeapOnlyWhenBothProbesAreBlocked) {
  struct Case {
    uint16_t state;
    uint32_t ahead, here;
    uint32_t substate;
  } cases[] = {
      {W_TREK, WALL, WALL, 2}, {W_TREK, WALL, 0, 1}, {W_TREK, 0, WALL, 1},
      {W_PATROL, WALL, 0x00000003, 2}, {W_PATROL, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.state << " " << c.ahead << " " << c.here);
    walker(c.state, 1).pos(500, 150).field(walker::speed_cap, -0x21000).field(walker::accel, -0x6500)
        .field(walker::wait, 40);
    player_at(900, 150);
    terrain({GROUND, c.ahead, c.here});
    frames(1, 1);
    EXPECT_EQ(uget(obj::substate), c.substate);
    if (c.state == W_TREK) {
      EXPECT_EQ(uget(walker::wait), c.substate == 2 ? 40u : 39u);
    }
    // The third probe is made only when the point ahead answered blocked, so a clear ahead stops
    // at two probes.
    EXPECT_EQ(services().probes.size(), c.ahead ? 3u : 2u);
    // The ahead probe's x includes the preset accel of -0x6500 on top of the fixed -0x332000. Its
    // position therefore moves with the accel value.
    EXPECT_EQ(services().probes[1].x, fx(500) + static_cast<uint32_t>(-0x332000 - 0x6500));
    services().terrain.clear();
    services().probes.clear();
  }
}

TEST_F(WalkerTest, PatrolWalksLeftFromStandstillAndDropsOnFrameCounterMultiplesOf16) {
  walker(W_PATROL, 0).pos(500, 150).x_vel(0x30000).facing(1);
  player_at(900, 150);
  std::vector<int> drops;
  for (int f = 16; f < 50; ++f) {
    terrain({GROUND, 0});
    const size_t before = slots_of_type(23).size();
    frames(1, f);
    if (slots_of_type(23).size() > before) drops.push_back(f);
    services().terrain.clear();
  }
  // The drop frames here are frame-number multiples of 16, unlike the trek's count-based drops.
  // The +0x30000 start speed is dropped, and it walks from 0 up to the -x cap.
  EXPECT_EQ(drops, (std::vector<int>{16, 32, 48})) << "the start frame walks and drops too";
  EXPECT_EQ(uget(obj::flags) & 2, 2u);
  EXPECT_EQ(sget(obj::x_vel), -0x21000) << "capped toward -x";
  // After a leap that bounced it, it resumes toward -x from standstill.
  SlotBuilder(WALKER, SlotBuilder::keep).substate(4).x_vel(0x29000).facing(1)
      .field(walker::speed_cap, 0x21000).field(walker::accel, 0x6500);
  terrain({GROUND, 0});
  frames(1, 51);
  EXPECT_EQ(uget(obj::substate), 1u);
  EXPECT_EQ(uget(obj::facing), 0u);
  // The resume ignores the bounced speed. The x_vel of -0x6500 is one accel step from standstill,
  // and the facing turns back to 0.
  EXPECT_EQ(sget(obj::x_vel), -0x6500);
}

// Substates 2-4 of the charge, the trek and the patrol: the shared leap
// toward the side the speed cap points to, a bounce off a wall, the landing,
// and the resume that sets the course again (the charge aimed at the player
// and the trek away from it, both keeping their count; the patrol toward -x
// from standstill) and walks in the same frame.
TEST_F(WalkerTest, ChargeTrekAndPatrolLeapBounceLandAndResumeTheirCourse) {
  struct Case {
    uint16_t state;
    int32_t cap, accel;        // before the leap
    int32_t cap_after;         // after the resume
    uint8_t facing_after;
    int32_t x_vel_after;       // after the resume's step
    uint32_t wait_after;
  } cases[] = {
      // The charge and the trek keep the bounced x_vel (+2.5625) and add
      // their new acceleration; the patrol starts again from 0.
      {W_CHARGE, -0x29000, -0x6000, -0x29000, 0, 0x29000 - 0x6000, 69},
      {W_TREK, -0x44000, -0x5000, 0x44000, 1, 0x29000 + 0x5000, 69},
      {W_PATROL, -0x21000, -0x6500, -0x21000, 0, -0x6500, 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    walker(c.state, 2).pos(500, 200).facing(0).field(walker::speed_cap, c.cap).field(walker::accel, c.accel)
        .field(walker::wait, 70);
    player_at(300, 200);
    frames(1, 1);
    EXPECT_EQ(uget(obj::substate), 3u);
    EXPECT_EQ(sget(obj::x_vel), -0x29000) << "by the sign of the cap";
    EXPECT_EQ(sget(obj::y_vel), -0x52000);
    // A single WALL answer during the leap is the point ahead, and it bounces the cap, x_vel and
    // facing.
    terrain({WALL});
    frames(1, 2);
    EXPECT_EQ(sget(walker::speed_cap), -c.cap) << "bounced";
    EXPECT_EQ(sget(obj::x_vel), 0x29000);
    EXPECT_EQ(uget(obj::facing), 1u);
    // y_vel is forced downward so the landing check on the next frame sees a fall.
    SlotBuilder(WALKER, SlotBuilder::keep).y_vel(0x10000);
    terrain({0, GROUND});
    frames(1, 3);
    EXPECT_EQ(uget(obj::substate), 4u) << "landed";
    terrain({GROUND, 0});
    frames(1, 4);
    EXPECT_EQ(uget(obj::substate), 1u);
    EXPECT_EQ(sget(walker::speed_cap), c.cap_after);
    EXPECT_EQ(uget(obj::facing), c.facing_after);
    EXPECT_EQ(uget(obj::anim_script), rom::WALKER_RUN_ANIM);
    EXPECT_EQ(sget(obj::x_vel), c.x_vel_after);
    // The patrol's wait stays 70 because only the charge and the trek count theirs here.
    EXPECT_EQ(uget(walker::wait), c.wait_after) << "the step ran and counted";
  }
}

// The reaction's table words that hand the walker to another state: state
// 10 (the trek) or 7 (the charge), substate 0, nothing else changed.
TEST_F(WalkerTest, ReactionSubstatesHandOverToTheTrekOrTheCharge) {
  // Substates 2 and 10 go to the trek and 7 and 11 to the charge. The velocities, facing and wait
  // are preset to non-zero values so any write by the handover would show.
  struct Case { uint16_t substate, state; } cases[] = {{2, W_TREK}, {7, W_CHARGE}, {10, W_TREK}, {11, W_CHARGE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.substate);
    walker(W_REACT, c.substate).pos(500, 200).vel(0x12000, -0x3000).facing(1).field(walker::wait, 9);
    frames(1, 1);
    EXPECT_EQ(uget(obj::state), c.state);
    EXPECT_EQ(uget(obj::substate), 0u);
    EXPECT_EQ(sget(obj::x_vel), 0x12000);
    EXPECT_EQ(sget(obj::y_vel), -0x3000);
    EXPECT_EQ(uget(obj::facing), 1u);
    EXPECT_EQ(uget(walker::wait), 9u);
  }
}

// The ambush's two entries on its table word and inside its set-up go on as
// the set-up after the priority write and as the watch.
TEST_F(WalkerTest, AmbushStrayEntriesGoOnAsTheHidingAndTheWatch) {
  routines({{at::actor_ambush_stray_a, actor_ambush_stray_a}, {at::actor_ambush_stray_b, actor_ambush_stray_b}});
  install();
  walker(W_AMBUSH, 0).pos(400, 200).field(obj::priority, 0xFF).field(obj::anim_timer, 5).field(obj::anim_delay, 6);
  player_at(600, 200);
  // stray_a runs with the priority preset to 0xFF. It still reads 0xFF afterwards, so this entry
  // lands after the set-up's priority write.
  step(at::actor_ambush_stray_a);
  EXPECT_EQ(uget(obj::priority), 0xFFu) << "the priority write is before the entry";
  EXPECT_EQ(uget(obj::anim_script), rom::WALKER_RUN_ANIM);
  EXPECT_EQ(uget(obj::anim_timer), 0u);
  EXPECT_EQ(uget(obj::anim_delay), 0u);
  EXPECT_EQ(uget(obj::substate), 1u) << "the player too far: watching";
  // The watch springs away from the player for -80 <= dx < 80. dx 79 gives -0x58000, dx 80 does
  // nothing, and dx -80 gives +0x58000.
  struct Case { int dx; uint32_t substate; int32_t x_vel; } cases[] = {{79, 2, -0x58000}, {80, 1, 0}, {-80, 2, 0x58000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    walker(W_AMBUSH, 1).pos(400, 200);
    player_at(400 + c.dx, 200);
    cpu().d[0] = 0x7777;  // whatever D0 held
    step(at::actor_ambush_stray_b);
    EXPECT_EQ(uget(obj::substate), c.substate);
    EXPECT_EQ(sget(obj::x_vel), c.x_vel);
  }
}

TEST_F(WalkerTest, SwoopDivesTowardThePlayerAndEndsInTheDropIn) {
  // Start: armed, aimed, the riser made, and the first braking step; the
  // player right below ends it at once.
  struct Start {
    int dx;
    uint32_t state, y_vel;
    int32_t x_vel;
    uint32_t facing;
  } starts[] = {
      {0, 1, 0xFFFE3000, -0x16000, 0},     // not to the right: toward -x
      {200, 12, 0x00059E00, 0x16000, 1},  // to the right; $5C000 braked once
  };
  for (const Start& c : starts) {
    SCOPED_TRACE(c.dx);
    riser_spawns.clear();
    walker(W_SWOOP_START).pos(300, 100).hp(0x7FFF).flags(0x03);
    player_at(300 + c.dx, 300);
    terrain({0});
    frames(1, 1);
    EXPECT_EQ(riser_spawns, (std::vector<uint32_t>{slot::address(WALKER)}));
    EXPECT_EQ(uget(obj::hp), 0u);
    EXPECT_EQ(uget(obj::flags), 0x53u);
    EXPECT_EQ(uget(obj::priority), 0xFFu);
    EXPECT_EQ(uget(obj::state), c.state);
    EXPECT_EQ(uget(obj::substate), 0u);
    EXPECT_EQ(uget(obj::y_vel), c.y_vel);
    EXPECT_EQ(sget(obj::x_vel), c.x_vel);
    EXPECT_EQ(uget(obj::facing), c.facing);
    EXPECT_EQ(uget(walker::line_y), fx(164));
    EXPECT_EQ(uget(obj::anim_script), rom::ORBITER_ANIM);
    EXPECT_EQ(uget(walker::wait), 45u);
  }

  struct Case {
    uint32_t substate;
    int32_t y, y_vel;
    uint16_t wait;
    uint32_t own;
    int dx;
    uint32_t state, substate_after, y_vel_after;
  } cases[] = {
      {0, 170, 0x2000, 45, 0, 300, 12, 0, 0xFFFFFE00},  // moving up, still below the line
      {0, 160, 0x2000, 45, 0, 300, 12, 1, 0xFFFFFE00},  // moving up above the line
      {0, 160, 0x3000, 45, 0, 300, 12, 0, 0x00000E00},  // still moving down above the line
      {1, 160, 0, 1, 0, 300, 1, 0, 0xFFFE3000},         // the falling phase runs out
      {1, 160, 0, 9, 0x00010001, 300, 1, 0, 0xFFFE3000},  // own point in class 1
      {1, 160, 0, 9, 0x00020001, 300, 12, 1, 0x00005000},
      // The close range: -16 <= dx < 16.
      {1, 160, 0, 9, 0, -16, 1, 0, 0xFFFE3000},
      {1, 160, 0, 9, 0, 15, 1, 0, 0xFFFE3000},
      {1, 160, 0, 9, 0, -17, 12, 1, 0x00005000},
      {1, 160, 0, 9, 0, 16, 12, 1, 0x00005000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.substate << " " << c.y << " " << c.own << " " << c.dx);
    walker(W_SWOOP, c.substate).pos(300, c.y).y_vel(c.y_vel).x_vel(0x16000).field(walker::line_y, fx(164))
        .field(walker::wait, c.wait);
    player_at(300 + c.dx, 300);
    terrain({c.own});
    frames(1, 1);
    EXPECT_EQ(uget(obj::state), c.state);
    EXPECT_EQ(uget(obj::substate), c.substate_after);
    EXPECT_EQ(uget(obj::y_vel), c.y_vel_after);
    EXPECT_EQ(uget(obj::x_vel), 0x16000u);
    services().terrain.clear();
  }
}

TEST_F(WalkerTest, AmbushSpringsWithin80PixelsAndArmsOnceClear) {
  struct Case {
    int dx;
    bool springs;
    int32_t x_vel;
  } cases[] = {{79, true, -0x58000}, {80, false, 0}, {-80, true, 0x58000}, {-81, false, 0}, {0, true, 0x58000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    walker(W_AMBUSH, 0).pos(400, 200).field(obj::priority, 0xFF);
    player_at(400 + c.dx, 200);
    frames(1, 3);
    EXPECT_EQ(uget(obj::priority), 0u);
    EXPECT_EQ(uget(obj::substate), c.springs ? 2u : 1u);
    EXPECT_EQ(sget(obj::x_vel), c.x_vel);
    if (c.springs) {
      // The spring's upward speed is -0x68000, read as unsigned.
      EXPECT_EQ(uget(obj::y_vel), 0xFFF98000u);
      EXPECT_EQ(uget(obj::facing), c.x_vel > 0 ? 1u : 0u);
      EXPECT_EQ(uget(obj::anim_script), rom::WALKER_JUMP_ANIM);
    } else {
      EXPECT_EQ(uget(obj::anim_script), rom::WALKER_RUN_ANIM);
    }
  }
  // Emerging: unarmed while the point below is in the ground.
  walker(W_AMBUSH, 2).pos(400, 200).hp(0x7FFF).y_vel(-0x60000);
  // The three frames run on one walker. It stays in substate 2 while the answer's low word is
  // non-zero and moves to 3 on 0x00010000, whose low word is 0. By the end hp is 0 and flag bits
  // 0x50 are set.
  for (uint32_t below : {GROUND, 0x00010000u, 0u}) {
    terrain({below});
    frames(1, 1);
    EXPECT_EQ(uget(obj::substate), below & 0xFFFF ? 2u : 3u);
  }
  EXPECT_EQ(uget(obj::hp), 0u);
  EXPECT_EQ(uget(obj::flags) & 0x50, 0x50u);
}

// Landing from the fall hands over to the charge, on HIGH_KIND or the class-1 value but not
// CLASS_2 or nothing. A wall ahead zeroes x_vel without turning it.
TEST_F(WalkerTest, AmbushFallLandsOnAnyClassZeroOrOneAndStopsAtWalls) {
  struct Case {
    uint32_t ahead, below;
    bool lands;
    int32_t x_vel;
  } cases[] = {
      {0, HIGH_KIND, true, 0x58000},  {0, 0x0001001E, true, 0x58000}, {0, CLASS_2, false, 0x58000},
      {0, 0, false, 0x58000},         {WALL, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.below);
    walker(W_AMBUSH, 3).pos(400, 200).x_vel(0x58000).y_vel(0x20000).facing(1);
    services().terrain.push_back(answer(c.ahead));
    services().terrain.push_back(answer(c.below, fx(210)));
    frames(1, 1);
    EXPECT_EQ(uget(obj::state), c.lands ? W_CHARGE : W_AMBUSH);
    EXPECT_EQ(sget(obj::x_vel), c.x_vel);
    EXPECT_EQ(uget(obj::facing), 1u) << "no turn";
    services().terrain.clear();
  }
  // State 16 starts half-way, facing the player, and emerges at once.
  for (int dx : {-50, 50}) {
    // The facing starts away from the player so the turn toward it is seen.
    walker(W_AMBUSH_FALL).pos(400, 200).vel(0x1234, 0x10000).facing(1 - (dx > 0));
    player_at(400 + dx, 200);
    terrain({GROUND});
    frames(1, 4);
    EXPECT_EQ(uget(obj::state), static_cast<uint32_t>(W_AMBUSH));
    EXPECT_EQ(uget(obj::substate), 2u);
    EXPECT_EQ(uget(obj::facing), dx > 0 ? 1u : 0u);
    // The preset y_vel of 0x10000 plus 0x6000 gives 0x16000. x_vel 0x1234 is kept as set.
    EXPECT_EQ(uget(obj::y_vel), 0x16000u);
    EXPECT_EQ(uget(obj::x_vel), 0x1234u);
    EXPECT_EQ(uget(obj::anim_script), rom::WALKER_JUMP_ANIM_EVEN);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
