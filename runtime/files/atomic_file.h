// Files replaced whole or not at all. The new content goes to a temporary file
// of its own, "<name>.<pid>.<n>.tmp", in the target's folder, so writers in
// several threads or processes never share one; every write, the sync and the
// close are checked, and only then is the temporary file renamed over the
// target. On any failure the temporary file is removed and the old file stays
// as it was, so a full disk or a read-only folder never leaves an empty,
// partial or temporary file. A writer killed mid-write cannot clean up: the
// first write of a target in a run removes such leftovers of processes that
// no longer run (never one of a live process, which may be writing it now,
// nor one whose time is within a minute of now); later writes of it do not
// list the folder again. Where "<name>.<pid>.<n>.tmp" would be longer than
// the folder takes a name, the start of the name and a hash of it stand for
// <name>, so a target whose name fits always has a temporary file that fits.
// A target that is a symbolic link is replaced where the link points (the
// link survives; a link to a file that does not exist yet creates it there),
// and a replaced file keeps its permission bits. A target that exists and is
// not a regular file (a directory, FIFO, device or socket) is refused and
// left untouched.
//
// Moves follow links the same way: what moves is the file a name leads to,
// and the links stay. A move never takes what is not a regular file.
#pragma once
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <string>

#include <sys/types.h>

enum class FileWriteStep { Create, Write, Sync, Rename };

// Why a write failed.
struct FileWriteError {
  int code = 0;  // the system's error number; 0 when nothing failed
  FileWriteStep step = FileWriteStep::Create;  // where it failed
  // The file type (S_IFMT bits) of a target refused because it is not a
  // regular file, 0 otherwise; code is then EISDIR or EINVAL.
  mode_t refused_type = 0;
  // The temporary file could not be created: nothing was written.
  bool at_create() const { return code != 0 && step == FileWriteStep::Create; }
  // A move or removal found nothing at the name (no refused file stands there).
  bool missing() const { return code == ENOENT && refused_type == 0; }
  // The system's text for code, or why the target was refused.
  const char* reason() const;
};

// Checks a target before anything is written to it: no error (code 0) when
// path does not exist or is a regular file (a symbolic link is judged by what
// it names), else the refusal to report.
FileWriteError file_target_check(const char* path);

// Where the symbolic links from path end: the name the content is at (path
// itself when it is no link; a link read relative to its own folder). A link
// to a name that does not exist yet ends at that name. Every writer and move
// finds a link's file through this one walk.
struct FileLinkEnd {
  std::string path;
  bool exists = false;
  mode_t mode = 0;  // of the end when it exists (never a link)
};
// 0, or the error that stopped the walk (ELOOP for a circle of links).
int file_follow_links(const char* path, FileLinkEnd* end);

// Renames the file that from leads to over the name that to leads to: the
// content moves, links on either side stay (a link at to then leads to the
// moved file). Where the two are on different file systems the file is
// copied over, whole or not at all, and then removed where it was (should
// that removal fail, the move fails and the copy stays). A from that is not a
// regular file, and a to that exists and is not one, are refused and left
// untouched; nothing at from fails with ENOENT. Also takes the injected
// rename failure (matched against to), and a copy the injected write failure.
bool file_move(const char* from, const char* to, FileWriteError* error = nullptr);

// Moves the file that path leads to aside, beside itself, to the first free
// name of "<file>.bak", "<file>.bak1", "<file>.bak2", ... (where one would be
// longer than the folder takes a name, the start of the file's name and a
// hash of it stand for the name): an earlier backup is never replaced, and a
// link at path stays (it leads to nothing until the file is written again).
// The name taken goes into backup. Nothing at path fails with ENOENT; what is
// not a regular file is refused and left as it is.
// Takes the injected rename failure (matched against the backup name).
bool file_move_aside(const char* path, std::string* backup, FileWriteError* error = nullptr);

// Removes the file that path leads to: a link at path (and every link on the
// way) stays, leading to nothing until the file is written again. Nothing at
// path is no failure; what is not a regular file is refused and left as it is.
bool file_remove(const char* path, FileWriteError* error = nullptr);

// Content built in memory through stream(), then put in place by commit().
// A file that is not committed leaves nothing behind.
class AtomicFile {
 public:
  explicit AtomicFile(const char* path);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // The content so far; null only when no memory could be had (then the
  // commit fails with ENOMEM).
  FILE* stream();
  // Writes the content (the stream's, or the bytes given) to the temporary
  // file, syncs and closes it; the target is not touched yet.
  bool stage();
  bool stage(const void* data, size_t size);
  // Stages when that has not happened yet, then renames the temporary file
  // over the target. True when the new content is in place.
  bool commit();

  // The file written is a new one, not a replacement: the old one is moved
  // aside before the commit. It gets a new file's permission bits, not the
  // old file's (which may have shut its owner out). Called before staging.
  void new_file_mode() { keep_mode_ = false; }

  const FileWriteError& error() const { return error_; }
  const char* path() const { return path_.c_str(); }

