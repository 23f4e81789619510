// Small helpers of the sound tests: a temporary directory, file reads and
// scoped environment variables.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct TempDir {
  std::filesystem::path path;
  TempDir();
  ~TempDir();
  std::string file(const char* name) const;
};

std::vector<uint8_t> read_file(const std::string& path);

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();

 private:
  std::string name_;
  std::string old_;
  bool had_ = false;
};

// Register writes (port, data) that key on a steady tone on FM channel 1:
// algorithm 7 with only operator 1 audible, both speakers.
std::vector<std::pair<uint8_t, uint8_t>> fm_tone_writes();
