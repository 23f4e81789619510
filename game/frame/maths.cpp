// Register-level helpers the whole game shares: the random generator, sine
// and wave tables, directions, velocities, BCD conversion and hit-point
// scaling. Callers rely on the registers these leave behind.
#include "frame_common.h"

VXM_ROUTINE(0x000BAC, util_next_random) {
  op_move_w(AbsW(ram::frame_counter), Dn(0));  // move.w ($FFB000).w,d0
  tr_set_w(tr_d(0), tr_add<2>(glue_read16(ram::random_value), tr_d(0)));  // add.w ($FFB05E).w,d0
  tr_charge(tr_cyc_alu(SZ_W, EA_ABSW));
  for (int i = 0; i < 2; ++i) {
    op_ror_w(1, 0);  // ror.w #1,d0
  }
  op_eori_w(0xAE6B, Dn(0));  // eori.w #$AE6B,d0
  op_move_w(Dn(0), Dn(1));  // move.w d0,d1
  op_rol_w(8, 0);  // rol.w #8,d0
  op_sub_w(Dn(1), Dn(0));  // sub.w d1,d0
  op_moveq(0, 2);  // moveq #0,d2
  op_move_w(Dn(0), Dn(2));  // move.w d0,d2
  op_andi_w(1, Dn(2));  // andi.w #1,d2
  do {
    op_move_w(Dn(0), Dn(1));  // move.w d0,d1
    op_andi_w(3, Dn(1));  // andi.w #3,d1
    tr_set_w(tr_d(0), tr_rol<2>(tr_d(0), tr_d(1) & 63));  // rol.w d1,d0
    tr_charge(tr_cyc_shift_reg(SZ_W));
    op_eori_w(0xB9E9, Dn(0));  // eori.w #$B9E9,d0
  } while (op_dbf(2));
  op_move_w(Dn(0), AbsW(ram::random_value));  // move.w d0,($FFB05E).w
  TR_RTS();
}

VXM_ROUTINE(0x000E76, math_cos) {
  op_addi_w(0x40, Dn(7));  // addi.w #$40,d7
  TR_TAIL(at::math_sin, 0);  // falls into math_sin
}

VXM_ROUTINE(0x000E7A, math_sin) {
  op_move_w(Dn(7), Dn(6));  // move.w d7,d6
  tr_btst<4>(6, tr_d(7));  // btst #6,d7
  tr_charge(CYC_SCC);
  bool first_half = br(CC_EQ);
  if (!first_half) {
    tr_set_w(tr_d(7), tr_logic<2>(~tr_d(7)));  // not.w d7: the quarter runs backwards
    tr_charge(tr_cyc_unary(SZ_W));
  }
  op_andi_l(0x3F, Dn(7));  // andi.l #$3F,d7
  op_add_w(Dn(7), Dn(7));  // add.w d7,d7
  tr_set_b(tr_d(7), tr_logic<1>(glue_read8(0x000E9A + (tr_d(7) & 0xFFFF))));  // move.b table(pc,d7.w),d7
  tr_charge(tr_cyc_move(SZ_B, EA_PCD8X, EA_DN));
  tr_btst<4>(7, tr_d(6));  // btst #7,d6
  tr_charge(CYC_SCC);
  bool positive = br(CC_EQ);
  if (!positive) {
    tr_d(7) = tr_neg<4>(tr_d(7));  // neg.l d7
    tr_charge(tr_cyc_unary(SZ_L));
  }
  TR_RTS();
}

VXM_ROUTINE(0x000F1A, math_wave_cos) {
  op_addi_w(0x40, Dn(7));  // addi.w #$40,d7
  TR_TAIL(at::math_wave, 0);  // falls into math_wave
}

VXM_ROUTINE(0x000F1E, math_wave) {
  op_andi_w(0xFF, Dn(7));  // andi.w #$FF,d7
  tr_set_b(tr_d(7), tr_logic<1>(glue_read8(0x000F28 + (tr_d(7) & 0xFFFF))));  // move.b table(pc,d7.w),d7
  tr_charge(tr_cyc_move(SZ_B, EA_PCD8X, EA_DN));
  TR_RTS();
}

VXM_ROUTINE(0x000CA4, math_direction_to_player) {
  op_move_w(AbsW(0xFFC006), Dn(4));  // move.w ($FFC006).w,d4
  op_move_w(AbsW(0xFFC00A), Dn(5));  // move.w ($FFC00A).w,d5
  op_move_w(Disp(1, 6), Dn(6));  // move.w 6(a1),d6
  op_move_w(Disp(1, 10), Dn(7));  // move.w 10(a1),d7
  TR_TAIL(at::math_direction, 0);  // falls into math_direction
}

