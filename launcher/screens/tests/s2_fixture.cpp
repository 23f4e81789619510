#include "s2_fixture.h"

#include <imgui_internal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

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

std::string s2_temp_dir() {
    char tmpl[] = "/tmp/screens2_XXXXXX";
    char* d = mkdtemp(tmpl);
    return d ? std::string(d) : std::string("/tmp");
}

std::string s2_read_file(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
