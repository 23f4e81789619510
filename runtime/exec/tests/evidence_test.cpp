// Evidence files: accumulation across runs, build changes, other games.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "exec_test_support.h"
#include "runtime/exec/evidence.h"
#include "runtime/files/atomic_file.h"
#include "tests/support/scratch_dir.h"

namespace {
namespace VXM_TEST_FILE {

bool exists(const std::string& p) { return access(p.c_str(), F_OK) == 0; }
std::string slurp(const std::string& p) {
  std::ifstream in(p);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

class EvidenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    exec_set_exe_dir(dir_.path().c_str());
    unsetenv("GENESIS_EVIDENCE_FRESH");
  }
  void TearDown() override {
    evidence_reset_for_test();
    exec_set_exe_dir(nullptr);
  }
  // One "run": start, optional work, final flush, forget.
  std::string run(const char* game, const std::vector<uint8_t>& rom, void (*work)() = nullptr) {
    evidence_reset_for_test();
    testing::internal::CaptureStderr();
    evidence_start(game, "A Title, with [brackets]", rom.data(), rom.size());
    if (work) work();
    evidence_flush_all();
    return testing::internal::GetCapturedStderr();
  }
  std::string path(const std::string& name) const { return dir_.file(name); }
  vxm_test::ScratchDir dir_{"vxm_evidence"};
  std::vector<uint8_t> rom_a_ = {1, 2, 3, 4};
  std::vector<uint8_t> rom_b_ = {9, 9, 9, 9};
};

TEST_F(EvidenceTest, RunsOfOneBuildAccumulateInOneFile) {
  run("VXM", rom_a_, [] {
    EXPECT_EQ(evidence_add(EVIDENCE_DISPATCH_MISS, 0x01234, 17, "sp_ret $000ABC"), 1);
    EXPECT_EQ(evidence_add(EVIDENCE_DISPATCH_MISS, 0x01234, 18, nullptr), 0) << "already present";
    evidence_frame_tick();
  });
  std::string log = run("VXM", rom_a_, [] {
    EXPECT_EQ(evidence_count(EVIDENCE_DISPATCH_MISS), 1);
    EXPECT_EQ(evidence_add(EVIDENCE_DISPATCH_MISS, 0x05678, 3, nullptr), 1);
  });
  EXPECT_NE(log.find("[evidence] dispatch_misses.toml: 1 entries from 1 earlier session(s) of this build"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("session 2 of this build"), std::string::npos) << log;
  std::string text = slurp(path("dispatch_misses.toml"));
  EXPECT_NE(text.find("# sessions:       2\n"), std::string::npos) << text;
  EXPECT_NE(text.find("# frames:         1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  0x001234, # session 1 frame 17 sp_ret $000ABC\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  0x005678, # session 2 frame 3\n"), std::string::npos) << text;
  EXPECT_NE(text.find("# game:           VXM (A Title  with  brackets )"), std::string::npos) << text;
  EXPECT_NE(text.find("evidence_kind = \"dispatch_miss\"\n\n[functions]\nextra = [\n"), std::string::npos);
  for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
    EXPECT_EQ(e.path().extension(), ".toml") << "left behind: " << e.path();
}

TEST_F(EvidenceTest, AnotherRomStartsAFreshFileAndKeepsThePrevious) {
  run("VXM", rom_a_, [] { evidence_add(EVIDENCE_INTERIOR_LABEL, 0x2000, 1, nullptr); });
  std::string log = run("VXM", rom_b_);
  EXPECT_NE(log.find("[evidence] interior_label_misses.toml: written by a different build (exe="), std::string::npos)
      << log;
  EXPECT_NE(log.find("moved 1 entries to interior_label_misses.prev.toml"), std::string::npos);
  EXPECT_TRUE(exists(path("interior_label_misses.prev.toml")));
  std::string text = slurp(path("interior_label_misses.toml"));
  EXPECT_NE(text.find("# sessions:       1\n"), std::string::npos);
  EXPECT_EQ(text.find("0x002000"), std::string::npos);
  EXPECT_EQ(log.find("dispatch_misses.toml: written"), std::string::npos) << "empty sets are simply rewritten";
  EXPECT_FALSE(exists(path("dispatch_misses.prev.toml")));
}

TEST_F(EvidenceTest, FreshRequestRestartsEvenTheSameBuild) {
  run("VXM", rom_a_, [] { evidence_add(EVIDENCE_FLOOR_UNSAFE, 0x3000, 1, "x"); });
  setenv("GENESIS_EVIDENCE_FRESH", "1", 1);
  std::string log = run("VXM", rom_a_);
  unsetenv("GENESIS_EVIDENCE_FRESH");
  EXPECT_NE(log.find("floor_unsafe.toml: fresh evidence requested"), std::string::npos) << log;
}

TEST_F(EvidenceTest, AnotherGamesFileIsParkedAndTakenBackLater) {
  run("OTHER", rom_a_, [] { evidence_add(EVIDENCE_FLOOR_COVERAGE, 0x4000, 1, nullptr); });
  std::string log = run("VXM", rom_a_);
  EXPECT_NE(log.find("[evidence] floor_coverage.toml belongs to OTHER; parked it as floor_coverage.OTHER.toml"),
            std::string::npos)
      << log;
  EXPECT_TRUE(exists(path("floor_coverage.OTHER.toml")));
  run("VXM", rom_a_);  // the VXM file stays in place; OTHER's stays parked
  log = run("OTHER", rom_a_, [] { EXPECT_TRUE(evidence_contains(EVIDENCE_FLOOR_COVERAGE, 0x4000)); });
  EXPECT_FALSE(exists(path("floor_coverage.OTHER.toml")));
  EXPECT_TRUE(exists(path("floor_coverage.VXM.toml")));
}

// The game id read from a file becomes part of a file name: it must not be
// able to name a path outside the directory.
TEST_F(EvidenceTest, GameIdFromAFileIsSanitisedBeforeNamingAFile) {
  mkdir(path("sub").c_str(), 0755);
  std::ofstream(path("dispatch_misses.toml")) << "# game:           ../sub/evil.x (t)\n"
                                                 "# build_id:       exe=00000001 rom=00000002\n"
                                                 "format_version = 1\n[functions]\nextra = [\n  0x000100,\n]\n";
  std::string log = run("VXM", rom_a_);
  EXPECT_TRUE(exists(path("dispatch_misses.subevilx.toml"))) << log;
  EXPECT_FALSE(exists(path("sub/evil.x.toml")));
  EXPECT_NE(log.find("belongs to subevilx"), std::string::npos) << log;
}

TEST_F(EvidenceTest, NotesCannotBreakTheFileSyntax) {
  run("VXM", rom_a_, [] { evidence_add(EVIDENCE_FLOOR_UNSAFE, 0x5000, 2, "a,b#c[d]e\nf"); });
  std::string text = slurp(path("floor_unsafe.toml"));
  EXPECT_NE(text.find("  0x005000, # session 1 frame 2 a b c d e f\n"), std::string::npos) << text;
}

// A line longer than the reader's buffer (1,023 characters) arrives in
// pieces; what follows the first piece is the rest of that line, however it
// starts.
TEST_F(EvidenceTest, AnOverLongNoteAddsNoEntry) {
  uint32_t rom = 0x811C9DC5u;
  for (uint8_t b : rom_a_) rom = (rom ^ b) * 16777619u;
  char id[64];
  snprintf(id, sizeof id, "exe=%08x rom=%08x", evidence_build_fingerprint(), rom);
  const std::string entry = "  0x000100, # ";
  std::ofstream(path("dispatch_misses.toml"))
      << "# game:           VXM (t)\n# build_id:       " << id << "\n[functions]\nextra = [\n"
      << entry << std::string(1023 - entry.size(), 'x') << "0x00BEEF, # more\n  0x000102,\n]\n";
  run("VXM", rom_a_, [] {
    ASSERT_EQ(evidence_count(EVIDENCE_DISPATCH_MISS), 2);
    EXPECT_EQ(evidence_address(EVIDENCE_DISPATCH_MISS, 0), 0x100u);
    EXPECT_EQ(evidence_address(EVIDENCE_DISPATCH_MISS, 1), 0x102u);
  });
}

TEST_F(EvidenceTest, OutOfRangeSetsAreRefused) {
  run("VXM", rom_a_, [] {
    EXPECT_EQ(evidence_add(4, 0x100, 0, nullptr), 0);
    EXPECT_EQ(evidence_contains(7, 0x100), 0);
    EXPECT_EQ(evidence_count(-1), 0);
  });
}

TEST_F(EvidenceTest, ManyEntriesStayFindable) {
  run("VXM", rom_a_, [] {
    for (uint32_t a = 0; a < 3000; ++a) ASSERT_EQ(evidence_add(EVIDENCE_DISPATCH_MISS, 0x100000 + 2 * a, 0, nullptr), 1);
    for (uint32_t a = 0; a < 3000; ++a) ASSERT_TRUE(evidence_contains(EVIDENCE_DISPATCH_MISS, 0x100000 + 2 * a));
    EXPECT_FALSE(evidence_contains(EVIDENCE_DISPATCH_MISS, 0x100001));
  });
}

size_t count_of(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A disk that fills up: every file keeps its last complete version, nothing
// half-written or temporary is left, each file's failure is reported once
// until writing works again, and the entries reach the files then.
TEST_F(EvidenceTest, AFullDiskKeepsTheFilesAndIsReportedOncePerStreak) {
  run("VXM", rom_a_, [] { evidence_add(EVIDENCE_DISPATCH_MISS, 0x1000, 1, nullptr); });
  const char* const names[] = {"dispatch_misses.toml", "floor_coverage.toml", "interior_label_misses.toml",
                               "floor_unsafe.toml"};
  std::vector<std::string> before;
  for (const char* n : names) before.push_back(slurp(path(n)));
  struct FaultOff {
    ~FaultOff() { atomic_file_set_fault_for_test(nullptr); }
  } fault_off;
  FileWriteFault fault{FileWriteStep::Write, ENOSPC, ".toml", 100};
  atomic_file_set_fault_for_test(&fault);

  evidence_reset_for_test();
  testing::internal::CaptureStderr();
  evidence_start("VXM", "t", rom_a_.data(), rom_a_.size());
  evidence_add(EVIDENCE_DISPATCH_MISS, 0x2000, 5, nullptr);
  evidence_flush(EVIDENCE_DISPATCH_MISS);
  for (int i = 0; i < 3; ++i) {
    evidence_frame_tick();
    evidence_flush_all();
  }
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(count_of(log, "[evidence] could not write"), 4u) << log;
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NE(log.find("[evidence] could not write " + path(names[i]) + ": " + strerror(ENOSPC) + "\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(slurp(path(names[i])), before[i]) << names[i];
  }
  for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
    EXPECT_EQ(e.path().extension(), ".toml") << "left behind: " << e.path();

  // Space again: the next flush writes every file, the new entry included.
  atomic_file_set_fault_for_test(nullptr);
  testing::internal::CaptureStderr();
  evidence_frame_tick();
  evidence_flush_all();
  log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(count_of(log, "[evidence] wrote "), 4u) << log;
  EXPECT_NE(slurp(path("dispatch_misses.toml")).find("  0x002000, # session 2 frame 5\n"), std::string::npos);

  // A new streak is reported again, once per file.
  atomic_file_set_fault_for_test(&fault);
  testing::internal::CaptureStderr();
  for (int i = 0; i < 3; ++i) {
    evidence_frame_tick();
    evidence_flush_all();
  }
  log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(count_of(log, "[evidence] could not write"), 4u) << log;
}

// A file that cannot be moved aside at start (a folder stands at the new name,
// or the rename fails) is kept as it was and not written in that run; the
// move is not claimed. Once the way is clear, a later run moves it.
TEST_F(EvidenceTest, AFileThatCannotBeMovedAsideIsKept) {
  struct FaultOff {
    ~FaultOff() { atomic_file_set_fault_for_test(nullptr); }
  } fault_off;
  struct Case {
    const char* name;
    const char* game;        // the game of the first run
    const std::vector<uint8_t>* rom;  // the ROM of the first run
    const char* file;        // the set's file
    const char* aside;       // the name it is moved to
    int injected;            // 0: a folder stands at that name
    const char* claim;       // the line that must not be printed
    std::string failure;     // the line printed instead, up to the reason
  } const cases[] = {
      {"folder at .prev", "VXM", &rom_b_, "dispatch_misses.toml", "dispatch_misses.prev.toml", 0,
       "moved 1 entries to dispatch_misses.prev.toml",
       "could not move its 1 entries to dispatch_misses.prev.toml: "},
      {"EIO at .prev", "VXM", &rom_b_, "dispatch_misses.toml", "dispatch_misses.prev.toml", EIO,
       "moved 1 entries to dispatch_misses.prev.toml", "could not move its 1 entries to dispatch_misses.prev.toml: "},
      {"folder at the parked name", "OTHERGAME", &rom_a_, "floor_coverage.toml", "floor_coverage.OTHERGAME.toml", 0,
       "parked it as floor_coverage.OTHERGAME.toml", "[evidence] floor_coverage.toml belongs to OTHERGAME; could not park it as "
       "floor_coverage.OTHERGAME.toml: "},
      {"ENOSPC at the parked name", "OTHERGAME", &rom_a_, "floor_coverage.toml", "floor_coverage.OTHERGAME.toml",
       ENOSPC, "parked it as floor_coverage.OTHERGAME.toml", "could not park it as floor_coverage.OTHERGAME.toml: "},
  };
  static int s_set;  // the set of the case, for the runs' work
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir_.path());
    std::filesystem::create_directory(dir_.path());
    s_set = std::string(c.game) != "VXM" ? EVIDENCE_FLOOR_COVERAGE : EVIDENCE_DISPATCH_MISS;
    run(c.game, *c.rom, [] { evidence_add(s_set, 0x1234, 1, nullptr); });
    const std::string before = slurp(path(c.file));
    ASSERT_NE(before.find("0x001234"), std::string::npos);
    if (c.injected) {
      FileWriteFault fault{FileWriteStep::Rename, c.injected, c.aside};
      atomic_file_set_fault_for_test(&fault);
    } else {
      std::filesystem::create_directory(path(c.aside));
    }

    // This run's own entries in the set are not written over the old file.
    std::string log = run("VXM", rom_a_, [] {
      evidence_add(s_set, 0x5678, 2, nullptr);
      evidence_flush(s_set);
      evidence_frame_tick();
    });
    const std::string reason = c.injected ? strerror(c.injected) : "it is a directory, not a regular file; left untouched";
    EXPECT_NE(log.find(c.failure + reason + "; kept " + c.file + " as it is, not writing it this run\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find(c.claim), std::string::npos) << log;
    EXPECT_EQ(slurp(path(c.file)), before);
    EXPECT_EQ(c.injected == 0, std::filesystem::is_directory(path(c.aside)));
    EXPECT_FALSE(vxm_test::temporary_file_left(dir_.path()));

    // The way clear again: the next run moves the old file and its entry.
    atomic_file_set_fault_for_test(nullptr);
    std::filesystem::remove_all(path(c.aside));
    log = run("VXM", rom_a_);
    EXPECT_NE(slurp(path(c.aside)).find("0x001234"), std::string::npos) << log;
    EXPECT_EQ(slurp(path(c.file)).find("0x001234"), std::string::npos);
  }
}

// A FIFO or folder at this game's parked name is no parked file: it is never
// taken back (nor moved over the set's file), one line says so, it stays
// where it is, and the set's file is written afresh in this run and the next.
TEST_F(EvidenceTest, WhatIsNotARegularFileAtTheParkedNameIsNeverTakenBack) {
  for (bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "FIFO" : "folder");
    std::filesystem::remove_all(dir_.path());
    std::filesystem::create_directory(dir_.path());
    const std::string parked = path("dispatch_misses.VXM.toml");
    if (fifo) {
      ASSERT_EQ(mkfifo(parked.c_str(), 0600), 0);
    } else {
      std::filesystem::create_directory(parked);
    }
    const std::string what = std::string(fifo ? "it is a FIFO" : "it is a directory") +
                             ", not a regular file; left untouched";
    std::string log = run("VXM", rom_a_, [] { evidence_add(EVIDENCE_DISPATCH_MISS, 0x1234, 1, nullptr); });
    EXPECT_EQ(count_of(log, "dispatch_misses.VXM.toml"), 1u) << log;
    EXPECT_NE(log.find("[evidence] could not take back dispatch_misses.VXM.toml as dispatch_misses.toml: " + what +
                       "\n"),
              std::string::npos)
        << log;
    // The next run finds its own file and has nothing to take back.
    log += run("VXM", rom_a_, [] { evidence_add(EVIDENCE_DISPATCH_MISS, 0x5678, 1, nullptr); });
    EXPECT_EQ(count_of(log, "dispatch_misses.VXM.toml"), 1u) << log;
    EXPECT_EQ(log.find("could not write"), std::string::npos) << log;
    const std::string text = slurp(path("dispatch_misses.toml"));
    EXPECT_NE(text.find("# sessions:       2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("0x005678"), std::string::npos) << text;
    struct stat st;
    ASSERT_EQ(lstat(parked.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & S_IFMT, fifo ? S_IFIFO : S_IFDIR);
  }
}

// Moving a file aside at start follows symbolic links as writing does: the
// entries go to the file a link at the new name leads to (the link stays),
// and a set's file reached through a link is moved from where the link leads,
// the link then leading to the set's new file.
TEST_F(EvidenceTest, MovesAsideFollowSymbolicLinks) {
  struct Case {
    const char* name;
    const char* link;    // made before the second run
    std::string to;      // where it points
    const char* old_at;  // where the first run's entries are afterwards
    const char* new_at;  // where the second run's file is
  } const cases[] = {
      {"link at .prev", "dispatch_misses.prev.toml", "real/prev.toml", "real/prev.toml", "dispatch_misses.toml"},
      {"link to a link at .prev", "dispatch_misses.prev.toml", "mid.toml", "real/prev.toml", "dispatch_misses.toml"},
      {"the set's file a link", "dispatch_misses.toml", "real/set.toml", "dispatch_misses.prev.toml",
       "real/set.toml"},
      {"link at the parked name", "dispatch_misses.OTHER.toml", "real/other.toml", "real/other.toml",
       "dispatch_misses.toml"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir_.path());
    std::filesystem::create_directories(path("real"));
    const bool other = std::string(c.link).find("OTHER") != std::string::npos;
    const bool own_file_linked = std::string(c.link) == "dispatch_misses.toml";
    if (own_file_linked) std::filesystem::create_symlink(c.to, path(c.link));
    run(other ? "OTHER" : "VXM", rom_a_, [] { evidence_add(EVIDENCE_DISPATCH_MISS, 0x1234, 1, nullptr); });
    if (!own_file_linked) std::filesystem::create_symlink(c.to, path(c.link));
    std::filesystem::create_symlink("real/prev.toml", path("mid.toml"));
    const std::string log = run("VXM", rom_b_, [] { evidence_add(EVIDENCE_DISPATCH_MISS, 0x5678, 2, nullptr); });
    EXPECT_EQ(log.find("not writing it this run"), std::string::npos) << log;
    EXPECT_NE(slurp(path(c.old_at)).find("0x001234"), std::string::npos) << log;
    const std::string now = slurp(path(c.new_at));
    EXPECT_NE(now.find("0x005678"), std::string::npos) << log;
    EXPECT_EQ(now.find("0x001234"), std::string::npos) << log;
    EXPECT_TRUE(std::filesystem::is_symlink(path(c.link)));
    EXPECT_TRUE(std::filesystem::is_symlink(path("mid.toml")));
    EXPECT_FALSE(vxm_test::temporary_file_left(dir_.path()));
  }
}

// A set's file that is a link into another file system (a RAM disk) is moved
// aside, parked and taken back like any other: no rename can cross, so the
// entries are copied to the name beside the program and the file the link
// leads to is written afresh, run after run.
TEST_F(EvidenceTest, ASetFileLinkedToAnotherFileSystemIsMovedAsideEveryTime) {
  std::string why;
  const std::string base = vxm_test::other_file_system_than(dir_.path(), &why);
  if (base.empty()) GTEST_SKIP() << why;
  vxm_test::ScratchDir far("vxm_evidence_far", base);
  ASSERT_FALSE(far.path().empty());
  const std::string linked = far.file("set.toml");
  std::filesystem::create_symlink(linked, path("dispatch_misses.toml"));
  static uint32_t s_address;
  struct Run {
    const char* game;
    const std::vector<uint8_t>* rom;
    bool fresh;
    uint32_t adds;       // the entry this run finds
    const char* said;    // a line of the run ("" none)
    std::string where;   // a file that then holds...
    uint32_t holds;      // ...an earlier run's entry
  } const runs[] = {
      {"VXM", &rom_a_, false, 0x1111, "", linked, 0x1111},
      {"VXM", &rom_b_, false, 0x2222, "written by a different build (exe=", path("dispatch_misses.prev.toml"), 0x1111},
      {"VXM", &rom_b_, true, 0x3333, "fresh evidence requested", path("dispatch_misses.prev.toml"), 0x2222},
      {"OTHER", &rom_b_, false, 0x4444, "belongs to VXM; parked it as dispatch_misses.VXM.toml",
       path("dispatch_misses.VXM.toml"), 0x3333},
      {"VXM", &rom_b_, false, 0x5555, "belongs to OTHER; parked it as dispatch_misses.OTHER.toml",
       path("dispatch_misses.OTHER.toml"), 0x4444},
  };
  for (const Run& r : runs) {
    SCOPED_TRACE(std::string(r.game) + (r.fresh ? " fresh " : " ") + r.said);
    if (r.fresh) setenv("GENESIS_EVIDENCE_FRESH", "1", 1);
    s_address = r.adds;
    const std::string log = run(r.game, *r.rom, [] { evidence_add(EVIDENCE_DISPATCH_MISS, s_address, 1, nullptr); });
    unsetenv("GENESIS_EVIDENCE_FRESH");
    if (r.said[0]) {
      EXPECT_NE(log.find(r.said), std::string::npos) << log;
    }
    EXPECT_EQ(log.find("could not"), std::string::npos) << log;
    EXPECT_EQ(log.find("not writing it this run"), std::string::npos) << log;
    char entry[16];
    snprintf(entry, sizeof entry, "0x%06X", r.holds);
    EXPECT_NE(slurp(r.where).find(entry), std::string::npos) << r.where << "\n" << log;
    snprintf(entry, sizeof entry, "0x%06X", r.adds);
    EXPECT_NE(slurp(linked).find(entry), std::string::npos) << log;
    EXPECT_TRUE(std::filesystem::is_symlink(path("dispatch_misses.toml")));
    EXPECT_FALSE(vxm_test::temporary_file_left(dir_.path()));
    EXPECT_FALSE(vxm_test::temporary_file_left(far.path()));
  }
  // The last run took its parked file back: the set's file is its own again.
  EXPECT_FALSE(exists(path("dispatch_misses.VXM.toml")));
  EXPECT_NE(slurp(linked).find("0x003333"), std::string::npos);
}

}  // namespace VXM_TEST_FILE
}  // namespace
