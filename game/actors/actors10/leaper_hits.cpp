// The leaper's hit reactions and its defeat: a hit in the air throws it away
// from the player and lets it hop back, a hit on the ground stuns it where it
// stands; each spends its hit counter, and the hit that runs it out plays the
// defeat instead.
#include "game/actors/actors10/leaper_fight.h"

using namespace leaper_fight;

namespace {
constexpr uint16_t HIT_FLASH_FRAMES = 3;
constexpr uint16_t HIT_SOUND = 0x009A;
constexpr uint16_t UNHURTABLE = 0x7FFF;
constexpr uint16_t AIR_HIT_STATE = 34;
constexpr uint16_t GROUND_HIT_STATE = 35;
constexpr uint16_t DEFEAT_STATE = 26;
constexpr uint32_t THROW_X_SPEED = 0x90000;   // 9.0
constexpr uint32_t THROW_Y_VEL = 0xFFF90000;  // -7.0
constexpr uint32_t HOP_Y_VEL = 0xFFF40000;    // -12.0
constexpr uint16_t STUN_FRAMES = 30;
constexpr uint32_t DEFEAT_X_SPEED = 0x50000;  // 5.0
constexpr uint32_t DEFEAT_Y_VEL = 0xFFF60000; // -10.0
constexpr uint16_t DEFEAT_SOUND = 0x06E2;
constexpr uint32_t DEFEAT_JUMP_X = 0x06D00000;   // 1744.0
constexpr uint16_t SPARK_FRAMES = 30;
constexpr uint32_t DRIFT_X_VEL = 0xFFFFD000;     // -0.1875
constexpr uint16_t DRIFT_FRAMES = 150;
constexpr uint32_t DEBRIS_DROP = 0x90000;        // 9.0 below the random point
constexpr uint32_t DEBRIS_X_VEL = 0x50000;       // 5.0
constexpr uint32_t DEBRIS_Y_VEL = 0xFFFF3000;    // -0.8125
constexpr uint32_t FLY_OFF_X = 0x06100000;       // 1552.0
constexpr uint32_t FLY_OFF_Y = 0x03400000;       // 832.0
constexpr uint16_t FLY_OFF_FRAMES = 15;
constexpr uint16_t HIT_STOP_FRAMES = 2;
}  // namespace

VXM_ROUTINE(0x03997A, leaper_hit) {
  TR_BSR_W(0x03997A, at::leaper_drop_guard_box);                  // 03997A bsr.w leaper_drop_guard_box
  op_move_w(Imm(HIT_FLASH_FRAMES), AbsW(ram::flash_timer));       // 03997E move.w #3,($B1B6).w
  op_move_w(Imm(HIT_SOUND), Dn(7));                               // 039984 move.w #$009A,d7
  TR_JSR_L(0x039988, at::snd_request);                            // 039988 jsr snd_request
  op_move_w(Imm(UNHURTABLE), Fld(1, obj::hp));                    // 03998E move.w #$7FFF,64(a1)
  op_clr_w(Fld(1, obj::substate));                                // 039994 clr.w 4(a1)
  op_clr_w(Fld(1, obj::anim_timer));                              // 039998 clr.w 30(a1)
  op_move_l(Imm(rom::LEAPER_ANIM_HURT), Fld(1, obj::anim_script));  // 03999C move.l #$03AEF4,34(a1)
  TR_BSR_W(0x0399A4, at::actor_look_at_player);                   // 0399A4 bsr.w actor_look_at_player
  op_cmpi_w(GROUND_LINE, Fld(1, obj::y));                         // 0399A8 cmpi.w #960,10(a1)
  if (!br(CC_LT)) {                                               // 0399AE blt.s $0399C2
    op_move_w(Imm(GROUND_HIT_STATE), Fld(1, obj::state));         // 0399B0 move.w #35,2(a1)
    op_subq_w(1, Fld(1, leaper::hits_left));                      // 0399B6 subq.w #1,84(a1)
    if (br(CC_MI)) TR_TAIL(at::leaper_defeat, 0);                 // 0399BA bmi.w leaper_defeat
    TR_BRA(at::leaper_ground_stun);                               // 0399BE bra.w leaper_ground_stun
  }
  op_move_w(Imm(AIR_HIT_STATE), Fld(1, obj::state));              // 0399C2 move.w #34,2(a1)
  op_subq_w(2, Fld(1, leaper::hits_left));                        // 0399C8 subq.w #2,84(a1)
  if (br(CC_MI)) TR_TAIL(at::leaper_defeat, 0);                   // 0399CC bmi.w leaper_defeat
  op_move_l(Imm(THROW_X_SPEED), Dn(5));                           // 0399D0 move.l #$90000,d5
  op_move_l(Imm(THROW_Y_VEL), Fld(1, obj::y_vel));                // 0399D6 move.l #$FFF90000,18(a1)
  op_tst_b(Fld(1, obj::facing));                                  // 0399DE tst.b 26(a1)
  if (!br(CC_EQ)) op_neg_l(Dn(5));                                // 0399E2 beq.s $0399E6 / 0399E4 neg.l d5
  op_move_l(Dn(5), Fld(1, obj::x_vel));                           // 0399E6 move.l d5,14(a1)
  TR_BRA(at::leaper_air_hit);                                     // 0399EA bra.s $039A08
}

