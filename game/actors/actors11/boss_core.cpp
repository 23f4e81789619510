// The set piece's core target: an invisible box 72 px above the anchor. Each
// hit flashes palette line 1 and redraws blocks; one hit more than the
// difficulty-scaled count of 40 starts the end: the side parts are
// destroyed, nothing of the set piece hurts any more, the screen shakes, the
// figure sinks below the screen, and the core clears the set piece's slots
// and becomes the type-358 object that carries the stage on. Also the copy
// of the set piece's 64 colours.
#include "actors11_common.h"
#include "set_piece.h"

namespace {

constexpr uint32_t CORE_SETUP = 0x03E4D2;
constexpr uint32_t CORE_ARMED = 0x03E518;
constexpr uint32_t CORE_FLASH = 0x03E54A;
constexpr uint32_t CORE_RECOVER = 0x03E598;
constexpr uint32_t CORE_BURST = 0x03E652;
constexpr uint32_t CORE_EXPLODE = 0x03E696;
constexpr uint32_t CORE_BLOCKS6 = 0x03E6B8;
constexpr uint32_t CORE_SINK = 0x03E6C0;
constexpr uint32_t CORE_POINTS = 0x03E6DA;
constexpr uint32_t CORE_BLOCKS9 = 0x03E732;
constexpr uint32_t CORE_BLOCKS10 = 0x03E744;
constexpr uint32_t CORE_CLEAR = 0x03E76C;

constexpr uint16_t BASE_HITS = 40;
constexpr uint16_t LEFT_PART_EXPLODING = 12;
constexpr uint16_t RIGHT_PART_EXPLODING = 10;
constexpr uint16_t BURSTABLE_TYPE = 287;
constexpr uint16_t SHAKEN_FLAGS = 0xFFAF;  // neither hurts the player nor attackable
constexpr uint32_t SET_PIECE_END = 0xFF000000u | slot::address(set_piece::LAST + 1);
constexpr uint32_t PALETTE_LINE_1 = ram::palette_split_buffer + 32;

// The death step: the last frame of the final recovery.
void core_death_step() {
  op_lea(AbsW(slot::address(set_piece::LEFT_PART)), 2);           // 03E5C2 lea ($C400).w,a2
  op_tst_w(Ind(2));                                               // 03E5C6 tst.w (a2)
  if (!br(CC_EQ)) {                                               // 03E5C8 beq.s $03E5D8
    op_cmpi_w(LEFT_PART_EXPLODING, Fld(2, obj::state));           // 03E5CA cmpi.w #12,2(a2)
    if (!br(CC_EQ))                                               // 03E5D0 beq.s $03E5D8
      op_move_w(Imm(0xFFFF), Fld(2, obj::hp));                    // 03E5D2 move.w #$FFFF,64(a2)
  }
  op_lea(AbsW(slot::address(set_piece::RIGHT_PART)), 2);          // 03E5D8 lea ($C800).w,a2
  op_tst_w(Ind(2));                                               // 03E5DC tst.w (a2)
  if (!br(CC_EQ)) {                                               // 03E5DE beq.s $03E5EE
    op_cmpi_w(RIGHT_PART_EXPLODING, Fld(2, obj::state));          // 03E5E0 cmpi.w #10,2(a2)
    if (!br(CC_EQ))                                               // 03E5E6 beq.s $03E5EE
      op_move_w(Imm(0xFFFF), Fld(2, obj::hp));                    // 03E5E8 move.w #$FFFF,64(a2)
  }
  op_addq_w(1, AbsW(slot_field(set_piece::LEFT_LINK_END, obj::state)));   // 03E5EE addq.w #1,($C782).w
  op_addq_w(1, AbsW(slot_field(set_piece::RIGHT_LINK_END, obj::state)));  // 03E5F2 addq.w #1,($CA82).w
  op_move_w(Imm(1), AbsW(set_piece::ANCHOR_EVENTS));              // 03E5F6 move.w #1,($C226).w
  op_bclr(Imm(4), Fld(1, obj::flags));                            // 03E5FC bclr #4,39(a1)
  op_lea(AbsL(rom::CORE_BLOCKS_HIT), 0);                          // 03E602 lea ($03E512).l,a0
  TR_JSR_L(0x03E608, at::plane_draw_blocks_ff8000);               // 03E608 jsr plane_draw_blocks_ff8000
  op_move_l(Imm(0x00006000), AbsW(set_piece::ANCHOR_Y_VEL));      // 03E60E move.l #$00006000,($C212).w
  op_move_w(Imm(80), Fld(1, boss_core::death_frames));            // 03E616 move.w #80,82(a1)
  op_move_w(Imm(4), Fld(1, obj::state));                          // 03E61C move.w #4,2(a1)
  op_clr_w(Fld(1, obj::events));                                  // 03E622 clr.w 38(a1)
  op_lea(AbsW(ram::set_piece_slot_4), 2);                              // 03E626 lea ($C200).w,a2
  op_move_w(Imm(SHAKEN_FLAGS), Dn(0));                            // 03E62A move.w #$FFAF,d0
  do {
    op_and_w(Dn(0), Fld(2, obj::events));                         // 03E62E and.w d0,38(a2)
    op_lea(Disp(2, slot::BYTES), 2);                              // 03E632 lea 128(a2),a2
    op_cmpa_l(Imm(SET_PIECE_END), 2);                             // 03E636 cmpa.l #$FFFFCE00,a2
  } while (br(CC_LT));                                            // 03E63C blt.s $03E62E
  op_move_w(Imm(0x06FF), Dn(7));                                  // 03E63E move.w #$06FF,d7
  TR_JSR_L(0x03E642, at::snd_request);                            // 03E642 jsr snd_request
  op_lea(AbsW(slot::address(set_piece::TRIO_FIRST)), 2);          // 03E648 lea ($CE00).w,a2
  TR_JMP_L(at::actor_spawn_three_from_tables);                    // 03E64C jmp actor_spawn_three_from_tables
}

}  // namespace

