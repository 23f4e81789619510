// An animated object that moves right at 2 pixels per frame, hurts the
// player, and on every fourth frame of the game leaves a type-11 effect at
// its pixel position that shoots left at 24 pixels per frame.
// Listing addresses are counted from the entry by instruction lengths.
#include "bodies_common.h"

VXM_ROUTINE(0x017896, actor_streak_emitter_017896) {
  op_tst_w(Fld(1, obj::state));                                          // 017896 tst.w 2(a1)
  if (!br(CC_NE)) {                                                      // 01789A bne.s $0178C0
    op_move_w(Imm(0x0013), Fld(1, obj::events));                         // 01789C move.w #$0013,38(a1)
    start_animation(rom::STREAK_EMITTER_ANIMATION);              // 0178A2 the script, from its start
    op_move_l(Imm(0x00020000), Fld(1, obj::x_vel));                      // 0178B2 move.l #$00020000,14(a1)
    op_move_w(Imm(1), Fld(1, obj::state));                               // 0178BA move.w #1,2(a1)
  }
  op_move_w(AbsW(ram::frame_counter), Dn(0));                            // 0178C0 move.w ($B000).w,d0
  op_andi_w(3, Dn(0));                                                   // 0178C4 andi.w #3,d0
  if (br(CC_NE)) TR_RTS();                                               // 0178C8 bne.s $0178F2
  TR_JSR_L(0x0178CA, at::obj_find_free_slot_high);                       // 0178CA jsr obj_find_free_slot_high
  if (br(CC_CS)) TR_RTS();                                               // 0178D0 bcs.s $0178F2
  TR_JSR_L(0x0178D2, at::obj_clear_slot_a2);                             // 0178D2 jsr obj_clear_slot_a2
  TR_JSR_L(0x0178D8, at::actor_init_type11);                             // 0178D8 jsr actor_init_type11
  op_move_w(Fld(1, obj::x), Fld(2, obj::x));                             // 0178DE move.w 6(a1),6(a2)
  op_move_w(Fld(1, obj::y), Fld(2, obj::y));                             // 0178E4 move.w 10(a1),10(a2)
  op_move_l(Imm(0xFFE80000), Fld(2, obj::x_vel));                        // 0178EA move.l #$FFE80000,14(a2)
  TR_RTS();                                                              // 0178F2 rts
}
