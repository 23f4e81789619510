// The thrower (type 217 in $FFC980): its handler with the defeat check, the
// guarded frames and the state dispatch, the boomerang's step dispatch and
// its attached step, the creation of the pair, the entry swoop, the follow
// and charge state and the fly-by and volley states.
#include "game/actors/actors6/thrower_common.h"
#include "game/actors/state_dispatch.h"

using namespace thrower_set;

// ---- Handler and dispatch ------------------------------------------------------

VXM_ROUTINE(0x029EEE, actor_thrower_029eee) {
  op_cmpi_w(DEFEATED, Fld(1, obj::state));                             // 029EEE cmpi.w #11,2(a1)
  if (br(CC_PL)) TR_TAIL(at::actor_thrower_guard_test_029f4c, 0);      // 029EF4 bpl.s $029F4C
  op_tst_w(Fld(1, obj::hp));                                           // 029EF6 tst.w 64(a1)
  if (br(CC_PL)) TR_TAIL(at::actor_thrower_guard_test_029f4c, 0);      // 029EFA bpl.s $029F4C
  op_move_w(Imm(128), Fld(1, flying_thrower::defeat_mark));            // 029EFC move.w #128,92(a1)
  op_move_w(Imm(DEFEATED), Fld(1, obj::state));                        // 029F02 move.w #11,2(a1)
  // Aim at (144, 128) at speed 128, doubled by a rotation.
  op_move_w(Fld(1, obj::x), Dn(6));                                    // 029F08 move.w 6(a1),d6
  op_move_w(Fld(1, obj::y), Dn(7));                                    // 029F0C move.w 10(a1),d7
  op_move_w(Imm(144), Dn(4));                                          // 029F10 move.w #144,d4
  op_move_w(Imm(128), Dn(5));                                          // 029F14 move.w #128,d5
  TR_JSR_L(0x029F18, at::math_direction);                              // 029F18 jsr math_direction
  op_move_w(Imm(128), Dn(5));                                          // 029F1E move.w #128,d5
  TR_JSR_L(0x029F22, at::math_velocity_from_direction);                // 029F22 jsr math_velocity_from_direction
  op_rol_l(1, 4);                                                      // 029F28 rol.l #1,d4
  op_rol_l(1, 5);                                                      // 029F2A rol.l #1,d5
  op_move_l(Dn(4), Fld(1, obj::x_vel));                                // 029F2C move.l d4,14(a1)
  op_move_l(Dn(5), Fld(1, obj::y_vel));                                // 029F30 move.l d5,18(a1)
  op_lea(AbsL(BOOMERANG), 2);                                          // 029F34 lea ($FFC900).l,a2
  op_bclr(Imm(4), Fld(1, obj::flags));                                 // 029F3A bclr #4,39(a1)
  op_bclr(Imm(4), Fld(2, obj::flags));                                 // 029F40 bclr #4,39(a2)
  op_move_w(Imm(24), Fld(2, obj::box_w));                              // 029F46 move.w #24,54(a2)
  TR_TAIL(at::actor_thrower_guard_test_029f4c, 0);                     // runs on into $029F4C
}

// Starts on the last word of the lea above, which reads as abcd d0,d4.
VXM_ROUTINE(0x029F38, actor_thrower_mid_entry_029f38) {
  op_abcd(Dn(0), Dn(4));                                               // 029F38 abcd d0,d4
  op_bclr(Imm(4), Fld(1, obj::flags));                                 // 029F3A bclr #4,39(a1)
  op_bclr(Imm(4), Fld(2, obj::flags));                                 // 029F40 bclr #4,39(a2)
  op_move_w(Imm(24), Fld(2, obj::box_w));                              // 029F46 move.w #24,54(a2)
  TR_TAIL(at::actor_thrower_guard_test_029f4c, 0);                     // runs on into $029F4C
}

// Frames 557 and 492 are the thrower's guarded poses.
VXM_ROUTINE(0x029F4C, actor_thrower_guard_test_029f4c) {
  op_cmpi_w(557, Fld(1, obj::frame));                                  // 029F4C cmpi.w #557,22(a1)
  if (br(CC_EQ)) TR_TAIL(at::actor_thrower_guard_sound_029f5c, 0);     // 029F52 beq.s $029F5C
  op_cmpi_w(492, Fld(1, obj::frame));                                  // 029F54 cmpi.w #492,22(a1)
  if (br(CC_NE)) TR_TAIL(at::actor_thrower_run_states_029f7a, 0);      // 029F5A bne.s $029F7A
  TR_TAIL(at::actor_thrower_guard_sound_029f5c, 0);                    // runs on into $029F5C
}

VXM_ROUTINE(0x029F5C, actor_thrower_guard_sound_029f5c) {
  op_tst_w(Fld(1, obj::damage));                                       // 029F5C tst.w 62(a1)
  if (!br(CC_PL)) {                                                    // 029F60 bpl.s $029F6C
    op_move_w(Imm(0x0202), Dn(7));                                     // 029F62 move.w #$0202,d7
    TR_JSR_L(0x029F66, at::snd_request);                               // 029F66 jsr snd_request
  }
  TR_TAIL(at::actor_thrower_guard_029f6c, 0);                          // runs on into $029F6C
}

