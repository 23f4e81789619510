// The pacing thrower's cycle, its destruction, and the small projectile.
#include "pacer_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Tests the pacing thrower's state routines frame by frame with the manager's movement off, and
// the small projectile's own handler. PacerTest puts the player at x 1000, y 150. Its pacer()
// builds the thrower in slot 20 in any state with hp 4. The spawn, x-velocity decay, sound, random
// and points routines are stubbed, so the cases can read the results in RAM and the recorded
// calls. The cases walk the cycle: walk-in and halt, throw, recoil, run, brake and turn, then
// struck, fall and landing.
constexpr int PACER = 20;
constexpr int SHOT = 10;
constexpr int X = 1000;
constexpr int Y = 150;

class PacerTest : public PacerWorld<GameTest> {
 protected:
  void SetUp() override {
    PacerWorld<GameTest>::SetUp();
    pacer_world();
    stand_in_services(SVC_SOUND | SVC_RANDOM | SVC_POINTS);
    stand_in_decay();
    image();
    install();
    player_at(X);
  }
  static void player_at(int x) { SlotBuilder(slot::PLAYER).type(1).pos(x, Y); }
  static SlotBuilder pacer(uint16_t state, int x = X) {
    SlotBuilder p(PACER);
    p.type(240).state(state).pos(x, Y).hp(4).field(obj::events, 0x0053);
    return p;
  }
  // The manager does not move the slot, so x changes only where a pacer routine writes it.
  void frame(int n = 1) { run_handler(at::act_pacer_update, PACER, n, ManagerRegs{.move = false}); }
  // x_vel read as a signed 16.16 value: 0x30000 is 3.0 px per frame.
  static int32_t vel(int slot) { return static_cast<int32_t>(slot_get(slot, obj::x_vel)); }
};

TEST_F(PacerTest, SetUpWalksInAndStopsByThePlayersSide) {
  // player x relative to the pacer -> state after the set-up frame (1: still
  // walking). The range test is unsigned: 128 left to 224 right.
  struct Case {
    int dx;
    uint16_t state;
  } cases[] = {{-129, 1}, {-128, 2}, {0, 2}, {1, 6}, {224, 6}, {225, 1}, {-2000, 1}};
  // Players from 128 left to level (dx -128 to 0) make the set-up halt in state 2, and players 1
  // to 224 right make it halt in state 6. Any other dx keeps it walking left in state 1 at -3.0.
  // The -2000 case checks that a far negative distance reads as large unsigned.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    // Facing, substate and the animation counters start nonzero so the checks show that set-up
    // clears each of them.
    SlotBuilder(PACER).type(240).pos(X, Y).field(obj::facing, 1).field(obj::substate, 9)
        .field(obj::anim_timer, 5).field(obj::anim_delay, 6);
    player_at(X + c.dx);
    frame();
    EXPECT_EQ(slot_get(PACER, obj::state), c.state);
    EXPECT_EQ(slot_get(PACER, obj::events), 0u);
    EXPECT_EQ(slot_get(PACER, obj::flags), 0x53u);
    EXPECT_EQ(slot_get(PACER, obj::box_w), 8u);
    EXPECT_EQ(slot_get(PACER, obj::box_h), 40u);
    EXPECT_EQ(slot_get(PACER, obj::contact_damage), 8u);
    EXPECT_EQ(slot_get(PACER, obj::facing), 0u);
    EXPECT_EQ(slot_get(PACER, obj::substate), 0u);
    EXPECT_EQ(slot_get(PACER, obj::anim_timer), 0u);
    EXPECT_EQ(slot_get(PACER, obj::anim_delay), 0u);
    if (c.state == 1) {
      EXPECT_EQ(vel(PACER), -0x30000);
      EXPECT_EQ(slot_get(PACER, obj::anim_script), rom::PACER_ANIM_RUN);
    } else {
      EXPECT_EQ(vel(PACER), 0);
      // Either halt state waits on timer 16 before its throw.
      EXPECT_EQ(slot_get(PACER, obj::timer), 16u);
      EXPECT_EQ(slot_get(PACER, obj::anim_script), rom::PACER_ANIM_HALT);
    }
  }
}

