// The charged dashes: while the charge lasts the player strikes with its
// dash box every frame, rebounds from hard terrain (classes 1 and 6) and
// solid contact, and is thrown back by an object that repels attacks; when
// the charge is spent the dash ends through the terrain under the feet with
// its velocities reduced.
#include "game/player/player_common.h"

using namespace player;

namespace {
constexpr uint32_t BOUNCE_SPEED = 0x00080000;
constexpr uint32_t THROWN_UP = 0xFFF80000;
constexpr uint32_t ANIM_WALL_RISING = 0x00FDAE;
constexpr uint32_t ANIM_WALL_FALLING = 0x00FDD2;
constexpr uint32_t ANIM_CEILING = 0x00FDC0;
constexpr uint32_t ANIM_FLOOR = 0x00FDE4;
constexpr uint32_t CONTACT_RIGHT = ram::solid_contact_flags;
constexpr uint32_t CONTACT_LEFT = ram::solid_contact_flags + 4;
constexpr uint32_t CONTACT_TOP = ram::solid_contact_flags + 12;

// Steps 1-5 of every dash frame: solid contact, trail, charge spent, power,
// the dash box struck (32 bytes). D7 is the attack test's answer.
bool dash_frame(uint32_t pc, uint32_t power, uint32_t box) {
  static CallSite solid, trail, attack;
  if (jsr_l(solid, pc, at::player_solid_test)) return true;               // +00 jsr player_solid_test
  if (jsr_l(trail, pc + 6, at::player_spawn_trail_effect)) return true;   // +06 jsr player_spawn_trail_effect
  op_subq_w(2, Fld(1, obj::charge));                                      // +0C subq.w #2,92(a1)
  op_move_w(Imm(power), Fld(1, obj::attack_power));                       // +10 move.w #power,94(a1)
  op_lea(PcRel(box), 0);                                                  // +16 lea box(pc),a0
  return jsr_l(attack, pc + 0x1A, at::player_attack_test);                // +1A jsr player_attack_test
}

// A wall on the side the player moves to: hard terrain at that side's
// sensor or a solid object touching that side (64 bytes).
bool wall_ahead() {
  op_tst_w(Fld(1, obj::x_vel));                                           // +00 tst.w 14(a1)
  if (!br(CC_MI)) {                                                       // +04 bmi.s +24
    op_cmpi_w(1, AbsL(ram::sensor1_terrain_class));                       // +06 cmpi.w #1,($FF3834).l
    if (br(CC_EQ)) return true;                                           // +0E beq.s +40
    op_cmpi_w(6, AbsL(ram::sensor1_terrain_class));                       // +10 cmpi.w #6,($FF3834).l
    if (br(CC_EQ)) return true;                                           // +18 beq.s +40
    op_tst_w(AbsL(CONTACT_RIGHT));                                        // +1A tst.w ($FF3900).l
    if (br(CC_NE)) return true;                                           // +20 bne.s +40
    bra();                                                                // +22 bra.s (no wall)
    return false;
  }
  op_cmpi_w(1, AbsL(ram::sensor2_terrain_class));                         // +24 cmpi.w #1,($FF3864).l
  if (br(CC_EQ)) return true;                                             // +2C beq.s +40
  op_cmpi_w(6, AbsL(ram::sensor2_terrain_class));                         // +2E cmpi.w #6,($FF3864).l
  if (br(CC_EQ)) return true;                                             // +36 beq.s +40
  op_tst_w(AbsL(CONTACT_LEFT));                                           // +38 tst.w ($FF3904).l
  return !br(CC_EQ);                                                      // +3E beq.s (no wall)
}

// Class 1 or 6 at the class word: the hard terrain of a dash (20 bytes; the
// last branch is the caller's).
bool hard_class(uint32_t address, bool last_is_bne) {
  op_cmpi_w(1, AbsL(address));                                            // +00 cmpi.w #1,(class).l
  if (br(CC_EQ)) return true;                                             // +08 beq.s (hard)
  op_cmpi_w(6, AbsL(address));                                            // +0A cmpi.w #6,(class).l
  return last_is_bne ? !br(CC_NE) : br(CC_EQ);                            // +12 bne.s (soft) / beq.s (hard)
}

// The horizontal step of this frame taken back: x -= x_vel (8 bytes).
void undo_x_step() {
  op_move_l(Fld(1, obj::x_vel), Dn(0));                                   // +00 move.l 14(a1),d0
  op_sub_l(Dn(0), Fld(1, obj::x));                                        // +04 sub.l d0,6(a1)
}

// The end of a dash: charge 0, each velocity's integer word halved (ASR)
// and its fraction word rotated (ROL) (20 bytes).
void dash_end_velocities() {
  op_clr_w(Fld(1, obj::charge));                        // +00 clr.w 92(a1)
  op_asr_m(Fld(1, obj::x_vel));                                           // +04 asr.w 14(a1)
  op_rol_m(Disp(1, obj::x_vel.offset + 2));                               // +08 rol.w 16(a1)
  op_asr_m(Fld(1, obj::y_vel));                                           // +0C asr.w 18(a1)
  op_rol_m(Disp(1, obj::y_vel.offset + 2));                               // +10 rol.w 20(a1)
}
// The end of a dash on the terrain under the feet: the feet pushed out,
// the tile action, state 22, the air terrain table by the feet's class, then
// the end velocities (60 bytes).
bool dash_end_on_feet(uint32_t pc) {
  static CallSite resolve, action, state_22;
  if (jsr_l(resolve, pc, at::player_probe_3_resolve)) return true;         // +00 jsr player_probe_3_resolve
  if (jsr_l(action, pc + 6, at::player_sensor3_tile_action)) return true;  // +06 jsr player_sensor3_tile_action
  if (jsr_l(state_22, pc + 12, at::player_set_state_22)) return true;      // +0C jsr player_set_state_22
  if (terrain_table_abs(pc + 18, rom::PLAYER_AIR_TERRAIN_TABLE,            // +12 air terrain table
                        ram::sensor3_terrain_class)) {
    return true;
  }
  dash_end_velocities();                                                   // +28 charge 0, velocities reduced
  return false;
}
}  // namespace

