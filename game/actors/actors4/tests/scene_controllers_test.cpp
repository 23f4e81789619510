// The scene controllers: the parts they make on their first call, the order
// in which they run the parts' steps afterwards, the dispatch through a
// part's state table, the carrier's copy of its position to the player and
// the flyer's animation sequence.
#include <vector>

#include "scene_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using ControllerTest = SceneTest;

constexpr int CONTROLLER = 2;

TEST_F(ControllerTest, FirstCallMakesThePartsInTheirFixedSlots) {
  struct Case {
    uint32_t handler;
    std::vector<int> parts;
    uint8_t priority;
    bool window_register;
  } cases[] = {
      {at::actor_meeting_scene, {3, 4, 5, 6}, 0xFF, true},
      {at::actor_flyin_scene, {3, 4, 5}, 0x00, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handler);
    services().cleared_slots.clear();
    clear_log();
    for (int n = 3; n <= 7; ++n) SlotBuilder(n).type(99).state(5).pos(10, 20).timer(7);
    SlotBuilder(CONTROLLER).type(200);
    run_handler(c.handler, CONTROLLER);

    EXPECT_EQ(slot_get(CONTROLLER, obj::state), 1u);
    std::vector<uint32_t> cleared;
    for (int n : c.parts) {
      cleared.push_back(slot::address(n));
      EXPECT_EQ(slot_get(n, obj::type), 1u) << n;
      EXPECT_EQ(slot_get(n, obj::state), 0u) << n;
      EXPECT_EQ(slot_get(n, obj::events), 0u) << n;
      EXPECT_EQ(slot_get(n, obj::flags), 1u) << n;  // moved by its velocity
      EXPECT_EQ(slot_get(n, obj::priority), c.priority) << n;
      EXPECT_EQ(slot_x(n), 0) << n;
      EXPECT_EQ(slot_get(n, obj::timer), 0u) << n;
    }
    EXPECT_EQ(services().cleared_slots, cleared);
    const int after = c.parts.back() + 1;
    EXPECT_EQ(slot_get(after, obj::type), 99u) << "the slot after the parts stays";
    const std::vector<DevAccess> window = {{'W', 0xC00004, 0x9200}};
    EXPECT_EQ(log() == window, c.window_register);
  }
}

// Each part's step reaches the routine its state selects; the controller
// runs them in slot order with A1 on the part and keeps its own A1.
TEST_F(ControllerTest, LaterCallsRunThePartsInSlotOrder) {
  const uint32_t FAKE = 0x025000;  // within a word offset of the tables
  struct Case {
    uint32_t handler;
    std::vector<uint32_t> tables;
  } cases[] = {
      {at::actor_meeting_scene,
       {rom::MEET_A_STATE_TABLE, rom::MEET_B_STATE_TABLE, rom::MEET_C_STATE_TABLE, rom::MEET_D_STATE_TABLE}},
      {at::actor_flyin_scene, {rom::FLYIN_A_STATE_TABLE, rom::FLYIN_B_STATE_TABLE, rom::FLYIN_C_STATE_TABLE}},
  };
  std::vector<uint32_t> seen_slots;
  for (int k = 0; k < 4; ++k) {
    for (int state = 0; state < 3; ++state) {
      const uint32_t fake = FAKE + 0x100 * static_cast<uint32_t>(k) + 0x10 * static_cast<uint32_t>(state);
      stub(fake, [&seen_slots, k, state] {
        seen_slots.push_back(g_machine.cpu.a[1] & 0xFFFFFF);
        seen_slots.push_back(static_cast<uint32_t>(100 * k + state));
      });
    }
  }
  install();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handler);
    seen_slots.clear();
    std::vector<uint32_t> expected;
    for (size_t k = 0; k < c.tables.size(); ++k) {
      const uint32_t base = FAKE + 0x100 * static_cast<uint32_t>(k);
      image().state_table(c.tables[k], {base, base + 0x10, base + 0x20});
      const int part = 3 + static_cast<int>(k);
      const int state = static_cast<int>(k % 3);
      SlotBuilder(part).type(1).state(static_cast<uint32_t>(state));
      expected.push_back(slot::address(part));
      expected.push_back(static_cast<uint32_t>(100 * static_cast<int>(k) + state));
    }
    SlotBuilder(CONTROLLER).type(200).state(1);
    call_on(c.handler, CONTROLLER);
    EXPECT_EQ(seen_slots, expected);
    EXPECT_EQ(cpu().a[1] & 0xFFFFFF, slot::address(CONTROLLER));
    EXPECT_EQ(cpu().a[7], 0xFFFFFE00u);
    EXPECT_EQ(slot_get(CONTROLLER, obj::state), 1u) << "the controller never moves on";
  }
}

