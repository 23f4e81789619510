// The stage director's states 3-5: the rumble while another actor decides,
// the white flash with its cycle of rumble sounds, and the rebuild of the
// scene behind the white screen, one step per frame.
#include "director_common.h"

using namespace director;

namespace {
constexpr uint32_t SLOT_4 = slot::address(4);
constexpr uint32_t SLOT_5 = slot::address(5);
constexpr uint32_t SLOT_6 = slot::address(6);
constexpr uint32_t SLOT_7 = slot::address(7);
constexpr uint32_t SLOT_63 = slot::address(63);
constexpr uint16_t WHITE = 0x0EEE;
constexpr uint32_t PLANE_A_TABLE = 0xC000;
constexpr uint32_t PLANE_B_TABLE = 0xE000;
}  // namespace

VXM_ROUTINE(0x0143CC, director_rumble_wait) {
  TR_JSR_L(0x0143CC, at::director_rumble);                   // 0143CC jsr director_rumble
  TR_RTS();                                                  // 0143D2 rts
}

VXM_ROUTINE(0x0143DC, director_white_flash) {
  // Every 16th frame the next of the four rumble sounds.
  op_move_w(AbsL(ram::frame_counter), Dn(0));                // 0143DC move.w ($FFB000).l,d0
  op_andi_w(0x000F, Dn(0));                                  // 0143E2 andi.w #$F,d0
  if (!br(CC_NE)) {                                          // 0143E6 bne.s $0143FE
    op_move_w(AbsL(ram::frame_counter), Dn(0));              // 0143E8 move.w ($FFB000).l,d0
    op_andi_w(0x0030, Dn(0));                                // 0143EE andi.w #$30,d0
    op_lsr_w(3, 0);                                          // 0143F2 lsr.w #3,d0
    op_move_w(PcTable(rom::DIRECTOR_RUMBLE_SOUNDS, 0), Dn(7));  // 0143F4 move.w $0143D4(pc,d0.w),d7
    TR_JSR_L(0x0143F8, at::snd_request);                     // 0143F8 jsr snd_request
  }
  TR_JSR_L(0x0143FE, at::director_rumble);                   // 0143FE jsr director_rumble
  op_tst_w(Fld(1, obj::substate));                           // 014404 tst.w 4(a1)
  if (br(CC_NE)) goto poll;                                  // 014408 bne.s $014436
  op_lea(AbsL(ram::palette_target), 0);                      // 01440A lea ($FFF2C0).l,a0
  op_move_w(Imm(127), Dn(0));                                // 014410 move.w #127,d0
  do {
    op_move_w(Imm(WHITE), PostInc(0));                       // 014414 move.w #$EEE,(a0)+
  } while (op_dbf(0));                                       // 014418 dbf d0,$014414
  op_move_l(An(1), PreDec(7));                               // 01441C move.l a1,-(a7)
  op_lea(AbsL(rom::DIRECTOR_FADE_SCRIPT), 1);                // 01441E lea ($01485C).l,a1
  TR_JSR_L(0x014424, at::pal_start_script);                  // 014424 jsr pal_start_script
  op_movea_l(PostInc(7), 1);                                 // 01442A movea.l (a7)+,a1
  op_move_l(An(0), Fld(1, director::pal_record));            // 01442C move.l a0,82(a1)
  op_move_w(Imm(1), Fld(1, obj::substate));                  // 014430 move.w #1,4(a1)
poll:
  op_movea_l(Fld(1, director::pal_record), 0);               // 014436 movea.l 82(a1),a0
  op_tst_b(Disp(0, 1));                                      // 01443A tst.b 1(a0)
  if (br(CC_NE)) TR_RTS();                                   // 01443E bne.s $01444A
  op_move_w(Imm(5), Fld(1, obj::state));                     // 014440 move.w #5,2(a1)
  op_clr_w(Fld(1, obj::substate));                           // 014446 clr.w 4(a1)
  TR_RTS();                                                  // 01444A rts
}

VXM_ROUTINE(0x01444C, director_rebuild) {
  director::jump_by_word(obj::substate, rom::DIRECTOR_REBUILD_STEPS);  // 01444C-014459: 4(a1) through $01445A
}

