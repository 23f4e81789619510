// The LZSS decoder (1,024-byte ring, references by absolute ring position)
// and its decode-then-DMA forms for VRAM.
#include "game/video/video_common.h"

VXM_ROUTINE(0x005FE4, decomp_to_vram) {
  op_move_w(PostInc(5), Dn(0));                         // 005FE4 move.w (a5)+,d0
  TR_TAIL(at::decomp_to_vram_sized, 0);                 // falls into decomp_to_vram_sized
}

VXM_ROUTINE(0x005FE6, decomp_to_vram_sized) {
  op_movem_store_l(0x7001, PreDec(7));                  // 005FE6 movem.l d0/a4-a6,-(sp)
  TR_BSR_W(0x005FEA, at::decomp_lzss);                  // 005FEA bsr.w $00608C
  op_movem_load_l(PostInc(7), 0x000F);                  // 005FEE movem.l (sp)+,d0-d3
  op_movea_l(Dn(3), 6);                                 // 005FF2 movea.l d3,a6
  op_move_l(Dn(1), Dn(2));                              // 005FF4 move.l d1,d2
  op_andi_w(0x3FFF, Dn(1));                             // 005FF6 andi.w #$3FFF,d1
  op_ori_w(0x4000, Dn(1));                              // 005FFA ori.w #$4000,d1
  op_rol_w(2, 2);                                       // 005FFE rol.w #2,d2
  op_andi_w(3, Dn(2));                                  // 006000 andi.w #3,d2
  op_ori_w(0x80, Dn(2));                                // 006004 ori.w #$80,d2
  op_move_l(Dn(3), Dn(4));                              // 006008 move.l d3,d4
  op_lsr_l(1, 3);                                       // 00600A lsr.l #1,d3
  op_lsl_l(8, 3);                                       // 00600C lsl.l #8,d3
  op_lsr_w(8, 3);                                       // 00600E lsr.w #8,d3
  op_andi_l(0x00FF00FF, Dn(3));                         // 006010 andi.l #$00FF00FF,d3
  op_ori_l(0x96009500, Dn(3));                          // 006016 ori.l #$96009500,d3
  op_swap(4);                                           // 00601C swap d4
  op_lsr_w(1, 4);                                       // 00601E lsr.w #1,d4
  op_andi_w(0x7F, Dn(4));                               // 006020 andi.w #$7F,d4
  op_ori_w(0x9700, Dn(4));                              // 006024 ori.w #$9700,d4
  op_andi_l(0xFFFE, Dn(0));                             // 006028 andi.l #$FFFE,d0
  op_lsl_l(7, 0);                                       // 00602E lsl.l #7,d0
  op_lsr_w(8, 0);                                       // 006030 lsr.w #8,d0
  op_ori_l(0x94009300, Dn(0));                          // 006032 ori.l #$94009300,d0
  op_lea(AbsL(vdp::CONTROL), 5);                        // 006038 lea ($C00004).l,a5
  op_move_w(AbsW(ram::vdp_mode2_shadow), Dn(7));        // 00603E move.w ($FFFB36).w,d7
  op_ori_w(0x10, Dn(7));                                // 006042 ori.w #$10,d7
  op_move_w(Dn(7), Ind(5));                             // 006046 move.w d7,(a5)
  op_push_sr_mask();                                    // 006048 move sr,-(sp) / 00604A ori.w #$0700,sr
  op_move_w(Imm(0x0100), AbsL(vdp::Z80_BUSREQ));        // 00604E move.w #$100,($A11100).l
  op_move_w(Imm(0x8F02), Ind(5));                       // 006056 move.w #$8F02,(a5)
  op_move_l(Dn(0), Ind(5));                             // 00605A move.l d0,(a5)
  op_move_l(Dn(3), Ind(5));                             // 00605C move.l d3,(a5)
  op_move_w(Dn(4), Ind(5));                             // 00605E move.w d4,(a5)
  op_move_w(Dn(1), Ind(5));                             // 006060 move.w d1,(a5)
  video_wait_z80_bus();                                 // 006062 btst #0,($A11100).l / 00606A bne.s $006062
  op_move_w(Dn(2), Ind(5));                             // 00606C move.w d2,(a5)
  op_move_w(Imm(0), AbsL(vdp::Z80_BUSREQ));             // 00606E move.w #0,($A11100).l
  op_move_w(AbsW(ram::vdp_mode2_shadow), Ind(5));       // 006076 move.w ($FFFB36).w,(a5)
  op_move_w(Dn(1), Ind(5));                             // 00607A move.w d1,(a5)
  op_bclr(Imm(7), Dn(2));                               // 00607C bclr #7,d2
  op_move_w(Dn(2), Ind(5));                             // 006080 move.w d2,(a5)
  op_move_w(Ind(6), Disp(5, -4));                       // 006082 move.w (a6),-4(a5)
  op_pop_sr();                                          // 006086 move (sp)+,sr
  TR_RTS();                                             // 006088 rts
}

