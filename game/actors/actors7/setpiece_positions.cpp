// The contest set piece's four position handlers: each frame the rumble is
// counted down, the command source writes the rival side's commands, step
// group a and the rival's move sequence run, the position steps forward or
// back while no member is moving, the scene follows its partner, and a player
// who has come too close is caught. Also the camera-follow variant of the
// partner routines, which nothing in the program calls.
#include "game/actors/actors7/setpiece.h"

namespace {

constexpr uint16_t BUSY = 0xFFFF;
constexpr uint16_t RUMBLE_FRAMES = 8;
constexpr uint16_t RUMBLE_PIXELS = 2;
constexpr uint16_t CATCH_REACH = 48;  // added to the low byte of the player's x only

// Latched position write: only while no member moves.
void latch_position(uint16_t position) {
  op_tst_w(AbsL(setpiece::busy));                                  // +0 tst.w $FF2800
  if (br(CC_NE)) return;                                           // +6 bne.s (follow)
  op_move_w(Imm(BUSY), AbsL(setpiece::busy));                      // +8 move.w #$FFFF,$FF2800
  op_move_w(Imm(position), Fld(1, setpiece::position));            // +16 move.w #n,88(a1)
  op_move_w(Imm(RUMBLE_FRAMES), AbsL(setpiece::rumble));           // +22 move.w #8,$FF2812
}

// After a step: a change away from the handler's own position is silent.
void silence_if_moved(uint16_t own) {
  op_cmpi_w(own, Fld(1, setpiece::position));                      // +0 cmpi.w #k,88(a1)
  if (br(CC_EQ)) return;                                           // +6 beq.s (follow)
  op_clr_w(AbsL(setpiece::rumble));                                // +8 clr.w $FF2812
}

}  // namespace

VXM_ROUTINE(0x02AF62, setpiece_rumble_tick) {
  op_tst_w(AbsL(setpiece::rumble));                                // 02AF62 tst.w $FF2812
  if (br(CC_EQ)) TR_RTS();                                         // 02AF68 beq.s $02AF86
  op_subq_w(1, AbsL(setpiece::rumble));                            // 02AF6A subq.w #1,$FF2812
  op_move_w(Imm(RUMBLE_PIXELS), AbsW(ram::shake_a_amplitude));     // 02AF70 move.w #2,($B3A6).w
  op_move_w(Imm(RUMBLE_PIXELS), AbsW(ram::shake_b_amplitude));     // 02AF76 move.w #2,($B3B0).w
  op_move_w(Imm(0x0037), Dn(7));                                   // 02AF7C move.w #$0037,d7
  TR_JSR_L(0x02AF80, at::snd_request);                             // 02AF80 jsr snd_request
  TR_RTS();                                                        // 02AF86 rts
}

