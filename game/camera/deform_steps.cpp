// Line-scroll steps shared by the stages' deformation routines: clear the
// work tables, the sheared wave of plane B, the speed-list bands, and the
// 16-line ripples replicated down the screen.
#include "game/camera/line_tables.h"

namespace {
using namespace camera;
// A speed list ends with a negative count; one without its end mark stops
// after far more records than a screen has lines.
constexpr uint32_t BAND_RECORD_LIMIT = 1024;

// One speed-list record after another until a negative count: each line's
// 16.16 value (pixel word at A1, fraction at A2) loses the record's speed,
// and with `wrap` a value at or below the limit loses the limit once more.
void speed_lists(bool wrap) {
  ListGuard guard{BAND_RECORD_LIMIT};
  for (;;) {
    op_move_w(PostInc(0), Dn(1));                            // +00 move.w (a0)+,d1
    if (br(CC_MI) || guard.tripped()) return;                // +02 bmi.s (rts)
    op_move_l(PostInc(0), Dn(2));                            // +04 move.l (a0)+,d2
    if (wrap) op_move_l(PostInc(0), Dn(4));                  // +06 move.l (a0)+,d4
    do {
      op_move_w(Ind(1), Dn(3));                              // move.w (a1),d3
      op_swap(3);                                            // swap d3
      op_move_w(Ind(2), Dn(3));                              // move.w (a2),d3
      op_sub_l(Dn(2), Dn(3));                                // sub.l d2,d3
      if (wrap) {
        op_cmp_l(Dn(4), Dn(3));                              // cmp.l d4,d3
        if (!br(CC_GT)) op_sub_l(Dn(4), Dn(3));              // bgt.s (store) / sub.l d4,d3
      }
      op_move_w(Dn(3), PostInc(2));                          // move.w d3,(a2)+
      op_swap(3);                                            // swap d3
      op_move_w(Dn(3), PostInc(1));                          // move.w d3,(a1)+
    } while (op_dbf(1));                                     // dbf d1,(loop)
    bra();                                                   // bra.s +00
  }
}
}  // namespace

VXM_ROUTINE(0x006CE2, scroll_deform_shear_wave) {
  op_move_w(AbsW(ram::frame_counter), Dn(2));                // 006CE2 move.w ($FFB000).w,d2
  op_add_w(Dn(2), Dn(2));                                    // 006CE6 add.w d2,d2
  op_move_l(AbsW(ram::plane_b_x), Dn(5));                    // 006CE8 move.l ($FFB1B8).w,d5
  op_move_w(AbsW(ram::hscroll_table), Dn(6));                // 006CEC move.w ($FFE800).w,d6
  op_lea(AbsW(rom::WAVE_TABLE), 2);                          // 006CF0 lea ($0F28).w,a2
  op_lea(AbsW(ram::hscroll_table), 0);                       // 006CF4 lea ($FFE800).w,a0
  op_lea(AbsW(camera::HSCROLL_B), 3);                        // 006CF8 lea ($FFEC00).w,a3
  op_move_l(Imm(239), Dn(0));                                // 006CFC move.l #239,d0
  do {
    op_move_w(Dn(6), PostInc(0));                            // 006D02 move.w d6,(a0)+
    op_move_l(Dn(5), Dn(4));                                 // 006D04 move.l d5,d4
    op_move_w(Dn(2), Dn(3));                                 // 006D06 move.w d2,d3
    op_add_w(Dn(0), Dn(3));                                  // 006D08 add.w d0,d3
    op_andi_w(0x7F, Dn(3));                                  // 006D0A andi.w #$7F,d3
    op_add_w(Dn(3), Dn(3));                                  // 006D0E add.w d3,d3
    op_movea_w(Idx(2, tr_ext(3, false, 0)), 4);              // 006D10 movea.w 0(a2,d3.w),a4
    op_move_l(An(4), Dn(3));                                 // 006D14 move.l a4,d3
    op_asl_l(5, 3);                                          // 006D16 asl.l #5,d3
    op_add_l(Dn(3), Dn(4));                                  // 006D18 add.l d3,d4
    op_move_l(Dn(0), Dn(3));                                 // 006D1A move.l d0,d3
    op_swap(3);                                              // 006D1C swap d3
    op_add_l(Dn(3), Dn(3));                                  // 006D1E add.l d3,d3
    op_sub_l(Dn(3), Dn(4));                                  // 006D20 sub.l d3,d4
    op_swap(4);                                              // 006D22 swap d4
    op_move_w(Dn(4), PostInc(3));                            // 006D24 move.w d4,(a3)+
  } while (op_dbf(0));                                       // 006D26 dbf d0,$006D02
  TR_RTS();                                                  // 006D2A rts
}

