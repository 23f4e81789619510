// The set-piece controller in slot $FFC100: it tints the palette, clears both
// planes, decodes the set piece's art and block buffers, creates the body and
// its companion in their fixed slots, then whitens and flashes the palette.
// Whatever state it is in, it flashes palette line 3 while its count runs.
// Listing addresses after the last given one of each routine are counted by
// instruction lengths.
#include "game/actors/state_dispatch.h"
#include "game/common/game_common.h"

namespace {

constexpr uint32_t PIECES_LEFT = ram::art_queue + art_queue_state::pieces_left;
constexpr uint32_t ART_BUSY = ram::art_queue + art_queue_state::started;
constexpr uint16_t BODY_TYPE = 299;
constexpr uint16_t COMPANION_TYPE = 328;
constexpr uint16_t RED = 0x000E;
constexpr uint16_t WHITE = 0x0EEE;

// Every state that finishes: substep and timer back to 0, next state from the
// next frame on.
void end_state() {
  op_clr_w(Fld(1, obj::substate));     // +0 clr.w 4(a1)
  op_clr_w(Fld(1, obj::timer));        // +4 clr.w 80(a1)
  op_addq_w(1, Fld(1, obj::state));    // +8 addq.w #1,2(a1)
}

// pal_start_script takes its script in A1: keep the slot's A1 on the stack.
void push_a1_script(uint32_t script) {
  op_move_l(An(1), PreDec(7));         // +0 move.l a1,-(a7)
  op_lea(AbsL(script), 1);             // +2 lea (script).l,a1
}

}  // namespace

VXM_ROUTINE(0x01A300, act_planebody_controller) {
  const uint32_t target = state_table_target(rom::PLANEBODY_CTL_STATES);  // 01A300-01A306
  TR_JSR_COMPUTED(0x01A30A, target, 0x01A30E, tr_cyc_jsr(EA_PCD8X));     // 01A30A jsr $01A314(pc,d0.w)
  TR_BSR_W(0x01A30E, at::act_planebody_flash_palette);                   // 01A30E bsr.w $01A3DE
  TR_RTS();                                                              // 01A312 rts
}

VXM_ROUTINE(0x01A32E, act_planebody_ctl_init) {
  op_clr_w(Fld(1, obj::events));                                         // 01A32E clr.w 38(a1)
  op_move_w(Imm(0x001A), AbsW(ram::stage_id));                           // 01A332 move.w #$001A,($FB12).w
  end_state();                                                           // 01A338-01A340 clr, clr, addq
  TR_TAIL(at::act_planebody_ctl_target_red, 0);                          // runs on into $01A344
}

VXM_ROUTINE(0x01A344, act_planebody_ctl_target_red) {
  op_tst_w(Fld(1, obj::substate));                                       // 01A344 tst.w 4(a1)
  if (!br(CC_NE)) {                                                      // 01A348 bne.s $01A380
    op_move_w(Imm(0x0285), Dn(7));                                       // 01A34A move.w #$0285,d7
    TR_JSR_L(0x01A34E, at::snd_request);                                 // 01A34E jsr snd_request
    op_move_w(Imm(RED), AbsW(ram::palette_target));                      // 01A354 move.w #$000E,($F2C0).w
    op_lea(AbsW(ram::palette_target + 0x20), 0);                         // 01A35A lea ($F2E0).w,a0
    op_move_w(Imm(47), Dn(0));                                           // 01A35E move.w #47,d0
    do {
      op_move_w(Imm(RED), PostInc(0));                                   // 01A362 move.w #$000E,(a0)+
    } while (op_dbf(0));                                                 // 01A366 dbf d0,$01A362
    push_a1_script(rom::PALETTE_FADE_SCRIPT);                            // 01A36A-01A36C keep a1, script
    TR_JSR_L(0x01A372, at::pal_start_script);                            // 01A372 jsr pal_start_script
    op_movea_l(PostInc(7), 1);                                           // 01A378 movea.l (a7)+,a1
    op_move_w(Imm(1), Fld(1, obj::substate));                            // 01A37A move.w #1,4(a1)
  }
  op_tst_w(AbsL(ram::palette_scripts));                                  // 01A380 tst.w ($FFF0C0).l
  if (br(CC_NE)) TR_RTS();                                               // 01A386 bne.s $01A394
  end_state();                                                           // 01A388-01A390 clr, clr, addq
  TR_RTS();                                                              // 01A394 rts
}

