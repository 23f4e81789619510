// The cue set piece's timeline: the hit goal by difficulty, the cue times
// and the clock's wrap, which cues pause it and the dropped hit cue, the
// wait for the signal; and the group set-up.
#include "cue_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace cue_test;

// Slot index that every timeline object in these tests occupies, apart from the controller's slot
// 3 in the shared fixture.
constexpr int TIMELINE = 4;

class TimelineTest : public CueTest {
 protected:
  // Writes entry i's time to TIMELINE_CUE_TIMES + i and its cue to TIMELINE_CUE_VALUES + i in list
  // order, so the first pair is entry 0; nothing marks the table's end.
  void set_cues(std::initializer_list<std::pair<uint8_t, uint8_t>> entries) {
    uint32_t i = 0;
    for (auto [time, cue] : entries) {
      image().byte(rom::TIMELINE_CUE_TIMES + i, time).byte(rom::TIMELINE_CUE_VALUES + i, cue);
      ++i;
    }
  }
  // Runs one timeline frame: the kept slot holds whatever earlier set-up or frames left there,
  // with only its type and state forced before the routine is called on it.
  void frame(uint32_t state) {
    SlotBuilder(TIMELINE, SlotBuilder::keep).type(201).state(state);
    call_on(at::actor_set_piece_timeline, TIMELINE);
  }
};

// The fixture's scale stub gives the goal as 12 x (k + 1) / 4: 12 for k 3, 6 for k 1, 3 for k 0;
// 0xFFFF hits reads as -1 and so stays below any goal.
TEST_F(TimelineTest, HitGoalIsTwelveScaledByDifficulty) {
  struct Case {
    uint16_t factor, hits;
    bool reached;
  } cases[] = {{3, 11, false}, {3, 12, true}, {3, 40, true}, {1, 5, false}, {1, 6, true}, {0, 3, true},
               {0, 2, false}, {3, 0xFFFF, false}};  // the compare is signed
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.factor << " " << c.hits);
    hit_point_factor = c.factor;
    ram_w16(cue_work::hits, c.hits);
    ram_w16(cue_work::goal_reached, 0);
    // Clearing the call record makes back() at the end of the case the last call of this frame
    // alone.
    clear_calls();
    SlotBuilder(TIMELINE).type(201).state(0);
    frame(0);
    EXPECT_EQ(slot_get(TIMELINE, obj::hidden), 1u);
    EXPECT_EQ(ram16(ram::scaled_hit_points), 12u * (c.factor + 1u) / 4u);
    EXPECT_EQ(ram16(cue_work::goal_reached), c.reached ? 1u : 0u);
    EXPECT_EQ(ram16(cue_work::hits), c.reached ? 0u : c.hits);
    // The goal state is set before the dispatch and runs in that frame.
    EXPECT_EQ(slot_get(TIMELINE, obj::state), c.reached ? 4u : 1u);
    EXPECT_EQ(call_addresses().back() == TIMELINE_GOAL, c.reached);
  }
}

