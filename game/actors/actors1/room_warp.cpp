// The room warp: on the player's touch it holds and hides the player, whites
// out the palette target and builds a closed room in the layout; when the
// palette script ends it moves play into the room as stage 11, loads the
// room's art, and hands over to the set-piece set-up.
#include "actors1_common.h"

namespace {
constexpr SlotField SCRIPT_RECORD = warp::script_record;
constexpr uint8_t ROOM_WALL = 0x52;
constexpr uint8_t ROOM_SIDE_LEFT = 0x67;
constexpr uint8_t ROOM_SIDE_RIGHT = 0x66;
}

VXM_ROUTINE(0x0134E6, actor_room_warp) {
  op_move_w(Fld(1, obj::state), Dn(0));                        // 0134E6 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                      // 0134EA add.w d0,d0
  op_move_w(PcIdx(0x0134EE, tr_ext(0, false, 0x06)), Dn(0));   // 0134EC move.w $0134F4(pc,d0.w),d0
  TR_JMP_COMPUTED(rom::ROOM_WARP_STATES + tr_sx16(tr_d(0)),    // 0134F0 jmp $0134F4(pc,d0.w)
                  tr_cyc_jmp(EA_PCD8X));
}

VXM_ROUTINE(0x0134FE, actor_room_warp_touch) {
  op_bclr(Imm(1), Fld(1, obj::flags));                         // 0134FE bclr #1,39(a1)
  TR_JSR_L(0x013504, at::obj_touch_player);                    // 013504 jsr obj_touch_player
  if (!br(CC_CC)) TR_RTS();                                    // 01350A bcc.s $01350E / 01350C rts
  op_move_w(Imm(0x06E0), Dn(7));                               // 01350E move.w #$06E0,d7
  TR_JSR_L(0x013512, at::snd_queue_slot3);                     // 013512 jsr snd_queue_slot3
  op_move_w(Imm(30), AbsW(ram::player_state));                 // 013518 move.w #30,($C002).w
  op_clr_l(AbsW(ram::player_x_vel));                           // 01351E clr.l ($C00E).w
  op_clr_l(AbsW(ram::player_y_vel));                           // 013522 clr.l ($C012).w
  op_move_b(Imm(1), AbsW(ram::player_hidden));                 // 013526 move.b #1,($C01C).w
  op_move_b(Imm(0x66), AbsW(ram::terrain_kind_bounds + 1));    // 01352C move.b #$66,($B2E7).w
  op_move_b(Imm(0x66), AbsW(ram::terrain_kind_bounds + 2));    // 013532 move.b #$66,($B2E8).w
  op_move_b(Imm(0x66), AbsW(ram::terrain_kind_midpoints + 2)); // 013538 move.b #$66,($B328).w
  op_move_b(Imm(0x67), AbsW(ram::terrain_kind_midpoints + 3)); // 01353E move.b #$67,($B329).w
  op_lea(AbsW(ram::palette_target), 0);                        // 013544 lea ($F2C0).w,a0
  op_moveq(63, 0);                                             // 013548 moveq #63,d0
  do {
    op_move_w(Imm(0x0EEE), PostInc(0));                        // 01354A move.w #$0EEE,(a0)+
  } while (op_dbf(0));                                         // 01354E dbf d0,$01354A
  op_move_l(An(1), PreDec(7));                                 // 013552 move.l a1,-(a7)
  op_lea(AbsL(rom::PALETTE_FADE_SCRIPT), 1);                   // 013554 lea ($013482).l,a1
  TR_JSR_L(0x01355A, at::pal_start_script);                    // 01355A jsr pal_start_script
  op_movea_l(PostInc(7), 1);                                   // 013560 movea.l (a7)+,a1
  op_move_l(An(0), Fld(1, SCRIPT_RECORD));                     // 013562 move.l a0,82(a1)
  // The room: walls of block $52 on top (row 1) and bottom (row 6), side
  // walls $67 and $66 with empty blocks between on rows 2-5.
  op_movea_l(AbsW(ram::layout_ptr), 0);                        // 013566 movea.l ($B1FA).w,a0
  op_lea(Disp(0, 64), 2);                                      // 01356A lea 64(a0),a2
  op_moveq(9, 0);                                              // 01356E moveq #9,d0
  do {
    op_move_b(Imm(ROOM_WALL), PostInc(2));                     // 013570 move.b #$52,(a2)+
  } while (op_dbf(0));                                         // 013574 dbf d0,$013570
  op_lea(Disp(0, 128), 2);                                     // 013578 lea 128(a0),a2
  op_moveq(3, 0);                                              // 01357C moveq #3,d0
  do {
    op_move_b(Imm(ROOM_SIDE_LEFT), Ind(2));                    // 01357E move.b #$67,(a2)
    op_lea(Disp(2, 1), 3);                                     // 013582 lea 1(a2),a3
    op_moveq(7, 1);                                            // 013586 moveq #7,d1
    do {
      op_clr_b(PostInc(3));                                    // 013588 clr.b (a3)+
    } while (op_dbf(1));                                       // 01358A dbf d1,$013588
    op_move_b(Imm(ROOM_SIDE_RIGHT), Ind(3));                   // 01358E move.b #$66,(a3)
    op_lea(Disp(2, 64), 2);                                    // 013592 lea 64(a2),a2
  } while (op_dbf(0));                                         // 013596 dbf d0,$01357E
  op_moveq(9, 0);                                              // 01359A moveq #9,d0
  do {
    op_move_b(Imm(ROOM_WALL), PostInc(2));                     // 01359C move.b #$52,(a2)+
  } while (op_dbf(0));                                         // 0135A0 dbf d0,$01359C
  op_addq_w(1, Fld(1, obj::state));                            // 0135A4 addq.w #1,2(a1)
  TR_RTS();                                                    // 0135A8 rts
}

