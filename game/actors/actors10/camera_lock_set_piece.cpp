// The camera-lock set piece: it hands its work to a type-93 object in slot 8,
// waits for the player in a zone, pans the camera to a fixed screen while
// keeping the player on it, and later gives the camera back. Beside it
// stands the brake that stops an object once it is back down at a stored
// height.
#include "game/actors/state_dispatch.h"
#include "game/common/game_common.h"

namespace {

constexpr uint32_t HAND_OVER = 0x0351BC;
constexpr uint32_t WAIT_FOR_PLAYER = 0x03522E;
constexpr uint32_t START_PAN = 0x03524C;
constexpr uint32_t HOLD_DURING_PAN = 0x03527E;
constexpr uint32_t DESTROYED_SUBSTATES = 0x0356E4;  // the destroyed sequence's dispatch (state 7)

constexpr uint32_t DESTROYED_SUBSTATE_TABLE = rom::CAMERA_LOCK_DESTROYED_STATES;
constexpr uint32_t LAUNCH = 0x0356FA;
constexpr uint32_t END_TYPE94 = 0x03571E;
constexpr uint32_t FIRST_FLIGHT = 0x035748;
constexpr uint32_t SECOND_FLIGHT = 0x0357A2;
constexpr uint32_t DESTROYED_ANIM = rom::CAMERA_LOCK_DESTROYED_ANIM;
constexpr uint32_t FIRST_FLIGHT_PUFFS = rom::PUFF_EFFECT_RECORD;
constexpr uint32_t SECOND_FLIGHT_PUFFS = rom::CAMERA_LOCK_SECOND_PUFFS;
constexpr uint32_t SECOND_FLIGHT_STEP = at::camera_lock_second_flight_step_035882;  // runs from the image
constexpr uint32_t TYPE94 = 94;
constexpr uint32_t TYPE94_ENDED = 3;

constexpr uint32_t LOCK_OBJECT = 0xFF000000u | ram::thrower_slot;  // slot 8, as movea.l leaves it
constexpr uint32_t LOCK_OBJECT_TYPE = 93;
constexpr uint32_t LOCK_OBJECT_HP = 256;
constexpr uint32_t ZONE_LEFT = 2040;   // the zone's x range: [2040, 2040 + 352)
constexpr uint32_t ZONE_WIDTH = 352;
constexpr uint32_t ZONE_TOP = 593;     // the player's pixel y at least this
constexpr uint32_t PAN_TARGET_X = 0x07F80000;  // 2040.0
constexpr uint32_t PAN_TARGET_Y = 0x02510000;  // 593.0
constexpr uint32_t PAN_SPEED = 0x00010000;     // 1.0 per frame on each axis
constexpr uint32_t PAN_ARRIVED = 2;
constexpr uint32_t SCREEN_WIDTH = 320;

const uint32_t PLAYER_X_MIN = slot::address(0) + obj::x_min;
const uint32_t PLAYER_X_MAX = slot::address(0) + obj::x_max;
constexpr uint32_t CAMERA_MIN_X = ram::camera_limits;
constexpr uint32_t CAMERA_MAX_X = ram::camera_limits + 2;

// The set piece's own slot is freed; the fight goes on in slot 8.
void hand_over() {
  TR_JSR_L(0x0351BC, at::obj_delete);                                      // 0351BC jsr obj_delete
  op_movea_l(Imm(LOCK_OBJECT), 2);                                         // 0351C2 movea.l #$FFFFC400,a2
  TR_JSR_L(0x0351C8, at::obj_clear_a2);                                    // 0351C8 jsr obj_clear_a2
  op_move_w(Imm(LOCK_OBJECT_TYPE), Ind(2));                                // 0351CE move.w #$005D,(a2)
  op_move_l(AbsL(ram::camera_x), Fld(2, obj::x));                          // 0351D2 move.l ($FFFFB1D2).l,6(a2)
  op_move_l(AbsL(ram::camera_y), Fld(2, obj::y));                          // 0351DA move.l ($FFFFB1D6).l,10(a2)
  op_addi_w(160, Fld(2, obj::x));                                          // 0351E2 addi.w #160,6(a2)
  op_addi_w(112, Fld(2, obj::x));                                          // 0351E8 addi.w #112,6(a2)
  op_move_b(Imm(1), Fld(2, obj::hidden));                                  // 0351EE move.b #1,28(a2)
  op_move_b(Imm(0xFF), Fld(2, obj::priority));                             // 0351F4 move.b #$FF,24(a2)
  op_move_l(Imm(rom::CAMERA_LOCK_OBJECT_ANIM), Fld(2, obj::anim_script));  // 0351FA move.l #$00035D04,34(a2)
  op_move_l(Imm(0x00180018), Fld(2, obj::box_w));                          // 035202 move.l #$00180018,54(a2)
  op_clr_w(Fld(2, obj::hit_flash));                                        // 03520A clr.w 66(a2)
  op_clr_w(Fld(2, obj::damage));                                           // 03520E clr.w 62(a2)
  op_move_w(Imm(LOCK_OBJECT_HP), AbsW(ram::scaled_hit_points));            // 035212 move.w #256,($B178).w
  TR_JSR_L(0x035218, at::util_scale_hit_points);                           // 035218 jsr util_scale_hit_points
  op_move_w(AbsW(ram::scaled_hit_points), Fld(2, obj::hp));                // 03521E move.w ($B178).w,64(a2)
  op_clr_w(Fld(2, obj::hit_flash));                                        // 035224 clr.w 66(a2)
  op_addq_w(1, Fld(2, obj::state));                                        // 035228 addq.w #1,2(a2)
  TR_RTS();                                                                // 03522C rts
}

void wait_for_player() {
  op_move_w(AbsW(ram::player_x), Dn(0));                                   // 03522E move.w ($C006).w,d0
  op_subi_w(ZONE_LEFT, Dn(0));                                             // 035232 subi.w #2040,d0
  op_cmpi_w(ZONE_WIDTH, Dn(0));                                            // 035236 cmpi.w #352,d0
  if (br(CC_CC)) TR_RTS();                                                 // 03523A bcc.s $03524A
  op_move_w(AbsW(ram::player_y), Dn(0));                                   // 03523C move.w ($C00A).w,d0
  op_cmpi_w(ZONE_TOP, Dn(0));                                              // 035240 cmpi.w #593,d0
  if (br(CC_LT)) TR_RTS();                                                 // 035244 blt.s $03524A
  op_addq_w(1, Fld(1, obj::state));                                        // 035246 addq.w #1,2(a1)
  TR_RTS();                                                                // 03524A rts
}

// Every frame of the pan: the player stays on the screen and the camera may
// not scroll back; once both axes have arrived the camera stops.
void hold_during_pan() {
  op_move_w(AbsW(ram::camera_x), AbsW(PLAYER_X_MIN));                     // 03527E move.w ($B1D2).w,($C06E).w
  op_move_w(AbsW(ram::camera_x), Dn(0));                                   // 035284 move.w ($B1D2).w,d0
  op_addi_w(SCREEN_WIDTH, Dn(0));                                          // 035288 addi.w #320,d0
  op_move_w(Dn(0), AbsW(PLAYER_X_MAX));                                    // 03528C move.w d0,($C070).w
  op_move_w(AbsW(ram::camera_x), AbsW(CAMERA_MIN_X));                      // 035290 move.w ($B1D2).w,($B39C).w
  op_cmpi_w(PAN_ARRIVED, AbsW(ram::pan_state_x));                          // 035296 cmpi.w #2,($B3C6).w
  if (br(CC_NE)) TR_RTS();                                                 // 03529C bne.w $0352B2
  op_cmpi_w(PAN_ARRIVED, AbsW(ram::pan_state_y));                          // 0352A0 cmpi.w #2,($B3C8).w
  if (br(CC_NE)) TR_RTS();                                                 // 0352A6 bne.w $0352B2
  op_clr_w(AbsW(ram::camera_mode));                                        // 0352AA clr.w ($B366).w
  op_addq_w(1, Fld(1, obj::state));                                        // 0352AE addq.w #1,2(a1)
  TR_RTS();                                                                // 0352B2 rts
}

void start_pan() {
  op_move_w(Imm(3), AbsW(ram::camera_mode));                               // 03524C move.w #3,($B366).w
  op_clr_w(AbsW(ram::pan_state_x));                                        // 035252 clr.w ($B3C6).w
  op_clr_w(AbsW(ram::pan_state_y));                                        // 035256 clr.w ($B3C8).w
  op_move_l(Imm(PAN_SPEED), AbsW(ram::pan_speed_x));                       // 03525A move.l #$00010000,($B3CA).w
  op_move_l(Imm(PAN_SPEED), AbsW(ram::pan_speed_y));                       // 035262 move.l #$00010000,($B3CE).w
  op_move_l(Imm(PAN_TARGET_X), AbsW(ram::pan_target_x));                   // 03526A move.l #$07F80000,($B3D2).w
  op_move_l(Imm(PAN_TARGET_Y), AbsW(ram::pan_target_y));                   // 035272 move.l #$02510000,($B3D6).w
  op_addq_w(1, Fld(1, obj::state));                                        // 03527A addq.w #1,2(a1)
  hold_during_pan();                                                       // runs on into $03527E
}

// ---- Destroyed sequence (state 7) ---------------------------------------------

// A smoke puff from the free effect slot in A2: near the object within the
// spread, 15 pixels higher, drifting left at 2.0; `base` is the first
// moveq's address.
void smoke_puff(uint32_t base, int32_t spread, uint32_t records) {
  op_moveq(spread, 6);                                                     // +0 moveq #spread,d6
  op_moveq(spread, 7);                                                     // +2 moveq #spread,d7
  TR_JSR_L(base + 4, at::obj_random_point_near_actor);                     // +4 jsr obj_random_point_near_actor
  op_subi_l(0x000F0000, Dn(1));                                            // +10 subi.l #$000F0000,d1
  op_move_l(Imm(0xFFFE0000), Dn(2));                                       // +16 move.l #$FFFE0000,d2
  op_moveq(0, 3);                                                          // +22 moveq #0,d3
  op_lea(PcRel(records), 3);                                               // +24 lea records(pc),a3
  TR_JSR_L(base + 28, at::obj_spawn_effect_from_record);                   // +28 jsr obj_spawn_effect_from_record
}

void launch() {
  op_move_l(Imm(0x00050000), Fld(1, obj::x_vel));                          // 0356FA move.l #$00050000,14(a1)
  op_move_l(Imm(0xFFFD2000), Fld(1, obj::y_vel));                          // 035702 move.l #$FFFD2000,18(a1)
  op_clr_b(Fld(1, obj::palette_override));                                 // 03570A clr.b 25(a1)
  op_move_w(Imm(90), Fld(1, obj::timer));                                  // 03570E move.w #90,80(a1)
  op_clr_w(Fld(1, camera_lock::spare));                                    // 035714 clr.w 100(a1)
  op_addq_w(1, Fld(1, obj::substate));                                     // 035718 addq.w #1,4(a1)
  TR_RTS();                                                                // 03571C rts
}

// Smoke while the first arc runs: every 16th frame, right-to-left puffs.
void first_flight() {
  op_subi_l(0x1000, Fld(1, obj::x_vel));                                   // 035748 subi.l #$1000,14(a1)
  op_addi_l(0x0800, Fld(1, obj::y_vel));                                   // 035750 addi.l #$800,18(a1)
  op_move_w(Fld(1, obj::timer), Dn(0));                                    // 035758 move.w 80(a1),d0
  op_andi_w(15, Dn(0));                                                    // 03575C andi.w #15,d0
  if (!br(CC_NE)) {                                                        // 035760 bne.s $03578C
    TR_JSR_L(0x035762, at::obj_find_free_effect_slot);                     // 035762 jsr obj_find_free_effect_slot
    if (!br(CC_CS)) {                                                      // 035768 bcs.s $03578C
      smoke_puff(0x03576A, 7, FIRST_FLIGHT_PUFFS);                         // 03576A-03578B
    }
  }
  op_subq_w(1, Fld(1, obj::timer));                                        // 03578C subq.w #1,80(a1)
  if (!br(CC_MI)) TR_RTS();                                                // 035790 bmi.s $035794 / 035792 rts
  op_addq_w(1, Fld(1, obj::substate));                                     // 035794 addq.w #1,4(a1)
  op_move_w(Imm(0x0473), Dn(7));                                           // 035798 move.w #$0473,d7
  TR_JMP_L(at::snd_request);                                               // 03579C jmp snd_request
}

// Every type-94 object of slots 9-14 not yet in state 3 is destroyed by its
// own handler on its next run.
void end_type94_objects() {
  op_movea_l(Imm(0xFFFFC480), 2);                                          // 03571E movea.l #$FFFFC480,a2
  do {
    op_cmpi_w(TYPE94, Ind(2));                                             // 035724 cmpi.w #94,(a2)
    if (!br(CC_NE)) {                                                      // 035728 bne.s $035738
      op_cmpi_w(TYPE94_ENDED, Fld(2, obj::state));                         // 03572A cmpi.w #3,2(a2)
      if (!br(CC_EQ)) op_move_w(Imm(0xFFFF), Fld(2, obj::hp));            // 035730 beq.s $035738 / 035732 move.w #-1,64(a2)
    }
    op_lea(Disp(2, 128), 2);                                               // 035738 lea 128(a2),a2
    op_cmpa_l(Imm(0xFFFFC780), 2);                                         // 03573C cmpa.l #$FFFFC780,a2
  } while (br(CC_CS));                                                     // 035742 bcs.s $035724
  op_addq_w(1, Fld(1, obj::substate));                                     // 035744 addq.w #1,4(a1)
  first_flight();                                                          // runs on into $035748
}

// Smoke every frame while slots are free, until it is off the screen to the
// left or below; then it hides and the set piece goes on to state 8.
void second_flight() {
  op_subi_l(0x2800, Fld(1, obj::x_vel));                                   // 0357A2 subi.l #$2800,14(a1)
  op_addi_l(0x1200, Fld(1, obj::y_vel));                                   // 0357AA addi.l #$1200,18(a1)
  TR_JSR_L(0x0357B2, SECOND_FLIGHT_STEP);                                  // 0357B2 jsr ($035882).l
  TR_JSR_L(0x0357B8, at::obj_find_free_effect_slot);                       // 0357B8 jsr obj_find_free_effect_slot
  if (!br(CC_CS)) {                                                        // 0357BE bcs.s $0357E2
    smoke_puff(0x0357C0, 15, SECOND_FLIGHT_PUFFS);                         // 0357C0-0357E1
  }
  op_move_w(AbsW(ram::camera_x), Dn(0));                                   // 0357E2 move.w ($B1D2).w,d0
  op_subi_w(72, Dn(0));                                                    // 0357E6 subi.w #72,d0
  op_cmp_w(Fld(1, obj::x), Dn(0));                                         // 0357EA cmp.w 6(a1),d0
  if (!br(CC_GE)) {                                                        // 0357EE bge.s $035800
    op_move_w(AbsW(ram::camera_y), Dn(0));                                 // 0357F0 move.w ($B1D6).w,d0
    op_addi_w(288, Dn(0));                                                 // 0357F4 addi.w #288,d0
    op_cmp_w(Fld(1, obj::y), Dn(0));                                       // 0357F8 cmp.w 10(a1),d0
    if (!br(CC_LE)) TR_RTS();                                              // 0357FC ble.s $035800 / 0357FE rts
  }
  op_move_b(Imm(1), Fld(1, obj::hidden));                                  // 035800 move.b #1,28(a1)
  op_addq_w(1, Fld(1, obj::state));                                        // 035806 addq.w #1,2(a1)
  op_clr_w(Fld(1, obj::substate));                                         // 03580A clr.w 4(a1)
  TR_RTS();                                                                // 03580E rts
}

void destroyed_substates() {
  op_move_w(Fld(1, obj::substate), Dn(0));                                 // 0356E4 move.w 4(a1),d0
  op_add_w(Dn(0), Dn(0));                                                  // 0356E8 add.w d0,d0
  op_move_w(PcTable(DESTROYED_SUBSTATE_TABLE, 0), Dn(0));                  // 0356EA move.w $0356F2(pc,d0.w),d0
  const uint32_t target = DESTROYED_SUBSTATE_TABLE + tr_sx16(tr_d(0));
  tr_charge(tr_cyc_jmp(EA_PCD8X));                                         // 0356EE jmp $0356F2(pc,d0.w)
  switch (target) {
    case LAUNCH: return launch();
    case END_TYPE94: return end_type94_objects();
    case FIRST_FLIGHT: return first_flight();
    case SECOND_FLIGHT: return second_flight();
    default: glue_hybrid_jmp(target);
  }
}

}  // namespace

