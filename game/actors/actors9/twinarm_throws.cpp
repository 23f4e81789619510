// Phase D of the twin-arm entity: each arm in turn draws its tip in towards
// its base, throws it at the player along the line from the base, brakes it,
// stops it and is re-aimed at where it stopped, while the other arm keeps
// swinging between goal poses. Both throws are one pattern on swapped arms.
#include "twinarm_common.h"

using namespace twin;

namespace {

// The thrown arm's tip and base, and the other arm's top segment and base.
struct Throw {
  uint32_t tip, base, other_top, other_base;
};
constexpr Throw THROW1{TIP1, BASE1, TOP2, BASE2};
constexpr Throw THROW2{TIP2, BASE2, TOP1, BASE1};

constexpr uint16_t FLIGHT_FRAMES = 20;
constexpr uint16_t BRAKE_FRAMES = 41;
constexpr uint16_t REJOIN_FRAMES = 30;
constexpr uint32_t LAUNCH_SPEED = 0xFF;

// The thrown arm is strung from its tip to its base; only the other arm is
// eased, spread and built.
bool one_arm_update(uint32_t pc, const Throw& t, int shift) {
  TR_BSR_W(pc, at::twinarm_body_motion, false);                         // +0 bsr.w twinarm_body_motion
  op_lea(AbsW(t.tip), 2);                                               // +4 lea (tip).w,a2
  op_lea(AbsW(t.base), 3);                                              // +8 lea (base).w,a3
  TR_BSR_W(pc + 12, at::twinarm_fill_between, false);                   // +12 bsr.w twinarm_fill_between
  op_moveq(shift, 0);                                                   // +16 moveq #shift,d0
  op_lea(AbsW(t.other_top), 2);                                         // +18 lea (other top).w,a2
  TR_BSR_W(pc + 22, at::twinarm_ease_angle, false);                     // +22 bsr.w twinarm_ease_angle
  TR_BSR_W(pc + 26, at::twinarm_ease_bend, false);                      // +26 bsr.w twinarm_ease_bend
  TR_BSR_W(pc + 30, at::twinarm_spread_angles, false);                  // +30 bsr.w twinarm_spread_angles
  op_lea(AbsW(t.other_base), 2);                                        // +34 lea (other base).w,a2
  op_lea(AbsW(t.other_top), 3);                                         // +38 lea (other top).w,a3
  TR_BSR_W(pc + 42, at::twinarm_build_arm, false);                      // +42 bsr.w twinarm_build_arm
  return true;
}

enum Step { WAITING, ENDED, UNWOUND };

// The draw step from its y easing's shift on (the interior entry starts
// there): the tip closes 1/32 of its distance to the base, then at the end of
// the wait it is launched from the base towards the player at about 6 pixels
// per frame. pc is the step's entry.
Step draw_rest(uint32_t pc, const Throw& t, uint32_t angle_goal, uint32_t bend_goal) {
  op_asr_l(5, 0);                                                       // +22 asr.l #5,d0
  op_add_l(Dn(0), AbsW(f(t.tip, obj::y)));                              // +24 add.l d0,(tip y).w
  if (!one_arm_update(pc + 28, t, 3)) return UNWOUND;                   // +28 .. +70
  op_subq_w(1, Fld(1, twinarm::body_timer));                            // +74 subq.w #1,88(a1)
  if (br(CC_PL)) return WAITING;                                        // +78 bpl.w
  op_move_l(Imm(angle_goal), AbsW(f(t.other_top, twinarm_arm::arm_angle_goal)));  // +82 move.l #goal,(other angle goal).w
  op_move_l(Imm(bend_goal), AbsW(f(t.other_top, twinarm_arm::arm_bend_goal)));    // +90 move.l #goal,(other bend goal).w
  op_move_w(AbsW(slot_field(slot::PLAYER, obj::x)), Dn(4));             // +98 move.w ($C006).w,d4
  op_move_w(AbsW(slot_field(slot::PLAYER, obj::y)), Dn(5));             // +102 move.w ($C00A).w,d5
  op_move_w(AbsW(f(t.base, obj::x)), Dn(6));                            // +106 move.w (base x).w,d6
  op_move_w(AbsW(f(t.base, obj::y)), Dn(7));                            // +110 move.w (base y).w,d7
  TR_JSR_W(pc + 114, at::math_direction, UNWOUND);                      // +114 jsr ($0CB4).w
  op_move_l(Imm(LAUNCH_SPEED), Dn(5));                                  // +118 move.l #$FF,d5
  TR_JSR_W(pc + 124, at::math_velocity_from_direction, UNWOUND);        // +124 jsr ($0D98).w
  op_add_l(Dn(4), Dn(4));                                           // +128 add.l d4,d4
  op_move_l(Dn(4), Dn(0));                                           // +130 move.l d4,d0
  op_add_l(Dn(4), Dn(4));                                           // +132 add.l d4,d4
  op_add_l(Dn(0), Dn(4));                                            // +134 add.l d0,d4
  op_add_l(Dn(5), Dn(5));                                           // +136 add.l d5,d5
  op_move_l(Dn(5), Dn(0));                                           // +138 move.l d5,d0
  op_add_l(Dn(5), Dn(5));                                           // +140 add.l d5,d5
  op_add_l(Dn(0), Dn(5));                                            // +142 add.l d0,d5
  op_move_l(Dn(4), AbsW(f(t.tip, obj::x_vel)));                         // +144 move.l d4,(tip x_vel).w
  op_move_l(Dn(5), AbsW(f(t.tip, obj::y_vel)));                         // +148 move.l d5,(tip y_vel).w
  op_bset(Imm(0), AbsW(f(t.tip, obj::flags)));                          // +152 bset #0,(tip flags).w
  op_move_w(Imm(FLIGHT_FRAMES), Fld(1, twinarm::body_timer));           // +158 move.w #20,88(a1)
  op_addq_w(1, Fld(1, obj::substate));                                  // +164 addq.w #1,4(a1)
  return ENDED;                                                         // +168
}

Step draw_step(uint32_t pc, const Throw& t, uint32_t angle_goal, uint32_t bend_goal) {
  op_move_l(AbsW(f(t.base, obj::x)), Dn(0));                            // +0 move.l (base x).w,d0
  op_sub_l(AbsW(f(t.tip, obj::x)), Dn(0));                              // +4 sub.l (tip x).w,d0
  op_asr_l(5, 0);                                                       // +8 asr.l #5,d0
  op_add_l(Dn(0), AbsW(f(t.tip, obj::x)));                              // +10 add.l d0,(tip x).w
  op_move_l(AbsW(f(t.base, obj::y)), Dn(0));                            // +14 move.l (base y).w,d0
  op_sub_l(AbsW(f(t.tip, obj::y)), Dn(0));                              // +18 sub.l (tip y).w,d0
  return draw_rest(pc, t, angle_goal, bend_goal);
}

// Flight: at its end the tip gets a braking value of -(v asr 4) per axis.
Step fly_step(uint32_t pc, const Throw& t, int shift, uint32_t angle_goal, uint32_t bend_goal) {
  if (!one_arm_update(pc, t, shift)) return UNWOUND;                    // +0 .. +42
  op_subq_w(1, Fld(1, twinarm::body_timer));                            // +46 subq.w #1,88(a1)
  if (br(CC_PL)) return WAITING;                                        // +50 bpl.s
  op_move_l(AbsW(f(t.tip, obj::x_vel)), Dn(0));                         // +52 move.l (tip x_vel).w,d0
  op_asr_l(4, 0);                                                       // +56 asr.l #4,d0
  op_neg_l(Dn(0));                                                      // +58 neg.l d0
  op_move_l(Dn(0), AbsW(f(t.tip, twinarm_tip::accel_x)));               // +60 move.l d0,(tip +84).w
  op_move_l(AbsW(f(t.tip, obj::y_vel)), Dn(0));                         // +64 move.l (tip y_vel).w,d0
  op_asr_l(4, 0);                                                       // +68 asr.l #4,d0
  op_neg_l(Dn(0));                                                      // +70 neg.l d0
  op_move_l(Dn(0), AbsW(f(t.tip, twinarm_tip::accel_y)));               // +72 move.l d0,(tip +88).w
  op_move_l(Imm(angle_goal), AbsW(f(t.other_top, twinarm_arm::arm_angle_goal)));  // +76 move.l #goal,(other angle goal).w
  op_move_l(Imm(bend_goal), AbsW(f(t.other_top, twinarm_arm::arm_bend_goal)));    // +84 move.l #goal,(other bend goal).w
  op_move_w(Imm(BRAKE_FRAMES), Fld(1, twinarm::body_timer));            // +92 move.w #41,88(a1)
  op_addq_w(1, Fld(1, obj::substate));                                  // +98 addq.w #1,4(a1)
  return ENDED;                                                         // +102 rts
}

Step brake_step(uint32_t pc, const Throw& t, int shift) {
  op_move_l(AbsW(f(t.tip, twinarm_tip::accel_x)), Dn(0));               // +0 move.l (tip +84).w,d0
  op_add_l(Dn(0), AbsW(f(t.tip, obj::x_vel)));                          // +4 add.l d0,(tip x_vel).w
  op_move_l(AbsW(f(t.tip, twinarm_tip::accel_y)), Dn(0));               // +8 move.l (tip +88).w,d0
  op_add_l(Dn(0), AbsW(f(t.tip, obj::y_vel)));                          // +12 add.l d0,(tip y_vel).w
  if (!one_arm_update(pc + 16, t, shift)) return UNWOUND;               // +16 .. +58
  op_subq_w(1, Fld(1, twinarm::body_timer));                            // +62 subq.w #1,88(a1)
  return br(CC_PL) ? WAITING : ENDED;                                   // +66 bpl.w
}

// The stop: the thrown arm is re-aimed at the tip along one of 64 directions
// from its base. pc is the stop's first instruction; shifts 4 / 4 only for
// the first throw.
Step stop_step(uint32_t pc, const Throw& t, bool set_shifts) {
  const uint32_t top = t.other_top == TOP2 ? TOP1 : TOP2;
  op_clr_l(AbsW(f(t.tip, obj::x_vel)));                                 // +0 clr.l (tip x_vel).w
  op_clr_l(AbsW(f(t.tip, obj::y_vel)));                                 // +4 clr.l (tip y_vel).w
  op_move_w(AbsW(f(t.tip, obj::x)), Dn(4));                             // +8 move.w (tip x).w,d4
  op_move_w(AbsW(f(t.tip, obj::y)), Dn(5));                             // +12 move.w (tip y).w,d5
  op_move_w(AbsW(f(t.base, obj::x)), Dn(6));                            // +16 move.w (base x).w,d6
  op_move_w(AbsW(f(t.base, obj::y)), Dn(7));                            // +20 move.w (base y).w,d7
  TR_JSR_W(pc + 24, at::math_direction, UNWOUND);                       // +24 jsr ($0CB4).w
  op_andi_l(0xFF, Dn(4));                                               // +28 andi.l #$FF,d4
  op_lsl_w(2, 4);                                                       // +34 lsl.w #2,d4
  op_swap(4);                                                           // +36 swap d4
  op_clr_w(Dn(4));                                                      // +38 clr.w d4
  op_move_l(Dn(4), AbsW(f(top, twinarm_arm::arm_angle)));               // +40 move.l d4,(top angle).w
  op_move_l(Dn(4), AbsW(f(top, twinarm_arm::arm_angle_goal)));          // +44 move.l d4,(top angle goal).w
  if (set_shifts) {
    op_move_w(Imm(4), Fld(1, twinarm::angle_shift));                    // +48 move.w #4,118(a1)
    op_move_w(Imm(4), Fld(1, twinarm::bend_shift));                     // +54 move.w #4,120(a1)
  }
  op_bclr(Imm(0), AbsW(f(t.tip, obj::flags)));                          // +60 (+48) bclr #0,(tip flags).w
  op_move_w(Imm(REJOIN_FRAMES), Fld(1, twinarm::body_timer));           // +66 (+54) move.w #30,88(a1)
  op_addq_w(1, Fld(1, obj::substate));                                  // +72 (+60) addq.w #1,4(a1)
  return ENDED;
}

// A pose wait: both arms eased and rebuilt, ENDED in the frame the wait ends.
Step pose_wait(uint32_t pc) {
  TR_BSR_W(pc, at::twinarm_ease_angles_both, UNWOUND);                  // +0 bsr.w twinarm_ease_angles_both
  op_subq_w(1, Fld(1, twinarm::body_timer));                            // +4 subq.w #1,88(a1)
  return br(CC_PL) ? WAITING : ENDED;                                   // +8 bpl.s
}

// The goal pose a wait ends with.
void set_goals(uint32_t a1, uint32_t b1, uint32_t a2, uint32_t b2) {
  if (b1 == 0) {
    op_move_l(Imm(a1), AbsW(f(TOP1, twinarm_arm::arm_angle_goal)));     // move.l #a1,($C558).w
    op_clr_l(AbsW(f(TOP1, twinarm_arm::arm_bend_goal)));                // clr.l ($C564).w
  } else {
    op_move_l(Imm(a1), AbsW(f(TOP1, twinarm_arm::arm_angle_goal)));     // move.l #a1,($C558).w
    op_move_l(Imm(b1), AbsW(f(TOP1, twinarm_arm::arm_bend_goal)));      // move.l #b1,($C564).w
  }
  op_move_l(Imm(a2), AbsW(f(TOP2, twinarm_arm::arm_angle_goal)));       // move.l #a2,($C858).w
  if (b2 == 0)
    op_clr_l(AbsW(f(TOP2, twinarm_arm::arm_bend_goal)));                // clr.l ($C864).w
  else
    op_move_l(Imm(b2), AbsW(f(TOP2, twinarm_arm::arm_bend_goal)));      // move.l #b2,($C864).w
}

}  // namespace

