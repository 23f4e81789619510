// Turn steppers that report through work bytes: the turning flags ($FF after
// a call that moved the counter, 0 once it is at its target; target in D1,
// step in D0) and the arrival flags (the opposite sense; target in D0, step
// in D1), two of the latter placing the part again at radius 4.
#include "game/actors/actors5/arm_work.h"

namespace {

// One copy of the turning-flag body on its flag byte (28 bytes). Equal: the
// flag is cleared and Z comes back set; otherwise the counter moves and the
// flag is set (N set, Z clear).
void turn_flagged(uint32_t flag) {
  op_cmp_b(Fld(1, obj::counter), Dn(1));                 // +00 cmp.b 96(a1),d1
  if (br(CC_EQ)) {                                       // +04 beq.s +14
    op_clr_b(AbsL(flag));                                // +14 clr.b (flag).l
    return;                                              // +1A rts
  }
  op_add_b(Dn(0), Fld(1, obj::counter));                 // +06 add.b d0,96(a1)
  op_move_b(Imm(0xFF), AbsL(flag));                      // +0A move.b #$FF,(flag).l
}                                                        // +12 rts

// One copy of the arrival-flag body without the placement (28 bytes): the
// flag is cleared before the step, so the step's flags come back.
void turn_until_arrived(uint32_t flag) {
  op_cmp_b(Fld(1, obj::counter), Dn(0));                 // +00 cmp.b 96(a1),d0
  if (br(CC_EQ)) {                                       // +04 beq.s +12
    op_move_b(Imm(0xFF), AbsL(flag));                    // +12 move.b #$FF,(flag).l
    return;                                              // +1A rts
  }
  op_clr_b(AbsL(flag));                                  // +06 clr.b (flag).l
  op_add_b(Dn(1), Fld(1, obj::counter));                 // +0C add.b d1,96(a1)
}                                                        // +10 rts

// The arrival-flag body that places afterwards, up to its radius load
// (28 bytes; the jump to the placement follows at +1C).
void turn_until_arrived_r4(uint32_t flag) {
  op_cmp_b(Fld(1, obj::counter), Dn(0));                 // +00 cmp.b 96(a1),d0
  if (br(CC_EQ)) {                                       // +04 beq.s +12
    op_move_b(Imm(0xFF), AbsL(flag));                    // +12 move.b #$FF,(flag).l
  } else {
    op_add_b(Dn(1), Fld(1, obj::counter));               // +06 add.b d1,96(a1)
    op_clr_b(AbsL(flag));                                // +0A clr.b (flag).l
    br(CC_T);                                            // +10 bra.s +1A
  }
  op_moveq(4, 3);                                        // +1A moveq #4,d3
}

}  // namespace

// ---- Turning flags ------------------------------------------------------------------

VXM_ROUTINE(0x026DC6, actor_turn_flagged_entry_026dc6) {
  arm_work::load_d0_d1_b(2, 0x00);                       // 026DC6
  TR_BRA(at::actor_turn_flagged_026dd8);                 // 026DCE bra.s $026DD8
}

VXM_ROUTINE(0x026DD0, actor_turn_flagged_entry_026dd0) {
  arm_work::load_d0_d1_b(0xFE, 0xA0);                    // 026DD0
  TR_TAIL(at::actor_turn_flagged_026dd8, 0);             // falls into $026DD8
}

VXM_ROUTINE(0x026DD8, actor_turn_flagged_026dd8) {
  turn_flagged(arm_work::TURNING + 2);                   // 026DD8
  TR_RTS();                                              // rts of the body
}

VXM_ROUTINE(0x026DF4, actor_turn_flagged_fixed_026df4) {
  arm_work::load_d0_d1_b(0xFE, 0x80);                    // 026DF4
  turn_flagged(arm_work::TURNING + 0);                   // 026DFC
  TR_RTS();                                              // rts of the body
}

VXM_ROUTINE(0x026E3A, actor_turn_flagged_entry_026e3a) {
  arm_work::load_d0_d1_b(0xFC, 0xE0);                    // 026E3A
  TR_BRA(at::actor_turn_flagged_026e4c);                 // 026E42 bra.s $026E4C
}

