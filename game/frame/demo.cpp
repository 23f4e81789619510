// Demo input: run-length recording of player 1's pad bytes during play, and
// playback of a recorded stream in place of the pad during a demo.
#include "frame_common.h"

using namespace frame_ram;

namespace {
constexpr uint32_t DEMO_STARTED = 0xFFB194;
constexpr uint32_t DEMO_INDEX = 0xFFB196;
constexpr uint32_t DEMO_PAD = 0xFFB198;
constexpr uint32_t DEMO_RUN = 0xFFB19A;
constexpr uint32_t DEMO_RUN_COUNT = 0xFFB19B;
constexpr uint32_t DEMO_NUMBER = 0xFFFB18;
constexpr uint32_t DEMO_LIMIT = 0x700;

// move.b (from).w,(to).w
void op_move_b_mem(uint32_t from, uint32_t to) {
  glue_write8(to, tr_logic<1>(glue_read8(from)));
  tr_charge(tr_cyc_move(SZ_B, EA_ABSW, EA_ABSW));
}

// A0 = the stream of the current demo: movea.l DEMO_TABLE(pc,d0.w),a0 with d0 = 4 x demo_number.
void load_stream_address() {
  tr_set_w(tr_d(0), tr_logic<2>(glue_read16(DEMO_NUMBER)));  // move.w ($FFFB18).w,d0
  tr_charge(tr_cyc_move(SZ_W, EA_ABSW, EA_DN));
  tr_set_w(tr_d(0), tr_lsl<2>(tr_d(0), 2));  // lsl.w #2,d0
  tr_charge(tr_cyc_shift_imm(SZ_W, 2));
  tr_a(0) = glue_read32(frame_offset(0x005758, tr_d(0)));  // movea.l table(pc,d0.w),a0
  tr_charge(tr_cyc_move(SZ_L, EA_PCD8X, EA_AN));
}

// The common start of recording and playback in the first frame of a stage:
// the frame counter and the random state restart so both see the same values.
void restart_counters() {
  op_clr_w(FRAME_COUNTER);
  op_clr_w(RANDOM_VALUE);
  op_clr_w(DEMO_INDEX);
}
}  // namespace

VXM_ROUTINE(0x00562E, demo_record_step) {
  op_tst_w(DEMO_STARTED);
  if (op_branch(CC_EQ)) {
    restart_counters();
    op_move_w_imm(DEMO_RUN, 0xFFFF);
    op_move_b_mem(PAD_HELD, DEMO_PAD);
    op_addq_w(DEMO_STARTED, 1);
  }
  op_cmpi_w(DEMO_LIMIT, DEMO_INDEX);
  if (op_branch(CC_GE)) TR_RTS();  // the buffer is full: the rest of the stage is not recorded
  tr_set_b(tr_d(0), tr_logic<1>(glue_read8(PAD_HELD)));  // move.b ($FFB070).w,d0
  tr_charge(tr_cyc_move(SZ_B, EA_ABSW, EA_DN));
  tr_cmp<1>(glue_read8(DEMO_PAD), tr_d(0));  // cmp.b ($FFB198).w,d0
  tr_charge(tr_cyc_alu(SZ_B, EA_ABSW));
  bool same = op_branch(CC_EQ);
  bool extend = false;
  if (same) {
    op_cmpi_w(0xFF, DEMO_RUN);
    extend = !op_branch(CC_EQ);
  }
  if (extend) {
    op_addq_w(DEMO_RUN, 1);
    tr_charge(CYC_BRANCH);  // bra.s
  } else {
    // Write the finished record; this frame starts the next run.
    op_lea(0, 0xFFFF2100);
    tr_a(0) += tr_sx16(glue_read16(DEMO_INDEX));  // adda.w ($FFB196).w,a0
    tr_charge(tr_cyc_adda(SZ_W, EA_ABSW));
    glue_write8(tr_a(0), tr_logic<1>(glue_read8(DEMO_PAD)));  // move.b ($FFB198).w,(a0)+
    tr_a(0) += 1;
    tr_charge(tr_cyc_move(SZ_B, EA_ABSW, EA_POSTINC));
    glue_write8(tr_a(0), tr_logic<1>(glue_read8(DEMO_RUN_COUNT)));  // move.b ($FFB19B).w,(a0)
    tr_charge(tr_cyc_move(SZ_B, EA_ABSW, EA_IND));
    op_addq_w(DEMO_INDEX, 2);
    op_clr_w(DEMO_RUN);
  }
  op_move_b_mem(PAD_HELD, DEMO_PAD);
  TR_RTS();
}