VXM_ROUTINE(0x03E4AC, actor_boss_core) {
  op_move_w(Fld(1, obj::state), Dn(0));                           // 03E4AC move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                         // 03E4B0 add.w d0,d0
  const uint32_t state = table_jump(rom::CORE_STATE_TABLE,         // 03E4B2 move.w $03E4BA(pc,d0.w),d0
                                    {CORE_SETUP, CORE_ARMED, CORE_FLASH, CORE_RECOVER, CORE_BURST, CORE_EXPLODE,
                                     CORE_BLOCKS6, CORE_SINK, CORE_POINTS, CORE_BLOCKS9, CORE_BLOCKS10,
                                     CORE_CLEAR});                 // 03E4B6 jmp $03E4BA(pc,d0.w)
  switch (state) {
    case CORE_SETUP:
      TR_JSR_L(0x03E4D2, at::obj_delete);                         // 03E4D2 jsr obj_delete
      op_move_w(Imm(set_piece::CORE_TYPE), Ind(1));               // 03E4D8 move.w #341,(a1)
      op_move_b(Imm(1), Fld(1, obj::hidden));                     // 03E4DC move.b #1,28(a1)
      op_move_l(Imm(0x00100019), Fld(1, obj::box_w));             // 03E4E2 move.l #$00100019,54(a1)
      op_move_w(Imm(0x00D0), Fld(1, obj::events));               // 03E4EA move.w #$00D0,38(a1)
      TR_JSR_PC(0x03E4F0, at::actor_boss_core_place);             // 03E4F0 jsr actor_boss_core_place(pc)
      op_move_w(Imm(BASE_HITS), AbsW(ram::scaled_hit_points));    // 03E4F4 move.w #40,($B178).w
      TR_JSR_L(0x03E4FA, at::util_scale_hit_points);              // 03E4FA jsr util_scale_hit_points
      op_move_w(AbsW(ram::scaled_hit_points), Fld(1, boss_core::hits_left));  // 03E500 move.w ($B178).w,92(a1)
      op_addq_w(1, Fld(1, obj::state));                           // 03E506 addq.w #1,2(a1)
      TR_RTS();                                                   // 03E50A rts

    case CORE_ARMED:
      TR_JSR_PC(0x03E518, at::actor_boss_core_place);             // 03E518 jsr actor_boss_core_place(pc)
      op_tst_w(Fld(1, obj::hp));                                  // 03E51C tst.w 64(a1)
      if (br(CC_PL)) TR_RTS();                                    // 03E520 bpl.s $03E548 / 03E548 rts
      op_move_w(Imm(20), Fld(1, obj::timer));                     // 03E522 move.w #20,80(a1)
      op_lea(AbsL(rom::CORE_BLOCKS_HIT), 0);                      // 03E528 lea ($03E512).l,a0
      TR_JSR_L(0x03E52E, at::plane_draw_blocks_ff8000);           // 03E52E jsr plane_draw_blocks_ff8000
      op_bclr(Imm(4), AbsW(set_piece::ANCHOR_FLAGS));             // 03E534 bclr #4,($C227).w
      op_move_w(Imm(0x0217), Dn(7));                              // 03E53A move.w #$0217,d7
      TR_JSR_L(0x03E53E, at::snd_request);                        // 03E53E jsr snd_request
      op_addq_w(1, Fld(1, obj::state));                           // 03E544 addq.w #1,2(a1)
      TR_RTS();                                                   // 03E548 rts

    case CORE_FLASH:
      // Every second frame line 1 shows the next of four palettes.
      TR_JSR_PC(0x03E54A, at::actor_boss_core_place);             // 03E54A jsr actor_boss_core_place(pc)
      op_move_w(AbsW(ram::frame_counter), Dn(0));                 // 03E54E move.w ($B000).w,d0
      op_btst(Imm(0), Dn(0));                                     // 03E552 btst #0,d0
      if (!br(CC_NE)) {                                           // 03E556 bne.s $03E56E
        op_andi_w(6, Dn(0));                                      // 03E558 andi.w #6,d0
        op_add_w(Dn(0), Dn(0));                                   // 03E55C add.w d0,d0
        op_movea_l(PcTable(rom::CORE_FLASH_PALETTES, 0), 2);      // 03E55E movea.l $03E588(pc,d0.w),a2
        op_lea(AbsW(PALETTE_LINE_1), 3);                          // 03E562 lea ($F720).w,a3
        op_moveq(7, 1);                                           // 03E566 moveq #7,d1
        do {
          op_move_l(PostInc(2), PostInc(3));                      // 03E568 move.l (a2)+,(a3)+
        } while (op_dbf(1));                                      // 03E56A dbf d1,$03E568
      }
      op_subq_w(1, Fld(1, obj::timer));                           // 03E56E subq.w #1,80(a1)
      if (br(CC_PL)) TR_RTS();                                    // 03E572 bpl.s $03E586 / 03E586 rts
      op_lea(AbsW(ram::palette_split_buffer), 2);                 // 03E574 lea ($F700).w,a2
      TR_JSR_COMPUTED(0x03E578, at::actor_load_palette_to_a2, 0x03E57C, tr_cyc_jsr(EA_PCD16));  // 03E578 jsr $03E8FC(pc)
      op_move_w(Imm(10), Fld(1, obj::timer));                     // 03E57C move.w #10,80(a1)
      op_addq_w(1, Fld(1, obj::state));                           // 03E582 addq.w #1,2(a1)
      TR_RTS();                                                   // 03E586 rts

    case CORE_RECOVER:
      op_subq_w(1, Fld(1, obj::timer));                           // 03E598 subq.w #1,80(a1)
      if (!br(CC_PL)) {                                           // 03E59C bpl.s $03E5AE
        op_clr_w(Fld(1, obj::hp));                                // 03E59E clr.w 64(a1)
        op_move_w(Imm(1), Fld(1, obj::state));                    // 03E5A2 move.w #1,2(a1)
        op_subq_w(1, Fld(1, boss_core::hits_left));               // 03E5A8 subq.w #1,92(a1)
        if (br(CC_MI)) {                                          // 03E5AC bmi.s $03E5C2
          core_death_step();
          return;
        }
      }
      op_lea(AbsL(rom::CORE_BLOCKS_RECOVER), 0);                  // 03E5AE lea ($03E50C).l,a0
      TR_JSR_L(0x03E5B4, at::plane_draw_blocks_ff8000);           // 03E5B4 jsr plane_draw_blocks_ff8000
      op_bset(Imm(4), AbsW(set_piece::ANCHOR_FLAGS));             // 03E5BA bset #4,($C227).w
      TR_RTS();                                                   // 03E5C0 rts

    case CORE_BURST:
      // Leftover type-287 objects of the effect pool burst; the screen shakes.
      op_lea(AbsW(ram::effect_pool), 2);                          // 03E652 lea ($D800).w,a2
      op_move_w(Imm(15), Dn(7));                                  // 03E656 move.w #15,d7
      do {
        op_cmpi_w(BURSTABLE_TYPE, Ind(2));                        // 03E65A cmpi.w #287,(a2)
        if (!br(CC_NE)) {                                         // 03E65E bne.s $03E66C
          op_tst_w(Fld(2, obj::hp));                              // 03E660 tst.w 64(a2)
          if (!br(CC_NE))                                         // 03E664 bne.s $03E66C
            op_move_w(Imm(0xFFFF), Fld(2, obj::hp));              // 03E666 move.w #$FFFF,64(a2)
        }
        op_lea(Disp(2, slot::BYTES), 2);                          // 03E66C lea 128(a2),a2
      } while (op_dbf(7));                                        // 03E670 dbf d7,$03E65A
      TR_JSR_PC(0x03E674, at::actor_boss_core_place);             // 03E674 jsr actor_boss_core_place(pc)
      op_move_w(AbsW(ram::frame_counter), Dn(0));                 // 03E678 move.w ($B000).w,d0
      op_andi_w(0x000B, Dn(0));                                   // 03E67C andi.w #$000B,d0
      if (!br(CC_NE))                                             // 03E680 bne.s $03E68A
        op_move_l(Imm(0x00082000), AbsW(ram::shake_a_amplitude)); // 03E682 move.l #$00082000,($B3A6).w
      op_subq_w(1, Fld(1, boss_core::death_frames));              // 03E68A subq.w #1,82(a1)
      if (br(CC_PL)) TR_RTS();                                    // 03E68E bpl.s $03E694 / 03E694 rts
      op_addq_w(1, Fld(1, obj::state));                           // 03E690 addq.w #1,2(a1)
      TR_RTS();                                                   // 03E694 rts

    case CORE_EXPLODE:
      TR_JSR_L(0x03E696, at::obj_find_free_effect_slot_down);     // 03E696 jsr obj_find_free_effect_slot_down
      if (!br(CC_CS))                                             // 03E69C bcs.s $03E6A2
        TR_JSR_COMPUTED(0x03E69E, at::actor_chain_effect_03deae, 0x03E6A2, CYC_BSR);  // 03E69E bsr.w $03DEAE
      op_subq_w(1, Fld(1, obj::timer));                           // 03E6A2 subq.w #1,80(a1)
      if (br(CC_PL)) TR_RTS();                                    // 03E6A6 bpl.s $03E6B6 / 03E6B6 rts
      op_lea(PcRel(rom::CORE_BLOCKS_EXPLODED), 0);                // 03E6A8 lea $03E726(pc),a0
      set_piece_draw_and_advance(0x03E6AC);                       // 03E6AC-03E6B6 (shared with state 6)
      return;

    case CORE_BLOCKS6:
      op_lea(AbsL(rom::CORE_BLOCKS_STATE6), 0);                   // 03E6B8 lea ($03E72C).l,a0
      bra();                                                      // 03E6BE bra.s $03E6AC
      set_piece_draw_and_advance(0x03E6AC);                       // 03E6AC-03E6B6
      return;

    case CORE_SINK:
      // The figure sinks faster every frame until it is below the screen.
      op_addi_l(0x800, AbsW(set_piece::ANCHOR_Y_VEL));            // 03E6C0 addi.l #$800,($C212).w
      op_move_l(AbsW(ram::camera_y), Dn(0));                      // 03E6C8 move.l ($B1D6).w,d0
      op_addi_l(0x01600000, Dn(0));                               // 03E6CC addi.l #$01600000,d0
      op_cmp_l(AbsW(set_piece::ANCHOR_Y), Dn(0));                 // 03E6D2 cmp.l ($C20A).w,d0
      if (!br(CC_LE)) TR_RTS();                                   // 03E6D6 ble.s $03E6B2 / 03E6D8 rts
      op_addq_w(1, Fld(1, obj::state));                           // 03E6B2 addq.w #1,2(a1)
      TR_RTS();                                                   // 03E6B6 rts

    case CORE_POINTS:
      TR_JSR_L(0x03E6DA, at::hud_award_points_for_object);        // 03E6DA jsr hud_award_points_for_object
      op_move_b(Imm(1), Fld(1, obj::hidden));                     // 03E6E0 move.b #1,28(a1)
      op_lea(AbsW(slot::address(set_piece::LEFT_LINK_END)), 2);   // 03E6E6 lea ($C780).w,a2
      TR_JSR_L(0x03E6EA, at::obj_clear_a2_keep);                  // 03E6EA jsr obj_clear_a2_keep
      op_lea(AbsW(slot::address(set_piece::RIGHT_LINK_END)), 2);  // 03E6F0 lea ($CA80).w,a2
      TR_JSR_L(0x03E6F4, at::obj_clear_a2_keep);                  // 03E6F4 jsr obj_clear_a2_keep
      op_lea(AbsL(rom::CORE_BLOCKS_POINTS), 0);                   // 03E6FA lea ($03E70C).l,a0
      TR_JSR_L(0x03E700, at::plane_draw_blocks_ff8000);           // 03E700 jsr plane_draw_blocks_ff8000
      op_addq_w(1, Fld(1, obj::state));                           // 03E706 addq.w #1,2(a1)
      TR_RTS();                                                   // 03E70A rts

    case CORE_BLOCKS9:
      op_lea(AbsL(rom::CORE_BLOCKS_STATE9), 0);                   // 03E732 lea ($03E716).l,a0
      set_piece_draw_and_advance(0x03E738);                       // 03E738-03E742 (shared with state 10)
      return;

    case CORE_BLOCKS10:
      TR_JSR_COMPUTED(0x03E744, at::actor_boss_core_end_03e754, 0x03E746, CYC_BSR);  // 03E744 bsr.s $03E754
      op_move_w(Imm(60), Fld(1, obj::timer));                     // 03E746 move.w #60,80(a1)
      op_lea(AbsL(rom::CORE_BLOCKS_STATE10), 0);                  // 03E74C lea ($03E71E).l,a0
      bra();                                                      // 03E752 bra.s $03E738
      set_piece_draw_and_advance(0x03E738);                       // 03E738-03E742
      return;

    case CORE_CLEAR:
      // The set piece's slots cleared; the core's slot carries on as type 358.
      op_lea(AbsW(ram::set_piece_slot_4), 2);                          // 03E76C lea ($C200).w,a2
      do {
        TR_JSR_L(0x03E770, at::obj_clear_a2_keep);                // 03E770 jsr obj_clear_a2_keep
        op_lea(Disp(2, slot::BYTES), 2);                          // 03E776 lea 128(a2),a2
        op_cmpa_l(Imm(SET_PIECE_END), 2);                         // 03E77A cmpa.l #$FFFFCE00,a2
      } while (br(CC_LT));                                        // 03E780 blt.s $03E770
      TR_JSR_L(0x03E782, at::obj_delete);                         // 03E782 jsr obj_delete
      TR_JSR_COMPUTED(0x03E788, at::actor_boss_core_end_03e754, 0x03E78A, CYC_BSR);  // 03E788 bsr.s $03E754
      op_move_w(Imm(set_piece::SUCCESSOR_TYPE), Ind(1));          // 03E78A move.w #358,(a1)
      TR_RTS();                                                   // 03E78E rts

    default:
      return;  // a computed jump ran it
  }
}

