// The player on a surface that terrain sensor 4 finds: standing (entered
// plain, or after a reversal or slow-down test), and moving along it.
#include "game/player/player_common.h"

using namespace player;

namespace {
constexpr uint32_t REVERSE_SPEED = 0x00030000;
constexpr uint32_t SLIDE_SPEED = 0x00008000;
// The end of the sensor-4 pad handlers: their surface table, the jump or
// the drop, the overcharge into state 29 and the hurt test (70 bytes).
bool sensor4_end(uint32_t pc, uint32_t table, uint32_t drop, uint32_t jump) {
  if (terrain_table(pc, table, ram::sensor4_result)) return true;         // +00 surface table
  if (jump_or_drop(pc + 0x10, drop, jump)) return true;                   // +10 jump or drop
  if (overcharge_29(pc + 0x2A)) return true;                              // +2A overcharge
  return hurt_knockback(pc + 0x38);                                       // +38 hurt test, knock-back
}
}  // namespace

VXM_ROUTINE(0x00CF00, player_sensor4_reverse) {
  op_tst_b(Fld(1, obj::facing));                                            // 00CF00 tst.b 26(a1)
  if (!br(CC_NE)) {                                                         // 00CF04 bne.s $00CF12
    op_cmpi_l(static_cast<uint32_t>(-static_cast<int32_t>(REVERSE_SPEED)), Fld(1, obj::x_vel));  // 00CF06 cmpi.l #$FFFD0000,14(a1)
    if (!br(CC_LE)) {                                                       // 00CF0E ble.s $00CF1C
      TR_BRA(at::player_sensor4_stand);                                     // 00CF10 bra.s $00CF56
    }
  } else {
    op_cmpi_l(REVERSE_SPEED, Fld(1, obj::x_vel));                           // 00CF12 cmpi.l #$00030000,14(a1)
    if (br(CC_LT)) TR_TAIL(at::player_sensor4_stand, 0);                    // 00CF1A blt.s $00CF56
  }
  TR_JSR_L(0x00CF1C, at::player_set_state_25);                              // 00CF1C jsr player_set_state_25
  TR_BRA(at::player_sensor4_stand);                                         // 00CF22 bra.w $00CF56
}

VXM_ROUTINE(0x00CF26, player_sensor4_slide) {
  PLAYER_STEP(solid_contact(0x00CF26));                                     // 00CF26 solid test and stop
  bool slow;
  op_btst(Imm(7), Fld(1, obj::x_vel));                                      // 00CF32 btst #7,14(a1)
  if (!br(CC_EQ)) {                                                         // 00CF38 beq.s $00CF46
    op_cmpi_l(static_cast<uint32_t>(-static_cast<int32_t>(SLIDE_SPEED)), Fld(1, obj::x_vel));  // 00CF3A cmpi.l #$FFFF8000,14(a1)
    slow = br(CC_GT);                                                       // 00CF42 bgt.s $00CF50
    if (!slow) TR_BRA(at::player_sensor4_stand);                            // 00CF44 bra.s $00CF56
  } else {
    op_cmpi_l(SLIDE_SPEED, Fld(1, obj::x_vel));                             // 00CF46 cmpi.l #$00008000,14(a1)
    if (br(CC_GE)) TR_TAIL(at::player_sensor4_stand, 0);                    // 00CF4E bge.s $00CF56
  }
  TR_JSR_L(0x00CF50, at::player_set_state_13);                              // 00CF50 jsr player_set_state_13
  TR_TAIL(at::player_sensor4_stand, 0);  // runs on into $00CF56
}

