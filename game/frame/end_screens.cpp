// The continue and game-over screens shown after the last life is lost.
// Each runs one frame per call, driven by mode_substate, and reports its
// outcome in stage_end_status.
#include "frame_common.h"

using namespace frame_ram;

namespace {
constexpr uint32_t STAGE_END_STATUS = 0xFFB02C;
constexpr uint32_t CONTINUE_CURSOR = 0xFFB094;
constexpr uint32_t CONTINUES_SETTING = 0xFFFB1A;
constexpr uint32_t PLAYER = 0xFFC000;

void sound_word(uint32_t word) {  // move.w #word,d7
  tr_set_w(tr_d(7), tr_logic<2>(word));
  tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_DN));
}
// The hero in player state 30 at x 160, y 131, facing 1 (slot cleared by the caller).
void place_hero_fields() {
  op_move_w_imm(tr_a(2), 1, EA_IND);
  op_move_w_imm(tr_a(2) + 2, 30, EA_D16);
  op_move_w_imm(tr_a(2) + 6, 160, EA_D16);
  op_move_w_imm(tr_a(2) + 10, 131, EA_D16);
  glue_write8(tr_a(2) + 26, tr_logic<1>(1));  // move.b #1,26(a2)
  tr_charge(tr_cyc_move(SZ_B, EA_IMM, EA_D16));
}
void hero_limits() {
  op_clr_w(tr_a(2) + 110, EA_D16);
  op_move_w_imm(tr_a(2) + 112, 0x7FFF, EA_D16);
  op_move_w_imm(tr_a(2) + 116, 0x7FFF, EA_D16);
}
}  // namespace

// ---- Continue screen ------------------------------------------------------------------
VXM_ROUTINE(0x00624A, continue_screen) {
  tr_set_w(tr_d(0), tr_logic<2>(glue_read16(MODE_SUBSTATE)));  // move.w ($FFB02A).w,d0
  tr_charge(tr_cyc_move(SZ_W, EA_ABSW, EA_DN));
  if (op_branch(CC_EQ)) {
    sound_word(0x06FF);
    FRAME_CALL_L(0x006256, 0x005EF0);  // snd_request
    op_addq_w(MODE_SUBSTATE, 1);
    TR_RTS();
  }
  tr_cmp<2>(1, tr_d(0));
  tr_charge(tr_cyc_cmpi(SZ_W));
  if (op_branch(CC_EQ)) {
    sound_word(0x06B3);
    FRAME_CALL_L(0x006268, 0x005EF0);  // snd_request
    frame_push_sr_mask_all();
    FRAME_CALL_L(0x006272, 0x0062DA);  // menu_load_art
    frame_moveq(4, 0);
    op_lea(0, 0x006368);
    FRAME_CALL_L(0x00627E, 0x005188);  // gfx_draw_tile_strings
    op_lea(0, 0x006392);
    FRAME_CALL_L(0x00628A, 0x005188);
    op_lea(0, 0x0063A4);
    FRAME_CALL_L(0x006296, 0x005188);
    frame_pop_sr();
    op_move_w_imm(SCROLL_GEOMETRY, 1);
    FRAME_CALL_L(0x0062A4, 0x002B68);  // scroll_set_geometry
    FRAME_CALL_L(0x0062AA, 0x00632A);  // cam_reset_positions
    op_lea(1, 0x00634C);
    FRAME_CALL_L(0x0062B6, 0x0045E6);  // pal_start_script: the opening script
    op_addq_w(MODE_SUBSTATE, 1);
    op_clr_w(CONTINUE_CURSOR);
    FRAME_CALL_L(0x0062C8, 0x006514);  // continue_place_player
    TR_RTS();
  }
  tr_cmp<2>(2, tr_d(0));
  tr_charge(tr_cyc_cmpi(SZ_W));
  if (op_branch(CC_EQ)) TR_TAIL(0x0063D0, tr_cyc_jmp(EA_ABSW));  // the choice loop
  TR_TAIL(0x006472, tr_cyc_jmp(EA_ABSW));                        // waiting for the closing script
}

