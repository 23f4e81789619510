// Opens the launcher as the game's host does, with the game's mod list (the
// host's widescreen table wrapped by the game adapter), for the window tests
// of the second-half screens.
//   screens2_demo [--base-dir DIR] [--bindings PATH] [--start-screen N] [--mods-view N]
//                 [--rom-patch PATH] [--audio-devices 1] [--defaults 1]
// --rom-patch offers the ROM patch box with PATH chosen and a note;
// --audio-devices lists two output devices on the audio page; --defaults
// gives the host's default settings (volume 35, window scale 5), so the
// settings screen offers Restore Defaults. The volume and window scale the
// launcher hands back are printed at the end.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "headless_gui.h"
#include "launcher.h"
#include "launcher_files.h"
#include "launcher_screens.h"
#include "launcher_types.h"
#include "runtime/adapter/mods.h"
#include "runtime/adapter/widescreen_ops.h"
#include "runtime/session/launcher_handover.h"
#include "runtime/session/settings.h"

namespace {
namespace VXM_TEST_FILE {

int start_screen = -1;
int start_mods_view = 0;
ScreenDrawFn home_drawer = nullptr;

// Screen 0 moves to the wanted screen once, on the first frame.
void first_frame(LauncherModel* m, const LauncherTheme& t) {
    if (start_screen >= 0) {
        m->current_screen = start_screen;
        m->mods_view = start_mods_view;
        start_screen = -1;
        ScreenDrawFn draw = launcher_screen_drawer(m->current_screen);
        if (draw && draw != first_frame) {
            launcher_register_screen(0, home_drawer);
            draw(m, t);
            return;
        }
    }
    launcher_register_screen(0, home_drawer);
    if (home_drawer) home_drawer(m, t);
}

}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;

int main(int argc, char** argv) {
    const char* bindings = nullptr;
    const char* rom_patch = nullptr;
    bool audio_devices = false;
    bool defaults = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--bindings")) bindings = argv[i + 1];
        else if (!std::strcmp(argv[i], "--base-dir")) launcher_set_base_dir_override(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--start-screen")) start_screen = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--mods-view")) start_mods_view = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--rom-patch")) rom_patch = argv[i + 1];
        else if (!std::strcmp(argv[i], "--audio-devices")) audio_devices = std::strcmp(argv[i + 1], "0") != 0;
        else if (!std::strcmp(argv[i], "--defaults")) defaults = std::strcmp(argv[i + 1], "0") != 0;
    }
    // The host's own table (it only needs to know that widescreen exists),
    // wrapped by the game's decorator, as the program builds it.
    static WidescreenOps widescreen{};
    g_settings.mods_widescreen_enabled = 1;
    ModsService* mods = host_mods_create(&widescreen, bindings ? bindings : "settings.ini");

    home_drawer = launcher_screen_drawer(0);
    launcher_register_screen(0, first_frame);

    static LauncherSettings settings;
    settings.rewind_enabled = 1;
    settings.rewind_buffer = 100;
    settings.rewind_interval = 4;
    settings.device[1] = 1;
    static LauncherConfig config;
    genesis_test_defaults(settings, config);
    config.bindings_path = bindings;
    config.mods_service = mods_install_decorator(mods);
    if (rom_patch) {
        config.rom_patch_offered = 1;
        config.rom_patch_note = "The patch is applied to a copy of the ROM; the original file is left as it is.";
        std::snprintf(settings.patch_path, sizeof settings.patch_path, "%s", rom_patch);
        settings.patch_enabled = 1;
    }
    static const char* const devices[] = {"Built-in Speakers", "USB Headset"};
    if (audio_devices) {
        config.audio_devices = devices;
        config.audio_device_count = 2;
    }
    static LauncherSettings default_settings;
    if (defaults) {
        default_settings = settings;
        default_settings.volume = 35;
        default_settings.window_scale = 5;
        config.default_settings = &default_settings;
        config.has_defaults = 1;
    }
    char result[600] = {0};
    int rc = run_window("Vexmarrow", &settings, &config, "assets", nullptr, result, sizeof result);
    std::printf("result=%d volume=%d window_scale=%d\n", rc, settings.volume, settings.window_scale);
    return 0;
}
