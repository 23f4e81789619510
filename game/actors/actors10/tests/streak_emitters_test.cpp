// The streak emitters: the fixed one's even frames and its random spread
// around itself, the screen one's single type-99 object, its one-in-four
// gate and the height band and speed it takes from one random word.
#include "ordinary_actors_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int FIRST_EFFECT = 48;

class StreakEmitterTest : public OrdinaryActorsTest {
 protected:
  void SetUp() override {
    OrdinaryActorsTest::SetUp();
    install();
  }
};

TEST_F(StreakEmitterTest, FixedEmitterPutsAStreakNearItselfOnEvenFrames) {
  struct Case {
    uint16_t frame, random;
    bool pool_free;
    bool streak;
    int32_t dx, dy;
  } cases[] = {
      {2, 0x0000, true, true, -12, -3},  {2, 0x1F07, true, true, 19, 4},  {2, 0x0C03, true, true, 0, 0},
      {3, 0x0000, true, false, 0, 0},    {2, 0x0000, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frame << " " << std::hex << c.random);
    fill_slots(FIRST_EFFECT, 63, c.pool_free ? std::initializer_list<int>{FIRST_EFFECT} : std::initializer_list<int>{});
    ram_w16(ram::frame_counter, c.frame);
    ram_w16(ram::random_value, c.random);
    SlotBuilder(ACTOR).type(230).pos(600, 300).flags(0x03).field(obj::anim_timer, 5).field(obj::anim_delay, 6);
    step(at::actor_streak_emitter_035f72);
    EXPECT_EQ(uget(obj::hidden), 1u);
    EXPECT_EQ(uget(obj::anim_timer), 0u);
    EXPECT_EQ(uget(obj::anim_delay), 0u);
    EXPECT_EQ(uget(obj::anim_script), rom::STREAK_EMITTER_ANIM);
    EXPECT_EQ(uget(obj::flags), 3u) << "its creator's flags kept";
    EXPECT_EQ(slot_get(FIRST_EFFECT, obj::type), c.streak ? 85u : (c.pool_free ? 0u : 1u));
    if (c.streak) {
      EXPECT_EQ(slot_get(FIRST_EFFECT, obj::x), fx(600 + c.dx));
      EXPECT_EQ(slot_get(FIRST_EFFECT, obj::y), fx(300 + c.dy));
      EXPECT_EQ(slot_get(FIRST_EFFECT, obj::x_vel), 0xFFEC0000u);
      EXPECT_EQ(slot_get(FIRST_EFFECT, obj::y_vel), 0u);
      EXPECT_EQ(slot_get(FIRST_EFFECT, obj::anim_script), rom::STREAK_EFFECT_RECORD + 0x100);
    }
  }
}

TEST_F(StreakEmitterTest, ScreenEmitterMakesItsType99ObjectOnceAndRidesOnThePlayer) {
  ram_w16(ram::random_value, 0x1000);  // no streak on these frames
  SlotBuilder(ACTOR).type(231).flags(0x03);
  ram_w32(ram::player_x, 0x01234567);
  ram_w32(ram::player_y, 0x089ABCDE);
  step(at::actor_screen_streaks);
  step(at::actor_screen_streaks);
  EXPECT_EQ(type99_calls, (std::vector<uint32_t>{3}));
  EXPECT_EQ(uget(obj::state), 1u);
  EXPECT_EQ(uget(obj::flags), 0u);
  EXPECT_EQ(uget(obj::hidden), 1u);
  EXPECT_EQ(uget(obj::x), 0x01234567u);
  EXPECT_EQ(uget(obj::y), 0x089ABCDEu);
  EXPECT_EQ(slot_get(FIRST_EFFECT, obj::type), 0u);
}

// The camera at (1000.5, 400.25): x is 311 pixels right with the fraction
// kept; the height 32-223 below the camera's top from the low byte folded
// at 192; the speed from bits 8-11.
TEST_F(StreakEmitterTest, ScreenStreakHeightAndSpeedFromOneRandomWord) {
  struct Case {
    uint16_t random;
    bool streak;
    int32_t below, speed;
  } cases[] = {
      {0x0000, true, 32, 14},  {0x00BF, true, 223, 14}, {0x00C0, true, 32, 14}, {0x00FF, true, 95, 14},
      {0x0F40, true, 96, 29},  {0x0500, true, 32, 19},  {0x1000, false, 0, 0},  {0x2000, false, 0, 0},
      {0xC000, true, 32, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.random);
    fill_slots(FIRST_EFFECT, 63, {FIRST_EFFECT});
    ram_w16(ram::random_value, c.random);
    ram_w32(ram::camera_x, 0x03E88000);
    ram_w32(ram::camera_y, 0x01904000);
    SlotBuilder(ACTOR).type(231).state(1);
    step(at::actor_screen_streaks);
    EXPECT_EQ(slot_get(FIRST_EFFECT, obj::type), c.streak ? 85u : 0u);
    if (c.streak) {
      EXPECT_EQ(slot_get(FIRST_EFFECT, obj::x), 0x051F8000u);
      EXPECT_EQ(slot_get(FIRST_EFFECT, obj::y), 0x01904000u + fx(c.below));
      EXPECT_EQ(slot_get(FIRST_EFFECT, obj::x_vel), fx(-c.speed));
      EXPECT_EQ(slot_get(FIRST_EFFECT, obj::y_vel), 0u);
      EXPECT_EQ(slot_get(FIRST_EFFECT, obj::anim_script), rom::SCREEN_STREAK_RECORD + 0x100);
    }
  }
  // A full effect pool: the gate opens, but no streak is made.
  fill_slots(FIRST_EFFECT, 63, {});
  ram_w16(ram::random_value, 0);
  SlotBuilder(ACTOR).type(231).state(1);
  step(at::actor_screen_streaks);
  for (int s = FIRST_EFFECT; s <= 63; ++s) EXPECT_EQ(slot_get(s, obj::type), 1u) << s;
  EXPECT_EQ(uget(obj::state), 1u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
