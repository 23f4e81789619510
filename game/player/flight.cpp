// The flight mode: the scripted take-off that leaps up to the right and loops
// round the top of the leap, then free eight-way flight under the pad and
// its eight-frame attack. No terrain holds the player in flight: only solid
// objects and the bounds do.
#include "game/common/game_common.h"

namespace {
constexpr uint32_t LEAP_ANIM = 0x00FD98;
constexpr uint32_t LOOP_ANIM = 0x00FE22;
}  // namespace

VXM_ROUTINE(0x00DA78, player_state_flight_take_off) {
  op_move_w(Fld(1, obj::substate), Dn(0));       // 00DA78 move.w 4(a1),d0
  bool setup = br(CC_EQ);                        // 00DA7C beq.s $00DA88
  if (!setup) {
    op_cmpi_w(1, Dn(0));                         // 00DA7E cmpi.w #1,d0
    if (!br(CC_EQ)) {                            // 00DA82 beq.s $00DABE
      bra();                                     // 00DA84 bra.w $00DB10
      // The loop round the top of the leap: each axis pulls back toward the
      // centre, harder one way than the other, so the loop drifts.
      op_move_w(Fld(1, obj::x), Dn(0));                // 00DB10 move.w 6(a1),d0
      op_cmp_w(Fld(1, obj::saved_x), Dn(0));           // 00DB14 cmp.w $52(a1),d0
      if (!br(CC_GE)) {                                // 00DB18 bge.s $00DB24
        op_addi_l(0x00006000, Fld(1, obj::x_vel));     // 00DB1A addi.l #$6000,$E(a1)
        bra();                                         // 00DB22 bra.s $00DB2C
      } else {
        op_subi_l(0x00005000, Fld(1, obj::x_vel));     // 00DB24 subi.l #$5000,$E(a1)
      }
      op_move_w(Fld(1, obj::y), Dn(0));                // 00DB2C move.w $A(a1),d0
      op_cmp_w(Fld(1, obj::saved_y), Dn(0));           // 00DB30 cmp.w $54(a1),d0
      if (!br(CC_GE)) {                                // 00DB34 bge.s $00DB40
        op_addi_l(0x00008000, Fld(1, obj::y_vel));     // 00DB36 addi.l #$8000,$12(a1)
        bra();                                         // 00DB3E bra.s $00DB48
      } else {
        op_subi_l(0x00006800, Fld(1, obj::y_vel));     // 00DB40 subi.l #$6800,$12(a1)
      }
      TR_JSR_L(0x00DB48, at::player_spawn_effect_b);   // 00DB48 jsr player_spawn_effect_b
      op_cmpi_w(78, Fld(1, obj::timer));               // 00DB4E cmpi.w #78,$50(a1)
      if (!br(CC_GE)) TR_RTS();                        // 00DB54 bge.s $00DB58 / 00DB56 rts
      TR_JSR_L(0x00DB58, at::player_set_state_18);     // 00DB58 jsr player_set_state_18
      op_move_w(Imm(56), Fld(1, obj::y_min));          // 00DB5E move.w #56,$72(a1)
      op_move_w(Imm(224), Fld(1, obj::y_max));         // 00DB64 move.w #224,$74(a1)
      op_move_w(Imm(0), Fld(1, obj::substate));        // 00DB6A move.w #0,4(a1)
      TR_RTS();                                        // 00DB70 rts
    }
  } else {
    op_clr_b(Fld(1, obj::facing));                     // 00DA88 clr.b $1A(a1)
    op_move_l(Imm(0x00030000), Fld(1, obj::x_vel));    // 00DA8C move.l #$30000,$E(a1)
    op_move_l(Imm(0xFFF70000), Fld(1, obj::y_vel));    // 00DA94 move.l #$FFF70000,$12(a1)
    op_move_l(Imm(LEAP_ANIM), Fld(1, obj::anim_script));  // 00DA9C move.l #$FD98,$22(a1)
    op_clr_w(Fld(1, obj::anim_timer));                 // 00DAA4 clr.w $1E(a1)
    op_clr_w(Fld(1, obj::anim_delay));                 // 00DAA8 clr.w $20(a1)
    op_clr_w(Fld(1, obj::timer));                      // 00DAAC clr.w $50(a1)
    op_move_w(Imm(31), Fld(1, obj::charge));           // 00DAB0 move.w #31,$5C(a1)
    op_addq_w(1, Fld(1, obj::substate));               // 00DAB6 addq.w #1,4(a1)
    op_clr_w(Fld(1, obj::timer));                      // 00DABA clr.w $50(a1)
  }
  // The leap, under its own gravity, charging as it goes.
  TR_JSR_L(0x00DABE, at::player_charge_fill);          // 00DABE jsr player_charge_fill
  op_addi_l(0x00006000, Fld(1, obj::y_vel));           // 00DAC4 addi.l #$6000,$12(a1)
  op_tst_l(Fld(1, obj::y_vel));                        // 00DACC tst.l $12(a1)
  if (!br(CC_PL)) TR_RTS();                            // 00DAD0 bpl.s $00DAD4 / 00DAD2 rts
  op_addq_w(1, Fld(1, obj::substate));                 // 00DAD4 addq.w #1,4(a1)
  op_clr_w(Fld(1, obj::timer));                        // 00DAD8 clr.w $50(a1)
  op_move_l(Imm(LOOP_ANIM), Fld(1, obj::anim_script)); // 00DADC move.l #$FE22,$22(a1)
  op_clr_w(Fld(1, obj::anim_timer));                   // 00DAE4 clr.w $1E(a1)
  op_clr_w(Fld(1, obj::anim_delay));                   // 00DAE8 clr.w $20(a1)
  op_move_l(Imm(0x00078000), Fld(1, obj::x_vel));      // 00DAEC move.l #$78000,$E(a1)
  op_move_l(Imm(0x00060000), Fld(1, obj::y_vel));      // 00DAF4 move.l #$60000,$12(a1)
  op_move_w(Fld(1, obj::x), Fld(1, obj::saved_x));     // 00DAFC move.w 6(a1),$52(a1)
  op_move_w(Fld(1, obj::y), Fld(1, obj::saved_y));     // 00DB02 move.w $A(a1),$54(a1)
  op_move_w(Imm(63), Fld(1, obj::charge));             // 00DB08 move.w #63,$5C(a1)
  TR_RTS();                                            // 00DB0E rts
}

