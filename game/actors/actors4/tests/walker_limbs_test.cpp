// The walker's limb placement from the phases and the wave table, the
// culling of its parts, the group drive and the type-44 child, with the
// square wave of the fixture: every wave offset is +16 or -16.
#include "walker_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace walker_test;

// Fixture that builds the walker world with the fixture's square wave and installs the routines
// under test. Each test then lays out the lead and its parts itself before calling one entry
// point.
class WalkerLimbsTest : public WalkerWorld<GameTest> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    image();
    walker_world({});
    install();
  }
  // Puts the lead in slot LEAD as type 47, with flip_v set and group_lead pointing at its own
  // slot. Then it fills the PARTS slots after it with types counting up from FIRST_PART_TYPE, all
  // at the lead's position. These builders do not pass SlotBuilder::keep, so each loop case starts
  // from freshly built slots.
  void group(int32_t x, int32_t y, uint8_t facing = 0) {
    SlotBuilder(LEAD).type(47).pos(x, y).facing(facing).field(obj::flip_v, 1)
        .field(obj::group_lead, slot::address(LEAD));
    for (int k = 1; k <= PARTS; ++k) SlotBuilder(LEAD + k).type(FIRST_PART_TYPE - 1 + k).pos(x, y);
  }
  // ORs 0xFF into the high byte of the slot address. The spawn check below expects this exact
  // value back in A3, which shows the lead's register is passed through without being masked.
  static uint32_t reg(int slot_index) { return 0xFF000000u | slot::address(slot_index); }
  // Keeps only the recorded calls to the periodic child spawner, so a test can count how often the
  // type-44 child leaves.
  std::vector<StubCall> spawns() const {
    std::vector<StubCall> out;
    for (const StubCall& c : calls())
      if (c.address == at::actor_spawn_child_periodic) out.push_back(c);
    return out;
  }
};

// The case comments give the folded angle; the frame and joint follow from it. For example, phase
// 0xFFFC folds to 196, which gives root frame 93 and a joint at (500 + 16, 100 - 16) = (516, 84)
// under the ±16 wave.
TEST_F(WalkerLimbsTest, UpperLimbFoldsThePhaseIntoRootFrameAndJointAngle) {
  struct Case {
    uint16_t phase;
    uint8_t facing;
    uint16_t root_frame;
    int16_t joint_x, joint_y;
  } cases[] = {
      {0, 0, 105, 516, 116},      // angle 0
      {0, 1, 105, 484, 84},       // mirrored: angle 128
      {95, 0, 99, 484, 116},      // angle 95
      {97, 0, 99, 484, 116},      // folds to 95 as well
      {96, 0, 99, 484, 116},      // the top of the fold
      {192, 0, 105, 516, 116},    // folds to 0
      {0xFFFC, 0, 93, 516, 84},   // below 0 folds to 196
      {40, 1, 102, 484, 116},     // mirrored: angle 88
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "phase " << c.phase << " facing " << int(c.facing));
    group(500, 100, c.facing);
    cpu().a[1] = reg(LEAD);
    cpu().a[3] = reg(part(1));
    cpu().a[4] = reg(part(4));
    // The high word 0x1234 shows that only the low word is read as the phase. The check after the
    // call shows that D6 comes back whole.
    cpu().d[6] = 0x12340000u | c.phase;
    call(at::actor_walker_place_upper);
    EXPECT_EQ(slot_get(part(4), obj::frame), c.root_frame);
    EXPECT_EQ(slot_x(part(4)), 500);
    EXPECT_EQ(slot_y(part(4)), 100);
    EXPECT_EQ(slot_x(part(1)), c.joint_x);
    EXPECT_EQ(slot_y(part(1)), c.joint_y);
    EXPECT_EQ(slot_get(part(1), obj::frame), FRAME_JOINT);
    for (int k : {1, 4}) {
      EXPECT_EQ(slot_get(part(k), obj::facing), c.facing);
      EXPECT_EQ(slot_get(part(k), obj::flip_v), 1u);
    }
    EXPECT_EQ(cpu().d[6], 0x12340000u | c.phase);
    // The low words of D7 and D5 return the joint's x and y. actor_walker_place_lower takes them
    // from there, as the next test feeds them.
    EXPECT_EQ(cpu().d[7] & 0xFFFF, static_cast<uint16_t>(c.joint_x));
    EXPECT_EQ(cpu().d[5] & 0xFFFF, static_cast<uint16_t>(c.joint_y));
  }
}

