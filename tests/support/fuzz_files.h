// What the fuzz targets on file readers share: one scratch folder per process
// that the reader under test sees as its own, the folder's whole content to
// compare before and after a read, and the splitting of one input into the
// several files some readers look at together.
#pragma once
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace vxm_fuzz {

using Files = std::map<std::string, std::string>;  // name -> bytes

// The process's scratch folder, removed when the fuzzer exits. Made on first
// use, in memory where the system has a memory file system (the readers and
// writers under test sync their files, which on a disk would set the pace); a
// folder that cannot be made ends the run, as nothing would be tested.
inline const std::string& scratch() {
  static std::optional<vxm_test::ScratchDir> dir;
  if (!dir) {
    const char* saved = getenv("TMPDIR");
    const std::string previous = saved ? saved : "";
    if (access("/dev/shm", W_OK) == 0) setenv("TMPDIR", "/dev/shm", 1);
    dir.emplace("vxm_fuzz");
    if (saved)
      setenv("TMPDIR", previous.c_str(), 1);
    else
      unsetenv("TMPDIR");
    if (dir->path().empty()) abort();
  }
  return dir->path();
}

inline std::string path(const std::string& name) { return scratch() + "/" + name; }

// Empties the folder (and anything under it) for the next input.
inline void clear() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(scratch(), ec))
    std::filesystem::remove_all(entry.path(), ec);
}

inline void put(const std::string& name, const std::string& bytes) {
  std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) abort();
}

inline std::string get(const std::string& full_path) {
  std::ifstream in(full_path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every regular file in the folder, by name, with its bytes.
inline Files snapshot() {
  Files files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(scratch(), ec))
    if (entry.is_regular_file()) files[entry.path().filename().string()] = get(entry.path().string());
  return files;
}

// The input cut at every separator line into at most `count` pieces (missing
// pieces are absent, the last piece keeps any further separators).
constexpr const char SEPARATOR[] = "\n=====\n";
inline std::vector<std::string> split(const uint8_t* data, size_t size, size_t count,
                                      const std::string& separator = SEPARATOR) {
  std::string all(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> pieces;
  size_t at = 0;
  while (pieces.size() + 1 < count) {
    size_t next = all.find(separator, at);
    if (next == std::string::npos) break;
    pieces.push_back(all.substr(at, next - at));
    at = next + separator.size();
  }
  pieces.push_back(all.substr(at));
  return pieces;
}

// A broken check: print what was expected, then end like a crash so the
// fuzzer keeps the input.
[[noreturn]] inline void fail(const char* what) {
  fprintf(stdout, "fuzz check failed: %s\n", what);
  fflush(stdout);
  abort();
}

}  // namespace vxm_fuzz
