// VRAM, CRAM and VSRAM clears, word fills, DMA fills and reads back.
#include "game/video/video_common.h"

VXM_ROUTINE(0x001768, gfx_clear_vram) {
  op_move_l(Imm(0xC0000000), AbsL(vdp::CONTROL));       // 001768 move.l #$C0000000,($C00004).l
  op_move_w(Imm(0), AbsL(vdp::DATA));                   // 001772 move.w #0,($C00000).l
  TR_JSR_W(0x00177A, at::gfx_clear_hscroll_line0);      // 00177A jsr ($17A4).w
  TR_JSR_W(0x00177E, at::gfx_clear_vsram);              // 00177E jsr ($17D4).w
  TR_JSR_W(0x001782, at::gfx_clear_sprite0);            // 001782 jsr ($17BA).w
  TR_JSR_W(0x001786, at::gfx_dma_clear_plane_a);        // 001786 jsr ($17FE).w
  TR_JSR_W(0x00178A, at::gfx_dma_clear_plane_b);        // 00178A jsr ($1808).w
  TR_TAIL(at::gfx_dma_clear_vram_b000, CYC_BRANCH);     // 00178E bra.w $0017F0
}

VXM_ROUTINE(0x001792, gfx_clear_tile0) {
  op_moveq(0, 6);                                       // 001792 moveq #0,d6
  op_move_l(Imm(0x40000000), Dn(5));                    // 001794 move.l #$40000000,d5
  op_move_w(Imm(31), Dn(7));                            // 00179A move.w #31,d7
  TR_JMP_L(at::gfx_fill_vram_words);                    // 00179E jmp ($0017DE).l
}

VXM_ROUTINE(0x0017A4, gfx_clear_hscroll_line0) {
  op_move_l(Imm(0x6C000002), AbsL(vdp::CONTROL));       // 0017A4 move.l #$6C000002,($C00004).l
  op_move_l(Imm(0), AbsL(vdp::DATA));                   // 0017AE move.l #0,($C00000).l
  TR_RTS();                                             // 0017B8 rts
}

VXM_ROUTINE(0x0017BA, gfx_clear_sprite0) {
  op_clr_l(AbsW(ram::sprite_table_buffer));             // 0017BA clr.l ($FFF780).w
  op_move_l(Imm(0x68000002), AbsL(vdp::CONTROL));       // 0017BE move.l #$68000002,($C00004).l
  op_move_l(Imm(0), AbsL(vdp::DATA));                   // 0017C8 move.l #0,($C00000).l
  TR_RTS();                                             // 0017D2 rts
}

VXM_ROUTINE(0x0017D4, gfx_clear_vsram) {
  op_move_l(Imm(0x40000010), Dn(5));                    // 0017D4 move.l #$40000010,d5
  op_moveq(39, 7);                                      // 0017DA moveq #39,d7
  op_moveq(0, 6);                                       // 0017DC moveq #0,d6
  TR_TAIL(at::gfx_fill_vram_words, 0);                  // falls into gfx_fill_vram_words
}

VXM_ROUTINE(0x0017DE, gfx_fill_vram_words) {
  op_move_l(Dn(5), AbsL(vdp::CONTROL));                 // 0017DE move.l d5,($C00004).l
  do {
    op_move_w(Dn(6), AbsL(vdp::DATA));                  // 0017E4 move.w d6,($C00000).l
  } while (op_dbf(7));                                  // 0017EA dbf d7,$0017E4
  TR_RTS();                                             // 0017EE rts
}

VXM_ROUTINE(0x0017F0, gfx_dma_clear_vram_b000) {
  op_move_l(Imm(0x70000002), Dn(5));                    // 0017F0 move.l #$70000002,d5
  op_move_w(Imm(0x0DFF), Dn(7));                        // 0017F6 move.w #$0DFF,d7
  TR_TAIL(at::gfx_dma_fill, CYC_BRANCH);                // 0017FA bra.w $001812
}

VXM_ROUTINE(0x0017FE, gfx_dma_clear_plane_a) {
  op_move_l(Imm(0x40000003), Dn(5));                    // 0017FE move.l #$40000003,d5
  TR_TAIL(at::gfx_dma_fill_8k, CYC_BRANCH);             // 001804 bra.w $00180E
}

VXM_ROUTINE(0x001808, gfx_dma_clear_plane_b) {
  op_move_l(Imm(0x60000003), Dn(5));                    // 001808 move.l #$60000003,d5
  TR_TAIL(at::gfx_dma_fill_8k, 0);                      // falls into gfx_dma_fill_8k
}

VXM_ROUTINE(0x00180E, gfx_dma_fill_8k) {
  op_move_w(Imm(0x1FFF), Dn(7));                        // 00180E move.w #$1FFF,d7
  TR_TAIL(at::gfx_dma_fill, 0);                         // falls into gfx_dma_fill
}

