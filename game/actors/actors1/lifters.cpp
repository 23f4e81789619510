// Player lifters: a lifter takes the player over when the boxes overlap,
// pulls it in for 31 frames with sparkles, lifts it off the top of the view
// flickering between heights and palettes, then hides it at its own place
// and turns itself into the area transition zone or stage exit trigger that
// ends the journey. Twin A picks what it becomes from a table by its type;
// twin B is always a stage exit with a destination by its type.
#include "journey_common.h"

namespace {

constexpr int32_t PULL_RISE = 0x000E0000;          // the pull's target: 14 pixels above the lifter
constexpr int32_t SPARKLE_RISE = 0x000F0000;       // pull sparkles start 15 pixels higher
constexpr int32_t PULL_SPARKLE_Y_VEL = -0x00033000;
constexpr int32_t LIFT_SPARKLE_Y_VEL = 0x00010000;
constexpr int32_t LIFT_ACCEL = 0x5000;
constexpr uint16_t LIFT_SOUND = 0x007D;
constexpr uint16_t TAKE_TIMER = 30;
constexpr uint32_t TRANSITION_ROW = 12;            // LIFTER_TRANSITION_TABLE row: type, stage, record, continuation
constexpr uint32_t EXIT_ROW = 4;                   // LIFTER_EXIT_TABLE row: type, stage

// State 1: a dead player is never taken. Twin A writes state 2 with a move,
// twin B with an addition (its state 1 is 2 bytes shorter).
void take_player(uint32_t base, uint32_t player_script, bool move_state) {
  op_tst_w(AbsW(ram::player_hp));                             // +00 tst.w ($C040).w
  if (br(CC_MI)) TR_RTS();                                    // +04 bmi.s return
  TR_JSR_L(base + 0x06, at::obj_overlap_player);              // +06 jsr obj_overlap_player
  if (br(CC_CS)) TR_RTS();                                    // +0C bcs.s return
  op_move_w(Imm(30), AbsW(ram::player_state));                // +0E move.w #30,($C002).w
  op_clr_l(AbsW(ram::player_x_vel));                          // +14 clr.l ($C00E).w
  op_clr_l(AbsW(ram::player_y_vel));                          // +18 clr.l ($C012).w
  op_clr_w(Fld(1, obj::anim_timer));                          // +1C clr.w 30(a1)
  op_move_l(Imm(player_script), AbsW(player_field(obj::anim_script)));  // +20 move.l #script,($C022).w
  op_clr_w(AbsW(ram::camera_mode));                           // +28 clr.w ($B366).w
  op_clr_l(AbsW(ram::camera_x_step));                         // +2C clr.l ($B1DA).w
  op_clr_l(AbsW(ram::camera_y_step));                         // +30 clr.l ($B1DE).w
  op_move_w(Imm(TAKE_TIMER), Fld(1, obj::timer));             // +34 move.w #30,80(a1)
  if (move_state)
    op_move_w(Imm(2), Fld(1, obj::state));                    // +3A move.w #2,2(a1)
  else
    op_addq_w(1, Fld(1, obj::state));                         // +3A addq.w #1,2(a1)
  TR_RTS();                                                   // +40 / +3E rts
}

// State 2: the pull toward a point 14 pixels above the lifter, a sparkle
// rising from around it, and after 31 frames the start of the lift.
void pull(uint32_t base, uint32_t sparkle) {
  op_move_l(Fld(1, obj::x), Dn(0));                           // +00 move.l 6(a1),d0
  op_sub_l(AbsW(ram::player_x), Dn(0));                       // +04 sub.l ($C006).w,d0
  op_asr_l(3, 0);                                             // +08 asr.l #3,d0
  op_add_l(Dn(0), AbsW(ram::player_x));                       // +0A add.l d0,($C006).w
  op_move_l(Fld(1, obj::y), Dn(0));                           // +0E move.l 10(a1),d0
  op_subi_l(PULL_RISE, Dn(0));                                // +12 subi.l #$000E0000,d0
  op_sub_l(AbsW(ram::player_y), Dn(0));                       // +18 sub.l ($C00A).w,d0
  op_asr_l(6, 0);                                             // +1C asr.l #6,d0
  op_add_l(Dn(0), AbsW(ram::player_y));                       // +1E add.l d0,($C00A).w
  TR_JSR_L(base + 0x22, at::obj_find_free_effect_slot);       // +22 jsr obj_find_free_effect_slot
  if (br(CC_CC)) {                                            // +28 bcs.s +$52
    op_move_w(Imm(63), Dn(6));                                // +2A move.w #63,d6
    op_move_w(Imm(31), Dn(7));                                // +2E move.w #31,d7
    TR_JSR_L(base + 0x32, at::obj_random_point_near_actor);   // +32 jsr obj_random_point_near_actor
    op_subi_l(SPARKLE_RISE, Dn(1));                           // +38 subi.l #$000F0000,d1
    op_moveq(0, 2);                                           // +3E moveq #0,d2
    op_move_l(Imm(static_cast<uint32_t>(PULL_SPARKLE_Y_VEL)), Dn(3));  // +40 move.l #$FFFCD000,d3
    op_lea(AbsL(sparkle), 3);                                 // +46 lea (sparkle).l,a3
    TR_JSR_L(base + 0x4C, at::obj_spawn_effect_from_record);  // +4C jsr obj_spawn_effect_from_record
  }
  op_subq_w(1, Fld(1, obj::timer));                           // +52 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                    // +56 bpl.s +$70
  op_move_l(AbsW(ram::player_y), Fld(1, obj::lift_y));        // +58 move.l ($C00A).w,82(a1)
  op_clr_l(Fld(1, obj::lift_y_vel));                          // +5E clr.l 86(a1)
  op_move_w(Imm(LIFT_SOUND), Dn(7));                          // +62 move.w #$007D,d7
  TR_JSR_L(base + 0x66, at::snd_request);                     // +66 jsr snd_request
  op_addq_w(1, Fld(1, obj::state));                           // +6C addq.w #1,2(a1)
  TR_RTS();                                                   // +70 rts
}

// State 3: the lift, with the player drawn 50 pixels higher on frames
// 0 mod 4 and 16 higher on frames 2 mod 4; the end test sees that offset.
void lift(uint32_t base, uint32_t sparkle, uint8_t override) {
  TR_JSR_L(base + 0x00, at::obj_find_free_effect_slot);       // +00 jsr obj_find_free_effect_slot
  if (br(CC_CC)) {                                            // +06 bcs.s +$32
    op_move_l(An(1), PreDec(7));                              // +08 move.l a1,-(a7)
    op_lea(AbsW(ram::object_table), 1);                       // +0A lea ($C000).w,a1
    op_move_w(Imm(15), Dn(6));                                // +0E move.w #15,d6
    op_move_w(Imm(7), Dn(7));                                 // +12 move.w #7,d7
    TR_JSR_L(base + 0x16, at::obj_random_point_near_actor);   // +16 jsr obj_random_point_near_actor
    op_moveq(0, 2);                                           // +1C moveq #0,d2
    op_move_l(Imm(LIFT_SPARKLE_Y_VEL), Dn(3));                // +1E move.l #$00010000,d3
    op_lea(AbsL(sparkle), 3);                                 // +24 lea (sparkle).l,a3
    op_movea_l(PostInc(7), 1);                                // +2A movea.l (a7)+,a1
    TR_JSR_L(base + 0x2C, at::obj_spawn_effect_from_record);  // +2C jsr obj_spawn_effect_from_record
  }
  op_subi_l(LIFT_ACCEL, Fld(1, obj::lift_y_vel));             // +32 subi.l #$5000,86(a1)
  op_move_b(Imm(override), AbsW(ram::player_palette_override));  // +3A move.b #override,($C019).w
  op_move_l(Fld(1, obj::lift_y_vel), Dn(0));                  // +40 move.l 86(a1),d0
  op_add_l(Dn(0), Fld(1, obj::lift_y));                       // +44 add.l d0,82(a1)
  op_move_l(Fld(1, obj::lift_y), AbsW(ram::player_y));        // +48 move.l 82(a1),($C00A).w
  op_btst(Imm(0), AbsW(ram::frame_counter_low));              // +4E btst #0,($B001).w
  if (!br(CC_NE)) {                                           // +54 bne.s +$76
    op_subi_w(16, AbsW(ram::player_y));                       // +56 subi.w #16,($C00A).w
    op_move_b(Imm(0x81), AbsW(ram::player_palette_override)); // +5C move.b #$81,($C019).w
    op_btst(Imm(1), AbsW(ram::frame_counter_low));            // +62 btst #1,($B001).w
    if (!br(CC_NE)) {                                         // +68 bne.s +$76
      op_subi_w(34, AbsW(ram::player_y));                     // +6A subi.w #34,($C00A).w
      op_move_b(Imm(0x81), AbsW(ram::player_palette_override));  // +70 move.b #$81,($C019).w
    }
  }
  op_move_w(AbsW(ram::camera_y), Dn(0));                      // +76 move.w ($B1D6).w,d0
  op_cmp_w(AbsW(ram::player_y), Dn(0));                       // +7A cmp.w ($C00A).w,d0
  if (br(CC_LT)) TR_RTS();                                    // +7E blt.s +$88
  op_clr_b(AbsW(ram::player_palette_override));              // +80 clr.b ($C019).w
  op_addq_w(1, Fld(1, obj::state));                           // +84 addq.w #1,2(a1)
  TR_RTS();                                                   // +88 rts
}

// State 4's first part: the player hidden and still at the lifter's place,
// the lifter back in state 0 for the type it becomes.
void park_player() {
  op_move_b(Imm(1), AbsW(ram::player_hidden));                // +00 move.b #1,($C01C).w
  op_move_l(Fld(1, obj::x), AbsW(ram::player_x));             // +06 move.l 6(a1),($C006).w
  op_move_l(Fld(1, obj::y), AbsW(ram::player_y));             // +0C move.l 10(a1),($C00A).w
  op_clr_l(AbsW(ram::player_x_vel));                          // +12 clr.l ($C00E).w
  op_clr_l(AbsW(ram::player_y_vel));                          // +16 clr.l ($C012).w
  op_clr_l(Fld(1, obj::state));                               // +1A clr.l 2(a1)
}

}  // namespace