VXM_ROUTINE(0x026E44, actor_turn_flagged_entry_026e44) {
  arm_work::load_d0_d1_b(4, 0x00);                       // 026E44
  TR_TAIL(at::actor_turn_flagged_026e4c, 0);             // falls into $026E4C
}

VXM_ROUTINE(0x026E4C, actor_turn_flagged_026e4c) {
  turn_flagged(arm_work::TURNING + 2);                   // 026E4C
  TR_RTS();                                              // rts of the body
}

VXM_ROUTINE(0x026E68, actor_turn_flagged_fixed_026e68) {
  arm_work::load_d0_d1_b(4, 0xA0);                       // 026E68
  turn_flagged(arm_work::TURNING + 0);                   // 026E70
  TR_RTS();                                              // rts of the body
}

VXM_ROUTINE(0x026ECE, actor_turn_flagged_entry_026ece) {
  arm_work::load_d0_d1_b(0xFF, 0xB0);                    // 026ECE
  TR_BRA(at::actor_turn_flagged_026ee0);                 // 026ED6 bra.s $026EE0
}

VXM_ROUTINE(0x026ED8, actor_turn_flagged_entry_026ed8) {
  arm_work::load_d0_d1_b(1, 0xE0);                       // 026ED8
  TR_TAIL(at::actor_turn_flagged_026ee0, 0);             // falls into $026EE0
}

VXM_ROUTINE(0x026EE0, actor_turn_flagged_026ee0) {
  turn_flagged(arm_work::TURNING + 3);                   // 026EE0
  TR_RTS();                                              // rts of the body
}

VXM_ROUTINE(0x026EFC, actor_turn_flagged_fixed_026efc) {
  arm_work::load_d0_d1_b(1, 0xD0);                       // 026EFC
  turn_flagged(arm_work::TURNING + 1);                   // 026F04
  TR_RTS();                                              // rts of the body
}

VXM_ROUTINE(0x026F2A, actor_turn_flagged_entry_026f2a) {
  arm_work::load_d0_d1_b(0xFE, 0xA0);                    // 026F2A
  TR_BRA(at::actor_turn_flagged_026f3c);                 // 026F32 bra.s $026F3C
}

VXM_ROUTINE(0x026F34, actor_turn_flagged_entry_026f34) {
  arm_work::load_d0_d1_b(2, 0xB0);                       // 026F34
  TR_TAIL(at::actor_turn_flagged_026f3c, 0);             // falls into $026F3C
}

VXM_ROUTINE(0x026F3C, actor_turn_flagged_026f3c) {
  turn_flagged(arm_work::TURNING + 3);                   // 026F3C
  TR_RTS();                                              // rts of the body
}

VXM_ROUTINE(0x026F58, actor_turn_flagged_fixed_026f58) {
  arm_work::load_d0_d1_b(2, 0xE0);                       // 026F58
  turn_flagged(arm_work::TURNING + 1);                   // 026F60
  TR_RTS();                                              // rts of the body
}

// ---- Arrival flags ------------------------------------------------------------------

VXM_ROUTINE(0x027002, actor_turn_arrival_entry_027002) {
  arm_work::load_d0_d1_w(0x60, 0xFFF8);                        // 027002
  TR_BRA(at::actor_turn_until_arrived_027070);           // 02700A bra.s $027070
}

VXM_ROUTINE(0x02700C, actor_turn_arrival_entry_02700c) {
  arm_work::load_d0_d1_w(0x10, 0x10);                          // 02700C
  TR_BRA(at::actor_turn_until_arrived_027070);           // 027014 bra.s $027070
}

VXM_ROUTINE(0x027016, actor_turn_arrival_entry_027016) {
  arm_work::load_d0_d1_w(0xC0, 0xFFF8);                        // 027016
  TR_BRA(at::actor_turn_until_arrived_027070);           // 02701E bra.s $027070
}

VXM_ROUTINE(0x027070, actor_turn_until_arrived_027070) {
  turn_until_arrived(arm_work::ARRIVED + 2);             // 027070
  TR_RTS();                                              // rts of the body
}

VXM_ROUTINE(0x02709A, actor_turn_arrival_entry_02709a) {
  arm_work::load_d0_d1_w(0x00, 4);                             // 02709A
  TR_BRA(at::actor_turn_until_arrived_place_r4_0270c0);  // 0270A2 bra.s $0270C0
}

