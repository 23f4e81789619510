// The step scene actor's later states: the one-shot steps with their
// countdowns, animations, velocities and sounds; the waits on a countdown,
// a fade, a position or the follower; the quake, the sparks and the
// player's flight; the set-up from the placement table; and the Start skip
// and the normal end through scene_finish.
#include "scene_chase_fixture.h"
#include "step_scene_routines.h"

namespace {
namespace VXM_TEST_FILE {

// Type number that at_state writes into the actor's slot; a test can tell whether the scene freed
// the actor by whether the slot's type is still this value or 0.
constexpr uint16_t ACTOR_TYPE = 302;
constexpr int PLAYER = slot::PLAYER;
// Slot the follower is spawned into: the spawn step writes type 368 here, and the fly-off frees it
// again once the player is above the screen.
constexpr int FOLLOWER = 8;
// Effect slot that the quake debris and the fly-off trail land in when the pool is empty;
// fill_slots(FIRST_EFFECT, slot::COUNT) marks the whole pool as taken.
constexpr int FIRST_EFFECT = 48;  // $FFD800
// The synthetic script: one state per state routine, in address order.
enum : uint16_t {
  // The states are consecutive, so `state + 1` is always the script's next state, and each index
  // selects the same position in ENTRY.
  QUAKE, QUAKE_END, FADE_WHITE, WAIT_FADE, FADE_TO_LINES, LAUNCH_C300, RISE_C300, SOUND_6A, ANIM_C280_B,
  PLAYER_RISE, SPAWN_FOLLOWER, AIM_FOLLOWER, WAIT_FOLLOWER, SPARKS, PLAYER_LEAP, PLAYER_FLY_OFF, ANIM_C280_C,
  LAUNCH_C380, WAIT_C380, SKIP, SET_STAGE, STATES
};
// One routine address per state, in ascending order; SetUp stores each one as a word offset from
// the state table's start.
constexpr uint32_t ENTRY[STATES] = {0x037404, 0x037466, 0x03747E, 0x03748C, 0x037498, 0x0374AE, 0x0374CA,
                                    0x03750A, 0x03751C, 0x037530, 0x03754C, 0x03758E, 0x0375BE, 0x0375FC,
                                    0x037670, 0x0376AC, 0x0376FA, 0x037712, 0x037730, 0x03773E, 0x037750};

// The effect records: {+84 long, +88 long, animation script, countdown}.
struct Record {
  // address is where the record sits in ROM; script is the animation script stored at +8, which a
  // spawned effect is expected to carry.
  uint32_t address, script;
  // Stored at +12 and also folded into the low word of the two leading longs, so each record's
  // fields differ from every other record's.
  uint16_t countdown;
};
// The tests refer to these by position: 0 is the quake debris, 1 the right spark, 2 the left spark
// and 3 the fly-off trail. The distinct scripts let a check tell which record an effect came from.
constexpr Record RECORDS[] = {{rom::STEPS_QUAKE_DEBRIS_RECORD, 0x00039000, 11},
                              {rom::STEPS_SPARK_RIGHT_RECORD, 0x00039100, 12},
                              {rom::STEPS_SPARK_LEFT_RECORD, 0x00039200, 13},
                              {rom::STEPS_FLY_OFF_TRAIL_RECORD, 0x00039300, 14}};

class StepSceneLaterTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    image();
    // State s dispatches to ENTRY[s] because the table holds ENTRY[s] minus the table's own
    // address as a 16-bit offset.
    for (int s = 0; s < STATES; ++s) rom_w16(rom::STEPS_STATE_TABLE + 2 * s, ENTRY[s] - rom::STEPS_STATE_TABLE);
    // Example with the debris record and countdown 11: +0 gets 0x1111000B, +4 gets 0x2222000B, +8
    // gets 0x00039000 and +12 gets 11.
    for (const Record& r : RECORDS) {
      rom_w32(r.address, 0x11110000 + r.countdown);
      rom_w32(r.address + 4, 0x22220000 + r.countdown);
      rom_w32(r.address + 8, r.script);
      rom_w16(r.address + 12, r.countdown);
    }
    // The placement table names slots 4-7.
    for (int i = 0; i < 4; ++i) rom_w16(rom::STEPS_PART_PLACEMENTS + 10 * i, slot::address(4 + i) & 0xFFFF);
    // Routines from both lists are registered, so every state routine the script reaches runs its
    // real code rather than a recorded stub.
    for (const DispatchEntry& e : step_scene_first_routines()) routines({e});
    for (const DispatchEntry& e : step_scene_later_routines()) routines({e});
    // The debris x comes from obj_random_screen_x, so the quake test can trace random_value 0x0105
    // through to the effect's x of 0x01050000.
    use({{at::obj_random_screen_x, obj_random_screen_x}});
  }
  // Replaces two scene helpers. The periodic sound only records its calls, which calls_to can
  // count. The four-line copy writes a pattern the fade-to-lines test can recognise.
  void stub_extra() override {
    stub(at::scene_periodic_sound);
    // 64 colours at A3, A3 128 bytes further.
    stub(at::scene_copy_four_palette_lines, [this] {
      // Writes 0x0A00 + i into word i. The 24-bit mask drops A3's top address byte before the RAM
      // write.
      for (int i = 0; i < 64; ++i) ram_w16((cpu().a[3] & 0xFFFFFF) + 2 * i, 0x0A00 + i);
      // Leaves A3 128 bytes (64 words) further on, past the colours it wrote, for whatever code
      // follows the call.
      cpu().a[3] += 128;
    });
  }
  // Runs the scene handler once for the actor slot with the manager's move step turned off, so
  // velocities that a step sets are read back as written.
  void frame() { run_handler(at::scene_steps_run, ACTOR, 1, ManagerRegs{.move = false}); }
  // The default countdown 0x1234 is a marker: a one-shot step that leaves the countdown untouched
  // is expected to leave exactly this value.
  void at_state(uint16_t state, uint16_t timer = 0x1234) {
    SlotBuilder(ACTOR).type(ACTOR_TYPE).state(state).timer(timer);
  }
  // Every slot of [first, end) taken.
  static void fill_slots(int first, int end) {
    // Type 99 marks a slot as taken, so a search for a free slot skips it; checks expect 99
    // wherever nothing was spawned.
    for (int s = first; s < end; ++s) SlotBuilder(s).type(99);
  }
  // Returns the raw RAM address of a field, for reads wider than the field itself, such as the
  // 16-bit word at the events byte.
  static uint32_t addr(int s, SlotField f) { return slot_field(s, f); }
  // D1 of the first recorded call to `entry`.
  uint32_t d1_of_call(uint32_t entry) const {
    // Scans the recorded calls in order and stops at the first one to `entry`.
    for (const StubCall& c : calls())
      if (c.address == entry) return c.cpu.d[1];
    // If no call was recorded, CLOBBER is returned, so a check on the value fails instead of
    // matching by chance.
    return CLOBBER;
  }
};

