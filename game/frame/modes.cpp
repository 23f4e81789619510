// The game-mode handlers reached through the mode table, the title screen's
// menu steps and the shared tails that change mode.
// Listing addresses marked ~ were counted from instruction lengths, not
// anchored on a known entry or call.
#include "frame_common.h"

// ---- Mode 9: the text screen after power-on ------------------------------------
VXM_ROUTINE(0x0005B4, mode_power_on_screen) {
  op_cmpi_w(1, AbsW(ram::game_mode_step));  // 0005B4 cmpi.w #1,($FFB004).w
  if (br(CC_EQ)) {                          // 0005BA beq.s $00061C
    op_bset(Imm(6), AbsW(ram::vdp_mode2_low));  // 00061C bset #6,($FFFB37).w: display on
    op_subq_w(1, AbsL(ram::power_on_timer));  // 000622 subq.w #1,($FF2800).l
    if (br(CC_NE)) TR_RTS();                // 000628 bne.s $000634
    op_move_w(Imm(8), AbsW(ram::game_mode));  // 00062A move.w #8,($FFB002).w
    op_clr_w(AbsW(ram::game_mode_step));    // 000630 clr.w ($FFB004).w
    TR_RTS();                               // 000634 rts
  }
  op_bclr(Imm(6), AbsW(ram::vdp_mode2_low));  // 0005BC bclr #6,($FFFB37).w: display off
  op_move_w(Imm(0x8C81), AbsL(vdp::CONTROL));  // 0005C2 move.w #$8C81,($C00004).l: 320 pixels
  op_move_w(Imm(2), AbsW(ram::screen_width_request));  // 0005CA move.w #2,($FFB018).w
  op_move_w(Imm(180), AbsL(ram::power_on_timer));      // 0005D0 move.w #180,($FF2800).l
  op_lea(AbsL(0x00000000), 4);              // 0005D8 lea ($0).l,a4
  op_lea(AbsL(0x000C8BCC), 5);              // 0005DE lea ($C8BCC).l,a5
  op_lea(AbsL(0xFFFF0000), 6);              // 0005E4 lea ($FFFF0000).l,a6
  TR_JSR_L(0x0005EA, at::decomp_to_vram);   // 0005EA jsr decomp_to_vram
  op_bset(Imm(0), AbsW(ram::palette_dirty));  // 0005F0 bset #0,($FFB075).w
  op_lea(AbsL(0x0009EDB2), 3);              // 0005F6 lea ($9EDB2).l,a3
  op_lea(AbsL(0xFFFF0000 | ram::palette_buffer), 2);  // 0005FC lea ($FFFFF680).l,a2
  TR_JSR_L(0x000602, at::pal_load_line);    // 000602 jsr pal_load_line
  op_lea(AbsL(0x00000BE0), 0);              // 000608 lea ($BE0).l,a0
  op_moveq(0, 6);                           // 00060E moveq #0,d6
  TR_JSR_L(0x000610, at::gfx_draw_text_records);  // 000610 jsr gfx_draw_text_records
  op_addq_w(1, AbsW(ram::game_mode_step));  // 000616 addq.w #1,($FFB004).w
  TR_RTS();                                 // 00061A rts
}

// ---- Mode 8: still picture with a colour ramp ------------------------------------
namespace {
// End of the mode: to screen sequence 1.
void picture_screen_end() {
  op_clr_l(AbsW(ram::sequence_progress - 2));  // ~0007DC clr.l ($FFB1A8).w
  op_clr_w(AbsW(ram::game_mode));              // ~0007E0 clr.w ($FFB002).w
  op_clr_w(AbsW(ram::game_mode_step));         // ~0007E4 clr.w ($FFB004).w
  op_clr_w(AbsW(ram::mode_exit_request));      // ~0007E8 clr.w ($FFB006).w
}
}  // namespace

