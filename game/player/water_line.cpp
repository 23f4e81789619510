// The player's states at and just below the water line: floating idle or
// moving at the line, swimming below it, the attacks there and the
// knock-back after a hit in the water. At the line the player is held 12
// pixels below it with no vertical speed; below it the buoyancy and the
// speed bound replace gravity.
#include "game/player/player_b.h"

VXM_ROUTINE(0x00DE4E, player_surface_idle) {
  TR_JSR_L(0x00DE4E, at::player_solid_test);     // 00DE4E jsr player_solid_test
  TR_JSR_L(0x00DE54, at::player_solid_stop);     // 00DE54 jsr player_solid_stop
  TR_JSR_L(0x00DE5A, at::player_update_charge);  // 00DE5A jsr player_update_charge
  if (player_charged_move_check(0x00DE60)) return;  // 00DE60-00DE7F charged move on a release
  player_surface_pin(0x00DE80);                  // 00DE80-00DE91 y = line + 12.0, y_vel = 0
  TR_JSR_L(0x00DE92, at::player_terrain_step);   // 00DE92 jsr player_terrain_step
  TR_JSR_L(0x00DE98, at::player_decay_x_vel);    // 00DE98 jsr player_decay_x_vel
  op_move_b(AbsW(ram::pad_held), Dn(0));         // 00DE9E move.b ($FFB070).w,d0
  op_andi_b(0x0C, Dn(0));                        // 00DEA2 andi.b #$C,d0
  if (!br(CC_EQ)) TR_JSR_L(0x00DEA8, at::player_set_state_16);  // 00DEA6 beq.s $00DEAE / 00DEA8 jsr
  op_btst(Imm(6), AbsW(ram::pad_pressed));       // 00DEAE btst #6,($FFB071).w
  if (!br(CC_EQ)) {                              // 00DEB4 beq.s $00DEC2
    TR_JSR_L(0x00DEB6, at::player_set_state_32); // 00DEB6 jsr player_set_state_32
    TR_JSR_L(0x00DEBC, at::player_place_attack); // 00DEBC jsr player_place_attack
  }
  if (player_terrain_table_call(0x00DEC2, ram::terrain_result, rom::PLAYER_WATER_LANDING_TABLE))
    return;                                      // 00DEC2-00DED7 landing table
  player_surface_compare(0x00DED8);              // 00DED8-00DEE3 y - 12 against the line
  if (!br(CC_LE)) TR_JSR_L(0x00DEE6, at::player_set_state_31);  // 00DEE4 ble.s $00DEEC / 00DEE6 jsr
  op_btst(Imm(4), AbsW(ram::pad_pressed));       // 00DEEC btst #4,($FFB071).w
  if (!br(CC_EQ)) TR_JSR_L(0x00DEF4, at::player_launch_up);  // 00DEF2 beq.s $00DEFA / 00DEF4 jsr
  op_btst(Imm(1), AbsW(ram::pad_held));          // 00DEFA btst #1,($FFB070).w
  if (!br(CC_EQ)) {                              // 00DF00 beq.s $00DF12
    TR_BSR_W(0x00DF02, at::player_set_state_31); // 00DF02 bsr.w player_set_state_31
    op_moveq(2, 0);                              // 00DF06 moveq #2,d0
    op_swap(0);                                  // 00DF08 swap d0: the dive push, 2.0
    op_add_l(Dn(0), Fld(1, obj::y));             // 00DF0A add.l d0,$A(a1)
    op_move_l(Dn(0), Fld(1, obj::y_vel));        // 00DF0E move.l d0,$12(a1)
  }
  if (player_hurt_then(0x00DF12, at::player_knockback_34)) return;  // 00DF12-00DF1F hurt test
  TR_RTS();                                      // 00DF20 rts
}

