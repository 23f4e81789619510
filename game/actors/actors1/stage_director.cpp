// The stage director in slot 3: its state dispatch, the approach (pan in,
// hand-off to the slot-4 actor), the backdrop (art, plane B rows, the pan
// toward x 1727) and the descent behind the riser down to y 511, where the
// camera and every slot are re-based to the screen. Also the background
// rumble and the plane B row drawer that the later states share.
#include "director_common.h"

using namespace director;

namespace {
constexpr uint32_t SLOT_2 = slot::address(2);
constexpr uint32_t SLOT_4 = slot::address(4);
constexpr uint32_t SLOT_5 = slot::address(5);
constexpr uint32_t SLOT_63 = slot::address(63);
constexpr uint32_t BLOCK_DEFS = 0xFF000000u | ram::stage_block_defs;  // $FFFF8000
constexpr int32_t RUMBLE_STEP = 0x1800;
constexpr uint32_t RUMBLE_FASTEST = 0xFFFE8000;  // -1.5 pixels per frame
}  // namespace

VXM_ROUTINE(0x014038, actor_stage_director) {
  director::jump_by_word(obj::state, rom::STAGE_DIRECTOR_STATES);  // 014038-014045: 2(a1) through $014046
}

VXM_ROUTINE(0x014060, director_pan_in) {
  op_tst_w(Fld(1, obj::substate));                           // 014060 tst.w 4(a1)
  if (br(CC_NE)) goto panning;                               // 014064 bne.s $0140A8
  op_bclr(Imm(1), Fld(1, obj::flags));                       // 014066 bclr #1,39(a1)
  op_move_b(Imm(1), Fld(1, obj::hidden));                    // 01406C move.b #1,28(a1)
  request_pan(0x04800000, 0x00FF0000);                       // 014072-01409F: pan to (1152, 255)
  op_move_w(Imm(1), Fld(1, obj::substate));                  // 0140A0 move.w #1,4(a1)
  TR_RTS();                                                  // 0140A6 rts
panning:
  hold_player_on_screen();                                   // 0140A8-0140B7
  op_cmpi_w(2, AbsW(ram::pan_state_x));                      // 0140B8 cmpi.w #2,($B3C6).w
  if (br(CC_NE)) TR_RTS();                                   // 0140BE bne.s $014102
  op_cmpi_w(2, AbsW(ram::pan_state_y));                      // 0140C0 cmpi.w #2,($B3C8).w
  if (br(CC_NE)) TR_RTS();                                   // 0140C6 bne.s $014102
  op_clr_w(AbsW(ram::camera_mode));                          // 0140C8 clr.w ($B366).w
  TR_JSR_L(0x0140CC, at::plane_anim_a_stop);                 // 0140CC jsr plane_anim_a_stop
  TR_JSR_L(0x0140D2, at::scroll_reset_mode);                 // 0140D2 jsr scroll_reset_mode
  // Slot 4 becomes type 81 in place: nothing of it is cleared but its state.
  op_move_w(Imm(81), AbsL(SLOT_4));                          // 0140D8 move.w #81,($FFC200).l
  op_clr_l(AbsW(SLOT_4 + obj::state));                       // 0140E0 clr.l ($C202).w
  op_move_l(Imm(0x04800000), AbsW(SLOT_4 + obj::x));         // 0140E4 move.l #$04800000,($C206).w
  op_move_l(Imm(0x01C00000), AbsW(SLOT_4 + obj::y));         // 0140EC move.l #$01C00000,($C20A).w
  op_clr_w(Fld(1, obj::substate));                           // 0140F4 clr.w 4(a1)
  op_clr_w(Fld(1, obj::timer));                              // 0140F8 clr.w 80(a1)
  op_move_w(Imm(1), Fld(1, obj::state));                     // 0140FC move.w #1,2(a1)
  TR_RTS();                                                  // 014102 rts
}

