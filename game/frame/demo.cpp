// Demo input: run-length recording of player 1's pad bytes during play, and
// playback of a recorded stream in place of the pad during a demo.
#include "frame_common.h"

namespace {
constexpr uint32_t DEMO_LIMIT = 0x700;

// A0 = the stream of the current demo: movea.l DEMO_TABLE(pc,d0.w),a0 with d0 = 4 x demo_number.
void load_stream_address() {
  op_move_w(AbsW(ram::demo_number), Dn(0));  // move.w ($FFFB18).w,d0
  op_lsl_w(2, 0);  // lsl.w #2,d0
  op_movea_l(PcTable(0x005758, 0), 0);  // movea.l table(pc,d0.w),a0
}

// The common start of recording and playback in the first frame of a stage:
// the frame counter and the random state restart so both see the same values.
void restart_counters() {
  op_clr_w(AbsW(ram::frame_counter));
  op_clr_w(AbsW(ram::random_value));
  op_clr_w(AbsW(ram::demo_index));
}
}  // namespace

VXM_ROUTINE(0x00562E, demo_record_step) {
  op_tst_w(AbsW(ram::demo_started));
  if (br(CC_EQ)) {
    restart_counters();
    op_move_w(Imm(0xFFFF), AbsW(ram::demo_run));
    op_move_b(AbsW(ram::pad_held), AbsW(ram::demo_pad));  // move.b ($FFB070).w,($FFB198).w
    op_addq_w(1, AbsW(ram::demo_started));
  }
  op_cmpi_w(DEMO_LIMIT, AbsW(ram::demo_index));
  if (br(CC_GE)) TR_RTS();  // the buffer is full: the rest of the stage is not recorded
  op_move_b(AbsW(ram::pad_held), Dn(0));  // move.b ($FFB070).w,d0
  op_cmp_b(AbsW(ram::demo_pad), Dn(0));  // cmp.b ($FFB198).w,d0
  bool same = br(CC_EQ);
  bool extend = false;
  if (same) {
    op_cmpi_w(0xFF, AbsW(ram::demo_run));
    extend = !br(CC_EQ);
  }
  if (extend) {
    op_addq_w(1, AbsW(ram::demo_run));
    bra();  // bra.s
  } else {
    // Write the finished record; this frame starts the next run.
    op_lea(AbsL(0xFF000000 | ram::demo_buffer), 0);
    tr_a(0) += tr_sx16(glue_read16(ram::demo_index));  // adda.w ($FFB196).w,a0
    tr_charge(tr_cyc_adda(SZ_W, EA_ABSW));
    glue_write8(tr_a(0), tr_logic<1>(glue_read8(ram::demo_pad)));  // move.b ($FFB198).w,(a0)+
    tr_a(0) += 1;
    tr_charge(tr_cyc_move(SZ_B, EA_ABSW, EA_POSTINC));
    glue_write8(tr_a(0), tr_logic<1>(glue_read8((ram::demo_run + 1))));  // move.b ($FFB19B).w,(a0)
    tr_charge(tr_cyc_move(SZ_B, EA_ABSW, EA_IND));
    op_addq_w(2, AbsW(ram::demo_index));
    op_clr_w(AbsW(ram::demo_run));
  }
  op_move_b(AbsW(ram::pad_held), AbsW(ram::demo_pad));  // move.b ($FFB070).w,($FFB198).w
  TR_RTS();
}

VXM_ROUTINE(0x0056A0, pad_demo_playback) {
  op_tst_w(AbsW(ram::demo_started));
  if (br(CC_EQ)) {
    restart_counters();
    op_clr_w(AbsW(ram::demo_run));
    load_stream_address();
    op_move_b(Ind(0), AbsW(ram::demo_pad));  // move.b (a0),($FFB198).w
    op_addq_w(1, AbsW(ram::demo_started));
  }
  if (op_btst(Imm(7), AbsW(ram::pad_pressed))) {
    bra();
    op_move_w(Imm(2), AbsW(ram::demo_end_request));  // the player pressed Start
  } else {
    bra();
  }
  // Only the player's Start stays; every other bit comes from the stream.
  op_andi_b(0x80, AbsW(ram::pad_held));     // andi.b #$80,($FFB070).w
  op_andi_b(0x80, AbsW(ram::pad_pressed));  // andi.b #$80,($FFB071).w
  op_cmpi_w(DEMO_LIMIT, AbsW(ram::demo_index));
  if (br(CC_GE)) {
    op_move_w(Imm(1), AbsW(ram::demo_end_request));  // the stream has ended
    TR_RTS();
  }
  op_subq_w(1, AbsW(ram::demo_run));
  if (br(CC_MI)) {
    op_move_b(AbsW(ram::demo_pad), Dn(1));  // move.b ($FFB198).w,d1
    tr_set_b(tr_d(1), tr_logic<1>(~tr_d(1)));  // not.b d1
    tr_charge(tr_cyc_unary(SZ_B));
    op_clr_w(AbsW(ram::demo_run));
    load_stream_address();
    tr_a(0) += tr_sx16(glue_read16(ram::demo_index));  // adda.w ($FFB196).w,a0
    tr_charge(tr_cyc_adda(SZ_W, EA_ABSW));
    glue_write8(ram::demo_pad, tr_logic<1>(glue_read8(tr_a(0))));  // move.b (a0)+,($FFB198).w
    tr_a(0) += 1;
    tr_charge(tr_cyc_move(SZ_B, EA_POSTINC, EA_ABSW));
    glue_write8((ram::demo_run + 1), tr_logic<1>(glue_read8(tr_a(0))));  // move.b (a0),($FFB19B).w
    tr_charge(tr_cyc_move(SZ_B, EA_IND, EA_ABSW));
    op_addq_w(2, AbsW(ram::demo_index));
    op_move_b(AbsW(ram::demo_pad), Dn(0));  // move.b ($FFB198).w,d0
    op_and_b(Dn(1), Dn(0));  // and.b d1,d0: newly pressed by the record
    op_or_b(Dn(0), AbsW(ram::pad_pressed));  // or.b d0,($FFB071).w
  }
  op_move_b(AbsW(ram::demo_pad), Dn(0));  // move.b ($FFB198).w,d0
  op_or_b(Dn(0), AbsW(ram::pad_held));  // or.b d0,($FFB070).w
  op_tst_w(AbsW(ram::demo_end_request));
  if (br(CC_NE)) TR_RTS();
  if (op_btst(Imm(7), AbsW(ram::pad_pressed))) {
    bra();
    op_move_w(Imm(1), AbsW(ram::demo_end_request));  // a Start press in the stream
  } else {
    bra();
  }
  TR_RTS();
}
