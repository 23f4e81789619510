// Child objects set loose from an actor in the first free effect slot: the
// attached type-23 child, the type-24 object launched upward, the type-21
// object that decelerates and blinks out, and their per-frame routines.
#include "library.h"

VXM_ROUTINE(0x036462, obj_spawn_type23_child) {
  TR_BSR_W(0x036462, at::obj_find_free_effect_slot);  // 036462 bsr.w $0369B6
  if (br(CC_CS)) TR_RTS();  // 036466 bcs.s $0364E4
  op_move_w(Imm(23), Ind(2));  // 036468 move.w #23,(a2)
  op_clr_l(Fld(2, obj::state));  // 03646C clr.l 2(a2)
  op_move_l(Fld(1, obj::x), Fld(2, obj::x));  // 036470 move.l 6(a1),6(a2)
  op_move_l(Fld(1, obj::y), Fld(2, obj::y));  // 036476 move.l 10(a1),10(a2)
  op_andi_w(0xFFFC, Fld(2, obj::events));  // 03647C andi.w #$FFFC,38(a2)
  op_clr_l(Fld(2, obj::anim_timer));  // 036482 clr.l 30(a2)
  op_move_l(Imm(rom::TYPE23_CHILD_ANIMATION), Fld(2, obj::anim_script));  // 036486 move.l #$03652C,34(a2)
  op_move_b(Imm(0xFF), Fld(2, obj::priority));  // 03648E move.b #$FF,24(a2)
  op_move_w(Imm(12), Fld(2, obj::substate));  // 036494 move.w #12,4(a2)
  op_bset(Imm(1), Fld(2, obj::flags));  // 03649A bset #1,39(a2)
  op_move_l(An(1), Fld(2, child23::parent));  // 0364A0 move.l a1,80(a2)
  op_move_l(Imm(0x0000E800), Fld(2, child23::accel_x));  // 0364A4 move.l #$0000E800,84(a2)
  op_move_l(Imm(0xFFFF2C00), Fld(2, child23::accel_y));  // 0364AC move.l #$FFFF2C00,88(a2)
  op_clr_b(Fld(2, obj::facing));  // 0364B4 clr.b 26(a2)
  op_tst_b(Dn(5));  // 0364B8 tst.b d5
  if (!br(CC_EQ)) {  // 0364BA beq.s $0364D4
    op_move_l(Imm(0xFFFF1800), Fld(2, child23::accel_x));  // 0364BC move.l #$FFFF1800,84(a2)
    op_move_l(Imm(0xFFFF2C00), Fld(2, child23::accel_y));  // 0364C4 move.l #$FFFF2C00,88(a2)
    op_neg_w(Dn(6));  // 0364CC neg.w d6
    op_move_b(Imm(1), Fld(2, obj::facing));  // 0364CE move.b #1,26(a2)
  }
  op_move_w(Dn(6), Fld(2, obj::x_vel));  // 0364D4 move.w d6,14(a2)
  op_clr_w(Disp(2, 16));  // 0364D8 clr.w 16(a2)
  op_move_w(Dn(7), Fld(2, obj::y_vel));  // 0364DC move.w d7,18(a2)
  op_clr_w(Disp(2, 20));  // 0364E0 clr.w 20(a2)
  TR_RTS();  // 0364E4 rts
}