// One plane fill per frame: A top, B top, A bottom, then B bottom ends it.
VXM_ROUTINE(0x01A396, act_planebody_ctl_clear_planes) {
  op_move_w(Fld(1, obj::substate), Dn(0));                               // 01A396 move.w 4(a1),d0
  if (!br(CC_NE)) {                                                      // 01A39A bne.s $01A3A8
    TR_JSR_L(0x01A39C, at::gfx_fill_plane_a_top);                        // 01A39C jsr gfx_fill_plane_a_top
    op_addq_w(1, Fld(1, obj::substate));                                 // 01A3A2 addq.w #1,4(a1)
    TR_RTS();                                                            // 01A3A6 rts
  }
  op_subq_w(1, Dn(0));                                                   // 01A3A8 subq.w #1,d0
  if (!br(CC_NE)) {                                                      // 01A3AA bne.s $01A3B8
    TR_JSR_L(0x01A3AC, at::gfx_fill_plane_b_top);                        // 01A3AC jsr gfx_fill_plane_b_top
    op_addq_w(1, Fld(1, obj::substate));                                 // 01A3B2 addq.w #1,4(a1)
    TR_RTS();                                                            // 01A3B6 rts
  }
  op_cmpi_w(1, Dn(0));                                                   // 01A3B8 cmpi.w #1,d0
  if (!br(CC_NE)) {                                                      // 01A3BC bne.s $01A3CA
    TR_JSR_L(0x01A3BE, at::gfx_fill_plane_a_bottom);                     // 01A3BE jsr gfx_fill_plane_a_bottom
    op_addq_w(1, Fld(1, obj::substate));                                 // 01A3C4 addq.w #1,4(a1)
    TR_RTS();                                                            // 01A3C8 rts
  }
  TR_JSR_L(0x01A3CA, at::gfx_fill_plane_b_bottom);                       // 01A3CA jsr gfx_fill_plane_b_bottom
  end_state();                                                           // 01A3D0-01A3D8 clr, clr, addq
  TR_RTS();                                                              // 01A3DC rts
}

VXM_ROUTINE(0x01A3DE, act_planebody_flash_palette) {
  op_tst_w(Fld(1, planebody::flash_count));                              // 01A3DE tst.w 126(a1)
  if (br(CC_EQ)) TR_RTS();                                               // 01A3E2 beq.s $01A40C
  op_subq_w(1, Fld(1, planebody::flash_count));                          // 01A3E4 subq.w #1,126(a1)
  op_move_w(Fld(1, planebody::flash_count), Dn(0));                      // 01A3E8 move.w 126(a1),d0
  op_andi_w(3, Dn(0));                                                   // 01A3EC andi.w #3,d0
  op_add_w(Dn(0), Dn(0));                                                // 01A3F0 add.w d0,d0
  op_add_w(Dn(0), Dn(0));                                                // 01A3F2 add.w d0,d0
  op_movea_l(PcTable(rom::PLANEBODY_FLASH_PALETTES, 0), 3);              // 01A3F4 movea.l $01A40E(pc,d0.w),a3
  op_bset(Imm(0), AbsL(ram::palette_dirty));                             // 01A3F8 bset #0,($FFB075).l
  op_lea(AbsL(ram::palette_line_3), 2);                                  // 01A400 lea ($FFF6E0).l,a2
  TR_JSR_L(0x01A406, at::pal_copy_16);                                   // 01A406 jsr pal_copy_16
  TR_RTS();                                                              // 01A40C rts
}