VXM_ROUTINE(0x035192, setpiece_camera_lock) {
  op_tst_w(Fld(1, obj::hp));                                               // 035192 tst.w 64(a1)
  if (br(CC_MI)) TR_TAIL(at::setpiece_camera_lock_destroyed, 0);           // 035196 bmi.w setpiece_camera_lock_destroyed
  const uint32_t target = state_table_target(rom::CAMERA_LOCK_STATE_TABLE);  // 03519A-0351A0
  tr_charge(tr_cyc_jmp(EA_PCD8X));                                         // 0351A4 jmp $0351A8(pc,d0.w)
  switch (target) {
    case HAND_OVER: return hand_over();
    case WAIT_FOR_PLAYER: return wait_for_player();
    case START_PAN: return start_pan();
    case HOLD_DURING_PAN: return hold_during_pan();
    case DESTROYED_SUBSTATES: return destroyed_substates();
    default: glue_hybrid_jmp(target);
  }
}

// The camera follows the player again and may scroll back left, but not past
// one pixel left of where it stands now; the player may go anywhere left.
VXM_ROUTINE(0x0352B4, setpiece_camera_lock_release) {
  op_move_w(An(1), PreDec(7));                                             // 0352B4 move.w a1,-(a7)
  TR_JSR_L(0x0352B6, at::cam_set_follow_player);                           // 0352B6 jsr cam_set_follow_player
  op_movea_w(PostInc(7), 1);                                               // 0352BC movea.w (a7)+,a1
  op_clr_w(AbsW(PLAYER_X_MIN));                                            // 0352BE clr.w ($C06E).w
  op_move_w(AbsW(ram::camera_x), Dn(0));                                   // 0352C2 move.w ($B1D2).w,d0
  op_addi_w(SCREEN_WIDTH, Dn(0));                                          // 0352C6 addi.w #320,d0
  op_move_w(Dn(0), AbsW(PLAYER_X_MAX));                                    // 0352CA move.w d0,($C070).w
  op_clr_w(AbsW(CAMERA_MIN_X));                                            // 0352CE clr.w ($B39C).w
  op_subi_w(SCREEN_WIDTH + 1, Dn(0));                                      // 0352D2 subi.w #321,d0
  op_move_w(Dn(0), AbsW(CAMERA_MAX_X));                                    // 0352D6 move.w d0,($B39E).w
  op_addq_w(1, Fld(1, obj::state));                                        // 0352DA addq.w #1,2(a1)
  op_clr_w(Fld(1, obj::substate));                                         // 0352DE clr.w 4(a1)
  TR_RTS();                                                                // 0352E2 rts
}

