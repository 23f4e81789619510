// The stage-clear bonus tally: one step a frame on the player's substate.
// It stops the stage, lets the player come to rest, builds the bonus screen,
// counts the stage and health bonuses into the score, refills the hit
// points and runs the player off to the right before the next stage.
#include "game/common/game_common.h"

namespace {
constexpr uint32_t SOUND_START = 0x06E1;
constexpr uint32_t SOUND_AT_REST = 0x06AE;
constexpr uint32_t SOUND_TICK = 0x0409;
constexpr uint32_t SOUND_REFILL = 0x0050;
constexpr uint32_t SOUND_POSE = 0x001C;
constexpr uint32_t SOUND_RUN = 0x0269;
constexpr uint32_t SCREEN_ORIGIN = 128;
constexpr uint32_t REST_FLOOR_Y = 0x00C00000;  // 192.0
constexpr uint32_t STAGE_BONUS = 9000;
constexpr uint32_t HEALTH_BONUS_PER_HP = 200;
constexpr uint32_t STAGE_TICK = 0x00000070;    // BCD 70
constexpr uint32_t HEALTH_TICK = 0x00000200;   // BCD 200
constexpr uint32_t FULL_HP = 63;
constexpr uint32_t POSE_SCRIPT = 0x00FD98;
constexpr uint32_t RUN_SCRIPT = 0x00FD7A;
constexpr uint32_t PATTERN_VRAM = 0xCB9A;
constexpr uint32_t PATTERN_COUNT = 253;
constexpr uint32_t FIRST_POOL_SLOT = slot::address(slot::POOL_FIRST);
constexpr uint32_t CLEARED_SLOTS = 62;          // slots 2 to 63

// "Next": the following step from the next frame, its timer from 0 (8 bytes).
void next_step() {
  op_addq_w(1, Fld(1, obj::substate));                // +00 addq.w #1,4(a1)
  op_clr_w(Fld(1, obj::timer));                       // +04 clr.w 80(a1)
}

// "Wait for t": answers whether the step's timer reached t (8 bytes).
bool waited(uint32_t t) {
  op_cmpi_w(t, Fld(1, obj::timer));                   // +00 cmpi.w #t,80(a1)
  return !br(CC_LT);                                  // +06 blt.s the step's rts
}
}  // namespace

VXM_ROUTINE(0x010D24, hud_bonus_tally) {
  op_move_w(Fld(1, obj::substate), Dn(0));            // 010D24 move.w 4(a1),d0
  op_add_w(Dn(0), Dn(0));                             // 010D28 add.w d0,d0
  op_move_w(PcTable(rom::TALLY_STEP_TABLE, 0), Dn(0));  // 010D2A move.w $010D32(pc,d0.w),d0
  TR_JMP_COMPUTED(rom::TALLY_STEP_TABLE + tr_sx16(tr_d(0)), tr_cyc_jmp(EA_PCD8X));  // 010D2E jmp $010D32(pc,d0.w)
}

