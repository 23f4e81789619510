// The thrower's boomerang (type 213 in $FFC900): the steps of one throw, run
// by the boomerang's step dispatch with A1 = the thrower and A2 = the
// boomerang. It blinks, flies at where the player stood, slows, turns,
// speeds up, homes on the thrower's hand and is caught there.
//
// Velocities are halved, doubled and quartered by 32-bit rotations, not
// shifts: the bits that leave one end come back at the other.
#include "game/actors/actors6/thrower_common.h"

VXM_ROUTINE(0x02A0D8, actor_boomerang_ready_02a0d8) {
  op_clr_l(Fld(2, obj::anim_timer));                                   // 02A0D8 clr.l 30(a2)
  op_move_l(Imm(rom::BOOMERANG_ANIM_THROWN), Fld(2, obj::anim_script));  // 02A0DC move.l #$02A38E,34(a2)
  op_move_w(Imm(48), Fld(2, obj::substate));                           // 02A0E4 move.w #48,4(a2)
  op_addq_w(1, Fld(2, obj::state));                                    // 02A0EA addq.w #1,2(a2)
  TR_RTS();                                                            // 02A0EE rts
}

// Blinks in palette line 2 on even frames until the timer runs out, then
// takes the player's position as its target and flies at it.
VXM_ROUTINE(0x02A0F0, actor_boomerang_launch_02a0f0) {
  op_subq_w(1, Fld(2, obj::substate));                                 // 02A0F0 subq.w #1,4(a2)
  if (!br(CC_EQ)) {                                                    // 02A0F4 beq.s $02A10A
    op_clr_b(Fld(2, obj::palette_override));                           // 02A0F6 clr.b 25(a2)
    op_btst(Imm(0), AbsW(ram::frame_counter_low));                     // 02A0FA btst #0,($B001).w
    if (br(CC_NE)) TR_RTS();                                           // 02A100 bne.s $02A108 / 02A108 rts
    op_move_b(Imm(0xFE), Fld(2, obj::palette_override));               // 02A102 move.b #$FE,25(a2)
    TR_RTS();                                                          // 02A108 rts
  }
  op_clr_b(Fld(2, obj::palette_override));                             // 02A10A clr.b 25(a2)
  op_move_w(Fld(2, obj::x), Dn(6));                                    // 02A10E move.w 6(a2),d6
  op_move_w(Fld(2, obj::y), Dn(7));                                    // 02A112 move.w 10(a2),d7
  op_move_w(AbsW(ram::player_x), Dn(4));                               // 02A116 move.w ($C006).w,d4
  op_move_w(AbsW(ram::player_y), Dn(5));                               // 02A11A move.w ($C00A).w,d5
  op_move_w(Dn(4), Fld(2, boomerang::target_x));                       // 02A11E move.w d4,88(a2)
  op_move_w(Dn(5), Fld(2, boomerang::target_y));                       // 02A122 move.w d5,90(a2)
  TR_JSR_L(0x02A126, at::math_direction);                              // 02A126 jsr math_direction
  op_move_w(Imm(128), Dn(5));                                          // 02A12C move.w #128,d5
  TR_JSR_L(0x02A130, at::math_velocity_from_direction);                // 02A130 jsr math_velocity_from_direction
  op_rol_l(4, 4);                                                      // 02A136 rol.l #4,d4
  op_rol_l(4, 5);                                                      // 02A138 rol.l #4,d5
  op_move_l(Dn(4), Fld(2, obj::x_vel));                                // 02A13A move.l d4,14(a2)
  op_move_l(Dn(5), Fld(2, obj::y_vel));                                // 02A13E move.l d5,18(a2)
  op_addq_w(1, Fld(2, obj::state));                                    // 02A142 addq.w #1,2(a2)
  op_clr_l(Fld(1, obj::anim_timer));                                   // 02A146 clr.l 30(a1)
  op_move_w(Imm(0x0223), Dn(7));                                       // 02A14A move.w #$0223,d7
  TR_JSR_L(0x02A14E, at::snd_request);                                 // 02A14E jsr snd_request
  TR_RTS();                                                            // 02A154 rts
}

