#include <cstdio>

#include "render_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr uint32_t PLANE_A = 0xC000;
constexpr uint32_t PLANE_B = 0xA000;

class WidescreenRenderTest : public AdapterTest {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    ASSERT_EQ(widescreen_set_mode("fit"), 1);
    make_planar_scene();
    f.base_registers();
    // Colours: entry i has a distinct level pattern.
    for (int i = 0; i < 64; ++i) f.cram(i, i & 7, (i >> 3) & 7, (i * 5) & 7);
    f.solid_tile(1, 1);
    f.solid_tile(2, 2);
    f.solid_tile(4, 4);
    f.solid_tile(5, 5);
    f.solid_tile(6, 6);
    f.solid_tile(7, 7);
    f.solid_tile(8, 14);
    // Plane B: tile 2 everywhere. Plane A: column 60 tile 4 palette 1,
    // column 61 tile 5 with priority.
    for (int row = 0; row < 32; ++row) {
      for (int col = 0; col < 64; ++col) f.name(PLANE_B, 64, col, row, 2);
      f.name(PLANE_A, 64, 60, row, 0x2000 | 4);
      f.name(PLANE_A, 64, 61, row, 0x8000 | 5);
    }
    // Sprites: 0 beyond the native picture (palette 2), 1 low over plane A's
    // priority column on lines 0-7, 2 high there on lines 8-15.
    f.sprite(0, 128 + 330, 128, 0x4000 | 6, 1);
    f.sprite(1, 104, 128, 0x4000 | 6, 2);
    f.sprite(2, 104, 136, 0x8000 | 0x6000 | 7, 0);
  }
  uint32_t pal(int i) const { return g_widescreen.palette[i]; }
  RenderFixture f;
};

TEST_F(WidescreenRenderTest, PaletteLevels) {
  f.vdp().cram[5] = 0x0EEE;
  f.vdp().cram[6] = 0x0000;
  f.vdp().cram[7] = 0x0E02;  // red 1, blue 7
  f.render(0, 480);
  EXPECT_EQ(pal(5), 0xFFFFFFFFu);
  EXPECT_EQ(pal(64 + 5), 0xFF828282u);
  EXPECT_EQ(pal(128 + 5), 0xFFFFFFFFu);
  EXPECT_EQ(pal(6), 0xFF000000u);
  EXPECT_EQ(pal(128 + 6), 0xFF828282u);
  EXPECT_EQ(pal(7), 0xFF3100FFu);
}

TEST_F(WidescreenRenderTest, PlanarLineComposesTheSidesAndCopiesTheNativePicture) {
  std::vector<uint32_t> row = f.render(0, 480);
  EXPECT_EQ(g_widescreen.scene, SCENE_PLANAR);
  EXPECT_EQ(g_widescreen.native_x, 80);
  for (int x = 0; x < 48; ++x) ASSERT_EQ(row[x], pal(2)) << x;
  for (int x = 48; x < 56; ++x) ASSERT_EQ(row[x], pal(16 + 4)) << x;
  for (int x = 56; x < 64; ++x) ASSERT_EQ(row[x], pal(5)) << x;  // plane A priority over a low sprite
  for (int x = 64; x < 80; ++x) ASSERT_EQ(row[x], pal(2)) << x;
  for (int x = 80; x < 400; ++x) ASSERT_EQ(row[x], f.native[x - 80]) << x;
  for (int x = 400; x < 480; ++x) ASSERT_EQ(row[x], (x >= 410 && x < 418) ? pal(32 + 6) : pal(2)) << x;
  EXPECT_EQ(g_widescreen.wide_lines, 1u);

  row = f.render(8, 480);  // the high sprite covers plane A's priority column
  for (int x = 56; x < 64; ++x) ASSERT_EQ(row[x], pal(48 + 7)) << x;
  EXPECT_EQ(row[410], pal(2));  // sprite 0 is on lines 0-7 only
}

