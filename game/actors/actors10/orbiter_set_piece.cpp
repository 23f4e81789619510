// The orbiter set piece: it comes into view at the top of the arena, circles a
// point and fires paired volleys when the player is level with it, bursts and
// withdraws when its first phase is destroyed, then crosses the arena in
// darts until destroyed again, when it tints the palette, runs its palette
// scripts and leaves a hidden type-284 object behind. The local subroutines
// it calls by address run from the cartridge image.
#include "game/common/game_common.h"

namespace {
constexpr uint16_t PART_TYPE = 87;
constexpr uint16_t SHOT_TYPE = 226;
constexpr uint16_t LEFTOVER_TYPE = 284;
constexpr int16_t PART_OFFSET = 896;      // the part: 7 slots after the orbiter
constexpr int16_t LAST_EFFECT_OFFSET = 1024;  // 8 slots after it, taken without a search
constexpr uint32_t SEARCH_FROM = slot::address(35);  // shots and bursts search from here
constexpr uint32_t SEARCH_END = 0xFF000000u | slot::TABLE_END;
constexpr uint16_t INTRO_WAIT = 180;
constexpr uint16_t PHASE_SOUND = 0x06A6;
constexpr uint32_t ENTRY_X = 0x04D00000;        // 1232.0
constexpr uint32_t FAR_X = 0x06F00000;          // 1776.0
constexpr uint16_t WITHDRAW_X = 1216;
constexpr uint32_t ORBIT_X = 0x06D00000;        // 1744.0
constexpr uint32_t ORBIT_Y = 0x03280000;        // 808.0
constexpr uint16_t ORBIT_SPEED = 224;
constexpr uint16_t ORBIT_WAIT = 90;
constexpr uint16_t BRAKE_FRAMES = 7;
constexpr uint16_t FIRING_PAUSE = 10;
constexpr uint32_t FIRST_SHOT_X_VEL = 0x20000;  // 2.0
constexpr uint32_t FIRST_SHOT_Y_VEL = 0x10000;  // 1.0
constexpr uint32_t DESTROYED_DRIFT = 0x1000;    // 1/16 to the right
constexpr uint16_t BURST_FRAMES = 90;
constexpr uint16_t LAST_EFFECT_WAIT = 60;
constexpr uint16_t WITHDRAW_WAIT = 30;
constexpr uint32_t WITHDRAW_PULL = 0x2000;      // 0.125 a frame
constexpr uint16_t PHASE_HP = 120;
constexpr uint32_t HIGH_Y = 0x02B00000;         // 688.0
constexpr uint32_t LOW_Y = 0x03A00000;          // 928.0
constexpr uint32_t P2_SPEED = 0x38000;          // 3.5
constexpr uint32_t P2_TARGET_X = 0x07000000;    // 1792.0
constexpr uint16_t HOLD_WAIT = 45;
constexpr uint32_t DART_SPEED = 0x40000;        // 4.0
constexpr uint32_t DART_PULL = 0x4000;          // 0.25 a frame
constexpr uint16_t SWEEP_END_X = 1216;
constexpr uint16_t P2_PAUSE = 20;
constexpr uint16_t FINALE_STATE = 3;
constexpr uint16_t HIT_STOP_FRAMES = 2;
constexpr uint32_t FINALE_PULL = 0x1000;
constexpr uint16_t TINT_SOUND = 0x06E1;
constexpr uint16_t FADE_SOUND = 0x0097;
constexpr uint16_t SETTLE_X = 1248;
constexpr uint16_t PLAYER_STATE_SETTLED = 41;
constexpr uint32_t FINALE_EFFECT_DX = 0x40000;  // 4 px right of the player
constexpr uint32_t FINALE_EFFECT_DY = 0x50000;  // 5 px above
constexpr uint32_t FINALE_EFFECT_X_VEL = 0xFFFF0000;  // -1.0
}  // namespace

VXM_ROUTINE(0x03A5B4, actor_orbiter_setpiece) {
  op_move_w(Fld(1, obj::state), Dn(0));                           // 03A5B4 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                         // 03A5B8 add.w d0,d0
  op_move_w(PcTable(rom::ORBITER_STATE_TABLE, 0), Dn(0));         // 03A5BA move.w $03A5C2(pc,d0.w),d0
  TR_JMP_COMPUTED((rom::ORBITER_STATE_TABLE + tr_sx16(tr_d(0))) & 0xFFFFFF,  // 03A5BE jmp $03A5C2(pc,d0.w)
                  tr_cyc_jmp(EA_PCD8X));
}

// First frame: placed at the top of the view with its part; 181 frames
// later phase one starts with a sound.
VXM_ROUTINE(0x03A5CA, orbiter_intro) {
  op_tst_w(Fld(1, obj::substate));                                // 03A5CA tst.w 4(a1)
  if (!br(CC_NE)) {                                               // 03A5CE bne.s $03A634
    op_move_l(Imm(0x04C00000), Fld(1, obj::x));                   // 03A5D0 move.l #$04C00000,6(a1)
    op_move_l(AbsW(ram::camera_y), Dn(0));                        // 03A5D8 move.l ($B1D6).w,d0
    op_addi_l(0x20000, Dn(0));                                    // 03A5DC addi.l #$20000,d0
    op_move_l(Dn(0), Fld(1, obj::y));                             // 03A5E2 move.l d0,10(a1)
    op_move_b(Imm(0xFF), Fld(1, obj::priority));                  // 03A5E6 move.b #$FF,24(a1)
    op_move_l(Imm(rom::ORBITER_ANIM_FLY), Fld(1, obj::anim_script));  // 03A5EC move.l #$03AED8,34(a1)
    op_move_l(Imm(0x000E0028), Fld(1, obj::box_w));               // 03A5F4 move.l #$000E0028,54(a1)
    op_move_w(Imm(8), Fld(1, obj::contact_damage));               // 03A5FC move.w #8,68(a1)
    op_move_w(Imm(0x7FFF), Fld(1, obj::hp));                      // 03A602 move.w #$7FFF,64(a1)
    op_move_w(Imm(0x00C1), Fld(1, obj::events));                  // 03A608 move.w #$00C1,38(a1)
    op_lea(Disp(1, PART_OFFSET), 2);                              // 03A60E lea 896(a1),a2
    TR_JSR_L(0x03A612, at::obj_clear_a2_keep);                    // 03A612 jsr obj_clear_a2_keep
    op_move_w(Imm(PART_TYPE), Ind(2));                            // 03A618 move.w #87,(a2)
    op_move_l(Imm(rom::ORBITER_PART_ANIM), Fld(2, obj::anim_script));  // 03A61C move.l #$03AF74,34(a2)
    TR_BSR_W(0x03A624, at::orbiter_local_03a64e);                 // 03A624 bsr.w $03A64E
    op_move_w(Imm(INTRO_WAIT), Fld(1, obj::timer));               // 03A628 move.w #180,80(a1)
    op_addq_w(1, Fld(1, obj::substate));                          // 03A62E addq.w #1,4(a1)
    TR_RTS();                                                     // 03A632 rts
  }
  op_subq_w(1, Fld(1, obj::timer));                               // 03A634 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03A638 bpl.s $03A64C
  op_move_w(Imm(PHASE_SOUND), Dn(7));                             // 03A63A move.w #$06A6,d7
  TR_JSR_L(0x03A63E, at::snd_request);                            // 03A63E jsr snd_request
  op_addq_w(1, Fld(1, obj::state));                               // 03A644 addq.w #1,2(a1)
  op_clr_w(Fld(1, obj::substate));                                // 03A648 clr.w 4(a1)
  TR_RTS();                                                       // 03A64C rts
}

