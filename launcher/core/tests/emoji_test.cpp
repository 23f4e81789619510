#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "emoji.h"
#include "test_util.h"
#include "tests/support/run_alone.h"

#if defined(VXM_SANITIZE)
#include <sanitizer/allocator_interface.h>
#endif

namespace {
namespace VXM_TEST_FILE {

namespace {

std::string u8(std::initializer_list<uint32_t> cps) {
    std::string s;
    for (uint32_t c : cps) {
        if (c < 0x80) s += char(c);
        else if (c < 0x800) { s += char(0xC0 | c >> 6); s += char(0x80 | (c & 0x3F)); }
        else if (c < 0x10000) { s += char(0xE0 | c >> 12); s += char(0x80 | (c >> 6 & 0x3F)); s += char(0x80 | (c & 0x3F)); }
        else { s += char(0xF0 | c >> 18); s += char(0x80 | (c >> 12 & 0x3F)); s += char(0x80 | (c >> 6 & 0x3F)); s += char(0x80 | (c & 0x3F)); }
    }
    return s;
}

// Bytes the program holds on its heap now.
size_t heap_in_use() {
#if defined(VXM_SANITIZE)
    return __sanitizer_get_current_allocated_bytes();
#else
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

}  // namespace

TEST(EmojiText, Utf8Decode) {
    int len = 0;
    EXPECT_EQ(kui_utf8_decode("A", 1, &len), 0x41u);
    EXPECT_EQ(len, 1);
    std::string e = u8({0x1F600});
    EXPECT_EQ(kui_utf8_decode(e.data(), e.size(), &len), 0x1F600u);
    EXPECT_EQ(len, 4);
    EXPECT_EQ(kui_utf8_decode(e.data(), 3, &len), 0xFFFDu);   // cut short
    EXPECT_EQ(len, 1);
    EXPECT_EQ(kui_utf8_decode("\x80", 1, &len), 0xFFFDu);
}

TEST(EmojiText, SequenceLengths) {
    struct Case {
        std::string text;
        size_t length;
    };
    std::string flag_tags = u8({0x1F3F4, 0xE0067, 0xE0062, 0xE0065, 0xE006E, 0xE0067, 0xE007F});
    const Case cases[] = {
        {u8({0x1F44D, 0x1F3FD}), 8},
        {u8({0x1F44D, 0xFE0F, 0x1F3FD}), 11},
        {u8({0x1F3FD, 0x1F3FD}), 4},
        {flag_tags, 28},
        {u8({0x1F3F4, 0xE0067, 0xE0062}), 4},
        {u8({0x1F3F4, 0xE007F}), 4},
        {u8({0xA9}), 0},
        {u8({0xA9, 0xFE0F}), 5},
        {u8({0xA9, 0xFE0F, 0x1F3FB}), 9},
        {u8({0x2764}), 0},
        {u8({0x2764, 0xFE0F}), 6},
        {u8({'#', 0x20E3}), 4},
        {u8({'#', 0xFE0F, 0x20E3}), 7},
        {u8({'#', 0xFE0F}), 0},
        {u8({0x1F600, 0xFE0F, 0xFE0F}), 7},
        {u8({0x1F1E6, 0x1F1FF, 0x1F1E6}), 8},
        {u8({0x1F650}), 0},
        {u8({0x1F7EC}), 0},
        {u8({0x1FB00}), 0},
        {u8({0x20000}), 0},
        {u8({0xE0067}), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(kui_emoji_sequence_length(c.text.data(), c.text.size()), c.length) << c.length;
}

TEST(EmojiText, Clusters) {
    struct Case {
        std::string text;
        size_t from, start, length;
        int found;
    };
    const Case cases[] = {
        {u8({0x1F468, 0x200D, 0x1F469, 0x200D, 0x1F467}), 0, 0, 18, 1},
        {u8({0x2764, 0xFE0F, 0x200D, 0x1F525}), 0, 0, 13, 1},
        {u8({0x1F468, 0x200D}), 0, 0, 4, 1},
        {u8({'a', 0x1F468, 'b'}), 0, 1, 4, 1},
        {std::string("\xE2\x82") + u8({0x1F600}), 0, 2, 4, 1},
        {"plain text", 0, 0, 0, 0},
        {u8({0x1F1E6, 0x1F1FF, 0x1F1E6}), 8, 8, 4, 1},
    };
    for (const Case& c : cases) {
        size_t start = 99, len = 99;
        ASSERT_EQ(kui_emoji_next_cluster(c.text.data(), c.text.size(), c.from, &start, &len), c.found);
        if (c.found) {
            EXPECT_EQ(start, c.start);
            EXPECT_EQ(len, c.length);
        }
    }
    size_t a, b;
    EXPECT_EQ(kui_emoji_next_cluster(nullptr, 0, 0, &a, &b), 0);
}

TEST(EmojiFlags, SheetLettersAndRender) {
    ScratchDir dir;
    // A 26x26-cell sheet with 4x3 cells; only cell U/S is filled (opaque red).
    const int cw = 4, ch = 3, w = cw * 26, h = ch * 26;
    std::vector<unsigned char> px(size_t(w) * h * 4, 0);
    for (int y = ('U' - 'A') * ch; y < ('U' - 'A' + 1) * ch; ++y)
        for (int x = ('S' - 'A') * cw; x < ('S' - 'A' + 1) * cw; ++x) {
            unsigned char* p = &px[(size_t(y) * w + x) * 4];
            p[0] = 200;
            p[3] = 255;
        }
    std::string sheet = dir.file("flags.png");
    ASSERT_TRUE(stbi_write_png(sheet.c_str(), w, h, 4, px.data(), w * 4));
    ASSERT_EQ(kui_flag_sheet_load(sheet.c_str()), 1);
    EXPECT_TRUE(kui_flag_sheet_loaded());
    EXPECT_TRUE(kui_flag_sheet_has('u', 's'));
    EXPECT_FALSE(kui_flag_sheet_has('U', '1'));
    EXPECT_FALSE(kui_flag_sheet_has('F', 'R'));

    std::vector<unsigned char> bad(50 * 52 * 4, 0);   // width not a multiple of 26
    std::string bad_path = dir.file("bad.png");
    ASSERT_TRUE(stbi_write_png(bad_path.c_str(), 50, 52, 4, bad.data(), 50 * 4));
    EXPECT_EQ(kui_flag_sheet_load(bad_path.c_str()), 0);
    EXPECT_TRUE(kui_flag_sheet_has('U', 'S'));   // the earlier sheet stays

    // A header declaring a sheet wider than the limit is refused unread.
    std::vector<unsigned char> wide = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 26, 0, 32, 0x28};
    int side = (KUI_FLAG_SHEET_MAX_SIDE / 26 + 1) * 26;
    wide[12] = (unsigned char)(side & 0xFF);
    wide[13] = (unsigned char)(side >> 8);
    std::string wide_path = dir.file("wide.tga");
    FILE* f = std::fopen(wide_path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(wide.data(), 1, wide.size(), f);
    std::fclose(f);
    EXPECT_EQ(kui_flag_sheet_load(wide_path.c_str()), 0);
    EXPECT_TRUE(kui_flag_sheet_has('U', 'S'));

    std::string us = u8({0x1F1FA, 0x1F1F8});
    char a = 0, b = 0;
    ASSERT_TRUE(kui_flag_letters(us.data(), us.size(), &a, &b));
    EXPECT_EQ(a, 'U');
    EXPECT_EQ(b, 'S');
    EmojiImage img{};
    ASSERT_EQ(kui_emoji_render(us.data(), us.size(), 20, &img), 1);   // flags need no font
    EXPECT_EQ(img.width, 27);
    EXPECT_EQ(img.height, 20);
    EXPECT_EQ(img.pixels[0], 200);
    EXPECT_EQ(img.pixels[3], 255);
    kui_emoji_image_free(&img);
    EXPECT_EQ(img.pixels, nullptr);
    EXPECT_EQ(kui_flag_render('F', 'R', 20, &img), 0);   // transparent cell: no flag
}

TEST(EmojiProvider, FallsBackGracefullyWithoutAColourFont) {
    setenv("KESTREL_UI_EMOJI_FONT", "/nonexistent.ttf", 1);
    std::string name = kui_emoji_backend_name();
    EXPECT_TRUE(name == "none" || name == "freetype+harfbuzz");
    EXPECT_EQ(kui_emoji_available(), name != "none");
    std::string grin = u8({0x1F600});
    EmojiImage img{};
    int r = kui_emoji_render(grin.data(), grin.size(), 16, &img);
    EXPECT_EQ(r == 1, kui_emoji_available());
    kui_emoji_image_free(&img);
}

// A font file the provider rejects is not kept: neither one FreeType cannot
// read nor one without colour glyphs. Each is 64 MiB, so keeping it shows in
// the heap; the provider is set up once per process, so each runs alone.
TEST(EmojiProvider, ARejectedFontFileIsNotKeptInMemory) {
    constexpr size_t kFileSize = size_t(64) << 20;
    if (vxm_test::running_alone()) {
        const size_t before = heap_in_use();
        const std::string name = kui_emoji_backend_name();   // sets the provider up
        const size_t after = heap_in_use();
        const char* want = std::getenv("VXM_EMOJI_WANT");
        if (want && *want) {
            EXPECT_EQ(name, want);
        }
        // A colour font installed on the system may take the place of one
        // FreeType cannot read; such a font is far smaller than the file.
        EXPECT_LT(after > before ? after - before : 0, kFileSize / 2) << std::getenv("KESTREL_UI_EMOJI_FONT");
        return;
    }
    ScratchDir dir;
    const char* plain_font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::ifstream plain(plain_font, std::ios::binary);
    struct Case {
        const char* what;
        std::string head;   // the file's first bytes, then zeros
        const char* want;   // the provider's name
    } cases[] = {
        {"not a font", "", nullptr},
        {"a font without colour glyphs", std::string(std::istreambuf_iterator<char>(plain), {}), "none"},
    };
    for (const Case& c : cases) {
        if (c.want && c.head.empty()) {
            std::printf("skipped \"%s\": no plain font at %s\n", c.what, plain_font);
            continue;
        }
        std::string path = dir.write_text("font.ttf", c.head);
        ASSERT_EQ(truncate(path.c_str(), off_t(kFileSize)), 0) << c.what;
        // After a file FreeType cannot read the system's fonts are tried; a
        // font that opens without colour glyphs is the end of it.
        SCOPED_TRACE(c.what);
        vxm_test::run_test_alone({"KESTREL_UI_EMOJI_FONT=" + path, std::string("VXM_EMOJI_WANT=") + (c.want ? c.want : "")});
    }
}

}  // namespace VXM_TEST_FILE
}  // namespace
