// The walker lead's leap, drop and landing, stride wait and pause, the
// companion it arms while dropping, its arrival graphics and defeat, and
// the handler of its thrown parts; the animated prop.
#include "strider_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// TIP_A and TIP_B are the slots two and seven after the lead.
constexpr int LEAD = 4;               // the group from $FFC200
constexpr int TIP_A = LEAD + 2;
constexpr int TIP_B = LEAD + 7;
// Slot indexes of the two companion records. Type-47 leads arm the first and other types the
// second.
constexpr int COMPANION_47 = slot::index(ram::walker_companion_a);
constexpr int COMPANION_OTHER = slot::index(ram::walker_companion_b);

// Snapshot taken at each stubbed call. It holds the lead's walk_mode, state and y_vel read from
// RAM, plus D5 and A0, so a test sees what the routine set up before handing off.
struct Seen {
  uint16_t walk_mode, state;
  uint32_t y_vel, d5, a0;
};

class WalkerStatesTest : public StriderWorld<GameTest> {
 protected:
  std::vector<std::pair<uint32_t, Seen>> walker_calls;
  int tip_after_step = -1;  // the support tip the group step leaves, or untouched

  // The group routines become stubs that only record. The steered step can also rewrite TIP_B's
  // support_tip, to mimic the support passing during the step.
  void SetUp() override {
    GameTest::SetUp();
    image();
    strider_world();
    stand_in_services();
    stub(at::actor_walker_step_steered, [this] {
      record(at::actor_walker_step_steered);
      if (tip_after_step >= 0) slot_put(TIP_B, obj::support_tip, static_cast<uint32_t>(tip_after_step));
    });
    for (uint32_t entry : {at::actor_walker_group_fall, at::actor_walker_footing, at::decomp_art_begin,
                           at::plane_draw_blocks_ff8000}) {
      stub(entry, [this, entry] { record(entry); });
    }
    // Each decode step counts the pieces word down by one, so the load-step loop can drive it
    // negative.
    stub(at::decomp_art_step, [this] {
      record(at::decomp_art_step);
      ram_w16(ram::art_queue, static_cast<uint16_t>(ram16(ram::art_queue) - 1));
    });
    // The slope step leaves D2 and turns D5 into a resting y.
    stub(at::terrain_slope_by_kind, [this] { cpu().d[5] = 0x01230000; });
    install();
  }
  // Only A1's low 24 bits address the lead; the high byte may be set.
  void record(uint32_t entry) {
    const uint32_t lead = cpu().a[1] & 0xFFFFFF;
    walker_calls.push_back({entry, {glue_peek16(lead + obj::walk_mode), glue_peek16(lead + obj::state),
                                    glue_peek32(lead + obj::y_vel), cpu().d[5], cpu().a[0]}});
  }
  std::vector<uint32_t> walker_entries() const {
    std::vector<uint32_t> v;
    for (const auto& c : walker_calls) v.push_back(c.first);
    return v;
  }
};

// The steered step runs first, in mode 3. Before the group fall, y_vel is 0xFFF50000 (negative, so
// upward) and D5 is 0. The lead then moves to state 12, the drop.
TEST_F(WalkerStatesTest, LeapStepsInMode3AndLaunchesTheGroupUpward) {
  SlotBuilder(LEAD).type(35).state(11).y_vel(0x12345);
  run_on(at::actor_walker_leap, LEAD);
  EXPECT_EQ(walker_entries(), (std::vector<uint32_t>{at::actor_walker_step_steered, at::actor_walker_group_fall}));
  EXPECT_EQ(walker_calls[0].second.walk_mode, 3u);
  EXPECT_EQ(walker_calls[1].second.y_vel, 0xFFF50000u);
  EXPECT_EQ(walker_calls[1].second.d5, 0u);
  EXPECT_EQ(slot_get(LEAD, obj::state), 12u);
}

