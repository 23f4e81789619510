// The step scene actor: a 74-state script that steers the player, the fixed
// sprites in slots 4-6, the camera's vertical position, the plane-A shake
// and the palette. One-shot steps set a sprite, an animation, a sound or a
// countdown and advance at once through the shared tails; waiting steps
// hold until a countdown runs out or the player has walked far enough.
#include "game/actors/state_dispatch.h"
#include "game/scenes/scene_chase_common.h"

namespace {

constexpr uint32_t PLAYER_ANIM_TIMER = player_field(obj::anim_timer);
constexpr uint32_t PLAYER_ANIM_SCRIPT = player_field(obj::anim_script);
constexpr uint32_t C200_ANIM_TIMER = slot_field(scene_slot::LEAD, obj::anim_timer);
constexpr uint32_t C200_ANIM_SCRIPT = slot_field(scene_slot::LEAD, obj::anim_script);
constexpr uint32_t C200_X_VEL = slot_field(scene_slot::LEAD, obj::x_vel);
constexpr uint32_t C200_EVENTS = slot_field(scene_slot::LEAD, obj::events);
constexpr uint32_t C280_ANIM_TIMER = slot_field(scene_slot::COMPANION, obj::anim_timer);
constexpr uint32_t C280_ANIM_SCRIPT = slot_field(scene_slot::COMPANION, obj::anim_script);
constexpr uint32_t C280_X_VEL = slot_field(scene_slot::COMPANION, obj::x_vel);
constexpr uint32_t C280_EVENTS = slot_field(scene_slot::COMPANION, obj::events);
constexpr uint32_t C280_HIDDEN = slot_field(scene_slot::COMPANION, obj::hidden);
constexpr uint32_t C300_HIDDEN = slot_field(scene_slot::GROUP, obj::hidden);

void player_animation(uint32_t pc, uint32_t script) {
  op_clr_w(AbsW(PLAYER_ANIM_TIMER));                 // pc+0 clr.w ($FFC01E).w
  op_move_l(Imm(script), AbsW(PLAYER_ANIM_SCRIPT));  // pc+4 move.l #script,($FFC022).w
  (void)pc;
}

}  // namespace

VXM_ROUTINE(0x03712E, scene_steps_run) {
  const uint32_t state_routine = state_table_target(rom::STEPS_STATE_TABLE);  // 03712E-037134
  TR_JMP_COMPUTED(state_routine, tr_cyc_jmp(EA_PCD8X));  // 037138 jmp $03713C(pc,d0.w)
}

VXM_ROUTINE(0x0371D0, scene_steps_timer10) {
  op_move_w(Imm(10), Fld(1, obj::timer));  // 0371D0 move.w #10,80(a1)
  TR_BRA(at::scene_steps_next);            // 0371D6 bra.s scene_steps_next
}

// The player speeds up by 0.125 a frame to at most 2.0 until it has passed
// +84; an eighth of its speed is kept for the braking that follows.
VXM_ROUTINE(0x0371D8, scene_steps_walk_in) {
  op_clr_b(AbsW(ram::player_hidden));                                 // 0371D8 clr.b ($FFC01C).w
  op_move_l(AbsW(ram::player_x_vel), Dn(0));                          // 0371DC move.l ($FFC00E).w,d0
  op_addi_l(0x2000, Dn(0));                                           // 0371E0 addi.l #$2000,d0
  op_cmpi_l(0x00020000, Dn(0));                                       // 0371E6 cmpi.l #$20000,d0
  if (!br(CC_LE))                                                     // 0371EC ble.s $0371F4
    op_move_l(Imm(0x00020000), Dn(0));                                // 0371EE move.l #$20000,d0
  op_move_l(Dn(0), AbsW(ram::player_x_vel));                          // 0371F4 move.l d0,($FFC00E).w
  op_move_l(AbsW(ram::player_x), Dn(1));                              // 0371F8 move.l ($FFC006).w,d1
  op_cmp_l(Fld(1, steps::walk_limit), Dn(1));                         // 0371FC cmp.l 84(a1),d1
  if (br(CC_LE)) TR_TAIL(at::scene_steps_return, 0);                  // 037200 ble.s scene_steps_return
  op_asr_l(3, 0);                                                     // 037202 asr.l #3,d0
  op_move_l(Dn(0), Fld(1, steps::brake_step));                        // 037204 move.l d0,92(a1)
  op_move_w(Imm(7), Fld(1, obj::timer));                              // 037208 move.w #7,80(a1)
  player_animation(0x03720E, rom::PLAYER_ANIM_STAND_HELD);             // 03720E-037212 clr.w ($FFC01E).w / move.l #$03F5DA,($FFC022).w
  TR_TAIL(at::scene_steps_next, 0);                                   // falls into scene_steps_next
}

