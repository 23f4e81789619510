// The hovering objects: the bob steps and their lines, the signal set's
// timed drops, catcher check and signal handling, the phase set's decision,
// dash start and dash.
#include "cue_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace cue_test;

// Slot the hovering object runs in for every test here.
constexpr int HOVER = 21;
// Address placed in the state table's state-0 entry instead of a registered routine.
constexpr uint32_t INLINE_DESCENT = 0x02587E;

class HoverTest : public CueTest {
 protected:
  void SetUp() override {
    prepare();
    routines({{at::actor_hover_dash_start, actor_hover_dash_start},
              {at::actor_hover_dash, actor_hover_dash},
              {at::actor_hover_signal_exit, actor_hover_signal_exit},
              {at::actor_hover_bob_down, actor_hover_bob_down},
              {at::actor_hover_bob_up, actor_hover_bob_up},
              {at::actor_hover_decide, actor_hover_decide},
              {at::actor_hover_signal_handler, actor_hover_signal_handler},
              {at::actor_hover_descend_step, actor_hover_descend_step},
              {at::actor_hover_ascend_step, actor_hover_ascend_step},
              {at::actor_hover_spawn_down, actor_hover_spawn_down},
              {at::actor_hover_spawn_up, actor_hover_spawn_up},
              {at::actor_hover_halt, actor_hover_halt},
              {at::actor_hover_release, actor_hover_release},
              {at::actor_hover_rise_timed, actor_hover_rise_timed},
              {at::actor_hover_wait_signal, actor_hover_wait_signal}});
    // The entries are indexed by state number, from 0 to 5 in the order listed.
    image().state_table(rom::HOVER_STATE_TABLE,
                        {INLINE_DESCENT, at::actor_hover_spawn_down, at::actor_hover_spawn_up,
                         at::actor_hover_release, at::actor_hover_rise_timed, at::actor_hover_wait_signal});
    install();
  }
  void run(uint32_t entry) { call_on(entry, HOVER); }
  // Counts the drops, meaning type 0x4D objects, in slots 52 to 63.
  int drops() {
    int n = 0;
    for (int s = 52; s <= 63; ++s) n += slot_get(s, obj::type) == 0x4D;
    return n;
  }
};

// Bob steps and the handler's own descent: height → velocity and state.
TEST_F(HoverTest, BobStepsStopAtTheirLines) {
  // The descent step adds 0x5000 to y velocity (0x10000 becomes 0x15000) while y is below 96; at
  // 96 or below the line it zeroes velocity and goes to state 3. The ascent step subtracts 0x5000
  // (giving 0xB000) while y is above 80; at 80 or less it stops in state 1. From state 0 the
  // handler's own descent adds 0x1000 instead (giving 0x11000).
  struct Case {
    uint32_t entry;
    int16_t y;
    int32_t y_vel_after;
    uint32_t state_after;
  } cases[] = {
      {at::actor_hover_descend_step, 95, 0x15000, 2}, {at::actor_hover_descend_step, 96, 0, 3},
      {at::actor_hover_descend_step, 120, 0, 3},      {at::actor_hover_ascend_step, 81, 0xB000, 2},
      {at::actor_hover_ascend_step, 80, 0, 1},        {at::actor_hover_ascend_step, 40, 0, 1},
      {at::actor_hover_signal_handler, 95, 0x11000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.entry << std::dec << " at " << c.y);
    // The handler case starts in state 0 so that its own descent runs; the step entries start in
    // state 2.
    const uint32_t state = c.entry == at::actor_hover_signal_handler ? 0 : 2;
    SlotBuilder(HOVER).type(0x49).state(state).pos(100, c.y).y_vel(0x10000);
    run(c.entry);
    EXPECT_EQ(slot_get_signed(HOVER, obj::y_vel), c.y_vel_after);
    EXPECT_EQ(slot_get(HOVER, obj::state), c.state_after);
  }
  // At y 96 the handler's descent stops in state 1. The recovery count falling from 3 to 2 in the
  // same call shows that the hit step ran too.
  SlotBuilder(HOVER).type(0x49).pos(100, 96).y_vel(0x10000).field(phase_obj::recovery, 3);
  run(at::actor_hover_signal_handler);
  EXPECT_EQ(slot_get(HOVER, obj::state), 1u);
  EXPECT_EQ(slot_get(HOVER, obj::y_vel), 0u);
  EXPECT_EQ(slot_get(HOVER, phase_obj::recovery), 2u) << "the handler runs the hit step";
}