TEST_F(PacerTest, ThrowsOnTheSeventeenthFrameAndRecoils) {
  // state -> thrown object's x offset and speed, own recoil, next state.
  struct Case {
    uint16_t state;
    int dx;
    int32_t shot_vel, recoil;
    uint16_t next;
  } cases[] = {{2, -24, -0x50000, 0x40000, 3}, {6, 24, 0x50000, -0x40000, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // Clears the eight slots the spawn searches, 128 bytes each, so every case finds the top one
    // free.
    std::memset(g_machine.m68k_ram + (slot::address(SPAWN_TOP - 7) & 0xFFFF), 0, 8 * 128);
    pacer(c.state).timer(16);
    // Sixteen frames count the timer from 16 down to 0 without throwing; the throw comes on the
    // frame that finds it at 0.
    frame(16);
    EXPECT_EQ(slot_get(PACER, obj::timer), 0u);
    EXPECT_EQ(calls_to(at::actor_spawn_type247), 0);
    frame();
    ASSERT_EQ(calls_to(at::actor_spawn_type247), 1);
    clear_calls();
    EXPECT_EQ(slot_get(SPAWN_TOP, obj::type), THROWN_TYPE);
    EXPECT_EQ(slot_x(SPAWN_TOP), X + c.dx);
    EXPECT_EQ(slot_y(SPAWN_TOP), Y - 24);
    // The throw goes 24 px to the side at 5.0 px per frame, and the thrower takes 4.0 the opposite
    // way.
    EXPECT_EQ(vel(SPAWN_TOP), c.shot_vel);
    EXPECT_EQ(vel(PACER), c.recoil);
    EXPECT_EQ(slot_get(PACER, obj::state), c.next);
    EXPECT_EQ(slot_get(PACER, obj::timer), 16u);
    EXPECT_EQ(slot_get(PACER, obj::anim_script), rom::PACER_ANIM_RECOIL);
  }
}

TEST_F(PacerTest, AFullPoolSkipsTheThrowButNotTheRecoilState) {
  fill_spawn_slots();
  pacer(2).timer(0);
  frame();
  EXPECT_EQ(calls_to(at::actor_spawn_type247), 1);
  // With carry set by the spawn, no recoil speed is given, but the state, timer and script still
  // change.
  EXPECT_EQ(vel(PACER), 0);
  EXPECT_EQ(slot_get(PACER, obj::state), 3u);
  EXPECT_EQ(slot_get(PACER, obj::timer), 16u);
  EXPECT_EQ(slot_get(PACER, obj::anim_script), rom::PACER_ANIM_RECOIL);
}

TEST_F(PacerTest, RecoilDecaysThenRunsTowardThePlayer) {
  // state, timer -> x_vel after the frame, next state.
  struct Case {
    uint16_t state, timer;
    int32_t vel;
    uint16_t next;
  } cases[] = {{3, 1, 0x3C000, 3}, {3, 0, 0x3C000, 4}, {7, 1, -0x3C000, 7}, {7, 0, -0x3C000, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state * 100 + c.timer);
    pacer(c.state).timer(c.timer).x_vel(c.state == 3 ? 0x40000 : -0x40000).anim_script(rom::PACER_ANIM_RECOIL);
    frame();
    // The decay takes 0x4000 each frame, from 4.0 to 3.75. The frame where the timer is 0 still
    // decays before switching to the run state and script.
    EXPECT_EQ(vel(PACER), c.vel);
    EXPECT_EQ(slot_get(PACER, obj::state), c.next);
    EXPECT_EQ(slot_get(PACER, obj::anim_script), c.next == c.state ? rom::PACER_ANIM_RECOIL : rom::PACER_ANIM_RUN);
  }
}

TEST_F(PacerTest, RunsPastThePlayerUntilARandomLimitThenTurns) {
  // state, own x relative to the player, random -> turned, x_vel after.
  // Limits: 128 + (random & 31) beyond the player, strict.
  struct Case {
    uint16_t state;
    int dx;
    uint16_t random;
    int32_t vel_before;
    bool turned;
    int32_t vel_after;
  } cases[] = {
      {4, -128, 0, -0x10000, false, -0x13000},      // on the limit: no turn
      {4, -129, 0, -0x10000, true, -0x10000},
      {4, -159, 0xFFFF, -0x10000, false, -0x13000}, // random & 31 = 31
      {4, -160, 0xFFE0 | 31, -0x10000, true, -0x10000},
      {4, 0, 0, -0x2E000, false, -0x30000},         // speed limited to 3.0
      {8, 128, 0, 0x10000, false, 0x13000},
      {8, 129, 0, 0x10000, true, 0x10000},
      {8, 0, 0, 0x2F000, false, 0x30000},
  };
  // A turn needs the pacer strictly more than 128 + (random & 31) px past the player. Without a
  // turn the speed grows by 0x3000 per frame toward 3.0 and stops there. With a turn the speed is
  // kept and the state becomes 5 or 9.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state * 1000 + c.dx);
    pacer(c.state, X + c.dx).x_vel(c.vel_before).facing(c.state == 4 ? 0 : 1);
    services().random = {c.random};
    services().random_calls = 0;
    uint32_t sp = g_machine.cpu.a[7];
    frame();
    // The stack pointer must come back unchanged through the path that calls the random service.
    EXPECT_EQ(g_machine.cpu.a[7], sp);
    EXPECT_EQ(services().random_calls, 1u);
    EXPECT_EQ(vel(PACER), c.vel_after);
    uint16_t turn_state = c.state == 4 ? 5 : 9;
    EXPECT_EQ(slot_get(PACER, obj::state), c.turned ? turn_state : c.state);
    // A turn flips facing: running left (state 4) goes from 0 to 1 and running right (state 8)
    // from 1 to 0.
    EXPECT_EQ(slot_get(PACER, obj::facing), (c.state == 4) == c.turned ? 1u : 0u);
  }
}

