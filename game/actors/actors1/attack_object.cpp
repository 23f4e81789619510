// The player's attack object in slot 32: its init, its per-frame ageing and
// the per-frame attack test that ends it at the first hit.
#include "actors1_common.h"

VXM_ROUTINE(0x013292, actor_init_type9) {
  init_effect(9, rom::ATTACK_OBJECT_ANIMATION);                        // 013292-0132C5
  op_move_w(Imm(0xFFFF), Fld(2, obj::attack_step));  // 0132C6 move.w #-1,96(a2)
  TR_RTS();                                        // 0132CC rts
}

VXM_ROUTINE(0x0132D0, actor_attack_object_step) {
  op_addq_w(1, Fld(1, obj::timer));                // 0132D0 addq.w #1,80(a1)
  op_addq_w(1, Fld(1, obj::attack_step));          // 0132D4 addq.w #1,96(a1)
  op_cmpi_w(16, Fld(1, obj::timer));               // 0132D8 cmpi.w #16,80(a1)
  if (br(CC_LE)) TR_RTS();                         // 0132DE ble.s $0132E6
  TR_JSR_L(0x0132E0, at::obj_clear_slot_a1);       // 0132E0 jsr obj_clear_slot_a1
  TR_RTS();                                        // 0132E6 rts
}

// The attack damage (+94) is rewritten every frame, so the test always uses 12.
VXM_ROUTINE(0x0132E8, actor_run_attack_object) {
  op_move_l(An(1), PreDec(7));                          // 0132E8 move.l a1,-(a7)
  op_lea(AbsW(ram::player_attack_slot), 1);             // 0132EA lea ($D000).w,a1
  op_tst_w(Ind(1));                                     // 0132EE tst.w (a1)
  if (!br(CC_EQ)) {                                     // 0132F0 beq.s $013316
    op_move_w(Imm(12), Fld(1, obj::attack_power));      // 0132F2 move.w #12,94(a1)
    op_move_w(Fld(1, obj::attack_step), Dn(0));         // 0132F8 move.w 96(a1),d0
    op_andi_w(3, Dn(0));                                // 0132FC andi.w #3,d0
    op_lea(AbsL(rom::ATTACK_BOX_TABLE), 0);             // 013300 lea ($01331A).l,a0
    TR_JSR_L(0x013306, at::player_attack_test_entry);   // 013306 jsr player_attack_test_entry
    op_tst_w(Dn(7));                                    // 01330C tst.w d7
    if (!br(CC_EQ)) {                                   // 01330E beq.s $013316
      TR_JSR_L(0x013310, at::obj_clear_slot_a1);        // 013310 jsr obj_clear_slot_a1
    }
  }
  op_movea_l(PostInc(7), 1);                            // 013316 movea.l (a7)+,a1
  TR_RTS();                                             // 013318 rts
}
