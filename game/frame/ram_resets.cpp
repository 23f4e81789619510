// Clearing the object table and the game-state RAM, resetting the score, and
// setting up the two-item menu screen with its cursor object.
#include "frame_common.h"

namespace {
// lea base,a0 / move.w #count-1,d0 / loop: clr.l (a0)+ / dbra d0,loop
void clear_longs(uint32_t base, uint32_t count_less_one) {
  tr_a(0) = 0xFF000000u | base;  // lea (base).w,a0
  tr_charge(tr_cyc_lea(EA_ABSW));
  tr_set_w(tr_d(0), tr_logic<2>(count_less_one));  // move.w #n,d0
  tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_DN));
  do {
    op_clr_l(PostInc(0));  // clr.l (a0)+
  } while (op_dbf(0));
}
}  // namespace

VXM_ROUTINE(0x000C66, util_clear_game_ram) {
  clear_longs(0xFFB080, 0x023F);  // $FFB080-$FFB97F
  TR_TAIL(at::util_clear_objects, 0);           // falls into util_clear_objects
}

VXM_ROUTINE(0x000C74, util_clear_objects) {
  clear_longs(0xFFC000, 0x07FF);  // the 64 object slots
  TR_RTS();
}

VXM_ROUTINE(0x000C84, util_reset_for_new_game) {
  TR_JSR_L(0x000C84, at::gfx_clear_vram);  // gfx_clear_vram
  TR_BSR_S(0x000C8A, at::util_clear_game_ram);              // util_clear_game_ram
  TR_BSR_S(0x000C8C, at::util_reset_score);              // util_reset_score
  TR_RTS();
}

VXM_ROUTINE(0x000C90, util_reset_score) {
  op_lea(AbsW(ram::top_score), 0);  // lea ($FFFB00).w,a0
  for (int i = 0; i < 2; ++i) {  // clr.l (a0)+ twice: $FFFB00 and the score
    op_clr_l(PostInc(0));
  }
  op_move_l(Imm(0x00020000), Ind(0));  // move.l #$20000,(a0): next extra life at 20,000
  TR_RTS();
}

VXM_ROUTINE(0x00092C, mode_menu_cursor_init) {
  op_move_w(AbsW(ram::vdp_mode3_shadow), AbsL(0xC00004));  // 00092C move.w ($FFFB3A).w,($C00004).l
  op_lea(AbsW(0xFFFFC100), 1);  // lea ($FFC100).w,a1
  TR_JSR_L(0x000938, at::obj_clear_slot_a1);  // obj_clear_slot_a1
  op_move_w(Imm(1), Ind(1));  // move.w #1,(a1): type 1
  op_move_w(Imm(0x0050), Disp(1, 6));  // move.w #$50,6(a1): x
  op_move_w(Imm(0x0011), Disp(1, 22));  // move.w #$11,22(a1): frame
  op_move_b(Imm(0x80), Disp(1, 25));  // move.b #$80,25(a1)
  op_clr_w(AbsW(ram::menu_index));  // clr.w ($FFB010).w
  TR_BSR_W(0x00095A, at::mode_menu_cursor_place);  // mode_menu_cursor_place
  op_move_w(Imm(0x0100), AbsW(ram::screen_timer));  // move.w #$100,($FFB00E).w
  op_addq_w(1, AbsW(ram::game_mode_step));  // addq.w #1,($FFB004).w
  TR_RTS();
}

VXM_ROUTINE(0x000A2C, mode_menu_cursor_place) {
  op_move_w(AbsW(ram::menu_index), Dn(0));  // move.w ($FFB010).w,d0
  op_add_w(Dn(0), Dn(0));  // add.w d0,d0
  op_move_w(PcTable(0x000A3A, 0), AbsW(slot::address(2) + obj::y));  // 000A32 move.w $000A3A(pc,d0.w),($FFC10A).w
  TR_RTS();
}

VXM_ROUTINE(0x001668, mode_menu_screen_setup) {
  op_move_w(Imm(0x8C81), AbsL(0xC00004));  // move.w #$8C81,($C00004).l: 320 pixels wide
  op_move_w(Imm(2), AbsW(ram::screen_width_request));  // move.w #2,($FFB018).w
  op_move_w(Imm(1), AbsW(ram::scroll_geometry));  // move.w #1,($FFB1D0).w
  TR_JSR_L(0x00167C, at::scroll_set_geometry);  // scroll_set_geometry
  op_movea_l(Imm(0x0000E000), 4);  // movea.l #$E000,a4
  op_movea_l(Imm(0x00053ACE), 5);  // movea.l #$53ACE,a5
  op_movea_l(Imm(0xFFFF0000), 6);  // movea.l #$FFFF0000,a6
  TR_JSR_L(0x001694, at::decomp_to_vram);  // decomp_to_vram
  TR_JSR_L(0x00169A, at::gfx_dma_clear_plane_a);  // gfx_dma_clear_plane_a
  op_lea(AbsW(0xFFFFC100), 1);  // lea ($FFC100).w,a1
  TR_JSR_L(0x0016A4, at::obj_clear_slot_a1);  // obj_clear_slot_a1
  op_move_w(Imm(1), Ind(1));  // move.w #1,(a1)
  op_move_w(Imm(0x0050), Disp(1, 6));  // move.w #$50,6(a1)
  op_clr_l(Disp(1, 30));  // clr.l 30(a1)
  op_move_b(Imm(0x80), Disp(1, 25));  // move.b #$80,25(a1)
  op_lea(AbsW(0xFFFFC180), 1);  // lea ($FFC180).w,a1
  TR_JSR_L(0x0016C4, at::obj_clear_slot_a1);  // obj_clear_slot_a1
  op_move_w(Imm(1), Ind(1));  // move.w #1,(a1)
  op_move_w(Imm(0x00E0), Disp(1, 6));  // move.w #$E0,6(a1)
  op_move_w(Imm(0x00C0), Disp(1, 10));  // move.w #$C0,10(a1)
  op_move_l(Imm(0x0002F6FA), Disp(1, 34));  // move.l #$2F6FA,34(a1): animation script
  op_moveq(0, 0);  // moveq #0,d0
  for (;;) {
    op_cmpi_w(3, Dn(0));  // cmpi.w #3,d0
    bool done = br(CC_EQ);
    if (done) break;
    tr_sp() -= 4;  // move.l d0,-(sp)
    glue_write32(tr_sp(), tr_d(0));
    tr_charge(tr_cyc_move(SZ_L, EA_DN, EA_PREDEC));
    op_add_w(Dn(0), Dn(0));  // add.w d0,d0
    op_move_w(PcTable(0x001702, 0), Dn(7));  // move.w MENU_TEXT_TABLE(pc,d0.w),d7
    TR_JSR_L(0x0016F4, at::gfx_draw_text_plain);  // gfx_draw_text_plain
    tr_d(0) = tr_logic<4>(glue_read32(tr_sp()));  // move.l (sp)+,d0
    tr_sp() += 4;
    tr_charge(tr_cyc_move(SZ_L, EA_POSTINC, EA_DN));
    op_addq_w(1, Dn(0));  // addq.w #1,d0
    bra();  // bra.s
  }
  TR_RTS();
}
