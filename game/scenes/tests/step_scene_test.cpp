// The step scene actor's states: the one-shot steps through the shared
// tails, the walk-in and braking of the player, the Start test of the wait,
// the view flip and the direct palette writes.
#include "scene_chase_fixture.h"
#include "step_scene_routines.h"

namespace {
namespace VXM_TEST_FILE {

// Type word that at_state and the direct SlotBuilder calls write into the actor slot before each
// frame.
constexpr uint16_t ACTOR_TYPE = 302;
// The synthetic script: one state per routine, in address order.
enum : uint16_t {
  // States are numbered from 0 in address order, so state n + 1 is the one a step advances to. The
  // tests rely on this: WAIT + 1 is BRAKE, BRAKE + 1 is BLACK, and the one-shot cases expect
  // c.state + 1. STATES (19) sizes ENTRY.
  TIMER10, WALK_IN, WAIT, BRAKE, BLACK, FLIP_VIEW, PALETTE, TIMER20, ANIM_C200, LAUNCH_C200, REMOVE_C200,
  TIMER20_B, PLAYER_ANIM_A, ANIM_C280, PLAYER_ANIM_B, SHAKE, RETREAT, TIMER80, SOUND_LOOP, STATES
};
// Routine address of each state, ascending. SetUp stores each one as an offset from the state
// table, not as an absolute address.
constexpr uint32_t ENTRY[STATES] = {0x0371D0, 0x0371D8, 0x037220, 0x037230, 0x037244, 0x037258, 0x0372AC,
                                    0x0372EC, 0x0372F4, 0x037308, 0x037328, 0x037344, 0x03734C, 0x03736A,
                                    0x03737E, 0x037392, 0x0373AA, 0x0373E0, 0x0373FE};
constexpr int PLAYER = slot::PLAYER;

class StepSceneTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    image();
    // Word s of the state table gets ENTRY[s] minus the table's own address. For example, s = 2
    // (WAIT) writes 0x037220 - STEPS_STATE_TABLE at table + 4.
    for (int s = 0; s < STATES; ++s) rom_w16(rom::STEPS_STATE_TABLE + 2 * s, ENTRY[s] - rom::STEPS_STATE_TABLE);
    // Installs each entry of the first list as its own one-entry list.
    for (const DispatchEntry& e : step_scene_first_routines()) routines({e});
    use({});
  }
  void stub_extra() override {
    // Writes state 72 into the slot A1 points at, masking A1 to 24 bits;
    // WaitTestsStartBeforeCounting expects this 72 after Start.
    stub(at::scene_steps_skip, [] { ram_w16((g_machine.cpu.a[1] & 0xFFFFFF) + obj::state.offset, 72); });
    // Stubs with no body only record the call, which lets SoundLoop check the order and the
    // registers of these two calls.
    stub(at::scene_steps_quake);
    stub(at::scene_periodic_sound);
    // 64 colours at A3, A3 128 bytes further.
    stub(at::scene_copy_four_palette_lines, [this] {
      // Fills 64 words at A3 with 0x0A00 + i, a pattern the palette test can recognise. A3 then
      // moves forward by 64 × 2 = 128 bytes.
      for (int i = 0; i < 64; ++i) ram_w16((cpu().a[3] & 0xFFFFFF) + 2 * i, 0x0A00 + i);
      cpu().a[3] += 128;
    });
  }
  // One call runs the runner once for the actor slot with movement off, which the tests treat as
  // one frame.
  void frame() { run_handler(at::scene_steps_run, ACTOR, 1, ManagerRegs{.move = false}); }
  // The default timer 0x1234 is a marker: states that leave the timer alone keep it, as the BLACK
  // and REMOVE_C200 cases expect.
  void at_state(uint16_t state, uint16_t timer = 0x1234) {
    SlotBuilder(ACTOR).type(ACTOR_TYPE).state(state).timer(timer);
  }
};

