// The fading palette script handlers: eight timed steps towards table
// colours, towards black, or a blend towards colours anywhere.
#include "game/video/palette_runs.h"

namespace {
// addq.w #1,n(a0) / cmpi.w #8,n(a0) / bcs.s (rts): true once the eighth
// step has run and the script is to finish.
bool fade_step_done(int32_t counter) {
  op_addq_w(1, Disp(0, counter));
  op_cmpi_w(8, Disp(0, counter));
  return !br(CC_CS);
}
}  // namespace

VXM_ROUTINE(0x004760, pal_op_fade_in) {
  if (pal_count_down_delay()) TR_RTS();                 // 004760 tst.w 10(a0) ... 00476A rts
  op_movea_l(Disp(0, palette_script::script_pos), 1);   // 00476C movea.l 2(a0),a1
  op_move_b(PostInc(1), Disp(0, palette_script::delay_timer + 1));  // 004770 move.b (a1)+,11(a0)
  op_move_w(Disp(0, palette_script::counter), Dn(7));   // 004774 move.w 6(a0),d7
  op_add_w(Dn(7), Dn(7));                               // 004778 add.w d7,d7
  ListGuard guard{VIDEO_PALETTE_RUN_LIMIT};
  for (;;) {
    if (guard.tripped()) TR_RTS();
    op_moveq(0, 0);                                     // 00477A moveq #0,d0
    op_move_b(PostInc(1), Dn(0));                       // 00477C move.b (a1)+,d0
    op_cmpi_b(0xFF, Dn(0));                             // 00477E cmpi.b #$FF,d0
    if (br(CC_EQ)) break;                               // 004782 beq.s $0047D4
    pal_byte_run_pointers();                            // 004784-00479C
    do {
      op_moveq(0, 6);                                   // 00479E moveq #0,d6
      op_moveq(8, 5);                                   // 0047A0 moveq #8,d5
      do {
        op_move_w(Ind(2), Dn(1));                       // 0047A2 move.w (a2),d1
        op_lsr_w_r(5, 1);                               // 0047A4 lsr.w d5,d1
        op_andi_w(0xE, Dn(1));                          // 0047A6 andi.w #$E,d1
        op_move_w(Ind(3), Dn(2));                       // 0047AA move.w (a3),d2
        op_lsr_w_r(5, 2);                               // 0047AC lsr.w d5,d2
        op_andi_w(0xE, Dn(2));                          // 0047AE andi.w #$E,d2
        op_moveq(16, 3);                                // 0047B2 moveq #16,d3
        op_sub_w(Dn(1), Dn(3));                         // 0047B4 sub.w d1,d3
        op_cmp_w(Dn(7), Dn(3));                         // 0047B6 cmp.w d7,d3
        if (!br(CC_HI)) {                               // 0047B8 bhi.s $0047C2
          op_addq_w(2, Dn(2));                          // 0047BA addq.w #2,d2
          op_cmp_w(Dn(1), Dn(2));                       // 0047BC cmp.w d1,d2
          if (!br(CC_LS)) {                             // 0047BE bls.s $0047C2
            op_move_w(Dn(1), Dn(2));                    // 0047C0 move.w d1,d2
          }
        }
        op_lsl_w_r(5, 2);                               // 0047C2 lsl.w d5,d2
        op_or_w(Dn(2), Dn(6));                          // 0047C4 or.w d2,d6
        op_subq_w(4, Dn(5));                            // 0047C6 subq.w #4,d5
      } while (br(CC_PL));                              // 0047C8 bpl.s $0047A2
      op_move_w(Dn(6), PostInc(3));                     // 0047CA move.w d6,(a3)+
      op_addq_l(2, An(2));                              // 0047CC addq.l #2,a2
    } while (op_dbf(0));                                // 0047CE dbf d0,$00479E
    bra();                                              // 0047D2 bra.s $00477A
  }
  if (fade_step_done(palette_script::counter)) {        // 0047D4 addq.w #1,6(a0) / 0047D8 cmpi.w #8,6(a0) / 0047DE bcs.s $0047E4
    TR_TAIL(at::pal_finish_script, CYC_BRANCH);         // 0047E0 bra.w $004666
  }
  TR_RTS();                                             // 0047E4 rts
}

