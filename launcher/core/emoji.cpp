/*
 * Finds emoji clusters in UTF-8 text and turns them into RGBA images of a requested height.
 * kui_emoji_next_cluster scans the text with kui_emoji_sequence_length and joins sequences linked
 * by zero-width joiners. kui_emoji_render draws a pair of regional letters from the loaded flag
 * sheet when the sheet has that cell, and otherwise shapes and rasterises the cluster with a
 * colour font. The font is found and sized lazily on the first rasterisation and kept in
 * g_provider, while probe rasterises a sample once to decide whether drawing works. The flag sheet
 * is a 26 by 26 grid held in g_sheet until another replaces it.
 */
#include "emoji.h"
#include "image_header.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H
#ifndef VXM_LAUNCHER_NO_HARFBUZZ
#include <hb-ft.h>
#include <hb.h>
#endif
#include <stb/stb_image.h>

namespace {

// Inclusive bounds; lo equal to hi names a single code point.
struct Range {
    uint32_t lo, hi;
};

// Code points that begin an emoji sequence by themselves; an optional FE0F, a skin tone and a
// terminated tag run may follow them.
const Range kPresentation[] = {
    {0x231A, 0x231B}, {0x23E9, 0x23EC}, {0x23F0, 0x23F0}, {0x23F3, 0x23F3}, {0x25FD, 0x25FE}, {0x2614, 0x2615},
    {0x2648, 0x2653}, {0x267F, 0x267F}, {0x2693, 0x2693}, {0x26A1, 0x26A1}, {0x26AA, 0x26AB}, {0x26BD, 0x26BE},
    {0x26C4, 0x26C5}, {0x26CE, 0x26CE}, {0x26D4, 0x26D4}, {0x26EA, 0x26EA}, {0x26F2, 0x26F3}, {0x26F5, 0x26F5},
    {0x26FA, 0x26FA}, {0x26FD, 0x26FD}, {0x2705, 0x2705}, {0x270A, 0x270B}, {0x2728, 0x2728}, {0x274C, 0x274C},
    {0x274E, 0x274E}, {0x2753, 0x2755}, {0x2757, 0x2757}, {0x2795, 0x2797}, {0x27B0, 0x27B0}, {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55}, {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E},
    {0x1F191, 0x1F19A}, {0x1F201, 0x1F201}, {0x1F21A, 0x1F21A}, {0x1F22F, 0x1F22F}, {0x1F232, 0x1F236},
    {0x1F238, 0x1F23A}, {0x1F250, 0x1F251}, {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F7E0, 0x1F7EB},
    {0x1F900, 0x1F9FF}, {0x1FA70, 0x1FAFF},
};

// Code points that count as emoji only when FE0F follows them; without it
// kui_emoji_sequence_length returns 0 for them.
const Range kTextDefault[] = {
    {0x00A9, 0x00A9}, {0x00AE, 0x00AE}, {0x203C, 0x203C}, {0x2049, 0x2049}, {0x2122, 0x2122}, {0x2139, 0x2139},
    {0x2194, 0x2199}, {0x21A9, 0x21AA}, {0x2328, 0x2328}, {0x23CF, 0x23CF}, {0x23ED, 0x23EF}, {0x23F1, 0x23F2},
    {0x23F8, 0x23FA}, {0x24C2, 0x24C2}, {0x25AA, 0x25AB}, {0x25B6, 0x25B6}, {0x25C0, 0x25C0}, {0x25FB, 0x25FC},
    {0x2600, 0x2604}, {0x260E, 0x260E}, {0x2611, 0x2611}, {0x2618, 0x2618}, {0x261D, 0x261D}, {0x2620, 0x2620},
    {0x2622, 0x2623}, {0x2626, 0x2626}, {0x262A, 0x262A}, {0x262E, 0x262F}, {0x2638, 0x263A}, {0x2640, 0x2640},
    {0x2642, 0x2642}, {0x265F, 0x2660}, {0x2663, 0x2663}, {0x2665, 0x2666}, {0x2668, 0x2668}, {0x267B, 0x267B},
    {0x267E, 0x267E}, {0x2692, 0x2692}, {0x2694, 0x2697}, {0x2699, 0x2699}, {0x269B, 0x269C}, {0x26A0, 0x26A0},
    {0x26A2, 0x26A7}, {0x26B0, 0x26B1}, {0x26C8, 0x26CD}, {0x26CF, 0x26CF}, {0x26D1, 0x26D1}, {0x26D3, 0x26D3},
    {0x26E9, 0x26E9}, {0x26EB, 0x26F1}, {0x26F4, 0x26F4}, {0x26F7, 0x26F9}, {0x2702, 0x2704}, {0x2708, 0x2709},
    {0x270C, 0x270D}, {0x270F, 0x270F}, {0x2712, 0x2712}, {0x2714, 0x2714}, {0x2716, 0x2716}, {0x271D, 0x271D},
    {0x2721, 0x2721}, {0x2733, 0x2734}, {0x2744, 0x2744}, {0x2747, 0x2747}, {0x2763, 0x2764}, {0x27A1, 0x27A1},
    {0x2934, 0x2935}, {0x2B05, 0x2B07}, {0x3030, 0x3030}, {0x303D, 0x303D}, {0x3297, 0x3297}, {0x3299, 0x3299},
    {0x1F170, 0x1F171}, {0x1F17E, 0x1F17F}, {0x1F202, 0x1F202}, {0x1F237, 0x1F237},
};

// A linear scan over every range, so the tables need not be sorted.
template <size_t N>
bool in_ranges(uint32_t cp, const Range (&r)[N]) {
    for (const Range& x : r)
        if (cp >= x.lo && cp <= x.hi) return true;
    return false;
}

bool is_keycap_base(uint32_t cp) { return cp == '#' || cp == '*' || (cp >= '0' && cp <= '9'); }
bool is_regional(uint32_t cp) { return cp >= 0x1F1E6 && cp <= 0x1F1FF; }
bool is_skin(uint32_t cp) { return cp >= 0x1F3FB && cp <= 0x1F3FF; }
// The tag characters stop at E007E; the cancel tag E007F is checked on its own, as the end of a
// run.
bool is_tag(uint32_t cp) { return cp >= 0xE0020 && cp <= 0xE007E; }

// Decodes at p, returning the code point and its length (0 past the end).
uint32_t next_cp(const char* text, size_t left, size_t pos, int* len) {
    // A zero length tells callers nothing follows, which is why every check tests l before cp.
    if (pos >= left) {
        *len = 0;
        return 0;
    }
    return kui_utf8_decode(text + pos, left - pos, len);
}

// Tried in order after the file named by KESTREL_UI_EMOJI_FONT; the first that opens as a face is
// kept, even if it then fails the colour check in setup_font.
const char* const kEmojiFontPaths[] = {
    "/usr/share/fonts/noto/NotoColorEmoji.ttf",        "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf",
    "/usr/share/fonts/google-noto-emoji/NotoColorEmoji.ttf", "/usr/share/fonts/google-noto/NotoColorEmoji.ttf",
    "/usr/share/fonts/TTF/NotoColorEmoji.ttf",         "/usr/local/share/fonts/NotoColorEmoji.ttf",
    "/System/Library/Fonts/Apple Color Emoji.ttc",
};

// probed and code hold the single probe's outcome; setup_done stops setup_font from running twice
// whether or not it found a face; after a failed set-up face stays null and strike 0.
struct Provider {
    bool probed = false;
    int code = 0;
    bool setup_done = false;
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
#ifndef VXM_LAUNCHER_NO_HARFBUZZ
    hb_font_t* hb = nullptr;
#endif
    int strike = 0;
    std::string font_bytes;   // the face reads from this for as long as it lives
} g_provider;

// present[r][c] is true when the cell for first letter r and second letter c has at least one
// pixel with non-zero alpha.
struct FlagSheet {
    uint8_t* pixels = nullptr;
    int width = 0, height = 0;
    int cell_w = 0, cell_h = 0;
    bool present[26][26] = {};
} g_sheet;

// The file's bytes go with the face they were read for (a colour font is
// tens of megabytes).
void drop_font_bytes() { std::string().swap(g_provider.font_bytes); }

// The font file read through the launcher's reader, so a FIFO or device named
// as the font is refused instead of waited on.
FT_Face open_face(const char* path) {
    std::string bytes;
    // An empty file or one over 256 MiB is refused. The bytes move into g_provider before the face
    // is made because a memory face reads from them for its whole life; each call replaces the
    // previous bytes.
    if (!launcher_read_file(path, &bytes, size_t(256) << 20) || bytes.empty()) return nullptr;
    g_provider.font_bytes = std::move(bytes);
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(g_provider.lib, reinterpret_cast<const FT_Byte*>(g_provider.font_bytes.data()),
                           FT_Long(g_provider.font_bytes.size()), 0, &face) != 0) {
        drop_font_bytes();
        return nullptr;
    }
    return face;
}

