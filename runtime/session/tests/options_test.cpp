#include "runtime/session/options.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <utility>
#include <string>
#include <vector>

#include "launcher/core/hashes.h"
#include "runtime/files/number_text.h"
#include "runtime/session/rom_load.h"
#include "runtime/session/session_paths.h"
#include "test_support.h"

using session_test::TempDir;
using session_test::utf16_text;
using session_test::write_file;

namespace {
namespace VXM_TEST_FILE {

int parse(std::vector<std::string> args, SessionOptions* o, std::string* err = nullptr,
          WidescreenModeCheck check = nullptr) {
  // The options point into argv, so the strings must outlive the call.
  static std::vector<std::vector<std::string>> kept;
  kept.push_back(std::move(args));
  std::vector<char*> argv;
  static std::string prog = "vexmarrow";
  argv.push_back(prog.data());
  for (std::string& a : kept.back()) argv.push_back(a.data());
  testing::internal::CaptureStderr();
  int r = options_parse(static_cast<int>(argv.size()), argv.data(), o, check);
  std::string e = testing::internal::GetCapturedStderr();
  if (err) *err = e;
  return r;
}

int accept_fit(const char* mode) { return std::string(mode) == "fit" || std::string(mode) == "off"; }

TEST(Options, RomPathIsTheLastPlainArgument) {
  SessionOptions o;
  ASSERT_EQ(parse({"game.bin", "--turbo", "other.bin"}, &o), 0);
  EXPECT_STREQ(o.rom_path, "other.bin");
  EXPECT_EQ(o.turbo, 1);
  ASSERT_EQ(parse({"--max-frames"}, &o), 0);  // missing value: ignored
  EXPECT_EQ(o.max_frames, 0u);
  EXPECT_FALSE(options_skip_launcher(o));
}

TEST(Options, RefusedCombinationsEndWithStatus2) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--benchmark", "0"}, "--benchmark requires a positive frame count\n"},
      {{"--benchmark"}, "--benchmark requires a positive frame count\n"},
      {{"--measure-runtime", "1000001"}, "--measure-runtime requires 1..1000000 frames\n"},
      {{"--measure-runtime", "10x"}, "--measure-runtime requires 1..1000000 frames\n"},
      {{"--measure-runtime", "-5"}, "--measure-runtime requires 1..1000000 frames\n"},
      {{"--measure-runtime", "100", "--turbo"}, "--measure-runtime cannot combine with --benchmark, --turbo or --max-frames\n"},
      {{"--runtime-uncapped"}, "--runtime-uncapped requires --measure-runtime\n"},
      {{"--widescreen", "21:9"}, "--widescreen requires off, fit, stage, or W:H and a custom renderer\n"},
      {{"--widescreen"}, "--widescreen requires off, fit, stage, or W:H and a custom renderer\n"},
  };
  for (const Case& c : cases) {
    SessionOptions o;
    std::string err;
    EXPECT_EQ(parse(c.args, &o, &err, accept_fit), 2) << c.args[0];
    EXPECT_EQ(err, c.message);
  }
}

