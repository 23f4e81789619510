// The leaper set piece (type 280): its handler, state dispatch and opening.
// The opening rebuilds the leaper in its fixed slot, walks the held player in,
// pans the camera, closes the arena, dims the palette, lets the leaper drop in
// and hands the player back; the fight opens with a first shot and picks
// each attack by where the leaper and the player stand and face.
#include "game/common/game_common.h"

namespace {
constexpr uint16_t LEAPER_TYPE = 280;
constexpr uint32_t REBUILD_X = 0x06580000;     // 1624.0
constexpr uint32_t REBUILD_Y = 0x02C00000;     // 704.0
constexpr uint16_t GROUND_LINE = 960;          // the fight's ground, whole pixels
constexpr uint32_t GROUND_Y = 0x03C00000;      // 960.0
constexpr uint16_t ARENA_CAMERA_Y = 767;       // top and bottom camera bound alike
constexpr uint16_t WALK_IN_STOP_X = 1840;
constexpr uint16_t PLAYER_HELD_STATE = 30;     // the player steered by actors
constexpr uint32_t WALK_IN_X_VEL = 0xFFFDD000; // -2.1875
constexpr uint16_t CAMERA_MODE_PAN = 3;
constexpr uint16_t PAN_ARRIVED = 2;
constexpr uint8_t CLOSED_BYTE = 0x5C;
constexpr uint16_t DIM_MASK = 0x0C00;
constexpr uint32_t DROP_GRAVITY = 0x4000;      // 0.25
constexpr uint16_t APPEAR_WAIT = 60;
constexpr uint16_t LANDED_WAIT = 120;
constexpr uint16_t RELEASE_WAIT = 100;
}  // namespace

VXM_ROUTINE(0x039386, actor_leaper_setpiece) {
  op_tst_w(Fld(1, obj::hp));                                      // 039386 tst.w 64(a1)
  if (br(CC_MI)) TR_TAIL(at::leaper_hit, 0);                      // 03938A bmi.w $03997A
  TR_TAIL(at::leaper_dispatch, 0);                                // falls into leaper_dispatch
}

VXM_ROUTINE(0x03938E, leaper_dispatch) {
  op_move_w(Fld(1, obj::state), Dn(0));                           // 03938E move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                         // 039392 add.w d0,d0
  op_move_w(PcTable(rom::LEAPER_STATE_TABLE, 0), Dn(0));          // 039394 move.w $03939C(pc,d0.w),d0
  TR_JMP_COMPUTED((rom::LEAPER_STATE_TABLE + tr_sx16(tr_d(0))) & 0xFFFFFF,  // 039398 jmp $03939C(pc,d0.w)
                  tr_cyc_jmp(EA_PCD8X));
}

// Frees the slot it runs in and rebuilds the leaper in leaper_slot, which
// runs state 1 next; locks the camera's y and sets plane B drifting.
VXM_ROUTINE(0x0393E4, leaper_rebuild_in_slot) {
  op_move_w(Imm(1), AbsW(ram::player_special_flag));              // 0393E4 move.w #1,($B180).w
  TR_JSR_L(0x0393EA, at::obj_delete);                             // 0393EA jsr obj_delete
  op_lea(AbsW(ram::leaper_slot), 2);                              // 0393F0 lea ($C600).w,a2
  op_move_w(Imm(LEAPER_TYPE), Ind(2));                            // 0393F4 move.w #280,(a2)
  op_clr_w(Fld(2, obj::substate));                                // 0393F8 clr.w 4(a2)
  op_move_l(Imm(REBUILD_X), Fld(2, obj::x));                      // 0393FC move.l #$06580000,6(a2)
  op_move_l(Imm(REBUILD_Y), Fld(2, obj::y));                      // 039404 move.l #$02C00000,10(a2)
  op_clr_l(Fld(2, obj::x_vel));                                   // 03940C clr.l 14(a2)
  op_clr_l(Fld(2, obj::y_vel));                                   // 039410 clr.l 18(a2)
  op_move_b(Imm(0xFF), Fld(2, obj::priority));                    // 039414 move.b #$FF,24(a2)
  op_move_b(Imm(1), Fld(2, obj::facing));                         // 03941A move.b #1,26(a2)
  op_clr_b(Fld(2, obj::flip_v));                                  // 039420 clr.b 27(a2)
  op_move_b(Imm(1), Fld(2, obj::hidden));                         // 039424 move.b #1,28(a2)
  op_clr_w(Fld(2, obj::anim_timer));                              // 03942A clr.w 30(a2)
  op_move_l(Imm(rom::LEAPER_ANIM_DROP), Fld(2, obj::anim_script));  // 03942E move.l #$03AEAA,34(a2)
  op_move_w(Imm(0x00D1), Fld(2, obj::events));                   // 039436 move.w #$00D1,38(a2)
  op_move_l(Imm(0x000E0028), Fld(2, obj::box_w));                 // 03943C move.l #$000E0028,54(a2)
  op_move_w(Imm(8), Fld(2, obj::contact_damage));                 // 039444 move.w #8,68(a2)
  op_clr_w(Fld(2, obj::damage));                                  // 03944A clr.w 62(a2)
  op_move_w(Imm(0x7FFF), Fld(2, obj::hp));                        // 03944E move.w #$7FFF,64(a2)
  op_move_w(Imm(16), Fld(2, leaper::hits_left));                  // 039454 move.w #16,84(a2)
  op_move_w(Imm(ARENA_CAMERA_Y), Dn(0));                          // 03945A move.w #767,d0
  op_move_w(Dn(0), AbsW(ram::camera_limits + 4));                 // 03945E move.w d0,($B3A0).w
  op_move_w(Dn(0), AbsW(ram::camera_limits + 6));                 // 039462 move.w d0,($B3A2).w
  op_move_l(Imm(0xFFFE0000), AbsW(ram::plane_b_x_step));          // 039466 move.l #$FFFE0000,($B1C0).w
  op_move_l(Imm(0xFFFF8000), AbsW(ram::plane_b_y_step));          // 03946E move.l #$FFFF8000,($B1C4).w
  op_addq_w(1, Fld(2, obj::state));                               // 039476 addq.w #1,2(a2)
  TR_RTS();                                                       // 03947A rts
}

