// Turn steppers of the jointed parts: each call moves a part's counter one
// step toward a target and stops it there, some entries placing the part
// again afterwards; and the linked turn that moves a part, its predecessor
// and a third object together.
#include "game/actors/actors5/arm_work.h"

// ---- Target in D0, step in D1 ---------------------------------------------------

VXM_ROUTINE(0x026C82, actor_turn_entry_026c82) {
  op_move_b(Imm(0x00), Dn(0));                           // 026C82 move.b #$00,d0
  TR_BRA(at::actor_turn_plus4);                          // 026C86 bra.w actor_turn_plus4
}

VXM_ROUTINE(0x026C8A, actor_turn_entry_026c8a) {
  op_move_b(Imm(0x40), Dn(0));                           // 026C8A move.b #$40,d0
  TR_BRA(at::actor_turn_plus4);                          // 026C8E bra.w actor_turn_plus4
}

VXM_ROUTINE(0x026C92, actor_turn_entry_026c92) {
  op_move_b(Imm(0x30), Dn(0));                           // 026C92 move.b #$30,d0
  TR_BSR_W(0x026C96, at::actor_turn_plus4);              // 026C96 bsr.w actor_turn_plus4
  TR_BRA(at::actor_place_on_arm_r2);                     // 026C9A bra.w actor_place_on_arm_r2
}

VXM_ROUTINE(0x026C9E, actor_turn_entry_026c9e) {
  op_move_b(Imm(0x40), Dn(0));                           // 026C9E move.b #$40,d0
  TR_BSR_W(0x026CA2, at::actor_turn_plus4);              // 026CA2 bsr.w actor_turn_plus4
  TR_BRA(at::actor_place_on_arm_r2);                     // 026CA6 bra.w actor_place_on_arm_r2
}

VXM_ROUTINE(0x026CAA, actor_turn_entry_026caa) {
  op_move_b(Imm(0x80), Dn(0));                           // 026CAA move.b #$80,d0
  TR_BRA(at::actor_turn_minus4);                         // 026CAE bra.w actor_turn_minus4
}

VXM_ROUTINE(0x026CB2, actor_turn_entry_026cb2) {
  op_move_b(Imm(0x40), Dn(0));                           // 026CB2 move.b #$40,d0
  TR_BRA(at::actor_turn_minus4);                         // 026CB6 bra.w actor_turn_minus4
}

VXM_ROUTINE(0x026CBA, actor_turn_entry_026cba) {
  op_move_b(Imm(0x50), Dn(0));                           // 026CBA move.b #$50,d0
  TR_BSR_W(0x026CBE, at::actor_turn_minus4);             // 026CBE bsr.w actor_turn_minus4
  TR_BRA(at::actor_place_on_arm_r2);                     // 026CC2 bra.w actor_place_on_arm_r2
}

VXM_ROUTINE(0x026CC6, actor_turn_entry_026cc6) {
  op_move_b(Imm(0x40), Dn(0));                           // 026CC6 move.b #$40,d0
  TR_BSR_W(0x026CCA, at::actor_turn_minus4);             // 026CCA bsr.w actor_turn_minus4
  TR_BRA(at::actor_place_on_arm_r2);                     // 026CCE bra.w actor_place_on_arm_r2
}

VXM_ROUTINE(0x026CF4, actor_turn_plus4) {
  op_move_b(Imm(4), Dn(1));                              // 026CF4 move.b #4,d1
  TR_BRA(at::actor_turn_toward);                         // 026CF8 bra.s actor_turn_toward
}

VXM_ROUTINE(0x026CFA, actor_turn_minus4) {
  op_move_b(Imm(0xFC), Dn(1));                           // 026CFA move.b #$FC,d1
  TR_TAIL(at::actor_turn_toward, 0);                     // falls into actor_turn_toward
}

// At the target the comparison's flags come back (Z set); after a step those
// of the addition.
VXM_ROUTINE(0x026CFE, actor_turn_toward) {
  op_cmp_b(Fld(1, obj::counter), Dn(0));                 // 026CFE cmp.b 96(a1),d0
  if (br(CC_EQ)) TR_RTS();                               // 026D02 beq.s $026D08
  op_add_b(Dn(1), Fld(1, obj::counter));                 // 026D04 add.b d1,96(a1)
  TR_RTS();                                              // 026D08 rts
}

VXM_ROUTINE(0x026D8E, actor_turn_entry_026d8e) {
  TR_BSR_S(0x026D8E, at::actor_turn_entry_026d94);       // 026D8E bsr.s $026D94
  TR_BRA(at::actor_place_on_arm);                        // 026D90 bra.w actor_place_on_arm
}

