/*
 * Runs the modal save-slot and rewind screens. state_screen_run owns an SDL loop that feeds
 * keyboard events to handle_key and controller 1 chord bits to state_screen_pad; both turn input
 * into moves, accepts, saves and closes on the shared g_screen state. Each pass then redraws the
 * whole overlay in software and draws it over the last game frame. g_screen.mode picks which
 * screen the render, move and accept functions act on: opening needs mode CLOSED, and closing
 * resets the selection. After the loop, the run waits for the listed keys to be let go and resumes
 * audio unless fast-forwarding.
 */
#include "runtime/session/state_screens.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "runtime/adapter/game_descriptor.h"
#include "runtime/exec/glue.h"
#include "runtime/session/input_config.h"
#include "runtime/session/presentation.h"
#include "runtime/session/quit_signals.h"
#include "runtime/session/rewind.h"
#include "runtime/session/session_state.h"
#include "runtime/sound/audio_output.h"

namespace {

// Colours are packed ARGB to match the ARGB8888 blended overlay texture. 0xFF alpha is opaque, so
// the rewind panel's lower alpha lets the game frame show through.
constexpr uint32_t C_PANEL = 0xFF101A31;
constexpr uint32_t C_ACCENT = 0xFFF6C66B;
constexpr uint32_t C_TEXT = 0xFFF2F1EA;
constexpr uint32_t C_TITLE = 0xFFB66937;
constexpr uint32_t C_CELL = 0xFF23324C;
constexpr uint32_t C_CELL_FRAME = 0xFF556481;
constexpr uint32_t C_EMPTY = 0xFF17243C;
constexpr uint32_t C_REWIND_PANEL = 0xEC101A31;
constexpr uint32_t C_REWIND_FRAME = 0xFF7483A0;

// Controller 1 chord bits (see pad_chord_bits).
constexpr uint16_t CHORD_BACK = 1, CHORD_RSTICK = 2, CHORD_RSHOULDER = 4, CHORD_UP = 8, CHORD_DOWN = 16,
                   CHORD_LEFT = 32, CHORD_RIGHT = 64, CHORD_A = 128, CHORD_B = 256, CHORD_X = 512;
// The D-pad mask is what state_screen_pad compares between calls to restart or fire the
// hold-to-repeat timer.
constexpr uint16_t CHORD_DPAD = CHORD_UP | CHORD_DOWN | CHORD_LEFT | CHORD_RIGHT;

// 8 x 8 glyphs for ' ' to 'Z', bit 0 the leftmost pixel, top row first.
const uint8_t FONT[59][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, {0x18, 0x3C, 0x3C, 0x18, 0x18, 0x00, 0x18, 0x00},
    {0x36, 0x36, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, {0x36, 0x36, 0x7F, 0x36, 0x7F, 0x36, 0x36, 0x00},
    {0x0C, 0x3E, 0x03, 0x1E, 0x30, 0x1F, 0x0C, 0x00}, {0x00, 0x63, 0x33, 0x18, 0x0C, 0x66, 0x63, 0x00},
    {0x1C, 0x36, 0x1C, 0x6E, 0x3B, 0x33, 0x6E, 0x00}, {0x06, 0x06, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0x18, 0x0C, 0x06, 0x06, 0x06, 0x0C, 0x18, 0x00}, {0x06, 0x0C, 0x18, 0x18, 0x18, 0x0C, 0x06, 0x00},
    {0x00, 0x66, 0x3C, 0xFF, 0x3C, 0x66, 0x00, 0x00}, {0x00, 0x0C, 0x0C, 0x3F, 0x0C, 0x0C, 0x00, 0x00},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C, 0x06}, {0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C, 0x00}, {0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x01, 0x00},
    {0x3E, 0x63, 0x73, 0x7B, 0x6F, 0x67, 0x3E, 0x00}, {0x0C, 0x0E, 0x0C, 0x0C, 0x0C, 0x0C, 0x3F, 0x00},
    {0x1E, 0x33, 0x30, 0x1C, 0x06, 0x33, 0x3F, 0x00}, {0x1E, 0x33, 0x30, 0x1C, 0x30, 0x33, 0x1E, 0x00},
    {0x38, 0x3C, 0x36, 0x33, 0x7F, 0x30, 0x78, 0x00}, {0x3F, 0x03, 0x1F, 0x30, 0x30, 0x33, 0x1E, 0x00},
    {0x1C, 0x06, 0x03, 0x1F, 0x33, 0x33, 0x1E, 0x00}, {0x3F, 0x33, 0x30, 0x18, 0x0C, 0x0C, 0x0C, 0x00},
    {0x1E, 0x33, 0x33, 0x1E, 0x33, 0x33, 0x1E, 0x00}, {0x1E, 0x33, 0x33, 0x3E, 0x30, 0x18, 0x0E, 0x00},
    {0x00, 0x0C, 0x0C, 0x00, 0x00, 0x0C, 0x0C, 0x00}, {0x00, 0x0C, 0x0C, 0x00, 0x00, 0x0C, 0x0C, 0x06},
    {0x18, 0x0C, 0x06, 0x03, 0x06, 0x0C, 0x18, 0x00}, {0x00, 0x00, 0x3F, 0x00, 0x00, 0x3F, 0x00, 0x00},
    {0x06, 0x0C, 0x18, 0x30, 0x18, 0x0C, 0x06, 0x00}, {0x1E, 0x33, 0x30, 0x18, 0x0C, 0x00, 0x0C, 0x00},
    {0x3E, 0x63, 0x7B, 0x7B, 0x7B, 0x03, 0x1E, 0x00}, {0x0C, 0x1E, 0x33, 0x33, 0x3F, 0x33, 0x33, 0x00},
    {0x3F, 0x66, 0x66, 0x3E, 0x66, 0x66, 0x3F, 0x00}, {0x3C, 0x66, 0x03, 0x03, 0x03, 0x66, 0x3C, 0x00},
    {0x1F, 0x36, 0x66, 0x66, 0x66, 0x36, 0x1F, 0x00}, {0x7F, 0x06, 0x06, 0x3E, 0x06, 0x06, 0x7F, 0x00},
    {0x7F, 0x06, 0x06, 0x3E, 0x06, 0x06, 0x06, 0x00}, {0x3C, 0x66, 0x03, 0x03, 0x73, 0x66, 0x7C, 0x00},
    {0x33, 0x33, 0x33, 0x3F, 0x33, 0x33, 0x33, 0x00}, {0x1E, 0x0C, 0x0C, 0x0C, 0x0C, 0x0C, 0x1E, 0x00},
    {0x78, 0x30, 0x30, 0x30, 0x33, 0x33, 0x1E, 0x00}, {0x67, 0x66, 0x36, 0x1E, 0x36, 0x66, 0x67, 0x00},
    {0x06, 0x06, 0x06, 0x06, 0x06, 0x06, 0x7F, 0x00}, {0x63, 0x77, 0x7F, 0x7F, 0x6B, 0x63, 0x63, 0x00},
    {0x63, 0x67, 0x6F, 0x7B, 0x73, 0x63, 0x63, 0x00}, {0x1C, 0x36, 0x63, 0x63, 0x63, 0x36, 0x1C, 0x00},
    {0x3F, 0x66, 0x66, 0x3E, 0x06, 0x06, 0x06, 0x00}, {0x1E, 0x33, 0x33, 0x33, 0x3B, 0x1E, 0x38, 0x00},
    {0x3F, 0x66, 0x66, 0x3E, 0x36, 0x66, 0x67, 0x00}, {0x1E, 0x33, 0x07, 0x0E, 0x38, 0x33, 0x1E, 0x00},
    {0x3F, 0x2D, 0x0C, 0x0C, 0x0C, 0x0C, 0x1E, 0x00}, {0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x3F, 0x00},
    {0x33, 0x33, 0x33, 0x33, 0x33, 0x1E, 0x0C, 0x00}, {0x63, 0x63, 0x63, 0x6B, 0x7F, 0x77, 0x63, 0x00},
    {0x63, 0x63, 0x36, 0x1C, 0x1C, 0x36, 0x63, 0x00}, {0x33, 0x33, 0x33, 0x1E, 0x0C, 0x0C, 0x1E, 0x00},
    {0x7F, 0x63, 0x31, 0x18, 0x4C, 0x66, 0x7F, 0x00},
};

// '|', the footers' separator, outside the ' ' to 'Z' run: one two-pixel
// column in the middle of the cell, as tall as the capitals.
//   ..##....
//   ..##....
//   ..##....
//   ..##....
//   ..##....
//   ..##....
//   ..##....
//   ........
const uint8_t GLYPH_BAR[8] = {0x0C, 0x0C, 0x0C, 0x0C, 0x0C, 0x0C, 0x0C, 0x00};

// The glyph drawn for a character (lower case as upper case), or null.
const uint8_t* glyph_for(int ch) {
  // Subtracting 32 maps 'a'..'z' onto 'A'..'Z' (97 to 65). FONT is then indexed by ch - 32, so its
  // 59 rows run from ' ' (32) to 'Z' (90).
  if (ch >= 'a' && ch <= 'z') ch -= 32;
  if (ch >= 32 && ch <= 90) return FONT[ch - 32];
  if (ch == '|') return GLYPH_BAR;
  return nullptr;
}

// Every fixed text of the two screens; the status texts and the lines with a
// number are printf formats.
constexpr const char* TEXT_SLOTS_TITLE = "SAVE STATES";
// The '|' separators in the footers draw with GLYPH_BAR, since glyph_for maps that character
// outside the FONT range.
constexpr const char* TEXT_SLOTS_FOOTER = "SELECT A SLOT  |  ENTER LOADS  |  S SAVES  |  ESC BACK";
constexpr const char* TEXT_SLOT_SAVED = "SAVED";
constexpr const char* TEXT_SLOT_EMPTY = "EMPTY";
constexpr const char* TEXT_SLOT_LABEL = "SLOT %d";
constexpr const char* TEXT_SLOT_LOAD = "LOAD";
constexpr const char* TEXT_SLOT_NEW = "NEW";
constexpr const char* TEXT_SLOT_SELECTED = "SELECTED";
constexpr const char* TEXT_LOAD_FAILED = "LOAD FAILED";
constexpr const char* TEXT_SAVE_FAILED = "SAVE FAILED";
constexpr const char* TEXT_SLOT_WRITTEN = "SLOT %d SAVED";
constexpr const char* TEXT_REWIND_TITLE = "REWIND";
constexpr const char* TEXT_REWIND_LINE = "%.1F SECONDS BACK  |  LEFT OLDER  RIGHT NEWER";
constexpr const char* TEXT_REWIND_FOOTER = "ENTER RESTORE  |  ESC CANCEL";

// mode holds a StateScreenMode. selection is a slot index 0..8 or a rewind distance passed to
// rewind_go_back. pad_prev holds the chord bits from the last pad call, for edge detection.
// pad_dpad holds the D-pad bits being held, and repeat_due is the tick when the next repeat may
// fire.
struct ScreenState {
  int mode;
  int selection;
  char status[64];
  uint16_t pad_prev;
  uint16_t pad_dpad;
  uint32_t repeat_due;
};
// As a namespace-scope object, g_screen starts zeroed, so mode begins as STATE_SCREEN_CLOSED.
// g_overlay is the single pixel buffer, overwritten by every render.
ScreenState g_screen;
uint32_t g_overlay[STATE_OVERLAY_W * STATE_OVERLAY_H];

// The "%s" format copies text as data and truncates it to 63 characters plus the terminator.
void set_status(const char* text) { snprintf(g_screen.status, sizeof g_screen.status, "%s", text); }

// Nearest-neighbour copy of a 128 x 90 picture into a w x h rectangle.
void draw_thumb(uint32_t* px, const uint32_t* thumb, int x, int y, int w, int h) {
  // Each target pixel samples source row r * THUMB_H / h and column c * THUMB_W / w. For a 120 x
  // 84 cell, row 83 takes 83 * 90 / 84 = 88 and column 119 takes 119 * 128 / 120 = 126. Only
  // pixels outside the overlay are skipped.
  for (int r = 0; r < h; ++r) {
    int oy = y + r;
    if (oy < 0 || oy >= STATE_OVERLAY_H) continue;
    const uint32_t* src = thumb + (r * THUMB_H / h) * THUMB_W;
    for (int c = 0; c < w; ++c) {
      int ox = x + c;
      if (ox >= 0 && ox < STATE_OVERLAY_W) px[oy * STATE_OVERLAY_W + ox] = src[c * THUMB_W / w];
    }
  }
}

// Slots form a 3 x 3 grid of 194 x 107 cells with a 207 by 116 pitch from (20, 68). Slot index 5
// sits at column 2, row 1: x = 434, y = 184. The last cell ends at (628, 407), leaving y 421 free
// for the status line.
void render_slots(uint32_t* px) {
  const int W = STATE_OVERLAY_W, H = STATE_OVERLAY_H;
  fb_fill_rect(px, W, H, 0, 0, W, H, C_PANEL);
  fb_fill_rect(px, W, H, 0, 0, W, 9, C_TITLE);
  fb_draw_text(px, W, H, 22, 20, TEXT_SLOTS_TITLE, C_ACCENT, 2);
  fb_draw_text(px, W, H, 23, 44, TEXT_SLOTS_FOOTER, C_TEXT, 1);
  for (int i = 0; i < 9; ++i) {
    const int x = 20 + 207 * (i % 3), y = 68 + 116 * (i / 3);
    const bool selected = i == g_screen.selection;
    fb_fill_rect(px, W, H, x, y, 194, 107, C_CELL);
    fb_frame_rect(px, W, H, x, y, 194, 107, selected ? C_ACCENT : C_CELL_FRAME);
    // A thumbnail is shown only when the slot exists and its thumbnail was read. An existing slot
    // without one shows SAVED on an empty box, and a missing slot shows EMPTY.
    if (g_slot_exists[i] && g_slot_thumb_ok[i]) {
      draw_thumb(px, g_slot_thumbs[i], x + 6, y + 5, 120, 84);
    } else {
      fb_fill_rect(px, W, H, x + 6, y + 5, 120, 84, C_EMPTY);
      fb_draw_text(px, W, H, x + 43, y + 44, g_slot_exists[i] ? TEXT_SLOT_SAVED : TEXT_SLOT_EMPTY, C_TEXT, 1);
    }
    char label[16];
    snprintf(label, sizeof label, TEXT_SLOT_LABEL, i + 1);
    fb_draw_text(px, W, H, x + 132, y + 12, label, C_ACCENT, 1);
    fb_draw_text(px, W, H, x + 132, y + 33, g_slot_exists[i] ? TEXT_SLOT_LOAD : TEXT_SLOT_NEW, C_TEXT, 1);
    if (selected) fb_draw_text(px, W, H, x + 8, y + 94, TEXT_SLOT_SELECTED, C_ACCENT, 1);
  }
  if (g_screen.status[0]) fb_draw_text(px, W, H, 22, 421, g_screen.status, C_ACCENT, 1);
}

// Only the band from y 276 down is drawn. The rest of the overlay stays at the zero alpha set by
// state_screen_render, so the paused game stays visible above it.
void render_rewind(uint32_t* px) {
  const int W = STATE_OVERLAY_W, H = STATE_OVERLAY_H;
  fb_fill_rect(px, W, H, 0, 276, W, H - 276, C_REWIND_PANEL);
  fb_fill_rect(px, W, H, 0, 276, W, 3, C_ACCENT);
  fb_draw_text(px, W, H, 20, 288, TEXT_REWIND_TITLE, C_ACCENT, 2);
  char line[96];
  // Seconds back is selection * interval / 60. For example, selection 3 with interval 30 prints
  // 1.5.
  snprintf(line, sizeof line, TEXT_REWIND_LINE, g_screen.selection * g_rewind.interval / 60.0);
  fb_draw_text(px, W, H, 20, 313, line, C_TEXT, 1);
  const int retained = g_rewind.retained;
  const int n = retained < 4 ? retained : 4;
  // Up to four cards are laid out oldest on the left. Card k shows distance n + selection - k:
  // with n = 4 and selection 0 the cards show 3, 2, 1, 0, and the rightmost is highlighted.
  // Distances are capped at the oldest kept snapshot, and a card whose thumbnail is null gets only
  // its frame.
  for (int k = 1; k <= n; ++k) {
    const int x = 20 + 153 * (k - 1), y = 334;
    int d = n + g_screen.selection - k;
    if (d > retained - 1) d = retained - 1;
    if (const uint32_t* thumb = rewind_thumb(d)) draw_thumb(px, thumb, x, y, 141, 99);
    fb_frame_rect(px, W, H, x, y, 141, 99, d == g_screen.selection ? C_ACCENT : C_REWIND_FRAME);
  }
  fb_draw_text(px, W, H, 20, 436, TEXT_REWIND_FOOTER, C_TEXT, 1);
}

// After a successful rewind the game adapter re-applies its view and the
// audio bridge drops what it held from the abandoned timeline.
void after_rewind() {
  const GameDescriptor* gd = exec_game_descriptor();
  if (gd && gd->on_state_loaded) gd->on_state_loaded();
  audio_flush();
}

// The mode is read before accepting because a successful accept closes the screen and resets mode
// to CLOSED. A check made afterwards could never see REWIND.
void accept_with_follow_up() {
  const int mode = g_screen.mode;
  if (state_screen_accept() && mode == STATE_SCREEN_REWIND) after_rewind();
}

// Left and right step by one. Up and down step a whole row of three, and only on the slot grid.
// When several bits are set, the first match in this order wins, so a call yields one step at
// most.
int move_for_dpad(uint16_t bits, bool slots) {
  if (bits & CHORD_LEFT) return -1;
  if (bits & CHORD_RIGHT) return 1;
  if (slots && (bits & CHORD_UP)) return -3;
  if (slots && (bits & CHORD_DOWN)) return 3;
  return 0;
}

// Returns true while any listed key or chord button is down. SDL_GetKeyboardState reads the state
// SDL last pumped, so callers must keep pumping events for this to change.
bool release_keys_held() {
  const uint8_t* keys = SDL_GetKeyboardState(nullptr);
  if (keys[SDL_SCANCODE_RETURN] || keys[SDL_SCANCODE_SPACE] || keys[SDL_SCANCODE_S] || keys[SDL_SCANCODE_F7] ||
      keys[SDL_SCANCODE_F8])
    return true;
  return (pad_chord_bits() & (CHORD_A | CHORD_B | CHORD_BACK | CHORD_RSTICK | CHORD_RSHOULDER)) != 0;
}

// Close, accept and save ignore key auto-repeat, so a held key acts once. The arrow keys act on
// repeats, so holding them scrolls.
void handle_key(const SDL_KeyboardEvent& k) {
  const bool repeat = k.repeat != 0;
  const bool slots = g_screen.mode == STATE_SCREEN_SLOTS;
  switch (k.keysym.sym) {
    case SDLK_F7:
    case SDLK_F8:
    case SDLK_ESCAPE:
      if (!repeat) state_screen_close();
      break;
    case SDLK_LEFT: state_screen_move(-1); break;
    case SDLK_RIGHT: state_screen_move(1); break;
    case SDLK_UP:
      if (slots) state_screen_move(-3);
      break;
    case SDLK_DOWN:
      if (slots) state_screen_move(3);
      break;
    case SDLK_RETURN:
    case SDLK_SPACE:
      if (!repeat) accept_with_follow_up();
      break;
    case SDLK_s:
      if (!repeat && slots) slot_screen_save();
      break;
    default: break;
  }
}

}  // namespace

