// Plane transfers: the streamed row and columns go to the planes by DMA in
// each vertical blank, and a stage's planes are drawn whole at its start.
#include "plane_common.h"

namespace {

constexpr uint32_t ROW_LENGTH = 0x94019300;   // 256 words
constexpr uint32_t ROW_SOURCE = 0x96DB9540;   // $FFB680 >> 1, registers 21 and 22
constexpr uint32_t ROW_SOURCE_HIGH = 0x977F;  // register 23
constexpr uint32_t COLUMN_LENGTH = 0x94009340;  // 64 words

// One DMA from 68000 memory with the Z80 off the bus and interrupts masked,
// then the first data word written again by hand. A5 = control port,
// `data_port` the data port operand. `source` writes the source registers, `command` names the
// command long, `first_word` the first word of the data. Listing offsets are
// from the sequence's first instruction; S = the length of the source
// register writes (10 for the row, 4 for a column) and C = 2 more for the
// row's absolute command operands.
void dma_from_memory(uint32_t length, void (*source)(), TrOp command, TrOp command_low, TrOp first_word,
                     TrOp data_port) {
  op_move_w(AbsW(ram::vdp_mode2_shadow), Dn(4));   // +00 move.w ($FFFB36).w,d4
  op_bset(Imm(4), Dn(4));                          // +04 bset #4,d4
  op_move_w(Dn(4), Ind(5));                        // +08 move.w d4,(a5)
  op_push_sr_mask();                               // +0A move sr,-(sp) / +0C ori.w #$0700,sr
  op_move_w(Imm(0x0100), AbsL(vdp::Z80_BUSREQ));  // +10 move.w #$100,($A11100).l
  op_move_l(Imm(length), Ind(5));                  // +18 move.l #length,(a5)
  source();                                        // +1E source registers (S bytes)
  op_move_w(command, Ind(5));                      // +1E+S move.w command,(a5)
  video_wait_z80_bus();                            // +20+S+C btst #0,($A11100).l / +28+S+C bne.s +20+S+C
  op_move_w(command_low, Ind(5));                  // +2A+S+C move.w command+2,(a5)
  op_move_w(Imm(0), AbsL(vdp::Z80_BUSREQ));   // +2E+S+2C move.w #0,($A11100).l
  op_move_w(AbsW(ram::vdp_mode2_shadow), Ind(5));  // +36+S+2C move.w ($FFFB36).w,(a5)
  op_move_l(command, Ind(5));                      // +3A+S+2C move.l command,(a5)
  op_move_w(first_word, data_port);                // +3C+S+3C move.w first,data port
  op_pop_sr();                                     // +3E+S+4C move (sp)+,sr
}

void row_source() {
  op_move_l(Imm(ROW_SOURCE), Ind(5));        // +1E move.l #$96DB9540,(a5)
  op_move_w(Imm(ROW_SOURCE_HIGH), Ind(5));   // +24 move.w #$977F,(a5)
}

void column_source() {  // A0 walks STREAM_COLUMN_SOURCE_TABLE
  op_move_l(PostInc(0), Ind(5));             // +1E move.l (a0)+,(a5)
  op_move_w(PostInc(0), Ind(5));             // +20 move.w (a0)+,(a5)
}

void ports() {
  op_lea(AbsL(vdp::CONTROL), 5);        // +00 lea ($C00004).l,a5
  op_lea(AbsL(vdp::DATA), 4);           // +06 lea ($C00000).l,a4
}

void row_transfer() {
  op_lea(AbsL(vdp::CONTROL), 5);        // +00 lea ($C00004).l,a5
  dma_from_memory(ROW_LENGTH, row_source, AbsW(ram::stream_row_command), AbsW(ram::stream_row_command + 2),
                  AbsW(ram::stream_row_buffer), AbsL(vdp::DATA));  // +06-+58
}

}  // namespace

VXM_ROUTINE(0x003148, plane_vblank_dma) {
  op_move_w(AbsW(ram::scroll_geometry), Dn(0));  // 003148 move.w ($FFB1D0).w,d0
  op_cmpi_w(1, Dn(0));                           // 00314C cmpi.w #1,d0
  if (br(CC_LE)) TR_RTS();                       // 003150 ble.w $00322E
  op_cmpi_w(9, Dn(0));                           // 003154 cmpi.w #9,d0
  if (br(CC_GE)) TR_RTS();                       // 003158 bge.w $00322E
  op_cmpi_w(2, Dn(0));                           // 00315C cmpi.w #2,d0
  if (!br(CC_EQ)) row_transfer();                // 003160 beq.s $0031BC / 003162-0031BA the row transfer
  ports();                                       // 0031BC lea ($C00004).l,a5 / 0031C2 lea ($C00000).l,a4
  op_move_w(Imm(0x8F80), Ind(5));                // 0031C8 move.w #$8F80,(a5)
  op_lea(AbsL(rom::STREAM_COLUMN_SOURCE_TABLE), 0);  // 0031CC lea ($003244).l,a0
  op_lea(AbsW(ram::stream_column_commands), 1);  // 0031D2 lea ($FFB240).w,a1
  op_lea(AbsW(ram::stream_column_buffer), 2);    // 0031D6 lea ($FFB480).w,a2
  op_moveq(3, 0);                                // 0031DA moveq #3,d0
  do {
    dma_from_memory(COLUMN_LENGTH, column_source, Ind(1), Disp(1, 2), Ind(2), Ind(4));  // 0031DC-00321E
    op_addq_l(4, An(1));                         // 003220 addq.l #4,a1
    op_lea(Disp(2, 128), 2);                     // 003222 lea 128(a2),a2
  } while (op_dbf(0));                           // 003226 dbf d0,$0031DC
  op_move_w(Imm(0x8F02), Ind(5));                // 00322A move.w #$8F02,(a5)
  TR_RTS();                                      // 00322E rts
}

