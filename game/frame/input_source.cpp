// Around play: the per-frame choice between recording the player's input and
// playing a demo back, and the teardown between stages and at the end of play.
#include "frame_common.h"

VXM_ROUTINE(0x0054BA, pad_source_step) {
  op_tst_w(AbsW(ram::demo_active));                  // 0054BA tst.w ($FFB008).w
  if (!br(CC_NE)) {                                  // 0054BE bne.s $0054C6
    TR_JSR_W(0x0054C0, at::demo_record_step);        // 0054C0 jsr demo_record_step
    TR_RTS();                                        // 0054C4 rts
  }
  TR_JSR_W(0x0054C6, at::pad_demo_playback);         // 0054C6 jsr pad_demo_playback
  op_tst_w(AbsW(ram::demo_end_request));             // 0054CA tst.w ($FFB01C).w
  if (br(CC_EQ)) TR_RTS();                           // 0054CE beq.s $0054D6
  op_move_w(Imm(4), AbsW(ram::stage_end_status));    // 0054D0 move.w #4,($FFB02C).w: the demo is over, end play
  TR_RTS();                                          // 0054D6 rts
}

VXM_ROUTINE(0x0054E2, pad_source_jump) {
  op_tst_w(AbsW(ram::demo_active));                  // 0054E2 tst.w ($FFB008).w
  if (br(CC_NE)) TR_JMP_W(at::pad_demo_playback);    // 0054E6 bne.s $0054EC / 0054EC jmp pad_demo_playback
  TR_JMP_W(at::demo_record_step);                    // 0054E8 jmp demo_record_step
}

VXM_ROUTINE(0x0055D6, mode_teardown_camera) {
  op_move_w(Imm(1), AbsW(ram::scroll_geometry));     // 0055D6 move.w #1,($FFB1D0).w
  TR_JSR_L(0x0055DC, at::cam_reset);                 // 0055DC jsr cam_reset
  op_clr_w(AbsW(ram::camera_mode));                  // 0055E2 clr.w ($FFB366).w
  op_move_w(Imm(0x9200), AbsL(vdp::CONTROL));        // 0055E6 move.w #$9200,($C00004).l: register 18, window at row 0
  TR_TAIL(at::mode_teardown, 0);                     // falls into mode_teardown at $0055EE
}

VXM_ROUTINE(0x0055EE, mode_teardown) {
  op_clr_l(AbsW(ram::surface_level));                // 0055EE clr.l ($FFB3BE).w
  TR_JSR_L(0x0055F2, at::scroll_reset_mode);         // 0055F2 jsr scroll_reset_mode
  TR_JSR_L(0x0055F8, at::plane_anim_a_stop);         // 0055F8 jsr plane_anim_a_stop
  TR_JSR_L(0x0055FE, at::plane_anim_b_stop);         // 0055FE jsr plane_anim_b_stop
  TR_JSR_L(0x005604, at::raster_off);                // 005604 jsr raster_off
  op_move_w(Imm(0x8407), AbsL(vdp::CONTROL));        // 00560A move.w #$8407,($C00004).l: register 4, plane B at $E000
  op_move_w(AbsW(ram::vdp_mode4_shadow), AbsL(vdp::CONTROL));  // 005612 move.w ($FFFB3C).w,($C00004).l
  TR_JSR_L(0x00561A, at::pal_reset);                 // 00561A jsr pal_reset
  TR_JSR_L(0x005620, at::util_clear_objects);        // 005620 jsr util_clear_objects
  TR_JMP_L(at::snd_stop_music);                      // 005626 jmp snd_stop_music: its return ends the call
}

VXM_ROUTINE(0x00673A, obj_decay_xy_vel) {
  TR_JSR_L(0x00673A, at::obj_decay_x_vel);           // 00673A jsr obj_decay_x_vel
  TR_JMP_L(at::obj_decay_y_vel);                     // 006740 jmp obj_decay_y_vel
}

VXM_ROUTINE(0x00688C, menu_stub_return) { TR_RTS(); }  // 00688C rts
