// libFuzzer entry on debug.ini as the program reads it after start-up, and on
// what the frame loop makes of the frame rate it names.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "runtime/files/text_lines.h"
#include "runtime/session/options.h"
#include "runtime/session/session_main.h"
#include "tests/support/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vxm_fuzz::clear();
  const std::string text(reinterpret_cast<const char*>(data), size);
  vxm_fuzz::put("debug.ini", text);
  DebugIni ini;
  debug_ini_read(vxm_fuzz::path("debug.ini").c_str(), &ini);
  // Present unless refused whole for not being UTF-8 text.
  if (ini.present != text_not_utf8(text).empty()) vxm_fuzz::fail("an existing debug.ini was not seen as it is");
  if (strnlen(ini.pacing, sizeof ini.pacing) == sizeof ini.pacing ||
      strnlen(ini.interlace_display, sizeof ini.interlace_display) == sizeof ini.interlace_display)
    vxm_fuzz::fail("a text value runs past its field");
  // Only numbers in their ranges are taken: no rate that keeps a frame (and
  // a signal, and the window) waiting for seconds on end.
  if (ini.port < 0 || ini.port > 65535) vxm_fuzz::fail("a port outside 0 to 65535 was taken");
  if (ini.target_fps != 0 && !(ini.target_fps >= TARGET_FPS_MIN && ini.target_fps <= TARGET_FPS_MAX))
    vxm_fuzz::fail("a frame rate outside its range was taken");
  // As the program picks it when no option names one.
  const double fps = ini.target_fps > 0 ? ini.target_fps : 60000.0 / 1001.0;
  for (uint64_t freq : {uint64_t{1000000000}, uint64_t{1000}, ~uint64_t{0}}) {
    uint64_t period = 0;
    double frac = 0;
    session_frame_period(freq, fps, &period, &frac);
    if (!(frac >= 0 && frac < 1)) vxm_fuzz::fail("the pacer's fraction of a tick is not one");
  }
  return 0;
}
