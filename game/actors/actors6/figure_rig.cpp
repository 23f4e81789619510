// The figure's part rig: six parts pinned to plane B's scroll position,
// fourteen parts given the step index of the rig mode's list and stepped,
// and the limb mover that steps a lead part and tells its caller when the
// step has finished.
#include "game/actors/actors6/figure_common.h"

using namespace figure_set;

VXM_ROUTINE(0x02973C, actor_figure_rig_mode0_02973c) {
  op_move_w(Imm(0), Dn(7));                                    // 02973C move.w #0,d7
  TR_BRA(at::actor_figure_rig_029754);                         // 029740 bra.w $029754
}

VXM_ROUTINE(0x029744, actor_figure_rig_mode1_029744) {
  op_move_w(Imm(1), Dn(7));                                    // 029744 move.w #1,d7
  TR_BRA(at::actor_figure_rig_029754);                         // 029748 bra.s $029754
}

VXM_ROUTINE(0x02974A, actor_figure_rig_mode2_02974a) {
  op_move_w(Imm(2), Dn(7));                                    // 02974A move.w #2,d7
  TR_BRA(at::actor_figure_rig_029754);                         // 02974E bra.s $029754
}

VXM_ROUTINE(0x029750, actor_figure_rig_mode5_029750) {
  op_move_w(Imm(5), Dn(7));                                    // 029750 move.w #5,d7
  TR_TAIL(at::actor_figure_rig_029754, 0);                     // runs into the rig
}

// The x offset is added to the scroll position and the y offset has it
// subtracted: the anchored parts follow the body as plane B moves.
VXM_ROUTINE(0x029754, actor_figure_rig_029754) {
  op_move_w(Imm(5), Dn(0));                                    // 029754 move.w #5,d0
  do {
    op_move_w(Dn(0), Dn(1));                                   // 029758 move.w d0,d1
    op_add_w(Dn(1), Dn(1));                                    // 02975A add.w d1,d1
    op_move_w(Dn(1), Dn(2));                                   // 02975C move.w d1,d2
    op_add_w(Dn(2), Dn(2));                                    // 02975E add.w d2,d2
    op_lea(AbsL(rom::FIGURE_ANCHOR_SLOTS), 2);                 // 029760 lea $0297B6,a2
    op_movea_l(Idx(2, tr_ext(2, false, 0)), 2);                // 029766 movea.l 0(a2,d2.w),a2
    op_move_w(AbsW(ram::plane_b_x), Dn(3));                    // 02976A move.w ($FFB1B8).w,d3
    op_move_w(AbsW(ram::plane_b_y), Dn(4));                    // 02976E move.w ($FFB1BC).w,d4
    op_lea(AbsL(rom::FIGURE_ANCHOR_X), 3);                     // 029772 lea $02979E,a3
    op_add_w(Idx(3, tr_ext(1, false, 0)), Dn(3));              // 029778 add.w 0(a3,d1.w),d3
    op_lea(AbsL(rom::FIGURE_ANCHOR_Y), 4);                     // 02977C lea $0297AA,a4
    op_move_w(Idx(4, tr_ext(1, false, 0)), Dn(5));             // 029782 move.w 0(a4,d1.w),d5
    op_sub_w(Dn(4), Dn(5));                                    // 029786 sub.w d4,d5
    op_move_w(Dn(3), Fld(2, obj::x));                          // 029788 move.w d3,6(a2)
    op_move_w(Dn(5), Fld(2, obj::y));                          // 02978C move.w d5,10(a2)
  } while (op_dbf(0));                                         // 029790 dbf d0,$029758
  TR_JSR_L(0x029794, at::actor_figure_step_parts_0297ce);      // 029794 jsr $0297CE
  TR_RTS();                                                    // 02979A rts
}

