// vxm-video.ini beside settings.ini, and the netplay sync string.
#include <cstdio>
#include <cstring>

#include "launcher/core/launcher_files.h"
#include "runtime/adapter/cheats.h"
#include "runtime/adapter/mods.h"
#include "runtime/adapter/widescreen.h"
#include "runtime/files/atomic_file.h"
#include "runtime/files/read_file.h"

std::string mods_settings_path;
char mods_error_text[160] = "";

namespace {
constexpr const char* SETTINGS_FILE = "vxm-video.ini";
constexpr const char* SAVE_ERROR = "Unable to save VXM mod settings";
}  // namespace

void mods_load_settings(const char* settings_path) {
  mods_settings_path = settings_path ? settings_path : "";
  // Beside settings.ini; only '/' separates folders.
  const size_t cut = mods_settings_path.rfind('/');
  mods_settings_path.resize(cut == std::string::npos ? 0 : cut + 1);
  mods_settings_path += SETTINGS_FILE;
  widescreen_set_spawn_range("expanded");
  // A missing file is the usual case and says nothing; one that is there and
  // cannot be read says why, and the defaults stand.
  // A few short lines; far more is no file of ours and is not read.
  FILE* f = file_open_optional("[mods]", mods_settings_path.c_str(), true, size_t(1) << 20);
  if (!f) return;
  char line[128];
  bool too_long = false;
  while (read_text_line(f, line, sizeof line, &too_long)) {
    if (too_long) continue;  // no setting of ours is this long
    char value[32];
    if (std::sscanf(line, "spawn_range=%31s", value) == 1) {
      widescreen_set_spawn_range(value);
    } else {
      cheats_parse_ini_line(line);
    }
  }
  std::fclose(f);
}

// Replaced whole or not at all, so a failed write never leaves a truncated
// settings file behind.
int mods_write_settings_file() {
  AtomicFile file(mods_settings_path.c_str());
  FILE* f = file.stream();
  if (f) {
    std::fprintf(f, "spawn_range=%s\n", widescreen_get_spawn_range());
    cheats_write_ini(f);
  }
  if (!file.commit()) {
    std::fprintf(stderr, "[mods] could not write %s: %s\n",
                 mods_settings_path.empty() ? SETTINGS_FILE : mods_settings_path.c_str(), file.error().reason());
    std::snprintf(mods_error_text, sizeof mods_error_text, "%s", SAVE_ERROR);
    return 0;
  }
  return 1;
}

void mods_write_sync(char* buffer, size_t capacity) {
  if (!buffer || capacity == 0) return;
  char cheats[32];
  cheats_write_sync(cheats, sizeof cheats);
  std::snprintf(buffer, capacity, "vxm.spawn_range=%s;%s", widescreen_get_spawn_range(), cheats);
}

int mods_parse_sync(const char* text) {
  static const char KEY[] = "vxm.spawn_range=";
  if (!text || std::strncmp(text, KEY, sizeof KEY - 1) != 0) return 0;
  const char* value = text + sizeof KEY - 1;
  const char* semi = std::strchr(value, ';');
  size_t length = semi ? static_cast<size_t>(semi - value) : std::strlen(value);
  if (length > 15) return -1;
  char name[16];
  std::memcpy(name, value, length);
  name[length] = '\0';
  if (!widescreen_set_spawn_range(name)) return -1;
  if (!semi) {
    cheats_clear();
    return 0;
  }
  return cheats_parse_sync(semi + 1) ? 0 : -1;
}
