// The drifting stage-ender, the difficulty step screen and the swaying
// backdrop: set-up frames, state boundaries and the stage ends.
#include "game/actors/actors4/tests/closing_screens_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Slot 12 runs each handler under test; slots 3 and 33 are the ones the drift and the backdrop
// take over in their set-up calls.
constexpr int OBJ = 12;
constexpr int STILL = 3;      // the drift's still sprite
constexpr int COMPANION = 33; // the backdrop's companion
// Five state entry addresses for the drift handler's table: state 0 sets up, and states 1 to 4
// descend, count, crawl and hold.
constexpr uint32_t DRIFT_STATES[] = {0x021006, 0x02107C, 0x02109A, 0x0210DA, 0x021104};

class DriftTest : public ClosingScreenTest {
 protected:
  void SetUp() override {
    ClosingScreenTest::SetUp();
    // The handler dispatches through this five-entry table, so it must be in the image before
    // install().
    image().state_table(rom::DRIFT_STATE_TABLE, {DRIFT_STATES[0], DRIFT_STATES[1], DRIFT_STATES[2],
                                                 DRIFT_STATES[3], DRIFT_STATES[4]});
    routines({{at::actor_drift_stage_end, actor_drift_stage_end}});
    install();
  }
};

TEST_F(DriftTest, FirstFrameSetsUpTheScreenAndWaitsInStateOne) {
  // Slot 3 is filled with unrelated values first, so the checks below show that the set-up clears
  // it and builds the still sprite from scratch, including zeroed state, script and flags.
  SlotBuilder(STILL).type(77).state(5).pos(1, 2).anim_script(0x012345).flags(0x13);
  SlotBuilder(OBJ).type(200).pos(10, 20);
  HandlerRun r = run_handler(at::actor_drift_stage_end, OBJ);
  EXPECT_EQ(r.frames, 1);
  EXPECT_EQ(slot_get(OBJ, obj::state), 1u);
  // Read as a raw 16-bit word because the set-up stores the whole word 1 into events.
  EXPECT_EQ(ram16(slot::address(OBJ) + obj::events), 1u);
  EXPECT_EQ(slot_get(OBJ, obj::priority), 0xFFu);
  EXPECT_EQ(ram8(ram::player_hidden), 1u);
  EXPECT_EQ(writes_to_vdp_ctrl(0x9200), 1);
  EXPECT_EQ(geometries, (std::vector<uint16_t>{9}));
  EXPECT_EQ(strips, 1);
  EXPECT_EQ(slot_get(OBJ, obj::anim_script), rom::DRIFT_ANIM_DESCENT);
  // Start at (368, 0) with velocities -0x4000 and +0x4000 in 16.16: a quarter pixel left and down
  // per frame.
  EXPECT_EQ(slot_x(OBJ), 368);
  EXPECT_EQ(slot_y(OBJ), 0);
  EXPECT_EQ(slot_get(OBJ, obj::x_vel), 0xFFFFC000u);
  EXPECT_EQ(slot_get(OBJ, obj::y_vel), 0x00004000u);
  // The still sprite replaces whatever slot 3 held.
  EXPECT_EQ(services().cleared_slots, (std::vector<uint32_t>{slot::address(STILL)}));
  EXPECT_EQ(slot_get(STILL, obj::type), 1u);
  EXPECT_EQ(slot_get(STILL, obj::frame), 0x0308u);
  EXPECT_EQ(slot_x(STILL), 192);
  EXPECT_EQ(slot_y(STILL), 176);
  EXPECT_EQ(slot_get(STILL, obj::state), 0u);
  EXPECT_EQ(slot_get(STILL, obj::anim_script), 0u);
  EXPECT_EQ(slot_get(STILL, obj::flags), 0u);
  EXPECT_TRUE(services().sounds.empty());
}

