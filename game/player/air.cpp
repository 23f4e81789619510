// The player in the air: the rising jump (higher while the jump button is
// held early on) and the fall, both steering, attacking and landing through
// the air terrain table.
#include "game/player/player_common.h"

using namespace player;

namespace {
// Frames of a jump during which a held button still lifts, and the lift.
constexpr uint32_t LIFT_FRAMES = 32;
constexpr uint32_t LIFT = 0x3000;
// Gravity, steering and facing from the pad, and the air attack (30 bytes).
bool air_control(uint32_t pc) {
  static CallSite gravity, accel, face;
  if (jsr_l(gravity, pc, at::player_apply_gravity)) return true;          // +00 jsr player_apply_gravity
  if (jsr_l(accel, pc + 6, at::player_accel_x_from_pad)) return true;     // +06 jsr player_accel_x_from_pad
  if (jsr_l(face, pc + 12, at::player_face_from_pad)) return true;        // +0C jsr player_face_from_pad
  op_btst(Imm(PAD_ATTACK), AbsW(ram::pad_pressed));                       // +12 btst #6,($FFB071).w
  if (br(CC_EQ)) return false;                                            // +18 beq.s +1E
  return bsr_stub(pc + 0x1A, at::player_air_to_attack);                   // +1A bsr.w player_air_to_attack
}
}  // namespace

VXM_ROUTINE(0x00CC5E, player_jump_rise) {
  PLAYER_STEP(solid_contact(0x00CC5E));                                     // 00CC5E solid test and stop
  PLAYER_STEP(update_charge(0x00CC6A));                                     // 00CC6A jsr player_update_charge
  PLAYER_STEP(charged_move(0x00CC70, true));                                // 00CC70 charged move on a release
  op_tst_w(Fld(1, obj::y_vel));                                             // 00CC8C tst.w 18(a1)
  if (!br(CC_MI)) {                                                         // 00CC90 bmi.s $00CC98
    TR_JSR_L(0x00CC92, at::player_set_state_3);                             // 00CC92 jsr player_set_state_3
  }
  op_cmpi_w(LIFT_FRAMES, Fld(1, obj::timer));                               // 00CC98 cmpi.w #32,80(a1)
  if (!br(CC_GT)) {                                                         // 00CC9E bgt.s $00CCB0
    op_btst(Imm(PAD_JUMP), AbsW(ram::pad_held));                            // 00CCA0 btst #4,($FFB070).w
    if (!br(CC_EQ)) {                                                       // 00CCA6 beq.s $00CCB0
      op_subi_l(LIFT, Fld(1, obj::y_vel));                                  // 00CCA8 subi.l #$3000,18(a1)
    }
  }
  PLAYER_STEP(terrain_step_full(0x00CCB0));                                 // 00CCB0 terrain step, tile action
  PLAYER_STEP(air_control(0x00CCBC));                                       // 00CCBC gravity, steering, facing, attack
  PLAYER_STEP(terrain_table_a0(0x00CCDA, rom::PLAYER_AIR_TERRAIN_TABLE, ram::terrain_result));  // 00CCDA air terrain table
  PLAYER_STEP(overcharge_28(0x00CCEE));                                     // 00CCEE overcharge
  PLAYER_STEP(hurt_knockback(0x00CCFC));                                    // 00CCFC hurt test, knock-back
  TR_RTS();                                                                 // 00CD0A rts
}

VXM_ROUTINE(0x00CD16, player_fall) {
  PLAYER_STEP(solid_contact(0x00CD16));                                     // 00CD16 solid test and stop
  PLAYER_STEP(update_charge(0x00CD22));                                     // 00CD22 jsr player_update_charge
  PLAYER_STEP(charged_move(0x00CD28, true));                                // 00CD28 charged move on a release
  PLAYER_STEP(terrain_step_full(0x00CD44));                                 // 00CD44 terrain step, tile action
  PLAYER_STEP(air_control(0x00CD50));                                       // 00CD50 gravity, steering, facing, attack
  PLAYER_STEP(terrain_table(0x00CD6E, rom::PLAYER_AIR_TERRAIN_TABLE, ram::terrain_result));  // 00CD6E air terrain table
  PLAYER_STEP(overcharge_28(0x00CD7E));                                     // 00CD7E overcharge
  PLAYER_STEP(hurt_knockback(0x00CD8C));                                    // 00CD8C hurt test, knock-back
  TR_RTS();                                                                 // 00CD9A rts
}

VXM_ROUTINE(0x00CD9E, player_air_to_attack) {
  TR_JSR_L(0x00CD9E, at::player_set_state_23);                              // 00CD9E jsr player_set_state_23
  TR_JSR_L(0x00CDA4, at::player_place_attack);                              // 00CDA4 jsr player_place_attack
  TR_RTS();                                                                 // 00CDAA rts
}

VXM_ROUTINE(0x00CDBA, player_air_terrain_none_1) {
  TR_RTS();                                                                 // 00CDBA rts
}

VXM_ROUTINE(0x00CDBC, player_air_terrain_state_0) {
  TR_JSR_L(0x00CDBC, at::player_set_state_0);                               // 00CDBC jsr player_set_state_0
  TR_RTS();                                                                 // 00CDC2 rts
}

VXM_ROUTINE(0x00CDC4, player_air_terrain_state_13) {
  TR_JSR_L(0x00CDC4, at::player_set_state_13);                              // 00CDC4 jsr player_set_state_13
  TR_RTS();                                                                 // 00CDCA rts
}

VXM_ROUTINE(0x00CDCC, player_air_terrain_none_2) {
  TR_RTS();                                                                 // 00CDCC rts
}

VXM_ROUTINE(0x00CDCE, player_air_terrain_none_3) {
  TR_RTS();                                                                 // 00CDCE rts
}

VXM_ROUTINE(0x00CDD0, player_air_terrain_none_4) {
  TR_RTS();                                                                 // 00CDD0 rts
}
