// Running part of a test in a child process: for reads that must fail for
// an unprivileged user (root reads a file of mode 000), and for what a
// process may do only once.
#pragma once
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vxm_test {

// Runs body in a child process, its stderr into log when one is named, and as
// the user nobody when as_nobody is set and the test runs as root. The
// child's status: what body returned, 100 when the log could not be opened,
// 101 when the user could not be changed; -1 when the child did not end
// normally.
template <typename Body>
int in_child(const char* log, bool as_nobody, Body body) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (log) {
      const int fd = open(log, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
      if (fd < 0 || dup2(fd, 2) < 0) _exit(100);
    }
    if (as_nobody && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(101);
    _exit(body());
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace vxm_test
