// Binding-editor sections of other consoles' hosts.
#pragma once

#include <cstddef>

#include "launcher_types.h"

void draw_profile_buttons(LauncherModel* model, const LauncherTheme& theme, int player);
void draw_psx_grids(LauncherModel* model, const LauncherTheme& theme, int player);
void draw_pak_section(LauncherModel* model, const LauncherTheme& theme, int port);
void draw_motion_section(LauncherModel* model, const LauncherTheme& theme);
// True when the mods service reports an enabled feature that adds 3D camera input.
bool camera_feature_enabled(const LauncherModel* model);
void draw_camera_section(LauncherModel* model, const LauncherTheme& theme);
// How many other first or second keys of the player carry the same key text
// as this one; their slot names, joined by ", ", go into names.
int psx_key_bound_elsewhere(const LauncherModel* model, int player, int slot, int which, char* names, size_t size);
// The gyro meter's output for a sensitivity and a rate in rad/s (±1536).
float gyro_meter_output(float sensitivity, float rate);