VXM_ROUTINE(0x0047EC, pal_op_fade_out) {
  if (pal_count_down_delay()) TR_RTS();                 // 0047EC tst.w 10(a0) ... 0047F6 rts
  op_movea_l(Disp(0, palette_script::script_pos), 1);   // 0047F8 movea.l 2(a0),a1
  op_move_b(PostInc(1), Disp(0, palette_script::delay_timer + 1));  // 0047FC move.b (a1)+,11(a0)
  ListGuard guard{VIDEO_PALETTE_RUN_LIMIT};
  for (;;) {
    if (guard.tripped()) TR_RTS();
    op_moveq(0, 0);                                     // 004800 moveq #0,d0
    op_move_b(PostInc(1), Dn(0));                       // 004802 move.b (a1)+,d0
    op_cmpi_b(0xFF, Dn(0));                             // 004804 cmpi.b #$FF,d0
    if (br(CC_EQ)) break;                               // 004808 beq.s $004834
    op_moveq(0, 1);                                     // 00480A moveq #0,d1
    op_move_b(PostInc(1), Dn(1));                       // 00480C move.b (a1)+,d1
    op_lea(AbsW(ram::palette_buffer), 2);               // 00480E lea ($FFF680).w,a2
    op_adda_w(Dn(1), 2);                                // 004812 adda.w d1,a2
    do {
      op_moveq(0, 6);                                   // 004814 moveq #0,d6
      op_moveq(8, 5);                                   // 004816 moveq #8,d5
      do {
        op_move_w(Ind(2), Dn(2));                       // 004818 move.w (a2),d2
        op_lsr_w_r(5, 2);                               // 00481A lsr.w d5,d2
        op_andi_w(0xE, Dn(2));                          // 00481C andi.w #$E,d2
        if (!br(CC_EQ)) {                               // 004820 beq.s $004824
          op_subq_w(2, Dn(2));                          // 004822 subq.w #2,d2
        }
        op_lsl_w_r(5, 2);                               // 004824 lsl.w d5,d2
        op_or_w(Dn(2), Dn(6));                          // 004826 or.w d2,d6
        op_subq_w(4, Dn(5));                            // 004828 subq.w #4,d5
      } while (br(CC_PL));                              // 00482A bpl.s $004818
      op_move_w(Dn(6), PostInc(2));                     // 00482C move.w d6,(a2)+
    } while (op_dbf(0));                                // 00482E dbf d0,$004814
    bra();                                              // 004832 bra.s $004800
  }
  if (fade_step_done(palette_script::run_offset)) {     // 004834 addq.w #1,8(a0) / 004838 cmpi.w #8,8(a0) / 00483E bcs.s $004844
    TR_TAIL(at::pal_finish_script, CYC_BRANCH);         // 004840 bra.w $004666
  }
  TR_RTS();                                             // 004844 rts
}

