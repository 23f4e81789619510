// One frame of a cart's roll along the ground: the animation speeds up, the
// x velocity grows by half a pixel per frame up to the cart's limit, and the
// fixed-table probes keep the cart on the terrain.
#include "actors1_common.h"

VXM_ROUTINE(0x016466, cart_roll_step) {
  TR_JSR_L(0x016466, at::cart_anim_speedup);    // 016466 jsr cart_anim_speedup
  TR_JSR_L(0x01646C, at::cart_accelerate);      // 01646C jsr cart_accelerate
  TR_JSR_L(0x016472, at::cart_follow_terrain);  // 016472 jsr cart_follow_terrain
  TR_RTS();                                     // 016478 rts
}

VXM_ROUTINE(0x016558, cart_anim_speedup) {
  op_tst_w(Fld(1, obj::anim_delay));                 // 016558 tst.w 32(a1)
  if (br(CC_EQ)) TR_RTS();                           // 01655C beq.s $01656C
  op_move_w(AbsW(ram::frame_counter), Dn(0));        // 01655E move.w ($FFB000).w,d0
  op_andi_w(7, Dn(0));                               // 016562 andi.w #7,d0: every 8th frame
  if (br(CC_NE)) TR_RTS();                           // 016566 bne.s $01656C
  op_subq_w(1, Fld(1, obj::anim_delay));             // 016568 subq.w #1,32(a1)
  TR_RTS();                                          // 01656C rts
}

VXM_ROUTINE(0x016572, cart_accelerate) {
  op_addi_l(0x00008000, Fld(1, obj::x_vel));         // 016572 addi.l #$8000,14(a1)
  op_move_l(Fld(1, cart::speed_limit), Dn(0));       // 01657A move.l 106(a1),d0
  op_cmp_l(Fld(1, obj::x_vel), Dn(0));               // 01657E cmp.l 14(a1),d0
  if (br(CC_GE)) TR_RTS();                           // 016582 bge.s $016588
  op_move_l(Dn(0), Fld(1, obj::x_vel));              // 016584 move.l d0,14(a1)
  TR_RTS();                                          // 016588 rts
}

VXM_ROUTINE(0x01658C, cart_follow_terrain) {
  TR_JSR_L(0x01658C, at::terrain_probe_below_object_fixed);  // 01658C jsr terrain_probe_below_object_fixed
  op_tst_b(Dn(2));                                           // 016592 tst.b d2
  if (br(CC_EQ)) TR_TAIL(at::cart_settle_here, 0);           // 016594 beq.s $016598: no ground below
  TR_BRA(at::cart_settle);                                   // 016596 bra.s $01659E
}

VXM_ROUTINE(0x016598, cart_settle_here) {
  TR_JSR_L(0x016598, at::terrain_probe_object_fixed);  // 016598 jsr terrain_probe_object_fixed
  TR_TAIL(at::cart_settle, 0);                         // falls into cart_settle
}

VXM_ROUTINE(0x01659E, cart_settle) {
  TR_JSR_L(0x01659E, at::terrain_follow_object);  // 01659E jsr terrain_follow_object
  TR_RTS();                                       // 0165A4 rts
}
