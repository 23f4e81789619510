// The in-game step sequence and its input source: each step's hand-over and
// the decisions after a stage ends.
#include "game_routines.h"
#include "game/common/entries.h"
#include "game/common/ram_map.h"
#include "game/testing/game_fixture.h"
#include "game/testing/game_kit.h"

namespace {
namespace VXM_TEST_FILE {

// Drives the in-game step machine through mode_step_dispatch, one call per frame, with the step
// routines translated and everything they call stubbed. mode_step holds the step in its high word
// and a substate in its low word, and SetUp writes the eight-entry step table and the stage
// text-page table the dispatcher reads. Stubs for demo playback and the continue and game-over
// screens report the values in playback_end and screen_result, so a test chooses how those screens
// end. Each frame clears the call log, so counts and call checks cover one frame only.
class InGameTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::pad_source_step, pad_source_step}, {at::pad_source_jump, pad_source_jump}, {at::mode_step_dispatch, mode_step_dispatch},
              {at::mode_step_init, mode_step_init}, {at::mode_step_text_page, mode_step_text_page}, {at::mode_step_load_stage, mode_step_load_stage},
              {at::mode_step_run_stage, mode_step_run_stage}, {at::mode_step_fade, mode_step_fade}, {at::mode_step_return, mode_step_return},
              {at::mode_step_stage_end, mode_step_stage_end}, {at::mode_step_restart, mode_step_restart}, {at::mode_step_out_of_lives, mode_step_out_of_lives},
              {at::mode_step_end_play, mode_step_end_play}, {at::mode_step_continue, mode_step_continue}, {at::mode_step_game_over, mode_step_game_over},
              {at::mode_teardown_camera, mode_teardown_camera}, {at::mode_teardown, mode_teardown}});
    for (uint32_t a : {at::util_clear_game_ram, at::util_clear_objects, at::pal_reset, at::snd_stop_music, at::cam_reset, at::stage_load, at::stage_load_terrain_kinds, at::obj_clear_spawn_flags,
                       at::plane_redraw_all, at::cam_set_follow_player, at::plane_draw_blocks, at::pal_start_script, at::obj_spawn_from_layout, at::snd_request, at::scroll_reset_mode, at::plane_anim_a_stop,
                       at::plane_anim_b_stop, at::raster_off, at::demo_record_step})
      stub(a);
    // Static members are used because the stub lambdas capture nothing; a test sets playback_end
    // to choose what the player reports.
    stub(at::pad_demo_playback, [] { ram_w16(ram::demo_end_request, playback_end); });
    // Advancing mode_step makes the text page finish in a single frame.
    stub(at::text_page_dispatch, [] { ram_w16(ram::mode_step, ram16(ram::mode_step) + 1); });  // a one-frame text page
    stub(at::continue_screen, [] { ram_w16(ram::stage_end_status, screen_result); });
    stub(at::game_over_screen, [] { ram_w16(ram::stage_end_status, screen_result); });
    install();
    // Step n's routine address is long n of the table at 0x005328.
    const uint32_t steps[8] = {0x5348, 0x53A8, 0x541C, 0x5480, 0x54FC, 0x550A, 0x5594, 0x55C8};
    for (uint32_t i = 0; i < 8; ++i) rom_w32(0x005328 + 4 * i, steps[i]);
    // Only stage $2C gets a nonzero page, so stage $2B reads 0 and has no text page.
    rom_w8(0x0053D2 + 0x2C, 7);  // stage $2C has text page 7
    // The statics persist across tests, so each SetUp resets them.
    playback_end = 0;
    screen_result = 0;
  }
  void frame() {
    clear_calls();
    call(at::mode_step_dispatch);
  }
  size_t count(uint32_t address) const {
    size_t n = 0;
    for (const StubCall& c : calls()) n += c.address == address;
    return n;
  }
  inline static uint16_t playback_end;
  inline static uint16_t screen_result;
};

