// The options screen: difficulty (with the lives and continues it implies),
// button layout and sound test.
#include "frame_common.h"

using namespace frame_ram;

namespace {
constexpr uint32_t OPTIONS_CURSOR = 0xFFFB20;
constexpr uint32_t SOUND_TEST_NUMBER = 0xFFFB28;
constexpr uint32_t LIVES_SETTING = 0xFFFB24;
constexpr uint32_t CONTINUES_SETTING = 0xFFFB1A;
constexpr uint32_t SCRATCH_WORDS = 0xFFB440;

// Any of the three action buttons newly pressed (bits 4-6).
bool action_pressed() {
  tr_set_b(tr_d(0), tr_logic<1>(glue_read8(PAD_PRESSED)));  // move.b ($FFB071).w,d0
  tr_charge(tr_cyc_move(SZ_B, EA_ABSW, EA_DN));
  tr_set_b(tr_d(0), tr_logic<1>(tr_d(0) & 0x70));  // andi.b #$70,d0
  tr_charge(tr_cyc_imm(SZ_B));
  return !op_branch(CC_EQ);
}
// Left first, Right only without Left: -1, 0 or +1 as the handler steps.
int left_right() {
  bool left = op_btst(PAD_PRESSED, 2);
  tr_charge(CYC_BRANCH);
  if (left) return -1;
  bool right = op_btst(PAD_PRESSED, 3);
  tr_charge(CYC_BRANCH);
  return right ? 1 : 0;
}
// Steps a setting word within 0..last, wrapping at both ends.
void step_setting(uint32_t address, int direction, uint32_t last) {
  if (direction < 0) {
    op_subq_w(address, 1);
    if (op_branch(CC_MI)) op_move_w_imm(address, last);
  } else {
    op_addq_w(address, 1);
    op_cmpi_w(last, address);
    if (op_branch(CC_GT)) op_clr_w(address);
  }
}
}  // namespace

VXM_ROUTINE(0x005A9C, options_screen) {
  op_tst_w(GAME_MODE_STEP);
  if (op_branch(CC_EQ)) {
    FRAME_CALL_L(0x005AA2, 0x0017FE);  // gfx_dma_clear_plane_a
    FRAME_CALL_L(0x005AA8, 0x005F76);  // snd_stop_music
    op_lea(1, 0x005AE0);
    FRAME_CALL_L(0x005AB4, 0x0045E6);  // pal_start_script
    op_lea(0, 0x005DAC);
    frame_moveq(4, 0);
    FRAME_CALL_L(0x005AC2, 0x005188);  // gfx_draw_tile_strings: the fixed text
    TR_JSR(0x005AC8, 0x005BB6, 0x005ACC, tr_cyc_jsr(EA_ABSW));  // options_draw_difficulty
    TR_JSR(0x005ACC, 0x005C68, 0x005AD0, tr_cyc_jsr(EA_ABSW));  // options_draw_controls
    TR_JSR(0x005AD0, 0x005D12, 0x005AD4, tr_cyc_jsr(EA_ABSW));  // options_draw_sound_test
    op_clr_w(OPTIONS_CURSOR);
    op_addq_w(GAME_MODE_STEP, 1);
    TR_RTS();
  }
  // The cursor sprite in slot 2, placed for the cursor before this frame's input.
  op_move_w_imm(0xFFC100, 1);
  op_move_w_imm(0xFFC106, 48);
  op_move_w_imm(0xFFC116, 17);
  glue_write8(0xFFC119, tr_logic<1>(0x80));  // move.b #$80,($FFC119).w
  tr_charge(tr_cyc_move(SZ_B, EA_IMM, EA_ABSW));
  tr_set_w(tr_d(0), tr_logic<2>(glue_read16(OPTIONS_CURSOR)));  // move.w ($FFFB20).w,d0
  tr_charge(tr_cyc_move(SZ_W, EA_ABSW, EA_DN));
  tr_set_w(tr_d(0), tr_add<2>(tr_d(0), tr_d(0)));  // add.w d0,d0
  tr_charge(tr_cyc_alu(SZ_W, EA_DN));
  op_move_w_mem(frame_offset(0x005E48, tr_d(0)), 0xFFC10A, EA_PCD8X, EA_ABSW);

  bool down = op_btst(PAD_PRESSED, 1);
  tr_charge(CYC_BRANCH);
  if (down) {
    step_setting(OPTIONS_CURSOR, 1, 3);
  } else {
    bool up = op_btst(PAD_PRESSED, 0);
    tr_charge(CYC_BRANCH);
    if (up) step_setting(OPTIONS_CURSOR, -1, 3);
  }
  bool start = op_btst(PAD_PRESSED, 7);
  tr_charge(CYC_BRANCH);
  if (start) {
    op_move_w_imm(MODE_EXIT_REQUEST, 1);  // Start leaves from any item
    TR_RTS();
  }
  op_cmpi_w(3, OPTIONS_CURSOR);
  if (!op_branch(CC_EQ)) {
    tr_set_w(tr_d(0), tr_logic<2>(glue_read16(OPTIONS_CURSOR)));  // move.w ($FFFB20).w,d0
    tr_charge(tr_cyc_move(SZ_W, EA_ABSW, EA_DN));
    tr_set_w(tr_d(0), tr_lsl<2>(tr_d(0), 2));  // lsl.w #2,d0
    tr_charge(tr_cyc_shift_imm(SZ_W, 2));
    tr_a(0) = glue_read32(frame_offset(0x005B80, tr_d(0)));  // movea.l OPTIONS_ITEM_HANDLERS(pc,d0.w),a0
    tr_charge(tr_cyc_move(SZ_L, EA_PCD8X, EA_AN));
    TR_JMP_COMPUTED(tr_a(0), tr_cyc_jmp(EA_IND));  // jmp (a0)
  }
  if (action_pressed()) op_move_w_imm(MODE_EXIT_REQUEST, 1);  // the exit item
  TR_RTS();
}

