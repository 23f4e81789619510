// The walker's moving states: the stroll and the jump, the charge at the
// player, the trek away from it and the patrol toward -x. The last three
// leap over an obstacle when both the point far ahead and the walker's own
// point are blocked, and then resume.
#include "game/actors/actors8/walker_moves.h"
#include "game/common/game_common.h"

namespace {

constexpr uint16_t STROLL_FRAMES = 75;
constexpr uint16_t CHARGE_FRAMES = 100;
constexpr uint16_t TREK_FRAMES = 130;
constexpr uint32_t FAR_AHEAD = 0x00332000;   // 51.125
constexpr uint32_t FOUR_ABOVE = 0xFFFC0000;  // -4.0
constexpr uint16_t PUFF_WORD = 0x14;
constexpr uint16_t DROP_X_SPEED = 16;
constexpr uint16_t DROP_Y_SPEED = static_cast<uint16_t>(-36);
constexpr int32_t CHARGE_CAP = 0x29000, CHARGE_ACCEL = 0x6000;
constexpr int32_t TREK_CAP = 0x44000, TREK_ACCEL = 0x5000;
constexpr uint32_t PATROL_CAP = 0xFFFDF000, PATROL_ACCEL = 0xFFFF9B00;

enum Way { WAY_UNWIND, WAY_CLEAR, WAY_LEAP };

// The leap test of the trek and the patrol, 30 bytes from `pc`: the point
// 51.125 pixels ahead and 4 above, then the walker's own point; both blocked
// sets substate 2 (the rts that follows is the caller's).
Way leap_test(uint32_t pc) {
  op_move_l(Imm(FAR_AHEAD), Dn(6));                                   // +00 move.l #$00332000,d6
  op_move_l(Imm(FOUR_ABOVE), Dn(7));                                  // +06 move.l #$FFFC0000,d7
  static CallSite ahead, here;
  if (tr_jsr(ahead, pc + 0x0C, at::actor_probe_ahead, pc + 0x10, CYC_BSR)) return WAY_UNWIND;  // +0C bsr.w actor_probe_ahead
  if (br(CC_CC)) return WAY_CLEAR;                                    // +10 bcc.s
  if (tr_jsr(here, pc + 0x12, at::actor_probe_here, pc + 0x16, CYC_BSR)) return WAY_UNWIND;  // +12 bsr.w actor_probe_here
  if (br(CC_CC)) return WAY_CLEAR;                                    // +16 bcc.s
  op_move_w(Imm(2), Fld(1, obj::substate));                           // +18 move.w #2,4(a1)
  return WAY_LEAP;
}

// Drops a type-23 object from the walker, 18 bytes from `pc`.
bool drop_object(uint32_t pc) {
  op_move_b(Fld(1, obj::facing), Dn(5));                              // +00 move.b 26(a1),d5
  op_move_w(Imm(DROP_X_SPEED), Dn(6));                                // +04 move.w #16,d6
  op_move_w(Imm(DROP_Y_SPEED), Dn(7));                                // +08 move.w #-36,d7
  static CallSite site;
  return !tr_jsr(site, pc + 0x0C, at::obj_spawn_type23_child, pc + 0x12, tr_cyc_jsr(EA_ABSL));  // +0C jsr obj_spawn_type23_child
}

// The patrol's course: toward -x from standstill. 40 bytes.
void patrol_course() {
  op_move_l(Imm(PATROL_CAP), Fld(1, walker::speed_cap));              // +00 move.l #$FFFDF000,80(a1)
  op_move_l(Imm(PATROL_ACCEL), Fld(1, walker::accel));                // +08 move.l #$FFFF9B00,88(a1)
  op_move_l(Imm(0), Fld(1, obj::x_vel));                              // +10 move.l #0,14(a1)
  op_clr_b(Fld(1, obj::facing));                                      // +18 clr.b 26(a1)
  op_move_l(Imm(rom::WALKER_RUN_ANIM), Fld(1, obj::anim_script));     // +1C move.l #$00031948,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                  // +24 clr.w 30(a1)
}

}  // namespace

// ---- Stroll and jump -------------------------------------------------------------------

