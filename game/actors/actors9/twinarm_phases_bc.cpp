// Phases B and C of the twin-arm entity, and the entry of phase D. In phase B
// the arms run through poses from a ROM table; in phase C first one arm and
// then the other spins a full turn while the other wobbles about its goal,
// each spinning arm then braked to rest.
#include "twinarm_common.h"

using namespace twin;

namespace {

constexpr uint32_t SPIN_RATE = 0x00038000;  // 3.5 angle units per frame
constexpr uint32_t SPIN_BRAKE = 0x5000;
constexpr uint32_t ONE_TURN = 0x01000000;
constexpr uint16_t ARM1_SPIN_END = 128;

}  // namespace

VXM_ROUTINE(0x0328AA, twinarm_phase_b) {
  jump_by_substate(rom::TWINARM_PHASE_B_STEPS);  // 0328AA move.w 4(a1),d0 ... 0328B4 jmp $0328B8(pc,d0.w)
}

VXM_ROUTINE(0x0328C6, twinarm_b_start) {
  op_move_l(Imm(0xFFC80000), AbsW(f(TOP1, twinarm_arm::arm_angle_goal)));  // 0328C6 move.l #$FFC80000,($C558).w
  op_move_l(Imm(0x00B80000), AbsW(f(TOP2, twinarm_arm::arm_angle_goal)));  // 0328CE move.l #$00B80000,($C858).w
  op_move_l(Imm(0xFFFB0000), AbsW(f(TOP1, twinarm_arm::arm_bend_goal)));   // 0328D6 move.l #$FFFB0000,($C564).w
  op_move_l(Imm(0x00050000), AbsW(f(TOP2, twinarm_arm::arm_bend_goal)));   // 0328DE move.l #$00050000,($C864).w
  op_move_w(Imm(48), Fld(1, twinarm::body_timer));   // 0328E6 move.w #48,88(a1)
  op_move_w(Imm(3), Fld(1, twinarm::angle_shift));   // 0328EC move.w #3,118(a1)
  op_move_w(Imm(3), Fld(1, twinarm::bend_shift));    // 0328F2 move.w #3,120(a1)
  op_addq_w(1, Fld(1, obj::substate));               // 0328F8 addq.w #1,4(a1)
  TR_TAIL(at::twinarm_b_pose_step, 0);               // falls into twinarm_b_pose_step
}

// Pose record substate - 1 holds the four goals as whole angle units.
VXM_ROUTINE(0x0328FC, twinarm_b_pose_step) {
  TR_BSR_W(0x0328FC, at::twinarm_ease_angles_both);  // 0328FC bsr.w twinarm_ease_angles_both
  op_subq_w(1, Fld(1, twinarm::body_timer));         // 032900 subq.w #1,88(a1)
  if (br(CC_PL)) TR_RTS();                           // 032904 bpl.s $032952
  op_move_w(Fld(1, obj::substate), Dn(0));           // 032906 move.w 4(a1),d0
  op_subq_w(1, Dn(0));                               // 03290A subq.w #1,d0
  op_lsl_w(3, 0);                                    // 03290C lsl.w #3,d0
  op_lea(PcRel(rom::twinarm_pose_table), 2);         // 03290E lea $03295A(pc),a2
  op_adda_w(Dn(0), 2);                               // 032912 adda.w d0,a2
  op_move_w(PostInc(2), Dn(0));                      // 032914 move.w (a2)+,d0
  op_swap(0);                                        // 032916 swap d0
  op_clr_w(Dn(0));                                   // 032918 clr.w d0
  op_move_l(Dn(0), AbsW(f(TOP1, twinarm_arm::arm_angle_goal)));  // 03291A move.l d0,($C558).w
  op_move_w(PostInc(2), Dn(0));                      // 03291E move.w (a2)+,d0
  op_swap(0);                                        // 032920 swap d0
  op_clr_w(Dn(0));                                   // 032922 clr.w d0
  op_move_l(Dn(0), AbsW(f(TOP2, twinarm_arm::arm_angle_goal)));  // 032924 move.l d0,($C858).w
  op_move_w(PostInc(2), Dn(0));                      // 032928 move.w (a2)+,d0
  op_swap(0);                                        // 03292A swap d0
  op_clr_w(Dn(0));                                   // 03292C clr.w d0
  op_move_l(Dn(0), AbsW(f(TOP1, twinarm_arm::arm_bend_goal)));  // 03292E move.l d0,($C564).w
  op_move_w(PostInc(2), Dn(0));                      // 032932 move.w (a2)+,d0
  op_swap(0);                                        // 032934 swap d0
  op_clr_w(Dn(0));                                   // 032936 clr.w d0
  op_move_l(Dn(0), AbsW(f(TOP2, twinarm_arm::arm_bend_goal)));  // 032938 move.l d0,($C864).w
  op_move_w(Imm(4), Fld(1, twinarm::angle_shift));   // 03293C move.w #4,118(a1)
  op_move_w(Imm(4), Fld(1, twinarm::bend_shift));    // 032942 move.w #4,120(a1)
  op_move_w(Imm(50), Fld(1, twinarm::body_timer));   // 032948 move.w #50,88(a1)
  op_addq_w(1, Fld(1, obj::substate));               // 03294E addq.w #1,4(a1)
  TR_RTS();                                          // 032952 rts
}