TEST_F(InGameTest, AStageRunsFromInitToTheRunningStep) {
  ram_w16(ram::stage_id, 0x2C);
  ram_w16(ram::difficulty, 2);
  ram_w32(ram::score, 0x00012345);
  ram_w16(ram::frame_counter, 99);
  frame();  // step 0
  EXPECT_EQ(ram16(ram::mode_step), 1);
  EXPECT_EQ(ram16(ram::frame_counter), 0);
  EXPECT_EQ(ram16(ram::recording_stage_id), 0x2C) << "kept for the own-recording demo";
  EXPECT_EQ(ram16(ram::recording_difficulty), 2);
  EXPECT_EQ(ram32(ram::score_shown), 0x00012345u);
  // The last device access of step 0 writes 0x9200 to the VDP control port at $C00004.
  EXPECT_EQ(log().back(), (DevAccess{'W', 0xC00004, 0x9200}));
  frame();  // step 1: the text page of stage $2C
  EXPECT_EQ(ram16(ram::text_page_index), 7);
  EXPECT_EQ(ram16(ram::mode_step), 2);
  // Both values are set nonzero to show step 2 clears them before the stage runs.
  ram_w16(ram::demo_started, 5);
  ram_w16(ram::stage_end_status, 9);
  frame();  // step 2
  EXPECT_EQ(ram16(ram::mode_step), 3);
  EXPECT_EQ(ram16(ram::demo_started), 0);
  EXPECT_EQ(ram16(ram::stage_end_status), 0);
  EXPECT_EQ(calls().back().cpu.a[1], 0x013482u);
  for (int i = 0; i < 5; ++i) frame();  // step 3 until something ends the stage
  EXPECT_EQ(ram16(ram::mode_step), 3);
  // count covers only the last frame, so the recording step runs once per running frame.
  EXPECT_EQ(count(at::demo_record_step), 1u) << "outside demos the recording step runs";
}

TEST_F(InGameTest, TextPageSkippedInDemosRetriesAndStagesWithoutOne) {
  // A demo, a nonzero retry count or a stage without a page each skip the page, and substate 3 is
  // reset to 0.
  struct Case { uint16_t demo, retries, stage; } cases[] = {{1, 0, 0x2C}, {0, 1, 0x2C}, {0, 0, 0x2B}};
  for (const Case& c : cases) {
    ram_w16(ram::mode_step, 1);
    ram_w16(ram::mode_substate, 3);
    ram_w16(ram::demo_active, c.demo);
    ram_w16(ram::stage_retry_count, c.retries);
    ram_w16(ram::stage_id, c.stage);
    frame();
    EXPECT_EQ(count(at::text_page_dispatch), 0u);
    EXPECT_EQ(ram16(ram::mode_step), 2);
    EXPECT_EQ(ram16(ram::mode_substate), 0);
  }
}

TEST_F(InGameTest, RunStageChoosesTheFadeByStatus) {
  // Status 3 fades with script 0x0054F6 and every other status with 0x052E86, each after a sound
  // request of 0x06E1 in D7.
  struct Case { uint16_t status; uint32_t script; } cases[] = {{1, 0x052E86}, {2, 0x052E86}, {3, 0x0054F6}, {4, 0x052E86}};
  for (const Case& c : cases) {
    ram_w16(ram::mode_step, 3);
    ram_w16(ram::stage_end_status, c.status);
    frame();
    EXPECT_EQ(ram16(ram::mode_step), 4);
    ASSERT_EQ(calls().back().address, at::pal_start_script);
    EXPECT_EQ(calls().back().cpu.a[1], c.script) << c.status;
    EXPECT_EQ(calls()[calls().size() - 2].cpu.d[7] & 0xFFFF, 0x06E1u);
  }
}

