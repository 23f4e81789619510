// The game-mode handlers reached through the mode table, the title screen's
// menu steps and the shared tails that change mode.
#include "frame_common.h"

using namespace frame_ram;

namespace {
constexpr uint32_t POWER_ON_TIMER = 0xFF2800;
constexpr uint32_t PICTURE_TIMER = 0xFF3000;
constexpr uint32_t PICTURE_RAMP_OFFSET = 0xFF3002;
constexpr uint32_t PICTURE_RAMP_DELAY = 0xFF3004;
constexpr uint32_t PICTURE_CELLS = 0xFF3010;
constexpr uint32_t VDP_MODE2_LOW = 0xFFFB37;

// moveq #v,dn
}  // namespace

// ---- Mode 9: the text screen after power-on ------------------------------------
VXM_ROUTINE(0x0005B4, mode_power_on_screen) {
  op_cmpi_w(1, GAME_MODE_STEP);
  if (op_branch(CC_EQ)) {
    op_bset(VDP_MODE2_LOW, 6);  // display on
    uint32_t left = op_subq_w(POWER_ON_TIMER, 1, EA_ABSL);
    if (op_branch(CC_NE)) TR_RTS();
    (void)left;
    op_move_w_imm(GAME_MODE, 8);
    op_clr_w(GAME_MODE_STEP);
    TR_RTS();
  }
  op_bclr(VDP_MODE2_LOW, 6);  // display off
  op_move_w_imm(0xC00004, 0x8C81, EA_ABSL);  // 40 cells, 320 pixels
  op_move_w_imm(SCREEN_WIDTH_REQUEST, 2);
  op_move_w_imm(POWER_ON_TIMER, 180, EA_ABSL);
  op_lea(4, 0x00000000);
  op_lea(5, 0x000C8BCC);
  op_lea(6, 0xFFFF0000);
  TR_JSR(0x0005EA, 0x005FE4, 0x0005F0, tr_cyc_jsr(EA_ABSL));  // decomp_to_vram
  op_bset(PALETTE_DIRTY, 0);
  op_lea(3, 0x0009EDB2);
  op_lea(2, 0xFFFFF680);
  TR_JSR(0x000602, 0x00444E, 0x000608, tr_cyc_jsr(EA_ABSL));  // pal_load_line
  op_lea(0, 0x00000BE0);
  frame_moveq(6, 0);
  TR_JSR(0x000610, 0x0051F4, 0x000616, tr_cyc_jsr(EA_ABSL));  // gfx_draw_text_records
  op_addq_w(GAME_MODE_STEP, 1);
  TR_RTS();
}

// ---- Mode 8: still picture with a colour ramp ------------------------------------
namespace {
// End of the mode: to screen sequence 1.
void picture_screen_end() {
  op_clr_l(0xFFB1A8);
  op_clr_w(GAME_MODE);
  op_clr_w(GAME_MODE_STEP);
  op_clr_w(MODE_EXIT_REQUEST);
}
}  // namespace

