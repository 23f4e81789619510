// The small routines both flyers of the encounter share: homing on a point
// with a bounded acceleration per axis, the braking step, facing the player,
// and the flickering follower trail of the trail flyer.
#include "game/common/game_common.h"

namespace {

constexpr uint32_t TRAIL_SPACING = 3;           // ring entries between followers

// One axis of the steering: accelerate toward the target and bound the
// velocity only on the side it was just pushed to; the target is in D6 (x)
// or D7 (y).
void steer_axis(int target, SlotField accel, SlotField limit, SlotField pos, SlotField vel) {
  op_move_l(Fld(1, accel), Dn(1));      // +0  move.l accel(a1),d1
  op_move_l(Fld(1, limit), Dn(2));      // +4  move.l limit(a1),d2
  op_cmp_l(Fld(1, pos), Dn(target));    // +8  cmp.l pos(a1),dT
  if (!br(CC_GT)) {                     // +12 bgt.s +28
    op_sub_l(Dn(1), Fld(1, vel));       // +14 sub.l d1,vel(a1)
    op_neg_l(Dn(2));                    // +18 neg.l d2
    op_cmp_l(Fld(1, vel), Dn(2));       // +20 cmp.l vel(a1),d2
    if (br(CC_LE)) return;              // +24 ble.s +42
    bra();                              // +26 bra.s +38
  } else {
    op_add_l(Dn(1), Fld(1, vel));       // +28 add.l d1,vel(a1)
    op_cmp_l(Fld(1, vel), Dn(2));       // +32 cmp.l vel(a1),d2
    if (br(CC_GE)) return;              // +36 bge.s +42
  }
  op_move_l(Dn(2), Fld(1, vel));        // +38 move.l d2,vel(a1)
}

}  // namespace

// D0.b = 1 when the flyer stands left of the player (facing right), else 0.
VXM_ROUTINE(0x038762, actor_face_player) {
  TR_JSR_L(0x038762, at::obj_compare_x_with_player);  // 038762 jsr obj_compare_x_with_player
  op_scc(CC_CS, Dn(0));                               // 038768 scs d0
  op_andi_b(1, Dn(0));                                // 03876A andi.b #1,d0
  op_move_b(Dn(0), Fld(1, obj::facing));              // 03876E move.b d0,26(a1)
  TR_RTS();                                           // 038772 rts
}

// One eighth of each velocity, rounded toward minus infinity, so that eight
// steps bring the flyer to a stop.
VXM_ROUTINE(0x038774, actor_set_brake_step) {
  op_move_l(Fld(1, obj::x_vel), Dn(0));     // 038774 move.l 14(a1),d0
  op_asr_l(3, 0);                           // 038778 asr.l #3,d0
  op_move_l(Dn(0), Fld(1, flyer::brake_x)); // 03877A move.l d0,100(a1)
  op_move_l(Fld(1, obj::y_vel), Dn(1));     // 03877E move.l 18(a1),d1
  op_asr_l(3, 1);                           // 038782 asr.l #3,d1
  op_move_l(Dn(1), Fld(1, flyer::brake_y)); // 038784 move.l d1,104(a1)
  TR_RTS();                                 // 038788 rts
}

// The flyer overshoots and swings back: a velocity beyond the bound on the
// far side only loses one step a frame.
VXM_ROUTINE(0x03878A, actor_steer_toward_point) {
  steer_axis(6, flyer::accel_x, flyer::speed_limit_x, obj::x, obj::x_vel);  // 03878A-0387B3
  steer_axis(7, flyer::accel_y, flyer::speed_limit_y, obj::y, obj::y_vel);  // 0387B4-0387DD
  TR_RTS();                                                                          // 0387DE rts
}

// The followers take the ring entry three frames older than the one ahead;
// each is drawn one frame in 3, 4, 5 and 6 in turn.
VXM_ROUTINE(0x039032, actor_trail_place_flicker) {
  op_move_w(Fld(1, obj::facing), Dn(0));             // 039032 move.w 26(a1),d0
  op_move_w(Fld(1, obj::frame), Dn(1));              // 039036 move.w 22(a1),d1
  op_move_w(Fld(1, obj::x), Dn(2));                  // 03903A move.w 6(a1),d2
  op_move_w(Fld(1, obj::y), Dn(3));                  // 03903E move.w 10(a1),d3
  op_moveq(TRAIL_SPACING, 4);                        // 039042 moveq #3,d4
  op_lea(PcRel(rom::TRAIL_FLYER_TRAIL_LIST), 0);     // 039044 lea $039082(pc),a0
  TR_JSR_L(0x039048, at::actor_trail_place_b);       // 039048 jsr actor_trail_place_b
  op_lea(AbsW(ram::trail_flyer_segments), 2);                 // 03904E lea ($CB80).w,a2
  op_moveq(2, 0);                                    // 039052 moveq #2,d0
  op_moveq(3, 7);                                    // 039054 moveq #3,d7
  do {
    op_move_b(Imm(1), Fld(2, obj::hidden));          // 039056 move.b #1,28(a2)
    op_subq_w(1, Fld(2, trail::flicker_count));      // 03905C subq.w #1,108(a2)
    if (!br(CC_PL)) {                                // 039060 bpl.s $03906A
      op_move_w(Dn(0), Fld(2, trail::flicker_count));  // 039062 move.w d0,108(a2)
      op_clr_b(Fld(2, obj::hidden));                 // 039066 clr.b 28(a2)
    }
    op_addq_w(1, Dn(0));                             // 03906A addq.w #1,d0
    op_lea(Disp(2, 128), 2);                         // 03906C lea 128(a2),a2
  } while (op_dbf(7));                               // 039070 dbf d7,$039056
  TR_RTS();                                          // 039074 rts
}