VXM_ROUTINE(0x00D238, player_bounce_x) {
  op_tst_l(Fld(1, obj::x_vel));                                             // 00D238 tst.l 14(a1)
  if (!br(CC_PL)) {                                                         // 00D23C bpl.s $00D248
    op_move_l(Imm(BOUNCE_SPEED), Fld(1, obj::x_vel));                       // 00D23E move.l #$00080000,14(a1)
    TR_RTS();                                                               // 00D246 rts
  }
  op_move_l(Imm(static_cast<uint32_t>(-static_cast<int32_t>(BOUNCE_SPEED))), Fld(1, obj::x_vel));  // 00D248 move.l #$FFF80000,14(a1)
  TR_RTS();                                                                 // 00D250 rts
}

VXM_ROUTINE(0x00D252, player_bounce_y) {
  op_tst_l(Fld(1, obj::y_vel));                                             // 00D252 tst.l 18(a1)
  if (!br(CC_PL)) {                                                         // 00D256 bpl.s $00D262
    op_move_l(Imm(BOUNCE_SPEED), Fld(1, obj::y_vel));                       // 00D258 move.l #$00080000,18(a1)
    TR_RTS();                                                               // 00D260 rts
  }
  op_move_l(Imm(static_cast<uint32_t>(-static_cast<int32_t>(BOUNCE_SPEED))), Fld(1, obj::y_vel));  // 00D262 move.l #$FFF80000,18(a1)
  TR_RTS();                                                                 // 00D26A rts
}

VXM_ROUTINE(0x00D26C, player_bounce_x_b) {
  op_tst_l(Fld(1, obj::x_vel));                                             // 00D26C tst.l 14(a1)
  if (!br(CC_PL)) {                                                         // 00D270 bpl.s $00D27C
    op_move_l(Imm(BOUNCE_SPEED), Fld(1, obj::x_vel));                       // 00D272 move.l #$00080000,14(a1)
    TR_RTS();                                                               // 00D27A rts
  }
  op_move_l(Imm(static_cast<uint32_t>(-static_cast<int32_t>(BOUNCE_SPEED))), Fld(1, obj::x_vel));  // 00D27C move.l #$FFF80000,14(a1)
  TR_RTS();                                                                 // 00D284 rts
}

