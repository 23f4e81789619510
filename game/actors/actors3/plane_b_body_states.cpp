// The body drawn on plane B: every frame it integrates its own position,
// places plane B, its companion, its raster band and its box at it and runs
// its state. The opening draws the picture, parks the body for a wait and
// brings it home; the fight then opens the band once and loops a pause, a
// hopping phase in which the weak point comes out, and a glide to rest.
#include "plane_b_body_slots.h"

namespace {

using namespace plane_b_body;

constexpr uint32_t SCREEN_ORIGIN_X = ram::screen_origin;
constexpr uint32_t SCREEN_ORIGIN_Y = ram::screen_origin + 4;
constexpr uint16_t PLANE_X_LIFT = 192;
constexpr uint16_t PLANE_Y_LIFT = 80;
constexpr uint16_t COMPANION_DROP = 8;
constexpr uint16_t BAND_OPENING = 1;
constexpr uint16_t BAND_RUNNING = 2;

constexpr uint16_t PARK_FRAMES = 720;
constexpr uint16_t RETRY_PARK_FRAMES = 64;
constexpr uint16_t SND_PARK = 0x06B7;
constexpr uint16_t SND_FIGHT = 0x06AF;

constexpr uint16_t BAND_FRAMES = 15;
constexpr uint16_t PAUSE_FRAMES = 32;
constexpr uint16_t HOP_FRAMES = 512;
constexpr uint16_t STEP_OVER = 5;
constexpr uint16_t STEP_CLOSE = 3;
constexpr uint16_t COMPANION_HIT = 2;
constexpr uint16_t SUBSTATE_PAUSE = 3;

}  // namespace

VXM_ROUTINE(0x01DAD2, actor_plane_body_successor) {
  op_move_w(Imm(SUCCESSOR_TYPE), Fld(1, obj::type));             // 01DAD2 move.w #$015E,0(a1)
  TR_RTS();                                                      // 01DAD8 rts
}