VXM_ROUTINE(0x000636, mode_picture_screen) {
  op_cmpi_w(1, GAME_MODE_STEP);
  if (op_branch(CC_EQ)) {
    // Step 1: the ramp, Start, and the start of the fade.
    if (op_btst(PAD_PRESSED, 7)) {
      tr_charge(CYC_BRANCH);
      picture_screen_end();
      TR_RTS();
    }
    tr_charge(CYC_BRANCH);
    op_subq_w(PICTURE_TIMER, 1, EA_ABSL);
    bool fade = op_branch(CC_EQ);
    if (!fade) {
      op_bset(PALETTE_DIRTY, 0);
      op_subq_w(PICTURE_RAMP_DELAY, 1, EA_ABSL);
      if (op_branch(CC_MI)) {
        op_move_w_imm(PICTURE_RAMP_DELAY, 1, EA_ABSL);
        op_tst_w(PICTURE_RAMP_OFFSET, EA_ABSL);
        if (!op_branch(CC_MI)) {
          tr_set_w(tr_d(0), tr_logic<2>(glue_read16(PICTURE_RAMP_OFFSET)));  // move.w (offset).l,d0
          tr_charge(tr_cyc_move(SZ_W, EA_ABSL, EA_DN));
          op_subq_w(PICTURE_RAMP_OFFSET, 2, EA_ABSL);
          op_lea(0, 0x000CD448);
          tr_a(0) += tr_sx16(tr_d(0));  // adda.w d0,a0
          tr_charge(tr_cyc_adda(SZ_W, EA_DN));
          op_lea(1, 0xFFFFF6A4, EA_ABSW);
          frame_moveq(1, 10);
          for (;;) {
            glue_write16(tr_a(1), tr_logic<2>(glue_read16(tr_a(0))));  // move.w (a0)+,(a1)+
            tr_a(0) += 2;
            tr_a(1) += 2;
            tr_charge(tr_cyc_move(SZ_W, EA_POSTINC, EA_POSTINC));
            bool again = tr_dbra(tr_d(1));
            tr_charge(CYC_DBCC);
            if (!again) break;
          }
        }
      }
      op_cmpi_w(40, PICTURE_TIMER, EA_ABSL);
      if (op_branch(CC_GE)) TR_RTS();
    }
    op_addq_w(GAME_MODE_STEP, 1);
    op_lea(1, 0x00052E86);
    TR_TAIL(0x0045E6, tr_cyc_jmp(EA_ABSL));  // pal_start_script
  }
  if (!op_branch(CC_LT)) {
    // Step 2: wait for the fade's palette script to finish.
    op_tst_w(PALETTE_SCRIPTS);
    if (op_branch(CC_NE)) TR_RTS();
    picture_screen_end();
    TR_RTS();
  }
  // Step 0: set-up.
  TR_JSR(0x000644, 0x0080C2, 0x00064A, tr_cyc_jsr(EA_ABSL));  // pal_clear_buffer
  TR_JSR(0x00064A, 0x004478, 0x000650, tr_cyc_jsr(EA_ABSL));  // pal_upload
  TR_JSR(0x000650, 0x000C74, 0x000656, tr_cyc_jsr(EA_ABSL));  // util_clear_objects
  TR_JSR(0x000656, 0x004672, 0x00065C, tr_cyc_jsr(EA_ABSL));  // pal_clear_scripts
  TR_JSR(0x00065C, 0x004B94, 0x000662, tr_cyc_jsr(EA_ABSL));  // cam_reset
  op_move_w_imm(0xC00004, 0x8C81, EA_ABSL);
  op_move_w_imm(SCREEN_WIDTH_REQUEST, 2);
  op_move_w_imm(SCROLL_GEOMETRY, 1);
  TR_JSR(0x000676, 0x002B68, 0x00067C, tr_cyc_jsr(EA_ABSL));  // scroll_set_geometry
  TR_JSR(0x00067C, 0x0018EC, 0x000682, tr_cyc_jsr(EA_ABSL));  // gfx_fill_plane_a_top
  TR_JSR(0x000682, 0x001902, 0x000688, tr_cyc_jsr(EA_ABSL));  // gfx_fill_plane_b_top
  TR_JSR(0x000688, 0x001918, 0x00068E, tr_cyc_jsr(EA_ABSL));  // gfx_fill_plane_a_bottom
  TR_JSR(0x00068E, 0x00192E, 0x000694, tr_cyc_jsr(EA_ABSL));  // gfx_fill_plane_b_bottom
  op_lea(4, 0x00000000);
  op_lea(5, 0x000602A0);
  op_lea(6, 0xFFFF0000);
  TR_JSR(0x0006A4, 0x005FE4, 0x0006AA, tr_cyc_jsr(EA_ABSL));  // decomp_to_vram
  op_lea(4, 0x00002000);
  op_lea(5, 0x000CD486);
  op_lea(6, 0xFFFF0000);
  TR_JSR(0x0006BA, 0x005FE4, 0x0006C0, tr_cyc_jsr(EA_ABSL));  // decomp_to_vram
  op_bset(PALETTE_DIRTY, 0);
  op_lea(3, 0x0006123A);
  op_lea(2, 0xFFFFF680);
  TR_JSR(0x0006D2, 0x00444E, 0x0006D8, tr_cyc_jsr(EA_ABSL));  // pal_load_line
  op_lea(3, 0x000CD444);
  op_lea(2, 0xFFFFF6A0);
  TR_JSR(0x0006E4, 0x00444E, 0x0006EA, tr_cyc_jsr(EA_ABSL));  // pal_load_line
  // The picture's 48 cells: four rows of twelve, tiles $100-$12F.
  op_lea(2, 0xFFFF3010);
  tr_set_w(tr_d(0), tr_logic<2>(0x2100));  // move.w #$2100,d0
  tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_DN));
  frame_moveq(7, 47);
  for (;;) {
    glue_write16(tr_a(2), tr_logic<2>(tr_d(0)));  // move.w d0,(a2)+
    tr_a(2) += 2;
    tr_charge(tr_cyc_move(SZ_W, EA_DN, EA_POSTINC));
    tr_set_w(tr_d(0), tr_add<2>(1, tr_d(0)));  // addq.w #1,d0
    tr_charge(tr_cyc_addq(SZ_W, false));
    bool again = tr_dbra(tr_d(7));
    tr_charge(CYC_DBCC);
    if (!again) break;
  }
  frame_moveq(6, 2);
  frame_moveq(7, 12);
  op_lea(5, PICTURE_CELLS | 0xFF000000u);
  op_lea(6, 0x0000E59C);
  TR_JSR(0x00070E, 0x001ACE, 0x000714, tr_cyc_jsr(EA_ABSL));  // dma_queue_transfer
  op_lea(5, 0xFFFF3028);
  op_lea(6, 0x0000E61C);
  TR_JSR(0x000720, 0x001ACE, 0x000726, tr_cyc_jsr(EA_ABSL));
  op_lea(5, 0xFFFF3040);
  op_lea(6, 0x0000E69C);
  TR_JSR(0x000732, 0x001ACE, 0x000738, tr_cyc_jsr(EA_ABSL));
  op_lea(5, 0xFFFF3058);
  op_lea(6, 0x0000E71C);
  TR_JSR(0x000744, 0x001ACE, 0x00074A, tr_cyc_jsr(EA_ABSL));
  op_move_w_imm(PICTURE_RAMP_OFFSET, 40, EA_ABSL);
  op_move_w_imm(PICTURE_TIMER, 240, EA_ABSL);
  op_move_w_imm(PICTURE_RAMP_DELAY, 10, EA_ABSL);
  TR_JSR(0x000762, 0x005F76, 0x000768, tr_cyc_jsr(EA_ABSL));  // snd_stop_music
  op_addq_w(GAME_MODE_STEP, 1);
  TR_RTS();
}

