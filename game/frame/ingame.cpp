// The in-game sequence that play and demos run: prepare, text page, load,
// run, fade, and the decision after a stage ends.
#include "frame_common.h"

namespace {

// move.w (stage_end_status).w,d0 and compare with n.
bool status_is(uint32_t n) {
  op_cmpi_w(n, AbsW(ram::stage_end_status));
  return br(CC_EQ);
}
}  // namespace

VXM_ROUTINE(0x005318, mode_step_dispatch) {
  op_move_w(AbsW(ram::mode_step), Dn(0));  // move.w ($FFB028).w,d0
  op_andi_w(0xFF, Dn(0));  // andi.w #$FF,d0
  op_lsl_w(2, 0);  // lsl.w #2,d0
  op_movea_l(PcTable(0x005328, 0), 0);  // movea.l MODE_STEP_TABLE(pc,d0.w),a0
  TR_JMP_COMPUTED(tr_a(0), tr_cyc_jmp(EA_IND));  // jmp (a0)
}

VXM_ROUTINE(0x005348, mode_step_init) {
  op_clr_w(AbsW(ram::frame_counter));
  op_clr_w(AbsW(ram::random_value));
  op_tst_w(AbsW(ram::demo_active));
  if (!br(CC_NE)) {
    // Outside demos the stage and difficulty are kept for the own-recording demo.
    op_move_w(AbsW(ram::stage_id), AbsL(ram::recording_stage_id));
    op_move_w(AbsW(ram::difficulty), AbsL(ram::recording_difficulty));
  }
  op_move_w(Imm(0x8407), AbsL(0xC00004));  // register 4: plane B at $E000
  op_move_w(AbsW(ram::vdp_mode3_shadow), AbsL(0xC00004));
  TR_JSR_L(0x005376, at::util_clear_game_ram);  // util_clear_game_ram
  op_move_l(AbsW(ram::score), AbsW(ram::score_shown));  // 00537C move.l ($FFFB04).w,($FFFB0E).w
  TR_JSR_L(0x005382, at::util_clear_objects);  // util_clear_objects
  TR_JSR_L(0x005388, at::pal_reset);  // pal_reset
  TR_JSR_L(0x00538E, at::snd_stop_music);  // snd_stop_music
  TR_JSR_L(0x005394, at::cam_reset);  // cam_reset
  op_move_w(Imm(0x9200), AbsL(0xC00004));                   // register 18: no window rows
  op_addq_w(1, AbsW(ram::mode_step));
  TR_RTS();
}

VXM_ROUTINE(0x0053A8, mode_step_text_page) {
  bool skip = true;
  op_tst_w(AbsW(ram::demo_active));
  if (!br(CC_NE)) {
    op_tst_w(AbsW(ram::stage_retry_count));
    if (!br(CC_NE)) {
      op_moveq(0, 0);  // moveq #0,d0
      op_move_w(AbsW(ram::stage_id), Dn(1));  // move.w ($FFFB12).w,d1
      op_move_b(PcTable(0x0053D2, 1), Dn(0));  // STAGE_TEXT_PAGE_TABLE
      skip = br(CC_EQ);
    }
  }
  if (skip) {
    op_addq_w(1, AbsW(ram::mode_step));
    op_clr_w(AbsW(ram::mode_substate));
    TR_RTS();
  }
  op_move_w(Dn(0), AbsW(ram::text_page_index));  // move.w d0,($FFB088).w
  // The page runs a frame per call and advances the step itself when done.
  TR_JSR_L(0x0053CA, at::text_page_dispatch);  // text_page_dispatch
  TR_RTS();
}

VXM_ROUTINE(0x00541C, mode_step_load_stage) {
  TR_JSR_L(0x00541C, at::stage_load);  // stage_load
  TR_JSR_L(0x005422, at::stage_load_terrain_kinds);  // stage_load_terrain_kinds
  TR_JSR_L(0x005428, at::obj_clear_spawn_flags);  // obj_clear_spawn_flags
  TR_JSR_L(0x00542E, at::plane_redraw_all);  // plane_redraw_all
  TR_JSR_L(0x005434, at::cam_set_follow_player);  // cam_set_follow_player
  op_move_l(Imm(0x000601E0), Dn(1));  // move.l #$601E0,d1: block definitions
  op_lea(AbsL(0x00005472), 0);  // the block area descriptor
  TR_JSR_L(0x005446, at::plane_draw_blocks);  // plane_draw_blocks
  op_move_w(Imm(0x9204), AbsL(0xC00004));  // register 18: window over the top four rows
  op_lea(AbsL(0x00013482), 1);
  TR_JSR_L(0x00545A, at::pal_start_script);  // pal_start_script
  op_clr_w(AbsW(ram::demo_started));
  op_clr_w(AbsW(ram::demo_end_request));
  op_addq_w(1, AbsW(ram::mode_step));
  op_clr_w(AbsW(ram::stage_end_status));
  TR_RTS();
}

