#include "runtime/session/quit_signals.h"

#include <csignal>

namespace {

volatile sig_atomic_t g_received = 0;
QuitSignalNoted g_noted = nullptr;

const int SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction g_before[sizeof SIGNALS / sizeof SIGNALS[0]];
bool g_installed[sizeof SIGNALS / sizeof SIGNALS[0]];

void note_signal(int sig) {
  g_received = sig;
  if (QuitSignalNoted noted = g_noted) noted(sig);
}

void ignore_signal(int) {}

// A handler that does nothing: the system call fails with its error instead
// of the process ending, and a command the program starts is not left with
// the signal ignored, as SIG_IGN would be inherited.
void catch_and_do_nothing(int sig) {
  struct sigaction before {};
  if (sigaction(sig, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = ignore_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(sig, &action, nullptr);
}

}  // namespace

void quit_signals_install(QuitSignalNoted noted) {
  g_received = 0;
  g_noted = noted;
  for (size_t i = 0; i < sizeof SIGNALS / sizeof SIGNALS[0]; ++i) {
    g_installed[i] = false;
    if (sigaction(SIGNALS[i], nullptr, &g_before[i]) != 0 || g_before[i].sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    g_installed[i] = sigaction(SIGNALS[i], &action, nullptr) == 0;
  }
}

void quit_signals_restore() {
  for (size_t i = 0; i < sizeof SIGNALS / sizeof SIGNALS[0]; ++i) {
    if (g_installed[i]) sigaction(SIGNALS[i], &g_before[i], nullptr);
    g_installed[i] = false;
  }
}

int quit_signal_received() { return g_received; }

void broken_pipes_ignore() { catch_and_do_nothing(SIGPIPE); }

void file_size_limit_ignore() { catch_and_do_nothing(SIGXFSZ); }
