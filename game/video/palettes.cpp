// The palette buffers in RAM, their upload to CRAM in vertical blank (with
// the fade-out that stands in for it while scripts 0 and 1 run opcodes 4
// and 6), and the loaders, fills, copies and clears of palette lines.
#include "game/video/video_common.h"

namespace {
constexpr uint32_t FADE_STAGE = ram::palette_fade_work + palette_fade_state::stage;
constexpr uint32_t FADE_UPLOADS = ram::palette_fade_work + palette_fade_state::uploads;
constexpr uint32_t FADE_COLOURS = ram::palette_fade_work + palette_fade_state::colours;

// The CRAM upload shared by pal_upload (from $004496, source registers
// $96FB9540: palette_buffer) and pal_upload_fade_work (from $004582,
// $96969503: the fade-out's copy): 64 colours by one DMA with the Z80 off
// the bus, then colour 0 once more by the processor.
void palette_dma(uint32_t source_registers, uint32_t colour0) {
  op_lea(AbsL(vdp::CONTROL), 4);                        // lea ($C00004).l,a4
  op_move_w(AbsW(ram::vdp_mode2_shadow), Dn(4));        // move.w ($FFFB36).w,d4
  op_bset(Imm(4), Dn(4));                               // bset #4,d4
  op_move_w(Dn(4), Ind(4));                             // move.w d4,(a4)
  op_push_sr_mask();                                    // move sr,-(sp) / ori.w #$0700,sr
  op_move_w(Imm(0x0100), AbsL(vdp::Z80_BUSREQ));        // move.w #$100,($A11100).l
  op_move_w(Imm(0x8F02), Ind(4));                       // move.w #$8F02,(a4)
  op_move_l(Imm(0x94009340), Ind(4));                   // move.l #$94009340,(a4)
  op_move_l(Imm(source_registers), Ind(4));             // move.l #$96xx95yy,(a4)
  op_move_w(Imm(0x977F), Ind(4));                       // move.w #$977F,(a4)
  op_move_w(Imm(0xC000), Ind(4));                       // move.w #$C000,(a4)
  op_move_w(Imm(0x0080), PreDec(7));                    // move.w #$80,-(sp)
  video_wait_z80_bus();                                 // btst #0,($A11100).l / bne.s
  op_move_w(PostInc(7), Ind(4));                        // move.w (sp)+,(a4)
  op_move_w(Imm(0), AbsL(vdp::Z80_BUSREQ));             // move.w #0,($A11100).l
  op_move_w(AbsW(ram::vdp_mode2_shadow), Ind(4));       // move.w ($FFFB36).w,(a4)
  op_move_l(Imm(0xC0000000), Ind(4));                   // move.l #$C0000000,(a4)
  op_move_w(colour0 >= 0xFF8000 ? AbsW(colour0) : AbsL(colour0), Disp(4, -4));  // move.w (colour 0),-4(a4)
  op_pop_sr();                                          // move (sp)+,sr
}
}  // namespace

