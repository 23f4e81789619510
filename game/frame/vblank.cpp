// The vertical-blank routine that runs the whole game once per frame, and
// the dispatch of the current game mode.
#include "frame_common.h"

namespace {

// movem.l d0-d7/a0-a6 to and from the stack.
constexpr uint16_t ALL_BUT_SP = 0x7FFF;

// Pause allowed: play mode, running stage, the stage's bit clear in the
// pause block table, and the player not in state $24.
bool pause_allowed() {
  op_cmpi_w(4, AbsW(ram::game_mode));  // cmpi.w #4,($FFB002).w
  bool ne = br(CC_NE);
  if (ne) return false;
  op_cmpi_w(3, AbsW(ram::mode_step));  // cmpi.w #3,($FFB028).w
  ne = br(CC_NE);
  if (ne) return false;
  op_lea(PcRel(0x00052E), 0);  // lea PAUSE_BLOCK_TABLE(pc),a0
  op_move_w(AbsW(ram::stage_id), Dn(0));  // move.w ($FFFB12).w,d0
  op_move_w(AbsW(ram::stage_id), Dn(1));  // move.w ($FFFB12).w,d1
  op_andi_w(0x1F, Dn(0));  // andi.w #$1F,d0
  op_andi_w(0xE0, Dn(1));  // andi.w #$E0,d1
  bool low_stage = br(CC_EQ);
  if (!low_stage) {
    op_addq_l(4, An(0));  // addq.l #4,a0
  }
  op_move_l(Ind(0), Dn(1));  // move.l (a0),d1
  op_btst(Dn(0), Dn(1));  // btst d0,d1
  ne = br(CC_NE);
  if (ne) return false;
  op_cmpi_w(0x24, AbsW(ram::player_state));  // cmpi.w #$24,($FFC002).w: the player's state
  bool eq = br(CC_EQ);
  return !eq;
}

}  // namespace

