// The timed spawners: on a 21-frame beat the pair spawner hands two free
// general slots to the pair set-up routine, one high and one low at the right
// of the screen, and gives up when the pool is full; the type-228 generator
// places one object at its own position per beat and skips a full beat.
#include "game/common/game_common.h"

VXM_ROUTINE(0x03C754, actor_pair_spawner) {
  op_tst_w(Fld(1, obj::state));                                   // 03C754 tst.w 2(a1)
  if (!br(CC_NE)) {                                               // 03C758 bne.s $03C774
    op_move_b(Imm(1), Fld(1, obj::hidden));                       // 03C75A move.b #1,28(a1)
    op_clr_w(Fld(1, obj::events));                                // 03C760 clr.w 38(a1)
    op_move_w(Imm(20), Fld(1, obj::timer));                       // 03C764 move.w #20,80(a1)
    op_move_w(Imm(48), Fld(1, timed::beats_left));                // 03C76A move.w #48,84(a1)
    op_addq_w(1, Fld(1, obj::state));                             // 03C770 addq.w #1,2(a1)
  }
  op_subq_w(1, Fld(1, obj::timer));                               // 03C774 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03C778 bpl.s $03C7B2 / 03C7B2 rts
  op_move_w(Imm(20), Fld(1, obj::timer));                         // 03C77A move.w #20,80(a1)
  TR_JSR_L(0x03C780, at::obj_find_free_general_slot);             // 03C780 jsr obj_find_free_general_slot
  if (br(CC_CS)) goto give_up;                                    // 03C786 bcs.s $03C7B4
  op_move_l(Imm(0x01500000), Dn(0));                              // 03C788 move.l #$01500000,d0
  op_move_l(Imm(0x00300000), Dn(1));                              // 03C78E move.l #$00300000,d1
  TR_JSR_COMPUTED(0x03C794, at::actor_pair_slot_setup, 0x03C796, CYC_BSR);  // 03C794 bsr.s $03C7BA
  TR_JSR_L(0x03C796, at::obj_find_free_general_slot);             // 03C796 jsr obj_find_free_general_slot
  if (br(CC_CS)) goto give_up;                                    // 03C79C bcs.s $03C7B4
  op_move_l(Imm(0x01600000), Dn(0));                              // 03C79E move.l #$01600000,d0
  op_move_l(Imm(0x00D80000), Dn(1));                              // 03C7A4 move.l #$00D80000,d1
  TR_JSR_COMPUTED(0x03C7AA, at::actor_pair_slot_setup, 0x03C7AC, CYC_BSR);  // 03C7AA bsr.s $03C7BA
  op_subq_w(1, Fld(1, timed::beats_left));                        // 03C7AC subq.w #1,84(a1)
  if (!br(CC_MI)) TR_RTS();                                       // 03C7B0 bmi.s $03C7B4 / 03C7B2 rts
give_up:
  TR_JMP_L(at::obj_delete);                                       // 03C7B4 jmp obj_delete
}

VXM_ROUTINE(0x03CAEA, actor_type228_generator) {
  op_tst_w(Fld(1, obj::state));                                   // 03CAEA tst.w 2(a1)
  if (!br(CC_NE)) {                                               // 03CAEE bne.s $03CB08
    op_move_b(Imm(1), Fld(1, obj::hidden));                       // 03CAF0 move.b #1,28(a1)
    op_clr_w(Fld(1, obj::events));                                // 03CAF6 clr.w 38(a1)
    op_move_w(Imm(49), Fld(1, timed::attempts_left));             // 03CAFA move.w #49,92(a1)
    op_clr_w(Fld(1, obj::timer));                                 // 03CB00 clr.w 80(a1)
    op_addq_w(1, Fld(1, obj::state));                             // 03CB04 addq.w #1,2(a1)
  }
  op_subq_w(1, Fld(1, obj::timer));                               // 03CB08 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03CB0C bpl.s $03CB3E / 03CB3E rts
  op_move_w(Imm(20), Fld(1, obj::timer));                         // 03CB0E move.w #20,80(a1)
  TR_JSR_L(0x03CB14, at::obj_find_free_general_slot);             // 03CB14 jsr obj_find_free_general_slot
  if (!br(CC_CS)) {                                               // 03CB1A bcs.s $03CB38
    op_move_w(Imm(228), Ind(2));                                  // 03CB1C move.w #228,(a2)
    op_clr_l(Fld(2, obj::state));                                 // 03CB20 clr.l 2(a2)
    op_move_l(Fld(1, obj::x), Fld(2, obj::x));                    // 03CB24 move.l 6(a1),6(a2)
    op_move_l(Fld(1, obj::y), Fld(2, obj::y));                    // 03CB2A move.l 10(a1),10(a2)
    op_clr_l(Fld(2, obj::x_vel));                                 // 03CB30 clr.l 14(a2)
    op_clr_l(Fld(2, obj::y_vel));                                 // 03CB34 clr.l 18(a2)
  }
  op_subq_w(1, Fld(1, timed::attempts_left));                     // 03CB38 subq.w #1,92(a1)
  if (!br(CC_MI)) TR_RTS();                                       // 03CB3C bmi.s $03CB40 / 03CB3E rts
  TR_JMP_L(at::obj_delete);                                       // 03CB40 jmp obj_delete
}
