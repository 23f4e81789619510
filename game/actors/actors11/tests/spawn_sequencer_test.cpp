// The spawn sequencer: the shared spawn routine's contract, each step of
// the script in one frame (what it writes, whether it moves on), the waits'
// boundary frames, and offsets the sequencer does not know.
#include <functional>
#include <string>

#include "wave_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int SEQ = 3;
constexpr int FIXED = 10;  // the slot the type-177 object is put in
constexpr int CHILD = 4;   // the lowest free general slot in these tests
constexpr uint16_t SEQ_TYPE = 175;  // any type: the sequencer is run by address

uint32_t sx(int s) { return 0xFF000000u | slot::address(s); }

class SequencerTest : public WaveTest {
 protected:
  void SetUp() override {
    WaveTest::SetUp();
    install();
    // Slot 2 taken, so the general search finds slot 4 after the sequencer.
    SlotBuilder(2).type(1);
  }
  // The script: one step per state.
  void script(std::initializer_list<uint32_t> steps) { image().state_table(rom::SEQUENCER_STATE_TABLE, steps); }
  HandlerRun frame(int frames = 1) { return run(at::actor_spawn_sequencer, SEQ, frames); }
};

TEST_F(SequencerTest, SpawnRoutineClearsTheLowBytesAndLeavesAHiddenObjectAtSixteenSixteen) {
  fill_slot_bytes(CHILD, 0xA5);
  for (int r = 1; r < 8; ++r) cpu().d[r] = 0x11111111u * static_cast<uint32_t>(r);
  cpu().d[0] = 0xABCD00B1;
  cpu().a[2] = sx(CHILD);
  const uint32_t stack = 0xFFFFFE00;
  call(at::actor_spawn_child_from_d0, stack);
  EXPECT_EQ(cpu().d[0], 0x000000B1u) << "the type word, upper word cleared";
  for (int r = 1; r < 8; ++r) EXPECT_EQ(cpu().d[r], 0u) << "D" << r;
  EXPECT_EQ(cpu().a[2], sx(CHILD));
  EXPECT_EQ(cpu().a[7], stack);
  EXPECT_EQ(slot_get(CHILD, obj::type), 0xB1u);
  EXPECT_EQ(slot_get(CHILD, obj::x), 0x00100000u);
  EXPECT_EQ(slot_get(CHILD, obj::y), 0x00100000u);
  EXPECT_EQ(slot_get(CHILD, obj::hidden), 1u);
  for (uint32_t i = 0; i < slot::BYTES; ++i) {
    if (i < 2 || (i >= 6 && i < 14) || i == 28) continue;
    EXPECT_EQ(ram8(slot::address(CHILD) + i), i < 80 ? 0u : 0xA5u) << "+" << i;
  }
}

// One frame of each step from a slot set up for it: where the state goes
// and what the step wrote.
struct StepCase {
  const char* name;
  uint32_t step;
  std::function<void()> before;
  bool advances;
  std::function<void()> check;
};

