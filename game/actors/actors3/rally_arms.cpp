// The rally set piece's arms outside the exchange: the mode dispatch, holding
// both arms on their resting points beside the controller, and the 32-frame
// glide back to those points. The points sit 64 pixels to either side and 48
// below the controller, tilted by a quarter of the wave at the arm angle.
#include "rally_parts.h"

namespace {

using namespace rally_parts;

constexpr uint16_t SIDE_OFFSET = 64;
constexpr uint16_t DROP = 48;
constexpr uint16_t RETURN_FRAMES = 32;
constexpr uint16_t MODE_HOLD = 4;

}  // namespace

VXM_ROUTINE(0x01C4C0, act_rally_run_arms) {
  op_move_w(Fld(1, rally::arms_mode), Dn(0));                   // 01C4C0 move.w 102(a1),d0
  op_add_w(Dn(0), Dn(0));                                       // 01C4C4 add.w d0,d0
  op_move_w(PcTable(rom::rally_arms_mode_table, 0), Dn(0));     // 01C4C6 move.w $01C4CE(pc,d0.w),d0
  TR_JMP_COMPUTED(rom::rally_arms_mode_table + tr_sx16(tr_d(0)),  // 01C4CA jmp $01C4CE(pc,d0.w)
                  tr_cyc_jmp(EA_PCD8X));
}

VXM_ROUTINE(0x01C4EA, act_rally_arms_idle) {
  TR_RTS();  // 01C4EA rts
}

VXM_ROUTINE(0x01C622, act_rally_arms_attach) {
  TR_JSR_PC(0x01C622, at::act_rally_arm_points);  // 01C622 jsr act_rally_arm_points(pc)
  op_move_w(Dn(3), AbsW(RIGHT_X));                // 01C626 move.w d3,($FFD306).w
  op_move_w(Dn(4), AbsW(RIGHT_Y));                // 01C62A move.w d4,($FFD30A).w
  op_move_w(Dn(5), AbsW(LEFT_X));                 // 01C62E move.w d5,($FFC906).w
  op_move_w(Dn(6), AbsW(LEFT_Y));                 // 01C632 move.w d6,($FFC90A).w
  TR_RTS();                                       // 01C636 rts
}

VXM_ROUTINE(0x01C638, act_rally_arm_points) {
  op_move_w(Fld(1, rally::arm_angle), Dn(0));                // 01C638 move.w 118(a1),d0
  op_andi_w(0x00FF, Dn(0));                                  // 01C63C andi.w #$00FF,d0
  op_lea(AbsL(rom::WAVE_TABLE), 5);                          // 01C640 lea ($00000F28).l,a5
  op_move_b(Idx(5, tr_ext(0, false, 0)), Dn(1));             // 01C646 move.b 0(a5,d0.w),d1
  op_ext_w(1);                                               // 01C64A ext.w d1
  op_asr_w(2, 1);                                            // 01C64C asr.w #2,d1
  op_lea(AbsL(rom::WAVE_TABLE + 64), 5);                     // 01C64E lea ($00000F68).l,a5
  op_move_b(Idx(5, tr_ext(0, false, 0)), Dn(2));             // 01C654 move.b 0(a5,d0.w),d2
  op_ext_w(2);                                               // 01C658 ext.w d2
  op_asr_w(2, 2);                                            // 01C65A asr.w #2,d2
  op_move_w(Fld(1, obj::x), Dn(3));                          // 01C65C move.w 6(a1),d3
  op_addi_w(SIDE_OFFSET, Dn(3));                             // 01C660 addi.w #64,d3
  op_add_w(Dn(1), Dn(3));                                    // 01C664 add.w d1,d3
  op_move_w(Fld(1, obj::y), Dn(4));                          // 01C666 move.w 10(a1),d4
  op_addi_w(DROP, Dn(4));                                    // 01C66A addi.w #48,d4
  op_add_w(Dn(2), Dn(4));                                    // 01C66E add.w d2,d4
  op_move_w(Fld(1, obj::x), Dn(5));                          // 01C670 move.w 6(a1),d5
  op_subi_w(SIDE_OFFSET, Dn(5));                             // 01C674 subi.w #64,d5
  op_sub_w(Dn(1), Dn(5));                                    // 01C678 sub.w d1,d5
  op_move_w(Fld(1, obj::y), Dn(6));                          // 01C67A move.w 10(a1),d6
  op_addi_w(DROP, Dn(6));                                    // 01C67E addi.w #48,d6
  op_sub_w(Dn(2), Dn(6));                                    // 01C682 sub.w d2,d6
  TR_RTS();                                                  // 01C684 rts
}

VXM_ROUTINE(0x01C85C, act_rally_arms_return_begin) {
  op_move_w(Imm(RETURN_FRAMES), Fld(1, rally::return_frames));  // 01C85C move.w #32,126(a1)
  op_addq_w(1, Fld(1, rally::arms_mode));                       // 01C862 addq.w #1,102(a1)
  TR_TAIL(at::act_rally_arms_return, 0);                        // runs on into $01C866
}

VXM_ROUTINE(0x01C866, act_rally_arms_return) {
  TR_JSR_PC(0x01C866, at::act_rally_arm_points);     // 01C866 jsr act_rally_arm_points(pc)
  op_move_w(Dn(3), Dn(1));                           // 01C86A move.w d3,d1
  op_move_w(Dn(4), Dn(2));                           // 01C86C move.w d4,d2
  op_lea(AbsW(ram::rally_arm_right), 2);             // 01C86E lea ($FFD300).w,a2
  TR_BSR_W(0x01C872, at::act_rally_steer_arm);       // 01C872 bsr.w act_rally_steer_arm
  op_move_w(Dn(5), Dn(1));                           // 01C876 move.w d5,d1
  op_move_w(Dn(6), Dn(2));                           // 01C878 move.w d6,d2
  op_lea(AbsW(ram::rally_arm_left), 2);              // 01C87A lea ($FFC900).w,a2
  TR_BSR_W(0x01C87E, at::act_rally_steer_arm);       // 01C87E bsr.w act_rally_steer_arm
  op_subq_w(1, Fld(1, rally::return_frames));        // 01C882 subq.w #1,126(a1)
  if (br(CC_GT)) TR_RTS();                           // 01C886 bgt.s $01C89E / 01C89E rts
  op_move_w(Imm(MODE_HOLD), Fld(1, rally::arms_mode));  // 01C888 move.w #4,102(a1)
  op_clr_l(AbsW(RIGHT_X_VEL));                       // 01C88E clr.l ($FFD30E).w
  op_clr_l(AbsW(RIGHT_Y_VEL));                       // 01C892 clr.l ($FFD312).w
  op_clr_l(AbsW(LEFT_X_VEL));                        // 01C896 clr.l ($FFC90E).w
  op_clr_l(AbsW(LEFT_Y_VEL));                        // 01C89A clr.l ($FFC912).w
  TR_RTS();                                          // 01C89E rts
}

VXM_ROUTINE(0x01C8A0, act_rally_steer_arm) {
  op_move_w(Dn(1), Dn(0));                                         // 01C8A0 move.w d1,d0
  glide_velocity(2, obj::x, obj::x_vel, rally::return_frames);     // 01C8A2-01C8B4 x_vel toward D1.w
  op_move_w(Dn(2), Dn(0));                                         // 01C8B8 move.w d2,d0
  glide_velocity(2, obj::y, obj::y_vel, rally::return_frames);     // 01C8BA-01C8CC y_vel toward D2.w
  TR_RTS();                                                        // 01C8D0 rts
}
