// The screen-crossing spawner: set-up, what each release writes, its rhythm,
// the failed searches and hook answers that cost a release, the 61 releases
// by kind, and the closing wait.
#include <map>

#include "flyers_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int SPAWNER = 8;
constexpr uint16_t SPAWNER_TYPE = 238;

class CrossingSpawnerTest : public FlyerTest {
 protected:
  // Runs the spawner's handler on slot SPAWNER for `frames` frames; every test reads the released
  // object from the next slot, SPAWNER + 1.
  HandlerRun run(int frames = 1) { return run_handler(at::actor_screen_crossing_spawner, SPAWNER, frames); }
  // A releasing spawner with `left` releases to go and its timer run out.
  void releasing(uint16_t left, int slot_index = SPAWNER) {
    // State 1 with timer 0 makes the very next frame a release frame, so a test can check one
    // release without waiting through set-up or an interval.
    SlotBuilder(slot_index).type(SPAWNER_TYPE).state(1).timer(0).field(crosser::releases_left, left)
        .field(obj::hidden, 1);
  }
};

// States 0 and 0xFFFE both take set-up and leave state + 1 (1 and 0xFFFF). Set-up clears events,
// sets hidden, loads 60 releases and timer 0, and releases nothing in that frame.
TEST_F(CrossingSpawnerTest, SetUpForStateZeroOrNegative) {
  for (uint16_t state : {0x0000, 0xFFFE}) {
    SCOPED_TRACE(state);
    SlotBuilder(SPAWNER).type(SPAWNER_TYPE).state(state).flags(0x53).timer(9);
    run();
    EXPECT_EQ(slot_get(SPAWNER, obj::state), static_cast<uint16_t>(state + 1));
    EXPECT_EQ(ram16(field_addr(SPAWNER, obj::events)), 0u);
    EXPECT_EQ(slot_get(SPAWNER, obj::hidden), 1u);
    EXPECT_EQ(slot_get(SPAWNER, crosser::releases_left), 60u);
    EXPECT_EQ(slot_get(SPAWNER, obj::timer), 0u);
    EXPECT_EQ(slot_get(SPAWNER + 1, obj::type), 0u);
  }
}

