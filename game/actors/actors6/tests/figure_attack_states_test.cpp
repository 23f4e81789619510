// The figure's attack-cycle states on the controller slot: the countdown
// states at their boundary frames, the limb swings by the limb mover's
// answer, the redraws, the vulnerable window around the dasher and the end
// of the cycle with the player alive or dead.
#include "attack_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using FigureAttackTest = AttackTest;

constexpr uint16_t NO_SOUND = 0;

// Countdown states: substate in -> substate out, whether the state advanced
// (or became the value given), the sound and the other family's work done
// on this frame.
TEST_F(FigureAttackTest, CountdownStatesActOnlyWhenTheSubstateReachesZero) {
  // One row per countdown routine and starting substate. rig lists the rig modes expected on that
  // frame, and debris the number of calls to the debris drop.
  struct Case {
    const char* name;
    uint32_t routine;
    uint16_t substate_in;
    uint16_t substate_out;
    // Every case starts in state 30, so 30 means the state held, 31 means it advanced, and 22 is
    // the value the cycle end writes.
    uint16_t state_out;  // from state 30
    uint16_t sound;
    std::vector<uint16_t> rig;
    int debris;
  };
  // The rows show a decrement-then-test-zero rule. From 2 the substate goes to 1 and the state
  // holds. From 1 it reaches 0 and the state advances, with some routines reloading it (pose 5 to
  // 16, cycle end to 48). The plain count from 0 wraps to 0xFFFF without advancing.
  const Case cases[] = {
      {"count running", at::actor_count_substate_029254, 2, 1, 30, NO_SOUND, {}, 0},
      {"count ends", at::actor_count_substate_029254, 1, 0, 31, NO_SOUND, {}, 0},
      {"count from 0 wraps", at::actor_count_substate_029254, 0, 0xFFFF, 30, NO_SOUND, {}, 0},
      {"pose 5 running", at::actor_figure_pose5_wait_029234, 2, 1, 30, NO_SOUND, {5}, 0},
      {"pose 5 ends", at::actor_figure_pose5_wait_029234, 1, 16, 31, 0x042D, {5}, 0},
      {"sound wait running", at::actor_figure_sound_wait_029466, 5, 4, 30, NO_SOUND, {}, 0},
      {"sound wait ends", at::actor_figure_sound_wait_029466, 1, 32, 31, 0x042D, {}, 0},
      {"pose 4 running", at::actor_figure_pose4_wait_029482, 9, 8, 30, NO_SOUND, {4}, 0},
      {"pose 4 ends", at::actor_figure_pose4_wait_029482, 1, 0, 31, NO_SOUND, {4}, 0},
      {"quake running", at::actor_figure_quake_debris_02933e, 3, 2, 30, NO_SOUND, {}, 0},
      {"quake ends", at::actor_figure_quake_debris_02933e, 1, 32, 31, NO_SOUND, {}, 1},
      {"cycle end running", at::actor_figure_cycle_end_02951e, 2, 1, 30, NO_SOUND, {5}, 0},
      {"cycle end ends", at::actor_figure_cycle_end_02951e, 1, 48, 22, NO_SOUND, {5}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SlotBuilder(FIGURE).type(172).state(30).substate(c.substate_in).field(obj::damage, 0xFFF0);
    // Shake amplitudes of 0 and 7 make the quake's write of 2 to both visible.
    ram_w16(ram::shake_a_amplitude, 0);
    ram_w16(ram::shake_b_amplitude, 7);
    services().sounds.clear();
    // Cleared so that calls_to counts only this routine's calls.
    clear_calls();
    call_on(c.routine, FIGURE);
    EXPECT_EQ(fget(obj::substate), c.substate_out);
    EXPECT_EQ(fget(obj::state), c.state_out);
    EXPECT_EQ(services().sounds, c.sound ? std::vector<uint16_t>{c.sound} : std::vector<uint16_t>{});
    EXPECT_EQ(rig_modes(), c.rig);
    // Only the ending frame of the quake calls the debris drop, and only once.
    EXPECT_EQ(calls_to(at::actor_figure_drop_debris_02936c), c.debris);
    if (c.routine == at::actor_figure_quake_debris_02933e) {
      // The quake holds both shake amplitudes at 2 every frame.
      EXPECT_EQ(ram16(ram::shake_a_amplitude), 2u);
      EXPECT_EQ(ram16(ram::shake_b_amplitude), 2u);
    }
    // Only the end of the cycle clears the pending damage.
    EXPECT_EQ(fget(obj::damage), c.state_out == 22 ? 0u : 0xFFF0u);
    // Every routine must leave A1 holding the figure slot's address in this 0xFF-topped form.
    EXPECT_EQ(cpu().a[1], 0xFF000000u | slot::address(FIGURE));
  }
}

// The copy depends on the player's hp sign: hp 1 and 0 copy the figure palette, and hp -1 leaves
// the buffer and the dirty flag alone.
TEST_F(FigureAttackTest, CycleEndRestoresPaletteLineTwoOnlyWhileThePlayerLives) {
  std::vector<uint16_t> colours;
  for (uint16_t i = 0; i < 16; ++i) colours.push_back(static_cast<uint16_t>(0x0100 + i));
  // The figure palette in the image holds 0x0100 to 0x010F, so copied entries differ from the
  // 0x0EEE fill.
  for (uint16_t i = 0; i < 16; ++i) rom_w16(rom::FIGURE_PALETTE + 2 * i, colours[i]);
  struct Case {
    int16_t player_hp;
    bool copied;
  };
  for (const Case& c : {Case{1, true}, Case{0, true}, Case{-1, false}}) {
    SCOPED_TRACE(c.player_hp);
    // All 64 buffer entries are filled, so a write outside line two would show.
    for (uint32_t i = 0; i < 64; ++i) ram_w16(ram::palette_buffer + 2 * i, 0x0EEE);
    ram_w8(ram::palette_dirty, 0);
    ram_w16(ram::player_hp, static_cast<uint16_t>(c.player_hp));
    SlotBuilder(FIGURE).type(172).state(44).substate(1).field(obj::damage, 0xFFF8);
    call_on(at::actor_figure_cycle_end_02951e, FIGURE);
    EXPECT_EQ(fget(obj::state), 22u);
    EXPECT_EQ(fget(obj::substate), 48u);
    EXPECT_EQ(fget(obj::damage), 0u);
    EXPECT_EQ(ram8(ram::palette_dirty), c.copied ? 1u : 0u);
    for (uint32_t i = 0; i < 64; ++i) {
      // There are 16 colours per line, so line two is entries 32 to 47.
      const bool line2 = i >= 32 && i < 48;
      EXPECT_EQ(ram16(ram::palette_buffer + 2 * i), line2 && c.copied ? colours[i - 32] : 0x0EEEu) << i;
    }
  }
}

// Each swing calls the limb mover once. Its answer decides the result: 1 moves to state 13 with
// substate 16, and 0 leaves state 12 and substate 3 untouched.
TEST_F(FigureAttackTest, LimbSwingsAdvanceWhenTheStepHasFinished) {
  using namespace attack;
  struct Case {
    uint32_t routine;
    // Slots the mover is expected to receive in A4, A2 and A3. Steps 39 and 40 swap the roles of
    // parts C and D.
    int lead, a2, a3;
    uint8_t step;
    bool sound;
  };
  const Case cases[] = {
      {at::actor_figure_limb_step37_029260, LIMB_PART_A, LIMB_PART_D, LIMB_PART_C, 37, false},
      {at::actor_figure_limb_step38_0292be, LIMB_PART_A, LIMB_PART_D, LIMB_PART_C, 38, true},
      {at::actor_figure_limb_step39_0292ec, LIMB_PART_B, LIMB_PART_C, LIMB_PART_D, 39, false},
      {at::actor_figure_limb_step40_029310, LIMB_PART_B, LIMB_PART_C, LIMB_PART_D, 40, true},
  };
  for (const Case& c : cases) {
    // Both answers are tried for every swing.
    for (uint16_t answer : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "step " << int(c.step) << " answer " << answer);
      SlotBuilder(FIGURE).type(172).state(12).substate(3);
      limb_answer = answer;
      limb_calls.clear();
      services().sounds.clear();
      call_on(c.routine, FIGURE);
      ASSERT_EQ(limb_calls.size(), 1u);
      EXPECT_EQ(limb_calls[0].a4, slot::address(c.lead));
      EXPECT_EQ(limb_calls[0].a2, slot::address(c.a2));
      EXPECT_EQ(limb_calls[0].a3, slot::address(c.a3));
      EXPECT_EQ(limb_calls[0].step, c.step);
      EXPECT_EQ(fget(obj::state), answer ? 13u : 12u);
      EXPECT_EQ(fget(obj::substate), answer ? 16u : 3u);
      // Only steps 38 and 40 play 0x026F, and only when the step has finished.
      EXPECT_EQ(services().sounds, c.sound && answer ? std::vector<uint16_t>{0x026F} : std::vector<uint16_t>{});
    }
  }
}