// support_tip picks the tip: 0 for tip B, 1 for tip A. It is copied into support_mark, and that
// tip's position is probed. The probe's y is the tip's y plus the new y_vel plus 4 pixels; for tip
// A that is 0xA00000 + 0x20000 + 0x40000. Only the ground answers land. Landing zeroes y_vel
// before the group fall, calls the footing and enters state 13. Otherwise y_vel goes from 0x18000
// to 0x20000.
TEST_F(WalkerStatesTest, DropFallsUntilTheGroundUnderTheSupportingTipThenLands) {
  struct Case {
    const char* name;
    uint16_t support_tip;
    uint32_t d2;
    bool lands;
  } cases[] = {
      {"tip B carries, air", 0, 0x00000000, false},
      {"tip B carries, kind without ground bit", 0, 0x00020005, false},
      {"tip A carries, ground", 1, 0x00010002, true},
      {"tip B carries, ground", 0, 0x00010001, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Priority 0xFF puts the lead in front, so the companion is armed on the first frame.
    SlotBuilder(LEAD).type(35).state(12).y_vel(0x00018000).field(obj::priority, 0xFF);
    SlotBuilder(TIP_A).x_fx(0x01001000).y_fx(0x00A00000);
    SlotBuilder(TIP_B).x_fx(0x02002000).y_fx(0x00B00000).field(obj::support_tip, c.support_tip)
        .field(obj::support_mark, 7);
    walker_calls.clear();
    services().probes.clear();
    services().terrain = {answer(c.d2)};
    // The entry in the state table reaches the drop.
    run_on(at::actor_walker_drop_entry, LEAD);
    EXPECT_EQ(slot_get(TIP_B, obj::support_mark), c.support_tip);
    ASSERT_EQ(services().probes.size(), 1u);
    EXPECT_EQ(services().probes[0].entry, at::terrain_probe_at);
    EXPECT_EQ(services().probes[0].x, c.support_tip ? 0x01001000u : 0x02002000u);
    EXPECT_EQ(services().probes[0].y, (c.support_tip ? 0x00A00000u : 0x00B00000u) + 0x00020000u + 0x40000u)
        << "where the tip will be after this frame's fall, 4 pixels lower";
    EXPECT_EQ(slot_get(COMPANION_OTHER, obj::hp), scaled(32)) << "the companion is armed every frame";
    if (c.lands) {
      EXPECT_EQ(slot_get(LEAD, obj::state), 13u);
      EXPECT_EQ(slot_get(LEAD, obj::y_vel), 0u);
      EXPECT_EQ(walker_entries(), (std::vector<uint32_t>{at::actor_walker_group_fall, at::actor_walker_footing}));
      EXPECT_EQ(walker_calls[0].second.y_vel, 0u);
    } else {
      EXPECT_EQ(slot_get(LEAD, obj::state), 12u);
      EXPECT_EQ(slot_get(LEAD, obj::y_vel), 0x00020000u);
      EXPECT_EQ(walker_entries(), (std::vector<uint32_t>{at::actor_walker_group_fall}));
    }
    EXPECT_EQ(walker_calls[0].second.d5, 0u);
  }
}

// While priority is 0, it rises to 0xFF only if screen_y is under 208 in a signed compare, so -40
// qualifies. Once the lead is in front, the chosen companion's flags go from 0x01 to 0xD1. It also
// gets hp scaled(32), damage cleared, a 24 by 80 box and contact damage 16. The other companion
// slot is not armed.
TEST_F(WalkerStatesTest, TheCompanionIsArmedOnceTheLeadShowsInFront) {
  struct Case {
    const char* name;
    uint16_t type;
    uint8_t priority;
    int16_t screen_y;
    bool armed;
    int companion;
  } cases[] = {
      {"behind at 207", 35, 0, 207, true, COMPANION_OTHER},
      {"behind at 208 waits", 35, 0, 208, false, COMPANION_OTHER},
      {"behind above the screen", 35, 0, -40, true, COMPANION_OTHER},
      {"in front whatever its y", 35, 0xFF, 400, true, COMPANION_OTHER},
      {"type 47 uses $FFD900", 47, 0xFF, 100, true, COMPANION_47},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SlotBuilder(LEAD).type(c.type).field(obj::priority, c.priority).field(obj::screen_y, static_cast<uint16_t>(c.screen_y));
    // Both companions are seeded with flags 0x01 and stray damage, so any arming shows.
    for (int n : {COMPANION_47, COMPANION_OTHER}) SlotBuilder(n).type(36).flags(0x01).field(obj::damage, 0xFFF0);
    run_on(at::actor_walker_arm_companion, LEAD);
    const int other = c.companion == COMPANION_47 ? COMPANION_OTHER : COMPANION_47;
    EXPECT_EQ(slot_get(other, obj::hp), 0u);
    EXPECT_EQ(slot_get(LEAD, obj::priority), c.armed ? 0xFFu : 0u);
    if (c.armed) {
      EXPECT_EQ(slot_get(c.companion, obj::flags), 0xD1u);
      EXPECT_EQ(slot_get(c.companion, obj::hp), scaled(32));
      EXPECT_EQ(slot_get(c.companion, obj::damage), 0u);
      EXPECT_EQ(slot_get(c.companion, obj::box_w), 24u);
      EXPECT_EQ(slot_get(c.companion, obj::box_h), 80u);
      EXPECT_EQ(slot_get(c.companion, obj::contact_damage), 16u);
    } else {
      EXPECT_EQ(slot_get(c.companion, obj::flags), 0x01u);
      EXPECT_EQ(slot_get(c.companion, obj::hp), 0u);
    }
  }
}

// The group steps in walk mode 2. Then TIP_B's support_tip is compared with support_mark. A
// difference, whether already there or made by the step, ends the wait in state 14 with substate
// 16.
TEST_F(WalkerStatesTest, StrideWaitEndsOnceTheSupportHasPassed) {
  struct Case {
    const char* name;
    uint16_t mark, tip_before, tip_after_step;
    bool advances;
  } cases[] = {
      {"same support", 0, 0, 0, false},
      {"support passes during the step", 0, 0, 1, true},
      {"already different", 1, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SlotBuilder(LEAD).type(35).state(13).substate(3);
    SlotBuilder(TIP_B).field(obj::support_mark, c.mark).field(obj::support_tip, c.tip_before);
    walker_calls.clear();
    // Applied by the steered-step stub, after the routine has stepped the group.
    tip_after_step = c.tip_after_step;
    run_on(at::actor_walker_stride_wait, LEAD);
    ASSERT_EQ(walker_calls.size(), 1u);
    EXPECT_EQ(walker_calls[0].second.walk_mode, 2u);
    EXPECT_EQ(slot_get(LEAD, obj::state), c.advances ? 14u : 13u);
    EXPECT_EQ(slot_get(LEAD, obj::substate), c.advances ? 16u : 3u);
  }
}

// The substate counts down without stepping the group. When it reaches exactly 0, the state goes
// to 9 and steer_bits goes from 0xFF to 0xEF. A start of 0 wraps to 0xFFFF and stays in state 14.
TEST_F(WalkerStatesTest, PauseCountsSixteenFramesThenWalksAgain) {
  struct Case {
    uint16_t substate_in, substate_out, state_out;
    uint8_t steer_out;
  } cases[] = {
      {16, 15, 14, 0xFF},
      {2, 1, 14, 0xFF},
      {1, 0, 9, 0xEF},
      {0, 0xFFFF, 14, 0xFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.substate_in);
    SlotBuilder(LEAD).type(35).state(14).substate(c.substate_in).field(obj::steer_bits, 0xFF);
    run_on(at::actor_walker_pause_then_walk, LEAD);
    EXPECT_EQ(slot_get(LEAD, obj::substate), c.substate_out);
    EXPECT_EQ(slot_get(LEAD, obj::state), c.state_out);
    EXPECT_EQ(slot_get(LEAD, obj::steer_bits), c.steer_out);
  }
  EXPECT_TRUE(walker_calls.empty()) << "no group step while paused";
}

TEST_F(WalkerStatesTest, ArrivalLoadsTheArtSetPieceByPieceThenDrawsTwoAreas) {
  // Type 64 skips the graphics.
  SlotBuilder(LEAD).type(64).state(1);
  // hidden is set first, then the state jumps straight to 5, past the decode and both draw states.
  run_on(at::actor_walker_load_art, LEAD);
  EXPECT_EQ(slot_get(LEAD, obj::hidden), 1u);
  EXPECT_EQ(slot_get(LEAD, obj::state), 5u);
  EXPECT_TRUE(walker_calls.empty());

  // Other types step to state 2 and start decoding with A0 at the art set.
  SlotBuilder(LEAD).type(35).state(1);
  run_on(at::actor_walker_load_art, LEAD);
  EXPECT_EQ(slot_get(LEAD, obj::hidden), 1u);
  EXPECT_EQ(slot_get(LEAD, obj::state), 2u);
  ASSERT_EQ(walker_entries(), (std::vector<uint32_t>{at::decomp_art_begin}));
  EXPECT_EQ(walker_calls[0].second.a0, rom::WALKER_ART_SET);

  // Two pieces left: three steps, the third leaves the count negative.
  ram_w16(ram::art_queue, 2);
  std::vector<uint16_t> states;
  // Each step decrements the count: 2 to 1, 1 to 0, 0 to -1. Only the negative count advances the
  // state, so the states read 2, 2, then 3.
  for (int f = 0; f < 3; ++f) {
    run_on(at::actor_walker_load_art_step, LEAD);
    states.push_back(static_cast<uint16_t>(slot_get(LEAD, obj::state)));
  }
  EXPECT_EQ(states, (std::vector<uint16_t>{2, 2, 3}));

  walker_calls.clear();
  // Each draw entry bumps the state, from 3 to 4 and then 4 to 5, and jumps to the block drawer
  // with its area in A0.
  run_on(at::actor_walker_draw_area_a, LEAD);
  run_on(at::actor_walker_draw_area_b, LEAD);
  ASSERT_EQ(walker_entries(), (std::vector<uint32_t>{at::plane_draw_blocks_ff8000, at::plane_draw_blocks_ff8000}));
  EXPECT_EQ(walker_calls[0].second.a0, rom::WALKER_BLOCK_AREA_A);
  EXPECT_EQ(walker_calls[0].second.state, 4u) << "the state advances before the drawing";
  EXPECT_EQ(walker_calls[1].second.a0, rom::WALKER_BLOCK_AREA_B);
  EXPECT_EQ(slot_get(LEAD, obj::state), 5u);
}

// Points go to type 35, sound 0x0470 is requested and the state goes to 21. The launcher gets A3
// at the first part, D0 = 8 (one less than the nine parts) and D1 = 1, the falling state.
TEST_F(WalkerStatesTest, DefeatAwardsPointsAndThrowsTheNineParts) {
  SlotBuilder(LEAD).type(35).state(20);
  for (int k = 1; k <= 9; ++k) SlotBuilder(LEAD + k).type(36).state(3);
  run_on(at::actor_walker_defeat, LEAD);
  EXPECT_EQ(services().awards, (std::vector<uint16_t>{35}));
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0470}));
  EXPECT_EQ(slot_get(LEAD, obj::state), 21u);
  ASSERT_EQ(shared.launch.size(), 1u);
  EXPECT_EQ(shared.launch[0].a[3] & 0xFFFFFF, slot::address(LEAD + 1));
  EXPECT_EQ(shared.launch[0].d[0] & 0xFFFF, 8u);
  EXPECT_EQ(shared.launch[0].d[1] & 0xFFFF, 1u);
  for (int k = 1; k <= 9; ++k) {
    EXPECT_EQ(slot_get(LEAD + k, obj::state), 1u);
    // Part k ends in state 1 with y_vel -0x20000 times k. The slot after the ninth part stays
    // untouched.
    EXPECT_EQ(slot_get(LEAD + k, obj::y_vel), 0u - 0x20000u * k);
  }
  EXPECT_EQ(slot_get(LEAD + 10, obj::state), 0u);
}

