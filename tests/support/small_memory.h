// A child process held to little address space: shows that a reader given a
// file larger than memory fails the read instead of ending the program.
#pragma once
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <functional>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define VXM_SANITIZED_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VXM_SANITIZED_ALLOCATOR 1
#endif
#endif

namespace vxm_test {

// A sanitizer's own reservations do not fit in the limit.
#ifdef VXM_SANITIZED_ALLOCATOR
constexpr bool kSmallMemoryWorks = false;
#else
constexpr bool kSmallMemoryWorks = true;
#endif

// Runs body in a child held to 512 MiB of address space; body's answer is the
// child's exit status. Returns "" when the child exited 0, else how it ended.
inline std::string in_small_memory(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child < 0) return "fork failed";
  if (child == 0) {
    rlimit limit{size_t(512) << 20, size_t(512) << 20};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(10);
    _exit(body());
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return "waitpid failed";
  if (!WIFEXITED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
  if (WEXITSTATUS(status) != 0) return "exit status " + std::to_string(WEXITSTATUS(status));
  return "";
}

}  // namespace vxm_test
