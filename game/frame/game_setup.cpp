// Set-up of a new game and of the next demo, both passing on at once to the
// mode that runs the in-game sequence.
#include "frame_common.h"

namespace {

// The common end of both set-ups, before mode_advance.
void setup_tail() {
  op_clr_l(AbsW(ram::mode_step));  // clr.l ($FFB028).w: mode_step and mode_substate
  op_clr_w(AbsW(ram::mode_exit_request));
  op_move_w(Imm(2), AbsW(ram::screen_width_request));
}
}  // namespace

VXM_ROUTINE(0x000A8E, mode_new_game) {
  op_move_w(Imm(0x2C), AbsW(ram::stage_id));
  TR_HOOK(0x000A94);  // the adapter's start-stage option may replace stage_id here
  TR_JSR_L(0x000A94, at::util_clear_game_ram);  // util_clear_game_ram
  TR_JSR_L(0x000A9A, at::util_reset_for_new_game);  // util_reset_for_new_game
  op_move_w(AbsW(ram::difficulty_option), Dn(0));  // move.w ($FFFB22).w,d0
  TR_JSR_L(0x000AA4, at::util_apply_difficulty_option);  // util_apply_difficulty_option
  op_clr_w(AbsW(ram::stage_retry_count));
  op_move_w(AbsW(ram::lives_setting), AbsW(ram::lives));
  op_subq_w(1, AbsW(ram::lives));
  op_move_w(Imm(0x3F), AbsW(ram::start_health));
  op_clr_w(AbsW(ram::demo_active));
  setup_tail();
  TR_BRA(at::mode_advance);  // mode_advance: to play
}

VXM_ROUTINE(0x000B00, mode_demo_setup) {
  TR_JSR_L(0x000B00, at::util_clear_game_ram);  // util_clear_game_ram
  TR_JSR_L(0x000B06, at::util_reset_for_new_game);  // util_reset_for_new_game
  op_addq_w(1, AbsW(ram::demo_number));
  op_cmpi_w(3, AbsW(ram::demo_number));
  bool tables = br(CC_LS);
  bool own = false;
  if (!tables) {
    op_cmpi_w(4, AbsW(ram::demo_number));
    bool above = br(CC_HI);
    if (!above) {
      op_tst_b(AbsW(ram::demo_own_available));  // tst.b ($FFFB1E).w
      own = !br(CC_EQ);
    }
    if (!own) {
      op_clr_w(AbsW(ram::demo_number));  // the cycle starts again at demo 0
      tables = true;
    }
  }
  if (own) {
    // The player's own recording: one life, no continue.
    op_move_w(AbsL(ram::recording_stage_id), AbsW(ram::stage_id));
    op_move_w(AbsL(ram::recording_difficulty), AbsW(ram::difficulty));
    op_move_w(Imm(1), AbsW(ram::lives_setting));
    op_clr_w(AbsW(ram::continues_setting));
    bra();  // bra.s
  } else {
    op_move_w(AbsW(ram::demo_number), Dn(0));  // move.w ($FFFB18).w,d0
    op_add_w(Dn(0), Dn(0));  // add.w d0,d0
    op_move_w(PcTable(0x000B7C, 0), AbsW(ram::stage_id));  // DEMO_STAGE_TABLE
    op_move_w(PcTable(0x000B84, 0), Dn(0));  // DEMO_OPTION_TABLE
    TR_JSR_L(0x000B58, at::util_apply_difficulty_option);  // util_apply_difficulty_option
  }
  op_move_w(Imm(0x3F), AbsW(ram::start_health));
  op_move_w(Imm(1), AbsW(ram::demo_active));
  setup_tail();
  TR_BRA(at::mode_advance);  // mode_advance: to the demo
}