VXM_ROUTINE(0x01446A, director_rebuild_clear) {
  op_move_w(Imm(0x06E0), Dn(7));                             // 01446A move.w #$06E0,d7
  TR_JSR_L(0x01446E, at::snd_request);                       // 01446E jsr snd_request
  TR_JSR_L(0x014474, at::plane_anim_a_stop);                 // 014474 jsr plane_anim_a_stop
  op_clr_l(AbsW(ram::camera_x));                             // 01447A clr.l ($B1D2).w
  op_clr_l(AbsW(ram::camera_y));                             // 01447E clr.l ($B1D6).w
  op_clr_l(AbsW(ram::camera_x_step));                        // 014482 clr.l ($B1DA).w
  op_clr_l(AbsW(ram::camera_y_step));                        // 014486 clr.l ($B1DE).w
  op_clr_l(AbsW(ram::plane_b_x));                            // 01448A clr.l ($B1B8).w
  op_clr_l(AbsW(ram::plane_b_y));                            // 01448E clr.l ($B1BC).w
  op_clr_l(AbsW(ram::plane_b_x_step));                       // 014492 clr.l ($B1C0).w
  op_clr_l(AbsW(ram::plane_b_y_step));                       // 014496 clr.l ($B1C4).w
  op_lea(AbsL(SLOT_5), 2);                                   // 01449A lea ($FFC280).l,a2
  TR_JSR_L(0x0144A0, at::obj_clear_slot_a2);                 // 0144A0 jsr obj_clear_slot_a2
  op_move_l(An(1), PreDec(7));                               // 0144A6 move.l a1,-(a7)
  op_lea(AbsL(slot::address(23)), 1);                        // 0144A8 lea ($FFCB80).l,a1
  TR_BSR_W(0x0144AE, at::actor_release_8_slots_down);        // 0144AE bsr.w $0144CA
  op_lea(AbsW(slot::address(62)), 1);                        // 0144B2 lea ($DF00).w,a1
  TR_BSR_W(0x0144B6, at::actor_release_8_slots_down);        // 0144B6 bsr.w $0144CA
  op_lea(AbsW(slot::address(54)), 1);                        // 0144BA lea ($DB00).w,a1
  TR_BSR_W(0x0144BE, at::actor_release_8_slots_down);        // 0144BE bsr.w $0144CA
  op_movea_l(PostInc(7), 1);                                 // 0144C2 movea.l (a7)+,a1
  op_addq_w(1, Fld(1, obj::substate));                       // 0144C4 addq.w #1,4(a1)
  TR_RTS();                                                  // 0144C8 rts
}

VXM_ROUTINE(0x0144DA, director_rebuild_scroll_reset) {
  TR_JSR_L(0x0144DA, at::scroll_reset_mode);                 // 0144DA jsr scroll_reset_mode
  op_move_w(Imm(4), Fld(1, obj::timer));                     // 0144E0 move.w #4,80(a1)
  op_addq_w(1, Fld(1, obj::substate));                       // 0144E6 addq.w #1,4(a1)
  TR_RTS();                                                  // 0144EA rts
}

VXM_ROUTINE(0x0144EC, director_rebuild_delay) {
  op_subq_w(1, Fld(1, obj::timer));                          // 0144EC subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                   // 0144F0 bpl.s $0144F6
  op_addq_w(1, Fld(1, obj::substate));                       // 0144F2 addq.w #1,4(a1)
  TR_RTS();                                                  // 0144F6 rts
}

VXM_ROUTINE(0x0144F8, director_rebuild_pass) {
  op_addq_w(1, Fld(1, obj::substate));                       // 0144F8 addq.w #1,4(a1)
  TR_RTS();                                                  // 0144FC rts
}

VXM_ROUTINE(0x014506, director_rebuild_plane_a) {
  op_move_l(An(1), PreDec(7));                               // 014506 move.l a1,-(a7)
  op_lea(AbsL(rom::DIRECTOR_PLANE_A_MAP), 5);                // 014508 lea ($0616D2).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                         // 01450E lea ($FF0000).l,a6
  TR_JSR_L(0x014514, at::decomp_lzss_skip_size);             // 014514 jsr decomp_lzss_skip_size
  op_movea_l(Imm(PLANE_A_TABLE), 6);                         // 01451A movea.l #$C000,a6
  TR_BSR_S(0x014520, at::director_dma_4k);                   // 014520 bsr.s $01455E
  op_movea_l(PostInc(7), 1);                                 // 014522 movea.l (a7)+,a1
  op_addq_w(1, Fld(1, obj::substate));                       // 014524 addq.w #1,4(a1)
  TR_RTS();                                                  // 014528 rts
}

VXM_ROUTINE(0x014532, director_rebuild_plane_b) {
  op_move_l(An(1), PreDec(7));                               // 014532 move.l a1,-(a7)
  op_lea(AbsL(rom::DIRECTOR_PLANE_B_MAP), 5);                // 014534 lea ($061480).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                         // 01453A lea ($FF0000).l,a6
  TR_JSR_L(0x014540, at::decomp_lzss_skip_size);             // 014540 jsr decomp_lzss_skip_size
  op_movea_l(Imm(PLANE_B_TABLE), 6);                         // 014546 movea.l #$E000,a6
  TR_BSR_S(0x01454C, at::director_dma_4k);                   // 01454C bsr.s $01455E
  op_movea_l(PostInc(7), 1);                                 // 01454E movea.l (a7)+,a1
  op_addq_w(1, Fld(1, obj::substate));                       // 014550 addq.w #1,4(a1)
  TR_RTS();                                                  // 014554 rts
}

// The decoded map, 4,096 bytes, queued to the name table at A6.
VXM_ROUTINE(0x01455E, director_dma_4k) {
  op_moveq(2, 6);                                            // 01455E moveq #2,d6
  op_lea(AbsL(ram::work_buffer), 5);                         // 014560 lea ($FF0000).l,a5
  op_move_w(Imm(0x0800), Dn(7));                             // 014566 move.w #$800,d7
  TR_JSR_L(0x01456A, at::dma_queue_transfer);                // 01456A jsr dma_queue_transfer
  TR_RTS();                                                  // 014570 rts
}