// ---- Mode 0: screen sequence 1 ---------------------------------------------------------
VXM_ROUTINE(0x0007EA, mode_intro_sequence) {
  op_tst_w(GAME_MODE_STEP);
  if (op_branch(CC_EQ)) {
    tr_set_w(tr_d(7), tr_logic<2>(0x06FE));  // move.w #$06FE,d7
    tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_DN));
    TR_JSR(0x0007FA, 0x005EF0, 0x000800, tr_cyc_jsr(EA_ABSL));  // snd_request
    op_move_w_mem(VDP_MODE2_SHADOW, SAVED_VDP_MODE2);
    op_bclr(VDP_MODE2_LOW, 3);  // leave the 30-row mode
    op_move_w_mem(VDP_MODE2_SHADOW, 0xC00004, EA_ABSW, EA_ABSL);
    op_move_w_imm(SCREEN_WIDTH_REQUEST, 1);
    op_move_w_imm(0xC00004, 0x9011, EA_ABSL);  // planes of 64 x 64 cells
    op_clr_w(SCROLL_GEOMETRY);
    TR_JSR(0x000826, 0x0224EA, 0x00082C, tr_cyc_jsr(EA_ABSL));  // raster_off
    TR_JSR(0x00082C, 0x00132C, 0x000832, tr_cyc_jsr(EA_ABSL));  // pal_screen_seq_init
    op_addq_w(GAME_MODE_STEP, 1);
    TR_RTS();
  }
  op_cmpi_w(1, GAME_MODE_STEP);
  if (op_branch(CC_EQ)) {
    bool start = op_btst(PAD_PRESSED, 7);
    tr_charge(CYC_BRANCH);
    if (!start) {
      TR_JSR(0x000840, 0x001394, 0x000846, tr_cyc_jsr(EA_ABSL));  // pal_screen_seq_step
      op_tst_w(MODE_EXIT_REQUEST);
      if (op_branch(CC_EQ)) TR_RTS();
    }
    op_bset(PALETTE_DIRTY, 0);
    op_lea(0, 0xFFFFF680, EA_ABSW);
    frame_moveq(0, 31);
    for (;;) {
      glue_write32(tr_a(0), tr_logic<4>(0));  // clr.l (a0)+: the whole palette black
      tr_a(0) += 4;
      tr_charge(cyc_unary_mem(SZ_L, EA_POSTINC));
      bool again = tr_dbra(tr_d(0));
      tr_charge(CYC_DBCC);
      if (!again) break;
    }
    op_addq_w(GAME_MODE_STEP, 1);
    TR_RTS();
  }
  op_move_w_mem(SAVED_VDP_MODE2, VDP_MODE2_SHADOW);
  op_move_w_mem(VDP_MODE2_SHADOW, 0xC00004, EA_ABSW, EA_ABSL);
  op_move_w_imm(GAME_MODE, 1);
  TR_TAIL(0x000AD4, CYC_BRANCH);  // mode_restart_step
}