VXM_ROUTINE(0x000636, mode_picture_screen) {
  op_cmpi_w(1, AbsW(ram::game_mode_step));  // 000636 cmpi.w #1,($FFB004).w
  if (br(CC_EQ)) {                          // 00063C beq.w step 1
    // Step 1: the ramp, Start, and the start of the fade.
    if (op_btst(Imm(7), AbsW(ram::pad_pressed))) {  // ~00076E btst #7,($FFB071).w
      bra();                                        // ~000774 bne.s end
      picture_screen_end();
      TR_RTS();                                     // ~0007EC rts
    }
    bra();                                          // ~000774 bne.s end (not taken)
    op_subq_w(1, AbsL(ram::picture_timer));         // ~000776 subq.w #1,($FF3000).l
    bool fade = br(CC_EQ);                          // ~00077C beq.s fade
    if (!fade) {
      op_bset(Imm(0), AbsW(ram::palette_dirty));    // ~00077E bset #0,($FFB075).w
      op_subq_w(1, AbsL(ram::picture_ramp_delay));  // ~000784 subq.w #1,($FF3004).l
      if (br(CC_MI)) {                              // ~00078A bpl.s skip
        op_move_w(Imm(1), AbsL(ram::picture_ramp_delay));  // ~00078C move.w #1,($FF3004).l
        op_tst_w(AbsL(ram::picture_ramp_offset));          // ~000794 tst.w ($FF3002).l
        if (!br(CC_MI)) {                                  // ~00079A bmi.s skip
          op_move_w(AbsL(ram::picture_ramp_offset), Dn(0));  // ~00079C move.w ($FF3002).l,d0
          op_subq_w(2, AbsL(ram::picture_ramp_offset));      // ~0007A2 subq.w #2,($FF3002).l
          op_lea(AbsL(0x000CD448), 0);                       // ~0007A8 lea ($CD448).l,a0
          op_adda_w(Dn(0), 0);                               // ~0007AE adda.w d0,a0
          op_lea(AbsW(ram::palette_buffer + 0x24), 1);       // ~0007B0 lea ($FFF6A4).w,a1
          op_moveq(10, 1);                                   // ~0007B4 moveq #10,d1
          do {
            op_move_w(PostInc(0), PostInc(1));               // ~0007B6 move.w (a0)+,(a1)+
          } while (op_dbf(1));                               // ~0007B8 dbf d1,$0007B6
        }
      }
      op_cmpi_w(40, AbsL(ram::picture_timer));      // ~0007BC cmpi.w #40,($FF3000).l
      if (br(CC_GE)) TR_RTS();                      // ~0007C4 bge.s rts
    }
    op_addq_w(1, AbsW(ram::game_mode_step));        // ~0007C6 addq.w #1,($FFB004).w
    op_lea(AbsL(0x00052E86), 1);                    // ~0007CA lea ($52E86).l,a1
    TR_JMP_L(at::pal_start_script);                 // ~0007D0 jmp pal_start_script
  }
  if (!br(CC_LT)) {                         // 000640 blt.w... step 0 at $000644, else step 2
    // Step 2: wait for the fade's palette script to finish.
    op_tst_w(AbsW(ram::palette_scripts));   // ~0007D6 tst.w ($FFF0C0).w
    if (br(CC_NE)) TR_RTS();                // ~0007DA bne.s rts
    picture_screen_end();
    TR_RTS();                               // ~0007EC rts
  }
  // Step 0: set-up.
  TR_JSR_L(0x000644, at::pal_clear_buffer);   // 000644 jsr pal_clear_buffer
  TR_JSR_L(0x00064A, at::pal_upload);         // 00064A jsr pal_upload
  TR_JSR_L(0x000650, at::util_clear_objects); // 000650 jsr util_clear_objects
  TR_JSR_L(0x000656, at::pal_clear_scripts);  // 000656 jsr pal_clear_scripts
  TR_JSR_L(0x00065C, at::cam_reset);          // 00065C jsr cam_reset
  op_move_w(Imm(0x8C81), AbsL(vdp::CONTROL));  // 000662 move.w #$8C81,($C00004).l
  op_move_w(Imm(2), AbsW(ram::screen_width_request));  // 00066A move.w #2,($FFB018).w
  op_move_w(Imm(1), AbsW(ram::scroll_geometry));       // 000670 move.w #1,($FFB1D0).w
  TR_JSR_L(0x000676, at::scroll_set_geometry);      // 000676 jsr scroll_set_geometry
  TR_JSR_L(0x00067C, at::gfx_fill_plane_a_top);     // 00067C jsr gfx_fill_plane_a_top
  TR_JSR_L(0x000682, at::gfx_fill_plane_b_top);     // 000682 jsr gfx_fill_plane_b_top
  TR_JSR_L(0x000688, at::gfx_fill_plane_a_bottom);  // 000688 jsr gfx_fill_plane_a_bottom
  TR_JSR_L(0x00068E, at::gfx_fill_plane_b_bottom);  // 00068E jsr gfx_fill_plane_b_bottom
  op_lea(AbsW(0x0000), 4);                    // 000694 lea ($0).w,a4
  op_lea(AbsL(0x000602A0), 5);                // 000698 lea ($602A0).l,a5
  op_lea(AbsL(0xFFFF0000), 6);                // 00069E lea ($FFFF0000).l,a6
  TR_JSR_L(0x0006A4, at::decomp_to_vram);     // 0006A4 jsr decomp_to_vram
  op_lea(AbsW(0x2000), 4);                    // 0006AA lea ($2000).w,a4
  op_lea(AbsL(0x000CD486), 5);                // 0006AE lea ($CD486).l,a5
  op_lea(AbsL(0xFFFF0000), 6);                // 0006B4 lea ($FFFF0000).l,a6
  TR_JSR_L(0x0006BA, at::decomp_to_vram);     // 0006BA jsr decomp_to_vram
  op_bset(Imm(0), AbsW(ram::palette_dirty));  // 0006C0 bset #0,($FFB075).w
  op_lea(AbsL(0x0006123A), 3);                // 0006C6 lea ($6123A).l,a3
  op_lea(AbsL(0xFFFF0000 | ram::palette_buffer), 2);  // 0006CC lea ($FFFFF680).l,a2
  TR_JSR_L(0x0006D2, at::pal_load_line);      // 0006D2 jsr pal_load_line
  op_lea(AbsL(0x000CD444), 3);                // 0006D8 lea ($CD444).l,a3
  op_lea(AbsL(0xFFFF0000 | ram::palette_line_1), 2);           // 0006DE lea ($FFFFF6A0).l,a2
  TR_JSR_L(0x0006E4, at::pal_load_line);      // 0006E4 jsr pal_load_line
  // The picture's 48 cells: four rows of twelve, tiles $100-$12F.
  op_lea(AbsL(0xFF000000 | ram::picture_cells), 2);  // 0006EA lea ($FFFF3010).l,a2
  op_move_w(Imm(0x2100), Dn(0));              // 0006F0 move.w #$2100,d0
  op_moveq(47, 7);                            // 0006F4 moveq #47,d7
  do {
    op_move_w(Dn(0), PostInc(2));             // 0006F6 move.w d0,(a2)+
    op_addq_w(1, Dn(0));                      // 0006F8 addq.w #1,d0
  } while (op_dbf(7));                        // 0006FA dbf d7,$0006F6
  op_moveq(2, 6);                             // 0006FE moveq #2,d6
  op_moveq(12, 7);                            // 000700 moveq #12,d7
  op_lea(AbsL(0xFF000000 | ram::picture_cells), 5);  // 000702 lea ($FFFF3010).l,a5
  op_lea(AbsL(0x0000E59C), 6);                // 000708 lea ($E59C).l,a6
  TR_JSR_L(0x00070E, at::dma_queue_transfer); // 00070E jsr dma_queue_transfer
  op_lea(AbsL(0xFF000000 | (ram::picture_cells + 0x18)), 5);  // 000714 lea ($FFFF3028).l,a5
  op_lea(AbsL(0x0000E61C), 6);                // 00071A lea ($E61C).l,a6
  TR_JSR_L(0x000720, at::dma_queue_transfer); // 000720 jsr dma_queue_transfer
  op_lea(AbsL(0xFF000000 | (ram::picture_cells + 0x30)), 5);  // 000726 lea ($FFFF3040).l,a5
  op_lea(AbsL(0x0000E69C), 6);                // 00072C lea ($E69C).l,a6
  TR_JSR_L(0x000732, at::dma_queue_transfer); // 000732 jsr dma_queue_transfer
  op_lea(AbsL(0xFF000000 | (ram::picture_cells + 0x48)), 5);  // 000738 lea ($FFFF3058).l,a5
  op_lea(AbsL(0x0000E71C), 6);                // 00073E lea ($E71C).l,a6
  TR_JSR_L(0x000744, at::dma_queue_transfer); // 000744 jsr dma_queue_transfer
  op_move_w(Imm(40), AbsL(ram::picture_ramp_offset));  // 00074A move.w #40,($FF3002).l
  op_move_w(Imm(240), AbsL(ram::picture_timer));       // 000752 move.w #240,($FF3000).l
  op_move_w(Imm(10), AbsL(ram::picture_ramp_delay));   // 00075A move.w #10,($FF3004).l
  TR_JSR_L(0x000762, at::snd_stop_music);     // 000762 jsr snd_stop_music
  op_addq_w(1, AbsW(ram::game_mode_step));    // 000768 addq.w #1,($FFB004).w
  TR_RTS();                                   // 00076C rts
}

