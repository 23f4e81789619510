// The state dispatch of the actor handlers that keep a table of word offsets
// right after it: move.w 2(a1),d0 / add.w d0,d0 / move.w table(pc,d0.w),d0,
// then jmp table(pc,d0.w) to the answer.
#pragma once
#include <cstdint>

#include "game/common/game_common.h"

// D0.w = the state's table word; answers the state routine's address.
inline uint32_t state_table_target(uint32_t table) {
  op_move_w(Fld(1, obj::state), Dn(0));  // +0 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                // +4 add.w d0,d0
  op_move_w(PcTable(table, 0), Dn(0));   // +6 move.w table(pc,d0.w),d0
  return table + tr_sx16(tr_d(0));
}
