/*
 * Closes the developer dump files, the mixer dump only in OPN2 builds, and registers that close
 * once with atexit so it also runs at normal exit.
 */
#include <cstdlib>

#include "chip_write_queue.h"
#include "sound_internal.h"
#include "wav_capture.h"

#if defined(VXM_HAVE_OPN2)
#include "mixer.h"
#endif

namespace {
bool g_exit_registered = false;
void close_at_exit() { sound_dumps_close(); }
}  // namespace

void sound_register_exit_close() {
  if (g_exit_registered) return;
  g_exit_registered = true;
  std::atexit(close_at_exit);
}

void sound_dumps_close() {
  evq_dump_close();
#if defined(VXM_HAVE_OPN2)
  mixer_dump_close();
#endif
  audio_predrc_close();
}
