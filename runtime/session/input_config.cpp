/*
 * Keeps the six players' input settings and the open SDL game controllers, and folds keyboard,
 * controller, script and automation state into each frame's pad bits. Controllers fill the first
 * free slot below the slot limit as they appear and leave it when removed. Slot 0 also feeds
 * controller 1's chords, quick save and load, and fast-forward. Keyboard readings pass through a
 * held-back table, so keys the host or its menu took reach no pad until they are released.
 * input_gather_pads builds each frame's pads from input_read_player and the script and automation
 * state.
 */
#include "runtime/session/input_config.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "runtime/session/input_script.h"

PlayerInputConfig g_input_config[INPUT_PLAYERS];

namespace {

// One bit per button, in the Up..Mode order. The eight three-button buttons fill the low byte; X,
// Y, Z and Mode use the bits in 0x0F00, which input_gather_pads keeps for players 1 and 2 only on
// six-button pads.
const uint16_t BUTTON_BITS[PAD_BUTTONS] = {1, 2, 4, 8, 64, 16, 32, 128, 256, 512, 1024, 2048};
const char* const BUTTON_NAMES[PAD_BUTTONS] = {"Up", "Down", "Left", "Right", "A", "B",
                                               "C",  "Start", "X", "Y",     "Z", "Mode"};
// SDL game-controller button numbers of every player's default pad bindings.
const int DEFAULT_PAD_BUTTONS[PAD_BUTTONS] = {11, 12, 13, 14, 1, 0, 2, 6, 3, 9, 10, 4};
const int32_t DEFAULT_KEYS[2][PAD_BUTTONS] = {
    {82, 81, 80, 79, 29, 27, 6, 40, 4, 22, 7, 42},
    {12, 14, 13, 15, 17, 16, 54, 229, 24, 18, 19, 56},
};

struct ControllerSlot {
  SDL_GameController* handle;
  SDL_JoystickID id;
};
// One SDL controller per player; a null handle with id -1 marks a free slot.
ControllerSlot g_slots[INPUT_PLAYERS] = {{nullptr, -1}, {nullptr, -1}, {nullptr, -1},
                                         {nullptr, -1}, {nullptr, -1}, {nullptr, -1}};
// How many slots new controllers may fill; pad_open_all sets it and pad_close_all puts 2 back.
int g_slot_limit = 2;
// Set by controller-1 shoulder presses in pad_handle_event and cleared by the pad_take_ calls, so
// each press is acted on once.
int g_quick_save = 0;
int g_quick_load = 0;

// Frame numbers for player 1's built-in automation; 0 turns each part off.
uint32_t g_script_start = 0;
uint32_t g_script_right = 0;
uint64_t g_frame = 0;
int g_override_active = 0;
uint8_t g_override_bits = 0;

constexpr int KEY_COUNT = SDL_NUM_SCANCODES;
// Nonzero for a scancode whose press the host took; pad_keys hides such a key until it is seen up.
uint8_t g_held_back[KEY_COUNT];
const uint8_t* g_test_keys = nullptr;
int g_test_key_count = 0;

const uint8_t* host_keys(int* count) {
  if (g_test_keys) {
    *count = g_test_key_count;
    return g_test_keys;
  }
  return SDL_GetKeyboardState(count);
}

// The keyboard as the pads see it; a held-back key rejoins once it is up.
const uint8_t* pad_keys(int* count) {
  // Static, so every call overwrites the previous reading.
  static uint8_t seen[KEY_COUNT];
  int n = 0;
  const uint8_t* state = host_keys(&n);
  if (!state) n = 0;
  if (n > KEY_COUNT) n = KEY_COUNT;
  for (int i = 0; i < n; ++i) {
    // A key seen up clears its held-back flag here, so holding back ends only when a pad reading
    // sees the key released.
    if (!state[i]) g_held_back[i] = 0;
    seen[i] = state[i] && !g_held_back[i];
  }
  *count = n;
  return seen;
}

struct ChordBit {
  int button;
  uint16_t bit;
};
const ChordBit CHORDS[] = {{4, 1}, {8, 2}, {10, 4}, {11, 8}, {12, 16}, {13, 32}, {14, 64}, {0, 128}, {1, 256}, {2, 512}};

int sdl_button(void* user, int button) {
  return SDL_GameControllerGetButton(static_cast<SDL_GameController*>(user),
                                     static_cast<SDL_GameControllerButton>(button));
}
int sdl_axis(void* user, int axis) {
  return SDL_GameControllerGetAxis(static_cast<SDL_GameController*>(user), static_cast<SDL_GameControllerAxis>(axis));
}

}  // namespace