// The pending damage is dropped before the object manager applies it. A2 is
// not loaded here: outside the defeat frame it is still the object manager's
// sprite-table cursor, and the word lands 54 bytes past it.
VXM_ROUTINE(0x029F6C, actor_thrower_guard_029f6c) {
  op_clr_w(Fld(1, obj::damage));                                       // 029F6C clr.w 62(a1)
  op_move_w(Imm(64), Fld(2, obj::box_w));                              // 029F70 move.w #64,54(a2)
  TR_BRA(at::actor_thrower_run_states_029f7a);                         // 029F76 bra.w $029F7A
}

VXM_ROUTINE(0x029F7A, actor_thrower_run_states_029f7a) {
  // 029F7A move.w 2(a1),d0 / 029F7E add.w d0,d0 / 029F80 move.w $029F8C(pc,d0.w),d0
  const uint32_t target = state_table_target(rom::THROWER_STATE_TABLE);
  TR_JSR_COMPUTED(0x029F84, target, 0x029F88, tr_cyc_jsr(EA_PCD8X));  // 029F84 jsr $029F8C(pc,d0.w)
  TR_BRA(at::actor_boomerang_dispatch_02a084);                         // 029F88 bra.w $02A084
}

// Data after the state table; its first word is a line-F opcode.
VXM_ROUTINE(0x02A048, actor_data_trap_02a048) {
  TR_ILLEGAL(0x02A048, 0xFFFD);                                        // 02A048 dc.w $FFFD
}

// A state: the boomerang leaves the hand (step 0 to 1) with the thrower.
VXM_ROUTINE(0x02A076, actor_thrower_throw_02a076) {
  op_lea(AbsW(BOOMERANG), 2);                                          // 02A076 lea ($C900).w,a2
  op_addq_w(1, Fld(2, obj::state));                                    // 02A07A addq.w #1,2(a2)
  op_addq_w(1, Fld(1, obj::state));                                    // 02A07E addq.w #1,2(a1)
  TR_RTS();                                                            // 02A082 rts
}

VXM_ROUTINE(0x02A082, actor_return_02a082) {
  TR_RTS();                                                            // 02A082 rts
}

// The boomerang's step with A1 = the thrower, A2 = the boomerang; the step's
// return ends the thrower's handler.
VXM_ROUTINE(0x02A084, actor_boomerang_dispatch_02a084) {
  op_lea(AbsW(BOOMERANG), 2);                                          // 02A084 lea ($C900).w,a2
  op_move_w(Fld(2, obj::state), Dn(0));                                // 02A088 move.w 2(a2),d0
  op_add_w(Dn(0), Dn(0));                                              // 02A08C add.w d0,d0
  op_move_w(PcTable(rom::BOOMERANG_STEP_TABLE, 0), Dn(0));             // 02A08E move.w $02A096(pc,d0.w),d0
  TR_JMP_COMPUTED(rom::BOOMERANG_STEP_TABLE + tr_sx16(tr_d(0)),        // 02A092 jmp $02A096(pc,d0.w)
                  tr_cyc_jmp(EA_PCD8X));
}

// Step 0: the boomerang rides at the hand point (16, -8) from the thrower, one
// frame of the thrower's velocity ahead; its fractions stay as they were.
VXM_ROUTINE(0x02A0AE, actor_boomerang_attached_02a0ae) {
  op_move_w(Fld(1, obj::x), Fld(2, obj::x));                           // 02A0AE move.w 6(a1),6(a2)
  op_addi_w(16, Fld(2, obj::x));                                       // 02A0B4 addi.w #16,6(a2)
  op_move_w(Fld(1, obj::y), Fld(2, obj::y));                           // 02A0BA move.w 10(a1),10(a2)
  op_subi_w(8, Fld(2, obj::y));                                        // 02A0C0 subi.w #8,10(a2)
  op_move_l(Fld(1, obj::x_vel), Dn(0));                                // 02A0C6 move.l 14(a1),d0
  op_add_l(Dn(0), Fld(2, obj::x));                                     // 02A0CA add.l d0,6(a2)
  op_move_l(Fld(1, obj::y_vel), Dn(0));                                // 02A0CE move.l 18(a1),d0
  op_add_l(Dn(0), Fld(2, obj::y));                                     // 02A0D2 add.l d0,10(a2)
  TR_RTS();                                                            // 02A0D6 rts
}

// ---- Creation and entry swoop ---------------------------------------------------

