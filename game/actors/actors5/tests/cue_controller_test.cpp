// The cue set piece's controller: latching a cue, the phase marks and the
// countdown they start, the block areas drawn per phase with the first
// occurrence's extras, and the spawn block's choice of spawner; then the
// spawners' objects in their fixed slots.
#include "cue_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace cue_test;

// The 0xA5A5 fill over 72 bytes shows where state 0's clearing of the work area stops.
TEST_F(CueTest, FirstStateClearsTheWorkAreaAndMovesOn) {
  for (uint32_t a = cue_work::BASE; a < cue_work::BASE + 72; a += 2) ram_w16(a, 0xA5A5);
  run_controller(0);
  for (uint32_t a = cue_work::BASE; a < cue_work::BASE + 68; a += 2) {
    EXPECT_EQ(ram16(a), 0u) << std::hex << a;
  }
  EXPECT_EQ(ram16(cue_work::BASE + 68), 0xA5A5u) << "17 longs only";
  EXPECT_EQ(slot_get(CONTROLLER, obj::state), 1u);
}

// State 6 is idle: the controller changes nothing, whatever cue is posted.
TEST_F(CueTest, StateSixChangesNothing) {
  ram_w16(cue_work::cue, 3);
  SlotBuilder(CONTROLLER, SlotBuilder::keep).type(200).state(6).substate(0);
  // The snapshot is compared everywhere except the stack, which the call itself uses.
  RamSnapshot before = ram_snapshot();
  run_controller(6);
  EXPECT_TRUE(ram_changes_outside(before, {STACK_BYTES}).empty());
  EXPECT_EQ(slot_get(CONTROLLER, obj::state), 6u);
}

// Wait block: cue and the phase's mark before → state, mark, countdown and
// the interpreted first-occurrence routine.
TEST_F(CueTest, WaitLatchesTheCueAndMarksPhasesZeroToTwoAndSixToSeven) {
  // Cue c names phase c - 1, and only phases 0-2 and 6-7 get marked. A mark of 0 becomes 1, the
  // countdown starts at 24 and the first-occurrence routine runs once. A mark of 1 becomes 2, a
  // mark of 2 stays, and the countdown keeps the 7 passed in. Any nonzero cue moves to state 2 and
  // copies the phase into both the phase word and the draw index.
  struct Case {
    uint16_t cue;
    uint16_t mark_before;
    uint32_t state_after;
    uint16_t mark_after;
    uint32_t substate_after;
    int first_calls;
  } cases[] = {
      {0, 0, 1, 0, 7, 0},   // nothing posted: nothing changes
      {1, 0, 2, 1, 24, 1},  // phase 0 first time
      {1, 1, 2, 2, 7, 0},   // phase 0 again
      {1, 2, 2, 2, 7, 0},
      {3, 0, 2, 1, 24, 1},  // phase 2
      {4, 0, 2, 0, 7, 0},   // phases 3-5 are never marked
      {6, 0, 2, 0, 7, 0},
      {7, 0, 2, 1, 24, 1},  // phase 6
      {8, 1, 2, 2, 7, 0},   // phase 7 again
      {9, 0, 2, 0, 7, 0},   // phase 8 and on: no mark
      {11, 0, 2, 0, 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cue);
    // Clearing the 68-byte work area keeps marks from the previous case out.
    for (uint32_t a = cue_work::BASE; a < cue_work::BASE + 68; a += 2) ram_w16(a, 0);
    ram_w16(cue_work::cue, c.cue);
    ram_w16(cue_work::draw_index, 0x7777);
    const int p = c.cue - 1;
    // Only phases 0-7 have a mark word.
    if (p >= 0 && p < 8) ram_w16(cue_work::phase_marks + 2u * static_cast<uint32_t>(p), c.mark_before);
    first_phase_calls = 0;
    run_controller(1, 7);
    EXPECT_EQ(slot_get(CONTROLLER, obj::state), c.state_after);
    EXPECT_EQ(slot_get(CONTROLLER, obj::substate), c.substate_after);
    EXPECT_EQ(first_phase_calls, c.first_calls);
    EXPECT_EQ(ram16(cue_work::cue), c.cue) << "the cue stays until the spawn";
    if (c.cue == 0) {
      EXPECT_EQ(ram16(cue_work::draw_index), 0x7777u);
      continue;
    }
    EXPECT_EQ(ram16(cue_work::draw_index), static_cast<uint16_t>(p));
    EXPECT_EQ(ram16(cue_work::phase), static_cast<uint16_t>(p));
    if (p < 8) {
      EXPECT_EQ(mark(p), c.mark_after);
    }
    for (int q = 0; q < 8; ++q)
      if (q != p) {
        EXPECT_EQ(mark(q), 0u) << q;
      }
  }
}

