// The leaper's attack cycle: the leap, the dash and the pounce or volley, each
// a small substate machine that ends back in the fight's hub state, with the
// shared air and ground steps, the guard box it stands behind while firing
// and its shots.
#include "game/actors/actors10/leaper_fight.h"

using namespace leaper_fight;

namespace {
constexpr uint32_t LEAP_AIM_LEAD = 0x580000;  // 88.0: the leap lands past the player
constexpr uint32_t LEAP_Y_VEL = 0xFFF70000;   // -9.0
constexpr uint16_t DASH_WAIT = 12;
constexpr uint16_t DASH_CHARGE = 50;
constexpr uint16_t DASH_RUN = 40;
constexpr uint32_t DASH_SPEED = 0x50000;      // 5.0
constexpr uint32_t DASH_BRAKE = 0x2000;       // 0.125 off the speed a frame
constexpr uint16_t POUNCE_WINDOW = 160;       // player within -160..159 px
constexpr uint16_t VOLLEY_SHOTS = 2;
constexpr uint16_t VOLLEY_GAP = 12;
constexpr uint16_t WAIT_STATE = 15;
constexpr uint16_t GUARD_BOX_TYPE = 87;
constexpr uint16_t SHOT_TYPE = 281;
constexpr uint32_t SHOT_RISE = 0x100000;      // 16.0 above the leaper
constexpr uint32_t SHOT_SIDE = 0xC0000;       // 12.0 to the side it flies
constexpr uint32_t SHOT_SPEED = 0x70000;      // 7.0
constexpr uint16_t SHOT_LIFE = 24;
}  // namespace

VXM_ROUTINE(0x0396BC, leaper_leap_attack) {
  // 0396BC move.w 4(a1),d0 / 0396C0 add.w d0,d0 / 0396C2 move.w $0396CA(pc,d0.w),d0
  uint32_t target = substate_table_target(rom::LEAPER_LEAP_TABLE);
  TR_JMP_COMPUTED(target, tr_cyc_jmp(EA_PCD8X));                  // 0396C6 jmp $0396CA(pc,d0.w)
}

VXM_ROUTINE(0x0396D2, leaper_leap_launch) {
  TR_BSR_W(0x0396D2, at::leaper_aim_leap);                        // 0396D2 bsr.w leaper_aim_leap
  op_clr_w(Fld(1, obj::anim_timer));                              // 0396D6 clr.w 30(a1)
  op_move_l(Imm(rom::LEAPER_ANIM_DROP), Fld(1, obj::anim_script));  // 0396DA move.l #$03AEAA,34(a1)
  op_addq_w(1, Fld(1, obj::substate));                            // 0396E2 addq.w #1,4(a1)
  TR_TAIL(at::leaper_leap_rise, 0);                               // falls into leaper_leap_rise
}

VXM_ROUTINE(0x0396E6, leaper_leap_rise) {
  TR_BRA(at::leaper_rise_sparks);                                 // 0396E6 bra.w leaper_rise_sparks
}

VXM_ROUTINE(0x0396EA, leaper_leap_fall) {
  TR_BRA(at::leaper_fall_and_land);                               // 0396EA bra.w leaper_fall_and_land
}

VXM_ROUTINE(0x0396EE, leaper_leap_done) {
  op_move_w(Imm(HUB_STATE), Fld(1, obj::state));                  // 0396EE move.w #19,2(a1)
  op_clr_w(Fld(1, obj::substate));                                // 0396F4 clr.w 4(a1)
  TR_BRA(at::leaper_dispatch);                                    // 0396F8 bra.w leaper_dispatch
}

// Up at -9.0 and across in 32 frames to 88 px beyond the player on the side
// the leaper faces.
VXM_ROUTINE(0x0396FC, leaper_aim_leap) {
  op_move_l(AbsW(ram::player_x), Dn(0));                          // 0396FC move.l ($C006).w,d0
  op_sub_l(Fld(1, obj::x), Dn(0));                                // 039700 sub.l 6(a1),d0
  op_tst_b(Fld(1, obj::facing));                                  // 039704 tst.b 26(a1)
  if (!br(CC_NE)) {                                               // 039708 bne.s $039712
    op_subi_l(LEAP_AIM_LEAD, Dn(0));                              // 03970A subi.l #$580000,d0
    bra();                                                        // 039710 bra.s $039718
  } else {
    op_addi_l(LEAP_AIM_LEAD, Dn(0));                              // 039712 addi.l #$580000,d0
  }
  op_asr_l(5, 0);                                                 // 039718 asr.l #5,d0
  op_move_l(Dn(0), Fld(1, obj::x_vel));                           // 03971A move.l d0,14(a1)
  op_move_l(Imm(LEAP_Y_VEL), Fld(1, obj::y_vel));                 // 03971E move.l #$FFF70000,18(a1)
  TR_RTS();                                                       // 039726 rts
}

