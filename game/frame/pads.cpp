// Controller 1 with the 3-button protocol, the button layout, and the button
// sequence that is watched while the game is paused.
#include "frame_common.h"

using namespace frame_ram;

VXM_ROUTINE(0x001240, pad_read_bus_held) {
  frame_z80_bus_request_wait();
  TR_JSR(0x001254, 0x001260, 0x001256, CYC_BSR);  // bsr.s pad_read
  glue_write16(0xA11100, tr_logic<2>(0));  // move.w #0,($A11100).l
  tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_ABSL));
  TR_RTS();
}

VXM_ROUTINE(0x001260, pad_read) {
  tr_a(5) = 0xFFFFB070;  // lea ($FFB070).w,a5
  tr_charge(tr_cyc_lea(EA_ABSW));
  tr_a(6) = 0xA10003;  // lea ($A10003).l,a6
  tr_charge(tr_cyc_lea(EA_ABSL));
  glue_write8(tr_a(6), tr_logic<1>(0));  // move.b #0,(a6): TH low
  tr_charge(tr_cyc_move(SZ_B, EA_IMM, EA_IND));
  tr_charge(CYC_QUICK);  // nop
  tr_set_b(tr_d(7), tr_logic<1>(glue_read8(tr_a(6))));  // move.b (a6),d7
  tr_charge(tr_cyc_move(SZ_B, EA_IND, EA_DN));
  tr_set_b(tr_d(7), tr_lsl<1>(tr_d(7), 2));  // lsl.b #2,d7: Start to bit 7, A to bit 6
  tr_charge(tr_cyc_shift_imm(SZ_B, 2));
  glue_write8(tr_a(6), tr_logic<1>(0x40));  // move.b #$40,(a6): TH high
  tr_charge(tr_cyc_move(SZ_B, EA_IMM, EA_IND));
  tr_set_w(tr_d(7), tr_logic<2>(tr_d(7) & 0xC0));  // andi.w #$C0,d7
  tr_charge(tr_cyc_imm(SZ_W));
  tr_set_b(tr_d(6), tr_logic<1>(glue_read8(tr_a(6))));  // move.b (a6),d6
  tr_charge(tr_cyc_move(SZ_B, EA_IND, EA_DN));
  tr_set_w(tr_d(6), tr_logic<2>(tr_d(6) & 0x3F));  // andi.w #$3F,d6
  tr_charge(tr_cyc_imm(SZ_W));
  tr_set_b(tr_d(7), tr_logic<1>(tr_d(7) | tr_d(6)));  // or.b d6,d7
  tr_charge(tr_cyc_alu(SZ_B, EA_DN));
  tr_set_b(tr_d(7), tr_logic<1>(~tr_d(7)));  // not.b d7: 1 = pressed
  tr_charge(tr_cyc_unary(SZ_B));
  tr_set_w(tr_d(5), tr_logic<2>(tr_d(7)));  // move.w d7,d5: the raw byte
  tr_charge(CYC_QUICK);
  tr_set_w(tr_d(7), tr_logic<2>(tr_d(7) & 0x8F));  // andi.w #$8F,d7: Start and directions
  tr_charge(tr_cyc_imm(SZ_W));
  tr_a(4) = 0xFFFFB07B;  // lea ($FFB07B).w,a4
  tr_charge(tr_cyc_lea(EA_ABSW));
  // A, B and C set the bits the layout gives them.
  struct Button {
    uint32_t raw_bit;
    uint32_t layout_offset;
  };
  for (const Button& b : {Button{6, 0}, Button{4, 1}, Button{5, 2}}) {
    tr_btst<4>(b.raw_bit, tr_d(5));  // btst #n,d5
    tr_charge(CYC_SCC);
    bool up = tr_cond(CC_EQ);
    tr_charge(CYC_BRANCH);
    if (!up) {
      tr_set_b(tr_d(7), tr_logic<1>(tr_d(7) | glue_read8(tr_a(4) + b.layout_offset)));  // or.b k(a4),d7
      tr_charge(tr_cyc_alu(SZ_B, b.layout_offset ? EA_D16 : EA_IND));
    }
  }
  tr_set_b(tr_d(6), tr_logic<1>(glue_read8(tr_a(5))));  // move.b (a5),d6: previous pad_held
  tr_charge(tr_cyc_move(SZ_B, EA_IND, EA_DN));
  tr_set_b(tr_d(6), tr_logic<1>(tr_d(6) ^ tr_d(7)));  // eor.b d7,d6
  tr_charge(tr_cyc_alu(SZ_B, EA_DN));
  glue_write8(tr_a(5), tr_logic<1>(tr_d(7)));  // move.b d7,(a5)+
  tr_a(5) += 1;
  tr_charge(tr_cyc_move(SZ_B, EA_DN, EA_POSTINC));
  tr_set_b(tr_d(6), tr_logic<1>(tr_d(6) & tr_d(7)));  // and.b d7,d6: newly pressed
  tr_charge(tr_cyc_alu(SZ_B, EA_DN));
  glue_write8(tr_a(5), tr_logic<1>(tr_d(6)));  // move.b d6,(a5)+
  tr_a(5) += 1;
  tr_charge(tr_cyc_move(SZ_B, EA_DN, EA_POSTINC));
  glue_write8(tr_a(5), tr_logic<1>(0));  // clr.b (a5): controller 2 state
  tr_charge(cyc_unary_mem(SZ_B, EA_IND));
  glue_write8(tr_a(5) + 1, tr_logic<1>(0));  // clr.b 1(a5)
  tr_charge(cyc_unary_mem(SZ_B, EA_D16));
  TR_RTS();
}

