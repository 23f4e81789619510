/*
 * Opens files for reading only when the path leads to a regular file within a byte bound, and
 * turns each refusal or failure into one stderr line. file_open_read_fd does the checks and every
 * other opener builds on it: file_open_read wraps the descriptor in a stream, file_read_all reads
 * it into a string, and the text variants add a UTF-8 check on top. Errors go into a caller's
 * FileReadError, which is reset at the start of each open. say_once keeps a process-wide,
 * mutex-guarded set of keys that file_say_once and file_read_say_once share, so each line is
 * printed once per run.
 */
#include "runtime/files/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <new>
#include <set>
#include <string>

#include "runtime/files/file_kind.h"
#include "runtime/files/text_lines.h"

// Only the S_IFMT bits decide the words, and character and block devices share one text; reading
// picks "not read", otherwise "left untouched".
const char* file_kind_refusal(mode_t type, bool reading) {
  switch (type & S_IFMT) {
    case S_IFDIR:
      return reading ? "it is a directory, not a regular file; not read"
                     : "it is a directory, not a regular file; left untouched";
    case S_IFIFO:
      return reading ? "it is a FIFO, not a regular file; not read"
                     : "it is a FIFO, not a regular file; left untouched";
    case S_IFCHR:
    case S_IFBLK:
      return reading ? "it is a device, not a regular file; not read"
                     : "it is a device, not a regular file; left untouched";
    case S_IFSOCK:
      return reading ? "it is a socket, not a regular file; not read"
                     : "it is a socket, not a regular file; left untouched";
    case S_IFLNK:
      return reading ? "it is a symbolic link, not a regular file; not read"
                     : "it is a symbolic link, not a regular file; left untouched";
    default:
      return reading ? "it is not a regular file; not read" : "it is not a regular file; left untouched";
  }
}

// The checks run in this order, so a refused type wins over any code; the size text is formatted
// into the error's own buffer, and the returned pointer stays valid while that error lives.
const char* FileReadError::reason() const {
  if (refused_type) return file_kind_refusal(refused_type, true);
  if (not_utf8) return text_;
  if (too_large()) {
    std::snprintf(text_, sizeof text_, "it is %llu bytes, over the limit of %llu for this file; not read",
                  static_cast<unsigned long long>(size), static_cast<unsigned long long>(limit));
    return text_;
  }
  return code ? strerror(code) : "no error";
}

namespace {

// Returns -1 whether or not error is given, so callers can return it directly; type is masked, so
// a zero type leaves refused_type at 0.
int fail(FileReadError* error, int code, mode_t type = 0) {
  if (error) {
    error->code = code;
    error->refused_type = type & S_IFMT;
  }
  return -1;
}

// too_large() needs both EFBIG and a nonzero limit, so limit is stored next to the code.
int fail_size(FileReadError* error, uint64_t size, size_t limit) {
  fail(error, EFBIG);
  if (error) {
    error->size = size;
    error->limit = limit;
  }
  return -1;
}

}  // namespace

