// Debris, puffs and sparks: short-lived effects that end through
// actor_release_slot.
#include "actors1_common.h"

namespace {
constexpr uint16_t PUFF_TYPE = 55;

// Both sparks: flung up and left at 2.0 per axis.
void spark_setup() {
  op_bset(Imm(0), Fld(1, obj::flags));                             // +00 bset #0,39(a1)
  op_move_l(Imm(0xFFFE0000), Fld(1, obj::x_vel));                  // +06 move.l #$FFFE0000,14(a1)
  op_move_l(Imm(0xFFFE0000), Fld(1, obj::y_vel));                  // +0E move.l #$FFFE0000,18(a1)
  op_move_l(Imm(rom::SPARK_ANIMATION), Fld(1, obj::anim_script));  // +16 move.l #$013F92,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                               // +1E clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                               // +22 clr.w 32(a1)
}

// Both sparks speed up by 0.5 per run in each axis.
void spark_decay() {
  op_subi_l(0x8000, Fld(1, obj::x_vel));                           // +00 subi.l #$8000,14(a1)
  op_subi_l(0x8000, Fld(1, obj::y_vel));                           // +08 subi.l #$8000,18(a1)
}
}  // namespace

// Only the integer words of the velocity are written: the fractions stay.
VXM_ROUTINE(0x013D44, actor_debris_emitter) {
  op_tst_w(Fld(1, obj::state));                                   // 013D44 tst.w 2(a1)
  if (!br(CC_NE)) {                                               // 013D48 bne.s $013D8E
    op_clr_w(Fld(1, obj::events));                                // 013D4A clr.w 38(a1)
    op_bset(Imm(0), Fld(1, obj::flags));                          // 013D4E bset #0,39(a1)
    op_move_w(AbsW(ram::random_value), Dn(0));                    // 013D54 move.w ($B05E).w,d0
    op_move_w(Dn(0), Dn(1));                                      // 013D58 move.w d0,d1
    op_andi_w(0xF, Dn(0));                                        // 013D5A andi.w #$F,d0
    op_neg_w(Dn(0));                                              // 013D5E neg.w d0
    op_move_w(Dn(0), Fld(1, obj::x_vel));                         // 013D60 move.w d0,14(a1)
    op_ror_w(3, 1);                                               // 013D64 ror.w #3,d1
    op_andi_w(0xF, Dn(1));                                        // 013D66 andi.w #$F,d1
    op_subq_w(8, Dn(1));                                          // 013D6A subq.w #8,d1
    op_move_w(Dn(1), Fld(1, obj::y_vel));                         // 013D6C move.w d1,18(a1)
    op_move_b(Imm(1), Fld(1, obj::hidden));                       // 013D70 move.b #1,28(a1)
    op_clr_l(Fld(1, obj::anim_script));                           // 013D76 clr.l 34(a1)
    op_clr_w(Fld(1, obj::anim_timer));                            // 013D7A clr.w 30(a1)
    op_clr_w(Fld(1, obj::anim_delay));                            // 013D7E clr.w 32(a1)
    op_move_w(Imm(20), Fld(1, obj::timer));                       // 013D82 move.w #20,80(a1)
    op_move_w(Imm(1), Fld(1, obj::state));                        // 013D88 move.w #1,2(a1)
  }
  op_subq_w(1, Fld(1, obj::timer));                               // 013D8E subq.w #1,80(a1)
  if (br(CC_MI)) TR_TAIL(at::actor_release_slot, 0);              // 013D92 bmi.w actor_release_slot
  op_move_w(AbsW(ram::frame_counter), Dn(0));                     // 013D96 move.w ($B000).w,d0
  op_andi_w(3, Dn(0));                                            // 013D9A andi.w #3,d0
  if (!br(CC_NE)) {                                               // 013D9E bne.s $013DC4
    op_moveq(15, 0);                                              // 013DA0 moveq #15,d0
    op_lea(AbsW(slot::address(63)), 2);                           // 013DA2 lea ($DF80).w,a2
    TR_JSR_L(0x013DA6, at::obj_find_free_slot_down);              // 013DA6 jsr obj_find_free_slot_down
    if (!br(CC_CS)) {                                             // 013DAC bcs.s $013DC4
      TR_JSR_L(0x013DAE, at::obj_clear_slot_a2);                  // 013DAE jsr obj_clear_slot_a2
      op_move_w(Imm(PUFF_TYPE), Ind(2));                          // 013DB4 move.w #55,(a2)
      op_move_w(Fld(1, obj::x), Fld(2, obj::x));                  // 013DB8 move.w 6(a1),6(a2)
      op_move_w(Fld(1, obj::y), Fld(2, obj::y));                  // 013DBE move.w 10(a1),10(a2)
    }
  }
  op_addi_l(0x6000, Fld(1, obj::y_vel));                          // 013DC4 addi.l #$6000,18(a1)
  TR_RTS();                                                       // 013DCC rts
}

