// The in-game sequence that play and demos run: prepare, text page, load,
// run, fade, and the decision after a stage ends.
// Listing addresses marked ~ were counted from instruction lengths, not
// anchored on a known entry or call.
#include "frame_common.h"

VXM_ROUTINE(0x005318, mode_step_dispatch) {
  op_move_w(AbsW(ram::mode_step), Dn(0));           // 005318 move.w ($FFB028).w,d0
  op_andi_w(0xFF, Dn(0));                           // 00531C andi.w #$FF,d0
  op_lsl_w(2, 0);                                   // 005320 lsl.w #2,d0
  op_movea_l(PcTable(0x005328, 0), 0);              // 005322 movea.l $005328(pc,d0.w),a0
  TR_JMP_COMPUTED(tr_a(0), tr_cyc_jmp(EA_IND));     // 005326 jmp (a0)
}

VXM_ROUTINE(0x005348, mode_step_init) {
  op_clr_w(AbsW(ram::frame_counter));               // 005348 clr.w ($FFB000).w
  op_clr_w(AbsW(ram::random_value));                // 00534C clr.w ($FFB05E).w
  op_tst_w(AbsW(ram::demo_active));                 // 005350 tst.w ($FFB008).w
  if (!br(CC_NE)) {                                 // 005354 bne.s $005366
    // Outside demos the stage and difficulty are kept for the own-recording demo.
    op_move_w(AbsW(ram::stage_id), AbsL(ram::recording_stage_id));      // 005356 move.w ($FFFB12).w,($FF3A60).l
    op_move_w(AbsW(ram::difficulty), AbsL(ram::recording_difficulty));  // 00535E move.w ($FFFB16).w,($FF3A62).l
  }
  op_move_w(Imm(0x8407), AbsL(vdp::CONTROL));       // 005366 move.w #$8407,($C00004).l: register 4, plane B at $E000
  op_move_w(AbsW(ram::vdp_mode3_shadow), AbsL(vdp::CONTROL));  // 00536E move.w ($FFFB3A).w,($C00004).l
  TR_JSR_L(0x005376, at::util_clear_game_ram);      // 005376 jsr util_clear_game_ram
  op_move_l(AbsW(ram::score), AbsW(ram::score_shown));  // 00537C move.l ($FFFB04).w,($FFFB0E).w
  TR_JSR_L(0x005382, at::util_clear_objects);       // 005382 jsr util_clear_objects
  TR_JSR_L(0x005388, at::pal_reset);                // 005388 jsr pal_reset
  TR_JSR_L(0x00538E, at::snd_stop_music);           // 00538E jsr snd_stop_music
  TR_JSR_L(0x005394, at::cam_reset);                // 005394 jsr cam_reset
  op_move_w(Imm(0x9200), AbsL(vdp::CONTROL));       // 00539A move.w #$9200,($C00004).l: register 18, no window rows
  op_addq_w(1, AbsW(ram::mode_step));               // 0053A2 addq.w #1,($FFB028).w
  TR_RTS();                                         // 0053A6 rts
}

// The tests and the skip hold 6 bytes more than counted here.
VXM_ROUTINE(0x0053A8, mode_step_text_page) {
  bool skip = true;
  op_tst_w(AbsW(ram::demo_active));                 // 0053A8 tst.w ($FFB008).w
  if (!br(CC_NE)) {                                 // 0053AC bne skip
    op_tst_w(AbsW(ram::stage_retry_count));         // ~0053AE tst.w ($FFB05A).w
    if (!br(CC_NE)) {                               // ~0053B2 bne skip
      op_moveq(0, 0);                               // ~0053B4 moveq #0,d0
      op_move_w(AbsW(ram::stage_id), Dn(1));        // ~0053B6 move.w ($FFFB12).w,d1
      op_move_b(PcTable(0x0053D2, 1), Dn(0));       // ~0053BA move.b $0053D2(pc,d1.w),d0
      skip = br(CC_EQ);                             // ~0053BE beq skip
    }
  }
  if (skip) {
    op_addq_w(1, AbsW(ram::mode_step));             // ~0053C0 addq.w #1,($FFB028).w
    op_clr_w(AbsW(ram::mode_substate));             // ~0053C4 clr.w ($FFB02A).w
    TR_RTS();                                       // ~0053C8 rts
  }
  op_move_w(Dn(0), AbsW(ram::text_page_index));    // 0053C6 move.w d0,($FFB088).w
  // The page runs a frame per call and advances the step itself when done.
  TR_JSR_L(0x0053CA, at::text_page_dispatch);       // 0053CA jsr text_page_dispatch
  TR_RTS();                                         // 0053D0 rts
}