TEST_F(PacerTest, BrakesUntilItsSpeedHasReversedThenHaltsToThrow) {
  // state, x_vel -> x_vel after, next state.
  struct Case {
    uint16_t state;
    int32_t vel;
    int32_t after;
    uint16_t next;
  } cases[] = {{5, -0x30000, -0x2D000, 5}, {5, -1, 0x2FFF, 5}, {5, -0x10000, -0xD000, 5}, {5, 0, 0, 6},
               {9, 0x30000, 0x2D000, 9}, {9, 0, -0x3000, 9}, {9, -0x10000, 0, 2}, {9, -1, 0, 2}};
  // State 5 adds 0x3000 per frame and halts on a velocity of 0 or more. State 9 subtracts 0x3000
  // and halts only on a negative one, so 0 halts the first but is braked to -0x3000 by the second.
  // A halt zeroes the speed, sets timer 16 and moves to the throw state 6 or 2.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state * 10000000 + c.vel);
    pacer(c.state).x_vel(c.vel).timer(99);
    frame();
    EXPECT_EQ(vel(PACER), c.after);
    EXPECT_EQ(slot_get(PACER, obj::state), c.next);
    EXPECT_EQ(slot_get(PACER, obj::timer), c.next == c.state ? 99u : 16u);
  }
}

TEST_F(PacerTest, StruckInAnyStateAwardsPointsJumpsLandsAndRunsOff) {
  for (uint16_t state : {0, 1, 4, 11}) {
    SCOPED_TRACE(state);
    // A negative hp acts in any state, including 0, whose set-up is then skipped; the events word
    // 0x12 survives for that reason.
    pacer(state).hp(-1).flags(0x53).x_vel(0x20000).field(obj::events, 0x12);
    services().sounds.clear();
    services().awards.clear();
    clear_calls();
    frame();
    EXPECT_EQ(calls_to(at::hud_award_points_for_object), 1);
    EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x0403});
    EXPECT_EQ(slot_get(PACER, obj::hp), 0u);
    EXPECT_EQ(slot_get(PACER, obj::state), 11u);
    EXPECT_EQ(slot_get(PACER, obj::flags), 0x03u) << "set-up skipped; no longer hurts nor attackable";
    EXPECT_EQ(slot_get(PACER, obj::events), 0x12u);
    EXPECT_EQ(vel(PACER), 0);
    // The jump's -8.0 plus one frame's gravity of 0x7000 gives 0xFFF80000 + 0x7000 = 0xFFF87000.
    EXPECT_EQ(slot_get(PACER, obj::y_vel), 0xFFF87000u) << "gravity already in the struck frame";
    EXPECT_EQ(slot_get(PACER, obj::anim_script), rom::PACER_ANIM_STRUCK);
  }
}

