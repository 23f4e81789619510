// The walk-and-launch sequence (type 267): the held player walks right and
// poses while two props come in from the left, one prop turns, jumps and
// lands, the player leaps away, is hidden, reappears and flies off with the
// screen shaking and a debris trail, and the stage ends. The props (type 213)
// are shown by their own handler; this controller only writes their fields.
#include "game/actors/actors8/sequence_common.h"
#include "game/actors/state_dispatch.h"

namespace {

constexpr int CONTROLLER = 3;
constexpr int PROP_HIGH = 4;   // the slow prop crossing high up
constexpr int PROP_B = 5;
constexpr int PROP_A = 35;     // the prop that turns and jumps

constexpr uint16_t TYPE = 267;
constexpr uint16_t WALK_END_X = 208;
constexpr uint16_t PROPS_STOP_X = 136;
constexpr uint16_t PROP_LAND_Y = 190;
constexpr uint16_t LEFT_LIMIT_X = 128;
constexpr uint16_t DROP_END_Y = 130;
constexpr uint16_t PROP_A_STAND = 406;
constexpr uint16_t PROP_A_JUMP = 407;
constexpr uint16_t PROP_A_LOOK = 408;
constexpr uint16_t SND_STEPS = 0x0264;
constexpr uint16_t SND_POSE = 0x025D;
constexpr uint16_t SND_JUMP = 0x0208;
constexpr uint16_t SND_LAUNCH = 0x0269;

}  // namespace

VXM_ROUTINE(0x02ECE4, seq267_dispatch) {
  TR_BSR_W(0x02ECE4, at::seq_check_skip);                               // 02ECE4 bsr.w seq_check_skip
  op_move_w(Fld(1, obj::state), Dn(0));                                 // 02ECE8 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                               // 02ECEC add.w d0,d0
  table_jump(rom::SEQ267_STATE_TABLE, {});                              // 02ECEE move.w $02ECF6(pc,d0.w),d0 / 02ECF2 jmp $02ECF6(pc,d0.w)
}

// Also state 0: a controller that starts there builds the scene itself.
VXM_ROUTINE(0x02ED1E, seq267_create_objects) {
  op_move_w(Imm(seq::PLAYER_HELD), AbsW(ram::player_state));            // 02ED1E move.w #30,($FFC002).w
  op_lea(AbsL(slot::address(CONTROLLER)), 2);                           // 02ED24 lea ($FFC180).l,a2
  TR_JSR_L(0x02ED2A, at::obj_clear_slot_a2);                            // 02ED2A jsr obj_clear_slot_a2
  op_move_w(Imm(TYPE), Ind(2));                                         // 02ED30 move.w #267,(a2)
  op_addq_w(1, Fld(2, obj::state));                                     // 02ED34 addq.w #1,2(a2)
  op_lea(AbsL(slot::address(PROP_HIGH)), 2);                            // 02ED38 lea ($FFC200).l,a2
  TR_JSR_L(0x02ED3E, at::obj_clear_slot_a2);                            // 02ED3E jsr obj_clear_slot_a2
  op_move_w(Imm(seq::PROP_TYPE), Ind(2));                               // 02ED44 move.w #213,(a2)
  op_move_w(Imm(144), Fld(2, obj::x));                                  // 02ED48 move.w #144,6(a2)
  op_move_w(Imm(58), Fld(2, obj::y));                                   // 02ED4E move.w #58,10(a2)
  op_move_b(Imm(1), Fld(2, obj::facing));                               // 02ED54 move.b #1,26(a2)
  op_bset(Imm(0), Fld(2, obj::flags));                                  // 02ED5A bset #0,39(a2)
  op_bset(Imm(1), Fld(2, obj::flags));                                  // 02ED60 bset #1,39(a2)
  op_move_w(Imm(227), Fld(2, obj::frame));                              // 02ED66 move.w #227,22(a2)
  op_move_l(Imm(0x00008000), Fld(2, obj::x_vel));                       // 02ED6C move.l #$8000,14(a2)
  op_lea(AbsL(slot::address(PROP_B)), 2);                               // 02ED74 lea ($FFC280).l,a2
  TR_JSR_L(0x02ED7A, at::obj_clear_slot_a2);                            // 02ED7A jsr obj_clear_slot_a2
  op_move_w(Imm(seq::PROP_TYPE), Ind(2));                               // 02ED80 move.w #213,(a2)
  op_move_w(Imm(0xFFD0), Fld(2, obj::x));                               // 02ED84 move.w #$FFD0,6(a2)
  TR_HOOK(0x02ED8A);
  op_move_w(Imm(188), Fld(2, obj::y));                                  // 02ED8A move.w #188,10(a2)
  op_bset(Imm(0), Fld(2, obj::flags));                                  // 02ED90 bset #0,39(a2)
  op_move_w(Imm(404), Fld(2, obj::frame));                              // 02ED96 move.w #404,22(a2)
  op_lea(AbsL(slot::address(PROP_A)), 2);                               // 02ED9C lea ($FFD180).l,a2
  TR_JSR_L(0x02EDA2, at::obj_clear_slot_a2);                            // 02EDA2 jsr obj_clear_slot_a2
  op_move_w(Imm(seq::PROP_TYPE), Ind(2));                               // 02EDA8 move.w #213,(a2)
  op_move_w(Imm(0xFFD8), Fld(2, obj::x));                               // 02EDAC move.w #$FFD8,6(a2)
  TR_HOOK(0x02EDB2);
  op_move_w(Imm(156), Fld(2, obj::y));                                  // 02EDB2 move.w #156,10(a2)
  op_bset(Imm(0), Fld(2, obj::flags));                                  // 02EDB8 bset #0,39(a2)
  op_move_w(Imm(PROP_A_STAND), Fld(2, obj::frame));                     // 02EDBE move.w #406,22(a2)
  TR_RTS();                                                             // 02EDC4 rts
}