// A set-up that found no usable face keeps nothing: set-up is not tried
// again, so the face, its file and FreeType itself would only sit there.
void give_up_font(FT_Face face) {
    if (face) FT_Done_Face(face);
    drop_font_bytes();
    FT_Done_FreeType(g_provider.lib);
    g_provider.lib = nullptr;
}

// Marked done first, so every early return still stops later tries. The tallest bitmap strike is
// chosen; e.g. strikes of 32, 64 and 128 pixels select 128. strike is the canvas height
// emoji_rasterise draws at before scaling to the asked height.
void setup_font() {
    g_provider.setup_done = true;
    if (FT_Init_FreeType(&g_provider.lib) != 0) {
        g_provider.lib = nullptr;
        return;
    }
    FT_Face face = nullptr;
    const char* env = std::getenv("KESTREL_UI_EMOJI_FONT");
    if (env && *env) face = open_face(env);
    for (const char* p : kEmojiFontPaths) {
        if (face) break;
        face = open_face(p);
    }
    // A face without colour or without fixed bitmap sizes is released together with FreeType,
    // leaving emoji drawing off for the rest of the run.
    if (!face || !FT_HAS_COLOR(face) || face->num_fixed_sizes < 1) {
        give_up_font(face);
        return;
    }
    int best = 0;
    for (int i = 1; i < face->num_fixed_sizes; ++i)
        if (face->available_sizes[i].height > face->available_sizes[best].height) best = i;
    if (FT_Select_Size(face, best) != 0) {
        give_up_font(face);
        return;
    }
    int strike = face->available_sizes[best].height;
    // Falls back to the size's line height, shifted from 26.6 units to whole pixels, and then to a
    // fixed height.
    if (strike <= 0) strike = int(face->size->metrics.height >> 6);
    if (strike <= 0) strike = 109;
    g_provider.face = face;
    g_provider.strike = strike;
#ifndef VXM_LAUNCHER_NO_HARFBUZZ
    g_provider.hb = hb_ft_font_create_referenced(face);
#endif
}

