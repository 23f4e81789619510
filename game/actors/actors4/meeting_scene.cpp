// The meeting scene's four parts: figure A sways, brakes and walks to meet
// figure B, which comes down from above the screen; the carrier holds the
// hidden player, shows it when B lands and walks it left after the meeting;
// the scene clock fades the scene out once B has left and hands slot 2 to
// the next screen's object. The parts drive one another through their cue
// words.
#include "game/actors/actors4/scene_parts.h"

namespace {

using scene::cue_of;

constexpr int32_t SWAY_THRUST = 0x800;
constexpr int32_t START_THRUST = 0x400;
constexpr int32_t RUN_THRUST = 0x1000;
constexpr uint32_t SLOW_LIMIT = 0x8000;   // 0.5 pixel per frame
constexpr uint32_t RUN_LIMIT = 0x1C000;   // 1.75
constexpr uint32_t CARRIER_TURN_LIMIT = 0x30000;  // 3.0
constexpr int32_t CARRIER_TURN_THRUST = 0x4000;
constexpr uint32_t DESCENT_SPEED = 0x8000;  // 0.5

constexpr uint16_t SND_MEET = 0x005F;
constexpr uint16_t SND_ARRIVE = 0x0060;

constexpr uint32_t B_X = slot_field(scene::MEET_B, obj::x);
constexpr uint32_t PLAYER_ANIM_TIMER = ram::player_anim;
constexpr uint32_t PLAYER_ANIM_DELAY = ram::player_anim + 2;
constexpr uint32_t PLAYER_ANIM_SCRIPT = ram::player_anim + 4;
constexpr uint32_t PLAYER_X_MIN = player_field(obj::x_min);
constexpr uint16_t PLAYER_STATE_HELD = 30;
constexpr uint16_t NEXT_SCREEN_TYPE = 373;
constexpr uint32_t PALETTE_RECORD_0 = ram::palette_scripts;

}  // namespace

// ---- Figure A ------------------------------------------------------------------

VXM_ROUTINE(0x021274, actor_meet_a_init) {
  SCENE_SET_ANIM(0x021274, rom::MEET_A_SWAY_ANIMATION);                // 021274 move.l #$021704,d0 / 02127A bsr.w actor_set_anim_script
  op_move_w(Imm(240), Fld(1, obj::x));                                 // 02127E move.w #240,6(a1)
  op_move_w(Imm(160), Fld(1, obj::y));                                 // 021284 move.w #160,10(a1)
  op_move_l(Imm(static_cast<uint32_t>(-SWAY_THRUST)), Fld(1, obj::thrust_x));  // 02128A move.l #-$800,84(a1)
  op_clr_b(Fld(1, obj::facing));                                       // 021292 clr.b 26(a1)
  op_move_l(Imm(SLOW_LIMIT), Fld(1, obj::thrust_limit_x));             // 021296 move.l #$8000,88(a1)
  TR_BSR_W(0x02129E, at::actor_next_state_clear82);                    // 02129E bsr.w actor_next_state_clear82
  TR_TAIL(at::actor_meet_a_sway, 0);                                   // falls into actor_meet_a_sway
}