VXM_ROUTINE(0x0003D4, game_vblank_routine) {
  op_movem_store_l(ALL_BUT_SP, PreDec(7));  // 0003D4 movem.l d0-d7/a0-a6,-(sp)
  TR_JSR_L(0x0003D8, at::raster_frame_setup);  // raster_frame_setup

  op_tst_w(AbsW(ram::attack_hit_stop));  // tst.w ($FFB05C).w
  bool zero = br(CC_EQ);
  if (!zero) {
    op_subq_w(1, AbsW(ram::attack_hit_stop));  // subq.w #1,($FFB05C).w
  }
  op_tst_b(AbsW(ram::vblank_busy));  // tst.b ($FFB074).w
  bool busy = br(CC_NE);
  bool short_exit = false;
  if (busy) {
    // An overrun: make the count odd so the frame after it is skipped no more.
    op_ori_w(1, AbsW(ram::attack_hit_stop));  // ori.w #1,($FFB05C).w
    short_exit = true;
  } else {
    op_btst(Imm(0), AbsW(ram::attack_hit_stop + 1));  // btst #0,($FFB05D).w
    short_exit = br(CC_NE);
  }
  if (short_exit) {
    // $000528
    op_movem_load_l(PostInc(7), ALL_BUT_SP);  // 000528 movem.l (sp)+,d0-d7/a0-a6
    TR_RTE();                                 // 00052C rte
  }

  op_move_b(Imm(1), AbsW(ram::vblank_busy));  // move.b #1,($FFB074).w

  TR_JSR_L(0x00040C, at::gfx_apply_screen_width);  // gfx_apply_screen_width
  TR_JSR_L(0x000412, at::scroll_upload_tables);  // scroll_upload_tables
  TR_JSR_L(0x000418, at::plane_vblank_dma);  // plane_vblank_dma
  TR_JSR_L(0x00041E, at::snd_flush_slots);  // snd_flush_slots
  TR_JSR_L(0x000424, at::obj_sprite_table_dma);  // obj_sprite_table_dma
  TR_JSR_L(0x00042A, at::dma_flush_queue);  // dma_flush_queue
  TR_JSR_L(0x000430, at::obj_transfer_dynamic_art);  // obj_transfer_dynamic_art
  TR_JSR_L(0x000436, at::plane_anim_a_vblank);  // plane_anim_a_vblank
  TR_JSR_L(0x00043C, at::hud_write_digits);  // hud_write_digits
  TR_JSR_L(0x000442, at::pad_read_bus_held);  // pad_read_bus_held
  TR_JSR_L(0x000448, at::pal_vblank_upload);  // pal_vblank_upload

  // Interrupts unmasked: a vertical interrupt during the game phase nests.
  op_andi_sr(0xF8FF);  // andi.w #$F8FF,sr

  if (pause_allowed()) {
    op_btst(Imm(7), AbsW(ram::pad_pressed));  // btst #7,($FFB071).w
    bool start = br(CC_NE);
    if (start) {
      op_not_b(AbsW(ram::pause_flag));  // not.b ($FFB014).w
      bool pausing = br(CC_NE);
      if (pausing) {
        op_clr_b(AbsW(ram::sequence_progress));  // clr.b ($FFB1AA).w
        TR_JSR_L(0x00049E, at::obj_pause_sprites);  // obj_pause_sprites
        op_move_w(Imm(0x04F0), Dn(7));  // move.w #$04F0,d7
        TR_JSR_L(0x0004A8, at::snd_request);  // snd_request
      } else {
        op_move_w(Imm(0x04F1), Dn(7));  // move.w #$04F1,d7
        TR_JSR_L(0x0004B4, at::snd_request);  // snd_request
      }
    }
    op_tst_b(AbsW(ram::pause_flag));  // tst.b ($FFB014).w
    bool paused = br(CC_MI);
    if (paused) {
      TR_JSR_L(0x0004C2, at::pad_check_sequence);  // pad_check_sequence
      bra();  // bra.s to the normal exit
      op_clr_b(AbsW(ram::vblank_busy));
      op_movem_load_l(PostInc(7), ALL_BUT_SP);  // movem.l (sp)+,d0-d7/a0-a6
      TR_RTE();
    }
  }

  TR_JSR_L(0x0004CA, at::pal_flash_step);  // pal_flash_step
  TR_JSR_L(0x0004D0, at::mode_dispatch);  // mode_dispatch
  TR_JSR_L(0x0004D6, at::cam_update);  // cam_update
  TR_JSR_L(0x0004DC, at::obj_run_all);  // obj_run_all
  TR_JSR_L(0x0004E2, at::actor_run_attack_object);  // actor_run_attack_object
  TR_JSR_L(0x0004E8, at::obj_run_player_slot);  // obj_run_player_slot
  TR_JSR_L(0x0004EE, at::obj_run_partner_slot);  // obj_run_partner_slot
  TR_JSR_L(0x0004F4, at::cam_run_mode);  // cam_run_mode
  TR_JSR_L(0x0004FA, at::scroll_run_effect);  // scroll_run_effect
  TR_JSR_L(0x000500, at::hud_draw_health_bar);  // hud_draw_health_bar
  TR_JSR_L(0x000506, at::plane_anim_a_step);  // plane_anim_a_step
  TR_JSR_L(0x00050C, at::plane_anim_b_step);  // plane_anim_b_step
  TR_JSR_L(0x000512, at::pal_run_scripts);  // pal_run_scripts
  TR_JSR_L(0x000518, at::hud_update_digits);  // hud_update_digits

  // $00051E: normal exit.
  op_clr_b(AbsW(ram::vblank_busy));  // clr.b ($FFB074).w
  op_movem_load_l(PostInc(7), ALL_BUT_SP);  // movem.l (sp)+,d0-d7/a0-a6
  TR_RTE();
}

VXM_ROUTINE(0x000536, mode_dispatch) {
  op_addq_w(1, AbsW(ram::frame_counter));  // 000536 addq.w #1,($FFB000).w
  TR_JSR_W(0x00053A, at::util_next_random);  // util_next_random
  op_move_w(AbsW(ram::game_mode), Dn(0));  // move.w ($FFB002).w,d0
  op_andi_w(0xFF, Dn(0));  // andi.w #$FF,d0
  op_add_w(Dn(0), Dn(0));  // add.w d0,d0
  op_move_w(PcTable(0x000550, 0), Dn(0));  // move.w 0x000550(pc,d0.w),d0
  TR_JMP_COMPUTED(tr_address(PcTable(0x000550, 0)), tr_cyc_jmp(EA_PCD8X));  // jmp 0x000550(pc,d0.w)
}
