// The hand-over to the launcher window before the game starts, and the mod
// service the launcher lists and edits.
#include "runtime/session/launcher_handover.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "launcher/core/launcher.h"
#include "launcher/core/launcher_files.h"
#include "runtime/files/atomic_file.h"
#include "runtime/adapter/game_descriptor.h"
#include "runtime/exec/glue.h"
#include "runtime/session/input_config.h"
#include "runtime/session/options.h"
#include "runtime/session/rom_load.h"
#include "runtime/session/session_main.h"
#include "runtime/session/session_paths.h"
#include "runtime/session/settings.h"

namespace {

struct HostMods {
  ModsService service;
  std::string settings_path;
  char error[128];
};
HostMods g_mods;

// The launcher's mod save and the save at Play write the same settings.ini
// one after the other: a file that cannot take them is named once, not by
// each.
WriteFailureStreak g_settings_writes;

constexpr const char* WS_PACKAGE = "custom-widescreen";
constexpr const char* WS_FEATURE = "widescreen";
constexpr const char* WS_OPTION = "aspect";
constexpr const char* WS_AUTHOR = "Tessary contributors";

// Ids arrive from the launcher's records; compare them within their fields.
bool same_id(const char* id, const char* want, size_t field) { return id && !strncmp(id, want, field); }

bool is_widescreen(const char* package_id, const char* feature_id) {
  return same_id(package_id, WS_PACKAGE, sizeof ModFeatureInfo{}.package_id) &&
         same_id(feature_id, WS_FEATURE, sizeof ModFeatureInfo{}.id);
}

bool is_widescreen(const char* package_id, const ModFeatureInfo* feature) {
  return feature && is_widescreen(package_id, feature->id);
}

bool is_aspect(const char* package_id, const ModFeatureInfo* feature, const ModOptionInfo* option) {
  return is_widescreen(package_id, feature) && option && same_id(option->id, WS_OPTION, sizeof option->id);
}

int mods_package_count(void*) { return 1; }

int mods_get_package(void*, int index, ModPackageInfo* out) {
  if (!out || index != 0) return 0;
  memset(out, 0, sizeof *out);
  snprintf(out->id, sizeof out->id, "%s", WS_PACKAGE);
  snprintf(out->version, sizeof out->version, "1");
  snprintf(out->name, sizeof out->name, "Widescreen");
  snprintf(out->author, sizeof out->author, "%s", WS_AUTHOR);
  snprintf(out->description, sizeof out->description,
           "Custom scene renderer with expanded scenery, objects and screen-anchored HUD.");
  snprintf(out->license, sizeof out->license, "MIT");
  out->enabled = g_settings.mods_widescreen_enabled;
  out->option_count = 1;
  return 1;
}

int mods_feature_count(void*) { return 1; }

int mods_get_feature(void*, int index, ModFeatureInfo* out) {
  if (!out || index != 0) return 0;
  memset(out, 0, sizeof *out);
  snprintf(out->id, sizeof out->id, "%s", WS_FEATURE);
  snprintf(out->package_id, sizeof out->package_id, "%s", WS_PACKAGE);
  snprintf(out->package_version, sizeof out->package_version, "1");
  snprintf(out->package_name, sizeof out->package_name, "Widescreen");
  snprintf(out->name, sizeof out->name, "Widescreen");
  snprintf(out->author, sizeof out->author, "%s", WS_AUTHOR);
  snprintf(out->description, sizeof out->description,
           "Use the custom scene renderer. Adaptive follows the entire window without a 32:9 cap. Disabled restores "
           "native rendering.");
  snprintf(out->group, sizeof out->group, "Presentation");
  out->enabled = g_settings.mods_widescreen_enabled;
  snprintf(out->status, sizeof out->status, "%s",
           out->enabled ? "Enabled (experimental)" : "Disabled (native renderer)");
  out->option_count = 1;
  return 1;
}

int mods_get_feature_option(void*, const char* package_id, const ModFeatureInfo* feature, int index,
                            ModOptionInfo* out) {
  if (!out || index != 0 || !is_widescreen(package_id, feature)) return 0;
  memset(out, 0, sizeof *out);
  snprintf(out->id, sizeof out->id, "%s", WS_OPTION);
  snprintf(out->label, sizeof out->label, "Aspect ratio");
  snprintf(out->description, sizeof out->description,
           "Fixed 16:9, 21:9, 32:9, or Adaptive to fit the window. Pixels are not stretched.");
  snprintf(out->value, sizeof out->value, "%s", widescreen_aspect_name(g_settings.mods_widescreen_aspect));
  snprintf(out->default_value, sizeof out->default_value, "fit");
  out->type = 1;
  out->step = 1;
  out->choice_count = 4;
  return 1;
}

int mods_get_feature_option_choice(void*, const char* package_id, const ModFeatureInfo* feature,
                                   const ModOptionInfo* option, int index, ModChoiceInfo* out) {
  if (!out || index < 0 || index > 3 || !is_aspect(package_id, feature, option)) return 0;
  memset(out, 0, sizeof *out);
  snprintf(out->value, sizeof out->value, "%s", widescreen_aspect_name(index));
  snprintf(out->label, sizeof out->label, "%s", index == 0 ? "Adaptive (fit window)" : out->value);
  return 1;
}

int mods_set_feature_enabled(void*, const char* package_id, const char* feature_id, int enabled) {
  if (!is_widescreen(package_id, feature_id)) return 0;
  g_settings.mods_widescreen_enabled = enabled != 0;
  return 1;
}

int mods_set_feature_option(void*, const char* package_id, const ModFeatureInfo* feature,
                            const ModOptionInfo* option, const char* value) {
  if (!is_aspect(package_id, feature, option)) return 0;
  int aspect = widescreen_aspect_parse(value);
  if (aspect < 0) return 0;
  g_settings.mods_widescreen_aspect = aspect;
  return 1;
}

// Writes the widescreen choice into settings.ini at once, keeping every other
// setting as the file has it. The choice is in effect for the game whether or
// not the file takes it, so a file that cannot be written (a read-only
// folder) does not keep the player from playing: settings_save has said which
// file and why, and last_error keeps the note.
int mods_save_settings(void*, const char*) {
  g_mods.error[0] = '\0';
  const int32_t enabled = g_settings.mods_widescreen_enabled;
  const int32_t aspect = g_settings.mods_widescreen_aspect;
  settings_load(g_mods.settings_path.c_str());
  g_settings.mods_widescreen_enabled = enabled;
  g_settings.mods_widescreen_aspect = aspect;
  if (!settings_save(g_mods.settings_path.c_str(), &g_settings_writes))
    snprintf(g_mods.error, sizeof g_mods.error, "Unable to save widescreen settings.ini");
  return 1;
}

const char* mods_last_error(void*) { return g_mods.error; }

int device_class(int32_t device) { return device == 0 ? 0 : (device & 1) ? 1 : 2; }

}  // namespace

