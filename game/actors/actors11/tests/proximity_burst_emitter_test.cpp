// The proximity burst emitter: the watch box, the eight-frame countdown, the
// burst of five (and its search kept inside the object table), and the
// 32-frame destruction.
#include "flyers_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// The slot the handler runs on; every emitter field these tests set or check lives in slot 12.
constexpr int EMITTER = 12;
constexpr uint16_t EMITTER_TYPE = 226;
// First slot the burst's search looks at, so released objects land from here upward into whichever
// slots hold type 0.
constexpr int BURST_FIRST = 34;  // $FFD100
// Explosion effects are counted over slots 48 to 63 inclusive.
constexpr int EFFECT_FIRST = 48;

class EmitterTest : public FlyerTest {
 protected:
  HandlerRun run(int frames = 1) { return run_handler(at::actor_proximity_burst_emitter, EMITTER, frames); }
  void watching(int32_t x, int32_t y) {
    SlotBuilder(EMITTER).type(EMITTER_TYPE).state(1).pos(x, y).flags(0x53);
  }
  // A burst happens in the frame that starts with the timer at 0: timer 7 bursts on the eighth
  // run, timer 0 on the first.
  void counting(int32_t x, int32_t y, uint16_t timer = 0) {
    SlotBuilder(EMITTER).type(EMITTER_TYPE).state(2).pos(x, y).flags(0x53).timer(timer);
  }
};

// The slot starts in state 0 with junk in facing and hidden; the player is 800 px away in one pass
// and 50 px away in the other, so the near pass must switch to state 2 within the set-up frame.
TEST_F(EmitterTest, SetUpThenWatchesInTheSameFrame) {
  for (int32_t player_x : {1000, 150}) {
    SCOPED_TRACE(player_x);
    SlotBuilder(slot::PLAYER).pos(player_x, 100);
    SlotBuilder(EMITTER).type(EMITTER_TYPE).pos(200, 100).hp(3).facing(1).field(obj::hidden, 1);
    run();
    EXPECT_EQ(slot_get(EMITTER, obj::state), player_x == 1000 ? 1u : 2u);
    EXPECT_EQ(ram16(field_addr(EMITTER, obj::facing)), 0u);
    EXPECT_EQ(slot_get(EMITTER, obj::hidden), 0u);
    EXPECT_EQ(slot_get(EMITTER, obj::priority), 0xFFu);
    EXPECT_EQ(slot_get(EMITTER, obj::anim_script),
              player_x == 1000 ? rom::EMITTER_ANIM : rom::EMITTER_ANIM_ALERT);
    EXPECT_EQ(ram16(field_addr(EMITTER, obj::events)), 0x0053u);
    EXPECT_EQ(ram32(field_addr(EMITTER, obj::box_w)), 0x0010000Bu);
    EXPECT_EQ(slot_get(EMITTER, obj::contact_damage), 12u);
    EXPECT_EQ(ram32(field_addr(EMITTER, obj::damage)), 0u);
  }
}