TEST_F(InGameTest, DemoEndsPlayThroughItsInputSource) {
  ram_w16(ram::demo_active, 1);
  ram_w16(ram::mode_step, 3);
  frame();
  EXPECT_EQ(ram16(ram::stage_end_status), 0);
  EXPECT_EQ(count(at::pad_demo_playback), 1u);
  // A playback end request of 2 turns into stage_end_status 4 and starts the fade step.
  playback_end = 2;
  frame();
  EXPECT_EQ(ram16(ram::stage_end_status), 4);
  EXPECT_EQ(ram16(ram::mode_step), 4);
  // The fade keeps the playback going and waits for the palette script.
  ram_w16(ram::palette_scripts, 1);
  frame();
  EXPECT_EQ(ram16(ram::mode_step), 4);
  EXPECT_EQ(count(at::pad_demo_playback), 1u);
  ram_w16(ram::palette_scripts, 0);
  frame();
  EXPECT_EQ(ram16(ram::mode_step), 5);
  frame();  // step 5, status 4: the end of play
  EXPECT_EQ(ram16(ram::mode_exit_request), 1);
  EXPECT_EQ(ram16(ram::mode_step), 5) << "the step is left where play ended";
}

TEST_F(InGameTest, StageEndDecisions) {
  struct Case {
    uint16_t status, continues;
    // Status 1 and 3 reset the retry count to 0, status 2 raises it from 2 to 3, and status 4
    // leaves it. With status 3, continues 2 lead to step 6 and continues 0 to step 7.
    uint32_t step;   // the long at $FFB028 afterwards
    uint16_t retries, exit;
  } cases[] = {
      {1, 0, 0x00000000, 0, 0},  // next stage
      {2, 0, 0x00000000, 3, 0},  // a life lost: retry
      {3, 2, 0x00060000, 0, 0},  // continue screen
      {3, 0, 0x00070000, 0, 0},  // game over
      {4, 0, 0x00050005, 2, 1},  // end of play
  };
  for (const Case& c : cases) {
    ram_w32(ram::mode_step, 0x00050005);
    ram_w16(ram::stage_end_status, c.status);
    ram_w16(ram::continues_setting, c.continues);
    ram_w16(ram::stage_retry_count, 2);
    ram_w16(ram::start_health, 0);
    ram_w16(ram::mode_exit_request, 0);
    frame();
    EXPECT_EQ(ram32(ram::mode_step), c.step) << c.status << "/" << c.continues;
    EXPECT_EQ(ram16(ram::stage_retry_count), c.retries) << c.status;
    EXPECT_EQ(ram16(ram::mode_exit_request), c.exit) << c.status;
    if (c.status == 2) {
      EXPECT_EQ(ram16(ram::start_health), 0x3F);
    }
    if (c.status == 3) {
      EXPECT_EQ(ram16(ram::stage_end_status), 0);
    }
  }
}

TEST_F(InGameTest, StageEndWaitsForTheFade) {
  ram_w32(ram::mode_step, 0x00050000);
  ram_w16(ram::stage_end_status, 1);
  ram_w16(ram::palette_scripts, 1);
  frame();
  EXPECT_EQ(ram16(ram::mode_step), 5);
  // While the palette script runs, step 5 makes no call at all and keeps its step.
  EXPECT_TRUE(calls().empty());
}

TEST_F(InGameTest, ContinueAndGameOverScreens) {
  struct Case { uint16_t step, result; uint32_t after; uint16_t exit, lives; } cases[] = {
      {6, 0, 0x00060005, 0, 0x99},  // still on screen
      {6, 1, 0x00000000, 0, 4},     // continue: lives restored, stage again
      {6, 2, 0x00070000, 0, 0x99},  // gave up: game over
      {7, 0, 0x00070005, 0, 0x99},
      {7, 1, 0x00070005, 1, 0x99},  // the game-over screen ended: end of play
  };
  for (const Case& c : cases) {
    // The step goes in the high word with substate 5, so the check shows whether the substate is
    // kept or reset.
    ram_w32(ram::mode_step, (uint32_t{c.step} << 16) | 5);
    ram_w16(ram::lives_setting, 5);
    ram_w16(ram::lives, 0x99);
    ram_w16(ram::mode_exit_request, 0);
    screen_result = c.result;
    frame();
    EXPECT_EQ(ram32(ram::mode_step), c.after) << c.step << "/" << c.result;
    EXPECT_EQ(ram16(ram::mode_exit_request), c.exit);
    EXPECT_EQ(ram16(ram::lives), c.lives);
  }
}

