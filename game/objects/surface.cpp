// The surface line of a stage (surface_level): tests whether a point is
// near it, the splash on it, bubbles below it and the small per-frame
// routines of those objects.
#include "library.h"

VXM_ROUTINE(0x0365B2, obj_fall_and_blink) {
  op_addi_l(0x3000, Fld(1, obj::y_vel));  // 0365B2 addi.l #$3000,18(a1)
  op_move_w(AbsW(ram::frame_counter), Dn(0));  // 0365BA move.w ($B000).w,d0
  op_not_w(Dn(0));  // 0365BE not.w d0
  op_andi_b(1, Dn(0));  // 0365C0 andi.b #1,d0
  op_move_b(Dn(0), Fld(1, obj::hidden));  // 0365C4 move.b d0,28(a1)
  TR_RTS();  // 0365C8 rts
}

VXM_ROUTINE(0x0365CA, obj_above_surface_test) {
  op_move_l(AbsW(ram::surface_level), Dn(3));  // 0365CA move.l ($B3BE).w,d3
  op_move_l(Dn(3), Dn(2));  // 0365CE move.l d3,d2
  op_sub_l(Dn(5), Dn(2));  // 0365D0 sub.l d5,d2
  if (!br(CC_PL)) {  // 0365D2 bpl.s $0365E0
    op_neg_l(Dn(2));  // 0365D4 neg.l d2
    op_cmpi_l(0x100000, Dn(2));  // 0365D6 cmpi.l #$100000,d2
    if (br(CC_GT)) TR_TAIL(at::obj_surface_test_false, 0);  // 0365DC bgt.s $03662A
    bra();  // 0365DE bra.s $0365E8
  } else {
    op_cmpi_l(0x380000, Dn(2));  // 0365E0 cmpi.l #$380000,d2
    if (br(CC_GT)) TR_TAIL(at::obj_surface_test_false, 0);  // 0365E6 bgt.s $03662A
  }
  op_sub_l(Dn(2), Dn(4));  // 0365E8 sub.l d2,d4
  op_move_l(Dn(3), Dn(5));  // 0365EA move.l d3,d5
  op_addi_l(0x30000, Dn(5));  // 0365EC addi.l #$30000,d5
  op_moveq(1, 3);  // 0365F2 moveq #1,d3
  TR_RTS();  // 0365F4 rts
}

VXM_ROUTINE(0x0365FC, obj_near_surface_test) {
  op_move_l(AbsW(ram::surface_level), Dn(3));  // 0365FC move.l ($B3BE).w,d3
  op_move_l(Dn(3), Dn(2));  // 036600 move.l d3,d2
  op_sub_l(Dn(5), Dn(2));  // 036602 sub.l d5,d2
  if (!br(CC_PL)) op_neg_l(Dn(2));  // 036604 bpl.s $036608 / 036606 neg.l d2
  op_cmpi_l(0x100000, Dn(2));  // 036608 cmpi.l #$100000,d2
  if (br(CC_GT)) TR_TAIL(at::obj_surface_test_false, 0);  // 03660E bgt.s $03662A
  op_asr_l(1, 2);  // 036610 asr.l #1,d2
  op_sub_l(Dn(2), Dn(4));  // 036612 sub.l d2,d4
  op_move_l(Dn(3), Dn(5));  // 036614 move.l d3,d5
  op_addi_l(0x30000, Dn(5));  // 036616 addi.l #$30000,d5
  op_moveq(1, 3);  // 03661C moveq #1,d3
  TR_RTS();  // 03661E rts
}

VXM_ROUTINE(0x03662A, obj_surface_test_false) {
  op_moveq(0, 3);  // 03662A moveq #0,d3
  TR_RTS();  // 03662C rts
}

VXM_ROUTINE(0x03662E, obj_spawn_splash) {
  op_move_w(Imm(30), Disp(2, 0));  // 03662E move.w #30,0(a2)
  op_clr_l(Fld(2, obj::state));  // 036634 clr.l 2(a2)
  op_move_l(Dn(4), Fld(2, obj::x));  // 036638 move.l d4,6(a2)
  op_move_l(Dn(5), Fld(2, obj::y));  // 03663C move.l d5,10(a2)
  op_clr_w(Fld(2, obj::events));  // 036640 clr.w 38(a2)
  op_clr_l(Fld(2, obj::anim_timer));  // 036644 clr.l 30(a2)
  op_move_l(Imm(rom::SPLASH_ANIMATION), Fld(2, obj::anim_script));  // 036648 move.l #$036680,34(a2)
  op_clr_b(Fld(2, obj::priority));  // 036650 clr.b 24(a2)
  op_clr_b(Fld(2, obj::hidden));  // 036654 clr.b 28(a2)
  op_move_w(AbsW(ram::frame_counter), Dn(0));  // 036658 move.w ($B000).w,d0
  op_andi_w(7, Dn(0));  // 03665C andi.w #7,d0
  if (!br(CC_NE)) {  // 036660 bne.s $03666C
    op_move_w(Imm(0x040F), Dn(7));  // 036662 move.w #$040F,d7
    TR_JSR_L(0x036666, at::snd_request);  // 036666 jsr ($005EF0).l
  }
  TR_RTS();  // 03666C rts
}

