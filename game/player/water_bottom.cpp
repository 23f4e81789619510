// The player's states on the bottom and in the depths below the water line:
// standing and walking on the bottom, the ground attack there, sinking
// against the buoyancy and rising toward the line. Each state leaves for the
// next through its floor or landing table, the pad and the overcharge, and a
// hit always ends in the knock-back of state 5.
#include "game/player/player_b.h"

namespace {
constexpr uint32_t OVERCHARGE = 1800;  // frames at full charge

// Up, down, overcharge and hurt: the tail that the stand and walk handlers
// share word for word (66 bytes from pc, ending in RTS).
void bottom_tail(uint32_t pc) {
  static CallSite state_40;
  static CallSite state_31;
  static CallSite state_29;
  op_btst(Imm(0), AbsW(ram::pad_held));          // +00 btst #0,($FFB070).w
  if (!br(CC_EQ)) {                              // +06 beq.s +0E
    if (tr_jsr(state_40, pc + 0x08, at::player_set_state_40, pc + 0x0E, tr_cyc_jsr(EA_ABSL))) return;  // +08 jsr
  }
  op_btst(Imm(1), AbsW(ram::pad_held));          // +0E btst #1,($FFB070).w
  if (!br(CC_EQ)) {                              // +14 beq.s +24
    if (tr_jsr(state_31, pc + 0x16, at::player_set_state_31, pc + 0x1C, tr_cyc_jsr(EA_ABSL))) return;  // +16 jsr
    op_addi_l(0x00010000, Fld(1, obj::y));       // +1C addi.l #$10000,$A(a1): one pixel down
  }
  op_cmpi_w(OVERCHARGE, Fld(1, obj::charge_time));  // +24 cmpi.w #1800,$5A(a1)
  if (!br(CC_LT)) {                              // +2A blt.s +32
    if (tr_jsr(state_29, pc + 0x2C, at::player_set_state_29, pc + 0x32, tr_cyc_jsr(EA_ABSL))) return;  // +2C jsr
  }
  if (player_hurt_then(pc + 0x32, at::player_knockback_5)) return;  // +32 hurt test
  TR_RTS();                                      // +40 rts
}

// Steps from $00E4AA on of the sink handler: reached from its move entry and
// from the stray entry inside the push.
void sink_steps_from_e4aa() {
  TR_JSR_L(0x00E4AA, at::player_sensor3_tile_action);  // 00E4AA jsr player_sensor3_tile_action
  TR_JSR_L(0x00E4B0, at::player_rise);           // 00E4B0 jsr player_rise
  TR_JSR_L(0x00E4B6, at::player_decay_x_vel);    // 00E4B6 jsr player_decay_x_vel
  TR_JSR_L(0x00E4BC, at::player_accel_x_from_pad);  // 00E4BC jsr player_accel_x_from_pad
  TR_JSR_L(0x00E4C2, at::player_face_from_pad);  // 00E4C2 jsr player_face_from_pad
  op_btst(Imm(6), AbsW(ram::pad_pressed));       // 00E4C8 btst #6,($FFB071).w
  if (!br(CC_EQ)) TR_BSR_W(0x00E4D0, at::player_underwater_sink_to_attack);  // 00E4CE beq.s $00E4D4 / 00E4D0 bsr.w
  TR_TAIL(at::player_underwater_sink_land, 0);   // runs on into $00E4D4
}
}  // namespace

VXM_ROUTINE(0x00E22E, player_underwater_stand) {
  TR_JSR_L(0x00E22E, at::player_solid_test);     // 00E22E jsr player_solid_test
  TR_JSR_L(0x00E234, at::player_solid_stop);     // 00E234 jsr player_solid_stop
  TR_JSR_L(0x00E23A, at::player_update_charge);  // 00E23A jsr player_update_charge
  if (player_charged_move_check(0x00E240)) return;  // 00E240-00E25F charged move on a release
  TR_JSR_L(0x00E260, at::player_terrain_step);   // 00E260 jsr player_terrain_step
  TR_JSR_L(0x00E266, at::player_sensor3_tile_action);  // 00E266 jsr player_sensor3_tile_action
  op_move_b(AbsW(ram::pad_held), Dn(0));         // 00E26C move.b ($FFB070).w,d0
  op_andi_b(0x0C, Dn(0));                        // 00E270 andi.b #$C,d0
  if (!br(CC_EQ)) TR_JSR_L(0x00E276, at::player_set_state_38);  // 00E274 beq.s $00E27C / 00E276 jsr
  op_btst(Imm(6), AbsW(ram::pad_pressed));       // 00E27C btst #6,($FFB071).w
  if (!br(CC_EQ)) TR_BSR_S(0x00E284, at::player_underwater_stand_to_attack);  // 00E282 beq.s $00E286 / 00E284 bsr.s
  op_move_w(AbsL(ram::sensor3_terrain_class), Dn(2));  // 00E286 move.w ($FF3894).l,d2
  op_add_w(Dn(2), Dn(2));                        // 00E28C add.w d2,d2
  op_move_w(PcIdx(0x00E290, tr_ext(2, false, 0x56)), Dn(0));  // 00E28E move.w $00E2E6(pc,d2.w),d0
  TR_JSR_COMPUTED(0x00E292, rom::PLAYER_WATER_FLOOR_TABLE + tr_sx16(tr_d(0)), 0x00E296,
                  tr_cyc_jsr(EA_PCD8X));         // 00E292 jsr $00E2E6(pc,d0.w)
  TR_TAIL(at::player_underwater_stand_resume, 0);  // returns to $00E296
}

