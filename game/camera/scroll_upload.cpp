// The scroll-table upload of the vertical blank: the whole-screen values by
// port writes, or the line, cell-row, line-pair and column tables by DMA
// from work RAM with the Z80 off the bus, by the variant of scroll_mode.
#include "game/camera/camera_common.h"

namespace {
constexpr uint32_t VSRAM_WRITE_0 = 0x40000010;
constexpr uint32_t HSCROLL_A_WRITE = 0x6C000002;  // VRAM $AC00
constexpr uint32_t HSCROLL_B_WRITE = 0x6C020002;  // VRAM $AC02
constexpr uint32_t SRC_HSCROLL_A = 0x96F49500;    // $FFE800
constexpr uint32_t SRC_HSCROLL_B = 0x96F69500;    // $FFEC00
constexpr uint32_t SRC_WINDOW_B = 0x96F69580;     // $FFED00
constexpr uint32_t SRC_VSCROLL = 0x96FB9500;      // $FFF600
// The last scroll mode the variant table has a word for.
constexpr uint32_t LAST_UPLOAD_MODE = 22;

// A0 = the control port; -4(a0) the data port.
void send_vscroll_words() {
  op_move_l(Imm(VSRAM_WRITE_0), Ind(0));                     // move.l #$40000010,(a0)
  op_move_w(AbsW(ram::vscroll_values), Disp(0, -4));         // move.w ($FFF600).w,-4(a0)
  op_move_w(AbsW(ram::vscroll_values + 2), Disp(0, -4));     // move.w ($FFF602).w,-4(a0)
}

// The head of a variant: vertical values, auto-increment (0 = none), A0 again.
void variant_head(uint16_t autoinc) {
  send_vscroll_words();
  if (autoinc) op_move_w(Imm(autoinc), Ind(0));              // move.w #$8Fxx,(a0)
  op_lea(AbsL(vdp::CONTROL), 0);                             // lea ($C00004).l,a0
}

// One transfer of `length` words from `source` (the DMA source command
// long, or 0 when the long and word at $FFEC00 name it) to the h-scroll
// table at $AC00 or $AC02; `first` masks interrupts for the variant.
struct Transfer {
  uint16_t length;
  uint32_t source;
  bool plane_b;          // destination $AC02
  uint32_t resend_from;  // the work-RAM word written again to the destination
};
void transfer_setup(const Transfer& t, bool first) {
  op_move_w(AbsW(ram::vdp_mode2_shadow), Dn(4));             // move.w ($FFFB36).w,d4
  op_bset(Imm(4), Dn(4));                                    // bset #4,d4
  op_move_w(Dn(4), Ind(0));                                  // move.w d4,(a0)
  if (first) op_push_sr_mask();                              // move sr,-(sp) / ori.w #$0700,sr
  op_move_w(Imm(0x0100), AbsL(vdp::Z80_BUSREQ));             // move.w #$100,($A11100).l
  op_move_l(Imm(0x94009300u | ((t.length >> 8) << 16) | (t.length & 0xFF)), Ind(0));  // move.l #$94hh93ll,(a0)
  if (t.source) {
    op_move_l(Imm(t.source), Ind(0));                        // move.l #$96mm95ll,(a0)
    op_move_w(Imm(0x977F), Ind(0));                          // move.w #$977F,(a0)
  } else {
    op_move_l(AbsW(ram::hscroll_window_source), Ind(0));     // move.l ($FFEC00).w,(a0)
    op_move_w(AbsW(ram::hscroll_window_source + 4), Ind(0));  // move.w ($FFEC04).w,(a0)
  }
  op_move_w(Imm(t.plane_b ? 0x6C02 : 0x6C00), Ind(0));       // move.w #$6C0x,(a0)
  op_move_w(Imm(0x0082), PreDec(7));                         // move.w #$82,-(sp)
}
void transfer_run(const Transfer& t) {
  video_wait_z80_bus();                                      // btst #0,($A11100).l / bne.s
  op_move_w(PostInc(7), Ind(0));                             // move.w (sp)+,(a0)
  op_move_w(Imm(0), AbsL(vdp::Z80_BUSREQ));                  // move.w #0,($A11100).l
  op_move_w(AbsW(ram::vdp_mode2_shadow), Ind(0));            // move.w ($FFFB36).w,(a0)
  op_move_l(Imm(t.plane_b ? HSCROLL_B_WRITE : HSCROLL_A_WRITE), Ind(0));  // move.l #$6C0x0002,(a0)
  op_move_w(AbsW(t.resend_from), Disp(0, -4));               // move.w (source).w,-4(a0)
}
void transfer(const Transfer& t, bool first) {
  transfer_setup(t, first);
  transfer_run(t);
}
// The tail of a DMA variant: the mask of the entry back, auto-increment 2.
void variant_tail(bool autoinc) {
  op_pop_sr();                                               // move (sp)+,sr
  if (autoinc) op_move_w(Imm(0x8F02), Ind(0));               // move.w #$8F02,(a0)
}

constexpr uint32_t HS_A = ram::hscroll_table;
constexpr uint32_t HS_B = camera::HSCROLL_B;
}  // namespace

