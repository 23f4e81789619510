// The player without control of its own: flying back after a dash, coasting
// after losing its footing, overloaded by a charge held too long, knocked
// back by a hit, and dying.
#include "game/player/player_common.h"

using namespace player;

namespace {
constexpr uint32_t ANIM_STAND_AFTER_REBOUND = 0x00FBB6;
constexpr uint32_t ANIM_OVERCHARGE_FALLING = 0x00FEFA;
constexpr uint32_t ANIM_OVERCHARGE_HELD = 0x00FEFE;
constexpr uint32_t OVERCHARGE_FRAMES = 80;
constexpr uint32_t HURT_FRAMES = 36;
constexpr uint32_t DYING_FRAMES = 63;

// Gravity, or below the surface line the rise with its speed limit; exactly
// 12 pixels under the line neither (42 bytes).
bool vertical_force(uint32_t pc) {
  static CallSite rise, limit, gravity;
  op_tst_w(AbsW(ram::surface_level));                                    // +00 tst.w ($FFB3BE).w
  if (!br(CC_EQ)) {                                                      // +04 beq.s +24
    op_move_w(Fld(1, obj::y), Dn(0));                                    // +06 move.w 10(a1),d0
    op_subi_w(12, Dn(0));                                                // +0A subi.w #12,d0
    op_cmp_w(AbsW(ram::surface_level), Dn(0));                           // +0E cmp.w ($FFB3BE).w,d0
    if (br(CC_EQ)) return false;                                         // +12 beq.s +2A
    if (!br(CC_LT)) {                                                    // +14 blt.s +24
      if (jsr_l(rise, pc + 0x16, at::player_rise)) return true;          // +16 jsr player_rise
      if (jsr_l(limit, pc + 0x1C, at::player_limit_y_vel)) return true;  // +1C jsr player_limit_y_vel
      bra();                                                             // +22 bra.s +2A
      return false;
    }
  }
  return jsr_l(gravity, pc + 0x24, at::player_apply_gravity);           // +24 jsr player_apply_gravity
}

// The inline switch between the two overcharge states: state, animation,
// animation words; the timer runs on (22 bytes).
void overcharge_switch(uint32_t state, uint32_t script) {
  op_move_w(Imm(state), Fld(1, obj::state));                            // +00 move.w #state,2(a1)
  op_move_l(Imm(script), Fld(1, obj::anim_script));                     // +06 move.l #script,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                    // +0E clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                                    // +12 clr.w 32(a1)
}
// The end of an overcharge frame: past 80 frames the recovery setter, then
// the hurt test (28 bytes).
bool overcharge_end(uint32_t pc, uint32_t recovery) {
  static CallSite to_0, to_13;
  op_cmpi_w(OVERCHARGE_FRAMES, Fld(1, obj::timer));                     // +00 cmpi.w #80,80(a1)
  if (!br(CC_LE)) {                                                     // +06 ble.s +0E
    CallSite& site = recovery == at::player_set_state_0 ? to_0 : to_13;
    if (jsr_l(site, pc + 8, recovery)) return true;                     // +08 jsr recovery setter
  }
  return hurt_knockback(pc + 14);                                       // +0E hurt test, knock-back
}
}  // namespace

VXM_ROUTINE(0x00D7A8, player_state_rebound) {
  TR_JSR_L(0x00D7A8, at::player_solid_test);                                // 00D7A8 jsr player_solid_test
  op_subq_w(2, Fld(1, obj::charge));                                        // 00D7AE subq.w #2,92(a1)
  op_move_w(Imm(1), Fld(1, obj::attack_power));                             // 00D7B2 move.w #1,94(a1)
  op_lea(PcRel(rom::PLAYER_REBOUND_BOX), 0);                                // 00D7B8 lea $00FB54(pc),a0
  TR_JSR_L(0x00D7BC, at::player_attack_test);                               // 00D7BC jsr player_attack_test
  op_tst_l(Dn(7));                                                          // 00D7C2 tst.l d7
  if (!br(CC_PL)) {                                                         // 00D7C4 bpl.s $00D7D4
    op_move_l(Fld(1, obj::x_vel), Dn(0));                                   // 00D7C6 move.l 14(a1),d0
    op_sub_l(Dn(0), Fld(1, obj::x));                                        // 00D7CA sub.l d0,6(a1)
    op_neg_l(Fld(1, obj::x_vel));                                           // 00D7CE neg.l 14(a1)
    bra();                                                                  // 00D7D2 bra.s $00D7D8
  } else {
    TR_BSR_W(0x00D7D4, at::player_steer_by_aux_mode);                       // 00D7D4 bsr.w player_steer_by_aux_mode
  }
  TR_JSR_L(0x00D7D8, at::player_terrain_step_full);                         // 00D7D8 jsr player_terrain_step_full
  PLAYER_STEP(vertical_force(0x00D7DE));                                    // 00D7DE gravity or rise
  op_tst_w(Fld(1, obj::charge));                                            // 00D808 tst.w 92(a1)
  if (!br(CC_LE)) {                                                         // 00D80C ble.s $00D810
    TR_RTS();                                                               // 00D80E rts
  }
  TR_BSR_W(0x00D810, at::player_steer_by_aux_mode);                         // 00D810 bsr.w player_steer_by_aux_mode
  PLAYER_STEP(terrain_table(0x00D814, rom::PLAYER_REBOUND_TERRAIN_TABLE, ram::terrain_result));  // 00D814 rebound terrain table
  op_clr_w(Fld(1, obj::charge));                                            // 00D824 clr.w 92(a1)
  TR_RTS();                                                                 // 00D828 rts
}

