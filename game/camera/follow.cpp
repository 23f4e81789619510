// The follow camera: keeps the player inside a 64 x 64 window that drifts
// toward the side the player looks or moves to, and stops at the stage's
// camera limits.
#include "game/camera/camera_common.h"

namespace {
constexpr uint32_t TWO_PIXELS = 0x20000;

// Player x at or beyond the window's far edge: the camera gains 2 pixels on
// the player; at or before the near edge it falls back 2. D0 holds the
// player's movement, D1 the player's screen position.
void window_step(uint32_t window, uint32_t step) {
  op_move_w(AbsW(window), Dn(2));                            // +00 move.w (window).w,d2
  op_addi_w(64, Dn(2));                                      // +04 addi.w #64,d2
  op_cmp_w(Dn(2), Dn(1));                                    // +08 cmp.w d2,d1
  if (br(CC_GE)) {                                           // +0A bge.s +1C
    op_addi_l(TWO_PIXELS, Dn(0));                            // +1C addi.l #$20000,d0
  } else {
    op_cmp_w(AbsW(window), Dn(1));                           // +0C cmp.w (window).w,d1
    if (br(CC_LE)) op_subi_l(TWO_PIXELS, Dn(0));             // +10 ble.s +14 / +14 subi.l #$20000,d0
    bra();                                                   // +12/+1A bra.s +22
  }
  op_move_l(Dn(0), AbsW(step));                              // +22 move.l d0,(step).w
}

// An edge moved by 2 toward a bound it may not pass.
void drift_down(uint32_t edge, uint32_t bound) {
  op_subq_w(2, AbsW(edge));                                  // subq.w #2,(edge).w
  op_cmpi_w(bound, AbsW(edge));                              // cmpi.w #bound,(edge).w
  if (br(CC_GT)) return;                                     // bgt.s (done)
  op_move_w(Imm(bound), AbsW(edge));                         // move.w #bound,(edge).w
}
void drift_up(uint32_t edge, uint32_t bound) {
  op_addq_w(2, AbsW(edge));                                  // addq.w #2,(edge).w
  op_cmpi_w(bound, AbsW(edge));                              // cmpi.w #bound,(edge).w
  if (br(CC_LT)) return;                                     // blt.s (done)
  op_move_w(Imm(bound), AbsW(edge));                         // move.w #bound,(edge).w
}

// A camera axis whose next pixel position leaves [min, max] is placed on
// the limit, fraction 0, and stops. D0.w is the next pixel position.
void limit_axis(uint32_t position, uint32_t step, uint32_t min, uint32_t max) {
  op_cmp_w(AbsW(min), Dn(0));                                // +00 cmp.w (min).w,d0
  if (br(CC_LT)) {                                           // +04 blt.s +10
    op_move_w(AbsW(min), AbsW(position));                    // +10 move.w (min).w,(position).w
  } else {
    op_cmp_w(AbsW(max), Dn(0));                              // +06 cmp.w (max).w,d0
    if (!br(CC_GT)) return;                                  // +0A bgt.s +0E / +0C bra.s (done)
    op_move_w(AbsW(max), AbsW(position));                    // +0E move.w (max).w,(position).w
  }
  op_clr_w(AbsW(position + 2));                              // +16 clr.w (position+2).w
  op_clr_l(AbsW(step));                                      // +1A clr.l (step).w
}
}  // namespace

VXM_ROUTINE(0x003D34, cam_set_follow_player) {
  op_cmpi_w(1, AbsW(ram::scroll_geometry));                  // 003D34 cmpi.w #1,($FFB1D0).w
  if (!br(CC_GT)) TR_RTS();                                  // 003D3A bgt.s $003D3E / 003D3C rts
  op_lea(AbsW(slot::address(slot::PLAYER)), 1);              // 003D3E lea ($FFC000).w,a1
  op_move_w(Imm(1), AbsW(ram::camera_mode));                 // 003D42 move.w #1,($FFB366).w
  op_move_w(Fld(1, obj::x), Dn(0));                          // 003D48 move.w 6(a1),d0
  op_sub_w(AbsW(ram::camera_x), Dn(0));                      // 003D4C sub.w ($FFB1D2).w,d0
  op_subi_w(32, Dn(0));                                      // 003D50 subi.w #32,d0
  op_move_w(Dn(0), AbsW(ram::follow_window_x));              // 003D54 move.w d0,($FFB368).w
  op_move_w(Fld(1, obj::y), Dn(0));                          // 003D58 move.w 10(a1),d0
  op_sub_w(AbsW(ram::camera_y), Dn(0));                      // 003D5C sub.w ($FFB1D6).w,d0
  op_subi_w(32, Dn(0));                                      // 003D60 subi.w #32,d0
  op_move_w(Dn(0), AbsW(ram::follow_window_y));              // 003D64 move.w d0,($FFB36C).w
  op_move_l(Fld(1, obj::x), AbsW(ram::follow_prev_x));       // 003D68 move.l 6(a1),($FFB370).w
  op_move_l(Fld(1, obj::y), AbsW(ram::follow_prev_y));       // 003D6E move.l 10(a1),($FFB374).w
  TR_RTS();                                                  // 003D74 rts
}

