// The cue set piece's phase object: the hit and its recovery frame by
// frame, arming, the start decision by phase and mark, and the entry lines
// for each phase.
#include "cue_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace cue_test;

// Flag bits set while armed. armed() adds bit 0. During recovery the flags read 0x81, and after
// arrival bit 0 is cleared, leaving 0xD0.
constexpr uint32_t ARMED_FLAGS = 0xD0;

class PhaseObjectTest : public CueTest {
 protected:
  // The box of 24 by 64 and contact damage 16 are the values that the end of recovery must
  // restore.
  void armed() {
    SlotBuilder(PHASE_SLOT).type(0x49).flags(ARMED_FLAGS | 1).box(24, 64).field(obj::contact_damage, 16);
  }
  void run(uint32_t entry) { call_on(entry, PHASE_SLOT); }
  uint32_t flags() { return slot_get(PHASE_SLOT, obj::flags); }
};

// Negative hp counts one hit (2 becomes 3), plays 0x0217 once, zeroes hp and damage, and starts a
// 48-frame recovery. During recovery the flags are 0x81. From frame 48 the object is armed again
// with its box restored from the shrunken 5 by 5.
TEST_F(PhaseObjectTest, HitIsCountedThenFortyEightFramesOfRecovery) {
  armed();
  ram_w16(cue_work::hits, 2);
  SlotBuilder(PHASE_SLOT, SlotBuilder::keep).hp(-4).field(obj::damage, 0xFFFE).box(5, 5);
  for (int f = 0; f <= 49; ++f) {
    SCOPED_TRACE(f);
    // This damage comes mid-recovery, so the hit count must stay at 3.
    if (f == 10) SlotBuilder(PHASE_SLOT, SlotBuilder::keep).hp(-1);  // damage while recovering
    run(at::actor_phase_hit_step);
    // Recovery after call f is 48 minus f, floored at 0: 48 at f=0, 1 at f=47 and 0 from f=48 on.
    const uint32_t left = f < 48 ? 48u - static_cast<uint32_t>(f) : 0u;
    EXPECT_EQ(slot_get(PHASE_SLOT, phase_obj::recovery), left);
    EXPECT_EQ(ram16(cue_work::hits), 3u);
    if (f == 0) {
      EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x0217});
      EXPECT_EQ(flags(), ARMED_FLAGS | 1) << "still armed in the hit frame";
      EXPECT_EQ(slot_get(PHASE_SLOT, obj::hp), 0u);
      EXPECT_EQ(slot_get(PHASE_SLOT, obj::damage), 0u);
    } else if (f < 48) {
      EXPECT_EQ(flags(), 0x81u);
    } else {
      EXPECT_EQ(flags(), ARMED_FLAGS | 1);
      EXPECT_EQ(slot_get(PHASE_SLOT, obj::box_w), 24u);
      EXPECT_EQ(slot_get(PHASE_SLOT, obj::box_h), 64u);
      EXPECT_EQ(slot_get(PHASE_SLOT, obj::contact_damage), 16u);
      EXPECT_EQ(slot_get(PHASE_SLOT, obj::hp), 0u) << "damage taken while recovering is dropped";
    }
  }
  EXPECT_EQ(services().sounds.size(), 1u);
}

// With hp 0 there is no hit: no recovery, no count and no sound.
TEST_F(PhaseObjectTest, UnhurtArmedObjectIsLeftAlone) {
  armed();
  SlotBuilder(PHASE_SLOT, SlotBuilder::keep).hp(0);
  run(at::actor_phase_hit_step);
  EXPECT_EQ(slot_get(PHASE_SLOT, phase_obj::recovery), 0u);
  EXPECT_EQ(ram16(cue_work::hits), 0u);
  EXPECT_TRUE(services().sounds.empty());
}