// ---- Mode 0: screen sequence 1 ---------------------------------------------------------
VXM_ROUTINE(0x0007EA, mode_intro_sequence) {
  op_tst_w(AbsW(ram::game_mode_step));        // 0007EA tst.w ($FFB004).w
  if (br(CC_EQ)) {                            // ~0007EE bne.w step 1 or more
    op_move_w(Imm(0x06FE), Dn(7));            // 0007F6 move.w #$06FE,d7
    TR_JSR_L(0x0007FA, at::snd_request);      // 0007FA jsr snd_request
    op_move_w(AbsW(ram::vdp_mode2_shadow), AbsW(ram::saved_vdp_mode2));  // 000800 move.w ($FFFB36).w,($FFB04E).w
    op_bclr(Imm(3), AbsW(ram::vdp_mode2_low));  // 000806 bclr #3,($FFFB37).w: leave the 30-row mode
    op_move_w(AbsW(ram::vdp_mode2_shadow), AbsL(vdp::CONTROL));  // 00080C move.w ($FFFB36).w,($C00004).l
    op_move_w(Imm(1), AbsW(ram::screen_width_request));      // 000814 move.w #1,($FFB018).w
    op_move_w(Imm(0x9011), AbsL(vdp::CONTROL));  // 00081A move.w #$9011,($C00004).l: planes of 64 x 64 cells
    op_clr_w(AbsW(ram::scroll_geometry));     // 000822 clr.w ($FFB1D0).w
    TR_JSR_L(0x000826, at::raster_off);       // 000826 jsr raster_off
    TR_JSR_L(0x00082C, at::pal_screen_seq_init);  // 00082C jsr pal_screen_seq_init
    op_addq_w(1, AbsW(ram::game_mode_step));  // 000832 addq.w #1,($FFB004).w
    TR_RTS();                                 // 000836 rts
  }
  op_cmpi_w(1, AbsW(ram::game_mode_step));    // ~000838 cmpi.w #1,($FFB004).w
  if (br(CC_EQ)) {                            // ~00083E bne.s step 2
    bool start = op_btst(Imm(7), AbsW(ram::pad_pressed));  // ~00083A btst #7,($FFB071).w
    bra();                                    // ~00083E bne.s clear
    if (!start) {
      TR_JSR_L(0x000840, at::pal_screen_seq_step);  // 000840 jsr pal_screen_seq_step
      op_tst_w(AbsW(ram::mode_exit_request)); // 000846 tst.w ($FFB006).w
      if (br(CC_EQ)) TR_RTS();                // 00084A beq.s rts
    }
    op_bset(Imm(0), AbsW(ram::palette_dirty));   // 00084C bset #0,($FFB075).w
    op_lea(AbsW(ram::palette_buffer), 0);        // 000852 lea ($FFF680).w,a0
    op_moveq(31, 0);                             // 000856 moveq #31,d0
    do {
      op_clr_l(PostInc(0));                      // 000858 clr.l (a0)+: the whole palette black
    } while (op_dbf(0));                         // 00085A dbf d0,$000858
    op_addq_w(1, AbsW(ram::game_mode_step));     // 00085E addq.w #1,($FFB004).w
    TR_RTS();                                    // 000862 rts
  }
  op_move_w(AbsW(ram::saved_vdp_mode2), AbsW(ram::vdp_mode2_shadow));  // 000864 move.w ($FFB04E).w,($FFFB36).w
  op_move_w(AbsW(ram::vdp_mode2_shadow), AbsL(vdp::CONTROL));         // 00086A move.w ($FFFB36).w,($C00004).l
  op_move_w(Imm(1), AbsW(ram::game_mode));     // 000872 move.w #1,($FFB002).w
  TR_BRA(at::mode_restart_step);               // 000878 bra.w mode_restart_step
}

