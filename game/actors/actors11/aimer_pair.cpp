// The set piece's aimer pair: two sprites 32 px left and right of the anchor
// and 79 px above it, each turned toward the player every frame by picking
// one of 16 animation scripts by the direction to the player. The handler's
// own slot only holds the state.
#include "game/common/game_common.h"

namespace {

constexpr uint16_t AIMER_LEFT_TYPE = 340;
constexpr uint16_t AIMER_RIGHT_TYPE = 87;

}  // namespace

VXM_ROUTINE(0x03E3AE, actor_aimer_pair) {
  op_tst_w(Fld(1, obj::state));                                   // 03E3AE tst.w 2(a1)
  if (br(CC_NE)) TR_TAIL(at::actor_aimer_pair_step, 0);           // 03E3B2 bne.s actor_aimer_pair_step
  op_lea(AbsW(ram::aimer_left_slot), 2);                          // 03E3B4 lea ($FFC280).w,a2
  TR_JSR_L(0x03E3B8, at::obj_clear_a2_keep);                      // 03E3B8 jsr obj_clear_a2_keep
  op_move_w(Imm(AIMER_LEFT_TYPE), Ind(2));                        // 03E3BE move.w #340,(a2)
  op_move_l(Imm(rom::AIMER_ANIM), Fld(2, obj::anim_script));      // 03E3C2 move.l #$03E868,34(a2)
  op_move_b(Imm(0xFF), Fld(2, obj::priority));                    // 03E3CA move.b #$FF,24(a2)
  op_lea(AbsW(ram::aimer_right_slot), 2);                         // 03E3D0 lea ($FFC300).w,a2
  TR_JSR_L(0x03E3D4, at::obj_clear_a2_keep);                      // 03E3D4 jsr obj_clear_a2_keep
  op_move_w(Imm(AIMER_RIGHT_TYPE), Ind(2));                       // 03E3DA move.w #87,(a2)
  op_move_l(Imm(rom::AIMER_ANIM), Fld(2, obj::anim_script));      // 03E3DE move.l #$03E868,34(a2)
  op_move_b(Imm(1), Fld(2, obj::facing));                         // 03E3E6 move.b #1,26(a2)
  op_move_b(Imm(0xFF), Fld(2, obj::priority));                    // 03E3EC move.b #$FF,24(a2)
  TR_BSR_S(0x03E3F2, at::actor_aimer_pair_place);                 // 03E3F2 bsr.s actor_aimer_pair_place
  op_addq_w(1, Fld(1, obj::state));                               // 03E3F4 addq.w #1,2(a1)
  TR_RTS();                                                       // 03E3F8 rts
}

// Both sprites on the anchor, fractions included.
VXM_ROUTINE(0x03E3FA, actor_aimer_pair_place) {
  op_move_l(AbsW(ram::set_piece_slot_4 + obj::x), Dn(0));              // 03E3FA move.l ($FFC206).w,d0
  op_move_l(AbsW(ram::set_piece_slot_4 + obj::y), Dn(1));              // 03E3FE move.l ($FFC20A).w,d1
  op_move_l(Dn(0), Dn(2));                                        // 03E402 move.l d0,d2
  op_subi_l(0x00200000, Dn(2));                                   // 03E404 subi.l #$00200000,d2
  op_subi_l(0x004F0000, Dn(1));                                   // 03E40A subi.l #$004F0000,d1
  op_move_l(Dn(2), AbsW(ram::aimer_left_slot + obj::x));          // 03E410 move.l d2,($FFC286).w
  op_move_l(Dn(1), AbsW(ram::aimer_left_slot + obj::y));          // 03E414 move.l d1,($FFC28A).w
  op_addi_l(0x00200000, Dn(0));                                   // 03E418 addi.l #$00200000,d0
  op_move_l(Dn(0), AbsW(ram::aimer_right_slot + obj::x));         // 03E41E move.l d0,($FFC306).w
  op_move_l(Dn(1), AbsW(ram::aimer_right_slot + obj::y));         // 03E422 move.l d1,($FFC30A).w
  TR_RTS();                                                       // 03E426 rts
}

VXM_ROUTINE(0x03E428, actor_aimer_pair_step) {
  TR_BSR_S(0x03E428, at::actor_aimer_pair_place);                 // 03E428 bsr.s actor_aimer_pair_place
  op_lea(AbsW(ram::aimer_left_slot), 3);                          // 03E42A lea ($FFC280).w,a3
  op_lea(PcRel(rom::AIMER_LEFT_DIRECTIONS), 4);                   // 03E42E lea $03E46C(pc),a4
  TR_BSR_S(0x03E432, at::actor_aim_anim_at_player);               // 03E432 bsr.s actor_aim_anim_at_player
  op_lea(AbsW(ram::aimer_right_slot), 3);                         // 03E434 lea ($FFC300).w,a3
  op_lea(PcRel(rom::AIMER_RIGHT_DIRECTIONS), 4);                  // 03E438 lea $03E48C(pc),a4
  TR_TAIL(at::actor_aim_anim_at_player, 0);                       // falls into actor_aim_anim_at_player
}

// The sprite at A3 takes the script of its direction to the player from the
// table at A4: directions cut down to steps of 4, offsets from the table.
VXM_ROUTINE(0x03E43C, actor_aim_anim_at_player) {
  op_move_w(AbsW(ram::player_x), Dn(4));                          // 03E43C move.w ($FFC006).w,d4
  op_move_w(AbsW(ram::player_y), Dn(5));                          // 03E440 move.w ($FFC00A).w,d5
  op_move_w(Fld(3, obj::x), Dn(6));                               // 03E444 move.w 6(a3),d6
  op_move_w(Fld(3, obj::y), Dn(7));                               // 03E448 move.w 10(a3),d7
  TR_JSR_L(0x03E44C, at::math_direction);                         // 03E44C jsr math_direction
  op_clr_w(Fld(3, obj::anim_timer));                              // 03E452 clr.w 30(a3)
  op_andi_l(0x3C, Dn(4));                                         // 03E456 andi.l #$0000003C,d4
  op_lsr_w(2, 4);                                                 // 03E45C lsr.w #2,d4
  op_add_w(Dn(4), Dn(4));                                         // 03E45E add.w d4,d4
  op_move_w(Idx(4, tr_ext(4, false, 0)), Dn(4));                  // 03E460 move.w 0(a4,d4.w),d4
  op_add_l(An(4), Dn(4));                                         // 03E464 add.l a4,d4
  op_move_l(Dn(4), Fld(3, obj::anim_script));                     // 03E466 move.l d4,34(a3)
  TR_RTS();                                                       // 03E46A rts
}