VXM_ROUTINE(0x03A69C, orbiter_phase_one) {
  TR_BSR_W(0x03A69C, at::actor_look_at_player);                   // 03A69C bsr.w actor_look_at_player
  TR_BSR_W(0x03A6A0, at::orbiter_local_03ae36);                   // 03A6A0 bsr.w $03AE36
  TR_BSR_S(0x03A6A4, at::orbiter_local_03a64e);                   // 03A6A4 bsr.s $03A64E
  op_tst_w(Fld(1, obj::hp));                                      // 03A6A6 tst.w 64(a1)
  if (!br(CC_MI)) {                                               // 03A6AA bmi.w $03A8D0
    op_move_w(Fld(1, obj::substate), Dn(0));                      // 03A6AE move.w 4(a1),d0
    op_add_w(Dn(0), Dn(0));                                       // 03A6B2 add.w d0,d0
    op_move_w(PcTable(rom::ORBITER_P1_TABLE, 0), Dn(0));          // 03A6B4 move.w $03A6BC(pc,d0.w),d0
    TR_JMP_COMPUTED((rom::ORBITER_P1_TABLE + tr_sx16(tr_d(0))) & 0xFFFFFF,  // 03A6B8 jmp $03A6BC(pc,d0.w)
                    tr_cyc_jmp(EA_PCD8X));
  }
  // Destroyed: harmless and unhurtable, it drifts while it bursts.
  op_andi_b(0xAF, Fld(1, obj::flags));                            // 03A8D0 andi.b #$AF,39(a1)
  op_move_l(Imm(0x7FFF7FFF), Fld(1, obj::damage));                // 03A8D6 move.l #$7FFF7FFF,62(a1)
  op_move_w(Imm(7), Fld(1, obj::substate));                       // 03A8DE move.w #7,4(a1)
  op_clr_w(Fld(1, obj::anim_timer));                              // 03A8E4 clr.w 30(a1)
  op_move_l(Imm(rom::LEAPER_ANIM_HURT), Fld(1, obj::anim_script));  // 03A8E8 move.l #$03AEF4,34(a1)
  op_move_l(Imm(DESTROYED_DRIFT), Fld(1, obj::x_vel));            // 03A8F0 move.l #$1000,14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                   // 03A8F8 clr.l 18(a1)
  op_move_w(Imm(BURST_FRAMES), Fld(1, obj::timer));               // 03A8FC move.w #90,80(a1)
  op_clr_w(Fld(1, obj::hit_flash));                               // 03A902 clr.w 66(a1)
  op_clr_b(Fld(1, obj::palette_override));                        // 03A906 clr.b 25(a1)
  TR_JSR_L(0x03A90A, at::hud_award_points_for_object);            // 03A90A jsr hud_award_points_for_object
  TR_BRA(at::orbiter_p1_death_bursts);                            // 03A910 bra.s $03A916
}

VXM_ROUTINE(0x03A6D2, orbiter_p1_enter) {
  op_move_l(Imm(ENTRY_X), Fld(1, obj::x));                        // 03A6D2 move.l #$04D00000,6(a1)
  op_move_l(Imm(0x02A80000), Fld(1, obj::y));                     // 03A6DA move.l #$02A80000,10(a1)
  op_move_l(Imm(0x48000), Fld(1, obj::x_vel));                    // 03A6E2 move.l #$48000,14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                   // 03A6EA clr.l 18(a1)
  op_clr_b(Fld(1, obj::hidden));                                  // 03A6EE clr.b 28(a1)
  op_ori_b(0x50, Fld(1, obj::flags));                             // 03A6F2 ori.b #$50,39(a1)
  op_move_w(Imm(PHASE_HP), Fld(1, obj::hp));                      // 03A6F8 move.w #120,64(a1)
  op_addq_w(1, Fld(1, obj::substate));                            // 03A6FE addq.w #1,4(a1)
  TR_RTS();                                                       // 03A702 rts
}

VXM_ROUTINE(0x03A70A, orbiter_p1_fly_in) {
  op_cmpi_l(FAR_X, Fld(1, obj::x));                               // 03A70A cmpi.l #$06F00000,6(a1)
  if (br(CC_LT)) TR_RTS();                                        // 03A712 blt.s $03A72E
  op_move_l(Imm(ORBIT_X), Fld(1, orbiter::target_x));             // 03A714 move.l #$06D00000,108(a1)
  op_move_l(Imm(ORBIT_Y), Fld(1, orbiter::target_y));             // 03A71C move.l #$03280000,112(a1)
  op_move_w(Imm(ORBIT_WAIT), Fld(1, obj::timer));                 // 03A724 move.w #90,80(a1)
  op_addq_w(1, Fld(1, obj::substate));                            // 03A72A addq.w #1,4(a1)
  TR_RTS();                                                       // 03A72E rts
}