VXM_ROUTINE(0x00D844, player_rebound_terrain_state_22) {
  TR_JSR_L(0x00D844, at::player_set_state_22);                              // 00D844 jsr player_set_state_22
  TR_RTS();                                                                 // 00D84A rts
}

VXM_ROUTINE(0x00D84C, player_rebound_terrain_state_0) {
  TR_JSR_L(0x00D84C, at::player_set_state_0);                               // 00D84C jsr player_set_state_0
  op_move_l(Imm(ANIM_STAND_AFTER_REBOUND), Fld(1, obj::anim_script));       // 00D852 move.l #$00FBB6,34(a1)
  TR_RTS();                                                                 // 00D85A rts
}

VXM_ROUTINE(0x00D85C, player_rebound_terrain_state_13) {
  TR_JSR_L(0x00D85C, at::player_set_state_13);                              // 00D85C jsr player_set_state_13
  TR_RTS();                                                                 // 00D862 rts
}

VXM_ROUTINE(0x00D864, player_rebound_terrain_none_1) {
  TR_RTS();                                                                 // 00D864 rts
}

VXM_ROUTINE(0x00D866, player_rebound_terrain_state_20) {
  TR_JSR_L(0x00D866, at::player_set_state_20);                              // 00D866 jsr player_set_state_20
  TR_RTS();                                                                 // 00D86C rts
}

VXM_ROUTINE(0x00D86E, player_rebound_terrain_none_2) {
  TR_RTS();                                                                 // 00D86E rts
}

VXM_ROUTINE(0x00D870, player_rebound_terrain_knockback) {
  TR_JSR_L(0x00D870, at::player_knockback_5);                               // 00D870 jsr player_knockback_5
  TR_RTS();                                                                 // 00D876 rts
}

VXM_ROUTINE(0x00D878, player_steer_by_aux_mode) {
  op_move_w(Fld(1, obj::aux_mode), Dn(0));                                  // 00D878 move.w 126(a1),d0
  if (br(CC_EQ)) TR_RTS();                                                  // 00D87C beq.s $00D898
  op_subq_w(1, Dn(0));                                                      // 00D87E subq.w #1,d0
  if (!br(CC_NE)) {                                                         // 00D880 bne.s $00D88E
    op_tst_l(Fld(1, obj::x_vel));                                           // 00D882 tst.l 14(a1)
    if (br(CC_MI)) TR_RTS();                                                // 00D886 bmi.s $00D898
    op_neg_l(Fld(1, obj::x_vel));                                           // 00D888 neg.l 14(a1)
    TR_RTS();                                                               // 00D88C rts
  }
  op_tst_l(Fld(1, obj::x_vel));                                             // 00D88E tst.l 14(a1)
  if (!br(CC_PL)) {                                                         // 00D892 bpl.s $00D898
    op_neg_l(Fld(1, obj::x_vel));                                           // 00D894 neg.l 14(a1)
  }
  TR_RTS();                                                                 // 00D898 rts
}

VXM_ROUTINE(0x00D89A, player_state_coast) {
  PLAYER_STEP(solid_contact(0x00D89A));                                     // 00D89A solid test and stop
  PLAYER_STEP(update_charge(0x00D8A6));                                     // 00D8A6 jsr player_update_charge
  PLAYER_STEP(charged_move(0x00D8AC, true));                                // 00D8AC charged move on a release
  PLAYER_STEP(terrain_step_full(0x00D8C8));                                 // 00D8C8 terrain step, tile action
  TR_JSR_L(0x00D8D4, at::player_apply_gravity);                             // 00D8D4 jsr player_apply_gravity
  PLAYER_STEP(terrain_table_abs(0x00D8DA, rom::PLAYER_AIR_TERRAIN_TABLE, ram::terrain_result));  // 00D8DA air terrain table
  TR_RTS();                                                                 // 00D8F0 rts
}

VXM_ROUTINE(0x00D8F6, player_state_overcharge) {
  PLAYER_STEP(solid_contact(0x00D8F6));                                     // 00D8F6 solid test and stop
  TR_JSR_L(0x00D902, at::player_charge_drain);                              // 00D902 jsr player_charge_drain
  PLAYER_STEP(terrain_step_full(0x00D908));                                 // 00D908 terrain step, tile action
  PLAYER_STEP(vertical_force(0x00D914));                                    // 00D914 gravity or rise
  op_move_w(AbsL(ram::terrain_result), Dn(2));                              // 00D93E move.w ($FF38F4).l,d2
  op_cmpi_b(2, Dn(2));                                                      // 00D944 cmpi.b #2,d2
  if (br(CC_NE)) TR_TAIL(at::player_overcharge_tail, 0);                    // 00D948 bne.s $00D96C
  overcharge_switch(29, ANIM_OVERCHARGE_HELD);                              // 00D94A into state 29, timer kept
  TR_BRA(at::player_overcharge_sensor4_tail);                               // 00D960 bra.s $00D9D0
}

