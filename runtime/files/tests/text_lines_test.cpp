/*
 * Checks that the three line readers split every file alike. Each case's text is written to a
 * scratch file and read back through the fixed-buffer reader, the std::string reader and the
 * in-memory reader, and all three must give the case's lines. A second test pushes a line past the
 * fixed buffer's capacity with each line end. A third feeds text_not_utf8 both the bytes and an
 * open stream, then checks that the stream still yields the in-memory reader's first line, so the
 * check must leave the stream at offset 0.
 */
#include "runtime/files/text_lines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace {
namespace VXM_TEST_FILE {

using vxm_test::ScratchDir;

// Binary mode keeps CR and CRLF bytes as given; the temporary stream is flushed and closed at the
// end of the statement, before any reader opens the path.
void write_text(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// One input and the lines every reader must return for it, in order, without their line ends.
struct Case {
  const char* name;
  std::string text;
  std::vector<std::string> lines;
};

// Every editor's way of ending lines, with and without a byte-order mark.
const std::vector<Case>& cases() {
  // A function-local static, built on the first call and kept for the program's life, so the test
  // can loop over it by reference.
  static const std::vector<Case> all = {
      {"LF", "a\nb\n", {"a", "b"}},
      {"CRLF", "a\r\nb\r\n", {"a", "b"}},
      {"lone CR", "a\rb\r", {"a", "b"}},
      {"no end on the last line", "a\nb", {"a", "b"}},
      {"mixed", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"empty lines kept", "\n\r\n\r\rx", {"", "", "", "", "x"}},
      {"CR then CRLF", "a\r\r\nb", {"a", "", "b"}},
      {"mark, LF", "\xEF\xBB\xBF[video]\nx = 1\n", {"[video]", "x = 1"}},
      {"mark, lone CR", "\xEF\xBB\xBFWAIT 40\rEXIT 7\r", {"WAIT 40", "EXIT 7"}},
      {"mark alone", "\xEF\xBB\xBF", {}},
      {"mark, then an empty line", "\xEF\xBB\xBF\n", {""}},
      // Only a whole mark at the very start is one.
      {"mark on the second line", "a\n\xEF\xBB\xBF" "b\n", {"a", "\xEF\xBB\xBF" "b"}},
      {"two marks", "\xEF\xBB\xBF\xEF\xBB\xBFx", {"\xEF\xBB\xBFx"}},
      {"part of a mark", "\xEF\xBBx\n", {"\xEF\xBBx"}},
      {"short file", "ab", {"ab"}},
      {"empty file", "", {}},
  };
  return all;
}

// Reads through the 64-byte fixed reader; every case's line is shorter than that, so too_long must
// stay false and each line comes back whole.
std::vector<std::string> file_lines(const std::string& path) {
  std::vector<std::string> out;
  FILE* f = std::fopen(path.c_str(), "rb");
  // ASSERT_* can only be used in functions returning void, so a failed open is recorded with
  // EXPECT and the early return hands back no lines.
  EXPECT_NE(f, nullptr);
  if (!f) return out;
  char line[64];
  bool too_long = false;
  // Returns false only when not even a line end is left, so a line end alone still yields an empty
  // string and empty lines are kept.
  while (read_text_line(f, line, sizeof line, &too_long)) {
    EXPECT_FALSE(too_long);
    out.emplace_back(line);
  }
  std::fclose(f);
  return out;
}

// The same walk with the unbounded std::string overload, which clears the string before each line.
std::vector<std::string> whole_lines(const std::string& path) {
  std::vector<std::string> out;
  FILE* f = std::fopen(path.c_str(), "rb");
  EXPECT_NE(f, nullptr);
  if (!f) return out;
  for (std::string line; read_text_line(f, &line);) out.push_back(line);
  std::fclose(f);
  return out;
}

// pos starts at 0, so the mark check applies to the first call only; each call leaves pos past the
// line end it consumed.
std::vector<std::string> memory_lines(const std::string& text) {
  std::vector<std::string> out;
  size_t pos = 0;
  // Each view points into text, so it is copied into its own string.
  for (std::string_view line; next_text_line(text, &pos, &line);) out.emplace_back(line);
  return out;
}

// The file readers and the reader of text in memory split alike.
TEST(TextLines, EveryLineEndAndAByteOrderMark) {
  // One directory for all cases; lines.txt is truncated and rewritten by each case.
  ScratchDir dir;
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file("lines.txt");
    write_text(path, c.text);
    EXPECT_EQ(file_lines(path), c.lines);
    EXPECT_EQ(whole_lines(path), c.lines);
    EXPECT_EQ(memory_lines(c.text), c.lines);
  }
}

// A line too long for the buffer is one line, whichever end it has: its
// tail never becomes a line of its own.
TEST(TextLines, LongLinesEndAtEveryLineEnd) {
  ScratchDir dir;
  const std::string tail(20, 't');
  // CRLF is included so that an LF left behind after the CR would show up as an empty second line.
  for (const char* end : {"\n", "\r\n", "\r"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(end)));
    write_text(dir.file("long.txt"), "\xEF\xBB\xBF" "0123456789" + tail + end + "next" + end);
    FILE* f = std::fopen(dir.file("long.txt").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // The first line holds 10 digits plus 20 tail bytes after the mark. Only 7 characters fit with
    // the terminator, so the result is "0123456" with too_long set, and the other 23 bytes and the
    // line end must still be consumed.
    char line[8];
    bool too_long = false;
    ASSERT_TRUE(read_text_line(f, line, sizeof line, &too_long));
    EXPECT_STREQ(line, "0123456");
    EXPECT_TRUE(too_long);
    ASSERT_TRUE(read_text_line(f, line, sizeof line, &too_long));
    EXPECT_STREQ(line, "next");
    EXPECT_FALSE(too_long);
    // Only EOF remains, so any stray tail or empty line would make this third read succeed.
    EXPECT_FALSE(read_text_line(f, line, sizeof line, &too_long));
    std::fclose(f);
  }
}

// A file that starts with the mark of another encoding, or with a second
// mark, is named for what it is; the stream stays at its start, so a file
// that is UTF-8 reads on as before.
TEST(TextLines, MarksOfOtherEncodingsAreNamed) {
  ScratchDir dir;
  // Shared starts of the expected refusals; each case appends the mark's bytes and the ending.
  const std::string utf16 = "it is UTF-16 text (it starts with the byte-order mark ";
  const std::string utf32 = "it is UTF-32 text (it starts with the byte-order mark ";
  const std::string two = "it starts with two byte-order marks (EF BB BF, then ";
  struct Mark {
    const char* name;
    std::string text;
    std::string said;  // empty: UTF-8 as far as the start shows
  } const cases[] = {
      {"UTF-16, little-endian", std::string("\xFF\xFEW\0A\0", 6), utf16 + "FF FE), not UTF-8; not read"},
      {"UTF-16, big-endian", std::string("\xFE\xFF\0W\0A", 6), utf16 + "FE FF), not UTF-8; not read"},
      {"UTF-16 mark alone", "\xFF\xFE", utf16 + "FF FE), not UTF-8; not read"},
      {"UTF-32, little-endian", std::string("\xFF\xFE\0\0W\0\0\0", 8), utf32 + "FF FE 00 00), not UTF-8; not read"},
      {"UTF-32, big-endian", std::string("\0\0\xFE\xFF\0\0\0W", 8), utf32 + "00 00 FE FF), not UTF-8; not read"},
      {"two UTF-8 marks", "\xEF\xBB\xBF\xEF\xBB\xBFWAIT 1\n", two + "EF BB BF), not plain UTF-8 text; not read"},
      {"a UTF-16 mark after the UTF-8 one", "\xEF\xBB\xBF\xFF\xFEW", two + "FF FE), not plain UTF-8 text; not read"},
      {"one mark", "\xEF\xBB\xBFWAIT 1\n", ""},
      {"no mark", "WAIT 1\n", ""},
      {"part of a second mark", "\xEF\xBB\xBF\xEF\xBBx\n", ""},
      {"one byte of a mark", "\xFF", ""},
      {"a mark later on", "WAIT 1\n\xFF\xFE\n", ""},
      {"empty file", "", ""},
  };
  for (const Mark& c : cases) {
    SCOPED_TRACE(c.name);
    // The string overload sees the whole text, while the stream overload reads at most eight
    // bytes, which covers every mark in these cases.
    EXPECT_EQ(text_not_utf8(c.text), c.said);
    const std::string path = dir.file("mark.txt");
    write_text(path, c.text);
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(text_not_utf8(f), c.said);
    std::string first, expected;
    // Read after the check: read_text_line steps over a mark only at offset 0, so a check that
    // moved the stream would lose bytes or keep the mark.
    read_text_line(f, &first);
    size_t pos = 0;
    std::string_view line;
    // expected stays empty when the text has no line, matching the cleared string that
    // read_text_line leaves.
    if (next_text_line(c.text, &pos, &line)) expected = line;
    EXPECT_EQ(first, expected);
    std::fclose(f);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
