// What a run of the real program leaves behind: wherever the program lives,
// wherever its output goes, and however the run ends.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"
#include "virtual_display.h"

using session_test::read_file;
using session_test::running_until;
using session_test::wait_for;
using session_test::count_of;
using session_test::TempDir;
using session_test::VirtualDisplay;
using session_test::write_file;

namespace {
namespace VXM_TEST_FILE {

namespace fs = std::filesystem;

const std::string CART = VXM_SMOKE_CART;
const char* const HEADLESS = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy GENESIS_FORCE_INTERP=1";

// The file's size, 0 when it is not there.
uintmax_t size_of(const std::string& path) {
  std::error_code ec;
  const uintmax_t n = fs::file_size(path, ec);
  return ec ? 0 : n;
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

// A whole WAV file: the sizes its header gives are the file's. A benchmark
// makes no sound, so its capture holds none.
void expect_whole_wav(const std::string& path, const std::string& err, bool holds_sound = true) {
  const std::string wav = read_file(path);
  ASSERT_GE(wav.size(), 44u) << path << "\n" << err;
  auto le32 = [&wav](size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(wav[at + i]);
    return v;
  };
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(le32(4), wav.size() - 8) << err;
  size_t chunk = 12;
  while (chunk + 8 <= wav.size() && wav.compare(chunk, 4, "data") != 0) chunk += 8 + le32(chunk + 4);
  ASSERT_LE(chunk + 8, wav.size()) << "no data chunk\n" << err;
  EXPECT_EQ(le32(chunk + 4), wav.size() - chunk - 8) << err;
  if (holds_sound) {
    EXPECT_GT(wav.size() - chunk - 8, 0u) << err;
  }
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

// The frames the evidence file says this session ran: written at the start
// with 0 and again at the end of the run.
long session_frames_in(const std::string& toml) {
  const std::string text = read_file(toml);
  const std::string key = "# session_frames: ";
  const size_t at = text.find(key);
  return at == std::string::npos ? -1 : std::stol(text.substr(at + key.size()));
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
  EXPECT_GT(size_of(deep.folder + "native_save_1.bin"), 65536u);
  EXPECT_GT(size_of(deep.folder + "shot.png"), 0u);
  EXPECT_EQ(size_of(deep.folder + "ram.bin"), 65536u);
  for (const char* toml : {"dispatch_misses.toml", "floor_coverage.toml", "interior_label_misses.toml",
                           "floor_unsafe.toml"})
    EXPECT_TRUE(fs::is_regular_file(deep.folder + toml)) << toml;
  // Outside the program's folder only what the test wrote there.
  for (const std::string& path : files_under(dir.path(), {dir.file("script.txt"), dir.file("out.txt"),
                                                          dir.file("err.txt")}))
    EXPECT_EQ(path.rfind(deep.folder, 0), 0u) << path << " is outside the program's folder";
}

// A folder deeper than the kernel names (its path is longer than PATH_MAX, so
// /proc/self/exe cannot be read), the program started there as ./vexmarrow:
// one line says where the files go, and they go into that folder.
TEST(RunOutputs, AProgramDeeperThanTheKernelNamesKeepsItsFilesWhereItWasStarted) {
  TempDir dir;
  write_file(dir.file("script.txt"), std::string(PRESS_START) + "SAVE_STATE native_save_1.bin\nEXIT 0\n");
  // Made, run and removed by the shell one folder at a time: no path of it
  // is whole anywhere but in the kernel's own walk.
  write_file(dir.file("run.sh"),
             "top=$(pwd)\n"
             "for i in $(seq 20); do d=d${i}" + std::string(230, 'x') + "; mkdir $d && cd -P $d || exit 9; done\n"
             "ln '" VXM_PROGRAM_PATH "' vexmarrow 2>/dev/null || cp '" VXM_PROGRAM_PATH "' vexmarrow\n"
             "cp '" + CART + "' smoke.bin\n"
             "./vexmarrow --input-script \"$top/script.txt\" smoke.bin >\"$top/out.txt\" 2>\"$top/err.txt\"\n"
             "echo $? >\"$top/status.txt\"\n"
             "ls >\"$top/listing.txt\"\n"
             "cp smoke.srm \"$top/deep.srm\"\n"
             "cd \"$top\" && rm -rf d1" + std::string(230, 'x') + "\n");
  const std::string cmd = "cd '" + dir.path() + "' && env -u APPIMAGE " + HEADLESS + " sh run.sh";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string err = read_file(dir.file("err.txt"));
  EXPECT_EQ(read_file(dir.file("status.txt")), "0\n") << err;
  EXPECT_NE(err.find("[paths] cannot read /proc/self/exe (" + std::string(strerror(ENAMETOOLONG)) +
                     "); keeping the program's files in ./\n"),
            std::string::npos)
      << err;
  const std::string listing = read_file(dir.file("listing.txt"));
  for (const char* name : {"smoke.srm\n", "native_save_1.bin\n", "dispatch_misses.toml\n"})
    EXPECT_NE(listing.find(name), std::string::npos) << name << listing;
  expect_one_press_saved(dir.file("deep.srm"), err);
  EXPECT_FALSE(fs::exists(dir.file("smoke.srm")));
}

// Names that another system would read as absolute (a drive letter and a
// colon, a leading backslash) are plain names here: an input script's files
// and the screenshot at exit go into the program's folder under exactly
// those names, never into the folder the program was started from.
TEST(RunOutputs, ScriptNamesThatLookLikeOtherSystemsPathsGoIntoTheProgramsFolder) {
  TempDir dir;
  const std::string program = dir.file("prog") + "/", work = dir.file("work");
  fs::create_directories(program);
  fs::create_directories(work);
  struct Name {
    const char* name;
    const char* line;  // what says it was written, before the path
    uintmax_t least;   // its least size
  } names[] = {
      {"C:shot.png", "[SCREENSHOT] wrote ", 1},
      {"\\ram.bin", "[RAMDUMP] wrote ", 65536},
      {"Z:state.bin", "[SAVE] saved ", 65537},
      {"\\\\server\\share\\dump.bin", "[RAMDUMP] wrote ", 65536},
      {"D:exit.png", "[SCREENSHOT] wrote ", 1},
  };
  write_file(dir.file("script.txt"), std::string(PRESS_START) +
                                         "SCREENSHOT C:shot.png\n"
                                         "DUMP_RAM \\ram.bin\n"
                                         "SAVE_STATE Z:state.bin\n"
                                         "LOAD_STATE Z:state.bin\n"
                                         "WAIT 1\n"  // one dump a frame
                                         "DUMP_RAM \\\\server\\share\\dump.bin\n"
                                         "EXIT 0\n");
  const std::string cmd = "cd '" + work + "' && APPIMAGE='" + program + "vexmarrow' GENESIS_SCREENSHOT_AT_EXIT=D:exit.png " +
                          HEADLESS + " '" VXM_PROGRAM_PATH "' --input-script '" + dir.file("script.txt") + "' '" + CART +
                          "' >'" + dir.file("out.txt") + "' 2>'" + dir.file("err.txt") + "'";
  const int raw = std::system(cmd.c_str());
  const std::string err = read_file(dir.file("err.txt"));
  ASSERT_TRUE(WIFEXITED(raw)) << err;
  EXPECT_EQ(WEXITSTATUS(raw), 0) << err;
  for (const Name& n : names) {
    SCOPED_TRACE(n.name);
    EXPECT_EQ(count_of(err, n.line + program + n.name + "\n"), 1u) << err;
    EXPECT_GE(size_of(program + n.name), n.least);
  }
  EXPECT_EQ(count_of(err, "[LOAD] loaded " + program + "Z:state.bin\n"), 1u) << err;
  expect_one_press_saved(program + "smoke.srm", err);
  // Nothing in the folder the program was started from.
  EXPECT_TRUE(fs::is_empty(work));
}

// The program's own file name holds a backslash, and so does the ROM's: each
// is one name. The battery save (named after the ROM), a save state and the
// evidence files land in the program's real folder, and the symbol table is
// read from the ROM's folder.
TEST(RunOutputs, AProgramNamedWithABackslashKeepsItsFilesInItsFolder) {
  TempDir dir;
  const std::string program = dir.file("prog") + "/", roms = dir.file("roms") + "/", work = dir.file("work");
  for (const std::string& d : {program, roms, work}) fs::create_directories(d);
  std::error_code ec;
  fs::create_hard_link(VXM_PROGRAM_PATH, program + "vex\\marrow", ec);
  if (ec) fs::copy_file(VXM_PROGRAM_PATH, program + "vex\\marrow");
  fs::copy_file(CART, roms + "smoke\\cart.bin");
  write_file(roms + "annotations_from_disasm.csv", "addr,name\n200,start\n");
  write_file(dir.file("script.txt"), std::string(PRESS_START) + "SAVE_STATE native_save_1.bin\nEXIT 0\n");
  const std::string cmd = "cd '" + work + "' && env -u APPIMAGE " + HEADLESS + " '" + program + "vex\\marrow' " +
                          "--input-script '" + dir.file("script.txt") + "' '" + roms + "smoke\\cart.bin' >'" +
                          dir.file("out.txt") + "' 2>'" + dir.file("err.txt") + "'";
  const int raw = std::system(cmd.c_str());
  const std::string err = read_file(dir.file("err.txt"));
  ASSERT_TRUE(WIFEXITED(raw)) << err;
  EXPECT_EQ(WEXITSTATUS(raw), 0) << err;
  EXPECT_EQ(count_of(err, "[crash_report] loaded 1 symbols from " + roms + "annotations_from_disasm.csv\n"), 1u) << err;
  EXPECT_EQ(count_of(err, "[SRAM] flushed 2048 bytes to " + program + "smoke\\cart.srm\n"), 1u) << err;
  EXPECT_EQ(count_of(err, "[SAVE] saved " + program + "native_save_1.bin\n"), 1u) << err;
  expect_one_press_saved(program + "smoke\\cart.srm", err);
  EXPECT_GT(size_of(program + "native_save_1.bin"), 65536u);
  for (const char* toml : {"dispatch_misses.toml", "floor_coverage.toml", "interior_label_misses.toml",
                           "floor_unsafe.toml"})
    EXPECT_TRUE(fs::is_regular_file(program + toml)) << toml << "\n" << err;
  EXPECT_GT(session_frames_in(program + "dispatch_misses.toml"), 0) << err;
  // Outside the program's folder only what the test wrote there.
  for (const std::string& path : files_under(dir.path(), {dir.file("script.txt"), dir.file("out.txt"),
                                                          dir.file("err.txt"), roms + "smoke\\cart.bin",
                                                          roms + "annotations_from_disasm.csv"}))
    EXPECT_EQ(path.rfind(program, 0), 0u) << path << " is outside the program's folder";
  EXPECT_TRUE(fs::is_empty(work));
}

// The time a file was last read, in nanoseconds; -1 when it cannot be told.
long long read_time_of(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return -1;
  return static_cast<long long>(st.st_atim.tv_sec) * 1000000000LL + st.st_atim.tv_nsec;
}

// Dates the file's last read ten days back; a later read moves it to now.
bool age_read_time(const std::string& path) {
  struct timespec times[2];
  clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= 10 * 24 * 3600;
  times[1].tv_nsec = UTIME_OMIT;
  return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

// The launcher started from a folder of more than 1,300 characters, with its
// images and a font installed beside it: it reads them there (each file's
// last-read time moves), and no path is refused for its length. A cut or
// refused path would leave them unread, the source tree's copies standing in.
TEST(RunOutputs, TheLauncherInADeepFolderReadsItsImagesAndFontsBesideIt) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!fs::is_regular_file(font)) GTEST_SKIP() << font << " is not installed (fonts-dejavu-core)";
  TempDir dir;
  // Whether this file system records reads at all (relatime does, after an
  // older date was set).
  write_file(dir.file("probe"), "x");
  ASSERT_TRUE(age_read_time(dir.file("probe")));
  const long long aged = read_time_of(dir.file("probe"));
  read_file(dir.file("probe"));
  if (read_time_of(dir.file("probe")) == aged) GTEST_SKIP() << "this file system does not record reads";

  std::string folder = dir.path() + "/";
  for (int i = 0; i < 24; ++i) folder += std::string(55, static_cast<char>('a' + i % 26)) + "/";
  ASSERT_GT(folder.size(), 1300u);
  fs::create_directories(folder + "assets/fonts");
  std::error_code ec;
  fs::create_hard_link(VXM_PROGRAM_PATH, folder + "vexmarrow", ec);
  if (ec) fs::copy_file(VXM_PROGRAM_PATH, folder + "vexmarrow");
  fs::copy(VXM_SOURCE_ASSETS "/img", folder + "assets/img", fs::copy_options::recursive);
  fs::copy_file(font, folder + "assets/fonts/LatoLatin-Regular.ttf");
  // Drawn on every start, whatever the game panel shows.
  const std::vector<std::string> read = {
      "assets/img/verdict_ok.tga", "assets/img/verdict_warn.tga", "assets/img/verdict_bad.tga",
      "assets/img/verdict_none.tga", "assets/img/memcard.tga", "assets/img/flags.png",
      "assets/fonts/LatoLatin-Regular.ttf"};
  std::vector<long long> before;
  for (const std::string& name : read) {
    ASSERT_TRUE(age_read_time(folder + name)) << name;
    before.push_back(read_time_of(folder + name));
  }
  // Started there by its own name, as from a desktop: its folder through
  // /proc/self/exe. A few frames, then it quits.
  write_file(dir.file("run.sh"), "cd -P '" + folder + "' && exec ./vexmarrow\n");
  const std::string cmd = "cd '" + dir.path() + "' && env -u APPIMAGE -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy " +
                          "ASAN_OPTIONS=detect_leaks=0 ZEP_BOOT_TIMING=1 ZEP_SMOKE_FRAMES=5 ZEP_FORCE_USABLE_BOUNDS=1920x1080 " +
                          "xvfb-run -a -s '-screen 0 1920x1080x24 -noreset' sh run.sh >out.txt 2>err.txt";
  const int raw = std::system(cmd.c_str());
  const std::string err = read_file(dir.file("err.txt"));
  ASSERT_TRUE(WIFEXITED(raw)) << err;
  EXPECT_EQ(WEXITSTATUS(raw), 0) << err;
  EXPECT_NE(err.find("kui:textures_loaded"), std::string::npos) << err;
  EXPECT_EQ(count_of(err, "not using"), 0u) << err;
  EXPECT_EQ(count_of(err, "characters long"), 0u) << err;
  for (size_t i = 0; i < read.size(); ++i) EXPECT_GT(read_time_of(folder + read[i]), before[i]) << read[i] << "\n" << err;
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
  // The keys wait until the game has booted (a save state is refused before);
  // the script presses nothing itself.
  write_file(dir.file("script.txt"), "WAIT_RAM16 FFB002 0001\nWAIT 10\nDUMP_RAM booted.bin\nWAIT 1000000\nEXIT 0\n");
  write_file(dir.file("run.sh"), "'" + deep.program + "' --input-script script.txt '" + CART + "' 2>err.txt &\n"
                                 "p=$!\n"
                                 "i=0; while [ $i -lt 600 ] && ! [ -f '" + deep.folder + "booted.bin' ]; do sleep 0.1; "
                                 "i=$((i+1)); done\n"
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
  EXPECT_GT(size_of(deep.folder + "native_save_1.bin"), 65536u);
  EXPECT_GT(size_of(deep.folder + "native_save_1.bin.thumb"), 0u);
  EXPECT_NE(read_file(deep.folder + "settings.ini").find("linear_filter = 1\n"), std::string::npos)
      << read_file(deep.folder + "settings.ini") << err;
  expect_one_press_saved(deep.folder + "smoke.srm", err);
  for (const std::string& path : files_under(dir.path(), {dir.file("run.sh"), dir.file("script.txt"),
                                                          dir.file("out.txt"), dir.file("err.txt"),
                                                          dir.file("keys.txt")}))
    EXPECT_EQ(path.rfind(deep.folder, 0), 0u) << path << " is outside the program's folder";
}

// Starts the program in dir (its files there, through APPIMAGE) with its
// stdout and stderr on out_fd, as started from a terminal: the signals the
// test runner ignores or blocks are back to their defaults.
// env: after the headless defaults, "NAME=VALUE" sets and a bare "NAME" unsets.
pid_t start_program(const TempDir& dir, const std::vector<std::string>& args, int out_fd,
                    const std::vector<std::string>& env = {}) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) signal(sig, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (chdir(dir.path().c_str()) != 0) _exit(126);
  dup2(out_fd, 1);
  dup2(out_fd, 2);
  setenv("APPIMAGE", dir.file("vexmarrow").c_str(), 1);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("GENESIS_FORCE_INTERP", "1", 1);
  for (const std::string& e : env) {
    const size_t eq = e.find('=');
    if (eq == std::string::npos)
      unsetenv(e.c_str());
    else
      setenv(e.substr(0, eq).c_str(), e.c_str() + eq + 1, 1);
  }
  std::vector<char*> argv{const_cast<char*>(VXM_PROGRAM_PATH)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(VXM_PROGRAM_PATH, argv.data());
  _exit(127);
}

// The program's stdout and stderr on a pipe nobody reads any more (a pager
// closed, a command like head that stopped reading): its writes fail, and
// the run goes on to its own end with status 0, the battery save and the
// evidence files written.
TEST(RunOutputs, AClosedOutputPipeNeverEndsTheRun) {
  struct Case {
    const char* name;
    const char* reader;  // what reads the pipe, in the shell
  } cases[] = {
      {"no reader at all", "true"},
      {"a reader that takes one line", "head -1 >/dev/null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    write_file(dir.file("script.txt"), "WAIT 200\nPRESS START 2\nWAIT 40\nEXIT 0\n");
    const std::string cmd = "cd '" + dir.path() + "' && ( APPIMAGE='" + dir.file("vexmarrow") + "' " + HEADLESS +
                            " '" VXM_PROGRAM_PATH "' --input-script script.txt '" + CART +
                            "' 2>&1; echo $? >status.txt ) | " + c.reader;
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(read_file(dir.file("status.txt")), "0\n");
    expect_one_press_saved(dir.file("smoke.srm"), "");
    EXPECT_GT(session_frames_in(dir.file("dispatch_misses.toml")), 200);
  }
}

// Ctrl+C on a run whose output goes through a pipe (tee) ends the reader
// too, so the run's last lines find the pipe closed: the run still ends as a
// quit, with the battery save and the evidence files written and status 0.
TEST(RunOutputs, SigintWithAClosedOutputPipeStillWritesTheSaveAndTheEvidence) {
  TempDir dir;
  // Ten frames a second: the flush three seconds after the press is out of
  // the signal's way.
  write_file(dir.file("script.txt"), session_test::PRESS_START_THEN_WAIT);
  int fds[2];
  ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);  // the program holds no end but its output
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  const pid_t pid = start_program(dir, {"--target-fps", "10", "--input-script", "script.txt", CART}, fds[1]);
  close(fds[1]);
  ASSERT_GT(pid, 0);
  // Read as tee would, until the press is in.
  int raw = 0;
  bool ended = false;
  char sink[4096];
  for (int i = 0; i < 6000 && !fs::exists(dir.file("pressed.bin")); ++i) {
    while (read(fds[0], sink, sizeof sink) > 0) {
    }
    if ((ended = waitpid(pid, &raw, WNOHANG) == pid)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_FALSE(ended) << "the run ended before the signal: status " << raw;
  EXPECT_FALSE(fs::exists(dir.file("smoke.srm"))) << "the save was flushed before the signal: the run proves nothing";
  close(fds[0]);  // the reader ends with the same Ctrl+C
  kill(pid, SIGINT);
  ASSERT_TRUE(wait_for(pid, &raw, 60));
  ASSERT_TRUE(WIFEXITED(raw)) << "ended by signal " << (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
  EXPECT_EQ(WEXITSTATUS(raw), 0);
  expect_one_press_saved(dir.file("smoke.srm"), "");
  EXPECT_GT(session_frames_in(dir.file("dispatch_misses.toml")), 0);
}

// A program started with stdin, stdout or stderr closed (`2>&-`): the number
// went to the first file it opened, the display's connection, and the lines
// meant for stderr or stdout were written into that connection, which held
// the run for good. Under a virtual display, each kind of run with each of
// the three closed in turn ends by itself with its status; a scripted run
// writes the Start press into its battery save, a benchmark (which never
// writes the save) prints its line where stdout is open, and the launcher
// closes after its frames. A run that hangs is killed after a minute, and
// fails.
TEST(RunOutputs, AClosedStandardStreamNeverHoldsUpTheRun) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  struct Run {
    const char* name;
    std::string env;   // shell assignments for the program
    std::string args;
    bool saves;        // the Start press reaches smoke.srm
    const char* out;   // what stdout gets when it is open (null: nothing checked)
    const char* err;   // what stderr gets when it is open
  } runs[] = {
      {"scripted run", "GENESIS_FORCE_INTERP=1", "--input-script script.txt '" + CART + "'", true, nullptr,
       "[input_script] exiting per script directive (code=0)\n"},
      {"benchmark", "GENESIS_FORCE_INTERP=1", "--benchmark 200 '" + CART + "'", false, "\"frames\":200,",
       "[DONE] 200 frames completed\n"},
      // No ROM: the launcher, closed after its frames as if quit.
      {"launcher", "ZEP_SMOKE_FRAMES=30 ZEP_FORCE_USABLE_BOUNDS=1920x1080", "", false, nullptr, "[launcher] SDL runtime "},
  };
  struct Closed {
    int fd;
    const char* redirection;
  } closings[] = {{0, "<&-"}, {1, ">&-"}, {2, "2>&-"}};

  // One virtual display for every run; the shell closes the stream and starts
  // the program itself, so nothing in between opens a file in its place.
  TempDir dir;
  std::string script = "unset SDL_VIDEODRIVER\n";
  for (const Run& run : runs) {
    for (const Closed& closed : closings) {
      const std::string folder = dir.path() + "/" + std::to_string(&run - runs) + std::to_string(closed.fd);
      fs::create_directory(folder);
      write_file(folder + "/settings.ini", "[mods.widescreen]\nenabled = 0\n");
      write_file(folder + "/script.txt", std::string(PRESS_START) + "EXIT 0\n");
      script += "cd '" + folder + "' && ( export APPIMAGE='" + folder + "/vexmarrow' " + run.env +
                "; exec '" VXM_PROGRAM_PATH "' " + run.args + " >out.txt 2>err.txt " + closed.redirection +
                " ) & p=$!\n"
                "i=0; while [ $i -lt 600 ] && kill -0 $p 2>/dev/null; do sleep 0.1; i=$((i+1)); done\n"
                "kill -KILL $p 2>/dev/null; wait $p; echo $? >'" + folder + "/status.txt'\n";
    }
  }
  write_file(dir.file("run.sh"), script);
  const std::string cmd = "cd '" + dir.path() + "' && env SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " +
                          "xvfb-run -a -s '-screen 0 1920x1080x24 -noreset' sh run.sh >xvfb.txt 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << read_file(dir.file("xvfb.txt"));

  for (const Run& run : runs) {
    for (const Closed& closed : closings) {
      SCOPED_TRACE(std::string(run.name) + ", " + closed.redirection);
      const std::string folder = dir.path() + "/" + std::to_string(&run - runs) + std::to_string(closed.fd);
      const std::string out = read_file(folder + "/out.txt");
      const std::string err = read_file(folder + "/err.txt");
      EXPECT_EQ(read_file(folder + "/status.txt"), "0\n") << "137: it hung and was killed\n" << err;
      // The open streams get their lines; the files the shell made for the
      // closed one stay empty.
      if (closed.fd == 2) {
        EXPECT_EQ(err, "");
      } else {
        EXPECT_EQ(count_of(err, run.err), 1u) << err;
      }
      if (closed.fd == 1) {
        EXPECT_EQ(out, "");
      } else if (run.out) {
        EXPECT_EQ(count_of(out, run.out), 1u) << out;
      }
      if (run.saves) {
        expect_one_press_saved(folder + "/smoke.srm", err);
      } else {
        EXPECT_FALSE(fs::exists(folder + "/smoke.srm"));
      }
    }
  }
}

// Runs the program to its end in dir (its files there, through APPIMAGE);
// returns the status, with stderr in err.
int run_program(const TempDir& dir, const std::string& args, std::string* err) {
  const std::string cmd = "cd '" + dir.path() + "' && APPIMAGE='" + dir.file("vexmarrow") + "' " + HEADLESS + " '" +
                          VXM_PROGRAM_PATH "' " + args + " >out.txt 2>err.txt";
  const int raw = std::system(cmd.c_str());
  *err = read_file(dir.file("err.txt"));
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// --fresh-evidence starts the evidence files of this build afresh: the
// entries of the earlier sessions move to the previous generation's file and
// the count of sessions starts again.
TEST(RunOutputs, FreshEvidenceStartsTheEvidenceFilesAfresh) {
  TempDir dir;
  const std::string run = "--benchmark 30 '" + CART + "'";
  std::string err;
  ASSERT_EQ(run_program(dir, run, &err), 0) << err;
  EXPECT_NE(err.find("; session 1 of this build\n"), std::string::npos) << err;
  // An entry, as a dispatch miss of this first session would have left it.
  const std::string toml = dir.file("dispatch_misses.toml");
  std::string text = read_file(toml);
  const size_t list = text.find("extra = [\n");
  ASSERT_NE(list, std::string::npos) << text;
  text.insert(list + 10, "  0x000300, # session 1 frame 5\n");
  write_file(toml, text);

  ASSERT_EQ(run_program(dir, run, &err), 0) << err;
  EXPECT_NE(err.find("[evidence] dispatch_misses.toml: 1 entries from 1 earlier session(s) of this build\n"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("; session 2 of this build\n"), std::string::npos) << err;

  ASSERT_EQ(run_program(dir, "--fresh-evidence " + run, &err), 0) << err;
  EXPECT_NE(err.find("[evidence] dispatch_misses.toml: fresh evidence requested (exe="), std::string::npos) << err;
  EXPECT_NE(err.find("; moved 1 entries to dispatch_misses.prev.toml\n"), std::string::npos) << err;
  EXPECT_NE(err.find("; session 1 of this build\n"), std::string::npos) << err;
  EXPECT_EQ(read_file(toml).find("0x000300"), std::string::npos) << read_file(toml);
  EXPECT_NE(read_file(toml).find("# sessions:       1\n"), std::string::npos) << read_file(toml);
  EXPECT_NE(read_file(dir.file("dispatch_misses.prev.toml")).find("  0x000300, # session 1 frame 5\n"),
            std::string::npos);
}

// Every way a run ends writes the end-of-run reports it was asked for (here
// the interpreter's executed-address list, and a benchmark's measured-run
// line), and a benchmark, which never tracks the battery save, writes none
// at any of them, while a normal run writes it at each.
TEST(RunOutputs, EveryWayARunEndsWritesItsReportsAndOnlyANormalRunTheBatterySave) {
  struct Way {
    const char* name;
    const char* script;  // after the boot and the Start press
    bool limit;          // ended by the frame limit
    bool signal;         // ended by SIGTERM once the press is in
    int status;
  } ways[] = {
      {"frame limit", "WAIT 100000\n", true, false, 0},
      {"script EXIT", "EXIT 0\n", false, false, 0},
      {"failed script assertion", "ASSERT_RAM8 FFB083 02\nEXIT 0\n", false, false, 3},
      {"SIGTERM", "DUMP_RAM pressed.bin\nWAIT 100000\n", false, true, 0},
  };
  for (const Way& way : ways) {
    for (const bool benchmark : {false, true}) {
      SCOPED_TRACE(std::string(way.name) + (benchmark ? ", benchmark" : ", normal run"));
      TempDir dir;
      write_file(dir.file("script.txt"), std::string("WAIT_RAM16 FFB002 0001\nWAIT 10\nPRESS START 2\nWAIT 4\n") +
                                             way.script);
      std::vector<std::string> args;
      if (benchmark) args = {"--benchmark", way.limit ? "90" : "1000000"};
      else if (way.limit) args = {"--max-frames", "90"};
      // Ten frames a second: the save's flush is out of the signal's way.
      else if (way.signal) args = {"--target-fps", "10"};
      for (const char* a : {"--exec-coverage-out", "cov.txt", "--wav", "sound.wav", "--input-script", "script.txt"})
        args.push_back(a);
      args.push_back(CART);
      const int out = open(dir.file("out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      ASSERT_GE(out, 0);
      const pid_t pid = start_program(dir, args, out, {"GENESIS_RUN_DONE=1"});
      close(out);
      ASSERT_GT(pid, 0);
      int raw = 0;
      if (way.signal) {
        bool ended = false;
        for (int i = 0; i < 6000 && !fs::exists(dir.file("pressed.bin")); ++i) {
          if ((ended = waitpid(pid, &raw, WNOHANG) == pid)) break;
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_FALSE(ended) << read_file(dir.file("out.txt"));
        kill(pid, SIGTERM);
        ASSERT_TRUE(wait_for(pid, &raw, 60)) << read_file(dir.file("out.txt"));
      } else {
        ASSERT_TRUE(wait_for(pid, &raw, 120)) << read_file(dir.file("out.txt"));
      }
      const std::string output = read_file(dir.file("out.txt"));
      ASSERT_TRUE(WIFEXITED(raw)) << output;
      EXPECT_EQ(WEXITSTATUS(raw), way.status) << output;

      // The executed-address list of the interpreter, which ran the whole game.
      EXPECT_EQ(count_of(output, "[EXECCOV] wrote "), 1u) << output;
      const std::string cov = read_file(dir.file("cov.txt"));
      EXPECT_EQ(cov.rfind("# executed-PC coverage from the Tier-3 interpreter", 0), 0u) << cov;
      EXPECT_GT(count_of(cov, "\n"), 100u) << cov;
      EXPECT_EQ(count_of(output, "RUN_DONE frames="), 1u) << output;
      // The capture is finished however the run ended: its header tells its size.
      EXPECT_EQ(count_of(output, "[audio] WAV capture stopped: "), 1u) << output;
      expect_whole_wav(dir.file("sound.wav"), output, !benchmark);
      if (benchmark) {
        EXPECT_EQ(count_of(output, "TESSARY_BENCHMARK {"), 1u) << output;
        EXPECT_EQ(count_of(output, "\"complete\":true"), way.limit ? 1u : 0u) << output;
        EXPECT_FALSE(fs::exists(dir.file("smoke.srm")));
        EXPECT_EQ(count_of(output, "[SRAM] flushed"), 0u) << output;
      } else {
        expect_one_press_saved(dir.file("smoke.srm"), output);
        // The save first, then the reports.
        const size_t saved = output.find("[SRAM] flushed");
        EXPECT_LT(saved, output.find("RUN_DONE frames=")) << output;
        EXPECT_LT(saved, output.find("[EXECCOV] wrote ")) << output;
      }
    }
  }
}

// The run ended by itself with status 1 and the program's one line about
// its display, never the display library's own.
void expect_display_end(int raw, const std::string& output, const std::string& line) {
  ASSERT_TRUE(WIFEXITED(raw)) << "ended by signal " << (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0) << "\n" << output;
  EXPECT_EQ(WEXITSTATUS(raw), 1) << output;
  EXPECT_EQ(count_of(output, line), 1u) << output;
  EXPECT_EQ(count_of(output, "[session] "), 1u) << output;
  EXPECT_EQ(count_of(output, "XIO"), 0u) << output;
}

// The display goes (its server ends, a remote display's link drops), or
// stops answering (its server stopped, as a stalled link leaves it) while
// the player ends the run with a quit signal, and the battery save holds
// presses not yet written (one every ten frames, each within the half second
// the save waits for the game to be done). The run ends, within a few
// seconds for a signal, with one line naming the display, the save written
// with every press, the other files of a run's end written as at any end,
// and status 1. A lost display ended the process inside the display library
// with the save lost; a signal waited for a stopped display for as long as
// it was stopped, and the kill -9 a player then reached for lost the last
// half second's presses.
TEST(RunOutputs, ADisplayThatGoesOrStopsAnsweringEndsTheRunWithTheBatterySaveWritten) {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
  for (const int sig : {0, SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig ? std::string("display stopped, then ") + strsignal(sig) : std::string("display gone"));
    TempDir dir;
    write_file(dir.file("settings.ini"), "[mods.widescreen]\nenabled = 0\n");
    std::string script = "WAIT_RAM16 FFB002 0001\nWAIT 10\n";
    for (int i = 0; i < 10; ++i) script += "PRESS START 2\nWAIT 8\n";
    write_file(dir.file("script.txt"), script + "DUMP_RAM pressed.bin\nWAIT 100000\nEXIT 3\n");
    VirtualDisplay display;
    ASSERT_FALSE(display.name.empty()) << "Xvfb did not start";
    const int out = open(dir.file("out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(out, 0);
    // Twenty frames a second: the save's flush, 30 frames after the last
    // press, is out of the way of the display's end.
    const pid_t pid = start_program(dir,
                                    {"--target-fps", "20", "--exec-coverage-out", "cov.txt", "--wav", "sound.wav",
                                     "--input-script", "script.txt", CART},
                                    out, {"SDL_VIDEODRIVER", "DISPLAY=" + display.name, "ASAN_OPTIONS=detect_leaks=0"});
    close(out);
    ASSERT_GT(pid, 0);
    int raw = 0;
    ASSERT_TRUE(running_until(pid, &raw, [&] { return fs::exists(dir.file("pressed.bin")); }))
        << read_file(dir.file("out.txt"));
    if (sig) {
      display.stop();
      kill(pid, sig);
    } else {
      display.kill_now();
    }
    EXPECT_FALSE(fs::exists(dir.file("smoke.srm"))) << "the save was flushed before the display's end: the run "
                                                       "proves nothing";
    ASSERT_TRUE(wait_for(pid, &raw, 30)) << "the run waited for the display\n" << read_file(dir.file("out.txt"));
    const std::string output = read_file(dir.file("out.txt"));
    expect_display_end(raw, output,
                       sig ? "[session] the display " + display.name + " did not answer for 2 seconds after SIG" +
                                 sigabbrev_np(sig) + "; the run ends here\n"
                           : "[session] the connection to the display " + display.name +
                                 " was lost; the run ends here\n");
    const std::string srm = read_file(dir.file("smoke.srm"));
    ASSERT_EQ(srm.size(), 2048u) << output;
    EXPECT_EQ(srm.substr(0, 2), std::string("\x00\x0A", 2)) << output;
    EXPECT_EQ(count_of(output, "[EXECCOV] wrote "), 1u) << output;
    expect_whole_wav(dir.file("sound.wav"), output);
    // Written again at the end: the start wrote 0.
    EXPECT_GT(session_frames_in(dir.file("dispatch_misses.toml")), 0) << output;
  }
}

// The display goes while the program starts: at any moment of it (the
// connection made, the window, the renderer the system's GL library makes on
// it), the run ends with one line and status 1 and writes nothing, as the
// battery save is not read yet. The GL library faulted on the reply it never
// got, ending the run by SIGSEGV with no line at all. The moments are found
// by waiting a little longer each time after the window is said to be made.
TEST(RunOutputs, ADisplayLostDuringStartUpEndsWithOneLineAndWritesNothing) {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
  for (const int delay_ms : {0, 2, 5, 10, 15, 20, 30, 50}) {
    SCOPED_TRACE("display ended " + std::to_string(delay_ms) + " ms after the window was made");
    TempDir dir;
    write_file(dir.file("settings.ini"), "[mods.widescreen]\nenabled = 0\n");
    VirtualDisplay display;
    ASSERT_FALSE(display.name.empty()) << "Xvfb did not start";
    const int out = open(dir.file("out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(out, 0);
    const pid_t pid = start_program(dir, {"--max-frames", "100000", CART}, out,
                                    {"SDL_VIDEODRIVER", "DISPLAY=" + display.name, "ASAN_OPTIONS=detect_leaks=0"});
    close(out);
    ASSERT_GT(pid, 0);
    int raw = 0;
    ASSERT_TRUE(running_until(pid, &raw, [&] {
      return read_file(dir.file("out.txt")).find("[VIDEO] window") != std::string::npos;
    })) << read_file(dir.file("out.txt"));
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
    display.kill_now();
    ASSERT_TRUE(wait_for(pid, &raw, 60)) << read_file(dir.file("out.txt"));
    const std::string output = read_file(dir.file("out.txt"));
    expect_display_end(raw, output,
                       "[session] the connection to the display " + display.name + " was lost; the run ends here\n");
    // Before the battery save is read, the run leaves nothing behind; once
    // the game runs, it ends as any lost display ends it.
    if (output.find("[SRAM]") == std::string::npos) {
      EXPECT_EQ(files_under(dir.path(), {dir.file("settings.ini"), dir.file("out.txt")}), std::vector<std::string>{})
          << output;
    }
  }
}

// The result line of a benchmark is what the run is for: one that cannot be
// written (a full disk, a file-size limit) is said on stderr with the reason
// and fails the run. A reader that stopped reading, and an output closed at
// start, stay as they are: the run goes on to its own end with status 0. The
// line was lost without a word and the run exited 0.
TEST(RunOutputs, ABenchmarkResultThatCannotBeWrittenFailsTheRun) {
  struct Case {
    const char* name;
    const char* output;  // the shell's redirection of stdout
    const char* limit;   // before the program, in its shell
    int status;
    const char* line;  // on stderr, or null for no line
  } cases[] = {
      {"full disk", ">/dev/full", "", 1, "No space left on device"},
      {"file-size limit", ">result.txt", "ulimit -f 0; ", 1, "File too large"},
      {"closed pipe", "| true", "", 0, nullptr},
      {"stdout closed at start", ">&-", "", 0, nullptr},
  };
  for (const Case& c : cases) {
    for (const char* mode : {"--benchmark", "--measure-runtime"}) {
      SCOPED_TRACE(std::string(c.name) + ", " + mode);
      TempDir dir;
      // stderr reaches err.txt through a pipe, out of the limit's reach; the
      // status is the program's, not the pipe reader's.
      write_file(dir.file("run.sh"),
                 "cd '" + dir.path() + "' && mkfifo err.pipe || exit 125\n"
                 "cat err.pipe >err.txt & c=$!\n"
                 "(" + c.limit + "exec env APPIMAGE='" + dir.file("vexmarrow") + "' " + HEADLESS +
                 " '" VXM_PROGRAM_PATH "' " + mode + " 30 '" + CART + "' 2>err.pipe) " + c.output + "\n"
                 "s=${PIPESTATUS[0]}; wait $c; exit $s\n");
      const int raw = std::system(("bash '" + dir.file("run.sh") + "'").c_str());
      const std::string err = read_file(dir.file("err.txt"));
      ASSERT_TRUE(WIFEXITED(raw)) << err;
      EXPECT_EQ(WEXITSTATUS(raw), c.status) << err;
      const std::string said = "the result line could not be written to the standard output: ";
      if (c.line) {
        EXPECT_EQ(count_of(err, said + c.line + "\n"), 1u) << err;
      } else {
        EXPECT_EQ(count_of(err, said), 0u) << err;
      }
    }
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
