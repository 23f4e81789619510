// libFuzzer entry on rom-VXM.cfg, the remembered cartridge path the program
// reads at start-up and hands to the launcher: the first line whole, trimmed.
#include <cstdint>
#include <cstring>
#include <string>

#include "runtime/files/text_lines.h"
#include "runtime/session/options.h"
#include "tests/support/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vxm_fuzz::clear();
  const std::string text(reinterpret_cast<const char*>(data), size);
  vxm_fuzz::put("rom-VXM.cfg", text);
  const std::string path = vxm_fuzz::path("rom-VXM.cfg");
  std::string value = "stale";
  const int got = remembered_value_read(path.c_str(), &value);
  if (got != (value.empty() ? 0 : 1)) vxm_fuzz::fail("the result does not say whether a path was read");
  // Never cut: the file's whole first line (past a byte-order mark, ended by
  // LF, CRLF or a lone CR) without the blanks around it, or nothing when a
  // NUL byte would make it name another file or the file starts with the
  // byte-order mark of another encoding, or with two marks.
  const std::string body = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? text.substr(3) : text;
  std::string line = body.substr(0, body.find_first_of("\r\n"));
  line.erase(0, line.find_first_not_of(" \t"));
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
  if (line.find('\0') != std::string::npos || !text_not_utf8(text).empty()) line.clear();
  if (value != line) vxm_fuzz::fail("the value is not the file's first line, trimmed");
  return 0;
}
