// The step scene's later states: the set-up that places the player and four
// parts, the quake with its falling debris, the fades, the rise of the parts
// in slots 6 and 7, the type-368 follower in slot 8 that the scene aims at
// the player, the player's leap off the top of the screen, and the two ends
// of the scene. The routines end through short tails that add one to the
// state word.
#include "game/scenes/scene_chase_common.h"

namespace {

constexpr int FOLLOWER = 8;  // $FFC400: the type-368 follower
constexpr uint16_t FOLLOWER_TYPE = 368;
constexpr uint16_t PART_TYPE = 87;
constexpr uint16_t SKIPPED_STATE = 72;  // the script's last state

constexpr uint32_t C280_X = slot_field(scene_slot::COMPANION, obj::x);
constexpr uint32_t C280_Y = slot_field(scene_slot::COMPANION, obj::y);
constexpr uint32_t C280_X_VEL = slot_field(scene_slot::COMPANION, obj::x_vel);
constexpr uint32_t C300_Y = slot_field(scene_slot::GROUP, obj::y);
constexpr uint32_t C300_Y_VEL = slot_field(scene_slot::GROUP, obj::y_vel);
constexpr uint32_t C300_EVENTS = slot_field(scene_slot::GROUP, obj::events);
constexpr uint32_t C380_Y = slot_field(scene_slot::FLYER, obj::y);
constexpr uint32_t C380_Y_VEL = slot_field(scene_slot::FLYER, obj::y_vel);
constexpr uint32_t C380_HIDDEN = slot_field(scene_slot::FLYER, obj::hidden);
constexpr uint32_t C380_EVENTS = slot_field(scene_slot::FLYER, obj::events);
constexpr uint32_t FOLLOWER_STATE = slot_field(FOLLOWER, obj::state);
constexpr uint32_t FOLLOWER_TARGET_X = slot_field(FOLLOWER, follower::target_x);
constexpr uint32_t FOLLOWER_TARGET_Y = slot_field(FOLLOWER, follower::target_y);
constexpr uint32_t FOLLOWER_DRIFT_X = slot_field(FOLLOWER, follower::drift_x);
constexpr uint32_t FOLLOWER_DRIFT_Y = slot_field(FOLLOWER, follower::drift_y);

// clr.w timer / move.l #script,script: the slot's animation starts afresh.
void give_animation(int slot, uint32_t script) {
  op_clr_w(AbsW(slot_field(slot, obj::anim_timer)));              // +0 clr.w (anim timer).w
  op_move_l(Imm(script), AbsW(slot_field(slot, obj::anim_script)));  // +4 move.l #script,(anim script).w
}

void slot_priority_hidden(int slot) {
  op_move_b(Imm(0xFF), AbsW(slot_field(slot, obj::priority)));  // +0 move.b #$FF,(priority).w
  op_move_b(Imm(1), AbsW(slot_field(slot, obj::hidden)));       // +6 move.b #1,(hidden).w
}

}  // namespace

// Both the player and slot 5 bob through four heights; every fourth frame
// the shake grows and a piece of debris falls from a random x.
VXM_ROUTINE(0x037404, scene_steps_quake) {
  op_andi_w(0x000C, Dn(0));                                        // 037404 andi.w #$C,d0
  op_asr_w(2, 0);                                                  // 037408 asr.w #2,d0
  op_addi_w(201, Dn(0));                                           // 03740A addi.w #201,d0
  op_move_w(Dn(0), AbsW(ram::player_y));                           // 03740E move.w d0,($FFC00A).w
  op_move_w(Dn(0), AbsW(C280_Y));                                  // 037412 move.w d0,($FFC28A).w
  op_move_w(AbsW(ram::frame_counter), Dn(0));                      // 037416 move.w ($FFB000).w,d0
  op_andi_w(3, Dn(0));                                             // 03741A andi.w #3,d0
  if (!br(CC_NE)) {                                                // 03741E bne.s $037444
    op_addq_w(5, AbsW(ram::shake_a_amplitude));                    // 037420 addq.w #5,($FFB3A6).w
    TR_BSR_W(0x037424, at::obj_find_free_effect_slot);             // 037424 bsr.w obj_find_free_effect_slot
    if (!br(CC_CS)) {                                              // 037428 bcs.s $037444
      TR_BSR_W(0x03742A, at::obj_random_screen_x);                 // 03742A bsr.w obj_random_screen_x
      op_sub_l(AbsW(ram::camera_x), Dn(0));                        // 03742E sub.l ($FFB1D2).w,d0
      op_move_l(Imm(0x00100000), Dn(1));                           // 037432 move.l #$100000,d1
      op_moveq(0, 2);                                              // 037438 moveq #0,d2
      op_moveq(0, 3);                                              // 03743A moveq #0,d3
      op_lea(PcRel(rom::STEPS_QUAKE_DEBRIS_RECORD), 3);            // 03743C lea $037458(pc),a3
      TR_BSR_W(0x037440, at::obj_spawn_effect_from_record);        // 037440 bsr.w obj_spawn_effect_from_record
    }
  }
  op_subq_w(1, Fld(1, obj::timer));                                // 037444 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                         // 037448 bpl.s $037456
  op_clr_l(AbsW(ram::player_x_vel));                               // 03744A clr.l ($FFC00E).w
  op_clr_l(AbsW(C280_X_VEL));                                      // 03744E clr.l ($FFC28E).w
  TR_BRA(at::scene_steps_next_e);                                  // 037452 bra.w scene_steps_next_e
}                                                                  // 037456 rts

