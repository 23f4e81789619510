// Text pages shown before a stage: decoded from a compact ROM form into a
// tile-string list, held until a timer runs out or an action button.
#include "frame_common.h"

namespace {
constexpr uint32_t TEXT_BUFFER = 0xFF000000 | ram::picture_timer;  // text_buffer
}  // namespace

VXM_ROUTINE(0x01279C, text_page_dispatch) {
  op_move_w(AbsW(ram::mode_substate), Dn(0));  // 01279C move.w ($FFB02A).w,d0
  op_add_w(Dn(0), Dn(0));                      // 0127A0 add.w d0,d0
  op_move_w(PcTable(0x0127AA, 0), Dn(0));      // 0127A2 move.w $0127AA(pc,d0.w),d0
  TR_JMP_COMPUTED(tr_address(PcTable(0x0127AA, 0)), tr_cyc_jmp(EA_PCD8X));  // 0127A6 jmp $0127AA(pc,d0.w)
}

VXM_ROUTINE(0x0127B2, text_page_init) {
  TR_JSR_L(0x0127B2, at::util_clear_objects);       // 0127B2 jsr util_clear_objects
  TR_JSR_L(0x0127B8, at::pal_clear_scripts);        // 0127B8 jsr pal_clear_scripts
  TR_JSR_L(0x0127BE, at::snd_stop_music);           // 0127BE jsr snd_stop_music
  op_clr_w(AbsW(ram::surface_level));               // 0127C4 clr.w ($FFB3BE).w: its high word
  TR_JSR_L(0x0127C8, at::actor_delete_group_d500);  // 0127C8 jsr actor_delete_group_d500
  op_clr_l(AbsW(ram::anim_a_script));               // 0127CE clr.l ($FFB1B0).w
  TR_JSR_L(0x0127D2, at::raster_off);               // 0127D2 jsr raster_off
  TR_JSR_L(0x0127D8, at::scroll_reset_mode);        // 0127D8 jsr scroll_reset_mode
  TR_JSR_L(0x0127DE, at::cam_reset);                // 0127DE jsr cam_reset
  op_clr_w(AbsW(ram::camera_mode));                 // 0127E4 clr.w ($FFB366).w
  op_move_w(Imm(1), AbsW(ram::scroll_geometry));    // 0127E8 move.w #1,($FFB1D0).w
  TR_JSR_L(0x0127EE, at::pal_clear_buffer);         // 0127EE jsr pal_clear_buffer
  TR_JSR_L(0x0127F4, at::pal_upload);               // 0127F4 jsr pal_upload
  // Each art block: the work buffer, the source, and the VRAM address as a
  // word (lea (xxx).w,a4); ($C000).w sign-extends to A4 = $FFFFC000, whose
  // low word is the VRAM address.
  op_lea(AbsL(0x00FF0000), 6);                    // 0127FA lea ($FF0000).l,a6: the work buffer
  op_lea(AbsL(0x00057FEE), 5);                    // 012800 lea ($57FEE).l,a5
  op_lea(AbsW(0x2000), 4);                        // 012806 lea ($2000).w,a4
  TR_JSR_L(0x01280A, at::decomp_to_vram);         // 01280A jsr decomp_to_vram
  op_lea(AbsL(0x00FF0000), 6);                    // 012810 lea ($FF0000).l,a6
  op_lea(AbsL(0x00059A78), 5);                    // 012816 lea ($59A78).l,a5
  op_lea(AbsW(0x4000), 4);                        // 01281C lea ($4000).w,a4
  TR_JSR_L(0x012820, at::decomp_to_vram);         // 012820 jsr decomp_to_vram
  op_lea(AbsL(0x00FF0000), 6);                    // 012826 lea ($FF0000).l,a6
  op_lea(AbsL(0x000602A0), 5);                    // 01282C lea ($602A0).l,a5
  op_lea(AbsW(0x0000), 4);                        // 012832 lea ($0).w,a4
  TR_JSR_L(0x012836, at::decomp_to_vram);         // 012836 jsr decomp_to_vram
  op_lea(AbsL(0x00FF0000), 6);                    // 01283C lea ($FF0000).l,a6
  op_lea(AbsL(0x00057DF6), 5);                    // 012842 lea ($57DF6).l,a5
  op_lea(AbsW(0xC000), 4);                        // 012848 lea ($C000).w,a4
  TR_JSR_L(0x01284C, at::decomp_to_vram);         // 01284C jsr decomp_to_vram
  TR_JSR_L(0x012852, at::gfx_fill_plane_b_top);     // 012852 jsr gfx_fill_plane_b_top
  op_addq_w(1, AbsW(ram::mode_substate));           // 012858 addq.w #1,($FFB02A).w
  TR_RTS();                                         // 01285C rts
}