// Each begin step starts its set, steps on and decodes the first piece at once.
VXM_ROUTINE(0x01A41E, act_planebody_ctl_load_art) {
  op_move_w(Fld(1, obj::substate), Dn(0));                               // 01A41E move.w 4(a1),d0
  op_add_w(Dn(0), Dn(0));                                                // 01A422 add.w d0,d0
  op_move_w(PcTable(rom::PLANEBODY_ART_STEPS, 0), Dn(0));                // 01A424 move.w $01A42C(pc,d0.w),d0
  TR_JMP_COMPUTED(rom::PLANEBODY_ART_STEPS + tr_sx16(tr_d(0)),
                  tr_cyc_jmp(EA_PCD8X));                                 // 01A428 jmp $01A42C(pc,d0.w)
}

VXM_ROUTINE(0x01A440, act_planebody_art_begin_a) {
  op_lea(AbsL(rom::PLANEBODY_ART_A), 0);                                 // 01A440 lea ($01A790).l,a0
  TR_JSR_L(0x01A446, at::decomp_art_begin);                              // 01A446 jsr decomp_art_begin
  op_addq_w(1, Fld(1, obj::substate));                                   // 01A44C addq.w #1,4(a1)
  TR_BRA(at::act_planebody_art_wait);                                    // 01A450 bra.s $01A486
}

VXM_ROUTINE(0x01A452, act_planebody_art_begin_b) {
  op_lea(AbsL(rom::PLANEBODY_ART_B), 0);                                 // 01A452 lea ($01A79A).l,a0
  TR_JSR_L(0x01A458, at::decomp_art_begin);                              // 01A458 jsr decomp_art_begin
  op_addq_w(1, Fld(1, obj::substate));                                   // 01A45E addq.w #1,4(a1)
  TR_BRA(at::act_planebody_art_wait);                                    // 01A462 bra.s $01A486
}

VXM_ROUTINE(0x01A464, act_planebody_art_begin_c) {
  op_lea(AbsL(rom::PLANEBODY_ART_C), 0);                                 // 01A464 lea ($01A7A4).l,a0
  TR_JSR_L(0x01A46A, at::decomp_art_begin);                              // 01A46A jsr decomp_art_begin
  op_addq_w(1, Fld(1, obj::substate));                                   // 01A470 addq.w #1,4(a1)
  TR_BRA(at::act_planebody_art_wait);                                    // 01A474 bra.s $01A486
}

VXM_ROUTINE(0x01A476, act_planebody_art_begin_d) {
  op_lea(AbsL(rom::PLANEBODY_ART_D), 0);                                 // 01A476 lea ($01A7AE).l,a0
  TR_JSR_L(0x01A47C, at::decomp_art_begin);                              // 01A47C jsr decomp_art_begin
  op_addq_w(1, Fld(1, obj::substate));                                   // 01A482 addq.w #1,4(a1)
  TR_TAIL(at::act_planebody_art_wait, 0);                                // runs on into $01A486
}

VXM_ROUTINE(0x01A486, act_planebody_art_wait) {
  TR_JSR_L(0x01A486, at::decomp_art_step);                               // 01A486 jsr decomp_art_step
  op_tst_w(AbsW(PIECES_LEFT));                                           // 01A48C tst.w ($B37E).w
  if (br(CC_PL)) TR_RTS();                                               // 01A490 bpl.s $01A496
  op_addq_w(1, Fld(1, obj::substate));                                   // 01A492 addq.w #1,4(a1)
  TR_RTS();                                                              // 01A496 rts
}

VXM_ROUTINE(0x01A498, act_planebody_art_ram_begin) {
  op_lea(AbsL(rom::PLANEBODY_ART_RAM), 0);                               // 01A498 lea ($01A7B8).l,a0
  op_clr_w(AbsW(ART_BUSY));                                              // 01A49E clr.w ($B38E).w
  op_addq_w(1, Fld(1, obj::substate));                                   // 01A4A2 addq.w #1,4(a1)
  TR_TAIL(at::act_planebody_art_ram_wait, 0);                            // runs on into $01A4A6
}