VXM_ROUTINE(0x00CF56, player_sensor4_stand) {
  PLAYER_STEP(update_charge(0x00CF56));                                     // 00CF56 jsr player_update_charge
  PLAYER_STEP(charged_move(0x00CF5C, true));                                // 00CF5C charged move on a release
  PLAYER_STEP(sensor4_step(0x00CF78));                                      // 00CF78 sensor 4 probe, resolve, tile action
  pad_mask_q(PAD_LEFT_RIGHT);                                               // 00CF8A moveq #$0C,d0 / and.b ($FFB070).w,d0
  if (!br(CC_EQ)) {                                                         // 00CF90 beq.s $00CF96
    TR_BSR_W(0x00CF92, at::player_sensor4_to_state_14);                     // 00CF92 bsr.w player_sensor4_to_state_14
  }
  op_btst(Imm(PAD_ATTACK), AbsW(ram::pad_pressed));                         // 00CF96 btst #6,($FFB071).w
  if (!br(CC_EQ)) {                                                         // 00CF9C beq.s $00CFA0
    TR_BSR_S(0x00CF9E, at::player_sensor4_to_attack);                       // 00CF9E bsr.s player_sensor4_to_attack
  }
  PLAYER_STEP(sensor4_end(0x00CFA0, rom::PLAYER_SENSOR4_TABLE, at::player_sensor4_to_state_21, at::player_sensor4_to_jump));  // 00CFA0 surface table, jump or drop, overcharge, hurt
  TR_RTS();                                                                 // 00CFE6 rts
}

VXM_ROUTINE(0x00CFE8, player_sensor4_to_state_14) {
  TR_JSR_L(0x00CFE8, at::player_set_state_14);                              // 00CFE8 jsr player_set_state_14
  TR_RTS();                                                                 // 00CFEE rts
}

VXM_ROUTINE(0x00CFF0, player_sensor4_to_jump) {
  TR_JSR_L(0x00CFF0, at::player_launch_up);                                 // 00CFF0 jsr player_launch_up
  TR_RTS();                                                                 // 00CFF6 rts
}

VXM_ROUTINE(0x00CFF8, player_sensor4_to_attack) {
  TR_JSR_L(0x00CFF8, at::player_set_state_24);                              // 00CFF8 jsr player_set_state_24
  op_moveq(-8, 2);                                                          // 00CFFE moveq #-8,d2
  TR_JSR_L(0x00D000, at::player_place_attack_object);                       // 00D000 jsr player_place_attack_object
  TR_RTS();                                                                 // 00D006 rts
}

VXM_ROUTINE(0x00D008, player_sensor4_to_state_21) {
  TR_JSR_L(0x00D008, at::player_set_state_21);                              // 00D008 jsr player_set_state_21
  TR_RTS();                                                                 // 00D00E rts
}

VXM_ROUTINE(0x00D01E, player_sensor4_terrain_state_3) {
  TR_JSR_L(0x00D01E, at::player_set_state_3);                               // 00D01E jsr player_set_state_3
  TR_RTS();                                                                 // 00D024 rts
}

VXM_ROUTINE(0x00D026, player_sensor4_terrain_none_1) {
  TR_RTS();                                                                 // 00D026 rts
}

VXM_ROUTINE(0x00D028, player_sensor4_terrain_none_2) {
  TR_RTS();                                                                 // 00D028 rts
}

VXM_ROUTINE(0x00D02A, player_sensor4_terrain_none_3) {
  TR_RTS();                                                                 // 00D02A rts
}

VXM_ROUTINE(0x00D02C, player_sensor4_terrain_none_4) {
  TR_RTS();                                                                 // 00D02C rts
}

VXM_ROUTINE(0x00D02E, player_sensor4_terrain_none_5) {
  TR_RTS();                                                                 // 00D02E rts
}

VXM_ROUTINE(0x00D030, player_sensor4_terrain_none_6) {
  TR_RTS();                                                                 // 00D030 rts
}