// Joiner, variation selector, keycap mark, skin tones and tags get no glyph of their own when
// drawing unshaped, so they are skipped.
bool is_invisible_in_plain_list(uint32_t cp) {
    return cp == 0x200D || cp == 0xFE0F || cp == 0x20E3 || is_skin(cp) || is_tag(cp) || cp == 0xE007F;
}

// The plain decoding of the glyph list: the lead byte alone gives the length
// when enough bytes are left; continuation bytes are not checked.
uint32_t plain_decode(const unsigned char* p, size_t left, size_t* length) {
    // The lead byte alone sets the length; e.g. E2 9C 85 gives n = 3 and cp = (2 << 12) | (0x1C <<
    // 6) | 5 = 0x2705. A lead byte that starts no sequence, or a sequence cut short, yields U+FFFD
    // and advances one byte.
    unsigned char b = p[0];
    int n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || left < size_t(n)) {
        *length = 1;
        return 0xFFFD;
    }
    uint32_t cp = n == 1 ? b : n == 2 ? (b & 0x1Fu) : n == 3 ? (b & 0x0Fu) : (b & 0x07u);
    for (int i = 1; i < n; ++i) cp = (cp << 6) | (p[i] & 0x3Fu);
    *length = size_t(n);
    return cp;
}

// Adapts FT_Get_Char_Index to the emoji_plain_glyphs callback; 0 means the face lacks the
// character, and that glyph is dropped.
unsigned face_glyph_index(void* face, uint32_t cp) { return FT_Get_Char_Index(static_cast<FT_Face>(face), cp); }

