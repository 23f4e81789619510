// The vertical-blank routine that runs the whole game once per frame, and
// the dispatch of the current game mode.
#include "frame_common.h"

using namespace frame_ram;

namespace {

void push_all() {  // movem.l d0-d7/a0-a6,-(sp)
  uint32_t sp = tr_sp() - 60;
  for (int i = 0; i < 8; ++i) glue_write32(sp + 4 * i, tr_d(i));
  for (int i = 0; i < 7; ++i) glue_write32(sp + 32 + 4 * i, tr_a(i));
  tr_sp() = sp;
  tr_charge(tr_cyc_movem(SZ_L, EA_PREDEC, 15));
}

void pop_all() {  // movem.l (sp)+,d0-d7/a0-a6
  uint32_t sp = tr_sp();
  uint32_t v[15];
  for (uint32_t i = 0; i < 15; ++i) v[i] = glue_read32(sp + 4 * i);
  for (int i = 0; i < 8; ++i) tr_d(i) = v[i];
  for (int i = 0; i < 7; ++i) tr_a(i) = v[8 + i];
  tr_sp() = sp + 60;
  tr_charge(tr_cyc_movem(SZ_L, EA_POSTINC, 15));
}

// Pause allowed: play mode, running stage, the stage's bit clear in the
// pause block table, and the player not in state $24.
bool pause_allowed() {
  tr_cmp<2>(4, glue_read16(GAME_MODE));  // cmpi.w #4,($FFB002).w
  tr_charge(tr_cyc_cmpi(SZ_W));
  bool ne = tr_cond(CC_NE);
  tr_charge(CYC_BRANCH);
  if (ne) return false;
  tr_cmp<2>(3, glue_read16(MODE_STEP));  // cmpi.w #3,($FFB028).w
  tr_charge(tr_cyc_cmpi(SZ_W));
  ne = tr_cond(CC_NE);
  tr_charge(CYC_BRANCH);
  if (ne) return false;
  tr_a(0) = 0x00052E;  // lea PAUSE_BLOCK_TABLE(pc),a0
  tr_charge(tr_cyc_lea(EA_PCD16));
  tr_set_w(tr_d(0), tr_logic<2>(glue_read16(STAGE_ID)));  // move.w ($FFFB12).w,d0
  tr_charge(tr_cyc_move(SZ_W, EA_ABSW, EA_DN));
  tr_set_w(tr_d(1), tr_logic<2>(glue_read16(STAGE_ID)));  // move.w ($FFFB12).w,d1
  tr_charge(tr_cyc_move(SZ_W, EA_ABSW, EA_DN));
  tr_set_w(tr_d(0), tr_logic<2>(tr_d(0) & 0x1F));  // andi.w #$1F,d0
  tr_charge(tr_cyc_imm(SZ_W));
  tr_set_w(tr_d(1), tr_logic<2>(tr_d(1) & 0xE0));  // andi.w #$E0,d1
  tr_charge(tr_cyc_imm(SZ_W));
  bool low_stage = tr_cond(CC_EQ);
  tr_charge(CYC_BRANCH);
  if (!low_stage) {
    tr_a(0) += 4;  // addq.l #4,a0
    tr_charge(tr_cyc_addq(SZ_L, true));
  }
  tr_d(1) = tr_logic<4>(glue_read32(tr_a(0)));  // move.l (a0),d1
  tr_charge(tr_cyc_move(SZ_L, EA_IND, EA_DN));
  tr_btst<4>(tr_d(0), tr_d(1));  // btst d0,d1
  tr_charge(CYC_SCC);
  ne = tr_cond(CC_NE);
  tr_charge(CYC_BRANCH);
  if (ne) return false;
  tr_cmp<2>(0x24, glue_read16(PLAYER_STATE));  // cmpi.w #$24,($FFC002).w
  tr_charge(tr_cyc_cmpi(SZ_W));
  bool eq = tr_cond(CC_EQ);
  tr_charge(CYC_BRANCH);
  return !eq;
}

}  // namespace

