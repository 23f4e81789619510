// The debris that rains over the closing screens: the registers of
// obj_spawn_debris for one drop every fourth frame, 160 pixels right of the
// object and `below` pixels under it, scattered by random offsets masked
// with `spread`, without velocity. The caller's JSR follows, 26 bytes after
// the first instruction.
#pragma once
#include <cstdint>

#include "game/common/game_common.h"

inline void closing_screen_rain_registers(uint16_t below, uint16_t spread, uint16_t type) {
  op_moveq(3, 0);                  // +00 moveq #3,d0
  op_move_w(Imm(160), Dn(2));      // +02 move.w #160,d2
  op_move_w(Imm(below), Dn(3));    // +06 move.w #below,d3
  op_moveq(0, 4);                  // +0A moveq #0,d4
  op_moveq(0, 5);                  // +0C moveq #0,d5
  op_move_w(Imm(spread), Dn(6));   // +0E move.w #spread,d6
  op_move_w(Imm(spread), Dn(7));   // +12 move.w #spread,d7
  op_movea_w(Imm(type), 3);        // +16 movea.w #type,a3
}
