// The turning walker: its set-up and start, the run's speed cap, leg speed
// and look-ahead point, the terrain that stops it, the braking's last frame
// in each direction, the pause and the run back; destroyed by one hit.
#include "ordinary_actors_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Only the terrain answer's low word is compared with 14: 0x0001000E lets the walker run on, while
// 0x000E0001 stops it.
constexpr uint32_t OPEN = 14;  // the terrain word that lets it run on

class TurningWalkerTest : public OrdinaryActorsTest {
 protected:
  void SetUp() override {
    OrdinaryActorsTest::SetUp();
    install();
  }
  void walker(uint16_t state) { SlotBuilder(ACTOR).type(201).state(state).pos(500, 400); }
  // Puts the walker in state 2 with the given speed, step and cap. Negative values pass as
  // two's-complement longs; a negative step and cap make it run left.
  void running(int32_t x_vel, int32_t accel, int32_t limit) {
    walker(2);
    SlotBuilder(ACTOR, SlotBuilder::keep)
        .x_vel(x_vel)
        .field(walker::accel_82, static_cast<uint32_t>(accel))
        .field(walker::speed_limit, static_cast<uint32_t>(limit));
  }
  // Queues one answer for the terrain service, with its kind in D2.
  void terrain(uint32_t kind) {
    TerrainAnswer answer;
    answer.d2 = kind;
    services().terrain.push_back(answer);
  }
};

// The walker is set up from fields a test left dirty: velocity, facing, hidden, hp 40 and damage
// are all cleared. Hit points 0 mean any hit destroys it. The second frame starts the run with
// step 0x3000 and cap 0x70000.
TEST_F(TurningWalkerTest, SetUpAndStartOfTheRun) {
  walker(0);
  SlotBuilder(ACTOR, SlotBuilder::keep).vel(5, 6).facing(1).hp(40).field(obj::damage, 0xFFF0).field(obj::hidden, 1);
  step(at::actor_turning_walker);
  EXPECT_EQ(uget(obj::state), 1u);
  EXPECT_EQ(uget(obj::x_vel), 0u);
  EXPECT_EQ(uget(obj::y_vel), 0u);
  EXPECT_EQ(uget(obj::facing), 0u);
  EXPECT_EQ(uget(obj::hidden), 0u);
  EXPECT_EQ(uget(obj::hp), 0u) << "one hit of any size destroys it";
  EXPECT_EQ(uget(obj::damage), 0u);
  EXPECT_EQ(uget(obj::anim_script), rom::TURNING_WALKER_STAND_ANIM);
  EXPECT_EQ(uget(obj::flags), 0xD1u);
  EXPECT_EQ(uget(obj::events), 0u);
  EXPECT_EQ(uget(obj::box_w), 4u);
  EXPECT_EQ(uget(obj::box_h), 24u);
  EXPECT_EQ(uget(obj::contact_damage), 8u);
  step(at::actor_turning_walker);
  EXPECT_EQ(uget(obj::state), 2u);
  EXPECT_EQ(uget(obj::anim_delay), 7u);
  EXPECT_EQ(uget(obj::anim_script), rom::TURNING_WALKER_RUN_ANIM);
  EXPECT_EQ(uget(walker::accel_82), 0x3000u);
  EXPECT_EQ(uget(walker::speed_limit), 0x70000u);
}

// The speed after the step and cap, the leg speed from its pixel word and
// the probe point eight frames of travel ahead, 24 pixels up.
TEST_F(TurningWalkerTest, RunCapsTheSpeedSetsTheLegsAndLooksAhead) {
  // After each frame the speed is the old speed plus the step, capped at the limit: 0x6F000 +
  // 0x3000 = 0x72000, capped to 0x70000. The animation delay is 7 less the size of the speed's
  // pixel word: 0x36000 has pixel word 3 and gives delay 4; -0x23000 has pixel word -3 and also
  // gives 4.
  struct Case {
    int32_t x_vel, accel, limit;
    int32_t after;
    uint32_t delay;
  } cases[] = {
      {-0x3000, 0x3000, 0x70000, 0, 7},
      {0xD000, 0x3000, 0x70000, 0x10000, 6},
      {0x6F000, 0x3000, 0x70000, 0x70000, 0},
      {0x33000, 0x3000, 0x70000, 0x36000, 4},
      {-0x1000, -0x3000, -0x70000, -0x4000, 6},  // pixel word -1
      {-0x6F000, -0x3000, -0x70000, -0x70000, 0},
      {-0x20000, -0x3000, -0x70000, -0x23000, 4},  // pixel word -3 → 3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x_vel);
    services().probes.clear();
    terrain(OPEN);
    running(c.x_vel, c.accel, c.limit);
    step(at::actor_turning_walker);
    EXPECT_EQ(sget(obj::x_vel), c.after);
    EXPECT_EQ(uget(obj::anim_delay), c.delay);
    ASSERT_EQ(services().probes.size(), 1u);
    // The probe is eight frames of travel ahead of x 500 and 24 pixels above y 400, at 376.
    EXPECT_EQ(services().probes[0].x, fx(500) + 8 * static_cast<uint32_t>(c.after));
    EXPECT_EQ(services().probes[0].y, fx(376));
    EXPECT_EQ(uget(obj::state), 2u);
  }
}

