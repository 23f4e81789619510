// The segmented set piece's three movement patterns, each a substate
// machine: the rise from the bottom edge that weaves until three probes in a
// band of the screen succeed, the drop from the top that hovers and then
// chases the player or leaves and waits, and the arc that climbs with a
// rising target and dives out. Every substate ends in the body update.
#include "segmented_common.h"

using namespace segpiece;

namespace {

constexpr uint32_t PLACE_HEAD = 0x03446E;     // interpreted: D1-D4 in, D1.w out
constexpr uint32_t TOGGLE_LAYER = 0x0343B2;   // interpreted: carry set when it toggled
constexpr uint32_t LAYER_EFFECT = 0x03439C;   // interpreted
constexpr uint32_t PLAYER_PROBE = 0x03440A;   // interpreted: carry set while the chase goes on
constexpr uint32_t HEAD_STEER = 0x034430;     // interpreted
constexpr uint16_t SCREEN_MID_X = 160;
constexpr uint16_t WEAVE_WAIT = 50;

}  // namespace

// ---- Rise ----------------------------------------------------------------------

VXM_ROUTINE(0x033B68, segmented_rise_pattern) {
  jump_by_substate(rom::SEGMENTED_RISE_TABLE);  // 033B68-033B72
}

VXM_ROUTINE(0x033B7E, segmented_rise_enter) {
  op_moveq(-32, 1);                                                 // 033B7E moveq #-32,d1
  op_moveq(80, 2);                                                  // 033B80 moveq #80,d2
  op_moveq(0, 3);                                                   // 033B82 moveq #0,d3
  op_move_l(Imm(0x6000), Dn(4));                                    // 033B84 move.l #$6000,d4
  TR_JSR_PC(0x033B8A, PLACE_HEAD);                                  // 033B8A jsr $03446E(pc)
  op_move_l(AbsW(ram::camera_x), AbsW(HEAD_X));                     // 033B8E move.l ($B1D2).w,($C486).w
  op_addi_w(SCREEN_MID_X, AbsW(HEAD_X));                            // 033B94 addi.w #160,($C486).w
  op_move_l(AbsW(ram::camera_y), AbsW(HEAD_Y));                     // 033B9A move.l ($B1D6).w,($C48A).w
  op_addi_w(240, AbsW(HEAD_Y));                                     // 033BA0 addi.w #240,($C48A).w
  op_move_w(Imm(WEAVE_WAIT), Fld(1, obj::timer));                   // 033BA6 move.w #50,80(a1)
  op_move_w(Imm(2), Fld(1, segmented::pass_count));                 // 033BAC move.w #2,118(a1)
  op_move_b(AbsW(HEAD_FLAG), Dn(0));                                // 033BB2 move.b ($C4F8).w,d0
  op_cmp_b(AbsW(ram::player_priority), Dn(0));                      // 033BB6 cmp.b ($C018).w,d0
  if (!br(CC_NE)) TR_JSR_PC(0x033BBC, TOGGLE_LAYER);                // 033BBA bne.s $033BC0 / 033BBC jsr $0343B2(pc)
  op_move_w(Imm(0x0442), Dn(7));                                    // 033BC0 move.w #$0442,d7
  TR_JSR_L(0x033BC4, at::snd_request);                              // 033BC4 jsr snd_request
  op_addq_w(1, Fld(1, obj::substate));                              // 033BCA addq.w #1,4(a1)
  bra();                                                            // 033BCE bra.w $03400A
  body_update_plain();
}