// Every numeric option reads its value one way: the whole argument is a
// number within the option's range, or the run ends with status 2 and the
// option's line. Nothing is wrapped, cut or read as 0 ("no limit").
TEST(Options, EveryNumericOptionTakesOnlyANumberInItsRange) {
  using Get = double (*)(const SessionOptions&);
  const Get frames = [](const SessionOptions& o) { return double(o.max_frames); };
  struct Option {
    const char* name;
    long long min, max;
    const char* line;  // the option's own refusal; null: the shared one
    Get get;
  } const options[] = {
      {"--max-frames", 0, 4294967295, nullptr, frames},
      {"--benchmark", 1, 2147483647, "--benchmark requires a positive frame count\n", frames},
      {"--measure-runtime", 1, 1000000, "--measure-runtime requires 1..1000000 frames\n", frames},
      {"--hash-frames", 0, 4294967295, nullptr, [](const SessionOptions& o) { return double(o.hash_frames); }},
      {"--snd-dump-frame", 0, 4294967295, nullptr, [](const SessionOptions& o) { return double(o.snd_dump_frame); }},
      {"--snd-dump-vint", 0, 4294967295, nullptr, [](const SessionOptions& o) { return double(o.snd_dump_vint); }},
      {"--script-start", 0, 4294967295, nullptr, [](const SessionOptions& o) { return double(o.script_start); }},
      {"--script-right", 0, 4294967295, nullptr, [](const SessionOptions& o) { return double(o.script_right); }},
      {"--port", 0, 65535, nullptr, [](const SessionOptions& o) { return double(o.port); }},
      {"--psg-vol-div", 1, 64, nullptr, [](const SessionOptions& o) { return double(o.psg_vol_div); }},
  };
  for (const Option& opt : options) {
    SCOPED_TRACE(opt.name);
    const std::string shared = std::string(opt.name) + " requires a whole number from " + std::to_string(opt.min) +
                               " to " + std::to_string(opt.max) + " (got \"";
    // Taken: both ends of the range, with leading zeros too.
    for (long long v : {opt.min, opt.max}) {
      for (const std::string& text : {std::to_string(v), "00" + std::to_string(v)}) {
        SessionOptions o;
        std::string err;
        ASSERT_EQ(parse({opt.name, text}, &o, &err), 0) << text << ": " << err;
        EXPECT_EQ(opt.get(o), double(v)) << text;
        EXPECT_EQ(err, "");
      }
    }
    // Refused: just outside the range, far outside it in both directions
    // (what a 32-bit wrap would make small), what is not a number, and a
    // sign: nothing comes before the digits.
    const std::vector<std::string> refused = {
        std::to_string(opt.min - 1), std::to_string(opt.max + 1), "4294967296", "-4294967295", "-1",
        "99999999999999999999999", "abc", "10x", "x10", " 5", "5 ", "", "-", "+", "1.5", "0x10", "--turbo",
        "+" + std::to_string(opt.min), "+5", "-0"};
    for (const std::string& text : refused) {
      SessionOptions o;
      std::string err;
      EXPECT_EQ(parse({opt.name, text, "game.bin"}, &o, &err), 2) << text;
      EXPECT_EQ(err, opt.line ? std::string(opt.line) : shared + text + "\")\n") << text;
    }
  }
  // A rate reads as a decimal number, whole, from 1 to 1000 (a rate far
  // below would keep a short run, a signal and the window waiting for many
  // seconds a frame); 0 means "not set".
  const std::pair<const char*, double> rates[] = {{"50", 50}, {"59.94", 59.94}, {"0", 0}, {"1", 1}, {"1000", 1000},
                                                  {"1000.0", 1000}, {"007.50", 7.5}};
  for (const auto& [text, rate] : rates) {
    SessionOptions o;
    ASSERT_EQ(parse({"--target-fps", text}, &o), 0) << text;
    EXPECT_DOUBLE_EQ(o.target_fps, rate) << text;
  }
  for (const char* text : {"abc", "", "50fps", " 50", "nan", "inf", "1e999", "-1", "1e3", "0x3C", "+60", "30,5", "0.05",
                           "1e-9", "0.999", "1000.001", "-0", ".5", "5.", "5..0", "0.000000000000000000001"}) {
    SessionOptions o;
    std::string err;
    EXPECT_EQ(parse({"--target-fps", text}, &o, &err), 2) << text;
    EXPECT_EQ(err, std::string("--target-fps requires 0 (the default) or a decimal number from 1 to 1000 (got \"") +
                       text + "\")\n");
  }
}