// The signal set's bobbing states on timer and other frames.
TEST_F(HoverTest, SignalSetDropsOnTimerFramesUntilTheCatcherComes) {
  // In these cases state 1 drops one object and sounds 0x021A on frames 0, 32 and 0x80, but not on
  // 64 or 33. State 2 drops silently on frame 32 but not on 31. A type-78 catcher in GROUND_SLOT
  // moves state 2 to state 4 with no drop, even on frame 0.
  struct Case {
    uint32_t state;
    uint16_t frame;
    uint32_t ground_type;
    int drops;
    std::vector<uint16_t> sounds;
    uint32_t state_after;
  } cases[] = {
      {1, 0, 0, 1, {0x021A}, 1},  {1, 32, 0, 1, {0x021A}, 1},  {1, 64, 0, 0, {}, 1},
      {1, 0x80, 0, 1, {0x021A}, 1}, {1, 33, 0, 0, {}, 1},      {2, 32, 0, 1, {}, 2},
      {2, 31, 0, 0, {}, 2},       {2, 0, 78, 0, {}, 4},        {2, 5, 78, 0, {}, 4},
      {1, 0, 78, 1, {0x021A}, 1},  // only the rising state looks at the catcher
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " frame " << c.frame << " ground " << c.ground_type);
    // Each drop slot is rebuilt before every case, so drops() counts only this call's drops.
    for (int s = 52; s <= 63; ++s) SlotBuilder{s};
    SlotBuilder(GROUND_SLOT).type(c.ground_type);
    services().sounds.clear();
    // With the signal down, the bobbing path runs instead of the stop.
    ram_w16(cue_work::signal, 0);
    ram_w16(ram::frame_counter, c.frame);
    SlotBuilder(HOVER).type(0x49).state(c.state).pos(100, 88).y_vel(0x8000);
    run(at::actor_hover_signal_handler);
    EXPECT_EQ(drops(), c.drops);
    EXPECT_EQ(services().sounds, c.sounds);
    EXPECT_EQ(slot_get(HOVER, obj::state), c.state_after);
    if (c.state_after == 4) {
      EXPECT_EQ(slot_get_signed(HOVER, obj::y_vel), -0x10000);
      EXPECT_EQ(slot_get(HOVER, obj::substate), 48u);
    } else {
      // While bobbing, state 1 adds 0x5000 (0x8000 becomes 0xD000) and state 2 subtracts it
      // (giving 0x3000).
      EXPECT_EQ(slot_get_signed(HOVER, obj::y_vel), c.state == 1 ? 0xD000 : 0x3000) << "bobbing on";
    }
  }
}

