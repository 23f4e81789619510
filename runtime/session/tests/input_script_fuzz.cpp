// libFuzzer entry on input scripts as --input-script loads them, then the
// script run for a few hundred frames against a RAM that checks every address
// the script reaches. A refused script must leave nothing loaded.
#include <cstdint>
#include <string>

#include "runtime/session/input_script.h"
#include "tests/support/fuzz_files.h"

namespace {

uint8_t g_ram[1 << 16];

uint8_t peek8(uint32_t a) { return g_ram[a & 0xFFFF]; }
uint16_t peek16(uint32_t a) { return static_cast<uint16_t>(g_ram[a & 0xFFFF] << 8 | g_ram[(a + 1) & 0xFFFF]); }
void poke(uint32_t a, uint32_t v) { g_ram[a & 0xFFFF] = static_cast<uint8_t>(v); }

// The program's handler ends the run; here the script simply stops.
void assert_failed(const char*, uint32_t, uint64_t) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    input_script_set_assert_failure(assert_failed);
    return true;
  }();
  (void)ready;
  vxm_fuzz::clear();
  vxm_fuzz::put("script.txt", std::string(reinterpret_cast<const char*>(data), size));
  const std::string path = vxm_fuzz::path("script.txt");
  if (!input_script_load(path.c_str())) {
    if (input_script_loaded() || input_script_count() != 0 || input_script_held(0) || input_script_names_player(0))
      vxm_fuzz::fail("a refused script stayed loaded");
    return 0;
  }
  char buffer[300];
  for (uint64_t frame = 1; frame <= 300 && !input_script_exit_requested(); ++frame) {
    input_script_run_frame(frame, peek8, peek16, poke, poke, poke);
    for (uint32_t p = 0; p < 6; ++p) input_script_held(p);
    input_script_take_screenshot(buffer, sizeof buffer);
    input_script_take_save_state(buffer, sizeof buffer);
    input_script_take_load_state(buffer, sizeof buffer);
    input_script_take_dump_ram(buffer, sizeof buffer);
    input_script_take_dump_vram(buffer, sizeof buffer);
  }
  int code = input_script_exit_code();
  if (code < 0 || code > 255) vxm_fuzz::fail("an exit status outside one byte");
  return 0;
}
