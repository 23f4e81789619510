// The DMA queue: requests queued during a frame's game logic and sent to
// VRAM in the next vertical blank, with the Z80 off the bus and interrupts
// masked around each transfer.
#include "game/video/video_common.h"

VXM_ROUTINE(0x001944, dma_flush_queue) {
  op_lea(AbsW(ram::dma_queue), 6);                      // 001944 lea ($FFF000).w,a6
  for (;;) {
    op_move_w(Ind(6), Dn(0));                           // 001948 move.w (a6),d0
    if (br(CC_EQ)) break;                               // 00194A beq.s $001976
    op_lea(AbsL(vdp::CONTROL), 5);                      // 00194C lea ($C00004).l,a5
    op_move_w(Imm(0x8F02), Ind(5));                     // 001952 move.w #$8F02,(a5)
    op_andi_w(0xF, Dn(0));                              // 001956 andi.w #$F,d0
    op_lsl_w(2, 0);                                     // 00195A lsl.w #2,d0
    op_movea_l(PcIdx(0x00195E, tr_ext(0, false, rom::DMA_KIND_TABLE - 4 - 0x00195E)), 4);  // 00195C movea.l $001976(pc,d0.w),a4
    TR_JSR_COMPUTED(0x001960, tr_a(4), 0x001962, tr_cyc_jsr(EA_IND));       // 001960 jsr (a4)
    op_clr_l(Ind(6));                                   // 001962 clr.l (a6)
    op_clr_l(Disp(6, 4));                               // 001964 clr.l 4(a6)
    op_clr_w(Disp(6, 8));                               // 001968 clr.w 8(a6)
    op_lea(Disp(6, 12), 6);                             // 00196C lea 12(a6),a6
    op_cmpa_w(Imm(ram::dma_queue + ram::size::dma_queue), 6);  // 001970 cmpa.w #$F0C0,a6
    if (!br(CC_CS)) break;                              // 001974 bcs.s $001948
  }
  TR_RTS();                                             // 001976 rts
}

VXM_ROUTINE(0x00198A, dma_kind_column) {
  op_move_w(Imm(0x8F80), Ind(5));                       // 00198A move.w #$8F80,(a5)
  TR_TAIL(at::dma_transfer_entry, 0);                   // falls into dma_transfer_entry
}

