// The options screen: difficulty (with the lives and continues it implies),
// button layout and sound test.
// Listing addresses marked ~ were counted from instruction lengths, not
// anchored: the frame part of options_screen lies after the screen's palette
// script (of unknown length) and is counted back from the handler table at
// $005B80; in the item handlers the Left and Right blocks do not fit the bytes
// between the entry and the next anchor as written, so the Left block is
// counted forward and the Right block back.
// Tables out of reach of a d8(pc,Dn.w) read are read through an address
// register loaded with lea.
#include "frame_common.h"

VXM_ROUTINE(0x005A9C, options_screen) {
  op_tst_w(AbsW(ram::game_mode_step));                  // 005A9C tst.w ($FFB004).w
  if (br(CC_EQ)) {                                      // 005AA0 bne.s ~$005AF6
    TR_JSR_L(0x005AA2, at::gfx_dma_clear_plane_a);      // 005AA2 jsr gfx_dma_clear_plane_a
    TR_JSR_L(0x005AA8, at::snd_stop_music);             // 005AA8 jsr snd_stop_music
    op_lea(AbsL(0x005AE0), 1);                          // 005AAE lea ($5AE0).l,a1
    TR_JSR_L(0x005AB4, at::pal_start_script);           // 005AB4 jsr pal_start_script
    op_lea(AbsL(0x005DAC), 0);                          // 005ABA lea ($5DAC).l,a0
    op_moveq(0, 4);                                     // 005AC0 moveq #0,d4
    TR_JSR_L(0x005AC2, at::gfx_draw_tile_strings);      // 005AC2 jsr gfx_draw_tile_strings: the fixed text
    TR_JSR_W(0x005AC8, at::options_draw_difficulty);    // 005AC8 jsr (options_draw_difficulty).w
    TR_JSR_W(0x005ACC, at::options_draw_controls);      // 005ACC jsr (options_draw_controls).w
    TR_JSR_W(0x005AD0, at::options_draw_sound_test);    // 005AD0 jsr (options_draw_sound_test).w
    op_clr_w(AbsW(ram::options_cursor));                // 005AD4 clr.w ($FFFB20).w
    op_addq_w(1, AbsW(ram::game_mode_step));            // 005AD8 addq.w #1,($FFB004).w
    TR_RTS();                                           // 005ADC rts
  }
  // The cursor sprite in slot 2, placed for the cursor before this frame's input.
  constexpr uint32_t CURSOR = slot::address(slot::POOL_FIRST);
  op_move_w(Imm(1), AbsW(CURSOR + obj::type));          // ~005AF6 move.w #1,($FFC100).w
  op_move_w(Imm(48), AbsW(CURSOR + obj::x));            // ~005AFC move.w #48,($FFC106).w
  op_move_w(Imm(17), AbsW(CURSOR + obj::frame));        // ~005B02 move.w #17,($FFC116).w
  op_move_b(Imm(0x80), AbsW(CURSOR + obj::palette_override));  // ~005B08 move.b #$80,($FFC119).w
  op_move_w(AbsW(ram::options_cursor), Dn(0));          // ~005B0E move.w ($FFFB20).w,d0
  op_add_w(Dn(0), Dn(0));                               // ~005B12 add.w d0,d0
  op_lea(AbsW(0x5E48), 0);                              // ~005B14 lea ($5E48).w,a0
  op_move_w(Idx(0, tr_ext(0, false, 0)), AbsW(CURSOR + obj::y));  // ~005B18 move.w (a0,d0.w),($FFC10A).w

  op_btst(Imm(1), AbsW(ram::pad_pressed));              // ~005B1E btst #1,($FFB071).w
  if (br(CC_NE)) {                                      // ~005B24 beq.s: Down
    op_addq_w(1, AbsW(ram::options_cursor));            // ~005B26 addq.w #1,($FFFB20).w
    op_cmpi_w(3, AbsW(ram::options_cursor));            // ~005B2A cmpi.w #3,($FFFB20).w
    if (br(CC_GT)) op_clr_w(AbsW(ram::options_cursor));  // ~005B30 ble.s / ~005B32 clr.w ($FFFB20).w
  } else {
    op_btst(Imm(0), AbsW(ram::pad_pressed));            // ~005B36 btst #0,($FFB071).w
    if (br(CC_NE)) {                                    // ~005B3C beq.s: Up
      op_subq_w(1, AbsW(ram::options_cursor));          // ~005B3E subq.w #1,($FFFB20).w
      if (br(CC_MI)) op_move_w(Imm(3), AbsW(ram::options_cursor));  // ~005B42 bpl.s / ~005B44 move.w #3,($FFFB20).w
    }
  }
  op_btst(Imm(7), AbsW(ram::pad_pressed));              // ~005B4A btst #7,($FFB071).w
  if (br(CC_NE)) {                                      // ~005B50 beq.s
    op_move_w(Imm(1), AbsW(ram::mode_exit_request));    // ~005B52 move.w #1,($FFB006).w: Start leaves from any item
    TR_RTS();                                           // ~005B58 rts
  }
  op_cmpi_w(3, AbsW(ram::options_cursor));              // ~005B5A cmpi.w #3,($FFFB20).w
  if (!br(CC_EQ)) {                                     // ~005B60 beq.s: the exit item
    op_move_w(AbsW(ram::options_cursor), Dn(0));        // ~005B62 move.w ($FFFB20).w,d0
    op_lsl_w(2, 0);                                     // ~005B66 lsl.w #2,d0
    op_movea_l(PcTable(0x005B80, 0), 0);                // ~005B68 movea.l $005B80(pc,d0.w),a0
    TR_JMP_COMPUTED(tr_a(0), tr_cyc_jmp(EA_IND));       // ~005B6C jmp (a0)
  }
  op_move_b(AbsW(ram::pad_pressed), Dn(0));             // ~005B6E move.b ($FFB071).w,d0
  op_andi_b(0x70, Dn(0));                               // ~005B72 andi.b #$70,d0: an action button
  if (!br(CC_EQ)) op_move_w(Imm(1), AbsW(ram::mode_exit_request));  // ~005B76 beq.s / ~005B78 move.w #1,($FFB006).w
  TR_RTS();                                             // ~005B7E rts
}