// The approach steps differ in how near the target counts as arrived.
VXM_ROUTINE(0x02A156, actor_boomerang_approach56_02a156) {
  op_move_w(Imm(56), Dn(1));                                           // 02A156 move.w #56,d1
  TR_BRA(at::actor_boomerang_approach_02a166);                         // 02A15A bra.s $02A166
}

VXM_ROUTINE(0x02A15C, actor_boomerang_approach40_02a15c) {
  op_move_w(Imm(40), Dn(1));                                           // 02A15C move.w #40,d1
  TR_BRA(at::actor_boomerang_approach_02a166);                         // 02A160 bra.s $02A166
}

VXM_ROUTINE(0x02A162, actor_boomerang_approach32_02a162) {
  op_move_w(Imm(32), Dn(1));                                           // 02A162 move.w #32,d1
  TR_TAIL(at::actor_boomerang_approach_02a166, 0);                     // runs on into $02A166
}

// Within D1.w of the target on both axes: half speed and a 48-frame coast.
VXM_ROUTINE(0x02A166, actor_boomerang_approach_02a166) {
  op_move_w(Fld(2, obj::x), Dn(0));                                    // 02A166 move.w 6(a2),d0
  op_move_w(Fld(2, boomerang::target_x), Dn(2));                       // 02A16A move.w 88(a2),d2
  op_sub_w(Dn(0), Dn(2));                                              // 02A16E sub.w d0,d2
  if (!br(CC_PL)) op_neg_w(Dn(2));                                     // 02A170 bpl.s $02A174 / 02A172 neg.w d2
  op_cmp_w(Dn(1), Dn(2));                                              // 02A174 cmp.w d1,d2
  if (!br(CC_MI)) TR_RTS();                                            // 02A176 bmi.s $02A17A / 02A178 rts
  op_move_w(Fld(2, obj::y), Dn(0));                                    // 02A17A move.w 10(a2),d0
  op_move_w(Fld(2, boomerang::target_y), Dn(2));                       // 02A17E move.w 90(a2),d2
  op_sub_w(Dn(0), Dn(2));                                              // 02A182 sub.w d0,d2
  if (!br(CC_PL)) op_neg_w(Dn(2));                                     // 02A184 bpl.s $02A188 / 02A186 neg.w d2
  op_cmp_w(Dn(1), Dn(2));                                              // 02A188 cmp.w d1,d2
  if (!br(CC_MI)) TR_RTS();                                            // 02A18A bmi.s $02A18E / 02A18C rts
  op_move_l(Fld(2, obj::x_vel), Dn(0));                                // 02A18E move.l 14(a2),d0
  op_ror_l(1, 0);                                                      // 02A192 ror.l #1,d0
  op_move_l(Dn(0), Fld(2, obj::x_vel));                                // 02A194 move.l d0,14(a2)
  op_move_l(Fld(2, obj::y_vel), Dn(3));                                // 02A198 move.l 18(a2),d3
  op_ror_l(1, 3);                                                      // 02A19C ror.l #1,d3
  op_move_l(Dn(3), Fld(2, obj::y_vel));                                // 02A19E move.l d3,18(a2)
  op_move_w(Imm(48), Fld(2, obj::substate));                           // 02A1A2 move.w #48,4(a2)
  op_addq_w(1, Fld(2, obj::state));                                    // 02A1A8 addq.w #1,2(a2)
  TR_RTS();                                                            // 02A1AC rts
}

// After the coast the velocity reverses.
VXM_ROUTINE(0x02A1AE, actor_boomerang_turn_02a1ae) {
  op_subq_w(1, Fld(2, obj::substate));                                 // 02A1AE subq.w #1,4(a2)
  if (br(CC_NE)) TR_RTS();                                             // 02A1B2 bne.s $02A1C6 / 02A1C6 rts
  op_move_w(Imm(12), Fld(2, obj::substate));                           // 02A1B4 move.w #12,4(a2)
  op_addq_w(1, Fld(2, obj::state));                                    // 02A1BA addq.w #1,2(a2)
  op_neg_l(Fld(2, obj::x_vel));                                        // 02A1BE neg.l 14(a2)
  op_neg_l(Fld(2, obj::y_vel));                                        // 02A1C2 neg.l 18(a2)
  TR_RTS();                                                            // 02A1C6 rts
}

