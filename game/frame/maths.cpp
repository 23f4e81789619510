// Register-level helpers the whole game shares: the random generator, sine
// and wave tables, directions, velocities, BCD conversion and hit-point
// scaling. Callers rely on the registers these leave behind.
#include "frame_common.h"

VXM_ROUTINE(0x000BAC, util_next_random) {
  op_move_w(AbsW(ram::frame_counter), Dn(0));  // 000BAC move.w ($FFB000).w,d0
  op_add_w(AbsW(ram::random_value), Dn(0));    // 000BB0 add.w ($FFB05E).w,d0
  op_ror_w(1, 0);                              // 000BB4 ror.w #1,d0
  op_ror_w(1, 0);                              // 000BB6 ror.w #1,d0
  op_eori_w(0xAE6B, Dn(0));                    // 000BB8 eori.w #$AE6B,d0
  op_move_w(Dn(0), Dn(1));                     // 000BBC move.w d0,d1
  op_rol_w(8, 0);                              // 000BBE rol.w #8,d0
  op_sub_w(Dn(1), Dn(0));                      // 000BC0 sub.w d1,d0
  op_moveq(0, 2);                              // 000BC2 moveq #0,d2
  op_move_w(Dn(0), Dn(2));                     // 000BC4 move.w d0,d2
  op_andi_w(1, Dn(2));                         // 000BC6 andi.w #1,d2
  do {
    op_move_w(Dn(0), Dn(1));                   // 000BCA move.w d0,d1
    op_andi_w(3, Dn(1));                       // 000BCC andi.w #3,d1
    op_rol_w_r(1, 0);                          // 000BD0 rol.w d1,d0
    op_eori_w(0xB9E9, Dn(0));                  // 000BD2 eori.w #$B9E9,d0
  } while (op_dbf(2));                         // 000BD6 dbf d2,$000BCA
  op_move_w(Dn(0), AbsW(ram::random_value));   // 000BDA move.w d0,($FFB05E).w
  TR_RTS();                                    // 000BDE rts
}

VXM_ROUTINE(0x000E76, math_cos) {
  op_addi_w(0x40, Dn(7));    // 000E76 addi.w #$40,d7
  TR_TAIL(at::math_sin, 0);  // falls into math_sin
}

VXM_ROUTINE(0x000E7A, math_sin) {
  op_move_w(Dn(7), Dn(6));         // 000E7A move.w d7,d6
  op_btst(Imm(6), Dn(7));          // 000E7C btst #6,d7
  if (!br(CC_EQ)) {                // 000E80 beq.s $000E84
    op_not_w(Dn(7));               // 000E82 not.w d7: the quarter runs backwards
  }
  op_andi_l(0x3F, Dn(7));          // 000E84 andi.l #$3F,d7
  op_add_w(Dn(7), Dn(7));          // 000E8A add.w d7,d7
  op_move_b(PcTable(0x000E9A, 7), Dn(7));  // 000E8C move.b $000E9A(pc,d7.w),d7
  op_btst(Imm(7), Dn(6));          // 000E90 btst #7,d6
  if (!br(CC_EQ)) {                // 000E94 beq.s $000E98
    op_neg_l(Dn(7));               // 000E96 neg.l d7
  }
  TR_RTS();                        // 000E98 rts
}

VXM_ROUTINE(0x000F1A, math_wave_cos) {
  op_addi_w(0x40, Dn(7));     // 000F1A addi.w #$40,d7
  TR_TAIL(at::math_wave, 0);  // falls into math_wave
}

VXM_ROUTINE(0x000F1E, math_wave) {
  op_andi_w(0xFF, Dn(7));                  // 000F1E andi.w #$FF,d7
  op_move_b(PcTable(0x000F28, 7), Dn(7));  // 000F22 move.b $000F28(pc,d7.w),d7
  TR_RTS();                                // 000F26 rts
}

VXM_ROUTINE(0x000CA4, math_direction_to_player) {
  op_move_w(AbsW(ram::player_x), Dn(4));  // 000CA4 move.w ($FFC006).w,d4
  op_move_w(AbsW(ram::player_y), Dn(5));  // 000CA8 move.w ($FFC00A).w,d5
  op_move_w(Fld(1, obj::x), Dn(6));       // 000CAC move.w 6(a1),d6
  op_move_w(Fld(1, obj::y), Dn(7));       // 000CB0 move.w 10(a1),d7
  TR_TAIL(at::math_direction, 0);         // falls into math_direction
}