VXM_ROUTINE(0x03975C, leaper_dash_attack) {
  // 03975C move.w 4(a1),d0 / 039760 add.w d0,d0 / 039762 move.w $03976A(pc,d0.w),d0
  uint32_t target = substate_table_target(rom::LEAPER_DASH_TABLE);
  TR_JMP_COMPUTED(target, tr_cyc_jmp(EA_PCD8X));                  // 039766 jmp $03976A(pc,d0.w)
}

VXM_ROUTINE(0x039774, leaper_dash_land) {
  op_move_l(Imm(GROUND_Y), Fld(1, obj::y));                       // 039774 move.l #$03C00000,10(a1)
  op_clr_l(Fld(1, obj::x_vel));                                   // 03977C clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                   // 039780 clr.l 18(a1)
  op_clr_w(Fld(1, obj::anim_timer));                              // 039784 clr.w 30(a1)
  op_move_l(Imm(rom::LEAPER_ANIM_STAND), Fld(1, obj::anim_script));  // 039788 move.l #$03AEA6,34(a1)
  op_move_w(Imm(DASH_WAIT), Fld(1, obj::timer));                  // 039790 move.w #12,80(a1)
  TR_BSR_W(0x039796, at::actor_spawn_effect_beside);              // 039796 bsr.w actor_spawn_effect_beside
  op_addq_w(1, Fld(1, obj::substate));                            // 03979A addq.w #1,4(a1)
  TR_RTS();                                                       // 03979E rts
}

VXM_ROUTINE(0x0397A0, leaper_dash_wait) {
  TR_BSR_W(0x0397A0, at::actor_look_at_player);                   // 0397A0 bsr.w actor_look_at_player
  op_subq_w(1, Fld(1, obj::timer));                               // 0397A4 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 0397A8 bpl.s $0397B4
  op_move_w(Imm(DASH_CHARGE), Fld(1, obj::timer));                // 0397AA move.w #50,80(a1)
  op_addq_w(1, Fld(1, obj::substate));                            // 0397B0 addq.w #1,4(a1)
  TR_RTS();                                                       // 0397B4 rts
}

// Sparks every fourth frame while it charges, then dashes at the player.
VXM_ROUTINE(0x0397B6, leaper_dash_charge) {
  TR_BSR_W(0x0397B6, at::actor_look_at_player);                   // 0397B6 bsr.w actor_look_at_player
  op_move_w(Fld(1, obj::timer), Dn(0));                           // 0397BA move.w 80(a1),d0
  op_andi_w(3, Dn(0));                                            // 0397BE andi.w #3,d0
  if (!br(CC_NE)) TR_BSR_W(0x0397C4, at::actor_spawn_effect_beside);  // 0397C2 bne.s $0397C8 / 0397C4 bsr.w
  op_subq_w(1, Fld(1, obj::timer));                               // 0397C8 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 0397CC bpl.s $0397FE
  op_clr_w(Fld(1, obj::damage));                                  // 0397CE clr.w 62(a1)
  op_clr_w(Fld(1, obj::anim_timer));                              // 0397D2 clr.w 30(a1)
  op_move_l(Imm(rom::LEAPER_ANIM_AIR), Fld(1, obj::anim_script));  // 0397D6 move.l #$03AEC2,34(a1)
  op_move_l(Imm(DASH_SPEED), Dn(5));                              // 0397DE move.l #$50000,d5
  TR_BSR_W(0x0397E4, at::obj_compare_x_with_player);              // 0397E4 bsr.w obj_compare_x_with_player
  if (!br(CC_CS)) op_neg_l(Dn(5));                                // 0397E8 bcs.s $0397EC / 0397EA neg.l d5
  op_move_l(Dn(5), Fld(1, obj::x_vel));                           // 0397EC move.l d5,14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                   // 0397F0 clr.l 18(a1)
  op_move_w(Imm(DASH_RUN), Fld(1, obj::timer));                   // 0397F4 move.w #40,80(a1)
  op_addq_w(1, Fld(1, obj::substate));                            // 0397FA addq.w #1,4(a1)
  TR_RTS();                                                       // 0397FE rts
}