TEST_F(InGameTest, TeardownRestoresTheVdpAndEndsWithTheMusicStopped) {
  ram_w16(ram::vdp_mode4_shadow, 0x8B00);
  ram_w32(ram::surface_level, 0x12345678);
  call(at::mode_teardown_camera);
  EXPECT_EQ(call_addresses(),
            (std::vector<uint32_t>{at::cam_reset, at::scroll_reset_mode, at::plane_anim_a_stop, at::plane_anim_b_stop, at::raster_off, at::pal_reset, at::util_clear_objects, at::snd_stop_music}));
  // 0x8B00 is the value of vdp_mode4_shadow, written back after 0x9200 and 0x8407.
  EXPECT_EQ(log(), (std::vector<DevAccess>{{'W', 0xC00004, 0x9200}, {'W', 0xC00004, 0x8407}, {'W', 0xC00004, 0x8B00}}));
  EXPECT_EQ(ram32(ram::surface_level), 0u);
  EXPECT_EQ(ram16(ram::scroll_geometry), 1);
  // The last stub call returns to 0x000106 rather than into the teardown, so snd_stop_music is
  // reached as its final jump.
  EXPECT_EQ(calls().back().return_pc, 0x000106u) << "snd_stop_music returns to the teardown's caller";
}

// Two small frame entries over the whole program: the decay of both
// velocities and the empty routine that scroll mode 0 runs.
class FrameHelpersTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The whole program image is installed, so both entries run with their real callers and
    // tables.
    image();
    install_game();
  }
};

TEST_F(FrameHelpersTest, BothVelocitiesDecayTowardZero) {
  struct Case {
    uint32_t x_vel, y_vel, x_after, y_after;
  } cases[] = {{0x00014000, 0xFFFEC000, 0x00010000, 0xFFFF0000},
               {0x00003000, 0x00008000, 0, 0x00004000},
               {0xFFFFC000, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.x_vel << " " << c.y_vel);
    SlotBuilder(9).vel(static_cast<int32_t>(c.x_vel), static_cast<int32_t>(c.y_vel)).pos(10, 20);
    call_on(at::obj_decay_xy_vel, 9);
    EXPECT_EQ(slot_get(9, obj::x_vel), c.x_after);
    EXPECT_EQ(slot_get(9, obj::y_vel), c.y_after);
    EXPECT_EQ(slot_x(9), 10);
    // D0 and the Z flag are left from the y decay, zero exactly when the new y velocity is 0.
    EXPECT_EQ(cpu().d[0], c.y_after) << "the y decay's result";
    EXPECT_EQ((cpu().sr & SR_Z) != 0, c.y_after == 0);
  }
}

TEST_F(FrameHelpersTest, ScrollModeZeroRunsTheEmptyRoutine) {
  // Scroll mode 0's offset entry points at menu_stub_return and its parameter long is 0, so
  // scroll_run_effect reaches the empty routine.
  image().word(rom::SCROLL_EFFECT_OFFSETS, at::menu_stub_return - rom::SCROLL_EFFECT_OFFSETS)
      .lng(rom::SCROLL_EFFECT_PARAMS, 0);
  for (uint32_t entry : {at::menu_stub_return, at::scroll_run_effect}) {
    SCOPED_TRACE(entry);
    ram_w16(ram::scroll_mode, 0);
    for (int i = 3; i < 7; ++i) cpu().a[i] = 0x00AB0000u + static_cast<uint32_t>(i);
    // Setting X and C, and A3-A6 to marked values, lets the checks show that nothing is changed.
    // Only the direct entry is required to keep SR.
    cpu().sr = 0x2700 | SR_X | SR_C;
    const CpuBlock before_regs = cpu();
    RamSnapshot before = ram_snapshot();
    clear_log();
    call(entry);
    EXPECT_TRUE(ram_changes_outside(before, {STACK_BYTES}).empty());
    EXPECT_TRUE(log().empty());
    for (int i = 3; i < 7; ++i) EXPECT_EQ(cpu().a[i], before_regs.a[i]);
    if (entry == at::menu_stub_return) {
      EXPECT_EQ(cpu().sr, before_regs.sr);
    }
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