TEST_F(TurningWalkerTest, TerrainOtherThanOpenGroundStartsTheBraking) {
  for (uint32_t kind : {0u, 13u, 15u, 0x000E0001u, 0x0001000Eu}) {
    SCOPED_TRACE(kind);
    terrain(kind);
    running(0x40000, 0x3000, 0x70000);
    step(at::actor_turning_walker);
    // Any low word other than 14 stops the run, whatever the high word holds.
    bool stops = (kind & 0xFFFF) != OPEN;
    EXPECT_EQ(uget(obj::state), stops ? 3u : 2u);
    EXPECT_EQ(sget(walker::accel_82), stops ? -0x3000 : 0x3000);
    if (stops) {
      // The brake step is an eighth of the speed after this frame's step: (0x40000 + 0x3000) >> 3
      // = 0x8600. The step is negated to brake.
      EXPECT_EQ(uget(walker::brake_step), 0x43000u >> 3);
      EXPECT_EQ(uget(obj::anim_script), rom::TURNING_WALKER_STAND_ANIM);
    }
  }
}

// With a speed at the wall that is a multiple of 8/65536 the stop comes on
// the ninth braking frame running right and on the eighth running left.
TEST_F(TurningWalkerTest, BrakingStopsOnTheFrameTheSpeedCrosses) {
  // Traced: 0x40000 less 0x8000 a frame is exactly 0 after eight frames and goes below zero only
  // on the ninth. For -0x40004, the step -0x40004 >> 3 rounds down to -0x8001, so eight frames
  // bring the speed to +4 and stop it on the eighth.
  struct Case {
    int32_t speed, limit;
    int stop_frame;
  } cases[] = {{0x40000, 0x70000, 9}, {-0x40000, -0x70000, 8}, {0x40004, 0x70000, 9}, {-0x40004, -0x70000, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    walker(3);
    SlotBuilder(ACTOR, SlotBuilder::keep)
        .x_vel(c.speed)
        .field(walker::speed_limit, static_cast<uint32_t>(c.limit))
        .field(walker::brake_step, static_cast<uint32_t>(c.speed >> 3));
    int stopped = -1;
    for (int f = 1; f <= 12 && stopped < 0; ++f) {
      step(at::actor_turning_walker);
      if (uget(obj::state) == 4) stopped = f;
    }
    EXPECT_EQ(stopped, c.stop_frame);
    EXPECT_EQ(uget(obj::x_vel), 0u);
    // At the stop the speed cap is negated, ready for the run back the other way.
    EXPECT_EQ(sget(walker::speed_limit), -c.limit);
    EXPECT_EQ(uget(obj::timer), 20u);
  }
}

TEST_F(TurningWalkerTest, PauseLasts21FramesThenItRunsTheOtherWay) {
  walker(4);
  // Step and cap are already negated, as the braking leaves them.
  SlotBuilder(ACTOR, SlotBuilder::keep).timer(20).field(walker::accel_82, 0xFFFFD000).field(walker::speed_limit,
                                                                                             0xFFF90000);
  int ran = -1;
  for (int f = 1; f <= 30 && ran < 0; ++f) {
    step(at::actor_turning_walker);
    if (uget(obj::state) == 2) ran = f;
  }
  // A timer of 20 gives 21 frames of pause before the run starts again.
  EXPECT_EQ(ran, 21);
  EXPECT_EQ(uget(obj::anim_delay), 7u);
  EXPECT_EQ(uget(obj::anim_script), rom::TURNING_WALKER_RUN_ANIM);
  terrain(OPEN);
  step(at::actor_turning_walker);
  // From a standing start the first run frame adds the negative step once.
  EXPECT_EQ(sget(obj::x_vel), -0x3000) << "runs left with the negated step";
}

TEST_F(TurningWalkerTest, DestroyedJumpsUpScoresAndFallsAtOnce) {
  walker(2);
  // hp -1 is enough to take the destroyed branch on this frame, even in the middle of a run.
  SlotBuilder(ACTOR, SlotBuilder::keep).hp(-1).flags(0xD1).x_vel(0x50000);
  step(at::actor_turning_walker);
  EXPECT_EQ(uget(obj::state), 5u);
  EXPECT_EQ(uget(obj::flags), 0x83u) << "harmless, not hittable, culled off screen";
  EXPECT_EQ(uget(obj::hp), 0x7FFFu);
  EXPECT_EQ(uget(obj::damage), 0x7FFFu);
  EXPECT_EQ(uget(obj::x_vel), 0u);
  // 0xFFFB0000 (-5.0) plus one frame's fall of 0x6000 gives 0xFFFB6000.
  EXPECT_EQ(uget(obj::y_vel), 0xFFFB6000u) << "-5.0 and the first frame's fall";
  EXPECT_EQ(uget(obj::anim_script), rom::WRECK_THROWN_ANIM);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0028}));
  EXPECT_EQ(services().awards.size(), 1u);
  // No terrain probe is made on the destroyed frame.
  EXPECT_TRUE(services().probes.empty());
  step(at::actor_turning_walker);
  // A second fall of 0x6000: 0xFFFB6000 + 0x6000 = 0xFFFBC000.
  EXPECT_EQ(uget(obj::y_vel), 0xFFFBC000u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
