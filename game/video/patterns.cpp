// The tile pattern builder: one plane row of 40 cells revealed from the
// left up to a pixel position, with the two tiles at and after the boundary
// generated from the boundary cell's own pattern; everything goes to VRAM
// through the DMA queue in the next vertical blank.
#include "game/video/video_common.h"

namespace {
constexpr uint32_t ROW_CELLS = ram::picture_timer;  // tile_row_cells shares the address
constexpr uint32_t ROW_WORDS = 40;
}  // namespace

VXM_ROUTINE(0x020ED8, tile_build_patterns) {
  op_move_l(An(1), Dn(0));                              // 020ED8 move.l a1,d0
  op_andi_l(0xFFFF, Dn(0));                             // 020EDA andi.l #$FFFF,d0
  op_movea_l(Dn(0), 1);                                 // 020EE0 movea.l d0,a1
  op_moveq(0, 0);                                       // 020EE2 moveq #0,d0
  op_move_w(Dn(4), Dn(0));                              // 020EE4 move.w d4,d0
  op_lsl_w(5, 0);                                       // 020EE6 lsl.w #5,d0
  op_movea_l(Dn(0), 3);                                 // 020EE8 movea.l d0,a3
  op_movea_l(An(3), 6);                                 // 020EEA movea.l a3,a6
  op_lea(AbsL(ram::tile_patterns), 5);                  // 020EEC lea ($FF3050).l,a5
  op_move_w(Imm(2), Dn(6));                             // 020EF2 move.w #2,d6
  op_move_w(Imm(32), Dn(7));                            // 020EF6 move.w #32,d7
  TR_JSR_L(0x020EFA, at::dma_queue_transfer);           // 020EFA jsr ($001ACE).l
  op_movea_l(An(1), 6);                                 // 020F00 movea.l a1,a6
  op_lea(AbsL(ROW_CELLS), 5);                           // 020F02 lea ($FF3000).l,a5
  op_move_w(Imm(ROW_WORDS), Dn(7));                     // 020F08 move.w #40,d7
  TR_JSR_L(0x020F0C, at::dma_queue_transfer);           // 020F0C jsr ($001ACE).l
  op_move_w(Dn(5), Dn(7));                              // 020F12 move.w d5,d7
  op_lsr_w(3, 7);                                       // 020F14 lsr.w #3,d7
  op_move_w(Imm(ROW_WORDS), Dn(6));                     // 020F16 move.w #40,d6
  op_lea(AbsL(ROW_CELLS), 6);                           // 020F1A lea ($FF3000).l,a6
  for (;;) {
    op_tst_w(Dn(7));                                    // 020F20 tst.w d7
    if (br(CC_EQ)) break;                               // 020F22 beq.s $020F2C
    op_move_w(PostInc(2), PostInc(6));                  // 020F24 move.w (a2)+,(a6)+
    op_subq_w(1, Dn(7));                                // 020F26 subq.w #1,d7
    op_subq_w(1, Dn(6));                                // 020F28 subq.w #1,d6
    bra();                                              // 020F2A bra.s $020F20
  }
  op_move_w(Ind(2), Dn(1));                             // 020F2C move.w (a2),d1
  op_move_w(Dn(1), Dn(7));                              // 020F2E move.w d1,d7
  op_andi_w(0x03FF, Dn(1));                             // 020F30 andi.w #$3FF,d1
  op_andi_w(0xF800, Dn(7));                             // 020F34 andi.w #$F800,d7
  op_tst_w(Dn(6));                                      // 020F38 tst.w d6
  if (!br(CC_EQ)) {                                     // 020F3A beq.s $020F4C
    op_or_w(Dn(4), Dn(7));                              // 020F3C or.w d4,d7
    op_move_w(Dn(7), PostInc(6));                       // 020F3E move.w d7,(a6)+
    op_addq_w(1, Dn(7));                                // 020F40 addq.w #1,d7
    op_subq_w(2, Dn(6));                                // 020F42 subq.w #2,d6
    if (!br(CC_MI)) {                                   // 020F44 bmi.s $020F4C
      do {
        op_move_w(Dn(7), PostInc(6));                   // 020F46 move.w d7,(a6)+
      } while (op_dbf(6));                              // 020F48 dbf d6,$020F46
    }
  }
  op_move_w(Dn(5), Dn(2));                              // 020F4C move.w d5,d2
  op_moveq(0, 5);                                       // 020F4E moveq #0,d5
  op_move_w(Dn(1), Dn(5));                              // 020F50 move.w d1,d5
  op_lsl_w(5, 5);                                       // 020F52 lsl.w #5,d5
  op_move_w(Dn(5), Dn(0));                              // 020F54 move.w d5,d0
  op_andi_w(0x3FFF, Dn(5));                             // 020F56 andi.w #$3FFF,d5
  op_swap(5);                                           // 020F5A swap d5
  op_rol_w(2, 0);                                       // 020F5C rol.w #2,d0
  op_andi_w(3, Dn(0));                                  // 020F5E andi.w #3,d0
  op_move_w(Dn(0), Dn(5));                              // 020F62 move.w d0,d5
  op_lea(AbsL(ram::tile_readback), 5);                  // 020F64 lea ($FF3090).l,a5
  op_move_w(Imm(15), Dn(7));                            // 020F6A move.w #15,d7
  TR_JSR_L(0x020F6E, at::gfx_read_vram_words);          // 020F6E jsr ($0018B0).l
  op_lsr_w(1, 2);                                       // 020F74 lsr.w #1,d2
  op_andi_w(3, Dn(2));                                  // 020F76 andi.w #3,d2
  op_move_w(Imm(0xF0), Dn(0));                          // 020F7A move.w #$F0,d0
  op_lea(AbsL(ram::tile_patterns), 5);                  // 020F7E lea ($FF3050).l,a5
  op_lea(AbsL(ram::tile_patterns + 32), 6);             // 020F84 lea ($FF3070).l,a6
  op_lea(AbsL(ram::tile_readback), 3);                  // 020F8A lea ($FF3090).l,a3
  op_moveq(7, 7);                                       // 020F90 moveq #7,d7
  TR_TAIL(at::tile_pattern_row, 0);                     // falls into tile_pattern_row
}

