// New-game and demo set-up: the values each sets, the demo order, and the
// address hook before the new game's RAM clear.
#include "game/frame/frame_routines.h"
#include "game/testing/game_fixture.h"

namespace {

class GameSetupTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{0x000A8E, mode_new_game}, {0x000AD0, mode_advance}, {0x000AD4, mode_restart_step},
              {0x000B00, mode_demo_setup}});
    stub(0x000C66);  // util_clear_game_ram
    stub(0x000C84);  // util_reset_for_new_game
    // util_apply_difficulty_option: difficulty D0, lives 3 + D0, continues D0.
    stub(0x005C0E, [] {
      uint32_t option = g_machine.cpu.d[0] & 0xFFFF;
      ram_w16(0xFFFB16, option);
      ram_w16(0xFFFB24, 3 + option);
      ram_w16(0xFFFB1A, option);
    });
    install();
    rom_bytes(0x000B7C, {0x00, 0x10, 0x00, 0x11, 0x00, 0x12, 0x00, 0x13});  // stage ids of demos 0-3
    rom_bytes(0x000B84, {0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03});  // their options
  }
};

TEST_F(GameSetupTest, NewGameFromTheOption) {
  for (uint16_t option = 0; option < 4; ++option) {
    ram_w16(0xFFB002, 3);
    ram_w16(0xFFFB22, option);
    ram_w32(0xFFB028, 0x00050006);
    ram_w16(0xFFB05A, 4);
    ram_w16(0xFFB008, 1);
    ram_w16(0xFFB004, 9);
    call(0x000A8E);
    EXPECT_EQ(ram16(0xFFFB12), 0x2C);
    EXPECT_EQ(ram16(0xFFFB16), option);
    EXPECT_EQ(ram16(0xFFFB0C), 3 + option - 1) << "one life less than the setting";
    EXPECT_EQ(ram16(0xFFFB14), 0x3F);
    EXPECT_EQ(ram16(0xFFB05A), 0);
    EXPECT_EQ(ram16(0xFFB008), 0);
    EXPECT_EQ(ram32(0xFFB028), 0u);
    EXPECT_EQ(ram16(0xFFB018), 2);
    EXPECT_EQ(ram16(0xFFB002), 4);
    EXPECT_EQ(ram16(0xFFB004), 0) << "mode_advance restarts the step";
    EXPECT_EQ(calls().back().cpu.d[0] & 0xFFFF, option);
  }
  EXPECT_EQ(calls()[0].return_pc, 0x000A9Au);
}

TEST_F(GameSetupTest, DemoOrderWithAndWithoutTheOwnRecording) {
  struct Case { uint16_t before; uint8_t own; uint16_t after; uint16_t stage; } cases[] = {
      {0, 0, 1, 0x11}, {2, 0, 3, 0x13}, {3, 0, 0, 0x10}, {3, 1, 4, 0x77}, {4, 1, 0, 0x10}, {0x0123, 1, 0, 0x10},
      {0xFFFF, 0, 0, 0x10}};
  for (const Case& c : cases) {
    ram_w16(0xFFB002, 6);
    ram_w16(0xFFFB18, c.before);
    ram_w8(0xFFFB1E, c.own);
    ram_w16(0xFF3A60, 0x77);
    ram_w16(0xFF3A62, 2);
    ram_w16(0xFFFB0C, 0x0005);
    ram_w16(0xFFB05A, 3);
    call(0x000B00);
    EXPECT_EQ(ram16(0xFFFB18), c.after) << c.before << " own " << int(c.own);
    EXPECT_EQ(ram16(0xFFFB12), c.stage);
    EXPECT_EQ(ram16(0xFFB008), 1);
    EXPECT_EQ(ram16(0xFFB002), 7);
    EXPECT_EQ(ram16(0xFFFB0C), 5) << "lives as the last game left them";
    EXPECT_EQ(ram16(0xFFB05A), 3);
    if (c.after == 4) {
      EXPECT_EQ(ram16(0xFFFB16), 2) << "the recording's difficulty, no option table";
      EXPECT_EQ(ram16(0xFFFB24), 1);
      EXPECT_EQ(ram16(0xFFFB1A), 0);
    } else {
      EXPECT_EQ(ram16(0xFFFB16), c.after) << "option of the demo";
    }
  }
}

}  // namespace
