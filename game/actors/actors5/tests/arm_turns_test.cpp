// Turn steppers: every entry's target, step and placement, the arrival and
// wrap-around behaviour, the flags reported; the linked turn of three objects.
#include <vector>

#include "arm_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace arm_test;

// Radius values below zero so they can never clash with a real radius: NO_PLACE marks an entry
// that leaves the part's position alone, CALLERS_D3 one that takes its radius from D3 as the
// caller loaded it.
enum Place { NO_PLACE = -1, CALLERS_D3 = -2 };

// One turn entry's expected behaviour: the counter it stops at, the signed amount it adds on each
// call and where it places the part.
struct Entry {
  uint32_t entry;
  uint8_t target;
  int8_t step;
  int radius;  // radius placed at, NO_PLACE or CALLERS_D3
};

// The same target can appear with either sign of step, so the way round is fixed by the entry and
// not by the shorter distance.
const Entry kEntries[] = {
    {at::actor_turn_entry_026c82, 0x00, 4, NO_PLACE},
    {at::actor_turn_entry_026c8a, 0x40, 4, NO_PLACE},
    {at::actor_turn_entry_026caa, 0x80, -4, NO_PLACE},
    {at::actor_turn_entry_026cb2, 0x40, -4, NO_PLACE},
    {at::actor_turn_entry_026c92, 0x30, 4, 2},
    {at::actor_turn_entry_026c9e, 0x40, 4, 2},
    {at::actor_turn_entry_026cba, 0x50, -4, 2},
    {at::actor_turn_entry_026cc6, 0x40, -4, 2},
    {at::actor_turn_entry_026d94, 0xC0, 4, NO_PLACE},
    {at::actor_turn_entry_026da6, 0xC0, -4, NO_PLACE},
    {at::actor_turn_entry_026d8e, 0xC0, 4, CALLERS_D3},
    {at::actor_turn_entry_026da0, 0xC0, -4, CALLERS_D3},
    {at::actor_turn_entry_02702a, 0xC0, 4, NO_PLACE},
    {at::actor_turn_entry_027034, 0x80, -8, NO_PLACE},
    {at::actor_turn_entry_02703e, 0x00, 8, NO_PLACE},
    {at::actor_turn_entry_027048, 0x10, 0x10, NO_PLACE},
    {at::actor_turn_entry_027052, 0x70, -16, NO_PLACE},
    {at::actor_turn_entry_02705c, 0xC0, -8, NO_PLACE},
    {at::actor_turn_entry_027066, 0xC0, 8, NO_PLACE},
    {at::actor_turn_entry_026fc8, 0xE0, 1, NO_PLACE},
    {at::actor_turn_entry_026fd2, 0xA0, -1, NO_PLACE},
    {at::actor_turn_entry_026e96, 0xE0, 8, 4},
    {at::actor_turn_entry_026ea0, 0xA0, -8, 4},
    {at::actor_turn_entry_026eaa, 0xA0, -8, 4},
    {at::actor_turn_entry_026f8c, 0x80, -2, 4},
};

// Uses the step fixture unchanged; the tests below differ only in the entries and counters they
// set up.
class ArmTurnsTest : public ArmStepTest {};

// Three steps short of its target, a part arrives on the third call and
// stays there with Z set; placing entries place it on every call.
TEST_F(ArmTurnsTest, EveryEntryTurnsToItsTargetByItsStepAndStops) {
  SlotBuilder(PRED).type(73).pos(1000, 500).field(obj::counter, 0x28);
  for (const Entry& e : kEntries) {
    SCOPED_TRACE(e.entry);
    // Three steps short, wrapping in a byte: target $00 with step +4 starts at $F4 and runs $F8,
    // $FC, $00.
    const uint8_t start = static_cast<uint8_t>(e.target - 3 * e.step);
    SlotBuilder(PART).type(73).field(obj::counter, start);
    // Every call gets D3 = 3, so a CALLERS_D3 entry is expected at placed_at(3).
    const uint32_t d3 = 3;
    std::pair<int32_t, int32_t> expected{0, 0};
    if (e.radius != NO_PLACE) {
      expected = placed_at(e.radius == CALLERS_D3 ? d3 : static_cast<uint32_t>(e.radius));
    }
    for (int call = 1; call <= 5; call++) {
      // The position is reset before each call with the fields kept, so a placement must happen
      // again on this call and a non-placing entry is seen to leave x at 0.
      SlotBuilder(PART, SlotBuilder::keep).pos(0, 0);
      cpu().d[3] = d3;
      step(e.entry);
      // Calls 4 and 5 expect the target again, showing the entry stops instead of stepping past
      // it.
      const uint8_t want = call >= 3 ? e.target : static_cast<uint8_t>(start + call * e.step);
      EXPECT_EQ(counter(PART), want) << "call " << call;
      // Z is only checked for entries that do not place, and only after the landing call, when the
      // counter is already found at the target.
      if (call > 3 && e.radius == NO_PLACE) {
        EXPECT_TRUE(z()) << "call " << call;
      }
      if (e.radius == NO_PLACE) {
        EXPECT_EQ(slot_x(PART), 0);
      } else {
        EXPECT_EQ(slot_x(PART), expected.first) << "call " << call;
        EXPECT_EQ(slot_y(PART), expected.second) << "call " << call;
      }
    }
    EXPECT_EQ(counter(PRED), 0x28u);
  }
}

