// The flash scene: a fixed screen with one decorative part, two type-381
// objects, sparkles around the part, a burst of forty sparks, then a band of
// one generated tile drawn through the plane A name table that fills in,
// widens over the screen, and a fade to white.
#include "game/actors/state_dispatch.h"
#include "game/common/game_common.h"

namespace {

constexpr uint32_t PART_SLOT = ram::set_piece_slot_4;  // slot 4, also the burst's first slot
constexpr uint16_t PART_TYPE = 87;
constexpr uint16_t TYPE381 = 0x17D;
constexpr uint32_t TILE_BUFFER = ram::picture_timer;             // $FF3000: the generated tile, 4 bytes a pixel row
constexpr uint32_t UPPER_ROW_CELLS = ram::picture_timer + 0x40;  // $FF3040: 40 cells of the band's upper half
constexpr uint32_t LOWER_ROW_CELLS = ram::tile_readback;         // $FF3090: 40 cells of the lower half
constexpr uint16_t UPPER_CELL = 0xC200;                          // priority, palette line 2, tile $200
constexpr uint16_t LOWER_CELL = 0xD200;                          // the same, flipped vertically
constexpr uint32_t NAME_TABLE = 0xC000;
constexpr uint32_t LOWER_BAND_BASE = 0xC780;  // row 15: rows 15 up to 27 mirror rows 12 down to 0
constexpr uint16_t WHITE = 0x0EEE;

}  // namespace

VXM_ROUTINE(0x037912, scene_flash_run) {
  op_move_w(Fld(1, obj::state), Dn(0));                // 037912 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                              // 037916 add.w d0,d0
  table_jump(rom::FLASH_SCENE_STATE_TABLE, {});        // 037918 move.w $037920(pc,d0.w),d0 / 03791C jmp $037920(pc,d0.w)
}

VXM_ROUTINE(0x03793C, scene_flash_setup) {
  op_clr_w(AbsW(ram::camera_mode));                                // 03793C clr.w ($B366).w
  TR_JSR_L(0x037940, at::cam_reset);                               // 037940 jsr cam_reset
  op_move_b(Imm(1), Fld(1, obj::hidden));                          // 037946 move.b #1,28(a1)
  op_clr_w(Fld(1, obj::events));                                   // 03794C clr.w 38(a1)
  op_move_w(Imm(216), Fld(1, obj::x));                             // 037950 move.w #216,6(a1)
  op_move_w(Imm(112), Fld(1, obj::y));                             // 037956 move.w #112,10(a1)
  op_lea(AbsW(PART_SLOT), 2);                                      // 03795C lea ($C200).w,a2
  TR_JSR_L(0x037960, at::obj_clear_a2_keep);                       // 037960 jsr obj_clear_a2_keep
  op_move_w(Imm(PART_TYPE), Ind(2));                               // 037966 move.w #87,(a2)
  op_move_w(Imm(208), Fld(2, obj::x));                             // 03796A move.w #208,6(a2)
  op_move_w(Imm(144), Fld(2, obj::y));                             // 037970 move.w #144,10(a2)
  op_move_l(Imm(rom::FLASH_SCENE_PART_ANIM), Fld(2, obj::anim_script));  // 037976 move.l #$038060,34(a2)
  op_move_b(Imm(0x81), Fld(2, obj::palette_override));             // 03797E move.b #$81,25(a2)
  op_moveq(0, 0);                                                  // 037984 moveq #0,d0
  op_lea(AbsL(TILE_BUFFER), 2);                                    // 037986 lea ($FF3000).l,a2
  op_moveq(7, 1);                                                  // 03798C moveq #7,d1
  do {
    op_move_l(Dn(0), PostInc(2));                                  // 03798E move.l d0,(a2)+
  } while (op_dbf(1));                                             // 037990 dbf d1,$03798E
  op_move_w(Imm(100), Fld(1, obj::timer));                         // 037994 move.w #100,80(a1)
  op_addq_w(1, Fld(1, obj::state));                                // 03799A addq.w #1,2(a1)
  TR_TAIL(at::scene_upload_generated_tile, 0);                     // falls into scene_upload_generated_tile
}