VXM_ROUTINE(0x02EDC6, seq267_state_take_player) {
  op_move_w(Imm(seq::PLAYER_HELD), AbsW(ram::player_state));            // 02EDC6 move.w #30,($FFC002).w
  op_bset(Imm(0), AbsW(seq::PLAYER_MOVE_FLAGS));                        // 02EDCC bset #0,($FFC027).w
  op_move_l(Imm(rom::PLAYER_ANIM_WALK_IN), AbsW(ram::player_anim_script));  // 02EDD2 move.l #$FB5C,($FFC022).w
  op_addq_w(1, Fld(1, obj::state));                                     // 02EDDA addq.w #1,2(a1)
  TR_RTS();                                                             // 02EDDE rts
}

VXM_ROUTINE(0x02EDE0, seq267_state_walk_player) {
  op_addi_l(0x00020000, AbsW(ram::player_x));                           // 02EDE0 addi.l #$20000,($FFC006).w
  op_move_w(AbsW(ram::player_x), Dn(0));                                // 02EDE8 move.w ($FFC006).w,d0
  op_subi_w(WALK_END_X, Dn(0));                                         // 02EDEC subi.w #208,d0
  if (!br(CC_PL)) TR_RTS();                                             // 02EDF0 bpl.s $02EDF4 / 02EDF2 rts
  op_clr_l(AbsW(ram::player_x_vel));                                    // 02EDF4 clr.l ($FFC00E).w
  op_addq_w(1, Fld(1, obj::state));                                     // 02EDF8 addq.w #1,2(a1)
  TR_RTS();                                                             // 02EDFC rts
}

VXM_ROUTINE(0x02EDFE, seq267_state_pose_player) {
  op_move_l(Imm(rom::SEQ267_PLAYER_ANIM_POSE), AbsW(ram::player_anim_script));  // 02EDFE move.l #$2EE4C,($FFC022).w
  op_move_w(Imm(48), Fld(1, obj::substate));                            // 02EE06 move.w #48,4(a1)
  op_addq_w(1, Fld(1, obj::state));                                     // 02EE0C addq.w #1,2(a1)
  TR_RTS();                                                             // 02EE10 rts
}

