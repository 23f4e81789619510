// The sinking drifter and the swooper, two flyers with one look (frame 297,
// animation $0279DA, 16 hit points scaled, box 16 x 8, contact damage 8),
// and the removal of every swooper at once.
#include "game/actors/actors6/enemies_common.h"

namespace {
constexpr uint16_t SWOOPER_TYPE = 125;
constexpr uint32_t DRIFT_MOVE = 0x0277D2, DRIFT_WAIT = 0x027836, DRIFT_SINK = 0x02785E, DRIFT_WAVE = 0x02788E;
constexpr uint32_t SWOOP_SETUP = 0x02791C, SWOOP_FLYING = 0x027966, SWOOP_DESTROYED = 0x027ABC;
constexpr uint32_t PHASE_WAIT = 0x027994, PHASE_SWOOP = 0x0279E8, PHASE_HOVER = 0x027A44, PHASE_RISE = 0x027A88,
                   PHASE_PAUSE = 0x027AA8;
constexpr int32_t DRIFT_LINE = 352;
}  // namespace

// ---- Sinking drifter -----------------------------------------------------------

VXM_ROUTINE(0x0277BA, actor_sink_and_drift_0277ba) {
  // 0277BA move.w 2(a1),d0 / 0277BE add.w d0,d0 / 0277C0 move.w $0277C8(pc,d0.w),d0 / 0277C4 jmp
  const uint32_t at = enemy_field_jump(obj::state, rom::DRIFTER_STATE_TABLE,
                                       {DRIFT_MOVE, DRIFT_WAIT, DRIFT_SINK, DRIFT_WAVE});
  if (at == 0) return;
  if (at == DRIFT_WAIT) goto wait;
  if (at == DRIFT_SINK) goto sink;
  if (at == DRIFT_WAVE) goto wave;

  // State 0: into a free slot among the top eleven. The search count is D0
  // as the dispatch left it (the table word), not D7.
  op_move_w(Imm(16), Dn(7));                                           // 0277D2 move.w #16,d7
  TR_JSR_L(0x0277D6, at::obj_find_free_slot_top);                      // 0277D6 jsr obj_find_free_slot_top
  // None free: the search's A2 is an occupied slot; nothing is taken and
  // the drifter tries again next frame.
  if (br(CC_CS)) TR_RTS();                                             // (added) bcs.s: no free slot
  TR_JSR_L(0x0277DC, at::obj_clear_slot_a2);                           // 0277DC jsr obj_clear_slot_a2
  op_move_w(Ind(1), Ind(2));                                           // 0277E2 move.w (a1),(a2)
  op_move_w(Fld(1, obj::x), Fld(2, obj::x));                           // 0277E4 move.w 6(a1),6(a2)
  op_move_w(Fld(1, obj::y), Fld(2, obj::y));                           // 0277EA move.w 10(a1),10(a2)
  TR_JSR_L(0x0277F0, at::obj_clear_slot_a1);                           // 0277F0 jsr obj_clear_slot_a1
  op_ori_w(0x00D1, Fld(2, obj::events));                               // 0277F6 ori.w #$00D1,38(a2)
  op_move_w(Imm(16), AbsW(ram::scaled_hit_points));                    // 0277FC move.w #16,($B178).w
  TR_JSR_L(0x027802, at::util_scale_hit_points);                       // 027802 jsr util_scale_hit_points
  op_move_w(AbsW(ram::scaled_hit_points), Fld(2, obj::hp));            // 027808 move.w ($B178).w,64(a2)
  op_clr_w(Fld(2, obj::damage));                                       // 02780E clr.w 62(a2)
  op_move_w(Imm(16), Fld(2, obj::box_w));                              // 027812 move.w #16,54(a2)
  op_move_w(Imm(8), Fld(2, obj::box_h));                               // 027818 move.w #8,56(a2)
  op_move_w(Imm(8), Fld(2, obj::contact_damage));                      // 02781E move.w #8,68(a2)
  op_move_w(Imm(297), Fld(2, obj::frame));                             // 027824 move.w #297,22(a2)
  op_addq_w(1, Fld(2, obj::state));                                    // 02782A addq.w #1,2(a2)
  TR_RTS();                                                            // 02782E rts

wait:
  op_tst_w(Fld(1, obj::hp));                                           // 027836 tst.w 64(a1)
  if (!br(CC_PL)) {                                                    // 02783A bpl.s $027844
    op_move_w(Imm(4), Fld(1, obj::state));                             // 02783C move.w #4,2(a1)
    TR_RTS();                                                          // 027842 rts
  }
  TR_JSR_L(0x027844, at::math_direction_to_player);                    // 027844 jsr math_direction_to_player
  op_subi_w(176, Dn(6));                                               // 02784A subi.w #176,d6
  if (br(CC_PL)) TR_RTS();                                             // 02784E bpl.s $02785C / 02785C rts
  op_move_l(Imm(rom::SWOOPER_ANIM), Fld(1, obj::anim_script));         // 027850 move.l #$0279DA,34(a1)
  op_addq_w(1, Fld(1, obj::state));                                    // 027858 addq.w #1,2(a1)
  TR_RTS();                                                            // 02785C rts

sink:
  op_tst_w(Fld(1, obj::hp));                                           // 02785E tst.w 64(a1)
  if (!br(CC_PL)) {                                                    // 027862 bpl.s $02786C
    op_move_w(Imm(4), Fld(1, obj::state));                             // 027864 move.w #4,2(a1)
    TR_RTS();                                                          // 02786A rts
  }
  op_move_l(Imm(0x00020000), Fld(1, obj::y_vel));                      // 02786C move.l #$20000,18(a1)
  op_cmpi_w(DRIFT_LINE, Fld(1, obj::y));                               // 027874 cmpi.w #352,10(a1)
  if (br(CC_MI)) TR_RTS();                                             // 02787A bmi.s $02788C / 02788C rts
  op_move_l(Imm(0xFFFF0000), Fld(1, obj::x_vel));                      // 02787C move.l #$FFFF0000,14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                        // 027884 clr.l 18(a1)
  op_addq_w(1, Fld(1, obj::state));                                    // 027888 addq.w #1,2(a1)
  TR_RTS();                                                            // 02788C rts

wave:
  op_tst_w(Fld(1, obj::hp));                                           // 02788E tst.w 64(a1)
  if (!br(CC_PL)) {                                                    // 027892 bpl.s $0278A4
    op_addq_w(1, Fld(1, obj::state));                                  // 027894 addq.w #1,2(a1)
    op_move_w(Imm(0x043F), Dn(7));                                     // 027898 move.w #$043F,d7
    TR_JSR_L(0x02789C, at::snd_request);                               // 02789C jsr snd_request
    TR_RTS();                                                          // 0278A2 rts
  }
  op_move_w(Fld(1, obj::timer), Dn(7));                                // 0278A4 move.w 80(a1),d7
  op_addq_w(2, Fld(1, obj::timer));                                    // 0278A8 addq.w #2,80(a1)
  TR_JSR_L(0x0278AC, at::math_wave);                                   // 0278AC jsr math_wave
  op_ext_w(7);                                                         // 0278B2 ext.w d7
  op_asr_w(2, 7);                                                      // 0278B4 asr.w #2,d7
  op_addi_w(DRIFT_LINE, Dn(7));                                        // 0278B6 addi.w #352,d7
  op_move_w(Dn(7), Fld(1, obj::y));                                    // 0278BA move.w d7,10(a1)
  op_move_l(Imm(0xFFFF8000), Fld(1, obj::x_vel));                      // 0278BE move.l #$FFFF8000,14(a1)
  TR_RTS();                                                            // 0278C6 rts
}

