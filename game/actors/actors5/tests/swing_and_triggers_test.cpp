// The swing cycle of a step object's counter (192 frames, pauses and sounds),
// its gate and fixed sound slots, and the trigger steps.
#include <vector>

#include "arm_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace arm_test;

constexpr int GATE_C700 = 14;  // $FFC700
constexpr int GATE_D480 = 41;  // $FFD480
constexpr int GATE_C200 = 4;   // $FFC200
// The events value that the swing entries and the contact trigger test for.
constexpr uint8_t SOLID_MARK = 0x20;
constexpr uint16_t SWING_SOUND = 0x042A;

class SwingTest : public ArmStepTest {
 protected:
  void extra_stubs() override {
    image().state_table(rom::SWING_STATE_TABLE,
                        {at::actor_swing_wait_out, at::actor_swing_ease_out, at::actor_swing_run_out,
                         at::actor_swing_settle_out, at::actor_swing_wait_back, at::actor_swing_ease_back,
                         at::actor_swing_run_back, at::actor_swing_settle_back});
    // The touch test: carry clear on overlap.
    stub(at::obj_touch_player, [this] {
      // Clears the low five status bits, then sets C and X only when there is no overlap. Z, N and
      // V therefore always come back clear.
      cpu().sr = static_cast<uint16_t>((cpu().sr & ~0x1F) | (touching ? 0 : (SR_C | SR_X)));
    });
  }
  // Puts PART, as type 73, into the first wait state with the given counter and pause length. The
  // run word is set to 1 so the swing proceeds.
  void start_swing(uint8_t counter_start = 0x80, uint8_t timer = 16) {
    SlotBuilder(PART).type(73).substate(0).field(obj::counter, counter_start)
        .field(obj::swing_step, 0).field(obj::swing_timer, timer);
    ram_w16(arm_work::SWING_RUN, 1);
  }
  bool touching = false;
};

// The phases are a 16-frame pause, +1 to 0x90, +2 to 0xF0, +1 wrapping to 0x00, a pause, -1 to
// 0xF0, -2 to 0x90 and -1 to 0x80: 16+16+48+16+16+16+48+16 = 192 frames. A state changes on the
// frame its counter reaches the bound, so the step shows on the next frame (0x80 at frame 16, 0x81
// at 17).
TEST_F(SwingTest, FullCycleTakes192FramesWithASoundAtTheEndOfEachPause) {
  SlotBuilder(GATE_C700).type(9).field(obj::events, SOLID_MARK);
  start_swing();
  struct Mark {
    int frame;
    uint8_t counter;
    uint16_t substate;
    uint8_t swing_step;
  } marks[] = {
      {1, 0x80, 0, 0},    {15, 0x80, 0, 0},   {16, 0x80, 1, 1},   {17, 0x81, 1, 1},
      {31, 0x8F, 1, 1},   {32, 0x90, 2, 2},   {33, 0x92, 2, 2},   {79, 0xEE, 2, 2},
      {80, 0xF0, 3, 1},   {95, 0xFF, 3, 1},   {96, 0x00, 4, 0},   {111, 0x00, 4, 0},
      {112, 0x00, 5, 0xFF}, {113, 0xFF, 5, 0xFF}, {128, 0xF0, 6, 0xFE}, {129, 0xEE, 6, 0xFE},
      {176, 0x90, 7, 0xFF}, {177, 0x8F, 7, 0xFF}, {192, 0x80, 0, 0},  {193, 0x80, 0, 0},
  };
  std::vector<int> sound_frames;
  size_t next = 0;
  for (int frame = 1; frame <= 193; frame++) {
    const size_t sounds_before = services().sounds.size();
    step(at::actor_swing_c700);
    // While the swing runs, every frame returns with Z clear.
    EXPECT_FALSE(z()) << "frame " << frame;
    if (services().sounds.size() != sounds_before) sound_frames.push_back(frame);
    if (next < std::size(marks) && marks[next].frame == frame) {
      const Mark& m = marks[next++];
      EXPECT_EQ(counter(PART), m.counter) << "frame " << frame;
      EXPECT_EQ(slot_get(PART, obj::substate), m.substate) << "frame " << frame;
      EXPECT_EQ(slot_get(PART, obj::swing_step), m.swing_step) << "frame " << frame;
    }
  }
  // Every mark must have been reached, in order.
  EXPECT_EQ(next, std::size(marks));
  EXPECT_EQ(sound_frames, (std::vector<int>{16, 112}));
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{SWING_SOUND, SWING_SOUND}));
  // After frame 193, one frame into the next pause, the timer reads 15.
  EXPECT_EQ(slot_get(PART, obj::swing_timer), 15u);
}

