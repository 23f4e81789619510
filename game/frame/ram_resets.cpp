// Clearing the object table and the game-state RAM, resetting the score, and
// setting up the two-item menu screen with its cursor object.
#include "frame_common.h"

using namespace frame_ram;

namespace {
// lea base,a0 / move.w #count-1,d0 / loop: clr.l (a0)+ / dbra d0,loop
void clear_longs(uint32_t base, uint32_t count_less_one) {
  tr_a(0) = 0xFF000000u | base;  // lea (base).w,a0
  tr_charge(tr_cyc_lea(EA_ABSW));
  tr_set_w(tr_d(0), tr_logic<2>(count_less_one));  // move.w #n,d0
  tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_DN));
  for (;;) {
    glue_write32(tr_a(0), tr_logic<4>(0));  // clr.l (a0)+
    tr_a(0) += 4;
    tr_charge(cyc_unary_mem(SZ_L, EA_POSTINC));
    bool again = tr_dbra(tr_d(0));
    tr_charge(CYC_DBCC);
    if (!again) break;
  }
}
}  // namespace

VXM_ROUTINE(0x000C66, util_clear_game_ram) {
  clear_longs(0xFFB080, 0x023F);  // $FFB080-$FFB97F
  TR_TAIL(0x000C74, 0);           // falls into util_clear_objects
}

VXM_ROUTINE(0x000C74, util_clear_objects) {
  clear_longs(0xFFC000, 0x07FF);  // the 64 object slots
  TR_RTS();
}

VXM_ROUTINE(0x000C84, util_reset_for_new_game) {
  TR_JSR(0x000C84, 0x001768, 0x000C8A, tr_cyc_jsr(EA_ABSL));  // gfx_clear_vram
  TR_JSR(0x000C8A, 0x000C66, 0x000C8C, CYC_BSR);              // util_clear_game_ram
  TR_JSR(0x000C8C, 0x000C90, 0x000C8E, CYC_BSR);              // util_reset_score
  TR_RTS();
}

VXM_ROUTINE(0x000C90, util_reset_score) {
  tr_a(0) = 0xFFFFFB00;  // lea ($FFFB00).w,a0
  tr_charge(tr_cyc_lea(EA_ABSW));
  for (int i = 0; i < 2; ++i) {  // clr.l (a0)+ twice: $FFFB00 and the score
    glue_write32(tr_a(0), tr_logic<4>(0));
    tr_a(0) += 4;
    tr_charge(cyc_unary_mem(SZ_L, EA_POSTINC));
  }
  glue_write32(tr_a(0), tr_logic<4>(0x00020000));  // move.l #$20000,(a0): next extra life at 20,000
  tr_charge(tr_cyc_move(SZ_L, EA_IMM, EA_IND));
  TR_RTS();
}

VXM_ROUTINE(0x00092C, mode_menu_cursor_init) {
  glue_write16(0xC00004, tr_logic<2>(glue_read16(VDP_MODE3_SHADOW)));  // move.w ($FFFB3A).w,($C00004).l
  tr_charge(tr_cyc_move(SZ_W, EA_ABSW, EA_ABSL));
  tr_a(1) = 0xFFFFC100;  // lea ($FFC100).w,a1
  tr_charge(tr_cyc_lea(EA_ABSW));
  TR_JSR(0x000938, 0x011666, 0x00093E, tr_cyc_jsr(EA_ABSL));  // obj_clear_slot_a1
  glue_write16(tr_a(1), tr_logic<2>(1));  // move.w #1,(a1): type 1
  tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_IND));
  glue_write16(tr_a(1) + 6, tr_logic<2>(0x0050));  // move.w #$50,6(a1): x
  tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_D16));
  glue_write16(tr_a(1) + 22, tr_logic<2>(0x0011));  // move.w #$11,22(a1): frame
  tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_D16));
  glue_write8(tr_a(1) + 25, tr_logic<1>(0x80));  // move.b #$80,25(a1)
  tr_charge(tr_cyc_move(SZ_B, EA_IMM, EA_D16));
  glue_write16(MENU_INDEX, tr_logic<2>(0));  // clr.w ($FFB010).w
  tr_charge(cyc_unary_mem(SZ_W, EA_ABSW));
  TR_JSR(0x00095A, 0x000A2C, 0x00095E, CYC_BSR);  // mode_menu_cursor_place
  glue_write16(SCREEN_TIMER, tr_logic<2>(0x0100));  // move.w #$100,($FFB00E).w
  tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_ABSW));
  glue_write16(GAME_MODE_STEP, tr_add<2>(1, glue_read16(GAME_MODE_STEP)));  // addq.w #1,($FFB004).w
  tr_charge(cyc_unary_mem(SZ_W, EA_ABSW));
  TR_RTS();
}

VXM_ROUTINE(0x000A2C, mode_menu_cursor_place) {
  tr_set_w(tr_d(0), tr_logic<2>(glue_read16(MENU_INDEX)));  // move.w ($FFB010).w,d0
  tr_charge(tr_cyc_move(SZ_W, EA_ABSW, EA_DN));
  tr_set_w(tr_d(0), tr_add<2>(tr_d(0), tr_d(0)));  // add.w d0,d0
  tr_charge(tr_cyc_alu(SZ_W, EA_DN));
  uint32_t y = glue_read16(frame_offset(0x000A3A, tr_d(0)));  // move.w table(pc,d0.w),($FFC10A).w
  glue_write16(0xFFC10A, tr_logic<2>(y));
  tr_charge(tr_cyc_move(SZ_W, EA_PCD8X, EA_ABSW));
  TR_RTS();
}

