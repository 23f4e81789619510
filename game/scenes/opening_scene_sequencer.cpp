// The opening scene: a state machine stepped once per frame by the opening
// mode handler. Its states set the screen up, fade a flat colour up and
// down, start palette scripts, slide two picture bands home while their
// sprites leave, load one more art set, move the scene sprite off both sides
// and drop it into place, then draw three texts and raise scene_done. Every
// wait is a frame count in scene_timer; the table at SCENE_STATE_TABLE gives
// the order of the states.
#include "game/common/game_common.h"

namespace {

constexpr uint32_t RAM_BUFFER = ram::work_buffer;
constexpr uint32_t SPRITE = ram::set_piece_slot_3;       // the scene sprite, slot 3
constexpr uint32_t BAND_A_SPRITE = ram::rally_arm_left;  // slot 18
constexpr uint32_t BAND_B_SPRITE = ram::bgbody_hitbox_slot;  // slot 19, the band B sprite here
constexpr uint16_t WHITE = 0x0EEE;
constexpr uint16_t ONE_LEVEL = 0x0222;
constexpr uint16_t BAND_FRAME = 797;

}  // namespace

VXM_ROUTINE(0x02F37C, scene_dispatch) {
  op_move_w(AbsW(ram::scene_state), Dn(0));            // 02F37C move.w ($B168).w,d0
  op_add_w(Dn(0), Dn(0));                              // 02F380 add.w d0,d0
  op_move_w(PcTable(rom::SCENE_STATE_TABLE, 0), Dn(0));  // 02F382 move.w $02F38A(pc,d0.w),d0
  const uint32_t target = rom::SCENE_STATE_TABLE + tr_sx16(tr_d(0));
  TR_JMP_COMPUTED(target, tr_cyc_jmp(EA_PCD8X));       // 02F386 jmp $02F38A(pc,d0.w)
}

VXM_ROUTINE(0x02F3BE, scene_request_sound) {
  op_move_w(Imm(0x0269), Dn(7));                       // 02F3BE move.w #$0269,d7
  TR_JSR_L(0x02F3C2, at::snd_request);                 // 02F3C2 jsr snd_request
  op_addq_w(1, AbsW(ram::scene_state));                // 02F3C8 addq.w #1,($B168).w
  TR_RTS();                                            // 02F3CC rts
}

