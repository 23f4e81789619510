// Single-cell writers and the walkers over tile strings, text records,
// numbered texts and plain tile runs that draw words and small pictures.
#include "game/video/video_common.h"

namespace {
// moveq #0,d5 / move.b (a0)+,d5 / moveq #0,d6 / move.b (a0)+,d6 /
// moveq #0,d3 / move.b (a0)+,d3: a tile string's column, row and attribute.
void tile_string_header() {
  op_moveq(0, 5);
  op_move_b(PostInc(0), Dn(5));
  op_moveq(0, 6);
  op_move_b(PostInc(0), Dn(6));
  op_moveq(0, 3);
  op_move_b(PostInc(0), Dn(3));
}

// From the VRAM address in D5.w: move.w d5,d6 / andi.w #$3FFF,d5 /
// ori.w #$4000,d5 / swap d5 / rol.w #2,d6 / andi.w #3,d6 / move.w d6,d5 /
// lea ($C00000).l,a0 / move.w #$8F02,4(a0) / move.l d5,4(a0) /
// move.w d7,(a0) / andi.w #$F8FF,sr: the cell word written, interrupts open.
void write_cell_at_d5() {
  op_move_w(Dn(5), Dn(6));
  op_andi_w(0x3FFF, Dn(5));
  op_ori_w(0x4000, Dn(5));
  op_swap(5);
  op_rol_w(2, 6);
  op_andi_w(3, Dn(6));
  op_move_w(Dn(6), Dn(5));
  op_lea(AbsL(vdp::DATA), 0);
  op_move_w(Imm(0x8F02), Disp(0, 4));
  op_move_l(Dn(5), Disp(0, 4));
  op_move_w(Dn(7), Ind(0));
  op_andi_sr(0xF8FF);
}

// movem.l d4-d6/a0,-(sp) / tst.w d4 / beq.s / moveq #0,d7: the cell word,
// or 0 when erasing, with the walker's registers saved around the write.
void save_and_pick_cell() {
  op_movem_store_l(0x0170, PreDec(7));
  op_tst_w(Dn(4));
  if (!br(CC_EQ)) op_moveq(0, 7);
}
void restore_after_cell() { op_movem_load_l(PostInc(7), 0x0170); }  // movem.l (sp)+,d4-d6/a0
}  // namespace

VXM_ROUTINE(0x005188, gfx_draw_tile_strings) {
  tile_string_header();                                 // 005188-005192
  TR_TAIL(at::gfx_draw_tile_string_cont, 0);            // falls into gfx_draw_tile_string_cont
}

VXM_ROUTINE(0x005194, gfx_draw_tile_string_cont) {
  ListGuard guard{VIDEO_CELL_LIMIT};
  op_lsl_w(8, 3);                                       // 005194 lsl.w #8,d3
  for (;;) {
    if (guard.tripped()) TR_RTS();
    op_moveq(0, 7);                                     // 005196 moveq #0,d7
    op_move_b(PostInc(0), Dn(7));                       // 005198 move.b (a0)+,d7
    op_cmpi_b(0xFE, Dn(7));                             // 00519A cmpi.b #$FE,d7
    if (br(CC_EQ)) {                                    // 00519E beq.s $005188
      tile_string_header();                             // 005188-005192
      op_lsl_w(8, 3);                                   // 005194 lsl.w #8,d3
      continue;
    }
    op_cmpi_b(0xFF, Dn(7));                             // 0051A0 cmpi.b #$FF,d7
    if (br(CC_EQ)) TR_RTS();                            // 0051A4 beq.s $0051BC / 0051BC rts
    op_add_w(Dn(3), Dn(7));                             // 0051A6 add.w d3,d7
    save_and_pick_cell();                               // 0051A8-0051B0
    TR_BSR_S(0x0051B2, at::gfx_draw_cell);              // 0051B2 bsr.s $005224
    restore_after_cell();                               // 0051B4 movem.l (sp)+,d4-d6/a0
    op_addq_w(1, Dn(5));                                // 0051B8 addq.w #1,d5
    bra();                                              // 0051BA bra.s $005196
  }
}

