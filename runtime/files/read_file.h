// Files from outside opened for reading so that nothing can make a reader
// wait: the open never blocks (a FIFO with no writer, a terminal, a device),
// and a path that exists but is not a regular file (a directory, FIFO, device
// or socket; a symbolic link is judged by what it names) is refused before
// a byte is read, as the writers refuse it. A reader of text or settings
// also passes a bound far above any real file of its kind, so a huge file
// (a sparse one of gigabytes costs nothing to make) is refused before it is
// read instead of stalling or exhausting the program.
#pragma once
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <sys/types.h>

// Why a file could not be opened for reading.
struct FileReadError {
  int code = 0;               // the system's error number; 0 when nothing failed
  mode_t refused_type = 0;    // S_IFMT bits of a path that is not a regular file, else 0
  uint64_t size = 0;          // a file refused for its size: its size ...
  uint64_t limit = 0;         // ... and the reader's bound it is above
  // A text reader's refusal of a file whose first bytes mark it as text in
  // another encoding than UTF-8 (code EILSEQ; see file_open_text).
  bool not_utf8 = false;
  // Nothing is at the path (or a link names nothing): the case a reader
  // usually treats as "no file yet".
  bool missing() const { return code == ENOENT && refused_type == 0; }
  // Refused for what the path is or for its size, rather than failed by the
  // system: the reader says so instead of treating it as an error of its own.
  bool refused() const { return refused_type != 0 || too_large() || not_utf8; }
  bool too_large() const { return code == EFBIG && limit != 0; }
  // "it is a FIFO, not a regular file; not read", "it is N bytes, over the
  // limit of M for this file; not read", text_not_utf8's words, or the
  // system's text.
  const char* reason() const;

 private:
  friend void file_refuse_not_utf8(FileReadError* error, const std::string& why);
  mutable char text_[128] = {};
};

// No bound: for readers that take a fixed number of bytes, or whose own
// checks bound the size (the ROM, the saves).
constexpr size_t FILE_READ_UNBOUNDED = SIZE_MAX;

// Opens path for reading ("rb"). Null on failure, with error (when given)
// saying why; the returned stream reads as an ordinary blocking one. A file
// of more than max_bytes is refused (EFBIG, too_large()).
FILE* file_open_read(const char* path, FileReadError* error = nullptr, size_t max_bytes = FILE_READ_UNBOUNDED);
// The same as a descriptor (-1 on failure), opened with O_CLOEXEC.
int file_open_read_fd(const char* path, FileReadError* error = nullptr, size_t max_bytes = FILE_READ_UNBOUNDED);

// For a reader of text: opens path as file_open_read does, and refuses a
// file whose first bytes mark it as text in another encoding than UTF-8 (a
// UTF-16 or UTF-32 byte-order mark, or a second mark: text_not_utf8), whose
// lines a reader would take as bytes of no line it knows.
FILE* file_open_text(const char* path, FileReadError* error = nullptr, size_t max_bytes = FILE_READ_UNBOUNDED);
// Sets error to that refusal, why being text_not_utf8's words.
void file_refuse_not_utf8(FileReadError* error, const std::string& why);

// The whole file into out (cleared first). A file larger than max_bytes is
// refused with EFBIG and nothing is kept; so is one whose bytes cannot be
// held in memory (ENOMEM): reading never ends the program.
bool file_read_all(const char* path, std::string* out, size_t max_bytes, FileReadError* error = nullptr);
// The same for a text file, refused as file_open_text refuses one (out then
// cleared).
bool file_read_text(const char* path, std::string* out, size_t max_bytes, FileReadError* error = nullptr);

// The one line a reader prints for a refusal or failure:
// "<who> <path>: <reason>" to stderr.
void file_read_say(const char* who, const char* path, const FileReadError& error);
// The same line, said only the first time for this path and reason in the
// run, whichever reader says it: for a file read again on later events (a
// menu, the launcher after the session), so a refusal is not repeated.
void file_read_say_once(const char* who, const char* path, const FileReadError& error);
// Prints line on stderr the first time key is given in the run, for every
// reader that says a thing once.
void say_once(const std::string& key, const std::string& line);
// "<who> <path>: <reason>", said once for this path and reason in the run,
// sharing that record: for a reason a reader's caller words itself (a file
// the game's own checks refuse before it is read).
void file_say_once(const char* who, const char* path, const char* reason);

// For a file that may well be absent: opens it as file_open_read does (as
// file_open_text does for text); when it is there but cannot be read, says
// why (only the first time in the run when once), and a missing file is
// passed over in silence.
FILE* file_open_optional(const char* who, const char* path, bool once = false,
                         size_t max_bytes = FILE_READ_UNBOUNDED, bool text = false);
