// What the scene actors share: the Start test, the two scene ends (next
// stage at once, or a chosen stage once the closing fade has run out), the
// fades, plane B's pull upward with the part that drifts along, the group of
// three type-87 parts, a type-382 object at a random place on screen, palette
// line copies, row and tile uploads and a sound every 32 frames.
#include "game/common/game_common.h"

namespace {

constexpr uint32_t BIG_PART = ram::aimer_right_slot;            // slot 6
constexpr uint32_t LEFT_PART = ram::armed_orbiter_part_base;    // slot 34
constexpr uint32_t RIGHT_PART = ram::scene_part_right_slot;     // slot 35
constexpr uint32_t DRIFT_PART = ram::set_piece_slot_4;          // slot 4
constexpr uint32_t TILE_BUFFER = ram::picture_timer;            // $FF3000, the generated tile
constexpr uint16_t PART_TYPE = 87;
constexpr uint16_t RANDOM_TYPE = 382;
constexpr int32_t PULL_STEP = 0x2000;
constexpr int32_t PULL_MAX = -0x2000;
constexpr uint16_t DMA_KIND = 2;

constexpr uint32_t sx(uint32_t ram_address) { return 0xFF000000u | ram_address; }

}  // namespace

// Plane B's vertical step grows by $2000 toward -$2000 each call: a step at
// or above -$4000 lands on -$2000, a faster one slows by $2000.
VXM_ROUTINE(0x036C0C, scene_accel_plane_b_y) {
  op_move_l(AbsW(ram::plane_b_y_step), Dn(0));          // 036C0C move.l ($B1C4).w,d0
  op_addi_l(PULL_STEP, Dn(0));                          // 036C10 addi.l #$2000,d0
  op_cmpi_l(static_cast<uint32_t>(PULL_MAX), Dn(0));    // 036C16 cmpi.l #-$2000,d0
  if (!br(CC_LT))                                       // 036C1C blt.s $036C24
    op_move_l(Imm(static_cast<uint32_t>(PULL_MAX)), Dn(0));  // 036C1E move.l #-$2000,d0
  op_move_l(Dn(0), AbsW(ram::plane_b_y_step));          // 036C24 move.l d0,($B1C4).w
  TR_RTS();                                             // 036C28 rts
}

VXM_ROUTINE(0x036C4E, scene_drift_part_c200) {
  op_addi_l(PULL_STEP, AbsW(DRIFT_PART + obj::x));      // 036C4E addi.l #$2000,($C206).w
  op_move_l(AbsW(ram::plane_b_y_step), Dn(0));          // 036C56 move.l ($B1C4).w,d0
  op_lsl_l(1, 0);                                       // 036C5A lsl.l #1,d0
  op_sub_l(Dn(0), AbsW(DRIFT_PART + obj::y));           // 036C5C sub.l d0,($C20A).w
  TR_RTS();                                             // 036C60 rts
}

