// The bomb thrower: its arrival (trigger, camera lock, walk-in, brake), its
// attack loop and hurt reaction, and its destroyed sequence.
#include "bomb_thrower_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace bomb_fixture;

// The layout object's own slot is not the thrower's, so the trigger has to build the thrower and
// barrier in other slots and then free this one.
constexpr int LAYOUT_SLOT = 12;
constexpr uint16_t LAYOUT_TYPE = 300;
// Pixel x of the built thrower; the attack tests place it here too, so the bomb's start x of
// THROWER_X - 8 can be checked.
constexpr int32_t THROWER_X = 0x21E6;

class ThrowerArrivalTest : public BombThrowerTest {};

// The trigger fires only when the player's pixel x is strictly above $2000: $2000 itself does
// nothing and $2001 fires.
TEST_F(ThrowerArrivalTest, TriggerBuildsThrowerAndBarrierAndTakesThePlayerPastX2000) {
  struct Case {
    uint16_t player_x;
    bool fires;
  };
  for (Case c : {Case{0x1F00, false}, Case{0x2000, false}, Case{0x2001, true}, Case{0x2400, true}}) {
    SCOPED_TRACE(c.player_x);
    // Reset every slot so one case's build cannot leak into the next.
    for (int s = 0; s < slot::COUNT; ++s) SlotBuilder{s};
    SlotBuilder(LAYOUT_SLOT).type(LAYOUT_TYPE).pos(0x2100, 150);
    // A nonzero work word shows that building the thrower leaves brake_step as it was.
    SlotBuilder(THROWER).field(thrower::brake_step, 0x12345678);  // the set piece's work words stay
    // Junk type, hp and state in the barrier slot show that the build overwrites them, hp and
    // state ending at 0.
    SlotBuilder(BARRIER).type(5).hp(40).state(3);
    ram_w32(ram::player_x, static_cast<uint32_t>(c.player_x) << 16);
    // The 0x4000 fraction survives the takeover: only the pixel word of y becomes 192.
    ram_w32(ram::player_y, fx(300) | 0x4000);
    // The 0x8000 fraction is kept as well, so the expected velocity is 2 pixels plus 0x8000,
    // giving 0x00028000.
    ram_w32(ram::player_x_vel, 0x00008000);
    ram_w32(ram::player_y_vel, 0x00012000);
    ram_w8(ram::player_facing, 1);
    ram_w32(ram::player_anim, 0x00050006);
    ram_w16(ram::player_flags, 0x0040);
    clear_calls();
    HandlerRun r = run_handler(at::actor_thrower_setpiece, LAYOUT_SLOT);
    // Below the threshold the layout object stays, no thrower appears and the player's state is
    // untouched.
    if (!c.fires) {
      EXPECT_FALSE(r.freed);
      EXPECT_EQ(slot_get(THROWER, obj::type), 0u);
      EXPECT_EQ(ram16(ram::player_state), 0u);
      continue;
    }
    EXPECT_TRUE(r.freed) << "the layout object ends";
    // The thrower: closed to the player's attack, open to bombs.
    EXPECT_EQ(slot_get(THROWER, obj::type), 133u);
    EXPECT_EQ(slot_get(THROWER, obj::state), 1u);
    EXPECT_EQ(slot_get(THROWER, obj::x), fx(THROWER_X));
    EXPECT_EQ(slot_get(THROWER, obj::y), fx(192));
    EXPECT_EQ(slot_get(THROWER, obj::anim_script), rom::BOMB_THROWER_ANIM);
    EXPECT_EQ(slot_get(THROWER, obj::events), 0u);
    // Flags end at 1 whatever the slot held; the destroyed sequence writes this same value again.
    EXPECT_EQ(slot_get(THROWER, obj::flags), 1u);
    EXPECT_EQ(slot_get(THROWER, obj::box_w), 16u);
    EXPECT_EQ(slot_get(THROWER, obj::box_h), 40u);
    EXPECT_EQ(slot_get(THROWER, obj::hp), 9u);
    // bomb_hittable is 1 while the thrower can be hurt; the destroyed sequence clears it.
    EXPECT_EQ(slot_get(THROWER, thrower::bomb_hittable), 1u);
    EXPECT_EQ(slot_get(THROWER, thrower::brake_step), 0x12345678u);
    // The barrier: clear of whatever the slot held, hurting and attackable.
    EXPECT_EQ(slot_get(BARRIER, obj::type), 87u);
    EXPECT_EQ(slot_get(BARRIER, obj::state), 0u);
    EXPECT_EQ(slot_get(BARRIER, obj::hp), 0u);
    // Barrier x $21A8 is also the player's right limit that the camera lock writes.
    EXPECT_EQ(slot_get(BARRIER, obj::x), fx(0x21A8));
    EXPECT_EQ(slot_get(BARRIER, obj::y), fx(192));
    EXPECT_EQ(slot_get(BARRIER, obj::anim_script), rom::BARRIER_ANIM);
    EXPECT_EQ(slot_get(BARRIER, obj::box_w), 8u);
    EXPECT_EQ(slot_get(BARRIER, obj::box_h), 128u);
    EXPECT_EQ(slot_get(BARRIER, obj::flags), 0xD0u);
    // The player walks right at 2 plus its old fraction, on the floor line.
    EXPECT_EQ(ram16(ram::player_state), 30u);
    EXPECT_EQ(ram32(ram::player_x_vel), 0x00028000u);
    EXPECT_EQ(ram32(ram::player_y_vel), 0u);
    EXPECT_EQ(ram32(ram::player_y), fx(192) | 0x4000);
    // Facing was seeded as 1 and is cleared.
    EXPECT_EQ(ram8(ram::player_facing), 0u);
    // Both words at player_anim are zeroed, and the walk-in script is written at +4.
    EXPECT_EQ(ram32(ram::player_anim), 0u);
    EXPECT_EQ(ram32(ram::player_anim + 4), rom::PLAYER_ANIM_WALK_IN);
    // Only bit 0 is added; the 0x0040 bit that was already set is kept.
    EXPECT_EQ(ram16(ram::player_flags), 0x0041u);
    EXPECT_TRUE(calls_at(at::actor_take_player_walking).empty()) << "the takeover runs inline";
  }
}

