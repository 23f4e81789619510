// Game-mode handlers driven frame by frame: when each screen hands over,
// what it sets up, and where Start and the menu lead.
#include "game_routines.h"
#include "game/common/entries.h"
#include "game/common/ram_map.h"
#include "game/testing/game_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// The mode handlers run for real, and everything they call is a stub. Each stub records its
// address and the CPU registers at the call, which the tests read through calls().
class ModesTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::mode_power_on_screen, mode_power_on_screen}, {at::mode_picture_screen, mode_picture_screen}, {at::mode_intro_sequence, mode_intro_sequence},
              {at::mode_title, mode_title}, {at::mode_menu_cursor_init, mode_menu_cursor_init}, {at::mode_title_menu, mode_title_menu},
              {at::mode_title_confirm, mode_title_confirm}, {at::mode_menu_cursor_place, mode_menu_cursor_place}, {at::mode_demo_start, mode_demo_start},
              {at::mode_switch_to_picture, mode_switch_to_picture}, {at::mode_switch, mode_switch}, {at::mode_advance, mode_advance},
              {at::mode_restart_step, mode_restart_step}, {at::mode_play, mode_play}, {at::mode_options, mode_options},
              {at::mode_demo_play, mode_demo_play}});
    for (uint32_t a : {at::decomp_to_vram, at::pal_load_line, at::gfx_draw_text_records, at::pal_clear_buffer, at::pal_upload, at::util_clear_objects, at::pal_clear_scripts, at::cam_reset,
                       at::scroll_set_geometry, at::gfx_fill_plane_a_top, at::gfx_fill_plane_b_top, at::gfx_fill_plane_a_bottom, at::gfx_fill_plane_b_bottom, at::dma_queue_transfer, at::snd_stop_music, at::pal_start_script,
                       at::snd_request, at::raster_off, at::pal_screen_seq_init, at::util_clear_game_ram, at::obj_clear_slot_a1, at::mode_menu_screen_setup, at::scene_load_palettes, at::gfx_draw_text,
                       at::options_screen})
      stub(a);
    // While the exit byte is zero, each call counts down. The call that finds the counter at 0
    // sets the exit request's low byte, at +1 in big-endian order. With 3 that is the fourth call.
    // The RAM array is indexed by the low 16 bits of the address.
    stub(at::pal_screen_seq_step, [] { if (g_machine.m68k_ram[(ram::mode_exit_request + 1) & 0xFFFF] == 0 && seq_steps_left-- == 0) g_machine.m68k_ram[(ram::mode_exit_request + 1) & 0xFFFF] = 1; });
    // Marks the scene as done on the fourth dispatch call.
    stub(at::scene_dispatch, [] { if (scene_frames_left-- == 0) g_machine.m68k_ram[(ram::scene_done + 1) & 0xFFFF] = 1; });
    // Every step dispatch copies play_exit into the exit byte, so the test picks how play ends.
    stub(at::mode_step_dispatch, [] { g_machine.m68k_ram[(ram::mode_exit_request + 1) & 0xFFFF] = play_exit; });
    install();
    // These counters are static so the capture-free stubs can reach them, and they are reset here
    // for each test.
    seq_steps_left = 3;
    scene_frames_left = 3;
    play_exit = 0;
  }
  // One frame means the pad-pressed byte for that frame, then one call of the handler. In these
  // tests $80 is Start.
  void frame(uint32_t handler, uint8_t pressed = 0) {
    ram_w8(ram::pad_pressed, pressed);
    call(handler);
  }
  size_t count_calls(uint32_t address) const {
    size_t n = 0;
    for (const StubCall& c : calls()) n += c.address == address;
    return n;
  }
  inline static int seq_steps_left;
  inline static int scene_frames_left;
  inline static uint8_t play_exit;
};

// The first call sets up the screen and arms a 180-frame timer. Exactly 180 more frames pass
// before mode 9 hands over to mode 8. The step is reset, and the display bit ($40) is set in the
// mode-2 low byte.
TEST_F(ModesTest, PowerOnScreenSetsUpThenCountsOneHundredEightyFrames) {
  ram_w16(ram::game_mode, 9);
  ram_w16(ram::mode_exit_request, 7);
  frame(at::mode_power_on_screen);
  EXPECT_EQ(call_addresses(), (std::vector<uint32_t>{at::decomp_to_vram, at::pal_load_line, at::gfx_draw_text_records}));
  EXPECT_EQ(calls()[0].cpu.a[5], 0x0C8BCCu);
  EXPECT_EQ(calls()[1].cpu.a[3], 0x09EDB2u);
  EXPECT_EQ(calls()[2].cpu.a[0], 0x000BE0u);
  EXPECT_EQ(ram16(ram::power_on_timer), 180);
  EXPECT_EQ(ram16(ram::game_mode_step), 1);
  EXPECT_EQ(ram16(ram::screen_width_request), 2);
  int frames = 0;
  // The 1000-frame bound stops a handler that never hands over from hanging the test.
  while (ram16(ram::game_mode) == 9 && frames < 1000) {
    frame(at::mode_power_on_screen);
    ++frames;
  }
  EXPECT_EQ(frames, 180);
  EXPECT_EQ(ram16(ram::game_mode), 8);
  EXPECT_EQ(ram16(ram::game_mode_step), 0);
  EXPECT_EQ(ram16(ram::mode_exit_request), 7) << "the exit request is left as it was";
  EXPECT_TRUE(ram8(ram::vdp_mode2_low) & 0x40) << "display on";
}