VXM_ROUTINE(0x03721A, scene_steps_next) {
  op_addq_w(1, Fld(1, obj::state));       // 03721A addq.w #1,2(a1)
  TR_TAIL(at::scene_steps_return, 0);     // falls into scene_steps_return
}

VXM_ROUTINE(0x03721E, scene_steps_return) {
  TR_RTS();  // 03721E rts
}

VXM_ROUTINE(0x037220, scene_steps_wait) {
  TR_BSR_W(0x037220, at::scene_start_pressed);              // 037220 bsr.w scene_start_pressed
  if (br(CC_NE)) TR_TAIL(at::scene_steps_skip, 0);          // 037224 bne.w scene_steps_skip
  op_subq_w(1, Fld(1, obj::timer));                         // 037228 subq.w #1,80(a1)
  if (br(CC_MI)) TR_TAIL(at::scene_steps_next, 0);          // 03722C bmi.s scene_steps_next
  TR_RTS();                                                 // 03722E rts
}

VXM_ROUTINE(0x037230, scene_steps_brake) {
  op_move_l(Fld(1, steps::brake_step), Dn(0));              // 037230 move.l 92(a1),d0
  op_sub_l(Dn(0), AbsW(ram::player_x_vel));                 // 037234 sub.l d0,($FFC00E).w
  op_subq_w(1, Fld(1, obj::timer));                         // 037238 subq.w #1,80(a1)
  if (br(CC_PL)) TR_TAIL(at::scene_steps_return, 0);        // 03723C bpl.s scene_steps_return
  op_clr_l(AbsW(ram::player_x_vel));                        // 03723E clr.l ($FFC00E).w
  TR_BRA(at::scene_steps_next);                             // 037242 bra.s scene_steps_next
}

VXM_ROUTINE(0x037244, scene_steps_black) {
  op_lea(AbsW(ram::palette_buffer), 2);                     // 037244 lea ($FFF680).w,a2
  op_moveq(31, 0);                                          // 037248 moveq #31,d0
  do {
    op_clr_l(PostInc(2));                                   // 03724A clr.l (a2)+
  } while (op_dbf(0));                                      // 03724C dbf d0,$03724A
  op_bset(Imm(0), AbsW(ram::palette_dirty));                // 037250 bset #0,($FFB075).w
  TR_BRA(at::scene_steps_next);                             // 037256 bra.s scene_steps_next
}

// Frees slots 9-63 and switches between the two views: camera at 256 with
// the player and slot 5 hidden, or at 0 with slot 6 hidden.
VXM_ROUTINE(0x037258, scene_steps_flip_view) {
  op_move_w(Imm(1), Fld(1, obj::timer));                    // 037258 move.w #1,80(a1)
  op_clr_l(AbsW(ram::shake_a_amplitude));                   // 03725E clr.l ($FFB3A6).w
  op_lea(AbsW(slot::address(scene_slot::FIRST_CLEARED)), 2);  // 037262 lea ($FFC480).w,a2
  do {
    TR_JSR_L(0x037266, at::obj_clear_a2_keep);              // 037266 jsr obj_clear_a2_keep
    op_lea(Disp(2, 128), 2);                                // 03726C lea 128(a2),a2
    op_cmpa_w(Imm(0xE000), 2);                              // 037270 cmpa.w #$E000,a2
  } while (br(CC_NE));                                      // 037274 bne.s $037266
  op_cmpi_w(128, AbsW(ram::camera_y));                      // 037276 cmpi.w #128,($FFB1D6).w
  if (!br(CC_GE)) {                                         // 03727C bge.s $037298
    op_move_l(Imm(0x01000000), AbsW(ram::camera_y));        // 03727E move.l #$01000000,($FFB1D6).w
    op_move_b(Imm(1), AbsW(ram::player_hidden));            // 037286 move.b #1,($FFC01C).w
    op_move_b(Imm(1), AbsW(C280_HIDDEN));                   // 03728C move.b #1,($FFC29C).w
    op_clr_b(AbsW(C300_HIDDEN));                            // 037292 clr.b ($FFC31C).w
    TR_BRA(at::scene_steps_next_b);                         // 037296 bra.s scene_steps_next_b
  }
  op_clr_l(AbsW(ram::camera_y));                            // 037298 clr.l ($FFB1D6).w
  op_clr_b(AbsW(ram::player_hidden));                       // 03729C clr.b ($FFC01C).w
  op_clr_b(AbsW(C280_HIDDEN));                              // 0372A0 clr.b ($FFC29C).w
  op_move_b(Imm(1), AbsW(C300_HIDDEN));                     // 0372A4 move.b #1,($FFC31C).w
  TR_BRA(at::scene_steps_next_b);                           // 0372AA bra.s scene_steps_next_b
}