VXM_ROUTINE(0x032BE2, twinarm_d_windup1) {
  const Step s = pose_wait(0x032BE2);
  if (s == UNWOUND) return;
  if (s == WAITING) TR_RTS();                        // 032BE2 bsr.w / 032BE6 subq.w / 032BEA bpl.s $032C12
  set_goals(0x00400000, 0, 0x00880000, 0x00200000);          // 032BEC .. 032C00 the aim pose of throw 1
  op_move_w(Imm(60), Fld(1, twinarm::body_timer));           // 032C08 move.w #60,88(a1)
  op_addq_w(1, Fld(1, obj::substate));                       // 032C0E addq.w #1,4(a1)
  TR_RTS();                                                  // 032C12 rts
}

VXM_ROUTINE(0x032C14, twinarm_d_draw_tip1) {
  const Step s = draw_step(0x032C14, THROW1, 0x00A00000, 0xFFF80000);  // 032C14 .. 032CB8
  if (s == UNWOUND) return;
  if (s == WAITING) TR_TAIL(at::twinarm_d_return_1, 0);      // 032C62 bpl.w twinarm_d_return_1
  TR_BRA(at::twinarm_d_return_1);                            // 032CBC bra.w twinarm_d_return_1
}

// Reached only by a dispatch to $032C28: the second word of the sub.l there
// read as abcd -(a2),-(a1), then the rest of the draw step.
VXM_ROUTINE(0x032C28, twinarm_d_draw_tip1_interior) {
  op_abcd(PreDec(2), PreDec(1));                             // 032C28 abcd -(a2),-(a1)
  const Step s = draw_rest(0x032C14, THROW1, 0x00A00000, 0xFFF80000);  // 032C2A .. 032CB8
  if (s == UNWOUND) return;
  if (s == WAITING) TR_TAIL(at::twinarm_d_return_1, 0);      // 032C62 bpl.w twinarm_d_return_1
  TR_BRA(at::twinarm_d_return_1);                            // 032CBC bra.w twinarm_d_return_1
}