VXM_ROUTINE(0x0379B2, scene_flash_spawn_d080) {
  op_move_w(Imm(40), Fld(1, obj::timer));                          // 0379B2 move.w #40,80(a1)
  op_addq_w(1, Fld(1, obj::state));                                // 0379B8 addq.w #1,2(a1)
  op_lea(AbsW(ram::armed_orbiter_core_slot), 2);                   // 0379BC lea ($D080).w,a2
  TR_TAIL(at::scene_flash_make_type381, 0);                        // falls into scene_flash_make_type381
}

VXM_ROUTINE(0x0379C0, scene_flash_make_type381) {
  TR_JSR_L(0x0379C0, at::obj_clear_a2_keep);                       // 0379C0 jsr obj_clear_a2_keep
  op_move_w(Imm(TYPE381), Ind(2));                                 // 0379C6 move.w #$017D,(a2)
  op_move_w(Imm(0xFF20), Fld(2, star::x));                         // 0379CA move.w #$FF20,92(a2)
  op_move_w(Imm(64), Fld(2, star::y));                             // 0379D0 move.w #64,100(a2)
  op_move_l(Imm(0x07000000), Fld(2, star::z));                     // 0379D6 move.l #$07000000,108(a2)
  op_move_w(Imm(216), Fld(2, star::centre_x));                     // 0379DE move.w #216,84(a2)
  op_move_w(Imm(112), Fld(2, star::centre_y));                     // 0379E4 move.w #112,88(a2)
  op_clr_l(Fld(2, star::x_vel));                                   // 0379EA clr.l 96(a2)
  op_clr_l(Fld(2, star::y_vel));                                   // 0379EE clr.l 104(a2)
  op_clr_l(Fld(2, star::z_accel));                                 // 0379F2 clr.l 116(a2)
  op_move_l(Imm(0xFFF75556), Fld(2, star::z_vel));                 // 0379F6 move.l #$FFF75556,112(a2)
  op_move_w(Imm(0x0D00), Fld(2, obj::timer));                      // 0379FE move.w #$0D00,80(a2)
  op_move_b(Imm(0x80), Fld(2, obj::palette_override));             // 037A04 move.b #$80,25(a2)
  op_move_b(Imm(0xFF), Fld(2, obj::priority));                     // 037A0A move.b #$FF,24(a2)
  op_move_l(Imm(rom::FLASH_SCENE_TYPE381_ANIM), Fld(2, obj::anim_script));  // 037A10 move.l #$03AFB4,34(a2)
  op_move_w(Imm(0x0063), Dn(7));                                   // 037A18 move.w #$0063,d7
  TR_JMP_L(at::snd_request);                                       // 037A1C jmp snd_request
}

VXM_ROUTINE(0x037A22, scene_flash_spawn_d100) {
  op_move_w(Imm(160), Fld(1, obj::timer));                         // 037A22 move.w #160,80(a1)
  op_addq_w(1, Fld(1, obj::state));                                // 037A28 addq.w #1,2(a1)
  op_lea(AbsW(ram::armed_orbiter_part_base), 2);                   // 037A2C lea ($D100).w,a2
  TR_BRA(at::scene_flash_make_type381);                            // 037A30 bra.s $0379C0
}

