// Text pages shown before a stage: decoded from a compact ROM form into a
// tile-string list, held until a timer runs out or an action button.
#include "frame_common.h"

using namespace frame_ram;

namespace {
constexpr uint32_t TEXT_PAGE_INDEX = 0xFFB088;
constexpr uint32_t TEXT_PAGE_TIMER = 0xFFB00C;
constexpr uint32_t TEXT_BUFFER = 0xFFFF3000;

// move.b (a3)+,dn
uint32_t next_source_byte(int reg) {
  tr_set_b(tr_d(reg), tr_logic<1>(glue_read8(tr_a(3))));
  tr_a(3) += 1;
  tr_charge(tr_cyc_move(SZ_B, EA_POSTINC, EA_DN));
  return tr_d(reg) & 0xFF;
}
// move.b dn,(a4)+
void put_text_byte(uint32_t value) {
  glue_write8(tr_a(4), tr_logic<1>(value));
  tr_a(4) += 1;
  tr_charge(tr_cyc_move(SZ_B, EA_DN, EA_POSTINC));
}
}  // namespace

VXM_ROUTINE(0x01279C, text_page_dispatch) {
  tr_set_w(tr_d(0), tr_logic<2>(glue_read16(MODE_SUBSTATE)));  // move.w ($FFB02A).w,d0
  tr_charge(tr_cyc_move(SZ_W, EA_ABSW, EA_DN));
  FRAME_JUMP_BY_D0(0x0127AA);
}

VXM_ROUTINE(0x0127B2, text_page_init) {
  FRAME_CALL_L(0x0127B2, 0x000C74);  // util_clear_objects
  FRAME_CALL_L(0x0127B8, 0x004672);  // pal_clear_scripts
  FRAME_CALL_L(0x0127BE, 0x005F76);  // snd_stop_music
  op_clr_w(0xFFB3BE);          // the high word of surface_level
  FRAME_CALL_L(0x0127C8, 0x02770E);  // actor_delete_group_d500
  op_clr_l(0xFFB1B0);          // anim_a_state
  FRAME_CALL_L(0x0127D2, 0x0224EA);  // raster_off
  FRAME_CALL_L(0x0127D8, 0x00688E);  // scroll_reset_mode
  FRAME_CALL_L(0x0127DE, 0x004B94);  // cam_reset
  op_clr_w(0xFFB366);          // camera_mode
  op_move_w_imm(SCROLL_GEOMETRY, 1);
  FRAME_CALL_L(0x0127EE, 0x0080C2);  // pal_clear_buffer
  FRAME_CALL_L(0x0127F4, 0x004478);  // pal_upload
  struct Art {
    uint32_t source, vram;
  };
  uint32_t own = 0x0127FA;
  for (const Art& art : {Art{0x057FEE, 0x2000}, Art{0x059A78, 0x4000}, Art{0x0602A0, 0x0000}, Art{0x057DF6, 0xC000}}) {
    op_lea(6, 0x00FF0000);  // the decompressor's work buffer
    op_lea(5, art.source);
    op_lea(4, art.vram);
    own += 18;
    FRAME_CALL_L(own, 0x005FE4);  // decomp_to_vram
    own += 6;
  }
  FRAME_CALL_L(0x012852, 0x001902);  // gfx_fill_plane_b_top
  op_addq_w(MODE_SUBSTATE, 1);
  TR_RTS();
}