// ---- Twin A: becomes what its row of LIFTER_TRANSITION_TABLE says ----------------------

VXM_ROUTINE(0x0154A4, actor_lifter_to_transition) {
  dispatch_by_state(0x0154A4, rom::LIFTER_A_STATES);  // 0154A4-0154AE state dispatch through $0154B2
}

VXM_ROUTINE(0x0154BC, lifter_a_setup) {
  op_clr_w(Fld(1, obj::hidden));                              // 0154BC clr.w 28(a1)
  op_clr_l(Fld(1, obj::anim_timer));                          // 0154C0 clr.l 30(a1)
  op_move_l(Imm(rom::LIFTER_A_ANIMATION), Fld(1, obj::anim_script));  // 0154C4 move.l #$0155DC,34(a1)
  TR_BSR_W(0x0154CC, at::lifter_lookup_transition);           // 0154CC bsr.w lifter_lookup_transition
  op_move_w(Ind(3), Fld(1, obj::box_w));                      // 0154D0 move.w (a3),54(a1)
  op_move_w(Disp(3, 2), Fld(1, obj::box_h));                  // 0154D4 move.w 2(a3),56(a1)
  op_addq_w(1, Fld(1, obj::state));                           // 0154DA addq.w #1,2(a1)
  TR_TAIL(at::lifter_a_wait, 0);                              // runs on into state 1 at $0154DE
}

