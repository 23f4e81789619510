// Stage set-up routines: the chain's entry points, the early entry, the row
// of objects and a held player, with the decoders and slot clears as
// recording stand-ins.
#include <gtest/gtest.h>

#include "game/testing/game_kit.h"

void stage_setup_alt_layout_anim_early();
void stage_setup_alt_layout_anim();
void stage_setup_object_row();
void stage_setup_palette_script();
void stage_setup_chain_object();
void stage_setup_chain_scroll13();
void stage_setup_chain_art();
void stage_setup_chain_tail();
void stage_setup_held_no_player();

namespace {
namespace VXM_TEST_FILE {

class StageSetupTest : public GameTest {
 protected:
  std::vector<uint32_t> art;  // the sources decoded to VRAM
  void SetUp() override {
    GameTest::SetUp();
    image();
    routines({{at::stage_setup_alt_layout_anim_early, stage_setup_alt_layout_anim_early},
              {at::stage_setup_alt_layout_anim, stage_setup_alt_layout_anim},
              {at::stage_setup_object_row, stage_setup_object_row},
              {at::stage_setup_palette_script, stage_setup_palette_script},
              {at::stage_setup_chain_object, stage_setup_chain_object},
              {at::stage_setup_chain_scroll13, stage_setup_chain_scroll13},
              {at::stage_setup_chain_art, stage_setup_chain_art},
              {at::stage_setup_chain_tail, stage_setup_chain_tail},
              {at::stage_setup_held_no_player, stage_setup_held_no_player}});
    stub(at::decomp_to_vram, [this] {
      art.push_back(cpu().a[5]);
      cpu().a[0] = CLOBBER;
    });
    stub(at::decomp_lzss_skip_size, [this] { cpu().a[0] = CLOBBER; });
    stub(at::pal_start_script_at);
    stub(at::cam_reset);
    stub(at::gfx_fill_plane_a_top);
    stub(at::obj_clear_a2_keep, [this] {  // clears 80 bytes and returns D0-D7 as 0
      for (int i = 0; i < 80; i += 2) ram_w16(cpu().a[2] + i, 0);
      for (uint32_t& d : cpu().d) d = 0;
    });
    stand_in_services(SVC_SLOT_CLEARS);
    install();
  }
};

TEST_F(StageSetupTest, EachChainEntryRunsItsStepsToTheEnd) {
  struct Case {
    uint32_t entry;
    uint32_t type;  // written into slot 2 (0: none)
    uint32_t scroll_mode;
    std::vector<uint32_t> art;
  } cases[] = {
      {at::stage_setup_chain_object, 0xD2, 13, {0x09DE30}},
      {at::stage_setup_chain_scroll13, 0, 13, {0x09DE30}},
      {at::stage_setup_chain_art, 0, 7, {0x09DE30}},
      {at::stage_setup_chain_tail, 0, 7, {}},
      {at::stage_setup_palette_script, 0xD1, 13, {0x09E954}},  // the end without the chain's art
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    art.clear();
    ram_w16(slot::address(2), 0);
    ram_w16(ram::scroll_mode, 7);
    ram_w32(ram::plane_b_x, 0x12345678);
    cpu().a[0] = 0x00040000;
    call(c.entry);
    EXPECT_EQ(ram16(slot::address(2)), c.type);
    EXPECT_EQ(ram16(ram::scroll_mode), c.scroll_mode);
    EXPECT_EQ(art, c.art);
    EXPECT_EQ(ram32(ram::anim_a_script), 0x0034E0u);
    EXPECT_EQ(ram32(ram::plane_b_x), 0u);
    EXPECT_EQ(cpu().a[7], 0xFFFFFE00u);
  }
}

TEST_F(StageSetupTest, TheEarlyEntryKeepsTheScrollModeAndDividesD4) {
  struct Case {
    uint32_t entry;
    uint16_t divisor;
    uint32_t d4_after, scroll_mode;
  } cases[] = {
      {at::stage_setup_alt_layout_anim, 7, 100, 5},
      {at::stage_setup_alt_layout_anim_early, 7, (2u << 16) | 14, 9},
      {at::stage_setup_alt_layout_anim_early, 0, 100, 9},  // no exception, D4 unchanged
  };
  for (const Case& c : cases) {
    image().word(0x0031FC, c.divisor);
    ram_w16(ram::scroll_mode, 9);
    ram_w16(ram::scroll_mode_step, 3);
    cpu().d[4] = 100;
    cpu().d[5] = 0x01;
    call(c.entry);
    EXPECT_EQ(cpu().d[4], c.d4_after);
    EXPECT_EQ(ram16(ram::scroll_mode), c.scroll_mode);
    EXPECT_EQ(ram16(ram::scroll_mode_step), 0u);
    EXPECT_EQ(ram32(ram::layout_ptr), ram::alt_layout);
    EXPECT_EQ(cpu().d[5] & 0xFF, c.entry == at::stage_setup_alt_layout_anim ? 0x01u : 0xB9u);
  }
}

TEST_F(StageSetupTest, ObjectRowAndHeldPlayer) {
  call(at::stage_setup_object_row);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(slot_get(8 + i, obj::type), 0xBAu);
    EXPECT_EQ(slot_x(8 + i), 128 + 64 * i);
    EXPECT_EQ(slot_get(8 + i, obj::y), 0x0A600000u);
  }
  EXPECT_EQ(slot_get(13, obj::type), 0u);
  EXPECT_EQ(ram16(ram::scroll_mode), 13u);

  SlotBuilder(0).type(1).field(obj::hidden, 1).field(obj::x_min, 8);
  ram_w8(slot::address(0) + 29, 0x55);
  ram_w16(ram::scroll_mode, 4);
  ram_w32(ram::plane_b_y, 0x00001234);
  call(at::stage_setup_held_no_player);
  EXPECT_EQ(slot_get(0, obj::type), 0u);
  EXPECT_EQ(slot_get(0, obj::state), 30u);
  EXPECT_EQ(ram16(slot::address(0) + 28), 0u);  // the whole word at $FFC01C
  EXPECT_EQ(slot_get(0, obj::x_min), 8u);
  EXPECT_EQ(ram32(ram::plane_b_y), 0xFFE51234u);  // pixel word only
  EXPECT_EQ(slot_get(2, obj::type), 0x184u);
  EXPECT_EQ(ram16(ram::scroll_mode), 4u);
  EXPECT_EQ(services().cleared_slots.back(), slot::address(2));
}

}  // namespace VXM_TEST_FILE
}  // namespace