VXM_ROUTINE(0x010D52, hud_tally_setup) {
  op_move_w(Imm(SOUND_START), Dn(7));                 // 010D52 move.w #$06E1,d7
  TR_JSR_L(0x010D56, at::snd_request);                // 010D56 jsr ($005EF0).l
  op_clr_l(Fld(1, obj::anim_script));                 // 010D5C clr.l 34(a1)
  op_move_w(Imm(0), Fld(1, obj::blink_timer));        // 010D60 move.w #0,104(a1)
  op_clr_b(Fld(1, obj::hidden));                      // 010D66 clr.b 28(a1)
  op_move_b(Imm(0xFF), Fld(1, obj::priority));        // 010D6A move.b #$FF,24(a1)
  op_move_w(Fld(1, obj::screen_x), Dn(0));            // 010D70 move.w 40(a1),d0
  op_subi_w(SCREEN_ORIGIN, Dn(0));                    // 010D74 subi.w #128,d0
  op_move_w(Dn(0), Fld(1, obj::x));                   // 010D78 move.w d0,6(a1)
  op_move_w(Fld(1, obj::screen_y), Dn(0));            // 010D7C move.w 44(a1),d0
  op_subi_w(SCREEN_ORIGIN, Dn(0));                    // 010D80 subi.w #128,d0
  op_move_w(Dn(0), Fld(1, obj::y));                   // 010D84 move.w d0,10(a1)
  op_move_w(Imm(0), Fld(1, obj::x_min));              // 010D88 move.w #0,110(a1)
  op_move_w(Imm(320), Fld(1, obj::x_max));            // 010D8E move.w #320,112(a1)
  op_move_w(Imm(1), AbsW(ram::scroll_geometry));      // 010D94 move.w #1,($FFB1D0).w
  op_clr_w(AbsW(ram::camera_mode));                   // 010D9A clr.w ($FFB366).w
  op_clr_l(AbsW(ram::surface_level));                 // 010D9E clr.l ($FFB3BE).w
  TR_JSR_L(0x010DA2, at::raster_off);                 // 010DA2 jsr ($0224EA).l
  TR_JSR_L(0x010DA8, at::scroll_reset_mode);          // 010DA8 jsr ($00688E).l
  TR_JSR_L(0x010DAE, at::plane_anim_a_stop);          // 010DAE jsr ($0033EE).l
  op_lea(AbsW(FIRST_POOL_SLOT), 0);                   // 010DB4 lea ($FFC100).w,a0
  op_moveq(CLEARED_SLOTS - 1, 0);                     // 010DB8 moveq #61,d0
  do {
    op_clr_w(Ind(0));                                 // 010DBA clr.w (a0): the type word only
    op_lea(Disp(0, 128), 0);                          // 010DBC lea 128(a0),a0
  } while (op_dbf(0));                                // 010DC0 dbf d0,$010DBA
  op_clr_w(Fld(1, obj::timer));                       // 010DC4 clr.w 80(a1)
  op_addq_w(1, Fld(1, obj::substate));                // 010DC8 addq.w #1,4(a1)
  TR_TAIL(at::hud_tally_come_to_rest, 0);             // runs on into the next step
}

VXM_ROUTINE(0x010DCC, hud_tally_come_to_rest) {
  TR_JSR_L(0x010DCC, at::obj_ease_x_vel);             // 010DCC jsr ($011206).l
  TR_JSR_L(0x010DD2, at::obj_ease_y_vel);             // 010DD2 jsr ($01122C).l
  op_move_l(Fld(1, obj::y), Dn(0));                   // 010DD8 move.l 10(a1),d0
  op_cmpi_l(REST_FLOOR_Y, Dn(0));                     // 010DDC cmpi.l #$C00000,d0
  if (!br(CC_LE)) {                                   // 010DE2 ble.s $010DF4
    op_move_l(Imm(REST_FLOOR_Y), Fld(1, obj::y));     // 010DE4 move.l #$C00000,10(a1)
    op_clr_l(Fld(1, obj::x_vel));                     // 010DEC clr.l 14(a1)
    op_clr_l(Fld(1, obj::y_vel));                     // 010DF0 clr.l 18(a1)
  }
  if (!waited(128)) TR_RTS();                         // 010DF4 cmpi.w #128,80(a1) / blt.s $010E0A
  op_move_w(Imm(SOUND_AT_REST), Dn(7));               // 010DFC move.w #$06AE,d7
  TR_JSR_L(0x010E00, at::snd_request);                // 010E00 jsr ($005EF0).l
  op_addq_w(1, Fld(1, obj::substate));                // 010E06 addq.w #1,4(a1): the timer runs on
  TR_RTS();                                           // 010E0A rts
}