VXM_ROUTINE(0x02AF88, setpiece_pos0_update) {
  TR_BSR_S(0x02AF88, at::setpiece_rumble_tick);                    // 02AF88 bsr.s setpiece_rumble_tick
  TR_BSR_W(0x02AF8A, at::setpiece_command_dispatch);               // 02AF8A bsr.w setpiece_command_dispatch
  TR_BSR_W(0x02AF8E, at::setpiece_snap_x_c980);                    // 02AF8E bsr.w setpiece_snap_x_c980
  op_btst(Imm(2), Fld(1, setpiece::commands_b));                   // 02AF92 btst #2,98(a1)
  if (!br(CC_NE)) {                                                // 02AF98 bne.s $02AFB4
    op_btst(Imm(3), Fld(1, setpiece::commands_b));                 // 02AF9A btst #3,98(a1)
    if (br(CC_NE)) TR_TAIL(at::setpiece_pos0_back, 0);             // 02AFA0 bne.s setpiece_pos0_back
    op_move_w(Imm(9), Dn(7));                                      // 02AFA2 move.w #9,d7
    TR_BSR_W(0x02AFA6, at::stepgroup_run_a);                       // 02AFA6 bsr.w stepgroup_run_a
    op_move_w(Imm(2), Dn(7));                                      // 02AFAA move.w #2,d7
    TR_BSR_W(0x02AFAE, at::setpiece_group_state);                  // 02AFAE bsr.w setpiece_group_state
    bra();                                                         // 02AFB2 bra.s $02AFD6
  } else {
    op_move_w(Imm(1), Dn(7));                                      // 02AFB4 move.w #1,d7
    TR_BSR_W(0x02AFB8, at::stepgroup_run_a);                       // 02AFB8 bsr.w stepgroup_run_a
    op_move_w(Imm(2), Dn(7));                                      // 02AFBC move.w #2,d7
    TR_BSR_W(0x02AFC0, at::setpiece_group_state);                  // 02AFC0 bsr.w setpiece_group_state
    TR_BSR_W(0x02AFC4, at::setpiece_pos_forward);                  // 02AFC4 bsr.w setpiece_pos_forward
    silence_if_moved(0);                                           // 02AFC8-02AFD5
  }
  TR_BSR_W(0x02AFD6, at::setpiece_follow_c980);                    // 02AFD6 bsr.w setpiece_follow_c980
  TR_BRA(at::setpiece_check_player);                               // 02AFDA bra.w setpiece_check_player
}

VXM_ROUTINE(0x02AFDE, setpiece_pos_forward) {
  op_move_w(Imm(1), Dn(0));                                        // 02AFDE move.w #1,d0
  TR_BRA(at::setpiece_pos_step);                                   // 02AFE2 bra.s setpiece_pos_step
}

VXM_ROUTINE(0x02AFE4, setpiece_pos_back) {
  op_move_w(Imm(0xFFFF), Dn(0));                                   // 02AFE4 move.w #$FFFF,d0
  TR_TAIL(at::setpiece_pos_step, 0);                               // falls into setpiece_pos_step
}

// D0.w = +1 or -1; refused while a member is still moving.
VXM_ROUTINE(0x02AFE8, setpiece_pos_step) {
  op_tst_w(AbsL(setpiece::busy));                                  // 02AFE8 tst.w $FF2800
  if (br(CC_NE)) TR_RTS();                                         // 02AFEE bne.s $02B004
  op_move_w(Imm(BUSY), AbsL(setpiece::busy));                      // 02AFF0 move.w #$FFFF,$FF2800
  op_add_w(Dn(0), Fld(1, setpiece::position));                     // 02AFF8 add.w d0,88(a1)
  op_move_w(Imm(RUMBLE_FRAMES), AbsL(setpiece::rumble));           // 02AFFC move.w #8,$FF2812
  TR_RTS();                                                        // 02B004 rts
}

// Position 0's back step wraps to position 3.
VXM_ROUTINE(0x02B006, setpiece_pos0_back) {
  op_move_w(Imm(5), Dn(7));                                        // 02B006 move.w #5,d7
  TR_BSR_W(0x02B00A, at::stepgroup_run_a);                         // 02B00A bsr.w stepgroup_run_a
  op_move_w(Imm(3), Dn(7));                                        // 02B00E move.w #3,d7
  TR_BSR_W(0x02B012, at::setpiece_group_state);                    // 02B012 bsr.w setpiece_group_state
  latch_position(3);                                           // 02B016-02B033
  TR_BSR_W(0x02B034, at::setpiece_follow_c980);                    // 02B034 bsr.w setpiece_follow_c980
  TR_BRA(at::setpiece_check_player);                               // 02B038 bra.w setpiece_check_player
}