VXM_ROUTINE(0x0270A4, actor_turn_arrival_entry_0270a4) {
  arm_work::load_d0_d1_w(0xE0, 0xFFFC);                        // 0270A4
  TR_BRA(at::actor_turn_until_arrived_place_r4_0270c0);  // 0270AC bra.s $0270C0
}

VXM_ROUTINE(0x0270AE, actor_turn_arrival_entry_0270ae) {
  arm_work::load_d0_d1_w(0x20, 4);                             // 0270AE
  TR_BRA(at::actor_turn_until_arrived_place_r4_0270c0);  // 0270B6 bra.s $0270C0
}

VXM_ROUTINE(0x0270B8, actor_turn_arrival_entry_0270b8) {
  arm_work::load_d0_d1_w(0x00, 0xFFFC);                        // 0270B8
  TR_TAIL(at::actor_turn_until_arrived_place_r4_0270c0, 0);  // falls into $0270C0
}

VXM_ROUTINE(0x0270C0, actor_turn_until_arrived_place_r4_0270c0) {
  turn_until_arrived_r4(arm_work::ARRIVED + 3);          // 0270C0
  TR_BRA(at::actor_place_on_arm);                        // 0270DC bra.w actor_place_on_arm
}

VXM_ROUTINE(0x0270E0, actor_turn_arrival_entry_0270e0) {
  arm_work::load_d0_d1_w(0xC0, 0xFFFC);                        // 0270E0
  TR_BRA(at::actor_turn_until_arrived_027106);           // 0270E8 bra.s $027106
}

VXM_ROUTINE(0x0270EA, actor_turn_arrival_entry_0270ea) {
  arm_work::load_d0_d1_w(0x20, 8);                             // 0270EA
  TR_BRA(at::actor_turn_until_arrived_027106);           // 0270F2 bra.s $027106
}

VXM_ROUTINE(0x0270F4, actor_turn_arrival_entry_0270f4) {
  arm_work::load_d0_d1_w(0x60, 0xFFF0);                        // 0270F4
  TR_BRA(at::actor_turn_until_arrived_027106);           // 0270FC bra.s $027106
}

VXM_ROUTINE(0x0270FE, actor_turn_arrival_entry_0270fe) {
  arm_work::load_d0_d1_w(0xC0, 8);                             // 0270FE
  TR_TAIL(at::actor_turn_until_arrived_027106, 0);       // falls into $027106
}

VXM_ROUTINE(0x027106, actor_turn_until_arrived_027106) {
  turn_until_arrived(arm_work::ARRIVED + 0);             // 027106
  TR_RTS();                                              // rts of the body
}

VXM_ROUTINE(0x027122, actor_turn_arrival_entry_027122) {
  arm_work::load_d0_d1_w(0x80, 0xFFFC);                        // 027122
  TR_BRA(at::actor_turn_until_arrived_place_r4_027148);  // 02712A bra.s $027148
}

VXM_ROUTINE(0x02712C, actor_turn_arrival_entry_02712c) {
  arm_work::load_d0_d1_w(0xA0, 4);                             // 02712C
  TR_BRA(at::actor_turn_until_arrived_place_r4_027148);  // 027134 bra.s $027148
}

VXM_ROUTINE(0x027136, actor_turn_arrival_entry_027136) {
  arm_work::load_d0_d1_w(0x60, 0xFFFC);                        // 027136
  TR_BRA(at::actor_turn_until_arrived_place_r4_027148);  // 02713E bra.s $027148
}

VXM_ROUTINE(0x027140, actor_turn_arrival_entry_027140) {
  arm_work::load_d0_d1_w(0x80, 4);                             // 027140
  TR_TAIL(at::actor_turn_until_arrived_place_r4_027148, 0);  // falls into $027148
}

VXM_ROUTINE(0x027148, actor_turn_until_arrived_place_r4_027148) {
  turn_until_arrived_r4(arm_work::ARRIVED + 1);          // 027148
  TR_BRA(at::actor_place_on_arm);                        // 027164 bra.w actor_place_on_arm
}
