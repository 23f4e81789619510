// Plane streaming: each frame the column of blocks at the leading horizontal
// edge and the row at the leading vertical edge are expanded from the stage
// layout into the stream buffers, with the VRAM commands that send them in
// the next vertical blank.
#include "plane_common.h"

namespace {
constexpr uint32_t SCREEN_W = 320;
constexpr uint32_t SCREEN_H = 224;
constexpr uint32_t EDGE = 32;  // one block
}  // namespace

void plane_expand_row_blocks() {
  op_move_w(Dn(3), Dn(4));                      // +00 move.w d3,d4
  op_andi_w(0x01E0, Dn(4));                     // +02 andi.w #$1E0,d4
  op_lsr_w(2, 4);                               // +06 lsr.w #2,d4
  op_movea_l(AbsW(ram::block_defs_ptr), 1);     // +08 movea.l ($FFB1F6).w,a1
  op_lea(AbsW(ram::stream_row_buffer), 2);      // +0C lea ($FFB680).w,a2
  op_moveq(11, 6);                              // +10 moveq #11,d6
  do {
    op_moveq(0, 2);                             // +12 moveq #0,d2
    op_move_b(Idx(0, tr_ext(0, false, 0)), Dn(2));  // +14 move.b 0(a0,d0.w),d2
    op_lsl_w(5, 2);                             // +18 lsl.w #5,d2
    op_lea(Idx(1, tr_ext(2, false, 0)), 3);     // +1A lea 0(a1,d2.w),a3
    op_lea(Idx(2, tr_ext(4, false, 0)), 4);     // +1E lea 0(a2,d4.w),a4
    op_move_l(PostInc(3), Ind(4));              // +22 move.l (a3)+,(a4)
    op_move_l(PostInc(3), Disp(4, 4));          // +24 move.l (a3)+,4(a4)
    op_move_l(PostInc(3), Disp(4, 128));        // +28 move.l (a3)+,128(a4)
    op_move_l(PostInc(3), Disp(4, 132));        // +2C move.l (a3)+,132(a4)
    op_move_l(PostInc(3), Disp(4, 256));        // +30 move.l (a3)+,256(a4)
    op_move_l(PostInc(3), Disp(4, 260));        // +34 move.l (a3)+,260(a4)
    op_move_l(PostInc(3), Disp(4, 384));        // +38 move.l (a3)+,384(a4)
    op_move_l(PostInc(3), Disp(4, 388));        // +3C move.l (a3)+,388(a4)
    op_addq_w(1, Dn(0));                        // +40 addq.w #1,d0
    op_and_w(AbsW(ram::layout_column_mask), Dn(0));  // +42 and.w ($FFB1A4).w,d0
    op_addq_w(8, Dn(4));                        // +46 addq.w #8,d4
    op_andi_w(0x007F, Dn(4));                   // +48 andi.w #$7F,d4
  } while (op_dbf(6));                          // +4C dbf d6,+12
}

