// The rising bubble: set-up, the pull upward, the burst at the surface line
// or on a hit, and the 11 frames of effects before it frees its slot.
#include "anchor_core_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int BUBBLE = 12;
constexpr uint16_t BUBBLE_TYPE = 290;
constexpr uint16_t RANDOM = 0x05A9;  // x spread (9 & 15) - 7 = +2 px, y spread (5 & 7) - 3 = +2 px

class RisingBubbleTest : public SetPieceTest {
 protected:
  // The debris record, three longs followed by the word 7 at +12, is what effects must copy: the
  // longs into +84, +88 and anim_script, and the word into timer.
  void SetUp() override {
    SetPieceTest::SetUp();
    image()
        .longs(rom::SIDE_PART_DEBRIS_RECORD, {0x11112222, 0x33334444, 0x00041000})
        .word(rom::SIDE_PART_DEBRIS_RECORD + 12, 7);
    use();
    ram_w16(ram::random_value, RANDOM);
    // With the surface line far above, nothing bursts in the tests that do not set their own.
    ram_w32(ram::surface_level, fx16(-1000));
  }
  // What a creator leaves: type, state 0, position, velocity; the rest junk.
  static void created(uint32_t x, uint32_t y, int32_t x_vel, int32_t y_vel) {
    // Filling with 0xC3 makes any field the handler leaves alone show up as junk.
    fill_slot(BUBBLE, 0xC3);
    SlotBuilder(BUBBLE, SlotBuilder::keep).type(BUBBLE_TYPE).state(0).x_fx(x).y_fx(y).vel(x_vel, y_vel).hp(0)
        .field(obj::events, 0).field(obj::flags, 0);
  }
  static void rising(uint32_t x, uint32_t y, int32_t x_vel, int32_t y_vel) {
    created(x, y, x_vel, y_vel);
    SlotBuilder(BUBBLE, SlotBuilder::keep).state(1).field(obj::flags, 0x50).field(obj::damage, 0);
  }
  HandlerRun run(int frames = 1) { return run_handler(at::actor_rising_bubble, BUBBLE, frames); }
  // Counts effect-type objects from the first pool slot through the last, both inclusive.
  int effects() const {
    int n = 0;
    for (int s = slot::EFFECT_POOL_FIRST; s <= slot::LAST; ++s) n += slot_get(s, obj::type) == EFFECT_TYPE;
    return n;
  }
};

TEST_F(RisingBubbleTest, SetUpWritesEverythingButPositionAndVelocityAndDoesNotMove) {
  created(fx16(150) + 0x8000, fx16(200), -0x8000, 0x1F000);
  run();
  EXPECT_EQ(slot_get(BUBBLE, obj::state), 1u);
  EXPECT_EQ(slot_get(BUBBLE, obj::substate), 0u);
  EXPECT_EQ(slot_get(BUBBLE, obj::events), 0u);
  EXPECT_EQ(slot_get(BUBBLE, obj::flags), 0x50u) << "hurts and attackable, moves itself";
  EXPECT_EQ(slot_get(BUBBLE, obj::priority), 0xFFu);
  EXPECT_EQ(ram16(slot_field(BUBBLE, obj::facing)), 0u) << "facing and flip_v";
  EXPECT_EQ(slot_get(BUBBLE, obj::hidden), 0u);
  EXPECT_EQ(ram32(slot_field(BUBBLE, obj::anim_timer)), 0u) << "timer and delay";
  EXPECT_EQ(slot_get(BUBBLE, obj::anim_script), rom::BUBBLE_ANIM);
  EXPECT_EQ(slot_get(BUBBLE, obj::box_w), 8u);
  EXPECT_EQ(slot_get(BUBBLE, obj::box_h), 6u);
  EXPECT_EQ(ram32(slot_field(BUBBLE, obj::damage)), 0u);
  EXPECT_EQ(slot_get(BUBBLE, bubble::spare), 0u);
  // x_vel is -0x8000 and x is unchanged, so the set-up frame takes no step.
  EXPECT_EQ(slot_get(BUBBLE, obj::x), fx16(150) + 0x8000);
  EXPECT_EQ(slot_get(BUBBLE, obj::y), fx16(200));
  EXPECT_EQ(slot_get(BUBBLE, obj::y_vel), 0x1F000u);
  EXPECT_EQ(slot_get(BUBBLE, obj::timer), 0xC3C3u) << "bytes from +80 on are the slot's";
}

TEST_F(RisingBubbleTest, SinkingSlowsTurnsAndRises) {
  // From y_vel 1.9375 down: down for 30 frames, still on the 31st, up from the 32nd.
  rising(fx16(100), fx16(50), 0x4000, 0x1F000);
  int64_t y = fx16(50);
  int32_t vel = 0x1F000;
  for (int frame = 1; frame <= 40; ++frame) {
    const int64_t before = y;
    // The velocity loses 0x1000 before the step: frame 1 moves by 0x1E000, frame 31 by 0, frame 32
    // by -0x1000.
    vel -= 0x1000;
    y += vel;
    run();
    SCOPED_TRACE(frame);
    ASSERT_EQ(slot_get(BUBBLE, obj::y), static_cast<uint32_t>(y));
    EXPECT_EQ(slot_get_signed(BUBBLE, obj::y_vel), vel);
    // x_vel is never changed, so x gains 0x4000 every frame.
    EXPECT_EQ(slot_get(BUBBLE, obj::x), fx16(100) + 0x4000u * frame);
    if (frame <= 30) {
      EXPECT_GT(y, before);
    } else if (frame == 31) {
      EXPECT_EQ(y, before);
    } else {
      EXPECT_LT(y, before);
    }
  }
  EXPECT_EQ(slot_get(BUBBLE, obj::state), 1u);
}

