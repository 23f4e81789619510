// The rig's running state. Each frame it rebuilds an input byte laid out like
// the pad word from its script and four fixed rules, drives itself and its
// parts by it as a player would, and then runs its current substate step.
#include "game/actors/actors4/rig_layout.h"
#include "game/common/game_common.h"

namespace {

constexpr uint8_t SCRIPT_START_FRAMES = 32;
constexpr uint16_t SCRIPT_JUMP = 0xFFFF;
constexpr uint8_t IN_LEFT = 4, IN_RIGHT = 8, IN_B = 16, IN_A = 64;
constexpr uint8_t BIT_LEFT = 2, BIT_RIGHT = 3, BIT_B = 4, BIT_A = 6;
constexpr uint8_t NO_DIRECTION = 0xF3;
constexpr int16_t EDGE_RIGHT = 376;
constexpr uint16_t EDGE_LEFT_NEAR = 240;
constexpr uint16_t EDGE_LEFT_FAR = 288;
constexpr uint16_t SUBSTATE_RAISE = 1;   // A
constexpr uint16_t SUBSTATE_ARM = 6;     // B
constexpr uint16_t SUBSTATE_STILL_A = 1; // substates in which the middle part keeps still
constexpr uint16_t SUBSTATE_STILL_B = 4;
constexpr uint32_t SPEED_RIGHT = 0x00010000;
constexpr uint32_t SPEED_LEFT = 0xFFFF0000;
constexpr int16_t MIDDLE_DY = 28;
constexpr uint16_t MOVE_SOUND = 0x0412;
constexpr uint16_t LOWER_FRAME_A = 124, LOWER_FRAME_B = 125;

}  // namespace

VXM_ROUTINE(0x023C68, actor_rig_script_start) {
  op_move_l(Imm(rom::RIG_INPUT_SCRIPT), Fld(1, obj::rig_script));  // 023C68 move.l #$023D1E,116(a1)
  op_move_b(Imm(SCRIPT_START_FRAMES), Fld(1, obj::rig_script_timer));  // 023C70 move.b #32,114(a1)
  TR_RTS();                                               // 023C76 rts
}

VXM_ROUTINE(0x023C78, actor_rig_input) {
  op_clr_b(Fld(1, obj::rig_input));                       // 023C78 clr.b 112(a1)
  TR_BSR_W(0x023C7C, at::actor_rig_script_input);         // 023C7C bsr.w actor_rig_script_input
  TR_BSR_W(0x023C80, at::actor_rig_seek_input);           // 023C80 bsr.w actor_rig_seek_input
  TR_BSR_W(0x023C84, at::actor_rig_edge_input_240);       // 023C84 bsr.w actor_rig_edge_input_240
  TR_BSR_W(0x023C88, at::actor_rig_button_input);         // 023C88 bsr.w actor_rig_button_input
  TR_RTS();                                               // 023C8C rts
}

VXM_ROUTINE(0x023C8E, actor_rig_edge_input_288) {
  op_move_w(Imm(EDGE_LEFT_FAR), Dn(2));                   // 023C8E move.w #288,d2
  TR_BRA(at::actor_rig_edge_input);                       // 023C92 bra.s actor_rig_edge_input
}

VXM_ROUTINE(0x023C94, actor_rig_edge_input_240) {
  op_move_w(Imm(EDGE_LEFT_NEAR), Dn(2));                  // 023C94 move.w #240,d2
  TR_TAIL(at::actor_rig_edge_input, 0);                   // falls into actor_rig_edge_input
}

VXM_ROUTINE(0x023C98, actor_rig_edge_input) {
  op_cmpi_w(EDGE_RIGHT, Fld(1, obj::screen_x));           // 023C98 cmpi.w #376,40(a1)
  if (!br(CC_LT)) {                                       // 023C9E blt.s $023CA8
    op_move_b(Imm(IN_LEFT), Fld(1, obj::rig_input));      // 023CA0 move.b #4,112(a1)
    bra();                                                // 023CA6 bra.s $023CB4
  } else {
    op_cmp_w(Fld(1, obj::screen_x), Dn(2));               // 023CA8 cmp.w 40(a1),d2
    if (!br(CC_LT)) op_move_b(Imm(IN_RIGHT), Fld(1, obj::rig_input));  // 023CAC blt.s $023CB4 / 023CAE move.b #8,112(a1)
  }
  op_move_w(Fld(1, obj::substate), Dn(0));                // 023CB4 move.w 4(a1),d0
  if (br(CC_LE)) TR_RTS();                                // 023CB8 ble.s $023CC0
  op_andi_b(NO_DIRECTION, Fld(1, obj::rig_input));        // 023CBA andi.b #$F3,112(a1)
  TR_RTS();                                               // 023CC0 rts
}

