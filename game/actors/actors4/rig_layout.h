// The rig's fixed slots and the stage work words it keeps them in.
#pragma once
#include <cstdint>

#include "game/common/game_common.h"

namespace rig {

// The rig and its upper, middle and lower parts, in slots 15-18
// (ram::set_piece_slot_15, right_part_slot, set_piece_slot_17, rally_arm_left).
constexpr int RIG_SLOT = 15;

// Stage work longs: the four slot addresses, sign-extended ($FFFFC780...).
constexpr uint32_t SLOTS = ram::power_on_timer;  // $FF2800
constexpr uint32_t UPPER_SLOT = SLOTS + 4;
constexpr uint32_t MIDDLE_SLOT = SLOTS + 8;
constexpr uint32_t LOWER_SLOT = SLOTS + 12;
constexpr uint32_t BUTTON_TOGGLE = ram::setpiece_player_shift;  // $FF2810, word

constexpr uint16_t PART_TYPE_UPPER = 66;
// The middle part's jiggle: 2 px lower on one frame in four.
constexpr uint8_t JIGGLE_PIXELS = 2, JIGGLE_RELOAD = 3;
constexpr uint16_t PART_TYPE_END = 69;  // one past the lower part's type

}  // namespace rig