// Weaves toward the target; once the wait has run out, each frame the head
// moves down through the band 80-127 pixels below the screen top it probes.
// A probe that toggles restarts the wait; the third ends the weave.
VXM_ROUTINE(0x033BD6, segmented_rise_weave) {
  op_move_l(AbsW(HEAD_X), Dn(0));                                   // 033BD6 move.l ($C486).w,d0
  op_cmp_l(Fld(1, segmented::target_x), Dn(0));                     // 033BDA cmp.l 94(a1),d0
  if (!br(CC_GE)) {                                                 // 033BDE bge.s $033BEA
    op_addi_l(0x3200, AbsW(HEAD_X_VEL));                               // 033BE0 addi.l #$3200,($C48E).w
    bra();                                                          // 033BE8 bra.s $033BF2
  } else {
    op_subi_l(0x3200, AbsW(HEAD_X_VEL));                               // 033BEA subi.l #$3200,($C48E).w
  }
  op_move_l(AbsW(HEAD_Y), Dn(0));                                   // 033BF2 move.l ($C48A).w,d0
  op_cmp_l(Fld(1, segmented::target_y), Dn(0));                     // 033BF6 cmp.l 98(a1),d0
  if (!br(CC_GE)) {                                                 // 033BFA bge.s $033C06
    op_addi_l(0x3200, AbsW(HEAD_Y_VEL));                               // 033BFC addi.l #$3200,($C492).w
    bra();                                                          // 033C04 bra.s $033C0E
  } else {
    op_subi_l(0x2800, AbsW(HEAD_Y_VEL));                               // 033C06 subi.l #$2800,($C492).w
  }
  op_subq_w(1, Fld(1, obj::timer));                                 // 033C0E subq.w #1,80(a1)
  op_tst_w(AbsW(HEAD_Y_VEL));                                       // 033C12 tst.w ($C492).w
  if (br(CC_MI)) goto drift;                                        // 033C16 bmi.s $033C58
  op_move_w(AbsW(HEAD_Y), Dn(1));                                   // 033C18 move.w ($C48A).w,d1
  op_move_w(AbsW(ram::camera_y), Dn(0));                            // 033C1C move.w ($B1D6).w,d0
  op_addi_w(80, Dn(0));                                             // 033C20 addi.w #80,d0
  op_sub_w(Dn(0), Dn(1));                                           // 033C24 sub.w d0,d1
  op_cmpi_w(48, Dn(1));                                             // 033C26 cmpi.w #48,d1
  if (br(CC_CC)) goto drift;                                        // 033C2A bcc.s $033C58
  op_tst_w(Fld(1, obj::timer));                                     // 033C2C tst.w 80(a1)
  if (br(CC_PL)) goto drift;                                        // 033C30 bpl.s $033C58
  TR_JSR_PC(0x033C32, TOGGLE_LAYER);                                // 033C32 jsr $0343B2(pc)
  if (br(CC_CC)) {                                                  // 033C36 bcc.s $033C54
    op_clr_w(Fld(1, obj::timer));                                   // 033C54 clr.w 80(a1)
    goto drift;
  }
  op_move_w(Imm(WEAVE_WAIT), Fld(1, obj::timer));                   // 033C38 move.w #50,80(a1)
  op_subq_w(1, Fld(1, segmented::pass_count));                     // 033C3E subq.w #1,118(a1)
  if (br(CC_PL)) goto drift;                                        // 033C42 bpl.s $033C58
  op_move_w(Imm(0x0442), Dn(7));                                    // 033C44 move.w #$0442,d7
  TR_JSR_L(0x033C48, at::snd_request);                              // 033C48 jsr snd_request
  op_addq_w(1, Fld(1, obj::substate));                              // 033C4E addq.w #1,4(a1)
  bra();                                                            // 033C52 bra.s $033C58
drift:
  bra();                                                            // 033C58 bra.w $033FDE
  body_update_drift();
}

VXM_ROUTINE(0x033C5C, segmented_rise_exit) {
  op_move_l(AbsW(HEAD_X), Dn(0));                                   // 033C5C move.l ($C486).w,d0
  op_cmp_l(Fld(1, segmented::target_x), Dn(0));                     // 033C60 cmp.l 94(a1),d0
  if (!br(CC_GE)) {                                                 // 033C64 bge.s $033C70
    op_addi_l(0x8A00, AbsW(HEAD_X_VEL));                            // 033C66 addi.l #$8A00,($C48E).w
    bra();                                                          // 033C6E bra.s $033C78
  } else {
    op_subi_l(0x8A00, AbsW(HEAD_X_VEL));                            // 033C70 subi.l #$8A00,($C48E).w
  }
  op_subi_l(0x800, AbsW(HEAD_Y_VEL));                               // 033C78 subi.l #$800,($C492).w
  op_cmpi_l(0xFFE80000, AbsW(HEAD_Y));                              // 033C80 cmpi.l #$FFE80000,($C48A).w
  if (!br(CC_GE)) {                                                 // 033C88 bge.s $033C96
    op_clr_l(AbsW(HEAD_X_VEL));                                     // 033C8A clr.l ($C48E).w
    op_clr_l(AbsW(HEAD_Y_VEL));                                     // 033C8E clr.l ($C492).w
    op_addq_w(1, Fld(1, obj::substate));                            // 033C92 addq.w #1,4(a1)
  }
  bra();                                                            // 033C96 bra.w $033FDE
  body_update_drift();
}

