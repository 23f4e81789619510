#include "runtime/files/read_file.h"

#include "runtime/files/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>


#include <cerrno>
#include <cstdint>
#include <fstream>
#include <string>
#include <utility>

#include "tests/support/scratch_dir.h"
#include "tests/support/small_memory.h"
#include "tests/support/special_files.h"

namespace {
namespace VXM_TEST_FILE {

using vxm_test::ScratchDir;
using vxm_test::SpecialFile;

// Each special path is refused at once, by the stream, the descriptor and the
// whole-file read alike, with its kind in the reason, and is left in place.
TEST(FileRead, PathsThatAreNotRegularFilesAreRefusedAtOnce) {
  ScratchDir dir;
  for (const auto& c : vxm_test::special_cases()) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(std::string("x_") + std::to_string(int(c.kind)));
    SpecialFile special(path, c.kind);
    ASSERT_TRUE(special.ok());
    // Also through a link that names it: judged by what it names.
    const std::string link = path + ".link";
    ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
    for (const std::string& p : {path, link}) {
      FileReadError e;
      EXPECT_EQ(file_open_read(p.c_str(), &e), nullptr);
      EXPECT_TRUE(e.refused());
      EXPECT_FALSE(e.missing());
      EXPECT_EQ(std::string(e.reason()), std::string(c.words) + "; not read");
      EXPECT_LT(file_open_read_fd(p.c_str(), &e), 0);
      EXPECT_TRUE(e.refused());
      std::string out = "old";
      EXPECT_FALSE(file_read_all(p.c_str(), &out, 1 << 20, &e));
      EXPECT_TRUE(e.refused());
      EXPECT_TRUE(out.empty());
    }
    EXPECT_TRUE(SpecialFile::still_there(path, c.kind));
  }
}

TEST(FileRead, RegularFilesMissingFilesAndLimits) {
  ScratchDir dir;
  const std::string file = dir.file("a.txt");
  std::ofstream(file, std::ios::binary) << "hello";
  ASSERT_EQ(symlink("a.txt", dir.file("to_a").c_str()), 0);
  ASSERT_EQ(symlink("nothing", dir.file("dangling").c_str()), 0);

  for (const std::string& p : {file, dir.file("to_a")}) {
    FileReadError e;
    FILE* f = file_open_read(p.c_str(), &e);
    ASSERT_NE(f, nullptr) << p;
    char buf[8] = {};
    EXPECT_EQ(std::fread(buf, 1, sizeof buf, f), 5u);
    EXPECT_STREQ(buf, "hello");
    std::fclose(f);
    std::string out;
    EXPECT_TRUE(file_read_all(p.c_str(), &out, 5, &e));
    EXPECT_EQ(out, "hello");
    EXPECT_EQ(e.code, 0);
  }

  for (const std::string& p : {dir.file("none"), dir.file("dangling"), std::string()}) {
    FileReadError e;
    EXPECT_EQ(file_open_read(p.c_str(), &e), nullptr) << p;
    EXPECT_TRUE(e.missing()) << p;
    EXPECT_FALSE(e.refused());
  }

  FileReadError big;
  std::string out = "old";
  EXPECT_FALSE(file_read_all(file.c_str(), &out, 4, &big));
  EXPECT_EQ(big.code, EFBIG);
  EXPECT_TRUE(out.empty());
}

// A file above the reader's bound is refused when it is opened, before a byte
// is read (a sparse file of gigabytes would otherwise take many seconds), by
// every way of opening, through a link too; one at the bound is read.
TEST(FileRead, FilesAboveTheReadersBoundAreRefusedAtOnce) {
  ScratchDir dir;
  const std::string huge = dir.file("huge.ini"), edge = dir.file("edge.ini");
  for (auto [path, size] : {std::pair{huge, 3ull << 30}, {edge, 1ull << 20}}) {
    std::ofstream(path, std::ios::binary) << "";
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(size)), 0);
  }
  ASSERT_EQ(symlink("huge.ini", dir.file("to_huge").c_str()), 0);
  const std::string words = "it is 3221225472 bytes, over the limit of 1048576 for this file; not read";
  for (const std::string& p : {huge, dir.file("to_huge")}) {
    FileReadError e;
    EXPECT_EQ(file_open_read(p.c_str(), &e, 1 << 20), nullptr);
    EXPECT_TRUE(e.too_large());
    EXPECT_TRUE(e.refused());
    EXPECT_FALSE(e.missing());
    EXPECT_EQ(std::string(e.reason()), words);
    // A copy says the same.
    const FileReadError copy = e;
    EXPECT_EQ(std::string(copy.reason()), words);
    EXPECT_LT(file_open_read_fd(p.c_str(), &e, 1 << 20), 0);
    EXPECT_TRUE(e.too_large());
    std::string out = "old";
    EXPECT_FALSE(file_read_all(p.c_str(), &out, 1 << 20, &e));
    EXPECT_EQ(std::string(e.reason()), words);
    EXPECT_TRUE(out.empty());
  }
  FileReadError e;
  FILE* f = file_open_read(edge.c_str(), &e, 1 << 20);
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  std::string out;
  EXPECT_TRUE(file_read_all(edge.c_str(), &out, 1 << 20, &e));
  EXPECT_EQ(out.size(), 1u << 20);
  // Without a bound the open is as before.
  f = file_open_read(huge.c_str(), &e);
  ASSERT_NE(f, nullptr);
  std::fclose(f);
}