// Runs once: code becomes 2 only when a four-byte sample rasterises, and that attempt is also what
// triggers setup_font.
void probe() {
    if (g_provider.probed) return;
    g_provider.probed = true;
    EmojiImage img{};
    if (emoji_rasterise("\xF0\x9F\x98\x80", 4, 16, &img)) {
        kui_emoji_image_free(&img);
        g_provider.code = 2;
    } else {
        g_provider.code = 0;
    }
}

// Uppercases an ASCII letter; anything else gives 0, which callers treat as no flag letter.
char letter(char c) {
    if (c >= 'a' && c <= 'z') return char(c - 32);
    if (c >= 'A' && c <= 'Z') return c;
    return 0;
}

}  // namespace

// Unlike plain_decode, every continuation byte must carry the 10 prefix. Null, empty, short or
// malformed input returns U+FFFD with length 1, so a caller stepping by the length always moves
// forward.
uint32_t kui_utf8_decode(const char* text, size_t left, int* length) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    auto bad = [&]() {
        if (length) *length = 1;
        return uint32_t(0xFFFD);
    };
    if (!p || left < 1) return bad();
    unsigned char b = p[0];
    if (b < 0x80) {
        if (length) *length = 1;
        return b;
    }
    int n;
    uint32_t cp;
    if ((b & 0xE0) == 0xC0) { n = 2; cp = b & 0x1F; }
    else if ((b & 0xF0) == 0xE0) { n = 3; cp = b & 0x0F; }
    else if ((b & 0xF8) == 0xF0) { n = 4; cp = b & 0x07; }
    else return bad();
    if (left < size_t(n)) return bad();
    for (int i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80) return bad();
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (length) *length = n;
    return cp;
}

// Returns the byte length of the emoji sequence starting at text, or 0 when none starts there.
// Keycaps need 20E3, with FE0F optional before it; a regional indicator takes one more regional if
// one follows; presentation code points take an optional FE0F, skin tone and terminated tag run;
// text-default ones need FE0F, then an optional skin tone.
size_t kui_emoji_sequence_length(const char* text, size_t left) {
    if (!text || left == 0) return 0;
    int l0;
    uint32_t b = kui_utf8_decode(text, left, &l0);
    size_t pos = size_t(l0);
    int l;
    uint32_t cp;
    if (is_keycap_base(b)) {
        cp = next_cp(text, left, pos, &l);
        if (l && cp == 0xFE0F) {
            pos += size_t(l);
            cp = next_cp(text, left, pos, &l);
        }
        // e.g. '1', FE0F, 20E3 is 1 + 3 + 3 = 7 bytes; a lone '1' returns 0, so digits stay plain
        // text.
        if (l && cp == 0x20E3) return pos + size_t(l);
        return 0;
    }
    if (is_regional(b)) {
        cp = next_cp(text, left, pos, &l);
        if (l && is_regional(cp)) return pos + size_t(l);
        return pos;
    }
    if (in_ranges(b, kPresentation)) {
        cp = next_cp(text, left, pos, &l);
        if (l && cp == 0xFE0F) {
            pos += size_t(l);
            cp = next_cp(text, left, pos, &l);
        }
        // A skin-tone code point lies in the presentation ranges itself; when it leads, a second
        // skin tone after it is not absorbed.
        if (l && is_skin(cp)) {
            if (is_skin(b)) return pos;
            pos += size_t(l);
            cp = next_cp(text, left, pos, &l);
        }
        // Tags are kept only when the run ends in the cancel tag; an unterminated run leaves pos
        // before the tags.
        if (l && is_tag(cp)) {
            size_t q = pos;
            while (l && is_tag(cp)) {
                q += size_t(l);
                cp = next_cp(text, left, q, &l);
            }
            if (l && cp == 0xE007F) pos = q + size_t(l);
        }
        return pos;
    }
    if (in_ranges(b, kTextDefault)) {
        cp = next_cp(text, left, pos, &l);
        if (!l || cp != 0xFE0F) return 0;
        pos += size_t(l);
        cp = next_cp(text, left, pos, &l);
        if (l && is_skin(cp)) pos += size_t(l);
        return pos;
    }
    return 0;
}