VXM_ROUTINE(0x0056A0, pad_demo_playback) {
  op_tst_w(DEMO_STARTED);
  if (op_branch(CC_EQ)) {
    restart_counters();
    op_clr_w(DEMO_RUN);
    load_stream_address();
    glue_write8(DEMO_PAD, tr_logic<1>(glue_read8(tr_a(0))));  // move.b (a0),($FFB198).w
    tr_charge(tr_cyc_move(SZ_B, EA_IND, EA_ABSW));
    op_addq_w(DEMO_STARTED, 1);
  }
  if (op_btst(PAD_PRESSED, 7)) {
    tr_charge(CYC_BRANCH);
    op_move_w_imm(DEMO_END_REQUEST, 2);  // the player pressed Start
  } else {
    tr_charge(CYC_BRANCH);
  }
  // Only the player's Start stays; every other bit comes from the stream.
  glue_write8(PAD_HELD, tr_logic<1>(glue_read8(PAD_HELD) & 0x80));  // andi.b #$80,($FFB070).w
  tr_charge(tr_cyc_imm(SZ_B));
  glue_write8(PAD_PRESSED, tr_logic<1>(glue_read8(PAD_PRESSED) & 0x80));  // andi.b #$80,($FFB071).w
  tr_charge(tr_cyc_imm(SZ_B));
  op_cmpi_w(DEMO_LIMIT, DEMO_INDEX);
  if (op_branch(CC_GE)) {
    op_move_w_imm(DEMO_END_REQUEST, 1);  // the stream has ended
    TR_RTS();
  }
  op_subq_w(DEMO_RUN, 1);
  if (op_branch(CC_MI)) {
    tr_set_b(tr_d(1), tr_logic<1>(glue_read8(DEMO_PAD)));  // move.b ($FFB198).w,d1
    tr_charge(tr_cyc_move(SZ_B, EA_ABSW, EA_DN));
    tr_set_b(tr_d(1), tr_logic<1>(~tr_d(1)));  // not.b d1
    tr_charge(tr_cyc_unary(SZ_B));
    op_clr_w(DEMO_RUN);
    load_stream_address();
    tr_a(0) += tr_sx16(glue_read16(DEMO_INDEX));  // adda.w ($FFB196).w,a0
    tr_charge(tr_cyc_adda(SZ_W, EA_ABSW));
    glue_write8(DEMO_PAD, tr_logic<1>(glue_read8(tr_a(0))));  // move.b (a0)+,($FFB198).w
    tr_a(0) += 1;
    tr_charge(tr_cyc_move(SZ_B, EA_POSTINC, EA_ABSW));
    glue_write8(DEMO_RUN_COUNT, tr_logic<1>(glue_read8(tr_a(0))));  // move.b (a0),($FFB19B).w
    tr_charge(tr_cyc_move(SZ_B, EA_IND, EA_ABSW));
    op_addq_w(DEMO_INDEX, 2);
    tr_set_b(tr_d(0), tr_logic<1>(glue_read8(DEMO_PAD)));  // move.b ($FFB198).w,d0
    tr_charge(tr_cyc_move(SZ_B, EA_ABSW, EA_DN));
    tr_set_b(tr_d(0), tr_logic<1>(tr_d(0) & tr_d(1)));  // and.b d1,d0: newly pressed by the record
    tr_charge(tr_cyc_alu(SZ_B, EA_DN));
    glue_write8(PAD_PRESSED, tr_logic<1>(glue_read8(PAD_PRESSED) | tr_d(0)));  // or.b d0,($FFB071).w
    tr_charge(tr_cyc_alu(SZ_B, EA_ABSW));
  }
  tr_set_b(tr_d(0), tr_logic<1>(glue_read8(DEMO_PAD)));  // move.b ($FFB198).w,d0
  tr_charge(tr_cyc_move(SZ_B, EA_ABSW, EA_DN));
  glue_write8(PAD_HELD, tr_logic<1>(glue_read8(PAD_HELD) | tr_d(0)));  // or.b d0,($FFB070).w
  tr_charge(tr_cyc_alu(SZ_B, EA_ABSW));
  op_tst_w(DEMO_END_REQUEST);
  if (op_branch(CC_NE)) TR_RTS();
  if (op_btst(PAD_PRESSED, 7)) {
    tr_charge(CYC_BRANCH);
    op_move_w_imm(DEMO_END_REQUEST, 1);  // a Start press in the stream
  } else {
    tr_charge(CYC_BRANCH);
  }
  TR_RTS();
}
