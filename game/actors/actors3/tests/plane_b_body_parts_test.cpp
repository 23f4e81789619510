// The plane-B body's parts: the weak point's cycle from spawn to the freed
// slot, cut short by a hit; the companion's blinking, hold and hit
// reaction; the part that mirrors its hit flash to the body and recovers
// from a hit.
#include "plane_b_fight_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace plane_b_fight;

class PlaneBBodyPartsTest : public PlaneBFightWorld<GameTest> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    plane_b_world();
    stand_in_services(SVC_SOUND | SVC_SLOT_CLEARS | SVC_POINTS);
    install();
  }
  void step() { run_body(at::act_bgbody_ext_step); }
  // The weak point's step lives in the body's slot, not in the weak point's own slot.
  uint16_t weak_step() { return static_cast<uint16_t>(slot_get(BODY, obj::weak_step)); }
  uint16_t extension() { return ram16(ram::bgbody_ext_reach); }
  // Bit 0x40 of the weak point's flags marks it as open to hits.
  bool attackable() { return slot_get(WEAK_POINT, obj::flags) & 0x40; }
  // Where the weak point sits at an extension, direction 1, body at (3000, 200).
  int16_t placed_x(int ext) { return static_cast<int16_t>(3000 + ((radius(ext) * VECTORS[1][0]) >> 8)); }
};

// Reach rises by one per call to 15 (call 15, step 2, open to hits). It holds at 15 through call
// 143, closes in step 3 at call 144, and retracts in step 4 from call 145. The freeing call 160
// reaches step 5. While retracting, the part is placed from the reach before this call's
// decrement, so position lags reach by one.
TEST_F(PlaneBBodyPartsTest, ACycleSpawnsExtendsExposesAndRetractsInOneHundredSixtyCalls) {
  SlotBuilder(BODY).type(299).pos(3000, 200);
  // The weak point's slot is pre-filled with a timer, flags and a negative hp. The spawn must
  // clear all of them.
  SlotBuilder(WEAK_POINT).type(9).timer(77).flags(0x40).hp(-3);
  ram_w16(ram::bgbody_ext_dir, 1);
  ram_w16(ram::bgbody_ext_reach, 9);
  step();  // spawn and the first extension together
  EXPECT_EQ(slot_get(WEAK_POINT, obj::type), 332u);
  EXPECT_EQ(slot_get(WEAK_POINT, obj::timer), 0u) << "the slot is cleared first";
  EXPECT_EQ(slot_get(WEAK_POINT, obj::frame), weak_frame(1));
  EXPECT_EQ(ram16(slot_field(WEAK_POINT, obj::facing)), weak_facing(1));
  EXPECT_EQ(slot_get(WEAK_POINT, obj::box_w), 8u);
  EXPECT_EQ(slot_get(WEAK_POINT, obj::box_h), 16u);
  EXPECT_EQ(slot_get(WEAK_POINT, obj::hp), 0u);
  EXPECT_EQ(extension(), 1u);
  EXPECT_EQ(slot_x(WEAK_POINT), placed_x(1));
  struct Seen {
    uint16_t step, ext;
    bool attackable;
    int16_t x;
  };
  std::vector<Seen> seen{{weak_step(), extension(), attackable(), static_cast<int16_t>(slot_x(WEAK_POINT))}};
  int calls = 1;
  // The 400-call cap stops the loop if step 5 is never reached. The count check then fails instead
  // of hanging.
  while (weak_step() != 5 && calls < 400) {
    step();
    ++calls;
    seen.push_back({weak_step(), extension(), attackable(), static_cast<int16_t>(slot_x(WEAK_POINT))});
  }
  EXPECT_EQ(calls, 160);
  struct Check {
    int call;  // 1-based
    uint16_t step, ext;
    bool attackable;
    int placed_ext;
  } checks[] = {
      {1, 1, 1, false, 1},    {14, 1, 14, false, 14}, {15, 2, 15, true, 15},  {16, 2, 15, true, 15},
      {143, 2, 15, true, 15}, {144, 3, 15, true, 15}, {145, 4, 14, false, 15}, {146, 4, 13, false, 14},
      {159, 4, 0, false, 1},
  };
  for (const Check& c : checks) {
    SCOPED_TRACE(c.call);
    const Seen& s = seen[static_cast<size_t>(c.call - 1)];
    EXPECT_EQ(s.step, c.step);
    EXPECT_EQ(s.ext, c.ext);
    EXPECT_EQ(s.attackable, c.attackable);
    EXPECT_EQ(s.x, placed_x(c.placed_ext));
  }
  EXPECT_EQ(slot_get(WEAK_POINT, obj::type), 0u) << "freed on the last call";
  // Freeing writes only the type word, so the frame and other fields remain until the next spawn
  // clears the slot.
  EXPECT_EQ(slot_get(WEAK_POINT, obj::frame), weak_frame(1)) << "only the type word is cleared";
  EXPECT_EQ(extension(), 0u);
  // A further call in step 5 neither respawns nor advances.
  step();
  EXPECT_EQ(weak_step(), 5u) << "step 5 waits";
}

