#include "runtime/files/atomic_file.h"

#include "runtime/files/file_kind.h"
#include "runtime/files/read_link.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <unordered_set>
#include <vector>

namespace {

std::optional<FileWriteFault> g_fault;

// The injected failure for this target at this step, 0 when none.
int fault_at(const std::string& path, FileWriteStep step) {
  if (!g_fault || g_fault->step != step) return 0;
  if (!g_fault->match.empty() && path.find(g_fault->match) == std::string::npos) return 0;
  return g_fault->code;
}

// Shared by every writer in the process; with the process id it keeps two
// writers, here or in another instance, off each other's temporary file.
std::atomic<unsigned> g_temp_serial{0};

// Symbolic links followed before giving up, as the system does.
constexpr int LINK_HOPS_MAX = 40;

FileWriteError refused(mode_t mode) {
  FileWriteError e;
  e.refused_type = mode & S_IFMT;
  e.code = S_ISDIR(mode) ? EISDIR : EINVAL;
  e.step = FileWriteStep::Create;
  return e;
}

// The longest ".<pid>.<n>.tmp" a writer adds: a process id and a count of up
// to ten digits each.
constexpr size_t TEMP_SUFFIX_MAX = 1 + 10 + 1 + 10 + 4;

// Splits a path into its folder and the name in it.
void split_path(const std::string& path, std::string* folder, std::string* name) {
  const size_t slash = path.rfind('/');
  *folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  *name = slash == std::string::npos ? path : path.substr(slash + 1);
}

// The part of a name made from a file's own name (a temporary file's before
// ".<pid>.<n>.tmp", a backup's before ".bak<n>"): the file's name where it
// fits in the folder's longest name with up to suffix bytes after it, else
// the start of the name and a hash of all of it, so that the new name can be
// made wherever the file's own can, and stays that one file's own. The start
// is cut between letters, never inside one.
std::string name_stem(const std::string& folder, const std::string& name, size_t suffix) {
  long longest = pathconf(folder.c_str(), _PC_NAME_MAX);
  if (longest <= 0) longest = NAME_MAX;
  const size_t room = static_cast<size_t>(longest) > suffix ? static_cast<size_t>(longest) - suffix : 0;
  if (name.size() <= room) return name;
  uint64_t hash = 0xCBF29CE484222325ull;
  for (unsigned char c : name) hash = (hash ^ c) * 0x100000001B3ull;
  char mark[24];
  snprintf(mark, sizeof mark, "~%016llx", static_cast<unsigned long long>(hash));
  size_t keep = room > strlen(mark) ? room - strlen(mark) : 0;
  while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
  return name.substr(0, keep) + mark;
}

// The process id in "<stem>.<pid>.<n>.tmp" when entry is that; 0 otherwise.
pid_t leftover_pid(const char* entry, const std::string& stem) {
  if (strncmp(entry, stem.c_str(), stem.size()) != 0 || entry[stem.size()] != '.') return 0;
  const char* p = entry + stem.size() + 1;
  auto digits = [&p](size_t max) {
    size_t n = 0;
    while (p[n] >= '0' && p[n] <= '9') ++n;
    if (n == 0 || n > max) return false;
    p += n;
    return true;
  };
  const char* pid_at = p;
  if (!digits(9) || *p != '.') return 0;
  const long pid = strtol(pid_at, nullptr, 10);
  ++p;
  if (!digits(10) || strcmp(p, ".tmp") != 0) return 0;
  return static_cast<pid_t>(pid);
}

// A write takes well under a second; a temporary file whose time is further
// than this from now, either way, is no write under way. (A time ahead of now
// is a clock set back since; a few seconds ahead may be a live write on a
// network folder whose server's clock runs ahead.)
constexpr time_t LEFTOVER_AGE_SECONDS = 60;

// Removes the temporary files of a target left by writers that were killed
// mid-write: "<stem>.<pid>.<n>.tmp", or, where the target's whole name was
// used before it was shortened, "<name>.<pid>.<n>.tmp". Only a process that
// no longer exists is judged gone: another instance sharing the folder may be
// writing this very file.
void remove_dead_leftovers(const std::string& folder, const std::string& name, const std::string& stem) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  const pid_t self = getpid();
  const time_t now = time(nullptr);
  while (const dirent* e = readdir(dir)) {
    pid_t pid = leftover_pid(e->d_name, stem);
    if (pid == 0 && stem != name) pid = leftover_pid(e->d_name, name);
    if (pid <= 0 || pid == self) continue;
    if (kill(pid, 0) == 0 || errno != ESRCH) continue;
    // A process id is only known within its own namespace: a writer in
    // another container sharing the folder may look ended, so only a file
    // that no write has touched for a while is taken for a leftover.
    struct stat st;
    if (fstatat(dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
        (st.st_mtime <= now - LEFTOVER_AGE_SECONDS || st.st_mtime >= now + LEFTOVER_AGE_SECONDS))
      unlinkat(dirfd(dir), e->d_name, 0);
  }
  closedir(dir);
}

// Listing the folder costs as much as the write itself where the folder holds
// thousands of files (a downloads folder), and a save is written again and
// again: a target's leftovers are looked for at its first write in the run.
// Never destroyed: writes made at exit (the final flushes) still use it.
bool first_write_of(const std::string& target) {
  static std::mutex lock;
  static auto* written = new std::unordered_set<std::string>;
  std::lock_guard<std::mutex> hold(lock);
  return written->insert(target).second;
}

// Renames only when nothing is at to (EEXIST otherwise).
bool rename_no_replace(const std::string& from, const std::string& to, int* err) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  *err = errno;
  if (*err != EINVAL && *err != ENOSYS) return false;
  // A file system without the no-replace rename: look first, then rename.
  struct stat st;
  if (lstat(to.c_str(), &st) == 0) {
    *err = EEXIST;
    return false;
  }
  if (errno != ENOENT) {
    *err = errno;
    return false;
  }
  if (rename(from.c_str(), to.c_str()) == 0) return true;
  *err = errno;
  return false;
}

