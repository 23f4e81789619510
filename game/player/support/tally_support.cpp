// Small routines of the stage-clear tally: braking an object to a stop, the
// BCD subtraction in the scratch words, and the bonus values drawn as
// seven-digit numbers on plane A.
#include "support_common.h"

namespace {
constexpr uint32_t EASE_X_STEP = 0x00001000;
constexpr uint32_t EASE_Y_STEP = 0x00002000;
constexpr uint32_t STAGE_BONUS_AT = 0x0511;   // column 5, row 17
constexpr uint32_t HEALTH_BONUS_AT = 0x1C11;  // column 28, row 17
constexpr uint32_t TEXT_ATTRIBUTE = 0x20;     // palette 1
constexpr uint32_t STRING_END = 0xFF;
}  // namespace

VXM_ROUTINE(0x011206, obj_ease_x_vel) {
  support::ease_toward_zero(obj::x_vel, EASE_X_STEP);  // 011206-011225
  TR_RTS();                                           // 011226 rts
}

VXM_ROUTINE(0x01122C, obj_ease_y_vel) {
  support::ease_toward_zero(obj::y_vel, EASE_Y_STEP);  // 01122C-01124B
  TR_RTS();                                           // 01124C rts
}

VXM_ROUTINE(0x011270, math_bcd_sub_scratch) {
  op_lea(AbsW(ram::scratch_words + 4), 0);            // 011270 lea ($FFB444).w,a0
  op_lea(AbsW(ram::scratch_words + 8), 2);            // 011274 lea ($FFB448).w,a2
  op_andi_ccr(0xEE);                                  // 011278 andi #$EE,ccr
  op_sbcd(PreDec(2), PreDec(0));                      // 01127C sbcd -(a2),-(a0)
  op_sbcd(PreDec(2), PreDec(0));                      // 01127E sbcd -(a2),-(a0)
  op_sbcd(PreDec(2), PreDec(0));                      // 011280 sbcd -(a2),-(a0)
  op_sbcd(PreDec(2), PreDec(0));                      // 011282 sbcd -(a2),-(a0)
  TR_RTS();                                           // 011284 rts
}

VXM_ROUTINE(0x011286, hud_draw_tally_values) {
  op_move_l(An(1), PreDec(7));                        // 011286 move.l a1,-(sp)
  op_move_l(AbsW(ram::tally_stage_bonus), Dn(7));     // 011288 move.l ($FFB170).w,d7
  op_move_w(Imm(STAGE_BONUS_AT), Dn(0));              // 01128C move.w #$0511,d0
  TR_BSR_W(0x011290, at::hud_draw_bcd7);              // 011290 bsr.w $0112A4
  op_move_l(AbsW(ram::tally_health_bonus), Dn(7));    // 011294 move.l ($FFB174).w,d7
  op_move_w(Imm(HEALTH_BONUS_AT), Dn(0));             // 011298 move.w #$1C11,d0
  TR_BSR_W(0x01129C, at::hud_draw_bcd7);              // 01129C bsr.w $0112A4
  op_movea_l(PostInc(7), 1);                          // 0112A0 movea.l (sp)+,a1
  TR_RTS();                                           // 0112A2 rts
}

VXM_ROUTINE(0x0112A4, hud_draw_bcd7) {
  op_move_w(Dn(0), AbsW(ram::scratch_words));         // 0112A4 move.w d0,($FFB440).w: column and row
  op_move_b(Imm(TEXT_ATTRIBUTE), AbsW(ram::scratch_words + 2));  // 0112A8 move.b #$20,($FFB442).w
  op_lea(AbsW(rom::SOUND_TEST_DIGITS), 1);            // 0112AE lea ($5E50).w,a1: the digit tiles
  op_lea(AbsW(ram::scratch_words + 3), 0);            // 0112B2 lea ($FFB443).w,a0
  op_moveq(6, 2);                                     // 0112B6 moveq #6,d2
  do {
    op_moveq(0xF, 4);                                 // 0112B8 moveq #$F,d4
    op_and_b(Dn(7), Dn(4));                           // 0112BA and.b d7,d4
    op_move_b(Idx(1, tr_ext(4, false, 0)), Idx(0, tr_ext(2, false, 0)));  // 0112BC move.b 0(a1,d4.w),0(a0,d2.w)
    op_ror_l(4, 7);                                   // 0112C2 ror.l #4,d7
  } while (op_dbf(2));                                // 0112C4 dbf d2,$0112B8
  op_move_b(Imm(STRING_END), AbsW(ram::scratch_words + 10));  // 0112C8 move.b #$FF,($FFB44A).w
  op_moveq(0, 4);                                     // 0112CE moveq #0,d4: draw, not erase
  op_lea(AbsW(ram::scratch_words), 0);                // 0112D0 lea ($FFB440).w,a0
  TR_JMP_W(at::gfx_draw_tile_strings);                // 0112D4 jmp ($5188).w
}
