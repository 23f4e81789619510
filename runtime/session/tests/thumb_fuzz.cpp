// libFuzzer entry on the save-slot thumbnails as the save-slot screen scans
// them. The input is cut into the thumbnail files of slots 1 to 9; a slot's
// picture counts only when its file is a whole thumbnail.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/session/rewind.h"
#include "runtime/session/session_state.h"
#include "tests/support/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    rewind_init((vxm_fuzz::scratch() + "/").c_str(), 0, 4, 1);
    return true;
  }();
  (void)ready;
  vxm_fuzz::clear();
  const std::vector<std::string> pieces = vxm_fuzz::split(data, size, 9);
  for (size_t i = 0; i < pieces.size(); ++i) {
    const std::string slot = "native_save_" + std::to_string(i + 1) + ".bin";
    vxm_fuzz::put(slot, "state");
    vxm_fuzz::put(slot + ".thumb", pieces[i]);
  }
  thumb_scan_slots();
  for (size_t i = 0; i < 9; ++i) {
    const bool present = i < pieces.size();
    if (g_slot_exists[i] != (present ? 1 : 0)) vxm_fuzz::fail("a slot's save was not seen");
    const bool whole = present && pieces[i].size() >= THUMB_FILE_SIZE && memcmp(pieces[i].data(), "GTHUMB1", 8) == 0;
    if (g_slot_thumb_ok[i] != (whole ? 1 : 0)) vxm_fuzz::fail("a thumbnail's verdict is wrong");
    if (whole && memcmp(g_slot_thumbs[i], pieces[i].data() + 8, THUMB_PIXELS * 4) != 0)
      vxm_fuzz::fail("a thumbnail's pixels differ from its file");
  }
  return 0;
}
