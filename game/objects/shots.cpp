// Shots (type 19): the aimed shot, the three- and five-shot fans that only
// fire when all their slots are free, the shot's fields, and its per-frame
// routine that turns its sprite and sends it back when struck.
#include "library.h"

VXM_ROUTINE(0x0361A6, obj_fire_spread3) {
  obj_link_a6(-32);  // 0361A6 link a6,#-32
  op_moveq(2, 7);  // 0361AA moveq #2,d7
  op_lea(AbsW(slot::address(34)), 2);  // 0361AC lea ($D100).w,a2
  op_move_l(Imm(0xFFFFE000), Dn(0));  // 0361B0 move.l #$FFFFE000,d0
  op_lea(Disp(6, -30), 4);  // 0361B6 lea -30(a6),a4
  TR_BSR_W(0x0361BA, at::obj_collect_free_slots);  // 0361BA bsr.w $036A04
  op_tst_w(Dn(7));  // 0361BE tst.w d7
  if (!br(CC_PL)) {  // 0361C0 bpl.s $036202
    op_moveq(2, 2);  // 0361C2 moveq #2,d2
    op_lea(Disp(6, -30), 4);  // 0361C4 lea -30(a6),a4
    op_moveq(56, 1);  // 0361C8 moveq #56,d1
    op_move_l(Fld(1, obj::x), Dn(0));  // 0361CA move.l 6(a1),d0
    op_cmp_l(AbsW(player_field(obj::x)), Dn(0));  // 0361CE cmp.l ($C006).w,d0
    if (!br(CC_LT)) op_moveq(24, 1);  // 0361D2 blt.s $0361D6 / 0361D4 moveq #24,d1
    do {
      op_move_w(Dn(1), Dn(4));  // 0361D6 move.w d1,d4
      op_clr_w(Dn(5));  // 0361D8 clr.w d5
      op_add_w(Dn(5), Dn(5));  // 0361DA add.w d5,d5
      op_move_w(PcTable(rom::SPREAD_SHOT_SPEED_TABLE, 5), Dn(5));  // 0361DC move.w $03620A(pc,d5.w),d5
      TR_JSR_L(0x0361E0, at::math_velocity_from_direction);  // 0361E0 jsr ($000D98).l
      op_asl_l(3, 4);  // 0361E6 asl.l #3,d4
      op_asl_l(3, 5);  // 0361E8 asl.l #3,d5
      op_movea_l(PostInc(4), 2);  // 0361EA movea.l (a4)+,a2
      op_move_l(Fld(1, obj::x), Dn(6));  // 0361EC move.l 6(a1),d6
      op_move_l(Fld(1, obj::y), Dn(7));  // 0361F0 move.l 10(a1),d7
      TR_BSR_W(0x0361F4, at::obj_init_shot);  // 0361F4 bsr.w $036314
      op_addq_w(8, Dn(1));  // 0361F8 addq.w #8,d1
      op_andi_w(0x3F, Dn(1));  // 0361FA andi.w #$3F,d1
    } while (op_dbf(2));  // 0361FE dbf d2,$0361D6
  }
  obj_unlk_a6();  // 036202 unlk a6
  TR_RTS();  // 036204 rts
}

VXM_ROUTINE(0x036288, obj_fire_spread5) {
  obj_link_a6(-32);  // 036288 link a6,#-32
  op_moveq(4, 7);  // 03628C moveq #4,d7
  op_lea(AbsW(slot::address(34)), 2);  // 03628E lea ($D100).w,a2
  op_move_l(Imm(0xFFFFE000), Dn(0));  // 036292 move.l #$FFFFE000,d0
  op_lea(Disp(6, -30), 4);  // 036298 lea -30(a6),a4
  TR_BSR_W(0x03629C, at::obj_collect_free_slots);  // 03629C bsr.w $036A04
  op_tst_w(Dn(7));  // 0362A0 tst.w d7
  if (!br(CC_PL)) {  // 0362A2 bpl.s $0362E0
    op_moveq(4, 2);  // 0362A4 moveq #4,d2
    op_lea(Disp(6, -30), 4);  // 0362A6 lea -30(a6),a4
    op_moveq(56, 1);  // 0362AA moveq #56,d1
    op_move_l(Fld(1, obj::x), Dn(0));  // 0362AC move.l 6(a1),d0
    op_cmp_l(AbsW(player_field(obj::x)), Dn(0));  // 0362B0 cmp.l ($C006).w,d0
    if (!br(CC_LT)) op_moveq(24, 1);  // 0362B4 blt.s $0362B8 / 0362B6 moveq #24,d1
    do {
      op_move_w(Dn(1), Dn(4));  // 0362B8 move.w d1,d4
      op_move_w(Imm(0x0090), Dn(5));  // 0362BA move.w #$0090,d5
      TR_JSR_L(0x0362BE, at::math_velocity_from_direction);  // 0362BE jsr ($000D98).l
      op_asl_l(3, 4);  // 0362C4 asl.l #3,d4
      op_asl_l(3, 5);  // 0362C6 asl.l #3,d5
      op_movea_l(PostInc(4), 2);  // 0362C8 movea.l (a4)+,a2
      op_move_l(Fld(1, obj::x), Dn(6));  // 0362CA move.l 6(a1),d6
      op_move_l(Fld(1, obj::y), Dn(7));  // 0362CE move.l 10(a1),d7
      TR_BSR_W(0x0362D2, at::obj_init_shot);  // 0362D2 bsr.w $036314
      op_addq_w(4, Dn(1));  // 0362D6 addq.w #4,d1
      op_andi_w(0x3F, Dn(1));  // 0362D8 andi.w #$3F,d1
    } while (op_dbf(2));  // 0362DC dbf d2,$0362B8
  }
  obj_unlk_a6();  // 0362E0 unlk a6
  TR_RTS();  // 0362E2 rts
}