VXM_ROUTINE(0x01DADA, actor_plane_body) {
  op_move_l(Fld(1, obj::x_vel), Dn(0));                          // 01DADA move.l 14(a1),d0
  op_add_l(Dn(0), Fld(1, obj::body_x));                          // 01DADE add.l d0,102(a1)
  op_move_l(Fld(1, obj::y_vel), Dn(0));                          // 01DAE2 move.l 18(a1),d0
  op_add_l(Dn(0), Fld(1, obj::body_y));                          // 01DAE6 add.l d0,106(a1)
  op_move_l(Fld(1, obj::body_x), Fld(1, obj::x));                // 01DAEA move.l 102(a1),6(a1)
  op_move_l(Fld(1, obj::body_y), Fld(1, obj::y));                // 01DAF0 move.l 106(a1),10(a1)
  op_btst(Imm(FLAG_HURTS), AbsW(BOX_FLAGS));                     // 01DAF6 btst #4,($FFC9A7).w
  if (!br(CC_NE)) {                                              // 01DAFC bne.s $01DB18
    op_tst_w(Fld(1, obj::flash_timer));                          // 01DAFE tst.w 124(a1)
    if (!br(CC_NE)) {                                            // 01DB02 bne.s $01DB18
      op_move_w(AbsW(ram::raster_step), Dn(0));                  // 01DB04 move.w ($FFE500).w,d0
      op_cmpi_w(BAND_OPENING, Dn(0));                            // 01DB08 cmpi.w #1,d0
      if (!br(CC_EQ)) {                                          // 01DB0C beq.s $01DB18
        op_cmpi_w(BAND_RUNNING, Dn(0));                          // 01DB0E cmpi.w #2,d0
        if (!br(CC_EQ))                                          // 01DB12 beq.s $01DB18
          TR_BSR_W(0x01DB14, at::act_bgbody_blink_home);         // 01DB14 bsr.w act_bgbody_blink_home
      }
    }
  }
  op_move_w(Fld(1, obj::state), Dn(0));                          // 01DB18 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                        // 01DB1C add.w d0,d0
  op_move_w(PcTable(rom::BGBODY_STATES, 0), Dn(0));              // 01DB1E move.w $01DB72(pc,d0.w),d0
  const uint32_t state = rom::BGBODY_STATES + tr_sx16(tr_d(0));
  TR_JSR_COMPUTED(0x01DB22, state, 0x01DB26, tr_cyc_jsr(EA_PCD8X));  // 01DB22 jsr $01DB72(pc,d0.w)
  op_tst_w(Fld(1, obj::type));                                   // 01DB26 tst.w (a1)
  if (br(CC_EQ)) TR_BRA(at::actor_plane_body_successor);         // 01DB28 beq.w actor_plane_body_successor
  op_move_w(Fld(1, obj::x), Dn(0));                              // 01DB2C move.w 6(a1),d0
  op_sub_w(AbsW(SCREEN_ORIGIN_X), Dn(0));                        // 01DB30 sub.w ($FFB1C8).w,d0
  op_subi_w(PLANE_X_LIFT, Dn(0));                                // 01DB34 subi.w #192,d0
  op_move_w(Dn(0), AbsW(ram::plane_b_x));                        // 01DB38 move.w d0,($FFB1B8).w
  op_move_w(Fld(1, obj::y), Dn(0));                              // 01DB3C move.w 10(a1),d0
  op_sub_w(AbsW(SCREEN_ORIGIN_Y), Dn(0));                        // 01DB40 sub.w ($FFB1CC).w,d0
  op_neg_w(Dn(0));                                               // 01DB44 neg.w d0
  op_subi_w(PLANE_Y_LIFT, Dn(0));                                // 01DB46 subi.w #80,d0
  op_move_w(Dn(0), AbsW(ram::plane_b_y));                        // 01DB4A move.w d0,($FFB1BC).w
  TR_JSR_L(0x01DB4E, at::cam_scroll_plane_b);                    // 01DB4E jsr cam_scroll_plane_b
  op_move_w(Fld(1, obj::x), AbsW(COMPANION_X));                  // 01DB54 move.w 6(a1),($FFCA06).w
  op_move_w(Fld(1, obj::y), Dn(0));                              // 01DB5A move.w 10(a1),d0
  op_addq_w(COMPANION_DROP, Dn(0));                              // 01DB5E addq.w #8,d0
  op_move_w(Dn(0), AbsW(COMPANION_Y));                           // 01DB60 move.w d0,($FFCA0A).w
  TR_BSR_W(0x01DB64, at::act_bgbody_raster_band);                // 01DB64 bsr.w act_bgbody_raster_band
  TR_BSR_W(0x01DB68, at::act_bgbody_place_hitbox);               // 01DB68 bsr.w act_bgbody_place_hitbox
  TR_BSR_W(0x01DB6C, at::act_bgbody_flash_palette);              // 01DB6C bsr.w act_bgbody_flash_palette
  TR_RTS();                                                      // 01DB70 rts
}

VXM_ROUTINE(0x01DBEC, actor_plane_body_init) {
  op_move_b(Imm(1), Fld(1, obj::hidden));                        // 01DBEC move.b #1,28(a1)
  TR_BSR_W(0x01DBF2, at::act_bgbody_make_hitbox);                // 01DBF2 bsr.w act_bgbody_make_hitbox
  op_clr_w(AbsW(ram::raster_step));                              // 01DBF6 clr.w ($FFE500).w
  op_clr_w(AbsW(ram::raster_hold));                              // 01DBFA clr.w ($FFE502).w
  op_move_l(Imm(HOME_X), Fld(1, obj::body_x));                   // 01DBFE move.l #$0BA00000,102(a1)
  op_move_l(Imm(HOME_Y), Fld(1, obj::body_y));                   // 01DC06 move.l #$00800000,106(a1)
  op_lea(AbsW(COMPANION), 2);                                    // 01DC0E lea ($FFCA00).w,a2
  TR_JSR_L(0x01DC12, at::obj_clear_slot_a2);                     // 01DC12 jsr obj_clear_slot_a2
  op_move_w(Imm(COMPANION_TYPE), Ind(2));                        // 01DC18 move.w #$015C,(a2)
  op_clr_w(Fld(1, obj::substate));                               // 01DC1C clr.w 4(a1)
  op_move_w(Imm(1), Fld(1, obj::state));                         // 01DC20 move.w #1,2(a1)
  TR_RTS();                                                      // 01DC26 rts
}

