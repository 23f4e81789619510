// Star points: the spawner's search from slot 6 and the fields it sets from
// the random words, the projection around the screen centre and the depth
// and timer that free a point; easing points: the shifted distance as the
// velocity and the small-velocity test that frees them.
#include "ordinary_actors_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Drives the star point spawner, the star point handler and the easing point handler directly,
// each on a hand-built slot. The random words come from ram::random_value and services().random.
// The spawner puts a star in the first free slot from 6 to 63. The star handler projects its point
// onto the screen and frees it by depth or timer. The easing handler takes its velocity from the
// remaining distance shifted right, and frees itself when that is small.
class StarPointTest : public OrdinaryActorsTest {
 protected:
  void SetUp() override {
    OrdinaryActorsTest::SetUp();
    install();
  }
  // A star at depth z with point (x, y), nothing moving but the depth.
  void star(int16_t x, int16_t y, uint16_t z, uint32_t z_vel = 0, uint16_t timer = 100) {
    // Point and depth go into the high words of 16.16 fields. Negative values pass through
    // uint16_t before the shift, so -896 becomes 0xFC800000 and keeps its sign.
    SlotBuilder(ACTOR)
        .type(381)
        .state(1)
        .timer(timer)
        .field(star::centre_x, 160)
        .field(star::centre_y, 128)
        .field(star::x, static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16)
        .field(star::y, static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16)
        .field(star::z, static_cast<uint32_t>(z) << 16)
        .field(star::z_vel, z_vel);
  }
};

TEST_F(StarPointTest, SpawnerTakesTheFirstFreeSlotFromSlot6) {
  // Slot 40 is the only free slot from 6 up. Slot 5 is also left free, so a search that started
  // below 6 would pick it instead.
  fill_slots(6, 63, {40});
  ram_w16(slot::address(5), 0);
  // The 0x5A5A filler shows which fields are written in full and which only in their high word:
  // star x, y and z keep it.
  for (uint32_t i = 0; i < 128; i += 2) ram_w16(slot::address(40) + i, 0x5A5A);
  ram_w16(slot::address(40), 0);
  ram_w16(ram::random_value, 0x1ABC);
  // Exactly two draws are expected. The second draw's 0xBEEF ends up as the low word of z_vel,
  // under its high word 0xFFD8 (-40).
  services().random = {0x7321, 0xBEEF};
  call(at::actor_spawn_type381);
  struct Field {
    SlotField f;
    uint32_t value;
  } fields[] = {
      {obj::type, 381},         {obj::state, 0},          {obj::flags, 0},
      {star::x, 0x02BC5A5A},    // (0xABC - 0x800), low word as the slot held it
      {star::y, 0xFFA15A5A},    // (0x321 - 0x380) = -95
      {star::z, 0x08005A5A},    {star::centre_x, 160},     {star::centre_y, 128},
      {star::x_vel, 0},         {star::y_vel, 0},          {star::z_vel, 0xFFD8BEEF},
      {star::z_accel, 0},       {obj::timer, 0x0D00},      {obj::palette_override, 0x80},
      {obj::anim_script, rom::STAR_POINT_ANIM},
  };
  for (const Field& f : fields) {
    SCOPED_TRACE(f.f.offset);
    EXPECT_EQ(slot_get(40, f.f), f.value);
  }
  EXPECT_EQ(services().random_calls, 2u);
  EXPECT_EQ(slot_get(5, obj::type), 0u) << "slots below 6 are not searched";
}

TEST_F(StarPointTest, SpawnerDoesNothingWhenSlots6To63AreTaken) {
  fill_slots(6, 63);
  RamSnapshot before = ram_snapshot();
  call(at::actor_spawn_type381);
  // Only the 16 bytes below the stack's start, which matches STACK's low 24 bits, and the memory
  // above it may change, and no random draw may happen.
  EXPECT_TRUE(ram_changes_outside(before, {{0xFFFE00 - 16, 0xFFFFFF}}).empty());
  EXPECT_EQ(services().random_calls, 0u);
}

// Screen position = centre + (point << 7) / depth, quotient toward zero.
TEST_F(StarPointTest, ProjectionAroundTheCentre) {
  struct Case {
    int16_t x, y;
    uint16_t z;
    int32_t screen_x, screen_y;
  } cases[] = {
      {0, 0, 2048, 160, 128},        {2047, -896, 2048, 160 + 127, 128 - 56},
      {-2048, 1151, 129, 160 - 2032, 128 + 1142},  {-3, 3, 1000, 160, 128},
      {100, -100, 200, 224, 64},
  };
  // The -3 case shows truncation toward zero: -384 / 1000 gives 0 rather than -1, so the star
  // stays on the centre column.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " z " << c.z);
    star(c.x, c.y, c.z);
    SlotBuilder(ACTOR, SlotBuilder::keep).x_fx(0x12345678).y_fx(0x0000ABCD);
    step(at::actor_star_point);
    EXPECT_EQ(sget(obj::x) >> 16, c.screen_x);
    EXPECT_EQ(sget(obj::y) >> 16, c.screen_y);
    EXPECT_EQ(uget(obj::x) & 0xFFFF, 0x5678u) << "fractions not written";
    EXPECT_EQ(uget(obj::y) & 0xFFFF, 0xABCDu);
  }
}

