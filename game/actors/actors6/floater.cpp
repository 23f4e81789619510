// The floater family (type 117): four state dispatchers, the re-creation as
// type 117 in state 1, and the movement routines its substate table names:
// a lunge at the player once the attack charges and a 32-frame coast, a
// glide to the right, bounces off terrain two frames ahead, and a wait for
// the player below.
#include "game/actors/actors6/enemies_common.h"

namespace {
constexpr uint32_t RECREATE_SUBSTATE_6 = 0x0274F4;
}  // namespace

// The four dispatchers differ only in their table.
VXM_ROUTINE(0x0274A4, actor_floater_dispatch_0274a4) {
  // 0274A4 move.w 2(a1),d0 / 0274A8 add.w d0,d0 / 0274AA move.w $0274B2(pc,d0.w),d0 / 0274AE jmp
  enemy_field_jump(obj::state, rom::FLOATER_STATE_TABLE_A, {});
}

VXM_ROUTINE(0x0274B8, actor_floater_dispatch_0274b8) {
  // 0274B8 move.w 2(a1),d0 / 0274BC add.w d0,d0 / 0274BE move.w $0274C6(pc,d0.w),d0 / 0274C2 jmp
  enemy_field_jump(obj::state, rom::FLOATER_STATE_TABLE_B, {});
}

VXM_ROUTINE(0x0274CC, actor_floater_dispatch_0274cc) {
  // 0274CC move.w 2(a1),d0 / 0274D0 add.w d0,d0 / 0274D2 move.w $0274DA(pc,d0.w),d0 / 0274D6 jmp
  enemy_field_jump(obj::state, rom::FLOATER_STATE_TABLE_C, {});
}

VXM_ROUTINE(0x0274E0, actor_floater_dispatch_0274e0) {
  // 0274E0 move.w 2(a1),d0 / 0274E4 add.w d0,d0 / 0274E6 move.w $0274EE(pc,d0.w),d0 / 0274EA jmp
  if (enemy_field_jump(obj::state, rom::FLOATER_STATE_TABLE_D, {RECREATE_SUBSTATE_6}) == 0) return;
  TR_JSR_L(0x0274F4, at::actor_floater_reinit_02751e);                 // 0274F4 jsr ($02751E).l
  op_move_w(Imm(6), Fld(1, obj::substate));                            // 0274FA move.w #6,4(a1)
  TR_RTS();                                                            // 027500 rts
}

VXM_ROUTINE(0x027502, actor_floater_start_glide_027502) {
  TR_JSR_L(0x027502, at::actor_floater_reinit_02751e);                 // 027502 jsr ($02751E).l
  op_move_w(Imm(2), Fld(1, obj::substate));                            // 027508 move.w #2,4(a1)
  TR_RTS();                                                            // 02750E rts
}

// Re-creates the running slot as type 117 in state 1 at its whole-pixel
// position, 32 hit points (not scaled).
VXM_ROUTINE(0x02751E, actor_floater_reinit_02751e) {
  op_movea_l(An(1), 2);                                                // 02751E movea.l a1,a2
  op_move_w(Fld(1, obj::x), Dn(2));                                    // 027520 move.w 6(a1),d2
  op_move_w(Fld(1, obj::y), Dn(3));                                    // 027524 move.w 10(a1),d3
  op_move_l(Imm(0x033100D1), Dn(1));                                   // 027528 move.l #$033100D1,d1
  op_move_l(Imm(0x007500BD), Dn(0));                                   // 02752E move.l #$007500BD,d0
  TR_JSR_L(0x027534, at::obj_init_from_registers);                     // 027534 jsr obj_init_from_registers
  op_addq_w(1, Fld(1, obj::state));                                    // 02753A addq.w #1,2(a1)
  op_move_w(Imm(32), Fld(1, obj::hp));                                 // 02753E move.w #32,64(a1)
  op_clr_w(Fld(1, obj::damage));                                       // 027544 clr.w 62(a1)
  op_move_w(Imm(8), Fld(1, obj::box_w));                               // 027548 move.w #8,54(a1)
  op_move_w(Imm(8), Fld(1, obj::box_h));                               // 02754E move.w #8,56(a1)
  op_move_w(Imm(16), Fld(1, obj::contact_damage));                     // 027554 move.w #16,68(a1)
  TR_RTS();                                                            // 02755A rts
}

