// Ground movement shared by the walking actors: where the player stands
// relative to the actor, one accelerated and capped walking frame, terrain
// probes at an offset that report a blocked way in the carry flag, a wait
// glued to the ground, and the two halves of a leap over an obstacle.
#include "game/actors/actors8/walker_moves.h"
#include "game/common/game_common.h"

namespace {

// One zone test: dy + dy_bias below dy_width and dx + dx_bias below
// dx_width, both unsigned; D6/D7 hold dx/dy. 28 bytes; answers whether the
// zone holds (then D0 = zone and the caller returns).
bool zone_holds(int zone, uint16_t dy_bias, uint16_t dy_width, uint16_t dx_bias, uint16_t dx_width) {
  op_move_w(Dn(7), Dn(0));           // +00 move.w d7,d0
  op_addi_w(dy_bias, Dn(0));         // +02 addi.w #dy_bias,d0
  op_cmpi_w(dy_width, Dn(0));        // +06 cmpi.w #dy_width,d0
  if (br(CC_CC)) return false;       // +0A bcc.s next zone
  op_move_w(Dn(6), Dn(0));           // +0C move.w d6,d0
  op_addi_w(dx_bias, Dn(0));         // +0E addi.w #dx_bias,d0
  op_cmpi_w(dx_width, Dn(0));        // +12 cmpi.w #dx_width,d0
  if (br(CC_CC)) return false;       // +16 bcc.s next zone
  op_moveq(zone, 0);                 // +18 moveq #zone,d0
  return true;                       // +1A rts
}

// Blocked when the probed kind is 1, 2 or 3.
bool kind_blocks() {
  op_cmpi_b(1, Dn(2));               // +0 cmpi.b #1,d2
  if (br(CC_EQ)) return true;        // +4 beq.s actor_probe_blocked
  op_cmpi_b(2, Dn(2));               // +6 cmpi.b #2,d2
  if (br(CC_EQ)) return true;        // +A beq.s actor_probe_blocked
  op_cmpi_b(3, Dn(2));               // +C cmpi.b #3,d2
  return br(CC_EQ);                  // +10 beq.s actor_probe_blocked
}

}  // namespace

VXM_ROUTINE(0x0314A2, actor_player_zone) {
  op_move_w(AbsW(ram::player_x), Dn(6));                       // 0314A2 move.w ($C006).w,d6
  op_sub_w(Fld(1, obj::x), Dn(6));                             // 0314A6 sub.w 6(a1),d6
  op_move_w(AbsW(ram::player_y), Dn(7));                       // 0314AA move.w ($C00A).w,d7
  op_sub_w(Fld(1, obj::y), Dn(7));                             // 0314AE sub.w 10(a1),d7
  if (zone_holds(0, 24, 48, 85, 170)) TR_RTS();                // 0314B2-0314CC
  if (zone_holds(1, 56, 120, 128, 256)) TR_RTS();              // 0314CE-0314E8
  if (zone_holds(2, 96, 192, 48, 96)) TR_RTS();                // 0314EA-031504
  op_moveq(3, 0);                                              // 031506 moveq #3,d0
  TR_RTS();                                                    // 031508 rts
}

VXM_ROUTINE(0x03150A, actor_walk_step) {
  op_move_l(Fld(1, walker::accel), Dn(0));                     // 03150A move.l 88(a1),d0
  op_add_l(Dn(0), Fld(1, obj::x_vel));                         // 03150E add.l d0,14(a1)
  TR_JSR_L(0x031512, at::terrain_probe_below_object);          // 031512 jsr terrain_probe_below_object
  TR_JSR_L(0x031518, at::terrain_slope_object);                // 031518 jsr terrain_slope_object
  op_move_l(Fld(1, walker::speed_cap), Dn(0));                 // 03151E move.l 80(a1),d0
  TR_JMP_L(at::obj_limit_x_vel);                               // 031522 jmp obj_limit_x_vel (approach the cap)
}

VXM_ROUTINE(0x031528, actor_probe_ahead) {
  op_tst_w(Fld(1, walker::speed_cap));                         // 031528 tst.w 80(a1)
  if (!br(CC_PL)) op_neg_l(Dn(6));                             // 03152C bpl.s $031530 / 03152E neg.l d6
  op_add_l(Fld(1, obj::x_vel), Dn(6));                         // 031530 add.l 14(a1),d6
  TR_BRA(at::actor_probe_offset);                              // 031534 bra.s actor_probe_offset
}

VXM_ROUTINE(0x031536, actor_probe_next_x) {
  op_moveq(0x18, 6);                                           // 031536 moveq #$18,d6
  op_add_l(Fld(1, obj::x_vel), Dn(6));                         // 031538 add.l 14(a1),d6
  op_move_l(Imm(0xFFFC0000), Dn(7));                           // 03153C move.l #$FFFC0000,d7
  TR_TAIL(at::actor_probe_offset, 0);                          // runs on into actor_probe_offset
}