// Step 0 queues four DMA transfers and fills 48 cell words from $2100 up, so word 47 at +$5E is
// $212F. Step 1 then ramps the colours 21 times, starting on frame 11 and again on frame 13. It
// ends after frame 201 and starts the fade script. Step 2 waits while a palette script runs,
// ignoring Start. When no script runs it hands over to mode 0 and clears the progress long.
TEST_F(ModesTest, PictureScreenRampsFadesAndEnds) {
  ram_w16(ram::game_mode, 8);
  ram_w32(ram::sequence_progress - 2, 0x12345678);
  frame(at::mode_picture_screen);
  EXPECT_EQ(count_calls(at::dma_queue_transfer), 4u);
  EXPECT_EQ(ram16(ram::picture_cells), 0x2100);
  EXPECT_EQ(ram16(ram::picture_cells + 0x5E), 0x212F);
  EXPECT_EQ(ram16(ram::game_mode_step), 1);
  // Colour ramp: the step with offset n copies 11 words from $0CD448 + n.
  for (uint32_t i = 0; i < 32; ++i) rom_w16(0x0CD448 + 2 * i, 0x0100 + i);
  std::vector<int> ramp_frames;
  int frame_no = 0;
  while (ram16(ram::game_mode_step) == 1 && frame_no < 400) {
    ++frame_no;
    uint16_t before = ram16(ram::picture_ramp_offset);
    // Clearing the calls each frame leaves calls() holding only the last frame's calls once the
    // loop ends.
    clear_calls();
    frame(at::mode_picture_screen);
    if (ram16(ram::picture_ramp_offset) != before) ramp_frames.push_back(frame_no);
  }
  ASSERT_EQ(ramp_frames.size(), 21u);
  EXPECT_EQ(ramp_frames.front(), 11);
  EXPECT_EQ(ramp_frames[1], 13);
  EXPECT_EQ(frame_no, 201) << "the fade starts when the timer falls to 39";
  EXPECT_EQ(ram16(ram::picture_timer), 39);
  // The 11 copied words land from +$24 to +$38, and the last copy is from offset 0, so they read
  // $0100 to $010A.
  EXPECT_EQ(ram16(ram::palette_buffer + 0x24), 0x0100) << "the last ramp step copies from offset 0";
  EXPECT_EQ(ram16(ram::palette_buffer + 0x38), 0x010A);
  ASSERT_EQ(call_addresses(), std::vector<uint32_t>{at::pal_start_script});
  EXPECT_EQ(calls()[0].cpu.a[1], 0x052E86u);
  // Step 2 waits for the palette script; Start does nothing here.
  ram_w16(ram::palette_scripts, 1);
  frame(at::mode_picture_screen, 0x80);
  EXPECT_EQ(ram16(ram::game_mode), 8);
  ram_w16(ram::palette_scripts, 0);
  frame(at::mode_picture_screen);
  EXPECT_EQ(ram16(ram::game_mode), 0);
  EXPECT_EQ(ram16(ram::game_mode_step), 0);
  EXPECT_EQ(ram32(ram::sequence_progress - 2), 0u);
}

// In step 1, Start with the exit request set leaves at once, for mode 0, and clears the step and
// the request.
TEST_F(ModesTest, PictureScreenStartLeavesAtOnce) {
  ram_w16(ram::game_mode, 8);
  frame(at::mode_picture_screen);
  frame(at::mode_picture_screen);
  ram_w16(ram::mode_exit_request, 1);
  frame(at::mode_picture_screen, 0x80);
  EXPECT_EQ(ram16(ram::game_mode), 0);
  EXPECT_EQ(ram16(ram::game_mode_step), 0);
  EXPECT_EQ(ram16(ram::mode_exit_request), 0);
}

