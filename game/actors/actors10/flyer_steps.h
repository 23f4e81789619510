// Steps both flyers of the encounter take in the same words: homing on the
// player for a countdown, and taking off or giving back the braking steps
// while facing the player. `pc` is the address of the step's first
// instruction; the countdown's subq leaves the flags for the caller's bpl.s.
#pragma once
#include "game/common/game_common.h"

// x_vel and y_vel less (or plus) the braking steps.
inline void flyer_brake_steps(bool give_back) {
  op_move_l(Fld(1, flyer::brake_x), Dn(0));                  // +0  move.l 100(a1),d0
  if (give_back) op_add_l(Dn(0), Fld(1, obj::x_vel));        // +4  add.l d0,14(a1)
  else op_sub_l(Dn(0), Fld(1, obj::x_vel));                  //     sub.l d0,14(a1)
  op_move_l(Fld(1, flyer::brake_y), Dn(0));                  // +8  move.l 104(a1),d0
  if (give_back) op_add_l(Dn(0), Fld(1, obj::y_vel));        // +12 add.l d0,18(a1)
  else op_sub_l(Dn(0), Fld(1, obj::y_vel));                  //     sub.l d0,18(a1)
}

inline void flyer_brake_and_face(uint32_t pc, bool give_back) {
  flyer_brake_steps(give_back);                              // +0-+15
  TR_BSR_W(pc + 16, at::actor_face_player);                  // +16 bsr.w actor_face_player
  op_subq_w(1, Fld(1, obj::timer));                          // +20 subq.w #1,80(a1)
}

inline void flyer_home_on_player(uint32_t pc, SlotField countdown) {
  op_move_l(AbsW(ram::player_x), Dn(6));                     // +0  move.l ($C006).w,d6
  op_move_l(AbsW(ram::player_y), Dn(7));                     // +4  move.l ($C00A).w,d7
  TR_BSR_W(pc + 8, at::actor_steer_toward_point);           // +8  bsr.w actor_steer_toward_point
  TR_BSR_W(pc + 12, at::actor_face_player);                  // +12 bsr.w actor_face_player
  op_subq_w(1, Fld(1, countdown));                           // +16 subq.w #1,countdown(a1)
}