VXM_ROUTINE(0x01286C, text_page_draw) {
  // The page source: A3 = $01285E + its word offset, pages 1-7.
  tr_set_w(tr_d(0), tr_logic<2>(glue_read16(TEXT_PAGE_INDEX)));  // move.w ($FFB088).w,d0
  tr_charge(tr_cyc_move(SZ_W, EA_ABSW, EA_DN));
  tr_set_w(tr_d(0), tr_logic<2>(tr_d(0) & 7));  // andi.w #7,d0
  tr_charge(tr_cyc_imm(SZ_W));
  tr_set_w(tr_d(0), tr_sub<2>(1, tr_d(0)));  // subq.w #1,d0
  tr_charge(tr_cyc_addq(SZ_W, false));
  tr_set_w(tr_d(0), tr_add<2>(tr_d(0), tr_d(0)));  // add.w d0,d0
  tr_charge(tr_cyc_alu(SZ_W, EA_DN));
  op_lea(3, 0x01285E);
  tr_a(3) += tr_sx16(glue_read16(tr_a(3) + tr_sx16(tr_d(0))));  // adda.w (a3,d0.w),a3
  tr_charge(tr_cyc_adda(SZ_W, EA_D8X));
  op_lea(4, TEXT_BUFFER);

  for (;;) {
    put_text_byte(next_source_byte(1));          // column
    put_text_byte(next_source_byte(1));          // row
    next_source_byte(1);
    tr_set_b(tr_d(1), tr_logic<1>(tr_d(1) | 0x80));  // ori.b #$80,d1: priority forced on
    tr_charge(tr_cyc_imm(SZ_B));
    put_text_byte(tr_d(1));  // attribute
    uint32_t control = next_source_byte(1);
    if (control == 0) {
      // Literal tile bytes up to $FE.
      for (;;) {
        uint32_t tile = next_source_byte(2);
        tr_cmp<1>(0xFE, tile);
        tr_charge(tr_cyc_cmpi(SZ_B));
        if (op_branch(CC_EQ)) break;
        put_text_byte(tile);
        tr_charge(CYC_BRANCH);
      }
    } else {
      bool ascending = control < 0x80;
      uint32_t count = ascending ? control : (control & 15);
      if (!ascending) {
        tr_set_w(tr_d(1), tr_logic<2>(tr_d(1) & 15));  // andi.w #15,d1
        tr_charge(tr_cyc_imm(SZ_W));
      }
      uint32_t tile = next_source_byte(2);
      // A descending run of length 0 is outside the format: it produces nothing.
      for (uint32_t i = 0; i < count; ++i) {
        put_text_byte(tile);
        tile = ascending ? tr_add<1>(1, tile) : tr_sub<1>(1, tile);  // addq.b / subq.b #1,d2
        tr_set_b(tr_d(2), tile);
        tr_charge(tr_cyc_addq(SZ_B, false) + CYC_DBCC);
      }
    }
    tr_cmp<1>(0xFF, glue_read8(tr_a(3)));  // cmpi.b #$FF,(a3)
    tr_charge(tr_cyc_cmpi(SZ_B));
    if (op_branch(CC_EQ)) break;
    put_text_byte(0xFE);  // the next record
  }
  glue_write8(tr_a(4), tr_logic<1>(0xFF));  // move.b #$FF,(a4)
  tr_charge(tr_cyc_move(SZ_B, EA_IMM, EA_IND));

  op_lea(0, TEXT_BUFFER);
  frame_moveq(4, 0);
  FRAME_CALL_L(0x012900, 0x005188);  // gfx_draw_tile_strings
  tr_sp() -= 4;  // move.l a1,-(sp)
  glue_write32(tr_sp(), tr_a(1));
  tr_charge(tr_cyc_move(SZ_L, EA_AN, EA_PREDEC));
  op_lea(1, 0x01298E);
  FRAME_CALL_L(0x01290E, 0x0045E6);  // pal_start_script: record 0
  op_lea(1, 0x012A20);
  op_lea(0, 0xFFFFF0D0, EA_ABSW);
  FRAME_CALL_L(0x01291E, 0x0045EA);  // pal_start_script_at: record 1
  tr_a(1) = glue_read32(tr_sp());  // move.l (sp)+,a1
  tr_sp() += 4;
  tr_charge(tr_cyc_move(SZ_L, EA_POSTINC, EA_AN));

  // The two extra cells at column 24, rows 8 and 9: priority and palette line 3.
  tr_set_w(tr_d(0), tr_logic<2>(glue_read16(TEXT_PAGE_INDEX)));  // move.w ($FFB088).w,d0
  tr_charge(tr_cyc_move(SZ_W, EA_ABSW, EA_DN));
  tr_set_w(tr_d(0), tr_logic<2>(tr_d(0) & 7));  // andi.w #7,d0
  tr_charge(tr_cyc_imm(SZ_W));
  tr_set_w(tr_d(0), tr_lsl<2>(tr_d(0), 2));  // lsl.w #2,d0
  tr_charge(tr_cyc_shift_imm(SZ_W, 2));
  const uint32_t cells[2][2] = {{0x012966, 8}, {0x012968, 9}};
  uint32_t own = 0x012940;
  for (const auto& cell : cells) {
    frame_moveq(5, 24);
    frame_moveq(6, cell[1]);
    tr_set_w(tr_d(7), tr_logic<2>(glue_read16(frame_offset(cell[0], tr_d(0)))));  // move.w table(pc,d0.w),d7
    tr_charge(tr_cyc_move(SZ_W, EA_PCD8X, EA_DN));
    tr_set_w(tr_d(7), tr_logic<2>(tr_d(7) | 0xE000));  // ori.w #$E000,d7
    tr_charge(tr_cyc_imm(SZ_W));
    TR_JSR(own, 0x005224, own + 6, tr_cyc_jsr(EA_ABSL));  // gfx_draw_cell
    own += 18;
  }
  tr_set_w(tr_d(7), tr_logic<2>(0x06A1));  // move.w #$06A1,d7
  tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_DN));
  FRAME_CALL_L(0x012972, 0x005EF0);  // snd_request
  op_move_w_imm(TEXT_PAGE_TIMER, 540);
  op_addq_w(MODE_SUBSTATE, 1);
  TR_RTS();
}

