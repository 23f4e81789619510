// The debris emitter: on the frames the caller's mask lets through, one
// object of the caller's type at its position plus an offset and a random
// spread, in the upper free slots, or failing those in slots 27-13.
#include "library.h"

VXM_ROUTINE(0x01D952, obj_spawn_debris347_at_origin) {
  op_move_w(An(3), PreDec(7));  // 01D952 move.w a3,-(a7)
  op_movea_w(Imm(347), 3);  // 01D954 movea.w #347,a3
  TR_BSR_S(0x01D958, at::obj_spawn_debris_at_origin);  // 01D958 bsr.s $01D982
  op_movea_w(PostInc(7), 3);  // 01D95A movea.w (a7)+,a3
  TR_RTS();  // 01D95C rts
}

VXM_ROUTINE(0x01D95E, obj_spawn_debris347) {
  op_move_w(An(3), PreDec(7));  // 01D95E move.w a3,-(a7)
  op_movea_w(Imm(347), 3);  // 01D960 movea.w #347,a3
  TR_BSR_S(0x01D964, at::obj_spawn_debris);  // 01D964 bsr.s $01D986
  op_movea_w(PostInc(7), 3);  // 01D966 movea.w (a7)+,a3
  TR_RTS();  // 01D968 rts
}

VXM_ROUTINE(0x01D96A, obj_spawn_debris312_at_origin) {
  op_move_w(An(3), PreDec(7));  // 01D96A move.w a3,-(a7)
  op_movea_w(Imm(312), 3);  // 01D96C movea.w #312,a3
  TR_BSR_S(0x01D970, at::obj_spawn_debris_at_origin);  // 01D970 bsr.s $01D982
  op_movea_w(PostInc(7), 3);  // 01D972 movea.w (a7)+,a3
  TR_RTS();  // 01D974 rts
}

VXM_ROUTINE(0x01D976, obj_spawn_debris312) {
  op_move_w(An(3), PreDec(7));  // 01D976 move.w a3,-(a7)
  op_movea_w(Imm(312), 3);  // 01D978 movea.w #312,a3
  TR_BSR_S(0x01D97C, at::obj_spawn_debris);  // 01D97C bsr.s $01D986
  op_movea_w(PostInc(7), 3);  // 01D97E movea.w (a7)+,a3
  TR_RTS();  // 01D980 rts
}

VXM_ROUTINE(0x01D982, obj_spawn_debris_at_origin) {
  op_clr_w(Dn(2));  // 01D982 clr.w d2
  op_clr_w(Dn(3));  // 01D984 clr.w d3
  TR_TAIL(at::obj_spawn_debris, 0);  // falls into obj_spawn_debris
}

VXM_ROUTINE(0x01D986, obj_spawn_debris) {
  op_and_w(AbsL(ram::frame_counter), Dn(0));  // 01D986 and.w ($FFB000).l,d0
  if (br(CC_NE)) TR_TAIL(at::obj_debris_return, 0);  // 01D98C bne.s $01D9F0
  op_moveq(30, 0);  // 01D98E moveq #30,d0
  op_lea(AbsW(slot::address(63)), 2);  // 01D990 lea ($DF80).w,a2
  TR_JSR_L(0x01D994, at::obj_find_free_slot_down);  // 01D994 jsr ($014020).l
  if (br(CC_CC)) TR_TAIL(at::obj_place_debris, 0);  // 01D99A bcc.s $01D9AA
  op_moveq(14, 0);  // 01D99C moveq #14,d0
  op_lea(AbsW(slot::address(27)), 2);  // 01D99E lea ($CD80).w,a2
  TR_JSR_L(0x01D9A2, at::obj_find_free_slot_down);  // 01D9A2 jsr ($014020).l
  if (br(CC_CS)) TR_TAIL(at::obj_debris_return, 0);  // 01D9A8 bcs.s $01D9F0
  TR_TAIL(at::obj_place_debris, 0);  // falls into obj_place_debris
}

VXM_ROUTINE(0x01D9AA, obj_place_debris) {
  TR_JSR_L(0x01D9AA, at::obj_clear_slot_a2);  // 01D9AA jsr ($0116B0).l
  op_move_w(An(3), Disp(2, 0));  // 01D9B0 move.w a3,0(a2)
  op_move_w(Fld(1, obj::x), Fld(2, obj::x));  // 01D9B4 move.w 6(a1),6(a2)
  op_move_w(Fld(1, obj::y), Fld(2, obj::y));  // 01D9BA move.w 10(a1),10(a2)
  op_add_w(Dn(2), Fld(2, obj::x));  // 01D9C0 add.w d2,6(a2)
  op_add_w(Dn(3), Fld(2, obj::y));  // 01D9C4 add.w d3,10(a2)
  op_move_l(Dn(4), Fld(2, obj::x_vel));  // 01D9C8 move.l d4,14(a2)
  op_move_l(Dn(5), Fld(2, obj::y_vel));  // 01D9CC move.l d5,18(a2)
  TR_JSR_L(0x01D9D0, at::util_next_random);  // 01D9D0 jsr ($000BAC).l
  op_move_w(AbsW(ram::random_value), Dn(0));  // 01D9D6 move.w ($B05E).w,d0
  op_and_w(Dn(6), Dn(0));  // 01D9DA and.w d6,d0
  op_lsr_w(1, 6);  // 01D9DC lsr.w #1,d6
  op_sub_w(Dn(6), Dn(0));  // 01D9DE sub.w d6,d0
  op_add_w(Dn(0), Fld(2, obj::x));  // 01D9E0 add.w d0,6(a2)
  op_move_w(AbsW(ram::random_value), Dn(0));  // 01D9E4 move.w ($B05E).w,d0
  op_lsr_w(5, 0);  // 01D9E8 lsr.w #5,d0
  op_and_w(Dn(7), Dn(0));  // 01D9EA and.w d7,d0
  op_sub_w(Dn(0), Fld(2, obj::y));  // 01D9EC sub.w d0,10(a2)
  TR_TAIL(at::obj_debris_return, 0);  // falls into obj_debris_return
}

VXM_ROUTINE(0x01D9F0, obj_debris_return) {
  TR_RTS();  // 01D9F0 rts
}
