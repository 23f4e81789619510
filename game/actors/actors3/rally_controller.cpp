// The rally set piece's controller: the body that hops on the floor row while
// it fires volleys, rests while its arms bat the docked part to and fro, and
// walks left and back. It mirrors the docked part's hit flash into slot 2 and
// ends the whole set piece once the docked part has reached its last state.
#include "game/common/game_common.h"

namespace {

constexpr uint16_t DOCK_DONE_STATE = 7;
constexpr uint32_t DOCK_STATE = ram::armed_orbiter_core_slot + obj::state.offset;
constexpr uint32_t DOCK_FLASH = ram::armed_orbiter_core_slot + obj::hit_flash.offset;
constexpr uint32_t COMPANION_STATE = ram::general_pool + obj::state.offset;

constexpr uint32_t HOME_X = 0x01000000;   // 256.0
constexpr uint32_t TURN_X = 0x00400000;   // 64.0
constexpr uint32_t FLOOR_Y = 0x00A80000;  // 168.0
constexpr uint32_t GRAVITY = 0x00001400;
constexpr uint32_t HOP_SPEED = 0xFFFC0000;   // -4.0
constexpr uint32_t WALK_SPEED = 0xFFFF0000;  // -1.0

constexpr uint16_t MODE_HOLD = 4;
constexpr uint16_t MODE_SERVE = 5;
constexpr uint16_t MODE_RECALL = 12;
constexpr uint16_t WALK_END_STATE = 5;

constexpr int SPAWN_SEARCH_FIRST = 27;
constexpr uint16_t SPAWN_SEARCH_COUNT = 31;  // slots to search - 1
constexpr uint16_t TYPE_VOLLEY_MARK = 0x0135;
constexpr uint16_t TYPE_VOLLEY_END = 0x0141;
constexpr uint16_t VOLLEYS = 10;
constexpr uint16_t FIRST_VOLLEY_DELAY = 64;
constexpr uint16_t VOLLEY_GAP = 32;
constexpr uint16_t FINAL_WAIT = 256;

constexpr uint16_t SND_THUD = 0x0049;
constexpr uint16_t SND_STEP = 0x0247;

}  // namespace

VXM_ROUTINE(0x01BFE4, act_rally_update) {
  op_move_w(AbsW(DOCK_FLASH), AbsW(ram::planebody_flash_count));  // 01BFE4 move.w ($FFD0C2).w,($FFC17E).w
  op_cmpi_w(DOCK_DONE_STATE, AbsW(DOCK_STATE));                     // 01BFEA cmpi.w #7,($FFD082).w
  if (br(CC_EQ)) {                                                  // 01BFF0 bne.s $01C006
    TR_JSR_L(0x01BFF2, at::hud_award_points_for_object);            // 01BFF2 jsr hud_award_points_for_object
    TR_JSR_PC(0x01BFF8, at::rally_end_routine);                     // 01BFF8 jsr $01CC2A(pc)
    op_addq_w(1, AbsW(COMPANION_STATE));                            // 01BFFC addq.w #1,($FFC102).w
    TR_JMP_L(at::obj_clear_slot_a1);                                // 01C000 jmp obj_clear_slot_a1
  }
  op_move_w(Fld(1, obj::state), Dn(0));                             // 01C006 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                           // 01C00A add.w d0,d0
  op_move_w(PcTable(rom::rally_state_table, 0), Dn(0));             // 01C00C move.w $01C02E(pc,d0.w),d0
  const uint32_t routine = rom::rally_state_table + tr_sx16(tr_d(0));
  TR_JSR_COMPUTED(0x01C010, routine, 0x01C014, tr_cyc_jsr(EA_PCD8X));  // 01C010 jsr $01C02E(pc,d0.w)
  TR_JSR_PC(0x01C014, at::act_rally_swing_satellite);               // 01C014 jsr act_rally_swing_satellite(pc)
  TR_JSR_PC(0x01C018, at::act_rally_swing_limbs);                   // 01C018 jsr act_rally_swing_limbs(pc)
  TR_JSR_PC(0x01C01C, at::act_rally_run_arms);                      // 01C01C jsr act_rally_run_arms(pc)
  TR_JSR_PC(0x01C020, at::actor_place_satellite_pair);              // 01C020 jsr actor_place_satellite_pair(pc)
  TR_JSR_PC(0x01C024, at::actor_place_twin_limbs);                  // 01C024 jsr actor_place_twin_limbs(pc)
  TR_JSR_PC(0x01C028, at::actor_place_twin_chains);                 // 01C028 jsr actor_place_twin_chains(pc)
  TR_RTS();                                                         // 01C02C rts
}