// A sparkle on even frames when an effect slot is free; the timer counts
// only on the frames without one.
VXM_ROUTINE(0x037A32, scene_flash_sparkle) {
  op_moveq(15, 0);                                                 // 037A32 moveq #15,d0
  op_and_w(AbsW(ram::random_value), Dn(0));                        // 037A34 and.w ($B05E).w,d0
  if (!br(CC_NE)) {                                                // 037A38 bne.s $037A46
    op_move_w(Imm(0x0022), Dn(7));                                 // 037A3A move.w #$0022,d7
    TR_JSR_L(0x037A3E, at::snd_request);                           // 037A3E jsr snd_request
  }
  op_btst(Imm(0), AbsW(ram::frame_counter_low));                   // 037A44 btst #0,($B001).w
  if (br(CC_NE)) TR_TAIL(at::scene_flash_count, 0);                // 037A4A bne.s $037A78
  TR_JSR_L(0x037A4C, at::obj_find_free_effect_slot);               // 037A4C jsr obj_find_free_effect_slot
  if (br(CC_CS)) TR_TAIL(at::scene_flash_count, 0);                // 037A52 bcs.s $037A78
  op_moveq(63, 6);                                                 // 037A54 moveq #63,d6
  op_moveq(63, 7);                                                 // 037A56 moveq #63,d7
  TR_JSR_L(0x037A58, at::obj_random_offset);                       // 037A58 jsr obj_random_offset
  op_add_l(AbsW(PART_SLOT + obj::x.offset), Dn(0));                // 037A5E add.l ($C206).w,d0
  op_add_l(AbsW(PART_SLOT + obj::y.offset), Dn(1));                // 037A62 add.l ($C20A).w,d1
  op_subi_l(0x200000, Dn(1));                                      // 037A66 subi.l #$200000,d1
  op_moveq(0, 2);                                                  // 037A6C moveq #0,d2
  op_moveq(0, 3);                                                  // 037A6E moveq #0,d3
  op_lea(PcRel(rom::FLASH_SCENE_SPARKLE_RECORD), 3);               // 037A70 lea $037A84(pc),a3
  TR_BRA(at::obj_spawn_effect_from_record);                        // 037A74 bra.w obj_spawn_effect_from_record
}

VXM_ROUTINE(0x037A78, scene_flash_count) {
  op_subq_w(1, Fld(1, obj::timer));                                // 037A78 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                         // 037A7C bpl.s $037A82
  op_addq_w(1, Fld(1, obj::state));                                // 037A7E addq.w #1,2(a1)
  TR_RTS();                                                        // 037A82 rts
}

// Forty type-85 sparks over slots 4-43, in pairs flying apart, each pair
// faster than the one before.
VXM_ROUTINE(0x037A92, scene_flash_burst) {
  op_moveq(19, 7);                                                 // 037A92 moveq #19,d7
  op_lea(AbsW(PART_SLOT), 2);                                      // 037A94 lea ($C200).w,a2
  op_move_l(Imm(0x00D80000), Dn(0));                               // 037A98 move.l #$00D80000,d0
  op_move_l(Imm(0x00700000), Dn(1));                               // 037A9E move.l #$00700000,d1
  op_move_l(Imm(0x3000), Dn(2));                                   // 037AA4 move.l #$3000,d2
  op_moveq(0, 3);                                                  // 037AAA moveq #0,d3
  op_lea(AbsL(rom::EASE_POINT_ANIM), 4);                           // 037AAC lea ($038132).l,a4
  op_moveq(0, 5);                                                  // 037AB2 moveq #0,d5
  op_move_w(Imm(0x100), Dn(6));                                    // 037AB4 move.w #$100,d6
  do {
    op_move_w(Dn(7), PreDec(7));                                   // 037AB8 move.w d7,-(sp)
    op_moveq(-48, 4);                                              // 037ABA moveq #-48,d4
    TR_JSR_L(0x037ABC, at::obj_make_effect_mirrored);              // 037ABC jsr obj_make_effect_mirrored
    op_move_b(Imm(0x82), Fld(2, obj::palette_override));           // 037AC2 move.b #$82,25(a2)
    op_lea(Disp(2, 128), 2);                                       // 037AC8 lea 128(a2),a2
    op_neg_l(Dn(2));                                               // 037ACC neg.l d2
    op_moveq(48, 4);                                               // 037ACE moveq #48,d4
    TR_JSR_L(0x037AD0, at::obj_make_effect_mirrored);              // 037AD0 jsr obj_make_effect_mirrored
    op_move_b(Imm(0x82), Fld(2, obj::palette_override));           // 037AD6 move.b #$82,25(a2)
    op_lea(Disp(2, 128), 2);                                       // 037ADC lea 128(a2),a2
    op_neg_l(Dn(2));                                               // 037AE0 neg.l d2
    op_addi_l(0x2000, Dn(2));                                      // 037AE2 addi.l #$2000,d2
    op_move_w(PostInc(7), Dn(7));                                  // 037AE8 move.w (sp)+,d7
  } while (op_dbf(7));                                             // 037AEA dbf d7,$037AB8
  op_addq_w(1, Fld(1, obj::state));                                // 037AEE addq.w #1,2(a1)
  TR_RTS();                                                        // 037AF2 rts
}

