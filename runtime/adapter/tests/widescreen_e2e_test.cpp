// The real program on the smoke cartridge, headless, in each widescreen mode:
// the presented frame's width follows the mode, and a bad mode is refused.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/scratch_dir.h"

namespace {
namespace VXM_TEST_FILE {

namespace fs = std::filesystem;

// A missing file gives an empty string, so a run that wrote no screenshot leaves width and height
// at 0.
std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct ProgramRun {
  int status;
  int width;
  int height;
  std::string err;
};

ProgramRun run_mode(const std::string& mode) {
  const vxm_test::ScratchDir scratch("vxm_ws_e2e");
  EXPECT_FALSE(scratch.path().empty());
  const fs::path dir = scratch.path();
  std::ofstream(dir / "script.txt") << "WAIT 20\nSCREENSHOT shot.png\nEXIT 0\n";
  std::string cmd = "cd '" + dir.string() + "' && APPIMAGE='" + (dir / "vexmarrow").string() +
                    "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy GENESIS_FORCE_INTERP=1 '" VXM_PROGRAM_PATH
                    "' --widescreen '" + mode + "' --input-script script.txt --max-frames 60 '" VXM_SMOKE_CART
                    "' >out.txt 2>err.txt";
  int raw = std::system(cmd.c_str());
  // status is -1 when the child did not exit normally, for example when a signal killed it.
  ProgramRun r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 0, 0, read_file(dir / "err.txt")};
  std::string png = read_file(dir / "shot.png");
  // A PNG stores width and height big-endian at bytes 16 and 20, inside the IHDR chunk after the
  // 8-byte signature and the chunk's length and type. Reading both therefore needs 24 bytes.
  if (png.size() >= 24) {
    auto be32 = [&](size_t at) {
      return static_cast<int>(static_cast<uint8_t>(png[at]) << 24 | static_cast<uint8_t>(png[at + 1]) << 16 |
                              static_cast<uint8_t>(png[at + 2]) << 8 | static_cast<uint8_t>(png[at + 3]));
    };
    r.width = be32(16);
    r.height = be32(20);
  }
  return r;
}

TEST(WidescreenProgram, PresentedWidthFollowsTheMode) {
  if (!fs::exists(VXM_PROGRAM_PATH) || !fs::exists(VXM_SMOKE_CART)) GTEST_SKIP() << "program or cartridge not built";
  struct Case {
    const char* mode;
    int width;
  };
  // The window opens at 16:9 when widescreen is on; fit follows it.
  const Case cases[] = {{"off", 320}, {"fit", 398}, {"adaptive", 398}, {"16:9", 398},
                        {"21:9", 523}, {"32:9", 796}, {"4:3", 320}};
  // Each width is 224 times the ratio rounded to the nearest pixel, so 398.2 gives 398 and 522.67
  // gives 523. 4:3 gives 298.7, which is raised to the native 320.
  for (const Case& c : cases) {
    ProgramRun r = run_mode(c.mode);
    EXPECT_EQ(r.status, 0) << c.mode << "\n" << r.err;
    EXPECT_EQ(r.width, c.width) << c.mode;
    EXPECT_EQ(r.height, 224) << c.mode;
  }
}

TEST(WidescreenProgram, BadModeIsRefused) {
  if (!fs::exists(VXM_PROGRAM_PATH) || !fs::exists(VXM_SMOKE_CART)) GTEST_SKIP() << "program or cartridge not built";
  // Each bad mode must end the program with status 2 before any screenshot exists.
  for (const char* mode : {"16:0", "wide", "nan:1"}) {
    ProgramRun r = run_mode(mode);
    EXPECT_EQ(r.status, 2) << mode;
    EXPECT_EQ(r.width, 0) << mode;
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