VXM_ROUTINE(0x00D286, player_state_dash_bounce) {
  PLAYER_STEP(dash_frame(0x00D286, 16, rom::PLAYER_DASH_BOX_BOUNCE));       // 00D286 dash frame, power 16
  op_tst_l(Dn(7));                                                          // 00D2A6 tst.l d7
  if (!br(CC_PL)) {                                                         // 00D2A8 bpl.s $00D2CE
    TR_BSR_W(0x00D2AA, at::player_bounce_x);                                // 00D2AA bsr.w player_bounce_x
    TR_JSR_L(0x00D2AE, at::player_face_from_velocity);                      // 00D2AE jsr player_face_from_velocity
    TR_JSR_L(0x00D2B4, at::player_set_state_9);                             // 00D2B4 jsr player_set_state_9
    op_tst_l(Fld(1, obj::x_vel));                                           // 00D2BA tst.l 14(a1)
    if (!br(CC_MI)) {                                                       // 00D2BE bmi.s $00D2C8
      op_move_w(Imm(2), Fld(1, obj::aux_mode));                             // 00D2C0 move.w #2,126(a1)
      bra();                                                                // 00D2C6 bra.s $00D2CE
    } else {
      op_move_w(Imm(1), Fld(1, obj::aux_mode));                             // 00D2C8 move.w #1,126(a1)
    }
  }
  TR_JSR_L(0x00D2CE, at::player_probe_all);                                 // 00D2CE jsr player_probe_all
  if (wall_ahead()) {                                                       // 00D2D4 wall on the side of motion
    TR_BSR_W(0x00D314, at::player_bounce_x);                                // 00D314 bsr.w player_bounce_x
    TR_JSR_L(0x00D318, at::player_face_from_velocity);                      // 00D318 jsr player_face_from_velocity
    op_tst_w(Fld(1, obj::y_vel));                                           // 00D31E tst.w 18(a1)
    if (!br(CC_MI)) {                                                       // 00D322 bmi.s $00D32E
      op_move_l(Imm(ANIM_WALL_FALLING), Fld(1, obj::anim_script));          // 00D324 move.l #$00FDD2,34(a1)
      bra();                                                                // 00D32C bra.s $00D336
    } else {
      op_move_l(Imm(ANIM_WALL_RISING), Fld(1, obj::anim_script));           // 00D32E move.l #$00FDAE,34(a1)
    }
    TR_JSR_L(0x00D336, at::player_restart_animation);                       // 00D336 jsr player_restart_animation
  }
  op_tst_w(Fld(1, obj::y_vel));                                             // 00D33C tst.w 18(a1)
  if (!br(CC_PL)) {                                                         // 00D340 bpl.s $00D372
    bool hit = hard_class(ram::sensor0_terrain_class, false);               // 00D342 class 1 or 6 at the head / beq.s $00D35E
    if (!hit) {
      op_tst_w(AbsL(CONTACT_TOP));                                          // 00D356 tst.w ($FF390C).l
      hit = !br(CC_EQ);                                                     // 00D35C beq.s $00D398
    }
    if (hit) {
      TR_BSR_W(0x00D35E, at::player_bounce_y);                              // 00D35E bsr.w player_bounce_y
      op_move_l(Imm(ANIM_CEILING), Fld(1, obj::anim_script));               // 00D362 move.l #$00FDC0,34(a1)
      TR_JSR_L(0x00D36A, at::player_restart_animation);                     // 00D36A jsr player_restart_animation
      bra();                                                                // 00D370 bra.s $00D398
    }
  } else if (hard_class(ram::sensor3_terrain_class, true)) {                // 00D372 class 1 or 6 at the feet / bne.s $00D398
    TR_BSR_W(0x00D386, at::player_bounce_y);                                // 00D386 bsr.w player_bounce_y
    op_move_l(Imm(ANIM_FLOOR), Fld(1, obj::anim_script));                   // 00D38A move.l #$00FDE4,34(a1)
    TR_JSR_L(0x00D392, at::player_restart_animation);                       // 00D392 jsr player_restart_animation
  }
  op_tst_w(Fld(1, obj::charge));                                            // 00D398 tst.w 92(a1)
  if (!br(CC_LE)) {                                                         // 00D39C ble.s $00D3A0
    TR_RTS();                                                               // 00D39E rts
  }
  TR_JSR_L(0x00D3A0, at::player_terrain_step);                              // 00D3A0 jsr player_terrain_step
  TR_JSR_L(0x00D3A6, at::player_sensor3_tile_action);                       // 00D3A6 jsr player_sensor3_tile_action
  TR_JSR_L(0x00D3AC, at::player_set_state_22);                              // 00D3AC jsr player_set_state_22
  PLAYER_STEP(terrain_table_abs(0x00D3B2, rom::PLAYER_AIR_TERRAIN_TABLE, ram::terrain_result));  // 00D3B2 air terrain table
  dash_end_velocities();                                                    // 00D3C8 charge 0, velocities reduced
  TR_RTS();                                                                 // 00D3DC rts
}