TEST_F(SequencerTest, EachStepInOneFrame) {
  const StepCase cases[] = {
      {"link step waits while the watched slot is used", at::actor_seq_wait_link_free,
       [] {
         SlotBuilder(CHILD).type(143);
         SlotBuilder(SEQ, SlotBuilder::keep).field(sequencer::watched, sx(CHILD));
       },
       false, [] {}},
      {"link step moves on once the slot is free", at::actor_seq_wait_link_free,
       [] { SlotBuilder(SEQ, SlotBuilder::keep).field(sequencer::watched, sx(CHILD)); }, true, [] {}},
      {"timer step waits at 1", at::actor_seq_wait_timer, [] { SlotBuilder(SEQ, SlotBuilder::keep).timer(1); }, false,
       [] { EXPECT_EQ(slot_get(SEQ, obj::timer), 0u); }},
      {"timer step moves on at 0", at::actor_seq_wait_timer, [] { SlotBuilder(SEQ, SlotBuilder::keep).timer(0); }, true,
       [] { EXPECT_EQ(slot_get(SEQ, obj::timer), 0xFFFFu); }},
      {"hide", at::actor_seq_hide, [] { SlotBuilder(SEQ, SlotBuilder::keep).field(obj::events, 0xFF).flags(0x53); }, true,
       [] {
         EXPECT_EQ(slot_get(SEQ, obj::hidden), 1u);
         EXPECT_EQ(ram16(slot_field(SEQ, obj::events)), 0u);
       }},
      // Slot 10 is overwritten whatever holds it; its bytes 80-127 stay.
      {"type 177 into slot 10", at::actor_seq_spawn_177_fixed, [] { fill_slot_bytes(FIXED, 0x5A); }, true,
       [] {
         EXPECT_EQ(slot_get(FIXED, obj::type), 177u);
         EXPECT_EQ(slot_get(FIXED, obj::substate), 1u);
         EXPECT_EQ(slot_get(FIXED, obj::state), 0u);
         EXPECT_EQ(slot_get(FIXED, obj::x), 0x00100000u);
         EXPECT_EQ(slot_get(FIXED, obj::hidden), 1u);
         EXPECT_EQ(slot_get(FIXED, obj::hp), 0u);
         EXPECT_EQ(ram8(slot::address(FIXED) + 100), 0x5Au);
         EXPECT_EQ(slot_get(SEQ, obj::timer), 200u);
       }},
      // The first type-143 step also clears slot 10's substate, object or not.
      {"first type 143", at::actor_seq_spawn_143_3b44e,
       [] {
         SlotBuilder(CHILD).substate(7);
         ram_w16(slot_field(FIXED, obj::substate), 0x1234);
       },
       true,
       [] {
         EXPECT_EQ(slot_get(CHILD, obj::type), 143u);
         EXPECT_EQ(slot_get(CHILD, obj::substate), 0u);
         EXPECT_EQ(slot_get(SEQ, sequencer::watched), sx(CHILD));
         EXPECT_EQ(slot_get(FIXED, obj::substate), 0u);
         EXPECT_EQ(slot_get(FIXED, obj::type), 0u);
       }},
      {"second type 143", at::actor_seq_spawn_143_3b48a, [] {}, true,
       [] {
         EXPECT_EQ(slot_get(CHILD, obj::type), 143u);
         EXPECT_EQ(slot_get(CHILD, obj::substate), 1u);
         EXPECT_EQ(slot_get(SEQ, sequencer::watched), sx(CHILD));
       }},
      {"first type 178", at::actor_seq_spawn_178_3b4a8, [] {}, true,
       [] {
         EXPECT_EQ(slot_get(CHILD, obj::type), 178u);
         EXPECT_EQ(slot_get(CHILD, obj::substate), 1u);
         EXPECT_EQ(slot_get(SEQ, sequencer::watched), sx(CHILD));
         EXPECT_EQ(slot_get(SEQ, obj::timer), 2u);
       }},
      // The second type-178 object is only held in +90; the watched link stays.
      {"second type 178", at::actor_seq_spawn_178_3b4cc,
       [] { SlotBuilder(SEQ, SlotBuilder::keep).field(sequencer::watched, 0xFFFFC980); }, true,
       [] {
         EXPECT_EQ(slot_get(CHILD, obj::type), 178u);
         EXPECT_EQ(slot_get(CHILD, obj::substate), 2u);
         EXPECT_EQ(slot_get(SEQ, sequencer::second), sx(CHILD));
         EXPECT_EQ(slot_get(SEQ, sequencer::watched), 0xFFFFC980u);
       }},
      {"watch the second link", at::actor_seq_watch_second_link,
       [] { SlotBuilder(SEQ, SlotBuilder::keep).field(sequencer::second, 0xFFFFC880); }, true,
       [] { EXPECT_EQ(slot_get(SEQ, sequencer::watched), 0xFFFFC880u); }},
      // No substate of its own: the clear leaves the slot's old one 0.
      {"type 181", at::actor_seq_spawn_181, [] { SlotBuilder(CHILD).substate(9); }, true,
       [] {
         EXPECT_EQ(slot_get(CHILD, obj::type), 181u);
         EXPECT_EQ(slot_get(CHILD, obj::substate), 0u);
         EXPECT_EQ(slot_get(SEQ, sequencer::watched), sx(CHILD));
       }},
      {"mark slot 10 destroyed", at::actor_seq_destroy_fixed_slot, [] { SlotBuilder(FIXED).type(177).hp(40); }, true,
       [] {
         EXPECT_EQ(slot_get_signed(FIXED, obj::hp), -1);
         EXPECT_EQ(slot_get(FIXED, obj::type), 177u);
         EXPECT_EQ(slot_get(SEQ, sequencer::second), sx(FIXED));
       }},
      {"timer 90", at::actor_seq_set_timer_90, [] {}, true, [] { EXPECT_EQ(slot_get(SEQ, obj::timer), 90u); }},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (int s = CHILD; s <= FIXED; ++s) SlotBuilder(s).type(0);
    SlotBuilder(SEQ).type(SEQ_TYPE).state(1);
    script({at::actor_seq_hide, c.step, at::actor_seq_hide});
    c.before();
    EXPECT_FALSE(frame().freed);
    EXPECT_EQ(slot_get(SEQ, obj::state), c.advances ? 2u : 1u);
    c.check();
  }
}

