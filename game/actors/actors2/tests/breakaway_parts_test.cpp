// The breakaway parts: spinner, debris and blinker.
#include "bodies_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int PART = 30;

class BreakawayPartsTest : public BodiesTest {
 protected:
  void SetUp() override {
    BodiesTest::SetUp();
    use(SVC_RANDOM | SVC_SLOT_CLEARS);
    // Entry k of both frame tables: frame $100 + k (debris $200 + k), facing
    // k, flip 15 - k.
    for (uint32_t k = 0; k < 16; ++k) {
      image().lng(rom::BREAKAWAY_SPINNER_FRAMES + 4 * k, (0x100 + k) << 16 | k << 8 | (15 - k));
      image().lng(rom::BREAKAWAY_DEBRIS_FRAMES + 4 * k, (0x200 + k) << 16 | k << 8 | (15 - k));
    }
    install();
  }
  // The frame table entry shown: -1 when the frame word is not from a table.
  int entry_shown(uint32_t base) {
    // Reads the part's frame word and gives back its offset k from `base`. It also checks that the
    // facing and flip match that same entry, so a wrong table entry cannot pass on its frame word
    // alone.
    uint32_t frame = slot_get(PART, obj::frame);
    if (frame < base || frame >= base + 16) return -1;
    int k = static_cast<int>(frame - base);
    EXPECT_EQ(slot_get(PART, obj::facing), static_cast<uint32_t>(k));
    EXPECT_EQ(slot_get(PART, obj::flip_v), static_cast<uint32_t>(15 - k));
    return k;
  }
};

// The spinner takes bits 4-7 of the phase, and the debris takes the same bits of phase - 8. For
// example, phase $17 gives spinner entry 1 and debris $0F → entry 0. Phase 0 gives debris $FFF8 →
// entry 15. Phase $100 wraps back to entry 0, because only bits 4-7 count.
TEST_F(BreakawayPartsTest, RestingPartsShowTheirPhaseEntry) {
  // phase -> spinner entry ((phase & $F0) >> 4), debris entry (((phase - 8) & $F0) >> 4).
  struct Case { uint16_t phase; int spinner, debris; } cases[] = {
      {0x0000, 0, 15}, {0x0007, 0, 15}, {0x0008, 0, 0}, {0x0017, 1, 0}, {0x0018, 1, 1},
      {0x00F7, 15, 14}, {0x00F8, 15, 15}, {0x0100, 0, 15}, {0xFFF8, 15, 15}};
  for (const Case& c : cases) {
    // State 1 is the resting state. Type 170 runs as the spinner and 171 as the debris, and each
    // gets one frame.
    SlotBuilder(PART).type(170).state(1).field(breakaway::phase, c.phase);
    run_handler(at::actor_breakaway_spinner, PART);
    EXPECT_EQ(entry_shown(0x100), c.spinner) << c.phase;
    SlotBuilder(PART).type(171).state(1).field(breakaway::phase, c.phase);
    run_handler(at::actor_breakaway_debris, PART);
    EXPECT_EQ(entry_shown(0x200), c.debris) << c.phase;
    EXPECT_EQ(slot_get(PART, breakaway::phase), c.phase) << "resting leaves the phase alone";
  }
}

// Each part starts in state 0. Its set-up moves it to state 1 and shows its resting entry in that
// same frame. The spinner's hp of -5 is replaced by 128 and scaled by the fixture's 3/4 stub to
// 96. Phase $30 gives spinner entry 3, and debris ($30 - 8) & $F0 → entry 2.
TEST_F(BreakawayPartsTest, SetUpRestsInTheSameFrame) {
  SlotBuilder(PART).type(170).field(breakaway::phase, 0x30).hp(-5);
  run_handler(at::actor_breakaway_spinner, PART);
  EXPECT_EQ(slot_get(PART, obj::state), 1u);
  EXPECT_EQ(slot_get(PART, obj::flags), 0xD0u);
  EXPECT_EQ(slot_get(PART, obj::hp), 96u) << "128 scaled";
  EXPECT_EQ(entry_shown(0x100), 3);

  SlotBuilder(PART).type(171).field(breakaway::phase, 0x30).flags(0x44);
  run_handler(at::actor_breakaway_debris, PART);
  EXPECT_EQ(slot_get(PART, obj::state), 1u);
  EXPECT_EQ(slot_get(PART, obj::flags), 0x44u) << "the debris keeps its owner's flags";
  EXPECT_EQ(entry_shown(0x200), 2);

  // The blinker has no frame table. It shows frame 218 and flips its hidden byte between 0 and $FF
  // on every frame.
  SlotBuilder(PART).type(172).field(obj::hidden, 0);
  run_handler(at::actor_breakaway_blinker, PART);
  EXPECT_EQ(slot_get(PART, obj::state), 1u);
  EXPECT_EQ(slot_get(PART, obj::frame), 218u);
  EXPECT_EQ(slot_get(PART, obj::hidden), 0xFFu);
  run_handler(at::actor_breakaway_blinker, PART);
  EXPECT_EQ(slot_get(PART, obj::hidden), 0u);
}

