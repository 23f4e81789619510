// The frame loop's hotkey table, chord screens and pacing schedule.
#include <SDL.h>
#include <gtest/gtest.h>

#include "runtime/session/frame_pacer.h"
#include "runtime/session/hotkeys.h"

namespace {
namespace VXM_TEST_FILE {

TEST(FrameLoop, HotkeyTable) {
  // SDL's modifier flags narrowed to the uint16_t that host_key_for takes. Left and right variants
  // are listed apart because the table expects them to act alike.
  constexpr uint16_t SHIFT = KMOD_LSHIFT, RSHIFT = KMOD_RSHIFT, CTRL = KMOD_LCTRL, RCTRL = KMOD_RCTRL,
                     ALT = KMOD_LALT, RALT = KMOD_RALT, GUI = KMOD_LGUI;
  // slot is 0 for every action except a save or load, and repeat marks an SDL key repeat from a
  // held key.
  struct Case {
    const char* what;
    SDL_Keycode key;
    uint16_t mod;
    bool repeat;
    HostKeyAction action;
    int slot;
  } cases[] = {
      {"Esc opens the menu", SDLK_ESCAPE, 0, false, HOST_KEY_MENU, 0},
      {"Esc with a modifier too", SDLK_ESCAPE, SHIFT, true, HOST_KEY_MENU, 0},
      {"F7 opens the save-slot screen", SDLK_F7, 0, false, HOST_KEY_SLOT_SCREEN, 0},
      {"F8 opens the rewind screen", SDLK_F8, ALT, false, HOST_KEY_REWIND_SCREEN, 0},
      {"Shift+F7 saves slot 7", SDLK_F7, SHIFT, false, HOST_KEY_SAVE_SLOT, 7},
      {"right Shift+F8 saves slot 8", SDLK_F8, RSHIFT, false, HOST_KEY_SAVE_SLOT, 8},
      {"Ctrl+F7 loads slot 7", SDLK_F7, CTRL, false, HOST_KEY_LOAD_SLOT, 7},
      {"right Ctrl+F8 loads slot 8", SDLK_F8, RCTRL, false, HOST_KEY_LOAD_SLOT, 8},
      {"Ctrl+Shift+F7 saves (Shift decides)", SDLK_F7, CTRL | SHIFT, false, HOST_KEY_SAVE_SLOT, 7},
      {"a held F7 repeats to no screen and no load", SDLK_F7, 0, true, HOST_KEY_TAKEN, 0},
      {"F1 loads slot 1", SDLK_F1, 0, false, HOST_KEY_LOAD_SLOT, 1},
      {"Shift+F1 saves slot 1", SDLK_F1, SHIFT, false, HOST_KEY_SAVE_SLOT, 1},
      {"F9 loads slot 9", SDLK_F9, ALT, false, HOST_KEY_LOAD_SLOT, 9},
      {"Shift+F9 saves slot 9", SDLK_F9, RSHIFT, false, HOST_KEY_SAVE_SLOT, 9},
      {"a held Shift+F3 saves once", SDLK_F3, SHIFT, true, HOST_KEY_TAKEN, 0},
      {"a held F4 loads once", SDLK_F4, 0, true, HOST_KEY_TAKEN, 0},
      {"Alt+Enter toggles fullscreen", SDLK_RETURN, ALT, false, HOST_KEY_FULLSCREEN, 0},
      {"right Alt+Enter too", SDLK_RETURN, RALT, true, HOST_KEY_FULLSCREEN, 0},
      {"Enter alone is the game's", SDLK_RETURN, 0, false, HOST_KEY_NONE, 0},
      {"Shift+Enter is the game's", SDLK_RETURN, SHIFT, false, HOST_KEY_NONE, 0},
      {"Ctrl+F toggles fullscreen", SDLK_f, CTRL, false, HOST_KEY_FULLSCREEN, 0},
      {"GUI+F toggles fullscreen", SDLK_f, GUI, false, HOST_KEY_FULLSCREEN, 0},
      {"F alone is the game's", SDLK_f, 0, false, HOST_KEY_NONE, 0},
      {"Alt+F is the game's", SDLK_f, ALT, false, HOST_KEY_NONE, 0},
      {"F11 toggles fullscreen", SDLK_F11, 0, false, HOST_KEY_FULLSCREEN, 0},
      {"F11 held repeats the toggle", SDLK_F11, SHIFT, true, HOST_KEY_FULLSCREEN, 0},
      {"F12 dumps the traces", SDLK_F12, 0, false, HOST_KEY_TRACE_DUMPS, 0},
      {"F10 is the game's", SDLK_F10, 0, false, HOST_KEY_NONE, 0},
      {"an arrow is the game's", SDLK_RIGHT, SHIFT, false, HOST_KEY_NONE, 0},
  };
  for (const Case& c : cases) {
    // The cases pin these rules: Shift picks save over Ctrl on F7, Alt never changes an F-key, and
    // a repeated slot or screen key gives HOST_KEY_TAKEN rather than NONE. Esc and F11 still act
    // on repeats.
    const HostKey k = host_key_for(c.key, c.mod, c.repeat);
    EXPECT_EQ(k.action, c.action) << c.what;
    EXPECT_EQ(k.slot, c.slot) << c.what;
  }
}

// Controller 1's chords (1 Back, 2 right stick, 4 right shoulder) open a
// screen only when newly held; a chord wins over the keys' request.
TEST(FrameLoop, ChordScreens) {
  // prev and now are controller 1's chord bits on the previous and current frame. request is the
  // screen the keys asked for on this frame.
  struct Case {
    const char* what;
    uint16_t prev, now;
    int request;
    int screen;
  } cases[] = {
      {"Back + right stick opens rewind", 0, 1 | 2, 0, HOST_SCREEN_REWIND},
      {"Back + right shoulder opens the slots", 0, 1 | 4, 0, HOST_SCREEN_SLOTS},
      {"right stick added to a held Back", 1, 1 | 2, 0, HOST_SCREEN_REWIND},
      {"Back added to a held right shoulder", 4, 1 | 4, 0, HOST_SCREEN_SLOTS},
      {"a chord still held opens nothing", 1 | 2, 1 | 2, 0, HOST_SCREEN_NONE},
      {"all three: rewind first", 0, 1 | 2 | 4, 0, HOST_SCREEN_REWIND},
      {"rewind held, shoulder added: the slots", 1 | 2, 1 | 2 | 4, 0, HOST_SCREEN_SLOTS},
      {"Back alone", 0, 1, 0, HOST_SCREEN_NONE},
      {"right stick and shoulder without Back", 0, 2 | 4, 0, HOST_SCREEN_NONE},
      {"other buttons do not count", 0, 1 | 8 | 128, 0, HOST_SCREEN_NONE},
      {"F7's request without a chord", 0, 0, HOST_SCREEN_SLOTS, HOST_SCREEN_SLOTS},
      {"F8's request without a chord", 1 | 2, 1 | 2, HOST_SCREEN_REWIND, HOST_SCREEN_REWIND},
      {"a new chord wins over F8", 0, 1 | 4, HOST_SCREEN_REWIND, HOST_SCREEN_SLOTS},
  };
  // A screen opens when all its chord bits are in now but not all in prev. If both chords are new,
  // rewind wins, and the keys' request passes through only when no chord is new.
  for (const Case& c : cases) EXPECT_EQ(host_chord_screen(c.prev, c.now, c.request), c.screen) << c.what;
}

// A counter of 1,001 ticks a second at 4 frames a second: 250 ticks and a
// quarter per frame.
TEST(FrameLoop, PacingSchedule) {
  FramePacer pacer;
  // 1001 / 4 = 250.25 ticks, kept as a whole period of 250 plus a 0.25 fraction carried from frame
  // to frame.
  frame_pacer_start(&pacer, 1001, 4.0);
  ASSERT_EQ(pacer.period, 250u);
  constexpr uint64_t NO_WAIT = 0;
  struct Frame {
    const char* what;
    bool paced;
    uint64_t now;    // when the frame's work ended
    uint64_t until;  // what it waits for, NO_WAIT for nothing
  } frames[] = {
      {"the first paced frame does not wait", true, 50, NO_WAIT},
      {"the next waits one period", true, 100, 300},
      {"a little late: no wait, the schedule holds", true, 600, NO_WAIT},
      {"the carried quarters add a tick every fourth frame", true, 700, 800},
      {"and the frame after it is one tick later", true, 900, 1051},
      {"fast-forward", false, 1100, NO_WAIT},
      {"fast-forward", false, 1300, NO_WAIT},
      {"after fast-forward a fresh schedule, no wait", true, 1420, NO_WAIT},
      {"counted from the fresh start", true, 1500, 1670},
      {"exactly one period late keeps the schedule", true, 2170, NO_WAIT},
      {"still behind it", true, 2175, NO_WAIT},
      {"and back on it", true, 2200, 2421},
      {"more than one period late: a fresh start", true, 2922, NO_WAIT},
      {"and no burst of catch-up frames after it", true, 2930, 3172},
      {"one tick early still waits", true, 3421, 3422},
  };
  // Deadlines traced from the first frame at 50: 300, 550, 800 (fraction now 0.75), then 800 + 251
  // = 1051. From the fresh start at 1420: 1670, 1920, 2170 (exactly 250 late, so kept), 2421. At
  // 2922 the frame is 251 past 2671, which is more than a period, so the schedule restarts there.
  for (const Frame& f : frames) {
    if (f.paced) {
      const uint64_t until = frame_pacer_plan(&pacer, f.now);
      // plan returns the tick to wait until. A value not past now means the frame runs at once.
      EXPECT_EQ(until > f.now ? until : NO_WAIT, f.until) << f.what;
    } else {
      // An unpaced frame drops the schedule, so the next paced frame starts a new one instead of
      // waiting.
      frame_pacer_skip(&pacer);
    }
    // Every frame, paced or not, ends with frame_pacer_end_frame before the next plan.
    frame_pacer_end_frame(&pacer);
  }

  // Over a long run the average period is exact: 4,000 frames on time take
  // 1,001,000 ticks.
  frame_pacer_start(&pacer, 1001, 4.0);
  uint64_t first = frame_pacer_plan(&pacer, 0), last = first;
  frame_pacer_end_frame(&pacer);
  for (int i = 0; i < 4000; ++i) {
    // Planning with now set to the previous deadline keeps every frame exactly on time, so last
    // follows the schedule itself.
    last = frame_pacer_plan(&pacer, last);
    frame_pacer_end_frame(&pacer);
  }
  // 4,000 × 250.25 = 1,001,000, so the carried fraction leaves no drift.
  EXPECT_EQ(last - first, 1001000u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
