// The program opens the launcher, the player chooses Play, and the game starts
// with the launcher's settings written back beside the executable.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "test_support.h"

using session_test::read_file;
using session_test::TempDir;
using session_test::write_file;

namespace {
namespace VXM_TEST_FILE {

bool have_xvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

TEST(LauncherHandover, PlayWritesSettingsAndRememberedRom) {
  if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  TempDir dir;
  const std::string cart = VXM_SMOKE_CART;
  write_file(dir.file("rom-VXM.cfg"), cart + "\n");
  write_file(dir.file("settings.ini"), "[audio]\nvolume = 55\n[input.p1]\ndevice = 3\n[mods.widescreen]\nenabled = 0\n");
  // The launcher's PLAY button sits at the right of its footer; the game then
  // runs until it is asked to terminate, which it takes as a quit. The program
  // is stopped once the game's window is up (or after a minute), not after a
  // fixed time, so a slow machine does not stop it while the launcher is open.
  std::string cmd = "cd '" + dir.path() + "' && env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy GENESIS_FORCE_INTERP=1 " +
                    "ASAN_OPTIONS=detect_leaks=0 ZEP_SCRIPT='wait:3;shot:" + dir.file("launcher.png") +
                    ";click:960,820;wait:2' ZEP_FORCE_USABLE_BOUNDS=1920x1080 xvfb-run -a -s '-screen 0 1920x1080x24' " +
                    "sh -c \"APPIMAGE='" + dir.file("vexmarrow") + "' '" VXM_PROGRAM_PATH "' & p=\\$!; " +
                    "i=0; while [ \\$i -lt 600 ] && ! grep -q 'VIDEO. window' '" + dir.file("err.txt") +
                    "'; do sleep 0.1; i=\\$((i+1)); done; sleep 1; " +
                    "kill -TERM \\$p; wait \\$p\" >'" + dir.file("out.txt") + "' 2>'" + dir.file("err.txt") + "'";
  int raw = std::system(cmd.c_str());
  std::string err = read_file(dir.file("err.txt"));
  ASSERT_TRUE(WIFEXITED(raw)) << err;
  EXPECT_EQ(WEXITSTATUS(raw), 0) << err;
  EXPECT_NE(err.find("[VIDEO] window"), std::string::npos) << "the game never started:\n" << err;

  std::string settings = read_file(dir.file("settings.ini"));
  EXPECT_EQ(settings.rfind("# tessary launcher settings.", 0), 0u) << settings;
  EXPECT_NE(settings.find("volume = 55\n"), std::string::npos) << settings;
  // A keyboard-and-controller player comes back from the launcher as keyboard.
  EXPECT_NE(settings.find("[input.p1]\ndevice = 1 "), std::string::npos) << settings;
  std::string remembered = read_file(dir.file("rom-VXM.cfg"));
  EXPECT_EQ(remembered, cart + "\n");
  // The launcher's own remembered ROM lands in the same directory as the
  // program's files, the one APPIMAGE names.
  char* real = realpath(cart.c_str(), nullptr);
  ASSERT_NE(real, nullptr);
  EXPECT_EQ(read_file(dir.file("rom.cfg")), std::string(real) + "\n");
  free(real);
}

TEST(LauncherHandover, NoDisplayEndsWithOneLineInsteadOfAnInvisibleLauncher) {
  TempDir dir;
  // Nothing to show a window on and no driver asked for; the time limit only
  // turns the old endless invisible run into a failure.
  std::string cmd = "cd '" + dir.path() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                    "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 APPIMAGE='" + dir.file("vexmarrow") +
                    "' timeout 60 '" VXM_PROGRAM_PATH "' >'" + dir.file("out.txt") + "' 2>'" + dir.file("err.txt") + "'";
  int raw = std::system(cmd.c_str());
  std::string err = read_file(dir.file("err.txt"));
  ASSERT_TRUE(WIFEXITED(raw)) << err;
  EXPECT_EQ(WEXITSTATUS(raw), 1) << err;
  EXPECT_NE(err.find("[launcher] no display to show the launcher on"), std::string::npos) << err;
  EXPECT_EQ(err.find("Usage:"), std::string::npos) << err;
}

}  // namespace VXM_TEST_FILE
}  // namespace
