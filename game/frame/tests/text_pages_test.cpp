// Text pages: the decoder's output for each item kind, the extra cells, the
// hold time and the ways the page ends.
#include <vector>

#include "game_routines.h"
#include "game/common/entries.h"
#include "game/common/ram_map.h"
#include "game/testing/game_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Fixture for the text page routines. A dispatcher picks the step from mode_substate: 0 is init, 1
// decode and draw, 2 wait, and 3 exit, with every callee stubbed.
class TextPagesTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::text_page_dispatch, text_page_dispatch}, {at::text_page_init, text_page_init}, {at::text_page_draw, text_page_draw},
              {at::text_page_wait, text_page_wait}, {at::text_page_exit, text_page_exit}, {at::text_page_stub_return, text_page_stub_return}});
    for (uint32_t a : {at::util_clear_objects, at::pal_clear_scripts, at::snd_stop_music, at::actor_delete_group_d500, at::raster_off, at::scroll_reset_mode, at::cam_reset, at::pal_clear_buffer,
                       at::pal_upload, at::decomp_to_vram, at::gfx_fill_plane_b_top, at::gfx_draw_tile_strings, at::pal_start_script, at::pal_start_script_at, at::gfx_draw_cell, at::snd_request,
                       at::actor_spawn_type381, at::actor_clear_palette_target})
      stub(a);
    install();
    rom_bytes(0x0127AA, {0x00, 0x08, 0x00, 0xC2, 0x02, 0x10, 0x02, 0x50});
    // This is the cell table, four bytes per entry. Page 3 picks entry 3, whose words $0103 and
    // $0203 reach gfx_draw_cell as $E103 and $E203.
    for (uint32_t i = 0; i < 8; ++i) {
      rom_w16(0x012966 + 4 * i, 0x0100 + i);
      rom_w16(0x012968 + 4 * i, 0x0200 + i);
    }
  }
  // Page 3's source at $012E00.
  void page_source(const std::vector<uint8_t>& bytes) {
    // Page 3 reads entry 2 of the word table at $01285E, so the table is indexed by page minus
    // one. The stored offset is relative to the table's base.
    rom_w16(0x01285E + 2 * 2, 0x012E00 - 0x01285E);
    rom_bytes(0x012E00, bytes);
    ram_w16(ram::text_page_index, 3);
  }
  std::vector<uint8_t> text(size_t n) {
    std::vector<uint8_t> out;
    // The decoder's output starts at the picture_timer address, so the decoded page is read back
    // from there.
    for (size_t i = 0; i < n; ++i) out.push_back(ram8(ram::picture_timer + static_cast<uint32_t>(i)));
    return out;
  }
  void frame(uint8_t pressed = 0) {
    ram_w8(ram::pad_pressed, pressed);
    // Calls are cleared first so each frame's recorded calls belong to that frame alone.
    clear_calls();
    call(at::text_page_dispatch);
  }
};