VXM_ROUTINE(0x032CC0, twinarm_d_return_1) {
  TR_RTS();                                                  // 032CC0 rts
}

VXM_ROUTINE(0x032CC2, twinarm_d_fly_tip1) {
  if (fly_step(0x032CC2, THROW1, 2, 0x00B80000, 0xFFF40000) == UNWOUND) return;  // 032CC2 .. 032D24
  TR_RTS();                                                  // 032D28 rts
}

VXM_ROUTINE(0x032D2C, twinarm_d_brake_tip1) {
  const Step s = brake_step(0x032D2C, THROW1, 3);                 // 032D2C .. 032D6A
  if (s == UNWOUND) return;
  if (s == WAITING) TR_TAIL(at::twinarm_d_return_2, 0);      // 032D6E bpl.w twinarm_d_return_2
  TR_TAIL(at::twinarm_d_stop_tip1, 0);                       // falls into twinarm_d_stop_tip1
}

VXM_ROUTINE(0x032D72, twinarm_d_stop_tip1) {
  if (stop_step(0x032D72, THROW1, true) == UNWOUND) return;       // 032D72 .. 032DBA
  TR_TAIL(at::twinarm_d_return_2, 0);                        // falls into twinarm_d_return_2
}

VXM_ROUTINE(0x032DBE, twinarm_d_return_2) {
  TR_RTS();                                                  // 032DBE rts
}