VXM_ROUTINE(0x032982, twinarm_b_end) {
  op_addq_w(1, Fld(1, obj::state));                  // 032982 addq.w #1,2(a1)
  op_clr_w(Fld(1, obj::substate));                   // 032986 clr.w 4(a1)
  TR_RTS();                                          // 03298A rts
}

VXM_ROUTINE(0x03298C, twinarm_phase_c) {
  jump_by_substate(rom::TWINARM_PHASE_C_STEPS);      // 03298C move.w 4(a1),d0 ... 032996 jmp $03299A(pc,d0.w)
}

VXM_ROUTINE(0x0329B2, twinarm_c_start) {
  op_move_l(Imm(0xFFD00000), AbsW(f(TOP1, twinarm_arm::arm_angle_goal)));  // 0329B2 move.l #$FFD00000,($C558).w
  op_move_l(Imm(0x00A00000), AbsW(f(TOP2, twinarm_arm::arm_angle_goal)));  // 0329BA move.l #$00A00000,($C858).w
  op_clr_l(AbsW(f(TOP1, twinarm_arm::arm_bend_goal)));                     // 0329C2 clr.l ($C564).w
  op_move_l(Imm(0xFFF60000), AbsW(f(TOP2, twinarm_arm::arm_bend_goal)));   // 0329C6 move.l #$FFF60000,($C864).w
  op_move_w(Imm(40), Fld(1, twinarm::body_timer));   // 0329CE move.w #40,88(a1)
  op_move_w(Imm(3), Fld(1, twinarm::angle_shift));   // 0329D4 move.w #3,118(a1)
  op_move_w(Imm(3), Fld(1, twinarm::bend_shift));    // 0329DA move.w #3,120(a1)
  op_addq_w(1, Fld(1, obj::substate));               // 0329E0 addq.w #1,4(a1)
  TR_RTS();                                          // 0329E4 rts
}

