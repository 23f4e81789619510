// Scroll modes that only switch the VDP's horizontal scroll mode once, and
// the modes that move plane B at half the camera's speed.
#include "game/camera/line_tables.h"

using namespace camera;

VXM_ROUTINE(0x007E3E, scroll_fx_lines_on) {
  op_move_w(AbsW(ram::scroll_mode_step), Dn(0));             // 007E3E move.w ($FFB3BA).w,d0
  op_lsl_w(1, 0);                                            // 007E42 lsl.w #1,d0
  op_move_w(PcTable(rom::LINES_ON_STEP_TABLE, 0), Dn(0));    // 007E44 move.w $007E4C(pc,d0.w),d0
  TR_TAIL(at::scroll_fx_lines_on_jump, 0);                   // runs on into $007E48
}

VXM_ROUTINE(0x007E48, scroll_fx_lines_on_jump) {
  TR_JMP_COMPUTED(rom::LINES_ON_STEP_TABLE + tr_sx16(tr_d(0)), tr_cyc_jmp(EA_PCD8X));  // 007E48 jmp $007E4C(pc,d0.w)
}

VXM_ROUTINE(0x007E50, scroll_fx_lines_on_first) {
  set_line_mode();                                           // 007E50-007E61
  op_addq_w(1, AbsW(ram::scroll_mode_step));                 // 007E62 addq.w #1,($FFB3BA).w
  TR_RTS();                                                  // 007E66 rts
}

VXM_ROUTINE(0x007E68, scroll_fx_lines_on_idle) {
  TR_RTS();                                                  // 007E68 rts
}

VXM_ROUTINE(0x007E6A, scroll_fx_cells_on) {
  op_tst_w(AbsW(ram::scroll_mode_step));                     // 007E6A tst.w ($FFB3BA).w
  if (br(CC_NE)) TR_RTS();                                   // 007E6E bne.s $007E86
  op_move_w(AbsW(ram::vdp_mode3_shadow), Dn(0));             // 007E70 move.w ($FFFB3A).w,d0
  op_andi_w(0xFFFC, Dn(0));                                  // 007E74 andi.w #$FFFC,d0
  op_ori_w(2, Dn(0));                                        // 007E78 ori.w #2,d0
  op_move_w(Dn(0), AbsL(vdp::CONTROL));                      // 007E7C move.w d0,($C00004).l
  op_addq_w(1, AbsW(ram::scroll_mode_step));                 // 007E82 addq.w #1,($FFB3BA).w
  TR_RTS();                                                  // 007E86 rts
}

VXM_ROUTINE(0x007E88, scroll_fx_plane_b_half) {
  op_move_l(AbsW(ram::camera_x_step), Dn(0));                // 007E88 move.l ($FFB1DA).w,d0
  TR_TAIL(at::scroll_fx_plane_b_half_d0, 0);                 // runs on into $007E8C
}

VXM_ROUTINE(0x007E8C, scroll_fx_plane_b_half_d0) {
  op_neg_l(Dn(0));                                           // 007E8C neg.l d0
  op_asr_l(1, 0);                                            // 007E8E asr.l #1,d0
  op_move_l(Dn(0), AbsW(ram::plane_b_x_step));               // 007E90 move.l d0,($FFB1C0).w
  op_move_l(AbsW(ram::camera_y_step), Dn(0));                // 007E94 move.l ($FFB1DE).w,d0
  op_asr_l(1, 0);                                            // 007E98 asr.l #1,d0
  op_move_l(Dn(0), AbsW(ram::plane_b_y_step));               // 007E9A move.l d0,($FFB1C4).w
  TR_RTS();                                                  // 007E9E rts
}

VXM_ROUTINE(0x007EA0, scroll_fx_plane_b_half_y) {
  op_move_l(AbsW(ram::camera_y_step), Dn(0));                // 007EA0 move.l ($FFB1DE).w,d0
  op_asr_l(1, 0);                                            // 007EA4 asr.l #1,d0
  op_move_l(Dn(0), AbsW(ram::plane_b_y_step));               // 007EA6 move.l d0,($FFB1C4).w
  TR_RTS();                                                  // 007EAA rts
}
