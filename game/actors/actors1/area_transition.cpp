// The area transition zone (type 97): on the player's touch it freezes and
// hides the player and fades to its record's colour, runs the record's hook,
// moves the player, the bounds and the camera (and optionally the geometry,
// the layout and the stage), plays its twelve step words, hands the camera
// back to the player and fades in to the record's palette.
#include "actors1_common.h"

namespace {
// TransitionRecord offsets.
constexpr uint32_t BOX_W = 0, BOX_H = 2, FADE_COLOUR = 4, PLAYER_STATE = 6, PLAYER_X = 8, PLAYER_Y = 10;
constexpr uint32_t X_MIN = 12, X_MAX = 14, Y_MIN = 16, Y_MAX = 18, CAMERA_X = 20, CAMERA_Y = 22;
constexpr uint32_t GEOMETRY = 24, STAGE = 26, LAYOUT = 28, COLOUR_0 = 32, LINES = 36, HOOK = 52;
constexpr uint32_t STEP_TARGET = 56, STEPS = 60;
constexpr uint32_t LAST_STEP = 11;
// The camera limits: left, right, top, bottom words.
constexpr uint32_t CAM_LEFT = ram::camera_limits, CAM_RIGHT = ram::camera_limits + 2;
constexpr uint32_t CAM_TOP = ram::camera_limits + 4, CAM_BOTTOM = ram::camera_limits + 6;
}  // namespace

VXM_ROUTINE(0x015EEC, actor_area_transition) {
  op_movea_l(Fld(1, obj::transition_record), 2);              // 015EEC movea.l 86(a1),a2
  op_move_w(Fld(1, obj::state), Dn(0));                       // 015EF0 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                     // 015EF4 add.w d0,d0
  op_move_w(PcIdx(0x015EF8, tr_ext(0, false, 0x06)), Dn(0));  // 015EF6 move.w $015EFE(pc,d0.w),d0
  TR_JMP_COMPUTED(rom::AREA_TRANSITION_STATES + tr_sx16(tr_d(0)),  // 015EFA jmp $015EFE(pc,d0.w)
                  tr_cyc_jmp(EA_PCD8X));
}

VXM_ROUTINE(0x015F0C, area_transition_init) {
  op_bclr(Imm(1), Fld(1, obj::flags));                        // 015F0C bclr #1,39(a1)
  op_move_b(Imm(1), Fld(1, obj::hidden));                     // 015F12 move.b #1,28(a1)
  op_clr_l(Fld(1, obj::anim_script));                         // 015F18 clr.l 34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                          // 015F1C clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                          // 015F20 clr.w 32(a1)
  op_move_w(Disp(2, BOX_W), Fld(1, obj::box_w));              // 015F24 move.w (a2),54(a1)
  op_move_w(Disp(2, BOX_H), Fld(1, obj::box_h));              // 015F28 move.w 2(a2),56(a1)
  op_move_b(Imm(0xFF), Fld(1, obj::priority));                // 015F2E move.b #$FF,24(a1)
  op_move_w(Imm(1), Fld(1, obj::state));                      // 015F34 move.w #1,2(a1)
  TR_TAIL(at::area_transition_wait_touch, 0);                 // runs on into state 1 at $015F3A
}

VXM_ROUTINE(0x015F3A, area_transition_wait_touch) {
  TR_JSR_L(0x015F3A, at::obj_touch_player_box);               // 015F3A jsr obj_touch_player_box
  if (br(CC_CS)) TR_TAIL(at::area_transition_return, 0);      // 015F40 bcs.w area_transition_return
  op_move_w(Imm(30), AbsW(ram::player_state));                // 015F44 move.w #30,($C002).w
  op_clr_l(AbsW(ram::player_x_vel));                          // 015F4A clr.l ($C00E).w
  op_clr_l(AbsW(ram::player_y_vel));                          // 015F4E clr.l ($C012).w
  op_move_b(Imm(1), AbsW(ram::player_hidden));                // 015F52 move.b #1,($C01C).w
  op_lea(AbsW(ram::palette_target), 0);                       // 015F58 lea ($F2C0).w,a0
  op_move_w(Imm(127), Dn(0));                                 // 015F5C move.w #127,d0
  op_move_w(Disp(2, FADE_COLOUR), Dn(1));                     // 015F60 move.w 4(a2),d1
  do {
    op_move_w(Dn(1), PostInc(0));                             // 015F64 move.w d1,(a0)+
  } while (op_dbf(0));                                        // 015F66 dbf d0,$015F64
  op_move_l(An(1), PreDec(7));                                // 015F6A move.l a1,-(a7)
  op_lea(AbsL(rom::PALETTE_FADE_SCRIPT), 1);                  // 015F6C lea ($013482).l,a1
  TR_JSR_L(0x015F72, at::pal_start_script);                   // 015F72 jsr pal_start_script
  op_movea_l(PostInc(7), 1);                                  // 015F78 movea.l (a7)+,a1
  op_move_l(An(0), Fld(1, zone::pal_record));                 // 015F7A move.l a0,82(a1)
  op_move_w(Imm(2), Fld(1, obj::state));                      // 015F7E move.w #2,2(a1)
  TR_TAIL(at::area_transition_wait_fade, 0);                  // runs on into state 2 at $015F84
}

