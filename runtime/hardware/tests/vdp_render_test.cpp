// Line renderers on hand-built VRAM, CRAM, VSRAM and register states, checked
// against golden line bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fake_exec.h"
#include "frame_png.h"
#include "runtime/hardware/chip_block.h"
#include "runtime/hardware/vdp.h"
#include "tests/support/scratch_dir.h"

namespace {
namespace VXM_TEST_FILE {

constexpr uint32_t PLANE_A = 0xC000, PLANE_B = 0xE000, WINDOW = 0xB000, SPRITES = 0xD800, HSCROLL = 0xAC00;
constexpr uint8_t BACKDROP = 0x3E;

VdpState* vdp() { return &g_chip.vdp; }

void put_word(uint32_t a, uint16_t w) {
  vdp()->vram[a & 0xFFFF] = uint8_t(w >> 8);
  vdp()->vram[(a + 1) & 0xFFFF] = uint8_t(w);
}

// Tile patterns (8 x 8, or 8 x 16 in interlace mode 3).
void tile_fill(uint32_t t, uint8_t c, uint32_t bytes = 32) {
  for (uint32_t i = 0; i < bytes; ++i) vdp()->vram[(t * bytes + i) & 0xFFFF] = uint8_t(c << 4 | c);
}
// Pixel x of every row has colour x + 1.
void tile_ramp(uint32_t t) {
  for (uint32_t r = 0; r < 8; ++r) {
    const uint8_t row[4] = {0x12, 0x34, 0x56, 0x78};
    for (int i = 0; i < 4; ++i) vdp()->vram[t * 32 + r * 4 + i] = row[i];
  }
}
// Every pixel of row r has colour rows[r].
void tile_rows(uint32_t t, uint32_t bytes = 32) {
  const uint32_t rows = bytes / 4;
  for (uint32_t r = 0; r < rows; ++r)
    for (int i = 0; i < 4; ++i) vdp()->vram[t * bytes + r * 4 + i] = uint8_t(((r % 15) + 1) * 0x11);
}

uint16_t cell(uint16_t tile, int pal = 0, bool prio = false, bool hflip = false, bool vflip = false) {
  return uint16_t(tile | pal << 13 | (prio ? 0x8000 : 0) | (hflip ? 0x0800 : 0) | (vflip ? 0x1000 : 0));
}

void sprite(int e, int x, int y, uint8_t size, int link, uint16_t attr) {
  const uint32_t a = SPRITES + 8 * e;
  put_word(a, uint16_t(y + 128));
  vdp()->vram[a + 2] = size;
  vdp()->vram[a + 3] = uint8_t(link);
  put_word(a + 4, attr);
  put_word(a + 6, uint16_t(x + 128));
}

// H40, display on, 64 x 32 planes, tables at the addresses above, no sprites.
void standard_setup() {
  fake_reset();
  vdp_set_wide_columns(0);
  vdp_set_min_line_width(0);
  vdp_set_black_bars(0);
  vdp_set_plane_b_diag(0);
  vdp_set_no_sprite_limit(0);
  VdpState* v = vdp();
  v->regs[1] = 0x44;
  v->regs[2] = PLANE_A >> 10;
  v->regs[3] = WINDOW >> 10;
  v->regs[4] = PLANE_B >> 13;
  v->regs[5] = SPRITES >> 9;
  v->regs[7] = BACKDROP;
  v->regs[12] = 0x81;
  v->regs[13] = HSCROLL >> 10;
  v->regs[16] = 0x01;
  sprite(0, 0, -64, 0, 0, 0);  // a lone sprite entry off every line
}

std::vector<uint8_t> render(uint32_t line) {
  std::vector<uint8_t> out(VDP_MAX_LINE_WIDTH, 0xEE);
  const int w = render_plane_line(vdp(), line, out.data());
  out.resize(size_t(w));
  return out;
}

std::vector<uint8_t> span(const std::vector<uint8_t>& line, int from, int n) {
  return std::vector<uint8_t>(line.begin() + from, line.begin() + from + n);
}

class VdpRender : public ::testing::Test {
 protected:
  void SetUp() override { standard_setup(); }
  void TearDown() override { standard_setup(); }
};

TEST_F(VdpRender, LineLayoutWidthsAndBars) {
  struct Case {
    const char* name;
    bool h40;
    int wide, min_width;
    bool black, display;
    int width, left_bar;
    uint8_t bar, content;
  };
  const Case cases[] = {
      {"H40 plain", true, 0, 0, false, true, 320, 0, 0, BACKDROP},
      {"H32 plain", false, 0, 0, false, true, 256, 0, 0, BACKDROP},
      {"H40 wide capped at 96", true, 200, 0, false, true, 512, 0, 0, BACKDROP},
      {"H32 wide capped at 128", false, 500, 0, false, true, 512, 0, 0, BACKDROP},
      {"negative wide counts as 0", true, -5, 0, false, true, 320, 0, 0, BACKDROP},
      {"min width bars, backdrop", true, 0, 336, false, true, 336, 8, BACKDROP, BACKDROP},
      {"min width bars, black", true, 0, 336, true, true, 336, 8, VDP_INDEX_BLACK, BACKDROP},
      {"display off: content backdrop", true, 0, 336, true, false, 336, 8, VDP_INDEX_BLACK, BACKDROP},
      {"odd bar: right side one wider", false, 0, 259, true, true, 259, 1, VDP_INDEX_BLACK, BACKDROP},
      {"min width clamped to 512", true, 0, 4000, true, true, 512, 96, VDP_INDEX_BLACK, BACKDROP},
  };
  for (const Case& c : cases) {
    standard_setup();
    vdp()->regs[12] = c.h40 ? 0x81 : 0x00;
    vdp()->regs[1] = c.display ? 0x44 : 0x04;
    vdp_set_wide_columns(c.wide);
    vdp_set_min_line_width(c.min_width);
    vdp_set_black_bars(c.black);
    EXPECT_EQ(vdp_line_width(vdp()), c.width) << c.name;
    const std::vector<uint8_t> l = render(10);
    ASSERT_EQ(int(l.size()), c.width) << c.name;
    const int content = c.h40 ? 320 + 2 * std::min(std::max(c.wide, 0), 96) : 256 + 2 * std::min(std::max(c.wide, 0), 128);
    for (int i = 0; i < c.width; ++i) {
      const bool in_bar = i < c.left_bar || i >= c.left_bar + content;
      EXPECT_EQ(l[i], in_bar ? c.bar : c.content) << c.name << " at " << i;
    }
  }
}

TEST_F(VdpRender, HorizontalScrollModes) {
  tile_ramp(1);
  for (int cx = 0; cx < 64; ++cx) put_word(PLANE_A + cx * 2, cell(1, cx & 3));
  for (int row = 1; row < 32; ++row)
    for (int cx = 0; cx < 64; ++cx) put_word(PLANE_A + row * 128 + cx * 2, cell(1, cx & 3));
  struct Case {
    const char* name;
    uint8_t mode;
    uint32_t line;
    uint32_t entry_line;  // the scroll table entry that must be used
  };
  const Case cases[] = {
      {"whole screen", 0, 37, 0},
      {"per 8 lines", 2, 13, 8},
      {"per line", 3, 13, 13},
      {"per line (mode 1)", 1, 13, 13},
  };
  for (const Case& c : cases) {
    for (uint32_t l = 0; l < 224; ++l) put_word(HSCROLL + l * 4, uint16_t(l == c.entry_line ? 3 : 100));
    vdp()->regs[11] = c.mode;
    const std::vector<uint8_t> l = render(c.line);
    // Scroll 3: screen column 0 shows plane x = -3 & 511 = 509 (cell 63, palette 3, pixel 5).
    const std::vector<uint8_t> expected = {3 * 16 + 6, 3 * 16 + 7, 3 * 16 + 8, 1, 2, 3, 4, 5, 6, 7, 8, 16 + 1};
    EXPECT_EQ(span(l, 0, 12), expected) << c.name;
  }
}

TEST_F(VdpRender, PlaneSizesWrap) {
  struct Case {
    uint8_t reg16;
    uint32_t width_cells, height_cells;
  };
  const Case cases[] = {{0x00, 32, 32}, {0x01, 64, 32}, {0x03, 128, 32}, {0x02, 32, 32}, {0x10, 32, 64}, {0x30, 32, 128}};
  tile_fill(1, 5);
  tile_fill(2, 9);
  for (const Case& c : cases) {
    for (int i = 0; i < 0x2000; ++i) vdp()->vram[PLANE_A + i] = 0;
    vdp()->regs[16] = c.reg16;
    // Marker in the last cell column of row 0 and in the first cell of the last row.
    put_word(PLANE_A + (c.width_cells - 1) * 2, cell(1));
    put_word(PLANE_A + (c.height_cells - 1) * c.width_cells * 2, cell(2));
    put_word(HSCROLL, 8);  // plane column -8 is the last cell
    vdp()->vsram[0] = 0;
    std::vector<uint8_t> l = render(0);
    EXPECT_EQ(l[0], 5) << int(c.reg16);
    EXPECT_EQ(l[7], 5) << int(c.reg16);
    EXPECT_EQ(l[8], BACKDROP) << int(c.reg16);
    // Vertical scroll of -8 shows the last row at the top.
    put_word(HSCROLL, 0);
    vdp()->vsram[0] = 0x3F8;
    l = render(0);
    EXPECT_EQ(l[0], 9) << int(c.reg16);
    EXPECT_EQ(l[8], BACKDROP) << int(c.reg16);
  }
}

TEST_F(VdpRender, ColumnVerticalScrollUsesScreenColumns) {
  tile_rows(1);
  for (int i = 0; i < 64 * 32; ++i) put_word(PLANE_A + i * 2, cell(1));
  vdp()->regs[11] = 0x04;
  put_word(HSCROLL, 4);
  for (int p = 0; p < 20; ++p) vdp()->vsram[2 * p] = uint16_t(p);  // column pair p scrolls p lines
  const std::vector<uint8_t> l = render(0);
  // Row colour r + 1 of tile row (line + vscroll) & 7.
  EXPECT_EQ(l[0], 1);
  EXPECT_EQ(l[15], 1);
  EXPECT_EQ(l[16], 2);  // second pair though plane column 12 lies in the first cell pair
  EXPECT_EQ(l[319], uint8_t((19 % 8) + 1));
  // Extra columns use the first and last pairs.
  vdp_set_wide_columns(16);
  const std::vector<uint8_t> w = render(0);
  EXPECT_EQ(w[0], 1);
  EXPECT_EQ(w[16 + 320 + 15], uint8_t((19 % 8) + 1));
}

TEST_F(VdpRender, WindowColumnsAndRows) {
  tile_fill(1, 4);
  tile_fill(2, 7);
  for (int i = 0; i < 64 * 32; ++i) {
    put_word(PLANE_A + i * 2, cell(1));
    put_word(WINDOW + i * 2, cell(2, 1));
  }
  struct Case {
    const char* name;
    uint8_t r17, r18;
    uint32_t line;
    int win_from, win_to;  // screen columns showing the window
  };
  const Case cases[] = {
      {"left of 32", 0x02, 0x00, 50, 0, 32},
      {"right from 288", 0x92, 0x00, 50, 288, 320},
      {"rows above line 16", 0x00, 0x02, 15, 0, 320},
      {"not below line 16", 0x00, 0x02, 16, 0, 0},
      {"rows from line 16 down", 0x00, 0x82, 16, 0, 320},
      {"no window", 0x00, 0x00, 50, 0, 0},
      {"boundary past the screen", 0x1F, 0x00, 50, 0, 320},
  };
  for (const Case& c : cases) {
    vdp()->regs[17] = c.r17;
    vdp()->regs[18] = c.r18;
    const std::vector<uint8_t> l = render(c.line);
    for (int k = 0; k < 320; ++k) {
      const bool in = k >= c.win_from && k < c.win_to;
      ASSERT_EQ(l[k], in ? 16 + 7 : 4) << c.name << " column " << k;
    }
  }
  // Extra columns never show the window.
  vdp()->regs[17] = 0x02;
  vdp()->regs[18] = 0x00;
  vdp_set_wide_columns(8);
  const std::vector<uint8_t> w = render(50);
  EXPECT_EQ(span(w, 0, 8), std::vector<uint8_t>(8, 4));
  EXPECT_EQ(w[8], 16 + 7);
}

// Layers at one pixel: sprite (palette 3 colour 4), plane A (palette 2 colour
// 3), plane B (palette 1 colour 2), each absent, low or high priority.
enum Layer { NONE, LOW, HIGH, CLEAR_HIGH };
void build_pixel(Layer s, Layer a, Layer b, uint8_t sprite_colour = 4) {
  standard_setup();
  tile_fill(1, 3);
  tile_fill(2, 2);
  tile_fill(3, sprite_colour);
  if (a != NONE) put_word(PLANE_A, cell(a == CLEAR_HIGH ? 0 : 1, 2, a != LOW));
  if (b != NONE) put_word(PLANE_B, cell(2, 1, b == HIGH));
  if (s != NONE) sprite(0, 0, 0, 0, 0, cell(3, 3, s == HIGH));
}

TEST_F(VdpRender, Priorities) {
  struct Case {
    Layer s, a, b;
    uint8_t expected;
  };
  const Case cases[] = {
      {NONE, NONE, NONE, BACKDROP}, {NONE, NONE, LOW, 18},   {NONE, LOW, LOW, 35},
      {NONE, LOW, HIGH, 18},        {LOW, LOW, HIGH, 18},    {LOW, HIGH, NONE, 35},
      {HIGH, HIGH, HIGH, 52},       {LOW, LOW, LOW, 52},     {NONE, CLEAR_HIGH, LOW, 18},
      {HIGH, NONE, HIGH, 52},       {LOW, NONE, LOW, 52},
  };
  for (const Case& c : cases) {
    build_pixel(c.s, c.a, c.b);
    EXPECT_EQ(render(0)[0], c.expected) << c.s << c.a << c.b;
  }
}

TEST_F(VdpRender, ShadowHighlight) {
  struct Case {
    const char* name;
    Layer s, a, b;
    uint8_t sprite_colour;
    uint8_t expected;
  };
  const Case cases[] = {
      {"empty line: shadowed backdrop", NONE, NONE, NONE, 4, BACKDROP + 64},
      {"high B alone: normal", NONE, NONE, HIGH, 4, 18},
      {"low B alone: shadowed", NONE, NONE, LOW, 4, 18 + 64},
      {"clear high A over low B", NONE, CLEAR_HIGH, LOW, 4, 18 + 64},
      {"low sprite under high B", LOW, NONE, HIGH, 4, 18},
      {"high sprite: normal", HIGH, NONE, LOW, 4, 52},
      {"low sprite over low A: shadowed", LOW, LOW, NONE, 5, 53 + 64},
      {"shadow operator over high B", LOW, NONE, HIGH, 15, 18 + 64},
      {"highlight operator over high B", LOW, NONE, HIGH, 14, 18 + 128},
      {"highlight operator over shadowed B", LOW, NONE, LOW, 14, 18},
      {"shadow operator over shadowed B", HIGH, NONE, LOW, 15, 18 + 64},
  };
  for (const Case& c : cases) {
    build_pixel(c.s, c.a, c.b, c.sprite_colour);
    vdp()->regs[12] |= 0x08;
    EXPECT_EQ(render(0)[0], c.expected) << c.name;
  }
}

TEST_F(VdpRender, ShadowOperatorDoesNotBlockLaterSprite) {
  tile_fill(3, 15);
  tile_fill(4, 6);
  vdp()->regs[12] |= 0x08;
  sprite(0, 0, 0, 0, 1, cell(3, 3));
  sprite(1, 0, 0, 0, 0, cell(4, 1));
  const std::vector<uint8_t> l = render(0);
  EXPECT_EQ(l[0], 16 + 6 + 64);  // drawn, and shadowed by the operator in front
  EXPECT_EQ(vdp()->sprite_collision, 0);
}

TEST_F(VdpRender, SpriteFlips) {
  tile_ramp(1);     // top-left cell: colours 1-8
  tile_fill(2, 9);  // bottom-left
  tile_fill(3, 10); // top-right
  tile_fill(4, 11); // bottom-right
  struct Case {
    const char* name;
    bool h, v;
    uint32_t line;
    std::vector<uint8_t> expected;  // 16 pixels from screen column 0
  };
  const Case cases[] = {
      {"none, top row", false, false, 0, {1, 2, 3, 4, 5, 6, 7, 8, 10, 10, 10, 10, 10, 10, 10, 10}},
      {"none, bottom row", false, false, 15, {9, 9, 9, 9, 9, 9, 9, 9, 11, 11, 11, 11, 11, 11, 11, 11}},
      {"horizontal", true, false, 0, {10, 10, 10, 10, 10, 10, 10, 10, 8, 7, 6, 5, 4, 3, 2, 1}},
      {"vertical: bottom cell on line 0", false, true, 0, {9, 9, 9, 9, 9, 9, 9, 9, 11, 11, 11, 11, 11, 11, 11, 11}},
      {"vertical: top row on line 15", false, true, 15, {1, 2, 3, 4, 5, 6, 7, 8, 10, 10, 10, 10, 10, 10, 10, 10}},
  };
  for (const Case& c : cases) {
    // 2 x 2 cells at y = 0 (raw 128): lines 0-15; tiles stored column by column.
    sprite(0, 0, 0, 0x05, 0, cell(1, 0, false, c.h, c.v));
    EXPECT_EQ(span(render(c.line), 0, 16), c.expected) << c.name;
  }
  EXPECT_EQ(render(16)[0], BACKDROP);
}

TEST_F(VdpRender, SpriteLimitsPerLine) {
  tile_fill(1, 3);
  tile_fill(2, 3);  // second cell of the 16-pixel sprites
  // H40: twenty 16-pixel sprites use the 320-pixel budget.
  for (int i = 0; i < 21; ++i) sprite(i, i * 16 % 320, 0, 0x04, i + 1 < 21 ? i + 1 : 0, cell(1, 1));
  sprite(20, 0, 0, 0x04, 0, cell(1, 2));  // would paint palette 2 over column 0 if reached
  std::vector<uint8_t> l = render(0);
  EXPECT_EQ(l[0], 19);
  EXPECT_EQ(l[319], 19);
  EXPECT_EQ(vdp()->sprite_overflow, 1);

  // H32: the 17th crossing sprite is not drawn although pixels remain.
  standard_setup();
  tile_fill(1, 3);
  vdp()->regs[12] = 0x00;
  for (int i = 0; i < 17; ++i) sprite(i, i * 8, 0, 0x00, i + 1 < 17 ? i + 1 : 0, cell(1, 1));
  l = render(0);
  EXPECT_EQ(l[15 * 8], 19);
  EXPECT_EQ(l[16 * 8], BACKDROP);
  EXPECT_EQ(vdp()->sprite_overflow, 1);

  // Sixteen are fine, and a sprite on another line does not count.
  standard_setup();
  tile_fill(1, 3);
  vdp()->regs[12] = 0x00;
  for (int i = 0; i < 17; ++i) sprite(i, i * 8, i == 3 ? 50 : 0, 0x00, i + 1 < 17 ? i + 1 : 0, cell(1, 1));
  l = render(0);
  EXPECT_EQ(l[16 * 8], 19);
  EXPECT_EQ(vdp()->sprite_overflow, 0);

  // The override lifts both limits.
  standard_setup();
  tile_fill(1, 3);
  tile_fill(2, 3);
  for (int i = 0; i < 30; ++i) sprite(i, i * 8, 0, 0x04, i + 1 < 30 ? i + 1 : 0, cell(1, 1));
  vdp_set_no_sprite_limit(1);
  l = render(0);
  EXPECT_EQ(l[29 * 8 + 15], 19);
  EXPECT_EQ(vdp()->sprite_overflow, 0);
}

TEST_F(VdpRender, SpriteTableWalkIsCapped) {
  // A chain 0 -> 1 -> ... -> 100 of sprites on one line, limits lifted:
  // only the first 80 entries (64 in H32) are visited.
  struct Case {
    bool h40;
    int visited;
  };
  for (const Case c : {Case{true, 80}, Case{false, 64}}) {
    standard_setup();
    tile_fill(1, 3);
    vdp()->regs[12] = c.h40 ? 0x81 : 0x00;
    vdp_set_no_sprite_limit(1);
    for (int i = 0; i < 100; ++i) sprite(i, 0, 8 * i, 0x00, i + 1, cell(1, 1));
    // Entry i alone crosses lines 8i to 8i + 7.
    EXPECT_EQ(render(uint32_t(8 * (c.visited - 1)))[0], 19) << c.h40;
    EXPECT_EQ(render(uint32_t(8 * c.visited))[0], BACKDROP) << c.h40;
  }
  // A loop in the chain ends too.
  standard_setup();
  vdp_set_no_sprite_limit(1);
  tile_fill(1, 3);
  sprite(0, 10, 0, 0x00, 1, cell(1, 1));
  sprite(1, 20, 0, 0x00, 2, cell(1, 1));
  sprite(2, 30, 0, 0x00, 1, cell(1, 1));  // links back to 1 (a link of 0 would end the walk)
  render(0);
  EXPECT_EQ(vdp()->sprite_collision, 1);  // revisited entries collide with themselves
}

TEST_F(VdpRender, SpriteMaskingAndCollision) {
  tile_fill(1, 3);
  tile_fill(2, 0);  // transparent
  struct Case {
    const char* name;
    int x0, x1, x2;  // sprite screen x; -128 means raw x = 0
    uint16_t attr1;
    bool drawn2;
  };
  const Case cases[] = {
      {"x=0 second on line hides later ones", 10, -128, 50, cell(1, 1), false},
      {"x=0 first on line is drawn", -128, 20, 50, cell(1, 1), true},
  };
  for (const Case& c : cases) {
    standard_setup();
    tile_fill(1, 3);
    sprite(0, c.x0, 0, 0, 1, cell(1, 1));
    sprite(1, c.x1, 0, 0, 2, c.attr1);
    sprite(2, c.x2, 0, 0, 0, cell(1, 2));
    const std::vector<uint8_t> l = render(0);
    EXPECT_EQ(l[50], c.drawn2 ? 35 : BACKDROP) << c.name;
    if (c.x0 >= 0) {
      EXPECT_EQ(l[c.x0], 19) << c.name;
    }
  }
  // A masking sprite that does not cross the line does nothing.
  standard_setup();
  tile_fill(1, 3);
  sprite(0, 10, 0, 0, 1, cell(1, 1));
  sprite(1, -128, 40, 0, 2, cell(1, 1));
  sprite(2, 50, 0, 0, 0, cell(1, 2));
  EXPECT_EQ(render(0)[50], 35);

  // Collision: the first sprite in the chain keeps the pixel.
  standard_setup();
  tile_fill(1, 3);
  tile_fill(2, 0);
  sprite(0, 0, 0, 0, 1, cell(2, 1));  // transparent over the next one: no collision
  sprite(1, 0, 0, 0, 0, cell(1, 2));
  EXPECT_EQ(render(0)[0], 35);
  EXPECT_EQ(vdp()->sprite_collision, 0);
  sprite(0, 4, 0, 0, 1, cell(1, 1));
  const std::vector<uint8_t> l = render(0);
  EXPECT_EQ(l[4], 19);
  EXPECT_EQ(l[3], 35);
  EXPECT_EQ(vdp()->sprite_collision, 1);
  render(100);  // the flag stays once set
  EXPECT_EQ(vdp()->sprite_collision, 1);
}

TEST_F(VdpRender, SpritesOnlyKeepsFlagsWithoutDrawing) {
  tile_fill(1, 3);
  sprite(0, 0, 0, 0, 1, cell(1, 1));
  sprite(1, 4, 0, 0, 0, cell(1, 1));
  vdp()->regs[1] = 0x04;  // display off: nothing happens
  vdp_render_sprites_only(vdp(), 0);
  EXPECT_EQ(vdp()->sprite_collision, 0);
  vdp()->regs[1] = 0x44;
  vdp_render_sprites_only(vdp(), 0);
  EXPECT_EQ(vdp()->sprite_collision, 1);
}

TEST_F(VdpRender, InterlaceDoubleResolution) {
  vdp()->regs[12] = 0x87;
  vdp()->regs[11] = 0x03;  // per-line scroll
  tile_rows(1, 64);        // 16 rows, colour r % 15 + 1
  tile_fill(2, 12, 64);
  for (int i = 0; i < 64 * 32; ++i) put_word(PLANE_A + i * 2, cell(1));
  put_word(PLANE_A + 2, cell(2));
  put_word(HSCROLL + 3 * 4, 8);  // entry of frame line 3 serves output lines 6 and 7
  EXPECT_EQ(vdp_frame_height(vdp()), 448u);
  for (uint32_t out_line : {6u, 7u}) {
    const std::vector<uint8_t> l = render(out_line);
    EXPECT_EQ(l[0], uint8_t(out_line + 1)) << out_line;  // tile row = doubled line
    EXPECT_EQ(l[8], uint8_t(out_line + 1)) << out_line;  // scrolled by 8: cell 0 again
    EXPECT_EQ(l[16], 12) << out_line;                     // and cell 1 moved to column 16
  }
  const std::vector<uint8_t> other = render(8);  // frame line 4: no scroll
  EXPECT_EQ(other[8], 12);
  EXPECT_EQ(other[16], 9);
  // Sprites use doubled coordinates: raw y 256 is output line 0, cells 16 lines tall.
  tile_fill(3, 5, 64);
  put_word(SPRITES, 256 + 20);
  vdp()->vram[SPRITES + 2] = 0;
  vdp()->vram[SPRITES + 3] = 0;
  put_word(SPRITES + 4, cell(3, 1, true));
  put_word(SPRITES + 6, 128 + 100);
  EXPECT_EQ(render(20)[100], 16 + 5);
  EXPECT_EQ(render(35)[100], 16 + 5);
  EXPECT_NE(render(36)[100], 16 + 5);
}

TEST_F(VdpRender, PlaneBDiagnosticMarksWrapColumn) {
  tile_fill(2, 2);
  for (int i = 0; i < 64 * 32; ++i) put_word(PLANE_B + i * 2, cell(2, 1));
  put_word(HSCROLL + 2, 5);
  vdp_set_plane_b_diag(1);
  const std::vector<uint8_t> l = render(40);
  EXPECT_EQ(l[5], 18 | 0x40);
  EXPECT_EQ(l[4], 18);
  EXPECT_EQ(l[6], 18);
}

// Any register and memory contents from a save: every line renders inside
// its buffer with valid index bytes (run under the sanitizers this also
// proves no read strays outside VRAM or the sprite buffers).
TEST_F(VdpRender, RandomStatesRenderValidLines) {
  uint64_t seed = 0x9E3779B97F4A7C15ull;
  auto next = [&seed]() {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return seed;
  };
  for (int round = 0; round < 60; ++round) {
    standard_setup();
    VdpState* v = vdp();
    for (int i = 0; i < 65536; i += 8) {
      const uint64_t r = next();
      std::memcpy(v->vram + i, &r, 8);
    }
    for (uint8_t& r : v->regs) r = uint8_t(next());
    v->regs[1] |= 0x40;
    for (uint16_t& c : v->vsram) c = uint16_t(next() & 0x3FF);
    vdp_set_wide_columns(int(next() % 160) - 16);
    vdp_set_min_line_width(int(next() % 600));
    vdp_set_black_bars(int(next() & 1));
    vdp_set_plane_b_diag(int((next() & 7) == 0));
    vdp_set_no_sprite_limit(uint32_t((next() & 3) == 0));
    const int expected_width = vdp_line_width(v);
    for (uint32_t line = 0; line < vdp_frame_height(v); line += 7) {
      std::vector<uint8_t> out(VDP_MAX_LINE_WIDTH, 0xEE);
      const int w = render_plane_line(v, line, out.data());
      ASSERT_EQ(w, expected_width);
      ASSERT_LE(w, VDP_MAX_LINE_WIDTH);
      for (int x = 0; x < w; ++x) ASSERT_LE(out[x], VDP_INDEX_BLACK) << "round " << round << " line " << line;
      for (int x = w; x < VDP_MAX_LINE_WIDTH; ++x) ASSERT_EQ(out[x], 0xEE);
      vdp_render_sprites_only(v, line);
    }
  }
}

// A scene to look at: two scrolled planes, a window strip, sprites, shadow
// and highlight. Written as a PNG (into the test's scratch folder) and checked.
void build_scene() {
  standard_setup();
  VdpState* v = vdp();
  const uint16_t palette[16] = {0x000, 0x00E, 0x0E0, 0xE00, 0x0EE, 0xE0E, 0xEE0, 0xEEE,
                                0x004, 0x040, 0x400, 0x044, 0x404, 0x440, 0x444, 0x888};
  for (int i = 0; i < 64; ++i) {
    v->cram[i] = uint16_t(palette[i & 15] & 0x0EEE);
    cram_to_argb(nullptr, uint32_t(i), v->cram[i]);
  }
  for (uint32_t t = 1; t < 16; ++t) tile_fill(t, uint8_t(t));
  tile_ramp(16);
  tile_rows(17);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) {
      put_word(PLANE_B + (y * 64 + x) * 2, cell(((x + y) & 1) ? 8 : 9, 0));
      put_word(PLANE_A + (y * 64 + x) * 2, (x % 6 == 0) ? cell(16, 1, y % 4 == 0) : 0);
      put_word(WINDOW + (y * 64 + x) * 2, cell(17, 2, true));
    }
  v->regs[11] = 0x03;
  for (int l = 0; l < 224; ++l) {
    put_word(HSCROLL + l * 4, uint16_t(l / 2));
    put_word(HSCROLL + l * 4 + 2, uint16_t(-l / 4));
  }
  v->regs[18] = 0x82 | 0x18;  // window rows from line 192 down
  v->regs[12] |= 0x08;
  for (int i = 0; i < 20; ++i) sprite(i, 10 + i * 15, 40 + i * 6, 0x05, i + 1 < 20 ? i + 1 : 0, cell(uint16_t(1 + (i % 4)), i % 4));
}

// Extra columns shift where the active area falls in the line (and so which
// pixels share an eight- or sixteen-pixel step); the active picture must not change.
TEST_F(VdpRender, ExtraColumnsLeaveActivePictureUnchanged) {
  for (int wide : {1, 3, 4, 8, 13}) {
    build_scene();
    std::vector<std::vector<uint8_t>> plain;
    for (uint32_t line = 0; line < 224; line += 3) plain.push_back(render(line));
    vdp_set_wide_columns(wide);
    size_t n = 0;
    for (uint32_t line = 0; line < 224; line += 3, ++n) {
      const std::vector<uint8_t> w = render(line);
      ASSERT_EQ(int(w.size()), 320 + 2 * wide);
      ASSERT_EQ(span(w, wide, 320), plain[n]) << "wide " << wide << " line " << line;
    }
  }
}

TEST_F(VdpRender, SceneToPng) {
  build_scene();
  const vxm_test::ScratchDir dir("vxm_vdp_png");
  const std::string path = dir.file("vdp_scene.png");
  ASSERT_TRUE(write_frame_png(path));
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char magic[8] = {};
  EXPECT_EQ(std::fread(magic, 1, 8, f), 8u);
  std::fclose(f);
  EXPECT_EQ(magic[1], 'P');
  EXPECT_EQ(magic[2], 'N');
  EXPECT_EQ(magic[3], 'G');
}

}  // namespace VXM_TEST_FILE
}  // namespace