VXM_ROUTINE(0x0362F2, obj_fire_return) {
  TR_RTS();  // 0362F2 rts
}

VXM_ROUTINE(0x0362F4, obj_fire_at_player) {
  TR_JSR_L(0x0362F4, at::obj_find_free_effect_slot);  // 0362F4 jsr ($0369B6).l
  if (br(CC_CS)) TR_TAIL(at::obj_fire_return, 0);  // 0362FA bcs.s $0362F2
  op_moveq(1, 2);  // 0362FC moveq #1,d2
  op_move_l(Fld(1, obj::x), Dn(0));  // 0362FE move.l 6(a1),d0
  op_move_l(Fld(1, obj::y), Dn(1));  // 036302 move.l 10(a1),d1
  op_moveq(-1, 4);  // 036306 moveq #-1,d4
  op_clr_w(Dn(5));  // 036308 clr.w d5
  op_add_w(Dn(5), Dn(5));  // 03630A add.w d5,d5
  op_move_w(PcTable(rom::AIMED_SHOT_SPEED_TABLE, 5), Dn(5));  // 03630C move.w $03635C(pc,d5.w),d5
  TR_BRA(at::obj_launch_shot);  // 036310 bra.s $036362
}

VXM_ROUTINE(0x036314, obj_init_shot) {
  op_move_w(Imm(19), Disp(2, 0));  // 036314 move.w #19,0(a2)
  op_clr_l(Fld(2, obj::state));  // 03631A clr.l 2(a2)
  op_move_l(Dn(6), Fld(2, obj::x));  // 03631E move.l d6,6(a2)
  op_move_l(Dn(7), Fld(2, obj::y));  // 036322 move.l d7,10(a2)
  op_move_l(Dn(4), Fld(2, obj::x_vel));  // 036326 move.l d4,14(a2)
  op_move_l(Dn(5), Fld(2, obj::y_vel));  // 03632A move.l d5,18(a2)
  op_move_l(Imm(rom::SHOT_ANIMATION), Fld(2, obj::anim_script));  // 03632E move.l #$036456,34(a2)
  op_clr_l(Fld(2, obj::anim_timer));  // 036336 clr.l 30(a2)
  op_clr_b(Fld(2, obj::hidden));  // 03633A clr.b 28(a2)
  op_move_b(Imm(0xFF), Fld(2, obj::priority));  // 03633E move.b #$FF,24(a2)
  op_clr_w(Fld(2, obj::timer));  // 036344 clr.w 80(a2)
  op_clr_l(Fld(2, obj::damage));  // 036348 clr.l 62(a2)
  op_move_w(Imm(0x0013), Fld(2, obj::events));  // 03634C move.w #$0013,38(a2)
  op_move_l(Imm(0x00040004), Fld(2, obj::box_w));  // 036352 move.l #$00040004,54(a2)
  TR_RTS();  // 03635A rts
}

