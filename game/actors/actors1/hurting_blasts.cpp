// Short-lived blasts that hurt the player: one rises and speeds up, one
// speeds up to the upper left and stops hurting halfway, and scattered ones
// fall back under gravity. Each frees its slot by its own timer.
#include "actors1_common.h"

// Thrown at a random angle: x velocity from the top four bits of the random
// value, upward speed from bits 10-13.
VXM_ROUTINE(0x015D70, actor_scatter_blast) {
  op_tst_w(Fld(1, obj::state));                                   // 015D70 tst.w 2(a1)
  if (!br(CC_NE)) {                                               // 015D74 bne.s $015DA8
    TR_JSR_L(0x015D76, at::actor_rising_blast_launch);            // 015D76 jsr $015E64
    op_move_l(Imm(rom::SCATTER_BLAST_ANIMATION), Fld(1, obj::anim_script));  // 015D7C move.l #$015DCC,34(a1)
    op_move_w(AbsW(ram::random_value), Dn(0));                    // 015D84 move.w ($B05E).w,d0
    op_move_w(Dn(0), Dn(1));                                      // 015D88 move.w d0,d1
    op_andi_w(0xF000, Dn(0));                                     // 015D8A andi.w #$F000,d0
    op_ext_l(0);                                                  // 015D8E ext.l d0
    op_asl_l(3, 0);                                               // 015D90 asl.l #3,d0
    op_move_l(Dn(0), Fld(1, obj::x_vel));                         // 015D92 move.l d0,14(a1)
    op_lsl_w(2, 1);                                               // 015D96 lsl.w #2,d1
    op_andi_l(0xF000, Dn(1));                                     // 015D98 andi.l #$F000,d1
    op_lsl_l(3, 1);                                               // 015D9E lsl.l #3,d1
    op_neg_l(Dn(1));                                              // 015DA0 neg.l d1
    op_move_l(Dn(1), Fld(1, obj::y_vel));                         // 015DA2 move.l d1,18(a1)
    TR_RTS();                                                     // 015DA6 rts
  }
  op_addq_w(1, Fld(1, obj::timer));                               // 015DA8 addq.w #1,80(a1)
  op_cmpi_w(32, Fld(1, obj::timer));                              // 015DAC cmpi.w #32,80(a1)
  if (br(CC_GE)) TR_JMP_L(at::obj_clear_slot_a1);                 // 015DB2 bge.s $015DBE / jmp obj_clear_slot_a1
  op_addi_l(0x4000, Fld(1, obj::y_vel));                          // 015DB4 addi.l #$4000,18(a1)
  TR_RTS();                                                       // 015DBC rts
}

VXM_ROUTINE(0x015DEE, actor_slanted_blast) {
  op_move_w(Fld(1, obj::state), Dn(0));                           // 015DEE move.w 2(a1),d0
  if (!br(CC_NE)) {                                               // 015DF2 bne.s $015DFE
    TR_BSR_W(0x015DF4, at::actor_blast_init);                     // 015DF4 bsr.w actor_blast_init
    op_clr_l(Fld(1, obj::y_vel));                                 // 015DF8 clr.l 18(a1)
    TR_RTS();                                                     // 015DFC rts
  }
  op_subq_w(1, Dn(0));                                            // 015DFE subq.w #1,d0
  if (!br(CC_NE)) {                                               // 015E00 bne.s $015E1E
    op_addq_w(1, Fld(1, obj::timer));                             // 015E02 addq.w #1,80(a1)
    TR_BSR_S(0x015E06, at::actor_slanted_blast_accel);            // 015E06 bsr.s actor_slanted_blast_accel
    op_cmpi_w(6, Fld(1, obj::timer));                             // 015E08 cmpi.w #6,80(a1)
    if (br(CC_LE)) TR_RTS();                                      // 015E0E ble.s $015E1C
    op_bclr(Imm(4), Fld(1, obj::flags));                          // 015E10 bclr #4,39(a1)
    op_move_w(Imm(2), Fld(1, obj::state));                        // 015E16 move.w #2,2(a1)
    TR_RTS();                                                     // 015E1C rts
  }
  op_addq_w(1, Fld(1, obj::timer));                               // 015E1E addq.w #1,80(a1)
  op_cmpi_w(14, Fld(1, obj::timer));                              // 015E22 cmpi.w #14,80(a1)
  if (br(CC_GE)) TR_JMP_L(at::obj_clear_slot_a1);                 // 015E28 bge.s $015E2C / jmp obj_clear_slot_a1
  TR_BRA(at::actor_slanted_blast_accel);                          // 015E2A bra.s actor_slanted_blast_accel
}

VXM_ROUTINE(0x015E4A, actor_slanted_blast_accel) {
  op_subi_l(0x00010000, Fld(1, obj::x_vel));                      // 015E4A subi.l #$10000,14(a1)
  op_subi_l(0x8000, Fld(1, obj::y_vel));                          // 015E52 subi.l #$8000,18(a1)
  TR_RTS();                                                       // 015E5A rts
}

VXM_ROUTINE(0x015E5C, actor_rising_blast) {
  op_tst_w(Fld(1, obj::state));                                   // 015E5C tst.w 2(a1)
  if (br(CC_NE)) TR_TAIL(at::actor_rising_blast_step, 0);         // 015E60 bne.w actor_rising_blast_step
  op_move_l(Imm(0xFFF00000), Fld(1, obj::y_vel));                 // 015E64 move.l #$FFF00000,18(a1)
  TR_TAIL(at::actor_blast_init, 0);                               // falls into $015E6C
}

VXM_ROUTINE(0x015E6C, actor_blast_init) {
  op_clr_w(Fld(1, obj::events));                                  // 015E6C clr.w 38(a1)
  op_ori_b(0x11, Fld(1, obj::flags));                             // 015E70 ori.b #$11,39(a1)
  op_move_w(Imm(16), Fld(1, obj::box_w));                         // 015E76 move.w #16,54(a1)
  op_move_w(Imm(32), Fld(1, obj::box_h));                         // 015E7C move.w #32,56(a1)
  op_clr_w(Fld(1, obj::timer));                                   // 015E82 clr.w 80(a1)
  op_move_b(Imm(0xFF), Fld(1, obj::priority));                    // 015E86 move.b #$FF,24(a1)
  op_move_l(Imm(rom::BLAST_ANIMATION), Fld(1, obj::anim_script));  // 015E8C move.l #$015ED0,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                              // 015E94 clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                              // 015E98 clr.w 32(a1)
  op_clr_l(Fld(1, obj::x_vel));                                   // 015E9C clr.l 14(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 015EA0 addq.w #1,2(a1)
  TR_RTS();                                                       // 015EA4 rts
}

VXM_ROUTINE(0x015EB2, actor_rising_blast_step) {
  op_addq_w(1, Fld(1, obj::timer));                               // 015EB2 addq.w #1,80(a1)
  op_cmpi_w(14, Fld(1, obj::timer));                              // 015EB6 cmpi.w #14,80(a1)
  if (br(CC_GE)) TR_JMP_L(at::obj_clear_slot_a1);                 // 015EBC bge.s $015EC8 / jmp obj_clear_slot_a1
  op_subi_l(0x8000, Fld(1, obj::y_vel));                          // 015EBE subi.l #$8000,18(a1)
  TR_RTS();                                                       // 015EC6 rts
}
