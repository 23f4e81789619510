// The ground shuttle: it drops onto the ground, speeds up to a cruise speed
// from a small table, cruises, lets the ground brake it to a stop, turns
// round and goes again, for as long as its slot lives.
#include "game/actors/state_dispatch.h"
#include "game/common/game_common.h"

namespace {

constexpr uint32_t ACCEL = 0x3000;  // 0.1875 px per frame per frame
// Settling onto a surface takes a few frames' worth of steps; a spawn point
// with no ground below it would step for ever. Far above any real drop, the
// settling stops and the start is tried again in the next frame.
constexpr int MAX_SETTLE_STEPS = 4096;

}  // namespace

VXM_ROUTINE(0x02FE20, actor_ground_shuttle) {
  op_move_w(Fld(1, obj::state), Dn(0));                                    // 02FE20 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                                  // 02FE24 add.w d0,d0
  table_jump(rom::SHUTTLE_STATE_TABLE, {});                                // 02FE26 move.w $02FE2E(pc,d0.w),d0 / 02FE2A jmp
}

VXM_ROUTINE(0x02FE38, actor_shuttle_start) {
  op_clr_l(Fld(1, obj::x_vel));                                            // 02FE38 clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                            // 02FE3C clr.l 18(a1)
  for (int steps = 0;; ++steps) {
    if (steps == MAX_SETTLE_STEPS) TR_RTS();
    TR_JSR_L(0x02FE40, at::terrain_probe_object);                          // 02FE40 jsr terrain_probe_object
    TR_JSR_L(0x02FE46, at::terrain_land_object);                           // 02FE46 jsr terrain_land_object
    op_move_l(Fld(1, obj::x_vel), Dn(0));                                  // 02FE4C move.l 14(a1),d0
    op_add_l(Dn(0), Fld(1, obj::x));                                       // 02FE50 add.l d0,6(a1)
    op_move_l(Fld(1, obj::y_vel), Dn(0));                                  // 02FE54 move.l 18(a1),d0
    op_add_l(Dn(0), Fld(1, obj::y));                                       // 02FE58 add.l d0,10(a1)
    op_tst_w(Dn(2));                                                       // 02FE5C tst.w d2
    if (!br(CC_EQ)) break;                                                 // 02FE5E beq.s $02FE40
  }
  op_move_l(Imm(rom::SHUTTLE_ANIM_EVEN), Fld(1, obj::anim_script));        // 02FE60 move.l #$0300C2,34(a1)
  op_btst(Imm(0), Disp(1, obj::x.offset + 1));                             // 02FE68 btst #0,7(a1)
  if (!br(CC_EQ)) {                                                        // 02FE6E beq.s $02FE78
    op_move_l(Imm(rom::SHUTTLE_ANIM_ODD), Fld(1, obj::anim_script));       // 02FE70 move.l #$0300D0,34(a1)
  }
  op_bset(Imm(0), Fld(1, obj::flags));                                     // 02FE78 bset #0,39(a1)
  op_bclr(Imm(1), Fld(1, obj::flags));                                     // 02FE7E bclr #1,39(a1)
  op_bclr(Imm(4), Fld(1, obj::flags));                                     // 02FE84 bclr #4,39(a1)
  op_bclr(Imm(6), Fld(1, obj::flags));                                     // 02FE8A bclr #6,39(a1)
  op_move_b(Imm(0xFF), Fld(1, obj::priority));                             // 02FE90 move.b #$FF,24(a1)
  op_clr_b(Fld(1, obj::hidden));                                           // 02FE96 clr.b 28(a1)
  op_clr_l(Fld(1, obj::anim_timer));                                       // 02FE9A clr.l 30(a1)
  op_move_w(Fld(1, obj::x), Dn(0));                                        // 02FE9E move.w 6(a1),d0
  op_andi_w(3, Dn(0));                                                     // 02FEA2 andi.w #3,d0
  op_lsl_w(2, 0);                                                          // 02FEA6 lsl.w #2,d0
  op_move_l(PcTable(rom::SHUTTLE_SPEEDS, 0), Fld(1, shuttle::target_vel));  // 02FEA8 move.l $02FEEA(pc,d0.w),80(a1)
  op_lsr_w(1, 0);                                                          // 02FEAE lsr.w #1,d0
  op_move_w(PcTable(rom::SHUTTLE_CRUISE_TIMES, 0), Fld(1, shuttle::cruise_time));  // 02FEB0 move.w $02FEFA(pc,d0.w),90(a1)
  op_move_l(Imm(ACCEL), Fld(1, shuttle::accel));                           // 02FEB6 move.l #$3000,84(a1)
  op_move_b(Imm(1), Fld(1, obj::facing));                                  // 02FEBE move.b #1,26(a1)
  TR_JSR_L(0x02FEC4, at::util_next_random);                                // 02FEC4 jsr util_next_random
  op_btst(Imm(2), AbsW(ram::random_value));                                // 02FECA btst #2,($B05E).w
  if (!br(CC_NE)) {                                                        // 02FED0 bne.s $02FEDE
    op_neg_l(Fld(1, shuttle::target_vel));                                 // 02FED2 neg.l 80(a1)
    op_neg_l(Fld(1, shuttle::accel));                                      // 02FED6 neg.l 84(a1)
    op_clr_b(Fld(1, obj::facing));                                         // 02FEDA clr.b 26(a1)
  }
  op_addq_w(1, Fld(1, obj::state));                                        // 02FEDE addq.w #1,2(a1)
  TR_RTS();                                                                // 02FEE2 rts
}