// The substate counts down once per run from 24, and state 3 comes when it drops below zero. So 24
// runs stay in state 2 and the 25th leaves with -1.
TEST_F(CueTest, CountdownAdvancesOnItsTwentyFifthRun) {
  SlotBuilder(CONTROLLER).type(200);
  for (int run = 1; run <= 25; ++run) {
    run_controller(2, run == 1 ? 24 : slot_get(CONTROLLER, obj::substate));
    EXPECT_EQ(slot_get(CONTROLLER, obj::state), run < 25 ? 2u : 3u) << run;
  }
  EXPECT_EQ(slot_get_signed(CONTROLLER, obj::substate), -1);
  // A repeated phase keeps the negative count: the next countdown is one run.
  run_controller(2, 0xFFFF);
  EXPECT_EQ(slot_get(CONTROLLER, obj::state), 3u);
}

// Draw block: phase, its mark and the draw index → state, areas drawn,
// draw index after, the first-occurrence extras.
TEST_F(CueTest, DrawQueuesThePhaseAreaWithFirstOccurrenceExtras) {
  // Phases 0-2 draw their own area once and go to state 5, with the extras only on a mark of 1:
  // the first-draw routine, sound 0x0071 and shake amplitude 8. Phases 6 and 7 take two runs.
  // State 3 draws the draw index's area twice, adds 2 to the index and goes to state 4, which
  // draws the new index's area (8 after 6, 9 after 7) and goes to state 5. Phases 3-5 and 8 draw
  // nothing.
  struct Case {
    uint32_t state;
    int16_t phase;
    uint16_t mark;
    int16_t draw_index;
    uint32_t state_after;
    std::vector<uint32_t> areas;
    int16_t draw_index_after;
    bool extras;
  } cases[] = {
      {3, 0, 1, 0, 5, {area(0)}, 0, true},
      {3, 1, 2, 1, 5, {area(1)}, 1, false},  // repeated: drawn plain
      {3, 2, 1, 2, 5, {area(2)}, 2, true},
      {3, 3, 0, 3, 5, {}, 3, false},  // 3-5: nothing drawn
      {3, 5, 0, 5, 5, {}, 5, false},
      {3, 8, 0, 8, 5, {}, 8, false},
      {3, 6, 1, 6, 4, {area(6), area(6)}, 8, true},  // twice, same area
      {3, 7, 2, 7, 4, {area(7), area(7)}, 9, false},
      {4, 6, 1, 8, 5, {area(8)}, 8, true},  // the draw block again
      {4, 7, 2, 9, 5, {area(9)}, 9, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.phase << " state " << c.state);
    drawn.clear();
    services().sounds.clear();
    first_draw_calls = 0;
    for (int q = 0; q < 8; ++q) ram_w16(cue_work::phase_marks + 2u * static_cast<uint32_t>(q), 0);
    if (c.phase < 8) ram_w16(cue_work::phase_marks + 2u * static_cast<uint32_t>(c.phase), c.mark);
    ram_w16(cue_work::phase, static_cast<uint16_t>(c.phase));
    ram_w16(cue_work::draw_index, static_cast<uint16_t>(c.draw_index));
    // Shake amplitude starts at 0, so the 8 written by the extras is visible.
    ram_w16(ram::shake_a_amplitude, 0);
    run_controller(c.state);
    EXPECT_EQ(slot_get(CONTROLLER, obj::state), c.state_after);
    EXPECT_EQ(drawn, c.areas);
    EXPECT_EQ(static_cast<int16_t>(ram16(cue_work::draw_index)), c.draw_index_after);
    EXPECT_EQ(first_draw_calls, c.extras ? 1 : 0);
    EXPECT_EQ(services().sounds, c.extras ? std::vector<uint16_t>{0x0071} : std::vector<uint16_t>{});
    EXPECT_EQ(ram16(ram::shake_a_amplitude), c.extras ? 8u : 0u);
  }
}