VXM_ROUTINE(0x0372AC, scene_steps_palette) {
  op_lea(AbsW(ram::palette_buffer), 3);                     // 0372AC lea ($FFF680).w,a3
  TR_BSR_S(0x0372B0, at::scene_copy_four_palette_lines);    // 0372B0 bsr.s scene_copy_four_palette_lines
  op_bset(Imm(0), AbsW(ram::palette_dirty));                // 0372B2 bset #0,($FFB075).w
  op_move_w(Imm(5), Fld(1, obj::timer));                    // 0372B8 move.w #5,80(a1)
  TR_TAIL(at::scene_steps_next_b, 0);                       // falls into scene_steps_next_b
}

VXM_ROUTINE(0x0372BE, scene_steps_next_b) {
  op_addq_w(1, Fld(1, obj::state));  // 0372BE addq.w #1,2(a1)
  TR_RTS();                          // 0372C2 rts
}

VXM_ROUTINE(0x0372EC, scene_steps_timer20) {
  op_move_w(Imm(20), Fld(1, obj::timer));  // 0372EC move.w #20,80(a1)
  TR_BRA(at::scene_steps_next_b);          // 0372F2 bra.s scene_steps_next_b
}

VXM_ROUTINE(0x0372F4, scene_steps_anim_c200) {
  op_clr_w(AbsW(C200_ANIM_TIMER));                                   // 0372F4 clr.w ($FFC21E).w
  op_move_l(Imm(rom::STEPS_C200_ANIMATION), AbsW(C200_ANIM_SCRIPT));  // 0372F8 move.l #$0380A0,($FFC222).w
  op_move_w(Imm(90), Fld(1, obj::timer));                            // 037300 move.w #90,80(a1)
  TR_BRA(at::scene_steps_next_b);                                    // 037306 bra.s scene_steps_next_b
}

VXM_ROUTINE(0x037308, scene_steps_launch_c200) {
  op_move_l(Imm(0x00038000), AbsW(C200_X_VEL));  // 037308 move.l #$38000,($FFC20E).w
  op_move_w(Imm(3), AbsW(C200_EVENTS));          // 037310 move.w #3,($FFC226).w
  op_move_w(Imm(24), Fld(1, obj::timer));        // 037316 move.w #24,80(a1)
  op_move_w(Imm(0x0094), Dn(7));                 // 03731C move.w #$0094,d7
  TR_JSR_L(0x037320, at::snd_request);           // 037320 jsr snd_request
  TR_TAIL(at::scene_steps_next_c, 0);            // falls into scene_steps_next_c
}

VXM_ROUTINE(0x037326, scene_steps_next_c) {
  TR_BRA(at::scene_steps_next_b);  // 037326 bra.s scene_steps_next_b
}

VXM_ROUTINE(0x037328, scene_steps_remove_c200) {
  op_lea(AbsW(slot::address(scene_slot::LEAD)), 2);      // 037328 lea ($FFC200).w,a2
  TR_BSR_W(0x03732C, at::obj_clear_a2_keep);             // 03732C bsr.w obj_clear_a2_keep
  player_animation(0x037330, rom::PLAYER_ANIM_WALK_IN);  // 037330-037334 clr.w ($FFC01E).w / move.l #$00FB5C,($FFC022).w
  op_move_w(Imm(130), Fld(1, steps::walk_limit));        // 03733C move.w #130,84(a1)
  TR_BRA(at::scene_steps_next_c);                        // 037342 bra.s scene_steps_next_c
}

VXM_ROUTINE(0x037344, scene_steps_timer20_b) {
  op_move_w(Imm(20), Fld(1, obj::timer));  // 037344 move.w #20,80(a1)
  TR_BRA(at::scene_steps_next_c);          // 03734A bra.s scene_steps_next_c
}

