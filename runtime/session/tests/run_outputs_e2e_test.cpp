// What a run of the real program leaves behind: wherever the program lives,
// wherever its output goes, and however the run ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"

using session_test::read_file;
using session_test::TempDir;
using session_test::write_file;

namespace {
namespace VXM_TEST_FILE {

namespace fs = std::filesystem;

const std::string CART = VXM_SMOKE_CART;
const char* const HEADLESS = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy GENESIS_FORCE_INTERP=1";

size_t count_of(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The boot, one Start press that the cartridge counts in its battery save,
// and the half second after it.
const char* const PRESS_START =
    "WAIT_RAM16 FFB002 0001\n"
    "WAIT 10\n"
    "PRESS START 2\n"
    "WAIT 40\n";

// The battery save counts the one Start press of the run.
void expect_one_press_saved(const std::string& srm_path, const std::string& err) {
  const std::string srm = read_file(srm_path);
  ASSERT_EQ(srm.size(), 2048u) << srm_path << "\n" << err;
  EXPECT_EQ(srm.substr(0, 2), std::string("\x00\x01", 2)) << err;
}

// A folder far deeper than any fixed buffer a path was once cut to fit (512
// bytes), with the program in it: hard-linked when the file system allows,
// else copied. It finds its folder through /proc/self/exe, not APPIMAGE.
struct DeepProgram {
  std::string folder;  // ends in '/'
  std::string program;

  explicit DeepProgram(const TempDir& dir) {
    folder = dir.path() + "/";
    for (int i = 0; i < 12; ++i) folder += std::string(55, static_cast<char>('a' + i)) + "/";
    fs::create_directories(folder);
    program = folder + "vexmarrow";
    std::error_code ec;
    fs::create_hard_link(VXM_PROGRAM_PATH, program, ec);
    if (ec) fs::copy_file(VXM_PROGRAM_PATH, program);
  }
};

// Every regular file under root, but the ones the test itself put there.
std::vector<std::string> files_under(const std::string& root, const std::vector<std::string>& besides) {
  std::vector<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    const std::string path = e.path().string();
    bool mine = false;
    for (const std::string& b : besides) mine = mine || path == b;
    if (!mine) out.push_back(path);
  }
  return out;
}

// The program in a 700-character folder: the battery save, a save state, a
// screenshot, a memory dump, the evidence files and the settings it reads
// are all in that folder, and nothing lands in an ancestor.
TEST(RunOutputs, AProgramInADeepFolderKeepsItsFilesThere) {
  TempDir dir;
  DeepProgram deep(dir);
  ASSERT_GT(deep.folder.size(), 600u);
  fs::copy_file(CART, deep.folder + "smoke.bin");
  // Read from the program's folder: a window scale of 2 shows in the window's size.
  write_file(deep.folder + "settings.ini", "[video]\nwindow_scale = 2\n[mods.widescreen]\nenabled = 0\n");
  // Beside the ROM.
  write_file(deep.folder + "annotations_from_disasm.csv", "addr,name\n200,start\n");
  write_file(dir.file("script.txt"), std::string(PRESS_START) +
                                         "SAVE_STATE native_save_1.bin\n"
                                         "SCREENSHOT shot.png\n"
                                         "DUMP_RAM ram.bin\n"
                                         "EXIT 0\n");
  const std::string cmd = "cd '" + dir.path() + "' && env -u APPIMAGE " + HEADLESS + " '" + deep.program +
                          "' --input-script '" + dir.file("script.txt") + "' '" + deep.folder +
                          "smoke.bin' >out.txt 2>err.txt";
  const int raw = std::system(cmd.c_str());
  const std::string err = read_file(dir.file("err.txt"));
  ASSERT_TRUE(WIFEXITED(raw)) << err;
  EXPECT_EQ(WEXITSTATUS(raw), 0) << err;

  EXPECT_NE(err.find("[VIDEO] window 640x448"), std::string::npos) << err;
  EXPECT_NE(err.find("[crash_report] loaded 1 symbols from " + deep.folder + "annotations_from_disasm.csv\n"),
            std::string::npos)
      << err;
  for (const std::string& line : {"[SRAM] flushed 2048 bytes to " + deep.folder + "smoke.srm\n",
                                  "[SAVE] saved " + deep.folder + "native_save_1.bin\n",
                                  "[SCREENSHOT] wrote " + deep.folder + "shot.png\n",
                                  "[RAMDUMP] wrote " + deep.folder + "ram.bin\n"})
    EXPECT_EQ(count_of(err, line), 1u) << line << err;
  expect_one_press_saved(deep.folder + "smoke.srm", err);
  EXPECT_GT(fs::file_size(deep.folder + "native_save_1.bin"), 65536u);
  EXPECT_GT(fs::file_size(deep.folder + "shot.png"), 0u);
  EXPECT_EQ(fs::file_size(deep.folder + "ram.bin"), 65536u);
  for (const char* toml : {"dispatch_misses.toml", "floor_coverage.toml", "interior_label_misses.toml",
                           "floor_unsafe.toml"})
    EXPECT_TRUE(fs::is_regular_file(deep.folder + toml)) << toml;
  // Outside the program's folder only what the test wrote there.
  for (const std::string& path : files_under(dir.path(), {dir.file("script.txt"), dir.file("out.txt"),
                                                          dir.file("err.txt")}))
    EXPECT_EQ(path.rfind(deep.folder, 0), 0u) << path << " is outside the program's folder";
}

// What only keys reach, in a window on a virtual display: Shift+F1 saves
// slot 1 with its picture, a change in the settings menu writes
// settings.ini, and Enter (Start) changes the battery save, written when the
// run is ended. All in the program's deep folder.
TEST(RunOutputs, AProgramInADeepFolderKeepsItsKeyedSavesAndSettingsThere) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  TempDir dir;
  DeepProgram deep(dir);
  write_file(deep.folder + "settings.ini", "[video]\nlinear_filter = 0\n[mods.widescreen]\nenabled = 0\n");
  // Esc opens the menu, Down reaches "Graphics", Enter opens it and Enter
  // switches its first item, the linear filter; Esc twice closes the menu.
  const std::string keys =
      "sleep:500 down:Shift_L tap:F1 up:Shift_L sleep:300 tap:Escape tap:Down tap:Return tap:Return tap:Escape "
      "tap:Escape sleep:600 tap:Return sleep:400";
  write_file(dir.file("run.sh"), "'" + deep.program + "' '" + CART + "' 2>err.txt &\n"
                                 "p=$!\n"
                                 "i=0; while [ $i -lt 600 ] && ! grep -q 'pacing. mode' err.txt; do sleep 0.1; i=$((i+1)); done\n"
                                 "'" VXM_X_KEYS_PATH "' $p " + keys + " 2>keys.txt\n"
                                 "k=$?\n"
                                 "kill -TERM $p; wait $p; s=$?\n"
                                 "if [ $k -ne 0 ]; then exit $k; fi\n"
                                 "exit $s\n");
  const std::string cmd = "cd '" + dir.path() + "' && env -u SDL_VIDEODRIVER -u APPIMAGE SDL_AUDIODRIVER=dummy " +
                          "GENESIS_FORCE_INTERP=1 ASAN_OPTIONS=detect_leaks=0 " +
                          "xvfb-run -a -s '-screen 0 1280x1024x24' sh run.sh >out.txt 2>&1";
  const int raw = std::system(cmd.c_str());
  const std::string err = read_file(dir.file("err.txt")) + read_file(dir.file("keys.txt"));
  ASSERT_TRUE(WIFEXITED(raw)) << err;
  if (WEXITSTATUS(raw) == 77) GTEST_SKIP() << "no XTEST to type keys with:\n" << err;
  EXPECT_EQ(WEXITSTATUS(raw), 0) << err;

  EXPECT_EQ(count_of(err, "[SAVE] saved " + deep.folder + "native_save_1.bin\n"), 1u) << err;
  EXPECT_GT(fs::file_size(deep.folder + "native_save_1.bin"), 65536u);
  EXPECT_GT(fs::file_size(deep.folder + "native_save_1.bin.thumb"), 0u);
  EXPECT_NE(read_file(deep.folder + "settings.ini").find("linear_filter = 1\n"), std::string::npos)
      << read_file(deep.folder + "settings.ini") << err;
  expect_one_press_saved(deep.folder + "smoke.srm", err);
  for (const std::string& path : files_under(dir.path(), {dir.file("run.sh"), dir.file("out.txt"),
                                                          dir.file("err.txt"), dir.file("keys.txt")}))
    EXPECT_EQ(path.rfind(deep.folder, 0), 0u) << path << " is outside the program's folder";
}

}  // namespace VXM_TEST_FILE
}  // namespace
