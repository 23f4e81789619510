// A small flyer that crosses from the right in legs (to x 232, a pause
// drifting toward the player's height, to x 96, a diagonal to x 16), firing
// aimed shots, then reverses and leaves to the right. One hit destroys it;
// its wreck shakes for 9 frames before the slot is freed.
#include "game/common/game_common.h"

namespace {

void setup() {
  TR_BSR_W(0x03C1E0, at::actor_init_shootable);                   // 03C1E0 bsr.w actor_init_shootable
  op_clr_l(Fld(1, obj::x_vel));                                   // 03C1E4 clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                   // 03C1E8 clr.l 18(a1)
  op_move_l(Imm(0x00040008), Fld(1, obj::box_w));                 // 03C1EC move.l #$00040008,54(a1)
  op_move_w(Imm(8), Fld(1, obj::contact_damage));                 // 03C1F4 move.w #8,68(a1)
  op_move_w(Imm(232), Fld(1, strafer::leg_end_x));                // 03C1FA move.w #232,84(a1)
  op_clr_w(Fld(1, strafer::result));                              // 03C200 clr.w 98(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03C204 addq.w #1,2(a1)
  TR_RTS();                                                       // 03C208 rts
}

void start_delay() {
  op_subq_w(1, Fld(1, obj::timer));                               // 03C20A subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03C20E bpl.s $03C234
  op_move_l(Imm(0xFFFCB000), Fld(1, obj::x_vel));                 // 03C210 move.l #-$35000,14(a1)
  op_clr_w(Fld(1, obj::anim_timer));                              // 03C218 clr.w 30(a1)
  op_move_l(Imm(rom::SHOOTER_ANIM_FLY), Fld(1, obj::anim_script));  // 03C21C move.l #$03C682,34(a1)
  op_move_w(AbsW(ram::random_value), Fld(1, strafer::shot_countdown));  // 03C224 move.w ($B05E).w,82(a1)
  op_andi_w(0x3F, Fld(1, strafer::shot_countdown));               // 03C22A andi.w #$3F,82(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03C230 addq.w #1,2(a1)
  TR_RTS();                                                       // 03C234 rts
}

// The threshold test of every leg, and the shot countdown.
void fly_to_leg_end() {
  op_move_w(Fld(1, obj::x), Dn(0));                               // 03C236 move.w 6(a1),d0
  op_cmp_w(Fld(1, strafer::leg_end_x), Dn(0));                    // 03C23A cmp.w 84(a1),d0
  if (!br(CC_GE)) op_addq_w(1, Fld(1, obj::state));               // 03C23E bge.s $03C244 / 03C240 addq.w #1,2(a1)
  TR_BSR_S(0x03C244, at::actor_shooter_fire_countdown);           // 03C244 bsr.s actor_shooter_fire_countdown
  TR_RTS();                                                       // 03C246 rts
}

void pause() {
  op_subq_w(1, Fld(1, obj::timer));                               // 03C258 subq.w #1,80(a1)
  if (!br(CC_PL)) op_addq_w(1, Fld(1, obj::state));               // 03C25C bpl.s $03C262 / 03C25E addq.w #1,2(a1)
  TR_BSR_S(0x03C262, at::actor_shooter_fire_countdown);           // 03C262 bsr.s actor_shooter_fire_countdown
  TR_RTS();                                                       // 03C264 rts
}

void stop() {
  op_clr_l(Fld(1, obj::x_vel));                                   // 03C248 clr.l 14(a1)
  TR_BSR_S(0x03C24C, at::actor_shooter_steer_to_player_y);        // 03C24C bsr.s actor_shooter_steer_to_player_y
  op_move_w(Imm(10), Fld(1, obj::timer));                         // 03C24E move.w #10,80(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03C254 addq.w #1,2(a1)
  return pause();                                                 // (runs on into $03C258)
}

void fly_on() {
  op_move_l(Imm(0xFFFCB000), Fld(1, obj::x_vel));                 // 03C266 move.l #-$35000,14(a1)
  op_move_w(Imm(96), Fld(1, strafer::leg_end_x));                 // 03C26E move.w #96,84(a1)
  op_clr_l(Fld(1, obj::y_vel));                                   // 03C274 clr.l 18(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03C278 addq.w #1,2(a1)
  bra();                                                          // 03C27C bra.s $03C236
  return fly_to_leg_end();
}

void dive() {
  op_move_w(Imm(16), Fld(1, strafer::leg_end_x));                 // 03C27E move.w #16,84(a1)
  TR_BSR_S(0x03C284, at::actor_shooter_steer_to_player_y);        // 03C284 bsr.s actor_shooter_steer_to_player_y
  op_addq_w(1, Fld(1, obj::state));                               // 03C286 addq.w #1,2(a1)
  bra();                                                          // 03C28A bra.s $03C236
  return fly_to_leg_end();
}

void leave() {
  op_cmpi_w(336, Fld(1, obj::x));                                 // 03C298 cmpi.w #336,6(a1)
  if (br(CC_LT)) TR_RTS();                                        // 03C29E blt.s $03C2AA
  op_clr_w(Fld(1, strafer::result));                              // 03C2A0 clr.w 98(a1)
  TR_JMP_L(at::obj_delete);                                       // 03C2A4 jmp obj_delete
}

void reverse() {
  op_neg_l(Fld(1, obj::x_vel));                                   // 03C28C neg.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                   // 03C290 clr.l 18(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03C294 addq.w #1,2(a1)
  return leave();                                                 // (runs on into $03C298)
}

}  // namespace

