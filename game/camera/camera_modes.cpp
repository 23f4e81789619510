// Camera behaviours by camera_mode: none, follow (follow.cpp) and pan, and
// the 32-pixel limit on the steps they leave.
#include "game/camera/camera_common.h"

namespace {
constexpr uint32_t STEP_MIN = 0xFFE00000;  // -32.0 pixels per frame
constexpr uint32_t STEP_MAX = 0x00200000;  // +32.0

// Limits one step long to -32.0..+32.0 (the listing of the x axis; the y
// axis repeats it 18 bytes on).
void limit_step(uint32_t step) {
  op_move_l(AbsW(step), Dn(0));                              // 003BD0 move.l ($FFB1DA).w,d0
  if (br(CC_PL)) {                                           // 003BD4 bpl.s $003BE8
    op_cmpi_l(STEP_MAX, Dn(0));                              // 003BE8 cmpi.l #$200000,d0
    if (br(CC_LT)) return;                                   // 003BEE blt.s $003BF8
    op_move_l(Imm(STEP_MAX), AbsW(step));                    // 003BF0 move.l #$200000,($FFB1DA).w
    return;
  }
  op_cmpi_l(STEP_MIN, Dn(0));                                // 003BD6 cmpi.l #$FFE00000,d0
  if (br(CC_GE)) return;                                     // 003BDC bge.s $003BF8
  op_move_l(Imm(STEP_MIN), AbsW(step));                      // 003BDE move.l #$FFE00000,($FFB1DA).w
  bra();                                                     // 003BE6 bra.s $003BF8
}

// The pan of one axis; x and y run the same body on their own variables.
struct PanAxis {
  uint32_t state, speed, target, position, step;
};
void pan_axis(const PanAxis& p) {
  op_move_w(AbsW(p.state), Dn(0));                           // +00 move.w (state).w,d0
  if (!br(CC_NE)) {                                          // +04 bne.s +1A
    op_andi_l(0xFFFF0000, AbsW(p.position));                 // +06 andi.l #$FFFF0000,(position).w
    op_clr_l(AbsW(p.step));                                  // +0E clr.l (step).w
    op_move_w(Imm(1), AbsW(p.state));                        // +12 move.w #1,(state).w
    bra();                                                   // +18 bra.s +20
  } else {
    op_cmpi_w(1, Dn(0));                                     // +1A cmpi.w #1,d0
    if (br(CC_NE)) return;                                   // +1E bne.s (rts)
  }
  op_move_w(AbsW(p.position), Dn(0));                        // +20 move.w (position).w,d0
  op_cmp_w(AbsW(p.target), Dn(0));                           // +24 cmp.w (target).w,d0
  if (!br(CC_NE)) {                                          // +28 bne.s +3A
    op_clr_l(AbsW(p.step));                                  // +2A clr.l (step).w
    op_move_w(AbsW(p.target), AbsW(p.position));             // +2E move.w (target).w,(position).w
    op_addq_w(1, AbsW(p.state));                             // +34 addq.w #1,(state).w
    return;                                                  // +38 rts
  }
  if (!br(CC_GT)) {                                          // +3A bgt.s +54
    op_move_l(AbsW(p.speed), Dn(0));                         // +3C move.l (speed).w,d0
    op_move_l(Dn(0), AbsW(p.step));                          // +40 move.l d0,(step).w
    op_add_l(AbsW(p.position), Dn(0));                       // +44 add.l (position).w,d0
    op_sub_l(AbsW(p.target), Dn(0));                         // +48 sub.l (target).w,d0
    if (br(CC_LE)) return;                                   // +4C ble.s (rts)
    op_move_l(Dn(0), AbsW(p.step));                          // +4E move.l d0,(step).w
    return;                                                  // +52 rts
  }
  op_move_l(AbsW(p.speed), Dn(0));                           // +54 move.l (speed).w,d0
  op_neg_l(Dn(0));                                           // +58 neg.l d0
  op_move_l(Dn(0), AbsW(p.step));                            // +5A move.l d0,(step).w
  op_add_l(AbsW(p.position), Dn(0));                         // +5E add.l (position).w,d0
  op_sub_l(AbsW(p.target), Dn(0));                           // +62 sub.l (target).w,d0
  if (br(CC_GE)) return;                                     // +66 bge.s (rts)
  op_move_l(Dn(0), AbsW(p.step));                            // +68 move.l d0,(step).w
}                                                            // +6C rts
}  // namespace

VXM_ROUTINE(0x003BBE, cam_run_mode) {
  op_move_w(AbsW(ram::camera_mode), Dn(0));                  // 003BBE move.w ($FFB366).w,d0
  op_lsl_w(2, 0);                                            // 003BC2 lsl.w #2,d0
  op_movea_l(PcTable(rom::CAMERA_MODE_TABLE, 0), 0);         // 003BC4 movea.l $003C34(pc,d0.w),a0
  TR_JSR_COMPUTED(0x003BC8, tr_a(0), 0x003BCA, tr_cyc_jsr(EA_IND));  // 003BC8 jsr (a0)
  op_tst_w(AbsW(ram::camera_mode));                          // 003BCA tst.w ($FFB366).w
  if (br(CC_EQ)) TR_RTS();                                   // 003BCE beq.s (rts)
  limit_step(ram::camera_x_step);                            // 003BD0-003BF7
  limit_step(ram::camera_y_step);                            // 003BF8-003C1F
  TR_RTS();                                                  // 003C32 rts
}

VXM_ROUTINE(0x003C44, cam_mode_none) {
  TR_RTS();                                                  // 003C44 rts
}

VXM_ROUTINE(0x003C46, cam_mode_pan) {
  TR_JSR_L(0x003C46, at::cam_pan_x);                         // 003C46 jsr cam_pan_x
  TR_BRA(at::cam_pan_y);                                     // 003C4C bra.w cam_pan_y
}

VXM_ROUTINE(0x003C50, cam_pan_x) {
  pan_axis({ram::pan_state_x, ram::pan_speed_x, ram::pan_target_x, ram::camera_x, ram::camera_x_step});  // 003C50-003CBD
  TR_RTS();
}

VXM_ROUTINE(0x003CC2, cam_pan_y) {
  pan_axis({ram::pan_state_y, ram::pan_speed_y, ram::pan_target_y, ram::camera_y, ram::camera_y_step});  // 003CC2-003D2F
  TR_RTS();
}
