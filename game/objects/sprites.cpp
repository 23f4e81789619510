// The sprite table: its transfer to VRAM every vertical blank, and the
// entries spliced in front of the chain when the game pauses.
#include "game/objects/objects_common.h"

namespace {
constexpr uint32_t PAUSE_FIRST = 75;  // the five pause entries are 75-79
constexpr uint32_t ENTRY74_LINK = ram::sprite_table_buffer + 8 * 74 + 3;
constexpr uint32_t ENTRY75 = ram::sprite_table_buffer + 8 * PAUSE_FIRST;
}  // namespace

VXM_ROUTINE(0x002358, obj_sprite_table_dma) {
  TR_HOOK(0x002358);
  op_lea(AbsL(vdp::CONTROL), 4);                           // 002358 lea ($C00004).l,a4
  op_move_w(AbsW(ram::vdp_mode2_shadow), Dn(4));           // 00235E move.w ($FFFB36).w,d4
  op_bset(Imm(4), Dn(4));                                  // 002362 bset #4,d4
  op_move_w(Dn(4), Ind(4));                                // 002366 move.w d4,(a4)
  op_push_sr_mask();                                       // 002368 move sr,-(a7) / 00236A ori.w #$0700,sr
  op_move_w(Imm(0x0100), AbsL(vdp::Z80_BUSREQ));           // 00236E move.w #$0100,($A11100).l
  op_move_l(Imm(0x94019340), Ind(4));                      // 002376 move.l #$94019340,(a4): 320 words
  op_move_l(Imm(0x96FB95C0), Ind(4));                      // 00237C move.l #$96FB95C0,(a4)
  op_move_w(Imm(0x977F), Ind(4));                          // 002382 move.w #$977F,(a4): from $FFF780
  op_move_w(Imm(0x6800), Ind(4));                          // 002386 move.w #$6800,(a4): to VRAM $A800
  op_move_w(Imm(0x0082), PreDec(7));                       // 00238A move.w #$0082,-(a7)
  do {
    op_btst(Imm(0), AbsL(vdp::Z80_BUSREQ));                // 00238E btst #0,($A11100).l
  } while (br(CC_NE));                                     // 002396 bne.s $00238E
  op_move_w(PostInc(7), Ind(4));                           // 002398 move.w (a7)+,(a4): the transfer runs
  op_clr_w(AbsL(vdp::Z80_BUSREQ));                         // 00239A clr.w ($A11100).l
  op_move_w(AbsW(ram::vdp_mode2_shadow), Ind(4));          // 0023A0 move.w ($FFFB36).w,(a4)
  op_move_l(Imm(0x68000002), Ind(4));                      // 0023A4 move.l #$68000002,(a4)
  op_move_w(AbsW(ram::sprite_table_buffer), AbsL(vdp::DATA));  // 0023AA move.w ($FFF780).w,($C00000).l
  op_pop_sr();                                             // 0023B2 move (a7)+,sr
  TR_RTS();                                                // 0023B4 rts
}

VXM_ROUTINE(0x0010A0, obj_pause_sprites) {
  op_lea(AbsW(ram::sprite_table_buffer), 0);               // 0010A0 lea ($FFF780).w,a0
  op_moveq(80, 2);                                         // 0010A4 moveq #80,d2
  op_moveq(0, 1);                                          // 0010A6 moveq #0,d1
  op_moveq(0, 0);                                          // 0010A8 moveq #0,d0
  // Find the last entry of the chain that lies where the pause entries go.
  do {
    op_lsl_w(3, 0);                                        // 0010AA lsl.w #3,d0
    op_move_b(Idx(0, tr_ext(0, false, 3)), Dn(0));         // 0010AC move.b 3(a0,d0.w),d0
    if (br(CC_EQ)) break;                                  // 0010B0 beq.s $0010C2
    op_andi_w(0x7F, Dn(0));                                // 0010B2 andi.w #$7F,d0
    op_cmpi_w(PAUSE_FIRST, Dn(0));                         // 0010B6 cmpi.w #75,d0
    if (!br(CC_CS)) op_move_w(Dn(0), Dn(1));               // 0010BA bcs.s $0010BE / 0010BC move.w d0,d1
  } while (op_dbf(2));                                     // 0010BE dbf d2,$0010AA
  op_tst_w(Dn(1));                                         // 0010C2 tst.w d1
  if (!br(CC_EQ)) {                                        // 0010C4 beq.s $0010CE
    op_lsl_w(3, 1);                                        // 0010C6 lsl.w #3,d1
    op_move_b(Idx(0, tr_ext(1, false, 3)), AbsW(ENTRY74_LINK));  // 0010C8 move.b 3(a0,d1.w),($FFF9D3).w
  }
  op_move_b(Imm(PAUSE_FIRST), Disp(0, 3));                 // 0010CE move.b #75,3(a0)
  op_lea(AbsW(ENTRY75), 1);                                // 0010D4 lea ($FFF9D8).w,a1
  op_lea(PcRel(rom::PAUSE_SPRITE_TABLE), 0);               // 0010D8 lea $0010EE(pc),a0
  op_moveq(9, 0);                                          // 0010DC moveq #9,d0
  do {
    op_move_l(PostInc(0), PostInc(1));                     // 0010DE move.l (a0)+,(a1)+
  } while (op_dbf(0));                                     // 0010E0 dbf d0,$0010DE
  TR_RTS();                                                // 0010E4 rts
}