VXM_ROUTINE(0x03666E, obj_age_and_expire) {
  op_addq_w(1, Fld(1, obj::substate));  // 03666E addq.w #1,4(a1)
  op_cmpi_w(4, Fld(1, obj::substate));  // 036672 cmpi.w #4,4(a1)
  if (!br(CC_LT)) {  // 036678 blt.s $03667E
    TR_BRA(at::obj_delete);  // 03667A bra.w $036932
  }
  TR_RTS();  // 03667E rts
}

// Four data bytes between the splash's script and obj_spawn_bubble that the
// dispatch table lists as an entry; nothing enters it.
VXM_ROUTINE(0x036688, rom_data_036688) {
  TR_RTS();  // ~ rts after the data from $036688
}

VXM_ROUTINE(0x03668C, obj_spawn_bubble) {
  op_cmp_l(AbsW(ram::surface_level), Dn(5));  // 03668C cmp.l ($B3BE).w,d5
  if (br(CC_LE)) TR_RTS();  // 036690 ble.s $0366F8
  TR_JSR_L(0x036692, at::util_next_random);  // 036692 jsr ($000BAC).l
  op_move_w(AbsW(ram::random_value), Dn(0));  // 036698 move.w ($B05E).w,d0
  op_andi_w(3, Dn(0));  // 03669C andi.w #3,d0
  if (br(CC_NE)) TR_RTS();  // 0366A0 bne.s $0366F8
  op_lea(AbsW(slot::address(33)), 2);  // 0366A2 lea ($D080).w,a2
  op_move_l(Imm(0xFFFFD800), Dn(0));  // 0366A6 move.l #$FFFFD800,d0
  TR_BSR_W(0x0366AC, at::obj_find_free_slot_in_range);  // 0366AC bsr.w $0369C0
  if (br(CC_CS)) TR_RTS();  // 0366B0 bcs.s $0366F8
  op_move_w(Imm(31), Ind(2));  // 0366B2 move.w #31,(a2)
  op_clr_l(Fld(2, obj::state));  // 0366B6 clr.l 2(a2)
  op_move_l(Dn(4), Fld(2, obj::x));  // 0366BA move.l d4,6(a2)
  op_move_l(Dn(5), Fld(2, obj::y));  // 0366BE move.l d5,10(a2)
  op_addi_w(16, Fld(2, obj::y));  // 0366C2 addi.w #16,10(a2)
  op_move_l(Imm(0xFFFBB000), Fld(2, obj::x_vel));  // 0366C8 move.l #$FFFBB000,14(a2)
  op_move_l(Imm(0xFFFFE000), Fld(2, obj::y_vel));  // 0366D0 move.l #$FFFFE000,18(a2)
  op_move_w(Imm(3), Fld(2, obj::events));  // 0366D8 move.w #3,38(a2)
  op_clr_l(Fld(2, obj::anim_timer));  // 0366DE clr.l 30(a2)
  op_move_l(Imm(rom::BUBBLE_ANIMATION), Fld(2, obj::anim_script));  // 0366E2 move.l #$036736,34(a2)
  op_move_b(Imm(0xFF), Fld(2, obj::priority));  // 0366EA move.b #$FF,24(a2)
  op_clr_b(Fld(2, obj::hidden));  // 0366F0 clr.b 28(a2)
  op_clr_w(Fld(2, obj::substate));  // 0366F4 clr.w 4(a2)
  TR_RTS();  // 0366F8 rts
}

VXM_ROUTINE(0x036702, obj_wobble_to_surface) {
  op_addi_w(0x42, Fld(1, obj::substate));  // 036702 addi.w #$42,4(a1)
  op_move_w(Fld(1, obj::substate), Dn(7));  // 036708 move.w 4(a1),d7
  TR_JSR_L(0x03670C, at::math_wave);  // 03670C jsr ($000F1E).l
  op_ext_w(7);  // 036712 ext.w d7
  op_ext_l(7);  // 036714 ext.l d7
  op_asl_l(8, 7);  // 036716 asl.l #8,d7
  op_asl_l(3, 7);  // 036718 asl.l #3,d7
  op_add_l(Dn(7), Fld(1, obj::y));  // 03671A add.l d7,10(a1)
  op_move_l(Fld(1, obj::y), Dn(0));  // 03671E move.l 10(a1),d0
  op_subi_l(0x100000, Dn(0));  // 036722 subi.l #$100000,d0
  op_cmp_l(AbsW(ram::surface_level), Dn(0));  // 036728 cmp.l ($B3BE).w,d0
  if (!br(CC_GE)) TR_JMP_L(at::obj_delete);  // 03672C bge.s $036734 / 03672E jmp ($036932).l
  TR_RTS();  // 036734 rts
}
