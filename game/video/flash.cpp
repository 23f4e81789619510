// The background flash: while flash_timer runs, CRAM colour 0 turns grey or
// black with the display off on two frames of every four; the next palette
// upload undoes both.
#include "game/video/video_common.h"

VXM_ROUTINE(0x004924, pal_flash_step) {
  op_move_w(AbsW(ram::flash_timer), Dn(0));             // 004924 move.w ($FFB1B6).w,d0
  if (br(CC_EQ)) TR_RTS();                              // 004928 beq.s $004966 / 004966 rts
  op_lea(AbsL(vdp::CONTROL), 0);                        // 00492A lea ($C00004).l,a0
  op_andi_w(3, Dn(0));                                  // 004930 andi.w #3,d0
  op_cmpi_w(1, Dn(0));                                  // 004934 cmpi.w #1,d0
  bool write = true;
  if (!br(CC_NE)) {                                     // 004938 bne.s $004940
    op_move_w(Imm(0x0AAA), Dn(0));                      // 00493A move.w #$0AAA,d0
    bra();                                              // 00493E bra.s $004948
  } else {
    op_cmpi_w(2, Dn(0));                                // 004940 cmpi.w #2,d0
    write = !br(CC_NE);                                 // 004944 bne.s $00495C
    if (write) op_moveq(0, 0);                          // 004946 moveq #0,d0
  }
  if (write) {
    op_move_l(Imm(0xC0000000), Ind(0));                 // 004948 move.l #$C0000000,(a0)
    op_move_w(Dn(0), Disp(0, -4));                      // 00494E move.w d0,-4(a0)
    op_move_w(AbsW(ram::vdp_mode2_shadow), Dn(0));      // 004952 move.w ($FFFB36).w,d0
    op_andi_w(0xFFBF, Dn(0));                           // 004956 andi.w #$FFBF,d0
    op_move_w(Dn(0), Ind(0));                           // 00495A move.w d0,(a0)
  }
  op_bset(Imm(0), AbsW(ram::palette_dirty));            // 00495C bset #0,($FFB075).w
  op_subq_w(1, AbsW(ram::flash_timer));                 // 004962 subq.w #1,($FFB1B6).w
  TR_RTS();                                             // 004966 rts
}
