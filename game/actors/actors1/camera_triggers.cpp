// One-shot triggers that set the camera and player limits from the camera's
// position, or move play down into the second section of the map.
#include "actors1_common.h"

namespace {
constexpr uint32_t CAM_X_MIN = ram::camera_limits;
constexpr uint32_t CAM_X_MAX = ram::camera_limits + 2;
constexpr uint32_t CAM_Y_MIN = ram::camera_limits + 4;
constexpr uint32_t CAM_Y_MAX = ram::camera_limits + 6;
constexpr uint32_t PLAYER_X_MIN = player_field(obj::x_min);
constexpr uint32_t PLAYER_X_MAX = player_field(obj::x_max);
constexpr uint32_t PLAYER_Y_MAX = player_field(obj::y_max);

// Camera x window from the camera's pixel x, copied to the player with the
// screen's width added so it may reach the right edge.
void scroll_window(uint16_t width) {
  op_move_w(AbsW(ram::camera_x), Dn(0));         // +00 move.w ($B1D2).w,d0
  op_move_w(Dn(0), AbsW(CAM_X_MIN));             // +04 move.w d0,($B39C).w
  op_move_w(Dn(0), AbsW(CAM_X_MAX));             // +08 move.w d0,($B39E).w
  op_addi_w(width, AbsW(CAM_X_MAX));             // +0C addi.w #width,($B39E).w
  op_move_w(AbsW(CAM_X_MIN), AbsW(PLAYER_X_MIN));  // +12 move.w ($B39C).w,($C06E).w
  op_move_w(AbsW(CAM_X_MAX), AbsW(PLAYER_X_MAX));  // +18 move.w ($B39E).w,($C070).w
  op_addi_w(320, AbsW(PLAYER_X_MAX));            // +1E addi.w #320,($C070).w
}
}  // namespace

VXM_ROUTINE(0x013360, actor_scroll_window_430) {
  scroll_window(0x430);                              // 013360-013383
  TR_JSR_L(0x013384, at::actor_clear_slot_cf00);     // 013384 jsr actor_clear_slot_cf00
  TR_JSR_L(0x01338A, at::obj_clear_slot_a1);         // 01338A jsr obj_clear_slot_a1
  TR_RTS();                                          // 013390 rts
}

VXM_ROUTINE(0x013392, actor_scroll_left_lock) {
  op_move_w(AbsW(ram::camera_x), AbsW(CAM_X_MIN));   // 013392 move.w ($B1D2).w,($B39C).w
  op_move_w(AbsW(CAM_X_MIN), AbsW(PLAYER_X_MIN));    // 013398 move.w ($B39C).w,($C06E).w
  TR_JSR_L(0x01339E, at::obj_clear_slot_a1);         // 01339E jsr obj_clear_slot_a1
  TR_RTS();                                          // 0133A4 rts
}

VXM_ROUTINE(0x0133A6, actor_scroll_window_510) {
  scroll_window(0x510);                              // 0133A6-0133C9
  TR_JSR_L(0x0133CA, at::obj_clear_slot_a1);         // 0133CA jsr obj_clear_slot_a1
  TR_RTS();                                          // 0133D0 rts
}

VXM_ROUTINE(0x0133D2, actor_section_switch) {
  op_lea(AbsW(ram::general_pool), 0);                          // 0133D2 lea ($C100).w,a0
  op_moveq(29, 0);                                             // 0133D6 moveq #29,d0
  do {
    op_clr_w(Ind(0));                                          // 0133D8 clr.w (a0)
    op_lea(Disp(0, 128), 0);                                   // 0133DA lea 128(a0),a0
  } while (op_dbf(0));                                         // 0133DE dbf d0,$0133D8
  op_move_l(AbsW(ram::player_x), AbsW(ram::follow_prev_x));       // 0133E2 move.l ($C006).w,($B370).w
  op_addi_w(0x1FF, AbsW(ram::player_y));                              // 0133E8 addi.w #$1FF,($C00A).w
  op_move_l(AbsW(ram::player_y), AbsW(ram::follow_prev_x + 4));   // 0133EE move.l ($C00A).w,($B374).w
  op_clr_w(AbsW(PLAYER_X_MIN));                                // 0133F4 clr.w ($C06E).w
  op_move_w(Imm(0x7FFF), AbsW(PLAYER_X_MAX));                  // 0133F8 move.w #$7FFF,($C070).w
  op_addi_w(0x1FF, AbsW(ram::camera_y));                       // 0133FE addi.w #$1FF,($B1D6).w
  op_move_w(Imm(5), AbsW(ram::scroll_geometry));               // 013404 move.w #5,($B1D0).w
  TR_JSR_L(0x01340A, at::scroll_set_geometry);                 // 01340A jsr scroll_set_geometry
  op_clr_w(AbsW(CAM_X_MIN));                                   // 013410 clr.w ($B39C).w
  op_move_w(Imm(255), AbsW(CAM_Y_MIN));                        // 013414 move.w #255,($B3A0).w
  op_move_w(Imm(1215), AbsW(CAM_X_MAX));                       // 01341A move.w #1215,($B39E).w
  op_move_w(Imm(511), AbsW(CAM_Y_MAX));                        // 013420 move.w #511,($B3A2).w
  op_move_w(AbsW(CAM_Y_MAX), Dn(0));                           // 013426 move.w ($B3A2).w,d0
  op_addi_w(256, Dn(0));                                       // 01342A addi.w #256,d0
  op_move_w(Dn(0), AbsW(PLAYER_Y_MAX));                        // 01342E move.w d0,($C074).w
  op_move_l(Imm(ram::alt_layout), AbsW(ram::layout_ptr));      // 013432 move.l #$FF5000,($B1FA).w
  op_move_w(Imm(5), AbsW(ram::scroll_mode));                   // 01343A move.w #5,($B3B8).w
  op_move_w(Imm(2), AbsW(ram::stage_id));                      // 013440 move.w #2,($FB12).w
  TR_JSR_L(0x013446, at::obj_clear_spawn_flags);               // 013446 jsr obj_clear_spawn_flags
  TR_JSR_L(0x01344C, at::obj_clear_slot_a1);                   // 01344C jsr obj_clear_slot_a1
  TR_RTS();                                                    // 013452 rts
}

VXM_ROUTINE(0x0136C0, actor_camera_y_min_1535) {
  op_move_w(Imm(0x5FF), AbsW(CAM_Y_MIN));                      // 0136C0 move.w #$5FF,($B3A0).w
  TR_JSR_L(0x0136C6, at::obj_clear_slot_a1);                   // 0136C6 jsr obj_clear_slot_a1
  TR_RTS();                                                    // 0136CC rts
}
