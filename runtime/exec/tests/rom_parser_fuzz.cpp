// libFuzzer entry on the cartridge header reader of the translation tooling.
#include <cstdint>
#include <cstring>
#include <string>

#include "runtime/exec/rom_parser.h"
#include "tests/support/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vxm_fuzz::clear();
  vxm_fuzz::put("game.bin", std::string(reinterpret_cast<const char*>(data), size));
  RomInfo info;
  const int ok = rom_parser(vxm_fuzz::path("game.bin").c_str(), &info);
  // The expected verdict: accept only inputs of 512 bytes to 4 MiB that carry the four magic bytes
  // at $100. The size test comes first, so memcmp never reads past a short input.
  const bool valid = size >= 512 && size <= 4194304 && memcmp(data + 0x100, "SEGA", 4) == 0;
  if (ok != (valid ? 1 : 0)) vxm_fuzz::fail("the header reader's verdict is wrong");
  // A refused image must leave info with no buffer and a zero size, so there is nothing for the
  // caller to free.
  if (!ok) {
    if (info.image || info.size) vxm_fuzz::fail("a refused image left a buffer");
    return 0;
  }
  if (info.size != size || memcmp(info.image, data, size) != 0) vxm_fuzz::fail("the image read differs from the file");
  if (strlen(info.domestic_name) > 48 || strlen(info.overseas_name) > 48 || strlen(info.region) > 3)
    vxm_fuzz::fail("a header text runs past its field");
  rom_parser_free(&info);
  return 0;
}