VXM_ROUTINE(0x036C62, scene_spawn_type87_parts) {
  op_lea(AbsW(BIG_PART), 2);                            // 036C62 lea ($C300).w,a2
  TR_BSR_W(0x036C66, at::obj_clear_a2_keep);            // 036C66 bsr.w obj_clear_a2_keep
  op_move_w(Imm(PART_TYPE), Ind(2));                    // 036C6A move.w #87,(a2)
  op_move_w(Imm(0xFFC0), Fld(2, obj::x));               // 036C6E move.w #-64,6(a2)
  // A wide view moves the part's start left so that it still starts unseen.
  TR_HOOK(0x036C74);
  op_move_w(Imm(32), Fld(2, obj::y));                   // 036C74 move.w #32,10(a2)
  op_move_l(Imm(rom::SCENE_PART_ANIM_BIG), Fld(2, obj::anim_script));  // 036C7A move.l #$038064,34(a2)
  op_move_w(Imm(128), Fld(2, scene_group::target_x));   // 036C82 move.w #128,84(a2)
  op_move_w(Imm(192), Fld(2, scene_group::target_y));   // 036C88 move.w #192,88(a2)
  op_lea(AbsW(LEFT_PART), 2);                           // 036C8E lea ($D100).w,a2
  TR_BSR_W(0x036C92, at::obj_clear_a2_keep);            // 036C92 bsr.w obj_clear_a2_keep
  op_move_w(Imm(PART_TYPE), Ind(2));                    // 036C96 move.w #87,(a2)
  op_move_l(Imm(rom::SCENE_PART_ANIM_SMALL), Fld(2, obj::anim_script));  // 036C9A move.l #$038072,34(a2)
  op_lea(AbsW(RIGHT_PART), 2);                          // 036CA2 lea ($D180).w,a2
  TR_BSR_W(0x036CA6, at::obj_clear_a2_keep);            // 036CA6 bsr.w obj_clear_a2_keep
  op_move_w(Imm(PART_TYPE), Ind(2));                    // 036CAA move.w #87,(a2)
  op_move_l(Imm(rom::SCENE_PART_ANIM_SMALL), Fld(2, obj::anim_script));  // 036CAE move.l #$038072,34(a2)
  TR_RTS();                                             // 036CB6 rts
}

// The two small parts sit above the big one and blink on alternate frames.
VXM_ROUTINE(0x036CB8, scene_place_type87_parts) {
  op_move_w(AbsW(BIG_PART + obj::x), Dn(0));            // 036CB8 move.w ($C306).w,d0
  op_subi_w(20, Dn(0));                                 // 036CBC subi.w #20,d0
  op_move_w(Dn(0), AbsW(LEFT_PART + obj::x));           // 036CC0 move.w d0,($D106).w
  op_addi_w(27, Dn(0));                                 // 036CC4 addi.w #27,d0
  op_move_w(Dn(0), AbsW(RIGHT_PART + obj::x));          // 036CC8 move.w d0,($D186).w
  op_move_w(AbsW(BIG_PART + obj::y), Dn(0));            // 036CCC move.w ($C30A).w,d0
  op_subi_w(18, Dn(0));                                 // 036CD0 subi.w #18,d0
  op_move_w(Dn(0), AbsW(LEFT_PART + obj::y));           // 036CD4 move.w d0,($D10A).w
  op_move_w(Dn(0), AbsW(RIGHT_PART + obj::y));          // 036CD8 move.w d0,($D18A).w
  op_move_b(AbsW(ram::frame_counter_low), Dn(0));       // 036CDC move.b ($B001).w,d0
  op_andi_b(1, Dn(0));                                  // 036CE0 andi.b #1,d0
  op_move_b(Dn(0), AbsW(LEFT_PART + obj::hidden));      // 036CE4 move.b d0,($D11C).w
  op_addq_w(1, Dn(0));                                  // 036CE8 addq.w #1,d0
  op_andi_b(1, Dn(0));                                  // 036CEA andi.b #1,d0
  op_move_b(Dn(0), AbsW(RIGHT_PART + obj::hidden));     // 036CEE move.b d0,($D19C).w
  TR_RTS();                                             // 036CF2 rts
}

VXM_ROUTINE(0x036D4A, scene_finish_state4) {
  op_move_w(Imm(4), Fld(1, obj::state));                // 036D4A move.w #4,2(a1)
  TR_TAIL(at::scene_finish, 0);                         // falls into scene_finish
}

VXM_ROUTINE(0x036D50, scene_finish) {
  TR_JSR_L(0x036D50, at::stage_advance);                // 036D50 jsr stage_advance
  op_move_w(Imm(1), AbsW(ram::stage_end_status));       // 036D56 move.w #1,($B02C).w
  TR_JMP_L(at::obj_delete);                             // 036D5C jmp obj_delete
}

VXM_ROUTINE(0x036D68, scene_end_wait_return) {
  TR_RTS();                                             // 036D68 rts
}

