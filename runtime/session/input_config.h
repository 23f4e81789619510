// Per-player input configuration and the controller slots.
#pragma once
#include <cstdint>

#include "runtime/session/tick.h"

constexpr int INPUT_PLAYERS = 6;
constexpr int PAD_BUTTONS = 12;

enum PadBindingKind : int32_t { PAD_BIND_NONE = 0, PAD_BIND_BUTTON = 1, PAD_BIND_AXIS = 2 };

struct PadBinding {
  int32_t kind;
  int32_t index;
  int32_t sign;  // axes: -1 pressed below the negative threshold, else above the positive one
};

// 51 signed 32-bit values, in this order.
struct PlayerInputConfig {
  int32_t device;    // bit 0 keyboard, bit 1 controller
  int32_t pad_type;  // 0 three-button, 1 six-button
  int32_t deadzone;  // percent, used clamped to 0..100
  int32_t keys[PAD_BUTTONS];  // SDL scancodes; outside 1..511 unbound
  PadBinding pad_bindings[PAD_BUTTONS];
};
static_assert(sizeof(PlayerInputConfig) == 51 * 4);

extern PlayerInputConfig g_input_config[INPUT_PLAYERS];

// Button order: Up, Down, Left, Right, A, B, C, Start, X, Y, Z, Mode.
uint16_t pad_button_bit(uint32_t index);
const char* pad_button_name(uint32_t index);
int pad_button_index(const char* name);  // -1 when unknown

void input_config_defaults();

// Pure readers, given the host state (tests call them directly).
using AxisReader = int (*)(void* user, int axis);
using ButtonReader = int (*)(void* user, int button);
uint16_t input_keys_to_bits(const PlayerInputConfig& cfg, const uint8_t* key_state, int key_count);
uint16_t input_controller_to_bits(const PlayerInputConfig& cfg, ButtonReader button, AxisReader axis, void* user);

// Controller slots (SDL game controllers) and the controller-1 services.
void pad_open_all(int limit);
void pad_open_controller(int joystick_index);
void pad_close_all();
void pad_handle_event(const union SDL_Event* event);
uint16_t pad_read_controller(uint32_t player);
int pad_controller_attached(uint32_t player);
uint16_t pad_chord_bits();
int pad_take_quick_save();
int pad_take_quick_load();
int pad_fast_forward_held();

// Every key down now reaches no pad until it is released: the runtime menu had
// the keyboard, and a key it took (Enter on "Resume game") is not the game's.
void input_hold_back_keys();
// The key (scancode) a host hotkey took, and every modifier key held with it,
// reach no pad until each is released: Alt+Enter is no Start press.
void input_hold_back_hotkey(int scancode);
// Tests: the keyboard state the readings use instead of SDL's (null for SDL's
// again); clears the keys held back.
void input_set_keyboard_state(const uint8_t* state, int count);

uint16_t input_read_player(uint32_t player);
int input_player_active(uint32_t player);
int input_player_enabled(uint32_t player);
uint16_t input_read_keys_raw(uint32_t player);

// Built-in automation and the developer link's override, read by the gathering.
void input_set_script_frames(uint32_t script_start, uint32_t script_right);
void input_set_frame(uint64_t frame);
void input_set_override(int active, uint8_t bits);

void input_gather_pads(TickInput* out);