// Moves across the line to its target at a constant speed, so it circles
// it; once the timer has run out it brakes as soon as the player is to its
// left and within -32..+31 px of its height.
VXM_ROUTINE(0x03A732, orbiter_p1_orbit) {
  op_move_w(Fld(1, orbiter::target_x), Dn(4));                    // 03A732 move.w 108(a1),d4
  op_move_w(Fld(1, orbiter::target_y), Dn(5));                    // 03A736 move.w 112(a1),d5
  op_move_w(Fld(1, obj::x), Dn(6));                               // 03A73A move.w 6(a1),d6
  op_move_w(Fld(1, obj::y), Dn(7));                               // 03A73E move.w 10(a1),d7
  TR_JSR_L(0x03A742, at::math_direction);                         // 03A742 jsr math_direction
  op_subi_w(16, Dn(4));                                           // 03A748 subi.w #16,d4
  op_andi_w(63, Dn(4));                                           // 03A74C andi.w #63,d4
  op_move_w(Imm(ORBIT_SPEED), Dn(5));                             // 03A750 move.w #224,d5
  TR_JSR_L(0x03A754, at::math_velocity_from_direction);           // 03A754 jsr math_velocity_from_direction
  op_asl_l(3, 4);                                                 // 03A75A asl.l #3,d4
  op_asl_l(3, 5);                                                 // 03A75C asl.l #3,d5
  op_move_l(Dn(4), Fld(1, obj::x_vel));                           // 03A75E move.l d4,14(a1)
  op_move_l(Dn(5), Fld(1, obj::y_vel));                           // 03A762 move.l d5,18(a1)
  op_subq_w(1, Fld(1, obj::timer));                               // 03A766 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03A76A bpl.s $03A7AA
  op_clr_w(Fld(1, obj::timer));                                   // 03A76C clr.w 80(a1)
  op_move_w(Fld(1, obj::x), Dn(0));                               // 03A770 move.w 6(a1),d0
  op_cmp_w(AbsW(ram::player_x), Dn(0));                           // 03A774 cmp.w ($C006).w,d0
  if (br(CC_LE)) TR_RTS();                                        // 03A778 ble.s $03A7AA
  op_move_w(AbsW(ram::player_y), Dn(0));                          // 03A77A move.w ($C00A).w,d0
  op_sub_w(Fld(1, obj::y), Dn(0));                                // 03A77E sub.w 10(a1),d0
  op_addi_w(32, Dn(0));                                           // 03A782 addi.w #32,d0
  op_cmpi_w(64, Dn(0));                                           // 03A786 cmpi.w #64,d0
  if (br(CC_CC)) TR_RTS();                                        // 03A78A bcc.s $03A7AA
  op_move_l(Fld(1, obj::x_vel), Dn(0));                           // 03A78C move.l 14(a1),d0
  op_asr_l(3, 0);                                                 // 03A790 asr.l #3,d0
  op_move_l(Dn(0), Fld(1, orbiter::brake_x));                     // 03A792 move.l d0,100(a1)
  op_move_l(Fld(1, obj::y_vel), Dn(0));                           // 03A796 move.l 18(a1),d0
  op_asr_l(3, 0);                                                 // 03A79A asr.l #3,d0
  op_move_l(Dn(0), Fld(1, orbiter::brake_y));                     // 03A79C move.l d0,104(a1)
  op_move_w(Imm(BRAKE_FRAMES), Fld(1, obj::timer));               // 03A7A0 move.w #7,80(a1)
  op_addq_w(1, Fld(1, obj::substate));                            // 03A7A6 addq.w #1,4(a1)
  TR_RTS();                                                       // 03A7AA rts
}

VXM_ROUTINE(0x03A7AC, orbiter_p1_brake) {
  op_move_l(Fld(1, orbiter::brake_x), Dn(0));                     // 03A7AC move.l 100(a1),d0
  op_sub_l(Dn(0), Fld(1, obj::x_vel));                            // 03A7B0 sub.l d0,14(a1)
  op_move_l(Fld(1, orbiter::brake_y), Dn(0));                     // 03A7B4 move.l 104(a1),d0
  op_sub_l(Dn(0), Fld(1, obj::y_vel));                            // 03A7B8 sub.l d0,18(a1)
  op_subq_w(1, Fld(1, obj::timer));                               // 03A7BC subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03A7C0 bpl.s $03A7F6
  op_clr_l(Fld(1, obj::x_vel));                                   // 03A7C2 clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                   // 03A7C6 clr.l 18(a1)
  op_clr_w(Fld(1, obj::anim_timer));                              // 03A7CA clr.w 30(a1)
  op_move_l(Imm(rom::ORBITER_ANIM_FIRE), Fld(1, obj::anim_script));  // 03A7CE move.l #$03AEE6,34(a1)
  op_move_w(Imm(FIRING_PAUSE), Fld(1, obj::timer));               // 03A7D6 move.w #10,80(a1)
  op_move_w(Imm(1), Fld(1, orbiter::volleys_left));               // 03A7DC move.w #1,82(a1)
  op_move_l(Imm(FIRST_SHOT_X_VEL), Fld(1, orbiter::shot_x_vel));  // 03A7E2 move.l #$20000,116(a1)
  op_move_l(Imm(FIRST_SHOT_Y_VEL), Fld(1, orbiter::shot_y_vel));  // 03A7EA move.l #$10000,120(a1)
  op_addq_w(1, Fld(1, obj::substate));                            // 03A7F2 addq.w #1,4(a1)
  TR_RTS();                                                       // 03A7F6 rts
}