VXM_ROUTINE(0x005B8C, options_item_difficulty) {
  int direction = left_right();
  if (direction == 0) TR_RTS();
  step_setting(DIFFICULTY_OPTION, direction, 3);
  TR_TAIL(0x005BB6, 0);  // falls into options_draw_difficulty
}

VXM_ROUTINE(0x005BB6, options_draw_difficulty) {
  tr_set_w(tr_d(0), tr_logic<2>(glue_read16(DIFFICULTY_OPTION)));  // move.w ($FFFB22).w,d0
  tr_charge(tr_cyc_move(SZ_W, EA_ABSW, EA_DN));
  tr_set_w(tr_d(0), tr_lsl<2>(tr_d(0), 2));  // lsl.w #2,d0
  tr_charge(tr_cyc_shift_imm(SZ_W, 2));
  tr_a(0) = glue_read32(frame_offset(0x005E00, tr_d(0)));  // movea.l DIFFICULTY_LABEL_TABLE(pc,d0.w),a0
  tr_charge(tr_cyc_move(SZ_L, EA_PCD8X, EA_AN));
  frame_moveq(4, 0);
  FRAME_CALL_L(0x005BC6, 0x005188);                     // gfx_draw_tile_strings
  TR_JSR(0x005BCC, 0x005C0A, 0x005BCE, CYC_BSR);  // options_apply_difficulty
  tr_set_w(tr_d(0), tr_logic<2>(glue_read16(LIVES_SETTING)));  // move.w ($FFFB24).w,d0
  tr_charge(tr_cyc_move(SZ_W, EA_ABSW, EA_DN));
  frame_moveq(5, 28);
  frame_moveq(6, 8);
  TR_JSR(0x005BD6, 0x005BEE, 0x005BD8, CYC_BSR);  // options_draw_digit: lives
  tr_set_w(tr_d(0), tr_logic<2>(glue_read16(CONTINUES_SETTING)));  // move.w ($FFFB1A).w,d0
  tr_charge(tr_cyc_move(SZ_W, EA_ABSW, EA_DN));
  frame_moveq(5, 28);
  frame_moveq(6, 10);
  TR_TAIL(0x005BEE, CYC_BRANCH);  // options_draw_digit: continues
}

VXM_ROUTINE(0x005BEE, options_draw_digit) {
  tr_set_w(tr_d(0), tr_logic<2>(tr_d(0) & 15));  // andi.w #15,d0
  tr_charge(tr_cyc_imm(SZ_W));
  tr_set_w(tr_d(0), tr_lsl<2>(tr_d(0), 2));  // lsl.w #2,d0
  tr_charge(tr_cyc_shift_imm(SZ_W, 2));
  tr_a(0) = glue_read32(frame_offset(0x0061E8, tr_d(0)));  // movea.l DIGIT_STRING_TABLE(pc,d0.w),a0
  tr_charge(tr_cyc_move(SZ_L, EA_PCD8X, EA_AN));
  frame_moveq(4, 0);
  tr_set_w(tr_d(3), tr_logic<2>(0x80));  // move.w #$80,d3: priority, palette line 0
  tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_DN));
  TR_TAIL(0x005194, tr_cyc_jmp(EA_ABSL));  // gfx_draw_tile_string_cont
}