VXM_ROUTINE(0x037466, scene_steps_quake_end) {
  TR_BSR_W(0x037466, at::scene_periodic_sound);                    // 037466 bsr.w scene_periodic_sound
  op_moveq(3, 0);                                                  // 03746A moveq #3,d0
  op_and_w(AbsW(ram::frame_counter), Dn(0));                       // 03746C and.w ($FFB000).w,d0
  if (!br(CC_NE))                                                  // 037470 bne.s $037478
    op_move_w(Imm(2), AbsW(ram::shake_a_amplitude));               // 037472 move.w #2,($FFB3A6).w
  op_subq_w(1, Fld(1, obj::timer));                                // 037478 subq.w #1,80(a1)
  if (br(CC_PL)) TR_TAIL(at::scene_steps_return_e, 0);             // 03747C bpl.s scene_steps_return_e
  TR_TAIL(at::scene_steps_fade_white, 0);                          // falls into scene_steps_fade_white
}

VXM_ROUTINE(0x03747E, scene_steps_fade_white) {
  op_move_w(Imm(0x0EEE), Dn(1));                                   // 03747E move.w #$0EEE,d1
  TR_BSR_W(0x037482, at::scene_fade_to_colour);                    // 037482 bsr.w scene_fade_to_colour
  TR_TAIL(at::scene_steps_next_e, 0);                              // falls into scene_steps_next_e
}

VXM_ROUTINE(0x037486, scene_steps_next_e) {
  op_addq_w(1, Fld(1, obj::state));                                // 037486 addq.w #1,2(a1)
  TR_TAIL(at::scene_steps_return_e, 0);                            // falls into scene_steps_return_e
}

VXM_ROUTINE(0x03748A, scene_steps_return_e) {
  TR_RTS();  // 03748A rts
}

VXM_ROUTINE(0x03748C, scene_steps_wait_fade) {
  op_movea_l(Fld(1, scene_actor::fade_record), 2);                 // 03748C movea.l 100(a1),a2
  op_tst_b(Disp(2, 1));                                            // 037490 tst.b 1(a2)
  if (br(CC_EQ)) TR_TAIL(at::scene_steps_next_e, 0);               // 037494 beq.s scene_steps_next_e
  TR_RTS();                                                        // 037496 rts
}

// The fade's target: the four palette lines with the backdrop colour of the
// last line's first entry.
VXM_ROUTINE(0x037498, scene_steps_fade_to_lines) {
  op_lea(AbsW(ram::palette_target), 3);                            // 037498 lea ($FFF2C0).w,a3
  TR_BSR_W(0x03749C, at::scene_copy_four_palette_lines);           // 03749C bsr.w scene_copy_four_palette_lines
  op_move_w(AbsL(rom::SCENE_PALETTE_LINE_D), AbsW(ram::palette_target));  // 0374A0 move.w ($0C8A8C).l,($FFF2C0).w
  TR_BSR_W(0x0374A8, at::scene_start_fade);                        // 0374A8 bsr.w scene_start_fade
  TR_BRA(at::scene_steps_next_e);                                  // 0374AC bra.s scene_steps_next_e
}

