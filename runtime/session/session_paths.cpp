#include "session_paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
char g_exe_dir[SESSION_PATH_MAX] = "./";
char g_exe_path_buffer[SESSION_PATH_MAX];

void cut_after_last_separator(char* path) {
  char* slash = strrchr(path, '/');
  char* backslash = strrchr(path, '\\');
  char* last = slash > backslash ? slash : backslash;
  if (last) {
    last[1] = '\0';
  } else {
    snprintf(path, SESSION_PATH_MAX, "./");
  }
}
}  // namespace

void session_init_exe_dir(const char* argv0) {
  char path[SESSION_PATH_MAX] = {0};
  const char* appimage = getenv("APPIMAGE");
  if (appimage && appimage[0]) {
    snprintf(path, sizeof path, "%.511s", appimage);
  } else {
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n > 0) {
      path[n] = '\0';
    } else if (argv0) {
      snprintf(path, sizeof path, "%.511s", argv0);
    }
  }
  cut_after_last_separator(path);
  snprintf(g_exe_dir, sizeof g_exe_dir, "%s", path);
}

void session_set_exe_dir(const char* dir) {
  size_t n = strlen(dir);
  bool has_sep = n > 0 && (dir[n - 1] == '/' || dir[n - 1] == '\\');
  snprintf(g_exe_dir, sizeof g_exe_dir, "%s%s", dir, has_sep ? "" : "/");
}

const char* session_exe_dir() { return g_exe_dir; }

const char* session_exe_path(const char* name) {
  snprintf(g_exe_path_buffer, sizeof g_exe_path_buffer, "%s%s", g_exe_dir, name);
  return g_exe_path_buffer;
}

bool session_path_is_absolute(const char* path) {
  if (!path || !path[0]) return false;
  if (path[0] == '/' || path[0] == '\\') return true;
  char c = path[0];
  return ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && path[1] == ':';
}

const char* session_resolve_path(const char* path, char* buffer) {
  if (session_path_is_absolute(path)) return path;
  snprintf(buffer, SESSION_PATH_MAX, "%s%s", g_exe_dir, path ? path : "");
  return buffer;
}