// A layout object sitting in the thrower's own slot is turned into the thrower in place.
TEST_F(ThrowerArrivalTest, LayoutObjectInTheThrowersSlotRebuildsItselfThere) {
  SlotBuilder(THROWER).type(LAYOUT_TYPE).pos(0x2100, 150).timer(77);
  // A 16-bit write sets only the pixel word of player x, putting it one pixel past the threshold.
  ram_w16(ram::player_x, 0x2001);
  run_thrower();
  EXPECT_EQ(slot_get(THROWER, obj::type), 133u);
  EXPECT_EQ(slot_get(THROWER, obj::state), 1u);
  EXPECT_EQ(slot_get(THROWER, obj::timer), 77u) << "bytes from +80 on are kept";
}

// The lock fires once camera pixel x reaches $20C5; a camera already past that, such as $2130, is
// pulled back to $20C5.
TEST_F(ThrowerArrivalTest, CameraLocksAtTheArenasLeftEdge) {
  for (uint16_t cam : {uint16_t{0x20C4}, uint16_t{0x20C5}, uint16_t{0x2130}}) {
    SCOPED_TRACE(cam);
    SlotBuilder(THROWER).type(133).state(1);
    // The camera's 0x8000 fraction must come out unchanged even when its pixel word is rewritten.
    ram_w32(ram::camera_x, (static_cast<uint32_t>(cam) << 16) | 0x8000);
    ram_w16(ram::camera_mode, 1);
    ram_w32(ram::camera_x_step, 0x10000);
    ram_w32(ram::camera_y_step, 0x20000);
    ram_w16(ram::camera_limits, 0);
    ram_w32(ram::player_limits, 0);
    run_thrower();
    // Short of $20C5 nothing changes: the thrower waits in state 1 and the camera mode stays 1.
    if (cam < 0x20C5) {
      EXPECT_EQ(slot_get(THROWER, obj::state), 1u);
      EXPECT_EQ(ram16(ram::camera_mode), 1u);
      continue;
    }
    EXPECT_EQ(slot_get(THROWER, obj::state), 2u);
    EXPECT_EQ(ram32(ram::camera_x), 0x20C58000u) << "the fraction is not touched";
    // The player is held between the arena's left edge $20C5 and the barrier at $21A8.
    EXPECT_EQ(ram16(ram::player_limits), 0x20C5u);
    EXPECT_EQ(ram16(ram::player_limits + 2), 0x21A8u);
    EXPECT_EQ(ram16(ram::camera_limits), 0x20C5u);
    // Camera mode and both camera steps are zeroed, so the camera stays at the locked x.
    EXPECT_EQ(ram16(ram::camera_mode), 0u);
    EXPECT_EQ(ram32(ram::camera_x_step), 0u);
    EXPECT_EQ(ram32(ram::camera_y_step), 0u);
  }
}

