// Linked into every test program. The process works in a scratch directory of
// its own, and the runtime's "beside the executable" files (evidence, saves,
// settings) go there too through APPIMAGE, so a test that forgets to choose a
// directory still writes nothing into the build tree, and the directory is
// removed when the process exits.
#include <stdlib.h>
#include <unistd.h>

#include <memory>

#include "scratch_dir.h"

namespace {
namespace VXM_TEST_FILE {

struct TestHome {
  std::unique_ptr<vxm_test::ScratchDir> dir;
  TestHome() {
    // A test program started by a test (a death test runs its statement in a
    // fresh copy of the program, which ends without cleaning up) stays in the
    // home it inherited: the first process owns and removes it.
    if (getenv("VXM_TEST_HOME")) return;
    dir = std::make_unique<vxm_test::ScratchDir>("vxm_home");
    if (dir->path().empty()) return;
    setenv("VXM_TEST_HOME", dir->path().c_str(), 1);
    setenv("APPIMAGE", dir->file("test-program").c_str(), 1);
    if (chdir(dir->path().c_str()) != 0) return;
  }
};

TestHome g_home;

}  // namespace VXM_TEST_FILE
}  // namespace
