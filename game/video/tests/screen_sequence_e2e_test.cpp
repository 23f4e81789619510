// The front-end screen sequence in the real program on the skeleton
// cartridge: its picture decoded, streamed and brought to its final palette
// by the screen steps, checked on a screenshot of the held picture.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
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

uint32_t be32(const std::string& s, size_t at) {
  return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 | uint32_t(uint8_t(s[at + 2])) << 8 |
         uint8_t(s[at + 3]);
}

// The program's screenshots: 8-bit RGB, one zlib stream of stored blocks.
struct Image {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
  uint32_t at(int x, int y) const { return rgb[size_t(y) * size_t(width) + size_t(x)]; }
};
bool read_png(const std::string& path, Image* img) {
  std::string f = read_file(path);
  if (f.size() < 8) return false;
  std::string z;
  for (size_t p = 8; p + 8 <= f.size();) {
    uint32_t len = be32(f, p);
    std::string type = f.substr(p + 4, 4);
    if (type == "IHDR") {
      img->width = int(be32(f, p + 8));
      img->height = int(be32(f, p + 12));
    } else if (type == "IDAT") {
      z += f.substr(p + 8, len);
    }
    p += 12 + len;
  }
  std::string raw;
  for (size_t p = 2; p + 5 <= z.size();) {
    bool last = z[p] & 1;
    size_t n = uint8_t(z[p + 1]) | size_t(uint8_t(z[p + 2])) << 8;
    raw += z.substr(p + 5, n);
    p += 5 + n;
    if (last) break;
  }
  size_t stride = 1 + size_t(img->width) * 3;
  if (img->width <= 0 || raw.size() < stride * size_t(img->height)) return false;
  for (int y = 0; y < img->height; ++y)
    for (int x = 0; x < img->width; ++x) {
      const char* px = &raw[size_t(y) * stride + 1 + size_t(x) * 3];
      img->rgb.push_back(uint32_t(uint8_t(px[0])) << 16 | uint32_t(uint8_t(px[1])) << 8 | uint8_t(px[2]));
    }
  return true;
}

TEST(ScreenSequence, PictureHoldsInItsFinalPalette) {
  char tmpl[] = "/tmp/vxm_screen_seq_XXXXXX";
  std::string dir = mkdtemp(tmpl);
  std::ofstream(dir + "/settings.ini") << "[mods.widescreen]\nenabled = 0\n";
  std::ofstream(dir + "/script.txt") << "WAIT_RAM16 FFB002 0000\n"
                                        "WAIT_RAM16 FFB040 0007\n"
                                        "WAIT 20\n"
                                        "SCREENSHOT shot.png\n"
                                        "WAIT 2\n"
                                        "ASSERT_RAM16 FFB006 0000\n"
                                        "EXIT 42\n";
  std::string cmd = "cd '" + dir + "' && APPIMAGE='" + dir + "/vexmarrow' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                    VXM_PROGRAM_PATH "' --turbo --max-frames 3000 --input-script script.txt '" VXM_SKELETON_CART
                    "' >'" + dir + "/out.txt' 2>'" + dir + "/err.txt'";
  int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  ASSERT_EQ(WEXITSTATUS(raw), 42) << read_file(dir + "/err.txt");

  Image img;
  ASSERT_TRUE(read_png(dir + "/shot.png", &img));
  // The sequence asks for the 256-pixel mode, and the picture fills it.
  ASSERT_EQ(img.width, 256);
  ASSERT_GE(img.height, 224);
  // The picture ends 256 pixels to the right of where plane A's horizontal
  // scroll left it: cell (r, c) shows tile 1 + (r / 4 + c / 8) mod 3 on
  // palette line r / 11. One colour per (line, tile), all different.
  std::map<std::pair<int, int>, std::set<uint32_t>> seen;
  for (int r = 0; r < 28; ++r)
    for (int c = 0; c < 32; ++c) {
      uint32_t colour = img.at(2 + 8 * c + 4, 8 * r + 4);
      seen[{r / 11, 1 + (r / 4 + c / 8) % 3}].insert(colour);
    }
  std::set<uint32_t> all;
  for (const auto& [key, colours] : seen) {
    EXPECT_EQ(colours.size(), 1u) << "line " << key.first << " tile " << key.second;
    all.insert(*colours.begin());
  }
  EXPECT_EQ(all.size(), seen.size());
  std::filesystem::copy_file(dir + "/shot.png", vxm_test::shot_dir() + "/screen_sequence.png",
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove_all(dir);
}

}  // namespace VXM_TEST_FILE
}  // namespace
