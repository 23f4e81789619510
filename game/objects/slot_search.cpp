// Free-slot searches: a counted downward walk with its preset entries, the
// address-bounded walks up and down, the collector of several free slots,
// and the carry exits they share. A slot is free while its type word is 0;
// none of them claims what it finds. Carry clear = found, carry set = none.
#include "library.h"

VXM_ROUTINE(0x01400C, obj_find_free_slot_top) {
  op_lea(AbsW(ram::last_slot), 2);  // 01400C lea ($DF80).w,a2
  TR_BRA(at::obj_find_free_slot_down);  // 014010 bra.s $014020
}

VXM_ROUTINE(0x014012, obj_find_free_slot_low) {
  op_moveq(7, 0);  // 014012 moveq #7,d0
  op_lea(AbsW(0xFFCB80), 2);  // 014014 lea ($CB80).w,a2
  TR_BRA(at::obj_find_free_slot_down);  // 014018 bra.s $014020
}

VXM_ROUTINE(0x01401A, obj_find_free_slot_high) {
  op_moveq(7, 0);  // 01401A moveq #7,d0
  op_lea(AbsW(0xFFDF00), 2);  // 01401C lea ($DF00).w,a2
  TR_TAIL(at::obj_find_free_slot_down, 0);  // falls into obj_find_free_slot_down
}

VXM_ROUTINE(0x014020, obj_find_free_slot_down) {
  for (;;) {
    if (obj_search_outside_table(tr_a(2))) {
      tr_set_w(tr_d(0), 0xFFFF);  // the table's edge ends the walk as an exhausted count
      break;
    }
    op_tst_w(Ind(2));  // 014020 tst.w (a2)
    if (br(CC_EQ)) {  // 014022 beq.s $014032
      op_andi_ccr(0xEE);  // 014032 andi #$EE,ccr
      TR_RTS();  // 014036 rts
    }
    op_lea(Disp(2, -0x80), 2);  // 014024 lea -$80(a2),a2
    if (!op_dbf(0)) break;  // 014028 dbf d0,$014020
  }
  op_ori_ccr(0x11);  // 01402C ori #$11,ccr
  TR_RTS();  // 014030 rts
}

VXM_ROUTINE(0x0369B6, obj_find_free_effect_slot) {
  op_lea(AbsW(0xFFD800), 2);  // 0369B6 lea ($D800).w,a2
  op_move_l(Imm(0xFFFFE000), Dn(0));  // 0369BA move.l #$FFFFE000,d0
  TR_TAIL(at::obj_find_free_slot_in_range, 0);  // falls into obj_find_free_slot_in_range
}

VXM_ROUTINE(0x0369C0, obj_find_free_slot_in_range) {
  for (;;) {
    if (obj_search_outside_table(tr_a(2))) TR_TAIL(at::obj_return_carry_set, 0);
    op_tst_w(Ind(2));  // 0369C0 tst.w (a2)
    if (br(CC_EQ)) TR_TAIL(at::obj_return_carry_clear, 0);  // 0369C2 beq.s $0369D2
    op_lea(Disp(2, 0x80), 2);  // 0369C4 lea $80(a2),a2
    op_cmpa_l(Dn(0), 2);  // 0369C8 cmpa.l d0,a2
    if (!br(CC_LT)) break;  // 0369CA blt.s $0369C0
  }
  TR_TAIL(at::obj_return_carry_set, 0);  // falls into obj_return_carry_set
}

VXM_ROUTINE(0x0369CC, obj_return_carry_set) {
  op_ori_ccr(0x11);  // 0369CC ori #$11,ccr
  TR_RTS();  // 0369D0 rts
}

VXM_ROUTINE(0x0369D2, obj_return_carry_clear) {
  op_andi_ccr(0xEE);  // 0369D2 andi #$EE,ccr
  TR_RTS();  // 0369D6 rts
}

VXM_ROUTINE(0x0369D8, obj_find_free_general_slot) {
  op_lea(AbsW(ram::general_pool), 2);  // 0369D8 lea ($C100).w,a2
  op_move_l(Imm(0xFFFFD000), Dn(0));  // 0369DC move.l #$FFFFD000,d0
  TR_BRA(at::obj_find_free_slot_in_range);  // 0369E2 bra.s $0369C0
}

VXM_ROUTINE(0x0369E4, obj_find_free_effect_slot_down) {
  op_lea(AbsW(0xFFE000), 2);  // 0369E4 lea ($E000).w,a2
  op_move_l(Imm(0xFFFFD800), Dn(0));  // 0369E8 move.l #$FFFFD800,d0
  TR_TAIL(at::obj_find_free_slot_down_to, 0);  // falls into obj_find_free_slot_down_to
}

VXM_ROUTINE(0x0369EE, obj_find_free_slot_down_to) {
  op_move_l(An(2), Dn(1));  // 0369EE move.l a2,d1
  op_sub_l(Dn(0), Dn(1));  // 0369F0 sub.l d0,d1
  op_asr_l(7, 1);  // 0369F2 asr.l #7,d1
  op_subq_w(1, Dn(1));  // 0369F4 subq.w #1,d1
  for (;;) {
    op_lea(Disp(2, -0x80), 2);  // 0369F6 lea -$80(a2),a2
    if (static_cast<int32_t>(tr_a(2)) < static_cast<int32_t>(tr_d(0)) || obj_search_outside_table(tr_a(2))) {
      // An empty range (A2 = D0) or one reaching out of the table: none,
      // with A2 on the last slot the walk could examine.
      tr_a(2) += 0x80;
      tr_set_w(tr_d(1), 0xFFFF);
      break;
    }
    op_tst_w(Ind(2));  // 0369FA tst.w (a2)
    if (br(CC_EQ)) TR_TAIL(at::obj_return_carry_clear, 0);  // 0369FC beq.s $0369D2
    if (!op_dbf(1)) break;  // 0369FE dbf d1,$0369F6
  }
  TR_BRA(at::obj_return_carry_set);  // 036A02 bra.s $0369CC
}

VXM_ROUTINE(0x036A04, obj_collect_free_slots) {
  for (;;) {
    TR_JSR_L(0x036A04, at::obj_find_free_slot_in_range);  // 036A04 jsr ($0369C0).l
    if (br(CC_CS)) TR_RTS();  // 036A0A bcs.s $036A1A
    op_move_l(An(2), PostInc(4));  // 036A0C move.l a2,(a4)+
    op_subq_w(1, Dn(7));  // 036A0E subq.w #1,d7
    if (br(CC_MI)) TR_RTS();  // 036A10 bmi.s $036A1A
    op_lea(Disp(2, 0x80), 2);  // 036A12 lea $80(a2),a2
    op_cmpa_l(Dn(0), 2);  // 036A16 cmpa.l d0,a2
    if (!br(CC_LT)) break;  // 036A18 blt.s $036A04
  }
  TR_RTS();  // 036A1A rts
}
