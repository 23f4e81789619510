#include "session_paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/files/read_link.h"

namespace {
std::string g_exe_dir = "./";

// The folder part of a path, separator included; "./" when it has none.
// Only '/' separates folders here: a backslash is part of a name.
std::string folder_of(const std::string& path) {
  const size_t last = path.rfind('/');
  return last == std::string::npos ? std::string("./") : path.substr(0, last + 1);
}
}  // namespace

void session_init_exe_dir(const char* argv0) {
  std::string path;
  const char* appimage = getenv("APPIMAGE");
  if (appimage && appimage[0]) {
    path = appimage;
  } else if (!read_link_whole("/proc/self/exe", &path) || path.empty()) {
    // No /proc, or a folder deeper than the kernel will name: the files go
    // beside the name the program was started by, which may be only the
    // current folder, so say which.
    const int err = errno;
    path = argv0 ? argv0 : "";
    g_exe_dir = folder_of(path);
    fprintf(stderr, "[paths] cannot read /proc/self/exe (%s); keeping the program's files in %s\n", strerror(err),
            g_exe_dir.c_str());
    return;
  }
  g_exe_dir = folder_of(path);
}

void session_set_exe_dir(const char* dir) {
  g_exe_dir = dir ? dir : "";
  if (g_exe_dir.empty() || g_exe_dir.back() != '/') g_exe_dir += '/';
}

const char* session_exe_dir() { return g_exe_dir.c_str(); }

std::string session_exe_path(const char* name) { return g_exe_dir + (name ? name : ""); }

// Only a leading '/' makes a path absolute on this system: C:shot.png and
// \ram.bin are plain names, kept as they are in the program's folder.
bool session_path_is_absolute(const char* path) { return path && path[0] == '/'; }

std::string session_resolve_path(const char* path) {
  if (session_path_is_absolute(path)) return path;
  return session_exe_path(path);
}