VXM_ROUTINE(0x0003D4, game_vblank_routine) {
  push_all();
  TR_JSR(0x0003D8, 0x02251A, 0x0003DE, tr_cyc_jsr(EA_ABSL));  // raster_frame_setup

  tr_tst<2>(glue_read16(ATTACK_HIT_STOP));  // tst.w ($FFB05C).w
  tr_charge(cyc_unary_mem(SZ_W, EA_ABSW));
  bool zero = tr_cond(CC_EQ);
  tr_charge(CYC_BRANCH);
  if (!zero) {
    glue_write16(ATTACK_HIT_STOP, tr_sub<2>(1, glue_read16(ATTACK_HIT_STOP)));  // subq.w #1,($FFB05C).w
    tr_charge(cyc_unary_mem(SZ_W, EA_ABSW));
  }
  tr_tst<1>(glue_read8(VBLANK_BUSY));  // tst.b ($FFB074).w
  tr_charge(cyc_unary_mem(SZ_B, EA_ABSW));
  bool busy = tr_cond(CC_NE);
  tr_charge(CYC_BRANCH);
  bool short_exit = false;
  if (busy) {
    // An overrun: make the count odd so the frame after it is skipped no more.
    glue_write16(ATTACK_HIT_STOP, tr_logic<2>(glue_read16(ATTACK_HIT_STOP) | 1));  // ori.w #1,($FFB05C).w
    tr_charge(tr_cyc_imm(SZ_W));
    short_exit = true;
  } else {
    tr_btst<1>(0, glue_read8(ATTACK_HIT_STOP + 1));  // btst #0,($FFB05D).w
    tr_charge(CYC_SCC);
    short_exit = tr_cond(CC_NE);
    tr_charge(CYC_BRANCH);
  }
  if (short_exit) {
    // $000528
    pop_all();
    TR_RTE();
  }

  glue_write8(VBLANK_BUSY, tr_logic<1>(1));  // move.b #1,($FFB074).w
  tr_charge(tr_cyc_move(SZ_B, EA_IMM, EA_ABSW));

  TR_JSR(0x00040C, 0x001728, 0x000412, tr_cyc_jsr(EA_ABSL));  // gfx_apply_screen_width
  TR_JSR(0x000412, 0x004BBE, 0x000418, tr_cyc_jsr(EA_ABSL));  // scroll_upload_tables
  TR_JSR(0x000418, 0x003148, 0x00041E, tr_cyc_jsr(EA_ABSL));  // plane_vblank_dma
  TR_JSR(0x00041E, 0x005F78, 0x000424, tr_cyc_jsr(EA_ABSL));  // snd_flush_slots
  TR_JSR(0x000424, 0x002358, 0x00042A, tr_cyc_jsr(EA_ABSL));  // obj_sprite_table_dma
  TR_JSR(0x00042A, 0x001944, 0x000430, tr_cyc_jsr(EA_ABSL));  // dma_flush_queue
  TR_JSR(0x000430, 0x001CFC, 0x000436, tr_cyc_jsr(EA_ABSL));  // obj_transfer_dynamic_art
  TR_JSR(0x000436, 0x003A08, 0x00043C, tr_cyc_jsr(EA_ABSL));  // plane_anim_a_vblank
  TR_JSR(0x00043C, 0x011A00, 0x000442, tr_cyc_jsr(EA_ABSL));  // hud_write_digits
  TR_JSR(0x000442, 0x001240, 0x000448, tr_cyc_jsr(EA_ABSL));  // pad_read_bus_held
  TR_JSR(0x000448, 0x00445C, 0x00044E, tr_cyc_jsr(EA_ABSL));  // pal_vblank_upload

  // Interrupts unmasked: a vertical interrupt during the game phase nests.
  tr_sr() = static_cast<uint16_t>(tr_sr() & 0xF8FF);  // andi.w #$F8FF,sr
  tr_charge(CYC_BIT_CHANGE);

  if (pause_allowed()) {
    tr_btst<1>(7, glue_read8(PAD_PRESSED));  // btst #7,($FFB071).w
    tr_charge(CYC_SCC);
    bool start = tr_cond(CC_NE);
    tr_charge(CYC_BRANCH);
    if (start) {
      uint32_t flag = tr_logic<1>(~glue_read8(PAUSE_FLAG));  // not.b ($FFB014).w
      glue_write8(PAUSE_FLAG, flag);
      tr_charge(cyc_unary_mem(SZ_B, EA_ABSW));
      bool pausing = tr_cond(CC_NE);
      tr_charge(CYC_BRANCH);
      if (pausing) {
        glue_write8(SEQUENCE_PROGRESS, tr_logic<1>(0));  // clr.b ($FFB1AA).w
        tr_charge(cyc_unary_mem(SZ_B, EA_ABSW));
        TR_JSR(0x00049E, 0x0010A0, 0x0004A4, tr_cyc_jsr(EA_ABSL));  // obj_pause_sprites
        tr_set_w(tr_d(7), tr_logic<2>(0x04F0));  // move.w #$04F0,d7
        tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_DN));
        TR_JSR(0x0004A8, 0x005EF0, 0x0004AE, tr_cyc_jsr(EA_ABSL));  // snd_request
      } else {
        tr_set_w(tr_d(7), tr_logic<2>(0x04F1));  // move.w #$04F1,d7
        tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_DN));
        TR_JSR(0x0004B4, 0x005EF0, 0x0004BA, tr_cyc_jsr(EA_ABSL));  // snd_request
      }
    }
    tr_tst<1>(glue_read8(PAUSE_FLAG));  // tst.b ($FFB014).w
    tr_charge(cyc_unary_mem(SZ_B, EA_ABSW));
    bool paused = tr_cond(CC_MI);
    tr_charge(CYC_BRANCH);
    if (paused) {
      TR_JSR(0x0004C2, 0x001116, 0x0004C8, tr_cyc_jsr(EA_ABSL));  // pad_check_sequence
      tr_charge(CYC_BRANCH);  // bra.s to the normal exit
      glue_write8(VBLANK_BUSY, tr_logic<1>(0));
      tr_charge(cyc_unary_mem(SZ_B, EA_ABSW));
      pop_all();
      TR_RTE();
    }
  }

  TR_JSR(0x0004CA, 0x004924, 0x0004D0, tr_cyc_jsr(EA_ABSL));  // pal_flash_step
  TR_JSR(0x0004D0, 0x000536, 0x0004D6, tr_cyc_jsr(EA_ABSL));  // mode_dispatch
  TR_JSR(0x0004D6, 0x002BDC, 0x0004DC, tr_cyc_jsr(EA_ABSL));  // cam_update
  TR_JSR(0x0004DC, 0x001F5C, 0x0004E2, tr_cyc_jsr(EA_ABSL));  // obj_run_all
  TR_JSR(0x0004E2, 0x0132E8, 0x0004E8, tr_cyc_jsr(EA_ABSL));  // actor_run_attack_object
  TR_JSR(0x0004E8, 0x001AEC, 0x0004EE, tr_cyc_jsr(EA_ABSL));  // obj_run_player_slot
  TR_JSR(0x0004EE, 0x001D7A, 0x0004F4, tr_cyc_jsr(EA_ABSL));  // obj_run_partner_slot
  TR_JSR(0x0004F4, 0x003BBE, 0x0004FA, tr_cyc_jsr(EA_ABSL));  // cam_run_mode
  TR_JSR(0x0004FA, 0x0068A6, 0x000500, tr_cyc_jsr(EA_ABSL));  // scroll_run_effect
  TR_JSR(0x000500, 0x01173A, 0x000506, tr_cyc_jsr(EA_ABSL));  // hud_draw_health_bar
  TR_JSR(0x000506, 0x0033A6, 0x00050C, tr_cyc_jsr(EA_ABSL));  // plane_anim_a_step
  TR_JSR(0x00050C, 0x003A70, 0x000512, tr_cyc_jsr(EA_ABSL));  // plane_anim_b_step
  TR_JSR(0x000512, 0x0045FA, 0x000518, tr_cyc_jsr(EA_ABSL));  // pal_run_scripts
  TR_JSR(0x000518, 0x011858, 0x00051E, tr_cyc_jsr(EA_ABSL));  // hud_update_digits

  // $00051E: normal exit.
  glue_write8(VBLANK_BUSY, tr_logic<1>(0));  // clr.b ($FFB074).w
  tr_charge(cyc_unary_mem(SZ_B, EA_ABSW));
  pop_all();
  TR_RTE();
}

VXM_ROUTINE(0x000536, mode_dispatch) {
  glue_write16(FRAME_COUNTER, tr_add<2>(1, glue_read16(FRAME_COUNTER)));  // addq.w #1,($FFB000).w
  tr_charge(cyc_unary_mem(SZ_W, EA_ABSW));
  TR_JSR(0x00053A, 0x000BAC, 0x00053E, tr_cyc_jsr(EA_ABSW));  // util_next_random
  tr_set_w(tr_d(0), tr_logic<2>(glue_read16(GAME_MODE)));  // move.w ($FFB002).w,d0
  tr_charge(tr_cyc_move(SZ_W, EA_ABSW, EA_DN));
  tr_set_w(tr_d(0), tr_logic<2>(tr_d(0) & 0xFF));  // andi.w #$FF,d0
  tr_charge(tr_cyc_imm(SZ_W));
  FRAME_JUMP_BY_D0(0x000550);
}
