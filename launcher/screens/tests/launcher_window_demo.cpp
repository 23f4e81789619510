// Opens the launcher the way the game's host does (a genesis LauncherConfig)
// and prints the outcome. Used by the window tests under a virtual display.
//   launcher_window_demo [--rom PATH] [--crc HEX] [--bindings PATH] [--base-dir DIR]
// --base-dir stands in for the executable's directory (rom.cfg, config.ini).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "headless_gui.h"
#include "launcher.h"
#include "launcher_files.h"
#include "launcher_types.h"

int main(int argc, char** argv) {
    const char* rom = nullptr;
    const char* bindings = nullptr;
    uint32_t crc = 0;
    bool has_crc = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--rom")) rom = argv[i + 1];
        else if (!std::strcmp(argv[i], "--bindings")) bindings = argv[i + 1];
        else if (!std::strcmp(argv[i], "--base-dir")) launcher_set_base_dir_override(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--crc")) {
            crc = uint32_t(std::strtoul(argv[i + 1], nullptr, 16));
            has_crc = true;
        }
    }
    static LauncherSettings settings;
    settings.rewind_enabled = 1;
    settings.rewind_buffer = 100;
    settings.rewind_interval = 4;
    settings.device[1] = 2;
    static LauncherConfig config;
    genesis_test_defaults(settings, config);
    config.bindings_path = bindings;
    config.expected_crc32 = crc;
    config.has_expected_crc32 = has_crc ? 1 : 0;
    char result[600] = {0};
    int rc = run_window("Vexmarrow", &settings, &config, "assets", rom, result, sizeof result);
    std::printf("result=%d path=[%s] window_scale=%d skip_launcher=%d\n", rc, result, settings.window_scale,
                settings.skip_launcher);
    return rc == 2 ? 1 : 0;
}