TEST_F(RisingBubbleTest, BurstsEightPixelsAboveTheSurfaceLine) {
  struct Case {
    int16_t surface;
    uint32_t y;  // after the step (y_vel 0 on the first rising frame)
    bool bursts;
  } cases[] = {
      {100, fx16(92), true},            // exactly 8 px above
      {100, fx16(92) + 0xFFFF, true},   // only the pixel word counts
      {100, fx16(93), false},
      {0, fx16(-8), true},              // no surface line: -8 and above
      {0, fx16(-7), false},
      {-100, fx16(-108), true},
      {-100, fx16(-107), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.surface);
    SCOPED_TRACE(c.y);
    // Type 0 empties the pool, so the effect a burst makes can be counted.
    fill_effect_pool(0);
    // y_vel 0x1000 falls to 0 on this first rising frame, so y stays at c.y for the comparison.
    rising(fx16(60), c.y, 0, 0x1000);
    // A fraction of 0xFFFF in the surface word shows that only its pixel word is compared: a burst
    // needs pixel y ≤ surface − 8.
    ram_w32(ram::surface_level, static_cast<uint32_t>(c.surface) << 16 | 0xFFFF);
    run();
    EXPECT_EQ(slot_get(BUBBLE, obj::y), c.y);
    EXPECT_EQ(slot_get(BUBBLE, obj::state), c.bursts ? 2u : 1u);
    EXPECT_EQ(effects(), c.bursts ? 1 : 0);
    if (c.bursts) {
      EXPECT_EQ(ram32(slot_field(BUBBLE, obj::damage)), 0x7FFF7FFFu);
      EXPECT_EQ(ram16(slot_field(BUBBLE, obj::events)), 0u);
      EXPECT_EQ(slot_get(BUBBLE, obj::hidden), 1u);
      EXPECT_EQ(slot_get(BUBBLE, bubble::burst_frames), 9u) << "10, less this frame's";
    }
  }
}

TEST_F(RisingBubbleTest, AHitBurstsAtOnceWithoutMovingEvenBeforeSetUp) {
  struct Case {
    uint16_t state;
  } cases[] = {{0}, {1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    fill_effect_pool(0);
    created(fx16(70), fx16(140), 0x10000, 0x10000);
    // The hp check runs before set-up, so even a bubble still in state 0 bursts.
    SlotBuilder(BUBBLE, SlotBuilder::keep).state(c.state).hp(-3);
    run();
    EXPECT_EQ(slot_get(BUBBLE, obj::state), 2u);
    EXPECT_EQ(slot_get(BUBBLE, obj::x), fx16(70));
    EXPECT_EQ(slot_get(BUBBLE, obj::y), fx16(140));
    EXPECT_EQ(slot_get(BUBBLE, obj::anim_script), 0xC3C3C3C3u) << "set-up skipped";
    // hp is set to 0x7FFF so that later hits change nothing.
    EXPECT_EQ(slot_get(BUBBLE, obj::hp), 0x7FFFu);
    EXPECT_EQ(effects(), 1);
    // The effect sits at the bubble's 70,140 plus the +2,+2 spread from RANDOM.
    EXPECT_EQ(slot_x(slot::EFFECT_POOL_FIRST), 72);
    EXPECT_EQ(slot_y(slot::EFFECT_POOL_FIRST), 142);
  }
}

TEST_F(RisingBubbleTest, TheBurstScattersElevenEffectsAndFreesTheSlot) {
  struct Case {
    bool pool_full;
    int effects;
  } cases[] = {{false, 11}, {true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pool_full);
    fill_effect_pool(0);
    // Type 300 in every pool slot leaves no room, yet the timeline and the freeing have to stay
    // the same.
    if (c.pool_full) fill_effect_pool(300);
    rising(fx16(80), fx16(90), 0, 0);
    SlotBuilder(BUBBLE, SlotBuilder::keep).hp(-1);
    const HandlerRun burst = run(30);
    EXPECT_EQ(burst.frames, 11);
    EXPECT_TRUE(burst.freed);
    // The counter goes from 9 in the hit frame down to -1 (0xFFFF) in the eleventh frame, and that
    // is when the slot is freed.
    EXPECT_EQ(slot_get(BUBBLE, bubble::burst_frames), 0xFFFFu);
    EXPECT_EQ(effects(), c.effects);
    for (int s = slot::EFFECT_POOL_FIRST; s < slot::EFFECT_POOL_FIRST + c.effects; ++s) {
      SCOPED_TRACE(s);
      // All effects share one point, 80,90 plus the fixed +2,+2 spread.
      EXPECT_EQ(slot_x(s), 82);
      EXPECT_EQ(slot_y(s), 92);
      EXPECT_EQ(slot_get(s, obj::x_vel), 0u);
      EXPECT_EQ(slot_get(s, obj::y_vel), 0u);
      EXPECT_EQ(ram32(slot::address(s) + 84), 0x11112222u);
      EXPECT_EQ(ram32(slot::address(s) + 88), 0x33334444u);
      EXPECT_EQ(slot_get(s, obj::anim_script), 0x00041000u);
      EXPECT_EQ(slot_get(s, obj::timer), 7u);
    }
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