VXM_ROUTINE(0x004BBE, scroll_upload_tables) {
  op_tst_w(AbsW(ram::scroll_geometry));                      // 004BBE tst.w ($FFB1D0).w
  if (br(CC_EQ)) TR_TAIL(at::scroll_upload_done, 0);             // 004BC2 beq.s $004BF6
  op_lea(AbsL(vdp::CONTROL), 0);                             // 004BC4 lea ($C00004).l,a0
  op_tst_w(AbsW(ram::scroll_mode));                          // 004BCA tst.w ($FFB3B8).w
  if (br(CC_NE)) TR_TAIL(at::scroll_upload_by_mode, 0);          // 004BCE bne.s $004BF8
  send_vscroll_words();                                      // 004BD0-004BDF
  op_move_l(Imm(HSCROLL_A_WRITE), Ind(0));                   // 004BE0 move.l #$6C000002,(a0)
  op_move_w(AbsW(ram::hscroll_table), Disp(0, -4));          // 004BE6 move.w ($FFE800).w,-4(a0)
  op_move_w(AbsW(ram::hscroll_table + 2), Disp(0, -4));      // 004BEC move.w ($FFE802).w,-4(a0)
  TR_RTS();                                                  // 004BF2 rts
}

VXM_ROUTINE(0x004BF6, scroll_upload_done) {
  TR_RTS();                                                  // 004BF6 rts
}

// A mode past the variant table would read code as offsets and jump
// anywhere: such a frame uploads nothing.
VXM_ROUTINE(0x004BF8, scroll_upload_by_mode) {
  op_move_w(AbsW(ram::scroll_mode), Dn(0));                  // 004BF8 move.w ($FFB3B8).w,d0
  // A mode past the tables does nothing that frame: a check of our own,
  // not an instruction of the game, so it charges nothing.
  if ((tr_d(0) & 0xFFFFu) > LAST_UPLOAD_MODE) TR_RTS();
  op_add_w(Dn(0), Dn(0));                                    // 004BFC add.w d0,d0
  op_move_w(PcTable(rom::SCROLL_UPLOAD_TABLE, 0), Dn(0));    // 004BFE move.w $004C06(pc,d0.w),d0
  TR_TAIL(at::scroll_upload_jump, 0);                        // falls into $004C02
}

VXM_ROUTINE(0x004C02, scroll_upload_jump) {
  TR_JMP_COMPUTED(rom::SCROLL_UPLOAD_TABLE + tr_sx16(tr_d(0)), tr_cyc_jmp(EA_PCD8X));  // 004C02 jmp $004C06(pc,d0.w)
}

