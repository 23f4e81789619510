// The adapter's mod settings file (vxm-video.ini), the netplay sync string
// and the decorator that adds the cheats to the launcher's mod list.
#pragma once
#include <cstddef>
#include <string>

struct ModsService;

// vxm-video.ini beside settings.ini, whole however long its folder.
extern std::string mods_settings_path;
extern char mods_error_text[160];

void mods_load_settings(const char* settings_path);
// Writes vxm-video.ini alone (no base service); 1 on success.
int mods_write_settings_file();
// The decorated table's apply: the wrapped table's apply, then the file.
int mods_save_settings();
void mods_write_sync(char* buffer, size_t capacity);
int mods_parse_sync(const char* text);

ModsService* mods_install_decorator(ModsService* base);
