// Register-level helpers the whole game shares: the random generator, sine
// and wave tables, directions, velocities, BCD conversion and hit-point
// scaling. Callers rely on the registers these leave behind.
#include "frame_common.h"

using namespace frame_ram;

VXM_ROUTINE(0x000BAC, util_next_random) {
  tr_set_w(tr_d(0), tr_logic<2>(glue_read16(FRAME_COUNTER)));  // move.w ($FFB000).w,d0
  tr_charge(tr_cyc_move(SZ_W, EA_ABSW, EA_DN));
  tr_set_w(tr_d(0), tr_add<2>(glue_read16(RANDOM_VALUE), tr_d(0)));  // add.w ($FFB05E).w,d0
  tr_charge(tr_cyc_alu(SZ_W, EA_ABSW));
  for (int i = 0; i < 2; ++i) {
    tr_set_w(tr_d(0), tr_ror<2>(tr_d(0), 1));  // ror.w #1,d0
    tr_charge(tr_cyc_shift_imm(SZ_W, 1));
  }
  tr_set_w(tr_d(0), tr_logic<2>(tr_d(0) ^ 0xAE6B));  // eori.w #$AE6B,d0
  tr_charge(tr_cyc_imm(SZ_W));
  tr_set_w(tr_d(1), tr_logic<2>(tr_d(0)));  // move.w d0,d1
  tr_charge(CYC_QUICK);
  tr_set_w(tr_d(0), tr_rol<2>(tr_d(0), 8));  // rol.w #8,d0
  tr_charge(tr_cyc_shift_imm(SZ_W, 8));
  tr_set_w(tr_d(0), tr_sub<2>(tr_d(1), tr_d(0)));  // sub.w d1,d0
  tr_charge(tr_cyc_alu(SZ_W, EA_DN));
  tr_d(2) = tr_logic<4>(0);  // moveq #0,d2
  tr_charge(CYC_QUICK);
  tr_set_w(tr_d(2), tr_logic<2>(tr_d(0)));  // move.w d0,d2
  tr_charge(CYC_QUICK);
  tr_set_w(tr_d(2), tr_logic<2>(tr_d(2) & 1));  // andi.w #1,d2
  tr_charge(tr_cyc_imm(SZ_W));
  for (;;) {
    tr_set_w(tr_d(1), tr_logic<2>(tr_d(0)));  // move.w d0,d1
    tr_charge(CYC_QUICK);
    tr_set_w(tr_d(1), tr_logic<2>(tr_d(1) & 3));  // andi.w #3,d1
    tr_charge(tr_cyc_imm(SZ_W));
    tr_set_w(tr_d(0), tr_rol<2>(tr_d(0), tr_d(1) & 63));  // rol.w d1,d0
    tr_charge(tr_cyc_shift_reg(SZ_W));
    tr_set_w(tr_d(0), tr_logic<2>(tr_d(0) ^ 0xB9E9));  // eori.w #$B9E9,d0
    tr_charge(tr_cyc_imm(SZ_W));
    bool again = tr_dbra(tr_d(2));
    tr_charge(CYC_DBCC);
    if (!again) break;
  }
  glue_write16(RANDOM_VALUE, tr_logic<2>(tr_d(0)));  // move.w d0,($FFB05E).w
  tr_charge(tr_cyc_move(SZ_W, EA_DN, EA_ABSW));
  TR_RTS();
}

VXM_ROUTINE(0x000E76, math_cos) {
  tr_set_w(tr_d(7), tr_add<2>(0x40, tr_d(7)));  // addi.w #$40,d7
  tr_charge(tr_cyc_imm(SZ_W));
  TR_TAIL(0x000E7A, 0);  // falls into math_sin
}