// From x $2125 on the brake takes 1/16 of the velocity off for 17 frames,
// whatever its sign; the stop then clears what is left.
TEST_F(ThrowerArrivalTest, WalkInStartsTheBrakeThatStopsThePlayerOnItsSeventeenthFrame) {
  struct Case {
    uint16_t player_x;
    int32_t vel;
  };
  // Pixel x $2124 is one short of the start; the negative case shows that the step keeps the
  // velocity's sign.
  for (Case c : {Case{0x2124, 0x20000}, Case{0x2125, 0x20000}, Case{0x2125, -0x18000}, Case{0x2190, 0x2A000}}) {
    SCOPED_TRACE(c.vel);
    SCOPED_TRACE(c.player_x);
    SlotBuilder(THROWER).type(133).state(2);
    ram_w16(ram::player_x, c.player_x);
    ram_w32(ram::player_x_vel, static_cast<uint32_t>(c.vel));
    ram_w32(ram::player_anim, 0x00030004);
    run_thrower();
    if (c.player_x < 0x2125) {
      EXPECT_EQ(slot_get(THROWER, obj::state), 2u);
      continue;
    }
    // Arithmetic shift, so -0x18000 gives -0x1800; after 16 steps vel - 16 * step is 0 for every
    // case here, e.g. 0x20000 - 16 * 0x2000.
    const int32_t step = c.vel >> 4;
    EXPECT_EQ(slot_get_signed(THROWER, thrower::brake_step), step);
    // On the starting frame only the step and a timer of 16 are stored; the reductions come on the
    // next 16 frames.
    EXPECT_EQ(slot_get(THROWER, obj::timer), 16u);
    for (int f = 1; f <= 16; ++f) {
      run_thrower();
      ASSERT_EQ(slot_get(THROWER, obj::state), 3u) << f;
      ASSERT_EQ(static_cast<int32_t>(ram32(ram::player_x_vel)), c.vel - f * step) << f;
    }
    run_thrower();
    EXPECT_EQ(slot_get(THROWER, obj::state), 4u);
    EXPECT_EQ(ram32(ram::player_x_vel), 0u);
    EXPECT_EQ(ram32(ram::player_anim), 0x00000004u) << "the timer word cleared, the delay kept";
    EXPECT_EQ(ram32(ram::player_anim + 4), rom::PLAYER_ANIM_STOPPED);
    // The stop arms the timer with 80 for state 4.
    EXPECT_EQ(slot_get(THROWER, obj::timer), 80u);
  }
}

// ---- The attack loop --------------------------------------------------------------

