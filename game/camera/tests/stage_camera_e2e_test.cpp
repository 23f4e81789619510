// The real program on the stage cartridge: a new game loads its stage
// (tiles, palette, blocks and a 64-block-wide layout whose column c shows the
// colour 1 + (c mod 15)), the player walks right by a scripted 2 pixels a
// frame, the follow camera tracks it, plane A streams in the columns the
// camera uncovers, and scroll mode 4 ripples plane A line by line. Two
// screenshots, taken with the work RAM of the same frame, are checked pixel
// by pixel against what the layout, the camera and the ripple make of them.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/shot_dir.h"

namespace {
namespace VXM_TEST_FILE {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

constexpr int FIRST_LINE = 32;  // above: the window over the top four cell rows
constexpr int SCREEN_W = 320;
constexpr int SCREEN_H = 224;
constexpr int COLOURS = 15;     // column c of the layout shows colour 1 + (c mod 15)

// The stage's palette as channel levels: 0 (off), 1 (half) or 2 (full) for
// red, green and blue; colour 0 is the dark grey backdrop.
constexpr int LEVELS[16][3] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {2, 2, 0}, {2, 0, 2},
                               {0, 2, 2}, {2, 2, 2}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0},
                               {1, 0, 1}, {0, 1, 1}, {1, 1, 1}, {2, 1, 0}};

struct Shot {
  int width = 0, height = 0;
  std::vector<int> colour;  // palette index per pixel, -1 when it matches none
  std::string ram;          // $FF0000-$FFFFFF of the same frame
  int at(int x, int y) const { return colour[static_cast<size_t>(y * width + x)]; }
  int word(uint32_t address) const {
    return static_cast<uint8_t>(ram[address & 0xFFFF]) << 8 | static_cast<uint8_t>(ram[(address + 1) & 0xFFFF]);
  }
  int16_t signed_word(uint32_t address) const { return static_cast<int16_t>(word(address)); }
};

int level(int channel) { return channel < 100 ? 0 : channel < 220 ? 1 : 2; }

bool load_shot(const std::string& png, const std::string& ram, Shot* shot) {
  int n = 0;
  unsigned char* px = stbi_load(png.c_str(), &shot->width, &shot->height, &n, 3);
  if (!px) return false;
  for (int i = 0; i < shot->width * shot->height; ++i) {
    int l[3] = {level(px[3 * i]), level(px[3 * i + 1]), level(px[3 * i + 2])};
    int found = -1;
    for (int c = 0; c < 16; ++c)
      if (l[0] == LEVELS[c][0] && l[1] == LEVELS[c][1] && l[2] == LEVELS[c][2]) found = c;
    shot->colour.push_back(found);
  }
  stbi_image_free(px);
  shot->ram = read_file(ram);
  return shot->ram.size() == 65536;
}

// The colour plane A shows at screen x on a line scrolled by h: the world x
// is x - h, and its block column picks the colour.
int expected_colour(int x, int h) {
  int world = x - h;
  int column = (world >= 0 ? world : world - 31) / 32;
  return 1 + ((column % COLOURS) + COLOURS) % COLOURS;
}

// The line's horizontal scroll value, out of the candidates within 64
// pixels of `guess` (the colours repeat every 480 pixels): the one whose
// colours match all 320 pixels, or none.
bool line_scroll(const Shot& s, int y, int guess, int* h) {
  for (int candidate = guess - 64; candidate <= guess + 64; ++candidate) {
    bool all = true;
    for (int x = 0; x < s.width && all; ++x) all = s.at(x, y) == expected_colour(x, candidate);
    if (all) {
      *h = candidate;
      return true;
    }
  }
  return false;
}

// The ripple of line n in the frame whose counter is f: the wave byte at
// (16 f + 32 (n mod 16)) mod 256, shifted right arithmetically by 6. The
// cartridge's wave table is the ramp 0, 1, ..., 255 read as signed bytes.
int ripple(int f, int n) {
  int index = (16 * f + 32 * (n % 16)) & 0xFF;
  int8_t byte = static_cast<int8_t>(index);
  return byte >> 6;
}

