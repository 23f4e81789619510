// The set piece's two side groups: a main object left (type 342) or right
// (type 343) of the anchor with two type-87 pieces chained from it. The main
// swings the group in and up while piece 2 turns, shakes the screen, wobbles,
// pauses, rises back and pauses again, and meanwhile sinks and lifts the
// whole figure through the anchor's y velocity.
#include "actors11_common.h"
#include "set_piece.h"

namespace {

constexpr uint32_t HOLD = 0x03D8F4;
constexpr uint32_t SWING_START = 0x03D8F8;
constexpr uint32_t SWING = 0x03D91A;
constexpr uint32_t WOBBLE = 0x03D964;
constexpr uint32_t LOW_PAUSE = 0x03D9A0;
constexpr uint32_t RETURN = 0x03D9C0;
constexpr uint32_t HIGH_PAUSE = 0x03D9F8;
constexpr int32_t REST_X = 0x00780000;  // 120.0
constexpr int32_t REST_Y = 0x00180000;  // 24.0
constexpr uint16_t REST_ANGLE = 0xFFE0; // -32

const TrOp PIECE2_ANGLE = Disp(1, set_piece::PIECE2_ANGLE_FROM_MAIN);

}  // namespace

VXM_ROUTINE(0x03D814, actor_side_group_setup_left) {
  op_lea(AbsW(slot::address(set_piece::LEFT_MAIN)), 2);           // 03D814 lea ($CB80).w,a2
  TR_JSR_L(0x03D818, at::obj_clear_a2_keep);                      // 03D818 jsr obj_clear_a2_keep
  op_lea(AbsW(slot::address(set_piece::LEFT_PIECE1)), 2);         // 03D81E lea ($CB00).w,a2
  TR_JSR_L(0x03D822, at::obj_clear_a2_keep);                      // 03D822 jsr obj_clear_a2_keep
  op_lea(AbsW(slot::address(set_piece::LEFT_PIECE2)), 2);         // 03D828 lea ($CC00).w,a2
  TR_JSR_L(0x03D82C, at::obj_clear_a2_keep);                      // 03D82C jsr obj_clear_a2_keep
  op_lea(AbsW(slot::address(set_piece::LEFT_MAIN)), 2);           // 03D832 lea ($CB80).w,a2
  op_lea(AbsW(slot::address(set_piece::LEFT_PIECE1)), 3);         // 03D836 lea ($CB00).w,a3
  op_lea(AbsW(slot::address(set_piece::LEFT_PIECE2)), 4);         // 03D83A lea ($CC00).w,a4
  op_move_w(Imm(set_piece::LEFT_MAIN_TYPE), Ind(2));              // 03D83E move.w #342,(a2)
  TR_TAIL(at::actor_side_group_setup_common, 0);                  // runs on into actor_side_group_setup_common
}

VXM_ROUTINE(0x03D842, actor_side_group_setup_common) {
  op_move_l(Imm(rom::SIDE_GROUP_ANIM_MAIN), Fld(2, obj::anim_script));      // 03D842 move.l #$03E8A2,34(a2)
  op_move_l(Imm(REST_X), Fld(2, side_group::offset_x));                     // 03D84A move.l #$00780000,92(a2)
  op_move_l(Imm(REST_Y), Fld(2, side_group::offset_y));                     // 03D852 move.l #$00180000,96(a2)
  op_clr_l(Fld(2, side_group::step_x));                                     // 03D85A clr.l 100(a2)
  op_clr_l(Fld(2, side_group::step_y));                                     // 03D85E clr.l 104(a2)
  op_move_w(Imm(set_piece::PIECE_TYPE), Ind(3));                            // 03D862 move.w #87,(a3)
  op_move_l(Imm(rom::SIDE_GROUP_ANIM_PIECE1), Fld(3, obj::anim_script));    // 03D866 move.l #$03E8A6,34(a3)
  op_move_l(Imm(0x00370000), Fld(3, side_group::offset_x));                 // 03D86E move.l #$00370000,92(a3)
  op_move_l(Imm(0), Fld(3, side_group::offset_y));                          // 03D876 move.l #0,96(a3)
  op_move_w(Imm(set_piece::PIECE_TYPE), Ind(4));                            // 03D87E move.w #87,(a4)
  op_move_l(Imm(rom::SIDE_GROUP_ANIM_PIECE2), Fld(4, obj::anim_script));    // 03D882 move.l #$03E8B2,34(a4)
  op_move_w(Imm(REST_ANGLE), Fld(4, side_group::angle));                    // 03D88A move.w #$FFE0,110(a4)
  TR_RTS();                                                                 // 03D890 rts
}