VXM_ROUTINE(0x0364E6, obj_type23_child_update) {
  op_movea_l(Fld(1, child23::parent), 0);  // 0364E6 movea.l 80(a1),a0
  op_cmpi_w(1, Ind(0));  // 0364EA cmpi.w #1,(a0)
  bool parent_gone = br(CC_LS);  // 0364EE bls.s $0364F6
  if (!parent_gone) {
    op_subq_w(1, Fld(1, obj::substate));  // 0364F0 subq.w #1,4(a1)
    parent_gone = !br(CC_NE);  // 0364F4 bne.s $0364FE
  }
  if (parent_gone) {
    op_clr_w(Disp(1, 0));  // 0364F6 clr.w 0(a1)
    op_clr_l(Fld(1, obj::state));  // 0364FA clr.l 2(a1)
  }
  op_move_l(Fld(0, obj::x), Fld(1, obj::x));  // 0364FE move.l 6(a0),6(a1)
  op_move_l(Fld(0, obj::y), Fld(1, obj::y));  // 036504 move.l 10(a0),10(a1)
  op_move_l(Fld(1, obj::x_vel), Dn(0));  // 03650A move.l 14(a1),d0
  op_add_l(Fld(1, child23::accel_x), Dn(0));  // 03650E add.l 84(a1),d0
  op_move_l(Fld(1, obj::y_vel), Dn(1));  // 036512 move.l 18(a1),d1
  op_add_l(Fld(1, child23::accel_y), Dn(1));  // 036516 add.l 88(a1),d1
  op_move_l(Dn(0), Fld(1, obj::x_vel));  // 03651A move.l d0,14(a1)
  op_move_l(Dn(1), Fld(1, obj::y_vel));  // 03651E move.l d1,18(a1)
  op_add_l(Dn(0), Fld(1, obj::x));  // 036522 add.l d0,6(a1)
  op_add_l(Dn(1), Fld(1, obj::y));  // 036526 add.l d1,10(a1)
  TR_RTS();  // 03652A rts
}

VXM_ROUTINE(0x036530, obj_spawn_type24) {
  TR_JSR_L(0x036530, at::obj_find_free_effect_slot);  // 036530 jsr ($0369B6).l
  if (br(CC_CS)) TR_RTS();  // 036536 bcs.s $0365A0
  op_move_w(Imm(24), Disp(2, 0));  // 036538 move.w #24,0(a2)
  op_clr_l(Fld(2, obj::state));  // 03653E clr.l 2(a2)
  op_move_l(Fld(1, obj::x), Fld(2, obj::x));  // 036542 move.l 6(a1),6(a2)
  op_move_l(Fld(1, obj::y), Fld(2, obj::y));  // 036548 move.l 10(a1),10(a2)
  op_andi_w(0xFFFC, Fld(2, obj::events));  // 03654E andi.w #$FFFC,38(a2)
  op_clr_l(Fld(2, obj::anim_timer));  // 036554 clr.l 30(a2)
  op_move_l(Imm(at::obj_stray_0365aa), Fld(2, obj::anim_script));  // 036558 move.l #$0365AA,34(a2)
  op_move_b(Imm(0xFF), Fld(2, obj::priority));  // 036560 move.b #$FF,24(a2)
  op_move_w(Imm(3), Fld(2, obj::events));  // 036566 move.w #3,38(a2)
  op_move_w(Dn(7), Dn(1));  // 03656C move.w d7,d1
  op_andi_w(1, Dn(1));  // 03656E andi.w #1,d1
  op_add_w(Dn(1), Dn(1));  // 036572 add.w d1,d1
  op_add_w(Dn(1), Dn(1));  // 036574 add.w d1,d1
  op_move_l(PcTable(rom::TYPE24_ANIMATION_TABLE, 1), Dn(1));  // 036576 move.l $0365A2(pc,d1.w),d1
  op_move_l(Dn(1), Fld(2, obj::anim_script));  // 03657A move.l d1,34(a2)
  op_move_l(Imm(0x00018000), Dn(4));  // 03657E move.l #$00018000,d4
  op_btst(Imm(0), Dn(7));  // 036584 btst #0,d7
  if (!br(CC_NE)) op_neg_l(Dn(4));  // 036588 bne.s $03658C / 03658A neg.l d4
  op_move_l(Imm(0xFFF94000), Dn(5));  // 03658C move.l #$FFF94000,d5
  op_subi_l(0x6000, Dn(5));  // 036592 subi.l #$6000,d5
  op_move_l(Dn(4), Fld(2, obj::x_vel));  // 036598 move.l d4,14(a2)
  op_move_l(Dn(5), Fld(2, obj::y_vel));  // 03659C move.l d5,18(a2)
  TR_RTS();  // 0365A0 rts
}

