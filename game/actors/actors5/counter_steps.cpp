// The shared bodies of the step routines: the counter advance with its phase,
// the step picked by thresholds, the frame and mirror lookups, the advances
// built from them and the counter copy. Each returns with the Z flag that
// callers of the dispatcher test.
#include "game/common/game_common.h"

namespace {

// Counter, phase from the shift, frame and mirror flags; the code stands
// twice.
void advance(uint32_t at) {
  TR_JSR_L(at, at::actor_step_add_phase);                  // +00 jsr actor_step_add_phase
  TR_JSR_L(at + 6, at::actor_step_frame_from_table);       // +06 jsr actor_step_frame_from_table
  TR_JMP_L(at::actor_step_mirror_from_table);              // +0C jmp actor_step_mirror_from_table
}

}  // namespace

VXM_ROUTINE(0x026890, actor_step_advance) { advance(0x026890); }
VXM_ROUTINE(0x0268FC, actor_step_advance_0268fc) { advance(0x0268FC); }

// The step picked is the one added in the same call.
VXM_ROUTINE(0x0268A2, actor_step_pick_and_advance) {
  TR_JSR_L(0x0268A2, at::actor_step_pick_step);            // 0268A2 jsr actor_step_pick_step
  TR_TAIL(at::actor_step_advance_phase0, 0);               // falls into actor_step_advance_phase0
}

// Phase 0, so the frame comes from the list's first byte; the mirror flags
// are left as they are.
VXM_ROUTINE(0x0268A8, actor_step_advance_phase0) {
  TR_JSR_L(0x0268A8, at::actor_step_add_phase0);           // 0268A8 jsr actor_step_add_phase0
  TR_JMP_L(at::actor_step_frame_from_table);               // 0268AE jmp actor_step_frame_from_table
}

// Thresholds in ascending unsigned order compare unsigned; otherwise the
// comparisons are signed, so a band around zero can be given as $F0..$10.
VXM_ROUTINE(0x02690E, actor_step_pick_step) {
  op_moveq(0, 0);                                          // 02690E moveq #0,d0
  op_move_b(Fld(1, obj::counter), Dn(0));                  // 026910 move.b 96(a1),d0
  op_move_b(Fld(1, obj::step_low), Dn(1));                 // 026914 move.b 84(a1),d1
  op_cmp_b(Fld(1, obj::step_high), Dn(1));                 // 026918 cmp.b 85(a1),d1
  bool below, within;
  if (!br(CC_CC)) {                                        // 02691C bcc.s $02692C
    op_cmp_b(Fld(1, obj::step_low), Dn(0));                // 02691E cmp.b 84(a1),d0
    below = br(CC_CS);                                     // 026922 bcs.s $026940
    within = false;
    if (!below) {
      op_cmp_b(Fld(1, obj::step_high), Dn(0));             // 026924 cmp.b 85(a1),d0
      within = br(CC_CS);                                  // 026928 bcs.s $02693E
      if (!within) bra();                                  // 02692A bra.s $026938
    }
  } else {
    op_cmp_b(Fld(1, obj::step_low), Dn(0));                // 02692C cmp.b 84(a1),d0
    below = br(CC_LT);                                     // 026930 blt.s $026940
    within = false;
    if (!below) {
      op_cmp_b(Fld(1, obj::step_high), Dn(0));             // 026932 cmp.b 85(a1),d0
      within = br(CC_LT);                                  // 026936 blt.s $02693E
    }
  }
  if (below) {
    op_move_b(Fld(1, obj::step_below), Fld(1, obj::step)); // 026940 move.b 89(a1),88(a1)
    TR_RTS();                                              // 026946 rts
  }
  if (!within) {
    op_move_b(Fld(1, obj::step_above), Fld(1, obj::step)); // 026938 move.b 90(a1),88(a1)
  }
  TR_RTS();                                                // 02693E rts
}

VXM_ROUTINE(0x02697C, actor_step_add_phase0) {
  op_move_b(Fld(1, obj::step), Dn(0));                     // 02697C move.b 88(a1),d0
  op_add_b(Dn(0), Fld(1, obj::counter));                   // 026980 add.b d0,96(a1)
  op_clr_b(Fld(1, obj::phase));                            // 026984 clr.b 83(a1)
  TR_RTS();                                                // 026988 rts
}

