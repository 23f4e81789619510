// The emoji module built without HarfBuzz: the glyph list that stands in for
// shaping, and what the launcher still gets without a shaper or colour font.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "emoji.h"
#include "tests/support/scratch_dir.h"

namespace {
namespace VXM_TEST_FILE {

namespace {

// Encodes each code point as UTF-8 according to its range: one byte below 0x80, two below 0x800,
// three below 0x10000, four otherwise. For example, 0x1F600 becomes F0 9F 98 80.
std::string u8(std::initializer_list<uint32_t> cps) {
    std::string s;
    for (uint32_t c : cps) {
        if (c < 0x80) {
            s += char(c);
        } else if (c < 0x800) {
            s += char(0xC0 | c >> 6);
            s += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            s += char(0xE0 | c >> 12);
            s += char(0x80 | (c >> 6 & 0x3F));
            s += char(0x80 | (c & 0x3F));
        } else {
            s += char(0xF0 | c >> 18);
            s += char(0x80 | (c >> 12 & 0x3F));
            s += char(0x80 | (c >> 6 & 0x3F));
            s += char(0x80 | (c & 0x3F));
        }
    }
    return s;
}

// A font stand-in: every code point has a glyph (its own value) except the
// ones listed as missing; it records what it was asked for.
struct FakeFont {
    // Code points for which fake_glyph reports glyph 0, the value that stands for no glyph.
    std::vector<uint32_t> missing;
    // Every code point looked up, in call order, including the missing ones.
    std::vector<uint32_t> asked;
};

// The glyph callback for emoji_plain_glyphs, where user is the FakeFont passed alongside it. Since
// a found code point is its own glyph, the expected glyph lists read as code points.
unsigned fake_glyph(void* user, uint32_t cp) {
    auto* font = static_cast<FakeFont*>(user);
    font->asked.push_back(cp);
    for (uint32_t m : font->missing)
        if (m == cp) return 0;
    return cp;
}

// Fills a 32-entry buffer with at most capacity glyphs and keeps the first n, treating a negative
// count as none. Because the buffer has 32 entries, capacity must stay at 32 or below.
std::vector<unsigned> glyphs_of(const std::string& text, FakeFont& font, int capacity = 16) {
    unsigned out[32] = {};
    int n = emoji_plain_glyphs(text.data(), text.size(), fake_glyph, &font, out, capacity);
    return std::vector<unsigned>(out, out + (n > 0 ? n : 0));
}

}  // namespace

// Skin tones, the variation selector, the keycap mark, joiners, tag characters and the cancel tag
// produce no glyph of their own. Each regional indicator keeps its glyph, so a flag pair gives
// two.
TEST(EmojiPlainGlyphs, OneGlyphPerVisibleCharacter) {
    // A black flag, then a run of tag characters ending in the cancel tag.
    std::string tag_flag = u8({0x1F3F4, 0xE0067, 0xE0062, 0xE0065, 0xE006E, 0xE0067, 0xE007F});
    struct Case {
        const char* what;
        std::string text;
        std::vector<unsigned> glyphs;
    } cases[] = {
        {"single", u8({0x1F600}), {0x1F600}},
        {"skin tone dropped", u8({0x1F44D, 0x1F3FD}), {0x1F44D}},
        {"selector and keycap mark dropped", u8({'#', 0xFE0F, 0x20E3}), {'#'}},
        {"joined family", u8({0x1F468, 0x200D, 0x1F469, 0x200D, 0x1F467}), {0x1F468, 0x1F469, 0x1F467}},
        {"flag pair", u8({0x1F1FA, 0x1F1F8}), {0x1F1FA, 0x1F1F8}},
        {"tag run and cancel dropped", tag_flag, {0x1F3F4}},
        {"text around", u8({'a', 0x2764, 0xFE0F, 'b'}), {'a', 0x2764, 'b'}},
    };
    for (const Case& c : cases) {
        FakeFont font;
        EXPECT_EQ(glyphs_of(c.text, font), c.glyphs) << c.what;
    }
}

// Only 0x2764 comes out because the font reports 0 for 0x1F525. A joined sequence whose later part
// has no glyph keeps its earlier part.
TEST(EmojiPlainGlyphs, CharactersWithoutAGlyphAreSkipped) {
    FakeFont font;
    font.missing = {0x1F525};
    std::string text = u8({0x2764, 0xFE0F, 0x200D, 0x1F525});
    EXPECT_EQ(glyphs_of(text, font), (std::vector<unsigned>{0x2764}));
    // The skipped marks are never looked up; the missing glyph was.
    EXPECT_EQ(font.asked, (std::vector<uint32_t>{0x2764, 0x1F525}));
}

// Trace for the first case: the lead 0xF0 contributes its low three bits (0), and each following
// byte contributes its low six bits. Since 0x41 & 0x3F = 1, the result is 1<<12 | 1<<6 | 1 =
// 0x1041. When the lead calls for more bytes than remain, it becomes U+FFFD, and each continuation
// byte left over becomes another U+FFFD.
TEST(EmojiPlainGlyphs, LeadByteDecidesTheLengthWithoutCheckingContinuations) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<uint32_t> asked;
    } cases[] = {
        // 0xF0 takes the next three bytes whatever they are.
        {"unchecked continuation", std::string("\xF0\x41\x41\x41", 4), {0x1041}},
        {"two-byte lead", std::string("\xC3\xA9", 2), {0xE9}},
        {"cut short", std::string("\xF0\x9F\x98", 3), {0xFFFD, 0xFFFD, 0xFFFD}},
        {"stray continuation", std::string("\x80" "a", 2), {0xFFFD, 'a'}},
        {"lead byte above F7", std::string("\xF8" "a", 2), {0xFFFD, 'a'}},
    };
    for (const Case& c : cases) {
        FakeFont font;
        glyphs_of(c.text, font);
        EXPECT_EQ(font.asked, c.asked) << c.what;
    }
}

