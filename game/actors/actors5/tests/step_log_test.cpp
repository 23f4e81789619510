// The step log: recording with its wrap, fetching n entries back, the
// followers' replay and advance, and the leaders' placement on their parent.
#include "step_fixture.h"

namespace steps {
namespace {
namespace VXM_TEST_FILE {

// Slot indices: the step object, the parent whose address run() puts in A2, and a second leader.
constexpr int OBJ = 20, PARENT = 19, OTHER = 21;

class StepLogTest : public StepTest {
 protected:
  void SetUp() override {
    StepTest::SetUp();
    // Every test starts from a cleared log with a count of zero.
    call(at::actor_clear_work_2870);
  }
  void run(uint32_t entry, int obj = OBJ) {
    // The parent's address is given a 0xFF high byte, the same form the dispatch test uses for A1.
    cpu().a[2] = 0xFF000000u | slot::address(PARENT);
    call_on(entry, obj);
  }
  uint8_t entry(int i) { return ram8(ram::step_log + i); }
  void set_count(uint8_t n) { ram_w8(ram::step_log_count, n); }
};

// Record stores obj.step at step_log[count], then increments the count as a byte, so a count of
// 255 writes entry 255 and wraps to 0. The zero byte after the count shows the count is written as
// a byte, not a word.
TEST_F(StepLogTest, RecordWritesAtTheCountAndWrapsAfter255) {
  struct Case {
    uint8_t count, step;
  } cases[] = {{0, 0x12}, {7, 0xFE}, {255, 0x34}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.count));
    set_count(c.count);
    SlotBuilder(OBJ).field(obj::step, c.step);
    run(at::actor_step_log_record);
    EXPECT_EQ(entry(c.count), c.step);
    EXPECT_EQ(ram8(ram::step_log_count), (c.count + 1) & 0xFF);
    EXPECT_EQ(ram8(ram::step_log_count + 1), 0) << "the byte after the count is not written";
  }
}

TEST_F(StepLogTest, FetchReadsTheEntryNRecordingsBack) {
  // Entry i holds i ^ 0x5A, so the value read back reveals which index was read.
  for (int i = 0; i < 256; ++i) ram_w8(ram::step_log + i, i ^ 0x5A);
  struct Case {
    const char* name;
    uint32_t entry;
    uint8_t count, delay;
    int index;
  } cases[] = {
      {"last", at::actor_step_log_fetch_last, 10, 99, 9},
      {"last, across the wrap", at::actor_step_log_fetch_last, 0, 99, 255},
      {"delayed 5 from 3", at::actor_step_log_fetch_delayed, 3, 5, 254},
      {"delay 0 reads the write position", at::actor_step_log_fetch_delayed, 40, 0, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    set_count(c.count);
    SlotBuilder(OBJ).field(obj::step_delay, c.delay).field(obj::counter, 0x30);
    run(c.entry);
    EXPECT_EQ(slot_get(OBJ, obj::step), static_cast<uint32_t>(c.index ^ 0x5A));
    EXPECT_EQ(cpu().d[1] & 0xFFFF, static_cast<uint32_t>(c.index));
    EXPECT_EQ(slot_get(OBJ, obj::counter), 0x30u) << "a fetch does not advance";
  }
}

TEST_F(StepLogTest, FollowersAdvanceByTheStepTheyFetch) {
  struct Case {
    const char* name;
    uint32_t entry;
    uint8_t counter_after, phase;
    uint16_t frame;
    uint8_t facing;
  } cases[] = {
      {"replay last", at::actor_step_log_replay_last, 0x23, 0, 0x10, 9},
      {"replay delayed", at::actor_step_log_replay_delayed, 0x25, 0, 0x10, 9},
      {"follow last", at::actor_step_log_follow_last, 0x23, 0x23, 0x33, 1},
      {"follow delayed", at::actor_step_log_follow_delayed, 0x25, 0x25, 0x35, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With a count of 5, the last entry is 4 (step 3). Delay 2 reads entry 5 - 2 = 3 (step 5).
    ram_w8(ram::step_log + 3, 5);  // two back
    ram_w8(ram::step_log + 4, 3);  // last
    set_count(5);
    SlotBuilder(OBJ).field(obj::counter, 0x20).field(obj::step_delay, 2).field(obj::facing, 9).field(obj::phase, 7);
    run(c.entry);
    // The counter gains the fetched step: 0x20 + 3 = 0x23 and 0x20 + 5 = 0x25.
    EXPECT_EQ(slot_get(OBJ, obj::counter), c.counter_after);
    // Replays reset phase to 0, while follows set it to the new counter. The expected frames equal
    // FRAME_LIST at that phase: 0x10 + 0 and 0x10 + 0x23 or 0x25.
    EXPECT_EQ(slot_get(OBJ, obj::phase), c.phase);
    EXPECT_EQ(slot_get(OBJ, obj::frame), c.frame);
    // Replays keep the preset facing of 9; follows set it to 1 in both cases.
    EXPECT_EQ(slot_get(OBJ, obj::facing), c.facing);
  }
  // Before anything was recorded a follower fetches 0 and stands still.
  call(at::actor_clear_work_2870);
  SlotBuilder(OBJ).field(obj::counter, 0x20).field(obj::step, 4);
  run(at::actor_step_log_replay_last);
  EXPECT_EQ(slot_get(OBJ, obj::counter), 0x20u);
  // With the count at 0, the fetch reads entry 255, which the clear zeroed, so the step becomes 0
  // and the counter does not move.
  EXPECT_EQ(slot_get(OBJ, obj::step), 0u);
}

TEST_F(StepLogTest, LeadersTakeTheParentsPixelsRecordAndAdvance) {
  // Each fixed-point position's high word is taken from the parent and its low word kept from the
  // object: 0x0123 and 0xAAAA give 0x0123AAAA.
  SlotBuilder(PARENT).x_fx(0x01234444).y_fx(0x05676666);
  struct Case {
    const char* name;
    uint32_t entry;
    uint8_t recorded, counter_after;
  } cases[] = {
      // The plain leader records and adds its own step.
      {"lead", at::actor_step_lead, 6, 0x46},
      // The picking leader records last frame's step, then adds the one
      // the thresholds pick now (2, the counter lying below them).
      {"lead and pick", at::actor_step_lead_pick, 6, 0x42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    set_count(0);
    SlotBuilder(OBJ)
        .x_fx(0x0000AAAA)
        .y_fx(0x0000BBBB)
        .field(obj::counter, 0x40)
        .field(obj::step, 6)
        .field(obj::step_low, 0x50)
        .field(obj::step_high, 0x60)
        .field(obj::step_below, 2);
    run(c.entry);
    EXPECT_EQ(slot_get(OBJ, obj::x), 0x0123AAAAu);
    EXPECT_EQ(slot_get(OBJ, obj::y), 0x0567BBBBu);
    EXPECT_EQ(entry(0), c.recorded);
    EXPECT_EQ(ram8(ram::step_log_count), 1);
    EXPECT_EQ(slot_get(OBJ, obj::counter), c.counter_after);
    EXPECT_EQ(slot_get(OBJ, obj::frame), 0x10u);
    // Both leaders return with Z clear.
    EXPECT_FALSE(z());
  }
}

// Each lead records at the current count, then increments it, so the two leaders fill entries 0
// and 1. fetch_last then reads entry count - 1 = 1, the second leader's step.
TEST_F(StepLogTest, TwoLeadersInAFrameWriteConsecutiveEntries) {
  set_count(0);
  SlotBuilder(OBJ).field(obj::step, 3);
  SlotBuilder(OTHER).field(obj::step, 8);
  run(at::actor_step_lead, OBJ);
  run(at::actor_step_lead, OTHER);
  EXPECT_EQ(entry(0), 3);
  EXPECT_EQ(entry(1), 8);
  SlotBuilder(OBJ).field(obj::counter, 0);
  run(at::actor_step_log_fetch_last);
  EXPECT_EQ(slot_get(OBJ, obj::step), 8u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;
}  // namespace steps
