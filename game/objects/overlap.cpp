// Overlap tests and player comparisons. Boxes stand on the object's y and
// reach box_h above it and box_w to each side, edges included; carry clear
// is a hit. The touch tests shift the player's box down by its box_dy and
// miss while the player is destroyed.
#include "library.h"

VXM_ROUTINE(0x0131C0, obj_touch_player) {
  op_tst_w(AbsW(player_field(obj::hp)));  // 0131C0 tst.w ($C040).w
  if (br(CC_MI)) goto miss;  // 0131C4 bmi.s $013218
  op_move_w(Fld(1, obj::x), Dn(0));  // 0131C6 move.w 6(a1),d0
  op_subq_w(8, Dn(0));  // 0131CA subq.w #8,d0
  op_move_w(AbsW(player_field(obj::x)), Dn(1));  // 0131CC move.w ($C006).w,d1
  op_add_w(AbsW(player_field(obj::box_w)), Dn(1));  // 0131D0 add.w ($C036).w,d1
  op_cmp_w(Dn(1), Dn(0));  // 0131D4 cmp.w d1,d0
  if (br(CC_GT)) goto miss;  // 0131D6 bgt.s $013218
  op_move_w(Fld(1, obj::x), Dn(0));  // 0131D8 move.w 6(a1),d0
  op_addq_w(8, Dn(0));  // 0131DC addq.w #8,d0
  op_move_w(AbsW(player_field(obj::x)), Dn(1));  // 0131DE move.w ($C006).w,d1
  op_sub_w(AbsW(player_field(obj::box_w)), Dn(1));  // 0131E2 sub.w ($C036).w,d1
  op_cmp_w(Dn(1), Dn(0));  // 0131E6 cmp.w d1,d0
  if (br(CC_LT)) goto miss;  // 0131E8 blt.s $013218
  op_move_w(Fld(1, obj::y), Dn(0));  // 0131EA move.w 10(a1),d0
  op_subi_w(16, Dn(0));  // 0131EE subi.w #16,d0
  op_move_w(AbsW(player_field(obj::y)), Dn(1));  // 0131F2 move.w ($C00A).w,d1
  op_add_w(AbsW(player_field(obj::box_dy)), Dn(1));  // 0131F6 add.w ($C078).w,d1
  op_cmp_w(Dn(1), Dn(0));  // 0131FA cmp.w d1,d0
  if (br(CC_GT)) goto miss;  // 0131FC bgt.s $013218
  op_move_w(Fld(1, obj::y), Dn(0));  // 0131FE move.w 10(a1),d0
  op_move_w(AbsW(player_field(obj::y)), Dn(1));  // 013202 move.w ($C00A).w,d1
  op_add_w(AbsW(player_field(obj::box_dy)), Dn(1));  // 013206 add.w ($C078).w,d1
  op_sub_w(AbsW(player_field(obj::box_h)), Dn(1));  // 01320A sub.w ($C038).w,d1
  op_cmp_w(Dn(1), Dn(0));  // 01320E cmp.w d1,d0
  if (br(CC_LT)) goto miss;  // 013210 blt.s $013218
  op_andi_ccr(0xEE);  // 013212 andi #$EE,ccr
  TR_RTS();  // 013216 rts
miss:
  op_ori_ccr(0x11);  // 013218 ori #$11,ccr
  TR_RTS();  // 01321C rts
}

