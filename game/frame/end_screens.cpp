// The continue and game-over screens shown after the last life is lost.
// Each runs one frame per call, driven by mode_substate, and reports its
// outcome in stage_end_status.
// Listing addresses marked ~ were counted from instruction lengths, not
// anchored: in continue_pick_choice_text ten bytes between the call at
// $0063D8 and the lea that must end at $0063F8 are not accounted for, and in
// continue_choice_frame one of the three pad branches is a word branch
// (which one is not pinned).
#include "frame_common.h"

namespace {
constexpr uint32_t PLAYER = slot::address(slot::PLAYER);
}  // namespace

// ---- Continue screen ------------------------------------------------------------------
VXM_ROUTINE(0x00624A, continue_screen) {
  op_move_w(AbsW(ram::mode_substate), Dn(0));      // 00624A move.w ($FFB02A).w,d0
  if (!br(CC_NE)) {                                // 00624E bne.w $006262
    op_move_w(Imm(0x06FF), Dn(7));                 // 006252 move.w #$06FF,d7
    TR_JSR_L(0x006256, at::snd_request);           // 006256 jsr snd_request
    op_addq_w(1, AbsW(ram::mode_substate));        // 00625C addq.w #1,($FFB02A).w
    TR_RTS();                                      // 006260 rts
  }
  op_cmpi_w(1, Dn(0));                             // 006262 cmpi.w #1,d0
  if (!br(CC_NE)) {                                // 006266 bne.s $0062CC
    op_move_w(Imm(0x06B3), Dn(7));                 // 006268 move.w #$06B3,d7
    TR_JSR_L(0x00626C, at::snd_request);           // 00626C jsr snd_request
    op_push_sr_mask();                             // 006272 move sr,-(sp) / 006274 ori.w #$700,sr
    TR_JSR_L(0x006278, at::menu_load_art);         // 006278 jsr menu_load_art
    op_moveq(0, 4);                                // 00627E moveq #0,d4
    op_lea(AbsW(0x6368), 0);                       // 006280 lea ($6368).w,a0
    TR_JSR_L(0x006284, at::gfx_draw_tile_strings);  // 006284 jsr gfx_draw_tile_strings
    op_lea(AbsW(0x6392), 0);                       // 00628A lea ($6392).w,a0
    TR_JSR_L(0x00628E, at::gfx_draw_tile_strings);  // 00628E jsr gfx_draw_tile_strings
    op_lea(AbsW(0x63A4), 0);                       // 006294 lea ($63A4).w,a0
    TR_JSR_L(0x006298, at::gfx_draw_tile_strings);  // 006298 jsr gfx_draw_tile_strings
    op_pop_sr();                                   // 00629E move (sp)+,sr
    op_move_w(Imm(1), AbsW(ram::scroll_geometry));  // 0062A0 move.w #1,($FFB1D0).w
    TR_JSR_L(0x0062A6, at::scroll_set_geometry);   // 0062A6 jsr scroll_set_geometry
    TR_JSR_L(0x0062AC, at::cam_reset_positions);   // 0062AC jsr cam_reset_positions
    op_lea(AbsW(0x634C), 1);                       // 0062B2 lea ($634C).w,a1: the opening script
    TR_JSR_L(0x0062B6, at::pal_start_script);      // 0062B6 jsr pal_start_script
    op_addq_w(1, AbsW(ram::mode_substate));        // 0062BC addq.w #1,($FFB02A).w
    op_clr_w(AbsW(ram::continue_cursor));          // 0062C0 clr.w ($FFB094).w
    TR_JSR_L(0x0062C4, at::continue_place_player);  // 0062C4 jsr continue_place_player
    TR_RTS();                                      // 0062CA rts
  }
  op_cmpi_w(2, Dn(0));                             // 0062CC cmpi.w #2,d0
  if (!br(CC_NE)) TR_JMP_W(at::continue_pick_choice_text);  // 0062D0 bne.s $0062D6 / 0062D2 jmp (continue_pick_choice_text).w
  TR_JMP_W(at::continue_wait_fade);                // 0062D6 jmp (continue_wait_fade).w: closing script
}

