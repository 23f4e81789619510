// The continue and game-over screens shown after the last life is lost.
// Each runs one frame per call, driven by mode_substate, and reports its
// outcome in stage_end_status.
#include <initializer_list>

#include "frame_common.h"

namespace {
constexpr uint32_t PLAYER = slot::address(slot::PLAYER);

void sound_word(uint32_t word) {
  op_move_w(Imm(word), Dn(7));  // move.w #word,d7
}
// The hero in player state 30 at x 160, y 131, facing 1 (slot cleared by the caller).
void place_hero_fields() {
  op_move_w(Imm(1), Ind(2));                 // move.w #1,(a2)
  op_move_w(Imm(30), Fld(2, obj::state));    // move.w #30,2(a2)
  op_move_w(Imm(160), Fld(2, obj::x));       // move.w #160,6(a2)
  op_move_w(Imm(131), Fld(2, obj::y));       // move.w #131,10(a2)
  op_move_b(Imm(1), Fld(2, obj::facing));    // move.b #1,26(a2)
}
void hero_limits() {
  op_clr_w(Disp(2, 110));
  op_move_w(Imm(0x7FFF), Disp(2, 112));
  op_move_w(Imm(0x7FFF), Disp(2, 116));
}
}  // namespace

// ---- Continue screen ------------------------------------------------------------------
VXM_ROUTINE(0x00624A, continue_screen) {
  op_move_w(AbsW(ram::mode_substate), Dn(0));  // move.w ($FFB02A).w,d0
  if (br(CC_EQ)) {
    sound_word(0x06FF);
    TR_JSR_L(0x006256, at::snd_request);  // snd_request
    op_addq_w(1, AbsW(ram::mode_substate));
    TR_RTS();
  }
  op_cmpi_w(1, Dn(0));
  if (br(CC_EQ)) {
    sound_word(0x06B3);
    TR_JSR_L(0x006268, at::snd_request);  // snd_request
    op_push_sr_mask();  // move sr,-(sp) / ori.w #$0700,sr
    TR_JSR_L(0x006272, at::menu_load_art);  // menu_load_art
    op_moveq(0, 4);
    op_lea(AbsL(0x006368), 0);
    TR_JSR_L(0x00627E, at::gfx_draw_tile_strings);  // gfx_draw_tile_strings
    op_lea(AbsL(0x006392), 0);
    TR_JSR_L(0x00628A, at::gfx_draw_tile_strings);
    op_lea(AbsL(0x0063A4), 0);
    TR_JSR_L(0x006296, at::gfx_draw_tile_strings);
    op_pop_sr();  // move (sp)+,sr
    op_move_w(Imm(1), AbsW(ram::scroll_geometry));
    TR_JSR_L(0x0062A4, at::scroll_set_geometry);  // scroll_set_geometry
    TR_JSR_L(0x0062AA, at::cam_reset_positions);  // cam_reset_positions
    op_lea(AbsL(0x00634C), 1);
    TR_JSR_L(0x0062B6, at::pal_start_script);  // pal_start_script: the opening script
    op_addq_w(1, AbsW(ram::mode_substate));
    op_clr_w(AbsW(ram::continue_cursor));
    TR_JSR_L(0x0062C8, at::continue_place_player);  // continue_place_player
    TR_RTS();
  }
  op_cmpi_w(2, Dn(0));
  if (br(CC_EQ)) TR_JMP_W(at::continue_pick_choice_text);  // the choice loop
  TR_JMP_W(at::continue_wait_fade);                        // waiting for the closing script
}

VXM_ROUTINE(0x0062DA, menu_load_art) {
  struct Art {
    uint32_t source, vram;
  };
  uint32_t own = 0x0062DA;
  for (const Art& art : {Art{0x057FEE, 0x2000}, Art{0x059A78, 0x4000}, Art{0x057DF6, 0xC000}}) {
    op_lea(AbsL(0x00FF0000), 6);  // the decompressor's work buffer
    op_lea(AbsL(art.source), 5);
    op_lea(AbsL(art.vram), 4);
    own += 18;
    TR_JSR_L(own, at::decomp_to_vram);  // decomp_to_vram
    own += 6;
  }
  TR_JSR_L(0x006322, at::gfx_fill_plane_b_top);  // gfx_fill_plane_b_top
  TR_JMP_L(at::gfx_fill_plane_b_bottom);  // gfx_fill_plane_b_bottom ends the call
}

VXM_ROUTINE(0x006514, continue_place_player) {
  op_lea(AbsW(PLAYER), 2);  // lea ($FFC000).w,a2
  TR_JSR_L(0x006518, at::obj_clear_slot_a2);  // obj_clear_slot_a2
  place_hero_fields();
  TR_BSR_S(0x00653A, at::continue_set_pose);  // continue_set_pose
  hero_limits();
  TR_RTS();
}

