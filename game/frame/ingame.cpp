// The in-game sequence that play and demos run: prepare, text page, load,
// run, fade, and the decision after a stage ends.
#include "frame_common.h"

using namespace frame_ram;

namespace {
constexpr uint32_t STAGE_END_STATUS = 0xFFB02C;
constexpr uint32_t STAGE_RETRY_COUNT = 0xFFB05A;
constexpr uint32_t TEXT_PAGE_INDEX = 0xFFB088;
constexpr uint32_t DEMO_STARTED = 0xFFB194;
constexpr uint32_t START_HEALTH = 0xFFFB14;
constexpr uint32_t LIVES = 0xFFFB0C;
constexpr uint32_t LIVES_SETTING = 0xFFFB24;
constexpr uint32_t CONTINUES_SETTING = 0xFFFB1A;
constexpr uint32_t SCORE = 0xFFFB04;
constexpr uint32_t SCORE_DRAWN = 0xFFFB0E;

// move.w (stage_end_status).w,d0 and compare with n.
bool status_is(uint32_t n) {
  op_cmpi_w(n, STAGE_END_STATUS);
  return op_branch(CC_EQ);
}
}  // namespace

VXM_ROUTINE(0x005318, mode_step_dispatch) {
  tr_set_w(tr_d(0), tr_logic<2>(glue_read16(MODE_STEP)));  // move.w ($FFB028).w,d0
  tr_charge(tr_cyc_move(SZ_W, EA_ABSW, EA_DN));
  tr_set_w(tr_d(0), tr_logic<2>(tr_d(0) & 0xFF));  // andi.w #$FF,d0
  tr_charge(tr_cyc_imm(SZ_W));
  tr_set_w(tr_d(0), tr_lsl<2>(tr_d(0), 2));  // lsl.w #2,d0
  tr_charge(tr_cyc_shift_imm(SZ_W, 2));
  tr_a(0) = glue_read32(frame_offset(0x005328, tr_d(0)));  // movea.l MODE_STEP_TABLE(pc,d0.w),a0
  tr_charge(tr_cyc_move(SZ_L, EA_PCD8X, EA_AN));
  TR_JMP_COMPUTED(tr_a(0), tr_cyc_jmp(EA_IND));  // jmp (a0)
}

VXM_ROUTINE(0x005348, mode_step_init) {
  op_clr_w(FRAME_COUNTER);
  op_clr_w(RANDOM_VALUE);
  op_tst_w(DEMO_ACTIVE);
  if (!op_branch(CC_NE)) {
    // Outside demos the stage and difficulty are kept for the own-recording demo.
    op_move_w_mem(STAGE_ID, 0xFF3A60, EA_ABSW, EA_ABSL);
    op_move_w_mem(DIFFICULTY, 0xFF3A62, EA_ABSW, EA_ABSL);
  }
  op_move_w_imm(0xC00004, 0x8407, EA_ABSL);  // register 4: plane B at $E000
  op_move_w_mem(VDP_MODE3_SHADOW, 0xC00004, EA_ABSW, EA_ABSL);
  TR_JSR(0x005376, 0x000C66, 0x00537C, tr_cyc_jsr(EA_ABSL));  // util_clear_game_ram
  glue_write32(SCORE_DRAWN, tr_logic<4>(glue_read32(SCORE)));  // move.l ($FFFB04).w,($FFFB0E).w
  tr_charge(tr_cyc_move(SZ_L, EA_ABSW, EA_ABSW));
  TR_JSR(0x005382, 0x000C74, 0x005388, tr_cyc_jsr(EA_ABSL));  // util_clear_objects
  TR_JSR(0x005388, 0x004916, 0x00538E, tr_cyc_jsr(EA_ABSL));  // pal_reset
  TR_JSR(0x00538E, 0x005F76, 0x005394, tr_cyc_jsr(EA_ABSL));  // snd_stop_music
  TR_JSR(0x005394, 0x004B94, 0x00539A, tr_cyc_jsr(EA_ABSL));  // cam_reset
  op_move_w_imm(0xC00004, 0x9200, EA_ABSL);                   // register 18: no window rows
  op_addq_w(MODE_STEP, 1);
  TR_RTS();
}

