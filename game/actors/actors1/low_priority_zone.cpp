// The zone that draws the player behind the high-priority scenery until the
// player is 704 pixels past it.
#include "actors1_common.h"

VXM_ROUTINE(0x0150C2, actor_player_low_priority_zone) {
  op_tst_w(Fld(1, obj::state));                                   // 0150C2 tst.w 2(a1)
  if (!br(CC_NE)) {                                               // 0150C6 bne.s $0150D6
    op_clr_w(Fld(1, obj::events));                                // 0150C8 clr.w 38(a1)
    op_clr_b(AbsW(ram::player_priority));                         // 0150CC clr.b ($C018).w
    op_move_w(Imm(1), Fld(1, obj::state));                        // 0150D0 move.w #1,2(a1)
  }
  op_move_w(Fld(1, obj::x), Dn(0));                               // 0150D6 move.w 6(a1),d0
  op_addi_w(0x02C0, Dn(0));                                       // 0150DA addi.w #$2C0,d0
  op_cmp_w(AbsW(ram::player_x), Dn(0));                           // 0150DE cmp.w ($C006).w,d0
  if (br(CC_GT)) TR_RTS();                                        // 0150E2 bgt.s $0150F0
  op_move_b(Imm(0xFF), AbsW(ram::player_priority));               // 0150E4 move.b #$FF,($C018).w
  TR_JSR_L(0x0150EA, at::obj_clear_slot_a1);                      // 0150EA jsr obj_clear_slot_a1
  TR_RTS();                                                       // 0150F0 rts
}