// Seeding pad_prev with the buttons already held means a button still down from opening the screen
// is not taken as a new press. The first D-pad repeat waits 350 ms from now.
void state_screen_pad_reset(uint16_t held, uint32_t ticks_ms) {
  g_screen.pad_prev = held;
  g_screen.pad_dpad = held & CHORD_DPAD;
  g_screen.repeat_due = ticks_ms + 350;
}

// A button counts as pressed when it is set now but was clear on the last call. B and A return at
// once, so that call leaves the repeat state alone. Holding Right from tick 1000 moves at 1000,
// sets due to 1350, then moves at the first call at or after 1350 and every 90 ms after that.
void state_screen_pad(uint16_t now, uint32_t ticks) {
  if (g_screen.mode == STATE_SCREEN_CLOSED) return;
  const uint16_t pressed = now & ~g_screen.pad_prev;
  g_screen.pad_prev = now;
  const bool slots = g_screen.mode == STATE_SCREEN_SLOTS;
  if (pressed & CHORD_B) {
    state_screen_close();
    return;
  }
  if (pressed & CHORD_A) {
    accept_with_follow_up();
    return;
  }
  if (slots && (pressed & CHORD_X)) {
    slot_screen_save();
  } else if (int d = move_for_dpad(pressed, slots)) {
    state_screen_move(d);
  }
  const uint16_t dpad = now & CHORD_DPAD;
  if (dpad != g_screen.pad_dpad) {
    g_screen.pad_dpad = dpad;
    g_screen.repeat_due = ticks + 350;
  } else if (dpad && static_cast<int32_t>(ticks - g_screen.repeat_due) >= 0) {
    if (int d = move_for_dpad(dpad, slots)) state_screen_move(d);
    g_screen.repeat_due = ticks + 90;
  }
}