// Creates the thrower at (400, 0), waiting 48 frames in state 1, and the
// boomerang in its hand (step 0).
VXM_ROUTINE(0x02A2B8, actor_thrower_create_02a2b8) {
  op_lea(AbsL(THROWER), 2);                                            // 02A2B8 lea ($FFC980).l,a2
  TR_JSR_L(0x02A2BE, at::obj_clear_slot_a2);                           // 02A2BE jsr obj_clear_slot_a2
  op_moveq(0, 0);                                                      // 02A2C4 moveq #0,d0
  op_addi_w(400, Dn(0));                                               // 02A2C6 addi.w #400,d0
  op_move_w(Dn(0), Fld(2, obj::x));                                    // 02A2CA move.w d0,6(a2)
  op_clr_w(Fld(2, obj::y));                                            // 02A2CE clr.w 10(a2)
  op_clr_l(Fld(2, obj::anim_timer));                                   // 02A2D2 clr.l 30(a2)
  op_move_l(Imm(rom::THROWER_ANIM_HOVER), Fld(2, obj::anim_script));   // 02A2D6 move.l #$02A366,34(a2)
  op_move_b(Imm(0xD1), Dn(0));                                         // 02A2DE move.b #$D1,d0
  op_or_b(Dn(0), Fld(2, obj::flags));                                  // 02A2E2 or.b d0,39(a2)
  op_move_w(Imm(24), Fld(2, obj::box_w));                              // 02A2E6 move.w #24,54(a2)
  op_move_w(Imm(24), Fld(2, obj::box_h));                              // 02A2EC move.w #24,56(a2)
  op_move_w(Imm(16), Fld(2, obj::contact_damage));                     // 02A2F2 move.w #16,68(a2)
  op_move_w(Imm(THROWER_TYPE), Ind(2));                                // 02A2F8 move.w #217,(a2)
  op_clr_w(Fld(2, obj::damage));                                       // 02A2FC clr.w 62(a2)
  op_move_w(Imm(256), AbsW(ram::scaled_hit_points));                   // 02A300 move.w #256,($B178).w
  TR_JSR_L(0x02A306, at::util_scale_hit_points);                       // 02A306 jsr util_scale_hit_points
  op_move_w(AbsW(ram::scaled_hit_points), Fld(2, obj::hp));            // 02A30C move.w ($B178).w,64(a2)
  op_addq_w(1, Fld(2, obj::state));                                    // 02A312 addq.w #1,2(a2)
  op_move_w(Imm(48), Fld(2, obj::substate));                           // 02A316 move.w #48,4(a2)
  op_lea(AbsL(BOOMERANG), 2);                                          // 02A31C lea ($FFC900).l,a2
  TR_JSR_L(0x02A322, at::obj_clear_slot_a2);                           // 02A322 jsr obj_clear_slot_a2
  op_move_b(Imm(0xFF), Fld(2, obj::priority));                         // 02A328 move.b #$FF,24(a2)
  op_move_l(Imm(rom::BOOMERANG_ANIM_HELD), Fld(2, obj::anim_script));  // 02A32E move.l #$02A380,34(a2)
  op_move_b(Imm(0x11), Dn(0));                                         // 02A336 move.b #$11,d0
  op_or_b(Dn(0), Fld(2, obj::flags));                                  // 02A33A or.b d0,39(a2)
  op_move_w(Imm(5), Fld(2, obj::box_w));                               // 02A33E move.w #5,54(a2)
  op_move_w(Imm(8), Fld(2, obj::box_h));                               // 02A344 move.w #8,56(a2)
  op_move_w(Imm(12), Fld(2, obj::contact_damage));                     // 02A34A move.w #12,68(a2)
  op_move_w(Imm(BOOMERANG_TYPE), Ind(2));                              // 02A350 move.w #213,(a2)
  TR_RTS();                                                            // 02A354 rts
}

// State 1: after the wait, dive toward (64, 144) at speed 128 times 8.
VXM_ROUTINE(0x02A3AE, actor_thrower_swoop_02a3ae) {
  op_subq_w(1, Fld(1, obj::substate));                                 // 02A3AE subq.w #1,4(a1)
  if (br(CC_NE)) TR_RTS();                                             // 02A3B2 bne.s $02A3EE / 02A3EE rts
  op_moveq(0, 0);                                                      // 02A3B4 moveq #0,d0
  op_addi_w(64, Dn(0));                                                // 02A3B6 addi.w #64,d0
  op_move_w(Dn(0), Dn(4));                                             // 02A3BA move.w d0,d4
  op_move_w(Imm(144), Dn(5));                                          // 02A3BC move.w #144,d5
  op_move_w(Fld(1, obj::x), Dn(6));                                    // 02A3C0 move.w 6(a1),d6
  op_move_w(Fld(1, obj::y), Dn(7));                                    // 02A3C4 move.w 10(a1),d7
  TR_JSR_L(0x02A3C8, at::math_direction);                              // 02A3C8 jsr math_direction
  op_move_w(Imm(128), Dn(5));                                          // 02A3CE move.w #128,d5
  TR_JSR_L(0x02A3D2, at::math_velocity_from_direction);                // 02A3D2 jsr math_velocity_from_direction
  op_lsl_l(3, 4);                                                      // 02A3D8 lsl.l #3,d4
  op_lsl_l(3, 5);                                                      // 02A3DA lsl.l #3,d5
  op_move_l(Dn(4), Fld(1, obj::x_vel));                                // 02A3DC move.l d4,14(a1)
  op_move_l(Dn(5), Fld(1, obj::y_vel));                                // 02A3E0 move.l d5,18(a1)
  op_addq_w(1, Fld(1, obj::state));                                    // 02A3E4 addq.w #1,2(a1)
  op_move_w(Imm(8), Fld(1, obj::substate));                            // 02A3E8 move.w #8,4(a1)
  TR_RTS();                                                            // 02A3EE rts
}