VXM_ROUTINE(0x02755C, actor_floater_run_02755c) {
  op_tst_w(Fld(1, obj::hp));                                           // 02755C tst.w 64(a1)
  if (!br(CC_PL)) {                                                    // 027560 bpl.s $027568
    op_addq_w(1, Fld(1, obj::state));                                  // 027562 addq.w #1,2(a1)
    TR_RTS();                                                          // 027566 rts
  }
  // 027568 move.w 4(a1),d0 / 02756C add.w d0,d0 / 02756E move.w $027576(pc,d0.w),d0 / 027572 jmp
  enemy_field_jump(obj::substate, rom::FLOATER_MOVE_TABLE, {});
}

// On the first frame the attack charges: just under 1 px per frame at the
// player, unless terrain is two frames ahead, then a 32-frame coast.
VXM_ROUTINE(0x027586, actor_floater_lunge_027586) {
  op_tst_w(AbsW(ram::player_charge));                                  // 027586 tst.w ($C05C).w
  if (br(CC_EQ)) TR_RTS();                                             // 02758A beq.s $0275C6 / 0275C6 rts
  TR_JSR_L(0x02758C, at::math_direction_to_player);                    // 02758C jsr math_direction_to_player
  op_move_w(Imm(16), Dn(5));                                           // 027592 move.w #16,d5
  TR_JSR_L(0x027596, at::math_velocity_from_direction);                // 027596 jsr math_velocity_from_direction
  op_lsl_l(4, 4);                                                      // 02759C lsl.l #4,d4
  op_lsl_l(4, 5);                                                      // 02759E lsl.l #4,d5
  op_move_l(Dn(4), Fld(1, obj::x_vel));                                // 0275A0 move.l d4,14(a1)
  op_move_l(Dn(5), Fld(1, obj::y_vel));                                // 0275A4 move.l d5,18(a1)
  TR_JSR_L(0x0275A8, at::actor_floater_probe_ahead_027608);            // 0275A8 jsr ($027608).l
  op_cmpi_b(1, Dn(2));                                                 // 0275AE cmpi.b #1,d2
  if (!br(CC_NE)) {                                                    // 0275B2 bne.s $0275BC
    op_clr_l(Fld(1, obj::x_vel));                                      // 0275B4 clr.l 14(a1)
    op_clr_l(Fld(1, obj::y_vel));                                      // 0275B8 clr.l 18(a1)
  }
  op_move_w(Imm(32), Fld(1, obj::timer));                              // 0275BC move.w #32,80(a1)
  op_addq_w(1, Fld(1, obj::substate));                                 // 0275C2 addq.w #1,4(a1)
  TR_RTS();                                                            // 0275C6 rts
}

// The upward test compares the velocity word with the surface line's y, so
// any upward velocity is cleared on the frame it is seen.
VXM_ROUTINE(0x0275C8, actor_floater_coast_0275c8) {
  op_move_w(Fld(1, obj::y_vel), Dn(1));                                // 0275C8 move.w 18(a1),d1
  if (!br(CC_PL)) {                                                    // 0275CC bpl.s $0275DE
    op_move_w(AbsW(ram::surface_level), Dn(0));                        // 0275CE move.w ($B3BE).w,d0
    op_addi_w(16, Dn(0));                                              // 0275D2 addi.w #16,d0
    op_cmp_w(Dn(1), Dn(0));                                            // 0275D6 cmp.w d1,d0
    if (!br(CC_LT)) op_clr_l(Fld(1, obj::y_vel));                      // 0275D8 blt.s $0275DE / 0275DA clr.l 18(a1)
  }
  TR_JSR_L(0x0275DE, at::actor_floater_probe_ahead_027608);            // 0275DE jsr ($027608).l
  op_cmpi_b(1, Dn(2));                                                 // 0275E4 cmpi.b #1,d2
  if (!br(CC_NE)) {                                                    // 0275E8 bne.s $0275F2
    op_clr_l(Fld(1, obj::x_vel));                                      // 0275EA clr.l 14(a1)
    op_clr_l(Fld(1, obj::y_vel));                                      // 0275EE clr.l 18(a1)
  }
  op_subq_w(1, Fld(1, obj::timer));                                    // 0275F2 subq.w #1,80(a1)
  if (br(CC_NE)) TR_RTS();                                             // 0275F6 bne.s $027606 / 027606 rts
  op_clr_l(Fld(1, obj::x_vel));                                        // 0275F8 clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                        // 0275FC clr.l 18(a1)
  op_move_w(Imm(0), Fld(1, obj::substate));                            // 027600 move.w #0,4(a1)
  TR_RTS();                                                            // 027606 rts
}