// The one reader every number of the program goes through, for options,
// debug.ini, settings.ini and the environment alike.
TEST(Options, OneReaderOfNumbers) {
  enum Kind { WHOLE, DECIMAL, HEX };
  // Past what a double holds, and still above 0.
  const std::string far_below = "0." + std::string(400, '0') + "1";
  struct Case {
    Kind kind;
    const char* text;
    double min, max;
    NumberRead read;
    double value;  // ok: the number; out of range: the nearer end
  } const cases[] = {
      {WHOLE, "0", 0, 10, NumberRead::ok, 0},
      {WHOLE, "10", 0, 10, NumberRead::ok, 10},
      {WHOLE, "0007", 0, 10, NumberRead::ok, 7},
      {WHOLE, "-3", -5, 5, NumberRead::ok, -3},
      {WHOLE, "4294967295", 0, 4294967295.0, NumberRead::ok, 4294967295.0},
      // A number outside: held at the end it passed, however long.
      {WHOLE, "11", 0, 10, NumberRead::out_of_range, 10},
      {WHOLE, "-1", 0, 10, NumberRead::out_of_range, 0},
      {WHOLE, "4294967296", 0, 4294967295.0, NumberRead::out_of_range, 4294967295.0},
      {WHOLE, "99999999999999999999999999999", 0, 10, NumberRead::out_of_range, 10},
      {WHOLE, "-99999999999999999999999999999", 0, 10, NumberRead::out_of_range, 0},
      // Nothing before or after the digits.
      {WHOLE, "+5", 0, 10, NumberRead::not_a_number, 0},
      {WHOLE, "-0", -5, 5, NumberRead::not_a_number, 0},
      {WHOLE, " 5", 0, 10, NumberRead::not_a_number, 0},
      {WHOLE, "5 ", 0, 10, NumberRead::not_a_number, 0},
      {WHOLE, "0x1E", 0, 100, NumberRead::not_a_number, 0},
      {WHOLE, "30abc", 0, 100, NumberRead::not_a_number, 0},
      {WHOLE, "30,5", 0, 100, NumberRead::not_a_number, 0},
      {WHOLE, "2.9", 0, 100, NumberRead::not_a_number, 0},
      {WHOLE, "1e3", 0, 10000, NumberRead::not_a_number, 0},
      {WHOLE, "", 0, 10, NumberRead::not_a_number, 0},
      {WHOLE, "-", -5, 5, NumberRead::not_a_number, 0},
      {WHOLE, "--5", -5, 5, NumberRead::not_a_number, 0},
      {DECIMAL, "59.94", 1, 1000, NumberRead::ok, 59.94},
      {DECIMAL, "60", 1, 1000, NumberRead::ok, 60},
      {DECIMAL, "0.1", 0, 1, NumberRead::ok, 0.1},
      {DECIMAL, "2.00000000000000000000001", 0, 10, NumberRead::ok, 2},
      // Digits after the 18th place still count: such a number is not 0.
      {DECIMAL, "0.000000000000000000001", 1, 1000, NumberRead::out_of_range, 1},
      {DECIMAL, "0.000000000000000000001", 0, 1, NumberRead::ok, 1e-21},
      {DECIMAL, "0.00000000000000000000000000000000000000012345678901234567890", 0, 1, NumberRead::ok,
       1.2345678901234568e-40},
      {DECIMAL, far_below.c_str(), 1, 1000, NumberRead::out_of_range, 1},
      {DECIMAL, "0.000000000000000000000", 0, 1000, NumberRead::ok, 0},
      {DECIMAL, "0.05", 1, 1000, NumberRead::out_of_range, 1},
      {DECIMAL, "1000.5", 1, 1000, NumberRead::out_of_range, 1000},
      {DECIMAL, "99999999999999999999999999999", 1, 1000, NumberRead::out_of_range, 1000},
      {DECIMAL, "1e-9", 0, 1000, NumberRead::not_a_number, 0},
      {DECIMAL, "-1", 0, 1000, NumberRead::not_a_number, 0},
      {DECIMAL, "+1", 0, 1000, NumberRead::not_a_number, 0},
      {DECIMAL, "30,5", 0, 1000, NumberRead::not_a_number, 0},
      {DECIMAL, "0x3C", 0, 1000, NumberRead::not_a_number, 0},
      {DECIMAL, "inf", 0, 1000, NumberRead::not_a_number, 0},
      {DECIMAL, "nan", 0, 1000, NumberRead::not_a_number, 0},
      {DECIMAL, ".5", 0, 1000, NumberRead::not_a_number, 0},
      {DECIMAL, "5.", 0, 1000, NumberRead::not_a_number, 0},
      {DECIMAL, "", 0, 1000, NumberRead::not_a_number, 0},
      {HEX, "FF0000", 0, 0xFFFFFF, NumberRead::ok, 0xFF0000},
      {HEX, "0x1e", 0, 0xFFFFFF, NumberRead::ok, 0x1E},
      {HEX, "0X00ff", 0, 0xFFFFFF, NumberRead::ok, 0xFF},
      {HEX, "1000000", 0, 0xFFFFFF, NumberRead::out_of_range, 0xFFFFFF},
      {HEX, "FFFFFFFFFFFFFFFFFFFFFFFF", 0, 0xFFFFFF, NumberRead::out_of_range, 0xFFFFFF},
      {HEX, "$FF0000", 0, 0xFFFFFF, NumberRead::not_a_number, 0},
      {HEX, "0x", 0, 0xFFFFFF, NumberRead::not_a_number, 0},
      {HEX, "FFB0zz", 0, 0xFFFFFF, NumberRead::not_a_number, 0},
      {HEX, "-1", 0, 0xFFFFFF, NumberRead::not_a_number, 0},
      {HEX, " 10", 0, 0xFFFFFF, NumberRead::not_a_number, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    NumberRead read;
    double value = -12345;
    if (c.kind == WHOLE) {
      long long v = -12345;
      read = read_whole_number(c.text, static_cast<long long>(c.min), static_cast<long long>(c.max), &v);
      value = static_cast<double>(v);
      // The yes-or-no form agrees, and leaves its output alone on a refusal.
      long long kept = -12345;
      EXPECT_EQ(parse_whole_number(c.text, static_cast<long long>(c.min), static_cast<long long>(c.max), &kept),
                read == NumberRead::ok);
      EXPECT_EQ(kept, read == NumberRead::ok ? v : -12345);
    } else if (c.kind == DECIMAL) {
      read = read_decimal_number(c.text, c.min, c.max, &value);
    } else {
      unsigned long long v = 0;
      read = read_hex_number(c.text, static_cast<unsigned long long>(c.max), &v);
      value = static_cast<double>(v);
    }
    EXPECT_EQ(read, c.read);
    if (read != NumberRead::not_a_number) {
      EXPECT_DOUBLE_EQ(value, c.value);
    }
  }
}

// The environment's numbers: unset or empty says nothing; what is not taken
// as written is named once, with the variable, its value and the range.
TEST(Options, EnvironmentNumbersAreNamedOnce) {
  const char* name = "VXM_TEST_NUMBER";
  struct Case {
    const char* value;
    OutOfRange how;
    bool taken;
    long long got;
    const char* said;
  } const cases[] = {
      {nullptr, OutOfRange::hold, false, 0, ""},
      {"", OutOfRange::hold, false, 0, ""},
      {"12", OutOfRange::hold, true, 12, ""},
      {"abc", OutOfRange::hold, false, 0, "[env] VXM_TEST_NUMBER=abc is not a whole number from 4 to 240; ignored\n"},
      {"100000", OutOfRange::hold, true, 240,
       "[env] VXM_TEST_NUMBER=100000 is not a whole number from 4 to 240; held to 240\n"},
      // Numbers have no sign: "-3" is not one below the range, but no number.
      {"-3", OutOfRange::hold, false, 0, "[env] VXM_TEST_NUMBER=-3 is not a whole number from 4 to 240; ignored\n"},
      {"300", OutOfRange::ignore, false, 0, "[env] VXM_TEST_NUMBER=300 is not a whole number from 4 to 240; ignored\n"},
      {"+12", OutOfRange::ignore, false, 0, "[env] VXM_TEST_NUMBER=+12 is not a whole number from 4 to 240; ignored\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    c.value ? setenv(name, c.value, 1) : unsetenv(name);
    for (int read = 0; read < 2; ++read) {
      long long got = 0;
      testing::internal::CaptureStderr();
      EXPECT_EQ(env_whole_number(name, 4, 240, c.how, &got), c.taken);
      EXPECT_EQ(testing::internal::GetCapturedStderr(), read == 0 ? c.said : "");
      EXPECT_EQ(got, c.got);
    }
  }
  setenv(name, "1.5", 1);
  double rate = 0;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(env_decimal_number(name, 2, 4, OutOfRange::ignore, &rate));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "[env] VXM_TEST_NUMBER=1.5 is not a decimal number from 2 to 4; ignored\n");
  setenv(name, "$FF0000", 1);
  unsigned long long address = 0;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(env_hex_number(name, 0xFFFFFF, &address));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "[env] VXM_TEST_NUMBER=$FF0000 is not a hexadecimal number from 0 to FFFFFF; ignored\n");
  unsetenv(name);
}