VXM_ROUTINE(0x0212A2, actor_meet_a_sway) {
  TR_BSR_W(0x0212A2, at::actor_apply_acceleration);                    // 0212A2 bsr.w actor_apply_acceleration
  op_tst_l(Fld(1, obj::thrust_x));                                     // 0212A6 tst.l 84(a1)
  if (!br(CC_PL)) {                                                    // 0212AA bpl.s $0212C4
    op_cmpi_w(224, Fld(1, obj::x));                                    // 0212AC cmpi.w #224,6(a1)
    if (!br(CC_GT)) {                                                  // 0212B2 bgt.s $0212D8
      op_move_l(Imm(SWAY_THRUST), Fld(1, obj::thrust_x));              // 0212B4 move.l #$800,84(a1)
      op_move_b(Imm(1), Fld(1, obj::facing));                          // 0212BC move.b #1,26(a1)
      bra();                                                           // 0212C2 bra.s $0212D8
    }
  } else {
    op_cmpi_w(256, Fld(1, obj::x));                                    // 0212C4 cmpi.w #256,6(a1)
    if (!br(CC_LT)) {                                                  // 0212CA blt.s $0212D8
      op_move_l(Imm(static_cast<uint32_t>(-SWAY_THRUST)), Fld(1, obj::thrust_x));  // 0212CC move.l #-$800,84(a1)
      op_clr_b(Fld(1, obj::facing));                                   // 0212D4 clr.b 26(a1)
    }
  }
  if (scene_cue_missing()) TR_RTS();                                   // 0212D8 tst.w 82(a1) / 0212DC beq.s $0212F6
  SCENE_SET_ANIM(0x0212DE, rom::MEET_A_CUED_ANIMATION);                // 0212DE move.l #$021720,d0 / 0212E4 bsr.w actor_set_anim_script
  op_clr_b(Fld(1, obj::facing));                                       // 0212E8 clr.b 26(a1)
  op_move_w(Imm(64), Fld(1, obj::timer));                              // 0212EC move.w #64,80(a1)
  TR_BRA(at::actor_next_state_clear82);                                // 0212F2 bra.w actor_next_state_clear82
}

VXM_ROUTINE(0x0212F8, actor_meet_a_brake) {
  TR_JSR_L(0x0212F8, at::obj_decay_x_vel);                             // 0212F8 jsr obj_decay_x_vel
  if (scene_timer_running()) TR_RTS();                                 // 0212FE subq.w #1,80(a1) / 021302 bpl.s $021312
  SCENE_SET_ANIM(0x021304, rom::MEET_A_REST_ANIMATION);                // 021304 move.l #$021762,d0 / 02130A bsr.w actor_set_anim_script
  TR_BRA(at::actor_next_state_clear82);                                // 02130E bra.w actor_next_state_clear82
}

VXM_ROUTINE(0x021314, actor_meet_a_wait) {
  TR_JSR_L(0x021314, at::obj_decay_x_vel);                             // 021314 jsr obj_decay_x_vel
  if (scene_cue_missing()) TR_RTS();                                   // 02131A tst.w 82(a1) / 02131E beq.s $021344
  SCENE_SET_ANIM(0x021320, rom::MEET_A_SWAY_ANIMATION);                // 021320 move.l #$021704,d0 / 021326 bsr.w actor_set_anim_script
  op_move_l(Imm(static_cast<uint32_t>(-START_THRUST)), Fld(1, obj::thrust_x));  // 02132A move.l #-$400,84(a1)
  op_move_l(Imm(SLOW_LIMIT), Fld(1, obj::thrust_limit_x));             // 021332 move.l #$8000,88(a1)
  op_move_w(Imm(64), Fld(1, obj::timer));                              // 02133A move.w #64,80(a1)
  TR_BRA(at::actor_next_state_clear82);                                // 021340 bra.w actor_next_state_clear82
}

VXM_ROUTINE(0x021346, actor_meet_a_walk) {
  TR_BSR_W(0x021346, at::actor_apply_acceleration);                    // 021346 bsr.w actor_apply_acceleration
  if (scene_timer_running()) TR_RTS();                                 // 02134A subq.w #1,80(a1) / 02134E bpl.s $02136E
  SCENE_SET_ANIM(0x021350, rom::MEET_A_RUN_ANIMATION);                 // 021350 move.l #$021712,d0 / 021356 bsr.w actor_set_anim_script
  op_move_l(Imm(static_cast<uint32_t>(-RUN_THRUST)), Fld(1, obj::thrust_x));  // 02135A move.l #-$1000,84(a1)
  op_move_l(Imm(RUN_LIMIT), Fld(1, obj::thrust_limit_x));              // 021362 move.l #$1C000,88(a1)
  TR_BRA(at::actor_next_state_clear82);                                // 02136A bra.w actor_next_state_clear82
}