VXM_ROUTINE(0x001116, pad_check_sequence) {
  tr_a(0) = 0x0011EC;  // lea PAUSE_SEQUENCE_TABLE(pc),a0
  tr_charge(tr_cyc_lea(EA_PCD16));
  tr_a(2) = 0xFFFFB1AA;  // lea ($FFB1AA).w,a2
  tr_charge(tr_cyc_lea(EA_ABSW));
  tr_set_b(tr_d(1), tr_logic<1>(glue_read8(tr_a(2))));  // move.b (a2),d1
  tr_charge(tr_cyc_move(SZ_B, EA_IND, EA_DN));
  tr_cmp<1>(glue_read8(tr_a(0) + 4), tr_d(1));  // cmp.b 4(a0),d1
  tr_charge(tr_cyc_alu(SZ_B, EA_D16));
  bool out_of_range = tr_cond(CC_GE);  // bge.s: progress past the sequence, start over
  tr_charge(CYC_BRANCH);
  if (!out_of_range) {
    tr_set_b(tr_d(0), tr_logic<1>(glue_read8(PAD_PRESSED)));  // move.b ($FFB071).w,d0
    tr_charge(tr_cyc_move(SZ_B, EA_ABSW, EA_DN));
    tr_set_b(tr_d(0), tr_logic<1>(tr_d(0) & 0x0F));  // andi.b #$0F,d0
    tr_charge(tr_cyc_imm(SZ_B));
    bool no_direction = tr_cond(CC_EQ);
    tr_charge(CYC_BRANCH);
    if (no_direction) TR_RTS();
    tr_set_b(tr_d(0), tr_logic<1>(glue_read8(PAD_HELD)));  // move.b ($FFB070).w,d0
    tr_charge(tr_cyc_move(SZ_B, EA_ABSW, EA_DN));
    tr_set_b(tr_d(2), tr_logic<1>(glue_read8(tr_a(0) + 5 + (tr_d(1) & 0xFF))));  // move.b 5(a0,d1.w),d2
    tr_charge(tr_cyc_move(SZ_B, EA_D8X, EA_DN));
    tr_set_b(tr_d(0), tr_logic<1>(tr_d(0) & tr_d(2)));  // and.b d2,d0
    tr_charge(tr_cyc_alu(SZ_B, EA_DN));
    tr_cmp<1>(tr_d(2), tr_d(0));  // cmp.b d2,d0
    tr_charge(tr_cyc_alu(SZ_B, EA_DN));
    bool wrong = tr_cond(CC_NE);
    tr_charge(CYC_BRANCH);
    if (!wrong) {
      glue_write8(tr_a(2), tr_add<1>(1, glue_read8(tr_a(2))));  // addq.b #1,(a2)
      tr_charge(cyc_unary_mem(SZ_B, EA_IND));
      tr_set_b(tr_d(1), tr_logic<1>(glue_read8(tr_a(2))));  // move.b (a2),d1
      tr_charge(tr_cyc_move(SZ_B, EA_IND, EA_DN));
      tr_cmp<1>(glue_read8(tr_a(0) + 4), tr_d(1));  // cmp.b 4(a0),d1
      tr_charge(tr_cyc_alu(SZ_B, EA_D16));
      bool more = tr_cond(CC_LT);
      tr_charge(CYC_BRANCH);
      if (more) TR_RTS();
      tr_a(1) = glue_read32(tr_a(0));  // movea.l (a0),a1
      tr_charge(tr_cyc_move(SZ_L, EA_IND, EA_AN));
      TR_JSR_COMPUTED(0x00117A, tr_a(1), 0x00117C, tr_cyc_jsr(EA_IND));  // jsr (a1)
    }
  }
  glue_write8(tr_a(2), tr_logic<1>(0));  // clr.b (a2)
  tr_charge(cyc_unary_mem(SZ_B, EA_IND));
  TR_RTS();
}

VXM_ROUTINE(0x005CB2, pad_apply_button_layout) {
  tr_a(0) = 0x005E6A;  // lea BUTTON_LAYOUT_TABLE(pc),a0
  tr_charge(tr_cyc_lea(EA_PCD16));
  tr_a(1) = 0xFFFFB07B;  // lea ($FFB07B).w,a1
  tr_charge(tr_cyc_lea(EA_ABSW));
  tr_set_w(tr_d(0), tr_logic<2>(glue_read16(CONTROLS_OPTION)));  // move.w ($FFFB26).w,d0
  tr_charge(tr_cyc_move(SZ_W, EA_ABSW, EA_DN));
  tr_set_w(tr_d(1), tr_logic<2>(tr_d(0)));  // move.w d0,d1
  tr_charge(CYC_QUICK);
  tr_set_w(tr_d(0), tr_add<2>(tr_d(0), tr_d(0)));  // add.w d0,d0
  tr_charge(tr_cyc_alu(SZ_W, EA_DN));
  tr_set_w(tr_d(0), tr_add<2>(tr_d(1), tr_d(0)));  // add.w d1,d0
  tr_charge(tr_cyc_alu(SZ_W, EA_DN));
  tr_a(0) += tr_sx16(tr_d(0));  // adda.w d0,a0
  tr_charge(tr_cyc_adda(SZ_W, EA_DN));
  for (int i = 0; i < 3; ++i) {  // move.b (a0)+,(a1)+
    glue_write8(tr_a(1), tr_logic<1>(glue_read8(tr_a(0))));
    tr_a(0) += 1;
    tr_a(1) += 1;
    tr_charge(tr_cyc_move(SZ_B, EA_POSTINC, EA_POSTINC));
  }
  TR_RTS();
}
