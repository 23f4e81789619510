// The player's state setters: each puts the player slot (A1) into one state
// in one step: box, box offset, state number, animation, counters and timer,
// and where the state needs them velocities pushed away from the facing, the
// blink timer, the charge, a sound and an effect. Also the few members that
// change velocity or animation without a state of their own.
#include "game/common/game_common.h"

namespace {
constexpr uint32_t PAD_LEFT_RIGHT = 0x000C;  // pad_held: left or right picks the second script
constexpr uint32_t BLINK_FRAMES = 132;       // hit reactions: frames the player cannot be hurt
constexpr uint32_t FULL_CHARGE = 63;

// The box as one long (half-width, height), its offset and the state
// (20 bytes; listing offsets from the sequence's start).
void box_and_state(uint32_t box, uint32_t box_dy, uint32_t state) {
  op_move_l(Imm(box), Fld(1, obj::box_w));            // +00 move.l #box,54(a1)
  op_move_w(Imm(box_dy), Fld(1, obj::box_dy));        // +08 move.w #box_dy,120(a1)
  op_move_w(Imm(state), Fld(1, obj::state));          // +0E move.w #state,2(a1)
}

// The new animation from its first step and the state's timer from 0 (12 bytes).
void restart_counters() {
  op_clr_w(Fld(1, obj::anim_timer));                  // +00 clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                  // +04 clr.w 32(a1)
  op_clr_w(Fld(1, obj::timer));                       // +08 clr.w 80(a1)
}
}  // namespace

VXM_ROUTINE(0x00E76C, player_set_state_0_if_pad_x) {
  op_move_b(AbsW(ram::pad_held), Dn(0));                      // 00E76C move.b ($FFB070).w,d0
  op_andi_w(PAD_LEFT_RIGHT, Dn(0));                           // 00E770 andi.w #$000C,d0
  if (!br(CC_EQ)) {                                           // 00E774 beq.s $00E77C
    TR_JSR_L(0x00E776, at::player_set_state_0);               // 00E776 jsr ($00ECFC).l
  }
  TR_RTS();                                                   // 00E77C rts
}

VXM_ROUTINE(0x00E79C, player_attack_push) {
  op_addi_l(0x00020000, Fld(1, obj::x_vel));                  // 00E79C addi.l #$00020000,14(a1)
  TR_JSR_L(0x00E7A4, at::player_set_state_23);                // 00E7A4 jsr ($00EEBE).l
  TR_JMP_L(at::player_place_attack);                          // 00E7AA jmp ($00F55C).l
}

VXM_ROUTINE(0x00E7B0, player_set_state_41) {
  op_clr_b(Fld(1, obj::facing));                              // 00E7B0 clr.b 26(a1)
  box_and_state(0x00180018, 0x0000, 41);                      // 00E7B4-00E7C7: 24 x 24, box_dy 0, state 41
  op_move_l(Imm(0x00E812), Fld(1, obj::anim_script));         // 00E7C8 move.l #$00E812,34(a1)
  restart_counters();                                         // 00E7D0-00E7DB
  TR_RTS();                                                   // 00E7DC rts
}

VXM_ROUTINE(0x00E7DE, player_set_state_42) {
  op_clr_b(Fld(1, obj::facing));                              // 00E7DE clr.b 26(a1)
  TR_JSR_L(0x00E7E2, at::player_accel_y_from_pad);            // 00E7E2 jsr ($00F22E).l
  box_and_state(0x00180018, 0x0000, 42);                      // 00E7E8-00E7FB: 24 x 24, box_dy 0, state 42
  op_move_l(Imm(0x00E828), Fld(1, obj::anim_script));         // 00E7FC move.l #$00E828,34(a1)
  restart_counters();                                         // 00E804-00E80F
  TR_RTS();                                                   // 00E810 rts
}

VXM_ROUTINE(0x00E83E, player_set_state_15) {
  box_and_state(0x000C0020, 0x0004, 15);                      // 00E83E-00E851: 12 x 32, box_dy 4, state 15
  op_move_l(Imm(0x00EA72), Fld(1, obj::anim_script));         // 00E852 move.l #$00EA72,34(a1)
  restart_counters();                                         // 00E85A-00E865
  TR_RTS();                                                   // 00E866 rts
}

