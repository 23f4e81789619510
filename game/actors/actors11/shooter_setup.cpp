// Set-up shared by the one-hit shooters and drones of this block, and the
// countdown that closes their death animation.
#include "game/common/game_common.h"

// A one-hit enemy: moves by velocity, culled off screen, hurts the player and
// can be shot; 0 hit points, so the first hit destroys it.
VXM_ROUTINE(0x03C544, actor_init_shootable) {
  op_clr_w(Fld(1, obj::substate));                                // 03C544 clr.w 4(a1)
  op_move_b(Imm(0xFF), Fld(1, obj::priority));                    // 03C548 move.b #$FF,24(a1)
  op_clr_w(Fld(1, obj::facing));                                  // 03C54E clr.w 26(a1)
  op_clr_b(Fld(1, obj::hidden));                                  // 03C552 clr.b 28(a1)
  op_clr_l(Fld(1, obj::anim_timer));                              // 03C556 clr.l 30(a1)
  op_clr_l(Fld(1, obj::damage));                                  // 03C55A clr.l 62(a1)
  op_move_w(Imm(0x0053), Fld(1, obj::events));                    // 03C55E move.w #$0053,38(a1)
  op_clr_w(Fld(1, obj::hit_flash));                               // 03C564 clr.w 66(a1)
  TR_RTS();                                                       // 03C568 rts
}

VXM_ROUTINE(0x03C804, actor_init_drone) {
  TR_BSR_W(0x03C804, at::actor_init_shootable);                   // 03C804 bsr.w actor_init_shootable
  op_move_l(Imm(rom::DRONE_ANIM), Fld(1, obj::anim_script));      // 03C808 move.l #$03CADC,34(a1)
  op_move_l(Imm(0x00030007), Fld(1, obj::box_w));                 // 03C810 move.l #$00030007,54(a1)
  op_move_w(Imm(12), Fld(1, obj::contact_damage));                // 03C818 move.w #12,68(a1)
  op_move_l(Fld(1, obj::x), Fld(1, drone::start_x));              // 03C81E move.l 6(a1),100(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03C824 addq.w #1,2(a1)
  TR_RTS();                                                       // 03C828 rts
}

// Lets a death animation run obj.timer + 1 frames, then frees the slot.
VXM_ROUTINE(0x03C8B0, actor_count_down_then_delete) {
  op_subq_w(1, Fld(1, obj::timer));                               // 03C8B0 subq.w #1,80(a1)
  if (!br(CC_MI)) TR_RTS();                                       // 03C8B4 bmi.s $03C8B8 / 03C8B6 rts
  TR_JMP_L(at::obj_delete);                                       // 03C8B8 jmp obj_delete
}