VXM_ROUTINE(0x0062DA, menu_load_art) {
  struct Art {
    uint32_t source, vram;
  };
  uint32_t own = 0x0062DA;
  for (const Art& art : {Art{0x057FEE, 0x2000}, Art{0x059A78, 0x4000}, Art{0x057DF6, 0xC000}}) {
    op_lea(6, 0x00FF0000);  // the decompressor's work buffer
    op_lea(5, art.source);
    op_lea(4, art.vram);
    own += 18;
    FRAME_CALL_L(own, 0x005FE4);  // decomp_to_vram
    own += 6;
  }
  FRAME_CALL_L(0x006322, 0x001902);  // gfx_fill_plane_b_top
  TR_TAIL(0x00192E, tr_cyc_jmp(EA_ABSL));  // gfx_fill_plane_b_bottom ends the call
}

VXM_ROUTINE(0x006514, continue_place_player) {
  op_lea(2, 0xFFFFC000, EA_ABSW);
  FRAME_CALL_L(0x006518, 0x0116B0);  // obj_clear_slot_a2
  place_hero_fields();
  TR_JSR(0x00653A, 0x006556, 0x00653C, CYC_BSR);  // continue_set_pose
  hero_limits();
  TR_RTS();
}

VXM_ROUTINE(0x006556, continue_set_pose) {
  tr_set_w(tr_d(0), tr_logic<2>(glue_read16(CONTINUE_CURSOR)));  // move.w ($FFB094).w,d0
  tr_charge(tr_cyc_move(SZ_W, EA_ABSW, EA_DN));
  tr_set_w(tr_d(0), tr_logic<2>(tr_d(0) & 1));  // andi.w #1,d0
  tr_charge(tr_cyc_imm(SZ_W));
  glue_write8(0xFFC01A, tr_logic<1>(glue_read8(0x006578 + (tr_d(0) & 0xFFFF))));  // facing
  tr_charge(tr_cyc_move(SZ_B, EA_PCD8X, EA_ABSW));
  tr_set_w(tr_d(0), tr_lsl<2>(tr_d(0), 2));  // lsl.w #2,d0
  tr_charge(tr_cyc_shift_imm(SZ_W, 2));
  glue_write32(0xFFC022, tr_logic<4>(glue_read32(0x00657A + (tr_d(0) & 0xFFFF))));  // animation script
  tr_charge(tr_cyc_move(SZ_L, EA_PCD8X, EA_ABSW));
  op_clr_w(0xFFC01E);  // the script starts from its beginning
  op_clr_w(0xFFC020);
  TR_RTS();
}

VXM_ROUTINE(0x0063D0, continue_pick_choice_text) {
  if (op_btst(PAD_HELD, 6)) {
    tr_charge(CYC_BRANCH);
    TR_JSR(0x0063D8, 0x006556, 0x0063DA, CYC_BSR);  // continue_set_pose: the hero holds still
  } else {
    tr_charge(CYC_BRANCH);
  }
  op_lea(0, 0x0063C0);
  op_tst_w(CONTINUE_CURSOR);
  if (!op_branch(CC_EQ)) op_lea(0, 0x0063C8);
  TR_TAIL(0x0063F8, 0);  // falls into continue_blink_phase
}

// Inside the operand of the instruction above; nothing jumps here.
VXM_ROUTINE(0x0063F4, continue_operand_entry) {
  tr_set_b(tr_d(0), tr_logic<1>(tr_d(0) | 0xC8));  // ori.b #$C8,d0
  tr_charge(tr_cyc_imm(SZ_B));
  TR_TAIL(0x0063F8, 0);
}

VXM_ROUTINE(0x0063F8, continue_blink_phase) {
  frame_moveq(0, 0);
  if (!op_btst(PAD_HELD, 6)) {
    tr_charge(CYC_BRANCH);
    tr_set_w(tr_d(0), tr_logic<2>(glue_read16(FRAME_COUNTER)));  // move.w ($FFB000).w,d0
    tr_charge(tr_cyc_move(SZ_W, EA_ABSW, EA_DN));
    tr_set_w(tr_d(0), tr_logic<2>(tr_d(0) & 4));  // andi.w #4,d0
    tr_charge(tr_cyc_imm(SZ_W));
  } else {
    tr_charge(CYC_BRANCH);
  }
  TR_TAIL(0x00640A, 0);  // falls into continue_choice_frame
}