VXM_ROUTINE(0x010E0C, hud_tally_build_screen) {
  op_tst_w(AbsW(ram::palette_scripts));               // 010E0C tst.w ($FFF0C0).w
  if (!br(CC_EQ)) TR_RTS();                           // 010E10 beq.s $010E14 / 010E12 rts: a palette script runs
  op_move_from_sr(PreDec(7));                         // 010E14 move sr,-(sp)
  op_move_l(An(1), PreDec(7));                        // 010E16 move.l a1,-(sp)
  op_ori_sr(0x0700);                                  // 010E18 ori #$0700,sr
  TR_JSR_L(0x010E1C, at::gfx_fill_plane_b_bottom);    // 010E1C jsr ($00192E).l
  TR_JSR_L(0x010E22, at::gfx_fill_plane_a_top);       // 010E22 jsr ($0018EC).l
  op_clr_l(AbsW(ram::camera_x_step));                 // 010E28 clr.l ($FFB1DA).w
  op_clr_l(AbsW(ram::camera_y_step));                 // 010E2C clr.l ($FFB1DE).w
  op_clr_l(AbsW(ram::plane_b_x_step));                // 010E30 clr.l ($FFB1C0).w
  op_clr_l(AbsW(ram::plane_b_y_step));                // 010E34 clr.l ($FFB1C4).w
  op_clr_l(AbsW(ram::camera_x));                      // 010E38 clr.l ($FFB1D2).w
  op_clr_l(AbsW(ram::camera_y));                      // 010E3C clr.l ($FFB1D6).w
  op_clr_l(AbsW(ram::plane_b_x));                     // 010E40 clr.l ($FFB1B8).w
  op_move_l(Imm(0xFFE00000), AbsW(ram::plane_b_y));   // 010E44 move.l #$FFE00000,($FFB1BC).w
  op_lea(AbsL(rom::TALLY_ART_A), 5);                  // 010E4C lea ($053DD6).l,a5
  op_lea(AbsW(0x2000), 4);                            // 010E52 lea ($2000).w,a4
  op_lea(AbsL(ram::work_buffer), 6);                       // 010E56 lea ($FF0000).l,a6
  TR_JSR_L(0x010E5C, at::decomp_to_vram);             // 010E5C jsr ($005FE4).l
  op_lea(AbsL(rom::TALLY_ART_B), 5);                  // 010E62 lea ($055600).l,a5
  op_lea(AbsW(0x4000), 4);                            // 010E68 lea ($4000).w,a4
  op_lea(AbsL(ram::work_buffer), 6);                       // 010E6C lea ($FF0000).l,a6
  TR_JSR_L(0x010E72, at::decomp_to_vram);             // 010E72 jsr ($005FE4).l
  op_lea(AbsL(rom::TALLY_ART_C), 5);                  // 010E78 lea ($053ACE).l,a5
  op_movea_l(Imm(0xE000), 4);                         // 010E7E movea.l #$E000,a4
  op_lea(AbsL(ram::work_buffer), 6);                       // 010E84 lea ($FF0000).l,a6
  TR_JSR_L(0x010E8A, at::decomp_to_vram);             // 010E8A jsr ($005FE4).l
  op_movea_l(PostInc(7), 1);                          // 010E90 movea.l (sp)+,a1
  op_pop_sr();                                        // 010E92 move (sp)+,sr
  next_step();                                        // 010E94-010E9B
  TR_RTS();                                           // 010E9C rts
}

