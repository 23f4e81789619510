// Controller 1 with the 3-button protocol, the button layout, and the button
// sequence that is watched while the game is paused.
// Listing addresses marked ~ were counted from instruction lengths, not
// anchored on a known entry or call.
#include "frame_common.h"

VXM_ROUTINE(0x001240, pad_read_bus_held) {
  op_move_w(Imm(0x0100), AbsL(vdp::Z80_BUSREQ));  // 001240 move.w #$100,($A11100).l
  do {
    op_btst(Imm(0), AbsL(vdp::Z80_BUSREQ));  // 001248 btst #0,($A11100).l
  } while (br(CC_NE));                     // ~001250 bne $001248: until the Z80 gives up its bus (4 bytes to reach the call)
  TR_BSR_S(0x001254, at::pad_read);        // 001254 bsr.s pad_read
  op_move_w(Imm(0), AbsL(vdp::Z80_BUSREQ));  // 001256 move.w #0,($A11100).l
  TR_RTS();                                // 00125E rts
}

VXM_ROUTINE(0x001260, pad_read) {
  op_lea(AbsW(ram::pad_held), 5);          // 001260 lea ($FFB070).w,a5
  op_lea(AbsL(0xA10003), 6);               // 001264 lea ($A10003).l,a6
  op_move_b(Imm(0), Ind(6));               // 00126A move.b #0,(a6): TH low
  op_nop();                                // 00126E nop
  op_move_b(Ind(6), Dn(7));                // 001270 move.b (a6),d7
  op_lsl_b(2, 7);                          // 001272 lsl.b #2,d7: Start to bit 7, A to bit 6
  op_move_b(Imm(0x40), Ind(6));            // 001274 move.b #$40,(a6): TH high
  op_andi_w(0xC0, Dn(7));                  // 001278 andi.w #$C0,d7
  op_move_b(Ind(6), Dn(6));                // 00127C move.b (a6),d6
  op_andi_w(0x3F, Dn(6));                  // 00127E andi.w #$3F,d6
  op_or_b(Dn(6), Dn(7));                   // 001282 or.b d6,d7
  op_not_b(Dn(7));                         // 001284 not.b d7: 1 = pressed
  op_move_w(Dn(7), Dn(5));                 // 001286 move.w d7,d5: the raw byte
  op_andi_w(0x8F, Dn(7));                  // 001288 andi.w #$8F,d7: Start and directions
  op_lea(AbsW(ram::button_layout), 4);     // 00128C lea ($FFB07B).w,a4
  // A, B and C set the bits the layout gives them.
  op_btst(Imm(6), Dn(5));                  // 001290 btst #6,d5: A
  if (!br(CC_EQ)) {                        // 001294 beq.s $001298
    op_or_b(Ind(4), Dn(7));                // 001296 or.b (a4),d7
  }
  op_btst(Imm(4), Dn(5));                  // 001298 btst #4,d5: B
  if (!br(CC_EQ)) {                        // 00129C beq.s $0012A2
    op_or_b(Disp(4, 1), Dn(7));            // 00129E or.b 1(a4),d7
  }
  op_btst(Imm(5), Dn(5));                  // 0012A2 btst #5,d5: C
  if (!br(CC_EQ)) {                        // 0012A6 beq.s $0012AC
    op_or_b(Disp(4, 2), Dn(7));            // 0012A8 or.b 2(a4),d7
  }
  op_move_b(Ind(5), Dn(6));                // 0012AC move.b (a5),d6: previous pad_held
  op_eor_b(Dn(7), Dn(6));                  // 0012AE eor.b d7,d6
  op_move_b(Dn(7), PostInc(5));            // 0012B0 move.b d7,(a5)+
  op_and_b(Dn(7), Dn(6));                  // 0012B2 and.b d7,d6: newly pressed
  op_move_b(Dn(6), PostInc(5));            // 0012B4 move.b d6,(a5)+
  op_clr_b(Ind(5));                        // 0012B6 clr.b (a5): controller 2 state
  op_clr_b(Disp(5, 1));                    // 0012B8 clr.b 1(a5)
  TR_RTS();                                // 0012BC rts
}