VXM_ROUTINE(0x01DC28, actor_plane_body_draw_art) {
  op_tst_w(Fld(1, obj::substate));                               // 01DC28 tst.w 4(a1)
  if (!br(CC_NE)) {                                              // 01DC2C bne.s $01DC48
    op_move_l(Imm(rom::BGBODY_BLOCK_SCRIPT), AbsW(ram::anim_b_script));  // 01DC2E move.l #$01F942,($FFB184).w
    op_move_l(Imm(rom::BGBODY_BLOCK_DEFS), AbsW(ram::anim_b_defs));      // 01DC36 move.l #$0B8DDE,($FFB188).w
    op_clr_w(AbsW(ram::anim_b_timer));                           // 01DC3E clr.w ($FFB182).w
    op_move_w(Imm(1), Fld(1, obj::substate));                    // 01DC42 move.w #1,4(a1)
  }
  op_tst_l(AbsW(ram::anim_b_script));                            // 01DC48 tst.l ($FFB184).w
  if (br(CC_NE)) TR_RTS();                                       // 01DC4C bne.s $01DC5C
  op_clr_l(AbsW(ram::anim_b_defs));                              // 01DC4E clr.l ($FFB188).w
  op_clr_w(Fld(1, obj::substate));                               // 01DC52 clr.w 4(a1)
  op_move_w(Imm(2), Fld(1, obj::state));                         // 01DC56 move.w #2,2(a1)
  TR_RTS();                                                      // 01DC5C rts
}

VXM_ROUTINE(0x01DC5E, actor_plane_body_park) {
  op_move_l(Imm(PARK_X), Fld(1, obj::body_x));                   // 01DC5E move.l #$0CB00000,102(a1)
  op_move_l(Imm(PARK_Y), Fld(1, obj::body_y));                   // 01DC66 move.l #$01300000,106(a1)
  op_tst_w(AbsW(ram::stage_retry_count));                        // 01DC6E tst.w ($FFB05A).w
  if (!br(CC_NE)) {                                              // 01DC72 bne.s $01DC86
    op_move_w(Imm(PARK_FRAMES), Fld(1, obj::timer));             // 01DC74 move.w #720,80(a1)
    op_move_w(Imm(SND_PARK), Dn(7));                             // 01DC7A move.w #$06B7,d7
    TR_JSR_L(0x01DC7E, at::snd_request);                         // 01DC7E jsr snd_request
    bra();                                                       // 01DC84 bra.s $01DC8C
  } else {
    op_move_w(Imm(RETRY_PARK_FRAMES), Fld(1, obj::timer));       // 01DC86 move.w #64,80(a1)
  }
  op_clr_w(AbsW(COMPANION_HOLD));                                // 01DC8C clr.w ($FFCA52).w
  op_clr_w(Fld(1, obj::substate));                               // 01DC90 clr.w 4(a1)
  op_addq_w(1, Fld(1, obj::state));                              // 01DC94 addq.w #1,2(a1)
  TR_TAIL(at::actor_plane_body_park_wait, 0);                    // runs on into $01DC98
}