VXM_ROUTINE(0x036D6A, scene_fade_to_colour) {
  op_lea(AbsW(ram::palette_target), 2);                 // 036D6A lea ($F2C0).w,a2
  op_moveq(63, 0);                                      // 036D6E moveq #63,d0
  do {
    op_move_w(Dn(1), PostInc(2));                       // 036D70 move.w d1,(a2)+
  } while (op_dbf(0));                                  // 036D72 dbf d0,$036D70
  TR_TAIL(at::scene_start_fade, 0);                     // falls into scene_start_fade
}

// Leaves the record the fade runs in (fade_record) for scene_end_with_code to poll.
VXM_ROUTINE(0x036D76, scene_start_fade) {
  op_move_l(An(1), PreDec(7));                          // 036D76 move.l a1,-(sp)
  op_lea(AbsL(rom::PALETTE_FADE_SCRIPT), 1);            // 036D78 lea ($013482).l,a1
  TR_JSR_L(0x036D7E, at::pal_start_script);             // 036D7E jsr pal_start_script
  op_movea_l(PostInc(7), 1);                            // 036D84 movea.l (sp)+,a1
  op_move_l(An(0), Fld(1, scene_actor::fade_record));   // 036D86 move.l a0,100(a1)
  TR_RTS();                                             // 036D8A rts
}

VXM_ROUTINE(0x036D8C, scene_end_with_code) {
  op_movea_l(Fld(1, scene_actor::fade_record), 2);      // 036D8C movea.l 100(a1),a2
  op_tst_b(Disp(2, 1));                                 // 036D90 tst.b 1(a2)
  if (br(CC_NE)) TR_TAIL(at::scene_end_wait_return, 0);  // 036D94 bne.s scene_end_wait_return
  op_move_w(Fld(1, scene_actor::end_stage), AbsW(ram::stage_id));  // 036D96 move.w 124(a1),($FB12).w
  op_clr_l(AbsW(ram::mode_step));                       // 036D9C clr.l ($B028).w
  TR_JMP_L(at::obj_delete);                             // 036DA0 jmp obj_delete
}

// Z clear when Start was newly pressed this frame.
VXM_ROUTINE(0x036DA6, scene_start_pressed) {
  op_btst(Imm(7), AbsW(ram::pad_pressed));              // 036DA6 btst #7,($B071).w
  TR_RTS();                                             // 036DAC rts
}

VXM_ROUTINE(0x0370D0, scene_copy_palette_line) {
  op_moveq(15, 0);                                      // 0370D0 moveq #15,d0
  do {
    op_move_w(PostInc(2), PostInc(3));                  // 0370D2 move.w (a2)+,(a3)+
  } while (op_dbf(0));                                  // 0370D4 dbf d0,$0370D2
  TR_RTS();                                             // 0370D8 rts
}

VXM_ROUTINE(0x0372C4, scene_copy_four_palette_lines) {
  op_lea(AbsL(rom::FIGURE_FLASH_PALETTE), 2);           // 0372C4 lea ($06123A).l,a2
  TR_BSR_W(0x0372CA, at::scene_copy_palette_line);      // 0372CA bsr.w scene_copy_palette_line
  op_lea(AbsL(rom::LEAPER_PALETTE_LINE1), 2);           // 0372CE lea ($073274).l,a2
  TR_BSR_W(0x0372D4, at::scene_copy_palette_line);      // 0372D4 bsr.w scene_copy_palette_line
  op_lea(AbsL(rom::SCENE_PALETTE_LINE_C), 2);           // 0372D8 lea ($09EDD2).l,a2
  TR_BSR_W(0x0372DE, at::scene_copy_palette_line);      // 0372DE bsr.w scene_copy_palette_line
  op_lea(AbsL(rom::SCENE_PALETTE_LINE_D), 2);           // 0372E2 lea ($0C8A8C).l,a2
  TR_BRA(at::scene_copy_palette_line);                  // 0372E8 bra.w scene_copy_palette_line
}