// Step 0 saves the mode-2 shadow and clears its bit 3 ($816C becomes $8164). It writes that to
// $C00004, followed by $9011, and starts the sequence, whose first stub call has D7.w $06FE.
TEST_F(ModesTest, IntroSequenceRunsUntilItsExitThenRestoresTheModeRegister) {
  ram_w16(ram::game_mode, 0);
  ram_w16(ram::vdp_mode2_shadow, 0x816C);
  frame(at::mode_intro_sequence, 0x80);  // Start in step 0 is not looked at
  EXPECT_EQ(ram16(ram::game_mode_step), 1);
  EXPECT_EQ(calls()[0].cpu.d[7] & 0xFFFF, 0x06FEu);
  EXPECT_EQ(ram16(ram::saved_vdp_mode2), 0x816C);
  EXPECT_EQ(ram16(ram::vdp_mode2_shadow), 0x8164);
  EXPECT_EQ(log()[0], (DevAccess{'W', 0xC00004, 0x8164}));
  EXPECT_EQ(log()[1], (DevAccess{'W', 0xC00004, 0x9011}));
  // The sequence stub needs three more calls before it raises the exit. Each of those frames stays
  // in step 1.
  for (int i = 0; i < 3; ++i) {
    frame(at::mode_intro_sequence);
    EXPECT_EQ(ram16(ram::game_mode_step), 1);
  }
  // The palette buffer is filled with $0EEE so that blacking it to 0 shows.
  for (uint32_t a = ram::palette_buffer; a < ram::palette_buffer + 0x80; a += 2) ram_w16(a, 0x0EEE);
  frame(at::mode_intro_sequence);  // the sequence sets its exit request
  EXPECT_EQ(ram16(ram::game_mode_step), 2);
  EXPECT_EQ(ram16(ram::palette_buffer + 0x7E), 0);
  clear_log();
  // Step 2 restores the saved mode-2 value to the shadow, writes it once to $C00004, and moves on
  // to mode 1.
  frame(at::mode_intro_sequence);
  EXPECT_EQ(ram16(ram::game_mode), 1);
  EXPECT_EQ(ram16(ram::game_mode_step), 0);
  EXPECT_EQ(ram16(ram::vdp_mode2_shadow), 0x816C);
  EXPECT_EQ(log(), (std::vector<DevAccess>{{'W', 0xC00004, 0x816C}}));
}

// Start in step 1 skips the sequence step. It goes straight to step 2 and sets bit 0 of the
// palette-dirty byte.
TEST_F(ModesTest, IntroStartBlacksThePaletteWithoutRunningTheStep) {
  ram_w16(ram::game_mode_step, 1);
  frame(at::mode_intro_sequence, 0x80);
  EXPECT_EQ(count_calls(at::pal_screen_seq_step), 0u);
  EXPECT_EQ(ram16(ram::game_mode_step), 2);
  EXPECT_TRUE(ram8(ram::palette_dirty) & 1);
}

// The scene stub ends the scene on its fourth dispatch. The title then skips to step 4 with a
// 256-frame timer. It takes 257 frames to reach mode 2, and the cursor press on frame 10 does not
// lengthen that.
TEST_F(ModesTest, TitleSceneEndingJumpsToTheMenuAndTimesOutToTheDemo) {
  ram_w16(ram::game_mode, 1);
  frame(at::mode_title);
  EXPECT_EQ(ram16(ram::game_mode_step), 1);
  while (ram16(ram::game_mode_step) == 1) frame(at::mode_title);
  EXPECT_EQ(ram16(ram::game_mode_step), 4) << "scene ended: the cursor is set up and the menu runs next";
  EXPECT_EQ(ram16(ram::screen_timer), 256);
  int frames = 0;
  while (ram16(ram::game_mode) == 1 && frames < 1000) {
    frame(at::mode_title, frames == 10 ? 0x02 : 0);  // a cursor move does not restart the timer
    ++frames;
  }
  EXPECT_EQ(frames, 257);
  EXPECT_EQ(ram16(ram::game_mode), 2);
  EXPECT_EQ(ram16(ram::game_mode_step), 0);
}

// Start during the scene builds the menu screen itself, clears the upper word of the plane B long,
// and then passes through steps 2 and 3 to 4.
TEST_F(ModesTest, TitleStartDuringSceneBuildsTheMenuItself) {
  ram_w16(ram::game_mode_step, 1);
  ram_w32(ram::plane_b_y, 0x12345678);
  frame(at::mode_title, 0x80);
  EXPECT_EQ(count_calls(at::mode_menu_screen_setup), 1u);
  EXPECT_EQ(ram16(ram::game_mode_step), 2);
  EXPECT_EQ(ram32(ram::plane_b_y), 0x00005678u);
  frame(at::mode_title);
  EXPECT_EQ(ram16(ram::game_mode_step), 3);
  frame(at::mode_title);
  EXPECT_EQ(ram16(ram::game_mode_step), 4);
}

