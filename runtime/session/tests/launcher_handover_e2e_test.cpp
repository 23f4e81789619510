// The program opens the launcher, the player chooses Play, and the game starts
// with the launcher's settings written back beside the executable.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <unistd.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "test_support.h"
#include "virtual_display.h"
#include "window_shots.h"

using session_test::read_file;
using session_test::running_until;
using session_test::wait_for;
using session_test::count_of;
using session_test::TempDir;
using session_test::VirtualDisplay;
using session_test::write_file;

namespace {
namespace VXM_TEST_FILE {

bool have_xvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// Runs the program in dir (its files beside the APPIMAGE path there) under a
// virtual display, the launcher driven by script; out.txt and err.txt land in
// dir. A game that starts runs until it is asked to terminate, which it takes
// as a quit. The program is stopped once the game's window is up (or after a
// minute), not after a fixed time, so a slow machine does not stop it while
// the launcher is open; one that ends by itself is waited for.
// The virtual display is kept from resetting: the launcher shuts SDL down
// and the game connects again a moment later, and a display server that
// resets when its last client leaves drops a client that connects while it
// is still tearing down (under load the two meet, and the game finds no
// display). A desktop's display server has other clients and never resets.
// limits: shell commands run before the program in its own shell (a file
// size limit); its stderr reaches err.txt through a pipe, out of their reach.
int run_program(const std::string& dir, const std::string& script, const std::string& limits = "") {
  write_file(dir + "/run.sh",
             "cd '" + dir + "' && rm -f err.pipe && mkfifo err.pipe || exit 125\n"
             "cat err.pipe >err.txt & c=$!\n"
             "(" + limits + "exec env APPIMAGE='" + dir + "/vexmarrow' '" VXM_PROGRAM_PATH "') >out.txt 2>err.pipe & p=$!\n"
             "i=0; while [ $i -lt 600 ] && kill -0 $p 2>/dev/null && ! grep -q 'VIDEO. window' err.txt; do\n"
             "  sleep 0.1; i=$((i+1))\n"
             "done\n"
             "kill -0 $p 2>/dev/null && kill -TERM $p\n"
             "wait $p; s=$?; wait $c; rm -f err.pipe; exit $s\n");
  std::string cmd = "cd '" + dir + "' && env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy GENESIS_FORCE_INTERP=1 " +
                    "ASAN_OPTIONS=detect_leaks=0 ZEP_SCRIPT='" + script + "' ZEP_FORCE_USABLE_BOUNDS=1920x1080 " +
                    "xvfb-run -a -s '-screen 0 1920x1080x24 -noreset' sh run.sh >'" + dir + "/xvfb.txt' 2>&1";
  return std::system(cmd.c_str());
}

TEST(LauncherHandover, PlayWritesSettingsAndRememberedRom) {
  if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  TempDir dir;
  const std::string cart = VXM_SMOKE_CART;
  write_file(dir.file("rom-VXM.cfg"), cart + "\n");
  write_file(dir.file("settings.ini"), "[audio]\nvolume = 55\n[input.p1]\ndevice = 3\n[mods.widescreen]\nenabled = 0\n");
  // The launcher's PLAY button sits at the right of its footer.
  int raw = run_program(dir.path(), "wait:3;shot:" + dir.file("launcher.png") + ";click:960,820;wait:2");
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

// PLAY with a settings.ini that cannot be read or written: the launcher and
// the game both read it, and the launcher's mod save and the game's save at
// PLAY both write it, yet each refusal or failure is one line naming the file
// and why; the game starts with the launcher's settings, and what stands at
// the name stays as it was.
TEST(LauncherHandover, PlayNamesAnUnusableSettingsFileOnce) {
  if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  struct Case {
    const char* name;
    const char* make;    // shell command that makes settings.ini, or null for a regular one
    const char* limits;  // before the program, in its shell
    const char* read;    // the reading refusal after the path, or null for none
    std::string write;   // the write failure after the path
  } cases[] = {
      {"fifo", "mkfifo", "", ": it is a FIFO, not a regular file; not read",
       ": it is a FIFO, not a regular file; left untouched"},
      {"directory", "mkdir", "", ": it is a directory, not a regular file; not read",
       ": it is a directory, not a regular file; left untouched"},
      // A file-size limit stops writes part-way, as a full disk does, and
      // holds for root too; the process is not killed for it.
      {"file-size limit", nullptr, "ulimit -f 1; ", nullptr, std::string(": ") + strerror(EFBIG)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.file("settings.ini");
    write_file(dir.file("rom-VXM.cfg"), std::string(VXM_SMOKE_CART) + "\n");
    const std::string old_settings = "[audio]\nvolume = 55\n";
    if (c.make)
      ASSERT_EQ(std::system((std::string(c.make) + " '" + path + "'").c_str()), 0);
    else
      write_file(path, old_settings);
    int raw = run_program(dir.path(), "wait:3;click:960,820;wait:2", c.limits);
    const std::string err = read_file(dir.file("err.txt"));
    ASSERT_TRUE(WIFEXITED(raw)) << err;
    EXPECT_NE(err.find("[VIDEO] window"), std::string::npos) << "the game never started:\n" << err;
    if (c.read) {
      EXPECT_EQ(count_of(err, path + ": "), 2u) << err;  // the refusal to read and the one to write
      EXPECT_EQ(count_of(err, path + c.read + "\n"), 1u) << err;
    }
    EXPECT_EQ(count_of(err, "could not write " + path + ": "), 1u) << err;
    EXPECT_EQ(count_of(err, "could not write " + path + c.write + "\n"), 1u) << err;
    struct stat st{};
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    if (c.make)
      EXPECT_EQ(st.st_mode & S_IFMT, std::string(c.make) == "mkfifo" ? S_IFIFO : S_IFDIR);
    else
      EXPECT_EQ(read_file(path), old_settings);
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
  }
}

// The game's own ROM checks reach the launcher: a file the game would refuse
// is named with the game's reason on the game panel, PLAY does not start it,
// and it is not remembered. Seen on screen, not only in the model.
TEST(LauncherHandover, RefusedRomShowsTheGamesReasonAndCannotBePlayed) {
  if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  // Kept on failure, or with VXM_KEEP_SHOTS set, to look at the pictures.
  ShotDir shots("launcher_refused");
  ASSERT_FALSE(shots.path().empty());
  const std::string dir = shots.path();
  const std::string big = dir + "/big.bin";
  {
    // Sparse: the game's size check reads the length, not the bytes.
    write_file(big, "");
    ASSERT_EQ(truncate(big.c_str(), 12000000), 0);
  }
  write_file(dir + "/rom.cfg", big + "\n");
  const std::string refused_png = dir + "/refused.png", after_png = dir + "/after_play.png";
  // Click PLAY and shoot again. Were the game to start anyway, its window
  // would come up and fail the test.
  int raw = run_program(dir, "wait:3;shot:" + refused_png + ";click:960,820;wait:3;shot:" + after_png + ";quit");
  std::string err = read_file(dir + "/err.txt");
  ASSERT_TRUE(WIFEXITED(raw)) << err;
  // Quitting the launcher without playing ends the program with 0; a game
  // handed the file would refuse it and end with 1.
  EXPECT_EQ(WEXITSTATUS(raw), 0) << err;
  EXPECT_EQ(err.find("[VIDEO] window"), std::string::npos) << "PLAY started a refused ROM:\n" << err;
  EXPECT_EQ(err.find("AddressSanitizer"), std::string::npos) << err;
  EXPECT_EQ(err.find("runtime error"), std::string::npos) << err;

  // Nothing remembers the refused file: no remembered ROM written, and the
  // launcher's own file still names it as the player left it.
  EXPECT_EQ(read_file(dir + "/rom-VXM.cfg").find("big.bin"), std::string::npos);
  EXPECT_EQ(read_file(dir + "/rom.cfg"), big + "\n");

  // The same file one million bytes longer: the reason carries the size the
  // game read, so only its digits change on screen.
  ASSERT_EQ(truncate(big.c_str(), 13000000), 0);
  const std::string longer_png = dir + "/longer.png";
  raw = run_program(dir, "wait:3;shot:" + longer_png + ";quit");
  ASSERT_TRUE(WIFEXITED(raw)) << read_file(dir + "/err.txt");
  EXPECT_EQ(WEXITSTATUS(raw), 0) << read_file(dir + "/err.txt");

  ShotImage refused = shots_load(refused_png), after = shots_load(after_png), longer = shots_load(longer_png);
  ASSERT_TRUE(refused.ok() && after.ok() && longer.ok()) << err;
  ASSERT_EQ(refused.w, 1100);
  ASSERT_EQ(refused.h, 880);
  // The game panel's verdict line, under the box art. The launcher's own
  // verdicts ("No ROM loaded", "ROM file missing") are short, centred and
  // follow a badge; the game's reason, "ROM path P: it is 12000000 bytes,
  // over the limit of ...", is long, starts at the panel's left edge and has
  // no badge.
  const int row_y0 = 480, row_y1 = 600, panel_x0 = 24, panel_x1 = 430;
  auto warning = [](int r, int g, int b) { return std::abs(r - 245) < 45 && std::abs(g - 178) < 45 && std::abs(b - 60) < 45; };
  int first = panel_x1, last = -1, top = row_y1, bottom = -1;
  for (int y = row_y0; y < row_y1; ++y)
    for (int x = panel_x0; x < panel_x1; ++x) {
      const unsigned char* p = refused.at(x, y);
      if (!warning(p[0], p[1], p[2])) continue;
      first = std::min(first, x);
      last = std::max(last, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  ASSERT_GE(last, 0) << "no warning-coloured text on the game panel; kept in " << dir;
  EXPECT_GT(refused.count_where(panel_x0, row_y0, panel_x1, row_y1, warning), 150);
  EXPECT_LT(first, 80) << "the reason is not drawn from the panel's left edge";
  EXPECT_GT(last - first, 250) << "the warning text is too short for the game's reason";
  // Lines of text, not a filled box.
  EXPECT_LT(refused.count_where(first, top, last + 1, bottom + 1, warning), (last - first + 1) * (bottom - top + 1) / 3);
  // Against the longer file only the size read differs ("12000000" against
  // "13000000"): every pixel that differs on the page lies within one
  // character of the reason.
  auto differ = [](const ShotImage& a, const ShotImage& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const unsigned char *p = a.at(x, y), *q = b.at(x, y);
        if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60) ++n;
      }
    return n;
  };
  int dx0 = refused.w, dx1 = -1, dy0 = refused.h, dy1 = -1;
  for (int y = 0; y < 760; ++y)
    for (int x = 0; x < refused.w; ++x)
      if (differ(refused, longer, x, y, x + 1, y + 1)) {
        dx0 = std::min(dx0, x);
        dx1 = std::max(dx1, x);
        dy0 = std::min(dy0, y);
        dy1 = std::max(dy1, y);
      }
  ASSERT_GE(dx1, 0) << "the size read is not in the reason; kept in " << dir;
  EXPECT_GT(differ(refused, longer, dx0, dy0, dx1 + 1, dy1 + 1), 10);
  EXPECT_TRUE(dx0 >= first && dx1 <= last && dy0 >= top && dy1 <= bottom) << "a difference outside the reason";
  EXPECT_LT(dx1 - dx0, 16) << "more than one character differs";
  EXPECT_LT(dy1 - dy0, 20) << "more than one line differs";
  // The click on PLAY left the page as it was: PLAY is disabled and only
  // its "Select a valid ROM first" tip may appear over the footer.
  EXPECT_EQ(differ(refused, after, 0, 0, refused.w, 740), 0);
}

// A file far larger than any ROM of this console (a sparse file of 3 GiB)
// named in rom.cfg: the game's own size check refuses it before the launcher
// reads a byte of it (read and hashed whole, it kept the launcher's first
// frame away for most of a minute or more); the first frame is drawn, stderr
// names the file and its size in one line, and PLAY does not start it.
TEST(LauncherHandover, RomFarLargerThanAnyRomIsRefusedBeforeItIsRead) {
  if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  TempDir dir;
  const std::string big = dir.file("big.bin");
  write_file(big, "");
  ASSERT_EQ(truncate(big.c_str(), off_t(3) << 30), 0);
  write_file(dir.file("rom.cfg"), big + "\n");
  const std::string first = dir.file("first.png");
  int raw = run_program(dir.path(), "shot:" + first + ";click:960,820;wait:3;quit");
  const std::string err = read_file(dir.file("err.txt"));
  ASSERT_TRUE(WIFEXITED(raw)) << err;
  EXPECT_EQ(WEXITSTATUS(raw), 0) << err;
  struct stat shot{};
  EXPECT_EQ(stat(first.c_str(), &shot), 0) << "the launcher's first frame never came:\n" << err;
  EXPECT_EQ(count_of(err, "launcher: not using " + big + ": it is 3221225472 bytes, over the limit of 8388608 for this file; not read\n"), 1u) << err;
  EXPECT_EQ(count_of(err, big), 1u) << err;
  EXPECT_EQ(err.find("[VIDEO] window"), std::string::npos) << "PLAY started a refused ROM:\n" << err;
  EXPECT_EQ(read_file(dir.file("rom.cfg")), big + "\n");
}

// A remembered ROM that is gone, or names a FIFO or a folder, is shown on the
// game panel with why (not as no ROM at all) and named on stderr in one line,
// the launcher does not wait on the FIFO, and PLAY does not start the game.
TEST(LauncherHandover, RememberedPathThatIsNoRomShowsWhyAndCannotBePlayed) {
  if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  ShotDir shots("launcher_remembered");
  ASSERT_FALSE(shots.path().empty());
  const std::string dir = shots.path();
  auto warning = [](int r, int g, int b) { return std::abs(r - 245) < 45 && std::abs(g - 178) < 45 && std::abs(b - 60) < 45; };
  auto differ = [](const ShotImage& a, const ShotImage& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const unsigned char *p = a.at(x, y), *q = b.at(x, y);
        if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60) ++n;
      }
    return n;
  };
  // The game panel's verdict row, under the box art.
  const int row_y0 = 480, row_y1 = 600, panel_x0 = 24, panel_x1 = 430;

  // Nothing remembered: the launcher's "No ROM loaded", to tell the rest from.
  int raw = run_program(dir, "wait:3;shot:" + dir + "/none.png;quit");
  ASSERT_TRUE(WIFEXITED(raw)) << read_file(dir + "/err.txt");
  ShotImage none = shots_load(dir + "/none.png");
  ASSERT_TRUE(none.ok()) << read_file(dir + "/err.txt");

  struct Case {
    const char* name;
    const char* make;  // shell command that makes game.bin, or null for a missing file
    bool reason;       // a long reason from the panel's left edge, not a short verdict
  } cases[] = {{"missing", nullptr, false}, {"fifo", "mkfifo", true}, {"directory", "mkdir", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string rom = dir + "/game.bin";
    ASSERT_EQ(std::system(("rm -rf '" + rom + "'").c_str()), 0);
    if (c.make) {
      ASSERT_EQ(std::system((std::string(c.make) + " '" + rom + "'").c_str()), 0);
    }
    write_file(dir + "/rom.cfg", rom + "\n");
    const std::string before = dir + "/" + c.name + ".png", after = dir + "/" + c.name + "_play.png";
    raw = run_program(dir, "wait:3;shot:" + before + ";click:960,820;wait:3;shot:" + after + ";quit");
    std::string err = read_file(dir + "/err.txt");
    ASSERT_TRUE(WIFEXITED(raw)) << err;
    EXPECT_EQ(WEXITSTATUS(raw), 0) << err;
    EXPECT_EQ(err.find("[VIDEO] window"), std::string::npos) << "PLAY started a ROM that is no ROM:\n" << err;
    EXPECT_EQ(read_file(dir + "/rom.cfg"), rom + "\n");
    if (c.make) {
      const std::string kind = c.make == std::string("mkfifo") ? "a FIFO" : "a directory";
      EXPECT_EQ(count_of(err, "launcher: could not read " + rom + ": it is " + kind + ", not a regular file; not read\n"),
                1u)
          << err;
      EXPECT_EQ(count_of(err, rom), 1u) << err;
    }
    ShotImage shown = shots_load(before), played = shots_load(after);
    ASSERT_TRUE(shown.ok() && played.ok()) << err;
    EXPECT_GT(differ(shown, none, panel_x0, row_y0, panel_x1, row_y1), 50) << "shown as no ROM; kept in " << dir;
    int first = panel_x1, last = -1;
    for (int y = row_y0; y < row_y1; ++y)
      for (int x = panel_x0; x < panel_x1; ++x)
        if (const unsigned char* p = shown.at(x, y); warning(p[0], p[1], p[2])) {
          first = std::min(first, x);
          last = std::max(last, x);
        }
    ASSERT_GE(last, 0) << "no warning-coloured verdict on the game panel; kept in " << dir;
    if (c.reason) {
      EXPECT_LT(first, 80) << "the reason is not drawn from the panel's left edge";
      EXPECT_GT(last - first, 250) << "the warning text is too short for a reason";
    } else {
      EXPECT_GT(first, 80) << "a missing file's verdict is short and centred";
    }
    // PLAY is disabled: the click left the page as it was.
    EXPECT_EQ(differ(shown, played, 0, 0, shown.w, 740), 0);
  }
}

// The game's remembered ROM (rom-VXM.cfg) naming a FIFO with the skip-launcher
// setting on: the game does not start it, the launcher opens instead, and the
// path is named in one line, by the game, not again by the launcher.
TEST(LauncherHandover, RememberedGameRomThatIsNoFileIsNamedOnce) {
  if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  TempDir dir;
  const std::string rom = dir.file("game.bin");
  ASSERT_EQ(mkfifo(rom.c_str(), 0600), 0);
  write_file(dir.file("rom-VXM.cfg"), rom + "\n");
  write_file(dir.file("settings.ini"), "[launcher]\nskip_launcher = 1\n[mods.widescreen]\nenabled = 0\n");
  int raw = run_program(dir.path(), "wait:3;quit");
  std::string err = read_file(dir.file("err.txt"));
  ASSERT_TRUE(WIFEXITED(raw)) << err;
  EXPECT_EQ(WEXITSTATUS(raw), 0) << err;
  EXPECT_EQ(err.find("[VIDEO] window"), std::string::npos) << "the game started a FIFO:\n" << err;
  EXPECT_EQ(count_of(err, "[config] remembered ROM " + rom + ": it is a FIFO, not a regular file; not read\n"), 1u)
      << err;
  EXPECT_EQ(count_of(err, rom), 1u) << err;
  struct stat st;
  EXPECT_TRUE(lstat(rom.c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
}

// The game's remembered ROM written by an editor that puts a byte-order mark
// first and ends lines with a lone CR, with the skip-launcher setting on:
// the game starts straight away, as with a plain file.
TEST(LauncherHandover, RememberedGameRomFromAnyEditorStartsTheGame) {
  if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  TempDir dir;
  write_file(dir.file("rom-VXM.cfg"), "\xEF\xBB\xBF" + std::string(VXM_SMOKE_CART) + "\r");
  write_file(dir.file("settings.ini"), "\xEF\xBB\xBF[launcher]\rskip_launcher = 1\r[mods.widescreen]\renabled = 0\r");
  int raw = run_program(dir.path(), "wait:3;quit");
  std::string err = read_file(dir.file("err.txt"));
  ASSERT_TRUE(WIFEXITED(raw)) << err;
  EXPECT_NE(err.find("[VIDEO] window"), std::string::npos) << "the launcher opened instead of the game:\n" << err;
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

// The launcher's display goes, or stops answering while a quit signal comes:
// either way the launcher ends with the program's one line and status 1,
// never the display library's own lines. A stopped display kept the
// launcher from acting on the signal for as long as it was stopped, and a
// lost one ended it with the library's "XIO" lines.
TEST(LauncherHandover, TheLauncherEndsWithOneLineWhenItsDisplayGoesOrStopsAnswering) {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
  struct Case {
    const char* name;
    bool stop;  // stop the display and send SIGTERM, else end the display
    const char* line;  // after "[session] the "
  } cases[] = {
      {"display stopped, then SIGTERM", true, "display %s did not answer for 2 seconds after SIGTERM; the run ends here\n"},
      {"display gone", false, "connection to the display %s was lost; the run ends here\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    VirtualDisplay display("1920x1080x24");
    ASSERT_FALSE(display.name.empty()) << "Xvfb did not start";
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) signal(sig, SIG_DFL);
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      const std::string out = dir.file("err.txt");
      if (!freopen(out.c_str(), "w", stderr) || dup2(2, 1) < 0) _exit(126);
      unsetenv("SDL_VIDEODRIVER");
      setenv("DISPLAY", display.name.c_str(), 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      setenv("APPIMAGE", dir.file("vexmarrow").c_str(), 1);
      setenv("ZEP_BOOT_TIMING", "1", 1);
      setenv("ZEP_FORCE_USABLE_BOUNDS", "1920x1080", 1);
      setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
      execl(VXM_PROGRAM_PATH, VXM_PROGRAM_PATH, static_cast<char*>(nullptr));
      _exit(127);
    }
    int raw = 0;
    ASSERT_TRUE(running_until(pid, &raw, [&] {
      return read_file(dir.file("err.txt")).find("kui:first_swap") != std::string::npos;
    })) << read_file(dir.file("err.txt"));
    if (c.stop) {
      display.stop();
      kill(pid, SIGTERM);
    } else {
      display.kill_now();
    }
    ASSERT_TRUE(wait_for(pid, &raw, 30)) << "the launcher did not end\n" << read_file(dir.file("err.txt"));
    const std::string err = read_file(dir.file("err.txt"));
    ASSERT_TRUE(WIFEXITED(raw)) << "ended by signal " << (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0) << "\n" << err;
    EXPECT_EQ(WEXITSTATUS(raw), 1) << err;
    char line[200];
    snprintf(line, sizeof line, c.line, display.name.c_str());
    EXPECT_EQ(count_of(err, std::string("[session] the ") + line), 1u) << err;
    EXPECT_EQ(count_of(err, "[session] "), 1u) << err;
    EXPECT_EQ(count_of(err, "XIO"), 0u) << err;
    EXPECT_EQ(count_of(err, "X connection"), 0u) << err;
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
