// Game Boy keyboard bindings: eight buttons with two keys each, kept as
// "keyboard.<button>.<slot>=key:<scancode>" lines in the runner's
// preferences file; every other line of that file is left as it was.
#pragma once

#include "launcher_types.h"

constexpr int GB_BUTTON_COUNT = 8;
extern const char* const GB_BUTTON_NAMES[GB_BUTTON_COUNT];

// Null path: table only, no file is read or written.
void gb_keys_load(const char* path);
void gb_keys_read(const char* path);
bool gb_keys_write(const char* path);
BindingCode gb_keys_get(const char* path, int button, int slot);
BindingCode gb_keys_get_primary(const char* path, int button);
void gb_keys_set(const char* path, int button, int slot, BindingCode code);
void gb_keys_set_primary(const char* path, int button, BindingCode code);
void gb_keys_reset(const char* path);
void gb_keys_forget();