// Once the player is down on the ground line, takes it and walks it left.
VXM_ROUTINE(0x03947C, leaper_take_player) {
  op_cmpi_w(GROUND_LINE, AbsW(ram::player_y));                    // 03947C cmpi.w #960,($C00A).w
  if (br(CC_LT)) TR_RTS();                                        // 039482 blt.s $0394AC
  op_move_w(Imm(PLAYER_HELD_STATE), AbsW(ram::player_state));     // 039484 move.w #30,($C002).w
  op_move_l(Imm(WALK_IN_X_VEL), AbsW(ram::player_x_vel));         // 03948A move.l #$FFFDD000,($C00E).w
  op_clr_l(AbsW(ram::player_y_vel));                              // 039492 clr.l ($C012).w
  op_move_b(Imm(1), AbsW(ram::player_facing));                    // 039496 move.b #1,($C01A).w
  op_clr_l(AbsW(ram::player_anim));                               // 03949C clr.l ($C01E).w
  op_move_l(Imm(rom::PLAYER_ANIM_WALK_IN), AbsW(ram::player_anim + 4));  // 0394A0 move.l #$00FB5C,($C022).w
  op_addq_w(1, Fld(1, obj::state));                               // 0394A8 addq.w #1,2(a1)
  TR_RTS();                                                       // 0394AC rts
}

VXM_ROUTINE(0x0394AE, leaper_wait_player_walk) {
  op_cmpi_w(WALK_IN_STOP_X, AbsW(ram::player_x));                 // 0394AE cmpi.w #1840,($C006).w
  if (br(CC_GT)) TR_RTS();                                        // 0394B4 bgt.s $0394BA
  op_addq_w(1, Fld(1, obj::state));                               // 0394B6 addq.w #1,2(a1)
  TR_RTS();                                                       // 0394BA rts
}

// Pans the camera to the arena and closes it in the same frame.
VXM_ROUTINE(0x0394BC, leaper_start_camera_pan) {
  op_move_w(Imm(CAMERA_MODE_PAN), AbsW(ram::camera_mode));        // 0394BC move.w #3,($B366).w
  op_clr_w(AbsW(ram::pan_state_x));                               // 0394C2 clr.w ($B3C6).w
  op_clr_w(AbsW(ram::pan_state_y));                               // 0394C6 clr.w ($B3C8).w
  op_move_l(Imm(0x80000), AbsW(ram::pan_speed_x));                // 0394CA move.l #$80000,($B3CA).w
  op_move_l(Imm(0x40000), AbsW(ram::pan_speed_y));                // 0394D2 move.l #$40000,($B3CE).w
  op_move_l(Imm(0x06000000), AbsW(ram::pan_target_x));            // 0394DA move.l #$06000000,($B3D2).w
  op_move_l(Imm(0x02FF0000), AbsW(ram::pan_target_y));            // 0394E2 move.l #$02FF0000,($B3D6).w
  op_addq_w(1, Fld(1, obj::state));                               // 0394EA addq.w #1,2(a1)
  op_clr_w(Fld(1, obj::substate));                                // 0394EE clr.w 4(a1)
  TR_TAIL(at::leaper_close_arena, 0);                             // falls into leaper_close_arena
}