VXM_ROUTINE(0x010E9E, hud_tally_show_bonuses) {
  op_move_from_sr(PreDec(7));                         // 010E9E move sr,-(sp)
  op_move_l(An(1), PreDec(7));                        // 010EA0 move.l a1,-(sp)
  op_ori_sr(0x0700);                                  // 010EA2 ori #$0700,sr
  op_move_w(Imm(0), AbsW(ram::camera_mode));          // 010EA6 move.w #0,($FFB366).w
  op_move_l(Imm(STAGE_BONUS), Dn(6));                 // 010EAC move.l #9000,d6
  TR_JSR_L(0x010EB2, at::math_bin_to_bcd);            // 010EB2 jsr ($000DFC).l
  op_move_l(Dn(7), AbsW(ram::tally_stage_bonus));     // 010EB8 move.l d7,($FFB170).w
  op_move_w(Fld(1, obj::hp), Dn(6));                  // 010EBC move.w 64(a1),d6
  op_addq_w(1, Dn(6));                                // 010EC0 addq.w #1,d6
  op_muls(Imm(HEALTH_BONUS_PER_HP), 6);               // 010EC2 muls.w #200,d6
  TR_JSR_L(0x010EC6, at::math_bin_to_bcd);            // 010EC6 jsr ($000DFC).l
  op_move_l(Dn(7), AbsW(ram::tally_health_bonus));    // 010ECC move.l d7,($FFB174).w
  op_lea(AbsL(rom::TALLY_TILE_STRINGS_A), 0);         // 010ED0 lea ($0112D8).l,a0
  op_moveq(0, 4);                                     // 010ED6 moveq #0,d4
  TR_JSR_L(0x010ED8, at::gfx_draw_tile_strings);      // 010ED8 jsr ($005188).l
  op_lea(AbsL(rom::TALLY_TILE_STRINGS_B), 0);         // 010EDE lea ($0112EA).l,a0
  op_moveq(0, 4);                                     // 010EE4 moveq #0,d4
  TR_JSR_L(0x010EE6, at::gfx_draw_tile_strings);      // 010EE6 jsr ($005188).l
  TR_JSR_L(0x010EEC, at::hud_draw_tally_values);      // 010EEC jsr ($011286).l
  op_movea_l(PostInc(7), 1);                          // 010EF2 movea.l (sp)+,a1
  op_pop_sr();                                        // 010EF4 move (sp)+,sr
  // Aim at the screen point (160, 144): q/64 pixel a frame for q = distance / 2.
  op_move_w(Imm(160), Dn(0));                         // 010EF6 move.w #160,d0
  op_sub_w(Fld(1, obj::x), Dn(0));                    // 010EFA sub.w 6(a1),d0
  op_asl_w(6, 0);                                     // 010EFE asl.w #6,d0
  op_ext_l(0);                                        // 010F00 ext.l d0
  op_divs(Imm(128), 0);                               // 010F02 divs.w #128,d0
  op_swap(0);                                         // 010F06 swap d0
  op_clr_w(Dn(0));                                    // 010F08 clr.w d0
  op_asr_l(6, 0);                                     // 010F0A asr.l #6,d0
  op_move_l(Dn(0), Fld(1, obj::x_vel));               // 010F0C move.l d0,14(a1)
  op_move_w(Imm(144), Dn(0));                         // 010F10 move.w #144,d0
  op_sub_w(Fld(1, obj::y), Dn(0));                    // 010F14 sub.w 10(a1),d0
  op_asl_w(6, 0);                                     // 010F18 asl.w #6,d0
  op_ext_l(0);                                        // 010F1A ext.l d0
  op_divs(Imm(128), 0);                               // 010F1C divs.w #128,d0
  op_swap(0);                                         // 010F20 swap d0
  op_clr_w(Dn(0));                                    // 010F22 clr.w d0
  op_asr_l(6, 0);                                     // 010F24 asr.l #6,d0
  op_move_l(Dn(0), Fld(1, obj::y_vel));               // 010F26 move.l d0,18(a1)
  next_step();                                        // 010F2A-010F31
  TR_RTS();                                           // 010F32 rts
}

VXM_ROUTINE(0x010F34, hud_tally_colours) {
  if (!waited(128)) TR_RTS();                         // 010F34 cmpi.w #128,80(a1) / blt.s $010FA8
  op_moveq(0, 1);                                     // 010F3C moveq #0,d1
  op_clr_w(AbsW(ram::palette_target));                // 010F3E clr.w ($FFF2C0).w
  op_lea(AbsL(rom::TALLY_COLOURS_A), 2);              // 010F42 lea ($06123C).l,a2
  op_lea(AbsW(ram::palette_target + 2), 3);           // 010F48 lea ($FFF2C2).w,a3
  TR_JSR_L(0x010F4C, at::pal_copy_15);                // 010F4C jsr ($011266).l
  op_lea(AbsL(rom::TALLY_COLOURS_B), 2);              // 010F52 lea ($057DB8).l,a2
  op_lea(AbsW(ram::palette_target + 0x22), 3);        // 010F58 lea ($FFF2E2).w,a3
  TR_JSR_L(0x010F5C, at::pal_copy_15);                // 010F5C jsr ($011266).l
  op_clr_w(AbsW(ram::palette_target + 0x32));         // 010F62 clr.w ($FFF2F2).w
  op_lea(AbsL(rom::TALLY_COLOURS_C), 2);              // 010F66 lea ($057D98).l,a2
  op_lea(AbsW(ram::palette_target + 0x42), 3);        // 010F6C lea ($FFF302).w,a3
  TR_JSR_L(0x010F70, at::pal_copy_15);                // 010F70 jsr ($011266).l
  op_lea(AbsW(ram::palette_target + 0x62), 0);        // 010F76 lea ($FFF322).w,a0
  TR_JSR_L(0x010F7A, at::pal_fill_15);                // 010F7A jsr ($01125C).l
  op_move_l(An(1), PreDec(7));                        // 010F80 move.l a1,-(sp)
  op_lea(AbsL(rom::PALETTE_FADE_SCRIPT), 1);          // 010F82 lea ($013482).l,a1
  TR_JSR_L(0x010F88, at::pal_start_script);           // 010F88 jsr ($0045E6).l
  op_movea_l(PostInc(7), 1);                          // 010F8E movea.l (sp)+,a1
  op_move_l(Imm(0), Fld(1, obj::x_vel));              // 010F90 move.l #0,14(a1)
  op_move_l(Imm(0), Fld(1, obj::y_vel));              // 010F98 move.l #0,18(a1)
  next_step();                                        // 010FA0-010FA7
  TR_RTS();                                           // 010FA8 rts
}