VXM_ROUTINE(0x00DF22, player_surface_attack) {
  TR_JSR_L(0x00DF22, at::player_solid_test);     // 00DF22 jsr player_solid_test
  TR_JSR_L(0x00DF28, at::player_solid_stop);     // 00DF28 jsr player_solid_stop
  TR_JSR_L(0x00DF2E, at::player_update_charge);  // 00DF2E jsr player_update_charge
  player_surface_compare(0x00DF34);              // 00DF34-00DF3F y - 12 against the line
  if (!br(CC_LE)) {                              // 00DF40 ble.s $00DF4A
    TR_JSR_L(0x00DF42, at::player_set_state_31); // 00DF42 jsr player_set_state_31
    bra();                                       // 00DF48 bra.s $00DF5C
  } else {
    player_surface_pin(0x00DF4A);                // 00DF4A-00DF5B y = line + 12.0, y_vel = 0
  }
  TR_JSR_L(0x00DF5C, at::player_terrain_step);   // 00DF5C jsr player_terrain_step
  TR_JSR_L(0x00DF62, at::player_decay_x_vel);    // 00DF62 jsr player_decay_x_vel
  op_move_w(Imm(4), Fld(1, obj::attack_power));  // 00DF68 move.w #4,$5E(a1)
  op_move_w(Fld(1, obj::attack_step), Dn(0));    // 00DF6E move.w $60(a1),d0
  op_andi_w(7, Dn(0));                           // 00DF72 andi.w #7,d0
  op_lea(PcRel(rom::PLAYER_ATTACK_BOXES_GROUND), 0);  // 00DF76 lea $00FAB4(pc),a0
  TR_JSR_L(0x00DF7A, at::player_attack_test_entry);   // 00DF7A jsr player_attack_test_entry
  op_addq_w(1, Fld(1, obj::attack_step));        // 00DF80 addq.w #1,$60(a1)
  op_cmpi_w(7, Fld(1, obj::timer));              // 00DF84 cmpi.w #7,$50(a1)
  if (!br(CC_LE)) TR_JSR_L(0x00DF8C, at::player_set_state_15);  // 00DF8A ble.s $00DF92 / 00DF8C jsr
  if (player_hurt_then(0x00DF92, at::player_knockback_34)) return;  // 00DF92-00DF9F hurt test
  TR_RTS();                                      // 00DFA0 rts
}

VXM_ROUTINE(0x00DFA2, player_underwater_swim) {
  TR_JSR_L(0x00DFA2, at::player_solid_test);     // 00DFA2 jsr player_solid_test
  TR_JSR_L(0x00DFA8, at::player_solid_stop);     // 00DFA8 jsr player_solid_stop
  TR_JSR_L(0x00DFAE, at::player_update_charge);  // 00DFAE jsr player_update_charge
  if (player_charged_move_check(0x00DFB4)) return;  // 00DFB4-00DFD3 charged move on a release
  TR_JSR_L(0x00DFD4, at::player_terrain_step);   // 00DFD4 jsr player_terrain_step
  player_surface_compare(0x00DFDA);              // 00DFDA-00DFE5 y - 12 against the line
  if (!br(CC_GT)) {                              // 00DFE6 bgt.s $00E002
    player_surface_pin(0x00DFE8);                // 00DFE8-00DFF9 caught at the line
    TR_JSR_L(0x00DFFA, at::player_set_state_15); // 00DFFA jsr player_set_state_15
    bra();                                       // 00E000 bra.s $00E00E
  } else {
    TR_JSR_L(0x00E002, at::player_rise);         // 00E002 jsr player_rise
    TR_JSR_L(0x00E008, at::player_limit_y_vel);  // 00E008 jsr player_limit_y_vel
  }
  TR_JSR_L(0x00E00E, at::player_decay_x_vel);    // 00E00E jsr player_decay_x_vel
  TR_JSR_L(0x00E014, at::player_accel_x_from_pad);  // 00E014 jsr player_accel_x_from_pad
  TR_JSR_L(0x00E01A, at::player_face_from_pad);  // 00E01A jsr player_face_from_pad
  op_btst(Imm(6), AbsW(ram::pad_pressed));       // 00E020 btst #6,($FFB071).w
  if (!br(CC_EQ)) {                              // 00E026 beq.s $00E036
    TR_JSR_L(0x00E028, at::player_set_state_33); // 00E028 jsr player_set_state_33
    op_moveq(-8, 2);                             // 00E02E moveq #-8,d2
    TR_JSR_L(0x00E030, at::player_place_attack_object);  // 00E030 jsr player_place_attack_object
  }
  if (player_terrain_table_call(0x00E036, ram::terrain_result, rom::PLAYER_WATER_LANDING_TABLE))
    return;                                      // 00E036-00E04B landing table
  op_btst(Imm(1), AbsW(ram::pad_held));          // 00E04C btst #1,($FFB070).w
  if (!br(CC_EQ)) op_addi_l(0x00006000, Fld(1, obj::y_vel));  // 00E052 beq.s $00E05C / 00E054 addi.l #$6000,$12(a1)
  if (player_hurt_then(0x00E05C, at::player_knockback_34)) return;  // 00E05C-00E069 hurt test
  TR_RTS();                                      // 00E06A rts
}