VXM_ROUTINE(0x033C9C, segmented_rise_clear) {
  op_cmpi_l(0x80000, AbsW(TAIL_Y));                                 // 033C9C cmpi.l #$80000,($CA0A).w
  if (!br(CC_GE)) {                                                 // 033CA4 bge.s $033CAE
    op_addq_w(1, Fld(1, obj::state));                               // 033CA6 addq.w #1,2(a1)
    op_clr_w(Fld(1, obj::substate));                                // 033CAA clr.w 4(a1)
  }
  bra();                                                            // 033CAE bra.w $033FDE
  body_update_drift();
}

// ---- Drop ----------------------------------------------------------------------

VXM_ROUTINE(0x033CB4, segmented_drop_pattern) {
  jump_by_substate(rom::SEGMENTED_DROP_TABLE);  // 033CB4-033CBE
}

VXM_ROUTINE(0x033CD0, segmented_drop_enter) {
  op_moveq(-64, 1);                                                 // 033CD0 moveq #-64,d1
  op_moveq(80, 2);                                                  // 033CD2 moveq #80,d2
  op_moveq(0, 3);                                                   // 033CD4 moveq #0,d3
  op_move_l(Imm(0x6000), Dn(4));                                    // 033CD6 move.l #$6000,d4
  TR_JSR_PC(0x033CDC, PLACE_HEAD);                                  // 033CDC jsr $03446E(pc)
  op_move_l(Fld(1, segmented::target_x), AbsW(HEAD_X));             // 033CE0 move.l 94(a1),($C486).w
  op_asr_w(1, 1);                                                   // 033CE6 asr.w #1,d1
  op_add_w(Dn(1), AbsW(HEAD_X));                                    // 033CE8 add.w d1,($C486).w
  op_move_l(AbsW(ram::camera_y), AbsW(HEAD_Y));                     // 033CEC move.l ($B1D6).w,($C48A).w
  op_subq_w(1, AbsW(HEAD_Y));                                       // 033CF2 subq.w #1,($C48A).w
  TR_JSR_PC(0x033CF6, LAYER_EFFECT);                                // 033CF6 jsr $03439C(pc)
  op_moveq(0x43, 7);                                                // 033CFA moveq #$43,d7
  TR_JSR_L(0x033CFC, at::snd_request);                              // 033CFC jsr snd_request
  op_addq_w(1, Fld(1, obj::substate));                              // 033D02 addq.w #1,4(a1)
  bra();                                                            // 033D06 bra.w $03400A
  body_update_plain();
}

VXM_ROUTINE(0x033D10, segmented_drop_fall) {
  op_addi_l(0x1200, AbsW(HEAD_Y_VEL));                              // 033D10 addi.l #$1200,($C492).w
  op_move_w(AbsW(HEAD_Y), Dn(0));                                   // 033D18 move.w ($C48A).w,d0
  op_cmp_w(Fld(1, segmented::target_y), Dn(0));                     // 033D1C cmp.w 98(a1),d0
  if (!br(CC_LE)) {                                                 // 033D20 ble.s $033D38
    op_clr_l(Fld(1, segmented::drift_x));                           // 033D22 clr.l 102(a1)
    op_move_l(Imm(0xC000), Fld(1, segmented::drift_y));             // 033D26 move.l #$C000,106(a1)
    op_move_w(Imm(100), Fld(1, obj::timer));                        // 033D2E move.w #100,80(a1)
    op_addq_w(1, Fld(1, obj::substate));                            // 033D34 addq.w #1,4(a1)
  }
  bra();                                                            // 033D38 bra.w $03400A
  body_update_plain();
}