// Every listed state advances by exactly one in a single frame, sets its timer and plays at most
// one sound. For example, LAUNCH_C200 moves to REMOVE_C200 with timer 24 and sound 0x0094.
TEST_F(StepSceneTest, OneShotStepsAdvanceAtOnceWithTheirCountdownAndSound) {
  struct Case {
    uint16_t state;
    uint16_t timer;
    int sound;  // -1: none
  };
  const Case cases[] = {
      {TIMER10, 10, -1},      {BLACK, 0x1234, -1},     {FLIP_VIEW, 1, -1},   {PALETTE, 5, -1},
      {TIMER20, 20, -1},      {ANIM_C200, 90, -1},     {LAUNCH_C200, 24, 0x0094}, {REMOVE_C200, 0x1234, -1},
      {TIMER20_B, 20, -1},    {PLAYER_ANIM_A, 60, 0x0059}, {ANIM_C280, 10, -1}, {PLAYER_ANIM_B, 120, -1},
      {SHAKE, 20, 0x0295},    {RETREAT, 160, -1},      {TIMER80, 80, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // Cleared on each pass, so only this case's frame can add a sound.
    services().sounds.clear();
    at_state(c.state);
    frame();
    EXPECT_EQ(actor_field(obj::state), c.state + 1u);
    EXPECT_EQ(actor_field(obj::timer), c.timer);
    EXPECT_EQ(services().sounds, c.sound < 0 ? std::vector<uint16_t>{}
                                             : std::vector<uint16_t>{static_cast<uint16_t>(c.sound)});
  }
}

// Each step sets the slot's script and zeroes anim_timer but leaves anim_delay alone. RETREAT
// restarts both the player and the companion.
TEST_F(StepSceneTest, AnimationStepsRestartTheirSlotsScript) {
  struct Case {
    uint16_t state;
    int slot;
    uint32_t script;
  };
  const Case cases[] = {
      {ANIM_C200, scene_slot::LEAD, rom::STEPS_C200_ANIMATION},
      {REMOVE_C200, PLAYER, rom::PLAYER_ANIM_WALK_IN},
      {PLAYER_ANIM_A, PLAYER, rom::STEPS_PLAYER_ANIMATION_A},
      {ANIM_C280, scene_slot::COMPANION, rom::STEPS_C280_ANIMATION},
      {PLAYER_ANIM_B, PLAYER, rom::STEPS_PLAYER_ANIMATION_B},
      {RETREAT, PLAYER, rom::PLAYER_ANIM_POSE},
      {RETREAT, scene_slot::COMPANION, rom::STEPS_C280_RETREAT_ANIMATION},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // The keep form writes only these two fields over the slot's contents; 0x55 and 0x66 are
    // markers.
    SlotBuilder(c.slot, SlotBuilder::keep).field(obj::anim_timer, 0x55).field(obj::anim_delay, 0x66);
    at_state(c.state);
    frame();
    EXPECT_EQ(slot_get(c.slot, obj::anim_timer), 0u);
    EXPECT_EQ(slot_get(c.slot, obj::anim_script), c.script);
    EXPECT_EQ(slot_get(c.slot, obj::anim_delay), 0x66u);
  }
}

TEST_F(StepSceneTest, SpriteMovesAndTheShake) {
  // Only the high word moves, from 0x0003 to 0x0009; the fraction 0x4321 survives.
  ram_w32(ram::shake_a_amplitude, 0x00034321);
  at_state(SHAKE);
  frame();
  EXPECT_EQ(ram32(ram::shake_a_amplitude), 0x00094321u) << "whole pixels only";

  at_state(LAUNCH_C200);
  frame();
  // In 16.16 fixed point, 0x38000 is 3.5 pixels per frame. The word at slot byte 38 becomes 3.
  EXPECT_EQ(slot_get(scene_slot::LEAD, obj::x_vel), 0x38000u);
  EXPECT_EQ(ram16(slot::address(scene_slot::LEAD) + 38), 3u);

  // REMOVE_C200 clears the lead's type and x but keeps timer 9. walk_limit goes from 0x77778888 to
  // 0x00828888: the high word is replaced and the low word kept.
  SlotBuilder(scene_slot::LEAD).type(87).timer(9).field(obj::x, 0x00400000);
  SlotBuilder(ACTOR).type(ACTOR_TYPE).state(REMOVE_C200).field(steps::walk_limit, 0x77778888);
  frame();
  EXPECT_EQ(slot_get(scene_slot::LEAD, obj::type), 0u);
  EXPECT_EQ(slot_get(scene_slot::LEAD, obj::x), 0u);
  EXPECT_EQ(slot_get(scene_slot::LEAD, obj::timer), 9u) << "bytes 80-127 kept";
  EXPECT_EQ(actor_field(steps::walk_limit), 0x00828888u) << "only the pixel word";

  at_state(RETREAT);
  frame();
  // 0xFFFFC800 is -0x3800 for the player and 0xFFFFE000 is -0x2000 for the companion, so both move
  // left.
  EXPECT_EQ(ram32(ram::player_x_vel), 0xFFFFC800u);
  EXPECT_EQ(slot_get(scene_slot::COMPANION, obj::x_vel), 0xFFFFE000u);
  EXPECT_EQ(ram16(slot::address(scene_slot::COMPANION) + 38), 1u);
}

// Each frame adds 0x2000 and caps the result at 0x20000, so 0x1F000 plus 0x2000 (0x21000) becomes
// 0x20000, and 0x30000 drops to 0x20000 at once. The step advances only when the player is
// strictly past the limit (past > 0). brake_step is the new speed divided by 8: 0x20000 gives
// 0x4000, and -0xE000 gives -0x1C00.
TEST_F(StepSceneTest, WalkInSpeedsThePlayerUpToTwoUntilItPassesTheLimit) {
  struct Case {
    int32_t vel;
    int32_t past;  // player_x - limit, in 1/65536 pixel
    int32_t vel_after;
    bool advances;
    int32_t brake;
  };
  const Case cases[] = {
      {0, 0, 0x2000, false, 0},
      {0, -5, 0x2000, false, 0},
      {0x1E000, 1, 0x20000, true, 0x4000},
      {0x1F000, 1, 0x20000, true, 0x4000},     // 0x21000 capped
      {0x30000, 0, 0x20000, false, 0},         // faster: 2.0 at once
      {-0x10000, 1, -0xE000, true, -0x1C00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vel);
    // Set to 1 so that the expected 0 shows the walk-in unhides the player on every frame,
    // advancing or not.
    ram_w8(ram::player_hidden, 1);
    ram_w32(ram::player_x_vel, static_cast<uint32_t>(c.vel));
    // The player stands past units from the limit 0x00800000.
    ram_w32(ram::player_x, static_cast<uint32_t>(0x00800000 + c.past));
    SlotBuilder(ACTOR).type(ACTOR_TYPE).state(WALK_IN).timer(50).field(steps::walk_limit, 0x00800000)
        .field(steps::brake_step, 0x1111);
    frame();
    EXPECT_EQ(ram8(ram::player_hidden), 0u);
    EXPECT_EQ(ram32(ram::player_x_vel), static_cast<uint32_t>(c.vel_after));
    EXPECT_EQ(actor_field(obj::state), c.advances ? WALK_IN + 1u : 0u + WALK_IN);
    if (c.advances) {
      EXPECT_EQ(actor_field(steps::brake_step), static_cast<uint32_t>(c.brake));
      // Timer 7 here feeds the brake state's countdown.
      EXPECT_EQ(actor_field(obj::timer), 7u);
      EXPECT_EQ(slot_get(PLAYER, obj::anim_script), rom::PLAYER_ANIM_STAND_HELD);
    } else {
      EXPECT_EQ(actor_field(obj::timer), 50u);
    }
  }
}

// Seven frames of subtracting 0x4000 take 0x20000 down to 0x4000. The eighth subtracts the last
// step, reaching 0, and moves on to BLACK, so eight steps of speed / 8 stop the player exactly.
TEST_F(StepSceneTest, BrakeStopsThePlayerOnItsEighthFrame) {
  ram_w32(ram::player_x_vel, 0x20000);
  SlotBuilder(ACTOR).type(ACTOR_TYPE).state(BRAKE).timer(7).field(steps::brake_step, 0x4000);
  for (int f = 1; f <= 7; ++f) frame();
  EXPECT_EQ(ram32(ram::player_x_vel), 0x4000u);
  EXPECT_EQ(actor_field(obj::state), BRAKE);
  frame();
  EXPECT_EQ(ram32(ram::player_x_vel), 0u);
  EXPECT_EQ(actor_field(obj::state), BLACK);
}

// Start is tested before the countdown. With Start, the skip routine runs and the timer stays as
// it was (0 or 5). Without Start, 1 counts down to 0 and stays in WAIT, while 0 wraps to 0xFFFF
// and advances to BRAKE.
TEST_F(StepSceneTest, WaitTestsStartBeforeCounting) {
  struct Case {
    uint16_t timer;
    bool start;
    uint16_t state_after;
    uint16_t timer_after;
  };
  const Case cases[] = {
      {1, false, WAIT, 0}, {0, false, BRAKE, 0xFFFF}, {0, true, 72, 0}, {5, true, 72, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.timer << (c.start ? " start" : ""));
    // Cleared on each pass, so calls_to sees only this case's skip call.
    clear_calls();
    press_start(c.start);
    at_state(WAIT, c.timer);
    frame();
    EXPECT_EQ(actor_field(obj::state), c.state_after);
    EXPECT_EQ(actor_field(obj::timer), c.timer_after);
    EXPECT_EQ(calls_to(at::scene_steps_skip), c.start ? 1 : 0);
  }
}

TEST_F(StepSceneTest, FlipViewFreesTheUpperSlotsAndSwitchesTheCamera) {
  struct Case {
    int16_t camera_y;
    uint32_t camera_after;
  };
  // The camera's integer y is compared as a signed word: 127 and -5 (below 128) give 0x01000000,
  // the upper view at y 256, while 128 and 256 give 0. The whole long is replaced, so the fraction
  // 0x1234 is dropped.
  for (const Case& c : {Case{127, 0x01000000}, Case{-5, 0x01000000}, Case{128, 0}, Case{256, 0}}) {
    SCOPED_TRACE(c.camera_y);
    // Type 50 + s and timer s mark each slot, so the clear can be checked slot by slot.
    for (int s = 8; s < slot::COUNT; ++s) SlotBuilder(s).type(50 + s).timer(s);
    ram_w32(ram::camera_y, static_cast<uint32_t>(c.camera_y) << 16 | 0x1234);
    ram_w32(ram::shake_a_amplitude, 0x00050000);
    ram_w8(ram::player_hidden, 7);
    at_state(FLIP_VIEW);
    frame();
    // In the upper view the player and the companion are hidden and the group is shown; in the
    // lower view it is the other way round.
    const bool upper = c.camera_after != 0;
    EXPECT_EQ(ram32(ram::camera_y), c.camera_after);
    EXPECT_EQ(ram8(ram::player_hidden), upper ? 1u : 0u);
    EXPECT_EQ(slot_get(scene_slot::COMPANION, obj::hidden), upper ? 1u : 0u);
    EXPECT_EQ(slot_get(scene_slot::GROUP, obj::hidden), upper ? 0u : 1u);
    EXPECT_EQ(ram32(ram::shake_a_amplitude), 0u);
    EXPECT_EQ(slot_get(8, obj::type), 58u) << "slot 8 is kept";
    for (int s = 9; s < slot::COUNT; ++s) {
      EXPECT_EQ(slot_get(s, obj::type), 0u) << s;
      EXPECT_EQ(slot_get(s, obj::timer), static_cast<uint32_t>(s)) << "bytes 80-127 kept";
    }
  }
  // Twice: back to the first view.
  ram_w32(ram::camera_y, 0);
  at_state(FLIP_VIEW);
  frame();
  at_state(FLIP_VIEW);
  frame();
  EXPECT_EQ(ram32(ram::camera_y), 0u);
}

TEST_F(StepSceneTest, BlackAndPaletteWriteThePaletteBufferDirectly) {
  for (int i = 0; i < 64; ++i) ram_w16(ram::palette_buffer + 2 * i, 0x0EEE);
  ram_w8(ram::palette_dirty, 0x80);
  at_state(BLACK);
  frame();
  for (int i = 0; i < 64; ++i) EXPECT_EQ(ram16(ram::palette_buffer + 2 * i), 0u) << i;
  // The word just after the 64 colours stays 0, so the clear covers exactly 64 words.
  EXPECT_EQ(ram16(ram::palette_buffer + 128), 0x0000u);
  // 0x80 becomes 0x81: bit 0 is set and the other bits are kept.
  EXPECT_EQ(ram8(ram::palette_dirty), 0x81u);

  ram_w8(ram::palette_dirty, 0);
  at_state(PALETTE);
  frame();
  // ASSERT stops here if the copy did not run, since the words checked below come only from the
  // stub.
  ASSERT_EQ(calls_to(at::scene_copy_four_palette_lines), 1);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(ram16(ram::palette_buffer + 2 * i), 0x0A00u + i) << i;
  EXPECT_EQ(ram8(ram::palette_dirty), 1u);
}

TEST_F(StepSceneTest, SoundLoopHandsTheFrameCounterToTheQuake) {
  ram_w16(ram::frame_counter, 0x1240);
  at_state(SOUND_LOOP);
  frame();
  // Periodic sound must be called before the quake.
  EXPECT_EQ(calls_among({at::scene_periodic_sound, at::scene_steps_quake}),
            (std::vector<uint32_t>{at::scene_periodic_sound, at::scene_steps_quake}));
  // The last recorded call is the quake, entered with the frame counter 0x1240 in the low word of
  // D0.
  EXPECT_EQ(calls().back().cpu.d[0] & 0xFFFF, 0x1240u);
  EXPECT_EQ(actor_field(obj::state), SOUND_LOOP) << "the quake decides";
}

}  // namespace VXM_TEST_FILE
}  // namespace