VXM_ROUTINE(0x005B8C, options_item_difficulty) {
  op_btst(Imm(2), AbsW(ram::pad_pressed));              // 005B8C btst #2,($FFB071).w
  if (br(CC_NE)) {                                      // 005B92 bne.s: Left
    op_subq_w(1, AbsW(ram::difficulty_option));         // ~005B9E subq.w #1,($FFFB22).w
    if (br(CC_MI)) op_move_w(Imm(3), AbsW(ram::difficulty_option));  // ~005BA2 bpl.s / ~005BA4 move.w #3,($FFFB22).w
    TR_TAIL(at::options_draw_difficulty, 0);            // on into options_draw_difficulty at $005BB6
  }
  op_btst(Imm(3), AbsW(ram::pad_pressed));              // 005B94 btst #3,($FFB071).w
  if (!br(CC_NE)) TR_RTS();                             // 005B9A bne.s: Right / 005B9C rts
  op_addq_w(1, AbsW(ram::difficulty_option));           // ~005BA6 addq.w #1,($FFFB22).w
  op_cmpi_w(3, AbsW(ram::difficulty_option));           // ~005BAA cmpi.w #3,($FFFB22).w
  if (br(CC_GT)) op_clr_w(AbsW(ram::difficulty_option));  // ~005BB0 ble.s / ~005BB2 clr.w ($FFFB22).w
  TR_TAIL(at::options_draw_difficulty, 0);              // falls into options_draw_difficulty at $005BB6
}

