// The real program on the smoke cartridge, headless, through the interpreter.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "runtime/session/native_state.h"
#include "test_support.h"
#include "tests/support/small_memory.h"
#include "tests/support/special_files.h"

using session_test::read_file;
using session_test::count_of;
using session_test::TempDir;
using session_test::utf16_text;
using session_test::write_file;

namespace {
namespace VXM_TEST_FILE {

struct RunResult {
  int status;
  std::string out;
  std::string err;
};

// SDL's video driver asked for by name, as every headless test run does.
const char* const DUMMY_VIDEO = "env SDL_VIDEODRIVER=dummy";
// No display and no driver asked for: SDL falls back to one without a display.
// The time limit only turns an endless unseen run into a failure; the GL
// library behind that driver leaks its own allocations at exit.
const char* const NO_DISPLAY =
    "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 timeout 60";

// The console's own 320-pixel picture, whatever the game's default view.
const char* const CONSOLE_PICTURE = "[mods.widescreen]\nenabled = 0\n";

// Runs the program with the executable directory moved into dir (through
// APPIMAGE), so settings, saves and screenshots stay inside the test's folder.
RunResult run_program(const TempDir& dir, const std::string& args, const char* video = DUMMY_VIDEO,
                      const std::string& settings = CONSOLE_PICTURE) {
  write_file(dir.file("settings.ini"), settings);
  std::string cmd = "cd '" + dir.path() + "' && APPIMAGE='" + dir.file("vexmarrow") +
                    "' SDL_AUDIODRIVER=dummy GENESIS_FORCE_INTERP=1 " + video + " '" VXM_PROGRAM_PATH "' " + args +
                    " >'" + dir.file("out.txt") + "' 2>'" + dir.file("err.txt") + "'";
  int raw = std::system(cmd.c_str());
  RunResult r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = read_file(dir.file("out.txt"));
  r.err = read_file(dir.file("err.txt"));
  return r;
}

std::vector<std::string> lines_matching(const std::string& text, const std::string& prefix) {
  std::vector<std::string> out;
  size_t pos = 0;
  while ((pos = text.find(prefix, pos)) != std::string::npos) {
    size_t end = text.find('\n', pos);
    out.push_back(text.substr(pos, end - pos));
    pos = end;
  }
  return out;
}

const std::string CART = VXM_SMOKE_CART;

TEST(SmokeCartridge, ScriptedRunEndsWithItsExitCodeAndAScreenshot) {
  TempDir dir;
  write_file(dir.file("smoke.txt"),
             "# boot, then exercise the pad, the sound path and the battery save\n"
             "WAIT_RAM16 FFB002 0001\n"
             "WAIT 10\n"
             "PRESS START 2\n"
             "WAIT 4\n"
             "ASSERT_RAM8 FFB083 01\n"
             "PRESS A 2\n"
             "WAIT 4\n"
             "WAIT_RAM16 FFB000 0078\n"
             "SCREENSHOT shot.png\n"
             "DUMP_RAM ram.bin\n"
             "EXIT 7\n");
  RunResult r = run_program(dir, "--input-script smoke.txt '" + CART + "'");
  ASSERT_EQ(r.status, 7) << r.err;
  EXPECT_NE(r.err.find("input_script: loaded 11 directives"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("[input_script] exiting per script directive (code=7)"), std::string::npos);

  // Work RAM: 120 frames counted, pad state, two sound requests at least.
  std::string ram = read_file(dir.file("ram.bin"));
  ASSERT_EQ(ram.size(), 65536u);
  auto word = [&](uint32_t a) { return (uint8_t)ram[a & 0xFFFF] << 8 | (uint8_t)ram[(a + 1) & 0xFFFF]; };
  EXPECT_EQ(word(0xFFB000), 0x78);
  EXPECT_EQ(word(0xFFB082), 1);      // one Start press counted in SRAM
  EXPECT_GE(word(0xFFB080), 2);      // automatic and A-button sound requests
  EXPECT_GT(word(0xFFE100), 100);    // the horizontal-blank handler in work RAM ran

  // The battery save was flushed at the script's EXIT.
  std::string srm = read_file(dir.file("smoke.srm"));
  ASSERT_EQ(srm.size(), 2048u);
  EXPECT_EQ((uint8_t)srm[1], 1);

  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(dir.file("shot.png").c_str(), &w, &h, &n, 3);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 224);
  auto rgb = [&](int x, int y) {
    const unsigned char* p = px + (y * w + x) * 3;
    return (p[0] << 16) | (p[1] << 8) | p[2];
  };
  EXPECT_EQ(rgb(80, 50), 0xFF0000);  // the red box of plane A (columns 8-15, rows 4-9)
  // Plane B's checker behind: green and blue cells.
  int green = 0, blue = 0;
  for (int x = 0; x < 320; ++x) {
    int c = rgb(x, 200);
    green += c == 0x00FF00;
    blue += c == 0x0000FF;
  }
  EXPECT_GT(green, 100);
  EXPECT_GT(blue, 100);
  // The striped row 20 of plane A: white and grey lines.
  EXPECT_EQ(rgb(10, 160), 0xFFFFFF);
  EXPECT_EQ(rgb(10, 161), 0x929292);
  stbi_image_free(px);
}

// A script from an old Mac editor (lone CR line ends) or one that starts
// with a byte-order mark runs to its EXIT. The frame limit only ends a run
// that missed it.
TEST(SmokeCartridge, ScriptsFromAnyEditorRunToTheirExit) {
  struct Case {
    const char* name;
    const char* mark;
    const char* end;
  } const cases[] = {{"lone CR", "", "\r"}, {"mark, LF", "\xEF\xBB\xBF", "\n"}, {"mark, CR", "\xEF\xBB\xBF", "\r"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string script = c.mark;
    for (const char* line : {"WAIT 40", "HOLD START", "WAIT 2", "RELEASE", "EXIT 7"}) script += std::string(line) + c.end;
    write_file(dir.file("script.txt"), script);
    RunResult r = run_program(dir, "--max-frames 600 --input-script script.txt '" + CART + "'");
    EXPECT_EQ(r.status, 7) << r.err;
    EXPECT_EQ(count_of(r.err, "input_script: loaded 5 directives"), 1u) << r.err;
  }
}

TEST(SmokeCartridge, TwoBenchmarkRunsGiveTheSameHashes) {
  TempDir dir;
  RunResult a = run_program(dir, "--benchmark 240 --hash-frames 60 '" + CART + "'");
  RunResult b = run_program(dir, "--benchmark 240 --hash-frames 60 '" + CART + "'");
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  std::vector<std::string> ha = lines_matching(a.err, "[FBHASH]");
  ASSERT_EQ(ha.size(), 4u) << a.err;
  EXPECT_EQ(ha, lines_matching(b.err, "[FBHASH]"));
  std::smatch m;
  std::regex state("\"state_fnv1a64\":\"([0-9A-F]{16})\"");
  ASSERT_TRUE(std::regex_search(a.out, m, state)) << a.out;
  std::string sa = m[1];
  ASSERT_TRUE(std::regex_search(b.out, m, state));
  EXPECT_EQ(sa, m[1]);
  EXPECT_NE(a.out.find("\"frames\":240"), std::string::npos);
  EXPECT_NE(a.out.find("\"complete\":true"), std::string::npos);
  EXPECT_NE(a.out.find("\"workload_scope\":\"uncapped-core\""), std::string::npos);
  // Golden frame hashes: a change here means the emulation changed.
  EXPECT_EQ(ha[0], "[FBHASH] frame=60 w=320 h=224 hash=0xD9286FD3989EBBDD")
      << "update the golden value if the change is intended";
}

TEST(SmokeCartridge, StartUpRefusals) {
  TempDir dir;
  write_file(dir.file("empty.bin"), "");
  write_file(dir.file("endless.txt"), "WAIT 10\nWAIT -5\nEXIT 0\n");
  write_file(dir.file("utf16.txt"), utf16_text("WAIT 10\r\nEXIT 0\r\n"));
  std::filesystem::create_directory(dir.file("scripts"));
  ASSERT_EQ(mkfifo(dir.file("pipe.bin").c_str(), 0600), 0);
  // Sparse: far larger than any script, made in no time.
  write_file(dir.file("huge.txt"), "");
  ASSERT_EQ(truncate(dir.file("huge.txt").c_str(), off_t(3) << 30), 0);
  const std::string benchmark = "--benchmark requires a positive frame count";
  struct Case {
    std::string args;
    int status;
    std::string message;
  } cases[] = {
      {"--benchmark 0 '" + CART + "'", 2, benchmark},
      // Not wrapped to four billion frames, nor to a normal windowed run.
      {"--benchmark -1 '" + CART + "'", 2, benchmark},
      {"--benchmark 4294967296 '" + CART + "'", 2, benchmark},
      {"--benchmark -4294967295 '" + CART + "'", 2, benchmark},
      {"'" + dir.file("empty.bin") + "'", 1, "ROM path " + dir.file("empty.bin") + ": it is empty; not read\n"},
      // Refused by its size before a byte of it is read.
      {"'" + dir.file("huge.txt") + "'", 1,
       "ROM path " + dir.file("huge.txt") + ": it is 3221225472 bytes, over the limit of 8388608 for this file; not read\n"},
      {"'" + dir.file("absent.bin") + "'", 1, "fopen: " + dir.file("absent.bin") + ": No such file"},
      {"'" + dir.path() + "'", 1, "ROM path " + dir.path() + ": it is a directory, not a regular file; not read\n"},
      {"'" + dir.file("pipe.bin") + "'", 1,
       "ROM path " + dir.file("pipe.bin") + ": it is a FIFO, not a regular file; not read\n"},
      {"--input-script nothing.txt '" + CART + "'", 2, "input_script: cannot open"},
      {"--input-script scripts '" + CART + "'", 2, "input_script: 'scripts': it is a directory, not a regular file; not read"},
      {"--input-script endless.txt '" + CART + "'", 2,
       "input_script: parse error at line 2: WAIT -5 (a frame count cannot be negative)"},
      // Named for what it is, not with its first bytes as a bad line.
      {"--input-script utf16.txt '" + CART + "'", 2,
       "input_script: 'utf16.txt': it is UTF-16 text (it starts with the byte-order mark FF FE), not UTF-8; not read\n"},
      {"--input-script huge.txt '" + CART + "'", 2,
       "input_script: 'huge.txt': it is 3221225472 bytes, over the limit of 16777216 for this file; not read\n"},
      {"--max-frames -5 '" + CART + "'", 2, "--max-frames requires a whole number from 0 to 4294967295 (got \"-5\")\n"},
      // Not read as 0, which is no limit at all.
      {"--max-frames abc '" + CART + "'", 2, "--max-frames requires a whole number from 0 to 4294967295 (got \"abc\")\n"},
      {"--max-frames +5 '" + CART + "'", 2, "--max-frames requires a whole number from 0 to 4294967295 (got \"+5\")\n"},
      // A frame of 31 years, and a hexadecimal rate strtod took as 60.
      {"--max-frames 3 --target-fps 1e-9 '" + CART + "'", 2,
       "--target-fps requires 0 (the default) or a decimal number from 1 to 1000 (got \"1e-9\")\n"},
      {"--max-frames 3 --target-fps 0x3C '" + CART + "'", 2,
       "--target-fps requires 0 (the default) or a decimal number from 1 to 1000 (got \"0x3C\")\n"},
      // Not read as 0, which keeps the default rate.
      {"--max-frames 3 --target-fps 0.000000000000000000001 '" + CART + "'", 2,
       "--target-fps requires 0 (the default) or a decimal number from 1 to 1000 (got \"0.000000000000000000001\")\n"},
  };
  for (const Case& c : cases) {
    RunResult r = run_program(dir, c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
    EXPECT_EQ(count_of(r.err, c.message), 1u) << c.args << "\n" << r.err;
  }
}

// Runs the program in dir held to `limit` bytes of address space (what
// `prlimit --as` sets), on the dummy drivers. A game that runs on without its
// stack waits for ever for its script: it is killed after two minutes.
RunResult run_in_address_space(const TempDir& dir, size_t limit, const std::string& args) {
  const std::string limited = std::string(DUMMY_VIDEO) + " timeout -s KILL 120 sh -c 'ulimit -v " +
                              std::to_string(limit >> 10) + " && exec \"$0\" \"$@\"'";
  return run_program(dir, args, limited.c_str());
}

// The game's 32 MiB stack cannot be had under a limit on the address space:
// the run ends at once with status 1 and one line naming the stack and why,
// the script's Start press never happens, and the battery save on disk stays
// byte for byte what it was. The limit is the highest at which the stack is
// not made, found by halving: what the program maps before the stack differs
// between builds and machines, and just under what the stack needs on top of
// it, nothing before the stack fails.
TEST(SmokeCartridge, AGameStackThatCannotBeMadeEndsTheRunWithItsReason) {
  if (!vxm_test::kSmallMemoryWorks) GTEST_SKIP() << "a sanitizer's own reservations do not fit in a small address space";
  const std::string script = "WAIT_RAM16 FFB002 0001\nWAIT 10\nPRESS START 2\nWAIT 40\nEXIT 0\n";
  std::string old_save(2048, '\0');
  old_save[1] = 5;  // five Start presses counted before
  auto stack_made = [&](size_t limit) {
    TempDir dir;
    write_file(dir.file("script.txt"), script);
    RunResult r = run_in_address_space(dir, limit, "--max-frames 1 --input-script script.txt '" + CART + "'");
    return r.err.find("[fiber] game stack ") != std::string::npos;
  };
  size_t too_small = 0, enough = size_t(1) << 30;
  ASSERT_TRUE(stack_made(enough)) << "no stack for the game even in 1 GiB";
  while (enough - too_small > (size_t(1) << 20)) {
    const size_t middle = too_small + (enough - too_small) / 2;
    (stack_made(middle) ? enough : too_small) = middle;
  }

  TempDir dir;
  write_file(dir.file("script.txt"), script);
  write_file(dir.file("smoke.srm"), old_save);
  RunResult r = run_in_address_space(dir, too_small, "--input-script script.txt '" + CART + "'");
  SCOPED_TRACE("limit " + std::to_string(too_small >> 10) + " KiB");
  EXPECT_EQ(r.status, 1) << r.err;
  const std::string line = "[fiber] cannot start the game: its 32 MiB stack could not be made: Cannot allocate memory\n";
  EXPECT_EQ(count_of(r.err, line), 1u) << r.err;
  EXPECT_EQ(r.err.substr(r.err.size() - std::min(r.err.size(), line.size())), line) << "the last line\n" << r.err;
  EXPECT_EQ(count_of(r.err, "[DONE]"), 0u) << r.err;
  EXPECT_EQ(count_of(r.err, "[SRAM]"), 0u) << r.err;
  EXPECT_EQ(read_file(dir.file("smoke.srm")), old_save);
  // Nothing else was written either: no evidence files, no session counted.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"err.txt", "out.txt", "script.txt", "settings.ini", "smoke.srm"}));
}

// The sound dumps a run asks for say only that tracing is not built in, and
// the memory-write log request is refused with why: no line claims a dump or
// a log that does not exist.
TEST(SmokeCartridge, DumpAndLogRequestsSayWhatHappened) {
  TempDir dir;
  RunResult r = run_program(dir, "--snd-dump-frame 30 --mem-write-log FF0000 --max-frames 40 '" + CART + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(count_of(r.err, "[CHIP] trace not compiled in (build with GEN_DEV_TRACE=ON)\n"), 1u) << r.err;
  EXPECT_EQ(count_of(r.err, "[SND] trace not compiled in (build with GEN_DEV_TRACE=ON)\n"), 1u) << r.err;
  EXPECT_EQ(count_of(r.err, "[SND] z80 dump not compiled in (build with GEN_DEV_TRACE=ON)\n"), 1u) << r.err;
  EXPECT_EQ(count_of(r.err, "dumped"), 0u) << r.err;
  EXPECT_EQ(count_of(r.err, "[MEM-WRITE-LOG] failed to arm (spec=FF0000): this program has no memory-write log\n"), 1u)
      << r.err;
  EXPECT_EQ(count_of(r.err, "MEM-WRITE-LOG"), 1u) << r.err;
  for (const char* name : {"chip_ring.txt", "snd_ring.txt", "z80_ram.bin", "mem_write_log_native.log"})
    EXPECT_FALSE(std::filesystem::exists(dir.file(name))) << name;
}

TEST(SmokeCartridge, NoDisplayEndsAtStartUpUnlessTheWindowIsHidden) {
  TempDir dir;
  RunResult r = run_program(dir, "'" + CART + "'", NO_DISPLAY);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("SDL_Init: no display to show the game on"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("[VIDEO] window"), std::string::npos) << r.err;
  // A benchmark shows no window, so it needs no display.
  r = run_program(dir, "--benchmark 30 '" + CART + "'", NO_DISPLAY);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"frames\":30"), std::string::npos) << r.out;
}

// The start-up as the player's files and options set it: the window's size
// from the scale and the game's widescreen mode, the frame rate from
// debug.ini, and the pacing mode, each as the start-up lines say it.
TEST(SmokeCartridge, StartUpTakesWindowSizeFrameRateAndPacing) {
  const std::string off = CONSOLE_PICTURE;
  // A rate --target-fps refuses, on a line too long to read.
  const std::string long_rate = "target_fps = 0." + std::string(400, '0') + "1\n";
  struct Case {
    const char* name;
    std::string settings;
    std::string debug_ini;  // empty: none
    const char* args;
    std::vector<std::string> lines;
  } cases[] = {
      {"defaults", "", "", "",
       {"[VIDEO] window 796x448 (16:9 widescreen)\n", "[pacer] target frame rate: 59.9401 fps\n",
        "[pacing] mode=fiber\n"}},
      {"widescreen off", off, "", "", {"[VIDEO] window 640x448 (4:3)\n"}},
      {"widescreen off by option", "", "", "--widescreen off", {"[VIDEO] window 640x448 (4:3)\n"}},
      {"scale 0", "[video]\nwindow_scale = 0\n" + off, "", "", {"[VIDEO] window 320x224 (4:3)\n"}},
      {"scale 12", "[video]\nwindow_scale = 12\n" + off, "", "",
       {"settings.ini line 2: window_scale is 12, outside 1 to 8; used as 8\n", "[VIDEO] window 2560x1792 (4:3)\n"}},
      {"scale 12, widescreen", "[video]\nwindow_scale = 12\n", "", "",
       {"[VIDEO] window 3186x1792 (16:9 widescreen)\n"}},
      {"debug.ini frame rate", off, "port=0\n  target_fps  =  50  \n", "",
       {"[pacer] target frame rate: 50.0000 fps\n"}},
      {"option over debug.ini", off, "target_fps = 50\npacing = accurate\n", "--target-fps 30 --pacing fiber",
       {"[pacer] target frame rate: 30.0000 fps\n", "[pacing] mode=fiber\n"}},
      {"debug.ini pacing", off, "pacing = accurate\n", "", {"[pacing] mode=accurate\n"}},
      {"debug.ini with a byte-order mark", off, "\xEF\xBB\xBFtarget_fps = 30\n", "",
       {"[pacer] target frame rate: 30.0000 fps\n"}},
      {"debug.ini with lone CR line ends", off, "port = 0\rtarget_fps = 30\rpacing = accurate\r", "",
       {"[pacer] target frame rate: 30.0000 fps\n", "[pacing] mode=accurate\n"}},
      {"debug.ini frame rate past 18 places", off, "target_fps = 0.000000000000000000001\n", "",
       {"debug.ini line 1: target_fps = 0.000000000000000000001 is not 0 or a decimal number from 1 to 1000; ignored\n",
        "[pacer] target frame rate: 59.9401 fps\n"}},
      {"scale past 32 bits", "[video]\nwindow_scale = 99999999999\n" + off, "", "",
       {"settings.ini line 2: window_scale is 99999999999, outside 1 to 8; used as 8\n",
        "[VIDEO] window 2560x1792 (4:3)\n"}},
      // A rate that would make a frame last for ages, or that is no plain
      // number, is not taken: the default rate, and a line naming it.
      {"debug.ini frame rate far below one", off, "target_fps = 1e-9\n", "",
       {"debug.ini line 1: target_fps = 1e-9 is not 0 or a decimal number from 1 to 1000; ignored\n",
        "[pacer] target frame rate: 59.9401 fps\n"}},
      {"debug.ini frame rate in hexadecimal", off, "target_fps = 50\ntarget_fps = 0x1E\n", "",
       {"debug.ini line 2: target_fps = 0x1E is not 0 or a decimal number from 1 to 1000; ignored\n",
        "[pacer] target frame rate: 50.0000 fps\n"}},
      {"debug.ini frame rate too long to read", off, long_rate, "",
       {"debug.ini line 1: the target_fps line is longer than 255 characters; ignored\n",
        "[pacer] target frame rate: 59.9401 fps\n"}},
      // Neither file in UTF-16 is read: one line each, and the defaults.
      {"debug.ini in UTF-16", off, utf16_text("target_fps = 30\r\n"), "",
       {"debug.ini: it is UTF-16 text (it starts with the byte-order mark FF FE), not UTF-8; not read\n",
        "[pacer] target frame rate: 59.9401 fps\n"}},
      {"settings.ini in UTF-16", utf16_text("[video]\r\nwindow_scale = 3\r\n" + off), "", "",
       {"settings.ini: it is UTF-16 text (it starts with the byte-order mark FF FE), not UTF-8; not read\n",
        "[VIDEO] window 796x448 (16:9 widescreen)\n"}},
      {"unknown pacing", off, "", "--pacing warp",
       {"[pacing] unknown mode 'warp' \xE2\x80\x94 using compiled default\n[pacing] mode=fiber\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    if (!c.debug_ini.empty()) write_file(dir.file("debug.ini"), c.debug_ini);
    RunResult r = run_program(dir, std::string("--max-frames 1 ") + c.args + " '" + CART + "'", DUMMY_VIDEO, c.settings);
    EXPECT_EQ(r.status, 0) << r.err;
    for (const std::string& line : c.lines) EXPECT_NE(r.err.find(line), std::string::npos) << line << r.err;
  }
}

// Runs the program in a window on a virtual X display with the given
// settings.ini, types keys into it (x_keys steps) once its frame loop runs,
// then ends it with SIGTERM. Returns how many Start presses the game counted
// (the cartridge keeps the count in its battery save, written at the end),
// or -1 when XTEST is missing; err gets the program's stderr. prepare, when
// given, lays out more files in the program's folder first.
int start_presses_after_typing(const std::string& settings, const std::string& keys, std::string* err,
                               const std::function<void(const TempDir&)>& prepare = {}) {
  TempDir dir;
  write_file(dir.file("settings.ini"), settings);
  if (prepare) prepare(dir);
  write_file(dir.file("run.sh"),
             "'" VXM_PROGRAM_PATH "' '" + CART + "' 2>err.txt &\n"
             "p=$!\n"
             "i=0; while [ $i -lt 600 ] && ! grep -q 'pacing. mode' err.txt; do sleep 0.1; i=$((i+1)); done\n"
             "'" VXM_X_KEYS_PATH "' $p " + keys + " 2>keys.txt\n"
             "k=$?\n"
             "kill -TERM $p; wait $p; s=$?\n"
             "if [ $k -ne 0 ]; then exit $k; fi\n"
             "exit $s\n");
  std::string cmd = "cd '" + dir.path() + "' && env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy GENESIS_FORCE_INTERP=1 " +
                    "ASAN_OPTIONS=detect_leaks=0 APPIMAGE='" + dir.file("vexmarrow") +
                    "' xvfb-run -a -s '-screen 0 1280x1024x24' sh run.sh >out.txt 2>&1";
  int raw = std::system(cmd.c_str());
  *err = read_file(dir.file("err.txt")) + read_file(dir.file("keys.txt"));
  EXPECT_TRUE(WIFEXITED(raw)) << *err;
  if (WIFEXITED(raw) && WEXITSTATUS(raw) == 77) return -1;
  EXPECT_EQ(WEXITSTATUS(raw), 0) << *err;
  // The game writes its save only when it counts a press.
  if (!std::filesystem::exists(dir.file("smoke.srm"))) return 0;
  std::string srm = read_file(dir.file("smoke.srm"));
  EXPECT_EQ(srm.size(), 2048u) << *err;
  return srm.size() == 2048u ? static_cast<uint8_t>(srm[1]) : -2;
}

const char* const PLAIN_SETTINGS = "[mods.widescreen]\nenabled = 0\n";

TEST(SmokeCartridge, KeysTheMenuHadNeverReachTheGame) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  // Esc opens the menu; Down three times reaches "System", Enter opens it and
  // Enter on "Resume game" closes the menu, the key still down for a while
  // afterwards. Then one Enter with the menu closed: the only Start press the
  // game may count.
  std::string err;
  const int count = start_presses_after_typing(
      PLAIN_SETTINGS,
      "sleep:500 tap:Escape tap:Down tap:Down tap:Down tap:Return down:Return sleep:600 up:Return sleep:400 "
      "tap:Return sleep:400",
      &err);
  if (count == -1) GTEST_SKIP() << "no XTEST to type keys with:\n" << err;
  EXPECT_EQ(count, 1) << "Start presses the game counted\n" << err;
}

// A save slot that is no file: loading it with F1 and opening the save-slot
// screen (F7), each more than once, name it in one line for the whole run.
TEST(SmokeCartridge, ASlotThatIsNoFileIsNamedOnceByTheLoadAndTheSlotScreen) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  for (const auto& c : vxm_test::special_cases()) {
    if (c.kind != vxm_test::SpecialKind::Fifo && c.kind != vxm_test::SpecialKind::Directory) continue;
    SCOPED_TRACE(c.name);
    std::string slot;
    std::unique_ptr<vxm_test::SpecialFile> special;
    std::string err;
    const int count = start_presses_after_typing(
        PLAIN_SETTINGS,
        "sleep:500 tap:F1 sleep:300 tap:F7 sleep:400 tap:F7 sleep:300 tap:F7 sleep:400 tap:Escape sleep:300 "
        "tap:F1 sleep:400",
        &err, [&](const TempDir& dir) {
          slot = dir.file("native_save_1.bin");
          special = std::make_unique<vxm_test::SpecialFile>(slot, c.kind);
        });
    if (count == -1) GTEST_SKIP() << "no XTEST to type keys with:\n" << err;
    ASSERT_TRUE(special && special->ok());
    EXPECT_EQ(count_of(err, "[LOAD] " + slot + ": " + c.words + "; not read\n"), 1u) << err;
    EXPECT_EQ(count_of(err, slot), 1u) << err;
  }
}

// A key press a host hotkey takes is no button press, and neither is that key
// held on after the hotkey's modifier is let go; Start is bound to the hotkey's
// key in each case. Where the key alone is no hotkey, one plain press at the
// end is the only Start the game may count.
TEST(SmokeCartridge, KeysHotkeysTookNeverReachTheGame) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  struct Case {
    const char* name;
    const char* start_key;  // SDL scancode of Start; empty: the default (Enter)
    const char* keys;
    int presses;
  } cases[] = {
      {"Alt+Enter", "",
       "sleep:500 down:Alt_L tap:Return tap:Return down:Return up:Alt_L sleep:600 up:Return sleep:400 tap:Return "
       "sleep:400",
       1},
      {"Ctrl+F", "9",
       "sleep:500 down:Control_L tap:f tap:f down:f up:Control_L sleep:600 up:f sleep:400 tap:f sleep:400", 1},
      {"F11", "68", "sleep:500 tap:F11 tap:F11 sleep:400", 0},
      {"F2 and Shift+F2", "59", "sleep:500 tap:F2 down:Shift_L tap:F2 up:Shift_L sleep:400", 0},
      {"F12", "69", "sleep:500 tap:F12 sleep:400", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string settings = PLAIN_SETTINGS;
    if (c.start_key[0]) settings += std::string("[input.p1]\nkey.Start = ") + c.start_key + "\n";
    std::string err;
    const int count = start_presses_after_typing(settings, c.keys, &err);
    if (count == -1) GTEST_SKIP() << "no XTEST to type keys with:\n" << err;
    EXPECT_EQ(count, c.presses) << "Start presses the game counted\n" << err;
  }
}

// A script presses Start and the run is then ended by a signal, before the
// half-second flush would have written the press: each signal ends it as a
// quit does, with the battery save written and status 0.
TEST(SmokeCartridge, SignalsEndTheRunWithTheBatterySaveWritten) {
  const int signals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
  for (int sig : signals) {
    SCOPED_TRACE(strsignal(sig));
    TempDir dir;
    write_file(dir.file("settings.ini"), "[mods.widescreen]\nenabled = 0\n");
    write_file(dir.file("script.txt"), session_test::PRESS_START_THEN_WAIT);
    // Ten frames a second: the flush 30 frames after the press is 3 s away,
    // out of the signal's way.
    const std::string cmd = "cd '" + dir.path() + "' && exec env APPIMAGE='" + dir.file("vexmarrow") +
                            "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy GENESIS_FORCE_INTERP=1 '" VXM_PROGRAM_PATH
                            "' --target-fps 10 --input-script script.txt '" + CART + "' 2>err.txt";
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // As started from a terminal, whatever the test runner ignores or blocks.
      for (int each : signals) signal(each, SIG_DFL);
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int raw = 0;
    bool ended =
        !session_test::running_until(pid, &raw, [&] { return std::filesystem::exists(dir.file("pressed.bin")); });
    if (!ended) {
      const bool saved_before = std::filesystem::exists(dir.file("smoke.srm"));
      kill(pid, sig);
      ended = session_test::wait_for(pid, &raw, 60);
      EXPECT_FALSE(saved_before) << "the save was flushed before the signal: the run proves nothing";
    }
    const std::string err = read_file(dir.file("err.txt"));
    ASSERT_TRUE(ended) << err;
    ASSERT_TRUE(WIFEXITED(raw)) << "ended by signal " << (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0) << "\n" << err;
    EXPECT_EQ(WEXITSTATUS(raw), 0) << err;
    const std::string srm = read_file(dir.file("smoke.srm"));
    ASSERT_EQ(srm.size(), 2048u) << err;
    EXPECT_EQ(srm.substr(0, 2), std::string("\x00\x01", 2)) << err;
  }
}

// A battery save that cannot be written: the game goes on, the failure is one
// line with the file and the reason, the old save and nothing else stays on
// disk, and the run ends with a line naming the lost save and status 1.
TEST(SmokeCartridge, UnwritableBatterySaveFailsTheRun) {
  const bool root = geteuid() == 0;
  struct Case {
    const char* name;
    const char* folder;  // the program's folder inside the test's
    const char* shell;   // run before the program, in its own shell
    const char* line;    // the streak's one line, up to the path
    std::string reason;
  } cases[] = {
      // A file-size limit stops writes part-way, as a full disk does, and
      // holds for root too; the process is not killed for it.
      {"file-size limit", "", "ulimit -f 1; ", "[SRAM] atomic flush failed: ", strerror(EFBIG)},
      // Root writes into read-only folders: a folder that is a file refuses everyone.
      {"read-only folder", "locked/", "", "[SRAM] flush failed to open ", strerror(root ? ENOTDIR : EACCES)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string folder = dir.path() + "/" + c.folder;
    std::string old_save(2048, '\0');
    old_save[1] = 5;  // five Start presses counted before
    if (c.folder[0] && root) {
      write_file(dir.file("locked"), "a file, not a folder");
    } else {
      std::filesystem::create_directories(folder);
      write_file(folder + "smoke.srm", old_save);
    }
    write_file(dir.file("script.txt"),
               "WAIT_RAM16 FFB002 0001\n"
               "WAIT 10\n"
               "PRESS START 2\n"
               "WAIT 100\n"
               "SCREENSHOT shot.png\n"
               "EXIT 0\n");
    if (c.folder[0] && !root) chmod(folder.c_str(), 0555);
    // Output goes through a pipe, out of the limit's reach.
    std::string cmd = "cd '" + dir.path() + "' && ( " + c.shell + "APPIMAGE='" + folder +
                      "vexmarrow' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy GENESIS_FORCE_INTERP=1 '" VXM_PROGRAM_PATH
                      "' --input-script '" + dir.file("script.txt") + "' '" + CART + "' 2>&1 >/dev/null; echo $? >&3 ) 3>'" +
                      dir.file("status.txt") + "' | cat >'" + dir.file("err.txt") + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    if (c.folder[0] && !root) chmod(folder.c_str(), 0755);
    const std::string err = read_file(dir.file("err.txt"));
    EXPECT_EQ(read_file(dir.file("status.txt")), "1\n") << err;
    const std::string srm = folder + "smoke.srm";
    EXPECT_EQ(count_of(err, c.line), 1u) << err;
    EXPECT_NE(err.find(c.line + srm + ": " + c.reason + "\n"), std::string::npos) << err;
    EXPECT_NE(err.find("[SRAM] the battery save was not written: " + srm + " (" + c.reason + ")"), std::string::npos)
        << err;
    EXPECT_NE(err.find("[SCREENSHOT] failed to write " + folder + "shot.png: " + c.reason), std::string::npos) << err;
    EXPECT_EQ(err.find("[SRAM] flushed"), std::string::npos) << err;
    if (std::filesystem::is_directory(folder)) {
      EXPECT_EQ(read_file(srm), old_save);
      // Nothing temporary, partial or empty: every file left is complete.
      for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name == "err.txt" || name == "status.txt") continue;
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
        EXPECT_NE(name, "shot.png");
        EXPECT_GT(e.file_size(), 0u) << name;
        if (e.path().extension() == ".toml") {
          const std::string text = read_file(e.path());
          EXPECT_EQ(text.substr(text.size() - 2), "]\n") << name;
        }
      }
    }
  }
}

// Runs the program as run_program does, under a file-size limit of the given
// bytes, with the signal the limit raises at its default, as in a terminal.
// Its output goes through a pipe, out of the limit's reach.
RunResult run_limited(const TempDir& dir, rlim_t limit, const std::string& args) {
  const std::string cmd = "cd '" + dir.path() + "' && ( APPIMAGE='" + dir.file("vexmarrow") +
                          "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy GENESIS_FORCE_INTERP=1 prlimit --fsize=" +
                          std::to_string(limit) + " -- '" VXM_PROGRAM_PATH "' " + args +
                          " 2>&1 >/dev/null; echo $? >&3 ) 3>status.txt | cat >err.txt";
  const pid_t pid = fork();
  if (pid < 0) {
    RunResult failed;
    failed.status = -1;
    failed.err = std::string("fork: ") + strerror(errno);
    return failed;
  }
  if (pid == 0) {
    signal(SIGXFSZ, SIG_DFL);
    execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int raw = 0;
  waitpid(pid, &raw, 0);
  RunResult r;
  const std::string status = read_file(dir.file("status.txt"));
  r.status = status.empty() ? -1 : std::stoi(status);
  r.err = read_file(dir.file("err.txt"));
  return r;
}

// A write that would take a file past the process's file-size limit fails
// like any other failed write instead of killing the process: that file is
// named once with the reason, its old content stays whole, nothing temporary
// is left, and the run goes on to its end, its battery save written. A log
// streamed as the run goes keeps what fitted.
TEST(SmokeCartridge, AFileSizeLimitFailsTheWritesPastItAndNothingElse) {
  enum class Kind { State, Sound, Log };
  struct Case {
    const char* name;
    Kind kind;
    rlim_t limit;
    const char* args;
    const char* script;  // after the boot and a Start press
    const char* line;    // the one line of the failure, up to the path
    const char* file;    // the file that cannot be written
  } const cases[] = {
      {"save state", Kind::State, 100000, "", "SAVE_STATE native_save_1.bin\nEXIT 0\n",
       "[SAVE] failed while writing ", "native_save_1.bin"},
      {"sound capture", Kind::Sound, 200000, "--wav capture.wav ", "WAIT 300\nEXIT 0\n",
       "[audio] WAV capture failed: ", "capture.wav"},
      {"frame log", Kind::Log, 20000, "--framelog frames.log ", "WAIT 300\nEXIT 0\n", "[framelog] could not write ",
       "frames.log"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    write_file(dir.file("settings.ini"), CONSOLE_PICTURE);
    const std::string old_state = "an older save state, kept whole";
    write_file(dir.file("native_save_1.bin"), old_state);
    write_file(dir.file("script.txt"), std::string("WAIT_RAM16 FFB002 0001\nWAIT 10\nPRESS START 2\nWAIT 40\n") +
                                           c.script);
    const RunResult r = run_limited(dir, c.limit, std::string(c.args) + "--input-script script.txt '" + CART + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string path = dir.file(c.file);
    EXPECT_EQ(count_of(r.err, c.line), 1u) << r.err;
    EXPECT_EQ(read_file(dir.file("native_save_1.bin")), old_state);
    // The battery save, within the limit, is written as at any end.
    const std::string srm = read_file(dir.file("smoke.srm"));
    ASSERT_EQ(srm.size(), 2048u) << r.err;
    EXPECT_EQ(srm.substr(0, 2), std::string("\x00\x01", 2));
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    if (c.kind == Kind::State) {
      EXPECT_NE(r.err.find(c.line + path + ": " + strerror(EFBIG) + "\n"), std::string::npos) << r.err;
    } else if (c.kind == Kind::Log) {
      EXPECT_EQ(read_file(path).size(), c.limit);
      EXPECT_NE(r.err.find(c.line + std::string(c.file) + ": " + strerror(EFBIG) +
                           "; it holds what was written before\n"),
                std::string::npos)
          << r.err;
    } else {
      // The sound that fitted stays a whole capture, its header telling its size.
      const std::string wav = read_file(path);
      ASSERT_GT(wav.size(), 44u);
      EXPECT_LE(wav.size(), c.limit);
      const auto u32 = [&](size_t at) {
        return uint32_t(uint8_t(wav[at])) | uint32_t(uint8_t(wav[at + 1])) << 8 |
               uint32_t(uint8_t(wav[at + 2])) << 16 | uint32_t(uint8_t(wav[at + 3])) << 24;
      };
      EXPECT_EQ(u32(4), wav.size() - 8);
      EXPECT_EQ(u32(40), wav.size() - 44);
      EXPECT_EQ(wav.size() % 4, 0u);
      // Named as the option gave it.
      EXPECT_NE(r.err.find(c.line + std::string(strerror(EFBIG)) + ": " + c.file + "; it holds the " +
                           std::to_string(wav.size() - 44) + " bytes of sound captured before that\n"),
                std::string::npos)
          << r.err;
    }
  }
}

// A battery save that is a symbolic link and cannot be loaded (100 bytes, not
// the cartridge's 2048) is kept aside where the link leads, the link stays and
// leads to the new save, and the next run loads that save and counts on.
TEST(SmokeCartridge, ALinkedSaveKeptAsideKeepsItsBytesAndTheLink) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("real"));
  std::string old_save;
  for (int i = 0; i < 100; ++i) old_save.push_back(static_cast<char>(i * 37 + 11));
  write_file(dir.file("real/real.srm"), old_save);
  std::filesystem::create_symlink("real/real.srm", dir.file("smoke.srm"));
  write_file(dir.file("script.txt"),
             "WAIT_RAM16 FFB002 0001\n"
             "WAIT 10\n"
             "PRESS START 2\n"
             "WAIT 40\n"
             "EXIT 0\n");
  const std::string srm = dir.file("smoke.srm");
  const std::string bak = dir.file("real/real.srm.bak");
  RunResult r = run_program(dir, "--input-script script.txt '" + CART + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("[SRAM] moved the save of the wrong size to " + bak + "\n"), std::string::npos) << r.err;
  EXPECT_TRUE(std::filesystem::is_symlink(srm));
  EXPECT_EQ(std::filesystem::read_symlink(srm), "real/real.srm");
  EXPECT_EQ(read_file(bak), old_save);
  std::string save = read_file(dir.file("real/real.srm"));
  ASSERT_EQ(save.size(), 2048u) << r.err;
  EXPECT_EQ((uint8_t)save[1], 1);

  r = run_program(dir, "--input-script script.txt '" + CART + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("[SRAM] loaded 2048/2048 bytes from " + srm + "\n"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("[SRAM] moved"), std::string::npos) << r.err;
  save = read_file(dir.file("real/real.srm"));
  ASSERT_EQ(save.size(), 2048u) << r.err;
  EXPECT_EQ((uint8_t)save[1], 2) << "the second run counted on from the first run's save";
  EXPECT_TRUE(std::filesystem::is_symlink(srm));
  EXPECT_EQ(read_file(bak), old_save);
  EXPECT_FALSE(vxm_test::temporary_file_left(dir.file("real")));
}

// Saves, screenshots and dumps named by a script never go into what is not a
// regular file: one line names it and why, it stays as it was, and nothing
// claims it was saved. A link to a file not there yet creates that file.
TEST(SmokeCartridge, ScriptedWritesRefuseWhatIsNotARegularFile) {
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.file("f.fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(dir.file("folder"));
  std::filesystem::create_directory(dir.file("real"));
  std::filesystem::create_symlink("real/linked.bin", dir.file("link.bin"));
  write_file(dir.file("script.txt"),
             "WAIT_RAM16 FFB002 0001\n"
             "WAIT 10\n"
             "SAVE_STATE f.fifo\n"
             "WAIT 2\n"
             "SAVE_STATE folder\n"
             "WAIT 2\n"
             "SAVE_STATE link.bin\n"
             "WAIT 2\n"
             "SCREENSHOT f.fifo\n"
             "WAIT 2\n"
             "DUMP_RAM folder\n"
             "WAIT 2\n"
             "EXIT 0\n");
  RunResult r = run_program(dir, "--input-script script.txt '" + CART + "'");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string fifo = "it is a FIFO, not a regular file; left untouched\n";
  const std::string folder = "it is a directory, not a regular file; left untouched\n";
  for (const std::string& line : {"[SAVE] failed to open " + dir.file("f.fifo") + ": " + fifo,
                                  "[SAVE] failed to open " + dir.file("folder") + ": " + folder,
                                  "[SCREENSHOT] failed to write " + dir.file("f.fifo") + ": " + fifo,
                                  "[RAMDUMP] failed to open " + dir.file("folder") + ": " + folder,
                                  "[SAVE] saved " + dir.file("link.bin") + "\n"})
    EXPECT_EQ(count_of(r.err, line), 1u) << line << r.err;
  EXPECT_EQ(count_of(r.err, "[SAVE] saved"), 1u) << r.err;

  struct stat st;
  ASSERT_EQ(lstat(dir.file("f.fifo").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_TRUE(std::filesystem::is_empty(dir.file("folder")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.bin")));
  EXPECT_GT(std::filesystem::file_size(dir.file("real/linked.bin")), 65536u);
  EXPECT_FALSE(vxm_test::temporary_file_left(dir.path()));
  EXPECT_FALSE(vxm_test::temporary_file_left(dir.file("real")));
}

// The boot, one Start press (counted in the battery save) and a few frames:
// the save holds a change that the frame loop has not flushed yet.
const char* const PRESS_START =
    "WAIT_RAM16 FFB002 0001\n"
    "WAIT 2\n"
    "PRESS START 2\n"
    "WAIT 6\n";

// FIFOs where the program reads its files (none has a writer, so an open that
// waits would wait for ever): the program starts, plays and ends on its own,
// each file named once with what it is. The battery save it could not write
// is named as lost and fails the run; nothing claims it was written.
TEST(SmokeCartridge, FifosWhereTheProgramReadsDoNotStopIt) {
  TempDir dir;
  const char* const names[] = {"settings.ini",      "vxm-video.ini",        "smoke.srm",
                               "debug.ini",         "dispatch_misses.toml", "native_save_1.bin",
                               "annotations_from_disasm.csv"};
  for (const char* name : names) ASSERT_EQ(mkfifo(dir.file(name).c_str(), 0600), 0) << name;
  std::filesystem::copy_file(CART, dir.file("smoke.bin"));
  write_file(dir.file("script.txt"), std::string(PRESS_START) +
                                         "LOAD_STATE native_save_1.bin\n"
                                         "WAIT 40\n"
                                         "EXIT 0\n");
  // The time limit turns a program that waits into a failure, not a hang.
  const std::string cmd = "cd '" + dir.path() + "' && APPIMAGE='" + dir.file("vexmarrow") +
                          "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy GENESIS_FORCE_INTERP=1 timeout 120 '" +
                          VXM_PROGRAM_PATH "' --input-script script.txt smoke.bin >out.txt 2>err.txt";
  const int raw = std::system(cmd.c_str());
  const std::string err = read_file(dir.file("err.txt"));
  ASSERT_TRUE(WIFEXITED(raw)) << err;
  EXPECT_EQ(WEXITSTATUS(raw), 1) << err;
  const std::string fifo = "it is a FIFO, not a regular file; ";
  for (const std::string& line : {
           "[config] " + dir.file("settings.ini") + ": " + fifo + "not read\n",
           "[mods] " + dir.file("vxm-video.ini") + ": " + fifo + "not read\n",
           "[SRAM] IGNORING " + dir.file("smoke.srm") + " \xE2\x80\x94 " + fifo + "not read; starting fresh\n",
           "[config] " + dir.file("debug.ini") + ": " + fifo + "not read\n",
           "[evidence] " + dir.file("dispatch_misses.toml") + ": " + fifo + "not read; not writing it this run\n",
           "[LOAD] " + dir.file("native_save_1.bin") + ": " + fifo + "not read\n",
           // Beside the ROM, named as bare as the ROM is.
           "[crash_report] annotations_from_disasm.csv: " + fifo + "not read\n",
           "[SRAM] flush failed to open " + dir.file("smoke.srm") + ": " + fifo + "left untouched\n",
           "[SRAM] the battery save was not written: " + dir.file("smoke.srm") + " (" + fifo + "left untouched)",
       })
    EXPECT_EQ(count_of(err, line), 1u) << line << err;
  EXPECT_EQ(count_of(err, "[SRAM] flushed"), 0u) << err;
  EXPECT_EQ(count_of(err, "dispatch_misses.toml"), 1u) << err;
  for (const char* name : names) {
    struct stat st;
    EXPECT_TRUE(lstat(dir.file(name).c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) << name;
  }
  EXPECT_FALSE(vxm_test::temporary_file_left(dir.path()));
}

// The battery save on disk counts the one Start press of the run.
void expect_one_press_saved(const TempDir& dir, const std::string& err) {
  const std::string srm = read_file(dir.file("smoke.srm"));
  ASSERT_EQ(srm.size(), 2048u) << err;
  EXPECT_EQ((uint8_t)srm[1], 1) << err;
  EXPECT_EQ(count_of(err, "[SRAM] flushed 2048 bytes to "), 1u) << err;
}

TEST(SmokeCartridge, FailedAssertionWritesACrashReportAndTheBatterySave) {
  struct Case {
    const char* directive;
    const char* reason;
    const char* address;
  } cases[] = {
      {"ASSERT_RAM8 FFB083 02", "input_script line 5: ASSERT_RAM8 $FFB083 expected $02 got $01", "$FFB083"},
      {"ASSERT_RAM16 FFB082 0002", "input_script line 5: ASSERT_RAM16 $FFB082 expected $0002 got $0001", "$FFB082"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.directive);
    TempDir dir;
    write_file(dir.file("script.txt"), std::string(PRESS_START) + c.directive + "\nEXIT 0\n");
    RunResult r = run_program(dir, "--input-script script.txt '" + CART + "'");
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(r.err.find("[input_script] EXIT"), std::string::npos) << r.err;
    std::smatch m;
    const std::regex header("  CRASH REPORT  frame=([0-9]+)  reason: (.*)\n");
    ASSERT_TRUE(std::regex_search(r.err, m, header)) << r.err;
    EXPECT_GT(std::stoull(m[1]), 8u) << "the frame the assertion ran in";
    EXPECT_EQ(m[2], c.reason);
    EXPECT_NE(r.err.find(std::string("  Last access: READ ") + c.address + "\n"), std::string::npos) << r.err;
    EXPECT_TRUE(std::regex_search(r.err, std::regex("\n    D0=\\$[0-9A-F]{8} D1=")));
    EXPECT_TRUE(std::regex_search(r.err, std::regex("    A4=\\$[0-9A-F]{8} .* A7=\\$00FF[0-9A-F]{4} \\(SP\\)\n")))
        << r.err;
    EXPECT_TRUE(std::regex_search(r.err, std::regex("    SR=\\$2[0-9A-F]{3}\n"))) << "the game idles unmasked";
    // The same report, stamped, in the crash log of the working folder.
    const std::string log = read_file(dir.file("last_error.log"));
    EXPECT_TRUE(std::regex_search(log, std::regex("\n\n========== crash @ [0-9]{4}-[0-9]{2}-[0-9]{2} "
                                                  "[0-9]{2}:[0-9]{2}:[0-9]{2} ==========\n")))
        << log;
    EXPECT_NE(log.find(m[0].str()), std::string::npos) << log;
    EXPECT_NE(log.find(std::string("  Last access: READ ") + c.address + "\n"), std::string::npos) << log;
    expect_one_press_saved(dir, r.err);
  }
}

// The crash log streams into its file: a FIFO, a folder or a device link at
// last_error.log is refused with one line instead of holding up the exit,
// and the battery save is still written.
TEST(SmokeCartridge, ACrashLogThatIsNotARegularFileNeverHoldsUpTheExit) {
  for (const auto& c : vxm_test::special_cases()) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    vxm_test::SpecialFile log(dir.file("last_error.log"), c.kind);
    ASSERT_TRUE(log.ok());
    write_file(dir.file("script.txt"), std::string(PRESS_START) + "ASSERT_RAM8 FFB083 02\nEXIT 0\n");
    RunResult r = run_program(dir, "--input-script script.txt '" + CART + "'");
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_NE(r.err.find("  CRASH REPORT  frame="), std::string::npos) << r.err;
    EXPECT_EQ(count_of(r.err, "last_error.log: " + std::string(c.words) + "; left untouched\n"), 1u) << r.err;
    EXPECT_TRUE(vxm_test::SpecialFile::still_there(dir.file("last_error.log"), c.kind));
    expect_one_press_saved(dir, r.err);
  }
}

TEST(SmokeCartridge, SaveStatesThatStallTheGameNeverCostTheBatterySave) {
  TempDir dir;
  write_file(dir.file("save.txt"), std::string(PRESS_START) + "SAVE_STATE good.bin\nEXIT 0\n");
  RunResult r = run_program(dir, "--input-script save.txt '" + CART + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string good = read_file(dir.file("good.bin"));
  ASSERT_GT(good.size(), 101u + 0x10000u) << r.err;

  // A vertical-blank threshold past the frame (the top byte of the field at
  // offsets 96-99): the vertical blank would never come. The loader refuses it.
  std::string late = good;
  late[99] = '\xB6';
  write_file(dir.file("late_vblank.bin"), late);
  // The horizontal-blank handler the game keeps in work RAM ($FFE010, after
  // the 8-byte magic and the 93-byte CPU part) replaced by a branch to itself:
  // game-visible RAM the loader cannot judge. The game stalls in the handler.
  std::string stuck = good;
  stuck[101 + 0xE010] = '\x60';
  stuck[101 + 0xE011] = '\xFE';
  write_file(dir.file("stuck_handler.bin"), stuck);

  // Past the largest save there can be, as zeros after a good save: refused
  // by its size before it is read, and kept.
  write_file(dir.file("oversized.bin"), good);
  std::filesystem::resize_file(dir.file("oversized.bin"), 2u << 20);

  struct Case {
    const char* file;
    std::string load_line;  // the whole line
    int status;
    bool crash;
  } cases[] = {
      {"late_vblank.bin", "[LOAD] failed/truncated " + dir.file("late_vblank.bin"), 0, false},
      {"stuck_handler.bin", "[LOAD] loaded " + dir.file("stuck_handler.bin"), 2, true},
      {"oversized.bin",
       "[LOAD] " + dir.file("oversized.bin") + ": it is 2097152 bytes, over the limit of " +
           std::to_string(NATIVE_SAVE_MAX_SIZE) + " for this file; not read",
       0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::filesystem::remove(dir.file("smoke.srm"));
    write_file(dir.file("load.txt"), std::string(PRESS_START) + "LOAD_STATE " + c.file + "\nWAIT 10\nEXIT 0\n");
    r = run_program(dir, "--input-script load.txt '" + CART + "'");
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(count_of(r.err, c.load_line + "\n"), 1u) << r.err;
    EXPECT_EQ(r.err.find("CRASH REPORT") != std::string::npos, c.crash) << r.err;
    if (c.crash) {
      EXPECT_NE(r.err.find("watchdog"), std::string::npos) << r.err;
    }
    // Whether the run ends by the script or by the watchdog, the Start press
    // of this run reaches the battery save.
    expect_one_press_saved(dir, r.err);
  }
  EXPECT_EQ(std::filesystem::file_size(dir.file("oversized.bin")), 2u << 20);
}


// The script's EXIT comes one frame after the Start press that the game
// counts in its battery save: that frame's change is written as at any other
// end, although the frame loop had not looked at the save in it yet.
TEST(SmokeCartridge, ABatterySaveChangeInTheExitFrameIsWritten) {
  TempDir dir;
  write_file(dir.file("script.txt"),
             "WAIT_RAM16 FFB002 0001\n"
             "WAIT 2\n"
             "PRESS START 1\n"
             "WAIT 1\n"
             "DUMP_RAM ram.bin\n"
             "EXIT 0\n");
  RunResult r = run_program(dir, "--input-script script.txt '" + CART + "'");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string ram = read_file(dir.file("ram.bin"));
  ASSERT_EQ(ram.size(), 65536u) << r.err;
  ASSERT_EQ((uint8_t)ram[0xB083], 1) << "the game counted no press: the run proves nothing";
  const std::string srm = read_file(dir.file("smoke.srm"));
  ASSERT_EQ(srm.size(), 2048u) << r.err;
  EXPECT_EQ(srm.substr(0, 2), std::string("\x00\x01", 2));
  EXPECT_EQ(count_of(r.err, "[SRAM] flushed 2048 bytes to " + dir.file("smoke.srm") + "\n"), 1u) << r.err;
  // Written after the script's exit line, as the end of the run writes it.
  EXPECT_LT(r.err.find("[input_script] exiting per script directive (code=0)"), r.err.find("[SRAM] flushed")) << r.err;
}

}  // namespace VXM_TEST_FILE
}  // namespace