VXM_ROUTINE(0x039A08, leaper_air_hit) {
  // 039A08 move.w 4(a1),d0 / 039A0C add.w d0,d0 / 039A0E move.w $039A16(pc,d0.w),d0
  uint32_t target = substate_table_target(rom::LEAPER_AIR_HIT_TABLE);
  TR_JMP_COMPUTED(target, tr_cyc_jmp(EA_PCD8X));                  // 039A12 jmp $039A16(pc,d0.w)
}

VXM_ROUTINE(0x039A1E, leaper_air_hit_fall) {
  op_clr_w(Fld(1, obj::damage));                                  // 039A1E clr.w 62(a1)
  op_addi_l(GRAVITY, Fld(1, obj::y_vel));                         // 039A22 addi.l #$6000,18(a1)
  TR_BSR_W(0x039A2A, at::actor_stop_in_x_range);                  // 039A2A bsr.w actor_stop_in_x_range
  op_cmpi_w(GROUND_LINE, Fld(1, obj::y));                         // 039A2E cmpi.w #960,10(a1)
  if (br(CC_LT)) TR_RTS();                                        // 039A34 blt.s $039A4A
  op_move_l(Imm(GROUND_Y), Fld(1, obj::y));                       // 039A36 move.l #$03C00000,10(a1)
  op_clr_l(Fld(1, obj::x_vel));                                   // 039A3E clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                   // 039A42 clr.l 18(a1)
  op_addq_w(1, Fld(1, obj::substate));                            // 039A46 addq.w #1,4(a1)
  TR_RTS();                                                       // 039A4A rts
}

// A hop up at -12.0 covering a sixty-fourth of the way to the player a frame.
VXM_ROUTINE(0x039A4C, leaper_air_hit_hop) {
  op_clr_w(Fld(1, obj::damage));                                  // 039A4C clr.w 62(a1)
  op_clr_w(Fld(1, obj::anim_timer));                              // 039A50 clr.w 30(a1)
  op_move_l(Imm(rom::LEAPER_ANIM_AIR), Fld(1, obj::anim_script));  // 039A54 move.l #$03AEC2,34(a1)
  op_move_l(AbsW(ram::player_x), Dn(0));                          // 039A5C move.l ($C006).w,d0
  op_sub_l(Fld(1, obj::x), Dn(0));                                // 039A60 sub.l 6(a1),d0
  op_asr_l(6, 0);                                                 // 039A64 asr.l #6,d0
  op_move_l(Dn(0), Fld(1, obj::x_vel));                           // 039A66 move.l d0,14(a1)
  op_move_l(Imm(HOP_Y_VEL), Fld(1, obj::y_vel));                  // 039A6A move.l #$FFF40000,18(a1)
  op_addq_w(1, Fld(1, obj::substate));                            // 039A72 addq.w #1,4(a1)
  TR_RTS();                                                       // 039A76 rts
}