VXM_ROUTINE(0x039800, leaper_dash_run) {
  TR_BSR_W(0x039800, at::actor_sound_while_visible);              // 039800 bsr.w actor_sound_while_visible
  TR_BRA(at::leaper_run_count_down);                              // 039804 bra.w leaper_run_count_down
}

// Brakes 0.125 a frame toward 0 and stops, back in the hub, on the frame the
// speed would cross or reach it.
VXM_ROUTINE(0x039808, leaper_dash_brake) {
  op_clr_w(Fld(1, obj::damage));                                  // 039808 clr.w 62(a1)
  TR_BSR_W(0x03980C, at::actor_rebound_in_x_range);               // 03980C bsr.w actor_rebound_in_x_range
  op_move_l(Fld(1, obj::x_vel), Dn(0));                           // 039810 move.l 14(a1),d0
  if (!br(CC_PL)) {                                               // 039814 bpl.s $039824
    op_addi_l(DASH_BRAKE, Dn(0));                                 // 039816 addi.l #$2000,d0
    if (!br(CC_PL)) {                                             // 03981C bpl.s $039832
      op_move_l(Dn(0), Fld(1, obj::x_vel));                       // 03981E move.l d0,14(a1)
      TR_RTS();                                                   // 039822 rts
    }
  } else {
    op_subi_l(DASH_BRAKE, Dn(0));                                 // 039824 subi.l #$2000,d0
    if (!br(CC_MI)) {                                             // 03982A bmi.s $039832
      op_move_l(Dn(0), Fld(1, obj::x_vel));                       // 03982C move.l d0,14(a1)
      TR_RTS();                                                   // 039830 rts
    }
  }
  op_clr_l(Fld(1, obj::x_vel));                                   // 039832 clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                   // 039836 clr.l 18(a1)
  op_clr_w(Fld(1, obj::anim_timer));                              // 03983A clr.w 30(a1)
  op_move_l(Imm(rom::LEAPER_ANIM_STAND), Fld(1, obj::anim_script));  // 03983E move.l #$03AEA6,34(a1)
  op_move_w(Imm(HUB_STATE), Fld(1, obj::state));                  // 039846 move.w #19,2(a1)
  op_clr_w(Fld(1, obj::substate));                                // 03984C clr.w 4(a1)
  TR_RTS();                                                       // 039850 rts
}

VXM_ROUTINE(0x03989E, leaper_shoot_attack) {
  // 03989E move.w 4(a1),d0 / 0398A2 add.w d0,d0 / 0398A4 move.w $0398AC(pc,d0.w),d0
  uint32_t target = substate_table_target(rom::LEAPER_SHOOT_TABLE);
  TR_JMP_COMPUTED(target, tr_cyc_jmp(EA_PCD8X));                  // 0398A8 jmp $0398AC(pc,d0.w)
}

// Facing the way the player faces with the player close by: a pounce (a leap
// aimed past the player); otherwise a volley.
VXM_ROUTINE(0x0398B4, leaper_shoot_or_pounce) {
  TR_BSR_W(0x0398B4, at::actor_look_at_player);                   // 0398B4 bsr.w actor_look_at_player
  op_move_b(Fld(1, obj::facing), Dn(0));                          // 0398B8 move.b 26(a1),d0
  op_cmp_b(AbsW(ram::player_facing), Dn(0));                      // 0398BC cmp.b ($C01A).w,d0
  if (br(CC_NE)) TR_TAIL(at::leaper_shoot_start, 0);              // 0398C0 bne.s $0398EE
  op_move_w(Fld(1, obj::x), Dn(0));                               // 0398C2 move.w 6(a1),d0
  op_sub_w(AbsW(ram::player_x), Dn(0));                           // 0398C6 sub.w ($C006).w,d0
  op_addi_w(POUNCE_WINDOW, Dn(0));                                // 0398CA addi.w #160,d0
  op_cmpi_w(2 * POUNCE_WINDOW, Dn(0));                            // 0398CE cmpi.w #320,d0
  if (br(CC_CC)) TR_TAIL(at::leaper_shoot_start, 0);              // 0398D2 bcc.s $0398EE
  op_addq_w(2, Fld(1, obj::substate));                            // 0398D4 addq.w #2,4(a1)
  TR_BSR_W(0x0398D8, at::leaper_aim_leap);                        // 0398D8 bsr.w leaper_aim_leap
  op_clr_w(Fld(1, obj::anim_timer));                              // 0398DC clr.w 30(a1)
  op_move_l(Imm(rom::LEAPER_ANIM_AIR), Fld(1, obj::anim_script));  // 0398E0 move.l #$03AEC2,34(a1)
  op_clr_w(Fld(1, obj::damage));                                  // 0398E8 clr.w 62(a1)
  TR_RTS();                                                       // 0398EC rts
}