VXM_ROUTINE(0x0374AE, scene_steps_launch_c300) {
  give_animation(scene_slot::GROUP, rom::STEPS_C300_LAUNCH_ANIMATION);  // 0374AE-0374B2 clr.w ($FFC31E).w / move.l #$0380E0,($FFC322).w
  op_move_l(Imm(0xFFFFE000), AbsW(C300_Y_VEL));                    // 0374BA move.l #$FFFFE000,($FFC312).w
  op_move_w(Imm(1), AbsW(C300_EVENTS));                            // 0374C2 move.w #1,($FFC326).w
  TR_BRA(at::scene_steps_next_e);                                  // 0374C8 bra.s scene_steps_next_e
}

// Slot 6 speeds upward until it has left the top of the screen.
VXM_ROUTINE(0x0374CA, scene_steps_rise_c300) {
  TR_BSR_W(0x0374CA, at::scene_start_pressed);                     // 0374CA bsr.w scene_start_pressed
  if (br(CC_NE)) TR_TAIL(at::scene_steps_skip, 0);                 // 0374CE bne.w scene_steps_skip
  op_subi_l(0x100, AbsW(C300_Y_VEL));                              // 0374D2 subi.l #$100,($FFC312).w
  op_tst_w(AbsW(C300_Y));                                          // 0374DA tst.w ($FFC30A).w
  if (br(CC_PL)) TR_TAIL(at::scene_steps_return_e, 0);             // 0374DE bpl.s scene_steps_return_e
  op_lea(AbsW(slot::address(scene_slot::GROUP)), 2);               // 0374E0 lea ($FFC300).w,a2
  TR_BSR_W(0x0374E4, at::obj_clear_a2_keep);                       // 0374E4 bsr.w obj_clear_a2_keep
  give_animation(slot::PLAYER, rom::PLAYER_ANIM_STAND_HELD);       // 0374E8-0374EC clr.w ($FFC01E).w / move.l #$03F5DA,($FFC022).w
  give_animation(scene_slot::COMPANION, rom::STEPS_C280_RISE_ANIMATION);  // 0374F4-0374F8 clr.w ($FFC29E).w / move.l #$0380BA,($FFC2A2).w
  op_move_w(Imm(10), Fld(1, obj::timer));                          // 037500 move.w #10,80(a1)
  TR_TAIL(at::scene_steps_next_f, 0);                              // falls into scene_steps_next_f
}

VXM_ROUTINE(0x037506, scene_steps_next_f) {
  TR_BRA(at::scene_steps_next_e);  // 037506 bra.w scene_steps_next_e
}

VXM_ROUTINE(0x03750A, scene_steps_sound_6a) {
  op_move_w(Imm(0x046A), Dn(7));                                   // 03750A move.w #$046A,d7
  TR_JSR_L(0x03750E, at::snd_request);                             // 03750E jsr snd_request
  op_move_w(Imm(40), Fld(1, obj::timer));                          // 037514 move.w #40,80(a1)
  TR_BRA(at::scene_steps_next_f);                                  // 03751A bra.s scene_steps_next_f
}

VXM_ROUTINE(0x03751C, scene_steps_anim_c280_b) {
  give_animation(scene_slot::COMPANION, rom::STEPS_C280_ANIMATION_B);  // 03751C-037520 clr.w ($FFC29E).w / move.l #$0380BE,($FFC2A2).w
  op_move_w(Imm(70), Fld(1, obj::timer));                          // 037528 move.w #70,80(a1)
  TR_BRA(at::scene_steps_next_f);                                  // 03752E bra.s scene_steps_next_f
}

VXM_ROUTINE(0x037530, scene_steps_player_rise) {
  give_animation(slot::PLAYER, rom::STEPS_PLAYER_RISE_ANIMATION);  // 037530-037534 clr.w ($FFC01E).w / move.l #$03810E,($FFC022).w
  op_move_l(Imm(0xFFFFC000), AbsW(ram::player_y_vel));             // 03753C move.l #$FFFFC000,($FFC012).w
  op_move_w(Imm(120), Fld(1, obj::timer));                         // 037544 move.w #120,80(a1)
  TR_TAIL(at::scene_steps_next_g, 0);                              // falls into scene_steps_next_g
}