// Part 3, the middle part, sits on the joint (600, 50). Part 2, the tip, lands at joint + wave
// offset + tip offset. Case one: (600 + 16 - 8, 50 + 16 + 12) = (608, 78). In the mirrored case
// the x offsets flip sign: 600 + 16 + 8 = 624.
TEST_F(WalkerLimbsTest, LowerLimbTakesAngleAndMiddleFrameFromTheTables) {
  struct Case {
    uint16_t phase;
    uint8_t facing;
    uint16_t middle_frame;
    int16_t tip_x, tip_y;
  } cases[] = {
      {0, 0, 0x8C, 608, 78},    // angle 0, index ($C0) >> 4
      {100, 1, 0x83, 624, 78},  // angle 125 mirrored to 3, tip offset +8
      {188, 0, 0x8A, 608, 46},  // angle 235
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    group(500, 100, c.facing);
    cpu().a[1] = reg(LEAD);
    cpu().a[2] = reg(part(3));
    cpu().a[3] = reg(part(2));
    cpu().d[6] = c.phase;
    cpu().d[7] = 600;  // the joint
    cpu().d[5] = 50;
    call(at::actor_walker_place_lower);
    EXPECT_EQ(slot_x(part(3)), 600);
    EXPECT_EQ(slot_y(part(3)), 50);
    EXPECT_EQ(slot_get(part(3), obj::frame), c.middle_frame);
    EXPECT_EQ(slot_x(part(2)), c.tip_x);
    EXPECT_EQ(slot_y(part(2)), c.tip_y);
    EXPECT_EQ(slot_get(part(2), obj::frame), FRAME_TIP);
    EXPECT_EQ(slot_get(part(2), obj::flip_v), 1u);
    EXPECT_EQ(slot_get(part(3), obj::facing), c.facing);
  }
}

// The wave byte is quartered with its sign kept and rounded down. 0xFB (-5) gives -2, 0xFC (-4)
// gives -1, 0xFF (-1) gives -1, 3 gives 0, and 0x7F gives 31.
TEST_F(WalkerLimbsTest, NegativeWaveValuesMoveByTheFloorOfTheirQuarter) {
  struct Case {
    uint8_t wave;
    int16_t offset;
  } cases[] = {{0xFB, -2}, {0xFC, -1}, {0xFF, -1}, {0x03, 0}, {0x7F, 31}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.wave));
    // A constant wave makes the x and y offsets equal, so one expected offset covers both axes.
    services().wave = [&c](uint8_t) { return c.wave; };
    group(500, 100);
    // The middle part's position (200, 300) is the base from which the tip is placed.
    SlotBuilder(part(3), SlotBuilder::keep).pos(200, 300);
    cpu().a[1] = reg(LEAD);
    cpu().a[2] = reg(part(3));
    cpu().a[3] = reg(part(2));
    cpu().d[1] = 7;
    // The low word is -8, the tip's x offset. The 0xFFFF high word must not leak into the x
    // result. D4 holds the y offset, 12.
    cpu().d[3] = 0xFFFF0000u | static_cast<uint16_t>(-8);
    cpu().d[4] = 12;
    call(at::actor_walker_place_by_angle);
    EXPECT_EQ(slot_x(part(2)), 200 + c.offset - 8);
    EXPECT_EQ(slot_y(part(2)), 300 + c.offset + 12);
  }
}

// The samples hide parts at -1, -33, 496 and 32767, and show them at 0, 100, 200, 464 and 495.
// hidden is written as exactly 0 or 1, replacing the 0x77 seed. The lead's own hidden byte 0x55 is
// left alone, even though its screen_x 0xFFF0 is off screen.
TEST_F(WalkerLimbsTest, PartsOffTheScreenAreHidden) {
  const int16_t screen_x[PARTS] = {-1, 0, 495, 496, 100, -33, 32767, 464, 200};
  const uint8_t hidden[PARTS] = {1, 0, 0, 1, 0, 1, 1, 0, 0};
  group(500, 100);
  SlotBuilder(LEAD, SlotBuilder::keep).field(obj::screen_x, 0xFFF0).field(obj::hidden, 0x55);
  for (int k = 1; k <= PARTS; ++k)
    SlotBuilder(part(k), SlotBuilder::keep).field(obj::screen_x, static_cast<uint16_t>(screen_x[k - 1]))
        .field(obj::hidden, 0x77);
  on_lead(at::actor_walker_cull_parts);
  for (int k = 1; k <= PARTS; ++k) EXPECT_EQ(slot_get(part(k), obj::hidden), hidden[k - 1]) << "part " << k;
  EXPECT_EQ(slot_get(LEAD, obj::hidden), 0x55u);
}

