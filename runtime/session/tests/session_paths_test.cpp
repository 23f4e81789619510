// Where a name the program is given, and the program's own folder, lead on
// this system: only a leading '/' makes a path absolute and only '/'
// separates folders, so a backslash or a drive-like "C:" is part of a name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "runtime/session/session_paths.h"

namespace {
namespace VXM_TEST_FILE {

TEST(SessionPaths, OnlyALeadingSlashMakesANameAbsolute) {
  session_set_exe_dir("/opt/vxm");
  struct Case {
    const char* name;
    bool absolute;
    std::string resolved;
  } cases[] = {
      {"/tmp/shot.png", true, "/tmp/shot.png"},
      {"/", true, "/"},
      {"shot.png", false, "/opt/vxm/shot.png"},
      {"dumps/ram.bin", false, "/opt/vxm/dumps/ram.bin"},
      {"C:shot.png", false, "/opt/vxm/C:shot.png"},
      {"Z:state.bin", false, "/opt/vxm/Z:state.bin"},
      {"c:/games/state.bin", false, "/opt/vxm/c:/games/state.bin"},
      {"\\ram.bin", false, "/opt/vxm/\\ram.bin"},
      {"\\\\server\\share\\ram.bin", false, "/opt/vxm/\\\\server\\share\\ram.bin"},
      {"", false, "/opt/vxm/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(session_path_is_absolute(c.name), c.absolute);
    EXPECT_EQ(session_resolve_path(c.name), c.resolved);
  }
  EXPECT_FALSE(session_path_is_absolute(nullptr));
  session_set_exe_dir(".");
}

// The program's folder from its own file name (APPIMAGE names it here, as
// /proc/self/exe would): a backslash in a folder's or the program's name
// stays in that name.
TEST(SessionPaths, TheProgramsFolderEndsAtItsLastSlash) {
  const char* const kept = getenv("APPIMAGE");
  const std::string before = kept ? kept : "";
  struct Case {
    const char* program;
    const char* folder;
  } cases[] = {
      {"/opt/vxm/vexmarrow", "/opt/vxm/"},
      {"/opt/vxm/vex\\marrow", "/opt/vxm/"},
      {"/opt/vex\\marrow/vexmarrow", "/opt/vex\\marrow/"},
      {"/opt/vex\\/vexmarrow", "/opt/vex\\/"},
      {"/vexmarrow", "/"},
      {"vex\\marrow", "./"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    setenv("APPIMAGE", c.program, 1);
    session_init_exe_dir("ignored");
    EXPECT_STREQ(session_exe_dir(), c.folder);
  }
  if (kept)
    setenv("APPIMAGE", before.c_str(), 1);
  else
    unsetenv("APPIMAGE");

  // A folder set directly gets its '/' even when its name ends in a backslash.
  session_set_exe_dir("/opt/vex\\");
  EXPECT_STREQ(session_exe_dir(), "/opt/vex\\/");
  session_set_exe_dir(".");
}

}  // namespace VXM_TEST_FILE
}  // namespace