// D0's low word is a byte offset into the table at A2, four bytes per entry, so 12 selects
// area(3). A0 returns that area's address, while D0 and A2 come back unchanged.
TEST_F(CueTest, DrawAreaKeepsItsIndexAndTable) {
  cpu().a[2] = rom::CUE_AREA_POINTERS;
  cpu().d[0] = 0x12340000 | 12;
  call(at::actor_set_piece_draw_area);
  EXPECT_EQ(drawn, std::vector<uint32_t>{area(3)});
  EXPECT_EQ(cpu().a[0] & 0xFFFFFF, area(3));
  EXPECT_EQ(cpu().d[0], 0x1234000Cu);
  EXPECT_EQ(cpu().a[2], rom::CUE_AREA_POINTERS);
}

// x and y are whole pixels; the slot holds them in the high word.
struct Expect {
  int slot;
  uint32_t type, frame, x, y, timer, events, flags;
};

void expect_object(const Expect& e) {
  SCOPED_TRACE(e.slot);
  EXPECT_EQ(slot_get(e.slot, obj::type), e.type);
  EXPECT_EQ(slot_get(e.slot, obj::frame), e.frame);
  EXPECT_EQ(slot_get(e.slot, obj::x), e.x << 16);
  EXPECT_EQ(slot_get(e.slot, obj::y), e.y << 16);
  EXPECT_EQ(slot_get(e.slot, obj::timer), e.timer);
  EXPECT_EQ(slot_get(e.slot, obj::events), e.events);
  EXPECT_EQ(slot_get(e.slot, obj::flags), e.flags);
  EXPECT_EQ(slot_get(e.slot, obj::state), 0u);
}

// Spawn block: the phase chooses the spawner; whatever the phase, the cue
// is cleared and the controller waits again.
TEST_F(CueTest, SpawnFillsThePhaseSlotsAndWaitsForTheNextCue) {
  // Phases below 8, and phase 10, use the phase spawner and leave the side slot alone. Phase n
  // takes entry n with timer 2, but 10 takes entry 1 with timer 5, as the special spawn does.
  // Phases 8, 9 and 12 use the side spawner with index phase - 8 and leave the phase slot alone.
  // It places one side object with flags 0x81 and seven hazards.
  for (int16_t phase : {0, 4, 7, 10, 8, 9, 12}) {
    SCOPED_TRACE(phase);
    // Type 0x77, state 3 and hp 9 mark each slot beforehand, so an untouched slot can be told from
    // a cleared-first one.
    for (int n = PHASE_SLOT; n <= GROUND_SLOT; ++n) SlotBuilder(n).type(0x77).state(3).hp(9);
    ram_w16(cue_work::phase, static_cast<uint16_t>(phase));
    ram_w16(cue_work::cue, static_cast<uint16_t>(phase + 1));
    run_controller(5);
    EXPECT_EQ(slot_get(CONTROLLER, obj::state), 1u);
    EXPECT_EQ(ram16(cue_work::cue), 0u);
    if (phase < 8 || phase == 10) {
      const int n = phase == 10 ? 1 : phase;
      expect_object({PHASE_SLOT, 0x49, phase_frame(n), phase_x(n), phase_y(n), phase == 10 ? 5u : 2u, 0, 1});
      EXPECT_EQ(slot_get(PHASE_SLOT, obj::facing), (n & 1) ? 1u : 0u) << "the table's select bits";
      EXPECT_EQ(slot_get(PHASE_SLOT, obj::hp), 0u) << "the slot was cleared first";
      EXPECT_EQ(slot_get(SIDE_SLOT, obj::type), 0x77u);
      continue;
    }
    const int m = phase - 8;
    EXPECT_EQ(ram16(cue_work::side_index), static_cast<uint16_t>(m));
    EXPECT_EQ(slot_get(PHASE_SLOT, obj::type), 0x77u);
    // Phases above 10 read past the two entries (here the image's fill).
    const uint32_t side_x = m < 2 ? SIDE_X[m] : 0x4AFC, side_y = m < 2 ? SIDE_Y[m] : 0x4AFC;
    expect_object({SIDE_SLOT, 0x4C, 0x24, side_x, side_y, 2, 0, 0x81});
    for (int n = FIRST_HAZARD; n < FIRST_HAZARD + 7; ++n) expect_object({n, 0x49, 0x24, 0, 0, 3, 0, 0x11});
    EXPECT_EQ(slot_get(GROUND_SLOT, obj::type), 0x77u) << "seven hazards only";
  }
}