VXM_ROUTINE(0x000E7A, math_sin) {
  tr_set_w(tr_d(6), tr_logic<2>(tr_d(7)));  // move.w d7,d6
  tr_charge(CYC_QUICK);
  tr_btst<4>(6, tr_d(7));  // btst #6,d7
  tr_charge(CYC_SCC);
  bool first_half = tr_cond(CC_EQ);
  tr_charge(CYC_BRANCH);
  if (!first_half) {
    tr_set_w(tr_d(7), tr_logic<2>(~tr_d(7)));  // not.w d7: the quarter runs backwards
    tr_charge(tr_cyc_unary(SZ_W));
  }
  tr_d(7) = tr_logic<4>(tr_d(7) & 0x3F);  // andi.l #$3F,d7
  tr_charge(tr_cyc_imm(SZ_L));
  tr_set_w(tr_d(7), tr_add<2>(tr_d(7), tr_d(7)));  // add.w d7,d7
  tr_charge(tr_cyc_alu(SZ_W, EA_DN));
  tr_set_b(tr_d(7), tr_logic<1>(glue_read8(0x000E9A + (tr_d(7) & 0xFFFF))));  // move.b table(pc,d7.w),d7
  tr_charge(tr_cyc_move(SZ_B, EA_PCD8X, EA_DN));
  tr_btst<4>(7, tr_d(6));  // btst #7,d6
  tr_charge(CYC_SCC);
  bool positive = tr_cond(CC_EQ);
  tr_charge(CYC_BRANCH);
  if (!positive) {
    tr_d(7) = tr_neg<4>(tr_d(7));  // neg.l d7
    tr_charge(tr_cyc_unary(SZ_L));
  }
  TR_RTS();
}

VXM_ROUTINE(0x000F1A, math_wave_cos) {
  tr_set_w(tr_d(7), tr_add<2>(0x40, tr_d(7)));  // addi.w #$40,d7
  tr_charge(tr_cyc_imm(SZ_W));
  TR_TAIL(0x000F1E, 0);  // falls into math_wave
}

VXM_ROUTINE(0x000F1E, math_wave) {
  tr_set_w(tr_d(7), tr_logic<2>(tr_d(7) & 0xFF));  // andi.w #$FF,d7
  tr_charge(tr_cyc_imm(SZ_W));
  tr_set_b(tr_d(7), tr_logic<1>(glue_read8(0x000F28 + (tr_d(7) & 0xFFFF))));  // move.b table(pc,d7.w),d7
  tr_charge(tr_cyc_move(SZ_B, EA_PCD8X, EA_DN));
  TR_RTS();
}

VXM_ROUTINE(0x000CA4, math_direction_to_player) {
  tr_set_w(tr_d(4), tr_logic<2>(glue_read16(0xFFC006)));  // move.w ($FFC006).w,d4
  tr_charge(tr_cyc_move(SZ_W, EA_ABSW, EA_DN));
  tr_set_w(tr_d(5), tr_logic<2>(glue_read16(0xFFC00A)));  // move.w ($FFC00A).w,d5
  tr_charge(tr_cyc_move(SZ_W, EA_ABSW, EA_DN));
  tr_set_w(tr_d(6), tr_logic<2>(glue_read16(tr_a(1) + 6)));  // move.w 6(a1),d6
  tr_charge(tr_cyc_move(SZ_W, EA_D16, EA_DN));
  tr_set_w(tr_d(7), tr_logic<2>(glue_read16(tr_a(1) + 10)));  // move.w 10(a1),d7
  tr_charge(tr_cyc_move(SZ_W, EA_D16, EA_DN));
  TR_TAIL(0x000CB4, 0);  // falls into math_direction
}

