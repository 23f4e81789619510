#include "s2_fixture.h"

#include <imgui_internal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tests/support/scratch_dir.h"

S2Model::S2Model(const char* bindings_path) {
    genesis_test_defaults(settings, config);
    settings.rewind_enabled = 1;
    settings.rewind_buffer = 100;
    settings.rewind_interval = 4;
    config.bindings_path = bindings_path;
    model = std::make_unique<LauncherModel>();
    init_launcher_model(model.get(), &settings, &config, nullptr);
    theme = launcher_theme_for_platform("genesis");
}

// A fresh folder inside the process's own scratch folder, which goes (with
// every folder made here) when the process exits.
std::string s2_temp_dir() {
    static const vxm_test::ScratchDir root("screens2");
    std::string tmpl = root.file("dir_XXXXXX");
    return mkdtemp(tmpl.data()) ? tmpl : root.path();
}

std::string s2_read_file(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string s2_drawn_lines() {
    std::string out;
    for (const std::vector<DrawnGlyph>& run : headless_drawn_runs()) {
        for (const DrawnGlyph& g : run) out += g.c;
        out += '\n';
    }
    return out;
}