VXM_ROUTINE(0x014104, director_backdrop) {
  op_move_w(Fld(1, obj::substate), Dn(0));                   // 014104 move.w 4(a1),d0
  if (!br(CC_NE)) TR_RTS();                                  // 014108 bne.s $01410C / 01410A rts
  op_cmpi_w(1, Dn(0));                                       // 01410C cmpi.w #1,d0
  if (br(CC_EQ)) goto art;                                   // 014110 beq.s $01411E
  op_cmpi_w(2, Dn(0));                                       // 014112 cmpi.w #2,d0
  if (br(CC_EQ)) goto approach;                              // 014116 beq.w $0141D0
  bra();                                                     // 01411A bra.w $014224
  goto final_pan;

art:
  op_tst_w(Fld(1, obj::timer));                              // 01411E tst.w 80(a1)
  if (br(CC_EQ)) goto phase0;                                // 014122 beq.s $01412E
  op_cmpi_w(1, Fld(1, obj::timer));                          // 014124 cmpi.w #1,80(a1)
  if (br(CC_EQ)) goto phase1;                                // 01412A beq.s $01413E
  bra();                                                     // 01412C bra.s $01415C
  goto rows;
phase0:
  op_lea(AbsL(rom::BACKDROP_ART_SET), 0);                    // 01412E lea ($0148E8).l,a0
  op_clr_w(AbsW(ART_BUSY));                                  // 014134 clr.w ($B38E).w
  op_move_w(Imm(1), Fld(1, obj::timer));                     // 014138 move.w #1,80(a1)
phase1:
  TR_JSR_L(0x01413E, at::decomp_art_to_ram_step);            // 01413E jsr decomp_art_to_ram_step
  op_tst_w(AbsW(ART_PIECES_LEFT));                           // 014144 tst.w ($B37E).w
  if (br(CC_PL)) TR_RTS();                                   // 014148 bpl.s $01415A
  op_move_w(Imm(0xE000), Fld(1, director::row_vram));        // 01414A move.w #$E000,114(a1)
  op_clr_w(Fld(1, director::rows_drawn));                    // 014150 clr.w 116(a1)
  op_move_w(Imm(2), Fld(1, obj::timer));                     // 014154 move.w #2,80(a1)
  TR_RTS();                                                  // 01415A rts

rows:
  op_cmpi_w(16, Fld(1, director::rows_drawn));               // 01415C cmpi.w #16,116(a1)
  if (!br(CC_GE)) TR_JMP_L(at::director_draw_backdrop_row);  // 014162 bge.s $01416A / 014164 jmp
  op_move_w(Imm(2), AbsW(ram::scroll_mode));                 // 01416A move.w #2,($B3B8).w
  op_clr_w(AbsW(ram::scroll_mode_step));                     // 014170 clr.w ($B3BA).w
  op_move_w(An(1), PreDec(7));                               // 014174 move.w a1,-(a7)
  TR_JSR_L(0x014176, at::cam_set_follow_player);             // 014176 jsr cam_set_follow_player
  op_movea_w(PostInc(7), 1);                                 // 01417C movea.w (a7)+,a1
  op_move_w(AbsW(ram::camera_x), AbsW(PLAYER_X_MIN));        // 01417E move.w ($B1D2).w,($C06E).w
  op_move_w(Imm(0x07FF), AbsW(PLAYER_X_MAX));                // 014184 move.w #$7FF,($C070).w
  op_move_w(AbsW(ram::camera_x), AbsW(CAMERA_X_MIN));        // 01418A move.w ($B1D2).w,($B39C).w
  op_move_w(Imm(0x06BF), AbsW(CAMERA_X_MAX));                // 014190 move.w #$6BF,($B39E).w
  op_move_w(Imm(0x00FF), AbsW(CAMERA_Y_MIN));                // 014196 move.w #$FF,($B3A0).w
  op_move_w(Imm(0x00FF), AbsW(CAMERA_Y_MAX));                // 01419C move.w #$FF,($B3A2).w
  op_bset(Imm(0), AbsW(ram::palette_dirty));                 // 0141A2 bset #0,($B075).w
  op_lea(AbsL(rom::BACKDROP_PALETTE), 3);                    // 0141A8 lea ($073214).l,a3
  op_lea(AbsW(ram::palette_line_2), 2);                      // 0141AE lea ($F6C0).w,a2
  TR_JSR_L(0x0141B2, at::pal_copy_16);                       // 0141B2 jsr pal_copy_16
  op_moveq(3, 0);                                            // 0141B8 moveq #3,d0
  TR_JSR_L(0x0141BA, at::obj_spawn_type99);                  // 0141BA jsr obj_spawn_type99
  op_clr_w(Fld(1, director::rows_drawn));                    // 0141C0 clr.w 116(a1)
  op_clr_w(Fld(1, obj::timer));                              // 0141C4 clr.w 80(a1)
  op_move_w(Imm(2), Fld(1, obj::substate));                  // 0141C8 move.w #2,4(a1)
  TR_RTS();                                                  // 0141CE rts

approach:
  TR_JSR_L(0x0141D0, at::director_rumble);                   // 0141D0 jsr director_rumble
  op_move_w(AbsW(ram::camera_x), Dn(0));                     // 0141D6 move.w ($B1D2).w,d0
  op_addi_w(0x0080, Dn(0));                                  // 0141DA addi.w #$80,d0
  op_cmp_w(AbsW(CAMERA_X_MAX), Dn(0));                       // 0141DE cmp.w ($B39E).w,d0
  if (br(CC_LT)) TR_RTS();                                   // 0141E2 blt.s $014222
  request_pan(0x06BF0000, 0x00FF0000);                       // 0141E4-014211: pan to (1727, 255)
  op_move_w(Imm(0x06E0), Dn(7));                             // 014212 move.w #$06E0,d7
  TR_JSR_L(0x014216, at::snd_request);                       // 014216 jsr snd_request
  op_move_w(Imm(3), Fld(1, obj::substate));                  // 01421C move.w #3,4(a1)
  TR_RTS();                                                  // 014222 rts

final_pan:
  TR_JSR_L(0x014224, at::director_rumble);                   // 014224 jsr director_rumble
  op_move_w(AbsW(ram::camera_x), Dn(0));                     // 01422A move.w ($B1D2).w,d0
  op_move_w(Dn(0), AbsW(CAMERA_X_MIN));                      // 01422E move.w d0,($B39C).w
  op_move_w(Dn(0), AbsW(PLAYER_X_MIN));                      // 014232 move.w d0,($C06E).w
  op_addi_w(0x0140, Dn(0));                                  // 014236 addi.w #$140,d0
  op_move_w(Dn(0), AbsW(PLAYER_X_MAX));                      // 01423A move.w d0,($C070).w
  op_cmpi_w(2, AbsW(ram::pan_state_x));                      // 01423E cmpi.w #2,($B3C6).w
  if (br(CC_NE)) TR_RTS();                                   // 014244 bne.s $014286
  op_cmpi_w(2, AbsW(ram::pan_state_y));                      // 014246 cmpi.w #2,($B3C8).w
  if (br(CC_NE)) TR_RTS();                                   // 01424C bne.s $014286
  op_move_w(Imm(0x06A5), Dn(7));                             // 01424E move.w #$06A5,d7
  TR_JSR_L(0x014252, at::snd_request);                       // 014252 jsr snd_request
  op_move_w(An(1), PreDec(7));                               // 014258 move.w a1,-(a7)
  TR_JSR_L(0x01425A, at::cam_set_follow_player);             // 01425A jsr cam_set_follow_player
  op_movea_w(PostInc(7), 1);                                 // 014260 movea.w (a7)+,a1
  op_lea(AbsW(SLOT_2), 2);                                   // 014262 lea ($C100).w,a2
  TR_JSR_L(0x014266, at::obj_clear_slot_a2);                 // 014266 jsr obj_clear_slot_a2
  op_move_w(Imm(5), Ind(2));                                 // 01426C move.w #5,(a2)
  op_move_w(Imm(0x07A0), Fld(2, obj::x));                    // 014270 move.w #$7A0,6(a2)
  op_move_w(Imm(0x0190), Fld(2, obj::y));                    // 014276 move.w #$190,10(a2)
  op_clr_w(Fld(1, obj::substate));                           // 01427C clr.w 4(a1)
  op_move_w(Imm(2), Fld(1, obj::state));                     // 014280 move.w #2,2(a1)
  TR_RTS();                                                  // 014286 rts
}

