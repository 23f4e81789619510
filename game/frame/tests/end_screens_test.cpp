// Continue and game-over screens frame by frame: the choice, the count, the
// outcomes and the hold time.
#include "game_routines.h"
#include "game/common/entries.h"
#include "game/common/ram_map.h"
#include "game/common/slots.h"
#include "game/testing/game_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Runs the continue and game-over screens as whole frame routines with every graphics, sound and
// palette call stubbed, so each frame is judged by the stub calls it makes and the RAM it leaves.
// SetUp writes the ROM tables the screens read: the choice-text pointer pairs, a sixteen-entry
// digit table, two animation-script pointers and the game-over state table. Each test then steps
// mode_substate through its states by calling frame repeatedly, and some tests change
// palette_scripts between frames to stand in for a palette fade that is still running or has
// finished.
class EndScreensTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::continue_screen, continue_screen}, {at::menu_load_art, menu_load_art}, {at::continue_pick_choice_text, continue_pick_choice_text},
              {at::continue_operand_entry, continue_operand_entry}, {at::continue_blink_phase, continue_blink_phase},
              {at::continue_choice_frame, continue_choice_frame}, {at::continue_toggle_choice, continue_toggle_choice}, {at::continue_confirm, continue_confirm},
              {at::continue_wait_fade, continue_wait_fade}, {at::continue_decline, continue_decline}, {at::continue_draw_count, continue_draw_count},
              {at::continue_place_player, continue_place_player}, {at::continue_set_pose, continue_set_pose}, {at::game_over_screen, game_over_screen},
              {at::game_over_state0, game_over_state0}, {at::game_over_state1, game_over_state1}, {at::game_over_state2, game_over_state2},
              {at::game_over_state3, game_over_state3}, {at::game_over_state4, game_over_state4}, {at::game_over_state5, game_over_state5},
              {at::game_over_place_player, game_over_place_player}});
    for (uint32_t a : {at::snd_request, at::decomp_to_vram, at::gfx_fill_plane_b_top, at::gfx_fill_plane_b_bottom, at::gfx_draw_tile_strings, at::gfx_draw_tile_string_cont, at::scroll_set_geometry, at::cam_reset_positions,
                       at::pal_start_script, at::obj_clear_slot_a2})
      stub(a);
    install();
    // Each pair is steady text then blink text, 4 bytes apart; continue_cursor picks the pair 8
    // bytes apart.
    rom_w32(0x0063C0, 0x071000);  // continue: steady, blink
    rom_w32(0x0063C4, 0x071004);
    rom_w32(0x0063C8, 0x072000);  // give up: steady, blink
    rom_w32(0x0063CC, 0x072004);
    // Digit d points to 0x073000 + d, so the address passed to gfx_draw_tile_string_cont shows
    // which count digit was drawn.
    for (uint32_t d = 0; d < 16; ++d) rom_w32(0x0064B4 + 4 * d, 0x073000 + d);
    rom_bytes(0x006578, {0x01, 0x00});
    // The tests expect 0x074000 as the player's script after the screen is drawn, and 0x075000
    // once the cursor moves to give up.
    rom_w32(0x00657A, 0x074000);
    rom_w32(0x00657E, 0x075000);
    // The game-over states dispatch through self-relative words: entry i holds target minus
    // 0x6602, for example 0x660E - 0x6602 = 0x000C for state 0.
    const uint16_t states[6] = {0x660E, 0x6638, 0x6644, 0x6654, 0x66A6, 0x66C6};
    for (uint32_t i = 0; i < 6; ++i) rom_w16(0x006602 + 2 * i, states[i] - 0x6602);
  }
  // Calls are cleared first, so of() and call_addresses() see only this frame's stub calls.
  void frame(uint32_t screen, uint8_t pressed = 0, uint8_t held = 0) {
    ram_w8(ram::pad_held, held);
    ram_w8(ram::pad_pressed, pressed);
    clear_calls();
    call(screen);
  }
  // A negative reg_a selects the low word of D7, which the tests read as the sound id passed to
  // snd_request; otherwise it collects register A[reg_a] from each matching call.
  std::vector<uint32_t> of(uint32_t address, int reg_a) const {
    std::vector<uint32_t> out;
    for (const StubCall& c : calls())
      if (c.address == address) out.push_back(reg_a >= 0 ? c.cpu.a[reg_a] : c.cpu.d[7] & 0xFFFF);
    return out;
  }
};