// Resting ignores the spinner's hp, even after ten frames at -20. Writing state 2 by hand does
// what the owner does when it lets go. The launch frame also counts as flight frame 1, so the
// velocities already include one step of $3000 off x and $1000 onto y from the (8.0, -3.0) launch.
TEST_F(BreakawayPartsTest, ADestroyedSpinnerRestsUntilItsOwnerLaunchesIt) {
  SlotBuilder(PART).type(170).state(1).flags(0xD0).hp(-20);
  run_handler(at::actor_breakaway_spinner, PART, 10);
  EXPECT_EQ(slot_get(PART, obj::state), 1u);
  EXPECT_EQ(slot_get(PART, obj::flags), 0xD0u);
  EXPECT_EQ(slot_get_signed(PART, obj::hp), -20);
  slot_put(PART, obj::state, 2);
  run_handler(at::actor_breakaway_spinner, PART);
  EXPECT_EQ(slot_get(PART, obj::hp), 0u);
  EXPECT_EQ(slot_get(PART, obj::events), 0u);
  EXPECT_EQ(slot_get(PART, obj::flags), 1u) << "moves, no longer hurts or attackable";
  EXPECT_EQ(slot_get(PART, obj::state), 3u);
  EXPECT_EQ(slot_get(PART, obj::timer), 1u) << "the launch frame is flight frame 1";
  EXPECT_EQ(slot_get(PART, obj::x_vel), 0x00080000u - 0x3000u);
  EXPECT_EQ(slot_get(PART, obj::y_vel), 0xFFFD0000u + 0x1000u);
  EXPECT_EQ(services().random_calls, 0u) << "no random change for the spinner";
}

// The debris and the blinker draw one random number at launch. That number sets the launch
// velocities, which the table pins at the extremes of the number. The launch frame has already
// applied one drag step. Subtracting the stored drag therefore gives the velocity before that
// step. The drag always has the opposite sign to its velocity.
TEST_F(BreakawayPartsTest, DebrisAndBlinkerLaunchWithARandomChangeAndDrag) {
  // random number -> x_vel, y_vel after the launch (before the first drag step).
  struct Case { uint16_t r; uint32_t x_vel, y_vel; } cases[] = {
      {0x1234, 0x00062468, 0xFFFCE600}, {0x2000, 0x00084000, 0xFFFCE000},
      {0x0000, 0x00060000, 0xFFFCE000}, {0xFFFF, 0x0009FFFE, 0xFFFD1E00},
      {0xDFFF, 0x0007BFFE, 0xFFFD1E00}};
  for (uint32_t handler : {at::actor_breakaway_debris, at::actor_breakaway_blinker}) {
    for (const Case& c : cases) {
      services().random = {c.r};
      services().random_calls = 0;
      SlotBuilder(PART).type(171).state(2).flags(0xD0).timer(77);
      run_handler(handler, PART);
      EXPECT_EQ(services().random_calls, 1u);
      uint32_t xd = slot_get(PART, breakaway::x_drag), yd = slot_get(PART, breakaway::y_drag);
      EXPECT_EQ(slot_get(PART, obj::x_vel) - xd, c.x_vel) << std::hex << c.r;
      EXPECT_EQ(slot_get(PART, obj::y_vel) - yd, c.y_vel) << std::hex << c.r;
      EXPECT_EQ(slot_get(PART, obj::flags), 1u);
      EXPECT_EQ(slot_get(PART, obj::timer), 1u);
      EXPECT_EQ(slot_get(PART, obj::state), 3u);
      if (c.r == 0x1234) {
        EXPECT_EQ(xd, 0xFFFFCEDDu);
        EXPECT_EQ(yd, 0x000018D0u);
      }
      if (c.r == 0xFFFF) {
        EXPECT_EQ(xd, 0xFFFFB001u);
        EXPECT_EQ(yd, 0x00001710u);
      }
    }
  }
}