VXM_ROUTINE(0x00E06C, player_underwater_attack) {
  TR_JSR_L(0x00E06C, at::player_solid_test);     // 00E06C jsr player_solid_test
  TR_JSR_L(0x00E072, at::player_solid_stop);     // 00E072 jsr player_solid_stop
  TR_JSR_L(0x00E078, at::player_update_charge);  // 00E078 jsr player_update_charge
  TR_JSR_L(0x00E07E, at::player_terrain_step);   // 00E07E jsr player_terrain_step
  player_surface_compare(0x00E084);              // 00E084-00E08F y - 12 against the line
  if (!br(CC_GT)) {                              // 00E090 bgt.s $00E0AC
    player_surface_pin(0x00E092);                // 00E092-00E0A3 caught at the line
    TR_JSR_L(0x00E0A4, at::player_set_state_15); // 00E0A4 jsr player_set_state_15
    bra();                                       // 00E0AA bra.s $00E0B8
  } else {
    TR_JSR_L(0x00E0AC, at::player_rise);         // 00E0AC jsr player_rise
    TR_JSR_L(0x00E0B2, at::player_limit_y_vel);  // 00E0B2 jsr player_limit_y_vel
  }
  TR_JSR_L(0x00E0B8, at::player_decay_x_vel);    // 00E0B8 jsr player_decay_x_vel
  op_move_w(Imm(4), Fld(1, obj::attack_power));  // 00E0BE move.w #4,$5E(a1)
  op_move_w(Fld(1, obj::attack_step), Dn(0));    // 00E0C4 move.w $60(a1),d0
  op_andi_w(7, Dn(0));                           // 00E0C8 andi.w #7,d0
  op_lea(PcRel(rom::PLAYER_ATTACK_BOXES_GROUND), 0);  // 00E0CC lea $00FAB4(pc),a0
  TR_JSR_L(0x00E0D0, at::player_attack_test_entry);   // 00E0D0 jsr player_attack_test_entry
  op_addq_w(1, Fld(1, obj::attack_step));        // 00E0D6 addq.w #1,$60(a1)
  op_cmpi_w(7, Fld(1, obj::timer));              // 00E0DA cmpi.w #7,$50(a1)
  if (!br(CC_LE)) TR_JSR_L(0x00E0E2, at::player_set_state_31);  // 00E0E0 ble.s $00E0E8 / 00E0E2 jsr
  if (player_hurt_then(0x00E0E8, at::player_knockback_34)) return;  // 00E0E8-00E0F5 hurt test
  TR_RTS();                                      // 00E0F6 rts
}

