// Where a test puts the pictures it draws and checks: the test program's own
// scratch home, removed when the program ends, so a run leaves nothing beside
// the programs. A developer who wants to look at them names a folder in
// VXM_KEEP_SHOTS and finds them there.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace vxm_test {

inline std::string shot_dir() {
  std::error_code ec;
  if (const char* keep = getenv("VXM_KEEP_SHOTS"); keep && *keep) {
    std::filesystem::create_directories(keep, ec);
    return keep;
  }
  if (const char* home = getenv("VXM_TEST_HOME"); home && *home) return home;
  std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
  return ec ? std::string("/tmp") : tmp.string();
}

}  // namespace vxm_test