TEST_F(WidescreenRenderTest, PerLineScrollMovesPlaneAOnThatLine) {
  f.vdp().regs[11] = 3;
  f.hscroll(4, 8, 0);
  std::vector<uint32_t> line0 = f.render(0, 480);
  std::vector<uint32_t> line4 = f.render(4, 480);
  EXPECT_EQ(line0[48], pal(20));
  EXPECT_EQ(line4[48], pal(2));
  EXPECT_EQ(line4[52], pal(2));
  EXPECT_EQ(line4[56], pal(38));  // the low sprite over plane A without priority
  EXPECT_EQ(line4[64], pal(5));
  EXPECT_EQ(line0[64], pal(2));
  // The sprite beyond the picture stays where the frame's camera put it.
  EXPECT_EQ(line4[410], pal(38));
}

TEST_F(WidescreenRenderTest, ShadowAndHighlight) {
  f.vdp().regs[12] |= 8;
  f.sprite(2, 48, 128, 0x6000 | 8, 0);  // highlight operator (value 62) over x 0-7
  std::vector<uint32_t> row = f.render(0, 480);
  EXPECT_EQ(row[0], pal(2));         // highlight operator over an unprioritised plane: normal
  EXPECT_EQ(row[8], pal(64 + 2));    // plain plane pixel without priority: shadow
  EXPECT_EQ(row[56], pal(5));        // priority plane pixel: normal
  EXPECT_EQ(row[410], pal(64 + 38)); // low sprite, no priority: shadow
}

TEST_F(WidescreenRenderTest, WindowLinesRepeatTheNativePictureEdge) {
  f.vdp().regs[18] = 4;  // window over the top 32 lines
  std::vector<uint32_t> row = f.render(0, 480);
  row = f.render(10, 480);
  for (int x = 0; x < 80; ++x) ASSERT_EQ(row[x], f.native[(x - 80) & 31]) << x;
  for (int x = 400; x < 480; ++x) ASSERT_EQ(row[x], f.native[(x - 80) & 31]) << x;
  for (int x = 80; x < 400; ++x) ASSERT_EQ(row[x], f.native[x - 80]) << x;
  row = f.render(40, 480);  // below the window: composed again
  EXPECT_EQ(row[0], pal(2));
  // W = 321 fills only x = 320.
  row = f.render(0, 321);
  row = f.render(10, 321);
  EXPECT_EQ(row[320], f.native[0]);
  EXPECT_EQ(row[0], f.native[0]);
}