VXM_ROUTINE(0x033D3E, segmented_drop_hover) {
  op_move_l(AbsW(HEAD_X), Dn(0));                                   // 033D3E move.l ($C486).w,d0
  op_cmp_l(Fld(1, segmented::target_x), Dn(0));                     // 033D42 cmp.l 94(a1),d0
  if (!br(CC_GE)) {                                                 // 033D46 bge.s $033D52
    op_addi_l(0x2800, AbsW(HEAD_X_VEL));                               // 033D48 addi.l #$2800,($C48E).w
    bra();                                                          // 033D50 bra.s $033D5A
  } else {
    op_subi_l(0x2800, AbsW(HEAD_X_VEL));                               // 033D52 subi.l #$2800,($C48E).w
  }
  op_move_l(AbsW(HEAD_Y), Dn(0));                                   // 033D5A move.l ($C48A).w,d0
  op_cmp_l(Fld(1, segmented::target_y), Dn(0));                     // 033D5E cmp.l 98(a1),d0
  if (!br(CC_GE)) {                                                 // 033D62 bge.s $033D6E
    op_addi_l(0x4200, AbsW(HEAD_Y_VEL));                               // 033D64 addi.l #$4200,($C492).w
    bra();                                                          // 033D6C bra.s $033D76
  } else {
    op_subi_l(0x2100, AbsW(HEAD_Y_VEL));                               // 033D6E subi.l #$2100,($C492).w
  }
  op_move_w(AbsW(ram::frame_counter), Dn(0));                       // 033D76 move.w ($B000).w,d0
  op_andi_w(15, Dn(0));                                             // 033D7A andi.w #15,d0
  if (!br(CC_NE)) TR_JSR_PC(0x033D80, LAYER_EFFECT);                // 033D7E bne.s $033D84 / 033D80 jsr $03439C(pc)
  op_subq_w(1, Fld(1, obj::timer));                                 // 033D84 subq.w #1,80(a1)
  if (!br(CC_PL)) {                                                 // 033D88 bpl.s $033D94
    op_move_w(Imm(120), Fld(1, obj::timer));                        // 033D8A move.w #120,80(a1)
    op_addq_w(1, Fld(1, obj::substate));                            // 033D90 addq.w #1,4(a1)
  }
  bra();                                                            // 033D94 bra.w $033FDE
  body_update_drift();
}

// While the probe answers carry set the head is pulled toward the player;
// at the end of the time it settles toward the bottom. Without carry it
// leaves below the screen and waits.
VXM_ROUTINE(0x033D9A, segmented_drop_chase) {
  TR_JSR_PC(0x033D9A, PLAYER_PROBE);                                // 033D9A jsr $03440A(pc)
  if (br(CC_CC)) {                                                  // 033D9E bcc.s $033DE6
    op_move_l(AbsW(ram::camera_x), AbsW(HEAD_X));                   // 033DE6 move.l ($B1D2).w,($C486).w
    op_addi_w(SCREEN_MID_X, AbsW(HEAD_X));                          // 033DEC addi.w #160,($C486).w
    op_move_l(AbsW(ram::camera_y), AbsW(HEAD_Y));                   // 033DF2 move.l ($B1D6).w,($C48A).w
    op_addi_w(264, AbsW(HEAD_Y));                                   // 033DF8 addi.w #264,($C48A).w
    op_clr_l(AbsW(HEAD_X_VEL));                                     // 033DFE clr.l ($C48E).w
    op_clr_l(AbsW(HEAD_Y_VEL));                                     // 033E02 clr.l ($C492).w
    op_move_w(Imm(180), Fld(1, obj::timer));                        // 033E06 move.w #180,80(a1)
    op_addq_w(1, Fld(1, obj::substate));                            // 033E0C addq.w #1,4(a1)
  } else {
    op_move_l(AbsW(ram::player_x), Dn(0));                          // 033DA0 move.l ($C006).w,d0
    op_sub_l(AbsW(HEAD_X), Dn(0));                                  // 033DA4 sub.l ($C486).w,d0
    op_asr_l(1, 0);                                                 // 033DA8 asr.l #1,d0
    op_asr_l(8, 0);                                                 // 033DAA asr.l #8,d0
    op_add_l(Dn(0), AbsW(HEAD_X_VEL));                              // 033DAC add.l d0,($C48E).w
    op_move_l(AbsW(ram::player_y), Dn(0));                          // 033DB0 move.l ($C00A).w,d0
    op_sub_l(AbsW(HEAD_Y), Dn(0));                                  // 033DB4 sub.l ($C48A).w,d0
    op_asr_l(1, 0);                                                 // 033DB8 asr.l #1,d0
    op_asr_l(8, 0);                                                 // 033DBA asr.l #8,d0
    op_add_l(Dn(0), AbsW(HEAD_Y_VEL));                              // 033DBC add.l d0,($C492).w
    op_subq_w(1, Fld(1, obj::timer));                               // 033DC0 subq.w #1,80(a1)
    if (!br(CC_PL)) {                                               // 033DC4 bpl.s $033E10
      op_move_l(AbsW(ram::camera_x), Fld(1, segmented::target_x));  // 033DC6 move.l ($B1D2).w,94(a1)
      op_addi_w(SCREEN_MID_X, Fld(1, segmented::target_x));         // 033DCC addi.w #160,94(a1)
      op_move_l(AbsW(ram::camera_y), Fld(1, segmented::target_y));  // 033DD2 move.l ($B1D6).w,98(a1)
      op_addi_w(248, Fld(1, segmented::target_y));                  // 033DD8 addi.w #248,98(a1)
      op_move_w(Imm(5), Fld(1, obj::substate));                     // 033DDE move.w #5,4(a1)
      bra();                                                        // 033DE4 bra.s $033E10
    }
  }
  bra();                                                            // 033E10 bra.w $03400A
  body_update_plain();
}

