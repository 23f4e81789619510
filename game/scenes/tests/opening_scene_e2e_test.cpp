// The real program on the skeleton cartridge, whose opening scene is a short
// synthetic one: the title mode steps the translated sequencer through it
// frame by frame and takes its menu when the scene is done, and Start skips
// the scene from the mode's side. One mid-fade frame is kept as a PNG.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/shot_dir.h"
#include "game/common/ram_map.h"

namespace {
namespace VXM_TEST_FILE {

class OpeningSceneRun : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vxm_scene_XXXXXX";
    dir_ = mkdtemp(tmpl);
    // Widescreen pinned off, so the picture is the 320-pixel one.
    std::ofstream(file("settings.ini")) << "[mods.widescreen]\nenabled = 0\n";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string file(const std::string& name) const { return dir_ + "/" + name; }
  int run(const std::string& script) {
    std::ofstream(file("script.txt")) << script;
    const std::string cmd = "cd '" + dir_ + "' && APPIMAGE='" + file("vexmarrow") +
                            "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" VXM_PROGRAM_PATH
                            "' --turbo --max-frames 3000 --input-script script.txt '" VXM_SKELETON_CART "' >'" +
                            file("out.txt") + "' 2>'" + file("err.txt") + "'";
    const int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  std::string err() const {
    std::ifstream in(file("err.txt"));
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::vector<char> ram(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
  }
  static uint16_t word(const std::vector<char>& ram, uint32_t address) {
    return static_cast<uint16_t>(static_cast<uint8_t>(ram[address & 0xFFFF]) << 8 |
                                 static_cast<uint8_t>(ram[(address + 1) & 0xFFFF]));
  }
  std::string dir_;
};

// The program's screenshots: 8-bit RGB in one zlib stream of stored blocks.
struct Shot {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rgb;
  uint32_t at(uint32_t x, uint32_t y) const {
    const size_t p = (size_t(y) * width + x) * 3;
    return uint32_t(rgb[p]) << 16 | uint32_t(rgb[p + 1]) << 8 | rgb[p + 2];
  }
};
uint32_t be32(const std::string& f, size_t p) {
  return uint32_t(uint8_t(f[p])) << 24 | uint32_t(uint8_t(f[p + 1])) << 16 | uint32_t(uint8_t(f[p + 2])) << 8 |
         uint8_t(f[p + 3]);
}
bool read_shot(const std::string& path, Shot* shot) {
  std::ifstream in(path, std::ios::binary);
  const std::string f((std::istreambuf_iterator<char>(in)), {});
  std::string z;
  for (size_t p = 8; p + 12 <= f.size(); p += 12 + be32(f, p)) {
    const std::string type = f.substr(p + 4, 4);
    if (type == "IHDR") {
      shot->width = be32(f, p + 8);
      shot->height = be32(f, p + 12);
    } else if (type == "IDAT") {
      z += f.substr(p + 8, be32(f, p));
    }
  }
  std::string raw;
  for (size_t p = 2; p + 5 <= z.size();) {
    const bool last = z[p] & 1;
    const size_t n = uint8_t(z[p + 1]) | size_t(uint8_t(z[p + 2])) << 8;
    raw += z.substr(p + 5, n);
    p += 5 + n;
    if (last) break;
  }
  const size_t stride = size_t(shot->width) * 3 + 1;  // each row: filter byte 0, then RGB
  if (shot->width == 0 || raw.size() < stride * shot->height) return false;
  for (uint32_t y = 0; y < shot->height; ++y)
    for (size_t i = 1; i < stride; ++i) shot->rgb.push_back(uint8_t(raw[y * stride + i]));
  return true;
}

// The scene's fade state (4) brightens the flat colour one level a frame
// while its 33-frame count runs; then the closing state (5) raises
// scene_done and the title mode sets its menu up (step 4), the scene's
// state left at 5.
TEST_F(OpeningSceneRun, ScenePlaysThroughAndHandsBackToTheMenu) {
  const int status = run(
      "WAIT_RAM16 FFB002 0001\n"
      "WAIT_RAM16 FFB004 0001\n"
      "WAIT_RAM16 FFB168 0004\n"
      "WAIT_RAM16 FFF680 0888\n"
      "SCREENSHOT scene.png\n"
      "DUMP_RAM mid.ram\n"
      "WAIT_RAM16 FFB004 0004\n"
      "ASSERT_RAM16 FFB16E 0001\n"
      "ASSERT_RAM16 FFB168 0005\n"
      "DUMP_RAM end.ram\n"
      "EXIT 42\n");
  ASSERT_EQ(status, 42) << err();
  const std::vector<char> mid = ram("mid.ram");
  const std::vector<char> end = ram("end.ram");
  ASSERT_EQ(mid.size(), 0x10000u);
  ASSERT_EQ(end.size(), 0x10000u);
  // Four levels up from black: four frames into the 32-frame count; line 3
  // shares the flat colour.
  EXPECT_EQ(word(mid, ram::scene_state), 4);
  EXPECT_EQ(word(mid, ram::scene_timer), 32 - 4);
  for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(word(mid, ram::palette_buffer + 0x60 + 2 * i), 0x0888) << i;
  // The fade held white to its end, the count ran out.
  EXPECT_EQ(word(end, ram::scene_timer), 0xFFFF);
  EXPECT_EQ(word(end, ram::palette_line_3), 0x0EEE);
  // The picture: 256 pixels wide as the title mode asked, the display on
  // (the sprite's move set it), the two columns left of the picture in the
  // backdrop's flat grey, the picture itself in its palette lines 0-2.
  Shot shot;
  ASSERT_TRUE(read_shot(file("scene.png"), &shot));
  ASSERT_EQ(shot.width, 256u);
  ASSERT_EQ(shot.height, 224u);
  const uint32_t backdrop = shot.at(0, 100);
  EXPECT_NE(backdrop, 0u);
  EXPECT_EQ(backdrop >> 16, backdrop & 0xFF) << std::hex << backdrop;
  EXPECT_EQ((backdrop >> 8) & 0xFF, backdrop & 0xFF) << std::hex << backdrop;
  for (uint32_t y = 0; y < shot.height; ++y) ASSERT_EQ(shot.at(1, y), backdrop) << y;
  EXPECT_EQ(shot.at(8, 8), 0xFF0000u);
  std::filesystem::copy_file(file("scene.png"), vxm_test::shot_dir() + "/opening_scene.png",
                             std::filesystem::copy_options::overwrite_existing);
}

// Start in the middle of the scene: the mode clears work RAM (the scene's
// state with it) and goes through its final-picture steps to the menu; the
// scene never raised scene_done.
TEST_F(OpeningSceneRun, StartSkipsTheScene) {
  const int status = run(
      "WAIT_RAM16 FFB002 0001\n"
      "WAIT_RAM16 FFB004 0001\n"
      "WAIT_RAM16 FFB168 0004\n"
      "PRESS START 1\n"
      "WAIT_RAM16 FFB004 0004\n"
      "ASSERT_RAM16 FFB168 0000\n"
      "ASSERT_RAM16 FFB16E 0000\n"
      "EXIT 43\n");
  ASSERT_EQ(status, 43) << err();
}

}  // namespace VXM_TEST_FILE
}  // namespace
