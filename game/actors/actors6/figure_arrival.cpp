// The figure's arrival: its 15 sprite parts and body box are made in one
// frame, the body drops down plane B, bounces on its resting line with the
// screen shaking, and holds for two pauses; the part rig runs every frame.
#include "game/actors/actors6/figure_common.h"

using namespace figure_set;

VXM_ROUTINE(0x028DF8, actor_figure_make_parts_028df8) {
  do {
    op_moveq(0, 0);                                                 // 028DF8 moveq #0,d0
    op_move_w(Fld(1, obj::substate), Dn(0));                        // 028DFA move.w 4(a1),d0
    op_add_w(Dn(0), Dn(0));                                         // 028DFE add.w d0,d0
    op_add_w(Dn(0), Dn(0));                                         // 028E00 add.w d0,d0
    op_lea(AbsL(rom::FIGURE_PART_SLOTS), 0);                        // 028E02 lea $028E80,a0
    op_movea_l(Idx(0, tr_ext(0, false, 0)), 2);                     // 028E08 movea.l 0(a0,d0.w),a2
    TR_JSR_L(0x028E0C, at::obj_clear_slot_a2);                      // 028E0C jsr obj_clear_slot_a2
    op_move_w(Imm(PART_TYPE), Ind(2));                              // 028E12 move.w #173,(a2)
    op_move_w(Fld(1, obj::substate), Dn(0));                        // 028E16 move.w 4(a1),d0
    op_lea(AbsL(rom::FIGURE_PART_PRIORITIES), 0);                   // 028E1A lea $028EDA,a0
    op_move_b(Idx(0, tr_ext(0, false, 0)), Fld(2, obj::priority));  // 028E20 move.b 0(a0,d0.w),24(a2)
    op_add_w(Dn(0), Dn(0));                                         // 028E26 add.w d0,d0
    op_lea(AbsL(rom::FIGURE_PART_FRAMES), 0);                       // 028E28 lea $028EBC,a0
    op_move_w(Idx(0, tr_ext(0, false, 0)), Fld(2, obj::frame));     // 028E2E move.w 0(a0,d0.w),22(a2)
    op_addq_w(1, Fld(1, obj::substate));                            // 028E34 addq.w #1,4(a1)
    op_cmpi_w(15, Fld(1, obj::substate));                           // 028E38 cmpi.w #15,4(a1)
  } while (br(CC_NE));                                              // 028E3E bne.s $028DF8
  TR_JSR_L(0x028E40, at::actor_figure_rig_mode0_02973c);            // 028E40 jsr $02973C
  op_lea(AbsL(slot::address(BODY_BOX)), 2);                         // 028E46 lea ($FFC280).l,a2
  op_bset(Imm(6), Fld(2, obj::flags));                              // 028E4C bset #6,39(a2)
  op_bset(Imm(7), Fld(2, obj::flags));                              // 028E52 bset #7,39(a2)
  op_bset(Imm(4), Fld(2, obj::flags));                              // 028E58 bset #4,39(a2)
  op_move_b(Imm(1), Fld(2, obj::hidden));                           // 028E5E move.b #1,28(a2)
  op_move_w(Imm(16), Fld(2, obj::box_w));                           // 028E64 move.w #16,54(a2)
  op_move_w(Imm(128), Fld(2, obj::box_h));                          // 028E6A move.w #128,56(a2)
  op_move_w(Imm(16), Fld(2, obj::contact_damage));                  // 028E70 move.w #16,68(a2)
  op_clr_w(Fld(1, obj::substate));                                  // 028E76 clr.w 4(a1)
  op_addq_w(1, Fld(1, obj::state));                                 // 028E7A addq.w #1,2(a1)
  TR_RTS();                                                         // 028E7E rts
}

VXM_ROUTINE(0x028EEA, actor_figure_drop_start_028eea) {
  TR_BSR_W(0x028EEA, at::actor_figure_rig_mode0_02973c);      // 028EEA bsr.w $02973C
  op_clr_w(Fld(1, figure::speed));                             // 028EEE clr.w 80(a1)
  op_move_w(Imm(5), AbsW(ram::shake_a_amplitude));             // 028EF2 move.w #5,($FFB3A6).w
  op_move_w(Imm(5), AbsW(ram::shake_b_amplitude));             // 028EF8 move.w #5,($FFB3B0).w
  op_addq_w(1, Fld(1, obj::state));                            // 028EFE addq.w #1,2(a1)
  TR_RTS();                                                    // 028F02 rts
}

