// The four-arm orbiting set piece: it comes in from the right, then holds
// and turns about the centre (160, 128) while four jointed arms hang from
// it; struck down, it flies off on a bouncing arc and leaves a type-252
// object in slot 3. Its core (type 250) and 21 parts (type 251) go into
// fixed slots. The orbit point, the common step, the arms' phase dispatch,
// the arm step, the work-RAM set-up and the fall's extra effect are ROM
// code run from the image.
#include "game/actors/state_dispatch.h"
#include "game/common/game_common.h"

namespace {

constexpr uint16_t CORE_TYPE = 250;
constexpr uint16_t PART_TYPE = 251;
constexpr uint16_t LEFTOVER_TYPE = 252;
constexpr uint32_t CORE = ram::armed_orbiter_core_slot;
constexpr uint32_t PARTS = ram::armed_orbiter_part_base;
constexpr int PART_COUNT = 21;
constexpr uint16_t HOLD_FRAMES = 128;
constexpr uint16_t TURN_FRAMES = 0x0500;
constexpr uint16_t STOP_X = 192;
constexpr uint16_t BOUNCE_Y = 192;
constexpr uint16_t FALL_FRAMES = 180;
constexpr int16_t CURL_LOW = -516;
constexpr int16_t CURL_HIGH = 4;
constexpr uint32_t ARM_LIST_ODD = 28;  // the odd-frame list follows each arm's even-frame list
constexpr uint32_t ARM_LIST_STRIDE = 56;
constexpr uint32_t ARMS_PLACE = 0x019C40;
constexpr int ARM_BYTES = 42;

// Arm k hangs from the set piece's integer position; its start angle and
// curl are the two words at +84 + 4k. False when a call unwinds.
bool place_arm(int k) {
  const uint32_t pc = ARMS_PLACE + ARM_BYTES * static_cast<uint32_t>(k);
  const int16_t field = static_cast<int16_t>(armed_orbiter::arm_angle.offset + 4 * k);
  op_move_w(Disp(1, field), Dn(0));                                          // +00 move.w 84+4k(a1),d0
  op_move_w(Disp(1, static_cast<int16_t>(field + 2)), Dn(1));                // +04 move.w 86+4k(a1),d1
  op_move_w(Fld(1, obj::x), Dn(2));                                          // +08 move.w 6(a1),d2
  op_move_w(Fld(1, obj::y), Dn(3));                                          // +0C move.w 10(a1),d3
  op_moveq(0, 4);                                                            // +10 moveq #0,d4
  op_moveq(0, 5);                                                            // +12 moveq #0,d5
  op_lea(PcRel(rom::ARMED_ORBITER_ARM_LISTS + ARM_LIST_STRIDE * k), 0);     // +14 lea list_k(pc),a0
  op_btst(Imm(0), AbsW(ram::frame_counter_low));                             // +18 btst #0,($B001).w
  if (!br(CC_EQ)) op_lea(Disp(0, ARM_LIST_ODD), 0);                          // +1E beq.s +4 / +20 lea 28(a0),a0
  static CallSite place;                                                     // +24 jsr actor_trail_place_a
  return !tr_jsr(place, pc + 0x24, at::actor_trail_place_a, pc + 0x2A, tr_cyc_jsr(EA_ABSL));
}

// Every arms-phase handler ends here: the four arms, then the handler's rts.
void arms_place() {
  for (int k = 0; k < 4; ++k)
    if (!place_arm(k)) return;
  tr_rts();  // 019CE8 rts
}

// The end of every arms-phase handler: the arm step with D0/D1 as loaded,
// then the arms. False when the arm step unwinds.
bool arm_step(uint32_t pc) {
  static CallSite step;  // +00 jsr act_armed_orbiter_arm_step
  return !tr_jsr(step, pc, at::act_armed_orbiter_arm_step, pc + 6, tr_cyc_jsr(EA_ABSL));
}

// D0 = the orbit angle halved (arithmetic), then on into the common orbit
// step at $019A06 (inline in the backward turn).
void orbit_angle_to_d0() {
  op_move_w(Fld(1, armed_orbiter::orbit_angle), Dn(0));  // +0 move.w 102(a1),d0
  op_asr_w(1, 0);                                        // +4 asr.w #1,d0
}

// The common orbit step from $019A06: the orbit point about (160, 128)
// becomes the position, the common step runs, and the arms' phase dispatch
// (ROM code at $019B4A) runs the phase handler, which places the arms.
void orbit_step() {
  op_move_w(Imm(160), Dn(2));                                      // 019A06 move.w #160,d2
  op_move_w(Imm(128), Dn(3));                                      // 019A0A move.w #128,d3
  TR_JSR_L(0x019A0E, at::act_armed_orbiter_orbit_point);           // 019A0E jsr act_armed_orbiter_orbit_point
  op_move_w(Dn(2), Fld(1, obj::x));                                // 019A14 move.w d2,6(a1)
  op_move_w(Dn(3), Fld(1, obj::y));                                // 019A18 move.w d3,10(a1)
  TR_BSR_W(0x019A1C, at::act_armed_orbiter_step);                  // 019A1C bsr.w act_armed_orbiter_step
  TR_BRA(at::act_armed_orbiter_approach_step);                     // 019A20 bra.w $019B4A
}

// The branch of a hold or forward turn to the common orbit step.
void to_orbit_step() {
  bra();  // bra.w $019A06
  orbit_step();
}

// Holds A and B: orbit steps at a fixed angle until the timer runs out,
// then the arms' next phase and the turn that follows, entered at once.
void hold(uint16_t arms_phase, uint16_t turn_state, uint32_t turn) {
  op_subq_w(1, Fld(1, obj::timer));                                // +00 subq.w #1,80(a1)
  if (!br(CC_MI)) {                                                // +04 bmi.s +$10
    orbit_angle_to_d0();                                           // +06-+0A
    to_orbit_step();                                               // +0C bra.w $019A06
    return;
  }
  op_move_w(Imm(arms_phase), Fld(1, armed_orbiter::arms_phase));   // +10 move.w #phase,82(a1)
  op_move_w(Imm(turn_state), Fld(1, obj::state));                  // +16 move.w #state,2(a1)
  op_move_w(Imm(TURN_FRAMES), Fld(1, obj::timer));                 // +1C move.w #$0500,80(a1)
  TR_TAIL(turn, 0);                                                // falls into the turn
}

// Hold A from its start: 128 frames, then the forward turn.
void enter_hold_a() {
  op_move_w(Imm(HOLD_FRAMES), Fld(1, obj::timer));  // 019986 move.w #128,80(a1)
  op_move_w(Imm(2), Fld(1, obj::state));            // 01998C move.w #2,2(a1)
  TR_TAIL(at::act_armed_orbiter_hold_a, 0);         // falls into act_armed_orbiter_hold_a
}

}  // namespace

