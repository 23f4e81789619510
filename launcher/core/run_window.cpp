// run_window: the launcher library's one entry for the host.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "binds.h"
#include "launcher.h"
#include "launcher_files.h"
#include "launcher_model.h"
#include "pickers.h"
#include "platform.h"


const char* launcher_language() { return "en"; }

int run_window(const char* title, LauncherSettings* settings, const LauncherConfig* config, const char* /*assets*/,
               const char* rom_path, char* result, size_t capacity) {
    // The result text is emptied first, so every early return below leaves it empty.
    launcher_result_text[0] = '\0';
    // A nonzero self-test result ends the call with 2, the same code every setup failure returns,
    // before any window opens.
    if (picker_selftest()) return 2;
    launcher_boot_mark("kui:run_window:enter");
    LauncherPlatform platform;
    if (!platform_open(&platform, title ? title : "Launcher", 1100, 880)) return 2;

    // The model is large; it lives for this call only.
    LauncherModel* model = static_cast<LauncherModel*>(std::calloc(1, sizeof(LauncherModel)));
    // The snapshot keeps the settings as they stood after init and bind loading;
    // launcher_hand_back receives it beside the live model.
    LauncherSettings* snapshot = static_cast<LauncherSettings*>(std::calloc(1, sizeof(LauncherSettings)));
    if (!model || !snapshot) {
        std::free(model);
        std::free(snapshot);
        platform_close(&platform);
        return 2;
    }
    LauncherTheme theme = launcher_default_theme();
    // config.ini lives beside the executable like every other launcher file.
    std::string config_ini;
    const char* config_path = config ? config->config_ini_path : nullptr;
    // config_ini is declared outside this block because config_path points into its buffer until
    // binds_load runs.
    if (!config_path || !*config_path) {
        std::string dir;
        if (launcher_exe_dir(dir)) {
            // "/opt/app" and "/opt/app/" both give "/opt/app/config.ini".
            config_ini = dir + (dir.back() == '/' ? "" : "/") + "config.ini";
            config_path = config_ini.c_str();
        } else {
            config_path = nullptr;
        }
    }
    if (config) {
        set_window_icon(&platform, config->window_icon_path);
        // The Super Nintendo config.ini is imported only when the launcher is not shown in game.
        if (!config->in_game) import_snes_config(settings, config);
        init_launcher_model(model, settings, config, rom_path);
        model->console_is_snes = config_is_snes(config);
        binds_load(model, config_path, config->bindings_path);
        *snapshot = model->settings;
        launcher_boot_mark("kui:model+binds_ready");
        theme = launcher_theme_for_platform(config->platform_id);
    } else {
        init_launcher_model(model, settings, nullptr, rom_path);
        binds_load(model, config_path, nullptr);
        *snapshot = model->settings;
        launcher_boot_mark("kui:model+binds_ready");
    }
    int action = backend_run(&platform, model, theme);
    // The window closes before hand-back, which gets the action that backend_run returned.
    platform_close(&platform);
    launcher_boot_mark("kui:platform_closed");
    int rc = launcher_hand_back(model, snapshot, settings, config, rom_path, action, result, capacity);
    // The model and snapshot are freed only after launcher_hand_back has used them.
    std::free(model);
    std::free(snapshot);
    return rc;
}