VXM_ROUTINE(0x02F3CE, scene_setup) {
  TR_JSR_L(0x02F3CE, at::pal_clear_buffer);            // 02F3CE jsr pal_clear_buffer
  TR_JSR_L(0x02F3D4, at::pal_upload);                  // 02F3D4 jsr pal_upload
  TR_JSR_L(0x02F3DA, at::util_clear_objects);          // 02F3DA jsr util_clear_objects
  TR_JSR_L(0x02F3E0, at::pal_clear_scripts);           // 02F3E0 jsr pal_clear_scripts
  TR_JSR_L(0x02F3E6, at::snd_stop_music);              // 02F3E6 jsr snd_stop_music
  TR_JSR_L(0x02F3EC, at::cam_reset);                   // 02F3EC jsr cam_reset
  op_move_w(Imm(0x8C81), AbsL(vdp::CONTROL));          // 02F3F2 move.w #$8C81,($C00004).l
  op_move_w(Imm(2), AbsW(ram::screen_width_request));  // 02F3FA move.w #2,($B018).w
  op_move_w(Imm(1), AbsW(ram::scroll_geometry));       // 02F400 move.w #1,($B1D0).w
  TR_JSR_L(0x02F406, at::scroll_set_geometry);         // 02F406 jsr scroll_set_geometry
  TR_JSR_L(0x02F40C, at::gfx_dma_clear_plane_a);       // 02F40C jsr gfx_dma_clear_plane_a
  op_lea(AbsL(RAM_BUFFER), 6);                       // 02F412 lea ($FF0000).l,a6
  op_lea(AbsL(rom::SCENE_TILES_A), 5);         // 02F418 lea ($0C8BCC).l,a5
  op_lea(AbsW(0x0000), 4);                      // 02F41E lea ($0000).w,a4
  TR_JSR_L(0x02F422, at::decomp_to_vram);       // 02F422 jsr decomp_to_vram
  op_lea(AbsL(RAM_BUFFER), 6);                       // 02F428 lea ($FF0000).l,a6
  op_lea(AbsL(rom::TALLY_ART_A), 5);           // 02F42E lea ($053DD6).l,a5
  op_lea(AbsW(0x2000), 4);                      // 02F434 lea ($2000).w,a4
  TR_JSR_L(0x02F438, at::decomp_to_vram);       // 02F438 jsr decomp_to_vram
  op_lea(AbsL(RAM_BUFFER), 6);                       // 02F43E lea ($FF0000).l,a6
  op_lea(AbsL(rom::TALLY_ART_B), 5);           // 02F444 lea ($055600).l,a5
  op_lea(AbsW(0x4000), 4);                      // 02F44A lea ($4000).w,a4
  TR_JSR_L(0x02F44E, at::decomp_to_vram);       // 02F44E jsr decomp_to_vram
  op_lea(AbsL(RAM_BUFFER), 6);                       // 02F454 lea ($FF0000).l,a6
  op_lea(AbsL(rom::SCENE_TILES_D), 5);         // 02F45A lea ($0569A4).l,a5
  op_lea(AbsW(0x6000), 4);                      // 02F460 lea ($6000).w,a4
  TR_JSR_L(0x02F464, at::decomp_to_vram);       // 02F464 jsr decomp_to_vram
  op_addq_w(1, AbsW(ram::scene_state));                // 02F46A addq.w #1,($B168).w
  TR_RTS();                                            // 02F46E rts
}

VXM_ROUTINE(0x02F470, scene_show_sprite) {
  TR_JSR_L(0x02F470, at::scene_load_palettes);         // 02F470 jsr scene_load_palettes
  op_lea(AbsW(SPRITE), 1);                             // 02F476 lea ($C180).w,a1
  TR_JSR_L(0x02F47A, at::obj_clear_slot_a1);           // 02F47A jsr obj_clear_slot_a1
  op_move_w(Imm(1), Ind(1));                           // 02F480 move.w #1,(a1)
  op_move_w(Imm(400), Fld(1, obj::x));                 // 02F484 move.w #400,6(a1)
  op_move_w(Imm(128), Fld(1, obj::y));                 // 02F48A move.w #128,10(a1)
  TR_TAIL(at::scene_setup_plane_b, 0);                 // falls into scene_setup_plane_b
}

VXM_ROUTINE(0x02F490, scene_setup_plane_b) {
  op_move_l(Imm(rom::SCENE_ANIM_ENTER), Fld(1, obj::anim_script));  // 02F490 move.l #$02F720,34(a1)
  op_bset(Imm(0), Fld(1, obj::flags));                 // 02F498 bset #0,39(a1)
  op_lea(AbsL(0x00E000), 4);                           // 02F49E lea ($0000E000).l,a4
  op_lea(AbsL(rom::TALLY_ART_C), 5);                   // 02F4A4 lea ($053ACE).l,a5
  op_lea(AbsL(RAM_BUFFER), 6);                         // 02F4AA lea ($FF0000).l,a6
  TR_JSR_L(0x02F4B0, at::decomp_to_vram);              // 02F4B0 jsr decomp_to_vram
  op_move_w(Imm(0xFFE0), AbsW(ram::plane_b_y));        // 02F4B6 move.w #$FFE0,($B1BC).w
  op_clr_w(AbsW(ram::scene_timer));                    // 02F4BC clr.w ($B16C).w
  op_clr_w(AbsW(ram::scene_done));                     // 02F4C0 clr.w ($B16E).w
  TR_BSR_W(0x02F4C4, at::scene_setup_bands);           // 02F4C4 bsr.w scene_setup_bands
  op_addq_w(1, AbsW(ram::scene_state));                // 02F4C8 addq.w #1,($B168).w
  TR_RTS();                                            // 02F4CC rts
}