// The end of this wait hands over to the wind-up of throw 2 in the same
// frame, which eases and rebuilds the pose a second time.
VXM_ROUTINE(0x032DC0, twinarm_d_rejoin_arm1) {
  const Step s = pose_wait(0x032DC0);
  if (s == UNWOUND) return;
  if (s == WAITING) TR_TAIL(at::twinarm_d_return_3, 0);  // 032DC0 bsr.w / 032DC4 subq.w / 032DC8 bpl.s twinarm_d_return_3
  set_goals(0xFFE80000, 0x00200000, 0x00500000, 0);          // 032DCA .. 032DE2 the wind-up pose of throw 2
  op_move_w(Imm(3), Fld(1, twinarm::angle_shift));           // 032DE6 move.w #3,118(a1)
  op_move_w(Imm(3), Fld(1, twinarm::bend_shift));            // 032DEC move.w #3,120(a1)
  op_move_w(Imm(50), Fld(1, twinarm::body_timer));           // 032DF2 move.w #50,88(a1)
  op_addq_w(1, Fld(1, obj::substate));                       // 032DF8 addq.w #1,4(a1)
  TR_TAIL(at::twinarm_d_windup2, 0);                         // falls into twinarm_d_windup2
}

VXM_ROUTINE(0x032DFC, twinarm_d_windup2) {
  const Step s = pose_wait(0x032DFC);
  if (s == UNWOUND) return;
  if (s == WAITING) TR_TAIL(at::twinarm_d_return_3, 0);  // 032DFC bsr.w / 032E00 subq.w / 032E04 bpl.s twinarm_d_return_3
  set_goals(0xFFF80000, 0xFFE00000, 0x00400000, 0);          // 032E06 .. 032E1E the aim pose of throw 2
  op_move_w(Imm(4), Fld(1, twinarm::angle_shift));           // 032E22 move.w #4,118(a1)
  op_move_w(Imm(4), Fld(1, twinarm::bend_shift));            // 032E28 move.w #4,120(a1)
  op_move_w(Imm(30), Fld(1, twinarm::body_timer));           // 032E2E move.w #30,88(a1)
  op_addq_w(1, Fld(1, obj::substate));                       // 032E34 addq.w #1,4(a1)
  TR_TAIL(at::twinarm_d_return_3, 0);                        // falls into twinarm_d_return_3
}