VXM_ROUTINE(0x039A78, leaper_air_hit_land) {
  TR_BRA(at::leaper_fall_and_land);                               // 039A78 bra.w leaper_fall_and_land
}

VXM_ROUTINE(0x039A7C, leaper_air_hit_done) {
  op_clr_w(Fld(1, obj::damage));                                  // 039A7C clr.w 62(a1)
  op_clr_w(Fld(1, obj::hp));                                      // 039A80 clr.w 64(a1)
  op_move_w(Imm(HUB_STATE), Fld(1, obj::state));                  // 039A84 move.w #19,2(a1)
  op_clr_w(Fld(1, obj::substate));                                // 039A8A clr.w 4(a1)
  TR_RTS();                                                       // 039A8E rts
}

// Stopped on the ground, it shakes about the x it was hit at for 31 frames,
// then goes hittable to the hub state in the same frame.
VXM_ROUTINE(0x039A90, leaper_ground_stun) {
  op_tst_w(Fld(1, obj::substate));                                // 039A90 tst.w 4(a1)
  if (!br(CC_NE)) {                                               // 039A94 bne.s $039ABC
    op_clr_w(Fld(1, obj::damage));                                // 039A96 clr.w 62(a1)
    op_move_l(Fld(1, obj::x), Fld(1, leaper::stun_x));            // 039A9A move.l 6(a1),100(a1)
    op_move_l(Imm(GROUND_Y), Fld(1, obj::y));                     // 039AA0 move.l #$03C00000,10(a1)
    op_clr_l(Fld(1, obj::x_vel));                                 // 039AA8 clr.l 14(a1)
    op_clr_l(Fld(1, obj::y_vel));                                 // 039AAC clr.l 18(a1)
    op_move_w(Imm(STUN_FRAMES), Fld(1, obj::timer));              // 039AB0 move.w #30,80(a1)
    op_addq_w(1, Fld(1, obj::substate));                          // 039AB6 addq.w #1,4(a1)
    TR_RTS();                                                     // 039ABA rts
  }
  op_clr_w(Fld(1, obj::damage));                                  // 039ABC clr.w 62(a1)
  TR_BSR_W(0x039AC0, at::actor_stop_in_x_range);                  // 039AC0 bsr.w actor_stop_in_x_range
  op_move_w(Fld(1, obj::timer), Dn(0));                           // 039AC4 move.w 80(a1),d0
  op_andi_w(3, Dn(0));                                            // 039AC8 andi.w #3,d0
  op_subq_w(1, Dn(0));                                            // 039ACC subq.w #1,d0
  op_add_w(Fld(1, leaper::stun_x), Dn(0));                        // 039ACE add.w 100(a1),d0
  op_move_w(Dn(0), Fld(1, obj::x));                               // 039AD2 move.w d0,6(a1)
  op_subq_w(1, Fld(1, obj::timer));                               // 039AD6 subq.w #1,80(a1)
  if (!br(CC_MI)) TR_RTS();                                       // 039ADA bmi.s $039ADE / 039ADC rts
  op_clr_l(Fld(1, obj::x_vel));                                   // 039ADE clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                   // 039AE2 clr.l 18(a1)
  op_clr_w(Fld(1, obj::anim_timer));                              // 039AE6 clr.w 30(a1)
  op_move_l(Imm(rom::LEAPER_ANIM_STAND), Fld(1, obj::anim_script));  // 039AEA move.l #$03AEA6,34(a1)
  op_clr_w(Fld(1, obj::hp));                                      // 039AF2 clr.w 64(a1)
  op_move_w(Imm(HUB_STATE), Fld(1, obj::state));                  // 039AF6 move.w #19,2(a1)
  op_clr_w(Fld(1, obj::substate));                                // 039AFC clr.w 4(a1)
  TR_JMP_L(at::leaper_dispatch);                                  // 039B00 jmp leaper_dispatch
}