// The speed-up steps differ in the timer value at which the speed doubles.
VXM_ROUTINE(0x02A1C8, actor_boomerang_speedup12_02a1c8) {
  op_move_w(Imm(12), Dn(1));                                           // 02A1C8 move.w #12,d1
  TR_BRA(at::actor_boomerang_speedup_02a1d8);                          // 02A1CC bra.s $02A1D8
}

VXM_ROUTINE(0x02A1CE, actor_boomerang_speedup8_02a1ce) {
  op_move_w(Imm(8), Dn(1));                                            // 02A1CE move.w #8,d1
  TR_BRA(at::actor_boomerang_speedup_02a1d8);                          // 02A1D2 bra.s $02A1D8
}

VXM_ROUTINE(0x02A1D4, actor_boomerang_speedup0_02a1d4) {
  op_move_w(Imm(0), Dn(1));                                            // 02A1D4 move.w #0,d1
  TR_TAIL(at::actor_boomerang_speedup_02a1d8, 0);                      // runs on into $02A1D8
}

VXM_ROUTINE(0x02A1D8, actor_boomerang_speedup_02a1d8) {
  op_subq_w(1, Fld(2, obj::substate));                                 // 02A1D8 subq.w #1,4(a2)
  op_cmp_w(Fld(2, obj::substate), Dn(1));                              // 02A1DC cmp.w 4(a2),d1
  if (br(CC_MI)) TR_TAIL(at::actor_boomerang_catch_02a23e, 0);         // 02A1E0 bmi.w $02A23E
  op_move_l(Fld(2, obj::x_vel), Dn(0));                                // 02A1E4 move.l 14(a2),d0
  op_rol_l(1, 0);                                                      // 02A1E8 rol.l #1,d0
  op_move_l(Dn(0), Fld(2, obj::x_vel));                                // 02A1EA move.l d0,14(a2)
  op_move_l(Fld(2, obj::y_vel), Dn(0));                                // 02A1EE move.l 18(a2),d0
  op_rol_l(1, 0);                                                      // 02A1F2 rol.l #1,d0
  op_move_l(Dn(0), Fld(2, obj::y_vel));                                // 02A1F4 move.l d0,18(a2)
  op_addq_w(1, Fld(2, obj::state));                                    // 02A1F8 addq.w #1,2(a2)
  TR_JMP_L(at::actor_boomerang_catch_02a23e);                          // 02A1FC jmp ($02A23E).l
}

// Aims at the thrower's hand point (16, -8) at full speed.
VXM_ROUTINE(0x02A202, actor_boomerang_home_02a202) {
  op_move_w(Fld(2, obj::x), Dn(6));                                    // 02A202 move.w 6(a2),d6
  op_move_w(Fld(2, obj::y), Dn(7));                                    // 02A206 move.w 10(a2),d7
  op_move_w(Fld(1, obj::x), Dn(4));                                    // 02A20A move.w 6(a1),d4
  op_addi_w(16, Dn(4));                                                // 02A20E addi.w #16,d4
  op_move_w(Fld(1, obj::y), Dn(5));                                    // 02A212 move.w 10(a1),d5
  op_subq_w(8, Dn(5));                                                 // 02A216 subq.w #8,d5
  TR_JSR_L(0x02A218, at::math_direction);                              // 02A218 jsr math_direction
  op_move_w(Imm(128), Dn(5));                                          // 02A21E move.w #128,d5
  TR_JSR_L(0x02A222, at::math_velocity_from_direction);                // 02A222 jsr math_velocity_from_direction
  op_rol_l(4, 4);                                                      // 02A228 rol.l #4,d4
  op_rol_l(4, 5);                                                      // 02A22A rol.l #4,d5
  op_move_l(Dn(4), Fld(2, obj::x_vel));                                // 02A22C move.l d4,14(a2)
  op_move_l(Dn(5), Fld(2, obj::y_vel));                                // 02A230 move.l d5,18(a2)
  op_addq_w(1, Fld(2, obj::state));                                    // 02A234 addq.w #1,2(a2)
  TR_JMP_L(at::actor_boomerang_catch_02a23e);                          // 02A238 jmp ($02A23E).l
}