VXM_ROUTINE(0x01DC98, actor_plane_body_park_wait) {
  op_subq_w(1, Fld(1, obj::timer));                              // 01DC98 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                       // 01DC9C bpl.s $01DCC0
  op_move_l(Imm(HOME_X), Fld(1, obj::body_x));                   // 01DC9E move.l #$0BA00000,102(a1)
  op_move_l(Imm(HOME_Y), Fld(1, obj::body_y));                   // 01DCA6 move.l #$00800000,106(a1)
  op_move_w(Imm(1), AbsW(COMPANION_HOLD));                       // 01DCAE move.w #1,($FFCA52).w
  op_clr_w(Fld(1, obj::timer));                                  // 01DCB4 clr.w 80(a1)
  op_clr_w(Fld(1, obj::substate));                               // 01DCB8 clr.w 4(a1)
  op_addq_w(1, Fld(1, obj::state));                              // 01DCBC addq.w #1,2(a1)
  TR_RTS();                                                      // 01DCC0 rts
}

VXM_ROUTINE(0x01DCC2, actor_plane_body_start_fight) {
  op_move_w(Imm(SND_FIGHT), Dn(7));                              // 01DCC2 move.w #$06AF,d7
  TR_JSR_L(0x01DCC6, at::snd_request);                           // 01DCC6 jsr snd_request
  op_clr_w(Fld(1, obj::substate));                               // 01DCCC clr.w 4(a1)
  op_addq_w(1, Fld(1, obj::state));                              // 01DCD0 addq.w #1,2(a1)
  TR_TAIL(at::actor_plane_body_fight, 0);                        // runs on into $01DCD4
}

VXM_ROUTINE(0x01DCD4, actor_plane_body_fight) {
  op_move_w(Fld(1, obj::substate), Dn(0));                       // 01DCD4 move.w 4(a1),d0
  op_add_w(Dn(0), Dn(0));                                        // 01DCD8 add.w d0,d0
  op_move_w(PcTable(rom::BGBODY_FIGHT_STATES, 0), Dn(0));        // 01DCDA move.w $01DCE2(pc,d0.w),d0
  TR_JMP_COMPUTED(rom::BGBODY_FIGHT_STATES + tr_sx16(tr_d(0)),   // 01DCDE jmp $01DCE2(pc,d0.w)
                  tr_cyc_jmp(EA_PCD8X));
}

VXM_ROUTINE(0x01DCFA, actor_plane_body_band_start) {
  TR_BSR_W(0x01DCFA, at::act_bgbody_set_repeats);                // 01DCFA bsr.w act_bgbody_set_repeats
  TR_BSR_W(0x01DCFE, at::act_bgbody_band_open);                  // 01DCFE bsr.w act_bgbody_band_open
  op_clr_w(AbsW(ram::raster_hold));                              // 01DD02 clr.w ($FFE502).w
  op_addq_w(1, Fld(1, obj::substate));                           // 01DD06 addq.w #1,4(a1)
  TR_RTS();                                                      // 01DD0A rts
}

VXM_ROUTINE(0x01DD0C, actor_plane_body_band_place) {
  op_move_l(Imm(PARK_X), Fld(1, obj::body_x));                   // 01DD0C move.l #$0CB00000,102(a1)
  op_move_l(Imm(PARK_Y), Fld(1, obj::body_y));                   // 01DD14 move.l #$01300000,106(a1)
  op_clr_w(Fld(1, obj::timer));                                  // 01DD1C clr.w 80(a1)
  op_addq_w(1, Fld(1, obj::substate));                           // 01DD20 addq.w #1,4(a1)
  TR_RTS();                                                      // 01DD24 rts
}

