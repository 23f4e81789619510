#include "screens1_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "launcher_files.h"

GenesisModel::GenesisModel() {
    genesis_test_defaults(settings, config);
    config.has_expected_crc32 = 1;
    config.expected_crc32 = 0x12345678u;
    model = std::make_unique<LauncherModel>();
    init_launcher_model(model.get(), &settings, &config, nullptr);
    theme = launcher_theme_for_platform("genesis");
}

std::string make_temp_dir() {
    char tmpl[] = "/tmp/screens1_XXXXXX";
    char* d = mkdtemp(tmpl);
    return d ? std::string(d) : std::string("/tmp");
}

void write_file(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
}

void remove_tree(const std::string& path) {
    std::error_code ec;
    // Make unreadable folders removable again first.
    for (auto it = std::filesystem::recursive_directory_iterator(
             path, std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_directory(ec)) ::chmod(it->path().c_str(), 0755);
    ::chmod(path.c_str(), 0755);
    std::filesystem::remove_all(path, ec);
}