VXM_ROUTINE(0x0154DE, lifter_a_wait) {
  take_player(0x0154DE, rom::LIFTER_A_PLAYER_ANIMATION, true);  // 0154DE-01551E the take
}

VXM_ROUTINE(0x015538, lifter_a_pull) {
  pull(0x015538, rom::LIFTER_A_PULL_SPARKLE);                 // 015538-0155A8 pull, sparkle, timer
}

VXM_ROUTINE(0x0155E0, lifter_a_lift) {
  lift(0x0155E0, rom::LIFTER_A_LIFT_SPARKLE, 0x83);           // 0155E0-015668 lift, flicker, end test
}

VXM_ROUTINE(0x01566A, lifter_a_hand_over) {
  park_player();                                              // 01566A-015684 the player parked, state 0
  TR_BSR_W(0x015688, at::lifter_lookup_transition);           // 015688 bsr.w lifter_lookup_transition
  TR_JMP_COMPUTED(tr_a(4), tr_cyc_jmp(EA_IND));               // 01568C jmp (a4)
}

// Row of the lifter's type in LIFTER_TRANSITION_TABLE, row 0 when none
// matches: D1 = destination stage, A3 = record, A4 = continuation.
VXM_ROUTINE(0x0156AE, lifter_lookup_transition) {
  op_lea(AbsL(rom::LIFTER_TRANSITION_TABLE), 2);              // 0156AE lea ($0156DA).l,a2
  op_move_w(Ind(1), Dn(0));                                   // 0156B4 move.w (a1),d0
  op_move_w(Imm(5), Dn(2));                                   // 0156B6 move.w #5,d2
  bool found = false;
  do {
    op_cmp_w(Ind(2), Dn(0));                                  // 0156BA cmp.w (a2),d0
    if ((found = br(CC_EQ))) break;                           // 0156BC beq.s $0156CC
    op_lea(Disp(2, TRANSITION_ROW), 2);                       // 0156BE lea 12(a2),a2
  } while (op_dbf(2));                                        // 0156C2 dbf d2,$0156BA
  if (!found) op_lea(AbsL(rom::LIFTER_TRANSITION_TABLE), 2);  // 0156C6 lea ($0156DA).l,a2
  op_move_w(Disp(2, 2), Dn(1));                               // 0156CC move.w 2(a2),d1
  op_movea_l(Disp(2, 4), 3);                                  // 0156D0 movea.l 4(a2),a3
  op_movea_l(Disp(2, 8), 4);                                  // 0156D4 movea.l 8(a2),a4
  TR_RTS();                                                   // 0156D8 rts
}