VXM_ROUTINE(0x02EE12, seq267_state_wait) {
  op_subq_w(1, Fld(1, obj::substate));                                  // 02EE12 subq.w #1,4(a1)
  if (br(CC_PL)) TR_RTS();                                              // 02EE16 bpl.s $02EE1C / 02EE1C rts
  op_addq_w(1, Fld(1, obj::state));                                     // 02EE18 addq.w #1,2(a1)
  TR_RTS();                                                             // 02EE1C rts
}

VXM_ROUTINE(0x02EE1E, seq267_state_props_start) {
  op_lea(AbsW(ram::scene_part_right_slot), 2);                          // 02EE1E lea ($FFD180).w,a2
  op_move_l(Imm(rom::SEQ267_PROP35_ANIM), Fld(2, obj::anim_script));    // 02EE22 move.l #$2EE6E,34(a2)
  op_move_l(Imm(0x00018000), Fld(2, obj::x_vel));                       // 02EE2A move.l #$18000,14(a2)
  op_lea(AbsW(ram::aimer_left_slot), 2);                                // 02EE32 lea ($FFC280).w,a2
  op_move_l(Imm(rom::SEQ267_PROP5_ANIM_WALK), Fld(2, obj::anim_script));  // 02EE36 move.l #$2EE5C,34(a2)
  op_move_l(Imm(0x00018000), Fld(2, obj::x_vel));                       // 02EE3E move.l #$18000,14(a2)
  op_addq_w(1, Fld(1, obj::state));                                     // 02EE46 addq.w #1,2(a1)
  TR_RTS();                                                             // 02EE4A rts
}

VXM_ROUTINE(0x02EE7A, seq267_state_props_arrive) {
  op_move_w(AbsW(ram::frame_counter), Dn(0));                           // 02EE7A move.w ($FFB000).w,d0
  op_andi_w(15, Dn(0));                                                 // 02EE7E andi.w #15,d0
  if (!br(CC_NE)) {                                                     // 02EE82 bne.s $02EE8E
    op_move_w(Imm(SND_STEPS), Dn(7));                                   // 02EE84 move.w #$0264,d7
    TR_JSR_L(0x02EE88, at::snd_request);                                // 02EE88 jsr snd_request
  }
  op_move_w(AbsW(ram::scene_part_right_slot + obj::x), Dn(0));          // 02EE8E move.w ($FFD186).w,d0
  op_cmpi_w(PROPS_STOP_X, Dn(0));                                       // 02EE92 cmpi.w #136,d0
  if (br(CC_LT)) TR_RTS();                                              // 02EE96 blt.s $02EEB8 / 02EEB8 rts
  op_lea(AbsW(ram::scene_part_right_slot), 2);                          // 02EE98 lea ($FFD180).w,a2
  op_clr_l(Fld(2, obj::x_vel));                                         // 02EE9C clr.l 14(a2)
  op_lea(AbsW(ram::aimer_left_slot), 2);                                // 02EEA0 lea ($FFC280).w,a2
  op_clr_l(Fld(2, obj::x_vel));                                         // 02EEA4 clr.l 14(a2)
  op_clr_l(Fld(2, obj::anim_timer));                                    // 02EEA8 clr.l 30(a2)
  op_move_l(Imm(rom::SEQ267_PROP5_ANIM_STAND), Fld(2, obj::anim_script));  // 02EEAC move.l #$2EE6A,34(a2)
  op_addq_w(1, Fld(1, obj::state));                                     // 02EEB4 addq.w #1,2(a1)
  TR_RTS();                                                             // 02EEB8 rts
}

VXM_ROUTINE(0x02EEBA, seq267_state_turn_player) {
  op_move_b(Imm(1), AbsW(ram::player_facing));                          // 02EEBA move.b #1,($FFC01A).w
  op_move_l(Imm(rom::SEQ267_PLAYER_ANIM_TURNED), AbsW(ram::player_anim_script));  // 02EEC0 move.l #$2EE54,($FFC022).w
  op_move_w(Imm(16), Fld(1, obj::substate));                            // 02EEC8 move.w #16,4(a1)
  op_addq_w(1, Fld(1, obj::state));                                     // 02EECE addq.w #1,2(a1)
  TR_RTS();                                                             // 02EED2 rts
}

