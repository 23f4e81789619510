// VDP register set-up at reset, the register shadow, the screen-width
// request applied in vertical blank and the display switch.
#include "game/video/video_common.h"

VXM_ROUTINE(0x001708, gfx_init_vdp_registers) {
  op_lea(PcRel(rom::VDP_REGISTER_TABLE), 0);            // 001708 lea $00174A(pc),a0
  op_moveq(14, 0);                                      // 00170C moveq #14,d0
  do {
    op_move_w(PostInc(0), AbsL(vdp::CONTROL));          // 00170E move.w (a0)+,($C00004).l
  } while (op_dbf(0));                                  // 001714 dbf d0,$00170E
  op_lea(PcRel(rom::VDP_REGISTER_TABLE), 0);            // 001718 lea $00174A(pc),a0
  op_lea(AbsW(ram::vdp_register_shadow), 1);            // 00171C lea ($FFFB34).w,a1
  op_move_l(PostInc(0), PostInc(1));                    // 001720 move.l (a0)+,(a1)+
  op_move_l(PostInc(0), PostInc(1));                    // 001722 move.l (a0)+,(a1)+
  op_move_w(PostInc(0), PostInc(1));                    // 001724 move.w (a0)+,(a1)+
  TR_RTS();                                             // 001726 rts
}

VXM_ROUTINE(0x001728, gfx_apply_screen_width) {
  op_move_w(AbsW(ram::screen_width_request), Dn(0));    // 001728 move.w ($FFB018).w,d0
  if (br(CC_EQ)) TR_RTS();                              // 00172C beq.s $001748 / 001748 rts
  op_move_w(Imm(0x8C00), Dn(1));                        // 00172E move.w #$8C00,d1
  op_subq_w(1, Dn(0));                                  // 001732 subq.w #1,d0
  if (!br(CC_EQ)) {                                     // 001734 beq.s $00173A
    op_move_w(Imm(0x8C81), Dn(1));                      // 001736 move.w #$8C81,d1
  }
  op_move_w(Dn(1), AbsL(vdp::CONTROL));                 // 00173A move.w d1,($C00004).l
  op_move_w(Dn(1), AbsW(ram::vdp_mode4_shadow));        // 001740 move.w d1,($FFFB3C).w
  op_clr_w(AbsW(ram::screen_width_request));            // 001744 clr.w ($FFB018).w
  TR_RTS();                                             // 001748 rts
}

VXM_ROUTINE(0x0018C2, gfx_display_on) {
  op_bset(Imm(6), AbsW(ram::vdp_mode2_low));            // 0018C2 bset #6,($FFFB37).w
  TR_BRA(at::gfx_write_mode_register_2);                // 0018C8 bra.s $0018E2
}

VXM_ROUTINE(0x0018CA, gfx_display_off) {
  op_move_l(Imm(0xC0000000), AbsL(vdp::CONTROL));       // 0018CA move.l #$C0000000,($C00004).l
  op_move_w(Imm(0), AbsL(vdp::DATA));                   // 0018D4 move.w #0,($C00000).l
  op_bclr(Imm(6), AbsW(ram::vdp_mode2_low));            // 0018DC bclr #6,($FFFB37).w
  TR_TAIL(at::gfx_write_mode_register_2, 0);            // falls into gfx_write_mode_register_2
}

VXM_ROUTINE(0x0018E2, gfx_write_mode_register_2) {
  op_move_w(AbsW(ram::vdp_mode2_shadow), AbsL(vdp::CONTROL));  // 0018E2 move.w ($FFFB36).w,($C00004).l
  TR_RTS();                                                     // 0018EA rts
}
