// Game controllers seen by the launcher itself (SDL game controllers).
#pragma once

#include <cstdint>

#include "launcher_types.h"

int launcher_poll_gamepads(GamepadInfo* out, int capacity, int read_gyro);
// A pad that is not open (LAUNCHER_PAD_NONE among them) reads as idle with
// no buttons held.
int launcher_gamepad_idle(int instance_id);
uint32_t launcher_gamepad_buttons(int instance_id);
void launcher_close_gamepads();