VXM_ROUTINE(0x003D76, cam_mode_follow) {
  op_lea(AbsW(slot::address(slot::PLAYER)), 1);              // 003D76 lea ($FFC000).w,a1
  op_move_l(Fld(1, obj::x), Dn(0));                          // 003D7A move.l 6(a1),d0
  op_sub_l(AbsW(ram::follow_prev_x), Dn(0));                 // 003D7E sub.l ($FFB370).w,d0
  op_move_l(Fld(1, obj::x), AbsW(ram::follow_prev_x));       // 003D82 move.l 6(a1),($FFB370).w
  if (!br(CC_EQ)) {                                          // 003D88 beq.s $003DB2
    op_tst_b(Fld(1, obj::facing));                           // 003D8A tst.b 26(a1)
    if (!br(CC_NE)) {                                        // 003D8E bne.s $003DA2
      op_tst_l(Dn(0));                                       // 003D90 tst.l d0
      if (!br(CC_MI)) drift_down(ram::follow_window_x, 64);  // 003D92 bmi.s $003DB2 / 003D94-003DA0
    } else {
      op_tst_l(Dn(0));                                       // 003DA2 tst.l d0
      if (br(CC_MI)) drift_up(ram::follow_window_x, 192);    // 003DA4 bpl.s $003DB2 / 003DA6-003DB0
    }
  }
  op_move_l(Fld(1, obj::x), Dn(1));                          // 003DB2 move.l 6(a1),d1
  op_sub_l(AbsW(ram::camera_x), Dn(1));                      // 003DB6 sub.l ($FFB1D2).w,d1
  op_swap(1);                                                // 003DBA swap d1
  window_step(ram::follow_window_x, ram::camera_x_step);     // 003DBC-003DE1

  op_move_l(Fld(1, obj::y), Dn(0));                          // 003DE2 move.l 10(a1),d0
  op_sub_l(AbsW(ram::follow_prev_y), Dn(0));                 // 003DE6 sub.l ($FFB374).w,d0
  op_move_l(Fld(1, obj::y), AbsW(ram::follow_prev_y));       // 003DEA move.l 10(a1),($FFB374).w
  op_move_w(AbsW(ram::camera_limits + 4), Dn(1));            // 003DF0 move.w ($FFB3A0).w,d1
  op_addi_w(96, Dn(1));                                      // 003DF4 addi.w #96,d1
  op_cmp_w(Fld(1, obj::y), Dn(1));                           // 003DF8 cmp.w 10(a1),d1
  if (br(CC_GT)) {                                           // 003DFC bgt.s $003E3A
    op_clr_l(AbsW(ram::camera_y_step));                      // 003E3A clr.l ($FFB1DE).w
  } else {
    op_tst_l(Dn(0));                                         // 003DFE tst.l d0
    if (!br(CC_EQ)) {                                        // 003E00 beq.s $003E1A
      if (br(CC_MI)) {                                       // 003E02 bmi.s $003E10
        drift_up(ram::follow_window_y, 144);                 // 003E10-003E18
      } else {
        drift_down(ram::follow_window_y, 112);               // 003E04-003E0E
      }
    }
    op_move_l(Fld(1, obj::y), Dn(1));                        // 003E1A move.l 10(a1),d1
    op_sub_l(AbsW(ram::camera_y), Dn(1));                    // 003E1E sub.l ($FFB1D6).w,d1
    op_swap(1);                                              // 003E22 swap d1
    window_step(ram::follow_window_y, ram::camera_y_step);   // 003E24-003E39 (then bra.s $003E3E)
  }
  op_move_l(AbsW(ram::camera_x_step), Dn(0));                // 003E3E move.l ($FFB1DA).w,d0
  op_add_l(AbsW(ram::camera_x), Dn(0));                      // 003E42 add.l ($FFB1D2).w,d0
  op_move_l(AbsW(ram::camera_y_step), Dn(1));                // 003E46 move.l ($FFB1DE).w,d1
  op_add_l(AbsW(ram::camera_y), Dn(1));                      // 003E4A add.l ($FFB1D6).w,d1
  op_swap(0);                                                // 003E4E swap d0
  limit_axis(ram::camera_x, ram::camera_x_step, ram::camera_limits, ram::camera_limits + 2);  // 003E50-003E6F
  op_swap(1);                                                // 003E70 swap d1
  op_move_w(Dn(1), Dn(0));                                   // 003E72 move.w d1,d0
  limit_axis(ram::camera_y, ram::camera_y_step, ram::camera_limits + 4, ram::camera_limits + 6);  // 003E74-003E93
  TR_RTS();                                                  // 003E94 rts
}
