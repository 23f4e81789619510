// The player, its support routines, the object manager and the actor
// handlers over several hundred frames on a synthetic stage: a floor of
// solid blocks, a score item, a solid platform set into the floor and an
// object that hurts. The pad is held right: the player lands on the platform
// and walks along it, collects the score item, drops to the floor, is
// knocked back by the
// object, walks into it again once its blinking ends and, out of health,
// dies and loses a life. The HUD that the frames leave is then drawn by the
// console's own renderer into a PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include "tests/support/shot_dir.h"
#include "game_routines.h"
#include "game/testing/game_kit.h"
#include "game/testing/stage_world.h"
#include "runtime/hardware/vdp.h"

namespace {
namespace VXM_TEST_FILE {

constexpr uint32_t LAYOUT = ram::alt_layout;
constexpr int FLOOR_ROW = 6;                 // blocks of rows 6 and 7 are solid: the floor's top is y 192
constexpr int FLOOR_Y = 32 * FLOOR_ROW;
constexpr uint32_t SENSORS = 0x016000;       // the player's one sensor table (near the selection tables)
constexpr uint32_t SENSOR_LISTS = 0x016100;
constexpr uint32_t SENSOR_REFS = 0x016200;
constexpr uint32_t PLAYER_SCRIPTS = 0x00FB5C;  // where the state setters' animation scripts lie
constexpr uint32_t PLAYER_SCRIPTS_END = 0x00FF00;
constexpr uint32_t BLOCK_SOLID = 8;          // kind 1, class 1
constexpr int SCORE_ITEM = 2, PLATFORM = 3, HURTER = 4;  // their slots
constexpr uint16_t TYPE_SCORE_ITEM = 20, TYPE_PLATFORM = 21, TYPE_HURTER = 22;
constexpr uint8_t PAD_RIGHT = 0x08;
constexpr uint32_t DIGIT_TILE = 0x10;        // tiles of the digits 0-9
constexpr uint32_t HUD_PLANE = 0xB000;       // the name table the HUD is written to

uint32_t px(int32_t p) { return static_cast<uint32_t>(p) << 16; }

class StageHudTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    image();
    std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
    // Every routine of the program, with a stand-in for the sound request.
    stand_in_services(SVC_SOUND);
    install_game();
    build_stage();
    build_player_data();
    build_objects();
  }

  // One 320 x 256 screen of 32-pixel blocks, looked up by four bytes of
  // code in RAM as a stage record gives them.
  void build_stage() {
    ram_w32(ram::layout_ptr, LAYOUT);
    ram_w16(ram::layout_masks, 0x00FF);
    ram_w16(ram::layout_masks + 2, 0x00E0);
    ram_w16(ram::scroll_max_x, 0);
    ram_w16(ram::scroll_max_y, 32);
    ram_w16(ram::layout_index_code, 0xE449);      // lsr.w #2,d1: 8 blocks a row
    ram_w16(ram::layout_index_code + 2, 0x4E75);  // rts
    for (int k = 0; k < 32; ++k) {
      ram_w8(ram::terrain_kind_bounds + k, k < 31 ? 8 * (k + 1) : 250);
      ram_w8(ram::terrain_kind_midpoints + k, k == 0 ? 4 : 8 * k + 4);
    }
    for (int row = FLOOR_ROW; row < 8; ++row)
      for (int col = 0; col < 8; ++col) ram_w8(LAYOUT + 8 * row + col, BLOCK_SOLID);
    // Kind 0 (empty) does nothing; kind 1 is a whole solid block.
    kinds(rom::TERRAIN_SURFACE_TABLE, {at::terrain_surface_none, at::terrain_surface_full});
    kinds(rom::TERRAIN_SNAP_TABLE, {0x011AD0, 0x011AD2});         // none, to the block's top
    kinds(rom::TERRAIN_SLOPE_PUSH_TABLE, {0x011BAA, 0x011BAA});   // no push
    kinds(rom::TERRAIN_SECOND_TABLE, {at::terrain_second_none, at::terrain_second_none});
    kinds(rom::TERRAIN_HORIZ_A_TABLE, {at::terrain_horiz_a_none, at::terrain_horiz_a_block});
    kinds(rom::TERRAIN_HORIZ_B_TABLE, {at::terrain_horiz_b_none, at::terrain_horiz_b_block});
    kinds(rom::TERRAIN_VERT_TABLE, {at::terrain_vert_none, at::terrain_vert_block_top});
    kinds(rom::TILE_RESPONSE_TABLE, {at::obj_tile_response_none, at::obj_tile_response_snap_down});
  }
  void kinds(uint32_t table, std::initializer_list<uint32_t> handlers) {
    uint32_t k = 0;
    for (uint32_t h : handlers) image().word(table + 2 * k++, (h - table) & 0xFFFF);
  }