VXM_ROUTINE(0x02F4CE, scene_load_palettes) {
  op_lea(AbsL(rom::FIGURE_FLASH_PALETTE), 3);          // 02F4CE lea ($06123A).l,a3
  op_lea(AbsL(ram::palette_buffer), 2);                // 02F4D4 lea ($FFF680).l,a2
  TR_JSR_L(0x02F4DA, at::pal_load_line);               // 02F4DA jsr pal_load_line
  op_lea(AbsL(rom::SCENE_PALETTE_LINE1), 3);           // 02F4E0 lea ($057D36).l,a3
  op_lea(AbsL(ram::palette_line_1), 2);                // 02F4E6 lea ($FFF6A0).l,a2
  TR_JSR_L(0x02F4EC, at::pal_load_line);               // 02F4EC jsr pal_load_line
  op_lea(AbsL(rom::SCENE_PALETTE_LINE2), 3);           // 02F4F2 lea ($057D56).l,a3
  op_lea(AbsL(ram::palette_line_2), 2);                // 02F4F8 lea ($FFF6C0).l,a2
  TR_JSR_L(0x02F4FE, at::pal_load_line);               // 02F4FE jsr pal_load_line
  TR_JSR_L(0x02F504, at::pal_upload);                  // 02F504 jsr pal_upload
  op_lea(AbsL(rom::SCENE_PALETTE_SCRIPT_TWO), 1);      // 02F50A lea ($02F606).l,a1
  TR_JMP_L(at::pal_start_script);                      // 02F510 jmp pal_start_script
}

// The flat-colour fades hold their end colour until scene_timer runs out.
VXM_ROUTINE(0x02F516, scene_fade_up) {
  op_subq_w(1, AbsW(ram::scene_timer));                // 02F516 subq.w #1,($B16C).w
  if (br(CC_MI)) {                                     // 02F51A bmi.s $02F532
    op_addq_w(1, AbsW(ram::scene_state));              // 02F532 addq.w #1,($B168).w
    TR_RTS();                                          // 02F536 rts
  }
  op_cmpi_w(WHITE, AbsW(ram::palette_buffer));         // 02F51C cmpi.w #$0EEE,($F680).w
  if (br(CC_EQ)) TR_RTS();                             // 02F522 beq.s $02F530 / 02F530 rts
  op_move_w(AbsW(ram::palette_buffer), Dn(7));         // 02F524 move.w ($F680).w,d7
  op_addi_w(ONE_LEVEL, Dn(7));                         // 02F528 addi.w #$0222,d7
  TR_BRA(at::scene_set_flat_colour);                   // 02F52C bra.w scene_set_flat_colour
}

VXM_ROUTINE(0x02F538, scene_fade_down) {
  op_subq_w(1, AbsW(ram::scene_timer));                // 02F538 subq.w #1,($B16C).w
  if (br(CC_MI)) {                                     // 02F53C bmi.s $02F552
    op_move_w(Imm(32), AbsW(ram::scene_timer));        // 02F552 move.w #32,($B16C).w
    op_addq_w(1, AbsW(ram::scene_state));              // 02F558 addq.w #1,($B168).w
    TR_RTS();                                          // 02F55C rts
  }
  op_tst_w(AbsW(ram::palette_buffer));                 // 02F53E tst.w ($F680).w
  if (br(CC_EQ)) TR_RTS();                             // 02F542 beq.s $02F550 / 02F550 rts
  op_move_w(AbsW(ram::palette_buffer), Dn(7));         // 02F544 move.w ($F680).w,d7
  op_subi_w(ONE_LEVEL, Dn(7));                         // 02F548 subi.w #$0222,d7
  TR_BRA(at::scene_set_flat_colour);                   // 02F54C bra.w scene_set_flat_colour
}