VXM_ROUTINE(0x00640A, continue_choice_frame) {
  tr_a(0) = glue_read32(tr_a(0) + tr_sx16(tr_d(0)));  // movea.l (a0,d0.w),a0
  tr_charge(tr_cyc_move(SZ_L, EA_D8X, EA_AN));
  frame_moveq(4, 0);
  FRAME_CALL_L(0x006410, 0x005188);  // gfx_draw_tile_strings
  TR_JSR(0x006416, 0x00648E, 0x006418, CYC_BSR);  // continue_draw_count
  bool left = op_btst(PAD_PRESSED, 2);
  tr_charge(CYC_BRANCH);
  if (left) TR_TAIL(0x006434, 0);
  bool right = op_btst(PAD_PRESSED, 3);
  tr_charge(CYC_BRANCH);
  if (right) TR_TAIL(0x006434, 0);
  bool start = op_btst(PAD_PRESSED, 7);
  tr_charge(CYC_BRANCH);
  if (start) TR_TAIL(0x006456, 0);
  TR_RTS();
}

VXM_ROUTINE(0x006434, continue_toggle_choice) {
  op_addq_w(CONTINUE_CURSOR, 1);
  glue_write16(CONTINUE_CURSOR, tr_logic<2>(glue_read16(CONTINUE_CURSOR) & 1));  // andi.w #1,($FFB094).w
  tr_charge(tr_cyc_imm(SZ_W));
  bool now_continue = tr_cond(CC_EQ);
  sound_word(0x04F1);
  tr_charge(CYC_BRANCH);
  if (!now_continue) sound_word(0x04F2);
  FRAME_CALL_L(0x006448, 0x005EF0);  // snd_request
  TR_TAIL(0x006556, CYC_BRANCH);  // continue_set_pose: the hero turns
}

VXM_ROUTINE(0x006456, continue_confirm) {
  op_tst_w(CONTINUE_CURSOR);
  if (op_branch(CC_NE)) TR_TAIL(0x006486, 0);  // continue_decline
  op_subq_w(CONTINUES_SETTING, 1);
  op_lea(1, 0x00052E86);
  FRAME_CALL_L(0x006466, 0x0045E6);  // pal_start_script: the closing script
  op_addq_w(MODE_SUBSTATE, 1);
  TR_RTS();
}

VXM_ROUTINE(0x006472, continue_wait_fade) {
  TR_JSR(0x006472, 0x00648E, 0x006474, CYC_BSR);  // continue_draw_count: the lowered count
  op_tst_w(PALETTE_SCRIPTS);
  if (op_branch(CC_NE)) TR_RTS();
  op_move_w_imm(STAGE_END_STATUS, 1);
  TR_RTS();
}

VXM_ROUTINE(0x006486, continue_decline) {
  op_move_w_imm(STAGE_END_STATUS, 2);
  TR_RTS();
}

VXM_ROUTINE(0x00648E, continue_draw_count) {
  tr_set_w(tr_d(0), tr_logic<2>(glue_read16(CONTINUES_SETTING)));  // move.w ($FFFB1A).w,d0
  tr_charge(tr_cyc_move(SZ_W, EA_ABSW, EA_DN));
  tr_set_w(tr_d(0), tr_logic<2>(tr_d(0) & 15));  // andi.w #15,d0: one digit
  tr_charge(tr_cyc_imm(SZ_W));
  tr_set_w(tr_d(0), tr_lsl<2>(tr_d(0), 2));  // lsl.w #2,d0
  tr_charge(tr_cyc_shift_imm(SZ_W, 2));
  tr_a(0) = glue_read32(0x0064B4 + (tr_d(0) & 0xFFFF));  // movea.l DIGITS(pc,d0.w),a0
  tr_charge(tr_cyc_move(SZ_L, EA_PCD8X, EA_AN));
  frame_moveq(3, 0x62);
  frame_moveq(4, 0);
  frame_moveq(5, 22);
  frame_moveq(6, 17);
  TR_TAIL(0x005194, tr_cyc_jmp(EA_ABSL));  // gfx_draw_tile_string_cont
}

// ---- Game-over screen -------------------------------------------------------------------
VXM_ROUTINE(0x0065F4, game_over_screen) {
  tr_set_w(tr_d(0), tr_logic<2>(glue_read16(MODE_SUBSTATE)));  // move.w ($FFB02A).w,d0
  tr_charge(tr_cyc_move(SZ_W, EA_ABSW, EA_DN));
  FRAME_JUMP_BY_D0(0x006602);
}

