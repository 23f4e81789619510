// Reflections about the mirror line and the tally's particle emitters. A
// reflection takes its source's display fields each frame, with the y
// mirrored about mirror_line_y and the vertical flip complemented.
#include "library.h"

VXM_ROUTINE(0x0111B8, obj_emit_type365) {
  op_move_w(Imm(1), Dn(0));  // 0111B8 move.w #1,d0
  op_move_w(Imm(0xFFF8), Dn(2));  // 0111BC move.w #-8,d2
  op_move_w(Imm(16), Dn(3));  // 0111C0 move.w #16,d3
  op_move_l(Imm(0xFFFE0000), Dn(4));  // 0111C4 move.l #$FFFE0000,d4
  op_move_l(Imm(0x00008000), Dn(5));  // 0111CA move.l #$00008000,d5
  op_move_w(Imm(15), Dn(6));  // 0111D0 move.w #15,d6
  op_move_w(Imm(3), Dn(7));  // 0111D4 move.w #3,d7
  op_movea_w(Imm(365), 3);  // 0111D8 movea.w #365,a3
  TR_JMP_L(at::obj_spawn_debris);  // 0111DC jmp ($01D986).l
}

VXM_ROUTINE(0x0111E2, obj_emit_type366) {
  op_move_w(Imm(3), Dn(0));  // 0111E2 move.w #3,d0
  op_clr_w(Dn(2));  // 0111E6 clr.w d2
  op_move_w(Imm(0xFFF4), Dn(3));  // 0111E8 move.w #-12,d3
  op_move_l(Imm(0xFFFF0000), Dn(4));  // 0111EC move.l #$FFFF0000,d4
  op_moveq(0, 5);  // 0111F2 moveq #0,d5
  op_move_w(Imm(31), Dn(6));  // 0111F4 move.w #31,d6
  op_move_w(Imm(3), Dn(7));  // 0111F8 move.w #3,d7
  op_movea_w(Imm(366), 3);  // 0111FC movea.w #366,a3
  TR_JMP_L(at::obj_spawn_debris);  // 011200 jmp ($01D986).l
}

VXM_ROUTINE(0x0112FC, obj_partner_routine) {
  op_clr_w(Fld(1, obj::events));  // 0112FC clr.w 38(a1)
  op_lea(AbsW(slot::address(33)), 2);  // 011300 lea ($D080).w,a2
  TR_JSR_L(0x011304, at::obj_clear_slot_a2);  // 011304 jsr ($0116B0).l
  op_move_w(Imm(0x0124), Disp(2, 0));  // 01130A move.w #$0124,0(a2)
  op_addq_w(1, Fld(1, obj::state));  // 011310 addq.w #1,2(a1)
  op_lea(AbsW(ram::object_table), 2);  // 011314 lea ($C000).w,a2
  op_movea_l(An(1), 3);  // 011318 movea.l a1,a3
  TR_BRA(at::obj_copy_parent_to_child);  // 01131A bra.s $01136A
}

VXM_ROUTINE(0x011324, obj_mirror_slots) {
  op_lea(AbsW(slot::address(31)), 2);  // 011324 lea ($CF80).w,a2
  op_lea(AbsW(slot::address(23)), 3);  // 011328 lea ($CB80).w,a3
  op_moveq(7, 1);  // 01132C moveq #7,d1
  do {
    op_tst_w(Disp(2, 0));  // 01132E tst.w 0(a2)
    if (br(CC_NE)) {  // 011332 bne.s $01133A
      TR_BSR_S(0x01133A, at::obj_make_mirror_image);  // 01133A bsr.s $011364
    } else {
      op_clr_w(Disp(3, 0));  // 011334 clr.w 0(a3)
      bra();  // 011338 bra.s $01133C
    }
    op_lea(Disp(2, -0x80), 2);  // 01133C lea -$80(a2),a2
    op_lea(Disp(3, -0x80), 3);  // 011340 lea -$80(a3),a3
  } while (op_dbf(1));  // 011344 dbf d1,$01132E
  op_lea(AbsW(ram::player_attack_slot), 2);  // 011348 lea ($D000).w,a2
  op_lea(AbsW(slot::address(34)), 3);  // 01134C lea ($D100).w,a3
  op_cmpi_w(9, Disp(2, 0));  // 011350 cmpi.w #9,0(a2)
  if (br(CC_EQ)) TR_TAIL(at::obj_make_mirror_image, 0);  // 011356 beq.s $011364
  op_clr_w(Disp(3, 0));  // 011358 clr.w 0(a3)
  TR_RTS();  // 01135C rts
}

VXM_ROUTINE(0x011364, obj_make_mirror_image) {
  op_move_w(Imm(1), Disp(3, 0));  // 011364 move.w #1,0(a3)
  TR_TAIL(at::obj_copy_parent_to_child, 0);  // falls into obj_copy_parent_to_child
}

VXM_ROUTINE(0x01136A, obj_copy_parent_to_child) {
  op_move_w(Fld(2, obj::x), Fld(3, obj::x));  // 01136A move.w 6(a2),6(a3)
  op_move_w(Fld(2, obj::y), Dn(0));  // 011370 move.w 10(a2),d0
  op_sub_w(AbsW(ram::mirror_line_y), Dn(0));  // 011374 sub.w ($B17C).w,d0
  op_neg_w(Dn(0));  // 011378 neg.w d0
  op_add_w(AbsW(ram::mirror_line_y), Dn(0));  // 01137A add.w ($B17C).w,d0
  op_move_w(Dn(0), Fld(3, obj::y));  // 01137E move.w d0,10(a3)
  op_move_w(Fld(2, obj::frame), Fld(3, obj::frame));  // 011382 move.w 22(a2),22(a3)
  op_move_b(Fld(2, obj::hidden), Fld(3, obj::hidden));  // 011388 move.b 28(a2),28(a3)
  op_move_b(Fld(2, obj::palette_override), Fld(3, obj::palette_override));  // 01138E move.b 25(a2),25(a3)
  op_move_b(Fld(2, obj::priority), Fld(3, obj::priority));  // 011394 move.b 24(a2),24(a3)
  op_move_b(Fld(2, obj::facing), Fld(3, obj::facing));  // 01139A move.b 26(a2),26(a3)
  op_move_b(Fld(2, obj::flip_v), Fld(3, obj::flip_v));  // 0113A0 move.b 27(a2),27(a3)
  op_not_b(Fld(3, obj::flip_v));  // 0113A6 not.b 27(a3)
  TR_RTS();  // 0113AA rts
}
