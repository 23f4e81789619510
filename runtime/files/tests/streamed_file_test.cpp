#include "runtime/files/atomic_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "tests/support/scratch_dir.h"

namespace {
namespace VXM_TEST_FILE {

using vxm_test::ScratchDir;

// A file-size limit for this process while it lives, with SIGXFSZ ignored as
// the program ignores it, so a write past the limit fails with EFBIG.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    old_signal_ = signal(SIGXFSZ, SIG_IGN);
    rlimit low = old_;
    low.rlim_cur = bytes;
    ok_ = setrlimit(RLIMIT_FSIZE, &low) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, old_signal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool ok() const { return ok_; }

 private:
  rlimit old_{};
  sighandler_t old_signal_ = SIG_DFL;
  bool ok_ = false;
};

// A log written line by line, each write checked as the per-frame logs check
// theirs, or not checked at all as a report written in one go is, so that
// only the close finds the failure: either way one line says which file and
// why, nothing is written after the failure, and the file keeps what fitted.
TEST(StreamedFile, AFailedWriteIsSaidOnceWithTheFileAndTheReason) {
  constexpr rlim_t LIMIT = 4000;
  constexpr int LINES = 1000;
  const char* const line = "F123 mode=0C vbl=01 cnt=0000 scrl=0000\n";
  enum class Target { Limited, Full, Fits };
  struct Case {
    const char* name;
    Target target;
    bool check_each_write;
    int reason;  // 0: nothing is said
  } const cases[] = {
      {"over the file-size limit, each write checked", Target::Limited, true, EFBIG},
      {"over the file-size limit, found by the close", Target::Limited, false, EFBIG},
      {"a full device, each write checked", Target::Full, true, ENOSPC},
      {"a full device, found by the close", Target::Full, false, ENOSPC},
      {"within the limit", Target::Fits, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    std::string path = dir.file("frames.log");
    StreamedFile log;
    if (c.target == Target::Full) {
      path = "/dev/full";
      std::FILE* full = std::fopen(path.c_str(), "w");
      if (!full) continue;  // not on this system
      log.adopt(full, "[frame-log]", path.c_str());
    } else {
      ASSERT_TRUE(log.open("[frame-log]", path.c_str(), false));
    }
    FileSizeLimit limit(c.target == Target::Fits ? LIMIT * 100 : LIMIT);
    ASSERT_TRUE(limit.ok());
    testing::internal::CaptureStderr();
    int written_after_failure = 0;
    for (int i = 0; i < LINES; ++i) {
      std::FILE* f = log.get();
      if (!f) continue;
      if (log.failed()) ++written_after_failure;
      if (c.check_each_write) {
        log.wrote(std::fputs(line, f) >= 0 && std::fflush(f) == 0);
      } else {
        std::fputs(line, f);
      }
    }
    const bool closed = log.close();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(written_after_failure, 0);
    EXPECT_EQ(log.get(), nullptr);
    if (!c.reason) {
      EXPECT_TRUE(closed);
      EXPECT_EQ(err, "");
      struct stat st;
      ASSERT_EQ(stat(path.c_str(), &st), 0);
      EXPECT_EQ(size_t(st.st_size), LINES * std::strlen(line));
      continue;
    }
    EXPECT_FALSE(closed);
    EXPECT_EQ(err, "[frame-log] could not write " + path + ": " + std::strerror(c.reason) +
                       "; it holds what was written before\n");
    if (c.target == Target::Limited) {
      struct stat st;
      ASSERT_EQ(stat(path.c_str(), &st), 0);
      EXPECT_EQ(rlim_t(st.st_size), LIMIT);
    }
  }
}

// A failed write whose own error is not known is said at the close, with
// the close's error when it has one, else as an input/output error.
TEST(StreamedFile, AFailureWithoutItsErrorIsSaidAtTheClose) {
  ScratchDir dir;
  const std::string path = dir.file("dump.s16");
  StreamedFile dump;
  ASSERT_TRUE(dump.open("[PREDRC]", path.c_str(), false));
  testing::internal::CaptureStderr();
  errno = 0;
  EXPECT_FALSE(dump.wrote(false));
  EXPECT_EQ(dump.get(), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(dump.close());
  EXPECT_FALSE(dump.close());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "[PREDRC] could not write " + path + ": " + std::strerror(EIO) + "; it holds what was written before\n");
}

}  // namespace VXM_TEST_FILE
}  // namespace
