// The options screen: difficulty (with the lives and continues it implies),
// button layout and sound test.
#include <initializer_list>

#include "frame_common.h"

namespace {

// Any of the three action buttons newly pressed (bits 4-6).
bool action_pressed() {
  op_move_b(AbsW(ram::pad_pressed), Dn(0));  // move.b ($FFB071).w,d0
  op_andi_b(0x70, Dn(0));  // andi.b #$70,d0
  return !br(CC_EQ);
}
// Left first, Right only without Left: -1, 0 or +1 as the handler steps.
int left_right() {
  bool left = op_btst(Imm(2), AbsW(ram::pad_pressed));
  bra();
  if (left) return -1;
  bool right = op_btst(Imm(3), AbsW(ram::pad_pressed));
  bra();
  return right ? 1 : 0;
}
// Steps a setting word within 0..last, wrapping at both ends.
void step_setting(uint32_t address, int direction, uint32_t last) {
  if (direction < 0) {
    op_subq_w(1, AbsW(address));
    if (br(CC_MI)) op_move_w(Imm(last), AbsW(address));
  } else {
    op_addq_w(1, AbsW(address));
    op_cmpi_w(last, AbsW(address));
    if (br(CC_GT)) op_clr_w(AbsW(address));
  }
}
}  // namespace

VXM_ROUTINE(0x005A9C, options_screen) {
  op_tst_w(AbsW(ram::game_mode_step));
  if (br(CC_EQ)) {
    TR_JSR_L(0x005AA2, at::gfx_dma_clear_plane_a);  // gfx_dma_clear_plane_a
    TR_JSR_L(0x005AA8, at::snd_stop_music);  // snd_stop_music
    op_lea(AbsL(0x005AE0), 1);
    TR_JSR_L(0x005AB4, at::pal_start_script);  // pal_start_script
    op_lea(AbsL(0x005DAC), 0);
    op_moveq(0, 4);
    TR_JSR_L(0x005AC2, at::gfx_draw_tile_strings);  // gfx_draw_tile_strings: the fixed text
    TR_JSR_W(0x005AC8, at::options_draw_difficulty);  // options_draw_difficulty
    TR_JSR_W(0x005ACC, at::options_draw_controls);  // options_draw_controls
    TR_JSR_W(0x005AD0, at::options_draw_sound_test);  // options_draw_sound_test
    op_clr_w(AbsW(ram::options_cursor));
    op_addq_w(1, AbsW(ram::game_mode_step));
    TR_RTS();
  }
  // The cursor sprite in slot 2, placed for the cursor before this frame's input.
  constexpr uint32_t CURSOR = slot::address(slot::POOL_FIRST);
  op_move_w(Imm(1), AbsW(CURSOR + obj::type));              // move.w #1,($FFC100).w
  op_move_w(Imm(48), AbsW(CURSOR + obj::x));                // move.w #48,($FFC106).w
  op_move_w(Imm(17), AbsW(CURSOR + obj::frame));            // move.w #17,($FFC116).w
  op_move_b(Imm(0x80), AbsW(CURSOR + obj::palette_override));  // move.b #$80,($FFC119).w
  op_move_w(AbsW(ram::options_cursor), Dn(0));  // move.w ($FFFB20).w,d0
  op_add_w(Dn(0), Dn(0));  // add.w d0,d0
  op_move_w(PcTable(0x005E48, 0), AbsW(CURSOR + obj::y));  // move.w $005E48(pc,d0.w),($FFC10A).w

  bool down = op_btst(Imm(1), AbsW(ram::pad_pressed));
  bra();
  if (down) {
    step_setting(ram::options_cursor, 1, 3);
  } else {
    bool up = op_btst(Imm(0), AbsW(ram::pad_pressed));
    bra();
    if (up) step_setting(ram::options_cursor, -1, 3);
  }
  bool start = op_btst(Imm(7), AbsW(ram::pad_pressed));
  bra();
  if (start) {
    op_move_w(Imm(1), AbsW(ram::mode_exit_request));  // Start leaves from any item
    TR_RTS();
  }
  op_cmpi_w(3, AbsW(ram::options_cursor));
  if (!br(CC_EQ)) {
    op_move_w(AbsW(ram::options_cursor), Dn(0));  // move.w ($FFFB20).w,d0
    op_lsl_w(2, 0);  // lsl.w #2,d0
    op_movea_l(PcTable(0x005B80, 0), 0);  // movea.l OPTIONS_ITEM_HANDLERS(pc,d0.w),a0
    TR_JMP_COMPUTED(tr_a(0), tr_cyc_jmp(EA_IND));  // jmp (a0)
  }
  if (action_pressed()) op_move_w(Imm(1), AbsW(ram::mode_exit_request));  // the exit item
  TR_RTS();
}

