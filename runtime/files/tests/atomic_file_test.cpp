#include "runtime/files/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/scratch_dir.h"

namespace {
namespace VXM_TEST_FILE {

using vxm_test::ScratchDir;
namespace fs = std::filesystem;

void write_text(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::set<std::string> names_in(const std::string& dir) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
  return out;
}

struct FaultCleaner {
  ~FaultCleaner() { atomic_file_set_fault_for_test(nullptr); }
};

struct FailureCase {
  const char* name;
  FileWriteStep step;
  int code;
  size_t bytes_before;
  bool at_create;
};

class AtomicFileFailure : public ::testing::TestWithParam<FailureCase> {};

// Whatever step fails, the old file stays whole, nothing else is left in the
// folder, the error names the system's reason, and the next write works.
TEST_P(AtomicFileFailure, KeepsTheOldFileAndLeavesNothingBehind) {
  const FailureCase& c = GetParam();
  FaultCleaner cleaner;
  ScratchDir dir;
  const std::string file = dir.file("game.srm");
  write_text(file, "old save");
  FileWriteFault fault{c.step, c.code, "game.srm", c.bytes_before};
  atomic_file_set_fault_for_test(&fault);

  FileWriteError error;
  EXPECT_FALSE(atomic_file_write(file.c_str(), std::string(5000, 'n'), &error));
  EXPECT_EQ(error.code, c.code);
  EXPECT_EQ(error.at_create(), c.at_create);
  EXPECT_EQ(error.step, c.step);
  EXPECT_STREQ(error.reason(), strerror(c.code));
  EXPECT_EQ(read_text(file), "old save");
  EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"game.srm"});

  // The same through the stream.
  {
    AtomicFile streamed(file.c_str());
    fputs("new content", streamed.stream());
    EXPECT_FALSE(streamed.commit());
    EXPECT_EQ(streamed.error().code, c.code);
  }
  EXPECT_EQ(read_text(file), "old save");
  EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"game.srm"});

  atomic_file_set_fault_for_test(nullptr);
  EXPECT_TRUE(atomic_file_write(file.c_str(), "new save", &error));
  EXPECT_EQ(error.code, 0);
  EXPECT_EQ(read_text(file), "new save");
  EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"game.srm"});
}

INSTANTIATE_TEST_SUITE_P(
    Steps, AtomicFileFailure,
    ::testing::Values(FailureCase{"ReadOnlyFolder", FileWriteStep::Create, EROFS, 0, true},
                      FailureCase{"NoPermission", FileWriteStep::Create, EACCES, 0, true},
                      FailureCase{"DiskFullAtOnce", FileWriteStep::Write, ENOSPC, 0, false},
                      FailureCase{"DiskFullPartWay", FileWriteStep::Write, ENOSPC, 4096, false},
                      FailureCase{"QuotaPartWay", FileWriteStep::Write, EDQUOT, 1, false},
                      FailureCase{"SyncFails", FileWriteStep::Sync, EIO, 0, false},
                      FailureCase{"RenameFails", FileWriteStep::Rename, EXDEV, 0, false}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// Failures the system itself gives, whoever runs the test.
TEST(AtomicFile, RealFailuresLeaveNothingBehind) {
  ScratchDir dir;
  // A folder that is a regular file.
  write_text(dir.file("notadir"), "x");
  FileWriteError error;
  EXPECT_FALSE(atomic_file_write(dir.file("notadir/settings.ini").c_str(), "a", &error));
  EXPECT_EQ(error.code, ENOTDIR);
  EXPECT_TRUE(error.at_create());
  // The temporary name is taken by a folder.
  write_text(dir.file("s.ini"), "old");
  fs::create_directory(dir.file("s.ini.tmp"));
  EXPECT_FALSE(atomic_file_write(dir.file("s.ini").c_str(), "new", &error));
  EXPECT_EQ(error.code, EISDIR);
  EXPECT_EQ(read_text(dir.file("s.ini")), "old");
  // The target is a folder: the rename fails and the temporary file goes.
  fs::remove(dir.file("s.ini.tmp"));
  fs::create_directory(dir.file("folder"));
  write_text(dir.file("folder/inside"), "kept");
  EXPECT_FALSE(atomic_file_write(dir.file("folder").c_str(), "new", &error));
  EXPECT_EQ(error.code, EISDIR);
  EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"folder", "notadir", "s.ini"}));
  EXPECT_EQ(read_text(dir.file("folder/inside")), "kept");
  // No path at all.
  EXPECT_FALSE(atomic_file_write("", "a", &error));
  EXPECT_EQ(error.code, EINVAL);
}

TEST(AtomicFile, ReadOnlyFolderForOtherUsers) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders; the injected cases cover it";
  ScratchDir dir;
  write_text(dir.file("game.srm"), "old");
  chmod(dir.path().c_str(), 0500);
  FileWriteError error;
  bool ok = atomic_file_write(dir.file("game.srm").c_str(), "new", &error);
  chmod(dir.path().c_str(), 0700);
  EXPECT_FALSE(ok);
  EXPECT_EQ(error.code, EACCES);
  EXPECT_TRUE(error.at_create());
  EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"game.srm"});
}

TEST(AtomicFile, UncommittedContentLeavesNothing) {
  ScratchDir dir;
  const std::string file = dir.file("shot.png");
  {
    AtomicFile f(file.c_str());
    fputs("half a picture", f.stream());
    ASSERT_TRUE(f.stage());
    EXPECT_TRUE(fs::exists(file + ".tmp"));  // written, not yet in place
  }
  EXPECT_TRUE(names_in(dir.path()).empty());
}

TEST(AtomicFile, LinkSurvivesAndModeIsKept) {
  ScratchDir dir;
  fs::create_directory(dir.file("real"));
  write_text(dir.file("real/settings.ini"), "old");
  chmod(dir.file("real/settings.ini").c_str(), 0640);
  fs::create_symlink(dir.file("real/settings.ini"), dir.file("settings.ini"));
  ASSERT_TRUE(atomic_file_write(dir.file("settings.ini").c_str(), "new"));
  EXPECT_TRUE(fs::is_symlink(dir.file("settings.ini")));
  EXPECT_EQ(read_text(dir.file("real/settings.ini")), "new");
  struct stat st;
  ASSERT_EQ(stat(dir.file("real/settings.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(names_in(dir.file("real")), std::set<std::string>{"settings.ini"});
}

}  // namespace VXM_TEST_FILE
}  // namespace
