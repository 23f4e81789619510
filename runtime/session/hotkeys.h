// The host's keys and controller-1 shortcuts while the game runs: the event
// pass of each frame, the hotkeys' actions, and the screens the chords open.
#pragma once
#include <cstdint>

struct RuntimeMenu;
struct SDL_Window;
struct SDL_Renderer;

enum HostKeyAction {
  HOST_KEY_NONE = 0,       // not the host's: the key is the game's
  HOST_KEY_TAKEN,          // the host's, but this press does nothing (a repeat)
  HOST_KEY_MENU,
  HOST_KEY_SLOT_SCREEN,
  HOST_KEY_REWIND_SCREEN,
  HOST_KEY_FULLSCREEN,
  HOST_KEY_SAVE_SLOT,
  HOST_KEY_LOAD_SLOT,
  HOST_KEY_TRACE_DUMPS,
};

struct HostKey {
  HostKeyAction action;
  int slot;  // 1-9 for a save or a load
};

// What a key-down (SDL key code, modifier state, repeat flag) does while the
// runtime menu is closed.
HostKey host_key_for(int32_t key, uint16_t mod, bool repeat);

enum HostScreenRequest { HOST_SCREEN_NONE = 0, HOST_SCREEN_REWIND = 1, HOST_SCREEN_SLOTS = 2 };

struct HostEvents {
  RuntimeMenu* menu;  // may be null
  SDL_Window* window;
  SDL_Renderer* renderer;
  // Results of the last pass:
  bool quit;           // a quit event, or a signal that ends the run
  bool menu_had_keys;  // the runtime menu was open at some moment of the pass
  int screen_request;  // a HostScreenRequest from F7 or F8
};

// One pass over the pending SDL events. A key a hotkey takes (with the
// modifier keys held with it) reaches no pad until it is released.
void host_event_pass(HostEvents* events);

// The screen controller 1's chord bits open (previous and current frame) or
// that the keys asked for: Back + right stick the rewind screen, Back + right
// shoulder the save-slot screen, each only when newly held.
int host_chord_screen(uint16_t chord_prev, uint16_t chord_now, int screen_request);
// Asks that screen to open (the rewind screen needs rewind on and two
// captures); 1 when it opened.
int host_open_screen(int screen);

// Between windowed and fullscreen; the fullscreen setting picks exclusive (2)
// or desktop fullscreen.
void host_toggle_fullscreen(SDL_Window* window, SDL_Renderer* renderer);

// Slot n's state in "native_save_n.bin"; a save can also keep the slot's picture.
void host_save_slot(int slot, bool with_thumbnail);
void host_load_slot(int slot);
// Controller 1's quick save or quick load of slot 1; a save wins when both came.
void host_quick_slot();