VXM_ROUTINE(0x03734C, scene_steps_player_anim_a) {
  player_animation(0x03734C, rom::STEPS_PLAYER_ANIMATION_A);  // 03734C-037350 clr.w ($FFC01E).w / move.l #$0380FC,($FFC022).w
  op_move_w(Imm(60), Fld(1, obj::timer));                     // 037358 move.w #60,80(a1)
  op_move_w(Imm(0x0059), Dn(7));                              // 03735E move.w #$0059,d7
  TR_JSR_L(0x037362, at::snd_request);                        // 037362 jsr snd_request
  TR_BRA(at::scene_steps_next_c);                             // 037368 bra.s scene_steps_next_c
}

VXM_ROUTINE(0x03736A, scene_steps_anim_c280) {
  op_clr_w(AbsW(C280_ANIM_TIMER));                                   // 03736A clr.w ($FFC29E).w
  op_move_l(Imm(rom::STEPS_C280_ANIMATION), AbsW(C280_ANIM_SCRIPT));  // 03736E move.l #$0380B2,($FFC2A2).w
  op_move_w(Imm(10), Fld(1, obj::timer));                            // 037376 move.w #10,80(a1)
  TR_TAIL(at::scene_steps_next_d, 0);                                // falls into scene_steps_next_d
}

VXM_ROUTINE(0x03737C, scene_steps_next_d) {
  TR_BRA(at::scene_steps_next_c);  // 03737C bra.s scene_steps_next_c
}

VXM_ROUTINE(0x03737E, scene_steps_player_anim_b) {
  player_animation(0x03737E, rom::STEPS_PLAYER_ANIMATION_B);  // 03737E-037382 clr.w ($FFC01E).w / move.l #$03811A,($FFC022).w
  op_move_w(Imm(120), Fld(1, obj::timer));                    // 03738A move.w #120,80(a1)
  TR_BRA(at::scene_steps_next_d);                             // 037390 bra.s scene_steps_next_d
}

VXM_ROUTINE(0x037392, scene_steps_shake) {
  op_move_w(Imm(9), AbsW(ram::shake_a_amplitude));  // 037392 move.w #9,($FFB3A6).w
  op_move_w(Imm(20), Fld(1, obj::timer));           // 037398 move.w #20,80(a1)
  op_move_w(Imm(0x0295), Dn(7));                    // 03739E move.w #$0295,d7
  TR_JSR_L(0x0373A2, at::snd_request);              // 0373A2 jsr snd_request
  TR_BRA(at::scene_steps_next_d);                   // 0373A8 bra.s scene_steps_next_d
}

VXM_ROUTINE(0x0373AA, scene_steps_retreat) {
  player_animation(0x0373AA, rom::PLAYER_ANIM_POSE);                         // 0373AA-0373AE clr.w ($FFC01E).w / move.l #$03F5DE,($FFC022).w
  op_clr_w(AbsW(C280_ANIM_TIMER));                                           // 0373B6 clr.w ($FFC29E).w
  op_move_l(Imm(rom::STEPS_C280_RETREAT_ANIMATION), AbsW(C280_ANIM_SCRIPT));  // 0373BA move.l #$0380B6,($FFC2A2).w
  op_move_l(Imm(0xFFFFC800), AbsW(ram::player_x_vel));                       // 0373C2 move.l #$FFFFC800,($FFC00E).w
  op_move_l(Imm(0xFFFFE000), AbsW(C280_X_VEL));                              // 0373CA move.l #$FFFFE000,($FFC28E).w
  op_move_w(Imm(1), AbsW(C280_EVENTS));                                      // 0373D2 move.w #1,($FFC2A6).w
  op_move_w(Imm(160), Fld(1, obj::timer));                                   // 0373D8 move.w #160,80(a1)
  TR_BRA(at::scene_steps_next_d);                                            // 0373DE bra.s scene_steps_next_d
}

VXM_ROUTINE(0x0373E0, scene_steps_timer80) {
  op_move_w(Imm(80), Fld(1, obj::timer));  // 0373E0 move.w #80,80(a1)
  TR_BRA(at::scene_steps_next_d);          // 0373E6 bra.s scene_steps_next_d
}

VXM_ROUTINE(0x0373FE, scene_steps_sound_loop) {
  TR_BSR_S(0x0373FE, at::scene_periodic_sound);  // 0373FE bsr.s scene_periodic_sound
  op_move_w(AbsW(ram::frame_counter), Dn(0));    // 037400 move.w ($FFB000).w,d0
  TR_TAIL(at::scene_steps_quake, 0);             // falls into scene_steps_quake
}
