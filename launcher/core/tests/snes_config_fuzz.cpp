// libFuzzer entry on a Super Nintendo host's config.ini, through the calls the
// launcher makes around its window: import_snes_config before it opens and
// export_snes_config of the player's changes after it closes. An input is two
// header bytes (which setting the player changed, and flags: bit 0 puts a
// folder where config.ini should be) and then the file. Importing may change
// no file; exporting may change only config.ini, and nothing at all when the
// player changed nothing or the file could not be read (a folder, or a file
// that is not UTF-8 text: none is written into).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_files.h"
#include "launcher.h"
#include "launcher_types.h"
#include "runtime/files/text_lines.h"

namespace {

using launcher_fuzz::Scratch;
using launcher_fuzz::Snapshot;

Scratch& scratch() {
    static Scratch dir("vxm_snes_config_fuzz");
    return dir;
}

LauncherConfig host(const std::string& ini) {
    static std::string path;
    path = ini;
    LauncherConfig c{};
    c.console_name = "SUPER NINTENDO";
    c.platform_id = "snes";
    c.config_ini_path = path.c_str();
    c.shader_offered = c.display_aspect_offered = c.frame_blend_offered = c.vsync_offered = 1;
    c.renderer_offered = c.msu1_offered = c.run_ahead_offered = c.rewind_offered = 1;
    return c;
}

LauncherSettings start_settings() {
    LauncherSettings s{};
    s.window_scale = 3;
    s.sample_rate = 48000;
    s.volume = 80;
    s.vsync_mode = 1;
    s.rewind_buffer = 120;
    s.rewind_interval = 2;
    s.audio_enabled = 1;
    return s;
}

// One change of the player's, as the pages make them.
void change(LauncherSettings& s, uint8_t what) {
    switch (what % 8) {
        case 0: break;
        case 1: s.window_scale = 1 + (what >> 3) % 8; break;
        case 2: s.volume = (what >> 3) % 101; break;
        case 3: s.vsync_mode = 1 + (what >> 3) % 3; break;
        case 4: std::snprintf(s.shader_preset, sizeof s.shader_preset, "shaders/crt%u.glslp\n[Graphics]", what); break;
        case 5: s.aspect_index = (what >> 3) % 3; break;
        case 6: s.device[1] = (what >> 3) % 3; break;
        case 7: std::snprintf(s.pad_guid[0], sizeof s.pad_guid[0], "03000000%08x", what); break;
    }
}

void write_seeds(const std::string& folder) {
    Scratch& dir = scratch();
    for (uint8_t what : {uint8_t(1 | 8), uint8_t(3 | 16), uint8_t(4), uint8_t(7)}) {
        dir.clear();
        LauncherConfig c = host(dir.file("config.ini"));
        LauncherSettings before{}, live = start_settings();
        change(live, what);
        export_snes_config(&live, &before, &c);
        launcher_fuzz::write_seed(folder, "exported_" + std::to_string(what),
                                  std::string{char(what), 0} + launcher_fuzz::read_file(dir.file("config.ini")));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string seeds = launcher_fuzz::seed_folder();
    if (!seeds.empty()) {
        write_seeds(seeds);
        std::exit(0);
    }
    launcher_fuzz::silence_stdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    Scratch& dir = scratch();
    dir.clear();
    const std::string file(reinterpret_cast<const char*>(data + 2), size - 2);
    if (data[1] & 1)
        dir.put_dir("config.ini");
    else
        dir.put("config.ini", file);
    const bool unread = (data[1] & 1) || !text_not_utf8(file).empty();
    LauncherConfig c = host(dir.file("config.ini"));

    Snapshot before = dir.snapshot();
    LauncherSettings imported = start_settings();
    import_snes_config(&imported, &c);
    Snapshot read = dir.snapshot();
    launcher_fuzz::expect_only(before, read, {}, "importing config.ini");
    auto terminated = [](const char* text, size_t cap) { return std::memchr(text, '\0', cap) != nullptr; };
    if (!terminated(imported.shader_preset, sizeof imported.shader_preset) ||
        !terminated(imported.renderer_id, sizeof imported.renderer_id) ||
        !terminated(imported.msu1_folder, sizeof imported.msu1_folder) ||
        !terminated(imported.pad_guid[0], sizeof imported.pad_guid[0]) ||
        !terminated(imported.pad_guid[1], sizeof imported.pad_guid[1]))
        launcher_fuzz::fail("an imported text is unterminated");

    LauncherSettings live = imported;
    export_snes_config(&live, &imported, &c);
    launcher_fuzz::expect_only(read, dir.snapshot(), {}, "exporting no change");

    change(live, data[0]);
    export_snes_config(&live, &imported, &c);
    const std::vector<std::string> may_change = unread ? std::vector<std::string>{} : std::vector<std::string>{"config.ini"};
    launcher_fuzz::expect_only(read, dir.snapshot(), may_change, "exporting a change");
    return 0;
}
