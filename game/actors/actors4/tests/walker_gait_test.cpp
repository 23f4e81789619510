// The walker's steering, limb phase steps, touchdown windows, footing and
// group shifts, each on a lead in $FFC200 with its nine parts after it.
#include "walker_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace walker_test;

// Runs single walker routines on a hand-built group instead of through the object manager, so each
// case sets the registers and slot fields itself and reads them back after one call.
class WalkerGaitTest : public WalkerWorld<GameTest> {
 protected:
  // walker_world needs the image and must come before install; the lead state table stays empty
  // because nothing here dispatches by state.
  void SetUp() override {
    GameTest::SetUp();
    image();
    walker_world({});
    install();
  }
  // The group in place: lead at (x, y), group lead its own slot, parts at the lead.
  void group(int lead, int32_t x, int32_t y) {
    // The lead's group_lead holds its own slot address, and parts 1 to PARTS take consecutive
    // types in the slots after it; the tests then add fields with the keep form so this layout
    // stays.
    SlotBuilder(lead).type(47).pos(x, y).field(obj::group_lead, slot::address(lead));
    for (int k = 1; k <= PARTS; ++k) SlotBuilder(lead + k).type(FIRST_PART_TYPE - 1 + k).pos(x, y);
  }
  uint32_t sounds() const { return static_cast<uint32_t>(services_.sounds.size()); }
};