VXM_ROUTINE(0x000CB4, math_direction) {
  tr_set_b(tr_d(3), tr_logic<1>(0));  // clr.b d3: quadrant bits
  tr_charge(tr_cyc_unary(SZ_B));
  tr_set_w(tr_d(4), tr_sub<2>(tr_d(6), tr_d(4)));  // sub.w d6,d4
  tr_charge(tr_cyc_alu(SZ_W, EA_DN));
  bool no_borrow = tr_cond(CC_CC);
  tr_charge(CYC_BRANCH);
  if (!no_borrow) {
    tr_d(3) = tr_bset<4>(0, tr_d(3));  // bset #0,d3
    tr_charge(CYC_BIT_CHANGE);
    tr_set_w(tr_d(4), tr_neg<2>(tr_d(4)));  // neg.w d4
    tr_charge(tr_cyc_unary(SZ_W));
  }
  tr_set_w(tr_d(5), tr_sub<2>(tr_d(7), tr_d(5)));  // sub.w d7,d5
  tr_charge(tr_cyc_alu(SZ_W, EA_DN));
  no_borrow = tr_cond(CC_CC);
  tr_charge(CYC_BRANCH);
  if (!no_borrow) {
    tr_d(3) = tr_bset<4>(1, tr_d(3));  // bset #1,d3
    tr_charge(CYC_BIT_CHANGE);
    tr_set_w(tr_d(5), tr_neg<2>(tr_d(5)));  // neg.w d5
    tr_charge(tr_cyc_unary(SZ_W));
  }
  tr_set_w(tr_d(6), tr_logic<2>(tr_d(4)));  // move.w d4,d6: |dx| for the caller
  tr_charge(CYC_QUICK);
  tr_set_w(tr_d(7), tr_logic<2>(tr_d(5)));  // move.w d5,d7: |dy|
  tr_charge(CYC_QUICK);
  for (;;) {
    tr_set_w(tr_d(2), tr_logic<2>(tr_d(4)));  // move.w d4,d2
    tr_charge(CYC_QUICK);
    tr_set_w(tr_d(2), tr_logic<2>(tr_d(2) | tr_d(5)));  // or.w d5,d2
    tr_charge(tr_cyc_alu(SZ_W, EA_DN));
    tr_cmp<2>(16, tr_d(2));  // cmpi.w #16,d2
    tr_charge(tr_cyc_cmpi(SZ_W));
    bool small = tr_cond(CC_CS);
    tr_charge(CYC_BRANCH);
    if (small) break;
    tr_set_w(tr_d(4), tr_lsr<2>(tr_d(4), 1));  // lsr.w #1,d4
    tr_charge(tr_cyc_shift_imm(SZ_W, 1));
    tr_set_w(tr_d(5), tr_lsr<2>(tr_d(5), 1));  // lsr.w #1,d5
    tr_charge(tr_cyc_shift_imm(SZ_W, 1));
    tr_charge(CYC_BRANCH);  // bra.s
  }
  tr_set_w(tr_d(4), tr_lsr<2>(tr_d(4), 1));  // lsr.w #1,d4
  tr_charge(tr_cyc_shift_imm(SZ_W, 1));
  tr_set_w(tr_d(5), tr_lsl<2>(tr_d(5), 3));  // lsl.w #3,d5
  tr_charge(tr_cyc_shift_imm(SZ_W, 3));
  tr_set_w(tr_d(5), tr_add<2>(tr_d(4), tr_d(5)));  // add.w d4,d5
  tr_charge(tr_cyc_alu(SZ_W, EA_DN));
  tr_a(0) = 0x000D18;  // lea DIRECTION_TABLE(pc),a0
  tr_charge(tr_cyc_lea(EA_PCD16));
  tr_set_b(tr_d(4), tr_logic<1>(glue_read8(tr_a(0) + tr_sx16(tr_d(5)))));  // move.b (a0,d5.w),d4
  tr_charge(tr_cyc_move(SZ_B, EA_D8X, EA_DN));
  tr_cmp<1>(1, tr_d(3));  // cmpi.b #1,d3
  tr_charge(tr_cyc_cmpi(SZ_B));
  bool mirror = tr_cond(CC_EQ);
  tr_charge(CYC_BRANCH);
  if (!mirror) {
    tr_cmp<1>(2, tr_d(3));  // cmpi.b #2,d3
    tr_charge(tr_cyc_cmpi(SZ_B));
    mirror = tr_cond(CC_EQ);
    tr_charge(CYC_BRANCH);
  }
  if (mirror) {
    // Exactly one difference negative: the direction runs the other way round.
    tr_set_b(tr_d(4), tr_neg<1>(tr_d(4)));  // neg.b d4
    tr_charge(tr_cyc_unary(SZ_B));
    tr_set_b(tr_d(4), tr_add<1>(16, tr_d(4)));  // addi.b #16,d4
    tr_charge(tr_cyc_imm(SZ_B));
  }
  tr_set_w(tr_d(3), tr_logic<2>(tr_d(3) & 0xFF));  // andi.w #$FF,d3
  tr_charge(tr_cyc_imm(SZ_W));
  tr_a(6) = 0x000D14;  // lea QUADRANT_BASE_TABLE(pc),a6
  tr_charge(tr_cyc_lea(EA_PCD16));
  tr_set_b(tr_d(4), tr_add<1>(glue_read8(tr_a(6) + tr_sx16(tr_d(3))), tr_d(4)));  // add.b (a6,d3.w),d4
  tr_charge(tr_cyc_alu(SZ_B, EA_D8X));
  tr_d(4) = tr_logic<4>(tr_d(4) & 0xFF);  // andi.l #$FF,d4
  tr_charge(tr_cyc_imm(SZ_L));
  TR_RTS();
}

