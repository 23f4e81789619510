// Animated tiles: set A swaps tile art by a DMA in the next vertical blank,
// set B redraws block areas; both run from timed scripts of 6-byte entries.
#include "game/video/video_common.h"

namespace {
// A script whose jump entries lead only to further jumps would loop here
// for ever; real scripts take one jump per step.
constexpr int MAX_JUMPS = 1000;
}  // namespace

VXM_ROUTINE(0x0033A6, plane_anim_a_step) {
  op_tst_l(AbsW(ram::anim_a_script));                  // 0033A6 tst.l ($FFB1B0).w
  if (br(CC_EQ)) TR_RTS();                             // 0033AA beq.s <rts>
  op_subq_w(1, AbsW(ram::anim_a_timer));               // 0033AC subq.w #1,($FFB1B4).w
  if (!br(CC_EQ)) {                                    // 0033B0 beq.s $0033B4
    if (br(CC_PL)) TR_RTS();                           // 0033B2 bpl.s <rts>
  }
  op_movea_l(AbsW(ram::anim_a_script), 0);             // 0033B4 movea.l ($FFB1B0).w,a0
  for (int jumps = 0;; ++jumps) {
    op_move_w(PostInc(0), Dn(0));                      // 0033B8 move.w (a0)+,d0
    if (br(CC_MI)) {                                   // 0033BA bmi.s $0033CC
      if (jumps == MAX_JUMPS) TR_RTS();
      op_movea_l(Ind(0), 0);                           // 0033CC movea.l (a0),a0
      op_move_l(An(0), AbsW(ram::anim_a_script));      // 0033CE move.l a0,($FFB1B0).w
      bra();                                           // 0033D2 bra.s $0033B8
      continue;
    }
    if (br(CC_EQ)) {                                   // 0033BC beq.s $0033D4
      op_clr_l(AbsW(ram::anim_a_script));              // 0033D4 clr.l ($FFB1B0).w
      op_move_l(Ind(0), AbsW(ram::anim_a_dma));        // 0033D8 move.l (a0),($FFB1AC).w
      TR_RTS();                                        // 0033DC rts
    }
    op_move_w(Dn(0), AbsW(ram::anim_a_timer));         // 0033BE move.w d0,($FFB1B4).w
    op_move_l(PostInc(0), AbsW(ram::anim_a_dma));      // 0033C2 move.l (a0)+,($FFB1AC).w
    op_move_l(An(0), AbsW(ram::anim_a_script));        // 0033C6 move.l a0,($FFB1B0).w
    TR_RTS();                                          // 0033CA rts
  }
}

VXM_ROUTINE(0x0033EE, plane_anim_a_stop) {
  op_clr_w(AbsW(ram::anim_a_timer));   // 0033EE clr.w ($FFB1B4).w
  op_clr_l(AbsW(ram::anim_a_script));  // 0033F2 clr.l ($FFB1B0).w
  op_clr_l(AbsW(ram::anim_a_dma));     // 0033F6 clr.l ($FFB1AC).w
  TR_RTS();                            // 0033FA rts
}

