/*
 * Shared setup for the screen tests: a genesis launcher model with a pinned checksum and its
 * theme, plus throwaway folders and files.
 */
#include "screens1_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "launcher_files.h"
#include "tests/support/scratch_dir.h"

GenesisModel::GenesisModel() {
    genesis_test_defaults(settings, config);
    config.has_expected_crc32 = 1;
    config.expected_crc32 = 0x12345678u;
    model = std::make_unique<LauncherModel>();
    init_launcher_model(model.get(), &settings, &config, nullptr);
    theme = launcher_theme_for_platform("genesis");
}

// A fresh folder inside the process's own scratch folder (removed at exit,
// whatever a test left in it).
std::string make_temp_dir() {
    // Built once per process on first use, so every folder made here sits under one root.
    static const vxm_test::ScratchDir root("screens1");
    std::string tmpl = root.file("dir_XXXXXX");
    // If mkdtemp fails, the root itself is returned, and callers then share it.
    return mkdtemp(tmpl.data()) ? tmpl : root.path();
}

void write_file(const std::string& path, const std::string& content) {
    // Binary mode writes the bytes unchanged; a failed open is not reported.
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
    // Any failure is caught in ec and ignored, so whatever cannot be removed stays.
    std::filesystem::remove_all(path, ec);
}