TEST_F(BreakawayPartsTest, FlightSpinsStepsTheVelocitiesAndEndsOnTheHundredAndEightiethFrame) {
  services().random = {0x1234};
  SlotBuilder(PART).type(171).state(2).field(breakaway::phase, 0);
  ram_w16(ram::random_value, 0x0001);  // the stand-in draws $1234: & 7 = 4, no cartridge call
  HandlerRun first = run_handler(at::actor_breakaway_debris, PART);
  EXPECT_FALSE(first.freed);
  EXPECT_EQ(calls_to(at::breakaway_debris_rest), 1);
  EXPECT_EQ(a1_at(at::breakaway_debris_rest).front(), reg(PART));
  EXPECT_EQ(slot_get(PART, breakaway::phase), 8u);
  EXPECT_EQ(slot_get(PART, obj::x_vel), 0x00062468u + 0xFFFFCEDDu);
  EXPECT_EQ(slot_get(PART, obj::y_vel), 0xFFFCE600u + 0x000018D0u);

  // One more frame by hand, then the rest of the flight: the drag keeps its
  // rate after the velocity passes zero.
  run_handler(at::actor_breakaway_debris, PART);
  // After two flight frames, x_vel holds the launch value plus twice the same drag.
  EXPECT_EQ(slot_get(PART, obj::x_vel), 0x00062468u + 2 * 0xFFFFCEDDu);
  HandlerRun rest = run_handler(at::actor_breakaway_debris, PART, 400);
  EXPECT_EQ(rest.frames, 178) << "freed on flight frame 180";
  EXPECT_TRUE(rest.freed);
  EXPECT_EQ(calls_to(at::breakaway_debris_rest), 179);
  EXPECT_EQ(calls_to(at::breakaway_flight_017f32), 0);
}

// The spinner has its own cartridge flight routine, and the debris and blinker share one. The
// flight calls that routine only when the low three bits of the random value in RAM are zero:
// $0008 and $FFF8 call it, and $0007 and $0001 do not.
TEST_F(BreakawayPartsTest, FlightCallsTheCartridgeRoutineWhenRandomAllows) {
  struct Case { uint32_t handler, routine; } cases[] = {
      {at::actor_breakaway_spinner, at::breakaway_spinner_flight_017f20},
      {at::actor_breakaway_debris, at::breakaway_flight_017f32},
      {at::actor_breakaway_blinker, at::breakaway_flight_017f32}};
  for (const Case& c : cases) {
    for (uint16_t r : {0x0008, 0x0007, 0xFFF8, 0x0001}) {
      clear_calls();
      SlotBuilder(PART).type(171).state(3).timer(10);
      ram_w16(ram::random_value, r);
      run_handler(c.handler, PART);
      EXPECT_EQ(calls_to(c.routine), (r & 7) == 0 ? 1 : 0) << std::hex << c.handler << " " << r;
    }
  }
}

// The spinner launches with no random change, so the zero crossings can be counted exactly. x_vel
// is 8.0 - n × $3000, which is still positive at n = 42 and negative at n = 43. y_vel is -3.0 + n
// × $1000, which reaches exactly 0 at n = 48. At that point the phase is 48 × 8 and 132 frames of
// the 180 remain.
TEST_F(BreakawayPartsTest, SpinnerVelocitiesPassZeroOnSchedule) {
  SlotBuilder(PART).type(170).state(2);
  ram_w16(ram::random_value, 1);
  run_handler(at::actor_breakaway_spinner, PART, 42);
  EXPECT_GT(slot_get_signed(PART, obj::x_vel), 0);
  run_handler(at::actor_breakaway_spinner, PART);
  EXPECT_LT(slot_get_signed(PART, obj::x_vel), 0) << "after 43 flight frames";
  run_handler(at::actor_breakaway_spinner, PART, 4);
  EXPECT_LT(slot_get_signed(PART, obj::y_vel), 0);
  run_handler(at::actor_breakaway_spinner, PART);
  EXPECT_EQ(slot_get(PART, obj::y_vel), 0u) << "after 48 flight frames";
  EXPECT_EQ(calls_to(at::breakaway_spinner_rest), 48);
  EXPECT_EQ(slot_get(PART, breakaway::phase), 48u * 8);
  HandlerRun rest = run_handler(at::actor_breakaway_spinner, PART, 400);
  EXPECT_EQ(rest.frames, 180 - 48);
  EXPECT_TRUE(rest.freed);
}

// The hidden byte and frame 218 stay fixed through the flight in both cases, so a blinker launched
// hidden never shows. The part lasts 179 frames and is freed on the 180th.
TEST_F(BreakawayPartsTest, ABlinkerLaunchedHiddenFliesUndrawn) {
  for (uint8_t hidden : {0xFF, 0x00}) {
    SlotBuilder(PART).type(172).state(2).field(obj::hidden, hidden).frame(218);
    services().random = {0x0001};
    HandlerRun r = run_handler(at::actor_breakaway_blinker, PART, 179);
    EXPECT_FALSE(r.freed);
    EXPECT_EQ(slot_get(PART, obj::hidden), hidden);
    EXPECT_EQ(slot_get(PART, obj::frame), 218u);
    EXPECT_EQ(slot_get(PART, breakaway::phase), 0u) << "the blinker does not spin";
    EXPECT_TRUE(run_handler(at::actor_breakaway_blinker, PART).freed);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