VXM_ROUTINE(0x030C88, actor_stroll) {
  op_tst_w(Fld(1, obj::substate));                             // 030C88 tst.w 4(a1)
  if (!br(CC_NE)) {                                            // 030C8C bne.s $030CDA
    op_clr_w(Fld(1, obj::anim_timer));                         // 030C8E clr.w 30(a1)
    op_move_l(Imm(rom::WALKER_STROLL_ANIM), Fld(1, obj::anim_script));  // 030C92 move.l #$0003193A,34(a1)
    op_move_w(Imm(STROLL_FRAMES), Fld(1, walker::wait));       // 030C9A move.w #75,96(a1)
    op_addq_w(1, Fld(1, obj::substate));                       // 030CA0 addq.w #1,4(a1)
    op_btst(Imm(0), AbsW(ram::frame_counter_low));             // 030CA4 btst #0,($B001).w
    if (!br(CC_NE)) {                                          // 030CAA bne.s $030CC2
      op_move_l(Imm(0xFFFEE000), Fld(1, walker::speed_cap));   // 030CAC move.l #$FFFEE000,80(a1)
      op_move_l(Imm(0xFFFFB000), Fld(1, walker::accel));       // 030CB4 move.l #$FFFFB000,88(a1)
      op_clr_b(Fld(1, obj::facing));                           // 030CBC clr.b 26(a1)
      TR_RTS();                                                // 030CC0 rts
    }
    op_move_l(Imm(0x00012000), Fld(1, walker::speed_cap));     // 030CC2 move.l #$00012000,80(a1)
    op_move_l(Imm(0x00005000), Fld(1, walker::accel));         // 030CCA move.l #$00005000,88(a1)
    op_move_b(Imm(1), Fld(1, obj::facing));                    // 030CD2 move.b #1,26(a1)
    TR_RTS();                                                  // 030CD8 rts
  }
  TR_BSR_W(0x030CDA, at::actor_walk_step);                     // 030CDA bsr.w actor_walk_step
  TR_BSR_W(0x030CDE, at::actor_probe_next_x);                  // 030CDE bsr.w actor_probe_next_x
  if (!br(CC_CC)) walker_turn_back();                          // 030CE2 bcc.s $030CF6 / 030CE4-030CF0
  op_subq_w(1, Fld(1, walker::wait));                          // 030CF6 subq.w #1,96(a1)
  if (!br(CC_NE)) {                                            // 030CFA bne.s $030D08
    op_move_w(Imm(2), Fld(1, obj::state));                     // 030CFC move.w #2,2(a1)
    op_clr_w(Fld(1, obj::substate));                           // 030D02 clr.w 4(a1)
    TR_RTS();                                                  // 030D06 rts
  }
  TR_BSR_W(0x030D08, at::actor_player_zone);                   // 030D08 bsr.w actor_player_zone
  op_cmpi_w(1, Dn(0));                                         // 030D0C cmpi.w #1,d0
  if (br(CC_GT)) TR_RTS();                                     // 030D10 bgt.s $030D1C
  op_move_w(Imm(7), Fld(1, obj::state));                       // 030D12 move.w #7,2(a1)
  op_clr_w(Fld(1, obj::substate));                             // 030D18 clr.w 4(a1)
  TR_RTS();                                                    // 030D1C rts
}

