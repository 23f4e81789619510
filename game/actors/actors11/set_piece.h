// The fixed slots of the plane-B set piece and the anchor fields its pieces
// read and write by absolute address.
#pragma once
#include <cstdint>

#include "game/common/game_common.h"

namespace set_piece {

constexpr int ANCHOR = 4;          // set_piece_slot_4, $FFC200
constexpr int LEFT_PART = 8;       // $FFC400: left orbiting side part
constexpr int LEFT_LINK_END = 15;  // $FFC780
constexpr int RIGHT_PART = 16;     // $FFC800: right orbiting side part
constexpr int RIGHT_LINK_END = 21; // $FFCA80
constexpr int LEFT_PIECE1 = 22;    // $FFCB00
constexpr int LEFT_MAIN = 23;      // $FFCB80
constexpr int LEFT_PIECE2 = 24;    // $FFCC00
constexpr int RIGHT_PIECE1 = 25;   // $FFCC80
constexpr int RIGHT_MAIN = 26;     // $FFCD00
constexpr int RIGHT_PIECE2 = 27;   // $FFCD80
constexpr int LAST = RIGHT_PIECE2; // the set piece's slots run from ANCHOR to here
constexpr int TRIO_FIRST = 28;     // $FFCE00: the three type-73 objects of the end

static_assert(slot::address(ANCHOR) == ram::set_piece_slot_4);

constexpr uint32_t ANCHOR_X = ram::set_piece_slot_4 + obj::x.offset;
constexpr uint32_t ANCHOR_Y = ram::set_piece_slot_4 + obj::y.offset;
constexpr uint32_t ANCHOR_Y_VEL = ram::set_piece_slot_4 + obj::y_vel.offset;
constexpr uint32_t ANCHOR_EVENTS = ram::set_piece_slot_4 + obj::events.offset;  // the word with flags
constexpr uint32_t ANCHOR_FLAGS = ram::set_piece_slot_4 + obj::flags.offset;

constexpr uint16_t ANCHOR_TYPE = 285;
constexpr uint16_t LEFT_MAIN_TYPE = 342;
constexpr uint16_t RIGHT_MAIN_TYPE = 343;
constexpr uint16_t PIECE_TYPE = 87;
constexpr uint16_t CORE_TYPE = 341;
constexpr uint16_t SUCCESSOR_TYPE = 358;

// The main reaches piece 2's angle through the slot after its own.
constexpr int32_t PIECE2_ANGLE_FROM_MAIN = 128 + side_group::angle.offset;
}  // namespace set_piece

// jsr plane_draw_blocks_ff8000 / addq.w #1,2(a1) / rts, from `pc`: the end
// that the set piece's drawing states share (A0 = the block area).
inline void set_piece_draw_and_advance(uint32_t pc) {
  TR_JSR_L(pc, at::plane_draw_blocks_ff8000);  // +0 jsr plane_draw_blocks_ff8000
  op_addq_w(1, Fld(1, obj::state));           // +6 addq.w #1,2(a1)
  TR_RTS();                                   // +A rts
}
