// Files from outside opened for reading so that nothing can make a reader
// wait: the open never blocks (a FIFO with no writer, a terminal, a device),
// and a path that exists but is not a regular file (a directory, FIFO, device
// or socket; a symbolic link is judged by what it names) is refused before
// a byte is read, as the writers refuse it.
#pragma once
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <string>

#include <sys/types.h>

// Why a file could not be opened for reading.
struct FileReadError {
  int code = 0;               // the system's error number; 0 when nothing failed
  mode_t refused_type = 0;    // S_IFMT bits of a path that is not a regular file, else 0
  // Nothing is at the path (or a link names nothing): the case a reader
  // usually treats as "no file yet".
  bool missing() const { return code == ENOENT && refused_type == 0; }
  bool refused() const { return refused_type != 0; }
  // "it is a FIFO, not a regular file; not read", or the system's text.
  const char* reason() const;
};

// Opens path for reading ("rb"). Null on failure, with error (when given)
// saying why; the returned stream reads as an ordinary blocking one.
FILE* file_open_read(const char* path, FileReadError* error = nullptr);
// The same as a descriptor (-1 on failure), opened with O_CLOEXEC.
int file_open_read_fd(const char* path, FileReadError* error = nullptr);

// The whole file into out (cleared first). A file larger than max_bytes is
// refused with EFBIG and nothing is kept.
bool file_read_all(const char* path, std::string* out, size_t max_bytes, FileReadError* error = nullptr);

// The one line a reader prints for a refusal or failure:
// "<who> <path>: <reason>" to stderr.
void file_read_say(const char* who, const char* path, const FileReadError& error);
// The same line, said only the first time for this path and reason in the
// run, whoever says it: for a file read again on later events (a menu, the
// launcher) or by more than one reader, so a refusal is not repeated.
void file_read_say_once(const char* who, const char* path, const FileReadError& error);

// For a file that may well be absent: opens it as file_open_read does; when
// it is there but cannot be read, says why (only the first time in the run
// when once), and a missing file is passed over in silence.
FILE* file_open_optional(const char* who, const char* path, bool once = false);
