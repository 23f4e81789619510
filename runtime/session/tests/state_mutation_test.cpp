// Damaged native saves and blobs in bulk: a fixed pseudo-random set of
// recipes, so every build checks what the fuzz target explores further.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "state_load_check.h"
#include "tests/support/scratch_dir.h"

namespace {
namespace VXM_TEST_FILE {

TEST(StateLoadMutations, RefusedLoadsNeverChangeTheMachine) {
  const vxm_test::ScratchDir dir("vxm_state_mut");
  ASSERT_FALSE(dir.path().empty());
  testing::internal::CaptureStderr();
  ASSERT_TRUE(state_check_boot(VXM_STATE_SMOKE_CART, dir.path() + "/"));
  std::mt19937 rng(20261214);
  int faults = 0;
  for (int i = 0; i < 240; ++i) {
    std::vector<uint8_t> recipe(2 + 5 * (1 + rng() % 3));
    for (uint8_t& b : recipe) b = static_cast<uint8_t>(rng());
    if (!state_check_recipe(recipe.data(), recipe.size())) ++faults;
  }
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(faults, 0);
}

}  // namespace VXM_TEST_FILE
}  // namespace