VXM_ROUTINE(0x02B03C, setpiece_pos1_update) {
  TR_BSR_W(0x02B03C, at::setpiece_rumble_tick);                    // 02B03C bsr.w setpiece_rumble_tick
  TR_BSR_W(0x02B040, at::setpiece_command_dispatch);               // 02B040 bsr.w setpiece_command_dispatch
  TR_BSR_W(0x02B044, at::setpiece_snap_x_c980);                    // 02B044 bsr.w setpiece_snap_x_c980
  op_btst(Imm(2), Fld(1, setpiece::commands_b));                   // 02B048 btst #2,98(a1)
  if (br(CC_NE)) {                                                 // 02B04E bne.s $02B06A
    op_move_w(Imm(2), Dn(7));                                      // 02B06A move.w #2,d7
    TR_BSR_W(0x02B06E, at::stepgroup_run_a);                       // 02B06E bsr.w stepgroup_run_a
    op_move_w(Imm(2), Dn(7));                                      // 02B072 move.w #2,d7
    TR_BSR_W(0x02B076, at::setpiece_group_state);                  // 02B076 bsr.w setpiece_group_state
    TR_BSR_W(0x02B07A, at::setpiece_pos_forward);                  // 02B07A bsr.w setpiece_pos_forward
  } else {
    op_btst(Imm(3), Fld(1, setpiece::commands_b));                 // 02B050 btst #3,98(a1)
    if (br(CC_NE)) {                                               // 02B056 bne.s $02B086
      op_move_w(Imm(6), Dn(7));                                    // 02B086 move.w #6,d7
      TR_BSR_W(0x02B08A, at::stepgroup_run_a);                     // 02B08A bsr.w stepgroup_run_a
      op_move_w(Imm(3), Dn(7));                                    // 02B08E move.w #3,d7
      TR_BSR_W(0x02B092, at::setpiece_group_state);                // 02B092 bsr.w setpiece_group_state
      TR_BSR_W(0x02B096, at::setpiece_pos_back);                   // 02B096 bsr.w setpiece_pos_back
      silence_if_moved(1);                                         // 02B09A-02B0A7
      bra();                                                       // 02B0A8 bra.s $02B07E
    } else {
      op_move_w(Imm(9), Dn(7));                                    // 02B058 move.w #9,d7
      TR_BSR_W(0x02B05C, at::stepgroup_run_a);                     // 02B05C bsr.w stepgroup_run_a
      op_move_w(Imm(2), Dn(7));                                    // 02B060 move.w #2,d7
      TR_BSR_W(0x02B064, at::setpiece_group_state);                // 02B064 bsr.w setpiece_group_state
      bra();                                                       // 02B068 bra.s $02B07E
    }
  }
  TR_BSR_W(0x02B07E, at::setpiece_follow_c980);                    // 02B07E bsr.w setpiece_follow_c980
  TR_BRA(at::setpiece_check_player);                               // 02B082 bra.w setpiece_check_player
}