VXM_ROUTINE(0x00E868, player_set_state_31) {
  box_and_state(0x000C0018, 0x0000, 31);                      // 00E868-00E87B: 12 x 24, box_dy 0, state 31
  op_move_l(Imm(0x00EADE), Fld(1, obj::anim_script));         // 00E87C move.l #$00EADE,34(a1)
  op_clr_w(Fld(1, obj::anim_delay));                          // 00E884 clr.w 32(a1)
  op_clr_w(Fld(1, obj::timer));                               // 00E888 clr.w 80(a1)
  TR_RTS();                                                   // 00E88C rts
}

VXM_ROUTINE(0x00E88E, player_set_state_32) {
  op_move_w(Imm(0x0001), Dn(7));                              // 00E88E move.w #$0001,d7
  TR_JSR_L(0x00E892, at::snd_request);                        // 00E892 jsr ($005EF0).l
  box_and_state(0x000C0018, 0x0000, 32);                      // 00E898-00E8AB: 12 x 24, box_dy 0, state 32
  op_move_l(Imm(0x00FCBE), Fld(1, obj::anim_script));         // 00E8AC move.l #$00FCBE,34(a1)
  restart_counters();                                         // 00E8B4-00E8BF
  op_clr_w(Fld(1, obj::attack_step));                         // 00E8C0 clr.w 96(a1)
  TR_RTS();                                                   // 00E8C4 rts
}

VXM_ROUTINE(0x00E8C6, player_set_state_33) {
  op_move_w(Imm(0x0001), Dn(7));                              // 00E8C6 move.w #$0001,d7
  TR_JSR_L(0x00E8CA, at::snd_request);                        // 00E8CA jsr ($005EF0).l
  box_and_state(0x000C0018, 0x0000, 33);                      // 00E8D0-00E8E3: 12 x 24, box_dy 0, state 33
  op_move_l(Imm(0x00FCBE), Fld(1, obj::anim_script));         // 00E8E4 move.l #$00FCBE,34(a1)
  restart_counters();                                         // 00E8EC-00E8F7
  op_clr_w(Fld(1, obj::attack_step));                         // 00E8F8 clr.w 96(a1)
  TR_RTS();                                                   // 00E8FC rts
}

VXM_ROUTINE(0x00E8FE, player_set_state_16) {
  TR_JSR_L(0x00E8FE, at::player_accel_x_from_pad);            // 00E8FE jsr ($00F1EE).l
  TR_JSR_L(0x00E904, at::player_face_from_pad);               // 00E904 jsr ($00F184).l
  box_and_state(0x000C0018, 0x0000, 16);                      // 00E90A-00E91D: 12 x 24, box_dy 0, state 16
  op_move_l(Imm(0x00EADE), Fld(1, obj::anim_script));         // 00E91E move.l #$00EADE,34(a1)
  restart_counters();                                         // 00E926-00E931
  TR_RTS();                                                   // 00E932 rts
}

VXM_ROUTINE(0x00E934, player_knockback_34) {
  op_tst_b(Fld(1, obj::facing));                              // 00E934 tst.b 26(a1): pushed away from the way it faces
  if (br(CC_NE)) {                                            // 00E938 bne.s $00E944
    op_move_l(Imm(0x00040000), Fld(1, obj::x_vel));           // 00E944 move.l #$00040000,14(a1)
  } else {
    op_move_l(Imm(0xFFFC0000), Fld(1, obj::x_vel));           // 00E93A move.l #$FFFC0000,14(a1)
    bra();                                                    // 00E942 bra.s $00E94C
  }
  op_move_l(Imm(0x00050000), Fld(1, obj::y_vel));             // 00E94C move.l #$00050000,18(a1)
  op_move_w(Imm(34), Fld(1, obj::state));                     // 00E954 move.w #34,2(a1)
  op_move_l(Imm(0x00FE4E), Fld(1, obj::anim_script));         // 00E95A move.l #$00FE4E,34(a1)
  restart_counters();                                         // 00E962-00E96D
  op_move_w(Imm(BLINK_FRAMES), Fld(1, obj::blink_timer));     // 00E96E move.w #132,104(a1)
  op_move_w(Imm(0x020B), Dn(7));                              // 00E974 move.w #$020B,d7
  TR_JSR_L(0x00E978, at::snd_request);                        // 00E978 jsr ($005EF0).l
  TR_RTS();                                                   // 00E97E rts
}