int session_launcher_run(const char* settings_path, const char* remembered_path, char* rom_path, size_t rom_path_size) {
  const GameDescriptor* d = exec_game_descriptor();
  std::string remembered;
  remembered_value_read(remembered_path, &remembered);
  const char* title = d && d->title && d->title[0] ? d->title : "Genesis";

  static LauncherSettings ls;
  memset(&ls, 0, sizeof ls);
  ls.video_backend = 2;
  ls.window_scale = g_settings.window_scale;
  ls.fullscreen_mode = g_settings.fullscreen;
  ls.linear_filter = g_settings.linear_filter;
  ls.fixed_16_9 = g_settings.widescreen;
  ls.widescreen_cells = g_settings.widescreen_cells;
  ls.audio_enabled = 1;
  ls.sample_rate = 48000;
  ls.volume = g_settings.volume;
  ls.skip_launcher = g_settings.skip_launcher;
  ls.rewind_enabled = g_settings.rewind_enabled;
  ls.rewind_buffer = g_settings.rewind_depth;
  ls.rewind_interval = g_settings.rewind_interval;
  for (int p = 0; p < INPUT_PLAYERS; ++p) {
    ls.device[p] = device_class(g_input_config[p].device);
    ls.pad_type[p] = g_input_config[p].pad_type == 1;
    ls.stick_deadzone[p] = g_input_config[p].deadzone;
  }

  int players = d && d->player_count ? static_cast<int>(d->player_count) : 2;
  if (players > 6) players = 6;

  static LauncherConfig lc;
  memset(&lc, 0, sizeof lc);
  lc.title = title;
  lc.region_text = "NTSC-U (USA)";
  lc.expected_crc32 = d ? d->rom_crc32 : 0;
  lc.has_expected_crc32 = lc.expected_crc32 != 0;
  lc.player_count = players;
  lc.console_name = "SEGA GENESIS";
  lc.platform_id = "genesis";
  lc.media_noun = "ROM";
  lc.bindings_path = settings_path;
  lc.rewind_offered = 1;
  lc.controller_types_offered = 1;
  lc.pad_type_choice_offered = 1;
  lc.check_media = rom_file_check;
  ModsService* mods = host_mods_create(d ? d->widescreen_ops : nullptr, settings_path);
  if (d && d->decorate_mods) mods = d->decorate_mods(mods);
  lc.mods_service = mods;

  // The launcher keeps its files (rom.cfg and the rest) where the session keeps
  // its own, which follows APPIMAGE, not always where the binary itself lies.
  launcher_set_base_dir_override(session_exe_dir());
  char chosen[600] = {0};
  int result = run_window(title, &ls, &lc, session_exe_path("assets").c_str(), remembered.c_str(), chosen, sizeof chosen);
  if (result == 1) return SESSION_LAUNCHER_QUIT;
  if (result != 0) return launcher_no_display() ? SESSION_LAUNCHER_NO_DISPLAY : SESSION_LAUNCHER_FAILED;

  // Take what the launcher wrote into settings.ini, then its edits on top.
  // The mod choices live in g_settings already (the file may not have taken
  // them).
  const int32_t ws_enabled = g_settings.mods_widescreen_enabled;
  const int32_t ws_aspect = g_settings.mods_widescreen_aspect;
  settings_load(settings_path);
  g_settings.mods_widescreen_enabled = ws_enabled;
  g_settings.mods_widescreen_aspect = ws_aspect;
  g_settings.widescreen_cells = ls.widescreen_cells;
  g_settings.window_scale = ls.window_scale;
  g_settings.fullscreen = ls.fullscreen_mode;
  g_settings.linear_filter = ls.linear_filter;
  g_settings.widescreen = ls.fixed_16_9;
  g_settings.volume = ls.volume;
  g_settings.skip_launcher = ls.skip_launcher;
  g_settings.rewind_enabled = ls.rewind_enabled ? 1 : 0;
  g_settings.rewind_depth = ls.rewind_buffer;
  g_settings.rewind_interval = ls.rewind_interval;
  for (int p = 0; p < players; ++p) {
    g_input_config[p].device = ls.device[p] == 1 ? 1 : ls.device[p] == 2 ? 2 : 0;
    g_input_config[p].pad_type = ls.pad_type[p] == 1 ? 1 : 0;
    g_input_config[p].deadzone = ls.stick_deadzone[p];
  }
  // The game starts with these settings even when the file cannot take them;
  // settings_save has said which file and why (once with the mod save).
  settings_save(settings_path, &g_settings_writes);
  if (!chosen[0]) return SESSION_LAUNCHER_FAILED;
  snprintf(rom_path, rom_path_size, "%s", chosen);
  return SESSION_LAUNCHER_PLAY;
}

ModsService* host_mods_create(const WidescreenOps* ops, const char* settings_path) {
  if (!ops) return nullptr;
  g_mods = HostMods{};
  g_settings_writes = WriteFailureStreak{};  // a new launcher has said nothing yet
  g_mods.settings_path = settings_path ? settings_path : "";
  ModsService& s = g_mods.service;
  s.user_data = nullptr;
  s.package_count = mods_package_count;
  s.get_package = mods_get_package;
  s.apply = mods_save_settings;
  s.last_error = mods_last_error;
  s.feature_count = mods_feature_count;
  s.get_feature = mods_get_feature;
  s.get_feature_option = mods_get_feature_option;
  s.get_feature_option_choice = mods_get_feature_option_choice;
  s.set_feature_enabled = mods_set_feature_enabled;
  s.set_feature_option = mods_set_feature_option;
  s.package_extension = ".genmod";
  s.package_filter_label = "Tessary mod package";
  s.lock = 0;
  return &s;
}