VXM_ROUTINE(0x0398EE, leaper_shoot_start) {
  op_clr_l(Fld(1, obj::x_vel));                                   // 0398EE clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                   // 0398F2 clr.l 18(a1)
  TR_BSR_W(0x0398F6, at::leaper_make_guard_box);                  // 0398F6 bsr.w leaper_make_guard_box
  op_move_w(Imm(VOLLEY_SHOTS), Fld(1, leaper::shots_left));       // 0398FA move.w #2,82(a1)
  op_clr_w(Fld(1, obj::timer));                                   // 039900 clr.w 80(a1)
  op_addq_w(1, Fld(1, obj::substate));                            // 039904 addq.w #1,4(a1)
  TR_TAIL(at::leaper_shoot_volley, 0);                            // falls into leaper_shoot_volley
}

// Two shots 13 frames apart; 13 frames after the second the guard box goes
// and the next state runs.
VXM_ROUTINE(0x039908, leaper_shoot_volley) {
  TR_BSR_W(0x039908, at::actor_look_at_player);                   // 039908 bsr.w actor_look_at_player
  op_subq_w(1, Fld(1, obj::timer));                               // 03990C subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 039910 bpl.s $039948
  op_subq_w(1, Fld(1, leaper::shots_left));                       // 039912 subq.w #1,82(a1)
  if (!br(CC_PL)) {                                               // 039916 bpl.s $03992C
    TR_BSR_W(0x039918, at::leaper_drop_guard_box);                // 039918 bsr.w leaper_drop_guard_box
    op_move_w(Imm(1), Fld(1, obj::timer));                        // 03991C move.w #1,80(a1)
    op_addq_w(1, Fld(1, obj::state));                             // 039922 addq.w #1,2(a1)
    op_clr_w(Fld(1, obj::substate));                              // 039926 clr.w 4(a1)
    TR_RTS();                                                     // 03992A rts
  }
  op_move_b(Fld(1, obj::facing), Dn(5));                          // 03992C move.b 26(a1),d5
  op_ext_w(5);                                                    // 039930 ext.w d5
  TR_BSR_W(0x039932, at::leaper_fire_shot);                       // 039932 bsr.w leaper_fire_shot
  op_move_w(Imm(VOLLEY_GAP), Fld(1, obj::timer));                 // 039936 move.w #12,80(a1)
  op_clr_w(Fld(1, obj::anim_timer));                              // 03993C clr.w 30(a1)
  op_move_l(Imm(rom::LEAPER_ANIM_FIGHT), Fld(1, obj::anim_script));  // 039940 move.l #$03AEAE,34(a1)
  TR_RTS();                                                       // 039948 rts
}

VXM_ROUTINE(0x03994A, leaper_pounce_fall) {
  TR_BRA(at::leaper_fall_and_land);                               // 03994A bra.w leaper_fall_and_land
}

// Lands in the hub state and starts a volley in the same frame.
VXM_ROUTINE(0x03994E, leaper_pounce_done) {
  TR_BSR_W(0x03994E, at::actor_look_at_player);                   // 03994E bsr.w actor_look_at_player
  op_move_w(Imm(HUB_STATE), Fld(1, obj::state));                  // 039952 move.w #19,2(a1)
  op_clr_w(Fld(1, obj::substate));                                // 039958 clr.w 4(a1)
  TR_BRA(at::leaper_shoot_start);                                 // 03995C bra.s leaper_shoot_start
}

VXM_ROUTINE(0x03995E, leaper_wait_then_state15) {
  op_subq_w(1, Fld(1, obj::timer));                               // 03995E subq.w #1,80(a1)
  if (!br(CC_MI)) TR_RTS();                                       // 039962 bmi.s $039966 / 039964 rts
  op_clr_l(Fld(1, obj::x_vel));                                   // 039966 clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                   // 03996A clr.l 18(a1)
  op_move_w(Imm(WAIT_STATE), Fld(1, obj::state));                 // 03996E move.w #15,2(a1)
  op_clr_w(Fld(1, obj::substate));                                // 039974 clr.w 4(a1)
  TR_RTS();                                                       // 039978 rts
}

