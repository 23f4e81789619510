// Every runtime file lives beside the executable unless given as an absolute path.
// Paths are built whole, however long: a path cut to fit would name another
// file, often one in an ancestor folder.
#pragma once
#include <cstddef>
#include <string>

// Finds the executable's directory: APPIMAGE when set and not empty, else the
// link /proc/self/exe, else argv0. Always ends in a separator ("./" when none).
void session_init_exe_dir(const char* argv0);
// Sets the directory directly (tests); a '/' is appended when missing.
void session_set_exe_dir(const char* dir);
const char* session_exe_dir();

// The directory joined with a name.
std::string session_exe_path(const char* name);
// An absolute path (one that begins with '/') unchanged, else joined to the
// executable's directory as it is: a backslash or a colon is part of the name.
std::string session_resolve_path(const char* path);
bool session_path_is_absolute(const char* path);