// ---- Mode 1: the title ----------------------------------------------------------------
VXM_ROUTINE(0x000884, mode_title) {
  op_move_w(AbsW(ram::game_mode_step), Dn(0));  // 000884 move.w ($FFB004).w,d0
  int step = 0;
  for (; step < 5; ++step) {
    if (step > 0) op_subq_w(1, Dn(0));          // 000888.. subq.w #1,d0 (after each test)
    if (br(CC_EQ)) break;                       // beq.s step n
  }
  switch (step) {
    case 0:
      op_bclr(Imm(6), AbsW(ram::vdp_mode2_low));  // ~0008A2 bclr #6,($FFFB37).w
      op_clr_w(AbsW(ram::demo_active));         // ~0008A8 clr.w ($FFB008).w
      op_move_w(Imm(1), AbsW(ram::screen_width_request));  // ~0008AC move.w #1,($FFB018).w
      TR_JSR_L(0x0008B4, at::util_clear_game_ram);  // 0008B4 jsr util_clear_game_ram
      op_clr_w(AbsW(ram::scene_state));             // 0008BA clr.w ($FFB168).w
      TR_JSR_L(0x0008BE, at::gfx_fill_plane_b_bottom);  // 0008BE jsr gfx_fill_plane_b_bottom
      op_lea(AbsW(ram::hscroll_window_source), 2);  // 0008C4 lea ($FFEC00).w,a2
      op_moveq(64, 0);                              // 0008C8 moveq #64,d0
      do {
        op_clr_l(PostInc(2));                       // 0008CA clr.l (a2)+
      } while (op_dbf(0));                          // 0008CC dbf d0,$0008CA
      op_addq_w(1, AbsW(ram::game_mode_step));      // 0008D0 addq.w #1,($FFB004).w
      TR_RTS();                                     // 0008D4 rts
    case 1: {
      TR_JSR_L(0x0008DE, at::scene_dispatch);       // 0008DE jsr scene_dispatch
      bool start = op_btst(Imm(7), AbsW(ram::pad_pressed));  // 0008E4 btst #7,($FFB071).w
      bra();                                        // 0008EA bne.s start
      if (!start) {
        op_tst_w(AbsW(ram::scene_done));            // ~0008EA tst.w ($FFB16E).w
        if (br(CC_EQ)) TR_RTS();                    // ~0008EC beq.s rts
        TR_JSR_L(0x0008EE, at::mode_menu_cursor_init);  // 0008EE jsr mode_menu_cursor_init
        op_addq_w(2, AbsW(ram::game_mode_step));    // 0008F4 addq.w #2,($FFB004).w
        TR_RTS();                                   // 0008F8 rts
      }
      // Start cuts the intro scene short and builds the menu screen itself.
      op_bclr(Imm(6), AbsW(ram::vdp_mode2_low));    // 0008FA bclr #6,($FFFB37).w
      op_clr_w(AbsW(ram::plane_b_y));               // 000900 clr.w ($FFB1BC).w
      op_clr_w(AbsW(ram::demo_active));             // 000904 clr.w ($FFB008).w
      op_move_w(Imm(1), AbsW(ram::screen_width_request));  // 000908 move.w #1,($FFB018).w
      TR_JSR_L(0x00090E, at::util_clear_game_ram);  // 00090E jsr util_clear_game_ram
      TR_JSR_L(0x000914, at::mode_menu_screen_setup);  // 000914 jsr mode_menu_screen_setup
      op_addq_w(1, AbsW(ram::game_mode_step));      // 00091A addq.w #1,($FFB004).w
      TR_RTS();                                     // 00091E rts
    }
    case 2:
      TR_JSR_L(0x000920, at::scene_load_palettes);  // 000920 jsr scene_load_palettes
      op_addq_w(1, AbsW(ram::game_mode_step));      // 000926 addq.w #1,($FFB004).w
      TR_RTS();                                     // 00092A rts
    case 3:
      TR_BRA(at::mode_menu_cursor_init);            // beq.s mode_menu_cursor_init
    case 4:
      TR_BRA(at::mode_title_menu);                  // beq.s mode_title_menu
    default:
      TR_BRA(at::mode_title_confirm);               // bra.w mode_title_confirm
  }
}