VXM_ROUTINE(0x000CB4, math_direction) {
  tr_set_b(tr_d(3), tr_logic<1>(0));  // clr.b d3: quadrant bits
  tr_charge(tr_cyc_unary(SZ_B));
  op_sub_w(Dn(6), Dn(4));  // sub.w d6,d4
  bool no_borrow = br(CC_CC);
  if (!no_borrow) {
    tr_d(3) = tr_bset<4>(0, tr_d(3));  // bset #0,d3
    tr_charge(CYC_BIT_CHANGE);
    tr_set_w(tr_d(4), tr_neg<2>(tr_d(4)));  // neg.w d4
    tr_charge(tr_cyc_unary(SZ_W));
  }
  op_sub_w(Dn(7), Dn(5));  // sub.w d7,d5
  no_borrow = br(CC_CC);
  if (!no_borrow) {
    tr_d(3) = tr_bset<4>(1, tr_d(3));  // bset #1,d3
    tr_charge(CYC_BIT_CHANGE);
    tr_set_w(tr_d(5), tr_neg<2>(tr_d(5)));  // neg.w d5
    tr_charge(tr_cyc_unary(SZ_W));
  }
  op_move_w(Dn(4), Dn(6));  // move.w d4,d6: |dx| for the caller
  op_move_w(Dn(5), Dn(7));  // move.w d5,d7: |dy|
  for (;;) {
    op_move_w(Dn(4), Dn(2));  // move.w d4,d2
    op_or_w(Dn(5), Dn(2));  // or.w d5,d2
    op_cmpi_w(16, Dn(2));  // cmpi.w #16,d2
    bool small = br(CC_CS);
    if (small) break;
    op_lsr_w(1, 4);  // lsr.w #1,d4
    op_lsr_w(1, 5);  // lsr.w #1,d5
    bra();  // bra.s
  }
  op_lsr_w(1, 4);  // lsr.w #1,d4
  op_lsl_w(3, 5);  // lsl.w #3,d5
  op_add_w(Dn(4), Dn(5));  // add.w d4,d5
  op_lea(PcRel(0x000D18), 0);  // lea DIRECTION_TABLE(pc),a0
  tr_set_b(tr_d(4), tr_logic<1>(glue_read8(tr_a(0) + tr_sx16(tr_d(5)))));  // move.b (a0,d5.w),d4
  tr_charge(tr_cyc_move(SZ_B, EA_D8X, EA_DN));
  op_cmpi_b(1, Dn(3));  // cmpi.b #1,d3
  bool mirror = br(CC_EQ);
  if (!mirror) {
    op_cmpi_b(2, Dn(3));  // cmpi.b #2,d3
    mirror = br(CC_EQ);
  }
  if (mirror) {
    // Exactly one difference negative: the direction runs the other way round.
    tr_set_b(tr_d(4), tr_neg<1>(tr_d(4)));  // neg.b d4
    tr_charge(tr_cyc_unary(SZ_B));
    op_addi_b(16, Dn(4));  // addi.b #16,d4
  }
  op_andi_w(0xFF, Dn(3));  // andi.w #$FF,d3
  op_lea(PcRel(0x000D14), 6);  // lea QUADRANT_BASE_TABLE(pc),a6
  tr_set_b(tr_d(4), tr_add<1>(glue_read8(tr_a(6) + tr_sx16(tr_d(3))), tr_d(4)));  // add.b (a6,d3.w),d4
  tr_charge(tr_cyc_alu(SZ_B, EA_D8X));
  op_andi_l(0xFF, Dn(4));  // andi.l #$FF,d4
  TR_RTS();
}

VXM_ROUTINE(0x000D98, math_velocity_from_direction) {
  op_andi_w(0x3F, Dn(4));  // andi.w #$3F,d4
  op_lsl_w(2, 4);  // lsl.w #2,d4: direction to angle
  op_andi_w(0xFF, Dn(5));  // andi.w #$FF,d5: speed
  op_move_w(Dn(4), Dn(7));  // move.w d4,d7
  TR_JSR_W(0x000DA4, at::math_cos);  // math_cos
  tr_d(7) = tr_muls(tr_d(5), tr_d(7));  // muls.w d5,d7
  tr_charge(CYC_MUL);
  op_move_l(Dn(7), Dn(3));  // move.l d7,d3
  op_move_w(Dn(4), Dn(7));  // move.w d4,d7
  TR_JSR_W(0x000DAE, at::math_sin);  // math_sin
  tr_d(7) = tr_muls(tr_d(5), tr_d(7));  // muls.w d5,d7
  tr_charge(CYC_MUL);
  op_move_l(Dn(7), Dn(5));  // move.l d7,d5
  op_move_l(Dn(3), Dn(4));  // move.l d3,d4
  TR_RTS();
}

