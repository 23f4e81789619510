// Slots and player words the scripted sequences write by absolute address.
#pragma once
#include "game/common/game_common.h"

namespace seq {

constexpr uint32_t PLAYER_MOVE_FLAGS = ram::player_flags + 1;  // bit 0: the player slot moves by velocity
constexpr uint16_t PLAYER_HELD = 30;                           // player state while a scene steers the slot
constexpr uint16_t PLAYER_SET_UP = 18;                         // player state the set-ups leave
constexpr uint16_t PROP_TYPE = 213;

// A slot field by absolute address.

}  // namespace seq
