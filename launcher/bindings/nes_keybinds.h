// NES keybinds file: keyboard keys of players 1-4, the Zapper options and
// the optional 3D-camera keys. Single changes go through the in-place ini
// writer so the runner's own sections survive.
#pragma once

#include "launcher_types.h"

constexpr int NES_KEY_PLAYERS = 4;
constexpr int NES_KEY_BUTTONS = 8;
constexpr int NES_CAMERA_ACTION_COUNT = 12;

extern const char* const NES_BUTTON_NAMES[NES_KEY_BUTTONS];            // up down left right a b start select
extern const char* const NES_CAMERA_ACTIONS[NES_CAMERA_ACTION_COUNT];

BindingCode nes_key_from_name(const char* text);

// Null or empty path means "keybinds.ini". Players 0..3, buttons 0..7.
void nes_keybinds_save(const char* path);
void nes_keybinds_load(const char* path);
BindingCode nes_keybinds_get_key(const char* path, int player, int button);
void nes_keybinds_set_key(const char* path, int player, int button, BindingCode code);
void nes_keybinds_reset_player(const char* path, int player);
void nes_zapper_get(const char* path, int* mouse, int* crosshair);
void nes_zapper_set(const char* path, int mouse, int crosshair);
BindingCode nes_camera_get_key(const char* path, int action);
void nes_camera_set_key(const char* path, int action, BindingCode code);
void nes_camera_reset(const char* path);
void nes_keybinds_forget();