VXM_ROUTINE(0x03D892, actor_side_group_setup_right) {
  op_lea(AbsW(slot::address(set_piece::RIGHT_MAIN)), 2);          // 03D892 lea ($CD00).w,a2
  TR_JSR_L(0x03D896, at::obj_clear_a2_keep);                      // 03D896 jsr obj_clear_a2_keep
  op_move_b(Imm(1), Fld(2, obj::facing));                         // 03D89C move.b #1,26(a2)
  op_lea(AbsW(slot::address(set_piece::RIGHT_PIECE1)), 2);        // 03D8A2 lea ($CC80).w,a2
  TR_JSR_L(0x03D8A6, at::obj_clear_a2_keep);                      // 03D8A6 jsr obj_clear_a2_keep
  op_move_b(Imm(1), Fld(2, obj::facing));                         // 03D8AC move.b #1,26(a2)
  op_lea(AbsW(slot::address(set_piece::RIGHT_PIECE2)), 2);        // 03D8B2 lea ($CD80).w,a2
  TR_JSR_L(0x03D8B6, at::obj_clear_a2_keep);                      // 03D8B6 jsr obj_clear_a2_keep
  op_move_b(Imm(1), Fld(2, obj::facing));                         // 03D8BC move.b #1,26(a2)
  op_lea(AbsW(slot::address(set_piece::RIGHT_MAIN)), 2);          // 03D8C2 lea ($CD00).w,a2
  op_lea(AbsW(slot::address(set_piece::RIGHT_PIECE1)), 3);        // 03D8C6 lea ($CC80).w,a3
  op_lea(AbsW(slot::address(set_piece::RIGHT_PIECE2)), 4);        // 03D8CA lea ($CD80).w,a4
  op_move_w(Imm(set_piece::RIGHT_MAIN_TYPE), Ind(2));             // 03D8CE move.w #343,(a2)
  TR_BRA(at::actor_side_group_setup_common);                      // 03D8D2 bra.w actor_side_group_setup_common
}