class ThrowerAttackTest : public BombThrowerTest {
 protected:
  // The fractions 0x1234 in x and 0x8000 in y let the bomb tests see that the throw copies them;
  // hp 9 and bomb_hittable 1 match the state the arrival leaves behind.
  void thrower_at(uint16_t state, uint16_t substate) {
    SlotBuilder(THROWER).type(133).state(state).substate(substate).x_fx(fx(THROWER_X) | 0x1234).y_fx(fx(192) | 0x8000)
        .hp(9).field(thrower::bomb_hittable, 1);
  }
};

// Substate 0 starts the wind-up with timer 3, substate 1 counts down, substate 2 throws and sets
// the pause, and substate 3 counts the pause back to substate 0.
TEST_F(ThrowerAttackTest, LoopWindsUpWaitsThrowsAndPausesByTheRandomValue) {
  thrower_at(14, 0);
  ram_w16(ram::player_x, 0x2150);
  // Bit 6 is set so that the & 63 mask is tested: only the 5 reaches the pause.
  ram_w16(ram::random_value, 0x0040 | 5);
  run_thrower();
  EXPECT_EQ(slot_get(THROWER, obj::anim_script), rom::BOMB_THROWER_ANIM_WINDUP);
  EXPECT_EQ(slot_get(THROWER, obj::timer), 3u);
  EXPECT_EQ(slot_get(THROWER, obj::substate), 1u);
  // Timer 3 lasts 4 frames: the count runs down through 0 before the substate moves on.
  run_thrower(3);
  EXPECT_EQ(slot_get(THROWER, obj::substate), 1u) << "waits 4 frames";
  run_thrower();
  EXPECT_EQ(slot_get(THROWER, obj::substate), 2u);
  run_thrower();
  EXPECT_EQ(slot_get(THROWER, obj::substate), 3u);
  EXPECT_EQ(slot_get(THROWER, obj::timer), 25u) << "20 + (random & 63)";
  // With the effect pool empty, the bomb takes its first slot.
  const int bomb = FIRST_EFFECT;
  EXPECT_EQ(slot_get(bomb, obj::type), 134u);
  run_thrower(25);
  EXPECT_EQ(slot_get(THROWER, obj::substate), 3u) << "26 frames of pause";
  run_thrower();
  EXPECT_EQ(slot_get(THROWER, obj::substate), 0u);
  EXPECT_EQ(slot_get(THROWER, obj::state), 14u);
  // Returning to substate 0 does not throw again, so the second effect slot stays free.
  EXPECT_EQ(slot_get(FIRST_EFFECT + 1, obj::type), 0u) << "one bomb a cycle";
}