VXM_ROUTINE(0x006D3C, scroll_deform_clear) {
  clear_line_tables();                                       // 006D3C-006D6F
  TR_RTS();                                                  // 006D70 rts
}

VXM_ROUTINE(0x006DBA, scroll_deform_bands) {
  speed_lists(false);                                        // 006DBA-006DD3
  TR_RTS();                                                  // 006DD4 rts
}

VXM_ROUTINE(0x007238, scroll_deform_bands_wrap) {
  speed_lists(true);                                         // 007238-007259
  TR_RTS();                                                  // 00725A rts
}

VXM_ROUTINE(0x0077AA, scroll_deform_wave_a) {
  op_move_w(AbsW(ram::camera_x), Dn(0));                     // 0077AA move.w ($FFB1D2).w,d0
  op_neg_w(Dn(0));                                           // 0077AE neg.w d0
  op_lea(AbsW(rom::WAVE_TABLE), 0);                          // 0077B0 lea ($0F28).w,a0
  op_lea(AbsW(ram::hscroll_table), 2);                       // 0077B4 lea ($FFE800).w,a2
  op_move_w(AbsW(ram::frame_counter), Dn(1));                // 0077B8 move.w ($FFB000).w,d1
  op_lsl_w(4, 1);                                            // 0077BC lsl.w #4,d1
  op_moveq(15, 2);                                           // 0077BE moveq #15,d2
  ripple_pattern();                                          // 0077C0-0077D9
  copy_blocks_down(ram::hscroll_table, 0x1C0, 14);           // 0077DA-0077EF
  op_move_w(AbsW(ram::plane_b_x), Dn(0));                    // 0077F0 move.w ($FFB1B8).w,d0
  flat_224_lines(camera::HSCROLL_B);                         // 0077F4-007815
  TR_RTS();                                                  // 007816 rts
}

VXM_ROUTINE(0x007EE2, scroll_deform_wave_b) {
  op_move_w(AbsW(ram::plane_b_x), Dn(0));                    // 007EE2 move.w ($FFB1B8).w,d0
  op_lea(AbsL(rom::WAVE_TABLE), 0);                          // 007EE6 lea ($000F28).l,a0
  op_lea(AbsW(ram::hscroll_table), 2);                       // 007EEC lea ($FFE800).w,a2
  op_move_w(AbsW(ram::frame_counter), Dn(1));                // 007EF0 move.w ($FFB000).w,d1
  op_lsl_w(4, 1);                                            // 007EF4 lsl.w #4,d1
  op_move_w(Imm(15), Dn(2));                                 // 007EF6 move.w #15,d2
  TR_TAIL(at::scroll_line_ripple_b_fill, 0);                 // runs on into $007EFA
}

// The fill of the ripple on plane B's value (both tables; the twin of
// scroll_deform_wave_a with the planes exchanged). Also called
// scroll_deform_wave_fill by the effect drivers.
VXM_ROUTINE(0x007EFA, scroll_line_ripple_b_fill) {
  ripple_pattern();                                          // 007EFA-007F13
  copy_blocks_down(ram::hscroll_table, 0x1C0, 14);           // 007F14-007F29
  op_move_w(AbsW(ram::camera_x), Dn(0));                     // 007F2A move.w ($FFB1D2).w,d0
  op_neg_w(Dn(0));                                           // 007F2E neg.w d0
  flat_224_lines(camera::HSCROLL_B);                         // 007F30-007F51
  TR_RTS();                                                  // 007F52 rts
}