VXM_ROUTINE(0x00541C, mode_step_load_stage) {
  TR_JSR_L(0x00541C, at::stage_load);               // 00541C jsr stage_load
  TR_JSR_L(0x005422, at::stage_load_terrain_kinds); // 005422 jsr stage_load_terrain_kinds
  TR_JSR_L(0x005428, at::obj_clear_spawn_flags);    // 005428 jsr obj_clear_spawn_flags
  TR_JSR_L(0x00542E, at::plane_redraw_all);         // 00542E jsr plane_redraw_all
  TR_JSR_L(0x005434, at::cam_set_follow_player);    // 005434 jsr cam_set_follow_player
  op_move_l(Imm(0x000601E0), Dn(1));                // 00543A move.l #$601E0,d1: block definitions
  op_lea(AbsL(0x00005472), 0);                      // 005440 lea ($5472).l,a0: the block area descriptor
  TR_JSR_L(0x005446, at::plane_draw_blocks);        // 005446 jsr plane_draw_blocks
  op_move_w(Imm(0x9204), AbsL(vdp::CONTROL));       // 00544C move.w #$9204,($C00004).l: register 18, window over the top four rows
  op_lea(AbsL(0x00013482), 1);                      // 005454 lea ($13482).l,a1
  TR_JSR_L(0x00545A, at::pal_start_script);         // 00545A jsr pal_start_script
  op_clr_w(AbsW(ram::demo_started));                // 005460 clr.w ($FFB194).w
  op_clr_w(AbsW(ram::demo_end_request));            // 005464 clr.w ($FFB01C).w
  op_addq_w(1, AbsW(ram::mode_step));               // 005468 addq.w #1,($FFB028).w
  op_clr_w(AbsW(ram::stage_end_status));            // 00546C clr.w ($FFB02C).w
  TR_RTS();                                         // 005470 rts
}

VXM_ROUTINE(0x005480, mode_step_run_stage) {
  TR_JSR_W(0x005480, at::pad_source_step);          // 005480 jsr pad_source_step
  TR_JSR_L(0x005484, at::obj_spawn_from_layout);    // 005484 jsr obj_spawn_from_layout
  op_tst_w(AbsW(ram::stage_end_status));            // 00548A tst.w ($FFB02C).w
  if (br(CC_EQ)) TR_RTS();                          // 00548E beq.s $0054B8
  op_move_w(Imm(0x06E1), Dn(7));                    // 005490 move.w #$06E1,d7
  TR_JSR_L(0x005494, at::snd_request);              // 005494 jsr snd_request
  op_lea(AbsL(0x00052E86), 1);                      // 00549A lea ($52E86).l,a1
  op_cmpi_w(3, AbsW(ram::stage_end_status));        // 0054A0 cmpi.w #3,($FFB02C).w
  if (br(CC_EQ)) op_lea(AbsL(0x000054F6), 1);       // 0054A6 bne.s $0054AE / 0054A8 lea ($54F6).l,a1: the last life lost, its own fade
  TR_JSR_L(0x0054AE, at::pal_start_script);         // 0054AE jsr pal_start_script
  op_addq_w(1, AbsW(ram::mode_step));               // 0054B4 addq.w #1,($FFB028).w
  TR_RTS();                                         // 0054B8 rts
}

VXM_ROUTINE(0x0054FC, mode_step_fade) {
  TR_BSR_S(0x0054FC, at::pad_source_jump);          // 0054FC bsr.s pad_source_jump: input goes on during the fade
  op_tst_w(AbsW(ram::palette_scripts));             // 0054FE tst.w ($FFF0C0).w
  if (!br(CC_NE)) op_addq_w(1, AbsW(ram::mode_step));  // 005502 bne.s $005508 / 005504 addq.w #1,($FFB028).w
  TR_TAIL(at::mode_step_return, 0);                 // falls into mode_step_return at $005508
}

VXM_ROUTINE(0x005508, mode_step_return) { TR_RTS(); }  // 005508 rts

// The status tests fill $005514-$00552F with word branches; status 2
// falls into mode_step_restart.
VXM_ROUTINE(0x00550A, mode_step_stage_end) {
  op_tst_w(AbsW(ram::palette_scripts));             // 00550A tst.w ($FFF0C0).w
  if (br(CC_NE)) TR_TAIL(at::mode_step_return, 0);  // 00550E bne.s mode_step_return: the fade still runs
  op_move_w(AbsW(ram::stage_end_status), Dn(0));    // 005510 move.w ($FFB02C).w,d0
  op_cmpi_w(1, Dn(0));                              // 005514 cmpi.w #1,d0
  if (br(CC_EQ)) {                                  // 005518 beq.w $005530
    // Stage finished: the next stage from step 0, with its text page.
    op_clr_w(AbsW(ram::stage_retry_count));         // 005530 clr.w ($FFB05A).w
    TR_JSR_L(0x005534, at::mode_teardown);          // 005534 jsr mode_teardown
    op_clr_l(AbsW(ram::mode_step));                 // 00553A clr.l ($FFB028).w
    TR_RTS();                                       // 00553E rts
  }
  op_cmpi_w(2, Dn(0));                              // 00551C cmpi.w #2,d0
  if (br(CC_EQ)) {                                  // 005520 beq.w $005540
    op_addq_w(1, AbsW(ram::stage_retry_count));     // 005540 addq.w #1,($FFB05A).w
    TR_TAIL(at::mode_step_restart, 0);              // falls into mode_step_restart at $005544
  }
  op_cmpi_w(3, Dn(0));                              // 005524 cmpi.w #3,d0
  if (br(CC_EQ)) TR_TAIL(at::mode_step_out_of_lives, 0);  // 005528 beq.w mode_step_out_of_lives
  TR_BRA(at::mode_step_end_play);                   // 00552C bra.w mode_step_end_play
}

