#include "runtime/files/atomic_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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
  // A link that leads round in a circle.
  fs::create_symlink("loop.b", dir.file("loop.a"));
  fs::create_symlink("loop.a", dir.file("loop.b"));
  EXPECT_FALSE(atomic_file_write(dir.file("loop.a").c_str(), "a", &error));
  EXPECT_EQ(error.code, ELOOP);
  EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"loop.a", "loop.b", "notadir"}));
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
    // Written, not yet in place.
    const std::set<std::string> names = names_in(dir.path());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names.begin()->rfind("shot.png.", 0), 0u) << *names.begin();
    EXPECT_EQ(names.begin()->substr(names.begin()->size() - 4), ".tmp") << *names.begin();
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

// A leftover temporary file of a writer that died is left alone and does not
// stand in the way.
TEST(AtomicFile, LeftoverTemporaryFilesDoNotBlock) {
  ScratchDir dir;
  const std::string file = dir.file("s.ini");
  write_text(file, "old");
  for (unsigned n = 0; n < 4; ++n) {
    const std::string leftover = file + "." + std::to_string(getpid()) + "." + std::to_string(n) + ".tmp";
    fs::create_directory(leftover);
  }
  ASSERT_TRUE(atomic_file_write(file.c_str(), "new"));
  EXPECT_EQ(read_text(file), "new");
  EXPECT_EQ(names_in(dir.path()).size(), 5u);
}

// A writer killed mid-write leaves its temporary file; the next writer of the
// same target removes it once that process has ended. Leftovers of a live
// process (this one, another instance), one written moments ago (its process
// may live where this one cannot see it), of other targets, and names or
// kinds that are not a writer's temporary file all stay.
TEST(AtomicFile, LeftoversOfEndedWritersAreRemovedByTheNextWrite) {
  ScratchDir dir;
  const std::string file = dir.file("s.ini");
  write_text(file, "old");
  const pid_t dead = fork();
  ASSERT_GE(dead, 0);
  if (dead == 0) _exit(0);
  ASSERT_EQ(waitpid(dead, nullptr, 0), dead);
  const pid_t live = fork();
  ASSERT_GE(live, 0);
  if (live == 0) {
    pause();
    _exit(0);
  }
  auto leftover = [&](const std::string& target, pid_t pid, const std::string& serial) {
    return target + "." + std::to_string(pid) + "." + serial + ".tmp";
  };
  const std::string gone[] = {leftover(file, dead, "0"), leftover(file, dead, "41")};
  write_text(gone[0], "");  // killed before it wrote
  write_text(gone[1], "half");
  const std::string kept[] = {
      leftover(file, live, "3"),              // another instance writing now
      leftover(file, dead, "5"),              // a write just now, of a process this one cannot see
      leftover(file, getpid(), "4000000000"),  // this process's own
      leftover(dir.file("other.ini"), dead, "1"),
      leftover(dir.file("s.ini.bak"), dead, "1"),
      file + "." + std::to_string(dead) + ".x.tmp",
      file + "." + std::to_string(dead) + ".1.tmp.keep",
      file + ".tmp",
  };
  for (const std::string& k : kept) write_text(k, "keep");
  const std::string folder = leftover(file, dead, "2");
  fs::create_directory(folder);
  // Everything but the fresh one was last written minutes ago.
  const auto long_ago = fs::file_time_type::clock::now() - std::chrono::minutes(5);
  for (const auto& e : fs::directory_iterator(dir.path()))
    if (e.path() != kept[1]) fs::last_write_time(e.path(), long_ago);

  ASSERT_TRUE(atomic_file_write(file.c_str(), "new"));
  kill(live, SIGKILL);
  waitpid(live, nullptr, 0);
  EXPECT_EQ(read_text(file), "new");
  for (const std::string& g : gone) EXPECT_FALSE(fs::exists(g)) << g;
  for (const std::string& k : kept) EXPECT_EQ(read_text(k), "keep") << k;
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(names_in(dir.path()).size(), 1u + std::size(kept) + 1u);

  // The folder is looked through once per target in a run, at its first
  // write: later writes of the file leave a leftover that came since, and
  // another target's first write clears only its own.
  const std::string later = leftover(file, dead, "77");
  const std::string other = dir.file("other.ini");
  write_text(later, "late");
  fs::last_write_time(later, long_ago);
  ASSERT_TRUE(atomic_file_write(file.c_str(), "newer"));
  ASSERT_TRUE(atomic_file_write(other.c_str(), "other"));
  EXPECT_EQ(read_text(later), "late");
  EXPECT_FALSE(fs::exists(leftover(other, dead, "1")));
}

