#include "runtime/session/display_loss.h"

#include <SDL.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <semaphore.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The display library's own types, opaque here: it is loaded at run time, as
// SDL loads it, so the program does not link it.
using IoErrorHandler = int (*)(void* display);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
using DisplayString = char* (*)(void* display);

struct Watch {
  void* library = nullptr;
  SetIoErrorHandler set = nullptr;
  DisplayString name = nullptr;
  IoErrorHandler before = nullptr;
  DisplayLossHandler on_loss = nullptr;
  pid_t owner = 0;  // the thread that owns the connection
  struct sigaction crash_before {};
};
Watch g_watch;
std::atomic<bool> g_watching{false};

// The display's name as the environment gave it, for a loss seen without the
// library's help. Never freed: a fault at exit may still read it.
std::string& display_env() {
  static std::string* name = new std::string;
  return *name;
}

// The quit signal the program cut the connection for, 0 before.
std::atomic<int> g_unanswered{0};
volatile sig_atomic_t g_quit_signal = 0;
sem_t g_quit_noted;
std::atomic<bool> g_answer_watch_running{false};

pid_t this_thread() { return static_cast<pid_t>(syscall(SYS_gettid)); }

// A socket connected to an X server: its local socket (named or abstract) or
// its TCP port, 6000 plus the display's number, as a forwarded display has.
bool is_display_socket(int fd) {
  sockaddr_storage peer{};
  socklen_t length = sizeof peer;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0) return false;
  if (peer.ss_family == AF_UNIX) {
    const sockaddr_un& un = reinterpret_cast<const sockaddr_un&>(peer);
    const size_t offset = offsetof(sockaddr_un, sun_path);
    if (length <= offset) return false;
    const size_t size = length - offset;
    // An abstract name starts with a zero byte.
    const char* path = un.sun_path;
    size_t n = size;
    if (n > 0 && path[0] == '\0') {
      ++path;
      --n;
    }
    static const char MARK[] = "/.X11-unix/X";
    const size_t mark = sizeof MARK - 1;
    for (size_t i = 0; i + mark <= n; ++i)
      if (memcmp(path + i, MARK, mark) == 0) return true;
    return false;
  }
  unsigned port = 0;
  if (peer.ss_family == AF_INET) port = ntohs(reinterpret_cast<const sockaddr_in&>(peer).sin_port);
  else if (peer.ss_family == AF_INET6) port = ntohs(reinterpret_cast<const sockaddr_in6&>(peer).sin6_port);
  return port >= 6000 && port < 6100;
}

// Some connection to a display has ended: its server is gone, or the program
// cut it. Only system calls: runs in the fault handler.
bool display_connection_ended() {
  rlimit limit{};
  int last = 1024;
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    last = limit.rlim_cur < 65536 ? static_cast<int>(limit.rlim_cur) : 65536;
  for (int fd = 0; fd < last; ++fd) {
    if (!is_display_socket(fd)) continue;
    pollfd p{fd, POLLRDHUP, 0};
    if (poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR))) return true;
  }
  return false;
}

int io_error(void* display) {
  const char* name = display && g_watch.name ? g_watch.name(display) : nullptr;
  if (g_watch.on_loss) g_watch.on_loss(name && name[0] ? name : "(unnamed)", g_unanswered.load());
  // Not reached when the handler ends the process; the library exits if it
  // returns.
  return 0;
}

// The system's GL library reads a reply the broken connection never gave
// and faults before the display library notices the loss. On the owning
// thread, with a connection ended, that is the loss itself; any other fault
// goes where it went before.
void crash_guard(int sig, siginfo_t* info, void* context) {
  static volatile sig_atomic_t entered = 0;
  if (!entered && g_watching.load() && g_watch.on_loss && this_thread() == g_watch.owner &&
      display_connection_ended()) {
    entered = 1;
    // The end runs inside the fault's handler: should the library have
    // faulted holding a lock that end needs, the process still ends.
    signal(SIGALRM, SIG_DFL);
    alarm(30);
    const std::string& name = display_env();
    g_watch.on_loss(name.empty() ? "(unnamed)" : name.c_str(), g_unanswered.load());
  }
  const struct sigaction& before = g_watch.crash_before;
  if ((before.sa_flags & SA_SIGINFO) && before.sa_sigaction) {
    before.sa_sigaction(sig, info, context);
    return;
  }
  if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
    before.sa_handler(sig);
    return;
  }
  // The fault comes again on return and ends the process as it would have.
  signal(sig, SIG_DFL);
}

// The fault handler needs a stack of its own where the fault is an overflow.
void ensure_signal_stack() {
  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return;
  static char memory[64 * 1024];
  stack_t stack{};
  stack.ss_sp = memory;
  stack.ss_size = sizeof memory;
  sigaltstack(&stack, nullptr);
}