VXM_ROUTINE(0x010FAA, hud_tally_count_stage_bonus) {
  op_move_w(AbsW(ram::frame_counter), Dn(0));         // 010FAA move.w ($FFB000).w,d0
  op_andi_w(3, Dn(0));                                // 010FAE andi.w #3,d0
  if (!br(CC_NE)) {                                   // 010FB2 bne.s $010FBE
    op_move_w(Imm(SOUND_TICK), Dn(7));                // 010FB4 move.w #$0409,d7
    TR_JSR_L(0x010FB8, at::snd_request);              // 010FB8 jsr ($005EF0).l
  }
  op_move_l(AbsW(ram::tally_stage_bonus), AbsW(ram::scratch_words));  // 010FBE move.l ($FFB170).w,($FFB440).w
  op_moveq(STAGE_TICK, 1);                            // 010FC4 moveq #$70,d1
  op_move_l(Dn(1), AbsW(ram::scratch_words + 4));     // 010FC6 move.l d1,($FFB444).w
  TR_JSR_L(0x010FCA, at::math_bcd_sub_scratch);       // 010FCA jsr ($011270).l
  op_move_l(AbsW(ram::scratch_words), Dn(1));         // 010FD0 move.l ($FFB440).w,d1
  if (!br(CC_PL)) {                                   // 010FD4 bpl.s $010FE0: under 70 left, paid whole
    op_move_l(AbsW(ram::tally_stage_bonus), Dn(0));   // 010FD6 move.l ($FFB170).w,d0
    op_clr_l(AbsW(ram::tally_stage_bonus));           // 010FDA clr.l ($FFB170).w
    bra();                                            // 010FDE bra.s $010FE6
  } else {
    op_move_l(Dn(1), AbsW(ram::tally_stage_bonus));   // 010FE0 move.l d1,($FFB170).w
    op_moveq(STAGE_TICK, 0);                          // 010FE4 moveq #$70,d0
  }
  TR_JSR_L(0x010FE6, at::hud_add_score_now);          // 010FE6 jsr ($0119E8).l
  TR_JSR_L(0x010FEC, at::hud_draw_tally_values);      // 010FEC jsr ($011286).l
  op_tst_l(AbsW(ram::tally_stage_bonus));             // 010FF2 tst.l ($FFB170).w
  if (br(CC_NE)) TR_RTS();                            // 010FF6 bne.s $011000
  next_step();                                        // 010FF8-010FFF
  TR_RTS();                                           // 011000 rts
}