// ---- Swooper ----------------------------------------------------------------------

VXM_ROUTINE(0x0278F8, actor_swooper_0278f8) {
  uint32_t at = 0;
  // The priority follows the player's, destroyed or not.
  op_move_b(Imm(0xFF), Fld(1, obj::priority));                         // 0278F8 move.b #$FF,24(a1)
  op_tst_b(AbsW(ram::player_priority));                                // 0278FE tst.b ($C018).w
  if (!br(CC_NE)) op_clr_b(Fld(1, obj::priority));                     // 027902 bne.s $027908 / 027904 clr.b 24(a1)
  // 027908 move.w 2(a1),d0 / 02790C add.w d0,d0 / 02790E move.w $027916(pc,d0.w),d0 / 027912 jmp
  at = enemy_field_jump(obj::state, rom::SWOOPER_STATE_TABLE, {SWOOP_SETUP, SWOOP_FLYING, SWOOP_DESTROYED});
  if (at == 0) return;
  if (at == SWOOP_FLYING) goto flying;
  if (at == SWOOP_DESTROYED) goto destroyed;

  // State 0: the same slot becomes type 125 at its whole-pixel position.
  op_movea_l(An(1), 2);                                                // 02791C movea.l a1,a2
  op_move_w(Fld(1, obj::x), Dn(2));                                    // 02791E move.w 6(a1),d2
  op_move_w(Fld(1, obj::y), Dn(3));                                    // 027922 move.w 10(a1),d3
  op_move_l(Imm(0x033100D1), Dn(1));                                   // 027926 move.l #$033100D1,d1
  op_move_l(Imm((SWOOPER_TYPE << 16) | 297), Dn(0));                   // 02792C move.l #$007D0129,d0
  TR_JSR_L(0x027932, at::obj_init_from_registers);                     // 027932 jsr obj_init_from_registers
  op_addq_w(1, Fld(1, obj::state));                                    // 027938 addq.w #1,2(a1)
  op_move_w(Imm(16), AbsW(ram::scaled_hit_points));                    // 02793C move.w #16,($B178).w
  TR_JSR_L(0x027942, at::util_scale_hit_points);                       // 027942 jsr util_scale_hit_points
  op_move_w(AbsW(ram::scaled_hit_points), Fld(1, obj::hp));            // 027948 move.w ($B178).w,64(a1)
  op_clr_w(Fld(1, obj::damage));                                       // 02794E clr.w 62(a1)
  op_move_w(Imm(16), Fld(1, obj::box_w));                              // 027952 move.w #16,54(a1)
  op_move_w(Imm(8), Fld(1, obj::box_h));                               // 027958 move.w #8,56(a1)
  op_move_w(Imm(8), Fld(1, obj::contact_damage));                      // 02795E move.w #8,68(a1)
  TR_RTS();                                                            // 027964 rts

flying:
  op_tst_w(Fld(1, obj::hp));                                           // 027966 tst.w 64(a1)
  if (!br(CC_PL)) {                                                    // 02796A bpl.s $02797C
    op_addq_w(1, Fld(1, obj::state));                                  // 02796C addq.w #1,2(a1)
    op_move_w(Imm(0x043F), Dn(7));                                     // 027970 move.w #$043F,d7
    TR_JSR_L(0x027974, at::snd_request);                               // 027974 jsr snd_request
    TR_RTS();                                                          // 02797A rts
  }
  // 02797C move.w 4(a1),d0 / 027980 add.w d0,d0 / 027982 move.w $02798A(pc,d0.w),d0 / 027986 jmp
  at = enemy_field_jump(obj::substate, rom::SWOOPER_PHASE_TABLE,
                        {PHASE_WAIT, PHASE_SWOOP, PHASE_HOVER, PHASE_RISE, PHASE_PAUSE});
  if (at == 0) return;
  if (at == PHASE_SWOOP) goto swoop;
  if (at == PHASE_HOVER) goto hover;
  if (at == PHASE_RISE) goto rise;
  if (at == PHASE_PAUSE) goto pause;

  // Phase 0: wait for the player within 80 px horizontally.
  TR_JSR_L(0x027994, at::math_direction_to_player);                    // 027994 jsr math_direction_to_player
  op_cmpi_w(80, Dn(6));                                                // 02799A cmpi.w #80,d6
  if (br(CC_GT)) TR_RTS();                                             // 02799E bgt.s $0279D2 / 0279D2 rts
aim:
  TR_JSR_L(0x0279A0, at::math_direction_to_player);                    // 0279A0 jsr math_direction_to_player
  op_move_w(Imm(48), Dn(5));                                           // 0279A6 move.w #48,d5
  TR_JSR_L(0x0279AA, at::math_velocity_from_direction);                // 0279AA jsr math_velocity_from_direction
  op_lsl_l(4, 4);                                                      // 0279B0 lsl.l #4,d4
  op_lsl_l(4, 5);                                                      // 0279B2 lsl.l #4,d5
  op_move_l(Dn(4), Fld(1, obj::x_vel));                                // 0279B4 move.l d4,14(a1)
  op_move_l(Dn(5), Fld(1, obj::y_vel));                                // 0279B8 move.l d5,18(a1)
  op_move_l(Imm(rom::SWOOPER_ANIM), Fld(1, obj::anim_script));         // 0279BC move.l #$0279DA,34(a1)
  op_move_w(Imm(48), Fld(1, obj::timer));                              // 0279C4 move.w #48,80(a1)
  TR_BSR_W(0x0279CA, at::actor_swooper_terrain_step_027ad0);           // 0279CA bsr.w $027AD0
  op_addq_w(1, Fld(1, obj::substate));                                 // 0279CE addq.w #1,4(a1)
  TR_RTS();                                                            // 0279D2 rts

swoop:
  // Levels off when the timer runs out or inside a random height band.
  op_subq_w(1, Fld(1, obj::timer));                                    // 0279E8 subq.w #1,80(a1)
  if (br(CC_MI)) goto level_off;                                       // 0279EC bmi.s $027A0A
  TR_JSR_L(0x0279EE, at::math_direction_to_player);                    // 0279EE jsr math_direction_to_player
  op_move_w(AbsW(ram::random_value), Dn(0));                           // 0279F4 move.w ($B05E).w,d0
  op_andi_w(15, Dn(0));                                                // 0279F8 andi.w #15,d0
  op_addi_w(48, Dn(0));                                                // 0279FC addi.w #48,d0
  op_cmp_w(Dn(0), Dn(7));                                              // 027A00 cmp.w d0,d7
  if (br(CC_CS)) goto terrain_tail;                                    // 027A02 bcs.s $027A38
  op_addq_w(8, Dn(0));                                                 // 027A04 addq.w #8,d0
  op_cmp_w(Dn(0), Dn(7));                                              // 027A06 cmp.w d0,d7
  if (br(CC_CC)) goto terrain_tail;                                    // 027A08 bcc.s $027A38
level_off:
  TR_JSR_L(0x027A0A, at::math_direction_to_player);                    // 027A0A jsr math_direction_to_player
  op_move_w(Imm(48), Dn(5));                                           // 027A10 move.w #48,d5
  TR_JSR_L(0x027A14, at::math_velocity_from_direction);                // 027A14 jsr math_velocity_from_direction
  op_lsl_l(4, 4);                                                      // 027A1A lsl.l #4,d4
  op_move_l(Dn(4), Fld(1, obj::x_vel));                                // 027A1C move.l d4,14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                        // 027A20 clr.l 18(a1)
  op_move_w(AbsW(ram::random_value), Dn(0));                           // 027A24 move.w ($B05E).w,d0
  op_andi_w(63, Dn(0));                                                // 027A28 andi.w #63,d0
  op_ori_w(16, Dn(0));                                                 // 027A2C ori.w #16,d0
  op_move_w(Dn(0), Fld(1, obj::timer));                                // 027A30 move.w d0,80(a1)
  op_addq_w(1, Fld(1, obj::substate));                                 // 027A34 addq.w #1,4(a1)
terrain_tail:
  TR_JMP_L(at::actor_swooper_terrain_step_027ad0);                     // 027A38 jmp ($027AD0).l

hover:
  op_subq_w(1, Fld(1, obj::timer));                                    // 027A44 subq.w #1,80(a1)
  if (br(CC_MI)) {                                                     // 027A48 bpl.s $027A68
    op_move_w(AbsW(ram::random_value), Dn(0));                         // 027A4A move.w ($B05E).w,d0
    op_andi_w(31, Dn(0));                                              // 027A4E andi.w #31,d0
    op_move_w(Dn(0), Fld(1, obj::timer));                              // 027A52 move.w d0,80(a1)
    op_move_l(Imm(0xFFFF0000), Fld(1, obj::y_vel));                    // 027A56 move.l #$FFFF0000,18(a1)
    op_addq_w(1, Fld(1, obj::substate));                               // 027A5E addq.w #1,4(a1)
    TR_JMP_L(at::actor_swooper_terrain_step_027ad0);                   // 027A62 jmp ($027AD0).l
  }
  op_btst(Imm(5), AbsW(ram::frame_counter_low));                       // 027A68 btst #5,($B001).w
  if (br(CC_EQ)) {                                                     // 027A6E bne.s $027A7E
    op_move_l(Imm(0x00008000), Fld(1, obj::y_vel));                    // 027A70 move.l #$8000,18(a1)
    TR_JMP_L(at::actor_swooper_terrain_step_027ad0);                   // 027A78 jmp ($027AD0).l
  }
  op_move_l(Imm(0xFFFF8000), Fld(1, obj::y_vel));                      // 027A7E move.l #$FFFF8000,18(a1)
  TR_BRA(at::actor_swooper_terrain_step_027ad0);                       // 027A86 bra.s $027AD0

rise:
  op_subq_w(1, Fld(1, obj::timer));                                    // 027A88 subq.w #1,80(a1)
  if (!br(CC_MI)) TR_JMP_L(at::actor_swooper_terrain_step_027ad0);     // 027A8C bmi.s $027A94 / 027A8E jmp ($027AD0).l
  op_clr_l(Fld(1, obj::x_vel));                                        // 027A94 clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                        // 027A98 clr.l 18(a1)
  op_move_w(Imm(16), Fld(1, obj::timer));                              // 027A9C move.w #16,80(a1)
  op_addq_w(1, Fld(1, obj::substate));                                 // 027AA2 addq.w #1,4(a1)
  TR_RTS();                                                            // 027AA6 rts

pause:
  op_subq_w(1, Fld(1, obj::timer));                                    // 027AA8 subq.w #1,80(a1)
  if (!br(CC_MI)) TR_JMP_L(at::actor_swooper_terrain_step_027ad0);     // 027AAC bmi.s $027AB4 / 027AAE jmp ($027AD0).l
  op_clr_w(Fld(1, obj::substate));                                     // 027AB4 clr.w 4(a1)
  bra();                                                               // 027AB8 bra.w $0279A0
  goto aim;

destroyed:
  op_moveq(0, 0);                                                      // 027ABC moveq #0,d0
  TR_JSR_L(0x027ABE, at::actor_emit_type45);                           // 027ABE jsr actor_emit_type45
  TR_JSR_L(0x027AC4, at::hud_award_points_for_object);                 // 027AC4 jsr hud_award_points_for_object
  TR_JMP_L(at::obj_clear_slot_a1);                                     // 027ACA jmp obj_clear_slot_a1
}