// The phase is the counter shifted right by the shift modulo 64, so shifts of
// 8 and more give 0.
VXM_ROUTINE(0x02698A, actor_step_add_phase) {
  op_move_b(Fld(1, obj::step), Dn(0));                     // 02698A move.b 88(a1),d0
  op_add_b(Dn(0), Fld(1, obj::counter));                   // 02698E add.b d0,96(a1)
  op_move_b(Fld(1, obj::counter), Dn(1));                  // 026992 move.b 96(a1),d1
  op_move_b(Fld(1, obj::phase_shift), Dn(2));              // 026996 move.b 97(a1),d2
  op_lsr_b_r(2, 1);                                        // 02699A lsr.b d2,d1
  op_move_b(Dn(1), Fld(1, obj::phase));                    // 02699C move.b d1,83(a1)
  TR_RTS();                                                // 0269A0 rts
}

VXM_ROUTINE(0x026B70, actor_step_frame_from_table) {
  op_moveq(0, 0);                                          // 026B70 moveq #0,d0
  op_move_b(Fld(1, obj::frame_set), Dn(0));                // 026B72 move.b 93(a1),d0
  op_lsl_w(2, 0);                                          // 026B76 lsl.w #2,d0
  op_movea_l(PcTable(rom::STEP_FRAME_TABLE, 0), 2);        // 026B78 movea.l $026B94(pc,d0.w),a2
  op_moveq(0, 0);                                          // 026B7C moveq #0,d0
  op_move_b(Fld(1, obj::phase), Dn(0));                    // 026B7E move.b 83(a1),d0
  op_moveq(0, 1);                                          // 026B82 moveq #0,d1
  op_move_b(Idx(2, tr_ext(0, false, 0)), Dn(1));           // 026B84 move.b 0(a2,d0.w),d1
  op_move_w(Dn(1), Fld(1, obj::frame));                    // 026B88 move.w d1,22(a1)
  TR_RTS();                                                // 026B8C rts
}

// Bit 0 of the mirror byte sets obj.facing and bit 1 obj.flip_v.
VXM_ROUTINE(0x026BAE, actor_step_mirror_from_table) {
  op_clr_w(Fld(1, obj::facing));                           // 026BAE clr.w 26(a1)
  op_moveq(0, 0);                                          // 026BB2 moveq #0,d0
  op_move_b(Fld(1, obj::mirror_set), Dn(0));               // 026BB4 move.b 94(a1),d0
  op_lsl_w(2, 0);                                          // 026BB8 lsl.w #2,d0
  op_movea_l(PcTable(rom::STEP_MIRROR_TABLE, 0), 2);       // 026BBA movea.l $026BE4(pc,d0.w),a2
  op_moveq(0, 0);                                          // 026BBE moveq #0,d0
  op_move_b(Fld(1, obj::phase), Dn(0));                    // 026BC0 move.b 83(a1),d0
  op_move_b(Idx(2, tr_ext(0, false, 0)), Dn(1));           // 026BC4 move.b 0(a2,d0.w),d1
  op_btst(Imm(0), Dn(1));                                  // 026BC8 btst #0,d1
  if (!br(CC_EQ)) {                                        // 026BCC beq.s $026BD4
    op_move_b(Imm(1), Fld(1, obj::facing));                // 026BCE move.b #1,26(a1)
  }
  op_btst(Imm(1), Dn(1));                                  // 026BD4 btst #1,d1
  if (!br(CC_EQ)) {                                        // 026BD8 beq.s $026BE0
    op_move_b(Imm(1), Fld(1, obj::flip_v));                // 026BDA move.b #1,27(a1)
  }
  TR_RTS();                                                // 026BE0 rts
}

// The counter and its phase shift, as one word, from the parent.
VXM_ROUTINE(0x026B2E, actor_step_copy_counter) {
  op_move_w(Fld(2, obj::counter), Fld(1, obj::counter));   // 026B2E move.w 96(a2),96(a1)
  TR_RTS();                                                // 026B34 rts
}