TEST_F(FigureAttackTest, RedrawsSetTheBlockAreaAndContinueInTheDrawer) {
  struct Case {
    uint32_t routine;
    uint16_t area;
  };
  for (const Case& c : {Case{at::actor_figure_draw_area9_02949c, 9}, Case{at::actor_figure_draw_area7_0294b0, 7},
                        Case{at::actor_figure_draw_area8_0294c4, 8}}) {
    SCOPED_TRACE(c.area);
    // The block area starts at 2, so the area each redraw writes is visible.
    SlotBuilder(FIGURE).type(172).state(18).substate(5).field(figure::block_area, 2);
    clear_calls();
    call_on(c.routine, FIGURE);
    EXPECT_EQ(fget(obj::state), 19u);
    EXPECT_EQ(fget(obj::substate), 16u);
    ASSERT_EQ(calls_to(at::actor_figure_draw_block_area_028d74), 1);
    // The drawer is reached by a jump: it finds the routine's caller's
    // return address, with the area already set.
    const StubCall& drawn = calls().back();
    EXPECT_EQ(drawn.return_pc, 0x000106u);
    // The slot's block-area word holds the routine's own area (9, 7 or 8) when the drawer runs.
    EXPECT_EQ(ram16(slot::address(FIGURE) + figure::block_area.offset), c.area);
  }
}