VXM_ROUTINE(0x03754A, scene_steps_next_g) {
  TR_BRA(at::scene_steps_next_f);  // 03754A bra.s scene_steps_next_f
}

// The follower starts hidden 48 pixels above slot 5.
VXM_ROUTINE(0x03754C, scene_steps_spawn_follower) {
  give_animation(scene_slot::COMPANION, rom::STEPS_C280_SUMMON_ANIMATION);  // 03754C-037550 clr.w ($FFC29E).w / move.l #$0380CA,($FFC2A2).w
  op_lea(AbsW(slot::address(FOLLOWER)), 2);                        // 037558 lea ($FFC400).w,a2
  TR_BSR_W(0x03755C, at::obj_clear_a2_keep);                       // 03755C bsr.w obj_clear_a2_keep
  op_move_w(Imm(FOLLOWER_TYPE), Ind(2));                           // 037560 move.w #$170,(a2)
  op_move_l(AbsW(C280_X), Fld(2, obj::x));                         // 037564 move.l ($FFC286).w,6(a2)
  op_move_l(AbsW(C280_Y), Fld(2, obj::y));                         // 03756A move.l ($FFC28A).w,10(a2)
  op_subi_w(48, Fld(2, obj::y));                                   // 037570 subi.w #48,10(a2)
  op_move_b(Imm(1), Fld(2, obj::hidden));                          // 037576 move.b #1,28(a2)
  op_move_w(Imm(120), Fld(1, obj::timer));                         // 03757C move.w #120,80(a1)
  op_move_w(Imm(0x025A), Dn(7));                                   // 037582 move.w #$025A,d7
  TR_JSR_L(0x037586, at::snd_request);                             // 037586 jsr snd_request
  TR_BRA(at::scene_steps_next_g);                                  // 03758C bra.s scene_steps_next_g
}

// The follower's target drifts toward a point 32 pixels above the player,
// covering the distance in 32 frames.
VXM_ROUTINE(0x03758E, scene_steps_aim_follower) {
  give_animation(scene_slot::COMPANION, rom::STEPS_C280_AIM_ANIMATION);  // 03758E-037592 clr.w ($FFC29E).w / move.l #$0380CE,($FFC2A2).w
  op_move_l(AbsW(ram::player_x), Dn(0));                           // 03759A move.l ($FFC006).w,d0
  op_sub_l(AbsW(FOLLOWER_TARGET_X), Dn(0));                        // 03759E sub.l ($FFC454).w,d0
  op_asr_l(5, 0);                                                  // 0375A2 asr.l #5,d0
  op_move_l(Dn(0), AbsW(FOLLOWER_DRIFT_X));                        // 0375A4 move.l d0,($FFC45C).w
  op_move_l(AbsW(ram::player_y), Dn(0));                           // 0375A8 move.l ($FFC00A).w,d0
  op_subi_l(0x00200000, Dn(0));                                    // 0375AC subi.l #$200000,d0
  op_sub_l(AbsW(FOLLOWER_TARGET_Y), Dn(0));                        // 0375B2 sub.l ($FFC458).w,d0
  op_asr_l(5, 0);                                                  // 0375B6 asr.l #5,d0
  op_move_l(Dn(0), AbsW(FOLLOWER_DRIFT_Y));                        // 0375B8 move.l d0,($FFC460).w
  TR_BRA(at::scene_steps_next_g);                                  // 0375BC bra.s scene_steps_next_g
}

VXM_ROUTINE(0x0375BE, scene_steps_wait_follower) {
  op_move_l(AbsW(FOLLOWER_TARGET_X), Dn(0));                       // 0375BE move.l ($FFC454).w,d0
  op_cmp_l(AbsW(ram::player_x), Dn(0));                            // 0375C2 cmp.l ($FFC006).w,d0
  if (br(CC_GE)) TR_RTS();                                         // 0375C6 bge.s $0375DE
  op_clr_l(AbsW(FOLLOWER_DRIFT_X));                                // 0375C8 clr.l ($FFC45C).w
  op_clr_l(AbsW(FOLLOWER_DRIFT_Y));                                // 0375CC clr.l ($FFC460).w
  op_addq_w(1, AbsW(FOLLOWER_STATE));                              // 0375D0 addq.w #1,($FFC402).w
  op_move_w(Imm(10), Fld(1, obj::timer));                          // 0375D4 move.w #10,80(a1)
  op_addq_w(1, Fld(1, obj::state));                                // 0375DA addq.w #1,2(a1)
  TR_RTS();                                                        // 0375DE rts
}

