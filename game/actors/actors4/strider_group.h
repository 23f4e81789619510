// The strider's fixed slots and the stage work byte its master and legs
// share.
#pragma once
#include <cstdint>

#include "game/common/game_common.h"

namespace strider {
constexpr int LEG_A_SLOT = 3;      // $FFC180, the type-33 leg
constexpr int LEG_B_SLOT = 4;      // $FFC200, the type-34 leg
constexpr int PIECES_FIRST = 5;    // $FFC280-$FFC480, five type-46 pieces
constexpr int PIECE_COUNT = 5;
constexpr int MASTER_SLOT = 10;    // $FFC500
constexpr uint32_t MASTER = ram::strider_master_slot;
static_assert(slot::address(MASTER_SLOT) == MASTER);
constexpr uint32_t LEG_A = ram::set_piece_slot_3;
constexpr uint32_t LEG_B = ram::set_piece_slot_4;
constexpr uint32_t PIECES = ram::aimer_left_slot;
static_assert(slot::address(LEG_A_SLOT) == LEG_A && slot::address(LEG_B_SLOT) == LEG_B &&
              slot::address(PIECES_FIRST) == PIECES);

// stage_work_area byte 0: the edge the strider last left the screen at
// (1 right, 2 left), 0 once it has gone into the background.
constexpr uint32_t EXIT_SIDE = ram::power_on_timer;
constexpr uint8_t EXIT_RIGHT = 1;
constexpr uint8_t EXIT_LEFT = 2;

constexpr uint16_t TYPE_MASTER = 32;
constexpr uint16_t TYPE_LEG_A = 33;
constexpr uint16_t TYPE_LEG_B = 34;
constexpr uint16_t TYPE_DROP = 44;
constexpr uint16_t TYPE_PIECE = 46;
}  // namespace strider