VXM_ROUTINE(0x020F92, tile_pattern_row) {
  op_move_b(Idx(3, tr_ext(2, false, 0)), Dn(6));        // 020F92 move.b (a3,d2.w),d6
  op_and_b(Dn(0), Dn(6));                               // 020F96 and.b d0,d6
  op_move_b(Dn(6), Dn(1));                              // 020F98 move.b d6,d1
  op_lsr_b(4, 1);                                       // 020F9A lsr.b #4,d1
  op_or_b(Dn(1), Dn(6));                                // 020F9C or.b d1,d6
  op_move_b(Dn(6), PostInc(6));                         // 020F9E move.b d6,(a6)+
  op_move_b(Dn(6), PostInc(6));                         // 020FA0 move.b d6,(a6)+
  op_move_b(Dn(6), PostInc(6));                         // 020FA2 move.b d6,(a6)+
  op_move_b(Dn(6), PostInc(6));                         // 020FA4 move.b d6,(a6)+
  op_move_w(Dn(2), Dn(1));                              // 020FA6 move.w d2,d1
  op_lsl_w(2, 1);                                       // 020FA8 lsl.w #2,d1
  op_movea_l(PcIdx(0x020FAC, tr_ext(1, false, rom::TILE_ROW_TABLE - 0x020FAC)), 4);  // 020FAA movea.l $020FB0(pc,d1.w),a4
  TR_JMP_COMPUTED(tr_a(4), tr_cyc_jmp(EA_IND));         // 020FAE jmp (a4)
}

VXM_ROUTINE(0x020FC0, tile_row_solid) {
  op_move_b(Dn(6), PostInc(5));                         // 020FC0 move.b d6,(a5)+
  op_move_b(Dn(6), PostInc(5));                         // 020FC2 move.b d6,(a5)+
  op_move_b(Dn(6), PostInc(5));                         // 020FC4 move.b d6,(a5)+
  op_move_b(Dn(6), PostInc(5));                         // 020FC6 move.b d6,(a5)+
  TR_BRA(at::tile_row_next);                            // 020FC8 bra.s $020FE8
}

VXM_ROUTINE(0x020FD6, tile_row_half) {
  op_move_w(PostInc(3), PostInc(5));                    // 020FD6 move.w (a3)+,(a5)+
  op_move_b(Dn(6), PostInc(5));                         // 020FD8 move.b d6,(a5)+
  op_move_b(Dn(6), PostInc(5));                         // 020FDA move.b d6,(a5)+
  op_addq_l(2, An(3));                                  // 020FDC addq.l #2,a3
  TR_BRA(at::tile_row_next);                            // 020FDE bra.s $020FE8
}

VXM_ROUTINE(0x020FE8, tile_row_next) {
  if (op_dbf(7)) TR_TAIL(at::tile_pattern_row, 0);      // 020FE8 dbf d7,$020F92
  TR_RTS();                                             // 020FEC rts
}