VXM_ROUTINE(0x02F55E, scene_start_script_one) {
  op_addq_w(1, AbsW(ram::scene_state));                // 02F55E addq.w #1,($B168).w
  op_lea(AbsL(rom::SCENE_PALETTE_SCRIPT_ONE), 1);      // 02F562 lea ($02F5FA).l,a1
  TR_JMP_L(at::pal_start_script);                      // 02F568 jmp pal_start_script
}

VXM_ROUTINE(0x02F56E, scene_wait_start_script_three) {
  op_subq_w(1, AbsW(ram::scene_timer));                // 02F56E subq.w #1,($B16C).w
  if (br(CC_PL)) TR_TAIL(at::scene_state_return, 0);   // 02F572 bpl.w scene_state_return
  op_move_w(Imm(1), AbsW(ram::scene_timer));           // 02F576 move.w #1,($B16C).w
  op_addq_w(1, AbsW(ram::scene_state));                // 02F57C addq.w #1,($B168).w
  op_lea(AbsL(rom::SCENE_PALETTE_SCRIPT_THREE), 1);    // 02F580 lea ($02F612).l,a1
  TR_JSR_L(0x02F586, at::pal_start_script);            // 02F586 jsr pal_start_script
  TR_RTS();                                            // 02F58C rts
}

VXM_ROUTINE(0x02F58E, scene_start_script_two) {
  op_addq_w(1, AbsW(ram::scene_state));                // 02F58E addq.w #1,($B168).w
  op_lea(AbsL(rom::SCENE_PALETTE_SCRIPT_TWO), 1);      // 02F592 lea ($02F606).l,a1
  TR_JMP_L(at::pal_start_script);                      // 02F598 jmp pal_start_script
}

VXM_ROUTINE(0x02F59E, scene_wait_line2) {
  op_subq_w(1, AbsW(ram::scene_timer));                // 02F59E subq.w #1,($B16C).w
  if (br(CC_PL)) TR_TAIL(at::scene_state_return, 0);   // 02F5A2 bpl.s scene_state_return
  op_move_w(Imm(0x0483), Dn(7));                       // 02F5A4 move.w #$0483,d7
  TR_JSR_L(0x02F5A8, at::snd_request);                 // 02F5A8 jsr snd_request
  op_bset(Imm(0), AbsW(ram::palette_dirty));           // 02F5AE bset #0,($B075).w
  op_lea(AbsL(rom::SCENE_PALETTE_LINE2_FLASH), 2);     // 02F5B4 lea ($057DD6).l,a2
  op_lea(AbsW(ram::palette_line_2), 3);                // 02F5BA lea ($F6C0).w,a3
  for (uint32_t i = 0; i < 8; ++i)                     // 02F5BE-02F5CC
    op_move_l(PostInc(2), PostInc(3));                 //   move.l (a2)+,(a3)+ (eight times)
  op_move_w(Imm(8), AbsW(ram::scene_timer));           // 02F5CE move.w #8,($B16C).w
  op_addq_w(1, AbsW(ram::scene_state));                // 02F5D4 addq.w #1,($B168).w
  TR_RTS();                                            // 02F5D8 rts
}

VXM_ROUTINE(0x02F5DA, scene_state_return) {
  TR_RTS();                                            // 02F5DA rts
}

VXM_ROUTINE(0x02F5DC, scene_set_flat_colour) {
  op_move_w(Dn(7), AbsW(ram::palette_buffer));         // 02F5DC move.w d7,($F680).w
  op_lea(AbsW(ram::palette_line_3), 0);                // 02F5E0 lea ($F6E0).w,a0
  op_moveq(15, 0);                                     // 02F5E4 moveq #15,d0
  do {
    op_move_w(Dn(0), Dn(1));                           // 02F5E6 move.w d0,d1
    op_add_w(Dn(1), Dn(1));                            // 02F5E8 add.w d1,d1
    op_move_w(Dn(7), Idx(0, tr_ext(1, false, 0)));     // 02F5EA move.w d7,0(a0,d1.w)
  } while (op_dbf(0));                                 // 02F5EE dbf d0,$02F5E6
  op_move_b(Imm(1), AbsW(ram::palette_dirty));         // 02F5F2 move.b #1,($B075).w
  TR_RTS();                                            // 02F5F8 rts
}