VXM_ROUTINE(0x02A3F0, actor_thrower_wait_02a3f0) {
  op_subq_w(1, Fld(1, obj::substate));                                 // 02A3F0 subq.w #1,4(a1)
  if (br(CC_NE)) TR_RTS();                                             // 02A3F4 bne.s $02A3FA / 02A3FA rts
  op_addq_w(1, Fld(1, obj::state));                                    // 02A3F6 addq.w #1,2(a1)
  TR_RTS();                                                            // 02A3FA rts
}

// Waits for the swoop to come down to y 144.
VXM_ROUTINE(0x02A3FC, actor_thrower_wait_low_02a3fc) {
  op_cmpi_w(144, Fld(1, obj::y));                                      // 02A3FC cmpi.w #144,10(a1)
  if (br(CC_MI)) TR_RTS();                                             // 02A402 bmi.s $02A408 / 02A408 rts
  op_addq_w(1, Fld(1, obj::state));                                    // 02A404 addq.w #1,2(a1)
  TR_RTS();                                                            // 02A408 rts
}

// Curves right and up until left of x 256, then hands over to following.
VXM_ROUTINE(0x02A40A, actor_thrower_brake_02a40a) {
  op_cmpi_w(256, Fld(1, obj::x));                                      // 02A40A cmpi.w #256,6(a1)
  if (br(CC_MI)) {                                                     // 02A410 bpl.s $02A434
    op_clr_l(Fld(1, obj::anim_timer));                                 // 02A412 clr.l 30(a1)
    op_move_l(Imm(rom::THROWER_ANIM_FLY), Fld(1, obj::anim_script));   // 02A416 move.l #$02A358,34(a1)
    op_addq_w(1, Fld(1, obj::state));                                  // 02A41E addq.w #1,2(a1)
    op_move_l(Imm(1), Fld(1, obj::x_vel));                             // 02A422 move.l #1,14(a1)
    op_clr_l(Fld(1, obj::y_vel));                                      // 02A42A clr.l 18(a1)
    op_clr_w(Fld(1, flying_thrower::follow_count));                    // 02A42E clr.w 84(a1)
    TR_RTS();                                                          // 02A432 rts
  }
  op_cmpi_w(5, Fld(1, obj::x_vel));                                    // 02A434 cmpi.w #5,14(a1)
  if (br(CC_EQ)) TR_RTS();                                             // 02A43A beq.s $02A44C / 02A44C rts
  op_addi_l(0x2000, Fld(1, obj::x_vel));                               // 02A43C addi.l #$2000,14(a1)
  op_subi_l(0x0800, Fld(1, obj::y_vel));                               // 02A444 subi.l #$800,18(a1)
  TR_RTS();                                                            // 02A44C rts
}

// ---- Follow and charge ---------------------------------------------------------

VXM_ROUTINE(0x02A44E, actor_thrower_follow_02a44e) {
  op_tst_b(Fld(1, flying_thrower::charging));                          // 02A44E tst.b 80(a1)
  if (!br(CC_EQ)) {                                                    // 02A452 beq.s $02A48A
    op_move_w(Imm(0), Dn(0));                                          // 02A454 move.w #0,d0
    op_addi_w(128, Dn(0));                                             // 02A458 addi.w #128,d0
    op_cmp_w(Fld(1, obj::x), Dn(0));                                   // 02A45C cmp.w 6(a1),d0
    if (br(CC_MI)) {                                                   // 02A460 bpl.s $02A478
      op_clr_l(Fld(1, obj::y_vel));                                    // 02A462 clr.l 18(a1)
      op_cmpi_w(0xFFFB, Fld(1, obj::x_vel));                           // 02A466 cmpi.w #-5,14(a1)
      if (br(CC_EQ)) TR_RTS();                                         // 02A46C beq.s $02A476 / 02A476 rts
      op_subi_l(0x8000, Fld(1, obj::x_vel));                           // 02A46E subi.l #$8000,14(a1)
      TR_RTS();                                                        // 02A476 rts
    }
    // The charge ends at x 128 or less, keeping its speed.
    op_clr_b(Fld(1, flying_thrower::charging));                        // 02A478 clr.b 80(a1)
    op_clr_l(Fld(1, obj::anim_timer));                                 // 02A47C clr.l 30(a1)
    op_move_l(Imm(rom::THROWER_ANIM_FLY), Fld(1, obj::anim_script));   // 02A480 move.l #$02A358,34(a1)
    TR_RTS();                                                          // 02A488 rts
  }
  op_addq_w(1, Fld(1, flying_thrower::follow_count));                  // 02A48A addq.w #1,84(a1)
  op_cmpi_w(144, Fld(1, flying_thrower::follow_count));                // 02A48E cmpi.w #144,84(a1)
  if (!br(CC_EQ)) {                                                    // 02A494 beq.s $02A4A0
    TR_BSR_W(0x02A496, at::actor_thrower_follow_x_02a4d6);             // 02A496 bsr.w $02A4D6
    TR_BSR_W(0x02A49A, at::actor_thrower_right_edge_02a586);           // 02A49A bsr.w $02A586
    TR_RTS();                                                          // 02A49E rts
  }
  // A phase ends: alternately on to the next state and to state 9.
  op_clr_w(Fld(1, flying_thrower::follow_count));                      // 02A4A0 clr.w 84(a1)
  op_tst_w(Fld(1, flying_thrower::phase_flag));                        // 02A4A4 tst.w 86(a1)
  if (br(CC_EQ)) {                                                     // 02A4A8 bne.s $02A4C2
    op_addq_w(1, Fld(1, obj::state));                                  // 02A4AA addq.w #1,2(a1)
    op_clr_l(Fld(1, obj::anim_timer));                                 // 02A4AE clr.l 30(a1)
    op_move_l(Imm(rom::THROWER_ANIM_HOVER), Fld(1, obj::anim_script)); // 02A4B2 move.l #$02A366,34(a1)
    op_move_w(Imm(0xFFFF), Fld(1, flying_thrower::phase_flag));        // 02A4BA move.w #$FFFF,86(a1)
    TR_RTS();                                                          // 02A4C0 rts
  }
  op_move_w(Imm(9), Fld(1, obj::state));                               // 02A4C2 move.w #9,2(a1)
  op_clr_w(Fld(1, flying_thrower::phase_flag));                        // 02A4C8 clr.w 86(a1)
  op_clr_l(Fld(1, obj::x_vel));                                        // 02A4CC clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                        // 02A4D0 clr.l 18(a1)
  TR_RTS();                                                            // 02A4D4 rts
}