VXM_ROUTINE(0x011002, hud_tally_count_health_bonus) {
  op_move_w(AbsW(ram::frame_counter), Dn(0));         // 011002 move.w ($FFB000).w,d0
  op_andi_w(3, Dn(0));                                // 011006 andi.w #3,d0
  if (br(CC_NE)) TR_RTS();                            // 01100A bne.s $011064
  op_move_w(Imm(SOUND_TICK), Dn(7));                  // 01100C move.w #$0409,d7
  TR_JSR_L(0x011010, at::snd_request);                // 011010 jsr ($005EF0).l
  op_move_l(AbsW(ram::tally_health_bonus), AbsW(ram::scratch_words));  // 011016 move.l ($FFB174).w,($FFB440).w
  op_move_l(Imm(HEALTH_TICK), Dn(0));                 // 01101C move.l #$200,d0
  op_move_l(Dn(0), AbsW(ram::scratch_words + 4));     // 011022 move.l d0,($FFB444).w
  TR_JSR_L(0x011026, at::math_bcd_sub_scratch);       // 011026 jsr ($011270).l
  op_move_l(AbsW(ram::scratch_words), Dn(1));         // 01102C move.l ($FFB440).w,d1
  if (!br(CC_PL)) {                                   // 011030 bpl.s $011034
    op_moveq(0, 1);                                   // 011032 moveq #0,d1
  }
  op_move_l(Dn(1), AbsW(ram::tally_health_bonus));    // 011034 move.l d1,($FFB174).w
  op_subq_w(1, Fld(1, obj::hp));                      // 011038 subq.w #1,64(a1)
  op_cmpi_w(0xFFFF, Fld(1, obj::hp));                 // 01103C cmpi.w #-1,64(a1)
  if (!br(CC_GE)) {                                   // 011042 bge.s $01104A
    op_move_w(Imm(0xFFFF), Fld(1, obj::hp));          // 011044 move.w #-1,64(a1)
  }
  TR_JSR_L(0x01104A, at::hud_add_score_now);          // 01104A jsr ($0119E8).l: the full 200 every tick
  TR_JSR_L(0x011050, at::hud_draw_tally_values);      // 011050 jsr ($011286).l
  op_tst_l(AbsW(ram::tally_health_bonus));            // 011056 tst.l ($FFB174).w
  if (br(CC_NE)) TR_RTS();                            // 01105A bne.s $011064
  next_step();                                        // 01105C-011063
  TR_RTS();                                           // 011064 rts
}

VXM_ROUTINE(0x011066, hud_tally_pause) {
  if (!waited(64)) TR_RTS();                          // 011066 cmpi.w #64,80(a1) / blt.s $011076
  next_step();                                        // 01106E-011075
  TR_RTS();                                           // 011076 rts
}

VXM_ROUTINE(0x011078, hud_tally_refill) {
  op_move_w(AbsW(ram::frame_counter), Dn(0));         // 011078 move.w ($FFB000).w,d0
  op_andi_w(1, Dn(0));                                // 01107C andi.w #1,d0
  if (br(CC_NE)) TR_RTS();                            // 011080 bne.s $0110A6
  op_move_w(Imm(SOUND_REFILL), Dn(7));                // 011082 move.w #$0050,d7
  TR_JSR_L(0x011086, at::snd_request);                // 011086 jsr ($005EF0).l
  op_addq_w(1, Fld(1, obj::hp));                      // 01108C addq.w #1,64(a1)
  op_cmpi_w(FULL_HP, Fld(1, obj::hp));                // 011090 cmpi.w #63,64(a1)
  if (br(CC_LT)) TR_RTS();                            // 011096 blt.s $0110A6
  op_move_w(Imm(FULL_HP), Fld(1, obj::hp));           // 011098 move.w #63,64(a1)
  next_step();                                        // 01109E-0110A5
  TR_RTS();                                           // 0110A6 rts
}

VXM_ROUTINE(0x0110A8, hud_tally_pose) {
  if (!waited(64)) TR_RTS();                          // 0110A8 cmpi.w #64,80(a1) / blt.s $0110E4
  op_move_l(Imm(POSE_SCRIPT), Fld(1, obj::anim_script));  // 0110B0 move.l #$00FD98,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                  // 0110B8 clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                  // 0110BC clr.w 32(a1)
  op_addq_l(4, Fld(1, obj::x));                       // 0110C0 addq.l #4,6(a1)
  op_move_l(Imm(0xFFFFF000), Fld(1, obj::x_vel));     // 0110C4 move.l #$FFFFF000,14(a1)
  op_move_b(Imm(0), Fld(1, obj::facing));             // 0110CC move.b #0,26(a1)
  op_move_w(Imm(SOUND_POSE), Dn(7));                  // 0110D2 move.w #$001C,d7
  TR_JSR_L(0x0110D6, at::snd_request);                // 0110D6 jsr ($005EF0).l
  next_step();                                        // 0110DC-0110E3
  TR_RTS();                                           // 0110E4 rts
}

