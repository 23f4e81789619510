// What the stage and terrain routines share: the dispatch by terrain kind
// through a word table that follows the dispatching code.
#pragma once
#include <cstdint>

#include "game/common/game_common.h"

// move.b d2,d0 / andi.w #$FF,d0 / add.w d0,d0 / move.w table(pc,d0.w),d0:
// D0.w = the table word of the kind in D2.b (16 bytes with the jump that
// follows; the table starts right after it). `pc` is the first instruction's
// address. Returns the handler's address.
inline uint32_t terrain_kind_target(uint32_t pc, uint32_t table) {
  (void)pc;
  op_move_b(Dn(2), Dn(0));              // pc+0  move.b d2,d0
  op_andi_w(0x00FF, Dn(0));             // pc+2  andi.w #$FF,d0
  op_add_w(Dn(0), Dn(0));               // pc+6  add.w d0,d0
  op_move_w(PcTable(table, 0), Dn(0));  // pc+8  move.w table(pc,d0.w),d0
  return table + tr_sx16(tr_d(0));
}