VXM_ROUTINE(0x00DB72, player_state_flight) {
  TR_JSR_L(0x00DB72, at::player_solid_test);           // 00DB72 jsr player_solid_test
  TR_JSR_L(0x00DB78, at::player_solid_stop);           // 00DB78 jsr player_solid_stop
  TR_JSR_L(0x00DB7E, at::player_surface_splash);       // 00DB7E jsr player_surface_splash
  TR_BSR_W(0x00DB84, at::player_accel_x_from_pad_fast);  // 00DB84 bsr.w player_accel_x_from_pad_fast
  TR_BSR_W(0x00DB88, at::player_accel_y_from_pad_fast);  // 00DB88 bsr.w player_accel_y_from_pad_fast
  TR_BSR_W(0x00DB8C, at::player_decay_x_vel_fast);     // 00DB8C bsr.w player_decay_x_vel_fast
  TR_BSR_W(0x00DB90, at::player_decay_y_vel_fast);     // 00DB90 bsr.w player_decay_y_vel_fast
  op_btst(Imm(6), AbsW(ram::pad_pressed));             // 00DB94 btst #6,($FFB071).w
  if (!br(CC_EQ)) {                                    // 00DB9A beq.s $00DBAA
    TR_JSR_L(0x00DB9C, at::player_set_state_19);       // 00DB9C jsr player_set_state_19
    op_moveq(0, 2);                                    // 00DBA2 moveq #0,d2
    TR_JSR_L(0x00DBA4, at::player_place_attack_object_b);  // 00DBA4 jsr player_place_attack_object_b
  }
  TR_JSR_L(0x00DBAA, at::player_hurt_test_entry);      // 00DBAA jsr player_hurt_test_entry
  if (!br(CC_CC)) TR_JSR_L(0x00DBB2, at::player_knockback_keep_state);  // 00DBB0 bcc.s $00DBB8 / 00DBB2 jsr
  TR_JSR_L(0x00DBB8, at::player_clamp_y);              // 00DBB8 jsr player_clamp_y
  op_tst_w(Fld(1, obj::hp));                           // 00DBBE tst.w $40(a1)
  if (!br(CC_PL)) TR_JSR_L(0x00DBC4, at::player_set_state_35);  // 00DBC2 bpl.s $00DBCA / 00DBC4 jsr
  TR_RTS();                                            // 00DBCA rts
}

