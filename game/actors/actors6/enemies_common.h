// What the skimmer, floater, swooper, drifter, clinger and debris trigger
// handlers share: their state jumps through word tables after the code.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "game/actors/state_dispatch.h"
#include "game/common/game_common.h"

// The table jump after move.w field(a1),d0 / add.w d0,d0 (the state or
// substate).
inline uint32_t enemy_field_jump(SlotField field, uint32_t table, std::initializer_list<uint32_t> inline_targets) {
  op_move_w(Fld(1, field), Dn(0));
  op_add_w(Dn(0), Dn(0));
  return table_jump(table, inline_targets);
}

// The work words at the start of stage_work_area.
namespace stage_work {
constexpr uint32_t BASE = ram::power_on_timer;  // $FF2800, also stage_work_area
}
