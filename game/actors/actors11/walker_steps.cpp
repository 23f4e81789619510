// The steps that the walkers of this block share: set-up, dropping onto the
// ground, facing the player, hits, acceleration, clamping, animation pace,
// landing, hurting a knocked-back player and the falling effect below them.
#include "walkers_common.h"

namespace {
// Passes of the drop to the ground before it gives up: far more than any
// stage is tall (4 px a pass), so only a column without ground trips it.
constexpr int DROP_PASS_LIMIT = 4096;
}  // namespace

// One falling effect just below the walker, when the effect pool has room.
VXM_ROUTINE(0x03BACC, actor_walker_spawn_effect) {
  TR_JSR_L(0x03BACC, at::obj_find_free_effect_slot);              // 03BACC jsr obj_find_free_effect_slot
  if (br(CC_CS)) TR_RTS();                                        // 03BAD2 bcs.s $03BAFA
  op_move_w(Imm(15), Dn(6));                                      // 03BAD4 move.w #15,d6
  op_move_w(Imm(3), Dn(7));                                       // 03BAD8 move.w #3,d7
  TR_JSR_L(0x03BADC, at::obj_random_point_near_actor);            // 03BADC jsr obj_random_point_near_actor
  op_addi_l(0x60000, Dn(1));                                      // 03BAE2 addi.l #$60000,d1
  op_lea(PcRel(rom::WALKER_EFFECT_RECORD), 3);                    // 03BAE8 lea $03BAFC(pc),a3
  op_moveq(0, 2);                                                 // 03BAEC moveq #0,d2
  op_move_l(Imm(0x58000), Dn(3));                                 // 03BAEE move.l #$58000,d3
  TR_JSR_L(0x03BAF4, at::obj_spawn_effect_from_record);           // 03BAF4 jsr obj_spawn_effect_from_record
  TR_RTS();                                                       // 03BAFA rts
}

// Accelerates toward the facing side by $1D00 a call, up to the top speed.
// Toward -x an overshoot is clamped and then falls through into the +x step,
// so full speed there alternates between -speed and -speed + $1D00.
VXM_ROUTINE(0x03C044, actor_walker_accelerate) {
  TR_JSR_L(0x03C044, at::util_next_random);                       // 03C044 jsr util_next_random
  op_moveq(0, 0);                                                 // 03C04A moveq #0,d0
  op_move_w(AbsW(ram::random_value), Dn(0));                      // 03C04C move.w ($B05E).w,d0
  op_tst_b(Fld(1, obj::facing));                                  // 03C050 tst.b 26(a1)
  if (!br(CC_NE)) {                                               // 03C054 bne.s $03C06E
    op_subi_l(0x1D00, Fld(1, obj::x_vel));                        // 03C056 subi.l #$1D00,14(a1)
    op_move_l(Fld(1, ground_walker::top_speed), Dn(0));           // 03C05E move.l 82(a1),d0
    op_neg_l(Dn(0));                                              // 03C062 neg.l d0
    op_cmp_l(Fld(1, obj::x_vel), Dn(0));                          // 03C064 cmp.l 14(a1),d0
    if (br(CC_LE)) TR_RTS();                                      // 03C068 ble.s $03C084
    op_move_l(Dn(0), Fld(1, obj::x_vel));                         // 03C06A move.l d0,14(a1)
  }
  op_addi_l(0x1D00, Fld(1, obj::x_vel));                          // 03C06E addi.l #$1D00,14(a1)
  op_move_l(Fld(1, ground_walker::top_speed), Dn(0));             // 03C076 move.l 82(a1),d0
  op_cmp_l(Fld(1, obj::x_vel), Dn(0));                            // 03C07A cmp.l 14(a1),d0
  if (br(CC_GE)) TR_RTS();                                        // 03C07E bge.s $03C084
  op_move_l(Dn(0), Fld(1, obj::x_vel));                           // 03C080 move.l d0,14(a1)
  TR_RTS();                                                       // 03C084 rts
}