VXM_ROUTINE(0x03C1B2, actor_strafing_shooter) {
  op_tst_w(Fld(1, obj::hp));                                      // 03C1B2 tst.w 64(a1)
  if (br(CC_MI)) TR_TAIL(at::actor_shooter_destroyed, 0);        // 03C1B6 bmi.w actor_shooter_destroyed
  op_move_w(Fld(1, obj::state), Dn(0));                           // 03C1BA move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                         // 03C1BE add.w d0,d0
  op_move_w(PcIdx(0x03C1C2, tr_ext(0, false, 0x06)), Dn(0));      // 03C1C0 move.w $03C1C8(pc,d0.w),d0
  tr_charge(tr_cyc_jmp(EA_PCD8X));                                // 03C1C4 jmp $03C1C8(pc,d0.w)
  uint32_t target = rom::SHOOTER_STATE_TABLE + tr_sx16(tr_d(0) & 0xFFFF);
  switch (target) {
    case 0x03C1E0: return setup();
    case 0x03C20A: return start_delay();
    case 0x03C236: return fly_to_leg_end();
    case 0x03C248: return stop();
    case 0x03C258: return pause();
    case 0x03C266: return fly_on();
    case 0x03C27E: return dive();
    case 0x03C28C: return reverse();
    case 0x03C298: return leave();
    default: glue_hybrid_jmp(target & 0xFFFFFF); return;  // the wreck's shake, or any other word
  }
}

// y_vel 1.875 px per frame toward the player's height (upward when level).
VXM_ROUTINE(0x03C2AC, actor_shooter_steer_to_player_y) {
  op_move_l(Imm(0x1E000), Fld(1, obj::y_vel));                    // 03C2AC move.l #$1E000,18(a1)
  op_move_w(Fld(1, obj::y), Dn(0));                               // 03C2B4 move.w 10(a1),d0
  op_cmp_w(AbsW(ram::player_y), Dn(0));                           // 03C2B8 cmp.w ($C00A).w,d0
  if (br(CC_LT)) TR_RTS();                                        // 03C2BC blt.s $03C2C2
  op_neg_l(Fld(1, obj::y_vel));                                   // 03C2BE neg.l 18(a1)
  TR_RTS();                                                       // 03C2C2 rts
}

// One aimed shot every 81 calls.
VXM_ROUTINE(0x03C2C4, actor_shooter_fire_countdown) {
  op_subq_w(1, Fld(1, strafer::shot_countdown));                  // 03C2C4 subq.w #1,82(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03C2C8 bpl.s $03C2D6
  op_move_w(Imm(80), Fld(1, strafer::shot_countdown));            // 03C2CA move.w #80,82(a1)
  TR_JSR_L(0x03C2D0, at::obj_fire_at_player);                     // 03C2D0 jsr obj_fire_at_player
  TR_RTS();                                                       // 03C2D6 rts
}

// Shot down: no more hits or contact, the wreck animation, sound and points.
VXM_ROUTINE(0x03C2D8, actor_shooter_destroyed) {
  TR_BSR_W(0x03C2D8, at::obj_reset_motion);                       // 03C2D8 bsr.w obj_reset_motion
  op_move_w(Imm(11), Fld(1, obj::state));                         // 03C2DC move.w #11,2(a1)
  op_move_l(Imm(rom::SHOOTER_ANIM_WRECK), Fld(1, obj::anim_script));  // 03C2E2 move.l #$03C6A0,34(a1)
  op_move_l(Fld(1, obj::x), Fld(1, strafer::wreck_x));            // 03C2EA move.l 6(a1),100(a1)
  op_move_l(Fld(1, obj::y), Fld(1, strafer::wreck_y));            // 03C2F0 move.l 10(a1),94(a1)
  op_move_w(Imm(0x0439), Dn(7));                                  // 03C2F6 move.w #$0439,d7
  TR_JSR_L(0x03C2FA, at::snd_request);                            // 03C2FA jsr snd_request
  TR_JSR_L(0x03C300, at::hud_award_points_for_object);            // 03C300 jsr hud_award_points_for_object
  TR_TAIL(at::actor_shooter_death_shake, 0);                      // falls into actor_shooter_death_shake
}

// The wreck shakes about its centre for timer + 1 frames, then frees the
// slot by its type word alone.
VXM_ROUTINE(0x03C306, actor_shooter_death_shake) {
  op_move_w(Imm(7), Dn(6));                                       // 03C306 move.w #7,d6
  op_move_w(Imm(7), Dn(7));                                       // 03C30A move.w #7,d7
  TR_JSR_L(0x03C30E, at::obj_random_offset);                      // 03C30E jsr obj_random_offset
  op_add_l(Fld(1, strafer::wreck_x), Dn(0));                      // 03C314 add.l 100(a1),d0
  op_move_l(Dn(0), Fld(1, obj::x));                               // 03C318 move.l d0,6(a1)
  op_add_l(Fld(1, strafer::wreck_y), Dn(1));                      // 03C31C add.l 94(a1),d1
  op_move_l(Dn(1), Fld(1, obj::y));                               // 03C320 move.l d1,10(a1)
  op_subq_w(1, Fld(1, obj::timer));                               // 03C324 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03C328 bpl.s $03C33C
  op_move_b(Imm(0xFF), Fld(1, strafer::result));                  // 03C32A move.b #$FF,98(a1)
  op_move_b(Imm(0), Disp(1, strafer::result.offset + 1));         // 03C330 move.b #0,99(a1)
  op_clr_w(Ind(1));                                               // 03C336 clr.w (a1)
  op_clr_l(Fld(1, obj::state));                                   // 03C338 clr.l 2(a1)
  TR_RTS();                                                       // 03C33C rts
}