VXM_ROUTINE(0x01C242, act_rally_begin) {
  op_move_w(Imm(MODE_HOLD), Fld(1, rally::arms_mode));  // 01C242 move.w #4,102(a1)
  op_clr_w(Fld(1, obj::substate));                      // 01C248 clr.w 4(a1)
  op_addq_w(1, Fld(1, obj::state));                     // 01C24C addq.w #1,2(a1)
  TR_TAIL(at::act_rally_volley_phase, 0);               // runs on into $01C250
}

VXM_ROUTINE(0x01C250, act_rally_volley_phase) {
  op_move_l(Imm(HOME_X), Fld(1, obj::x));                   // 01C250 move.l #$01000000,6(a1)
  op_move_w(Imm(2), Dn(0));                                 // 01C258 move.w #2,d0
  TR_JSR_L(0x01C25C, at::act_rally_advance_phase);          // 01C25C jsr act_rally_advance_phase
  op_move_l(Imm(GRAVITY), Dn(1));                           // 01C262 move.l #$00001400,d1
  op_move_l(Imm(HOP_SPEED), Dn(2));                         // 01C268 move.l #$FFFC0000,d2
  TR_BSR_W(0x01C26E, at::act_rally_fall_thud);              // 01C26E bsr.w act_rally_fall_thud
  op_tst_w(Fld(1, obj::substate));                          // 01C272 tst.w 4(a1)
  bool volleys;
  if (br(CC_EQ)) {                                          // 01C276 beq.s $01C2D0
    op_lea(AbsL(slot::address(SPAWN_SEARCH_FIRST)), 2);     // 01C2D0 lea ($FFCD80).l,a2
    op_move_w(Imm(SPAWN_SEARCH_COUNT), Dn(0));              // 01C2D6 move.w #31,d0
    TR_JSR_L(0x01C2DA, at::obj_find_free_slot_down);        // 01C2DA jsr obj_find_free_slot_down
    if (br(CC_CS)) TR_RTS();                                // 01C2E0 bcs.s $01C2CE / 01C2CE rts
    TR_JSR_L(0x01C2E2, at::obj_clear_slot_a2);              // 01C2E2 jsr obj_clear_slot_a2
    op_move_w(Imm(TYPE_VOLLEY_MARK), Fld(2, obj::type));    // 01C2E8 move.w #$0135,0(a2)
    op_move_w(Imm(VOLLEYS), Fld(1, rally::volleys_left));   // 01C2EE move.w #10,112(a1)
    op_move_w(Imm(FIRST_VOLLEY_DELAY), Fld(1, obj::timer)); // 01C2F4 move.w #64,80(a1)
    op_move_w(Imm(1), Fld(1, obj::substate));               // 01C2FA move.w #1,4(a1)
    bra();                                                  // 01C300 bra.w $01C280
    volleys = true;
  } else {
    op_cmpi_w(1, Fld(1, obj::substate));                    // 01C278 cmpi.w #1,4(a1)
    volleys = !br(CC_NE);                                   // 01C27E bne.s $01C2C4
  }
  if (volleys) {
    op_subq_w(1, Fld(1, obj::timer));                       // 01C280 subq.w #1,80(a1)
    if (br(CC_PL)) TR_RTS();                                // 01C284 bpl.s $01C2CE / 01C2CE rts
    op_move_w(Imm(VOLLEY_GAP), Fld(1, obj::timer));         // 01C286 move.w #32,80(a1)
    op_subq_w(1, Fld(1, rally::volleys_left));              // 01C28C subq.w #1,112(a1)
    if (br(CC_PL)) {                                        // 01C290 bpl.s $01C2BC
      TR_JSR_L(0x01C2BC, at::act_rally_fire_volley);        // 01C2BC jsr act_rally_fire_volley
      TR_RTS();                                             // 01C2C2 rts
    }
    op_lea(AbsL(ram::rally_end_slot), 2);                   // 01C292 lea ($FFD380).l,a2
    TR_JSR_L(0x01C298, at::obj_clear_slot_a2);              // 01C298 jsr obj_clear_slot_a2
    op_move_w(Imm(TYPE_VOLLEY_END), Fld(2, obj::type));     // 01C29E move.w #$0141,0(a2)
    op_move_w(Fld(1, obj::x), Fld(2, obj::x));              // 01C2A4 move.w 6(a1),6(a2)
    op_move_w(Fld(1, obj::y), Fld(2, obj::y));              // 01C2AA move.w 10(a1),10(a2)
    op_move_w(Imm(FINAL_WAIT), Fld(1, obj::timer));         // 01C2B0 move.w #256,80(a1)
    op_addq_w(1, Fld(1, obj::substate));                    // 01C2B6 addq.w #1,4(a1)
    bra();                                                  // 01C2BA bra.s $01C2C4
  }
  op_subq_w(1, Fld(1, obj::timer));                         // 01C2C4 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                  // 01C2C8 bpl.s $01C2CE / 01C2CE rts
  op_addq_w(1, Fld(1, obj::state));                         // 01C2CA addq.w #1,2(a1)
  TR_RTS();                                                 // 01C2CE rts
}