VXM_ROUTINE(0x00DBCC, player_state_flight_attack) {
  TR_JSR_L(0x00DBCC, at::player_solid_test);           // 00DBCC jsr player_solid_test
  TR_JSR_L(0x00DBD2, at::player_solid_stop);           // 00DBD2 jsr player_solid_stop
  TR_JSR_L(0x00DBD8, at::player_surface_splash);       // 00DBD8 jsr player_surface_splash
  TR_BSR_W(0x00DBDE, at::player_accel_x_from_pad_fast);  // 00DBDE bsr.w player_accel_x_from_pad_fast
  TR_BSR_W(0x00DBE2, at::player_accel_y_from_pad_fast);  // 00DBE2 bsr.w player_accel_y_from_pad_fast
  TR_BSR_W(0x00DBE6, at::player_decay_x_vel_fast);     // 00DBE6 bsr.w player_decay_x_vel_fast
  TR_BSR_W(0x00DBEA, at::player_decay_y_vel_fast);     // 00DBEA bsr.w player_decay_y_vel_fast
  op_move_w(Imm(4), Fld(1, obj::attack_power));        // 00DBEE move.w #4,$5E(a1)
  op_move_w(Fld(1, obj::attack_step), Dn(0));          // 00DBF4 move.w $60(a1),d0
  op_andi_w(7, Dn(0));                                 // 00DBF8 andi.w #7,d0
  op_lea(AbsL(rom::PLAYER_ATTACK_BOXES_FLIGHT), 0);    // 00DBFC lea ($00FAF4).l,a0
  TR_JSR_L(0x00DC02, at::player_attack_test_entry);    // 00DC02 jsr player_attack_test_entry
  op_addq_w(1, Fld(1, obj::attack_step));              // 00DC08 addq.w #1,$60(a1)
  op_move_w(Fld(1, obj::timer), Dn(0));                // 00DC0C move.w $50(a1),d0
  op_cmpi_w(7, Dn(0));                                 // 00DC10 cmpi.w #7,d0
  if (!br(CC_LE)) TR_JSR_L(0x00DC16, at::player_set_state_18);  // 00DC14 ble.s $00DC1C / 00DC16 jsr
  TR_JSR_L(0x00DC1C, at::player_hurt_test_entry);      // 00DC1C jsr player_hurt_test_entry
  if (!br(CC_CC)) TR_JSR_L(0x00DC24, at::player_knockback_keep_state);  // 00DC22 bcc.s $00DC2A / 00DC24 jsr
  TR_JSR_L(0x00DC2A, at::player_clamp_y);              // 00DC2A jsr player_clamp_y
  op_tst_w(Fld(1, obj::hp));                           // 00DC30 tst.w $40(a1)
  if (!br(CC_PL)) TR_JSR_L(0x00DC36, at::player_set_state_35);  // 00DC34 bpl.s $00DC3C / 00DC36 jsr
  TR_RTS();                                            // 00DC3C rts
}
