// The twin-arm entity's arms have no physics of their own: the state
// routines steer a few angles in each arm's top segment, and these steps ease
// them and chain the five segments of each arm down from its base.
#include "twinarm_common.h"

using namespace twin;

VXM_ROUTINE(0x033446, twinarm_ease_angles_both) {
  op_move_w(Fld(1, twinarm::angle_shift), Dn(0));   // 033446 move.w 118(a1),d0
  op_lea(AbsW(TOP1), 2);                            // 03344A lea ($C500).w,a2
  TR_BSR_W(0x03344E, at::twinarm_ease_angle);       // 03344E bsr.w twinarm_ease_angle
  op_lea(AbsW(TOP2), 2);                            // 033452 lea ($C800).w,a2
  TR_BSR_W(0x033456, at::twinarm_ease_angle);       // 033456 bsr.w twinarm_ease_angle
  TR_TAIL(at::twinarm_ease_bends_both, 0);          // falls into twinarm_ease_bends_both
}

VXM_ROUTINE(0x03345A, twinarm_ease_bends_both) {
  op_move_w(Fld(1, twinarm::bend_shift), Dn(0));    // 03345A move.w 120(a1),d0
  op_lea(AbsW(TOP1), 2);                            // 03345E lea ($C500).w,a2
  TR_BSR_W(0x033462, at::twinarm_ease_bend);        // 033462 bsr.w twinarm_ease_bend
  op_lea(AbsW(TOP2), 2);                            // 033466 lea ($C800).w,a2
  TR_BSR_W(0x03346A, at::twinarm_ease_bend);        // 03346A bsr.w twinarm_ease_bend
  TR_TAIL(at::twinarm_update_pose, 0);              // falls into twinarm_update_pose
}

// Angles spread before the bases move, the bases placed before the chains.
VXM_ROUTINE(0x03346E, twinarm_update_pose) {
  op_lea(AbsW(TOP1), 2);                            // 03346E lea ($C500).w,a2
  TR_BSR_W(0x033472, at::twinarm_spread_angles);    // 033472 bsr.w twinarm_spread_angles
  op_lea(AbsW(TOP2), 2);                            // 033476 lea ($C800).w,a2
  TR_BSR_W(0x03347A, at::twinarm_spread_angles);    // 03347A bsr.w twinarm_spread_angles
  TR_BSR_W(0x03347E, at::twinarm_body_motion);      // 03347E bsr.w twinarm_body_motion
  op_lea(AbsW(BASE1), 2);                           // 033482 lea ($C580).w,a2
  op_lea(AbsW(TOP1), 3);                            // 033486 lea ($C500).w,a3
  TR_BSR_W(0x03348A, at::twinarm_build_arm);        // 03348A bsr.w twinarm_build_arm
  op_lea(AbsW(BASE2), 2);                           // 03348E lea ($C880).w,a2
  op_lea(AbsW(TOP2), 3);                            // 033492 lea ($C800).w,a3
  TR_BSR_W(0x033496, at::twinarm_build_arm);        // 033496 bsr.w twinarm_build_arm
  TR_RTS();                                         // 03349A rts
}

// Segment k below the top segment has the angle arm_angle + k * arm_bend.
VXM_ROUTINE(0x0335D0, twinarm_spread_angles) {
  op_move_l(An(2), Dn(1));                                 // 0335D0 move.l a2,d1
  op_move_l(Fld(2, twinarm_arm::arm_bend), Dn(0));         // 0335D2 move.l 96(a2),d0
  op_moveq(3, 2);                                          // 0335D6 moveq #3,d2
  op_move_l(Fld(2, twinarm_arm::arm_angle), Dn(3));        // 0335D8 move.l 80(a2),d3
  do {
    op_add_l(Dn(0), Dn(3));                                // 0335DC add.l d0,d3
    op_lea(Disp(2, -static_cast<int32_t>(STEP)), 2);       // 0335DE lea -128(a2),a2
    op_move_l(Dn(3), Fld(2, twinarm_arm::arm_angle));      // 0335E2 move.l d3,80(a2)
  } while (op_dbf(2));                                     // 0335E6 dbf d2,$0335DC
  op_movea_l(Dn(1), 2);                                    // 0335EA movea.l d1,a2
  TR_RTS();                                                // 0335EC rts
}

