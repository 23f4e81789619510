/*
 * Implements the helpers declared in test_support.h and defines the three chip_* globals that the
 * sound code reads, so tests can set them directly. mixer_test sets chip_frame_count to choose the
 * frame number written into the applied dump.
 */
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
  // mkdtemp rewrites the XXXXXX in place, so the template must be a writable array. If it fails,
  // the path falls back to /tmp.
  char tmpl[] = "/tmp/vxm_sound_XXXXXX";
  const char* p = mkdtemp(tmpl);
  path = p ? p : "/tmp";
}

TempDir::~TempDir() {
  std::error_code ec;
  // The /tmp fallback is never removed. Errors go into ec, so the destructor does not throw.
  if (path != "/tmp") std::filesystem::remove_all(path, ec);
}

std::string TempDir::file(const char* name) const { return (path / name).string(); }

std::vector<uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The old value is copied before setenv can change what getenv returned. A null value unsets the
// variable for the scope.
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

std::vector<std::pair<uint8_t, uint8_t>> fm_tone_writes() {
  std::vector<std::pair<uint8_t, uint8_t>> w;
  // Each register write is two entries: the register number on port 0, then its value on port 1.
  auto reg = [&](uint8_t r, uint8_t v) {
    w.push_back({0, r});
    w.push_back({1, v});
  };
  reg(0x22, 0x00);  // LFO off
  reg(0x27, 0x00);
  reg(0x28, 0x00);  // key off
  reg(0x2B, 0x00);  // DAC off
  // The same settings go to each of the four slot offsets. Only offset 0 gets total level 0.
  for (uint8_t slot : {0x00, 0x04, 0x08, 0x0C}) {
    reg(uint8_t(0x30 + slot), 0x01);                 // multiple 1
    reg(uint8_t(0x40 + slot), slot == 0 ? 0 : 0x7F);  // only operator 1 audible
    reg(uint8_t(0x50 + slot), 0x1F);                 // fastest attack
    reg(uint8_t(0x60 + slot), 0x00);
    reg(uint8_t(0x70 + slot), 0x00);
    reg(uint8_t(0x80 + slot), 0x0F);
    reg(uint8_t(0x90 + slot), 0x00);
  }
  reg(0xB0, 0x07);  // algorithm 7, no feedback
  reg(0xB4, 0xC0);  // left and right
  reg(0xA4, 0x22);  // block 4
  reg(0xA0, 0x69);
  reg(0x28, 0xF0);  // key on, all operators of channel 1
  return w;
}