VXM_ROUTINE(0x005BB6, options_draw_difficulty) {
  op_move_w(AbsW(ram::difficulty_option), Dn(0));       // 005BB6 move.w ($FFFB22).w,d0
  op_lsl_w(2, 0);                                       // 005BBA lsl.w #2,d0
  op_lea(AbsW(0x5E00), 0);                              // 005BBC lea ($5E00).w,a0: the label table
  op_movea_l(Idx(0, tr_ext(0, false, 0)), 0);           // 005BC0 movea.l (a0,d0.w),a0
  op_moveq(0, 4);                                       // 005BC4 moveq #0,d4
  TR_JSR_L(0x005BC6, at::gfx_draw_tile_strings);        // 005BC6 jsr gfx_draw_tile_strings
  TR_BSR_S(0x005BCC, at::options_apply_difficulty);     // 005BCC bsr.s options_apply_difficulty
  op_move_w(AbsW(ram::lives_setting), Dn(0));           // 005BCE move.w ($FFFB24).w,d0
  op_moveq(28, 5);                                      // 005BD2 moveq #28,d5
  op_moveq(8, 6);                                       // 005BD4 moveq #8,d6
  TR_BSR_S(0x005BD6, at::options_draw_digit);           // 005BD6 bsr.s options_draw_digit: lives
  op_move_w(AbsW(ram::continues_setting), Dn(0));       // 005BD8 move.w ($FFFB1A).w,d0
  op_moveq(28, 5);                                      // 005BDC moveq #28,d5
  op_moveq(10, 6);                                      // 005BDE moveq #10,d6
  TR_BRA(at::options_draw_digit);                       // 005BE0 bra.s options_draw_digit: continues
}

VXM_ROUTINE(0x005BEE, options_draw_digit) {
  op_andi_w(15, Dn(0));                                 // 005BEE andi.w #15,d0
  op_lsl_w(2, 0);                                       // 005BF2 lsl.w #2,d0
  op_lea(AbsW(0x61E8), 0);                              // 005BF4 lea ($61E8).w,a0: the digit strings
  op_movea_l(Idx(0, tr_ext(0, false, 0)), 0);           // 005BF8 movea.l (a0,d0.w),a0
  op_moveq(0, 4);                                       // 005BFC moveq #0,d4
  op_move_w(Imm(0x80), Dn(3));                          // 005BFE move.w #$80,d3: priority, palette line 0
  TR_JMP_L(at::gfx_draw_tile_string_cont);              // 005C02 jmp gfx_draw_tile_string_cont
}

VXM_ROUTINE(0x005C0A, options_apply_difficulty) {
  op_move_w(AbsW(ram::difficulty_option), Dn(0));       // 005C0A move.w ($FFFB22).w,d0
  TR_TAIL(at::util_apply_difficulty_option, 0);         // falls into util_apply_difficulty_option at $005C0E
}

VXM_ROUTINE(0x005C0E, util_apply_difficulty_option) {
  op_add_w(Dn(0), Dn(0));                               // 005C0E add.w d0,d0
  op_move_w(PcTable(0x005C24, 0), AbsW(ram::difficulty));  // 005C10 move.w $005C24(pc,d0.w),($FFFB16).w
  op_move_w(PcTable(0x005C2C, 0), AbsW(ram::lives_setting));  // 005C16 move.w $005C2C(pc,d0.w),($FFFB24).w
  op_move_w(PcTable(0x005C34, 0), AbsW(ram::continues_setting));  // 005C1C move.w $005C34(pc,d0.w),($FFFB1A).w
  TR_RTS();                                             // 005C22 rts
}