VXM_ROUTINE(0x000CB4, math_direction) {
  op_clr_b(Dn(3));                  // 000CB4 clr.b d3: quadrant bits
  op_sub_w(Dn(6), Dn(4));           // 000CB6 sub.w d6,d4
  if (!br(CC_CC)) {                 // 000CB8 bcc.s $000CC0
    op_bset(Imm(0), Dn(3));         // 000CBA bset #0,d3
    op_neg_w(Dn(4));                // 000CBE neg.w d4
  }
  op_sub_w(Dn(7), Dn(5));           // 000CC0 sub.w d7,d5
  if (!br(CC_CC)) {                 // 000CC2 bcc.s $000CCA
    op_bset(Imm(1), Dn(3));         // 000CC4 bset #1,d3
    op_neg_w(Dn(5));                // 000CC8 neg.w d5
  }
  op_move_w(Dn(4), Dn(6));          // 000CCA move.w d4,d6: |dx| for the caller
  op_move_w(Dn(5), Dn(7));          // 000CCC move.w d5,d7: |dy|
  for (;;) {
    op_move_w(Dn(4), Dn(2));        // 000CCE move.w d4,d2
    op_or_w(Dn(5), Dn(2));          // 000CD0 or.w d5,d2
    op_cmpi_w(16, Dn(2));           // 000CD2 cmpi.w #16,d2
    if (br(CC_CS)) break;           // 000CD6 bcs.s $000CDE
    op_lsr_w(1, 4);                 // 000CD8 lsr.w #1,d4
    op_lsr_w(1, 5);                 // 000CDA lsr.w #1,d5
    bra();                          // 000CDC bra.s $000CCE
  }
  op_lsr_w(1, 4);                   // 000CDE lsr.w #1,d4
  op_lsl_w(3, 5);                   // 000CE0 lsl.w #3,d5
  op_add_w(Dn(4), Dn(5));           // 000CE2 add.w d4,d5
  op_lea(PcRel(0x000D18), 0);       // 000CE4 lea DIRECTION_TABLE(pc),a0
  op_move_b(Idx(0, tr_ext(5, false, 0)), Dn(4));  // 000CE8 move.b (a0,d5.w),d4
  op_cmpi_b(1, Dn(3));              // 000CEC cmpi.b #1,d3
  bool mirror = br(CC_EQ);          // 000CF0 beq.s $000CF8
  if (!mirror) {
    op_cmpi_b(2, Dn(3));            // 000CF2 cmpi.b #2,d3
    mirror = br(CC_EQ);             // 000CF6 bne.s $000CFE
  }
  if (mirror) {
    // Exactly one difference negative: the direction runs the other way round.
    op_neg_b(Dn(4));                // 000CF8 neg.b d4
    op_addi_b(16, Dn(4));           // 000CFA addi.b #16,d4
  }
  op_andi_w(0xFF, Dn(3));           // 000CFE andi.w #$FF,d3
  op_lea(PcRel(0x000D14), 6);       // 000D02 lea QUADRANT_BASE_TABLE(pc),a6
  op_add_b(Idx(6, tr_ext(3, false, 0)), Dn(4));  // 000D06 add.b (a6,d3.w),d4
  op_andi_l(0xFF, Dn(4));           // 000D0A andi.l #$FF,d4
  TR_RTS();                         // 000D10 rts
}

VXM_ROUTINE(0x000D98, math_velocity_from_direction) {
  op_andi_w(0x3F, Dn(4));              // 000D98 andi.w #$3F,d4
  op_lsl_w(2, 4);                      // 000D9C lsl.w #2,d4: direction to angle
  op_andi_w(0xFF, Dn(5));              // 000D9E andi.w #$FF,d5: speed
  op_move_w(Dn(4), Dn(7));             // 000DA2 move.w d4,d7
  TR_JSR_W(0x000DA4, at::math_cos);    // 000DA4 jsr (math_cos).w
  op_muls(Dn(5), 7);                   // 000DA8 muls.w d5,d7
  op_move_l(Dn(7), Dn(3));             // 000DAA move.l d7,d3
  op_move_w(Dn(4), Dn(7));             // 000DAC move.w d4,d7
  TR_JSR_W(0x000DAE, at::math_sin);    // 000DAE jsr (math_sin).w
  op_muls(Dn(5), 7);                   // 000DB2 muls.w d5,d7
  op_move_l(Dn(7), Dn(5));             // 000DB4 move.l d7,d5
  op_move_l(Dn(3), Dn(4));             // 000DB6 move.l d3,d4
  TR_RTS();                            // 000DB8 rts
}

