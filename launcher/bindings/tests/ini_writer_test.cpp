/*
 * Tests binds_write_ini_value, which sets one key in one section of an INI file and must leave
 * every other line as it was. A table of rows gives exact before and after texts. Each row runs
 * once in a fresh scratch directory and also checks that no temporary file remains. Separate tests
 * cover the failure cases: an unreadable file, a directory at the path and a refused create step.
 * Others cover kept permission bits, very large and oversized files, the raw reader
 * binds_read_file, and a path that is a symlink.
 */
#include "ini_writer.h"

#include "runtime/files/atomic_file.h"
#include "test_support.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
namespace VXM_TEST_FILE {

// One table row: the file text before the write, the three arguments passed to the writer, and the
// exact text the file must hold afterwards; name also becomes the test name and labels a failure.
struct WriterCase {
    const char* name;
    const char* before;  // null: no file
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

// The rows fix the placement rules. Every active match is replaced in place with the caller's key
// spelling. A new key goes after the last non-blank body line, and a new section is appended after
// one blank line. Section and key match without regard to case, and only '#' marks a commented-out
// setting. Each CR or LF inside a value becomes a space, so "\r\n" turns into two spaces and the
// value stays on one line.
const WriterCase kWriterCases[] = {
    {"missing file", nullptr, "KeyMap", "Reset", "Ctrl+R", "[KeyMap]\nReset = Ctrl+R\n"},
    {"key present is replaced in place", "# top\n[KeyMap]\nPause = P\nReset = X\n\n[Other]\nReset = Y\n", "KeyMap",
     "Reset", "Ctrl+R", "# top\n[KeyMap]\nPause = P\nReset = Ctrl+R\n\n[Other]\nReset = Y\n"},
    {"key absent goes after the last non-blank body line", "[KeyMap]\nPause = P\n\n\n[Other]\na = 1\n", "KeyMap",
     "Reset", "R", "[KeyMap]\nPause = P\nReset = R\n\n\n[Other]\na = 1\n"},
    {"section at the end followed by blank lines", "[A]\nx = 1\n[KeyMap]\nPause = P\n\n\n", "KeyMap", "Reset", "R",
     "[A]\nx = 1\n[KeyMap]\nPause = P\nReset = R\n\n\n"},
    {"empty body takes the key at its start", "[KeyMap]\n[Other]\n", "KeyMap", "Reset", "R",
     "[KeyMap]\nReset = R\n[Other]\n"},
    {"section absent, last line not empty", "[A]\nx = 1", "KeyMap", "Reset", "R", "[A]\nx = 1\n\n[KeyMap]\nReset = R\n"},
    {"section absent, last line empty", "[A]\nx = 1\n\n", "KeyMap", "Reset", "R", "[A]\nx = 1\n\n[KeyMap]\nReset = R\n"},
    {"CRLF becomes LF", "[KeyMap]\r\nPause = P\r\n; note\r\n", "KeyMap", "Reset", "R",
     "[KeyMap]\nPause = P\n; note\nReset = R\n"},
    {"section and key ignore case, key keeps the caller's spelling", "[gamepadmap]\nCONTROLS = x\n", "GamepadMap",
     "Controls", "y", "[gamepadmap]\nControls = y\n"},
    {"a longer key that only begins with the name is not taken", "[GamepadMap]\nControlsP2 = a\n", "GamepadMap",
     "Controls", "b", "[GamepadMap]\nControlsP2 = a\nControls = b\n"},
    {"commented-out setting is switched back on", "[S]\n# Key = old\nother = 1\n", "S", "Key", "new",
     "[S]\nKey = new\nother = 1\n"},
    {"an active line wins over a commented one", "[S]\n#Key=old\nKey = mid\n", "S", "Key", "new",
     "[S]\n#Key=old\nKey = new\n"},
    {"every active duplicate takes the value", "[S]\nKey = 1\nx = 2\n  key=3\n# Key = 4\n[T]\nKey = 5\n", "S", "Key",
     "new", "[S]\nKey = new\nx = 2\nKey = new\n# Key = 4\n[T]\nKey = 5\n"},
    {"indented line with trailing comment is replaced whole", "[S]\n\t  Key=old # c\n", "S", "Key", "new",
     "[S]\nKey = new\n"},
    {"semicolon lines are ordinary and kept", "[S]\n;Key = x\n", "S", "Key", "v", "[S]\n;Key = x\nKey = v\n"},
    {"null value writes an empty value", "[S]\n", "S", "Key", nullptr, "[S]\nKey = \n"},
    {"only the first matching section is used", "[S]\na = 1\n[s]\nKey = 2\n", "S", "Key", "3",
     "[S]\na = 1\nKey = 3\n[s]\nKey = 2\n"},
    {"header without ] still ends the body", "[S]\na = 1\n[broken\nKey = 2\n", "S", "Key", "3",
     "[S]\na = 1\nKey = 3\n[broken\nKey = 2\n"},
    {"empty file", "", "S", "Key", "v", "[S]\nKey = v\n"},
    {"line breaks in a value cannot add keys or sections", "[S]\n", "S", "Name", "Pad\n[KeyMap]\r\nReset=F1",
     "[S]\nName = Pad [KeyMap]  Reset=F1\n"},
};

// Shown by gtest where it prints the parameter, instead of the struct's raw bytes.
void PrintTo(const WriterCase& c, std::ostream* os) { *os << c.name; }

// The case's name as a test name: letters and digits, other runs as one '_'.
std::string writer_case_name(const ::testing::TestParamInfo<WriterCase>& info) {
    // Example: "section absent, last line not empty" gives "section_absent_last_line_not_empty". A
    // leading run of other characters adds nothing because n is still empty.
    std::string n;
    for (const char* p = info.param.name; *p; ++p) {
        // The cast keeps bytes above 0x7F from reaching isalnum as negative values.
        const bool word = std::isalnum(static_cast<unsigned char>(*p)) != 0;
        if (word)
            n += *p;
        else if (!n.empty() && n.back() != '_')
            n += '_';
    }
    return n;
}

class WriterTable : public ::testing::TestWithParam<WriterCase> {};

TEST_P(WriterTable, ProducesExactText) {
    const WriterCase& c = GetParam();
    ScratchDir dir;
    std::string file = dir.path("config.ini");
    // A null before leaves the file absent, so the writer has to create it.
    if (c.before) write_text(file, c.before);
    // EXPECT rather than ASSERT, so a false return still shows the text diff below.
    EXPECT_TRUE(binds_write_ini_value(file.c_str(), c.section, c.key, c.value));
    EXPECT_EQ(read_text(file), c.after) << c.name;
    // A write that succeeds must leave no temporary file behind in the directory.
    EXPECT_FALSE(vxm_test::temporary_file_left(dir.dir()));
}

// writer_case_name supplies each row's test name, for example Edits/WriterTable.CRLF_becomes_LF.
INSTANTIATE_TEST_SUITE_P(Edits, WriterTable, ::testing::ValuesIn(kWriterCases), writer_case_name);

TEST(IniWriter, UnreadableFileIsNeverReplaced) {
    // Root can read a mode-0200 file, so the failure this test needs could not be reached.
    if (geteuid() == 0) GTEST_SKIP() << "root reads any file";
    ScratchDir dir;
    std::string file = dir.path("config.ini");
    write_text(file, "[KeyMap]\nReset = Ctrl+R\n[Player]\nname = kept\n");
    chmod(file.c_str(), 0200);  // write-only: cannot be read back
    // The call must return false. The check after read permission is restored shows the old
    // sections were not overwritten with only the new key.
    EXPECT_FALSE(binds_write_ini_value(file.c_str(), "KeyMap", "Pause", "P"));
    chmod(file.c_str(), 0600);
    EXPECT_EQ(read_text(file), "[KeyMap]\nReset = Ctrl+R\n[Player]\nname = kept\n");
}

TEST(IniWriter, DirectoryInPlaceOfFileIsLeftAlone) {
    ScratchDir dir;
    std::string file = dir.path("config.ini");
    // A directory stands at the file's path. The write must fail and leave it a directory.
    mkdir(file.c_str(), 0700);
    EXPECT_FALSE(binds_write_ini_value(file.c_str(), "KeyMap", "Pause", "P"));
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST(IniWriter, UnwritableDirectoryKeepsOldContent) {
    ScratchDir dir;
    std::string file = dir.path("config.ini");
    write_text(file, "[KeyMap]\nReset = Ctrl+R\n");
    // Root writes into read-only folders: there the refusal is injected.
    const bool root = geteuid() == 0;
    // Makes the atomic file's create step fail with EACCES for config.ini, the way a read-only
    // directory does for a non-root user.
    FileWriteFault refused{FileWriteStep::Create, EACCES, "config.ini"};
    // Mode 0500 on the directory still lets the old file be read, but nothing new can be created
    // beside it.
    if (root)
        atomic_file_set_fault_for_test(&refused);
    else
        chmod(dir.dir().c_str(), 0500);
    EXPECT_FALSE(binds_write_ini_value(file.c_str(), "KeyMap", "Reset", "None"));
    // The hook is cleared and the mode restored before the checks, so the scratch directory can be
    // removed and later tests run without the fault.
    if (root)
        atomic_file_set_fault_for_test(nullptr);
    else
        chmod(dir.dir().c_str(), 0700);
    EXPECT_EQ(read_text(file), "[KeyMap]\nReset = Ctrl+R\n");
    // A failed write must not leave a temporary file behind either.
    EXPECT_FALSE(vxm_test::temporary_file_left(dir.dir()));
}

TEST(IniWriter, KeepsPermissionBits) {
    ScratchDir dir;
    std::string file = dir.path("config.ini");
    write_text(file, "[S]\n");
    // The replacement file must carry the original's permission bits, here 0640, not a mode of its
    // own.
    chmod(file.c_str(), 0640);
    ASSERT_TRUE(binds_write_ini_value(file.c_str(), "S", "k", "v"));
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(IniWriter, HugeLinesAndFilesSurviveWhole) {
    ScratchDir dir;
    std::string file = dir.path("config.ini");
    // One 100000-byte line and 20000 short keys, about 0.4 MB in all, which the writer must carry
    // through byte for byte.
    std::string long_line(100000, 'x');
    std::string body = "[Big]\n" + long_line + "\n";
    for (int i = 0; i < 20000; i++) body += "k" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    body += "[KeyMap]\nReset = R\n";
    write_text(file, body);
    // Pause goes right after Reset, the last non-blank body line of the final section.
    ASSERT_TRUE(binds_write_ini_value(file.c_str(), "KeyMap", "Pause", "P"));
    EXPECT_EQ(read_text(file), body + "Pause = P\n");
}

TEST(IniWriter, OversizedFileIsRefusedNotTruncated) {
    ScratchDir dir;
    std::string file = dir.path("config.ini");
    // 17 MiB, that is 17825792 bytes of 'a' with no newline. The writer must refuse it and leave
    // every byte in place.
    std::string body(17u * 1024u * 1024u, 'a');
    write_text(file, body);
    EXPECT_FALSE(binds_write_ini_value(file.c_str(), "S", "k", "v"));
    EXPECT_EQ(read_text(file).size(), body.size());
}

TEST(IniWriter, ReadFileGivesBytesAndTerminator) {
    ScratchDir dir;
    std::string file = dir.path("x.ini");
    // Four bytes with a NUL inside them. The reported length, not a string length, must give 4.
    write_text(file, std::string("a\0b\n", 4));
    // Starts at 99 so the final check proves the failing call resets it to 0.
    size_t len = 99;
    char* buf = binds_read_file(file.c_str(), &len);
    ASSERT_NE(buf, nullptr);
    EXPECT_EQ(len, 4u);
    EXPECT_EQ(buf[1], '\0');
    EXPECT_EQ(buf[2], 'b');
    // One past the data: the reader appends a NUL, so the buffer holds len + 1 bytes.
    EXPECT_EQ(buf[4], '\0');
    // The caller owns the buffer and frees it with free.
    free(buf);
    // A missing file gives null and sets len to 0.
    EXPECT_EQ(binds_read_file(dir.path("missing").c_str(), &len), nullptr);
    EXPECT_EQ(len, 0u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;

namespace {
namespace VXM_TEST_FILE {

TEST(IniWriter, SymlinkedFileIsUpdatedWhereItPoints) {
    ScratchDir dir;
    std::string real = dir.path("real.ini");
    std::string link = dir.path("config.ini");
    write_text(real, "[S]\n");
    ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
    ASSERT_TRUE(binds_write_ini_value(link.c_str(), "S", "k", "v"));
    struct stat st;
    // lstat looks at the link itself. It must still be a symlink, so the new text went to real.ini
    // instead of a regular file replacing the link.
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(read_text(real), "[S]\nk = v\n");
}

}  // namespace VXM_TEST_FILE
}  // namespace