VXM_ROUTINE(0x005C3C, options_item_controls) {
  op_btst(Imm(2), AbsW(ram::pad_pressed));              // 005C3C btst #2,($FFB071).w
  if (br(CC_NE)) {                                      // 005C42 bne.s: Left
    op_subq_w(1, AbsW(ram::controls_option));           // ~005C4E subq.w #1,($FFFB26).w
    if (br(CC_MI)) op_move_w(Imm(2), AbsW(ram::controls_option));  // ~005C52 bpl.s / ~005C54 move.w #2,($FFFB26).w
  } else {
    op_btst(Imm(3), AbsW(ram::pad_pressed));            // 005C44 btst #3,($FFB071).w
    if (!br(CC_NE)) TR_RTS();                           // 005C4A bne.s: Right / 005C4C rts
    op_addq_w(1, AbsW(ram::controls_option));           // ~005C54 addq.w #1,($FFFB26).w
    op_cmpi_w(2, AbsW(ram::controls_option));           // ~005C58 cmpi.w #2,($FFFB26).w
    if (br(CC_HI)) op_clr_w(AbsW(ram::controls_option));  // ~005C5E bls.s / ~005C60 clr.w ($FFFB26).w: above 2, unsigned
  }
  TR_JSR_W(0x005C64, at::pad_apply_button_layout);      // 005C64 jsr (pad_apply_button_layout).w
  TR_TAIL(at::options_draw_controls, 0);                // falls into options_draw_controls at $005C68
}

VXM_ROUTINE(0x005C68, options_draw_controls) {
  op_move_w(AbsW(ram::controls_option), Dn(0));         // 005C68 move.w ($FFFB26).w,d0
  op_move_w(Dn(0), Dn(1));                              // 005C6C move.w d0,d1
  op_add_w(Dn(0), Dn(0));                               // 005C6E add.w d0,d0
  op_add_w(Dn(1), Dn(0));                               // 005C70 add.w d1,d0
  op_lea(AbsW(0x5E60), 1);                              // 005C72 lea ($5E60).w,a1
  op_adda_w(Dn(0), 1);                                  // 005C76 adda.w d0,a1
  op_moveq(21, 5);                                      // 005C78 moveq #21,d5
  op_moveq(13, 6);                                      // 005C7A moveq #13,d6
  op_moveq(0, 4);                                       // 005C7C moveq #0,d4
  op_moveq(2, 2);                                       // 005C7E moveq #2,d2
  do {
    op_moveq(0, 0);                                     // 005C80 moveq #0,d0
    op_move_b(PostInc(1), Dn(0));                       // 005C82 move.b (a1)+,d0
    op_lsl_w(2, 0);                                     // 005C84 lsl.w #2,d0
    op_lea(AbsW(0x5E74), 0);                            // 005C86 lea ($5E74).w,a0: the button names
    op_movea_l(Idx(0, tr_ext(0, false, 0)), 0);         // 005C8A movea.l (a0,d0.w),a0
    op_movem_store_l(0x0078, PreDec(7));                // 005C8E movem.l d3-d6,-(sp)
    op_move_w(Imm(0x80), Dn(3));                        // 005C92 move.w #$80,d3
    TR_JSR_L(0x005C96, at::gfx_draw_tile_string_cont);  // 005C96 jsr gfx_draw_tile_string_cont
    op_movem_load_l(PostInc(7), 0x0078);                // 005C9C movem.l (sp)+,d3-d6
    op_addq_w(2, Dn(6));                                // 005CA0 addq.w #2,d6: the next name two rows down
  } while (op_dbf(2));                                  // 005CA2 dbf d2,$005C80
  TR_RTS();                                             // 005CA6 rts
}