int state_screen_mode() { return g_screen.mode; }

// Resetting selection makes the next open start at slot 1 or rewind distance 0.
void state_screen_close() {
  g_screen.mode = STATE_SCREEN_CLOSED;
  g_screen.selection = 0;
}

const char* state_screen_status() { return g_screen.status; }
int state_screen_selection_number() { return g_screen.selection + 1; }

// Returns 0 without changes if a screen is already open. Otherwise it rescans slot existence and
// thumbnails and clears the old status.
int slot_screen_open() {
  if (g_screen.mode != STATE_SCREEN_CLOSED) return 0;
  thumb_scan_slots();
  g_screen.status[0] = 0;
  g_screen.selection = 0;
  g_screen.mode = STATE_SCREEN_SLOTS;
  return 1;
}

// Needs a rewind store holding at least two snapshots, and no screen open.
int rewind_screen_open() {
  if (!g_rewind.store || g_rewind.retained < 2 || g_screen.mode != STATE_SCREEN_CLOSED) return 0;
  g_screen.selection = 0;
  g_screen.mode = STATE_SCREEN_REWIND;
  return 1;
}

// Slots clamp to 0..8. Rewind clamps to 0..retained - 1 and negates delta, so Right (+1) lowers
// the distance: selection 2 becomes 1, matching the footer's "RIGHT NEWER". If hi is negative, the
// selection stays 0.
void state_screen_move(int delta) {
  int hi;
  if (g_screen.mode == STATE_SCREEN_SLOTS) {
    hi = 8;
  } else if (g_screen.mode == STATE_SCREEN_REWIND) {
    hi = g_rewind.retained - 1;
    delta = -delta;
  } else {
    return;
  }
  int s = g_screen.selection + delta;
  g_screen.selection = s < 0 ? 0 : s > hi ? (hi < 0 ? 0 : hi) : s;
}