TEST(Options, BenchmarkAndMeasureSetTheirFrames) {
  SessionOptions o;
  ASSERT_EQ(parse({"--benchmark", "300"}, &o), 0);
  EXPECT_EQ(o.max_frames, 300u);
  EXPECT_EQ(o.no_launcher, 1);
  EXPECT_EQ(o.turbo, 1);
  ASSERT_EQ(parse({"--max-frames", "0", "--hash-frames", "0"}, &o), 0);
  EXPECT_EQ(o.max_frames, 0u);
  ASSERT_EQ(parse({"--measure-runtime", "120", "--runtime-uncapped"}, &o), 0);
  EXPECT_EQ(o.max_frames, 120u);
  EXPECT_EQ(o.turbo, 0);
  ASSERT_EQ(parse({"--pacing=accurate", "--interlace-display", "tv", "--widescreen", "fit"}, &o, nullptr, accept_fit), 0);
  EXPECT_STREQ(o.pacing_mode, "accurate");
  EXPECT_STREQ(o.interlace_mode, "tv");
  EXPECT_STREQ(o.widescreen_mode, "fit");
  ASSERT_EQ(parse({"--pacing", "fiber"}, &o), 0);
  EXPECT_STREQ(o.pacing_mode, "fiber");
}

TEST(Options, LauncherDecision) {
  SessionOptions o;
  unsetenv("GENESIS_NO_LAUNCHER");
  ASSERT_EQ(parse({"--framelog", "x.log", "--yield-log"}, &o), 0);
  EXPECT_FALSE(options_skip_launcher(o));
  ASSERT_EQ(parse({"--hash-frames", "10"}, &o), 0);
  EXPECT_TRUE(options_skip_launcher(o));
  ASSERT_EQ(parse({"--target-fps", "0"}, &o), 0);
  EXPECT_FALSE(options_skip_launcher(o));
  setenv("GENESIS_NO_LAUNCHER", "", 1);
  ASSERT_EQ(parse({}, &o), 0);
  EXPECT_TRUE(options_skip_launcher(o));
  unsetenv("GENESIS_NO_LAUNCHER");
}