VXM_ROUTINE(0x00E0F8, player_surface_move) {
  TR_JSR_L(0x00E0F8, at::player_solid_test);     // 00E0F8 jsr player_solid_test
  TR_JSR_L(0x00E0FE, at::player_solid_stop);     // 00E0FE jsr player_solid_stop
  TR_JSR_L(0x00E104, at::player_update_charge);  // 00E104 jsr player_update_charge
  if (player_charged_move_check(0x00E10A)) return;  // 00E10A-00E129 charged move on a release
  player_surface_pin(0x00E12A);                  // 00E12A-00E13B y = line + 12.0, y_vel = 0
  TR_JSR_L(0x00E13C, at::player_terrain_step);   // 00E13C jsr player_terrain_step
  TR_JSR_L(0x00E142, at::player_decay_x_vel);    // 00E142 jsr player_decay_x_vel
  op_move_b(AbsW(ram::pad_held), Dn(0));         // 00E148 move.b ($FFB070).w,d0
  op_andi_b(0x0C, Dn(0));                        // 00E14C andi.b #$C,d0
  if (!br(CC_NE)) TR_JSR_L(0x00E152, at::player_set_state_15);  // 00E150 bne.s $00E158 / 00E152 jsr
  TR_JSR_L(0x00E158, at::player_accel_x_from_pad);  // 00E158 jsr player_accel_x_from_pad
  TR_JSR_L(0x00E15E, at::player_face_from_pad);  // 00E15E jsr player_face_from_pad
  op_btst(Imm(6), AbsW(ram::pad_pressed));       // 00E164 btst #6,($FFB071).w
  if (!br(CC_EQ)) {                              // 00E16A beq.s $00E17A
    TR_JSR_L(0x00E16C, at::player_set_state_32); // 00E16C jsr player_set_state_32
    op_moveq(-8, 2);                             // 00E172 moveq #-8,d2
    TR_JSR_L(0x00E174, at::player_place_attack_object);  // 00E174 jsr player_place_attack_object
  }
  if (player_terrain_table_call(0x00E17A, ram::terrain_result, rom::PLAYER_WATER_LANDING_TABLE))
    return;                                      // 00E17A-00E18F landing table
  op_btst(Imm(4), AbsW(ram::pad_pressed));       // 00E190 btst #4,($FFB071).w
  if (!br(CC_EQ)) TR_JSR_L(0x00E198, at::player_launch_up);  // 00E196 beq.s $00E19E / 00E198 jsr
  op_btst(Imm(1), AbsW(ram::pad_held));          // 00E19E btst #1,($FFB070).w
  if (!br(CC_EQ)) {                              // 00E1A4 beq.s $00E1B6
    TR_BSR_W(0x00E1A6, at::player_set_state_31); // 00E1A6 bsr.w player_set_state_31
    op_moveq(2, 0);                              // 00E1AA moveq #2,d0
    op_swap(0);                                  // 00E1AC swap d0: the dive push, 2.0
    op_add_l(Dn(0), Fld(1, obj::y));             // 00E1AE add.l d0,$A(a1)
    op_move_l(Dn(0), Fld(1, obj::y_vel));        // 00E1B2 move.l d0,$12(a1)
  }
  if (player_hurt_then(0x00E1B6, at::player_knockback_34)) return;  // 00E1B6-00E1C3 hurt test
  TR_RTS();                                      // 00E1C4 rts
}

VXM_ROUTINE(0x00E1C6, player_water_knockback) {
  TR_JSR_L(0x00E1C6, at::player_solid_test);     // 00E1C6 jsr player_solid_test
  TR_JSR_L(0x00E1CC, at::player_solid_stop);     // 00E1CC jsr player_solid_stop
  TR_JSR_L(0x00E1D2, at::player_charge_drain);   // 00E1D2 jsr player_charge_drain
  TR_JSR_L(0x00E1D8, at::player_terrain_step);   // 00E1D8 jsr player_terrain_step
  player_surface_compare(0x00E1DE);              // 00E1DE-00E1E9 y - 12 against the line
  if (!br(CC_GT)) {                              // 00E1EA bgt.s $00E1F6
    op_move_l(Imm(0), Fld(1, obj::y_vel));       // 00E1EC move.l #0,$12(a1): held, not pinned
    bra();                                       // 00E1F4 bra.s $00E202
  } else {
    TR_JSR_L(0x00E1F6, at::player_rise);         // 00E1F6 jsr player_rise
    TR_JSR_L(0x00E1FC, at::player_limit_y_vel);  // 00E1FC jsr player_limit_y_vel
  }
  TR_JSR_L(0x00E202, at::player_decay_x_vel);    // 00E202 jsr player_decay_x_vel
  op_move_w(Fld(1, obj::timer), Dn(0));          // 00E208 move.w $50(a1),d0
  op_cmpi_w(36, Dn(0));                          // 00E20C cmpi.w #36,d0
  if (br(CC_LE)) TR_RTS();                       // 00E210 ble.s $00E22C
  op_move_b(Imm(0), Fld(1, obj::hidden));        // 00E212 move.b #0,$1C(a1)
  op_tst_w(Fld(1, obj::hp));                     // 00E218 tst.w $40(a1)
  if (!br(CC_PL)) {                              // 00E21C bpl.s $00E226
    TR_JSR_L(0x00E21E, at::player_set_state_35); // 00E21E jsr player_set_state_35
    bra();                                       // 00E224 bra.s $00E22C
  } else {
    TR_JSR_L(0x00E226, at::player_set_state_0);  // 00E226 jsr player_set_state_0
  }
  TR_RTS();                                      // 00E22C rts
}