// Holds obj.x within D1..D2 (lower bound first, at most one per call).
VXM_ROUTINE(0x03C086, actor_walker_clamp_x) {
  op_cmp_l(Fld(1, obj::x), Dn(1));                                // 03C086 cmp.l 6(a1),d1
  if (br(CC_GT)) {                                                // 03C08A bgt.s $03C098
    op_move_l(Dn(1), Fld(1, obj::x));                             // 03C098 move.l d1,6(a1)
  } else {
    op_cmp_l(Fld(1, obj::x), Dn(2));                              // 03C08C cmp.l 6(a1),d2
    if (br(CC_GE)) TR_RTS();                                      // 03C090 bge.s $03C0A0
    op_move_l(Dn(2), Fld(1, obj::x));                             // 03C092 move.l d2,6(a1)
    bra();                                                        // 03C096 bra.s $03C09C
  }
  op_clr_l(Fld(1, obj::x_vel));                                   // 03C09C clr.l 14(a1)
  TR_RTS();                                                       // 03C0A0 rts
}

// Hit points held at -5; a pending hit turns into a knockback of D1 / 4 away
// from the player (D1 = 0 just stops the walker).
VXM_ROUTINE(0x03C0A2, actor_walker_take_hit) {
  op_move_w(Imm(0xFFFB), Fld(1, obj::hp));                        // 03C0A2 move.w #-5,64(a1)
  op_tst_w(Fld(1, obj::damage));                                  // 03C0A8 tst.w 62(a1)
  if (!br(CC_EQ)) {                                               // 03C0AC beq.s $03C0C2
    op_clr_w(Fld(1, obj::damage));                                // 03C0AE clr.w 62(a1)
    op_asr_l(2, 1);                                               // 03C0B2 asr.l #2,d1
    op_move_l(Dn(1), Fld(1, obj::x_vel));                         // 03C0B4 move.l d1,14(a1)
    TR_BSR_W(0x03C0B8, at::obj_compare_x_with_player);            // 03C0B8 bsr.w obj_compare_x_with_player
    if (!br(CC_CC)) op_neg_l(Fld(1, obj::x_vel));                 // 03C0BC bcc.s $03C0C2 / 03C0BE neg.l 14(a1)
  }
  op_clr_w(Fld(1, obj::damage));                                  // 03C0C2 clr.w 62(a1)
  TR_RTS();                                                       // 03C0C6 rts
}

// Hits have no effect: hit points held at -5 and the pending damage dropped.
VXM_ROUTINE(0x03C0C8, actor_walker_clear_hit) {
  op_move_w(Imm(0xFFFB), Fld(1, obj::hp));                        // 03C0C8 move.w #-5,64(a1)
  op_clr_w(Fld(1, obj::damage));                                  // 03C0CE clr.w 62(a1)
  TR_RTS();                                                       // 03C0D2 rts
}

// A player in its hurt reaction (state 5) loses 32 hit points per call.
VXM_ROUTINE(0x03C0D4, actor_walker_hurt_player_in_state5) {
  op_cmpi_w(5, AbsW(ram::player_state));                          // 03C0D4 cmpi.w #5,($C002).w
  if (br(CC_NE)) TR_RTS();                                        // 03C0DA bne.s $03C0E2
  op_subi_w(32, AbsW(ram::player_hp));                            // 03C0DC subi.w #32,($C040).w
  TR_RTS();                                                       // 03C0E2 rts
}

// D1.b = facing, D2 = top speed: still, shown, walking animation, flags $D1
// (moves, hurts the player, attackable), box 10 x 60, no damage or hit points.
VXM_ROUTINE(0x03C0E4, actor_walker_init_03c0e4) {
  op_clr_l(Fld(1, obj::x_vel));                                   // 03C0E4 clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                   // 03C0E8 clr.l 18(a1)
  op_move_b(Imm(0xFF), Fld(1, obj::priority));                    // 03C0EC move.b #$FF,24(a1)
  op_move_b(Dn(1), Fld(1, obj::facing));                          // 03C0F2 move.b d1,26(a1)
  op_clr_b(Fld(1, obj::flip_v));                                  // 03C0F6 clr.b 27(a1)
  op_clr_b(Fld(1, obj::hidden));                                  // 03C0FA clr.b 28(a1)
  op_clr_l(Fld(1, obj::anim_timer));                              // 03C0FE clr.l 30(a1)
  op_move_l(Imm(rom::WALKER_ANIM_WALK), Fld(1, obj::anim_script));  // 03C102 move.l #$03C198,34(a1)
  op_move_w(Imm(0x00D1), Fld(1, obj::events));                    // 03C10A move.w #$00D1,38(a1)
  op_move_l(Imm(0x000A003C), Fld(1, obj::box_w));                 // 03C110 move.l #$000A003C,54(a1)
  op_clr_l(Fld(1, obj::damage));                                  // 03C118 clr.l 62(a1)
  op_move_l(Dn(2), Fld(1, ground_walker::top_speed));             // 03C11C move.l d2,82(a1)
  TR_RTS();                                                       // 03C120 rts
}