// Scans from byte offset from; returns 1 with the first cluster's start and length, or 0 when none
// remains. A cluster grows across each 200D joiner that is followed by another sequence; a
// trailing joiner, or one followed by non-emoji text, ends the cluster just before the joiner.
int kui_emoji_next_cluster(const char* text, size_t length, size_t from, size_t* out_start, size_t* out_length) {
    if (!text || !out_start || !out_length) return 0;
    size_t pos = from;
    while (pos < length) {
        size_t seq = kui_emoji_sequence_length(text + pos, length - pos);
        if (seq) {
            size_t end = pos + seq;
            for (;;) {
                int l;
                uint32_t cp = next_cp(text, length, end, &l);
                if (!l || cp != 0x200D) break;
                size_t after = end + size_t(l);
                if (after >= length) break;
                size_t more = kui_emoji_sequence_length(text + after, length - after);
                if (!more) break;
                end = after + more;
            }
            *out_start = pos;
            *out_length = end - pos;
            return 1;
        }
        // Non-emoji text is passed over one whole well-formed character at a time, or one byte
        // when the bytes are malformed, so a valid multibyte character is never entered midway.
        unsigned char b = static_cast<unsigned char>(text[pos]);
        int n = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 1;
        bool ok = n > 1 && pos + size_t(n) <= length;
        for (int i = 1; ok && i < n; ++i)
            if ((static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80) ok = false;
        pos += ok ? size_t(n) : 1;
    }
    return 0;
}

// Returns how many glyphs were stored, at most capacity; code points whose glyph is 0 are dropped
// instead of stored.
int emoji_plain_glyphs(const char* text, size_t length, unsigned (*glyph_of)(void* user, uint32_t code_point),
                       void* user, unsigned* glyphs, int capacity) {
    if (!text || !glyph_of || !glyphs || capacity <= 0) return 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    int count = 0;
    size_t pos = 0;
    while (pos < length && count < capacity) {
        size_t n = 1;
        uint32_t cp = plain_decode(p + pos, length - pos, &n);
        pos += n;
        if (is_invisible_in_plain_list(cp)) continue;
        unsigned glyph = glyph_of(user, cp);
        if (glyph) glyphs[count++] = glyph;
    }
    return count;
}

const char* kui_emoji_provider_name() { return "freetype+harfbuzz"; }

const char* kui_emoji_backend_name() {
    probe();
    return g_provider.code == 2 ? "freetype+harfbuzz" : (g_provider.code == 1 ? "directwrite" : "none");
}

bool kui_emoji_available() {
    probe();
    return g_provider.code != 0;
}

void kui_emoji_image_free(EmojiImage* img) {
    if (!img) return;
    std::free(img->pixels);
    img->pixels = nullptr;
    img->width = img->height = 0;
}

// Draws up to 16 glyphs side by side on a canvas strike pixels high, then box-filters it to h
// rows. Returns 1 with malloc'd pixels owned by out, to be released with kui_emoji_image_free, or
// 0 with out left zeroed.
int emoji_rasterise(const char* text, size_t length, int h, EmojiImage* out) {
    if (!out || !text || length == 0 || h <= 0) return 0;
    *out = EmojiImage{};
    if (!g_provider.setup_done) setup_font();
    FT_Face face = g_provider.face;
    if (!face) return 0;
    unsigned glyphs[16];
    int advances[16] = {};
    int count = 0;
#ifndef VXM_LAUNCHER_NO_HARFBUZZ
    // Shaping lets the font merge a joined sequence into a single glyph; glyph 0 means not found
    // and is skipped, and advances are converted from 26.6 units to pixels.
    if (g_provider.hb) {
        hb_buffer_t* buf = hb_buffer_create();
        hb_buffer_add_utf8(buf, text, int(length), 0, int(length));
        hb_buffer_set_direction(buf, HB_DIRECTION_LTR);
        hb_buffer_set_script(buf, HB_SCRIPT_COMMON);
        hb_buffer_set_language(buf, hb_language_from_string("en", -1));
        hb_shape(g_provider.hb, buf, nullptr, 0);
        unsigned n = 0;
        hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
        hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
        for (unsigned i = 0; i < n && count < 16; ++i) {
            if (info[i].codepoint == 0) continue;
            glyphs[count] = info[i].codepoint;
            advances[count++] = pos[i].x_advance / 64;
        }
        hb_buffer_destroy(buf);
        if (count == 0) return 0;
    } else
#endif
    {
        // Without a shaper each character maps to its own glyph, and the
        // advances come from the glyphs themselves below.
        count = emoji_plain_glyphs(text, length, face_glyph_index, face, glyphs, 16);
    }
    if (count == 0) return 0;
    int width = 0;
    for (int i = 0; i < count; ++i) {
        if (FT_Load_Glyph(face, glyphs[i], FT_LOAD_COLOR) != 0) return 0;
        // The advance is taken from the shaper first, else from the glyph's own advance, else from
        // its bitmap width.
        if (advances[i] <= 0) advances[i] = int(face->glyph->advance.x >> 6);
        if (advances[i] <= 0) advances[i] = int(face->glyph->bitmap.width);
        width += advances[i];
    }
    int strike = g_provider.strike;
    if (width <= 0 || strike <= 0) return 0;
    // calloc leaves the canvas fully transparent, so gaps between glyphs stay empty.
    uint8_t* canvas = static_cast<uint8_t*>(std::calloc(size_t(width) * size_t(strike), 4));
    if (!canvas) return 0;
    int pen = 0;
    int ascender = int(face->size->metrics.ascender >> 6);
    for (int i = 0; i < count; ++i) {
        bool drawn = FT_Load_Glyph(face, glyphs[i], FT_LOAD_COLOR) == 0;
        if (drawn && face->glyph->format != FT_GLYPH_FORMAT_BITMAP)
            drawn = FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0;
        const FT_Bitmap& bm = face->glyph->bitmap;
        // Only colour bitmaps are composited; a glyph in any other pixel mode leaves its span
        // blank but still moves the pen.
        if (drawn && bm.pixel_mode == FT_PIXEL_MODE_BGRA) {
            int x0 = pen + face->glyph->bitmap_left;
            int y0 = ascender - face->glyph->bitmap_top;
            // A glyph taller than the ascender is pushed down rather than cut at the top.
            if (y0 < 0) y0 = 0;
            for (unsigned r = 0; r < bm.rows; ++r) {
                int y = y0 + int(r);
                if (y < 0 || y >= strike) continue;
                const uint8_t* src = bm.buffer + int64_t(r) * bm.pitch;
                for (unsigned c = 0; c < bm.width; ++c) {
                    int x = x0 + int(c);
                    if (x < 0 || x >= width) continue;
                    const uint8_t* s = src + c * 4;   // B, G, R, A premultiplied
                    uint8_t* d = canvas + (size_t(y) * size_t(width) + size_t(x)) * 4;
                    // Premultiplied over-blending, result = src + dst * (255 - srcA) / 255, with B
                    // and R swapped into RGBA order; a source alpha of 255 replaces the
                    // destination entirely.
                    unsigned inv = 255u - s[3];
                    d[0] = uint8_t(s[2] + d[0] * inv / 255);
                    d[1] = uint8_t(s[1] + d[1] * inv / 255);
                    d[2] = uint8_t(s[0] + d[2] * inv / 255);
                    d[3] = uint8_t(s[3] + d[3] * inv / 255);
                }
            }
        }
        pen += advances[i];
    }
    // e.g. strike 136 and h 34 give f = 0.25, so a width of 200 becomes ow = 50 and each output
    // pixel averages a 4 by 4 block of the canvas.
    float f = float(h) / float(strike);
    int ow = int(f * float(width) + 0.5f);
    if (ow < 1) ow = 1;
    uint8_t* img = static_cast<uint8_t*>(std::malloc(size_t(ow) * size_t(h) * 4));
    if (!img) {
        std::free(canvas);
        return 0;
    }
    for (int y = 0; y < h; ++y) {
        int y0 = int(float(y) / f), y1 = int(float(y + 1) / f);
        // At least one source row or column is sampled even when enlarging, and each span is held
        // inside the canvas.
        if (y1 < y0 + 1) y1 = y0 + 1;
        if (y1 > strike) y1 = strike;
        for (int x = 0; x < ow; ++x) {
            int x0 = int(float(x) / f), x1 = int(float(x + 1) / f);
            if (x1 < x0 + 1) x1 = x0 + 1;
            if (x1 > width) x1 = width;
            uint64_t sum[4] = {0, 0, 0, 0}, n = 0;
            for (int yy = y0; yy < y1; ++yy)
                for (int xx = x0; xx < x1; ++xx) {
                    const uint8_t* p = canvas + (size_t(yy) * size_t(width) + size_t(xx)) * 4;
                    for (int k = 0; k < 4; ++k) sum[k] += p[k];
                    ++n;
                }
            uint8_t* o = img + (size_t(y) * size_t(ow) + size_t(x)) * 4;
            std::memset(o, 0, 4);
            if (!n) continue;
            uint64_t a = sum[3] / n;
            o[3] = uint8_t(a);
            // The averaged colour is premultiplied, so it is divided by the mean alpha to give
            // straight colour; e.g. mean red 64 at alpha 128 becomes 64 * 255 / 128 = 127. Fully
            // transparent pixels stay all zero.
            if (sum[3] >= n && a > 0)
                for (int k = 0; k < 3; ++k) {
                    uint64_t v = (sum[k] / n) * 255 / a;
                    o[k] = uint8_t(v > 255 ? 255 : v);
                }
        }
    }
    std::free(canvas);
    out->width = ow;
    out->height = h;
    out->pixels = img;
    return 1;
}

// Flags are tried against the sheet first, so they draw even with no colour font; every other
// cluster needs the probe to have succeeded.
int kui_emoji_render(const char* cluster, size_t length, int h, EmojiImage* out) {
    if (!cluster || length == 0 || h <= 0 || !out) return 0;
    *out = EmojiImage{};
    char a, b;
    if (kui_flag_letters(cluster, length, &a, &b) && kui_flag_sheet_has(a, b)) return kui_flag_render(a, b, h, out);
    probe();
    if (g_provider.code != 2) return 0;
    return emoji_rasterise(cluster, length, h, out);
}

// The image must split into 26 by 26 equal cells; a rejected file leaves any loaded sheet as it
// was, an accepted one frees and replaces it. Each cell is scanned only until a pixel with
// non-zero alpha is found, with four bytes read per pixel.
int kui_flag_sheet_load(const char* path) {
    if (!path || !*path) return 0;
    int w = 0, h = 0;
    uint8_t* px = launcher_image_load(path, KUI_FLAG_SHEET_MAX_SIDE, &w, &h);
    if (!px) return 0;
    if (w < 26 || h < 26 || w % 26 || h % 26) {
        stbi_image_free(px);
        return 0;
    }
    if (g_sheet.pixels) stbi_image_free(g_sheet.pixels);
    g_sheet.pixels = px;
    g_sheet.width = w;
    g_sheet.height = h;
    g_sheet.cell_w = w / 26;
    g_sheet.cell_h = h / 26;
    for (int r = 0; r < 26; ++r)
        for (int c = 0; c < 26; ++c) {
            bool any = false;
            for (int y = r * g_sheet.cell_h; y < (r + 1) * g_sheet.cell_h && !any; ++y)
                for (int x = c * g_sheet.cell_w; x < (c + 1) * g_sheet.cell_w && !any; ++x)
                    any = px[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3] != 0;
            g_sheet.present[r][c] = any;
        }
    return 1;
}

bool kui_flag_sheet_loaded() { return g_sheet.pixels != nullptr; }

bool kui_flag_sheet_has(char first, char second) {
    char a = letter(first), b = letter(second);
    if (!a || !b || !g_sheet.pixels) return false;
    return g_sheet.present[a - 'A'][b - 'A'];
}

// Accepts exactly two four-byte regional indicators and nothing more; the letter is the last
// byte's offset from A6, e.g. last bytes A6 and B8 give 'A' and 'S'.
bool kui_flag_letters(const char* text, size_t length, char* first, char* second) {
    if (!text || length != 8) return false;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    for (int i = 0; i < 2; ++i) {
        const unsigned char* q = p + 4 * i;
        if (q[0] != 0xF0 || q[1] != 0x9F || q[2] != 0x87 || q[3] < 0xA6 || q[3] > 0xBF) return false;
    }
    if (first) *first = char('A' + (p[3] - 0xA6));
    if (second) *second = char('A' + (p[7] - 0xA6));
    return true;
}

// Scales the cell to height h and keeps its aspect, e.g. a 64 by 48 cell at h 24 gives ow 32.
// Colour is averaged with alpha as the weight, so transparent pixels do not darken edges, while
// alpha is the plain mean over the block.
int kui_flag_render(char first, char second, int h, EmojiImage* out) {
    if (!out) return 0;
    *out = EmojiImage{};
    if (!g_sheet.pixels || h <= 0 || !kui_flag_sheet_has(first, second)) return 0;
    int r = letter(first) - 'A', c = letter(second) - 'A';
    int cw = g_sheet.cell_w, ch = g_sheet.cell_h;
    int ow = int(float(cw) * float(h) / float(ch) + 0.5f);
    if (ow <= 0) return 0;
    uint8_t* img = static_cast<uint8_t*>(std::malloc(size_t(ow) * size_t(h) * 4));
    if (!img) return 0;
    float sx = float(cw) / float(ow), sy = float(ch) / float(h);
    for (int y = 0; y < h; ++y) {
        int y0 = int(float(y) * sy), y1 = int(float(y + 1) * sy);
        if (y1 < y0 + 1) y1 = y0 + 1;
        if (y1 > ch) y1 = ch;
        for (int x = 0; x < ow; ++x) {
            int x0 = int(float(x) * sx), x1 = int(float(x + 1) * sx);
            if (x1 < x0 + 1) x1 = x0 + 1;
            if (x1 > cw) x1 = cw;
            float total = 0, wr = 0, wg = 0, wb = 0;
            int n = 0;
            for (int yy = y0; yy < y1; ++yy)
                for (int xx = x0; xx < x1; ++xx) {
                    const uint8_t* p =
                        g_sheet.pixels + (size_t(r * ch + yy) * size_t(g_sheet.width) + size_t(c * cw + xx)) * 4;
                    float w = float(p[3]) / 255.0f;
                    total += w;
                    wr += w * p[0];
                    wg += w * p[1];
                    wb += w * p[2];
                    ++n;
                }
            uint8_t* o = img + (size_t(y) * size_t(ow) + size_t(x)) * 4;
            if (n == 0 || total <= 0) {
                std::memset(o, 0, 4);
                continue;
            }
            o[0] = uint8_t(wr / total + 0.5f);
            o[1] = uint8_t(wg / total + 0.5f);
            o[2] = uint8_t(wb / total + 0.5f);
            o[3] = uint8_t(total / float(n) * 255.0f + 0.5f);
        }
    }
    out->width = ow;
    out->height = h;
    out->pixels = img;
    return 1;
}
