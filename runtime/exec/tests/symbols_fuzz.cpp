// libFuzzer entry on the crash report's symbol table, the
// annotations_from_disasm.csv the program reads beside the cartridge image,
// and the lookups a crash report makes in it.
#include <cstdint>
#include <cstring>
#include <string>

#include "runtime/exec/crash_report.h"
#include "tests/support/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vxm_fuzz::clear();
  vxm_fuzz::put("annotations_from_disasm.csv", std::string(reinterpret_cast<const char*>(data), size));
  const int count = crash_report_load_symbols(vxm_fuzz::path("annotations_from_disasm.csv").c_str());
  if (count < 0) vxm_fuzz::fail("a negative symbol count");
  char text[128];
  for (uint32_t address : {0u, 1u, 0x200u, 0x1000u, 0xFFFFFFu, 0xFFFFFFFFu, 0x7FFFFFFFu}) {
    crash_report_format_address(text, address);
    if (strnlen(text, sizeof text) == sizeof text) vxm_fuzz::fail("an unterminated address text");
    if (const char* name = crash_report_symbol_at(address)) (void)strlen(name);
  }
  crash_report_clear_symbols();
  return 0;
}