VXM_ROUTINE(0x039B06, leaper_defeat) {
  op_move_w(Imm(UNHURTABLE), Fld(1, obj::hp));                    // 039B06 move.w #$7FFF,64(a1)
  op_move_w(Imm(UNHURTABLE), Fld(1, obj::damage));                // 039B0C move.w #$7FFF,62(a1)
  op_move_w(Imm(0x00D1), Fld(1, obj::events));                    // 039B12 move.w #$00D1,38(a1)
  op_clr_w(Fld(1, obj::anim_timer));                              // 039B18 clr.w 30(a1)
  op_move_l(Imm(rom::LEAPER_ANIM_HURT), Fld(1, obj::anim_script));  // 039B1C move.l #$03AEF4,34(a1)
  op_move_w(Imm(DEFEAT_STATE), Fld(1, obj::state));               // 039B24 move.w #26,2(a1)
  op_clr_w(Fld(1, obj::substate));                                // 039B2A clr.w 4(a1)
  TR_JSR_L(0x039B2E, at::hud_award_points_for_object);            // 039B2E jsr hud_award_points_for_object
  TR_TAIL(at::leaper_defeat_sequence, 0);                         // falls into the defeat sequence
}

VXM_ROUTINE(0x039B34, leaper_defeat_sequence) {
  // 039B34 move.w 4(a1),d0 / 039B38 add.w d0,d0 / 039B3A move.w $039B42(pc,d0.w),d0
  uint32_t target = substate_table_target(rom::LEAPER_DEFEAT_TABLE);
  TR_JMP_COMPUTED(target, tr_cyc_jmp(EA_PCD8X));                  // 039B3E jmp $039B42(pc,d0.w)
}

// Thrown up and away from the player; it no longer hurts on contact.
VXM_ROUTINE(0x039B52, leaper_defeat_throw) {
  op_move_l(Imm(DEFEAT_X_SPEED), Dn(5));                          // 039B52 move.l #$50000,d5
  TR_BSR_W(0x039B58, at::obj_compare_x_with_player);              // 039B58 bsr.w obj_compare_x_with_player
  if (!br(CC_CC)) op_neg_l(Dn(5));                                // 039B5C bcc.s $039B60 / 039B5E neg.l d5
  op_move_l(Dn(5), Fld(1, obj::x_vel));                           // 039B60 move.l d5,14(a1)
  op_move_l(Imm(DEFEAT_Y_VEL), Fld(1, obj::y_vel));               // 039B64 move.l #$FFF60000,18(a1)
  op_move_w(Imm(0xFFFF), Fld(1, obj::contact_damage));            // 039B6C move.w #$FFFF,68(a1)
  op_move_w(Imm(DEFEAT_SOUND), Dn(7));                            // 039B72 move.w #$06E2,d7
  TR_JSR_L(0x039B76, at::snd_request);                            // 039B76 jsr snd_request
  op_addq_w(1, Fld(1, obj::substate));                            // 039B7C addq.w #1,4(a1)
  TR_RTS();                                                       // 039B80 rts
}

VXM_ROUTINE(0x039B82, leaper_defeat_fall) {
  op_move_w(Imm(HIT_STOP_FRAMES), AbsW(ram::attack_hit_stop));    // 039B82 move.w #2,($B05C).w
  op_move_w(AbsW(ram::frame_counter), Dn(0));                     // 039B88 move.w ($B000).w,d0
  op_andi_w(3, Dn(0));                                            // 039B8C andi.w #3,d0
  if (!br(CC_NE)) TR_BSR_W(0x039B92, at::actor_spawn_effect_beside);  // 039B90 bne.s $039B96 / 039B92 bsr.w
  TR_BRA(at::leaper_fall_and_land);                               // 039B96 bra.w leaper_fall_and_land
}

