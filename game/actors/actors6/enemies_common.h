// What the skimmer, floater, swooper, drifter, clinger and debris trigger
// handlers share: their state jumps through word tables after the code.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "game/common/game_common.h"

// move.w table(pc,d0.w),d0 / jmp table(pc,d0.w) on a doubled index in D0: a
// target the handler holds inline is answered for it to go on with; any
// other runs through the computed jump, and 0 tells the handler to return.
inline uint32_t enemy_table_jump(uint32_t table, std::initializer_list<uint32_t> inline_targets) {
  op_move_w(PcTable(table, 0), Dn(0));
  const uint32_t target = table + tr_sx16(tr_d(0));
  tr_charge(tr_cyc_jmp(EA_PCD8X));
  for (uint32_t t : inline_targets)
    if (t == target) return target;
  glue_hybrid_jmp(target);
  return 0;
}

// The same after move.w field(a1),d0 / add.w d0,d0 (the state or substate).
inline uint32_t enemy_field_jump(SlotField field, uint32_t table, std::initializer_list<uint32_t> inline_targets) {
  op_move_w(Fld(1, field), Dn(0));
  op_add_w(Dn(0), Dn(0));
  return enemy_table_jump(table, inline_targets);
}

// The work words at the start of stage_work_area.
namespace stage_work {
constexpr uint32_t BASE = ram::power_on_timer;  // $FF2800, also stage_work_area
}