 private:
  friend bool file_move(const char* from, const char* to, FileWriteError* error);
  // The move across file systems: from's content copied to to, then from removed.
  static FileWriteError copy_then_remove(const std::string& from, const std::string& to);
  // Stages data, or when source is an open file, what it reads to its end
  // (the copy then gets source_mode's permission bits).
  bool stage_content(const void* data, size_t size, int source, mode_t source_mode);
  void fail(int code, FileWriteStep step);
  void remove_temp();
  bool resolve_target();
  int create_temp();

  std::string path_;    // as given
  std::string target_;  // where the content goes (a link's destination)
  std::string temp_;
  FILE* memory_ = nullptr;
  char* buffer_ = nullptr;
  size_t size_ = 0;
  bool no_memory_ = false;
  bool staged_ = false;
  bool committed_ = false;
  bool temp_exists_ = false;
  bool target_exists_ = false;
  bool keep_mode_ = true;
  mode_t target_mode_ = 0;
  FileWriteError error_;
};

// The whole content at once; true when it is in place. error, when given,
// tells why not.
bool atomic_file_write(const char* path, const void* data, size_t size, FileWriteError* error = nullptr);
bool atomic_file_write(const char* path, const std::string& text, FileWriteError* error = nullptr);
// The same for a writer with no retry of its own: a failure is said at once,
// as "<who>: could not write <path>: <reason>" on stderr.
bool atomic_file_write_or_say(const char* who, const char* path, const void* data, size_t size,
                              FileWriteError* error = nullptr);
bool atomic_file_write_or_say(const char* who, const char* path, const std::string& text,
                              FileWriteError* error = nullptr);

// Logs, dumps and captures stream into their file as the run goes, so they
// cannot go through the atomic writer; like it, they never write into what is
// not a regular file, and the open never waits (a FIFO with no reader would
// block it). The type is checked before the open and again on the opened
// file, which is emptied only then (unless append). Null on failure, with
// error saying why.
std::FILE* file_open_stream(const char* path, bool append, FileWriteError* error = nullptr);
// The same, saying a failure at once as "<who> <path>: <reason>" on stderr.
std::FILE* file_open_stream_or_say(const char* who, const char* path, bool append);

// A log or dump streamed into its file as the run goes. Its first failed
// write is said once, as "<who> could not write <path>: <reason>; it holds
// what was written before", and nothing more goes into the file, so it keeps
// what went in before the failure rather than a log with holes; the stream
// stays open until it is closed as usual. The reason is the error of the
// failing call, or, when that is not known, the close's, or EIO. The close is
// checked the same way. Never says anything per frame.
class StreamedFile {
 public:
  StreamedFile() = default;
  ~StreamedFile() { close(); }
  StreamedFile(const StreamedFile&) = delete;
  StreamedFile& operator=(const StreamedFile&) = delete;

  // Opens path as file_open_stream does; a failure is said as
  // file_open_stream_or_say says it, with open_who (who when null).
  bool open(const char* who, const char* path, bool append, const char* open_who = nullptr);
  // Takes over a stream already open on path (closing the one held before).
  void adopt(std::FILE* file, const char* who, const char* path);

  // The stream to write into; null when none is open or a write failed, so
  // nothing is written after a failure.
  std::FILE* get() const { return failed_ ? nullptr : file_; }
  explicit operator bool() const { return get() != nullptr; }
  // Takes the result of a write just made into get() (errno still the call's
  // own): false says the failure, once. Returns ok.
  bool wrote(bool ok);
  // Closes the stream when one is open. A write failure not found before
  // (the stream's error flag, or buffered bytes the close cannot write) is
  // said here. False when any write or the close failed.
  bool close();

  bool failed() const { return failed_; }

 private:
  void say(int code);

  std::FILE* file_ = nullptr;
  std::string who_;
  std::string path_;
  bool failed_ = false;  // a write failed: nothing more is written
  bool said_ = false;
};

// A writer that retries on a schedule reports the first failure of a run of
// failures and stays quiet until a write succeeds again.
class WriteFailureStreak {
 public:
  // True for the first failure after a success (or ever): report this one.
  bool failed() {
    bool first = !failing_;
    failing_ = true;
    return first;
  }
  // True when this success ends a streak of failures.
  bool succeeded() {
    bool ended = failing_;
    failing_ = false;
    return ended;
  }
  bool failing() const { return failing_; }

 private:
  bool failing_ = false;
};

// Tests make writes fail as the system would, whoever runs them (root writes
// into read-only folders): every write to a target whose path contains match
// (empty: any) fails at step with the error code; at the write step, after
// bytes_before bytes went into the temporary file. A rename step also fails
// file_move to a matching name, and file_move_aside to a matching backup
// name. Null clears it.
struct FileWriteFault {
  FileWriteStep step;
  int code;
  std::string match;
  size_t bytes_before = 0;
};
void atomic_file_set_fault_for_test(const FileWriteFault* fault);
