// libFuzzer entry: inputs are recipes that damage the machine's own native
// save or state blob (see state_check_recipe), so the fuzzer starts from
// valid files. A refused load that changed the machine is a finding.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "state_load_check.h"
#include "tests/support/scratch_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool booted = [] {
    // Removed when the fuzzer exits at the end of its time.
    static const vxm_test::ScratchDir dir("vxm_state_fuzz");
    if (dir.path().empty()) abort();
    return state_check_boot(VXM_STATE_SMOKE_CART, dir.path() + "/");
  }();
  if (!booted) abort();
  if (!state_check_recipe(data, size)) abort();
  return 0;
}