// The decoder: one record per pass (column, row, attribute with priority
// forced on, one item), $FE between records, $FF after the last. A run
// enters its loop at the dbf, so a count of 0 produces nothing.
VXM_ROUTINE(0x01286C, text_page_draw) {
  op_move_w(AbsW(ram::text_page_index), Dn(0));  // 01286C move.w ($FFB088).w,d0
  op_andi_w(7, Dn(0));                           // 012870 andi.w #7,d0
  op_subq_w(1, Dn(0));                           // 012874 subq.w #1,d0
  op_add_w(Dn(0), Dn(0));                        // 012876 add.w d0,d0
  op_lea(AbsL(0x01285E), 3);                     // 012878 lea ($1285E).l,a3
  op_adda_w(Idx(3, tr_ext(0, false, 0)), 3);     // 01287E adda.w (a3,d0.w),a3: the page source
  op_lea(AbsL(TEXT_BUFFER), 4);                  // 012882 lea ($FF3000).l,a4
  for (;;) {
    op_move_b(PostInc(3), Dn(1));                // ~012888 move.b (a3)+,d1: column
    op_move_b(Dn(1), PostInc(4));                // ~01288A move.b d1,(a4)+
    op_move_b(PostInc(3), Dn(1));                // ~01288C move.b (a3)+,d1: row
    op_move_b(Dn(1), PostInc(4));                // ~01288E move.b d1,(a4)+
    op_move_b(PostInc(3), Dn(1));                // ~012890 move.b (a3)+,d1: attribute
    op_ori_b(0x80, Dn(1));                       // ~012892 ori.b #$80,d1: priority forced on
    op_move_b(Dn(1), PostInc(4));                // ~012896 move.b d1,(a4)+
    op_move_b(PostInc(3), Dn(1));                // ~012898 move.b (a3)+,d1: the item's control byte
    if (br(CC_EQ)) {                             // ~01289A beq.s literal
      for (;;) {
        op_move_b(PostInc(3), Dn(2));            // ~0128AE move.b (a3)+,d2
        op_cmpi_b(0xFE, Dn(2));                  // ~0128B0 cmpi.b #$FE,d2
        if (br(CC_EQ)) break;                    // ~0128B4 beq.s next
        op_move_b(Dn(2), PostInc(4));            // ~0128B6 move.b d2,(a4)+
        bra();                                   // ~0128B8 bra.s literal
      }
    } else if (br(CC_MI)) {                      // ~01289C bmi.s down
      op_andi_w(15, Dn(1));                      // ~0128BA andi.w #15,d1: bits 4-6 ignored
      op_move_b(PostInc(3), Dn(2));              // ~0128BE move.b (a3)+,d2
      bra();                                     // ~0128C0 bra.s down_count
      while (op_dbf(1)) {                        // ~0128C6 dbf d1,down_put
        op_move_b(Dn(2), PostInc(4));            // ~0128C2 move.b d2,(a4)+
        op_subq_b(1, Dn(2));                     // ~0128C4 subq.b #1,d2
      }
    } else {
      op_ext_w(1);                               // ~01289E ext.w d1: 1-127
      op_move_b(PostInc(3), Dn(2));              // ~0128A0 move.b (a3)+,d2
      bra();                                     // ~0128A2 bra.s up_count
      while (op_dbf(1)) {                        // ~0128A8 dbf d1,up_put
        op_move_b(Dn(2), PostInc(4));            // ~0128A4 move.b d2,(a4)+
        op_addq_b(1, Dn(2));                     // ~0128A6 addq.b #1,d2
      }
      bra();                                     // ~0128AC bra.s next
    }
    op_cmpi_b(0xFF, Ind(3));                     // ~0128CA cmpi.b #$FF,(a3)
    if (br(CC_EQ)) break;                        // ~0128CE beq.s done
    op_move_b(Imm(0xFE), PostInc(4));            // ~0128D0 move.b #$FE,(a4)+
    bra();                                       // ~0128D4 bra.s record
  }
  op_move_b(Imm(0xFF), Ind(4));                  // 0128F4 move.b #$FF,(a4)
  op_lea(AbsL(TEXT_BUFFER), 0);                  // 0128F8 lea ($FF3000).l,a0
  op_moveq(0, 4);                                // 0128FE moveq #0,d4
  TR_JSR_L(0x012900, at::gfx_draw_tile_strings); // 012900 jsr gfx_draw_tile_strings
  op_move_l(An(1), PreDec(7));                   // 012906 move.l a1,-(sp)
  op_lea(AbsL(0x01298E), 1);                     // 012908 lea ($1298E).l,a1
  TR_JSR_L(0x01290E, at::pal_start_script);      // 01290E jsr pal_start_script: record 0
  op_lea(AbsL(0x012A20), 1);                     // 012914 lea ($12A20).l,a1
  op_lea(AbsW(ram::palette_scripts + 0x10), 0);  // 01291A lea ($FFF0D0).w,a0
  TR_JSR_L(0x01291E, at::pal_start_script_at);   // 01291E jsr pal_start_script_at: record 1
  op_move_l(PostInc(7), An(1));                  // 012924 move.l (sp)+,a1
  // The two extra cells at column 24, rows 8 and 9: priority and palette
  // line 3. The table is indexed without the page's - 1; page 0's entry
  // would overlap the end of this routine.
  op_move_w(AbsW(ram::text_page_index), Dn(0));  // 012926 move.w ($FFB088).w,d0
  op_andi_w(7, Dn(0));                           // 01292A andi.w #7,d0
  op_lsl_w(2, 0);                                // 01292E lsl.w #2,d0
  op_moveq(24, 5);                               // 012930 moveq #24,d5
  op_moveq(8, 6);                                // 012932 moveq #8,d6
  op_move_w(PcTable(0x012966, 0), Dn(7));        // 012934 move.w $012966(pc,d0.w),d7
  op_ori_w(0xE000, Dn(7));                       // 012938 ori.w #$E000,d7
  TR_JSR_L(0x01293C, at::gfx_draw_cell);         // 01293C jsr gfx_draw_cell
  op_moveq(24, 5);                               // 012942 moveq #24,d5
  op_moveq(9, 6);                                // 012944 moveq #9,d6
  op_move_w(PcTable(0x012968, 0), Dn(7));        // 012946 move.w $012968(pc,d0.w),d7
  op_ori_w(0xE000, Dn(7));                       // 01294A ori.w #$E000,d7
  TR_JSR_L(0x01294E, at::gfx_draw_cell);         // 01294E jsr gfx_draw_cell
  op_move_w(Imm(0x06A1), Dn(7));                 // 012954 move.w #$06A1,d7
  TR_JSR_L(0x012958, at::snd_request);           // 012958 jsr snd_request
  op_move_w(Imm(540), AbsW(ram::text_page_timer));  // 01295E move.w #540,($FFB00C).w
  op_addq_w(1, AbsW(ram::mode_substate));        // 012964 addq.w #1,($FFB02A).w
  TR_RTS();                                      // 012968 rts
}