// With slots 2-31 taken every creating step writes nothing and tries again;
// the first free slot then gets the object.
TEST_F(SequencerTest, CreatingStepsWaitForAFreeGeneralSlot) {
  for (uint32_t step : {at::actor_seq_spawn_143_3b44e, at::actor_seq_spawn_143_3b48a, at::actor_seq_spawn_178_3b4a8,
                        at::actor_seq_spawn_178_3b4cc, at::actor_seq_spawn_181}) {
    SCOPED_TRACE(step);
    fill_slots_but({});
    SlotBuilder(SEQ).type(SEQ_TYPE).timer(33);
    ram_w16(slot_field(FIXED, obj::substate), 0x1234);
    script({step, at::actor_seq_hide});
    RamSnapshot before = ram_snapshot();
    frame(3);
    EXPECT_TRUE(ram_changes_outside(before, {{0xFFFC00, 0xFFFE00}}).empty());
    SlotBuilder(29).type(0);
    frame();
    EXPECT_EQ(slot_get(SEQ, obj::state), 1u);
    EXPECT_EQ(slot_get(29, obj::x), 0x00100000u);
  }
}

TEST_F(SequencerTest, TimerOfTwoCompletesOnTheThirdFrame) {
  SlotBuilder(SEQ).type(SEQ_TYPE).timer(2);
  script({at::actor_seq_wait_timer, at::actor_seq_hide});
  frame(2);
  EXPECT_EQ(slot_get(SEQ, obj::state), 0u);
  frame();
  EXPECT_EQ(slot_get(SEQ, obj::state), 1u);
}

// The last step: the slot becomes a type-160 object in state 0 with the
// sequencer's bytes 80-127, and nothing else runs that frame.
TEST_F(SequencerTest, LastStepTurnsTheSlotIntoTypeOneSixty) {
  fill_slot_bytes(SEQ, 0x3C);
  SlotBuilder(SEQ, SlotBuilder::keep).state(0);
  script({at::actor_seq_become_type_160});
  EXPECT_FALSE(frame().freed);
  EXPECT_EQ(slot_get(SEQ, obj::type), 160u);
  for (uint32_t i = 2; i < 80; ++i) EXPECT_EQ(ram8(slot::address(SEQ) + i), 0u) << "+" << i;
  for (uint32_t i = 80; i < slot::BYTES; ++i) EXPECT_EQ(ram8(slot::address(SEQ) + i), 0x3Cu) << "+" << i;
}

// An offset the sequencer does not know is still jumped to through the
// dispatcher, with the sequencer in A1.
TEST_F(SequencerTest, UnknownOffsetIsAComputedJump) {
  const uint32_t elsewhere = rom::SEQUENCER_STATE_TABLE + 0x200;
  stub(elsewhere);
  install();
  SlotBuilder(SEQ).type(SEQ_TYPE).state(1);
  script({at::actor_seq_hide, elsewhere});
  frame();
  std::vector<StubCall> c = calls_at(elsewhere);
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].cpu.a[1] & 0xFFFFFF, slot::address(SEQ));
  EXPECT_EQ(slot_get(SEQ, obj::state), 1u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
