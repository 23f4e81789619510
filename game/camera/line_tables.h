// Line-table forms shared by the line-scroll steps and their drivers.
#pragma once
#include "game/camera/camera_common.h"

namespace camera {
inline constexpr uint16_t D1_D4_A1_A4 = 0x1E1E;
inline constexpr uint16_t D0_D7 = 0x00FF;

// Replicates the 32-byte block at `base` (A2 already past it): `blocks`
// copies stored downward from A2 + `advance`, unrolled, since all eight data
// registers carry the block.
// (+00 lea (base).w,a0 / +04 movem.l (a0)+,d0-d7 / +08 lea advance(a2),a2 /
// +0C movem.l d0-d7,-(a2), `blocks` times)
inline void copy_blocks_down(uint32_t base, int16_t advance, int blocks) {
  op_lea(AbsW(base), 0);                                     // +00 lea (base).w,a0
  op_movem_load_l(PostInc(0), D0_D7);                        // +04 movem.l (a0)+,d0-d7
  op_lea(Disp(2, advance), 2);                               // +08 lea advance(a2),a2
  for (int i = 0; i < blocks; ++i) {
    op_movem_store_l(D0_D7, PreDec(2));                      // +0C+4i movem.l d0-d7,-(a2)
  }
}

// The 16-word ripple: D0.w = base, A0 = the wave, A2 = destination, D1.w =
// phase, D2.w = 15.
inline void ripple_pattern() {
  do {
    op_move_w(Dn(1), Dn(3));                                 // +00 move.w d1,d3
    op_andi_w(0x00FF, Dn(3));                                // +02 andi.w #$FF,d3
    op_move_b(Idx(0, tr_ext(3, false, 0)), Dn(3));           // +06 move.b 0(a0,d3.w),d3
    op_ext_w(3);                                             // +0A ext.w d3
    op_asr_w(6, 3);                                          // +0C asr.w #6,d3
    op_add_w(Dn(0), Dn(3));                                  // +0E add.w d0,d3
    op_move_w(Dn(3), PostInc(2));                            // +10 move.w d3,(a2)+
    op_addi_w(32, Dn(1));                                    // +12 addi.w #32,d1
  } while (op_dbf(2));                                       // +16 dbf d2,+00
}

// 16 words of D0.w from A2, then 13 copies: lines 0-223 of one table.
inline void flat_224_lines(uint32_t base) {
  op_lea(AbsW(base), 2);                                     // +00 lea (base).w,a2
  op_moveq(15, 2);                                           // +04 moveq #15,d2
  do {
    op_move_w(Dn(0), PostInc(2));                            // +06 move.w d0,(a2)+
  } while (op_dbf(2));                                       // +08 dbf d2,+06
  copy_blocks_down(base, 0x1A0, 13);                         // +0C-+21
}


// Per-line horizontal scrolling: the mode-register-3 shadow with bits 1-0
// = 3 to the VDP; the shadow itself keeps its old value.
inline void set_line_mode() {
  op_move_w(AbsW(ram::vdp_mode3_shadow), Dn(0));             // +00 move.w ($FFFB3A).w,d0
  op_andi_w(0xFFFC, Dn(0));                                  // +04 andi.w #$FFFC,d0
  op_ori_w(3, Dn(0));                                        // +08 ori.w #3,d0
  op_move_w(Dn(0), AbsL(vdp::CONTROL));                      // +0C move.w d0,($C00004).l
}

// Both work tables cleared with 32-byte block stores from the top, per-line
// mode, and the step counted up.
inline void clear_line_tables() {
  op_lea(AbsW(camera::HSCROLL_END), 0);                      // 006D3C lea ($FFF000).w,a0
  op_moveq(0, 1);                                            // 006D40 moveq #0,d1
  op_moveq(0, 2);                                            // 006D42 moveq #0,d2
  op_moveq(0, 3);                                            // 006D44 moveq #0,d3
  op_moveq(0, 4);                                            // 006D46 moveq #0,d4
  op_movea_l(Dn(1), 1);                                      // 006D48 movea.l d1,a1
  op_movea_l(Dn(1), 2);                                      // 006D4A movea.l d1,a2
  op_movea_l(Dn(1), 3);                                      // 006D4C movea.l d1,a3
  op_movea_l(Dn(1), 4);                                      // 006D4E movea.l d1,a4
  op_moveq(63, 0);                                           // 006D50 moveq #63,d0
  do {
    op_movem_store_l(D1_D4_A1_A4, PreDec(0));                // 006D52 movem.l d1-d4/a1-a4,-(a0)
  } while (op_dbf(0));                                       // 006D56 dbf d0,$006D52
  set_line_mode();                                           // 006D5A-006D6B
  op_addq_w(1, AbsW(ram::scroll_mode_step));                 // 006D6C addq.w #1,($FFB3BA).w
  }
}  // namespace camera
