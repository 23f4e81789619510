/*
 * Gives the window tests a way to check for a program on the shell's PATH, read a whole file, and
 * decode a screenshot into packed 8-bit RGB with stb_image so it can be measured. It also provides
 * a temporary directory that is kept after a failing test. A ShotImage is filled by load, and then
 * ok, at, distinct_colours and the pixel counters read its px buffer. The counters go through
 * count_where and at, which do no bounds checks, so callers must keep each rectangle inside w by
 * h.
 */
#include "window_shots.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <stb/stb_image.h>

bool shots_have_program(const char* name) {
    // command -v exits 0 only when the shell can resolve the name, and its output is discarded so
    // nothing reaches the test log.
    std::string cmd = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

std::string shots_read_file(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool ShotImage::load(const std::string& path) {
    int comp = 0;
    // Asking for 3 channels makes stb convert grey or RGBA files to RGB, so px always holds w*h*3
    // bytes; comp receives the file's own channel count and is not read.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &comp, 3);
    if (!data) {
        // On failure the image is reset, so ok() reports false instead of keeping an earlier
        // picture.
        w = h = 0;
        px.clear();
        return false;
    }
    px.assign(data, data + size_t(w) * size_t(h) * 3);
    stbi_image_free(data);
    return true;
}

ShotImage shots_load(const std::string& path) {
    ShotImage s;
    s.load(path);
    return s;
}

int ShotImage::distinct_colours() const {
    std::vector<bool> seen(1 << 15, false);
    int n = 0;
    for (int i = 0; i < w * h; ++i) {
        const unsigned char* p = px.data() + size_t(i) * 3;
        // Each channel keeps its top 5 bits to form a 15-bit key; e.g. (255,0,8) gives 31<<10 | 0
        // | 1 = 31745, so near-identical shades count once.
        int key = (p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3);
        if (!seen[size_t(key)]) {
            seen[size_t(key)] = true;
            ++n;
        }
    }
    return n;
}

int ShotImage::light_pixels(int x0, int y0, int x1, int y1, int level) const {
    return count_where(x0, y0, x1, y1, [level](int r, int g, int b) { return r + g + b > level; });
}

int ShotImage::accent_pixels(int x0, int y0, int x1, int y1) const {
    return count_where(x0, y0, x1, y1, [](int r, int, int b) { return b > 150 && b > r + 80; });
}

ShotDir::ShotDir(const char* prefix) {
    std::string tmpl = std::string("/tmp/") + prefix + "_XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data())) path_ = buf.data();
}

ShotDir::~ShotDir() {
    if (path_.empty()) return;
    if (::testing::Test::HasFailure() || std::getenv("VXM_KEEP_SHOTS")) {
        std::fprintf(stderr, "[shots] files kept in %s\n", path_.c_str());
        return;
    }
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}