TEST_F(StarPointTest, DepthOf128OrLessOrAnExpiredTimerFreesThePoint) {
  struct Case {
    uint16_t z_after;
    uint16_t timer;
    bool freed;
  } cases[] = {{129, 5, false}, {128, 5, true}, {100, 5, true}, {0xFF00, 5, true}, {500, 0, true}, {500, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.z_after << " timer " << c.timer);
    // Depth is set 40 above z_after because z_vel -40 is added before the test, e.g. 168 - 40 =
    // 128 frees. 0xFF00 freeing shows the depth is compared as signed. A timer of 1 survives the
    // frame while 0 frees.
    star(10, 10, static_cast<uint16_t>(c.z_after + 40), 0xFFD80000, c.timer);
    step(at::actor_star_point);
    EXPECT_EQ(uget(obj::type) == 0, c.freed);
  }
}

TEST_F(StarPointTest, FirstFrameSetsCullingAndTheMotionAddsInOrder) {
  star(0, 0, 2048, 0xFFD80000);
  SlotBuilder(ACTOR, SlotBuilder::keep)
      .state(0)
      .field(star::x_vel, 0x00018000)
      .field(star::y_vel, 0xFFFF0000)
      .field(star::z_accel, 0xFFFF0000);
  step(at::actor_star_point);
  // The setup frame still moves the point and counts its timer from 100 to 99. z drops by 41
  // because z_accel reaches z_vel before z_vel reaches z.
  EXPECT_EQ(uget(obj::state), 1u);
  EXPECT_EQ(uget(obj::flags), 2u);
  EXPECT_EQ(uget(obj::timer), 99u);
  EXPECT_EQ(uget(star::x), 0x00018000u);
  EXPECT_EQ(sget(star::y), -0x10000);
  EXPECT_EQ(uget(star::z_vel), 0xFFD70000u) << "the acceleration first";
  EXPECT_EQ(uget(star::z), (2048u - 41) << 16);
}

TEST_F(StarPointTest, EasingPointMovesAFractionOfTheDistanceAndStopsWhenSlow) {
  struct Case {
    int32_t dx, dy;  // target minus position, 16.16
    uint16_t shift;
    int32_t x_vel, y_vel;
    bool freed;
  } cases[] = {
      {0x100000, 0x80000, 3, 0x20000, 0x10000, false},
      {0x100000, 0, 3, 0x20000, 0, true},  // level on one axis
      {0x8000, 0x100000, 3, 0x1000, 0x20000, false},
      {0x7FF8, 0x100000, 3, 0x0FFF, 0x20000, true},
      {-0x8000, 0x100000, 3, -0x1000, 0x20000, true},
      {-0x8008, 0x100000, 3, -0x1001, 0x20000, false},
      {0x100000, -0x100000, 0, 0x100000, -0x100000, false},
      {0x100000, -0x100000, 64, 0x100000, -0x100000, false},  // count modulo 64
      {0x100000, -0x100000, 40, 0, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " >> " << c.shift);
    // The velocity is the distance shifted right arithmetically, e.g. -0x8008 >> 3 = -0x1001.
    // Either axis landing between -0x1000 and 0x0FFF frees the point. A count of 40 leaves 0 and
    // -1, so that point is freed too.
    SlotBuilder(ACTOR)
        .type(390)
        .state(1)
        .pos(300, 200)
        .field(ease::shift, c.shift)
        .field(ease::target_x, fx(300) + static_cast<uint32_t>(c.dx))
        .field(ease::target_y, fx(200) + static_cast<uint32_t>(c.dy));
    step(at::actor_ease_to_target);
    EXPECT_EQ(uget(obj::type) == 0, c.freed);
    if (!c.freed) {
      EXPECT_EQ(sget(obj::x_vel), c.x_vel);
      EXPECT_EQ(sget(obj::y_vel), c.y_vel);
    }
    // The stack is back at STACK on both paths, whether the point is freed or kept.
    EXPECT_EQ(cpu().a[7], STACK);
  }
}

TEST_F(StarPointTest, EasingPointsFirstFrame) {
  SlotBuilder(ACTOR).type(390).pos(0, 0).field(ease::shift, 1).field(ease::target_x, fx(64)).field(ease::target_y,
                                                                                                 fx(64));
  // The state-0 setup computes its velocity on the same frame: (64 - 0) >> 1 gives 32.
  step(at::actor_ease_to_target);
  EXPECT_EQ(uget(obj::state), 1u);
  EXPECT_EQ(uget(obj::flags), 3u);
  EXPECT_EQ(uget(obj::anim_script), rom::EASE_POINT_ANIM);
  EXPECT_EQ(uget(obj::x_vel), fx(32));
}

}  // namespace VXM_TEST_FILE
}  // namespace