// Keeps 128-175 px to the right of the player; the caps are equality tests
// on the velocity's whole-pixel word.
VXM_ROUTINE(0x02A4D6, actor_thrower_follow_x_02a4d6) {
  op_move_w(Fld(1, obj::x), Dn(0));                                    // 02A4D6 move.w 6(a1),d0
  op_subi_w(176, Dn(0));                                               // 02A4DA subi.w #176,d0
  op_cmp_w(AbsL(ram::player_x), Dn(0));                                // 02A4DE cmp.w ($FFC006).l,d0
  if (br(CC_PL)) {                                                     // 02A4E4 bmi.s $02A4F8
    op_cmpi_w(0xFFFC, Fld(1, obj::x_vel));                             // 02A4E6 cmpi.w #-4,14(a1)
    if (br(CC_EQ)) TR_TAIL(at::actor_thrower_follow_y_02a532, 0);      // 02A4EC beq.s $02A532
    op_subi_l(0x1000, Fld(1, obj::x_vel));                             // 02A4EE subi.l #$1000,14(a1)
    TR_BRA(at::actor_thrower_follow_y_02a532);                         // 02A4F6 bra.s $02A532
  }
  op_addi_w(48, Dn(0));                                                // 02A4F8 addi.w #48,d0
  op_cmp_w(AbsL(ram::player_x), Dn(0));                                // 02A4FC cmp.w ($FFC006).l,d0
  if (br(CC_MI)) {                                                     // 02A502 bpl.s $02A516
    op_cmpi_w(4, Fld(1, obj::x_vel));                                  // 02A504 cmpi.w #4,14(a1)
    if (br(CC_EQ)) TR_TAIL(at::actor_thrower_follow_y_02a532, 0);      // 02A50A beq.s $02A532
    op_addi_l(0x8000, Fld(1, obj::x_vel));                             // 02A50C addi.l #$8000,14(a1)
    TR_BRA(at::actor_thrower_follow_y_02a532);                         // 02A514 bra.s $02A532
  }
  op_tst_w(Fld(1, obj::x_vel));                                        // 02A516 tst.w 14(a1)
  if (br(CC_MI)) {                                                     // 02A51A bmi.s $02A52A
    op_addi_l(0x2000, Fld(1, obj::x_vel));                             // 02A52A addi.l #$2000,14(a1)
    TR_TAIL(at::actor_thrower_follow_y_02a532, 0);                     // runs on into $02A532
  }
  if (br(CC_EQ)) TR_TAIL(at::actor_thrower_follow_y_02a532, 0);        // 02A51C beq.s $02A532
  op_subi_l(0x1000, Fld(1, obj::x_vel));                               // 02A51E subi.l #$1000,14(a1)
  TR_BRA(at::actor_thrower_follow_y_02a532);                           // 02A526 bra.w $02A532
}