VXM_ROUTINE(0x006556, continue_set_pose) {
  op_move_w(AbsW(ram::continue_cursor), Dn(0));  // move.w ($FFB094).w,d0
  op_andi_w(1, Dn(0));  // andi.w #1,d0
  op_move_b(PcTable(0x006578, 0), AbsW(ram::player_facing));  // move.b $006578(pc,d0.w),($FFC01A).w
  op_lsl_w(2, 0);  // lsl.w #2,d0
  op_move_l(PcTable(0x00657A, 0), AbsW(PLAYER + obj::anim_script));  // move.l $00657A(pc,d0.w),($FFC022).w
  op_clr_w(AbsW(PLAYER + obj::anim_timer));  // clr.w ($FFC01E).w: the script starts from its beginning
  op_clr_w(AbsW(PLAYER + obj::anim_delay));  // clr.w ($FFC020).w
  TR_RTS();
}

VXM_ROUTINE(0x0063D0, continue_pick_choice_text) {
  if (op_btst(Imm(6), AbsW(ram::pad_held))) {
    bra();
    TR_BSR_S(0x0063D8, at::continue_set_pose);  // continue_set_pose: the hero holds still
  } else {
    bra();
  }
  op_lea(AbsL(0x0063C0), 0);
  op_tst_w(AbsW(ram::continue_cursor));
  if (!br(CC_EQ)) op_lea(AbsL(0x0063C8), 0);
  TR_TAIL(at::continue_blink_phase, 0);  // falls into continue_blink_phase
}

// Inside the operand of the instruction above; nothing jumps here.
VXM_ROUTINE(0x0063F4, continue_operand_entry) {
  op_ori_b(0xC8, Dn(0));  // ori.b #$C8,d0
  TR_TAIL(at::continue_blink_phase, 0);
}

VXM_ROUTINE(0x0063F8, continue_blink_phase) {
  op_moveq(0, 0);
  if (!op_btst(Imm(6), AbsW(ram::pad_held))) {
    bra();
    op_move_w(AbsW(ram::frame_counter), Dn(0));  // move.w ($FFB000).w,d0
    op_andi_w(4, Dn(0));  // andi.w #4,d0
  } else {
    bra();
  }
  TR_TAIL(at::continue_choice_frame, 0);  // falls into continue_choice_frame
}

VXM_ROUTINE(0x00640A, continue_choice_frame) {
  op_movea_l(Idx(0, tr_ext(0, false, 0)), 0);  // movea.l (a0,d0.w),a0
  op_moveq(0, 4);
  TR_JSR_L(0x006410, at::gfx_draw_tile_strings);  // gfx_draw_tile_strings
  TR_BSR_S(0x006416, at::continue_draw_count);  // continue_draw_count
  bool left = op_btst(Imm(2), AbsW(ram::pad_pressed));
  bra();
  if (left) TR_TAIL(at::continue_toggle_choice, 0);
  bool right = op_btst(Imm(3), AbsW(ram::pad_pressed));
  bra();
  if (right) TR_TAIL(at::continue_toggle_choice, 0);
  bool start = op_btst(Imm(7), AbsW(ram::pad_pressed));
  bra();
  if (start) TR_TAIL(at::continue_confirm, 0);
  TR_RTS();
}

VXM_ROUTINE(0x006434, continue_toggle_choice) {
  op_addq_w(1, AbsW(ram::continue_cursor));
  op_andi_w(1, AbsW(ram::continue_cursor));  // andi.w #1,($FFB094).w
  bool now_continue = tr_cond(CC_EQ);
  sound_word(0x04F1);
  bra();
  if (!now_continue) sound_word(0x04F2);
  TR_JSR_L(0x006448, at::snd_request);  // snd_request
  TR_BRA(at::continue_set_pose);  // continue_set_pose: the hero turns
}

VXM_ROUTINE(0x006456, continue_confirm) {
  op_tst_w(AbsW(ram::continue_cursor));
  if (br(CC_NE)) TR_TAIL(at::continue_decline, 0);  // continue_decline
  op_subq_w(1, AbsW(ram::continues_setting));
  op_lea(AbsL(0x00052E86), 1);
  TR_JSR_L(0x006466, at::pal_start_script);  // pal_start_script: the closing script
  op_addq_w(1, AbsW(ram::mode_substate));
  TR_RTS();
}

VXM_ROUTINE(0x006472, continue_wait_fade) {
  TR_BSR_S(0x006472, at::continue_draw_count);  // continue_draw_count: the lowered count
  op_tst_w(AbsW(ram::palette_scripts));
  if (br(CC_NE)) TR_RTS();
  op_move_w(Imm(1), AbsW(ram::stage_end_status));
  TR_RTS();
}

VXM_ROUTINE(0x006486, continue_decline) {
  op_move_w(Imm(2), AbsW(ram::stage_end_status));
  TR_RTS();
}

VXM_ROUTINE(0x00648E, continue_draw_count) {
  op_move_w(AbsW(ram::continues_setting), Dn(0));  // move.w ($FFFB1A).w,d0
  op_andi_w(15, Dn(0));  // andi.w #15,d0: one digit
  op_lsl_w(2, 0);  // lsl.w #2,d0
  op_movea_l(PcTable(0x0064B4, 0), 0);  // movea.l DIGITS(pc,d0.w),a0
  op_moveq(0x62, 3);
  op_moveq(0, 4);
  op_moveq(22, 5);
  op_moveq(17, 6);
  TR_JMP_L(at::gfx_draw_tile_string_cont);  // gfx_draw_tile_string_cont
}