// ---- Mode 1: the title ----------------------------------------------------------------
VXM_ROUTINE(0x000884, mode_title) {
  tr_set_w(tr_d(0), tr_logic<2>(glue_read16(GAME_MODE_STEP)));  // move.w ($FFB004).w,d0
  tr_charge(tr_cyc_move(SZ_W, EA_ABSW, EA_DN));
  int step = 0;
  for (; step < 5; ++step) {
    if (step > 0) {
      tr_set_w(tr_d(0), tr_sub<2>(1, tr_d(0)));  // subq.w #1,d0
      tr_charge(tr_cyc_addq(SZ_W, false));
    }
    if (op_branch(CC_EQ)) break;
  }
  switch (step) {
    case 0:
      op_bclr(VDP_MODE2_LOW, 6);
      op_clr_w(DEMO_ACTIVE);
      op_move_w_imm(SCREEN_WIDTH_REQUEST, 1);
      TR_JSR(0x0008B4, 0x000C66, 0x0008BA, tr_cyc_jsr(EA_ABSL));  // util_clear_game_ram
      op_clr_w(SCENE_STATE);
      TR_JSR(0x0008BE, 0x00192E, 0x0008C4, tr_cyc_jsr(EA_ABSL));  // gfx_fill_plane_b_bottom
      op_lea(2, 0xFFFFEC00, EA_ABSW);
      frame_moveq(0, 64);
      for (;;) {
        glue_write32(tr_a(2), tr_logic<4>(0));  // clr.l (a2)+
        tr_a(2) += 4;
        tr_charge(cyc_unary_mem(SZ_L, EA_POSTINC));
        bool again = tr_dbra(tr_d(0));
        tr_charge(CYC_DBCC);
        if (!again) break;
      }
      op_addq_w(GAME_MODE_STEP, 1);
      TR_RTS();
    case 1: {
      TR_JSR(0x0008DE, 0x02F37C, 0x0008E4, tr_cyc_jsr(EA_ABSL));  // scene_dispatch
      bool start = op_btst(PAD_PRESSED, 7);
      tr_charge(CYC_BRANCH);
      if (!start) {
        op_tst_w(SCENE_TIMER_WORD2);
        if (op_branch(CC_EQ)) TR_RTS();
        TR_JSR(0x0008EE, 0x00092C, 0x0008F4, tr_cyc_jsr(EA_ABSL));  // mode_menu_cursor_init
        op_addq_w(GAME_MODE_STEP, 2);
        TR_RTS();
      }
      // Start cuts the intro scene short and builds the menu screen itself.
      op_bclr(VDP_MODE2_LOW, 6);
      op_clr_w(PLANE_B_Y);
      op_clr_w(DEMO_ACTIVE);
      op_move_w_imm(SCREEN_WIDTH_REQUEST, 1);
      TR_JSR(0x00090E, 0x000C66, 0x000914, tr_cyc_jsr(EA_ABSL));  // util_clear_game_ram
      TR_JSR(0x000914, 0x001668, 0x00091A, tr_cyc_jsr(EA_ABSL));  // mode_menu_screen_setup
      op_addq_w(GAME_MODE_STEP, 1);
      TR_RTS();
    }
    case 2:
      TR_JSR(0x000920, 0x02F4CE, 0x000926, tr_cyc_jsr(EA_ABSL));  // scene_load_palettes
      op_addq_w(GAME_MODE_STEP, 1);
      TR_RTS();
    case 3:
      TR_TAIL(0x00092C, CYC_BRANCH);  // mode_menu_cursor_init
    case 4:
      TR_TAIL(0x00096A, CYC_BRANCH);  // mode_title_menu
    default:
      TR_TAIL(0x0009E4, CYC_BRANCH);  // mode_title_confirm
  }
}

