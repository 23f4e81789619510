// New-game and demo set-up: the values each sets, the demo order, and the
// address hook before the new game's RAM clear.
#include "game_routines.h"
#include "game/common/entries.h"
#include "game/common/ram_map.h"
#include "game/testing/game_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Tests the new-game setup and the demo setup by running mode_new_game and mode_demo_setup with
// their helpers stubbed. The difficulty-option stub turns D0 into difficulty, lives and continues
// settings, so each test can read back which option the routine passed. SetUp also writes the ROM
// tables of stage ids and options for demos 0 to 3, which mode_demo_setup indexes by the new demo
// number.
class GameSetupTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::mode_new_game, mode_new_game}, {at::mode_advance, mode_advance}, {at::mode_restart_step, mode_restart_step},
              {at::mode_demo_setup, mode_demo_setup}});
    stub(at::util_clear_game_ram);  // util_clear_game_ram
    stub(at::util_reset_for_new_game);  // util_reset_for_new_game
    // util_apply_difficulty_option: difficulty D0, lives 3 + D0, continues D0.
    stub(at::util_apply_difficulty_option, [] {
      uint32_t option = g_machine.cpu.d[0] & 0xFFFF;
      ram_w16(ram::difficulty, option);
      ram_w16(ram::lives_setting, 3 + option);
      ram_w16(ram::continues_setting, option);
    });
    install();
    rom_bytes(0x000B7C, {0x00, 0x10, 0x00, 0x11, 0x00, 0x12, 0x00, 0x13});  // stage ids of demos 0-3
    rom_bytes(0x000B84, {0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03});  // their options
  }
};

TEST_F(GameSetupTest, NewGameFromTheOption) {
  for (uint16_t option = 0; option < 4; ++option) {
    ram_w16(ram::game_mode, 3);
    ram_w16(ram::difficulty_option, option);
    // Nonzero starting values for mode_step, the retry count, demo_active and game_mode_step show
    // the routine clears them.
    ram_w32(ram::mode_step, 0x00050006);
    ram_w16(ram::stage_retry_count, 4);
    ram_w16(ram::demo_active, 1);
    ram_w16(ram::game_mode_step, 9);
    call(at::mode_new_game);
    EXPECT_EQ(ram16(ram::stage_id), 0x2C);
    EXPECT_EQ(ram16(ram::difficulty), option);
    EXPECT_EQ(ram16(ram::lives), 3 + option - 1) << "one life less than the setting";
    EXPECT_EQ(ram16(ram::start_health), 0x3F);
    EXPECT_EQ(ram16(ram::stage_retry_count), 0);
    EXPECT_EQ(ram16(ram::demo_active), 0);
    EXPECT_EQ(ram32(ram::mode_step), 0u);
    EXPECT_EQ(ram16(ram::screen_width_request), 2);
    EXPECT_EQ(ram16(ram::game_mode), 4);
    EXPECT_EQ(ram16(ram::game_mode_step), 0) << "mode_advance restarts the step";
    // calls() is not cleared between iterations, so back() is this iteration's last stub call,
    // whose D0 carries the option.
    EXPECT_EQ(calls().back().cpu.d[0] & 0xFFFF, option);
  }
  // The first stub call of the whole test returns to 0x000A9A inside mode_new_game.
  EXPECT_EQ(calls()[0].return_pc, 0x000A9Au);
}

TEST_F(GameSetupTest, DemoOrderWithAndWithoutTheOwnRecording) {
  // Without an own recording demos cycle 0 to 3, and 3 wraps to 0. With one, 3 goes to 4, which
  // uses recording_stage_id 0x77, and 4 wraps to 0. Out-of-range values 0x0123 and 0xFFFF also
  // restart at 0 with stage 0x10.
  struct Case { uint16_t before; uint8_t own; uint16_t after; uint16_t stage; } cases[] = {
      {0, 0, 1, 0x11}, {2, 0, 3, 0x13}, {3, 0, 0, 0x10}, {3, 1, 4, 0x77}, {4, 1, 0, 0x10}, {0x0123, 1, 0, 0x10},
      {0xFFFF, 0, 0, 0x10}};
  for (const Case& c : cases) {
    ram_w16(ram::game_mode, 6);
    ram_w16(ram::demo_number, c.before);
    ram_w8(ram::demo_own_available, c.own);
    ram_w16(ram::recording_stage_id, 0x77);
    ram_w16(ram::recording_difficulty, 2);
    ram_w16(ram::lives, 0x0005);
    ram_w16(ram::stage_retry_count, 3);
    call(at::mode_demo_setup);
    EXPECT_EQ(ram16(ram::demo_number), c.after) << c.before << " own " << int(c.own);
    EXPECT_EQ(ram16(ram::stage_id), c.stage);
    EXPECT_EQ(ram16(ram::demo_active), 1);
    EXPECT_EQ(ram16(ram::game_mode), 7);
    EXPECT_EQ(ram16(ram::lives), 5) << "lives as the last game left them";
    EXPECT_EQ(ram16(ram::stage_retry_count), 3);
    // Demo 4 takes recording_difficulty directly and sets lives setting 1 and continues 0 instead
    // of using the option table.
    if (c.after == 4) {
      EXPECT_EQ(ram16(ram::difficulty), 2) << "the recording's difficulty, no option table";
      EXPECT_EQ(ram16(ram::lives_setting), 1);
      EXPECT_EQ(ram16(ram::continues_setting), 0);
    } else {
      EXPECT_EQ(ram16(ram::difficulty), c.after) << "option of the demo";
    }
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
