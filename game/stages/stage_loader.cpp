// The stage loader: a stage's art, palettes, plane maps, block definitions,
// layouts, scroll geometry, camera start and limits, music and player start
// from its records, then the stage's own set-up routine; the terrain kind
// tables of a stage and the choice of the next stage.
#include "stages_common.h"

namespace {
constexpr uint32_t PLAYER = 0xFFFF0000u | slot::address(slot::PLAYER);

// lea ($FF0000).l,a6: the decoders' work buffer.
void work_buffer_a6() { op_lea(AbsL(ram::work_buffer), 6); }

// D0 = stage_id x 4, the index of the per-stage long tables.
void stage_long_index() {
  op_move_w(AbsW(ram::stage_id), Dn(0));  // +0 move.w ($FFFB12).w,d0
  op_add_w(Dn(0), Dn(0));                 // +4 add.w d0,d0
  op_add_w(Dn(0), Dn(0));                 // +6 add.w d0,d0
}
}  // namespace

VXM_ROUTINE(0x0080D4, stage_load) {
  op_ori_sr(0x0700);                                   // 0080D4 ori.w #$0700,sr
  TR_JSR_L(0x0080D8, at::pal_clear_buffer);            // 0080D8 jsr pal_clear_buffer
  TR_JSR_L(0x0080DE, at::pal_upload);                  // 0080DE jsr pal_upload: black before anything loads
  stage_long_index();                                  // 0080E4-0080EA
  op_lea(AbsL(rom::STAGE_RECORD_TABLE), 0);            // 0080EC lea ($008362).l,a0
  op_movea_l(Idx(0, tr_ext(0, false, 0)), 0);          // 0080F2 movea.l 0(a0,d0.w),a0
  op_move_l(An(0), PreDec(7));                         // 0080F6 move.l a0,-(a7)
  // Art: block i to VRAM i x $2000; a zero entry skips its block.
  op_movea_l(An(0), 1);                                // 0080F8 movea.l a0,a1
  op_suba_l(An(4), 4);                                 // 0080FA suba.l a4,a4
  work_buffer_a6();                                    // 0080FC lea ($FF0000).l,a6
  op_moveq(5, 0);                                      // 008102 moveq #5,d0
  do {
    op_move_l(PostInc(1), Dn(1));                      // 008104 move.l (a1)+,d1
    if (!br(CC_EQ)) {                                  // 008106 beq.s $008118
      op_movea_l(Dn(1), 5);                            // 008108 movea.l d1,a5
      op_movem_store_l(0x5201, PreDec(7));             // 00810A movem.l d0/a1/a4/a6,-(a7)
      TR_JSR_L(0x00810E, at::decomp_to_vram);          // 00810E jsr decomp_to_vram
      op_movem_load_l(PostInc(7), 0x5201);             // 008114 movem.l (a7)+,d0/a1/a4/a6
    }
    op_lea(Disp(4, 0x2000), 4);                        // 008118 lea $2000(a4),a4
  } while (op_dbf(0));                                 // 00811C dbf d0,$008104
  // Palettes: line i of palette_target; a zero entry leaves its line.
  op_bset(Imm(0), AbsW(ram::palette_dirty));           // 008120 bset #0,($FFB075).w
  op_movea_l(Ind(7), 0);                               // 008124 movea.l (a7),a0
  op_lea(Disp(0, stage_record::palettes), 1);  // 008126 lea 24(a0),a1
  op_lea(AbsW(ram::palette_target), 2);                // 00812A lea ($FFF2C0).w,a2
  op_moveq(3, 0);                                      // 00812E moveq #3,d0
  do {
    op_move_l(PostInc(1), Dn(1));                      // 008130 move.l (a1)+,d1
    if (!br(CC_NE)) {                                  // 008132 bne.s $00813A
      op_lea(Disp(2, 32), 2);                          // 008134 lea 32(a2),a2
      bra();                                           // 008138 bra.s $008142
    } else {
      op_movea_l(Dn(1), 3);                            // 00813A movea.l d1,a3
      TR_JSR_L(0x00813C, at::pal_load_target_line);    // 00813C jsr pal_load_target_line
    }
  } while (op_dbf(0));                                 // 008142 dbf d0,$008130
  // Plane maps, always decoded.
  op_movea_l(Ind(7), 0);                                         // 008146 movea.l (a7),a0
  op_movea_l(Imm(0x0000C000), 4);                                // 008148 movea.l #$C000,a4
  op_movea_l(Disp(0, stage_record::plane_a_map), 5);     // 00814E movea.l 40(a0),a5
  work_buffer_a6();                                              // 008152 lea ($FF0000).l,a6
  TR_JSR_L(0x008158, at::decomp_to_vram);                        // 008158 jsr decomp_to_vram
  op_movea_l(Ind(7), 0);                                         // 00815E movea.l (a7),a0
  op_movea_l(Imm(0x0000E000), 4);                                // 008160 movea.l #$E000,a4
  op_movea_l(Disp(0, stage_record::plane_b_map), 5);     // 008166 movea.l 44(a0),a5
  work_buffer_a6();                                              // 00816A lea ($FF0000).l,a6
  TR_JSR_L(0x008170, at::decomp_to_vram);                        // 008170 jsr decomp_to_vram
  op_movea_l(PostInc(7), 0);                                     // 008176 movea.l (a7)+,a0
  // Block definitions and layout: decoded unless kept where they are.
  op_movea_l(Disp(0, stage_record::block_defs), 6);      // 008178 movea.l 52(a0),a6
  op_move_l(An(6), AbsW(ram::block_defs_ptr));                   // 00817C move.l a6,($FFB1F6).w
  op_cmpa_l(Disp(0, stage_record::block_defs_src), 6);   // 008180 cmpa.l 48(a0),a6
  if (!br(CC_EQ)) {                                              // 008184 beq.s $008194
    op_movea_l(Disp(0, stage_record::block_defs_src), 5);  // 008186 movea.l 48(a0),a5
    op_move_l(An(0), PreDec(7));                                 // 00818A move.l a0,-(a7)
    TR_JSR_L(0x00818C, at::decomp_lzss_skip_size);               // 00818C jsr decomp_lzss_skip_size
    op_movea_l(PostInc(7), 0);                                   // 008192 movea.l (a7)+,a0
  }
  op_movea_l(Disp(0, stage_record::layout), 6);          // 008194 movea.l 60(a0),a6
  op_move_l(An(6), AbsW(ram::layout_ptr));                       // 008198 move.l a6,($FFB1FA).w
  op_cmpa_l(Disp(0, stage_record::layout_src), 6);       // 00819C cmpa.l 56(a0),a6
  if (!br(CC_EQ)) {                                              // 0081A0 beq.s $0081B0
    op_movea_l(Disp(0, stage_record::layout_src), 5);    // 0081A2 movea.l 56(a0),a5
    op_move_l(An(0), PreDec(7));                                 // 0081A6 move.l a0,-(a7)
    TR_JSR_L(0x0081A8, at::decomp_lzss_skip_size);               // 0081A8 jsr decomp_lzss_skip_size
    op_movea_l(PostInc(7), 0);                                   // 0081AE movea.l (a7)+,a0
  }
  op_lea(AbsL(ram::alt_layout), 6);                              // 0081B0 lea ($FF5000).l,a6
  op_movea_l(Disp(0, stage_record::alt_layout_src), 5);  // 0081B6 movea.l 64(a0),a5
  op_move_l(An(0), PreDec(7));                                   // 0081BA move.l a0,-(a7)
  TR_JSR_L(0x0081BC, at::decomp_lzss_skip_size);                 // 0081BC jsr decomp_lzss_skip_size
  op_movea_l(PostInc(7), 0);                                     // 0081C2 movea.l (a7)+,a0
  // Geometry and camera start (integer words only).
  op_move_w(Disp(0, stage_record::scroll_geometry), AbsW(ram::scroll_geometry));  // 0081C4 move.w 68(a0),($FFB1D0).w
  op_move_w(Disp(0, stage_record::camera_x), AbsW(ram::camera_x));  // 0081CA move.w 70(a0),($FFB1D2).w
  op_move_w(Disp(0, stage_record::camera_y), AbsW(ram::camera_y));  // 0081D0 move.w 72(a0),($FFB1D6).w
  op_move_l(An(0), PreDec(7));                                   // 0081D6 move.l a0,-(a7)
  TR_JSR_L(0x0081D8, at::scroll_set_geometry);                   // 0081D8 jsr scroll_set_geometry
  op_movea_l(PostInc(7), 0);                                     // 0081DE movea.l (a7)+,a0
  // The record's rectangle is left, top, right, bottom; RAM holds x min, x max, y min, y max.
  op_move_w(Disp(0, stage_record::camera_x_min), AbsW(ram::camera_limits));      // 0081E0 move.w 74(a0),($FFB39C).w
  op_move_w(Disp(0, stage_record::camera_y_min), AbsW(ram::camera_limits + 4));  // 0081E6 move.w 76(a0),($FFB3A0).w
  op_move_w(Disp(0, stage_record::camera_x_max), AbsW(ram::camera_limits + 2));  // 0081EC move.w 78(a0),($FFB39E).w
  op_move_w(Disp(0, stage_record::camera_y_max), AbsW(ram::camera_limits + 6));  // 0081F2 move.w 80(a0),($FFB3A2).w
  op_move_w(Disp(0, stage_record::music), Dn(7));        // 0081F8 move.w 82(a0),d7
  TR_JSR_L(0x0081FC, at::snd_request);                           // 0081FC jsr snd_request
  op_move_l(An(0), PreDec(7));                                   // 008202 move.l a0,-(a7)
  TR_BSR_S(0x008204, at::stage_place_player);                    // 008204 bsr.s stage_place_player
  op_movea_l(PostInc(7), 0);                                     // 008206 movea.l (a7)+,a0
  // The stage's own set-up, still with interrupts masked.
  op_movea_l(Disp(0, stage_record::setup), 2);           // 008208 movea.l 84(a0),a2
  op_move_l(An(0), PreDec(7));                                   // 00820C move.l a0,-(a7)
  TR_JSR_COMPUTED(0x00820E, tr_a(2), 0x008210, tr_cyc_jsr(EA_IND));  // 00820E jsr (a2)
  op_movea_l(PostInc(7), 0);                                     // 008210 movea.l (a7)+,a0
  op_andi_sr(0xF8FF);                                            // 008212 andi.w #$F8FF,sr
  TR_RTS();                                                      // 008216 rts
}