VXM_ROUTINE(0x02B0AA, setpiece_pos2_update) {
  TR_BSR_W(0x02B0AA, at::setpiece_rumble_tick);                    // 02B0AA bsr.w setpiece_rumble_tick
  TR_BSR_W(0x02B0AE, at::setpiece_command_dispatch);               // 02B0AE bsr.w setpiece_command_dispatch
  TR_BSR_W(0x02B0B2, at::setpiece_snap_x_c580);                    // 02B0B2 bsr.w setpiece_snap_x_c580
  op_btst(Imm(2), Fld(1, setpiece::commands_b));                   // 02B0B6 btst #2,98(a1)
  if (br(CC_NE)) {                                                 // 02B0BC bne.s $02B0D8
    op_move_w(Imm(3), Dn(7));                                      // 02B0D8 move.w #3,d7
    TR_BSR_W(0x02B0DC, at::stepgroup_run_a);                       // 02B0DC bsr.w stepgroup_run_a
    op_move_w(Imm(3), Dn(7));                                      // 02B0E0 move.w #3,d7
    TR_BSR_W(0x02B0E4, at::setpiece_group_state);                  // 02B0E4 bsr.w setpiece_group_state
    TR_BSR_W(0x02B0E8, at::setpiece_pos_forward);                  // 02B0E8 bsr.w setpiece_pos_forward
    silence_if_moved(2);                                           // 02B0EC-02B0F9
  } else {
    op_btst(Imm(3), Fld(1, setpiece::commands_b));                 // 02B0BE btst #3,98(a1)
    if (br(CC_NE)) {                                               // 02B0C4 bne.s $02B102
      op_move_w(Imm(7), Dn(7));                                    // 02B102 move.w #7,d7
      TR_BSR_W(0x02B106, at::stepgroup_run_a);                     // 02B106 bsr.w stepgroup_run_a
      op_move_w(Imm(2), Dn(7));                                    // 02B10A move.w #2,d7
      TR_BSR_W(0x02B10E, at::setpiece_group_state);                // 02B10E bsr.w setpiece_group_state
      TR_BSR_W(0x02B112, at::setpiece_pos_back);                   // 02B112 bsr.w setpiece_pos_back
      bra();                                                       // 02B116 bra.s $02B0FA
    } else {
      op_move_w(Imm(9), Dn(7));                                    // 02B0C6 move.w #9,d7
      TR_BSR_W(0x02B0CA, at::stepgroup_run_a);                     // 02B0CA bsr.w stepgroup_run_a
      op_move_w(Imm(3), Dn(7));                                    // 02B0CE move.w #3,d7
      TR_BSR_W(0x02B0D2, at::setpiece_group_state);                // 02B0D2 bsr.w setpiece_group_state
      bra();                                                       // 02B0D6 bra.s $02B0FA
    }
  }
  TR_BSR_W(0x02B0FA, at::setpiece_follow_c580);                    // 02B0FA bsr.w setpiece_follow_c580
  TR_BRA(at::setpiece_check_player);                               // 02B0FE bra.w setpiece_check_player
}

VXM_ROUTINE(0x02B118, setpiece_pos3_update) {
  TR_BSR_W(0x02B118, at::setpiece_rumble_tick);                    // 02B118 bsr.w setpiece_rumble_tick
  TR_BSR_W(0x02B11C, at::setpiece_command_dispatch);               // 02B11C bsr.w setpiece_command_dispatch
  TR_BSR_W(0x02B120, at::setpiece_snap_x_c580);                    // 02B120 bsr.w setpiece_snap_x_c580
  op_btst(Imm(2), Fld(1, setpiece::commands_b));                   // 02B124 btst #2,98(a1)
  if (br(CC_NE)) {                                                 // 02B12A bne.s $02B146
    op_move_w(Imm(4), Dn(7));                                      // 02B146 move.w #4,d7
    TR_BSR_W(0x02B14A, at::stepgroup_run_a);                       // 02B14A bsr.w stepgroup_run_a
    op_move_w(Imm(3), Dn(7));                                      // 02B14E move.w #3,d7
    TR_BSR_W(0x02B152, at::setpiece_group_state);                  // 02B152 bsr.w setpiece_group_state
    latch_position(0);                                         // 02B156-02B173
  } else {
    op_btst(Imm(3), Fld(1, setpiece::commands_b));                 // 02B12C btst #3,98(a1)
    if (br(CC_NE)) {                                               // 02B132 bne.s $02B17A
      op_move_w(Imm(8), Dn(7));                                    // 02B17A move.w #8,d7
      TR_BSR_W(0x02B17E, at::stepgroup_run_a);                     // 02B17E bsr.w stepgroup_run_a
      op_move_w(Imm(2), Dn(7));                                    // 02B182 move.w #2,d7
      TR_BSR_W(0x02B186, at::setpiece_group_state);                // 02B186 bsr.w setpiece_group_state
      TR_BSR_W(0x02B18A, at::setpiece_pos_back);                   // 02B18A bsr.w setpiece_pos_back
      silence_if_moved(3);                                         // 02B18E-02B19B
      bra();                                                       // 02B19C bra.s $02B174
    } else {
      op_move_w(Imm(9), Dn(7));                                    // 02B134 move.w #9,d7
      TR_BSR_W(0x02B138, at::stepgroup_run_a);                     // 02B138 bsr.w stepgroup_run_a
      op_move_w(Imm(3), Dn(7));                                    // 02B13C move.w #3,d7
      TR_BSR_W(0x02B140, at::setpiece_group_state);                // 02B140 bsr.w setpiece_group_state
      bra();                                                       // 02B144 bra.s $02B174
    }
  }
  TR_BSR_S(0x02B174, at::setpiece_follow_c580);                    // 02B174 bsr.s setpiece_follow_c580
  TR_BRA(at::setpiece_check_player);                               // 02B176 bra.w setpiece_check_player
}

