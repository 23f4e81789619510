// Game controllers seen by the launcher itself (SDL game controllers).
#pragma once

#include <cstdint>

#include "launcher_types.h"

int launcher_poll_gamepads(GamepadInfo* out, int capacity, int read_gyro);
int launcher_gamepad_idle(int instance_id);
uint32_t launcher_gamepad_buttons(int instance_id);
void launcher_close_gamepads();
