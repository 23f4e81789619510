// The terrain break: an invisible set piece that prepares its scene, waits
// for another object to start it, redraws block areas one after another with
// a shake, throws out fifteen pieces, erases layout blocks, hands the
// camera a lower limit and moves the stage director on.
#include "actors1_common.h"

namespace {
constexpr uint32_t SLOT_10 = slot::address(10);
constexpr uint32_t SLOT_63 = slot::address(63);
constexpr uint32_t DIRECTOR_SUBSTATE = slot::address(3) + 4;
constexpr uint32_t BLOCK_DEFS = 0xFF000000u | ram::stage_block_defs;
constexpr uint16_t BURST = 0x1000;  // a delay word this large ends the draw steps
constexpr uint16_t PIECE_TYPE = 108;
}  // namespace

VXM_ROUTINE(0x01497C, actor_terrain_break) {
  op_move_w(Fld(1, obj::state), Dn(0));                      // 01497C move.w 2(a1),d0
  if (br(CC_EQ)) goto state0;                                // 014980 beq.s $014992
  op_cmpi_w(1, Dn(0));                                       // 014982 cmpi.w #1,d0
  if (br(CC_EQ)) goto state1;                                // 014986 beq.s $0149A4
  op_cmpi_w(2, Dn(0));                                       // 014988 cmpi.w #2,d0
  if (br(CC_EQ)) goto state2;                                // 01498C beq.s $0149DA
  bra();                                                     // 01498E bra.w $014AAE
  goto finish;

state0:
  op_bclr(Imm(1), Fld(1, obj::flags));                       // 014992 bclr #1,39(a1)
  op_move_b(Imm(1), Fld(1, obj::hidden));                    // 014998 move.b #1,28(a1)
  op_move_w(Imm(1), Fld(1, obj::state));                     // 01499E move.w #1,2(a1)
state1:
  op_move_w(Imm(2), Fld(1, obj::state));                     // 0149A4 move.w #2,2(a1)
  op_clr_w(Fld(1, obj::timer));                              // 0149AA clr.w 80(a1)
  op_clr_w(Fld(1, obj::substate));                           // 0149AE clr.w 4(a1)
  // Equal indexes: the camera does not re-apply a geometry record.
  op_move_w(Imm(9), AbsW(ram::scroll_geometry));             // 0149B2 move.w #9,($B1D0).w
  op_move_w(Imm(9), AbsW(ram::scroll_geometry_applied));     // 0149B8 move.w #9,($B1E2).w
  op_lea(AbsW(SLOT_10), 2);                                  // 0149BE lea ($C500).w,a2
  TR_JSR_L(0x0149C2, at::obj_clear_slot_a2);                 // 0149C2 jsr obj_clear_slot_a2
  op_move_w(Imm(65), Ind(2));                                // 0149C8 move.w #65,(a2)
  op_move_w(Imm(0x07C0), AbsW(SLOT_10 + obj::x));            // 0149CC move.w #$7C0,($C506).w
  op_move_w(Imm(0x0190), AbsW(SLOT_10 + obj::y));            // 0149D2 move.w #$190,($C50A).w
  TR_RTS();                                                  // 0149D8 rts

state2:
  op_tst_w(Fld(1, obj::substate));                           // 0149DA tst.w 4(a1)
  if (br(CC_EQ)) TR_RTS();                                   // 0149DE beq.s $0149D8
  op_cmpi_w(BURST, Fld(1, obj::timer));                      // 0149E0 cmpi.w #$1000,80(a1)
  if (br(CC_LT)) goto step;                                  // 0149E6 blt.s $014A22
  // The pieces: long i of the table into slot 49 + i, from slot 63 down.
  op_moveq(14, 0);                                           // 0149E8 moveq #14,d0
  op_lea(AbsW(SLOT_63), 2);                                  // 0149EA lea ($DF80).w,a2
  do {
    TR_JSR_L(0x0149EE, at::obj_clear_slot_a2);               // 0149EE jsr obj_clear_slot_a2
    op_move_w(Imm(PIECE_TYPE), Ind(2));                      // 0149F4 move.w #108,(a2)
    op_move_w(Dn(0), Dn(1));                                 // 0149F8 move.w d0,d1
    op_lsl_w(2, 1);                                          // 0149FA lsl.w #2,d1
    op_move_l(PcTable(rom::TERRAIN_BREAK_PIECES, 1), Dn(1));   // 0149FC move.l $014A72(pc,d1.w),d1
    op_move_w(Dn(1), Fld(2, obj::y));                        // 014A00 move.w d1,10(a2)
    op_swap(1);                                              // 014A04 swap d1
    op_move_w(Dn(1), Fld(2, obj::x));                        // 014A06 move.w d1,6(a2)
    op_lea(Disp(2, -128), 2);                                // 014A0A lea -128(a2),a2
  } while (op_dbf(0));                                       // 014A0E dbf d0,$0149EE
  op_move_w(Imm(3), Fld(1, obj::state));                     // 014A12 move.w #3,2(a1)
  op_clr_w(Fld(1, obj::timer));                              // 014A18 clr.w 80(a1)
  op_clr_w(Fld(1, obj::substate));                           // 014A1C clr.w 4(a1)
  TR_RTS();                                                  // 014A20 rts

step:
  op_subq_w(1, Fld(1, obj::timer));                          // 014A22 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                   // 014A26 bpl.s $014A20
  // Draw step k = substate: its area, then its delay and a shake.
  op_move_w(Fld(1, obj::substate), Dn(0));                   // 014A28 move.w 4(a1),d0
  op_subq_w(1, Dn(0));                                       // 014A2C subq.w #1,d0
  op_add_w(Dn(0), Dn(0));                                    // 014A2E add.w d0,d0
  op_lea(PcRel(rom::TERRAIN_BREAK_AREAS), 0);                // 014A30 lea $014B20(pc),a0
  op_adda_w(Idx(0, tr_ext(0, false, 0)), 0);                 // 014A34 adda.w 0(a0,d0.w),a0
  op_move_l(Imm(BLOCK_DEFS), Dn(1));                         // 014A38 move.l #$FFFF8000,d1
  TR_JSR_L(0x014A3E, at::plane_draw_blocks);                 // 014A3E jsr plane_draw_blocks
  op_move_w(Fld(1, obj::substate), Dn(0));                   // 014A44 move.w 4(a1),d0
  op_subq_w(1, Dn(0));                                       // 014A48 subq.w #1,d0
  op_add_w(Dn(0), Dn(0));                                    // 014A4A add.w d0,d0
  op_lea(PcRel(rom::TERRAIN_BREAK_DELAYS), 0);               // 014A4C lea $014B18(pc),a0
  op_move_w(Idx(0, tr_ext(0, false, 0)), Fld(1, obj::timer));  // 014A50 move.w 0(a0,d0.w),80(a1)
  op_move_w(Imm(5), AbsW(ram::shake_a_amplitude));           // 014A56 move.w #5,($B3A6).w
  op_addq_w(1, Fld(1, obj::substate));                       // 014A5C addq.w #1,4(a1)
  TR_RTS();                                                  // 014A60 rts

finish:
  op_tst_w(Fld(1, obj::substate));                           // 014AAE tst.w 4(a1)
  if (br(CC_NE)) goto release;                               // 014AB2 bne.s $014AE4
  op_addq_w(1, Fld(1, obj::timer));                          // 014AB4 addq.w #1,80(a1)
  op_cmpi_w(16, Fld(1, obj::timer));                         // 014AB8 cmpi.w #16,80(a1)
  if (br(CC_LT)) TR_RTS();                                   // 014ABE blt.s $014AE2
  // Block number 0 in two rows of four layout longs.
  op_movea_l(AbsW(ram::layout_ptr), 0);                      // 014AC0 movea.l ($B1FA).w,a0
  op_lea(Disp(0, 0x3B6), 2);                                 // 014AC4 lea $3B6(a0),a2
  op_clr_l(PostInc(2));                                      // 014AC8 clr.l (a2)+
  op_clr_l(PostInc(2));                                      // 014ACA clr.l (a2)+
  op_clr_l(PostInc(2));                                      // 014ACC clr.l (a2)+
  op_clr_l(PostInc(2));                                      // 014ACE clr.l (a2)+
  op_lea(Disp(0, 0x3F6), 2);                                 // 014AD0 lea $3F6(a0),a2
  op_clr_l(PostInc(2));                                      // 014AD4 clr.l (a2)+
  op_clr_l(PostInc(2));                                      // 014AD6 clr.l (a2)+
  op_clr_l(PostInc(2));                                      // 014AD8 clr.l (a2)+
  op_clr_l(PostInc(2));                                      // 014ADA clr.l (a2)+
  op_move_w(Imm(1), Fld(1, obj::substate));                  // 014ADC move.w #1,4(a1)
  TR_RTS();                                                  // 014AE2 rts
release:
  op_move_w(Imm(5), AbsW(ram::scroll_geometry));             // 014AE4 move.w #5,($B1D0).w
  op_move_w(Imm(5), AbsW(ram::scroll_geometry_applied));     // 014AEA move.w #5,($B1E2).w
  op_move_l(An(1), PreDec(7));                               // 014AF0 move.l a1,-(a7)
  TR_JSR_L(0x014AF2, at::plane_stream);                      // 014AF2 jsr plane_stream
  op_movea_l(PostInc(7), 1);                                 // 014AF8 movea.l (a7)+,a1
  op_move_w(Imm(0x01FF), AbsW(ram::camera_limits + 6));      // 014AFA move.w #$1FF,($B3A2).w
  op_addq_w(1, AbsW(DIRECTOR_SUBSTATE));                     // 014B00 addq.w #1,($C184).w
  TR_JSR_L(0x014B04, at::obj_clear_slot_a1);                 // 014B04 jsr obj_clear_slot_a1
  TR_RTS();                                                  // 014B0A rts
}

// Step data after the area table that the dispatch table lists as an entry;
// nothing enters it.
VXM_ROUTINE(0x014B3A, rom_data_014b3a) {
  TR_RTS();  // ~ rts after the data from $014B3A
}
