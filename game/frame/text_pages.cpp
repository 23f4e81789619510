// Text pages shown before a stage: decoded from a compact ROM form into a
// tile-string list, held until a timer runs out or an action button.
#include <initializer_list>

#include "frame_common.h"

namespace {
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
  op_move_w(AbsW(ram::mode_substate), Dn(0));  // move.w ($FFB02A).w,d0
  op_add_w(Dn(0), Dn(0));  // add.w d0,d0
  op_move_w(PcTable(0x0127AA, 0), Dn(0));  // move.w 0x0127AA(pc,d0.w),d0
  TR_JMP_COMPUTED(tr_address(PcTable(0x0127AA, 0)), tr_cyc_jmp(EA_PCD8X));  // jmp 0x0127AA(pc,d0.w)
}

VXM_ROUTINE(0x0127B2, text_page_init) {
  TR_JSR_L(0x0127B2, at::util_clear_objects);  // util_clear_objects
  TR_JSR_L(0x0127B8, at::pal_clear_scripts);  // pal_clear_scripts
  TR_JSR_L(0x0127BE, at::snd_stop_music);  // snd_stop_music
  op_clr_w(AbsW(0xFFB3BE));          // the high word of surface_level
  TR_JSR_L(0x0127C8, at::actor_delete_group_d500);  // actor_delete_group_d500
  op_clr_l(AbsW(ram::anim_a_script));
  TR_JSR_L(0x0127D2, at::raster_off);  // raster_off
  TR_JSR_L(0x0127D8, at::scroll_reset_mode);  // scroll_reset_mode
  TR_JSR_L(0x0127DE, at::cam_reset);  // cam_reset
  op_clr_w(AbsW(0xFFB366));          // camera_mode
  op_move_w(Imm(1), AbsW(ram::scroll_geometry));
  TR_JSR_L(0x0127EE, at::pal_clear_buffer);  // pal_clear_buffer
  TR_JSR_L(0x0127F4, at::pal_upload);  // pal_upload
  struct Art {
    uint32_t source, vram;
  };
  uint32_t own = 0x0127FA;
  for (const Art& art : {Art{0x057FEE, 0x2000}, Art{0x059A78, 0x4000}, Art{0x0602A0, 0x0000}, Art{0x057DF6, 0xC000}}) {
    op_lea(AbsL(0x00FF0000), 6);  // the decompressor's work buffer
    op_lea(AbsL(art.source), 5);
    op_lea(AbsL(art.vram), 4);
    own += 18;
    TR_JSR_L(own, at::decomp_to_vram);  // decomp_to_vram
    own += 6;
  }
  TR_JSR_L(0x012852, at::gfx_fill_plane_b_top);  // gfx_fill_plane_b_top
  op_addq_w(1, AbsW(ram::mode_substate));
  TR_RTS();
}

