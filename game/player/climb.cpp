// Holding on and climbing: the player moves only up and down, sideways speed
// is cleared every frame and the vertical speed decays without gravity.
// Left lets go, the jump bit jumps off to the right, the attack bit attacks
// with a push to the right, and the floor table can put the player on its
// feet.
#include "game/player/player_b.h"

namespace {
constexpr uint32_t OVERCHARGE = 1800;  // frames at full charge
}  // namespace

VXM_ROUTINE(0x00E5C0, player_climb_hold) {
  TR_JSR_L(0x00E5C0, at::player_solid_test);     // 00E5C0 jsr player_solid_test
  TR_JSR_L(0x00E5C6, at::player_solid_stop);     // 00E5C6 jsr player_solid_stop
  TR_JSR_L(0x00E5CC, at::player_update_charge);  // 00E5CC jsr player_update_charge
  if (player_charged_move_check(0x00E5D2)) return;  // 00E5D2-00E5F1 charged move on a release
  TR_JSR_L(0x00E5F2, at::player_terrain_step);   // 00E5F2 jsr player_terrain_step
  op_clr_l(Fld(1, obj::x_vel));                  // 00E5F8 clr.l $E(a1)
  TR_JSR_L(0x00E5FC, at::player_decay_y_vel);    // 00E5FC jsr player_decay_y_vel
  op_move_b(AbsW(ram::pad_held), Dn(0));         // 00E602 move.b ($FFB070).w,d0
  op_andi_b(0x03, Dn(0));                        // 00E606 andi.b #3,d0
  if (!br(CC_EQ)) TR_BSR_W(0x00E60C, at::player_set_state_42);  // 00E60A beq.s $00E610 / 00E60C bsr.w
  op_btst(Imm(2), AbsW(ram::pad_pressed));       // 00E610 btst #2,($FFB071).w
  if (!br(CC_EQ)) TR_JSR_L(0x00E618, at::player_set_state_3);  // 00E616 beq.s $00E61E / 00E618 jsr
  op_btst(Imm(6), AbsW(ram::pad_pressed));       // 00E61E btst #6,($FFB071).w
  if (!br(CC_EQ)) TR_JSR_L(0x00E626, at::player_attack_push);  // 00E624 beq.s $00E62C / 00E626 jsr
  if (player_terrain_table_call(0x00E62C, ram::sensor3_terrain_class, rom::PLAYER_CLIMB_FLOOR_TABLE))
    return;                                      // 00E62C-00E641 floor table
  op_btst(Imm(4), AbsW(ram::pad_pressed));       // 00E642 btst #4,($FFB071).w
  if (!br(CC_EQ)) TR_BSR_W(0x00E64A, at::player_climb_jump_off);  // 00E648 beq.s $00E64E / 00E64A bsr.w
  op_cmpi_w(OVERCHARGE, Fld(1, obj::charge_time));  // 00E64E cmpi.w #1800,$5A(a1)
  if (!br(CC_LT)) TR_JSR_L(0x00E656, at::player_set_state_28);  // 00E654 blt.s $00E65C / 00E656 jsr
  if (player_hurt_then(0x00E65C, at::player_knockback_5)) return;  // 00E65C-00E669 hurt test
  TR_RTS();                                      // 00E66A rts
}

VXM_ROUTINE(0x00E66C, player_climb_jump_off) {
  TR_JSR_L(0x00E66C, at::player_set_state_2);    // 00E66C jsr player_set_state_2
  op_move_l(Imm(0x00054000), Fld(1, obj::x_vel));  // 00E672 move.l #$54000,$E(a1): right, whatever the facing
  op_clr_l(Fld(1, obj::y_vel));                  // 00E67A clr.l $12(a1)
  op_btst(Imm(0), AbsW(ram::pad_held));          // 00E67E btst #0,($FFB070).w
  if (!br(CC_EQ)) {                              // 00E684 beq.s $00E692
    op_move_l(Imm(0xFFFC0000), Fld(1, obj::y_vel));  // 00E686 move.l #$FFFC0000,$12(a1)
    bra();                                       // 00E68E bra.w $00E6A2
    TR_RTS();                                    // 00E6A2 rts
  }
  op_btst(Imm(1), AbsW(ram::pad_held));          // 00E692 btst #1,($FFB070).w
  if (!br(CC_EQ)) op_move_l(Imm(0x00040000), Fld(1, obj::y_vel));  // 00E698 beq.s $00E6A2 / 00E69A move.l #$40000,$12(a1)
  TR_RTS();                                      // 00E6A2 rts
}

