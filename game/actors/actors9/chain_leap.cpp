// The chained leader's leap: from x -80 on the line y = 160 it travels
// right, bobbing through the line (pulled down above it, pushed up below),
// turns past x 304 once it comes down to the line, climbs steeply, arcs
// back left beyond x -80 and waits 45 frames before the next state.
#include "chain_common.h"

using namespace chain_actor;

namespace {

constexpr uint32_t LEAP_X_VEL = 0x0000F000;
constexpr uint32_t LEAP_Y_VEL = 0xFFFB0000;         // -5.0
constexpr uint32_t LEAP_RING_SHIFT = 0xFFFC8000;    // -3.5
constexpr uint16_t TURN_X = 304;
constexpr uint32_t GRAVITY_ABOVE = 0x8000;
constexpr uint32_t LIFT_BELOW = 0x4000;
constexpr uint32_t TURN_SHIFT_STEP = 0x1C00;
constexpr uint32_t TURN_SHIFT_MAX = 0xFFFF6000;     // -0.625
constexpr uint32_t TURN_X_STEP = 0x3A00;
constexpr uint32_t TURN_X_MIN = 0xFFFEE000;         // -1.125
constexpr uint32_t TURN_Y_STEP = 0x5000;
constexpr uint32_t CLIMB_SPEED = 0xFFF90000;        // -7.0
constexpr uint32_t BACK_GRAVITY = 0x3800;
constexpr uint32_t BACK_X_STEP = 0xE800;
constexpr uint32_t BACK_X_MIN = 0xFFFB8000;         // -4.5
constexpr uint16_t LEFT_EDGE = 0xFFB0;              // -80
constexpr uint16_t PAUSE_FRAMES = 45;

}  // namespace

VXM_ROUTINE(0x031DDC, actor_chain_leap) {
  jump_by_substate(rom::CHAIN_LEAP_TABLE);                       // 031DDC-031DE9
}

// Stray: the substate table read as instructions.
VXM_ROUTINE(0x031DEA, actor_chain_stray_031DEA) {
  op_ori_b(0x44, An(2));                                         // 031DEA ori.b #$44,a2
  op_ori_l(0x00E20124, An(2));                                   // 031DEE ori.l #$00E20124,a2
  TR_TAIL(at::actor_chain_leap_start, 0);                        // runs on into $031DF4
}

VXM_ROUTINE(0x031DF4, actor_chain_leap_start) {
  op_move_l(Imm(START_X), Fld(1, chain::track_x));               // 031DF4 move.l #$FFB00000,100(a1)
  op_move_l(Imm(START_X), Fld(1, obj::x));                       // 031DFC move.l #$FFB00000,6(a1)
  op_move_l(Imm(LINE_Y), Fld(1, obj::y));                        // 031E04 move.l #$00A00000,10(a1)
  op_move_l(Imm(LEAP_X_VEL), Fld(1, obj::x_vel));                // 031E0C move.l #$0000F000,14(a1)
  op_move_l(Imm(LEAP_Y_VEL), Fld(1, obj::y_vel));                // 031E14 move.l #$FFFB0000,18(a1)
  op_move_l(Imm(LEAP_RING_SHIFT), Fld(1, chain::ring_shift));    // 031E1C move.l #$FFFC8000,108(a1)
  op_move_b(Imm(1), Fld(1, obj::facing));                        // 031E24 move.b #1,26(a1)
  op_addq_w(1, Fld(1, obj::substate));                           // 031E2A addq.w #1,4(a1)
  TR_TAIL(at::actor_chain_leap_out, 0);                          // runs on into $031E2E
}

// The turn needs the leader past x 304, not rising, and at or below the line.
VXM_ROUTINE(0x031E2E, actor_chain_leap_out) {
  op_cmpi_w(TURN_X, Fld(1, chain::track_x));                     // 031E2E cmpi.w #304,100(a1)
  if (br(CC_LE)) TR_TAIL(at::actor_chain_leap_arc, 0);           // 031E34 ble.s $031E4E
  op_move_w(Fld(1, obj::y_vel), Dn(0));                          // 031E36 move.w 18(a1),d0
  if (br(CC_MI)) TR_TAIL(at::actor_chain_leap_arc, 0);           // 031E3A bmi.s $031E4E
  op_cmpi_w(LINE_PIXEL, Fld(1, obj::y));                         // 031E3C cmpi.w #160,10(a1)
  if (br(CC_LT)) TR_TAIL(at::actor_chain_leap_arc, 0);           // 031E42 blt.s $031E4E
  op_clr_b(Fld(1, obj::facing));                                 // 031E44 clr.b 26(a1)
  op_addq_w(1, Fld(1, obj::substate));                           // 031E48 addq.w #1,4(a1)
  TR_RTS();                                                      // 031E4C rts
}

