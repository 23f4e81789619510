/*
 * Test helpers: ScratchDir creates a unique directory under /tmp and deletes it recursively when
 * destroyed. read_text and write_text move whole files as raw bytes. WorkingDir makes a directory
 * the process's working directory for its lifetime, then returns to the old one.
 */
#include "test_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

ScratchDir::ScratchDir() {
    char templ[] = "/tmp/vxm_binds_XXXXXX";
    if (!mkdtemp(templ)) throw std::runtime_error("mkdtemp failed");
    dir_ = templ;
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // Owner rights are added back first, so a test that revoked them cannot block removal; errors
    // land in ec, so the destructor never throws.
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(dir_, ec);
}

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_text(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

bool file_exists(const std::string& path) { return std::filesystem::exists(path); }

// Turns CRLF and lone CR into LF: "a\r\nb\rc" becomes "a\nb\nc".
std::string with_lf_line_ends(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] != '\r') out += text[i];
        else if (i + 1 >= text.size() || text[i + 1] != '\n') out += '\n';
    }
    return out;
}

#include "model_fixture.h"

#include <unistd.h>

WorkingDir::WorkingDir(const std::string& dir) {
    char buf[4096];
    if (getcwd(buf, sizeof buf)) old_ = buf;
    if (chdir(dir.c_str()) != 0) throw std::runtime_error("chdir failed");
}

WorkingDir::~WorkingDir() {
    if (!old_.empty() && chdir(old_.c_str()) != 0) std::abort();
}
