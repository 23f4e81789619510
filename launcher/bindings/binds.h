// The binding subsystem's entry points for the launcher: loading every
// player's bindings for the model's platform, the display texts in the model,
// storing captured keys and pad inputs, hotkey chords, and the per-console
// extras (Super Nintendo pad profiles, remembered gamepads, NES Zapper and
// camera keys). Every operation dispatches on the platform id of the model's
// profile and returns at once for a platform it does not serve.
#pragma once

#include "launcher_types.h"

#include <cstdint>

// Hotkeys kept in config.ini [KeyMap].
constexpr int BINDS_HOTKEY_COUNT = 18;
extern const char* const BINDS_HOTKEY_NAMES[BINDS_HOTKEY_COUNT];
extern const char* const BINDS_HOTKEY_DEFAULTS[BINDS_HOTKEY_COUNT];

// Remembers the two paths (null or empty: the default names), loads the
// platform's bindings, builds every display text and reads the hotkeys.
void binds_load(LauncherModel* model, const char* config_path, const char* bindings_path);
// Paths in effect: the bindings file given to binds_load or the fallback,
// and config.ini.
const char* binds_bindings_path_or(const char* fallback);
const char* binds_config_file();

void binds_refresh_player(LauncherModel* model, int player);  // 1-8
void binds_refresh_all(LauncherModel* model);

void binds_store_hotkey(LauncherModel* model, int index, int32_t keycode, uint16_t modifiers);

// Captures (1-based player, 0-based slot).
void binds_store_key(LauncherModel* model, int player, int slot, BindingCode code);
void binds_store_key2(LauncherModel* model, int player, int slot, int which, BindingCode code);
void binds_store_n64_input(LauncherModel* model, int player, int slot, int column, int kind, int value);
void binds_store_pad(LauncherModel* model, int player, int slot, int kind, int index, int sign);
void binds_reset_defaults(LauncherModel* model, int player);

// Super Nintendo pad layout and profiles in config.ini.
constexpr int BINDS_SNES_CONTROLS = 12;
void binds_snes_read_controls(int player_index, char names[BINDS_SNES_CONTROLS][48]);
void binds_snes_write_controls(int player_index, const char names[BINDS_SNES_CONTROLS][48]);
void binds_snes_reset_controls(int player_index);
void binds_snes_store_pad(LauncherModel* model, int player_index, int slot, int kind, int index, int sign);
void binds_snes_control_label(const char* name, char* out);  // 32 bytes
bool binds_read_profile_value(const char* guid, const char* key, char* out, int size);
void binds_snes_profile_save(LauncherModel* model, int player);
void binds_snes_profile_rename(LauncherModel* model, int player, const char* name);
void binds_snes_profile_delete(LauncherModel* model, int player);
void binds_snes_profile_load(LauncherModel* model, int player);
void binds_snes_assign_pads(LauncherModel* model, const LauncherGamepad* pads, int count);
bool binds_snes_has_profile(LauncherModel* model, int player);

// Remembered gamepads ("psx" and "n64").
void binds_psx_name_pads(LauncherModel* model);
void binds_psx_assign_pads(LauncherModel* model, const LauncherGamepad* pads, int count);
void binds_psx_pad_profile(LauncherModel* model, int player_index);
void binds_psx_rename_pad(LauncherModel* model, int player, const char* name);
void binds_psx_save_profile(LauncherModel* model, int player);
void binds_psx_save_keys(LauncherModel* model, int player);
void binds_psx_forget_pad(LauncherModel* model, int player);
void binds_psx_save_pads(LauncherModel* model, const LauncherGamepad* pads, int count);
int binds_known_pad_count();
bool binds_known_pad(int i, char* guid, int guid_size, char* name, int name_size);
bool binds_pad_name_is_custom(const char* guid);
void binds_n64_profile_save(LauncherModel* model, int player);
void binds_n64_profile_rename(LauncherModel* model, int player, const char* name);
void binds_n64_profile_delete(LauncherModel* model, int player);

// NES Zapper flags and camera keys.
void binds_write_zapper(int mouse, int crosshair);
void binds_store_camera_key(LauncherModel* model, int action, BindingCode code);
void binds_reset_camera_keys(LauncherModel* model);
void binds_refresh_nes_names(LauncherModel* model);
