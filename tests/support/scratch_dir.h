// A test's own scratch directory: made fresh under the system's temporary
// directory and removed, with everything in it, when the object goes. Tests
// write only here, so a run leaves nothing in /tmp or the build tree.
#pragma once
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace vxm_test {

class ScratchDir {
 public:
  explicit ScratchDir(const char* prefix = "vxm_test") {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    make(base, prefix);
  }
  // The same in another folder than the temporary directory.
  ScratchDir(const char* prefix, const std::filesystem::path& base) { make(base, prefix); }
  // Only the process that made it removes it: a forked child (a death test)
  // that exits must not take the directory from under its parent.
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty() && getpid() == owner_) std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  // Empty when the directory could not be made.
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  void make(const std::filesystem::path& base, const char* prefix) {
    std::string pattern = (base / (std::string(prefix) + "_XXXXXX")).string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  std::string path_;
  pid_t owner_ = getpid();
};

// A folder on another file system than dir's, for moves that no rename can
// make: /dev/shm where it is a mount of its own. Empty, with why in reason,
// where the machine has none.
inline std::string other_file_system_than(const std::string& dir, std::string* reason) {
  struct stat here, there;
  const char* other = "/dev/shm";
  if (stat(dir.c_str(), &here) != 0) {
    *reason = dir + " cannot be looked at";
  } else if (stat(other, &there) != 0 || !S_ISDIR(there.st_mode) || access(other, W_OK) != 0) {
    *reason = std::string("no writable ") + other + " on this machine";
  } else if (there.st_dev == here.st_dev) {
    *reason = std::string(other) + " is on the same file system as " + dir;
  } else {
    return other;
  }
  return "";
}

// True when a write's temporary file ("<name>.<pid>.<n>.tmp") is left in dir.
inline bool temporary_file_left(const std::string& dir) {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.path().filename().string().find(".tmp") != std::string::npos) return true;
  return false;
}

}  // namespace vxm_test
