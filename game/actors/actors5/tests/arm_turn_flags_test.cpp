// Turn steppers with a turning flag ($FF after a move, 0 at the target) and
// with an arrival flag (the opposite sense, two of them placing the part).
#include <vector>

#include "arm_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace arm_test;

class ArmTurnFlagsTest : public ArmStepTest {
 protected:
  void SetUp() override {
    ArmStepTest::SetUp();
    fill_work();
  }
  static void fill_work() {
    for (uint32_t a = arm_work::AREA; a < arm_work::AREA + 0x1C; a++) ram_w8(a, 0x5A);
  }
  // Work bytes other than `flag` keep the $5A that SetUp put there.
  void expect_only(uint32_t flag) {
    for (uint32_t a = arm_work::AREA; a < arm_work::AREA + 0x1C; a++) {
      if (a != flag) {
        EXPECT_EQ(ram8(a), 0x5Au) << std::hex << a;
      }
    }
  }
};

struct Flagged {
  uint32_t entry;
  int8_t step;
  uint8_t target;
  uint32_t flag;
};

TEST_F(ArmTurnFlagsTest, TurningFlagIsSetWhileMovingAndClearedAtTheTarget) {
  const Flagged entries[] = {
      {at::actor_turn_flagged_entry_026dc6, 2, 0x00, arm_work::TURNING + 2},
      {at::actor_turn_flagged_entry_026dd0, -2, 0xA0, arm_work::TURNING + 2},
      {at::actor_turn_flagged_entry_026e3a, -4, 0xE0, arm_work::TURNING + 2},
      {at::actor_turn_flagged_entry_026e44, 4, 0x00, arm_work::TURNING + 2},
      {at::actor_turn_flagged_entry_026ece, -1, 0xB0, arm_work::TURNING + 3},
      {at::actor_turn_flagged_entry_026ed8, 1, 0xE0, arm_work::TURNING + 3},
      {at::actor_turn_flagged_entry_026f2a, -2, 0xA0, arm_work::TURNING + 3},
      {at::actor_turn_flagged_entry_026f34, 2, 0xB0, arm_work::TURNING + 3},
      {at::actor_turn_flagged_fixed_026df4, -2, 0x80, arm_work::TURNING + 0},
      {at::actor_turn_flagged_fixed_026e68, 4, 0xA0, arm_work::TURNING + 0},
      {at::actor_turn_flagged_fixed_026efc, 1, 0xD0, arm_work::TURNING + 1},
      {at::actor_turn_flagged_fixed_026f58, 2, 0xE0, arm_work::TURNING + 1},
  };
  for (const Flagged& e : entries) {
    SCOPED_TRACE(e.entry);
    fill_work();
    set_counter(PART, static_cast<uint8_t>(e.target - 2 * e.step));
    step(e.entry);
    EXPECT_EQ(ram8(e.flag), 0xFFu);
    EXPECT_EQ(cpu().sr & 0x0F, static_cast<uint16_t>(SR_N));
    step(e.entry);  // lands on the target: still turning as far as the flag says
    EXPECT_EQ(counter(PART), e.target);
    EXPECT_EQ(ram8(e.flag), 0xFFu);
    for (int i = 0; i < 2; i++) {
      step(e.entry);
      EXPECT_EQ(counter(PART), e.target);
      EXPECT_EQ(ram8(e.flag), 0u);
      EXPECT_EQ(cpu().sr & 0x0F, static_cast<uint16_t>(SR_Z));
    }
    EXPECT_EQ(cpu().d[0] & 0xFF, static_cast<uint8_t>(e.step));
    EXPECT_EQ(cpu().d[1] & 0xFF, e.target);
    expect_only(e.flag);
  }
}

