// The program's entry, callable from tests.
#pragma once
#include <cstddef>
#include <cstdint>

int session_main(int argc, char** argv);

// The launcher hand-over: fills rom_path on Play (tests may substitute it).
// NO_DISPLAY: nothing to show a window on; the launcher has said so already.
enum SessionLauncherResult {
  SESSION_LAUNCHER_PLAY = 0,
  SESSION_LAUNCHER_QUIT = 1,
  SESSION_LAUNCHER_FAILED = 2,
  SESSION_LAUNCHER_NO_DISPLAY = 3
};
using SessionLauncherHandover = int (*)(const char* settings_path, const char* remembered_path, char* rom_path,
                                        size_t rom_path_size);
extern SessionLauncherHandover session_launcher_handover;

// The pacer's frame period for a frame rate (frames per second, > 0) on a
// counter of freq ticks per second: whole ticks, and the fraction of a tick
// the pacer carries from frame to frame.
void session_frame_period(uint64_t freq, double fps, uint64_t* period, double* frac);
