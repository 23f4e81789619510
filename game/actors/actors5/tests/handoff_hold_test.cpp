// Hand-off and hold steps: the counter windows and their edges, the paced
// sound, the chain's dependence on the slot before, and the continuation
// each entry goes on with on release.
#include <vector>

#include "step_fixture.h"

namespace steps {
namespace {
namespace VXM_TEST_FILE {

// OBJ is the slot under test and BEFORE is the slot just ahead of it, which the chain entries read
// through A3. PARENT is the slot A2 points at, and it receives the hand-off.
constexpr int OBJ = 20, BEFORE = 19, PARENT = 10;
// Sound id expected in the recorded sounds whenever an entry plays its paced sound.
constexpr uint16_t SOUND = 0x0275;

class HandoffHoldTest : public StepTest {
 protected:
  // Clears the recorded sounds so each call is judged alone, then points A2 at PARENT and runs the
  // entry on OBJ. Each entry must leave A1 addressing OBJ; only the low 24 bits are compared
  // because the high byte carries 0xFF.
  void run(uint32_t entry) {
    services().sounds.clear();
    cpu().a[2] = 0xFF000000u | slot::address(PARENT);
    call_on(entry, OBJ);
    EXPECT_EQ(low24(cpu().a[1]), slot::address(OBJ));
  }
  // PARENT's step 0x99 is a marker: a hand-off overwrites it with OBJ's step 4, so 0x99 surviving
  // proves that nothing was handed off.
  void object(uint8_t counter, uint8_t hold = 0) {
    SlotBuilder(OBJ).field(obj::counter, counter).field(obj::step, 4).field(obj::hold, hold);
    SlotBuilder(PARENT).field(obj::step, 0x99);
  }
  bool sound() { return services().sounds == std::vector<uint16_t>{SOUND}; }
};

// The low entry hands off for counters 0x00 to 0x3F and the high entry for 0x40 to 0x7F. Outside
// its window an entry plays the sound only on frames whose low two bits are 0, so 0x100 and 0x104
// sound but 0x101 and 0x102 do not.
TEST_F(HandoffHoldTest, HandOffOnOneSideOfFortySoundOnTheOther) {
  struct Case {
    const char* name;
    uint32_t entry;
    uint8_t counter;
    bool hands_off;
  } cases[] = {
      {"low, $3F", at::actor_step_handoff_low, 0x3F, true},   {"low, $00", at::actor_step_handoff_low, 0x00, true},
      {"low, $40", at::actor_step_handoff_low, 0x40, false},  {"low, $80", at::actor_step_handoff_low, 0x80, false},
      {"high, $40", at::actor_step_handoff_high, 0x40, true}, {"high, $7F", at::actor_step_handoff_high, 0x7F, true},
      {"high, $80", at::actor_step_handoff_high, 0x80, false}, {"high, $3F", at::actor_step_handoff_high, 0x3F, false},
  };
  for (const Case& c : cases)
    for (uint16_t frame : {0x100, 0x101, 0x102, 0x104}) {
      SCOPED_TRACE(testing::Message() << c.name << " frame " << frame);
      ram_w16(ram::frame_counter, frame);
      object(c.counter);
      run(c.entry);
      // A hand-off marks PARENT as holding, while OBJ's own hold stays 0.
      EXPECT_EQ(slot_get(PARENT, obj::hold), c.hands_off ? 1u : 0u);
      EXPECT_EQ(slot_get(PARENT, obj::step), c.hands_off ? 4u : 0x99u);
      EXPECT_EQ(slot_get(OBJ, obj::hold), 0u);
      EXPECT_EQ(sound(), !c.hands_off && (frame & 3) == 0);
      EXPECT_EQ(slot_get(OBJ, obj::counter), c.counter) << "the body alone does not advance";
    }
}

// Each advancing entry runs its body and then adds 4 to the counter (0x10 becomes 0x14, 0x50
// becomes 0x54) and sets OBJ's frame. The plain entries give 0x24 and 0x64; the phase0 entries
// give 0x10.
TEST_F(HandoffHoldTest, HandOffEntriesAdvanceAfterTheirBody) {
  struct Case {
    uint32_t entry;
    uint8_t counter;
    uint16_t frame;
    uint8_t parent_step;
  } cases[] = {
      {at::actor_step_handoff_low_advance, 0x10, 0x24, 4},
      {at::actor_step_handoff_low_advance_phase0, 0x10, 0x10, 4},
      {at::actor_step_handoff_high_advance, 0x50, 0x64, 4},
      {at::actor_step_handoff_high_advance_phase0, 0x50, 0x10, 4},
  };
  // Frame 1 has nonzero low bits, so neither pacing plays a sound during these calls.
  ram_w16(ram::frame_counter, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.entry);
    object(c.counter);
    // The expected frame values hold for a phase shift of 0.
    slot_put(OBJ, obj::phase_shift, 0);
    run(c.entry);
    EXPECT_EQ(slot_get(PARENT, obj::step), c.parent_step);
    EXPECT_EQ(slot_get(OBJ, obj::counter), c.counter + 4u);
    EXPECT_EQ(slot_get(OBJ, obj::frame), c.frame);
  }
}

// The lead entries: hold inside the window, else release into the leader.
TEST_F(HandoffHoldTest, HoldWindowsAndTheirEdges) {
  // The lead windows are 0x80 to 0x87 and 0xF8 to 0xFF, eight counts each. On release the counter
  // advances by 4 within a byte, so 0xF7 becomes 0xFB and 0x00 becomes 0x04.
  struct Case {
    uint32_t entry;
    uint8_t counter;
    bool holds;
  } cases[] = {
      {at::actor_step_hold_80_lead, 0x80, true},  {at::actor_step_hold_80_lead, 0x87, true},
      {at::actor_step_hold_80_lead, 0x7F, false}, {at::actor_step_hold_80_lead, 0x88, false},
      {at::actor_step_hold_f8_lead, 0xF8, true},  {at::actor_step_hold_f8_lead, 0xFF, true},
      {at::actor_step_hold_f8_lead, 0x00, false}, {at::actor_step_hold_f8_lead, 0xF7, false},
  };
  // A released object takes PARENT's x, so it reads 300 afterwards; a held object keeps x 0.
  SlotBuilder(PARENT).x(300).y(200);
  for (const Case& c : cases)
    for (uint16_t frame : {0x108, 0x10B}) {
      SCOPED_TRACE(testing::Message() << std::hex << c.entry << " counter " << int(c.counter) << " frame " << frame);
      ram_w16(ram::frame_counter, frame);
      // The log count starts at 0, so a release shows up as exactly one recorded step.
      ram_w8(ram::step_log_count, 0);
      object(c.counter, 1);
      // object() rebuilds PARENT, so its position is set again here with keep, leaving the 0x99
      // step marker in place.
      SlotBuilder(PARENT, SlotBuilder::keep).x(300).y(200);
      run(c.entry);
      EXPECT_EQ(slot_get(OBJ, obj::hold), c.holds ? 1u : 0u);
      EXPECT_EQ(slot_get(OBJ, obj::counter), c.holds ? c.counter : (c.counter + 4) & 0xFFu);
      EXPECT_EQ(ram8(ram::step_log_count), c.holds ? 0 : 1) << "the leader records on release";
      EXPECT_EQ(slot_x(OBJ), c.holds ? 0 : 300);
      // A held object sounds on frames whose low three bits are 0: 0x108 sounds and 0x10B does
      // not.
      EXPECT_EQ(sound(), c.holds && (frame & 7) == 0);
      EXPECT_FALSE(z());
    }
}

// A chain entry holds only when its counter is inside the window and BEFORE is holding. When it
// releases, the counter advances by the logged step: 0x83 plus 3 gives 0x86, and 0x10 plus 3 gives
// 0x13.
TEST_F(HandoffHoldTest, ChainsHoldOnlyWhileTheSlotBeforeHolds) {
  struct Case {
    const char* name;
    uint32_t entry;
    uint8_t counter, before_hold;
    bool holds;
    uint8_t counter_after;
  } cases[] = {
      {"80 replay, before holds, inside", at::actor_step_chain_80_replay, 0x83, 1, true, 0x83},
      {"80 replay, before free, inside", at::actor_step_chain_80_replay, 0x83, 0, false, 0x86},
      {"80 follow, before holds, outside", at::actor_step_chain_80_follow, 0x90, 1, false, 0x93},
      {"f8 replay, before holds, inside", at::actor_step_chain_f8_replay, 0xFA, 1, true, 0xFA},
      {"f8 follow, before free, inside", at::actor_step_chain_f8_follow, 0xFA, 0, false, 0xFD},
      {"f8 follow, before holds, outside", at::actor_step_chain_f8_follow, 0x10, 1, false, 0x13},
  };
  ram_w16(ram::frame_counter, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One log entry holding the step 3; a released follower adds this to its counter instead of a
    // fixed 4.
    ram_w8(ram::step_log_count, 1);
    ram_w8(ram::step_log, 3);  // the step the released follower takes
    object(c.counter, 1);
    SlotBuilder(BEFORE).field(obj::hold, c.before_hold);
    run(c.entry);
    // The chain entries return with A3 pointing at the slot before OBJ.
    EXPECT_EQ(low24(cpu().a[3]), slot::address(BEFORE));
    EXPECT_EQ(slot_get(OBJ, obj::hold), c.holds ? 1u : 0u);
    EXPECT_EQ(slot_get(OBJ, obj::counter), c.counter_after);
    EXPECT_EQ(slot_get(BEFORE, obj::hold), c.before_hold) << "the slot before is only read";
  }
}

// Counter 0x84 is inside the 0x80 window, so the object holds on every frame even though its hold
// starts at 0. Over frames 3 to 18 the sound comes on frames 8 and 16, which are offsets 5 and 13.
TEST_F(HandoffHoldTest, HeldObjectRequestsTheSoundOneFrameInEight) {
  object(0x84);
  std::vector<int> sound_frames;
  for (uint16_t frame = 3; frame < 3 + 16; ++frame) {
    ram_w16(ram::frame_counter, frame);
    run(at::actor_step_hold_80_lead);
    EXPECT_EQ(slot_get(OBJ, obj::counter), 0x84u);
    EXPECT_FALSE(z());
    if (sound()) sound_frames.push_back(frame - 3);
  }
  EXPECT_EQ(sound_frames, (std::vector<int>{5, 13}));
}

}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;
}  // namespace steps
