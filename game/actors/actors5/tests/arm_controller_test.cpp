// The arm controller: its state and substate steps in both mirrored variants,
// the wait and timed steps' boundaries, the harmless word, and the order in
// which the seven parts are placed and stepped.
#include <vector>

#include "step_fixture.h"

namespace steps {
namespace {
namespace VXM_TEST_FILE {

// Slot number the controller runs in; the parts it drives sit in their own slots.
constexpr int CTRL = 30;
constexpr uint32_t SETUP = 0x025E0C;  // cartridge code, no entry of its own
constexpr uint32_t WAIT_A = 0x025F7A, WAIT_B = 0x025F86;
constexpr uint32_t TIMED_A1 = 0x025F92, TIMED_A2 = 0x025F9E, TIMED_B1 = 0x025FAA, TIMED_B2 = 0x025FB6;
// SIDE picks the mirrored variant, 0 for A and 1 for B; COUNTDOWN is the word the timed substate
// counts down.
constexpr uint32_t SIDE = ram::colwave_phase_a, COUNTDOWN = ram::colwave_column_a;
// Any nonzero word here, even one with only the high bit set, makes the controller clear flag bits
// each frame.
constexpr uint32_t HARMLESS = ram::setpiece_rival_flash_timer;

// Stubs the controller's callees, installs its jump tables, and makes every part slot type 5 and
// the controller type 9, so each test sees only calls and field writes.
class ArmControllerTest : public StepTest {
 protected:
  void SetUp() override {
    StepTest::SetUp();
    // A stubbed address is recorded and does nothing, so the tests can check which of these the
    // controller reached.
    for (uint32_t a : {at::actor_arm_run_parts, SETUP, WAIT_A, WAIT_B, TIMED_A1, TIMED_A2, TIMED_B1, TIMED_B2}) stub(a);
    // The cartridge's own step-size setter, by its contract.
    stub(at::actor_arm_set_steps, [this] {
      // The stub writes D0's low byte to step and step_below, its negation to step_above, and
      // returns the negation in D0. With D0 = 5 that gives 5, 5 and $FB, as the "A rate" case
      // expects.
      const uint32_t a2 = low24(cpu().a[2]);
      const uint8_t d0 = cpu().d[0] & 0xFF;
      ram_w8(a2 + obj::step.offset, d0);
      ram_w8(a2 + obj::step_below.offset, d0);
      ram_w8(a2 + obj::step_above.offset, (-d0) & 0xFF);
      cpu().d[0] = (cpu().d[0] & ~0xFFu) | ((-d0) & 0xFF);
    });
    install();
    // The last two tables differ only in their second and fourth targets, which are the A and B
    // substate steps.
    image()
        .state_table(0x025DD6, {0x025DE0, 0x025DE6, 0x025EB0, 0x025ECA, 0x025ECA})
        .state_table(0x025DF6, {0x025DFA, 0x025DFA})
        .state_table(0x025EC0, {0x025EC4, 0x025EC4})
        .state_table(0x025EDA, {0x025EDE, 0x025EF6})
        .state_table(0x025EEC, {0x025F0E, 0x025F1A, 0x025F3E, 0x025FD8, 0x02604C})
        .state_table(0x025F04, {0x025F0E, 0x025F38, 0x025F3E, 0x026010, 0x02604C});
    // Parts lie $80 bytes apart, from the base slot through the end slot.
    for (uint32_t part = ram::leaper_guard_slot; part <= ram::set_piece_slot_17; part += 0x80) SlotBuilder(slot_of(part)).type(5);
    SlotBuilder(CTRL).type(9);
  }
  // Calls are cleared first so only this frame's are compared. The A1 check holds the controller
  // to leaving A1 on its own slot after stepping the parts.
  void run(uint16_t state, uint16_t substate) {
    slot_put(CTRL, obj::state, state);
    slot_put(CTRL, obj::substate, substate);
    clear_calls();
    steps_seen.clear();
    call_on(at::actor_arm_controller, CTRL);
    EXPECT_EQ(low24(cpu().a[1]), slot::address(CTRL));
  }
  // Step and place calls repeat once per part, so they are dropped to leave the controller's own
  // calls.
  std::vector<uint32_t> local_calls() {
    std::vector<uint32_t> out;
    for (uint32_t a : call_addresses())
      if (a != STEP_STUB && a != at::actor_place_on_arm_shifted) out.push_back(a);
    return out;
  }
  uint8_t part(uint32_t slot, SlotField f) { return slot_get(slot_of(slot), f) & 0xFF; }
};

// States 0 to 2 each add one to the state. Only state 1 reaches the setup, and only it zeroes the
// log count and entry 5, both seeded with 9 to show they are otherwise untouched.
TEST_F(ArmControllerTest, StateStepsAdvanceAndTheSetUpClearsTheStepLog) {
  struct Case {
    uint16_t state;
    std::vector<uint32_t> calls;
  } cases[] = {{0, {}}, {1, {SETUP}}, {2, {}}};
  for (uint16_t side : {0, 1})
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "side " << side << " state " << c.state);
      ram_w16(SIDE, side);
      ram_w8(ram::step_log_count, 9);
      ram_w8(ram::step_log + 5, 9);
      run(c.state, 0);
      EXPECT_EQ(slot_get(CTRL, obj::state), c.state + 1u);
      EXPECT_EQ(local_calls(), c.calls);
      EXPECT_EQ(ram8(ram::step_log_count), c.state == 1 ? 0 : 9);
      EXPECT_EQ(ram8(ram::step_log + 5), c.state == 1 ? 0 : 9);
    }
}

// $FF becomes $AF, so bits 4 and 6 are the ones cleared.
TEST_F(ArmControllerTest, HarmlessWordClearsHurtAndAttackableBitsEveryFrame) {
  for (uint16_t harmless : {0, 1, 0x8000}) {
    SCOPED_TRACE(harmless);
    ram_w16(HARMLESS, harmless);
    slot_put(CTRL, obj::flags, 0xFF);
    run(0, 0);
    EXPECT_EQ(slot_get(CTRL, obj::flags), harmless ? 0xAFu : 0xFFu);
  }
}

// In each case, -1 means the field keeps its seeded $66 or step-stub value.
TEST_F(ArmControllerTest, SubstateStepsInBothVariants) {
  struct Case {
    const char* name;
    uint16_t side, substate;
    uint8_t end_hold, base_hold;
    uint16_t countdown;
    uint16_t substate_after, state_after, countdown_after;
    int base_routine;                      // -1: not written
    int base_step, base_below, base_above; // -1: not written
    int end_step;                          // -1: not written
    std::vector<uint32_t> calls;
    bool parts_run_inline;
  } cases[] = {
      {"A run", 0, 0, 0, 0, 7, 1, 3, 7, -1, -1, -1, -1, -1, {at::actor_arm_run_parts}, false},
      {"B run", 1, 0, 0, 0, 7, 1, 3, 7, -1, -1, -1, -1, -1, {at::actor_arm_run_parts}, false},
      {"A rate", 0, 1, 0, 0, 7, 2, 3, 7, -1, 5, 5, 0xFB, -1, {}, false},
      {"B rate", 1, 1, 0, 0, 7, 2, 3, 7, -1, 0xFB, 0xFB, 5, -1, {}, false},
      {"A wait, end part not holding", 0, 2, 0, 0, 7, 2, 3, 160, -1, -1, -1, -1, -1, {at::actor_arm_run_parts}, false},
      {"B wait, end part holding", 1, 2, 1, 0, 7, 3, 3, 7, 3, 2, 2, 0xFE, -1,
       {at::actor_arm_run_parts, at::actor_arm_set_steps, WAIT_A, WAIT_B}, false},
      {"A timed, counting", 0, 3, 0, 0, 2, 3, 3, 1, -1, -1, -1, -1, -1, {}, true},
      {"A timed, reaching 0", 0, 3, 0, 0, 1, 4, 3, 0, 12, 0, -1, -1, 0xF0, {TIMED_A1, TIMED_A2}, false},
      {"B timed, reaching 0", 1, 3, 0, 0, 1, 4, 3, 0, 18, 0, -1, -1, 0x10, {TIMED_B1, TIMED_B2}, false},
      {"B timed from 0 wraps", 1, 3, 0, 0, 0, 3, 3, 0xFFFF, -1, -1, -1, -1, -1, {}, true},
      {"A last, base not holding", 0, 4, 0, 0, 7, 4, 3, 7, -1, -1, -1, -1, -1, {at::actor_arm_run_parts}, false},
      {"B last, base holding", 1, 4, 0, 1, 7, 0, 4, 7, -1, -1, -1, -1, -1, {at::actor_arm_run_parts}, false},
  };
  // For example, "A timed, reaching 0" takes the countdown from 1 to 0, moves to substate 4 and
  // hands the base routine 12 and the end part step $F0, where B hands 18 and $10. "B timed from 0
  // wraps" leaves the countdown at $FFFF and stays in substate 3.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ram_w16(SIDE, c.side);
    ram_w16(COUNTDOWN, c.countdown);
    ram_w8(ram::step_log_count, 9);
    // Each part gets the step stub and $66 in its step fields, so any write the controller makes
    // shows.
    for (uint32_t p = ram::leaper_guard_slot; p <= ram::set_piece_slot_17; p += 0x80) {
      slot_put(slot_of(p), obj::step_routine, ROW_STUB);
      for (SlotField f : {obj::step, obj::step_below, obj::step_above}) slot_put(slot_of(p), f, 0x66);
    }
    slot_put(slot_of(ram::set_piece_slot_17), obj::hold, c.end_hold);
    slot_put(slot_of(ram::leaper_guard_slot), obj::hold, c.base_hold);
    run(3, c.substate);
    EXPECT_EQ(slot_get(CTRL, obj::substate), c.substate_after);
    EXPECT_EQ(slot_get(CTRL, obj::state), c.state_after);
    EXPECT_EQ(ram16(COUNTDOWN), c.countdown_after);
    EXPECT_EQ(part(ram::leaper_guard_slot, obj::step_routine), c.base_routine < 0 ? ROW_STUB : c.base_routine);
    EXPECT_EQ(part(ram::leaper_guard_slot, obj::step), c.base_step < 0 ? 0x66 : c.base_step);
    EXPECT_EQ(part(ram::leaper_guard_slot, obj::step_below), c.base_below < 0 ? 0x66 : c.base_below);
    EXPECT_EQ(part(ram::leaper_guard_slot, obj::step_above), c.base_above < 0 ? 0x66 : c.base_above);
    EXPECT_EQ(part(ram::set_piece_slot_17, obj::step), c.end_step < 0 ? 0x66 : c.end_step);
    EXPECT_EQ(local_calls(), c.calls);
    // Only a timed substate that keeps counting steps the seven parts itself; the others reach
    // them through the stubbed actor_arm_run_parts, so no steps are seen.
    EXPECT_EQ(steps_seen.size(), c.parts_run_inline ? 7u : 0u);
    // Handing the base a new step routine clears the step log's count.
    const bool handed = c.base_routine >= 0;
    EXPECT_EQ(ram8(ram::step_log_count), handed ? 0 : 9);
  }
}