TEST_F(ArmTurnFlagsTest, UnreachableTargetKeepsTheFlagSetAndASharedByteTakesTheLastWriter) {
  set_counter(PART, 0x31);
  for (int i = 0; i < 300; i++) {
    step(at::actor_turn_flagged_entry_026dc6);
    ASSERT_EQ(ram8(arm_work::TURNING + 2), 0xFFu);
  }
  // $026ECE from $B5: five calls to $B0, the sixth clears the flag.
  set_counter(PART, 0xB5);
  int calls = 0;
  do {
    step(at::actor_turn_flagged_entry_026ece);
    calls++;
  } while (ram8(arm_work::TURNING + 3) != 0 && calls < 20);
  EXPECT_EQ(calls, 6);
  // Two parts on the same flag byte in one frame: the one run last wins.
  SlotBuilder(THIRD).type(73).field(obj::counter, 0x00);
  set_counter(PART, 0x10);
  step(at::actor_turn_flagged_entry_026dc6, THIRD);  // at its target: 0
  step(at::actor_turn_flagged_entry_026e44, PART);   // moving: $FF
  EXPECT_EQ(ram8(arm_work::TURNING + 2), 0xFFu);
  step(at::actor_turn_flagged_entry_026e44, PART);
  step(at::actor_turn_flagged_entry_026dc6, THIRD);
  EXPECT_EQ(ram8(arm_work::TURNING + 2), 0u);
}

struct Arrival {
  uint32_t entry;
  uint8_t target;
  int8_t step;
  uint32_t flag;
  bool places;
};

TEST_F(ArmTurnFlagsTest, ArrivalFlagIsSetOnlyOnceTheCounterIsFoundAtTheTarget) {
  const Arrival entries[] = {
      {at::actor_turn_arrival_entry_027002, 0x60, -8, arm_work::ARRIVED + 2, false},
      {at::actor_turn_arrival_entry_02700c, 0x10, 0x10, arm_work::ARRIVED + 2, false},
      {at::actor_turn_arrival_entry_027016, 0xC0, -8, arm_work::ARRIVED + 2, false},
      {at::actor_turn_arrival_entry_02709a, 0x00, 4, arm_work::ARRIVED + 3, true},
      {at::actor_turn_arrival_entry_0270a4, 0xE0, -4, arm_work::ARRIVED + 3, true},
      {at::actor_turn_arrival_entry_0270ae, 0x20, 4, arm_work::ARRIVED + 3, true},
      {at::actor_turn_arrival_entry_0270b8, 0x00, -4, arm_work::ARRIVED + 3, true},
      {at::actor_turn_arrival_entry_0270e0, 0xC0, -4, arm_work::ARRIVED + 0, false},
      {at::actor_turn_arrival_entry_0270ea, 0x20, 8, arm_work::ARRIVED + 0, false},
      {at::actor_turn_arrival_entry_0270f4, 0x60, -16, arm_work::ARRIVED + 0, false},
      {at::actor_turn_arrival_entry_0270fe, 0xC0, 8, arm_work::ARRIVED + 0, false},
      {at::actor_turn_arrival_entry_027122, 0x80, -4, arm_work::ARRIVED + 1, true},
      {at::actor_turn_arrival_entry_02712c, 0xA0, 4, arm_work::ARRIVED + 1, true},
      {at::actor_turn_arrival_entry_027136, 0x60, -4, arm_work::ARRIVED + 1, true},
      {at::actor_turn_arrival_entry_027140, 0x80, 4, arm_work::ARRIVED + 1, true},
  };
  SlotBuilder(PRED).type(73).pos(1000, 500).field(obj::counter, 0x50);
  const auto placed = placed_at(4);
  for (const Arrival& e : entries) {
    SCOPED_TRACE(e.entry);
    fill_work();
    SlotBuilder(PART).type(73).field(obj::counter, static_cast<uint8_t>(e.target - 2 * e.step));
    for (int call = 1; call <= 4; call++) {
      SlotBuilder(PART, SlotBuilder::keep).pos(0, 0);
      cpu().d[3] = 0;
      step(e.entry);
      EXPECT_EQ(counter(PART), call >= 2 ? e.target : static_cast<uint8_t>(e.target - e.step));
      EXPECT_EQ(ram8(e.flag), call >= 3 ? 0xFFu : 0u) << "call " << call;
      if (e.places) {
        EXPECT_EQ(cpu().d[3], 4u);
        EXPECT_EQ(slot_x(PART), placed.first);
        EXPECT_EQ(slot_y(PART), placed.second);
      } else {
        EXPECT_EQ(slot_x(PART), 0);
        if (call >= 3) {
          EXPECT_EQ(cpu().sr & 0x0F, static_cast<uint16_t>(SR_N)) << "call " << call;
        }
      }
    }
    EXPECT_EQ(cpu().d[0] & 0xFFFF, e.target);
    EXPECT_EQ(cpu().d[1] & 0xFFFF, static_cast<uint16_t>(e.step));
    expect_only(e.flag);
  }
}