TEST_F(PacerTest, FallLandsAtY192AndRunsAwayFromThePlayer) {
  // y, y_vel, player dx -> landed, facing, x_vel.
  struct Case {
    int y;
    int32_t y_vel;
    int dx;
    bool landed;
    uint32_t facing;
    int32_t x_vel;
  } cases[] = {{191, 0x10000, 0, false, 0, 0},  {192, -1, 0, false, 0, 0},   {192, 0, 0, true, 1, 0x60000},
               {300, 0x8000, 1, true, 0, -0x60000}, {200, 0x8000, -1, true, 1, 0x60000}};
  // Landing needs y of at least 192 and a y velocity of 0 or more. A landing runs away from the
  // player at 6.0, and a player at the same x counts as one on the left. Before landing, gravity
  // adds 0x7000 each frame.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    pacer(11).y(c.y).y_vel(c.y_vel).facing(0).anim_script(rom::PACER_ANIM_STRUCK).field(obj::anim_timer, 3);
    player_at(X + c.dx);
    frame();
    if (c.landed) {
      EXPECT_EQ(slot_get(PACER, obj::state), 12u);
      EXPECT_EQ(slot_get(PACER, obj::y_vel), 0u);
      EXPECT_EQ(slot_get(PACER, obj::facing), c.facing);
      EXPECT_EQ(vel(PACER), c.x_vel);
      EXPECT_EQ(slot_get(PACER, obj::anim_script), rom::PACER_ANIM_LANDED);
      EXPECT_EQ(slot_get(PACER, obj::anim_timer), 0u);
    } else {
      EXPECT_EQ(slot_get(PACER, obj::state), 11u);
      EXPECT_EQ(static_cast<int32_t>(slot_get(PACER, obj::y_vel)), c.y_vel + 0x7000);
    }
  }
  // Gone: nothing changes.
  pacer(12).x_vel(0x60000);
  // State 12 leaves the state and speed alone; with movement off, the position does not change
  // either.
  frame(3);
  EXPECT_EQ(slot_get(PACER, obj::state), 12u);
  EXPECT_EQ(vel(PACER), 0x60000);
}

TEST_F(PacerTest, SmallProjectileSetsItselfUpOnlyOnce) {
  SlotBuilder(SHOT).type(247).vel(0x50000, 0).field(obj::anim_timer, 4);
  run_handler(at::act_small_projectile_update, SHOT, 1, ManagerRegs{.move = false});
  EXPECT_EQ(slot_get(SHOT, obj::flags), 0x13u);
  EXPECT_EQ(slot_get(SHOT, obj::box_w), 2u);
  EXPECT_EQ(slot_get(SHOT, obj::box_h), 4u);
  EXPECT_EQ(slot_get(SHOT, obj::anim_script), rom::SMALL_PROJECTILE_ANIM);
  EXPECT_EQ(slot_get(SHOT, obj::anim_timer), 0u);
  EXPECT_EQ(slot_get(SHOT, obj::state), 1u);
  SlotBuilder(SHOT, SlotBuilder::keep).field(obj::anim_timer, 4).flags(0);
  // State 1 does not repeat the set-up: the animation timer and the cleared flags are left as
  // written.
  run_handler(at::act_small_projectile_update, SHOT, 3, ManagerRegs{.move = false});
  EXPECT_EQ(slot_get(SHOT, obj::state), 1u);
  EXPECT_EQ(slot_get(SHOT, obj::anim_timer), 4u);
  EXPECT_EQ(slot_get(SHOT, obj::flags), 0u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