VXM_ROUTINE(0x0129BA, text_page_wait) {
  TR_JSR_L(0x0129BA, at::actor_spawn_type381);  // 0129BA jsr actor_spawn_type381: one effect object per frame
  op_move_b(AbsW(ram::pad_pressed), Dn(0));     // 0129C0 move.b ($FFB071).w,d0
  op_andi_b(0x70, Dn(0));                       // 0129C4 andi.b #$70,d0: the action buttons
  if (br(CC_EQ)) {                              // ~0129C8 bne.w ending
    op_subq_w(1, AbsW(ram::text_page_timer));   // ~0129CC subq.w #1,($FFB00C).w
    if (br(CC_PL)) TR_RTS();                    // ~0129D0 bmi.s ending / ~0129D2 rts
  }
  TR_JSR_L(0x0129D4, at::pal_clear_scripts);    // 0129D4 jsr pal_clear_scripts: the closing script always starts
  TR_JSR_L(0x0129DA, at::actor_clear_palette_target);  // 0129DA jsr actor_clear_palette_target
  op_lea(AbsL(0x00013482), 1);                  // 0129E0 lea ($13482).l,a1
  TR_JSR_L(0x0129E6, at::pal_start_script);     // 0129E6 jsr pal_start_script
  op_move_w(Imm(0x06E0), Dn(7));                // 0129EC move.w #$06E0,d7
  TR_JSR_L(0x0129F0, at::snd_request);          // 0129F0 jsr snd_request
  op_addq_w(1, AbsW(ram::mode_substate));       // 0129F6 addq.w #1,($FFB02A).w
  TR_TAIL(at::text_page_exit, 0);               // falls into text_page_exit in the same frame
}

VXM_ROUTINE(0x0129FA, text_page_exit) {
  op_tst_w(AbsW(ram::palette_scripts));         // 0129FA tst.w ($FFF0C0).w
  if (br(CC_NE)) TR_TAIL(at::text_page_stub_return, 0);  // 0129FE bne.s $012A1E: the page stays while the script runs
  TR_JSR_L(0x012A00, at::util_clear_objects);   // 012A00 jsr util_clear_objects
  TR_JSR_L(0x012A06, at::pal_clear_scripts);    // 012A06 jsr pal_clear_scripts
  TR_JSR_L(0x012A0C, at::cam_reset);            // 012A0C jsr cam_reset
  op_clr_w(AbsW(ram::mode_substate));           // 012A12 clr.w ($FFB02A).w
  op_addq_w(1, AbsW(ram::mode_step));           // 012A16 addq.w #1,($FFB028).w
  TR_RTS();                                     // ~012A1A rts
}

VXM_ROUTINE(0x012A1E, text_page_stub_return) { TR_RTS(); }  // 012A1E rts