VXM_ROUTINE(0x01A4A6, act_planebody_art_ram_wait) {
  TR_JSR_L(0x01A4A6, at::decomp_art_to_ram_step);                        // 01A4A6 jsr decomp_art_to_ram_step
  op_tst_w(AbsW(PIECES_LEFT));                                           // 01A4AC tst.w ($B37E).w
  if (br(CC_PL)) TR_RTS();                                               // 01A4B0 bpl.s $01A4BE
  end_state();                                                           // 01A4B2-01A4BA clr, clr, addq
  TR_RTS();                                                              // 01A4BE rts
}

VXM_ROUTINE(0x01A4C0, act_planebody_ctl_load_blocks) {
  TR_JSR_L(0x01A4C0, at::actor_blockbuf_load_a);                         // 01A4C0 jsr actor_blockbuf_load_a
  TR_JSR_L(0x01A4C6, at::actor_blockbuf_load_b);                         // 01A4C6 jsr actor_blockbuf_load_b
  end_state();                                                           // 01A4CC-01A4D4 clr, clr, addq
  TR_RTS();                                                              // 01A4D8 rts
}

// Both fixed slots are cleared whatever they held: the set piece owns them.
VXM_ROUTINE(0x01A4DA, act_planebody_ctl_spawn) {
  op_lea(AbsL(ram::set_piece_slot_3), 2);                             // 01A4DA lea ($FFC180).l,a2
  TR_JSR_L(0x01A4E0, at::obj_clear_slot_a2);                             // 01A4E0 jsr obj_clear_slot_a2
  op_move_w(Imm(BODY_TYPE), Ind(2));                                     // 01A4E6 move.w #299,(a2)
  op_lea(AbsL(ram::planebody_companion_slot), 2);                                       // 01A4EA lea ($FFCF80).l,a2
  TR_JSR_L(0x01A4F0, at::obj_clear_slot_a2);                             // 01A4F0 jsr obj_clear_slot_a2
  op_move_w(Imm(COMPANION_TYPE), Ind(2));                                // 01A4F6 move.w #328,(a2)
  end_state();                                                           // 01A4FA-01A502 clr, clr, addq
  TR_RTS();                                                              // 01A506 rts
}

VXM_ROUTINE(0x01A508, act_planebody_ctl_target_white) {
  op_tst_w(Fld(1, obj::substate));                                       // 01A508 tst.w 4(a1)
  if (!br(CC_NE)) {                                                      // 01A50C bne.s $01A546
    op_move_w(Imm(0x0100), AbsW(ram::palette_target));                   // 01A50E move.w #$0100,($F2C0).w
    op_move_w(Imm(WHITE), Dn(1));                                        // 01A514 move.w #$0EEE,d1
    op_lea(AbsW(ram::palette_target + 0x22), 0);                         // 01A518 lea ($F2E2).w,a0
    TR_BSR_W(0x01A51C, at::actor_fill_15_words);                         // 01A51C bsr.w $01A55C
    op_lea(AbsW(ram::palette_target + 0x42), 0);                         // 01A520 lea ($F302).w,a0
    TR_BSR_W(0x01A524, at::actor_fill_15_words);                         // 01A524 bsr.w $01A55C
    op_lea(AbsW(ram::palette_target + 0x62), 0);                         // 01A528 lea ($F322).w,a0
    TR_BSR_W(0x01A52C, at::actor_fill_15_words);                         // 01A52C bsr.w $01A55C
    push_a1_script(rom::PALETTE_FADE_SCRIPT);                            // 01A530-01A532 keep a1, script
    TR_JSR_L(0x01A538, at::pal_start_script);                            // 01A538 jsr pal_start_script
    op_movea_l(PostInc(7), 1);                                           // 01A53E movea.l (a7)+,a1
    op_move_w(Imm(1), Fld(1, obj::substate));                            // 01A540 move.w #1,4(a1)
  }
  op_tst_w(AbsL(ram::palette_scripts));                                  // 01A546 tst.w ($FFF0C0).l
  if (br(CC_NE)) TR_RTS();                                               // 01A54C bne.s $01A55A
  end_state();                                                           // 01A54E-01A556 clr, clr, addq
  TR_RTS();                                                              // 01A55A rts
}