VXM_ROUTINE(0x01DD26, actor_plane_body_band_open) {
  op_move_w(Fld(1, obj::timer), Dn(0));                          // 01DD26 move.w 80(a1),d0
  op_add_w(Dn(0), Dn(0));                                        // 01DD2A add.w d0,d0
  op_lea(AbsL(rom::BGBODY_BAND_HEIGHTS), 0);                     // 01DD2C lea ($01DFA6).l,a0
  op_move_w(Idx(0, tr_ext(0, false, 0)), AbsW(ram::raster_hold));  // 01DD32 move.w 0(a0,d0.w),($FFE502).w
  op_addq_w(1, Fld(1, obj::timer));                              // 01DD38 addq.w #1,80(a1)
  op_cmpi_w(BAND_FRAMES, Fld(1, obj::timer));                    // 01DD3C cmpi.w #15,80(a1)
  if (br(CC_LT)) TR_RTS();                                       // 01DD42 blt.s $01DD4C
  TR_BSR_W(0x01DD44, at::act_bgbody_band_close);                 // 01DD44 bsr.w act_bgbody_band_close
  op_addq_w(1, Fld(1, obj::substate));                           // 01DD48 addq.w #1,4(a1)
  TR_RTS();                                                      // 01DD4C rts
}

VXM_ROUTINE(0x01DD4E, actor_plane_body_pause) {
  op_move_w(Imm(PAUSE_FRAMES), Fld(1, obj::timer));              // 01DD4E move.w #32,80(a1)
  op_addq_w(1, Fld(1, obj::substate));                           // 01DD54 addq.w #1,4(a1)
  TR_TAIL(at::actor_plane_body_pause_wait, 0);                   // runs on into $01DD58
}

VXM_ROUTINE(0x01DD58, actor_plane_body_pause_wait) {
  op_subq_w(1, Fld(1, obj::timer));                              // 01DD58 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                       // 01DD5C bpl.s $01DD62
  op_addq_w(1, Fld(1, obj::substate));                           // 01DD5E addq.w #1,4(a1)
  TR_RTS();                                                      // 01DD62 rts
}

VXM_ROUTINE(0x01DD64, actor_plane_body_hop_start) {
  TR_BSR_W(0x01DD64, at::act_bgbody_hitbox_on);                  // 01DD64 bsr.w act_bgbody_hitbox_on
  op_clr_l(Fld(1, obj::x_vel));                                  // 01DD68 clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                  // 01DD6C clr.l 18(a1)
  TR_BSR_W(0x01DD70, at::act_bgbody_pick_direction);             // 01DD70 bsr.w act_bgbody_pick_direction
  op_clr_w(Fld(1, obj::weak_step));                              // 01DD74 clr.w 112(a1)
  op_move_w(Imm(HOP_FRAMES), Fld(1, obj::timer));                // 01DD78 move.w #512,80(a1)
  op_addq_w(1, Fld(1, obj::substate));                           // 01DD7E addq.w #1,4(a1)
  TR_RTS();                                                      // 01DD82 rts
}