// Lies inside the upload table: the words of modes 8 to 22 run as
// instructions and fall into the first variant. Nothing jumps here. Listing
// marked ~: the table's words are not known here.
VXM_ROUTINE(0x004C16, rom_data_004c16) {
  TR_TAIL(at::scroll_upload_cell_rows, 0);                   // ~ 004C16-004C33 table words, run on into $004C34
}

VXM_ROUTINE(0x004C34, scroll_upload_cell_rows) {
  variant_head(0x8F20);                                      // 004C34-004C4B
  transfer({32, SRC_HSCROLL_A, false, HS_A}, true);          // 004C4C-004CA3
  transfer({32, SRC_HSCROLL_B, true, HS_B}, false);          // 004CA4-004CF1
  variant_tail(true);                                        // 004CF2-004CF7
  TR_RTS();                                                  // 004CF8 rts
}

VXM_ROUTINE(0x004CFA, scroll_upload_lines) {
  variant_head(0x8F04);                                      // 004CFA-004D11
  transfer({240, SRC_HSCROLL_A, false, HS_A}, true);         // 004D12-004D69
  transfer({240, SRC_HSCROLL_B, true, HS_B}, false);         // 004D6A-004DB7
  variant_tail(true);                                        // 004DB8-004DBD
  TR_RTS();                                                  // 004DBE rts
}

VXM_ROUTINE(0x004DC0, scroll_upload_lines_swapped) {
  variant_head(0x8F04);                                      // 004DC0-004DD7
  transfer({240, SRC_HSCROLL_B, false, HS_B}, true);         // 004DD8-004E2F
  transfer({240, SRC_HSCROLL_A, true, HS_A}, false);         // 004E30-004E7D
  variant_tail(true);                                        // 004E7E-004E83
  TR_RTS();                                                  // 004E84 rts
}

// The plane A window's source is named by the deformation routine's command
// words at $FFEC00; the word re-sent to $AC00 is the one at $FFE800, as the
// routine always did (line 0 of the window differs from it only for that one
// word until the next frame's transfer).
VXM_ROUTINE(0x004E86, scroll_upload_lines_window) {
  variant_head(0x8F04);                                      // 004E86-004E9D
  transfer({240, 0, false, HS_A}, true);                     // 004E9E-004EF3
  transfer({240, SRC_WINDOW_B, true, ram::scroll_line_window_b}, false);  // 004EF4-004F41
  variant_tail(true);                                        // 004F42-004F47
  TR_RTS();                                                  // 004F48 rts
}

VXM_ROUTINE(0x004F4A, scroll_upload_line_pairs) {
  variant_head(0);                                           // 004F4A-004F5D
  transfer({512, SRC_HSCROLL_A, false, HS_A}, true);         // 004F5E-004FB5
  variant_tail(false);                                       // 004FB6
  TR_RTS();                                                  // 004FB8 rts
}

