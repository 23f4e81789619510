// Continue and game-over screens frame by frame: the choice, the count, the
// outcomes and the hold time.
#include "game_routines.h"
#include "game/common/ram_map.h"
#include "game/testing/game_fixture.h"

namespace {

class EndScreensTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{0x00624A, continue_screen}, {0x0062DA, menu_load_art}, {0x0063D0, continue_pick_choice_text},
              {0x0063F4, continue_operand_entry}, {0x0063F8, continue_blink_phase},
              {0x00640A, continue_choice_frame}, {0x006434, continue_toggle_choice}, {0x006456, continue_confirm},
              {0x006472, continue_wait_fade}, {0x006486, continue_decline}, {0x00648E, continue_draw_count},
              {0x006514, continue_place_player}, {0x006556, continue_set_pose}, {0x0065F4, game_over_screen},
              {0x00660E, game_over_state0}, {0x006638, game_over_state1}, {0x006644, game_over_state2},
              {0x006654, game_over_state3}, {0x0066A6, game_over_state4}, {0x0066C6, game_over_state5},
              {0x00679A, game_over_place_player}});
    for (uint32_t a : {0x005EF0u, 0x005FE4u, 0x001902u, 0x00192Eu, 0x005188u, 0x005194u, 0x002B68u, 0x00632Au,
                       0x0045E6u, 0x0116B0u})
      stub(a);
    install();
    rom_w32(0x0063C0, 0x071000);  // continue: steady, blink
    rom_w32(0x0063C4, 0x071004);
    rom_w32(0x0063C8, 0x072000);  // give up: steady, blink
    rom_w32(0x0063CC, 0x072004);
    for (uint32_t d = 0; d < 16; ++d) rom_w32(0x0064B4 + 4 * d, 0x073000 + d);
    rom_bytes(0x006578, {0x01, 0x00});
    rom_w32(0x00657A, 0x074000);
    rom_w32(0x00657E, 0x075000);
    const uint16_t states[6] = {0x660E, 0x6638, 0x6644, 0x6654, 0x66A6, 0x66C6};
    for (uint32_t i = 0; i < 6; ++i) rom_w16(0x006602 + 2 * i, states[i] - 0x6602);
  }
  void frame(uint32_t screen, uint8_t pressed = 0, uint8_t held = 0) {
    ram_w8(ram::pad_held, held);
    ram_w8(ram::pad_pressed, pressed);
    clear_calls();
    call(screen);
  }
  std::vector<uint32_t> of(uint32_t address, int reg_a) const {
    std::vector<uint32_t> out;
    for (const StubCall& c : calls())
      if (c.address == address) out.push_back(reg_a >= 0 ? c.cpu.a[reg_a] : c.cpu.d[7] & 0xFFFF);
    return out;
  }
};

TEST_F(EndScreensTest, ContinueScreenDrawsThenContinues) {
  ram_w16(ram::continues_setting, 3);
  frame(0x00624A);
  EXPECT_EQ(of(0x005EF0, -1), std::vector<uint32_t>{0x06FF});
  cpu().sr = 0x2000;
  frame(0x00624A);
  EXPECT_EQ(of(0x005188, 0), (std::vector<uint32_t>{0x006368, 0x006392, 0x0063A4}));
  EXPECT_EQ(of(0x005FE4, 5), (std::vector<uint32_t>{0x057FEE, 0x059A78, 0x057DF6}));
  for (const StubCall& c : calls()) {
    if (c.address == 0x005FE4) {
      EXPECT_EQ(c.cpu.sr & 0x0700, 0x0700) << "art loads with interrupts masked";
    }
  }
  EXPECT_EQ(cpu().sr, 0x2000);
  EXPECT_EQ(ram16(ram::object_table), 1);
  EXPECT_EQ(ram16(0xFFC002), 30);
  EXPECT_EQ(ram16(0xFFC006), 160);
  EXPECT_EQ(ram16(0xFFC00A), 131);
  EXPECT_EQ(ram32(0xFFC022), 0x074000u);
  EXPECT_EQ(ram16(0xFFC070), 0x7FFF);
  EXPECT_EQ(ram16(ram::mode_substate), 2);
  frame(0x00624A);  // the choice loop draws the steady or blink text and the count
  EXPECT_EQ(of(0x005188, 0).size(), 1u);
  EXPECT_EQ(of(0x005194, 0), std::vector<uint32_t>{0x073003});
  frame(0x00624A, 0x80);  // Start on continue
  EXPECT_EQ(ram16(ram::continues_setting), 2) << "one continue used at once";
  EXPECT_EQ(of(0x0045E6, 1), std::vector<uint32_t>{0x052E86});
  ram_w16(ram::palette_scripts, 1);
  frame(0x00624A);
  EXPECT_EQ(of(0x005194, 0), std::vector<uint32_t>{0x073002}) << "the lowered count during the fade";
  EXPECT_EQ(ram16(ram::stage_end_status), 0);
  ram_w16(ram::palette_scripts, 0);
  frame(0x00624A);
  EXPECT_EQ(ram16(ram::stage_end_status), 1);
}

