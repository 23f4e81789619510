// What the launcher's window tests share: each runs a demo program under a
// virtual X display with a debug script, then checks the PNGs it shot.
#pragma once

#include <string>
#include <vector>

bool shots_have_program(const char* name);
std::string shots_read_file(const std::string& path);

// An RGB screenshot read back from disk.
struct ShotImage {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    bool load(const std::string& path);
    bool ok() const { return w > 0 && h > 0; }
    const unsigned char* at(int x, int y) const { return px.data() + (size_t(y) * size_t(w) + size_t(x)) * 3; }
    // Colours counted in 5-bit-per-channel buckets: a blank or one-colour
    // picture has very few.
    int distinct_colours() const;
    // Pixels in [x0,x1) x [y0,y1) for which pred(r, g, b) holds.
    template <class Pred>
    int count_where(int x0, int y0, int x1, int y1, Pred pred) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const unsigned char* p = at(x, y);
                if (pred(int(p[0]), int(p[1]), int(p[2]))) ++n;
            }
        return n;
    }
    // Pixels much lighter than the dark page: text and controls (behind an
    // open dialog the page is dimmed, so a lower level counts there).
    int light_pixels(int x0, int y0, int x1, int y1, int level = 330) const;
    // Pixels of the accent blue (prompts, headings, ticks, the PLAY button).
    int accent_pixels(int x0, int y0, int x1, int y1) const;
};

ShotImage shots_load(const std::string& path);

// A fresh directory under /tmp for one test's files. It is removed when the
// test passed and kept, with its path printed, when the test failed or
// VXM_KEEP_SHOTS is set (to look at the pictures).
class ShotDir {
public:
    explicit ShotDir(const char* prefix);
    ~ShotDir();
    ShotDir(const ShotDir&) = delete;
    ShotDir& operator=(const ShotDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};