VXM_ROUTINE(0x021370, actor_meet_a_approach) {
  TR_BSR_W(0x021370, at::actor_apply_acceleration);                    // 021370 bsr.w actor_apply_acceleration
  op_move_w(Fld(1, obj::x), Dn(0));                                    // 021374 move.w 6(a1),d0
  op_subi_w(16, Dn(0));                                                // 021378 subi.w #16,d0
  op_cmp_w(AbsW(B_X), Dn(0));                                          // 02137C cmp.w ($FFC206).w,d0
  if (br(CC_GT)) TR_RTS();                                             // 021380 bgt.s $0213B2
  op_move_w(Imm(1), AbsW(cue_of(scene::MEET_B)));                      // 021382 move.w #1,($FFC252).w
  op_move_w(Imm(SND_MEET), Dn(7));                                     // 021388 move.w #$005F,d7
  TR_JSR_L(0x02138C, at::snd_request);                                 // 02138C jsr snd_request
  op_clr_l(Fld(1, obj::thrust_x));                                     // 021392 clr.l 84(a1)
  op_clr_l(Fld(1, obj::x_vel));                                        // 021396 clr.l 14(a1)
  SCENE_SET_ANIM(0x02139A, rom::MEET_A_MEET_ANIMATION);                // 02139A move.l #$021740,d0 / 0213A0 bsr.w actor_set_anim_script
  op_clr_b(Fld(1, obj::facing));                                       // 0213A4 clr.b 26(a1)
  op_move_w(Imm(320), Fld(1, obj::timer));                             // 0213A8 move.w #320,80(a1)
  TR_BRA(at::actor_next_state_clear82);                                // 0213AE bra.w actor_next_state_clear82
}

VXM_ROUTINE(0x0213B4, actor_meet_a_hold) {
  op_subq_w(1, Fld(1, obj::timer));                                    // 0213B4 subq.w #1,80(a1)
  op_tst_w(Fld(1, obj::substate));                                     // 0213B8 tst.w 4(a1)
  if (!br(CC_NE)) {                                                    // 0213BC bne.s $0213CE
    op_tst_w(Fld(1, obj::timer));                                      // 0213BE tst.w 80(a1)
    if (!br(CC_PL)) {                                                  // 0213C2 bpl.s $0213CE
      op_move_w(Imm(1), AbsW(cue_of(scene::MEET_C)));                  // 0213C4 move.w #1,($FFC2D2).w
      op_addq_w(1, Fld(1, obj::substate));                             // 0213CA addq.w #1,4(a1)
    }
  }
  if (scene_cue_missing()) TR_RTS();                                   // 0213CE tst.w 82(a1) / 0213D2 beq.s $0213E2
  SCENE_SET_ANIM(0x0213D4, rom::MEET_A_TURN_ANIMATION);                // 0213D4 move.l #$02175E,d0 / 0213DA bsr.w actor_set_anim_script
  TR_BRA(at::actor_next_state_clear82);                                // 0213DE bra.w actor_next_state_clear82
}

VXM_ROUTINE(0x0213E4, actor_meet_a_last_cue) {
  if (scene_cue_missing()) TR_RTS();                                   // 0213E4 tst.w 82(a1) / 0213E8 beq.s $0213F8
  SCENE_SET_ANIM(0x0213EA, rom::MEET_A_REST_ANIMATION);                // 0213EA move.l #$021762,d0 / 0213F0 bsr.w actor_set_anim_script
  TR_BRA(at::actor_next_state_clear82);                                // 0213F4 bra.w actor_next_state_clear82
}

VXM_ROUTINE(0x0213FA, actor_meet_a_idle) {
  TR_RTS();                                                            // 0213FA rts
}

// ---- Figure B ------------------------------------------------------------------