VXM_ROUTINE(0x023CCE, actor_rig_seek_input) {
  op_move_b(AbsL(ram::frame_counter_low), Dn(0));              // 023CCE move.b ($FFB001).l,d0
  if (br(CC_MI)) TR_RTS();                                // 023CD4 bmi.s $023CE6
  TR_JSR_L(0x023CD6, at::math_direction_to_player);       // 023CD6 jsr math_direction_to_player
  op_tst_w(Dn(4));                                        // 023CDC tst.w d4
  if (br(CC_NE)) TR_RTS();                                // 023CDE bne.s $023CE6
  op_move_b(Imm(IN_RIGHT), Fld(1, obj::rig_input));       // 023CE0 move.b #8,112(a1)
  TR_RTS();                                               // 023CE6 rts
}

VXM_ROUTINE(0x023CEA, actor_rig_script_input) {
  op_movea_l(Fld(1, obj::rig_script), 2);                 // 023CEA movea.l 116(a1),a2
  op_subq_b(1, Fld(1, obj::rig_script_timer));            // 023CEE subq.b #1,114(a1)
  if (!br(CC_MI)) {                                       // 023CF2 bmi.s $023CFA
    op_move_b(Ind(2), Fld(1, obj::rig_input));            // 023CF4 move.b (a2),112(a1)
    TR_RTS();                                             // 023CF8 rts
  }
  op_addq_l(2, An(2));                                    // 023CFA addq.l #2,a2
  op_cmpi_w(SCRIPT_JUMP, Ind(2));                         // 023CFC cmpi.w #$FFFF,(a2)
  if (!br(CC_NE)) {                                       // 023D00 bne.s $023D06
    op_addq_l(2, An(2));                                  // 023D02 addq.l #2,a2
    op_movea_l(Ind(2), 2);                                // 023D04 movea.l (a2),a2
  }
  op_move_l(An(2), Fld(1, obj::rig_script));             // 023D06 move.l a2,116(a1)
  op_move_b(Disp(2, 1), Fld(1, obj::rig_script_timer));   // 023D0A move.b 1(a2),114(a1)
  TR_RTS();                                               // 023D10 rts
}

VXM_ROUTINE(0x023D2C, actor_rig_button_input) {
  op_move_w(AbsW(ram::frame_counter), Dn(0));             // 023D2C move.w ($B000).w,d0
  op_andi_w(0xFF, Dn(0));                                 // 023D30 andi.w #$FF,d0
  if (br(CC_NE)) TR_RTS();                                // 023D34 bne.s $023D5E
  op_tst_w(AbsL(rig::BUTTON_TOGGLE));                     // 023D36 tst.w ($FF2810).l
  if (!br(CC_NE)) {                                       // 023D3C bne.s $023D4E
    op_move_b(Imm(IN_A), Fld(1, obj::rig_input));         // 023D3E move.b #64,112(a1)
    op_move_w(Imm(1), AbsL(rig::BUTTON_TOGGLE));          // 023D44 move.w #1,($FF2810).l
    bra();                                                // 023D4C bra.s $023D5A
  } else {
    op_move_b(Imm(IN_B), Fld(1, obj::rig_input));         // 023D4E move.b #16,112(a1)
    op_clr_w(AbsL(rig::BUTTON_TOGGLE));                   // 023D54 clr.w ($FF2810).l
  }
  op_clr_b(Fld(1, obj::rig_button_mark));                 // 023D5A clr.b 120(a1)
  TR_RTS();                                               // 023D5E rts
}