VXM_ROUTINE(0x033E18, segmented_drop_wait) {
  op_subq_w(1, Fld(1, obj::timer));                                 // 033E18 subq.w #1,80(a1)
  if (!br(CC_PL)) {                                                 // 033E1C bpl.s $033E28
    op_move_w(Imm(5), Fld(1, obj::state));                          // 033E1E move.w #5,2(a1)
    op_clr_w(Fld(1, obj::substate));                                // 033E24 clr.w 4(a1)
  }
  bra();                                                            // 033E28 bra.w $03400A
  body_update_plain();
}

VXM_ROUTINE(0x033E2E, segmented_drop_settle) {
  op_move_l(Fld(1, segmented::target_x), Dn(0));                    // 033E2E move.l 94(a1),d0
  op_sub_l(AbsW(HEAD_X), Dn(0));                                    // 033E32 sub.l ($C486).w,d0
  op_asr_l(3, 0);                                                   // 033E36 asr.l #3,d0
  op_asr_l(8, 0);                                                   // 033E38 asr.l #8,d0
  op_add_l(Dn(0), AbsW(HEAD_X_VEL));                                // 033E3A add.l d0,($C48E).w
  op_move_l(Fld(1, segmented::target_y), Dn(0));                    // 033E3E move.l 98(a1),d0
  op_sub_l(AbsW(HEAD_Y), Dn(0));                                    // 033E42 sub.l ($C48A).w,d0
  op_asr_l(3, 0);                                                   // 033E46 asr.l #3,d0
  op_asr_l(8, 0);                                                   // 033E48 asr.l #8,d0
  op_add_l(Dn(0), AbsW(HEAD_Y_VEL));                                // 033E4A add.l d0,($C492).w
  op_move_w(Fld(1, segmented::target_y), Dn(0));                    // 033E4E move.w 98(a1),d0
  op_subq_w(8, Dn(0));                                              // 033E52 subq.w #8,d0
  op_cmp_w(AbsW(HEAD_Y), Dn(0));                                    // 033E54 cmp.w ($C48A).w,d0
  if (!br(CC_GE)) {                                                 // 033E58 bge.s $033E66
    op_clr_l(AbsW(HEAD_X_VEL));                                     // 033E5A clr.l ($C48E).w
    op_clr_l(AbsW(HEAD_Y_VEL));                                     // 033E5E clr.l ($C492).w
    op_addq_w(1, Fld(1, obj::substate));                            // 033E62 addq.w #1,4(a1)
  }
  bra();                                                            // 033E66 bra.w $03400A
  body_update_plain();
}