VXM_ROUTINE(0x005544, mode_step_restart) {
  op_move_w(Imm(0x3F), AbsW(ram::start_health));    // 005544 move.w #$3F,($FFFB14).w
  TR_JSR_W(0x00554A, at::mode_teardown);            // 00554A jsr mode_teardown
  op_clr_l(AbsW(ram::mode_step));                   // 00554E clr.l ($FFB028).w
  TR_RTS();                                         // 005552 rts
}

VXM_ROUTINE(0x005554, mode_step_out_of_lives) {
  op_clr_w(AbsW(ram::stage_retry_count));           // 005554 clr.w ($FFB05A).w
  op_tst_w(AbsW(ram::continues_setting));           // 005558 tst.w ($FFFB1A).w
  if (!br(CC_EQ)) {                                 // 00555C beq.s $005570
    TR_JSR_W(0x00555E, at::mode_teardown_camera);   // 00555E jsr mode_teardown_camera
    op_clr_w(AbsW(ram::stage_end_status));          // 005562 clr.w ($FFB02C).w
    op_addq_w(1, AbsW(ram::mode_step));             // 005566 addq.w #1,($FFB028).w: the continue screen
    op_clr_w(AbsW(ram::mode_substate));             // 00556A clr.w ($FFB02A).w
    TR_RTS();                                       // 00556E rts
  }
  TR_JSR_W(0x005570, at::mode_teardown_camera);     // 005570 jsr mode_teardown_camera
  op_clr_w(AbsW(ram::stage_end_status));            // 005574 clr.w ($FFB02C).w
  op_addq_w(2, AbsW(ram::mode_step));               // 005578 addq.w #2,($FFB028).w: the game-over screen
  op_clr_w(AbsW(ram::mode_substate));               // 00557C clr.w ($FFB02A).w
  TR_RTS();                                         // 005580 rts
}

VXM_ROUTINE(0x005582, mode_step_end_play) {
  TR_JSR_W(0x005582, at::mode_teardown_camera);     // 005582 jsr mode_teardown_camera
  op_move_w(Imm(1), AbsW(ram::mode_exit_request));  // 005586 move.w #1,($FFB006).w
  TR_JSR_L(0x00558C, at::util_clear_game_ram);      // 00558C jsr util_clear_game_ram
  TR_RTS();                                         // 005592 rts
}

VXM_ROUTINE(0x005594, mode_step_continue) {
  TR_JSR_L(0x005594, at::continue_screen);          // 005594 jsr continue_screen
  op_move_w(AbsW(ram::stage_end_status), Dn(0));    // 00559A move.w ($FFB02C).w,d0
  if (br(CC_EQ)) TR_RTS();                          // 00559E beq.s rts: the screen still runs
  op_cmpi_w(1, Dn(0));                              // 0055A0 cmpi.w #1,d0
  if (br(CC_EQ)) {                                  // 0055A4 bne.s
    // Continue: lives restored, the same stage again with its text page.
    op_move_w(AbsW(ram::lives_setting), AbsW(ram::lives));  // 0055A6 move.w ($FFFB24).w,($FFFB0C).w
    op_subq_w(1, AbsW(ram::lives));                 // 0055AC subq.w #1,($FFFB0C).w
    TR_BRA(at::mode_step_restart);                  // ~0055B0 bra.s mode_step_restart
  }
  op_clr_w(AbsW(ram::stage_end_status));            // ~0055B2 clr.w ($FFB02C).w
  op_addq_w(1, AbsW(ram::mode_step));               // ~0055B6 addq.w #1,($FFB028).w: the game-over screen
  op_clr_w(AbsW(ram::mode_substate));               // ~0055BA clr.w ($FFB02A).w
  TR_RTS();                                         // ~0055BE rts
}

VXM_ROUTINE(0x0055C8, mode_step_game_over) {
  TR_JSR_L(0x0055C8, at::game_over_screen);         // 0055C8 jsr game_over_screen
  op_tst_w(AbsW(ram::stage_end_status));            // 0055CE tst.w ($FFB02C).w
  if (!br(CC_NE)) TR_RTS();                         // 0055D2 bne.s mode_step_end_play / 0055D4 rts
  TR_TAIL(at::mode_step_end_play, 0);               // the bne.s taken
}