// set_wait32 loads 32 and advances, next_state only advances, and return changes nothing.
TEST_F(FigureAttackTest, PlainStepsSetTheirCountersAndAdvance) {
  SlotBuilder(FIGURE).type(172).state(7).substate(9);
  call_on(at::actor_figure_set_wait32_02945a, FIGURE);
  EXPECT_EQ(fget(obj::state), 8u);
  EXPECT_EQ(fget(obj::substate), 32u);
  call_on(at::actor_figure_next_state_029496, FIGURE);
  EXPECT_EQ(fget(obj::state), 9u);
  EXPECT_EQ(fget(obj::substate), 32u);
  call_on(at::actor_figure_return_029232, FIGURE);
  EXPECT_EQ(fget(obj::state), 9u);
}

// The vulnerable window: attackable on with a clean damage word, the dasher
// released into its fixed slot whatever held it, the figure held while the
// dasher lives, then guarded again.
TEST_F(FigureAttackTest, VulnerableWindowReleasesTheDasherAndWaitsForIt) {
  // The figure starts with flags 0x01 only, so the vulnerable step's added bit shows as 0x41.
  SlotBuilder(FIGURE).type(172).state(30).pos(300, 120).flags(0x01).field(obj::damage, 0xFFF0);
  // The dasher slot holds an unrelated object whose fields must all be overwritten.
  SlotBuilder(DASHER).type(99).state(7).hp(50).field(obj::timer, 77);  // replaced
  call_on(at::actor_figure_vulnerable_0294d8, FIGURE);
  EXPECT_EQ(fget(obj::flags), 0x41u);
  EXPECT_EQ(fget(obj::damage), 0u);
  EXPECT_EQ(fget(obj::state), 31u);

  call_on(at::actor_figure_release_dasher_0294f6, FIGURE);
  // This live flag is what the wait step polls.
  EXPECT_EQ(ram16(attack::DASHER_LIVE), 1u);
  EXPECT_EQ(fget(obj::state), 32u);
  // The release leaves A2 pointing at the dasher slot.
  EXPECT_EQ(cpu().a[2] & 0xFFFFFF, slot::address(DASHER));
  EXPECT_EQ(slot_get(DASHER, obj::type), 174u);
  EXPECT_EQ(slot_get(DASHER, obj::state), 1u);
  EXPECT_EQ(slot_get(DASHER, obj::hp), 0u);
  EXPECT_EQ(slot_get(DASHER, obj::priority), 0xFFu);
  EXPECT_EQ(slot_get(DASHER, obj::flags), 0x11u);
  EXPECT_EQ(slot_get(DASHER, obj::events), 0u);
  // The dasher's release point is the figure's own position, 300 and 120.
  EXPECT_EQ(slot_get(DASHER, dasher::release_x), 300u);
  EXPECT_EQ(slot_get(DASHER, dasher::release_y), 120u);
  EXPECT_EQ(slot_get(DASHER, dasher::runs), 0u);

  // While the live flag stays nonzero, the wait holds state 32 on every call.
  for (int f = 0; f < 3; ++f) {
    call_on(at::actor_figure_wait_dasher_0294e8, FIGURE);
    EXPECT_EQ(fget(obj::state), 32u);
  }
  // Clearing the flag lets the next wait call advance to 33.
  ram_w16(attack::DASHER_LIVE, 0);
  call_on(at::actor_figure_wait_dasher_0294e8, FIGURE);
  EXPECT_EQ(fget(obj::state), 33u);

  // A nonzero damage word shows that the guarded step clears it.
  ram_w16(slot::address(FIGURE) + obj::damage.offset, 0xFFE0);
  call_on(at::actor_figure_guarded_029508, FIGURE);
  // The guarded step drops the 0x40 bit the vulnerable step set, leaving 0x01.
  EXPECT_EQ(fget(obj::flags), 0x01u);
  EXPECT_EQ(fget(obj::damage), 0u);
  EXPECT_EQ(fget(obj::substate), 16u);
  EXPECT_EQ(fget(obj::state), 34u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
