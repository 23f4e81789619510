// Two like objects that move play onto a layout in RAM within one frame:
// the upper slots are dropped, x positions folded into 0-511, scroll
// geometry 3 applied, new camera and player limits set, the layout pointer
// and stage number switched, and the layout objects allowed to spawn again.
#include "actors1_common.h"

namespace {
constexpr uint32_t X_MIN = player_field(obj::x_min);
constexpr uint32_t X_MAX = player_field(obj::x_max);
constexpr uint32_t Y_MIN = player_field(obj::y_min);
constexpr uint32_t Y_MAX = player_field(obj::y_max);
constexpr uint32_t CAMERA_LEFT = ram::camera_limits;
constexpr uint32_t CAMERA_RIGHT = ram::camera_limits + 2;
constexpr uint32_t CAMERA_TOP = ram::camera_limits + 4;
constexpr uint32_t CAMERA_LOWER = ram::camera_limits + 6;
constexpr uint32_t FOLD = 0x01FF;

// Slots 63 down to 41 freed; slots 3-8, the player and the camera folded
// into 0-511; the follow camera's note of the player; geometry index 3.
void fold_positions() {
  op_lea(AbsW(slot::address(63)), 0);                        // +00 lea ($DF80).w,a0
  op_moveq(22, 0);                                           // +04 moveq #22,d0
  do {
    op_clr_w(Ind(0));                                        // +06 clr.w (a0)
    op_lea(Disp(0, -128), 0);                                // +08 lea -128(a0),a0
  } while (op_dbf(0));                                       // +0C dbf d0,+06
  op_lea(AbsW(slot::address(3)), 0);                         // +10 lea ($C180).w,a0
  op_moveq(5, 0);                                            // +14 moveq #5,d0
  do {
    op_andi_w(FOLD, Fld(0, obj::x));                         // +16 andi.w #$1FF,6(a0)
    op_lea(Disp(0, 128), 0);                                 // +1C lea 128(a0),a0
  } while (op_dbf(0));                                       // +20 dbf d0,+16
  op_andi_w(FOLD, AbsW(ram::player_x));                      // +24 andi.w #$1FF,($C006).w
  op_move_l(AbsW(ram::player_x), AbsW(ram::follow_prev_x));  // +2A move.l ($C006).w,($B370).w
  op_move_l(AbsW(ram::player_y), AbsW(ram::follow_prev_y));  // +30 move.l ($C00A).w,($B374).w
  op_andi_w(FOLD, AbsW(ram::camera_x));                      // +36 andi.w #$1FF,($B1D2).w
  op_move_w(Imm(3), AbsW(ram::scroll_geometry));             // +3C move.w #3,($B1D0).w
}

// After the geometry is applied: the camera's limits (the lower one from
// the geometry record or 0), the player's bounds a screen beyond them, the
// layout and the stage.
void new_limits(bool lower_from_geometry, uint32_t layout, uint16_t stage) {
  op_clr_w(AbsW(CAMERA_LEFT));                               // +48 clr.w ($B39C).w
  op_clr_w(AbsW(CAMERA_TOP));                                // +4C clr.w ($B3A0).w
  op_move_w(AbsW(ram::scroll_max_x), AbsW(CAMERA_RIGHT));    // +50 move.w ($B1E8).w,($B39E).w
  if (lower_from_geometry) {
    op_move_w(AbsW(ram::scroll_max_y), AbsW(CAMERA_LOWER));  // +56 move.w ($B1EA).w,($B3A2).w
  } else {
    op_clr_w(AbsW(CAMERA_LOWER));                            // +56 clr.w ($B3A2).w
  }
  op_clr_w(AbsW(X_MIN));                                     // clr.w ($C06E).w
  op_move_w(AbsW(CAMERA_RIGHT), Dn(0));                      // move.w ($B39E).w,d0
  op_addi_w(0x0140, Dn(0));                                  // addi.w #$140,d0
  op_move_w(Dn(0), AbsW(X_MAX));                             // move.w d0,($C070).w
  op_clr_w(AbsW(Y_MIN));                                     // clr.w ($C072).w
  op_move_w(AbsW(CAMERA_LOWER), Dn(0));                      // move.w ($B3A2).w,d0
  op_addi_w(0x00F0, Dn(0));                                  // addi.w #$F0,d0
  op_move_w(Dn(0), AbsW(Y_MAX));                             // move.w d0,($C074).w
  op_move_l(Imm(layout), AbsW(ram::layout_ptr));             // move.l #layout,($B1FA).w
  op_move_w(Imm(stage), AbsW(ram::stage_id));                // move.w #stage,($FB12).w
}
}  // namespace

VXM_ROUTINE(0x014E5C, actor_layout_switch_stage8) {
  fold_positions();                                          // 014E5C-014E9D
  TR_JSR_L(0x014E9E, at::scroll_set_geometry);               // 014E9E jsr scroll_set_geometry
  new_limits(true, ram::alt_layout, 8);                      // 014EA4-014EE5
  TR_JSR_L(0x014EE6, at::obj_clear_spawn_flags);             // 014EE6 jsr obj_clear_spawn_flags
  TR_JSR_L(0x014EEC, at::obj_clear_slot_a1);                 // 014EEC jsr obj_clear_slot_a1
  TR_RTS();                                                  // 014EF2 rts
}

VXM_ROUTINE(0x014F0E, actor_layout_switch_stage9) {
  fold_positions();                                          // 014F0E-014F4F
  TR_JSR_L(0x014F50, at::scroll_set_geometry);               // 014F50 jsr scroll_set_geometry
  new_limits(false, ram::extra_layout, 9);                   // 014F56-014F95
  TR_JSR_L(0x014F96, at::obj_clear_spawn_flags);             // 014F96 jsr obj_clear_spawn_flags
  TR_JSR_L(0x014F9C, at::obj_clear_slot_a1);                 // 014F9C jsr obj_clear_slot_a1
  TR_RTS();                                                  // 014FA2 rts
}