namespace {

// D7 = the wave byte of the angle, sign-extended and scaled by the shift pair
// in D1/D2: (w << s1) << s2 + 2 (w << s1).
void scale_wave() {
  op_ext_w(7);                  // +0 ext.w d7
  op_ext_l(7);                  // +2 ext.l d7
  op_lsl_l_r(1, 7);             // +4 lsl.l d1,d7
  op_move_l(Dn(7), Dn(3));      // +6 move.l d7,d3
  op_lsl_l_r(2, 7);             // +8 lsl.l d2,d7
  op_add_l(Dn(3), Dn(7));       // +10 add.l d3,d7
  op_add_l(Dn(3), Dn(7));       // +12 add.l d3,d7
}

}  // namespace

// Each segment hangs from the one before it (the base first) along its own
// angle; the shift pairs of the segments are ROM data.
VXM_ROUTINE(0x0335EE, twinarm_build_arm) {
  op_lea(PcRel(rom::TWINARM_SEGMENT_SCALE), 4);          // 0335EE lea $033650(pc),a4
  op_moveq(4, 6);                                        // 0335F2 moveq #4,d6
  for (;;) {
    op_move_l(Fld(2, obj::x), Fld(3, obj::x));           // 0335F4 move.l 6(a2),6(a3)
    op_move_l(Fld(2, obj::y), Fld(3, obj::y));           // 0335FA move.l 10(a2),10(a3)
    op_move_w(Fld(3, twinarm_arm::arm_angle), Dn(7));    // 033600 move.w 80(a3),d7
    op_move_w(PostInc(4), Dn(1));                        // 033604 move.w (a4)+,d1
    op_move_w(PostInc(4), Dn(2));                        // 033606 move.w (a4)+,d2
    op_move_w(Dn(7), Dn(5));                             // 033608 move.w d7,d5
    TR_JSR_W(0x03360A, at::math_wave);                   // 03360A jsr ($0F1E).w
    scale_wave();                                        // 03360E ext.w d7 ... 03361A add.l d3,d7
    op_add_l(Dn(7), Fld(3, obj::y));                     // 03361C add.l d7,10(a3)
    op_move_w(Dn(5), Dn(7));                             // 033620 move.w d5,d7
    TR_JSR_W(0x033622, at::math_wave_cos);               // 033622 jsr ($0F1A).w
    scale_wave();                                        // 033626 ext.w d7 ... 033632 add.l d3,d7
    op_add_l(Dn(7), Fld(3, obj::x));                     // 033634 add.l d7,6(a3)
    op_movea_l(An(3), 2);                                // 033638 movea.l a3,a2
    op_lea(Disp(3, -static_cast<int32_t>(STEP)), 3);     // 03363A lea -128(a3),a3
    if (!op_dbf(6)) break;                               // 03363E dbf d6,$0335F4
  }
  TR_RTS();                                              // 033642 rts
}

// The segment shift table lies in the dispatch table as an entry; nothing
// reaches it.
VXM_ROUTINE(0x033650, twinarm_segment_scale) {
  TR_RTS();  // ~ rts after the data from $033650
}

VXM_ROUTINE(0x03369C, twinarm_ease_angle) {
  op_move_l(Fld(2, twinarm_arm::arm_angle_goal), Dn(1));  // 03369C move.l 88(a2),d1
  op_move_l(Dn(1), Dn(2));                                // 0336A0 move.l d1,d2
  op_sub_l(Fld(2, twinarm_arm::arm_angle), Dn(2));        // 0336A2 sub.l 80(a2),d2
  op_asr_l_r(0, 2);                                       // 0336A6 asr.l d0,d2
  op_move_l(Dn(2), Fld(2, twinarm_arm::arm_rate));        // 0336A8 move.l d2,92(a2)
  op_add_l(Dn(2), Fld(2, twinarm_arm::arm_angle));        // 0336AC add.l d2,80(a2)
  TR_RTS();                                               // 0336B0 rts
}