VXM_ROUTINE(0x0062DA, menu_load_art) {
  op_lea(AbsL(0x00FF0000), 6);                     // 0062DA lea ($FF0000).l,a6: the decompressor's work buffer
  op_lea(AbsL(0x057FEE), 5);                       // 0062E0 lea ($57FEE).l,a5
  op_lea(AbsW(0x2000), 4);                         // 0062E6 lea ($2000).w,a4
  TR_JSR_L(0x0062EA, at::decomp_to_vram);          // 0062EA jsr decomp_to_vram
  op_lea(AbsL(0x00FF0000), 6);                     // 0062F0 lea ($FF0000).l,a6
  op_lea(AbsL(0x059A78), 5);                       // 0062F6 lea ($59A78).l,a5
  op_lea(AbsW(0x4000), 4);                         // 0062FC lea ($4000).w,a4
  TR_JSR_L(0x006300, at::decomp_to_vram);          // 006300 jsr decomp_to_vram
  op_lea(AbsL(0x00FF0000), 6);                     // 006306 lea ($FF0000).l,a6
  op_lea(AbsL(0x057DF6), 5);                       // 00630C lea ($57DF6).l,a5
  op_lea(AbsL(0x00C000), 4);                       // 006312 lea ($C000).l,a4: the plane A name table
  TR_JSR_L(0x006318, at::decomp_to_vram);          // 006318 jsr decomp_to_vram
  TR_JSR_L(0x00631E, at::gfx_fill_plane_b_top);    // 00631E jsr gfx_fill_plane_b_top
  TR_JMP_L(at::gfx_fill_plane_b_bottom);           // 006324 jmp gfx_fill_plane_b_bottom
}

VXM_ROUTINE(0x006514, continue_place_player) {
  op_lea(AbsW(PLAYER), 2);                         // 006514 lea ($FFC000).w,a2
  TR_JSR_L(0x006518, at::obj_clear_slot_a2);       // 006518 jsr obj_clear_slot_a2
  op_move_w(Imm(1), Ind(2));                       // 00651E move.w #1,(a2)
  op_move_w(Imm(30), Fld(2, obj::state));          // 006522 move.w #30,2(a2): held by actors and scenes
  op_move_w(Imm(160), Fld(2, obj::x));             // 006528 move.w #160,6(a2)
  op_move_w(Imm(131), Fld(2, obj::y));             // 00652E move.w #131,10(a2)
  op_move_b(Imm(1), Fld(2, obj::facing));          // 006534 move.b #1,26(a2)
  TR_BSR_S(0x00653A, at::continue_set_pose);       // 00653A bsr.s continue_set_pose
  op_clr_w(Fld(2, obj::x_min));                    // 00653C clr.w 110(a2)
  op_move_w(Imm(0x7FFF), Fld(2, obj::x_max));      // 006540 move.w #$7FFF,112(a2)
  op_move_w(Imm(0x7FFF), Fld(2, obj::y_max));      // 006546 move.w #$7FFF,116(a2)
  TR_RTS();                                        // 00654C rts
}

VXM_ROUTINE(0x006556, continue_set_pose) {
  op_move_w(AbsW(ram::continue_cursor), Dn(0));    // 006556 move.w ($FFB094).w,d0
  op_andi_w(1, Dn(0));                             // 00655A andi.w #1,d0
  op_move_b(PcTable(0x006578, 0), AbsW(ram::player_facing));  // 00655E move.b $006578(pc,d0.w),($FFC01A).w
  op_lsl_w(2, 0);                                  // 006564 lsl.w #2,d0
  op_move_l(PcTable(0x00657A, 0), AbsW(PLAYER + obj::anim_script));  // 006566 move.l $00657A(pc,d0.w),($FFC022).w
  op_clr_w(AbsW(PLAYER + obj::anim_timer));        // 00656C clr.w ($FFC01E).w: the script starts from its beginning
  op_clr_w(AbsW(PLAYER + obj::anim_delay));        // 006570 clr.w ($FFC020).w
  TR_RTS();                                        // 006574 rts
}

VXM_ROUTINE(0x0063D0, continue_pick_choice_text) {
  op_btst(Imm(6), AbsW(ram::pad_held));            // 0063D0 btst #6,($FFB070).w
  if (!br(CC_EQ)) {                                // 0063D6 beq.s $0063DC
    TR_BSR_W(0x0063D8, at::continue_set_pose);     // 0063D8 bsr.w continue_set_pose: the hero holds still
  }
  op_lea(AbsL(0x0063C0), 0);                       // ~0063E6 lea ($63C0).l,a0
  op_tst_w(AbsW(ram::continue_cursor));            // ~0063EC tst.w ($FFB094).w
  if (!br(CC_EQ)) op_lea(AbsL(0x0063C8), 0);       // 0063F0 beq.s $0063F8 / 0063F2 lea ($63C8).l,a0
  TR_TAIL(at::continue_blink_phase, 0);            // falls into continue_blink_phase at $0063F8
}

