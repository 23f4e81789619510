#include "test_support.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "chip_write_queue.h"

uint64_t chip_frame_count = 0;
uint32_t chip_write_pc = 0xFFFF;
uint32_t chip_current_line = 0;

TempDir::TempDir() {
  char tmpl[] = "/tmp/vxm_sound_XXXXXX";
  const char* p = mkdtemp(tmpl);
  path = p ? p : "/tmp";
}

TempDir::~TempDir() {
  std::error_code ec;
  if (path != "/tmp") std::filesystem::remove_all(path, ec);
}

std::string TempDir::file(const char* name) const { return (path / name).string(); }

std::vector<uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  const char* old = std::getenv(name);
  had_ = old != nullptr;
  if (had_) old_ = old;
  if (value)
    setenv(name, value, 1);
  else
    unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
  if (had_)
    setenv(name_.c_str(), old_.c_str(), 1);
  else
    unsetenv(name_.c_str());
}
