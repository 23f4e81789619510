// Game controllers seen by the launcher itself (SDL game controllers).
#pragma once

#include <cstdint>

#include "launcher_types.h"

int launcher_poll_gamepads(GamepadInfo* out, int capacity, int read_gyro);
// A pad that is not open (LAUNCHER_PAD_NONE among them) reads as idle with
// no buttons held.
int launcher_gamepad_idle(int instance_id);
uint32_t launcher_gamepad_buttons(int instance_id);
// 1 when every open pad is idle (also when none is open).
int launcher_gamepads_all_idle();
void launcher_close_gamepads();

// What each open pad holds now (buttons down, sticks and triggers outside the
// idle band) is marked, so that a capture starting now can tell an input held
// since before it from a new one. Taking the next mark, or the pad closing,
// forgets the old one.
void launcher_gamepad_mark_held();
// For one input event of a pad: kind 1 is a button (value 1 down, 0 up),
// kind 2 an axis (value its position). Answers 1 when the input was held at
// the last mark and has not been let go since: the event belongs to the old
// hold and is not a new press. The event that lets it go (a button up, an
// axis back inside the idle band) clears its mark.
int launcher_gamepad_held_over(int instance_id, int kind, int index, int value);
// The buttons held now that were not held at the last mark.
uint32_t launcher_gamepad_new_buttons(int instance_id);
// 1 when the pad holds nothing besides what it held at the last mark (also
// when it is not open): all that was pressed since has been let go. A stick
// that rested beyond the idle band when a capture began keeps no one waiting.
int launcher_gamepad_settled(int instance_id);
// 1 when every open pad is settled.
int launcher_gamepads_all_settled();