// Two entries inside the data after the type-24 animation table; never run.
VXM_ROUTINE(0x0365AA, obj_stray_0365aa) {
  op_ori_b(0x60, Dn(0));  // 0365AA ori.b #$60,d0
  TR_TAIL(at::obj_stray_0365ae, 0);  // falls into $0365AE
}

VXM_ROUTINE(0x0365AE, obj_stray_0365ae) {
  op_ori_b(0x61, Dn(0));  // 0365AE ori.b #$61,d0
  TR_TAIL(at::obj_fall_and_blink, 0);  // falls into obj_fall_and_blink
}

VXM_ROUTINE(0x036744, obj_spawn_type21_from_actor) {
  TR_BSR_W(0x036744, at::obj_find_free_effect_slot);  // 036744 bsr.w $0369B6
  if (br(CC_CS)) TR_RTS();  // 036748 bcs.s $0367BA
  op_move_w(Imm(21), Ind(2));  // 03674A move.w #21,(a2)
  op_clr_l(Fld(2, obj::state));  // 03674E clr.l 2(a2)
  op_move_l(Fld(1, obj::x), Fld(2, obj::x));  // 036752 move.l 6(a1),6(a2)
  op_move_l(Fld(1, obj::y), Fld(2, obj::y));  // 036758 move.l 10(a1),10(a2)
  op_andi_w(0xFFFC, Fld(2, obj::events));  // 03675E andi.w #$FFFC,38(a2)
  op_clr_l(Fld(2, obj::anim_timer));  // 036764 clr.l 30(a2)
  op_move_l(Imm(rom::TYPE21_ANIMATION), Fld(2, obj::anim_script));  // 036768 move.l #$03686E,34(a2)
  op_move_b(Imm(0xFF), Fld(2, obj::priority));  // 036770 move.b #$FF,24(a2)
  op_move_l(Fld(1, obj::x_vel), Dn(0));  // 036776 move.l 14(a1),d0
  op_asr_l(1, 0);  // 03677A asr.l #1,d0
  op_move_l(Dn(0), Fld(2, obj::x_vel));  // 03677C move.l d0,14(a2)
  op_asr_l(5, 0);  // 036780 asr.l #5,d0
  op_move_l(Dn(0), Fld(2, debris21::drag_x));  // 036782 move.l d0,84(a2)
  op_move_l(Imm(0xFFFF8000), Fld(2, obj::y_vel));  // 036786 move.l #$FFFF8000,18(a2)
  op_move_l(Imm(0x00001000), Fld(2, debris21::drag_y));  // 03678E move.l #$00001000,88(a2)
  op_move_w(Dn(5), Fld(2, obj::timer));  // 036796 move.w d5,80(a2)
  op_move_w(Imm(24), Fld(2, debris21::blink_delay));  // 03679A move.w #24,82(a2)
  op_ori_w(3, Fld(2, obj::events));  // 0367A0 ori.w #3,38(a2)
  op_clr_b(Fld(2, obj::hidden));  // 0367A6 clr.b 28(a2)
  op_tst_b(Fld(1, obj::facing));  // 0367AA tst.b 26(a1)
  if (!br(CC_EQ)) op_neg_l(Dn(6));  // 0367AE beq.s $0367B2 / 0367B0 neg.l d6
  op_add_l(Dn(6), Fld(2, obj::x));  // 0367B2 add.l d6,6(a2)
  op_add_l(Dn(7), Fld(2, obj::y));  // 0367B6 add.l d7,10(a2)
  TR_RTS();  // 0367BA rts
}