// Rising: sparks every fourth frame; at the top of the leap (y_vel no
// longer negative) the falling animation and the next substate.
VXM_ROUTINE(0x039F44, leaper_rise_sparks) {
  op_move_w(AbsW(ram::frame_counter), Dn(0));                     // 039F44 move.w ($B000).w,d0
  op_andi_w(3, Dn(0));                                            // 039F48 andi.w #3,d0
  if (!br(CC_NE)) TR_BSR_W(0x039F4E, at::actor_spawn_effect_beside);  // 039F4C bne.s $039F52 / 039F4E bsr.w
  op_addi_l(GRAVITY, Fld(1, obj::y_vel));                         // 039F52 addi.l #$6000,18(a1)
  TR_BSR_W(0x039F5A, at::actor_stop_in_x_range);                  // 039F5A bsr.w actor_stop_in_x_range
  op_tst_w(Fld(1, obj::y_vel));                                   // 039F5E tst.w 18(a1)
  if (br(CC_MI)) TR_RTS();                                        // 039F62 bmi.s $039F78
  op_clr_w(Fld(1, obj::anim_timer));                              // 039F64 clr.w 30(a1)
  op_move_l(Imm(rom::LEAPER_ANIM_AIR), Fld(1, obj::anim_script));  // 039F68 move.l #$03AEC2,34(a1)
  op_addq_w(1, Fld(1, obj::substate));                            // 039F70 addq.w #1,4(a1)
  op_clr_w(Fld(1, obj::damage));                                  // 039F74 clr.w 62(a1)
  TR_RTS();                                                       // 039F78 rts
}

// Falling under gravity until the ground line, where it stands still.
VXM_ROUTINE(0x039F7A, leaper_fall_and_land) {
  TR_BSR_W(0x039F7A, at::actor_sound_while_visible);              // 039F7A bsr.w actor_sound_while_visible
  TR_BSR_W(0x039F7E, at::actor_leap_toward_player);               // 039F7E bsr.w actor_leap_toward_player
  op_clr_w(Fld(1, obj::damage));                                  // 039F82 clr.w 62(a1)
  op_addi_l(GRAVITY, Fld(1, obj::y_vel));                         // 039F86 addi.l #$6000,18(a1)
  TR_BSR_W(0x039F8E, at::actor_stop_in_x_range);                  // 039F8E bsr.w actor_stop_in_x_range
  op_cmpi_w(GROUND_LINE, Fld(1, obj::y));                         // 039F92 cmpi.w #960,10(a1)
  if (br(CC_LT)) TR_RTS();                                        // 039F98 blt.s $039FBA
  op_move_l(Imm(GROUND_Y), Fld(1, obj::y));                       // 039F9A move.l #$03C00000,10(a1)
  op_clr_l(Fld(1, obj::x_vel));                                   // 039FA2 clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                   // 039FA6 clr.l 18(a1)
  op_clr_w(Fld(1, obj::anim_timer));                              // 039FAA clr.w 30(a1)
  op_move_l(Imm(rom::LEAPER_ANIM_STAND), Fld(1, obj::anim_script));  // 039FAE move.l #$03AEA6,34(a1)
  op_addq_w(1, Fld(1, obj::substate));                            // 039FB6 addq.w #1,4(a1)
  TR_RTS();                                                       // 039FBA rts
}

VXM_ROUTINE(0x03A074, leaper_run_count_down) {
  op_clr_w(Fld(1, obj::damage));                                  // 03A074 clr.w 62(a1)
  TR_BSR_W(0x03A078, at::actor_rebound_in_x_range);               // 03A078 bsr.w actor_rebound_in_x_range
  op_subq_w(1, Fld(1, obj::timer));                               // 03A07C subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03A080 bpl.s $03A086
  op_addq_w(1, Fld(1, obj::substate));                            // 03A082 addq.w #1,4(a1)
  TR_RTS();                                                       // 03A086 rts
}