VXM_ROUTINE(0x0135AC, actor_room_warp_enter) {
  op_movea_l(Fld(1, SCRIPT_RECORD), 0);                        // 0135AC movea.l 82(a1),a0
  op_tst_b(Disp(0, 1));                                        // 0135B0 tst.b 1(a0)
  if (!br(CC_EQ)) TR_RTS();                                    // 0135B4 beq.s $0135B8 / 0135B6 rts
  op_clr_l(AbsW(ram::camera_x));                               // 0135B8 clr.l ($B1D2).w
  op_clr_l(AbsW(ram::camera_y));                               // 0135BC clr.l ($B1D6).w
  op_clr_l(AbsW(ram::camera_x_step));                          // 0135C0 clr.l ($B1DA).w
  op_clr_l(AbsW(ram::camera_y_step));                          // 0135C4 clr.l ($B1DE).w
  op_clr_l(AbsW(ram::plane_b_x));                              // 0135C8 clr.l ($B1B8).w
  op_clr_l(AbsW(ram::plane_b_y));                              // 0135CC clr.l ($B1BC).w
  op_clr_l(AbsW(ram::plane_b_x_step));                         // 0135D0 clr.l ($B1C0).w
  op_clr_l(AbsW(ram::plane_b_y_step));                         // 0135D4 clr.l ($B1C4).w
  op_clr_w(AbsW(ram::camera_mode));                            // 0135D8 clr.w ($B366).w
  op_move_w(Imm(9), AbsW(ram::scroll_geometry));               // 0135DC move.w #9,($B1D0).w
  op_move_w(Imm(9), AbsW(ram::scroll_geometry_applied));       // 0135E2 move.w #9,($B1E2).w
  op_move_w(Imm(11), AbsW(ram::stage_id));                     // 0135E8 move.w #11,($FB12).w
  op_clr_l(AbsW(ram::player_x_vel));                           // 0135EE clr.l ($C00E).w
  op_clr_l(AbsW(ram::player_y_vel));                           // 0135F2 clr.l ($C012).w
  op_move_l(Imm(0x00500000), AbsW(ram::player_x));             // 0135F6 move.l #$00500000,($C006).w
  op_move_l(AbsW(ram::player_x), AbsW(ram::follow_prev_x));      // 0135FE move.l ($C006).w,($B370).w
  op_move_l(Imm(0x00500000), AbsW(ram::player_y));             // 013604 move.l #$00500000,($C00A).w
  op_move_l(AbsW(ram::player_y), AbsW(ram::follow_prev_x + 4));  // 01360C move.l ($C00A).w,($B374).w
  op_clr_w(AbsW(ram::player_state));                           // 013612 clr.w ($C002).w
  op_clr_w(AbsW(player_field(obj::x_min)));                    // 013616 clr.w ($C06E).w
  op_move_w(Imm(320), AbsW(player_field(obj::x_max)));         // 01361A move.w #320,($C070).w
  op_clr_b(AbsW(ram::player_hidden));                          // 013620 clr.b ($C01C).w
  op_addq_w(1, Fld(1, obj::state));                            // 013624 addq.w #1,2(a1)
  TR_RTS();                                                    // 013628 rts
}