// Rewind closes the screen only when rewind_go_back succeeds, and otherwise returns 0 with the
// screen still open. On the slot screen an empty slot returns 0 silently, while a failed load sets
// the status and keeps the screen open.
int state_screen_accept() {
  if (g_screen.mode == STATE_SCREEN_REWIND) {
    if (!rewind_go_back(g_screen.selection)) return 0;
    state_screen_close();
    return 1;
  }
  if (g_screen.mode != STATE_SCREEN_SLOTS) return 0;
  const int slot = g_screen.selection + 1;
  if (!g_slot_exists[slot - 1]) return 0;
  // The std::string is held in a local so the c_str pointer stays valid through native_state_load.
  const std::string whole = slot_path(slot);
  const char* path = whole.c_str();
  if (!native_state_load(path)) {
    set_status(TEXT_LOAD_FAILED);
    return 0;
  }
  state_screen_close();
  return 1;
}

// Saves to the selected slot whether or not it already holds a state. The thumbnail is written
// only after the state save succeeds, and the screen stays open showing "SLOT n SAVED".
int slot_screen_save() {
  if (g_screen.mode != STATE_SCREEN_SLOTS) return 0;
  const int slot = g_screen.selection + 1;
  const std::string whole = slot_path(slot);
  const char* path = whole.c_str();
  if (!native_state_save(path)) {
    set_status(TEXT_SAVE_FAILED);
    return 0;
  }
  thumb_write_slot(slot);
  char text[32];
  snprintf(text, sizeof text, TEXT_SLOT_WRITTEN, slot);
  set_status(text);
  return 1;
}