// The player's bounds follow the screen while the camera pans; once both
// axes have arrived the camera stays and the arena's 18 stage bytes are
// closed with $5C, their old values saved in order.
VXM_ROUTINE(0x0394F2, leaper_close_arena) {
  op_move_w(AbsW(ram::camera_x), AbsW(ram::player_limits));       // 0394F2 move.w ($B1D2).w,($C06E).w
  op_move_w(AbsW(ram::camera_x), Dn(0));                          // 0394F8 move.w ($B1D2).w,d0
  op_addi_w(320, Dn(0));                                          // 0394FC addi.w #320,d0
  op_move_w(Dn(0), AbsW(ram::player_limits + 2));                 // 039500 move.w d0,($C070).w
  op_move_w(AbsW(ram::camera_x), AbsW(ram::camera_limits));       // 039504 move.w ($B1D2).w,($B39C).w
  op_cmpi_w(PAN_ARRIVED, AbsW(ram::pan_state_x));                 // 03950A cmpi.w #2,($B3C6).w
  if (br(CC_NE)) TR_RTS();                                        // 039510 bne.s $03951A
  op_cmpi_w(PAN_ARRIVED, AbsW(ram::pan_state_y));                 // 039512 cmpi.w #2,($B3C8).w
  if (!br(CC_EQ)) TR_RTS();                                       // 039518 beq.s $03951C / 03951A rts
  op_clr_w(AbsW(ram::camera_mode));                               // 03951C clr.w ($B366).w
  op_clr_l(AbsW(ram::player_x_vel));                              // 039520 clr.l ($C00E).w
  op_clr_l(AbsW(ram::player_y_vel));                              // 039524 clr.l ($C012).w
  op_clr_w(AbsW(ram::player_anim));                               // 039528 clr.w ($C01E).w
  op_move_l(Imm(rom::PLAYER_ANIM_STAND_HELD), AbsW(ram::player_anim + 4));  // 03952C move.l #$03F5DA,($C022).w
  op_lea(AbsL(ram::arena_closed_bytes), 2);                       // 039534 lea $FF7C30,a2
  op_lea(AbsL(ram::picture_timer), 3);                            // 03953A lea $FF3000,a3 (the saved bytes)
  op_move_b(Imm(CLOSED_BYTE), Dn(0));                             // 039540 move.b #$5C,d0
  op_move_w(Imm(9), Dn(1));                                       // 039544 move.w #9,d1
  do {
    op_move_b(Ind(2), PostInc(3));                                // 039548 move.b (a2),(a3)+
    op_move_b(Dn(0), PostInc(2));                                 // 03954A move.b d0,(a2)+
  } while (op_dbf(1));                                            // 03954C dbf d1,$039548
  op_move_b(Ind(2), PostInc(3));                                  // 039550 move.b (a2),(a3)+
  op_move_b(Dn(0), Ind(2));                                       // 039552 move.b d0,(a2)
  op_lea(Disp(2, 128), 2);                                        // 039554 lea 128(a2),a2
  op_move_b(Ind(2), PostInc(3));                                  // 039558 move.b (a2),(a3)+
  op_move_b(Dn(0), Ind(2));                                       // 03955A move.b d0,(a2)
  op_lea(Disp(2, 128), 2);                                        // 03955C lea 128(a2),a2
  op_move_b(Ind(2), PostInc(3));                                  // 039560 move.b (a2),(a3)+
  op_move_b(Dn(0), Ind(2));                                       // 039562 move.b d0,(a2)
  op_lea(Disp(2, 128), 2);                                        // 039564 lea 128(a2),a2
  op_move_b(Ind(2), PostInc(3));                                  // 039568 move.b (a2),(a3)+
  op_move_b(Dn(0), Ind(2));                                       // 03956A move.b d0,(a2)
  op_lea(Disp(2, 128), 2);                                        // 03956C lea 128(a2),a2
  op_move_b(Ind(2), PostInc(3));                                  // 039570 move.b (a2),(a3)+
  op_move_b(Dn(0), Ind(2));                                       // 039572 move.b d0,(a2)
  op_lea(Disp(2, 128), 2);                                        // 039574 lea 128(a2),a2
  op_move_b(Ind(2), PostInc(3));                                  // 039578 move.b (a2),(a3)+
  op_move_b(Dn(0), Ind(2));                                       // 03957A move.b d0,(a2)
  op_lea(Disp(2, 128), 2);                                        // 03957C lea 128(a2),a2
  op_move_b(Ind(2), PostInc(3));                                  // 039580 move.b (a2),(a3)+
  op_move_b(Dn(0), Ind(2));                                       // 039582 move.b d0,(a2)
  op_lea(Disp(2, 128), 2);                                        // 039584 lea 128(a2),a2
  op_move_b(Ind(2), PostInc(3));                                  // 039588 move.b (a2),(a3)+
  op_move_b(Dn(0), Ind(2));                                       // 03958A move.b d0,(a2)
  op_lea(Disp(2, 128), 2);                                        // 03958C lea 128(a2),a2
  op_addq_w(1, Fld(1, obj::state));                               // 039590 addq.w #1,2(a1)
  TR_RTS();                                                       // 039594 rts
}