VXM_ROUTINE(0x0110E6, hud_tally_tile_effect) {
  TR_JSR_L(0x0110E6, at::obj_emit_type365);           // 0110E6 jsr ($0111B8).l
  op_move_l(An(1), PreDec(7));                        // 0110EC move.l a1,-(sp)
  op_move_w(Imm(PATTERN_COUNT), Dn(4));               // 0110EE move.w #253,d4
  op_move_w(Fld(1, obj::timer), Dn(5));               // 0110F2 move.w 80(a1),d5
  op_movea_l(Imm(PATTERN_VRAM), 1);                   // 0110F6 movea.l #$CB9A,a1
  op_lea(AbsL(rom::TALLY_PATTERN_WORDS), 2);          // 0110FC lea ($011196).l,a2
  TR_JSR_L(0x011102, at::tile_build_patterns);        // 011102 jsr ($020ED8).l
  op_movea_l(PostInc(7), 1);                          // 011108 movea.l (sp)+,a1
  op_addq_w(3, Fld(1, obj::timer));                   // 01110A addq.w #3,80(a1)
  if (!waited(128)) TR_RTS();                         // 01110E cmpi.w #128,80(a1) / blt.s $01111E
  next_step();                                        // 011116-01111D
  TR_RTS();                                           // 01111E rts
}

VXM_ROUTINE(0x011120, hud_tally_start_run) {
  TR_BSR_W(0x011120, at::obj_emit_type365);           // 011120 bsr.w $0111B8
  if (!waited(64)) TR_RTS();                          // 011124 cmpi.w #64,80(a1) / blt.s $01115C
  op_move_l(Imm(RUN_SCRIPT), Fld(1, obj::anim_script));  // 01112C move.l #$00FD7A,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                  // 011134 clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                  // 011138 clr.w 32(a1)
  op_move_l(Imm(0xFFFC0000), Fld(1, obj::x_vel));     // 01113C move.l #$FFFC0000,14(a1)
  op_move_w(Imm(0x7FFF), Fld(1, obj::x_max));         // 011144 move.w #$7FFF,112(a1): no right bound
  op_move_w(Imm(SOUND_RUN), Dn(7));                   // 01114A move.w #$0269,d7
  TR_JSR_L(0x01114E, at::snd_request);                // 01114E jsr ($005EF0).l
  next_step();                                        // 011154-01115B
  TR_RTS();                                           // 01115C rts
}

VXM_ROUTINE(0x01115E, hud_tally_run_off) {
  op_addi_l(0x00010000, Fld(1, obj::x_vel));          // 01115E addi.l #$10000,14(a1)
  TR_BSR_W(0x011166, at::obj_emit_type366);           // 011166 bsr.w $0111E2
  TR_JSR_L(0x01116A, at::player_spawn_trail_effect);  // 01116A jsr ($00F72C).l
  if (!waited(96)) TR_RTS();                          // 011170 cmpi.w #96,80(a1) / blt.s $011192
  TR_JSR_L(0x011178, at::stage_advance);              // 011178 jsr ($008308).l
  op_move_w(Imm(1), AbsW(ram::stage_end_status));     // 01117E move.w #1,($FFB02C).w
  op_clr_l(Fld(1, obj::x_vel));                       // 011184 clr.l 14(a1)
  op_move_b(Imm(0xFF), Fld(1, obj::hidden));          // 011188 move.b #$FF,28(a1)
  op_addq_w(1, Fld(1, obj::substate));                // 01118E addq.w #1,4(a1): the timer runs on
  TR_RTS();                                           // 011192 rts
}

VXM_ROUTINE(0x011194, hud_tally_end) {
  TR_RTS();                                           // 011194 rts
}
