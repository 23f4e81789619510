// The options screen: cursor wrap, the three items and their settings, the
// ways out, and what gets drawn.
#include <algorithm>

#include "game_routines.h"
#include "game/common/entries.h"
#include "game/common/ram_map.h"
#include "game/common/slots.h"
#include "game/testing/game_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// The options routines run for real, and drawing, sound and palette calls are stubbed. The ROM
// tables are filled with distinct values so that every pointer and setting a test sees shows which
// entry it came from.
class OptionsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::options_screen, options_screen}, {at::options_item_difficulty, options_item_difficulty}, {at::options_draw_difficulty, options_draw_difficulty},
              {at::options_draw_digit, options_draw_digit}, {at::options_apply_difficulty, options_apply_difficulty},
              {at::util_apply_difficulty_option, util_apply_difficulty_option}, {at::options_item_controls, options_item_controls},
              {at::options_draw_controls, options_draw_controls}, {at::pad_apply_button_layout, pad_apply_button_layout},
              {at::options_item_sound_test, options_item_sound_test}, {at::options_draw_sound_test, options_draw_sound_test},
              {at::options_play_sound_test, options_play_sound_test}});
    for (uint32_t a : {at::gfx_dma_clear_plane_a, at::snd_stop_music, at::pal_start_script, at::gfx_draw_tile_strings, at::gfx_draw_tile_string_cont, at::snd_request}) stub(a);
    install();
    // There is one item handler per cursor row 0 to 2. Row 3 has none.
    rom_w32(0x005B80, at::options_item_difficulty);
    rom_w32(0x005B84, at::options_item_controls);
    rom_w32(0x005B88, at::options_item_sound_test);
    // Per setting i: difficulty 10 + i, lives 5 - i, continues 3 - i, a text pointer $076000 + i,
    // and a cursor sprite y of $80 + 16i for each row.
    for (uint32_t i = 0; i < 4; ++i) {
      rom_w16(0x005C24 + 2 * i, 10 + i);  // difficulty
      rom_w16(0x005C2C + 2 * i, 5 - i);   // lives
      rom_w16(0x005C34 + 2 * i, 3 - i);   // continues
      rom_w32(0x005E00 + 4 * i, 0x076000 + i);
      rom_w16(0x005E48 + 2 * i, 0x80 + 16 * i);
    }
    // There are 25 sound-test entries $0100 + i, so the number wraps between 0 and 24.
    for (uint32_t i = 0; i < 25; ++i) rom_w16(0x005D7A + 2 * i, 0x0100 + i);
    // The digit characters come from here. For sound number 17, the scratch words hold $31 and
    // $37.
    for (uint32_t i = 0; i < 10; ++i) rom_w8(0x005E50 + i, 0x30 + i);
    // Three bytes per controls setting select the three strings at $5E74. Setting 1 reads 2, 0, 1,
    // which gives $077002, $077000 and $077001.
    rom_bytes(0x005E60, {0, 1, 2, 2, 0, 1, 1, 2, 0});
    for (uint32_t i = 0; i < 3; ++i) rom_w32(0x005E74 + 4 * i, 0x077000 + i);
    for (uint32_t i = 0; i < 16; ++i) rom_w32(0x0061E8 + 4 * i, 0x078000 + i);
    // The cases fit the applied button layout being the first byte of each three-byte row: $10 for
    // setting 0 and $40 for setting 2.
    rom_bytes(0x005E6A, {0x10, 0x20, 0x40, 0x20, 0x40, 0x10, 0x40, 0x10, 0x20});
    // Tests start in the running step. The draw test sets step 0 itself.
    ram_w16(ram::game_mode_step, 1);
  }
  void frame(uint8_t pressed) {
    ram_w8(ram::pad_pressed, pressed);
    clear_calls();
    call(at::options_screen);
  }
  // Collects A0 from each call to entry, in call order.
  std::vector<uint32_t> drawn(uint32_t entry) const {
    std::vector<uint32_t> out;
    for (const StubCall& c : calls())
      if (c.address == entry) out.push_back(c.cpu.a[0]);
    return out;
  }
};

// The draw step puts the cursor back to row 0 and moves to step 1. Difficulty option 1 sets
// difficulty 11 and draws text $076001. The five continued strings go to rows 8, 10, 13, 15 and
// 17.
TEST_F(OptionsTest, DrawFrameShowsEverythingAndResetsTheCursor) {
  ram_w16(ram::game_mode_step, 0);
  ram_w16(ram::options_cursor, 2);
  ram_w16(ram::difficulty_option, 1);
  ram_w16(ram::controls_option, 1);
  ram_w16(ram::sound_test_number, 17);
  frame(0);
  EXPECT_EQ(ram16(ram::options_cursor), 0);
  EXPECT_EQ(ram16(ram::game_mode_step), 1);
  EXPECT_EQ(drawn(at::gfx_draw_tile_strings), (std::vector<uint32_t>{0x005DAC, 0x076001, (0xFFFF0000u | ram::scratch_words)}));
  EXPECT_EQ(drawn(at::gfx_draw_tile_string_cont), (std::vector<uint32_t>{0x078004, 0x078002, 0x077002, 0x077000, 0x077001}));
  std::vector<uint32_t> rows;
  for (const StubCall& c : calls())
    if (c.address == at::gfx_draw_tile_string_cont) rows.push_back(c.cpu.d[6] & 0xFFFF);
  EXPECT_EQ(rows, (std::vector<uint32_t>{8, 10, 13, 15, 17}));
  EXPECT_EQ(ram16(ram::difficulty), 11);
  EXPECT_EQ(ram32(ram::scratch_words), 0x16148031u);
  EXPECT_EQ(ram16(ram::scratch_words + 4), 0x37FF);
}