VXM_ROUTINE(0x026D94, actor_turn_entry_026d94) {
  arm_work::load_d0_d1_b(0xC0, 4);                       // 026D94
  TR_BRA(at::actor_turn_toward);                         // 026D9C bra.w actor_turn_toward
}

VXM_ROUTINE(0x026DA0, actor_turn_entry_026da0) {
  TR_BSR_S(0x026DA0, at::actor_turn_entry_026da6);       // 026DA0 bsr.s $026DA6
  TR_BRA(at::actor_place_on_arm);                        // 026DA2 bra.w actor_place_on_arm
}

VXM_ROUTINE(0x026DA6, actor_turn_entry_026da6) {
  arm_work::load_d0_d1_b(0xC0, 0xFC);                    // 026DA6
  TR_BRA(at::actor_turn_toward);                         // 026DAE bra.w actor_turn_toward
}

VXM_ROUTINE(0x02702A, actor_turn_entry_02702a) {
  arm_work::load_d0_d1_w(0xC0, 4);                       // 02702A
  TR_BRA(at::actor_turn_toward_2);                       // 027032 bra.s actor_turn_toward_2
}

VXM_ROUTINE(0x027034, actor_turn_entry_027034) {
  arm_work::load_d0_d1_w(0x80, 0xFFF8);                  // 027034
  TR_BRA(at::actor_turn_toward_2);                       // 02703C bra.s actor_turn_toward_2
}

VXM_ROUTINE(0x02703E, actor_turn_entry_02703e) {
  arm_work::load_d0_d1_w(0x00, 8);                       // 02703E
  TR_BRA(at::actor_turn_toward_2);                       // 027046 bra.s actor_turn_toward_2
}

VXM_ROUTINE(0x027048, actor_turn_entry_027048) {
  arm_work::load_d0_d1_w(0x10, 0x10);                    // 027048
  TR_BRA(at::actor_turn_toward_2);                       // 027050 bra.s actor_turn_toward_2
}

VXM_ROUTINE(0x027052, actor_turn_entry_027052) {
  arm_work::load_d0_d1_w(0x70, 0xFFF0);                  // 027052
  TR_BRA(at::actor_turn_toward_2);                       // 02705A bra.s actor_turn_toward_2
}

VXM_ROUTINE(0x02705C, actor_turn_entry_02705c) {
  arm_work::load_d0_d1_w(0xC0, 0xFFF8);                  // 02705C
  TR_BRA(at::actor_turn_toward_2);                       // 027064 bra.s actor_turn_toward_2
}

VXM_ROUTINE(0x027066, actor_turn_entry_027066) {
  arm_work::load_d0_d1_w(0xC0, 8);                       // 027066
  TR_BRA(at::actor_turn_toward_2);                       // 02706E bra.s actor_turn_toward_2
}

// A second copy of actor_turn_toward.
VXM_ROUTINE(0x02708C, actor_turn_toward_2) {
  op_cmp_b(Fld(1, obj::counter), Dn(0));                 // 02708C cmp.b 96(a1),d0
  if (!br(CC_NE)) TR_RTS();                              // 027090 bne.s $027094 / 027092 rts
  op_add_b(Dn(1), Fld(1, obj::counter));                 // 027094 add.b d1,96(a1)
  TR_RTS();                                              // 027098 rts
}

// ---- Target in D1, step in D0 ---------------------------------------------------

VXM_ROUTINE(0x026E96, actor_turn_entry_026e96) {
  arm_work::load_d0_d1_b(8, 0xE0);                       // 026E96
  TR_BRA(at::actor_turn_toward_place_r4_026ebc);         // 026E9E bra.s $026EBC
}

VXM_ROUTINE(0x026EA0, actor_turn_entry_026ea0) {
  arm_work::load_d0_d1_b(0xF8, 0xA0);                    // 026EA0
  TR_BRA(at::actor_turn_toward_place_r4_026ebc);         // 026EA8 bra.s $026EBC
}

VXM_ROUTINE(0x026EAA, actor_turn_entry_026eaa) {
  arm_work::load_d0_d1_b(0xF8, 0xA0);                    // 026EAA
  TR_BRA(at::actor_turn_toward_place_r4_026ebc);         // 026EB2 bra.s $026EBC
}