// Listening frames: clock and index before, cue posted → what one frame
// leaves.
TEST_F(TimelineTest, ListeningPostsCuesInOrderAndPausesOnTheObjectCues) {
  // Entry 4's time 126 is never a clock value after a tick, because the clock goes from 125 to 56,
  // yet the wrap frame still posts its cue; entry 5's time 60 counts only once the index reaches
  // 5.
  set_cues({{5, 1}, {6, 10}, {7, 9}, {8, 11}, {126, 3}, {60, 4}});
  struct Case {
    const char* what;
    uint8_t clock, index;
    uint16_t cue_before, hits;
    uint8_t clock_after, index_after;
    uint16_t cue_after;
    uint32_t state_after;
  } cases[] = {
      {"no time yet", 3, 0, 0, 0, 4, 0, 0, 2},
      {"cue 1 pauses", 4, 0, 0, 0, 5, 1, 1, 3},
      {"cue 10 keeps listening", 5, 1, 0, 0, 6, 2, 10, 2},
      {"cue 9 replaces an unconsumed cue", 6, 2, 10, 0, 7, 3, 9, 2},
      {"cue 11 with few hits pauses", 7, 3, 0, 10, 8, 4, 11, 3},
      {"cue 11 with 11 hits is dropped", 7, 3, 0, 11, 8, 4, 0, 2},
      {"a later entry's time does not move the index", 59, 0, 0, 0, 60, 0, 0, 2},
      {"an earlier cue still posted pauses again", 20, 4, 2, 0, 21, 4, 2, 3},
      {"the wrap frame still posts its cue", 125, 4, 0, 0, 56, 0, 3, 3},
      {"the wrap without a cue", 125, 5, 0, 0, 56, 0, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ram_w8(cue_work::clock, c.clock);
    ram_w8(cue_work::cue_index, c.index);
    ram_w16(cue_work::cue, c.cue_before);
    ram_w16(cue_work::hits, c.hits);
    // A non-zero signal lets the last check tell a pause, which zeroes it, from a frame that
    // leaves it as it was.
    ram_w16(cue_work::signal, 0x55);
    // The two cue-11 cases differ only in hits, 10 against 11, with the factor fixed at 3.
    hit_point_factor = 3;
    SlotBuilder(TIMELINE).type(201).state(2);
    frame(2);
    EXPECT_EQ(ram8(cue_work::clock), c.clock_after);
    EXPECT_EQ(ram8(cue_work::cue_index), c.index_after);
    EXPECT_EQ(ram16(cue_work::cue), c.cue_after);
    EXPECT_EQ(slot_get(TIMELINE, obj::state), c.state_after);
    EXPECT_EQ(ram16(cue_work::signal), c.state_after == 3 ? 0u : 0x55u) << "the pause clears the signal";
  }
}

TEST_F(TimelineTest, ClockCountsSeventyFramesPerLaterPass) {
  set_cues({{2, 9}});
  SlotBuilder(TIMELINE).type(201).state(2);
  std::vector<uint8_t> seen;
  for (int f = 0; f < 126 + 70; ++f) {
    // Each frame starts with no cue posted, so an earlier one cannot stay posted.
    ram_w16(cue_work::cue, 0);
    frame(2);
    seen.push_back(ram8(cue_work::clock));
  }
  // From clock 0 the first frame leaves 1 and frame 125 leaves 125; the next frame leaves 56
  // rather than 126, so each later pass counts 56 to 125, 70 frames, and seen[195] is back at 56.
  EXPECT_EQ(seen[0], 1u);
  EXPECT_EQ(seen[124], 125u);
  EXPECT_EQ(seen[125], 56u);
  EXPECT_EQ(seen[126], 57u);
  EXPECT_EQ(seen[194], 125u);
  EXPECT_EQ(seen[195], 56u);
}

// Non-zero signals 1 and 7 keep the timeline in state 3; only a zero signal sends it back to state
// 2, and the clock holds at 40 throughout.
TEST_F(TimelineTest, PausedTimelineListensAgainOnceTheSignalIsClear) {
  SlotBuilder(TIMELINE).type(201).state(3);
  ram_w8(cue_work::clock, 40);
  for (uint16_t signal : {1, 7, 0}) {
    ram_w16(cue_work::signal, signal);
    frame(3);
    EXPECT_EQ(slot_get(TIMELINE, obj::state), signal ? 3u : 2u) << signal;
    EXPECT_EQ(ram8(cue_work::clock), 40u) << "the clock stands while paused";
  }
}

TEST_F(TimelineTest, GroupSetUpClearsTheWorkAreaAndMakesTheHiddenPair) {
  // 72 bytes of the work area are filled with a marker, but only the first 68 are expected
  // cleared, so the word at +68 shows where the clear stops.
  for (uint32_t a = cue_work::BASE; a < cue_work::BASE + 72; a += 2) ram_w16(a, 0x5A5A);
  // Slots 7 and 8 start with unrelated contents to show that the set-up rebuilds them whole, down
  // to x and hp.
  for (int n : {7, 8}) SlotBuilder(n).type(0x66).state(4).pos(300, 40).hp(-3);
  call(at::actor_setup_group_c400);
  for (uint32_t a = cue_work::BASE; a < cue_work::BASE + 68; a += 2) {
    EXPECT_EQ(ram16(a), 0u) << std::hex << a;
  }
  EXPECT_EQ(ram16(cue_work::BASE + 68), 0x5A5Au);
  struct Made {
    int slot;
    uint32_t type;
  } made[] = {{7, 0x4B}, {8, 0x4A}};
  for (const Made& m : made) {
    SCOPED_TRACE(m.slot);
    EXPECT_EQ(slot_get(m.slot, obj::type), m.type);
    EXPECT_EQ(slot_get(m.slot, obj::frame), 0x39u);
    EXPECT_EQ(slot_get(m.slot, obj::priority), 0xFFu);
    EXPECT_EQ(slot_get(m.slot, obj::hidden), 1u);
    EXPECT_EQ(slot_get(m.slot, obj::timer), 1u);
    EXPECT_EQ(slot_get(m.slot, obj::events), 0u);
    EXPECT_EQ(slot_get(m.slot, obj::flags), 1u);
    EXPECT_EQ(slot_get(m.slot, obj::state), 0u);
    EXPECT_EQ(slot_get(m.slot, obj::x), 0u);
    EXPECT_EQ(slot_get(m.slot, obj::hp), 0u);
  }
  // The set-up leaves A2 at the group base $FFC400; the top byte is masked off before the compare.
  EXPECT_EQ(cpu().a[2] & 0xFFFFFF, 0xFFC400u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