// Caught within 31 px of the hand point on both axes: the thrower recoils at
// a quarter of the boomerang's velocity and goes back to following, and the
// boomerang returns to the hand (step 0).
VXM_ROUTINE(0x02A23E, actor_boomerang_catch_02a23e) {
  op_move_w(Fld(1, obj::x), Dn(0));                                    // 02A23E move.w 6(a1),d0
  op_addi_w(16, Dn(0));                                                // 02A242 addi.w #16,d0
  op_move_w(Fld(2, obj::x), Dn(1));                                    // 02A246 move.w 6(a2),d1
  op_sub_w(Dn(0), Dn(1));                                              // 02A24A sub.w d0,d1
  if (!br(CC_PL)) op_neg_w(Dn(1));                                     // 02A24C bpl.s $02A250 / 02A24E neg.w d1
  op_cmpi_w(32, Dn(1));                                                // 02A250 cmpi.w #32,d1
  if (br(CC_PL)) TR_RTS();                                             // 02A254 bpl.s $02A2B6 / 02A2B6 rts
  op_move_w(Fld(1, obj::y), Dn(0));                                    // 02A256 move.w 10(a1),d0
  op_subi_w(8, Dn(0));                                                 // 02A25A subi.w #8,d0
  op_move_w(Fld(2, obj::y), Dn(1));                                    // 02A25E move.w 10(a2),d1
  op_sub_w(Dn(0), Dn(1));                                              // 02A262 sub.w d0,d1
  if (!br(CC_PL)) op_neg_w(Dn(1));                                     // 02A264 bpl.s $02A268 / 02A266 neg.w d1
  op_cmpi_w(32, Dn(1));                                                // 02A268 cmpi.w #32,d1
  if (br(CC_PL)) TR_RTS();                                             // 02A26C bpl.s $02A2B6 / 02A2B6 rts
  op_move_l(Fld(2, obj::x_vel), Dn(0));                                // 02A26E move.l 14(a2),d0
  op_ror_l(2, 0);                                                      // 02A272 ror.l #2,d0
  op_move_l(Dn(0), Fld(1, obj::x_vel));                                // 02A274 move.l d0,14(a1)
  op_move_l(Fld(2, obj::y_vel), Dn(0));                                // 02A278 move.l 18(a2),d0
  op_ror_l(2, 0);                                                      // 02A27C ror.l #2,d0
  op_move_l(Dn(0), Fld(1, obj::y_vel));                                // 02A27E move.l d0,18(a1)
  op_clr_l(Fld(2, obj::x_vel));                                        // 02A282 clr.l 14(a2)
  op_clr_l(Fld(2, obj::y_vel));                                        // 02A286 clr.l 18(a2)
  op_clr_l(Fld(2, obj::state));                                        // 02A28A clr.l 2(a2)
  op_clr_l(Fld(1, obj::anim_timer));                                   // 02A28E clr.l 30(a1)
  op_move_l(Imm(rom::THROWER_ANIM_FLY), Fld(1, obj::anim_script));     // 02A292 move.l #$02A358,34(a1)
  op_move_w(Imm(5), Fld(1, obj::state));                               // 02A29A move.w #5,2(a1)
  op_clr_l(Fld(2, obj::anim_timer));                                   // 02A2A0 clr.l 30(a2)
  op_move_l(Imm(rom::BOOMERANG_ANIM_HELD), Fld(2, obj::anim_script));  // 02A2A4 move.l #$02A380,34(a2)
  op_move_w(Imm(0x0275), Dn(7));                                       // 02A2AC move.w #$0275,d7
  TR_JSR_L(0x02A2B0, at::snd_request);                                 // 02A2B0 jsr snd_request
  TR_RTS();                                                            // 02A2B6 rts
}