// The angle runs at its rate until it reaches or passes the goal; from then
// on the rate loses D0 per call until it stops, never reversing.
VXM_ROUTINE(0x0336B2, twinarm_brake_angle) {
  op_move_l(Fld(2, twinarm_arm::arm_angle_goal), Dn(2));  // 0336B2 move.l 88(a2),d2
  op_move_l(Fld(2, twinarm_arm::arm_rate), Dn(1));        // 0336B6 move.l 92(a2),d1
  if (br(CC_EQ)) TR_RTS();                                // 0336BA beq.s $0336E0
  bool store;
  if (!br(CC_MI)) {                                       // 0336BC bmi.s $0336CC
    op_cmp_l(Fld(2, twinarm_arm::arm_angle), Dn(2));      // 0336BE cmp.l 80(a2),d2
    store = !br(CC_GT);                                   // 0336C2 bgt.s $0336DC
    if (store) {
      op_sub_l(Dn(0), Dn(1));                             // 0336C4 sub.l d0,d1
      if (!br(CC_PL)) {                                   // 0336C6 bpl.s $0336D8
        op_moveq(0, 1);                                   // 0336C8 moveq #0,d1
        bra();                                            // 0336CA bra.s $0336D8
      }
    }
  } else {
    op_cmp_l(Fld(2, twinarm_arm::arm_angle), Dn(2));      // 0336CC cmp.l 80(a2),d2
    store = !br(CC_LT);                                   // 0336D0 blt.s $0336DC
    if (store) {
      op_add_l(Dn(0), Dn(1));                             // 0336D2 add.l d0,d1
      if (!br(CC_MI)) op_moveq(0, 1);                     // 0336D4 bmi.s $0336D8 / 0336D6 moveq #0,d1
    }
  }
  if (store) op_move_l(Dn(1), Fld(2, twinarm_arm::arm_rate));  // 0336D8 move.l d1,92(a2)
  op_add_l(Dn(1), Fld(2, twinarm_arm::arm_angle));        // 0336DC add.l d1,80(a2)
  TR_RTS();                                               // 0336E0 rts
}

VXM_ROUTINE(0x0336E2, twinarm_ease_bend) {
  op_move_l(Fld(2, twinarm_arm::arm_bend_goal), Dn(1));   // 0336E2 move.l 100(a2),d1
  op_move_l(Dn(1), Dn(2));                                // 0336E6 move.l d1,d2
  op_sub_l(Fld(2, twinarm_arm::arm_bend), Dn(2));         // 0336E8 sub.l 96(a2),d2
  op_asr_l_r(0, 2);                                       // 0336EC asr.l d0,d2
  op_add_l(Dn(2), Fld(2, twinarm_arm::arm_bend));         // 0336EE add.l d2,96(a2)
  TR_RTS();                                               // 0336F2 rts
}

VXM_ROUTINE(0x0336F4, twinarm_fill_between) {
  op_lea(Fld(2, obj::x), 2);                              // 0336F4 lea 6(a2),a2
  op_lea(Fld(3, obj::x), 3);                              // 0336F8 lea 6(a3),a3
  op_moveq(1, 7);                                         // 0336FC moveq #1,d7
  TR_TAIL(at::twinarm_fill_between_axes, 0);              // falls into twinarm_fill_between_axes
}

// The four slots between A2's and A3's ($280 apart) strung on the straight
// line between them, at about 3/16, 5/16, 1/2 and 3/4 of the way.
VXM_ROUTINE(0x0336FE, twinarm_fill_between_axes) {
  do {
    op_move_l(Ind(2), Dn(0));                             // 0336FE move.l (a2),d0
    op_move_l(Ind(3), Dn(1));                             // 033700 move.l (a3),d1
    op_sub_l(Dn(0), Dn(1));                               // 033702 sub.l d0,d1
    op_asr_l(2, 1);                                       // 033704 asr.l #2,d1
    op_move_l(Dn(1), Dn(2));                              // 033706 move.l d1,d2
    op_asr_l(2, 2);                                       // 033708 asr.l #2,d2
    op_move_l(Dn(2), Dn(3));                              // 03370A move.l d2,d3
    op_add_l(Dn(2), Dn(3));                               // 03370C add.l d2,d3
    op_add_l(Dn(2), Dn(3));                               // 03370E add.l d2,d3
    op_add_l(Dn(0), Dn(3));                               // 033710 add.l d0,d3
    op_move_l(Dn(3), Disp(2, 0x80));                      // 033712 move.l d3,$80(a2)
    op_add_l(Dn(2), Dn(3));                               // 033716 add.l d2,d3
    op_add_l(Dn(2), Dn(3));                               // 033718 add.l d2,d3
    op_move_l(Dn(3), Disp(2, 0x100));                     // 03371A move.l d3,$100(a2)
    op_move_l(Dn(1), Dn(3));                              // 03371E move.l d1,d3
    op_add_l(Dn(1), Dn(3));                               // 033720 add.l d1,d3
    op_add_l(Dn(0), Dn(3));                               // 033722 add.l d0,d3
    op_move_l(Dn(3), Disp(2, 0x180));                     // 033724 move.l d3,$180(a2)
    op_add_l(Dn(1), Dn(3));                               // 033728 add.l d1,d3
    op_move_l(Dn(3), Disp(2, 0x200));                     // 03372A move.l d3,$200(a2)
    op_addq_l(4, An(2));                                  // 03372E addq.l #4,a2
    op_addq_l(4, An(3));                                  // 033730 addq.l #4,a3
  } while (op_dbf(7));                                    // 033732 dbf d7,$0336FE
  TR_RTS();                                               // 033736 rts
}
