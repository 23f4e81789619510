// The scripted steps of the set pieces that hold the player: waits, poses
// with a sound, animations for the set piece or the player, sparks around
// the set piece, puffs behind the player, and the hand-back. Each is a state
// routine that a set piece's state table strings after the others; every
// one that is done adds 1 to the state.
#include "bomb_thrower.h"

using namespace bomb_thrower;

VXM_ROUTINE(0x034704, actor_count_down_advance) {
  op_subq_w(1, Fld(1, obj::timer));                                        // 034704 subq.w #1,80(a1)
  if (br(CC_PL)) TR_TAIL(at::actor_return_a, 0);                           // 034708 bpl.s actor_return_a
  TR_TAIL(at::actor_advance_state, 0);                                     // falls into actor_advance_state
}

VXM_ROUTINE(0x03470A, actor_advance_state) {
  op_addq_w(1, Fld(1, obj::state));                                        // 03470A addq.w #1,2(a1)
  TR_TAIL(at::actor_return_a, 0);                                          // falls into actor_return_a
}

VXM_ROUTINE(0x03470E, actor_return_a) {
  TR_RTS();                                                                // 03470E rts
}

VXM_ROUTINE(0x034710, actor_player_pose_sound) {
  op_clr_w(AbsW(PLAYER_ANIM_TIMER));                                       // 034710 clr.w ($C01E).w
  op_move_l(Imm(rom::PLAYER_ANIM_POSE), AbsW(PLAYER_ANIM_SCRIPT));         // 034714 move.l #$0003F5DE,($C022).w
  op_move_w(Imm(0x025D), Dn(7));                                           // 03471C move.w #$025D,d7
  TR_JSR_L(0x034720, at::snd_request);                                     // 034720 jsr snd_request
  op_move_w(Imm(60), Fld(1, obj::timer));                                  // 034726 move.w #60,80(a1)
  TR_BRA(at::actor_advance_state);                                         // 03472C bra.s actor_advance_state
}

VXM_ROUTINE(0x03472E, actor_sparks_count_down) {
  TR_JSR_PC(0x03472E, at::actor_sparks_near_actor);                        // 03472E jsr actor_sparks_near_actor(pc)
  TR_BRA(at::actor_count_down_advance);                                    // 034732 bra.s actor_count_down_advance
}

VXM_ROUTINE(0x034734, actor_own_anim_advance) {
  op_clr_w(Fld(1, obj::anim_timer));                                       // 034734 clr.w 30(a1)
  op_move_l(Imm(rom::BOMB_THROWER_ANIM_READY), Fld(1, obj::anim_script));  // 034738 move.l #$00034E96,34(a1)
  op_move_w(Imm(30), Fld(1, obj::timer));                                  // 034740 move.w #30,80(a1)
  TR_BRA(at::actor_advance_state);                                         // 034746 bra.s actor_advance_state
}

VXM_ROUTINE(0x034748, actor_player_anim_advance) {
  op_clr_w(AbsW(PLAYER_ANIM_TIMER));                                       // 034748 clr.w ($C01E).w
  op_move_l(Imm(rom::PLAYER_ANIM_HELD_POSE), AbsW(PLAYER_ANIM_SCRIPT));    // 03474C move.l #$00034E84,($C022).w
  op_move_w(Imm(100), Fld(1, obj::timer));                                 // 034754 move.w #100,80(a1)
  TR_BRA(at::actor_advance_state);                                         // 03475A bra.s actor_advance_state
}

