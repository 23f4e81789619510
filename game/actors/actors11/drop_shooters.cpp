// The drop-and-cross shooters: drop from where they were placed, turn toward
// the player's side and cross the screen firing (one aimed shot, or bursts
// of four-shot volleys once past the player); shot down, they fall away as a
// smoking wreck that bends left and down.
#include "actors11_common.h"

namespace {

constexpr uint32_t SINGLE_SETUP = 0x03CB6A;
constexpr uint32_t SINGLE_DROP = 0x03CBBE;
constexpr uint32_t SINGLE_TURN = 0x03CBD0;
constexpr uint32_t SINGLE_CROSS = 0x03CC08;
constexpr uint32_t VOLLEY_SETUP = 0x03CCBC;
constexpr uint32_t VOLLEY_DROP = 0x03CCF8;
constexpr uint32_t VOLLEY_TURN = 0x03CD0A;
constexpr uint32_t VOLLEY_CROSS = 0x03CD48;
constexpr uint32_t VOLLEY_WRECK = 0x03CDC2;

}  // namespace

// The wreck's per-frame step: a pull to the left and a weaker one downward,
// then its smoke.
VXM_ROUTINE(0x03CC56, actor_wreck_fall_step) {
  op_subi_l(0x5000, Fld(1, obj::x_vel));                          // 03CC56 subi.l #$5000,14(a1)
  op_addi_l(0x1800, Fld(1, obj::y_vel));                          // 03CC5E addi.l #$1800,18(a1)
  TR_TAIL(at::actor_emit_effects_35e10, 0);                       // falls into actor_emit_effects_35e10
}

// A puff left behind the object on every fourth frame, moving left at 6 px
// per frame. Keeps A1, D4, D5, A4-A6 and the high words of D6 and D7.
VXM_ROUTINE(0x03CC66, actor_emit_effects_35e10) {
  op_move_w(AbsW(ram::frame_counter), Dn(0));                     // 03CC66 move.w ($B000).w,d0
  op_andi_w(3, Dn(0));                                            // 03CC6A andi.w #3,d0
  if (br(CC_NE)) TR_RTS();                                        // 03CC6E bne.s $03CC9A / 03CC9A rts
  TR_JSR_L(0x03CC70, at::obj_find_free_effect_slot);              // 03CC70 jsr obj_find_free_effect_slot
  if (br(CC_CS)) TR_RTS();                                        // 03CC76 bcs.s $03CC9A / 03CC9A rts
  op_move_w(Imm(15), Dn(6));                                      // 03CC78 move.w #15,d6
  op_move_w(Imm(31), Dn(7));                                      // 03CC7C move.w #31,d7
  TR_JSR_L(0x03CC80, at::obj_random_point_near_actor);            // 03CC80 jsr obj_random_point_near_actor
  op_lea(AbsL(rom::PUFF_EFFECT_RECORD), 3);                       // 03CC86 lea $035E10,a3
  op_move_l(Imm(0xFFFA0000), Dn(2));                              // 03CC8C move.l #-$60000,d2
  op_moveq(0, 3);                                                 // 03CC92 moveq #0,d3
  TR_JSR_L(0x03CC94, at::obj_spawn_effect_from_record);           // 03CC94 jsr obj_spawn_effect_from_record
  TR_RTS();                                                       // 03CC9A rts
}

