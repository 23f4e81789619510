// A piece thrown up and to the left with a random spread that falls, bounces
// off the line y = 192 and is gone once its x drops below 0.
// Listing addresses are counted from the entry by instruction lengths.
#include "bodies_common.h"

VXM_ROUTINE(0x018DCC, actor_bouncing_debris) {
  op_tst_w(Fld(1, obj::state));                                          // 018DCC tst.w 2(a1)
  if (!br(CC_NE)) {                                                      // 018DD0 bne.s $018E1C
    op_move_w(Imm(0x0011), Fld(1, obj::events));                         // 018DD2 move.w #$0011,38(a1)
    start_animation(rom::BOUNCING_DEBRIS_ANIMATION);             // 018DD8 the script, from its start
    op_move_l(Imm(0xFFFF0000), Fld(1, obj::x_vel));                      // 018DE8 move.l #$FFFF0000,14(a1)
    op_move_l(Imm(0xFFFA0000), Fld(1, obj::y_vel));                      // 018DF0 move.l #$FFFA0000,18(a1)
    op_moveq(0, 0);                                                      // 018DF8 moveq #0,d0
    op_move_w(AbsW(ram::random_value), Dn(0));                           // 018DFA move.w ($B05E).w,d0
    op_andi_w(0xFF00, Dn(0));                                            // 018DFE andi.w #$FF00,d0
    op_lsl_l(2, 0);                                                      // 018E02 lsl.l #2,d0
    op_sub_l(Dn(0), Fld(1, obj::x_vel));                                 // 018E04 sub.l d0,14(a1)
    op_moveq(0, 0);                                                      // 018E08 moveq #0,d0
    op_move_w(AbsW(ram::random_value), Dn(0));                           // 018E0A move.w ($B05E).w,d0
    op_andi_w(0x00FF, Dn(0));                                            // 018E0E andi.w #$FF,d0
    op_lsl_l(6, 0);                                                      // 018E12 lsl.l #6,d0
    op_sub_l(Dn(0), Fld(1, obj::y_vel));                                 // 018E14 sub.l d0,18(a1)
    op_addq_w(1, Fld(1, obj::state));                                    // 018E18 addq.w #1,2(a1)
  }
  op_tst_w(Fld(1, obj::x));                                              // 018E1C tst.w 6(a1)
  if (!br(CC_PL)) TR_JMP_L(at::obj_clear_slot_a1);                       // 018E20 bpl.s $018E28 / 018E22 jmp obj_clear_slot_a1
  op_addi_l(0x3000, Fld(1, obj::y_vel));                                 // 018E28 addi.l #$3000,18(a1)
  op_cmpi_w(192, Fld(1, obj::y));                                        // 018E30 cmpi.w #192,10(a1)
  if (br(CC_LT)) TR_RTS();                                               // 018E36 blt.s $018E40
  op_move_l(Imm(0xFFFA0000), Fld(1, obj::y_vel));                        // 018E38 move.l #$FFFA0000,18(a1)
  TR_RTS();                                                              // 018E40 rts
}
