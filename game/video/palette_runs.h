// Shared instruction forms of the palette script handlers: the delay count
// before a step and the byte run (count, PALETTE_TABLE offset, destination).
#pragma once
#include "game/video/video_common.h"

// tst.w 10(a0) / beq.s step / subq.w #1,10(a0) / (rts): true while the
// record still waits; the caller returns.
inline bool pal_count_down_delay() {
  op_tst_w(Disp(0, palette_script::delay_timer));
  if (br(CC_EQ)) return false;
  op_subq_w(1, Disp(0, palette_script::delay_timer));
  return true;
}

// moveq #0,d1 / move.b (a1)+,d1 / lsl.w #8,d1 / move.b (a1)+,d1 /
// lea PALETTE_TABLE,a2 / adda.l d1,a2 / moveq #0,d1 / move.b (a1)+,d1 /
// lea ($FFF680).w,a3 / adda.w d1,a3: A2 = the run's table colours, A3 its
// place in palette_buffer.
inline void pal_byte_run_pointers() {
  op_moveq(0, 1);
  op_move_b(PostInc(1), Dn(1));
  op_lsl_w(8, 1);
  op_move_b(PostInc(1), Dn(1));
  op_lea(AbsL(rom::PALETTE_TABLE), 2);
  op_adda_l(Dn(1), 2);
  op_moveq(0, 1);
  op_move_b(PostInc(1), Dn(1));
  op_lea(AbsW(ram::palette_buffer), 3);
  op_adda_w(Dn(1), 3);
}

// The pointers above, then move.w (a2)+,(a3)+ / dbf d0: D0 + 1 colours.
inline void pal_copy_byte_run() {
  pal_byte_run_pointers();
  do {
    op_move_w(PostInc(2), PostInc(3));
  } while (op_dbf(0));
}