VXM_ROUTINE(0x000DFC, math_bin_to_bcd) {
  op_moveq(7, 5);  // moveq #7,d5: digit index
  op_moveq(0, 7);  // moveq #0,d7
  op_lea(PcRel(0x000E56), 0);  // lea POWERS_OF_TEN_TABLE(pc),a0
  op_moveq(7, 3);  // moveq #7,d3
  tr_set_b(tr_d(4), tr_logic<1>(0));  // clr.b d4: digits so far
  tr_charge(tr_cyc_unary(SZ_B));
  for (;;) {
    op_rol_l(4, 7);  // rol.l #4,d7
    op_move_w(Dn(5), Dn(1));  // move.w d5,d1
    op_lsl_w(2, 1);  // lsl.w #2,d1
    tr_d(2) = tr_logic<4>(glue_read32(tr_a(0) + tr_sx16(tr_d(1))));  // move.l (a0,d1.w),d2
    tr_charge(tr_cyc_move(SZ_L, EA_D8X, EA_DN));
    bool leading_zero = false;
    tr_tst<2>(tr_d(5));  // tst.w d5
    tr_charge(CYC_QUICK);
    if (!tr_cond(CC_EQ)) {
      bra();
      tr_tst<1>(tr_d(4));  // tst.b d4
      tr_charge(CYC_QUICK);
      if (tr_cond(CC_EQ)) {
        bra();
        op_cmp_l(Dn(2), Dn(6));  // cmp.l d2,d6
        leading_zero = tr_cond(CC_CS);
      }
      bra();
    } else {
      bra();
    }
    if (!leading_zero) {
      op_addq_b(1, Dn(4));  // addq.b #1,d4
      tr_set_b(tr_d(1), tr_logic<1>(0));  // clr.b d1: this digit
      tr_charge(tr_cyc_unary(SZ_B));
      for (;;) {
        op_cmpi_b(10, Dn(1));  // cmpi.b #10,d1
        bool overflow = br(CC_EQ);
        if (overflow) {
          // More than eight decimal digits: all nines.
          op_moveq(0, 7);  // moveq #0,d7
          do {
            op_rol_l(4, 7);  // rol.l #4,d7
            op_ori_b(9, Dn(7));  // ori.b #9,d7
          } while (op_dbf(3));
          TR_RTS();
        }
        tr_tst<4>(tr_d(6));  // tst.l d6
        tr_charge(tr_cyc_unary(SZ_L));
        bool done = br(CC_EQ);
        if (done) break;
        op_cmp_l(Dn(2), Dn(6));  // cmp.l d2,d6
        done = br(CC_CS);
        if (done) break;
        op_sub_l(Dn(2), Dn(6));  // sub.l d2,d6
        op_addq_b(1, Dn(1));  // addq.b #1,d1
        bra();  // bra.s
      }
      op_or_b(Dn(1), Dn(7));  // or.b d1,d7
    }
    bool again = tr_dbra(tr_d(5));
    tr_charge(CYC_DBCC);
    if (!again) break;
  }
  TR_RTS();
}

VXM_ROUTINE(0x001068, util_scale_hit_points) {
  // movem.l d0-d2,-(sp)
  tr_sp() -= 12;
  for (int i = 0; i < 3; ++i) glue_write32(tr_sp() + 4 * i, tr_d(i));
  tr_charge(tr_cyc_movem(SZ_L, EA_PREDEC, 3));
  op_moveq(0, 0);  // moveq #0,d0
  op_move_w(AbsW(ram::scaled_hit_points), Dn(0));  // move.w ($FFB178).w,d0
  tr_d(0) = tr_swap(tr_d(0));  // swap d0
  tr_charge(CYC_QUICK);
  op_asr_l(2, 0);  // asr.l #2,d0: a quarter, signed
  op_moveq(0, 1);  // moveq #0,d1
  op_move_w(AbsW(ram::difficulty), Dn(2));  // move.w ($FFFB16).w,d2
  op_andi_w(3, Dn(2));  // andi.w #3,d2
  op_add_w(Dn(2), Dn(2));  // add.w d2,d2
  tr_set_w(tr_d(2), tr_logic<2>(glue_read16(0x001098 + (tr_d(2) & 0xFFFF))));  // move.w table(pc,d2.w),d2
  tr_charge(tr_cyc_move(SZ_W, EA_PCD8X, EA_DN));
  do {
    op_add_l(Dn(0), Dn(1));  // add.l d0,d1
  } while (op_dbf(2));
  tr_d(1) = tr_swap(tr_d(1));  // swap d1
  tr_charge(CYC_QUICK);
  op_move_w(Dn(1), AbsW(ram::scaled_hit_points));  // move.w d1,($FFB178).w
  // movem.l (sp)+,d0-d2
  for (int i = 0; i < 3; ++i) tr_d(i) = glue_read32(tr_sp() + 4 * i);
  tr_sp() += 12;
  tr_charge(tr_cyc_movem(SZ_L, EA_POSTINC, 3));
  TR_RTS();
}