TEST_F(StepSceneLaterTest, OneShotStepsAdvanceAtOnceWithTheirCountdownAndSound) {
  struct Case {
    uint16_t state;
    uint16_t timer;
    int sound;  // -1: none
  };
  // Each case gives the countdown the step leaves (0x1234 means untouched) and the single sound it
  // plays, or -1 for none.
  const Case cases[] = {
      {FADE_WHITE, 0x1234, -1},     {FADE_TO_LINES, 0x1234, -1}, {LAUNCH_C300, 0x1234, -1},
      {SOUND_6A, 40, 0x046A},       {ANIM_C280_B, 70, -1},       {PLAYER_RISE, 120, -1},
      {SPAWN_FOLLOWER, 120, 0x025A}, {AIM_FOLLOWER, 0x1234, -1}, {ANIM_C280_C, 120, -1},
      {LAUNCH_C380, 0x1234, 0x0097}, {SET_STAGE, 0x1234, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // Cleared for each case, so the comparison sees only this step's sound.
    services().sounds.clear();
    at_state(c.state);
    frame();
    // A one-shot step moves on within the frame it starts, by exactly one state.
    EXPECT_EQ(actor_field(obj::state), c.state + 1u);
    EXPECT_EQ(actor_field(obj::timer), c.timer);
    EXPECT_EQ(services().sounds, c.sound < 0 ? std::vector<uint16_t>{}
                                             : std::vector<uint16_t>{static_cast<uint16_t>(c.sound)});
  }
}

TEST_F(StepSceneLaterTest, AnimationStepsRestartTheirSlotsScript) {
  struct Case {
    uint16_t state;
    int slot;
    uint32_t script;
  };
  const Case cases[] = {
      {LAUNCH_C300, scene_slot::GROUP, rom::STEPS_C300_LAUNCH_ANIMATION},
      {ANIM_C280_B, scene_slot::COMPANION, rom::STEPS_C280_ANIMATION_B},
      {PLAYER_RISE, PLAYER, rom::STEPS_PLAYER_RISE_ANIMATION},
      {SPAWN_FOLLOWER, scene_slot::COMPANION, rom::STEPS_C280_SUMMON_ANIMATION},
      {AIM_FOLLOWER, scene_slot::COMPANION, rom::STEPS_C280_AIM_ANIMATION},
      {ANIM_C280_C, scene_slot::COMPANION, rom::STEPS_C280_ANIMATION_C},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // Keeps the slot's other contents and marks the animation fields: a restart must zero
    // anim_timer and leave anim_delay at 0x66.
    SlotBuilder(c.slot, SlotBuilder::keep).field(obj::anim_timer, 0x55).field(obj::anim_delay, 0x66);
    at_state(c.state);
    frame();
    EXPECT_EQ(slot_get(c.slot, obj::anim_timer), 0u);
    EXPECT_EQ(slot_get(c.slot, obj::anim_script), c.script);
    EXPECT_EQ(slot_get(c.slot, obj::anim_delay), 0x66u);
  }
}

TEST_F(StepSceneLaterTest, LaunchesSetVelocitiesAndTheMovingFlagWord) {
  struct Case {
    uint16_t state;
    int slot;
    uint32_t y_vel;
    // Read as a word: the events byte 0xC0 together with the flags byte 0x84 after it gives 0xC084
    // when a step leaves both alone.
    int events;  // the word at +38; -1: unchanged
    int hidden;  // -1: unchanged
  };
  // Velocities are 16.16 fixed point: 0xFFFFE000 is -1/8 pixel a frame, 0xFFFFC000 is -1/4 and
  // 0xFFFF0000 is -1 pixel.
  const Case cases[] = {
      {LAUNCH_C300, scene_slot::GROUP, 0xFFFFE000, 1, -1},
      {PLAYER_RISE, PLAYER, 0xFFFFC000, -1, -1},
      {LAUNCH_C380, scene_slot::FLYER, 0xFFFF0000, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    SlotBuilder(c.slot).field(obj::events, 0xC0).field(obj::flags, 0x84).field(obj::hidden, 7)
        .field(obj::x_vel, 0x1234);
    at_state(c.state);
    frame();
    EXPECT_EQ(slot_get(c.slot, obj::y_vel), c.y_vel);
    EXPECT_EQ(slot_get(c.slot, obj::x_vel), 0x1234u);
    // A launch writes the word 1, which clears the flags byte together with the events byte.
    EXPECT_EQ(ram16(addr(c.slot, obj::events)), c.events < 0 ? 0xC084u : static_cast<uint32_t>(c.events));
    // Only the launch of slot 7 clears hidden; the other launches leave it at 7.
    EXPECT_EQ(slot_get(c.slot, obj::hidden), c.hidden < 0 ? 7u : static_cast<uint32_t>(c.hidden));
  }
}

// A countdown of n lasts n + 1 frames; the last frame makes the transition.
TEST_F(StepSceneLaterTest, CountdownsLastOneFrameMoreThanTheirSetting) {
  struct Case {
    uint16_t state;
    uint16_t state_after;
    int timer_after;  // -1: the -1 the countdown left
  };
  // The sparks load a new countdown of 22 when theirs runs out; the other states leave the -1 that
  // the countdown reached.
  const Case cases[] = {
      {QUAKE, QUAKE + 1, -1},
      {QUAKE_END, QUAKE_END + 1, -1},  // falls into the fade to white, which advances
      {SPARKS, SPARKS + 1, 22},
      {PLAYER_LEAP, PLAYER_LEAP + 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    ram_w16(ram::frame_counter, 1);  // no shake, spark or sound frame
    // Every slot from 9 up is taken, so nothing a state spawns can land in a slot that a check
    // reads.
    fill_slots(9, slot::COUNT);
    at_state(c.state, 3);
    // Countdown 3 runs down 3, 2, 1, 0 over these frames without a change of state.
    for (int f = 1; f <= 3; ++f) {
      frame();
      EXPECT_EQ(actor_field(obj::state), c.state) << f;
    }
    EXPECT_EQ(actor_field(obj::timer), 0u);
    // The fourth frame counts down from 0; that frame makes the transition, which gives n + 1 = 4
    // frames for n = 3.
    frame();
    EXPECT_EQ(actor_field(obj::state), c.state_after);
    EXPECT_EQ(actor_field(obj::timer), c.timer_after < 0 ? 0xFFFFu : static_cast<uint32_t>(c.timer_after));
  }
}

TEST_F(StepSceneLaterTest, CountdownEndsDoTheirStateSwitch) {
  ram_w16(ram::frame_counter, 1);
  fill_slots(9, slot::COUNT);
  // The quake stops the player and slot 5.
  ram_w32(ram::player_x_vel, 0x18000);
  slot_put(scene_slot::COMPANION, obj::x_vel, 0x8000);
  // A countdown of 0 makes this frame the state's last, so its end-of-state work runs now.
  at_state(QUAKE, 0);
  frame();
  EXPECT_EQ(ram32(ram::player_x_vel), 0u);
  EXPECT_EQ(slot_get(scene_slot::COMPANION, obj::x_vel), 0u);

  // The end of the quake fades to white.
  clear_calls();
  at_state(QUAKE_END, 0);
  frame();
  ASSERT_EQ(calls_to(at::scene_fade_to_colour), 1);
  // The low word of D1 carries the target colour, 0x0EEE, for the fade to white.
  EXPECT_EQ(d1_of_call(at::scene_fade_to_colour) & 0xFFFF, 0x0EEEu);

  // The sparks hand the follower its next state.
  SlotBuilder(FOLLOWER).type(368).state(2);
  at_state(SPARKS, 0);
  frame();
  EXPECT_EQ(slot_get(FOLLOWER, obj::state), 3u);

  // The player leaps.
  services().sounds.clear();
  ram_w32(ram::player_y_vel, 0x1000);
  at_state(PLAYER_LEAP, 0);
  frame();
  // The leap replaces the velocity with 0xFFF80000, an upward speed of 8 pixels a frame.
  EXPECT_EQ(ram32(ram::player_y_vel), 0xFFF80000u);
  EXPECT_EQ(slot_get(PLAYER, obj::anim_script), rom::STEPS_PLAYER_LEAP_ANIMATION);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0489}));
  // Before that it sinks by 1/8 pixel per frame more.
  ram_w32(ram::player_y_vel, 0x1000);
  at_state(PLAYER_LEAP, 5);
  frame();
  // Before the last frame the step adds 0x2000 (1/8 pixel) each frame: 0x1000 + 0x2000 = 0x3000.
  EXPECT_EQ(ram32(ram::player_y_vel), 0x3000u);
}

