// The per-mode raster set-up routines that the vertical blank calls, the
// stretch table fill, and the horizontal-interrupt handlers. The game copies
// the handlers into work RAM and runs them there; these are their forms at
// the image entries, where the table read keeps the image's source address.
#include "game/video/video_common.h"

namespace {

constexpr uint32_t LINE_TABLE_ROM_WORD = 0xE100;  // source-address word of the table read in the image

// The surface's screen line in D0, the swap armed (both surface set-ups).
void surface_line() {
  op_move_w(Imm(1), AbsW(ram::raster_swap_armed));  // move.w #1,($FFE000).w
  op_move_w(AbsW(ram::surface_level), Dn(0));       // move.w ($FFB3BE).w,d0
  op_sub_w(AbsW(ram::camera_y), Dn(0));             // sub.w ($FFB1D6).w,d0
}

// Palette-swap handlers: once per arming, the split palette to CRAM.
// Listing offsets are from the handler's entry.
void palette_swap(bool low_only) {
  op_tst_w(AbsW(ram::raster_swap_armed));  // +00 tst.w ($FFE000).w
  if (!br(CC_NE)) TR_RTE();                // +04 bne.s +08 / +06 rte
  op_clr_w(AbsW(ram::raster_swap_armed));  // +08 clr.w ($FFE000).w
  op_movem_store_l(0x0300, PreDec(7));     // +0C movem.l a0-a1,-(sp)
  op_lea(AbsL(vdp::DATA), 1);         // +10 lea ($C00000).l,a1
  if (low_only) {
    op_lea(AbsW(ram::palette_split_buffer + 2), 0);  // +16 lea ($FFF702).w,a0
    op_move_l(Imm(0xC0020000), Disp(1, 4));          // +1A move.l #$C0020000,4(a1)
    op_move_w(PostInc(0), Ind(1));                   // +22 move.w (a0)+,(a1)
    for (int i = 0; i < 15; ++i) op_move_l(PostInc(0), Ind(1));  // +24 move.l (a0)+,(a1) x15
  } else {
    op_lea(AbsW(ram::palette_split_buffer), 0);      // +16 lea ($FFF700).w,a0
    op_move_l(Imm(0xC0000000), Disp(1, 4));          // +1A move.l #$C0000000,4(a1)
    for (int i = 0; i < 32; ++i) op_move_l(PostInc(0), Ind(1));  // +22 move.l (a0)+,(a1) x32
  }
  op_move_w(Imm(0x8ADF), Disp(1, 4));      // +62/+42 move.w #$8ADF,4(a1)
  op_movem_load_l(PostInc(7), 0x0300);     // +68/+48 movem.l (sp)+,a0-a1
  TR_RTE();                                // +6C/+4C rte
}

// Vertical-counter handlers: one table word to VSRAM per line until the
// limit line. Listing offsets are from the handler's entry.
void vscroll_by_line(uint32_t limit, uint32_t vsram_command) {
  op_cmpi_b(limit, AbsL(vdp::HV_COUNTER));       // +00 cmpi.b #limit,($C00008).l
  if (br(CC_CS)) {                                    // +08 bcs.s +14
    op_move_l(Imm(vsram_command), AbsL(vdp::CONTROL));    // +14 move.l #cmd,($C00004).l
    op_move_w(AbsW(LINE_TABLE_ROM_WORD), AbsL(vdp::DATA));  // +1E move.w ($E100).w,($C00000).l
    op_addi_w(2, AbsW(ram::raster_table_index));      // +26 addi.w #2,($FFE030).w
    TR_RTE();                                         // +2C rte
  }
  op_move_w(Imm(0x8AFF), AbsL(vdp::CONTROL));    // +0A move.w #$8AFF,($C00004).l
  TR_RTE();                                           // +12 rte
}

}  // namespace