VXM_ROUTINE(0x02EED4, seq267_state_player_pose_b) {
  op_subq_w(1, Fld(1, obj::substate));                                  // 02EED4 subq.w #1,4(a1)
  if (br(CC_PL)) TR_RTS();                                              // 02EED8 bpl.s $02EEF6 / 02EEF6 rts
  op_move_l(Imm(rom::SEQ267_PLAYER_ANIM_POSE_B), AbsW(ram::player_anim_script));  // 02EEDA move.l #$2EE58,($FFC022).w
  op_move_w(Imm(32), Fld(1, obj::substate));                            // 02EEE2 move.w #32,4(a1)
  op_addq_w(1, Fld(1, obj::state));                                     // 02EEE8 addq.w #1,2(a1)
  op_move_w(Imm(SND_POSE), Dn(7));                                      // 02EEEC move.w #$025D,d7
  TR_JSR_L(0x02EEF0, at::snd_request);                                  // 02EEF0 jsr snd_request
  TR_RTS();                                                             // 02EEF6 rts
}

VXM_ROUTINE(0x02EEF8, seq267_state_player_pose_c) {
  op_subq_w(1, Fld(1, obj::substate));                                  // 02EEF8 subq.w #1,4(a1)
  if (br(CC_PL)) TR_RTS();                                              // 02EEFC bpl.s $02EF1A / 02EF1A rts
  op_move_l(Imm(rom::SEQ267_PLAYER_ANIM_TURNED), AbsW(ram::player_anim_script));  // 02EEFE move.l #$2EE54,($FFC022).w
  op_move_w(Imm(64), Fld(1, obj::substate));                            // 02EF06 move.w #64,4(a1)
  op_lea(AbsW(ram::scene_part_right_slot), 2);                          // 02EF0C lea ($FFD180).w,a2
  op_move_w(Imm(PROP_A_LOOK), Fld(2, obj::frame));                      // 02EF10 move.w #408,22(a2)
  op_addq_w(1, Fld(1, obj::state));                                     // 02EF16 addq.w #1,2(a1)
  TR_RTS();                                                             // 02EF1A rts
}

VXM_ROUTINE(0x02EF1C, seq267_state_prop_turn) {
  op_subq_w(1, Fld(1, obj::substate));                                  // 02EF1C subq.w #1,4(a1)
  if (br(CC_PL)) TR_RTS();                                              // 02EF20 bpl.s $02EF3C / 02EF3C rts
  op_lea(AbsW(ram::scene_part_right_slot), 2);                          // 02EF22 lea ($FFD180).w,a2
  op_move_b(Imm(1), Fld(2, obj::facing));                               // 02EF26 move.b #1,26(a2)
  op_move_w(Imm(PROP_A_STAND), Fld(2, obj::frame));                     // 02EF2C move.w #406,22(a2)
  op_move_w(Imm(16), Fld(1, obj::substate));                            // 02EF32 move.w #16,4(a1)
  op_addq_w(1, Fld(1, obj::state));                                     // 02EF38 addq.w #1,2(a1)
  TR_RTS();                                                             // 02EF3C rts
}

VXM_ROUTINE(0x02EF3E, seq267_state_prop_jump) {
  op_subq_w(1, Fld(1, obj::substate));                                  // 02EF3E subq.w #1,4(a1)
  if (!br(CC_MI)) TR_RTS();                                             // 02EF42 bmi.s $02EF46 / 02EF44 rts
  op_lea(AbsL(ram::scene_part_right_slot), 2);                          // 02EF46 lea ($FFD180).l,a2
  op_move_l(Imm(0xFFFE8000), Fld(2, obj::x_vel));                       // 02EF4C move.l #-$18000,14(a2)
  op_move_l(Imm(0xFFFD0000), Fld(2, obj::y_vel));                       // 02EF54 move.l #-$30000,18(a2)
  op_move_w(Imm(PROP_A_JUMP), Fld(2, obj::frame));                      // 02EF5C move.w #407,22(a2)
  op_addq_w(1, Fld(1, obj::state));                                     // 02EF62 addq.w #1,2(a1)
  op_move_w(Imm(SND_JUMP), Dn(7));                                      // 02EF66 move.w #$0208,d7
  TR_JSR_L(0x02EF6A, at::snd_request);                                  // 02EF6A jsr snd_request
  TR_RTS();                                                             // 02EF70 rts
}