VXM_ROUTINE(0x013226, obj_touch_player_box) {
  op_tst_w(AbsW(player_field(obj::hp)));  // 013226 tst.w ($C040).w
  if (br(CC_MI)) goto miss;  // 01322A bmi.s $013282
  op_move_w(Fld(1, obj::x), Dn(0));  // 01322C move.w 6(a1),d0
  op_sub_w(Fld(1, obj::box_w), Dn(0));  // 013230 sub.w 54(a1),d0
  op_move_w(AbsW(player_field(obj::x)), Dn(1));  // 013234 move.w ($C006).w,d1
  op_add_w(AbsW(player_field(obj::box_w)), Dn(1));  // 013238 add.w ($C036).w,d1
  op_cmp_w(Dn(1), Dn(0));  // 01323C cmp.w d1,d0
  if (br(CC_GT)) goto miss;  // 01323E bgt.s $013282
  op_move_w(Fld(1, obj::x), Dn(0));  // 013240 move.w 6(a1),d0
  op_add_w(Fld(1, obj::box_w), Dn(0));  // 013244 add.w 54(a1),d0
  op_move_w(AbsW(player_field(obj::x)), Dn(1));  // 013248 move.w ($C006).w,d1
  op_sub_w(AbsW(player_field(obj::box_w)), Dn(1));  // 01324C sub.w ($C036).w,d1
  op_cmp_w(Dn(1), Dn(0));  // 013250 cmp.w d1,d0
  if (br(CC_LT)) goto miss;  // 013252 blt.s $013282
  op_move_w(Fld(1, obj::y), Dn(0));  // 013254 move.w 10(a1),d0
  op_sub_w(Fld(1, obj::box_h), Dn(0));  // 013258 sub.w 56(a1),d0
  op_move_w(AbsW(player_field(obj::y)), Dn(1));  // 01325C move.w ($C00A).w,d1
  op_add_w(AbsW(player_field(obj::box_dy)), Dn(1));  // 013260 add.w ($C078).w,d1
  op_cmp_w(Dn(1), Dn(0));  // 013264 cmp.w d1,d0
  if (br(CC_GT)) goto miss;  // 013266 bgt.s $013282
  op_move_w(Fld(1, obj::y), Dn(0));  // 013268 move.w 10(a1),d0
  op_move_w(AbsW(player_field(obj::y)), Dn(1));  // 01326C move.w ($C00A).w,d1
  op_add_w(AbsW(player_field(obj::box_dy)), Dn(1));  // 013270 add.w ($C078).w,d1
  op_sub_w(AbsW(player_field(obj::box_h)), Dn(1));  // 013274 sub.w ($C038).w,d1
  op_cmp_w(Dn(1), Dn(0));  // 013278 cmp.w d1,d0
  if (br(CC_LT)) goto miss;  // 01327A blt.s $013282
  op_andi_ccr(0xEE);  // 01327C andi #$EE,ccr
  TR_RTS();  // 013280 rts
miss:
  op_ori_ccr(0x11);  // 013282 ori #$11,ccr
  TR_RTS();  // 013286 rts
}

VXM_ROUTINE(0x03695E, obj_facing_player_test) {
  op_moveq(0, 0);  // 03695E moveq #0,d0
  op_move_b(Fld(1, obj::facing), Dn(1));  // 036960 move.b 26(a1),d1
  op_andi_b(1, Dn(1));  // 036964 andi.b #1,d1
  op_or_b(Dn(1), Dn(0));  // 036968 or.b d1,d0
  op_move_b(AbsW(player_field(obj::facing)), Dn(1));  // 03696A move.b ($C01A).w,d1
  op_andi_b(1, Dn(1));  // 03696E andi.b #1,d1
  op_add_b(Dn(1), Dn(1));  // 036972 add.b d1,d1
  op_or_b(Dn(1), Dn(0));  // 036974 or.b d1,d0
  op_move_l(Fld(1, obj::x), Dn(1));  // 036976 move.l 6(a1),d1
  TR_TAIL(at::obj_x_vs_player, 0);  // falls into obj_x_vs_player
}

VXM_ROUTINE(0x03697A, obj_x_vs_player) {
  op_cmp_l(AbsW(player_field(obj::x)), Dn(1));  // 03697A cmp.l ($C006).w,d1
  if (br(CC_GE)) TR_RTS();  // 03697E bge.s $036984
  op_ori_b(4, Dn(0));  // 036980 ori.b #4,d0
  TR_RTS();  // 036984 rts
}

VXM_ROUTINE(0x036986, obj_compare_x_with_player) {
  op_move_l(Fld(1, obj::x), Dn(7));  // 036986 move.l 6(a1),d7
  op_cmp_l(AbsL(player_field(obj::x)), Dn(7));  // 03698A cmp.l ($FFC006).l,d7
  if (br(CC_MI)) TR_BRA(at::obj_return_carry_set);  // 036990 bmi.s $0369CC
  op_clr_w(Dn(7));  // 036992 clr.w d7
  op_andi_ccr(0xEE);  // 036994 andi #$EE,ccr
  TR_RTS();  // 036998 rts
}

