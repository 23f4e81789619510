// The timed shootable object: its countdown from its creator's timer, and
// the destroyed branch that scores once and frees the slot five frames
// later, even on the frame on which the count would have run out.
#include "ordinary_actors_fixture.h"

namespace {
namespace VXM_TEST_FILE {

class TimedShootableTest : public OrdinaryActorsTest {
 protected:
  void SetUp() override {
    OrdinaryActorsTest::SetUp();
    install();
  }
};

TEST_F(TimedShootableTest, LivesItsTimerPlusOneFrame) {
  for (uint16_t timer : {0, 1, 5}) {
    SCOPED_TRACE(timer);
    SlotBuilder(ACTOR).type(220).timer(timer).hp(3).flags(0xD1);
    int freed = -1;
    for (int f = 1; f <= 10 && freed < 0; ++f) {
      step(at::actor_timed_shootable);
      if (uget(obj::type) == 0) freed = f;
    }
    EXPECT_EQ(freed, timer + 1);
  }
}

TEST_F(TimedShootableTest, DestroyedScoresOnceAndFreesItselfFiveFramesLater) {
  SlotBuilder(ACTOR).type(220).state(4).timer(0).hp(-2).flags(0xD1).vel(0x10000, -0x8000).field(obj::hit_flash, 30);
  step(at::actor_timed_shootable);
  EXPECT_EQ(uget(obj::type), 220u) << "the destroyed branch instead of the count";
  EXPECT_EQ(uget(obj::state), 5u);
  EXPECT_EQ(uget(obj::events), 0u);
  EXPECT_EQ(uget(obj::flags), 2u);
  EXPECT_EQ(uget(obj::damage), 0x7FFFu);
  EXPECT_EQ(uget(obj::hp), 0x7FFFu);
  EXPECT_EQ(uget(obj::hit_flash), 0u);
  EXPECT_EQ(uget(obj::anim_script), rom::TIMED_SHOOTABLE_DESTROYED_ANIM);
  EXPECT_EQ(uget(obj::palette_override), 0x82u);
  EXPECT_EQ(uget(obj::timer), 4u);
  EXPECT_EQ(uget(obj::x_vel), 0x10000u) << "velocity fields kept, no longer applied";
  EXPECT_EQ(services().awards.size(), 1u);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0217}));
  int freed = -1;
  for (int f = 1; f <= 8 && freed < 0; ++f) {
    step(at::actor_timed_shootable);
    if (uget(obj::type) == 0) freed = f;
  }
  EXPECT_EQ(freed, 5);
  EXPECT_EQ(services().awards.size(), 1u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
