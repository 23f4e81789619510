// The flyers' shared routines: steering toward a point within the speed
// bounds, the braking step, facing the player and the flickering trail.
#include "flyer_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int FLYER = 22;  // $FFCB00
constexpr int FOLLOWER = 23;

class FlyerSteeringTest : public FlyerTest {
 protected:
  void SetUp() override {
    FlyerTest::SetUp();
    install();
  }
};

TEST_F(FlyerSteeringTest, SteeringPushesTowardTheTargetAndBoundsOnlyThatSide) {
  struct Case {
    int32_t target, pos, vel;  // 16.16 on the x axis
    int32_t want_vel;
  } cases[] = {
      {fx(100), fx(100), 0x8000, 0x8000 - 0x800},       // equal: toward smaller values
      {fx(100), fx(100), -0x24000, -0x24000},           // lowered to just past the bound: cut to it
      {fx(100), fx(101), -0x23C00, -0x24000},
      {fx(101), fx(100), 0x23C00, 0x24000},             // to the right: cut to the bound
      {fx(101), fx(100), 0x30000, 0x24000},             // beyond the bound on the near side: cut
      {fx(99), fx(100), 0x30000, 0x30000 - 0x800},      // beyond it on the far side: one step only
      {fx(101), fx(100), -0x30000, -0x30000 + 0x800},
      {fx(100) + 1, fx(100), 0, 0x800},                 // one sub-pixel to the right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.target << " " << c.pos << " " << c.vel);
    SlotBuilder f(FLYER);
    f.x_fx(static_cast<uint32_t>(c.pos)).x_vel(c.vel).y(50).y_vel(0)
        .field(flyer::accel_x, 0x800).field(flyer::accel_y, 0x1000)
        .field(flyer::speed_limit_x, 0x24000).field(flyer::speed_limit_y, 0x15000);
    cpu().d[6] = static_cast<uint32_t>(c.target);
    cpu().d[7] = fx(40);  // above the flyer: y accelerates upward
    call_on(at::actor_steer_toward_point, FLYER);
    EXPECT_EQ(slot_get_signed(FLYER, obj::x_vel), c.want_vel);
    EXPECT_EQ(slot_get_signed(FLYER, obj::y_vel), -0x1000);
    EXPECT_EQ(cpu().d[1], 0x1000u);                     // the y acceleration
    EXPECT_EQ(cpu().d[2], static_cast<uint32_t>(-0x15000));  // the y bound as used: negated upward
    EXPECT_EQ(cpu().d[6], static_cast<uint32_t>(c.target));
    EXPECT_EQ(cpu().d[7], fx(40));
  }
}

TEST_F(FlyerSteeringTest, SteeringTheYAxisDownwardUsesThePositiveBound) {
  SlotBuilder f(FLYER);
  f.pos(100, 50).vel(0, 0x14F00).field(flyer::accel_y, 0x1000).field(flyer::speed_limit_y, 0x15000);
  cpu().d[6] = fx(100);
  cpu().d[7] = fx(51);
  call_on(at::actor_steer_toward_point, FLYER);
  EXPECT_EQ(slot_get_signed(FLYER, obj::y_vel), 0x15000);
  EXPECT_EQ(cpu().d[2], 0x15000u);
}

TEST_F(FlyerSteeringTest, BrakeStepIsAnEighthRoundedDown) {
  struct Case {
    int32_t vel, step;
  } cases[] = {{-1, -1}, {7, 0}, {8, 1}, {0x24000, 0x4800}, {-0x24001, -0x4801}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vel);
    SlotBuilder f(FLYER);
    f.vel(c.vel, -c.vel);
    call_on(at::actor_set_brake_step, FLYER);
    EXPECT_EQ(slot_get_signed(FLYER, flyer::brake_x), c.step);
    EXPECT_EQ(slot_get_signed(FLYER, flyer::brake_y), (-c.vel) >> 3);
    EXPECT_EQ(cpu().d[0], static_cast<uint32_t>(c.step));
    EXPECT_EQ(cpu().d[1], static_cast<uint32_t>((-c.vel) >> 3));
  }
}