// A hidden box in the slot below the leaper that hurts the player while the
// leaper fires.
VXM_ROUTINE(0x03A100, leaper_make_guard_box) {
  op_lea(Disp(1, -128), 2);                                       // 03A100 lea -128(a1),a2
  TR_JSR_L(0x03A104, at::obj_clear_a2_keep);                      // 03A104 jsr obj_clear_a2_keep
  op_move_w(Imm(GUARD_BOX_TYPE), Ind(2));                         // 03A10A move.w #87,(a2)
  op_move_l(Fld(1, obj::x), Fld(2, obj::x));                      // 03A10E move.l 6(a1),6(a2)
  op_move_l(Fld(1, obj::y), Fld(2, obj::y));                      // 03A114 move.l 10(a1),10(a2)
  op_move_b(Imm(1), Fld(2, obj::hidden));                         // 03A11A move.b #1,28(a2)
  op_move_w(Imm(0x0090), Fld(2, obj::events));                    // 03A120 move.w #$0090,38(a2)
  op_move_l(Imm(0x0010002A), Fld(2, obj::box_w));                 // 03A126 move.l #$0010002A,54(a2)
  TR_RTS();                                                       // 03A12E rts
}

// Clears the slot below the leaper whether or not it holds the guard box.
VXM_ROUTINE(0x03A130, leaper_drop_guard_box) {
  op_lea(Disp(1, -128), 2);                                       // 03A130 lea -128(a1),a2
  TR_JSR_L(0x03A134, at::obj_clear_a2_keep);                      // 03A134 jsr obj_clear_a2_keep
  TR_RTS();                                                       // 03A13A rts
}

// A type-281 shot 12 px to the side D5.w names (0: toward smaller x) and 16
// px up, flying that way at 7.0; carry set and nothing made when the effect
// pool is full.
VXM_ROUTINE(0x03A242, leaper_fire_shot) {
  TR_BSR_W(0x03A242, at::obj_find_free_effect_slot);              // 03A242 bsr.w obj_find_free_effect_slot
  if (br(CC_CS)) TR_RTS();                                        // 03A246 bcs.s $03A2BA
  op_move_w(Dn(5), PreDec(7));                                    // 03A248 move.w d5,-(a7)
  TR_BSR_W(0x03A24A, at::obj_clear_a2_keep);                      // 03A24A bsr.w obj_clear_a2_keep
  op_move_w(PostInc(7), Dn(5));                                   // 03A24E move.w (a7)+,d5
  op_move_w(Imm(SHOT_TYPE), Ind(2));                              // 03A250 move.w #281,(a2)
  op_move_l(Fld(1, obj::y), Dn(0));                               // 03A254 move.l 10(a1),d0
  op_subi_l(SHOT_RISE, Dn(0));                                    // 03A258 subi.l #$100000,d0
  op_move_l(Dn(0), Fld(2, obj::y));                               // 03A25E move.l d0,10(a2)
  op_move_l(Fld(1, obj::x), Dn(0));                               // 03A262 move.l 6(a1),d0
  op_tst_w(Dn(5));                                                // 03A266 tst.w d5
  if (!br(CC_NE)) {                                               // 03A268 bne.s $03A27A
    op_subi_l(SHOT_SIDE, Dn(0));                                  // 03A26A subi.l #$C0000,d0
    op_move_l(Imm(0u - SHOT_SPEED), Fld(2, obj::x_vel));          // 03A270 move.l #$FFF90000,14(a2)
    bra();                                                        // 03A278 bra.s $03A288
  } else {
    op_addi_l(SHOT_SIDE, Dn(0));                                  // 03A27A addi.l #$C0000,d0
    op_move_l(Imm(SHOT_SPEED), Fld(2, obj::x_vel));               // 03A280 move.l #$70000,14(a2)
  }
  op_move_l(Dn(0), Fld(2, obj::x));                               // 03A288 move.l d0,6(a2)
  op_move_b(Imm(0xFF), Fld(2, obj::priority));                    // 03A28C move.b #$FF,24(a2)
  op_move_b(Imm(0x81), Fld(2, obj::palette_override));            // 03A292 move.b #$81,25(a2)
  op_move_l(Imm(rom::LEAPER_SHOT_ANIM), Fld(2, obj::anim_script));  // 03A298 move.l #$03AEF8,34(a2)
  op_move_w(Imm(0x0053), Fld(2, obj::events));                    // 03A2A0 move.w #$0053,38(a2)
  op_move_l(Imm(0x00080010), Fld(2, obj::box_w));                 // 03A2A6 move.l #$00080010,54(a2)
  op_move_w(Imm(8), Fld(2, obj::contact_damage));                 // 03A2AE move.w #8,68(a2)
  op_move_w(Imm(SHOT_LIFE), Fld(2, obj::timer));                  // 03A2B4 move.w #24,80(a2)
  TR_RTS();                                                       // 03A2BA rts
}
