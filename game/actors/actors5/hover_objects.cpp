// Hovering objects of the cue set piece. They bob between the heights 80
// and 96. The signal set drops the falling objects on timer frames, rises
// away once the ground slot holds its catcher, and vanishes on the set
// piece's signal; the phase set bobs for a count, then hops, shakes the
// screen, dashes off by phase and raises the signal as it goes.
#include "game/actors/actors5/cue_set_piece.h"
#include "game/actors/state_dispatch.h"

namespace {

constexpr uint32_t INLINE_DESCENT = 0x02587E;
constexpr int16_t BOB_BOTTOM = 96, BOB_TOP = 80;
constexpr uint32_t BOB_ACCEL = 0x00005000, ENTRY_ACCEL = 0x00001000;
constexpr uint32_t HOP_Y_VEL = 0xFFFD0000, DASH_BACK = 0xFFFB0000, DASH_ON = 0x00050000;
constexpr uint32_t RISE_Y_VEL = 0xFFFF0000;
constexpr uint16_t HOP_COUNT = 5, DASH_FRAMES_LESS_ONE = 32, RISE_FRAMES = 48;
constexpr uint16_t SPAWN_MASK = 0x5F;
constexpr uint16_t SPAWN_SOUND = 0x021A, SIGNAL_SOUND = 0x0022;
constexpr uint16_t CATCHER_TYPE = 78;
constexpr uint16_t HALT_STATE = 3, RISE_STATE = 4, HOP_STATE = 3;
constexpr uint16_t SHAKE_NEAR = 5;
constexpr int16_t SHAKE_PHASE_LIMIT = 3, HOP_PHASE_FIRST = 3, HOP_PHASE_END = 7, DASH_SIDE_PHASE = 6;

}  // namespace

VXM_ROUTINE(0x025774, actor_hover_dash_start) {
  op_cmpi_w(SHAKE_PHASE_LIMIT, AbsL(cue_work::phase));                     // 025774 cmpi.w #3,($FF280A).l
  if (!br(CC_GE)) {                                                        // 02577C bge.s $025786
    op_move_w(Imm(SHAKE_NEAR), AbsW(ram::shake_a_amplitude));              // 02577E move.w #5,($FFB3A6).w
    bra();                                                                 // 025784 bra.s $02578C
  } else {
    op_move_w(Imm(0), AbsW(ram::shake_a_amplitude));                       // 025786 move.w #0,($FFB3A6).w
  }
  op_subq_w(1, Fld(1, obj::substate));                                     // 02578C subq.w #1,4(a1)
  if (br(CC_PL)) TR_RTS();                                                 // 025790 bpl.s $0257D0
  op_ori_w(0x0001, Fld(1, obj::events));                                   // 025792 ori.w #$0001,38(a1)
  op_cmpi_w(DASH_SIDE_PHASE, AbsL(cue_work::phase));                       // 025798 cmpi.w #6,($FF280A).l
  if (!br(CC_GE)) {                                                        // 0257A0 bge.s $0257AC
    op_move_l(Imm(DASH_BACK), Fld(1, obj::y_vel));                         // 0257A2 move.l #$FFFB0000,18(a1)
    bra();                                                                 // 0257AA bra.s $0257C0
  } else if (!br(CC_NE)) {                                                 // 0257AC bne.s $0257B8
    op_move_l(Imm(DASH_BACK), Fld(1, obj::x_vel));                         // 0257AE move.l #$FFFB0000,14(a1)
    bra();                                                                 // 0257B6 bra.s $0257C0
  } else {
    op_move_l(Imm(DASH_ON), Fld(1, obj::x_vel));                           // 0257B8 move.l #$00050000,14(a1)
  }
  op_move_w(Imm(DASH_FRAMES_LESS_ONE), Fld(1, obj::substate));             // 0257C0 move.w #32,4(a1)
  op_addq_w(1, Fld(1, obj::state));                                        // 0257C6 addq.w #1,2(a1)
  op_move_w(Imm(0), AbsW(ram::shake_a_amplitude));                         // 0257CA move.w #0,($FFB3A6).w
  TR_RTS();                                                                // 0257D0 rts
}

VXM_ROUTINE(0x0257D6, actor_hover_dash) {
  op_subq_w(1, Fld(1, obj::substate));                                     // 0257D6 subq.w #1,4(a1)
  if (br(CC_PL)) TR_RTS();                                                 // 0257DA bpl.s $0257E0
  op_addq_w(1, Fld(1, obj::state));                                        // 0257DC addq.w #1,2(a1)
  TR_RTS();                                                                // 0257E0 rts
}

VXM_ROUTINE(0x0257E2, actor_hover_signal_exit) {
  op_move_w(Imm(1), AbsL(cue_work::signal));                               // 0257E2 move.w #1,($FF2820).l
  TR_JMP_L(at::obj_clear_slot_a1);                                         // 0257EA jmp obj_clear_slot_a1
}