TEST_F(StepSceneLaterTest, QuakeBobsShakesAndDropsDebris) {
  struct Case {
    uint16_t frame;
    int16_t y;
    bool shake;
  };
  // The pixel y is 201 + ((frame >> 2) & 3); for example, 0xFFFE >> 2 = 0x3FFF, whose low two bits
  // give 3, so y is 204. Shake frames are those where frame % 4 == 0.
  const Case cases[] = {{0, 201, true}, {4, 202, true}, {8, 203, true}, {12, 204, true}, {16, 201, true},
                        {1, 201, false}, {7, 202, false}, {0xFFFE, 204, false}};
  for (const bool free_slot : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.frame << (free_slot ? "" : " pool full"));
      // Clears 0x2000 bytes of RAM from $FFC000, which include the effect slots from $FFD800, so
      // each case starts with the pool free.
      std::memset(g_machine.m68k_ram + 0xC000, 0, 0x2000);
      if (!free_slot) fill_slots(FIRST_EFFECT, slot::COUNT);
      ram_w16(ram::frame_counter, c.frame);
      ram_w16(ram::random_value, 0x0105);  // 261 pixels on screen
      ram_w32(ram::camera_x, 0x00400000);
      // The fraction 0x0123 must survive, because only the pixel word of the player's y is
      // written.
      ram_w32(ram::player_y, 0x00500123);
      // A shake frame raises the amplitude to 8 pixels; any other frame leaves this 3 alone.
      ram_w32(ram::shake_a_amplitude, 0x00030000);
      SlotBuilder(ACTOR).type(ACTOR_TYPE).state(QUAKE).timer(50);
      // A1 gives the actor's slot address with the top byte set, and the routine is entered
      // directly rather than through the handler.
      cpu().a[1] = 0xFF000000u | slot::address(ACTOR);
      cpu().d[0] = c.frame;  // as the sound loop leaves it
      call(at::scene_steps_quake);
      EXPECT_EQ(ram32(ram::player_y), (static_cast<uint32_t>(c.y) << 16) | 0x0123u);
      EXPECT_EQ(slot_get(scene_slot::COMPANION, obj::y) >> 16, static_cast<uint32_t>(c.y));
      EXPECT_EQ(ram32(ram::shake_a_amplitude), c.shake ? 0x00080000u : 0x00030000u);
      EXPECT_EQ(actor_field(obj::timer), 49u);
      const bool spawned = c.shake && free_slot;
      // 85 means debris was spawned, 0 means a free pool on a frame without a shake, and 99 means
      // the full pool was left untouched.
      EXPECT_EQ(slot_get(FIRST_EFFECT, obj::type), spawned ? 85u : (free_slot ? 0u : 99u));
      if (spawned) {
        EXPECT_EQ(slot_get(FIRST_EFFECT, obj::x), 0x01050000u) << "on screen, camera taken off";
        // The debris starts at y 16 pixels and has no velocity.
        EXPECT_EQ(slot_get(FIRST_EFFECT, obj::y), 0x00100000u);
        EXPECT_EQ(slot_get(FIRST_EFFECT, obj::x_vel), 0u);
        EXPECT_EQ(slot_get(FIRST_EFFECT, obj::y_vel), 0u);
        EXPECT_EQ(slot_get(FIRST_EFFECT, obj::anim_script), RECORDS[0].script);
      }
    }
  }
}