TEST(Options, DebugIniAndRememberedValue) {
  TempDir dir;
  write_file(dir.file("debug.ini"), "  port = 5000 \nnonsense\ntarget_fps=50.5\r\npacing = fiber\nunknown=1\n");
  DebugIni d;
  debug_ini_read(dir.file("debug.ini").c_str(), &d);
  EXPECT_EQ(d.present, 1);
  EXPECT_EQ(d.port, 5000);
  EXPECT_DOUBLE_EQ(d.target_fps, 50.5);
  EXPECT_STREQ(d.pacing, "fiber");
  debug_ini_read(dir.file("absent.ini").c_str(), &d);
  EXPECT_EQ(d.present, 0);

  std::string value = "stale";
  std::string cfg = dir.file("rom-VXM.cfg");
  // Whatever the editor wrote: a byte-order mark and LF, CRLF or lone CR
  // line ends read the same, in debug.ini and in the remembered ROM.
  struct Form {
    const char* name;
    const char* mark;
    const char* end;
  } const forms[] = {{"LF", "", "\n"},
                     {"CRLF", "", "\r\n"},
                     {"CR", "", "\r"},
                     {"mark, LF", "\xEF\xBB\xBF", "\n"},
                     {"mark, CRLF", "\xEF\xBB\xBF", "\r\n"},
                     {"mark, CR", "\xEF\xBB\xBF", "\r"}};
  for (const Form& form : forms) {
    SCOPED_TRACE(form.name);
    const std::string end = form.end;
    write_file(dir.file("debug.ini"),
               form.mark + std::string("target_fps = 30") + end + "port = 5000" + end + "pacing = accurate" + end);
    testing::internal::CaptureStderr();
    debug_ini_read(dir.file("debug.ini").c_str(), &d);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_DOUBLE_EQ(d.target_fps, 30);
    EXPECT_EQ(d.port, 5000);
    EXPECT_STREQ(d.pacing, "accurate");
    write_file(cfg, form.mark + std::string("/roms/game.bin") + end + "/second.bin" + end);
    ASSERT_EQ(remembered_value_read(cfg.c_str(), &value), 1);
    EXPECT_EQ(value, "/roms/game.bin");
  }
  std::remove(cfg.c_str());
  EXPECT_EQ(remembered_value_read(cfg.c_str(), &value), 0);
  EXPECT_EQ(value, "");
  remembered_value_write(cfg.c_str(), "/roms/game.bin");
  ASSERT_EQ(remembered_value_read(cfg.c_str(), &value), 1);
  EXPECT_EQ(value, "/roms/game.bin");
  write_file(cfg, " \t /x y.bin \r\n");
  ASSERT_EQ(remembered_value_read(cfg.c_str(), &value), 1);
  EXPECT_EQ(value, "/x y.bin");
  // A path of any length is read whole (it used to be dropped from 600
  // characters on), and only the first line counts.
  for (size_t length : {599u, 600u, 4096u, 70000u}) {
    const std::string path = "/" + std::string(length - 1, 'r');
    write_file(cfg, path + "\n/second.bin\n");
    ASSERT_EQ(remembered_value_read(cfg.c_str(), &value), 1) << length;
    EXPECT_EQ(value, path) << length;
  }
  // A NUL byte would cut the path into the name of another file.
  write_file(cfg, std::string("/roms/a\0b.bin\n", 14));
  testing::internal::CaptureStderr();
  EXPECT_EQ(remembered_value_read(cfg.c_str(), &value), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "[config] " + cfg + ": its first line holds a NUL byte; no path taken from it\n");
  EXPECT_EQ(value, "");
}