VXM_ROUTINE(0x00096A, mode_title_menu) {
  op_bset(VDP_MODE2_LOW, 6);
  TR_JSR(0x000970, 0x02F4CE, 0x000976, tr_cyc_jsr(EA_ABSL));  // scene_load_palettes
  bool start = op_btst(PAD_PRESSED, 7);
  tr_charge(CYC_BRANCH);
  if (start) {
    tr_set_w(tr_d(7), tr_logic<2>(0x0269));  // move.w #$0269,d7
    tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_DN));
    TR_JSR(0x0009D2, 0x005EF0, 0x0009D8, tr_cyc_jsr(EA_ABSL));  // snd_request
    op_move_w_imm(SCREEN_TIMER, 64);
    op_addq_w(GAME_MODE_STEP, 1);
    TR_RTS();
  }
  op_subq_w(SCREEN_TIMER, 1);
  if (op_branch(CC_MI)) {
    // Timed out: the demo follows.
    op_move_w_imm(GAME_MODE, 2);
    TR_TAIL(0x000AD4, CYC_BRANCH);  // mode_restart_step
  }
  TR_JSR(0x000986, 0x000A2C, 0x00098A, tr_cyc_jsr(EA_ABSW));  // mode_menu_cursor_place
  if (op_btst(PAD_PRESSED, 1)) {
    tr_charge(CYC_BRANCH);
    op_addq_w(MENU_INDEX, 1);
    op_cmpi_w(1, MENU_INDEX);
    if (op_branch(CC_GT)) op_clr_w(MENU_INDEX);
  } else {
    tr_charge(CYC_BRANCH);
    bool up = op_btst(PAD_PRESSED, 0);
    tr_charge(CYC_BRANCH);
    if (!up) TR_RTS();
    op_subq_w(MENU_INDEX, 1);
    if (op_branch(CC_MI)) op_move_w_imm(MENU_INDEX, 1);
  }
  tr_set_w(tr_d(7), tr_logic<2>(0x000A));  // move.w #$000A,d7
  tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_DN));
  TR_JSR(0x0009BC, 0x005EF0, 0x0009C2, tr_cyc_jsr(EA_ABSL));  // snd_request
  TR_RTS();
}

