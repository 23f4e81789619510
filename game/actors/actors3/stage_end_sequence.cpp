// The scripted ending of a stage: two parts in slots 3 and 4, the camera
// stopped while plane B rises, the screen shaking while it waits for plane
// B's marks, a white fade, and the stage reported finished once the palette
// script has run out. A stream of rising debris goes up every frame.
#include "game/common/game_common.h"

namespace {

constexpr uint32_t PART_A = 0xFF000000u | ram::set_piece_slot_3;
constexpr uint32_t PART_B = 0xFF000000u | ram::set_piece_slot_4;
constexpr uint16_t PART_A_TYPE = 0x0160;  // 352
constexpr uint16_t PART_B_TYPE = 0x0162;  // 354
constexpr uint32_t PLANE_B_RISE = 0x00001000;
constexpr uint16_t PART_B_WAIT = 128;
constexpr int16_t MARK_1 = 168, MARK_2 = 200, MARK_3 = 256;
constexpr uint16_t SHAKE = 8;
constexpr uint16_t PART_A_STATE = 2, PART_B_STATE = 4;
constexpr uint16_t WHITE = 0x0EEE;
constexpr uint16_t FINISHED = 1;

constexpr int16_t DEBRIS_X = 160, DEBRIS_Y = 240;
constexpr uint32_t DEBRIS_RISE = 0xFFFC0000;  // -4.0
constexpr uint16_t DEBRIS_SPREAD = 255;

}  // namespace

