// The stage loader on a synthetic stage table: stage 3's record names art,
// palettes, plane maps, block definitions kept in ROM, a layout to decode,
// the camera, limits, music and a set-up routine; the services it calls are
// stand-ins that record what they were asked.
#include <gtest/gtest.h>

#include "game/testing/game_kit.h"

void stage_load();
void stage_place_player();
void stage_load_terrain_kinds();
void stage_advance();

namespace {
namespace VXM_TEST_FILE {

constexpr uint32_t RECORD = 0x040000;
constexpr uint32_t START = 0x040100;
constexpr uint32_t SETUP = 0x041000;
constexpr int STAGE = 3;

struct Decode {
  uint32_t source, target;
};

class StageLoaderTest : public GameTest {
 protected:
  std::vector<Decode> vram, ram_decodes;
  std::vector<uint32_t> colour_lines;
  CpuBlock at_setup{};

  void SetUp() override {
    GameTest::SetUp();
    image()
        .lng(rom::STAGE_RECORD_TABLE + 4 * STAGE, RECORD)
        .lng(rom::PLAYER_START_TABLE + 4 * STAGE, START)
        .longs(RECORD, {0x050000, 0x052000, 0, 0x056000, 0, 0x05A000})  // art
        .longs(RECORD + 24, {0x060000, 0, 0x060040, 0})                  // palettes
        .longs(RECORD + 40, {0x061000, 0x062000})                        // plane maps
        .longs(RECORD + 48, {0x063000, 0x063000})                        // block definitions kept in ROM
        .longs(RECORD + 56, {0x064000, 0xFF5800})                        // the layout, decoded
        .lng(RECORD + 64, 0x065000)                                      // second layout
        .words(RECORD + 68, {4, 0x0120, 0x0040, 16, 32, 0x0700, 0x0180, 0x0381})
        .lng(RECORD + 84, SETUP)
        .words(START, {0x0030, 0x00A0})
        .lng(START + 4, 0x070000)
        .byte(START + 8, 1)
        .words(START + 10, {0x0203})
        .words(START + 14, {8, 0x0F00});
    for (int i = 0; i < 16; ++i) image().word(0x060000 + 2 * i, 0x0100 + i).word(0x060040 + 2 * i, 0x0200 + i);
    stub(at::pal_clear_buffer);
    stub(at::pal_upload);
    stub(at::decomp_to_vram, [this] { vram.push_back({cpu().a[5], cpu().a[4]}); });
    stub(at::decomp_lzss_skip_size, [this] { ram_decodes.push_back({cpu().a[5], cpu().a[6]}); });
    stub(at::pal_load_target_line, [this] {  // its contract: colour 0 too, both pointers advanced
      colour_lines.push_back(cpu().a[3]);
      ram_w16(ram::palette_target, rom16(cpu().a[3]));
      for (int i = 0; i < 16; ++i) ram_w16(cpu().a[2] + 2 * i, rom16(cpu().a[3] + 2 * i));
      cpu().a[2] += 32;
      cpu().a[3] += 32;
      cpu().d[2] = (cpu().d[2] & 0xFFFF0000) | 0xFFFF;
    });
    stub(at::scroll_set_geometry, [] { cpu_clobber(); });
    stub(SETUP, [this] { at_setup = g_machine.cpu; });
    stand_in_services(SVC_SOUND);
    routines({{at::stage_load, stage_load},
              {at::stage_place_player, stage_place_player},
              {at::stage_load_terrain_kinds, stage_load_terrain_kinds},
              {at::stage_advance, stage_advance}});
    install();
    ram_w16(ram::stage_id, STAGE);
  }
  static uint16_t rom16(uint32_t a) { return static_cast<uint16_t>(g_machine.rom_image[a] << 8 | g_machine.rom_image[a + 1]); }
  static void cpu_clobber() { g_machine.cpu.d[0] = CLOBBER; }
};

TEST_F(StageLoaderTest, LoadsTheStageFromItsRecords) {
  ram_w32(ram::camera_x, 0x0005ABCD);  // fractions left by earlier play survive
  ram_w32(ram::camera_y, 0x00061234);
  for (int i = 0; i < 16; ++i) ram_w16(ram::palette_target + 32 + 2 * i, 0x0EEE);
  ram_w16(ram::start_health, 12);
  ram_w8(ram::pad_held, 0x40);
  SlotBuilder(1).type(9);
  cpu().sr = 0x2000;
  call(at::stage_load);

  EXPECT_EQ(call_addresses().front(), at::pal_clear_buffer);
  EXPECT_EQ(call_addresses()[1], at::pal_upload);
  std::vector<std::pair<uint32_t, uint32_t>> got, want = {{0x050000, 0x0000}, {0x052000, 0x2000},
      {0x056000, 0x6000}, {0x05A000, 0xA000}, {0x061000, 0xC000}, {0x062000, 0xE000}};
  for (const Decode& d : vram) got.push_back({d.source, d.target});
  EXPECT_EQ(got, want);
  got.clear();
  for (const Decode& d : ram_decodes) got.push_back({d.source, d.target & 0xFFFFFF});
  want = {{0x064000, 0xFF5800}, {0x065000, ram::alt_layout}};  // block definitions stay in ROM
  EXPECT_EQ(got, want);
  EXPECT_EQ(colour_lines, (std::vector<uint32_t>{0x060000, 0x060040}));
  EXPECT_EQ(ram16(ram::palette_target), 0x0200u);            // the last non-zero line's first colour
  EXPECT_EQ(ram16(ram::palette_target + 64 + 2), 0x0201u);   // line 2
  EXPECT_EQ(ram16(ram::palette_target + 32), 0x0EEEu);       // a zero entry leaves its line
  EXPECT_EQ(ram8(ram::palette_dirty) & 1, 1);
  EXPECT_EQ(ram32(ram::block_defs_ptr), 0x063000u);
  EXPECT_EQ(ram32(ram::layout_ptr), 0xFF5800u);
  EXPECT_EQ(ram16(ram::scroll_geometry), 4u);
  EXPECT_EQ(ram32(ram::camera_x), 0x0120ABCDu);
  EXPECT_EQ(ram32(ram::camera_y), 0x00401234u);
  EXPECT_EQ(ram16(ram::camera_limits), 16u);       // x min
  EXPECT_EQ(ram16(ram::camera_limits + 2), 0x0700u);  // x max: the record's +78
  EXPECT_EQ(ram16(ram::camera_limits + 4), 32u);      // y min: the record's +76
  EXPECT_EQ(ram16(ram::camera_limits + 6), 0x0180u);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0381}));
  // The player, and slot 1 cleared.
  EXPECT_EQ(slot_get(0, obj::type), 1u);
  EXPECT_EQ(slot_get(0, obj::x), 0x00300000u);
  EXPECT_EQ(slot_get(0, obj::y), 0x00A00000u);
  EXPECT_EQ(slot_get(0, obj::anim_script), 0x070000u);
  EXPECT_EQ(slot_get(0, obj::priority), 1u);
  EXPECT_EQ(slot_get(0, obj::events), 2u);
  EXPECT_EQ(slot_get(0, obj::flags), 3u);
  EXPECT_EQ(slot_get(0, obj::hp), 12u);
  EXPECT_EQ(slot_get(0, obj::x_min), 8u);
  EXPECT_EQ(slot_get(0, obj::x_max), 0x0F00u);
  EXPECT_EQ(slot_get(0, obj::y_max), 0x0180u + 240);
  EXPECT_EQ(slot_get(0, obj::y_min), 0u);
  EXPECT_EQ(slot_get(0, obj::pad_last), 0x40u);
  EXPECT_EQ(slot_get(1, obj::type), 0u);
  // The set-up routine, entered last with interrupts masked; the mask ends at 0.
  EXPECT_EQ(call_addresses().back(), SETUP);
  EXPECT_EQ(at_setup.a[0], RECORD);
  EXPECT_EQ(at_setup.a[1] & 0xFFFFFF, 0xFFC000u);
  EXPECT_EQ(at_setup.a[2], SETUP);
  EXPECT_EQ(at_setup.d[0] & 0xFFFF, 0x0203u);
  EXPECT_EQ(at_setup.sr & 0x0700, 0x0700);
  EXPECT_EQ(cpu().sr & 0x0700, 0);
  EXPECT_EQ(cpu().a[0], RECORD);
  EXPECT_EQ(cpu().a[7], 0xFFFFFE00u);
}