// Inside the operand of the lea at $0063F2; nothing jumps here.
VXM_ROUTINE(0x0063F4, continue_operand_entry) {
  op_ori_b(0xC8, Dn(0));                           // 0063F4 ori.b #$C8,d0
  TR_TAIL(at::continue_blink_phase, 0);            // falls into continue_blink_phase at $0063F8
}

VXM_ROUTINE(0x0063F8, continue_blink_phase) {
  op_moveq(0, 0);                                  // 0063F8 moveq #0,d0
  op_btst(Imm(6), AbsW(ram::pad_held));            // 0063FA btst #6,($FFB070).w
  if (!br(CC_NE)) {                                // 006400 bne.s $00640A: held, the steady text
    op_move_w(AbsW(ram::frame_counter), Dn(0));    // 006402 move.w ($FFB000).w,d0
    op_andi_w(4, Dn(0));                           // 006406 andi.w #4,d0
  }
  TR_TAIL(at::continue_choice_frame, 0);           // falls into continue_choice_frame at $00640A
}

VXM_ROUTINE(0x00640A, continue_choice_frame) {
  op_movea_l(Idx(0, tr_ext(0, false, 0)), 0);      // 00640A movea.l (a0,d0.w),a0
  op_moveq(0, 4);                                  // 00640E moveq #0,d4
  TR_JSR_L(0x006410, at::gfx_draw_tile_strings);   // 006410 jsr gfx_draw_tile_strings
  TR_BSR_S(0x006416, at::continue_draw_count);     // 006416 bsr.s continue_draw_count
  op_btst(Imm(2), AbsW(ram::pad_pressed));         // 006418 btst #2,($FFB071).w
  if (br(CC_NE)) TR_TAIL(at::continue_toggle_choice, 0);  // 00641E bne.s continue_toggle_choice: Left
  op_btst(Imm(3), AbsW(ram::pad_pressed));         // ~006420 btst #3,($FFB071).w
  if (br(CC_NE)) TR_TAIL(at::continue_toggle_choice, 0);  // ~006426 bne.s continue_toggle_choice: Right
  op_btst(Imm(7), AbsW(ram::pad_pressed));         // ~006428 btst #7,($FFB071).w
  if (br(CC_NE)) TR_TAIL(at::continue_confirm, 0);  // ~00642E bne.w continue_confirm: Start
  TR_RTS();                                        // 006432 rts
}

VXM_ROUTINE(0x006434, continue_toggle_choice) {
  op_addq_w(1, AbsW(ram::continue_cursor));        // 006434 addq.w #1,($FFB094).w
  op_andi_w(1, AbsW(ram::continue_cursor));        // 006438 andi.w #1,($FFB094).w
  if (!br(CC_EQ)) {                                // 00643E beq.s $006446
    op_move_w(Imm(0x04F2), Dn(7));                 // 006440 move.w #$04F2,d7: now on give up
    bra();                                         // 006444 bra.s $00644A
  } else {
    op_move_w(Imm(0x04F1), Dn(7));                 // 006446 move.w #$04F1,d7: now on continue
  }
  TR_JSR_L(0x00644A, at::snd_request);             // 00644A jsr snd_request
  TR_JMP_L(at::continue_set_pose);                 // 006450 jmp continue_set_pose: the hero turns
}

VXM_ROUTINE(0x006456, continue_confirm) {
  op_tst_w(AbsW(ram::continue_cursor));            // 006456 tst.w ($FFB094).w
  if (br(CC_NE)) TR_TAIL(at::continue_decline, 0);  // 00645A bne.s continue_decline
  op_subq_w(1, AbsW(ram::continues_setting));      // 00645C subq.w #1,($FFFB1A).w
  op_lea(AbsL(0x052E86), 1);                       // 006460 lea ($52E86).l,a1
  TR_JSR_L(0x006466, at::pal_start_script);        // 006466 jsr pal_start_script: the closing script
  op_addq_w(1, AbsW(ram::mode_substate));          // 00646C addq.w #1,($FFB02A).w
  TR_RTS();                                        // 006470 rts
}