VXM_ROUTINE(0x00660E, game_over_state0) {
  sound_word(0x06FE);
  FRAME_CALL_L(0x006612, 0x005EF0);  // snd_request
  op_lea(0, 0xFFFFF2C0, EA_ABSW);
  tr_set_w(tr_d(0), tr_logic<2>(127));  // move.w #127,d0
  tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_DN));
  for (;;) {
    glue_write16(tr_a(0), tr_logic<2>(0x08A8));  // move.w #$08A8,(a0)+: the whole palette target
    tr_a(0) += 2;
    tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_POSTINC));
    bool again = tr_dbra(tr_d(0));
    tr_charge(CYC_DBCC);
    if (!again) break;
  }
  op_lea(1, 0x00013482);
  FRAME_CALL_L(0x00662E, 0x0045E6);  // pal_start_script
  op_addq_w(MODE_SUBSTATE, 1);
  TR_TAIL(0x006638, 0);  // state 1 in the same frame
}

VXM_ROUTINE(0x006638, game_over_state1) {
  op_tst_w(PALETTE_SCRIPTS);
  if (op_branch(CC_NE)) TR_RTS();
  op_addq_w(MODE_SUBSTATE, 1);
  TR_RTS();
}

VXM_ROUTINE(0x006644, game_over_state2) {
  sound_word(0x04F1);
  FRAME_CALL_L(0x006648, 0x005EF0);  // snd_request
  op_addq_w(MODE_SUBSTATE, 1);
  TR_RTS();
}

VXM_ROUTINE(0x006654, game_over_state3) {
  sound_word(0x06BA);
  FRAME_CALL_L(0x006658, 0x005EF0);  // snd_request
  frame_push_sr_mask_all();
  FRAME_CALL_L(0x006662, 0x0062DA);  // menu_load_art
  frame_moveq(4, 0);
  op_lea(0, 0x0066D6);
  FRAME_CALL_L(0x00666E, 0x005188);  // gfx_draw_tile_strings
  frame_pop_sr();
  op_move_w_imm(SCROLL_GEOMETRY, 1);
  FRAME_CALL_L(0x00667C, 0x002B68);  // scroll_set_geometry
  FRAME_CALL_L(0x006682, 0x00632A);  // cam_reset_positions
  op_lea(1, 0x00006880);
  FRAME_CALL_L(0x00668E, 0x0045E6);  // pal_start_script: the opening script
  FRAME_CALL_L(0x006694, 0x00679A);  // game_over_place_player
  op_move_w_imm(SCREEN_TIMER, 512);
  op_addq_w(MODE_SUBSTATE, 1);
  TR_RTS();
}

VXM_ROUTINE(0x0066A6, game_over_state4) {
  bool start = op_btst(PAD_PRESSED, 7);
  tr_charge(CYC_BRANCH);
  if (!start) {
    op_subq_w(SCREEN_TIMER, 1);
    if (op_branch(CC_PL)) TR_RTS();
  }
  op_lea(1, 0x00052E86);
  FRAME_CALL_L(0x0066BA, 0x0045E6);  // pal_start_script: the closing script
  op_addq_w(MODE_SUBSTATE, 1);
  TR_RTS();
}

VXM_ROUTINE(0x0066C6, game_over_state5) {
  op_tst_w(PALETTE_SCRIPTS);
  if (op_branch(CC_NE)) TR_RTS();
  op_move_w_imm(STAGE_END_STATUS, 1);
  TR_RTS();
}

VXM_ROUTINE(0x00679A, game_over_place_player) {
  op_lea(2, PLAYER | 0xFF000000u, EA_ABSW);
  FRAME_CALL_L(0x00679E, 0x0116B0);  // obj_clear_slot_a2
  place_hero_fields();
  glue_write32(0xFFC022, tr_logic<4>(0x00006878));  // move.l #$6878,($FFC022).w
  tr_charge(tr_cyc_move(SZ_L, EA_IMM, EA_ABSW));
  op_clr_w(0xFFC01E);
  op_clr_w(0xFFC020);
  hero_limits();
  TR_RTS();
}
