// The program's entry, callable from tests.
#pragma once
#include <cstddef>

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