VXM_ROUTINE(0x01988E, act_armed_orbiter_finish) {
  op_lea(AbsW(ram::set_piece_slot_3), 2);                          // 01988E lea ($C180).w,a2
  TR_JSR_L(0x019892, at::obj_clear_slot_a2);                       // 019892 jsr obj_clear_slot_a2
  op_move_w(Imm(LEFTOVER_TYPE), AbsW(ram::set_piece_slot_3));      // 019898 move.w #$00FC,($C180).w
  TR_RTS();                                                        // 01989E rts
}

VXM_ROUTINE(0x0198A0, act_armed_orbiter) {
  op_tst_w(Fld(1, obj::hp));                                       // 0198A0 tst.w 64(a1)
  if (!br(CC_PL)) {                                                // 0198A4 bpl.s $0198B6
    op_move_w(Imm(6), Fld(1, obj::state));                         // 0198A6 move.w #6,2(a1)
    op_clr_w(Fld(1, obj::hp));                                     // 0198AC clr.w 64(a1)
    TR_JSR_L(0x0198B0, at::hud_award_points_for_object);           // 0198B0 jsr hud_award_points_for_object
  }
  uint32_t state_routine = state_table_target(rom::ARMED_ORBITER_STATES);  // 0198B6-0198BC
  TR_JMP_COMPUTED(state_routine, tr_cyc_jmp(EA_PCD8X));                     // 0198C0 jmp $0198C4(pc,d0.w)
}

