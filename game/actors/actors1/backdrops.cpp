// Backdrop objects: the parallax object at seven eighths of the camera
// centre, and the follower that drifts against the object in slot 30.
#include "actors1_common.h"

namespace {
constexpr uint32_t ANCHOR = slot::address(30);  // $FFCF00
}

VXM_ROUTINE(0x012C3A, actor_backdrop_parallax) {
  op_tst_w(Fld(1, obj::state));                                   // 012C3A tst.w 2(a1)
  if (!br(CC_NE)) {                                               // 012C3E bne.s $012C60
    op_clr_w(Fld(1, obj::events));                                // 012C40 clr.w 38(a1)
    op_move_l(Imm(rom::BACKDROP_PARALLAX_ANIMATION), Fld(1, obj::anim_script));  // 012C44 move.l #$012C78,34(a1)
    op_clr_w(Fld(1, obj::anim_timer));                            // 012C4C clr.w 30(a1)
    op_clr_w(Fld(1, obj::anim_delay));                            // 012C50 clr.w 32(a1)
    op_move_l(Imm(0x00B00000), Fld(1, obj::y));                   // 012C54 move.l #$00B00000,10(a1)
    op_addq_w(1, Fld(1, obj::state));                             // 012C5C addq.w #1,2(a1)
  }
  op_move_l(AbsW(ram::camera_x), Dn(0));                          // 012C60 move.l ($B1D2).w,d0
  op_addi_l(0x00A00000, Dn(0));                                   // 012C64 addi.l #$00A00000,d0
  op_move_l(Dn(0), Dn(2));                                        // 012C6A move.l d0,d2
  op_asr_l(3, 2);                                                 // 012C6C asr.l #3,d2
  op_sub_l(Dn(2), Dn(0));                                         // 012C6E sub.l d2,d0
  op_move_l(Dn(0), Fld(1, obj::x));                               // 012C70 move.l d0,6(a1)
  TR_RTS();                                                       // 012C74 rts
}

VXM_ROUTINE(0x012C86, actor_clear_slot_cf00) {
  op_lea(AbsW(ANCHOR), 2);                                        // 012C86 lea ($CF00).w,a2
  TR_JSR_L(0x012C8A, at::obj_clear_slot_a2);                      // 012C8A jsr obj_clear_slot_a2
  TR_RTS();                                                       // 012C90 rts
}

VXM_ROUTINE(0x012C92, actor_backdrop_follower) {
  op_tst_w(AbsW(ANCHOR));                                         // 012C92 tst.w ($CF00).w
  if (!br(CC_NE)) TR_JMP_L(at::obj_clear_slot_a1);                // 012C96 bne.s $012C9E / 012C98 jmp obj_clear_slot_a1
  op_tst_w(Fld(1, obj::state));                                   // 012C9E tst.w 2(a1)
  if (!br(CC_NE)) {                                               // 012CA2 bne.s $012CC8
    op_clr_w(Fld(1, obj::events));                                // 012CA4 clr.w 38(a1)
    op_move_l(Imm(rom::BACKDROP_FOLLOWER_ANIMATION), Fld(1, obj::anim_script));  // 012CA8 move.l #$012CFA,34(a1)
    op_clr_w(Fld(1, obj::anim_timer));                            // 012CB0 clr.w 30(a1)
    op_clr_w(Fld(1, obj::anim_delay));                            // 012CB4 clr.w 32(a1)
    op_move_l(Imm(0x00500000), Fld(1, obj::y));                   // 012CB8 move.l #$00500000,10(a1)
    op_clr_w(Fld(1, obj::timer));                                 // 012CC0 clr.w 80(a1)
    op_addq_w(1, Fld(1, obj::state));                             // 012CC4 addq.w #1,2(a1)
  }
  op_addq_w(1, Fld(1, obj::timer));                               // 012CC8 addq.w #1,80(a1)
  op_cmpi_w(0x0C00, Fld(1, obj::timer));                          // 012CCC cmpi.w #$0C00,80(a1)
  if (!br(CC_LE)) op_move_w(Imm(0x0C00), Fld(1, obj::timer));     // 012CD2 ble.s $012CDA / 012CD4 move.w #$0C00,80(a1)
  op_move_l(AbsW(ANCHOR + obj::x.offset), Dn(0));                 // 012CDA move.l ($CF06).w,d0
  op_moveq(0, 1);                                                 // 012CDE moveq #0,d1
  op_move_w(Fld(1, obj::timer), Dn(1));                           // 012CE0 move.w 80(a1),d1
  op_swap(1);                                                     // 012CE4 swap d1
  op_lsr_l(5, 1);                                                 // 012CE6 lsr.l #5,d1
  op_sub_l(Dn(1), Dn(0));                                         // 012CE8 sub.l d1,d0
  op_addi_l(0x00400000, Dn(0));                                   // 012CEA addi.l #$00400000,d0
  op_move_l(Dn(0), Fld(1, obj::x));                               // 012CF0 move.l d0,6(a1)
  TR_RTS();                                                       // 012CF4 rts
}