VXM_ROUTINE(0x0053A8, mode_step_text_page) {
  bool skip = true;
  op_tst_w(DEMO_ACTIVE);
  if (!op_branch(CC_NE)) {
    op_tst_w(STAGE_RETRY_COUNT);
    if (!op_branch(CC_NE)) {
      tr_d(0) = tr_logic<4>(0);  // moveq #0,d0
      tr_charge(CYC_QUICK);
      tr_set_w(tr_d(1), tr_logic<2>(glue_read16(STAGE_ID)));  // move.w ($FFFB12).w,d1
      tr_charge(tr_cyc_move(SZ_W, EA_ABSW, EA_DN));
      tr_set_b(tr_d(0), tr_logic<1>(glue_read8(frame_offset(0x0053D2, tr_d(1)))));  // STAGE_TEXT_PAGE_TABLE
      tr_charge(tr_cyc_move(SZ_B, EA_PCD8X, EA_DN));
      skip = op_branch(CC_EQ);
    }
  }
  if (skip) {
    op_addq_w(MODE_STEP, 1);
    op_clr_w(MODE_SUBSTATE);
    TR_RTS();
  }
  glue_write16(TEXT_PAGE_INDEX, tr_logic<2>(tr_d(0)));  // move.w d0,($FFB088).w
  tr_charge(tr_cyc_move(SZ_W, EA_DN, EA_ABSW));
  // The page runs a frame per call and advances the step itself when done.
  TR_JSR(0x0053CA, 0x01279C, 0x0053D0, tr_cyc_jsr(EA_ABSL));  // text_page_dispatch
  TR_RTS();
}

VXM_ROUTINE(0x00541C, mode_step_load_stage) {
  TR_JSR(0x00541C, 0x0080D4, 0x005422, tr_cyc_jsr(EA_ABSL));  // stage_load
  TR_JSR(0x005422, 0x0082CA, 0x005428, tr_cyc_jsr(EA_ABSL));  // stage_load_terrain_kinds
  TR_JSR(0x005428, 0x0113CA, 0x00542E, tr_cyc_jsr(EA_ABSL));  // obj_clear_spawn_flags
  TR_JSR(0x00542E, 0x00325C, 0x005434, tr_cyc_jsr(EA_ABSL));  // plane_redraw_all
  TR_JSR(0x005434, 0x003D34, 0x00543A, tr_cyc_jsr(EA_ABSL));  // cam_set_follow_player
  tr_d(1) = tr_logic<4>(0x000601E0);  // move.l #$601E0,d1: block definitions
  tr_charge(tr_cyc_move(SZ_L, EA_IMM, EA_DN));
  op_lea(0, 0x00005472);  // the block area descriptor
  TR_JSR(0x005446, 0x003ACE, 0x00544C, tr_cyc_jsr(EA_ABSL));  // plane_draw_blocks
  op_move_w_imm(0xC00004, 0x9204, EA_ABSL);  // register 18: window over the top four rows
  op_lea(1, 0x00013482);
  TR_JSR(0x00545A, 0x0045E6, 0x005460, tr_cyc_jsr(EA_ABSL));  // pal_start_script
  op_clr_w(DEMO_STARTED);
  op_clr_w(DEMO_END_REQUEST);
  op_addq_w(MODE_STEP, 1);
  op_clr_w(STAGE_END_STATUS);
  TR_RTS();
}

VXM_ROUTINE(0x005480, mode_step_run_stage) {
  TR_JSR(0x005480, 0x0054BA, 0x005484, tr_cyc_jsr(EA_ABSW));  // pad_source_step
  TR_JSR(0x005484, 0x0113D8, 0x00548A, tr_cyc_jsr(EA_ABSL));  // obj_spawn_from_layout
  op_tst_w(STAGE_END_STATUS);
  if (op_branch(CC_EQ)) TR_RTS();
  tr_set_w(tr_d(7), tr_logic<2>(0x06E1));  // move.w #$06E1,d7
  tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_DN));
  TR_JSR(0x005494, 0x005EF0, 0x00549A, tr_cyc_jsr(EA_ABSL));  // snd_request
  op_lea(1, 0x00052E86);
  if (status_is(3)) op_lea(1, 0x000054F6);  // the last life lost: its own fade
  TR_JSR(0x0054AE, 0x0045E6, 0x0054B4, tr_cyc_jsr(EA_ABSL));  // pal_start_script
  op_addq_w(MODE_STEP, 1);
  TR_RTS();
}

VXM_ROUTINE(0x0054FC, mode_step_fade) {
  TR_JSR(0x0054FC, 0x0054E2, 0x0054FE, CYC_BSR);  // pad_source_jump: input goes on during the fade
  op_tst_w(PALETTE_SCRIPTS);
  if (!op_branch(CC_NE)) op_addq_w(MODE_STEP, 1);
  TR_TAIL(0x005508, 0);  // mode_step_return
}

VXM_ROUTINE(0x005508, mode_step_return) { TR_RTS(); }

