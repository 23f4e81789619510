// Clearing the object table and the game-state RAM, resetting the score, and
// setting up the two-item menu screen with its cursor object.
// A slot's type word is written as move.w #1,0(a1) (6 bytes): the calls'
// own addresses and the text table at $001702 leave exactly that room.
#include "frame_common.h"

namespace {
constexpr uint32_t MENU_SLOT = slot::address(2);  // the cursor
}  // namespace

VXM_ROUTINE(0x000C66, util_clear_game_ram) {
  op_lea(AbsW(0xFFB080), 0);         // 000C66 lea ($FFB080).w,a0
  op_move_w(Imm(0x023F), Dn(0));     // 000C6A move.w #$23F,d0: $FFB080-$FFB97F
  do {
    op_clr_l(PostInc(0));            // 000C6E clr.l (a0)+
  } while (op_dbf(0));               // 000C70 dbf d0,$000C6E
  TR_TAIL(at::util_clear_objects, 0);  // falls into util_clear_objects at $000C74
}

VXM_ROUTINE(0x000C74, util_clear_objects) {
  op_lea(AbsW(slot::TABLE), 0);      // 000C74 lea ($FFC000).w,a0
  op_move_w(Imm(0x07FF), Dn(0));     // 000C78 move.w #$7FF,d0: the 64 object slots
  do {
    op_clr_l(PostInc(0));            // 000C7C clr.l (a0)+
  } while (op_dbf(0));               // 000C7E dbf d0,$000C7C
  TR_RTS();                          // 000C82 rts
}

VXM_ROUTINE(0x000C84, util_reset_for_new_game) {
  TR_JSR_L(0x000C84, at::gfx_clear_vram);       // 000C84 jsr gfx_clear_vram
  TR_BSR_S(0x000C8A, at::util_clear_game_ram);  // 000C8A bsr.s util_clear_game_ram
  TR_BSR_S(0x000C8C, at::util_reset_score);     // 000C8C bsr.s util_reset_score
  TR_RTS();                                     // 000C8E rts
}

VXM_ROUTINE(0x000C90, util_reset_score) {
  op_lea(AbsW(ram::top_score), 0);      // 000C90 lea ($FFFB00).w,a0
  op_clr_l(PostInc(0));                 // 000C94 clr.l (a0)+
  op_clr_l(PostInc(0));                 // 000C96 clr.l (a0)+: the score
  op_move_l(Imm(0x00020000), Ind(0));   // 000C98 move.l #$20000,(a0): next extra life at 20,000
  TR_RTS();                             // 000C9E rts
}

VXM_ROUTINE(0x00092C, mode_menu_cursor_init) {
  op_move_w(AbsW(ram::vdp_mode3_shadow), AbsL(vdp::CONTROL));  // 00092C move.w ($FFFB3A).w,($C00004).l
  op_lea(AbsW(MENU_SLOT), 1);                       // 000934 lea ($FFC100).w,a1
  TR_JSR_L(0x000938, at::obj_clear_slot_a1);        // 000938 jsr obj_clear_slot_a1
  op_move_w(Imm(1), Fld(1, obj::type));             // 00093E move.w #1,0(a1)
  op_move_w(Imm(0x0050), Fld(1, obj::x));           // 000944 move.w #$50,6(a1)
  op_move_w(Imm(0x0011), Fld(1, obj::frame));       // 00094A move.w #$11,22(a1)
  op_move_b(Imm(0x80), Fld(1, obj::palette_override));  // 000950 move.b #$80,25(a1)
  op_clr_w(AbsW(ram::menu_index));                  // 000956 clr.w ($FFB010).w
  TR_BSR_W(0x00095A, at::mode_menu_cursor_place);   // 00095A bsr.w mode_menu_cursor_place
  op_move_w(Imm(0x0100), AbsW(ram::screen_timer));  // 00095E move.w #$100,($FFB00E).w
  op_addq_w(1, AbsW(ram::game_mode_step));          // 000964 addq.w #1,($FFB004).w
  TR_RTS();                                         // 000968 rts
}

