// libFuzzer entry on the battery save as the program loads it at start-up and
// replaces it at the first flush. A save of the cartridge's size is taken
// whole; any other is left untouched until the flush, which keeps it as a
// backup with its bytes unchanged. Nothing else in the folder may change.
#include <cstdint>
#include <cstring>
#include <string>

#include "runtime/session/session_paths.h"
#include "runtime/session/sram_file.h"
#include "tests/support/fuzz_files.h"

namespace {
// A small cartridge RAM, so that inputs of its size are within reach.
constexpr size_t SRAM_BYTES = 512;
uint8_t g_sram[SRAM_BYTES];
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    session_set_exe_dir(vxm_fuzz::scratch().c_str());
    return true;
  }();
  (void)ready;
  vxm_fuzz::clear();
  const std::string original(reinterpret_cast<const char*>(data), size);
  vxm_fuzz::put("game.srm", original);
  const vxm_fuzz::Files before = vxm_fuzz::snapshot();

  memset(g_sram, 0xA5, sizeof g_sram);
  sram_attach(g_sram, sizeof g_sram);
  sram_load("/roms/game.bin");
  const bool taken = size == SRAM_BYTES;
  if (taken ? memcmp(g_sram, data, SRAM_BYTES) != 0 : g_sram[0] != 0xA5 || memcmp(g_sram, g_sram + 1, SRAM_BYTES - 1))
    vxm_fuzz::fail(taken ? "a save of the right size was not taken whole" : "a save of the wrong size was taken");
  if (vxm_fuzz::snapshot() != before) vxm_fuzz::fail("loading the save changed a file");

  g_sram[7] ^= 0xFF;
  sram_track(1);
  if (!sram_flush()) vxm_fuzz::fail("the flush failed in a writable folder");
  const vxm_fuzz::Files after = vxm_fuzz::snapshot();
  auto now = after.find("game.srm");
  if (now == after.end() || now->second != std::string(reinterpret_cast<char*>(g_sram), SRAM_BYTES))
    vxm_fuzz::fail("the flushed save does not hold the cartridge RAM");
  auto backup = after.find("game.srm.bak");
  if (taken ? backup != after.end() : backup == after.end() || backup->second != original)
    vxm_fuzz::fail("the save of the wrong size was not kept unchanged as the backup");
  if (after.size() != (taken ? 1u : 2u)) vxm_fuzz::fail("the flush left another file");
  sram_attach(nullptr, 0);
  return 0;
}