  void build_player_data() {
    // States: 0 stand, 1 walk, 2 rise, 3 fall, 5 knocked back, 26 and 35 dying.
    StageWorld::player_states(image(), {{0, at::player_stand},
                                        {1, at::player_walk},
                                        {2, at::player_jump_rise},
                                        {3, at::player_fall},
                                        {5, at::player_state_hurt},
                                        {26, at::player_state_dying},
                                        {35, at::player_state_dying}});
    // Terrain results 0-6 of the ground, walk and air handlers.
    image().state_table(rom::PLAYER_GROUND_TERRAIN_TABLE,
                        {at::player_to_state_3, at::player_ground_skip_1, at::player_to_state_13, at::player_ground_skip_2,
                         at::player_ground_skip_3, at::player_ground_skip_4, at::player_ground_skip_5});
    image().state_table(rom::PLAYER_WALK_TERRAIN_TABLE,
                        {at::player_walk_terrain_state_3, at::player_walk_terrain_none_1, at::player_walk_terrain_state_13,
                         at::player_walk_terrain_none_2, at::player_walk_terrain_none_3, at::player_walk_terrain_none_4,
                         at::player_walk_terrain_none_5});
    image().state_table(rom::PLAYER_AIR_TERRAIN_TABLE,
                        {at::player_air_terrain_none_1, at::player_air_terrain_state_0, at::player_air_terrain_state_13,
                         at::player_air_terrain_none_2, at::player_air_terrain_none_3, at::player_air_terrain_none_4,
                         at::player_air_terrain_none_4});
    // Every state feels the terrain through one sensor table: the head 32
    // pixels up, the sides 8 pixels out at half height, both feet sensors at
    // the feet; each sensor's reference point is its one point.
    for (int s = 0; s < 44; ++s) {
      image().word(rom::PLAYER_SENSOR_TABLE_FALLING + 2 * s, (SENSORS - rom::PLAYER_SENSOR_TABLE_FALLING) & 0xFFFF);
      image().word(rom::PLAYER_SENSOR_TABLE_RISING + 2 * s, (SENSORS - rom::PLAYER_SENSOR_TABLE_RISING) & 0xFFFF);
    }
    const int32_t points[5][2] = {{0, -32}, {8, -16}, {-8, -16}, {0, 0}, {0, 0}};
    for (int s = 0; s < 5; ++s) {
      uint32_t list = SENSOR_LISTS + 0x20 * s, ref = SENSOR_REFS + 8 * s;
      image().lng(SENSORS + 4 * s, list).lng(SENSORS + 20 + 4 * s, ref);
      image().word(list, 0).lng(list + 2, px(points[s][0])).lng(list + 6, px(points[s][1]));
      image().lng(ref, px(points[s][0])).lng(ref + 4, px(points[s][1]));
    }
    for (uint32_t t : {rom::PROBE_PRIORITY_BODY, rom::PROBE_PRIORITY_FEET, rom::PROBE_PRIORITY_CLASS2, rom::STEP_PRIORITY})
      image().bytes(t, {1, 5, 3, 2, 2, 2, 2, 0});
    for (int i = 0; i < 8; ++i) {
      image().lng(rom::STEP_CORNER_OFFSETS + 4 * i, 0);
      image().lng(rom::SPEED_GUARD_OFFSETS + 4 * i, 0);
    }
    // The player's animation scripts all show frame 0, one piece without art.
    for (uint32_t a = PLAYER_SCRIPTS; a < PLAYER_SCRIPTS_END; a += 2) image().word(a, 0);
    image().word(rom::PLAYER_MAPPING_TABLE, 2);
    for (uint32_t a = rom::PLAYER_MAPPING_TABLE + 2; a < rom::PLAYER_MAPPING_TABLE + 2 + 2 + 26; a += 2) image().word(a, 0);
    image().words(rom::PLAYER_FEET_BOX, {static_cast<uint16_t>(-8), 0, 16, 4});
    image().word(rom::DAMAGE_SCALE_TABLE, 1);
    const uint32_t dma_kinds[] = {at::dma_kind_column, at::dma_kind_row, at::dma_kind_stride4, at::dma_kind_fill};
    for (uint32_t k = 0; k < 4; ++k) image().lng(rom::DMA_KIND_TABLE + 4 * k, dma_kinds[k]);
    ram_w16(ram::vdp_mode2_shadow, 0x8164);  // difficulty 0: damage as given
    for (uint32_t d = 0; d < 16; ++d) image().word(rom::HUD_DIGIT_TILE_TABLE + 2 * d, 0x8000 | (DIGIT_TILE + d));
  }