// Start: phase and its mark → next state and substate; always armed.
TEST_F(PhaseObjectTest, StartEntersOnFirstOccurrencesAndSidePhases) {
  // Phases 0 and 2 with mark 1, and phases 6, 7 and 10, start in state 1 with substate 9. Phases
  // 1, 0, 3 and 5 with the listed marks start in state 5 with substate 21. In every case the start
  // clears recovery and hp and arms the object.
  struct Case {
    int16_t phase;
    uint16_t mark;
    uint32_t state, substate;
  } cases[] = {
      {0, 1, 1, 9}, {2, 1, 1, 9}, {1, 2, 5, 21}, {0, 0, 5, 21}, {3, 1, 5, 21},
      {5, 0, 5, 21}, {6, 0, 1, 9}, {7, 2, 1, 9}, {10, 0, 1, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.phase << " mark " << c.mark);
    // The marks are eight words, 2 bytes apart, all set to 1 before the tested one is overwritten.
    // Phase 10 is past them, so it gets no mark of its own.
    for (int q = 0; q < 8; ++q) ram_w16(cue_work::phase_marks + 2u * static_cast<uint32_t>(q), 1);
    if (c.phase < 8) ram_w16(cue_work::phase_marks + 2u * static_cast<uint32_t>(c.phase), c.mark);
    ram_w16(cue_work::phase, static_cast<uint16_t>(c.phase));
    SlotBuilder(PHASE_SLOT).type(0x49).flags(1).substate(9).field(phase_obj::recovery, 30).hp(-2);
    run(at::actor_phase_object);
    EXPECT_EQ(slot_get(PHASE_SLOT, obj::state), c.state);
    EXPECT_EQ(slot_get(PHASE_SLOT, obj::substate), c.substate);
    EXPECT_EQ(slot_get(PHASE_SLOT, phase_obj::recovery), 0u);
    EXPECT_EQ(flags(), ARMED_FLAGS | 1);
    EXPECT_EQ(slot_get(PHASE_SLOT, obj::hp), 0u);
  }
}

// Entry: phase and position → velocity change or arrival.
TEST_F(PhaseObjectTest, EntryAcceleratesUntilItsLineThenStops) {
  // Short of its line, the object accelerates by 0x6000 along its axis: phases 0 and 3 gain y
  // velocity, phase 6 gains x velocity and phase 7 loses it. Lines: phase 2 at y 176, phase 5 at y
  // 152, phase 6 at x 80, phase 7 at x 240. Arrival keeps the velocity, moves to state 2, clears
  // events and flag bit 0, sounds 0x026F and sets substate 32 or 16.
  struct Case {
    int16_t phase;
    int16_t x, y;
    int32_t x_vel, y_vel;  // after the frame
    bool arrived;
    uint32_t substate;
  } cases[] = {
      {0, 100, 175, 0x10000, 0x26000, false, 0}, {2, 100, 176, 0x10000, 0x20000, true, 32},
      {1, 100, 300, 0x10000, 0x20000, true, 32}, {3, 100, 151, 0x10000, 0x26000, false, 0},
      {5, 100, 152, 0x10000, 0x20000, true, 16}, {6, 79, 0, 0x16000, 0x20000, false, 0},
      {6, 80, 0, 0x10000, 0x20000, true, 16},    {7, 241, 0, 0xA000, 0x20000, false, 0},
      {7, 240, 0, 0x10000, 0x20000, true, 16},   {12, 300, 0, 0xA000, 0x20000, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.phase << " at " << c.x << "," << c.y);
    services().sounds.clear();
    ram_w16(cue_work::phase, static_cast<uint16_t>(c.phase));
    armed();
    SlotBuilder(PHASE_SLOT, SlotBuilder::keep).state(1).pos(c.x, c.y).vel(0x10000, 0x20000)
        .field(obj::events, 0x44);
    run(at::actor_phase_enter);
    EXPECT_EQ(slot_get_signed(PHASE_SLOT, obj::x_vel), c.x_vel);
    EXPECT_EQ(slot_get_signed(PHASE_SLOT, obj::y_vel), c.y_vel);
    EXPECT_EQ(slot_get(PHASE_SLOT, obj::state), c.arrived ? 2u : 1u);
    EXPECT_EQ(slot_get(PHASE_SLOT, obj::substate), c.substate);
    EXPECT_EQ(slot_get(PHASE_SLOT, obj::events), c.arrived ? 0u : 0x44u);
    EXPECT_EQ(flags(), c.arrived ? ARMED_FLAGS : ARMED_FLAGS | 1);
    EXPECT_EQ(services().sounds, c.arrived ? std::vector<uint16_t>{0x026F} : std::vector<uint16_t>{});
  }
}

// Through the handler the entry runs the hit step a second time.
TEST_F(PhaseObjectTest, EntryThroughTheHandlerCountsTheRecoveryTwice) {
  // Through the handler, recovery falls by 2 per call (10 becomes 8). The second call takes 2 to 0
  // and arms the object again.
  ram_w16(cue_work::phase, 0);
  armed();
  SlotBuilder(PHASE_SLOT, SlotBuilder::keep).state(1).pos(100, 20).field(phase_obj::recovery, 10);
  run(at::actor_phase_object);
  EXPECT_EQ(slot_get(PHASE_SLOT, phase_obj::recovery), 8u);
  SlotBuilder(PHASE_SLOT, SlotBuilder::keep).field(phase_obj::recovery, 2);
  run(at::actor_phase_object);
  EXPECT_EQ(slot_get(PHASE_SLOT, phase_obj::recovery), 0u);
  EXPECT_EQ(flags(), ARMED_FLAGS | 1) << "armed again on the second count";
}

}  // namespace VXM_TEST_FILE
}  // namespace
