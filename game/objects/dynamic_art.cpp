// The player's tiles follow its animation: every piece the player step drew
// queued a DMA description, and the vertical blank runs them here, one DMA
// per piece. The flag is left set, so a paused game repeats the same
// transfers every frame.
#include "game/objects/objects_common.h"

VXM_ROUTINE(0x001CFC, obj_transfer_dynamic_art) {
  op_tst_w(AbsW(ram::object_table));                  // 001CFC tst.w ($FFC000).w
  if (br(CC_EQ)) goto done;                           // 001D00 beq.s $001D74
  op_tst_w(AbsW(ram::dynamic_art_pending));           // 001D02 tst.w ($FFB156).w
  if (br(CC_EQ)) goto done;                           // 001D06 beq.s $001D74
  op_move_w(AbsW(ram::dynamic_art_count), Dn(0));     // 001D08 move.w ($FFB254).w,d0
  op_lea(AbsW(ram::dynamic_art_lengths), 0);          // 001D0C lea ($FFB256).w,a0
  op_lea(AbsW(ram::dynamic_art_sources), 3);          // 001D10 lea ($FFB276).w,a3
  op_lea(AbsW(ram::dynamic_art_commands), 5);         // 001D14 lea ($FFB2A6).w,a5
  op_lea(AbsW(ram::dynamic_art_first_words), 6);      // 001D18 lea ($FFB2C6).w,a6
  op_lea(AbsL(vdp::CONTROL), 4);                      // 001D1C lea ($C00004).l,a4
  do {
    op_move_w(AbsW(ram::vdp_mode2_shadow), Dn(4));    // 001D22 move.w ($FFFB36).w,d4
    op_bset(Imm(4), Dn(4));                           // 001D26 bset #4,d4
    op_move_w(Dn(4), Ind(4));                         // 001D2A move.w d4,(a4)
    op_push_sr_mask();                                // 001D2C move sr,-(a7) / 001D2E ori.w #$0700,sr
    op_move_w(Imm(0x0100), AbsL(vdp::Z80_BUSREQ));    // 001D32 move.w #$0100,($A11100).l
    op_move_l(PostInc(0), Ind(4));                    // 001D3A move.l (a0)+,(a4): length
    op_move_w(PostInc(3), Ind(4));                    // 001D3C move.w (a3)+,(a4): source
    op_move_l(PostInc(3), Ind(4));                    // 001D3E move.l (a3)+,(a4)
    op_move_w(Ind(5), Ind(4));                        // 001D40 move.w (a5),(a4): destination
    op_move_w(Disp(5, 2), Dn(1));                     // 001D42 move.w 2(a5),d1
    op_ori_w(0x0080, Dn(1));                          // 001D46 ori.w #$0080,d1
    op_move_w(Dn(1), PreDec(7));                      // 001D4A move.w d1,-(a7)
    do {
      op_btst(Imm(0), AbsL(vdp::Z80_BUSREQ));         // 001D4C btst #0,($A11100).l
    } while (br(CC_NE));                              // 001D54 bne.s $001D4C
    op_move_w(PostInc(7), Ind(4));                    // 001D56 move.w (a7)+,(a4): the transfer runs
    op_move_w(Imm(0), AbsL(vdp::Z80_BUSREQ));         // 001D58 move.w #0,($A11100).l
    op_move_w(AbsW(ram::vdp_mode2_shadow), Ind(4));   // 001D60 move.w ($FFFB36).w,(a4)
    op_move_l(PostInc(5), Ind(4));                    // 001D64 move.l (a5)+,(a4)
    op_movea_l(PostInc(6), 1);                        // 001D66 movea.l (a6)+,a1
    op_move_w(Ind(1), AbsL(vdp::DATA));               // 001D68 move.w (a1),($C00000).l: first word again
    op_pop_sr();                                      // 001D6E move (a7)+,sr
  } while (op_dbf(0));                                // 001D70 dbf d0,$001D22
done:
  TR_RTS();                                           // 001D74 rts
}