VXM_ROUTINE(0x004848, pal_op_blend) {
  if (pal_count_down_delay()) TR_RTS();                 // 004848 tst.w 10(a0) ... 004852 rts
  op_movea_l(Disp(0, palette_script::script_pos), 1);   // 004854 movea.l 2(a0),a1
  op_move_b(PostInc(1), Disp(0, palette_script::delay_timer + 1));  // 004858 move.b (a1)+,11(a0)
  ListGuard guard{VIDEO_PALETTE_RUN_LIMIT};
  for (;;) {
    if (guard.tripped()) TR_RTS();
    op_move_w(PostInc(1), Dn(0));                       // 00485C move.w (a1)+,d0
    op_cmpi_w(0xFFFF, Dn(0));                           // 00485E cmpi.w #$FFFF,d0
    if (br(CC_EQ)) break;                               // 004862 beq.s $0048C4
    op_movea_l(PostInc(1), 2);                          // 004864 movea.l (a1)+,a2
    op_move_w(PostInc(1), Dn(1));                       // 004866 move.w (a1)+,d1
    op_lea(AbsW(ram::palette_buffer), 3);               // 004868 lea ($FFF680).w,a3
    op_adda_w(Dn(1), 3);                                // 00486C adda.w d1,a3
    op_lea(AbsW(ram::palette_blend_start), 4);          // 00486E lea ($FFF3C0).w,a4
    op_adda_w(Dn(1), 4);                                // 004872 adda.w d1,a4
    op_movem_store_l(0x1801, PreDec(7));                // 004874 movem.l d0/a3-a4,-(sp)
    do {
      op_move_w(PostInc(3), PostInc(4));                // 004878 move.w (a3)+,(a4)+
    } while (op_dbf(0));                                // 00487A dbf d0,$004878
    op_movem_load_l(PostInc(7), 0x1801);                // 00487E movem.l (sp)+,d0/a3-a4
    do {
      op_moveq(0, 6);                                   // 004882 moveq #0,d6
      op_moveq(8, 5);                                   // 004884 moveq #8,d5
      do {
        op_move_w(Ind(2), Dn(1));                       // 004886 move.w (a2),d1
        op_lsr_w_r(5, 1);                               // 004888 lsr.w d5,d1
        op_andi_w(0xE, Dn(1));                          // 00488A andi.w #$E,d1
        op_move_w(Ind(4), Dn(2));                       // 00488E move.w (a4),d2
        op_lsr_w_r(5, 2);                               // 004890 lsr.w d5,d2
        op_andi_w(0xE, Dn(2));                          // 004892 andi.w #$E,d2
        op_sub_w(Dn(2), Dn(1));                         // 004896 sub.w d2,d1
        op_ext_l(1);                                    // 004898 ext.l d1
        op_swap(1);                                     // 00489A swap d1
        op_clr_w(Dn(1));                                // 00489C clr.w d1
        op_asr_l(3, 1);                                 // 00489E asr.l #3,d1
        op_swap(2);                                     // 0048A0 swap d2
        op_clr_w(Dn(2));                                // 0048A2 clr.w d2
        op_move_w(Disp(0, palette_script::counter), Dn(3));  // 0048A4 move.w 6(a0),d3
        do {
          op_add_l(Dn(1), Dn(2));                       // 0048A8 add.l d1,d2
        } while (op_dbf(3));                            // 0048AA dbf d3,$0048A8
        op_swap(2);                                     // 0048AE swap d2
        op_lsl_w_r(5, 2);                               // 0048B0 lsl.w d5,d2
        op_or_w(Dn(2), Dn(6));                          // 0048B2 or.w d2,d6
        op_subq_w(4, Dn(5));                            // 0048B4 subq.w #4,d5
      } while (br(CC_PL));                              // 0048B6 bpl.s $004886
      op_move_w(Dn(6), PostInc(3));                     // 0048B8 move.w d6,(a3)+
      op_addq_l(2, An(2));                              // 0048BA addq.l #2,a2
      op_addq_l(2, An(4));                              // 0048BC addq.l #2,a4
    } while (op_dbf(0));                                // 0048BE dbf d0,$004882
    bra();                                              // 0048C2 bra.s $00485C
  }
  if (fade_step_done(palette_script::counter)) {        // 0048C4 addq.w #1,6(a0) / 0048C8 cmpi.w #8,6(a0) / 0048CE bcs.s $0048D4
    TR_TAIL(at::pal_finish_script, CYC_BRANCH);         // 0048D0 bra.w $004666
  }
  TR_RTS();                                             // 0048D4 rts
}
