// File helpers shared by every binding format: whole-file reads that tell a
// missing file from an unreadable one, line splitting, and replacement of a
// file through a temporary sibling so that a failed write never leaves a
// half-written settings file behind.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/files/atomic_file.h"
#include "runtime/files/read_file.h"

// Largest binding file we agree to load. Anything bigger is not a file we
// wrote and is treated as unreadable (left untouched).
constexpr size_t BINDS_MAX_FILE_BYTES = 16u * 1024u * 1024u;

enum class BindsRead { Ok, Absent, Failed };

// Every launcher reader opens its file through these, so that none can wait
// on a FIFO or read on into a device: a path that is there but is no regular
// file, or a file of more than max_bytes, is refused before a byte is read
// and said on stderr ("launcher: could not read <path>: it is a FIFO, not a
// regular file; not read"), once in the run for that path and reason. So is
// any other failure to open or read it but a missing file, in the system's
// words ("Permission denied", "Too many levels of symbolic links"). A reader
// of text passes a bound far above any real file of its kind.
FILE* launcher_open_read(const char* path, FileReadError* error = nullptr,
                         size_t max_bytes = FILE_READ_UNBOUNDED);
bool launcher_read_file(const char* path, std::string* out, size_t max_bytes, FileReadError* error = nullptr);
// The same for a text file (file_open_text, file_read_text): a file that is
// not UTF-8 text is refused too, and said the same way. A file that is there
// but was not read (!error.missing()) is one that a writer replacing it whole
// from what it read must keep aside first (launcher_save_file).
FILE* launcher_open_text(const char* path, FileReadError* error = nullptr, size_t max_bytes = FILE_READ_UNBOUNDED);
bool launcher_read_text(const char* path, std::string* out, size_t max_bytes, FileReadError* error = nullptr);

// Reads the whole file, less a UTF-8 byte-order mark at its start. Absent only
// when the file does not exist; any other problem (permissions, a directory or
// other non-file, too large, read error) is Failed. So is a file that is not
// UTF-8 text (text_not_utf8: a UTF-16 or UTF-32 mark, two marks), said once
// on stderr as the other refusals are: none of its lines is one a reader
// knows, and a rewrite would mix UTF-8 lines into it.
BindsRead binds_slurp(const char* path, std::string& out);

// Splits into lines ended by LF, CRLF or a lone CR, as every text reader of
// the program does, past a leading byte-order mark. A final line end does
// not start another line. When keep_empty is false, empty lines are left out.
void binds_split_lines(const std::string& text, std::vector<std::string>& lines, bool keep_empty);

// Replaces the file whole or not at all (atomic_file_write: a link is followed,
// the old file's permission bits are kept). On any failure the old file is
// unchanged, no temporary file is left and stderr says which file and why.
// Returns true when the new content is in place.
bool binds_replace_file(const char* path, const std::string& data);

// Every launcher writer goes through this: the file replaced whole or not at
// all; a failure is said on stderr ("launcher: could not write <path>:
// <reason>") and kept as a note for the screen, which takes it once.
bool launcher_write_file(const char* path, const void* data, size_t size, FileWriteError* error = nullptr);
bool launcher_write_file(const char* path, const std::string& data, FileWriteError* error = nullptr);
// A binding writer's save of a file it read first. As launcher_write_file, but
// stderr hears of a failure only at the first of a streak of them (streak is
// the writer's own; every failure still leaves the screen note). unread says
// the file could not be read (too large, unreadable), so its content is not
// in data: a regular file there is kept aside before the new one takes its
// place, as the program keeps a settings.ini it cannot read. It is moved to
// the first free "<file>.bak", ".bak1", ... beside the file it is (through a
// link, the link stays), once data is written in full, and stderr says so;
// the new file gets a new file's permission bits. When it cannot be moved
// aside nothing is written over it. What is not a regular file is refused as
// every write refuses it.
bool launcher_save_file(const char* path, const std::string& data, bool unread, WriteFailureStreak* streak);
// The save of a writer that writes its file whole from its own table, keeping
// none of the old lines: a file there that could not be read (refused by
// launcher_open_text, such as one that is not UTF-8 text) is still what the
// player wrote, so it is kept aside first as launcher_save_file keeps it.
// Failures are said each time, as launcher_write_file says them.
bool binds_save_whole_file(const char* path, const std::string& data);

// Copies the note of the last failed write ("Could not write <path>: <reason>")
// into out and forgets it; false when no write failed since the last take.
bool launcher_take_write_failure(char* out, size_t cap);

// Joins lines, each followed by one LF.
std::string binds_join_lines(const std::vector<std::string>& lines);

// Text written as one line of a file: CR and LF become spaces, so a name or
// value cannot add lines (keys, sections) of its own.
std::string binds_one_line(const char* text);

// Small text helpers used by the readers.
const char* binds_skip_blanks(const char* s);              // spaces and tabs
std::string binds_trim(const std::string& s);              // all whitespace, both ends
std::string binds_trim_blanks(const std::string& s);       // spaces and tabs, both ends
std::string binds_lower(const std::string& s);
bool binds_iequal(const std::string& a, const std::string& b);
// Copies src into dst (capacity cap, NUL-terminated, cut to cap - 1 bytes).
void binds_copy(char* dst, size_t cap, const char* src);
// Decimal integer like atoi (blanks, a sign, then the digits before anything
// else), held to the 32-bit range; no digits reads as 0.
int binds_parse_int(const char* s);