// The player is at 1000 + player_dx and the lead at (1000, 100) with facing 0x33 and substate 7.
// screen_x -33 forces right (0x08, facing 1) and 496 forces left (0x04, facing 0). A player 160
// away sets the near bit 0x10 but one 161 away does not. Class 1 kind 1 ahead flips both direction
// bits (0x08 to 0x04, 0x00 to 0x0C, 0x0C to 0x00) and sets substate 16.
TEST_F(WalkerGaitTest, SteeringByScreenEdgePlayerDistanceAndTerrainAhead) {
  struct Case {
    const char* what;
    int lead;
    int16_t screen_x;
    uint8_t priority, c700_priority;
    int16_t player_dx;
    uint8_t bits_in;
    uint32_t terrain;  // D2 of the look-ahead probe
    uint8_t bits_out, facing_out;
    uint16_t substate_out;
    int probe_dx;  // 0 = no look-ahead
  } cases[] = {
      {"off left: move right", LEAD, -33, 0, 0, 0, 0x10, 0, 0x08, 1, 7, 96},
      {"just on screen, far, kind 1 ahead", LEAD, -32, 0, 0, 500, 0x08, 0x00010001, 0x04, 0x33, 16, 96},
      {"160 away: near, no look-ahead", LEAD, 495, 0, 0, 160, 0x08, 0x00010001, 0x18, 0x33, 7, 0},
      {"off right: move left", LEAD, 496, 0, 0, 0, 0x18, 0, 0x04, 0, 7, -128},
      {"161 away, neither bit: left, kind 1 sets both", LEAD, 100, 0, 0, 161, 0x00, 0x00010001, 0x0C, 0x33, 16, -128},
      {"far but the $FFC700 lead has priority", LEAD, 100, 0, 5, -161, 0x04, 0x00010001, 0x14, 0x33, 7, 0},
      {"own priority skips the near test; both bits look right", LEAD, 100, 1, 0, 0, 0x0C, 0x00010001, 0x00, 0x33, 16, 96},
      {"near bit kept on screen; kind 2 is no turn", LEAD, 100, 0, 0, 300, 0x18, 0x00010002, 0x18, 0x33, 7, 96},
      {"a lead in $FFC700 compares with itself", 14, 100, 0, 0, 300, 0x04, 0, 0x04, 0x33, 7, -128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All RAM is cleared for each case, so steer bits or slot 14's priority from the previous case
    // cannot leak in.
    std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
    probes.clear();
    SlotBuilder(slot::PLAYER).type(1).pos(1000 + c.player_dx, 90);
    SlotBuilder(c.lead).type(47).pos(1000, 100).field(obj::screen_x, static_cast<uint16_t>(c.screen_x))
        .field(obj::priority, c.priority).field(obj::steer_bits, c.bits_in).facing(0x33).substate(7);
    // Slot 14 is the other group position. Its priority alone makes the lead in the 161-away case
    // set the near bit, and a lead sitting in slot 14 reads its own priority of 0.
    if (c.lead != 14) SlotBuilder(14).field(obj::priority, c.c700_priority);
    terrain_at = [&c](uint32_t, uint32_t) { return c.terrain; };
    on_lead(at::actor_walker_steer, c.lead);
    EXPECT_EQ(slot_get(c.lead, obj::steer_bits), c.bits_out);
    EXPECT_EQ(slot_get(c.lead, obj::facing), c.facing_out);
    EXPECT_EQ(slot_get(c.lead, obj::substate), c.substate_out);
    // The look-ahead goes to +96 when bit 0x08 is set and to -128 otherwise. It is skipped when
    // the near bit is set in this same call.
    if (c.probe_dx == 0) {
      EXPECT_TRUE(probes.empty());
    } else {
      ASSERT_EQ(probes.size(), 1u);
      // Probes arrive in 16.16, so 1000 + 96 shows up as 1096 << 16.
      EXPECT_EQ(probes[0].first, static_cast<uint32_t>((1000 + c.probe_dx) << 16));
      EXPECT_EQ(probes[0].second, 100u << 16);
    }
  }
}

// walk_mode indexes PHASE_ENTRIES. The phase is the low word of D6, and tip B's step_dir records 4
// for a raise and 8 for a lower. The steered modes raise by 4 (by 8 when fast) for right with
// facing 0 or left with facing 1, and lower otherwise. Both bits together leave the phase and
// step_dir alone and cut x_vel from 0x00058000 to 0x00008000.
TEST_F(WalkerGaitTest, PhaseStepsThroughTheModeTable) {
  constexpr uint32_t X_VEL = 0x00058000;  // left as it was
  struct Case {
    const char* what;
    uint16_t mode;
    uint8_t bits, facing;
    uint16_t phase_in, phase_out;
    uint8_t dir_out;  // 0x77 = left as it was
    uint32_t x_vel_out;
  } cases[] = {
      {"right, facing 0: raise", 0, 0x08, 0, 0, 4, 4, X_VEL},
      {"right, facing 1: lower from 0 to 192", 0, 0x08, 1, 0, 192, 8, X_VEL},
      {"left, facing 0: lower", 0, 0x04, 0, 100, 96, 8, X_VEL},
      {"left, facing 1: raise", 0, 0x04, 1, 188, 192, 4, X_VEL},
      {"no bits, facing 0: 192 raises to 0", 0, 0x00, 0, 192, 0, 4, X_VEL},
      {"near bit alone counts as no bits", 0, 0x10, 0, 8, 12, 4, X_VEL},
      {"both bits stop the lead", 0, 0x0C, 0, 40, 40, 0x77, 0x00008000},
      {"fast: 188 + 8", 1, 0x08, 0, 188, 196, 4, X_VEL},
      {"fast: 196 and above back to 0", 1, 0x08, 0, 196, 0, 4, X_VEL},
      {"fast lower: 4 - 8", 1, 0x04, 0, 4, 0xFFFC, 8, X_VEL},
      {"fast lower: below 0 goes on", 1, 0x04, 0, 0xFFFC, 0xFFF4, 8, X_VEL},
      {"back, facing 0", 2, 0x08, 0, 0, 192, 8, X_VEL},
      {"back, facing 1", 2, 0x08, 1, 50, 46, 8, X_VEL},
      {"forward, facing 1", 3, 0x04, 1, 50, 54, 4, X_VEL},
      {"forward, facing 0", 3, 0x0C, 0, 192, 0, 4, X_VEL},
      {"hold", 4, 0x08, 0, 50, 50, 0x77, X_VEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    group(LEAD, 500, 100);
    SlotBuilder(LEAD, SlotBuilder::keep).field(obj::walk_mode, c.mode).field(obj::steer_bits, c.bits)
        .facing(c.facing).x_vel(static_cast<int32_t>(X_VEL));
    // 0x77 marks step_dir, so a value still at 0x77 afterwards shows that the mode never wrote it.
    SlotBuilder(TIP_B_SLOT, SlotBuilder::keep).field(obj::step_dir, 0x77);
    cpu().a[3] = 0xFF000000u | slot::address(TIP_B_SLOT);
    // The high word 0xABCD must come back unchanged, which proves that only the low word of D6 is
    // taken as the phase.
    cpu().d[6] = 0xABCD0000u | c.phase_in;
    on_lead(at::actor_walker_phase_step);
    // Steered 0 - 4 wraps to 192, and 192 + 4 wraps to 0. Fast steps at 196 or above go to 0, but
    // fast lowering runs on below zero: 4 - 8 = 0xFFFC, then 0xFFF4.
    EXPECT_EQ(cpu().d[6], 0xABCD0000u | c.phase_out);
    EXPECT_EQ(slot_get(TIP_B_SLOT, obj::step_dir), c.dir_out);
    EXPECT_EQ(slot_get(LEAD, obj::x_vel), c.x_vel_out);
  }
}

// Bit 2 of step_dir picks the window: with it set the window is 64 to 108, without it 152 to 188,
// inclusive and signed. Only inside the window is the ground under tip A (A6) probed. A touchdown
// then needs a nonzero class in the high word of the answer, whatever the kind in the low word.
TEST_F(WalkerGaitTest, TouchdownWindowsAndTerrainClass) {
  struct Case {
    uint8_t dir;
    uint16_t phase;
    uint32_t terrain;
    bool probed, touchdown;
  } cases[] = {
      {4, 63, 0x00010002, false, false}, {4, 64, 0x00010002, true, true},
      {4, 108, 0x00010002, true, true},  {4, 109, 0x00010002, false, false},
      {8, 151, 0x00010002, false, false}, {8, 152, 0x00010002, true, true},
      {8, 188, 0x00010002, true, true},  {8, 189, 0x00010002, false, false},
      {8, 0xFFFC, 0x00010002, false, false},  // signed: below the window
      {4, 70, 0x00000005, true, false},       // kind without a class
      {4, 70, 0x00020000, true, true},        // class alone counts
      {12, 70, 0x00010002, true, true},       // bit 2 decides: the raising window
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dir " << int(c.dir) << " phase " << c.phase << " terrain " << c.terrain);
    group(LEAD, 500, 100);
    // The 0x1234 fraction shows that the probe receives tip A's full 16.16 x.
    SlotBuilder(TIP_A_SLOT, SlotBuilder::keep).pos(480, 190).field(obj::x, (480u << 16) | 0x1234);
    SlotBuilder(TIP_B_SLOT, SlotBuilder::keep).field(obj::step_dir, c.dir);
    probes.clear();
    terrain_at = [&c](uint32_t, uint32_t) { return c.terrain; };
    cpu().a[3] = 0xFF000000u | slot::address(TIP_B_SLOT);
    cpu().a[6] = 0xFF000000u | slot::address(TIP_A_SLOT);
    // The ones in the high word check that only the low word is the phase. As a signed value,
    // 0xFFFC is -4, which is below 152.
    cpu().d[0] = 0xFFFF0000u | c.phase;
    cpu().d[7] = 0x55555555;
    call(at::actor_walker_touchdown_test);
    EXPECT_EQ(cpu().d[7], c.touchdown ? 1u : 0u);
    // The Z flag is set exactly when there is no touchdown.
    EXPECT_EQ((cpu().sr & SR_Z) != 0, !c.touchdown);
    ASSERT_EQ(probes.size(), c.probed ? 1u : 0u);
    if (c.probed) {
      EXPECT_EQ(probes[0].first, (480u << 16) | 0x1234);
      EXPECT_EQ(probes[0].second, 190u << 16);
      // The answer stays in D2 with its halves swapped: 0x00010002 comes back as 0x00020001.
      EXPECT_EQ(cpu().d[2], (c.terrain << 16) | (c.terrain >> 16)) << "left swapped";
    }
  }
}

// support_tip on tip B names the carrying tip: 0 means tip B, 1 means tip A. try_support_a moves
// support to A when phase A (timer) is in the window, and try_support_b moves it back when phase B
// is, each with one FOOTSTEP_SOUND. So phases 70 then 80 go 0, 1, 0 with two footsteps.
TEST_F(WalkerGaitTest, SupportPassesOnTouchdownWithAFootstepEach) {
  struct Case {
    const char* what;
    uint16_t support_in, phase_a, phase_b;
    uint16_t support_out;
    uint32_t footsteps;
  } cases[] = {
      {"A touches down", 0, 70, 10, 1, 1},
      {"A then B in one frame", 0, 70, 80, 0, 2},
      {"B touches down", 1, 10, 100, 0, 1},
      {"A outside its window", 0, 50, 80, 0, 0},
      {"A carries, B outside", 1, 70, 120, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    services_.sounds.clear();
    group(LEAD, 500, 100);
    SlotBuilder(LEAD, SlotBuilder::keep).timer(c.phase_a).field(obj::walk_phase_b, c.phase_b);
    for (int s : {TIP_A_SLOT, TIP_B_SLOT}) SlotBuilder(s, SlotBuilder::keep).y(FLOOR_Y);
    SlotBuilder(TIP_B_SLOT, SlotBuilder::keep).field(obj::step_dir, 4).field(obj::support_tip, c.support_in);
    cpu().a[3] = 0xFF000000u | slot::address(TIP_B_SLOT);
    on_lead(at::actor_walker_try_support_a);
    cpu().a[3] = 0xFF000000u | slot::address(TIP_B_SLOT);
    on_lead(at::actor_walker_try_support_b);
    EXPECT_EQ(slot_get(TIP_B_SLOT, obj::support_tip), c.support_out);
    EXPECT_EQ(services_.sounds, std::vector<uint16_t>(c.footsteps, FOOTSTEP_SOUND));
  }
}

// Phases 30 and 120 are both outside the raising window, so support stays with tip B. The group
// drifts by tip B's saved x minus its x, then drops onto the ground below it.
TEST_F(WalkerGaitTest, FootingPutsTheSupportingTipBackOnTheGround) {
  // Tip B carries: it stood at x 500 before the placement moved it to 480
  // and hangs at y 190.5; the ground below it rests at y 200.
  group(LEAD, 520, 100);
  SlotBuilder(LEAD, SlotBuilder::keep).field(obj::priority, 0xFF).timer(30).field(obj::walk_phase_b, 120);
  SlotBuilder(TIP_B_SLOT, SlotBuilder::keep).x(480).y_fx((190u << 16) | 0x8000).frame(FRAME_TIP)
      .field(obj::step_dir, 4).field(obj::tip_b_prev_x, 500).field(obj::tip_a_prev_x, 400);
  std::vector<int32_t> x0, y0;
  for (int k = 0; k <= PARTS; ++k) {
    x0.push_back(slot_x(LEAD + k));
    y0.push_back(slot_get_signed(LEAD + k, obj::y));
  }
  on_lead(at::actor_walker_footing);
  // The drop is 9.5 pixels in 16.16: 0x00C80000 - 0x00BE8000 = 0x00098000.
  const int32_t dy = (200 << 16) - ((190 << 16) | 0x8000);
  for (int k = 0; k <= PARTS; ++k) {
    SCOPED_TRACE(k);
    // Every slot from the lead to the last part moves by 500 - 480 = 20 in x and by dy in y, and
    // takes the lead's priority 0xFF.
    EXPECT_EQ(slot_x(LEAD + k), x0[static_cast<size_t>(k)] + 20);
    EXPECT_EQ(slot_get_signed(LEAD + k, obj::y), y0[static_cast<size_t>(k)] + dy);
    EXPECT_EQ(slot_get(LEAD + k, obj::priority), 0xFFu);
  }
  EXPECT_EQ(slot_x(TIP_B_SLOT), 500);
  EXPECT_EQ(slot_y(TIP_B_SLOT), 200);
  EXPECT_TRUE(services_.sounds.empty());
}

// With support_tip 1, tip A carries. The search starts at its y of 150 and steps down by 16 until
// a probe answers.
TEST_F(WalkerGaitTest, FootingSearchesDownBelowTipAWhenItCarries) {
  group(LEAD, 520, 100);
  SlotBuilder(TIP_A_SLOT, SlotBuilder::keep).x(300).y(150);
  SlotBuilder(TIP_B_SLOT, SlotBuilder::keep).frame(FRAME_TIP).field(obj::step_dir, 8).field(obj::support_tip, 1)
      .field(obj::tip_a_prev_x, 310);
  SlotBuilder(LEAD, SlotBuilder::keep).timer(10).field(obj::walk_phase_b, 10);  // both outside the window
  on_lead(at::actor_walker_footing);
  // Probes at y 150, 166, 182, 198 find nothing; 214 is on the floor.
  ASSERT_EQ(probes.size(), 5u);
  for (size_t i = 0; i < probes.size(); ++i) {
    EXPECT_EQ(probes[i].first, 300u << 16);
    EXPECT_EQ(probes[i].second, static_cast<uint32_t>((150 + 16 * static_cast<int>(i)) << 16));
  }
  // Tip A lands at its saved x 310 on the floor, and the lead shifts the same way: 520 + 10 = 530
  // and 100 + (200 - 150) = 150.
  EXPECT_EQ(slot_x(TIP_A_SLOT), 310);
  EXPECT_EQ(slot_y(TIP_A_SLOT), FLOOR_Y);
  EXPECT_EQ(slot_x(LEAD), 530);
  EXPECT_EQ(slot_y(LEAD), 150);
}

TEST_F(WalkerGaitTest, FootingWithoutGroundBelowEndsAndKeepsTheHeight) {
  group(LEAD, 520, 100);
  SlotBuilder(TIP_B_SLOT, SlotBuilder::keep).x(480).y(190).frame(FRAME_TIP).field(obj::step_dir, 4)
      .field(obj::tip_b_prev_x, 500);
  terrain_at = [](uint32_t, uint32_t) { return 0u; };
  on_lead(at::actor_walker_footing);
  // 4096 steps of 16 cover 65536 units, the whole 16-bit range.
  EXPECT_EQ(probes.size(), 4096u) << "the whole y range once";
  EXPECT_EQ(slot_x(TIP_B_SLOT), 500) << "the drift still applies";
  EXPECT_EQ(slot_y(TIP_B_SLOT), 190);
  EXPECT_EQ(slot_y(LEAD), 100);
}

// Footing does nothing unless tip B shows FRAME_TIP and a nonzero step_dir. Frame 0x0070 with dir
// 4 fails, and so does FRAME_TIP with dir 0.
TEST_F(WalkerGaitTest, FootingWaitsForTheTipFrameAndAFirstPhaseStep) {
  for (auto [frame, dir] : {std::pair<uint16_t, uint8_t>{0x0070, 4}, {FRAME_TIP, 0}}) {
    group(LEAD, 520, 100);
    SlotBuilder(TIP_B_SLOT, SlotBuilder::keep).frame(frame).field(obj::step_dir, dir).field(obj::tip_b_prev_x, 400);
    probes.clear();
    const RamSnapshot before = ram_snapshot();
    on_lead(at::actor_walker_footing);
    EXPECT_TRUE(probes.empty());
    // Only stack bytes may differ from the snapshot, so this path writes no slot field.
    EXPECT_TRUE(ram_changes_outside(before, {STACK_BYTES}).empty());
  }
}

// D5 holds 1.5 pixels in 16.16. That amount is added to the y of the lead and each part, and the
// lead's y_vel and priority are copied into each of those slots.
TEST_F(WalkerGaitTest, GroupFallMovesEverySlotDownAndCopiesTheFall) {
  group(LEAD, 520, 100);
  SlotBuilder(LEAD, SlotBuilder::keep).y_vel(0x00028000).field(obj::priority, 0x80);
  cpu().d[5] = 0x00018000;
  on_lead(at::actor_walker_group_fall);
  for (int k = 0; k <= PARTS; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(slot_get(LEAD + k, obj::y), (100u << 16) + 0x00018000u);
    EXPECT_EQ(slot_x(LEAD + k), 520);
    EXPECT_EQ(slot_get(LEAD + k, obj::y_vel), 0x00028000u);
    EXPECT_EQ(slot_get(LEAD + k, obj::priority), 0x80u);
  }
  EXPECT_EQ(slot_get(LEAD + 10, obj::y), 0u) << "the slot after the group is left alone";
}

// Only D7's low byte counts: it is sign-extended to 32 bits and N and Z are set from the result.
// So 0x80 gives 0xFFFFFF80 with N, 0x7F gives 0x7F with neither flag, and 0x00 gives 0 with Z.
TEST_F(WalkerGaitTest, SignExtendOfTheLowByte) {
  struct Case {
    uint32_t in, out;
    uint16_t flags;
  } cases[] = {{0x12345680, 0xFFFFFF80, SR_N}, {0xABCDEF7F, 0x0000007F, 0}, {0xFFFFFF00, 0, SR_Z}};
  for (const Case& c : cases) {
    cpu().d[7] = c.in;
    call(at::actor_sign_extend_d7);
    EXPECT_EQ(cpu().d[7], c.out);
    EXPECT_EQ(cpu().sr & (SR_N | SR_Z), c.flags);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