// The other way round: block definitions decoded into RAM, the layout kept
// where the record points. Each decode keeps A0 on the record for the next.
TEST_F(StageLoaderTest, DecodesTheBlockDefinitionsAndKeepsTheLayoutInPlace) {
  image()
      .longs(RECORD + 48, {0x063000, 0xFF7000})
      .longs(RECORD + 56, {0x064000, 0x064000});
  call(at::stage_load);
  std::vector<std::pair<uint32_t, uint32_t>> got, want = {{0x063000, 0xFF7000}, {0x065000, ram::alt_layout}};
  for (const Decode& d : ram_decodes) got.push_back({d.source, d.target & 0xFFFFFF});
  EXPECT_EQ(got, want);
  EXPECT_EQ(ram32(ram::block_defs_ptr), 0xFF7000u);
  EXPECT_EQ(ram32(ram::layout_ptr), 0x064000u);
  EXPECT_EQ(at_setup.a[0], RECORD);
  EXPECT_EQ(cpu().a[7], 0xFFFFFE00u);
}

TEST_F(StageLoaderTest, TerrainKindMidpointsAndTheNextStage) {
  image().lng(rom::TERRAIN_KIND_TABLE + 4 * STAGE, 0x042000);
  std::vector<uint8_t> bounds(32);
  for (int k = 0; k < 32; ++k) bounds[k] = static_cast<uint8_t>(8 * k + 8);
  bounds[5] = 10;
  bounds[6] = 20;
  bounds[7] = 10;  // descending: the difference wraps
  image().bytes(0x042000, bounds);
  ram_w8(ram::terrain_kind_bounds - 1, 0x40);
  call(at::stage_load_terrain_kinds);
  for (int k = 0; k < 32; ++k) EXPECT_EQ(ram8(ram::terrain_kind_bounds + k), bounds[k]);
  EXPECT_EQ(ram8(ram::terrain_kind_midpoints + 6), 15);
  EXPECT_EQ(ram8(ram::terrain_kind_midpoints + 7), 143);
  EXPECT_EQ(ram8(ram::terrain_kind_midpoints + 0), 0x40 + ((8 - 0x40) & 0xFF) / 2);  // the byte below the bounds

  image().byte(rom::NEXT_STAGE_TABLE + 0x2C, 0x2D);
  ram_w16(ram::stage_id, 0x012C);
  cpu().d[0] = 0x8000;
  call(at::stage_advance);
  EXPECT_EQ(ram16(ram::stage_id), 0x002Du);
  EXPECT_EQ(cpu().d[0], 0x8000u);
  EXPECT_EQ(cpu().sr & (SR_N | SR_Z), 0);  // the flags of the restored D0
}

}  // namespace VXM_TEST_FILE
}  // namespace
