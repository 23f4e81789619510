// The segmented set piece's end: points, an indestructible controller, all
// parts and companions shown, then a pair of bursts every fourth frame from
// segment 11 forward to the head, and the next state with 180 frames. Beside
// it stand three entries that no code path reaches: one inside a JSR of the
// burst code, one inside the layer-toggle probe, and the animation data.
#include "segmented_common.h"

using namespace segpiece;

namespace {

constexpr uint32_t FIRST_FRAME_EFFECT = 0x03438A;  // interpreted
constexpr uint32_t BURST_FRAME = 0x0344A8;         // interpreted, every later frame
constexpr uint16_t DESTROYED_STATE = 8;
constexpr uint16_t BURST_SPEED = 232;
constexpr uint32_t TAIL_OFFSET = TAIL - HEAD;      // $580
constexpr uint16_t SLOT_BYTES = 128;
constexpr uint32_t STEP_LAYOUT = 0xFF000000u | (ram::stage_layout + 0x800);  // the layout the second probe reads

// $0342B8-$0342DE: the next part, the sound, and after the twelfth pair the
// next state with 180 frames.
void next_pair() {
  op_subi_l(SLOT_BYTES, Fld(1, segmented::burst_offset));           // 0342B8 subi.l #128,110(a1)
  op_move_w(Imm(0x0473), Dn(7));                                    // 0342C0 move.w #$0473,d7
  TR_JSR_L(0x0342C4, at::snd_request);                              // 0342C4 jsr snd_request
  op_subq_w(1, Fld(1, obj::timer));                                 // 0342CA subq.w #1,80(a1)
  if (!br(CC_PL)) {                                                 // 0342CE bpl.s $0342DE
    op_move_w(Imm(180), Fld(1, obj::timer));                        // 0342D0 move.w #180,80(a1)
    op_addq_w(1, Fld(1, obj::state));                               // 0342D6 addq.w #1,2(a1)
    op_clr_w(Fld(1, obj::substate));                                // 0342DA clr.w 4(a1)
  }
  TR_TAIL(at::segmented_destroyed_return, 0);                       // falls into segmented_destroyed_return
}

}  // namespace