// Two frames out of four a spark flies off the player's feet, alternately
// right and left; a sound every eighth frame.
VXM_ROUTINE(0x0375FC, scene_steps_sparks) {
  op_lea(AbsW(slot::address(scene_slot::FIRST_CLEARED)), 2);       // 0375FC lea ($FFC480).w,a2
  op_move_l(Imm(0xFFFFCE00), Dn(0));                               // 037600 move.l #$FFFFCE00,d0
  TR_JSR_L(0x037606, at::obj_find_free_slot_in_range);             // 037606 jsr obj_find_free_slot_in_range
  if (!br(CC_CS)) {                                                // 03760C bcs.s $037646
    op_btst(Imm(1), AbsW(ram::frame_counter_low));                 // 03760E btst #1,($FFB001).w
    if (!br(CC_NE)) {                                              // 037614 bne.s $037646
      op_move_l(AbsW(ram::player_x), Dn(0));                       // 037616 move.l ($FFC006).w,d0
      op_move_l(Imm(0x00C90000), Dn(1));                           // 03761A move.l #$C90000,d1
      op_moveq(0, 3);                                              // 037620 moveq #0,d3
      op_btst(Imm(0), AbsW(ram::frame_counter_low));               // 037622 btst #0,($FFB001).w
      if (!br(CC_NE)) {                                            // 037628 bne.s $037636
        op_move_l(Imm(0x00060000), Dn(2));                         // 03762A move.l #$60000,d2
        op_lea(PcRel(rom::STEPS_SPARK_RIGHT_RECORD), 3);           // 037630 lea $0375E0(pc),a3
        bra();                                                     // 037634 bra.s $037640
      } else {
        op_move_l(Imm(0xFFFA0000), Dn(2));                         // 037636 move.l #$FFFA0000,d2
        op_lea(PcRel(rom::STEPS_SPARK_LEFT_RECORD), 3);            // 03763C lea $0375EE(pc),a3
      }
      TR_JSR_L(0x037640, at::obj_spawn_effect_from_record);        // 037640 jsr obj_spawn_effect_from_record
    }
  }
  op_move_w(AbsW(ram::frame_counter), Dn(0));                      // 037646 move.w ($FFB000).w,d0
  op_andi_w(7, Dn(0));                                             // 03764A andi.w #7,d0
  if (!br(CC_NE)) {                                                // 03764E bne.s $03765A
    op_move_w(Imm(0x045B), Dn(7));                                 // 037650 move.w #$045B,d7
    TR_JSR_L(0x037654, at::snd_request);                           // 037654 jsr snd_request
  }
  op_subq_w(1, Fld(1, obj::timer));                                // 03765A subq.w #1,80(a1)
  if (br(CC_PL)) TR_TAIL(at::scene_steps_return_h, 0);             // 03765E bpl.s scene_steps_return_h
  op_addq_w(1, AbsW(FOLLOWER_STATE));                              // 037660 addq.w #1,($FFC402).w
  op_move_w(Imm(22), Fld(1, obj::timer));                          // 037664 move.w #22,80(a1)
  TR_TAIL(at::scene_steps_next_h, 0);                              // falls into scene_steps_next_h
}

VXM_ROUTINE(0x03766A, scene_steps_next_h) {
  op_addq_w(1, Fld(1, obj::state));                                // 03766A addq.w #1,2(a1)
  TR_TAIL(at::scene_steps_return_h, 0);                            // falls into scene_steps_return_h
}

VXM_ROUTINE(0x03766E, scene_steps_return_h) {
  TR_RTS();  // 03766E rts
}

