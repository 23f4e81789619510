// The set piece's picture in plane B: an invisible part turns its tracked
// position into plane B's scroll, the block buffers that destroyed parts
// patch, and the body state that draws the opening block script.
// Listing addresses are counted from each entry by instruction lengths.
#include "set_piece_parts.h"

namespace {

using namespace set_piece;

// Plane B's pixel (64, 64) shows at the part's place.
constexpr uint32_t PLANE_B_ORIGIN = 0x00400000;

// 21 longs from the ROM block to its buffer: the end test comes after each
// copy, so the last two bytes are the first two of what follows the block.
void copy_blocks(uint32_t from, uint32_t to, uint32_t end) {
  op_lea(AbsL(from), 0);                                                 // +00 lea (from).l,a0
  op_lea(AbsL(to), 2);                                                   // +06 lea (to).l,a2
  do {
    op_move_l(PostInc(0), PostInc(2));                                   // +0C move.l (a0)+,(a2)+
    op_cmpa_l(Imm(end), 0);                                              // +0E cmpa.l #end,a0
  } while (br(CC_CS));                                                   // +14 bcs.s +0C
}

}  // namespace

VXM_ROUTINE(0x01B1AE, act_planebody_block_script) {
  op_tst_w(Fld(1, obj::substate));                                       // 01B1AE tst.w 4(a1)
  if (!br(CC_NE)) {                                                      // 01B1B2 bne.s $01B1D6
    op_tst_b(Fld(1, obj::facing));                                       // 01B1B4 tst.b 26(a1)
    if (!br(CC_NE)) {                                                    // 01B1B8 bne.s $01B1C4
      op_move_l(Imm(rom::PLANEBODY_OPEN_SCRIPT_A), AbsW(ram::anim_b_script));  // 01B1BA move.l #$0001B202,($B184).w
      bra();                                                             // 01B1C2 bra.s $01B1CC
    } else {
      op_move_l(Imm(rom::PLANEBODY_OPEN_SCRIPT_B), AbsW(ram::anim_b_script));  // 01B1C4 move.l #$0001B2A2,($B184).w
    }
    op_clr_w(AbsW(ram::anim_b_timer));                                   // 01B1CC clr.w ($B182).w
    op_move_w(Imm(1), Fld(1, obj::substate));                            // 01B1D0 move.w #1,4(a1)
  }
  op_tst_l(AbsW(ram::anim_b_script));                                    // 01B1D6 tst.l ($B184).w
  if (br(CC_NE)) TR_RTS();                                               // 01B1DA bne.s $01B1E8
  op_clr_w(Fld(1, obj::substate));                                       // 01B1DC clr.w 4(a1)
  op_clr_w(Fld(1, obj::timer));                                          // 01B1E0 clr.w 80(a1)
  op_addq_w(1, Fld(1, obj::state));                                      // 01B1E4 addq.w #1,2(a1)
  TR_RTS();                                                              // 01B1E8 rts
}

VXM_ROUTINE(0x01B1EA, actor_blockbuf_load_a) {
  // The block ends where the second loader's code begins.
  copy_blocks(rom::PLANEBODY_BLOCKS_A, ram::blockbuf_a, at::actor_blockbuf_load_b);  // 01B1EA-01B1FE
  TR_RTS();                                                              // 01B200 rts
}

VXM_ROUTINE(0x01B28A, actor_blockbuf_load_b) {
  copy_blocks(rom::PLANEBODY_BLOCKS_B, ram::blockbuf_b, rom::PLANEBODY_PARTS);  // 01B28A-01B29E
  TR_RTS();                                                              // 01B2A0 rts
}

VXM_ROUTINE(0x01B508, act_planebody_plane_b_part) {
  TR_JSR_L(0x01B508, at::act_planebody_part_follow);                     // 01B508 jsr act_planebody_part_follow
  op_move_b(AbsW(BODY_FACING), Fld(1, obj::facing));                     // 01B50E move.b ($C19A).w,26(a1)
  op_tst_w(Fld(1, obj::state));                                          // 01B514 tst.w 2(a1)
  if (!br(CC_NE)) {                                                      // 01B518 bne.s $01B526
    op_move_b(Imm(1), Fld(1, obj::hidden));                              // 01B51A move.b #1,28(a1)
    op_move_w(Imm(1), Fld(1, obj::state));                               // 01B520 move.w #1,2(a1)
  }
  op_move_l(Fld(1, obj::x), Dn(0));                                      // 01B526 move.l 6(a1),d0
  op_subi_l(PLANE_B_ORIGIN, Dn(0));                                      // 01B52A subi.l #$00400000,d0
  op_move_l(Dn(0), AbsW(ram::plane_b_x));                                // 01B530 move.l d0,($B1B8).w
  op_move_l(Imm(PLANE_B_ORIGIN), Dn(0));                                 // 01B534 move.l #$00400000,d0
  op_sub_l(Fld(1, obj::y), Dn(0));                                       // 01B53A sub.l 10(a1),d0
  op_move_l(Dn(0), AbsW(ram::plane_b_y));                                // 01B53E move.l d0,($B1BC).w
  TR_JMP_L(at::cam_scroll_plane_b);                                      // 01B542 jmp cam_scroll_plane_b
}