VXM_ROUTINE(0x0043FC, pal_load_table_lines) {
  op_movem_store_l(0x0303, PreDec(7));                  // 0043FC movem.l d0-d1/a0-a1,-(sp)
  op_move_l(Dn(0), AbsW(ram::scratch_words));           // 004400 move.l d0,($FFB440).w
  op_lea(AbsW(ram::scratch_words), 0);                  // 004404 lea ($FFB440).w,a0
  op_lea(AbsW(ram::pal_line_numbers), 1);               // 004408 lea ($FFB020).w,a1
  op_moveq(3, 1);                                       // 00440C moveq #3,d1
  do {
    op_moveq(0, 0);                                     // 00440E moveq #0,d0
    op_move_b(PostInc(0), Dn(0));                       // 004410 move.b (a0)+,d0
    op_move_w(Dn(0), PostInc(1));                       // 004412 move.w d0,(a1)+
  } while (op_dbf(1));                                  // 004414 dbf d1,$00440E
  op_movem_load_l(PostInc(7), 0x0303);                  // 004418 movem.l (sp)+,d0-d1/a0-a1
  op_bset(Imm(0), AbsW(ram::palette_dirty));            // 00441C bset #0,($FFB075).w
  op_movem_store_l(0x0F07, PreDec(7));                  // 004422 movem.l d0-d2/a0-a3,-(sp)
  op_lea(AbsW(ram::pal_line_numbers), 0);               // 004426 lea ($FFB020).w,a0
  op_lea(AbsW(ram::palette_buffer), 2);                 // 00442A lea ($FFF680).w,a2
  op_moveq(3, 1);                                       // 00442E moveq #3,d1
  do {
    op_move_w(PostInc(0), Dn(0));                       // 004430 move.w (a0)+,d0
    op_lsl_w(5, 0);                                     // 004432 lsl.w #5,d0
    op_lea(AbsL(rom::PALETTE_TABLE), 3);                // 004434 lea ($052E8C).l,a3
    op_adda_w(Dn(0), 3);                                // 00443A adda.w d0,a3
    op_moveq(7, 2);                                     // 00443C moveq #7,d2
    do {
      op_move_l(PostInc(3), PostInc(2));                // 00443E move.l (a3)+,(a2)+
    } while (op_dbf(2));                                // 004440 dbf d2,$00443E
  } while (op_dbf(1));                                  // 004444 dbf d1,$004430
  op_movem_load_l(PostInc(7), 0x0F07);                  // 004448 movem.l (sp)+,d0-d2/a0-a3
  TR_RTS();                                             // 00444C rts
}

VXM_ROUTINE(0x00444E, pal_load_line) {
  op_move_w(Ind(3), AbsW(ram::palette_buffer));         // 00444E move.w (a3),($FFF680).w
  TR_TAIL(at::pal_copy_16, 0);                          // falls into pal_copy_16
}

VXM_ROUTINE(0x004452, pal_copy_16) {
  op_moveq(7, 2);                                       // 004452 moveq #7,d2
  do {
    op_move_l(PostInc(3), PostInc(2));                  // 004454 move.l (a3)+,(a2)+
  } while (op_dbf(2));                                  // 004456 dbf d2,$004454
  TR_RTS();                                             // 00445A rts
}

VXM_ROUTINE(0x00445C, pal_vblank_upload) {
  op_bclr(Imm(0), AbsW(ram::palette_dirty));            // 00445C bclr #0,($FFB075).w
  if (br(CC_EQ)) TR_TAIL(at::pal_exit, 0);              // 004462 beq.w $004580
  op_btst(Imm(6), AbsL(vdp::VERSION));                  // 004466 btst #6,($A10001).l
  if (!br(CC_EQ)) {                                     // 00446E beq.s $004478
    op_move_w(Imm(0x06EE), Dn(4));                      // 004470 move.w #$06EE,d4
    while (op_dbf(4)) {                                 // 004474 dbf d4,$004474
    }
  }
  TR_TAIL(at::pal_upload, 0);                           // falls into pal_upload
}