VXM_ROUTINE(0x014578, director_rebuild_place) {
  // The player at (80, 0), standing still, in its first state; the follow
  // camera's note of its position with it.
  op_clr_l(AbsW(ram::player_x_vel));                         // 014578 clr.l ($C00E).w
  op_move_l(Imm(0x00500000), AbsW(ram::player_x));           // 01457C move.l #$00500000,($C006).w
  op_move_l(AbsW(ram::player_x), AbsW(ram::follow_prev_x));  // 014584 move.l ($C006).w,($B370).w
  op_clr_l(AbsW(ram::player_y_vel));                         // 01458A clr.l ($C012).w
  op_clr_l(AbsW(ram::player_y));                             // 01458E clr.l ($C00A).w
  op_move_l(AbsW(ram::player_y), AbsW(ram::follow_prev_y));  // 014592 move.l ($C00A).w,($B374).w
  op_clr_w(AbsW(ram::player_state));                         // 014598 clr.w ($C002).w
  op_lea(AbsW(SLOT_6), 2);                                   // 01459C lea ($C300).w,a2
  TR_JSR_L(0x0145A0, at::obj_clear_slot_a2);                 // 0145A0 jsr obj_clear_slot_a2
  op_move_w(Imm(15), Ind(2));                                // 0145A6 move.w #15,(a2)
  op_clr_w(Fld(2, obj::state));                              // 0145AA clr.w 2(a2)
  op_move_w(Imm(0x0050), Fld(2, obj::x));                    // 0145AE move.w #$50,6(a2)
  op_move_w(Imm(0x00B0), Fld(2, obj::y));                    // 0145B4 move.w #$B0,10(a2)
  op_lea(AbsW(SLOT_7), 2);                                   // 0145BA lea ($C380).w,a2
  TR_JSR_L(0x0145BE, at::obj_clear_slot_a2);                 // 0145BE jsr obj_clear_slot_a2
  op_move_w(Imm(1), Ind(2));                                 // 0145C4 move.w #1,(a2)
  op_move_w(Imm(0x00A0), Fld(2, obj::x));                    // 0145C8 move.w #$A0,6(a2)
  op_move_w(Imm(0x0130), Fld(2, obj::y));                    // 0145CE move.w #$130,10(a2)
  op_move_w(Imm(0x0020), Fld(2, obj::events));               // 0145D4 move.w #$20,38(a2): solid
  op_move_l(Imm(0x01000040), Fld(2, obj::box_w));            // 0145DA move.l #$01000040,54(a2)
  op_move_l(Imm(0x00A00000), AbsW(ram::surface_level));      // 0145E2 move.l #$00A00000,($B3BE).w
  op_lea(AbsW(SLOT_4), 2);                                   // 0145EA lea ($C200).w,a2
  TR_JSR_L(0x0145EE, at::obj_clear_slot_a2);                 // 0145EE jsr obj_clear_slot_a2
  op_move_w(Imm(51), Ind(2));                                // 0145F4 move.w #51,(a2)
  op_clr_w(Fld(2, obj::state));                              // 0145F8 clr.w 2(a2)
  op_move_w(Imm(0x0080), Fld(2, obj::x));                    // 0145FC move.w #$80,6(a2)
  op_move_w(Imm(0x0098), Fld(2, obj::y));                    // 014602 move.w #$98,10(a2)
  op_lea(AbsW(SLOT_63), 2);                                  // 014608 lea ($DF80).w,a2
  TR_JSR_L(0x01460C, at::obj_clear_slot_a2);                 // 01460C jsr obj_clear_slot_a2
  op_move_w(Imm(2), AbsW(ram::raster_mode));                 // 014612 move.w #2,($E002).w
  op_addq_w(1, Fld(1, obj::substate));                       // 014618 addq.w #1,4(a1)
  TR_RTS();                                                  // 01461C rts
}

VXM_ROUTINE(0x01462A, director_rebuild_finish) {
  op_move_w(Imm(3), AbsW(ram::scroll_mode));                 // 01462A move.w #3,($B3B8).w
  op_clr_w(AbsW(ram::scroll_mode_step));                     // 014630 clr.w ($B3BA).w
  op_move_l(An(1), PreDec(7));                               // 014634 move.l a1,-(a7)
  op_lea(AbsL(rom::DIRECTOR_REBUILD_SCRIPT), 1);             // 014636 lea ($014868).l,a1
  TR_JSR_L(0x01463C, at::pal_start_script);                  // 01463C jsr pal_start_script
  op_movea_l(PostInc(7), 1);                                 // 014642 movea.l (a7)+,a1
  op_move_w(Imm(6), Fld(1, obj::state));                     // 014644 move.w #6,2(a1)
  op_clr_w(Fld(1, obj::substate));                           // 01464A clr.w 4(a1)
  TR_RTS();                                                  // 01464E rts
}
