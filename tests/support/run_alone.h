// Running the current test again in a fresh copy of its own program, for
// tests of state a process sets up once (SDL's first pad id, a provider
// probed once per run).
#pragma once
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

extern char** environ;

namespace vxm_test {

// True inside the copy that run_test_alone started.
inline bool running_alone() { return std::getenv("VXM_TEST_ALONE") != nullptr; }

// Runs the current test alone in a fresh copy of this program, with
// VXM_TEST_ALONE=1 and `extra_env` ("NAME=value" each) added to the
// environment; the copy's result counts here.
inline void run_test_alone(std::initializer_list<std::string> extra_env = {}) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  ASSERT_NE(test, nullptr);
  std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  std::string self = "/proc/self/exe";
  std::vector<char*> argv = {self.data(), filter.data(), nullptr};
  std::vector<std::string> added = {"VXM_TEST_ALONE=1"};
  added.insert(added.end(), extra_env.begin(), extra_env.end());
  std::vector<char*> env;
  for (char** e = environ; *e; ++e) env.push_back(*e);
  for (std::string& a : added) env.push_back(a.data());
  env.push_back(nullptr);
  pid_t child = -1;
  int spawned = posix_spawn(&child, self.c_str(), nullptr, nullptr, argv.data(), env.data());
  ASSERT_EQ(spawned, 0) << "could not run the test again: " << spawned;
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the test failed when run alone (output above)";
}

}  // namespace vxm_test