// Keeps to the player's height; level or 1 px above, the speed is damped.
VXM_ROUTINE(0x02A532, actor_thrower_follow_y_02a532) {
  op_move_w(Fld(1, obj::y), Dn(0));                                    // 02A532 move.w 10(a1),d0
  op_cmp_w(AbsW(ram::player_y), Dn(0));                                // 02A536 cmp.w ($C00A).w,d0
  if (!br(CC_EQ)) {                                                    // 02A53A beq.s $02A56A
    op_addq_w(1, Dn(0));                                               // 02A53C addq.w #1,d0
    op_cmp_w(AbsW(ram::player_y), Dn(0));                              // 02A53E cmp.w ($C00A).w,d0
    if (!br(CC_EQ)) {                                                  // 02A542 beq.s $02A56A
      if (br(CC_MI)) {                                                 // 02A544 bpl.s $02A558
        op_cmpi_w(2, Fld(1, obj::y_vel));                              // 02A546 cmpi.w #2,18(a1)
        if (br(CC_EQ)) TR_RTS();                                       // 02A54C beq.s $02A556 / 02A556 rts
        op_addi_l(0x1000, Fld(1, obj::y_vel));                         // 02A54E addi.l #$1000,18(a1)
        TR_RTS();                                                      // 02A556 rts
      }
      op_cmpi_w(0xFFFD, Fld(1, obj::y_vel));                           // 02A558 cmpi.w #-3,18(a1)
      if (br(CC_EQ)) TR_RTS();                                         // 02A55E beq.s $02A568 / 02A568 rts
      op_subi_l(0x1000, Fld(1, obj::y_vel));                           // 02A560 subi.l #$1000,18(a1)
      TR_RTS();                                                        // 02A568 rts
    }
  }
  op_tst_w(Fld(1, obj::y_vel));                                        // 02A56A tst.w 18(a1)
  if (br(CC_MI)) {                                                     // 02A56E bmi.s $02A57C
    op_addi_l(0x4000, Fld(1, obj::y_vel));                             // 02A57C addi.l #$4000,18(a1)
    TR_RTS();                                                          // 02A584 rts
  }
  if (br(CC_EQ)) TR_RTS();                                             // 02A570 beq.s $02A57A / 02A57A rts
  op_subi_l(0x4000, Fld(1, obj::y_vel));                               // 02A572 subi.l #$4000,18(a1)
  TR_RTS();                                                            // 02A57A rts
}

// Past x 304 the thrower is pushed back; the second push starts a charge.
VXM_ROUTINE(0x02A586, actor_thrower_right_edge_02a586) {
  op_move_w(Imm(0), Dn(0));                                            // 02A586 move.w #0,d0
  op_addi_w(304, Dn(0));                                               // 02A58A addi.w #304,d0
  op_cmp_w(Fld(1, obj::x), Dn(0));                                     // 02A58E cmp.w 6(a1),d0
  if (br(CC_PL)) TR_RTS();                                             // 02A592 bpl.s $02A5C2 / 02A5C2 rts
  op_move_l(Imm(0xFFFF0000), Fld(1, obj::x_vel));                      // 02A594 move.l #$FFFF0000,14(a1)
  op_addq_b(1, Fld(1, flying_thrower::edge_pushes));                   // 02A59C addq.b #1,81(a1)
  op_cmpi_b(2, Fld(1, flying_thrower::edge_pushes));                   // 02A5A0 cmpi.b #2,81(a1)
  if (br(CC_NE)) TR_RTS();                                             // 02A5A6 bne.s $02A5C2 / 02A5C2 rts
  op_clr_l(Fld(1, obj::x_vel));                                        // 02A5A8 clr.l 14(a1)
  op_clr_l(Fld(1, obj::anim_timer));                                   // 02A5AC clr.l 30(a1)
  op_move_l(Imm(rom::THROWER_ANIM_HOVER), Fld(1, obj::anim_script));   // 02A5B0 move.l #$02A366,34(a1)
  op_move_b(Imm(1), Fld(1, flying_thrower::charging));                 // 02A5B8 move.b #1,80(a1)
  op_clr_b(Fld(1, flying_thrower::edge_pushes));                       // 02A5BE clr.b 81(a1)
  TR_RTS();                                                            // 02A5C2 rts
}

// ---- Fly-by and volley -------------------------------------------------------------

// Out to the left edge (x 32 or less) at the height 128.
VXM_ROUTINE(0x02A5C4, actor_thrower_flyby_out_02a5c4) {
  TR_BSR_S(0x02A5C4, at::actor_thrower_hold_height_02a600);            // 02A5C4 bsr.s $02A600
  op_moveq(0, 0);                                                      // 02A5C6 moveq #0,d0
  op_addi_w(32, Dn(0));                                                // 02A5C8 addi.w #32,d0
  op_cmp_w(Fld(1, obj::x), Dn(0));                                     // 02A5CC cmp.w 6(a1),d0
  if (br(CC_MI)) {                                                     // 02A5D0 bpl.s $02A5E4
    op_cmpi_w(0xFFFB, Fld(1, obj::x_vel));                             // 02A5D2 cmpi.w #-5,14(a1)
    if (br(CC_EQ)) TR_RTS();                                           // 02A5D8 beq.s $02A5E2 / 02A5E2 rts
    op_subi_l(0x2000, Fld(1, obj::x_vel));                             // 02A5DA subi.l #$2000,14(a1)
    TR_RTS();                                                          // 02A5E2 rts
  }
  op_tst_l(Fld(1, obj::y_vel));                                        // 02A5E4 tst.l 18(a1)
  if (br(CC_EQ)) {                                                     // 02A5E8 bne.s $02A5F0
    op_addq_w(1, Fld(1, obj::state));                                  // 02A5EA addq.w #1,2(a1)
    TR_RTS();                                                          // 02A5EE rts
  }
  op_tst_w(Fld(1, obj::x_vel));                                        // 02A5F0 tst.w 14(a1)
  if (br(CC_PL)) TR_RTS();                                             // 02A5F4 bpl.s $02A5FE / 02A5FE rts
  op_addi_l(0x4000, Fld(1, obj::x_vel));                               // 02A5F6 addi.l #$4000,14(a1)
  TR_RTS();                                                            // 02A5FE rts
}

