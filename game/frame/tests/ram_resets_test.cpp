// RAM resets and the menu set-up: exactly the documented ranges change, and
// the objects and calls come out as the menu screen needs them.
#include <cstring>

#include "game_routines.h"
#include "game/common/entries.h"
#include "game/common/ram_map.h"
#include "game/common/slots.h"
#include "game/testing/game_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Fixture for the menu set-up and RAM reset routines. It runs them as native code and stubs their
// graphics and object callees, so those callees show up only as recorded calls. It fills work RAM
// with 0xA5 so that any byte a routine writes stands out against the pattern.
class RamResetsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::mode_menu_cursor_init, mode_menu_cursor_init}, {at::mode_menu_cursor_place, mode_menu_cursor_place}, {at::util_clear_game_ram, util_clear_game_ram},
              {at::util_clear_objects, util_clear_objects}, {at::util_reset_for_new_game, util_reset_for_new_game}, {at::util_reset_score, util_reset_score},
              {at::mode_menu_screen_setup, mode_menu_screen_setup}});
    stub(at::gfx_clear_vram);  // gfx_clear_vram
    stub(at::obj_clear_slot_a1);  // obj_clear_slot_a1
    stub(at::scroll_set_geometry);  // scroll_set_geometry
    stub(at::decomp_to_vram);  // decomp_to_vram
    stub(at::gfx_dma_clear_plane_a);  // gfx_dma_clear_plane_a
    // The text stub overwrites D0. The D0 of 3 checked after the menu set-up must therefore be
    // written by the routine after its last text call, not left over from before it.
    stub(at::gfx_draw_text_plain, [] { g_machine.cpu.d[0] = 0x12345678; });  // gfx_draw_text_plain, clobbering D0
    install();
    std::memset(g_machine.m68k_ram, 0xA5, WORK_RAM_SIZE);
  }
};

TEST_F(RamResetsTest, ClearsTouchOnlyTheirRanges) {
  // Each case gives an entry and the inclusive range it must zero. Both entries are also expected
  // to zero the object table, so clearing game RAM includes the object clear.
  struct Case { uint32_t entry; uint32_t first, last; } cases[] = {
      {at::util_clear_objects, ram::object_table, 0xFFDFFF}, {at::util_clear_game_ram, 0xFFB080, 0xFFB97F}};
  for (const Case& c : cases) {
    // The RAM is refilled for each case so the second case does not start from the zeros left by
    // the first.
    std::memset(g_machine.m68k_ram, 0xA5, WORK_RAM_SIZE);
    RamSnapshot before = ram_snapshot();
    call(c.entry);
    for (uint32_t a = c.first; a <= c.last; a += 4) ASSERT_EQ(ram32(a), 0u) << std::hex << a;
    for (uint32_t a = ram::object_table; a <= 0xFFDFFF; a += 4) ASSERT_EQ(ram32(a), 0u) << "objects cleared too";
    // The band at $FFFDF0–$FFFDFF is excused from the snapshot comparison in every test here that
    // compares snapshots.
    auto outside = ram_changes_outside(before, {{c.first, c.last}, {ram::object_table, 0xFFDFFF}, {0xFFFDF0, 0xFFFDFF}});
    EXPECT_TRUE(outside.empty()) << std::hex << outside.front();
    // Both entries leave the same A0 and D0 on exit, so callers may see these registers changed in
    // the same way by either one.
    EXPECT_EQ(cpu().a[0], 0xFFFFE000u);
    EXPECT_EQ(cpu().d[0] & 0xFFFF, 0xFFFFu);
  }
  // These four bytes lie just below $FFB080, the first address the game RAM clear zeroes, so they
  // show the clear does not reach below its start.
  EXPECT_EQ(ram32(0xFFB07C), 0xA5A5A5A5u) << "frame counter, mode and pads kept";
  EXPECT_EQ(ram32(ram::box_list_hurts_player), 0xA5A5A5A5u) << "box lists kept";
}

// The allowed range covers both the game RAM clear and the object clear, while gfx_clear_vram is
// the only stubbed callee reached. Lives sit in that range but must keep the 0xA5 fill.
TEST_F(RamResetsTest, ResetForNewGameClearsScoreAndSetsTheExtraLife) {
  RamSnapshot before = ram_snapshot();
  call(at::util_reset_for_new_game);
  EXPECT_EQ(call_addresses(), std::vector<uint32_t>{at::gfx_clear_vram});
  EXPECT_EQ(ram32(ram::top_score), 0u);
  EXPECT_EQ(ram32(ram::score), 0u);
  EXPECT_EQ(ram32(ram::extra_life_score), 0x00020000u);
  EXPECT_EQ(ram8(ram::lives), 0xA5) << "lives untouched";
  // A0 is left pointing at extra_life_score, so that value is written through A0 and is the
  // routine's last store.
  EXPECT_EQ(cpu().a[0], (0xFF000000u | ram::extra_life_score));
  EXPECT_TRUE(ram_changes_outside(before, {{0xFFB080, 0xFFDFFF}, {ram::top_score, ram::extra_life_score + 3}, {0xFFFDF0, 0xFFFDFF}}).empty());
}