// debug.ini's numbers are read as the options' are: a value that is not one
// leaves the key as it was (0: not set) and names file, line, key and range.
TEST(Options, DebugIniNumbersNotTakenAreNamed) {
  TempDir dir;
  struct Case {
    std::string line;
    int32_t port;
    double fps;
    const char* said;  // after "[config] <path> line 2: "
  } const cases[] = {
      {"target_fps = 50", 0, 50, ""},
      {"target_fps = 0", 0, 0, ""},
      {"port = 65535", 65535, 0, ""},
      {"target_fps = 0x1E", 0, 0, "target_fps = 0x1E is not 0 or a decimal number from 1 to 1000; ignored"},
      {"target_fps = 30abc", 0, 0, "target_fps = 30abc is not 0 or a decimal number from 1 to 1000; ignored"},
      {"target_fps = 30,5", 0, 0, "target_fps = 30,5 is not 0 or a decimal number from 1 to 1000; ignored"},
      {"target_fps = 1e-9", 0, 0, "target_fps = 1e-9 is not 0 or a decimal number from 1 to 1000; ignored"},
      {"target_fps = 0.000000000000000000001", 0, 0,
       "target_fps = 0.000000000000000000001 is not 0 or a decimal number from 1 to 1000; ignored"},
      {"target_fps = 0.05", 0, 0, "target_fps = 0.05 is not 0 or a decimal number from 1 to 1000; ignored"},
      {"target_fps = -60", 0, 0, "target_fps = -60 is not 0 or a decimal number from 1 to 1000; ignored"},
      {"port = 4294967297", 0, 0, "port = 4294967297 is not a whole number from 0 to 65535; ignored"},
      {"port = 70000", 0, 0, "port = 70000 is not a whole number from 0 to 65535; ignored"},
      {"port = -1", 0, 0, "port = -1 is not a whole number from 0 to 65535; ignored"},
      {"port = +80", 0, 0, "port = +80 is not a whole number from 0 to 65535; ignored"},
      // A line of one of the keys too long to read is named too: the rate
      // that --target-fps refuses, and a port or a text far past any of ours.
      {"target_fps = 0." + std::string(400, '0') + "1", 0, 0,
       "the target_fps line is longer than 255 characters; ignored"},
      {"port = " + std::string(300, '0') + "80", 0, 0, "the port line is longer than 255 characters; ignored"},
      {"  pacing=" + std::string(300, 'p'), 0, 0, "the pacing line is longer than 255 characters; ignored"},
      // Other lines are not named, long or short.
      {"# target_fps = " + std::string(300, 'x'), 0, 0, ""},
      {"unknown = " + std::string(300, 'x'), 0, 0, ""},
      {std::string(300, 'x') + "port = 80", 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string path = dir.file("debug.ini");
    write_file(path, "pacing = fiber\n" + c.line + "\n");
    DebugIni d;
    testing::internal::CaptureStderr();
    debug_ini_read(path.c_str(), &d);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said[0] ? "[config] " + path + " line 2: " + c.said + "\n" : "");
    EXPECT_EQ(d.port, c.port);
    EXPECT_DOUBLE_EQ(d.target_fps, c.fps);
    EXPECT_STREQ(d.pacing, "fiber");
  }
  // An earlier good value stays when a later line is not taken.
  write_file(dir.file("debug.ini"), "target_fps = 50\ntarget_fps = 1e-9\nport = 80\nport = 8x\n");
  DebugIni d;
  testing::internal::CaptureStderr();
  debug_ini_read(dir.file("debug.ini").c_str(), &d);
  testing::internal::GetCapturedStderr();
  EXPECT_DOUBLE_EQ(d.target_fps, 50);
  EXPECT_EQ(d.port, 80);
}

