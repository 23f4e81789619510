// Opens the launcher as the game's host does (genesis) for the page
// screenshot tests; optionally with the built-in browser already open.
//   screens1_demo --base-dir DIR [--rom PATH] [--crc HEX] [--browser open|save|folder --start PATH]
//                 [--wizard 1] [--host-texts PATCH]
// --wizard turns on a host's set-up wizard with its prepare step; --host-texts
// offers an MSU-1 patch with the host's question and the settings note.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "headless_gui.h"
#include "launcher.h"
#include "launcher_files.h"
#include "launcher_types.h"
#include "screen_pages.h"

// Starts the launcher window for the screenshot tests with the genesis test defaults, then prints
// its result. Flags arrive as name and value pairs: --crc pins an expected checksum, --wizard
// plugs in a set-up wizard whose prepare step does nothing, and --host-texts offers an MSU-1 patch
// with its question and the settings note. With --browser, the built-in file picker is opened
// before the window runs, so it already shows over the home page. The window's return code and
// chosen path go to stdout for the tests to read.
int main(int argc, char** argv) {
    const char* rom = nullptr;
    const char* browser = nullptr;
    const char* start = "";
    uint32_t crc = 0;
    bool has_crc = false;
    bool wizard = false;
    const char* msu1_patch = nullptr;
    // Arguments are read two at a time; a last flag with no value is ignored, and an unknown flag
    // is skipped along with its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--rom")) rom = argv[i + 1];
        else if (!std::strcmp(argv[i], "--base-dir")) launcher_set_base_dir_override(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--browser")) browser = argv[i + 1];
        else if (!std::strcmp(argv[i], "--start")) start = argv[i + 1];
        else if (!std::strcmp(argv[i], "--wizard")) wizard = std::strcmp(argv[i + 1], "0") != 0;
        else if (!std::strcmp(argv[i], "--host-texts")) msu1_patch = argv[i + 1];
        else if (!std::strcmp(argv[i], "--crc")) {
            // Read as hexadecimal; text that does not parse gives 0, yet the checksum still counts
            // as pinned.
            crc = uint32_t(std::strtoul(argv[i + 1], nullptr, 16));
            has_crc = true;
        }
    }
    if (browser) {
        FileDialogRequest r;
        // Any value other than "save" or "folder" opens a file.
        r.kind = !std::strcmp(browser, "save") ? FILE_DIALOG_SAVE_FILE
                 : !std::strcmp(browser, "folder") ? FILE_DIALOG_CHOOSE_FOLDER
                                                   : FILE_DIALOG_OPEN_FILE;
        // Only the open kind gets a title and ROM patterns; save and folder keep the request's
        // defaults.
        if (r.kind == FILE_DIALOG_OPEN_FILE) {
            r.title = "Select ROM";
            r.patterns = {"*.bin", "*.md", "*.gen", "*.smd"};
            r.filter_label = "Sega Genesis ROM (.bin/.md/.gen/.smd)";
        }
        r.start_path = start;
        // A null path means the picker was cancelled; the tests look for this "browser=[...]"
        // line.
        r.on_result = [](const char* path) { std::printf("browser=[%s]\n", path ? path : "(cancelled)"); };
        open_builtin_picker(nullptr, std::move(r));
    }
    static LauncherSettings settings;
    settings.rewind_enabled = 1;
    settings.rewind_buffer = 100;
    settings.rewind_interval = 4;
    static LauncherConfig config;
    genesis_test_defaults(settings, config);
    config.expected_crc32 = crc;
    config.has_expected_crc32 = has_crc ? 1 : 0;
    if (wizard) {
        config.generator_offered = 1;
        config.build_required = 1;
        // Writes only the message, then returns 0.
        config.prepare_disc = [](const char*, char*, size_t, char* message, size_t cap) {
            std::snprintf(message, cap, "The demo prepares nothing.");
            return 0;
        };
        config.generate_title = "Convert your cartridge dump";
        config.generate_text = "Reads the dump you selected and writes a playable copy next to it.";
        config.generate_label = "Convert dump\xE2\x80\xA6";
        config.prepare_uses_media = 1;
    }
    if (msu1_patch) {
        config.msu1_offered = 1;
        config.msu1_patch_path = msu1_patch;
        config.msu1_prompt_text = "A CD-quality soundtrack patch is available. Write a patched copy beside your ROM?";
        config.settings_saved_note = 1;
    }
    char result[600] = {0};
    int rc = run_window("Vexmarrow", &settings, &config, "assets", rom, result, sizeof result);
    std::printf("result=%d path=[%s]\n", rc, result);
    std::fflush(stdout);
    // Only return code 2 makes the process exit with 1.
    return rc == 2 ? 1 : 0;
}
