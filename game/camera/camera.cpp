// Camera and plane B positions: the per-frame move by their steps, the
// whole-screen scroll values, the two shake channels, and the resets.
#include "game/camera/camera_common.h"

VXM_ROUTINE(0x002BDC, cam_update) {
  op_move_w(Imm(0xFF80), AbsW(ram::screen_origin));          // 002BDC move.w #$FF80,($FFB1C8).w
  op_move_w(Imm(0xFF80), AbsW(ram::screen_origin + 4));      // 002BE2 move.w #$FF80,($FFB1CC).w
  TR_BSR_W(0x002BE8, at::cam_integrate);                     // 002BE8 bsr.w cam_integrate
  TR_BSR_W(0x002BEC, at::cam_shake);                         // 002BEC bsr.w cam_shake
  op_move_w(AbsW(ram::shake_a_offset), Dn(2));               // 002BF0 move.w ($FFB3AA).w,d2
  op_add_w(Dn(2), AbsW(ram::vscroll_values));                // 002BF4 add.w d2,($FFF600).w
  op_add_w(Dn(2), AbsW(ram::screen_origin + 4));             // 002BF8 add.w d2,($FFB1CC).w
  op_move_w(AbsW(ram::shake_b_offset), Dn(2));               // 002BFC move.w ($FFB3B4).w,d2
  op_add_w(Dn(2), AbsW(ram::vscroll_values + 2));            // 002C00 add.w d2,($FFF602).w
  TR_RTS();                                                  // 002C04 rts
}

// One shake channel: a full-amplitude first frame, then quarter-amplitude
// frames alternating in sign, decaying by a pixel every fourth frame.
// `pc` is the channel's first instruction.
struct ShakeChannel {
  uint32_t started, amplitude, offset;
};
static void shake_channel(const ShakeChannel& ch) {
  op_moveq(0, 2);                                            // +00 moveq #0,d2
  op_move_l(AbsW(ch.amplitude), Dn(0));                      // +02 move.l (amplitude).w,d0
  if (br(CC_EQ)) return;                                     // +06 beq.s next channel
  op_tst_w(AbsW(ch.started));                                // +08 tst.w (started).w
  if (!br(CC_NE)) {                                          // +0C bne.s +1A
    op_move_l(Dn(0), Dn(1));                                 // +0E move.l d0,d1
    op_lsr_l(2, 1);                                          // +10 lsr.l #2,d1
    op_move_l(Dn(1), AbsW(ch.amplitude));                    // +12 move.l d1,(amplitude).w
    op_addq_w(1, AbsW(ch.started));                          // +16 addq.w #1,(started).w
  }
  op_tst_l(AbsW(ch.offset));                                 // +1A tst.l (offset).w
  if (!br(CC_MI)) op_neg_l(Dn(0));                           // +1E bmi.s +22 / +20 neg.l d0
  op_move_l(Dn(0), AbsW(ch.offset));                         // +22 move.l d0,(offset).w
  op_move_w(AbsW(ram::frame_counter), Dn(1));                // +26 move.w ($FFB000).w,d1
  op_andi_w(3, Dn(1));                                       // +2A andi.w #3,d1
  if (br(CC_NE)) return;                                     // +2E bne.s next channel
  op_subq_w(1, AbsW(ch.amplitude));                          // +30 subq.w #1,(amplitude).w
  if (br(CC_GT)) return;                                     // +34 bgt.s next channel
  op_clr_w(AbsW(ch.started));                                // +36 clr.w (started).w
  op_clr_l(AbsW(ch.amplitude));                              // +3A clr.l (amplitude).w
  op_clr_l(AbsW(ch.offset));                                 // +3E clr.l (offset).w
}

// Channel A at $002C06, channel B at $002C48 (the +offsets above).
VXM_ROUTINE(0x002C06, cam_shake) {
  shake_channel({ram::shake_a_started, ram::shake_a_amplitude, ram::shake_a_offset});  // 002C06-002C47
  shake_channel({ram::shake_b_started, ram::shake_b_amplitude, ram::shake_b_offset});  // 002C48-002C89
  TR_RTS();                                                  // 002C8A rts
}

VXM_ROUTINE(0x002CA8, cam_scroll_plane_a) {
  op_move_w(AbsW(ram::camera_x), Dn(0));                     // 002CA8 move.w ($FFB1D2).w,d0
  op_neg_w(Dn(0));                                           // 002CAC neg.w d0
  op_move_w(Dn(0), AbsW(ram::hscroll_table));                // 002CAE move.w d0,($FFE800).w
  op_move_w(AbsW(ram::camera_y), Dn(0));                     // 002CB2 move.w ($FFB1D6).w,d0
  op_add_w(AbsW(ram::shake_a_offset), Dn(0));                // 002CB6 add.w ($FFB3AA).w,d0
  op_move_w(Dn(0), AbsW(ram::vscroll_values));               // 002CBA move.w d0,($FFF600).w
  TR_RTS();                                                  // 002CBE rts
}

VXM_ROUTINE(0x002CC2, cam_scroll_plane_b) {
  op_move_w(AbsW(ram::plane_b_x), AbsW(ram::hscroll_table + 2));  // 002CC2 move.w ($FFB1B8).w,($FFE802).w
  op_move_w(AbsW(ram::plane_b_y), Dn(0));                    // 002CC8 move.w ($FFB1BC).w,d0
  op_add_w(AbsW(ram::shake_b_offset), Dn(0));                // 002CCC add.w ($FFB3B4).w,d0
  op_move_w(Dn(0), AbsW(ram::vscroll_values + 2));           // 002CD0 move.w d0,($FFF602).w
  TR_RTS();                                                  // 002CD4 rts
}