// The prop stops wherever it is once its y reaches the line; y is not set back.
VXM_ROUTINE(0x02EF72, seq267_state_prop_fall) {
  op_lea(AbsW(ram::scene_part_right_slot), 2);                          // 02EF72 lea ($FFD180).w,a2
  op_cmpi_w(PROP_LAND_Y, Fld(2, obj::y));                               // 02EF76 cmpi.w #190,10(a2)
  if (!br(CC_PL)) {                                                     // 02EF7C bpl.s $02EF88
    op_addi_l(0x3000, Fld(2, obj::y_vel));                              // 02EF7E addi.l #$3000,18(a2)
    TR_RTS();                                                           // 02EF86 rts
  }
  op_clr_l(Fld(2, obj::x_vel));                                         // 02EF88 clr.l 14(a2)
  op_clr_l(Fld(2, obj::y_vel));                                         // 02EF8C clr.l 18(a2)
  op_move_w(Imm(PROP_A_STAND), Fld(2, obj::frame));                     // 02EF90 move.w #406,22(a2)
  op_move_w(Imm(16), Fld(1, obj::substate));                            // 02EF96 move.w #16,4(a1)
  op_addq_w(1, Fld(1, obj::state));                                     // 02EF9C addq.w #1,2(a1)
  TR_RTS();                                                             // 02EFA0 rts
}

VXM_ROUTINE(0x02EFA2, seq267_state_prop_face_right) {
  op_subq_w(1, Fld(1, obj::substate));                                  // 02EFA2 subq.w #1,4(a1)
  if (br(CC_PL)) TR_RTS();                                              // 02EFA6 bpl.s $02EFBA / 02EFBA rts
  op_lea(AbsW(ram::scene_part_right_slot), 2);                          // 02EFA8 lea ($FFD180).w,a2
  op_clr_b(Fld(2, obj::facing));                                        // 02EFAC clr.b 26(a2)
  op_move_w(Imm(32), Fld(1, obj::substate));                            // 02EFB0 move.w #32,4(a1)
  op_addq_w(1, Fld(1, obj::state));                                     // 02EFB6 addq.w #1,2(a1)
  TR_RTS();                                                             // 02EFBA rts
}

VXM_ROUTINE(0x02EFBC, seq267_state_player_jump) {
  op_subq_w(1, Fld(1, obj::substate));                                  // 02EFBC subq.w #1,4(a1)
  if (br(CC_PL)) TR_RTS();                                              // 02EFC0 bpl.s $02EFEE / 02EFEE rts
  op_move_w(Imm(48), Fld(1, obj::substate));                            // 02EFC2 move.w #48,4(a1)
  op_move_l(Imm(rom::PLAYER_ANIM_LEAP), AbsW(ram::player_anim_script));  // 02EFC8 move.l #$FCD4,($FFC022).w
  op_move_l(Imm(0xFFFE0000), AbsW(ram::player_x_vel));                  // 02EFD0 move.l #-$20000,($FFC00E).w
  op_move_l(Imm(0xFFF80000), AbsW(ram::player_y_vel));                  // 02EFD8 move.l #-$80000,($FFC012).w
  op_addq_w(1, Fld(1, obj::state));                                     // 02EFE0 addq.w #1,2(a1)
  op_move_w(Imm(SND_JUMP), Dn(7));                                      // 02EFE4 move.w #$0208,d7
  TR_JSR_L(0x02EFE8, at::snd_request);                                  // 02EFE8 jsr snd_request
  TR_RTS();                                                             // 02EFEE rts
}