TEST_F(EndScreensTest, ContinueScreenDrawsThenContinues) {
  ram_w16(ram::continues_setting, 3);
  frame(at::continue_screen);
  EXPECT_EQ(of(at::snd_request, -1), std::vector<uint32_t>{0x06FF});
  // Starting from SR 0x2000 lets the check further down show that the drawing frame restores the
  // interrupt mask it raised for the art loads.
  cpu().sr = 0x2000;
  frame(at::continue_screen);
  EXPECT_EQ(of(at::snd_request, -1), std::vector<uint32_t>{0x06B3});
  EXPECT_EQ(call_addresses(),
            (std::vector<uint32_t>{at::snd_request, at::decomp_to_vram, at::decomp_to_vram, at::decomp_to_vram,
                                   at::gfx_fill_plane_b_top, at::gfx_fill_plane_b_bottom, at::gfx_draw_tile_strings,
                                   at::gfx_draw_tile_strings, at::gfx_draw_tile_strings, at::scroll_set_geometry,
                                   at::cam_reset_positions, at::pal_start_script, at::obj_clear_slot_a2}));
  EXPECT_EQ(of(at::gfx_draw_tile_strings, 0), (std::vector<uint32_t>{0x006368, 0x006392, 0x0063A4}));
  EXPECT_EQ(of(at::decomp_to_vram, 5), (std::vector<uint32_t>{0x057FEE, 0x059A78, 0x057DF6}));
  for (const StubCall& c : calls()) {
    if (c.address == at::decomp_to_vram) {
      EXPECT_EQ(c.cpu.sr & 0x0700, 0x0700) << "art loads with interrupts masked";
    }
  }
  EXPECT_EQ(cpu().sr, 0x2000);
  // The player slot is set up as state 30 at (160,131), and mode_substate 2 is the choice loop the
  // next frames run.
  EXPECT_EQ(ram16(ram::object_table), 1);
  EXPECT_EQ(ram16(slot::address(slot::PLAYER) + obj::state), 30);
  EXPECT_EQ(ram16(slot::address(slot::PLAYER) + obj::x), 160);
  EXPECT_EQ(ram16(slot::address(slot::PLAYER) + obj::y), 131);
  EXPECT_EQ(ram32(slot::address(slot::PLAYER) + obj::anim_script), 0x074000u);
  EXPECT_EQ(ram16(slot::address(slot::PLAYER) + obj::x_max), 0x7FFF);
  EXPECT_EQ(ram16(ram::mode_substate), 2);
  frame(at::continue_screen);  // the choice loop draws the steady or blink text and the count
  EXPECT_EQ(of(at::gfx_draw_tile_strings, 0).size(), 1u);
  // With continues_setting 3 the count digit is entry 3, drawn from 0x073003.
  EXPECT_EQ(of(at::gfx_draw_tile_string_cont, 0), std::vector<uint32_t>{0x073003});
  frame(at::continue_screen, 0x80);  // Start on continue
  EXPECT_EQ(ram16(ram::continues_setting), 2) << "one continue used at once";
  EXPECT_EQ(of(at::pal_start_script, 1), std::vector<uint32_t>{0x052E86});
  // A nonzero palette_scripts stands for the fade still running, so stage_end_status stays 0 until
  // it drops to 0 and the screen reports 1.
  ram_w16(ram::palette_scripts, 1);
  frame(at::continue_screen);
  EXPECT_EQ(of(at::gfx_draw_tile_string_cont, 0), std::vector<uint32_t>{0x073002}) << "the lowered count during the fade";
  EXPECT_EQ(ram16(ram::stage_end_status), 0);
  ram_w16(ram::palette_scripts, 0);
  frame(at::continue_screen);
  EXPECT_EQ(ram16(ram::stage_end_status), 1);
}

TEST_F(EndScreensTest, ToggleAndGiveUp) {
  ram_w16(ram::mode_substate, 2);
  ram_w16(ram::continues_setting, 0x13);
  // A count of 0x13 is used so that the digit check below shows only its low four bits are kept.
  frame(at::continue_screen, 0x04);  // Left
  EXPECT_EQ(ram16(ram::continue_cursor), 1);
  EXPECT_EQ(of(at::snd_request, -1), std::vector<uint32_t>{0x04F2});
  EXPECT_EQ(ram32(slot::address(slot::PLAYER) + obj::anim_script), 0x075000u);
  EXPECT_EQ(ram8(ram::player_facing), 0x00);
  EXPECT_EQ(of(at::gfx_draw_tile_string_cont, 0), std::vector<uint32_t>{0x073003}) << "only the low four bits of the count";
  frame(at::continue_screen, 0x08);  // Right
  EXPECT_EQ(ram16(ram::continue_cursor), 0);
  EXPECT_EQ(of(at::snd_request, -1), std::vector<uint32_t>{0x04F1});
  // Left and Right both toggle the cursor (0 to 1, back to 0, now 1 again), so the Start below is
  // on give up.
  frame(at::continue_screen, 0x08);
  frame(at::continue_screen, 0x80);  // Start on give up
  EXPECT_EQ(ram16(ram::stage_end_status), 2);
  EXPECT_TRUE(of(at::pal_start_script, 1).empty()) << "no closing script";
  // Giving up neither spends a continue nor starts the closing fade.
  EXPECT_EQ(ram16(ram::continues_setting), 0x13);
}