VXM_ROUTINE(0x004478, pal_upload) {
  op_lea(AbsW(ram::palette_scripts), 0);                // 004478 lea ($FFF0C0).w,a0
  op_cmpi_w(4, Ind(0));                                 // 00447C cmpi.w #4,(a0)
  bool fade = false;
  if (!br(CC_NE)) {                                     // 004480 bne.s $00448A
    op_cmpi_w(6, Disp(0, 16));                          // 004482 cmpi.w #6,16(a0)
    fade = br(CC_EQ);                                   // 004488 beq.s $0044F8
  }
  if (!fade) {
    op_clr_w(AbsL(FADE_STAGE));                         // 00448A clr.w ($FF2C02).l
    op_clr_w(AbsL(FADE_UPLOADS));                       // 004490 clr.w ($FF2C04).l
    palette_dma(0x96FB9540, ram::palette_buffer);       // 004496-0044F4
    TR_RTS();                                           // 0044F6 rts
  }
  op_lea(AbsW(ram::palette_buffer), 0);                 // 0044F8 lea ($FFF680).w,a0
  op_lea(AbsL(FADE_COLOURS), 1);                        // 0044FC lea ($FF2C06).l,a1
  op_moveq(31, 0);                                      // 004502 moveq #31,d0
  do {
    op_move_l(PostInc(0), PostInc(1));                  // 004504 move.l (a0)+,(a1)+
  } while (op_dbf(0));                                  // 004506 dbf d0,$004504
  op_tst_w(AbsL(FADE_UPLOADS));                         // 00450A tst.w ($FF2C04).l
  if (!br(CC_NE)) {                                     // 004510 bne.s $00451C
    op_move_w(Imm(0x06E0), Dn(7));                      // 004512 move.w #$06E0,d7
    TR_JSR_L(0x004516, at::snd_request);                // 004516 jsr ($005EF0).l
  }
  op_addq_w(1, AbsL(FADE_UPLOADS));                     // 00451C addq.w #1,($FF2C04).l
  op_move_w(AbsL(FADE_UPLOADS), Dn(1));                 // 004522 move.w ($FF2C04).l,d1
  op_cmpi_w(37, Dn(1));                                 // 004528 cmpi.w #37,d1
  if (!br(CC_LT)) {                                     // 00452C blt.s $00453E
    op_bclr(Imm(0), AbsW(ram::palette_dirty));          // 00452E bclr #0,($FFB075).w
    TR_JSR_L(0x004534, at::pal_reset);                  // 004534 jsr ($004916).l
    bra();                                              // 00453A bra.w $004496
    palette_dma(0x96FB9540, ram::palette_buffer);       // 004496-0044F4
    TR_RTS();                                           // 0044F6 rts
  }
  op_andi_w(15, Dn(1));                                 // 00453E andi.w #15,d1
  if (!br(CC_NE)) {                                     // 004542 bne.s $00454A
    op_addq_w(1, AbsL(FADE_STAGE));                     // 004544 addq.w #1,($FF2C02).l
  }
  op_move_w(AbsL(FADE_STAGE), Dn(2));                   // 00454A move.w ($FF2C02).l,d2
  op_lea(AbsL(FADE_COLOURS), 1);                        // 004550 lea ($FF2C06).l,a1
  op_moveq(31, 7);                                      // 004556 moveq #31,d7
  do {
    op_move_l(PostInc(1), Dn(0));                       // 004558 move.l (a1)+,d0
    if (!br(CC_EQ)) {                                   // 00455A beq.s $004574
      op_move_w(Dn(2), Dn(1));                          // 00455C move.w d2,d1
      do {
        op_andi_l(0x0EEE0EEE, Dn(0));                   // 00455E andi.l #$0EEE0EEE,d0
        op_lsr_l(1, 0);                                 // 004564 lsr.l #1,d0
        op_andi_l(0x0EEE0EEE, Dn(0));                   // 004566 andi.l #$0EEE0EEE,d0
      } while (op_dbf(1));                              // 00456C dbf d1,$00455E
      op_move_l(Dn(0), Disp(1, -4));                    // 004570 move.l d0,-4(a1)
    }
  } while (op_dbf(7));                                  // 004574 dbf d7,$004558
  TR_TAIL(at::pal_upload_fade_work, CYC_BRANCH);        // 004578 bra.s $004582
}

VXM_ROUTINE(0x004580, pal_exit) {
  TR_RTS();                                             // 004580 rts
}

VXM_ROUTINE(0x004582, pal_upload_fade_work) {
  palette_dma(0x96969503, FADE_COLOURS);                // 004582-0045E2
  TR_RTS();                                             // 0045E4 rts
}