VXM_ROUTINE(0x003A08, plane_anim_a_vblank) {
  op_move_l(AbsW(ram::anim_a_dma), Dn(0));             // 003A08 move.l ($FFB1AC).w,d0
  if (br(CC_EQ)) TR_RTS();                             // 003A0C beq.s <rts>
  op_clr_l(AbsW(ram::anim_a_dma));                     // 003A0E clr.l ($FFB1AC).w
  op_movea_l(Dn(0), 0);                                // 003A12 movea.l d0,a0
  op_lea(AbsL(vdp::CONTROL), 5);                  // 003A14 lea ($C00004).l,a5
  op_move_w(Imm(0x8F02), Ind(5));                      // 003A1A move.w #$8F02,(a5)
  op_move_w(AbsW(ram::vdp_mode2_shadow), Dn(0));       // 003A1E move.w ($FFFB36).w,d0
  op_bset(Imm(4), Dn(0));                              // 003A22 bset #4,d0
  op_move_w(Dn(0), Ind(5));                            // 003A26 move.w d0,(a5)
  op_push_sr_mask();                                   // 003A28 move sr,-(sp) / 003A2A ori.w #$0700,sr
  op_move_w(Imm(0x0100), AbsL(vdp::Z80_BUSREQ));  // 003A2E move.w #$100,($A11100).l
  op_move_l(PostInc(0), Ind(5));                       // 003A36 move.l (a0)+,(a5)
  op_move_l(PostInc(0), Ind(5));                       // 003A38 move.l (a0)+,(a5)
  op_move_w(PostInc(0), Ind(5));                       // 003A3A move.w (a0)+,(a5)
  op_move_w(PostInc(0), Ind(5));                       // 003A3C move.w (a0)+,(a5)
  op_move_w(PostInc(0), Dn(0));                        // 003A3E move.w (a0)+,d0
  op_ori_w(0x0080, Dn(0));                             // 003A40 ori.w #$80,d0
  op_move_w(Dn(0), PreDec(7));                         // 003A44 move.w d0,-(sp)
  video_wait_z80_bus();                                // 003A46 btst #0,($A11100).l / 003A4E bne.s $003A46
  op_move_w(PostInc(7), Ind(5));                       // 003A50 move.w (sp)+,(a5)
  op_move_w(Imm(0), AbsL(vdp::Z80_BUSREQ));       // 003A52 move.w #0,($A11100).l
  op_move_w(AbsW(ram::vdp_mode2_shadow), Ind(5));      // 003A5A move.w ($FFFB36).w,(a5)
  op_move_l(Disp(0, -4), Ind(5));                      // 003A5E move.l -4(a0),(a5)
  op_movea_l(Ind(0), 1);                               // 003A62 movea.l (a0),a1
  op_move_w(Ind(1), AbsL(vdp::DATA));             // 003A64 move.w (a1),($C00000).l
  op_pop_sr();                                         // 003A6A move (sp)+,sr
  TR_RTS();                                            // 003A6C rts
}

VXM_ROUTINE(0x003A70, plane_anim_b_step) {
  op_tst_l(AbsW(ram::anim_b_script));                  // 003A70 tst.l ($FFB184).w
  if (br(CC_EQ)) TR_RTS();                             // 003A74 beq.s <rts>
  op_subq_w(1, AbsW(ram::anim_b_timer));               // 003A76 subq.w #1,($FFB182).w
  if (!br(CC_EQ)) {                                    // 003A7A beq.s $003A7E
    if (br(CC_PL)) TR_RTS();                           // 003A7C bpl.s <rts>
  }
  op_movea_l(AbsW(ram::anim_b_script), 0);             // 003A7E movea.l ($FFB184).w,a0
  for (int jumps = 0;; ++jumps) {
    op_move_w(PostInc(0), Dn(0));                      // 003A82 move.w (a0)+,d0
    if (br(CC_MI)) {                                   // 003A84 bmi.s $003A96
      if (jumps == MAX_JUMPS) TR_RTS();
      op_movea_l(Ind(0), 0);                           // 003A96 movea.l (a0),a0
      op_move_l(An(0), AbsW(ram::anim_b_script));      // 003A98 move.l a0,($FFB184).w
      bra();                                           // 003A9C bra.s $003A82
      continue;
    }
    if (br(CC_EQ)) {                                   // 003A86 beq.s $003A9E
      op_clr_l(AbsW(ram::anim_b_script));              // 003A9E clr.l ($FFB184).w
      op_movea_l(Ind(0), 1);                           // 003AA2 movea.l (a0),a1
    } else {
      op_move_w(Dn(0), AbsW(ram::anim_b_timer));       // 003A88 move.w d0,($FFB182).w
      op_movea_l(PostInc(0), 1);                       // 003A8C movea.l (a0)+,a1
      op_move_l(An(0), AbsW(ram::anim_b_script));      // 003A8E move.l a0,($FFB184).w
      bra();                                           // 003A92 bra.s $003AA4
    }
    break;
  }
  op_movea_l(An(1), 0);                                // 003AA4 movea.l a1,a0
  op_move_l(AbsW(ram::anim_b_defs), Dn(1));            // 003AA6 move.l ($FFB188).w,d1
  if (br(CC_EQ)) op_move_l(AbsW(ram::block_defs_ptr), Dn(1));  // 003AAA bne.s $003AB0 / 003AAC move.l ($FFB1F6).w,d1
  TR_JMP_L(at::plane_draw_blocks);                     // 003AB0 jmp ($003ACE).l
}

VXM_ROUTINE(0x003ABA, plane_anim_b_stop) {
  op_clr_l(AbsW(ram::anim_b_script));    // 003ABA clr.l ($FFB184).w
  op_clr_w(AbsW(ram::anim_b_timer));     // 003ABE clr.w ($FFB182).w
  op_clr_l(AbsW(ram::block_defs_ptr));   // 003AC2 clr.l ($FFB1F6).w
  TR_RTS();                              // 003AC6 rts
}