VXM_ROUTINE(0x00D0BA, player_sensor4_move) {
  PLAYER_STEP(solid_contact(0x00D0BA));                                     // 00D0BA solid test and stop
  PLAYER_STEP(update_charge(0x00D0C6));                                     // 00D0C6 jsr player_update_charge
  PLAYER_STEP(charged_move(0x00D0CC, true));                                // 00D0CC charged move on a release
  PLAYER_STEP(sensor4_step(0x00D0E8));                                      // 00D0E8 sensor 4 probe, resolve, tile action
  pad_mask_q(PAD_LEFT_RIGHT);                                               // 00D0FA moveq #$0C,d0 / and.b ($FFB070).w,d0
  if (!br(CC_NE)) {                                                         // 00D100 bne.s $00D106
    TR_BSR_W(0x00D102, at::player_sensor4_move_to_state_13);                // 00D102 bsr.w player_sensor4_move_to_state_13
  }
  TR_JSR_L(0x00D106, at::player_accel_x_from_pad);                          // 00D106 jsr player_accel_x_from_pad
  TR_JSR_L(0x00D10C, at::player_face_from_pad);                             // 00D10C jsr player_face_from_pad
  op_btst(Imm(PAD_ATTACK), AbsW(ram::pad_pressed));                         // 00D112 btst #6,($FFB071).w
  if (!br(CC_EQ)) {                                                         // 00D118 beq.s $00D11E
    TR_BSR_W(0x00D11A, at::player_sensor4_move_to_attack);                  // 00D11A bsr.w player_sensor4_move_to_attack
  }
  PLAYER_STEP(sensor4_end(0x00D11E, rom::PLAYER_SENSOR4_MOVE_TABLE, at::player_sensor4_move_to_state_21, at::player_sensor4_move_to_jump));  // 00D11E surface table, jump or drop, overcharge, hurt
  TR_RTS();                                                                 // 00D164 rts
}

VXM_ROUTINE(0x00D166, player_sensor4_move_to_state_13) {
  TR_JSR_L(0x00D166, at::player_set_state_13);                              // 00D166 jsr player_set_state_13
  TR_RTS();                                                                 // 00D16C rts
}

VXM_ROUTINE(0x00D16E, player_sensor4_move_to_jump) {
  TR_JSR_L(0x00D16E, at::player_launch_up);                                 // 00D16E jsr player_launch_up
  TR_RTS();                                                                 // 00D174 rts
}

VXM_ROUTINE(0x00D176, player_sensor4_move_to_attack) {
  TR_JSR_L(0x00D176, at::player_set_state_24);                              // 00D176 jsr player_set_state_24
  op_moveq(-8, 2);                                                          // 00D17C moveq #-8,d2
  TR_JSR_L(0x00D17E, at::player_place_attack_object);                       // 00D17E jsr player_place_attack_object
  TR_RTS();                                                                 // 00D184 rts
}

VXM_ROUTINE(0x00D186, player_sensor4_move_to_state_21) {
  TR_JSR_L(0x00D186, at::player_set_state_21);                              // 00D186 jsr player_set_state_21
  TR_RTS();                                                                 // 00D18C rts
}

VXM_ROUTINE(0x00D19C, player_sensor4_move_terrain_state_3) {
  TR_JSR_L(0x00D19C, at::player_set_state_3);                               // 00D19C jsr player_set_state_3
  TR_RTS();                                                                 // 00D1A2 rts
}

VXM_ROUTINE(0x00D1A4, player_sensor4_move_terrain_none_1) {
  TR_RTS();                                                                 // 00D1A4 rts
}

VXM_ROUTINE(0x00D1A6, player_sensor4_move_terrain_none_2) {
  TR_RTS();                                                                 // 00D1A6 rts
}

VXM_ROUTINE(0x00D1A8, player_sensor4_move_terrain_none_3) {
  TR_RTS();                                                                 // 00D1A8 rts
}

VXM_ROUTINE(0x00D1AA, player_sensor4_move_terrain_none_4) {
  TR_RTS();                                                                 // 00D1AA rts
}

VXM_ROUTINE(0x00D1AC, player_sensor4_move_terrain_none_5) {
  TR_RTS();                                                                 // 00D1AC rts
}

VXM_ROUTINE(0x00D1AE, player_sensor4_move_terrain_none_6) {
  TR_RTS();                                                                 // 00D1AE rts
}