VXM_ROUTINE(0x0129BA, text_page_wait) {
  FRAME_CALL_L(0x0129BA, 0x037D52);  // actor_spawn_type381: one effect object per frame
  tr_set_b(tr_d(0), tr_logic<1>(glue_read8(PAD_PRESSED)));  // move.b ($FFB071).w,d0
  tr_charge(tr_cyc_move(SZ_B, EA_ABSW, EA_DN));
  tr_set_b(tr_d(0), tr_logic<1>(tr_d(0) & 0x70));  // andi.b #$70,d0: the action buttons
  tr_charge(tr_cyc_imm(SZ_B));
  if (op_branch(CC_EQ)) {
    op_subq_w(TEXT_PAGE_TIMER, 1);
    if (op_branch(CC_PL)) TR_RTS();
  }
  FRAME_CALL_L(0x0129D6, 0x004672);  // pal_clear_scripts: the closing script always starts
  FRAME_CALL_L(0x0129DC, 0x0136A2);  // actor_clear_palette_target
  op_lea(1, 0x00013482);
  FRAME_CALL_L(0x0129E8, 0x0045E6);  // pal_start_script
  tr_set_w(tr_d(7), tr_logic<2>(0x06E0));  // move.w #$06E0,d7
  tr_charge(tr_cyc_move(SZ_W, EA_IMM, EA_DN));
  FRAME_CALL_L(0x0129F2, 0x005EF0);  // snd_request
  op_addq_w(MODE_SUBSTATE, 1);
  TR_TAIL(0x0129FA, 0);  // text_page_exit in the same frame
}

VXM_ROUTINE(0x0129FA, text_page_exit) {
  op_tst_w(PALETTE_SCRIPTS);
  if (op_branch(CC_NE)) TR_TAIL(0x012A1E, 0);  // the page stays while the script runs
  FRAME_CALL_L(0x012A00, 0x000C74);  // util_clear_objects
  FRAME_CALL_L(0x012A06, 0x004672);  // pal_clear_scripts
  FRAME_CALL_L(0x012A0C, 0x004B94);  // cam_reset
  op_clr_w(MODE_SUBSTATE);
  op_addq_w(MODE_STEP, 1);
  TR_RTS();
}

VXM_ROUTINE(0x012A1E, text_page_stub_return) { TR_RTS(); }
