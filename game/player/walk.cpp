// The player walking on the ground: steering up to its speed limit, the
// turn, and attacks, jumps and drops from the pad, with the terrain table
// under its feet.
#include "game/player/player_common.h"

using namespace player;

VXM_ROUTINE(0x00CB56, player_walk) {
  PLAYER_STEP(solid_contact(0x00CB56));                                     // 00CB56 solid test and stop
  PLAYER_STEP(update_charge(0x00CB62));                                     // 00CB62 jsr player_update_charge
  PLAYER_STEP(charged_move(0x00CB68, false));                               // 00CB68 charged move on a release
  PLAYER_STEP(terrain_step_full(0x00CB84));                                 // 00CB84 terrain step, tile action
  pad_mask_q(PAD_LEFT_RIGHT);                                               // 00CB90 moveq #$0C,d0 / and.b ($FFB070).w,d0
  if (!br(CC_NE)) {                                                         // 00CB96 bne.s $00CB9C
    TR_BSR_W(0x00CB98, at::player_walk_to_state_0);                         // 00CB98 bsr.w player_walk_to_state_0
  }
  TR_JSR_L(0x00CB9C, at::player_turn_from_pad);                             // 00CB9C jsr player_turn_from_pad
  TR_JSR_L(0x00CBA2, at::player_accel_x_from_pad);                          // 00CBA2 jsr player_accel_x_from_pad
  op_btst(Imm(PAD_ATTACK), AbsW(ram::pad_pressed));                         // 00CBA8 btst #6,($FFB071).w
  if (!br(CC_EQ)) {                                                         // 00CBAE beq.s $00CBB4
    TR_BSR_W(0x00CBB0, at::player_walk_to_attack);                          // 00CBB0 bsr.w player_walk_to_attack
  }
  PLAYER_STEP(terrain_table(0x00CBB4, rom::PLAYER_WALK_TERRAIN_TABLE, ram::terrain_result));  // 00CBB4 walk terrain table
  PLAYER_STEP(jump_or_drop_by_kind(0x00CBC4, at::player_walk_to_state_21, at::player_walk_to_jump));  // 00CBC4 jump or drop
  PLAYER_STEP(overcharge_28(0x00CBF2));                                     // 00CBF2 overcharge
  PLAYER_STEP(hurt_knockback(0x00CC00));                                    // 00CC00 hurt test, knock-back
  TR_RTS();                                                                 // 00CC0E rts
}

VXM_ROUTINE(0x00CC10, player_walk_to_state_0) {
  TR_JSR_L(0x00CC10, at::player_set_state_0);                               // 00CC10 jsr player_set_state_0
  TR_RTS();                                                                 // 00CC16 rts
}

VXM_ROUTINE(0x00CC18, player_walk_to_jump) {
  TR_JSR_L(0x00CC18, at::player_launch_up);                                 // 00CC18 jsr player_launch_up
  TR_RTS();                                                                 // 00CC1E rts
}

VXM_ROUTINE(0x00CC20, player_walk_to_attack) {
  TR_JSR_L(0x00CC20, at::player_set_state_4);                               // 00CC20 jsr player_set_state_4
  TR_JSR_L(0x00CC26, at::player_place_attack);                              // 00CC26 jsr player_place_attack
  TR_RTS();                                                                 // 00CC2C rts
}

VXM_ROUTINE(0x00CC2E, player_walk_to_state_21) {
  TR_JSR_L(0x00CC2E, at::player_set_state_21);                              // 00CC2E jsr player_set_state_21
  TR_RTS();                                                                 // 00CC34 rts
}

VXM_ROUTINE(0x00CC44, player_walk_terrain_state_3) {
  TR_JSR_L(0x00CC44, at::player_set_state_3);                               // 00CC44 jsr player_set_state_3
  TR_RTS();                                                                 // 00CC4A rts
}

VXM_ROUTINE(0x00CC4C, player_walk_terrain_none_1) {
  TR_RTS();                                                                 // 00CC4C rts
}

VXM_ROUTINE(0x00CC4E, player_walk_terrain_state_13) {
  TR_JSR_L(0x00CC4E, at::player_set_state_13);                              // 00CC4E jsr player_set_state_13
  TR_RTS();                                                                 // 00CC54 rts
}

VXM_ROUTINE(0x00CC56, player_walk_terrain_none_2) {
  TR_RTS();                                                                 // 00CC56 rts
}

VXM_ROUTINE(0x00CC58, player_walk_terrain_none_3) {
  TR_RTS();                                                                 // 00CC58 rts
}

VXM_ROUTINE(0x00CC5A, player_walk_terrain_none_4) {
  TR_RTS();                                                                 // 00CC5A rts
}

VXM_ROUTINE(0x00CC5C, player_walk_terrain_none_5) {
  TR_RTS();                                                                 // 00CC5C rts
}
