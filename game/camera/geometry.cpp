// Scroll geometry: copies the selected layout geometry record from the
// cartridge into the RAM that terrain lookups and plane streaming read.
#include "game/camera/camera_common.h"

VXM_ROUTINE(0x002B68, scroll_set_geometry) {
  op_move_w(AbsW(ram::scroll_geometry), Dn(0));              // 002B68 move.w ($FFB1D0).w,d0
  op_move_w(Imm(0x9011), AbsL(vdp::CONTROL));                // 002B6C move.w #$9011,($C00004).l
  op_cmpi_w(8, Dn(0));                                       // 002B74 cmpi.w #8,d0
  if (!br(CC_LE)) op_moveq(1, 0);                            // 002B78 ble.s $002B7C / 002B7A moveq #1,d0
  op_clr_w(AbsW(ram::plane_stream_flag));                    // 002B7C clr.w ($FFB1A0).w
  op_add_w(Dn(0), Dn(0));                                    // 002B80 add.w d0,d0
  op_lea(PcRel(rom::SCROLL_GEOMETRY_TABLE), 0);              // 002B82 lea $00307E(pc),a0
  op_adda_w(Idx(0, tr_ext(0, false, 0)), 0);                 // 002B86 adda.w 0(a0,d0.w),a0
  op_move_l(Ind(0), AbsW(ram::layout_masks));                // 002B8A move.l (a0),($FFB1E4).w
  op_move_l(Disp(0, 4), AbsW(ram::scroll_max_x));            // 002B8E move.l 4(a0),($FFB1E8).w
  op_move_w(Disp(0, 8), AbsW(ram::layout_row_step));         // 002B94 move.w 8(a0),($FFB1EC).w
  op_move_w(Disp(0, 10), AbsW(ram::geometry_copy_10));       // 002B9A move.w 10(a0),($FFB1F0).w
  op_move_w(Disp(0, 12), AbsW(ram::geometry_copy_12));       // 002BA0 move.w 12(a0),($FFB1EE).w
  op_move_w(Disp(0, 14), AbsW(ram::geometry_copy_14));       // 002BA6 move.w 14(a0),($FFB1A2).w
  op_move_l(Disp(0, 16), AbsW(ram::layout_column_mask));     // 002BAC move.l 16(a0),($FFB1A4).w
  op_move_l(Disp(0, 20), AbsW(ram::layout_index_code));      // 002BB2 move.l 20(a0),($FFB1F2).w
  op_move_w(AbsW(ram::scroll_geometry), AbsW(ram::scroll_geometry_applied));  // 002BB8 move.w ($FFB1D0).w,($FFB1E2).w
  TR_RTS();                                                  // 002BBE rts
}
