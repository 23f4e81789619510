#include "runtime/files/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

std::optional<FileWriteFault> g_fault;

// The injected failure for this target at this step, 0 when none.
int fault_at(const std::string& path, FileWriteStep step) {
  if (!g_fault || g_fault->step != step) return 0;
  if (!g_fault->match.empty() && path.find(g_fault->match) == std::string::npos) return 0;
  return g_fault->code;
}

}  // namespace

const char* FileWriteError::reason() const { return code ? strerror(code) : "no error"; }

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
  // A file kept as a symbolic link is replaced where the link points.
  target_ = path_;
  struct stat link_st;
  if (lstat(path_.c_str(), &link_st) == 0 && S_ISLNK(link_st.st_mode)) {
    char* real = realpath(path_.c_str(), nullptr);
    if (!real) {
      fail(errno, FileWriteStep::Create);
      return false;
    }
    target_ = real;
    free(real);
  }
  temp_ = target_ + ".tmp";
  struct stat old_st;
  const bool keep_mode = stat(target_.c_str(), &old_st) == 0 && S_ISREG(old_st.st_mode);

  if (int injected = fault_at(path_, FileWriteStep::Create)) {
    fail(injected, FileWriteStep::Create);
    return false;
  }
  int fd = open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) {
    fail(errno, FileWriteStep::Create);
    return false;
  }
  temp_exists_ = true;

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
  if (!error_.code && keep_mode) fchmod(fd, old_st.st_mode & 07777);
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
