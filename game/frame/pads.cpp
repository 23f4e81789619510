// Controller 1 with the 3-button protocol, the button layout, and the button
// sequence that is watched while the game is paused.
#include <initializer_list>

#include "frame_common.h"

VXM_ROUTINE(0x001240, pad_read_bus_held) {
  op_move_w(Imm(0x0100), AbsL(0xA11100));  // move.w #$100,($A11100).l
  do {
    op_btst(Imm(0), AbsL(0xA11100));  // btst #0,($A11100).l
  } while (br(CC_NE));  // bne.s: until the Z80 gives up its bus
  TR_BSR_S(0x001254, at::pad_read);  // bsr.s pad_read
  op_move_w(Imm(0), AbsL(0xA11100));  // move.w #0,($A11100).l
  TR_RTS();
}

VXM_ROUTINE(0x001260, pad_read) {
  op_lea(AbsW(ram::pad_held), 5);  // lea ($FFB070).w,a5
  op_lea(AbsL(0xA10003), 6);  // lea ($A10003).l,a6
  op_move_b(Imm(0), Ind(6));  // move.b #0,(a6): TH low
  op_nop();  // nop
  op_move_b(Ind(6), Dn(7));  // move.b (a6),d7
  op_lsl_b(2, 7);  // lsl.b #2,d7: Start to bit 7, A to bit 6
  op_move_b(Imm(0x40), Ind(6));  // move.b #$40,(a6): TH high
  op_andi_w(0xC0, Dn(7));  // andi.w #$C0,d7
  op_move_b(Ind(6), Dn(6));  // move.b (a6),d6
  op_andi_w(0x3F, Dn(6));  // andi.w #$3F,d6
  op_or_b(Dn(6), Dn(7));  // or.b d6,d7
  tr_set_b(tr_d(7), tr_logic<1>(~tr_d(7)));  // not.b d7: 1 = pressed
  tr_charge(tr_cyc_unary(SZ_B));
  op_move_w(Dn(7), Dn(5));  // move.w d7,d5: the raw byte
  op_andi_w(0x8F, Dn(7));  // andi.w #$8F,d7: Start and directions
  op_lea(AbsW(ram::button_layout), 4);  // lea ($FFB07B).w,a4
  // A, B and C set the bits the layout gives them.
  struct Button {
    uint32_t raw_bit;
    uint32_t layout_offset;
  };
  for (const Button& b : {Button{6, 0}, Button{4, 1}, Button{5, 2}}) {
    tr_btst<4>(b.raw_bit, tr_d(5));  // btst #n,d5
    tr_charge(CYC_SCC);
    bool up = br(CC_EQ);
    if (!up) {
      tr_set_b(tr_d(7), tr_logic<1>(tr_d(7) | glue_read8(tr_a(4) + b.layout_offset)));  // or.b k(a4),d7
      tr_charge(tr_cyc_alu(SZ_B, b.layout_offset ? EA_D16 : EA_IND));
    }
  }
  op_move_b(Ind(5), Dn(6));  // move.b (a5),d6: previous pad_held
  op_eor_b(Dn(7), Dn(6));  // eor.b d7,d6
  op_move_b(Dn(7), PostInc(5));  // move.b d7,(a5)+
  op_and_b(Dn(7), Dn(6));  // and.b d7,d6: newly pressed
  op_move_b(Dn(6), PostInc(5));  // move.b d6,(a5)+
  op_clr_b(Ind(5));  // clr.b (a5): controller 2 state
  op_clr_b(Disp(5, 1));  // clr.b 1(a5)
  TR_RTS();
}

VXM_ROUTINE(0x001116, pad_check_sequence) {
  op_lea(PcRel(0x0011EC), 0);  // lea PAUSE_SEQUENCE_TABLE(pc),a0
  op_lea(AbsW(ram::sequence_progress), 2);  // lea ($FFB1AA).w,a2
  op_move_b(Ind(2), Dn(1));  // move.b (a2),d1
  op_cmp_b(Disp(0, 4), Dn(1));  // cmp.b 4(a0),d1
  bool out_of_range = br(CC_GE);  // bge.s: progress past the sequence, start over
  if (!out_of_range) {
    op_move_b(AbsW(ram::pad_pressed), Dn(0));  // move.b ($FFB071).w,d0
    op_andi_b(0x0F, Dn(0));  // andi.b #$0F,d0
    bool no_direction = br(CC_EQ);
    if (no_direction) TR_RTS();
    op_move_b(AbsW(ram::pad_held), Dn(0));  // move.b ($FFB070).w,d0
    tr_set_b(tr_d(2), tr_logic<1>(glue_read8(tr_a(0) + 5 + (tr_d(1) & 0xFF))));  // move.b 5(a0,d1.w),d2
    tr_charge(tr_cyc_move(SZ_B, EA_D8X, EA_DN));
    op_and_b(Dn(2), Dn(0));  // and.b d2,d0
    op_cmp_b(Dn(2), Dn(0));  // cmp.b d2,d0
    bool wrong = br(CC_NE);
    if (!wrong) {
      op_addq_b(1, Ind(2));  // addq.b #1,(a2)
      op_move_b(Ind(2), Dn(1));  // move.b (a2),d1
      op_cmp_b(Disp(0, 4), Dn(1));  // cmp.b 4(a0),d1
      bool more = br(CC_LT);
      if (more) TR_RTS();
      op_movea_l(Ind(0), 1);  // movea.l (a0),a1
      TR_JSR_COMPUTED(0x00117A, tr_a(1), 0x00117C, tr_cyc_jsr(EA_IND));  // jsr (a1)
    }
  }
  op_clr_b(Ind(2));  // clr.b (a2)
  TR_RTS();
}

VXM_ROUTINE(0x005CB2, pad_apply_button_layout) {
  op_lea(PcRel(0x005E6A), 0);  // lea BUTTON_LAYOUT_TABLE(pc),a0
  op_lea(AbsW(ram::button_layout), 1);  // lea ($FFB07B).w,a1
  op_move_w(AbsW(ram::controls_option), Dn(0));  // move.w ($FFFB26).w,d0
  op_move_w(Dn(0), Dn(1));  // move.w d0,d1
  op_add_w(Dn(0), Dn(0));  // add.w d0,d0
  op_add_w(Dn(1), Dn(0));  // add.w d1,d0
  op_adda_w(Dn(0), 0);  // adda.w d0,a0
  for (int i = 0; i < 3; ++i) {  // move.b (a0)+,(a1)+
    glue_write8(tr_a(1), tr_logic<1>(glue_read8(tr_a(0))));
    tr_a(0) += 1;
    tr_a(1) += 1;
    tr_charge(tr_cyc_move(SZ_B, EA_POSTINC, EA_POSTINC));
  }
  TR_RTS();
}