VXM_ROUTINE(0x005CD0, options_item_sound_test) {
  op_btst(Imm(2), AbsW(ram::pad_pressed));              // 005CD0 btst #2,($FFB071).w
  if (br(CC_NE)) {                                      // 005CD6 bne.s: Left
    op_subq_w(1, AbsW(ram::sound_test_number));         // ~005CEE subq.w #1,($FFFB28).w
    if (br(CC_MI)) op_move_w(Imm(24), AbsW(ram::sound_test_number));  // ~005CF2 bpl.s / ~005CF4 move.w #24,($FFFB28).w
  } else {
    op_btst(Imm(3), AbsW(ram::pad_pressed));            // 005CD8 btst #3,($FFB071).w
    if (!br(CC_NE)) {                                   // 005CDE bne.s: Right
      op_move_b(AbsW(ram::pad_pressed), Dn(0));         // 005CE0 move.b ($FFB071).w,d0
      op_andi_b(0x70, Dn(0));                           // 005CE4 andi.b #$70,d0: an action button
      if (br(CC_EQ)) TR_RTS();                          // 005CE8 beq.s $005CEC
      TR_BRA(at::options_play_sound_test);              // 005CEA bra.s options_play_sound_test
    }                                                   // 005CEC rts
    op_addq_w(1, AbsW(ram::sound_test_number));         // ~005CFC addq.w #1,($FFFB28).w
    op_cmpi_w(25, AbsW(ram::sound_test_number));        // ~005D00 cmpi.w #25,($FFFB28).w
    if (br(CC_GE)) op_clr_w(AbsW(ram::sound_test_number));  // ~005D06 blt.s / ~005D08 clr.w ($FFFB28).w
  }
  TR_JSR_L(0x005D0C, at::snd_stop_music);               // 005D0C jsr snd_stop_music
  TR_TAIL(at::options_draw_sound_test, 0);              // falls into options_draw_sound_test at $005D12
}

VXM_ROUTINE(0x005D12, options_draw_sound_test) {
  op_move_w(AbsW(ram::sound_test_number), Dn(0));       // 005D12 move.w ($FFFB28).w,d0
  op_moveq(0, 1);                                       // 005D16 moveq #0,d1
  for (;;) {  // tens by repeated subtraction
    op_cmpi_w(10, Dn(0));                               // 005D18 cmpi.w #10,d0
    if (br(CC_LT)) break;                               // 005D1C blt.s $005D26
    op_subi_w(10, Dn(0));                               // 005D1E subi.w #10,d0
    op_addq_w(1, Dn(1));                                // 005D22 addq.w #1,d1
    bra();                                              // 005D24 bra.s $005D18
  }
  op_lea(AbsW(ram::scratch_words), 0);                  // 005D26 lea ($FFB440).w,a0
  op_move_b(Imm(0x16), PostInc(0));                     // 005D2A move.b #$16,(a0)+: column 22
  op_move_b(Imm(0x14), PostInc(0));                     // 005D2E move.b #$14,(a0)+: row 20
  op_move_b(Imm(0x80), PostInc(0));                     // 005D32 move.b #$80,(a0)+: priority
  op_lea(AbsW(0x5E50), 1);                              // 005D36 lea ($5E50).w,a1: the digit tiles
  op_move_b(Idx(1, tr_ext(1, false, 0)), PostInc(0));   // 005D3A move.b (a1,d1.w),(a0)+
  op_move_b(Idx(1, tr_ext(0, false, 0)), PostInc(0));   // 005D3E move.b (a1,d0.w),(a0)+
  op_move_b(Imm(0xFF), Ind(0));                         // 005D42 move.b #$FF,(a0)
  op_lea(AbsW(ram::scratch_words), 0);                  // 005D46 lea ($FFB440).w,a0
  op_moveq(0, 4);                                       // 005D4A moveq #0,d4
  TR_JMP_L(at::gfx_draw_tile_strings);                  // 005D4C jmp gfx_draw_tile_strings
}

VXM_ROUTINE(0x005D68, options_play_sound_test) {
  op_move_w(AbsW(ram::sound_test_number), Dn(0));       // 005D68 move.w ($FFFB28).w,d0
  op_add_w(Dn(0), Dn(0));                               // 005D6C add.w d0,d0
  op_move_w(PcTable(0x005D7A, 0), Dn(7));               // 005D6E move.w $005D7A(pc,d0.w),d7
  TR_JMP_L(at::snd_request);                            // 005D72 jmp snd_request
}