VXM_ROUTINE(0x002CD8, cam_integrate) {
  op_move_w(AbsW(ram::scroll_geometry), Dn(0));              // 002CD8 move.w ($FFB1D0).w,d0
  op_cmp_w(AbsW(ram::scroll_geometry_applied), Dn(0));       // 002CDC cmp.w ($FFB1E2).w,d0
  if (!br(CC_EQ)) {                                          // 002CE0 beq.s $002CE6
    TR_BSR_W(0x002CE2, at::scroll_set_geometry);             // 002CE2 bsr.w scroll_set_geometry
  }
  op_tst_w(AbsW(ram::scroll_geometry));                      // 002CE6 tst.w ($FFB1D0).w
  if (!br(CC_NE)) TR_RTS();                                  // 002CEA bne.s $002CEE / 002CEC rts
  op_move_l(AbsW(ram::camera_x_step), Dn(0));                // 002CEE move.l ($FFB1DA).w,d0
  op_add_l(AbsW(ram::camera_x), Dn(0));                      // 002CF2 add.l ($FFB1D2).w,d0
  op_move_l(AbsW(ram::camera_y_step), Dn(1));                // 002CF6 move.l ($FFB1DE).w,d1
  op_add_l(AbsW(ram::camera_y), Dn(1));                      // 002CFA add.l ($FFB1D6).w,d1
  op_move_l(Dn(0), AbsW(ram::camera_x));                     // 002CFE move.l d0,($FFB1D2).w
  op_swap(0);                                                // 002D02 swap d0
  op_neg_w(Dn(0));                                           // 002D04 neg.w d0
  op_move_w(Dn(0), AbsW(ram::hscroll_table));                // 002D06 move.w d0,($FFE800).w
  op_move_l(Dn(1), AbsW(ram::camera_y));                     // 002D0A move.l d1,($FFB1D6).w
  op_move_w(AbsW(ram::camera_y), AbsW(ram::vscroll_values)); // 002D0E move.w ($FFB1D6).w,($FFF600).w
  op_move_l(AbsW(ram::plane_b_x_step), Dn(0));               // 002D14 move.l ($FFB1C0).w,d0
  op_add_l(Dn(0), AbsW(ram::plane_b_x));                     // 002D18 add.l d0,($FFB1B8).w
  op_move_w(AbsW(ram::plane_b_x), AbsW(ram::hscroll_table + 2));  // 002D1C move.w ($FFB1B8).w,($FFE802).w
  op_move_l(AbsW(ram::plane_b_y_step), Dn(0));               // 002D22 move.l ($FFB1C4).w,d0
  op_add_l(Dn(0), AbsW(ram::plane_b_y));                     // 002D26 add.l d0,($FFB1BC).w
  op_move_w(AbsW(ram::plane_b_y), AbsW(ram::vscroll_values + 2));  // 002D2A move.w ($FFB1BC).w,($FFF602).w
  op_move_l(AbsW(ram::camera_x), Dn(0));                     // 002D30 move.l ($FFB1D2).w,d0
  op_sub_l(AbsW(ram::camera_prev_x), Dn(0));                 // 002D34 sub.l ($FFB158).w,d0
  op_move_l(Dn(0), AbsW(ram::camera_dx));                    // 002D38 move.l d0,($FFB150).w
  op_move_l(AbsW(ram::camera_y), Dn(0));                     // 002D3C move.l ($FFB1D6).w,d0
  op_sub_l(AbsW(ram::camera_prev_y), Dn(0));                 // 002D40 sub.l ($FFB15C).w,d0
  op_move_l(Dn(0), AbsW(ram::camera_dy));                    // 002D44 move.l d0,($FFB164).w
  op_move_l(AbsW(ram::camera_x), AbsW(ram::camera_prev_x));  // 002D48 move.l ($FFB1D2).w,($FFB158).w
  op_move_l(AbsW(ram::camera_y), AbsW(ram::camera_prev_y));  // 002D4E move.l ($FFB1D6).w,($FFB15C).w
  TR_JMP_L(at::plane_stream);                                // 002D54 jmp plane_stream
}

// The camera and plane B longs in the order the resets clear them.
static constexpr uint32_t RESET_LONGS[] = {
    ram::camera_x,  ram::camera_y,  ram::camera_x_step,  ram::camera_y_step,
    ram::plane_b_x, ram::plane_b_y, ram::plane_b_x_step, ram::plane_b_y_step,
    ram::shake_a_amplitude, ram::shake_b_amplitude};

VXM_ROUTINE(0x004B94, cam_reset) {
  for (uint32_t a : RESET_LONGS) op_clr_l(AbsW(a));          // 004B94-004BBA clr.l (each).w, ten times
  TR_RTS();                                                  // 004BBC rts
}

VXM_ROUTINE(0x00632A, cam_reset_positions) {
  for (int i = 0; i < 8; ++i) op_clr_l(AbsW(RESET_LONGS[i]));  // 00632A-006346 clr.l (each).w, eight times
  TR_RTS();                                                  // 00634A rts
}