// The table's words are signed offsets from the table itself.
TEST_F(ControllerTest, DispatchFollowsSignedOffsetsFromTheTable) {
  const uint32_t TABLE = 0x031000;
  stub(0x030F00);
  stub(0x031100);
  install();
  image().state_table(TABLE, {0x031100, 0x030F00});
  for (auto [state, target] : {std::pair<uint32_t, uint32_t>{0, 0x031100}, {1, 0x030F00}}) {
    clear_calls();
    SlotBuilder(3).type(1).state(state);
    cpu().a[0] = TABLE;
    call_on(at::actor_part_dispatch, 3);
    EXPECT_EQ(call_addresses(), std::vector<uint32_t>{target});
    EXPECT_EQ(cpu().d[0] & 0xFFFF, (target - TABLE) & 0xFFFF);
  }
}

// The carrier's step copies the pixel words after its state routine has
// run, in every state, and leaves the fractions.
TEST_F(ControllerTest, CarrierStepPutsThePlayerWhereTheCarrierStands) {
  ram_w32(ram::player_x, 0x01111234);
  ram_w32(ram::player_y, 0x02225678);
  SlotBuilder(scene::MEET_C).type(1).state(4).x_fx(0x00A0FFFF).y_fx(0x0090FFFF);
  call_on(at::actor_meet_c_step, scene::MEET_C);
  EXPECT_EQ(ram32(ram::player_x), 0x00A01234u);
  EXPECT_EQ(ram32(ram::player_y), 0x00905678u);

  // State 0 places the carrier; the player follows in the same call.
  SlotBuilder(scene::MEET_C).type(1);
  call_on(at::actor_meet_c_step, scene::MEET_C);
  EXPECT_EQ(ram16(ram::player_x), 80u);
  EXPECT_EQ(ram16(ram::player_y), 160u);
}

class AnimSequenceTest : public SceneTest {
 protected:
  static constexpr uint32_t SEQ = 0x032000;
  static constexpr uint32_t SCRIPT_A = 0x033000;
  static constexpr uint32_t SCRIPT_B = 0x033100;

  void SetUp() override {
    SceneTest::SetUp();
    // Timed 2 (A), jump to +$20; there: jump to +$30; there: timed 0 (B),
    // jump back to the start.
    image()
        .word(SEQ, 2).lng(SEQ + 2, SCRIPT_A)
        .word(SEQ + 6, 0xFFFF).lng(SEQ + 8, SEQ + 0x20)
        .word(SEQ + 0x20, 0x8000).lng(SEQ + 0x22, SEQ + 0x30)
        .word(SEQ + 0x30, 0).lng(SEQ + 0x32, SCRIPT_B)
        .word(SEQ + 0x36, 0xFFFF).lng(SEQ + 0x38, SEQ);
  }

  void run(int frames, std::vector<uint32_t>* scripts) {
    for (int f = 0; f < frames; ++f) {
      call_on(at::actor_anim_sequence_step, scene::FLYIN_B);
      scripts->push_back(slot_get(scene::FLYIN_B, obj::anim_script));
    }
  }
};

