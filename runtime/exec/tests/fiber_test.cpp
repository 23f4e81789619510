// Fiber layer and the game fiber's life.
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "exec_test_support.h"
#include "runtime/exec/evidence.h"
#include "runtime/exec/exec_sections.h"
#include "tests/support/scratch_dir.h"

namespace {
namespace VXM_TEST_FILE {

class FiberTest : public ExecTest {};

int g_progress = 0;
// Each resume increments a counter kept on the fiber's own stack and copies it to g_progress
// before switching back to the thread; because local lives on that stack, restoring a snapshot
// rolls it back.
void counting_entry(void*) {
  int local = 0;
  for (;;) {
    ++local;
    g_progress = local;
    fiber_switch(fiber_convert_thread());
  }
}

// Converting twice gives the same Fiber, and switching to the running fiber or to null leaves
// fiber_current unchanged.
TEST_F(FiberTest, ConvertIsIdempotentAndSwitchToSelfDoesNothing) {
  Fiber* t = fiber_convert_thread();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(fiber_convert_thread(), t);
  EXPECT_EQ(fiber_current(), t);
  fiber_switch(t);
  fiber_switch(nullptr);
  EXPECT_EQ(fiber_current(), t);
}

TEST_F(FiberTest, CreatedFiberHasGuardedStackOfTheRequestedSize) {
  fiber_convert_thread();
  errno = 0;
  // With no entry function the call returns null and the test expects errno to be EINVAL.
  EXPECT_EQ(fiber_create(1 << 16, 0, nullptr, nullptr), nullptr);
  EXPECT_EQ(errno, EINVAL);  // a null result always says why
  Fiber* f = fiber_create(100000, 0, counting_entry, nullptr);
  ASSERT_NE(f, nullptr);
  uintptr_t lo = 0, hi = 0;
  ASSERT_EQ(fiber_bounds(f, &lo, &hi), 0);
  // The stack is at least the 100000 bytes asked for and a whole number of 4096-byte pages, so at
  // least 25 pages, 102400 bytes.
  EXPECT_GE(hi - lo, 100000u);
  EXPECT_EQ((hi - lo) % 4096, 0u);
  // The bytes just below the stack are the guard: touching them faults.
  EXPECT_DEATH({ *reinterpret_cast<volatile char*>(lo - 1) = 1; }, "");
  fiber_destroy(f);
}

TEST_F(FiberTest, SwitchResumesWhereTheFiberYielded) {
  fiber_convert_thread();
  Fiber* f = fiber_create(64 * 1024, 0, counting_entry, nullptr);
  g_progress = 0;
  // The first switch starts counting_entry, which runs to its first switch back: g_progress is 1
  // and the fiber is Suspended.
  fiber_switch(f);
  EXPECT_EQ(g_progress, 1);
  EXPECT_EQ(fiber_state(f), FiberState::Suspended);
  fiber_switch(f);
  fiber_switch(f);
  EXPECT_EQ(g_progress, 3);
  fiber_destroy(f);
}

TEST_F(FiberTest, SnapshotRestoreResumesAtTheSnapshotPoint) {
  fiber_convert_thread();
  Fiber* f = fiber_create(64 * 1024, 0, counting_entry, nullptr);
  g_progress = 0;
  fiber_switch(f);  // local = 1
  // The bound is the exact saved size: one byte less makes save return 0, while the full buffer
  // makes it return bound itself.
  size_t bound = fiber_snapshot_bound(f);
  ASSERT_GT(bound, FIBER_SNAPSHOT_HEADER);
  std::vector<uint8_t> snap(bound);
  EXPECT_EQ(fiber_snapshot_save(f, snap.data(), snap.size() - 1), 0u) << "too small";
  ASSERT_EQ(fiber_snapshot_save(f, snap.data(), snap.size()), bound);
  fiber_switch(f);
  fiber_switch(f);  // local = 3
  EXPECT_EQ(g_progress, 3);
  // Loading the record taken at local = 1 restores the stack contents, so the next resume reaches
  // 2, not 4.
  ASSERT_EQ(fiber_snapshot_load(f, snap.data(), snap.size()), 0);
  fiber_switch(f);
  EXPECT_EQ(g_progress, 2) << "the restored frame continues from local = 1";
  fiber_destroy(f);
}

TEST_F(FiberTest, SnapshotLoadRefusesForeignOrDamagedRecords) {
  fiber_convert_thread();
  Fiber* a = fiber_create(64 * 1024, 0, counting_entry, nullptr);
  Fiber* b = fiber_create(64 * 1024, 0, counting_entry, nullptr);
  fiber_switch(a);
  fiber_switch(b);
  std::vector<uint8_t> snap(fiber_snapshot_bound(a));
  ASSERT_GT(fiber_snapshot_save(a, snap.data(), snap.size()), 0u);
  g_progress = 0;
  // A record saved from a is refused by b with -3, and b must be untouched: it had run once, so
  // its next resume reaches 2.
  EXPECT_EQ(fiber_snapshot_load(b, snap.data(), snap.size()), -3);
  fiber_switch(b);
  EXPECT_EQ(g_progress, 2) << "b was left as it was";

  // Each case overwrites one field of a valid record at a byte offset (4 bytes wide at offset 0, 8
  // elsewhere), and expected is the code load must return.
  struct Case {
    const char* what;
    size_t offset;
    uint64_t value;
    int expected;
  } cases[] = {
      {"magic", 0, 0x12345678, -2},
      {"context size", 40, 32, -2},
      {"start below the stack", 24, 0x10, -4},
      {"resume address", 48 + 56, 0x401000, -2},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = snap;
    size_t width = c.offset == 0 ? 4 : 8;
    std::memcpy(bad.data() + c.offset, &c.value, width);
    EXPECT_EQ(fiber_snapshot_load(a, bad.data(), bad.size()), c.expected) << c.what;
  }
  // Length is checked apart from content: 100 bytes and one byte short of the saved size both give
  // -2, and a null buffer gives -1.
  EXPECT_EQ(fiber_snapshot_load(a, snap.data(), 100), -2) << "shorter than the header";
  EXPECT_EQ(fiber_snapshot_load(a, snap.data(), snap.size() - 1), -2) << "size disagrees with length";
  EXPECT_EQ(fiber_snapshot_load(a, nullptr, 0), -1);
  fiber_destroy(a);
  fiber_destroy(b);
}

// EXPECT_DEATH runs the body in a child process, so the static fiber and the failed switch do not
// affect the rest of this test run.
TEST_F(FiberTest, SwitchBetweenTwoCreatedFibersIsFatal) {
  EXPECT_DEATH(
      {
        fiber_convert_thread();
        static Fiber* other = fiber_create(64 * 1024, 0, counting_entry, nullptr);
        Fiber* f = fiber_create(64 * 1024, 0, [](void*) { fiber_switch(other); }, nullptr);
        fiber_switch(f);
      },
      "\\[fiber\\] FATAL: unsupported switch \\(only thread <-> created fiber\\)");
}

TEST_F(FiberTest, OperationsOnTheRunningFiberAreFatal) {
  EXPECT_DEATH(
      {
        fiber_convert_thread();
        Fiber* f = fiber_create(64 * 1024, 0, [](void*) { fiber_reset(fiber_current(), counting_entry, nullptr); },
                                nullptr);
        fiber_switch(f);
      },
      "\\[fiber\\] FATAL: fiber_reset on the currently running fiber");
}

// An entry that returns is fatal; entries here must loop, as counting_entry and
// FiberHarness::entry do.
TEST_F(FiberTest, ReturningEntryIsFatal) {
  EXPECT_DEATH(
      {
        fiber_convert_thread();
        Fiber* f = fiber_create(64 * 1024, 0, [](void*) {}, nullptr);
        fiber_switch(f);
      },
      "fiber entry returned \\(it is contracted to loop forever\\)");
}

// Calls the check from one fixed depth so that its own stack position is the
// same every time.
[[gnu::noinline]] std::string stack_check_output(uintptr_t base) {
  // Sets the base to measure from, then captures what glue_stack_check writes to stderr so the
  // caller can read its used= value.
  g_exec.stack_base = base;
  testing::internal::CaptureStderr();
  glue_stack_check("cycle-budget");
  return testing::internal::GetCapturedStderr();
}

// Calibrates first: with a base 4 MiB above a local, subtracting the reported used value from that
// base gives the check's own stack position, check_sp. Later bases are set relative to check_sp so
// used equals the offset exactly: 1048575 reports nothing, 1048576 reports and records 1 MiB in
// stack_reported, and the next report needs 2097152.
TEST_F(FiberTest, StackCheckReportsEachFurtherMegabyte) {
  volatile char here = 0;
  uintptr_t probe_base = reinterpret_cast<uintptr_t>(&here) + 4 * 1048576;
  g_exec.stack_reported = 0;
  std::string first = stack_check_output(probe_base);
  size_t at = first.find("used=");
  ASSERT_NE(at, std::string::npos) << first;
  size_t used = std::strtoull(first.c_str() + at + 5, nullptr, 10);
  uintptr_t check_sp = probe_base - used;  // where the check's own marker lives

  // Cleared so the first megabyte counts as not yet reported.
  g_exec.stack_reported = 0;
  EXPECT_EQ(stack_check_output(check_sp + 1048575), "");
  EXPECT_NE(stack_check_output(check_sp + 1048576).find("[STACK] reason=cycle-budget used=1048576 "),
            std::string::npos);
  EXPECT_EQ(g_exec.stack_reported, 1048576u);
  EXPECT_EQ(stack_check_output(check_sp + 2097151), "");
  EXPECT_NE(stack_check_output(check_sp + 2097152).find("used=2097152"), std::string::npos);
  // Puts stack_base back to 0 so the probe base does not stay in the shared state.
  g_exec.stack_base = 0;
}

// The game fiber proper, on a synthetic ROM and a one-routine table.
uint32_t g_reset_sr = 0, g_reset_sp = 0;
int g_reset_runs = 0, g_restart_runs = 0;
// Captures SR and A7 as glue set them when the reset entry begins, for the test to check.
void fake_reset() {
  ++g_reset_runs;
  g_reset_sr = g_machine.cpu.sr;
  g_reset_sp = g_machine.cpu.a[7];
}
void fake_restart_target() { ++g_restart_runs; }
// The reset entry at $000208 and a restart target at $000400; dispatch_set_table is given the
// count 2 to match.
const DispatchEntry kGameTable[] = {{0x000208, fake_reset}, {0x000400, fake_restart_target}};

class GameFiberTest : public ExecTest {
 protected:
  void SetUp() override {
    ExecTest::SetUp();
    // Static, so one scratch directory serves every test of this fixture; it becomes the
    // executable directory, so interp_fallbacks.log is looked for there.
    static const vxm_test::ScratchDir dir("vxm_exec_fiber");  // removed at exit
    exec_set_exe_dir(dir.path().c_str());
    dispatch_set_table(kGameTable, 2);
    // Park the harness's fiber: glue_init makes its own.
    if (g_exec.game_fiber) {
      fiber_destroy(g_exec.game_fiber);
      g_exec.game_fiber = nullptr;
    }
    g_reset_runs = g_restart_runs = 0;
    unsetenv("GENESIS_FORCE_INTERP");
  }
  void TearDown() override {
    glue_shutdown();
    ExecTest::TearDown();
  }
  void init_with_rom() {
    // A 0x400-byte ROM of zeros except its first long word, which gives the initial stack pointer;
    // glue_init's stderr is kept in init_log_ for later checks.
    std::vector<uint8_t> rom(0x400, 0);
    rom[0] = 0x00;
    rom[1] = 0xFF;
    rom[2] = 0xFE;
    rom[3] = 0x00;  // initial SSP $00FFFE00
    testing::internal::CaptureStderr();
    const bool started = glue_init(rom.data(), rom.size());
    init_log_ = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(started) << init_log_;
  }
  std::string init_log_;
};

// One 488 slice runs the reset entry once with SR 0x2700 and A7 taken from ROM bytes 0..3; because
// fake_reset returns, glue logs the unexpected return and the fiber parks, so a second slice runs
// nothing new.
TEST_F(GameFiberTest, FirstSliceRunsTheResetEntryThenParks) {
  init_with_rom();
  // 33554432 bytes is 32 MiB.
  EXPECT_NE(init_log_.find("[fiber] game stack 33554432 bytes"), std::string::npos) << init_log_;
  testing::internal::CaptureStderr();
  glue_run_slice(488);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(g_reset_runs, 1);
  EXPECT_EQ(g_reset_sr, 0x2700u);
  EXPECT_EQ(g_reset_sp, 0x00FFFE00u);
  EXPECT_NE(log.find("[GAME] TST entry point returned unexpectedly!"), std::string::npos);
  EXPECT_EQ(glue_yield_reason(), YIELD_PARKED);
  glue_run_slice(488);
  EXPECT_EQ(g_reset_runs, 1);
}

// An interp_fallbacks.log beside the program is removed at start by the rule
// every replaced file follows: through a link the file it leads to goes and
// the link stays; a FIFO or a folder at that name stays, and one line says so.
TEST_F(GameFiberTest, StartRemovesAnOldFallbackLogByTheFileRules) {
  // Every case uses this one path; the end of each pass removes what remains there so the next
  // case starts with nothing at the name.
  const std::string log = exec_exe_path("interp_fallbacks.log");
  vxm_test::ScratchDir far("vxm_exec_fallback_log");
  const std::string linked = far.file("kept_log.txt");
  struct Case {
    const char* name;
    const char* refusal;  // the reason said, null when nothing is said
  } const cases[] = {
      {"file", nullptr},
      {"link", nullptr},
      {"nothing", nullptr},
      {"FIFO", "it is a FIFO, not a regular file; left untouched"},
      {"folder", "it is a directory, not a regular file; left untouched"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string kind = c.name;
    if (kind == "file") std::ofstream(log) << "stale";
    if (kind == "link") {
      std::ofstream(linked) << "stale";
      std::filesystem::create_symlink(linked, log);
    }
    if (kind == "FIFO") {
      ASSERT_EQ(mkfifo(log.c_str(), 0600), 0);
    }
    if (kind == "folder") std::filesystem::create_directory(log);
    init_with_rom();
    glue_shutdown();
    // The expected line for the two refusals; in the other cases no removal message may appear at
    // all.
    const std::string said = c.refusal ? "glue: could not remove " + log + ": " + c.refusal + "\n" : "";
    EXPECT_EQ(init_log_.find("could not remove") == std::string::npos, said.empty()) << init_log_;
    if (!said.empty()) {
      EXPECT_NE(init_log_.find(said), std::string::npos) << init_log_;
    }
    // What stays at the name afterwards.
    const mode_t stays = kind == "link" ? S_IFLNK : kind == "FIFO" ? S_IFIFO : kind == "folder" ? S_IFDIR : 0;
    struct stat st;
    // lstat does not follow links, so a kept link reads as S_IFLNK; when nothing is left the
    // result is 0, as expected for the file and nothing cases.
    EXPECT_EQ(lstat(log.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0, stays);
    // In the link case the linked-to file in the other directory must be gone; the other cases
    // never create it.
    EXPECT_FALSE(std::filesystem::exists(linked));
    std::filesystem::remove(log);
  }
}

// A value of 0 does not force the interpreter: the reset entry runs as translated code and no
// interpreter request is recorded.
TEST_F(GameFiberTest, ForceInterpSetToZeroStillRunsTheTranslatedEntry) {
  setenv("GENESIS_FORCE_INTERP", "0", 1);
  init_with_rom();
  testing::internal::CaptureStderr();
  glue_run_slice(488);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(g_reset_runs, 1);
  EXPECT_TRUE(interp_script().calls.empty());
  unsetenv("GENESIS_FORCE_INTERP");
}

TEST_F(GameFiberTest, ForceInterpDrivesTheInterpreterFromTheResetVector) {
  setenv("GENESIS_FORCE_INTERP", "1", 1);
  init_with_rom();
  // Written after glue_init; the test expects the start PC to be read from offset 4 when the slice
  // runs.
  put_rom32(4, 0x000300);
  interp_script().status = 1;
  interp_script().bad_pc = 0x000300;
  // The recorded step returns status 1, so glue logs a halt at $000300 and fake_reset never runs.
  testing::internal::CaptureStderr();
  glue_run_slice(488);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(g_reset_runs, 0);
  ASSERT_EQ(interp_script().calls.size(), 1u);
  EXPECT_EQ(interp_script().calls[0], std::make_pair('s', 0x000300u));
  EXPECT_NE(log.find("[FORCE_INTERP] HALT st=1 at PC=$000300"), std::string::npos) << log;
  unsetenv("GENESIS_FORCE_INTERP");
}

// The restart clears cycle_debt, frame_cycles and dispatch_chain at once; the next slice runs
// $000400 with A7 0xFFFFFF00, not the ROM's initial SSP, and logs that the routine returned.
TEST_F(GameFiberTest, RestartRunsTheGivenAddressOnAFreshStack) {
  init_with_rom();
  testing::internal::CaptureStderr();
  glue_run_slice(488);
  // Nonzero values that the restart must clear.
  g_exec.cycle_debt = 900;
  g_machine.frame_cycles = 1234;
  glue_restart_game_fiber(0x000400);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("[fiber] restarted game fiber at $000400"), std::string::npos);
  EXPECT_EQ(g_exec.cycle_debt, 0u);
  EXPECT_EQ(g_machine.frame_cycles, 0u);
  EXPECT_EQ(g_exec.dispatch_chain, nullptr);
  testing::internal::CaptureStderr();
  glue_run_slice(488);
  log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(g_restart_runs, 1);
  EXPECT_EQ(g_machine.cpu.a[7], 0xFFFFFF00u);
  EXPECT_NE(log.find("[GAME] TST resume/dispatch returned unexpectedly!"), std::string::npos);
}

// The game's stack cannot be had (an address-space limit, no memory): the
// start says which and why in one line and does nothing else, no evidence
// session counted, no file removed; with memory back, the next start works.
TEST_F(GameFiberTest, AStackThatCannotBeMadeStartsNothingAndSaysWhy) {
  struct Case {
    const char* name;
    int error;
  } cases[] = {
      {"address space used up", ENOMEM},
      {"mapping refused", EPERM},
  };
  // Static so the lambda, which captures nothing, can read the current case's error when passed to
  // fiber_set_memory_mapper.
  static int g_error = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const vxm_test::ScratchDir dir("vxm_exec_nostack");
    exec_set_exe_dir(dir.path().c_str());
    evidence_reset_for_test();  // evidence_start would write its files into dir
    const std::string kept = dir.file("interp_fallbacks.log");
    { std::ofstream(kept) << "from the last run\n"; }
    g_error = c.error;
    // Every mapping request fails with the case's errno; the mapper is removed right after
    // glue_init so the second start in this pass gets real memory.
    fiber_set_memory_mapper([](size_t) -> void* {
      errno = g_error;
      return nullptr;
    });
    testing::internal::CaptureStderr();
    EXPECT_FALSE(glue_init(std::vector<uint8_t>(0x400, 0).data(), 0x400));
    const std::string log = testing::internal::GetCapturedStderr();
    fiber_set_memory_mapper(nullptr);
    EXPECT_EQ(log, std::string("[fiber] cannot start the game: its 32 MiB stack could not be made: ") +
                       std::strerror(c.error) + "\n");
    EXPECT_EQ(g_exec.game_fiber, nullptr);
    EXPECT_EQ(glue_game_fiber_started(), 0u);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename());
    // The directory holds only the old log: the failed start wrote no evidence files and did not
    // remove the log.
    EXPECT_EQ(names, std::vector<std::string>{"interp_fallbacks.log"});

    // With the mapper gone, a normal start makes the 32 MiB stack and removes the old log.
    init_with_rom();
    EXPECT_NE(init_log_.find("[fiber] game stack 33554432 bytes"), std::string::npos) << init_log_;
    EXPECT_NE(g_exec.game_fiber, nullptr);
    EXPECT_FALSE(std::filesystem::exists(kept));
    glue_shutdown();
    evidence_reset_for_test();  // the files it knows are in dir, about to go
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;

namespace {
namespace VXM_TEST_FILE {
// Zeroing the lowest word of the fiber's stack and then switching away must be reported as an
// overflow and end the process.
TEST_F(FiberTest, YieldWithADamagedStackBottomIsFatal) {
  EXPECT_DEATH(
      {
        fiber_convert_thread();
        Fiber* f = fiber_create(64 * 1024, 0,
                                [](void*) {
                                  uintptr_t lo = 0;
                                  fiber_bounds(fiber_current(), &lo, nullptr);
                                  *reinterpret_cast<volatile uint64_t*>(lo) = 0;  // what an overflow would do
                                  fiber_switch(fiber_convert_thread());
                                },
                                nullptr);
        fiber_switch(f);
      },
      "coroutine stack overflow, try increasing the stack size(.|\n)*FATAL: Stack overflow");
}
}  // namespace VXM_TEST_FILE
}  // namespace