VXM_ROUTINE(0x03D8D6, actor_side_group_main) {
  op_move_w(Fld(1, obj::state), Dn(0));                           // 03D8D6 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                         // 03D8DA add.w d0,d0
  const uint32_t state = table_jump(rom::SIDE_GROUP_STATE_TABLE,   // 03D8DC move.w $03D8E4(pc,d0.w),d0
                                    {HOLD, SWING_START, SWING, WOBBLE, LOW_PAUSE, RETURN, HIGH_PAUSE});  // 03D8E0 jmp $03D8E4(pc,d0.w)
  switch (state) {
    case HOLD:
      TR_JMP_PC(at::actor_side_group_place);                      // 03D8F4 jmp actor_side_group_place(pc)

    case SWING_START:
      // Swing in and up; the figure sinks slowly meanwhile.
      TR_JSR_PC(0x03D8F8, at::actor_side_group_place);            // 03D8F8 jsr actor_side_group_place(pc)
      op_move_l(Imm(0xFFFE0000), Fld(1, side_group::step_x));     // 03D8FC move.l #$FFFE0000,100(a1)
      op_move_l(Imm(0x00009000), Fld(1, side_group::step_y));     // 03D904 move.l #$00009000,104(a1)
      op_move_l(Imm(0x00002000), AbsW(set_piece::ANCHOR_Y_VEL));  // 03D90C move.l #$00002000,($C212).w
      op_addq_w(1, Fld(1, obj::state));                           // 03D914 addq.w #1,2(a1)
      TR_RTS();                                                   // 03D918 rts

    case SWING:
      op_addi_l(0x2000, Fld(1, side_group::step_x));              // 03D91A addi.l #$2000,100(a1)
      op_addq_w(1, PIECE2_ANGLE);                                 // 03D922 addq.w #1,238(a1)
      TR_JSR_PC(0x03D926, at::actor_side_group_place);            // 03D926 jsr actor_side_group_place(pc)
      op_cmpi_l(REST_X, Fld(1, side_group::offset_x));            // 03D92A cmpi.l #$00780000,92(a1)
      if (br(CC_LT)) TR_RTS();                                    // 03D932 blt.s $03D962
      // Back out at rest: stop, shake plane A and start the wobble.
      op_move_l(Imm(REST_X), Fld(1, side_group::offset_x));       // 03D934 move.l #$00780000,92(a1)
      op_clr_l(Fld(1, side_group::step_x));                       // 03D93C clr.l 100(a1)
      op_clr_l(Fld(1, side_group::step_y));                       // 03D940 clr.l 104(a1)
      op_clr_l(AbsW(set_piece::ANCHOR_Y_VEL));                    // 03D944 clr.l ($C212).w
      op_move_w(Imm(3), AbsW(ram::shake_a_amplitude));            // 03D948 move.w #3,($B3A6).w
      op_move_w(Imm(0x026F), Dn(7));                              // 03D94E move.w #$026F,d7
      TR_JSR_L(0x03D952, at::snd_request);                        // 03D952 jsr snd_request
      op_move_w(Imm(0x0100), Fld(1, side_group::wobble));         // 03D958 move.w #$0100,108(a1)
      op_addq_w(1, Fld(1, obj::state));                           // 03D95E addq.w #1,2(a1)
      TR_RTS();                                                   // 03D962 rts

    case WOBBLE:
      // 1/64 px of offset per unit of the wave.
      op_move_w(Fld(1, side_group::wobble), Dn(7));               // 03D964 move.w 108(a1),d7
      TR_JSR_L(0x03D968, at::math_wave);                          // 03D968 jsr math_wave
      op_ext_w(7);                                                // 03D96E ext.w d7
      op_ext_l(7);                                                // 03D970 ext.l d7
      op_asl_l(8, 7);                                             // 03D972 asl.l #8,d7
      op_asl_l(2, 7);                                             // 03D974 asl.l #2,d7
      op_addi_l(REST_X, Dn(7));                                   // 03D976 addi.l #$00780000,d7
      op_move_l(Dn(7), Fld(1, side_group::offset_x));             // 03D97C move.l d7,92(a1)
      TR_JSR_PC(0x03D980, at::actor_side_group_place);            // 03D980 jsr actor_side_group_place(pc)
      op_subi_w(40, Fld(1, side_group::wobble));                  // 03D984 subi.w #40,108(a1)
      if (br(CC_PL)) TR_RTS();                                    // 03D98A bpl.s $03D99E
      op_move_l(Imm(REST_X), Fld(1, side_group::offset_x));       // 03D98C move.l #$00780000,92(a1)
      op_move_w(Imm(10), Fld(1, obj::timer));                     // 03D994 move.w #10,80(a1)
      op_addq_w(1, Fld(1, obj::state));                           // 03D99A addq.w #1,2(a1)
      TR_RTS();                                                   // 03D99E rts

    case LOW_PAUSE:
      TR_JSR_PC(0x03D9A0, at::actor_side_group_place);            // 03D9A0 jsr actor_side_group_place(pc)
      op_subq_w(1, Fld(1, obj::timer));                           // 03D9A4 subq.w #1,80(a1)
      if (br(CC_PL)) TR_RTS();                                    // 03D9A8 bpl.s $03D9BE
      // Rise back; the figure lifts meanwhile.
      op_move_l(Imm(0xFFFF4000), Fld(1, side_group::step_y));     // 03D9AA move.l #$FFFF4000,104(a1)
      op_move_l(Imm(0xFFFF4000), AbsW(set_piece::ANCHOR_Y_VEL));  // 03D9B2 move.l #$FFFF4000,($C212).w
      op_addq_w(1, Fld(1, obj::state));                           // 03D9BA addq.w #1,2(a1)
      TR_RTS();                                                   // 03D9BE rts

    case RETURN:
      op_subq_w(1, PIECE2_ANGLE);                                 // 03D9C0 subq.w #1,238(a1)
      TR_JSR_PC(0x03D9C4, at::actor_side_group_place);            // 03D9C4 jsr actor_side_group_place(pc)
      op_cmpi_l(REST_Y, Fld(1, side_group::offset_y));            // 03D9C8 cmpi.l #$00180000,96(a1)
      if (br(CC_GT)) TR_RTS();                                    // 03D9D0 bgt.s $03D9F6
      op_move_l(Imm(REST_Y), Fld(1, side_group::offset_y));       // 03D9D2 move.l #$00180000,96(a1)
      op_clr_l(Fld(1, side_group::step_x));                       // 03D9DA clr.l 100(a1)
      op_clr_l(Fld(1, side_group::step_y));                       // 03D9DE clr.l 104(a1)
      op_clr_l(AbsW(set_piece::ANCHOR_Y_VEL));                    // 03D9E2 clr.l ($C212).w
      op_move_w(Imm(REST_ANGLE), PIECE2_ANGLE);                   // 03D9E6 move.w #$FFE0,238(a1)
      op_move_w(Imm(10), Fld(1, obj::timer));                     // 03D9EC move.w #10,80(a1)
      op_addq_w(1, Fld(1, obj::state));                           // 03D9F2 addq.w #1,2(a1)
      TR_RTS();                                                   // 03D9F6 rts

    case HIGH_PAUSE:
      TR_JSR_PC(0x03D9F8, at::actor_side_group_place);            // 03D9F8 jsr actor_side_group_place(pc)
      op_subq_w(1, Fld(1, obj::timer));                           // 03D9FC subq.w #1,80(a1)
      if (!br(CC_MI)) TR_RTS();                                   // 03DA00 bmi.s $03DA04 / 03DA02 rts
      op_clr_w(Fld(1, obj::state));                               // 03DA04 clr.w 2(a1)
      TR_RTS();                                                   // 03DA08 rts

    default:
      return;  // a computed jump ran it
  }
}