uint16_t pad_button_bit(uint32_t index) { return index < PAD_BUTTONS ? BUTTON_BITS[index] : 0; }
const char* pad_button_name(uint32_t index) { return index < PAD_BUTTONS ? BUTTON_NAMES[index] : "?"; }
int pad_button_index(const char* name) {
  for (int i = 0; i < PAD_BUTTONS; ++i)
    if (strcmp(name, BUTTON_NAMES[i]) == 0) return i;
  return -1;
}

void input_config_defaults() {
  memset(g_input_config, 0, sizeof g_input_config);
  for (int p = 0; p < INPUT_PLAYERS; ++p) {
    PlayerInputConfig& c = g_input_config[p];
    // Player 1 uses keyboard and controller (3), player 2 neither (0), and the others the
    // controller only (2). Only the first two players get default keys.
    c.device = p == 0 ? 3 : p == 1 ? 0 : 2;
    c.pad_type = 0;
    c.deadzone = 25;
    for (int b = 0; b < PAD_BUTTONS; ++b) {
      c.keys[b] = p < 2 ? DEFAULT_KEYS[p][b] : 0;
      c.pad_bindings[b] = {PAD_BIND_BUTTON, DEFAULT_PAD_BUTTONS[b], 0};
    }
  }
}

uint16_t input_keys_to_bits(const PlayerInputConfig& cfg, const uint8_t* key_state, int key_count) {
  uint16_t bits = 0;
  if (!key_state) return 0;
  for (int b = 0; b < PAD_BUTTONS; ++b) {
    int code = cfg.keys[b];
    // A scancode of 0, or one past the table SDL reports, is never read, so that button stays up.
    if (code >= 1 && code <= 511 && code < key_count && key_state[code]) bits |= BUTTON_BITS[b];
  }
  return bits;
}

uint16_t input_controller_to_bits(const PlayerInputConfig& cfg, ButtonReader button, AxisReader axis, void* user) {
  // Deadzone is a percentage of full axis travel. Example: 25 gives 25 * 32767 / 100 = 8191, so an
  // axis counts as pressed beyond plus or minus 8191.
  int d = cfg.deadzone < 0 ? 0 : cfg.deadzone > 100 ? 100 : cfg.deadzone;
  int t = d * 32767 / 100;
  uint16_t bits = 0;
  // Three-button pads read only the first eight bindings, Up through Start; X, Y, Z and Mode need
  // pad type 1.
  int count = cfg.pad_type == 1 ? 12 : 8;
  for (int b = 0; b < count; ++b) {
    const PadBinding& pb = cfg.pad_bindings[b];
    bool down = false;
    if (pb.kind == PAD_BIND_BUTTON) {
      down = button(user, pb.index) != 0;
    } else if (pb.kind == PAD_BIND_AXIS) {
      int v = axis(user, pb.index);
      down = pb.sign == -1 ? v < -t : v > t;
    }
    if (down) bits |= BUTTON_BITS[b];
  }
  // Axes 0 and 1 add direction bits on top of whatever the bindings say; negative values give Left
  // and Up.
  int lx = axis(user, 0);
  int ly = axis(user, 1);
  if (lx < -t) bits |= 4;
  if (lx > t) bits |= 8;
  if (ly < -t) bits |= 1;
  if (ly > t) bits |= 2;
  return bits;
}

void pad_open_all(int limit) {
  // 0 asks for the default of two slots, and larger values are capped at six. A negative limit
  // makes pad_open_controller open nothing.
  g_slot_limit = limit == 0 ? 2 : limit > INPUT_PLAYERS ? INPUT_PLAYERS : limit;
  int n = SDL_NumJoysticks();
  for (int i = 0; i < n; ++i)
    if (SDL_IsGameController(i)) pad_open_controller(i);
}

