// A walker that paces the floor between the turning points x 96 and x 928,
// held within x 32-991, and is knocked back a little by the player's hits.
#include "walkers_common.h"

VXM_ROUTINE(0x03B7D0, actor_pacing_walker) {
  op_tst_w(Fld(1, obj::state));                                   // 03B7D0 tst.w 2(a1)
  if (!br(CC_NE)) {                                               // 03B7D4 bne.s $03B7F8
    op_moveq(0, 1);                                               // 03B7D6 moveq #0,d1
    op_move_l(Imm(0x33000), Dn(2));                               // 03B7D8 move.l #$33000,d2
    TR_BSR_W(0x03B7DE, at::actor_walker_init_03c0e4);             // 03B7DE bsr.w actor_walker_init
    TR_JSR_L(0x03B7E2, at::actor_walker_drop_to_ground);          // 03B7E2 jsr actor_walker_drop_to_ground
    TR_BSR_W(0x03B7E8, at::actor_walker_face_player);             // 03B7E8 bsr.w actor_walker_face_player
    TR_JSR_L(0x03B7EC, at::obj_compare_x_with_player);            // 03B7EC jsr obj_compare_x_with_player
    op_addq_w(1, Fld(1, obj::state));                             // 03B7F2 addq.w #1,2(a1)
    TR_RTS();                                                     // 03B7F6 rts
  }
  TR_BSR_W(0x03B7F8, at::actor_walker_hurt_player_in_state5);     // 03B7F8 bsr.w actor_walker_hurt_player_in_state5
  op_move_l(Imm(0x33000), Dn(1));                                 // 03B7FC move.l #$33000,d1
  TR_BSR_W(0x03B802, at::actor_walker_take_hit);                  // 03B802 bsr.w actor_walker_take_hit
  TR_BSR_W(0x03B806, at::actor_walker_accelerate);                // 03B806 bsr.w actor_walker_accelerate
  op_move_l(Imm(0x200000), Dn(1));                                // 03B80A move.l #$200000,d1
  op_move_l(Imm(0x3DF0000), Dn(2));                               // 03B810 move.l #$3DF0000,d2
  TR_BSR_W(0x03B816, at::actor_walker_clamp_x);                   // 03B816 bsr.w actor_walker_clamp_x
  TR_BSR_W(0x03B81A, at::actor_walker_anim_from_speed);           // 03B81A bsr.w actor_walker_anim_from_speed
  op_tst_b(Fld(1, obj::facing));                                  // 03B81E tst.b 26(a1)
  if (!br(CC_NE)) {                                               // 03B822 bne.s $03B836
    op_cmpi_l(0x600000, Fld(1, obj::x));                          // 03B824 cmpi.l #$600000,6(a1)
    if (br(CC_GE)) TR_RTS();                                      // 03B82C bge.s $03B834
    op_move_b(Imm(1), Fld(1, obj::facing));                       // 03B82E move.b #1,26(a1)
    TR_RTS();                                                     // 03B834 rts
  }
  op_cmpi_l(0x3A00000, Fld(1, obj::x));                           // 03B836 cmpi.l #$3A00000,6(a1)
  if (br(CC_LE)) TR_RTS();                                        // 03B83E ble.s $03B844
  op_clr_b(Fld(1, obj::facing));                                  // 03B840 clr.b 26(a1)
  TR_RTS();                                                       // 03B844 rts
}