VXM_ROUTINE(0x005B8C, options_item_difficulty) {
  int direction = left_right();
  if (direction == 0) TR_RTS();
  step_setting(ram::difficulty_option, direction, 3);
  TR_TAIL(at::options_draw_difficulty, 0);  // falls into options_draw_difficulty
}

VXM_ROUTINE(0x005BB6, options_draw_difficulty) {
  op_move_w(AbsW(ram::difficulty_option), Dn(0));  // move.w ($FFFB22).w,d0
  op_lsl_w(2, 0);  // lsl.w #2,d0
  op_movea_l(PcTable(0x005E00, 0), 0);  // movea.l DIFFICULTY_LABEL_TABLE(pc,d0.w),a0
  op_moveq(0, 4);
  TR_JSR_L(0x005BC6, at::gfx_draw_tile_strings);                     // gfx_draw_tile_strings
  TR_BSR_S(0x005BCC, at::options_apply_difficulty);  // options_apply_difficulty
  op_move_w(AbsW(ram::lives_setting), Dn(0));  // move.w ($FFFB24).w,d0
  op_moveq(28, 5);
  op_moveq(8, 6);
  TR_BSR_S(0x005BD6, at::options_draw_digit);  // options_draw_digit: lives
  op_move_w(AbsW(ram::continues_setting), Dn(0));  // move.w ($FFFB1A).w,d0
  op_moveq(28, 5);
  op_moveq(10, 6);
  TR_BRA(at::options_draw_digit);  // options_draw_digit: continues
}

VXM_ROUTINE(0x005BEE, options_draw_digit) {
  op_andi_w(15, Dn(0));  // andi.w #15,d0
  op_lsl_w(2, 0);  // lsl.w #2,d0
  op_movea_l(PcTable(0x0061E8, 0), 0);  // movea.l DIGIT_STRING_TABLE(pc,d0.w),a0
  op_moveq(0, 4);
  op_move_w(Imm(0x80), Dn(3));  // move.w #$80,d3: priority, palette line 0
  TR_JMP_L(at::gfx_draw_tile_string_cont);  // gfx_draw_tile_string_cont
}

VXM_ROUTINE(0x005C0A, options_apply_difficulty) {
  op_move_w(AbsW(ram::difficulty_option), Dn(0));  // move.w ($FFFB22).w,d0
  TR_TAIL(at::util_apply_difficulty_option, 0);  // falls into util_apply_difficulty_option
}

VXM_ROUTINE(0x005C0E, util_apply_difficulty_option) {
  op_add_w(Dn(0), Dn(0));  // add.w d0,d0
  op_move_w(PcTable(0x005C24, 0), AbsW(ram::difficulty));
  op_move_w(PcTable(0x005C2C, 0), AbsW(ram::lives_setting));
  op_move_w(PcTable(0x005C34, 0), AbsW(ram::continues_setting));
  TR_RTS();
}

VXM_ROUTINE(0x005C3C, options_item_controls) {
  int direction = left_right();
  if (direction == 0) TR_RTS();
  if (direction < 0) {
    op_subq_w(1, AbsW(ram::controls_option));
    if (br(CC_MI)) op_move_w(Imm(2), AbsW(ram::controls_option));
  } else {
    op_addq_w(1, AbsW(ram::controls_option));
    op_cmpi_w(2, AbsW(ram::controls_option));
    if (br(CC_HI)) op_clr_w(AbsW(ram::controls_option));  // above 2, unsigned
  }
  TR_JSR_W(0x005C62, at::pad_apply_button_layout);  // pad_apply_button_layout
  TR_TAIL(at::options_draw_controls, 0);  // falls into options_draw_controls
}