// The base steps with A2 on the controller, and each later part with A2 on the part before it.
TEST_F(ArmControllerTest, PartsStepBaseFirstThenEachLinkFromThePartBeforeThenTheEnd) {
  // A countdown of 50 keeps substate 3 counting, so the parts are stepped inline.
  ram_w16(COUNTDOWN, 50);
  for (uint32_t p = ram::leaper_guard_slot; p <= ram::set_piece_slot_17; p += 0x80) slot_put(slot_of(p), obj::step_routine, ROW_STUB);
  run(3, 3);
  const uint32_t ctrl = slot::address(CTRL);
  std::vector<std::pair<uint32_t, uint32_t>> want = {{ram::leaper_guard_slot, ctrl}};
  for (uint32_t link = ram::leaper_slot; link <= ram::set_piece_slot_17; link += 0x80) want.push_back({link, link - 0x80});
  ASSERT_EQ(steps_seen.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(steps_seen[i].a1, want[i].first) << i;
    EXPECT_EQ(steps_seen[i].a2, want[i].second) << i;
  }
  // Each link and the end part is placed before it steps, with its shift.
  std::vector<uint32_t> shifts;
  for (const StubCall& s : calls())
    if (s.address == at::actor_place_on_arm_shifted) {
      // Each placed part is the slot $80 after the one A2 points at.
      EXPECT_EQ(low24(s.cpu.a[2]) + 0x80, low24(s.cpu.a[1]));
      shifts.push_back(s.cpu.d[3] & 0xFFFF);
    }
  // The five links are placed with shift 2 and the end part with shift 3.
  EXPECT_EQ(shifts, (std::vector<uint32_t>{2, 2, 2, 2, 2, 3}));
}

}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;
}  // namespace steps
