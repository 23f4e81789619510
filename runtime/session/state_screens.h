// The save-slot and rewind screens: modal, drawn in software into a 640 x 448
// overlay over the last game frame.
#pragma once
#include <cstdint>

constexpr int STATE_OVERLAY_W = 640;
constexpr int STATE_OVERLAY_H = 448;

enum StateScreenMode { STATE_SCREEN_CLOSED = 0, STATE_SCREEN_REWIND = 1, STATE_SCREEN_SLOTS = 2 };

int state_screen_mode();
void state_screen_close();
void state_screen_move(int delta);
int state_screen_accept();
int slot_screen_save();
int state_screen_selection_number();
const char* state_screen_status();
// Draws the open screen's overlay; 0 when no screen is open.
int state_screen_render(uint32_t** out_pixels, int* out_width, int* out_height);

// Controller 1 on an open screen (chord bits as pad_chord_bits gives them):
// newly pressed buttons act once; a held D-pad repeats 350 ms after it
// changed and then every 90 ms. Reset takes the bits held when the screen opened.
void state_screen_pad_reset(uint16_t held, uint32_t ticks_ms);
void state_screen_pad(uint16_t held, uint32_t ticks_ms);

void fb_fill_rect(uint32_t* pixels, int width, int height, int x, int y, int w, int h, uint32_t colour);
void fb_frame_rect(uint32_t* pixels, int width, int height, int x, int y, int w, int h, uint32_t colour);
void fb_draw_text(uint32_t* pixels, int width, int height, int x, int y, const char* text, uint32_t colour,
                  int scale);
// 1 when the screens' built-in font has a glyph for c (lower case draws as
// upper case); any other character is drawn as '?'.
int fb_font_has_glyph(char c);

// Every fixed text the two screens draw; those with a number are printf formats.
extern const char* const STATE_SCREEN_TEXTS[];
extern const int STATE_SCREEN_TEXT_COUNT;