VXM_ROUTINE(0x01362E, actor_room_warp_wait) {
  op_addq_w(1, Fld(1, obj::state));                            // 01362E addq.w #1,2(a1)
  TR_RTS();                                                    // 013632 rts
}

// A6 is left as earlier code set it: the decoder's RAM buffer.
VXM_ROUTINE(0x013634, actor_room_warp_load_art) {
  op_move_l(An(1), PreDec(7));                                 // 013634 move.l a1,-(a7)
  op_movea_l(Imm(0x4000), 4);                                  // 013636 movea.l #$4000,a4
  op_lea(AbsL(rom::ROOM_WARP_ART_A), 5);                       // 01363C lea ($090D1C).l,a5
  TR_JSR_L(0x013642, at::decomp_to_vram);                      // 013642 jsr decomp_to_vram
  op_movea_l(Imm(0xC000), 4);                                  // 013648 movea.l #$C000,a4
  op_lea(AbsL(rom::ROOM_WARP_ART_B), 5);                       // 01364E lea ($061ABC).l,a5
  TR_JSR_L(0x013654, at::decomp_to_vram);                      // 013654 jsr decomp_to_vram
  op_movea_l(PostInc(7), 1);                                   // 01365A movea.l (a7)+,a1
  op_addq_w(1, Fld(1, obj::state));                            // 01365C addq.w #1,2(a1)
  TR_RTS();                                                    // 013660 rts
}

VXM_ROUTINE(0x01366C, actor_room_warp_finish) {
  op_move_l(An(1), PreDec(7));                                 // 01366C move.l a1,-(a7)
  op_lea(AbsL(rom::ROOM_WARP_FINISH_SCRIPT), 1);               // 01366E lea ($0134BA).l,a1
  TR_JSR_L(0x013674, at::pal_start_script);                    // 013674 jsr pal_start_script
  op_movea_l(PostInc(7), 1);                                   // 01367A movea.l (a7)+,a1
  op_move_w(Imm(0x06A6), Dn(7));                               // 01367C move.w #$06A6,d7
  TR_JSR_L(0x013680, at::snd_request);                         // 013680 jsr snd_request
  op_lea(AbsW(slot::address(3)), 0);                           // 013686 lea ($C180).w,a0
  op_move_w(Imm(1919), Dn(0));                                 // 01368A move.w #1919,d0
  do {
    op_clr_l(PostInc(0));                                      // 01368E clr.l (a0)+
  } while (op_dbf(0));                                         // 013690 dbf d0,$01368E
  TR_JSR_L(0x013694, at::obj_clear_slot_a1);                   // 013694 jsr obj_clear_slot_a1
  TR_JMP_L(at::actor_setup_group_c400);                        // 01369A jmp actor_setup_group_c400
}