VXM_ROUTINE(0x015F84, area_transition_wait_fade) {
  op_movea_l(Fld(1, zone::pal_record), 0);                    // 015F84 movea.l 82(a1),a0
  op_tst_b(Disp(0, 1));                                       // 015F88 tst.b 1(a0)
  if (br(CC_NE)) TR_TAIL(at::area_transition_return, 0);      // 015F8C bne.w area_transition_return
  op_addq_w(1, Fld(1, obj::state));                           // 015F90 addq.w #1,2(a1)
  op_clr_w(Fld(1, obj::substate));                            // 015F94 clr.w 4(a1)
  op_clr_w(Fld(1, zone::step_index));                         // 015F98 clr.w 80(a1)
  TR_TAIL(at::area_transition_run_hook, 0);                   // runs on into state 3 at $015F9C
}

// The hook is jumped to: it returns to the object manager itself and alone
// decides when the zone moves on.
VXM_ROUTINE(0x015F9C, area_transition_run_hook) {
  op_tst_l(Disp(2, HOOK));                                    // 015F9C tst.l 52(a2)
  if (!br(CC_EQ)) {                                           // 015FA0 beq.s $015FA8
    op_movea_l(Disp(2, HOOK), 0);                             // 015FA2 movea.l 52(a2),a0
    TR_JMP_COMPUTED(tr_a(0), tr_cyc_jmp(EA_IND));             // 015FA6 jmp (a0)
  }
  op_move_w(Imm(4), Fld(1, obj::state));                      // 015FA8 move.w #4,2(a1)
  TR_RTS();                                                   // 015FAE rts
}

