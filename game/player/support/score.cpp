// The packed-BCD score and lives: adding points with the cap, the extra-life
// thresholds and the top score, one life more or less, and the points of a
// destroyed object by its type.
#include "game/common/game_common.h"

namespace {
constexpr uint32_t BCD_MAX = 0x99999999;
constexpr uint32_t FIRST_LIFE_STEP = 0x00040000;  // 40,000 until the score reaches 60,000
constexpr uint32_t LIFE_STEP = 0x00060000;        // then every 60,000
}  // namespace

VXM_ROUTINE(0x01186E, hud_add_life) {
  op_lea(AbsW(ram::score_shown), 0);                  // 01186E lea ($FFFB0E).w,a0
  op_lea(AbsW(ram::scratch_words + 2), 2);            // 011872 lea ($FFB442).w,a2
  op_move_w(Imm(1), AbsW(ram::scratch_words));        // 011876 move.w #1,($FFB440).w
  op_andi_ccr(0xEE);                                  // 01187C andi #$EE,ccr
  op_abcd(PreDec(2), PreDec(0));                      // 011880 abcd -(a2),-(a0)
  if (br(CC_CC)) TR_RTS();                            // 011882 bcc.s $01188A
  op_move_w(Imm(0x99), AbsW(ram::lives));             // 011884 move.w #$99,($FFFB0C).w
  TR_RTS();                                           // 01188A rts
}

VXM_ROUTINE(0x01188C, hud_remove_life) {
  op_lea(AbsW(ram::score_shown), 0);                  // 01188C lea ($FFFB0E).w,a0
  op_lea(AbsW(ram::scratch_words + 2), 2);            // 011890 lea ($FFB442).w,a2
  op_move_w(Imm(1), AbsW(ram::scratch_words));        // 011894 move.w #1,($FFB440).w
  op_andi_ccr(0xEE);                                  // 01189A andi #$EE,ccr
  TR_HOOK(0x01189E);  // the infinite-lives cheat adds the life taken next
  op_sbcd(PreDec(2), PreDec(0));                      // 01189E sbcd -(a2),-(a0)
  if (!br(CC_CS)) TR_RTS();                           // 0118A0 bcs.s $0118A4 / 0118A2 rts
  op_clr_w(AbsW(ram::lives));                         // 0118A4 clr.w ($FFFB0C).w
  op_move_to_ccr(Imm(SR_X | SR_Z | SR_C));            // 0118A8 move #$15,ccr
  TR_RTS();                                           // 0118AC rts
}

VXM_ROUTINE(0x01193C, hud_award_points) {
  op_movem_store_l(0x0EC0, PreDec(7));                // 01193C movem.l d6-d7/a1-a3,-(sp)
  TR_BSR_W(0x011940, at::hud_points_by_category);     // 011940 bsr.w $01195C
  op_movem_load_l(PostInc(7), 0x0EC0);                // 011944 movem.l (sp)+,d6-d7/a1-a3
  TR_RTS();                                           // 011948 rts
}

VXM_ROUTINE(0x01194A, hud_award_points_for_object) {
  op_movem_store_l(0x0E80, PreDec(7));                // 01194A movem.l d7/a1-a3,-(sp)
  TR_BSR_W(0x01194E, at::hud_points_for_object_type); // 01194E bsr.w $011958
  op_movem_load_l(PostInc(7), 0x0E80);                // 011952 movem.l (sp)+,d7/a1-a3
  TR_RTS();                                           // 011956 rts
}

VXM_ROUTINE(0x011958, hud_points_for_object_type) {
  op_move_w(Fld(1, obj::type), Dn(6));                // 011958 move.w 0(a1),d6
  TR_TAIL(at::hud_points_by_category, 0);             // runs on into hud_points_by_category
}

VXM_ROUTINE(0x01195C, hud_points_by_category) {
  op_lea(AbsL(rom::POINTS_BY_TYPE_TABLE), 0);         // 01195C lea ($0029F6).l,a0
  op_move_b(Idx(0, tr_ext(6, false, 0)), Dn(6));      // 011962 move.b 0(a0,d6.w),d6
  op_andi_l(0xFF, Dn(6));                             // 011966 andi.l #$FF,d6
  TR_JSR_L(0x01196C, at::math_bin_to_bcd);            // 01196C jsr ($000DFC).l
  op_lsl_w(4, 7);                                     // 011972 lsl.w #4,d7: points / 10 back to points
  op_andi_l(0xFFFF, Dn(7));                           // 011974 andi.l #$FFFF,d7
  op_move_l(Dn(7), Dn(0));                            // 01197A move.l d7,d0
  TR_TAIL(at::hud_add_score, 0);                      // runs on into hud_add_score
}