// The cases fix the height: the first draw's low byte 0x00..0xBF gives y = 32 + byte (0xBF gives
// 223), and 0xC0..0xFF gives 33 + (byte - 0xC0), so 0xFF gives 96.
TEST_F(CrossingSpawnerTest, EachReleaseTakesItsHeightAndSpeedsFromTwoDraws) {
  struct Case {
    uint16_t first, second;  // random_value after the first and second draw
    int32_t y;
    uint32_t x_vel, y_vel;
  } cases[] = {
      {0x1200, 0x0000, 32, 0xFFFDC000, 0xFFFFF000},
      {0x12BF, 0x4F1F, 223, 0xFFFBD000, 0x00010000},
      {0x12C0, 0x0A05, 33, 0xFFFD7000, 0xFFFF5000},
      {0x12FF, 0x4000, 96, 0xFFFDC000, 0x00001000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    releasing(13);  // 13 & 7 = 5: an ordinary one from the right
    // Presets a fraction of 0x5555 in the target slot so the test can show that only the
    // whole-pixel part of y is written.
    SlotBuilder(SPAWNER + 1).y_fx(0x00005555);
    services().random = {c.first, c.second};
    // Resets the draw count so the two draws of this run take `first` and then `second`.
    services().random_calls = 0;
    ram_w16(ram::random_value, 0x0003);
    run();
    EXPECT_EQ(slot_get(SPAWNER, obj::timer), 8u) << "5 + the value before the draw";
    EXPECT_EQ(slot_get(SPAWNER, crosser::releases_left), 12u);
    EXPECT_EQ(slot_get(SPAWNER + 1, obj::type), 237u);
    // This long spans state and substate, so both must come out cleared.
    EXPECT_EQ(ram32(field_addr(SPAWNER + 1, obj::state)), 0u);
    EXPECT_EQ(slot_get(SPAWNER + 1, obj::x), 336u << 16);
    EXPECT_EQ(slot_get(SPAWNER + 1, obj::y), (static_cast<uint32_t>(c.y) << 16) | 0x5555) << "fraction kept";
    EXPECT_EQ(slot_get(SPAWNER + 1, obj::x_vel), c.x_vel);
    EXPECT_EQ(slot_get(SPAWNER + 1, obj::y_vel), c.y_vel);
    // Exactly one hook call per right-side release, made once x already holds 336.
    ASSERT_EQ(hooks().size(), 1u);
    EXPECT_EQ(hooks()[0].address, 0x03D216u);
    EXPECT_EQ(hooks()[0].x, 336u << 16);
    clear_hooks();
  }
}

// The phase is `left & 7`. 56 gives 0, type 239 with a flat -2 px speed. 58 gives 2, type 237
// entering at -16 px with x_vel negated (0x24000 against 0xFFFDC000) and an extra hook. 57 gives
// 1, the ordinary kind.
TEST_F(CrossingSpawnerTest, TheCountsPhaseChoosesTheKind) {
  struct Case {
    uint16_t left;
    uint16_t type;
    uint32_t x, x_vel, y_vel;
    std::vector<uint32_t> hooks;
  } cases[] = {
      {56, 239, 336u << 16, 0xFFFE0000, 0, {0x03D216}},
      {58, 237, 0xFFF00000, 0x00024000, 0xFFFFF000, {0x03D216, 0x03D2A2}},
      {57, 237, 336u << 16, 0xFFFDC000, 0xFFFFF000, {0x03D216}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    releasing(c.left);
    SlotBuilder(SPAWNER + 1);
    // Two zero draws give the same speeds as the first case of the previous test, so only the
    // phase tells the rows apart.
    services().random = {0, 0};
    services().random_calls = 0;
    clear_hooks();
    run();
    EXPECT_EQ(slot_get(SPAWNER + 1, obj::type), c.type);
    EXPECT_EQ(slot_get(SPAWNER + 1, obj::x), c.x);
    EXPECT_EQ(slot_get(SPAWNER + 1, obj::x_vel), c.x_vel);
    EXPECT_EQ(slot_get(SPAWNER + 1, obj::y_vel), c.y_vel);
    EXPECT_EQ(hook_sites(), c.hooks);
    if (hooks().size() == 2) {
      EXPECT_EQ(hooks()[1].x, 0xFFF00000u) << "the left hook sees the left x";
    }
  }
}

TEST_F(CrossingSpawnerTest, ReleasesComeTimerPlusOneFramesApart) {
  releasing(60);
  services().random = {0x0000, 0x001F, 0x0000, 0x0004, 0x0000};
  ram_w16(ram::random_value, 0);
  std::vector<int> frames;
  for (int f = 1; f <= 59; ++f) {
    run();
    // A release shows as releases_left falling below 60 minus the releases counted so far.
    if (slot_get(SPAWNER, crosser::releases_left) != static_cast<uint32_t>(60 - frames.size())) {
      frames.push_back(f);
      // Emptying the slot lets every release land in SPAWNER + 1 again.
      slot_put(SPAWNER + 1, obj::type, 0);
    }
  }
  // The value left by a release's second draw sets the next interval:
  // 5 + 0, then 5 + 31 (37 frames), then 5 + 4.
  EXPECT_EQ(frames, (std::vector<int>{1, 7, 44, 54}));
}

// Filling 32 slots from SPAWNER + 1 leaves the search no room. The timer is still reloaded (5 + 2
// = 7) and the count kept, so the same release is tried one interval later.
TEST_F(CrossingSpawnerTest, ABlockedReleaseIsRetriedAnIntervalLaterUncounted) {
  // No free slot after the spawner.
  releasing(20);
  fill_slots(SPAWNER + 1, 32);
  ram_w16(ram::random_value, 2);
  run();
  EXPECT_EQ(slot_get(SPAWNER, crosser::releases_left), 20u);
  EXPECT_EQ(slot_get(SPAWNER, obj::timer), 7u);
  EXPECT_TRUE(hooks().empty());

  // The hook takes over at 336: the slot keeps only the cleared state and x.
  struct Case {
    uint16_t left;
    int answer_at;
    uint16_t type;
    uint32_t x, x_vel;
  } cases[] = {{21, 0, 0, 336u << 16, 0}, {18, 1, 237, 0xFFF00000, 0xFFFDC000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    // Wiping RAM stops one case's slot contents from leaking into the next.
    std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
    clear_hooks();
    // The hook answers at the given call. With 21 (phase 5) the only call answers, and the slot
    // keeps its type 0 and x 336. With 18 (phase 2) the second, left-side call answers after type,
    // x and speed are written.
    hook_answer_at_call = c.answer_at;
    releasing(c.left);
    SlotBuilder(SPAWNER + 1).state(7).substate(7);
    services().random = {0, 0};
    services().random_calls = 0;
    run();
    EXPECT_EQ(slot_get(SPAWNER, crosser::releases_left), c.left) << "not counted";
    EXPECT_EQ(slot_get(SPAWNER, obj::state), 1u);
    EXPECT_EQ(slot_get(SPAWNER + 1, obj::type), c.type);
    EXPECT_EQ(ram32(field_addr(SPAWNER + 1, obj::state)), 0u);
    EXPECT_EQ(slot_get(SPAWNER + 1, obj::x), c.x);
    EXPECT_EQ(slot_get(SPAWNER + 1, obj::x_vel), c.x_vel) << "not turned round";
  }
}

// 60 counted down to -1 is 61 releases. Phase 0 falls on 56, 48, ..., 0 (8 times), phase 2 on 58,
// 50, ..., 2 (8 times), and the other 45 are ordinary right-side releases.
TEST_F(CrossingSpawnerTest, SixtyOneReleasesThenItWaitsForTheLaterSlotsToEmpty) {
  releasing(60);
  services().random = {0};
  std::map<std::pair<uint16_t, bool>, int> kinds;  // (type, from the left) -> count
  int frames = 0;
  // The frame cap keeps a spawner that never leaves state 1 from hanging the test.
  while (slot_get(SPAWNER, obj::state) == 1 && frames < 2000) {
    run();
    ++frames;
    if (slot_get(SPAWNER + 1, obj::type) != 0) {
      kinds[{static_cast<uint16_t>(slot_get(SPAWNER + 1, obj::type)), slot_get_signed(SPAWNER + 1, obj::x) < 0}]++;
      slot_put(SPAWNER + 1, obj::type, 0);
    }
  }
  EXPECT_EQ(slot_get(SPAWNER, obj::state), 2u);
  EXPECT_EQ(kinds, (std::map<std::pair<uint16_t, bool>, int>{{{237, false}, 45}, {{237, true}, 8}, {{239, false}, 8}}));
  EXPECT_EQ(slot_get_signed(SPAWNER, crosser::releases_left), -1);

  // While slot 30 is in use the spawner releases nothing and is not freed; once the slot is
  // emptied it frees itself in the next frame.
  fill_slots(30, 30);
  EXPECT_FALSE(run(5).freed);
  EXPECT_EQ(slot_get(SPAWNER + 1, obj::type), 0u) << "no more releases";
  slot_put(30, obj::type, 0);
  EXPECT_TRUE(run().freed);
}

// From slot 31 (30 left, phase 6) it releases into 32. With 32 taken it neither goes on to 33 nor
// spends a release.
TEST_F(CrossingSpawnerTest, InTheLastGeneralSlotItOnlyTriesTheSlotAfter) {
  constexpr int LAST = 31;
  releasing(30, LAST);
  services().random = {0, 0};
  run_handler(at::actor_screen_crossing_spawner, LAST);
  EXPECT_EQ(slot_get(32, obj::type), 237u);

  releasing(30, LAST);
  fill_slots(32, 32, 5);
  run_handler(at::actor_screen_crossing_spawner, LAST);
  EXPECT_EQ(slot_get(32, obj::type), 5u);
  EXPECT_EQ(slot_get(33, obj::type), 0u);
  EXPECT_EQ(slot_get(LAST, crosser::releases_left), 30u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
