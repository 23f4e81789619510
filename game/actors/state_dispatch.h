// The state dispatch of the actor handlers that keep a table of word offsets
// right after it: move.w 2(a1),d0 / add.w d0,d0 / move.w table(pc,d0.w),d0,
// then jmp table(pc,d0.w) to the answer.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "game/common/game_common.h"

// D0.w = the state's table word; answers the state routine's address.
inline uint32_t state_table_target(uint32_t table) {
  op_move_w(Fld(1, obj::state), Dn(0));  // +0 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                // +4 add.w d0,d0
  op_move_w(PcTable(table, 0), Dn(0));   // +6 move.w table(pc,d0.w),d0
  return table + tr_sx16(tr_d(0));
}

// move.w table(pc,d0.w),d0 / jmp table(pc,d0.w) on a doubled index in D0: a
// target the handler holds inline is answered for it to go on with; any
// other runs through the computed jump, and 0 tells the handler to return.
inline uint32_t table_jump(uint32_t table, std::initializer_list<uint32_t> inline_targets) {
  op_move_w(PcTable(table, 0), Dn(0));
  const uint32_t target = table + tr_sx16(tr_d(0));
  tr_charge(tr_cyc_jmp(EA_PCD8X));
  for (uint32_t t : inline_targets)
    if (t == target) return target;
  glue_hybrid_jmp(target);
  return 0;
}