// The cursor wraps over rows 0 to 3. The sprite's y is taken from the cursor before this frame's
// move, so it lags by one frame. A move from 0 with $03 ends on row 1.
TEST_F(OptionsTest, CursorWrapsAndTheSpriteFollowsAFrameLater) {
  struct Step { uint8_t pressed; uint16_t cursor, sprite_y; } steps[] = {
      {0x01, 3, 0x80}, {0x02, 0, 0xB0}, {0x03, 1, 0x80}, {0x00, 1, 0x90}};
  for (const Step& s : steps) {
    frame(s.pressed);
    EXPECT_EQ(ram16(ram::options_cursor), s.cursor) << int(s.pressed);
    EXPECT_EQ(ram16(slot::address(slot::POOL_FIRST) + obj::y), s.sprite_y);
  }
  EXPECT_EQ(ram16(slot::address(slot::POOL_FIRST) + obj::x), 48);
  EXPECT_EQ(ram8(slot::address(slot::POOL_FIRST) + obj::palette_override), 0x80);
}

// $04 steps a setting down and $08 steps it up, each wrapping. $0C from 1 gives 0. Lives and the
// button layout follow the new difficulty and controls in the same frame.
TEST_F(OptionsTest, ItemsStepTheirSettingsAndWrap) {
  struct Case { uint16_t cursor; uint32_t setting; uint16_t before; uint8_t pressed; uint16_t after; } cases[] = {
      {0, ram::difficulty_option, 0, 0x04, 3}, {0, ram::difficulty_option, 3, 0x08, 0}, {0, ram::difficulty_option, 1, 0x0C, 0},
      {1, ram::controls_option, 0, 0x04, 2}, {1, ram::controls_option, 2, 0x08, 0},
      {2, ram::sound_test_number, 0, 0x04, 24}, {2, ram::sound_test_number, 24, 0x08, 0}, {2, ram::sound_test_number, 7, 0x00, 7}};
  for (const Case& c : cases) {
    ram_w16(ram::options_cursor, c.cursor);
    ram_w16(c.setting, c.before);
    frame(c.pressed);
    EXPECT_EQ(ram16(c.setting), c.after) << c.cursor << " " << c.before << " " << int(c.pressed);
    if (c.cursor == 0) {
      EXPECT_EQ(ram16(ram::lives_setting), 5 - c.after) << "lives follow at once";
    }
    if (c.cursor == 1) {
      EXPECT_EQ(ram8(ram::button_layout), c.after == 0 ? 0x10 : 0x40) << "button layout applied";
    }
  }
}

// Stepping the number from 5 to 6 stops the music without playing anything. $20 then plays entry 6
// ($0106) as the only call.
TEST_F(OptionsTest, SoundTestStopsMusicOnChangeAndPlaysOnAnAction) {
  ram_w16(ram::options_cursor, 2);
  ram_w16(ram::sound_test_number, 5);
  frame(0x08);
  std::vector<uint32_t> addresses = call_addresses();
  EXPECT_NE(std::find(addresses.begin(), addresses.end(), at::snd_stop_music), addresses.end());
  EXPECT_TRUE(std::find(addresses.begin(), addresses.end(), at::snd_request) == addresses.end());
  frame(0x20);
  ASSERT_EQ(call_addresses(), std::vector<uint32_t>{at::snd_request});
  EXPECT_EQ(calls()[0].cpu.d[7] & 0xFFFF, 0x0106u);
}

// Start leaves from any row, even with $01 also pressed. On row 3, $10 or $40 leaves too, but $10
// on row 0 does not. A move off row 2 leaves the request at 0.
TEST_F(OptionsTest, WaysOut) {
  struct Case { uint16_t cursor; uint8_t pressed; uint16_t exit; } cases[] = {
      {0, 0x80, 1}, {1, 0x81, 1}, {3, 0x10, 1}, {3, 0x40, 1}, {0, 0x10, 0}, {3, 0x00, 0}, {2, 0x02, 0}};
  for (const Case& c : cases) {
    ram_w16(ram::options_cursor, c.cursor);
    ram_w16(ram::mode_exit_request, 0);
    frame(c.pressed);
    EXPECT_EQ(ram16(ram::mode_exit_request), c.exit) << c.cursor << " " << int(c.pressed);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