VXM_ROUTINE(0x01C304, act_rally_serve_begin) {
  op_move_w(Imm(MODE_SERVE), Fld(1, rally::arms_mode));  // 01C304 move.w #5,102(a1)
  op_clr_w(Fld(1, rally::dockpart_home_flag));           // 01C30A clr.w 124(a1)
  op_clr_w(Fld(1, obj::substate));                       // 01C30E clr.w 4(a1)
  op_addq_w(1, Fld(1, obj::state));                      // 01C312 addq.w #1,2(a1)
  TR_TAIL(at::act_rally_await_dock, 0);                  // runs on into $01C316
}

VXM_ROUTINE(0x01C316, act_rally_await_dock) {
  op_move_l(Imm(HOME_X), Fld(1, obj::x));                // 01C316 move.l #$01000000,6(a1)
  op_moveq(4, 0);                                        // 01C31E moveq #4,d0
  TR_JSR_L(0x01C320, at::act_rally_advance_phase);       // 01C320 jsr act_rally_advance_phase
  op_move_l(Imm(GRAVITY), Dn(1));                        // 01C326 move.l #$00001400,d1
  op_moveq(0, 2);                                        // 01C32C moveq #0,d2
  TR_BSR_W(0x01C32E, at::act_rally_fall);                // 01C32E bsr.w act_rally_fall
  op_tst_w(Fld(1, rally::dockpart_home_flag));           // 01C332 tst.w 124(a1)
  if (br(CC_EQ)) TR_RTS();                               // 01C336 beq.s $01C33C
  op_addq_w(1, Fld(1, obj::state));                      // 01C338 addq.w #1,2(a1)
  TR_RTS();                                              // 01C33C rts
}

VXM_ROUTINE(0x01C33E, act_rally_walk_begin) {
  op_move_w(Imm(MODE_RECALL), Fld(1, rally::arms_mode));  // 01C33E move.w #12,102(a1)
  op_clr_w(Fld(1, obj::substate));                        // 01C344 clr.w 4(a1)
  op_move_l(Imm(WALK_SPEED), Fld(1, obj::x_vel));         // 01C348 move.l #$FFFF0000,14(a1)
  op_addq_w(1, Fld(1, obj::state));                       // 01C350 addq.w #1,2(a1)
  TR_TAIL(at::act_rally_walk, 0);                         // runs on into $01C354
}