VXM_ROUTINE(0x020774, actor_stage_end_sequence) {
  TR_BSR_W(0x020774, at::actor_stage_end_emit);                        // 020774 bsr.w actor_stage_end_emit
  op_move_w(Fld(1, obj::state), Dn(0));                                // 020778 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                              // 02077C add.w d0,d0
  op_move_w(PcTable(rom::STAGE_END_STATE_TABLE, 0), Dn(0));            // 02077E move.w $020786(pc,d0.w),d0
  const uint32_t step = rom::STAGE_END_STATE_TABLE + tr_sx16(tr_d(0));
  switch (step) {                                                      // 020782 jmp $020786(pc,d0.w)
    case 0x020798: tr_charge(tr_cyc_jmp(EA_PCD8X)); goto step0;
    case 0x0207C6: tr_charge(tr_cyc_jmp(EA_PCD8X)); goto step1;
    case 0x0207E2: tr_charge(tr_cyc_jmp(EA_PCD8X)); goto step2;
    case 0x0207F0: tr_charge(tr_cyc_jmp(EA_PCD8X)); goto step3;
    case 0x02082A: tr_charge(tr_cyc_jmp(EA_PCD8X)); goto step4;
    case 0x02083E: tr_charge(tr_cyc_jmp(EA_PCD8X)); goto step5;
    case 0x02084E: tr_charge(tr_cyc_jmp(EA_PCD8X)); goto step6;
    case 0x020862: tr_charge(tr_cyc_jmp(EA_PCD8X)); goto step7;
    case 0x02088C: tr_charge(tr_cyc_jmp(EA_PCD8X)); goto step8;
    default: TR_JMP_COMPUTED(step, tr_cyc_jmp(EA_PCD8X));
  }
step0:
  op_lea(AbsW(PART_A), 2);                                             // 020798 lea ($FFC180).w,a2
  TR_JSR_L(0x02079C, at::obj_clear_slot_a2);                           // 02079C jsr obj_clear_slot_a2
  op_move_w(Imm(PART_A_TYPE), AbsW(PART_A));                           // 0207A2 move.w #$0160,($FFC180).w
  op_clr_l(AbsW(ram::camera_x_step));                                  // 0207A8 clr.l ($FFB1DA).w
  op_clr_l(AbsW(ram::camera_y_step));                                  // 0207AC clr.l ($FFB1DE).w
  op_clr_l(AbsW(ram::plane_b_x_step));                                 // 0207B0 clr.l ($FFB1C0).w
  op_move_l(Imm(PLANE_B_RISE), AbsW(ram::plane_b_y_step));             // 0207B4 move.l #$00001000,($FFB1C4).w
  op_move_w(Imm(PART_B_WAIT), Fld(1, obj::timer));                     // 0207BC move.w #128,80(a1)
  op_addq_w(1, Fld(1, obj::state));                                    // 0207C2 addq.w #1,2(a1)
step1:
  op_subq_w(1, Fld(1, obj::timer));                                    // 0207C6 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                             // 0207CA bpl.s $0207E0
  op_lea(AbsW(PART_B), 2);                                             // 0207CC lea ($FFC200).w,a2
  TR_JSR_L(0x0207D0, at::obj_clear_slot_a2);                           // 0207D0 jsr obj_clear_slot_a2
  op_move_w(Imm(PART_B_TYPE), AbsW(PART_B));                           // 0207D6 move.w #$0162,($FFC200).w
  op_addq_w(1, Fld(1, obj::state));                                    // 0207DC addq.w #1,2(a1)
  TR_RTS();                                                            // 0207E0 rts
step2:
  op_cmpi_w(MARK_1, AbsW(ram::plane_b_y));                             // 0207E2 cmpi.w #168,($FFB1BC).w
  if (!br(CC_LT)) op_addq_w(1, Fld(1, obj::state));                    // 0207E8 blt.s $0207EE / 0207EA addq.w #1,2(a1)
  TR_RTS();                                                            // 0207EE rts
step3:
  op_move_l(An(1), PreDec(7));                                         // 0207F0 move.l a1,-(a7)
  op_lea(AbsL(rom::STAGE_END_FADE_SCRIPT), 1);                         // 0207F2 lea ($00020806).l,a1
  TR_JSR_L(0x0207F8, at::pal_start_script);                            // 0207F8 jsr pal_start_script
  op_movea_l(PostInc(7), 1);                                           // 0207FE movea.l (a7)+,a1
  op_addq_w(1, Fld(1, obj::state));                                    // 020800 addq.w #1,2(a1)
  TR_RTS();                                                            // 020804 rts
step4:
  op_move_w(Imm(SHAKE), AbsW(ram::shake_a_amplitude));                 // 02082A move.w #8,($FFB3A6).w
  op_cmpi_w(MARK_2, AbsW(ram::plane_b_y));                             // 020830 cmpi.w #200,($FFB1BC).w
  if (!br(CC_LT)) op_addq_w(1, Fld(1, obj::state));                    // 020836 blt.s $02083C / 020838 addq.w #1,2(a1)
  TR_RTS();                                                            // 02083C rts
step5:
  op_move_w(Imm(PART_A_STATE), AbsW(PART_A + 2));                      // 02083E move.w #2,($FFC182).w
  op_move_w(Imm(PART_B_STATE), AbsW(PART_B + 2));                      // 020844 move.w #4,($FFC202).w
  op_addq_w(1, Fld(1, obj::state));                                    // 02084A addq.w #1,2(a1)
step6:
  op_move_w(Imm(SHAKE), AbsW(ram::shake_a_amplitude));                 // 02084E move.w #8,($FFB3A6).w
  op_cmpi_w(MARK_3, AbsW(ram::plane_b_y));                             // 020854 cmpi.w #256,($FFB1BC).w
  if (!br(CC_LT)) op_addq_w(1, Fld(1, obj::state));                    // 02085A blt.s $020860 / 02085C addq.w #1,2(a1)
  TR_RTS();                                                            // 020860 rts
step7:
  op_lea(AbsW(ram::palette_target), 0);                                // 020862 lea ($FFF2C0).w,a0
  op_move_w(Imm(127), Dn(0));                                          // 020866 move.w #127,d0
  do {
    op_move_w(Imm(WHITE), PostInc(0));                                 // 02086A move.w #$0EEE,(a0)+
  } while (op_dbf(0));                                                 // 02086E dbf d0,$02086A
  op_movem_store_l(0x0200, PreDec(7));                                 // 020872 movem.l a1,-(a7)
  op_lea(AbsL(rom::PALETTE_FADE_SCRIPT), 1);                           // 020876 lea ($00013482).l,a1
  TR_JSR_L(0x02087C, at::pal_start_script);                            // 02087C jsr pal_start_script
  op_movem_load_l(PostInc(7), 0x0200);                                 // 020882 movem.l (a7)+,a1
  op_addq_w(1, Fld(1, obj::state));                                    // 020886 addq.w #1,2(a1)
  TR_RTS();                                                            // 02088A rts
step8:
  op_tst_w(AbsL(ram::palette_scripts));                                // 02088C tst.w ($FFF0C0).l
  if (br(CC_NE)) TR_RTS();                                             // 020892 bne.s $0208A6
  TR_JSR_L(0x020894, at::stage_advance);                               // 020894 jsr stage_advance
  op_move_w(Imm(FINISHED), AbsW(ram::stage_end_status));               // 02089A move.w #1,($FFB02C).w
  TR_JSR_L(0x0208A0, at::obj_clear_slot_a1);                           // 0208A0 jsr obj_clear_slot_a1
  TR_RTS();                                                            // 0208A6 rts
}

VXM_ROUTINE(0x0208A8, actor_stage_end_emit) {
  op_clr_l(Fld(1, obj::x));                                            // 0208A8 clr.l 6(a1)
  op_clr_l(Fld(1, obj::y));                                            // 0208AC clr.l 10(a1)
  op_move_w(Imm(DEBRIS_X), Dn(2));                                     // 0208B0 move.w #160,d2
  op_move_w(Imm(DEBRIS_Y), Dn(3));                                     // 0208B4 move.w #240,d3
  op_moveq(1, 0);                                                      // 0208B8 moveq #1,d0
  op_moveq(0, 4);                                                      // 0208BA moveq #0,d4
  op_move_l(Imm(DEBRIS_RISE), Dn(5));                                  // 0208BC move.l #$FFFC0000,d5
  op_move_w(Imm(DEBRIS_SPREAD), Dn(6));                                // 0208C2 move.w #255,d6
  op_move_w(Imm(DEBRIS_SPREAD), Dn(7));                                // 0208C6 move.w #255,d7
  TR_JMP_L(at::obj_spawn_debris347);                                   // 0208CA jmp obj_spawn_debris347
}