TEST_F(WidescreenRenderTest, FallbackLines) {
  struct Case {
    const char* what;
    void (*setup)(RenderFixture&);
    int native_width;
    bool display;
  };
  const Case cases[] = {
      {"H32 line", [](RenderFixture&) {}, 256, true},
      {"display off", [](RenderFixture& r) { r.vdp().regs[1] = 0x04; }, 320, false},
      {"interlace", [](RenderFixture& r) { r.vdp().regs[12] |= 2; }, 320, true},
      {"interlace double", [](RenderFixture& r) { r.vdp().regs[12] |= 6; }, 320, true},
      {"no scene", [](RenderFixture&) { put16(::ram::game_mode, 5); }, 320, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    c.setup(f);
    f.vdp().regs[7] = 9;
    std::vector<uint32_t> row = f.render(0, 480, c.native_width);
    const int at = (480 - c.native_width) / 2;
    const uint32_t fill = c.display ? pal(9) : f.native[0];
    for (int x = 0; x < 480; ++x)
      ASSERT_EQ(row[x], x >= at && x < at + c.native_width ? f.native[x - at] : fill) << x;
    EXPECT_EQ(g_widescreen.native_lines, 1u);
    EXPECT_EQ(g_widescreen.wide_lines, 0u);
    EXPECT_EQ(g_widescreen.history[0].native_lines, 1);
  }
}

// A row narrower than the native picture (a stale width after a resize) is
// clipped on both paths; the fixture's guard zone catches any overrun.
TEST_F(WidescreenRenderTest, NativeCopyClippedToTheRow) {
  std::vector<uint32_t> row = f.render(0, 200);
  EXPECT_EQ(row[0], f.native[60]);
  EXPECT_EQ(row[199], f.native[259]);
  row = f.render(0, 200, 256);  // fallback path
  EXPECT_EQ(row[0], f.native[28]);
  row = f.render(0, 1);
  EXPECT_EQ(row[0], f.native[159]);  // C = (1 - 320) / 2 = -159
}

// Name-table reads wrap within the 64 KB of VRAM.
TEST_F(WidescreenRenderTest, NameTableAddressesWrapAt64K) {
  f.vdp().regs[16] = 0x33;  // 128 x 128 cells
  f.vdp().regs[2] = 0x38;   // plane A at $E000
  f.vdp().vsram[0] = 512;   // line 0 reads plane row 64
  std::memset(f.vdp().vram + 0xE000, 0, 0x2000);
  f.word((0xE000 + 2u * (64 * 128 + 126)) & 0xFFFF, 0x2000 | 4);  // $E000 + $4000 + 252 wraps to $20FC
  std::vector<uint32_t> row = f.render(0, 480);
  // Left bar pixel x = 0: rel -80, plane x -80 is column 118; x = 64 is column 126.
  EXPECT_EQ(row[64], pal(20));
  EXPECT_EQ(row[0], pal(2));
}

TEST_F(WidescreenRenderTest, PlaneBIslandEdgesRepeatOrCut) {
  f.vdp().regs[16] = 0x03;  // 128 x 32
  std::memset(f.vdp().vram + PLANE_A, 0, 0x2000);
  std::memset(f.vdp().vram + PLANE_B, 0, 0x2000);
  f.solid_tile(3, 3);
  // Plane B holds plane x -64 .. 255: columns 120-127 tile 2, 0-30 tile 1,
  // 31 tile 3; columns 32-119 are empty.
  for (int row = 0; row < 32; ++row) {
    for (int col = 120; col < 128; ++col) f.name(PLANE_B, 128, col, row, 2);
    for (int col = 0; col < 31; ++col) f.name(PLANE_B, 128, col, row, 1);
    f.name(PLANE_B, 128, 31, row, 3);
  }
  f.vdp().regs[7] = 12;
  f.hscroll(0, 0, 64);
  std::vector<uint32_t> row = f.render(0, 480);
  EXPECT_EQ(g_widescreen.island[1], 1);
  EXPECT_EQ(g_widescreen.island_start[1], -64);
  EXPECT_EQ(g_widescreen.island_width[1], 320);
  EXPECT_EQ(row[80 + 340], pal(3));  // right of the island: its last 8 columns again
  EXPECT_EQ(row[80 - 10], pal(2));   // left of it: its first 8 columns again
  f.hscroll(0, 0, 60);
  row = f.render(0, 480);
  EXPECT_EQ(row[80 + 340], pal(12));  // the island does not end at the picture's edge: cut
  EXPECT_EQ(row[80 - 10], pal(12));
}

TEST_F(WidescreenRenderTest, IslandWidthsByLongestEmptyRun) {
  struct Case {
    int run;
    int island;
    int width;
  };
  const Case cases[] = {{32, 1, 256}, {33, 1, 248}, {31, 0, 0}, {64, 0, 0}};
  for (const Case& c : cases) {
    SetUp();
    std::memset(f.vdp().vram + PLANE_B, 0, 0x1000);
    for (int row = 0; row < 32; ++row)
      for (int col = c.run; col < 64; ++col) f.name(PLANE_B, 64, col, row, 1);
    f.render(0, 480);
    EXPECT_EQ(g_widescreen.island[1], c.island) << c.run;
    EXPECT_EQ(g_widescreen.island_width[1], c.width) << c.run;
  }
}

TEST_F(WidescreenRenderTest, ThirtyTwoColumnPlaneHasNoGap) {
  f.vdp().regs[16] = 0x00;
  f.render(0, 480);
  EXPECT_FALSE(widescreen_plane_has_gap(f.chip, 1, 0));
}

TEST_F(WidescreenRenderTest, PlaneWithAWideGapMirrors) {
  // 40 solid columns under the picture, then sparse ones: a gap.
  std::memset(f.vdp().vram + PLANE_B, 0, 0x1000);
  for (int t = 20; t < 24; ++t)
    for (int i = 0; i < 32; ++i) f.vdp().vram[32 * t + i] = static_cast<uint8_t>(i * 7 + t);
  for (int row = 0; row < 32; ++row)
    for (int col = 0; col < 40; ++col) f.name(PLANE_B, 64, col, row, static_cast<uint16_t>(20 + (row & 3)));
  f.render(0, 480);
  EXPECT_TRUE(widescreen_plane_has_gap(f.chip, 1, 0));
  EXPECT_FALSE(widescreen_plane_has_gap(f.chip, 1, 4));  // column 63 under the left edge is sparse
  EXPECT_EQ(g_widescreen.history[0].wrap_b, 0);
}

TEST_F(WidescreenRenderTest, VdpSpriteZeroMaskRule) {
  struct Case {
    int sprite1_x;
    bool drawn;
  };
  for (const Case& c : {Case{0, false}, Case{24, true}}) {
    SetUp();
    f.sprite(0, 8, 128, 0x4000 | 6, 1, 0x03);  // 1 x 4 cells at screen x -120
    f.sprite(1, c.sprite1_x, 300, 0x4000 | 6, 0);
    // With W = 480 sprite 0 lands at x0 = 8 - 128 + 80 = -40: place the
    // view further right so it shows.
    std::vector<uint32_t> row = f.render(0, 800);
    const int x0 = 8 - 128 + 240;
    EXPECT_EQ(row[x0], c.drawn ? pal(38) : pal(2)) << c.sprite1_x;
  }
}

TEST_F(WidescreenRenderTest, SnapshotPiecesAndTheTenSpriteRule) {
  // Eleven VDP sprites in a chain beyond the picture, one per 16 pixels.
  for (int i = 0; i < 11; ++i) f.sprite(i, 128 + 330 + 0 * i, 128 + 16 * i, 0x4000 | 6, i < 10 ? i + 1 : 0);
  f.render(0, 480);
  std::vector<uint32_t> row = f.render(160, 480);
  EXPECT_EQ(row[410], pal(38));  // sprite 10 without a snapshot

  // A snapshot whose sprite table matches the VDP's becomes current.
  WidescreenSnapshot& snap = g_widescreen.ring[1];
  std::memcpy(snap.sprite_table, f.vdp().vram + 0xF800, 640);
  snap.serial = 4;
  std::memcpy(snap.ram, g_machine.m68k_ram, sizeof snap.ram);
  snap.piece_count = 3;
  snap.camera_x = 0;
  snap.camera_y = 0;
  snap.pieces[0] = SpritePiece{330, 144, 0x6000 | 7, 0, 0xC100, 1, 0, 0, 1, 0};  // front, palette 3
  snap.pieces[1] = SpritePiece{326, 144, 0x2000 | 7, 0, 0xC180, 1, 0, 0, 0, 0};  // back, palette 1
  snap.pieces[2] = SpritePiece{326, 128, 0x2000 | 7, 0, 0xC180, 1, 0, 0, 0, 0};
  f.render(0, 480);
  ASSERT_NE(g_widescreen.current, nullptr);
  EXPECT_EQ(g_widescreen.current->serial, 4u);
  row = f.render(144, 480);          // VDP sprite 9 at 410-417
  EXPECT_EQ(row[406], pal(16 + 7));  // the back piece alone
  EXPECT_EQ(row[410], pal(48 + 7));  // the front piece covers the VDP sprite
  row = f.render(128, 480);          // VDP sprite 8 at 410-417
  EXPECT_EQ(row[406], pal(16 + 7));
  EXPECT_EQ(row[410], pal(38));      // the VDP sprite covers a back piece
  row = f.render(160, 480);
  EXPECT_EQ(row[410], pal(2));       // sprite 10 is not drawn with a snapshot
  EXPECT_EQ(g_widescreen.history[1].serial, 4u);
  EXPECT_EQ(g_widescreen.history[1].sprites, 3);
}

TEST_F(WidescreenRenderTest, SnapshotChoiceLargestSerialAndStageChange) {
  for (int i = 0; i < 3; ++i) std::memcpy(g_widescreen.ring[i].sprite_table, f.vdp().vram + 0xF800, 640);
  g_widescreen.ring[0].serial = 7;
  g_widescreen.ring[1].serial = 9;
  g_widescreen.ring[2].serial = 8;
  for (int i = 0; i < 3; ++i) std::memcpy(g_widescreen.ring[i].ram, g_machine.m68k_ram, 65536);
  g_widescreen.ring[1].stage = 1;
  f.render(0, 480);
  ASSERT_NE(g_widescreen.current, nullptr);
  EXPECT_EQ(g_widescreen.current->serial, 9u);
  // The ring no longer matches, but the current one still does: kept.
  for (auto& r : g_widescreen.ring) r.serial = 0;
  f.render(0, 480);
  EXPECT_NE(g_widescreen.current, nullptr);
  // Stage change: dropped, live RAM is used.
  put16(::ram::stage_id, 2);
  f.render(0, 480);
  EXPECT_EQ(g_widescreen.current, nullptr);
}

TEST_F(WidescreenRenderTest, SnapshotKindDifferentFromLiveIsAFallbackFrame) {
  std::memcpy(g_widescreen.ring[0].sprite_table, f.vdp().vram + 0xF800, 640);
  g_widescreen.ring[0].serial = 3;
  std::memcpy(g_widescreen.ring[0].ram, g_machine.m68k_ram, 65536);
  ram_set_word(g_widescreen.ring[0].ram, ::ram::scroll_geometry, 4);
  ram_set_word(g_widescreen.ring[0].ram, ::ram::layout_ptr + 2, 0x1000);  // tiled in the snapshot
  f.render(0, 480);
  EXPECT_EQ(g_widescreen.scene, SCENE_NONE);
  EXPECT_EQ(g_widescreen.native_lines, 1u);
}

TEST_F(WidescreenRenderTest, ColumnScrollWithoutWaveLeavesCountersAlone) {
  g_widescreen.waves[0][1].serial = 1;
  f.vdp().vsram[0] = 5;  // the record's columns would all be 0
  f.render(0, 480);
  EXPECT_EQ(g_widescreen.wave_hits + g_widescreen.wave_misses, 0u);
  f.vdp().regs[11] = 4;
  f.render(0, 480);
  EXPECT_EQ(g_widescreen.wave_misses, 1u);
}

TEST_F(WidescreenRenderTest, WaveMatchingColumnsSelectsTheRecord) {
  // WAVE_TABLE all zero: each column value is base - offset - camera_y.
  WaveRecord& r = g_widescreen.waves[0][2];
  r = WaveRecord{5, 0, 1, 10, 2, 40, 0, 0};
  for (int n = 0; n < 20; ++n) f.vdp().vsram[2 * n] = 28;
  f.vdp().regs[11] = 4;
  f.render(0, 480);
  EXPECT_EQ(g_widescreen.chosen_wave[0], &r);
  EXPECT_EQ(g_widescreen.wave_hits, 1u);
  r.floor = 1;  // 28 >= -719: replaced by -720, no match
  f.render(0, 480);
  EXPECT_EQ(g_widescreen.chosen_wave[0], nullptr);
}

TEST_F(WidescreenRenderTest, StageRulesBeyondThePicture) {
  for (int row = 0; row < 32; ++row) f.name(PLANE_A, 64, 38, row, 0x2000 | 4);
  struct Case {
    const char* what;
    uint16_t stage, geometry, lcm, camera;
    int expect;  // palette index, or -1 for the native pixel 309
  };
  const Case cases[] = {
      {"plain planar scene", 1, 1, 0, 0, 2},
      {"stage 45 repeats the picture's last block column", 45, 1, 0, 0, 20},
      {"stage 2 moving: the native edge repeats", 2, 9, 100, 0, -1},
      {"stage 2 at the end: composed", 2, 9, 0, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put16(::ram::stage_id, c.stage);
    put16(::ram::scroll_geometry, c.geometry);
    put16(::ram::scroll_max_x, c.lcm);
    put16(::ram::camera_x, c.camera);
    f.render(0, 480);
    std::vector<uint32_t> row = f.render(20, 480);
    ASSERT_EQ(g_widescreen.scene, SCENE_PLANAR);
    // x = 410 is rel 330: stage 45 reads plane x 319 - (330 & 31) = 309.
    EXPECT_EQ(row[410], c.expect < 0 ? f.native[309] : pal(c.expect));
  }
}

TEST_F(WidescreenRenderTest, ChosenWaveContinuesColumnScrollBeyondThePicture) {
  for (int col = 0; col < 64; ++col) f.name(PLANE_B, 64, col, 1, 1);  // plane B row 1: tile 1
  put8(0x000F28 + 21, static_cast<uint8_t>(-8));  // the wave sample for column 21
  g_widescreen.waves[1][1] = WaveRecord{3, 0, 1, 0, 0, 0, 0, 0};
  f.vdp().regs[11] = 4;  // column vertical scroll; VSRAM all 0 matches the record
  f.render(0, 480);
  ASSERT_EQ(g_widescreen.chosen_wave[1], &g_widescreen.waves[1][1]);
  std::vector<uint32_t> row = f.render(2, 480);
  EXPECT_EQ(row[80 + 320], pal(1));  // column 21 moves down by 8 lines: line 2 shows plane row 1
  EXPECT_EQ(row[80 + 340], pal(2));  // column 22: sample 0
  EXPECT_EQ(row[80 - 1], pal(2));    // column 0 left of the picture: sample 0
  g_widescreen.waves[1][1].serial = 0;
  f.render(0, 480);
  row = f.render(2, 480);
  EXPECT_EQ(row[80 + 320], pal(2));  // without a wave: the last column's own scroll
}

// ---- Tiled scenes ------------------------------------------------------------------

class WidescreenTiledTest : public WidescreenRenderTest {
 protected:
  void SetUp() override {
    WidescreenRenderTest::SetUp();
    // Camera 1000, room [0, 1320); every layout block b names tile b.
    make_tiled_scene(1000, 0, 0, 1000, 2000);
    for (int t = 1; t < 64; ++t) f.solid_tile(t, t & 15);
    f.hscroll(0, -1000, 0);
  }
};

TEST_F(WidescreenTiledTest, RoomEdgeBlockColumnRepeatsBeyondTheRoom) {
  std::vector<uint32_t> row = f.render(0, 1500);
  EXPECT_EQ(g_widescreen.scene, SCENE_TILED);
  EXPECT_EQ(g_widescreen.view_left, -90);
  EXPECT_EQ(g_widescreen.native_x, 1090);
  auto x_of = [](int world_x) { return world_x - 1000 + 1090; };
  // Block column 40 (1280-1311) is the room's last; world 1409 shows it again.
  EXPECT_EQ(row[x_of(1409)], row[x_of(1281)]);
  EXPECT_EQ(row[x_of(1281)], pal(16 * (40 & 3) + (40 & 15)));
  // Inside the room the layout is read as it is.
  EXPECT_EQ(row[x_of(1250)], pal(16 * (39 & 3) + (39 & 15)));
  // The native picture is not copied when the view is off-centre.
  EXPECT_NE(row[1090], f.native[0]);
}

TEST_F(WidescreenTiledTest, CentredViewCopiesTheNativePicture) {
  make_tiled_scene(500, 0, 0, 1000, 2000);
  f.hscroll(0, -500, 0);
  std::vector<uint32_t> row = f.render(0, 480);
  EXPECT_EQ(g_widescreen.native_x, 80);  // centred: native picture copied
  for (int x = 80; x < 400; ++x) ASSERT_EQ(row[x], f.native[x - 80]) << x;
  EXPECT_EQ(row[0], pal(16 * (13 & 3) + (13 & 15)));  // world 420: block 13
  EXPECT_GT(g_widescreen.terrain_checks, 0u);
}

TEST_F(WidescreenTiledTest, PlaneBBandScrollFollowsTheShiftedView) {
  f.vdp().regs[11] = 2;  // one scroll word per 8 lines
  f.word(0xFC00 + 32 * 16, static_cast<uint16_t>(-1000));
  f.word(0xFC02 + 32 * 16, 0x0010);
  f.render(0, 1500);  // the view is off-centre: NX 1090, C 590
  f.render(128, 1500);
  EXPECT_EQ(g_widescreen.bg_x_128, -590 - 16);  // no band record: the line's own word
  const FrameRecord& r = g_widescreen.history[0];
  EXPECT_EQ(r.origin, 1090);
  EXPECT_EQ(r.copied, 0);
  EXPECT_EQ(r.room_left, 0);
  EXPECT_EQ(r.room_right, 1320);

  BandRecord& band = g_widescreen.bands[1];
  band.serial = 1;
  band.scroll_mode = 0;
  band.stage = 0x2C;
  band.entries[16] = BandEntry{0, 0, 0x0010, 1, 1};
  f.render(128, 1500);
  // t = ((590 - 1090) << 16) >> 1; hs_b = -t >> 16 = 250.
  EXPECT_EQ(g_widescreen.bg_x_128, -590 - 250);
  band.stage = 0x2D;  // another stage's record is not used
  f.render(128, 1500);
  EXPECT_EQ(g_widescreen.bg_x_128, -590 - 16);
}

// ---- Golden rows -------------------------------------------------------------------

// Whole rows of the fixture above (two planes, sprites beyond the picture,
// per-line and full-screen scroll, the window) against recorded bytes. The
// pixels the other tests check by hand are part of these rows.
TEST_F(WidescreenRenderTest, GoldenRows) {
  struct Golden {
    int hscroll_mode;
    int window;
    int line;
    int width;
    uint64_t hash;
  };
  const Golden golden[] = {
      {3, 0, 0, 480, 0xE9BCAB812C689332ull},   {3, 0, 4, 480, 0x1343D96AFAB668D5ull},
      {3, 0, 9, 480, 0xC4B5D3C9ABABAC66ull},   {3, 0, 0, 796, 0xD138BB45A8DF5C72ull},
      {0, 0, 4, 480, 0xE9BCAB812C689332ull},                       {0, 0, 9, 796, 0xCBA981BF3FC9E557ull},
      {0, 4, 10, 480, 0xF5AFB0B25939DFC5ull},                      {2, 0, 12, 640, 0x8E6B99ADD21ABBC5ull},
  };
  for (const Golden& g : golden) {
    f.vdp().regs[11] = static_cast<uint8_t>(g.hscroll_mode);
    f.vdp().regs[18] = static_cast<uint8_t>(g.window);
    f.hscroll(0, 3, -7);
    f.hscroll(4, 8, -3);
    f.hscroll(9, -5, 2);
    f.word(0xFC00 + 32, 12);  // band 1 in mode 2
    f.render(0, g.width);
    std::vector<uint32_t> row = f.render(g.line, g.width);
    EXPECT_EQ(row_hash(row), g.hash) << g.hscroll_mode << " " << g.window << " " << g.line << " " << g.width;
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