VXM_ROUTINE(0x02F61E, scene_setup_bands) {
  op_move_w(Imm(20), AbsW(ram::scroll_mode));          // 02F61E move.w #20,($B3B8).w
  op_lea(AbsW(BAND_A_SPRITE), 2);                      // 02F624 lea ($C900).w,a2
  TR_JSR_L(0x02F628, at::obj_clear_slot_a2);           // 02F628 jsr obj_clear_slot_a2
  op_move_w(Imm(1), Ind(2));                           // 02F62E move.w #1,(a2)
  op_move_w(Imm(32), Fld(2, obj::x));                  // 02F632 move.w #32,6(a2)
  op_move_w(Imm(96), Fld(2, obj::y));                  // 02F638 move.w #96,10(a2)
  op_move_w(Imm(BAND_FRAME), Fld(2, obj::frame));      // 02F63E move.w #797,22(a2)
  op_bset(Imm(0), Fld(2, obj::flags));                 // 02F644 bset #0,39(a2)
  op_lea(AbsW(ram::scene_band_a_hscroll), 4);          // 02F64A lea ($EC08).w,a4
  op_move_w(Imm(296), Dn(2));                          // 02F64E move.w #296,d2
  TR_BSR_S(0x02F652, at::scene_fill_band);             // 02F652 bsr.s scene_fill_band
  op_lea(AbsW(BAND_B_SPRITE), 2);                      // 02F654 lea ($C980).w,a2
  TR_JSR_L(0x02F658, at::obj_clear_slot_a2);           // 02F658 jsr obj_clear_slot_a2
  op_move_w(Imm(1), Ind(2));                           // 02F65E move.w #1,(a2)
  op_move_w(Imm(288), Fld(2, obj::x));                 // 02F662 move.w #288,6(a2)
  op_move_w(Imm(160), Fld(2, obj::y));                 // 02F668 move.w #160,10(a2)
  op_move_w(Imm(BAND_FRAME), Fld(2, obj::frame));      // 02F66E move.w #797,22(a2)
  op_bset(Imm(0), Fld(2, obj::flags));                 // 02F674 bset #0,39(a2)
  op_lea(AbsW(ram::scene_band_b_hscroll), 4);          // 02F67A lea ($EC18).w,a4
  op_move_w(Imm(0xFEF0), Dn(2));                       // 02F67E move.w #$FEF0,d2
  TR_BRA(at::scene_fill_band);                         // 02F682 bra.w scene_fill_band
}

VXM_ROUTINE(0x02F686, scene_fill_band) {
  op_move_w(Imm(7), Dn(0));                            // 02F686 move.w #7,d0
  do {
    op_move_w(Dn(0), Dn(1));                           // 02F68A move.w d0,d1
    op_add_w(Dn(1), Dn(1));                            // 02F68C add.w d1,d1
    op_move_w(Dn(2), Idx(4, tr_ext(1, false, 0)));     // 02F68E move.w d2,0(a4,d1.w)
  } while (op_dbf(0));                                 // 02F692 dbf d0,$02F68A
  TR_RTS();                                            // 02F696 rts
}

VXM_ROUTINE(0x02F698, scene_band_a_start) {
  op_addq_w(1, AbsW(ram::scene_state));                // 02F698 addq.w #1,($B168).w
  op_lea(AbsW(BAND_A_SPRITE), 2);                      // 02F69C lea ($C900).w,a2
  op_lea(AbsW(ram::scene_band_a_hscroll), 4);          // 02F6A0 lea ($EC08).w,a4
  op_move_w(Imm(0xFFF8), Dn(2));                       // 02F6A4 move.w #-8,d2
  TR_BRA(at::scene_band_step);                         // 02F6A8 bra.s scene_band_step
}