VXM_ROUTINE(0x022570, raster_setup_stretch) {
  op_move_b(Imm(1), AbsW(ram::palette_dirty));        // 022570 move.b #1,($FFB075).w
  op_move_w(Imm(112), AbsW(ram::raster_counter));     // 022576 move.w #112,($FFE004).w
  op_move_w(Imm(64), AbsW(ram::raster_hint_counter)); // 02257C move.w #64,($FFE006).w
  TR_JMP_L(at::raster_fill_stretch);                  // 022582 jmp ($0227F0).l
}

VXM_ROUTINE(0x022588, raster_setup_surface) {
  op_move_b(Imm(1), AbsW(ram::palette_dirty));     // 022588 move.b #1,($FFB075).w
  TR_JSR_L(0x02258E, at::pal_vblank_upload);       // 02258E jsr ($00445C).l
  surface_line();                                  // 022594 move.w #1,($FFE000).w / 02259A move.w ($FFB3BE).w,d0 / 02259E sub.w ($FFB1D6).w,d0
  op_cmpi_w(32, Dn(0));                            // 0225A2 cmpi.w #32,d0
  if (!br(CC_PL)) {                                // 0225A6 bpl.s $0225AC
    op_moveq(31, 0);                               // 0225A8 moveq #31,d0
    bra();                                         // 0225AA bra.s $0225BA
  } else {
    op_cmpi_w(216, Dn(0));                         // 0225AC cmpi.w #216,d0
    if (!br(CC_LT)) {                              // 0225B0 blt.s $0225BA
      op_move_w(Imm(0), AbsW(ram::raster_swap_armed));  // 0225B2 move.w #0,($FFE000).w
      op_moveq(0, 0);                              // 0225B8 moveq #0,d0
    }
  }
  op_move_w(Dn(0), AbsW(ram::raster_hint_counter));  // 0225BA move.w d0,($FFE006).w
  TR_RTS();                                        // 0225BE rts
}

VXM_ROUTINE(0x0225C0, raster_setup_counted) {
  op_move_b(Imm(1), AbsW(ram::palette_dirty));        // 0225C0 move.b #1,($FFB075).w
  op_move_w(Imm(112), AbsW(ram::raster_counter));     // 0225C6 move.w #112,($FFE004).w
  op_move_w(Imm(64), AbsW(ram::raster_hint_counter)); // 0225CC move.w #64,($FFE006).w
  TR_RTS();                                           // 0225D2 rts
}

VXM_ROUTINE(0x0225D4, raster_setup_surface_208) {
  op_move_b(Imm(1), AbsW(ram::palette_dirty));     // 0225D4 move.b #1,($FFB075).w
  TR_JSR_L(0x0225DA, at::pal_vblank_upload);       // 0225DA jsr ($00445C).l
  surface_line();                                  // 0225E0 move.w #1,($FFE000).w / 0225E6 move.w ($FFB3BE).w,d0 / 0225EA sub.w ($FFB1D6).w,d0
  op_cmpi_w(208, Dn(0));                           // 0225EE cmpi.w #208,d0
  if (!br(CC_LT)) {                                // 0225F2 blt.s $0225FA
    op_clr_w(AbsW(ram::raster_swap_armed));        // 0225F4 clr.w ($FFE000).w
    op_moveq(0, 0);                                // 0225F8 moveq #0,d0
  }
  op_move_w(Dn(0), AbsW(ram::raster_hint_counter));  // 0225FA move.w d0,($FFE006).w
  TR_RTS();                                        // 0225FE rts
}

VXM_ROUTINE(0x022600, raster_setup_alternate_lines) {
  op_move_w(Imm(1), AbsW(ram::raster_hint_counter));  // 022600 move.w #1,($FFE006).w
  TR_RTS();                                           // 022606 rts
}

VXM_ROUTINE(0x022608, raster_setup_upload_every_line) {
  TR_JSR_L(0x022608, at::pal_upload);                 // 022608 jsr ($004478).l
  op_move_w(Imm(0), AbsW(ram::raster_hint_counter));  // 02260E move.w #0,($FFE006).w
  TR_RTS();                                           // 022614 rts
}