void pad_open_controller(int joystick_index) {
  if (g_slot_limit <= 0) return;
  int slot = -1;
  for (int s = 0; s < g_slot_limit; ++s) {
    if (!g_slots[s].handle) {
      slot = s;
      break;
    }
  }
  if (slot < 0) return;
  // The controller is opened before the duplicate check because its instance id is read from the
  // open handle. A controller that already has a slot is closed again, so an added event for a pad
  // that pad_open_all took does not fill a second slot.
  SDL_GameController* c = SDL_GameControllerOpen(joystick_index);
  if (!c) {
    fprintf(stderr, "[gamepad] SDL_GameControllerOpen(%d): %s\n", joystick_index, SDL_GetError());
    return;
  }
  SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  for (const ControllerSlot& s : g_slots) {
    if (s.handle && s.id == id) {
      SDL_GameControllerClose(c);
      return;
    }
  }
  g_slots[slot] = {c, id};
  const char* name = SDL_GameControllerName(c);
  fprintf(stderr, "[gamepad] P%d: %s\n", slot + 1, name ? name : "");
}

void pad_close_all() {
  for (ControllerSlot& s : g_slots) {
    if (s.handle) SDL_GameControllerClose(s.handle);
    s = {nullptr, -1};
  }
  g_quick_save = g_quick_load = 0;
  g_slot_limit = 2;
}