TEST_F(AnimSequenceTest, TimedEntriesLastTheirTimerPlusOneFramesAndJumpsAreFollowedInOneCall) {
  SlotBuilder(scene::FLYIN_B).type(1).field(obj::anim_sequence, SEQ).field(obj::anim_timer, 9);
  std::vector<uint32_t> scripts;
  run(8, &scripts);
  // The first call takes A; A shows 3 frames, B (W = 0) one, then A again.
  EXPECT_EQ(scripts, (std::vector<uint32_t>{SCRIPT_A, SCRIPT_A, SCRIPT_A, SCRIPT_B, SCRIPT_A, SCRIPT_A, SCRIPT_A,
                                            SCRIPT_B}));
  EXPECT_EQ(slot_get(scene::FLYIN_B, obj::anim_sequence), SEQ + 0x36);
  EXPECT_EQ(slot_get(scene::FLYIN_B, obj::anim_timer), 0u);
  EXPECT_EQ(slot_get(scene::FLYIN_B, obj::anim_sequence_timer), 0u);
}

TEST_F(AnimSequenceTest, NoSequenceOrARunningTimerLeavesTheSlotAlone) {
  struct Case {
    uint32_t sequence;
    uint16_t timer;
    uint16_t timer_after;
  } cases[] = {{0, 0, 0}, {0, 0x8000, 0x8000}, {SEQ, 1, 0}, {SEQ, 5, 4}};
  for (const Case& c : cases) {
    SlotBuilder(scene::FLYIN_B).type(1).field(obj::anim_sequence, c.sequence)
        .field(obj::anim_sequence_timer, c.timer).anim_script(0x1234).field(obj::anim_timer, 3);
    call_on(at::actor_anim_sequence_step, scene::FLYIN_B);
    EXPECT_EQ(slot_get(scene::FLYIN_B, obj::anim_script), 0x1234u);
    EXPECT_EQ(slot_get(scene::FLYIN_B, obj::anim_timer), 3u);
    EXPECT_EQ(slot_get(scene::FLYIN_B, obj::anim_sequence), c.sequence);
    EXPECT_EQ(slot_get(scene::FLYIN_B, obj::anim_sequence_timer), c.timer_after);
  }
}

// A sequence made only of jumps never reaches a timed entry: the step gives
// up for the frame instead of spinning.
TEST_F(AnimSequenceTest, ACycleOfJumpsEndsTheCall) {
  image().word(SEQ + 0x40, 0xFFFF).lng(SEQ + 0x42, SEQ + 0x40);
  SlotBuilder(scene::FLYIN_B).type(1).field(obj::anim_sequence, SEQ + 0x40).anim_script(0x1234);
  call_on(at::actor_anim_sequence_step, scene::FLYIN_B);
  EXPECT_EQ(slot_get(scene::FLYIN_B, obj::anim_script), 0x1234u);
  EXPECT_EQ(slot_get(scene::FLYIN_B, obj::anim_sequence), SEQ + 0x40);
  EXPECT_EQ(cpu().a[7], 0xFFFFFE00u);
}

// The flyer's step runs the sequence right after the state routine: the
// launch's timer of 0 takes the first entry in the same call.
TEST_F(AnimSequenceTest, FlyerLaunchTakesTheFirstEntryInTheSameCall) {
  image().word(rom::FLYER_ANIM_SEQUENCE, 4).lng(rom::FLYER_ANIM_SEQUENCE + 2, SCRIPT_B);
  SlotBuilder(scene::FLYIN_B).type(1).state(1).timer(0);
  call_on(at::actor_flyin_b_step, scene::FLYIN_B);
  EXPECT_EQ(slot_get(scene::FLYIN_B, obj::state), 2u);
  EXPECT_EQ(slot_get(scene::FLYIN_B, obj::anim_script), SCRIPT_B);
  EXPECT_EQ(slot_get(scene::FLYIN_B, obj::anim_sequence_timer), 4u);
  EXPECT_EQ(slot_get(scene::FLYIN_B, obj::anim_sequence), rom::FLYER_ANIM_SEQUENCE + 6);
}

}  // namespace VXM_TEST_FILE
}  // namespace