VXM_ROUTINE(0x005480, mode_step_run_stage) {
  TR_JSR_W(0x005480, at::pad_source_step);  // pad_source_step
  TR_JSR_L(0x005484, at::obj_spawn_from_layout);  // obj_spawn_from_layout
  op_tst_w(AbsW(ram::stage_end_status));
  if (br(CC_EQ)) TR_RTS();
  op_move_w(Imm(0x06E1), Dn(7));  // move.w #$06E1,d7
  TR_JSR_L(0x005494, at::snd_request);  // snd_request
  op_lea(AbsL(0x00052E86), 1);
  if (status_is(3)) op_lea(AbsL(0x000054F6), 1);  // the last life lost: its own fade
  TR_JSR_L(0x0054AE, at::pal_start_script);  // pal_start_script
  op_addq_w(1, AbsW(ram::mode_step));
  TR_RTS();
}

VXM_ROUTINE(0x0054FC, mode_step_fade) {
  TR_BSR_S(0x0054FC, at::pad_source_jump);  // pad_source_jump: input goes on during the fade
  op_tst_w(AbsW(ram::palette_scripts));
  if (!br(CC_NE)) op_addq_w(1, AbsW(ram::mode_step));
  TR_TAIL(at::mode_step_return, 0);  // mode_step_return
}

VXM_ROUTINE(0x005508, mode_step_return) { TR_RTS(); }

VXM_ROUTINE(0x00550A, mode_step_stage_end) {
  op_tst_w(AbsW(ram::palette_scripts));
  if (br(CC_NE)) TR_BRA(at::mode_step_return);  // the fade still runs
  op_move_w(AbsW(ram::stage_end_status), Dn(0));  // move.w ($FFB02C).w,d0
  op_cmpi_w(1, Dn(0));  // cmpi.w #1,d0
  if (br(CC_EQ)) {
    // Stage finished: the next stage from step 0, with its text page.
    op_clr_w(AbsW(ram::stage_retry_count));
    TR_JSR_L(0x005534, at::mode_teardown);  // mode_teardown
    op_clr_l(AbsW(ram::mode_step));
    TR_RTS();
  }
  op_cmpi_w(2, Dn(0));  // cmpi.w #2,d0
  if (br(CC_EQ)) {
    op_addq_w(1, AbsW(ram::stage_retry_count));
    TR_BRA(at::mode_step_restart);  // mode_step_restart
  }
  op_cmpi_w(3, Dn(0));  // cmpi.w #3,d0
  if (br(CC_EQ)) TR_BRA(at::mode_step_out_of_lives);  // mode_step_out_of_lives
  TR_BRA(at::mode_step_end_play);                         // mode_step_end_play
}

VXM_ROUTINE(0x005544, mode_step_restart) {
  op_move_w(Imm(0x3F), AbsW(ram::start_health));
  TR_JSR_W(0x00554A, at::mode_teardown);  // mode_teardown
  op_clr_l(AbsW(ram::mode_step));
  TR_RTS();
}

VXM_ROUTINE(0x005554, mode_step_out_of_lives) {
  op_clr_w(AbsW(ram::stage_retry_count));
  op_tst_w(AbsW(ram::continues_setting));
  if (!br(CC_EQ)) {
    TR_JSR_W(0x00555E, at::mode_teardown_camera);  // mode_teardown_camera
    op_clr_w(AbsW(ram::stage_end_status));
    op_addq_w(1, AbsW(ram::mode_step));  // the continue screen
    op_clr_w(AbsW(ram::mode_substate));
    TR_RTS();
  }
  TR_JSR_W(0x005570, at::mode_teardown_camera);  // mode_teardown_camera
  op_clr_w(AbsW(ram::stage_end_status));
  op_addq_w(2, AbsW(ram::mode_step));  // the game-over screen
  op_clr_w(AbsW(ram::mode_substate));
  TR_RTS();
}

VXM_ROUTINE(0x005582, mode_step_end_play) {
  TR_JSR_W(0x005582, at::mode_teardown_camera);  // mode_teardown_camera
  op_move_w(Imm(1), AbsW(ram::mode_exit_request));
  TR_JSR_L(0x00558C, at::util_clear_game_ram);  // util_clear_game_ram
  TR_RTS();
}

VXM_ROUTINE(0x005594, mode_step_continue) {
  TR_JSR_L(0x005594, at::continue_screen);  // continue_screen
  op_move_w(AbsW(ram::stage_end_status), Dn(0));  // move.w ($FFB02C).w,d0
  if (br(CC_EQ)) TR_RTS();  // the screen still runs
  op_cmpi_w(1, Dn(0));  // cmpi.w #1,d0
  if (br(CC_EQ)) {
    // Continue: lives restored, the same stage again with its text page.
    op_move_w(AbsW(ram::lives_setting), AbsW(ram::lives));
    op_subq_w(1, AbsW(ram::lives));
    TR_BRA(at::mode_step_restart);  // mode_step_restart
  }
  op_clr_w(AbsW(ram::stage_end_status));
  op_addq_w(1, AbsW(ram::mode_step));  // the game-over screen
  op_clr_w(AbsW(ram::mode_substate));
  TR_RTS();
}

VXM_ROUTINE(0x0055C8, mode_step_game_over) {
  TR_JSR_L(0x0055C8, at::game_over_screen);  // game_over_screen
  op_tst_w(AbsW(ram::stage_end_status));
  if (br(CC_EQ)) TR_RTS();
  TR_BRA(at::mode_step_end_play);  // mode_step_end_play
}