// A jump toward x 1744, facing left.
VXM_ROUTINE(0x039B9A, leaper_defeat_jump) {
  op_move_w(Imm(HIT_STOP_FRAMES), AbsW(ram::attack_hit_stop));    // 039B9A move.w #2,($B05C).w
  op_move_l(Imm(DEFEAT_JUMP_X), Dn(0));                           // 039BA0 move.l #$06D00000,d0
  op_sub_l(Fld(1, obj::x), Dn(0));                                // 039BA6 sub.l 6(a1),d0
  op_asr_l(6, 0);                                                 // 039BAA asr.l #6,d0
  op_move_l(Dn(0), Fld(1, obj::x_vel));                           // 039BAC move.l d0,14(a1)
  op_move_l(Imm(DEFEAT_Y_VEL), Fld(1, obj::y_vel));               // 039BB0 move.l #$FFF60000,18(a1)
  op_clr_b(Fld(1, obj::facing));                                  // 039BB8 clr.b 26(a1)
  op_clr_w(Fld(1, obj::anim_timer));                              // 039BBC clr.w 30(a1)
  op_move_l(Imm(rom::LEAPER_ANIM_DROP), Fld(1, obj::anim_script));  // 039BC0 move.l #$03AEAA,34(a1)
  op_addq_w(1, Fld(1, obj::substate));                            // 039BC8 addq.w #1,4(a1)
  TR_RTS();                                                       // 039BCC rts
}

VXM_ROUTINE(0x039BCE, leaper_defeat_fall_again) {
  op_move_w(Imm(HIT_STOP_FRAMES), AbsW(ram::attack_hit_stop));    // 039BCE move.w #2,($B05C).w
  op_move_w(AbsW(ram::frame_counter), Dn(0));                     // 039BD4 move.w ($B000).w,d0
  op_andi_w(3, Dn(0));                                            // 039BD8 andi.w #3,d0
  if (!br(CC_NE)) TR_BSR_W(0x039BDE, at::actor_spawn_effect_beside);  // 039BDC bne.s $039BE2 / 039BDE bsr.w
  TR_BRA(at::leaper_fall_and_land);                               // 039BE2 bra.w leaper_fall_and_land
}

VXM_ROUTINE(0x039BE6, leaper_defeat_spark_start) {
  op_move_w(Imm(SPARK_FRAMES), Fld(1, obj::timer));               // 039BE6 move.w #30,80(a1)
  op_addq_w(1, Fld(1, obj::substate));                            // 039BEC addq.w #1,4(a1)
  TR_TAIL(at::leaper_defeat_sparks, 0);                           // falls into leaper_defeat_sparks
}

VXM_ROUTINE(0x039BF0, leaper_defeat_sparks) {
  op_move_w(Fld(1, obj::timer), Dn(0));                           // 039BF0 move.w 80(a1),d0
  op_andi_w(3, Dn(0));                                            // 039BF4 andi.w #3,d0
  if (!br(CC_NE)) TR_BSR_W(0x039BFA, at::actor_spawn_effect_beside);  // 039BF8 bne.s $039BFE / 039BFA bsr.w
  op_subq_w(1, Fld(1, obj::timer));                               // 039BFE subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 039C02 bpl.s $039C22
  op_clr_w(Fld(1, obj::anim_timer));                              // 039C04 clr.w 30(a1)
  op_move_l(Imm(rom::LEAPER_ANIM_AIR), Fld(1, obj::anim_script));  // 039C08 move.l #$03AEC2,34(a1)
  op_move_l(Imm(DRIFT_X_VEL), Fld(1, obj::x_vel));                // 039C10 move.l #$FFFFD000,14(a1)
  op_move_w(Imm(DRIFT_FRAMES), Fld(1, obj::timer));               // 039C18 move.w #150,80(a1)
  op_addq_w(1, Fld(1, obj::substate));                            // 039C1E addq.w #1,4(a1)
  TR_RTS();                                                       // 039C22 rts
}