VXM_ROUTINE(0x00096A, mode_title_menu) {
  op_bset(Imm(6), AbsW(ram::vdp_mode2_low));        // 00096A bset #6,($FFFB37).w
  TR_JSR_L(0x000970, at::scene_load_palettes);      // 000970 jsr scene_load_palettes
  bool start = op_btst(Imm(7), AbsW(ram::pad_pressed));  // 000976 btst #7,($FFB071).w
  bra();                                            // 00097C bne.s start
  if (start) {
    op_move_w(Imm(0x0269), Dn(7));                  // 0009CE move.w #$0269,d7
    TR_JSR_L(0x0009D2, at::snd_request);            // 0009D2 jsr snd_request
    op_move_w(Imm(64), AbsW(ram::screen_timer));    // 0009D8 move.w #64,($FFB00E).w
    op_addq_w(1, AbsW(ram::game_mode_step));        // 0009DE addq.w #1,($FFB004).w
    TR_RTS();                                       // 0009E2 rts
  }
  op_subq_w(1, AbsW(ram::screen_timer));            // 00097E subq.w #1,($FFB00E).w
  if (br(CC_MI)) {                                  // 000982 bmi.s timed out
    // Timed out: the demo follows.
    op_move_w(Imm(2), AbsW(ram::game_mode));        // ~0009C4 move.w #2,($FFB002).w
    TR_BRA(at::mode_restart_step);                  // ~0009CA bra.w mode_restart_step
  }
  TR_JSR_W(0x000986, at::mode_menu_cursor_place);   // 000986 jsr mode_menu_cursor_place
  if (op_btst(Imm(1), AbsW(ram::pad_pressed))) {    // 00098A btst #1,($FFB071).w
    bra();                                          // 000990 bne.s down
    op_addq_w(1, AbsW(ram::menu_index));            // ~0009A6 addq.w #1,($FFB010).w
    op_cmpi_w(1, AbsW(ram::menu_index));            // ~0009AA cmpi.w #1,($FFB010).w
    if (br(CC_GT)) op_clr_w(AbsW(ram::menu_index)); // ~0009B0 ble.s / clr.w ($FFB010).w
  } else {
    bra();                                          // 000990 bne.s down (not taken)
    bool up = op_btst(Imm(0), AbsW(ram::pad_pressed));  // 000992 btst #0,($FFB071).w
    bra();                                          // 000998 bne.s up
    if (!up) TR_RTS();                              // 00099A rts
    op_subq_w(1, AbsW(ram::menu_index));            // ~00099C subq.w #1,($FFB010).w
    if (br(CC_MI)) op_move_w(Imm(1), AbsW(ram::menu_index));  // ~0009A0 bpl.s / move.w #1,($FFB010).w
  }
  op_move_w(Imm(0x000A), Dn(7));                    // 0009B8 move.w #$000A,d7
  TR_JSR_L(0x0009BC, at::snd_request);              // 0009BC jsr snd_request
  TR_RTS();                                         // 0009C2 rts
}

