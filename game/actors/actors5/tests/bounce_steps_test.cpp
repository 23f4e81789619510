// The screen band test, the bounce inside the screen with its sound, the
// fall step's look ahead and countdown, and entering the moving state.
#include "flyer_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using BounceStepsTest = FlyerFamilyTest;
using S = std::vector<uint16_t>;
// Every test in this file works on the fixture's one flyer slot.
constexpr int OBJ = FLYER_OBJ;

// D1 gets the line the object is held to, 352 at or below it and 192 otherwise; D2 is 1 only when
// the object moves back toward the middle: zero velocity counts as moving down at 352 but not
// moving up at 192.
TEST_F(BounceStepsTest, BandTestTurnsOnlyTowardTheMiddle) {
  struct Case {
    int16_t screen_y;
    int32_t y_vel;
    uint32_t d2;
    uint16_t d1;
  } cases[] = {
      {352, 0x10000, 1, 352}, {352, 0, 1, 352},      {352, -1, 0, 352},    {400, -0x20000, 0, 352},
      {351, -0x20000, 0, 192}, {193, -0x10000, 0, 192}, {192, -0x10000, 1, 192}, {192, 0x10000, 0, 192},
      {-40, -0x8000, 1, 192}, {192, 0, 0, 192},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen_y << " moving " << c.y_vel);
    SlotBuilder(OBJ).type(90).substate(0).field(obj::screen_y, static_cast<uint16_t>(c.screen_y)).y_vel(c.y_vel);
    // A marker in all of D2 shows the test writes the whole long, 0 or 1.
    cpu().d[2] = 0x12345678;
    call(at::actor_band_test);
    EXPECT_EQ(cpu().d[2], c.d2);
    EXPECT_EQ(cpu().d[1] & 0xFFFF, c.d1);
    EXPECT_EQ(cpu().d[0] & 0xFFFF, static_cast<uint16_t>(c.screen_y));
    // The countdown in substate drops by one on every call, and from 0 it wraps to $FFFF.
    EXPECT_EQ(slot_get(OBJ, obj::substate), 0xFFFFu) << "the caller's countdown, even from 0";
  }
}

// With the camera at 500, x 500 and below turns an object moving left and x 836 and above turns
// one moving right; a turn negates the velocity, a vertical turn needs D2's low byte nonzero, a
// zero y velocity becomes -$20000, and only type 65 plays $0254, once per turn.
TEST_F(BounceStepsTest, BounceInViewTurnsAtTheEdgesAndOnTheDecision) {
  struct Case {
    const char* name;
    uint16_t type;
    uint32_t d2;
    int16_t x;
    int32_t x_vel, y_vel;
    int32_t x_after, y_after;
    S sounds;
  } cases[] = {
      {"inside", 65, 0, 600, 0x10000, 0, 0x10000, 0, {}},
      {"inside, vertical turn", 65, 1, 600, 0x10000, 0x18000, 0x10000, -0x18000, {0x0254}},
      {"only D2's low byte counts", 65, 0x100, 600, 0x10000, 0x18000, 0x10000, 0x18000, {}},
      {"on the left edge", 65, 0, 500, -0x10000, 0x8000, 0x10000, 0x8000, {0x0254}},
      {"left of it", 65, 0, 10, -0x10000, 0x8000, 0x10000, 0x8000, {0x0254}},
      {"one inside the left edge", 65, 0, 501, -0x10000, 0x8000, -0x10000, 0x8000, {}},
      {"one inside the right line", 65, 0, 835, 0x10000, 0x8000, 0x10000, 0x8000, {}},
      {"on the right line", 65, 0, 836, 0x10000, 0x8000, -0x10000, 0x8000, {0x0254}},
      {"still after a horizontal turn rises", 65, 0, 836, 0x10000, 0, -0x10000, -0x20000, {0x0254}},
      {"both turns: two sounds", 65, 1, 900, 0x10000, 0x4000, -0x10000, -0x4000, {0x0254, 0x0254}},
      {"other types are silent", 64, 1, 900, 0x10000, 0x4000, -0x10000, -0x4000, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services().sounds.clear();
    SlotBuilder(OBJ).type(c.type).x(c.x).vel(c.x_vel, c.y_vel);
    ram_w32(ram::camera_x, 500u << 16);
    cpu().d[2] = c.d2;
    cpu().d[7] = 0x00ABCDEF;
    call(at::actor_bounce_in_view);
    EXPECT_EQ(slot_get_signed(OBJ, obj::x_vel), c.x_after);
    EXPECT_EQ(slot_get_signed(OBJ, obj::y_vel), c.y_after);
    EXPECT_EQ(services().sounds, c.sounds);
    EXPECT_EQ(cpu().d[7], 0x00ABCDEFu) << "the sound keeps D7";
  }
}

// The band bounce is the test and the bounce in one: an object that stays
// outside the right line turns back on each frame until it is inside.
TEST_F(BounceStepsTest, BandBounceFlipsEveryFrameOutsideTheLine) {
  // The step never moves x, so the object stays at 900 and its x velocity flips on each of the
  // three calls; substate counts 10 down to 7.
  SlotBuilder(OBJ).type(90).substate(10).x(900).vel(0x10000, 0x8000).field(obj::screen_y, 250);
  ram_w32(ram::camera_x, 500u << 16);
  for (int32_t expected : {-0x10000, 0x10000, -0x10000}) {
    call(at::actor_band_bounce);
    EXPECT_EQ(slot_get_signed(OBJ, obj::x_vel), expected);
  }
  EXPECT_EQ(slot_get(OBJ, obj::substate), 7u);
}

TEST_F(BounceStepsTest, FallStepLooksOneFrameAheadAndCountsDown) {
  struct Case {
    uint16_t count;
    uint16_t state_after, count_after;
  } cases[] = {{0, 4, 0xFFFF}, {1, 3, 0}, {28, 3, 27}, {0x8000, 3, 0x7FFF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    services().probes.clear();
    services().terrain = {ground(0x00050003)};
    // The probe point is one frame ahead after y_vel is replaced by $1000: $00648000 + $18000 =
    // $00660000 and $00C80000 + $1000 = $00C81000.
    SlotBuilder(OBJ).type(90).state(3).substate(c.count).x_fx(0x00648000).y_fx(0x00C80000).vel(0x18000, -0x2000);
    call(at::actor_fall_step);
    EXPECT_EQ(slot_get(OBJ, obj::state), c.state_after);
    EXPECT_EQ(slot_get(OBJ, obj::substate), c.count_after);
    EXPECT_EQ(slot_get(OBJ, obj::y_vel), 0x1000u);
    ASSERT_EQ(services().probes.size(), 1u);
    EXPECT_EQ(services().probes[0].x, 0x00660000u);
    EXPECT_EQ(services().probes[0].y, 0x00C81000u);
    EXPECT_EQ(cpu().d[2], 0x00050003u) << "the probe's answer for the caller";
    EXPECT_EQ(slot_get(OBJ, obj::x), 0x00648000u) << "the manager moves the object, not the step";
  }
}

// The move flag is bit 0 of the flags, $50 becoming $51; priority becomes $FF and the state 1.
TEST_F(BounceStepsTest, EnterMovingSetsTheMoveFlagAndPriority) {
  SlotBuilder(OBJ).type(90).state(0).flags(0x50);
  call(at::actor_enter_moving);
  EXPECT_EQ(flags(), 0x51);
  EXPECT_EQ(slot_get(OBJ, obj::priority), 0xFFu);
  EXPECT_EQ(slot_get(OBJ, obj::state), 1u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
