// PlayStation keyboard keybinds (five players, 24 inputs, a primary and an
// alternate key each) and the blank memory-card image writer.
#pragma once

#include "launcher_types.h"

constexpr int PSX_KEY_PLAYERS = 5;
constexpr int PSX_KEY_INPUT_COUNT = 24;
constexpr int PSX_MEMCARD_BYTES = 131072;

extern const char* const PSX_KEY_INPUTS[PSX_KEY_INPUT_COUNT];

// Key names to codes: SDL's names, then a few aliases ("lshift", "esc",
// "mouse1".."mouse5", "lmb"...); anything else 0.
BindingCode psx_key_from_name(const char* text);
// Key text as written: "Mouse1".."Mouse5", SDL's scancode name, or "None".
void psx_key_text(BindingCode code, char* out, int size);

// Null or empty path means "keybinds.ini". Players 0..4, inputs 0..23.
void psx_keybinds_load(const char* path);
bool psx_keybinds_save(const char* path);
BindingCode psx_keybinds_get(const char* path, int player, int input, int which);
BindingCode psx_keybinds_get_key(const char* path, int player, int input);
void psx_keybinds_set(const char* path, int player, int input, int which, BindingCode code);
void psx_keybinds_set_key(const char* path, int player, int input, BindingCode code);
void psx_keybinds_write(const char* path);
void psx_keybinds_reset_player(const char* path, int player);
// Forgets the loaded state (tests, launcher teardown).
void psx_keybinds_forget();

// Writes a blank formatted memory card image; 0 on success, -1 on failure.
int launcher_write_blank_memcard(const char* path);
// Builds the same image into out (PSX_MEMCARD_BYTES bytes).
void psx_build_blank_memcard(unsigned char* out);