VXM_ROUTINE(0x005C68, options_draw_controls) {
  op_move_w(AbsW(ram::controls_option), Dn(0));  // move.w ($FFFB26).w,d0
  op_move_w(Dn(0), Dn(1));  // move.w d0,d1
  op_add_w(Dn(0), Dn(0));  // add.w d0,d0
  op_add_w(Dn(1), Dn(0));  // add.w d1,d0
  op_lea(AbsL(0x005E60), 1);
  op_adda_w(Dn(0), 1);  // adda.w d0,a1
  op_moveq(21, 5);
  op_moveq(13, 6);
  op_moveq(0, 4);
  op_moveq(2, 2);
  do {
    op_moveq(0, 0);
    op_move_b(PostInc(1), Dn(0));  // move.b (a1)+,d0
    op_lsl_w(2, 0);  // lsl.w #2,d0
    op_movea_l(PcTable(0x005E74, 0), 0);  // movea.l BUTTON_NAME_TABLE(pc,d0.w),a0
    op_movem_store_l(0x0078, PreDec(7));  // movem.l d3-d6,-(sp)
    op_move_w(Imm(0x80), Dn(3));  // move.w #$80,d3
    TR_JSR_L(0x005C96, at::gfx_draw_tile_string_cont);  // gfx_draw_tile_string_cont
    op_movem_load_l(PostInc(7), 0x0078);  // movem.l (sp)+,d3-d6
    op_addq_w(2, Dn(6));  // addq.w #2,d6: the next name two rows down
  } while (op_dbf(2));
  TR_RTS();
}

VXM_ROUTINE(0x005CD0, options_item_sound_test) {
  int direction = left_right();
  if (direction == 0) {
    if (!action_pressed()) TR_RTS();
    TR_BRA(at::options_play_sound_test);  // options_play_sound_test
  }
  if (direction < 0) {
    op_subq_w(1, AbsW(ram::sound_test_number));
    if (br(CC_MI)) op_move_w(Imm(24), AbsW(ram::sound_test_number));
  } else {
    op_addq_w(1, AbsW(ram::sound_test_number));
    op_cmpi_w(25, AbsW(ram::sound_test_number));
    if (br(CC_GE)) op_clr_w(AbsW(ram::sound_test_number));
  }
  TR_JSR_L(0x005D0C, at::snd_stop_music);  // snd_stop_music
  TR_TAIL(at::options_draw_sound_test, 0);        // falls into options_draw_sound_test
}

VXM_ROUTINE(0x005D12, options_draw_sound_test) {
  op_move_w(AbsW(ram::sound_test_number), Dn(0));  // move.w ($FFFB28).w,d0
  op_moveq(0, 1);
  for (;;) {  // tens by repeated subtraction
    op_cmpi_w(10, Dn(0));  // cmpi.w #10,d0
    if (br(CC_LT)) break;
    op_subi_w(10, Dn(0));  // subi.w #10,d0
    op_addq_w(1, Dn(1));  // addq.w #1,d1
    bra();
  }
  op_lea(AbsW(0xFFFF0000u | ram::scratch_words), 0);
  const uint32_t record[3] = {0x16, 0x14, 0x80};  // column 22, row 20, priority
  for (uint32_t b : record) {
    op_move_b(Imm(b), PostInc(0));  // move.b #b,(a0)+
  }
  for (int reg : {1, 0}) {  // move.b DIGITS(pc,dn.w),(a0)+
    op_move_b(PcTable(0x005E50, reg), PostInc(0));
  }
  op_move_b(Imm(0xFF), Ind(0));  // move.b #$FF,(a0)
  op_lea(AbsW(0xFFFF0000u | ram::scratch_words), 0);
  op_moveq(0, 4);
  TR_JMP_L(at::gfx_draw_tile_strings);  // gfx_draw_tile_strings
}

VXM_ROUTINE(0x005D68, options_play_sound_test) {
  op_move_w(AbsW(ram::sound_test_number), Dn(0));  // move.w ($FFFB28).w,d0
  op_add_w(Dn(0), Dn(0));  // add.w d0,d0
  op_move_w(PcTable(0x005D7A, 0), Dn(7));  // move.w SOUND_TEST_TABLE(pc,d0.w),d7
  TR_JMP_L(at::snd_request);  // snd_request
}
