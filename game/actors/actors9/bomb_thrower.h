// What the bomb-thrower set piece's routines share: its fixed slots, the
// thrower's field addresses the bombs reach absolutely, and the destroyed
// sequence's step dispatch, which the thrower's state table enters from
// outside the routine on every frame after the first.
#pragma once
#include <cstdint>

#include "game/common/game_common.h"

namespace bomb_thrower {

constexpr uint32_t THROWER = ram::thrower_slot;
constexpr uint32_t BARRIER = ram::barrier_slot;
constexpr uint16_t THROWER_TYPE = 133;
constexpr uint16_t BOMB_TYPE = 134;
constexpr uint16_t FLAME_TYPE = 135;
constexpr uint16_t BARRIER_TYPE = 87;
constexpr int16_t FLOOR_Y = 192;

constexpr uint32_t THROWER_STATE = THROWER + obj::state.offset;
constexpr uint32_t THROWER_SUBSTATE = THROWER + obj::substate.offset;
constexpr uint32_t THROWER_HP = THROWER + obj::hp.offset;
constexpr uint32_t THROWER_BOMB_HITTABLE = THROWER + thrower::bomb_hittable.offset;
constexpr uint32_t BARRIER_HIDDEN = BARRIER + obj::hidden.offset;

// The player slot's animation words: timer, delay, script.
constexpr uint32_t PLAYER_ANIM_TIMER = ram::player_anim;
constexpr uint32_t PLAYER_ANIM_SCRIPT = ram::player_anim + 4;
constexpr uint32_t PLAYER_FLAGS = ram::player_flags + 1;
constexpr uint32_t PLAYER_X_MIN = ram::player_limits;
constexpr uint32_t PLAYER_X_MAX = ram::player_limits + 2;

// The destroyed sequence from its substate dispatch ($0348E0) on; the
// image runs this part on the later frames, the entry on its first.
void thrower_destroyed_steps();

}  // namespace bomb_thrower