VXM_ROUTINE(0x00E980, player_set_state_20) {
  box_and_state(0x000C0018, 0x0000, 20);                      // 00E980-00E993: 12 x 24, box_dy 0, state 20
  op_move_l(Imm(0x00EA88), Fld(1, obj::anim_script));         // 00E994 move.l #$00EA88,34(a1)
  restart_counters();                                         // 00E99C-00E9A7
  TR_RTS();                                                   // 00E9A8 rts
}

VXM_ROUTINE(0x00E9AA, player_set_state_37) {
  op_move_w(Imm(0x0001), Dn(7));                              // 00E9AA move.w #$0001,d7
  TR_JSR_L(0x00E9AE, at::snd_request);                        // 00E9AE jsr ($005EF0).l
  box_and_state(0x000C0020, 0x0000, 37);                      // 00E9B4-00E9C7: 12 x 32, box_dy 0, state 37
  op_move_l(Imm(0x00EAAE), Fld(1, obj::anim_script));         // 00E9C8 move.l #$00EAAE,34(a1)
  restart_counters();                                         // 00E9D0-00E9DB
  op_clr_w(Fld(1, obj::attack_step));                         // 00E9DC clr.w 96(a1)
  TR_RTS();                                                   // 00E9E0 rts
}

VXM_ROUTINE(0x00E9E2, player_set_state_38) {
  box_and_state(0x00100014, 0x0000, 38);                      // 00E9E2-00E9F5: 16 x 20, box_dy 0, state 38
  op_move_l(Imm(0x00EAC4), Fld(1, obj::anim_script));         // 00E9F6 move.l #$00EAC4,34(a1)
  op_clr_w(Fld(1, obj::anim_delay));                          // 00E9FE clr.w 32(a1)
  op_clr_w(Fld(1, obj::timer));                               // 00EA02 clr.w 80(a1)
  TR_RTS();                                                   // 00EA06 rts
}

VXM_ROUTINE(0x00EA42, player_set_state_40) {
  op_move_w(Fld(1, obj::y), Fld(1, obj::saved_y));            // 00EA42 move.w 10(a1),84(a1)
  box_and_state(0x000C0020, 0x0000, 40);                      // 00EA48-00EA5B: 12 x 32, box_dy 0, state 40
  op_move_l(Imm(0x00FCD4), Fld(1, obj::anim_script));         // 00EA5C move.l #$00FCD4,34(a1)
  restart_counters();                                         // 00EA64-00EA6F
  TR_RTS();                                                   // 00EA70 rts
}

VXM_ROUTINE(0x00ECAC, player_restart_animation) {
  op_clr_w(Fld(1, obj::anim_timer));                          // 00ECAC clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                          // 00ECB0 clr.w 32(a1)
  TR_RTS();                                                   // 00ECB4 rts
}

VXM_ROUTINE(0x00ECFC, player_set_state_0) {
  box_and_state(0x000C0020, 0x0000, 0);                       // 00ECFC-00ED0F: 12 x 32, box_dy 0, state 0
  op_move_l(Imm(0x00FBE0), Fld(1, obj::anim_script));         // 00ED10 move.l #$00FBE0,34(a1)
  restart_counters();                                         // 00ED18-00ED23
  TR_RTS();                                                   // 00ED24 rts
}

VXM_ROUTINE(0x00ED2C, player_set_state_1) {
  TR_JSR_L(0x00ED2C, at::player_accel_x_from_pad);            // 00ED2C jsr ($00F1EE).l
  box_and_state(0x000C0020, 0x0000, 1);                       // 00ED32-00ED45: 12 x 32, box_dy 0, state 1
  op_move_l(Imm(0x00FB5C), Fld(1, obj::anim_script));         // 00ED46 move.l #$00FB5C,34(a1)
  restart_counters();                                         // 00ED4E-00ED59
  TR_RTS();                                                   // 00ED5A rts
}

