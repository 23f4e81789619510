// Making a slot into a new object and freeing it again: the packed
// register description, its searching form, the type-99 spawners of the
// last slot, and the clears of the first 80 bytes.
#include "library.h"

VXM_ROUTINE(0x016138, obj_spawn_type99_flagged) {
  TR_BSR_S(0x016138, at::obj_spawn_type99);  // 016138 bsr.s $016142
  op_move_w(Imm(1), Fld(2, type99::mark));  // 01613A move.w #1,96(a2)
  TR_RTS();  // 016140 rts
}

VXM_ROUTINE(0x016142, obj_spawn_type99) {
  op_lea(AbsW(slot::address(slot::LAST)), 2);  // 016142 lea ($DF80).w,a2
  TR_JSR_L(0x016146, at::obj_clear_slot_a2);  // 016146 jsr ($0116B0).l
  op_andi_w(3, Dn(0));  // 01614C andi.w #3,d0
  op_move_w(Dn(0), Fld(2, type99::parameter));  // 016150 move.w d0,84(a2)
  op_move_w(Imm(99), Fld(2, obj::type));  // 016154 move.w #99,0(a2)
  TR_RTS();  // 01615A rts
}

VXM_ROUTINE(0x024CFA, obj_spawn_from_registers) {
  op_movem_store_l(0x00FF, PreDec(7));  // 024CFA movem.l d0-d7,-(a7)
  TR_JSR_L(0x024CFE, at::obj_find_free_slot_top);  // 024CFE jsr ($01400C).l
  op_movem_load_l(PostInc(7), 0x00FF);  // 024D04 movem.l (a7)+,d0-d7
  if (br(CC_CS)) TR_TAIL(at::obj_spawn_return, 0);  // 024D08 bcs.s $024D88
  TR_BRA(at::obj_init_from_registers);  // 024D0A bra.s $024D1C
}

VXM_ROUTINE(0x024D1C, obj_init_from_registers) {
  op_move_l(An(1), PreDec(7));  // 024D1C move.l a1,-(a7)
  op_movea_l(An(2), 1);  // 024D1E movea.l a2,a1
  TR_JSR_L(0x024D20, at::obj_clear_slot_a1);  // 024D20 jsr ($011666).l
  op_move_w(Dn(0), Fld(1, obj::frame));  // 024D26 move.w d0,22(a1)
  op_swap(0);  // 024D2A swap d0
  op_move_w(Dn(0), Disp(1, 0));  // 024D2C move.w d0,0(a1)
  op_move_w(Dn(1), Fld(1, obj::events));  // 024D30 move.w d1,38(a1)
  op_swap(1);  // 024D34 swap d1
  op_lsr_w(1, 1);  // 024D36 lsr.w #1,d1
  if (!br(CC_CC)) op_move_b(Imm(0xFF), Fld(1, obj::priority));  // 024D38 bcc.s $024D40 / 024D3A move.b #$FF,24(a1)
  op_lsr_w(1, 1);  // 024D40 lsr.w #1,d1
  if (!br(CC_CC)) op_move_b(Imm(1), Fld(1, obj::facing));  // 024D42 bcc.s $024D4A / 024D44 move.b #1,26(a1)
  op_lsr_w(1, 1);  // 024D4A lsr.w #1,d1
  if (!br(CC_CC)) op_move_b(Imm(1), Fld(1, obj::flip_v));  // 024D4C bcc.s $024D54 / 024D4E move.b #1,27(a1)
  op_lsr_w(1, 1);  // 024D54 lsr.w #1,d1
  if (!br(CC_CC)) op_move_b(Imm(1), Fld(1, obj::hidden));  // 024D56 bcc.s $024D5E / 024D58 move.b #1,28(a1)
  op_lsr_w(1, 1);  // 024D5E lsr.w #1,d1
  if (!br(CC_CC)) op_move_w(Dn(2), Fld(1, obj::x));  // 024D60 bcc.s $024D66 / 024D62 move.w d2,6(a1)
  op_lsr_w(1, 1);  // 024D66 lsr.w #1,d1
  if (!br(CC_CC)) op_move_w(Dn(3), Fld(1, obj::y));  // 024D68 bcc.s $024D6E / 024D6A move.w d3,10(a1)
  op_lsr_w(1, 1);  // 024D6E lsr.w #1,d1
  if (!br(CC_CC)) op_move_l(Dn(4), Fld(1, obj::x_vel));  // 024D70 bcc.s $024D76 / 024D72 move.l d4,14(a1)
  op_lsr_w(1, 1);  // 024D76 lsr.w #1,d1
  if (!br(CC_CC)) op_move_l(Dn(5), Fld(1, obj::y_vel));  // 024D78 bcc.s $024D7E / 024D7A move.l d5,18(a1)
  op_move_w(Dn(1), Fld(1, obj::timer));  // 024D7E move.w d1,80(a1)
  op_movea_l(PostInc(7), 1);  // 024D82 movea.l (a7)+,a1
  TR_BRA(at::obj_spawn_return);  // 024D84 bra.s $024D88
}

VXM_ROUTINE(0x024D88, obj_spawn_return) {
  TR_RTS();  // 024D88 rts
}

VXM_ROUTINE(0x036838, obj_clear_long_88) {
  op_clr_l(Disp(2, 88));  // 036838 clr.l 88(a2)
  TR_RTS();  // 03683C rts
}

VXM_ROUTINE(0x036932, obj_delete) {
  op_movea_l(An(1), 2);  // 036932 movea.l a1,a2
  TR_TAIL(at::obj_clear_a2, 0);  // falls into obj_clear_a2
}

VXM_ROUTINE(0x036934, obj_clear_a2) {
  op_lea(Disp(2, 80), 2);  // 036934 lea 80(a2),a2
  op_moveq(0, 0);  // 036938 moveq #0,d0
  op_moveq(0, 1);  // 03693A moveq #0,d1
  op_moveq(0, 2);  // 03693C moveq #0,d2
  op_moveq(0, 3);  // 03693E moveq #0,d3
  op_moveq(0, 4);  // 036940 moveq #0,d4
  op_moveq(0, 5);  // 036942 moveq #0,d5
  op_moveq(0, 6);  // 036944 moveq #0,d6
  op_moveq(0, 7);  // 036946 moveq #0,d7
  op_movem_store_l(0x00FF, PreDec(2));  // 036948 movem.l d0-d7,-(a2)
  op_movem_store_l(0x00FF, PreDec(2));  // 03694C movem.l d0-d7,-(a2)
  op_movem_store_l(0x000F, PreDec(2));  // 036950 movem.l d0-d3,-(a2)
  TR_RTS();  // 036954 rts
}

VXM_ROUTINE(0x036956, obj_clear_a2_keep) {
  op_move_l(An(2), PreDec(7));  // 036956 move.l a2,-(a7)
  TR_BSR_S(0x036958, at::obj_clear_a2);  // 036958 bsr.s $036934
  op_movea_l(PostInc(7), 2);  // 03695A movea.l (a7)+,a2
  TR_RTS();  // 03695C rts
}
