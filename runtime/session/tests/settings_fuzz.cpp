// libFuzzer entry on settings.ini as the program reads it at start-up and
// rewrites it from the menu and the launcher's mod page (load, then save over
// the same file). The save must leave exactly the new file, plus a backup
// holding the old bytes unchanged when it was not settings; what the program
// wrote must read back to the same settings.
#include <cstdint>
#include <cstring>
#include <string>

#include "runtime/files/text_lines.h"
#include "runtime/session/input_config.h"
#include "runtime/session/settings.h"
#include "tests/support/fuzz_files.h"

namespace {

struct Loaded {
  RuntimeSettings settings;
  PlayerInputConfig input[INPUT_PLAYERS];
};

Loaded current() {
  Loaded l;
  l.settings = g_settings;
  memcpy(l.input, g_input_config, sizeof l.input);
  return l;
}

bool same(const Loaded& a, const Loaded& b) {
  return memcmp(&a.settings, &b.settings, sizeof a.settings) == 0 && memcmp(a.input, b.input, sizeof a.input) == 0;
}

int button(void*, int) { return 0; }
int axis(void*, int a) { return a == 0 ? -32768 : 32767; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vxm_fuzz::clear();
  const std::string original(reinterpret_cast<const char*>(data), size);
  vxm_fuzz::put("settings.ini", original);
  const std::string path = vxm_fuzz::path("settings.ini");

  input_config_defaults();
  settings_defaults();
  // A file that is not UTF-8 (a UTF-16 one, two byte-order marks) is refused
  // whole; any other is read.
  const bool not_utf8 = !text_not_utf8(original).empty();
  if (settings_load(path.c_str()) != (not_utf8 ? 0 : 1))
    vxm_fuzz::fail(not_utf8 ? "a settings.ini not in UTF-8 was read" : "an existing settings.ini was not read");
  const Loaded loaded = current();

  // The values the frame loop takes from the file.
  static uint8_t keys[512];
  keys[loaded.input[0].keys[0] & 511] = 1;
  for (const PlayerInputConfig& c : loaded.input) {
    input_keys_to_bits(c, keys, 512);
    input_controller_to_bits(c, button, axis, nullptr);
  }

  if (settings_save(path.c_str()) != 1) vxm_fuzz::fail("settings.ini could not be written in a writable folder");
  vxm_fuzz::Files after = vxm_fuzz::snapshot();
  if (!after.count("settings.ini")) vxm_fuzz::fail("settings.ini is gone after the save");
  auto backup = after.find("settings.ini.bak");
  if (backup != after.end() && backup->second != original) vxm_fuzz::fail("the backup does not hold the old file");
  if (not_utf8 && backup == after.end()) vxm_fuzz::fail("a settings.ini not in UTF-8 was written over unkept");
  if (after.size() != (backup == after.end() ? 1u : 2u)) vxm_fuzz::fail("the save left another file");

  // What the program wrote is settings: read back, nothing changes, and a
  // second save keeps no backup.
  input_config_defaults();
  settings_defaults();
  if (settings_load(path.c_str()) != 1 || !same(current(), loaded)) vxm_fuzz::fail("the saved settings read back differently");
  settings_save(path.c_str());
  if (vxm_fuzz::snapshot().size() != after.size()) vxm_fuzz::fail("the program's own settings.ini was backed up");
  return 0;
}