VXM_ROUTINE(0x000D98, math_velocity_from_direction) {
  tr_set_w(tr_d(4), tr_logic<2>(tr_d(4) & 0x3F));  // andi.w #$3F,d4
  tr_charge(tr_cyc_imm(SZ_W));
  tr_set_w(tr_d(4), tr_lsl<2>(tr_d(4), 2));  // lsl.w #2,d4: direction to angle
  tr_charge(tr_cyc_shift_imm(SZ_W, 2));
  tr_set_w(tr_d(5), tr_logic<2>(tr_d(5) & 0xFF));  // andi.w #$FF,d5: speed
  tr_charge(tr_cyc_imm(SZ_W));
  tr_set_w(tr_d(7), tr_logic<2>(tr_d(4)));  // move.w d4,d7
  tr_charge(CYC_QUICK);
  TR_JSR(0x000DA4, 0x000E76, 0x000DA8, tr_cyc_jsr(EA_ABSW));  // math_cos
  tr_d(7) = tr_muls(tr_d(5), tr_d(7));  // muls.w d5,d7
  tr_charge(CYC_MUL);
  tr_d(3) = tr_logic<4>(tr_d(7));  // move.l d7,d3
  tr_charge(CYC_QUICK);
  tr_set_w(tr_d(7), tr_logic<2>(tr_d(4)));  // move.w d4,d7
  tr_charge(CYC_QUICK);
  TR_JSR(0x000DAE, 0x000E7A, 0x000DB2, tr_cyc_jsr(EA_ABSW));  // math_sin
  tr_d(7) = tr_muls(tr_d(5), tr_d(7));  // muls.w d5,d7
  tr_charge(CYC_MUL);
  tr_d(5) = tr_logic<4>(tr_d(7));  // move.l d7,d5
  tr_charge(CYC_QUICK);
  tr_d(4) = tr_logic<4>(tr_d(3));  // move.l d3,d4
  tr_charge(CYC_QUICK);
  TR_RTS();
}

