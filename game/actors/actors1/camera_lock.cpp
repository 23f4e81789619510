// A one-frame object that keeps the camera and the player from going back
// left of the current screen, opens the camera's top limit and starts a
// palette script in record 1.
#include "actors1_common.h"

VXM_ROUTINE(0x014D3A, actor_camera_lock_left) {
  op_move_w(AbsW(ram::camera_x), AbsW(player_field(obj::x_min)));  // 014D3A move.w ($B1D2).w,($C06E).w
  op_move_w(AbsW(ram::camera_x), AbsW(ram::camera_limits));  // 014D40 move.w ($B1D2).w,($B39C).w
  op_clr_w(AbsW(ram::camera_limits + 4));                    // 014D46 clr.w ($B3A0).w
  op_move_l(An(1), PreDec(7));                               // 014D4A move.l a1,-(a7)
  op_lea(AbsL(rom::CAMERA_LOCK_SCRIPT), 1);                  // 014D4C lea ($014D72).l,a1
  op_lea(AbsW(ram::palette_scripts + 16), 0);                // 014D52 lea ($F0D0).w,a0
  TR_JSR_L(0x014D56, at::pal_start_script_at);               // 014D56 jsr pal_start_script_at
  op_movea_l(PostInc(7), 1);                                 // 014D5C movea.l (a7)+,a1
  TR_JSR_L(0x014D5E, at::obj_clear_slot_a1);                 // 014D5E jsr obj_clear_slot_a1
  TR_RTS();                                                  // 014D64 rts
}