VXM_ROUTINE(0x036362, obj_launch_shot) {
  op_move_w(Imm(19), Disp(2, 0));  // 036362 move.w #19,0(a2)
  op_clr_l(Fld(2, obj::state));  // 036368 clr.l 2(a2)
  op_move_l(Dn(0), Fld(2, obj::x));  // 03636C move.l d0,6(a2)
  op_move_l(Dn(1), Fld(2, obj::y));  // 036370 move.l d1,10(a2)
  op_move_b(Imm(0xFF), Fld(2, obj::priority));  // 036374 move.b #$FF,24(a2)
  op_clr_b(Fld(2, obj::hidden));  // 03637A clr.b 28(a2)
  op_clr_w(Fld(2, obj::facing));  // 03637E clr.w 26(a2)
  op_clr_l(Fld(2, obj::anim_timer));  // 036382 clr.l 30(a2)
  op_move_l(Imm(rom::SHOT_ANIMATION), Fld(2, obj::anim_script));  // 036386 move.l #$036456,34(a2)
  op_move_w(Imm(0x0013), Fld(2, obj::events));  // 03638E move.w #$0013,38(a2)
  op_move_l(Imm(0x00040004), Fld(2, obj::box_w));  // 036394 move.l #$00040004,54(a2)
  op_clr_l(Fld(2, obj::damage));  // 03639C clr.l 62(a2)
  op_clr_w(Fld(2, obj::timer));  // 0363A0 clr.w 80(a2)
  op_tst_b(Dn(2));  // 0363A4 tst.b d2
  if (!br(CC_NE)) op_bset(Imm(6), Fld(2, obj::flags));  // 0363A6 bne.s $0363AE / 0363A8 bset #6,39(a2)
  op_tst_w(Dn(4));  // 0363AE tst.w d4
  if (!br(CC_PL)) {  // 0363B0 bpl.s $0363CE
    op_move_w(Dn(5), PreDec(7));  // 0363B2 move.w d5,-(a7)
    op_move_w(AbsW(player_field(obj::x)), Dn(4));  // 0363B4 move.w ($C006).w,d4
    op_move_w(AbsW(player_field(obj::y)), Dn(5));  // 0363B8 move.w ($C00A).w,d5
    op_swap(0);  // 0363BC swap d0
    op_swap(1);  // 0363BE swap d1
    op_move_w(Dn(0), Dn(6));  // 0363C0 move.w d0,d6
    op_move_w(Dn(1), Dn(7));  // 0363C2 move.w d1,d7
    TR_JSR_L(0x0363C4, at::math_direction);  // 0363C4 jsr ($000CB4).l
    op_moveq(0, 5);  // 0363CA moveq #0,d5
    op_move_w(PostInc(7), Dn(5));  // 0363CC move.w (a7)+,d5
  }
  op_andi_w(0x3F, Dn(4));  // 0363CE andi.w #$3F,d4
  op_andi_w(0xFF, Dn(5));  // 0363D2 andi.w #$FF,d5
  TR_JSR_L(0x0363D6, at::math_velocity_from_direction);  // 0363D6 jsr ($000D98).l
  op_asl_l(3, 4);  // 0363DC asl.l #3,d4
  op_asl_l(3, 5);  // 0363DE asl.l #3,d5
  op_move_l(Dn(4), Fld(2, obj::x_vel));  // 0363E0 move.l d4,14(a2)
  op_move_l(Dn(5), Fld(2, obj::y_vel));  // 0363E4 move.l d5,18(a2)
  TR_RTS();  // 0363E8 rts
}

VXM_ROUTINE(0x0363EA, obj_shot_update) {
  op_tst_w(Fld(1, obj::hp));  // 0363EA tst.w 64(a1)
  if (!br(CC_PL)) {  // 0363EE bpl.s $03643A
    op_move_w(Fld(1, obj::x), Dn(4));  // 0363F0 move.w 6(a1),d4
    op_move_w(Fld(1, obj::y), Dn(5));  // 0363F4 move.w 10(a1),d5
    op_move_w(AbsW(player_field(obj::x)), Dn(6));  // 0363F8 move.w ($C006).w,d6
    op_move_w(AbsW(player_field(obj::y)), Dn(7));  // 0363FC move.w ($C00A).w,d7
    TR_JSR_L(0x036400, at::math_direction);  // 036400 jsr ($000CB4).l
    op_move_w(Imm(0x00FF), Dn(5));  // 036406 move.w #$00FF,d5
    TR_JSR_L(0x03640A, at::math_velocity_from_direction);  // 03640A jsr ($000D98).l
    op_asl_l(3, 4);  // 036410 asl.l #3,d4
    op_asl_l(3, 5);  // 036412 asl.l #3,d5
    op_move_l(Dn(4), Fld(1, obj::x_vel));  // 036414 move.l d4,14(a1)
    op_move_l(Dn(5), Fld(1, obj::y_vel));  // 036418 move.l d5,18(a1)
    op_move_w(Imm(0x7FFF), Fld(1, obj::hp));  // 03641C move.w #$7FFF,64(a1)
    op_move_w(Imm(0x7FFF), Fld(1, obj::damage));  // 036422 move.w #$7FFF,62(a1)
    op_bclr(Imm(4), Fld(1, obj::flags));  // 036428 bclr #4,39(a1)
    op_bclr(Imm(6), Fld(1, obj::flags));  // 03642E bclr #6,39(a1)
    op_clr_w(Fld(1, obj::state));  // 036434 clr.w 2(a1)
    TR_RTS();  // 036438 rts
  }
  op_tst_w(Fld(1, obj::state));  // 03643A tst.w 2(a1)
  if (br(CC_NE)) TR_RTS();  // 03643E bne.s $036454
  op_addq_w(1, Fld(1, obj::timer));  // 036440 addq.w #1,80(a1)
  op_move_w(Fld(1, obj::timer), Dn(0));  // 036444 move.w 80(a1),d0
  op_andi_w(0x18, Dn(0));  // 036448 andi.w #$18,d0
  op_lsr_w(2, 0);  // 03644C lsr.w #2,d0
  op_move_w(PcTable(rom::SHOT_MIRROR_TABLE, 0), Fld(1, obj::facing));  // 03644E move.w $03645A(pc,d0.w),26(a1)
  TR_RTS();  // 036454 rts
}