VXM_ROUTINE(0x031E4E, actor_chain_leap_arc) {
  TR_JSR_L(0x031E4E, at::actor_chain_sound_at_160);              // 031E4E jsr actor_chain_sound_at_160
  op_cmpi_l(LINE_Y, Fld(1, obj::y));                             // 031E54 cmpi.l #$00A00000,10(a1)
  if (!br(CC_GT)) {                                              // 031E5C bgt.s $031E68
    op_addi_l(GRAVITY_ABOVE, Fld(1, obj::y_vel));                // 031E5E addi.l #$8000,18(a1)
    bra();                                                       // 031E66 bra.s $031E70
  } else {
    op_subi_l(LIFT_BELOW, Fld(1, obj::y_vel));                   // 031E68 subi.l #$4000,18(a1)
  }
  TR_BRA(at::actor_chain_leader_end);                            // 031E70 bra.w actor_chain_leader_end
}

VXM_ROUTINE(0x031E74, actor_chain_leap_turn) {
  TR_BSR_W(0x031E74, at::actor_chain_sound_near_160);            // 031E74 bsr.w actor_chain_sound_near_160
  op_addi_l(TURN_SHIFT_STEP, Fld(1, chain::ring_shift));         // 031E78 addi.l #$1C00,108(a1)
  op_cmpi_l(TURN_SHIFT_MAX, Fld(1, chain::ring_shift));          // 031E80 cmpi.l #$FFFF6000,108(a1)
  if (!br(CC_LE))                                                // 031E88 ble.s $031E92
    op_move_l(Imm(TURN_SHIFT_MAX), Fld(1, chain::ring_shift));   // 031E8A move.l #$FFFF6000,108(a1)
  op_subi_l(TURN_X_STEP, Fld(1, obj::x_vel));                    // 031E92 subi.l #$3A00,14(a1)
  op_cmpi_l(TURN_X_MIN, Fld(1, obj::x_vel));                     // 031E9A cmpi.l #$FFFEE000,14(a1)
  if (!br(CC_GT))                                                // 031EA2 bgt.s $031EAC
    op_move_l(Imm(TURN_X_MIN), Fld(1, obj::x_vel));              // 031EA4 move.l #$FFFEE000,14(a1)
  op_subi_l(TURN_Y_STEP, Fld(1, obj::y_vel));                    // 031EAC subi.l #$5000,18(a1)
  op_cmpi_l(CLIMB_SPEED, Fld(1, obj::y_vel));                    // 031EB4 cmpi.l #$FFF90000,18(a1)
  if (br(CC_GT)) TR_TAIL(at::actor_chain_leader_end, 0);         // 031EBC bgt.s actor_chain_leader_end
  op_move_l(Imm(CLIMB_SPEED), Fld(1, obj::y_vel));               // 031EBE move.l #$FFF90000,18(a1)
  op_addq_w(1, Fld(1, obj::substate));                           // 031EC6 addq.w #1,4(a1)
  TR_RTS();                                                      // 031ECA rts
}

VXM_ROUTINE(0x031ECC, actor_chain_leap_back) {
  TR_BSR_W(0x031ECC, at::actor_chain_sound_near_160);            // 031ECC bsr.w actor_chain_sound_near_160
  op_addi_l(BACK_GRAVITY, Fld(1, obj::y_vel));                   // 031ED0 addi.l #$3800,18(a1)
  op_subi_l(BACK_X_STEP, Fld(1, obj::x_vel));                    // 031ED8 subi.l #$E800,14(a1)
  op_cmpi_l(BACK_X_MIN, Fld(1, obj::x_vel));                     // 031EE0 cmpi.l #$FFFB8000,14(a1)
  if (!br(CC_GT))                                                // 031EE8 bgt.s $031EF2
    op_move_l(Imm(BACK_X_MIN), Fld(1, obj::x_vel));              // 031EEA move.l #$FFFB8000,14(a1)
  op_cmpi_w(LEFT_EDGE, Fld(1, chain::track_x));                  // 031EF2 cmpi.w #-80,100(a1)
  if (br(CC_GT)) TR_TAIL(at::actor_chain_leader_end, 0);         // 031EF8 bgt.s actor_chain_leader_end
  op_clr_l(Fld(1, obj::x_vel));                                  // 031EFA clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                  // 031EFE clr.l 18(a1)
  op_move_w(Imm(PAUSE_FRAMES), Fld(1, chain::counter));          // 031F02 move.w #45,96(a1)
  op_addq_w(1, Fld(1, obj::substate));                           // 031F08 addq.w #1,4(a1)
  TR_RTS();                                                      // 031F0C rts
}

VXM_ROUTINE(0x031F0E, actor_chain_leap_pause) {
  op_subq_w(1, Fld(1, chain::counter));                          // 031F0E subq.w #1,96(a1)
  if (br(CC_NE)) TR_TAIL(at::actor_chain_leader_end, 0);         // 031F12 bne.s actor_chain_leader_end
  op_addq_w(1, Fld(1, obj::state));                              // 031F14 addq.w #1,2(a1)
  op_clr_w(Fld(1, obj::substate));                               // 031F18 clr.w 4(a1)
  TR_RTS();                                                      // 031F1C rts
}