// Keeps the main at its offset from the anchor and chains its two pieces
// from it; the right-hand group (type 343) mirrors the x offsets.
VXM_ROUTINE(0x03DA0A, actor_side_group_place) {
  op_lea(PcRel(rom::SIDE_GROUP_PARTS_LEFT), 5);                   // 03DA0A lea $03DA92(pc),a5
  op_move_l(Fld(1, side_group::offset_x), Dn(0));                 // 03DA0E move.l 92(a1),d0
  op_add_l(Fld(1, side_group::step_x), Dn(0));                    // 03DA12 add.l 100(a1),d0
  op_move_l(Dn(0), Fld(1, side_group::offset_x));                 // 03DA16 move.l d0,92(a1)
  op_move_l(Fld(1, side_group::offset_y), Dn(0));                 // 03DA1A move.l 96(a1),d0
  op_add_l(Fld(1, side_group::step_y), Dn(0));                    // 03DA1E add.l 104(a1),d0
  op_move_l(Dn(0), Fld(1, side_group::offset_y));                 // 03DA22 move.l d0,96(a1)
  op_move_l(AbsW(set_piece::ANCHOR_X), Dn(0));                    // 03DA26 move.l ($C206).w,d0
  op_move_l(AbsW(set_piece::ANCHOR_Y), Dn(1));                    // 03DA2A move.l ($C20A).w,d1
  op_sub_l(Fld(1, side_group::offset_y), Dn(1));                  // 03DA2E sub.l 96(a1),d1
  op_cmpi_w(set_piece::RIGHT_MAIN_TYPE, Ind(1));                  // 03DA32 cmpi.w #343,(a1)
  if (!br(CC_EQ)) {                                               // 03DA36 beq.s $03DA4C
    op_sub_l(Fld(1, side_group::offset_x), Dn(0));                // 03DA38 sub.l 92(a1),d0
    op_move_l(Dn(0), Fld(1, obj::x));                             // 03DA3C move.l d0,6(a1)
    op_move_l(Dn(1), Fld(1, obj::y));                             // 03DA40 move.l d1,10(a1)
    op_movea_w(PostInc(5), 2);                                    // 03DA44 movea.w (a5)+,a2
    op_add_l(Fld(2, side_group::offset_x), Dn(0));                // 03DA46 add.l 92(a2),d0
    bra();                                                        // 03DA4A bra.s $03DA60
  } else {
    op_addq_l(4, An(5));                                          // 03DA4C addq.l #4,a5
    op_add_l(Fld(1, side_group::offset_x), Dn(0));                // 03DA4E add.l 92(a1),d0
    op_move_l(Dn(0), Fld(1, obj::x));                             // 03DA52 move.l d0,6(a1)
    op_move_l(Dn(1), Fld(1, obj::y));                             // 03DA56 move.l d1,10(a1)
    op_movea_w(PostInc(5), 2);                                    // 03DA5A movea.w (a5)+,a2
    op_sub_l(Fld(2, side_group::offset_x), Dn(0));                // 03DA5C sub.l 92(a2),d0
  }
  op_add_l(Fld(2, side_group::offset_y), Dn(1));                  // 03DA60 add.l 96(a2),d1
  op_move_l(Dn(0), Fld(2, obj::x));                               // 03DA64 move.l d0,6(a2)
  op_move_l(Dn(1), Fld(2, obj::y));                               // 03DA68 move.l d1,10(a2)
  op_movea_w(PostInc(5), 2);                                      // 03DA6C movea.w (a5)+,a2
  op_move_w(Fld(2, side_group::angle), Dn(4));                    // 03DA6E move.w 110(a2),d4
  TR_BSR_S(0x03DA72, at::actor_side_group_pose);                  // 03DA72 bsr.s actor_side_group_pose
  op_cmpi_w(set_piece::RIGHT_MAIN_TYPE, Ind(1));                  // 03DA74 cmpi.w #343,(a1)
  if (!br(CC_EQ)) {                                               // 03DA78 beq.s $03DA80
    op_add_l(Fld(2, side_group::offset_x), Dn(0));                // 03DA7A add.l 92(a2),d0
    bra();                                                        // 03DA7E bra.s $03DA84
  } else {
    op_sub_l(Fld(2, side_group::offset_x), Dn(0));                // 03DA80 sub.l 92(a2),d0
  }
  op_add_l(Fld(2, side_group::offset_y), Dn(1));                  // 03DA84 add.l 96(a2),d1
  op_move_l(Dn(0), Fld(2, obj::x));                               // 03DA88 move.l d0,6(a2)
  op_move_l(Dn(1), Fld(2, obj::y));                               // 03DA8C move.l d1,10(a2)
  TR_RTS();                                                       // 03DA90 rts
}