  void build_objects() {
    image()
        .lng(rom::object_type_table + 4 * TYPE_SCORE_ITEM, at::actor_score_item)
        .lng(rom::object_type_table + 4 * TYPE_PLATFORM, at::actor_solid_platform)
        .lng(rom::object_type_table + 4 * TYPE_HURTER, at::actor_static_frame_139);
    // Animation scripts that hold one frame.
    for (uint32_t script : {rom::SCORE_ITEM_ANIMATION, rom::SCORE_ITEM_FLIPPED_ANIMATION, rom::PLATFORM_ANIMATION})
      image().words(script, {0x0000, 0x0000});
    ram_w16(ram::screen_origin, 0);
    ram_w16(ram::screen_origin + 4, 0);
    // The player falls from above the platform, facing right, 40 hit points.
    SlotBuilder(0).type(1).state(3).flags(1).pos(100, FLOOR_Y - 50).hp(40).box(12, 32)
        .field(obj::x_min, 0).field(obj::x_max, 320).field(obj::y_max, 400);
    // The platform stands 16 pixels above the floor, from x 40 to 200; the
    // score item lies on it.
    SlotBuilder(PLATFORM).type(TYPE_PLATFORM).pos(120, FLOOR_Y + 8);
    SlotBuilder(SCORE_ITEM).type(TYPE_SCORE_ITEM).pos(160, FLOOR_Y - 24);
    // The hurting object reaches the stage's right edge, where the walk
    // stops; it is set up already (its set-up clears the flags word).
    SlotBuilder(HURTER).type(TYPE_HURTER).state(1).pos(290, FLOOR_Y).box(40, 32).flags(0x10).field(obj::contact_damage, 24);
    ram_w16(ram::lives, 0x0003);
    ram_w32(ram::score, 0);
    ram_w32(ram::score_shown, 0);
    ram_w32(ram::extra_life_score, 0x00020000);
  }