VXM_ROUTINE(0x01C354, act_rally_walk) {
  op_move_w(AbsW(ram::frame_counter), Dn(0));             // 01C354 move.w ($FFB000).w,d0
  op_andi_w(0x000F, Dn(0));                               // 01C358 andi.w #$000F,d0
  if (br(CC_EQ)) {                                        // 01C35C bne.s $01C368
    op_move_w(Imm(SND_STEP), Dn(7));                      // 01C35E move.w #$0247,d7
    TR_JSR_L(0x01C362, at::snd_request);                  // 01C362 jsr snd_request
  }
  op_move_w(Imm(16), Dn(0));                              // 01C368 move.w #16,d0
  TR_JSR_L(0x01C36C, at::act_rally_advance_phase);        // 01C36C jsr act_rally_advance_phase
  op_move_l(Imm(GRAVITY), Dn(1));                         // 01C372 move.l #$00001400,d1
  op_move_l(Imm(HOP_SPEED), Dn(2));                       // 01C378 move.l #$FFFC0000,d2
  TR_BSR_W(0x01C37E, at::act_rally_fall);                 // 01C37E bsr.w act_rally_fall
  op_tst_l(Fld(1, obj::x_vel));                           // 01C382 tst.l 14(a1)
  if (!br(CC_MI)) {                                       // 01C386 bmi.s $01C39E
    op_cmpi_l(HOME_X, Fld(1, obj::x));                    // 01C388 cmpi.l #$01000000,6(a1)
    if (!br(CC_LT)) {                                     // 01C390 blt.s $01C39E
      op_clr_l(Fld(1, obj::x_vel));                       // 01C392 clr.l 14(a1)
      op_move_w(Imm(WALK_END_STATE), Fld(1, obj::state)); // 01C396 move.w #5,2(a1)
      TR_RTS();                                           // 01C39C rts
    }
  }
  op_cmpi_l(TURN_X, Fld(1, obj::x));                      // 01C39E cmpi.l #$00400000,6(a1)
  if (br(CC_GT)) TR_RTS();                                // 01C3A6 bgt.s $01C3AC
  op_neg_l(Fld(1, obj::x_vel));                           // 01C3A8 neg.l 14(a1)
  TR_RTS();                                               // 01C3AC rts
}

VXM_ROUTINE(0x01C3AE, act_rally_advance_phase) {
  op_add_w(Dn(0), Fld(1, rally::phase));                     // 01C3AE add.w d0,122(a1)
  op_move_w(Fld(1, rally::phase), Fld(1, rally::arm_angle));   // 01C3B2 move.w 122(a1),118(a1)
  op_move_w(Fld(1, rally::phase), Fld(1, rally::swing_angle)); // 01C3B8 move.w 122(a1),120(a1)
  TR_RTS();                                                  // 01C3BE rts
}

VXM_ROUTINE(0x01C3C0, act_rally_fall) {
  op_add_l(Dn(1), Fld(1, obj::y_vel));    // 01C3C0 add.l d1,18(a1)
  op_tst_l(Fld(1, obj::y_vel));           // 01C3C4 tst.l 18(a1)
  if (br(CC_MI)) TR_RTS();                // 01C3C8 bmi.s $01C3E0
  op_cmpi_l(FLOOR_Y, Fld(1, obj::y));     // 01C3CA cmpi.l #$00A80000,10(a1)
  if (br(CC_LE)) TR_RTS();                // 01C3D2 ble.s $01C3E0
  op_move_l(Imm(FLOOR_Y), Fld(1, obj::y)); // 01C3D4 move.l #$00A80000,10(a1)
  op_move_l(Dn(2), Fld(1, obj::y_vel));   // 01C3DC move.l d2,18(a1)
  TR_RTS();                               // 01C3E0 rts
}

VXM_ROUTINE(0x01C3E2, act_rally_fall_thud) {
  op_add_l(Dn(1), Fld(1, obj::y_vel));    // 01C3E2 add.l d1,18(a1)
  op_tst_l(Fld(1, obj::y_vel));           // 01C3E6 tst.l 18(a1)
  if (br(CC_MI)) TR_RTS();                // 01C3EA bmi.s $01C40C
  op_cmpi_l(FLOOR_Y, Fld(1, obj::y));     // 01C3EC cmpi.l #$00A80000,10(a1)
  if (br(CC_LE)) TR_RTS();                // 01C3F4 ble.s $01C40C
  op_move_w(Imm(SND_THUD), Dn(7));        // 01C3F6 move.w #$0049,d7
  TR_JSR_L(0x01C3FA, at::snd_request);    // 01C3FA jsr snd_request
  op_move_l(Imm(FLOOR_Y), Fld(1, obj::y)); // 01C400 move.l #$00A80000,10(a1)
  op_move_l(Dn(2), Fld(1, obj::y_vel));   // 01C408 move.l d2,18(a1)
  TR_RTS();                               // 01C40C rts
}