// Rising until the velocity's pixel word is 0 (0 up to +0.99998).
VXM_ROUTINE(0x02EFF0, seq267_state_player_rise) {
  op_addi_l(0x6000, AbsW(ram::player_y_vel));                           // 02EFF0 addi.l #$6000,($FFC012).w
  op_tst_w(AbsW(ram::player_y_vel));                                    // 02EFF8 tst.w ($FFC012).w
  if (br(CC_NE)) TR_RTS();                                              // 02EFFC bne.s $02F00A / 02F00A rts
  op_move_l(Imm(rom::PLAYER_ANIM_LEAP_FALL), AbsW(ram::player_anim_script));  // 02EFFE move.l #$FCD8,($FFC022).w
  op_addq_w(1, Fld(1, obj::state));                                     // 02F006 addq.w #1,2(a1)
  TR_RTS();                                                             // 02F00A rts
}

VXM_ROUTINE(0x02F00C, seq267_state_player_drop) {
  op_move_w(AbsW(ram::player_x), Dn(0));                                // 02F00C move.w ($FFC006).w,d0
  op_cmpi_w(LEFT_LIMIT_X, Dn(0));                                       // 02F010 cmpi.w #128,d0
  if (!br(CC_GE)) op_clr_l(AbsW(ram::player_x_vel));                    // 02F014 bge.s $02F01A / 02F016 clr.l ($FFC00E).w
  op_addi_l(0x6000, AbsW(ram::player_y_vel));                           // 02F01A addi.l #$6000,($FFC012).w
  op_move_w(AbsW(ram::player_y), Dn(0));                                // 02F022 move.w ($FFC00A).w,d0
  op_cmpi_w(DROP_END_Y, Dn(0));                                         // 02F026 cmpi.w #130,d0
  if (!br(CC_GE)) TR_RTS();                                             // 02F02A bge.s $02F02E / 02F02C rts
  op_clr_l(AbsW(ram::player_y_vel));                                    // 02F02E clr.l ($FFC012).w
  op_clr_l(AbsW(ram::player_x_vel));                                    // 02F032 clr.l ($FFC00E).w
  op_move_w(Imm(48), Fld(1, obj::substate));                            // 02F036 move.w #48,4(a1)
  op_move_b(Imm(1), AbsW(ram::player_hidden));                          // 02F03C move.b #1,($FFC01C).w
  op_addq_w(1, Fld(1, obj::state));                                     // 02F042 addq.w #1,2(a1)
  TR_RTS();                                                             // 02F046 rts
}

VXM_ROUTINE(0x02F048, seq267_state_player_launch) {
  op_subq_w(1, Fld(1, obj::substate));                                  // 02F048 subq.w #1,4(a1)
  if (br(CC_PL)) TR_RTS();                                              // 02F04C bpl.s $02F098 / 02F098 rts
  op_move_w(Imm(SND_LAUNCH), Dn(7));                                    // 02F04E move.w #$0269,d7
  TR_JSR_L(0x02F052, at::snd_request);                                  // 02F052 jsr snd_request
  op_move_w(Imm(138), AbsW(ram::player_x));                             // 02F058 move.w #138,($FFC006).w
  op_move_w(Imm(132), AbsW(ram::player_y));                             // 02F05E move.w #132,($FFC00A).w
  op_move_l(Imm(0x00050000), AbsW(ram::player_x_vel));                  // 02F064 move.l #$50000,($FFC00E).w
  op_move_l(Imm(0xFFFB0000), AbsW(ram::player_y_vel));                  // 02F06C move.l #-$50000,($FFC012).w
  op_move_l(Imm(rom::SEQ_PLAYER_ANIM_LAUNCH), AbsW(ram::player_anim_script));  // 02F074 move.l #$2EE50,($FFC022).w
  op_clr_b(AbsW(ram::player_facing));                                   // 02F07C clr.b ($FFC01A).w
  op_clr_b(AbsW(ram::player_hidden));                                   // 02F080 clr.b ($FFC01C).w
  op_lea(AbsW(ram::scene_part_right_slot), 2);                          // 02F084 lea ($FFD180).w,a2
  op_move_w(Imm(PROP_A_LOOK), Fld(2, obj::frame));                      // 02F088 move.w #408,22(a2)
  op_move_w(Imm(48), Fld(1, obj::substate));                            // 02F08E move.w #48,4(a1)
  op_addq_w(1, Fld(1, obj::state));                                     // 02F094 addq.w #1,2(a1)
  TR_RTS();                                                             // 02F098 rts
}