TEST_F(ArmTurnFlagsTest, ArrivalBodiesReturnTheFlagsOfTheStepOrOfThePlacement) {
  // A body that does not place returns, after a turning call, the condition
  // codes of the byte addition (the flag byte is cleared before it): Z only
  // when the counter lands on $00, not when it lands on the target. A placing
  // body returns the placement's, also at its target. The predecessor points
  // straight along x (counter 0), so the part is placed at its y exactly.
  constexpr uint16_t X = SR_X, N = SR_N, Z = SR_Z, V = SR_V, C = SR_C;
  struct Case {
    const char* what;
    uint32_t entry, flag;
    uint8_t counter, counter_after;
    bool places;
    int16_t pred_y;
    uint16_t ccr;
  } cases[] = {
      {"$027070 steps onto $00", at::actor_turn_arrival_entry_02700c, arm_work::ARRIVED + 2, 0xF0, 0x00, false, 0, X | Z | C},
      {"$027070 lands on its target", at::actor_turn_arrival_entry_027002, arm_work::ARRIVED + 2, 0x68, 0x60, false, 0, X | C},
      {"$027106 steps onto $00", at::actor_turn_arrival_entry_0270fe, arm_work::ARRIVED + 0, 0xF8, 0x00, false, 0, X | Z | C},
      {"$027106 overflows into $80", at::actor_turn_arrival_entry_0270fe, arm_work::ARRIVED + 0, 0x78, 0x80, false, 0, N | V},
      {"$027106 lands on its target", at::actor_turn_arrival_entry_0270e0, arm_work::ARRIVED + 0, 0xC4, 0xC0, false, 0, X | N | C},
      {"$027106 plain step", at::actor_turn_arrival_entry_0270ea, arm_work::ARRIVED + 0, 0x10, 0x18, false, 0, 0},
      {"$0270C0 lands on $00, placed at y 20", at::actor_turn_arrival_entry_02709a, arm_work::ARRIVED + 3, 0xFC, 0x00, true, 20, 0},
      {"$027148 steps, placed at y -3", at::actor_turn_arrival_entry_027122, arm_work::ARRIVED + 1, 0x88, 0x84, true, -3, N},
      {"$027148 at its target, placed at y 0", at::actor_turn_arrival_entry_02712c, arm_work::ARRIVED + 1, 0xA0, 0xA0, true, 0, Z},
      {"$0270C0 at its target, placed at y 7", at::actor_turn_arrival_entry_0270ae, arm_work::ARRIVED + 3, 0x20, 0x20, true, 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fill_work();
    SlotBuilder(PRED).type(73).pos(1000, c.pred_y).field(obj::counter, 0x00);
    SlotBuilder(PART).type(73).pos(0, 0x1234).field(obj::counter, c.counter);
    // Every flag starts opposite to the one expected, X included.
    cpu().sr = static_cast<uint16_t>((cpu().sr & ~0x1F) | (~c.ccr & 0x1F));
    step(c.entry);
    EXPECT_EQ(counter(PART), c.counter_after);
    EXPECT_EQ(ram8(c.flag), c.counter == c.counter_after ? 0xFFu : 0u);
    EXPECT_EQ(cpu().sr & 0x1F, c.ccr);
    EXPECT_EQ(slot_y(PART), c.places ? c.pred_y : 0x1234);
  }
}

TEST_F(ArmTurnFlagsTest, ArrivalCourseOfASixteenStepTurn) {
  // $0270F4 turns by -16: from $A0 it reaches $60 in 4 calls, the flag on the fifth.
  set_counter(PART, 0xA0);
  std::vector<uint8_t> flags;
  for (int i = 0; i < 5; i++) {
    step(at::actor_turn_arrival_entry_0270f4);
    flags.push_back(ram8(arm_work::ARRIVED));
  }
  EXPECT_EQ(flags, (std::vector<uint8_t>{0, 0, 0, 0, 0xFF}));
  // From $65 it never arrives.
  set_counter(PART, 0x65);
  for (int i = 0; i < 100; i++) {
    step(at::actor_turn_arrival_entry_0270f4);
    ASSERT_EQ(ram8(arm_work::ARRIVED), 0u);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