// A raised signal sends states 1, 2, 4 and 5 to state 3 with velocity 0 and no drop. Of these,
// only state 5, the waiter, plays sound 0x0022.
TEST_F(HoverTest, SignalStopsTheSignalSetAndOnlyTheWaiterSounds) {
  struct Case {
    uint32_t state;
    std::vector<uint16_t> sounds;
  } cases[] = {{1, {}}, {2, {}}, {4, {}}, {5, {0x0022}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    services().sounds.clear();
    ram_w16(cue_work::signal, 1);
    ram_w16(ram::frame_counter, 0);
    SlotBuilder(HOVER).type(0x49).state(c.state).pos(100, 88).y_vel(0x8000).substate(9);
    run(at::actor_hover_signal_handler);
    EXPECT_EQ(slot_get(HOVER, obj::state), 3u);
    EXPECT_EQ(slot_get(HOVER, obj::y_vel), 0u);
    EXPECT_EQ(services().sounds, c.sounds);
    EXPECT_EQ(drops(), 0);
  }
  // State 3 on a later frame lowers the signal and ends the object.
  run(at::actor_hover_signal_handler);
  EXPECT_EQ(ram16(cue_work::signal), 0u);
  EXPECT_EQ(slot_get(HOVER, obj::type), 0u);
}

// Substate 48 counts down once per call; the 48th call moves state 4 on to state 5 and zeroes the
// velocity.
TEST_F(HoverTest, TimedRiseLastsFortyEightFrames) {
  ram_w16(cue_work::signal, 0);
  SlotBuilder(HOVER).type(0x49).state(4).pos(100, 80).y_vel(-0x10000).substate(48);
  for (int f = 1; f <= 48; ++f) {
    run(at::actor_hover_signal_handler);
    EXPECT_EQ(slot_get(HOVER, obj::state), f < 48 ? 4u : 5u) << f;
  }
  EXPECT_EQ(slot_get(HOVER, obj::y_vel), 0u);
  // Waiting: nothing happens without the signal.
  run(at::actor_hover_signal_handler);
  EXPECT_EQ(slot_get(HOVER, obj::state), 5u);
  EXPECT_TRUE(services().sounds.empty());
}

// Phase set: the bob count runs out → decide by phase.
TEST_F(HoverTest, BobCountEndsInAHopOnlyForThePhasesThreeToSix) {
  // When the count reaches 0, phases 3 to 6 hop: state 3, substate 5, y velocity -0x30000. Phases
  // 2 and 7 fall back to state 1 with substate 0 and their velocity unchanged. A count of 5 only
  // steps to 4 and bobs by 0x5000. A count of 0 wraps to 0xFFFF, so it does not end.
  struct Case {
    uint32_t entry;
    uint16_t substate;
    int16_t phase;
    uint32_t state_after;
    uint32_t substate_after;
    int32_t y_vel_after;
  } cases[] = {
      {at::actor_hover_bob_down, 1, 2, 1, 0, 0x8000},    {at::actor_hover_bob_up, 1, 3, 3, 5, -0x30000},
      {at::actor_hover_bob_down, 1, 6, 3, 5, -0x30000},  {at::actor_hover_bob_up, 1, 7, 1, 0, 0x8000},
      {at::actor_hover_bob_down, 5, 4, 2, 4, 0xD000},    {at::actor_hover_bob_up, 5, 4, 2, 4, 0x3000},
      {at::actor_hover_bob_down, 0, 4, 2, 0xFFFF, 0xD000},  // from 0: a long count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.substate << " phase " << c.phase);
    ram_w16(cue_work::phase, static_cast<uint16_t>(c.phase));
    SlotBuilder(HOVER).type(0x49).state(2).pos(100, 88).y_vel(0x8000).substate(c.substate);
    // D0 gets a marker value so the test can check that the entry leaves it unchanged.
    cpu().d[0] = 0x12345678;
    run(c.entry);
    EXPECT_EQ(slot_get(HOVER, obj::state), c.state_after);
    EXPECT_EQ(slot_get(HOVER, obj::substate), c.substate_after);
    EXPECT_EQ(slot_get_signed(HOVER, obj::y_vel), c.y_vel_after);
    EXPECT_EQ(cpu().d[0], 0x12345678u) << "no register changed";
  }
}

// Dash start: phase and countdown → shake word, dash velocity.
TEST_F(HoverTest, DashStartShakesThenDashesByPhase) {
  // While the count is nonzero, the entry decrements it (3 becomes 2) and writes the shake word: 5
  // in phase 2, 0 in phase 4. At 0 the dash starts with state 5, substate 32, flag bit 0 set and
  // shake 0. Phases 2 and 5 dash up at -0x50000, phase 6 dashes left and phase 7 dashes right.
  struct Case {
    int16_t phase;
    uint16_t substate;
    uint16_t shake;
    int32_t x_vel, y_vel;
    uint32_t state_after, substate_after;
  } cases[] = {
      {2, 3, 5, 0x1000, 0x2000, 4, 2},     {4, 3, 0, 0x1000, 0x2000, 4, 2},
      {2, 0, 0, 0x1000, -0x50000, 5, 32},  {5, 0, 0, 0x1000, -0x50000, 5, 32},
      {6, 0, 0, -0x50000, 0x2000, 5, 32},  {7, 0, 0, 0x50000, 0x2000, 5, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "phase " << c.phase << " count " << c.substate);
    ram_w16(cue_work::phase, static_cast<uint16_t>(c.phase));
    ram_w16(ram::shake_a_amplitude, 9);
    SlotBuilder(HOVER).type(0x49).state(4).pos(100, 88).vel(0x1000, 0x2000).substate(c.substate).flags(0x40);
    run(at::actor_hover_dash_start);
    EXPECT_EQ(ram16(ram::shake_a_amplitude), c.shake);
    EXPECT_EQ(slot_get_signed(HOVER, obj::x_vel), c.x_vel);
    EXPECT_EQ(slot_get_signed(HOVER, obj::y_vel), c.y_vel);
    EXPECT_EQ(slot_get(HOVER, obj::state), c.state_after);
    EXPECT_EQ(slot_get(HOVER, obj::substate), c.substate_after);
    EXPECT_EQ(slot_get(HOVER, obj::flags), c.state_after == 5 ? 0x41u : 0x40u);
  }
}

// Substate 32 keeps state 5 for 32 calls, and the 33rd call moves to state 6. The exit routine
// then raises the signal and clears the slot's type.
TEST_F(HoverTest, DashRunsThirtyThreeFramesThenRaisesTheSignal) {
  ram_w16(cue_work::signal, 0);
  SlotBuilder(HOVER).type(0x49).state(5).substate(32);
  for (int f = 1; f <= 33; ++f) {
    run(at::actor_hover_dash);
    EXPECT_EQ(slot_get(HOVER, obj::state), f < 33 ? 5u : 6u) << f;
  }
  run(at::actor_hover_signal_exit);
  EXPECT_EQ(ram16(cue_work::signal), 1u);
  EXPECT_EQ(slot_get(HOVER, obj::type), 0u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