VXM_ROUTINE(0x001668, mode_menu_screen_setup) {
  glue_write16(0xC00004, tr_logic<2>(0x8C81));  // move.w #$8C81,($C00004).l: 320 pixels wide
  tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_ABSL));
  glue_write16(SCREEN_WIDTH_REQUEST, tr_logic<2>(2));  // move.w #2,($FFB018).w
  tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_ABSW));
  glue_write16(SCROLL_GEOMETRY, tr_logic<2>(1));  // move.w #1,($FFB1D0).w
  tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_ABSW));
  TR_JSR(0x00167C, 0x002B68, 0x001682, tr_cyc_jsr(EA_ABSL));  // scroll_set_geometry
  tr_a(4) = 0x0000E000;  // movea.l #$E000,a4
  tr_charge(tr_cyc_move(SZ_L, EA_IMM, EA_AN));
  tr_a(5) = 0x00053ACE;  // movea.l #$53ACE,a5
  tr_charge(tr_cyc_move(SZ_L, EA_IMM, EA_AN));
  tr_a(6) = 0xFFFF0000;  // movea.l #$FFFF0000,a6
  tr_charge(tr_cyc_move(SZ_L, EA_IMM, EA_AN));
  TR_JSR(0x001694, 0x005FE4, 0x00169A, tr_cyc_jsr(EA_ABSL));  // decomp_to_vram
  TR_JSR(0x00169A, 0x0017FE, 0x0016A0, tr_cyc_jsr(EA_ABSL));  // gfx_dma_clear_plane_a
  tr_a(1) = 0xFFFFC100;  // lea ($FFC100).w,a1
  tr_charge(tr_cyc_lea(EA_ABSW));
  TR_JSR(0x0016A4, 0x011666, 0x0016AA, tr_cyc_jsr(EA_ABSL));  // obj_clear_slot_a1
  glue_write16(tr_a(1), tr_logic<2>(1));  // move.w #1,(a1)
  tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_IND));
  glue_write16(tr_a(1) + 6, tr_logic<2>(0x0050));  // move.w #$50,6(a1)
  tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_D16));
  glue_write32(tr_a(1) + 30, tr_logic<4>(0));  // clr.l 30(a1)
  tr_charge(cyc_unary_mem(SZ_L, EA_D16));
  glue_write8(tr_a(1) + 25, tr_logic<1>(0x80));  // move.b #$80,25(a1)
  tr_charge(tr_cyc_move(SZ_B, EA_IMM, EA_D16));
  tr_a(1) = 0xFFFFC180;  // lea ($FFC180).w,a1
  tr_charge(tr_cyc_lea(EA_ABSW));
  TR_JSR(0x0016C4, 0x011666, 0x0016CA, tr_cyc_jsr(EA_ABSL));  // obj_clear_slot_a1
  glue_write16(tr_a(1), tr_logic<2>(1));  // move.w #1,(a1)
  tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_IND));
  glue_write16(tr_a(1) + 6, tr_logic<2>(0x00E0));  // move.w #$E0,6(a1)
  tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_D16));
  glue_write16(tr_a(1) + 10, tr_logic<2>(0x00C0));  // move.w #$C0,10(a1)
  tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_D16));
  glue_write32(tr_a(1) + 34, tr_logic<4>(0x0002F6FA));  // move.l #$2F6FA,34(a1): animation script
  tr_charge(tr_cyc_move(SZ_L, EA_IMM, EA_D16));
  tr_d(0) = tr_logic<4>(0);  // moveq #0,d0
  tr_charge(CYC_QUICK);
  for (;;) {
    tr_cmp<2>(3, tr_d(0));  // cmpi.w #3,d0
    tr_charge(tr_cyc_cmpi(SZ_W));
    bool done = tr_cond(CC_EQ);
    tr_charge(CYC_BRANCH);
    if (done) break;
    tr_sp() -= 4;  // move.l d0,-(sp)
    glue_write32(tr_sp(), tr_d(0));
    tr_charge(tr_cyc_move(SZ_L, EA_DN, EA_PREDEC));
    tr_set_w(tr_d(0), tr_add<2>(tr_d(0), tr_d(0)));  // add.w d0,d0
    tr_charge(tr_cyc_alu(SZ_W, EA_DN));
    tr_set_w(tr_d(7), tr_logic<2>(glue_read16(frame_offset(0x001702, tr_d(0)))));  // move.w MENU_TEXT_TABLE(pc,d0.w),d7
    tr_charge(tr_cyc_move(SZ_W, EA_PCD8X, EA_DN));
    TR_JSR(0x0016F4, 0x0051E4, 0x0016FA, tr_cyc_jsr(EA_ABSL));  // gfx_draw_text_plain
    tr_d(0) = tr_logic<4>(glue_read32(tr_sp()));  // move.l (sp)+,d0
    tr_sp() += 4;
    tr_charge(tr_cyc_move(SZ_L, EA_POSTINC, EA_DN));
    tr_set_w(tr_d(0), tr_add<2>(1, tr_d(0)));  // addq.w #1,d0
    tr_charge(tr_cyc_addq(SZ_W, false));
    tr_charge(CYC_BRANCH);  // bra.s
  }
  TR_RTS();
}