// The band's two middle rows of the still blank tile, and a fade of line 3
// and the backdrop to black.
VXM_ROUTINE(0x037AF4, scene_flash_band) {
  op_move_w(Imm(UPPER_CELL), Dn(0));                               // 037AF4 move.w #$C200,d0
  op_lea(AbsL(UPPER_ROW_CELLS), 5);                                // 037AF8 lea ($FF3040).l,a5
  op_movea_l(Imm(NAME_TABLE + 13 * 128), 6);                       // 037AFE movea.l #$C680,a6
  TR_BSR_S(0x037B04, at::scene_fill_row_upload);                   // 037B04 bsr.s scene_fill_row_upload
  op_move_w(Imm(LOWER_CELL), Dn(0));                               // 037B06 move.w #$D200,d0
  op_lea(AbsL(LOWER_ROW_CELLS), 5);                                // 037B0A lea ($FF3090).l,a5
  op_movea_l(Imm(NAME_TABLE + 14 * 128), 6);                       // 037B10 movea.l #$C700,a6
  TR_BSR_S(0x037B16, at::scene_fill_row_upload);                   // 037B16 bsr.s scene_fill_row_upload
  op_lea(AbsW(ram::palette_target + 2 * 48), 2);                   // 037B18 lea ($F320).w,a2
  op_moveq(15, 0);                                                 // 037B1C moveq #15,d0
  do {
    op_clr_w(PostInc(2));                                          // 037B1E clr.w (a2)+
  } while (op_dbf(0));                                             // 037B20 dbf d0,$037B1E
  op_clr_w(AbsW(ram::palette_target));                             // 037B24 clr.w ($F2C0).w
  TR_BSR_W(0x037B28, at::scene_start_fade);                        // 037B28 bsr.w scene_start_fade
  op_move_w(Imm(7), Fld(1, flash_scene::band_row));                // 037B2C move.w #7,82(a1)
  op_addq_w(1, Fld(1, obj::state));                                // 037B32 addq.w #1,2(a1)
  TR_RTS();                                                        // 037B36 rts
}

// One pixel row of the generated tile every eighth frame, bottom row first.
VXM_ROUTINE(0x037B94, scene_flash_fill_tile) {
  TR_BSR_S(0x037B94, at::scene_spawn_type382);                     // 037B94 bsr.s scene_spawn_type382
  op_move_w(AbsW(ram::frame_counter), Dn(0));                      // 037B96 move.w ($B000).w,d0
  op_andi_w(7, Dn(0));                                             // 037B9A andi.w #7,d0
  if (br(CC_NE)) TR_RTS();                                         // 037B9E bne.s $037BCA
  op_move_w(Fld(1, flash_scene::band_row), Dn(0));                 // 037BA0 move.w 82(a1),d0
  op_add_w(Dn(0), Dn(0));                                          // 037BA4 add.w d0,d0
  op_add_w(Dn(0), Dn(0));                                          // 037BA6 add.w d0,d0
  op_lea(AbsL(TILE_BUFFER), 2);                                    // 037BA8 lea ($FF3000).l,a2
  op_move_l(Imm(0x11111111), Idx(2, tr_ext(0, false, 0)));         // 037BAE move.l #$11111111,0(a2,d0.w)
  TR_BSR_W(0x037BB6, at::scene_upload_generated_tile);             // 037BB6 bsr.w scene_upload_generated_tile
  op_subq_w(1, Fld(1, flash_scene::band_row));                     // 037BBA subq.w #1,82(a1)
  if (br(CC_PL)) TR_RTS();                                         // 037BBE bpl.s $037BCA
  op_move_w(Imm(12), Fld(1, flash_scene::band_row));               // 037BC0 move.w #12,82(a1)
  op_addq_w(1, Fld(1, obj::state));                                // 037BC6 addq.w #1,2(a1)
  TR_RTS();                                                        // 037BCA rts
}