namespace {

// A wait with both arms eased; when it ends the spinning arm gets its rate.
// False when an unwind passed through the call.
bool wait_then_spin(uint32_t pc, uint32_t top, uint32_t rate) {
  TR_BSR_W(pc, at::twinarm_ease_angles_both, false);                                   // +0 bsr.w twinarm_ease_angles_both
  op_subq_w(1, Fld(1, twinarm::body_timer));                                           // +4 subq.w #1,88(a1)
  if (br(CC_PL)) return true;                                                          // +8 bpl.s
  op_move_l(Imm(rate), AbsW(f(top, twinarm_arm::arm_rate)));                           // +10 move.l #rate,(top +92).w
  op_addq_w(1, Fld(1, obj::substate));                                                 // +18 addq.w #1,4(a1)
  return true;                                                                         // +22 rts
}

// One frame of a spin: the spinning arm turns at its rate and the other
// wobbles by wave(angle + goal) / 4 about its goal. Arm 1 ends at 128 and
// wraps down a turn; arm 2 ends at 0 and wraps up a turn.
bool spin(uint32_t pc, uint32_t top, uint32_t other) {
  const bool arm1 = top == TOP1;
  op_move_l(AbsW(f(top, twinarm_arm::arm_rate)), Dn(0));                   // +0 move.l (top +92).w,d0
  op_add_l(Dn(0), AbsW(f(top, twinarm_arm::arm_angle)));                   // +4 add.l d0,(top +80).w
  op_move_w(AbsW(f(top, twinarm_arm::arm_angle)), Dn(7));                  // +8 move.w (top +80).w,d7
  op_add_w(AbsW(f(top, twinarm_arm::arm_angle_goal)), Dn(7));              // +12 add.w (top +88).w,d7
  TR_JSR_W(pc + 16, at::math_wave, false);                                 // +16 jsr ($0F1E).w
  op_ext_w(7);                                                             // +20 ext.w d7
  op_swap(7);                                                              // +22 swap d7
  op_clr_w(Dn(7));                                                         // +24 clr.w d7
  op_asr_l(3, 7);                                                          // +26 asr.l #3,d7
  op_add_l(Dn(7), Dn(7));                                                  // +28 add.l d7,d7
  op_add_l(AbsW(f(other, twinarm_arm::arm_angle_goal)), Dn(7));            // +30 add.l (other +88).w,d7
  op_move_l(Dn(7), AbsW(f(other, twinarm_arm::arm_angle)));                // +34 move.l d7,(other +80).w
  TR_BSR_W(pc + 38, at::twinarm_ease_bends_both, false);                   // +38 bsr.w twinarm_ease_bends_both
  if (arm1) {
    op_cmpi_w(ARM1_SPIN_END, AbsW(f(top, twinarm_arm::arm_angle)));        // +42 cmpi.w #128,($C550).w
    if (br(CC_LT)) return true;                                            // +48 blt.s
    op_subi_l(ONE_TURN, AbsW(f(top, twinarm_arm::arm_angle)));             // +50 subi.l #$01000000,($C550).w
  } else {
    op_tst_w(AbsW(f(top, twinarm_arm::arm_angle)));                        // +42 tst.w ($C850).w
    if (br(CC_GT)) return true;                                            // +46 bgt.s
    op_addi_l(ONE_TURN, AbsW(f(top, twinarm_arm::arm_angle)));             // +48 addi.l #$01000000,($C850).w
  }
  op_move_w(Imm(30), Fld(1, twinarm::body_timer));                         // +58 (+56) move.w #30,88(a1)
  op_addq_w(1, Fld(1, obj::substate));                                     // +64 (+62) addq.w #1,4(a1)
  return true;                                                             // +68 (+66) rts
}

enum Settle { BRAKING, SETTLED, UNWOUND };

// One frame of a settle: the spun arm keeps its rate until past its goal,
// then loses $5000 a frame; the other arm eases to its goal.
Settle settle_step(uint32_t pc, uint32_t braked, uint32_t eased) {
  op_move_l(Imm(SPIN_BRAKE), Dn(0));                                       // +0 move.l #$5000,d0
  op_lea(AbsW(braked), 2);                                                 // +6 lea (braked top).w,a2
  TR_BSR_W(pc + 10, at::twinarm_brake_angle, UNWOUND);                     // +10 bsr.w twinarm_brake_angle
  op_move_w(Fld(1, twinarm::angle_shift), Dn(0));                          // +14 move.w 118(a1),d0
  op_lea(AbsW(eased), 2);                                                  // +18 lea (eased top).w,a2
  TR_BSR_W(pc + 22, at::twinarm_ease_angle, UNWOUND);                      // +22 bsr.w twinarm_ease_angle
  TR_BSR_W(pc + 26, at::twinarm_ease_bends_both, UNWOUND);                 // +26 bsr.w twinarm_ease_bends_both
  op_subq_w(1, Fld(1, twinarm::body_timer));                               // +30 subq.w #1,88(a1)
  return br(CC_PL) ? BRAKING : SETTLED;                                    // +34 bpl.s
}

}  // namespace

VXM_ROUTINE(0x0329E6, twinarm_c_wait_arm1) {
  if (!wait_then_spin(0x0329E6, TOP1, SPIN_RATE)) return;  // 0329E6 .. 0329F8
  TR_RTS();                                                // 0329FC rts
}

VXM_ROUTINE(0x0329FE, twinarm_c_spin_arm1) {
  if (!spin(0x0329FE, TOP1, TOP2)) return;                 // 0329FE .. 032A3E
  TR_RTS();                                                // 032A42 rts
}

VXM_ROUTINE(0x032A48, twinarm_c_settle_start) {
  op_move_l(Imm(0xFFE00000), AbsW(f(TOP1, twinarm_arm::arm_angle_goal)));  // 032A48 move.l #$FFE00000,($C558).w
  op_move_l(Imm(0x00B00000), AbsW(f(TOP2, twinarm_arm::arm_angle_goal)));  // 032A50 move.l #$00B00000,($C858).w
  op_move_l(Imm(0x000A0000), AbsW(f(TOP1, twinarm_arm::arm_bend_goal)));   // 032A58 move.l #$000A0000,($C564).w
  op_clr_l(AbsW(f(TOP2, twinarm_arm::arm_bend_goal)));                     // 032A60 clr.l ($C864).w
  op_move_w(Imm(60), Fld(1, twinarm::body_timer));   // 032A64 move.w #60,88(a1)
  op_move_w(Imm(5), Fld(1, twinarm::angle_shift));   // 032A6A move.w #5,118(a1)
  op_move_w(Imm(5), Fld(1, twinarm::bend_shift));    // 032A70 move.w #5,120(a1)
  op_addq_w(1, Fld(1, obj::substate));               // 032A76 addq.w #1,4(a1)
  TR_TAIL(at::twinarm_c_settle_arm1, 0);             // falls into twinarm_c_settle_arm1
}