// Each failing case breaks one condition. Tip B shows the joint frame instead of FRAME_TIP, or
// part five's hidden byte is set, or the byte right after it is set.
TEST_F(WalkerLimbsTest, ChildLeavesOnlyWhileTipBShowsItsFrameAndPartFiveIsShown) {
  struct Case {
    uint16_t tip_frame;
    uint8_t hidden, after_hidden;
    bool spawns;
  } cases[] = {{FRAME_TIP, 0, 0, true}, {FRAME_JOINT, 0, 0, false}, {FRAME_TIP, 1, 0, false}, {FRAME_TIP, 0, 1, false}};
  for (const Case& c : cases) {
    group(500, 100);
    SlotBuilder(TIP_B_SLOT, SlotBuilder::keep).frame(c.tip_frame);
    SlotBuilder(FIVE_SLOT, SlotBuilder::keep).field(obj::hidden, c.hidden);
    // Written as a raw byte because it is not a field of its own; the last case shows the routine
    // still looks at it.
    ram_w8(slot::address(FIVE_SLOT) + obj::hidden.offset + 1, c.after_hidden);
    clear_calls();
    on_lead(at::actor_walker_emit_type44);
    const std::vector<StubCall> seen = spawns();
    ASSERT_EQ(seen.size(), c.spawns ? 1u : 0u);
    if (!c.spawns) continue;
    const StubCall& s = seen[0];
    // A3 carries the lead through unchanged. A4 and A5 are ROM tables and D7 is the child's
    // animation. Only the word halves of D2 to D6 are compared, so the high words there do not
    // matter.
    EXPECT_EQ(s.cpu.a[3], reg(LEAD));
    EXPECT_EQ(s.cpu.a[4], rom::WALKER_CHILD_X_OFFSETS);
    EXPECT_EQ(s.cpu.a[5], rom::WALKER_CHILD_X_VELS);
    EXPECT_EQ(s.cpu.d[2] & 0xFFFF, 7u);
    EXPECT_EQ(s.cpu.d[3] & 0xFFFF, 0xFFFEu);
    EXPECT_EQ(s.cpu.d[4] & 0xFFFF, 44u);
    EXPECT_EQ(s.cpu.d[5] & 0xFFFF, 0xFFD0u);
    EXPECT_EQ(s.cpu.d[6] & 0xFFFF, 8u);
    EXPECT_EQ(s.cpu.d[7], rom::WALKER_CHILD_ANIMATION);
  }
}