// Only an exact match ends the speeding up.
VXM_ROUTINE(0x02FF02, actor_shuttle_accelerate) {
  op_move_l(Fld(1, shuttle::accel), Dn(0));                                // 02FF02 move.l 84(a1),d0
  op_add_l(Dn(0), Fld(1, obj::x_vel));                                     // 02FF06 add.l d0,14(a1)
  op_move_l(Fld(1, obj::x_vel), Dn(0));                                    // 02FF0A move.l 14(a1),d0
  op_cmp_l(Fld(1, shuttle::target_vel), Dn(0));                            // 02FF0E cmp.l 80(a1),d0
  if (br(CC_NE)) TR_RTS();                                                 // 02FF12 bne.s $02FF1E
  op_move_w(Fld(1, shuttle::cruise_time), Fld(1, shuttle::cruise_count));  // 02FF14 move.w 90(a1),88(a1)
  op_addq_w(1, Fld(1, obj::state));                                        // 02FF1A addq.w #1,2(a1)
  TR_RTS();                                                                // 02FF1E rts
}

VXM_ROUTINE(0x02FF20, actor_shuttle_cruise) {
  op_move_l(Fld(1, shuttle::target_vel), Fld(1, obj::x_vel));              // 02FF20 move.l 80(a1),14(a1)
  op_subq_w(1, Fld(1, shuttle::cruise_count));                             // 02FF26 subq.w #1,88(a1)
  if (br(CC_PL)) TR_RTS();                                                 // 02FF2A bpl.s $02FF30
  op_addq_w(1, Fld(1, obj::state));                                        // 02FF2C addq.w #1,2(a1)
  TR_RTS();                                                                // 02FF30 rts
}

VXM_ROUTINE(0x02FF32, actor_shuttle_coast) {
  TR_JSR_L(0x02FF32, at::terrain_probe_object);                            // 02FF32 jsr terrain_probe_object
  TR_JSR_L(0x02FF38, at::terrain_slope_object);                            // 02FF38 jsr terrain_slope_object
  op_tst_l(Fld(1, obj::x_vel));                                            // 02FF3E tst.l 14(a1)
  if (br(CC_NE)) TR_RTS();                                                 // 02FF42 bne.s $02FF48
  op_addq_w(1, Fld(1, obj::state));                                        // 02FF44 addq.w #1,2(a1)
  TR_RTS();                                                                // 02FF48 rts
}

VXM_ROUTINE(0x02FF4A, actor_shuttle_turn) {
  op_neg_l(Fld(1, shuttle::target_vel));                                   // 02FF4A neg.l 80(a1)
  op_neg_l(Fld(1, shuttle::accel));                                        // 02FF4E neg.l 84(a1)
  op_bchg(Imm(0), Fld(1, obj::facing));                                    // 02FF52 bchg #0,26(a1)
  op_move_w(Imm(1), Fld(1, obj::state));                                   // 02FF58 move.w #1,2(a1)
  TR_RTS();                                                                // 02FF5E rts
}