// Every stepped part gets its index from the mode's list before its step
// runs, so a mode change reaches all fourteen in the same frame.
VXM_ROUTINE(0x0297CE, actor_figure_step_parts_0297ce) {
  op_move_l(An(1), PreDec(7));                                 // 0297CE move.l a1,-(a7)
  op_move_w(Imm(13), Dn(0));                                   // 0297D0 move.w #13,d0
  do {
    op_move_w(Dn(0), Dn(1));                                   // 0297D4 move.w d0,d1
    op_add_w(Dn(1), Dn(1));                                    // 0297D6 add.w d1,d1
    op_add_w(Dn(1), Dn(1));                                    // 0297D8 add.w d1,d1
    op_lea(AbsL(rom::FIGURE_STEP_SLOTS), 4);                   // 0297DA lea $02981E,a4
    op_movea_l(Idx(4, tr_ext(1, false, 0)), 1);                // 0297E0 movea.l 0(a4,d1.w),a1
    op_lea(AbsL(rom::FIGURE_STEP_PARTNERS), 4);                // 0297E4 lea $029856,a4
    op_movea_l(Idx(4, tr_ext(1, false, 0)), 2);                // 0297EA movea.l 0(a4,d1.w),a2
    op_move_w(Dn(7), Dn(1));                                   // 0297EE move.w d7,d1
    op_add_w(Dn(1), Dn(1));                                    // 0297F0 add.w d1,d1
    op_add_w(Dn(1), Dn(1));                                    // 0297F2 add.w d1,d1
    op_lea(AbsL(rom::FIGURE_STEP_LISTS), 4);                   // 0297F4 lea $02988E,a4
    op_movea_l(Idx(4, tr_ext(1, false, 0)), 4);                // 0297FA movea.l 0(a4,d1.w),a4
    op_move_b(Idx(4, tr_ext(0, false, 0)), Fld(1, obj::step_routine));  // 0297FE move.b 0(a4,d0.w),98(a1)
    op_movem_store_l(0x0081, PreDec(7));                       // 029804 movem.l d0/d7,-(a7)
    TR_JSR_L(0x029808, at::actor_dispatch_byte98);             // 029808 jsr actor_dispatch_byte98
    op_movem_load_l(PostInc(7), 0x0081);                       // 02980E movem.l (a7)+,d0/d7
  } while (op_dbf(0));                                         // 029812 dbf d0,$0297D4
  op_movea_l(PostInc(7), 1);                                   // 029816 movea.l (a7)+,a1
  TR_RTS();                                                    // 029818 rts
}

// Z from the step routine says the step has finished: the controller's
// substate is set and the caller gets D0.w = 1.
VXM_ROUTINE(0x029284, actor_figure_move_limb_029284) {
  op_movem_store_l(0x0200, PreDec(7));                         // 029284 movem.l a1,-(a7)
  op_movea_l(An(4), 1);                                        // 029288 movea.l a4,a1
  op_move_b(Dn(1), Fld(4, obj::step_routine));                 // 02928A move.b d1,98(a4)
  op_move_b(Dn(1), Fld(2, obj::step_routine));                 // 02928E move.b d1,98(a2)
  op_move_b(Dn(1), Fld(3, obj::step_routine));                 // 029292 move.b d1,98(a3)
  TR_JSR_L(0x029296, at::actor_dispatch_byte98);               // 029296 jsr actor_dispatch_byte98
  op_movem_load_l(PostInc(7), 0x0200);                         // 02929C movem.l (a7)+,a1
  if (!br(CC_NE)) {                                            // 0292A0 bne.s $0292B4
    op_move_w(Imm(16), Fld(1, obj::substate));                 // 0292A2 move.w #16,4(a1)
    TR_JSR_L(0x0292A8, at::actor_figure_rig_mode2_02974a);     // 0292A8 jsr $02974A
    op_move_w(Imm(1), Dn(0));                                  // 0292AE move.w #1,d0
    TR_RTS();                                                  // 0292B2 rts
  }
  TR_JSR_L(0x0292B4, at::actor_figure_rig_mode2_02974a);       // 0292B4 jsr $02974A
  op_moveq(0, 0);                                              // 0292BA moveq #0,d0
  TR_RTS();                                                    // 0292BC rts
}