VXM_ROUTINE(0x00D400, player_state_dash_up) {
  PLAYER_STEP(dash_frame(0x00D400, 32, rom::PLAYER_DASH_BOX_UP));           // 00D400 dash frame, power 32
  op_tst_l(Dn(7));                                                          // 00D420 tst.l d7
  if (!br(CC_PL)) {                                                         // 00D422 bpl.s $00D42E
    op_clr_l(Fld(1, obj::y_vel));                                           // 00D424 clr.l 18(a1)
    TR_JSR_L(0x00D428, at::player_set_state_9);                             // 00D428 jsr player_set_state_9
  }
  TR_JSR_L(0x00D42E, at::player_probe_0);                                   // 00D42E jsr player_probe_0
  TR_JSR_L(0x00D434, at::player_probe_3);                                   // 00D434 jsr player_probe_3
  bool ceiling = hard_class(ram::sensor0_terrain_class, false);             // 00D43A class 1 or 6 at the head / beq.s $00D456
  if (!ceiling) {
    op_tst_w(AbsL(CONTACT_TOP));                                            // 00D44E tst.w ($FF390C).l
    ceiling = !br(CC_EQ);                                                   // 00D454 beq.s $00D460
  }
  if (ceiling) {
    op_clr_l(Fld(1, obj::y_vel));                                           // 00D456 clr.l 18(a1)
    op_clr_w(Fld(1, obj::charge));                                          // 00D45A clr.w 92(a1)
    bra();                                                                  // 00D45E bra.s $00D466
  } else {
    TR_JSR_L(0x00D460, at::player_terrain_x);                               // 00D460 jsr player_terrain_x
  }
  op_tst_w(Fld(1, obj::charge));                                            // 00D466 tst.w 92(a1)
  if (!br(CC_LE)) {                                                         // 00D46A ble.s $00D46E
    TR_RTS();                                                               // 00D46C rts
  }
  PLAYER_STEP(dash_end_on_feet(0x00D46E));                                  // 00D46E end of the dash on the feet
  TR_RTS();                                                                 // 00D4AA rts
}

VXM_ROUTINE(0x00D4BA, player_state_dash_side) {
  PLAYER_STEP(dash_frame(0x00D4BA, 32, rom::PLAYER_DASH_BOX_SIDE));         // 00D4BA dash frame, power 32
  op_tst_l(Dn(7));                                                          // 00D4DA tst.l d7
  if (!br(CC_PL)) {                                                         // 00D4DC bpl.s $00D4FE
    op_move_l(Imm(THROWN_UP), Fld(1, obj::y_vel));                          // 00D4DE move.l #$FFF80000,18(a1)
    undo_x_step();                                                          // 00D4E6 x -= x_vel
    TR_BSR_W(0x00D4EE, at::player_bounce_x_b);                              // 00D4EE bsr.w player_bounce_x_b
    TR_JSR_L(0x00D4F2, at::player_face_from_velocity);                      // 00D4F2 jsr player_face_from_velocity
    TR_JSR_L(0x00D4F8, at::player_set_state_9);                             // 00D4F8 jsr player_set_state_9
  }
  TR_JSR_L(0x00D4FE, at::player_probe_1);                                   // 00D4FE jsr player_probe_1
  TR_JSR_L(0x00D504, at::player_probe_2);                                   // 00D504 jsr player_probe_2
  if (wall_ahead()) {                                                       // 00D50A wall on the side of motion
    undo_x_step();                                                          // 00D54A x -= x_vel
    TR_BSR_W(0x00D552, at::player_bounce_x_b);                              // 00D552 bsr.w player_bounce_x_b
    TR_JSR_L(0x00D556, at::player_face_from_velocity);                      // 00D556 jsr player_face_from_velocity
  }
  TR_JSR_L(0x00D55C, at::player_terrain_y);                                 // 00D55C jsr player_terrain_y
  op_tst_w(Fld(1, obj::charge));                                            // 00D562 tst.w 92(a1)
  if (!br(CC_LE)) {                                                         // 00D566 ble.s $00D584
    if (hard_class(ram::sensor3_terrain_class, true)) {                     // 00D568 class 1 or 6 at the feet / bne.s $00D582
      TR_JSR_L(0x00D57C, at::player_probe_3_resolve);                       // 00D57C jsr player_probe_3_resolve
    }
    TR_RTS();                                                               // 00D582 rts
  }
  PLAYER_STEP(dash_end_on_feet(0x00D584));                                  // 00D584 end of the dash on the feet
  TR_RTS();                                                                 // 00D5C0 rts
}