// Its first three steps touch no slot field. Reached from the object pass,
// A2 is the sprite-table cursor the manager hands every handler, so the OR
// lands on the first byte of the sprite entry the manager fills next.
VXM_ROUTINE(0x0353C4, actor_brake_until_saved_y) {
  op_tst_b(Dn(0));                                                         // 0353C4 tst.b d0
  op_ori_b(0x69, Ind(2));                                                  // 0353C6 ori.b #$69,(a2)
  op_ori_b(0x75, Dn(4));                                                   // 0353CA ori.b #$75,d4
  op_subi_l(0x2000, Fld(1, obj::x_vel));                                   // 0353CE subi.l #$2000,14(a1)
  op_move_w(Fld(1, brake::stop_y), Dn(0));                                 // 0353D6 move.w 96(a1),d0
  op_cmp_w(Fld(1, obj::y), Dn(0));                                         // 0353DA cmp.w 10(a1),d0
  if (br(CC_GT)) TR_RTS();                                                 // 0353DE bgt.s $035402
  op_clr_b(Fld(1, obj::hidden));                                           // 0353E0 clr.b 28(a1)
  op_clr_l(Fld(1, obj::x_vel));                                            // 0353E4 clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                            // 0353E8 clr.l 18(a1)
  op_move_l(Fld(1, obj::x), Fld(1, brake::stop_x));                        // 0353EC move.l 6(a1),92(a1)
  op_move_l(Fld(1, obj::y), Fld(1, brake::stop_y));                        // 0353F2 move.l 10(a1),96(a1)
  op_move_w(Imm(34), Fld(1, obj::timer));                                  // 0353F8 move.w #34,80(a1)
  op_addq_w(1, Fld(1, obj::substate));                                     // 0353FE addq.w #1,4(a1)
  TR_RTS();                                                                // 035402 rts
}

// Scores once, cannot be hurt or hurt any more, and starts its flight off
// the screen in the same frame.
VXM_ROUTINE(0x0356B6, setpiece_camera_lock_destroyed) {
  op_move_w(Imm(0x0001), Fld(1, obj::events));                             // 0356B6 move.w #$0001,38(a1)
  op_move_w(Imm(0x7FFF), Fld(1, obj::hp));                                 // 0356BC move.w #$7FFF,64(a1)
  op_move_w(Imm(0x7FFF), Fld(1, obj::damage));                             // 0356C2 move.w #$7FFF,62(a1)
  op_move_w(Imm(7), Fld(1, obj::state));                                   // 0356C8 move.w #7,2(a1)
  op_clr_w(Fld(1, obj::substate));                                         // 0356CE clr.w 4(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                       // 0356D2 clr.w 30(a1)
  op_move_l(Imm(DESTROYED_ANIM), Fld(1, obj::anim_script));                // 0356D6 move.l #$00035D30,34(a1)
  TR_JSR_L(0x0356DE, at::hud_award_points_for_object);                     // 0356DE jsr hud_award_points_for_object
  destroyed_substates();                                                   // 0356E4 on
}