VXM_ROUTINE(0x0341A4, segmented_destroyed) {
  op_cmpi_w(DESTROYED_STATE, Fld(1, obj::state));                   // 0341A4 cmpi.w #8,2(a1)
  if (!br(CC_EQ)) {                                                 // 0341AA beq.w $0341D0
    op_move_w(Imm(DESTROYED_STATE), Fld(1, obj::state));            // 0341AE move.w #8,2(a1)
    TR_JSR_L(0x0341B4, at::hud_award_points_for_object);            // 0341B4 jsr hud_award_points_for_object
    op_move_w(Imm(0x7FFF), Fld(1, obj::hp));                        // 0341BA move.w #$7FFF,64(a1)
    op_move_w(Imm(0x7FFF), Fld(1, obj::damage));                    // 0341C0 move.w #$7FFF,62(a1)
    op_move_w(Imm(7), AbsW(ram::flash_timer));                      // 0341C6 move.w #7,($B1B6).w
    TR_JSR_PC(0x0341CC, FIRST_FRAME_EFFECT);                        // 0341CC jsr $03438A(pc)
  }
  op_tst_w(Fld(1, obj::substate));                                  // 0341D0 tst.w 4(a1)
  if (!br(CC_NE)) {                                                 // 0341D4 bne.w $03422C
    op_move_w(AbsW(TAIL_X), Dn(4));                                 // 0341D8 move.w ($CA06).w,d4
    op_move_w(AbsW(TAIL_Y), Dn(5));                                 // 0341DC move.w ($CA0A).w,d5
    op_move_w(AbsW(ram::player_x), Dn(6));                          // 0341E0 move.w ($C006).w,d6
    op_move_w(AbsW(ram::player_y), Dn(7));                          // 0341E4 move.w ($C00A).w,d7
    TR_JSR_L(0x0341E8, at::math_direction);                         // 0341E8 jsr math_direction
    op_move_w(Dn(4), Fld(1, segmented::burst_dir));                 // 0341EE move.w d4,82(a1)
    op_move_l(Imm(TAIL_OFFSET), Fld(1, segmented::burst_offset));   // 0341F2 move.l #$580,110(a1)
    op_move_w(Imm(11), Fld(1, obj::timer));                         // 0341FA move.w #11,80(a1)
    op_move_w(Imm(PART_TYPE), Dn(0));                               // 034200 move.w #87,d0
    op_lea(AbsW(HEAD), 2);                                          // 034204 lea ($C480).w,a2
    op_lea(AbsW(COMPANIONS), 3);                                    // 034208 lea ($D800).w,a3
    op_moveq(11, 1);                                                // 03420C moveq #11,d1
    do {
      op_move_w(Dn(0), Ind(2));                                     // 03420E move.w d0,(a2)
      op_move_w(Dn(0), Ind(3));                                     // 034210 move.w d0,(a3)
      op_lea(Disp(2, SLOT_BYTES), 2);                               // 034212 lea 128(a2),a2
      op_lea(Disp(3, SLOT_BYTES), 3);                               // 034216 lea 128(a3),a3
    } while (op_dbf(1));                                            // 03421A dbf d1,$03420E
    op_addq_w(1, Fld(1, obj::substate));                            // 03421E addq.w #1,4(a1)
    op_move_w(Imm(0x06E0), Dn(7));                                  // 034222 move.w #$06E0,d7
    TR_JMP_L(at::snd_request);                                      // 034226 jmp snd_request
  }
  TR_JSR_L(0x03422C, BURST_FRAME);                                  // 03422C jsr ($0344A8).l
  op_move_w(AbsW(ram::frame_counter), Dn(0));                       // 034232 move.w ($B000).w,d0
  op_andi_w(3, Dn(0));                                              // 034236 andi.w #3,d0
  if (br(CC_NE)) TR_TAIL(at::segmented_destroyed_return, 0);        // 03423A bne.w segmented_destroyed_return
  op_move_w(Imm(2), AbsW(ram::flash_timer));                        // 03423E move.w #2,($B1B6).w
  // A burst at the part, along burst_dir.
  op_lea(AbsL(HEAD), 2);                                            // 034244 lea ($FFC480).l,a2
  op_move_l(Fld(1, segmented::burst_offset), Dn(0));                // 03424A move.l 110(a1),d0
  op_adda_l(Dn(0), 2);                                              // 03424E adda.l d0,a2
  op_move_w(Fld(1, segmented::burst_dir), Dn(4));                   // 034250 move.w 82(a1),d4
  op_move_w(Imm(BURST_SPEED), Dn(5));                               // 034254 move.w #232,d5
  TR_JSR_L(0x034258, at::math_velocity_from_direction);             // 034258 jsr math_velocity_from_direction
  op_asl_l(3, 4);                                                   // 03425E asl.l #3,d4
  op_asl_l(3, 5);                                                   // 034260 asl.l #3,d5
  op_move_l(Fld(2, obj::x), Dn(0));                                 // 034262 move.l 6(a2),d0
  op_move_l(Fld(2, obj::y), Dn(1));                                 // 034266 move.l 10(a2),d1
  op_move_l(Dn(4), Dn(2));                                          // 03426A move.l d4,d2
  op_move_l(Dn(5), Dn(3));                                          // 03426C move.l d5,d3
  op_lea(AbsL(rom::SEGMENTED_BURST_RECORD), 3);                     // 03426E lea ($0342E0).l,a3
  TR_JSR_L(0x034274, at::obj_spawn_effect_from_record);             // 034274 jsr obj_spawn_effect_from_record
  // And one at its companion, the opposite way; the next pair turns by 5.
  op_lea(AbsL(COMPANIONS), 2);                                      // 03427A lea ($FFD800).l,a2
  op_move_l(Fld(1, segmented::burst_offset), Dn(0));                // 034280 move.l 110(a1),d0
  op_adda_l(Dn(0), 2);                                              // 034284 adda.l d0,a2
  op_move_w(Fld(1, segmented::burst_dir), Dn(4));                   // 034286 move.w 82(a1),d4
  op_addq_w(5, Fld(1, segmented::burst_dir));                       // 03428A addq.w #5,82(a1)
  op_addi_w(32, Dn(4));                                             // 03428E addi.w #32,d4
  op_move_w(Imm(BURST_SPEED), Dn(5));                               // 034292 move.w #232,d5
  TR_JSR_L(0x034296, at::math_velocity_from_direction);             // 034296 jsr math_velocity_from_direction
  op_asl_l(3, 4);                                                   // 03429C asl.l #3,d4
  op_asl_l(3, 5);                                                   // 03429E asl.l #3,d5
  op_move_l(Fld(2, obj::x), Dn(0));                                 // 0342A0 move.l 6(a2),d0
  op_move_l(Fld(2, obj::y), Dn(1));                                 // 0342A4 move.l 10(a2),d1
  op_move_l(Dn(4), Dn(2));                                          // 0342A8 move.l d4,d2
  op_move_l(Dn(5), Dn(3));                                          // 0342AA move.l d5,d3
  op_lea(AbsL(rom::SEGMENTED_BURST_RECORD), 3);                     // 0342AC lea ($0342E0).l,a3
  TR_JSR_L(0x0342B2, at::obj_spawn_effect_from_record);             // 0342B2 jsr obj_spawn_effect_from_record
  next_pair();
}