VXM_ROUTINE(0x031542, actor_probe_offset) {
  op_move_l(Fld(1, obj::x), Dn(4));                            // 031542 move.l 6(a1),d4
  op_add_l(Dn(6), Dn(4));                                      // 031546 add.l d6,d4
  op_move_l(Fld(1, obj::y), Dn(5));                            // 031548 move.l 10(a1),d5
  op_add_l(Dn(7), Dn(5));                                      // 03154C add.l d7,d5
  TR_JSR_L(0x03154E, at::terrain_probe_d4d5);                  // 03154E jsr terrain_probe_d4d5
  if (kind_blocks()) TR_TAIL(at::actor_probe_blocked, 0);      // 031554-031564 cmpi.b / beq.s
  TR_TAIL(at::actor_probe_clear, 0);                           // runs on into actor_probe_clear
}

VXM_ROUTINE(0x031566, actor_probe_clear) {
  op_tst_l(Dn(0));                                             // 031566 tst.l d0
  TR_RTS();                                                    // 031568 rts
}

VXM_ROUTINE(0x03156A, actor_probe_blocked) {
  op_move_to_ccr(Imm(0x11));                                   // 03156A move #$11,ccr
  TR_RTS();                                                    // 03156E rts
}

VXM_ROUTINE(0x031570, actor_probe_here) {
  op_move_l(Fld(1, obj::x), Dn(4));                            // 031570 move.l 6(a1),d4
  op_move_l(Fld(1, obj::y), Dn(5));                            // 031574 move.l 10(a1),d5
  TR_JSR_L(0x031578, at::terrain_probe_d4d5);                  // 031578 jsr terrain_probe_d4d5
  if (kind_blocks()) TR_TAIL(at::actor_probe_blocked, 0);      // 03157E-03158E cmpi.b / beq.s
  TR_BRA(at::actor_probe_clear);                               // 031590 bra.s actor_probe_clear
}

VXM_ROUTINE(0x031592, actor_fall_countdown) {
  TR_JSR_L(0x031592, at::terrain_probe_below_object);          // 031592 jsr terrain_probe_below_object
  TR_JSR_L(0x031598, at::terrain_slope_object);                // 031598 jsr terrain_slope_object
  op_subq_w(1, Fld(1, walker::wait));                          // 03159E subq.w #1,96(a1)
  if (br(CC_NE)) TR_RTS();                                     // 0315A2 bne.s $0315A8
  op_addq_w(1, Fld(1, obj::substate));                         // 0315A4 addq.w #1,4(a1)
  TR_RTS();                                                    // 0315A8 rts
}

VXM_ROUTINE(0x0315AA, actor_leap_start) {
  op_move_l(Imm(0x00029000), Fld(1, obj::x_vel));              // 0315AA move.l #$00029000,14(a1)
  op_move_l(Imm(0xFFFAE000), Fld(1, obj::y_vel));              // 0315B2 move.l #$FFFAE000,18(a1)
  op_tst_w(Fld(1, walker::speed_cap));                         // 0315BA tst.w 80(a1)
  if (!br(CC_PL)) op_neg_l(Fld(1, obj::x_vel));                // 0315BE bpl.s $0315C4 / 0315C0 neg.l 14(a1)
  op_moveq(0x19, 5);                                           // 0315C4 moveq #$19,d5
  op_move_l(Imm(0x00100000), Dn(6));                           // 0315C6 move.l #$00100000,d6
  op_moveq(8, 7);                                              // 0315CC moveq #8,d7
  op_swap(7);                                                  // 0315CE swap d7
  TR_JSR_L(0x0315D0, at::obj_spawn_type21_from_actor);         // 0315D0 jsr obj_spawn_type21_from_actor
  if (!br(CC_CS)) TR_JSR_L(0x0315D8, at::obj_clear_long_88);   // 0315D6 bcs.s $0315DE / 0315D8 jsr obj_clear_long_88
  op_move_l(Imm(rom::ACTOR_LEAP_ANIM), Fld(1, obj::anim_script));  // 0315DE move.l #$000319B6,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                           // 0315E6 clr.w 30(a1)
  op_addq_w(1, Fld(1, obj::substate));                         // 0315EA addq.w #1,4(a1)
  TR_RTS();                                                    // 0315EE rts
}

VXM_ROUTINE(0x0315F0, actor_leap_step) {
  op_addi_l(0x6000, Fld(1, obj::y_vel));                       // 0315F0 addi.l #$6000,18(a1)
  op_move_l(Imm(0x000B1000), Dn(6));                           // 0315F8 move.l #$000B1000,d6
  op_move_l(Imm(0xFFFE0000), Dn(7));                           // 0315FE move.l #$FFFE0000,d7
  TR_BSR_W(0x031604, at::actor_probe_ahead);                   // 031604 bsr.w actor_probe_ahead
  if (!br(CC_CC)) walker_turn_back();                          // 031608 bcc.s $03161C / 03160A-031616
  op_tst_w(Fld(1, obj::y_vel));                                // 03161C tst.w 18(a1)
  if (br(CC_MI)) TR_RTS();                                     // 031620 bmi.s $03163E
  switch (walker_land(0x031622, LAND_FLAT_KINDS)) {            // 031622-031634
    case LANDING_UNWIND: return;
    case LANDING_NONE: TR_RTS();                               // 03163E rts
    case LANDED: break;
  }
  op_addq_w(1, Fld(1, obj::substate));                         // 03163A addq.w #1,4(a1)
  TR_RTS();                                                    // 03163E rts
}
