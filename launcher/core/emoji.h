// Emoji clusters in UTF-8 text and their colour images (colour emoji font
// through FreeType and HarfBuzz, country flags from a flag sheet).
#pragma once

#include <cstddef>
#include <cstdint>

struct EmojiImage {
    int32_t width;
    int32_t height;
    uint8_t* pixels;   // RGBA, straight alpha, rows top-down
};

uint32_t kui_utf8_decode(const char* text, size_t left, int* length);
size_t kui_emoji_sequence_length(const char* text, size_t left);
int kui_emoji_next_cluster(const char* text, size_t length, size_t from, size_t* out_start, size_t* out_length);
const char* kui_emoji_backend_name();
bool kui_emoji_available();
int kui_emoji_render(const char* cluster, size_t length, int pixel_height, EmojiImage* out);
void kui_emoji_image_free(EmojiImage* image);
const char* kui_emoji_provider_name();
int emoji_rasterise(const char* text, size_t length, int pixel_height, EmojiImage* out);
// The glyph list used when no shaper is at hand (a build without HarfBuzz,
// or a font HarfBuzz could not take): one glyph per character that the font
// has, joiners, selectors, keycap marks, skin tones and tags left out; at
// most capacity glyphs. glyph_of answers a code point's glyph, 0 for none.
int emoji_plain_glyphs(const char* text, size_t length, unsigned (*glyph_of)(void* user, uint32_t code_point),
                       void* user, unsigned* glyphs, int capacity);

// A sheet whose header declares more than this many pixels a side is refused
// before decoding (the bundled one is a few hundred).
constexpr int KUI_FLAG_SHEET_MAX_SIDE = 4096;
int kui_flag_sheet_load(const char* path);
bool kui_flag_sheet_loaded();
bool kui_flag_sheet_has(char first, char second);
bool kui_flag_letters(const char* text, size_t length, char* first, char* second);
int kui_flag_render(char first, char second, int pixel_height, EmojiImage* out);