VXM_ROUTINE(0x0213FC, actor_meet_b_init) {
  op_move_w(Imm(SND_ARRIVE), Dn(7));                                   // 0213FC move.w #$0060,d7
  TR_JSR_L(0x021400, at::snd_request);                                 // 021400 jsr snd_request
  SCENE_SET_ANIM(0x021406, rom::MEET_B_DESCEND_ANIMATION);             // 021406 move.l #$0216F6,d0 / 02140C bsr.w actor_set_anim_script
  op_move_w(Imm(80), Fld(1, obj::x));                                  // 021410 move.w #80,6(a1)
  op_move_w(Imm(static_cast<uint16_t>(-96)), Fld(1, obj::y));          // 021416 move.w #-96,10(a1)
  op_clr_b(Fld(1, obj::facing));                                       // 02141C clr.b 26(a1)
  op_move_l(Imm(DESCENT_SPEED), Fld(1, obj::y_vel));                   // 021420 move.l #$8000,18(a1)
  TR_BSR_W(0x021428, at::actor_next_state_clear82);                    // 021428 bsr.w actor_next_state_clear82
  TR_TAIL(at::actor_meet_b_descend, 0);                                // falls into actor_meet_b_descend
}

VXM_ROUTINE(0x02142C, actor_meet_b_descend) {
  op_cmpi_w(80, Fld(1, obj::y));                                       // 02142C cmpi.w #80,10(a1)
  if (br(CC_LT)) TR_RTS();                                             // 021432 blt.s $02143E
  op_move_w(Imm(1), AbsW(cue_of(scene::MEET_A)));                      // 021434 move.w #1,($FFC1D2).w
  TR_BRA(at::actor_next_state_clear82);                                // 02143A bra.w actor_next_state_clear82
}

VXM_ROUTINE(0x021440, actor_meet_b_land) {
  op_cmpi_w(160, Fld(1, obj::y));                                      // 021440 cmpi.w #160,10(a1)
  if (br(CC_LT)) TR_RTS();                                             // 021446 blt.s $021488
  op_move_w(Imm(1), AbsW(cue_of(scene::MEET_A)));                      // 021448 move.w #1,($FFC1D2).w
  op_move_w(Imm(1), AbsW(cue_of(scene::MEET_C)));                      // 02144E move.w #1,($FFC2D2).w
  op_move_w(Imm(160), Fld(1, obj::y));                                 // 021454 move.w #160,10(a1)
  op_clr_l(Fld(1, obj::y_vel));                                        // 02145A clr.l 18(a1)
  SCENE_SET_ANIM(0x02145E, rom::MEET_B_LAND_ANIMATION);                // 02145E move.l #$021724,d0 / 021464 bsr.w actor_set_anim_script
  op_move_l(Imm(START_THRUST), Fld(1, obj::thrust_x));                 // 021468 move.l #$400,84(a1)
  op_move_l(Imm(SLOW_LIMIT), Fld(1, obj::thrust_limit_x));             // 021470 move.l #$8000,88(a1)
  op_move_b(Imm(1), Fld(1, obj::facing));                              // 021478 move.b #1,26(a1)
  op_move_w(Imm(60), Fld(1, obj::timer));                              // 02147E move.w #60,80(a1)
  TR_BRA(at::actor_next_state_clear82);                                // 021484 bra.w actor_next_state_clear82
}

VXM_ROUTINE(0x02148A, actor_meet_b_walk) {
  TR_BSR_W(0x02148A, at::actor_apply_acceleration);                    // 02148A bsr.w actor_apply_acceleration
  if (scene_timer_running()) TR_RTS();                                 // 02148E subq.w #1,80(a1) / 021492 bpl.s $0214B2
  SCENE_SET_ANIM(0x021494, rom::MEET_B_RUN_ANIMATION);                 // 021494 move.l #$021732,d0 / 02149A bsr.w actor_set_anim_script
  op_move_l(Imm(RUN_THRUST), Fld(1, obj::thrust_x));                   // 02149E move.l #$1000,84(a1)
  op_move_l(Imm(RUN_LIMIT), Fld(1, obj::thrust_limit_x));              // 0214A6 move.l #$1C000,88(a1)
  TR_BRA(at::actor_next_state_clear82);                                // 0214AE bra.w actor_next_state_clear82
}

