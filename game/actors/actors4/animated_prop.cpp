// A prop that only plays its animation: set up once, then left to the object
// manager, which animates, moves and culls it.
#include "game/common/game_common.h"

namespace {
constexpr uint16_t MOVED_AND_CULLED = 3;  // events 0, flags bits 0 and 1
constexpr uint16_t PROP_TIMER = 16;
}  // namespace

VXM_ROUTINE(0x021A3C, actor_animated_prop) {
  op_tst_w(Fld(1, obj::state));                                               // 021A3C tst.w 2(a1)
  if (br(CC_NE)) TR_RTS();                                                    // 021A40 bne.s $021A68 / 021A68 rts
  op_move_w(Imm(MOVED_AND_CULLED), Fld(1, obj::events));                      // 021A42 move.w #3,38(a1)
  op_move_b(Imm(0xFF), Fld(1, obj::priority));                                // 021A48 move.b #$FF,24(a1)
  op_move_l(Imm(rom::ANIMATED_PROP_ANIMATION), Fld(1, obj::anim_script));     // 021A4E move.l #$021A70,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                          // 021A56 clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                                          // 021A5A clr.w 32(a1)
  op_move_w(Imm(PROP_TIMER), Fld(1, obj::timer));                             // 021A5E move.w #16,80(a1)
  op_addq_w(1, Fld(1, obj::state));                                           // 021A64 addq.w #1,2(a1)
  TR_RTS();                                                                   // 021A68 rts
}