// Both $01 and $02 flip the menu index between 0 and 1. Each press makes exactly one sound
// request, and no press makes none.
TEST_F(ModesTest, MenuCursorWrapsBothWays) {
  ram_w16(ram::game_mode_step, 4);
  ram_w16(ram::screen_timer, 100);
  struct Step { uint8_t pressed; uint16_t index; } steps[] = {{0x02, 1}, {0x02, 0}, {0x01, 1}, {0x01, 0}, {0x00, 0}};
  for (const Step& s : steps) {
    clear_calls();
    frame(at::mode_title, s.pressed);
    EXPECT_EQ(ram16(ram::menu_index), s.index);
    EXPECT_EQ(count_calls(at::snd_request), s.pressed ? 1u : 0u);
  }
}

// Start in step 4 sets a 64-frame timer. The mode changes on the 64th frame after it. Index 0 or 2
// leads to mode 3 and index 1 to mode 5.
TEST_F(ModesTest, ConfirmationBlinksSixtyFourFramesAndChoosesTheMode) {
  rom_w16(0x001702, 0x0101);
  rom_w16(0x001704, 0x0202);
  struct Case { uint16_t index, mode; } cases[] = {{0, 3}, {1, 5}, {2, 3}};
  for (const Case& c : cases) {
    ram_w16(ram::game_mode, 1);
    ram_w16(ram::game_mode_step, 4);
    ram_w16(ram::screen_timer, 100);
    ram_w16(ram::menu_index, c.index);
    frame(at::mode_title, 0x80);
    EXPECT_EQ(ram16(ram::screen_timer), 64);
    int frames = 0;
    std::string blink;
    while (ram16(ram::game_mode) == 1 && frames < 100) {
      clear_calls();
      frame(at::mode_title);
      // In each of the first 8 frames, the last recorded call's D6.w is read: nonzero as an erase
      // and zero as a draw.
      if (frames < 8) blink += (calls().back().cpu.d[6] & 0xFFFF) ? 'e' : 'd';
      ++frames;
    }
    EXPECT_EQ(frames, 64);
    EXPECT_EQ(blink, "deeeeddd") << "timer 64 draws, 63-60 erase, 59-56 draw";
    EXPECT_EQ(ram16(ram::game_mode), c.mode) << c.index;
  }
}

// Each handler starts in mode 4, step 5. Play exits to 8. The demo exits to 8 only when demo_end
// is 1 and otherwise to 1. Options exit to 1. With no exit the mode stays 4. Whenever the mode
// changes, the step and exit request are cleared.
TEST_F(ModesTest, PlayAndDemoEndLeadWhereTheirStatusSays) {
  struct Case { uint32_t handler; uint8_t exit; uint16_t demo_end; uint16_t mode; } cases[] = {
      {at::mode_play, 0, 0, 4}, {at::mode_play, 1, 0, 8}, {at::mode_demo_play, 1, 1, 8}, {at::mode_demo_play, 1, 2, 1}, {at::mode_demo_play, 1, 0, 1},
      {at::mode_options, 1, 0, 1}, {at::mode_options, 0, 0, 4}};
  for (const Case& c : cases) {
    ram_w16(ram::game_mode, 4);
    ram_w16(ram::game_mode_step, 5);
    ram_w16(ram::demo_end_request, c.demo_end);
    play_exit = c.exit;
    ram_w8(ram::mode_exit_request + 1, c.exit);
    frame(c.handler);
    EXPECT_EQ(ram16(ram::game_mode), c.mode) << std::hex << c.handler << " " << int(c.exit) << " " << c.demo_end;
    if (c.mode != 4) {
      EXPECT_EQ(ram16(ram::game_mode_step), 0);
      EXPECT_EQ(ram16(ram::mode_exit_request), 0);
    }
  }
}

// mode_demo_start sets mode 6 and leaves 6 in D0. mode_advance then moves mode 6 to 7 and resets
// the step.
TEST_F(ModesTest, SmallTails) {
  ram_w16(ram::game_mode, 2);
  ram_w16(ram::game_mode_step, 3);
  ram_w16(ram::mode_exit_request, 1);
  call(at::mode_demo_start);
  EXPECT_EQ(ram16(ram::game_mode), 6);
  EXPECT_EQ(cpu().d[0], 6u);
  ram_w16(ram::game_mode_step, 3);
  call(at::mode_advance);
  EXPECT_EQ(ram16(ram::game_mode), 7);
  EXPECT_EQ(ram16(ram::game_mode_step), 0);
}

}  // namespace VXM_TEST_FILE
}  // namespace