// The bomb's x speed comes from the horizontal distance to the player and is written only as a
// pixel word.
TEST_F(ThrowerAttackTest, BombStartsAboveTheThrowerAimedOverThePlayer) {
  struct Case {
    int32_t player_dx;  // player x - thrower x
    int16_t x_speed;
  };
  // (dx + 8) / 45, truncated toward zero.
  for (Case c : {Case{-8, 0}, Case{-52, 0}, Case{-53, -1}, Case{36, 0}, Case{37, 1}, Case{-208, -4}}) {
    // For example dx -53 gives -45 / 45 = -1, while -208 gives -200 / 45, which truncates to -4
    // and not -5.
    SCOPED_TRACE(c.player_dx);
    thrower_at(14, 2);
    // The seeded fields separate those the throw writes (anim_delay, hidden and flip_v are
    // cleared) from those it keeps (priority, timer and the low word of x_vel).
    SlotBuilder(FIRST_EFFECT).type(0).field(obj::x_vel, 0x0000ABCD).field(obj::priority, 7).field(obj::timer, 99)
        .field(obj::anim_delay, 5).field(obj::hidden, 1).field(obj::flip_v, 1);
    ram_w16(ram::player_x, static_cast<uint16_t>(THROWER_X + c.player_dx));
    // Random 63 gives the longest pause, 20 + 63.
    ram_w16(ram::random_value, 63);
    run_thrower();
    const int b = FIRST_EFFECT;
    EXPECT_EQ(slot_get(b, obj::type), 134u);
    EXPECT_EQ(slot_get(b, obj::state), 0u);
    // The bomb starts 8 pixels left of and 29 pixels above the thrower, keeping its fractions.
    EXPECT_EQ(slot_get(b, obj::x), fx(THROWER_X - 8) | 0x1234);
    EXPECT_EQ(slot_get(b, obj::y), fx(192 - 29) | 0x8000);
    // The same negative y velocity is written whatever the distance to the player.
    EXPECT_EQ(slot_get(b, obj::y_vel), 0xFFFBC800u);
    EXPECT_EQ(slot_get(b, obj::x_vel), (static_cast<uint32_t>(static_cast<uint16_t>(c.x_speed)) << 16) | 0xABCD)
        << "the fraction word is not written";
    EXPECT_EQ(slot_get(b, obj::facing), 0u);
    EXPECT_EQ(slot_get(b, obj::flip_v), 0u);
    EXPECT_EQ(slot_get(b, obj::hidden), 0u);
    EXPECT_EQ(slot_get(b, obj::anim_delay), 0u);
    EXPECT_EQ(slot_get(b, obj::anim_script), rom::BOMB_ANIM);
    EXPECT_EQ(slot_get(b, obj::events), 0u);
    EXPECT_EQ(slot_get(b, obj::flags), 0x53u);
    EXPECT_EQ(slot_get(b, obj::hp), 0u);
    EXPECT_EQ(slot_get(b, obj::damage), 0u);
    EXPECT_EQ(slot_get(b, obj::box_w), 5u);
    EXPECT_EQ(slot_get(b, obj::box_h), 11u);
    EXPECT_EQ(slot_get(b, obj::priority), 7u) << "fields the throw does not name keep their values";
    EXPECT_EQ(slot_get(b, obj::timer), 99u);
    EXPECT_EQ(slot_get(THROWER, obj::timer), 83u) << "84 frames of pause for random & 63 = 63";
  }
}

// While every effect slot is busy the thrower stays in substate 2 and tries again each frame.
TEST_F(ThrowerAttackTest, FullEffectPoolHoldsTheLoopInTheThrow) {
  thrower_at(14, 2);
  fill_effect_pool(85);
  run_thrower(3);
  EXPECT_EQ(slot_get(THROWER, obj::substate), 2u);
  // Freeing effect slot 5 by zeroing its type word lets the next frame's throw put the bomb there.
  ram_w16(slot_at(FIRST_EFFECT + 5), 0);
  run_thrower();
  EXPECT_EQ(slot_get(THROWER, obj::substate), 3u);
  EXPECT_EQ(slot_get(FIRST_EFFECT + 5, obj::type), 134u);
}

// A bomb's hit writes state 15 in any substate: 31 frames of the hurt pose,
// then the loop starts over at the wind-up.
TEST_F(ThrowerAttackTest, HurtPausesThirtyOneFramesThenRestartsTheLoop) {
  // Substate 1 shows that the hurt reaction does not depend on the substate it starts in.
  thrower_at(15, 1);
  run_thrower();
  EXPECT_EQ(slot_get(THROWER, obj::anim_script), rom::BOMB_THROWER_ANIM_HURT);
  EXPECT_EQ(slot_get(THROWER, obj::state), 13u);
  EXPECT_EQ(slot_get(THROWER, obj::substate), 0u);
  // Hurt goes to state 13 with timer 30, which lasts 31 frames before state 14.
  EXPECT_EQ(slot_get(THROWER, obj::timer), 30u);
  run_thrower(30);
  EXPECT_EQ(slot_get(THROWER, obj::state), 13u);
  run_thrower();
  EXPECT_EQ(slot_get(THROWER, obj::state), 14u);
  EXPECT_EQ(slot_get(THROWER, obj::substate), 0u);
  // The return to state 14 shows the ready pose, and the next frame starts the wind-up.
  EXPECT_EQ(slot_get(THROWER, obj::anim_script), rom::BOMB_THROWER_ANIM_READY);
  run_thrower();
  EXPECT_EQ(slot_get(THROWER, obj::anim_script), rom::BOMB_THROWER_ANIM_WINDUP);
}