// Piece 2's pose from its angle: record ((angle + 72) AND $F0) / 16 of the
// pose table gives its animation (started at once) and the pixel words of
// its offsets; the fraction words stay as they are.
VXM_ROUTINE(0x03DA9A, actor_side_group_pose) {
  op_addi_w(72, Dn(4));                                           // 03DA9A addi.w #72,d4
  op_andi_w(0x00F0, Dn(4));                                       // 03DA9E andi.w #$00F0,d4
  op_lsr_w(3, 4);                                                 // 03DAA2 lsr.w #3,d4
  op_move_w(Dn(4), Dn(7));                                        // 03DAA4 move.w d4,d7
  op_add_w(Dn(4), Dn(4));                                         // 03DAA6 add.w d4,d4
  op_add_w(Dn(7), Dn(4));                                         // 03DAA8 add.w d7,d4
  op_clr_w(Fld(2, obj::anim_timer));                              // 03DAAA clr.w 30(a2)
  op_move_l(PcIdx(0x03DAB0, tr_ext(4, false, 0x1A)), Fld(2, obj::anim_script));  // 03DAAE move.l $03DACA(pc,d4.w),34(a2)
  op_move_b(PcIdx(0x03DAB6, tr_ext(4, false, 0x18)), Dn(7));      // 03DAB4 move.b $03DACE(pc,d4.w),d7
  op_ext_w(7);                                                    // 03DAB8 ext.w d7
  op_move_w(Dn(7), Fld(2, side_group::offset_x));                 // 03DABA move.w d7,92(a2)
  op_move_b(PcIdx(0x03DAC0, tr_ext(4, false, 0x0F)), Dn(7));      // 03DABE move.b $03DACF(pc,d4.w),d7
  op_ext_w(7);                                                    // 03DAC2 ext.w d7
  op_move_w(Dn(7), Fld(2, side_group::offset_y));                 // 03DAC4 move.w d7,96(a2)
  TR_RTS();                                                       // 03DAC8 rts
}
static_assert(rom::SIDE_GROUP_POSE_TABLE == 0x03DACA, "the pose reads its table PC-relative");
