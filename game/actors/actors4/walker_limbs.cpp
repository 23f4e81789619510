// The walker's group step: both limb phases are stepped, the four parts of
// each limb are placed around the lead from the wave table, parts off the
// screen are hidden, the footing moves the group, and while the picture on
// the lead shows it emits a type-44 child every eighth frame. Other ten-slot
// groups of the same layout run the same placement through the two
// part-five frame entries, without the steering and the child.
#include "game/actors/actors4/walker_group.h"

using namespace walker_group;

namespace {

constexpr uint16_t ROOT_FRAME_TOP = 105;
constexpr uint16_t MIRROR_ANGLE = 0x0080;
constexpr int16_t TIP_X_OFFSET = 8;
constexpr int16_t TIP_Y_OFFSET = 12;
constexpr uint16_t CHILD_TYPE = 44;
constexpr int16_t CHILD_Y_OFFSET = -48;
constexpr int16_t CHILD_Y_SPEED = -2;
constexpr uint16_t CHILD_HIT_POINTS = 8;
constexpr uint16_t CHILD_FRAME_MASK = 7;

// Part five's frame, then the shared update (A2 = part five).
void part_five_frame(uint16_t frame) {
  op_lea(Disp(1, PART_FIVE), 2);                                     // +0 lea 640(a1),a2
  op_move_w(Imm(frame), Fld(2, obj::frame));                         // +4 move.w #frame,22(a2)
}

}  // namespace

VXM_ROUTINE(0x02345A, actor_walker_step_steered) {
  TR_BSR_W(0x02345A, at::actor_walker_steer);                        // 02345A bsr.w actor_walker_steer
  TR_BRA(at::actor_walker_step);                                     // 02345E bra.s actor_walker_step
}

VXM_ROUTINE(0x023460, actor_set_part5_frame_a) {
  part_five_frame(FRAME_PART_FIVE_A);                                // 023460-023469
  TR_BRA(at::actor_walker_update);                                   // 02346A bra.w actor_walker_update
}

VXM_ROUTINE(0x02346E, actor_set_part5_frame_b) {
  part_five_frame(FRAME_PART_FIVE_B);                                // 02346E-023477
  TR_BRA(at::actor_walker_update);                                   // 023478 bra.s actor_walker_update
}

VXM_ROUTINE(0x02347A, actor_walker_step) {
  op_lea(Disp(1, PART_FIVE), 2);                                     // 02347A lea 640(a1),a2
  op_move_b(Fld(1, obj::palette_override), Fld(2, obj::palette_override));  // 02347E move.b 25(a1),25(a2)
  op_move_w(Imm(FRAME_PART_FIVE), Fld(2, obj::frame));               // 023484 move.w #$006F,22(a2)
  TR_BSR_S(0x02348A, at::actor_walker_update);                       // 02348A bsr.s actor_walker_update
  TR_BRA(at::actor_walker_emit_type44);                              // 02348C bra.w actor_walker_emit_type44
}

VXM_ROUTINE(0x023490, actor_walker_update) {
  TR_BSR_S(0x023490, at::actor_walker_drive);                        // 023490 bsr.s actor_walker_drive
  TR_BSR_W(0x023492, at::actor_walker_footing);                      // 023492 bsr.w actor_walker_footing
  TR_RTS();                                                          // 023496 rts
}