VXM_ROUTINE(0x0051BE, gfx_draw_tiles_at) {
  ListGuard guard{VIDEO_CELL_LIMIT};
  op_lsl_w(8, 3);                                       // 0051BE lsl.w #8,d3
  for (;;) {
    if (guard.tripped()) TR_RTS();
    op_moveq(0, 7);                                     // 0051C0 moveq #0,d7
    op_move_b(PostInc(0), Dn(7));                       // 0051C2 move.b (a0)+,d7
    op_cmpi_b(0xFF, Dn(7));                             // 0051C4 cmpi.b #$FF,d7
    if (br(CC_EQ)) TR_RTS();                            // 0051C8 beq.s $0051E2 / 0051E2 rts
    op_add_w(Dn(3), Dn(7));                             // 0051CA add.w d3,d7
    save_and_pick_cell();                               // 0051CC-0051D4
    TR_BSR_W(0x0051D6, at::gfx_write_vram_word);        // 0051D6 bsr.w $005272
    restore_after_cell();                               // 0051DA movem.l (sp)+,d4-d6/a0
    op_addq_w(2, Dn(5));                                // 0051DE addq.w #2,d5
    bra();                                              // 0051E0 bra.s $0051C0
  }
}

VXM_ROUTINE(0x0051E4, gfx_draw_text_plain) {
  op_moveq(0, 6);                                       // 0051E4 moveq #0,d6
  TR_TAIL(at::gfx_draw_text, 0);                        // falls into gfx_draw_text
}

VXM_ROUTINE(0x0051E6, gfx_draw_text) {
  op_lea(AbsL(rom::TEXT_TABLE), 0);                     // 0051E6 lea ($0052A8).l,a0
  op_add_w(Dn(7), Dn(7));                               // 0051EC add.w d7,d7
  op_move_w(Idx(0, tr_ext(7, false, 0)), Dn(7));        // 0051EE move.w (a0,d7.w),d7
  op_adda_w(Dn(7), 0);                                  // 0051F2 adda.w d7,a0
  TR_TAIL(at::gfx_draw_text_records, 0);                // falls into gfx_draw_text_records
}

VXM_ROUTINE(0x0051F4, gfx_draw_text_records) {
  ListGuard guard{VIDEO_CELL_LIMIT};
  op_move_w(Dn(6), Dn(4));                              // 0051F4 move.w d6,d4
  for (;;) {
    op_moveq(0, 5);                                     // 0051F6 moveq #0,d5
    op_move_b(PostInc(0), Dn(5));                       // 0051F8 move.b (a0)+,d5
    op_moveq(0, 6);                                     // 0051FA moveq #0,d6
    op_move_b(PostInc(0), Dn(6));                       // 0051FC move.b (a0)+,d6
    for (;;) {
      if (guard.tripped()) TR_RTS();
      op_moveq(0, 7);                                   // 0051FE moveq #0,d7
      op_move_b(PostInc(0), Dn(7));                     // 005200 move.b (a0)+,d7
      op_cmpi_b(0xFE, Dn(7));                           // 005202 cmpi.b #$FE,d7
      if (br(CC_EQ)) break;                             // 005206 beq.s $0051F6
      op_cmpi_b(0xFF, Dn(7));                           // 005208 cmpi.b #$FF,d7
      if (br(CC_EQ)) TR_RTS();                          // 00520C beq.s $005222 / 005222 rts
      save_and_pick_cell();                             // 00520E-005216
      TR_BSR_S(0x005218, at::gfx_draw_cell);            // 005218 bsr.s $005224
      restore_after_cell();                             // 00521A movem.l (sp)+,d4-d6/a0
      op_addq_w(1, Dn(5));                              // 00521E addq.w #1,d5
      bra();                                            // 005220 bra.s $0051FE
    }
  }
}

VXM_ROUTINE(0x005224, gfx_draw_cell) {
  op_ori_sr(0x0700);                                    // 005224 ori.w #$0700,sr
  op_andi_l(0xFFFF, Dn(5));                             // 005228 andi.l #$FFFF,d5
  op_andi_l(0xFFFF, Dn(6));                             // 00522E andi.l #$FFFF,d6
  op_add_w(Dn(5), Dn(5));                               // 005234 add.w d5,d5
  op_lsl_w(7, 6);                                       // 005236 lsl.w #7,d6
  op_add_w(Dn(6), Dn(5));                               // 005238 add.w d6,d5
  op_subi_w(0x4000, Dn(5));                             // 00523A subi.w #$4000,d5
  write_cell_at_d5();                                   // 00523E-005264
  TR_RTS();                                             // 005268 rts
}

VXM_ROUTINE(0x005272, gfx_write_vram_word) {
  op_ori_sr(0x0700);                                    // 005272 ori.w #$0700,sr
  op_andi_l(0xFFFF, Dn(5));                             // 005276 andi.l #$FFFF,d5
  write_cell_at_d5();                                   // 00527C-0052A2
  TR_RTS();                                             // 0052A6 rts
}