namespace {

// The turn with the registers swapped, then the placement at radius 4 whether
// or not the counter moved; both copies are the same 16 bytes.
void turn_swapped_place_r4() {
  op_cmp_b(Fld(1, obj::counter), Dn(1));                 // +00 cmp.b 96(a1),d1
  if (!br(CC_EQ)) {                                      // +04 beq.s +0A
    op_add_b(Dn(0), Fld(1, obj::counter));               // +06 add.b d0,96(a1)
  }
  op_moveq(4, 3);                                        // +0A moveq #4,d3
}

}  // namespace

VXM_ROUTINE(0x026EBC, actor_turn_toward_place_r4_026ebc) {
  turn_swapped_place_r4();                               // 026EBC
  TR_BRA(at::actor_place_on_arm);                        // 026EC8 bra.w actor_place_on_arm
}

VXM_ROUTINE(0x026F8C, actor_turn_entry_026f8c) {
  arm_work::load_d1_d0_w(0x80, 0xFFFE);                  // 026F8C
  TR_BRA(at::actor_turn_toward_place_r4_026fdc);         // 026F94 bra.s $026FDC
}

VXM_ROUTINE(0x026FC8, actor_turn_entry_026fc8) {
  arm_work::load_d1_d0_w(0xE0, 1);                       // 026FC8
  TR_BRA(at::actor_turn_toward_swapped);                 // 026FD0 bra.s actor_turn_toward_swapped
}

VXM_ROUTINE(0x026FD2, actor_turn_entry_026fd2) {
  arm_work::load_d1_d0_w(0xA0, 0xFFFF);                  // 026FD2
  TR_BRA(at::actor_turn_toward_swapped);                 // 026FDA bra.s actor_turn_toward_swapped
}

VXM_ROUTINE(0x026FDC, actor_turn_toward_place_r4_026fdc) {
  turn_swapped_place_r4();                               // 026FDC
  TR_BRA(at::actor_place_on_arm);                        // 026FE8 bra.w actor_place_on_arm
}

VXM_ROUTINE(0x026FEC, actor_turn_toward_swapped) {
  op_cmp_b(Fld(1, obj::counter), Dn(1));                 // 026FEC cmp.b 96(a1),d1
  if (br(CC_EQ)) TR_RTS();                               // 026FF0 beq.s $026FF6
  op_add_b(Dn(0), Fld(1, obj::counter));                 // 026FF2 add.b d0,96(a1)
  TR_RTS();                                              // 026FF6 rts
}

// ---- Linked turn of three objects ---------------------------------------------------

// Turns the part (A1), its predecessor (A2) and the object in A3 by one step
// until the part's counter meets the target; Z answers arrival.
VXM_ROUTINE(0x026D12, actor_turn_three_linked) {
  op_cmp_b(Fld(1, obj::counter), Dn(0));                 // 026D12 cmp.b 96(a1),d0
  if (!br(CC_EQ)) {                                      // 026D16 beq.s $026D24
    op_add_b(Dn(1), Fld(1, obj::counter));               // 026D18 add.b d1,96(a1)
    op_add_b(Dn(1), Fld(2, obj::counter));               // 026D1C add.b d1,96(a2)
    op_add_b(Dn(1), Fld(3, obj::counter));               // 026D20 add.b d1,96(a3)
  }
  op_cmp_b(Fld(1, obj::counter), Dn(0));                 // 026D24 cmp.b 96(a1),d0
  TR_RTS();                                              // 026D28 rts
}

VXM_ROUTINE(0x026D0A, actor_turn_three_entry_026d0a) {
  arm_work::load_d0_d1_b(0xF0, 2);                       // 026D0A
  TR_TAIL(at::actor_turn_three_linked, 0);               // falls into actor_turn_three_linked
}

VXM_ROUTINE(0x026D36, actor_turn_three_entry_026d36) {
  arm_work::load_d0_d1_b(0xC0, 0xF8);                    // 026D36
  TR_BRA(at::actor_turn_three_linked);                   // 026D3E bra.w actor_turn_three_linked
}

VXM_ROUTINE(0x026D42, actor_turn_three_entry_026d42) {
  arm_work::load_d0_d1_b(0x90, 0xFE);                    // 026D42
  TR_BRA(at::actor_turn_three_linked);                   // 026D4A bra.w actor_turn_three_linked
}

VXM_ROUTINE(0x026D4E, actor_turn_three_entry_026d4e) {
  arm_work::load_d0_d1_b(0xC0, 8);                       // 026D4E
  TR_BRA(at::actor_turn_three_linked);                   // 026D56 bra.w actor_turn_three_linked
}