VXM_ROUTINE(0x01286C, text_page_draw) {
  // The page source: A3 = $01285E + its word offset, pages 1-7.
  op_move_w(AbsW(ram::text_page_index), Dn(0));  // move.w ($FFB088).w,d0
  op_andi_w(7, Dn(0));  // andi.w #7,d0
  op_subq_w(1, Dn(0));  // subq.w #1,d0
  op_add_w(Dn(0), Dn(0));  // add.w d0,d0
  op_lea(AbsL(0x01285E), 3);
  tr_a(3) += tr_sx16(glue_read16(tr_a(3) + tr_sx16(tr_d(0))));  // adda.w (a3,d0.w),a3
  tr_charge(tr_cyc_adda(SZ_W, EA_D8X));
  op_lea(AbsL(TEXT_BUFFER), 4);

  for (;;) {
    put_text_byte(next_source_byte(1));          // column
    put_text_byte(next_source_byte(1));          // row
    next_source_byte(1);
    op_ori_b(0x80, Dn(1));  // ori.b #$80,d1: priority forced on
    put_text_byte(tr_d(1));  // attribute
    uint32_t control = next_source_byte(1);
    if (control == 0) {
      // Literal tile bytes up to $FE.
      for (;;) {
        uint32_t tile = next_source_byte(2);
        tr_cmp<1>(0xFE, tile);
        tr_charge(tr_cyc_cmpi(SZ_B));
        if (br(CC_EQ)) break;
        put_text_byte(tile);
        bra();
      }
    } else {
      bool ascending = control < 0x80;
      uint32_t count = ascending ? control : (control & 15);
      if (!ascending) {
        op_andi_w(15, Dn(1));  // andi.w #15,d1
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
    if (br(CC_EQ)) break;
    put_text_byte(0xFE);  // the next record
  }
  op_move_b(Imm(0xFF), Ind(4));  // move.b #$FF,(a4)

  op_lea(AbsL(TEXT_BUFFER), 0);
  op_moveq(0, 4);
  TR_JSR_L(0x012900, at::gfx_draw_tile_strings);  // gfx_draw_tile_strings
  tr_sp() -= 4;  // move.l a1,-(sp)
  glue_write32(tr_sp(), tr_a(1));
  tr_charge(tr_cyc_move(SZ_L, EA_AN, EA_PREDEC));
  op_lea(AbsL(0x01298E), 1);
  TR_JSR_L(0x01290E, at::pal_start_script);  // pal_start_script: record 0
  op_lea(AbsL(0x012A20), 1);
  op_lea(AbsW(0xFFFFF0D0), 0);
  TR_JSR_L(0x01291E, at::pal_start_script_at);  // pal_start_script_at: record 1
  tr_a(1) = glue_read32(tr_sp());  // move.l (sp)+,a1
  tr_sp() += 4;
  tr_charge(tr_cyc_move(SZ_L, EA_POSTINC, EA_AN));

  // The two extra cells at column 24, rows 8 and 9: priority and palette line 3.
  op_move_w(AbsW(ram::text_page_index), Dn(0));  // move.w ($FFB088).w,d0
  op_andi_w(7, Dn(0));  // andi.w #7,d0
  op_lsl_w(2, 0);  // lsl.w #2,d0
  const uint32_t cells[2][2] = {{0x012966, 8}, {0x012968, 9}};
  uint32_t own = 0x012940;
  for (const auto& cell : cells) {
    op_moveq(24, 5);
    op_moveq(cell[1], 6);
    op_move_w(PcTable(cell[0], 0), Dn(7));  // move.w table(pc,d0.w),d7
    op_ori_w(0xE000, Dn(7));  // ori.w #$E000,d7
    TR_JSR(own, 0x005224, own + 6, tr_cyc_jsr(EA_ABSL));  // gfx_draw_cell
    own += 18;
  }
  op_move_w(Imm(0x06A1), Dn(7));  // move.w #$06A1,d7
  TR_JSR_L(0x012972, at::snd_request);  // snd_request
  op_move_w(Imm(540), AbsW(ram::text_page_timer));
  op_addq_w(1, AbsW(ram::mode_substate));
  TR_RTS();
}

VXM_ROUTINE(0x0129BA, text_page_wait) {
  TR_JSR_L(0x0129BA, at::actor_spawn_type381);  // actor_spawn_type381: one effect object per frame
  op_move_b(AbsW(ram::pad_pressed), Dn(0));  // move.b ($FFB071).w,d0
  op_andi_b(0x70, Dn(0));  // andi.b #$70,d0: the action buttons
  if (br(CC_EQ)) {
    op_subq_w(1, AbsW(ram::text_page_timer));
    if (br(CC_PL)) TR_RTS();
  }
  TR_JSR_L(0x0129D6, at::pal_clear_scripts);  // pal_clear_scripts: the closing script always starts
  TR_JSR_L(0x0129DC, at::actor_clear_palette_target);  // actor_clear_palette_target
  op_lea(AbsL(0x00013482), 1);
  TR_JSR_L(0x0129E8, at::pal_start_script);  // pal_start_script
  op_move_w(Imm(0x06E0), Dn(7));  // move.w #$06E0,d7
  TR_JSR_L(0x0129F2, at::snd_request);  // snd_request
  op_addq_w(1, AbsW(ram::mode_substate));
  TR_TAIL(at::text_page_exit, 0);  // text_page_exit in the same frame
}

VXM_ROUTINE(0x0129FA, text_page_exit) {
  op_tst_w(AbsW(ram::palette_scripts));
  if (br(CC_NE)) TR_TAIL(at::text_page_stub_return, 0);  // the page stays while the script runs
  TR_JSR_L(0x012A00, at::util_clear_objects);  // util_clear_objects
  TR_JSR_L(0x012A06, at::pal_clear_scripts);  // pal_clear_scripts
  TR_JSR_L(0x012A0C, at::cam_reset);  // cam_reset
  op_clr_w(AbsW(ram::mode_substate));
  op_addq_w(1, AbsW(ram::mode_step));
  TR_RTS();
}

VXM_ROUTINE(0x012A1E, text_page_stub_return) { TR_RTS(); }
