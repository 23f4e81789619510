// Phase A of the twin-arm entity: the anchor rises below the camera's top
// edge, the arms open, the tips are armed and the body gets its hit points,
// then the arms swing shut until the tips meet, bounce back and brake.
#include "twinarm_common.h"

using namespace twin;

namespace {

constexpr uint16_t LOW_BODY = 124;              // pixels below the camera's top
constexpr uint16_t BASE_HIT_POINTS = 256;       // before the difficulty scaling
constexpr uint32_t SWING_ACCEL = 0x4000;        // a quarter angle unit per frame per frame
constexpr uint32_t REBOUND_BRAKE = 0x8000;
constexpr uint16_t MEET_SOUND = 0x0275;

}  // namespace

VXM_ROUTINE(0x0326FE, twinarm_phase_a) {
  op_move_w(AbsW(ram::camera_y), Dn(0));            // 0326FE move.w ($B1D6).w,d0
  op_addi_w(LOW_BODY, Dn(0));                       // 032702 addi.w #124,d0
  op_cmp_w(Fld(1, obj::y), Dn(0));                  // 032706 cmp.w 10(a1),d0
  if (!br(CC_GE)) op_andi_w(0xFF3F, Fld(1, obj::events));  // 03270A bge.s $032712 / 03270C andi.w #$FF3F,38(a1)
  jump_by_substate(rom::TWINARM_PHASE_A_STEPS);     // 032712 move.w 4(a1),d0 ... 03271C jmp $032720(pc,d0.w)
}

// The anchor closes an eighth of the way to its goal each frame.
VXM_ROUTINE(0x03272C, twinarm_a_rise) {
  op_move_l(Fld(1, twinarm::anchor_y_goal), Dn(0));           // 03272C move.l 102(a1),d0
  op_sub_l(Fld(1, twinarm::anchor_y), Dn(0));                 // 032730 sub.l 94(a1),d0
  op_asr_l(3, 0);                                             // 032734 asr.l #3,d0
  op_move_l(Dn(0), AbsW(f(ANCHOR, obj::y_vel)));              // 032736 move.l d0,($C912).w
  op_move_w(Fld(1, twinarm::anchor_y_goal), Dn(0));           // 03273A move.w 102(a1),d0
  op_cmp_w(Fld(1, twinarm::anchor_y), Dn(0));                 // 03273E cmp.w 94(a1),d0
  if (!br(CC_LT)) {                                           // 032742 blt.s $032752
    op_clr_l(AbsW(f(ANCHOR, obj::y_vel)));                    // 032744 clr.l ($C912).w
    op_move_l(Fld(1, twinarm::anchor_y_goal), Fld(1, twinarm::anchor_y));  // 032748 move.l 102(a1),94(a1)
    op_addq_w(1, Fld(1, obj::substate));                      // 03274E addq.w #1,4(a1)
  }
  TR_BRA(at::twinarm_update_pose);                            // 032752 bra.w twinarm_update_pose
}

VXM_ROUTINE(0x032756, twinarm_a_open_arms) {
  op_move_l(Imm(0xFFF80000), AbsW(f(TOP1, twinarm_arm::arm_angle_goal)));  // 032756 move.l #$FFF80000,($C558).w
  op_move_l(Imm(0x00880000), AbsW(f(TOP2, twinarm_arm::arm_angle_goal)));  // 03275E move.l #$00880000,($C858).w
  op_move_l(Imm(0xFFF80000), AbsW(f(TOP1, twinarm_arm::arm_bend_goal)));   // 032766 move.l #$FFF80000,($C564).w
  op_move_l(Imm(0x00080000), AbsW(f(TOP2, twinarm_arm::arm_bend_goal)));   // 03276E move.l #$00080000,($C864).w
  op_move_w(Imm(3), Fld(1, twinarm::angle_shift));            // 032776 move.w #3,118(a1)
  op_move_w(Imm(3), Fld(1, twinarm::bend_shift));             // 03277C move.w #3,120(a1)
  op_move_w(Imm(64), Fld(1, twinarm::body_timer));            // 032782 move.w #64,88(a1)
  op_addq_w(1, Fld(1, obj::substate));                        // 032788 addq.w #1,4(a1)
  TR_TAIL(at::twinarm_a_wait_open, 0);                        // falls into twinarm_a_wait_open
}

