// Every console's binding store forgotten, so that a test or a fuzz input
// starts from the files alone.
#pragma once

#include "gb_keys.h"
#include "keybinds.h"
#include "n64_input.h"
#include "nes_keybinds.h"
#include "pad_binds.h"
#include "psx_keybinds.h"

inline void forget_binding_stores() {
    pad_binds_clear_stores();
    psx_keybinds_forget();
    n64_input_forget();
    nes_keybinds_forget();
    gb_keys_forget();
    keybinds_forget();
}
