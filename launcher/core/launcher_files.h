// Small text, path and file helpers of the launcher and its remembered-path
// files (rom.cfg, disc.cfg, bios.cfg beside the executable).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "runtime/files/read_file.h"
#include "runtime/files/text_lines.h"

struct LauncherModel;
struct LauncherSettings;

bool text_equal_nocase(const char* a, const char* b);
bool text_equal_nocase_locale(const char* a, const char* b);
bool path_basename_equal_nocase(const char* a, const char* b);
bool path_join(const char* dir, const char* name, char* out, size_t cap);
void copy_text_bounded(char* out, size_t cap, const char* text);
// True when path fits a field of cap bytes whole. A longer one is never cut
// (a cut path names some other file, or none): one line names it and what it
// was for, said once for that path, and false tells the caller to leave the
// field as it was.
bool path_fits(const char* path, size_t cap, const char* what);
size_t path_stem_lower(const char* path, char out[128]);
const char* path_file_name(const char* path);   // part after the last '/'

// Reads the whole file into a new heap buffer the caller frees (an empty
// file gives a 1-byte buffer and size 0). Opened without blocking: a path that
// is no regular file is refused, and error (when given) says why. Any failure
// but a missing file is said on stderr, once for that path and reason.
bool read_whole_file(const char* path, uint8_t** data, size_t* size, FileReadError* error = nullptr);
// A one-line file (a remembered path, a password) larger than this is not read.
constexpr size_t REMEMBERED_LINE_FILE_MAX_BYTES = size_t(1) << 20;
// The first line of the file, less a UTF-8 byte-order mark at its start and
// its line end; false when there is none, or it is longer than 1023 characters.
bool read_first_line(const char* path, char out[1024], FileReadError* error = nullptr);
void write_line_file(const char* dir, const char* name, const char* text);
// The first line of a remembered-path file (name as given when absolute, else
// beside the executable), whether or not what it names still opens.
bool read_remembered_line(const char* name, char out[1024]);
// The same, taken only when the path it names opens for reading.
bool read_remembered_path(const char* name, char out[1024]);
// A regular file that opens for reading; error (when given) says why not.
bool file_opens(const char* path, FileReadError* error = nullptr);

// Directory of the running executable (no trailing '/'); false when unknown.
// Every launcher file is resolved against it.
bool launcher_exe_dir(std::string& out);
// The same into a fixed buffer: a folder that does not fit is refused with one
// line (said once for that folder), never cut to an ancestor.
bool launcher_exe_dir(char* out, size_t cap);
// The host hands over the directory it keeps its own files in, so that both
// use one place (tests point it elsewhere too); a trailing separator is
// dropped. Null goes back to the link /proc/self/exe.
void launcher_set_base_dir_override(const char* dir);

int count_present_discs(const LauncherModel* model);
void model_save(LauncherModel* model, LauncherSettings* host_settings);
void remember_verified_rom(LauncherModel* model);
void save_launcher_selections(LauncherModel* model);