VXM_ROUTINE(0x0214B4, actor_meet_b_approach) {
  TR_BSR_W(0x0214B4, at::actor_apply_acceleration);                    // 0214B4 bsr.w actor_apply_acceleration
  if (scene_cue_missing()) TR_RTS();                                   // 0214B8 tst.w 82(a1) / 0214BC beq.s $0214D0
  op_move_b(Imm(1), Fld(1, obj::hidden));                              // 0214BE move.b #1,28(a1)
  op_clr_l(Fld(1, obj::thrust_x));                                     // 0214C4 clr.l 84(a1)
  op_clr_l(Fld(1, obj::x_vel));                                        // 0214C8 clr.l 14(a1)
  TR_BRA(at::actor_next_state_clear82);                                // 0214CC bra.w actor_next_state_clear82
}

VXM_ROUTINE(0x0214D2, actor_meet_b_wait) {
  if (scene_cue_missing()) TR_RTS();                                   // 0214D2 tst.w 82(a1) / 0214D6 beq.s $0214E2
  op_move_w(Imm(64), Fld(1, obj::timer));                              // 0214D8 move.w #64,80(a1)
  TR_BRA(at::actor_next_state_clear82);                                // 0214DE bra.w actor_next_state_clear82
}

VXM_ROUTINE(0x0214E4, actor_meet_b_reappear) {
  if (scene_timer_running()) TR_RTS();                                 // 0214E4 subq.w #1,80(a1) / 0214E8 bpl.s $02151C
  op_move_w(Imm(1), AbsW(cue_of(scene::MEET_A)));                      // 0214EA move.w #1,($FFC1D2).w
  op_move_w(Imm(1), AbsW(cue_of(scene::MEET_D)));                      // 0214F0 move.w #1,($FFC352).w
  op_clr_b(Fld(1, obj::hidden));                                       // 0214F6 clr.b 28(a1)
  SCENE_SET_ANIM(0x0214FA, rom::MEET_B_RUN_ANIMATION);                 // 0214FA move.l #$021732,d0 / 021500 bsr.w actor_set_anim_script
  op_move_l(Imm(static_cast<uint32_t>(-SWAY_THRUST)), Fld(1, obj::thrust_x));  // 021504 move.l #-$800,84(a1)
  op_move_l(Imm(RUN_LIMIT), Fld(1, obj::thrust_limit_x));              // 02150C move.l #$1C000,88(a1)
  op_clr_b(Fld(1, obj::facing));                                       // 021514 clr.b 26(a1)
  TR_BRA(at::actor_next_state_clear82);                                // 021518 bra.w actor_next_state_clear82
}

VXM_ROUTINE(0x02151E, actor_meet_b_leave) {
  TR_BRA(at::actor_apply_acceleration);                                // 02151E bra.w actor_apply_acceleration
}

// ---- The player carrier ------------------------------------------------------------

VXM_ROUTINE(0x021522, actor_meet_c_init) {
  op_move_b(Imm(1), Fld(1, obj::hidden));                              // 021522 move.b #1,28(a1)
  op_move_b(Imm(1), AbsW(ram::player_hidden));                         // 021528 move.b #1,($FFC01C).w
  op_move_w(Imm(PLAYER_STATE_HELD), AbsW(ram::player_state));          // 02152E move.w #30,($FFC002).w
  op_move_w(Imm(static_cast<uint16_t>(-256)), AbsW(PLAYER_X_MIN));     // 021534 move.w #-256,($FFC06E).w
  op_clr_b(AbsW(ram::player_facing));                                  // 02153A clr.b ($FFC01A).w
  op_move_w(Imm(80), Fld(1, obj::x));                                  // 02153E move.w #80,6(a1)
  op_move_w(Imm(160), Fld(1, obj::y));                                 // 021544 move.w #160,10(a1)
  TR_BRA(at::actor_next_state_clear82);                                // 02154A bra.w actor_next_state_clear82
}

VXM_ROUTINE(0x02154E, actor_meet_c_reveal) {
  if (scene_cue_missing()) TR_RTS();                                   // 02154E tst.w 82(a1) / 021552 beq.s $02156C
  op_clr_b(AbsW(ram::player_hidden));                                  // 021554 clr.b ($FFC01C).w
  op_move_l(Imm(rom::MEET_PLAYER_SHOWN_ANIMATION), AbsW(PLAYER_ANIM_SCRIPT));  // 021558 move.l #$021766,($FFC022).w
  op_clr_w(AbsW(PLAYER_ANIM_TIMER));                                   // 021560 clr.w ($FFC01E).w
  op_clr_w(AbsW(PLAYER_ANIM_DELAY));                                   // 021564 clr.w ($FFC020).w
  TR_BRA(at::actor_next_state_clear82);                                // 021568 bra.w actor_next_state_clear82
}

