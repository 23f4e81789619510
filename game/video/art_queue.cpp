// The art queue: sets of 512-byte compressed pieces loaded one piece per
// frame through the DMA queue, all at once, or piece by piece into RAM.
#include "game/video/video_common.h"

namespace {
constexpr uint32_t PIECES_LEFT = ram::art_queue + art_queue_state::pieces_left;
constexpr uint32_t TABLE = ram::art_queue + art_queue_state::table;
constexpr uint32_t BUFFER = ram::art_queue + art_queue_state::buffer;
constexpr uint32_t VRAM_DEST = ram::art_queue + art_queue_state::vram_dest;
constexpr uint32_t LAST_PIECE = ram::art_queue + art_queue_state::last_piece;
constexpr uint32_t STARTED = ram::art_queue + art_queue_state::started;
constexpr uint32_t PIECE_BYTES = 0x200;

// move.w ($FFB37E).w,d1 / movea.l ($FFB380).w,a0 / move.w ($FFB38C).w,d0 /
// sub.w d1,d0 / add.w d0,d0 / move.w (a0,d0.w),d0 / lea (a0,d0.w),a5 /
// movea.l ($FFB384).w,a6: A5 = the current piece's stream, A6 = the buffer.
void current_piece() {
  op_move_w(AbsW(PIECES_LEFT), Dn(1));
  op_movea_l(AbsW(TABLE), 0);
  op_move_w(AbsW(LAST_PIECE), Dn(0));
  op_sub_w(Dn(1), Dn(0));
  op_add_w(Dn(0), Dn(0));
  op_move_w(Idx(0, tr_ext(0, false, 0)), Dn(0));
  op_lea(Idx(0, tr_ext(0, false, 0)), 5);
  op_movea_l(AbsW(BUFFER), 6);
}
}  // namespace

VXM_ROUTINE(0x00496E, decomp_art_begin) {
  op_move_w(Ind(0), AbsW(PIECES_LEFT));                 // 00496E move.w (a0),($FFB37E).w
  op_move_w(PostInc(0), AbsW(LAST_PIECE));              // 004972 move.w (a0)+,($FFB38C).w
  op_move_l(PostInc(0), AbsW(TABLE));                   // 004976 move.l (a0)+,($FFB380).w
  op_move_l(Imm(0xFF0000), AbsW(BUFFER));               // 00497A move.l #$FF0000,($FFB384).w
  op_move_l(PostInc(0), AbsW(VRAM_DEST));               // 004982 move.l (a0)+,($FFB388).w
  TR_RTS();                                             // 004986 rts
}

VXM_ROUTINE(0x00498C, decomp_art_step) {
  op_tst_w(AbsW(PIECES_LEFT));                          // 00498C tst.w ($FFB37E).w
  if (br(CC_MI)) TR_RTS();                              // 004990 bmi.s $0049AA / 0049AA rts
  op_move_l(An(1), PreDec(7));                          // 004992 move.l a1,-(sp)
  TR_BSR_W(0x004994, at::decomp_art_piece_to_ram);      // 004994 bsr.w $004A42
  TR_BSR_W(0x004998, at::decomp_art_piece_dma);         // 004998 bsr.w $004A64
  op_addi_l(PIECE_BYTES, AbsW(VRAM_DEST));              // 00499C addi.l #$200,($FFB388).w
  op_subq_w(1, AbsW(PIECES_LEFT));                      // 0049A4 subq.w #1,($FFB37E).w
  op_movea_l(PostInc(7), 1);                            // 0049A8 movea.l (sp)+,a1
  TR_RTS();                                             // 0049AA rts
}

VXM_ROUTINE(0x0049B4, decomp_art_load_now) {
  op_move_l(An(1), PreDec(7));                          // 0049B4 move.l a1,-(sp)
  TR_BSR_S(0x0049B6, at::decomp_art_begin);             // 0049B6 bsr.s $00496E
  do {
    TR_BSR_S(0x0049B8, at::decomp_art_piece_to_vram);   // 0049B8 bsr.s $004A18
    op_addi_l(PIECE_BYTES, AbsW(VRAM_DEST));            // 0049BA addi.l #$200,($FFB388).w
    op_subq_w(1, AbsW(PIECES_LEFT));                    // 0049C2 subq.w #1,($FFB37E).w
  } while (br(CC_PL));                                  // 0049C6 bpl.s $0049B8
  op_movea_l(PostInc(7), 1);                            // 0049C8 movea.l (sp)+,a1
  TR_RTS();                                             // 0049CA rts
}

VXM_ROUTINE(0x0049D8, decomp_art_to_ram_step) {
  op_move_l(An(1), PreDec(7));                          // 0049D8 move.l a1,-(sp)
  op_tst_w(AbsW(STARTED));                              // 0049DA tst.w ($FFB38E).w
  if (!br(CC_NE)) {                                     // 0049DE bne.s $0049F4
    op_move_w(Ind(0), AbsW(PIECES_LEFT));               // 0049E0 move.w (a0),($FFB37E).w
    op_move_w(PostInc(0), AbsW(LAST_PIECE));            // 0049E4 move.w (a0)+,($FFB38C).w
    op_move_l(PostInc(0), AbsW(TABLE));                 // 0049E8 move.l (a0)+,($FFB380).w
    op_move_l(PostInc(0), AbsW(BUFFER));                // 0049EC move.l (a0)+,($FFB384).w
    op_addq_w(1, AbsW(STARTED));                        // 0049F0 addq.w #1,($FFB38E).w
  }
  op_tst_w(AbsW(PIECES_LEFT));                          // 0049F4 tst.w ($FFB37E).w
  if (!br(CC_MI)) {                                     // 0049F8 bmi.s $004A08
    TR_BSR_S(0x0049FA, at::decomp_art_piece_to_ram);    // 0049FA bsr.s $004A42
    op_addi_l(PIECE_BYTES, AbsW(BUFFER));               // 0049FC addi.l #$200,($FFB384).w
    op_subq_w(1, AbsW(PIECES_LEFT));                    // 004A04 subq.w #1,($FFB37E).w
  }
  op_movea_l(PostInc(7), 1);                            // 004A08 movea.l (sp)+,a1
  TR_RTS();                                             // 004A0A rts
}

VXM_ROUTINE(0x004A18, decomp_art_piece_to_vram) {
  current_piece();                                      // 004A18-004A30
  op_movea_l(AbsW(VRAM_DEST), 4);                       // 004A34 movea.l ($FFB388).w,a4
  op_move_w(Imm(PIECE_BYTES), Dn(0));                   // 004A38 move.w #512,d0
  TR_BSR_W(0x004A3C, at::decomp_to_vram_sized);         // 004A3C bsr.w $005FE6
  TR_TAIL(at::decomp_art_piece_to_ram, 0);              // falls into decomp_art_piece_to_ram
}

VXM_ROUTINE(0x004A42, decomp_art_piece_to_ram) {
  current_piece();                                      // 004A42-004A5A
  TR_JMP_L(at::decomp_lzss);                            // 004A5E jmp ($00608C).l
}

VXM_ROUTINE(0x004A64, decomp_art_piece_dma) {
  op_moveq(2, 6);                                       // 004A64 moveq #2,d6
  op_move_w(Imm(256), Dn(7));                           // 004A66 move.w #256,d7
  op_movea_l(AbsW(BUFFER), 5);                          // 004A6A movea.l ($FFB384).w,a5
  op_movea_l(AbsW(VRAM_DEST), 6);                       // 004A6E movea.l ($FFB388).w,a6
  TR_JMP_L(at::dma_queue_transfer);                     // 004A72 jmp ($001ACE).l
}
