// Nintendo 64 input.cfg: keyboard ("kb") and controller ("pad") bindings,
// 18 inputs with two slots each, one "<dev>.<input>.<slot>=<field>" line per
// bound slot.
#pragma once

#include <cstdint>

constexpr int N64_DEVICES = 2;  // 0 kb, 1 pad
constexpr int N64_INPUT_COUNT = 18;

extern const char* const N64_INPUT_NAMES[N64_INPUT_COUNT];

// type 0 unbound (value -1), 1 key, 2 button, 3 axis+, 4 axis-, 5 joystick
// button, 6 joystick axis+, 7 joystick axis-.
struct N64InputBinding {
    int32_t type;
    int32_t value;
};

// Null or empty path means "input.cfg".
void n64_input_load(const char* path);
void n64_input_reload(const char* path);
bool n64_input_save(const char* path);
void n64_input_get(const char* path, int device, int input, int slot, int* type, int* value);
void n64_input_set(const char* path, int device, int input, int slot, int type, int value);
void n64_input_reset_device(const char* path, int device);
void n64_binding_text(int type, int value, char* out, int size);
// The input.ini beside input.cfg that keeps per-gamepad overrides.
void n64_pad_binds_path(const char* cfg_path, char* out, int size);
void n64_input_forget();
