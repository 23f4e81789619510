// An object whose states are cartridge code: each frame its state routine
// and the cartridge's step at $017550 run, every fourth frame one of two
// block areas of a plane is redrawn (alternately), and two words of slot 10
// are pinned.
// Listing addresses are counted from the entry by instruction lengths.
#include "bodies_common.h"

VXM_ROUTINE(0x0171FE, actor_block_animator) {
  op_move_w(Fld(1, obj::state), Dn(0));                                  // 0171FE move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                                // 017202 add.w d0,d0
  op_add_w(Dn(0), Dn(0));                                                // 017204 add.w d0,d0
  op_movea_l(PcTable(rom::BLOCK_ANIMATOR_STATE_TABLE, 0), 0);            // 017206 movea.l $01725A(pc,d0.w),a0
  TR_JSR_COMPUTED(0x01720A, tr_a(0), 0x01720C, tr_cyc_jsr(EA_IND));      // 01720A jsr (a0)
  TR_JSR_L(0x01720C, at::block_animator_step_017550);                    // 01720C jsr $017550
  op_subq_b(1, Fld(1, animator::delay));                                 // 017212 subq.b #1,104(a1)
  if (!br(CC_PL)) {                                                      // 017216 bpl.s $017248
    op_moveq(0, 0);                                                      // 017218 moveq #0,d0
    op_move_b(Fld(1, animator::phase), Dn(0));                           // 01721A move.b 105(a1),d0
    op_andi_w(3, Dn(0));                                                 // 01721E andi.w #3,d0
    op_add_w(Dn(0), Dn(0));                                              // 017222 add.w d0,d0
    op_lea(PcRel(rom::BLOCK_ANIMATOR_AREAS), 0);                         // 017224 lea $01752C(pc),a0
    op_adda_w(Idx(0, tr_ext(0, false, 0)), 0);                           // 017228 adda.w (a0,d0.w),a0
    op_move_l(Imm(rom::BLOCK_ANIMATOR_BLOCKS), Dn(1));                   // 01722C move.l #$0007E0EE,d1
    TR_JSR_L(0x017232, at::plane_draw_blocks);                           // 017232 jsr plane_draw_blocks
    op_addq_b(1, Fld(1, animator::phase));                               // 017238 addq.b #1,105(a1)
    op_andi_b(1, Fld(1, animator::phase));                               // 01723C andi.b #1,105(a1)
    op_move_b(Imm(3), Fld(1, animator::delay));                          // 017242 move.b #3,104(a1)
  }
  op_clr_w(AbsW(slot_field(10, obj::damage)));                     // 017248 clr.w ($C53E).w
  op_move_w(Imm(0xFFFF), AbsW(slot_field(10, obj::hp)));           // 01724C move.w #$FFFF,($C540).w
  TR_RTS();                                                              // 017252 rts
}

// Three bare returns that only a cartridge table can lead to.
VXM_ROUTINE(0x0173F4, actor_bare_return_a) {
  TR_RTS();                                                              // 0173F4 rts
}
VXM_ROUTINE(0x017410, actor_bare_return_b) {
  TR_RTS();                                                              // 017410 rts
}
VXM_ROUTINE(0x017412, actor_bare_return_c) {
  TR_RTS();                                                              // 017412 rts
}