TEST(Options, DebugIniLongLinesAreSkippedWhole) {
  TempDir dir;
  write_file(dir.file("debug.ini"), "# " + std::string(253, 'x') + "port = 7\n" + "pacing = " +
                                        std::string(300, 'p') + "target_fps = 5\n" + "target_fps = 50\n");
  DebugIni d;
  testing::internal::CaptureStderr();
  debug_ini_read(dir.file("debug.ini").c_str(), &d);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "[config] " + dir.file("debug.ini") + " line 2: the pacing line is longer than 255 characters; ignored\n");
  EXPECT_EQ(d.port, 0);
  EXPECT_STREQ(d.pacing, "");
  EXPECT_DOUBLE_EQ(d.target_fps, 50.0);
}

// debug.ini and the remembered ROM saved as UTF-16, or with a second
// byte-order mark, are refused whole with one line naming the file and what
// it is: nothing of them is taken, and debug.ini counts as absent.
TEST(Options, DebugIniAndRememberedRomNotInUtf8AreRefused) {
  TempDir dir;
  const std::string two_marks = "\xEF\xBB\xBF\xEF\xBB\xBF";
  struct Case {
    const char* name;
    std::string debug_ini;
    std::string rom_cfg;
    const char* said;  // after "[config] <path>: "
  } const cases[] = {
      {"utf16le", utf16_text("target_fps = 30\n"), utf16_text("/roms/game.bin\n"),
       "it is UTF-16 text (it starts with the byte-order mark FF FE), not UTF-8; not read"},
      {"utf16be", utf16_text("target_fps = 30\n", true), utf16_text("/roms/game.bin\n", true),
       "it is UTF-16 text (it starts with the byte-order mark FE FF), not UTF-8; not read"},
      {"two_marks", two_marks + "target_fps = 30\ntarget_fps = 30\n", two_marks + "/roms/game.bin\n",
       "it starts with two byte-order marks (EF BB BF, then EF BB BF), not plain UTF-8 text; not read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string ini = dir.file(std::string(c.name) + ".ini");
    write_file(ini, c.debug_ini);
    DebugIni d;
    testing::internal::CaptureStderr();
    debug_ini_read(ini.c_str(), &d);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[config] " + ini + ": " + c.said + "\n");
    EXPECT_EQ(d.present, 0);
    EXPECT_DOUBLE_EQ(d.target_fps, 0);

    const std::string cfg = dir.file(std::string(c.name) + ".cfg");
    write_file(cfg, c.rom_cfg);
    std::string value = "stale";
    // Read before and after the launcher: said once.
    for (int read = 0; read < 2; ++read) {
      testing::internal::CaptureStderr();
      EXPECT_EQ(remembered_value_read(cfg.c_str(), &value), 0);
      EXPECT_EQ(testing::internal::GetCapturedStderr(), read == 0 ? "[config] " + cfg + ": " + c.said + "\n" : "");
      EXPECT_EQ(value, "");
    }
  }
}

TEST(RomLoad, IdentityChecks) {
  TempDir dir;
  std::string rom(1024, '\0');
  for (size_t i = 0; i < rom.size(); ++i) rom[i] = static_cast<char>(i * 7);
  const uint32_t crc = crc32(rom.data(), rom.size());

  write_file(dir.file("good.bin"), rom);
  write_file(dir.file("empty.bin"), "");
  write_file(dir.file("long.bin"), rom + "x");
  write_file(dir.file("short.bin"), rom.substr(1));
  std::string changed = rom;
  changed.back() ^= 1;
  write_file(dir.file("changed.bin"), changed);
  std::filesystem::create_directory(dir.file("folder"));

  struct Case {
    const char* file;
    int status;
    const char* message;
  } cases[] = {
      {"good.bin", 0, ""},
      {"empty.bin", 1, ": it is empty; not read\n"},
      {"long.bin", 1, "ROM identity mismatch for Vexmarrow: size=1025, expected=1024."},
      {"short.bin", 1, "ROM identity mismatch for Vexmarrow: size=1023, expected=1024."},
      {"changed.bin", 1, "ROM identity mismatch for Vexmarrow: CRC32="},
      {"absent.bin", 1, "/absent.bin: No such file or directory\n"},
      {"folder", 1, "/folder: it is a directory, not a regular file; not read"},
  };
  for (const Case& c : cases) {
    RomFile f;
    testing::internal::CaptureStderr();
    int r = rom_load_checked(dir.file(c.file).c_str(), "Vexmarrow", 1024, crc, &f);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(r, c.status) << c.file;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.file << ": " << err;
    if (r == 0) {
      EXPECT_EQ(f.size, 1024u);
      rom_file_free(&f);
    }
  }
  // With both checks off any size in range loads.
  RomFile f;
  ASSERT_EQ(rom_load_checked(dir.file("changed.bin").c_str(), nullptr, 0, 0, &f), 0);
  rom_file_free(&f);
}

// The checks the launcher asks before it offers a ROM for Play: the same
// answer and the same words as the load at start-up, and no wait on a pipe.
TEST(RomLoad, FileChecksTheLauncherShares) {
  TempDir dir;
  write_file(dir.file("empty.bin"), "");
  write_file(dir.file("small.bin"), "x");
  std::filesystem::create_directory(dir.file("folder"));
  ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
  // Sizes around the limit, as sparse files.
  for (auto [name, size] : {std::pair{"max.bin", ROM_FILE_MAX}, {"over.bin", ROM_FILE_MAX + 1}, {"big.bin", 12000000u}}) {
    write_file(dir.file(name), "");
    ASSERT_EQ(truncate(dir.file(name).c_str(), size), 0);
  }
  struct Case {
    const char* file;
    int status;
    std::string message;
  } cases[] = {
      {"small.bin", 0, ""},
      {"max.bin", 0, ""},
      {"over.bin", 1,
       "ROM path " + dir.file("over.bin") + ": it is 8388609 bytes, over the limit of 8388608 for this file; not read"},
      {"big.bin", 1,
       "ROM path " + dir.file("big.bin") + ": it is 12000000 bytes, over the limit of 8388608 for this file; not read"},
      {"empty.bin", 1, "ROM path " + dir.file("empty.bin") + ": it is empty; not read"},
      {"absent.bin", 1, "fopen: " + dir.file("absent.bin") + ": No such file or directory"},
      {"folder", 1, "ROM path " + dir.file("folder") + ": it is a directory, not a regular file; not read"},
      {"pipe", 1, "ROM path " + dir.file("pipe") + ": it is a FIFO, not a regular file; not read"},
  };
  for (const Case& c : cases) {
    char why[600] = "stale";
    EXPECT_EQ(rom_file_check(dir.file(c.file).c_str(), why, sizeof why), c.status) << c.file;
    EXPECT_EQ(std::string(why), c.message) << c.file;
    if (c.status == 0) continue;
    RomFile f;
    testing::internal::CaptureStderr();
    EXPECT_EQ(rom_load_checked(dir.file(c.file).c_str(), "Vexmarrow", 0, 0, &f), 1) << c.file;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message + "\n") << c.file;
  }
  EXPECT_EQ(rom_file_check(dir.file("big.bin").c_str(), nullptr, 0), 1);
}

TEST(RomLoad, SymbolTableBesideTheRom) {
  EXPECT_EQ(rom_symbol_table_path("/roms/sub/game.bin"), "/roms/sub/annotations_from_disasm.csv");
  EXPECT_EQ(rom_symbol_table_path("game.bin"), "annotations_from_disasm.csv");
  // Only '/' separates folders: a backslash is part of the ROM's or a folder's name.
  EXPECT_EQ(rom_symbol_table_path("/roms/vex\\marrow.bin"), "/roms/annotations_from_disasm.csv");
  EXPECT_EQ(rom_symbol_table_path("/roms/a\\b/game.bin"), "/roms/a\\b/annotations_from_disasm.csv");
  EXPECT_EQ(rom_symbol_table_path("vex\\marrow.bin"), "annotations_from_disasm.csv");
  // However deep the ROM's folder, the table is looked for in that folder.
  const std::string deep = "/" + std::string(700, 'd') + "/";
  EXPECT_EQ(rom_symbol_table_path((deep + "game.bin").c_str()), deep + "annotations_from_disasm.csv");
}

}  // namespace VXM_TEST_FILE
}  // namespace