// A pair of type-226 shots, one moving down and one up; each volley after
// the first flies twice as fast across and half as steep.
VXM_ROUTINE(0x03A7F8, orbiter_p1_volleys) {
  op_subq_w(1, Fld(1, obj::timer));                               // 03A7F8 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03A7FC bpl.s $03A892
  op_clr_w(Fld(1, obj::timer));                                   // 03A7FE clr.w 80(a1)
  op_lea(AbsW(SEARCH_FROM), 2);                                   // 03A802 lea ($D180).w,a2
  op_move_l(Imm(SEARCH_END), Dn(0));                              // 03A806 move.l #$FFFFE000,d0
  TR_JSR_L(0x03A80C, at::obj_find_free_slot_in_range);            // 03A80C jsr obj_find_free_slot_in_range
  if (!br(CC_CS)) {                                               // 03A812 bcs.s $03A876
    TR_JSR_L(0x03A814, at::obj_clear_a2_keep);                    // 03A814 jsr obj_clear_a2_keep
    op_move_w(Imm(SHOT_TYPE), Ind(2));                            // 03A81A move.w #226,(a2)
    op_move_l(Fld(1, obj::x), Fld(2, obj::x));                    // 03A81E move.l 6(a1),6(a2)
    op_move_l(Fld(1, obj::y), Fld(2, obj::y));                    // 03A824 move.l 10(a1),10(a2)
    op_move_l(Fld(1, orbiter::shot_x_vel), Fld(2, obj::x_vel));   // 03A82A move.l 116(a1),14(a2)
    op_move_l(Fld(1, orbiter::shot_y_vel), Fld(2, obj::y_vel));   // 03A830 move.l 120(a1),18(a2)
    op_clr_w(Fld(2, obj::events));                                // 03A836 clr.w 38(a2)
    op_lea(AbsW(SEARCH_FROM), 2);                                 // 03A83A lea ($D180).w,a2
    op_move_l(Imm(SEARCH_END), Dn(0));                            // 03A83E move.l #$FFFFE000,d0
    TR_JSR_L(0x03A844, at::obj_find_free_slot_in_range);          // 03A844 jsr obj_find_free_slot_in_range
    if (!br(CC_CS)) {                                             // 03A84A bcs.s $03A876
      TR_JSR_L(0x03A84C, at::obj_clear_a2_keep);                  // 03A84C jsr obj_clear_a2_keep
      op_move_w(Imm(SHOT_TYPE), Ind(2));                          // 03A852 move.w #226,(a2)
      op_move_l(Fld(1, obj::x), Fld(2, obj::x));                  // 03A856 move.l 6(a1),6(a2)
      op_move_l(Fld(1, obj::y), Fld(2, obj::y));                  // 03A85C move.l 10(a1),10(a2)
      op_move_l(Fld(1, orbiter::shot_x_vel), Fld(2, obj::x_vel)); // 03A862 move.l 116(a1),14(a2)
      op_move_l(Fld(1, orbiter::shot_y_vel), Dn(0));              // 03A868 move.l 120(a1),d0
      op_neg_l(Dn(0));                                            // 03A86C neg.l d0
      op_move_l(Dn(0), Fld(2, obj::y_vel));                       // 03A86E move.l d0,18(a2)
      op_clr_w(Fld(2, obj::events));                              // 03A872 clr.w 38(a2)
    }
  }
  op_move_l(Fld(1, orbiter::shot_x_vel), Dn(0));                  // 03A876 move.l 116(a1),d0
  op_add_l(Dn(0), Fld(1, orbiter::shot_x_vel));                   // 03A87A add.l d0,116(a1)
  op_move_l(Fld(1, orbiter::shot_y_vel), Dn(0));                  // 03A87E move.l 120(a1),d0
  op_asr_l(1, 0);                                                 // 03A882 asr.l #1,d0
  op_move_l(Dn(0), Fld(1, orbiter::shot_y_vel));                  // 03A884 move.l d0,120(a1)
  op_subq_w(1, Fld(1, orbiter::volleys_left));                    // 03A888 subq.w #1,82(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03A88C bpl.s $03A892
  op_addq_w(1, Fld(1, obj::substate));                            // 03A88E addq.w #1,4(a1)
  TR_RTS();                                                       // 03A892 rts
}

VXM_ROUTINE(0x03A894, orbiter_p1_reset_anim) {
  op_clr_w(Fld(1, obj::anim_timer));                              // 03A894 clr.w 30(a1)
  op_move_l(Imm(rom::ORBITER_ANIM_FLY), Fld(1, obj::anim_script));  // 03A898 move.l #$03AED8,34(a1)
  op_move_w(Imm(BRAKE_FRAMES), Fld(1, obj::timer));               // 03A8A0 move.w #7,80(a1)
  op_addq_w(1, Fld(1, obj::substate));                            // 03A8A6 addq.w #1,4(a1)
  TR_RTS();                                                       // 03A8AA rts
}

// Gives back the eighths the brake took, then orbits again.
VXM_ROUTINE(0x03A8AC, orbiter_p1_resume) {
  op_move_l(Fld(1, orbiter::brake_x), Dn(0));                     // 03A8AC move.l 100(a1),d0
  op_add_l(Dn(0), Fld(1, obj::x_vel));                            // 03A8B0 add.l d0,14(a1)
  op_move_l(Fld(1, orbiter::brake_y), Dn(0));                     // 03A8B4 move.l 104(a1),d0
  op_add_l(Dn(0), Fld(1, obj::y_vel));                            // 03A8B8 add.l d0,18(a1)
  op_subq_w(1, Fld(1, obj::timer));                               // 03A8BC subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03A8C0 bpl.s $03A8CE
  op_move_w(Imm(ORBIT_WAIT), Fld(1, obj::timer));                 // 03A8C2 move.w #90,80(a1)
  op_move_w(Imm(2), Fld(1, obj::substate));                       // 03A8C8 move.w #2,4(a1)
  TR_RTS();                                                       // 03A8CE rts
}

// Motionless effects near it on every other frame.
VXM_ROUTINE(0x03A916, orbiter_p1_death_bursts) {
  op_btst(Imm(0), AbsW(ram::frame_counter_low));                  // 03A916 btst #0,($B001).w
  if (!br(CC_EQ)) {                                               // 03A91C beq.s $03A944
    op_lea(AbsW(SEARCH_FROM), 2);                                 // 03A91E lea ($D180).w,a2
    op_move_l(Imm(SEARCH_END), Dn(0));                            // 03A922 move.l #$FFFFE000,d0
    TR_BSR_W(0x03A928, at::obj_find_free_slot_in_range);          // 03A928 bsr.w obj_find_free_slot_in_range
    if (!br(CC_CS)) {                                             // 03A92C bcs.s $03A944
      op_moveq(15, 6);                                            // 03A92E moveq #15,d6
      op_moveq(31, 7);                                            // 03A930 moveq #31,d7
      TR_BSR_W(0x03A932, at::obj_random_point_near_actor);        // 03A932 bsr.w obj_random_point_near_actor
      op_moveq(0, 2);                                             // 03A936 moveq #0,d2
      op_moveq(0, 3);                                             // 03A938 moveq #0,d3
      op_lea(PcRel(rom::ORBITER_BURST_RECORD), 3);                // 03A93A lea $03A956(pc),a3
      TR_JSR_L(0x03A93E, at::obj_spawn_effect_from_record);       // 03A93E jsr obj_spawn_effect_from_record
    }
  }
  op_subq_w(1, Fld(1, obj::timer));                               // 03A944 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03A948 bpl.s $03A954
  op_move_w(Imm(LAST_EFFECT_WAIT), Fld(1, obj::timer));           // 03A94A move.w #60,80(a1)
  op_addq_w(1, Fld(1, obj::substate));                            // 03A950 addq.w #1,4(a1)
  TR_RTS();                                                       // 03A954 rts
}

