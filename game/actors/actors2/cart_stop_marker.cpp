// An invisible marker that ends the cart's ride: once the cart in the slot
// before the marker's reaches the marker's x, the cart goes into a ride-end
// state (ridden or empty, as the player stands on it) and the marker frees
// its slot.
#include "game/common/game_common.h"

VXM_ROUTINE(0x016A32, actor_cart_stop_marker) {
  op_tst_w(Fld(1, obj::state));                                     // 016A32 tst.w 2(a1)
  if (br(CC_EQ)) {                                                  // 016A36 bne.s $016A56
    op_bclr(Imm(1), Fld(1, obj::flags));                            // 016A38 bclr #1,39(a1): never culled
    op_move_b(Imm(0xFF), Fld(1, obj::hidden));                      // 016A3E move.b #$FF,28(a1)
    op_move_w(Imm(8), Fld(1, obj::box_w));                          // 016A44 move.w #8,54(a1)
    op_move_w(Imm(192), Fld(1, obj::box_h));                        // 016A4A move.w #192,56(a1)
    op_move_w(Imm(1), Fld(1, obj::state));                          // 016A50 move.w #1,2(a1)
  }
  op_lea(Disp(1, -128), 2);                                         // 016A56 lea -128(a1),a2: the cart
  op_move_w(Fld(2, obj::x), Dn(0));                                 // 016A5A move.w 6(a2),d0
  op_cmp_w(Fld(1, obj::x), Dn(0));                                  // 016A5E cmp.w 6(a1),d0
  if (br(CC_LT)) TR_RTS();                                          // 016A62 blt.s $016A90
  op_btst(Imm(5), Fld(2, obj::events));                             // 016A64 btst #5,38(a2)
  if (!br(CC_EQ)) {                                                 // 016A6A beq.s $016A7C
    op_move_w(Imm(5), Fld(2, obj::state));                          // 016A6C move.w #5,2(a2)
    op_move_l(Imm(rom::CART_ANIM_RIDDEN), Fld(2, obj::anim_script)); // 016A72 move.l #$0169FC,34(a2)
    bra();                                                          // 016A7A bra.s $016A8A
  } else {
    op_move_w(Imm(6), Fld(2, obj::state));                          // 016A7C move.w #6,2(a2)
    op_move_l(Imm(rom::CART_ANIM_EMPTY), Fld(2, obj::anim_script)); // 016A82 move.l #$0169EE,34(a2)
  }
  TR_JSR_L(0x016A8A, at::obj_clear_slot_a1);                        // 016A8A jsr obj_clear_slot_a1
  TR_RTS();                                                         // 016A90 rts
}