// Stops a velocity component that would carry the swooper into terrain
// within 8 frames; below the surface line it turns back vertically.
VXM_ROUTINE(0x027AD0, actor_swooper_terrain_step_027ad0) {
  op_move_l(Fld(1, obj::x_vel), Dn(0));                                // 027AD0 move.l 14(a1),d0
  op_lsl_l(3, 0);                                                      // 027AD4 lsl.l #3,d0
  op_move_l(Fld(1, obj::x), Dn(4));                                    // 027AD6 move.l 6(a1),d4
  op_add_l(Dn(0), Dn(4));                                              // 027ADA add.l d0,d4
  op_move_l(Fld(1, obj::y), Dn(5));                                    // 027ADC move.l 10(a1),d5
  TR_JSR_L(0x027AE0, at::terrain_probe_d4d5);                          // 027AE0 jsr terrain_probe_d4d5
  op_cmpi_b(1, Dn(2));                                                 // 027AE6 cmpi.b #1,d2
  if (!br(CC_NE)) op_clr_l(Fld(1, obj::x_vel));                        // 027AEA bne.s $027AF0 / 027AEC clr.l 14(a1)
  op_move_l(Fld(1, obj::x), Dn(4));                                    // 027AF0 move.l 6(a1),d4
  op_move_l(Fld(1, obj::y_vel), Dn(0));                                // 027AF4 move.l 18(a1),d0
  op_lsl_l(3, 0);                                                      // 027AF8 lsl.l #3,d0
  op_move_l(Fld(1, obj::y), Dn(5));                                    // 027AFA move.l 10(a1),d5
  op_add_l(Dn(0), Dn(5));                                              // 027AFE add.l d0,d5
  TR_JSR_L(0x027B00, at::terrain_probe_d4d5);                          // 027B00 jsr terrain_probe_d4d5
  op_cmpi_b(1, Dn(2));                                                 // 027B06 cmpi.b #1,d2
  if (!br(CC_NE)) op_clr_l(Fld(1, obj::y_vel));                        // 027B0A bne.s $027B10 / 027B0C clr.l 18(a1)
  op_move_w(Fld(1, obj::y), Dn(0));                                    // 027B10 move.w 10(a1),d0
  op_cmp_w(AbsW(ram::surface_level), Dn(0));                           // 027B14 cmp.w ($B3BE).w,d0
  if (br(CC_LE)) TR_RTS();                                             // 027B18 ble.s $027B22 / 027B22 rts
  op_clr_l(Fld(1, obj::x_vel));                                        // 027B1A clr.l 14(a1)
  op_neg_l(Fld(1, obj::y_vel));                                        // 027B1E neg.l 18(a1)
  TR_RTS();                                                            // 027B22 rts
}

