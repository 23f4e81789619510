// The vertical-blank routine that runs the whole game once per frame, and
// the dispatch of the current game mode.
#include "frame_common.h"

namespace {

// movem.l d0-d7/a0-a6 to and from the stack.
constexpr uint16_t ALL_BUT_SP = 0x7FFF;

// Pause allowed: play mode, running stage, the stage's bit clear in the
// pause block table, and the player not in state $24. Its branches and the
// call at $00049E leave 4 bytes more than these instructions count, so the
// addresses between are not pinned.
bool pause_allowed() {
  op_cmpi_w(4, AbsW(ram::game_mode));         // 000452 cmpi.w #4,($FFB002).w
  bool ne = br(CC_NE);                        // ~000458 bne $0004CA
  if (ne) return false;
  op_cmpi_w(3, AbsW(ram::mode_step));         // ~00045A cmpi.w #3,($FFB028).w
  ne = br(CC_NE);                             // ~000460 bne $0004CA
  if (ne) return false;
  op_lea(PcRel(0x00052E), 0);                 // ~000462 lea $00052E(pc),a0
  op_move_w(AbsW(ram::stage_id), Dn(0));      // ~000466 move.w ($FFFB12).w,d0
  op_move_w(AbsW(ram::stage_id), Dn(1));      // ~00046A move.w ($FFFB12).w,d1
  op_andi_w(0x1F, Dn(0));                     // ~00046E andi.w #$1F,d0
  op_andi_w(0xE0, Dn(1));                     // ~000472 andi.w #$E0,d1
  bool low_stage = br(CC_EQ);                 // ~000476 beq.s
  if (!low_stage) {
    op_addq_l(4, An(0));                      // ~000478 addq.l #4,a0
  }
  op_move_l(Ind(0), Dn(1));                   // ~00047A move.l (a0),d1
  op_btst(Dn(0), Dn(1));                      // ~00047C btst d0,d1
  ne = br(CC_NE);                             // ~00047E bne $0004CA
  if (ne) return false;
  op_cmpi_w(0x24, AbsW(ram::player_state));   // ~000480 cmpi.w #$24,($FFC002).w
  bool eq = br(CC_EQ);                        // ~000486 beq $0004CA
  return !eq;
}

}  // namespace

