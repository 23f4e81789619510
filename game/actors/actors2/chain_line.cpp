// A chain of slots laid evenly on the straight line between two points, one
// more slot exactly on the end point, every slot with the line's angle.
#include "game/common/game_common.h"

VXM_ROUTINE(0x0188A6, actor_trail_entry_a) {
  op_movea_l(PostInc(0), 4);                                      // 0188A6 movea.l (a0)+,a4
  TR_TAIL(at::actor_chain_place_line, 0);                         // falls into $0188A8
}

VXM_ROUTINE(0x0188A8, actor_chain_place_line) {
  op_movem_store_w(0x000C, PreDec(7));                            // 0188A8 movem.w d2-d3,-(a7)
  TR_BSR_W(0x0188AC, at::actor_chain_line_angle);                 // 0188AC bsr.w actor_chain_line_angle
  TR_BSR_S(0x0188B0, at::actor_chain_spread);                     // 0188B0 bsr.s actor_chain_spread
  op_movem_load_w(PostInc(7), 0x000C);                            // 0188B2 movem.w (a7)+,d2-d3
  op_movea_l(An(4), 2);                                           // 0188B6 movea.l a4,a2
  op_adda_w(PostInc(0), 2);                                       // 0188B8 adda.w (a0)+,a2
  op_move_w(An(3), Fld(2, segment::angle));                       // 0188BA move.w a3,82(a2)
  op_move_w(Dn(2), Fld(2, obj::x));                               // 0188BE move.w d2,6(a2)
  op_move_w(Dn(3), Fld(2, obj::y));                               // 0188C2 move.w d3,10(a2)
  TR_RTS();                                                       // 0188C6 rts
}

// The steps are the quotients of the two differences by the count; the
// remainders are dropped, so the last segment may fall short of the end.
VXM_ROUTINE(0x0188F4, actor_chain_spread) {
  op_move_w(PostInc(0), Dn(7));                                   // 0188F4 move.w (a0)+,d7
  op_sub_w(Dn(0), Dn(2));                                         // 0188F6 sub.w d0,d2
  op_ext_l(2);                                                    // 0188F8 ext.l d2
  op_divs(Dn(7), 2);                                              // 0188FA divs d7,d2
  op_sub_w(Dn(1), Dn(3));                                         // 0188FC sub.w d1,d3
  op_ext_l(3);                                                    // 0188FE ext.l d3
  op_divs(Dn(7), 3);                                              // 018900 divs d7,d3
  op_subq_w(1, Dn(7));                                            // 018902 subq.w #1,d7
  do {
    op_movea_l(An(4), 2);                                         // 018904 movea.l a4,a2
    op_adda_w(PostInc(0), 2);                                     // 018906 adda.w (a0)+,a2
    op_add_w(Dn(2), Dn(0));                                       // 018908 add.w d2,d0
    op_add_w(Dn(3), Dn(1));                                       // 01890A add.w d3,d1
    op_move_w(An(3), Fld(2, segment::angle));                     // 01890C move.w a3,82(a2)
    op_move_w(Dn(0), Fld(2, obj::x));                             // 018910 move.w d0,6(a2)
    op_move_w(Dn(1), Fld(2, obj::y));                             // 018914 move.w d1,10(a2)
  } while (op_dbf(7));                                            // 018918 dbf d7,$018904
  TR_RTS();                                                       // 01891C rts
}

// The coordinates are biased by $4000 so that -$4000..$3FFF compare as
// unsigned words in the direction lookup.
VXM_ROUTINE(0x018990, actor_chain_line_angle) {
  op_movem_store_l(0x57FC, PreDec(7));                   // 018990 movem.l d2-d7/a0-a2/a4/a6,-(a7)
  op_move_w(Dn(0), Dn(6));                                        // 018994 move.w d0,d6
  op_addi_w(0x4000, Dn(6));                                       // 018996 addi.w #$4000,d6
  op_move_w(Dn(1), Dn(7));                                        // 01899A move.w d1,d7
  op_addi_w(0x4000, Dn(7));                                       // 01899C addi.w #$4000,d7
  op_move_w(Dn(2), Dn(4));                                        // 0189A0 move.w d2,d4
  op_addi_w(0x4000, Dn(4));                                       // 0189A2 addi.w #$4000,d4
  op_move_w(Dn(3), Dn(5));                                        // 0189A6 move.w d3,d5
  op_addi_w(0x4000, Dn(5));                                       // 0189A8 addi.w #$4000,d5
  TR_JSR_W(0x0189AC, at::math_direction);                         // 0189AC jsr ($0CB4).w
  op_neg_w(Dn(4));                                                // 0189B0 neg.w d4
  op_addi_w(16, Dn(4));                                           // 0189B2 addi.w #16,d4
  op_add_w(Dn(4), Dn(4));                                         // 0189B6 add.w d4,d4
  op_add_w(Dn(4), Dn(4));                                         // 0189B8 add.w d4,d4
  op_movea_w(Dn(4), 3);                                           // 0189BA movea.w d4,a3
  op_movem_load_l(PostInc(7), 0x57FC);                            // 0189BC movem.l (a7)+,d2-d7/a0-a2/a4/a6
  TR_RTS();                                                       // 0189C0 rts
}