VXM_ROUTINE(0x002D5C, plane_stream) {
  op_cmpi_w(1, AbsW(ram::scroll_geometry));           // 002D5C cmpi.w #1,($FFB1D0).w
  if (!br(CC_GT)) TR_RTS();                           // 002D62 bgt.s $002D66 / 002D64 rts
  op_move_w(AbsW(ram::camera_x), Dn(0));              // 002D66 move.w ($FFB1D2).w,d0
  op_add_w(Dn(0), AbsW(ram::screen_origin));          // 002D6A add.w d0,($FFB1C8).w
  op_move_w(AbsW(ram::camera_y), Dn(0));              // 002D6E move.w ($FFB1D6).w,d0
  op_add_w(Dn(0), AbsW(ram::screen_origin + 4));      // 002D72 add.w d0,($FFB1CC).w
  op_cmpi_w(8, AbsW(ram::scroll_geometry));           // 002D76 cmpi.w #8,($FFB1D0).w
  if (!br(CC_LE)) TR_RTS();                           // 002D7C ble.s $002D80 / 002D7E rts
  // The column at the leading horizontal edge.
  op_move_w(AbsW(ram::camera_x), Dn(3));              // 002D80 move.w ($FFB1D2).w,d3
  op_tst_w(AbsW(ram::camera_dx));                     // 002D84 tst.w ($FFB150).w
  if (!br(CC_MI)) {                                   // 002D88 bmi.s $002D90
    op_addi_w(SCREEN_W, Dn(3));                       // 002D8A addi.w #320,d3
    bra();                                            // 002D8E bra.s $002D94
  } else {
    op_subi_w(EDGE, Dn(3));                           // 002D90 subi.w #32,d3
  }
  op_and_w(AbsW(ram::layout_masks), Dn(3));           // 002D94 and.w ($FFB1E4).w,d3
  op_move_w(Dn(3), Dn(0));                            // 002D98 move.w d3,d0
  op_lsr_w(5, 0);                                     // 002D9A lsr.w #5,d0
  op_move_w(AbsW(ram::camera_y), Dn(1));              // 002D9C move.w ($FFB1D6).w,d1
  op_and_w(AbsW(ram::layout_masks + 2), Dn(1));       // 002DA0 and.w ($FFB1E6).w,d1
  op_move_w(Dn(1), Dn(4));                            // 002DA4 move.w d1,d4
  op_andi_w(0x01E0, Dn(4));                           // 002DA6 andi.w #$1E0,d4
  op_lsr_w(2, 4);                                     // 002DAA lsr.w #2,d4
  TR_JSR_W(0x002DAC, ram::layout_index_code);         // 002DAC jsr ($FFB1F2).w
  op_movea_l(AbsW(ram::layout_ptr), 0);               // 002DB0 movea.l ($FFB1FA).w,a0
  op_adda_w(Dn(0), 0);                                // 002DB4 adda.w d0,a0
  op_movea_l(AbsW(ram::block_defs_ptr), 1);           // 002DB6 movea.l ($FFB1F6).w,a1
  op_lea(AbsW(ram::stream_column_buffer), 2);         // 002DBA lea ($FFB480).w,a2
  op_moveq(7, 6);                                     // 002DBE moveq #7,d6
  op_tst_w(AbsW(ram::plane_stream_flag));             // 002DC0 tst.w ($FFB1A0).w
  if (!br(CC_EQ)) op_moveq(15, 6);                    // 002DC4 beq.s $002DC8 / 002DC6 moveq #15,d6
  do {
    op_moveq(0, 2);                                   // 002DC8 moveq #0,d2
    op_move_b(Idx(0, tr_ext(1, false, 0)), Dn(2));    // 002DCA move.b 0(a0,d1.w),d2
    op_lsl_w(5, 2);                                   // 002DCE lsl.w #5,d2
    op_lea(Idx(1, tr_ext(2, false, 0)), 3);           // 002DD0 lea 0(a1,d2.w),a3
    op_lea(Idx(2, tr_ext(4, false, 0)), 4);           // 002DD4 lea 0(a2,d4.w),a4
    // Cell column k of the block goes down column k of the buffer.
    for (int k = 0; k < 4; ++k) {
      for (int r = 0; r < 4; ++r) {
        int src = 8 * r + 2 * k;
        int dst = 128 * k + 2 * r;
        op_move_w(src ? Disp(3, src) : Ind(3), dst ? Disp(4, dst) : Ind(4));  // 002DD8-002E3A move.w src(a3),dst(a4), 16 of them
      }
    }
    op_add_w(AbsW(ram::layout_row_step), Dn(1));    // 002E3C add.w ($FFB1EC).w,d1
    op_and_w(AbsW(ram::layout_offset_mask), Dn(1));   // 002E40 and.w ($FFB1A6).w,d1
    op_addq_w(8, Dn(4));                              // 002E44 addq.w #8,d4
    op_andi_w(0x007F, Dn(4));                         // 002E46 andi.w #$7F,d4
  } while (op_dbf(6));                                // 002E4A dbf d6,$002DC8
  op_cmpi_w(2, AbsW(ram::scroll_geometry));           // 002E4E cmpi.w #2,($FFB1D0).w
  if (br(CC_EQ)) TR_TAIL(at::plane_stream_commands, 0);  // 002E54 beq.w $002EE6
  // The row at the leading vertical edge.
  op_move_w(AbsW(ram::camera_y), Dn(1));              // 002E58 move.w ($FFB1D6).w,d1
  op_tst_w(AbsW(ram::camera_dy));                     // 002E5C tst.w ($FFB164).w
  if (!br(CC_MI)) op_addi_w(SCREEN_H, Dn(1));         // 002E60 bmi.s $002E66 / 002E62 addi.w #224,d1
  op_and_w(AbsW(ram::layout_masks + 2), Dn(1));       // 002E66 and.w ($FFB1E6).w,d1
  TR_JSR_W(0x002E6A, ram::layout_index_code);         // 002E6A jsr ($FFB1F2).w
  op_movea_l(AbsW(ram::layout_ptr), 0);               // 002E6E movea.l ($FFB1FA).w,a0
  op_adda_w(Dn(1), 0);                                // 002E72 adda.w d1,a0
  op_move_w(AbsW(ram::camera_x), Dn(3));              // 002E74 move.w ($FFB1D2).w,d3
  op_subi_w(EDGE, Dn(3));                             // 002E78 subi.w #32,d3
  op_and_w(AbsW(ram::layout_masks), Dn(3));           // 002E7C and.w ($FFB1E4).w,d3
  op_move_w(Dn(3), Dn(0));                            // 002E80 move.w d3,d0
  op_lsr_w(5, 0);                                     // 002E82 lsr.w #5,d0
  TR_BRA(at::plane_stream_row);                       // 002E84 bra.w $002E8C
}