int make_socket(const std::string& path) {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (fd < 0 || path.size() >= sizeof addr.sun_path) return -1;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// What is not a regular file is refused before anything is written, whether
// named directly or through a link, and stays as it was; the error says why.
TEST(AtomicFile, TargetsThatAreNotRegularFilesAreRefused) {
  ScratchDir dir;
  ASSERT_EQ(mkfifo(dir.file("f.fifo").c_str(), 0600), 0);
  fs::create_directory(dir.file("folder"));
  write_text(dir.file("folder/inside"), "kept");
  int sock = make_socket(dir.file("s.sock"));
  ASSERT_GE(sock, 0);
  fs::create_symlink("f.fifo", dir.file("to_fifo"));
  struct Case {
    const char* name;
    mode_t type;
    const char* reason;
  } const cases[] = {
      {"f.fifo", S_IFIFO, "it is a FIFO, not a regular file; left untouched"},
      {"folder", S_IFDIR, "it is a directory, not a regular file; left untouched"},
      {"s.sock", S_IFSOCK, "it is a socket, not a regular file; left untouched"},
      {"to_fifo", S_IFIFO, "it is a FIFO, not a regular file; left untouched"},
  };
  const std::set<std::string> before = names_in(dir.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = dir.file(c.name);
    FileWriteError error;
    EXPECT_FALSE(atomic_file_write(target.c_str(), "new", &error));
    EXPECT_EQ(error.refused_type, c.type);
    EXPECT_TRUE(error.at_create());
    EXPECT_STREQ(error.reason(), c.reason);
    EXPECT_EQ(file_target_check(target.c_str()).refused_type, c.type);
    {
      AtomicFile streamed(target.c_str());
      fputs("new", streamed.stream());
      EXPECT_FALSE(streamed.commit());
      EXPECT_EQ(streamed.error().refused_type, c.type);
    }
    // Moving a file over it is refused the same way.
    write_text(dir.file("moved"), "m");
    EXPECT_FALSE(file_move(dir.file("moved").c_str(), target.c_str(), &error));
    EXPECT_NE(error.refused_type, 0u);
    EXPECT_EQ(error.step, FileWriteStep::Rename);
    fs::remove(dir.file("moved"));
    EXPECT_EQ(names_in(dir.path()), before);
  }
  close(sock);
  struct stat st;
  ASSERT_EQ(lstat(dir.file("f.fifo").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_TRUE(fs::is_symlink(dir.file("to_fifo")));
  EXPECT_EQ(read_text(dir.file("folder/inside")), "kept");
  EXPECT_EQ(names_in(dir.file("folder")), std::set<std::string>{"inside"});
  EXPECT_EQ(file_target_check(dir.file("absent").c_str()).code, 0);
}

// A link to a file that does not exist yet creates that file where the link
// points, the temporary file beside it; the link stays a link.
TEST(AtomicFile, DanglingLinkCreatesTheFileItNames) {
  ScratchDir dir;
  fs::create_directory(dir.file("real"));
  fs::create_directory(dir.file("links"));
  fs::create_symlink("../real/rel.bin", dir.file("links/rel.bin"));        // relative to the link
  fs::create_symlink(dir.file("real/abs.bin"), dir.file("links/abs.bin"));  // absolute
  fs::create_symlink("../real/chain_end.bin", dir.file("links/rel2.bin"));
  fs::create_symlink("rel2.bin", dir.file("links/chain.bin"));  // a link to a link
  for (const char* name : {"rel.bin", "abs.bin", "chain.bin"}) {
    SCOPED_TRACE(name);
    FileWriteError error;
    EXPECT_TRUE(atomic_file_write(dir.file(std::string("links/") + name).c_str(), name, &error)) << error.reason();
    EXPECT_TRUE(fs::is_symlink(dir.file(std::string("links/") + name)));
  }
  EXPECT_EQ(read_text(dir.file("real/rel.bin")), "rel.bin");
  EXPECT_EQ(read_text(dir.file("real/abs.bin")), "abs.bin");
  EXPECT_EQ(read_text(dir.file("real/chain_end.bin")), "chain.bin");
  EXPECT_TRUE(fs::is_symlink(dir.file("links/rel2.bin")));
  EXPECT_EQ(names_in(dir.file("real")), (std::set<std::string>{"abs.bin", "chain_end.bin", "rel.bin"}));
  EXPECT_EQ(names_in(dir.file("links")), (std::set<std::string>{"abs.bin", "chain.bin", "rel.bin", "rel2.bin"}));
  // A link into a folder that does not exist fails for that reason.
  fs::create_symlink("../nowhere/x.bin", dir.file("links/lost.bin"));
  FileWriteError error;
  EXPECT_FALSE(atomic_file_write(dir.file("links/lost.bin").c_str(), "x", &error));
  EXPECT_EQ(error.code, ENOENT);
}

// A file kept aside is the file its name leads to: through links (relative,
// absolute, a link to a link) the backup is made beside that file, bytes
// unchanged, the links stay, and the next write through the name puts the new
// content where the links lead. Earlier backups are never replaced.
TEST(FileMoveAside, MovesTheFileANameLeadsToAndKeepsTheLinks) {
  ScratchDir dir;
  fs::create_directory(dir.file("real"));
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, std::string>> links;  // link name, where it points
    const char* file;  // where the content is
  } const cases[] = {
      {"plain file", {}, "g.srm"},
      {"relative link", {{"g.srm", "real/r.srm"}}, "real/r.srm"},
      {"absolute link", {{"g.srm", dir.file("real/r.srm")}}, "real/r.srm"},
      {"link to a link", {{"g.srm", "mid.srm"}, {"mid.srm", "real/r.srm"}}, "real/r.srm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* folder : {"", "real/"})
      for (const auto& e : fs::directory_iterator(dir.file(folder)))
        if (!e.is_directory() || e.is_symlink()) fs::remove(e.path());
    for (const auto& [link, to] : c.links) fs::create_symlink(to, dir.file(link));
    const std::string file = dir.file(c.file);
    write_text(file, "old bytes");
    write_text(file + ".bak", "an earlier backup");
    std::string backup;
    FileWriteError error;
    ASSERT_TRUE(file_move_aside(dir.file("g.srm").c_str(), &backup, &error)) << error.reason();
    EXPECT_EQ(error.code, 0);
    EXPECT_EQ(fs::path(backup).lexically_normal(), fs::path(file + ".bak1").lexically_normal());
    EXPECT_EQ(read_text(file + ".bak1"), "old bytes");
    EXPECT_EQ(read_text(file + ".bak"), "an earlier backup");
    EXPECT_FALSE(fs::exists(file));
    for (const auto& [link, to] : c.links) EXPECT_TRUE(fs::is_symlink(dir.file(link))) << link;
    ASSERT_TRUE(atomic_file_write(dir.file("g.srm").c_str(), "new bytes"));
    EXPECT_EQ(read_text(file), "new bytes");
    EXPECT_EQ(read_text(dir.file("g.srm")), "new bytes");
    for (const auto& [link, to] : c.links) EXPECT_TRUE(fs::is_symlink(dir.file(link))) << link;
  }
}

// Nothing to move, and what is not a regular file (named or reached through a
// link), is never moved: the error says so and everything stays in place.
TEST(FileMoveAside, RefusesWhatIsNotARegularFile) {
  ScratchDir dir;
  ASSERT_EQ(mkfifo(dir.file("f.fifo").c_str(), 0600), 0);
  fs::create_directory(dir.file("folder"));
  fs::create_symlink("f.fifo", dir.file("to_fifo"));
  fs::create_symlink("absent", dir.file("dangling"));
  fs::create_symlink("loop", dir.file("loop"));
  struct Case {
    const char* name;
    int code;
    mode_t type;
  } const cases[] = {
      {"f.fifo", EINVAL, S_IFIFO}, {"folder", EISDIR, S_IFDIR}, {"to_fifo", EINVAL, S_IFIFO},
      {"absent", ENOENT, 0},       {"dangling", ENOENT, 0},     {"loop", ELOOP, 0},
  };
  const std::set<std::string> before = names_in(dir.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string backup = "x";
    FileWriteError error;
    EXPECT_FALSE(file_move_aside(dir.file(c.name).c_str(), &backup, &error));
    EXPECT_EQ(error.code, c.code);
    EXPECT_EQ(error.refused_type, c.type);
    EXPECT_EQ(backup, "");
    EXPECT_EQ(names_in(dir.path()), before);
  }
  FileWriteError fifo;
  file_move_aside(dir.file("f.fifo").c_str(), nullptr, &fifo);
  EXPECT_STREQ(fifo.reason(), "it is a FIFO, not a regular file; left untouched");
}

// A move takes the file a name leads to and puts it where the other name
// leads: a link at either end stays (at the end, it then leads to the moved
// content). A source that is not a regular file is refused and stays, and so
// is a move of a file onto itself.
TEST(FileMove, FollowsLinksAndNeverTakesASpecialFile) {
  ScratchDir dir;
  fs::create_directory(dir.file("real"));
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, std::string>> links;  // made before the move
    const char* source_file;  // where the content to move is ("" none)
    const char* special;      // a FIFO or folder made at this name ("" none)
    bool fifo;
    int code;                 // 0: moved
    mode_t type;              // of a refusal
    const char* moved_to;     // where the content is afterwards
  } const cases[] = {
      {"plain files", {}, "from.toml", "", false, 0, 0, "to.toml"},
      {"link at the destination", {{"to.toml", "real/prev.toml"}}, "from.toml", "", false, 0, 0, "real/prev.toml"},
      {"link to a link at the destination",
       {{"to.toml", "mid.toml"}, {"mid.toml", "real/prev.toml"}}, "from.toml", "", false, 0, 0, "real/prev.toml"},
      {"link as the source", {{"from.toml", "real/kept.toml"}}, "real/kept.toml", "", false, 0, 0, "to.toml"},
      {"FIFO as the source", {}, "", "from.toml", true, EINVAL, S_IFIFO, ""},
      {"folder as the source", {}, "", "from.toml", false, EISDIR, S_IFDIR, ""},
      {"link to a FIFO as the source", {{"from.toml", "real/pipe"}}, "", "real/pipe", true, EINVAL, S_IFIFO, ""},
      {"nothing at the source", {}, "", "", false, ENOENT, 0, ""},
      {"one file under both names", {{"to.toml", "from.toml"}}, "from.toml", "", false, EEXIST, 0, "from.toml"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir.file("real"));
    for (const auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
    fs::create_directory(dir.file("real"));
    for (const auto& [link, to] : c.links) fs::create_symlink(to, dir.file(link));
    if (c.source_file[0]) write_text(dir.file(c.source_file), "entries");
    if (c.special[0]) {
      if (c.fifo)
        ASSERT_EQ(mkfifo(dir.file(c.special).c_str(), 0600), 0);
      else
        fs::create_directory(dir.file(c.special));
    }
    const std::set<std::string> before = names_in(dir.path());
    FileWriteError error;
    EXPECT_EQ(file_move(dir.file("from.toml").c_str(), dir.file("to.toml").c_str(), &error), c.code == 0);
    EXPECT_EQ(error.code, c.code);
    EXPECT_EQ(error.refused_type, c.type);
    if (c.code) {
      EXPECT_EQ(error.step, FileWriteStep::Rename);
    }
    if (c.moved_to[0]) {
      EXPECT_EQ(read_text(dir.file(c.moved_to)), "entries");
    }
    for (const auto& [link, to] : c.links) EXPECT_TRUE(fs::is_symlink(dir.file(link))) << link;
    if (c.code) {
      EXPECT_EQ(names_in(dir.path()), before);
      if (c.special[0]) {
        struct stat st;
        ASSERT_EQ(lstat(dir.file(c.special).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, c.fifo ? S_IFIFO : S_IFDIR);
      }
    }
  }
}

// Writers that save the same file over and over, each in its own thread or
// process: no write fails, and the file is always one complete version.
int hammer(const std::string& file, char fill, int rounds) {
  int failures = 0;
  const std::string content = std::string(1, fill) + std::string(30000, fill);
  for (int i = 0; i < rounds; ++i) {
    FileWriteError error;
    if (!atomic_file_write(file.c_str(), content, &error)) {
      std::fprintf(stderr, "writer %c: %s\n", fill, error.reason());
      ++failures;
    }
  }
  return failures;
}

bool one_complete_version(const std::string& text) {
  return text.size() == 30001 && text.find_first_not_of(text[0]) == std::string::npos;
}

TEST(AtomicFile, WritersOfOneFileNeverCollide) {
  ScratchDir dir;
  const std::string file = dir.file("same.bin");
  write_text(file, std::string(30001, 'z'));
  constexpr int ROUNDS = 200;

  // Threads of one process, with a reader checking every version it sees.
  std::atomic<bool> done{false};
  int torn = 0;
  std::thread reader([&] {
    while (!done) torn += one_complete_version(read_text(file)) ? 0 : 1;
  });
  std::vector<int> failures(3, 0);
  std::vector<std::thread> writers;
  for (int t = 0; t < 3; ++t)
    writers.emplace_back([&, t] { failures[size_t(t)] = hammer(file, char('a' + t), ROUNDS); });
  for (std::thread& w : writers) w.join();
  done = true;
  reader.join();
  for (int f : failures) EXPECT_EQ(f, 0);
  EXPECT_EQ(torn, 0);
  EXPECT_TRUE(one_complete_version(read_text(file)));

  // Two processes, as two instances of the program in one folder.
  std::vector<pid_t> children;
  for (char fill : {'p', 'q'}) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) _exit(hammer(file, fill, ROUNDS) == 0 ? 0 : 1);
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const std::string last = read_text(file);
  EXPECT_TRUE(one_complete_version(last));
  EXPECT_TRUE(last[0] == 'p' || last[0] == 'q');
  EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"same.bin"});
}

}  // namespace VXM_TEST_FILE
}  // namespace
