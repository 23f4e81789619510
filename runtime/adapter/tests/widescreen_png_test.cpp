// Renders a whole widescreen frame of a synthetic tiled scene, writes it as a
// PNG into the test's scratch folder and checks pixels of the image as read back.
#include <cmath>
#include <string>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "render_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int W = 796;  // 32:9 at 224 lines
constexpr int H = 224;
constexpr int CAMERA = 600;

class WidescreenPngTest : public AdapterTest {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    ASSERT_EQ(widescreen_set_mode("32:9"), 1);
    f.base_registers();
    build_scene();
  }

  void build_scene() {
    // Palette 0: ground; palette 1: sky from light to deep blue; palette 2: sprite.
    const int ground[][3] = {{0, 0, 0}, {1, 5, 1}, {2, 6, 1}, {3, 3, 1}, {4, 2, 1}, {2, 1, 0}};
    for (int i = 0; i < 6; ++i) f.cram(i, ground[i][0], ground[i][1], ground[i][2]);
    for (int i = 1; i < 9; ++i) f.cram(16 + i, 7 - i / 2, 7 - i / 3, 7);
    const int hero[][3] = {{0, 0, 0}, {7, 7, 7}, {7, 2, 0}, {7, 6, 0}, {0, 0, 0}};
    for (int i = 0; i < 5; ++i) f.cram(32 + i, hero[i][0], hero[i][1], hero[i][2]);
    f.cram(63, 3, 1, 4);

    // Tiles: 1-8 solid sky shades; 10 grass; 11 dirt with stones; 20 hero.
    for (int t = 1; t <= 8; ++t) f.solid_tile(t, t);
    uint8_t* v = f.vdp().vram;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; x += 2) {
        int grass = y < 3 ? ((x + y) % 3 ? 1 : 2) : 3;
        v[32 * 10 + 4 * y + x / 2] = static_cast<uint8_t>(grass << 4 | grass);
        int dirt = ((x * 5 + y * 3) % 11 == 0) ? 5 : 4;
        v[32 * 11 + 4 * y + x / 2] = static_cast<uint8_t>(dirt << 4 | 4);
      }
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        int c = 0;
        int dx = x - 8, dy = y - 8;
        if (dx * dx + dy * dy < 49) c = 3;
        if (dx * dx + dy * dy < 20) c = 2;
        if ((x == 6 || x == 10) && y == 6) c = 1;
        int tile = 20 + (x / 8) * 2 + (y / 8);  // column-major cells
        uint8_t& b = v[32 * tile + 4 * (y & 7) + (x & 7) / 2];
        b = (x & 1) ? static_cast<uint8_t>((b & 0xF0) | c) : static_cast<uint8_t>((b & 0x0F) | c << 4);
      }

    // Plane B (name table): sky bands of 4 cell rows.
    for (int row = 0; row < 32; ++row)
      for (int col = 0; col < 64; ++col) f.name(0xA000, 64, col, row, static_cast<uint16_t>(0x2000 | (1 + row / 4)));

    // Stage layout in ROM: 64 x 8 blocks of 32 pixels; blocks 1 (empty), 2
    // (grass top over dirt), 3 (dirt). Hills by column.
    make_tiled_scene(CAMERA, 0, 0, 1600, 2000);
    put16(ram::scroll_geometry, 4);
    for (int col = 0; col < 64; ++col) {
      int top = 4 + static_cast<int>(std::lround(1.5 * std::sin(col * 0.45)));
      for (int row = 0; row < 8; ++row)
        put8(0x020000 + row * 64 + col, static_cast<uint8_t>(row < top ? 1 : row == top ? 2 : 3));
    }
    for (int k = 0; k < 16; ++k) {
      put16(0x030000 + 32 * 1 + 2 * k, 0);
      put16(0x030000 + 32 * 2 + 2 * k, k < 4 ? 10 : 11);
      put16(0x030000 + 32 * 3 + 2 * k, 11);
    }

    // Sprites: heroes inside the picture and beyond both of its edges.
    const int xs[] = {128 + 150, 128 + 360, 128 + 330 + 40, 128 - 60};
    for (int i = 0; i < 4; ++i)
      f.sprite(i, xs[i] & 0x1FF, 128 + 100 + 12 * i, 0x4000 | 20, i < 3 ? i + 1 : 0, 0x05);
  }

  // The whole frame; the native picture comes from an off-centre pass whose
  // view starts at the camera, so both are the same world.
  std::vector<uint32_t> frame() {
    std::vector<std::vector<uint32_t>> native(H, std::vector<uint32_t>(W));
    put16(ram::camera_limits, CAMERA);
    std::vector<uint32_t> scratch(W);
    for (int line = 0; line < H; ++line) {
      f.hscroll(line, static_cast<int16_t>(-CAMERA), static_cast<int16_t>(-CAMERA / 4));
      widescreen_render(f.chip, line, f.native.data(), 320, native[line].data(), W);
    }
    EXPECT_EQ(g_widescreen.native_x, 0);
    put16(ram::camera_limits, 0);
    std::vector<uint32_t> image(static_cast<size_t>(W) * H);
    for (int line = 0; line < H; ++line)
      widescreen_render(f.chip, line, native[line].data(), 320, image.data() + static_cast<size_t>(line) * W, W);
    EXPECT_EQ(g_widescreen.native_x, (W - 320) / 2);
    return image;
  }

  RenderFixture f;
};