// The priority step runs first in every state: it raises 0 to 0xFF while screen_y is under 208
// (signed). After that, state 1 runs the debris fall and state 2 clears the slot, so its type
// reads 0. Other states get only the priority step.
TEST_F(WalkerStatesTest, ThrownPartsFallInState1AndAreFreedInState2) {
  struct Case {
    const char* name;
    uint16_t state;
    uint8_t priority;
    int16_t screen_y;
    uint8_t priority_after;
    bool falls, freed;
  } cases[] = {
      {"state 0 only raises", 0, 0, 207, 0xFF, false, false},
      {"at 208 stays behind", 0, 0, 208, 0, false, false},
      {"above the screen counts as on it", 3, 0, -1, 0xFF, false, false},
      {"state 1 falls", 1, 0, 300, 0, true, false},
      {"state 2 is freed", 2, 0x40, 100, 0x40, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SlotBuilder(30).type(37).state(c.state).field(obj::priority, c.priority)
        .field(obj::screen_y, static_cast<uint16_t>(c.screen_y));
    shared.debris_fall.clear();
    run_on(at::actor_part_fall_handler, 30);
    EXPECT_EQ(shared.debris_fall.size(), c.falls ? 1u : 0u);
    EXPECT_EQ(slot_get(30, obj::type), c.freed ? 0u : 37u);
    if (!c.freed) {
      EXPECT_EQ(slot_get(30, obj::priority), c.priority_after);
    }
  }
}

// The first call, in state 0, sets the prop up. It writes state 1, events 0, flags 3 and priority
// 0xFF, sets the animation script, clears both animation counters and sets the timer to 16, while
// x_vel is kept.
TEST_F(WalkerStatesTest, AnimatedPropSetsItselfUpOnceAndAgainAfterAReset) {
  SlotBuilder(30).type(90).flags(0x40).field(obj::anim_timer, 9).field(obj::anim_delay, 2).vel(0x10000, 0);
  run_on(at::actor_animated_prop, 30);
  EXPECT_EQ(slot_get(30, obj::state), 1u);
  EXPECT_EQ(slot_get(30, obj::events), 0u);
  EXPECT_EQ(slot_get(30, obj::flags), 3u);
  EXPECT_EQ(slot_get(30, obj::priority), 0xFFu);
  EXPECT_EQ(slot_get(30, obj::anim_script), rom::ANIMATED_PROP_ANIMATION);
  EXPECT_EQ(slot_get(30, obj::anim_timer), 0u);
  EXPECT_EQ(slot_get(30, obj::anim_delay), 0u);
  EXPECT_EQ(slot_get(30, obj::timer), 16u);
  EXPECT_EQ(slot_get(30, obj::x_vel), 0x10000u);

  // A foreign script pointer shows that a call in state 1 does not re-run the setup.
  slot_put(30, obj::anim_script, 0x021A78);
  const RamSnapshot before = ram_snapshot();
  run_on(at::actor_animated_prop, 30);
  // The stack is left out of the comparison because calls push to it.
  EXPECT_EQ(ram_changes_outside(before, {STACK_BYTES}), std::vector<uint32_t>{});

  slot_put(30, obj::state, 0);
  run_on(at::actor_animated_prop, 30);
  EXPECT_EQ(slot_get(30, obj::anim_script), rom::ANIMATED_PROP_ANIMATION) << "the animation restarts";
  EXPECT_EQ(slot_get(30, obj::state), 1u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