// The last effect overwrites the slot 8 slots after the orbiter, whatever it
// holds.
VXM_ROUTINE(0x03A964, orbiter_p1_last_effect) {
  op_subq_w(1, Fld(1, obj::timer));                               // 03A964 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03A968 bpl.s $03A98E
  op_lea(Disp(1, LAST_EFFECT_OFFSET), 2);                         // 03A96A lea 1024(a1),a2
  op_moveq(15, 6);                                                // 03A96E moveq #15,d6
  op_moveq(31, 7);                                                // 03A970 moveq #31,d7
  TR_BSR_W(0x03A972, at::obj_random_point_near_actor);            // 03A972 bsr.w obj_random_point_near_actor
  op_moveq(0, 2);                                                 // 03A976 moveq #0,d2
  op_moveq(0, 3);                                                 // 03A978 moveq #0,d3
  op_lea(PcRel(rom::ORBITER_BURST_RECORD), 3);                    // 03A97A lea $03A956(pc),a3
  TR_JSR_L(0x03A97E, at::obj_spawn_effect_from_record);           // 03A97E jsr obj_spawn_effect_from_record
  op_move_w(Imm(WITHDRAW_WAIT), Fld(1, obj::timer));              // 03A984 move.w #30,80(a1)
  op_addq_w(1, Fld(1, obj::substate));                            // 03A98A addq.w #1,4(a1)
  TR_RTS();                                                       // 03A98E rts
}

VXM_ROUTINE(0x03A990, orbiter_p1_pause) {
  op_subq_w(1, Fld(1, obj::timer));                               // 03A990 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03A994 bpl.s $03A99A
  op_addq_w(1, Fld(1, obj::substate));                            // 03A996 addq.w #1,4(a1)
  TR_RTS();                                                       // 03A99A rts
}

// Drifts left ever faster until x < 1216, then phase two. The long at +18 of
// the slot in A2 is cleared as the local subroutines left A2.
VXM_ROUTINE(0x03A99C, orbiter_p1_withdraw) {
  op_subi_l(WITHDRAW_PULL, Fld(1, obj::x_vel));                   // 03A99C subi.l #$2000,14(a1)
  op_cmpi_w(WITHDRAW_X, Fld(1, obj::x));                          // 03A9A4 cmpi.w #1216,6(a1)
  if (br(CC_GE)) TR_RTS();                                        // 03A9AA bge.s $03A9C2
  op_clr_l(Fld(1, obj::x_vel));                                   // 03A9AC clr.l 14(a1)
  op_clr_l(Disp(2, 18));                                          // 03A9B0 clr.l 18(a2)
  TR_JSR_L(0x03A9B4, at::arena_local_039fbc);                     // 03A9B4 jsr $039FBC
  op_addq_w(1, Fld(1, obj::state));                               // 03A9BA addq.w #1,2(a1)
  op_clr_w(Fld(1, obj::substate));                                // 03A9BE clr.w 4(a1)
  TR_RTS();                                                       // 03A9C2 rts
}

VXM_ROUTINE(0x03A9C4, orbiter_phase_two) {
  TR_BSR_W(0x03A9C4, at::arena_local_03a020);                     // 03A9C4 bsr.w $03A020
  TR_BSR_W(0x03A9C8, at::actor_look_at_player);                   // 03A9C8 bsr.w actor_look_at_player
  TR_BSR_W(0x03A9CC, at::orbiter_local_03ae36);                   // 03A9CC bsr.w $03AE36
  op_tst_w(Fld(1, obj::hp));                                      // 03A9D0 tst.w 64(a1)
  if (!br(CC_MI)) {                                               // 03A9D4 bmi.w $03AB60
    op_move_w(Fld(1, obj::substate), Dn(0));                      // 03A9D8 move.w 4(a1),d0
    op_add_w(Dn(0), Dn(0));                                       // 03A9DC add.w d0,d0
    op_move_w(PcTable(rom::ORBITER_P2_TABLE, 0), Dn(0));          // 03A9DE move.w $03A9E6(pc,d0.w),d0
    TR_JMP_COMPUTED((rom::ORBITER_P2_TABLE + tr_sx16(tr_d(0))) & 0xFFFFFF,  // 03A9E2 jmp $03A9E6(pc,d0.w)
                    tr_cyc_jmp(EA_PCD8X));
  }
  // Destroyed: only moved by velocity from now on; the finale starts next
  // frame.
  op_move_w(Imm(0x0001), Fld(1, obj::events));                    // 03AB60 move.w #1,38(a1)
  op_move_l(Imm(0x7FFF7FFF), Fld(1, obj::damage));                // 03AB66 move.l #$7FFF7FFF,62(a1)
  op_move_w(Imm(FINALE_STATE), Fld(1, obj::state));               // 03AB6E move.w #3,2(a1)
  op_clr_w(Fld(1, obj::substate));                                // 03AB74 clr.w 4(a1)
  op_clr_w(Fld(1, obj::anim_timer));                              // 03AB78 clr.w 30(a1)
  op_move_l(Imm(rom::LEAPER_ANIM_HURT), Fld(1, obj::anim_script));  // 03AB7C move.l #$03AEF4,34(a1)
  op_move_l(Imm(DESTROYED_DRIFT), Fld(1, obj::x_vel));            // 03AB84 move.l #$1000,14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                   // 03AB8C clr.l 18(a1)
  op_clr_w(Fld(1, obj::hit_flash));                               // 03AB90 clr.w 66(a1)
  op_clr_b(Fld(1, obj::palette_override));                        // 03AB94 clr.b 25(a1)
  TR_JSR_L(0x03AB98, at::hud_award_points_for_object);            // 03AB98 jsr hud_award_points_for_object
  TR_BSR_W(0x03AB9E, at::arena_local_03a05c);                     // 03AB9E bsr.w $03A05C
  TR_RTS();                                                       // 03ABA2 rts
}

VXM_ROUTINE(0x03A9F4, orbiter_p2_enter) {
  op_clr_b(Fld(1, obj::hidden));                                  // 03A9F4 clr.b 28(a1)
  op_ori_b(0x50, Fld(1, obj::flags));                             // 03A9F8 ori.b #$50,39(a1)
  op_clr_w(Fld(1, obj::damage));                                  // 03A9FE clr.w 62(a1)
  op_move_w(Imm(PHASE_HP), Fld(1, obj::hp));                      // 03AA02 move.w #120,64(a1)
  op_addq_w(1, Fld(1, obj::substate));                            // 03AA08 addq.w #1,4(a1)
  TR_RTS();                                                       // 03AA0C rts
}

