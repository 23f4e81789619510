#include "runtime/files/atomic_file.h"

#include "runtime/files/file_kind.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>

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

// The process id in "<name>.<pid>.<n>.tmp" when entry is that, for this
// target's name; 0 otherwise.
pid_t leftover_pid(const char* entry, const std::string& name) {
  if (strncmp(entry, name.c_str(), name.size()) != 0 || entry[name.size()] != '.') return 0;
  const char* p = entry + name.size() + 1;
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

// Removes the temporary files of this target left by writers that were killed
// mid-write. Only a process that no longer exists is judged gone: another
// instance sharing the folder may be writing this very file.
// A write takes well under a second; a temporary file older than this is
// no write under way.
constexpr time_t LEFTOVER_AGE_SECONDS = 60;

void remove_dead_leftovers(const std::string& target) {
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  const pid_t self = getpid();
  const time_t now = time(nullptr);
  while (const dirent* e = readdir(dir)) {
    const pid_t pid = leftover_pid(e->d_name, name);
    if (pid <= 0 || pid == self) continue;
    if (kill(pid, 0) == 0 || errno != ESRCH) continue;
    // A process id is only known within its own namespace: a writer in
    // another container sharing the folder may look ended, so only a file
    // that no write has touched for a while is taken for a leftover.
    struct stat st;
    if (fstatat(dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
        st.st_mtime <= now - LEFTOVER_AGE_SECONDS)
      unlinkat(dirfd(dir), e->d_name, 0);
  }
  closedir(dir);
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

bool file_move(const char* from, const char* to, FileWriteError* error) {
  FileWriteError result;
  struct stat st;
  if (lstat(to, &st) == 0 && !S_ISREG(st.st_mode)) {
    result = refused(st.st_mode);
    result.step = FileWriteStep::Rename;
  } else if (int injected = fault_at(to, FileWriteStep::Rename)) {
    result = FileWriteError{injected, FileWriteStep::Rename};
  } else if (rename(from, to) != 0) {
    result = FileWriteError{errno, FileWriteStep::Rename};
  }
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

// Follows symbolic links to the file the content goes to; a link to a file
// that does not exist yet names where it is created. Refuses a target that
// exists and is not a regular file.
bool AtomicFile::resolve_target() {
  target_ = path_;
  for (int hops = 0;; ++hops) {
    struct stat st;
    if (lstat(target_.c_str(), &st) != 0) {
      // Absent: the rename creates it (a missing folder fails at the create).
      if (errno == ENOENT) return true;
      fail(errno, FileWriteStep::Create);
      return false;
    }
    if (!S_ISLNK(st.st_mode)) {
      if (!S_ISREG(st.st_mode)) {
        error_ = refused(st.st_mode);
        return false;
      }
      target_exists_ = true;
      target_mode_ = st.st_mode;
      return true;
    }
    if (hops == LINK_HOPS_MAX) {
      fail(ELOOP, FileWriteStep::Create);
      return false;
    }
    char dest[PATH_MAX];
    ssize_t n = readlink(target_.c_str(), dest, sizeof dest);
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof dest)) {
      fail(n < 0 ? errno : n == 0 ? ENOENT : ENAMETOOLONG, FileWriteStep::Create);
      return false;
    }
    std::string next(dest, static_cast<size_t>(n));
    // A relative link is read from the link's own folder.
    const size_t slash = target_.rfind('/');
    if (next[0] != '/' && slash != std::string::npos) next = target_.substr(0, slash + 1) + next;
    target_ = next;
  }
}

// A new temporary file beside the target, under a name no other writer uses.
int AtomicFile::create_temp() {
  const long pid = static_cast<long>(getpid());
  int err = EEXIST;
  // A name still taken (a crashed writer's leftover) is passed over.
  for (int tries = 0; tries < 1000 && err == EEXIST; ++tries) {
    char suffix[48];
    snprintf(suffix, sizeof suffix, ".%ld.%u.tmp", pid, g_temp_serial.fetch_add(1));
    temp_ = target_ + suffix;
    int fd = open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) {
      temp_exists_ = true;
      remove_dead_leftovers(target_);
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

bool AtomicFile::stage(const void* data, size_t size) {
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

  const char* bytes = static_cast<const char*>(data);
  size_t limit = size;
  int write_fault = fault_at(path_, FileWriteStep::Write);
  if (write_fault && g_fault->bytes_before < limit) limit = g_fault->bytes_before;
  size_t done = 0;
  while (done < limit) {
    ssize_t n = write(fd, bytes + done, limit - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      fail(n < 0 ? errno : EIO, FileWriteStep::Write);
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (write_fault) fail(write_fault, FileWriteStep::Write);
  if (!error_.code && target_exists_) fchmod(fd, target_mode_ & 07777);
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