VXM_ROUTINE(0x02F6AA, scene_band_a_slide) {
  op_lea(AbsW(BAND_A_SPRITE), 2);                      // 02F6AA lea ($C900).w,a2
  op_lea(AbsW(ram::scene_band_a_hscroll), 4);          // 02F6AE lea ($EC08).w,a4
  op_move_w(Imm(0xFFE0), Dn(2));                       // 02F6B2 move.w #-32,d2
  TR_BRA(at::scene_band_step);                         // 02F6B6 bra.s scene_band_step
}

VXM_ROUTINE(0x02F6B8, scene_band_b_start) {
  op_addq_w(1, AbsW(ram::scene_state));                // 02F6B8 addq.w #1,($B168).w
  op_lea(AbsW(BAND_B_SPRITE), 2);                      // 02F6BC lea ($C980).w,a2
  op_lea(AbsW(ram::scene_band_b_hscroll), 4);          // 02F6C0 lea ($EC18).w,a4
  op_move_w(Imm(16), Dn(2));                           // 02F6C4 move.w #16,d2
  TR_BRA(at::scene_band_step);                         // 02F6C8 bra.s scene_band_step
}

VXM_ROUTINE(0x02F6CA, scene_band_b_slide) {
  op_lea(AbsW(BAND_B_SPRITE), 2);                      // 02F6CA lea ($C980).w,a2
  op_lea(AbsW(ram::scene_band_b_hscroll), 4);          // 02F6CE lea ($EC18).w,a4
  op_move_w(Imm(32), Dn(2));                           // 02F6D2 move.w #32,d2
  TR_TAIL(at::scene_band_step, 0);                     // falls into scene_band_step
}

VXM_ROUTINE(0x02F6D6, scene_band_step) {
  op_move_w(Imm(7), Dn(0));                            // 02F6D6 move.w #7,d0
  do {
    op_move_w(Dn(0), Dn(1));                           // 02F6DA move.w d0,d1
    op_add_w(Dn(1), Dn(1));                            // 02F6DC add.w d1,d1
    op_add_w(Dn(2), Idx(4, tr_ext(1, false, 0)));      // 02F6DE add.w d2,0(a4,d1.w)
  } while (op_dbf(0));                                 // 02F6E2 dbf d0,$02F6DA
  op_add_w(Dn(2), Fld(2, obj::x));                     // 02F6E6 add.w d2,6(a2)
  op_tst_w(Ind(4));                                    // 02F6EA tst.w (a4)
  if (br(CC_NE)) TR_RTS();                             // 02F6EC bne.s $02F6F8 / 02F6F8 rts
  op_addq_w(1, AbsW(ram::scene_state));                // 02F6EE addq.w #1,($B168).w
  op_move_w(Imm(32), AbsW(ram::scene_timer));          // 02F6F2 move.w #32,($B16C).w
  TR_RTS();                                            // 02F6F8 rts
}

VXM_ROUTINE(0x02F74A, scene_start_art) {
  op_addq_w(1, AbsW(ram::scene_state));                // 02F74A addq.w #1,($B168).w
  op_lea(AbsL(rom::SCENE_ART_SET), 0);                 // 02F74E lea ($02F75A).l,a0
  TR_JMP_L(at::decomp_art_begin);                      // 02F754 jmp decomp_art_begin
}

VXM_ROUTINE(0x02F764, scene_art_wait) {
  TR_JSR_L(0x02F764, at::decomp_art_step);             // 02F764 jsr decomp_art_step
  op_tst_w(AbsW(ram::art_queue));                      // 02F76A tst.w ($B37E).w
  if (br(CC_PL)) TR_RTS();                             // 02F76E bpl.s $02F77A / 02F77A rts
  op_move_w(Imm(32), AbsW(ram::scene_timer));          // 02F770 move.w #32,($B16C).w
  op_addq_w(1, AbsW(ram::scene_state));                // 02F776 addq.w #1,($B168).w
  TR_RTS();                                            // 02F77A rts
}

