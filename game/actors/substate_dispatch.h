// The substate dispatch of the set pieces whose steps sit behind a word
// table right after it.
#pragma once
#include <cstdint>

#include "game/common/game_common.h"

// move.w 4(a1),d0 / add.w d0,d0 / move.w table(pc,d0.w),d0 / jmp table(pc,d0.w).
inline void jump_by_substate(uint32_t table) {
  op_move_w(Fld(1, obj::substate), Dn(0));  // +0 move.w 4(a1),d0
  op_add_w(Dn(0), Dn(0));                   // +4 add.w d0,d0
  op_move_w(PcTable(table, 0), Dn(0));      // +6 move.w table(pc,d0.w),d0
  tr_charge(tr_cyc_jmp(EA_PCD8X));          // +10 jmp table(pc,d0.w)
  glue_hybrid_jmp(table + tr_sx16(tr_d(0)));
}