// 65 frames: the timer runs 64 down to 0 before its decrement; colours 1-15
// of palette lines 1-3 take the table colour directly.
VXM_ROUTINE(0x01A566, act_planebody_ctl_flash_table) {
  op_tst_w(Fld(1, obj::substate));                                       // 01A566 tst.w 4(a1)
  if (!br(CC_NE)) {                                                      // 01A56A bne.s $01A578
    op_move_w(Imm(64), Fld(1, obj::timer));                              // 01A56C move.w #64,80(a1)
    op_move_w(Imm(1), Fld(1, obj::substate));                            // 01A572 move.w #1,4(a1)
  }
  op_bset(Imm(0), AbsW(ram::palette_dirty));                             // 01A578 bset #0,($B075).w
  op_moveq(31, 0);                                                       // 01A57E moveq #31,d0
  op_and_w(Fld(1, obj::timer), Dn(0));                                   // 01A580 and.w 80(a1),d0
  op_add_w(Dn(0), Dn(0));                                                // 01A584 add.w d0,d0
  op_move_w(PcTable(rom::PLANEBODY_FLASH_COLOURS, 0), Dn(1));            // 01A586 move.w $01A5B0(pc,d0.w),d1
  op_lea(AbsW(ram::palette_buffer + 0x22), 0);                           // 01A58A lea ($F6A2).w,a0
  TR_BSR_S(0x01A58E, at::actor_fill_15_words);                           // 01A58E bsr.s $01A55C
  op_lea(AbsW(ram::palette_buffer + 0x42), 0);                           // 01A590 lea ($F6C2).w,a0
  TR_BSR_S(0x01A594, at::actor_fill_15_words);                           // 01A594 bsr.s $01A55C
  op_lea(AbsW(ram::palette_buffer + 0x62), 0);                           // 01A596 lea ($F6E2).w,a0
  TR_BSR_S(0x01A59A, at::actor_fill_15_words);                           // 01A59A bsr.s $01A55C
  op_subq_w(1, Fld(1, obj::timer));                                      // 01A59C subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                               // 01A5A0 bpl.s $01A5AE
  end_state();                                                           // 01A5A2-01A5AA clr, clr, addq
  TR_RTS();                                                              // 01A5AE rts
}

VXM_ROUTINE(0x01A5F0, act_planebody_ctl_script) {
  op_tst_w(Fld(1, obj::substate));                                       // 01A5F0 tst.w 4(a1)
  if (!br(CC_NE)) {                                                      // 01A5F4 bne.s $01A60C
    push_a1_script(rom::PLANEBODY_FLASH_SCRIPT);                         // 01A5F6-01A5F8 keep a1, script
    TR_JSR_L(0x01A5FE, at::pal_start_script);                            // 01A5FE jsr pal_start_script
    op_movea_l(PostInc(7), 1);                                           // 01A604 movea.l (a7)+,a1
    op_move_w(Imm(1), Fld(1, obj::substate));                            // 01A606 move.w #1,4(a1)
  }
  op_tst_w(AbsL(ram::palette_scripts));                                  // 01A60C tst.w ($FFF0C0).l
  if (br(CC_NE)) TR_RTS();                                               // 01A612 bne.s $01A620
  end_state();                                                           // 01A614-01A61C clr, clr, addq
  TR_RTS();                                                              // 01A620 rts
}

VXM_ROUTINE(0x01A622, act_planebody_ctl_idle) {
  TR_RTS();                                                              // 01A622 rts
}