  // One frame: the objects, the player, the HUD's end-of-frame work.
  void frame(uint8_t pad) {
    uint8_t before = ram8(ram::pad_held);
    ram_w8(ram::pad_held, pad);
    ram_w8(ram::pad_pressed, pad & ~before);
    ram_w16(ram::frame_counter, ram16(ram::frame_counter) + 1);
    call(at::obj_run_all);
    call(at::obj_run_player_slot);
    call(at::hud_draw_health_bar);
    call(at::hud_update_digits);
  }
  uint16_t state() { return ram16(slot::address(0) + obj::state); }
  int16_t hp() { return static_cast<int16_t>(ram16(ram::player_hp)); }
  // Runs frames with the pad held right until the player has been hit
  // `hits` times, then `more` frames.
  void play_until_hits(int hits, int more) {
    int seen = 0;
    for (int f = 0; f < 600 && seen < hits; ++f) {
      int16_t before = hp();
      frame(PAD_RIGHT);
      seen += hp() < before;
    }
    for (int f = 0; f < more; ++f) frame(PAD_RIGHT);
  }
  // Whole health-bar segments drawn (two cells of $8052 each).
  int bar_full_segments() {
    int n = 0;
    for (int i = 0; i < 8; ++i) n += ram32(ram::health_bar_buffer + 4 * i) == 0x80528852u;
    return n;
  }
};

struct Seen {
  int score_frame = -1, ride_frame = -1, first_hit = -1, second_hit = -1, dying = -1, life_lost = -1;
  int hp_after_first = 0, bar_before = 0, bar_after_first = 0;
  bool hidden_toggled = false;
};

TEST_F(StageHudTest, PadSequenceCollectsStandsTakesHitsAndLosesALife) {
  Seen seen;
  seen.bar_before = -1;
  for (int f = 0; f < 600 && seen.life_lost < 0; ++f) {
    int16_t hp_before = hp();
    frame(PAD_RIGHT);
    if (seen.bar_before < 0) seen.bar_before = bar_full_segments();
    if (seen.score_frame < 0 && ram32(ram::score) != 0) seen.score_frame = f;
    if (seen.ride_frame < 0 && (ram8(slot::address(0) + obj::ride_flags) & 1) &&
        (ram32(slot::address(0) + obj::ride_object) & 0xFFFFFF) == slot::address(PLATFORM))
      seen.ride_frame = f;
    if (hp() < hp_before) {
      if (seen.first_hit < 0) {
        seen.first_hit = f;
        seen.hp_after_first = hp();
        seen.bar_after_first = bar_full_segments();
      } else if (seen.second_hit < 0) {
        seen.second_hit = f;
      }
    }
    if (seen.first_hit >= 0 && seen.second_hit < 0 && ram8(slot::address(0) + obj::hidden) != 0) seen.hidden_toggled = true;
    if (seen.dying < 0 && state() == 26) seen.dying = f;
    if (ram16(ram::stage_end_status) != 0) seen.life_lost = f;
  }
  EXPECT_GE(seen.ride_frame, 0) << "the player stood on the platform";
  EXPECT_GE(seen.score_frame, 0) << "the score item was collected";
  EXPECT_EQ(ram32(ram::score), 0x500u);
  EXPECT_EQ(ram32(ram::score_shown), 0x500u) << "the shown score rolled up to it";
  ASSERT_GE(seen.first_hit, 0);
  EXPECT_EQ(seen.hp_after_first, 16);
  EXPECT_GT(seen.bar_before, seen.bar_after_first) << "the health bar dropped";
  EXPECT_TRUE(seen.hidden_toggled) << "the player blinks after the hit";
  ASSERT_GE(seen.second_hit, 0);
  EXPECT_GE(seen.second_hit - seen.first_hit, 132) << "no hit while blinking";
  EXPECT_LT(hp(), 0);
  EXPECT_GE(seen.dying, 0);
  ASSERT_GE(seen.life_lost, 0);
  EXPECT_EQ(ram16(ram::stage_end_status), 2u) << "a life lost with lives left";
  EXPECT_EQ(ram16(ram::lives), 0x0002u);
  EXPECT_EQ(slot_get(SCORE_ITEM, obj::type), 0u) << "the item's slot was freed";
}