TEST_F(FlyerSteeringTest, FacesThePlayerOnlyWhenStrictlyLeftOfThem) {
  struct Case {
    uint32_t flyer_x;
    uint8_t facing;
  } cases[] = {{fx(200) - 1, 1}, {fx(200), 0}, {fx(200) + 1, 0}, {fx(-5), 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flyer_x);
    player_at(200, 100);
    SlotBuilder f(FLYER);
    f.x_fx(c.flyer_x).facing(0x55);
    call_on(at::actor_face_player, FLYER);
    EXPECT_EQ(slot_get(FLYER, obj::facing), c.facing);
    EXPECT_EQ(cpu().d[0] & 0xFF, c.facing);
  }
}

TEST_F(FlyerSteeringTest, TrailFeedsTheRingsAndEachFollowerFlickersOnItsOwnBeat) {
  SlotBuilder f(FLYER);
  f.pos(300, 120).frame(4).field(obj::facing, 1);
  for (int k = 0; k < 4; ++k) SlotBuilder{FOLLOWER + k}.type(87).field(trail::flicker_count, 0);
  // Frame by frame, which followers are drawn: each one whose count ran out
  // is drawn that frame and then waits 2, 3, 4 or 5 frames.
  std::vector<std::string> drawn;
  for (int frame = 0; frame < 7; ++frame) {
    call_on(at::actor_trail_place_flicker, FLYER);
    std::string row;
    for (int k = 0; k < 4; ++k) row += slot_get(FOLLOWER + k, obj::hidden) ? '.' : 'o';
    drawn.push_back(row);
  }
  EXPECT_EQ(drawn, (std::vector<std::string>{"oooo", "....", "....", "o...", ".o..", "..o.", "o..o"}));
  ASSERT_EQ(trail_calls.size(), 7u);
  const TrailCall& t = trail_calls.front();
  EXPECT_EQ(t.d[0] & 0xFFFF, 0x0100u);  // facing and attribute bytes
  EXPECT_EQ(t.d[1] & 0xFFFF, 4u);
  EXPECT_EQ(t.d[2] & 0xFFFF, 300u);
  EXPECT_EQ(t.d[3] & 0xFFFF, 120u);
  EXPECT_EQ(t.d[4], 3u);
  EXPECT_EQ(t.a0, rom::TRAIL_FLYER_TRAIL_LIST);
  EXPECT_EQ(cpu().a[1], f.reg());
}

class FlyerTrailTest : public FlyerTest {
 protected:
  bool real_trail() const override { return true; }
  void SetUp() override {
    FlyerTest::SetUp();
    routines({{at::actor_trail_place_b, actor_trail_place_b},
              {at::actor_trail_push_b, actor_trail_push_b},
              {at::actor_trail_read_b, actor_trail_read_b}});
    install();
  }
};

// The real ring routine on the trail's list: each follower takes the record
// three frames older than the one ahead of it.
TEST_F(FlyerTrailTest, FollowersTakeThePathThreeFramesBehind) {
  image().lng(rom::TRAIL_FLYER_TRAIL_LIST, 0xFF000000u | slot::address(FOLLOWER))
      .lng(rom::TRAIL_FLYER_TRAIL_LIST + 4, 0xFF000000u | ram::chain_position_ring)
      .words(rom::TRAIL_FLYER_TRAIL_LIST + 8, {0, 128, 256, 384, 0xFFFF});
  for (int i = 0; i < 4 * 130; i += 2) ram_w16(ram::chain_position_ring + i, 0);
  SlotBuilder f(FLYER);
  for (int k = 0; k < 4; ++k) SlotBuilder{FOLLOWER + k}.type(87);
  for (int frame = 0; frame < 14; ++frame) {
    f.x(100 + frame);
    call_on(at::actor_trail_place_flicker, FLYER);
  }
  // Frame 13 wrote x 113; follower k stands 3 (k + 1) frames behind.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(slot_get(FOLLOWER + k, obj::x) >> 16, 113u - 3 * (k + 1)) << k;
}

}  // namespace VXM_TEST_FILE
}  // namespace