VXM_ROUTINE(0x0198D4, act_armed_orbiter_init) {
  op_move_w(Imm(0x0010), Fld(1, obj::events));                     // 0198D4 move.w #$0010,38(a1)
  op_move_l(Imm(0x00100010), Fld(1, obj::box_w));                  // 0198DA move.l #$00100010,54(a1)
  op_move_w(Imm(16), Fld(1, obj::contact_damage));                 // 0198E2 move.w #16,68(a1)
  op_move_w(Imm(0x0100), AbsL(ram::scaled_hit_points));            // 0198E8 move.w #$0100,($00FFB178).l
  TR_JSR_L(0x0198F0, at::util_scale_hit_points);                   // 0198F0 jsr util_scale_hit_points
  op_move_w(AbsL(ram::scaled_hit_points), Fld(1, obj::hp));        // 0198F6 move.w ($00FFB178).l,64(a1)
  op_lea(AbsL(CORE), 2);                                           // 0198FE lea ($00FFD080).l,a2
  TR_JSR_L(0x019904, at::obj_clear_slot_a2);                       // 019904 jsr obj_clear_slot_a2
  op_move_w(Imm(CORE_TYPE), Ind(2));                               // 01990A move.w #$00FA,(a2)
  op_move_l(Imm(rom::ARMED_ORBITER_CORE_ANIM), Fld(2, obj::anim_script));  // 01990E move.l #$19B2C,34(a2)
  op_lea(AbsL(rom::ARMED_ORBITER_PART_OFFSETS), 0);                // 019916 lea ($00019B02).l,a0
  op_move_w(Imm(PART_COUNT - 1), Dn(0));                           // 01991C move.w #20,d0
  do {
    op_lea(AbsL(PARTS), 2);                                        // 019920 lea ($00FFD100).l,a2
    op_adda_w(PostInc(0), 2);                                      // 019926 adda.w (a0)+,a2
    TR_JSR_L(0x019928, at::obj_clear_slot_a2);                     // 019928 jsr obj_clear_slot_a2
    op_move_w(Imm(PART_TYPE), Ind(2));                             // 01992E move.w #$00FB,(a2)
  } while (op_dbf(0));                                             // 019932 dbf d0,$019920
  op_moveq(19, 0);                                                 // 019936 moveq #19,d0
  op_movea_l(Imm(0xFFFF4000), 0);                                  // 019938 movea.l #$FFFF4000,a0
  TR_JSR_L(0x01993E, at::act_armed_orbiter_setup_ram);             // 01993E jsr act_armed_orbiter_setup_ram
  op_move_w(Imm(85), Fld(1, armed_orbiter::arm_curl));             // 019944 move.w #85,86(a1)
  op_move_w(Imm(0x027B), Dn(7));                                   // 01994A move.w #$027B,d7
  TR_JSR_L(0x01994E, at::snd_request);                             // 01994E jsr snd_request
  op_addq_w(1, Fld(1, obj::state));                                // 019954 addq.w #1,2(a1)
  TR_RTS();                                                        // 019958 rts
}

