// Partial slot release for the short-lived effects, the eight-slot release
// and the palette target clear.
#include "actors1_common.h"

// Clears only what running and drawing the slot need; substate, facing,
// hidden, box, hit points and the rest keep their values.
VXM_ROUTINE(0x013F60, actor_release_slot) {
  op_clr_w(Ind(1));                          // 013F60 clr.w (a1)
  op_clr_w(Fld(1, obj::state));              // 013F62 clr.w 2(a1)
  op_clr_w(Fld(1, obj::events));             // 013F66 clr.w 38(a1)
  op_clr_w(Fld(1, obj::frame));              // 013F6A clr.w 22(a1)
  op_clr_l(Fld(1, obj::anim_script));        // 013F6E clr.l 34(a1)
  op_clr_w(Fld(1, obj::anim_timer));         // 013F72 clr.w 30(a1)
  op_clr_l(Fld(1, obj::x));                  // 013F76 clr.l 6(a1)
  op_clr_l(Fld(1, obj::y));                  // 013F7A clr.l 10(a1)
  op_clr_l(Fld(1, obj::x_vel));              // 013F7E clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));              // 013F82 clr.l 18(a1)
  op_clr_w(Fld(1, obj::timer));              // 013F86 clr.w 80(a1)
  op_clr_b(Fld(1, obj::priority));           // 013F8A clr.b 24(a1)
  TR_RTS();                                  // 013F8E rts
}

VXM_ROUTINE(0x0144CA, actor_release_8_slots_down) {
  op_move_w(Imm(7), Dn(0));                           // 0144CA move.w #7,d0
  do {
    TR_BSR_W(0x0144CE, at::actor_release_slot);       // 0144CE bsr.w actor_release_slot
    op_suba_w(Imm(128), 1);                           // 0144D2 suba.w #128,a1
  } while (op_dbf(0));                                // 0144D6 dbf d0,$0144CE
  TR_RTS();                                           // 0144DA rts
}

VXM_ROUTINE(0x0136A2, actor_clear_palette_target) {
  op_lea(AbsW(ram::palette_target), 0);      // 0136A2 lea ($F2C0).w,a0
  op_move_w(Imm(63), Dn(0));                 // 0136A6 move.w #63,d0
  do {
    op_clr_w(PostInc(0));                    // 0136AA clr.w (a0)+
  } while (op_dbf(0));                       // 0136AC dbf d0,$0136AA
  TR_RTS();                                  // 0136B0 rts
}