VXM_ROUTINE(0x028F04, actor_figure_drop_028f04) {
  TR_BSR_W(0x028F04, at::actor_figure_rig_mode0_02973c);      // 028F04 bsr.w $02973C
  op_subi_l(0x3000, Fld(1, figure::speed));                    // 028F08 subi.l #$3000,80(a1)
  op_move_w(Fld(1, figure::speed), Dn(0));                     // 028F10 move.w 80(a1),d0
  op_add_w(Dn(0), AbsW(ram::plane_b_y));                       // 028F14 add.w d0,($FFB1BC).w
  op_cmpi_w(static_cast<uint16_t>(-14), AbsW(ram::plane_b_y));  // 028F18 cmpi.w #-14,($FFB1BC).w
  if (br(CC_GT)) TR_RTS();                                     // 028F1E bgt.s $028F24
  op_addq_w(1, Fld(1, obj::state));                            // 028F20 addq.w #1,2(a1)
  TR_RTS();                                                    // 028F24 rts
}

// The bounce keeps the speed's size, but the body moves by the floor of it,
// so it climbs less than it fell until the speed at the line is under a pixel.
VXM_ROUTINE(0x028F26, actor_figure_land_028f26) {
  op_move_w(Imm(5), AbsW(ram::shake_a_amplitude));             // 028F26 move.w #5,($FFB3A6).w
  op_move_w(Imm(5), AbsW(ram::shake_b_amplitude));             // 028F2C move.w #5,($FFB3B0).w
  TR_BSR_W(0x028F32, at::actor_figure_rig_mode0_02973c);      // 028F32 bsr.w $02973C
  op_subi_l(0xF000, Fld(1, figure::speed));                    // 028F36 subi.l #$F000,80(a1)
  op_move_w(Fld(1, figure::speed), Dn(0));                     // 028F3E move.w 80(a1),d0
  op_add_w(Dn(0), AbsW(ram::plane_b_y));                       // 028F42 add.w d0,($FFB1BC).w
  op_cmpi_w(static_cast<uint16_t>(-16), AbsW(ram::plane_b_y));  // 028F46 cmpi.w #-16,($FFB1BC).w
  if (br(CC_GT)) TR_RTS();                                     // 028F4C bgt.s $028F72
  op_tst_l(Fld(1, figure::speed));                             // 028F4E tst.l 80(a1)
  if (br(CC_PL)) TR_RTS();                                     // 028F52 bpl.s $028F72
  op_neg_l(Fld(1, figure::speed));                             // 028F54 neg.l 80(a1)
  op_tst_w(Fld(1, figure::speed));                             // 028F58 tst.w 80(a1)
  if (br(CC_NE)) TR_RTS();                                     // 028F5C bne.s $028F72
  op_move_w(Imm(0x026F), Dn(7));                               // 028F5E move.w #$026F,d7
  TR_JSR_L(0x028F62, at::snd_request);                         // 028F62 jsr snd_request
  op_addq_w(1, Fld(1, obj::state));                            // 028F68 addq.w #1,2(a1)
  op_move_w(Imm(80), Fld(1, obj::substate));                   // 028F6C move.w #80,4(a1)
  TR_RTS();                                                    // 028F72 rts
}

VXM_ROUTINE(0x028F74, actor_figure_pause_rig0_028f74) {
  op_subq_w(1, Fld(1, obj::substate));                         // 028F74 subq.w #1,4(a1)
  if (!br(CC_NE)) {                                            // 028F78 bne.s $028F8E
    op_move_w(Imm(0x002B), Dn(7));                             // 028F7A move.w #$002B,d7
    TR_JSR_L(0x028F7E, at::snd_request);                       // 028F7E jsr snd_request
    op_addq_w(1, Fld(1, obj::state));                          // 028F84 addq.w #1,2(a1)
    op_move_w(Imm(80), Fld(1, obj::substate));                 // 028F88 move.w #80,4(a1)
  }
  TR_BRA(at::actor_figure_rig_mode0_02973c);                   // 028F8E bra.w $02973C
}

VXM_ROUTINE(0x028F92, actor_figure_pause_rig1_028f92) {
  op_subq_w(1, Fld(1, obj::substate));                         // 028F92 subq.w #1,4(a1)
  if (!br(CC_NE)) {                                            // 028F96 bne.s $028FA2
    op_move_w(Imm(8), Fld(1, obj::substate));                  // 028F98 move.w #8,4(a1)
    op_addq_w(1, Fld(1, obj::state));                          // 028F9E addq.w #1,2(a1)
  }
  TR_BRA(at::actor_figure_rig_mode1_029744);                   // 028FA2 bra.w $029744
}
