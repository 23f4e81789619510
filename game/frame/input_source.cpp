// Around play: the per-frame choice between recording the player's input and
// playing a demo back, and the teardown between stages and at the end of play.
#include "frame_common.h"

namespace {
}

VXM_ROUTINE(0x0054BA, pad_source_step) {
  op_tst_w(AbsW(ram::demo_active));
  if (!br(CC_NE)) {
    TR_JSR_W(0x0054C0, at::demo_record_step);  // demo_record_step
    TR_RTS();
  }
  TR_JSR_W(0x0054C6, at::pad_demo_playback);  // pad_demo_playback
  op_tst_w(AbsW(ram::demo_end_request));
  if (br(CC_EQ)) TR_RTS();
  op_move_w(Imm(4), AbsW(ram::stage_end_status));  // the demo is over: end play
  TR_RTS();
}

VXM_ROUTINE(0x0054E2, pad_source_jump) {
  op_tst_w(AbsW(ram::demo_active));
  if (br(CC_NE)) TR_JMP_W(at::pad_demo_playback);  // pad_demo_playback
  TR_JMP_W(at::demo_record_step);                        // demo_record_step
}

VXM_ROUTINE(0x0055D6, mode_teardown_camera) {
  op_move_w(Imm(1), AbsW(ram::scroll_geometry));
  TR_JSR_L(0x0055DC, at::cam_reset);  // cam_reset
  op_clr_w(AbsW(ram::camera_mode));                                       // camera_mode
  op_move_w(Imm(0x9200), AbsL(0xC00004));                   // register 18: window at row 0
  TR_TAIL(at::mode_teardown, 0);                                       // falls into mode_teardown
}

VXM_ROUTINE(0x0055EE, mode_teardown) {
  op_clr_l(AbsW(ram::surface_level));                                        // surface_level
  TR_JSR_L(0x0055F2, at::scroll_reset_mode);  // scroll_reset_mode
  TR_JSR_L(0x0055F8, at::plane_anim_a_stop);  // plane_anim_a_stop
  TR_JSR_L(0x0055FE, at::plane_anim_b_stop);  // plane_anim_b_stop
  TR_JSR_L(0x005604, at::raster_off);  // raster_off
  op_move_w(Imm(0x8407), AbsL(0xC00004));                   // register 4: plane B at $E000
  op_move_w(AbsW(ram::vdp_mode4_shadow), AbsL(0xC00004));        // mode register 4 from its shadow
  TR_JSR_L(0x00561A, at::pal_reset);  // pal_reset
  TR_JSR_L(0x005620, at::util_clear_objects);  // util_clear_objects
  TR_JMP_L(at::snd_stop_music);                     // snd_stop_music ends the call
}

VXM_ROUTINE(0x00673A, obj_decay_xy_vel) {
  TR_JSR_L(0x00673A, at::obj_decay_x_vel);  // obj_decay_x_vel
  TR_JMP_L(at::obj_decay_y_vel);                     // obj_decay_y_vel
}

VXM_ROUTINE(0x00688C, menu_stub_return) { TR_RTS(); }
