/*
 * Checks the input script loader and its per-frame runner against a sparse memory built on a map.
 * Each test writes its script to one file in a temporary directory through the fixture's load
 * helper, checks what input_script_load returns and prints to stderr, then calls
 * input_script_run_frame one frame at a time and reads back held pad bits, memory, queued actions
 * and the exit request. The loader's state is global and the fixture does not reset it, so each
 * test begins by loading its own script.
 */
#include "runtime/session/input_script.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "test_support.h"

using session_test::TempDir;
using session_test::utf16_text;
using session_test::write_file;

namespace {
namespace VXM_TEST_FILE {

// operator[] inserts a zero for an address never written, so every read of fresh memory returns 0;
// the failed ASSERT test relies on this to report got $0000.
std::map<uint32_t, uint8_t> g_mem;
uint8_t peek8(uint32_t a) { return g_mem[a]; }
// Words are big-endian: the high byte sits at a and the low byte at a+1, so bytes 0x11, 0x22 at
// 0xFF0010 read as 0x1122.
uint16_t peek16(uint32_t a) { return static_cast<uint16_t>(g_mem[a] << 8 | g_mem[a + 1]); }
void poke8(uint32_t a, uint32_t v) { g_mem[a] = static_cast<uint8_t>(v); }
void poke16(uint32_t a, uint32_t v) {
  g_mem[a] = static_cast<uint8_t>(v >> 8);
  g_mem[a + 1] = static_cast<uint8_t>(v);
}
// The high half goes first, so 0x11223344 becomes the bytes 11 22 33 44 from a upward, which is
// why peek16 at FF0010 later reads 0x1122.
void poke32(uint32_t a, uint32_t v) {
  poke16(a, v >> 16);
  poke16(a + 2, v & 0xFFFF);
}

void run(uint64_t frame) { input_script_run_frame(frame, peek8, peek16, poke8, poke16, poke32); }

class InputScriptTest : public ::testing::Test {
 protected:
  // Only memory is cleared here; the loaded script stays until the next load replaces or refuses
  // it.
  void SetUp() override { g_mem.clear(); }
  // Every call overwrites the same script.txt and returns input_script_load's result, which these
  // tests expect to be 1 on success and 0 on refusal.
  int load(const std::string& text) {
    std::string path = dir_.file("script.txt");
    write_file(path, text);
    return input_script_load(path.c_str());
  }
  TempDir dir_;
};

TEST_F(InputScriptTest, CommentsAndBlankLinesLoadEmpty) {
  // Comment lines, including indented ones, and whitespace-only lines count as no directives, yet
  // the script is still loaded.
  ASSERT_EQ(load("# nothing\n\n   \t\n  # more\n"), 1);
  EXPECT_EQ(input_script_loaded(), 1);
  EXPECT_EQ(input_script_count(), 0);
}

// Whatever the editor wrote: each line end and a byte-order mark before
// the first line read the same script, to its EXIT.
TEST_F(InputScriptTest, EveryLineEndAndAByteOrderMarkReadTheSameScript) {
  // WAIT 2 at frame 0 blocks frames 0 and 1, frame 2 holds START and waits 1, and frame 3 runs
  // EXIT 7, so four frames are enough.
  const std::string lines[] = {"WAIT 2", "HOLD START  # menu", "WAIT 1", "EXIT 7"};
  // The empty mark and the UTF-8 byte-order mark are each combined with LF, CRLF and a lone CR.
  for (const char* mark : {"", "\xEF\xBB\xBF"}) {
    for (const char* end : {"\n", "\r\n", "\r"}) {
      SCOPED_TRACE(testing::PrintToString(std::string(mark) + end));
      std::string text = mark;
      for (const std::string& line : lines) text += line + end;
      testing::internal::CaptureStderr();
      ASSERT_EQ(load(text), 1) << testing::internal::GetCapturedStderr();
      EXPECT_NE(testing::internal::GetCapturedStderr().find("loaded 4 directives"), std::string::npos);
      // The loop stops as soon as EXIT is requested, as a caller would.
      for (uint64_t frame = 0; frame < 4 && !input_script_exit_requested(); ++frame) run(frame);
      // START is bit 128 and stays held after EXIT.
      EXPECT_EQ(input_script_held(0), 128);
      EXPECT_EQ(input_script_exit_requested(), 1);
      EXPECT_EQ(input_script_exit_code(), 7);
    }
  }
}

TEST_F(InputScriptTest, ParseErrorsLeaveNoScript) {
  const char* bad[] = {
      "WAIT\n", "HOLD\n", "PRESS A\n", "PLAYER 7\n", "PLAYER 12\n", "HOLD X\n", "FROB 1\n",
      "ASSERT_RAM8 $FF0000 01\n", "WRITE_RAM16 FFB002\n", "SAVE_STATE\n", "EXIT 256\n", "EXIT -1\n",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    testing::internal::CaptureStderr();
    EXPECT_EQ(load(std::string("WAIT 1\n") + text), 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("parse error at line 2"), std::string::npos) << err;
    EXPECT_EQ(input_script_loaded(), 0);
  }
}

TEST_F(InputScriptTest, NegativeAndOversizedNumbersAreRefused) {
  // strtoul would read them as about four billion frames: a wait without end.
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"WAIT -5\n", "parse error at line 2: WAIT -5 (a frame count cannot be negative)"},
      {"WAIT -0x10\n", "parse error at line 2: WAIT -0x10 (a frame count cannot be negative)"},
      {"PRESS START -1\n", "parse error at line 2: PRESS START -1 (a frame count cannot be negative)"},
      // Past 32 bits a count or a value would wrap to a small one.
      {"WAIT 4294967297\n", "parse error at line 2: WAIT 4294967297 (the number does not fit in 32 bits)"},
      {"PRESS A 0x100000000\n", "parse error at line 2: PRESS A 0x100000000 (the number does not fit in 32 bits)"},
      {"WRITE_RAM8 1FFFF0000 01\n", "parse error at line 2: WRITE_RAM8 1FFFF0000 01 (the number does not fit in 32 bits)"},
      {"WRITE_RAM32 FF0000 123456789\n",
       "parse error at line 2: WRITE_RAM32 FF0000 123456789 (the number does not fit in 32 bits)"},
      {"WAIT 99999999999999999999999\n",
       "parse error at line 2: WAIT 99999999999999999999999 (the number does not fit in 32 bits)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    testing::internal::CaptureStderr();
    EXPECT_EQ(load(std::string("WAIT 1\n") + c.line), 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_EQ(input_script_loaded(), 0);
  }
  // Other parse errors keep their bare line.
  testing::internal::CaptureStderr();
  // The message is checked whole, including the input_script prefix and trailing newline.
  EXPECT_EQ(load("WAIT 1\nWAIT x\n"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "input_script: parse error at line 2: WAIT x\n");
  // The upper bounds pass: 4294967295 is 2^32 minus one, and FFFFFFFF is accepted as a RAM value;
  // since 123456789 is refused above although it fits as a decimal, RAM values are read as hex.
  ASSERT_EQ(load("WAIT +3\nPRESS A 0x10\nWAIT 4294967295\nWRITE_RAM32 FF0000 FFFFFFFF\n"), 1);
}

TEST_F(InputScriptTest, MissingFileAndDirectoryAreReported) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(input_script_load(dir_.file("absent.txt").c_str()), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot open"), std::string::npos);
  testing::internal::CaptureStderr();
  // A directory has its own message, checked in full, and is not read.
  EXPECT_EQ(input_script_load(dir_.path().c_str()), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "input_script: '" + dir_.path() + "': it is a directory, not a regular file; not read\n");
  EXPECT_EQ(input_script_loaded(), 0);
}

// A script saved as UTF-16 (or with a second byte-order mark) is refused
// for what it is, naming the file, not with its first bytes as a bad line.
TEST_F(InputScriptTest, ScriptsNotInUtf8AreRefusedForWhatTheyAre) {
  const std::string script = "WAIT 1\nEXIT 0\n";
  struct Case {
    const char* name;
    std::string text;
    const char* said;  // after "input_script: '<path>': "
  } const cases[] = {
      {"UTF-16, little-endian", utf16_text(script),
       "it is UTF-16 text (it starts with the byte-order mark FF FE), not UTF-8; not read"},
      {"UTF-16, big-endian", utf16_text(script, true),
       "it is UTF-16 text (it starts with the byte-order mark FE FF), not UTF-8; not read"},
      {"UTF-32, little-endian", std::string("\xFF\xFE\0\0W\0\0\0", 8),
       "it is UTF-32 text (it starts with the byte-order mark FF FE 00 00), not UTF-8; not read"},
      {"two marks", "\xEF\xBB\xBF\xEF\xBB\xBF" + script,
       "it starts with two byte-order marks (EF BB BF, then EF BB BF), not plain UTF-8 text; not read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStderr();
    // Each encoding is refused before any line is parsed, so no parse error appears, only the
    // single line naming the file.
    EXPECT_EQ(load(c.text), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "input_script: '" + dir_.file("script.txt") + "': " + c.said + "\n");
    EXPECT_EQ(input_script_loaded(), 0);
  }
}

TEST_F(InputScriptTest, TooManyDirectives) {
  std::string text;
  // Exactly the limit loads; one more line pushes it over.
  for (int i = 0; i < INPUT_SCRIPT_MAX_DIRECTIVES; ++i) text += "WAIT 1\n";
  ASSERT_EQ(load(text), 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(load(text + "PLAYER 1\n"), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("too many directives (>4096)"), std::string::npos);
}

TEST_F(InputScriptTest, LongLinesAreReadWhole) {
  // The tail of a long comment is no directive of its own, and the lines after
  // it keep their numbers.
  const std::string long_comment = "# " + std::string(300, 'x') + " PRESS START 2\n";
  // A 300-character trailing comment is allowed on a directive, and the PRESS START text inside
  // the long comment is not counted, leaving two directives.
  ASSERT_EQ(load("WAIT 1 # " + std::string(300, 'y') + "\n" + long_comment + "WAIT 2\n"), 1);
  EXPECT_EQ(input_script_count(), 2);
  testing::internal::CaptureStderr();
  ASSERT_EQ(load(long_comment + "BOGUS\n"), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("parse error at line 2: BOGUS"), std::string::npos);
  // A directive that long cannot be one of ours.
  testing::internal::CaptureStderr();
  // Here the 300 spaces sit inside the directive itself, so the line is refused for its length
  // rather than parsed.
  ASSERT_EQ(load("WAIT 1\nWAIT 1" + std::string(300, ' ') + "2\n"), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("parse error at line 2: longer than 255 characters"),
            std::string::npos);
}

TEST_F(InputScriptTest, PressHoldsForFramesThenReleases) {
  // WAIT 10 from frame 0 releases at frame 10; PRESS START 3 then holds for frames 10, 11 and 12
  // and lets go at 13.
  ASSERT_EQ(load("WAIT 10\nPRESS START 3\n"), 1);
  for (uint64_t f = 0; f < 10; ++f) run(f);
  EXPECT_EQ(input_script_held(0), 0);
  run(10);
  EXPECT_EQ(input_script_held(0), 128);
  run(11);
  run(12);
  EXPECT_EQ(input_script_held(0), 128);
  run(13);
  EXPECT_EQ(input_script_held(0), 0);
}

TEST_F(InputScriptTest, HoldReleaseAndPlayers) {
  // Button names are not case-sensitive; PLAYER 2 moves later HOLDs to pad index 1, and RELEASE
  // after PLAYER 1 clears only index 0.
  ASSERT_EQ(load("HOLD A\nHOLD b\nPLAYER 2\nHOLD up\nWAIT 1\nPLAYER 1\nRELEASE\n"), 1);
  run(0);
  // A is 64 and B is 16 on player 1; up is 1 on player 2.
  EXPECT_EQ(input_script_held(0), 64 | 16);
  EXPECT_EQ(input_script_held(1), 1);
  EXPECT_EQ(input_script_names_player(0), 1);
  EXPECT_EQ(input_script_names_player(1), 1);
  EXPECT_EQ(input_script_names_player(2), 0);
  run(1);
  EXPECT_EQ(input_script_held(0), 0);
  EXPECT_EQ(input_script_held(1), 1);
  // An index past the last player reads as nothing held.
  EXPECT_EQ(input_script_held(7), 0);
}

TEST_F(InputScriptTest, WaitZeroContinuesWaitOneResumesNextFrame) {
  // WAIT 0 does not end the frame, so HOLD A runs in frame 5; WAIT 1 then defers HOLD B to frame
  // 6.
  ASSERT_EQ(load("WAIT 0\nHOLD A\nWAIT 1\nHOLD B\n"), 1);
  run(5);
  EXPECT_EQ(input_script_held(0), 64);
  run(6);
  EXPECT_EQ(input_script_held(0), 64 | 16);
}

TEST_F(InputScriptTest, RamWritesWaitsAndHexForms) {
  // The writes run in frame 0, then WAIT_RAM16 blocks because FFB000 still reads 0; writing FFB002
  // does not satisfy it, and ASSERT_RAM8 matches 7f against 7F.
  ASSERT_EQ(load("WRITE_RAM16 FFB002 0005\nWRITE_RAM8 0xFF0000 7F\nWRITE_RAM32 FF0010 11223344\n"
                 "WAIT_RAM16 FFB000 0002\nASSERT_RAM8 FF0000 7f\nHOLD A\n"),
            1);
  testing::internal::CaptureStderr();
  run(0);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("[input_script] WRITE_RAM16 at frame 0 ($FFB002=$0005)"), std::string::npos) << err;
  EXPECT_EQ(peek16(0xFFB002), 5);
  EXPECT_EQ(g_mem[0xFF0000], 0x7F);
  EXPECT_EQ(peek16(0xFF0010), 0x1122);
  EXPECT_EQ(input_script_held(0), 0);  // blocked on the wait
  run(1);
  EXPECT_EQ(input_script_held(0), 0);
  // Only after FFB000 holds 2 does frame 2 pass the wait, the assert, and HOLD A.
  poke16(0xFFB000, 2);
  run(2);
  EXPECT_EQ(input_script_held(0), 64);
}

TEST_F(InputScriptTest, FailedAssertEndsWithStatus3) {
  ASSERT_EQ(load("ASSERT_RAM16 FF0000 1234\n"), 1);
  // A failed assert ends the process, so it runs in a death-test child; the dollar signs are
  // escaped because the message is a regular expression.
  EXPECT_EXIT(run(0), testing::ExitedWithCode(3), "line 1: ASSERT_RAM16 \\$FF0000 expected \\$1234 got \\$0000");
}

TEST_F(InputScriptTest, ActionsAreTakenOnceAndExitStops) {
  // EXIT 7 stops the frame before HOLD A, and the queued actions are read back afterwards.
  ASSERT_EQ(load("SCREENSHOT\nSCREENSHOT shot.png\nDUMP_RAM ram.bin\nSAVE_STATE s.bin\nEXIT 7\nHOLD A\n"), 1);
  EXPECT_EQ(input_script_mutates(), 1);
  run(0);
  char buf[64];
  // Each take reports a request once and then 0; the second SCREENSHOT replaced the first,
  // SAVE_STATE is taken with a null buffer, and no LOAD_STATE was queued.
  ASSERT_EQ(input_script_take_screenshot(buf, sizeof buf), 1);
  EXPECT_STREQ(buf, "shot.png");  // a second request replaces the first
  EXPECT_EQ(input_script_take_screenshot(buf, sizeof buf), 0);
  ASSERT_EQ(input_script_take_dump_ram(buf, sizeof buf), 1);
  EXPECT_STREQ(buf, "ram.bin");
  ASSERT_EQ(input_script_take_save_state(nullptr, 0), 1);
  EXPECT_EQ(input_script_take_load_state(buf, sizeof buf), 0);
  EXPECT_EQ(input_script_exit_requested(), 1);
  EXPECT_EQ(input_script_exit_code(), 7);
  EXPECT_EQ(input_script_held(0), 0);  // EXIT stops the frame
}

}  // namespace VXM_TEST_FILE
}  // namespace