VXM_ROUTINE(0x004FBA, scroll_upload_columns) {
  op_lea(AbsL(vdp::CONTROL), 0);                             // 004FBA lea ($C00004).l,a0
  op_move_l(Imm(HSCROLL_A_WRITE), Ind(0));                   // 004FC0 move.l #$6C000002,(a0)
  op_move_w(AbsW(ram::hscroll_table), Disp(0, -4));          // 004FC6 move.w ($FFE800).w,-4(a0)
  op_move_w(AbsW(ram::hscroll_table), Disp(0, -4));          // 004FCA move.w ($FFE800).w,-4(a0)
  op_push_sr_mask();                                         // 004FCE move sr,-(sp) / 004FD0 ori.w #$0700,sr
  op_move_w(Imm(0x0100), AbsL(vdp::Z80_BUSREQ));             // 004FD4 move.w #$100,($A11100).l
  op_move_w(AbsW(ram::vdp_mode2_shadow), Dn(4));             // 004FDC move.w ($FFFB36).w,d4
  op_bset(Imm(4), Dn(4));                                    // 004FE0 bset #4,d4
  op_move_w(Dn(4), Ind(0));                                  // 004FE4 move.w d4,(a0)
  op_move_w(Imm(0x8F02), Ind(0));                            // 004FE6 move.w #$8F02,(a0)
  op_move_l(Imm(0x94009328), Ind(0));                        // 004FEA move.l #$94009328,(a0)
  op_move_l(Imm(SRC_VSCROLL), Ind(0));                       // 004FF0 move.l #$96FB9500,(a0)
  op_move_w(Imm(0x977F), Ind(0));                            // 004FF6 move.w #$977F,(a0)
  op_move_w(Imm(0x4000), Ind(0));                            // 004FFA move.w #$4000,(a0)
  op_move_w(Imm(0x0090), PreDec(7));                         // 004FFE move.w #$90,-(sp)
  video_wait_z80_bus();                                      // 005002 btst #0,($A11100).l / 00500A bne.s
  op_move_w(PostInc(7), Ind(0));                             // 00500C move.w (sp)+,(a0)
  for (uint32_t reads = 1;; ++reads) {
    op_btst(Imm(1), AbsL(vdp::CONTROL + 1));                 // 00500E btst #1,($C00005).l
    if (!br(CC_NE) || reads >= VIDEO_POLL_LIMIT) break;      // 005016 bne.s $00500E
  }
  op_move_w(AbsW(ram::vdp_mode2_shadow), Ind(0));            // 005018 move.w ($FFFB36).w,(a0)
  op_move_w(Imm(0), AbsL(vdp::Z80_BUSREQ));                  // 00501C move.w #0,($A11100).l
  op_move_l(Imm(VSRAM_WRITE_0), Ind(0));                     // 005024 move.l #$40000010,(a0)
  op_move_w(AbsW(ram::vscroll_values), Disp(0, -4));         // 00502A move.w ($FFF600).w,-4(a0)
  op_pop_sr();                                               // 00502E move (sp)+,sr
  op_move_w(Imm(0x8F02), Ind(0));                            // 005030 move.w #$8F02,(a0)
  TR_RTS();                                                  // 005034 rts
}

VXM_ROUTINE(0x00503A, scroll_upload_line_pairs_short) {
  variant_head(0x8F02);                                      // 00503A-005051
  transfer({496, SRC_HSCROLL_A, false, HS_A}, true);         // 005052-0050A9
  variant_tail(true);                                        // 0050AA-0050AF
  TR_RTS();                                                  // 0050B0 rts
}

namespace {
constexpr Transfer SWAPPED_FIRST{32, SRC_HSCROLL_B, false, HS_B};
constexpr Transfer SWAPPED_SECOND{32, SRC_HSCROLL_A, true, HS_A};
}  // namespace

VXM_ROUTINE(0x0050B2, scroll_upload_cell_rows_swapped) {
  variant_head(0x8F20);                                      // 0050B2-0050C9
  transfer_setup(SWAPPED_FIRST, true);                       // 0050CA-0050FD
  TR_TAIL(at::scroll_upload_cell_rows_swapped_a, 0);        // runs on into $0050FE
}

VXM_ROUTINE(0x0050FE, scroll_upload_cell_rows_swapped_a) {
  transfer_run(SWAPPED_FIRST);                               // 0050FE-005123
  transfer_setup(SWAPPED_SECOND, false);                     // 005124-00514B
  TR_TAIL(at::scroll_upload_cell_rows_swapped_b, 0);        // runs on into $00514C
}

VXM_ROUTINE(0x00514C, scroll_upload_cell_rows_swapped_b) {
  transfer_run(SWAPPED_SECOND);                              // 00514C-005171
  variant_tail(true);                                        // 005172-005177
  TR_RTS();                                                  // 005178 rts
}