VXM_ROUTINE(0x023498, actor_walker_drive) {
  op_move_w(Fld(1, obj::x), Fld(2, obj::x));                         // 023498 move.w 6(a1),6(a2)
  op_move_w(Fld(1, obj::y), Fld(2, obj::y));                         // 02349E move.w 10(a1),10(a2)
  op_move_w(Fld(1, obj::facing), Fld(2, obj::facing));               // 0234A4 move.w 26(a1),26(a2)
  op_lea(Disp(1, TIP_B), 3);                                         // 0234AA lea 896(a1),a3
  op_move_w(Fld(3, obj::x), Fld(3, obj::tip_b_prev_x));              // 0234AE move.w 6(a3),86(a3)
  op_lea(Disp(1, TIP_A), 2);                                         // 0234B4 lea 256(a1),a2
  op_move_w(Fld(2, obj::x), Fld(3, obj::tip_a_prev_x));              // 0234B8 move.w 6(a2),84(a3)
  op_move_w(Fld(1, obj::timer), Dn(6));                              // 0234BE move.w 80(a1),d6
  TR_BSR_W(0x0234C2, at::actor_walker_null_hook);                    // 0234C2 bsr.w actor_walker_null_hook
  TR_BSR_W(0x0234C6, at::actor_walker_phase_step);                   // 0234C6 bsr.w actor_walker_phase_step
  op_move_w(Dn(6), Fld(1, obj::timer));                              // 0234CA move.w d6,80(a1)
  op_lea(Disp(1, ROOT_A), 4);                                        // 0234CE lea 512(a1),a4
  op_lea(Disp(1, JOINT_A), 3);                                       // 0234D2 lea 128(a1),a3
  TR_BSR_W(0x0234D6, at::actor_walker_place_upper);                  // 0234D6 bsr.w actor_walker_place_upper
  op_lea(Disp(1, MIDDLE_A), 2);                                      // 0234DA lea 384(a1),a2
  op_lea(Disp(1, TIP_A), 3);                                         // 0234DE lea 256(a1),a3
  TR_BSR_W(0x0234E2, at::actor_walker_place_lower);                  // 0234E2 bsr.w actor_walker_place_lower
  op_move_w(Fld(1, obj::walk_phase_b), Dn(6));                       // 0234E6 move.w 82(a1),d6
  TR_BSR_W(0x0234EA, at::actor_walker_phase_step);                   // 0234EA bsr.w actor_walker_phase_step
  op_move_w(Dn(6), Fld(1, obj::walk_phase_b));                       // 0234EE move.w d6,82(a1)
  op_lea(Disp(1, ROOT_B), 4);                                        // 0234F2 lea 1152(a1),a4
  op_lea(Disp(1, JOINT_B), 3);                                       // 0234F6 lea 768(a1),a3
  TR_BSR_W(0x0234FA, at::actor_walker_place_upper);                  // 0234FA bsr.w actor_walker_place_upper
  op_lea(Disp(1, MIDDLE_B), 2);                                      // 0234FE lea 1024(a1),a2
  op_lea(Disp(1, TIP_B), 3);                                         // 023502 lea 896(a1),a3
  TR_BSR_W(0x023506, at::actor_walker_place_lower);                  // 023506 bsr.w actor_walker_place_lower
  TR_BRA(at::actor_walker_cull_parts);                               // 02350A bra.w actor_walker_cull_parts
}

VXM_ROUTINE(0x02359C, actor_walker_null_hook) {
  TR_RTS();                                                          // 02359C rts
}

VXM_ROUTINE(0x0235B2, actor_walker_phase_step) {
  op_move_w(Fld(1, obj::walk_mode), Dn(0));                          // 0235B2 move.w 94(a1),d0
  op_add_w(Dn(0), Dn(0));                                            // 0235B6 add.w d0,d0
  op_move_w(PcTable(rom::WALKER_PHASE_STEPS, 0), Dn(0));             // 0235B8 move.w $0235C0(pc,d0.w),d0
  TR_JMP_COMPUTED(rom::WALKER_PHASE_STEPS + tr_sx16(tr_d(0)), tr_cyc_jmp(EA_PCD8X));  // 0235BC jmp $0235C0(pc,d0.w)
}

VXM_ROUTINE(0x02367C, actor_walker_place_upper) {
  op_move_w(Dn(6), Dn(1));                                           // 02367C move.w d6,d1
  op_cmpi_w(PHASE_B_START, Dn(1));                                   // 02367E cmpi.w #$0060,d1
  if (!br(CC_CS)) {                                                  // 023682 bcs.s $02368C
    op_move_w(Imm(PHASE_CYCLE), Dn(0));                              // 023684 move.w #$00C0,d0
    op_sub_w(Dn(1), Dn(0));                                          // 023688 sub.w d1,d0
    op_move_w(Dn(0), Dn(1));                                         // 02368A move.w d0,d1
  }
  op_move_w(Dn(1), Dn(0));                                           // 02368C move.w d1,d0
  op_addq_w(8, Dn(0));                                               // 02368E addq.w #8,d0
  op_lsr_w(4, 0);                                                    // 023690 lsr.w #4,d0
  op_move_w(Imm(ROOT_FRAME_TOP), Dn(2));                             // 023692 move.w #105,d2
  op_sub_w(Dn(0), Dn(2));                                            // 023696 sub.w d0,d2
  op_move_w(Dn(2), Fld(4, obj::frame));                              // 023698 move.w d2,22(a4)
  op_move_w(Fld(1, obj::x), Fld(4, obj::x));                         // 02369C move.w 6(a1),6(a4)
  op_move_w(Fld(1, obj::y), Fld(4, obj::y));                         // 0236A2 move.w 10(a1),10(a4)
  op_move_w(Fld(1, obj::facing), Fld(4, obj::facing));               // 0236A8 move.w 26(a1),26(a4)
  op_movea_l(An(1), 2);                                              // 0236AE movea.l a1,a2
  op_moveq(0, 3);                                                    // 0236B0 moveq #0,d3
  op_moveq(0, 4);                                                    // 0236B2 moveq #0,d4
  TR_BSR_S(0x0236B4, at::actor_walker_place_by_angle);               // 0236B4 bsr.s actor_walker_place_by_angle
  op_move_w(Imm(FRAME_JOINT), Fld(3, obj::frame));                   // 0236B6 move.w #$0070,22(a3)
  op_move_w(Fld(1, obj::facing), Fld(3, obj::facing));               // 0236BC move.w 26(a1),26(a3)
  TR_RTS();                                                          // 0236C2 rts
}