// ---- Partner snapshots and following ----------------------------------------------

VXM_ROUTINE(0x02B19E, setpiece_snap_x_c580) {
  op_lea(AbsW(setpiece::partner_low), 2);                          // 02B19E lea ($C580).w,a2
  op_move_w(Fld(2, obj::x), Fld(1, setpiece::partner_x));          // 02B1A2 move.w 6(a2),96(a1)
  TR_RTS();                                                        // 02B1A8 rts
}

VXM_ROUTINE(0x02B1AA, setpiece_snap_x_c980) {
  op_lea(AbsW(setpiece::partner_high), 2);                         // 02B1AA lea ($C980).w,a2
  op_move_w(Fld(2, obj::x), Fld(1, setpiece::partner_x));          // 02B1AE move.w 6(a2),96(a1)
  TR_RTS();                                                        // 02B1B4 rts
}

VXM_ROUTINE(0x02B1B6, setpiece_snap_x_4080) {
  op_lea(AbsL(0xFF000000u | setpiece::record_4080), 2);  // 02B1B6 lea $FFFF4080,a2
  op_move_w(Fld(2, obj::x), Fld(1, setpiece::record_x));           // 02B1BC move.w 6(a2),106(a1)
  TR_RTS();                                                        // 02B1C2 rts
}

VXM_ROUTINE(0x02B1C4, setpiece_snap_x_4480) {
  op_lea(AbsL(0xFF000000u | setpiece::record_4480), 2);  // 02B1C4 lea $FFFF4480,a2
  op_move_w(Fld(2, obj::x), Fld(1, setpiece::record_x));           // 02B1CA move.w 6(a2),106(a1)
  TR_RTS();                                                        // 02B1D0 rts
}

VXM_ROUTINE(0x02B1D2, setpiece_follow_c580) {
  op_lea(AbsW(setpiece::partner_low), 2);                          // 02B1D2 lea ($C580).w,a2
  TR_BRA(at::setpiece_follow_partner);                             // 02B1D6 bra.s setpiece_follow_partner
}

VXM_ROUTINE(0x02B1D8, setpiece_follow_c980) {
  op_lea(AbsW(setpiece::partner_high), 2);                         // 02B1D8 lea ($C980).w,a2
  TR_TAIL(at::setpiece_follow_partner, 0);                         // falls into setpiece_follow_partner
}

// The scene moves opposite to the partner's x movement since the snapshot and
// with its y distance from the base.
VXM_ROUTINE(0x02B1DC, setpiece_follow_partner) {
  op_move_w(Fld(2, obj::y), Dn(6));                                // 02B1DC move.w 10(a2),d6
  op_sub_w(Fld(1, setpiece::partner_y_base), Dn(6));               // 02B1E0 sub.w 86(a1),d6
  op_add_w(Dn(6), Fld(1, setpiece::scene_y));                      // 02B1E4 add.w d6,82(a1)
  op_move_w(Fld(1, setpiece::partner_x), Dn(4));                   // 02B1E8 move.w 96(a1),d4
  op_sub_w(Fld(2, obj::x), Dn(4));                                 // 02B1EC sub.w 6(a2),d4
  op_add_w(Dn(4), Fld(1, setpiece::scene_x));                      // 02B1F0 add.w d4,80(a1)
  TR_BSR_W(0x02B1F4, at::setpiece_sync_plane_b);                   // 02B1F4 bsr.w setpiece_sync_plane_b
  TR_TAIL(at::setpiece_place_parts, 0);                            // falls into setpiece_place_parts
}