VXM_ROUTINE(0x030D1E, actor_jump) {
  op_moveq(1, 0);                                              // 030D1E moveq #1,d0
  op_cmp_w(Fld(1, obj::substate), Dn(0));                      // 030D20 cmp.w 4(a1),d0
  const bool short_hop = br(CC_EQ);                            // 030D24 beq.s $030D9A
  if (!short_hop && br(CC_LT)) {                               // 030D26 blt.w $030DD0
    op_addi_l(0x6000, Fld(1, obj::y_vel));                     // 030DD0 addi.l #$6000,18(a1)
    op_tst_w(Fld(1, obj::y_vel));                              // 030DD8 tst.w 18(a1)
    if (br(CC_MI)) TR_RTS();                                   // 030DDC bmi.s $030E00
    switch (walker_land(0x030DDE, LAND_CLASS_0_1)) {           // 030DDE-030DF0
      case LANDING_UNWIND: return;
      case LANDING_NONE: TR_RTS();                             // 030E00 rts
      case LANDED: break;
    }
    op_move_w(Imm(2), Fld(1, obj::state));                     // 030DF6 move.w #2,2(a1)
    op_clr_w(Fld(1, obj::substate));                           // 030DFC clr.w 4(a1)
    TR_RTS();                                                  // 030E00 rts
  }
  if (short_hop) {
    op_addi_l(0x6000, Fld(1, obj::y_vel));                     // 030D9A addi.l #$6000,18(a1)
    op_move_l(Fld(1, obj::y), Dn(0));                          // 030DA2 move.l 10(a1),d0
    op_cmp_l(Fld(1, walker::line_y), Dn(0));                   // 030DA6 cmp.l 92(a1),d0
    if (br(CC_LE)) TR_RTS();                                   // 030DAA ble.s $030DCE
    switch (walker_land(0x030DAC, LAND_FLAT_KINDS)) {          // 030DAC-030DBE
      case LANDING_UNWIND: return;
      case LANDING_NONE: TR_RTS();                             // 030DCE rts
      case LANDED: break;
    }
    op_move_w(Imm(2), Fld(1, obj::state));                     // 030DC4 move.w #2,2(a1)
    op_clr_w(Fld(1, obj::substate));                           // 030DCA clr.w 4(a1)
    TR_RTS();                                                  // 030DCE rts
  }
  walker_jump_animation();                                     // 030D2A-030D3A
  op_clr_w(Fld(1, obj::anim_timer));                           // 030D42 clr.w 30(a1)
  op_move_w(Imm(10), Fld(1, walker::wait));                    // 030D46 move.w #10,96(a1)
  op_addq_w(1, Fld(1, obj::substate));                         // 030D4C addq.w #1,4(a1)
  op_move_w(Fld(1, obj::y), Dn(0));                            // 030D50 move.w 10(a1),d0
  op_cmp_w(AbsW(ram::player_y), Dn(0));                        // 030D54 cmp.w ($C00A).w,d0
  if (!br(CC_GT)) {                                            // 030D58 bgt.s $030D76
    op_move_w(Imm(1), Fld(1, obj::substate));                  // 030D5A move.w #1,4(a1)
    op_moveq(0x20, 0);                                         // 030D60 moveq #$20,d0
    op_swap(0);                                                // 030D62 swap d0
    op_add_l(Fld(1, obj::y), Dn(0));                           // 030D64 add.l 10(a1),d0
    op_move_l(Dn(0), Fld(1, walker::line_y));                  // 030D68 move.l d0,92(a1)
    op_move_l(Imm(0xFFFE0000), Fld(1, obj::y_vel));            // 030D6C move.l #$FFFE0000,18(a1)
    bra();                                                     // 030D74 bra.s $030D84
  } else {
    op_move_l(Imm(0xFFF80000), Fld(1, obj::y_vel));            // 030D76 move.l #$FFF80000,18(a1)
    op_move_w(Imm(2), Fld(1, obj::substate));                  // 030D7E move.w #2,4(a1)
  }
  op_moveq(PUFF_WORD, 5);                                      // 030D84 moveq #$14,d5
  op_moveq(0, 6);                                              // 030D86 moveq #0,d6
  op_moveq(6, 7);                                              // 030D88 moveq #6,d7
  TR_JSR_L(0x030D8A, at::obj_spawn_type21_from_actor);         // 030D8A jsr obj_spawn_type21_from_actor
  if (!br(CC_CS)) TR_JSR_L(0x030D92, at::obj_clear_long_88);   // 030D90 bcs.s $030D98 / 030D92 jsr obj_clear_long_88
  TR_RTS();                                                    // 030D98 rts
}

// ---- Charge ----------------------------------------------------------------------------

VXM_ROUTINE(0x030E02, actor_charge_dispatch) {
  jump_by_substate(rom::WALKER_CHARGE_SUBSTATES);  // 030E02-030E0C
}

VXM_ROUTINE(0x030E1A, actor_charge_start) {
  op_clr_w(Fld(1, obj::anim_timer));                           // 030E1A clr.w 30(a1)
  op_move_l(Imm(rom::WALKER_RUN_ANIM), Fld(1, obj::anim_script));  // 030E1E move.l #$00031948,34(a1)
  op_move_w(Imm(CHARGE_FRAMES), Fld(1, walker::wait));         // 030E26 move.w #100,96(a1)
  op_addq_w(1, Fld(1, obj::substate));                         // 030E2C addq.w #1,4(a1)
  TR_BSR_W(0x030E30, at::obj_compare_x_with_player);           // 030E30 bsr.w obj_compare_x_with_player
  walker_course(-CHARGE_CAP, -CHARGE_ACCEL, 0);                // 030E34-030E5C
  TR_TAIL(at::actor_charge_step, 0);                           // both halves go on in actor_charge_step
}