VXM_ROUTINE(0x023EA8, actor_rig_run) {
  TR_BSR_W(0x023EA8, at::actor_rig_input);                // 023EA8 bsr.w actor_rig_input
  TR_TAIL(at::actor_rig_step, 0);                         // falls into actor_rig_step
}

VXM_ROUTINE(0x023EAC, actor_rig_step) {
  TR_BSR_W(0x023EAC, at::actor_spawn_type44_child);       // 023EAC bsr.w actor_spawn_type44_child
  TR_BSR_S(0x023EB0, at::actor_rig_drive);                // 023EB0 bsr.s actor_rig_drive
  op_move_w(Fld(1, obj::substate), Dn(0));                // 023EB2 move.w 4(a1),d0
  op_add_w(Dn(0), Dn(0));                                 // 023EB6 add.w d0,d0
  op_move_w(PcTable(rom::RIG_SUBSTATE_TABLE, 0), Dn(0));  // 023EB8 move.w $023EC0(pc,d0.w),d0
  const uint32_t target = rom::RIG_SUBSTATE_TABLE + tr_sx16(tr_d(0));
  TR_JMP_COMPUTED(target, tr_cyc_jmp(EA_PCD8X));          // 023EBC jmp $023EC0(pc,d0.w)
}

VXM_ROUTINE(0x023EDA, actor_rig_drive) {
  op_movea_l(AbsL(rig::MIDDLE_SLOT), 3);                  // 023EDA movea.l ($FF2808).l,a3
  op_movea_l(AbsL(rig::LOWER_SLOT), 2);                   // 023EE0 movea.l ($FF280C).l,a2
  op_movea_l(AbsL(rig::UPPER_SLOT), 4);                   // 023EE6 movea.l ($FF2804).l,a4
  op_btst(Imm(BIT_A), Fld(1, obj::rig_input));            // 023EEC btst #6,112(a1)
  if (!br(CC_EQ)) TR_BSR_S(0x023EF4, at::actor_rig_press_a);  // 023EF2 beq.s $023EF6 / 023EF4 bsr.s actor_rig_press_a
  op_btst(Imm(BIT_B), Fld(1, obj::rig_input));            // 023EF6 btst #4,112(a1)
  if (!br(CC_EQ)) TR_BSR_S(0x023EFE, at::actor_rig_press_b);  // 023EFC beq.s $023F00 / 023EFE bsr.s actor_rig_press_b
  op_btst(Imm(BIT_RIGHT), Fld(1, obj::rig_input));        // 023F00 btst #3,112(a1)
  if (br(CC_NE)) TR_TAIL(at::actor_rig_go_right, 0);      // 023F06 bne.s actor_rig_go_right (charged by br)
  op_btst(Imm(BIT_LEFT), Fld(1, obj::rig_input));         // 023F08 btst #2,112(a1)
  if (br(CC_NE)) TR_TAIL(at::actor_rig_go_left, 0);       // 023F0E bne.s actor_rig_go_left (charged by br)
  op_clr_w(Fld(1, obj::x_vel));                           // 023F10 clr.w 14(a1)
  op_tst_w(Fld(1, obj::substate));                        // 023F14 tst.w 4(a1)
  if (!br(CC_NE)) {                                       // 023F18 bne.s $023F2C
    op_movea_l(AbsL(rig::MIDDLE_SLOT), 5);                // 023F1A movea.l ($FF2808).l,a5
    op_move_w(Fld(1, obj::y), Fld(5, obj::y));            // 023F20 move.w 10(a1),10(a5)
    op_subi_w(MIDDLE_DY, Fld(5, obj::y));                 // 023F26 subi.w #28,10(a5)
  }
  TR_BRA(at::actor_rig_copy_x_vel);                       // 023F2C bra.s actor_rig_copy_x_vel
}

VXM_ROUTINE(0x023F30, actor_rig_copy_x_vel) {
  op_move_w(Fld(1, obj::x_vel), Fld(2, obj::x_vel));      // 023F30 move.w 14(a1),14(a2)
  op_move_w(Fld(1, obj::x_vel), Fld(3, obj::x_vel));      // 023F36 move.w 14(a1),14(a3)
  op_move_w(Fld(1, obj::x_vel), Fld(4, obj::x_vel));      // 023F3C move.w 14(a1),14(a4)
  TR_RTS();                                               // 023F42 rts
}