// Cue 6 is posted, yet entry 1 is taken with timer 5, and the cue is cleared.
TEST_F(CueTest, SpecialSpawnAlwaysTakesEntryOneAndClearsTheCue) {
  ram_w16(cue_work::cue, 6);
  cpu().d[4] = 0x11111111;
  call(at::actor_cue_spawn_special);
  expect_object({PHASE_SLOT, 0x49, phase_frame(1), phase_x(1), phase_y(1), 5, 0, 1});
  EXPECT_EQ(ram16(cue_work::cue), 0u);
}

// Cue 6 selects index 5 of each table. D0 gets 0x49 in its high word and the frame in its low
// word. D1 gets the select byte 0x81 planted here in its high word, and D2 and D3 take x and y. D6
// keeps its high word and gets 5 in the low.
TEST_F(CueTest, PhaseRegistersComeFromTheTablesOfThePostedCue) {
  image().byte(rom::CUE_PHASE_SELECT + 5, 0x81);
  ram_w16(cue_work::cue, 6);
  cpu().d[0] = cpu().d[1] = cpu().d[6] = 0xFFFFFFFF;
  call(at::actor_cue_phase_registers);
  EXPECT_EQ(cpu().a[2], ram::segmented_head_slot | 0xFF000000u);
  EXPECT_EQ(cpu().a[3], rom::CUE_PHASE_X);
  EXPECT_EQ(cpu().a[4], rom::CUE_PHASE_Y);
  EXPECT_EQ(cpu().a[5], rom::CUE_PHASE_SELECT);
  EXPECT_EQ(cpu().d[0], 0x00490000u | phase_frame(5));
  EXPECT_EQ(cpu().d[1], 0x00810000u);
  EXPECT_EQ(cpu().d[2] & 0xFFFF, phase_x(5));
  EXPECT_EQ(cpu().d[3] & 0xFFFF, phase_y(5));
  EXPECT_EQ(cpu().d[6], 0xFFFF0005u);
}

// The loop counts D7's low word down to -1 and fills count + 1 consecutive slots: 6 fills seven, 0
// fills one and 2 fills three. D7's high word 0xABCD is kept, and A2 ends at the slot after the
// last one filled.
TEST_F(CueTest, HazardRowFillsConsecutiveSlotsFromItsCount) {
  for (uint16_t count : {6, 0, 2}) {
    SCOPED_TRACE(count);
    for (int n = FIRST_HAZARD; n <= GROUND_SLOT; ++n) SlotBuilder(n).type(0x77);
    cpu().d[7] = 0xABCD0000u | count;
    call(at::actor_cue_spawn_hazard_row);
    for (int n = FIRST_HAZARD; n <= GROUND_SLOT; ++n) {
      const bool filled = n < FIRST_HAZARD + count + 1;
      EXPECT_EQ(slot_get(n, obj::type), filled ? 0x49u : 0x77u) << n;
      if (!filled) continue;
      EXPECT_EQ(slot_get(n, obj::box_w), 48u);
      EXPECT_EQ(slot_get(n, obj::box_h), 32u);
      EXPECT_EQ(slot_get(n, obj::contact_damage), 8u);
      EXPECT_EQ(slot_get(n, obj::flags), 0x11u);
    }
    EXPECT_EQ(cpu().d[7], 0xABCDFFFFu);
    EXPECT_EQ(cpu().a[2] & 0xFFFFFF, slot::address(FIRST_HAZARD + count + 1));
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
