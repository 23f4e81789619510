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
  // The clock set back a day since a writer died: its leftover is dated
  // ahead of now, and as old as any. Seconds ahead may be a write under way
  // in a folder whose server's clock runs ahead.
  const std::string ahead = leftover(file, dead, "6"), just_ahead = leftover(file, dead, "7");
  write_text(ahead, "from before the clock went back");
  write_text(just_ahead, "keep");
  fs::last_write_time(ahead, fs::file_time_type::clock::now() + std::chrono::hours(24));
  fs::last_write_time(just_ahead, fs::file_time_type::clock::now() + std::chrono::seconds(10));

  ASSERT_TRUE(atomic_file_write(file.c_str(), "new"));
  kill(live, SIGKILL);
  waitpid(live, nullptr, 0);
  EXPECT_EQ(read_text(file), "new");
  for (const std::string& g : gone) EXPECT_FALSE(fs::exists(g)) << g;
  for (const std::string& k : kept) EXPECT_EQ(read_text(k), "keep") << k;
  EXPECT_FALSE(fs::exists(ahead));
  EXPECT_EQ(read_text(just_ahead), "keep");
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(names_in(dir.path()).size(), 1u + std::size(kept) + 1u + 1u);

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

// The name a writer killed mid-write leaves behind: made by a child that
// stages the content and ends without cleaning up. Empty when it left none.
std::string leftover_of_killed_writer(const std::string& dir, const std::string& target, pid_t* writer) {
  const std::set<std::string> before = names_in(dir);
  *writer = fork();
  if (*writer == 0) {
    AtomicFile file((dir + "/" + target).c_str());
    _exit(file.stage("half", 4) ? 0 : 1);
  }
  int status = 0;
  if (*writer < 0 || waitpid(*writer, &status, 0) != *writer || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "";
  for (const std::string& name : names_in(dir))
    if (!before.count(name)) return name;
  return "";
}

// A target whose name fits in its folder (255 bytes) can be written, however
// many digits the writer's process id and count take: where "NAME.PID.N.tmp"
// could be too long, the temporary file is named by the start of NAME (never
// cut inside a letter) and a hash of all of it, so it stays that target's own.
// The first write of a later run recognises a killed writer's leftover of the
// target under that name, and under the whole name a shorter-named earlier
// write used, and keeps the leftover of a target that starts the same.
TEST(AtomicFile, TargetNamesUpToTheFolderLimitAreWritten) {
  const std::string e_acute = "\xC3\xA9";
  std::string letters;
  for (int i = 0; i < 125; ++i) letters += e_acute;
  struct Case {
    const char* what;
    std::string target;  // the file the content goes to, 229 to 255 bytes
    const char* link;    // the name written through, a link to target; null: target itself
    bool whole;          // short enough that NAME.PID.N.tmp always fits
  } const cases[] = {
      {"battery save", std::string(251, 'a') + ".srm", nullptr, false},
      {"battery save of a 240-byte name", std::string(236, 'a') + ".srm", nullptr, false},
      {"save state", "slot_" + std::string(246, 's') + ".bin", nullptr, false},
      {"settings.ini a link to a long name", "settings" + std::string(243, 'i') + ".ini", "settings.ini", false},
      {"two-byte letters", letters + ".srm", nullptr, false},
      {"a name short enough to keep whole", std::string(225, 'k') + ".srm", nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    if (c.link) fs::create_symlink(c.target, dir.file(c.link));
    write_text(dir.file(c.target), "old");
    // A target whose name starts the same and ends otherwise.
    std::string sibling = c.target;
    sibling[sibling.size() - 5] ^= 1;

    pid_t writer = 0, other_writer = 0;
    const std::string mine = leftover_of_killed_writer(dir.path(), c.target, &writer);
    const std::string others = leftover_of_killed_writer(dir.path(), sibling, &other_writer);
    ASSERT_FALSE(mine.empty());
    ASSERT_FALSE(others.empty());
    ASSERT_NE(mine, others);
    const std::string pid_part = "." + std::to_string(writer) + ".";
    ASSERT_NE(mine.find(pid_part), std::string::npos) << mine;
    const std::string stem = mine.substr(0, mine.find(pid_part));
    // Room for the longest process id and count there are.
    EXPECT_LE(stem.size() + std::strlen(".2147483647.4294967295.tmp"), 255u) << mine;
    if (c.whole) {
      EXPECT_EQ(stem, c.target);
    } else {
      const std::string start = stem.substr(0, stem.rfind('~'));
      EXPECT_EQ(c.target.compare(0, start.size(), start), 0) << stem;
      EXPECT_NE(static_cast<unsigned char>(c.target[start.size()]) & 0xC0, 0x80) << "cut inside a letter";
    }
    // An earlier write whose name fitted whole left this one.
    std::string whole_name;
    if (c.target.size() + pid_part.size() + std::strlen("3.tmp") <= 255) {
      whole_name = c.target + pid_part + "3.tmp";
      write_text(dir.file(whole_name), "half");
    }
    const auto long_ago = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    for (const auto& e : fs::directory_iterator(dir.path())) fs::last_write_time(e.path(), long_ago);

    FileWriteError error;
    EXPECT_TRUE(atomic_file_write(dir.file(c.link ? c.link : c.target).c_str(), "new", &error)) << error.reason();
    EXPECT_EQ(read_text(dir.file(c.target)), "new");
    std::set<std::string> left = {c.target, others};
    if (c.link) left.insert(c.link);
    EXPECT_EQ(names_in(dir.path()), left);
    if (c.link) {
      EXPECT_TRUE(fs::is_symlink(dir.file(c.link)));
    }
  }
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

// A file whose name fits in its folder can always be kept aside: where
// "<name>.bak<n>" would be too long, the start of the name and a hash of it
// stand for it, and every earlier backup stays.
TEST(FileMoveAside, BackupsOfNamesUpToTheFolderLimitFit) {
  struct Case {
    const char* what;
    std::string target;
    std::vector<std::string> backups;  // the names taken, in turn ("": shortened)
  } const cases[] = {
      {"a 255-byte battery save", std::string(251, 'a') + ".srm", {"", ""}},
      {"a 251-byte name: only .bak fits", std::string(247, 'b') + ".srm", {std::string(247, 'b') + ".srm.bak", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    std::set<std::string> taken;
    for (size_t i = 0; i < c.backups.size(); ++i) {
      write_text(dir.file(c.target), "save " + std::to_string(i));
      std::string backup;
      FileWriteError error;
      ASSERT_TRUE(file_move_aside(dir.file(c.target).c_str(), &backup, &error)) << error.reason();
      const std::string name = fs::path(backup).filename().string();
      EXPECT_LE(name.size(), 255u);
      if (c.backups[i].empty()) {
        EXPECT_EQ(name.compare(0, 200, c.target, 0, 200), 0) << name;
        EXPECT_NE(name.find('~'), std::string::npos) << name;
      } else {
        EXPECT_EQ(name, c.backups[i]);
      }
      EXPECT_EQ(read_text(backup), "save " + std::to_string(i));
      EXPECT_TRUE(taken.insert(name).second) << "an earlier backup replaced: " << name;
    }
    EXPECT_EQ(names_in(dir.path()), taken);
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

// Removing a name follows links as writing does: what goes is the file the
// name leads to, and every link stays (leading to nothing until the file is
// written again). Nothing there is no failure; what is not a regular file,
// named or reached through a link, is refused and stays as it is.
TEST(FileRemove, RemovesTheFileANameLeadsToAndNothingElse) {
  ScratchDir dir;
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, std::string>> links;  // link name, where it points
    const char* file;     // a regular file made at this name ("" none)
    const char* special;  // a FIFO ("fifo:") or a folder made at this name ("" none)
    int code;
    mode_t type;
  } const cases[] = {
      {"plain file", {}, "g.log", "", 0, 0},
      {"relative link", {{"g.log", "real/r.log"}}, "real/r.log", "", 0, 0},
      {"absolute link", {{"g.log", dir.file("real/r.log")}}, "real/r.log", "", 0, 0},
      {"link to a link", {{"g.log", "mid.log"}, {"mid.log", "real/r.log"}}, "real/r.log", "", 0, 0},
      {"nothing there", {}, "", "", 0, 0},
      {"link to nothing", {{"g.log", "real/absent.log"}}, "", "", 0, 0},
      {"FIFO", {}, "", "fifo:g.log", EINVAL, S_IFIFO},
      {"empty folder", {}, "", "g.log", EISDIR, S_IFDIR},
      {"link to a FIFO", {{"g.log", "real/pipe"}}, "", "fifo:real/pipe", EINVAL, S_IFIFO},
      {"circle of links", {{"g.log", "g.log"}}, "", "", ELOOP, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
    fs::create_directory(dir.file("real"));
    for (const auto& [link, to] : c.links) fs::create_symlink(to, dir.file(link));
    if (c.file[0]) write_text(dir.file(c.file), "stale");
    const std::string special = c.special;
    if (special.rfind("fifo:", 0) == 0)
      ASSERT_EQ(mkfifo(dir.file(special.substr(5)).c_str(), 0600), 0);
    else if (!special.empty())
      fs::create_directory(dir.file(special));
    const std::set<std::string> before = names_in(dir.path()), before_real = names_in(dir.file("real"));

    FileWriteError error;
    EXPECT_EQ(file_remove(dir.file("g.log").c_str(), &error), c.code == 0);
    EXPECT_EQ(error.code, c.code);
    EXPECT_EQ(error.refused_type, c.type);
    if (c.type) {
      EXPECT_NE(std::string(error.reason()).find("not a regular file; left untouched"), std::string::npos);
    }
    if (c.file[0]) {
      EXPECT_FALSE(fs::exists(dir.file(c.file)));
    }
    for (const auto& [link, to] : c.links) EXPECT_TRUE(fs::is_symlink(dir.file(link))) << link;
    if (c.code || !c.file[0]) {
      EXPECT_EQ(names_in(dir.path()), before);
      EXPECT_EQ(names_in(dir.file("real")), before_real);
    }
  }
}

// Where the two names of a move are on different file systems no rename can
// move the file: it is copied whole (the content, its permission bits) to
// where the destination leads and then removed where it was, links staying on
// both sides. A copy that fails (a full disk) leaves the source as it was and
// nothing at the destination.
TEST(FileMove, AcrossFileSystemsTheFileIsCopiedThenRemoved) {
  ScratchDir dir;
  std::string why;
  const std::string base = vxm_test::other_file_system_than(dir.path(), &why);
  if (base.empty()) GTEST_SKIP() << why;
  ScratchDir far("vxm_other_fs", base);
  ASSERT_FALSE(far.path().empty());
  FaultCleaner cleaner;
  std::string content;
  for (int i = 0; i < 200000; ++i) content += char('a' + i % 26);  // more than one read's worth
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, std::string>> links;  // in dir: link name, where it points
    std::string source;  // where the content is
    std::string dest;    // where it goes
    const char* older;   // what was at dest before (null: nothing)
    int fault;           // a disk that fills at the destination during the copy
  } const cases[] = {
      {"the source a link to the other file system", {{"from.toml", far.file("set.toml")}}, far.file("set.toml"),
       dir.file("to.toml"), nullptr, 0},
      {"the destination a link to the other file system", {{"to.toml", far.file("prev.toml")}},
       dir.file("from.toml"), far.file("prev.toml"), nullptr, 0},
      {"an older file at the destination", {{"from.toml", far.file("set.toml")}}, far.file("set.toml"),
       dir.file("to.toml"), "older entries", 0},
      {"a full disk at the destination", {{"from.toml", far.file("set.toml")}}, far.file("set.toml"),
       dir.file("to.toml"), "older entries", ENOSPC},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& folder : {dir.path(), far.path()})
      for (const auto& e : fs::directory_iterator(folder)) fs::remove_all(e.path());
    for (const auto& [link, to] : c.links) fs::create_symlink(to, dir.file(link));
    write_text(c.source, content);
    chmod(c.source.c_str(), 0604);
    if (c.older) write_text(c.dest, c.older);
    FileWriteFault fault{FileWriteStep::Write, c.fault, "to.toml", 70000};
    atomic_file_set_fault_for_test(c.fault ? &fault : nullptr);

    FileWriteError error;
    EXPECT_EQ(file_move(dir.file("from.toml").c_str(), dir.file("to.toml").c_str(), &error), c.fault == 0)
        << error.reason();
    atomic_file_set_fault_for_test(nullptr);
    EXPECT_EQ(error.code, c.fault);
    if (c.fault) {
      EXPECT_EQ(read_text(c.source), content);
      EXPECT_EQ(read_text(c.dest), c.older);
    } else {
      EXPECT_FALSE(fs::exists(c.source));
      EXPECT_EQ(read_text(c.dest), content);
      struct stat st;
      ASSERT_EQ(stat(c.dest.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0604u);
    }
    for (const auto& [link, to] : c.links) EXPECT_TRUE(fs::is_symlink(dir.file(link))) << link;
    EXPECT_FALSE(vxm_test::temporary_file_left(dir.path()));
    EXPECT_FALSE(vxm_test::temporary_file_left(far.path()));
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