VXM_ROUTINE(0x030E62, actor_charge_step) {
  TR_JSR_L(0x030E62, at::actor_walk_step);                     // 030E62 jsr actor_walk_step
  op_tst_b(Dn(2));                                             // 030E68 tst.b d2
  bool leap = br(CC_EQ);                                       // 030E6A beq.s $030EB2
  if (!leap) {
    op_move_l(Imm(FAR_AHEAD), Dn(6));                          // 030E6C move.l #$00332000,d6
    op_move_l(Imm(FOUR_ABOVE), Dn(7));                         // 030E72 move.l #$FFFC0000,d7
    TR_JSR_L(0x030E78, at::actor_probe_ahead);                 // 030E78 jsr actor_probe_ahead
    if (!br(CC_CC)) {                                          // 030E7E bcc.s $030E88
      TR_JSR_L(0x030E80, at::actor_probe_here);                // 030E80 jsr actor_probe_here
      leap = br(CC_CS);                                        // 030E86 bcs.s $030EB2
    }
  }
  if (leap) {
    op_addq_w(1, Fld(1, obj::substate));                       // 030EB2 addq.w #1,4(a1)
    TR_RTS();                                                  // 030EB6 rts
  }
  TR_JSR_L(0x030E88, at::math_direction_to_player);            // 030E88 jsr math_direction_to_player
  op_cmpi_w(32, Dn(6));                                        // 030E8E cmpi.w #32,d6
  if (!br(CC_GE)) {                                            // 030E92 bge.s $030EA0
    op_move_w(Imm(8), Fld(1, obj::state));                     // 030E94 move.w #8,2(a1)
    op_clr_w(Fld(1, obj::substate));                           // 030E9A clr.w 4(a1)
    TR_RTS();                                                  // 030E9E rts
  }
  op_subq_w(1, Fld(1, walker::wait));                          // 030EA0 subq.w #1,96(a1)
  if (br(CC_NE)) TR_RTS();                                     // 030EA4 bne.s $030EB0
  op_move_w(Imm(2), Fld(1, obj::state));                       // 030EA6 move.w #2,2(a1)
  op_clr_w(Fld(1, obj::substate));                             // 030EAC clr.w 4(a1)
  TR_RTS();                                                    // 030EB0 rts
}

VXM_ROUTINE(0x030EB8, actor_charge_leap) {
  TR_BRA(at::actor_leap_start);                                // 030EB8 bra.w actor_leap_start
}

VXM_ROUTINE(0x030EBC, actor_charge_leap_step) {
  TR_BRA(at::actor_leap_step);                                 // 030EBC bra.w actor_leap_step
}

VXM_ROUTINE(0x030EC0, actor_charge_resume) {
  op_move_l(Imm(rom::WALKER_RUN_ANIM), Fld(1, obj::anim_script));  // 030EC0 move.l #$00031948,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                           // 030EC8 clr.w 30(a1)
  op_move_w(Imm(1), Fld(1, obj::substate));                    // 030ECC move.w #1,4(a1)
  TR_BSR_W(0x030ED2, at::obj_compare_x_with_player);           // 030ED2 bsr.w obj_compare_x_with_player
  walker_course(-CHARGE_CAP, -CHARGE_ACCEL, 0);                // 030ED6-030F00
  TR_JMP_L(at::actor_charge_dispatch);                         // 030F04 jmp actor_charge_dispatch
}

// ---- Trek and patrol -------------------------------------------------------------------

VXM_ROUTINE(0x030FE0, actor_trek_dispatch) {
  jump_by_substate(rom::WALKER_TREK_SUBSTATES);  // 030FE0-030FEA
}

VXM_ROUTINE(0x030FF8, actor_trek_start) {
  TR_BSR_W(0x030FF8, at::obj_compare_x_with_player);           // 030FF8 bsr.w obj_compare_x_with_player
  walker_course(TREK_CAP, TREK_ACCEL, 1);                      // 030FFC-031026
  op_move_l(Imm(rom::WALKER_RUN_ANIM), Fld(1, obj::anim_script));  // 03102A move.l #$00031948,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                           // 031032 clr.w 30(a1)
  op_move_w(Imm(TREK_FRAMES), Fld(1, walker::wait));           // 031036 move.w #130,96(a1)
  op_addq_w(1, Fld(1, obj::substate));                         // 03103C addq.w #1,4(a1)
  TR_RTS();                                                    // 031040 rts
}

