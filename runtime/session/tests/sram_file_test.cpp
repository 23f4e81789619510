/*
 * Drives the battery-save module through its public calls against a fresh temporary folder for
 * each test. sram_attach hands it the cartridge RAM buffer, and sram_load builds the save's path
 * from the ROM name and reads the file. sram_track is called once per frame and flushes after a
 * quiet spell, while sram_flush, sram_flush_latest and sram_report_unsaved cover explicit writes
 * and end-of-run writes. Every test attaches before it loads. Failures are injected either with
 * real file-system obstacles or through atomic_file_set_fault_for_test. Captured stderr is checked
 * for exact log lines and for how many times they appear.
 */
#include "runtime/session/sram_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>

#include "runtime/files/atomic_file.h"
#include "runtime/session/session_paths.h"
#include "test_support.h"
#include "tests/support/special_files.h"

using session_test::read_file;
using session_test::count_of;
using session_test::TempDir;
using session_test::write_file;

namespace {
namespace VXM_TEST_FILE {

// Fixture that points the session's executable folder at a new temporary directory, so every save
// path the module builds lands inside it.
class SramFileTest : public ::testing::Test {
 protected:
  // SetUp runs after dir_ is constructed, so the module's folder is always this test's own fresh
  // directory.
  void SetUp() override { session_set_exe_dir(dir_.path().c_str()); }
  TempDir dir_;
  // A 64-byte cartridge RAM, zeroed for each test; flushed saves must hold exactly 64 bytes, and
  // files of any other size count as wrong-sized.
  uint8_t sram_[64] = {0};
};

TEST_F(SramFileTest, NameFollowsTheRomBaseName) {
  sram_attach(sram_, sizeof sram_);
  testing::internal::CaptureStderr();
  // With no save present the load only notes it on stderr. The save name is the ROM's base name
  // with its last extension replaced, so 'My.Game.bin' gives 'My.Game.srm', not 'My.srm'.
  sram_load("/roms/My.Game.bin");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no save file yet"), std::string::npos);
  EXPECT_EQ(std::string(sram_path()), dir_.file("My.Game.srm"));
  sram_attach(sram_, sizeof sram_);
  // A name with no folder and no extension simply gets '.srm' added.
  sram_load("game");
  EXPECT_EQ(std::string(sram_path()), dir_.file("game.srm"));
  // Only '/' separates folders: a backslash is part of the ROM's name.
  sram_attach(sram_, sizeof sram_);
  sram_load("/roms/vex\\marrow.bin");
  EXPECT_EQ(std::string(sram_path()), dir_.file("vex\\marrow.srm"));
  sram_attach(sram_, sizeof sram_);
  // Here the last '/' comes after the backslash, so the whole folder part 'a\b' is dropped.
  sram_load("/roms/a\\b/game.bin");
  EXPECT_EQ(std::string(sram_path()), dir_.file("game.srm"));
}

// sram_track(frame) counts frames from the last change: a change seen at frame 100 stays dirty
// through 129 and is flushed at 130, 30 frames later.
TEST_F(SramFileTest, LoadsMatchingFileAndFlushesThirtyFramesAfterTheLastChange) {
  write_file(dir_.file("g.srm"), std::string(64, 'A'));
  sram_attach(sram_, sizeof sram_);
  sram_load("g.bin");
  EXPECT_EQ(sram_[10], 'A');
  sram_[0] = 'B';
  sram_track(100);
  EXPECT_EQ(sram_dirty(), 1);
  // Frames 101 to 129 bring no further change; fewer than 30 frames have passed, so the file must
  // still hold 'A'.
  for (uint32_t f = 101; f <= 129; ++f) sram_track(f);
  EXPECT_EQ(sram_dirty(), 1);
  EXPECT_EQ(read_file(dir_.file("g.srm"))[0], 'A');
  testing::internal::CaptureStderr();
  sram_track(130);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("[SRAM] flushed 64 bytes"), std::string::npos);
  EXPECT_EQ(sram_dirty(), 0);
  EXPECT_EQ(read_file(dir_.file("g.srm"))[0], 'B');
  // No temporary file may remain in the folder after a successful flush.
  EXPECT_FALSE(vxm_test::temporary_file_left(dir_.path()));
}

// A change on every frame keeps restarting the 30-frame quiet count, so nothing is written during
// play and the RAM stays dirty until an explicit flush.
TEST_F(SramFileTest, SramChangingEveryFrameIsNotWrittenDuringPlay) {
  sram_attach(sram_, sizeof sram_);
  sram_load("g.bin");
  for (uint32_t f = 1; f < 200; ++f) {
    sram_[0] = static_cast<uint8_t>(f);
    sram_track(f);
  }
  EXPECT_FALSE(std::filesystem::exists(dir_.file("g.srm")));
  EXPECT_EQ(sram_dirty(), 1);
}

TEST_F(SramFileTest, WrongSizedSaveIsKeptAsBackupAtFirstFlush) {
  // 63 bytes against a 64-byte RAM: the load refuses the file, leaves the RAM zeroed and does not
  // touch the file.
  write_file(dir_.file("g.srm"), std::string(63, 'Z'));
  sram_attach(sram_, sizeof sram_);
  testing::internal::CaptureStderr();
  sram_load("g.bin");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("IGNORING"), std::string::npos);
  EXPECT_EQ(sram_[0], 0);
  EXPECT_EQ(read_file(dir_.file("g.srm")), std::string(63, 'Z'));  // untouched until a flush
  // The first flush moves the wrong-sized file to g.srm.bak before it writes the full 64 bytes.
  ASSERT_EQ(sram_flush(), 1);
  EXPECT_EQ(read_file(dir_.file("g.srm.bak")), std::string(63, 'Z'));
  EXPECT_EQ(read_file(dir_.file("g.srm")).size(), 64u);
}