VXM_ROUTINE(0x01197C, hud_add_score) {
  op_movem_store_l(0x7C7F, PreDec(7));                // 01197C movem.l d0-d6/a2-a6,-(sp)
  op_move_l(Dn(0), AbsW(ram::scratch_words));         // 011980 move.l d0,($FFB440).w
  op_lea(AbsW(ram::scratch_words + 4), 3);            // 011984 lea ($FFB444).w,a3
  op_lea(AbsW(ram::score + 4), 5);                    // 011988 lea ($FFFB08).w,a5
  TR_BSR_S(0x01198C, at::math_bcd_add_long);          // 01198C bsr.s $0119F2
  if (br(CC_CS)) {                                    // 01198E bcs.s $0119D2
    op_move_l(Imm(BCD_MAX), AbsW(ram::score));        // 0119D2 move.l #$99999999,($FFFB04).w
    op_move_l(Imm(BCD_MAX), AbsW(ram::top_score));    // 0119DA move.l #$99999999,($FFFB00).w
  } else {
    op_move_l(AbsW(ram::score), Dn(0));               // 011990 move.l ($FFFB04).w,d0
    op_cmp_l(AbsW(ram::extra_life_score), Dn(0));     // 011994 cmp.l ($FFFB08).w,d0
    if (!br(CC_CS)) {                                 // 011998 bcs.s $0119C2
      op_move_l(Imm(FIRST_LIFE_STEP), Dn(1));         // 01199A move.l #$40000,d1
      op_cmpi_l(0x00060000, Dn(0));                   // 0119A0 cmpi.l #$60000,d0
      if (!br(CC_CS)) {                               // 0119A6 bcs.s $0119AE
        op_move_l(Imm(LIFE_STEP), Dn(1));             // 0119A8 move.l #$60000,d1
      }
      op_move_l(Dn(1), AbsW(ram::scratch_words));     // 0119AE move.l d1,($FFB440).w
      op_lea(AbsW(ram::scratch_words + 4), 3);        // 0119B2 lea ($FFB444).w,a3
      op_lea(AbsW(ram::extra_life_score + 4), 5);     // 0119B6 lea ($FFFB0C).w,a5
      TR_BSR_S(0x0119BA, at::math_bcd_add_long);      // 0119BA bsr.s $0119F2
      TR_JSR_L(0x0119BC, at::hud_add_life);           // 0119BC jsr ($01186E).l
    }
    op_move_l(AbsW(ram::score), Dn(0));               // 0119C2 move.l ($FFFB04).w,d0
    op_cmp_l(AbsW(ram::top_score), Dn(0));            // 0119C6 cmp.l ($FFFB00).w,d0
    if (!br(CC_LS)) {                                 // 0119CA bls.s $0119E2
      op_move_l(Dn(0), AbsW(ram::top_score));         // 0119CC move.l d0,($FFFB00).w
      bra();                                          // 0119D0 bra.s $0119E2
    }
  }
  op_movem_load_l(PostInc(7), 0x7C7F);                // 0119E2 movem.l (sp)+,d0-d6/a2-a6
  TR_RTS();                                           // 0119E6 rts
}

VXM_ROUTINE(0x0119E8, hud_add_score_now) {
  TR_BSR_S(0x0119E8, at::hud_add_score);              // 0119E8 bsr.s $01197C
  op_move_l(AbsW(ram::score), AbsW(ram::score_shown)); // 0119EA move.l ($FFFB04).w,($FFFB0E).w
  TR_RTS();                                           // 0119F0 rts
}

VXM_ROUTINE(0x0119F2, math_bcd_add_long) {
  op_move_to_ccr(Imm(SR_Z));                          // 0119F2 move #4,ccr
  op_abcd(PreDec(3), PreDec(5));                      // 0119F6 abcd -(a3),-(a5)
  op_abcd(PreDec(3), PreDec(5));                      // 0119F8 abcd -(a3),-(a5)
  op_abcd(PreDec(3), PreDec(5));                      // 0119FA abcd -(a3),-(a5)
  op_abcd(PreDec(3), PreDec(5));                      // 0119FC abcd -(a3),-(a5)
  TR_RTS();                                           // 0119FE rts
}