VXM_ROUTINE(0x01DD84, actor_plane_body_hop) {
  op_tst_w(AbsW(WEAK_POINT_HP));                                 // 01DD84 tst.w ($FFC940).w
  bool end;
  if (!br(CC_PL)) {                                              // 01DD88 bpl.s $01DDA8
    TR_BSR_W(0x01DD8A, at::act_bgbody_hit_sound);                // 01DD8A bsr.w act_bgbody_hit_sound
    TR_BSR_W(0x01DD8E, at::act_bgbody_award_points);             // 01DD8E bsr.w act_bgbody_award_points
    TR_BSR_W(0x01DD92, at::act_bgbody_launch);                   // 01DD92 bsr.w act_bgbody_launch
    op_subq_w(1, Fld(1, obj::hits_left));                        // 01DD96 subq.w #1,126(a1)
    op_move_w(Imm(COMPANION_HIT), AbsW(COMPANION_STATE));        // 01DD9A move.w #2,($FFCA02).w
    op_move_w(Imm(STEP_CLOSE), Fld(1, obj::weak_step));          // 01DDA0 move.w #3,112(a1)
    bra();                                                       // 01DDA6 bra.s $01DDD8
    end = true;
  } else {
    op_subq_w(1, Fld(1, obj::timer));                            // 01DDA8 subq.w #1,80(a1)
    if (!br(CC_PL))                                              // 01DDAC bpl.s $01DDB4
      op_move_w(Imm(0xFFFF), Fld(1, obj::timer));                // 01DDAE move.w #-1,80(a1)
    TR_BSR_W(0x01DDB4, at::act_bgbody_ext_step);                 // 01DDB4 bsr.w act_bgbody_ext_step
    op_cmpi_w(STEP_OVER, Fld(1, obj::weak_step));                // 01DDB8 cmpi.w #5,112(a1)
    end = false;
    if (!br(CC_LT)) {                                            // 01DDBE blt.s $01DDCE
      op_tst_w(Fld(1, obj::timer));                              // 01DDC0 tst.w 80(a1)
      end = br(CC_MI);                                           // 01DDC4 bmi.s $01DDD8
      if (!end) {
        TR_BSR_W(0x01DDC6, at::act_bgbody_pick_direction);       // 01DDC6 bsr.w act_bgbody_pick_direction
        op_clr_w(Fld(1, obj::weak_step));                        // 01DDCA clr.w 112(a1)
      }
    }
    if (!end) {
      TR_BSR_W(0x01DDCE, at::act_bgbody_home_x);                 // 01DDCE bsr.w act_bgbody_home_x
      TR_BSR_W(0x01DDD2, at::act_bgbody_fall_in_box);            // 01DDD2 bsr.w act_bgbody_fall_in_box
      TR_RTS();                                                  // 01DDD6 rts
    }
  }
  TR_BSR_W(0x01DDD8, at::act_bgbody_hitbox_off);                 // 01DDD8 bsr.w act_bgbody_hitbox_off
  op_addq_w(1, Fld(1, obj::substate));                           // 01DDDC addq.w #1,4(a1)
  TR_TAIL(at::actor_plane_body_glide, 0);                        // runs on into $01DDE0
}

VXM_ROUTINE(0x01DDE0, actor_plane_body_glide) {
  TR_BSR_W(0x01DDE0, at::act_bgbody_ext_step);                   // 01DDE0 bsr.w act_bgbody_ext_step
  TR_BSR_W(0x01DDE4, at::act_bgbody_friction);                   // 01DDE4 bsr.w act_bgbody_friction
  TR_BSR_W(0x01DDE8, at::act_bgbody_rebound_in_box);             // 01DDE8 bsr.w act_bgbody_rebound_in_box
  op_tst_l(Fld(1, obj::x_vel));                                  // 01DDEC tst.l 14(a1)
  if (br(CC_NE)) TR_RTS();                                       // 01DDF0 bne.w $01DE10
  op_tst_l(Fld(1, obj::y_vel));                                  // 01DDF4 tst.l 18(a1)
  if (br(CC_NE)) TR_RTS();                                       // 01DDF8 bne.s $01DE10
  op_cmpi_w(STEP_OVER, Fld(1, obj::weak_step));                  // 01DDFA cmpi.w #5,112(a1)
  if (br(CC_LT)) TR_RTS();                                       // 01DE00 blt.s $01DE10
  op_addq_w(1, Fld(1, obj::substate));                           // 01DE02 addq.w #1,4(a1)
  op_tst_w(Fld(1, obj::hits_left));                              // 01DE06 tst.w 126(a1)
  if (br(CC_PL)) TR_RTS();                                       // 01DE0A bpl.s $01DE10
  op_addq_w(1, Fld(1, obj::substate));                           // 01DE0C addq.w #1,4(a1)
  TR_RTS();                                                      // 01DE10 rts
}

VXM_ROUTINE(0x01DE12, actor_plane_body_repeat) {
  op_move_w(Imm(SUBSTATE_PAUSE), Fld(1, obj::substate));         // 01DE12 move.w #3,4(a1)
  TR_BRA(at::actor_plane_body_pause);                            // 01DE18 bra.w actor_plane_body_pause
}

VXM_ROUTINE(0x01DF80, actor_damp_y_velocity) {
  damp_toward_zero(obj::y_vel);                                  // 01DF80-01DFA3 y_vel $1000 toward 0
  TR_RTS();                                                      // 01DFA4 rts
}