VXM_ROUTINE(0x000A2C, mode_menu_cursor_place) {
  op_move_w(AbsW(ram::menu_index), Dn(0));  // 000A2C move.w ($FFB010).w,d0
  op_add_w(Dn(0), Dn(0));                   // 000A30 add.w d0,d0
  op_move_w(PcTable(0x000A3A, 0), AbsW(MENU_SLOT + obj::y));  // 000A32 move.w $000A3A(pc,d0.w),($FFC10A).w
  TR_RTS();                                 // 000A38 rts
}

VXM_ROUTINE(0x001668, mode_menu_screen_setup) {
  op_move_w(Imm(0x8C81), AbsL(vdp::CONTROL));          // 001668 move.w #$8C81,($C00004).l: 320 pixels wide
  op_move_w(Imm(2), AbsW(ram::screen_width_request));  // 001670 move.w #2,($FFB018).w
  op_move_w(Imm(1), AbsW(ram::scroll_geometry));       // 001676 move.w #1,($FFB1D0).w
  TR_JSR_L(0x00167C, at::scroll_set_geometry);         // 00167C jsr scroll_set_geometry
  op_movea_l(Imm(0x0000E000), 4);                      // 001682 movea.l #$E000,a4
  op_movea_l(Imm(0x00053ACE), 5);                      // 001688 movea.l #$53ACE,a5
  op_movea_l(Imm(0xFFFF0000), 6);                      // 00168E movea.l #$FFFF0000,a6
  TR_JSR_L(0x001694, at::decomp_to_vram);              // 001694 jsr decomp_to_vram
  TR_JSR_L(0x00169A, at::gfx_dma_clear_plane_a);       // 00169A jsr gfx_dma_clear_plane_a
  op_lea(AbsW(MENU_SLOT), 1);                          // 0016A0 lea ($FFC100).w,a1
  TR_JSR_L(0x0016A4, at::obj_clear_slot_a1);           // 0016A4 jsr obj_clear_slot_a1
  op_move_w(Imm(1), Fld(1, obj::type));                // 0016AA move.w #1,0(a1)
  op_move_w(Imm(0x0050), Fld(1, obj::x));              // 0016B0 move.w #$50,6(a1)
  op_clr_l(Fld(1, obj::anim_timer));                   // 0016B6 clr.l 30(a1)
  op_move_b(Imm(0x80), Fld(1, obj::palette_override)); // 0016BA move.b #$80,25(a1)
  op_lea(AbsW(slot::address(3)), 1);                   // 0016C0 lea ($FFC180).w,a1
  TR_JSR_L(0x0016C4, at::obj_clear_slot_a1);           // 0016C4 jsr obj_clear_slot_a1
  op_move_w(Imm(1), Fld(1, obj::type));                // 0016CA move.w #1,0(a1)
  op_move_w(Imm(0x00E0), Fld(1, obj::x));              // 0016D0 move.w #$E0,6(a1)
  op_move_w(Imm(0x00C0), Fld(1, obj::y));              // 0016D6 move.w #$C0,10(a1)
  op_move_l(Imm(0x0002F6FA), Fld(1, obj::anim_script));  // 0016DC move.l #$2F6FA,34(a1)
  op_moveq(0, 0);                                      // 0016E4 moveq #0,d0
  for (;;) {
    op_cmpi_w(3, Dn(0));                               // 0016E6 cmpi.w #3,d0
    if (br(CC_EQ)) break;                              // 0016EA beq.s $001700
    op_move_l(Dn(0), PreDec(7));                       // 0016EC move.l d0,-(sp)
    op_add_w(Dn(0), Dn(0));                            // 0016EE add.w d0,d0
    op_move_w(PcTable(0x001702, 0), Dn(7));            // 0016F0 move.w $001702(pc,d0.w),d7
    TR_JSR_L(0x0016F4, at::gfx_draw_text_plain);       // 0016F4 jsr gfx_draw_text_plain
    op_move_l(PostInc(7), Dn(0));                      // 0016FA move.l (sp)+,d0
    op_addq_w(1, Dn(0));                               // 0016FC addq.w #1,d0
    bra();                                             // 0016FE bra.s $0016E6
  }
  TR_RTS();                                            // 001700 rts
}