// The player sinks a little while the countdown runs, then leaps at -8.0.
VXM_ROUTINE(0x037670, scene_steps_player_leap) {
  op_addi_l(0x2000, AbsW(ram::player_y_vel));                      // 037670 addi.l #$2000,($FFC012).w
  op_subq_w(1, Fld(1, obj::timer));                                // 037678 subq.w #1,80(a1)
  if (br(CC_PL)) TR_TAIL(at::scene_steps_return_h, 0);             // 03767C bpl.s scene_steps_return_h
  give_animation(slot::PLAYER, rom::STEPS_PLAYER_LEAP_ANIMATION);  // 03767E-037682 clr.w ($FFC01E).w / move.l #$038112,($FFC022).w
  op_move_l(Imm(0xFFF80000), AbsW(ram::player_y_vel));             // 03768A move.l #$FFF80000,($FFC012).w
  op_move_w(Imm(0x0489), Dn(7));                                   // 037692 move.w #$0489,d7
  TR_JSR_L(0x037696, at::snd_request);                             // 037696 jsr snd_request
  TR_BRA(at::scene_steps_next_h);                                  // 03769C bra.s scene_steps_next_h
}

// A trail below the player each frame it climbs; above the screen it is
// stopped and hidden and the follower removed.
VXM_ROUTINE(0x0376AC, scene_steps_player_fly_off) {
  op_subi_l(0x2000, AbsW(ram::player_y_vel));                      // 0376AC subi.l #$2000,($FFC012).w
  TR_BSR_W(0x0376B4, at::obj_find_free_effect_slot);               // 0376B4 bsr.w obj_find_free_effect_slot
  if (!br(CC_CS)) {                                                // 0376B8 bcs.s $0376D8
    op_move_l(AbsW(ram::player_x), Dn(0));                         // 0376BA move.l ($FFC006).w,d0
    op_move_l(AbsW(ram::player_y), Dn(1));                         // 0376BE move.l ($FFC00A).w,d1
    op_addi_l(0x00040000, Dn(1));                                  // 0376C2 addi.l #$40000,d1
    op_moveq(0, 2);                                                // 0376C8 moveq #0,d2
    op_move_l(Imm(0x000C0000), Dn(3));                             // 0376CA move.l #$C0000,d3
    op_lea(PcRel(rom::STEPS_FLY_OFF_TRAIL_RECORD), 3);             // 0376D0 lea $03769E(pc),a3
    TR_BSR_W(0x0376D4, at::obj_spawn_effect_from_record);          // 0376D4 bsr.w obj_spawn_effect_from_record
  }
  op_tst_w(AbsW(ram::player_y));                                   // 0376D8 tst.w ($FFC00A).w
  if (br(CC_PL)) TR_TAIL(at::scene_steps_return_i, 0);             // 0376DC bpl.s scene_steps_return_i
  op_clr_l(AbsW(ram::player_y_vel));                               // 0376DE clr.l ($FFC012).w
  op_move_b(Imm(1), AbsW(ram::player_hidden));                     // 0376E2 move.b #1,($FFC01C).w
  op_lea(AbsW(slot::address(FOLLOWER)), 2);                        // 0376E8 lea ($FFC400).w,a2
  TR_JSR_L(0x0376EC, at::obj_clear_a2_keep);                       // 0376EC jsr obj_clear_a2_keep
  op_move_w(Imm(60), Fld(1, obj::timer));                          // 0376F2 move.w #60,80(a1)
  TR_BRA(at::scene_steps_next_i);                                  // 0376F8 bra.s scene_steps_next_i
}

VXM_ROUTINE(0x0376FA, scene_steps_anim_c280_c) {
  give_animation(scene_slot::COMPANION, rom::STEPS_C280_ANIMATION_C);  // 0376FA-0376FE clr.w ($FFC29E).w / move.l #$0380D2,($FFC2A2).w
  op_move_w(Imm(120), Fld(1, obj::timer));                         // 037706 move.w #120,80(a1)
  TR_TAIL(at::scene_steps_next_i, 0);                              // falls into scene_steps_next_i
}

VXM_ROUTINE(0x03770C, scene_steps_next_i) {
  op_addq_w(1, Fld(1, obj::state));                                // 03770C addq.w #1,2(a1)
  TR_TAIL(at::scene_steps_return_i, 0);                            // falls into scene_steps_return_i
}

VXM_ROUTINE(0x037710, scene_steps_return_i) {
  TR_RTS();  // 037710 rts
}