// Backup names are tried in order: .bak, .bak1, .bak2 and so on, skipping any that exist. With
// .bak and .bak2 already taken, the three saves land in .bak1, .bak3 and .bak4.
TEST_F(SramFileTest, LaterWrongSizedSavesTakeTheNextFreeBackupName) {
  write_file(dir_.file("g.srm.bak"), "first");
  write_file(dir_.file("g.srm.bak2"), "already taken");
  // Each round writes a short save, attaches, loads it as wrong-sized and flushes, which moves it
  // aside. stderr is captured only to keep the output quiet.
  for (const char* save : {"second", "third", "fourth"}) {
    write_file(dir_.file("g.srm"), save);
    sram_attach(sram_, sizeof sram_);
    testing::internal::CaptureStderr();
    sram_load("g.bin");
    ASSERT_EQ(sram_flush(), 1);
    testing::internal::GetCapturedStderr();
  }
  EXPECT_EQ(read_file(dir_.file("g.srm.bak")), "first");
  EXPECT_EQ(read_file(dir_.file("g.srm.bak1")), "second");
  EXPECT_EQ(read_file(dir_.file("g.srm.bak2")), "already taken");
  EXPECT_EQ(read_file(dir_.file("g.srm.bak3")), "third");
  EXPECT_EQ(read_file(dir_.file("g.srm.bak4")), "fourth");
  EXPECT_EQ(read_file(dir_.file("g.srm")).size(), 64u);
}

TEST_F(SramFileTest, NoSramMeansNoFileAndNoOutput) {
  // Attaching a null buffer of size zero switches the module off: load and flush do nothing, print
  // nothing, and tracking reports off.
  sram_attach(nullptr, 0);
  testing::internal::CaptureStderr();
  sram_load("g.bin");
  EXPECT_EQ(sram_flush(), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(sram_tracking(), 0);
}

// A failed flush keeps the RAM dirty so a later frame can retry it, and sram_report_unsaved names
// the save as unwritten.
TEST_F(SramFileTest, FailedFlushStaysDirty) {
  sram_attach(sram_, sizeof sram_);
  sram_load("g.bin");
  sram_[3] = 9;
  sram_track(1);
  // A folder where the save goes: refused, and left as it is.
  std::filesystem::create_directory(dir_.file("g.srm"));
  testing::internal::CaptureStderr();
  EXPECT_EQ(sram_flush(), 0);
  EXPECT_EQ(sram_report_unsaved(), 1);
  // The same reason appears both in the flush's failure line and in the end-of-run report.
  const std::string why = "it is a directory, not a regular file; left untouched";
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("[SRAM] flush failed to open " + dir_.file("g.srm") + ": " + why + "\n"), std::string::npos) << log;
  EXPECT_NE(log.find("[SRAM] the battery save was not written: " + dir_.file("g.srm") + " (" + why + ")"),
            std::string::npos)
      << log;
  EXPECT_EQ(sram_dirty(), 1);
  EXPECT_TRUE(std::filesystem::is_directory(dir_.file("g.srm")));
  EXPECT_TRUE(std::filesystem::is_empty(dir_.file("g.srm")));
}