VXM_ROUTINE(0x015FB0, area_transition_relocate) {
  op_tst_w(Fld(1, obj::substate));                            // 015FB0 tst.w 4(a1)
  if (!br(CC_NE)) {                                           // 015FB4 bne.w $016084
    op_clr_b(AbsW(ram::player_hidden));                       // 015FB8 clr.b ($C01C).w
    op_move_w(Disp(2, PLAYER_STATE), AbsW(ram::player_state));  // 015FBC move.w 6(a2),($C002).w
    op_move_w(Disp(2, PLAYER_X), AbsW(ram::player_x));        // 015FC2 move.w 8(a2),($C006).w
    op_clr_w(AbsW(ram::player_x + 2));                        // 015FC8 clr.w ($C008).w
    op_move_l(AbsW(ram::player_x), AbsW(ram::follow_prev_x)); // 015FCC move.l ($C006).w,($B370).w
    op_move_w(Disp(2, PLAYER_Y), AbsW(ram::player_y));        // 015FD2 move.w 10(a2),($C00A).w
    op_clr_w(AbsW(ram::player_y + 2));                        // 015FD8 clr.w ($C00C).w
    op_move_l(AbsW(ram::player_y), AbsW(ram::follow_prev_y)); // 015FDC move.l ($C00A).w,($B374).w
    op_clr_l(AbsW(ram::player_x_vel));                        // 015FE2 clr.l ($C00E).w
    op_clr_l(AbsW(ram::player_y_vel));                        // 015FE6 clr.l ($C012).w
    op_move_w(Disp(2, X_MIN), AbsW(player_field(obj::x_min)));  // 015FEA move.w 12(a2),($C06E).w
    op_move_w(Disp(2, X_MAX), AbsW(player_field(obj::x_max)));  // 015FF0 move.w 14(a2),($C070).w
    op_move_w(Disp(2, Y_MIN), AbsW(player_field(obj::y_min)));  // 015FF6 move.w 16(a2),($C072).w
    op_move_w(Disp(2, Y_MAX), AbsW(player_field(obj::y_max)));  // 015FFC move.w 18(a2),($C074).w
    op_move_w(Disp(2, CAMERA_X), AbsW(ram::camera_x));        // 016002 move.w 20(a2),($B1D2).w
    op_move_w(Disp(2, CAMERA_Y), AbsW(ram::camera_y));        // 016008 move.w 22(a2),($B1D6).w
    op_move_w(Disp(2, X_MIN), AbsW(CAM_LEFT));                // 01600E move.w 12(a2),($B39C).w
    op_move_w(Disp(2, Y_MIN), AbsW(CAM_TOP));                 // 016014 move.w 16(a2),($B3A0).w
    // The limits only fall back to the minimum when the subtraction goes
    // negative: a maximum below minimum + 320 is kept as it comes out.
    op_move_w(Disp(2, X_MAX), Dn(0));                         // 01601A move.w 14(a2),d0
    op_subi_w(320, Dn(0));                                    // 01601E subi.w #320,d0
    if (!br(CC_PL)) {                                         // 016022 bpl.s $016028
      op_move_w(Disp(2, X_MIN), Dn(0));                       // 016024 move.w 12(a2),d0
    }
    op_move_w(Dn(0), AbsW(CAM_RIGHT));                        // 016028 move.w d0,($B39E).w
    op_move_w(Disp(2, Y_MAX), Dn(0));                         // 01602C move.w 18(a2),d0
    op_subi_w(256, Dn(0));                                    // 016030 subi.w #256,d0
    if (!br(CC_PL)) {                                         // 016034 bpl.s $01603A
      op_move_w(Disp(2, Y_MIN), Dn(0));                       // 016036 move.w 16(a2),d0
    }
    op_move_w(Dn(0), AbsW(CAM_BOTTOM));                       // 01603A move.w d0,($B3A2).w
    op_tst_w(Disp(2, GEOMETRY));                              // 01603E tst.w 24(a2)
    if (!br(CC_EQ)) {                                         // 016042 beq.s $016058
      op_move_w(Disp(2, GEOMETRY), AbsW(ram::scroll_geometry));  // 016044 move.w 24(a2),($B1D0).w
      op_move_w(AbsW(ram::plane_stream_flag), PreDec(7));     // 01604A move.w ($B1A0).w,-(a7)
      TR_JSR_L(0x01604E, at::scroll_set_geometry);            // 01604E jsr scroll_set_geometry
      op_move_w(PostInc(7), AbsW(ram::plane_stream_flag));    // 016054 move.w (a7)+,($B1A0).w
    }
    op_tst_l(Disp(2, LAYOUT));                                // 016058 tst.l 28(a2)
    if (!br(CC_EQ)) {                                         // 01605C beq.s $016064
      op_move_l(Disp(2, LAYOUT), AbsW(ram::layout_ptr));      // 01605E move.l 28(a2),($B1FA).w
    }
    op_tst_w(Disp(2, STAGE));                                 // 016064 tst.w 26(a2)
    if (!br(CC_EQ)) {                                         // 016068 beq.s $016076
      op_move_w(Disp(2, STAGE), AbsW(ram::stage_id));         // 01606A move.w 26(a2),($FB12).w
      TR_JSR_L(0x016070, at::obj_clear_spawn_flags);          // 016070 jsr obj_clear_spawn_flags
    }
    op_clr_w(AbsW(ram::camera_mode));                         // 016076 clr.w ($B366).w
    op_move_w(Imm(1), Fld(1, obj::substate));                 // 01607A move.w #1,4(a1)
    op_clr_w(Fld(1, zone::step_index));                       // 016080 clr.w 80(a1)
  }
  op_move_w(Fld(1, zone::step_index), Dn(0));                 // 016084 move.w 80(a1),d0
  op_add_w(Dn(0), Dn(0));                                     // 016088 add.w d0,d0
  op_movea_l(Disp(2, STEP_TARGET), 0);                        // 01608A movea.l 56(a2),a0
  op_move_w(Idx(2, tr_ext(0, false, STEPS)), Ind(0));         // 01608E move.w 60(a2,d0.w),(a0)
  op_cmpi_w(LAST_STEP, Fld(1, zone::step_index));             // 016092 cmpi.w #11,80(a1)
  if (br(CC_GE)) TR_TAIL(at::area_transition_follow, 0);      // 016098 bge.w area_transition_follow
  op_addq_w(1, Fld(1, zone::step_index));                     // 01609C addq.w #1,80(a1)
  TR_JMP_L(at::area_transition_return);                       // 0160A0 jmp area_transition_return
}