// Each case runs one call of states 1 or 2 right at a boundary and checks the state, the timer and
// what the slow-down writes.
TEST_F(DriftTest, StatesMoveOnAtTheirBoundaries) {
  struct Case {
    const char* name;
    uint16_t state, timer;
    int y;
    uint16_t state_after, timer_after;
    uint32_t x_vel_after;
    bool slowed;
  } cases[] = {
      {"y 79 waits", 1, 0, 79, 1, 0, 0xFFFFC000, false},
      {"y 80 arms ten frames and counts once", 1, 0, 80, 2, 9, 0xFFFFC000, false},
      {"timer 0 counts to -1 and slows", 2, 0, 85, 3, 0xFFFF, 0xFFFFF820, true},
      {"timer 1 waits", 2, 1, 85, 2, 0, 0xFFFFC000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services().sounds.clear();
    SlotBuilder(OBJ).type(200).state(c.state).timer(c.timer).pos(300, c.y).vel(-0x4000, 0x4000)
        .anim_script(0x011111).field(obj::cue, 1);
    // With move off the manager does not add the velocity, so the y set in each case is the y the
    // handler compares against 80.
    run_handler(at::actor_drift_stage_end, OBJ, 1, ManagerRegs{.move = false});
    EXPECT_EQ(slot_get(OBJ, obj::state), c.state_after);
    EXPECT_EQ(slot_get(OBJ, obj::timer), c.timer_after);
    EXPECT_EQ(slot_get(OBJ, obj::x_vel), c.x_vel_after);
    // Whenever the state advances, the cue field is cleared as well.
    if (c.state_after != c.state) {
      EXPECT_EQ(slot_get(OBJ, obj::cue), 0u);
    }
    // Slowing sets x_vel to -0x800, then adds thrust 0x20 in the same call: -0x7E0, stored as
    // 0xFFFFF820.
    if (c.slowed) {
      EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x045B}));
      EXPECT_EQ(slot_get(OBJ, obj::anim_script), rom::DRIFT_ANIM_CRAWL);
      EXPECT_EQ(slot_get(OBJ, obj::y_vel), 0x800u);
      EXPECT_EQ(slot_get(OBJ, obj::thrust_x), 0x20u);
      EXPECT_EQ(slot_get(OBJ, obj::thrust_limit_x), 0x1000u);
    } else {
      EXPECT_TRUE(services().sounds.empty());
      // The script is rewritten only on the 1-to-2 step, to the descent script; in every other
      // case it keeps 0x011111.
      EXPECT_EQ(slot_get(OBJ, obj::anim_script), c.state == 1 && c.state_after == 2 ? rom::DRIFT_ANIM_DESCENT : 0x011111u);
    }
  }
}