VXM_ROUTINE(0x0048DC, pal_load_target_line) {
  op_move_w(Ind(3), AbsW(ram::palette_target));         // 0048DC move.w (a3),($FFF2C0).w
  op_moveq(7, 2);                                       // 0048E0 moveq #7,d2
  do {
    op_move_l(PostInc(3), PostInc(2));                  // 0048E2 move.l (a3)+,(a2)+
  } while (op_dbf(2));                                  // 0048E4 dbf d2,$0048E2
  TR_RTS();                                             // 0048E8 rts
}

VXM_ROUTINE(0x0048EA, pal_clear_buffer_area) {
  op_movem_store_l(0x0101, PreDec(7));                  // 0048EA movem.l d0/a0,-(sp)
  op_lea(AbsW(ram::palette_buffer), 0);                 // 0048EE lea ($FFF680).w,a0
  op_moveq(63, 0);                                      // 0048F2 moveq #63,d0
  do {
    op_clr_l(PostInc(0));                               // 0048F4 clr.l (a0)+
  } while (op_dbf(0));                                  // 0048F6 dbf d0,$0048F4
  op_movem_load_l(PostInc(7), 0x0101);                  // 0048FA movem.l (sp)+,d0/a0
  TR_RTS();                                             // 0048FE rts
}

VXM_ROUTINE(0x004900, pal_clear_target) {
  op_movem_store_l(0x0101, PreDec(7));                  // 004900 movem.l d0/a0,-(sp)
  op_lea(AbsW(ram::palette_target), 0);                 // 004904 lea ($FFF2C0).w,a0
  op_moveq(63, 0);                                      // 004908 moveq #63,d0
  do {
    op_clr_l(PostInc(0));                               // 00490A clr.l (a0)+
  } while (op_dbf(0));                                  // 00490C dbf d0,$00490A
  op_movem_load_l(PostInc(7), 0x0101);                  // 004910 movem.l (sp)+,d0/a0
  TR_RTS();                                             // 004914 rts
}

VXM_ROUTINE(0x004916, pal_reset) {
  op_bclr(Imm(0), AbsW(ram::palette_dirty));            // 004916 bclr #0,($FFB075).w
  TR_JSR_W(0x00491C, at::pal_clear_scripts);            // 00491C jsr ($4672).w
  TR_BSR_S(0x004920, at::pal_clear_buffer_area);        // 004920 bsr.s $0048EA
  TR_BRA(at::pal_clear_target);                         // 004922 bra.s $004900
}

VXM_ROUTINE(0x0080C2, pal_clear_buffer) {
  op_lea(AbsW(ram::palette_buffer), 0);                 // 0080C2 lea ($FFF680).w,a0
  op_move_w(Imm(0), Dn(1));                             // 0080C6 move.w #0,d1
  op_moveq(63, 0);                                      // 0080CA moveq #63,d0
  do {
    op_move_w(Dn(1), PostInc(0));                       // 0080CC move.w d1,(a0)+
  } while (op_dbf(0));                                  // 0080CE dbf d0,$0080CC
  TR_RTS();                                             // 0080D2 rts
}

VXM_ROUTINE(0x01125C, pal_fill_15) {
  op_moveq(14, 0);                                      // 01125C moveq #14,d0
  do {
    op_move_w(Dn(1), PostInc(0));                       // 01125E move.w d1,(a0)+
  } while (op_dbf(0));                                  // 011260 dbf d0,$01125E
  TR_RTS();                                             // 011264 rts
}

VXM_ROUTINE(0x011266, pal_copy_15) {
  op_moveq(14, 0);                                      // 011266 moveq #14,d0
  do {
    op_move_w(PostInc(2), PostInc(3));                  // 011268 move.w (a2)+,(a3)+
  } while (op_dbf(0));                                  // 01126A dbf d0,$011268
  TR_RTS();                                             // 01126E rts
}
