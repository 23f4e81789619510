// Instruction sequences that several player state handlers share word for
// word: the charged move on a button release, the water-line test and pin,
// a terrain table called through its offset words and the hurt test with its
// knock-back. Each writes the instructions that start at `pc`; the ones that
// call out answer true when the handler must end at once (the move changed
// the state and player_redispatch runs the new state's handler, or an unwind
// is in progress).
#pragma once
#include <cstdint>

#include "game/common/game_common.h"

// 32 bytes: a release of bit 5 or 6 tries the charged move; a changed state
// leaves through player_redispatch.
bool player_charged_move_check(uint32_t pc);

// 12 bytes: D0 = y pixel - 12 compared with the water line's pixel word. The
// caller's branch reads the flags: GT means below the line.
void player_surface_compare(uint32_t pc);

// 18 bytes: y = surface_level + 12.0, y_vel = 0.
void player_surface_pin(uint32_t pc);

// 22 bytes: D2 = 2 x the class word at `index_word`, then JSR to the target
// that the seven-word offset table at `table` names for it.
bool player_terrain_table_call(uint32_t pc, uint32_t index_word, uint32_t table);

// 14 bytes: player_hurt_test_full, and with the carry set the knock-back
// (player_knockback_5 or player_knockback_34).
bool player_hurt_then(uint32_t pc, uint32_t knockback);