// Keeps the core's box 72 px above the anchor; D0 = the y written.
VXM_ROUTINE(0x03E790, actor_boss_core_place) {
  op_move_l(AbsW(set_piece::ANCHOR_X), Fld(1, obj::x));           // 03E790 move.l ($C206).w,6(a1)
  op_move_l(AbsW(set_piece::ANCHOR_Y), Dn(0));                    // 03E796 move.l ($C20A).w,d0
  op_subi_l(0x00480000, Dn(0));                                   // 03E79A subi.l #$00480000,d0
  op_move_l(Dn(0), Fld(1, obj::y));                               // 03E7A0 move.l d0,10(a1)
  TR_RTS();                                                       // 03E7A4 rts
}

// The set piece's 64 colours into the second half of palette_target. The
// second entry ($03E8FC, with the destination in A2) has no entry of its own
// and runs from the image.
VXM_ROUTINE(0x03E8F8, actor_load_palette_target_b) {
  op_lea(AbsW(ram::palette_target + 128), 2);                     // 03E8F8 lea ($F340).w,a2
  op_lea(AbsL(rom::SET_PIECE_COLOURS), 3);                        // 03E8FC lea ($0CCDBE).l,a3
  op_moveq(31, 7);                                                // 03E902 moveq #31,d7
  do {
    op_move_l(PostInc(3), PostInc(2));                            // 03E904 move.l (a3)+,(a2)+
  } while (op_dbf(7));                                            // 03E906 dbf d7,$03E904
  TR_RTS();                                                       // 03E90A rts
}