// From x 1232, high when the player is below 808, else low.
VXM_ROUTINE(0x03AA14, orbiter_p2_place) {
  op_clr_w(Fld(1, obj::damage));                                  // 03AA14 clr.w 62(a1)
  op_move_l(Imm(ENTRY_X), Fld(1, obj::x));                        // 03AA18 move.l #$04D00000,6(a1)
  op_cmpi_l(ORBIT_Y, AbsW(ram::player_y));                        // 03AA20 cmpi.l #$03280000,($C00A).w
  if (!br(CC_LE)) {                                               // 03AA28 ble.s $03AA34
    op_move_l(Imm(HIGH_Y), Fld(1, obj::y));                       // 03AA2A move.l #$02B00000,10(a1)
    bra();                                                        // 03AA32 bra.s $03AA3C
  } else {
    op_move_l(Imm(LOW_Y), Fld(1, obj::y));                        // 03AA34 move.l #$03A00000,10(a1)
  }
  op_clr_w(Fld(1, obj::anim_timer));                              // 03AA3C clr.w 30(a1)
  op_move_l(Imm(rom::LEAPER_ANIM_AIR), Fld(1, obj::anim_script));  // 03AA40 move.l #$03AEC2,34(a1)
  op_move_l(Imm(P2_SPEED), Fld(1, obj::x_vel));                   // 03AA48 move.l #$38000,14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                   // 03AA50 clr.l 18(a1)
  op_addq_w(1, Fld(1, obj::substate));                            // 03AA54 addq.w #1,4(a1)
  TR_RTS();                                                       // 03AA58 rts
}

VXM_ROUTINE(0x03AA5A, orbiter_p2_fly_in) {
  TR_BSR_W(0x03AA5A, at::actor_sound_while_visible);              // 03AA5A bsr.w actor_sound_while_visible
  op_clr_w(Fld(1, obj::damage));                                  // 03AA5E clr.w 62(a1)
  op_cmpi_l(FAR_X, Fld(1, obj::x));                               // 03AA62 cmpi.l #$06F00000,6(a1)
  if (br(CC_LE)) TR_RTS();                                        // 03AA6A ble.s $03AA90
  op_move_l(Imm(P2_TARGET_X), Fld(1, orbiter::target_x));         // 03AA6C move.l #$07000000,108(a1)
  op_move_l(AbsW(ram::player_y), Fld(1, orbiter::target_y));      // 03AA74 move.l ($C00A).w,112(a1)
  op_clr_w(Fld(1, obj::anim_timer));                              // 03AA7A clr.w 30(a1)
  op_move_l(Imm(rom::ORBITER_ANIM_FLY), Fld(1, obj::anim_script));  // 03AA7E move.l #$03AED8,34(a1)
  op_move_w(Imm(HOLD_WAIT), Fld(1, obj::timer));                  // 03AA86 move.w #45,80(a1)
  op_addq_w(1, Fld(1, obj::substate));                            // 03AA8C addq.w #1,4(a1)
  TR_RTS();                                                       // 03AA90 rts
}

// Holds until the player is to its left and within -8..+7 px of its height,
// then darts right.
VXM_ROUTINE(0x03AA94, orbiter_p2_hold) {
  TR_BSR_W(0x03AA94, at::orbiter_local_03a64e);                   // 03AA94 bsr.w $03A64E
  op_move_l(Imm(0x000F0000), Dn(4));                              // 03AA98 move.l #$000F0000,d4
  op_move_l(Imm(0x00180000), Dn(5));                              // 03AA9E move.l #$00180000,d5
  op_move_l(Imm(0x00001000), Dn(6));                              // 03AAA4 move.l #$1000,d6
  op_move_l(Imm(0x00002000), Dn(7));                              // 03AAAA move.l #$2000,d7
  TR_BSR_W(0x03AAB0, at::orbiter_local_03ade0);                   // 03AAB0 bsr.w $03ADE0
  op_move_l(AbsW(ram::player_y), Fld(1, orbiter::target_y));      // 03AAB4 move.l ($C00A).w,112(a1)
  op_subq_w(1, Fld(1, obj::timer));                               // 03AABA subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03AABE bpl.s $03AAFA
  op_clr_w(Fld(1, obj::timer));                                   // 03AAC0 clr.w 80(a1)
  op_move_w(AbsW(ram::player_x), Dn(0));                          // 03AAC4 move.w ($C006).w,d0
  op_cmp_w(Fld(1, obj::x), Dn(0));                                // 03AAC8 cmp.w 6(a1),d0
  if (br(CC_GE)) TR_RTS();                                        // 03AACC bge.s $03AAFA
  op_move_w(AbsW(ram::player_y), Dn(0));                          // 03AACE move.w ($C00A).w,d0
  op_sub_w(Fld(1, obj::y), Dn(0));                                // 03AAD2 sub.w 10(a1),d0
  op_addq_w(8, Dn(0));                                            // 03AAD6 addq.w #8,d0
  op_cmpi_w(16, Dn(0));                                           // 03AAD8 cmpi.w #16,d0
  if (br(CC_CC)) TR_RTS();                                        // 03AADC bcc.s $03AAFA
  op_clr_w(Fld(1, obj::anim_timer));                              // 03AADE clr.w 30(a1)
  op_move_l(Imm(rom::ORBITER_ANIM_FIRE), Fld(1, obj::anim_script));  // 03AAE2 move.l #$03AEE6,34(a1)
  op_move_l(Imm(DART_SPEED), Fld(1, obj::x_vel));                 // 03AAEA move.l #$40000,14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                   // 03AAF2 clr.l 18(a1)
  op_addq_w(1, Fld(1, obj::substate));                            // 03AAF6 addq.w #1,4(a1)
  TR_RTS();                                                       // 03AAFA rts
}

VXM_ROUTINE(0x03AAFC, orbiter_p2_recoil) {
  TR_BSR_W(0x03AAFC, at::orbiter_local_03a64e);                   // 03AAFC bsr.w $03A64E
  op_subi_l(DART_PULL, Fld(1, obj::x_vel));                       // 03AB00 subi.l #$4000,14(a1)
  op_tst_w(Fld(1, obj::x_vel));                                   // 03AB08 tst.w 14(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03AB0C bpl.s $03AB1E
  op_clr_w(Fld(1, obj::anim_timer));                              // 03AB0E clr.w 30(a1)
  op_move_l(Imm(rom::LEAPER_ANIM_AIR), Fld(1, obj::anim_script));  // 03AB12 move.l #$03AEC2,34(a1)
  op_addq_w(1, Fld(1, obj::substate));                            // 03AB1A addq.w #1,4(a1)
  TR_RTS();                                                       // 03AB1E rts
}

VXM_ROUTINE(0x03AB20, orbiter_p2_sweep) {
  TR_BSR_W(0x03AB20, at::actor_sound_while_visible);              // 03AB20 bsr.w actor_sound_while_visible
  op_clr_w(Fld(1, obj::damage));                                  // 03AB24 clr.w 62(a1)
  op_subi_l(DART_PULL, Fld(1, obj::x_vel));                       // 03AB28 subi.l #$4000,14(a1)
  op_cmpi_w(SWEEP_END_X, Fld(1, obj::x));                         // 03AB30 cmpi.w #1216,6(a1)
  if (br(CC_GT)) TR_RTS();                                        // 03AB36 bgt.s $03AB4A
  op_clr_l(Fld(1, obj::x_vel));                                   // 03AB38 clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                   // 03AB3C clr.l 18(a1)
  op_move_w(Imm(P2_PAUSE), Fld(1, obj::timer));                   // 03AB40 move.w #20,80(a1)
  op_addq_w(1, Fld(1, obj::substate));                            // 03AB46 addq.w #1,4(a1)
  TR_RTS();                                                       // 03AB4A rts
}