VXM_ROUTINE(0x033E6C, segmented_drop_clear) {
  op_move_w(Fld(1, segmented::target_y), Dn(0));                    // 033E6C move.w 98(a1),d0
  op_subq_w(8, Dn(0));                                              // 033E70 subq.w #8,d0
  op_cmp_w(AbsW(TAIL_Y), Dn(0));                                    // 033E72 cmp.w ($CA0A).w,d0
  if (!br(CC_GE)) {                                                 // 033E76 bge.s $033E82
    op_move_w(Imm(5), Fld(1, obj::state));                          // 033E78 move.w #5,2(a1)
    op_clr_w(Fld(1, obj::substate));                                // 033E7E clr.w 4(a1)
  }
  bra();                                                            // 033E82 bra.w $03400A
  body_update_plain();
}

// ---- Arc -----------------------------------------------------------------------

VXM_ROUTINE(0x033E88, segmented_arc_pattern) {
  jump_by_substate(rom::SEGMENTED_ARC_TABLE);  // 033E88-033E92
}

VXM_ROUTINE(0x033E9E, segmented_arc_enter) {
  op_moveq(64, 1);                                                  // 033E9E moveq #64,d1
  op_move_w(Imm(252), Dn(2));                                       // 033EA0 move.w #252,d2
  op_moveq(0, 3);                                                   // 033EA4 moveq #0,d3
  op_move_l(Imm(0xE000), Dn(4));                                    // 033EA6 move.l #$E000,d4
  TR_JSR_PC(0x033EAC, PLACE_HEAD);                                  // 033EAC jsr $03446E(pc)
  op_move_l(Fld(1, segmented::target_x), AbsW(HEAD_X));             // 033EB0 move.l 94(a1),($C486).w
  op_move_l(Fld(1, segmented::target_y), AbsW(HEAD_Y));             // 033EB6 move.l 98(a1),($C48A).w
  op_clr_l(AbsW(HEAD + 82));                                        // 033EBC clr.l ($C4D2).w  (the head's +82 long)
  op_move_w(Imm(0x0442), Dn(7));                                    // 033EC0 move.w #$0442,d7
  TR_JSR_L(0x033EC4, at::snd_request);                              // 033EC4 jsr snd_request
  op_addq_w(1, Fld(1, obj::substate));                              // 033ECA addq.w #1,4(a1)
  bra();                                                            // 033ECE bra.w $033FDE
  body_update_drift();
}

// The target rises 0.78125 a frame until it reaches camera_y AND $30 (a
// fixed line of 0, 16, 32 or 48, not the screen top); then the dive aims at
// the bottom edge.
VXM_ROUTINE(0x033F1A, segmented_arc_climb) {
  op_subi_l(0xC800, Fld(1, segmented::target_y));                   // 033F1A subi.l #$C800,98(a1)
  op_move_l(Imm(0x30000), Dn(0));                                   // 033F22 move.l #$30000,d0
  op_moveq(1, 1);                                                   // 033F28 moveq #1,d1
  op_moveq(2, 2);                                                   // 033F2A moveq #2,d2
  TR_JSR_PC(0x033F2C, HEAD_STEER);                                  // 033F2C jsr $034430(pc)
  op_move_w(AbsW(ram::frame_counter), Dn(0));                       // 033F30 move.w ($B000).w,d0
  op_andi_w(15, Dn(0));                                             // 033F34 andi.w #15,d0
  if (!br(CC_NE)) TR_JSR_PC(0x033F3A, LAYER_EFFECT);                // 033F38 bne.s $033F3E / 033F3A jsr $03439C(pc)
  op_move_w(AbsW(ram::camera_y), Dn(0));                            // 033F3E move.w ($B1D6).w,d0
  op_andi_w(0x0030, Dn(0));                                         // 033F42 andi.w #$30,d0
  op_cmp_w(Fld(1, segmented::target_y), Dn(0));                     // 033F46 cmp.w 98(a1),d0
  if (!br(CC_LT)) {                                                 // 033F4A blt.s $033F70
    op_move_l(AbsW(ram::camera_x), Fld(1, segmented::target_x));    // 033F4C move.l ($B1D2).w,94(a1)
    op_addi_w(SCREEN_MID_X, Fld(1, segmented::target_x));           // 033F52 addi.w #160,94(a1)
    op_move_l(AbsW(ram::camera_y), Fld(1, segmented::target_y));    // 033F58 move.l ($B1D6).w,98(a1)
    op_addi_w(263, Fld(1, segmented::target_y));                    // 033F5E addi.w #263,98(a1)
    op_moveq(0x43, 7);                                              // 033F64 moveq #$43,d7
    TR_JSR_L(0x033F66, at::snd_request);                            // 033F66 jsr snd_request
    op_addq_w(1, Fld(1, obj::substate));                            // 033F6C addq.w #1,4(a1)
  }
  bra();                                                            // 033F70 bra.w $033FDE
  body_update_drift();
}