VXM_ROUTINE(0x00ED5C, player_set_state_21) {
  op_move_w(Fld(1, obj::y), Fld(1, obj::saved_y));            // 00ED5C move.w 10(a1),84(a1)
  box_and_state(0x000C0020, 0x0000, 21);                      // 00ED62-00ED75: 12 x 32, box_dy 0, state 21
  op_move_b(AbsW(ram::pad_held), Dn(0));                      // 00ED76 move.b ($FFB070).w,d0
  op_andi_w(PAD_LEFT_RIGHT, Dn(0));                           // 00ED7A andi.w #$000C,d0
  if (br(CC_NE)) {                                            // 00ED7E bne.s $00ED8A
    op_move_l(Imm(0x00FCE8), Fld(1, obj::anim_script));       // 00ED8A move.l #$00FCE8,34(a1)
  } else {
    op_move_l(Imm(0x00FCD8), Fld(1, obj::anim_script));       // 00ED80 move.l #$00FCD8,34(a1)
    bra();                                                    // 00ED88 bra.s $00ED92
  }
  restart_counters();                                         // 00ED92-00ED9D
  TR_RTS();                                                   // 00ED9E rts
}

VXM_ROUTINE(0x00EDA0, player_launch_up) {
  op_move_l(Imm(0xFFFAC000), Fld(1, obj::y_vel));             // 00EDA0 move.l #$FFFAC000,18(a1)
  op_subi_l(0x00054000, Fld(1, obj::y));                      // 00EDA8 subi.l #$00054000,10(a1)
  TR_TAIL(at::player_set_state_2, 0);                                    // runs on into player_set_state_2
}

VXM_ROUTINE(0x00EDB0, player_set_state_2) {
  box_and_state(0x000C0020, 0x0000, 2);                       // 00EDB0-00EDC3: 12 x 32, box_dy 0, state 2
  op_move_b(AbsW(ram::pad_held), Dn(0));                      // 00EDC4 move.b ($FFB070).w,d0
  op_andi_w(PAD_LEFT_RIGHT, Dn(0));                           // 00EDC8 andi.w #$000C,d0
  if (br(CC_NE)) {                                            // 00EDCC bne.s $00EDD8
    op_move_l(Imm(0x00FCE4), Fld(1, obj::anim_script));       // 00EDD8 move.l #$00FCE4,34(a1)
  } else {
    op_move_l(Imm(0x00FCD4), Fld(1, obj::anim_script));       // 00EDCE move.l #$00FCD4,34(a1)
    bra();                                                    // 00EDD6 bra.s $00EDE0
  }
  restart_counters();                                         // 00EDE0-00EDEB
  op_move_w(Imm(0x0208), Dn(7));                              // 00EDEC move.w #$0208,d7
  TR_JSR_L(0x00EDF0, at::snd_request);                        // 00EDF0 jsr ($005EF0).l
  TR_RTS();                                                   // 00EDF6 rts
}

VXM_ROUTINE(0x00EDF8, player_set_state_3) {
  box_and_state(0x000C0020, 0x0000, 3);                       // 00EDF8-00EE0B: 12 x 32, box_dy 0, state 3
  op_move_b(AbsW(ram::pad_held), Dn(0));                      // 00EE0C move.b ($FFB070).w,d0
  op_andi_w(PAD_LEFT_RIGHT, Dn(0));                           // 00EE10 andi.w #$000C,d0
  if (br(CC_NE)) {                                            // 00EE14 bne.s $00EE20
    op_move_l(Imm(0x00FCE8), Fld(1, obj::anim_script));       // 00EE20 move.l #$00FCE8,34(a1)
  } else {
    op_move_l(Imm(0x00FCD8), Fld(1, obj::anim_script));       // 00EE16 move.l #$00FCD8,34(a1)
    bra();                                                    // 00EE1E bra.s $00EE28
  }
  restart_counters();                                         // 00EE28-00EE33
  TR_RTS();                                                   // 00EE34 rts
}

VXM_ROUTINE(0x00EE36, player_set_state_4) {
  op_move_w(Imm(0x0001), Dn(7));                              // 00EE36 move.w #$0001,d7
  TR_JSR_L(0x00EE3A, at::snd_request);                        // 00EE3A jsr ($005EF0).l
  box_and_state(0x000C0020, 0x0000, 4);                       // 00EE40-00EE53: 12 x 32, box_dy 0, state 4
  op_move_l(Imm(0x00FCBE), Fld(1, obj::anim_script));         // 00EE54 move.l #$00FCBE,34(a1)
  restart_counters();                                         // 00EE5C-00EE67
  op_clr_w(Fld(1, obj::attack_step));                         // 00EE68 clr.w 96(a1)
  TR_RTS();                                                   // 00EE6C rts
}

