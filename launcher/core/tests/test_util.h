// Helpers shared by the launcher core tests: scratch directories and files.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/child_run.h"
#include "tests/support/scratch_dir.h"

#include "launcher_files.h"

// Wraps vxm_test::ScratchDir and sets the launcher base-dir override to that directory from
// construction until destruction. The destructor passes nullptr, so the override is cleared when
// the object goes out of scope.
class ScratchDir {
public:
    // path_ is copied from dir_ here. This works only because dir_ is declared before path_ and so
    // is built first.
    ScratchDir() : path_(dir_.path()) { launcher_set_base_dir_override(path_.c_str()); }
    ~ScratchDir() { launcher_set_base_dir_override(nullptr); }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return dir_.file(name); }
    // Creates or truncates the file. If fopen fails, nothing is reported and the path is still
    // returned, so a test learns of the failure only when it reads the file back. Empty data
    // leaves an empty file.
    std::string write(const std::string& name, const std::vector<unsigned char>& data) const {
        std::string p = file(name);
        FILE* f = std::fopen(p.c_str(), "wb");
        if (f) {
            if (!data.empty()) std::fwrite(data.data(), 1, data.size(), f);
            std::fclose(f);
        }
        return p;
    }
    std::string write_text(const std::string& name, const std::string& text) const {
        return write(name, std::vector<unsigned char>(text.begin(), text.end()));
    }
    // Returns "<missing>" when the file cannot be opened, so an absent file differs from an empty
    // one ("").
    std::string read_text(const std::string& name) const {
        FILE* f = std::fopen(file(name).c_str(), "rb");
        if (!f) return "<missing>";
        std::string s;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
        std::fclose(f);
        return s;
    }

private:
    vxm_test::ScratchDir dir_{"launcher_core"};
    std::string path_;
};

// Byte i is (i*31 + seed) mod 256. For example, seed 7 gives 7, 38, 69, and i=9 gives 286 mod 256
// = 30. The same n and seed always give the same content.
inline std::vector<unsigned char> pattern_bytes(size_t n, unsigned seed = 7) {
    std::vector<unsigned char> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<unsigned char>(i * 31 + seed);
    return v;
}

using vxm_test::in_child;