VXM_ROUTINE(0x00E296, player_underwater_stand_resume) {
  bottom_tail(0x00E296);                         // 00E296-00E2D7 up, down, overcharge, hurt
}

VXM_ROUTINE(0x00E2D8, player_underwater_stand_to_attack) {
  TR_JSR_L(0x00E2D8, at::player_set_state_37);   // 00E2D8 jsr player_set_state_37
  TR_JSR_L(0x00E2DE, at::player_place_attack);   // 00E2DE jsr player_place_attack
  TR_RTS();                                      // 00E2E4 rts
}

VXM_ROUTINE(0x00E2F4, player_water_floor_state_31) {
  TR_JSR_L(0x00E2F4, at::player_set_state_31);   // 00E2F4 jsr player_set_state_31
  TR_TAIL(at::player_water_floor_none, 0);       // runs on into the RTS at $00E2FA
}

VXM_ROUTINE(0x00E2FA, player_water_floor_none) {
  TR_RTS();                                      // 00E2FA rts
}

VXM_ROUTINE(0x00E2FE, player_underwater_ground_attack) {
  TR_JSR_L(0x00E2FE, at::player_solid_test);     // 00E2FE jsr player_solid_test
  TR_JSR_L(0x00E304, at::player_solid_stop);     // 00E304 jsr player_solid_stop
  TR_JSR_L(0x00E30A, at::player_update_charge);  // 00E30A jsr player_update_charge
  op_move_w(Imm(4), Fld(1, obj::attack_power));  // 00E310 move.w #4,$5E(a1)
  op_move_w(Fld(1, obj::attack_step), Dn(0));    // 00E316 move.w $60(a1),d0
  op_andi_w(7, Dn(0));                           // 00E31A andi.w #7,d0
  op_lea(AbsL(rom::PLAYER_ATTACK_BOXES_WATER_BOTTOM), 0);  // 00E31E lea ($00FA34).l,a0
  TR_JSR_L(0x00E324, at::player_attack_test_entry);  // 00E324 jsr player_attack_test_entry
  op_addq_w(1, Fld(1, obj::attack_step));        // 00E32A addq.w #1,$60(a1)
  TR_JSR_L(0x00E32E, at::player_terrain_step);   // 00E32E jsr player_terrain_step
  TR_JSR_L(0x00E334, at::player_sensor3_tile_action);  // 00E334 jsr player_sensor3_tile_action
  op_cmpi_w(7, Fld(1, obj::timer));              // 00E33A cmpi.w #7,$50(a1)
  if (!br(CC_LE)) TR_JSR_L(0x00E342, at::player_set_state_20);  // 00E340 ble.s $00E348 / 00E342 jsr
  TR_TAIL(at::player_underwater_ground_attack_floor, 0);  // runs on into $00E348
}

VXM_ROUTINE(0x00E348, player_underwater_ground_attack_floor) {
  if (player_terrain_table_call(0x00E348, ram::sensor3_terrain_class, rom::PLAYER_WATER_FLOOR_TABLE))
    return;                                      // 00E348-00E35D floor table
  op_cmpi_w(OVERCHARGE, Fld(1, obj::charge_time));  // 00E35E cmpi.w #1800,$5A(a1)
  if (!br(CC_LT)) TR_JSR_L(0x00E366, at::player_set_state_29);  // 00E364 blt.s $00E36C / 00E366 jsr
  TR_TAIL(at::player_underwater_ground_attack_hurt, 0);  // runs on into $00E36C
}

VXM_ROUTINE(0x00E36C, player_underwater_ground_attack_hurt) {
  TR_JSR_L(0x00E36C, at::player_hurt_test_full); // 00E36C jsr player_hurt_test_full
  if (!br(CC_CC)) TR_JSR_L(0x00E374, at::player_knockback_5);  // 00E372 bcc.s $00E37A / 00E374 jsr
  TR_TAIL(at::player_underwater_ground_attack_end, 0);  // runs on into $00E37A
}

