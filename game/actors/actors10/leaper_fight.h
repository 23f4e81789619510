// What the leaper's fight routines share: the ground line, the fight's
// gravity, the state every attack and hit reaction returns to, and the
// substate dispatch of the routines that keep a word-offset table after it.
#pragma once
#include <cstdint>

#include "game/common/game_common.h"

namespace leaper_fight {
constexpr uint16_t GROUND_LINE = 960;      // whole pixels
constexpr uint32_t GROUND_Y = 0x03C00000;  // 960.0
constexpr uint32_t GRAVITY = 0x6000;       // 0.375 a frame
constexpr uint16_t HUB_STATE = 19;         // where each attack and reaction ends
}  // namespace leaper_fight

// move.w 4(a1),d0 / add.w d0,d0 / move.w table(pc,d0.w),d0: answers the
// substate routine's address for the jmp table(pc,d0.w) that follows.
inline uint32_t substate_table_target(uint32_t table) {
  op_move_w(Fld(1, obj::substate), Dn(0));  // +0 move.w 4(a1),d0
  op_add_w(Dn(0), Dn(0));                   // +4 add.w d0,d0
  op_move_w(PcTable(table, 0), Dn(0));      // +6 move.w table(pc,d0.w),d0
  return (table + tr_sx16(tr_d(0))) & 0xFFFFFF;
}
