// The handler on word +80: each behaviour through the cartridge's table, the
// lives of the timed ones, the flicker and the box tests.
#include "flyer_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using S = std::vector<uint16_t>;
constexpr int OBJ = FLYER_OBJ;
// The only free slot offered to the quake for its pieces.
constexpr int PIECE = 30;
// Behaviour numbers, stored in the object's timer field, index the handler's table from 0.
enum : uint16_t { TRAIL, STILL, FLICKER, PHASE, HOVER, EMITTER, ONE, QUAKE };

class Word80Test : public FlyerFamilyTest {
 protected:
  void SetUp() override {
    FlyerFamilyTest::SetUp();
    // Fourteen entries; the last six repeat entry 1, STILL's address, so behaviour values 8 to 13
    // reach the same routine as STILL.
    image().state_table(rom::WORD80_BEHAVIOUR_TABLE, {0x024ACC, 0x024AF8, 0x024AFA, 0x024B0E, 0x024B14, 0x024B1A,
                                                      0x024B3A, 0x024B48, 0x024AF8, 0x024AF8, 0x024AF8, 0x024AF8,
                                                      0x024AF8, 0x024AF8});
  }
  // Runs the handler on OBJ for the given number of frames with movement off; the returned run
  // reports whether the object was freed.
  HandlerRun run(int frames = 1) { return run_handler(at::actor_dispatch_word80, OBJ, frames, ManagerRegs{.move = false}); }
};

// Only a screen_y above 480 frees a trail, including 0x7FFF. Far or negative x and a negative y do
// not. The effect test receives counter & 15 on every frame.
TEST_F(Word80Test, TrailIsFreedOnlyBelowTheBottomBound) {
  struct Case {
    int16_t screen_x, screen_y;
    uint16_t counter;
    bool freed;
  } cases[] = {{200, 480, 16, false}, {200, 481, 16, true}, {2000, 200, 1, false}, {-50, 200, 2, false},
               {200, -300, 3, false}, {200, 0x7FFF, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen_x << "," << c.screen_y);
    every16_d0.clear();
    SlotBuilder(OBJ).type(73).timer(TRAIL).field(obj::screen_x, static_cast<uint16_t>(c.screen_x))
        .field(obj::screen_y, static_cast<uint16_t>(c.screen_y)).field(obj::hidden, 5);
    frame(c.counter);
    EXPECT_EQ(run().freed, c.freed);
    EXPECT_EQ(every16_d0, S{static_cast<uint16_t>(c.counter & 15)}) << "its effect test runs every frame";
    if (!c.freed) {
      // hidden is set from the counter's low bit: an odd counter gives 0 and an even one gives 1.
      EXPECT_EQ(slot_get(OBJ, obj::hidden), (c.counter & 1) ? 0u : 1u);
    }
  }
}

TEST_F(Word80Test, StillFlickerAndHandOvers) {
  SlotBuilder(OBJ).type(73).timer(STILL).field(obj::hidden, 5);
  const RamSnapshot before = ram_snapshot();
  // STILL changes no RAM outside the stack over three frames.
  run(3);
  EXPECT_TRUE(ram_changes_outside(before, {STACK_BYTES}).empty());

  for (uint16_t counter : {4, 7}) {
    SlotBuilder(OBJ).type(73).timer(FLICKER).field(obj::hidden, 5);
    frame(counter);
    run();
    EXPECT_EQ(slot_get(OBJ, obj::hidden), (counter & 1) ? 0u : 1u);
  }

  struct Case {
    uint16_t behaviour;
    uint32_t target;
  } cases[] = {{PHASE, at::actor_phase_object}, {HOVER, at::actor_hover_signal_handler}};
  for (const Case& c : cases) {
    clear_calls();
    SlotBuilder(OBJ).type(73).timer(c.behaviour);
    call_on(at::actor_dispatch_word80, OBJ);
    // PHASE and HOVER each make exactly one call, to their target, with A1 holding the object's
    // address.
    ASSERT_EQ(call_addresses(), std::vector<uint32_t>{c.target});
    EXPECT_EQ(calls()[0].cpu.a[1], 0xFF000000u | slot::address(OBJ));
    EXPECT_EQ(calls()[0].return_pc, 0x000106u) << "a tail jump";
  }
}

