// Demo input: run-length recording of player 1's pad bytes during play, and
// playback of a recorded stream in place of the pad during a demo.
// Listing addresses marked ~ were counted from instruction lengths, not
// anchored on a known entry or call: the stream table at $005758 is out of
// reach of a d8(pc,d0.w) read from this routine, so its real form (and the
// length of what follows) is not pinned.
#include "frame_common.h"

namespace {
constexpr uint32_t DEMO_LIMIT = 0x700;
constexpr uint32_t DEMO_TABLE = 0x005758;
// The run counter's low byte: the record's count byte.
constexpr uint32_t demo_count_byte = ram::demo_run + 1;
}  // namespace

// Both start by restarting the frame counter and the random state, so a demo
// sees the same values as its recording.
VXM_ROUTINE(0x00562E, demo_record_step) {
  op_tst_w(AbsW(ram::demo_started));                      // 00562E tst.w ($FFB194).w
  if (br(CC_EQ)) {                                        // 005632 bne.s $005650
    op_clr_w(AbsW(ram::frame_counter));                   // 005634 clr.w ($FFB000).w
    op_clr_w(AbsW(ram::random_value));                    // 005638 clr.w ($FFB05E).w
    op_clr_w(AbsW(ram::demo_index));                      // 00563C clr.w ($FFB196).w
    op_move_w(Imm(0xFFFF), AbsW(ram::demo_run));          // 005640 move.w #$FFFF,($FFB19A).w
    op_move_b(AbsW(ram::pad_held), AbsW(ram::demo_pad));  // 005646 move.b ($FFB070).w,($FFB198).w
    op_addq_w(1, AbsW(ram::demo_started));                // 00564C addq.w #1,($FFB194).w
  }
  op_cmpi_w(DEMO_LIMIT, AbsW(ram::demo_index));           // 005650 cmpi.w #$700,($FFB196).w
  if (br(CC_GE)) TR_RTS();                                // 005656 bge.s $005690: full, the rest of the stage is not recorded
  op_move_b(AbsW(ram::pad_held), Dn(0));                  // 005658 move.b ($FFB070).w,d0
  op_cmp_b(AbsW(ram::demo_pad), Dn(0));                   // 00565C cmp.b ($FFB198).w,d0
  bool same = br(CC_EQ);                                  // 005660 bne.s $00566E
  bool extend = false;
  if (same) {
    op_cmpi_w(0xFF, AbsW(ram::demo_run));                 // 005662 cmpi.w #$FF,($FFB19A).w
    extend = !br(CC_EQ);                                  // 005668 beq.s $00566E
  }
  if (extend) {
    op_addq_w(1, AbsW(ram::demo_run));                    // 00566A addq.w #1,($FFB19A).w
    bra();                                                // 00566C bra.s $00568A
  } else {
    // Write the finished record; this frame starts the next run.
    op_lea(AbsL(0xFF000000 | ram::demo_buffer), 0);       // 00566E lea ($FFFF2100).l,a0
    op_adda_w(AbsW(ram::demo_index), 0);                  // 005674 adda.w ($FFB196).w,a0
    op_move_b(AbsW(ram::demo_pad), PostInc(0));           // 005678 move.b ($FFB198).w,(a0)+
    op_move_b(AbsW(demo_count_byte), Ind(0));             // 00567C move.b ($FFB19B).w,(a0)
    op_addq_w(2, AbsW(ram::demo_index));                  // 005680 addq.w #2,($FFB196).w
    op_clr_w(AbsW(ram::demo_run));                        // 005684 clr.w ($FFB19A).w
  }
  op_move_b(AbsW(ram::pad_held), AbsW(ram::demo_pad));    // 00568A move.b ($FFB070).w,($FFB198).w
  TR_RTS();                                               // 005690 rts
}