VXM_ROUTINE(0x031042, actor_trek_step) {
  TR_BSR_W(0x031042, at::actor_walk_step);                     // 031042 bsr.w actor_walk_step
  switch (leap_test(0x031046)) {                               // 031046-03105E
    case WAY_UNWIND: return;
    case WAY_LEAP: TR_RTS();                                   // 031064 rts
    case WAY_CLEAR: break;
  }
  op_subq_w(1, Fld(1, walker::wait));                          // 031066 subq.w #1,96(a1)
  op_moveq(15, 0);                                             // 03106A moveq #15,d0
  op_and_w(Fld(1, walker::wait), Dn(0));                       // 03106C and.w 96(a1),d0
  if (!br(CC_NE) && !drop_object(0x031072)) return;            // 031070 bne.s $031084 / 031072-03107E
  op_tst_w(Fld(1, walker::wait));                              // 031084 tst.w 96(a1)
  if (br(CC_NE)) TR_RTS();                                     // 031088 bne.s $031094
  op_move_w(Imm(2), Fld(1, obj::state));                       // 03108A move.w #2,2(a1)
  op_clr_w(Fld(1, obj::substate));                             // 031090 clr.w 4(a1)
  TR_RTS();                                                    // 031094 rts
}

VXM_ROUTINE(0x031096, actor_trek_leap) {
  TR_BRA(at::actor_leap_start);                                // 031096 bra.w actor_leap_start
}

VXM_ROUTINE(0x03109A, actor_trek_leap_step) {
  TR_BRA(at::actor_leap_step);                                 // 03109A bra.w actor_leap_step
}

VXM_ROUTINE(0x03109E, actor_trek_resume) {
  op_move_l(Imm(rom::WALKER_RUN_ANIM), Fld(1, obj::anim_script));  // 03109E move.l #$00031948,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                           // 0310A6 clr.w 30(a1)
  op_move_w(Imm(1), Fld(1, obj::substate));                    // 0310AA move.w #1,4(a1)
  TR_BSR_W(0x0310B0, at::obj_compare_x_with_player);           // 0310B0 bsr.w obj_compare_x_with_player
  walker_course(TREK_CAP, TREK_ACCEL, 1);                      // 0310B4-0310DE
  TR_JMP_L(at::actor_trek_dispatch);                           // 0310E2 jmp actor_trek_dispatch
}

VXM_ROUTINE(0x0312B0, actor_patrol_dispatch) {
  jump_by_substate(rom::WALKER_PATROL_SUBSTATES);  // 0312B0-0312BA
}

VXM_ROUTINE(0x0312C8, actor_patrol_start) {
  op_ori_w(0x0002, Fld(1, obj::events));                       // 0312C8 ori.w #$0002,38(a1)
  patrol_course();                                             // 0312CE-0312F2
  op_addq_w(1, Fld(1, obj::substate));                         // 0312F6 addq.w #1,4(a1)
  TR_TAIL(at::actor_patrol_step, 0);                           // runs on into actor_patrol_step
}

VXM_ROUTINE(0x0312FA, actor_patrol_step) {
  TR_BSR_W(0x0312FA, at::actor_walk_step);                     // 0312FA bsr.w actor_walk_step
  switch (leap_test(0x0312FE)) {                               // 0312FE-031316
    case WAY_UNWIND: return;
    case WAY_LEAP: TR_RTS();                                   // 03131C rts
    case WAY_CLEAR: break;
  }
  op_moveq(15, 0);                                             // 03131E moveq #15,d0
  op_and_w(AbsW(ram::frame_counter), Dn(0));                   // 031320 and.w ($B000).w,d0
  if (br(CC_NE)) TR_RTS();                                     // 031324 bne.s $031338
  if (!drop_object(0x031326)) return;                          // 031326-031332
  TR_RTS();                                                    // 031338 rts
}

VXM_ROUTINE(0x03133A, actor_patrol_leap) {
  TR_BRA(at::actor_leap_start);                                // 03133A bra.w actor_leap_start
}

VXM_ROUTINE(0x03133E, actor_patrol_leap_step) {
  TR_BRA(at::actor_leap_step);                                 // 03133E bra.w actor_leap_step
}

VXM_ROUTINE(0x031342, actor_patrol_resume) {
  patrol_course();                                             // 031342-031366
  op_move_w(Imm(1), Fld(1, obj::substate));                    // 03136A move.w #1,4(a1)
  TR_BRA(at::actor_patrol_dispatch);                           // 031370 bra.w actor_patrol_dispatch
}