TEST_F(Word80Test, EmitterLives48FramesWithEffectsOnEighthFrames) {
  SlotBuilder(OBJ).type(73).timer(EMITTER);
  int frames = 0;
  S effects;
  // The frame counter starts at 1 and rises each frame until the emitter frees itself, with a
  // limit of 100 frames.
  for (uint16_t counter = 1; slot_get(OBJ, obj::type) != 0 && frames < 100; ++counter) {
    frame(counter);
    puff_d0.clear();
    run();
    ++frames;
    for (uint16_t d0 : puff_d0)
      if (d0 == 0) effects.push_back(counter);
  }
  EXPECT_EQ(frames, 48);
  // Effects (puffs with D0 = 0) fall on counters that are multiples of 8.
  EXPECT_EQ(effects, (S{8, 16, 24, 32, 40})) << "none on the 48th frame, which frees it";
}

TEST_F(Word80Test, OneEffectThenFreed) {
  SlotBuilder(OBJ).type(73).timer(ONE);
  frame(5);
  // ONE gives its single effect and is freed in the same frame.
  EXPECT_TRUE(run().freed);
  EXPECT_EQ(puff_d0, S{0});
}

TEST_F(Word80Test, QuakeShakesAndSprays128Frames) {
  SlotBuilder(OBJ).type(73).timer(QUAKE).x(300).y(200);
  int frames = 0, pieces = 0;
  std::vector<int> sound_frames;
  while (slot_get(OBJ, obj::type) != 0 && frames < 200) {
    // The shake amplitudes and sounds are cleared before each frame, so the checks below see only
    // that frame's writes.
    ram_w16(ram::shake_a_amplitude, 0);
    ram_w16(ram::shake_b_amplitude, 0);
    services().sounds.clear();
    SlotBuilder{PIECE};
    // PIECE is rebuilt and offered as the only free slot before each frame.
    services().free_slots = {PIECE};
    // The counter passed is the number of frames already run, so sounds on counters 0 and 64
    // appear as frames 1 and 65.
    frame(static_cast<uint16_t>(frames));
    run();
    ++frames;
    if (!services().sounds.empty()) {
      EXPECT_EQ(services().sounds, S{0x028B});
      sound_frames.push_back(frames);
    }
    const bool alive = slot_get(OBJ, obj::type) != 0;
    // Both amplitudes are 8 on every frame except the one that frees the quake.
    EXPECT_EQ(ram16(ram::shake_a_amplitude), alive ? 8u : 0u) << frames;
    EXPECT_EQ(ram16(ram::shake_b_amplitude), alive ? 8u : 0u) << frames;
    if (slot_get(PIECE, obj::type) == 72) ++pieces;
  }
  EXPECT_EQ(frames, 128);
  // 127 pieces over 128 frames: one frame spawns no type-72 piece.
  EXPECT_EQ(pieces, 127);
  EXPECT_EQ(sound_frames, (std::vector<int>{1, 65}));
}

TEST_F(Word80Test, BoxTestFlagsEachSideAndCountsBoundsAsInside) {
  struct Case {
    int16_t x, y;
    uint32_t left, right, above, below;
  } cases[] = {
      {96, 96, 0, 0, 0, 0},   {480, 480, 0, 0, 0, 0}, {95, 200, 1, 0, 0, 0}, {481, 200, 0, 1, 0, 0},
      {200, 95, 0, 0, 1, 0},  {200, 481, 0, 0, 0, 1}, {-1, -1, 1, 0, 1, 0},  {-32768, 32767, 1, 0, 0, 1},
  };
  // Both bound pairs are 96 and 480 here. A coordinate equal to a bound counts as inside. The
  // inputs compare as signed, so -1 and -32768 fall below 96.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    cpu().d[0] = 0xFFFF0060;  // only the words count
    cpu().d[1] = 0x000101E0;
    cpu().d[2] = 96;
    cpu().d[3] = 480;
    // A5 and A6 take the coordinates sign-extended to 32 bits.
    cpu().a[5] = static_cast<uint32_t>(static_cast<int32_t>(c.x));
    cpu().a[6] = static_cast<uint32_t>(static_cast<int32_t>(c.y));
    call(at::actor_box_test);
    EXPECT_EQ(cpu().d[4], c.left);
    EXPECT_EQ(cpu().d[5], c.right);
    EXPECT_EQ(cpu().d[6], c.above);
    EXPECT_EQ(cpu().d[7], c.below);
  }
  // The screen form takes the object's sprite position, sign-extended.
  SlotBuilder(OBJ).type(73).field(obj::screen_x, 0xFFF0).field(obj::screen_y, 500);
  call_on(at::actor_screen_box_test, OBJ);
  EXPECT_EQ(cpu().a[5], 0xFFFFFFF0u);
  EXPECT_EQ(cpu().a[6], 500u);
  // 0xFFF0 is -16, below 96, so D4 is set; 500 is above 480, so D7 is set.
  EXPECT_EQ(cpu().d[4], 1u);
  EXPECT_EQ(cpu().d[7], 1u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