VXM_ROUTINE(0x00D96C, player_overcharge_tail) {
  PLAYER_STEP(overcharge_end(0x00D96C, at::player_set_state_0));            // 00D96C recovery after 80 frames, hurt test
  TR_RTS();                                                                 // 00D988 rts
}

VXM_ROUTINE(0x00D98A, player_state_overcharge_sensor4) {
  PLAYER_STEP(solid_contact(0x00D98A));                                     // 00D98A solid test and stop
  TR_JSR_L(0x00D996, at::player_charge_drain);                              // 00D996 jsr player_charge_drain
  TR_JSR_L(0x00D99C, at::player_probe_4);                                   // 00D99C jsr player_probe_4
  TR_JSR_L(0x00D9A2, at::player_probe_4_resolve);                           // 00D9A2 jsr player_probe_4_resolve
  TR_JSR_L(0x00D9A8, at::player_sensor3_tile_action);                       // 00D9A8 jsr player_sensor3_tile_action
  op_cmpi_w(2, AbsL(ram::sensor4_result));                                  // 00D9AE cmpi.w #2,($FF38C4).l
  if (br(CC_EQ)) TR_TAIL(at::player_overcharge_sensor4_tail, 0);            // 00D9B6 beq.s $00D9D0
  overcharge_switch(28, ANIM_OVERCHARGE_FALLING);                           // 00D9B8 into state 28, timer kept
  TR_BRA(at::player_overcharge_tail);                                       // 00D9CE bra.s $00D96C
}

VXM_ROUTINE(0x00D9D0, player_overcharge_sensor4_tail) {
  PLAYER_STEP(overcharge_end(0x00D9D0, at::player_set_state_13));           // 00D9D0 recovery after 80 frames, hurt test
  TR_RTS();                                                                 // 00D9EC rts
}

VXM_ROUTINE(0x00D9EE, player_state_hurt) {
  PLAYER_STEP(solid_contact(0x00D9EE));                                     // 00D9EE solid test and stop
  TR_JSR_L(0x00D9FA, at::player_charge_drain);                              // 00D9FA jsr player_charge_drain
  PLAYER_STEP(terrain_step_full(0x00DA00));                                 // 00DA00 terrain step, tile action
  TR_JSR_L(0x00DA0C, at::player_apply_gravity);                             // 00DA0C jsr player_apply_gravity
  op_cmpi_w(HURT_FRAMES, Fld(1, obj::timer));                               // 00DA12 cmpi.w #36,80(a1)
  if (!br(CC_GT)) {                                                         // 00DA18 bgt.s $00DA1C
    TR_RTS();                                                               // 00DA1A rts
  }
  op_tst_w(Fld(1, obj::hp));                                                // 00DA1C tst.w 64(a1)
  if (!br(CC_MI)) {                                                         // 00DA20 bmi.s $00DA2A
    TR_JSR_L(0x00DA22, at::player_set_state_0);                             // 00DA22 jsr player_set_state_0
    TR_RTS();                                                               // 00DA28 rts
  }
  op_clr_b(Fld(1, obj::hidden));                                            // 00DA2A clr.b 28(a1)
  op_tst_w(AbsL(ram::sensor3_terrain_class));                               // 00DA2E tst.w ($FF3894).l
  if (!br(CC_EQ)) {                                                         // 00DA34 beq.s $00DA3E
    TR_JSR_L(0x00DA36, at::player_set_state_26);                            // 00DA36 jsr player_set_state_26
    TR_RTS();                                                               // 00DA3C rts
  }
  TR_JSR_L(0x00DA3E, at::player_set_state_35);                              // 00DA3E jsr player_set_state_35
  TR_RTS();                                                                 // 00DA44 rts
}

VXM_ROUTINE(0x00DA4A, player_state_dying) {
  TR_JSR_L(0x00DA4A, at::player_charge_drain);                              // 00DA4A jsr player_charge_drain
  PLAYER_STEP(terrain_step_full(0x00DA50));                                 // 00DA50 terrain step, tile action
  TR_JSR_L(0x00DA5C, at::player_apply_gravity);                             // 00DA5C jsr player_apply_gravity
  op_cmpi_w(DYING_FRAMES, Fld(1, obj::timer));                              // 00DA62 cmpi.w #63,80(a1)
  if (!br(CC_LE)) {                                                         // 00DA68 ble.s $00DA76
    op_move_w(Imm(0x8000), Fld(1, obj::timer));                             // 00DA6A move.w #$8000,80(a1)
    TR_JSR_L(0x00DA70, at::player_lose_life);                               // 00DA70 jsr player_lose_life
  }
  TR_RTS();                                                                 // 00DA76 rts
}