// Every type-125 object in slots 2 to 46 goes in a puff.
VXM_ROUTINE(0x027B24, actor_puff_all_type125) {
  op_lea(AbsL(ram::general_pool), 2);                                  // 027B24 lea ($FFC100).l,a2
  op_move_w(Imm(44), Dn(7));                                           // 027B2A move.w #44,d7
  do {
    op_cmpi_w(SWOOPER_TYPE, Ind(2));                                   // 027B2E cmpi.w #125,(a2)
    if (!br(CC_NE)) {                                                  // 027B32 bne.s $027B4C
      op_movem_store_l(0x0680, PreDec(7));                             // 027B34 movem.l d7/a1-a2,-(a7)
      op_moveq(0, 0);                                                  // 027B38 moveq #0,d0
      op_movea_l(An(2), 1);                                            // 027B3A movea.l a2,a1
      TR_JSR_L(0x027B3C, at::actor_emit_type45);                       // 027B3C jsr actor_emit_type45
      op_movem_load_l(PostInc(7), 0x0680);                             // 027B42 movem.l (a7)+,d7/a1-a2
      TR_JSR_L(0x027B46, at::obj_clear_slot_a2);                       // 027B46 jsr obj_clear_slot_a2
    }
    op_lea(Disp(2, 128), 2);                                           // 027B4C lea 128(a2),a2
  } while (op_dbf(7));                                                 // 027B50 dbf d7,$027B2E
  TR_RTS();                                                            // 027B54 rts
}