VXM_ROUTINE(0x0373E8, scene_periodic_sound) {
  op_move_w(AbsW(ram::frame_counter), Dn(0));           // 0373E8 move.w ($B000).w,d0
  op_andi_w(0x1F, Dn(0));                               // 0373EC andi.w #$1F,d0
  if (br(CC_NE)) TR_RTS();                              // 0373F0 bne.s $0373FC / 0373FC rts
  op_move_w(Imm(0x0295), Dn(7));                        // 0373F2 move.w #$0295,d7
  TR_JMP_L(at::snd_request);                            // 0373F6 jmp snd_request
}

VXM_ROUTINE(0x03799E, scene_upload_generated_tile) {
  op_moveq(DMA_KIND, 6);                                // 03799E moveq #2,d6
  op_moveq(16, 7);                                      // 0379A0 moveq #16,d7
  op_lea(AbsL(TILE_BUFFER), 5);                         // 0379A2 lea ($FF3000).l,a5
  op_lea(AbsW(0x4000), 6);                              // 0379A8 lea ($4000).w,a6
  TR_JMP_L(at::dma_queue_transfer);                     // 0379AC jmp dma_queue_transfer
}

VXM_ROUTINE(0x037B38, scene_fill_row_upload) {
  op_movea_l(An(5), 2);                                 // 037B38 movea.l a5,a2
  op_moveq(39, 1);                                      // 037B3A moveq #39,d1
  do {
    op_move_w(Dn(0), PostInc(2));                       // 037B3C move.w d0,(a2)+
  } while (op_dbf(1));                                  // 037B3E dbf d1,$037B3C
  op_moveq(DMA_KIND, 6);                                // 037B42 moveq #2,d6
  op_moveq(40, 7);                                      // 037B44 moveq #40,d7
  TR_JMP_L(at::dma_queue_transfer);                     // 037B46 jmp dma_queue_transfer
}

VXM_ROUTINE(0x037B4C, scene_spawn_type382) {
  op_lea(AbsW(ram::thrower_slot), 2);                   // 037B4C lea ($C400).w,a2
  op_move_l(Imm(sx(slot::TABLE_END)), Dn(0));           // 037B50 move.l #$FFFFE000,d0
  TR_BSR_W(0x037B56, at::obj_find_free_slot_in_range);  // 037B56 bsr.w obj_find_free_slot_in_range
  if (br(CC_CS)) TR_RTS();                              // 037B5A bcs.s $037B92 / 037B92 rts
  TR_BSR_W(0x037B5C, at::obj_clear_a2_keep);            // 037B5C bsr.w obj_clear_a2_keep
  op_move_w(Imm(RANDOM_TYPE), Ind(2));                  // 037B60 move.w #382,(a2)
  TR_BSR_W(0x037B64, at::obj_random_screen_x);          // 037B64 bsr.w obj_random_screen_x
  op_move_l(Dn(0), Fld(2, obj::x));                     // 037B68 move.l d0,6(a2)
  TR_JSR_L(0x037B6C, at::util_next_random);             // 037B6C jsr util_next_random
  TR_BSR_W(0x037B72, at::obj_random_screen_y);          // 037B72 bsr.w obj_random_screen_y
  op_move_l(Dn(1), Fld(2, obj::y));                     // 037B76 move.l d1,10(a2)
  op_move_w(Imm(216), Disp(2, 84));                     // 037B7A move.w #216,84(a2)
  op_move_w(Imm(112), Disp(2, 88));                     // 037B80 move.w #112,88(a2)
  op_move_w(Imm(4), Disp(2, 82));                       // 037B86 move.w #4,82(a2)
  op_move_b(Imm(0x80), Fld(2, obj::palette_override));           // 037B8C move.b #$80,25(a2)
  TR_RTS();                                             // 037B92 rts
}
