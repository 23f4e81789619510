// Placement of a jointed part at the end of an arm that starts at its
// predecessor (A2) and points along the predecessor's counter, 256 steps per
// turn; the radius entries, the empty steps and the two steps that end a part.
#include "game/actors/actors5/arm_work.h"

// Radius as a shift count: the offsets are the widened table bytes shifted
// right logically by D3 (modulo 64).
VXM_ROUTINE(0x026BF8, actor_place_on_arm_shifted) {
  op_move_b(Fld(2, obj::counter), Dn(7));                // 026BF8 move.b 96(a2),d7
  TR_JSR_L(0x026BFC, at::math_wave_cos);                 // 026BFC jsr math_wave_cos
  TR_JSR_L(0x026C02, at::actor_sign_extend_d7);          // 026C02 jsr actor_sign_extend_d7
  op_lsr_l_r(3, 7);                                      // 026C08 lsr.l d3,d7
  op_move_w(Fld(2, obj::x), Dn(2));                      // 026C0A move.w 6(a2),d2
  op_add_w(Dn(7), Dn(2));                                // 026C0E add.w d7,d2
  op_move_w(Dn(2), Fld(1, obj::x));                      // 026C10 move.w d2,6(a1)
  op_move_b(Fld(2, obj::counter), Dn(7));                // 026C14 move.b 96(a2),d7
  TR_JSR_L(0x026C18, at::math_wave);                     // 026C18 jsr math_wave
  op_neg_b(Dn(7));                                       // 026C1E neg.b d7
  TR_JSR_L(0x026C20, at::actor_sign_extend_d7);          // 026C20 jsr actor_sign_extend_d7
  op_lsr_l_r(3, 7);                                      // 026C26 lsr.l d3,d7
  op_move_w(Fld(2, obj::y), Dn(2));                      // 026C28 move.w 10(a2),d2
  op_add_w(Dn(7), Dn(2));                                // 026C2C add.w d7,d2
  op_move_w(Dn(2), Fld(1, obj::y));                      // 026C2E move.w d2,10(a1)
  TR_RTS();                                              // 026C32 rts
}

VXM_ROUTINE(0x026C34, actor_place_on_arm_r2) {
  op_moveq(2, 3);                                        // 026C34 moveq #2,d3
  TR_TAIL(at::actor_place_on_arm, 0);                    // falls into actor_place_on_arm
}

// Radius in sixteenths: offset = floor(table byte x D3.w / 16), low word.
VXM_ROUTINE(0x026C36, actor_place_on_arm) {
  op_move_b(Fld(2, obj::counter), Dn(7));                // 026C36 move.b 96(a2),d7
  TR_JSR_L(0x026C3A, at::math_wave_cos);                 // 026C3A jsr math_wave_cos
  op_ext_w(7);                                           // 026C40 ext.w d7
  op_muls(Dn(3), 7);                                     // 026C42 muls.w d3,d7
  op_lsr_l(4, 7);                                        // 026C44 lsr.l #4,d7
  op_move_w(Fld(2, obj::x), Dn(2));                      // 026C46 move.w 6(a2),d2
  op_add_w(Dn(7), Dn(2));                                // 026C4A add.w d7,d2
  op_move_w(Dn(2), Fld(1, obj::x));                      // 026C4C move.w d2,6(a1)
  op_move_b(Fld(2, obj::counter), Dn(7));                // 026C50 move.b 96(a2),d7
  TR_JSR_L(0x026C54, at::math_wave);                     // 026C54 jsr math_wave
  op_ext_w(7);                                           // 026C5A ext.w d7
  op_neg_w(Dn(7));                                       // 026C5C neg.w d7
  op_muls(Dn(3), 7);                                     // 026C5E muls.w d3,d7
  op_lsr_l(4, 7);                                        // 026C60 lsr.l #4,d7
  op_move_w(Fld(2, obj::y), Dn(2));                      // 026C62 move.w 10(a2),d2
  op_add_w(Dn(7), Dn(2));                                // 026C66 add.w d7,d2
  op_move_w(Dn(2), Fld(1, obj::y));                      // 026C68 move.w d2,10(a1)
  TR_RTS();                                              // 026C6C rts
}

VXM_ROUTINE(0x026D5A, actor_step_idle) {
  TR_RTS();                                              // 026D5A rts
}

VXM_ROUTINE(0x026D5C, actor_place_on_arm_r2_026d5c) {
  op_moveq(2, 3);                                        // 026D5C moveq #2,d3
  TR_BRA(at::actor_place_on_arm);                        // 026D5E bra.w actor_place_on_arm
}

VXM_ROUTINE(0x026F86, actor_place_on_arm_r4) {
  op_moveq(4, 3);                                        // 026F86 moveq #4,d3
  TR_BRA(at::actor_place_on_arm);                        // 026F88 bra.w actor_place_on_arm
}

VXM_ROUTINE(0x027168, actor_step_idle_027168) {
  TR_RTS();                                              // 027168 rts
}

VXM_ROUTINE(0x02716A, actor_place_on_arm_r4_02716a) {
  op_moveq(4, 3);                                        // 02716A moveq #4,d3
  TR_BRA(at::actor_place_on_arm);                        // 02716C bra.w actor_place_on_arm
}

// Ends the part and clears the first 20 bytes of the work area.
VXM_ROUTINE(0x027170, actor_free_clear_work_2800) {
  op_move_w(Imm(arm_work::AREA_LONGS), Dn(0));           // 027170 move.w #4,d0
  op_lea(AbsL(arm_work::AREA), 2);                       // 027174 lea ($FF2800).l,a2
  do {
    op_clr_l(PostInc(2));                                // 02717A clr.l (a2)+
  } while (op_dbf(0));                                   // 02717C dbf d0,$02717A
  TR_JMP_L(at::obj_clear_slot_a1);                       // 027180 jmp obj_clear_slot_a1
}

VXM_ROUTINE(0x027186, actor_free_set_work_2802) {
  op_move_w(Imm(1), AbsL(arm_work::TOUCH_A));            // 027186 move.w #1,($FF2802).l
  TR_JMP_L(at::obj_clear_slot_a1);                       // 02718E jmp obj_clear_slot_a1
}