VXM_ROUTINE(0x023F44, actor_rig_press_a) {
  op_tst_w(Fld(1, obj::substate));                        // 023F44 tst.w 4(a1)
  if (br(CC_NE)) TR_RTS();                                // 023F48 bne.s $023F4E
  op_addq_w(SUBSTATE_RAISE, Fld(1, obj::substate));       // 023F4A addq.w #1,4(a1)
  TR_RTS();                                               // 023F4E rts
}

VXM_ROUTINE(0x023F50, actor_rig_press_b) {
  op_tst_w(Fld(1, obj::substate));                        // 023F50 tst.w 4(a1)
  if (br(CC_NE)) TR_RTS();                                // 023F54 bne.s $023F5C
  op_move_w(Imm(SUBSTATE_ARM), Fld(1, obj::substate));    // 023F56 move.w #6,4(a1)
  TR_RTS();                                               // 023F5C rts
}

VXM_ROUTINE(0x023F5E, actor_rig_go_right) {
  op_move_l(Imm(SPEED_RIGHT), Fld(1, obj::x_vel));        // 023F5E move.l #$00010000,14(a1)
  TR_BRA(at::actor_rig_moving);                           // 023F66 bra.s actor_rig_moving
}

VXM_ROUTINE(0x023F68, actor_rig_go_left) {
  op_move_l(Imm(SPEED_LEFT), Fld(1, obj::x_vel));         // 023F68 move.l #$FFFF0000,14(a1)
  TR_TAIL(at::actor_rig_moving, 0);                       // falls into actor_rig_moving
}

VXM_ROUTINE(0x023F70, actor_rig_moving) {
  op_move_w(AbsW(ram::frame_counter), Dn(7));             // 023F70 move.w ($B000).w,d7
  op_andi_w(3, Dn(7));                                    // 023F74 andi.w #3,d7
  if (!br(CC_NE)) {                                       // 023F78 bne.s $023F84
    op_move_w(Imm(MOVE_SOUND), Dn(7));                    // 023F7A move.w #$0412,d7
    TR_JSR_L(0x023F7E, at::snd_request);                  // 023F7E jsr snd_request
  }
  TR_BSR_S(0x023F84, at::actor_rig_lower_part_frame);     // 023F84 bsr.s actor_rig_lower_part_frame
  TR_BSR_S(0x023F86, at::actor_rig_copy_x_vel);           // 023F86 bsr.s actor_rig_copy_x_vel
  op_cmpi_w(SUBSTATE_STILL_A, Fld(1, obj::substate));     // 023F88 cmpi.w #1,4(a1)
  if (br(CC_EQ)) TR_RTS();                                // 023F8E beq.s $023FA8
  op_cmpi_w(SUBSTATE_STILL_B, Fld(1, obj::substate));     // 023F90 cmpi.w #4,4(a1)
  if (br(CC_EQ)) TR_RTS();                                // 023F96 beq.s $023FA8
  op_movea_l(AbsL(rig::MIDDLE_SLOT), 2);                  // 023F98 movea.l ($FF2808).l,a2
  op_moveq(rig::JIGGLE_PIXELS, 2);                             // 023F9E moveq #2,d2
  op_moveq(rig::JIGGLE_RELOAD, 3);                             // 023FA0 moveq #3,d3
  TR_JMP_L(at::actor_bob_a2_y);                           // 023FA2 jmp actor_bob_a2_y (023FA8 rts)
}

VXM_ROUTINE(0x023FAA, actor_rig_lower_part_frame) {
  op_btst(Imm(1), AbsW(ram::frame_counter_low));               // 023FAA btst #1,($B001).w
  if (br(CC_NE)) {                                        // 023FB0 bne.s $023FBA
    op_move_w(Imm(LOWER_FRAME_B), Fld(2, obj::frame));    // 023FBA move.w #125,22(a2)
    TR_RTS();                                             // 023FC0 rts
  }
  op_move_w(Imm(LOWER_FRAME_A), Fld(2, obj::frame));      // 023FB2 move.w #124,22(a2)
  TR_RTS();                                               // 023FB8 rts
}