// The routine is 48 bytes longer than these instructions between the first
// compare and the call at $00117A, so the addresses between are not pinned.
VXM_ROUTINE(0x001116, pad_check_sequence) {
  op_lea(PcRel(0x0011EC), 0);              // 001116 lea $0011EC(pc),a0
  op_lea(AbsW(ram::sequence_progress), 2); // 00111A lea ($FFB1AA).w,a2
  op_move_b(Ind(2), Dn(1));                // 00111E move.b (a2),d1
  op_cmp_b(Disp(0, 4), Dn(1));             // 001120 cmp.b 4(a0),d1
  bool out_of_range = br(CC_GE);           // 001124 bge.s $00117C: past the sequence, start over
  if (!out_of_range) {
    op_move_b(AbsW(ram::pad_pressed), Dn(0));  // ~001126 move.b ($FFB071).w,d0
    op_andi_b(0x0F, Dn(0));                // ~00112A andi.b #$0F,d0
    bool no_direction = br(CC_EQ);         // ~00112E beq.s rts
    if (no_direction) TR_RTS();
    op_move_b(AbsW(ram::pad_held), Dn(0)); // ~001130 move.b ($FFB070).w,d0
    // The progress byte indexes as 0-255 whatever D1's upper bits hold; no
    // one 68000 form reads so, and the instruction that clears them is not
    // pinned, so this read stays long-hand.
    tr_set_b(tr_d(2), tr_logic<1>(glue_read8(tr_a(0) + 5 + (tr_d(1) & 0xFF))));  // ~001134 move.b 5(a0,d1.w),d2
    tr_charge(tr_cyc_move(SZ_B, EA_D8X, EA_DN));
    op_and_b(Dn(2), Dn(0));                // ~001138 and.b d2,d0
    op_cmp_b(Dn(2), Dn(0));                // ~00113A cmp.b d2,d0
    bool wrong = br(CC_NE);                // ~00113C bne.s $00117C
    if (!wrong) {
      op_addq_b(1, Ind(2));                // ~00113E addq.b #1,(a2)
      op_move_b(Ind(2), Dn(1));            // ~001140 move.b (a2),d1
      op_cmp_b(Disp(0, 4), Dn(1));         // ~001142 cmp.b 4(a0),d1
      bool more = br(CC_LT);               // ~001146 blt.s rts
      if (more) TR_RTS();
      op_movea_l(Ind(0), 1);               // 001178 movea.l (a0),a1
      TR_JSR_COMPUTED(0x00117A, tr_a(1), 0x00117C, tr_cyc_jsr(EA_IND));  // 00117A jsr (a1)
    }
  }
  op_clr_b(Ind(2));                        // 00117C clr.b (a2)
  TR_RTS();                                // 00117E rts
}

VXM_ROUTINE(0x005CB2, pad_apply_button_layout) {
  op_lea(PcRel(0x005E6A), 0);              // 005CB2 lea $005E6A(pc),a0
  op_lea(AbsW(ram::button_layout), 1);     // 005CB6 lea ($FFB07B).w,a1
  op_move_w(AbsW(ram::controls_option), Dn(0));  // 005CBA move.w ($FFFB26).w,d0
  op_move_w(Dn(0), Dn(1));                 // 005CBE move.w d0,d1
  op_add_w(Dn(0), Dn(0));                  // 005CC0 add.w d0,d0
  op_add_w(Dn(1), Dn(0));                  // 005CC2 add.w d1,d0
  op_adda_w(Dn(0), 0);                     // 005CC4 adda.w d0,a0
  op_move_b(PostInc(0), PostInc(1));       // 005CC6 move.b (a0)+,(a1)+
  op_move_b(PostInc(0), PostInc(1));       // 005CC8 move.b (a0)+,(a1)+
  op_move_b(PostInc(0), PostInc(1));       // 005CCA move.b (a0)+,(a1)+
  TR_RTS();                                // 005CCC rts
}