// Stops the vertical motion at y 128 or 129, else steers toward them.
VXM_ROUTINE(0x02A600, actor_thrower_hold_height_02a600) {
  op_moveq(0, 0);                                                      // 02A600 moveq #0,d0
  op_addi_w(128, Dn(0));                                               // 02A602 addi.w #128,d0
  op_cmp_w(Fld(1, obj::y), Dn(0));                                     // 02A606 cmp.w 10(a1),d0
  if (!br(CC_EQ)) {                                                    // 02A60A beq.s $02A63A
    op_addq_w(1, Dn(0));                                               // 02A60C addq.w #1,d0
    op_cmp_w(Fld(1, obj::y), Dn(0));                                   // 02A60E cmp.w 10(a1),d0
    if (!br(CC_EQ)) {                                                  // 02A612 beq.s $02A63A
      if (br(CC_MI)) {                                                 // 02A614 bpl.s $02A628
        op_cmpi_w(0xFFFE, Fld(1, obj::y_vel));                         // 02A616 cmpi.w #-2,18(a1)
        if (br(CC_EQ)) TR_RTS();                                       // 02A61C beq.s $02A626 / 02A626 rts
        op_subi_l(0x2000, Fld(1, obj::y_vel));                         // 02A61E subi.l #$2000,18(a1)
        TR_RTS();                                                      // 02A626 rts
      }
      op_cmpi_w(2, Fld(1, obj::y_vel));                                // 02A628 cmpi.w #2,18(a1)
      if (br(CC_EQ)) TR_RTS();                                         // 02A62E beq.s $02A638 / 02A638 rts
      op_addi_l(0x2000, Fld(1, obj::y_vel));                           // 02A630 addi.l #$2000,18(a1)
      TR_RTS();                                                        // 02A638 rts
    }
  }
  op_clr_l(Fld(1, obj::y_vel));                                        // 02A63A clr.l 18(a1)
  TR_RTS();                                                            // 02A63E rts
}

// Back to the right, stopping at exactly x 272 with the volley timer set.
VXM_ROUTINE(0x02A640, actor_thrower_flyby_back_02a640) {
  op_moveq(0, 0);                                                      // 02A640 moveq #0,d0
  op_addi_w(272, Dn(0));                                               // 02A642 addi.w #272,d0
  op_cmp_w(Fld(1, obj::x), Dn(0));                                     // 02A646 cmp.w 6(a1),d0
  if (br(CC_EQ)) {                                                     // 02A64A bne.s $02A668
    op_clr_l(Fld(1, obj::x_vel));                                      // 02A64C clr.l 14(a1)
    op_move_w(Imm(128), Fld(1, flying_thrower::volley_timer));         // 02A650 move.w #128,82(a1)
    op_clr_l(Fld(1, obj::anim_timer));                                 // 02A656 clr.l 30(a1)
    op_move_l(Imm(rom::THROWER_ANIM_VOLLEY), Fld(1, obj::anim_script));  // 02A65A move.l #$02A39C,34(a1)
    op_addq_w(1, Fld(1, obj::state));                                  // 02A662 addq.w #1,2(a1)
    TR_RTS();                                                          // 02A666 rts
  }
  if (br(CC_MI)) {                                                     // 02A668 bpl.s $02A674
    op_move_l(Imm(0xFFFFE000), Fld(1, obj::x_vel));                    // 02A66A move.l #$FFFFE000,14(a1)
    TR_RTS();                                                          // 02A672 rts
  }
  op_cmpi_w(5, Fld(1, obj::x_vel));                                    // 02A674 cmpi.w #5,14(a1)
  if (br(CC_EQ)) TR_RTS();                                             // 02A67A beq.s $02A684 / 02A684 rts
  op_addi_l(0x4000, Fld(1, obj::x_vel));                               // 02A67C addi.l #$4000,14(a1)
  TR_RTS();                                                            // 02A684 rts
}

// 128 frames at the player's height, a pair of shots every 16.
VXM_ROUTINE(0x02A686, actor_thrower_volley_02a686) {
  TR_BSR_S(0x02A686, at::actor_thrower_fire_pair_02a6aa);              // 02A686 bsr.s $02A6AA
  TR_BSR_W(0x02A688, at::actor_thrower_follow_y_02a532);               // 02A688 bsr.w $02A532
  op_subq_w(1, Fld(1, flying_thrower::volley_timer));                  // 02A68C subq.w #1,82(a1)
  if (br(CC_NE)) TR_RTS();                                             // 02A690 bne.s $02A6A8 / 02A6A8 rts
  op_clr_w(Fld(1, flying_thrower::follow_count));                      // 02A692 clr.w 84(a1)
  op_clr_l(Fld(1, obj::anim_timer));                                   // 02A696 clr.l 30(a1)
  op_move_l(Imm(rom::THROWER_ANIM_FLY), Fld(1, obj::anim_script));     // 02A69A move.l #$02A358,34(a1)
  op_move_w(Imm(5), Fld(1, obj::state));                               // 02A6A2 move.w #5,2(a1)
  TR_RTS();                                                            // 02A6A8 rts
}