VXM_ROUTINE(0x006472, continue_wait_fade) {
  TR_BSR_S(0x006472, at::continue_draw_count);     // 006472 bsr.s continue_draw_count: the lowered count
  op_tst_w(AbsW(ram::palette_scripts));            // 006474 tst.w ($FFF0C0).w
  if (br(CC_NE)) TR_RTS();                         // 006478 bne.s $006480
  op_move_w(Imm(1), AbsW(ram::stage_end_status));  // 00647A move.w #1,($FFB02C).w
  TR_RTS();                                        // 006480 rts
}

VXM_ROUTINE(0x006486, continue_decline) {
  op_move_w(Imm(2), AbsW(ram::stage_end_status));  // 006486 move.w #2,($FFB02C).w
  TR_RTS();                                        // 00648C rts
}

VXM_ROUTINE(0x00648E, continue_draw_count) {
  op_move_w(AbsW(ram::continues_setting), Dn(0));  // 00648E move.w ($FFFB1A).w,d0
  op_andi_w(15, Dn(0));                            // 006492 andi.w #15,d0: one digit
  op_lsl_w(2, 0);                                  // 006496 lsl.w #2,d0
  op_movea_l(PcTable(0x0064B4, 0), 0);             // 006498 movea.l $0064B4(pc,d0.w),a0
  op_moveq(0x62, 3);                               // 00649C moveq #$62,d3
  op_moveq(0, 4);                                  // 00649E moveq #0,d4
  op_moveq(22, 5);                                 // 0064A0 moveq #22,d5
  op_moveq(17, 6);                                 // 0064A2 moveq #17,d6
  TR_JMP_L(at::gfx_draw_tile_string_cont);         // 0064A4 jmp gfx_draw_tile_string_cont
}

// ---- Game-over screen -------------------------------------------------------------------
VXM_ROUTINE(0x0065F4, game_over_screen) {
  op_move_w(AbsW(ram::mode_substate), Dn(0));      // 0065F4 move.w ($FFB02A).w,d0
  op_add_w(Dn(0), Dn(0));                          // 0065F8 add.w d0,d0
  op_move_w(PcTable(0x006602, 0), Dn(0));          // 0065FA move.w $006602(pc,d0.w),d0
  TR_JMP_COMPUTED(tr_address(PcTable(0x006602, 0)), tr_cyc_jmp(EA_PCD8X));  // 0065FE jmp $006602(pc,d0.w)
}

VXM_ROUTINE(0x00660E, game_over_state0) {
  op_move_w(Imm(0x06FE), Dn(7));                   // 00660E move.w #$06FE,d7
  TR_JSR_L(0x006612, at::snd_request);             // 006612 jsr snd_request
  op_lea(AbsW(ram::palette_target), 0);            // 006618 lea ($FFF2C0).w,a0
  op_move_w(Imm(127), Dn(0));                      // 00661C move.w #127,d0
  do {
    op_move_w(Imm(0x08A8), PostInc(0));            // 006620 move.w #$08A8,(a0)+: the whole palette target
  } while (op_dbf(0));                             // 006624 dbf d0,$006620
  op_lea(AbsL(0x013482), 1);                       // 006628 lea ($13482).l,a1
  TR_JSR_L(0x00662E, at::pal_start_script);        // 00662E jsr pal_start_script
  op_addq_w(1, AbsW(ram::mode_substate));          // 006634 addq.w #1,($FFB02A).w
  TR_TAIL(at::game_over_state1, 0);                // falls into game_over_state1 at $006638
}

VXM_ROUTINE(0x006638, game_over_state1) {
  op_tst_w(AbsW(ram::palette_scripts));            // 006638 tst.w ($FFF0C0).w
  if (br(CC_NE)) TR_RTS();                         // 00663C bne.s $006642
  op_addq_w(1, AbsW(ram::mode_substate));          // 00663E addq.w #1,($FFB02A).w
  TR_RTS();                                        // 006642 rts
}

VXM_ROUTINE(0x006644, game_over_state2) {
  op_move_w(Imm(0x04F1), Dn(7));                   // 006644 move.w #$04F1,d7
  TR_JSR_L(0x006648, at::snd_request);             // 006648 jsr snd_request
  op_addq_w(1, AbsW(ram::mode_substate));          // 00664E addq.w #1,($FFB02A).w
  TR_RTS();                                        // 006652 rts
}