VXM_ROUTINE(0x00E37A, player_underwater_ground_attack_end) {
  TR_RTS();                                      // 00E37A rts
}

VXM_ROUTINE(0x00E37C, player_underwater_walk) {
  TR_JSR_L(0x00E37C, at::player_solid_test);     // 00E37C jsr player_solid_test
  TR_JSR_L(0x00E382, at::player_solid_stop);     // 00E382 jsr player_solid_stop
  TR_JSR_L(0x00E388, at::player_update_charge);  // 00E388 jsr player_update_charge
  if (player_charged_move_check(0x00E38E)) return;  // 00E38E-00E3AD charged move on a release
  TR_JSR_L(0x00E3AE, at::player_terrain_step);   // 00E3AE jsr player_terrain_step
  TR_JSR_L(0x00E3B4, at::player_sensor3_tile_action);  // 00E3B4 jsr player_sensor3_tile_action
  op_move_b(AbsW(ram::pad_held), Dn(0));         // 00E3BA move.b ($FFB070).w,d0
  op_andi_b(0x0C, Dn(0));                        // 00E3BE andi.b #$C,d0
  if (!br(CC_NE)) TR_JSR_L(0x00E3C4, at::player_set_state_20);  // 00E3C2 bne.s $00E3CA / 00E3C4 jsr
  TR_JSR_L(0x00E3CA, at::player_accel_x_from_pad);  // 00E3CA jsr player_accel_x_from_pad
  TR_JSR_L(0x00E3D0, at::player_face_from_pad);  // 00E3D0 jsr player_face_from_pad
  TR_TAIL(at::player_underwater_walk_resume, 0); // runs on into $00E3D6
}

VXM_ROUTINE(0x00E3D6, player_underwater_walk_resume) {
  op_btst(Imm(6), AbsW(ram::pad_pressed));       // 00E3D6 btst #6,($FFB071).w
  if (!br(CC_EQ)) TR_BSR_W(0x00E3DE, at::player_underwater_walk_to_attack);  // 00E3DC beq.s $00E3E2 / 00E3DE bsr.w
  if (player_terrain_table_call(0x00E3E2, ram::sensor3_terrain_class, rom::PLAYER_WATER_FLOOR_TABLE))
    return;                                      // 00E3E2-00E3F7 floor table
  bottom_tail(0x00E3F8);                         // 00E3F8-00E439 up, down, overcharge, hurt
}

VXM_ROUTINE(0x00E43A, player_underwater_walk_to_attack) {
  TR_JSR_L(0x00E43A, at::player_set_state_37);   // 00E43A jsr player_set_state_37
  op_moveq(-8, 2);                               // 00E440 moveq #-8,d2
  TR_JSR_L(0x00E442, at::player_place_attack_object);  // 00E442 jsr player_place_attack_object
  TR_RTS();                                      // 00E448 rts
}

VXM_ROUTINE(0x00E44A, player_underwater_sink) {
  TR_JSR_L(0x00E44A, at::player_solid_test);     // 00E44A jsr player_solid_test
  TR_JSR_L(0x00E450, at::player_solid_stop);     // 00E450 jsr player_solid_stop
  TR_JSR_L(0x00E456, at::player_update_charge);  // 00E456 jsr player_update_charge
  if (player_charged_move_check(0x00E45C)) return;  // 00E45C-00E47B charged move on a release
  op_tst_w(Fld(1, obj::y_vel));                  // 00E47C tst.w $12(a1): the integer word
  if (!br(CC_PL)) TR_JSR_L(0x00E482, at::player_set_state_31);  // 00E480 bpl.s $00E488 / 00E482 jsr
  op_cmpi_w(32, Fld(1, obj::timer));             // 00E488 cmpi.w #32,$50(a1)
  if (!br(CC_GT)) {                              // 00E48E bgt.w $00E4A4
    op_btst(Imm(4), AbsW(ram::pad_held));        // 00E492 btst #4,($FFB070).w
    if (!br(CC_EQ)) op_addi_l(0x00003000, Fld(1, obj::y_vel));  // 00E498 beq.w $00E4A4 / 00E49C addi.l #$3000,$12(a1)
  }
  TR_TAIL(at::player_underwater_sink_move, 0);   // runs on into $00E4A4
}

VXM_ROUTINE(0x00E49E, player_underwater_sink_misentry) {
  // Starts inside the push at $00E49C: its immediate and the next call decode
  // as three ORs of zero-extended bytes before the handler's own steps.
  op_ori_b(0x00, Dn(0));                         // 00E49E ori.b #$00,d0
  op_ori_b(0xB9, Ind(2));                        // 00E4A2 ori.b #$B9,(a2)
  op_ori_b(0x00, Dn(1));                         // 00E4A6 ori.b #$00,d1
  sink_steps_from_e4aa();
}

