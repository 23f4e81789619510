#include "runtime/files/read_link.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

bool read_link_whole(const char* path, std::string* out) {
  out->clear();
  // A target that fills the buffer may have been cut: read again with more room.
  for (size_t size = 256; size <= (size_t{1} << 24); size *= 2) {
    std::string buffer(size, '\0');
    const ssize_t n = readlink(path, &buffer[0], size);
    if (n < 0) return false;
    if (static_cast<size_t>(n) < size) {
      buffer.resize(static_cast<size_t>(n));
      *out = std::move(buffer);
      return true;
    }
  }
  errno = ENAMETOOLONG;
  return false;
}