VXM_ROUTINE(0x03CB4A, actor_drop_shooter_single) {
  op_tst_w(Fld(1, obj::hp));                                      // 03CB4A tst.w 64(a1)
  if (br(CC_MI)) goto destroyed;                                  // 03CB4E bmi.w $03CC28
  {
    op_move_w(Fld(1, obj::state), Dn(0));                         // 03CB52 move.w 2(a1),d0
    op_add_w(Dn(0), Dn(0));                                       // 03CB56 add.w d0,d0
    const uint32_t state = table_jump(rom::DROP_SINGLE_STATE_TABLE,  // 03CB58 move.w $03CB60(pc,d0.w),d0
                                      {SINGLE_SETUP, SINGLE_DROP, SINGLE_TURN, SINGLE_CROSS});  // 03CB5C jmp $03CB60(pc,d0.w)
    if (state == 0) return;
    if (state == SINGLE_DROP) goto drop;
    if (state == SINGLE_TURN) goto turn;
    if (state == SINGLE_CROSS) goto cross;
  }

  TR_JSR_L(0x03CB6A, at::actor_init_shootable);                   // 03CB6A jsr actor_init_shootable
  op_clr_l(Fld(1, obj::x_vel));                                   // 03CB70 clr.l 14(a1)
  op_move_l(Imm(0x00024000), Fld(1, obj::y_vel));                 // 03CB74 move.l #$24000,18(a1)
  op_move_l(Imm(0x00100010), Fld(1, obj::box_w));                 // 03CB7C move.l #$00100010,54(a1)
  op_move_w(Imm(8), Fld(1, obj::contact_damage));                 // 03CB84 move.w #8,68(a1)
  op_move_l(Imm(rom::DROP_SINGLE_ANIM), Fld(1, obj::anim_script));  // 03CB8A move.l #$03CDC6,34(a1)
  // The drop ends 64 to 127 px below the start.
  op_move_l(Fld(1, obj::y), Fld(1, dropper::target_y));           // 03CB92 move.l 10(a1),88(a1)
  op_addi_w(64, Fld(1, dropper::target_y));                       // 03CB98 addi.w #64,88(a1)
  op_move_w(AbsW(ram::random_value), Dn(0));                      // 03CB9E move.w ($B05E).w,d0
  op_andi_w(63, Dn(0));                                           // 03CBA2 andi.w #63,d0
  op_add_w(Dn(0), Fld(1, dropper::target_y));                     // 03CBA6 add.w d0,88(a1)
  TR_JSR_L(0x03CBAA, at::obj_compare_x_with_player);              // 03CBAA jsr obj_compare_x_with_player
  op_scc(CC_CS, Dn(0));                                           // 03CBB0 scs d0
  op_neg_b(Dn(0));                                                // 03CBB2 neg.b d0
  op_move_b(Dn(0), Fld(1, obj::facing));                          // 03CBB4 move.b d0,26(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03CBB8 addq.w #1,2(a1)
  TR_RTS();                                                       // 03CBBC rts

drop:
  op_move_w(Fld(1, obj::y), Dn(0));                               // 03CBBE move.w 10(a1),d0
  op_addq_w(4, Dn(0));                                            // 03CBC2 addq.w #4,d0
  op_cmp_w(Fld(1, dropper::target_y), Dn(0));                     // 03CBC4 cmp.w 88(a1),d0
  if (br(CC_LT)) TR_RTS();                                        // 03CBC8 blt.s $03CBCE / 03CBCE rts
  op_addq_w(1, Fld(1, obj::state));                               // 03CBCA addq.w #1,2(a1)
  TR_RTS();                                                       // 03CBCE rts

turn:
  op_move_w(AbsW(ram::random_value), Dn(0));                      // 03CBD0 move.w ($B05E).w,d0
  op_andi_w(15, Dn(0));                                           // 03CBD4 andi.w #15,d0
  op_addi_w(10, Dn(0));                                           // 03CBD8 addi.w #10,d0
  op_move_w(Dn(0), Fld(1, dropper::shot_timer));                  // 03CBDC move.w d0,86(a1)
  op_clr_l(Fld(1, obj::y_vel));                                   // 03CBE0 clr.l 18(a1)
  TR_JSR_L(0x03CBE4, at::obj_compare_x_with_player);              // 03CBE4 jsr obj_compare_x_with_player
  op_scc(CC_CS, Dn(0));                                           // 03CBEA scs d0
  op_neg_b(Dn(0));                                                // 03CBEC neg.b d0
  op_move_b(Dn(0), Fld(1, obj::facing));                          // 03CBEE move.b d0,26(a1)
  op_move_l(Imm(0xFFFC4000), Dn(1));                              // 03CBF2 move.l #-$3C000,d1
  op_tst_b(Dn(0));                                                // 03CBF8 tst.b d0
  if (!br(CC_EQ))                                                 // 03CBFA beq.s $03CBFE
    op_neg_l(Dn(1));                                              // 03CBFC neg.l d1
  op_move_l(Dn(1), Fld(1, obj::x_vel));                           // 03CBFE move.l d1,14(a1)
  op_move_w(Imm(3), Fld(1, obj::state));                          // 03CC02 move.w #3,2(a1)

cross:
  op_subq_w(1, Fld(1, dropper::shot_timer));                      // 03CC08 subq.w #1,86(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03CC0C bpl.s $03CC26 / 03CC26 rts
  op_move_l(Imm(rom::DROP_SINGLE_ANIM_SHOT), Fld(1, obj::anim_script));  // 03CC0E move.l #$03CDD8,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                              // 03CC16 clr.w 30(a1)
  op_move_w(Imm(67), Fld(1, dropper::shot_timer));                // 03CC1A move.w #67,86(a1)
  TR_JSR_L(0x03CC20, at::obj_fire_at_player);                     // 03CC20 jsr obj_fire_at_player
  TR_RTS();                                                       // 03CC26 rts

destroyed:
  op_moveq(0x22, 7);                                              // 03CC28 moveq #$22,d7
  TR_JSR_L(0x03CC2A, at::snd_request);                            // 03CC2A jsr snd_request
  TR_JSR_L(0x03CC30, at::hud_award_points_for_object);            // 03CC30 jsr hud_award_points_for_object
  op_move_w(Imm(4), Fld(1, obj::state));                          // 03CC36 move.w #4,2(a1)
  op_move_l(Imm(rom::DROP_SINGLE_ANIM_WRECK), Fld(1, obj::anim_script));  // 03CC3C move.l #$03CDF6,34(a1)
  TR_JSR_L(0x03CC44, at::obj_reset_motion);                       // 03CC44 jsr obj_reset_motion
  // Up and to the right, whichever way it flew.
  op_move_w(Imm(4), Fld(1, obj::x_vel));                          // 03CC4A move.w #4,14(a1)
  op_move_w(Imm(0xFFFD), Fld(1, obj::y_vel));                     // 03CC50 move.w #-3,18(a1)
  TR_TAIL(at::actor_wreck_fall_step, 0);                          // falls into actor_wreck_fall_step
}

