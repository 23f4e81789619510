// The rod drivers (order of the main part, pieces and tip, radii, the tip's
// x movement) and the group set-ups (eight freed slots, the reset, the rod's
// build and start steps).
#include <vector>

#include "step_fixture.h"

namespace steps {
namespace {
namespace VXM_TEST_FILE {

// The slot of the object that calls the rod routines.
constexpr int CALLER = 30;

class RodTest : public StepTest {
 protected:
  void SetUp() override {
    StepTest::SetUp();
    // The placement moves the tip: its x word becomes tip_x.
    on_place = [this] {
      // D3's low word is the placement radius, and 21 is the last one used, the tip's. So the hook
      // rewrites only the tip's x word. low24 drops A1's top byte to get the RAM address.
      if ((cpu().d[3] & 0xFFFF) == 21) ram_w16(low24(cpu().a[1]) + obj::x.offset, tip_x);
    };
  }
  // The x word that the hook writes. The tip test sets it to each case's after value.
  uint16_t tip_x = 0;
};

TEST_F(RodTest, DriverStepsTheMainPartThenSetsOutPiecesAndTipAlongItsArm) {
  struct Case {
    uint32_t entry, main_part;
  } cases[] = {{at::actor_rod_drive_c280, 0xFFC280},
               {at::actor_rod_drive_c780, 0xFFC780},
               {at::actor_rod_drive_d500, 0xFFD500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.main_part);
    // Slots are $80 bytes apart. k = -1 is the tip just before the main part, k = 0 is the main
    // part, and 1 to 6 are its pieces. All of them get the recording step routine.
    for (int k = -1; k <= 6; ++k) slot_put(slot_of(c.main_part + 0x80 * k), obj::step_routine, ROW_STUB);
    clear_calls();
    steps_seen.clear();
    cpu().a[1] = 0xFF000000u | slot::address(CALLER);
    // A2 carries an $FF top byte, and the checks compare only its low 24 bits.
    cpu().a[2] = 0xFFFFC123;
    call(c.entry);
    // The driver restores A1 to the caller, leaves A2 on the main part and leaves D4's low word at
    // $FFFF.
    EXPECT_EQ(low24(cpu().a[1]), slot::address(CALLER));
    EXPECT_EQ(low24(cpu().a[2]), c.main_part);
    EXPECT_EQ(cpu().d[4] & 0xFFFF, 0xFFFFu);
    // There are eight steps: the main part first, then the six pieces in address order, then the
    // tip.
    ASSERT_EQ(steps_seen.size(), 8u);
    EXPECT_EQ(steps_seen[0].a1, c.main_part);
    EXPECT_EQ(steps_seen[0].a2, 0xFFC123u) << "the main part steps with the caller's A2";
    for (int k = 1; k <= 6; ++k) {
      EXPECT_EQ(steps_seen[k].a1, c.main_part + 0x80 * k);
      EXPECT_EQ(steps_seen[k].a2, c.main_part) << "every piece hangs from the main part";
    }
    EXPECT_EQ(steps_seen[7].a1, c.main_part - 0x80);
    std::vector<uint32_t> radii;
    for (const StubCall& s : calls())
      if (s.address == at::actor_place_on_arm) {
        EXPECT_EQ(low24(s.cpu.a[2]), c.main_part);
        radii.push_back(s.cpu.d[3] & 0xFFFF);
      }
    // There are seven placements, at radii 3 to 21 in steps of 3, all measured from the main part
    // in A2.
    EXPECT_EQ(radii, (std::vector<uint32_t>{3, 6, 9, 12, 15, 18, 21}));
  }
}

TEST_F(RodTest, TipRecordsItsPreviousPixelXAndThisFramesMovement) {
  // The movement is after minus before in 16 bits. 97 - 100 gives $FFFD, and 3 - $FFFE wraps to 5.
  struct Case {
    uint16_t before, after;
    uint16_t movement;
  } cases[] = {{100, 100, 0}, {100, 97, 0xFFFD}, {0xFFFE, 3, 5}};
  const int tip = slot_of(ram::rod_tip_slot);
  slot_put(tip, obj::step_routine, ROW_STUB);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    // Offset 6 holds the pixel x before the call. Offset 8 starts at $1234 so the test sees it
    // overwritten with the old x, and offset 14 receives the movement.
    ram_w16(slot::address(tip) + 6, c.before);
    ram_w16(slot::address(tip) + 8, 0x1234);
    ram_w16(slot::address(tip) + 16, 0x8000);
    tip_x = c.after;
    cpu().a[1] = 0xFF000000u | slot::address(tip);
    cpu().a[2] = 0xFFFFD500;
    // The tip's own placement at radius 21 fires the hook in the middle of the call, moving x from
    // before to after.
    call(at::actor_rod_tip);
    EXPECT_EQ(ram16(slot::address(tip) + 8), c.before);
    EXPECT_EQ(ram16(slot::address(tip) + 14), c.movement);
    EXPECT_EQ(ram16(slot::address(tip) + 16), 0x8000) << "the x velocity's fraction is kept";
    EXPECT_EQ(cpu().d[0] & 0xFFFF, c.movement);
  }
}

class GroupSetupTest : public StepTest {
 protected:
  // These addresses are stubbed so that the group's sub-steps show up as recorded calls, which the
  // state tables below lead to.
  static constexpr uint32_t STATE_A = 0x027900, STATE_B = 0x027910;
  static constexpr uint32_t FRAME_SETUP = 0x0261F8, TIP_SETUP = 0x02620A, PIECE_SETUP = 0x026306;
  void SetUp() override {
    StepTest::SetUp();
    for (uint32_t a : {STATE_A, STATE_B, FRAME_SETUP, TIP_SETUP, PIECE_SETUP}) stub(a);
    install();
    image()
        .state_table(0x026136, {STATE_A, STATE_B, STATE_B})
        .state_table(0x02614A, {STATE_B, STATE_A, STATE_A})
        .state_table(0x02615E, {0x0261CA, 0x0262C6});
  }
};

TEST_F(GroupSetupTest, ClearEightSlotsFreesTheSlotAndTheSevenAfterIt) {
  for (int s = 40; s < 64; ++s) SlotBuilder(s).type(7);
  // The word is set to a nonzero value so the test sees it cleared.
  ram_w16(ram::colwave_phase_a, 0x0101);
  // A1 at $D780 is slot 47. The eight slots 47 to 54 are freed, and A1 ends $400 further on, at
  // $DB80, one slot past them.
  cpu().a[1] = 0xFFFFD780;
  call(at::actor_clear_eight_slots);
  for (int s = 40; s < 64; ++s) EXPECT_EQ(slot_get(s, obj::type), (s >= 47 && s < 55) ? 0u : 7u) << s;
  EXPECT_EQ(ram16(ram::colwave_phase_a), 0);
  EXPECT_EQ(low24(cpu().a[1]), 0xFFDB80u);
  EXPECT_EQ(cpu().d[0] & 0xFFFF, 0xFFFFu);
}

TEST_F(GroupSetupTest, ResetClearsItsWorkAndSlotThenBuildsTheRod) {
  // Bytes $FF2800 to $FF280F are filled so the test sees that exactly the first eight are cleared.
  for (uint32_t a = 0xFF2800; a < 0xFF2810; ++a) ram_w8(a, 0x5A);
  // The seven rod slots, $D500 to $D800, start with other values to show that the build rewrites
  // them.
  for (int s = slot_of(0xFFD500); s <= slot_of(0xFFD800); ++s) SlotBuilder(s).type(3).field(obj::hold, 9);
  SlotBuilder(CALLER).type(12).state(1).field(obj::counter, 4);
  call_on(at::actor_group_reset, CALLER);
  for (uint32_t a = 0xFF2800; a < 0xFF2810; ++a) EXPECT_EQ(ram8(a), a < 0xFF2808 ? 0 : 0x5A) << std::hex << a;
  EXPECT_EQ(slot_get(CALLER, obj::type), 0u);
  EXPECT_EQ(slot_get(CALLER, obj::state), 0u) << "the build step leaves obj.state alone";
  // The caller's slot is cleared first, then the four stubbed steps run in this order, then one
  // init call is made per rod object.
  std::vector<uint32_t> want = {at::obj_clear_slot_a1, STATE_A, STATE_B, FRAME_SETUP, TIP_SETUP};
  for (int i = 0; i < 7; ++i) want.push_back(at::obj_init_from_registers);
  EXPECT_EQ(call_addresses(), want);
  // Index 3 in that list is FRAME_SETUP and index 4 is TIP_SETUP, and their A2 values are one
  // $80-byte slot apart.
  EXPECT_EQ(calls()[3].cpu.d[0], 0x00A80024u);
  EXPECT_EQ(low24(calls()[3].cpu.a[2]), 0xFFD400u);
  EXPECT_EQ(low24(calls()[4].cpu.a[2]), 0xFFD480u);
  for (int s = slot_of(0xFFD500); s <= slot_of(0xFFD800); ++s) {
    EXPECT_EQ(slot_get(s, obj::type), 0x49u);
    EXPECT_EQ(slot_get(s, obj::frame), 301u);
    EXPECT_EQ(ram16(slot::address(s) + 6), 880);
    EXPECT_EQ(ram16(slot::address(s) + 10), 656);
    EXPECT_EQ(slot_get(s, obj::timer), 11u);
    EXPECT_EQ(slot_get(s, obj::events), 0u);
    EXPECT_EQ(slot_get(s, obj::hold), 0u);
  }
  EXPECT_EQ(slot_get(slot_of(0xFFD880), obj::type), 0u) << "exactly seven objects";
}

TEST_F(GroupSetupTest, StartStepHandsTheRodItsStepRoutines) {
  SlotBuilder(CALLER).type(12).state(1);
  const int main_part = slot_of(ram::surface_row_slots), tip = slot_of(ram::rod_tip_slot);
  // The counter is set to a nonzero value so the test sees the start step clear it.
  SlotBuilder(main_part).type(0x49).field(obj::counter, 0x33);
  call_on(at::actor_build_rod_d500, CALLER);
  EXPECT_EQ(slot_get(main_part, obj::step_routine), 26u);
  EXPECT_EQ(slot_get(main_part, obj::counter), 0u);
  EXPECT_EQ(slot_get(main_part, obj::step_delay), 40u);
  EXPECT_EQ(slot_get(main_part, obj::substate), 4u);
  EXPECT_EQ(slot_get(tip, obj::step_routine), 24u);
  EXPECT_EQ(slot_get(CALLER, obj::state), 2u);
  ASSERT_EQ(call_addresses(), (std::vector<uint32_t>{PIECE_SETUP}));
  EXPECT_EQ(low24(calls()[0].cpu.a[2]), 0xFFD580u);
  EXPECT_EQ(calls()[0].cpu.d[0], 5u);
  EXPECT_EQ(calls()[0].cpu.d[1] & 0xFF, 21u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;
}  // namespace steps