VXM_ROUTINE(0x0257F0, actor_hover_bob_down) {
  op_subq_w(1, Fld(1, obj::substate));                                     // 0257F0 subq.w #1,4(a1)
  if (br(CC_EQ)) TR_BRA(at::actor_hover_decide);                           // 0257F4 beq.s actor_hover_decide
  TR_JMP_L(at::actor_hover_descend_step);                                  // 0257F6 jmp actor_hover_descend_step
}

VXM_ROUTINE(0x0257FC, actor_hover_bob_up) {
  op_subq_w(1, Fld(1, obj::substate));                                     // 0257FC subq.w #1,4(a1)
  if (br(CC_EQ)) TR_BRA(at::actor_hover_decide);                           // 025800 beq.s actor_hover_decide
  TR_JMP_L(at::actor_hover_ascend_step);                                   // 025802 jmp actor_hover_ascend_step
}

VXM_ROUTINE(0x025808, actor_hover_decide) {
  op_move_w(Imm(1), Fld(1, obj::state));                                   // 025808 move.w #1,2(a1)
  op_cmpi_w(HOP_PHASE_FIRST, AbsL(cue_work::phase));                       // 02580E cmpi.w #3,($FF280A).l
  if (br(CC_LT)) TR_RTS();                                                 // 025816 blt.s $025836
  op_cmpi_w(HOP_PHASE_END, AbsL(cue_work::phase));                         // 025818 cmpi.w #7,($FF280A).l
  if (br(CC_GE)) TR_RTS();                                                 // 025820 bge.s $025836
  op_move_w(Imm(HOP_STATE), Fld(1, obj::state));                           // 025822 move.w #3,2(a1)
  op_move_l(Imm(HOP_Y_VEL), Fld(1, obj::y_vel));                           // 025828 move.l #$FFFD0000,18(a1)
  op_move_w(Imm(HOP_COUNT), Fld(1, obj::substate));                        // 025830 move.w #5,4(a1)
  TR_RTS();                                                                // 025836 rts
}

VXM_ROUTINE(0x02585E, actor_hover_signal_handler) {
  TR_JSR_L(0x02585E, at::actor_phase_hit_step);                            // 02585E jsr actor_phase_hit_step
  op_move_w(Fld(1, obj::state), Dn(0));                                    // 025864 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                                  // 025868 add.w d0,d0
  if (table_jump(rom::HOVER_STATE_TABLE, {INLINE_DESCENT}) == 0) return;   // 02586A move.w $025872(pc,d0.w),d0 / 02586E jmp
  op_cmpi_w(BOB_BOTTOM, Fld(1, obj::y));                                   // 02587E cmpi.w #96,10(a1)
  if (!br(CC_GE)) {                                                        // 025884 bge.s $025890
    op_addi_l(ENTRY_ACCEL, Fld(1, obj::y_vel));                            // 025886 addi.l #$00001000,18(a1)
    TR_RTS();                                                              // 02588E rts
  }
  op_clr_l(Fld(1, obj::y_vel));                                            // 025890 clr.l 18(a1)
  op_addq_w(1, Fld(1, obj::state));                                        // 025894 addq.w #1,2(a1)
  TR_RTS();                                                                // 025898 rts
}

VXM_ROUTINE(0x02589A, actor_hover_descend_step) {
  op_cmpi_w(BOB_BOTTOM, Fld(1, obj::y));                                   // 02589A cmpi.w #96,10(a1)
  if (!br(CC_GE)) {                                                        // 0258A0 bge.s $0258AC
    op_addi_l(BOB_ACCEL, Fld(1, obj::y_vel));                              // 0258A2 addi.l #$00005000,18(a1)
    TR_RTS();                                                              // 0258AA rts
  }
  op_clr_l(Fld(1, obj::y_vel));                                            // 0258AC clr.l 18(a1)
  op_addq_w(1, Fld(1, obj::state));                                        // 0258B0 addq.w #1,2(a1)
  TR_RTS();                                                                // 0258B4 rts
}

VXM_ROUTINE(0x0258B6, actor_hover_ascend_step) {
  op_cmpi_w(BOB_TOP, Fld(1, obj::y));                                      // 0258B6 cmpi.w #80,10(a1)
  if (!br(CC_GT)) {                                                        // 0258BC bgt.s $0258C8
    op_clr_l(Fld(1, obj::y_vel));                                          // 0258BE clr.l 18(a1)
    op_subq_w(1, Fld(1, obj::state));                                      // 0258C2 subq.w #1,2(a1)
    TR_RTS();                                                              // 0258C6 rts
  }
  op_subi_l(BOB_ACCEL, Fld(1, obj::y_vel));                                // 0258C8 subi.l #$00005000,18(a1)
  TR_RTS();                                                                // 0258D0 rts
}

