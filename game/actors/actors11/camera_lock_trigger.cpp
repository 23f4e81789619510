// The camera-lock trigger: an invisible object that, once the player is to
// its right, makes the camera's current x the camera's left limit and the
// player's left bound, and frees itself. And the empty handler, reached only
// through ROM tables.
#include "game/common/game_common.h"

VXM_ROUTINE(0x03E18A, actor_empty_handler) {
  TR_RTS();                                                       // 03E18A rts
}

VXM_ROUTINE(0x03E90C, actor_camera_lock_trigger) {
  op_clr_w(Fld(1, obj::events));                                  // 03E90C clr.w 38(a1)
  op_move_b(Imm(1), Fld(1, obj::hidden));                         // 03E910 move.b #1,28(a1)
  op_move_w(AbsW(ram::player_x), Dn(0));                          // 03E916 move.w ($C006).w,d0
  op_cmp_w(Fld(1, obj::x), Dn(0));                                // 03E91A cmp.w 6(a1),d0
  if (br(CC_LE)) TR_RTS();                                        // 03E91E ble.s $03E932 / 03E932 rts
  op_move_w(AbsW(ram::camera_x), Dn(0));                          // 03E920 move.w ($B1D2).w,d0
  op_move_w(Dn(0), AbsW(ram::camera_limits));                     // 03E924 move.w d0,($B39C).w
  op_move_w(Dn(0), AbsW(ram::player_limits));                     // 03E928 move.w d0,($C06E).w
  TR_JMP_L(at::obj_delete);                                       // 03E92C jmp obj_delete
}