VXM_ROUTINE(0x005C0A, options_apply_difficulty) {
  tr_set_w(tr_d(0), tr_logic<2>(glue_read16(DIFFICULTY_OPTION)));  // move.w ($FFFB22).w,d0
  tr_charge(tr_cyc_move(SZ_W, EA_ABSW, EA_DN));
  TR_TAIL(0x005C0E, 0);  // falls into util_apply_difficulty_option
}

VXM_ROUTINE(0x005C0E, util_apply_difficulty_option) {
  tr_set_w(tr_d(0), tr_add<2>(tr_d(0), tr_d(0)));  // add.w d0,d0
  tr_charge(tr_cyc_alu(SZ_W, EA_DN));
  op_move_w_mem(frame_offset(0x005C24, tr_d(0)), DIFFICULTY, EA_PCD8X, EA_ABSW);
  op_move_w_mem(frame_offset(0x005C2C, tr_d(0)), LIVES_SETTING, EA_PCD8X, EA_ABSW);
  op_move_w_mem(frame_offset(0x005C34, tr_d(0)), CONTINUES_SETTING, EA_PCD8X, EA_ABSW);
  TR_RTS();
}

VXM_ROUTINE(0x005C3C, options_item_controls) {
  int direction = left_right();
  if (direction == 0) TR_RTS();
  if (direction < 0) {
    op_subq_w(CONTROLS_OPTION, 1);
    if (op_branch(CC_MI)) op_move_w_imm(CONTROLS_OPTION, 2);
  } else {
    op_addq_w(CONTROLS_OPTION, 1);
    op_cmpi_w(2, CONTROLS_OPTION);
    if (op_branch(CC_HI)) op_clr_w(CONTROLS_OPTION);  // above 2, unsigned
  }
  TR_JSR(0x005C62, 0x005CB2, 0x005C66, tr_cyc_jsr(EA_ABSW));  // pad_apply_button_layout
  TR_TAIL(0x005C68, 0);  // falls into options_draw_controls
}

VXM_ROUTINE(0x005C68, options_draw_controls) {
  tr_set_w(tr_d(0), tr_logic<2>(glue_read16(CONTROLS_OPTION)));  // move.w ($FFFB26).w,d0
  tr_charge(tr_cyc_move(SZ_W, EA_ABSW, EA_DN));
  tr_set_w(tr_d(1), tr_logic<2>(tr_d(0)));  // move.w d0,d1
  tr_charge(CYC_QUICK);
  tr_set_w(tr_d(0), tr_add<2>(tr_d(0), tr_d(0)));  // add.w d0,d0
  tr_charge(tr_cyc_alu(SZ_W, EA_DN));
  tr_set_w(tr_d(0), tr_add<2>(tr_d(1), tr_d(0)));  // add.w d1,d0
  tr_charge(tr_cyc_alu(SZ_W, EA_DN));
  op_lea(1, 0x005E60);
  tr_a(1) += tr_sx16(tr_d(0));  // adda.w d0,a1
  tr_charge(tr_cyc_adda(SZ_W, EA_DN));
  frame_moveq(5, 21);
  frame_moveq(6, 13);
  frame_moveq(4, 0);
  frame_moveq(2, 2);
  for (;;) {
    frame_moveq(0, 0);
    tr_set_b(tr_d(0), tr_logic<1>(glue_read8(tr_a(1))));  // move.b (a1)+,d0
    tr_a(1) += 1;
    tr_charge(tr_cyc_move(SZ_B, EA_POSTINC, EA_DN));
    tr_set_w(tr_d(0), tr_lsl<2>(tr_d(0), 2));  // lsl.w #2,d0
    tr_charge(tr_cyc_shift_imm(SZ_W, 2));
    tr_a(0) = glue_read32(frame_offset(0x005E74, tr_d(0)));  // movea.l BUTTON_NAME_TABLE(pc,d0.w),a0
    tr_charge(tr_cyc_move(SZ_L, EA_PCD8X, EA_AN));
    tr_sp() -= 16;  // movem.l d3-d6,-(sp)
    for (int i = 0; i < 4; ++i) glue_write32(tr_sp() + 4 * i, tr_d(3 + i));
    tr_charge(tr_cyc_movem(SZ_L, EA_PREDEC, 4));
    tr_set_w(tr_d(3), tr_logic<2>(0x80));  // move.w #$80,d3
    tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_DN));
    FRAME_CALL_L(0x005C96, 0x005194);  // gfx_draw_tile_string_cont
    for (int i = 0; i < 4; ++i) tr_d(3 + i) = glue_read32(tr_sp() + 4 * i);  // movem.l (sp)+,d3-d6
    tr_sp() += 16;
    tr_charge(tr_cyc_movem(SZ_L, EA_POSTINC, 4));
    tr_set_w(tr_d(6), tr_add<2>(2, tr_d(6)));  // addq.w #2,d6: the next name two rows down
    tr_charge(tr_cyc_addq(SZ_W, false));
    bool again = tr_dbra(tr_d(2));
    tr_charge(CYC_DBCC);
    if (!again) break;
  }
  TR_RTS();
}