VXM_ROUTINE(0x001812, gfx_dma_fill) {
  op_moveq(0, 6);                                       // 001812 moveq #0,d6
  op_lea(AbsL(vdp::CONTROL), 4);                        // 001814 lea ($C00004).l,a4
  op_move_w(Imm(0x8F01), Ind(4));                       // 00181A move.w #$8F01,(a4)
  op_move_w(AbsW(ram::vdp_mode2_shadow), Dn(4));        // 00181E move.w ($FFFB36).w,d4
  op_bset(Imm(4), Dn(4));                               // 001822 bset #4,d4
  op_move_w(Dn(4), Ind(4));                             // 001826 move.w d4,(a4)
  op_moveq(0, 4);                                       // 001828 moveq #0,d4
  op_move_w(Dn(7), Dn(4));                              // 00182A move.w d7,d4
  op_lsl_l(8, 4);                                       // 00182C lsl.l #8,d4
  op_lsr_w(8, 4);                                       // 00182E lsr.w #8,d4
  op_ori_l(0x94009300, Dn(4));                          // 001830 ori.l #$94009300,d4
  op_move_l(Dn(4), Ind(4));                             // 001836 move.l d4,(a4)
  op_move_w(Imm(0x9780), Ind(4));                       // 001838 move.w #$9780,(a4)
  op_ori_l(0x40000080, Dn(5));                          // 00183C ori.l #$40000080,d5
  op_move_l(Dn(5), Ind(4));                             // 001842 move.l d5,(a4)
  op_move_b(Dn(6), AbsL(vdp::DATA));                    // 001844 move.b d6,($C00000).l
  for (uint32_t reads = 1;; ++reads) {
    op_move_w(Ind(4), Dn(4));                           // 00184A move.w (a4),d4
    op_btst(Imm(1), Dn(4));                             // 00184C btst #1,d4
    if (!br(CC_NE) || reads >= VIDEO_POLL_LIMIT) break; // 001850 bne.s $00184A
  }
  op_move_w(AbsW(ram::vdp_mode2_shadow), Ind(4));       // 001852 move.w ($FFFB36).w,(a4)
  op_move_w(Imm(0x8F02), Ind(4));                       // 001856 move.w #$8F02,(a4)
  TR_RTS();                                             // 00185A rts
}

VXM_ROUTINE(0x0018B0, gfx_read_vram_words) {
  op_move_l(Dn(5), AbsL(vdp::CONTROL));                 // 0018B0 move.l d5,($C00004).l
  do {
    op_move_w(AbsL(vdp::DATA), PostInc(5));             // 0018B6 move.w ($C00000).l,(a5)+
  } while (op_dbf(7));                                  // 0018BC dbf d7,$0018B6
  TR_RTS();                                             // 0018C0 rts
}

VXM_ROUTINE(0x0018EC, gfx_fill_plane_a_top) {
  op_move_l(Imm(0x00200020), Dn(6));                    // 0018EC move.l #$00200020,d6
  op_move_l(Imm(0x40000003), Dn(5));                    // 0018F2 move.l #$40000003,d5
  op_move_w(Imm(2047), Dn(7));                          // 0018F8 move.w #2047,d7
  TR_JMP_L(at::gfx_fill_vram_words);                    // 0018FC jmp ($0017DE).l
}

VXM_ROUTINE(0x001902, gfx_fill_plane_b_top) {
  op_move_l(Imm(0x00200020), Dn(6));                    // 001902 move.l #$00200020,d6
  op_move_l(Imm(0x60000003), Dn(5));                    // 001908 move.l #$60000003,d5
  op_move_w(Imm(2047), Dn(7));                          // 00190E move.w #2047,d7
  TR_JMP_L(at::gfx_fill_vram_words);                    // 001912 jmp ($0017DE).l
}

VXM_ROUTINE(0x001918, gfx_fill_plane_a_bottom) {
  op_move_l(Imm(0x00200020), Dn(6));                    // 001918 move.l #$00200020,d6
  op_move_l(Imm(0x50000003), Dn(5));                    // 00191E move.l #$50000003,d5
  op_move_w(Imm(2047), Dn(7));                          // 001924 move.w #2047,d7
  TR_JMP_L(at::gfx_fill_vram_words);                    // 001928 jmp ($0017DE).l
}

VXM_ROUTINE(0x00192E, gfx_fill_plane_b_bottom) {
  op_move_l(Imm(0x00200020), Dn(6));                    // 00192E move.l #$00200020,d6
  op_move_l(Imm(0x70000003), Dn(5));                    // 001934 move.l #$70000003,d5
  op_move_w(Imm(2047), Dn(7));                          // 00193A move.w #2047,d7
  TR_JMP_L(at::gfx_fill_vram_words);                    // 00193E jmp ($0017DE).l
}