VXM_ROUTINE(0x0367BC, obj_spawn_type21_thrown) {
  TR_BSR_W(0x0367BC, at::obj_find_free_effect_slot);  // 0367BC bsr.w $0369B6
  if (br(CC_CS)) TR_RTS();  // 0367C0 bcs.s $036832
  op_move_w(Imm(21), Ind(2));  // 0367C2 move.w #21,(a2)
  op_clr_l(Fld(2, obj::state));  // 0367C6 clr.l 2(a2)
  op_move_l(Fld(1, obj::x), Fld(2, obj::x));  // 0367CA move.l 6(a1),6(a2)
  op_move_l(Fld(1, obj::y), Fld(2, obj::y));  // 0367D0 move.l 10(a1),10(a2)
  op_andi_w(0xFFFC, Fld(2, obj::events));  // 0367D6 andi.w #$FFFC,38(a2)
  op_clr_l(Fld(2, obj::anim_timer));  // 0367DC clr.l 30(a2)
  op_move_l(Imm(rom::TYPE21_THROWN_ANIMATION), Fld(2, obj::anim_script));  // 0367E0 move.l #$03687E,34(a2)
  op_move_b(Imm(0xFF), Fld(2, obj::priority));  // 0367E8 move.b #$FF,24(a2)
  op_move_l(Imm(0x00068000), Fld(2, obj::x_vel));  // 0367EE move.l #$00068000,14(a2)
  op_clr_l(Fld(2, debris21::drag_x));  // 0367F6 clr.l 84(a2)
  op_move_l(Imm(0xFFFEE000), Fld(2, obj::y_vel));  // 0367FA move.l #$FFFEE000,18(a2)
  op_move_l(Imm(0x00001000), Fld(2, debris21::drag_y));  // 036802 move.l #$00001000,88(a2)
  op_move_w(Dn(5), Fld(2, obj::timer));  // 03680A move.w d5,80(a2)
  op_move_w(Imm(16), Fld(2, debris21::blink_delay));  // 03680E move.w #16,82(a2)
  op_ori_w(3, Fld(2, obj::events));  // 036814 ori.w #3,38(a2)
  op_tst_b(Fld(1, obj::facing));  // 03681A tst.b 26(a1)
  if (!br(CC_EQ)) {  // 03681E beq.s $03682A
    op_neg_l(Fld(2, obj::x_vel));  // 036820 neg.l 14(a2)
    op_neg_l(Fld(2, debris21::drag_x));  // 036824 neg.l 84(a2)
    op_neg_l(Dn(6));  // 036828 neg.l d6
  }
  op_add_l(Dn(6), Fld(2, obj::x));  // 03682A add.l d6,6(a2)
  op_add_l(Dn(7), Fld(2, obj::y));  // 03682E add.l d7,10(a2)
  TR_RTS();  // 036832 rts
}

VXM_ROUTINE(0x03683E, obj_type21_update) {
  op_subq_w(1, Fld(1, obj::timer));  // 03683E subq.w #1,80(a1)
  if (!br(CC_PL)) {  // 036842 bpl.s $03684A
    TR_BSR_W(0x036844, at::obj_delete);  // 036844 bsr.w $036932
    TR_RTS();  // 036848 rts
  }
  op_subq_w(1, Fld(1, debris21::blink_delay));  // 03684A subq.w #1,82(a1)
  if (!br(CC_PL)) {  // 03684E bpl.s $03685A
    op_clr_w(Fld(1, debris21::blink_delay));  // 036850 clr.w 82(a1)
    op_bchg(Imm(0), Fld(1, obj::hidden));  // 036854 bchg #0,28(a1)
  }
  op_move_l(Fld(1, debris21::drag_x), Dn(0));  // 03685A move.l 84(a1),d0
  op_sub_l(Dn(0), Fld(1, obj::x_vel));  // 03685E sub.l d0,14(a1)
  op_move_l(Fld(1, debris21::drag_y), Dn(0));  // 036862 move.l 88(a1),d0
  op_sub_l(Dn(0), Fld(1, obj::y_vel));  // 036866 sub.l d0,18(a1)
  TR_RTS();  // 03686A rts
}