TEST_F(StepSceneLaterTest, QuakeEndKeepsASmallShakeAndTheSound) {
  // Frames 0 and 4 are multiples of 4 and set the small 2-pixel shake; frames 3 and 9 leave the 7
  // alone. The sound runs on every frame.
  for (uint16_t f : {0, 3, 4, 9}) {
    SCOPED_TRACE(f);
    clear_calls();
    ram_w16(ram::frame_counter, f);
    ram_w32(ram::shake_a_amplitude, 0x00070000);
    at_state(QUAKE_END, 10);
    frame();
    EXPECT_EQ(calls_to(at::scene_periodic_sound), 1);
    EXPECT_EQ(ram32(ram::shake_a_amplitude), f % 4 == 0 ? 0x00020000u : 0x00070000u);
    EXPECT_EQ(actor_field(obj::state), QUAKE_END);
  }
}

TEST_F(StepSceneLaterTest, WaitFadeHoldsWhileTheRecordRuns) {
  // Records are 16 bytes apart, so record 2 starts 32 bytes into the palette script area.
  constexpr uint32_t RECORD = ram::palette_scripts + 2 * 16;  // record 2
  for (uint8_t opcode : {0, 1, 0x80}) {
    SCOPED_TRACE(opcode);
    // A non-zero first byte shows that only the byte at +1 decides the wait: 0 ends it, while 1
    // and 0x80 hold it.
    ram_w8(RECORD, 0x33);
    ram_w8(RECORD + 1, opcode);
    // fade_record holds the record's address with the top byte set.
    SlotBuilder(ACTOR).type(ACTOR_TYPE).state(WAIT_FADE).field(scene_actor::fade_record, 0xFF000000u | RECORD);
    frame();
    EXPECT_EQ(actor_field(obj::state), opcode == 0 ? WAIT_FADE + 1u : 0u + WAIT_FADE);
  }
}