// The terrain kind two frames ahead: position plus twice the velocity.
VXM_ROUTINE(0x027608, actor_floater_probe_ahead_027608) {
  op_move_l(Fld(1, obj::x), Dn(4));                                    // 027608 move.l 6(a1),d4
  op_move_l(Fld(1, obj::x_vel), Dn(0));                                // 02760C move.l 14(a1),d0
  op_lsl_l(1, 0);                                                      // 027610 lsl.l #1,d0
  op_add_l(Dn(0), Dn(4));                                              // 027612 add.l d0,d4
  op_move_l(Fld(1, obj::y), Dn(5));                                    // 027614 move.l 10(a1),d5
  op_move_l(Fld(1, obj::y_vel), Dn(0));                                // 027618 move.l 18(a1),d0
  op_lsl_l(1, 0);                                                      // 02761C lsl.l #1,d0
  op_add_l(Dn(0), Dn(5));                                              // 02761E add.l d0,d5
  TR_JMP_L(at::terrain_probe_d4d5);                                    // 027620 jmp terrain_probe_d4d5
}

VXM_ROUTINE(0x027626, actor_floater_glide_right_027626) {
  op_move_l(Imm(0x00020000), Fld(1, obj::x_vel));                      // 027626 move.l #$20000,14(a1)
  op_addq_w(1, Fld(1, obj::substate));                                 // 02762E addq.w #1,4(a1)
  TR_RTS();                                                            // 027632 rts
}

VXM_ROUTINE(0x027634, actor_floater_bounce_x_027634) {
  TR_JSR_L(0x027634, at::actor_floater_probe_ahead_027608);            // 027634 jsr ($027608).l
  op_cmpi_b(1, Dn(2));                                                 // 02763A cmpi.b #1,d2
  if (br(CC_NE)) TR_RTS();                                             // 02763E bne.s $027644 / 027644 rts
  op_neg_l(Fld(1, obj::x_vel));                                        // 027640 neg.l 14(a1)
  TR_RTS();                                                            // 027644 rts
}

VXM_ROUTINE(0x027654, actor_floater_bounce_y_027654) {
  TR_JSR_L(0x027654, at::actor_floater_probe_ahead_027608);            // 027654 jsr ($027608).l
  op_cmpi_b(1, Dn(2));                                                 // 02765A cmpi.b #1,d2
  if (br(CC_NE)) TR_RTS();                                             // 02765E bne.s $027664 / 027664 rts
  op_neg_l(Fld(1, obj::y_vel));                                        // 027660 neg.l 18(a1)
  TR_RTS();                                                            // 027664 rts
}

// Moves on once the player is below (directions 13-19) within 128 px.
VXM_ROUTINE(0x027666, actor_floater_wait_below_027666) {
  TR_JSR_L(0x027666, at::math_direction_to_player);                    // 027666 jsr math_direction_to_player
  op_cmpi_w(13, Dn(4));                                                // 02766C cmpi.w #13,d4
  if (br(CC_LT)) TR_RTS();                                             // 027670 blt.s $027682 / 027682 rts
  op_cmpi_w(19, Dn(4));                                                // 027672 cmpi.w #19,d4
  if (br(CC_GT)) TR_RTS();                                             // 027676 bgt.s $027682 / 027682 rts
  op_cmpi_w(128, Dn(7));                                               // 027678 cmpi.w #128,d7
  if (br(CC_GT)) TR_RTS();                                             // 02767C bgt.s $027682 / 027682 rts
  op_addq_w(1, Fld(1, obj::substate));                                 // 02767E addq.w #1,4(a1)
  TR_RTS();                                                            // 027682 rts
}