VXM_ROUTINE(0x00550A, mode_step_stage_end) {
  op_tst_w(PALETTE_SCRIPTS);
  if (op_branch(CC_NE)) TR_TAIL(0x005508, CYC_BRANCH);  // the fade still runs
  tr_set_w(tr_d(0), tr_logic<2>(glue_read16(STAGE_END_STATUS)));  // move.w ($FFB02C).w,d0
  tr_charge(tr_cyc_move(SZ_W, EA_ABSW, EA_DN));
  tr_cmp<2>(1, tr_d(0));  // cmpi.w #1,d0
  tr_charge(tr_cyc_cmpi(SZ_W));
  if (op_branch(CC_EQ)) {
    // Stage finished: the next stage from step 0, with its text page.
    op_clr_w(STAGE_RETRY_COUNT);
    TR_JSR(0x005534, 0x0055EE, 0x00553A, tr_cyc_jsr(EA_ABSL));  // mode_teardown
    op_clr_l(MODE_STEP);
    TR_RTS();
  }
  tr_cmp<2>(2, tr_d(0));  // cmpi.w #2,d0
  tr_charge(tr_cyc_cmpi(SZ_W));
  if (op_branch(CC_EQ)) {
    op_addq_w(STAGE_RETRY_COUNT, 1);
    TR_TAIL(0x005544, CYC_BRANCH);  // mode_step_restart
  }
  tr_cmp<2>(3, tr_d(0));  // cmpi.w #3,d0
  tr_charge(tr_cyc_cmpi(SZ_W));
  if (op_branch(CC_EQ)) TR_TAIL(0x005554, CYC_BRANCH);  // mode_step_out_of_lives
  TR_TAIL(0x005582, CYC_BRANCH);                         // mode_step_end_play
}

VXM_ROUTINE(0x005544, mode_step_restart) {
  op_move_w_imm(START_HEALTH, 0x3F);
  TR_JSR(0x00554A, 0x0055EE, 0x00554E, tr_cyc_jsr(EA_ABSW));  // mode_teardown
  op_clr_l(MODE_STEP);
  TR_RTS();
}

VXM_ROUTINE(0x005554, mode_step_out_of_lives) {
  op_clr_w(STAGE_RETRY_COUNT);
  op_tst_w(CONTINUES_SETTING);
  if (!op_branch(CC_EQ)) {
    TR_JSR(0x00555E, 0x0055D6, 0x005562, tr_cyc_jsr(EA_ABSW));  // mode_teardown_camera
    op_clr_w(STAGE_END_STATUS);
    op_addq_w(MODE_STEP, 1);  // the continue screen
    op_clr_w(MODE_SUBSTATE);
    TR_RTS();
  }
  TR_JSR(0x005570, 0x0055D6, 0x005574, tr_cyc_jsr(EA_ABSW));  // mode_teardown_camera
  op_clr_w(STAGE_END_STATUS);
  op_addq_w(MODE_STEP, 2);  // the game-over screen
  op_clr_w(MODE_SUBSTATE);
  TR_RTS();
}

VXM_ROUTINE(0x005582, mode_step_end_play) {
  TR_JSR(0x005582, 0x0055D6, 0x005586, tr_cyc_jsr(EA_ABSW));  // mode_teardown_camera
  op_move_w_imm(MODE_EXIT_REQUEST, 1);
  TR_JSR(0x00558C, 0x000C66, 0x005592, tr_cyc_jsr(EA_ABSL));  // util_clear_game_ram
  TR_RTS();
}

VXM_ROUTINE(0x005594, mode_step_continue) {
  TR_JSR(0x005594, 0x00624A, 0x00559A, tr_cyc_jsr(EA_ABSL));  // continue_screen
  tr_set_w(tr_d(0), tr_logic<2>(glue_read16(STAGE_END_STATUS)));  // move.w ($FFB02C).w,d0
  tr_charge(tr_cyc_move(SZ_W, EA_ABSW, EA_DN));
  if (op_branch(CC_EQ)) TR_RTS();  // the screen still runs
  tr_cmp<2>(1, tr_d(0));  // cmpi.w #1,d0
  tr_charge(tr_cyc_cmpi(SZ_W));
  if (op_branch(CC_EQ)) {
    // Continue: lives restored, the same stage again with its text page.
    op_move_w_mem(LIVES_SETTING, LIVES);
    op_subq_w(LIVES, 1);
    TR_TAIL(0x005544, CYC_BRANCH);  // mode_step_restart
  }
  op_clr_w(STAGE_END_STATUS);
  op_addq_w(MODE_STEP, 1);  // the game-over screen
  op_clr_w(MODE_SUBSTATE);
  TR_RTS();
}

VXM_ROUTINE(0x0055C8, mode_step_game_over) {
  TR_JSR(0x0055C8, 0x0065F4, 0x0055CE, tr_cyc_jsr(EA_ABSL));  // game_over_screen
  op_tst_w(STAGE_END_STATUS);
  if (op_branch(CC_EQ)) TR_RTS();
  TR_TAIL(0x005582, CYC_BRANCH);  // mode_step_end_play
}