VXM_ROUTINE(0x0258D2, actor_hover_spawn_down) {
  op_tst_w(AbsL(cue_work::signal));                                        // 0258D2 tst.w ($FF2820).l
  if (br(CC_NE)) TR_BRA(at::actor_hover_halt);                             // 0258D8 bne.w actor_hover_halt
  op_move_w(AbsW(ram::frame_counter), Dn(0));                              // 0258DC move.w ($FFB000).w,d0
  op_andi_w(SPAWN_MASK, Dn(0));                                            // 0258E0 andi.w #$005F,d0
  if (!br(CC_NE)) {                                                        // 0258E4 bne.s $0258F6
    op_move_w(Imm(SPAWN_SOUND), Dn(7));                                    // 0258E6 move.w #$021A,d7
    TR_JSR_L(0x0258EA, at::snd_request);                                   // 0258EA jsr snd_request
    TR_JSR_L(0x0258F0, at::actor_spawn_fixed_slot);                        // 0258F0 jsr actor_spawn_fixed_slot
  }
  TR_JMP_L(at::actor_hover_descend_step);                                  // 0258F6 jmp actor_hover_descend_step
}

VXM_ROUTINE(0x0258FC, actor_hover_spawn_up) {
  op_tst_w(AbsL(cue_work::signal));                                        // 0258FC tst.w ($FF2820).l
  if (br(CC_NE)) TR_BRA(at::actor_hover_halt);                             // 025902 bne.s actor_hover_halt
  op_lea(AbsW(ram::rally_arm_left), 2);                                    // 025904 lea ($FFC900).w,a2
  op_cmpi_w(CATCHER_TYPE, Ind(2));                                         // 025908 cmpi.w #78,(a2)
  if (!br(CC_NE)) {                                                        // 02590C bne.s $025924
    op_move_w(Imm(RISE_STATE), Fld(1, obj::state));                        // 02590E move.w #4,2(a1)
    op_move_l(Imm(RISE_Y_VEL), Fld(1, obj::y_vel));                        // 025914 move.l #$FFFF0000,18(a1)
    op_move_w(Imm(RISE_FRAMES), Fld(1, obj::substate));                    // 02591C move.w #48,4(a1)
    TR_RTS();                                                              // 025922 rts
  }
  op_move_w(AbsW(ram::frame_counter), Dn(0));                              // 025924 move.w ($FFB000).w,d0
  op_andi_w(SPAWN_MASK, Dn(0));                                            // 025928 andi.w #$005F,d0
  if (!br(CC_NE)) {                                                        // 02592C bne.s $025934
    TR_JSR_L(0x02592E, at::actor_spawn_fixed_slot);                        // 02592E jsr actor_spawn_fixed_slot
  }
  TR_JMP_L(at::actor_hover_ascend_step);                                   // 025934 jmp actor_hover_ascend_step
}

VXM_ROUTINE(0x025940, actor_hover_halt) {
  op_move_w(Imm(HALT_STATE), Fld(1, obj::state));                          // 025940 move.w #3,2(a1)
  op_clr_l(Fld(1, obj::y_vel));                                            // 025946 clr.l 18(a1)
  TR_RTS();                                                                // 02594A rts
}

VXM_ROUTINE(0x02594C, actor_hover_release) {
  op_clr_w(AbsL(cue_work::signal));                                        // 02594C clr.w ($FF2820).l
  TR_JMP_L(at::obj_clear_slot_a1);                                         // 025952 jmp obj_clear_slot_a1
}

VXM_ROUTINE(0x025958, actor_hover_rise_timed) {
  op_tst_w(AbsL(cue_work::signal));                                        // 025958 tst.w ($FF2820).l
  if (br(CC_NE)) TR_BRA(at::actor_hover_halt);                             // 02595E bne.s actor_hover_halt
  op_subq_w(1, Fld(1, obj::substate));                                     // 025960 subq.w #1,4(a1)
  if (br(CC_NE)) TR_RTS();                                                 // 025964 bne.s $02596E
  op_addq_w(1, Fld(1, obj::state));                                        // 025966 addq.w #1,2(a1)
  op_clr_l(Fld(1, obj::y_vel));                                            // 02596A clr.l 18(a1)
  TR_RTS();                                                                // 02596E rts
}

VXM_ROUTINE(0x025970, actor_hover_wait_signal) {
  op_tst_w(AbsL(cue_work::signal));                                        // 025970 tst.w ($FF2820).l
  if (br(CC_EQ)) TR_RTS();                                                 // 025976 beq.s $02598C
  op_move_w(Imm(HALT_STATE), Fld(1, obj::state));                          // 025978 move.w #3,2(a1)
  op_clr_l(Fld(1, obj::y_vel));                                            // 02597E clr.l 18(a1)
  op_move_w(Imm(SIGNAL_SOUND), Dn(7));                                     // 025982 move.w #$0022,d7
  TR_JSR_L(0x025986, at::snd_request);                                     // 025986 jsr snd_request
  TR_RTS();                                                                // 02598C rts
}
