// Effect objects in a slot the caller found: the moving type-85 effect from
// registers or a 14-byte effect record, and the stationary type-88
// animation that deletes itself after its lifetime.
#include "library.h"

VXM_ROUTINE(0x03689E, obj_spawn_effect_from_record) {
  op_movem_store_l(0x1870, PreDec(7));  // 03689E movem.l d4-d6/a3-a4,-(a7)
  op_move_l(PostInc(3), Dn(4));  // 0368A2 move.l (a3)+,d4
  op_move_l(PostInc(3), Dn(5));  // 0368A4 move.l (a3)+,d5
  op_movea_l(PostInc(3), 4);  // 0368A6 movea.l (a3)+,a4
  op_move_w(PostInc(3), Dn(6));  // 0368A8 move.w (a3)+,d6
  TR_BSR_S(0x0368AA, at::obj_make_effect);  // 0368AA bsr.s $0368B6
  op_movem_load_l(PostInc(7), 0x1870);  // 0368AC movem.l (a7)+,d4-d6/a3-a4
  TR_RTS();  // 0368B0 rts
}

VXM_ROUTINE(0x0368B2, obj_make_effect_mirrored) {
  op_neg_l(Dn(4));  // 0368B2 neg.l d4
  op_neg_l(Dn(5));  // 0368B4 neg.l d5
  TR_TAIL(at::obj_make_effect, 0);  // falls into obj_make_effect
}

VXM_ROUTINE(0x0368B6, obj_make_effect) {
  op_move_l(Dn(4), Fld(2, effect85::arg_a));  // 0368B6 move.l d4,84(a2)
  op_move_l(Dn(5), Fld(2, effect85::arg_b));  // 0368BA move.l d5,88(a2)
  op_move_w(Imm(85), Ind(2));  // 0368BE move.w #85,(a2)
  op_clr_l(Fld(2, obj::state));  // 0368C2 clr.l 2(a2)
  op_move_l(Dn(0), Fld(2, obj::x));  // 0368C6 move.l d0,6(a2)
  op_move_l(Dn(1), Fld(2, obj::y));  // 0368CA move.l d1,10(a2)
  op_move_l(Dn(2), Fld(2, obj::x_vel));  // 0368CE move.l d2,14(a2)
  op_move_l(Dn(3), Fld(2, obj::y_vel));  // 0368D2 move.l d3,18(a2)
  op_move_b(Imm(0xFF), Fld(2, obj::priority));  // 0368D6 move.b #$FF,24(a2)
  op_clr_w(Fld(2, obj::facing));  // 0368DC clr.w 26(a2)
  op_clr_b(Fld(2, obj::hidden));  // 0368E0 clr.b 28(a2)
  op_clr_l(Fld(2, obj::anim_timer));  // 0368E4 clr.l 30(a2)
  op_move_l(An(4), Fld(2, obj::anim_script));  // 0368E8 move.l a4,34(a2)
  op_move_w(Dn(6), Fld(2, obj::timer));  // 0368EC move.w d6,80(a2)
  op_move_w(Dn(6), Fld(2, effect85::timer_start));  // 0368F0 move.w d6,82(a2)
  op_move_w(Imm(3), Fld(2, obj::events));  // 0368F4 move.w #3,38(a2)
  TR_RTS();  // 0368FA rts
}

VXM_ROUTINE(0x0368FC, obj_spawn_type88) {
  op_movem_store_l(0x0807, PreDec(7));  // 0368FC movem.l d0-d2/a3,-(a7)
  TR_BSR_S(0x036900, at::obj_clear_a2_keep);  // 036900 bsr.s $036956
  op_movem_load_l(PostInc(7), 0x0807);  // 036902 movem.l (a7)+,d0-d2/a3
  op_move_w(Imm(88), Disp(2, 0));  // 036906 move.w #88,0(a2)
  op_move_w(Dn(0), Fld(2, obj::x));  // 03690C move.w d0,6(a2)
  op_move_w(Dn(1), Fld(2, obj::y));  // 036910 move.w d1,10(a2)
  op_move_b(Imm(0xFF), Fld(2, obj::priority));  // 036914 move.b #$FF,24(a2)
  op_move_l(An(3), Fld(2, obj::anim_script));  // 03691A move.l a3,34(a2)
  op_move_w(Dn(2), Fld(2, obj::timer));  // 03691E move.w d2,80(a2)
  TR_RTS();  // 036922 rts
}

VXM_ROUTINE(0x036924, obj_type88_update) {
  op_subq_w(1, Fld(1, obj::timer));  // 036924 subq.w #1,80(a1)
  if (!br(CC_PL)) TR_JMP_L(at::obj_delete);  // 036928 bpl.s $036930 / 03692A jmp ($036932).l
  TR_RTS();  // 036930 rts
}