// For each entry, its own gate is left unmarked and the other gates are marked. The pause then
// ends (timer 1) without a sound, which shows each entry reads only its own gate. A3 is left at
// that gate's slot.
TEST_F(SwingTest, EachEntryTakesItsSoundFromItsOwnFixedSlot) {
  struct Case {
    uint32_t entry;
    int gate;
  } cases[] = {
      {at::actor_swing_c700, GATE_C700},
      {at::actor_swing_d480, GATE_D480},
      {at::actor_swing_c200, GATE_C200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    for (const Case& other : cases) SlotBuilder(other.gate).type(9).field(obj::events, other.gate == c.gate ? 0 : SOLID_MARK);
    services().sounds.clear();
    start_swing(0x80, 1);
    step(c.entry);  // the pause ends without the mark: state advances, no sound
    EXPECT_EQ(slot_get(PART, obj::substate), 1u);
    EXPECT_TRUE(services().sounds.empty());
    EXPECT_EQ(cpu().a[3] & 0xFFFFFF, slot::address(c.gate));
    SlotBuilder(c.gate).type(9).field(obj::events, SOLID_MARK);
    start_swing(0x80, 1);
    step(c.entry);
    EXPECT_EQ(services().sounds, std::vector<uint16_t>{SWING_SOUND});
  }
}

TEST_F(SwingTest, SwingWaitsWhileTheRunWordIsClearAndResumesWhereItStopped) {
  start_swing(0x80, 16);
  // Sixteen pause frames, then four +1 steps from 0x80, give 0x84.
  for (int i = 0; i < 20; i++) step(at::actor_swing_c200);  // into state 1 at $84
  ASSERT_EQ(counter(PART), 0x84u);
  ram_w16(arm_work::SWING_RUN, 0);
  const RamSnapshot before = ram_snapshot();
  // With the run word clear, each entry returns with Z set and changes no RAM apart from the
  // stack.
  for (uint32_t entry : {at::actor_swing_c700, at::actor_swing_d480, at::actor_swing_c200}) {
    step(entry);
    EXPECT_TRUE(z());
  }
  EXPECT_EQ(ram_changes_outside(before, {STACK_BYTES}), std::vector<uint32_t>{});
  ram_w16(arm_work::SWING_RUN, 1);
  step(at::actor_swing_c200);
  EXPECT_EQ(counter(PART), 0x85u);
}

// A timer of 0 gives the longest pause, 256 frames. Easing out from counter 0 at +1 per frame ends
// at 0x90, which is 144 frames.
TEST_F(SwingTest, PauseFromTimerZeroLasts256FramesAndAStartAtZeroNeeds144ToEaseOut) {
  start_swing(0x80, 0);
  int frames = 0;
  while (slot_get(PART, obj::substate) == 0 && frames < 1000) {
    step(at::actor_swing_c700);
    frames++;
  }
  EXPECT_EQ(frames, 256);
  SlotBuilder(PART).type(73).substate(1).field(obj::counter, 0x00).field(obj::swing_step, 1);
  frames = 0;
  while (slot_get(PART, obj::substate) == 1 && frames < 1000) {
    step(at::actor_swing_c700);
    frames++;
  }
  EXPECT_EQ(frames, 144);
}

TEST_F(SwingTest, TriggerStepsRaiseTheirWordsAndNeverClearThem) {
  // Contact mark: $FF2800.
  SlotBuilder(PART).type(73);
  // Without the mark, the run word stays 0 and Z is set. With the mark it becomes 1 and Z is
  // clear. Losing the mark later leaves it at 1.
  step(at::actor_trigger_events_2800);
  EXPECT_EQ(ram16(arm_work::SWING_RUN), 0u);
  EXPECT_TRUE(z());
  SlotBuilder(PART).type(73).field(obj::events, SOLID_MARK);
  step(at::actor_trigger_events_2800);
  EXPECT_EQ(ram16(arm_work::SWING_RUN), 1u);
  EXPECT_FALSE(z());
  SlotBuilder(PART).type(73);
  step(at::actor_trigger_events_2800);
  EXPECT_EQ(ram16(arm_work::SWING_RUN), 1u);

  // Touch: $FF2802 and $FF2804.
  struct Case {
    uint32_t entry;
    uint32_t word;
  } cases[] = {{at::actor_trigger_touch_2802, arm_work::TOUCH_A}, {at::actor_trigger_touch_2804, arm_work::TOUCH_B}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    ram_w16(arm_work::TOUCH_A, 0);
    ram_w16(arm_work::TOUCH_B, 0);
    touching = false;
    // No overlap leaves the word at 0 with carry set. Overlap sets only this entry's word and
    // clears C and Z. A later miss keeps the word at 1.
    step(c.entry);
    EXPECT_EQ(ram16(c.word), 0u);
    EXPECT_TRUE(cpu().sr & SR_C);
    touching = true;
    step(c.entry);
    EXPECT_EQ(ram16(c.word), 1u);
    EXPECT_EQ(cpu().sr & (SR_C | SR_Z), 0);
    EXPECT_EQ(ram16(c.word == arm_work::TOUCH_A ? arm_work::TOUCH_B : arm_work::TOUCH_A), 0u);
    touching = false;
    step(c.entry);
    EXPECT_EQ(ram16(c.word), 1u);
  }
  // Six calls were recorded across the whole test, matching the six touch steps.
  EXPECT_EQ(call_addresses().size(), 6u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