// Clearing the buffer to transparent black each call leaves nothing from the previous frame or
// mode. Each output pointer is written only when it is non-null.
int state_screen_render(uint32_t** out_pixels, int* out_width, int* out_height) {
  if (g_screen.mode == STATE_SCREEN_CLOSED) return 0;
  memset(g_overlay, 0, sizeof g_overlay);
  if (g_screen.mode == STATE_SCREEN_SLOTS)
    render_slots(g_overlay);
  else
    render_rewind(g_overlay);
  if (out_pixels) *out_pixels = g_overlay;
  if (out_width) *out_width = STATE_OVERLAY_W;
  if (out_height) *out_height = STATE_OVERLAY_H;
  return 1;
}

// The bounds are clipped to the buffer, and rectangles that are off-buffer or have negative size
// draw nothing because the loops run zero times. For example, x = -5 with w = 10 fills columns
// 0..4.
void fb_fill_rect(uint32_t* pixels, int width, int height, int x, int y, int w, int h, uint32_t colour) {
  if (!pixels) return;
  int x0 = x < 0 ? 0 : x, y0 = y < 0 ? 0 : y;
  int x1 = x + w > width ? width : x + w, y1 = y + h > height ? height : y + h;
  for (int r = y0; r < y1; ++r)
    for (int c = x0; c < x1; ++c) pixels[r * width + c] = colour;
}