VXM_ROUTINE(0x000DFC, math_bin_to_bcd) {
  tr_d(5) = tr_logic<4>(7);  // moveq #7,d5: digit index
  tr_charge(CYC_QUICK);
  tr_d(7) = tr_logic<4>(0);  // moveq #0,d7
  tr_charge(CYC_QUICK);
  tr_a(0) = 0x000E56;  // lea POWERS_OF_TEN_TABLE(pc),a0
  tr_charge(tr_cyc_lea(EA_PCD16));
  tr_d(3) = tr_logic<4>(7);  // moveq #7,d3
  tr_charge(CYC_QUICK);
  tr_set_b(tr_d(4), tr_logic<1>(0));  // clr.b d4: digits so far
  tr_charge(tr_cyc_unary(SZ_B));
  for (;;) {
    tr_d(7) = tr_rol<4>(tr_d(7), 4);  // rol.l #4,d7
    tr_charge(tr_cyc_shift_imm(SZ_L, 4));
    tr_set_w(tr_d(1), tr_logic<2>(tr_d(5)));  // move.w d5,d1
    tr_charge(CYC_QUICK);
    tr_set_w(tr_d(1), tr_lsl<2>(tr_d(1), 2));  // lsl.w #2,d1
    tr_charge(tr_cyc_shift_imm(SZ_W, 2));
    tr_d(2) = tr_logic<4>(glue_read32(tr_a(0) + tr_sx16(tr_d(1))));  // move.l (a0,d1.w),d2
    tr_charge(tr_cyc_move(SZ_L, EA_D8X, EA_DN));
    bool leading_zero = false;
    tr_tst<2>(tr_d(5));  // tst.w d5
    tr_charge(CYC_QUICK);
    if (!tr_cond(CC_EQ)) {
      tr_charge(CYC_BRANCH);
      tr_tst<1>(tr_d(4));  // tst.b d4
      tr_charge(CYC_QUICK);
      if (tr_cond(CC_EQ)) {
        tr_charge(CYC_BRANCH);
        tr_cmp<4>(tr_d(2), tr_d(6));  // cmp.l d2,d6
        tr_charge(tr_cyc_alu(SZ_L, EA_DN));
        leading_zero = tr_cond(CC_CS);
      }
      tr_charge(CYC_BRANCH);
    } else {
      tr_charge(CYC_BRANCH);
    }
    if (!leading_zero) {
      tr_set_b(tr_d(4), tr_add<1>(1, tr_d(4)));  // addq.b #1,d4
      tr_charge(tr_cyc_addq(SZ_B, false));
      tr_set_b(tr_d(1), tr_logic<1>(0));  // clr.b d1: this digit
      tr_charge(tr_cyc_unary(SZ_B));
      for (;;) {
        tr_cmp<1>(10, tr_d(1));  // cmpi.b #10,d1
        tr_charge(tr_cyc_cmpi(SZ_B));
        bool overflow = tr_cond(CC_EQ);
        tr_charge(CYC_BRANCH);
        if (overflow) {
          // More than eight decimal digits: all nines.
          tr_d(7) = tr_logic<4>(0);  // moveq #0,d7
          tr_charge(CYC_QUICK);
          for (;;) {
            tr_d(7) = tr_rol<4>(tr_d(7), 4);  // rol.l #4,d7
            tr_charge(tr_cyc_shift_imm(SZ_L, 4));
            tr_set_b(tr_d(7), tr_logic<1>(tr_d(7) | 9));  // ori.b #9,d7
            tr_charge(tr_cyc_imm(SZ_B));
            bool again = tr_dbra(tr_d(3));
            tr_charge(CYC_DBCC);
            if (!again) break;
          }
          TR_RTS();
        }
        tr_tst<4>(tr_d(6));  // tst.l d6
        tr_charge(tr_cyc_unary(SZ_L));
        bool done = tr_cond(CC_EQ);
        tr_charge(CYC_BRANCH);
        if (done) break;
        tr_cmp<4>(tr_d(2), tr_d(6));  // cmp.l d2,d6
        tr_charge(tr_cyc_alu(SZ_L, EA_DN));
        done = tr_cond(CC_CS);
        tr_charge(CYC_BRANCH);
        if (done) break;
        tr_d(6) = tr_sub<4>(tr_d(2), tr_d(6));  // sub.l d2,d6
        tr_charge(tr_cyc_alu(SZ_L, EA_DN));
        tr_set_b(tr_d(1), tr_add<1>(1, tr_d(1)));  // addq.b #1,d1
        tr_charge(tr_cyc_addq(SZ_B, false));
        tr_charge(CYC_BRANCH);  // bra.s
      }
      tr_set_b(tr_d(7), tr_logic<1>(tr_d(7) | tr_d(1)));  // or.b d1,d7
      tr_charge(tr_cyc_alu(SZ_B, EA_DN));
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
  tr_d(0) = tr_logic<4>(0);  // moveq #0,d0
  tr_charge(CYC_QUICK);
  tr_set_w(tr_d(0), tr_logic<2>(glue_read16(SCALED_HIT_POINTS)));  // move.w ($FFB178).w,d0
  tr_charge(tr_cyc_move(SZ_W, EA_ABSW, EA_DN));
  tr_d(0) = tr_swap(tr_d(0));  // swap d0
  tr_charge(CYC_QUICK);
  tr_d(0) = tr_asr<4>(tr_d(0), 2);  // asr.l #2,d0: a quarter, signed
  tr_charge(tr_cyc_shift_imm(SZ_L, 2));
  tr_d(1) = tr_logic<4>(0);  // moveq #0,d1
  tr_charge(CYC_QUICK);
  tr_set_w(tr_d(2), tr_logic<2>(glue_read16(DIFFICULTY)));  // move.w ($FFFB16).w,d2
  tr_charge(tr_cyc_move(SZ_W, EA_ABSW, EA_DN));
  tr_set_w(tr_d(2), tr_logic<2>(tr_d(2) & 3));  // andi.w #3,d2
  tr_charge(tr_cyc_imm(SZ_W));
  tr_set_w(tr_d(2), tr_add<2>(tr_d(2), tr_d(2)));  // add.w d2,d2
  tr_charge(tr_cyc_alu(SZ_W, EA_DN));
  tr_set_w(tr_d(2), tr_logic<2>(glue_read16(0x001098 + (tr_d(2) & 0xFFFF))));  // move.w table(pc,d2.w),d2
  tr_charge(tr_cyc_move(SZ_W, EA_PCD8X, EA_DN));
  for (;;) {
    tr_d(1) = tr_add<4>(tr_d(0), tr_d(1));  // add.l d0,d1
    tr_charge(tr_cyc_alu(SZ_L, EA_DN));
    bool again = tr_dbra(tr_d(2));
    tr_charge(CYC_DBCC);
    if (!again) break;
  }
  tr_d(1) = tr_swap(tr_d(1));  // swap d1
  tr_charge(CYC_QUICK);
  glue_write16(SCALED_HIT_POINTS, tr_logic<2>(tr_d(1)));  // move.w d1,($FFB178).w
  tr_charge(tr_cyc_move(SZ_W, EA_DN, EA_ABSW));
  // movem.l (sp)+,d0-d2
  for (int i = 0; i < 3; ++i) tr_d(i) = glue_read32(tr_sp() + 4 * i);
  tr_sp() += 12;
  tr_charge(tr_cyc_movem(SZ_L, EA_POSTINC, 3));
  TR_RTS();
}