VXM_ROUTINE(0x02F77C, scene_sprite_move_left) {
  op_bset(Imm(6), AbsW(ram::vdp_mode2_low));           // 02F77C bset #6,($FB37).w
  op_lea(AbsW(SPRITE), 1);                             // 02F782 lea ($C180).w,a1
  op_subi_l(0x110000, Fld(1, obj::x));                 // 02F786 subi.l #$110000,6(a1)
  op_cmpi_w(0xFFC8, Fld(1, obj::x));                   // 02F78E cmpi.w #-56,6(a1)
  if (br(CC_GE)) TR_RTS();                             // 02F794 bge.s $02F7AC / 02F7AC rts
  op_move_w(Imm(160), Fld(1, obj::y));                 // 02F796 move.w #160,10(a1)
  op_move_b(Imm(1), Fld(1, obj::facing));              // 02F79C move.b #1,26(a1)
  op_move_b(Imm(1), Fld(1, obj::hidden));              // 02F7A2 move.b #1,28(a1)
  op_addq_w(1, AbsW(ram::scene_state));                // 02F7A8 addq.w #1,($B168).w
  TR_RTS();                                            // 02F7AC rts
}

VXM_ROUTINE(0x02F7AE, scene_sprite_move_right) {
  op_lea(AbsW(SPRITE), 1);                             // 02F7AE lea ($C180).w,a1
  op_clr_b(Fld(1, obj::hidden));                       // 02F7B2 clr.b 28(a1)
  op_addi_l(0x100000, Fld(1, obj::x));                 // 02F7B6 addi.l #$100000,6(a1)
  op_cmpi_w(400, Fld(1, obj::x));                      // 02F7BE cmpi.w #400,6(a1)
  if (br(CC_LT)) TR_RTS();                             // 02F7C4 blt.s $02F7EC / 02F7EC rts
  op_move_b(Imm(1), Fld(1, obj::hidden));              // 02F7C6 move.b #1,28(a1)
  op_move_w(Imm(224), Fld(1, obj::x));                 // 02F7CC move.w #224,6(a1)
  op_move_w(Imm(0), Fld(1, obj::y));                   // 02F7D2 move.w #0,10(a1)
  op_clr_l(Fld(1, obj::anim_timer));                   // 02F7D8 clr.l 30(a1)
  op_clr_b(Fld(1, obj::facing));                       // 02F7DC clr.b 26(a1)
  op_move_l(Imm(rom::SCENE_ANIM_DROP), Fld(1, obj::anim_script));  // 02F7E0 move.l #$02F746,34(a1)
  op_addq_w(1, AbsW(ram::scene_state));                // 02F7E8 addq.w #1,($B168).w
  TR_RTS();                                            // 02F7EC rts
}

VXM_ROUTINE(0x02F7EE, scene_plane_b_settle) {
  op_addq_w(2, AbsW(ram::plane_b_y));                  // 02F7EE addq.w #2,($B1BC).w
  if (!br(CC_NE)) {                                    // 02F7F2 bne.s $02F7FE
    op_addq_w(1, AbsW(ram::scene_state));              // 02F7F4 addq.w #1,($B168).w
    op_move_w(Imm(16), AbsW(ram::scene_timer));        // 02F7F8 move.w #16,($B16C).w
  }
  op_lea(AbsW(SPRITE), 1);                             // 02F7FE lea ($C180).w,a1
  op_cmpi_w(192, Fld(1, obj::y));                      // 02F802 cmpi.w #192,10(a1)
  if (br(CC_EQ)) TR_RTS();                             // 02F808 beq.s $02F814 / 02F814 rts
  op_addi_w(16, Fld(1, obj::y));                       // 02F80A addi.w #16,10(a1)
  op_clr_b(Fld(1, obj::hidden));                       // 02F810 clr.b 28(a1)
  TR_RTS();                                            // 02F814 rts
}