VXM_ROUTINE(0x02B278, setpiece_camera_follow_4080) {
  op_lea(AbsL(0xFF000000u | setpiece::record_4080), 2);  // 02B278 lea $FFFF4080,a2
  TR_BRA(at::setpiece_camera_follow);                              // 02B27E bra.s setpiece_camera_follow
}

VXM_ROUTINE(0x02B280, setpiece_camera_follow_4480) {
  op_lea(AbsL(0xFF000000u | setpiece::record_4480), 2);  // 02B280 lea $FFFF4480,a2
  TR_TAIL(at::setpiece_camera_follow, 0);                          // falls into setpiece_camera_follow
}

VXM_ROUTINE(0x02B286, setpiece_camera_follow) {
  op_move_w(Fld(2, obj::y), Dn(6));                                // 02B286 move.w 10(a2),d6
  op_sub_w(Fld(1, setpiece::record_y_base), Dn(6));                // 02B28A sub.w 102(a1),d6
  op_add_w(Fld(1, setpiece::camera_y_base), Dn(6));                // 02B28E add.w 104(a1),d6
  op_move_w(Dn(6), AbsW(ram::camera_y));                           // 02B292 move.w d6,($B1D6).w
  op_move_w(Fld(1, setpiece::record_x), Dn(4));                    // 02B296 move.w 106(a1),d4
  op_sub_w(Fld(2, obj::x), Dn(4));                                 // 02B29A sub.w 6(a2),d4
  op_sub_w(Dn(4), AbsW(ram::camera_x));                            // 02B29E sub.w d4,($B1D2).w
  TR_RTS();                                                        // 02B2A2 rts
}

// A player whose x (plus 48 on the low byte alone) has reached the scene's x
// is caught: state 35, no hit points, no commands.
VXM_ROUTINE(0x02B362, setpiece_check_player) {
  op_tst_w(AbsL(setpiece::caught_latch));                          // 02B362 tst.w $FF2836
  if (br(CC_NE)) TR_RTS();                                         // 02B368 bne.s $02B39A
  op_move_w(AbsW(ram::player_x), Dn(0));                           // 02B36A move.w ($C006).w,d0
  op_addi_b(CATCH_REACH, Dn(0));                                   // 02B36E addi.b #48,d0
  op_cmp_w(Fld(1, setpiece::scene_x), Dn(0));                      // 02B372 cmp.w 80(a1),d0
  if (br(CC_MI)) TR_RTS();                                         // 02B376 bmi.s $02B39A
  op_move_w(An(1), PreDec(7));                                     // 02B378 move.w a1,-(a7)
  op_lea(AbsW(ram::object_table), 1);                              // 02B37A lea ($C000).w,a1
  TR_JSR_L(0x02B37E, at::player_set_state_35);                     // 02B37E jsr player_set_state_35
  op_move_w(Imm(0xFFFF), Fld(1, obj::hp));                         // 02B384 move.w #$FFFF,64(a1)
  op_movea_w(PostInc(7), 1);                                       // 02B38A movea.w (a7)+,a1
  op_clr_w(AbsL(setpiece::command_source));                        // 02B38C clr.w $FF2804
  op_move_w(Imm(0xFFFF), AbsL(setpiece::caught_latch));            // 02B392 move.w #$FFFF,$FF2836
  TR_RTS();                                                        // 02B39A rts
}