// A puff every 32 frames of the wait, 8-15 pixels behind the player and 28
// above it; the spawner works on the slot in A1, so the player's is lent.
VXM_ROUTINE(0x03475C, actor_player_puffs_count_down) {
  op_move_w(Fld(1, obj::timer), Dn(0));                                    // 03475C move.w 80(a1),d0
  op_andi_w(31, Dn(0));                                                    // 034760 andi.w #31,d0
  if (!br(CC_NE)) {                                                        // 034764 bne.s $03478A
    op_move_l(An(1), PreDec(7));                                           // 034766 move.l a1,-(a7)
    op_lea(AbsW(slot::address(slot::PLAYER)), 1);                          // 034768 lea ($C000).w,a1
    op_moveq(18, 5);                                                       // 03476C moveq #18,d5
    op_move_w(AbsW(ram::random_value), Dn(6));                             // 03476E move.w ($B05E).w,d6
    op_andi_w(7, Dn(6));                                                   // 034772 andi.w #7,d6
    op_addq_w(8, Dn(6));                                                   // 034776 addq.w #8,d6
    op_neg_w(Dn(6));                                                       // 034778 neg.w d6
    op_swap(6);                                                            // 03477A swap d6
    op_move_l(Imm(0xFFE40000), Dn(7));                                     // 03477C move.l #$FFE40000,d7
    TR_JSR_L(0x034782, at::obj_spawn_type21_from_actor);                   // 034782 jsr obj_spawn_type21_from_actor
    op_movea_l(PostInc(7), 1);                                             // 034788 movea.l (a7)+,a1
  }
  TR_BRA(at::actor_count_down_advance);                                    // 03478A bra.s actor_count_down_advance
}

// The player is the pad's again from this frame on.
VXM_ROUTINE(0x03478C, actor_release_player) {
  op_clr_w(AbsW(ram::player_state));                                       // 03478C clr.w ($C002).w
  op_clr_w(AbsW(PLAYER_ANIM_TIMER));                                       // 034790 clr.w ($C01E).w
  op_move_l(Imm(rom::PLAYER_ANIM_STAND_HELD), AbsW(PLAYER_ANIM_SCRIPT));   // 034794 move.l #$0003F5DA,($C022).w
  op_move_w(Imm(100), Fld(1, obj::timer));                                 // 03479C move.w #100,80(a1)
  TR_BRA(at::actor_advance_state);                                         // 0347A2 bra.s actor_advance_state
}

// One spark flying out in a random direction from a random point around the
// object, 16 pixels up; none when the effect pool is full.
VXM_ROUTINE(0x034C54, actor_sparks_near_actor) {
  TR_JSR_PC(0x034C54, at::obj_find_free_effect_slot);                      // 034C54 jsr obj_find_free_effect_slot(pc)
  if (br(CC_CS)) TR_RTS();                                                 // 034C58 bcs.s $034C8A
  op_move_w(AbsW(ram::random_value), Dn(4));                               // 034C5A move.w ($B05E).w,d4
  op_andi_w(0x3F, Dn(4));                                                  // 034C5E andi.w #$3F,d4
  op_move_w(Imm(192), Dn(5));                                              // 034C62 move.w #192,d5
  TR_JSR_L(0x034C66, at::math_velocity_from_direction);                    // 034C66 jsr math_velocity_from_direction
  op_lsl_l(2, 4);                                                          // 034C6C lsl.l #2,d4
  op_lsl_l(2, 5);                                                          // 034C6E lsl.l #2,d5
  op_move_l(Dn(4), Dn(2));                                                 // 034C70 move.l d4,d2
  op_move_l(Dn(5), Dn(3));                                                 // 034C72 move.l d5,d3
  op_moveq(31, 6);                                                         // 034C74 moveq #31,d6
  op_moveq(31, 7);                                                         // 034C76 moveq #31,d7
  TR_JSR_PC(0x034C78, at::obj_random_point_near_actor);                    // 034C78 jsr obj_random_point_near_actor(pc)
  op_subi_l(0x00100000, Dn(1));                                            // 034C7C subi.l #$00100000,d1
  op_lea(PcRel(rom::SPARK_EFFECT_RECORD), 3);                              // 034C82 lea $034C8C(pc),a3
  TR_JSR_PC(0x034C86, at::obj_spawn_effect_from_record);                   // 034C86 jsr obj_spawn_effect_from_record(pc)
  TR_RTS();                                                                // 034C8A rts
}