VXM_ROUTINE(0x0160A6, area_transition_return) {
  TR_RTS();                                                   // 0160A6 rts
}

// cam_set_follow_player changes A1; the zone keeps its own as a word.
VXM_ROUTINE(0x0160A8, area_transition_follow) {
  op_move_w(An(1), PreDec(7));                                // 0160A8 move.w a1,-(a7)
  TR_JSR_L(0x0160AA, at::cam_set_follow_player);              // 0160AA jsr cam_set_follow_player
  op_movea_w(PostInc(7), 1);                                  // 0160B0 movea.w (a7)+,a1
  op_addq_w(1, Fld(1, obj::state));                           // 0160B2 addq.w #1,2(a1)
  op_clr_w(Fld(1, obj::substate));                            // 0160B6 clr.w 4(a1)
  op_clr_w(Fld(1, zone::step_index));                         // 0160BA clr.w 80(a1)
  TR_RTS();                                                   // 0160BE rts
}

// Colour 0 of lines 1-3 and lines 4-7 keep the fade colour of state 1.
VXM_ROUTINE(0x0160C0, area_transition_fade_in) {
  op_movem_store_l(0x0600, PreDec(7));                        // 0160C0 movem.l a1-a2,-(a7)
  op_lea(AbsW(ram::palette_target), 4);                       // 0160C4 lea ($F2C0).w,a4
  op_movea_l(Disp(2, LINES + 0), 3);                         // 0160C8 movea.l 36(a2),a3
  TR_JSR_L(0x0160CC, at::pal_copy_colours_1_15);              // 0160CC jsr pal_copy_colours_1_15
  op_movea_l(Disp(2, LINES + 4), 3);                         // 0160D2 movea.l 40(a2),a3
  TR_JSR_L(0x0160D6, at::pal_copy_colours_1_15);              // 0160D6 jsr pal_copy_colours_1_15
  op_movea_l(Disp(2, LINES + 8), 3);                         // 0160DC movea.l 44(a2),a3
  TR_JSR_L(0x0160E0, at::pal_copy_colours_1_15);              // 0160E0 jsr pal_copy_colours_1_15
  op_movea_l(Disp(2, LINES + 12), 3);                        // 0160E6 movea.l 48(a2),a3
  TR_JSR_L(0x0160EA, at::pal_copy_colours_1_15);              // 0160EA jsr pal_copy_colours_1_15
  op_movea_l(Disp(2, COLOUR_0), 3);                           // 0160F0 movea.l 32(a2),a3
  op_move_w(Ind(3), AbsW(ram::palette_target));               // 0160F4 move.w (a3),($F2C0).w
  op_bset(Imm(0), AbsW(ram::palette_dirty));                  // 0160F8 bset #0,($B075).w
  op_lea(AbsL(rom::PALETTE_FADE_SCRIPT), 1);                  // 0160FE lea ($013482).l,a1
  TR_JSR_L(0x016104, at::pal_start_script);                   // 016104 jsr pal_start_script
  op_movem_load_l(PostInc(7), 0x0600);                        // 01610A movem.l (a7)+,a1-a2
  op_addq_w(1, Fld(1, obj::state));                           // 01610E addq.w #1,2(a1)
  op_clr_w(Fld(1, obj::substate));                            // 016112 clr.w 4(a1)
  op_clr_w(Fld(1, zone::step_index));                         // 016116 clr.w 80(a1)
  TR_RTS();                                                   // 01611A rts
}

VXM_ROUTINE(0x01611C, area_transition_delete) {
  TR_JSR_L(0x01611C, at::obj_clear_slot_a1);                  // 01611C jsr obj_clear_slot_a1
  TR_RTS();                                                   // 016122 rts
}

VXM_ROUTINE(0x016124, pal_copy_colours_1_15) {
  op_addq_l(2, An(3));                                        // 016124 addq.l #2,a3
  op_addq_l(2, An(4));                                        // 016126 addq.l #2,a4
  op_move_w(PostInc(3), PostInc(4));                          // 016128 move.w (a3)+,(a4)+
  op_moveq(6, 1);                                             // 01612A moveq #6,d1
  do {
    op_move_l(PostInc(3), PostInc(4));                        // 01612C move.l (a3)+,(a4)+
  } while (op_dbf(1));                                        // 01612E dbf d1,$01612C
  TR_RTS();                                                   // 016132 rts
}