// Each case starts in state 3 at x_vel 0x0FF0; adding thrust 0x20 gives 0x1010, which the 0x1000
// limit caps.
TEST_F(DriftTest, ReachingY94EndsTheStageWithStage53OnTheEasiestDifficulty) {
  struct Case {
    const char* name;
    int y;
    uint16_t difficulty;
    bool ends;
    uint16_t stage;
  } cases[] = {
      {"y 93 crawls on", 93, 0, false, 20},
      {"y 94, difficulty 0", 94, 0, true, 53},
      {"y 94, difficulty 2", 94, 2, true, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ram_w16(ram::stage_id, 20);
    ram_w16(ram::stage_end_status, 0);
    ram_w16(ram::difficulty, c.difficulty);
    SlotBuilder(OBJ).type(200).state(3).pos(300, c.y).vel(0x0FF0, 0x800).field(obj::thrust_x, 0x20)
        .field(obj::thrust_limit_x, 0x1000);
    run_handler(at::actor_drift_stage_end, OBJ, 1, ManagerRegs{.move = false});
    EXPECT_EQ(slot_get(OBJ, obj::x_vel), 0x1000u);  // capped
    EXPECT_EQ(ram16(ram::stage_id), c.stage);
    EXPECT_EQ(ram16(ram::stage_end_status), c.ends ? 1u : 0u);
    EXPECT_EQ(slot_get(OBJ, obj::state), c.ends ? 4u : 3u);
  }
  // State 4 only accelerates, capped, and never frees the slot.
  ram_w16(ram::stage_end_status, 0);
  HandlerRun r = run_handler(at::actor_drift_stage_end, OBJ, 5);
  EXPECT_EQ(r.frames, 5);
  EXPECT_FALSE(r.freed);
  EXPECT_EQ(slot_get(OBJ, obj::state), 4u);
  EXPECT_EQ(slot_get(OBJ, obj::x_vel), 0x1000u);
  EXPECT_EQ(ram16(ram::stage_end_status), 0u);
}

// ---- Difficulty step screen ----------------------------------------------------------
class DifficultyScreenTest : public ClosingScreenTest {
 protected:
  static constexpr uint32_t TEXTS = 0x00C440;
  void SetUp() override {
    ClosingScreenTest::SetUp();
    // One text list per option, 16 bytes apart after the table.
    image().words(rom::OPTION_TEXT_TABLE, {0x10, 0x20, 0x30, 0x40});
    routines({{at::actor_difficulty_step_screen, actor_difficulty_step_screen}});
    install();
  }
  void frame() { run_handler(at::actor_difficulty_step_screen, OBJ, 1, ManagerRegs{.move = false}); }
};

TEST_F(DifficultyScreenTest, SetUpDrawsTheCurrentOptionsTextAndCentresTheParticles) {
  // The nonzero particle offsets show the set-up zeroes them, and the idle palettes let nothing
  // stall the first call.
  ram_w16(ram::difficulty_option, 2);
  ram_w32(ram::effect_offset, 0x12345);
  ram_w32(ram::effect_offset + 4, 0x6789A);
  ram_w16(ram::palette_scripts, 0);
  SlotBuilder(OBJ).type(210).pos(40, 50).timer(7);
  frame();
  // The set-up spawns debris once, with mask 3 and type 0x0185.
  EXPECT_EQ(debris, (std::vector<DebrisCall>{{3, 160, 0x0270, 0x03FF, 0x03FF, 0x0185, 0, 0}}));
  EXPECT_EQ(writes_to_vdp_ctrl(0x9200), 1);
  EXPECT_EQ(strips, 1);
  EXPECT_EQ(text_lists, (std::vector<uint32_t>{rom::OPTION_TEXT_TABLE + 0x30}));
  EXPECT_EQ(ram32(ram::effect_offset), 0u);
  EXPECT_EQ(ram32(ram::effect_offset + 4), 0u);
  EXPECT_EQ(ram16(ram::effect_centre), 160u);
  EXPECT_EQ(ram16(ram::effect_centre + 4), 112u);
  // A timer of 300 and no count yet: the first count happens in the next call, in state 1.
  EXPECT_EQ(slot_get(OBJ, obj::timer), 300u);  // the wait starts next frame
  EXPECT_EQ(slot_get(OBJ, obj::state), 1u);
}

// One call in state 1 per case. The palettes count as busy when palette_scripts is nonzero
// (0x0102); 0x80 in pad_pressed is Start, and 0x70 holds other buttons without it.
TEST_F(DifficultyScreenTest, WaitCountsOnlyWithIdlePalettesAndTakesStartOnceRunOut) {
  struct Case {
    const char* name;
    bool palette_busy;
    uint16_t timer;
    bool start;
    uint16_t option;
    uint16_t timer_after, option_after;
    uint8_t mark_after;
    bool leaves;
  } cases[] = {
      {"busy palette holds the timer and Start", true, 0, true, 1, 0, 1, 0x77, false},
      {"timer 1 to 0 ignores Start", false, 1, true, 1, 0, 1, 0x77, false},
      {"run out without Start holds at -1", false, 0xFFFF, false, 1, 0xFFFF, 1, 0x77, false},
      {"Start in the call that runs out counts", false, 0, true, 1, 0xFFFF, 2, 1, true},
      {"option 0 becomes 1, mark left", false, 0xFFFF, true, 0, 0xFFFF, 1, 0x77, true},
      {"option 2 becomes 3, mark 2", false, 0xFFFF, true, 2, 0xFFFF, 3, 2, true},
      {"option 3 stays 3, mark 2", false, 0xFFFF, true, 3, 0xFFFF, 3, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    applied.clear();
    ram_w16(ram::palette_scripts, c.palette_busy ? 0x0102 : 0);
    ram_w8(ram::pad_pressed, c.start ? 0x80 : 0x70);
    ram_w16(ram::difficulty_option, c.option);
    ram_w8(ram::difficulty_raise_mark, 0x77);
    ram_w16(ram::stage_id, 20);
    ram_w16(ram::stage_end_status, 0);
    SlotBuilder(OBJ).type(210).state(1).timer(c.timer);
    frame();
    EXPECT_EQ(slot_get(OBJ, obj::timer), c.timer_after);
    EXPECT_EQ(ram16(ram::difficulty_option), c.option_after);
    EXPECT_EQ(ram8(ram::difficulty_raise_mark), c.mark_after);
    EXPECT_EQ(ram16(ram::stage_end_status), c.leaves ? 4u : 0u);
    EXPECT_EQ(ram16(ram::stage_id), c.leaves ? 30u : 20u);
    EXPECT_EQ(applied, c.leaves ? std::vector<uint16_t>{c.option_after} : std::vector<uint16_t>{});
    EXPECT_EQ(slot_get(OBJ, obj::state), c.leaves ? 2u : 1u);
    // Debris spawns exactly once per call, whatever the state does.
    EXPECT_EQ(debris.size(), 1u);
    debris.clear();
  }
}

TEST_F(DifficultyScreenTest, AfterStartOnlyTheDebrisRuns) {
  ram_w16(ram::palette_scripts, 0);
  ram_w8(ram::pad_pressed, 0x80);
  ram_w16(ram::difficulty_option, 1);
  SlotBuilder(OBJ).type(210).state(2).timer(0xFFFF);
  // State 2 must write nothing but the stack, even while Start is held.
  const RamSnapshot before = ram_snapshot();
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(debris.size(), 3u);
  EXPECT_TRUE(applied.empty());
  EXPECT_TRUE(ram_changes_outside(before, {STACK_BYTES}).empty());
}

// ---- Swaying backdrop ----------------------------------------------------------------
class SwayTest : public ClosingScreenTest {
 protected:
  void SetUp() override {
    ClosingScreenTest::SetUp();
    routines({{at::actor_sway_backdrop, actor_sway_backdrop}});
    install();
  }
  void frame() { run_handler(at::actor_sway_backdrop, OBJ, 1, ManagerRegs{.move = false}); }
  // Plane B's scroll words are signed, so they are read back as int16_t.
  static int16_t word(uint32_t a) { return static_cast<int16_t>(ram16(a)); }
};

// Set-up then sways in the same call: vx = -(0x00400000 >> 11) = -0x800 and vy = -(0x00300000 >>
// 10) = -0xC00, and the drift is four times those. Plane B x = 64 >> 5 = 2, y = (48 >> 5) -
// (random & 1), and the companion sits at (224 + bx, 128 + by).
TEST_F(SwayTest, SetUpCallAlreadySwaysPlaneBTheCompanionAndTheParticleDrift) {
  for (uint16_t jitter : {0, 1}) {
    SCOPED_TRACE(jitter);
    services().cleared_slots.clear();
    SlotBuilder(COMPANION).type(99).state(3);
    SlotBuilder(OBJ).type(220);
    ram_w16(ram::random_value, 0x1234 | jitter);
    frame();
    EXPECT_EQ(ram16(slot::address(OBJ) + obj::events), 1u);
    EXPECT_EQ(slot_get(OBJ, obj::hidden), 0xFFu);
    EXPECT_EQ(slot_get(OBJ, obj::state), 1u);
    EXPECT_EQ(slot_get(OBJ, obj::x), 0x00400000u);
    EXPECT_EQ(slot_get(OBJ, obj::y), 0x00300000u);
    EXPECT_EQ(slot_get_signed(OBJ, obj::x_vel), -0x800);
    EXPECT_EQ(slot_get_signed(OBJ, obj::y_vel), -0xC00);
    EXPECT_EQ(static_cast<int32_t>(ram32(ram::effect_offset)), -0x2000);
    EXPECT_EQ(static_cast<int32_t>(ram32(ram::effect_offset + 4)), -0x3000);
    EXPECT_EQ(ram16(ram::effect_centre), 288u);
    EXPECT_EQ(ram16(ram::effect_centre + 4), 144u);
    EXPECT_EQ(word(ram::plane_b_x), 2);
    EXPECT_EQ(word(ram::plane_b_y), 1 - jitter);
    EXPECT_EQ(services().cleared_slots, (std::vector<uint32_t>{slot::address(COMPANION)}));
    EXPECT_EQ(slot_get(COMPANION, obj::type), 1u);
    EXPECT_EQ(slot_get(COMPANION, obj::state), 0u);
    EXPECT_EQ(slot_get(COMPANION, obj::anim_script), rom::SWAY_COMPANION_ANIM);
    EXPECT_EQ(slot_x(COMPANION), 226);
    EXPECT_EQ(slot_y(COMPANION), 129 - jitter);
  }
}

// asr rounds toward minus infinity: -1 and -32 give -1, -33 gives -2, and -100 gives -4, not -3.
TEST_F(SwayTest, PlaneBFollowsAtOneThirtySecondRoundingTowardMinusInfinity) {
  struct Case {
    int x, y;
    int16_t bx, by;
  } cases[] = {{-1, -1, -1, -1}, {-32, 31, -1, 0}, {-33, 64, -2, 2}, {100, -100, 3, -4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    ram_w16(ram::random_value, 0);
    SlotBuilder(OBJ).type(220).state(1).pos(c.x, c.y);
    frame();
    EXPECT_EQ(word(ram::plane_b_x), c.bx);
    EXPECT_EQ(word(ram::plane_b_y), c.by);
  }
}

// In state 2 the stage ends once plane B's x is at -320 or lower (the bgt skips only above -320).
// The end clears the step before the 0x100 is taken off it, which is why the step ends at -0x100,
// not -0x500.
TEST_F(SwayTest, ScrollingAwayEndsTheStageAtMinus320AndStopsWritingPlaneB) {
  struct Case {
    const char* name;
    int16_t plane_x;
    bool ends;
    int32_t step_after;
  } cases[] = {
      {"-319 speeds up", -319, false, -0x500},
      {"-320 ends the stage", -320, true, -0x100},
      {"already far left ends at once", -900, true, -0x100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ram_w16(ram::stage_id, 20);
    ram_w16(ram::stage_end_status, 0);
    // Written as a long, so the word at plane_b_x holds plane_x and the word after it is 0.
    ram_w32(ram::plane_b_x, static_cast<uint32_t>(static_cast<uint16_t>(c.plane_x)) << 16);
    ram_w32(ram::plane_b_x_step, static_cast<uint32_t>(-0x400));
    ram_w16(ram::random_value, 0);
    SlotBuilder(OBJ).type(220).state(2).pos(64, 96);
    frame();
    EXPECT_EQ(static_cast<int32_t>(ram32(ram::plane_b_x_step)), c.step_after);
    EXPECT_EQ(word(ram::plane_b_x), c.plane_x);  // state 2 leaves plane B's x to the camera
    // State 2 still rewrites plane B's y: 96 >> 5 = 3, and random 0 adds no jitter.
    EXPECT_EQ(word(ram::plane_b_y), 3);
    EXPECT_EQ(ram16(ram::stage_end_status), c.ends ? 1u : 0u);
    EXPECT_EQ(ram16(ram::stage_id), c.ends ? 30u : 20u);
    EXPECT_EQ(slot_get(OBJ, obj::state), c.ends ? 3u : 2u);
    // The companion follows whatever plane B's x already held, because state 2 does not write it.
    EXPECT_EQ(slot_x(COMPANION), 224 + c.plane_x);
  }
  // After the end only the springs, the drift and the companion run.
  ram_w32(ram::plane_b_y, 0x00630000);
  frame();
  EXPECT_EQ(word(ram::plane_b_y), 0x63);
  EXPECT_EQ(slot_get(OBJ, obj::state), 3u);
  // Once the stage has ended the scroll step is no longer changed.
  EXPECT_EQ(static_cast<int32_t>(ram32(ram::plane_b_x_step)), -0x100);
  EXPECT_EQ(slot_y(COMPANION), 128 + 0x63);
}

}  // namespace VXM_TEST_FILE
}  // namespace