VXM_ROUTINE(0x03AB4E, orbiter_p2_pause) {
  op_clr_w(Fld(1, obj::damage));                                  // 03AB4E clr.w 62(a1)
  op_subq_w(1, Fld(1, obj::timer));                               // 03AB52 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03AB56 bpl.s $03AB5E
  op_move_w(Imm(1), Fld(1, obj::substate));                       // 03AB58 move.w #1,4(a1)
  TR_RTS();                                                       // 03AB5E rts
}

VXM_ROUTINE(0x03ABA4, orbiter_finale) {
  op_move_w(Fld(1, obj::substate), Dn(0));                        // 03ABA4 move.w 4(a1),d0
  op_add_w(Dn(0), Dn(0));                                         // 03ABA8 add.w d0,d0
  op_move_w(PcTable(rom::ORBITER_FINALE_TABLE, 0), Dn(0));        // 03ABAA move.w $03ABB2(pc,d0.w),d0
  TR_JMP_COMPUTED((rom::ORBITER_FINALE_TABLE + tr_sx16(tr_d(0))) & 0xFFFFFF,  // 03ABAE jmp $03ABB2(pc,d0.w)
                  tr_cyc_jmp(EA_PCD8X));
}

// Line 1 from ROM, lines 2-3 and colour 0 tinted red, a palette script,
// and a last sound that ends the frame.
VXM_ROUTINE(0x03ABBE, orbiter_finale_tint) {
  op_move_w(Imm(HIT_STOP_FRAMES), AbsW(ram::attack_hit_stop));    // 03ABBE move.w #2,($B05C).w
  op_subi_l(FINALE_PULL, Fld(1, obj::x_vel));                     // 03ABC4 subi.l #$1000,14(a1)
  TR_BSR_W(0x03ABCC, at::orbiter_local_03ac3c);                   // 03ABCC bsr.w $03AC3C
  op_lea(AbsL(rom::LEAPER_PALETTE_LINE1), 2);                     // 03ABD0 lea $073274,a2
  op_lea(AbsW(ram::palette_target + 0x20), 3);                    // 03ABD6 lea ($F2E0).w,a3
  op_moveq(7, 1);                                                 // 03ABDA moveq #7,d1
  do {
    op_move_l(PostInc(2), PostInc(3));                            // 03ABDC move.l (a2)+,(a3)+
  } while (op_dbf(1));                                            // 03ABDE dbf d1,$03ABDC
  op_moveq(15, 1);                                                // 03ABE2 moveq #15,d1
  do {
    op_ori_l(0x000E000E, PostInc(3));                             // 03ABE4 ori.l #$000E000E,(a3)+
  } while (op_dbf(1));                                            // 03ABEA dbf d1,$03ABE4
  op_ori_w(0x000E, AbsW(ram::palette_target));                    // 03ABEE ori.w #$000E,($F2C0).w
  TR_BSR_W(0x03ABF4, at::actor_start_palette_script);             // 03ABF4 bsr.w actor_start_palette_script
  op_addq_w(1, Fld(1, obj::substate));                            // 03ABF8 addq.w #1,4(a1)
  op_move_w(Imm(TINT_SOUND), Dn(7));                              // 03ABFC move.w #$06E1,d7
  TR_JMP_L(at::snd_request);                                      // 03AC00 jmp snd_request
}

VXM_ROUTINE(0x03AC0A, orbiter_finale_wait_tint) {
  op_move_w(Imm(HIT_STOP_FRAMES), AbsW(ram::attack_hit_stop));    // 03AC0A move.w #2,($B05C).w
  op_subi_l(FINALE_PULL, Fld(1, obj::x_vel));                     // 03AC10 subi.l #$1000,14(a1)
  TR_BSR_W(0x03AC18, at::orbiter_local_03ac3c);                   // 03AC18 bsr.w $03AC3C
  op_movea_l(Fld(1, orbiter::palette_script), 2);                 // 03AC1C movea.l 86(a1),a2
  op_tst_b(Disp(2, 1));                                           // 03AC20 tst.b 1(a2)
  if (br(CC_NE)) TR_RTS();                                        // 03AC24 bne.s $03AC3A
  op_move_w(Imm(FADE_SOUND), Dn(7));                              // 03AC26 move.w #$0097,d7
  TR_JSR_L(0x03AC2A, at::snd_request);                            // 03AC2A jsr snd_request
  op_move_w(Imm(P2_PAUSE), Fld(1, obj::timer));                   // 03AC30 move.w #20,80(a1)
  op_addq_w(1, Fld(1, obj::substate));                            // 03AC36 addq.w #1,4(a1)
  TR_RTS();                                                       // 03AC3A rts
}

VXM_ROUTINE(0x03AC80, orbiter_finale_repaint) {
  op_move_w(Imm(HIT_STOP_FRAMES), AbsW(ram::attack_hit_stop));    // 03AC80 move.w #2,($B05C).w
  op_subi_l(FINALE_PULL, Fld(1, obj::x_vel));                     // 03AC86 subi.l #$1000,14(a1)
  TR_BSR_W(0x03AC8E, at::orbiter_local_03ac3c);                   // 03AC8E bsr.w $03AC3C
  op_subq_w(1, Fld(1, obj::timer));                               // 03AC92 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03AC96 bpl.s $03ACC2
  op_lea(AbsW(ram::palette_target + 0x40), 2);                    // 03AC98 lea ($F300).w,a2
  op_lea(AbsL(rom::LEAPER_PALETTE_LINE2), 3);                     // 03AC9C lea $0B78E6,a3
  op_moveq(15, 7);                                                // 03ACA2 moveq #15,d7
  TR_BSR_S(0x03ACA4, at::orbiter_local_03acc4);                   // 03ACA4 bsr.s $03ACC4
  op_lea(AbsW(ram::palette_target + 0x60), 2);                    // 03ACA6 lea ($F320).w,a2
  op_lea(AbsL(rom::ORBITER_FINALE_COLOURS), 3);                   // 03ACAA lea $0C8AAC,a3
  op_moveq(15, 7);                                                // 03ACB0 moveq #15,d7
  TR_BSR_W(0x03ACB2, at::orbiter_local_03acc4);                   // 03ACB2 bsr.w $03ACC4
  op_clr_w(AbsW(ram::palette_target));                            // 03ACB6 clr.w ($F2C0).w
  TR_BSR_W(0x03ACBA, at::actor_start_palette_script);             // 03ACBA bsr.w actor_start_palette_script
  op_addq_w(1, Fld(1, obj::substate));                            // 03ACBE addq.w #1,4(a1)
  TR_RTS();                                                       // 03ACC2 rts
}