VXM_ROUTINE(0x01995A, act_armed_orbiter_approach) {
  op_cmpi_w(STOP_X, Fld(1, obj::x));                               // 01995A cmpi.w #192,6(a1)
  if (!br(CC_LE)) {                                                // 019960 ble.w $019976
    op_subq_w(2, Fld(1, obj::x));                                  // 019964 subq.w #2,6(a1)
    TR_JSR_L(0x019968, at::act_armed_orbiter_step);                // 019968 jsr act_armed_orbiter_step
    TR_JSR_L(0x01996E, at::act_armed_orbiter_approach_step);       // 01996E jsr act_armed_orbiter_approach_step
    TR_RTS();                                                      // 019974 rts
  }
  op_bset(Imm(6), Fld(1, obj::flags));                             // 019976 bset #6,39(a1)
  op_bset(Imm(7), Fld(1, obj::flags));                             // 01997C bset #7,39(a1)
  op_clr_w(Fld(1, armed_orbiter::orbit_angle));                    // 019982 clr.w 102(a1)
  enter_hold_a();                                                  // 019986-01998C
}

VXM_ROUTINE(0x019992, act_armed_orbiter_hold_a) {
  hold(1, 3, at::act_armed_orbiter_turn_fwd);  // 019992-0199AE
}

VXM_ROUTINE(0x0199B4, act_armed_orbiter_turn_fwd) {
  op_subq_w(1, Fld(1, obj::timer));                                // 0199B4 subq.w #1,80(a1)
  if (!br(CC_MI)) {                                                // 0199B8 bmi.s $0199C8
    op_addq_w(1, Fld(1, armed_orbiter::orbit_angle));              // 0199BA addq.w #1,102(a1)
    orbit_angle_to_d0();                                           // 0199BE-0199C2
    to_orbit_step();                                               // 0199C4 bra.w $019A06
    return;
  }
  op_move_w(Imm(HOLD_FRAMES), Fld(1, obj::timer));                 // 0199C8 move.w #128,80(a1)
  op_move_w(Imm(4), Fld(1, obj::state));                           // 0199CE move.w #4,2(a1)
  TR_TAIL(at::act_armed_orbiter_hold_b, 0);                        // falls into act_armed_orbiter_hold_b
}

VXM_ROUTINE(0x0199D4, act_armed_orbiter_hold_b) {
  hold(2, 5, at::act_armed_orbiter_turn_back);  // 0199D4-0199F0
}

VXM_ROUTINE(0x0199F6, act_armed_orbiter_turn_back) {
  op_subq_w(1, Fld(1, obj::timer));                                // 0199F6 subq.w #1,80(a1)
  if (br(CC_MI)) {                                                 // 0199FA bmi.s $019986
    enter_hold_a();
    return;
  }
  op_subq_w(1, Fld(1, armed_orbiter::orbit_angle));                // 0199FC subq.w #1,102(a1)
  orbit_angle_to_d0();                                             // 019A00-019A04
  orbit_step();                                                    // 019A06-019A20
}

VXM_ROUTINE(0x019A24, act_armed_orbiter_launch) {
  op_clr_w(AbsL(CORE + obj::events.offset));                       // 019A24 clr.w ($00FFD0A6).l
  TR_JSR_L(0x019A2A, at::act_armed_orbiter_step);                  // 019A2A jsr act_armed_orbiter_step
  op_lea(PcRel(rom::ARMED_ORBITER_PART_OFFSETS), 0);               // 019A30 lea $019B02(pc),a0
  op_moveq(PART_COUNT - 1, 0);                                     // 019A34 moveq #20,d0
  do {
    op_lea(AbsL(PARTS), 2);                                        // 019A36 lea ($00FFD100).l,a2
    op_adda_w(PostInc(0), 2);                                      // 019A3C adda.w (a0)+,a2
    op_move_w(Imm(2), Fld(2, obj::state));                         // 019A3E move.w #2,2(a2)
  } while (op_dbf(0));                                             // 019A44 dbf d0,$019A36
  op_move_w(Imm(0x0001), Fld(1, obj::events));                     // 019A48 move.w #$0001,38(a1)
  op_move_l(Imm(0x000A0000), Fld(1, obj::x_vel));                  // 019A4E move.l #$000A0000,14(a1)
  op_move_l(Imm(0xFFFC0000), Fld(1, obj::y_vel));                  // 019A56 move.l #$FFFC0000,18(a1)
  op_clr_b(Fld(1, obj::palette_override));                         // 019A5E clr.b 25(a1)
  op_move_w(Imm(0x0473), Dn(7));                                   // 019A62 move.w #$0473,d7
  TR_JSR_L(0x019A66, at::snd_request);                             // 019A66 jsr snd_request
  op_clr_w(Fld(1, obj::timer));                                    // 019A6C clr.w 80(a1)
  op_addq_w(1, Fld(1, obj::state));                                // 019A70 addq.w #1,2(a1)
  TR_RTS();                                                        // 019A74 rts
}