VXM_ROUTINE(0x033F76, segmented_arc_dive) {
  op_move_l(Fld(1, segmented::target_x), Dn(0));                    // 033F76 move.l 94(a1),d0
  op_sub_l(AbsW(HEAD_X), Dn(0));                                    // 033F7A sub.l ($C486).w,d0
  op_asr_l(8, 0);                                                   // 033F7E asr.l #8,d0
  op_add_l(Dn(0), AbsW(HEAD_X_VEL));                                // 033F80 add.l d0,($C48E).w
  op_move_l(Fld(1, segmented::target_y), Dn(0));                    // 033F84 move.l 98(a1),d0
  op_sub_l(AbsW(HEAD_Y), Dn(0));                                    // 033F88 sub.l ($C48A).w,d0
  op_asr_l(5, 0);                                                   // 033F8C asr.l #5,d0
  op_add_l(Dn(0), AbsW(HEAD_Y_VEL));                                // 033F8E add.l d0,($C492).w
  op_move_w(AbsW(ram::camera_y), Dn(0));                            // 033F92 move.w ($B1D6).w,d0
  op_addi_w(259, Dn(0));                                            // 033F96 addi.w #259,d0
  op_cmp_w(AbsW(HEAD_Y), Dn(0));                                    // 033F9A cmp.w ($C48A).w,d0
  if (!br(CC_GT)) {                                                 // 033F9E bgt.s $033FC4
    op_move_l(AbsW(ram::camera_x), AbsW(HEAD_X));                   // 033FA0 move.l ($B1D2).w,($C486).w
    op_addi_w(SCREEN_MID_X, AbsW(HEAD_X));                          // 033FA6 addi.w #160,($C486).w
    op_move_l(AbsW(ram::camera_y), AbsW(HEAD_Y));                   // 033FAC move.l ($B1D6).w,($C48A).w
    op_addi_w(259, AbsW(HEAD_Y));                                   // 033FB2 addi.w #259,($C48A).w
    op_clr_l(AbsW(HEAD_X_VEL));                                     // 033FB8 clr.l ($C48E).w
    op_clr_l(AbsW(HEAD_Y_VEL));                                     // 033FBC clr.l ($C492).w
    op_addq_w(1, Fld(1, obj::substate));                            // 033FC0 addq.w #1,4(a1)
  }
  bra();                                                            // 033FC4 bra.w $033FDE
  body_update_drift();
}

VXM_ROUTINE(0x033FC8, segmented_arc_clear) {
  op_move_w(AbsW(ram::camera_y), Dn(0));                            // 033FC8 move.w ($B1D6).w,d0
  op_addi_w(255, Dn(0));                                            // 033FCC addi.w #255,d0
  op_cmp_w(AbsW(TAIL_Y), Dn(0));                                    // 033FD0 cmp.w ($CA0A).w,d0
  if (br(CC_GE)) {                                                  // 033FD4 bge.s $033FDE
    body_update_drift();
    return;
  }
  op_addq_w(1, Fld(1, obj::state));                                 // 033FD6 addq.w #1,2(a1)
  op_clr_w(Fld(1, obj::substate));                                  // 033FDA clr.w 4(a1)
  body_update_drift();                                              // falls into the drift start at $033FDE
}
