// Around play: the per-frame choice between recording the player's input and
// playing a demo back, and the teardown between stages and at the end of play.
#include "frame_common.h"

using namespace frame_ram;

namespace {
constexpr uint32_t STAGE_END_STATUS = 0xFFB02C;
}

VXM_ROUTINE(0x0054BA, pad_source_step) {
  op_tst_w(DEMO_ACTIVE);
  if (!op_branch(CC_NE)) {
    TR_JSR(0x0054C0, 0x00562E, 0x0054C4, tr_cyc_jsr(EA_ABSW));  // demo_record_step
    TR_RTS();
  }
  TR_JSR(0x0054C6, 0x0056A0, 0x0054CA, tr_cyc_jsr(EA_ABSW));  // pad_demo_playback
  op_tst_w(DEMO_END_REQUEST);
  if (op_branch(CC_EQ)) TR_RTS();
  op_move_w_imm(STAGE_END_STATUS, 4);  // the demo is over: end play
  TR_RTS();
}

VXM_ROUTINE(0x0054E2, pad_source_jump) {
  op_tst_w(DEMO_ACTIVE);
  if (op_branch(CC_NE)) TR_TAIL(0x0056A0, tr_cyc_jmp(EA_ABSW));  // pad_demo_playback
  TR_TAIL(0x00562E, tr_cyc_jmp(EA_ABSW));                        // demo_record_step
}

VXM_ROUTINE(0x0055D6, mode_teardown_camera) {
  op_move_w_imm(SCROLL_GEOMETRY, 1);
  TR_JSR(0x0055DC, 0x004B94, 0x0055E2, tr_cyc_jsr(EA_ABSL));  // cam_reset
  op_clr_w(0xFFB366);                                         // camera_mode
  op_move_w_imm(0xC00004, 0x9200, EA_ABSL);                   // register 18: window at row 0
  TR_TAIL(0x0055EE, 0);                                       // falls into mode_teardown
}

VXM_ROUTINE(0x0055EE, mode_teardown) {
  op_clr_l(0xFFB3BE);                                          // surface_level
  TR_JSR(0x0055F2, 0x00688E, 0x0055F8, tr_cyc_jsr(EA_ABSL));  // scroll_reset_mode
  TR_JSR(0x0055F8, 0x0033EE, 0x0055FE, tr_cyc_jsr(EA_ABSL));  // plane_anim_a_stop
  TR_JSR(0x0055FE, 0x003ABA, 0x005604, tr_cyc_jsr(EA_ABSL));  // plane_anim_b_stop
  TR_JSR(0x005604, 0x0224EA, 0x00560A, tr_cyc_jsr(EA_ABSL));  // raster_off
  op_move_w_imm(0xC00004, 0x8407, EA_ABSL);                   // register 4: plane B at $E000
  op_move_w_mem(0xFFFB3C, 0xC00004, EA_ABSW, EA_ABSL);        // mode register 4 from its shadow
  TR_JSR(0x00561A, 0x004916, 0x005620, tr_cyc_jsr(EA_ABSL));  // pal_reset
  TR_JSR(0x005620, 0x000C74, 0x005626, tr_cyc_jsr(EA_ABSL));  // util_clear_objects
  TR_TAIL(0x005F76, tr_cyc_jmp(EA_ABSL));                     // snd_stop_music ends the call
}

VXM_ROUTINE(0x00673A, obj_decay_xy_vel) {
  TR_JSR(0x00673A, 0x012530, 0x006740, tr_cyc_jsr(EA_ABSL));  // obj_decay_x_vel
  TR_TAIL(0x012556, tr_cyc_jmp(EA_ABSL));                     // obj_decay_y_vel
}

VXM_ROUTINE(0x00688C, menu_stub_return) { TR_RTS(); }