VXM_ROUTINE(0x0009E4, mode_title_confirm) {
  // The chosen item blinks: four frames shown, four erased.
  op_move_w(AbsW(ram::screen_timer), Dn(6));        // 0009E4 move.w ($FFB00E).w,d6
  op_andi_w(4, Dn(6));                              // 0009E8 andi.w #4,d6
  op_lsr_w(2, 6);                                   // 0009EC lsr.w #2,d6
  op_move_w(AbsW(ram::menu_index), Dn(0));          // 0009EE move.w ($FFB010).w,d0
  op_add_w(Dn(0), Dn(0));                           // 0009F2 add.w d0,d0
  op_lea(AbsW(0x001702), 0);                        // 0009F4 lea ($1702).w,a0
  op_move_w(Idx(0, tr_ext(0, false, 0)), Dn(7));    // 0009F8 move.w (a0,d0.w),d7
  TR_JSR_L(0x0009FE, at::gfx_draw_text);            // 0009FE jsr gfx_draw_text
  op_subq_w(1, AbsW(ram::screen_timer));            // 000A04 subq.w #1,($FFB00E).w
  if (br(CC_NE)) TR_RTS();                          // 000A08 bne.s rts
  op_cmpi_w(1, AbsW(ram::menu_index));              // 000A0A cmpi.w #1,($FFB010).w
  bool options = br(CC_EQ);                         // 000A10 beq.s options
  op_move_w(Imm(options ? 5 : 3), AbsW(ram::game_mode));  // 000A12 / 000A1A move.w #3 or #5,($FFB002).w
  TR_BRA(at::mode_restart_step);                    // bra.w mode_restart_step
}

