// Palette scripts: up to 16 records, each running a short script from the
// game image a little every frame through the handler its opcode selects.
#include "game/video/palette_runs.h"

VXM_ROUTINE(0x0045E6, pal_start_script) {
  op_lea(AbsW(ram::palette_scripts), 0);                // 0045E6 lea ($FFF0C0).w,a0
  TR_TAIL(at::pal_start_script_at, 0);                  // falls into pal_start_script_at
}

VXM_ROUTINE(0x0045EA, pal_start_script_at) {
  op_tst_w(Ind(0));                                     // 0045EA tst.w (a0)
  if (br(CC_NE)) TR_RTS();                              // 0045EC bne.s $0045F8 / 0045F8 rts
  TR_BSR_S(0x0045EE, at::pal_finish_script);            // 0045EE bsr.s $004666
  op_move_b(PostInc(1), Disp(0, palette_script::opcode + 1));  // 0045F0 move.b (a1)+,1(a0)
  op_move_l(An(1), Disp(0, palette_script::script_pos));       // 0045F4 move.l a1,2(a0)
  TR_RTS();                                             // 0045F8 rts
}

VXM_ROUTINE(0x0045FA, pal_run_scripts) {
  op_lea(AbsW(ram::palette_scripts), 0);                // 0045FA lea ($FFF0C0).w,a0
  do {
    op_move_w(Ind(0), Dn(0));                           // 0045FE move.w (a0),d0
    if (!br(CC_EQ)) {                                   // 004600 beq.s $004604
      TR_BSR_S(0x004602, at::pal_dispatch_opcode);      // 004602 bsr.s $004612
    }
    op_lea(Disp(0, 16), 0);                             // 004604 lea 16(a0),a0
    op_cmpa_l(Imm(0xFFFFF1C0), 0);                      // 004608 cmpa.l #$FFFFF1C0,a0
  } while (br(CC_CS));                                  // 00460E bcs.s $0045FE
  TR_RTS();                                             // 004610 rts
}

VXM_ROUTINE(0x004612, pal_dispatch_opcode) {
  op_bset(Imm(0), AbsW(ram::palette_dirty));            // 004612 bset #0,($FFB075).w
  op_lsl_w(2, 0);                                       // 004618 lsl.w #2,d0
  op_movea_l(PcIdx(0x00461C, tr_ext(0, false, 0)), 1);  // 00461A movea.l $00461C(pc,d0.w),a1
  TR_JMP_COMPUTED(tr_a(1), tr_cyc_jmp(EA_IND));         // 00461E jmp (a1)
}

VXM_ROUTINE(0x004638, pal_op_set) {
  op_movea_l(Disp(0, palette_script::script_pos), 1);   // 004638 movea.l 2(a0),a1
  ListGuard guard{VIDEO_PALETTE_RUN_LIMIT};
  do {
    if (guard.tripped()) TR_RTS();
    op_moveq(0, 0);                                     // 00463C moveq #0,d0
    op_move_b(PostInc(1), Dn(0));                       // 00463E move.b (a1)+,d0
    pal_copy_byte_run();                                // 004640-00465C
    op_cmpi_b(0xFF, Ind(1));                            // 004660 cmpi.b #$FF,(a1)
  } while (br(CC_NE));                                  // 004664 bne.s $00463C
  TR_TAIL(at::pal_finish_script, 0);                    // falls into pal_finish_script
}

VXM_ROUTINE(0x004666, pal_finish_script) {
  op_clr_l(Ind(0));                                     // 004666 clr.l (a0)
  op_clr_l(Disp(0, 4));                                 // 004668 clr.l 4(a0)
  op_clr_l(Disp(0, 8));                                 // 00466C clr.l 8(a0)
  TR_RTS();                                             // 004670 rts
}

VXM_ROUTINE(0x004672, pal_clear_scripts) {
  op_lea(AbsW(ram::palette_scripts), 0);                // 004672 lea ($FFF0C0).w,a0
  do {
    op_clr_l(PostInc(0));                               // 004676 clr.l (a0)+
    op_clr_l(PostInc(0));                               // 004678 clr.l (a0)+
    op_clr_l(PostInc(0));                               // 00467A clr.l (a0)+
    op_clr_l(PostInc(0));                               // 00467C clr.l (a0)+
    op_cmpa_l(Imm(0xFFFFF1C0), 0);                      // 00467E cmpa.l #$FFFFF1C0,a0
  } while (br(CC_CS));                                  // 004684 bcs.s $004676
  TR_RTS();                                             // 004686 rts
}