VXM_ROUTINE(0x02F09A, seq267_state_launch_trail) {
  op_move_w(Imm(8), AbsW(ram::shake_a_amplitude));                      // 02F09A move.w #8,($FFB3A6).w
  TR_BSR_W(0x02F0A0, at::seq_player_trail);                             // 02F0A0 bsr.w seq_player_trail
  op_subq_w(1, Fld(1, obj::substate));                                  // 02F0A4 subq.w #1,4(a1)
  if (br(CC_PL)) TR_RTS();                                              // 02F0A8 bpl.s $02F0B2 / 02F0B2 rts
  TR_BSR_W(0x02F0AA, at::seq_end_stage);                                // 02F0AA bsr.w seq_end_stage
  op_addq_w(1, Fld(1, obj::state));                                     // 02F0AE addq.w #1,2(a1)
  TR_RTS();                                                             // falls into 02F0B2 rts
}

VXM_ROUTINE(0x02F0B2, seq267_state_idle) {
  TR_RTS();                                                             // 02F0B2 rts
}

VXM_ROUTINE(0x02F240, seq267_setup) {
  op_move_w(Imm(seq::PLAYER_HELD), AbsW(ram::player_state));            // 02F240 move.w #30,($FFC002).w
  TR_JSR_L(0x02F246, at::seq267_create_objects);                        // 02F246 jsr seq267_create_objects
  op_clr_l(AbsW(ram::camera_x));                                        // 02F24C clr.l ($FFB1D2).w
  op_clr_l(AbsW(ram::camera_y));                                        // 02F250 clr.l ($FFB1D6).w
  op_clr_l(AbsW(ram::camera_x_step));                                   // 02F254 clr.l ($FFB1DA).w
  op_clr_l(AbsW(ram::camera_y_step));                                   // 02F258 clr.l ($FFB1DE).w
  op_clr_l(AbsW(ram::plane_b_x));                                       // 02F25C clr.l ($FFB1B8).w
  op_clr_l(AbsW(ram::plane_b_y));                                       // 02F260 clr.l ($FFB1BC).w
  op_clr_l(AbsW(ram::plane_b_x_step));                                  // 02F264 clr.l ($FFB1C0).w
  op_clr_l(AbsW(ram::plane_b_y_step));                                  // 02F268 clr.l ($FFB1C4).w
  op_move_l(An(0), PreDec(7));                                          // 02F26C move.l a0,-(a7)
  op_lea(AbsL(rom::SEQ267_PLANE_ART), 5);                               // 02F26E lea $0C8120,a5
  op_lea(AbsL(ram::work_buffer), 6);                                    // 02F274 lea ($FF0000).l,a6
  op_movea_l(Imm(0xC000), 4);                                           // 02F27A movea.l #$C000,a4
  TR_JSR_L(0x02F280, at::decomp_to_vram);                               // 02F280 jsr decomp_to_vram
  op_movea_l(PostInc(7), 0);                                            // 02F286 movea.l (a7)+,a0
  op_move_w(Imm(seq::PLAYER_SET_UP), AbsW(ram::player_state));          // 02F288 move.w #18,($FFC002).w
  op_move_w(Imm(6), AbsW(ram::scroll_mode));                            // 02F28E move.w #6,($FFB3B8).w
  op_clr_w(AbsW(ram::scroll_mode_step));                                // 02F294 clr.w ($FFB3BA).w
  TR_RTS();                                                             // 02F298 rts
}