VXM_ROUTINE(0x03CC9C, actor_drop_shooter_volley) {
  op_tst_w(Fld(1, obj::hp));                                      // 03CC9C tst.w 64(a1)
  if (br(CC_MI)) goto destroyed;                                  // 03CCA0 bmi.w $03CD96
  {
    op_move_w(Fld(1, obj::state), Dn(0));                         // 03CCA4 move.w 2(a1),d0
    op_add_w(Dn(0), Dn(0));                                       // 03CCA8 add.w d0,d0
    const uint32_t state = table_jump(rom::DROP_VOLLEY_STATE_TABLE,  // 03CCAA move.w $03CCB2(pc,d0.w),d0
                                      {VOLLEY_SETUP, VOLLEY_DROP, VOLLEY_TURN, VOLLEY_CROSS, VOLLEY_WRECK});  // 03CCAE jmp $03CCB2(pc,d0.w)
    if (state == 0) return;
    if (state == VOLLEY_DROP) goto drop;
    if (state == VOLLEY_TURN) goto turn;
    if (state == VOLLEY_CROSS) goto cross;
    if (state == VOLLEY_WRECK) goto wreck;
  }

  TR_JSR_L(0x03CCBC, at::actor_init_shootable);                   // 03CCBC jsr actor_init_shootable
  op_clr_l(Fld(1, obj::x_vel));                                   // 03CCC2 clr.l 14(a1)
  op_move_l(Imm(0x00018000), Fld(1, obj::y_vel));                 // 03CCC6 move.l #$18000,18(a1)
  op_move_l(Imm(0x00100010), Fld(1, obj::box_w));                 // 03CCCE move.l #$00100010,54(a1)
  op_move_w(Imm(8), Fld(1, obj::contact_damage));                 // 03CCD6 move.w #8,68(a1)
  op_move_l(Imm(rom::DROP_VOLLEY_ANIM), Fld(1, obj::anim_script));  // 03CCDC move.l #$03CDFA,34(a1)
  TR_JSR_L(0x03CCE4, at::obj_compare_x_with_player);              // 03CCE4 jsr obj_compare_x_with_player
  op_scc(CC_CS, Dn(0));                                           // 03CCEA scs d0
  op_neg_b(Dn(0));                                                // 03CCEC neg.b d0
  op_move_b(Dn(0), Fld(1, obj::facing));                          // 03CCEE move.b d0,26(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03CCF2 addq.w #1,2(a1)
  TR_RTS();                                                       // 03CCF6 rts

drop:
  // Down to the player's height.
  op_move_w(Fld(1, obj::y), Dn(0));                               // 03CCF8 move.w 10(a1),d0
  op_addq_w(4, Dn(0));                                            // 03CCFC addq.w #4,d0
  op_cmp_w(AbsW(ram::player_y), Dn(0));                           // 03CCFE cmp.w ($C00A).w,d0
  if (br(CC_LT)) TR_RTS();                                        // 03CD02 blt.s $03CD08 / 03CD08 rts
  op_addq_w(1, Fld(1, obj::state));                               // 03CD04 addq.w #1,2(a1)
  TR_RTS();                                                       // 03CD08 rts

turn:
  op_move_w(AbsW(ram::random_value), Dn(0));                      // 03CD0A move.w ($B05E).w,d0
  op_andi_w(15, Dn(0));                                           // 03CD0E andi.w #15,d0
  op_addi_w(10, Dn(0));                                           // 03CD12 addi.w #10,d0
  op_move_w(Dn(0), Fld(1, dropper::shot_timer));                  // 03CD16 move.w d0,86(a1)
  op_move_w(Imm(2), Fld(1, dropper::volleys_left));               // 03CD1A move.w #2,92(a1)
  op_clr_l(Fld(1, obj::y_vel));                                   // 03CD20 clr.l 18(a1)
  TR_JSR_L(0x03CD24, at::obj_compare_x_with_player);              // 03CD24 jsr obj_compare_x_with_player
  op_scc(CC_CS, Dn(0));                                           // 03CD2A scs d0
  op_neg_b(Dn(0));                                                // 03CD2C neg.b d0
  op_move_b(Dn(0), Fld(1, obj::facing));                          // 03CD2E move.b d0,26(a1)
  op_move_l(Imm(0xFFFD8000), Dn(1));                              // 03CD32 move.l #-$28000,d1
  op_tst_b(Dn(0));                                                // 03CD38 tst.b d0
  if (!br(CC_EQ))                                                 // 03CD3A beq.s $03CD3E
    op_neg_l(Dn(1));                                              // 03CD3C neg.l d1
  op_move_l(Dn(1), Fld(1, obj::x_vel));                           // 03CD3E move.l d1,14(a1)
  op_move_w(Imm(3), Fld(1, obj::state));                          // 03CD42 move.w #3,2(a1)

cross:
  // The countdown runs only once the player's x is reached or passed.
  op_tst_b(Fld(1, obj::facing));                                  // 03CD48 tst.b 26(a1)
  if (!br(CC_EQ)) {                                               // 03CD4C beq.s $03CD5A
    op_move_w(AbsW(ram::player_x), Dn(0));                        // 03CD4E move.w ($C006).w,d0
    op_cmp_w(Fld(1, obj::x), Dn(0));                              // 03CD52 cmp.w 6(a1),d0
    if (br(CC_GT)) TR_RTS();                                      // 03CD56 bgt.s $03CD94 / 03CD94 rts
    bra();                                                        // 03CD58 bra.s $03CD64
  } else {
    op_move_w(AbsW(ram::player_x), Dn(0));                        // 03CD5A move.w ($C006).w,d0
    op_cmp_w(Fld(1, obj::x), Dn(0));                              // 03CD5E cmp.w 6(a1),d0
    if (br(CC_LT)) TR_RTS();                                      // 03CD62 blt.s $03CD94 / 03CD94 rts
  }
  op_subq_w(1, Fld(1, dropper::shot_timer));                      // 03CD64 subq.w #1,86(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03CD68 bpl.s $03CD94 / 03CD94 rts
  op_move_l(Imm(rom::DROP_VOLLEY_ANIM_SHOT), Fld(1, obj::anim_script));  // 03CD6A move.l #$03CE08,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                              // 03CD72 clr.w 30(a1)
  op_move_w(Imm(10), Fld(1, dropper::shot_timer));                // 03CD76 move.w #10,86(a1)
  TR_JSR_L(0x03CD7C, at::obj_fire_spread5);                       // 03CD7C jsr obj_fire_spread5
  op_subq_w(1, Fld(1, dropper::volleys_left));                    // 03CD82 subq.w #1,92(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03CD86 bpl.s $03CD94 / 03CD94 rts
  op_move_w(Imm(110), Fld(1, dropper::shot_timer));               // 03CD88 move.w #110,86(a1)
  op_move_w(Imm(2), Fld(1, dropper::volleys_left));               // 03CD8E move.w #2,92(a1)
  TR_RTS();                                                       // 03CD94 rts

destroyed:
  op_moveq(0x22, 7);                                              // 03CD96 moveq #$22,d7
  TR_JSR_L(0x03CD98, at::snd_request);                            // 03CD98 jsr snd_request
  TR_JSR_L(0x03CD9E, at::hud_award_points_for_object);            // 03CD9E jsr hud_award_points_for_object
  op_move_w(Imm(4), Fld(1, obj::state));                          // 03CDA4 move.w #4,2(a1)
  op_move_l(Imm(rom::DROP_VOLLEY_ANIM_WRECK), Fld(1, obj::anim_script));  // 03CDAA move.l #$03CE1E,34(a1)
  TR_BSR_W(0x03CDB2, at::obj_reset_motion);                       // 03CDB2 bsr.w obj_reset_motion
  op_move_w(Imm(4), Fld(1, obj::x_vel));                          // 03CDB6 move.w #4,14(a1)
  op_move_w(Imm(0xFFFD), Fld(1, obj::y_vel));                     // 03CDBC move.w #-3,18(a1)

wreck:
  TR_BRA(at::actor_wreck_fall_step);                              // 03CDC2 bra.w actor_wreck_fall_step
}