// ---- Shared tails -------------------------------------------------------------------------
VXM_ROUTINE(0x000A3E, mode_demo_start) {
  op_moveq(6, 0);                    // 000A3E moveq #6,d0
  TR_BRA(at::mode_switch);           // 000A40 bra.s mode_switch
}

VXM_ROUTINE(0x000A7E, mode_switch_to_picture) {
  op_moveq(8, 0);                    // 000A7E moveq #8,d0
  TR_TAIL(at::mode_switch, 0);       // falls into mode_switch
}

VXM_ROUTINE(0x000A80, mode_switch) {
  op_move_w(Dn(0), AbsW(ram::game_mode));    // 000A80 move.w d0,($FFB002).w
  op_clr_w(AbsW(ram::game_mode_step));       // 000A84 clr.w ($FFB004).w
  op_clr_w(AbsW(ram::mode_exit_request));    // 000A88 clr.w ($FFB006).w
  TR_RTS();                                  // 000A8C rts
}

VXM_ROUTINE(0x000AD0, mode_advance) {
  op_addq_w(1, AbsW(ram::game_mode));        // 000AD0 addq.w #1,($FFB002).w
  TR_TAIL(at::mode_restart_step, 0);         // falls into mode_restart_step
}

VXM_ROUTINE(0x000AD4, mode_restart_step) {
  op_clr_w(AbsW(ram::game_mode_step));       // 000AD4 clr.w ($FFB004).w
  op_clr_w(AbsW(ram::mode_exit_request));    // 000AD8 clr.w ($FFB006).w
  TR_RTS();                                  // 000ADC rts
}

// ---- Modes 4, 5 and 7 ----------------------------------------------------------------------
VXM_ROUTINE(0x000ADE, mode_play) {
  TR_JSR_L(0x000ADE, at::mode_step_dispatch);  // 000ADE jsr mode_step_dispatch
  op_tst_w(AbsW(ram::mode_exit_request));      // 000AE4 tst.w ($FFB006).w
  if (br(CC_EQ)) TR_RTS();                     // 000AE8 beq.s rts
  TR_BRA(at::mode_switch_to_picture);          // 000AEA bra.s mode_switch_to_picture
}

VXM_ROUTINE(0x000AEE, mode_options) {
  TR_JSR_L(0x000AEE, at::options_screen);      // 000AEE jsr options_screen
  op_moveq(1, 0);                              // 000AF4 moveq #1,d0
  op_tst_w(AbsW(ram::mode_exit_request));      // 000AF6 tst.w ($FFB006).w
  if (br(CC_EQ)) TR_RTS();                     // 000AFA beq.s rts
  TR_BRA(at::mode_switch);                     // 000AFC bra.s mode_switch: the title
}

VXM_ROUTINE(0x000B8C, mode_demo_play) {
  TR_JSR_L(0x000B8C, at::mode_step_dispatch);  // 000B8C jsr mode_step_dispatch
  op_tst_w(AbsW(ram::mode_exit_request));      // 000B92 tst.w ($FFB006).w
  if (br(CC_EQ)) TR_RTS();                     // 000B96 beq.s rts
  op_cmpi_w(1, AbsW(ram::demo_end_request));   // 000B98 cmpi.w #1,($FFB01C).w
  if (br(CC_EQ)) TR_BRA(at::mode_switch_to_picture);  // 000B9E beq.w: recorded input ran out
  op_moveq(1, 0);                              // 000BA2 moveq #1,d0
  TR_BRA(at::mode_switch);                     // 000BA4 bra.w mode_switch: the title
}