// ---- The destroyed sequence ---------------------------------------------------------

class ThrowerDestroyedTest : public ThrowerAttackTest {
 protected:
  // Runs the handler with move cleared, so the y checks below see only what the handler itself
  // writes.
  static constexpr ManagerRegs still() {
    ManagerRegs r;
    r.move = false;
    return r;
  }
};

// Whatever the state, negative hp starts the sequence: closed to bombs and
// hits, and the leap on the same frame.
TEST_F(ThrowerDestroyedTest, FirstFrameOfNegativeHitPointsLeaps) {
  // The attack, hurt and brake states all give way to negative hp.
  for (uint16_t state : {uint16_t{14}, uint16_t{15}, uint16_t{3}}) {
    SCOPED_TRACE(state);
    thrower_at(state, 2);
    // hp -1 triggers the sequence; x_vel and the cleared flags show that the handler zeroes x_vel
    // and sets flags to 1.
    SlotBuilder(THROWER, SlotBuilder::keep).hp(-1).x_vel(0x30000).field(obj::events, 0x0000).field(obj::flags, 0);
    services().sounds.clear();
    run_handler(at::actor_thrower_setpiece, THROWER, 1, still());
    EXPECT_EQ(slot_get(THROWER, thrower::bomb_hittable), 0u);
    EXPECT_EQ(slot_get(THROWER, obj::damage), 0x7FFFu);
    EXPECT_EQ(slot_get(THROWER, obj::hp), 0x7FFFu);
    EXPECT_EQ(slot_get(THROWER, obj::state), 16u);
    EXPECT_EQ(slot_get(THROWER, obj::substate), 1u);
    EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0077}));
    EXPECT_EQ(slot_get(THROWER, obj::anim_script), rom::BOMB_THROWER_ANIM_HURT);
    EXPECT_EQ(slot_get(THROWER, obj::flags), 1u);
    EXPECT_EQ(slot_get(THROWER, obj::x_vel), 0u);
    // The leap sets y velocity to -7 pixels and moves y from 192 to 185 on the same frame, keeping
    // its fraction.
    EXPECT_EQ(slot_get(THROWER, obj::y_vel), 0xFFF90000u);
    EXPECT_EQ(slot_get(THROWER, obj::y), fx(185) | 0x8000) << "moved 7 px up at once";
  }
}

TEST_F(ThrowerDestroyedTest, FallLandsOnTheFirstYBelowTheFloorLineAndAwardsPointsOnce) {
  struct Case {
    uint32_t y;
    bool lands;
  };
  // Landing needs y strictly above fx(192): fx(192) itself keeps falling, and fx(192) + 1 lands.
  for (Case c : {Case{fx(150), false}, Case{fx(192) - 0x6000, false}, Case{fx(192), false}, Case{fx(192) + 1, true}}) {
    SCOPED_TRACE(c.y);
    thrower_at(16, 1);
    SlotBuilder(THROWER, SlotBuilder::keep).y_fx(c.y).y_vel(0x10000);
    services().awards.clear();
    run_handler(at::actor_thrower_setpiece, THROWER, 1, still());
    if (!c.lands) {
      EXPECT_EQ(slot_get(THROWER, obj::substate), 1u);
      // Each falling frame adds 0x6000 to the y velocity.
      EXPECT_EQ(slot_get(THROWER, obj::y_vel), 0x16000u);
      EXPECT_TRUE(services().awards.empty());
      continue;
    }
    EXPECT_EQ(services().awards.size(), 1u);
    // Landing snaps y to the floor line, stops the fall, starts a 10-frame rest and gives the
    // points once.
    EXPECT_EQ(slot_get(THROWER, obj::y), fx(192));
    EXPECT_EQ(slot_get(THROWER, obj::y_vel), 0u);
    EXPECT_EQ(slot_get(THROWER, obj::timer), 10u);
    EXPECT_EQ(slot_get(THROWER, obj::substate), 2u);
  }
}

