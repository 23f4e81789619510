// The launcher library's entry and its process-wide helpers.
#pragma once

#include <cstddef>

#include "launcher_types.h"

// Opens the launcher window, runs it until Play or quit and hands the edited
// settings back. Result: 0 play, 1 quit, 2 failed (or picker self test), 3 play
// with a text (see run_window_result_text).
int run_window(const char* title, LauncherSettings* settings, const LauncherConfig* config,
               const char* assets_dir, const char* rom_path, char* result, size_t result_capacity);
int run_window_result_text(char* buffer, size_t capacity);
// True when the last window could not open because no display was reachable
// (and no video driver was asked for by name); it has said so on stderr.
bool launcher_no_display();
// After the window closed: the settings back to the host (and rom.cfg), the
// Super Nintendo export, the game's path into result, and the result code
// for the frame loop's action (1 play, 3 play with a text, else leave).
int launcher_hand_back(LauncherModel* model, const LauncherSettings* snapshot, LauncherSettings* settings,
                       const LauncherConfig* config, const char* rom_path, int action, char* result,
                       size_t capacity);
// The text a result of 3 hands back (emptied at the start of every run).
extern char launcher_result_text[512];
const char* launcher_language();
void launcher_boot_mark(const char* mark);

// The launcher screens' frame loop (launcher_screens library).
int backend_run(LauncherPlatform* platform, LauncherModel* model, const LauncherTheme& theme);

// Super Nintendo hosts keep some settings in their own config.ini.
void import_snes_config(LauncherSettings* settings, const LauncherConfig* config);
void export_snes_config(const LauncherSettings* live, const LauncherSettings* before, const LauncherConfig* config);
// True for a host whose console name is "SUPER NINTENDO" (any letter case).
bool config_is_snes(const LauncherConfig* config);

// Debug script driven by ZEP_SCRIPT.
void launcher_load_debug_script();
bool debug_script_active();
int launcher_step_debug_script(LauncherPlatform* platform, LauncherModel* model);
int debug_screenshot(const char* path, int width, int height);