VXM_ROUTINE(0x00325C, plane_redraw_all) {
  op_cmpi_w(1, AbsW(ram::scroll_geometry));      // 00325C cmpi.w #1,($FFB1D0).w
  if (!br(CC_GT)) TR_RTS();                      // 003262 bgt.s $003266 / 003264 rts
  op_ori_sr(0x0700);                             // 003266 ori.w #$0700,sr
  op_moveq(0, 0);                                // 00326A moveq #0,d0
  op_moveq(0, 1);                                // 00326C moveq #0,d1
  op_moveq(7, 6);                                // 00326E moveq #7,d6
  do {
    op_move_w(AbsW(ram::camera_x), Dn(0));       // 003270 move.w ($FFB1D2).w,d0
    op_move_w(AbsW(ram::camera_y), Dn(1));       // 003274 move.w ($FFB1D6).w,d1
    op_move_w(Dn(6), Dn(4));                     // 003278 move.w d6,d4
    op_add_w(Dn(4), Dn(4));                      // 00327A add.w d4,d4
    op_add_w(PcTable(rom::REDRAW_ROW_OFFSET_TABLE, 4), Dn(1));  // 00327C add.w $003298(pc,d4.w),d1
    op_move_w(Dn(6), PreDec(7));                 // 003280 move.w d6,-(sp)
    TR_BSR_W(0x003282, at::plane_redraw_row);    // 003282 bsr.w $0032A8
    op_move_w(PostInc(7), Dn(6));                // 003286 move.w (sp)+,d6
  } while (op_dbf(6));                           // 003288 dbf d6,$003270
  op_andi_sr(0xF8FF);                            // 00328C andi.w #$F8FF,sr
  TR_RTS();                                      // 003290 rts
}

VXM_ROUTINE(0x0032A8, plane_redraw_row) {
  TR_JSR_L(0x0032A8, at::plane_redraw_build_row);  // 0032A8 jsr ($0032B6).l
  TR_JSR_L(0x0032AE, at::plane_dma_row);           // 0032AE jsr ($00334C).l
  TR_RTS();                                        // 0032B4 rts
}

VXM_ROUTINE(0x0032B6, plane_redraw_build_row) {
  op_move_w(Dn(1), PreDec(7));                     // 0032B6 move.w d1,-(sp)
  op_and_w(AbsW(ram::layout_masks + 2), Dn(1));    // 0032B8 and.w ($FFB1E6).w,d1
  TR_JSR_W(0x0032BC, ram::layout_index_code);      // 0032BC jsr ($FFB1F2).w
  op_movea_l(AbsW(ram::layout_ptr), 0);            // 0032C0 movea.l ($FFB1FA).w,a0
  op_adda_w(Dn(1), 0);                             // 0032C4 adda.w d1,a0
  op_move_w(Dn(0), Dn(3));                         // 0032C6 move.w d0,d3
  op_subi_w(32, Dn(3));                            // 0032C8 subi.w #32,d3
  op_and_w(AbsW(ram::layout_masks), Dn(3));        // 0032CC and.w ($FFB1E4).w,d3
  op_move_w(Dn(3), Dn(0));                         // 0032D0 move.w d3,d0
  op_lsr_w(5, 0);                                  // 0032D2 lsr.w #5,d0
  plane_expand_row_blocks();                       // 0032D4-003324 the 12 blocks of the row
  op_move_w(PostInc(7), Dn(1));                    // 003324 move.w (sp)+,d1
  op_andi_w(0x01E0, Dn(1));                        // 003326 andi.w #$1E0,d1
  op_lsr_w(3, 1);                                  // 00332A lsr.w #3,d1
  op_lea(AbsW(rom::STREAM_ROW_COMMAND_TABLE), 0);  // 00332C lea ($2F3E).w,a0
  op_move_l(Idx(0, tr_ext(1, false, 0)), AbsW(ram::stream_row_command));  // 003330 move.l 0(a0,d1.w),($FFB250).w
  TR_RTS();                                        // 003336 rts
}

VXM_ROUTINE(0x00334C, plane_dma_row) {
  row_transfer();  // 00334C-0033A2 the row transfer
  TR_RTS();        // 0033A4 rts
}