// Walk mode 3, with phase A (the lead's timer) at 0 and phase B at 96. One drive call is expected
// to advance both phases. It also records the tips' x positions, copies the lead's position and
// flip into part five, and places limb A from parts 1 to 4 and limb B from parts 6 to 9.
TEST_F(WalkerLimbsTest, DriveRecordsTheTipsStepsBothPhasesAndPlacesBothLimbs) {
  group(500, 100);
  SlotBuilder(LEAD, SlotBuilder::keep).field(obj::walk_mode, 3).timer(0).field(obj::walk_phase_b, 96);
  SlotBuilder(TIP_A_SLOT, SlotBuilder::keep).x(460);
  SlotBuilder(TIP_B_SLOT, SlotBuilder::keep).x(450);
  SlotBuilder(FIVE_SLOT, SlotBuilder::keep).pos(1, 2);
  cpu().a[1] = reg(LEAD);
  // A2 names part five, which the drive moves onto the lead at (500, 100) from its seeded (1, 2).
  cpu().a[2] = reg(FIVE_SLOT);
  call(at::actor_walker_drive);
  EXPECT_EQ(slot_x(FIVE_SLOT), 500);
  EXPECT_EQ(slot_y(FIVE_SLOT), 100);
  EXPECT_EQ(slot_get(FIVE_SLOT, obj::flip_v), 1u);
  // Both previous-x fields live in the TIP_B slot. They hold 450 and 460, the tips' x positions
  // before the drive.
  EXPECT_EQ(slot_get(TIP_B_SLOT, obj::tip_b_prev_x), 450u);
  EXPECT_EQ(slot_get(TIP_B_SLOT, obj::tip_a_prev_x), 460u);
  // Forward: phase A 0 -> 4 (tip B told), phase B 96 -> 100 (tip A told).
  EXPECT_EQ(slot_get(LEAD, obj::timer), 4u);
  EXPECT_EQ(slot_get(LEAD, obj::walk_phase_b), 100u);
  EXPECT_EQ(slot_get(TIP_B_SLOT, obj::step_dir), STEP_RAISED);
  EXPECT_EQ(slot_get(TIP_A_SLOT, obj::step_dir), STEP_RAISED);
  // Limb A at phase 4: root 105, joint angle 4 (+16, +16); middle angle 5,
  // index ($C5) >> 4 = 12; tip angle 5 (+16, +16) and (-8, +12).
  EXPECT_EQ(slot_get(part(4), obj::frame), 105u);
  EXPECT_EQ(slot_x(part(1)), 516);
  EXPECT_EQ(slot_y(part(1)), 116);
  EXPECT_EQ(slot_get(part(3), obj::frame), 0x8Cu);
  // 524 = joint 516 + 16 - 8, and 144 = 116 + 16 + 12.
  EXPECT_EQ(slot_x(part(2)), 524);
  EXPECT_EQ(slot_y(part(2)), 144);
  // Limb B at phase 100: folds to 92, root 99, joint angle 92 (-16, +16);
  // middle angle 125, index 3; tip angle 125: (-16 -8, +16 +12).
  EXPECT_EQ(slot_get(part(9), obj::frame), 99u);
  EXPECT_EQ(slot_x(part(6)), 484);
  EXPECT_EQ(slot_y(part(6)), 116);
  EXPECT_EQ(slot_get(part(8), obj::frame), 0x83u);
  EXPECT_EQ(slot_x(part(7)), 460);
  EXPECT_EQ(slot_y(part(7)), 144);
  EXPECT_EQ(slot_get(part(7), obj::frame), FRAME_TIP);
}

// These two entries give part five their own frame and keep its palette override of 0x33, even
// though the lead holds 0x80. They still place the limbs but never spawn the child.
TEST_F(WalkerLimbsTest, OtherGroupsSetPartFiveAndSkipTheChild) {
  for (auto [entry, frame] : {std::pair<uint32_t, uint16_t>{at::actor_set_part5_frame_a, FRAME_PART_FIVE_A},
                              {at::actor_set_part5_frame_b, FRAME_PART_FIVE_B}}) {
    group(500, 100);
    SlotBuilder(LEAD, SlotBuilder::keep).field(obj::walk_mode, 4).field(obj::palette_override, 0x80);
    SlotBuilder(FIVE_SLOT, SlotBuilder::keep).field(obj::palette_override, 0x33);
    clear_calls();
    on_lead(entry);
    EXPECT_EQ(slot_get(FIVE_SLOT, obj::frame), frame);
    EXPECT_EQ(slot_get(FIVE_SLOT, obj::palette_override), 0x33u);
    EXPECT_EQ(slot_get(TIP_B_SLOT, obj::frame), FRAME_TIP) << "the limbs are placed";
    EXPECT_TRUE(spawns().empty());
  }
}

// Unlike the two entries above, this one copies the lead's 0x80 palette override into part five
// and spawns the child.
TEST_F(WalkerLimbsTest, WalkerStepCopiesThePaletteAndEmitsAfterTheFooting) {
  group(500, 100);
  SlotBuilder(LEAD, SlotBuilder::keep).field(obj::walk_mode, 4).field(obj::palette_override, 0x80);
  on_lead(at::actor_walker_step);
  EXPECT_EQ(slot_get(FIVE_SLOT, obj::frame), FRAME_PART_FIVE);
  EXPECT_EQ(slot_get(FIVE_SLOT, obj::palette_override), 0x80u);
  EXPECT_EQ(spawns().size(), 1u) << "hold mode leaves step_dir 0: no footing, the child still leaves";
  // No terrain probes are recorded, which matches the skipped footing.
  EXPECT_TRUE(probes.empty());
}

}  // namespace VXM_TEST_FILE
}  // namespace
