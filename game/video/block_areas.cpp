// Block-area drawing: a strip of stage blocks, across or down, expanded from
// its block definitions into four cell buffers and queued as four DMA
// transfers for the next vertical blank.
#include "game/video/video_common.h"

namespace {
constexpr uint32_t BUFFER_BYTES = 88;  // 44 cells: 11 blocks
constexpr uint32_t MAX_BLOCKS = 11;

// Four queue requests: A5 = first buffer, A6 = first VRAM address, D3 = the
// VRAM step, D6 = kind, D7 = length. Listing offsets from the first call.
void queue_four() {
  for (int k = 0; k < 4; ++k) {
    TR_JSR_L(0x003B7A + 14 * k, at::dma_queue_transfer);  // jsr ($001ACE).l
    if (k == 3) break;
    op_lea(Disp(5, BUFFER_BYTES), 5);                     // lea 88(a5),a5
    op_adda_w(Dn(3), 6);                                  // adda.w d3,a6
  }
}
}  // namespace

VXM_ROUTINE(0x003AC8, plane_draw_blocks_ff8000) {
  op_move_l(Imm(0xFFFF8000), Dn(1));     // 003AC8 move.l #$FFFF8000,d1
  TR_TAIL(at::plane_draw_blocks, 0);     // falls into plane_draw_blocks
}

VXM_ROUTINE(0x003ACE, plane_draw_blocks) {
  op_move_l(Dn(1), Dn(5));               // 003ACE move.l d1,d5
  op_moveq(0, 4);                        // 003AD0 moveq #0,d4
  op_move_w(PostInc(0), Dn(4));          // 003AD2 move.w (a0)+,d4
  op_moveq(0, 6);                        // 003AD4 moveq #0,d6
  op_move_b(PostInc(0), Dn(6));          // 003AD6 move.b (a0)+,d6
  op_moveq(0, 7);                        // 003AD8 moveq #0,d7
  op_move_b(PostInc(0), Dn(7));          // 003ADA move.b (a0)+,d7
  op_movea_l(An(0), 6);                  // 003ADC movea.l a0,a6
  op_lea(AbsL(ram::block_area_rows), 5); // 003ADE lea ($FF3400).l,a5
  TR_TAIL(at::plane_draw_blocks_body, 0);  // falls into plane_draw_blocks_body
}

VXM_ROUTINE(0x003AE4, plane_draw_blocks_body) {
  // A strip the four buffers cannot hold is cut to 11 blocks; an empty strip
  // draws nothing (its loop count would run 65,536 times).
  if ((tr_d(6) & 0xFFFF) == 0) TR_RTS();
  if ((tr_d(6) & 0xFFFF) > MAX_BLOCKS) tr_set_w(tr_d(6), MAX_BLOCKS);
  op_move_w(Dn(6), Dn(0));                        // 003AE4 move.w d6,d0
  op_subq_w(1, Dn(0));                            // 003AE6 subq.w #1,d0
  op_move_l(An(5), PreDec(7));                    // 003AE8 move.l a5,-(sp)
  op_lea(Disp(5, BUFFER_BYTES), 2);               // 003AEA lea 88(a5),a2
  op_lea(Disp(5, 2 * BUFFER_BYTES), 3);           // 003AEE lea 176(a5),a3
  op_lea(Disp(5, 3 * BUFFER_BYTES), 4);           // 003AF2 lea 264(a5),a4
  op_tst_b(Dn(7));                                // 003AF6 tst.b d7
  if (!br(CC_NE)) {                               // 003AF8 bne.s $003B26
    do {
      op_moveq(0, 3);                             // 003AFA moveq #0,d3
      op_move_b(PostInc(6), Dn(3));               // 003AFC move.b (a6)+,d3
      op_lsl_w(5, 3);                             // 003AFE lsl.w #5,d3
      op_movea_l(Dn(5), 0);                       // 003B00 movea.l d5,a0
      op_adda_w(Dn(3), 0);                        // 003B02 adda.w d3,a0
      op_move_l(PostInc(0), PostInc(5));          // 003B04 move.l (a0)+,(a5)+
      op_move_l(PostInc(0), PostInc(5));          // 003B06 move.l (a0)+,(a5)+
      op_move_l(PostInc(0), PostInc(2));          // 003B08 move.l (a0)+,(a2)+
      op_move_l(PostInc(0), PostInc(2));          // 003B0A move.l (a0)+,(a2)+
      op_move_l(PostInc(0), PostInc(3));          // 003B0C move.l (a0)+,(a3)+
      op_move_l(PostInc(0), PostInc(3));          // 003B0E move.l (a0)+,(a3)+
      op_move_l(PostInc(0), PostInc(4));          // 003B10 move.l (a0)+,(a4)+
      op_move_l(PostInc(0), PostInc(4));          // 003B12 move.l (a0)+,(a4)+
    } while (op_dbf(0));                          // 003B14 dbf d0,$003AFA
    op_move_w(Dn(6), Dn(7));                      // 003B18 move.w d6,d7
    op_lsl_w(2, 7);                               // 003B1A lsl.w #2,d7
    op_moveq(2, 6);                               // 003B1C moveq #2,d6
    op_move_w(Imm(128), Dn(3));                   // 003B1E move.w #128,d3
    bra();                                        // 003B22 bra.s $003B70
  } else {
    do {
      op_moveq(0, 3);                             // 003B26 moveq #0,d3
      op_move_b(PostInc(6), Dn(3));               // 003B28 move.b (a6)+,d3
      op_lsl_w(5, 3);                             // 003B2A lsl.w #5,d3
      op_movea_l(Dn(5), 0);                       // 003B2C movea.l d5,a0
      op_adda_w(Dn(3), 0);                        // 003B2E adda.w d3,a0
      op_moveq(3, 3);                             // 003B30 moveq #3,d3
      do {
        op_move_w(PostInc(0), PostInc(5));        // 003B32 move.w (a0)+,(a5)+
        op_move_w(PostInc(0), PostInc(2));        // 003B34 move.w (a0)+,(a2)+
        op_move_w(PostInc(0), PostInc(3));        // 003B36 move.w (a0)+,(a3)+
        op_move_w(PostInc(0), PostInc(4));        // 003B38 move.w (a0)+,(a4)+
      } while (op_dbf(3));                        // 003B3A dbf d3,$003B32
    } while (op_dbf(0));                          // 003B3E dbf d0,$003B26
    op_move_w(Dn(6), Dn(7));                      // 003B42 move.w d6,d7
    op_lsl_w(2, 7);                               // 003B44 lsl.w #2,d7
    op_moveq(1, 6);                               // 003B46 moveq #1,d6
    op_moveq(2, 3);                               // 003B48 moveq #2,d3
  }
  op_movea_l(PostInc(7), 5);                      // 003B70 movea.l (sp)+,a5
  op_movea_l(Dn(4), 6);                           // 003B72 movea.l d4,a6
  queue_four();                                   // 003B74-003BB8 four requests
  TR_RTS();                                       // 003BBC rts
}
