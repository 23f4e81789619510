// The twin-arm entity moves as a whole by its anchor's velocity: once a frame
// the body motion integrates it, bobs the anchor and the two arm bases, puts
// the invisible body on the anchor and turns the body's hit feedback into the
// anchor's script and the arms' danger.
#include "twinarm_common.h"

using namespace twin;

VXM_ROUTINE(0x03349C, twinarm_body_motion) {
  op_move_w(Fld(1, twinarm::sway_step), Dn(0));                       // 03349C move.w 106(a1),d0
  op_add_w(Dn(0), AbsW(f(BASE1, twinarm_base::bob_phase)));           // 0334A0 add.w d0,($C5D0).w
  op_add_w(Dn(0), AbsW(f(BASE2, twinarm_base::bob_phase)));           // 0334A4 add.w d0,($C8D0).w
  op_add_w(Dn(0), Fld(1, twinarm::sway_phase));                       // 0334A8 add.w d0,90(a1)
  op_lea(AbsW(ANCHOR), 2);                                            // 0334AC lea ($C900).w,a2
  // The anchor is drawn where it stood before this frame's y move.
  op_move_l(Fld(1, twinarm::anchor_y), Fld(2, obj::y));               // 0334B0 move.l 94(a1),10(a2)
  op_move_l(Fld(2, obj::y_vel), Dn(0));                               // 0334B6 move.l 18(a2),d0
  op_add_l(Dn(0), Fld(1, twinarm::anchor_y));                         // 0334BA add.l d0,94(a1)
  op_move_l(Fld(2, obj::x_vel), Dn(0));                               // 0334BE move.l 14(a2),d0
  op_add_l(Dn(0), Fld(2, obj::x));                                    // 0334C2 add.l d0,6(a2)
  op_move_w(Fld(1, twinarm::sway_phase), Dn(7));                      // 0334C6 move.w 90(a1),d7
  TR_JSR_L(0x0334CA, at::math_wave);                                  // 0334CA jsr math_wave
  op_ext_w(7);                                                        // 0334D0 ext.w d7
  op_ext_l(7);                                                        // 0334D2 ext.l d7
  op_lsl_l(6, 7);                                                     // 0334D4 lsl.l #6,d7
  op_move_l(Dn(7), Dn(6));                                            // 0334D6 move.l d7,d6
  op_lsl_l(3, 7);                                                     // 0334D8 lsl.l #3,d7
  op_add_l(Dn(6), Dn(7));                                             // 0334DA add.l d6,d7
  op_add_l(Dn(7), Fld(2, obj::y));                                    // 0334DC add.l d7,10(a2)

  // Each base: a copy of its source's position, offset, bobbing on its own phase.
  op_lea(PcRel(rom::twinarm_base_table), 3);                          // 0334E0 lea $0335B0(pc),a3
  op_moveq(1, 5);                                                     // 0334E4 moveq #1,d5
  // A2 ends on the destination's y; its bob phase lies $4A past its x.
  constexpr int32_t Y_TO_PHASE = twinarm_base::bob_phase.offset - obj::y.offset;
  do {
    op_movea_l(PostInc(3), 4);                                        // 0334E6 movea.l (a3)+,a4
    op_movea_l(PostInc(3), 2);                                        // 0334E8 movea.l (a3)+,a2
    op_move_l(PostInc(4), PostInc(2));                                // 0334EA move.l (a4)+,(a2)+
    op_move_l(Ind(4), Ind(2));                                        // 0334EC move.l (a4),(a2)
    op_move_w(PostInc(3), Dn(0));                                     // 0334EE move.w (a3)+,d0
    op_add_w(Dn(0), Disp(2, -4));                                     // 0334F0 add.w d0,-4(a2)
    op_move_w(PostInc(3), Dn(0));                                     // 0334F4 move.w (a3)+,d0
    op_add_w(Dn(0), Ind(2));                                          // 0334F6 add.w d0,(a2)
    op_move_w(Disp(2, Y_TO_PHASE), Dn(7));                            // 0334F8 move.w $46(a2),d7
    TR_JSR_L(0x0334FC, at::math_wave);                                // 0334FC jsr math_wave
    op_ext_w(7);                                                      // 033502 ext.w d7
    op_ext_l(7);                                                      // 033504 ext.l d7
    op_move_w(PostInc(3), Dn(0));                                     // 033506 move.w (a3)+,d0
    op_move_w(PostInc(3), Dn(1));                                     // 033508 move.w (a3)+,d1
    op_lsl_l_r(0, 7);                                                 // 03350A lsl.l d0,d7
    op_move_l(Dn(7), Dn(6));                                          // 03350C move.l d7,d6
    op_lsl_l_r(1, 7);                                                 // 03350E lsl.l d1,d7
    op_add_l(Dn(6), Dn(7));                                           // 033510 add.l d6,d7
    op_add_l(Dn(6), Dn(7));                                           // 033512 add.l d6,d7
    op_add_l(Dn(7), Ind(2));                                          // 033514 add.l d7,(a2)
  } while (op_dbf(5));                                                // 033516 dbf d5,$0334E6

  op_lea(AbsW(ANCHOR), 2);                                            // 03351A lea ($C900).w,a2
  op_move_l(Fld(2, obj::x), Fld(1, obj::x));                          // 03351E move.l 6(a2),6(a1)
  op_move_l(Fld(2, obj::y), Dn(0));                                   // 033524 move.l 10(a2),d0
  op_subi_l(0x200000, Dn(0));                                         // 033528 subi.l #$200000,d0
  op_move_l(Dn(0), Fld(1, obj::y));                                   // 03352E move.l d0,10(a1)
  op_move_b(Fld(1, obj::palette_override), Dn(0));                    // 033532 move.b 25(a1),d0
  op_lea(AbsW(f(TIP1, obj::palette_override)), 2);                    // 033536 lea ($C319).w,a2
  op_moveq(PART_SLOTS - 1, 1);                                        // 03353A moveq #12,d1
  do {
    op_move_b(Dn(0), Ind(2));                                         // 03353C move.b d0,(a2)
    op_lea(Disp(2, STEP), 2);                                         // 03353E lea 128(a2),a2
  } while (op_dbf(1));                                                // 033542 dbf d1,$03353C
  op_tst_w(Fld(1, obj::damage));                                      // 033546 tst.w 62(a1)
  if (!br(CC_PL)) op_move_w(Imm(3), AbsW(ram::flash_timer));          // 03354A bpl.s $033552 / 03354C move.w #3,($B1B6).w
  // Low hit points: a faster bob and a faster blink.
  op_move_w(Imm(4), Fld(1, twinarm::sway_step));                      // 033552 move.w #4,106(a1)
  op_move_b(Imm(0x10), Fld(1, twinarm::blink_mask));                  // 033558 move.b #$10,123(a1)
  op_cmpi_w(32, Fld(1, obj::hp));                                     // 03355E cmpi.w #32,64(a1)
  if (!br(CC_GT)) {                                                   // 033564 bgt.s $033572
    op_move_w(Imm(28), Fld(1, twinarm::sway_step));                   // 033566 move.w #28,106(a1)
    op_move_b(Imm(4), Fld(1, twinarm::blink_mask));                   // 03356C move.b #4,123(a1)
  }
  op_clr_l(AbsW(f(ANCHOR, obj::anim_timer)));                         // 033572 clr.l ($C91E).w
  op_tst_w(Fld(1, obj::hit_flash));                                   // 033576 tst.w 66(a1)
  if (!br(CC_EQ)) {                                                   // 03357A beq.s $033588
    op_move_l(Imm(rom::TWINARM_ANCHOR_ANIM_HIT), AbsW(f(ANCHOR, obj::anim_script)));  // 03357C move.l #$033886,($C922).w
    TR_BRA(at::twinarm_parts_harmless);                               // 033584 bra.w twinarm_parts_harmless
  }
  TR_JSR_L(0x033588, at::twinarm_arm_tips_attackable);                // 033588 jsr twinarm_arm_tips_attackable
  op_move_l(Imm(rom::TWINARM_ANCHOR_ANIM_A), Dn(0));                  // 03358E move.l #$03387E,d0
  op_move_b(AbsW(ram::frame_counter_low), Dn(1));                     // 033594 move.b ($B001).w,d1
  op_and_b(Fld(1, twinarm::blink_mask), Dn(1));                       // 033598 and.b 123(a1),d1
  if (!br(CC_EQ)) op_move_l(Imm(rom::TWINARM_ANCHOR_ANIM_B), Dn(0));  // 03359C beq.s $0335A4 / 03359E move.l #$033882,d0
  op_move_l(Dn(0), AbsW(f(ANCHOR, obj::anim_script)));                // 0335A4 move.l d0,($C922).w
  TR_RTS();                                                           // 0335A8 rts
}