VXM_ROUTINE(0x0236C6, actor_walker_place_lower) {
  op_move_w(Dn(7), Fld(2, obj::x));                                  // 0236C6 move.w d7,6(a2)
  op_move_w(Dn(5), Fld(2, obj::y));                                  // 0236CA move.w d5,10(a2)
  op_move_w(Dn(6), Dn(0));                                           // 0236CE move.w d6,d0
  op_lsr_w(2, 0);                                                    // 0236D0 lsr.w #2,d0
  op_moveq(0, 1);                                                    // 0236D2 moveq #0,d1
  op_lea(PcRel(rom::WALKER_LOWER_ANGLES), 0);                        // 0236D4 lea $02377E(pc),a0
  op_move_b(Idx(0, tr_ext(0, false, 0)), Dn(1));                     // 0236D8 move.b 0(a0,d0.w),d1
  op_move_b(Dn(1), Dn(0));                                           // 0236DC move.b d1,d0
  op_subi_b(0x40, Dn(0));                                            // 0236DE subi.b #$40,d0
  op_andi_w(0x00FF, Dn(0));                                          // 0236E2 andi.w #$00FF,d0
  op_lsr_w(4, 0);                                                    // 0236E6 lsr.w #4,d0
  op_lea(PcRel(rom::WALKER_MIDDLE_FRAMES), 0);                       // 0236E8 lea $0237B2(pc),a0
  op_moveq(0, 2);                                                    // 0236EC moveq #0,d2
  op_move_b(Idx(0, tr_ext(0, false, 0)), Dn(2));                     // 0236EE move.b 0(a0,d0.w),d2
  op_move_w(Dn(2), Fld(2, obj::frame));                              // 0236F2 move.w d2,22(a2)
  op_move_w(Fld(1, obj::facing), Fld(2, obj::facing));               // 0236F6 move.w 26(a1),26(a2)
  op_moveq(-TIP_X_OFFSET, 3);                                        // 0236FC moveq #-8,d3
  op_tst_b(Fld(1, obj::facing));                                     // 0236FE tst.b 26(a1)
  if (!br(CC_EQ)) {                                                  // 023702 beq.s $023706
    op_moveq(TIP_X_OFFSET, 3);                                       // 023704 moveq #8,d3
  }
  op_moveq(TIP_Y_OFFSET, 4);                                         // 023706 moveq #12,d4
  TR_BSR_S(0x023708, at::actor_walker_place_by_angle);               // 023708 bsr.s actor_walker_place_by_angle
  op_move_w(Imm(FRAME_TIP), Fld(3, obj::frame));                     // 02370A move.w #$0071,22(a3)
  op_move_w(Fld(1, obj::facing), Fld(3, obj::facing));               // 023710 move.w 26(a1),26(a3)
  TR_RTS();                                                          // 023716 rts
}