// The four edges are one-pixel strips. A 1-pixel-wide or 1-pixel-tall rectangle just redraws the
// same pixels.
void fb_frame_rect(uint32_t* pixels, int width, int height, int x, int y, int w, int h, uint32_t colour) {
  if (w <= 0 || h <= 0) return;
  fb_fill_rect(pixels, width, height, x, y, w, 1, colour);
  fb_fill_rect(pixels, width, height, x, y + h - 1, w, 1, colour);
  fb_fill_rect(pixels, width, height, x, y, 1, h, colour);
  fb_fill_rect(pixels, width, height, x + w - 1, y, 1, h, colour);
}

// Each character advances 8 * scale pixels with no wrapping, and anything past the edge is clipped
// by fb_fill_rect. Bit c of glyph row r is pixel column c, drawn as a scale x scale square, so
// scale 2 gives 16-pixel cells.
void fb_draw_text(uint32_t* pixels, int width, int height, int x, int y, const char* text, uint32_t colour,
                  int scale) {
  if (!pixels || !text) return;
  if (scale < 1) scale = 1;
  for (; *text; ++text, x += 8 * scale) {
    // The unsigned char cast keeps bytes above 127 from turning negative before the lookup.
    const uint8_t* glyph = glyph_for(static_cast<unsigned char>(*text));
    if (!glyph) glyph = glyph_for('?');
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c)
        if (glyph[r] >> c & 1) fb_fill_rect(pixels, width, height, x + c * scale, y + r * scale, scale, scale, colour);
  }
}