VXM_ROUTINE(0x014288, director_riser) {
  TR_JSR_L(0x014288, at::director_rumble);                   // 014288 jsr director_rumble
  op_move_w(Fld(1, obj::substate), Dn(0));                   // 01428E move.w 4(a1),d0
  if (!br(CC_NE)) TR_RTS();                                  // 014292 bne.s $014296 / 014294 rts
  op_cmpi_w(1, Dn(0));                                       // 014296 cmpi.w #1,d0
  if (br(CC_NE)) goto rising;                                // 01429A bne.s $0142C8
  op_lea(AbsW(SLOT_63), 2);                                  // 01429C lea ($DF80).w,a2
  TR_JSR_L(0x0142A0, at::obj_clear_slot_a2);                 // 0142A0 jsr obj_clear_slot_a2
  op_move_w(Imm(3), Ind(2));                                 // 0142A6 move.w #3,(a2)
  op_move_w(Imm(0x02C0), Fld(2, obj::y));                    // 0142AA move.w #$2C0,10(a2)
  op_move_w(AbsW(ram::player_x), Fld(2, obj::x));            // 0142B0 move.w ($C006).w,6(a2)
  op_move_w(Imm(0x01FF), AbsW(CAMERA_Y_MAX));                // 0142B6 move.w #$1FF,($B3A2).w
  op_clr_w(Fld(1, obj::timer));                              // 0142BC clr.w 80(a1)
  op_move_w(Imm(2), Fld(1, obj::substate));                  // 0142C0 move.w #2,4(a1)
  TR_RTS();                                                  // 0142C6 rts

rising:
  op_tst_w(Fld(1, obj::timer));                              // 0142C8 tst.w 80(a1)
  if (br(CC_NE)) goto descending;                            // 0142CC bne.s $014332
  // The riser's top (its y less its box half-height, 4 pixels of margin)
  // has come up to the player.
  op_move_w(AbsW(SLOT_63 + obj::y), Dn(0));                  // 0142CE move.w ($DF8A).w,d0
  op_sub_w(AbsW(SLOT_63 + obj::box_h), Dn(0));               // 0142D2 sub.w ($DFB8).w,d0
  op_subq_w(4, Dn(0));                                       // 0142D6 subq.w #4,d0
  op_cmp_w(AbsW(ram::player_y), Dn(0));                      // 0142D8 cmp.w ($C00A).w,d0
  if (br(CC_GT)) TR_RTS();                                   // 0142DC bgt.s $0142C6
  request_pan(0x06BF0000, 0x01FF0000, abs_l);                // 0142DE-014319: pan to (1727, 511)
  op_lea(AbsL(SLOT_5), 2);                                   // 01431A lea ($FFC280).l,a2
  TR_JSR_L(0x014320, at::obj_clear_slot_a2);                 // 014320 jsr obj_clear_slot_a2
  op_move_w(Imm(49), Ind(2));                                // 014326 move.w #49,(a2)
  op_move_w(Imm(1), Fld(1, obj::timer));                     // 01432A move.w #1,80(a1)
  TR_RTS();                                                  // 014330 rts

descending:
  hold_player_on_screen();                                   // 014332-014341
  op_cmpi_w(2, AbsW(ram::pan_state_x));                      // 014342 cmpi.w #2,($B3C6).w
  if (br(CC_NE)) TR_RTS();                                   // 014348 bne.s $014330
  op_cmpi_w(2, AbsW(ram::pan_state_y));                      // 01434A cmpi.w #2,($B3C8).w
  if (br(CC_NE)) TR_RTS();                                   // 014350 bne.s $014330
  op_clr_w(AbsW(ram::camera_mode));                          // 014352 clr.w ($B366).w
  op_move_w(Imm(0x01FF), AbsW(ram::camera_y));               // 014356 move.w #$1FF,($B1D6).w
  op_move_w(Imm(0x01FF), AbsW(CAMERA_Y_MIN));                // 01435C move.w #$1FF,($B3A0).w
  op_clr_l(AbsW(ram::camera_x_step));                        // 014362 clr.l ($B1DA).w
  op_clr_l(AbsW(ram::camera_y_step));                        // 014366 clr.l ($B1DE).w
  // Both indexes alike: the camera does not re-apply the geometry record.
  op_move_w(Imm(1), AbsW(ram::scroll_geometry));             // 01436A move.w #1,($B1D0).w
  op_move_w(Imm(1), AbsW(ram::scroll_geometry_applied));     // 014370 move.w #1,($B1E2).w
  op_clr_w(AbsW(PLAYER_X_MIN));                              // 014376 clr.w ($C06E).w
  op_move_w(Imm(0x0140), AbsW(PLAYER_X_MAX));                // 01437A move.w #$140,($C070).w
  // From here on positions are screen positions: every slot is moved by
  // the camera, free ones and the player included.
  op_lea(AbsW(ram::object_table), 0);                        // 014380 lea ($C000).w,a0
  op_move_w(AbsW(ram::camera_x), Dn(0));                     // 014384 move.w ($B1D2).w,d0
  op_move_w(AbsW(ram::camera_y), Dn(1));                     // 014388 move.w ($B1D6).w,d1
  op_moveq(63, 2);                                           // 01438C moveq #63,d2
  do {
    op_sub_w(Dn(0), Fld(0, obj::x));                         // 01438E sub.w d0,6(a0)
    op_sub_w(Dn(1), Fld(0, obj::y));                         // 014392 sub.w d1,10(a0)
    op_lea(Disp(0, 128), 0);                                 // 014396 lea 128(a0),a0
  } while (op_dbf(2));                                       // 01439A dbf d2,$01438E
  op_move_w(Imm(0xFF80), AbsW(ram::screen_origin));          // 01439E move.w #$FF80,($B1C8).w
  op_move_w(Imm(0xFF80), AbsW(ram::screen_origin + 4));      // 0143A4 move.w #$FF80,($B1CC).w
  op_clr_l(AbsW(ram::camera_x));                             // 0143AA clr.l ($B1D2).w
  op_push_sr_mask();                                         // 0143AE move sr,-(a7) / 0143B0 ori.w #$0700,sr
  TR_JSR_L(0x0143B4, at::gfx_dma_clear_plane_a);             // 0143B4 jsr gfx_dma_clear_plane_a
  op_pop_sr();                                               // 0143BA move (a7)+,sr
  op_clr_w(Fld(1, obj::timer));                              // 0143BC clr.w 80(a1)
  op_clr_w(Fld(1, obj::substate));                           // 0143C0 clr.w 4(a1)
  op_move_w(Imm(3), Fld(1, obj::state));                     // 0143C4 move.w #3,2(a1)
  TR_RTS();                                                  // 0143CA rts
}

