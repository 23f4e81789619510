#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "launcher.h"
#include <stb/stb_image_write.h>

#include "platform.h"
#include "test_util.h"

TEST(PlatformFit, FirstWindowSizeFollowsTheDesktop) {
    struct Case {
        int bw, bh;
        int w, h;
    };
    const Case cases[] = {
        {1024, 700, 820, 636},    // scaled down, then widened to the minimum width it has room for
        {800, 600, 670, 536},     // no room for the minimum size
        {1920, 1080, 1100, 880},  // fits unchanged
        {0, 0, 1100, 880},        // no bounds known
        {60, 60, 1100, 880},      // no usable area
    };
    for (const Case& c : cases) {
        PlatformFit f = platform_first_size(1100, 880, c.bw, c.bh);
        EXPECT_EQ(f.width, c.w) << c.bw << "x" << c.bh;
        EXPECT_EQ(f.height, c.h) << c.bw << "x" << c.bh;
    }
    PlatformFit f = platform_first_size(0, 880, 1024, 700);
    EXPECT_EQ(f.width, 0);
}

TEST(PlatformTextures, ColourKeyTolerance) {
    // Key (10,20,30) from the top-left pixel; tolerance 0 clears exact matches only.
    std::vector<uint8_t> px = {10, 20, 30, 255, 10, 20, 31, 255, 10, 20, 30, 200, 50, 50, 50, 255};
    std::vector<uint8_t> exact = px;
    apply_colour_key(exact.data(), 4, 1, 0);
    EXPECT_EQ(exact[3], 0);
    EXPECT_EQ(exact[7], 255);
    EXPECT_EQ(exact[11], 0);
    EXPECT_EQ(exact[15], 255);
    std::vector<uint8_t> loose = px;
    apply_colour_key(loose.data(), 4, 1, 24);
    EXPECT_EQ(loose[7], 0);
    EXPECT_EQ(loose[15], 255);   // 20+ away in a channel stays
}

TEST(PlatformTextures, MissingImageGivesEmptyTexture) {
    int w = 7, h = 7;
    EXPECT_EQ(load_image_rgba("/nonexistent.tga", &w, &h), nullptr);
    EXPECT_EQ(load_image_rgba("", &w, &h), nullptr);
    TextureInfo t = load_texture("/nonexistent.tga");
    EXPECT_EQ(t.name, 0u);
    EXPECT_EQ(t.width, 0);
    uint32_t none = 0;
    delete_texture(&none);   // nothing to delete, no GL call
    delete_texture(static_cast<uint32_t*>(nullptr));
}

namespace {

// An uncompressed 32-bit TGA of the given size, its pixels all grey.
std::string write_tga(const ScratchDir& dir, int w, int h) {
    std::string path = dir.file("image.tga");
    std::vector<unsigned char> bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, (unsigned char)(w & 0xFF), (unsigned char)(w >> 8),
                                        (unsigned char)(h & 0xFF), (unsigned char)(h >> 8), 32, 0x28};
    bytes.resize(bytes.size() + size_t(w) * size_t(h) * 4, 0x80);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

}  // namespace

// A header declaring more than the largest side is refused before its pixels
// are allocated; at the limit the image loads.
TEST(PlatformTextures, OversizedImageIsRefusedByItsHeader) {
    struct Case {
        int w, h;
        bool loads;
    };
    const Case cases[] = {{LAUNCHER_IMAGE_MAX_SIDE, 1, true}, {1, LAUNCHER_IMAGE_MAX_SIDE, true},
                          {LAUNCHER_IMAGE_MAX_SIDE + 1, 1, false}, {2, 65535, false}};
    ScratchDir dir;
    for (const Case& c : cases) {
        std::string path = write_tga(dir, c.w, c.h);
        int w = 0, h = 0;
        uint8_t* px = load_image_rgba(path.c_str(), &w, &h);
        EXPECT_EQ(px != nullptr, c.loads) << c.w << "x" << c.h;
        if (px) {
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
        }
        free(px);
    }
}

// A PNG whose chunk claims more bytes than the file holds is refused before
// the decoder would allocate them; the same file whole loads.
TEST(PlatformTextures, PngChunkBeyondTheFileIsRefused) {
    ScratchDir dir;
    std::vector<unsigned char> px(4 * 3 * 4, 0x7F);
    std::string path = dir.file("image.png");
    ASSERT_TRUE(stbi_write_png(path.c_str(), 4, 3, 4, px.data(), 16));
    int w = 0, h = 0;
    uint8_t* loaded = load_image_rgba(path.c_str(), &w, &h);
    ASSERT_NE(loaded, nullptr);
    free(loaded);
    std::string bytes = dir.read_text("image.png");
    size_t idat = bytes.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    const unsigned char lengths[][4] = {{0x7F, 0xDE, 0x01, 0x9F}, {0x00, 0x00, 0x10, 0x00}};
    for (const auto& len : lengths) {
        std::string damaged = bytes;
        for (int i = 0; i < 4; ++i) damaged[idat - 4 + size_t(i)] = char(len[i]);
        std::string bad = dir.write_text("damaged.png", damaged);
        EXPECT_EQ(load_image_rgba(bad.c_str(), &w, &h), nullptr);
    }
    std::string cut = dir.write_text("cut.png", bytes.substr(0, bytes.size() - 12));   // no end chunk
    EXPECT_EQ(load_image_rgba(cut.c_str(), &w, &h), nullptr);
}

namespace {

// Sets or removes an environment variable for one scope.
class EnvSet {
public:
    EnvSet(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvSet() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

}  // namespace

TEST(PlatformOpen, NoDisplayAndNoDriverAskedForIsRefused) {
    EnvSet display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr), driver("SDL_VIDEODRIVER", nullptr);
    LauncherPlatform p;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(platform_open(&p, "test", 640, 480));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(launcher_no_display());
    EXPECT_NE(err.find("[launcher] no display to show the launcher on"), std::string::npos) << err;
    EXPECT_EQ(p.window, nullptr);
}

TEST(PlatformOpen, ADriverAskedForByNameIsTaken) {
    EnvSet display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr);
#if defined(VXM_SANITIZE)
    // The offscreen driver loads the system's GL library, whose allocations
    // the leak checker reports; under the sanitizers the dummy driver stands
    // for both.
    for (const char* name : {"dummy"}) {
#else
    for (const char* name : {"offscreen", "dummy"}) {
#endif
        EnvSet driver("SDL_VIDEODRIVER", name);
        LauncherPlatform p;
        testing::internal::CaptureStderr();
        bool opened = platform_open(&p, "test", 640, 480);
        std::string err = testing::internal::GetCapturedStderr();
        // Whether a GL context comes up depends on the machine; refusing must not.
        EXPECT_FALSE(launcher_no_display()) << name << ": " << err;
        if (opened) platform_close(&p);
    }
}