// Two shots 32 px left of the thrower, 16 below and 24 above it. A shot that
// finds no free slot is skipped (carry set from the spawner): its position is
// not written through the failed search's A2.
VXM_ROUTINE(0x02A6AA, actor_thrower_fire_pair_02a6aa) {
  op_move_w(Fld(1, flying_thrower::volley_timer), Dn(0));              // 02A6AA move.w 82(a1),d0
  op_andi_w(0x000F, Dn(0));                                            // 02A6AE andi.w #$F,d0
  if (br(CC_NE)) TR_RTS();                                             // 02A6B2 bne.s $02A6F2 / 02A6F2 rts
  op_move_w(Imm(0x0031), Dn(7));                                       // 02A6B4 move.w #$0031,d7
  TR_JSR_L(0x02A6B8, at::snd_request);                                 // 02A6B8 jsr snd_request
  TR_BSR_S(0x02A6BE, at::actor_thrower_spawn_shot_02a6f4);             // 02A6BE bsr.s $02A6F4
  if (!br(CC_CS)) {                                                    // (added) bcs.s: no slot for the first shot
    op_move_w(Fld(1, obj::x), Dn(0));                                  // 02A6C0 move.w 6(a1),d0
    op_subi_w(32, Dn(0));                                              // 02A6C4 subi.w #32,d0
    op_move_w(Dn(0), Fld(2, obj::x));                                  // 02A6C8 move.w d0,6(a2)
    op_move_w(Fld(1, obj::y), Dn(0));                                  // 02A6CC move.w 10(a1),d0
    op_addi_w(16, Dn(0));                                              // 02A6D0 addi.w #16,d0
    op_move_w(Dn(0), Fld(2, obj::y));                                  // 02A6D4 move.w d0,10(a2)
  }
  TR_BSR_S(0x02A6D8, at::actor_thrower_spawn_shot_02a6f4);             // 02A6D8 bsr.s $02A6F4
  if (br(CC_CS)) TR_RTS();                                             // (added) bcs.s: no slot for the second shot
  op_move_w(Fld(1, obj::x), Dn(0));                                    // 02A6DA move.w 6(a1),d0
  op_subi_w(32, Dn(0));                                                // 02A6DE subi.w #32,d0
  op_move_w(Dn(0), Fld(2, obj::x));                                    // 02A6E2 move.w d0,6(a2)
  op_move_w(Fld(1, obj::y), Dn(0));                                    // 02A6E6 move.w 10(a1),d0
  op_subi_w(24, Dn(0));                                                // 02A6EA subi.w #24,d0
  op_move_w(Dn(0), Fld(2, obj::y));                                    // 02A6EE move.w d0,10(a2)
  TR_RTS();                                                            // 02A6F2 rts
}

// One shot of type 213 flying left at 6 px per frame, in the first free slot
// of the general pool. Carry set: none was free, and nothing is cleared or
// written (the search leaves A2 past the object table).
VXM_ROUTINE(0x02A6F4, actor_thrower_spawn_shot_02a6f4) {
  TR_JSR_L(0x02A6F4, at::obj_find_free_slot_up);                       // 02A6F4 jsr obj_find_free_slot_up
  if (br(CC_CS)) TR_RTS();                                             // (added) bcs.s: none free, carry stays set
  TR_JSR_L(0x02A6FA, at::obj_clear_slot_a2);                           // 02A6FA jsr obj_clear_slot_a2
  op_move_w(Imm(BOOMERANG_TYPE), Ind(2));                              // 02A700 move.w #213,(a2)
  op_move_b(Imm(0x13), Dn(0));                                         // 02A704 move.b #$13,d0
  op_or_b(Dn(0), Fld(2, obj::flags));                                  // 02A708 or.b d0,39(a2)
  op_move_b(Imm(0xFF), Fld(2, obj::priority));                         // 02A70C move.b #$FF,24(a2)
  op_move_w(Imm(560), Fld(2, obj::frame));                             // 02A712 move.w #560,22(a2)
  op_move_l(Imm(0xFFFA0000), Fld(2, obj::x_vel));                      // 02A718 move.l #$FFFA0000,14(a2)
  op_move_w(Imm(8), Fld(2, obj::box_w));                               // 02A720 move.w #8,54(a2)
  op_move_w(Imm(8), Fld(2, obj::box_h));                               // 02A726 move.w #8,56(a2)
  op_clr_l(Fld(2, obj::anim_timer));                                   // 02A72C clr.l 30(a2)
  op_move_l(Imm(rom::THROWER_SHOT_ANIM), Fld(2, obj::anim_script));    // 02A730 move.l #$02A73C,34(a2)
  TR_RTS();                                                            // 02A738 rts
}

VXM_ROUTINE(0x02A752, actor_return_02a752) {
  TR_RTS();                                                            // 02A752 rts
}
