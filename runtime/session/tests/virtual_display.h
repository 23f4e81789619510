// A virtual X display of a test's own, so that the test can stop it or end
// it under a running program.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace session_test {

struct VirtualDisplay {
  pid_t pid = -1;
  std::string name;  // ":N", empty when none could be started

  explicit VirtualDisplay(const char* screen = "1024x768x24") {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    pid = fork();
    if (pid == 0) {
      // The one descriptor it writes its number to. With stdin closed the
      // pipe's write end may already be 3, where dup2 would leave it
      // close-on-exec.
      if (fds[1] == 3)
        fcntl(3, F_SETFD, 0);
      else
        dup2(fds[1], 3);
      execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) name = ":" + number;
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // What a stopped desktop or a remote display's stalled link does: the
  // connection stays open and nothing answers on it.
  void stop() {
    if (pid > 0) kill(pid, SIGSTOP);
  }
  // What a crashed desktop or a dropped remote display's link does. The
  // server killed so leaves its socket and lock behind: removed here.
  void kill_now() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
    if (name.empty()) return;
    const std::string number = name.substr(1);
    unlink(("/tmp/.X11-unix/X" + number).c_str());
    unlink(("/tmp/.X" + number + "-lock").c_str());
  }
  ~VirtualDisplay() { kill_now(); }
};

}  // namespace session_test
