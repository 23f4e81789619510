// libFuzzer entry on vxm-video.ini as the adapter reads it at start-up, then
// the write the launcher's Play makes: the program's own file must read back
// to the same settings and the write leaves only that file. The same bytes
// also go to the netplay sync string's parser.
#include <cstdint>
#include <cstring>
#include <string>

#include "runtime/adapter/cheats.h"
#include "runtime/adapter/mods.h"
#include "runtime/adapter/widescreen.h"
#include "tests/support/fuzz_files.h"

namespace {

struct ModState {
  std::string spawn;
  int32_t flags[4];
  int32_t stage;
  bool operator==(const ModState& o) const {
    return spawn == o.spawn && memcmp(flags, o.flags, sizeof flags) == 0 && stage == o.stage;
  }
};

ModState state() {
  ModState s{widescreen_get_spawn_range(), {}, cheat_start_stage};
  memcpy(s.flags, cheat_flags, sizeof s.flags);
  return s;
}

void check_values() {
  const std::string spawn = widescreen_get_spawn_range();
  if (spawn != "expanded" && spawn != "original") vxm_fuzz::fail("an unknown spawn range was taken");
  if (cheat_start_stage < 1 || cheat_start_stage > 7) vxm_fuzz::fail("a start stage outside 1..7 was taken");
  for (int32_t f : cheat_flags)
    if (f != 0 && f != 1) vxm_fuzz::fail("a cheat flag other than 0 or 1");
}

void reset() {
  cheats_clear();
  cheat_start_stage = 1;
  widescreen_set_spawn_range("expanded");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vxm_fuzz::clear();
  const std::string text(reinterpret_cast<const char*>(data), size);
  vxm_fuzz::put("vxm-video.ini", text);
  const std::string settings = vxm_fuzz::path("settings.ini");

  reset();
  mods_load_settings(settings.c_str());
  check_values();
  const ModState loaded = state();
  if (!mods_write_settings_file()) vxm_fuzz::fail("vxm-video.ini could not be written in a writable folder");
  vxm_fuzz::Files after = vxm_fuzz::snapshot();
  if (after.size() != 1 || !after.count("vxm-video.ini")) vxm_fuzz::fail("the write left another file");
  reset();
  mods_load_settings(settings.c_str());
  if (!(state() == loaded)) vxm_fuzz::fail("the written file reads back differently");

  // The sync string: a refused one changes nothing, an accepted one round-trips.
  const ModState held = state();
  const std::string line = text.substr(0, text.find('\0'));
  const int parsed = mods_parse_sync(line.c_str());
  check_values();
  if (parsed == -1 && !(state() == held) && line.find(';') == std::string::npos)
    vxm_fuzz::fail("a refused sync string changed the settings");
  if (parsed == 0 && line.compare(0, 16, "vxm.spawn_range=") == 0) {
    const ModState applied = state();
    char sync[96];
    mods_write_sync(sync, sizeof sync);
    reset();
    if (mods_parse_sync(sync) != 0 || !(state().spawn == applied.spawn)) vxm_fuzz::fail("the sync string does not round-trip");
  }
  return 0;
}
