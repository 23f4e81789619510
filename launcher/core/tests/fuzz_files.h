// Helpers of the launcher's fuzz targets. One input holds several files, cut
// apart by a marker line; each run lays them out in a scratch folder of its
// own and compares the folder before and after, so a reader that writes can
// be held to the files it means to write. The same binaries write their seed
// corpus with the launcher's own writers when VXM_FUZZ_WRITE_SEEDS names a
// folder.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/fuzz_files.h"

namespace launcher_fuzz {

// Between two files of one input.
constexpr const char* kCut = "\n~~~~\n";

// The input's files, at most max_pieces (the last one keeps any further
// marker). Fewer pieces than asked for: the missing files are absent.
inline std::vector<std::string> split(const uint8_t* data, size_t size, size_t max_pieces) {
    return vxm_fuzz::split(data, size, max_pieces, kCut);
}

inline std::string join(const std::vector<std::string>& pieces) {
    std::string out;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i) out += kCut;
        out += pieces[i];
    }
    return out;
}

// The fuzzer reports a finding by the process dying; the message says what
// the run broke.
[[noreturn]] inline void fail(const char* what, const std::string& detail = std::string()) {
    std::fprintf(stderr, "launcher fuzz: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
    abort();
}

// The readers' progress lines (standard output) would drown the fuzzer's own
// report on standard error.
inline void silence_stdout() {
    if (!freopen("/dev/null", "w", stdout)) fail("cannot silence standard output");
}

inline std::string read_file(const std::string& path) {
    std::string out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        long size = std::ftell(f);
        if (size > 0) out.reserve(size_t(size));
        std::fseek(f, 0, SEEK_SET);
    }
    // One buffer for every read: the fuzzer reads a few files each run.
    static char buf[1 << 16];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
    return out;
}

// A large file is kept in a snapshot as its size and a hash of its bytes:
// enough to tell a change, without holding and comparing megabytes.
inline std::string file_print(const std::string& path) {
    constexpr size_t kKeepWhole = 1 << 16;
    std::string bytes = read_file(path);
    if (bytes.size() <= kKeepWhole) return bytes;
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return "<" + std::to_string(bytes.size()) + " bytes, hash " + std::to_string(h) + ">";
}

inline bool write_file(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// Runs in another working folder while it lives (the fuzzer's own paths may
// be relative to the first one).
class InFolder {
public:
    explicit InFolder(const std::string& dir) : old_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (old_ < 0 || chdir(dir.c_str()) != 0) fail("cannot enter", dir);
    }
    ~InFolder() {
        if (fchdir(old_) != 0) fail("cannot go back to the working folder");
        close(old_);
    }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    int old_;
};

// What a folder holds: relative name -> a folder, or a file's content (its
// print when large).
struct Entry {
    bool folder = false;
    std::string bytes;
    bool operator==(const Entry& o) const { return folder == o.folder && bytes == o.bytes; }
    bool operator!=(const Entry& o) const { return !(*this == o); }
};
using Snapshot = std::map<std::string, Entry>;

// A folder made once per process (in memory where the system has it, so the
// writers' syncs cost nothing) and emptied before each run.
class Scratch {
public:
    explicit Scratch(const char* prefix) {
        std::error_code ec;
        std::string base = "/dev/shm";
        if (access(base.c_str(), W_OK) != 0) base = std::filesystem::temp_directory_path(ec).string();
        if (base.empty()) base = "/tmp";
        std::string pattern = base + "/" + prefix + "_XXXXXX";
        if (!mkdtemp(pattern.data())) fail("cannot make a scratch folder", pattern);
        path_ = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        if (getpid() == owner_) std::filesystem::remove_all(path_, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    void clear() const {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(path_, ec)) std::filesystem::remove_all(e.path(), ec);
        if (ec) fail("cannot empty the scratch folder", path_);
    }
    void put(const std::string& name, const std::string& bytes) const {
        if (!write_file(file(name), bytes)) fail("cannot write a scratch file", name);
    }
    void put_dir(const std::string& name) const {
        std::error_code ec;
        std::filesystem::create_directories(file(name), ec);
        if (ec) fail("cannot make a scratch folder", name);
    }

    Snapshot snapshot() const {
        Snapshot out;
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            std::string rel = it->path().string().substr(path_.size() + 1);
            if (it->is_directory(ec))
                out[rel] = Entry{true, {}};
            else
                out[rel] = Entry{false, file_print(it->path().string())};
        }
        return out;
    }

private:
    std::string path_;
    pid_t owner_ = getpid();
};

// Every difference between two snapshots outside the names a run may change.
inline void expect_only(const Snapshot& before, const Snapshot& after, const std::vector<std::string>& may_change,
                        const char* when) {
    auto allowed = [&](const std::string& name) {
        for (const auto& m : may_change)
            if (m == name) return true;
        return false;
    };
    for (const auto& [name, entry] : after) {
        auto old = before.find(name);
        if (old == before.end()) {
            if (!allowed(name)) fail(when, "made " + name);
        } else if (old->second != entry && !allowed(name)) {
            fail(when, "changed " + name);
        }
    }
    for (const auto& [name, entry] : before)
        if (!after.count(name) && !allowed(name)) fail(when, "removed " + name);
    // A folder stands where a file could not be read; no writer replaces it.
    for (const auto& [name, entry] : before)
        if (entry.folder) {
            auto now = after.find(name);
            if (now == after.end() || !now->second.folder) fail(when, "replaced the unreadable " + name);
        }
}

// The seed folder named by VXM_FUZZ_WRITE_SEEDS, or empty.
inline std::string seed_folder() {
    const char* dir = std::getenv("VXM_FUZZ_WRITE_SEEDS");
    return dir && *dir ? dir : "";
}

inline void write_seed(const std::string& folder, const std::string& name, const std::string& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!write_file(folder + "/" + name, bytes)) fail("cannot write a seed", name);
}

}  // namespace launcher_fuzz