VXM_ROUTINE(0x032A7A, twinarm_c_settle_arm1) {
  const Settle s = settle_step(0x032A7A, TOP1, TOP2);     // 032A7A .. 032A9C
  if (s == UNWOUND) return;
  if (s == SETTLED) {
    op_move_w(Imm(20), Fld(1, twinarm::body_timer)); // 032A9E move.w #20,88(a1)
    op_addq_w(1, Fld(1, obj::substate));             // 032AA4 addq.w #1,4(a1)
  }
  TR_RTS();                                          // 032AA8 rts
}

VXM_ROUTINE(0x032AAA, twinarm_c_wait_arm2) {
  if (!wait_then_spin(0x032AAA, TOP2, 0u - SPIN_RATE)) return;  // 032AAA .. 032ABC
  TR_RTS();                                                     // 032AC0 rts
}

VXM_ROUTINE(0x032AC2, twinarm_c_spin_arm2) {
  if (!spin(0x032AC2, TOP2, TOP1)) return;           // 032AC2 .. 032B00
  TR_RTS();                                          // 032B04 rts
}

VXM_ROUTINE(0x032B42, twinarm_c_settle_arm2) {
  const Settle s = settle_step(0x032B42, TOP2, TOP1);     // 032B42 .. 032B64
  if (s == UNWOUND) return;
  if (s == SETTLED) {
    op_addq_w(1, Fld(1, obj::state));                // 032B66 addq.w #1,2(a1)
    op_clr_w(Fld(1, obj::substate));                 // 032B6A clr.w 4(a1)
  }
  TR_RTS();                                          // 032B6E rts
}

VXM_ROUTINE(0x032B70, twinarm_phase_d) {
  jump_by_substate(rom::TWINARM_PHASE_D_STEPS);      // 032B70 move.w 4(a1),d0 ... 032B7A jmp $032B7E(pc,d0.w)
}

// Both tips stop where they are before the first throw's wind-up.
VXM_ROUTINE(0x032B94, twinarm_d_start) {
  op_move_l(Imm(0x00300000), AbsW(f(TOP1, twinarm_arm::arm_angle_goal)));  // 032B94 move.l #$00300000,($C558).w
  op_move_l(Imm(0x00980000), AbsW(f(TOP2, twinarm_arm::arm_angle_goal)));  // 032B9C move.l #$00980000,($C858).w
  op_clr_l(AbsW(f(TOP1, twinarm_arm::arm_bend_goal)));                     // 032BA4 clr.l ($C564).w
  op_move_l(Imm(0xFFE00000), AbsW(f(TOP2, twinarm_arm::arm_bend_goal)));   // 032BA8 move.l #$FFE00000,($C864).w
  op_clr_l(AbsW(f(TIP1, obj::x_vel)));               // 032BB0 clr.l ($C30E).w
  op_clr_l(AbsW(f(TIP1, obj::y_vel)));               // 032BB4 clr.l ($C312).w
  op_bclr(Imm(0), AbsW(f(TIP1, obj::flags)));        // 032BB8 bclr #0,($C327).w
  op_clr_l(AbsW(f(TIP2, obj::x_vel)));               // 032BBE clr.l ($C60E).w
  op_clr_l(AbsW(f(TIP2, obj::y_vel)));               // 032BC2 clr.l ($C612).w
  op_bclr(Imm(0), AbsW(f(TIP2, obj::flags)));        // 032BC6 bclr #0,($C627).w
  op_move_w(Imm(100), Fld(1, twinarm::body_timer));  // 032BCC move.w #100,88(a1)
  op_move_w(Imm(3), Fld(1, twinarm::angle_shift));   // 032BD2 move.w #3,118(a1)
  op_move_w(Imm(3), Fld(1, twinarm::bend_shift));    // 032BD8 move.w #3,120(a1)
  op_addq_w(1, Fld(1, obj::substate));               // 032BDE addq.w #1,4(a1)
  TR_TAIL(at::twinarm_d_windup1, 0);                 // falls into twinarm_d_windup1
}