TEST_F(WidescreenPngTest, WideFrameWrittenAndReadBack) {
  std::vector<uint32_t> image = frame();
  std::vector<uint8_t> rgb(static_cast<size_t>(W) * H * 3);
  for (size_t i = 0; i < image.size(); ++i) {
    rgb[3 * i] = static_cast<uint8_t>(image[i] >> 16);
    rgb[3 * i + 1] = static_cast<uint8_t>(image[i] >> 8);
    rgb[3 * i + 2] = static_cast<uint8_t>(image[i]);
  }
  const vxm_test::ScratchDir dir("vxm_ws_png");
  const std::string path = dir.file("widescreen_frame.png");
  ASSERT_NE(stbi_write_png(path.c_str(), W, H, 3, rgb.data(), W * 3), 0);

  int w = 0, h = 0, n = 0;
  unsigned char* back = stbi_load(path.c_str(), &w, &h, &n, 3);
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(w, W);
  ASSERT_EQ(h, H);
  EXPECT_EQ(std::memcmp(back, rgb.data(), rgb.size()), 0);
  auto px = [&](int x, int y) {
    const unsigned char* p = back + 3 * (static_cast<size_t>(y) * W + x);
    return static_cast<uint32_t>(0xFF000000u | p[0] << 16 | p[1] << 8 | p[2]);
  };
  const uint32_t* pal = g_widescreen.palette;
  const int C = (W - 320) / 2;
  // Sky at the top of both extensions (plane B band 0: palette 1 colour 1).
  EXPECT_EQ(px(0, 0), pal[17]);
  EXPECT_EQ(px(W - 1, 0), pal[17]);
  // Ground at the bottom rows on both sides: dirt colours.
  for (int x : {0, 100, W - 1}) {
    uint32_t c = px(x, H - 1);
    EXPECT_TRUE(c == pal[4] || c == pal[5]) << x;
  }
  // Hero sprites beyond the native picture: one right of it, one left of it.
  EXPECT_EQ(px(C + 360 + 8, 100 + 12 + 8), pal[32 + 2]);
  EXPECT_EQ(px(C - 60 + 8, 100 + 36 + 8), pal[32 + 2]);
  // The seam: the ground starts at the same height on both sides of the
  // native picture's edges, as the hill under them is one block column.
  auto ground_top = [&](int x) {
    for (int y = 0; y < H; ++y) {
      uint32_t c = px(x, y);
      if (c == pal[1] || c == pal[2] || c == pal[3]) return y;
    }
    return -1;
  };
  EXPECT_EQ(ground_top(C - 1), ground_top(C));
  EXPECT_EQ(ground_top(C + 319), ground_top(C + 320));
  EXPECT_GT(ground_top(C), 0);
  stbi_image_free(back);
}

}  // namespace VXM_TEST_FILE
}  // namespace
