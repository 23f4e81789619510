/*
 * Turns each frame's SDL events into host actions while a game runs. host_event_pass drains the
 * queue and hands every event to the controller code first. While the runtime menu is open it
 * routes keys to the menu; otherwise it classifies each key-down with host_key_for and either acts
 * on it at once or leaves a screen request. The caller then passes that request and controller 1's
 * chord bits through host_chord_screen and host_open_screen, and calls host_quick_slot to act on
 * the controller's queued quick save or load.
 */
#include "runtime/session/hotkeys.h"

#include <SDL.h>

#include <cstdio>

#include "launcher/core/runtime_menu.h"
#include "runtime/hardware/chip_block.h"
#include "runtime/session/input_config.h"
#include "runtime/session/presentation.h"
#include "runtime/session/quit_signals.h"
#include "runtime/session/session_state.h"
#include "runtime/session/settings.h"
#include "runtime/sound/chip_write_queue.h"

namespace {

// Keys the menu does not use give -1, and host_event_pass then sends them nowhere while the menu
// is open.
int menu_code_for_key(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE: return KUI_INPUT_BACK;
    case SDLK_UP: return KUI_INPUT_UP;
    case SDLK_DOWN: return KUI_INPUT_DOWN;
    case SDLK_LEFT: return KUI_INPUT_LEFT;
    case SDLK_RIGHT: return KUI_INPUT_RIGHT;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE: return KUI_INPUT_ACCEPT;
    default: return -1;
  }
}

bool menu_open(const HostEvents& h) { return h.menu && kui_menu_is_open(h.menu); }

}  // namespace

// The order of the tests settles overlaps. F7 and F8 open screens only on a fresh press without
// Shift or Ctrl, so Shift+F7 falls through to save slot 7 and Ctrl+F8 to load slot 8. Example:
// Shift+F3 gives {HOST_KEY_SAVE_SLOT, 3}, since F3 minus F1 is 2, plus 1.
HostKey host_key_for(int32_t key, uint16_t mod, bool repeat) {
  const bool shift = mod & KMOD_SHIFT, ctrl = mod & KMOD_CTRL, alt = mod & KMOD_ALT, gui = mod & KMOD_GUI;
  if (key == SDLK_ESCAPE) return {HOST_KEY_MENU, 0};
  if ((key == SDLK_F7 || key == SDLK_F8) && !repeat && !shift && !ctrl)
    return {key == SDLK_F7 ? HOST_KEY_SLOT_SCREEN : HOST_KEY_REWIND_SCREEN, 0};
  if ((key == SDLK_RETURN && alt) || (key == SDLK_f && (ctrl || gui)) || key == SDLK_F11) return {HOST_KEY_FULLSCREEN, 0};
  if (key >= SDLK_F1 && key <= SDLK_F9) {
    // A held key repeats; repeats never save or load again.
    if (repeat) return {HOST_KEY_TAKEN, 0};
    const int slot = static_cast<int>(key - SDLK_F1) + 1;
    return {shift ? HOST_KEY_SAVE_SLOT : HOST_KEY_LOAD_SLOT, slot};
  }
  if (key == SDLK_F12) return {HOST_KEY_TRACE_DUMPS, 0};
  return {HOST_KEY_NONE, 0};
}

// The results are cleared first, so they describe this pass only. A pending quit signal ends the
// pass before any event is read, and the queue is left for later.
void host_event_pass(HostEvents* h) {
  h->screen_request = HOST_SCREEN_NONE;
  h->quit = false;
  h->menu_had_keys = menu_open(*h);
  if (quit_signal_received()) {
    h->quit = true;
    return;
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    pad_handle_event(&e);
    if (e.type == SDL_QUIT) {
      h->quit = true;
      continue;
    }
    // Checked for each event, so once Escape opens the menu, the rest of this pass's keys already
    // go to it; key-ups are forwarded as well as key-downs.
    if (menu_open(*h)) {
      if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
        int code = menu_code_for_key(e.key.keysym.sym);
        if (code >= 0) kui_menu_input(h->menu, code, e.type == SDL_KEYDOWN, e.key.repeat != 0);
      }
      continue;
    }
    if (e.type != SDL_KEYDOWN) continue;
    const HostKey k = host_key_for(e.key.keysym.sym, e.key.keysym.mod, e.key.repeat != 0);
    // The host's key is no button press (Alt+Enter is no Start).
    if (k.action != HOST_KEY_NONE) input_hold_back_hotkey(e.key.keysym.scancode);
    switch (k.action) {
      case HOST_KEY_MENU:
        if (h->menu) kui_menu_open(h->menu);
        h->menu_had_keys = h->menu_had_keys || menu_open(*h);
        break;
      case HOST_KEY_SLOT_SCREEN: h->screen_request = HOST_SCREEN_SLOTS; break;
      case HOST_KEY_REWIND_SCREEN: h->screen_request = HOST_SCREEN_REWIND; break;
      case HOST_KEY_FULLSCREEN: host_toggle_fullscreen(h->window, h->renderer); break;
      case HOST_KEY_SAVE_SLOT: host_save_slot(k.slot, true); break;
      case HOST_KEY_LOAD_SLOT: host_load_slot(k.slot); break;
      case HOST_KEY_TRACE_DUMPS:
        evq_chip_trace_stub("chip_ring.txt");
        machine_snd_trace_stub("snd_ring.txt");
        break;
      case HOST_KEY_NONE:
      case HOST_KEY_TAKEN: break;
    }
  }
}

// A chord counts only on the frame its last bit becomes held; holding it longer asks for nothing.
// Rewind is tested first, so when both chords start together the rewind screen wins, and either
// chord overrides the keys' request.
int host_chord_screen(uint16_t chord_prev, uint16_t chord_now, int screen_request) {
  auto newly = [&](uint16_t bits) { return (chord_now & bits) == bits && (chord_prev & bits) != bits; };
  if (newly(1 | 2)) return HOST_SCREEN_REWIND;
  if (newly(1 | 4)) return HOST_SCREEN_SLOTS;
  return screen_request;
}

int host_open_screen(int screen) {
  if (screen == HOST_SCREEN_REWIND) return rewind_screen_open();
  if (screen == HOST_SCREEN_SLOTS) return slot_screen_open();
  return 0;
}

void host_toggle_fullscreen(SDL_Window* window, SDL_Renderer* renderer) {
  if (!window) return;
  uint32_t flags = SDL_GetWindowFlags(window);
  if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP))
    SDL_SetWindowFullscreen(window, 0);
  else
    SDL_SetWindowFullscreen(window, g_settings.fullscreen == 2 ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP);
  // The logical size is set again after either switch, to or from fullscreen.
  video_set_logical_size(renderer);
}

void host_save_slot(int slot, bool with_thumbnail) {
  char name[32];
  snprintf(name, sizeof name, "native_save_%d.bin", slot);
  // The picture is taken only when the save reports success.
  if (native_state_save(name) && with_thumbnail) thumb_save_after_native_save(slot);
}

void host_load_slot(int slot) {
  char name[32];
  snprintf(name, sizeof name, "native_save_%d.bin", slot);
  native_state_load(name);
}

void host_quick_slot() {
  // Both flags are taken before the choice, so when both came the load is dropped, not kept for a
  // later frame.
  const int quick_save = pad_take_quick_save();
  const int quick_load = pad_take_quick_load();
  if (quick_save)
    host_save_slot(1, true);
  else if (quick_load)
    host_load_slot(1);
}