// Drifting left it sheds debris every other frame; then it heads for
// (1552, 832), arriving in 16 frames.
VXM_ROUTINE(0x039C24, leaper_defeat_drift) {
  TR_BSR_W(0x039C24, at::actor_sound_while_visible);              // 039C24 bsr.w actor_sound_while_visible
  op_btst(Imm(0), AbsW(ram::frame_counter_low));                  // 039C28 btst #0,($B001).w
  if (!br(CC_NE)) {                                               // 039C2E bne.s $039C68
    TR_BSR_W(0x039C30, at::obj_find_free_effect_slot);            // 039C30 bsr.w obj_find_free_effect_slot
    if (!br(CC_CS)) {                                             // 039C34 bcs.s $039C68
      op_moveq(3, 6);                                             // 039C36 moveq #3,d6
      op_moveq(15, 7);                                            // 039C38 moveq #15,d7
      TR_BSR_W(0x039C3A, at::obj_random_point_near_actor);        // 039C3A bsr.w obj_random_point_near_actor
      op_addi_l(DEBRIS_DROP, Dn(1));                              // 039C3E addi.l #$90000,d1
      op_move_l(Imm(DEBRIS_X_VEL), Dn(2));                        // 039C44 move.l #$50000,d2
      op_move_l(Imm(DEBRIS_Y_VEL), Dn(3));                        // 039C4A move.l #$FFFF3000,d3
      op_lea(AbsL(rom::LEAPER_DEBRIS_RECORD), 3);                 // 039C50 lea $039C9A,a3
      TR_BSR_W(0x039C56, at::obj_spawn_effect_from_record);       // 039C56 bsr.w obj_spawn_effect_from_record
      op_move_w(AbsW(ram::random_value), Dn(0));                  // 039C5A move.w ($B05E).w,d0
      op_andi_w(0x78, Dn(0));                                     // 039C5E andi.w #$78,d0
      op_lsr_w(3, 0);                                             // 039C62 lsr.w #3,d0
      op_move_w(Dn(0), Fld(2, obj::timer));                       // 039C64 move.w d0,80(a2)
    }
  }
  op_subq_w(1, Fld(1, obj::timer));                               // 039C68 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 039C6C bpl.s $039C98
  op_move_l(Imm(FLY_OFF_X), Dn(0));                               // 039C6E move.l #$06100000,d0
  op_sub_l(Fld(1, obj::x), Dn(0));                                // 039C74 sub.l 6(a1),d0
  op_asr_l(4, 0);                                                 // 039C78 asr.l #4,d0
  op_move_l(Dn(0), Fld(1, obj::x_vel));                           // 039C7A move.l d0,14(a1)
  op_move_l(Imm(FLY_OFF_Y), Dn(0));                               // 039C7E move.l #$03400000,d0
  op_sub_l(Fld(1, obj::y), Dn(0));                                // 039C84 sub.l 10(a1),d0
  op_asr_l(4, 0);                                                 // 039C88 asr.l #4,d0
  op_move_l(Dn(0), Fld(1, obj::y_vel));                           // 039C8A move.l d0,18(a1)
  op_move_w(Imm(FLY_OFF_FRAMES), Fld(1, obj::timer));             // 039C8E move.w #15,80(a1)
  op_addq_w(1, Fld(1, obj::substate));                            // 039C94 addq.w #1,4(a1)
  TR_RTS();                                                       // 039C98 rts
}

VXM_ROUTINE(0x039CA8, leaper_defeat_fly_off) {
  op_subq_w(1, Fld(1, obj::timer));                               // 039CA8 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 039CAC bpl.s $039CC4
  op_neg_l(Fld(1, obj::x_vel));                                   // 039CAE neg.l 14(a1)
  op_move_l(Fld(1, obj::y_vel), Dn(0));                           // 039CB2 move.l 18(a1),d0
  op_asr_l(3, 0);                                                 // 039CB6 asr.l #3,d0
  op_move_l(Dn(0), Fld(1, obj::y_vel));                           // 039CB8 move.l d0,18(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 039CBC addq.w #1,2(a1)
  op_clr_w(Fld(1, obj::substate));                                // 039CC0 clr.w 4(a1)
  TR_RTS();                                                       // 039CC4 rts
}