TEST_F(StepSceneLaterTest, FadeToLinesTargetsTheFourLinesWithTheBackdropColour) {
  rom_w16(rom::SCENE_PALETTE_LINE_D, 0x0246);
  at_state(FADE_TO_LINES);
  frame();
  // Colour 0 holds the backdrop word 0x0246 over the copy's 0x0A00, while words 1 to 63 keep what
  // the copy wrote.
  EXPECT_EQ(ram16(ram::palette_target), 0x0246u);
  for (int i = 1; i < 64; ++i) EXPECT_EQ(ram16(ram::palette_target + 2 * i), 0x0A00u + i) << i;
  // The copy has to come before the fade starts, so the fade sees the new target.
  EXPECT_EQ(calls_among({at::scene_copy_four_palette_lines, at::scene_start_fade}),
            (std::vector<uint32_t>{at::scene_copy_four_palette_lines, at::scene_start_fade}));
}

TEST_F(StepSceneLaterTest, RiseC300EndsOnStartOrRemovesThePartAboveTheScreen) {
  struct Case {
    bool start;
    int16_t y;
    uint16_t state_after;
  };
  // Only y below 0 counts as above the screen; y 0 still waits. Start leads to state 72 whatever y
  // is.
  const Case cases[] = {{false, 0, RISE_C300}, {false, 100, RISE_C300}, {false, -1, RISE_C300 + 1},
                        {true, 100, 72}, {true, -1, 72}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.y << (c.start ? " start" : ""));
    finish_states_.clear();
    press_start(c.start);
    // The group's timer of 5 shows that bytes 80 to 127 survive the removal.
    SlotBuilder(scene_slot::GROUP).type(87).y(c.y).y_vel(-0x2000).timer(5);
    at_state(RISE_C300, 0x99);
    frame();
    // The skip frees the actor, so its state then reads 0.
    EXPECT_EQ(actor_field(obj::state), c.state_after == 72 ? 0u : c.state_after) << "freed on the skip";
    if (c.start) {
      EXPECT_EQ(finish_states_, (std::vector<uint16_t>{72}));
      EXPECT_EQ(slot_get(scene_slot::GROUP, obj::y_vel), 0xFFFFE000u) << "nothing else moves";
    } else if (c.state_after == RISE_C300) {
      // While it waits, the rise speeds up by 0x100 a frame: -0x2000 becomes -0x2100, which reads
      // 0xFFFFDF00.
      EXPECT_EQ(slot_get(scene_slot::GROUP, obj::y_vel), 0xFFFFDF00u);
      EXPECT_EQ(actor_field(obj::timer), 0x99u);
    } else {
      EXPECT_EQ(slot_get(scene_slot::GROUP, obj::type), 0u);
      EXPECT_EQ(slot_get(scene_slot::GROUP, obj::timer), 5u) << "bytes 80-127 kept";
      EXPECT_EQ(slot_get(PLAYER, obj::anim_script), rom::PLAYER_ANIM_STAND_HELD);
      EXPECT_EQ(slot_get(scene_slot::COMPANION, obj::anim_script), rom::STEPS_C280_RISE_ANIMATION);
      EXPECT_EQ(actor_field(obj::timer), 10u);
    }
  }
}