VXM_ROUTINE(0x0056A0, pad_demo_playback) {
  op_tst_w(AbsW(ram::demo_started));                      // 0056A0 tst.w ($FFB194).w
  if (br(CC_EQ)) {                                        // 0056A4 bne.s
    op_clr_w(AbsW(ram::frame_counter));                   // 0056A6 clr.w ($FFB000).w
    op_clr_w(AbsW(ram::random_value));                    // 0056AA clr.w ($FFB05E).w
    op_clr_w(AbsW(ram::demo_index));                      // 0056AE clr.w ($FFB196).w
    op_clr_w(AbsW(ram::demo_run));                        // 0056B2 clr.w ($FFB19A).w
    op_move_w(AbsW(ram::demo_number), Dn(0));             // 0056B6 move.w ($FFFB18).w,d0
    op_lsl_w(2, 0);                                       // 0056BA lsl.w #2,d0
    op_movea_l(PcTable(DEMO_TABLE, 0), 0);                // ~0056BC movea.l $005758(pc,d0.w),a0
    op_move_b(Ind(0), AbsW(ram::demo_pad));               // ~0056C0 move.b (a0),($FFB198).w
    op_addq_w(1, AbsW(ram::demo_started));                // ~0056C4 addq.w #1,($FFB194).w
  }
  if (op_btst(Imm(7), AbsW(ram::pad_pressed))) {          // ~0056C8 btst #7,($FFB071).w
    bra();                                                // ~0056CE beq.s (not taken)
    op_move_w(Imm(2), AbsW(ram::demo_end_request));       // ~0056D0 move.w #2,($FFB01C).w: the player pressed Start
  } else {
    bra();                                                // ~0056CE beq.s
  }
  // Only the player's Start stays; every other bit comes from the stream.
  op_andi_b(0x80, AbsW(ram::pad_held));                   // ~0056D6 andi.b #$80,($FFB070).w
  op_andi_b(0x80, AbsW(ram::pad_pressed));                // ~0056DC andi.b #$80,($FFB071).w
  op_cmpi_w(DEMO_LIMIT, AbsW(ram::demo_index));           // ~0056E2 cmpi.w #$700,($FFB196).w
  if (br(CC_GE)) {                                        // ~0056E8 blt.s
    op_move_w(Imm(1), AbsW(ram::demo_end_request));       // ~0056EA move.w #1,($FFB01C).w: the stream has ended
    TR_RTS();                                             // ~0056F0 rts
  }
  op_subq_w(1, AbsW(ram::demo_run));                      // ~0056F2 subq.w #1,($FFB19A).w
  if (br(CC_MI)) {                                        // ~0056F6 bpl.s
    op_move_b(AbsW(ram::demo_pad), Dn(1));                // ~0056F8 move.b ($FFB198).w,d1
    op_not_b(Dn(1));                                      // ~0056FC not.b d1
    op_clr_w(AbsW(ram::demo_run));                        // ~0056FE clr.w ($FFB19A).w
    op_move_w(AbsW(ram::demo_number), Dn(0));             // ~005702 move.w ($FFFB18).w,d0
    op_lsl_w(2, 0);                                       // ~005706 lsl.w #2,d0
    op_movea_l(PcTable(DEMO_TABLE, 0), 0);                // ~005708 movea.l $005758(pc,d0.w),a0
    op_adda_w(AbsW(ram::demo_index), 0);                  // ~00570C adda.w ($FFB196).w,a0
    op_move_b(PostInc(0), AbsW(ram::demo_pad));           // ~005710 move.b (a0)+,($FFB198).w
    op_move_b(Ind(0), AbsW(demo_count_byte));             // ~005714 move.b (a0),($FFB19B).w
    op_addq_w(2, AbsW(ram::demo_index));                  // ~005718 addq.w #2,($FFB196).w
    op_move_b(AbsW(ram::demo_pad), Dn(0));                // ~00571C move.b ($FFB198).w,d0
    op_and_b(Dn(1), Dn(0));                               // ~005720 and.b d1,d0: newly pressed by the record
    op_or_b(Dn(0), AbsW(ram::pad_pressed));               // ~005722 or.b d0,($FFB071).w
  }
  op_move_b(AbsW(ram::demo_pad), Dn(0));                  // ~005726 move.b ($FFB198).w,d0
  op_or_b(Dn(0), AbsW(ram::pad_held));                    // ~00572A or.b d0,($FFB070).w
  op_tst_w(AbsW(ram::demo_end_request));                  // ~00572E tst.w ($FFB01C).w
  if (br(CC_NE)) TR_RTS();                                // ~005732 bne.s rts
  if (op_btst(Imm(7), AbsW(ram::pad_pressed))) {          // ~005734 btst #7,($FFB071).w
    bra();                                                // ~00573A beq.s (not taken)
    op_move_w(Imm(1), AbsW(ram::demo_end_request));       // ~00573C move.w #1,($FFB01C).w: a Start press in the stream
  } else {
    bra();                                                // ~00573A beq.s
  }
  TR_RTS();                                               // ~005742 rts
}