// ---- Twin B: always a stage exit, its destination by type from LIFTER_EXIT_TABLE -------

VXM_ROUTINE(0x015806, actor_lifter_to_exit) {
  dispatch_by_state(0x015806, rom::LIFTER_B_STATES);  // 015806-015810 state dispatch through $015814
}

VXM_ROUTINE(0x01581E, lifter_b_setup) {
  op_clr_w(Fld(1, obj::hidden));                              // 01581E clr.w 28(a1)
  op_clr_l(Fld(1, obj::anim_timer));                          // 015822 clr.l 30(a1)
  op_move_l(Imm(rom::LIFTER_B_ANIMATION), Fld(1, obj::anim_script));  // 015826 move.l #$015916,34(a1)
  op_clr_w(Fld(1, obj::events));                              // 01582E clr.w 38(a1)
  op_move_l(Imm(0x00080010), Fld(1, obj::box_w));             // 015832 move.l #$00080010,54(a1)
  op_move_w(Imm(1), Fld(1, obj::state));                      // 01583A move.w #1,2(a1)
  TR_BRA(at::lifter_b_wait);                                  // 015840 bra.w lifter_b_wait
}

VXM_ROUTINE(0x015844, lifter_b_wait) {
  take_player(0x015844, rom::LIFTER_B_PLAYER_ANIMATION, false);  // 015844-015882 the take
}

VXM_ROUTINE(0x015888, lifter_b_pull) {
  pull(0x015888, rom::LIFTER_B_PULL_SPARKLE);                 // 015888-0158F8 pull, sparkle, timer
}

VXM_ROUTINE(0x01591A, lifter_b_lift) {
  lift(0x01591A, rom::LIFTER_B_LIFT_SPARKLE, 0x82);           // 01591A-0159A2 lift, flicker, end test
}

VXM_ROUTINE(0x0159A4, lifter_b_hand_over) {
  park_player();                                              // 0159A4-0159BE the player parked, state 0
  TR_BSR_W(0x0159C2, at::lifter_lookup_exit_stage);           // 0159C2 bsr.w lifter_lookup_exit_stage
  op_move_w(Dn(1), Fld(1, exit_trigger::destination));        // 0159C6 move.w d1,80(a1)
  op_move_w(Imm(240), Fld(1, obj::type));                     // 0159CA move.w #$00F0,0(a1)
  TR_JMP_L(at::actor_stage_exit_trigger);                     // 0159D0 jmp actor_stage_exit_trigger
}

// D1 = the destination stage of the lifter's type, row 0 when none matches.
VXM_ROUTINE(0x0159D6, lifter_lookup_exit_stage) {
  op_lea(AbsL(rom::LIFTER_EXIT_TABLE), 2);                    // 0159D6 lea ($0159FE).l,a2
  op_move_w(Ind(1), Dn(0));                                   // 0159DC move.w (a1),d0
  op_move_w(Imm(5), Dn(2));                                   // 0159DE move.w #5,d2
  bool found = false;
  do {
    op_cmp_w(Ind(2), Dn(0));                                  // 0159E2 cmp.w (a2),d0
    if ((found = br(CC_EQ))) break;                           // 0159E4 beq.s $0159F2
    op_addq_w(EXIT_ROW, An(2));                               // 0159E6 addq.w #4,a2
  } while (op_dbf(2));                                        // 0159E8 dbf d2,$0159E2
  if (!found) op_lea(AbsL(rom::LIFTER_EXIT_TABLE), 2);        // 0159EC lea ($0159FE).l,a2
  op_move_w(Disp(2, 2), Dn(1));                               // 0159F2 move.w 2(a2),d1
  TR_RTS();                                                   // 0159F6 rts
}
