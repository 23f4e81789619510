// Small helpers shared by the session tests.
#pragma once
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/scratch_dir.h"

namespace session_test {

// A fresh directory under the system temp dir, removed at destruction.
using TempDir = vxm_test::ScratchDir;

inline void write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// For the smoke cartridge: once it has booted, press Start, dump the RAM as
// pressed.bin and wait far longer than a test runs, for the run to be ended
// from outside (a signal, a closed window).
inline constexpr const char* PRESS_START_THEN_WAIT =
    "WAIT_RAM16 FFB002 0001\n"
    "WAIT 10\n"
    "PRESS START 2\n"
    "WAIT 4\n"
    "DUMP_RAM pressed.bin\n"
    "WAIT 100000\n"
    "EXIT 3\n";

// ASCII text as an editor saving in UTF-16 writes it: the byte-order mark,
// then two bytes for each character.
inline std::string utf16_text(const std::string& ascii, bool big_endian = false) {
  std::string out = big_endian ? "\xFE\xFF" : "\xFF\xFE";
  for (char c : ascii) {
    out += big_endian ? '\0' : c;
    out += big_endian ? c : '\0';
  }
  return out;
}

// How many times what stands in text (a line said once, twice, never).
inline size_t count_of(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Waits for the child up to the time limit; false (and the child killed)
// when it is not over.
inline bool wait_for(pid_t pid, int* raw, int seconds) {
  for (int i = 0; i < seconds * 100; ++i) {
    if (waitpid(pid, raw, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, raw, 0);
  return false;
}

// Waits while the child runs until ready() holds; false when it ended first
// (*raw its status) or a minute went by (the child killed).
template <typename Ready>
bool running_until(pid_t pid, int* raw, Ready ready) {
  for (int i = 0; i < 120000; ++i) {
    if (ready()) return true;
    if (waitpid(pid, raw, WNOHANG) == pid) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  kill(pid, SIGKILL);
  waitpid(pid, raw, 0);
  return false;
}

}  // namespace session_test