// The tips hurt and can be hit only once phase A has set their priority.
VXM_ROUTINE(0x03383C, twinarm_arm_tips_attackable) {
  op_tst_b(AbsW(f(TIP1, obj::priority)));                             // 03383C tst.b ($C318).w
  if (!br(CC_EQ)) {                                                   // 033840 beq.s $03384E
    op_ori_w(0x00D0, AbsW(f(TIP1, obj::events)));                     // 033842 ori.w #$00D0,($C326).w
    op_ori_w(0x00D0, AbsW(f(TIP2, obj::events)));                     // 033848 ori.w #$00D0,($C626).w
  }
  op_clr_b(AbsW(f(TIP1, obj::palette_override)));                     // 03384E clr.b ($C319).w
  op_clr_b(AbsW(f(TIP2, obj::palette_override)));                     // 033852 clr.b ($C619).w
  TR_RTS();                                                           // 033856 rts
}

VXM_ROUTINE(0x033858, twinarm_parts_harmless) {
  op_lea(AbsW(f(TIP1, obj::flags)), 2);                               // 033858 lea ($C327).w,a2
  op_moveq(ARM_SLOTS - 1, 0);                                         // 03385C moveq #11,d0
  do {
    op_bclr(Imm(4), Ind(2));                                          // 03385E bclr #4,(a2)
    op_lea(Disp(2, STEP), 2);                                         // 033862 lea 128(a2),a2
  } while (op_dbf(0));                                                // 033866 dbf d0,$03385E
  TR_RTS();                                                           // 03386A rts
}