// ---- Game-over screen -------------------------------------------------------------------
VXM_ROUTINE(0x0065F4, game_over_screen) {
  op_move_w(AbsW(ram::mode_substate), Dn(0));  // move.w ($FFB02A).w,d0
  op_add_w(Dn(0), Dn(0));  // add.w d0,d0
  op_move_w(PcTable(0x006602, 0), Dn(0));  // move.w 0x006602(pc,d0.w),d0
  TR_JMP_COMPUTED(tr_address(PcTable(0x006602, 0)), tr_cyc_jmp(EA_PCD8X));  // jmp 0x006602(pc,d0.w)
}

VXM_ROUTINE(0x00660E, game_over_state0) {
  sound_word(0x06FE);
  TR_JSR_L(0x006612, at::snd_request);  // snd_request
  op_lea(AbsW(ram::palette_target), 0);  // lea ($FFF2C0).w,a0
  op_move_w(Imm(127), Dn(0));  // move.w #127,d0
  do {
    op_move_w(Imm(0x08A8), PostInc(0));  // move.w #$08A8,(a0)+: the whole palette target
  } while (op_dbf(0));
  op_lea(AbsL(0x00013482), 1);
  TR_JSR_L(0x00662E, at::pal_start_script);  // pal_start_script
  op_addq_w(1, AbsW(ram::mode_substate));
  TR_TAIL(at::game_over_state1, 0);  // state 1 in the same frame
}

VXM_ROUTINE(0x006638, game_over_state1) {
  op_tst_w(AbsW(ram::palette_scripts));
  if (br(CC_NE)) TR_RTS();
  op_addq_w(1, AbsW(ram::mode_substate));
  TR_RTS();
}

VXM_ROUTINE(0x006644, game_over_state2) {
  sound_word(0x04F1);
  TR_JSR_L(0x006648, at::snd_request);  // snd_request
  op_addq_w(1, AbsW(ram::mode_substate));
  TR_RTS();
}

VXM_ROUTINE(0x006654, game_over_state3) {
  sound_word(0x06BA);
  TR_JSR_L(0x006658, at::snd_request);  // snd_request
  op_push_sr_mask();  // move sr,-(sp) / ori.w #$0700,sr
  TR_JSR_L(0x006662, at::menu_load_art);  // menu_load_art
  op_moveq(0, 4);
  op_lea(AbsL(0x0066D6), 0);
  TR_JSR_L(0x00666E, at::gfx_draw_tile_strings);  // gfx_draw_tile_strings
  op_pop_sr();  // move (sp)+,sr
  op_move_w(Imm(1), AbsW(ram::scroll_geometry));
  TR_JSR_L(0x00667C, at::scroll_set_geometry);  // scroll_set_geometry
  TR_JSR_L(0x006682, at::cam_reset_positions);  // cam_reset_positions
  op_lea(AbsL(0x00006880), 1);
  TR_JSR_L(0x00668E, at::pal_start_script);  // pal_start_script: the opening script
  TR_JSR_L(0x006694, at::game_over_place_player);  // game_over_place_player
  op_move_w(Imm(512), AbsW(ram::screen_timer));
  op_addq_w(1, AbsW(ram::mode_substate));
  TR_RTS();
}

VXM_ROUTINE(0x0066A6, game_over_state4) {
  bool start = op_btst(Imm(7), AbsW(ram::pad_pressed));
  bra();
  if (!start) {
    op_subq_w(1, AbsW(ram::screen_timer));
    if (br(CC_PL)) TR_RTS();
  }
  op_lea(AbsL(0x00052E86), 1);
  TR_JSR_L(0x0066BA, at::pal_start_script);  // pal_start_script: the closing script
  op_addq_w(1, AbsW(ram::mode_substate));
  TR_RTS();
}

VXM_ROUTINE(0x0066C6, game_over_state5) {
  op_tst_w(AbsW(ram::palette_scripts));
  if (br(CC_NE)) TR_RTS();
  op_move_w(Imm(1), AbsW(ram::stage_end_status));
  TR_RTS();
}

VXM_ROUTINE(0x00679A, game_over_place_player) {
  op_lea(AbsW(ram::object_table | 0xFF000000u), 2);
  TR_JSR_L(0x00679E, at::obj_clear_slot_a2);  // obj_clear_slot_a2
  place_hero_fields();
  op_move_l(Imm(0x00006878), AbsW(PLAYER + obj::anim_script));  // move.l #$6878,($FFC022).w
  op_clr_w(AbsW(PLAYER + obj::anim_timer));  // clr.w ($FFC01E).w
  op_clr_w(AbsW(PLAYER + obj::anim_delay));  // clr.w ($FFC020).w
  hero_limits();
  TR_RTS();
}
