// What the first actor subsystem's handlers share beyond the game's names.
#pragma once
#include <cstdint>

#include "game/common/game_common.h"

// The effect and attack-object init routines: type, state 0, events and flags
// 0 then bit 0, timer 0, the player's priority, the script, no animation
// delay and no velocity; they leave every other field as the slot held it.
inline void init_effect(uint16_t type, uint32_t script) {
  op_move_w(Imm(type), Ind(2));                                   // +00 move.w #type,(a2)
  op_clr_w(Fld(2, obj::state));                                   // +04 clr.w 2(a2)
  op_clr_w(Fld(2, obj::events));                                  // +08 clr.w 38(a2)
  op_bset(Imm(0), Fld(2, obj::flags));                            // +0C bset #0,39(a2)
  op_clr_w(Fld(2, obj::timer));                                   // +12 clr.w 80(a2)
  op_move_b(AbsW(ram::player_priority), Fld(2, obj::priority));   // +16 move.b ($C018).w,24(a2)
  op_move_l(Imm(script), Fld(2, obj::anim_script));               // +1C move.l #script,34(a2)
  op_clr_w(Fld(2, obj::anim_timer));                              // +24 clr.w 30(a2)
  op_clr_w(Fld(2, obj::anim_delay));                              // +28 clr.w 32(a2)
  op_clr_l(Fld(2, obj::x_vel));                                   // +2C clr.l 14(a2)
  op_clr_l(Fld(2, obj::y_vel));                                   // +30 clr.l 18(a2)
}