TEST_F(EndScreensTest, HeldActionButtonStopsTheBlink) {
  ram_w16(ram::mode_substate, 2);
  // Frame counter 0 and 4 would otherwise differ (4 gives the blink text below), but holding 0x40
  // draws the steady text in both.
  for (uint16_t fc : {0, 4}) {
    ram_w16(ram::frame_counter, fc);
    frame(at::continue_screen, 0, 0x40);
    EXPECT_EQ(of(at::gfx_draw_tile_strings, 0), std::vector<uint32_t>{0x071000}) << fc;
    ram_w16(slot::address(slot::PLAYER) + obj::anim_timer, 9);
    frame(at::continue_screen, 0, 0x40);
    // The held button also zeroes anim_timer each frame, set to 9 just before.
    EXPECT_EQ(ram16(slot::address(slot::PLAYER) + obj::anim_timer), 0) << "the animation stays at the start of its script";
  }
  ram_w16(ram::frame_counter, 4);
  frame(at::continue_screen);
  EXPECT_EQ(of(at::gfx_draw_tile_strings, 0), std::vector<uint32_t>{0x071004});
}

TEST_F(EndScreensTest, GameOverHoldsFiveHundredTwelveFramesOrUntilStart) {
  ram_w16(ram::palette_scripts, 0);
  // With no palette script running, state 0 and state 1 both finish in this first frame.
  frame(at::game_over_screen);
  EXPECT_EQ(ram16(ram::mode_substate), 2) << "state 1 runs in the same frame";
  EXPECT_EQ(of(at::snd_request, -1), std::vector<uint32_t>{0x06FE});
  EXPECT_EQ(of(at::pal_start_script, 1), std::vector<uint32_t>{0x013482});
  EXPECT_EQ(call_addresses(), (std::vector<uint32_t>{at::snd_request, at::pal_start_script}));
  // Only the first word and the word at offset 0xFE of palette_target are checked for 0x08A8.
  EXPECT_EQ(ram16(ram::palette_target), 0x08A8);
  EXPECT_EQ(ram16(ram::palette_target + 0xFE), 0x08A8);
  frame(at::game_over_screen);
  EXPECT_EQ(of(at::snd_request, -1), std::vector<uint32_t>{0x04F1});
  cpu().sr = 0x2000;
  frame(at::game_over_screen);
  EXPECT_EQ(of(at::snd_request, -1), std::vector<uint32_t>{0x06BA});
  EXPECT_EQ(of(at::gfx_draw_tile_strings, 0), std::vector<uint32_t>{0x0066D6});
  EXPECT_EQ(call_addresses(),
            (std::vector<uint32_t>{at::snd_request, at::decomp_to_vram, at::decomp_to_vram, at::decomp_to_vram,
                                   at::gfx_fill_plane_b_top, at::gfx_fill_plane_b_bottom, at::gfx_draw_tile_strings,
                                   at::scroll_set_geometry, at::cam_reset_positions, at::pal_start_script,
                                   at::obj_clear_slot_a2}));
  for (const StubCall& c : calls()) {
    if (c.address == at::decomp_to_vram || c.address == at::gfx_draw_tile_strings) {
      EXPECT_EQ(c.cpu.sr & 0x0700, 0x0700) << "art and text load with interrupts masked";
      // The low word of D4 is 0 for every art and text load.
      EXPECT_EQ(c.cpu.d[4] & 0xFFFF, 0u);
    }
  }
  EXPECT_EQ(cpu().sr, 0x2000);
  EXPECT_EQ(ram16(ram::screen_timer), 512);
  EXPECT_EQ(ram32(slot::address(slot::PLAYER) + obj::anim_script), 0x006878u);
  EXPECT_EQ(of(at::pal_start_script, 1), std::vector<uint32_t>{0x006880});
  int frames = 0;
  // The 1000-frame cap only stops a runaway loop; a timer of 512 keeps state 4 for 513 frames, one
  // more than its value.
  while (ram16(ram::mode_substate) == 4 && frames < 1000) {
    frame(at::game_over_screen);
    ++frames;
  }
  EXPECT_EQ(frames, 513);
  // The closing fade uses the same script address, 0x052E86, as a confirmed continue.
  EXPECT_EQ(of(at::pal_start_script, 1), std::vector<uint32_t>{0x052E86});
  ram_w16(ram::palette_scripts, 1);
  frame(at::game_over_screen);
  EXPECT_EQ(ram16(ram::stage_end_status), 0);
  ram_w16(ram::palette_scripts, 0);
  frame(at::game_over_screen);
  EXPECT_EQ(ram16(ram::stage_end_status), 1);

  // Start in state 4 moves on to state 5 even with 300 frames left on screen_timer.
  ram_w16(ram::mode_substate, 4);
  ram_w16(ram::screen_timer, 300);
  frame(at::game_over_screen, 0x80);
  EXPECT_EQ(ram16(ram::mode_substate), 5) << "Start closes at once";
}