VXM_ROUTINE(0x036A1C, obj_overlap_player) {
  op_move_w(AbsW(player_field(obj::x)), Dn(0));  // 036A1C move.w ($C006).w,d0
  op_add_w(AbsW(player_field(obj::box_w)), Dn(0));  // 036A20 add.w ($C036).w,d0
  op_move_w(Fld(1, obj::x), Dn(1));  // 036A24 move.w 6(a1),d1
  op_sub_w(Fld(1, obj::box_w), Dn(1));  // 036A28 sub.w 54(a1),d1
  op_cmp_w(Dn(1), Dn(0));  // 036A2C cmp.w d1,d0
  if (br(CC_LT)) TR_TAIL(at::obj_return_carry_set_b, 0);  // 036A2E blt.s $036A72
  op_move_w(AbsW(player_field(obj::x)), Dn(0));  // 036A30 move.w ($C006).w,d0
  op_sub_w(AbsW(player_field(obj::box_w)), Dn(0));  // 036A34 sub.w ($C036).w,d0
  op_move_w(Fld(1, obj::x), Dn(1));  // 036A38 move.w 6(a1),d1
  op_add_w(Fld(1, obj::box_w), Dn(1));  // 036A3C add.w 54(a1),d1
  op_cmp_w(Dn(1), Dn(0));  // 036A40 cmp.w d1,d0
  if (br(CC_GT)) TR_TAIL(at::obj_return_carry_set_b, 0);  // 036A42 bgt.s $036A72
  op_move_w(AbsW(player_field(obj::y)), Dn(2));  // 036A44 move.w ($C00A).w,d2
  op_move_w(Fld(1, obj::y), Dn(3));  // 036A48 move.w 10(a1),d3
  op_sub_w(Fld(1, obj::box_h), Dn(3));  // 036A4C sub.w 56(a1),d3
  op_cmp_w(Dn(3), Dn(2));  // 036A50 cmp.w d3,d2
  if (br(CC_LT)) TR_TAIL(at::obj_return_carry_set_b, 0);  // 036A52 blt.s $036A72
  op_move_w(AbsW(player_field(obj::y)), Dn(2));  // 036A54 move.w ($C00A).w,d2
  op_sub_w(AbsW(player_field(obj::box_h)), Dn(2));  // 036A58 sub.w ($C038).w,d2
  op_move_w(Fld(1, obj::y), Dn(3));  // 036A5C move.w 10(a1),d3
  op_cmp_w(Dn(3), Dn(2));  // 036A60 cmp.w d3,d2
  if (br(CC_GT)) TR_TAIL(at::obj_return_carry_set_b, 0);  // 036A62 bgt.s $036A72
  op_andi_ccr(0xEE);  // 036A64 andi #$EE,ccr
  TR_RTS();  // 036A68 rts
}

VXM_ROUTINE(0x036A72, obj_return_carry_set_b) {
  op_ori_ccr(0x11);  // 036A72 ori #$11,ccr
  TR_RTS();  // 036A76 rts
}

VXM_ROUTINE(0x036A78, obj_overlap_object) {
  op_move_w(Fld(1, obj::box_w), Dn(1));  // 036A78 move.w 54(a1),d1
  op_add_w(Fld(2, obj::box_w), Dn(1));  // 036A7C add.w 54(a2),d1
  op_move_w(Dn(1), Dn(2));  // 036A80 move.w d1,d2
  op_add_w(Dn(1), Dn(1));  // 036A82 add.w d1,d1
  op_add_w(Fld(1, obj::x), Dn(2));  // 036A84 add.w 6(a1),d2
  op_sub_w(Fld(2, obj::x), Dn(2));  // 036A88 sub.w 6(a2),d2
  op_cmp_w(Dn(2), Dn(1));  // 036A8C cmp.w d2,d1
  if (br(CC_CS)) TR_TAIL(at::obj_return_carry_set_b, 0);  // 036A8E bcs.s $036A72
  op_move_w(Fld(1, obj::box_h), Dn(1));  // 036A90 move.w 56(a1),d1
  op_add_w(Fld(2, obj::box_h), Dn(1));  // 036A94 add.w 56(a2),d1
  op_move_w(Fld(1, obj::y), Dn(2));  // 036A98 move.w 10(a1),d2
  op_sub_w(Fld(2, obj::y), Dn(2));  // 036A9C sub.w 10(a2),d2
  op_add_w(Fld(2, obj::box_h), Dn(2));  // 036AA0 add.w 56(a2),d2
  op_cmp_w(Dn(2), Dn(1));  // 036AA4 cmp.w d2,d1
  if (br(CC_CS)) TR_TAIL(at::obj_return_carry_set_b, 0);  // 036AA6 bcs.s $036A72
  TR_RTS();  // 036AA8 rts
}
