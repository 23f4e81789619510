// Set-up of a new game and of the next demo, both passing on at once to the
// mode that runs the in-game sequence.
#include "frame_common.h"

using namespace frame_ram;

namespace {
constexpr uint32_t STAGE_RETRY_COUNT = 0xFFB05A;
constexpr uint32_t START_HEALTH = 0xFFFB14;
constexpr uint32_t LIVES = 0xFFFB0C;
constexpr uint32_t LIVES_SETTING = 0xFFFB24;
constexpr uint32_t CONTINUES_SETTING = 0xFFFB1A;
constexpr uint32_t DEMO_NUMBER = 0xFFFB18;
constexpr uint32_t DEMO_OWN_AVAILABLE = 0xFFFB1E;
constexpr uint32_t RECORDING_STAGE_ID = 0xFF3A60;
constexpr uint32_t RECORDING_DIFFICULTY = 0xFF3A62;

// The common end of both set-ups, before mode_advance.
void setup_tail() {
  op_clr_l(MODE_STEP);  // clr.l ($FFB028).w: mode_step and mode_substate
  op_clr_w(MODE_EXIT_REQUEST);
  op_move_w_imm(SCREEN_WIDTH_REQUEST, 2);
}
}  // namespace

VXM_ROUTINE(0x000A8E, mode_new_game) {
  op_move_w_imm(STAGE_ID, 0x2C);
  TR_HOOK(0x000A94);  // the adapter's start-stage option may replace stage_id here
  TR_JSR(0x000A94, 0x000C66, 0x000A9A, tr_cyc_jsr(EA_ABSL));  // util_clear_game_ram
  TR_JSR(0x000A9A, 0x000C84, 0x000AA0, tr_cyc_jsr(EA_ABSL));  // util_reset_for_new_game
  tr_set_w(tr_d(0), tr_logic<2>(glue_read16(DIFFICULTY_OPTION)));  // move.w ($FFFB22).w,d0
  tr_charge(tr_cyc_move(SZ_W, EA_ABSW, EA_DN));
  TR_JSR(0x000AA4, 0x005C0E, 0x000AAA, tr_cyc_jsr(EA_ABSL));  // util_apply_difficulty_option
  op_clr_w(STAGE_RETRY_COUNT);
  op_move_w_mem(LIVES_SETTING, LIVES);
  op_subq_w(LIVES, 1);
  op_move_w_imm(START_HEALTH, 0x3F);
  op_clr_w(DEMO_ACTIVE);
  setup_tail();
  TR_TAIL(0x000AD0, CYC_BRANCH);  // mode_advance: to play
}

VXM_ROUTINE(0x000B00, mode_demo_setup) {
  TR_JSR(0x000B00, 0x000C66, 0x000B06, tr_cyc_jsr(EA_ABSL));  // util_clear_game_ram
  TR_JSR(0x000B06, 0x000C84, 0x000B0C, tr_cyc_jsr(EA_ABSL));  // util_reset_for_new_game
  op_addq_w(DEMO_NUMBER, 1);
  op_cmpi_w(3, DEMO_NUMBER);
  bool tables = op_branch(CC_LS);
  bool own = false;
  if (!tables) {
    op_cmpi_w(4, DEMO_NUMBER);
    bool above = op_branch(CC_HI);
    if (!above) {
      tr_tst<1>(glue_read8(DEMO_OWN_AVAILABLE));  // tst.b ($FFFB1E).w
      tr_charge(cyc_unary_mem(SZ_B, EA_ABSW));
      own = !op_branch(CC_EQ);
    }
    if (!own) {
      op_clr_w(DEMO_NUMBER);  // the cycle starts again at demo 0
      tables = true;
    }
  }
  if (own) {
    // The player's own recording: one life, no continue.
    op_move_w_mem(RECORDING_STAGE_ID, STAGE_ID, EA_ABSL, EA_ABSW);
    op_move_w_mem(RECORDING_DIFFICULTY, DIFFICULTY, EA_ABSL, EA_ABSW);
    op_move_w_imm(LIVES_SETTING, 1);
    op_clr_w(CONTINUES_SETTING);
    tr_charge(CYC_BRANCH);  // bra.s
  } else {
    tr_set_w(tr_d(0), tr_logic<2>(glue_read16(DEMO_NUMBER)));  // move.w ($FFFB18).w,d0
    tr_charge(tr_cyc_move(SZ_W, EA_ABSW, EA_DN));
    tr_set_w(tr_d(0), tr_add<2>(tr_d(0), tr_d(0)));  // add.w d0,d0
    tr_charge(tr_cyc_alu(SZ_W, EA_DN));
    op_move_w_mem(frame_offset(0x000B7C, tr_d(0)), STAGE_ID, EA_PCD8X, EA_ABSW);  // DEMO_STAGE_TABLE
    tr_set_w(tr_d(0), tr_logic<2>(glue_read16(frame_offset(0x000B84, tr_d(0)))));  // DEMO_OPTION_TABLE
    tr_charge(tr_cyc_move(SZ_W, EA_PCD8X, EA_DN));
    TR_JSR(0x000B58, 0x005C0E, 0x000B5E, tr_cyc_jsr(EA_ABSL));  // util_apply_difficulty_option
  }
  op_move_w_imm(START_HEALTH, 0x3F);
  op_move_w_imm(DEMO_ACTIVE, 1);
  setup_tail();
  TR_TAIL(0x000AD0, CYC_BRANCH);  // mode_advance: to the demo
}