TEST_F(StepSceneLaterTest, SpawnFollowerPutsAHiddenFollowerAboveSlot5) {
  // The old type, state, hidden flag, timer and target_x show what the spawn resets and what
  // survives from byte 80 on.
  SlotBuilder(FOLLOWER).type(12).state(3).field(obj::hidden, 0).timer(77).field(follower::target_x, 0x5555);
  SlotBuilder(scene_slot::COMPANION).x_fx(0x00A08000).y_fx(0x00204000);
  at_state(SPAWN_FOLLOWER);
  frame();
  EXPECT_EQ(slot_get(FOLLOWER, obj::type), 368u);
  EXPECT_EQ(slot_get(FOLLOWER, obj::state), 0u);
  EXPECT_EQ(slot_get(FOLLOWER, obj::x), 0x00A08000u);
  // The companion's y pixel 0x20 minus 48 gives 0xFFF0, with the fraction 0x4000 kept.
  EXPECT_EQ(slot_get(FOLLOWER, obj::y), 0xFFF04000u) << "32 - 48 pixels, fraction kept";
  EXPECT_EQ(slot_get(FOLLOWER, obj::hidden), 1u);
  EXPECT_EQ(slot_get(FOLLOWER, obj::timer), 77u) << "bytes 80-127 kept";
  EXPECT_EQ(slot_get(FOLLOWER, follower::target_x), 0x5555u);
}

TEST_F(StepSceneLaterTest, AimFollowerDriftsTheTargetTowardAboveThePlayer) {
  struct Case {
    int32_t player_x, target_x, player_y, target_y;
    int32_t drift_x, drift_y;
  };
  // drift_x = (player_x - target_x) >> 5 and drift_y = (player_y - 32 px - target_y) >> 5. In case
  // 1, x gives 0x400000 >> 5 = 0x20000 and y gives (0xC00000 - 0x200000 - 0x200000) >> 5 =
  // 0x40000.
  const Case cases[] = {
      {0x00800000, 0x00400000, 0x00C00000, 0x00200000, 0x00020000, 0x00040000},
      {0x00400000, 0x00800000, 0x00200000, 0x00800000, -0x00020000, -0x00040000},
      {0x00000000, 0x00000001, 0x00200000, 0x00000000, -1, 0},  // arithmetic shift rounds down
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player_x);
    ram_w32(ram::player_x, static_cast<uint32_t>(c.player_x));
    ram_w32(ram::player_y, static_cast<uint32_t>(c.player_y));
    SlotBuilder(FOLLOWER).type(368).field(follower::target_x, static_cast<uint32_t>(c.target_x))
        .field(follower::target_y, static_cast<uint32_t>(c.target_y));
    at_state(AIM_FOLLOWER);
    frame();
    EXPECT_EQ(slot_get_signed(FOLLOWER, follower::drift_x), c.drift_x);
    EXPECT_EQ(slot_get_signed(FOLLOWER, follower::drift_y), c.drift_y);
  }
}

TEST_F(StepSceneLaterTest, WaitFollowerEndsOnceTheTargetIsLeftOfThePlayer) {
  struct Case {
    int32_t target_x;
    bool ends;
  };
  // The comparison is strict and signed: an equal x does not end the wait, but -0x10000 does.
  for (const Case& c : {Case{0x00800000, false}, Case{0x007FFFFF, true}, Case{0x00800001, false},
                        Case{-0x10000, true}}) {
    SCOPED_TRACE(c.target_x);
    ram_w32(ram::player_x, 0x00800000);
    SlotBuilder(FOLLOWER).type(368).state(1).field(follower::target_x, static_cast<uint32_t>(c.target_x))
        .field(follower::drift_x, 0x100).field(follower::drift_y, 0x200);
    at_state(WAIT_FOLLOWER, 0x44);
    frame();
    EXPECT_EQ(actor_field(obj::state), c.ends ? WAIT_FOLLOWER + 1u : 0u + WAIT_FOLLOWER);
    EXPECT_EQ(actor_field(obj::timer), c.ends ? 10u : 0x44u);
    // On the end the follower moves from state 1 to 2, both drifts are zeroed and the actor's
    // countdown becomes 10.
    EXPECT_EQ(slot_get(FOLLOWER, obj::state), c.ends ? 2u : 1u);
    EXPECT_EQ(slot_get(FOLLOWER, follower::drift_x), c.ends ? 0u : 0x100u);
    EXPECT_EQ(slot_get(FOLLOWER, follower::drift_y), c.ends ? 0u : 0x200u);
  }
}