TEST_F(ThrowerDestroyedTest, RestRunOffWaitAndBarrierFlickerEndAtStateSeventeen) {
  thrower_at(16, 2);
  SlotBuilder(THROWER, SlotBuilder::keep).timer(10).x(0x2000);
  // The barrier's state 4 and hp 3 show that the final free clears it whatever its handler set.
  SlotBuilder(BARRIER).type(87).pos(0x21A8, 192).state(4).hp(3);
  // The camera x sets the hide line at $20C5 + 352.
  ram_w16(ram::camera_x, 0x20C5);
  run_handler(at::actor_thrower_setpiece, THROWER, 10, still());
  EXPECT_EQ(slot_get(THROWER, obj::substate), 2u) << "11 frames of rest";
  run_handler(at::actor_thrower_setpiece, THROWER, 1, still());
  EXPECT_EQ(slot_get(THROWER, obj::substate), 3u);
  EXPECT_EQ(slot_get(THROWER, obj::facing), 1u);
  EXPECT_EQ(slot_get(THROWER, obj::anim_script), rom::BOMB_THROWER_ANIM_RUN);
  // Run off: 1/16 px more each frame; hidden once camera x + 352 is not
  // right of its x.
  struct Case {
    int32_t x;
    bool hides;
  };
  for (Case c : {Case{0x20C5 + 351, false}, Case{0x20C5 + 352, true}}) {
    // Each case restarts the run-off from the same velocity, so the 0x1000 gain per frame shows in
    // both.
    SlotBuilder(THROWER, SlotBuilder::keep).x(c.x).substate(3).field(obj::hidden, 0).x_vel(0x20000);
    run_handler(at::actor_thrower_setpiece, THROWER, 1, still());
    EXPECT_EQ(slot_get(THROWER, obj::x_vel), 0x21000u);
    EXPECT_EQ(slot_get(THROWER, obj::hidden), c.hides ? 1u : 0u) << c.x;
    EXPECT_EQ(slot_get(THROWER, obj::substate), c.hides ? 4u : 3u);
  }
  // The hiding case sets the timer to 20.
  EXPECT_EQ(slot_get(THROWER, obj::timer), 20u);
  run_handler(at::actor_thrower_setpiece, THROWER, 20, still());
  EXPECT_EQ(slot_get(THROWER, obj::substate), 4u) << "21 frames out of view";
  run_handler(at::actor_thrower_setpiece, THROWER, 1, still());
  EXPECT_EQ(slot_get(THROWER, obj::substate), 5u);
  EXPECT_EQ(slot_get(THROWER, obj::timer), 60u);
  // The barrier is drawn or not by the random value's bit 0, 61 frames.
  for (int f = 0; f < 60; ++f) {
    // Consecutive random values alternate bit 0, so the barrier's hidden flag follows f & 1.
    ram_w16(ram::random_value, static_cast<uint16_t>(0x1230 + f));
    run_handler(at::actor_thrower_setpiece, THROWER, 1, still());
    ASSERT_EQ(slot_get(BARRIER, obj::hidden), static_cast<uint32_t>(f & 1)) << f;
  }
  EXPECT_EQ(slot_get(BARRIER, obj::type), 87u);
  run_handler(at::actor_thrower_setpiece, THROWER, 1, still());
  EXPECT_EQ(slot_get(BARRIER, obj::type), 0u) << "freed whatever its handler made of it";
  EXPECT_EQ(slot_get(BARRIER, obj::state), 0u);
  EXPECT_EQ(slot_get(THROWER, obj::state), 17u);
  EXPECT_EQ(slot_get(THROWER, obj::substate), 0u);
  // Once the sequence ends in state 17, the thrower's slot is still in use.
  EXPECT_EQ(slot_get(THROWER, obj::type), 133u) << "the thrower keeps its slot";
}

}  // namespace VXM_TEST_FILE
}  // namespace