VXM_ROUTINE(0x0342DE, segmented_destroyed_return) {
  TR_RTS();                                                         // 0342DE rts
}

// Stray: the JSR at $0342B2 read from its second word.
VXM_ROUTINE(0x0342B4, segmented_destroyed_tail_copy) {
  op_ori_b(0x9E, Dn(3));                                            // 0342B4 ori.b #$9E,d3
  next_pair();
}

// Stray: the layer-toggle probe read from the second word of the
// instruction at $0343C2. From $0343C6 on: a second probe on the step
// layout at the head; where both find nothing the head's layer flag
// toggles and carry is set.
VXM_ROUTINE(0x0343C4, segmented_probe_tail) {
  op_and_l(An(2), Dn(2));                                           // 0343C4 and.l a2,d2
  TR_JSR_L(0x0343C6, at::terrain_probe_d4d5);                       // 0343C6 jsr terrain_probe_d4d5
  op_swap(2);                                                       // 0343CC swap d2
  op_tst_w(Dn(2));                                                  // 0343CE tst.w d2
  if (!br(CC_NE)) {                                                 // 0343D0 bne.s $034400
    op_move_l(Imm(STEP_LAYOUT), AbsW(ram::layout_ptr));             // 0343D2 move.l #$FFFF7800,($B1FA).w
    op_move_l(AbsW(HEAD_X), Dn(4));                                 // 0343DA move.l ($C486).w,d4
    op_move_l(AbsW(HEAD_Y), Dn(5));                                 // 0343DE move.l ($C48A).w,d5
    TR_JSR_L(0x0343E2, at::terrain_probe_d4d5);                     // 0343E2 jsr terrain_probe_d4d5
    op_swap(2);                                                     // 0343E8 swap d2
    op_tst_w(Dn(2));                                                // 0343EA tst.w d2
    if (!br(CC_NE)) {                                               // 0343EC bne.s $034400
      op_tst_b(AbsW(HEAD_FLAG));                                    // 0343EE tst.b ($C4F8).w
      op_scc(CC_EQ, AbsW(HEAD_FLAG));                               // 0343F2 seq ($C4F8).w
      op_move_l(PostInc(7), AbsW(ram::layout_ptr));                 // 0343F6 move.l (sp)+,($B1FA).w
      op_ori_ccr(0x11);                                             // 0343FA ori #$11,ccr
      TR_RTS();                                                     // 0343FE rts
    }
  }
  op_move_l(PostInc(7), AbsW(ram::layout_ptr));                     // 034400 move.l (sp)+,($B1FA).w
  op_andi_ccr(0xEE);                                                // 034404 andi #$EE,ccr
  TR_RTS();                                                         // 034408 rts
}

// Data: two animation scripts read as instructions, up to the line-F word.
VXM_ROUTINE(0x03454A, segmented_anim_scripts) {
  op_ori_b(0xB8, Dn(1));                                            // 03454A ori.b #$B8,d1
  op_ori_b(0xB9, Dn(1));                                            // 03454E ori.b #$B9,d1
  op_ori_b(0xBA, Dn(1));                                            // 034552 ori.b #$BA,d1
  op_ori_b(0xB8, Dn(1));                                            // 034556 ori.b #$B8,d1
  op_ori_b(0xB9, Dn(1));                                            // 03455A ori.b #$B9,d1
  op_ori_b(0xBA, Dn(1));                                            // 03455E ori.b #$BA,d1
  op_ori_b(0xB8, Dn(1));                                            // 034562 ori.b #$B8,d1
  op_ori_b(0xB9, Dn(1));                                            // 034566 ori.b #$B9,d1
  op_ori_b(0xBA, Dn(0));                                            // 03456A ori.b #$BA,d0
  op_ori_b(0x24, Dn(1));                                            // 03456E ori.b #$24,d1
  op_ori_b(0x25, Dn(1));                                            // 034572 ori.b #$25,d1
  op_ori_b(0x26, Dn(1));                                            // 034576 ori.b #$26,d1
  op_ori_b(0x27, Dn(1));                                            // 03457A ori.b #$27,d1
  op_ori_b(0x28, Dn(1));                                            // 03457E ori.b #$28,d1
  op_ori_b(0x29, Dn(1));                                            // 034582 ori.b #$29,d1
  op_ori_b(0x2A, Dn(1));                                            // 034586 ori.b #$2A,d1
  TR_ILLEGAL(0x03458A, 0xFFFF);                                     // 03458A dc.w $FFFF
}
