// Linked into every test program. The process works in a scratch directory of
// its own, and the runtime's "beside the executable" files (evidence, saves,
// settings) go there too through APPIMAGE, so a test that forgets to choose a
// directory still writes nothing into the build tree, and the directory is
// removed when the process exits.
#include <stdlib.h>
#include <unistd.h>

#include "scratch_dir.h"

namespace {

struct TestHome {
  vxm_test::ScratchDir dir{"vxm_home"};
  TestHome() {
    if (dir.path().empty()) return;
    setenv("APPIMAGE", dir.file("test-program").c_str(), 1);
    if (chdir(dir.path().c_str()) != 0) return;
  }
};

TestHome g_home;

}  // namespace