VXM_ROUTINE(0x00EE6E, player_set_state_13) {
  box_and_state(0x000C0020, 0xFFF8, 13);                      // 00EE6E-00EE81: 12 x 32, box_dy -8, state 13
  op_move_l(Imm(0x00FCF4), Fld(1, obj::anim_script));         // 00EE82 move.l #$00FCF4,34(a1)
  restart_counters();                                         // 00EE8A-00EE95
  TR_RTS();                                                   // 00EE96 rts
}

VXM_ROUTINE(0x00EE98, player_set_state_14) {
  box_and_state(0x00100014, 0xFFF0, 14);                      // 00EE98-00EEAB: 16 x 20, box_dy -16, state 14
  op_move_l(Imm(0x00FD30), Fld(1, obj::anim_script));         // 00EEAC move.l #$00FD30,34(a1)
  op_clr_w(Fld(1, obj::anim_delay));                          // 00EEB4 clr.w 32(a1)
  op_clr_w(Fld(1, obj::timer));                               // 00EEB8 clr.w 80(a1)
  TR_RTS();                                                   // 00EEBC rts
}

VXM_ROUTINE(0x00EEBE, player_set_state_23) {
  op_move_w(Imm(0x0001), Dn(7));                              // 00EEBE move.w #$0001,d7
  TR_JSR_L(0x00EEC2, at::snd_request);                        // 00EEC2 jsr ($005EF0).l
  box_and_state(0x000C0020, 0x0000, 23);                      // 00EEC8-00EEDB: 12 x 32, box_dy 0, state 23
  op_move_l(Imm(0x00FCBE), Fld(1, obj::anim_script));         // 00EEDC move.l #$00FCBE,34(a1)
  restart_counters();                                         // 00EEE4-00EEEF
  op_clr_w(Fld(1, obj::attack_step));                         // 00EEF0 clr.w 96(a1)
  TR_RTS();                                                   // 00EEF4 rts
}

VXM_ROUTINE(0x00EEF6, player_set_state_24) {
  op_move_w(Imm(0x0001), Dn(7));                              // 00EEF6 move.w #$0001,d7
  TR_JSR_L(0x00EEFA, at::snd_request);                        // 00EEFA jsr ($005EF0).l
  box_and_state(0x000C0020, 0x0000, 24);                      // 00EF00-00EF13: 12 x 32, box_dy 0, state 24
  op_move_l(Imm(0x00FE0C), Fld(1, obj::anim_script));         // 00EF14 move.l #$00FE0C,34(a1)
  restart_counters();                                         // 00EF1C-00EF27
  op_clr_w(Fld(1, obj::attack_step));                         // 00EF28 clr.w 96(a1)
  TR_RTS();                                                   // 00EF2C rts
}

VXM_ROUTINE(0x00EF2E, player_set_state_12) {
  box_and_state(0x000C0010, 0x0000, 12);                      // 00EF2E-00EF41: 12 x 16, box_dy 0, state 12
  op_move_l(Imm(0x00FB92), Fld(1, obj::anim_script));         // 00EF42 move.l #$00FB92,34(a1)
  restart_counters();                                         // 00EF4A-00EF55
  TR_RTS();                                                   // 00EF56 rts
}

VXM_ROUTINE(0x00EF58, player_set_state_17) {
  box_and_state(0x000C0020, 0x0000, 17);                      // 00EF58-00EF6B: 12 x 32, box_dy 0, state 17
  op_move_l(Imm(0x00FBA0), Fld(1, obj::anim_script));         // 00EF6C move.l #$00FBA0,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                          // 00EF74 clr.w 30(a1)
  op_move_w(Imm(8), Fld(1, obj::anim_delay));                 // 00EF78 move.w #8,32(a1)
  op_clr_w(Fld(1, obj::timer));                               // 00EF7E clr.w 80(a1)
  TR_RTS();                                                   // 00EF82 rts
}