VXM_ROUTINE(0x03278C, twinarm_a_wait_open) {
  TR_BSR_W(0x03278C, at::twinarm_ease_angles_both);           // 03278C bsr.w twinarm_ease_angles_both
  op_subq_w(1, Fld(1, twinarm::body_timer));                  // 032790 subq.w #1,88(a1)
  if (!br(CC_PL)) op_addq_w(1, Fld(1, obj::substate));        // 032794 bpl.s $03279A / 032796 addq.w #1,4(a1)
  TR_RTS();                                                   // 03279A rts
}

// From here the tips hurt (their priority byte is what says so) and the body
// can be beaten.
VXM_ROUTINE(0x03279C, twinarm_a_arm_tips) {
  op_lea(AbsW(TIP1), 2);                                      // 03279C lea ($C300).w,a2
  op_moveq(ARM_SLOTS - 1, 0);                                 // 0327A0 moveq #11,d0
  do {
    op_move_b(Imm(0xFF), Fld(2, obj::priority));              // 0327A2 move.b #$FF,24(a2)
    op_move_l(Imm(0x00010002), Fld(2, obj::box_w));           // 0327A8 move.l #$00010002,54(a2)
    op_lea(Disp(2, STEP), 2);                                 // 0327B0 lea 128(a2),a2
  } while (op_dbf(0));                                        // 0327B4 dbf d0,$0327A2
  op_move_l(Imm(0x00040004), AbsW(f(TIP1, obj::box_w)));      // 0327B8 move.l #$00040004,($C336).w
  op_move_w(Imm(8), AbsW(f(TIP1, obj::contact_damage)));      // 0327C0 move.w #8,($C344).w
  op_move_l(Imm(0x00040004), AbsW(f(TIP2, obj::box_w)));      // 0327C6 move.l #$00040004,($C636).w
  op_move_w(Imm(8), AbsW(f(TIP2, obj::contact_damage)));      // 0327CE move.w #8,($C644).w
  op_move_w(Imm(BASE_HIT_POINTS), AbsW(ram::scaled_hit_points));  // 0327D4 move.w #256,($B178).w
  TR_JSR_L(0x0327DA, at::util_scale_hit_points);              // 0327DA jsr util_scale_hit_points
  op_move_w(AbsW(ram::scaled_hit_points), Fld(1, obj::hp));   // 0327E0 move.w ($B178).w,64(a1)
  op_moveq(0, 0);                                             // 0327E6 moveq #0,d0
  op_move_w(Dn(0), Fld(1, obj::damage));                      // 0327E8 move.w d0,62(a1)
  op_move_l(Imm(0x00100000), AbsW(f(TOP1, twinarm_arm::arm_bend_goal)));  // 0327EC move.l #$00100000,($C564).w
  op_move_l(Imm(0xFFF00000), AbsW(f(TOP2, twinarm_arm::arm_bend_goal)));  // 0327F4 move.l #$FFF00000,($C864).w
  op_move_w(Imm(2), Fld(1, twinarm::bend_shift));             // 0327FC move.w #2,120(a1)
  op_clr_l(AbsW(f(TOP1, twinarm_arm::arm_rate)));             // 032802 clr.l ($C55C).w
  op_clr_l(AbsW(f(TOP2, twinarm_arm::arm_rate)));             // 032806 clr.l ($C85C).w
  op_addq_w(1, Fld(1, obj::substate));                        // 03280A addq.w #1,4(a1)
  TR_TAIL(at::twinarm_a_swing_close, 0);                      // falls into twinarm_a_swing_close
}

