// The emitter that puts type-48 objects near the player while the player is
// at or below slot 63's line, and the rising particle.
#include "actors1_common.h"

VXM_ROUTINE(0x013E4E, actor_emit_around_player) {
  op_tst_w(Fld(1, obj::state));                                   // 013E4E tst.w 2(a1)
  if (!br(CC_NE)) {                                               // 013E52 bne.s $013E60
    op_bclr(Imm(1), Fld(1, obj::flags));                          // 013E54 bclr #1,39(a1)
    op_move_w(Imm(1), Fld(1, obj::state));                        // 013E5A move.w #1,2(a1)
  }
  op_move_w(AbsW(slot_field(63, obj::y)), Dn(0));                 // 013E60 move.w ($DF8A).w,d0
  op_sub_w(AbsW(slot_field(63, obj::box_h)), Dn(0));              // 013E64 sub.w ($DFB8).w,d0
  op_subq_w(2, Dn(0));                                            // 013E68 subq.w #2,d0
  op_cmp_w(AbsW(ram::player_y), Dn(0));                           // 013E6A cmp.w ($C00A).w,d0
  if (br(CC_GT)) TR_RTS();                                        // 013E6E bgt.s $013EB0
  op_btst(Imm(0), AbsW(ram::frame_counter_low));                  // 013E70 btst #0,($B001).w
  if (br(CC_NE)) TR_RTS();                                        // 013E76 bne.s $013EB0
  TR_JSR_L(0x013E78, at::obj_find_free_slot_high);                // 013E78 jsr obj_find_free_slot_high
  if (br(CC_CS)) TR_RTS();                                        // 013E7E bcs.s $013EB0
  op_move_w(Imm(48), Ind(2));                                     // 013E80 move.w #48,(a2)
  op_move_w(AbsW(ram::random_value), Dn(0));                      // 013E84 move.w ($B05E).w,d0
  op_move_w(Dn(0), Dn(1));                                        // 013E88 move.w d0,d1
  op_andi_w(0x1F, Dn(0));                                         // 013E8A andi.w #$1F,d0
  op_subq_w(6, Dn(0));                                            // 013E8E subq.w #6,d0
  op_add_w(AbsW(ram::player_x), Dn(0));                           // 013E90 add.w ($C006).w,d0
  op_move_w(Dn(0), Fld(2, obj::x));                               // 013E94 move.w d0,6(a2)
  op_rol_w(3, 1);                                                 // 013E98 rol.w #3,d1
  op_andi_w(0xF, Dn(1));                                          // 013E9A andi.w #$F,d1
  op_add_w(AbsW(ram::player_y), Dn(1));                           // 013E9E add.w ($C00A).w,d1
  op_move_w(Dn(1), Fld(2, obj::y));                               // 013EA2 move.w d1,10(a2)
  op_move_b(AbsW(ram::player_priority), Fld(2, obj::priority));   // 013EA6 move.b ($C018).w,24(a2)
  op_clr_w(Fld(2, obj::state));                                   // 013EAC clr.w 2(a2)
  TR_RTS();                                                       // 013EB0 rts
}

// Starts with a random downward speed of 0-0.1875 and a random upward
// acceleration of 0-0.375 per run; released on its 41st run.
VXM_ROUTINE(0x013CA8, actor_rising_particle) {
  op_tst_w(Fld(1, obj::state));                                   // 013CA8 tst.w 2(a1)
  if (!br(CC_NE)) {                                               // 013CAC bne.s $013D10
    op_clr_w(Fld(1, obj::events));                                // 013CAE clr.w 38(a1)
    op_bset(Imm(0), Fld(1, obj::flags));                          // 013CB2 bset #0,39(a1)
    op_move_b(AbsW(ram::player_priority), Fld(1, obj::priority));  // 013CB8 move.b ($C018).w,24(a1)
    op_move_l(Imm(rom::RISING_PARTICLE_ANIMATION), Fld(1, obj::anim_script));  // 013CBE move.l #$013D22,34(a1)
    op_clr_w(Fld(1, obj::anim_timer));                            // 013CC6 clr.w 30(a1)
    op_clr_w(Fld(1, obj::anim_delay));                            // 013CCA clr.w 32(a1)
    op_clr_l(Fld(1, obj::x_vel));                                 // 013CCE clr.l 14(a1)
    op_move_l(Dn(0), PreDec(7));                                  // 013CD2 move.l d0,-(a7)
    TR_JSR_L(0x013CD4, at::util_next_random);                     // 013CD4 jsr util_next_random
    op_move_l(PostInc(7), Dn(0));                                 // 013CDA move.l (a7)+,d0
    op_moveq(0, 1);                                               // 013CDC moveq #0,d1
    op_move_w(AbsW(ram::random_value), Dn(1));                    // 013CDE move.w ($B05E).w,d1
    op_andi_w(0x3000, Dn(1));                                     // 013CE2 andi.w #$3000,d1
    op_move_l(Dn(1), Fld(1, obj::y_vel));                         // 013CE6 move.l d1,18(a1)
    op_move_l(Dn(0), PreDec(7));                                  // 013CEA move.l d0,-(a7)
    TR_JSR_L(0x013CEC, at::util_next_random);                     // 013CEC jsr util_next_random
    op_move_l(PostInc(7), Dn(0));                                 // 013CF2 move.l (a7)+,d0
    op_moveq(0, 1);                                               // 013CF4 moveq #0,d1
    op_move_w(AbsW(ram::random_value), Dn(1));                    // 013CF6 move.w ($B05E).w,d1
    op_andi_w(0x3000, Dn(1));                                     // 013CFA andi.w #$3000,d1
    op_add_l(Dn(1), Dn(1));                                       // 013CFE add.l d1,d1
    op_neg_l(Dn(1));                                              // 013D00 neg.l d1
    op_move_l(Dn(1), Fld(1, particle::accel));                    // 013D02 move.l d1,82(a1)
    op_move_w(Imm(40), Fld(1, obj::timer));                       // 013D06 move.w #40,80(a1)
    op_addq_w(1, Fld(1, obj::state));                             // 013D0C addq.w #1,2(a1)
  }
  op_subq_w(1, Fld(1, obj::timer));                               // 013D10 subq.w #1,80(a1)
  if (br(CC_MI)) TR_TAIL(at::actor_release_slot, 0);              // 013D14 bmi.w actor_release_slot
  op_move_l(Fld(1, particle::accel), Dn(0));                      // 013D18 move.l 82(a1),d0
  op_add_l(Dn(0), Fld(1, obj::y_vel));                            // 013D1C add.l d0,18(a1)
  TR_RTS();                                                       // 013D20 rts
}
