// Counter setters and copies: fixed directions, the predecessor's direction
// straight on or at a right angle, the step log's first byte, and the mirror
// flag taken from the predecessor's direction.
#include <vector>

#include "arm_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace arm_test;

class ArmCounterSettersTest : public ArmStepTest {};

// Each case runs one entry on a fresh part. The fixed setters write 0xC0, 0xA0 or 0xE0 whatever
// the predecessor holds. 026dba and 026fa8 copy the predecessor's counter straight (0x37 stays
// 0x37). 026f96 turns it back a right angle (0x20 - 0x40 = 0xE0). 026fb6 turns it on a right angle
// (0xF0 + 0x40 = 0x130, kept as 0x30).
TEST_F(ArmCounterSettersTest, EachEntrySetsTheCounterAndPlacesAtItsRadius) {
  enum { NONE = 0 };
  struct Case {
    uint32_t entry;
    uint8_t pred_counter;
    uint8_t counter;
    // Radius the entry loads into D3 before placing, or NONE when it only sets the counter and
    // must leave D3 and the position alone.
    uint32_t radius;  // NONE: not placed
  } cases[] = {
      {at::actor_counter_set, 0x20, 0xC0, NONE},
      {at::actor_counter_set_026db2, 0x20, 0xC0, NONE},
      {at::actor_counter_set_place_026c6e, 0x20, 0xC0, 2},
      {at::actor_counter_set_place_026e22, 0x20, 0xA0, 4},
      {at::actor_counter_set_place_026e2e, 0x20, 0xE0, 4},
      {at::actor_counter_from_predecessor_026dba, 0x37, 0x37, 4},
      {at::actor_counter_from_predecessor_026fa8, 0x37, 0x37, 4},
      {at::actor_counter_from_predecessor_026f96, 0x20, 0xE0, 4},
      {at::actor_counter_from_predecessor_026fb6, 0xF0, 0x30, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    SlotBuilder(PRED).type(73).pos(1000, 500).field(obj::counter, c.pred_counter);
    // The placement follows the predecessor's counter, not the value just set.
    const auto placed = placed_at(c.radius);
    // 0x55 matches no expected counter, so a missing write shows.
    SlotBuilder(PART).type(73).pos(3, 3).field(obj::counter, 0x55);
    // Sentinel: non-placing entries must keep it, and placing ones must replace it with their
    // radius.
    cpu().d[3] = 0x77;
    step(c.entry);
    EXPECT_EQ(counter(PART), c.counter);
    if (c.radius == NONE) {
      EXPECT_EQ(slot_x(PART), 3);
      EXPECT_EQ(cpu().d[3], 0x77u);
      // Every non-placing case writes 0xC0, whose top bit is set, so of the low four flags only N
      // is expected.
      EXPECT_EQ(cpu().sr & 0x0F, static_cast<uint16_t>(SR_N));
    } else {
      EXPECT_EQ(cpu().d[3], c.radius);
      EXPECT_EQ(slot_x(PART), placed.first);
      EXPECT_EQ(slot_y(PART), placed.second);
    }
  }
}

// The straight copy must not pass through D0, while 026f96 leaves its turned counter in D0's low
// byte: 0x20 - 0x40 = 0xE0, so 0x12345678 becomes 0x123456E0 with the upper 24 bits kept.
TEST_F(ArmCounterSettersTest, DirectCopyLeavesD0AndTheOthersComputeInIt) {
  SlotBuilder(PRED).type(73).pos(1000, 500).field(obj::counter, 0x20);
  cpu().d[0] = 0x12345678;
  step(at::actor_counter_from_predecessor_026dba);
  EXPECT_EQ(cpu().d[0], 0x12345678u);
  step(at::actor_counter_from_predecessor_026f96);
  EXPECT_EQ(cpu().d[0], 0x123456E0u);
}

TEST_F(ArmCounterSettersTest, StepLogFirstByteBecomesTheCounter) {
  struct Case {
    uint32_t entry;
    uint8_t log0;
    bool places;
  } cases[] = {
      {at::actor_counter_from_log_first, 0x00, false},
      {at::actor_counter_from_log_first, 0x9C, false},
      {at::actor_counter_from_log_place, 0x44, true},
      {at::actor_counter_from_log_place_026d82, 0x81, true},
  };
  SlotBuilder(PRED).type(73).pos(1000, 500).field(obj::counter, 0x60);
  const auto placed = placed_at(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    ram_w8(arm_work::STEP_LOG, c.log0);
    // A different second byte shows that only the first byte of the log is read.
    ram_w8(arm_work::STEP_LOG + 1, 0xEE);
    ram_w8(ram::step_log_count, 0x05);  // the log count does not matter
    SlotBuilder(PART).type(73).pos(3, 3);
    // Sentinels for the registers the entries use: D0's low word ends cleared with its high word
    // kept, and D1's low byte receives the log byte.
    cpu().d[0] = 0xFFFF0005;
    cpu().d[1] = 0xAAAAAAAA;
    cpu().a[3] = 0x00C01234;
    step(c.entry);
    EXPECT_EQ(counter(PART), c.log0);
    EXPECT_EQ(cpu().d[0], 0xFFFF0000u);
    EXPECT_EQ(cpu().d[1], 0xAAAAAA00u | c.log0);
    EXPECT_EQ(cpu().a[3] & 0xFFFFFF, arm_work::STEP_LOG);
    if (c.places) {
      EXPECT_EQ(slot_x(PART), placed.first);
      EXPECT_EQ(slot_y(PART), placed.second);
    } else {
      EXPECT_EQ(slot_x(PART), 3);
      // Non-placing entries leave the flags of the byte read: 0x00 gives Z, and 0x9C gives N.
      EXPECT_EQ(z(), c.log0 == 0);
      EXPECT_EQ(n(), (c.log0 & 0x80) != 0);
    }
  }
}

// D0's low word is a signed index into the step log: 3 reads STEP_LOG + 3, and 0xFFFE reads
// STEP_LOG - 2.
TEST_F(ArmCounterSettersTest, LogReadTakesD0AsASignedIndex) {
  ram_w8(arm_work::STEP_LOG + 3, 0x21);
  ram_w8(arm_work::STEP_LOG - 2, 0x42);
  cpu().d[0] = 3;
  step(at::actor_counter_from_log);
  EXPECT_EQ(counter(PART), 0x21u);
  cpu().d[0] = 0xFFFE;
  step(at::actor_counter_from_log);
  EXPECT_EQ(counter(PART), 0x42u);
}

// The flag is set only for predecessor counters above 0x80: 0x81, 0xC0 and 0xFF give 1, while
// 0x00, 0x40 and 0x80 give 0. The face-left entry also sets facing to 1. Both entries place at
// radius 2.
TEST_F(ArmCounterSettersTest, MirrorFlagFollowsThePredecessorsHalf) {
  struct Case {
    uint32_t entry;
    uint8_t pred_counter;
    uint8_t flip_v;
    uint8_t facing;
  } cases[] = {
      {at::actor_place_mirror_by_predecessor, 0x80, 0, 0},
      {at::actor_place_mirror_by_predecessor, 0x81, 1, 0},
      {at::actor_place_mirror_by_predecessor, 0x00, 0, 0},
      {at::actor_place_mirror_by_predecessor, 0xFF, 1, 0},
      {at::actor_face_left_place_mirror, 0x40, 0, 1},
      {at::actor_face_left_place_mirror, 0xC0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pred_counter);
    SlotBuilder(PRED).type(73).pos(1000, 500).field(obj::counter, c.pred_counter);
    const auto placed = placed_at(2);
    // Starts the flag at the opposite value, so the expectation holds only if the step writes it.
    SlotBuilder(PART).type(73).field(obj::flip_v, c.flip_v ? 0 : 1);
    step(c.entry);
    EXPECT_EQ(slot_get(PART, obj::flip_v), c.flip_v);
    EXPECT_EQ(slot_get(PART, obj::facing), c.facing);
    EXPECT_EQ(z(), c.flip_v == 0);
    EXPECT_EQ(slot_x(PART), placed.first);
    EXPECT_EQ(slot_y(PART), placed.second);
    EXPECT_EQ(cpu().d[3], 2u);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