VXM_ROUTINE(0x03ACF8, orbiter_finale_wait_repaint) {
  op_move_w(Imm(HIT_STOP_FRAMES), AbsW(ram::attack_hit_stop));    // 03ACF8 move.w #2,($B05C).w
  op_subi_l(FINALE_PULL, Fld(1, obj::x_vel));                     // 03ACFE subi.l #$1000,14(a1)
  TR_BSR_W(0x03AD06, at::orbiter_local_03ac3c);                   // 03AD06 bsr.w $03AC3C
  op_movea_l(Fld(1, orbiter::palette_script), 2);                 // 03AD0A movea.l 86(a1),a2
  op_tst_b(Disp(2, 1));                                           // 03AD0E tst.b 1(a2)
  if (br(CC_NE)) TR_RTS();                                        // 03AD12 bne.s $03AD18
  op_addq_w(1, Fld(1, obj::substate));                            // 03AD14 addq.w #1,4(a1)
  TR_RTS();                                                       // 03AD18 rts
}

// At or left of x 1248 it stops, hides and starts its last palette script;
// a player standing idle in state 41 gets a small effect beside it.
VXM_ROUTINE(0x03AD1A, orbiter_finale_settle) {
  op_move_w(Imm(HIT_STOP_FRAMES), AbsW(ram::attack_hit_stop));    // 03AD1A move.w #2,($B05C).w
  op_subi_l(FINALE_PULL, Fld(1, obj::x_vel));                     // 03AD20 subi.l #$1000,14(a1)
  TR_BSR_W(0x03AD28, at::orbiter_local_03ac3c);                   // 03AD28 bsr.w $03AC3C
  op_cmpi_w(SETTLE_X, Fld(1, obj::x));                            // 03AD2C cmpi.w #1248,6(a1)
  if (br(CC_GT)) TR_RTS();                                        // 03AD32 bgt.s $03ADA4
  op_clr_l(Fld(1, obj::x_vel));                                   // 03AD34 clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                   // 03AD38 clr.l 18(a1)
  op_clr_w(Fld(1, obj::events));                                  // 03AD3C clr.w 38(a1)
  op_move_b(Imm(1), Fld(1, obj::hidden));                         // 03AD40 move.b #1,28(a1)
  op_move_l(An(1), PreDec(7));                                    // 03AD46 move.l a1,-(a7)
  op_lea(AbsL(rom::ORBITER_SETTLE_SCRIPT), 1);                    // 03AD48 lea $03B000,a1
  TR_JSR_L(0x03AD4E, at::pal_start_script);                       // 03AD4E jsr pal_start_script
  op_movea_l(PostInc(7), 1);                                      // 03AD54 movea.l (a7)+,a1
  op_move_l(An(0), Fld(1, orbiter::palette_script));              // 03AD56 move.l a0,86(a1)
  op_tst_b(AbsW(ram::pad_held));                                  // 03AD5A tst.b ($B070).w
  if (!br(CC_NE)) {                                               // 03AD5E bne.s $03ADA0
    op_cmpi_w(PLAYER_STATE_SETTLED, AbsW(ram::player_state));     // 03AD60 cmpi.w #41,($C002).w
    if (!br(CC_NE)) {                                             // 03AD66 bne.s $03ADA0
      op_lea(AbsW(SEARCH_FROM), 2);                               // 03AD68 lea ($D180).w,a2
      op_move_l(Imm(SEARCH_END), Dn(0));                          // 03AD6C move.l #$FFFFE000,d0
      TR_JSR_L(0x03AD72, at::obj_find_free_slot_in_range);        // 03AD72 jsr obj_find_free_slot_in_range
      if (!br(CC_CS)) {                                           // 03AD78 bcs.s $03ADA0
        op_move_l(AbsW(ram::player_x), Dn(0));                    // 03AD7A move.l ($C006).w,d0
        op_addi_l(FINALE_EFFECT_DX, Dn(0));                       // 03AD7E addi.l #$40000,d0
        op_move_l(AbsW(ram::player_y), Dn(1));                    // 03AD84 move.l ($C00A).w,d1
        op_subi_l(FINALE_EFFECT_DY, Dn(1));                       // 03AD88 subi.l #$50000,d1
        op_move_l(Imm(FINALE_EFFECT_X_VEL), Dn(2));               // 03AD8E move.l #$FFFF0000,d2
        op_moveq(0, 3);                                           // 03AD94 moveq #0,d3
        op_lea(PcRel(rom::ORBITER_FINALE_RECORD), 3);             // 03AD96 lea $03ADA6(pc),a3
        TR_JSR_L(0x03AD9A, at::obj_spawn_effect_from_record);     // 03AD9A jsr obj_spawn_effect_from_record
      }
    }
  }
  op_addq_w(1, Fld(1, obj::substate));                            // 03ADA0 addq.w #1,4(a1)
  TR_RTS();                                                       // 03ADA4 rts
}

// Once the last script has ended the orbiter's slot is freed and the slot
// $FFC480 becomes a hidden type-284 object.
VXM_ROUTINE(0x03ADB4, orbiter_finale_end) {
  op_movea_l(Fld(1, orbiter::palette_script), 2);                 // 03ADB4 movea.l 86(a1),a2
  op_tst_b(Disp(2, 1));                                           // 03ADB8 tst.b 1(a2)
  if (br(CC_NE)) TR_RTS();                                        // 03ADBC bne.s $03ADDE
  TR_JSR_L(0x03ADBE, at::obj_delete);                             // 03ADBE jsr obj_delete
  op_lea(AbsW(ram::segmented_head_slot), 2);                      // 03ADC4 lea ($C480).w,a2
  op_move_w(Imm(LEFTOVER_TYPE), Ind(2));                          // 03ADC8 move.w #284,(a2)
  op_clr_l(Fld(2, obj::state));                                   // 03ADCC clr.l 2(a2)
  op_clr_w(Fld(2, obj::events));                                  // 03ADD0 clr.w 38(a2)
  op_move_b(Imm(1), Fld(2, obj::hidden));                         // 03ADD4 move.b #1,28(a2)
  op_clr_w(AbsW(ram::player_special_flag));                       // 03ADDA clr.w ($B180).w
  TR_RTS();                                                       // 03ADDE rts
}
