// The group runner hands every member its step code and partner in table
// order and gives back A1; the rival's and the player side's move sequences
// advance on commands, on both members' done flags and on their timers.
#include "setpiece_parts_fixture.h"

namespace setpiece_test {
namespace {
namespace VXM_TEST_FILE {

class StepGroupsTest : public SetpieceTest {
 protected:
  // The base SetUp runs before prepare(), so each test starts from the prepared state.
  void SetUp() override {
    SetpieceTest::SetUp();
    prepare();
  }
};

TEST_F(StepGroupsTest, EachRunnerStepsItsTenMembersWithTheSelectorsCodes) {
  const uint32_t runners[4] = {at::stepgroup_run_a, at::stepgroup_run_b, at::stepgroup_run_c, at::stepgroup_run_d};
  // The same checks run once for each of the four runners (g = 0..3), which differ only in their
  // members' slots and partner records.
  for (int g = 0; g < 4; ++g) {
    SCOPED_TRACE(g);
    steps.clear();
    set_piece(0);
    // The high word 0xABCD is noise. Only the low word 7 picks the step codes, and the whole
    // register must come back unchanged as 0xABCD0007.
    cpu().d[7] = 0xABCD0000u | 7;
    // D6's low word is expected to end at 0xFFFF while its high word 0x1234 survives.
    cpu().d[6] = 0x12340000u;
    call(runners[g]);
    ASSERT_EQ(steps.size(), 10u);
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(steps[i].slot, member_slot(g, i));
      EXPECT_EQ(steps[i].code, step_code(7, i));
      // Each group's partner records are 0x100 bytes apart and each member's are 16 apart. For
      // example, g = 1 and i = 2 gives PARTNER_RECORDS + 0x120.
      EXPECT_EQ(steps[i].partner, PARTNER_RECORDS + 0x100 * g + 16 * i);
      EXPECT_EQ(slot_get(member_slot(g, i), obj::step_routine), step_code(7, i));
    }
    EXPECT_EQ(cpu().a[1], 0xFF000000u | ram::general_pool);
    EXPECT_EQ(cpu().d[7], 0xABCD0007u);
    // D5 ends equal to the member count, 10.
    EXPECT_EQ(cpu().d[5], 10u);
    EXPECT_EQ(cpu().d[6], 0x1234FFFFu);
  }
}

TEST_F(StepGroupsTest, AMemberThatFreesItsSlotStillCountsAsAPass) {
  // Member 3 zeroes the first word of its own slot while it steps. The runner still steps all ten
  // members and ends with member 9.
  on_step = [](int slot) {
    if (slot == member_slot(0, 3)) ram_w16(slot::address(slot), 0);
  };
  set_piece(0);
  cpu().d[7] = 2;
  call(at::stepgroup_run_a);
  EXPECT_EQ(steps.size(), 10u);
  EXPECT_EQ(steps.back().slot, member_slot(0, 9));
}

// The rival's move sequence, state by state: what it runs and where it goes.
TEST_F(StepGroupsTest, RivalSequenceAdvancesOnCommandsDoneFlagsAndItsTimer) {
  struct Case {
    const char* name;
    uint16_t state, seq;
    uint8_t commands;
    uint16_t done, timer;
    // This is the selector that group b's single run is expected to receive, as read back through
    // selectors_of(1).
    int selector;  // run of group b
    uint16_t seq_after, done_after, timer_after;
  } cases[] = {
      {"below state 11 the caller's selector", 10, 0, 0x40, 0xFFFF, 5, 3, 0, 0xFFFF, 5},
      {"wait, start command", 11, 0, 0x40, 0xFFFF, 5, 4, 1, 0, 5},
      {"wait, start wins over forget", 11, 0, 0x50, 0xFFFF, 5, 4, 1, 0, 5},
      {"wait, forget reports", 11, 0, 0x10, 0xFFFF, 5, 4, 0, 0, 5},
      {"wait, nothing", 11, 0, 0x00, 0xFF00, 5, 4, 0, 0xFF00, 5},
      {"run 5 until both arrived", 12, 1, 0, 0xFFFF, 5, 5, 2, 0, 5},
      {"run 5, one member arrived", 12, 1, 0, 0xFF00, 5, 5, 1, 0xFF00, 5},
      {"run 6", 12, 2, 0, 0xFFFF, 5, 6, 3, 0, 5},
      {"run 7", 12, 3, 0, 0x00FF, 5, 7, 3, 0x00FF, 5},
      {"restart", 12, 4, 0x40, 0xFFFF, 5, 4, 0, 0xFFFF, 5},
      {"pause set", 12, 5, 0, 0, 0, 6, 6, 0, 8},
      {"pause counting", 12, 6, 0, 0, 2, 6, 6, 0, 1},
      {"pause ends", 12, 6, 0, 0, 1, 6, 7, 0, 0},
  };
  // The seven handler entries of the group b state table are installed once, before all cases run.
  image().state_table(rom::SETPIECE_GROUP_B_STATES,
                      {0x02B830, 0x02B85C, 0x02B862, 0x02B868, 0x02B86E, 0x02B8AC, 0x02B8D8});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    steps.clear();
    set_piece(c.state);
    SlotBuilder(SETPIECE_SLOT, SlotBuilder::keep)
        .field(setpiece::group_b_state, c.seq)
        .field(setpiece::commands_b, c.commands);
    // Each byte of the done word is one member's flag. 0xFFFF means both arrived, and in the "run"
    // cases only 0xFFFF advances the sequence and clears the word. With 0xFF00 or 0x00FF the word
    // is left as it was.
    ram_w16(setpiece::done_b, c.done);
    // In the pause cases, sequence 5 loads 8 and moves to 6. Sequence 6 counts down (2 to 1), and
    // on 1 it reaches 0 and moves to 7.
    ram_w16(setpiece::timer_b, c.timer);
    // D7 = 3 is the caller's selector. Below state 11 it is passed through unchanged and the
    // sequence is not touched.
    cpu().d[7] = 3;
    call(at::setpiece_group_state);
    EXPECT_EQ(selectors_of(1), std::vector<int>{c.selector});
    EXPECT_EQ(get(setpiece::group_b_state), c.seq_after);
    EXPECT_EQ(ram16(setpiece::done_b), c.done_after);
    EXPECT_EQ(ram16(setpiece::timer_b), c.timer_after);
  }
}

TEST_F(StepGroupsTest, PlayerSideSequenceEntries) {
  struct Case {
    const char* name;
    uint32_t entry;
    uint8_t commands;
    uint16_t done, timer, seq, d0;
    int selector;
    uint16_t seq_after, done_after, timer_after;
    bool sound;
  } cases[] = {
      {"countdown to 0", at::stepgroup_d_countdown, 0, 0, 1, 3, 0, 3, 4, 0, 0, false},
      {"countdown from 0 wraps", at::stepgroup_d_countdown, 0, 0, 0, 3, 0, 3, 3, 0, 0xFFFF, false},
      {"wait, start", at::stepgroup_d_wait_input, 0x40, 0xFFFF, 0, 1, 0, 1, 2, 0, 0, false},
      {"wait, forget", at::stepgroup_d_wait_input, 0x10, 0xFFFF, 0, 1, 0, 1, 1, 0, 0, false},
      {"wait, nothing", at::stepgroup_d_wait_input, 0, 0xFFFF, 0, 1, 0, 1, 1, 0xFFFF, 0, false},
      {"restart", at::stepgroup_d_restart, 0, 0xFFFF, 0, 5, 0, 1, 0, 0xFFFF, 0, false},
      {"run 2 done, with sound", at::stepgroup_d_run_2, 0, 0xFFFF, 0, 2, 0, 2, 3, 0, 0, true},
      {"run 2 not done", at::stepgroup_d_run_2, 0, 0x00FF, 0, 2, 0, 2, 2, 0x00FF, 0, false},
      {"run 3 done, silent", at::stepgroup_d_run_3, 0, 0xFFFF, 0, 3, 0, 3, 4, 0, 0, false},
      {"run 3 not done", at::stepgroup_d_run_3, 0, 0x00FF, 0, 3, 0, 3, 3, 0x00FF, 0, false},
      {"run 4 done", at::stepgroup_d_run_4, 0, 0xFFFF, 0, 4, 0, 4, 5, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    steps.clear();
    services().sounds.clear();
    // Every player-side case runs with the setpiece in state 15.
    set_piece(15);
    SlotBuilder(SETPIECE_SLOT, SlotBuilder::keep)
        .field(setpiece::group_d_state, c.seq)
        .field(setpiece::commands_d, c.commands);
    // As with the rival, both done bytes must be set before run 2, 3 or 4 advances and clears the
    // word.
    ram_w16(setpiece::done_d, c.done);
    // The countdown entry decrements the timer: 1 reaches 0 and moves from sequence 3 to 4, while
    // 0 wraps to 0xFFFF and stays at 3.
    ram_w16(setpiece::timer_d, c.timer);
    cpu().d[0] = c.d0;
    call(c.entry);
    EXPECT_EQ(selectors_of(3), std::vector<int>{c.selector});
    EXPECT_EQ(get(setpiece::group_d_state), c.seq_after);
    EXPECT_EQ(ram16(setpiece::done_d), c.done_after);
    EXPECT_EQ(ram16(setpiece::timer_d), c.timer_after);
    // Only a finished run 2 plays sound 0x0238. A finished run 3 is silent, and unfinished runs
    // play nothing.
    EXPECT_EQ(services().sounds, c.sound ? std::vector<uint16_t>{0x0238} : std::vector<uint16_t>{});
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;
}  // namespace setpiece_test