VXM_ROUTINE(0x02156E, actor_meet_c_walk_start) {
  if (scene_cue_missing()) TR_RTS();                                   // 02156E tst.w 82(a1) / 021572 beq.s $02159E
  op_move_l(Imm(rom::MEET_PLAYER_WALK_ANIMATION), AbsW(PLAYER_ANIM_SCRIPT));  // 021574 move.l #$02176E,($FFC022).w
  op_clr_w(AbsW(PLAYER_ANIM_TIMER));                                   // 02157C clr.w ($FFC01E).w
  op_clr_w(AbsW(PLAYER_ANIM_DELAY));                                   // 021580 clr.w ($FFC020).w
  op_move_l(Imm(static_cast<uint32_t>(-START_THRUST)), Fld(1, obj::thrust_x));  // 021584 move.l #-$400,84(a1)
  op_move_l(Imm(SLOW_LIMIT), Fld(1, obj::thrust_limit_x));             // 02158C move.l #$8000,88(a1)
  op_move_w(Imm(128), Fld(1, obj::timer));                             // 021594 move.w #128,80(a1)
  TR_BRA(at::actor_next_state_clear82);                                // 02159A bra.w actor_next_state_clear82
}

VXM_ROUTINE(0x0215A0, actor_meet_c_walk) {
  TR_BSR_W(0x0215A0, at::actor_apply_acceleration);                    // 0215A0 bsr.w actor_apply_acceleration
  if (scene_timer_running()) TR_RTS();                                 // 0215A4 subq.w #1,80(a1) / 0215A8 bpl.s $0215E2
  op_move_w(Imm(1), AbsW(cue_of(scene::MEET_A)));                      // 0215AA move.w #1,($FFC1D2).w
  op_move_w(Imm(1), AbsW(cue_of(scene::MEET_B)));                      // 0215B0 move.w #1,($FFC252).w
  op_move_b(Imm(1), AbsW(ram::player_facing));                         // 0215B6 move.b #1,($FFC01A).w
  op_move_l(Imm(rom::PLAYER_ANIM_TURN), AbsW(PLAYER_ANIM_SCRIPT));     // 0215BC move.l #$00FD4A,($FFC022).w
  op_clr_w(AbsW(PLAYER_ANIM_TIMER));                                   // 0215C4 clr.w ($FFC01E).w
  op_clr_w(AbsW(PLAYER_ANIM_DELAY));                                   // 0215C8 clr.w ($FFC020).w
  op_move_l(Imm(static_cast<uint32_t>(-CARRIER_TURN_THRUST)), Fld(1, obj::thrust_x));  // 0215CC move.l #-$4000,84(a1)
  op_move_l(Imm(CARRIER_TURN_LIMIT), Fld(1, obj::thrust_limit_x));     // 0215D4 move.l #$30000,88(a1)
  TR_JMP_L(at::actor_next_state_clear82);                              // 0215DC jmp actor_next_state_clear82
}

VXM_ROUTINE(0x0215E4, actor_meet_c_idle) {
  TR_RTS();                                                            // 0215E4 rts
}

// ---- The scene clock ----------------------------------------------------------------

VXM_ROUTINE(0x0215E6, actor_meet_d_start) {
  TR_BRA(at::actor_next_state_clear82);                                // 0215E6 bra.w actor_next_state_clear82
}

VXM_ROUTINE(0x0215EA, actor_meet_d_wait) {
  if (scene_cue_missing()) TR_RTS();                                   // 0215EA tst.w 82(a1) / 0215EE beq.s $0215F4
  TR_BRA(at::actor_next_state_clear82);                                // 0215F0 bra.w actor_next_state_clear82
}