FileWriteError rename_failure(int code) { return FileWriteError{code, FileWriteStep::Rename}; }

FileWriteError refused_move(mode_t mode) {
  FileWriteError e = refused(mode);
  e.step = FileWriteStep::Rename;
  return e;
}

bool same_file(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The end of from's links as the source of a move: it must be a regular file.
bool move_source(const char* from, FileLinkEnd* end, FileWriteError* error) {
  if (int err = file_follow_links(from, end)) {
    *error = rename_failure(err);
    return false;
  }
  if (!end->exists) {
    *error = rename_failure(ENOENT);
    return false;
  }
  if (!S_ISREG(end->mode)) {
    *error = refused_move(end->mode);
    return false;
  }
  return true;
}

}  // namespace

const char* FileWriteError::reason() const {
  if (refused_type) return file_kind_refusal(refused_type, false);
  return code ? strerror(code) : "no error";
}

FileWriteError file_target_check(const char* path) {
  struct stat st;
  if (path && stat(path, &st) == 0 && !S_ISREG(st.st_mode)) return refused(st.st_mode);
  return FileWriteError{};
}

int file_follow_links(const char* path, FileLinkEnd* end) {
  *end = FileLinkEnd{};
  end->path = path ? path : "";
  for (int hops = 0;; ++hops) {
    struct stat st;
    if (lstat(end->path.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    if (!S_ISLNK(st.st_mode)) {
      end->exists = true;
      end->mode = st.st_mode;
      return 0;
    }
    if (hops == LINK_HOPS_MAX) return ELOOP;
    std::string next;
    if (!read_link_whole(end->path.c_str(), &next)) return errno;
    if (next.empty()) return ENOENT;
    // A relative link is read from the link's own folder.
    const size_t slash = end->path.rfind('/');
    if (next[0] != '/' && slash != std::string::npos) next = end->path.substr(0, slash + 1) + next;
    end->path = std::move(next);
  }
}

bool file_move(const char* from, const char* to, FileWriteError* error) {
  FileWriteError result;
  FileLinkEnd source, dest;
  if (move_source(from, &source, &result)) {
    if (int err = file_follow_links(to, &dest)) {
      result = rename_failure(err);
    } else if (dest.exists && !S_ISREG(dest.mode)) {
      result = refused_move(dest.mode);
    } else if (int injected = fault_at(to, FileWriteStep::Rename)) {
      result = rename_failure(injected);
    } else if (dest.exists && same_file(source.path, dest.path)) {
      // One file under both names: the rename would do nothing, and the
      // file written next at from would replace the one kept.
      result = rename_failure(EEXIST);
    } else if (rename(source.path.c_str(), dest.path.c_str()) != 0) {
      result = errno == EXDEV ? AtomicFile::copy_then_remove(source.path, dest.path) : rename_failure(errno);
    }
  }
  if (error) *error = result;
  return result.code == 0;
}

// Another file system takes no rename: the file is copied whole to the
// destination (beside it first, then renamed over it, as every write is),
// keeping its permission bits, and only then removed where it was. When it
// cannot be removed there the copy stays and the move is reported failed:
// the content is then in both places, never in none.
FileWriteError AtomicFile::copy_then_remove(const std::string& from, const std::string& to) {
  const int fd = open(from.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return rename_failure(errno);
  struct stat st;
  FileWriteError result;
  if (fstat(fd, &st) != 0) {
    result = rename_failure(errno);
  } else if (!S_ISREG(st.st_mode)) {
    result = refused_move(st.st_mode);
  } else {
    AtomicFile copy(to.c_str());
    if (!copy.stage_content(nullptr, 0, fd, st.st_mode) || !copy.commit())
      result = copy.error();
    else if (unlink(from.c_str()) != 0)
      result = rename_failure(errno);
  }
  close(fd);
  return result;
}

bool file_remove(const char* path, FileWriteError* error) {
  FileWriteError result;
  FileLinkEnd end;
  if (!path || !*path) {
    result = FileWriteError{EINVAL, FileWriteStep::Create};
  } else if (int err = file_follow_links(path, &end)) {
    result = FileWriteError{err, FileWriteStep::Create};
  } else if (end.exists && !S_ISREG(end.mode)) {
    result = refused(end.mode);
  } else if (end.exists && unlink(end.path.c_str()) != 0 && errno != ENOENT) {
    result = FileWriteError{errno, FileWriteStep::Create};
  }
  if (error) *error = result;
  return result.code == 0;
}

bool file_move_aside(const char* path, std::string* backup, FileWriteError* error) {
  FileWriteError result;
  FileLinkEnd file;
  std::string name;
  if (move_source(path, &file, &result)) {
    std::string folder, leaf;
    split_path(file.path, &folder, &leaf);
    const std::string at = file.path.substr(0, file.path.size() - leaf.size());
    // Enough names for any real history; past that something is wrong.
    result = rename_failure(EEXIST);
    for (int n = 0; n < 10000; ++n) {
      const std::string suffix = ".bak" + (n ? std::to_string(n) : std::string());
      name = at + name_stem(folder, leaf, suffix.size()) + suffix;
      int err = 0;
      if (int injected = fault_at(name, FileWriteStep::Rename)) {
        result = rename_failure(injected);
        break;
      }
      if (rename_no_replace(file.path, name, &err)) {
        result = FileWriteError{};
        break;
      }
      if (err != EEXIST) {
        result = rename_failure(err);
        break;
      }
    }
  }
  if (backup) *backup = result.code == 0 ? name : std::string();
  if (error) *error = result;
  return result.code == 0;
}

void atomic_file_set_fault_for_test(const FileWriteFault* fault) {
  if (fault)
    g_fault = *fault;
  else
    g_fault.reset();
}

AtomicFile::AtomicFile(const char* path) : path_(path ? path : "") {}

AtomicFile::~AtomicFile() {
  if (memory_) fclose(memory_);
  free(buffer_);
  if (temp_exists_) remove_temp();
}

FILE* AtomicFile::stream() {
  if (!memory_ && !staged_) {
    memory_ = open_memstream(&buffer_, &size_);
    if (!memory_) no_memory_ = true;
  }
  return memory_;
}

void AtomicFile::fail(int code, FileWriteStep step) {
  if (error_.code) return;  // the first failure is the reason
  error_.code = code ? code : EIO;
  error_.step = step;
}

void AtomicFile::remove_temp() {
  unlink(temp_.c_str());
  temp_exists_ = false;
}

// The file the content goes to, at the end of the links; a link to a file that
// does not exist yet names where it is created. Refuses a target that exists
// and is not a regular file.
bool AtomicFile::resolve_target() {
  FileLinkEnd end;
  if (int err = file_follow_links(path_.c_str(), &end)) {
    // A missing folder fails at the create.
    fail(err, FileWriteStep::Create);
    return false;
  }
  target_ = std::move(end.path);
  if (end.exists && !S_ISREG(end.mode)) {
    error_ = refused(end.mode);
    return false;
  }
  target_exists_ = end.exists;
  target_mode_ = end.mode;
  return true;
}

// A new temporary file beside the target, under a name no other writer uses.
int AtomicFile::create_temp() {
  const long pid = static_cast<long>(getpid());
  std::string folder, name;
  split_path(target_, &folder, &name);
  const std::string stem = name_stem(folder, name, TEMP_SUFFIX_MAX);
  const std::string start = target_.substr(0, target_.size() - name.size()) + stem;
  int err = EEXIST;
  // A name still taken (a crashed writer's leftover) is passed over.
  for (int tries = 0; tries < 1000 && err == EEXIST; ++tries) {
    char suffix[48];
    snprintf(suffix, sizeof suffix, ".%ld.%u.tmp", pid, g_temp_serial.fetch_add(1));
    temp_ = start + suffix;
    int fd = open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) {
      temp_exists_ = true;
      if (first_write_of(target_)) remove_dead_leftovers(folder, name, stem);
      return fd;
    }
    err = errno;
  }
  fail(err, FileWriteStep::Create);
  return -1;
}

bool AtomicFile::stage() {
  if (staged_) return error_.code == 0;
  if (no_memory_ || (memory_ && (fflush(memory_) != 0 || ferror(memory_)))) {
    staged_ = true;
    fail(ENOMEM, FileWriteStep::Write);
    return false;
  }
  return stage(memory_ ? buffer_ : nullptr, memory_ ? size_ : 0);
}

bool AtomicFile::stage(const void* data, size_t size) { return stage_content(data, size, -1, 0); }

bool AtomicFile::stage_content(const void* data, size_t size, int source, mode_t source_mode) {
  if (staged_) return error_.code == 0;
  staged_ = true;
  if (path_.empty()) {
    fail(EINVAL, FileWriteStep::Create);
    return false;
  }
  if (!resolve_target()) return false;
  if (int injected = fault_at(path_, FileWriteStep::Create)) {
    fail(injected, FileWriteStep::Create);
    return false;
  }
  int fd = create_temp();
  if (fd < 0) return false;

  // An injected failure lets its bytes through first.
  const int write_fault = fault_at(path_, FileWriteStep::Write);
  size_t allowed = write_fault ? g_fault->bytes_before : SIZE_MAX;
  auto put = [&](const char* bytes, size_t count) {
    if (count > allowed) count = allowed;
    allowed -= count;
    for (size_t done = 0; done < count;) {
      ssize_t n = write(fd, bytes + done, count - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        fail(n < 0 ? errno : EIO, FileWriteStep::Write);
        return false;
      }
      done += static_cast<size_t>(n);
    }
    return allowed > 0;
  };
  if (source < 0) {
    put(static_cast<const char*>(data), size);
  } else {
    std::vector<char> buffer(size_t{1} << 16);
    for (;;) {
      ssize_t n = read(source, buffer.data(), buffer.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) fail(errno, FileWriteStep::Write);
      if (n <= 0 || !put(buffer.data(), static_cast<size_t>(n))) break;
    }
  }
  if (write_fault) fail(write_fault, FileWriteStep::Write);
  // A copy keeps its source's permission bits, as a rename would.
  if (!error_.code && source >= 0) fchmod(fd, source_mode & 07777);
  if (!error_.code && source < 0 && target_exists_ && keep_mode_) fchmod(fd, target_mode_ & 07777);
  if (!error_.code) {
    if (int injected = fault_at(path_, FileWriteStep::Sync))
      fail(injected, FileWriteStep::Sync);
    else if (fsync(fd) != 0)
      fail(errno, FileWriteStep::Sync);
  }
  if (close(fd) != 0) fail(errno, FileWriteStep::Sync);
  if (error_.code) {
    remove_temp();
    return false;
  }
  return true;
}

bool AtomicFile::commit() {
  if (committed_) return true;
  if (!stage()) return false;
  int injected = fault_at(path_, FileWriteStep::Rename);
  if (injected || rename(temp_.c_str(), target_.c_str()) != 0) {
    fail(injected ? injected : errno, FileWriteStep::Rename);
    remove_temp();
    return false;
  }
  temp_exists_ = false;
  committed_ = true;
  return true;
}

bool atomic_file_write(const char* path, const void* data, size_t size, FileWriteError* error) {
  AtomicFile file(path);
  bool ok = file.stage(data, size) && file.commit();
  if (error) *error = file.error();
  return ok;
}

bool atomic_file_write(const char* path, const std::string& text, FileWriteError* error) {
  return atomic_file_write(path, text.data(), text.size(), error);
}

bool atomic_file_write_or_say(const char* who, const char* path, const void* data, size_t size,
                              FileWriteError* error) {
  FileWriteError failure;
  const bool ok = atomic_file_write(path, data, size, &failure);
  if (!ok) std::fprintf(stderr, "%s: could not write %s: %s\n", who, path, failure.reason());
  if (error) *error = failure;
  return ok;
}

bool atomic_file_write_or_say(const char* who, const char* path, const std::string& text, FileWriteError* error) {
  return atomic_file_write_or_say(who, path, text.data(), text.size(), error);
}

std::FILE* file_open_stream(const char* path, bool append, FileWriteError* error) {
  FileWriteError result = file_target_check(path);
  std::FILE* file = nullptr;
  int fd = -1;
  if (!path || !*path) {
    result = FileWriteError{ENOENT, FileWriteStep::Create};
  } else if (!result.code) {
    fd = open(path, O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (append ? O_APPEND : 0), 0666);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) {
      result = FileWriteError{errno, FileWriteStep::Create};
    } else if (!S_ISREG(st.st_mode)) {
      result = refused(st.st_mode);
    } else if ((!append && ftruncate(fd, 0) != 0) || fcntl(fd, F_SETFL, append ? O_APPEND : 0) != 0) {
      result = FileWriteError{errno, FileWriteStep::Create};
    } else if ((file = fdopen(fd, append ? "ab" : "wb")) == nullptr) {
      result = FileWriteError{errno, FileWriteStep::Create};
    }
  }
  if (!file && fd >= 0) close(fd);
  if (error) *error = result;
  return file;
}

std::FILE* file_open_stream_or_say(const char* who, const char* path, bool append) {
  FileWriteError error;
  std::FILE* file = file_open_stream(path, append, &error);
  if (!file) std::fprintf(stderr, "%s %s: %s\n", who, path ? path : "", error.reason());
  return file;
}

bool StreamedFile::open(const char* who, const char* path, bool append, const char* open_who) {
  adopt(file_open_stream_or_say(open_who ? open_who : who, path, append), who, path);
  return file_ != nullptr;
}

void StreamedFile::adopt(std::FILE* file, const char* who, const char* path) {
  close();
  file_ = file;
  who_ = who ? who : "";
  path_ = path ? path : "";
  failed_ = said_ = false;
}

void StreamedFile::say(int code) {
  if (said_) return;
  said_ = true;
  std::fprintf(stderr, "%s could not write %s: %s; it holds what was written before\n", who_.c_str(), path_.c_str(),
               std::strerror(code ? code : EIO));
}

bool StreamedFile::wrote(bool ok) {
  if (ok || !file_ || failed_) return ok;
  const int code = errno;
  failed_ = true;
  // Without the call's own error the close may still tell why.
  if (code) say(code);
  return false;
}

bool StreamedFile::close() {
  if (!file_) return !failed_;
  if (std::ferror(file_)) failed_ = true;
  errno = 0;
  const bool closed = std::fclose(file_) == 0;
  const int code = closed ? 0 : errno;
  file_ = nullptr;
  if (!closed) failed_ = true;
  if (failed_) say(code);
  return !failed_;
}