VXM_ROUTINE(0x00468A, pal_op_cycle) {
  if (pal_count_down_delay()) TR_RTS();                 // 00468A tst.w 10(a0) ... 004694 rts
  op_movea_l(Disp(0, palette_script::script_pos), 1);   // 004696 movea.l 2(a0),a1
  op_move_b(PostInc(1), Disp(0, palette_script::delay_timer + 1));  // 00469A move.b (a1)+,11(a0)
  op_moveq(0, 7);                                       // 00469E moveq #0,d7
  op_move_b(PostInc(1), Dn(7));                         // 0046A0 move.b (a1)+,d7
  op_adda_w(Disp(0, palette_script::run_offset), 1);    // 0046A2 adda.w 8(a0),a1
  ListGuard guard{VIDEO_PALETTE_RUN_LIMIT};
  for (;;) {
    if (guard.tripped()) TR_RTS();
    op_moveq(0, 0);                                     // 0046A6 moveq #0,d0
    op_move_b(PostInc(1), Dn(0));                       // 0046A8 move.b (a1)+,d0
    op_cmpi_b(0xFF, Dn(0));                             // 0046AA cmpi.b #$FF,d0
    if (br(CC_EQ)) break;                               // 0046AE beq.s $0046E2
    op_cmpi_b(0xFE, Dn(0));                             // 0046B0 cmpi.b #$FE,d0
    if (br(CC_EQ)) {                                    // 0046B4 beq.s $0046DC
      op_addq_w(1, Disp(0, palette_script::run_offset));  // 0046DC addq.w #1,8(a0)
      TR_RTS();                                         // 0046E0 rts
    }
    pal_copy_byte_run();                                // 0046B6-0046D2
    op_addq_w(4, Disp(0, palette_script::run_offset));  // 0046D6 addq.w #4,8(a0)
    bra();                                              // 0046DA bra.s $0046A6
  }
  op_clr_w(Disp(0, palette_script::run_offset));        // 0046E2 clr.w 8(a0)
  op_tst_w(Dn(7));                                      // 0046E6 tst.w d7
  if (br(CC_EQ)) TR_RTS();                              // 0046E8 beq.s $0046F6 / 0046F6 rts
  op_addq_w(1, Disp(0, palette_script::counter));       // 0046EA addq.w #1,6(a0)
  op_cmp_w(Disp(0, palette_script::counter), Dn(7));    // 0046EE cmp.w 6(a0),d7
  if (br(CC_EQ)) TR_TAIL(at::pal_finish_script, 0);     // 0046F2 beq.w $004666
  TR_RTS();                                             // 0046F6 rts
}

VXM_ROUTINE(0x0046FC, pal_op_cycle_long) {
  if (pal_count_down_delay()) TR_RTS();                 // 0046FC tst.w 10(a0) ... 004706 rts
  op_movea_l(Disp(0, palette_script::script_pos), 1);   // 004708 movea.l 2(a0),a1
  op_move_b(PostInc(1), Disp(0, palette_script::delay_timer + 1));  // 00470C move.b (a1)+,11(a0)
  op_move_w(PostInc(1), Dn(7));                         // 004710 move.w (a1)+,d7
  op_adda_w(Disp(0, palette_script::run_offset), 1);    // 004712 adda.w 8(a0),a1
  ListGuard guard{VIDEO_PALETTE_RUN_LIMIT};
  for (;;) {
    if (guard.tripped()) TR_RTS();
    op_move_w(PostInc(1), Dn(0));                       // 004716 move.w (a1)+,d0
    op_cmpi_w(0xFFFF, Dn(0));                           // 004718 cmpi.w #$FFFF,d0
    if (br(CC_EQ)) break;                               // 00471C beq.s $00473E
    op_cmpi_w(0xFFFE, Dn(0));                           // 00471E cmpi.w #$FFFE,d0
    if (br(CC_EQ)) {                                    // 004722 beq.s $004738
      op_addq_w(2, Disp(0, palette_script::run_offset));  // 004738 addq.w #2,8(a0)
      TR_RTS();                                         // 00473C rts
    }
    op_movea_l(PostInc(1), 2);                          // 004724 movea.l (a1)+,a2
    op_lea(AbsW(ram::palette_buffer), 3);               // 004726 lea ($FFF680).w,a3
    op_adda_w(PostInc(1), 3);                           // 00472A adda.w (a1)+,a3
    do {
      op_move_w(PostInc(2), PostInc(3));                // 00472C move.w (a2)+,(a3)+
    } while (op_dbf(0));                                // 00472E dbf d0,$00472C
    op_addq_w(8, Disp(0, palette_script::run_offset));  // 004732 addq.w #8,8(a0)
    bra();                                              // 004736 bra.s $004716
  }
  op_clr_w(Disp(0, palette_script::run_offset));        // 00473E clr.w 8(a0)
  op_tst_w(Dn(7));                                      // 004742 tst.w d7
  if (br(CC_EQ)) TR_RTS();                              // 004744 beq.s $004752 / 004752 rts
  op_addq_w(1, Disp(0, palette_script::counter));       // 004746 addq.w #1,6(a0)
  op_cmp_w(Disp(0, palette_script::counter), Dn(7));    // 00474A cmp.w 6(a0),d7
  if (br(CC_EQ)) TR_TAIL(at::pal_finish_script, 0);     // 00474E beq.w $004666
  TR_RTS();                                             // 004752 rts
}