VXM_ROUTINE(0x00D5D8, player_state_dash_down) {
  PLAYER_STEP(dash_frame(0x00D5D8, 32, rom::PLAYER_DASH_BOX_DOWN));         // 00D5D8 dash frame, power 32
  op_tst_l(Dn(7));                                                          // 00D5F8 tst.l d7
  if (!br(CC_PL)) {                                                         // 00D5FA bpl.s $00D60E
    op_move_l(Fld(1, obj::y_vel), Dn(0));                                   // 00D5FC move.l 18(a1),d0
    op_sub_l(Dn(0), Fld(1, obj::y));                                        // 00D600 sub.l d0,10(a1)
    op_neg_l(Fld(1, obj::y_vel));                                           // 00D604 neg.l 18(a1)
    TR_JSR_L(0x00D608, at::player_set_state_9);                             // 00D608 jsr player_set_state_9
  }
  TR_JSR_L(0x00D60E, at::player_probe_3);                                   // 00D60E jsr player_probe_3
  TR_JSR_L(0x00D614, at::player_terrain_x);                                 // 00D614 jsr player_terrain_x
  op_tst_w(Fld(1, obj::charge));                                            // 00D61A tst.w 92(a1)
  if (!br(CC_LE)) {                                                         // 00D61E ble.s $00D63A
    if (hard_class(ram::sensor3_terrain_class, true)) {                     // 00D620 class 1 or 6 at the feet / bne.s $00D638
      TR_BSR_W(0x00D634, at::player_dash_down_to_up);                       // 00D634 bsr.w player_dash_down_to_up
    }
    TR_RTS();                                                               // 00D638 rts
  }
  PLAYER_STEP(dash_end_on_feet(0x00D63A));                                  // 00D63A end of the dash on the feet
  TR_RTS();                                                                 // 00D676 rts
}

VXM_ROUTINE(0x00D686, player_dash_down_to_up) {
  TR_JSR_L(0x00D686, at::player_set_state_6);                               // 00D686 jsr player_set_state_6
  TR_RTS();                                                                 // 00D68C rts
}

VXM_ROUTINE(0x00D68E, player_state_dash_diagonal) {
  PLAYER_STEP(dash_frame(0x00D68E, 32, rom::PLAYER_DASH_BOX_SIDE));         // 00D68E dash frame, power 32
  op_tst_l(Dn(7));                                                          // 00D6AE tst.l d7
  if (!br(CC_PL)) {                                                         // 00D6B0 bpl.s $00D6D2
    op_move_l(Imm(THROWN_UP), Fld(1, obj::y_vel));                          // 00D6B2 move.l #$FFF80000,18(a1)
    undo_x_step();                                                          // 00D6BA x -= x_vel
    TR_BSR_W(0x00D6C2, at::player_bounce_x_b);                              // 00D6C2 bsr.w player_bounce_x_b
    TR_JSR_L(0x00D6C6, at::player_face_from_velocity);                      // 00D6C6 jsr player_face_from_velocity
    TR_JSR_L(0x00D6CC, at::player_set_state_9);                             // 00D6CC jsr player_set_state_9
  }
  TR_JSR_L(0x00D6D2, at::player_probe_all);                                 // 00D6D2 jsr player_probe_all
  TR_JSR_L(0x00D6D8, at::player_apply_gravity);                             // 00D6D8 jsr player_apply_gravity
  if (wall_ahead()) {                                                       // 00D6DE wall on the side of motion
    undo_x_step();                                                          // 00D71E x -= x_vel
    TR_BSR_W(0x00D726, at::player_bounce_x_b);                              // 00D726 bsr.w player_bounce_x_b
    TR_JSR_L(0x00D72A, at::player_face_from_velocity);                      // 00D72A jsr player_face_from_velocity
  }
  TR_JSR_L(0x00D730, at::player_probe_0_resolve);                           // 00D730 jsr player_probe_0_moving
  op_tst_w(Fld(1, obj::charge));                                            // 00D736 tst.w 92(a1)
  if (!br(CC_LE)) {                                                         // 00D73A ble.s $00D744
    TR_JSR_L(0x00D73C, at::player_probe_3_resolve_b);                       // 00D73C jsr player_probe_3_resolve_b
    TR_RTS();                                                               // 00D742 rts
  }
  TR_JSR_L(0x00D744, at::player_probe_3_resolve);                           // 00D744 jsr player_probe_3_resolve
  TR_JSR_L(0x00D74A, at::player_sensor3_tile_action);                       // 00D74A jsr player_sensor3_tile_action
  PLAYER_STEP(terrain_table_abs(0x00D750, rom::PLAYER_AIR_TERRAIN_TABLE, ram::sensor3_terrain_class));  // 00D750 air terrain table
  op_clr_w(Fld(1, obj::charge));                                            // 00D766 clr.w 92(a1)
  TR_RTS();                                                                 // 00D76A rts
}