// Game over's state 1 waits for the palette script state 0 started.
TEST_F(EndScreensTest, GameOverWaitsForThePaletteScriptBeforeItsSound) {
  ram_w16(ram::palette_scripts, 1);
  frame(at::game_over_screen);
  // State 0 advanced to 1, and state 1 holds there with no sound while palette_scripts is nonzero.
  EXPECT_EQ(ram16(ram::mode_substate), 1);
  frame(at::game_over_screen);
  EXPECT_EQ(ram16(ram::mode_substate), 1);
  EXPECT_TRUE(of(at::snd_request, -1).empty());
  ram_w16(ram::palette_scripts, 0);
  frame(at::game_over_screen);
  EXPECT_EQ(ram16(ram::mode_substate), 2);
}

// The choice text: the pair by continue_cursor (continue at $0063C0, give up
// at $0063C8), its entry by the blink phase. The entry inside
// continue_pick_choice_text's operand ORs into D0.b, which the blink phase
// then replaces: it draws what the blink phase draws from the A0 it is given.
TEST_F(EndScreensTest, ChoiceTextByCursorAndBlinkPhase) {
  struct Case {
    uint32_t entry;
    uint16_t cursor;
    uint8_t held;
    uint16_t frame;
    uint32_t text;
  } cases[] = {
      {at::continue_pick_choice_text, 0, 0, 3, 0x071000},    {at::continue_pick_choice_text, 0, 0, 4, 0x071004},
      {at::continue_pick_choice_text, 1, 0, 3, 0x072000},    {at::continue_pick_choice_text, 1, 0, 4, 0x072004},
      {at::continue_pick_choice_text, 1, 0x40, 4, 0x072000}, {at::continue_pick_choice_text, 1, 0, 0xFFFF, 0x072004},
      {at::continue_operand_entry, 1, 0, 4, 0x071004},       {at::continue_operand_entry, 0, 0, 3, 0x071000},
      {at::continue_operand_entry, 0, 0x40, 4, 0x071000},    {at::continue_blink_phase, 1, 0, 4, 0x071004},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.entry << " cursor " << c.cursor << " frame " << c.frame);
    ram_w16(ram::continue_cursor, c.cursor);
    ram_w16(ram::continues_setting, 2);
    ram_w16(ram::frame_counter, c.frame);
    ram_w8(ram::pad_held, c.held);
    ram_w8(ram::pad_pressed, 0);
    clear_calls();
    // A0 is set to the continue pair and D0's low byte to 0x01 so that entries taking their table
    // or D0.b from the caller show what they do with them. continue_operand_entry with cursor 1
    // still draws from 0x0071xxx, so it skips the cursor choice. Frames 3 give steady text and
    // frames 4 and 0xFFFF give blink, unless 0x40 is held.
    cpu().a[0] = 0x0063C0;
    cpu().d[0] = 0x12345601;
    call(c.entry);
    EXPECT_EQ(of(at::gfx_draw_tile_strings, 0), std::vector<uint32_t>{c.text});
    // continues_setting 2 draws digit entry 2 in every case.
    EXPECT_EQ(of(at::gfx_draw_tile_string_cont, 0), std::vector<uint32_t>{0x073002}) << "and the count";
    // No entry may move the cursor or end the screen.
    EXPECT_EQ(ram16(ram::continue_cursor), c.cursor);
    EXPECT_EQ(ram16(ram::stage_end_status), 0u);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
