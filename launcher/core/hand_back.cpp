// What one launcher run hands back to the host once its window has closed.
#include <cstring>

#include "launcher.h"
#include "launcher_files.h"
#include "launcher_model.h"

char launcher_result_text[512];

int run_window_result_text(char* buffer, size_t capacity) {
    if (!buffer || capacity == 0 || !launcher_result_text[0]) return 0;
    copy_text_bounded(buffer, capacity, launcher_result_text);
    return 1;
}

int launcher_hand_back(LauncherModel* model, const LauncherSettings* snapshot, LauncherSettings* settings,
                       const LauncherConfig* config, const char* rom_path, int action, char* result,
                       size_t capacity) {
    model_save(model, settings);
    export_snes_config(&model->settings, snapshot, config);
    if (action != 1 && action != 3) {
        if (settings) std::memset(settings->netplay_request, 0, sizeof settings->netplay_request);
        return 1;
    }
    if (result && capacity) {
        const char* launch = model_launch_path(model);
        const char* start = (launch && *launch) ? launch : (rom_path ? rom_path : "");
        // A cut path would start some other file: none is handed back instead.
        if (path_fits(start, capacity, "game to start"))
            copy_text_bounded(result, capacity, start);
        else
            result[0] = '\0';
    }
    if (action == 1) return 0;
    if (model->job_result_text[0])
        copy_text_bounded(launcher_result_text, sizeof launcher_result_text, model->job_result_text);
    return 3;
}