VXM_ROUTINE(0x00EF84, player_set_state_25) {
  box_and_state(0x000C0020, 0x0000, 25);                      // 00EF84-00EF97: 12 x 32, box_dy 0, state 25
  op_move_l(Imm(0x00FD1A), Fld(1, obj::anim_script));         // 00EF98 move.l #$00FD1A,34(a1)
  restart_counters();                                         // 00EFA0-00EFAB
  TR_RTS();                                                   // 00EFAC rts
}

VXM_ROUTINE(0x00EFBA, player_set_state_18) {
  box_and_state(0x000C0008, 0xFFFA, 18);                      // 00EFBA-00EFCD: 12 x 8, box_dy -6, state 18
  op_move_l(Imm(0x00FE22), Fld(1, obj::anim_script));         // 00EFCE move.l #$00FE22,34(a1)
  restart_counters();                                         // 00EFD6-00EFE1
  op_move_w(Imm(FULL_CHARGE), Fld(1, obj::charge));           // 00EFE2 move.w #63,92(a1)
  TR_RTS();                                                   // 00EFE8 rts
}

VXM_ROUTINE(0x00EFEA, player_set_state_19) {
  op_move_w(Imm(0x0001), Dn(7));                              // 00EFEA move.w #$0001,d7
  TR_JSR_L(0x00EFEE, at::snd_request);                        // 00EFEE jsr ($005EF0).l
  box_and_state(0x000C0008, 0xFFFA, 19);                      // 00EFF4-00F007: 12 x 8, box_dy -6, state 19
  op_move_l(Imm(0x00FE38), Fld(1, obj::anim_script));         // 00F008 move.l #$00FE38,34(a1)
  restart_counters();                                         // 00F010-00F01B
  TR_RTS();                                                   // 00F01C rts
}

VXM_ROUTINE(0x00F01E, player_set_state_28) {
  op_move_w(Imm(0x0037), Dn(7));                              // 00F01E move.w #$0037,d7
  TR_JSR_L(0x00F022, at::snd_request);                        // 00F022 jsr ($005EF0).l
  op_tst_b(Fld(1, obj::facing));                              // 00F028 tst.b 26(a1): pushed away from the way it faces
  if (br(CC_NE)) {                                            // 00F02C bne.s $00F038
    op_move_l(Imm(0x00038000), Fld(1, obj::x_vel));           // 00F038 move.l #$00038000,14(a1)
  } else {
    op_move_l(Imm(0xFFFC8000), Fld(1, obj::x_vel));           // 00F02E move.l #$FFFC8000,14(a1)
    bra();                                                    // 00F036 bra.s $00F040
  }
  op_move_l(Imm(0xFFFC8000), Fld(1, obj::y_vel));             // 00F040 move.l #$FFFC8000,18(a1)
  TR_JSR_L(0x00F048, at::player_spawn_effect_a);              // 00F048 jsr ($00F6D4).l
  box_and_state(0x000C0020, 0x0000, 28);                      // 00F04E-00F061: 12 x 32, box_dy 0, state 28
  op_move_l(Imm(0x00FEFA), Fld(1, obj::anim_script));         // 00F062 move.l #$00FEFA,34(a1)
  restart_counters();                                         // 00F06A-00F075
  TR_RTS();                                                   // 00F076 rts
}

VXM_ROUTINE(0x00F078, player_set_state_29) {
  op_tst_b(Fld(1, obj::facing));                              // 00F078 tst.b 26(a1): pushed away from the way it faces
  if (br(CC_NE)) {                                            // 00F07C bne.s $00F088
    op_move_l(Imm(0x00038000), Fld(1, obj::x_vel));           // 00F088 move.l #$00038000,14(a1)
  } else {
    op_move_l(Imm(0xFFFC8000), Fld(1, obj::x_vel));           // 00F07E move.l #$FFFC8000,14(a1)
    bra();                                                    // 00F086 bra.s $00F090
  }
  op_move_l(Imm(0xFFFC8000), Fld(1, obj::y_vel));             // 00F090 move.l #$FFFC8000,18(a1)
  TR_JSR_L(0x00F098, at::player_spawn_effect_a);              // 00F098 jsr ($00F6D4).l
  box_and_state(0x000C0020, 0xFFF8, 29);                      // 00F09E-00F0B1: 12 x 32, box_dy -8, state 29
  op_move_l(Imm(0x00FEFE), Fld(1, obj::anim_script));         // 00F0B2 move.l #$00FEFE,34(a1)
  restart_counters();                                         // 00F0BA-00F0C5
  TR_RTS();                                                   // 00F0C6 rts
}