// Names of the entries directly inside dir, used to check that no backup or temporary file
// appeared.
std::set<std::string> names_in(const std::string& dir) {
  std::set<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) out.insert(e.path().filename().string());
  return out;
}

// A run that ends on a fatal trap skips the shutdown: the save is written
// then, changes since the last tracked frame included, or named as lost.
TEST_F(SramFileTest, AbnormalExitWritesTheSaveOrNamesIt) {
  // Each case chooses whether the RAM changes after the last tracked frame, whether a later frame
  // is tracked, and whether the write fails. lost is the expected result of sram_report_unsaved.
  struct Case {
    const char* name;
    bool change, track, fail;
    int lost;
    const char* line;  // expected in the output ("" for no output at all)
    char on_disk;
  } cases[] = {
      {"unchanged", false, false, false, 0, "", 'A'},
      {"changed since the last tracked frame", true, false, false, 0, "[SRAM] flushed 64 bytes to ", 'B'},
      {"changed and tracked", true, true, false, 0, "[SRAM] flushed 64 bytes to ", 'B'},
      {"write fails", true, false, true, 1, "[SRAM] the battery save was not written: ", 'A'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string srm = dir_.file("g.srm");
    write_file(srm, std::string(64, 'A'));
    sram_attach(sram_, sizeof sram_);
    testing::internal::CaptureStderr();
    sram_load("g.bin");
    // Frame 1 is tracked right after the load, so the RAM matches the save before the case changes
    // anything.
    sram_track(1);
    testing::internal::GetCapturedStderr();
    // Without the frame-2 track, sram_flush_latest must still write a change made after the last
    // tracked frame.
    if (c.change) sram_[0] = 'B';
    if (c.track) sram_track(2);
    // The fault makes the write step for the file named g.srm fail with ENOSPC after 0 bytes. It
    // is armed only in the failing case and disarmed once the log is read.
    FileWriteFault fault{FileWriteStep::Write, ENOSPC, "g.srm", 0};
    if (c.fail) atomic_file_set_fault_for_test(&fault);
    testing::internal::CaptureStderr();
    sram_flush_latest();
    EXPECT_EQ(sram_report_unsaved(), c.lost);
    const std::string log = testing::internal::GetCapturedStderr();
    atomic_file_set_fault_for_test(nullptr);
    if (c.line[0]) {
      EXPECT_NE(log.find(c.line + srm), std::string::npos) << log;
    } else {
      EXPECT_EQ(log, "");
    }
    EXPECT_EQ(read_file(srm)[0], c.on_disk);
    // Only g.srm may remain: no backup, since the save was the right size, and no temporary file,
    // even when the write fails.
    EXPECT_EQ(names_in(dir_.path()), std::set<std::string>{"g.srm"});
  }
  // With no RAM attached, sram_flush_latest returns 1, nothing is reported lost and nothing is
  // printed.
  sram_attach(nullptr, 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(sram_flush_latest(), 1) << "no battery save";
  EXPECT_EQ(sram_report_unsaved(), 0) << "no battery save";
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A save path that is not a regular file at start: one line says what it is,
// the game starts fresh, the flush refuses it once per streak, nothing claims
// it was written, and the end of the run names the save as lost.
TEST_F(SramFileTest, SavePathThatIsNotARegularFileIsNeverClaimedWritten) {
  // Each kind of special file gets its own folder, and the exe dir is switched for each case so
  // the cases never share a save path.
  for (const auto& c : vxm_test::special_cases()) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    session_set_exe_dir(dir.path().c_str());
    const std::string srm = dir.file("g.srm");
    vxm_test::SpecialFile special(srm, c.kind);
    ASSERT_TRUE(special.ok());
    memset(sram_, 0, sizeof sram_);
    sram_attach(sram_, sizeof sram_);
    testing::internal::CaptureStderr();
    sram_load("g.bin");
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "[SRAM] IGNORING " + srm + " \xE2\x80\x94 " + c.words + "; not read; starting fresh\n");
    sram_[0] = 1;
    testing::internal::CaptureStderr();
    // A hundred tracked frames pass the 30-frame quiet count. Together with the explicit
    // sram_flush after them, they print exactly one failure line for the streak.
    for (uint32_t f = 1; f <= 100; ++f) sram_track(f);
    EXPECT_EQ(sram_flush(), 0);
    EXPECT_EQ(sram_report_unsaved(), 1);
    log = testing::internal::GetCapturedStderr();
    const std::string why = std::string(c.words) + "; left untouched";
    EXPECT_EQ(log, "[SRAM] flush failed to open " + srm + ": " + why + "\n" +
                       "[SRAM] the battery save was not written: " + srm + " (" + why +
                       "); this run's changes to it are lost\n");
    // The special file must remain as it was, and no temporary file may be left beside it.
    EXPECT_TRUE(vxm_test::SpecialFile::still_there(srm, c.kind));
    EXPECT_FALSE(vxm_test::temporary_file_left(dir.path()));
  }
  sram_attach(nullptr, 0);
}

// A save that is there but cannot be read is someone's save all the same:
// the game starts fresh, and the first flush moves it aside, bytes unchanged,
// instead of writing over it. Checked as a user the file's mode shuts out.
TEST_F(SramFileTest, SaveThatCannotBeReadIsKeptAsBackup) {
  // A mode-0 save: a forked child loads it and must start fresh. Its flush must then rename the
  // unreadable file to .bak rather than write over it.
  const std::string srm = dir_.file("g.srm");
  write_file(srm, std::string(64, 'A'));
  ASSERT_EQ(chmod(srm.c_str(), 0), 0);
  // The folder is opened to everyone so the child can still create the new save and the backup
  // after it switches user.
  ASSERT_EQ(chmod(dir_.path().c_str(), 0777), 0);
  const std::string log_path = dir_.file("err.txt");
  // Runs in a forked child because switching away from root cannot be undone in the test process.
  // The child's exit code tells which step failed: 10 log, 11 user switch, 12 RAM not fresh, 13
  // flush.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child's stderr goes to a file that the parent reads after the child exits.
    const int log = open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (log < 0 || dup2(log, 2) < 0) _exit(10);
    // Only root ignores the file's mode, so a root run switches group and user first. setgid must
    // come before setuid, because after setuid the group can no longer be changed.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(11);
    sram_attach(sram_, sizeof sram_);
    sram_load("g.bin");
    if (sram_[0] != 0) _exit(12);
    sram_[0] = 'B';
    // _exit ends the child without running the test framework's exit handlers.
    _exit(sram_flush() == 1 ? 0 : 13);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  const std::string log = read_file(log_path);
  ASSERT_TRUE(WIFEXITED(status)) << log;
  ASSERT_EQ(WEXITSTATUS(status), 0) << log;
  EXPECT_NE(log.find("[SRAM] IGNORING " + srm + " \xE2\x80\x94 cannot read it: " + strerror(EACCES) +
                     "; starting fresh\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("[SRAM] moved the save that could not be read to " + srm + ".bak\n"), std::string::npos) << log;
  // Give the backup back its read permission so the parent can compare its bytes.
  chmod((srm + ".bak").c_str(), 0600);
  EXPECT_EQ(read_file(srm + ".bak"), std::string(64, 'A'));
  EXPECT_EQ(read_file(srm).substr(0, 1), "B");
}

// One injected failure: the write step that fails, its errno, how many bytes get through first,
// and the start of the single line expected for each streak.
struct SramFailure {
  const char* name;
  FileWriteStep step;
  int code;
  size_t bytes_before;
  const char* line;  // the start of the streak's one line
};

// TearDown disarms the fault even when a fatal assertion ends the test early, so the fault cannot
// leak into later tests.
class SramFailureTest : public SramFileTest, public ::testing::WithParamInterface<SramFailure> {
 protected:
  void TearDown() override { atomic_file_set_fault_for_test(nullptr); }
};

// A save that cannot be written is retried on every tracked frame, reported
// once per streak with the file and the system's reason, leaves the old save
// and nothing else on disk, and is written as soon as writing works again.
TEST_P(SramFailureTest, OneLinePerStreakAndTheOldSaveSurvives) {
  const SramFailure& c = GetParam();
  const std::string srm = dir_.file("g.srm");
  write_file(srm, std::string(64, 'A'));
  sram_attach(sram_, sizeof sram_);
  testing::internal::CaptureStderr();
  sram_load("g.bin");
  testing::internal::GetCapturedStderr();
  FileWriteFault fault{c.step, c.code, "g.srm", c.bytes_before};
  atomic_file_set_fault_for_test(&fault);

  sram_[0] = 'B';
  testing::internal::CaptureStderr();
  // 200 tracked frames retry the flush again and again, yet only the first failure of the streak
  // is printed.
  for (uint32_t f = 1; f <= 200; ++f) sram_track(f);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(count_of(log, "[SRAM]"), 1u) << log;
  EXPECT_NE(log.find(std::string(c.line) + srm + ": " + strerror(c.code) + "\n"), std::string::npos) << log;
  EXPECT_EQ(read_file(srm), std::string(64, 'A'));
  EXPECT_EQ(names_in(dir_.path()), std::set<std::string>{"g.srm"});
  EXPECT_EQ(sram_dirty(), 1);
  EXPECT_EQ(sram_unsaved(), 1);

  // The end of the run names the file and the reason.
  testing::internal::CaptureStderr();
  EXPECT_EQ(sram_report_unsaved(), 1);
  log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("[SRAM] the battery save was not written: " + srm + " (" + strerror(c.code) +
                     "); this run's changes to it are lost\n"),
            std::string::npos)
      << log;

  // Writing works again: the next tracked frame writes the save.
  atomic_file_set_fault_for_test(nullptr);
  testing::internal::CaptureStderr();
  // One tracked frame after the fault is cleared is enough: the dirty RAM is written at once
  // instead of waiting another 30 frames.
  sram_track(201);
  log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("[SRAM] flushed 64 bytes to " + srm), std::string::npos) << log;
  EXPECT_EQ(read_file(srm)[0], 'B');
  EXPECT_EQ(sram_unsaved(), 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(sram_report_unsaved(), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  // A later streak is reported again, once.
  atomic_file_set_fault_for_test(&fault);
  // A new change with the fault armed again starts a second streak, which prints its own single
  // line.
  sram_[0] = 'C';
  testing::internal::CaptureStderr();
  for (uint32_t f = 202; f <= 300; ++f) sram_track(f);
  log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(count_of(log, "[SRAM]"), 1u) << log;
  EXPECT_EQ(read_file(srm)[0], 'B');
  EXPECT_EQ(names_in(dir_.path()), std::set<std::string>{"g.srm"});
  // The file holds this run's earlier changes: only the latest are lost.
  testing::internal::CaptureStderr();
  EXPECT_EQ(sram_report_unsaved(), 1);
  log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("[SRAM] the battery save was not written: " + srm + " (" + strerror(c.code) +
                     "); the latest changes to it are lost\n"),
            std::string::npos)
      << log;
}

// Each instance fails at a different step. The create step fails with EROFS and logs "flush failed
// to open", while a write after 16 bytes failing with ENOSPC and a failed sync with EIO both log
// "atomic flush failed". The lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Failures, SramFailureTest,
    ::testing::Values(SramFailure{"ReadOnlyFolder", FileWriteStep::Create, EROFS, 0, "[SRAM] flush failed to open "},
                      SramFailure{"DiskFull", FileWriteStep::Write, ENOSPC, 16, "[SRAM] atomic flush failed: "},
                      SramFailure{"SyncFails", FileWriteStep::Sync, EIO, 0, "[SRAM] atomic flush failed: "}),
    [](const ::testing::TestParamInfo<SramFailure>& info) { return std::string(info.param.name); });

}  // namespace VXM_TEST_FILE
}  // namespace