// If the overlay texture cannot be created, the screen is closed and audio is left untouched.
// Otherwise audio is paused for the whole screen. Each pass waits up to 16 ms for one event, then
// drains the queue. Every event also goes to pad_handle_event, so pad_chord_bits stays current.
void state_screen_run(SDL_Renderer* renderer, SDL_Texture* game_texture, int* running, int fast_forward) {
  SDL_Texture* overlay = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                           STATE_OVERLAY_W, STATE_OVERLAY_H);
  if (!overlay) {
    state_screen_close();
    return;
  }
  SDL_SetTextureBlendMode(overlay, SDL_BLENDMODE_BLEND);
  audio_set_running(0);
  state_screen_pad_reset(pad_chord_bits(), SDL_GetTicks());
  while (*running && g_screen.mode != STATE_SCREEN_CLOSED) {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, 16)) {
      do {
        pad_handle_event(&e);
        if (e.type == SDL_QUIT) {
          *running = 0;
          break;
        }
        if (e.type == SDL_KEYDOWN) handle_key(e.key);
      } while (SDL_PollEvent(&e));
    }
    if (quit_signal_received()) *running = 0;
    // Checked again after the events because a key may have closed the screen or asked to quit.
    if (!*running || g_screen.mode == STATE_SCREEN_CLOSED) break;

    state_screen_pad(pad_chord_bits(), SDL_GetTicks());
    uint32_t* pixels = nullptr;
    int w = 0, h = 0;
    if (!state_screen_render(&pixels, &w, &h)) break;
    SDL_UpdateTexture(overlay, nullptr, pixels, w * 4);
    SDL_RenderClear(renderer);
    SDL_Rect frame{0, 0, g_present.frame_width, g_present.frame_height};
    if (game_texture) SDL_RenderCopy(renderer, game_texture, &frame, nullptr);
    // The renderer's logical size is the frame's, so the overlay is placed in frame pixels.
    const int fw = g_present.frame_width, fh = g_present.frame_height;
    // The overlay keeps its 640:448 shape at frame height, is capped at frame width, and is
    // centred. A 320 x 224 frame gives ow = 224 * 640 / 448 = 320, so dst is {0, 0, 320, 224}.
    int ow = fh * STATE_OVERLAY_W / STATE_OVERLAY_H;
    if (ow > fw) ow = fw;
    SDL_Rect dst{(fw - ow) / 2, 0, ow, fh};
    SDL_RenderCopy(renderer, overlay, nullptr, &dst);
    SDL_RenderPresent(renderer);
  }
  SDL_DestroyTexture(overlay);
  pad_take_quick_save();
  pad_take_quick_load();
  // SDL_PumpEvents refreshes the keyboard state that release_keys_held reads. Quit events and
  // signals still stop the wait.
  while (*running && release_keys_held()) {
    SDL_PumpEvents();
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, 16)) {
      pad_handle_event(&e);
      if (e.type == SDL_QUIT) *running = 0;
    }
    if (quit_signal_received()) *running = 0;
  }
  // Under fast forward, audio stays paused after the screen closes.
  if (!fast_forward) audio_set_running(1);
}

// Uses the same lookup as drawing, so lower case and '|' report 1.
int fb_font_has_glyph(char c) { return glyph_for(static_cast<unsigned char>(c)) != nullptr; }

const char* const STATE_SCREEN_TEXTS[] = {
    TEXT_SLOTS_TITLE, TEXT_SLOTS_FOOTER, TEXT_SLOT_SAVED,   TEXT_SLOT_EMPTY,   TEXT_SLOT_LABEL,
    TEXT_SLOT_LOAD,   TEXT_SLOT_NEW,     TEXT_SLOT_SELECTED, TEXT_LOAD_FAILED, TEXT_SAVE_FAILED,
    TEXT_SLOT_WRITTEN, TEXT_REWIND_TITLE, TEXT_REWIND_LINE, TEXT_REWIND_FOOTER,
};
// The count is derived from the array, so adding a text updates it.
const int STATE_SCREEN_TEXT_COUNT = static_cast<int>(sizeof STATE_SCREEN_TEXTS / sizeof STATE_SCREEN_TEXTS[0]);
