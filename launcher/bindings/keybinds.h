// Default keybinds file of platforms without a binding format of their own:
// two players' keyboard keys, sixteen rows each.
#pragma once

#include "launcher_types.h"

#include <cstddef>
#include <cstdint>

constexpr int KEYBINDS_ROW_COUNT = 16;
extern const char* const KEYBINDS_ROWS[KEYBINDS_ROW_COUNT];

// Reference path: "keybinds.ini" goes beside it when it has a directory,
// else into the working directory. Null: the working directory.
void keybinds_load(const char* reference_path);
void keybinds_save();
BindingCode keybinds_get_key(int player, int row);
void keybinds_set_key(int player, int row, BindingCode code);
void keybinds_reset_player(int player);
void keybinds_trim(char* text);
const BindingCode* keybinds_table();
int keybinds_count();
const char* keybinds_slot_name(int row);
uint32_t keybinds_snes_mask(const uint8_t* keyboard_state, int player);
int patch_kind(const uint8_t* bytes, size_t size);
// The path chosen by the last load ("" before any).
const char* keybinds_path();
void keybinds_forget();