VXM_ROUTINE(0x02F816, scene_wait_timer) {
  op_subq_w(1, AbsW(ram::scene_timer));                // 02F816 subq.w #1,($B16C).w
  if (br(CC_NE)) TR_RTS();                             // 02F81A bne.s $02F820 / 02F820 rts
  op_addq_w(1, AbsW(ram::scene_state));                // 02F81C addq.w #1,($B168).w
  TR_RTS();                                            // 02F820 rts
}

VXM_ROUTINE(0x02F822, scene_sprite_land) {
  op_lea(AbsW(SPRITE), 1);                             // 02F822 lea ($C180).w,a1
  op_move_w(Imm(224), Fld(1, obj::x));                 // 02F826 move.w #224,6(a1)
  op_move_w(Imm(192), Fld(1, obj::y));                 // 02F82C move.w #192,10(a1)
  op_clr_l(Fld(1, obj::anim_timer));                   // 02F832 clr.l 30(a1)
  op_clr_b(Fld(1, obj::facing));                       // 02F836 clr.b 26(a1)
  op_move_l(Imm(rom::SCENE_ANIM_LAND), Fld(1, obj::anim_script));  // 02F83A move.l #$02F736,34(a1)
  op_move_w(Imm(16), AbsW(ram::scene_timer));          // 02F842 move.w #16,($B16C).w
  op_addq_w(1, AbsW(ram::scene_state));                // 02F848 addq.w #1,($B168).w
  TR_RTS();                                            // 02F84C rts
}

VXM_ROUTINE(0x02F84E, scene_sprite_final_anim) {
  op_subq_w(1, AbsW(ram::scene_timer));                // 02F84E subq.w #1,($B16C).w
  if (br(CC_PL)) TR_RTS();                             // 02F852 bpl.s $02F864 / 02F864 rts
  op_lea(AbsW(SPRITE), 1);                             // 02F854 lea ($C180).w,a1
  op_move_l(Imm(rom::SCENE_ANIM_FINAL), Fld(1, obj::anim_script));  // 02F858 move.l #$02F6FA,34(a1)
  op_addq_w(1, AbsW(ram::scene_state));                // 02F860 addq.w #1,($B168).w
  TR_RTS();                                            // 02F864 rts
}

VXM_ROUTINE(0x02F866, scene_draw_texts) {
  op_move_w(AbsW(ram::vdp_mode3_shadow), AbsL(vdp::CONTROL));  // 02F866 move.w ($FB3A).w,($C00004).l
  op_moveq(0, 0);                                      // 02F86E moveq #0,d0
  do {
    op_move_w(Dn(0), PreDec(7));                       // 02F870 move.w d0,-(sp)
    op_move_w(Dn(0), Dn(7));                           // 02F872 move.w d0,d7
    op_add_w(Dn(7), Dn(7));                            // 02F874 add.w d7,d7
    op_move_w(PcTable(rom::SCENE_TEXT_NUMBERS, 7), Dn(7));  // 02F876 move.w $02F896(pc,d7.w),d7
    TR_JSR_L(0x02F87A, at::gfx_draw_text_plain);       // 02F87A jsr gfx_draw_text_plain
    op_move_w(PostInc(7), Dn(0));                      // 02F880 move.w (sp)+,d0
    op_addq_w(1, Dn(0));                               // 02F882 addq.w #1,d0
    op_cmpi_w(3, Dn(0));                               // 02F884 cmpi.w #3,d0
  } while (br(CC_NE));                                 // 02F888 bne.s $02F870
  op_clr_w(AbsW(ram::plane_b_y));                      // 02F88A clr.w ($B1BC).w
  op_move_w(Imm(1), AbsW(ram::scene_done));            // 02F88E move.w #1,($B16E).w
  TR_RTS();                                            // 02F894 rts
}

VXM_ROUTINE(0x02F89C, scene_idle) {
  TR_RTS();                                            // 02F89C rts
}