// Going by the cases, alert fires for dx from -96 to 95 and dy from -80 to 79, both ends
// inclusive.
TEST_F(EmitterTest, TheWatchBoxIsOnePixelLargerToTheLeftAndAbove) {
  struct Case {
    int32_t dx, dy;  // emitter minus player
    bool alert;
  } cases[] = {
      {-96, 0, true}, {-97, 0, false}, {95, 0, true}, {96, 0, false},
      {0, -80, true}, {0, -81, false}, {0, 79, true}, {0, 80, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    SlotBuilder(slot::PLAYER).pos(300, 120);
    watching(300 + c.dx, 120 + c.dy);
    // A non-zero anim_timer shows that the switch to the alert animation restarts it at 0.
    SlotBuilder(EMITTER, SlotBuilder::keep).field(obj::anim_timer, 5);
    run();
    EXPECT_EQ(slot_get(EMITTER, obj::state), c.alert ? 2u : 1u);
    if (c.alert) {
      // Timer 7 set on alert gives the eight-frame countdown that the burst test runs.
      EXPECT_EQ(slot_get(EMITTER, obj::timer), 7u);
      EXPECT_EQ(slot_get(EMITTER, obj::anim_timer), 0u);
      EXPECT_EQ(slot_get(EMITTER, obj::anim_script), rom::EMITTER_ANIM_ALERT);
    }
  }
}

TEST_F(EmitterTest, BurstsOnTheEighthFrameIntoFreeSlotsFromD100) {
  counting(200, 90, 7);
  // Slots 34 and 36 are taken; slot 35 has type 0 but stale velocity and state, so it counts as
  // free and the burst must overwrite those fields.
  fill_slots(BURST_FIRST, BURST_FIRST);
  fill_slots(BURST_FIRST + 2, BURST_FIRST + 2);
  SlotBuilder(BURST_FIRST + 1).vel(0x111, 0x222).state(4);
  // Seven frames bring the timer from 7 to 0 without bursting.
  EXPECT_FALSE(run(7).freed);
  EXPECT_EQ(slot_get(EMITTER, obj::state), 2u);
  EXPECT_EQ(slot_get(BURST_FIRST + 1, obj::type), 0u);
  run();
  EXPECT_EQ(slot_get(EMITTER, obj::state), 3u);
  const int filled[] = {BURST_FIRST + 1, BURST_FIRST + 3, BURST_FIRST + 4, BURST_FIRST + 5, BURST_FIRST + 6};
  for (int k = 0; k < 5; ++k) {
    const int n = filled[k];
    SCOPED_TRACE(n);
    EXPECT_EQ(slot_get(n, obj::type), 227u);
    EXPECT_EQ(ram32(field_addr(n, obj::state)), 0u);
    // Each released object sits at the emitter's x 200 minus 8 px, on the same y.
    EXPECT_EQ(slot_get(n, obj::x), 192u << 16);
    EXPECT_EQ(slot_get(n, obj::y), 90u << 16);
    EXPECT_EQ(slot_get(n, obj::x_vel), 0u);
    EXPECT_EQ(slot_get(n, obj::y_vel), 0u);
    EXPECT_EQ(slot_get(n, obj::hidden), 1u);
    // Timers go 24, 28, 32, 36, 40 in slot order, four frames apart.
    EXPECT_EQ(slot_get(n, obj::timer), static_cast<uint32_t>(24 + 4 * k));
  }
  // Five objects at most, so slot 41 stays empty even though it is free.
  EXPECT_EQ(slot_get(BURST_FIRST + 7, obj::type), 0u);
  // Idle from then on, as long as it lives.
  RamSnapshot before = ram_snapshot();
  run(20);
  EXPECT_EQ(slot_get(EMITTER, obj::state), 3u);
  // After the burst, state 3 writes nothing except in $FFFC00 to $FFFFFF.
  EXPECT_TRUE(ram_changes_outside(before, {{0xFFFC00, 0xFFFFFF}}).empty());
}

TEST_F(EmitterTest, TheBurstNeverSearchesOrWritesPastTheObjectTable) {
  // Wherever the emitter stands (its x once bounded the search), a full
  // table stops the burst; with two slots left it releases two.
  for (int32_t x : {200, 0x7F00, -300}) {
    for (int free_slots : {0, 2}) {
      SCOPED_TRACE(testing::Message() << x << " with " << free_slots << " free");
      // RAM is cleared for each case so objects released in an earlier pass are not counted again.
      std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
      counting(x, 90);
      // With 2 free slots, only 62 and 63 stay empty; with 0, every slot from 34 to 63 is taken.
      fill_slots(BURST_FIRST, 63 - free_slots);
      const RamSnapshot before = ram_snapshot();
      run();
      EXPECT_EQ(slot_get(EMITTER, obj::state), 3u);
      // Slots are 128 bytes, so slot 62 starts at $FFD100 + 28 × 128 = $FFDF00 and slot 63 ends at
      // $FFDFFF; any write beyond that fails the check.
      EXPECT_TRUE(ram_changes_outside(before, {{slot::address(EMITTER), slot::address(EMITTER) + 127},
                                               {slot::address(62), 0xFFDFFF},
                                               {0xFFFC00, 0xFFFFFF}})
                      .empty());
      int released = 0;
      for (int n = BURST_FIRST; n < 64; ++n) released += slot_get(n, obj::type) == 227u;
      EXPECT_EQ(released, free_slots);
    }
  }
}

TEST_F(EmitterTest, AHitCancelsTheBurstAndExplodesForThirtyTwoFrames) {
  counting(200, 90, 0);
  // A negative hp in the frame the timer reaches 0 has to take priority over the burst.
  SlotBuilder(EMITTER, SlotBuilder::keep).hp(-1);
  // A random value of 0 makes the explosion offsets and velocities predictable.
  ram_w16(ram::random_value, 0);
  EXPECT_FALSE(run().freed);
  EXPECT_EQ(slot_get(EMITTER, obj::state), 4u);
  EXPECT_EQ(slot_get(EMITTER, obj::flags), 0x03u);
  EXPECT_EQ(ram32(field_addr(EMITTER, obj::damage)), 0x7FFF7FFFu);
  EXPECT_EQ(slot_get(EMITTER, obj::timer), 30u) << "31, counted once in the frame of the hit";
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0022}));
  EXPECT_EQ(services().awards, (std::vector<uint16_t>{EMITTER_TYPE}));
  EXPECT_EQ(slot_get(BURST_FIRST, obj::type), 0u) << "no burst";

  std::vector<int> effect_frames;
  int anim_at = -1, freed_at = -1;
  for (int f = 1; f <= 40 && freed_at < 0; ++f) {
    // The timer is read before each frame, so an effect is recorded against the value it had when
    // the frame began.
    const uint16_t timer = static_cast<uint16_t>(slot_get(EMITTER, obj::timer));
    int before = 0;
    for (int n = EFFECT_FIRST; n < 64; ++n) before += slot_get(n, obj::type) == 85u;
    if (run().freed) freed_at = f;
    int after = 0;
    for (int n = EFFECT_FIRST; n < 64; ++n) after += slot_get(n, obj::type) == 85u;
    if (after > before) effect_frames.push_back(timer);
    if (anim_at < 0 && slot_get(EMITTER, obj::anim_script) == rom::EMITTER_ANIM_BLAST) anim_at = timer;
  }
  // Effects appear each time the starting timer is a multiple of 4 from 28 down to 0, which makes
  // eight of them.
  EXPECT_EQ(effect_frames, (std::vector<int>{28, 24, 20, 16, 12, 8, 4, 0}));
  // The blast animation starts with the effect made at timer 16; the next test shows it is skipped
  // when that effect finds no slot.
  EXPECT_EQ(anim_at, 16);
  EXPECT_EQ(freed_at, 31) << "the 32nd frame counting the hit";
  // With random 0 the first effect moves left at -0x2000 per frame.
  EXPECT_EQ(slot_get(EFFECT_FIRST, obj::x_vel), 0xFFFFE000u);
  EXPECT_EQ(slot_get(EFFECT_FIRST, obj::anim_script), PUFF_SCRIPT);
  // The sound is requested only in the frame of the hit.
  EXPECT_EQ(services().sounds.size(), 1u);
}

TEST_F(EmitterTest, AFullEffectPoolSkipsTheExplosionsAndTheBlastAnimation) {
  SlotBuilder(EMITTER).type(EMITTER_TYPE).state(4).timer(16).field(obj::anim_script, rom::EMITTER_ANIM_ALERT);
  fill_slots(EFFECT_FIRST, 63);
  run();
  EXPECT_EQ(slot_get(EMITTER, obj::anim_script), rom::EMITTER_ANIM_ALERT);
  // With no effect slot free the countdown still steps from 16 to 15.
  EXPECT_EQ(slot_get(EMITTER, obj::timer), 15u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