TEST_F(StepSceneLaterTest, SparksFlyAlternatelyRightAndLeftTwoFramesInFour) {
  struct Case {
    uint16_t frame;
    int dir;  // +1 right, -1 left, 0 none
    bool sound;
  };
  // frame & 3 chooses the spark: 0 goes right, 1 goes left, and 2 or 3 spawn none. The sound plays
  // on frames 0 and 8 but not on 4.
  const Case cases[] = {{0, 1, true},  {1, -1, false}, {2, 0, false}, {3, 0, false},
                        {4, 1, false}, {5, -1, false}, {6, 0, false}, {8, 1, true}, {0x0107, 0, false}};
  ram_w32(ram::player_x, 0x00641234);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    services().sounds.clear();
    // Clears RAM from $FFC480 up to $FFE000, where the spark search's first slot lies, so each
    // case starts with that slot free.
    std::memset(g_machine.m68k_ram + 0xC480, 0, 0x2000 - 0x480);
    ram_w16(ram::frame_counter, c.frame);
    at_state(SPARKS, 9);
    frame();
    constexpr int FIRST = scene_slot::FIRST_CLEARED;
    EXPECT_EQ(slot_get(FIRST, obj::type), c.dir ? 85u : 0u);
    if (c.dir) {
      const Record& r = RECORDS[c.dir > 0 ? 1 : 2];
      EXPECT_EQ(slot_get(FIRST, obj::x), 0x00641234u);
      // A spark starts at the player's x with y 201 pixels and moves at 6 pixels a frame in its
      // direction; its timer is the record's countdown.
      EXPECT_EQ(slot_get(FIRST, obj::y), 0x00C90000u);
      EXPECT_EQ(slot_get_signed(FIRST, obj::x_vel), c.dir * 0x60000);
      EXPECT_EQ(slot_get(FIRST, obj::y_vel), 0u);
      EXPECT_EQ(slot_get(FIRST, obj::anim_script), r.script);
      EXPECT_EQ(slot_get(FIRST, obj::timer), r.countdown);
    }
    EXPECT_EQ(services().sounds, c.sound ? std::vector<uint16_t>{0x045B} : std::vector<uint16_t>{});
    EXPECT_EQ(actor_field(obj::timer), 8u);
  }
  // The search stops below $FFCE00: a free slot at $FFCE00 is not used, and
  // the sound and the countdown go on.
  fill_slots(9, 28);
  std::memset(g_machine.m68k_ram + 0xCE00, 0, 0x80);
  services().sounds.clear();
  ram_w16(ram::frame_counter, 0);
  at_state(SPARKS, 0);
  frame();
  EXPECT_EQ(slot_get(28, obj::type), 0u);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x045B}));
  EXPECT_EQ(actor_field(obj::state), SPARKS + 1u);
}

TEST_F(StepSceneLaterTest, FlyOffTrailsTheClimbingPlayerThenHidesItAboveTheScreen) {
  struct Case {
    int16_t y;
    bool pool_full;
  };
  // y 0 is not yet above the screen. Each y is tried with a free pool and with a full one, to show
  // that the climb goes on without a trail.
  for (const Case& c : {Case{50, false}, Case{0, true}, Case{-1, false}, Case{-1, true}}) {
    SCOPED_TRACE(testing::Message() << c.y << (c.pool_full ? " pool full" : ""));
    std::memset(g_machine.m68k_ram + 0xC000, 0, 0x2000);
    if (c.pool_full) fill_slots(FIRST_EFFECT, slot::COUNT);
    ram_w32(ram::player_x, 0x00301111);
    ram_w32(ram::player_y, (static_cast<uint32_t>(c.y) << 16) | 0x2222);
    ram_w32(ram::player_y_vel, 0xFFF80000);
    SlotBuilder(FOLLOWER).type(368).state(4).timer(3);
    at_state(PLAYER_FLY_OFF, 0x99);
    frame();
    const bool above = c.y < 0;
    EXPECT_EQ(slot_get(FIRST_EFFECT, obj::type), c.pool_full ? 99u : 85u);
    if (!c.pool_full) {
      EXPECT_EQ(slot_get(FIRST_EFFECT, obj::x), 0x00301111u);
      // The trail starts 4 pixels below the player and falls at 12 pixels a frame.
      EXPECT_EQ(slot_get(FIRST_EFFECT, obj::y), ram32(ram::player_y) + 0x40000u);
      EXPECT_EQ(slot_get(FIRST_EFFECT, obj::x_vel), 0u);
      EXPECT_EQ(slot_get(FIRST_EFFECT, obj::y_vel), 0x000C0000u);
      EXPECT_EQ(slot_get(FIRST_EFFECT, obj::anim_script), RECORDS[3].script);
    }
    // While climbing, the speed gains 1/8 pixel a frame upward: 0xFFF80000 - 0x2000 = 0xFFF7E000.
    // Above the screen the climb stops.
    EXPECT_EQ(ram32(ram::player_y_vel), above ? 0u : 0xFFF7E000u);
    EXPECT_EQ(ram8(ram::player_hidden), above ? 1u : 0u);
    EXPECT_EQ(slot_get(FOLLOWER, obj::type), above ? 0u : 368u);
    // Freeing the follower clears its type but keeps its timer at byte 80 and beyond.
    EXPECT_EQ(slot_get(FOLLOWER, obj::timer), 3u);
    EXPECT_EQ(actor_field(obj::timer), above ? 60u : 0x99u);
    EXPECT_EQ(actor_field(obj::state), above ? PLAYER_FLY_OFF + 1u : 0u + PLAYER_FLY_OFF);
  }
}