VXM_ROUTINE(0x005CD0, options_item_sound_test) {
  int direction = left_right();
  if (direction == 0) {
    if (!action_pressed()) TR_RTS();
    TR_TAIL(0x005D68, CYC_BRANCH);  // options_play_sound_test
  }
  if (direction < 0) {
    op_subq_w(SOUND_TEST_NUMBER, 1);
    if (op_branch(CC_MI)) op_move_w_imm(SOUND_TEST_NUMBER, 24);
  } else {
    op_addq_w(SOUND_TEST_NUMBER, 1);
    op_cmpi_w(25, SOUND_TEST_NUMBER);
    if (op_branch(CC_GE)) op_clr_w(SOUND_TEST_NUMBER);
  }
  FRAME_CALL_L(0x005D0C, 0x005F76);  // snd_stop_music
  TR_TAIL(0x005D12, 0);        // falls into options_draw_sound_test
}

VXM_ROUTINE(0x005D12, options_draw_sound_test) {
  tr_set_w(tr_d(0), tr_logic<2>(glue_read16(SOUND_TEST_NUMBER)));  // move.w ($FFFB28).w,d0
  tr_charge(tr_cyc_move(SZ_W, EA_ABSW, EA_DN));
  frame_moveq(1, 0);
  for (;;) {  // tens by repeated subtraction
    tr_cmp<2>(10, tr_d(0));  // cmpi.w #10,d0
    tr_charge(tr_cyc_cmpi(SZ_W));
    if (op_branch(CC_LT)) break;
    tr_set_w(tr_d(0), tr_sub<2>(10, tr_d(0)));  // subi.w #10,d0
    tr_charge(tr_cyc_imm(SZ_W));
    tr_set_w(tr_d(1), tr_add<2>(1, tr_d(1)));  // addq.w #1,d1
    tr_charge(tr_cyc_addq(SZ_W, false));
    tr_charge(CYC_BRANCH);
  }
  op_lea(0, 0xFFFF0000u | SCRATCH_WORDS, EA_ABSW);
  const uint32_t record[3] = {0x16, 0x14, 0x80};  // column 22, row 20, priority
  for (uint32_t b : record) {
    glue_write8(tr_a(0), tr_logic<1>(b));  // move.b #b,(a0)+
    tr_a(0) += 1;
    tr_charge(tr_cyc_move(SZ_B, EA_IMM, EA_POSTINC));
  }
  for (int reg : {1, 0}) {  // move.b DIGITS(pc,dn.w),(a0)+
    glue_write8(tr_a(0), tr_logic<1>(glue_read8(frame_offset(0x005E50, tr_d(reg)))));
    tr_a(0) += 1;
    tr_charge(tr_cyc_move(SZ_B, EA_PCD8X, EA_POSTINC));
  }
  glue_write8(tr_a(0), tr_logic<1>(0xFF));  // move.b #$FF,(a0)
  tr_charge(tr_cyc_move(SZ_B, EA_IMM, EA_IND));
  op_lea(0, 0xFFFF0000u | SCRATCH_WORDS, EA_ABSW);
  frame_moveq(4, 0);
  TR_TAIL(0x005188, tr_cyc_jmp(EA_ABSL));  // gfx_draw_tile_strings
}

VXM_ROUTINE(0x005D68, options_play_sound_test) {
  tr_set_w(tr_d(0), tr_logic<2>(glue_read16(SOUND_TEST_NUMBER)));  // move.w ($FFFB28).w,d0
  tr_charge(tr_cyc_move(SZ_W, EA_ABSW, EA_DN));
  tr_set_w(tr_d(0), tr_add<2>(tr_d(0), tr_d(0)));  // add.w d0,d0
  tr_charge(tr_cyc_alu(SZ_W, EA_DN));
  tr_set_w(tr_d(7), tr_logic<2>(glue_read16(frame_offset(0x005D7A, tr_d(0)))));  // move.w SOUND_TEST_TABLE(pc,d0.w),d7
  tr_charge(tr_cyc_move(SZ_W, EA_PCD8X, EA_DN));
  TR_TAIL(0x005EF0, tr_cyc_jmp(EA_ABSL));  // snd_request
}