VXM_ROUTINE(0x0215F6, actor_meet_d_fade) {
  op_cmpi_w(80, AbsW(B_X));                                            // 0215F6 cmpi.w #80,($FFC206).w
  if (br(CC_GT)) TR_RTS();                                             // 0215FC bgt.s $021612
  op_move_l(An(1), PreDec(7));                                         // 0215FE move.l a1,-(a7)
  op_lea(AbsL(rom::MEET_FADE_PALETTE_SCRIPT), 1);                      // 021600 lea ($052E86).l,a1
  TR_JSR_L(0x021606, at::pal_start_script);                            // 021606 jsr pal_start_script
  op_movea_l(PostInc(7), 1);                                           // 02160C movea.l (a7)+,a1
  TR_BRA(at::actor_next_state_clear82);                                // 02160E bra.w actor_next_state_clear82
}

VXM_ROUTINE(0x021614, actor_meet_d_finish) {
  op_tst_w(AbsW(PALETTE_RECORD_0));                                    // 021614 tst.w ($FFF0C0).w
  if (br(CC_NE)) TR_RTS();                                             // 021618 bne.s $021654
  op_move_w(Imm(256), AbsW(ram::plane_b_y));                           // 02161A move.w #256,($FFB1BC).w
  op_move_w(Imm(6), AbsW(ram::scroll_mode));                           // 021620 move.w #6,($FFB3B8).w
  op_clr_w(AbsW(ram::scroll_mode_step));                               // 021626 clr.w ($FFB3BA).w
  op_move_l(An(1), PreDec(7));                                         // 02162A move.l a1,-(a7)
  op_lea(AbsL(rom::MEET_CLOSE_PALETTE_SCRIPT), 1);                     // 02162C lea ($021656).l,a1
  TR_JSR_L(0x021632, at::pal_start_script);                            // 021632 jsr pal_start_script
  op_movea_l(PostInc(7), 1);                                           // 021638 movea.l (a7)+,a1
  op_move_l(An(1), PreDec(7));                                         // 02163A move.l a1,-(a7)
  TR_JSR_L(0x02163C, at::gfx_fill_plane_a_top);                        // 02163C jsr gfx_fill_plane_a_top
  op_movea_l(PostInc(7), 1);                                           // 021642 movea.l (a7)+,a1
  TR_JSR_L(0x021644, at::actor_draw_priority_strips);                  // 021644 jsr actor_draw_priority_strips
  TR_BSR_W(0x02164A, at::actor_meet_clear_slots);                      // 02164A bsr.w actor_meet_clear_slots
  op_move_w(Imm(NEXT_SCREEN_TYPE), AbsW(slot::address(2)));            // 02164E move.w #373,($FFC100).w
  TR_RTS();                                                            // 021654 rts
}

VXM_ROUTINE(0x0211D2, actor_meet_clear_slots) {
  op_lea(AbsW(slot::address(2)), 2);                                   // 0211D2 lea ($FFC100).w,a2
  TR_JSR_L(0x0211D6, at::obj_clear_slot_a2);                           // 0211D6 jsr obj_clear_slot_a2
  op_lea(AbsW(slot::address(scene::MEET_A)), 2);                       // 0211DC lea ($FFC180).w,a2
  TR_JSR_L(0x0211E0, at::obj_clear_slot_a2);                           // 0211E0 jsr obj_clear_slot_a2
  op_lea(AbsW(slot::address(scene::MEET_B)), 2);                       // 0211E6 lea ($FFC200).w,a2
  TR_JSR_L(0x0211EA, at::obj_clear_slot_a2);                           // 0211EA jsr obj_clear_slot_a2
  op_lea(AbsW(slot::address(scene::MEET_C)), 2);                       // 0211F0 lea ($FFC280).w,a2
  TR_JSR_L(0x0211F4, at::obj_clear_slot_a2);                           // 0211F4 jsr obj_clear_slot_a2
  op_lea(AbsW(slot::address(scene::MEET_D)), 2);                       // 0211FA lea ($FFC300).w,a2
  TR_JMP_L(at::obj_clear_slot_a2);                                     // 0211FE jmp obj_clear_slot_a2
}