VXM_ROUTINE(0x000DFC, math_bin_to_bcd) {
  op_moveq(7, 5);                  // 000DFC moveq #7,d5: digit index
  op_moveq(0, 7);                  // 000DFE moveq #0,d7
  op_lea(PcRel(0x000E56), 0);      // 000E00 lea POWERS_OF_TEN_TABLE(pc),a0
  op_moveq(7, 3);                  // 000E04 moveq #7,d3
  op_clr_b(Dn(4));                 // 000E06 clr.b d4: digits so far
  do {
    op_rol_l(4, 7);                // 000E08 rol.l #4,d7
    op_move_w(Dn(5), Dn(1));       // 000E0A move.w d5,d1
    op_lsl_w(2, 1);                // 000E0C lsl.w #2,d1
    op_move_l(Idx(0, tr_ext(1, false, 0)), Dn(2));  // 000E0E move.l (a0,d1.w),d2
    bool leading_zero = false;
    op_tst_w(Dn(5));               // 000E12 tst.w d5
    if (!br(CC_EQ)) {              // 000E14 beq.s $000E1E: the last digit always counts
      op_tst_b(Dn(4));             // 000E16 tst.b d4
      if (!br(CC_NE)) {            // 000E18 bne.s $000E1E
        op_cmp_l(Dn(2), Dn(6));    // 000E1A cmp.l d2,d6
        leading_zero = br(CC_CS);  // 000E1C bcs.s $000E38
      }
    }
    if (!leading_zero) {
      op_addq_b(1, Dn(4));         // 000E1E addq.b #1,d4
      op_clr_b(Dn(1));             // 000E20 clr.b d1: this digit
      for (;;) {
        op_cmpi_b(10, Dn(1));      // 000E22 cmpi.b #10,d1
        if (br(CC_EQ)) {           // 000E26 beq.s $000E3E
          // More than eight decimal digits: all nines.
          op_moveq(0, 7);          // 000E3E moveq #0,d7
          do {
            op_rol_l(4, 7);        // 000E40 rol.l #4,d7
            op_ori_b(9, Dn(7));    // 000E42 ori.b #9,d7
          } while (op_dbf(3));     // 000E46 dbf d3,$000E40
          TR_RTS();                // 000E4A rts
        }
        op_tst_l(Dn(6));           // 000E28 tst.l d6
        if (br(CC_EQ)) break;      // 000E2A beq.s $000E36
        op_cmp_l(Dn(2), Dn(6));    // 000E2C cmp.l d2,d6
        if (br(CC_CS)) break;      // 000E2E bcs.s $000E36
        op_sub_l(Dn(2), Dn(6));    // 000E30 sub.l d2,d6
        op_addq_b(1, Dn(1));       // 000E32 addq.b #1,d1
        bra();                     // 000E34 bra.s $000E22
      }
      op_or_b(Dn(1), Dn(7));       // 000E36 or.b d1,d7
    }
  } while (op_dbf(5));             // 000E38 dbf d5,$000E08
  TR_RTS();                        // 000E3C rts
}

VXM_ROUTINE(0x001068, util_scale_hit_points) {
  op_movem_store_l(0x0007, PreDec(7));            // 001068 movem.l d0-d2,-(sp)
  op_moveq(0, 0);                                 // 00106C moveq #0,d0
  op_move_w(AbsW(ram::scaled_hit_points), Dn(0)); // 00106E move.w ($FFB178).w,d0
  op_swap(0);                                     // 001072 swap d0
  op_asr_l(2, 0);                                 // 001074 asr.l #2,d0: a quarter, signed
  op_moveq(0, 1);                                 // 001076 moveq #0,d1
  op_move_w(AbsW(ram::difficulty), Dn(2));        // 001078 move.w ($FFFB16).w,d2
  op_andi_w(3, Dn(2));                            // 00107C andi.w #3,d2
  op_add_w(Dn(2), Dn(2));                         // 001080 add.w d2,d2
  op_move_w(PcTable(0x001098, 2), Dn(2));         // 001082 move.w $001098(pc,d2.w),d2
  do {
    op_add_l(Dn(0), Dn(1));                       // 001086 add.l d0,d1
  } while (op_dbf(2));                            // 001088 dbf d2,$001086
  op_swap(1);                                     // 00108C swap d1
  op_move_w(Dn(1), AbsW(ram::scaled_hit_points)); // 00108E move.w d1,($FFB178).w
  op_movem_load_l(PostInc(7), 0x0007);            // 001092 movem.l (sp)+,d0-d2
  TR_RTS();                                       // 001096 rts
}