VXM_ROUTINE(0x00E6A4, player_climb_move) {
  TR_JSR_L(0x00E6A4, at::player_solid_test);     // 00E6A4 jsr player_solid_test
  TR_JSR_L(0x00E6AA, at::player_solid_stop);     // 00E6AA jsr player_solid_stop
  TR_JSR_L(0x00E6B0, at::player_update_charge);  // 00E6B0 jsr player_update_charge
  if (player_charged_move_check(0x00E6B6)) return;  // 00E6B6-00E6D5 charged move on a release
  TR_JSR_L(0x00E6D6, at::player_terrain_step);   // 00E6D6 jsr player_terrain_step
  op_clr_l(Fld(1, obj::x_vel));                  // 00E6DC clr.l $E(a1)
  TR_JSR_L(0x00E6E0, at::player_decay_y_vel);    // 00E6E0 jsr player_decay_y_vel
  op_move_b(AbsW(ram::pad_held), Dn(0));         // 00E6E6 move.b ($FFB070).w,d0
  op_andi_b(0x03, Dn(0));                        // 00E6EA andi.b #3,d0
  if (!br(CC_NE)) TR_BSR_W(0x00E6F0, at::player_set_state_41);  // 00E6EE bne.s $00E6F4 / 00E6F0 bsr.w
  TR_JSR_L(0x00E6F4, at::player_accel_y_from_pad);  // 00E6F4 jsr player_accel_y_from_pad
  op_btst(Imm(2), AbsW(ram::pad_pressed));       // 00E6FA btst #2,($FFB071).w
  if (!br(CC_EQ)) TR_JSR_L(0x00E702, at::player_set_state_3);  // 00E700 beq.s $00E708 / 00E702 jsr
  op_btst(Imm(6), AbsW(ram::pad_pressed));       // 00E708 btst #6,($FFB071).w
  if (!br(CC_EQ)) TR_JSR_L(0x00E710, at::player_attack_push);  // 00E70E beq.s $00E716 / 00E710 jsr
  if (player_terrain_table_call(0x00E716, ram::sensor3_terrain_class, rom::PLAYER_CLIMB_FLOOR_TABLE))
    return;                                      // 00E716-00E72B floor table
  op_btst(Imm(4), AbsW(ram::pad_pressed));       // 00E72C btst #4,($FFB071).w
  if (!br(CC_EQ)) TR_BSR_W(0x00E734, at::player_climb_jump_off);  // 00E732 beq.s $00E738 / 00E734 bsr.w
  op_cmpi_w(OVERCHARGE, Fld(1, obj::charge_time));  // 00E738 cmpi.w #1800,$5A(a1)
  if (!br(CC_LT)) TR_JSR_L(0x00E740, at::player_set_state_29);  // 00E73E blt.s $00E746 / 00E740 jsr
  TR_JSR_L(0x00E746, at::player_hurt_test_full); // 00E746 jsr player_hurt_test_full
  if (!br(CC_CC)) {                              // 00E74C bcc.s $00E75A
    op_addi_w(32, Fld(1, obj::y));               // 00E74E addi.w #32,$A(a1)
    TR_JSR_L(0x00E754, at::player_knockback_5);  // 00E754 jsr player_knockback_5
  }
  TR_RTS();                                      // 00E75A rts
}

VXM_ROUTINE(0x00E76A, player_climb_floor_none) {
  TR_RTS();                                      // 00E76A rts
}