TEST_F(TextPagesTest, DecodesEachItemKind) {
  // Each line is two header bytes, an item byte written with bit 7 set, and a count byte. Bit 7 of
  // the count means a descending run, its low four bits give the length and one start byte
  // follows. A count of 0 copies literal bytes up to $FE. $FF ends the page; otherwise $FE is
  // written and the next line's header follows.
  struct Case { std::vector<uint8_t> source, decoded; } cases[] = {
      {{1, 2, 0x00, 0x05, 0x10, 0xFF}, {1, 2, 0x80, 0x10, 0x11, 0x12, 0x13, 0x14, 0xFF}},
      {{1, 2, 0x20, 0x83, 0x10, 0xFF}, {1, 2, 0xA0, 0x10, 0x0F, 0x0E, 0xFF}},
      {{1, 2, 0x80, 0xF2, 0x01, 0xFF}, {1, 2, 0x80, 0x01, 0x00, 0xFF}},         // bits 4-6 ignored
      {{1, 2, 0x00, 0x03, 0xFE, 0xFF}, {1, 2, 0x80, 0xFE, 0xFF, 0x00, 0xFF}},   // 8-bit wrap
      {{4, 5, 0x06, 0x00, 0x41, 0x42, 0xFE, 0xFF}, {4, 5, 0x86, 0x41, 0x42, 0xFF}},
      {{1, 2, 0x00, 0x90, 0x33, 0xFF}, {1, 2, 0x80, 0xFF}},                     // descending run of 0: nothing
      {{1, 2, 0x00, 0x02, 0x30, 7, 8, 0x00, 0x00, 0x61, 0xFE, 0xFF},
       {1, 2, 0x80, 0x30, 0x31, 0xFE, 7, 8, 0x80, 0x61, 0xFF}},
  };
  for (const Case& c : cases) {
    // Thirty-two bytes are prefilled with 0xEE so that any write past the end marker is caught.
    for (uint32_t i = 0; i < 32; ++i) ram_w8(ram::picture_timer + i, 0xEE);
    page_source(c.source);
    ram_w16(ram::mode_substate, 1);
    frame();
    EXPECT_EQ(text(c.decoded.size()), c.decoded);
    EXPECT_EQ(ram8(ram::picture_timer + static_cast<uint32_t>(c.decoded.size())), 0xEE) << "nothing past the end marker";
  }
}

TEST_F(TextPagesTest, DrawStartsScriptsCellsSoundAndTimer) {
  page_source({1, 2, 0, 1, 0x10, 0xFF});
  ram_w16(ram::mode_substate, 1);
  frame();
  std::vector<uint32_t> cells;
  for (const StubCall& c : calls())
    if (c.address == at::gfx_draw_cell) cells.push_back(c.cpu.d[7] & 0xFFFF);
  EXPECT_EQ(cells, (std::vector<uint32_t>{0xE103, 0xE203})) << "index & 7, without the page's - 1";
  // Drawing sets the hold timer to 540 and moves to the wait step. The last recorded call is given
  // $06A1 in D7.
  EXPECT_EQ(ram16(ram::text_page_timer), 540);
  EXPECT_EQ(ram16(ram::mode_substate), 2);
  EXPECT_EQ(calls().back().cpu.d[7] & 0xFFFF, 0x06A1u);
}

TEST_F(TextPagesTest, WaitsFiveHundredFortyOneFramesUnlessAnActionButton) {
  ram_w16(ram::mode_substate, 2);
  ram_w16(ram::text_page_timer, 540);
  int frames = 0;
  // The timer counts down once per frame and the page ends when it goes below 0. Entry values 540
  // down to 0, and then the drop to -1, take 541 frames. The limit of 1000 stops the loop if the
  // page never ends.
  while (ram16(ram::mode_substate) == 2 && frames < 1000) {
    frame(frames % 2 ? 0x80 : 0x0F);  // Start and directions never end the page
    ++frames;
  }
  EXPECT_EQ(frames, 541);

  // Each action button ends the page, and so does the timer going below 0:
  // every script stops, the palette target is cleared, the closing script
  // and its sound start, and the exit runs in the same frame.
  struct Case {
    uint8_t pressed;
    uint16_t timer;
    bool ends;
  } cases[] = {{0x10, 540, true}, {0x20, 540, true}, {0x40, 540, true}, {0x8F, 0, true}, {0x8F, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << int{c.pressed} << " timer " << c.timer);
    ram_w16(ram::mode_substate, 2);
    ram_w16(ram::text_page_timer, c.timer);
    ram_w16(ram::palette_scripts, 0);
    ram_w16(ram::mode_step, 1);
    cpu().a[1] = 0xFFFFC000;
    frame(c.pressed);
    if (!c.ends) {
      // Even a frame that does not end the page spawns the type-381 actor.
      EXPECT_EQ(call_addresses(), std::vector<uint32_t>{at::actor_spawn_type381});
      EXPECT_EQ(ram16(ram::text_page_timer), 0);
      EXPECT_EQ(ram16(ram::mode_substate), 2);
      continue;
    }
    // The pal_start_script stub leaves palette_scripts at 0. This lets the exit step run in the
    // same frame, right after the closing script and its sound.
    EXPECT_EQ(call_addresses(),
              (std::vector<uint32_t>{at::actor_spawn_type381, at::pal_clear_scripts, at::actor_clear_palette_target,
                                     at::pal_start_script, at::snd_request, at::util_clear_objects,
                                     at::pal_clear_scripts, at::cam_reset}));
    EXPECT_EQ(calls_at(at::pal_start_script).back().cpu.a[1], 0x00013482u);
    EXPECT_EQ(calls_at(at::snd_request).back().cpu.d[7] & 0xFFFF, 0x06E0u);
    // mode_step advances by one and mode_substate returns to 0, ready for the next mode's init.
    EXPECT_EQ(ram16(ram::mode_step), 2);
    EXPECT_EQ(ram16(ram::mode_substate), 0);
  }
}