// The console's VDP fed with the HUD's port writes of one vertical blank
// (the bars through the DMA queue, the digits written directly), over
// synthetic tiles and a palette; the picture is read back from its memory.
struct HudScreen {
  std::unique_ptr<VdpState> vdp = std::make_unique<VdpState>();
  HudScreen() {
    vdp_init(vdp.get());
    // The console's own picture: no extra columns, no bars.
    vdp_set_wide_columns(0);
    vdp_set_min_line_width(0);
    vdp_set_black_bars(0);
    vdp->dma_read = [](void*, uint32_t a) -> uint16_t { return glue_peek16(a & 0xFFFFFF); };
    // H40, planes A at $C000 and B at $E000 (both empty), 64 x 32 cells; the
    // HUD's name table at $B000 is the window, over the top four cell rows.
    for (uint16_t r : {0x8004, 0x8174, 0x8230, 0x832C, 0x8407, 0x8700, 0x8C81, 0x8F02, 0x9001, 0x9100, 0x9204})
      vdp_write_control(vdp.get(), r);
    // Colours: 0 black, 1 white, 2 red, 3 grey, 4 green.
    vram_write(0xC000, 0x0000);
    for (uint16_t c : {0x0000, 0x0EEE, 0x000E, 0x0666, 0x00E0}) vdp_write_data(vdp.get(), c);
    // Digits 0-9 as a 3 x 5 font, two pixels a dot, in colour 1.
    static const char* const font[10] = {"111101101101111", "010110010010111", "111001111100111", "111001111001111",
                                         "101101111001001", "111100111001111", "111100111101111", "111001001001001",
                                         "111101111101111", "111101111001111"};
    for (int d = 0; d < 10; ++d) {
      std::vector<uint32_t> rows(8, 0);
      for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 3; ++x)
          if (font[d][3 * y + x] == '1')
            for (int py = 0; py < 1 + (y < 4); ++py) rows[1 + y + (y > 0 ? y : 0) / 2 + py] |= 0x11u << (4 * (6 - 2 * x));
      tile(DIGIT_TILE + d, rows);
    }
    // Bars: a full cell red, a half cell red on its left, an empty cell grey;
    // the health segments' halves likewise; the charge flash green.
    auto fill = [](uint32_t colour, int from, int to) {
      uint32_t row = 0;
      for (int x = from; x < to; ++x) row |= colour << (4 * (7 - x));
      return row;
    };
    auto bar = [](uint32_t row) { return std::vector<uint32_t>{0, row, row, row, row, row, row, 0}; };
    tile(0x4F, bar(fill(2, 0, 8)));
    tile(0x50, bar(fill(2, 0, 4) | fill(3, 4, 8)));
    tile(0x51, bar(fill(3, 0, 8)));
    tile(0x3F, bar(fill(4, 0, 8)));
    tile(0x52, bar(fill(2, 1, 8)));
    tile(0x53, bar(fill(3, 1, 8)));
  }
  void vram_write(uint32_t code_address, uint16_t first_word) {
    (void)first_word;
    vdp_write_control(vdp.get(), static_cast<uint16_t>(code_address >> 16 ? code_address >> 16 : code_address));
    vdp_write_control(vdp.get(), static_cast<uint16_t>(code_address >> 16 ? code_address : 0));
  }
  void tile(uint32_t n, const std::vector<uint32_t>& rows) {
    uint32_t a = n * 32;
    vdp_write_control(vdp.get(), static_cast<uint16_t>(0x4000 | (a & 0x3FFF)));
    vdp_write_control(vdp.get(), static_cast<uint16_t>(a >> 14));
    for (uint32_t r : rows) {
      vdp_write_data(vdp.get(), static_cast<uint16_t>(r >> 16));
      vdp_write_data(vdp.get(), static_cast<uint16_t>(r));
    }
  }
  // The port writes of the log, in order.
  void replay(const std::vector<DevAccess>& log) {
    for (const DevAccess& a : log_words(log)) {
      if (a.op != 'W') continue;
      if (a.address == 0xC00000 || a.address == 0xC00002) vdp_write_data(vdp.get(), static_cast<uint16_t>(a.value));
      if (a.address == 0xC00004 || a.address == 0xC00006) vdp_write_control(vdp.get(), static_cast<uint16_t>(a.value));
    }
  }
  uint16_t vram16(uint32_t a) const { return static_cast<uint16_t>(vdp->vram[a] << 8 | vdp->vram[a + 1]); }
  // RGB of the top `lines` lines as the VDP's line renderer draws them,
  // colours at the VDP's normal levels.
  std::vector<uint8_t> render(int lines) {
    static const uint8_t level[8] = {0, 52, 87, 116, 144, 172, 206, 255};
    std::vector<uint8_t> rgb;
    uint8_t line[VDP_MAX_LINE_WIDTH];
    for (int y = 0; y < lines; ++y) {
      const int width = render_plane_line(vdp.get(), static_cast<uint32_t>(y), line);
      EXPECT_EQ(width, 320);
      for (int x = 0; x < 320; ++x) {
        const uint16_t c = vdp->cram[line[x] & 0x3F];
        rgb.push_back(level[(c >> 1) & 7]);
        rgb.push_back(level[(c >> 5) & 7]);
        rgb.push_back(level[(c >> 9) & 7]);
      }
    }
    return rgb;
  }
};