// Both ends go through the skip: state 72, then scene_finish.
TEST_F(StepSceneLaterTest, WaitC380EndsTheSceneOnStartOrOnceSlot7IsAboveTheScreen) {
  struct Case {
    bool start;
    int16_t y;
    bool ends;
  };
  // y 0 and 240 keep waiting; y -1 or Start ends the scene, which frees the actor.
  const Case cases[] = {{false, 0, false}, {false, 240, false}, {false, -1, true}, {true, 240, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.y << (c.start ? " start" : ""));
    finish_states_.clear();
    clear_calls();
    press_start(c.start);
    SlotBuilder(scene_slot::FLYER).type(87).y(c.y);
    at_state(WAIT_C380, 7);
    frame();
    EXPECT_EQ(finish_states_, c.ends ? std::vector<uint16_t>{72} : std::vector<uint16_t>{});
    EXPECT_EQ(calls_to(at::scene_finish), c.ends ? 1 : 0);
    EXPECT_EQ(actor_field(obj::type), c.ends ? 0u : ACTOR_TYPE);
    EXPECT_EQ(actor_field(obj::state), c.ends ? 0u : 0u + WAIT_C380);
  }
}

TEST_F(StepSceneLaterTest, SetStagePlacesThePlayerAndTheFourParts) {
  // Placement records: slot address word, script, x, y.
  struct Place {
    int slot;
    uint32_t script;
    int16_t x, y;
  };
  // Each record is 10 bytes: a slot address word, a script long, then the pixel x and y words.
  const Place places[] = {{scene_slot::LEAD, 0x38A00, 10, 20},
                          {scene_slot::COMPANION, 0x38A10, -30, 40},
                          {scene_slot::GROUP, 0x38A20, 50, 60},
                          {scene_slot::FLYER, 0x38A30, 70, 250}};
  for (int i = 0; i < 4; ++i) {
    const uint32_t rec = rom::STEPS_PART_PLACEMENTS + 10 * i;
    rom_w16(rec, slot::address(places[i].slot) & 0xFFFF);
    rom_w32(rec + 2, places[i].script);
    rom_w16(rec + 6, static_cast<uint16_t>(places[i].x));
    rom_w16(rec + 8, static_cast<uint16_t>(places[i].y));
    // Old type, state and frame values show the reset; the timer of 100 + i shows that bytes 80 to
    // 127 are kept.
    SlotBuilder(places[i].slot).type(5).state(9).frame(3).timer(100 + i);
  }
  // Starting velocities and an animation timer of 9 show that the set-up zeroes the velocities but
  // leaves the timer alone.
  SlotBuilder(PLAYER).state(2).x_fx(0x01234567).y_fx(0x00998888).vel(0x10000, -0x10000).field(obj::anim_timer, 9);
  SlotBuilder(ACTOR).type(ACTOR_TYPE).state(SET_STAGE).field(steps::walk_limit, 0x00998765);
  frame();
  EXPECT_EQ(slot_get(PLAYER, obj::state), 30u);
  // Only the pixel words change: x becomes 0xFFB0 (-80) and y 0xC9 (201), while the fractions
  // 0x4567 and 0x8888 stay.
  EXPECT_EQ(slot_get(PLAYER, obj::x), 0xFFB04567u) << "pixel word only";
  EXPECT_EQ(slot_get(PLAYER, obj::y), 0x00C98888u);
  EXPECT_EQ(slot_get(PLAYER, obj::x_vel), 0u);
  EXPECT_EQ(slot_get(PLAYER, obj::y_vel), 0u);
  EXPECT_EQ(slot_get(PLAYER, obj::anim_script), rom::PLAYER_ANIM_WALK_IN);
  EXPECT_EQ(slot_get(PLAYER, obj::anim_timer), 9u) << "the timer is left alone";
  // The walk limit's pixel word becomes 0x29 (41) and its fraction 0x8765 is kept.
  EXPECT_EQ(actor_field(steps::walk_limit), 0x00298765u);
  EXPECT_EQ(actor_field(scene_actor::end_stage), 24u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const Place& p = places[i];
    EXPECT_EQ(slot_get(p.slot, obj::type), 87u);
    EXPECT_EQ(slot_get(p.slot, obj::state), 0u);
    EXPECT_EQ(slot_get(p.slot, obj::frame), 0u);
    EXPECT_EQ(slot_get(p.slot, obj::anim_script), p.script);
    EXPECT_EQ(slot_get(p.slot, obj::x), static_cast<uint32_t>(static_cast<uint16_t>(p.x)) << 16);
    EXPECT_EQ(slot_get(p.slot, obj::y), static_cast<uint32_t>(static_cast<uint16_t>(p.y)) << 16);
    EXPECT_EQ(slot_get(p.slot, obj::timer), 100u + i) << "bytes 80-127 kept";
  }
  for (int s : {scene_slot::GROUP, scene_slot::FLYER}) {
    // Slots 6 and 7 start hidden at priority 0xFF, while slot 4 is shown.
    EXPECT_EQ(slot_get(s, obj::priority), 0xFFu);
    EXPECT_EQ(slot_get(s, obj::hidden), 1u);
  }
  EXPECT_EQ(slot_get(scene_slot::LEAD, obj::hidden), 0u);
  EXPECT_EQ(actor_field(obj::state), SET_STAGE + 1u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