VXM_ROUTINE(0x006654, game_over_state3) {
  op_move_w(Imm(0x06BA), Dn(7));                   // 006654 move.w #$06BA,d7
  TR_JSR_L(0x006658, at::snd_request);             // 006658 jsr snd_request
  op_push_sr_mask();                               // 00665E move sr,-(sp) / 006660 ori.w #$700,sr
  TR_JSR_L(0x006664, at::menu_load_art);           // 006664 jsr menu_load_art
  op_moveq(0, 4);                                  // 00666A moveq #0,d4
  op_lea(AbsW(0x66D6), 0);                         // 00666C lea ($66D6).w,a0
  TR_JSR_L(0x006670, at::gfx_draw_tile_strings);   // 006670 jsr gfx_draw_tile_strings
  op_pop_sr();                                     // 006676 move (sp)+,sr
  op_move_w(Imm(1), AbsW(ram::scroll_geometry));   // 006678 move.w #1,($FFB1D0).w
  TR_JSR_L(0x00667E, at::scroll_set_geometry);     // 00667E jsr scroll_set_geometry
  TR_JSR_L(0x006684, at::cam_reset_positions);     // 006684 jsr cam_reset_positions
  op_lea(AbsW(0x6880), 1);                         // 00668A lea ($6880).w,a1: the opening script
  TR_JSR_L(0x00668E, at::pal_start_script);        // 00668E jsr pal_start_script
  TR_JSR_L(0x006694, at::game_over_place_player);  // 006694 jsr game_over_place_player
  op_move_w(Imm(512), AbsW(ram::screen_timer));    // 00669A move.w #512,($FFB00E).w
  op_addq_w(1, AbsW(ram::mode_substate));          // 0066A0 addq.w #1,($FFB02A).w
  TR_RTS();                                        // 0066A4 rts
}

VXM_ROUTINE(0x0066A6, game_over_state4) {
  op_btst(Imm(7), AbsW(ram::pad_pressed));         // 0066A6 btst #7,($FFB071).w
  if (!br(CC_NE)) {                                // 0066AC bne.s $0066B4: Start closes at once
    op_subq_w(1, AbsW(ram::screen_timer));         // 0066AE subq.w #1,($FFB00E).w
    if (br(CC_PL)) TR_RTS();                       // 0066B2 bpl.s $0066C4
  }
  op_lea(AbsL(0x052E86), 1);                       // 0066B4 lea ($52E86).l,a1
  TR_JSR_L(0x0066BA, at::pal_start_script);        // 0066BA jsr pal_start_script: the closing script
  op_addq_w(1, AbsW(ram::mode_substate));          // 0066C0 addq.w #1,($FFB02A).w
  TR_RTS();                                        // 0066C4 rts
}

VXM_ROUTINE(0x0066C6, game_over_state5) {
  op_tst_w(AbsW(ram::palette_scripts));            // 0066C6 tst.w ($FFF0C0).w
  if (br(CC_NE)) TR_RTS();                         // 0066CA bne.s $0066D2
  op_move_w(Imm(1), AbsW(ram::stage_end_status));  // 0066CC move.w #1,($FFB02C).w
  TR_RTS();                                        // 0066D2 rts
}

VXM_ROUTINE(0x00679A, game_over_place_player) {
  op_lea(AbsW(PLAYER), 2);                         // 00679A lea ($FFC000).w,a2
  TR_JSR_L(0x00679E, at::obj_clear_slot_a2);       // 00679E jsr obj_clear_slot_a2
  op_move_w(Imm(1), Ind(2));                       // 0067A4 move.w #1,(a2)
  op_move_w(Imm(30), Fld(2, obj::state));          // 0067A8 move.w #30,2(a2)
  op_move_w(Imm(160), Fld(2, obj::x));             // 0067AE move.w #160,6(a2)
  op_move_w(Imm(131), Fld(2, obj::y));             // 0067B4 move.w #131,10(a2)
  op_move_b(Imm(1), Fld(2, obj::facing));          // 0067BA move.b #1,26(a2)
  op_move_l(Imm(0x006878), AbsW(PLAYER + obj::anim_script));  // 0067C0 move.l #$6878,($FFC022).w
  op_clr_w(AbsW(PLAYER + obj::anim_timer));        // 0067C8 clr.w ($FFC01E).w
  op_clr_w(AbsW(PLAYER + obj::anim_delay));        // 0067CC clr.w ($FFC020).w
  op_clr_w(Fld(2, obj::x_min));                    // 0067D0 clr.w 110(a2)
  op_move_w(Imm(0x7FFF), Fld(2, obj::x_max));      // 0067D4 move.w #$7FFF,112(a2)
  op_move_w(Imm(0x7FFF), Fld(2, obj::y_max));      // 0067DA move.w #$7FFF,116(a2)
  TR_RTS();                                        // 0067E0 rts
}
