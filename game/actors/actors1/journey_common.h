// What the journey handlers (lifters, departure cutscene) share: the state
// dispatch through a word table right behind it.
#pragma once
#include "actors1_common.h"

// move.w 2(a1),d0 / add.w d0,d0 / move.w table(pc,d0.w),d0 / jmp table(pc,d0.w),
// the table at base + 14.
inline void dispatch_by_state(uint32_t base, uint32_t table) {
  op_move_w(Fld(1, obj::state), Dn(0));                       // +00 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                     // +04 add.w d0,d0
  op_move_w(PcIdx(base + 8, tr_ext(0, false, 0x06)), Dn(0));  // +06 move.w table(pc,d0.w),d0
  TR_JMP_COMPUTED(table + tr_sx16(tr_d(0)), tr_cyc_jmp(EA_PCD8X));  // +0A jmp table(pc,d0.w)
}