VXM_ROUTINE(0x013DDC, actor_rising_puff) {
  op_tst_w(Fld(1, obj::state));                                   // 013DDC tst.w 2(a1)
  if (!br(CC_NE)) {                                               // 013DE0 bne.s $013E1A
    op_move_w(Imm(PUFF_TYPE), Ind(1));                            // 013DE2 move.w #55,(a1)
    op_clr_w(Fld(1, obj::events));                                // 013DE6 clr.w 38(a1)
    op_bset(Imm(0), Fld(1, obj::flags));                          // 013DEA bset #0,39(a1)
    op_move_b(Imm(0xFF), Fld(1, obj::priority));                  // 013DF0 move.b #$FF,24(a1)
    op_move_l(Imm(rom::RISING_PUFF_ANIMATION), Fld(1, obj::anim_script));  // 013DF6 move.l #$013E2C,34(a1)
    op_clr_w(Fld(1, obj::anim_timer));                            // 013DFE clr.w 30(a1)
    op_clr_w(Fld(1, obj::anim_delay));                            // 013E02 clr.w 32(a1)
    op_clr_l(Fld(1, obj::x_vel));                                 // 013E06 clr.l 14(a1)
    op_clr_l(Fld(1, obj::y_vel));                                 // 013E0A clr.l 18(a1)
    op_move_w(Imm(16), Fld(1, obj::timer));                       // 013E0E move.w #16,80(a1)
    op_move_w(Imm(1), Fld(1, obj::state));                        // 013E14 move.w #1,2(a1)
  }
  op_subq_w(1, Fld(1, obj::timer));                               // 013E1A subq.w #1,80(a1)
  if (br(CC_MI)) TR_TAIL(at::actor_release_slot, 0);              // 013E1E bmi.w actor_release_slot
  op_subi_l(0x4000, Fld(1, obj::y_vel));                          // 013E22 subi.l #$4000,18(a1)
  TR_RTS();                                                       // 013E2A rts
}

// On its third run the spark copies itself into one of slots 23-16; the copy
// (state 2) flies on for 17 runs, the spark itself ends on its next run.
VXM_ROUTINE(0x013EC2, actor_spark_splitting) {
  op_move_w(Fld(1, obj::state), Dn(0));                           // 013EC2 move.w 2(a1),d0
  if (br(CC_EQ)) goto setup;                                      // 013EC6 beq.s $013EDA
  op_cmpi_w(1, Dn(0));                                            // 013EC8 cmpi.w #1,d0
  if (br(CC_EQ)) goto running;                                    // 013ECC beq.s $013F0C
  op_cmpi_w(2, Dn(0));                                            // 013ECE cmpi.w #2,d0
  if (br(CC_EQ)) goto copy;                                       // 013ED2 beq.w $013F58
  TR_BRA(at::actor_release_slot);                                 // 013ED6 bra.w actor_release_slot
setup:
  spark_setup();                                                  // 013EDA-013EFF
  op_move_w(Imm(2), Fld(1, obj::timer));                          // 013F00 move.w #2,80(a1)
  op_move_w(Imm(1), Fld(1, obj::state));                          // 013F06 move.w #1,2(a1)
running:
  op_subq_w(1, Fld(1, obj::timer));                               // 013F0C subq.w #1,80(a1)
  if (br(CC_PL)) goto decay;                                      // 013F10 bpl.s $013F46
  TR_JSR_L(0x013F12, at::obj_find_free_slot_low);                 // 013F12 jsr obj_find_free_slot_low
  if (br(CC_CS)) TR_TAIL(at::actor_release_slot, 0);              // 013F18 bcs.w actor_release_slot
  op_movea_l(An(1), 0);                                           // 013F1C movea.l a1,a0
  op_movea_l(An(2), 3);                                           // 013F1E movea.l a2,a3
  op_moveq(31, 0);                                                // 013F20 moveq #31,d0
  do {
    op_move_l(PostInc(0), PostInc(3));                            // 013F22 move.l (a0)+,(a3)+
  } while (op_dbf(0));                                            // 013F24 dbf d0,$013F22
  op_move_w(Imm(16), Fld(2, obj::timer));                         // 013F28 move.w #16,80(a2)
  op_addq_w(1, Fld(2, obj::state));                               // 013F2E addq.w #1,2(a2)
  op_subi_l(0x4000, Fld(2, obj::x_vel));                          // 013F32 subi.l #$4000,14(a2)
  op_subi_l(0x4000, Fld(2, obj::y_vel));                          // 013F3A subi.l #$4000,18(a2)
  op_addq_w(2, Fld(1, obj::state));                               // 013F42 addq.w #2,2(a1)
decay:
  spark_decay();                                                  // 013F46-013F55
  TR_RTS();                                                       // 013F56 rts
copy:
  op_subq_w(1, Fld(1, obj::timer));                               // 013F58 subq.w #1,80(a1)
  if (br(CC_MI)) TR_TAIL(at::actor_release_slot, 0);              // 013F5C bmi.s actor_release_slot
  bra();                                                          // 013F5E bra.s $013F46
  goto decay;
}

VXM_ROUTINE(0x013FB2, actor_spark) {
  op_cmpi_w(1, Fld(1, obj::state));                               // 013FB2 cmpi.w #1,2(a1)
  if (!br(CC_EQ)) {                                               // 013FB8 beq.s $013FEA
    spark_setup();                                                // 013FBA-013FDF
    op_move_w(Imm(19), Fld(1, obj::timer));                       // 013FE0 move.w #19,80(a1)
    op_addq_w(1, Fld(1, obj::state));                             // 013FE6 addq.w #1,2(a1)
  }
  op_subq_w(1, Fld(1, obj::timer));                               // 013FEA subq.w #1,80(a1)
  if (br(CC_MI)) TR_TAIL(at::actor_release_slot, 0);              // 013FEE bmi.w actor_release_slot
  spark_decay();                                                  // 013FF2-014001
  TR_RTS();                                                       // 014002 rts
}