// The ROM words at $A3A and $A3C are the cursor Y positions for menu indexes 0 and 1. Init places
// the cursor at index 0 (Y $90), and placing it again with index 1 moves it to $A0.
TEST_F(RamResetsTest, CursorInitBuildsSlotTwoAndPlacesIt) {
  rom_w16(0x000A3A, 0x0090);
  rom_w16(0x000A3C, 0x00A0);
  ram_w16(ram::vdp_mode3_shadow, 0x8B03);
  ram_w16(ram::game_mode_step, 7);
  call(at::mode_menu_cursor_init);
  EXPECT_EQ(log(), (std::vector<DevAccess>{{'W', 0xC00004, 0x8B03}}));
  ASSERT_EQ(calls().size(), 1u);
  // The single stubbed call receives A1 as the sign-extended short address of the first pool slot,
  // which is the slot the cursor object is then built in.
  EXPECT_EQ(calls()[0].cpu.a[1], (0xFF000000u | slot::address(slot::POOL_FIRST)));
  EXPECT_EQ(ram16(slot::address(slot::POOL_FIRST) + obj::type), 1);
  EXPECT_EQ(ram16(slot::address(slot::POOL_FIRST) + obj::x), 0x50);
  EXPECT_EQ(ram16(slot::address(slot::POOL_FIRST) + obj::y), 0x90);
  EXPECT_EQ(ram16(slot::address(slot::POOL_FIRST) + obj::frame), 0x11);
  EXPECT_EQ(ram8(slot::address(slot::POOL_FIRST) + obj::palette_override), 0x80);
  EXPECT_EQ(ram16(ram::menu_index), 0);
  EXPECT_EQ(ram16(ram::screen_timer), 0x100);
  EXPECT_EQ(ram16(ram::game_mode_step), 8);
  ram_w16(ram::menu_index, 1);
  call(at::mode_menu_cursor_place);
  EXPECT_EQ(ram16(slot::address(slot::POOL_FIRST) + obj::y), 0xA0);
  // D0 ends as index times two, the word offset used to pick the table entry: index 1 gives 2,
  // which reads $A3C and yields $A0.
  EXPECT_EQ(cpu().d[0] & 0xFFFF, 2u);
}

TEST_F(RamResetsTest, MenuScreenDrawsThreeTextsInOrderAndLeavesD0AtThree) {
  rom_w16(0x001702, 0x0011);
  rom_w16(0x001704, 0x0022);
  rom_w16(0x001706, 0x0033);
  call(at::mode_menu_screen_setup);
  std::vector<uint32_t> texts;
  // Only calls to the text stub are collected, and D7 at each such call holds the text id. The
  // order must follow the three ROM words at $1702, $1704 and $1706.
  for (const StubCall& c : calls())
    if (c.address == at::gfx_draw_text_plain) texts.push_back(c.cpu.d[7] & 0xFFFF);
  EXPECT_EQ(texts, (std::vector<uint32_t>{0x11, 0x22, 0x33}));
  EXPECT_EQ(cpu().d[0], 3u);
  EXPECT_EQ(cpu().a[1], (0xFF000000u | slot::address(slot::POOL_FIRST + 1)));
  EXPECT_EQ(ram16(ram::screen_width_request), 2);
  EXPECT_EQ(ram16(ram::scroll_geometry), 1);
  EXPECT_EQ(ram32(slot::address(slot::POOL_FIRST + 1) + obj::anim_script), 0x0002F6FAu);
  EXPECT_EQ(ram16(slot::address(slot::POOL_FIRST + 1) + obj::y), 0xC0);
  EXPECT_EQ(ram32(slot::address(slot::POOL_FIRST) + obj::anim_timer), 0u);
  // The decompression is the second recorded call. A4 holds the VRAM destination, A5 the source
  // and A6 the work buffer.
  const StubCall& decomp = calls()[1];
  EXPECT_EQ(decomp.address, at::decomp_to_vram);
  EXPECT_EQ(decomp.cpu.a[4], 0xE000u);
  EXPECT_EQ(decomp.cpu.a[5], 0x053ACEu);
  EXPECT_EQ(decomp.cpu.a[6], 0xFFFF0000u);
  // The first device access is a VDP control-port write, made before any of the stubbed drawing.
  EXPECT_EQ(log().front(), (DevAccess{'W', 0xC00004, 0x8C81}));
}

}  // namespace VXM_TEST_FILE
}  // namespace