// Counts the timer down; a timer of N lasts N + 1 frames.
VXM_ROUTINE(0x039596, leaper_count_down) {
  op_subq_w(1, Fld(1, obj::timer));                               // 039596 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03959A bpl.s $0395A0
  op_addq_w(1, Fld(1, obj::state));                               // 03959C addq.w #1,2(a1)
  TR_RTS();                                                       // 0395A0 rts
}

// Palette target line 1 keeps only bits 10-11 moved down one, line 2 goes
// black; the palette script then fades toward them.
VXM_ROUTINE(0x0395A2, leaper_dim_palette) {
  op_lea(AbsW(ram::palette_target + 0x20), 2);                    // 0395A2 lea ($F2E0).w,a2
  op_moveq(15, 1);                                                // 0395A6 moveq #15,d1
  do {
    op_move_w(Ind(2), Dn(0));                                     // 0395A8 move.w (a2),d0
    op_andi_w(DIM_MASK, Dn(0));                                   // 0395AA andi.w #$0C00,d0
    op_lsr_w(1, 0);                                               // 0395AE lsr.w #1,d0
    op_move_w(Dn(0), PostInc(2));                                 // 0395B0 move.w d0,(a2)+
  } while (op_dbf(1));                                            // 0395B2 dbf d1,$0395A8
  op_moveq(15, 1);                                                // 0395B6 moveq #15,d1
  do {
    op_clr_w(PostInc(2));                                         // 0395B8 clr.w (a2)+
  } while (op_dbf(1));                                            // 0395BA dbf d1,$0395B8
  TR_JSR_L(0x0395BE, at::actor_start_palette_script);             // 0395BE jsr actor_start_palette_script
  op_addq_w(1, Fld(1, obj::state));                               // 0395C4 addq.w #1,2(a1)
  TR_RTS();                                                       // 0395C8 rts
}

VXM_ROUTINE(0x0395CA, leaper_wait_palette_appear) {
  op_movea_l(Fld(1, leaper::palette_script), 2);                  // 0395CA movea.l 86(a1),a2
  op_tst_b(Disp(2, 1));                                           // 0395CE tst.b 1(a2)
  if (br(CC_NE)) TR_RTS();                                        // 0395D2 bne.s $0395E2
  op_clr_b(Fld(1, obj::hidden));                                  // 0395D4 clr.b 28(a1)
  op_move_w(Imm(APPEAR_WAIT), Fld(1, obj::timer));                // 0395D8 move.w #60,80(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 0395DE addq.w #1,2(a1)
  TR_RTS();                                                       // 0395E2 rts
}

VXM_ROUTINE(0x0395E4, leaper_drop_in) {
  op_addi_l(DROP_GRAVITY, Fld(1, obj::y_vel));                    // 0395E4 addi.l #$4000,18(a1)
  op_cmpi_w(GROUND_LINE, Fld(1, obj::y));                         // 0395EC cmpi.w #960,10(a1)
  if (br(CC_LT)) TR_RTS();                                        // 0395F2 blt.s $039616
  op_move_l(Imm(GROUND_Y), Fld(1, obj::y));                       // 0395F4 move.l #$03C00000,10(a1)
  op_clr_l(Fld(1, obj::y_vel));                                   // 0395FC clr.l 18(a1)
  op_clr_w(Fld(1, obj::anim_timer));                              // 039600 clr.w 30(a1)
  op_move_l(Imm(rom::LEAPER_ANIM_STAND), Fld(1, obj::anim_script));  // 039604 move.l #$03AEA6,34(a1)
  op_move_w(Imm(LANDED_WAIT), Fld(1, obj::timer));                // 03960C move.w #120,80(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 039612 addq.w #1,2(a1)
  TR_RTS();                                                       // 039616 rts
}