void pad_handle_event(const SDL_Event* e) {
  if (!e) return;
  switch (e->type) {
    case SDL_CONTROLLERDEVICEADDED:
      // Added events carry a device index; removal events carry the instance id stored in the
      // slot.
      if (SDL_IsGameController(e->cdevice.which)) pad_open_controller(e->cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      for (int s = 0; s < INPUT_PLAYERS; ++s) {
        if (g_slots[s].handle && g_slots[s].id == e->cdevice.which) {
          const char* name = SDL_GameControllerName(g_slots[s].handle);
          fprintf(stderr, "[gamepad] P%d removed: %s\n", s + 1, name ? name : "");
          SDL_GameControllerClose(g_slots[s].handle);
          g_slots[s] = {nullptr, -1};
        }
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      // Applies only to controller 1 as a three-button pad. Left shoulder asks for a quick save.
      // Right shoulder asks for a quick load only when Back is not held, since Back with right
      // shoulder is the save-slot chord.
      if (g_slots[0].handle && g_slots[0].id == e->cbutton.which && g_input_config[0].pad_type == 0) {
        if (e->cbutton.button == SDL_CONTROLLER_BUTTON_LEFTSHOULDER) g_quick_save = 1;
        if (e->cbutton.button == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER &&
            !SDL_GameControllerGetButton(g_slots[0].handle, SDL_CONTROLLER_BUTTON_BACK))
          g_quick_load = 1;
      }
      break;
    default:
      break;
  }
}

uint16_t pad_read_controller(uint32_t player) {
  if (player > 5 || !g_slots[player].handle) return 0;
  return input_controller_to_bits(g_input_config[player], sdl_button, sdl_axis, g_slots[player].handle);
}

int pad_controller_attached(uint32_t player) {
  if (player > 5 || !g_slots[player].handle) return 0;
  return SDL_GameControllerGetAttached(g_slots[player].handle) ? 1 : 0;
}

// Reads controller 1's buttons fresh on each call as the chord bits CHORDS assigns;
// host_chord_screen compares two such readings.
uint16_t pad_chord_bits() {
  SDL_GameController* c = g_slots[0].handle;
  if (!c) return 0;
  uint16_t bits = 0;
  for (const ChordBit& chord : CHORDS)
    if (SDL_GameControllerGetButton(c, static_cast<SDL_GameControllerButton>(chord.button))) bits |= chord.bit;
  return bits;
}

int pad_take_quick_save() {
  int v = g_quick_save;
  g_quick_save = 0;
  return v;
}
int pad_take_quick_load() {
  int v = g_quick_load;
  g_quick_load = 0;
  return v;
}

int pad_fast_forward_held() {
  if (!g_slots[0].handle || g_input_config[0].pad_type != 0) return 0;
  return SDL_GameControllerGetButton(g_slots[0].handle, SDL_CONTROLLER_BUTTON_BACK) ? 1 : 0;
}

void input_hold_back_keys() {
  int n = 0;
  const uint8_t* state = host_keys(&n);
  if (!state) return;
  if (n > KEY_COUNT) n = KEY_COUNT;
  for (int i = 0; i < n; ++i)
    if (state[i]) g_held_back[i] = 1;
}

void input_hold_back_hotkey(int scancode) {
  // Scancode 0 and values outside the table mark nothing, but the modifier keys below are still
  // held back.
  if (scancode > 0 && scancode < KEY_COUNT) g_held_back[scancode] = 1;
  int n = 0;
  const uint8_t* state = host_keys(&n);
  if (!state) return;
  // SDL numbers the modifier scancodes from left Ctrl to right GUI consecutively, so one loop
  // marks every modifier held with the hotkey.
  for (int i = SDL_SCANCODE_LCTRL; i <= SDL_SCANCODE_RGUI && i < n; ++i)
    if (state[i]) g_held_back[i] = 1;
}

void input_set_keyboard_state(const uint8_t* state, int count) {
  g_test_keys = state;
  g_test_key_count = count;
  memset(g_held_back, 0, sizeof g_held_back);
}

uint16_t input_read_keys_raw(uint32_t player) {
  if (player > 5) return 0;
  int count = 0;
  // Reads through pad_keys, so held-back keys are left out even from this raw reading.
  const uint8_t* state = pad_keys(&count);
  return input_keys_to_bits(g_input_config[player], state, count);
}

uint16_t input_read_player(uint32_t player) {
  if (player > 5) return 0;
  uint16_t bits = 0;
  if (g_input_config[player].device & 1) bits |= input_read_keys_raw(player);
  if (g_input_config[player].device & 2) bits |= pad_read_controller(player);
  return bits;
}

int input_player_active(uint32_t player) {
  if (player > 5) return 0;
  int32_t d = g_input_config[player].device;
  // A keyboard player counts as active at all times; a controller player counts only while its
  // controller is attached.
  if (d & 1) return 1;
  if (d & 2) return pad_controller_attached(player);
  return 0;
}

int input_player_enabled(uint32_t player) { return player <= 5 && g_input_config[player].device != 0; }

void input_set_script_frames(uint32_t script_start, uint32_t script_right) {
  g_script_start = script_start;
  g_script_right = script_right;
}
void input_set_frame(uint64_t frame) { g_frame = frame; }
void input_set_override(int active, uint8_t bits) {
  g_override_active = active;
  g_override_bits = bits;
}

void input_gather_pads(TickInput* out) {
  memset(out, 0, sizeof *out);
  out->six_button[0] = g_input_config[0].pad_type == 1;
  out->six_button[1] = g_input_config[1].pad_type == 1;

  // Built-in automation for player 1 (unsigned frame comparisons).
  const uint64_t f = g_frame;
  const uint64_t s = g_script_start;
  uint8_t automation = 0;
  // Example: with s = 100, Start (128) is held on frames 100 and 101, and A (64) on frames
  // 800-801, 850-851 and 900-901. Right (8) is held from g_script_right on.
  if (s != 0 && f >= s && f < s + 2) automation |= 128;
  if (s != 0 && ((f >= s + 700 && f < s + 702) || (f >= s + 750 && f < s + 752) || (f >= s + 800 && f < s + 802)))
    automation |= 64;
  if (g_script_right != 0 && f >= g_script_right) automation |= 8;

  uint16_t p1 = input_read_player(0);
  // The cast keeps only the low byte of player 1's reading; the X..Mode bits come back on the next
  // line, for six-button pads only.
  uint8_t low = static_cast<uint8_t>(input_script_held(0) | automation | (g_override_active ? g_override_bits : 0) |
                                     (p1 & 0xFF));
  out->pads[0] = low;
  if (g_input_config[0].pad_type == 1) out->pads[0] |= p1 & 0x0F00;

  uint16_t p2 = input_read_player(1);
  out->pads[1] = static_cast<uint8_t>(input_script_held(1) | (p2 & 0xFF));
  if (g_input_config[1].pad_type == 1) out->pads[1] |= p2 & 0x0F00;

  // Players 3 to 6 take the whole reading, with no six-button check.
  for (uint32_t p = 2; p < 6; ++p) out->pads[p] = input_read_player(p) | input_script_held(p);

  // A player counts as present when its device is active or the input script named it, so a
  // scripted player joins without a controller.
  for (uint32_t p = 0; p < 6; ++p)
    if (input_player_active(p) || input_script_names_player(p)) out->active_players |= 1u << p;
}