VXM_ROUTINE(0x032E38, twinarm_d_return_3) {
  TR_RTS();                                                  // 032E38 rts
}

VXM_ROUTINE(0x032E3A, twinarm_d_draw_tip2) {
  if (draw_step(0x032E3A, THROW2, 0xFFE00000, 0x00080000) == UNWOUND) return;  // 032E3A .. 032EDE (032E88 bpl.w $032EE2)
  TR_RTS();                                                  // 032EE2 rts
}

VXM_ROUTINE(0x032EE8, twinarm_d_fly_tip2) {
  if (fly_step(0x032EE8, THROW2, 3, 0xFFC80000, 0x000C0000) == UNWOUND) return;  // 032EE8 .. 032F4A
  TR_RTS();                                                  // 032F4E rts
}

VXM_ROUTINE(0x032F52, twinarm_d_brake_tip2) {
  const Step s = brake_step(0x032F52, THROW2, 4);                 // 032F52 .. 032F90
  if (s == UNWOUND) return;
  if (s == WAITING) TR_RTS();                                // 032F94 bpl.w $032FD8
  if (stop_step(0x032F98, THROW2, false) == UNWOUND) return;      // 032F98 .. 032FD4
  TR_RTS();                                                  // 032FD8 rts
}

VXM_ROUTINE(0x032FDA, twinarm_d_rejoin_arm2) {
  const Step s = pose_wait(0x032FDA);
  if (s == UNWOUND) return;
  if (s == WAITING) TR_RTS();                        // 032FDA bsr.w / 032FDE subq.w / 032FE2 bpl.s $032FEE
  op_move_w(Imm(4), Fld(1, obj::state));                     // 032FE4 move.w #4,2(a1)
  op_clr_w(Fld(1, obj::substate));                           // 032FEA clr.w 4(a1)
  TR_RTS();                                                  // 032FEE rts
}
