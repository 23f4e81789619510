// Opens the launcher as the game's host does, with the game's mod list (a
// widescreen table like the host's, wrapped by the game adapter), for the
// window tests of the second-half screens.
//   screens2_demo [--base-dir DIR] [--bindings PATH] [--start-screen N] [--mods-view N]
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "launcher.h"
#include "launcher_files.h"
#include "launcher_screens.h"
#include "launcher_types.h"
#include "runtime/adapter/mods.h"

namespace {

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

// The host's own table: one widescreen package with one feature.
int widescreen_on = 1;
int base_feature_count(void*) { return 1; }
int base_feature_info(void*, int i, ModFeatureInfo* out, int) {
    if (i != 0) return 0;
    std::memset(out, 0, sizeof *out);
    std::snprintf(out->id, sizeof out->id, "widescreen");
    std::snprintf(out->name, sizeof out->name, "Widescreen");
    std::snprintf(out->package, sizeof out->package, "custom-widescreen");
    std::snprintf(out->description, sizeof out->description, "Use the custom scene renderer.");
    out->enabled = widescreen_on;
    return 1;
}
int base_set_feature(void*, int i, int on) {
    if (i != 0) return 0;
    widescreen_on = on ? 1 : 0;
    return 1;
}
int base_package_count(void*) { return 1; }
int base_package_info(void*, int i, ModPackageInfo* out) {
    if (i != 0) return 0;
    std::memset(out, 0, sizeof *out);
    std::snprintf(out->id, sizeof out->id, "custom-widescreen");
    std::snprintf(out->name, sizeof out->name, "Widescreen");
    std::snprintf(out->version, sizeof out->version, "1");
    out->enabled = widescreen_on;
    return 1;
}
int base_apply(void*, const char*) { return 1; }
const char* base_last_error(void*) { return ""; }

}  // namespace

int main(int argc, char** argv) {
    const char* bindings = nullptr;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--bindings")) bindings = argv[i + 1];
        else if (!std::strcmp(argv[i], "--base-dir")) launcher_set_base_dir_override(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--start-screen")) start_screen = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--mods-view")) start_mods_view = std::atoi(argv[i + 1]);
    }
    static ModsService base{};
    base.feature_count = base_feature_count;
    base.feature_info = base_feature_info;
    base.set_feature = base_set_feature;
    base.package_count = base_package_count;
    base.package_info = base_package_info;
    base.apply = base_apply;
    base.last_error = base_last_error;

    home_drawer = launcher_screen_drawer(0);
    launcher_register_screen(0, first_frame);

    static LauncherSettings settings;
    settings.window_scale = 3;
    settings.sample_rate = 48000;
    settings.volume = 80;
    settings.rewind_enabled = 1;
    settings.rewind_buffer = 100;
    settings.rewind_interval = 4;
    settings.device[0] = 1;
    settings.device[1] = 1;
    static LauncherConfig config;
    config.title = "Vexmarrow";
    config.region_text = "NTSC-U (USA)";
    config.console_name = "SEGA GENESIS";
    config.platform_id = "genesis";
    config.media_noun = "ROM";
    config.bindings_path = bindings;
    config.rewind_offered = 1;
    config.controller_types_offered = 1;
    config.pad_type_choice_offered = 1;
    config.player_count = 2;
    config.mods_service = mods_install_decorator(&base);
    char result[600] = {0};
    int rc = run_window("Vexmarrow", &settings, &config, "assets", nullptr, result, sizeof result);
    std::printf("result=%d\n", rc);
    return 0;
}