// The exit step does nothing while palette_scripts is non-zero. Once it reaches 0, the step clears
// up and advances mode_step.
TEST_F(TextPagesTest, ExitWaitsForTheClosingScript) {
  ram_w16(ram::mode_substate, 3);
  ram_w16(ram::mode_step, 1);
  ram_w16(ram::palette_scripts, 1);
  frame();
  EXPECT_EQ(ram16(ram::mode_substate), 3);
  EXPECT_TRUE(calls().empty());
  ram_w16(ram::palette_scripts, 0);
  frame();
  EXPECT_EQ(ram16(ram::mode_substate), 0);
  EXPECT_EQ(ram16(ram::mode_step), 2);
}

TEST_F(TextPagesTest, InitLoadsFourArtsAndAdvances) {
  ram_w32(ram::surface_level, 0x01234567);
  ram_w32(ram::anim_a_script, 0x00045678);
  ram_w16(ram::camera_mode, 3);
  // mode_substate is not set here, so it starts at 0 and the dispatcher runs the init step.
  frame();
  EXPECT_EQ(call_addresses(),
            (std::vector<uint32_t>{at::util_clear_objects, at::pal_clear_scripts, at::snd_stop_music,
                                   at::actor_delete_group_d500, at::raster_off, at::scroll_reset_mode, at::cam_reset,
                                   at::pal_clear_buffer, at::pal_upload, at::decomp_to_vram, at::decomp_to_vram,
                                   at::decomp_to_vram, at::decomp_to_vram, at::gfx_fill_plane_b_top}));
  // Source, destination (a short address: $C000 sign-extends) and the work
  // buffer of each block.
  struct Art {
    uint32_t a5, a4;
  } arts[] = {{0x057FEE, 0x00002000}, {0x059A78, 0x00004000}, {0x0602A0, 0x00000000}, {0x057DF6, 0xFFFFC000}};
  const std::vector<StubCall>& decomps = calls_at(at::decomp_to_vram);
  ASSERT_EQ(decomps.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(decomps[i].cpu.a[5], arts[i].a5) << i;
    EXPECT_EQ(decomps[i].cpu.a[4], arts[i].a4) << i;
    EXPECT_EQ(decomps[i].cpu.a[6], 0x00FF0000u) << i;
  }
  // Only the low word of surface_level is cleared, while anim_a_script and camera_mode are zeroed
  // whole.
  EXPECT_EQ(ram32(ram::surface_level), 0x00004567u) << "only the line's pixel word";
  EXPECT_EQ(ram32(ram::anim_a_script), 0u);
  EXPECT_EQ(ram16(ram::camera_mode), 0);
  EXPECT_EQ(ram16(ram::mode_substate), 1);
  EXPECT_EQ(ram16(ram::scroll_geometry), 1);
}

}  // namespace VXM_TEST_FILE
}  // namespace