VXM_ROUTINE(0x00E4A4, player_underwater_sink_move) {
  TR_JSR_L(0x00E4A4, at::player_terrain_step);   // 00E4A4 jsr player_terrain_step
  sink_steps_from_e4aa();
}

VXM_ROUTINE(0x00E4D4, player_underwater_sink_land) {
  if (player_terrain_table_call(0x00E4D4, ram::terrain_result, rom::PLAYER_WATER_LANDING_TABLE))
    return;                                      // 00E4D4-00E4E9 landing table
  op_cmpi_w(OVERCHARGE, Fld(1, obj::charge_time));  // 00E4EA cmpi.w #1800,$5A(a1)
  if (!br(CC_LT)) TR_JSR_L(0x00E4F2, at::player_set_state_28);  // 00E4F0 blt.s $00E4F8 / 00E4F2 jsr
  TR_TAIL(at::player_underwater_sink_hurt, 0);   // runs on into $00E4F8
}

VXM_ROUTINE(0x00E4F8, player_underwater_sink_hurt) {
  TR_JSR_L(0x00E4F8, at::player_hurt_test_full); // 00E4F8 jsr player_hurt_test_full
  if (!br(CC_CC)) TR_JSR_L(0x00E500, at::player_knockback_5);  // 00E4FE bcc.s $00E506 / 00E500 jsr
  TR_TAIL(at::player_underwater_sink_end, 0);    // runs on into $00E506
}

VXM_ROUTINE(0x00E506, player_underwater_sink_end) {
  TR_RTS();                                      // 00E506 rts
}

VXM_ROUTINE(0x00E508, player_underwater_sink_to_attack) {
  TR_JSR_L(0x00E508, at::player_set_state_23);   // 00E508 jsr player_set_state_23
  TR_JSR_L(0x00E50E, at::player_place_attack);   // 00E50E jsr player_place_attack
  TR_RTS();                                      // 00E514 rts
}

VXM_ROUTINE(0x00E524, player_water_land_state_20) {
  TR_JSR_L(0x00E524, at::player_set_state_20);   // 00E524 jsr player_set_state_20
  TR_TAIL(at::player_water_land_none, 0);        // runs on into the RTS at $00E52A
}

VXM_ROUTINE(0x00E52A, player_water_land_none) {
  TR_RTS();                                      // 00E52A rts
}

VXM_ROUTINE(0x00E52C, player_underwater_rise) {
  TR_JSR_L(0x00E52C, at::player_solid_test);     // 00E52C jsr player_solid_test
  TR_JSR_L(0x00E532, at::player_solid_stop);     // 00E532 jsr player_solid_stop
  TR_JSR_L(0x00E538, at::player_update_charge);  // 00E538 jsr player_update_charge
  if (player_charged_move_check(0x00E53E)) return;  // 00E53E-00E55D charged move on a release
  TR_JSR_L(0x00E55E, at::player_terrain_x);      // 00E55E jsr player_terrain_x
  op_move_w(Fld(1, obj::saved_y), Dn(0));        // 00E564 move.w $54(a1),d0
  op_sub_w(Fld(1, obj::y), Dn(0));               // 00E568 sub.w $A(a1),d0
  op_cmpi_w(32, Dn(0));                          // 00E56C cmpi.w #32,d0
  if (!br(CC_LE)) TR_JSR_L(0x00E572, at::player_set_state_31);  // 00E570 ble.s $00E578 / 00E572 jsr
  TR_JSR_L(0x00E578, at::player_rise);           // 00E578 jsr player_rise
  TR_JSR_L(0x00E57E, at::player_limit_y_vel);    // 00E57E jsr player_limit_y_vel
  TR_JSR_L(0x00E584, at::player_decay_x_vel);    // 00E584 jsr player_decay_x_vel
  TR_JSR_L(0x00E58A, at::player_accel_x_from_pad);  // 00E58A jsr player_accel_x_from_pad
  TR_JSR_L(0x00E590, at::player_face_from_pad);  // 00E590 jsr player_face_from_pad
  op_btst(Imm(6), AbsW(ram::pad_pressed));       // 00E596 btst #6,($FFB071).w
  if (!br(CC_EQ)) TR_BSR_W(0x00E59E, at::player_underwater_sink_to_attack);  // 00E59C beq.s $00E5A2 / 00E59E bsr.w
  op_cmpi_w(OVERCHARGE, Fld(1, obj::charge_time));  // 00E5A2 cmpi.w #1800,$5A(a1)
  if (!br(CC_LT)) TR_JSR_L(0x00E5AA, at::player_set_state_28);  // 00E5A8 blt.s $00E5B0 / 00E5AA jsr
  if (player_hurt_then(0x00E5B0, at::player_knockback_5)) return;  // 00E5B0-00E5BD hurt test
  TR_RTS();                                      // 00E5BE rts
}
