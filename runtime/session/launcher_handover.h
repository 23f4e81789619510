// The launcher window before the game, and the host's mod service.
#pragma once
#include <cstddef>

struct ModsService;
struct WidescreenOps;

// Fills the launcher's records from the settings, runs the launcher window and
// takes the edits back (settings.ini and the remembered ROM are written on Play).
// Returns a SessionLauncherResult.
int session_launcher_run(const char* settings_path, const char* remembered_path, char* rom_path, size_t rom_path_size);

// The one built-in mod package ("custom-widescreen"); null without widescreen.
ModsService* host_mods_create(const WidescreenOps* ops, const char* settings_path);