VXM_ROUTINE(0x00198E, dma_transfer_entry) {
  op_move_l(Disp(6, dma_queue_entry::source), Dn(4));   // 00198E move.l 2(a6),d4
  op_move_l(Disp(6, dma_queue_entry::destination), Dn(5));  // 001992 move.l 6(a6),d5
  op_move_w(Disp(6, dma_queue_entry::length), Dn(6));   // 001996 move.w 10(a6),d6
  op_move_w(AbsW(ram::vdp_mode2_shadow), Dn(0));        // 00199A move.w ($FFFB36).w,d0
  op_bset(Imm(4), Dn(0));                               // 00199E bset #4,d0
  op_move_w(Dn(0), Ind(5));                             // 0019A2 move.w d0,(a5)
  op_push_sr_mask();                                    // 0019A4 move sr,-(sp) / 0019A6 ori.w #$0700,sr
  op_move_w(Imm(0x0100), AbsL(vdp::Z80_BUSREQ));        // 0019AA move.w #$100,($A11100).l
  op_moveq(0, 0);                                       // 0019B2 moveq #0,d0
  op_move_w(Dn(6), Dn(0));                              // 0019B4 move.w d6,d0
  op_lsl_l(8, 0);                                       // 0019B6 lsl.l #8,d0
  op_lsr_w(8, 0);                                       // 0019B8 lsr.w #8,d0
  op_ori_l(0x94009300, Dn(0));                          // 0019BA ori.l #$94009300,d0
  op_move_l(Dn(0), Ind(5));                             // 0019C0 move.l d0,(a5)
  op_move_l(Dn(4), Dn(0));                              // 0019C2 move.l d4,d0
  op_lsr_l(1, 0);                                       // 0019C4 lsr.l #1,d0
  op_lsl_l(8, 0);                                       // 0019C6 lsl.l #8,d0
  op_lsr_w(8, 0);                                       // 0019C8 lsr.w #8,d0
  op_andi_l(0x00FF00FF, Dn(0));                         // 0019CA andi.l #$00FF00FF,d0
  op_ori_l(0x96009500, Dn(0));                          // 0019D0 ori.l #$96009500,d0
  op_move_l(Dn(0), Ind(5));                             // 0019D6 move.l d0,(a5)
  op_move_l(Dn(4), Dn(0));                              // 0019D8 move.l d4,d0
  op_swap(0);                                           // 0019DA swap d0
  op_lsr_w(1, 0);                                       // 0019DC lsr.w #1,d0
  op_andi_w(0x7F, Dn(0));                               // 0019DE andi.w #$7F,d0
  op_ori_w(0x9700, Dn(0));                              // 0019E2 ori.w #$9700,d0
  op_move_w(Dn(0), Ind(5));                             // 0019E6 move.w d0,(a5)
  op_movea_l(Dn(4), 4);                                 // 0019E8 movea.l d4,a4
  op_move_w(Dn(5), Dn(1));                              // 0019EA move.w d5,d1
  op_andi_w(0x3FFF, Dn(1));                             // 0019EC andi.w #$3FFF,d1
  op_ori_w(0x4000, Dn(1));                              // 0019F0 ori.w #$4000,d1
  op_move_w(Dn(1), Ind(5));                             // 0019F4 move.w d1,(a5)
  op_rol_w(2, 5);                                       // 0019F6 rol.w #2,d5
  op_andi_w(3, Dn(5));                                  // 0019F8 andi.w #3,d5
  op_ori_w(0x80, Dn(5));                                // 0019FC ori.w #$80,d5
  video_wait_z80_bus();                                 // 001A00 btst #0,($A11100).l / 001A08 bne.s $001A00
  op_move_w(Dn(5), Ind(5));                             // 001A0A move.w d5,(a5)
  op_move_w(Imm(0), AbsL(vdp::Z80_BUSREQ));             // 001A0C move.w #0,($A11100).l
  op_move_w(AbsW(ram::vdp_mode2_shadow), Ind(5));       // 001A14 move.w ($FFFB36).w,(a5)
  op_move_w(Dn(1), Ind(5));                             // 001A18 move.w d1,(a5)
  op_andi_w(3, Dn(5));                                  // 001A1A andi.w #3,d5
  op_move_w(Dn(5), Ind(5));                             // 001A1E move.w d5,(a5)
  op_move_w(Ind(4), AbsL(vdp::DATA));                   // 001A20 move.w (a4),($C00000).l
  op_pop_sr();                                          // 001A26 move (sp)+,sr
  op_move_w(Imm(0x8F02), Ind(5));                       // 001A28 move.w #$8F02,(a5)
  TR_RTS();                                             // 001A2C rts
}

VXM_ROUTINE(0x001A2E, dma_kind_row) {
  op_move_w(Imm(0x8F02), Ind(5));                       // 001A2E move.w #$8F02,(a5)
  TR_BSR_W(0x001A32, at::dma_transfer_entry);           // 001A32 bsr.w $00198E
  TR_RTS();                                             // 001A36 rts
}

VXM_ROUTINE(0x001A38, dma_kind_stride4) {
  op_move_w(Imm(0x8F04), Ind(5));                       // 001A38 move.w #$8F04,(a5)
  TR_BSR_W(0x001A3C, at::dma_transfer_entry);           // 001A3C bsr.w $00198E
  TR_RTS();                                             // 001A40 rts
}