VXM_ROUTINE(0x00608A, decomp_lzss_skip_size) {
  op_addq_l(2, An(5));                                  // 00608A addq.l #2,a5
  TR_TAIL(at::decomp_lzss, 0);                          // falls into decomp_lzss
}

VXM_ROUTINE(0x00608C, decomp_lzss) {
  op_lea(AbsW(ram::decode_ring), 0);                    // 00608C lea ($FFA000).w,a0
  op_move_l(Imm(0x20202020), Dn(0));                    // 006090 move.l #$20202020,d0
  op_move_w(Imm(239), Dn(2));                           // 006096 move.w #239,d2
  do {
    op_move_l(Dn(0), PostInc(0));                       // 00609A move.l d0,(a0)+
  } while (op_dbf(2));                                  // 00609C dbf d2,$00609A
  op_lea(AbsW(ram::decode_ring), 0);                    // 0060A0 lea ($FFA000).w,a0
  op_move_w(Imm(0x03C0), Dn(4));                        // 0060A4 move.w #$3C0,d4
  op_moveq(0, 1);                                       // 0060A8 moveq #0,d1
  op_moveq(0, 0);                                       // 0060AA moveq #0,d0
  op_move_w(PostInc(5), Dn(0));                         // 0060AC move.w (a5)+,d0
  op_lea(Idx(5, tr_ext(0, true, 0)), 1);                // 0060AE lea (a5,d0.l),a1
  for (;;) {
    op_cmpa_l(An(1), 5);                                // 0060B2 cmpa.l a1,a5
    if (br(CC_CC)) break;                               // 0060B4 bcc.s $00610C
    op_lsr_w(1, 1);                                     // 0060B6 lsr.w #1,d1
    op_btst(Imm(8), Dn(1));                             // 0060B8 btst #8,d1
    if (!br(CC_NE)) {                                   // 0060BC bne.s $0060C4
      op_move_w(Imm(0xFF00), Dn(1));                    // 0060BE move.w #$FF00,d1
      op_move_b(PostInc(5), Dn(1));                     // 0060C2 move.b (a5)+,d1
    }
    op_btst(Imm(0), Dn(1));                             // 0060C4 btst #0,d1
    if (!br(CC_EQ)) {                                   // 0060C8 beq.s $0060DA
      op_move_b(PostInc(5), Dn(3));                     // 0060CA move.b (a5)+,d3
      op_move_b(Dn(3), PostInc(6));                     // 0060CC move.b d3,(a6)+
      op_move_b(Dn(3), Idx(0, tr_ext(4, false, 0)));    // 0060CE move.b d3,(a0,d4.w)
      op_addq_w(1, Dn(4));                              // 0060D2 addq.w #1,d4
      op_andi_w(0x3FF, Dn(4));                          // 0060D4 andi.w #$3FF,d4
      bra();                                            // 0060D8 bra.s $0060B2
      continue;
    }
    op_move_b(PostInc(5), Dn(5));                       // 0060DA move.b (a5)+,d5
    op_lsl_w(8, 5);                                     // 0060DC lsl.w #8,d5
    op_move_b(PostInc(5), Dn(5));                       // 0060DE move.b (a5)+,d5
    op_move_w(Dn(5), Dn(7));                            // 0060E0 move.w d5,d7
    op_lsr_w(8, 7);                                     // 0060E2 lsr.w #8,d7
    op_lsr_w(2, 7);                                     // 0060E4 lsr.w #2,d7
    op_andi_w(0x3FF, Dn(5));                            // 0060E6 andi.w #$3FF,d5
    op_moveq(0, 6);                                     // 0060EA moveq #0,d6
    do {
      op_move_w(Dn(5), Dn(0));                          // 0060EC move.w d5,d0
      op_add_w(Dn(6), Dn(0));                           // 0060EE add.w d6,d0
      op_andi_w(0x3FF, Dn(0));                          // 0060F0 andi.w #$3FF,d0
      op_move_b(Idx(0, tr_ext(0, false, 0)), Dn(3));    // 0060F4 move.b (a0,d0.w),d3
      op_move_b(Dn(3), PostInc(6));                     // 0060F8 move.b d3,(a6)+
      op_move_b(Dn(3), Idx(0, tr_ext(4, false, 0)));    // 0060FA move.b d3,(a0,d4.w)
      op_addq_w(1, Dn(4));                              // 0060FE addq.w #1,d4
      op_andi_w(0x3FF, Dn(4));                          // 006100 andi.w #$3FF,d4
      op_addq_w(1, Dn(6));                              // 006104 addq.w #1,d6
      op_cmp_w(Dn(7), Dn(6));                           // 006106 cmp.w d7,d6
    } while (br(CC_LE));                                // 006108 ble.s $0060EC
    bra();                                              // 00610A bra.s $0060B2
  }
  TR_RTS();                                             // 00610C rts
}
