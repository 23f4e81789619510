// libFuzzer entry on rom-VXM.cfg, the remembered cartridge path the program
// reads at start-up and hands to the launcher: one line, trimmed, never cut.
#include <cstdint>
#include <cstring>
#include <string>

#include "runtime/session/options.h"
#include "tests/support/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vxm_fuzz::clear();
  const std::string text(reinterpret_cast<const char*>(data), size);
  vxm_fuzz::put("rom-VXM.cfg", text);
  const std::string path = vxm_fuzz::path("rom-VXM.cfg");
  // The two buffers the program reads it into.
  for (unsigned capacity : {600u, 16u}) {
    char value[600];
    memset(value, 0x7F, sizeof value);
    const int got = remembered_value_read(path.c_str(), value, capacity);
    const size_t n = strnlen(value, capacity);
    if (n == capacity) vxm_fuzz::fail("the value runs past its buffer");
    if (got != (n > 0 ? 1 : 0)) vxm_fuzz::fail("the result does not say whether a path was read");
    if (n && (strchr(value, '\n') || strchr(" \t", value[0]) || strchr(" \t\r", value[n - 1])))
      vxm_fuzz::fail("the value holds a line break or surrounding blanks");
    const std::string line = text.substr(0, text.find('\n'));
    if (got && line.find(value) == std::string::npos) vxm_fuzz::fail("the value is not the file's first line");
  }
  return 0;
}