// The arms accelerate towards each other until the tips meet; there is no
// time limit.
VXM_ROUTINE(0x03280E, twinarm_a_swing_close) {
  TR_BSR_W(0x03280E, at::twinarm_arm_tips_attackable);        // 03280E bsr.w twinarm_arm_tips_attackable
  op_move_l(AbsW(f(TOP1, twinarm_arm::arm_rate)), Dn(0));     // 032812 move.l ($C55C).w,d0
  op_move_l(AbsW(f(TOP2, twinarm_arm::arm_rate)), Dn(1));     // 032816 move.l ($C85C).w,d1
  op_add_l(Dn(0), AbsW(f(TOP1, twinarm_arm::arm_angle)));     // 03281A add.l d0,($C550).w
  op_add_l(Dn(1), AbsW(f(TOP2, twinarm_arm::arm_angle)));     // 03281E add.l d1,($C850).w
  op_addi_l(SWING_ACCEL, AbsW(f(TOP1, twinarm_arm::arm_rate)));  // 032822 addi.l #$4000,($C55C).w
  op_subi_l(SWING_ACCEL, AbsW(f(TOP2, twinarm_arm::arm_rate)));  // 03282A subi.l #$4000,($C85C).w
  TR_BSR_W(0x032832, at::twinarm_ease_bends_both);            // 032832 bsr.w twinarm_ease_bends_both
  op_move_w(AbsW(f(TIP1, obj::x)), Dn(0));                    // 032836 move.w ($C306).w,d0
  op_sub_w(AbsW(f(TIP1, obj::box_w)), Dn(0));                 // 03283A sub.w ($C336).w,d0
  op_sub_w(AbsW(f(TIP2, obj::box_w)), Dn(0));                 // 03283E sub.w ($C636).w,d0
  op_cmp_w(AbsW(f(TIP2, obj::x)), Dn(0));                     // 032842 cmp.w ($C606).w,d0
  if (br(CC_GT)) TR_RTS();                                    // 032846 bgt.s $032874
  op_neg_l(AbsW(f(TOP1, twinarm_arm::arm_rate)));             // 032848 neg.l ($C55C).w
  op_neg_l(AbsW(f(TOP2, twinarm_arm::arm_rate)));             // 03284C neg.l ($C85C).w
  op_move_l(Imm(0xFFF00000), AbsW(f(TOP1, twinarm_arm::arm_angle_goal)));  // 032850 move.l #$FFF00000,($C558).w
  op_move_l(Imm(0x00900000), AbsW(f(TOP2, twinarm_arm::arm_angle_goal)));  // 032858 move.l #$00900000,($C858).w
  op_move_w(Imm(MEET_SOUND), Dn(7));                          // 032860 move.w #$0275,d7
  TR_JSR_L(0x032864, at::snd_request);                        // 032864 jsr snd_request
  op_move_w(Imm(55), Fld(1, twinarm::body_timer));            // 03286A move.w #55,88(a1)
  op_addq_w(1, Fld(1, obj::substate));                        // 032870 addq.w #1,4(a1)
  TR_RTS();                                                   // 032874 rts
}

VXM_ROUTINE(0x032876, twinarm_a_brake) {
  TR_BSR_W(0x032876, at::twinarm_arm_tips_attackable);        // 032876 bsr.w twinarm_arm_tips_attackable
  op_move_l(Imm(REBOUND_BRAKE), Dn(0));                       // 03287A move.l #$8000,d0
  op_lea(AbsW(TOP1), 2);                                      // 032880 lea ($C500).w,a2
  TR_BSR_W(0x032884, at::twinarm_brake_angle);                // 032884 bsr.w twinarm_brake_angle
  op_lea(AbsW(TOP2), 2);                                      // 032888 lea ($C800).w,a2
  TR_BSR_W(0x03288C, at::twinarm_brake_angle);                // 03288C bsr.w twinarm_brake_angle
  TR_BSR_W(0x032890, at::twinarm_ease_bends_both);            // 032890 bsr.w twinarm_ease_bends_both
  op_subq_w(1, Fld(1, twinarm::body_timer));                  // 032894 subq.w #1,88(a1)
  if (br(CC_PL)) TR_RTS();                                    // 032898 bpl.s $0328A8
  op_ori_w(0x00C0, Fld(1, obj::events));                      // 03289A ori.w #$00C0,38(a1)
  op_addq_w(1, Fld(1, obj::state));                           // 0328A0 addq.w #1,2(a1)
  op_clr_w(Fld(1, obj::substate));                            // 0328A4 clr.w 4(a1)
  TR_RTS();                                                   // 0328A8 rts
}