class StageCamera : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vxm_stage_camera_XXXXXX";
    dir_ = mkdtemp(tmpl);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string file(const std::string& name) const { return dir_ + "/" + name; }

  int run(const std::string& script) {
    std::ofstream(file("settings.ini")) << "[mods.widescreen]\nenabled = 0\n";
    std::ofstream(file("script.txt")) << script;
    std::string cmd = "cd '" + dir_ + "' && APPIMAGE='" + file("vexmarrow") +
                      "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" VXM_PROGRAM_PATH
                      "' --turbo --max-frames 4000 --input-script script.txt '" VXM_STAGE_CART "' >'" +
                      file("out.txt") + "' 2>'" + file("err.txt") + "'";
    int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  std::string dir_;
};

TEST_F(StageCamera, CameraFollowsThePlanesStreamAndTheRippleShiftsLines) {
  // To a new game, then two shots 6 frames apart once the camera has passed
  // x 400 (by then it moves with the player, 2 pixels a frame).
  int status = run(
      "WAIT_RAM16 FFB002 0001\n"
      "WAIT_RAM16 FFB004 0004\n"
      "PRESS START 2\n"
      "WAIT_RAM16 FFFB12 002C\n"
      "WAIT_RAM16 FFB028 0003\n"
      "WAIT_RAM16 FFB1D2 0190\n"
      "SCREENSHOT a.png\n"
      "DUMP_RAM a.ram\n"
      "WAIT 6\n"
      "SCREENSHOT b.png\n"
      "DUMP_RAM b.ram\n"
      "EXIT 42\n");
  ASSERT_EQ(status, 42) << read_file(file("err.txt"));

  Shot shots[2];
  ASSERT_TRUE(load_shot(file("a.png"), file("a.ram"), &shots[0]));
  ASSERT_TRUE(load_shot(file("b.png"), file("b.ram"), &shots[1]));
  for (int i = 0; i < 2; ++i) {
    const Shot& s = shots[i];
    SCOPED_TRACE(i == 0 ? "first shot" : "second shot");
    ASSERT_EQ(s.width, SCREEN_W);
    ASSERT_EQ(s.height, SCREEN_H);
    const int camera_x = s.signed_word(0xFFB1D2);
    const int frame = s.word(0xFFB000);
    // A frame's picture is drawn before its vertical blank, with the values
    // that blank's hardware phase had sent the frame before: those the game
    // phase wrote two frames before the dump's, two 2-pixel steps behind.
    const int shown_x = camera_x - 4;
    const int shown_frame = frame - 2;
    std::set<int> offsets;
    for (int y = FIRST_LINE; y < SCREEN_H; ++y) {
      int h = 0;
      ASSERT_TRUE(line_scroll(s, y, -shown_x, &h)) << "line " << y << ": plane A is not the layout at any scroll";
      EXPECT_EQ(h, -shown_x + ripple(shown_frame, y)) << "line " << y;
      offsets.insert(h + shown_x);
    }
    // The ripple moves lines by -2 to +1 pixels, all four of them present.
    EXPECT_EQ(offsets, (std::set<int>{-2, -1, 0, 1}));
  }
  // Between the shots the camera went on at the player's 2 pixels a frame,
  // and the ripple's phase with the frames.
  EXPECT_EQ(shots[1].word(0xFFB000) - shots[0].word(0xFFB000), 6);
  EXPECT_EQ(shots[1].signed_word(0xFFB1D2) - shots[0].signed_word(0xFFB1D2), 12);
  std::filesystem::copy_file(file("a.png"), vxm_test::shot_dir() + "/stage_camera_a.png",
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::copy_file(file("b.png"), vxm_test::shot_dir() + "/stage_camera_b.png",
                             std::filesystem::copy_options::overwrite_existing);
}

}  // namespace VXM_TEST_FILE
}  // namespace
