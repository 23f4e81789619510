// Paths that exist but are not regular files, for the tests that show every
// reader and writer refuses them at once instead of blocking or reading
// garbage: a FIFO with no writer, a directory, a link to a device that never
// ends, a socket.
#pragma once
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace vxm_test {

enum class SpecialKind { Fifo, Directory, DeviceLink, Socket };

struct SpecialCase {
  const char* name;  // for the test's messages
  SpecialKind kind;
  const char* words;  // what the refusal line says it is
};

// The table the readers' tests walk.
inline const std::vector<SpecialCase>& special_cases() {
  static const std::vector<SpecialCase> cases = {
      {"fifo", SpecialKind::Fifo, "it is a FIFO, not a regular file"},
      {"directory", SpecialKind::Directory, "it is a directory, not a regular file"},
      {"device link", SpecialKind::DeviceLink, "it is a device, not a regular file"},
      {"socket", SpecialKind::Socket, "it is a socket, not a regular file"},
  };
  return cases;
}

// Makes one at path (nothing may be there yet). A socket's descriptor is kept
// open by the returned holder so the path stays a live socket for the test.
class SpecialFile {
 public:
  SpecialFile(const std::string& path, SpecialKind kind) : path_(path) {
    switch (kind) {
      case SpecialKind::Fifo: ok_ = mkfifo(path.c_str(), 0600) == 0; break;
      case SpecialKind::Directory: ok_ = mkdir(path.c_str(), 0700) == 0; break;
      // /dev/zero: a reader that went on reading would never stop.
      case SpecialKind::DeviceLink: ok_ = symlink("/dev/zero", path.c_str()) == 0; break;
      case SpecialKind::Socket: {
        fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        if (fd_ >= 0 && path.size() < sizeof addr.sun_path) {
          std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
          ok_ = bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        }
        break;
      }
    }
  }
  ~SpecialFile() {
    if (fd_ >= 0) close(fd_);
  }
  SpecialFile(const SpecialFile&) = delete;
  SpecialFile& operator=(const SpecialFile&) = delete;

  bool ok() const { return ok_; }
  const std::string& path() const { return path_; }

  // The kind is the same thing the refusal must leave in place.
  static bool still_there(const std::string& path, SpecialKind kind) {
    struct stat st;
    if (kind == SpecialKind::DeviceLink) return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    if (lstat(path.c_str(), &st) != 0) return false;
    switch (kind) {
      case SpecialKind::Fifo: return S_ISFIFO(st.st_mode);
      case SpecialKind::Directory: return S_ISDIR(st.st_mode);
      case SpecialKind::Socket: return S_ISSOCK(st.st_mode);
      default: return false;
    }
  }

 private:
  std::string path_;
  int fd_ = -1;
  bool ok_ = false;
};

}  // namespace vxm_test