VXM_ROUTINE(0x002E8C, plane_stream_row) {
  plane_expand_row_blocks();             // 002E8C-002EDC the 12 blocks of the row
  TR_BRA(at::plane_stream_commands);     // 002EDC bra.w $002EE6
}

VXM_ROUTINE(0x002EE6, plane_stream_commands) {
  op_move_w(AbsW(ram::camera_y), Dn(0));                       // 002EE6 move.w ($FFB1D6).w,d0
  op_tst_w(AbsW(ram::camera_dy));                              // 002EEA tst.w ($FFB164).w
  if (!br(CC_MI)) op_addi_w(SCREEN_H, Dn(0));                  // 002EEE bmi.s $002EF4 / 002EF0 addi.w #224,d0
  op_andi_w(0x01E0, Dn(0));                                    // 002EF4 andi.w #$1E0,d0
  op_lsr_w(3, 0);                                              // 002EF8 lsr.w #3,d0
  op_move_l(PcTable(rom::STREAM_ROW_COMMAND_TABLE, 0), AbsW(ram::stream_row_command));  // 002EFA move.l $002F3E(pc,d0.w),($FFB250).w
  op_move_w(AbsW(ram::camera_x), Dn(0));                       // 002F00 move.w ($FFB1D2).w,d0
  op_tst_w(AbsW(ram::camera_dx));                              // 002F04 tst.w ($FFB150).w
  if (!br(CC_MI)) {                                            // 002F08 bmi.s $002F10
    op_addi_w(SCREEN_W, Dn(0));                                // 002F0A addi.w #320,d0
    bra();                                                     // 002F0E bra.s $002F14
  } else {
    op_subi_w(EDGE, Dn(0));                                    // 002F10 subi.w #32,d0
  }
  op_andi_w(0x01E0, Dn(0));                                    // 002F14 andi.w #$1E0,d0
  op_lsr_w(1, 0);                                              // 002F18 lsr.w #1,d0
  op_lea(PcTable(rom::STREAM_COLUMN_COMMAND_TABLE, 0), 0);     // 002F1A lea $002F7E(pc,d0.w),a0
  op_lea(AbsW(ram::stream_column_commands), 1);                // 002F1E lea ($FFB240).w,a1
  op_move_l(PostInc(0), PostInc(1));                           // 002F22 move.l (a0)+,(a1)+
  op_move_l(PostInc(0), PostInc(1));                           // 002F24 move.l (a0)+,(a1)+
  op_move_l(PostInc(0), PostInc(1));                           // 002F26 move.l (a0)+,(a1)+
  op_move_l(PostInc(0), PostInc(1));                           // 002F28 move.l (a0)+,(a1)+
  TR_RTS();                                                    // 002F2A rts
}