int file_open_read_fd(const char* path, FileReadError* error, size_t max_bytes) {
  // Reset first, so a successful open leaves code 0; an empty or null path reports ENOENT, which
  // missing() treats as no file.
  if (error) *error = FileReadError{};
  if (!path || !*path) return fail(error, ENOENT);
  // Judged before the open too, so a device is never opened at all (opening
  // some has effects of its own).
  struct stat st;
  if (stat(path, &st) != 0) return fail(error, errno);
  if (!S_ISREG(st.st_mode)) return fail(error, S_ISDIR(st.st_mode) ? EISDIR : EINVAL, st.st_mode);
  // Non-blocking, in case the path was swapped for a FIFO since the look;
  // the descriptor itself is what is judged.
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return fail(error, errno);
  if (fstat(fd, &st) != 0) {
    const int code = errno;
    close(fd);
    return fail(error, code);
  }
  if (!S_ISREG(st.st_mode)) {
    close(fd);
    return fail(error, S_ISDIR(st.st_mode) ? EISDIR : EINVAL, st.st_mode);
  }
  // A size of 0 always passes, and the bound is inclusive: with max_bytes 1000, 1000 bytes open
  // and 1001 are refused.
  if (st.st_size > 0 && static_cast<uint64_t>(st.st_size) > max_bytes) {
    close(fd);
    return fail_size(error, static_cast<uint64_t>(st.st_size), max_bytes);
  }
  // A regular file never blocks; the flag is cleared so the stream reads as usual.
  const int flags = fcntl(fd, F_GETFL);
  // If F_GETFL fails, the descriptor is still returned with O_NONBLOCK left set.
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

FILE* file_open_read(const char* path, FileReadError* error, size_t max_bytes) {
  const int fd = file_open_read_fd(path, error, max_bytes);
  if (fd < 0) return nullptr;
  FILE* f = fdopen(fd, "rb");
  if (!f) {
    // The errno from fdopen replaces the error, and the descriptor is closed, since no stream owns
    // it.
    fail(error, errno);
    close(fd);
  }
  return f;
}

bool file_read_all(const char* path, std::string* out, size_t max_bytes, FileReadError* error) {
  if (out) out->clear();
  const int fd = file_open_read_fd(path, error, max_bytes);
  if (fd < 0) return false;
  std::string data;
  char buf[16384];
  // The file's bytes decide how much is held: running out of memory for
  // them is a failed read, never the end of the program.
  try {
    struct stat st;
    // A failed fstat only skips the reservation; the loop reads just the same.
    if (fstat(fd, &st) == 0 && st.st_size > 0) data.reserve(static_cast<size_t>(st.st_size));
    for (;;) {
      const ssize_t n = read(fd, buf, sizeof buf);
      // An interrupted read is retried and not reported.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        fail(error, errno);
        close(fd);
        return false;
      }
      if (n == 0) break;
      // Grown since it was looked at: the bound holds all the same.
      if (data.size() + static_cast<size_t>(n) > max_bytes) {
        fail_size(error, data.size() + static_cast<uint64_t>(n), max_bytes);
        close(fd);
        return false;
      }
      data.append(buf, static_cast<size_t>(n));
    }
  } catch (const std::bad_alloc&) {
    fail(error, ENOMEM);
    close(fd);
    return false;
  }
  close(fd);
  // out stays cleared on every failure path and is filled only here.
  if (out) *out = std::move(data);
  return true;
}

void file_read_say(const char* who, const char* path, const FileReadError& error) {
  std::fprintf(stderr, "%s %s: %s\n", who ? who : "", path ? path : "", error.reason());
}

void say_once(const std::string& key, const std::string& line) {
  static std::mutex lock;
  static std::set<std::string> said;
  {
    std::lock_guard<std::mutex> hold(lock);
    // The insert happens under the lock and the print outside it, so when two threads race on one
    // key only the thread that inserts first prints.
    if (!said.insert(key).second) return;
  }
  std::fprintf(stderr, "%s\n", line.c_str());
}

void file_say_once(const char* who, const char* path, const char* reason) {
  if (!reason) reason = "";
  if (!path) path = "";
  // Not keyed on who: the session and the launcher read some files alike,
  // and one line about a file is enough.
  say_once(std::string(path) + '\n' + reason, std::string(who ? who : "") + " " + path + ": " + reason);
}

void file_read_say_once(const char* who, const char* path, const FileReadError& error) {
  file_say_once(who, path, error.reason());
}

void file_refuse_not_utf8(FileReadError* error, const std::string& why) {
  if (!error) return;
  *error = FileReadError{};
  error->code = EILSEQ;
  error->not_utf8 = true;
  std::snprintf(error->text_, sizeof error->text_, "%s", why.c_str());
}

FILE* file_open_text(const char* path, FileReadError* error, size_t max_bytes) {
  FILE* f = file_open_read(path, error, max_bytes);
  if (!f) return nullptr;
  if (const std::string why = text_not_utf8(f); !why.empty()) {
    std::fclose(f);
    file_refuse_not_utf8(error, why);
    return nullptr;
  }
  return f;
}

bool file_read_text(const char* path, std::string* out, size_t max_bytes, FileReadError* error) {
  if (out) out->clear();
  std::string text;
  if (!file_read_all(path, &text, max_bytes, error)) return false;
  if (const std::string why = text_not_utf8(text); !why.empty()) {
    file_refuse_not_utf8(error, why);
    return false;
  }
  if (out) *out = std::move(text);
  return true;
}

FILE* file_open_optional(const char* who, const char* path, bool once, size_t max_bytes, bool text) {
  FileReadError error;
  FILE* f = text ? file_open_text(path, &error, max_bytes) : file_open_read(path, &error, max_bytes);
  // error is always given here, so missing() can tell absence, which is kept silent, from every
  // other failure.
  if (!f && !error.missing()) (once ? file_read_say_once : file_read_say)(who, path, error);
  return f;
}