TEST_F(EndScreensTest, ToggleAndGiveUp) {
  ram_w16(ram::mode_substate, 2);
  ram_w16(ram::continues_setting, 0x13);
  frame(0x00624A, 0x04);  // Left
  EXPECT_EQ(ram16(ram::continue_cursor), 1);
  EXPECT_EQ(of(0x005EF0, -1), std::vector<uint32_t>{0x04F2});
  EXPECT_EQ(ram32(0xFFC022), 0x075000u);
  EXPECT_EQ(ram8(0xFFC01A), 0x00);
  EXPECT_EQ(of(0x005194, 0), std::vector<uint32_t>{0x073003}) << "only the low four bits of the count";
  frame(0x00624A, 0x08);  // Right
  EXPECT_EQ(ram16(ram::continue_cursor), 0);
  EXPECT_EQ(of(0x005EF0, -1), std::vector<uint32_t>{0x04F1});
  frame(0x00624A, 0x08);
  frame(0x00624A, 0x80);  // Start on give up
  EXPECT_EQ(ram16(ram::stage_end_status), 2);
  EXPECT_TRUE(of(0x0045E6, 1).empty()) << "no closing script";
  EXPECT_EQ(ram16(ram::continues_setting), 0x13);
}

TEST_F(EndScreensTest, HeldActionButtonStopsTheBlink) {
  ram_w16(ram::mode_substate, 2);
  for (uint16_t fc : {0, 4}) {
    ram_w16(ram::frame_counter, fc);
    frame(0x00624A, 0, 0x40);
    EXPECT_EQ(of(0x005188, 0), std::vector<uint32_t>{0x071000}) << fc;
    ram_w16(0xFFC01E, 9);
    frame(0x00624A, 0, 0x40);
    EXPECT_EQ(ram16(0xFFC01E), 0) << "the animation stays at the start of its script";
  }
  ram_w16(ram::frame_counter, 4);
  frame(0x00624A);
  EXPECT_EQ(of(0x005188, 0), std::vector<uint32_t>{0x071004});
}

TEST_F(EndScreensTest, GameOverHoldsFiveHundredTwelveFramesOrUntilStart) {
  ram_w16(ram::palette_scripts, 0);
  frame(0x0065F4);
  EXPECT_EQ(ram16(ram::mode_substate), 2) << "state 1 runs in the same frame";
  EXPECT_EQ(ram16(ram::palette_target), 0x08A8);
  EXPECT_EQ(ram16(0xFFF3BE), 0x08A8);
  frame(0x0065F4);
  EXPECT_EQ(of(0x005EF0, -1), std::vector<uint32_t>{0x04F1});
  frame(0x0065F4);
  EXPECT_EQ(ram16(ram::screen_timer), 512);
  EXPECT_EQ(ram32(0xFFC022), 0x006878u);
  EXPECT_EQ(of(0x0045E6, 1), std::vector<uint32_t>{0x006880});
  int frames = 0;
  while (ram16(ram::mode_substate) == 4 && frames < 1000) {
    frame(0x0065F4);
    ++frames;
  }
  EXPECT_EQ(frames, 513);
  EXPECT_EQ(of(0x0045E6, 1), std::vector<uint32_t>{0x052E86});
  ram_w16(ram::palette_scripts, 1);
  frame(0x0065F4);
  EXPECT_EQ(ram16(ram::stage_end_status), 0);
  ram_w16(ram::palette_scripts, 0);
  frame(0x0065F4);
  EXPECT_EQ(ram16(ram::stage_end_status), 1);

  ram_w16(ram::mode_substate, 4);
  ram_w16(ram::screen_timer, 300);
  frame(0x0065F4, 0x80);
  EXPECT_EQ(ram16(ram::mode_substate), 5) << "Start closes at once";
}

}  // namespace