// What the owning thread waits on inside a system call, when it is a
// display's connection: -1 otherwise. `line` gets the call as the system
// shows it (number, arguments, stack and instruction pointers), so that two
// looks can tell the same wait from a new one.
int display_wait_of(pid_t thread, std::string* line) {
  char path[64];
  snprintf(path, sizeof path, "/proc/self/task/%d/syscall", static_cast<int>(thread));
  FILE* f = fopen(path, "re");
  if (!f) return -1;
  char text[512];
  const size_t got = fread(text, 1, sizeof text - 1, f);
  fclose(f);
  text[got] = '\0';
  *line = text;
  long number = -1;
  unsigned long arg[6] = {0};
  if (sscanf(text, "%ld %lx %lx %lx %lx %lx %lx", &number, &arg[0], &arg[1], &arg[2], &arg[3], &arg[4], &arg[5]) !=
      7)
    return -1;
  switch (number) {
#ifdef SYS_poll
    case SYS_poll:
#endif
    case SYS_ppoll: {
      pollfd fds[16];
      const size_t count = arg[1];
      if (count == 0 || count > sizeof fds / sizeof fds[0]) return -1;
      // Read from this process's memory without trusting the address: a
      // call that ended meanwhile leaves it stale, never a fault here.
      iovec local{fds, count * sizeof(pollfd)};
      iovec remote{reinterpret_cast<void*>(arg[0]), count * sizeof(pollfd)};
      if (process_vm_readv(getpid(), &local, 1, &remote, 1, 0) != static_cast<ssize_t>(local.iov_len)) return -1;
      for (size_t i = 0; i < count; ++i)
        if (fds[i].fd >= 0 && is_display_socket(fds[i].fd)) return fds[i].fd;
      return -1;
    }
    case SYS_read:
    case SYS_readv:
    case SYS_recvfrom:
    case SYS_recvmsg:
    case SYS_write:
    case SYS_writev:
    case SYS_sendto:
    case SYS_sendmsg: {
      const int fd = static_cast<int>(arg[0]);
      return fd >= 0 && is_display_socket(fd) ? fd : -1;
    }
    default:
      return -1;
  }
}

void sleep_ms(long ms) {
  timespec t{ms / 1000, (ms % 1000) * 1000000};
  while (nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
}

// Waits for a quit signal; once the grace has passed, cuts the connection the
// owning thread is still held on. Two looks a tenth of a second apart must
// show the same wait: a thread that only passes through a short call to a
// display that answers is left alone.
void* answer_watch(void*) {
  while (sem_wait(&g_quit_noted) != 0) {
  }
  sleep_ms(DISPLAY_ANSWER_SECONDS * 1000L);
  std::string last;
  for (;;) {
    std::string line;
    const int fd = g_watching.load() ? display_wait_of(g_watch.owner, &line) : -1;
    if (fd >= 0 && line == last) {
      g_unanswered.store(g_quit_signal);
      shutdown(fd, SHUT_RDWR);
      return nullptr;
    }
    last = fd >= 0 ? line : std::string();
    sleep_ms(100);
  }
}

void start_answer_watch() {
  if (g_answer_watch_running.load()) return;
  if (sem_init(&g_quit_noted, 0, 0) != 0) return;
  // Every signal stays with the other threads: this one only waits.
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  pthread_t thread;
  const bool started = pthread_create(&thread, &attr, answer_watch, nullptr) == 0;
  pthread_attr_destroy(&attr);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (started) g_answer_watch_running.store(true);
  else sem_destroy(&g_quit_noted);
}

// The X11 display library can be in use: a display is named, and no other
// video driver is asked for by name.
bool display_library_may_be_used() {
  const char* display = getenv("DISPLAY");
  if (!display || !display[0]) return false;
  const char* driver = getenv("SDL_VIDEODRIVER");
  return !driver || !driver[0] || strstr(driver, "x11") || strstr(driver, "X11");
}

}  // namespace

void display_loss_watch(DisplayLossHandler on_loss) {
  display_loss_unwatch();
  if (!display_library_may_be_used()) return;
  // The library SDL will load: loaded first, so that the handler is there
  // from the first call on the connection.
  void* library = SDL_LoadObject("libX11.so.6");
  if (!library) return;
  auto set = reinterpret_cast<SetIoErrorHandler>(SDL_LoadFunction(library, "XSetIOErrorHandler"));
  if (!set) {
    SDL_UnloadObject(library);
    return;
  }
  display_env() = getenv("DISPLAY");
  g_watch.library = library;
  g_watch.set = set;
  g_watch.name = reinterpret_cast<DisplayString>(SDL_LoadFunction(library, "XDisplayString"));
  g_watch.on_loss = on_loss;
  g_watch.owner = this_thread();
  g_watch.before = set(io_error);

  ensure_signal_stack();
  struct sigaction guard {};
  guard.sa_sigaction = crash_guard;
  sigemptyset(&guard.sa_mask);
  guard.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigaction(SIGSEGV, &guard, &g_watch.crash_before);
  g_watching.store(true);
  start_answer_watch();
}

void display_loss_unwatch() {
  if (!g_watch.library) return;
  g_watching.store(false);
  sigaction(SIGSEGV, &g_watch.crash_before, nullptr);
  g_watch.set(g_watch.before);
  SDL_UnloadObject(g_watch.library);
  g_watch = Watch{};
}

void display_loss_quit_signal(int sig) {
  if (!g_answer_watch_running.load()) return;
  if (!g_quit_signal) {
    g_quit_signal = sig;
    sem_post(&g_quit_noted);
  }
}