VXM_ROUTINE(0x00F0C8, player_knockback_5) {
  op_tst_b(Fld(1, obj::facing));                              // 00F0C8 tst.b 26(a1): pushed away from the way it faces
  if (br(CC_NE)) {                                            // 00F0CC bne.s $00F0D8
    op_move_l(Imm(0x00040000), Fld(1, obj::x_vel));           // 00F0D8 move.l #$00040000,14(a1)
  } else {
    op_move_l(Imm(0xFFFC0000), Fld(1, obj::x_vel));           // 00F0CE move.l #$FFFC0000,14(a1)
    bra();                                                    // 00F0D6 bra.s $00F0E0
  }
  op_move_l(Imm(0xFFFB0000), Fld(1, obj::y_vel));             // 00F0E0 move.l #$FFFB0000,18(a1)
  op_subi_l(0x00060000, Fld(1, obj::y));                      // 00F0E8 subi.l #$00060000,10(a1)
  op_move_w(Imm(5), Fld(1, obj::state));                      // 00F0F0 move.w #5,2(a1)
  op_move_l(Imm(0x00FE4E), Fld(1, obj::anim_script));         // 00F0F6 move.l #$00FE4E,34(a1)
  restart_counters();                                         // 00F0FE-00F109
  op_move_w(Imm(BLINK_FRAMES), Fld(1, obj::blink_timer));     // 00F10A move.w #132,104(a1)
  op_move_w(Imm(0x020B), Dn(7));                              // 00F110 move.w #$020B,d7
  TR_JSR_L(0x00F114, at::snd_request);                        // 00F114 jsr ($005EF0).l
  TR_RTS();                                                   // 00F11A rts
}

VXM_ROUTINE(0x00F11C, player_knockback_keep_state) {
  op_move_w(Imm(0x020B), Dn(7));                              // 00F11C move.w #$020B,d7
  TR_JSR_L(0x00F120, at::snd_request);                        // 00F120 jsr ($005EF0).l
  TR_JSR_L(0x00F126, at::player_spawn_effect_b);              // 00F126 jsr ($00F700).l
  op_move_l(Imm(0xFFF80000), Fld(1, obj::x_vel));             // 00F12C move.l #$FFF80000,14(a1)
  op_move_l(Imm(0x00050000), Fld(1, obj::y_vel));             // 00F134 move.l #$00050000,18(a1)
  op_move_w(Imm(BLINK_FRAMES), Fld(1, obj::blink_timer));     // 00F13C move.w #132,104(a1)
  TR_RTS();                                                   // 00F142 rts
}

VXM_ROUTINE(0x00F144, player_set_state_26) {
  op_move_w(Imm(0x046D), Dn(7));                              // 00F144 move.w #$046D,d7
  TR_JSR_L(0x00F148, at::snd_request);                        // 00F148 jsr ($005EF0).l
  op_move_w(Imm(26), Fld(1, obj::state));                     // 00F14E move.w #26,2(a1)
  op_move_l(Imm(0x00FE52), Fld(1, obj::anim_script));         // 00F154 move.l #$00FE52,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                          // 00F15C clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                          // 00F160 clr.w 32(a1)
  op_clr_w(Fld(1, obj::timer));                               // 00F164 clr.w 80(a1)
  TR_RTS();                                                   // 00F168 rts
}

VXM_ROUTINE(0x00F16A, player_set_state_35) {
  op_move_w(Imm(0x0087), Dn(7));                              // 00F16A move.w #$0087,d7
  TR_JSR_L(0x00F16E, at::snd_request);                        // 00F16E jsr ($005EF0).l
  op_move_w(Imm(35), Fld(1, obj::state));                     // 00F174 move.w #35,2(a1)
  op_clr_w(Fld(1, obj::substate));                            // 00F17A clr.w 4(a1)
  op_clr_w(Fld(1, obj::blink_timer));                         // 00F17E clr.w 104(a1)
  TR_RTS();                                                   // 00F182 rts
}