// Which register gets the target differs by entry: $026C82 puts the target in D0 and the step in
// D1, while $026FD2 puts the step in D0 ($FFFF is -1) and the target in D1; byte entries touch
// only the low byte, word entries the low word.
TEST_F(ArmTurnsTest, AnEntryLoadsItsTargetAndStepIntoItsRegisters) {
  struct Case {
    uint32_t entry;
    uint32_t d0, d1;  // low bytes or words as the entry loads them
    uint32_t mask0, mask1;
  } cases[] = {
      {at::actor_turn_entry_026c82, 0x00, 0x04, 0xFF, 0xFF},
      {at::actor_turn_entry_026caa, 0x80, 0xFC, 0xFF, 0xFF},
      {at::actor_turn_entry_027034, 0x0080, 0xFFF8, 0xFFFF, 0xFFFF},
      {at::actor_turn_entry_026fd2, 0xFFFF, 0x00A0, 0xFFFF, 0xFFFF},
      {at::actor_turn_entry_026f8c, 0xFFFE, 0x0080, 0xFFFF, 0xFFFF},
      {at::actor_turn_entry_026e96, 0x08, 0xE0, 0xFF, 0xFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // Marker values in the untouched bits show that each entry writes only a byte or a word of D0
    // and D1.
    cpu().d[0] = 0x12345678;
    cpu().d[1] = 0x9ABCDEF0;
    step(c.entry);
    EXPECT_EQ(cpu().d[0] & c.mask0, c.d0);
    EXPECT_EQ(cpu().d[1] & c.mask1, c.d1);
    EXPECT_EQ(cpu().d[0] & ~c.mask0, 0x12345678u & ~c.mask0);
    EXPECT_EQ(cpu().d[1] & ~c.mask1, 0x9ABCDEF0u & ~c.mask1);
  }
}

// The target is reloaded into D0 before each call because this routine takes it from there; the
// 300 cap ends the loop if the counter never lands.
TEST_F(ArmTurnsTest, TheWayRoundAndPartsThatNeverArrive) {
  // $38 toward $30 by +4 passes $FC and $00: 62 calls.
  set_counter(PART, 0x38);
  int calls = 0;
  while (counter(PART) != 0x30 && calls < 300) {
    cpu().d[0] = 0x30;
    calls++;
    step(at::actor_turn_plus4);
  }
  EXPECT_EQ(calls, 62);
  // $31 never lands on $30 in steps of 4.
  set_counter(PART, 0x31);
  // $31 plus any multiple of 4 leaves 1 as the remainder mod 4, so it can never equal $30.
  for (int i = 0; i < 200; i++) {
    cpu().d[0] = 0x30;
    step(at::actor_turn_plus4);
    ASSERT_NE(counter(PART), 0x30u);
  }
  // 0x31 + 800 = 0x351, whose low byte is $51: the counter keeps stepping and wrapping with no
  // clamp.
  EXPECT_EQ(counter(PART), static_cast<uint8_t>(0x31 + 200 * 4));
}

// The landing call reports the addition's flags: $FC + 4 carries out to $00 (Z, C), $3C + 4 = $40
// sets none, $80 + $F0 carries to $70, and $A1 + $FF carries to $A0 with N; Z means zero, not
// arrival.
TEST_F(ArmTurnsTest, ConditionCodesOfTheLandingCall) {
  struct Case {
    uint32_t entry;
    uint8_t start;
    bool z, n, c;
  } cases[] = {
      {at::actor_turn_entry_026c82, 0xFC, true, false, true},    // to $00 by +4: Z and carry of the addition
      {at::actor_turn_entry_026c8a, 0x3C, false, false, false},  // to $40: Z clear
      {at::actor_turn_entry_027052, 0x80, false, false, true},   // to $70 by -16
      {at::actor_turn_entry_026fd2, 0xA1, false, true, true},    // to $A0 by -1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    set_counter(PART, c.start);
    step(c.entry);
    EXPECT_EQ(z(), c.z);
    EXPECT_EQ(n(), c.n);
    EXPECT_EQ((cpu().sr & SR_C) != 0, c.c);
    // At the target: the comparison's flags, Z set and N, V, C clear.
    step(c.entry);
    EXPECT_EQ(cpu().sr & 0x0F, static_cast<uint16_t>(SR_Z));
  }
}

// With D3 = 0 the part is put exactly on the predecessor's position while its counter still turns,
// and D3 comes back unchanged.
TEST_F(ArmTurnsTest, CallersRadiusZeroLeavesThePartOnItsPredecessor) {
  SlotBuilder(PRED).type(73).pos(640, 320).field(obj::counter, 0x20);
  for (uint32_t entry : {at::actor_turn_entry_026d8e, at::actor_turn_entry_026da0}) {
    SlotBuilder(PART).type(73).pos(1, 1).field(obj::counter, 0x80);
    cpu().d[3] = 0;
    step(entry);
    EXPECT_NE(counter(PART), 0x80u);
    EXPECT_EQ(slot_x(PART), 640);
    EXPECT_EQ(slot_y(PART), 320);
    EXPECT_EQ(cpu().d[3], 0u);
  }
}

// ---- Linked turn ----------------------------------------------------------------

class LinkedTurnTest : public ArmStepTest {
 protected:
  // A3 gets the third object's slot address tagged with $FF in the top byte, then the part and
  // predecessor are passed as A1 and A2.
  void turn(uint32_t entry, int part = PART, int pred = PRED, int third = THIRD) {
    cpu().a[3] = 0xFF000000u | slot::address(third);
    step(entry, part, pred);
  }
};

// All three counters move by the step on each call until the part's counter is found at its
// target; two calls land it, and the third moves none of them.
TEST_F(LinkedTurnTest, ThreeCountersTurnTogetherUntilThePartArrives) {
  struct Case {
    uint32_t entry;
    uint8_t target;
    int8_t step;
  } cases[] = {
      {at::actor_turn_three_entry_026d0a, 0xF0, 2},
      {at::actor_turn_three_entry_026d36, 0xC0, -8},
      {at::actor_turn_three_entry_026d42, 0x90, -2},
      {at::actor_turn_three_entry_026d4e, 0xC0, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    set_counter(PART, static_cast<uint8_t>(c.target - 2 * c.step));
    set_counter(PRED, 0x10);
    SlotBuilder(THIRD).type(73).field(obj::counter, 0x77);
    turn(c.entry);
    EXPECT_FALSE(z());
    turn(c.entry);  // lands: Z set in this call, all three moved
    EXPECT_TRUE(z());
    EXPECT_EQ(counter(PART), c.target);
    EXPECT_EQ(counter(PRED), static_cast<uint8_t>(0x10 + 2 * c.step));
    EXPECT_EQ(counter(THIRD), static_cast<uint8_t>(0x77 + 2 * c.step));
    turn(c.entry);  // arrived: nothing moves
    EXPECT_TRUE(z());
    EXPECT_EQ(cpu().sr & 0x0F, static_cast<uint16_t>(SR_Z));
    EXPECT_EQ(counter(PRED), static_cast<uint8_t>(0x10 + 2 * c.step));
    EXPECT_EQ(counter(THIRD), static_cast<uint8_t>(0x77 + 2 * c.step));
  }
}

// $01 stepped by 2 stays odd and can never reach the even target $F0, so Z stays clear for all 300
// calls.
TEST_F(LinkedTurnTest, AnOddCounterNeverArrivesAndAnAliasedObjectTurnsTwice) {
  set_counter(PART, 0x01);
  for (int i = 0; i < 300; i++) {
    turn(at::actor_turn_three_entry_026d0a);
    ASSERT_FALSE(z());
  }
  // A2 = A1: the part turns twice per call (by 4), the comparison sees the sum.
  set_counter(PART, 0xE8);
  // With A2 = A1 the same counter gets the step twice: $E8 + 2 + 2 = $EC, then $F0 on the next
  // call, where the comparison sees the target and sets Z.
  turn(at::actor_turn_three_entry_026d0a, PART, PART);
  EXPECT_EQ(counter(PART), 0xECu);
  EXPECT_FALSE(z());
  turn(at::actor_turn_three_entry_026d0a, PART, PART);
  EXPECT_EQ(counter(PART), 0xF0u);
  EXPECT_TRUE(z());
}

}  // namespace VXM_TEST_FILE
}  // namespace