// Two more name-table rows a frame, from the middle outward; once row 0 and
// row 27 are drawn, the fade to white starts and the part goes.
VXM_ROUTINE(0x037BCC, scene_flash_widen) {
  TR_BSR_W(0x037BCC, at::scene_spawn_type382);                     // 037BCC bsr.w scene_spawn_type382
  op_move_w(Fld(1, flash_scene::band_row), Dn(1));                 // 037BD0 move.w 82(a1),d1
  op_lsl_w(7, 1);                                                  // 037BD4 lsl.w #7,d1
  op_move_w(Imm(UPPER_CELL), Dn(0));                               // 037BD6 move.w #$C200,d0
  op_lea(AbsL(UPPER_ROW_CELLS), 5);                                // 037BDA lea ($FF3040).l,a5
  op_movea_l(Imm(NAME_TABLE), 6);                                  // 037BE0 movea.l #$C000,a6
  op_adda_w(Dn(1), 6);                                             // 037BE6 adda.w d1,a6
  TR_BSR_W(0x037BE8, at::scene_fill_row_upload);                   // 037BE8 bsr.w scene_fill_row_upload
  op_moveq(12, 1);                                                 // 037BEC moveq #12,d1
  op_sub_w(Fld(1, flash_scene::band_row), Dn(1));                  // 037BEE sub.w 82(a1),d1
  op_lsl_w(7, 1);                                                  // 037BF2 lsl.w #7,d1
  op_move_w(Imm(LOWER_CELL), Dn(0));                               // 037BF4 move.w #$D200,d0
  op_lea(AbsL(LOWER_ROW_CELLS), 5);                                // 037BF8 lea ($FF3090).l,a5
  op_movea_l(Imm(LOWER_BAND_BASE), 6);                             // 037BFE movea.l #$C780,a6
  op_adda_w(Dn(1), 6);                                             // 037C04 adda.w d1,a6
  TR_BSR_W(0x037C06, at::scene_fill_row_upload);                   // 037C06 bsr.w scene_fill_row_upload
  op_subq_w(1, Fld(1, flash_scene::band_row));                     // 037C0A subq.w #1,82(a1)
  if (!br(CC_MI)) TR_RTS();                                        // 037C0E bmi.s $037C12 / 037C10 rts
  op_move_w(Imm(0x0496), Dn(7));                                   // 037C12 move.w #$0496,d7
  TR_JSR_L(0x037C16, at::snd_request);                             // 037C16 jsr snd_request
  op_lea(AbsW(ram::palette_target + 2 * 16), 2);                   // 037C1C lea ($F2E0).w,a2
  op_move_w(Imm(WHITE), Dn(0));                                    // 037C20 move.w #$0EEE,d0
  op_moveq(47, 1);                                                 // 037C24 moveq #47,d1
  do {
    op_move_w(Dn(0), PostInc(2));                                  // 037C26 move.w d0,(a2)+
  } while (op_dbf(1));                                             // 037C28 dbf d1,$037C26
  op_move_w(Dn(0), AbsW(ram::palette_target));                     // 037C2C move.w d0,($F2C0).w
  op_clr_l(AbsW(ram::palette_target + 2 * 36));                    // 037C30 clr.l ($F308).w
  op_clr_w(AbsW(ram::palette_target + 2 * 38));                    // 037C34 clr.w ($F30C).w
  TR_JSR_L(0x037C38, at::scene_start_fade);                        // 037C38 jsr scene_start_fade
  op_lea(AbsW(PART_SLOT), 2);                                      // 037C3E lea ($C200).w,a2
  TR_JSR_L(0x037C42, at::obj_clear_a2_keep);                       // 037C42 jsr obj_clear_a2_keep
  op_move_w(Imm(140), Fld(1, obj::timer));                         // 037C48 move.w #140,80(a1)
  op_addq_w(1, Fld(1, obj::state));                                // 037C4E addq.w #1,2(a1)
  TR_RTS();                                                        // 037C52 rts
}