// Moves the walker down 4 px at a time until the probe finds ground there.
// A column without ground would loop for ever; the bound stops the walker
// where it is instead.
VXM_ROUTINE(0x03C122, actor_walker_drop_to_ground) {
  for (int pass = 0;; ++pass) {
    op_addi_l(0x40000, Fld(1, obj::y));                           // 03C122 addi.l #$40000,10(a1)
    TR_JSR_L(0x03C12A, at::terrain_probe_object);                 // 03C12A jsr terrain_probe_object
    TR_JSR_L(0x03C130, at::terrain_land_object);                  // 03C130 jsr terrain_land_object
    op_tst_w(Dn(2));                                              // 03C136 tst.w d2
    if (!br(CC_EQ)) break;                                        // 03C138 beq.s $03C122
    if (pass + 1 >= DROP_PASS_LIMIT) break;
  }
  TR_RTS();                                                       // 03C13A rts
}

// anim_delay = 7 - (|pixel word of x_vel| AND 7): faster walks animate faster.
VXM_ROUTINE(0x03C13C, actor_walker_anim_from_speed) {
  op_move_w(Fld(1, obj::x_vel), Dn(0));                           // 03C13C move.w 14(a1),d0
  if (!br(CC_PL)) op_neg_w(Dn(0));                                // 03C140 bpl.s $03C144 / 03C142 neg.w d0
  op_andi_w(7, Dn(0));                                            // 03C144 andi.w #7,d0
  op_move_w(Imm(7), Fld(1, obj::anim_delay));                     // 03C148 move.w #7,32(a1)
  op_sub_w(Dn(0), Fld(1, obj::anim_delay));                       // 03C14E sub.w d0,32(a1)
  TR_RTS();                                                       // 03C152 rts
}

// Landing: stop, walking animation, a rest of 0-7 frames and the landing
// sound; the thud shakes the screen while the player's hp is exactly 0.
VXM_ROUTINE(0x03C154, actor_walker_land) {
  op_tst_w(AbsW(ram::player_hp));                                 // 03C154 tst.w ($C040).w
  if (!br(CC_NE)) op_move_w(Imm(8), AbsW(ram::shake_a_amplitude));  // 03C158 bne.s $03C160 / 03C15A move.w #8,($B3A6).w
  op_clr_l(Fld(1, obj::x_vel));                                   // 03C160 clr.l 14(a1)
  op_clr_w(Fld(1, obj::anim_timer));                              // 03C164 clr.w 30(a1)
  op_move_l(Imm(rom::WALKER_ANIM_WALK), Fld(1, obj::anim_script));  // 03C168 move.l #$03C198,34(a1)
  op_move_w(AbsW(ram::random_value), Fld(1, obj::timer));         // 03C170 move.w ($B05E).w,80(a1)
  op_andi_w(7, Fld(1, obj::timer));                               // 03C176 andi.w #7,80(a1)
  op_move_w(Imm(0x047C), Dn(7));                                  // 03C17C move.w #$047C,d7
  TR_JSR_L(0x03C180, at::snd_request);                            // 03C180 jsr snd_request
  TR_RTS();                                                       // 03C186 rts
}

// facing = 1 when the player is to the right, else 0.
VXM_ROUTINE(0x03C188, actor_walker_face_player) {
  TR_BSR_W(0x03C188, at::obj_compare_x_with_player);              // 03C188 bsr.w obj_compare_x_with_player
  op_scc(CC_CS, Dn(0));                                           // 03C18C scs d0
  op_andi_b(1, Dn(0));                                            // 03C18E andi.b #1,d0
  op_move_b(Dn(0), Fld(1, obj::facing));                          // 03C192 move.b d0,26(a1)
  TR_RTS();                                                       // 03C196 rts
}