// A weak point with negative hp in step 3 is closed on the first call. That call clears the body's
// exposure timer, which would otherwise have 60 calls left. Retraction from 15 then takes the same
// 16 calls that the full cycle spends from step 3 to step 5 (calls 145 to 160).
TEST_F(PlaneBBodyPartsTest, AHitDuringExposureClosesAtOnceAndRetractsFromFullExtension) {
  SlotBuilder(BODY).type(299).pos(3000, 200).field(obj::weak_step, 3).field(obj::exposure_timer, 60);
  SlotBuilder(WEAK_POINT).type(332).flags(0x40).hp(-5);
  ram_w16(ram::bgbody_ext_dir, 1);
  ram_w16(ram::bgbody_ext_reach, 15);
  int calls = 0;
  while (weak_step() != 5 && calls < 100) {
    step();
    ++calls;
    if (calls == 1) {
      EXPECT_FALSE(attackable());
      EXPECT_EQ(slot_get(BODY, obj::exposure_timer), 0u);
      EXPECT_EQ(slot_x(WEAK_POINT), placed_x(15));
    }
  }
  EXPECT_EQ(calls, 16);
  EXPECT_EQ(slot_get(WEAK_POINT, obj::type), 0u);
  EXPECT_EQ(static_cast<int16_t>(slot_get(WEAK_POINT, obj::hp)), -5) << "left for the next spawn to clear";
}

TEST_F(PlaneBBodyPartsTest, TheCompanionBlinksWhenShownAndPlaysItsHitReaction) {
  const int C = COMPANION;
  // Sets the frame counter before each call, because the blink reads its low bit.
  auto run = [&](uint16_t frame) {
    ram_w16(ram::frame_counter, frame);
    call_on(at::actor_body_companion, C);
  };
  SlotBuilder(C).type(348);
  // The first call from state 0 sets up the companion and also runs one held step. That is why
  // hidden is already 0xFF.
  run(2);  // set-up and the held step
  EXPECT_EQ(slot_get(C, obj::state), 1u);
  EXPECT_EQ(slot_get(C, obj::anim_script), rom::BGBODY_COMPANION_ANIM);
  EXPECT_EQ(slot_get(C, obj::priority), 0xFFu);
  EXPECT_EQ(slot_get(C, obj::hold_hidden), 1u);
  EXPECT_EQ(slot_get(C, obj::hidden), 0xFFu);
  struct Case {
    uint16_t hold, frame, hidden;
  } held[] = {{1, 2, 0xFF}, {1, 3, 0xFF}, {0, 2, 0}, {0, 3, 1}, {0, 0x0101, 1}};
  for (const Case& c : held) {
    SCOPED_TRACE(testing::Message() << c.hold << " " << c.frame);
    slot_put(C, obj::hold_hidden, c.hold);
    run(c.frame);
    EXPECT_EQ(slot_get(C, obj::hidden), c.hidden);
  }
  // The body's word starts the hit reaction: it blinks even when held.
  slot_put(C, obj::state, 2);
  // hold_hidden is set here to show that the hit reaction blinks regardless.
  slot_put(C, obj::hold_hidden, 1);
  run(5);
  EXPECT_EQ(slot_get(C, obj::state), 3u);
  EXPECT_EQ(slot_get(C, obj::anim_script), rom::BGBODY_COMPANION_HIT_ANIM);
  EXPECT_EQ(slot_get(C, obj::timer), 47u);
  EXPECT_EQ(slot_get(C, obj::hidden), 1u);
  // The hit call loads the timer with 47. Each of the next 47 calls stays in state 3 and blinks on
  // the frame's low bit.
  for (int k = 2; k <= 48; ++k) {
    run(static_cast<uint16_t>(k));
    ASSERT_EQ(slot_get(C, obj::state), 3u) << k;
    EXPECT_EQ(slot_get(C, obj::hidden), static_cast<uint32_t>(k & 1)) << k;
  }
  run(49);  // the 49th call ends it
  EXPECT_EQ(slot_get(C, obj::state), 0u);
  EXPECT_EQ(slot_get(C, obj::timer), 0u);
  // Clearing hold_hidden before the call shows that the new set-up from state 0 sets it again.
  slot_put(C, obj::hold_hidden, 0);
  run(50);  // set up again: held hidden
  EXPECT_EQ(slot_get(C, obj::hold_hidden), 1u);
  EXPECT_EQ(slot_get(C, obj::hidden), 0xFFu);
  EXPECT_EQ(slot_get(C, obj::anim_script), rom::BGBODY_COMPANION_ANIM);
}

// Each call copies the part's hit flash into the body's flash timer. A negative hp is reset to 0
// and clears bit 0x40 of the flags, keeping the other bits, so 0x51 becomes 0x11 and 0xC0 becomes
// 0x80. Zero and positive hp leave both fields alone. The -32768 case covers the most negative
// 16-bit hp.
TEST_F(PlaneBBodyPartsTest, TheFlashMirrorFeedsTheBodyAndRecoversFromAHit) {
  struct Case {
    uint16_t hit_flash;
    int16_t hp;
    uint8_t flags;
    int16_t hp_after;
    uint8_t flags_after;
  } cases[] = {
      {32, -4, 0x51, 0, 0x11}, {0, 0, 0x40, 0, 0x40}, {7, 3, 0x40, 3, 0x40}, {1, -32768, 0xC0, 0, 0x80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hp);
    // A non-zero value in the body's timer shows the write even when the copied flash is 0.
    ram_w16(slot_field(BODY, obj::flash_timer), 0x5555);
    SlotBuilder(WEAK_POINT).type(332).hp(c.hp).flags(c.flags).field(obj::hit_flash, c.hit_flash);
    call_on(at::actor_flash_mirror_part, WEAK_POINT);
    EXPECT_EQ(ram16(slot_field(BODY, obj::flash_timer)), c.hit_flash) << "written on every call";
    EXPECT_EQ(static_cast<int16_t>(slot_get(WEAK_POINT, obj::hp)), c.hp_after);
    EXPECT_EQ(slot_get(WEAK_POINT, obj::flags), c.flags_after);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