VXM_ROUTINE(0x023720, actor_walker_place_by_angle) {
  op_tst_b(Fld(1, obj::facing));                                     // 023720 tst.b 26(a1)
  if (!br(CC_EQ)) {                                                  // 023724 beq.s $02372E
    op_move_w(Imm(MIRROR_ANGLE), Dn(0));                             // 023726 move.w #$0080,d0
    op_sub_w(Dn(1), Dn(0));                                          // 02372A sub.w d1,d0
    op_move_w(Dn(0), Dn(1));                                         // 02372C move.w d0,d1
  }
  op_move_w(Dn(1), Dn(7));                                           // 02372E move.w d1,d7
  TR_JSR_L(0x023730, at::math_wave);                                 // 023730 jsr math_wave
  TR_BSR_S(0x023736, at::actor_sign_extend_d7);                      // 023736 bsr.s actor_sign_extend_d7
  op_asr_w(2, 7);                                                    // 023738 asr.w #2,d7
  op_move_w(Dn(7), Dn(5));                                           // 02373A move.w d7,d5
  op_add_w(Fld(2, obj::y), Dn(5));                                   // 02373C add.w 10(a2),d5
  op_add_w(Dn(4), Dn(5));                                            // 023740 add.w d4,d5
  op_move_w(Dn(1), Dn(7));                                           // 023742 move.w d1,d7
  TR_JSR_L(0x023744, at::math_wave_cos);                             // 023744 jsr math_wave_cos
  TR_BSR_S(0x02374A, at::actor_sign_extend_d7);                      // 02374A bsr.s actor_sign_extend_d7
  op_asr_w(2, 7);                                                    // 02374C asr.w #2,d7
  op_add_w(Fld(2, obj::x), Dn(7));                                   // 02374E add.w 6(a2),d7
  op_add_w(Dn(3), Dn(7));                                            // 023752 add.w d3,d7
  op_move_w(Dn(7), Fld(3, obj::x));                                  // 023754 move.w d7,6(a3)
  op_move_w(Dn(5), Fld(3, obj::y));                                  // 023758 move.w d5,10(a3)
  TR_RTS();                                                          // 02375C rts
}

VXM_ROUTINE(0x023966, actor_walker_cull_parts) {
  op_lea(Disp(1, JOINT_A), 2);                                       // 023966 lea 128(a1),a2
  op_moveq(PARTS - 1, 1);                                            // 02396A moveq #8,d1
  do {
    op_move_w(Fld(2, obj::screen_x), Dn(0));                         // 02396C move.w 40(a2),d0
    bool hide = br(CC_MI);                                           // 023970 bmi.s $023982
    if (!hide) {
      op_addi_w(32, Dn(0));                                          // 023972 addi.w #32,d0
      op_subi_w(0x0210, Dn(0));                                      // 023976 subi.w #$0210,d0
      hide = br(CC_PL);                                              // 02397A bpl.s $023982
    }
    if (!hide) {
      op_clr_b(Fld(2, obj::hidden));                                 // 02397C clr.b 28(a2)
      bra();                                                         // 023980 bra.s $023988
    } else {
      op_move_b(Imm(1), Fld(2, obj::hidden));                        // 023982 move.b #1,28(a2)
    }
    op_lea(Disp(2, SLOT_BYTES), 2);                                  // 023988 lea 128(a2),a2
  } while (op_dbf(1));                                               // 02398C dbf d1,$02396C
  TR_RTS();                                                          // 023990 rts
}

VXM_ROUTINE(0x023A4E, actor_walker_emit_type44) {
  op_cmpi_w(FRAME_TIP, PartFld(1, TIP_B, obj::frame));               // 023A4E cmpi.w #$0071,918(a1)
  if (br(CC_NE)) TR_RTS();                                           // 023A54 bne.s $023A7C
  op_tst_w(PartFld(1, PART_FIVE, obj::hidden));                      // 023A56 tst.w 668(a1)
  if (br(CC_NE)) TR_RTS();                                           // 023A5A bne.s $023A7C
  op_movea_l(An(1), 3);                                              // 023A5C movea.l a1,a3
  op_moveq(CHILD_FRAME_MASK, 2);                                     // 023A5E moveq #7,d2
  op_moveq(CHILD_TYPE, 4);                                           // 023A60 moveq #44,d4
  op_lea(PcRel(rom::WALKER_CHILD_X_OFFSETS), 4);                     // 023A62 lea $023A92(pc),a4
  op_lea(PcRel(rom::WALKER_CHILD_X_VELS), 5);                        // 023A66 lea $023A96(pc),a5
  op_moveq(CHILD_Y_OFFSET, 5);                                       // 023A6A moveq #-48,d5
  op_moveq(CHILD_Y_SPEED, 3);                                        // 023A6C moveq #-2,d3
  op_moveq(CHILD_HIT_POINTS, 6);                                     // 023A6E moveq #8,d6
  op_move_l(Imm(rom::WALKER_CHILD_ANIMATION), Dn(7));                // 023A70 move.l #$00023088,d7
  TR_JMP_L(at::actor_spawn_child_periodic);                          // 023A76 jmp actor_spawn_child_periodic
}