VXM_ROUTINE(0x001A42, dma_kind_fill) {
  op_move_w(Imm(0x8F04), Ind(5));                       // 001A42 move.w #$8F04,(a5)
  op_move_l(Disp(6, dma_queue_entry::source), Dn(4));   // 001A46 move.l 2(a6),d4
  op_movea_l(Dn(4), 4);                                 // 001A4A movea.l d4,a4
  op_move_l(Disp(6, dma_queue_entry::destination), Dn(5));  // 001A4C move.l 6(a6),d5
  op_move_w(Disp(6, dma_queue_entry::length), Dn(6));   // 001A50 move.w 10(a6),d6
  op_move_w(AbsW(ram::vdp_mode2_shadow), Dn(0));        // 001A54 move.w ($FFFB36).w,d0
  op_bset(Imm(4), Dn(0));                               // 001A58 bset #4,d0
  op_move_w(Dn(0), Ind(5));                             // 001A5C move.w d0,(a5)
  op_push_sr_mask();                                    // 001A5E move sr,-(sp) / 001A60 ori.w #$0700,sr
  op_move_w(Imm(0x0100), AbsL(vdp::Z80_BUSREQ));        // 001A64 move.w #$100,($A11100).l
  op_moveq(0, 0);                                       // 001A6C moveq #0,d0
  op_move_w(Dn(6), Dn(0));                              // 001A6E move.w d6,d0
  op_add_w(Dn(0), Dn(0));                               // 001A70 add.w d0,d0
  op_lsl_l(8, 0);                                       // 001A72 lsl.l #8,d0
  op_lsr_w(8, 0);                                       // 001A74 lsr.w #8,d0
  op_ori_l(0x94009300, Dn(0));                          // 001A76 ori.l #$94009300,d0
  op_move_l(Dn(0), Ind(5));                             // 001A7C move.l d0,(a5)
  op_move_w(Imm(0x9780), Ind(5));                       // 001A7E move.w #$9780,(a5)
  op_move_w(Dn(5), Dn(1));                              // 001A82 move.w d5,d1
  op_andi_w(0x3FFF, Dn(1));                             // 001A84 andi.w #$3FFF,d1
  op_ori_w(0x4000, Dn(1));                              // 001A88 ori.w #$4000,d1
  op_move_w(Dn(1), Ind(5));                             // 001A8C move.w d1,(a5)
  op_rol_w(2, 5);                                       // 001A8E rol.w #2,d5
  op_andi_w(3, Dn(5));                                  // 001A90 andi.w #3,d5
  op_ori_w(0x80, Dn(5));                                // 001A94 ori.w #$80,d5
  video_wait_z80_bus();                                 // 001A98 btst #0,($A11100).l / 001AA0 bne.s $001A98
  op_move_w(Dn(5), Ind(5));                             // 001AA2 move.w d5,(a5)
  op_move_w(Ind(4), AbsL(vdp::DATA));                   // 001AA4 move.w (a4),($C00000).l
  op_move_w(Imm(0), AbsL(vdp::Z80_BUSREQ));             // 001AAA move.w #0,($A11100).l
  op_move_w(AbsW(ram::vdp_mode2_shadow), Ind(5));       // 001AB2 move.w ($FFFB36).w,(a5)
  op_move_w(Dn(1), Ind(5));                             // 001AB6 move.w d1,(a5)
  op_andi_w(3, Dn(5));                                  // 001AB8 andi.w #3,d5
  op_move_w(Dn(5), Ind(5));                             // 001ABC move.w d5,(a5)
  op_move_w(Ind(4), AbsL(vdp::DATA));                   // 001ABE move.w (a4),($C00000).l
  op_pop_sr();                                          // 001AC4 move (sp)+,sr
  op_move_w(Imm(0x8F02), Ind(5));                       // 001AC6 move.w #$8F02,(a5)
  TR_RTS();                                             // 001ACA rts
}

VXM_ROUTINE(0x001ACE, dma_queue_transfer) {
  op_lea(AbsW(ram::dma_queue), 0);                      // 001ACE lea ($FFF000).w,a0
  op_moveq(15, 0);                                      // 001AD2 moveq #15,d0
  do {
    op_tst_w(Ind(0));                                   // 001AD4 tst.w (a0)
    if (br(CC_EQ)) {                                    // 001AD6 beq.s $001AE2
      op_move_w(Dn(6), PostInc(0));                     // 001AE2 move.w d6,(a0)+
      op_move_l(An(5), PostInc(0));                     // 001AE4 move.l a5,(a0)+
      op_move_l(An(6), PostInc(0));                     // 001AE6 move.l a6,(a0)+
      op_move_w(Dn(7), PostInc(0));                     // 001AE8 move.w d7,(a0)+
      TR_RTS();                                         // 001AEA rts
    }
    op_lea(Disp(0, 12), 0);                             // 001AD8 lea 12(a0),a0
  } while (op_dbf(0));                                  // 001ADC dbf d0,$001AD4
  TR_RTS();                                             // 001AE0 rts
}