VXM_ROUTINE(0x00825C, stage_place_player) {
  op_lea(AbsW(PLAYER), 1);             // 00825C lea ($FFC000).w,a1
  op_moveq(63, 0);                     // 008260 moveq #63,d0
  do {
    op_clr_l(PostInc(1));              // 008262 clr.l (a1)+: slots 0 and 1
  } while (op_dbf(0));                 // 008264 dbf d0,$008262
  op_lea(AbsW(PLAYER), 1);             // 008268 lea ($FFC000).w,a1
  stage_long_index();                  // 00826C-008272
  op_lea(AbsL(rom::PLAYER_START_TABLE), 0);     // 008274 lea ($008462).l,a0
  op_movea_l(Idx(0, tr_ext(0, false, 0)), 0);   // 00827A movea.l 0(a0,d0.w),a0
  op_move_w(Imm(1), Fld(1, obj::type));         // 00827E move.w #1,(a1)
  op_move_w(Disp(0, player_start::x), Fld(1, obj::x));                      // 008282 move.w (a0),6(a1)
  op_move_w(Disp(0, player_start::y), Fld(1, obj::y));                      // 008286 move.w 2(a0),10(a1)
  op_move_l(Disp(0, player_start::anim_script), Fld(1, obj::anim_script));  // 00828C move.l 4(a0),34(a1)
  op_move_b(Disp(0, player_start::priority), Fld(1, obj::priority));        // 008292 move.b 8(a0),24(a1)
  op_move_w(Disp(0, player_start::attr), Dn(0));                            // 008298 move.w 10(a0),d0
  op_or_w(Dn(0), Fld(1, obj::events));                                              // 00829C or.w d0,38(a1)
  op_move_w(AbsW(ram::start_health), Fld(1, obj::hp));                              // 0082A0 move.w ($FFFB14).w,64(a1)
  op_move_w(Disp(0, player_start::x_min), Fld(1, obj::x_min));              // 0082A6 move.w 14(a0),110(a1)
  op_move_w(Disp(0, player_start::x_max), Fld(1, obj::x_max));              // 0082AC move.w 16(a0),112(a1)
  op_move_w(AbsW(ram::camera_limits + 6), Dn(1));  // 0082B2 move.w ($FFB3A2).w,d1
  op_addi_w(240, Dn(1));                           // 0082B6 addi.w #240,d1
  op_move_w(Dn(1), Fld(1, obj::y_max));            // 0082BA move.w d1,116(a1)
  op_move_b(AbsW(ram::pad_held), Fld(1, obj::pad_last));  // 0082BE move.b ($FFB070).w,88(a1)
  TR_RTS();                                        // 0082C4 rts
}

