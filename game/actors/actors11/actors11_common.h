// What the eleventh actor subsystem's handlers share beyond the game's names.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "game/common/game_common.h"

// move.w table(pc,d0.w),d0 / jmp table(pc,d0.w) on a doubled state in D0: a
// target the handler holds inline is answered for it to go on with; any
// other runs through the dispatcher, and 0 tells the handler to return.
inline uint32_t state_jump(uint32_t table, std::initializer_list<uint32_t> inline_states) {
  op_move_w(PcTable(table, 0), Dn(0));
  const uint32_t target = table + tr_sx16(tr_d(0));
  tr_charge(tr_cyc_jmp(EA_PCD8X));
  for (uint32_t s : inline_states)
    if (s == target) return target;
  glue_hybrid_jmp(target);
  return 0;
}