VXM_ROUTINE(0x019A76, act_armed_orbiter_fall) {
  op_not_b(AbsW(CORE + obj::hidden.offset));                       // 019A76 not.b ($D09C).w
  op_addq_w(1, Fld(1, obj::timer));                                // 019A7A addq.w #1,80(a1)
  op_cmpi_w(FALL_FRAMES, Fld(1, obj::timer));                      // 019A7E cmpi.w #180,80(a1)
  if (!br(CC_LT)) {                                                // 019A84 blt.s $019A9C
    op_lea(AbsW(CORE), 2);                                         // 019A86 lea ($D080).w,a2
    TR_JSR_L(0x019A8A, at::obj_clear_slot_a2);                     // 019A8A jsr obj_clear_slot_a2
    TR_JSR_L(0x019A90, at::obj_clear_slot_a1);                     // 019A90 jsr obj_clear_slot_a1
    TR_JMP_L(at::act_armed_orbiter_finish);                        // 019A96 jmp act_armed_orbiter_finish
  }
  op_tst_w(Fld(1, obj::y_vel));                                    // 019A9C tst.w 18(a1)
  if (!br(CC_MI)) {                                                // 019AA0 bmi.s $019AB2
    op_cmpi_w(BOUNCE_Y, Fld(1, obj::y));                           // 019AA2 cmpi.w #192,10(a1)
    if (!br(CC_LT)) op_move_l(Imm(0xFFFE0000), Fld(1, obj::y_vel));  // 019AA8 blt.s / 019AAA move.l #$FFFE0000,18(a1)
  }
  op_subi_l(0x00005000, Fld(1, obj::x_vel));                       // 019AB2 subi.l #$5000,14(a1)
  op_addi_l(0x00001800, Fld(1, obj::y_vel));                       // 019ABA addi.l #$1800,18(a1)
  TR_JSR_L(0x019AC2, at::act_armed_orbiter_step);                  // 019AC2 jsr act_armed_orbiter_step
  op_moveq(7, 0);                                                  // 019AC8 moveq #7,d0
  op_and_w(AbsW(ram::random_value), Dn(0));                        // 019ACA and.w ($B05E).w,d0
  if (!br(CC_NE)) TR_JMP_L(at::act_armed_orbiter_fall_extra);      // 019ACE bne.s $019AD6 / 019AD0 jmp act_armed_orbiter_fall_extra
  TR_RTS();                                                        // 019AD6 rts
}

VXM_ROUTINE(0x019B62, act_armed_orbiter_arms_spin) {
  op_move_w(Fld(1, armed_orbiter::arm_angle), Dn(0));              // 019B62 move.w 84(a1),d0
  op_addq_w(1, Dn(0));                                             // 019B66 addq.w #1,d0
  op_move_w(Dn(0), Fld(1, armed_orbiter::arm_angle));              // 019B68 move.w d0,84(a1)
  op_move_w(Fld(1, armed_orbiter::arm_curl), Dn(1));               // 019B6C move.w 86(a1),d1
  if (!arm_step(0x019B70)) return;                                 // 019B70 jsr act_armed_orbiter_arm_step
  tr_charge(tr_cyc_jmp(EA_ABSL));                                  // 019B76 jmp $019C40
  arms_place();
}