// A text reader's open and whole read refuse a file its first bytes mark as
// text in another encoding, in text_not_utf8's words, as a refusal; a UTF-8
// file, with its mark or without, opens at its start.
TEST(FileRead, TextInAnotherEncodingIsRefusedAsText) {
  ScratchDir dir;
  struct Case {
    const char* name;
    std::string bytes;
    const char* said;  // null: read
  } const cases[] = {
      {"UTF-16", std::string("\xFF\xFEk\0", 4),
       "it is UTF-16 text (it starts with the byte-order mark FF FE), not UTF-8; not read"},
      {"two marks", "\xEF\xBB\xBF\xEF\xBB\xBFk=1\n",
       "it starts with two byte-order marks (EF BB BF, then EF BB BF), not plain UTF-8 text; not read"},
      {"UTF-8 with its mark", "\xEF\xBB\xBFk=1\n", nullptr},
      {"UTF-8", "k=1\n", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file("text.ini");
    std::ofstream(path, std::ios::binary) << c.bytes;
    FileReadError e;
    FILE* f = file_open_text(path.c_str(), &e, 1 << 20);
    std::string out = "old";
    const bool read = file_read_text(path.c_str(), &out, 1 << 20, &e);
    if (!c.said) {
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(std::fgetc(f), static_cast<unsigned char>(c.bytes[0]));
      std::fclose(f);
      EXPECT_TRUE(read);
      EXPECT_EQ(out, c.bytes);
      continue;
    }
    EXPECT_EQ(f, nullptr);
    EXPECT_FALSE(read);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(e.refused());
    EXPECT_FALSE(e.missing());
    EXPECT_EQ(std::string(e.reason()), c.said);
    // Plain reads take the bytes as they are.
    EXPECT_TRUE(file_read_all(path.c_str(), &out, 1 << 20, &e));
    EXPECT_EQ(out, c.bytes);
  }
}

// A file whose bytes do not fit in the memory the process may use is a failed
// read, not the end of the program. Shown in a child held to 512 MiB of
// address space (a sanitizer's own reservations do not fit in that).
TEST(FileRead, AFileLargerThanMemoryIsAFailedReadNotACrash) {
  if (!vxm_test::kSmallMemoryWorks) GTEST_SKIP() << "the address-space limit does not fit a sanitizer's reservations";
  ScratchDir dir;
  const std::string huge = dir.file("huge.bin");
  std::ofstream(huge, std::ios::binary) << "";
  ASSERT_EQ(truncate(huge.c_str(), off_t(3) << 30), 0);
  EXPECT_EQ(vxm_test::in_small_memory([&] {
              std::string out;
              FileReadError e;
              const bool read = file_read_all(huge.c_str(), &out, SIZE_MAX, &e);
              return read ? 11 : e.code == ENOMEM ? 0 : 12;
            }),
            "");
}

// Streams (logs, dumps, captures) refuse the same paths without waiting for
// a reader of a FIFO, and leave them in place; a regular file is emptied or
// appended to, through a link too.
TEST(FileStream, RefusesWhatIsNotARegularFileAndWritesRegularOnes) {
  ScratchDir dir;
  for (const auto& c : vxm_test::special_cases()) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(std::string("s_") + std::to_string(int(c.kind)));
    SpecialFile special(path, c.kind);
    ASSERT_TRUE(special.ok());
    for (bool append : {false, true}) {
      FileWriteError e;
      EXPECT_EQ(file_open_stream(path.c_str(), append, &e), nullptr);
      EXPECT_NE(e.refused_type, 0u);
      EXPECT_EQ(std::string(e.reason()), std::string(c.words) + "; left untouched");
    }
    EXPECT_TRUE(SpecialFile::still_there(path, c.kind));
  }

  const std::string file = dir.file("log.txt");
  std::ofstream(file, std::ios::binary) << "old";
  ASSERT_EQ(symlink("log.txt", dir.file("to_log").c_str()), 0);
  struct Case {
    bool append;
    const char* expect;
  } const cases[] = {{true, "oldmore"}, {false, "more"}};
  for (const Case& c : cases) {
    std::ofstream(file, std::ios::binary) << "old";
    FILE* f = file_open_stream(dir.file("to_log").c_str(), c.append);
    ASSERT_NE(f, nullptr);
    std::fputs("more", f);
    std::fclose(f);
    std::string out;
    ASSERT_TRUE(file_read_all(file.c_str(), &out, 100));
    EXPECT_EQ(out, c.expect);
  }
  struct stat st;
  EXPECT_EQ(lstat(dir.file("to_log").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  FileWriteError e;
  EXPECT_EQ(file_open_stream(dir.file("no/such/folder").c_str(), false, &e), nullptr);
  EXPECT_EQ(e.code, ENOENT);
}

}  // namespace VXM_TEST_FILE
}  // namespace