VXM_ROUTINE(0x022616, raster_setup_every_line) {
  op_move_w(Imm(0), AbsW(ram::raster_hint_counter));  // 022616 move.w #0,($FFE006).w
  TR_RTS();                                           // 02261C rts
}

VXM_ROUTINE(0x02261E, raster_setup_every_line_2) {
  op_move_w(Imm(0), AbsW(ram::raster_hint_counter));  // 02261E move.w #0,($FFE006).w
  TR_RTS();                                           // 022624 rts
}

VXM_ROUTINE(0x022664, raster_hint_data) {
  op_subq_w(1, AbsW(ram::raster_counter));                   // 022664 subq.w #1,($FFE004).w
  if (!br(CC_PL)) {                                          // 022668 bpl.s $02267E
    op_move_w(Imm(0x8004), AbsL(vdp::CONTROL));         // 02266A move.w #$8004,($C00004).l
    op_move_l(Imm(0x40020010), AbsL(vdp::CONTROL));     // 022672 move.l #$40020010,($C00004).l
    TR_RTE();                                                // 02267C rte
  }
  op_move_w(Imm(0x8A00), AbsL(vdp::CONTROL));           // 02267E move.w #$8A00,($C00004).l
  op_move_l(Imm(0x40020010), AbsL(vdp::CONTROL));       // 022686 move.l #$40020010,($C00004).l
  op_move_w(AbsW(LINE_TABLE_ROM_WORD), AbsL(vdp::DATA));  // 022690 move.w ($E100).w,($C00000).l
  op_addq_w(2, AbsW(ram::raster_table_index_data));          // 022698 addq.w #2,($FFE03E).w
  TR_RTE();                                                  // 02269C rte
}

// 0226A0 ... 02270C rte, end word at 02270E
VXM_ROUTINE(0x0226A0, raster_hint_palette) { palette_swap(false); }

// 022710 ... 02275C rte, end word at 02275E
VXM_ROUTINE(0x022710, raster_hint_palette_low) { palette_swap(true); }

// 022760 ... 02278C rte, end word at 02278E
VXM_ROUTINE(0x022760, raster_hint_vscroll) { vscroll_by_line(220, 0x40000010); }

// 022790 ... 0227BC rte, end word at 0227BE
VXM_ROUTINE(0x022790, raster_hint_vscroll_b) { vscroll_by_line(220, 0x40020010); }

// 0227C0 ... 0227EC rte, end word at 0227EE
VXM_ROUTINE(0x0227C0, raster_hint_vscroll_192) { vscroll_by_line(192, 0x40000010); }

VXM_ROUTINE(0x0227F0, raster_fill_stretch) {
  op_movem_store_l(0x070F, PreDec(7));             // 0227F0 movem.l d0-d3/a0-a2,-(sp)
  op_lea(AbsW(ram::raster_line_table), 0);         // 0227F4 lea ($FFE100).w,a0
  op_move_w(AbsW(ram::frame_counter), Dn(0));      // 0227F8 move.w ($FFB000).w,d0
  op_andi_w(0x00FF, Dn(0));                        // 0227FC andi.w #$FF,d0
  op_moveq(16, 1);                                 // 022800 moveq #16,d1
  do {
    op_clr_w(PostInc(0));                          // 022802 clr.w (a0)+
  } while (op_dbf(1));                             // 022804 dbf d1,$022802
  op_moveq(80, 1);                                 // 022808 moveq #80,d1
  do {
    op_move_w(Dn(0), PostInc(0));                  // 02280A move.w d0,(a0)+
    op_subq_b(1, Dn(0));                           // 02280C subq.b #1,d0
  } while (op_dbf(1));                             // 02280E dbf d1,$02280A
  op_moveq(16, 1);                                 // 022812 moveq #16,d1
  do {
    op_clr_w(PostInc(0));                          // 022814 clr.w (a0)+
  } while (op_dbf(1));                             // 022816 dbf d1,$022814
  op_movem_load_l(PostInc(7), 0x070F);             // 02281A movem.l (sp)+,d0-d3/a0-a2
  TR_RTS();                                        // 02281E rts
}
