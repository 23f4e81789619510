// A state step that removes every object of types 184 and 185 and moves the
// running object on to its next state.
#include "actors1_common.h"

VXM_ROUTINE(0x0157CA, actor_purge_types_184_185) {
  op_lea(AbsW(slot::address(slot::POOL_FIRST)), 2);               // 0157CA lea ($C100).w,a2
  op_moveq(((slot::TABLE_END - slot::address(slot::POOL_FIRST)) >> 7) - 1, 0);  // 0157CE moveq #61,d0
  do {
    op_cmpi_w(184, Ind(2));                                       // 0157D0 cmpi.w #$B8,(a2)
    bool purge = br(CC_EQ);                                       // 0157D4 beq.s $0157DC
    if (!purge) {
      op_cmpi_w(185, Ind(2));                                     // 0157D6 cmpi.w #$B9,(a2)
      purge = !br(CC_NE);                                         // 0157DA bne.s $0157E6
    }
    if (purge) {
      op_move_l(Dn(0), PreDec(7));                                // 0157DC move.l d0,-(a7)
      TR_JSR_L(0x0157DE, at::obj_clear_a2_keep);                  // 0157DE jsr obj_clear_a2_keep
      op_move_l(PostInc(7), Dn(0));                               // 0157E4 move.l (a7)+,d0
    }
    op_lea(Disp(2, 128), 2);                                      // 0157E6 lea 128(a2),a2
  } while (op_dbf(0));                                            // 0157EA dbf d0,$0157D0
  op_addq_w(1, Fld(1, obj::state));                               // 0157EE addq.w #1,2(a1)
  TR_RTS();                                                       // 0157F2 rts
}