VXM_ROUTINE(0x0082CA, stage_load_terrain_kinds) {
  stage_long_index();                              // 0082CA-0082D0
  op_lea(AbsL(rom::TERRAIN_KIND_TABLE), 0);        // 0082D2 lea ($008562).l,a0
  op_movea_l(Idx(0, tr_ext(0, false, 0)), 0);      // 0082D8 movea.l 0(a0,d0.w),a0
  op_lea(AbsW(ram::terrain_kind_bounds), 2);       // 0082DC lea ($FFB2E6).w,a2
  op_moveq(7, 1);                                  // 0082E0 moveq #7,d1
  do {
    op_move_l(PostInc(0), PostInc(2));             // 0082E2 move.l (a0)+,(a2)+
  } while (op_dbf(1));                             // 0082E4 dbf d1,$0082E2
  // Midpoints from the top down; the lowest uses the byte below the bounds.
  op_moveq(31, 1);                                 // 0082E8 moveq #31,d1
  do {
    op_move_b(PreDec(2), Dn(0));                   // 0082EA move.b -(a2),d0
    op_sub_b(Disp(2, -1), Dn(0));                  // 0082EC sub.b -1(a2),d0
    op_lsr_b(1, 0);                                // 0082F0 lsr.b #1,d0
    op_add_b(Disp(2, -1), Dn(0));                  // 0082F2 add.b -1(a2),d0
    op_move_b(Dn(0), Disp(2, 0x40));               // 0082F6 move.b d0,$40(a2)
  } while (op_dbf(1));                             // 0082FA dbf d1,$0082EA
  TR_RTS();                                        // 0082FE rts
}

VXM_ROUTINE(0x008308, stage_advance) {
  op_move_l(Dn(0), PreDec(7));                                 // 008308 move.l d0,-(a7)
  op_move_w(AbsW(ram::stage_id), Dn(0));                       // 00830A move.w ($FFFB12).w,d0
  op_andi_w(0x00FF, Dn(0));                                    // 00830E andi.w #$FF,d0
  op_move_b(PcTable(rom::NEXT_STAGE_TABLE, 0), AbsW(ram::stage_id + 1));  // 008312 move.b $008322(pc,d0.w),($FFFB13).w
  op_andi_w(0x00FF, AbsW(ram::stage_id));                      // 008318 andi.w #$FF,($FFFB12).w
  op_move_l(PostInc(7), Dn(0));                                // 00831E move.l (a7)+,d0
  TR_RTS();                                                    // 008320 rts
}