TEST_F(StageHudTest, HudAfterTheFirstHitShowsScoreLivesAndAShortHealthBar) {
  play_until_hits(1, 60);
  ASSERT_EQ(hp(), 16);
  ASSERT_EQ(ram32(ram::score_shown), 0x500u);
  // One vertical blank's HUD work on a clean queue and log.
  for (uint32_t a = 0; a < 192; a += 4) ram_w32(ram::dma_queue + a, 0);
  call(at::hud_draw_health_bar);
  clear_log();
  call(at::dma_flush_queue);
  call(at::hud_write_digits);
  HudScreen screen;
  screen.replay(log());

  // Row 2 of the name table (64 cells a row): lives at column 6, score at 10, health bar at 20.
  auto cell = [&](int col, int row) { return screen.vram16(HUD_PLANE + 128 * row + 2 * col); };
  EXPECT_EQ(cell(6, 2), 0x8000 | DIGIT_TILE) << "lives 03: tens";
  EXPECT_EQ(cell(7, 2), 0x8000 | (DIGIT_TILE + 3));
  const uint32_t score_digits[8] = {0, 0, 0, 0, 0, 5, 0, 0};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(cell(10 + i, 2), 0x8000 | (DIGIT_TILE + score_digits[i])) << "score digit " << i;
  // 16 hit points: two whole segments, a half one, five empty.
  const uint16_t health[16] = {0x8052, 0x8852, 0x8052, 0x8852, 0x8052, 0x8853, 0x8053, 0x8853,
                               0x8053, 0x8853, 0x8053, 0x8853, 0x8053, 0x8853, 0x8053, 0x8853};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(cell(20 + i, 2), health[i]) << "health cell " << i;
  // The charge bar is empty: 16 empty cells on row 1.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(cell(20 + i, 1), 0x8051) << "charge cell " << i;

  const int lines = 32;
  std::vector<uint8_t> rgb = screen.render(lines);
  // On the health bar's middle line, red runs over 2.5 segments: 5 cells less
  // the first column of each segment half.
  int red = 0;
  for (int x = 160; x < 288; ++x) red += rgb[3 * (20 * 320 + x)] > 200 && rgb[3 * (20 * 320 + x) + 1] < 50;
  EXPECT_EQ(red, 5 * 7);
  std::string path = vxm_test::shot_dir() + "/hud_after_first_hit.png";
  EXPECT_NE(stbi_write_png(path.c_str(), 320, lines, 3, rgb.data(), 320 * 3), 0) << path;
}

}  // namespace VXM_TEST_FILE
}  // namespace