VXM_ROUTINE(0x0009E4, mode_title_confirm) {
  // The chosen item blinks: four frames shown, four erased.
  tr_set_w(tr_d(6), tr_logic<2>(glue_read16(SCREEN_TIMER)));  // move.w ($FFB00E).w,d6
  tr_charge(tr_cyc_move(SZ_W, EA_ABSW, EA_DN));
  tr_set_w(tr_d(6), tr_logic<2>(tr_d(6) & 4));  // andi.w #4,d6
  tr_charge(tr_cyc_imm(SZ_W));
  tr_set_w(tr_d(6), tr_lsr<2>(tr_d(6), 2));  // lsr.w #2,d6
  tr_charge(tr_cyc_shift_imm(SZ_W, 2));
  tr_set_w(tr_d(0), tr_logic<2>(glue_read16(MENU_INDEX)));  // move.w ($FFB010).w,d0
  tr_charge(tr_cyc_move(SZ_W, EA_ABSW, EA_DN));
  tr_set_w(tr_d(0), tr_add<2>(tr_d(0), tr_d(0)));  // add.w d0,d0
  tr_charge(tr_cyc_alu(SZ_W, EA_DN));
  op_lea(0, 0x00001702, EA_ABSW);
  tr_set_w(tr_d(7), tr_logic<2>(glue_read16(tr_a(0) + tr_sx16(tr_d(0)))));  // move.w (a0,d0.w),d7
  tr_charge(tr_cyc_move(SZ_W, EA_D8X, EA_DN));
  TR_JSR(0x0009FE, 0x0051E6, 0x000A04, tr_cyc_jsr(EA_ABSL));  // gfx_draw_text
  op_subq_w(SCREEN_TIMER, 1);
  if (op_branch(CC_NE)) TR_RTS();
  op_cmpi_w(1, MENU_INDEX);
  bool options = op_branch(CC_EQ);
  op_move_w_imm(GAME_MODE, options ? 5 : 3);
  TR_TAIL(0x000AD4, CYC_BRANCH);  // mode_restart_step
}

// ---- Shared tails -------------------------------------------------------------------------
VXM_ROUTINE(0x000A3E, mode_demo_start) {
  frame_moveq(0, 6);
  TR_TAIL(0x000A80, CYC_BRANCH);  // mode_switch
}

VXM_ROUTINE(0x000A7E, mode_switch_to_picture) {
  frame_moveq(0, 8);
  TR_TAIL(0x000A80, 0);  // falls into mode_switch
}

VXM_ROUTINE(0x000A80, mode_switch) {
  glue_write16(GAME_MODE, tr_logic<2>(tr_d(0)));  // move.w d0,($FFB002).w
  tr_charge(tr_cyc_move(SZ_W, EA_DN, EA_ABSW));
  op_clr_w(GAME_MODE_STEP);
  op_clr_w(MODE_EXIT_REQUEST);
  TR_RTS();
}

VXM_ROUTINE(0x000AD0, mode_advance) {
  op_addq_w(GAME_MODE, 1);
  TR_TAIL(0x000AD4, 0);  // falls into mode_restart_step
}

VXM_ROUTINE(0x000AD4, mode_restart_step) {
  op_clr_w(GAME_MODE_STEP);
  op_clr_w(MODE_EXIT_REQUEST);
  TR_RTS();
}

// ---- Modes 4, 5 and 7 ----------------------------------------------------------------------
VXM_ROUTINE(0x000ADE, mode_play) {
  TR_JSR(0x000ADE, 0x005318, 0x000AE4, tr_cyc_jsr(EA_ABSL));  // mode_step_dispatch
  op_tst_w(MODE_EXIT_REQUEST);
  if (op_branch(CC_EQ)) TR_RTS();
  TR_TAIL(0x000A7E, CYC_BRANCH);  // mode_switch_to_picture
}

VXM_ROUTINE(0x000AEE, mode_options) {
  TR_JSR(0x000AEE, 0x005A9C, 0x000AF4, tr_cyc_jsr(EA_ABSL));  // options_screen
  frame_moveq(0, 1);
  op_tst_w(MODE_EXIT_REQUEST);
  if (op_branch(CC_EQ)) TR_RTS();
  TR_TAIL(0x000A80, CYC_BRANCH);  // mode_switch to the title
}

VXM_ROUTINE(0x000B8C, mode_demo_play) {
  TR_JSR(0x000B8C, 0x005318, 0x000B92, tr_cyc_jsr(EA_ABSL));  // mode_step_dispatch
  op_tst_w(MODE_EXIT_REQUEST);
  if (op_branch(CC_EQ)) TR_RTS();
  op_cmpi_w(1, DEMO_END_REQUEST);
  if (op_branch(CC_EQ)) TR_TAIL(0x000A7E, CYC_BRANCH);  // recorded input ran out: picture screen
  frame_moveq(0, 1);
  TR_TAIL(0x000A80, CYC_BRANCH);  // anything else: the title
}