VXM_ROUTINE(0x039618, leaper_restore_palette) {
  op_lea(AbsL(rom::LEAPER_PALETTE_LINE1), 2);                     // 039618 lea $073274,a2
  op_lea(AbsW(ram::palette_target + 0x20), 3);                    // 03961E lea ($F2E0).w,a3
  op_moveq(7, 1);                                                 // 039622 moveq #7,d1
  do {
    op_move_l(PostInc(2), PostInc(3));                            // 039624 move.l (a2)+,(a3)+
  } while (op_dbf(1));                                            // 039626 dbf d1,$039624
  op_lea(AbsL(rom::LEAPER_PALETTE_LINE2), 2);                     // 03962A lea $0B78E6,a2
  op_moveq(7, 1);                                                 // 039630 moveq #7,d1
  do {
    op_move_l(PostInc(2), PostInc(3));                            // 039632 move.l (a2)+,(a3)+
  } while (op_dbf(1));                                            // 039634 dbf d1,$039632
  TR_BSR_W(0x039638, at::actor_start_palette_script);             // 039638 bsr.w actor_start_palette_script
  op_addq_w(1, Fld(1, obj::state));                               // 03963C addq.w #1,2(a1)
  TR_RTS();                                                       // 039640 rts
}

VXM_ROUTINE(0x039642, leaper_wait_palette_release) {
  op_movea_l(Fld(1, leaper::palette_script), 2);                  // 039642 movea.l 86(a1),a2
  op_tst_b(Disp(2, 1));                                           // 039646 tst.b 1(a2)
  if (br(CC_NE)) TR_RTS();                                        // 03964A bne.s $03965A
  op_clr_w(AbsW(ram::player_state));                              // 03964C clr.w ($C002).w
  op_move_w(Imm(RELEASE_WAIT), Fld(1, obj::timer));               // 039650 move.w #100,80(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 039656 addq.w #1,2(a1)
  TR_RTS();                                                       // 03965A rts
}

// The fight opens: the leaper becomes hittable (hp 0, so the next hit turns
// it negative) and fires a first shot toward its facing side.
VXM_ROUTINE(0x03965C, leaper_open_fight) {
  op_clr_w(Fld(1, obj::anim_timer));                              // 03965C clr.w 30(a1)
  op_move_l(Imm(rom::LEAPER_ANIM_FIGHT), Fld(1, obj::anim_script));  // 039660 move.l #$03AEAE,34(a1)
  op_move_b(Fld(1, obj::facing), Dn(5));                          // 039668 move.b 26(a1),d5
  op_ext_w(5);                                                    // 03966C ext.w d5
  TR_BSR_W(0x03966E, at::leaper_fire_shot);                       // 03966E bsr.w leaper_fire_shot
  op_move_w(Imm(40), Fld(1, obj::timer));                         // 039672 move.w #40,80(a1)
  op_clr_w(Fld(1, obj::hp));                                      // 039678 clr.w 64(a1)
  op_move_w(Imm(16), Fld(1, leaper::hits_left));                  // 03967C move.w #16,84(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 039682 addq.w #1,2(a1)
  TR_RTS();                                                       // 039686 rts
}

// Back on the ground line at rest, the next attack by where the leaper and
// the player stand and face; its first step runs in this frame.
VXM_ROUTINE(0x039688, leaper_choose_attack) {
  op_clr_l(Fld(1, obj::x_vel));                                   // 039688 clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                   // 03968C clr.l 18(a1)
  op_move_l(Imm(GROUND_Y), Fld(1, obj::y));                       // 039690 move.l #$03C00000,10(a1)
  TR_BSR_W(0x039698, at::obj_facing_player_test);                 // 039698 bsr.w obj_facing_player_test
  op_add_w(Dn(0), Dn(0));                                         // 03969C add.w d0,d0
  op_move_w(PcTable(rom::LEAPER_ATTACK_TABLE, 0), Fld(1, obj::state));  // 03969E move.w $0396AC(pc,d0.w),2(a1)
  op_clr_w(Fld(1, obj::substate));                                // 0396A4 clr.w 4(a1)
  TR_BRA(at::leaper_dispatch);                                    // 0396A8 bra.w leaper_dispatch
}