// One plane B block row: 8 blocks twice side by side, from the row pattern
// that alternates with the row number; returns to the director's caller.
VXM_ROUTINE(0x0148F2, director_draw_backdrop_row) {
  op_lea(AbsL(ram::work_buffer), 0);                         // 0148F2 lea ($FF0000).l,a0
  op_move_w(Fld(1, director::row_vram), PostInc(0));         // 0148F8 move.w 114(a1),(a0)+
  op_move_w(Imm(0x0800), PostInc(0));                        // 0148FC move.w #$0800,(a0)+
  op_move_w(Fld(1, director::rows_drawn), Dn(0));            // 014900 move.w 116(a1),d0
  op_andi_w(1, Dn(0));                                       // 014904 andi.w #1,d0
  op_lsl_w(2, 0);                                            // 014908 lsl.w #2,d0
  op_lea(PcTable(rom::BACKDROP_ROW_PATTERNS, 0), 2);         // 01490A lea $0148E0(pc,d0.w),a2
  op_move_l(Ind(2), PostInc(0));                             // 01490E move.l (a2),(a0)+
  op_move_l(Ind(2), PostInc(0));                             // 014910 move.l (a2),(a0)+
  op_lea(AbsL(ram::work_buffer), 0);                         // 014912 lea ($FF0000).l,a0
  op_move_l(Imm(BLOCK_DEFS), Dn(1));                         // 014918 move.l #$FFFF8000,d1
  TR_JSR_L(0x01491E, at::plane_draw_blocks);                 // 01491E jsr plane_draw_blocks
  op_addi_w(0x0040, AbsL(ram::work_buffer));                 // 014924 addi.w #$40,($FF0000).l
  op_lea(AbsL(ram::work_buffer), 0);                         // 01492C lea ($FF0000).l,a0
  op_move_l(Imm(BLOCK_DEFS), Dn(1));                         // 014932 move.l #$FFFF8000,d1
  TR_JSR_L(0x014938, at::plane_draw_blocks);                 // 014938 jsr plane_draw_blocks
  op_addi_w(0x0200, Fld(1, director::row_vram));             // 01493E addi.w #$200,114(a1)
  op_addq_w(1, Fld(1, director::rows_drawn));                // 014944 addq.w #1,116(a1)
  TR_RTS();                                                  // 014948 rts
}

// Plane B shakes at least 3 pixels and drifts up ever faster, to 1.5 pixels
// a frame.
VXM_ROUTINE(0x014952, director_rumble) {
  op_cmpi_w(3, AbsW(ram::shake_b_amplitude));                // 014952 cmpi.w #3,($B3B0).w
  if (!br(CC_GE)) {                                          // 014958 bge.s $014960
    op_move_w(Imm(3), AbsW(ram::shake_b_amplitude));         // 01495A move.w #3,($B3B0).w
  }
  op_subi_l(RUMBLE_STEP, AbsW(ram::plane_b_y_step));         // 014960 subi.l #$1800,($B1C4).w
  op_cmpi_l(RUMBLE_FASTEST, AbsW(ram::plane_b_y_step));      // 014968 cmpi.l #$FFFE8000,($B1C4).w
  if (!br(CC_GE)) {                                          // 014970 bge.s $01497A
    op_move_l(Imm(RUMBLE_FASTEST), AbsW(ram::plane_b_y_step));  // 014972 move.l #$FFFE8000,($B1C4).w
  }
  TR_RTS();                                                  // 01497A rts
}