VXM_ROUTINE(0x037712, scene_steps_launch_c380) {
  op_move_w(Imm(0x0097), Dn(7));                                   // 037712 move.w #$0097,d7
  TR_JSR_L(0x037716, at::snd_request);                             // 037716 jsr snd_request
  op_clr_b(AbsW(C380_HIDDEN));                                     // 03771C clr.b ($FFC39C).w
  op_move_w(Imm(1), AbsW(C380_EVENTS));                            // 037720 move.w #1,($FFC3A6).w
  op_move_l(Imm(0xFFFF0000), AbsW(C380_Y_VEL));                    // 037726 move.l #$FFFF0000,($FFC392).w
  TR_BRA(at::scene_steps_next_i);                                  // 03772E bra.s scene_steps_next_i
}

// The scene ends once slot 7 has left the top of the screen, or at once on
// Start.
VXM_ROUTINE(0x037730, scene_steps_wait_c380) {
  TR_BSR_W(0x037730, at::scene_start_pressed);                     // 037730 bsr.w scene_start_pressed
  if (br(CC_NE)) TR_TAIL(at::scene_steps_skip, 0);                 // 037734 bne.s scene_steps_skip
  op_tst_w(AbsW(C380_Y));                                          // 037736 tst.w ($FFC38A).w
  if (br(CC_MI)) TR_TAIL(at::scene_steps_skip, 0);                 // 03773A bmi.s scene_steps_skip
  TR_RTS();                                                        // 03773C rts
}

VXM_ROUTINE(0x03773E, scene_steps_skip) {
  op_move_w(Imm(SKIPPED_STATE), Fld(1, obj::state));               // 03773E move.w #72,2(a1)
  TR_BRA(at::scene_finish);                                        // 037744 bra.w scene_finish
}

// The player held by the scene at (-80, 201), the four parts from the
// placement table, slots 6 and 7 hidden in front, and the stage to go to.
VXM_ROUTINE(0x037750, scene_steps_set_stage) {
  op_move_w(Imm(30), AbsW(ram::player_state));                     // 037750 move.w #30,($FFC002).w
  op_clr_l(AbsW(ram::player_x_vel));                               // 037756 clr.l ($FFC00E).w
  op_clr_l(AbsW(ram::player_y_vel));                               // 03775A clr.l ($FFC012).w
  op_move_l(Imm(rom::PLAYER_ANIM_WALK_IN), AbsW(player_field(obj::anim_script)));  // 03775E move.l #$00FB5C,($FFC022).w
  op_move_w(Imm(0xFFB0), AbsW(ram::player_x));                     // 037766 move.w #$FFB0,($FFC006).w
  op_move_w(Imm(201), AbsW(ram::player_y));                        // 03776C move.w #201,($FFC00A).w
  op_move_w(Imm(41), Fld(1, steps::walk_limit));                   // 037772 move.w #41,84(a1)
  op_lea(PcRel(rom::STEPS_PART_PLACEMENTS), 3);                    // 037778 lea $0377C0(pc),a3
  op_moveq(3, 7);                                                  // 03777C moveq #3,d7
  do {
    op_movea_w(PostInc(3), 2);                                     // 03777E movea.w (a3)+,a2
    op_move_l(Dn(7), PreDec(7));                                   // 037780 move.l d7,-(sp)
    TR_JSR_L(0x037782, at::obj_clear_a2_keep);                     // 037782 jsr obj_clear_a2_keep
    op_move_l(PostInc(7), Dn(7));                                  // 037788 move.l (sp)+,d7
    op_move_w(Imm(PART_TYPE), Ind(2));                             // 03778A move.w #87,(a2)
    op_move_l(PostInc(3), Fld(2, obj::anim_script));               // 03778E move.l (a3)+,34(a2)
    op_move_w(PostInc(3), Fld(2, obj::x));                         // 037792 move.w (a3)+,6(a2)
    op_move_w(PostInc(3), Fld(2, obj::y));                         // 037796 move.w (a3)+,10(a2)
  } while (op_dbf(7));                                             // 03779A dbf d7,$03777E
  slot_priority_hidden(scene_slot::GROUP);                         // 03779E-0377A4 move.b #$FF,($FFC318).w / move.b #1,($FFC31C).w
  slot_priority_hidden(scene_slot::FLYER);                         // 0377AA-0377B0 move.b #$FF,($FFC398).w / move.b #1,($FFC39C).w
  op_move_w(Imm(24), Fld(1, scene_actor::end_stage));              // 0377B6 move.w #24,124(a1)
  TR_BRA(at::scene_steps_next_b);                                  // 0377BC bra.w scene_steps_next_b
}
