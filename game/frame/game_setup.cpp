// Set-up of a new game and of the next demo, both passing on at once to the
// mode that runs the in-game sequence.
// Listing addresses marked ~ were counted from instruction lengths, not
// anchored on a known entry or call.
#include "frame_common.h"

// Its last instruction ends at $000AD0, mode_advance's entry: it falls into it.
VXM_ROUTINE(0x000A8E, mode_new_game) {
  op_move_w(Imm(0x2C), AbsW(ram::stage_id));                // 000A8E move.w #$2C,($FFFB12).w
  TR_HOOK(0x000A94);  // the adapter's start-stage option may replace stage_id here
  TR_JSR_L(0x000A94, at::util_clear_game_ram);              // 000A94 jsr util_clear_game_ram
  TR_JSR_L(0x000A9A, at::util_reset_for_new_game);          // 000A9A jsr util_reset_for_new_game
  op_move_w(AbsW(ram::difficulty_option), Dn(0));           // 000AA0 move.w ($FFFB22).w,d0
  TR_JSR_L(0x000AA4, at::util_apply_difficulty_option);     // 000AA4 jsr util_apply_difficulty_option
  op_clr_w(AbsW(ram::stage_retry_count));                   // 000AAA clr.w ($FFB05A).w
  op_move_w(AbsW(ram::lives_setting), AbsW(ram::lives));    // 000AAE move.w ($FFFB24).w,($FFFB0C).w
  op_subq_w(1, AbsW(ram::lives));                           // 000AB4 subq.w #1,($FFFB0C).w
  op_move_w(Imm(0x3F), AbsW(ram::start_health));            // 000AB8 move.w #$3F,($FFFB14).w
  op_clr_w(AbsW(ram::demo_active));                         // 000ABE clr.w ($FFB008).w
  op_clr_l(AbsW(ram::mode_step));                           // 000AC2 clr.l ($FFB028).w: mode_step and mode_substate
  op_clr_w(AbsW(ram::mode_exit_request));                   // 000AC6 clr.w ($FFB006).w
  op_move_w(Imm(2), AbsW(ram::screen_width_request));       // 000ACA move.w #2,($FFB018).w
  TR_TAIL(at::mode_advance, 0);                             // falls into mode_advance at $000AD0: to play
}

// The choice of the demo holds 2 bytes more than counted here.
VXM_ROUTINE(0x000B00, mode_demo_setup) {
  TR_JSR_L(0x000B00, at::util_clear_game_ram);              // 000B00 jsr util_clear_game_ram
  TR_JSR_L(0x000B06, at::util_reset_for_new_game);          // 000B06 jsr util_reset_for_new_game
  op_addq_w(1, AbsW(ram::demo_number));                     // 000B0C addq.w #1,($FFFB18).w
  op_cmpi_w(3, AbsW(ram::demo_number));                     // 000B10 cmpi.w #3,($FFFB18).w
  bool tables = br(CC_LS);                                  // ~000B16 bls tables
  bool own = false;
  if (!tables) {
    op_cmpi_w(4, AbsW(ram::demo_number));                   // ~000B18 cmpi.w #4,($FFFB18).w
    bool above = br(CC_HI);                                 // ~000B1E bhi zero
    if (!above) {
      op_tst_b(AbsW(ram::demo_own_available));              // ~000B20 tst.b ($FFFB1E).w
      own = !br(CC_EQ);                                     // ~000B24 beq zero
    }
    if (!own) {
      op_clr_w(AbsW(ram::demo_number));                     // ~000B44 clr.w ($FFFB18).w: the cycle starts again at demo 0
      tables = true;
    }
  }
  if (own) {
    // The player's own recording: one life, no continue.
    op_move_w(AbsL(ram::recording_stage_id), AbsW(ram::stage_id));      // ~000B26 move.w ($FF3A60).l,($FFFB12).w
    op_move_w(AbsL(ram::recording_difficulty), AbsW(ram::difficulty));  // ~000B2E move.w ($FF3A62).l,($FFFB16).w
    op_move_w(Imm(1), AbsW(ram::lives_setting));            // ~000B36 move.w #1,($FFFB24).w
    op_clr_w(AbsW(ram::continues_setting));                 // ~000B3C clr.w ($FFFB1A).w
    bra();                                                  // ~000B40 bra.w $000B5E
  } else {
    op_move_w(AbsW(ram::demo_number), Dn(0));               // 000B48 move.w ($FFFB18).w,d0
    op_add_w(Dn(0), Dn(0));                                 // 000B4C add.w d0,d0
    op_move_w(PcTable(0x000B7C, 0), AbsW(ram::stage_id));   // 000B4E move.w $000B7C(pc,d0.w),($FFFB12).w
    op_move_w(PcTable(0x000B84, 0), Dn(0));                 // 000B54 move.w $000B84(pc,d0.w),d0
    TR_JSR_L(0x000B58, at::util_apply_difficulty_option);   // 000B58 jsr util_apply_difficulty_option
  }
  op_move_w(Imm(0x3F), AbsW(ram::start_health));            // 000B5E move.w #$3F,($FFFB14).w
  op_move_w(Imm(1), AbsW(ram::demo_active));                // 000B64 move.w #1,($FFB008).w
  op_clr_l(AbsW(ram::mode_step));                           // 000B6A clr.l ($FFB028).w: mode_step and mode_substate
  op_clr_w(AbsW(ram::mode_exit_request));                   // 000B6E clr.w ($FFB006).w
  op_move_w(Imm(2), AbsW(ram::screen_width_request));       // 000B72 move.w #2,($FFB018).w
  TR_BRA(at::mode_advance);                                 // 000B78 bra.w mode_advance: to the demo
}