VXM_ROUTINE(0x019B7C, act_armed_orbiter_arms_curl_down) {
  op_addq_w(1, Fld(1, armed_orbiter::arm_angle));                  // 019B7C addq.w #1,84(a1)
  op_subq_w(1, Fld(1, armed_orbiter::arm_curl));                   // 019B80 subq.w #1,86(a1)
  op_move_w(Fld(1, armed_orbiter::arm_angle), Dn(0));              // 019B84 move.w 84(a1),d0
  op_move_w(Fld(1, armed_orbiter::arm_curl), Dn(1));               // 019B88 move.w 86(a1),d1
  op_cmpi_w(static_cast<uint16_t>(CURL_LOW), Dn(1));               // 019B8C cmpi.w #$FDFC,d1
  if (!br(CC_LE)) {                                                // 019B90 ble.s $019B9C
    if (!arm_step(0x019B92)) return;                               // 019B92 jsr act_armed_orbiter_arm_step
    bra();                                                         // 019B98 bra.w $019C40
    arms_place();
    return;
  }
  op_move_w(Imm(3), Fld(1, armed_orbiter::arms_phase));            // 019B9C move.w #3,82(a1)
  TR_TAIL(at::act_armed_orbiter_arms_hold_low, 0);                 // falls into act_armed_orbiter_arms_hold_low
}

VXM_ROUTINE(0x019BA2, act_armed_orbiter_arms_hold_low) {
  op_move_w(Fld(1, armed_orbiter::arm_angle), Dn(0));              // 019BA2 move.w 84(a1),d0
  op_addq_w(1, Dn(0));                                             // 019BA6 addq.w #1,d0
  op_move_w(Dn(0), Fld(1, armed_orbiter::arm_angle));              // 019BA8 move.w d0,84(a1)
  op_move_w(Imm(static_cast<uint16_t>(CURL_LOW)), Dn(1));          // 019BAC move.w #$FDFC,d1
  if (!arm_step(0x019BB0)) return;                                 // 019BB0 jsr act_armed_orbiter_arm_step
  tr_charge(tr_cyc_jmp(EA_ABSL));                                  // 019BB6 jmp $019C40
  arms_place();
}

VXM_ROUTINE(0x019BBC, act_armed_orbiter_arms_curl_up) {
  op_subq_w(1, Fld(1, armed_orbiter::arm_angle));                  // 019BBC subq.w #1,84(a1)
  op_addq_w(1, Fld(1, armed_orbiter::arm_curl));                   // 019BC0 addq.w #1,86(a1)
  op_move_w(Fld(1, armed_orbiter::arm_angle), Dn(0));              // 019BC4 move.w 84(a1),d0
  op_move_w(Fld(1, armed_orbiter::arm_curl), Dn(1));               // 019BC8 move.w 86(a1),d1
  op_cmpi_w(CURL_HIGH, Dn(1));                                     // 019BCC cmpi.w #4,d1
  if (!br(CC_GE)) {                                                // 019BD0 bge.s $019BDC
    if (!arm_step(0x019BD2)) return;                               // 019BD2 jsr act_armed_orbiter_arm_step
    bra();                                                         // 019BD8 bra.w $019C40
    arms_place();
    return;
  }
  op_move_w(Imm(4), Fld(1, armed_orbiter::arms_phase));            // 019BDC move.w #4,82(a1)
  TR_TAIL(at::act_armed_orbiter_arms_hold_high, 0);                // falls into act_armed_orbiter_arms_hold_high
}

VXM_ROUTINE(0x019BE2, act_armed_orbiter_arms_hold_high) {
  op_subq_w(1, Fld(1, armed_orbiter::arm_angle));                  // 019BE2 subq.w #1,84(a1)
  op_move_w(Fld(1, armed_orbiter::arm_angle), Dn(0));              // 019BE6 move.w 84(a1),d0
  op_moveq(CURL_HIGH, 1);                                          // 019BEA moveq #4,d1
  if (!arm_step(0x019BEC)) return;                                 // 019BEC jsr act_armed_orbiter_arm_step
  bra();                                                           // 019BF2 bra.w $019C40
  arms_place();
}
