// The counter advances, the step picked by thresholds, the frame and mirror
// lookups and the Z flag each step returns with.
#include "step_fixture.h"

namespace steps {
namespace {
namespace VXM_TEST_FILE {

// The object the steps run on, and the parent whose slot the copy step reads.
constexpr int OBJ = 20, PARENT = 19;

class CounterStepsTest : public StepTest {
 protected:
  // A2 holds the parent's slot address with 0xFF in its top byte. After every step A1 must still
  // point at the object's slot.
  void run(uint32_t entry) {
    cpu().a[2] = 0xFF000000u | slot::address(PARENT);
    call_on(entry, OBJ);
    EXPECT_EQ(low24(cpu().a[1]), slot::address(OBJ));
  }
  uint32_t get(SlotField f) { return slot_get(OBJ, f); }
};

// The counter is a byte: 0xFF + 2 wraps to 0x01, and 0x10 + 0xF0 wraps to 0x00. The phase is the
// new counter shifted right by the shift field, so 0xF8 >> 3 = 31. A shift of 8 clears the phase,
// and 65 acts as 1 (0xF8 >> 1 = 0x7C), the count being taken modulo 64. Z is set when the phase is
// 0, and D0's low byte keeps the step.
TEST_F(CounterStepsTest, AddPhaseWrapsTheCounterAndShiftsItIntoThePhase) {
  struct Case {
    uint8_t counter, step, shift;
    uint8_t counter_after, phase;
  } cases[] = {
      {0xFF, 2, 0, 0x01, 0x01},   {0x01, 0xFE, 0, 0xFF, 0xFF}, {0xF0, 8, 3, 0xF8, 31},
      {0xF0, 8, 8, 0xF8, 0},      {0xF0, 8, 65, 0xF8, 0x7C},   {0x10, 0xF0, 2, 0x00, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.counter) << " + " << int(c.step) << " >> " << int(c.shift));
    SlotBuilder(OBJ).field(obj::counter, c.counter).field(obj::step, c.step).field(obj::phase_shift, c.shift);
    run(at::actor_step_add_phase);
    EXPECT_EQ(get(obj::counter), c.counter_after);
    EXPECT_EQ(get(obj::phase), c.phase);
    EXPECT_EQ(z(), c.phase == 0);
    EXPECT_EQ(cpu().d[0] & 0xFF, c.step);
    // The phase-0 form adds the same way but writes phase 0 over the 9 set here, and returns with
    // Z set in every case.
    SlotBuilder(OBJ).field(obj::counter, c.counter).field(obj::step, c.step).field(obj::phase, 9);
    run(at::actor_step_add_phase0);
    EXPECT_EQ(get(obj::counter), c.counter_after);
    EXPECT_EQ(get(obj::phase), 0u);
    EXPECT_TRUE(z());
  }
}

// With low below high the counter is compared unsigned. With low above or equal to high it is
// compared signed, so 0x90 counts as -0x70, below 0x40. Below low gives step_below, at or above
// high gives step_above, and from low up to under high the step keeps 0x77. With equal thresholds
// nothing is kept: 0x3F is below and 0x40 is above.
TEST_F(CounterStepsTest, PickStepComparesUnsignedOrSignedByTheThresholdsOrder) {
  struct Case {
    const char* name;
    uint8_t low, high, counter;
    uint8_t step;  // below 0xB1, above 0xA1, kept 0x77
  } cases[] = {
      {"unsigned, below", 0x10, 0xF0, 0x05, 0xB1},  {"unsigned, inside", 0x10, 0xF0, 0x80, 0x77},
      {"unsigned, at high", 0x10, 0xF0, 0xF0, 0xA1}, {"unsigned, above", 0x10, 0xF0, 0xF5, 0xA1},
      {"unsigned, at low", 0x10, 0xF0, 0x10, 0x77},  {"signed, below", 0xF0, 0x10, 0xE0, 0xB1},
      {"signed, inside", 0xF0, 0x10, 0xF5, 0x77},    {"signed, above", 0xF0, 0x10, 0x20, 0xA1},
      {"equal, below", 0x40, 0x40, 0x3F, 0xB1},      {"equal, at", 0x40, 0x40, 0x40, 0xA1},
      {"equal, signed below", 0x40, 0x40, 0x90, 0xB1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SlotBuilder(OBJ)
        .field(obj::step_low, c.low)
        .field(obj::step_high, c.high)
        .field(obj::counter, c.counter)
        .field(obj::step, 0x77)
        .field(obj::step_below, 0xB1)
        .field(obj::step_above, 0xA1);
    // D0 starts as all ones to show that the step leaves the counter zero-extended in the whole
    // register.
    cpu().d[0] = 0xFFFFFFFF;
    run(at::actor_step_pick_step);
    EXPECT_EQ(get(obj::step), c.step);
    EXPECT_EQ(cpu().d[0], c.counter);
  }
}

// Frame and mirror come from the fixture's lists, chosen by the set fields and indexed by phase.
// The 0x5555 frame and the 9s are overwritten in every case. Set 1 yields frame 0 with Z set, and
// D1 carries the frame as well.
TEST_F(CounterStepsTest, FrameAndMirrorComeFromTheSetsListsByPhase) {
  struct Case {
    uint8_t frame_set, mirror_set, phase;
    uint16_t frame;
    uint8_t facing, flip_v;
    bool frame_z, mirror_z;
  } cases[] = {
      {0, 0, 0, 0x10, 0, 0, false, true}, {0, 0, 1, 0x11, 1, 0, false, true},
      {0, 0, 2, 0x12, 0, 1, false, false}, {0, 0, 3, 0x13, 1, 1, false, false},
      {1, 1, 7, 0, 0, 0, true, true},     {0, 0, 0xEF, 0xFF, 1, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.phase));
    SlotBuilder(OBJ)
        .field(obj::frame_set, c.frame_set)
        .field(obj::mirror_set, c.mirror_set)
        .field(obj::phase, c.phase)
        .field(obj::frame, 0x5555)
        .field(obj::facing, 9)
        .field(obj::flip_v, 9);
    run(at::actor_step_frame_from_table);
    EXPECT_EQ(get(obj::frame), c.frame);
    EXPECT_EQ(z(), c.frame_z);
    EXPECT_EQ(cpu().d[1], c.frame);
    run(at::actor_step_mirror_from_table);
    EXPECT_EQ(get(obj::facing), c.facing);
    EXPECT_EQ(get(obj::flip_v), c.flip_v);
    EXPECT_EQ(z(), c.mirror_z);
  }
}

// Counter 0x40 plus step 6 is 0x46, and shift 2 gives phase 0x11, which is frame 0x21 in set 0.
// The phase-0 forms leave phase 0 and frame 0x10 and run no mirror step, so facing and flip_v keep
// their 9s. The picking form's counter becomes 0x40 + 2 = 0x42.
TEST_F(CounterStepsTest, CompositeAdvancesRunTheirBodiesInOrder) {
  struct Case {
    const char* name;
    uint32_t entry;
    uint8_t counter_after, phase;
    uint16_t frame;
    bool mirrors;
  } cases[] = {
      {"advance", at::actor_step_advance, 0x46, 0x11, 0x21, true},
      {"advance, second copy", at::actor_step_advance_0268fc, 0x46, 0x11, 0x21, true},
      {"advance with phase 0", at::actor_step_advance_phase0, 0x46, 0, 0x10, false},
      {"pick, then advance with phase 0", at::actor_step_pick_and_advance, 0x42, 0, 0x10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Counter $40 lies below the thresholds, so the pick takes step 2.
    SlotBuilder(OBJ)
        .field(obj::counter, 0x40)
        .field(obj::step, 6)
        .field(obj::phase_shift, 2)
        .field(obj::step_low, 0x50)
        .field(obj::step_high, 0x60)
        .field(obj::step_below, 2)
        .field(obj::facing, 9)
        .field(obj::flip_v, 9);
    run(c.entry);
    EXPECT_EQ(get(obj::counter), c.counter_after);
    EXPECT_EQ(get(obj::phase), c.phase);
    EXPECT_EQ(get(obj::frame), c.frame);
    EXPECT_EQ(get(obj::facing), c.mirrors ? 1u : 9u);
    EXPECT_EQ(get(obj::flip_v), c.mirrors ? 0u : 9u);
  }
}

// Word 0x8003 puts counter 0x80 and shift 3 in the parent, and both are copied over the 0x11 and
// 0x22 set here. Z is set for the all-zero pair and clear for 0x8003.
TEST_F(CounterStepsTest, CopyCounterTakesTheParentsCounterAndShift) {
  for (uint16_t word : {0x0000, 0x8003}) {
    SlotBuilder(PARENT).field(obj::counter, word >> 8).field(obj::phase_shift, word & 0xFF);
    SlotBuilder(OBJ).field(obj::counter, 0x11).field(obj::phase_shift, 0x22);
    run(at::actor_step_copy_counter);
    EXPECT_EQ(get(obj::counter), word >> 8u);
    EXPECT_EQ(get(obj::phase_shift), word & 0xFFu);
    EXPECT_EQ(z(), word == 0);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;
}  // namespace steps