// With the default capacity of 16, twenty characters give 16 glyphs. A null text, callback or
// output, a zero capacity or a zero length each return 0.
TEST(EmojiPlainGlyphs, CapacityAndBadArguments) {
    FakeFont font;
    std::string many(20, 'x');
    EXPECT_EQ(glyphs_of(many, font).size(), 16u);
    EXPECT_EQ(glyphs_of(many, font, 3).size(), 3u);
    unsigned out[4];
    EXPECT_EQ(emoji_plain_glyphs(nullptr, 4, fake_glyph, &font, out, 4), 0);
    EXPECT_EQ(emoji_plain_glyphs("ab", 2, nullptr, &font, out, 4), 0);
    EXPECT_EQ(emoji_plain_glyphs("ab", 2, fake_glyph, &font, nullptr, 4), 0);
    EXPECT_EQ(emoji_plain_glyphs("ab", 2, fake_glyph, &font, out, 0), 0);
    EXPECT_EQ(emoji_plain_glyphs("ab", 0, fake_glyph, &font, out, 4), 0);
}

// Without a colour font the provider reports none and renders nothing, while
// flags from the sheet still come out: that needs neither shaper nor font.
TEST(EmojiWithoutShaper, NoColourFontStillDrawsSheetFlags) {
    // The test needs a font that opens but has no colour glyphs, and it is skipped when no such
    // file is at this path.
    const char* plain_font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    FILE* f = std::fopen(plain_font, "rb");
    if (!f) GTEST_SKIP() << "no plain font to stand for a font without colour glyphs";
    std::fclose(f);
    setenv("KESTREL_UI_EMOJI_FONT", plain_font, 1);   // opens, has no colour: no other font is tried
    EXPECT_STREQ(kui_emoji_backend_name(), "none");
    EXPECT_FALSE(kui_emoji_available());
    std::string grin = u8({0x1F600});
    EmojiImage img{};
    EXPECT_EQ(kui_emoji_render(grin.data(), grin.size(), 16, &img), 0);
    EXPECT_EQ(img.pixels, nullptr);

    // The flag sheet is a 26 by 26 grid with one cell per letter pair: the row comes from the
    // first letter and the column from the second. Only the cell at row U, column S is filled.
    const vxm_test::ScratchDir dir("emoji_plain");
    ASSERT_FALSE(dir.path().empty());
    std::string sheet = dir.file("flags.png");
    // With 4 by 3 pixel cells the sheet is 104 by 78 pixels.
    const int cw = 4, ch = 3, w = cw * 26, h = ch * 26;
    std::vector<unsigned char> px(size_t(w) * h * 4, 0);
    for (int y = ('U' - 'A') * ch; y < ('U' - 'A' + 1) * ch; ++y)
        for (int x = ('S' - 'A') * cw; x < ('S' - 'A' + 1) * cw; ++x) {
            // RGBA green 180 at full alpha, checked again as pixels[1] and pixels[3] of the
            // render.
            px[(size_t(y) * w + x) * 4 + 1] = 180;
            px[(size_t(y) * w + x) * 4 + 3] = 255;
        }
    ASSERT_TRUE(stbi_write_png(sheet.c_str(), w, h, 4, px.data(), w * 4));
    ASSERT_EQ(kui_flag_sheet_load(sheet.c_str()), 1);
    std::string us = u8({0x1F1FA, 0x1F1F8});
    ASSERT_EQ(kui_emoji_render(us.data(), us.size(), 20, &img), 1);
    // At a height of 20 the 4:3 cell becomes 20 × 4 / 3 ≈ 26.7 wide, and the width comes out as
    // 27.
    EXPECT_EQ(img.width, 27);
    EXPECT_EQ(img.height, 20);
    EXPECT_EQ(img.pixels[1], 180);
    EXPECT_EQ(img.pixels[3], 255);
    // Releases the rendered pixels.
    kui_emoji_image_free(&img);
}

}  // namespace VXM_TEST_FILE
}  // namespace