VXM_ROUTINE(0x0003D4, game_vblank_routine) {
  op_movem_store_l(ALL_BUT_SP, PreDec(7));    // 0003D4 movem.l d0-d7/a0-a6,-(sp)
  TR_JSR_L(0x0003D8, at::raster_frame_setup); // 0003D8 jsr raster_frame_setup
  op_tst_w(AbsW(ram::attack_hit_stop));       // 0003DE tst.w ($FFB05C).w
  bool zero = br(CC_EQ);                      // 0003E2 beq.s
  if (!zero) {
    op_subq_w(1, AbsW(ram::attack_hit_stop)); // ~0003E4 subq.w #1,($FFB05C).w
  }
  // The stretch up to $000406 holds 4 bytes more than counted here.
  op_tst_b(AbsW(ram::vblank_busy));           // ~0003E8 tst.b ($FFB074).w
  bool busy = br(CC_NE);                      // ~0003EC bne
  bool short_exit = false;
  if (busy) {
    // An overrun: make the count odd so the frame after it is skipped no more.
    op_ori_w(1, AbsW(ram::attack_hit_stop));  // ~0003EE ori.w #1,($FFB05C).w
    short_exit = true;
  } else {
    op_btst(Imm(0), AbsW(ram::attack_hit_stop + 1));  // ~0003F4 btst #0,($FFB05D).w
    short_exit = br(CC_NE);                   // ~0003FA bne $000528
  }
  if (short_exit) {
    op_movem_load_l(PostInc(7), ALL_BUT_SP);  // 000528 movem.l (sp)+,d0-d7/a0-a6
    TR_RTE();                                 // 00052C rte
  }

  op_move_b(Imm(1), AbsW(ram::vblank_busy));  // 000406 move.b #1,($FFB074).w

  TR_JSR_L(0x00040C, at::gfx_apply_screen_width);    // 00040C jsr gfx_apply_screen_width
  TR_JSR_L(0x000412, at::scroll_upload_tables);      // 000412 jsr scroll_upload_tables
  TR_JSR_L(0x000418, at::plane_vblank_dma);          // 000418 jsr plane_vblank_dma
  TR_JSR_L(0x00041E, at::snd_flush_slots);           // 00041E jsr snd_flush_slots
  TR_JSR_L(0x000424, at::obj_sprite_table_dma);      // 000424 jsr obj_sprite_table_dma
  TR_JSR_L(0x00042A, at::dma_flush_queue);           // 00042A jsr dma_flush_queue
  TR_JSR_L(0x000430, at::obj_transfer_dynamic_art);  // 000430 jsr obj_transfer_dynamic_art
  TR_JSR_L(0x000436, at::plane_anim_a_vblank);       // 000436 jsr plane_anim_a_vblank
  TR_JSR_L(0x00043C, at::hud_write_digits);          // 00043C jsr hud_write_digits
  TR_JSR_L(0x000442, at::pad_read_bus_held);         // 000442 jsr pad_read_bus_held
  TR_JSR_L(0x000448, at::pal_vblank_upload);         // 000448 jsr pal_vblank_upload

  // Interrupts unmasked: a vertical interrupt during the game phase nests.
  op_andi_sr(0xF8FF);                         // 00044E andi.w #$F8FF,sr

  if (pause_allowed()) {
    op_btst(Imm(7), AbsW(ram::pad_pressed));  // ~000488 btst #7,($FFB071).w
    bool start = br(CC_NE);                   // ~00048E beq $0004BA
    if (start) {
      op_not_b(AbsW(ram::pause_flag));        // ~000490 not.b ($FFB014).w
      bool pausing = br(CC_NE);               // ~000494 beq $0004B0
      if (pausing) {
        op_clr_b(AbsW(ram::sequence_progress));     // 00049A clr.b ($FFB1AA).w
        TR_JSR_L(0x00049E, at::obj_pause_sprites);  // 00049E jsr obj_pause_sprites
        op_move_w(Imm(0x04F0), Dn(7));              // 0004A4 move.w #$04F0,d7
        TR_JSR_L(0x0004A8, at::snd_request);        // 0004A8 jsr snd_request
        bra();                                      // 0004AE bra.s $0004BA
      } else {
        op_move_w(Imm(0x04F1), Dn(7));              // 0004B0 move.w #$04F1,d7
        TR_JSR_L(0x0004B4, at::snd_request);        // 0004B4 jsr snd_request
      }
    }
    op_tst_b(AbsW(ram::pause_flag));          // 0004BA tst.b ($FFB014).w
    bool paused = br(CC_MI);                  // 0004BE bpl.w $0004CA
    if (paused) {
      TR_JSR_L(0x0004C2, at::pad_check_sequence);  // 0004C2 jsr pad_check_sequence
      bra();                                  // 0004C8 bra.s $00051E
      op_clr_b(AbsW(ram::vblank_busy));       // 00051E clr.b ($FFB074).w
      op_movem_load_l(PostInc(7), ALL_BUT_SP);  // 000522 movem.l (sp)+,d0-d7/a0-a6
      TR_RTE();                               // 000526 rte
    }
  }

  TR_JSR_L(0x0004CA, at::pal_flash_step);           // 0004CA jsr pal_flash_step
  TR_JSR_L(0x0004D0, at::mode_dispatch);            // 0004D0 jsr mode_dispatch
  TR_JSR_L(0x0004D6, at::cam_update);               // 0004D6 jsr cam_update
  TR_JSR_L(0x0004DC, at::obj_run_all);              // 0004DC jsr obj_run_all
  TR_JSR_L(0x0004E2, at::actor_run_attack_object);  // 0004E2 jsr actor_run_attack_object
  TR_JSR_L(0x0004E8, at::obj_run_player_slot);      // 0004E8 jsr obj_run_player_slot
  TR_JSR_L(0x0004EE, at::obj_run_partner_slot);     // 0004EE jsr obj_run_partner_slot
  TR_JSR_L(0x0004F4, at::cam_run_mode);             // 0004F4 jsr cam_run_mode
  TR_JSR_L(0x0004FA, at::scroll_run_effect);        // 0004FA jsr scroll_run_effect
  TR_JSR_L(0x000500, at::hud_draw_health_bar);      // 000500 jsr hud_draw_health_bar
  TR_JSR_L(0x000506, at::plane_anim_a_step);        // 000506 jsr plane_anim_a_step
  TR_JSR_L(0x00050C, at::plane_anim_b_step);        // 00050C jsr plane_anim_b_step
  TR_JSR_L(0x000512, at::pal_run_scripts);          // 000512 jsr pal_run_scripts
  TR_JSR_L(0x000518, at::hud_update_digits);        // 000518 jsr hud_update_digits

  // The normal exit.
  op_clr_b(AbsW(ram::vblank_busy));           // 00051E clr.b ($FFB074).w
  op_movem_load_l(PostInc(7), ALL_BUT_SP);    // 000522 movem.l (sp)+,d0-d7/a0-a6
  TR_RTE();                                   // 000526 rte
}

VXM_ROUTINE(0x000536, mode_dispatch) {
  op_addq_w(1, AbsW(ram::frame_counter));     // 000536 addq.w #1,($FFB000).w
  TR_JSR_W(0x00053A, at::util_next_random);   // 00053A jsr util_next_random
  op_move_w(AbsW(ram::game_mode), Dn(0));     // 00053E move.w ($FFB002).w,d0
  op_andi_w(0xFF, Dn(0));                     // 000542 andi.w #$FF,d0
  op_add_w(Dn(0), Dn(0));                     // 000546 add.w d0,d0
  op_move_w(PcTable(0x000550, 0), Dn(0));     // 000548 move.w $000550(pc,d0.w),d0
  TR_JMP_COMPUTED(tr_address(PcTable(0x000550, 0)), tr_cyc_jmp(EA_PCD8X));  // 00054C jmp $000550(pc,d0.w)
}
