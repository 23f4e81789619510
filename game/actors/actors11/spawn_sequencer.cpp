// The spawn sequencer: an invisible controller that walks a ROM script of
// small steps, one step per frame at most. The steps create hidden objects
// of types 177, 143, 178 and 181 at (16, 16), wait on a timer or on a
// created slot being freed, mark the object in slot 10 destroyed, and at the
// end turn the sequencer's own slot into a type-160 object.
#include "wave_spawners_common.h"

namespace {

constexpr int FIXED_SLOT = 10;  // where the type-177 object goes, unchecked

}  // namespace

VXM_ROUTINE(0x03B3CE, actor_spawn_sequencer) {
  op_move_w(Fld(1, obj::state), Dn(0));                           // 03B3CE move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                         // 03B3D2 add.w d0,d0
  op_move_w(PcTable(rom::SEQUENCER_STATE_TABLE, 0), Dn(0));       // 03B3D4 move.w $03B3DC(pc,d0.w),d0
  TR_JMP_COMPUTED((rom::SEQUENCER_STATE_TABLE + tr_sx16(tr_d(0))) & 0xFFFFFF,  // 03B3D8 jmp $03B3DC(pc,d0.w)
                  tr_cyc_jmp(EA_PCD8X));
}

VXM_ROUTINE(0x03B404, actor_seq_wait_link_free) {
  op_movea_l(Fld(1, sequencer::watched), 2);                      // 03B404 movea.l 86(a1),a2
  op_tst_w(Ind(2));                                               // 03B408 tst.w (a2)
  if (!br(CC_EQ)) TR_RTS();                                       // 03B40A beq.s $03B40E / 03B40C rts
  op_addq_w(1, Fld(1, obj::state));                               // 03B40E addq.w #1,2(a1)
  TR_RTS();                                                       // 03B412 rts
}

VXM_ROUTINE(0x03B414, actor_seq_wait_timer) {
  op_subq_w(1, Fld(1, obj::timer));                               // 03B414 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03B418 bpl.s $03B41E
  op_addq_w(1, Fld(1, obj::state));                               // 03B41A addq.w #1,2(a1)
  TR_RTS();                                                       // 03B41E rts
}

VXM_ROUTINE(0x03B420, actor_seq_hide) {
  op_move_b(Imm(1), Fld(1, obj::hidden));                         // 03B420 move.b #1,28(a1)
  op_clr_w(Fld(1, obj::events));                                  // 03B426 clr.w 38(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03B42A addq.w #1,2(a1)
  TR_RTS();                                                       // 03B42E rts
}

VXM_ROUTINE(0x03B430, actor_seq_spawn_177_fixed) {
  op_lea(AbsW(slot::address(FIXED_SLOT)), 2);                     // 03B430 lea ($C500).w,a2
  op_move_w(Imm(177), Dn(0));                                     // 03B434 move.w #177,d0
  TR_BSR_W(0x03B438, at::actor_spawn_child_from_d0);              // 03B438 bsr.w $03B53C
  op_move_w(Imm(1), Fld(2, obj::substate));                       // 03B43C move.w #1,4(a2)
  op_move_w(Imm(200), Fld(1, obj::timer));                        // 03B442 move.w #200,80(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03B448 addq.w #1,2(a1)
  TR_RTS();                                                       // 03B44C rts
}

VXM_ROUTINE(0x03B44E, actor_seq_spawn_143_3b44e) {
  TR_BSR_W(0x03B44E, at::obj_find_free_general_slot);            // 03B44E bsr.w obj_find_free_general_slot
  if (br(CC_CS)) TR_RTS();                                        // 03B452 bcs.s $03B46C
  op_move_w(Imm(143), Dn(0));                                     // 03B454 move.w #143,d0
  TR_BSR_W(0x03B458, at::actor_spawn_child_from_d0);              // 03B458 bsr.w $03B53C
  op_clr_w(Fld(2, obj::substate));                                // 03B45C clr.w 4(a2)
  op_move_l(An(2), Fld(1, sequencer::watched));                   // 03B460 move.l a2,86(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03B464 addq.w #1,2(a1)
  op_clr_w(AbsW(slot_field(FIXED_SLOT, obj::substate)));          // 03B468 clr.w ($C504).w
  TR_RTS();                                                       // 03B46C rts
}

VXM_ROUTINE(0x03B48A, actor_seq_spawn_143_3b48a) {
  TR_BSR_W(0x03B48A, at::obj_find_free_general_slot);            // 03B48A bsr.w obj_find_free_general_slot
  if (br(CC_CS)) TR_RTS();                                        // 03B48E bcs.s $03B4A6
  op_move_w(Imm(143), Dn(0));                                     // 03B490 move.w #143,d0
  TR_BSR_W(0x03B494, at::actor_spawn_child_from_d0);              // 03B494 bsr.w $03B53C
  op_move_w(Imm(1), Fld(2, obj::substate));                       // 03B498 move.w #1,4(a2)
  op_move_l(An(2), Fld(1, sequencer::watched));                   // 03B49E move.l a2,86(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03B4A2 addq.w #1,2(a1)
  TR_RTS();                                                       // 03B4A6 rts
}

VXM_ROUTINE(0x03B4A8, actor_seq_spawn_178_3b4a8) {
  TR_BSR_W(0x03B4A8, at::obj_find_free_general_slot);            // 03B4A8 bsr.w obj_find_free_general_slot
  if (br(CC_CS)) TR_RTS();                                        // 03B4AC bcs.s $03B4CA
  op_move_w(Imm(178), Dn(0));                                     // 03B4AE move.w #178,d0
  TR_BSR_W(0x03B4B2, at::actor_spawn_child_from_d0);              // 03B4B2 bsr.w $03B53C
  op_move_w(Imm(1), Fld(2, obj::substate));                       // 03B4B6 move.w #1,4(a2)
  op_move_l(An(2), Fld(1, sequencer::watched));                   // 03B4BC move.l a2,86(a1)
  op_move_w(Imm(2), Fld(1, obj::timer));                          // 03B4C0 move.w #2,80(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03B4C6 addq.w #1,2(a1)
  TR_RTS();                                                       // 03B4CA rts
}

VXM_ROUTINE(0x03B4CC, actor_seq_spawn_178_3b4cc) {
  TR_BSR_W(0x03B4CC, at::obj_find_free_general_slot);            // 03B4CC bsr.w obj_find_free_general_slot
  if (br(CC_CS)) TR_RTS();                                        // 03B4D0 bcs.s $03B4E8
  op_move_w(Imm(178), Dn(0));                                     // 03B4D2 move.w #178,d0
  TR_BSR_W(0x03B4D6, at::actor_spawn_child_from_d0);              // 03B4D6 bsr.w $03B53C
  op_move_w(Imm(2), Fld(2, obj::substate));                       // 03B4DA move.w #2,4(a2)
  op_move_l(An(2), Fld(1, sequencer::second));                    // 03B4E0 move.l a2,90(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03B4E4 addq.w #1,2(a1)
  TR_RTS();                                                       // 03B4E8 rts
}

VXM_ROUTINE(0x03B4EA, actor_seq_watch_second_link) {
  op_move_l(Fld(1, sequencer::second), Fld(1, sequencer::watched));  // 03B4EA move.l 90(a1),86(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03B4F0 addq.w #1,2(a1)
  TR_RTS();                                                       // 03B4F4 rts
}

VXM_ROUTINE(0x03B4F6, actor_seq_spawn_181) {
  TR_BSR_W(0x03B4F6, at::obj_find_free_general_slot);            // 03B4F6 bsr.w obj_find_free_general_slot
  if (br(CC_CS)) TR_RTS();                                        // 03B4FA bcs.s $03B50C
  op_move_w(Imm(181), Dn(0));                                     // 03B4FC move.w #181,d0
  TR_BSR_W(0x03B500, at::actor_spawn_child_from_d0);              // 03B500 bsr.w $03B53C
  op_move_l(An(2), Fld(1, sequencer::watched));                   // 03B504 move.l a2,86(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03B508 addq.w #1,2(a1)
  TR_RTS();                                                       // 03B50C rts
}

VXM_ROUTINE(0x03B50E, actor_seq_destroy_fixed_slot) {
  op_lea(AbsW(slot::address(FIXED_SLOT)), 2);                     // 03B50E lea ($C500).w,a2
  op_move_w(Imm(0xFFFF), AbsW(slot_field(FIXED_SLOT, obj::hp)));  // 03B512 move.w #-1,($C540).w
  op_move_l(An(2), Fld(1, sequencer::second));                    // 03B518 move.l a2,90(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03B51C addq.w #1,2(a1)
  TR_RTS();                                                       // 03B520 rts
}

VXM_ROUTINE(0x03B522, actor_seq_set_timer_90) {
  op_move_w(Imm(90), Fld(1, obj::timer));                         // 03B522 move.w #90,80(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03B528 addq.w #1,2(a1)
  TR_RTS();                                                       // 03B52C rts
}

// The slot keeps +80..+127 and starts over as a type-160 object.
VXM_ROUTINE(0x03B52E, actor_seq_become_type_160) {
  TR_JSR_L(0x03B52E, at::obj_delete);                             // 03B52E jsr obj_delete
  op_move_w(Imm(160), Ind(1));                                    // 03B534 move.w #160,(a1)
  TR_RTS();                                                       // 03B538 rts
}

// A2 = the slot, D0.w = the type: a hidden object at (16, 16); bytes
// 80-127 of the slot are left as they were.
VXM_ROUTINE(0x03B53C, actor_spawn_child_from_d0) {
  op_move_w(Dn(0), PreDec(7));                                    // 03B53C move.w d0,-(a7)
  TR_JSR_L(0x03B53E, at::obj_clear_a2_keep);                      // 03B53E jsr obj_clear_a2_keep
  op_move_w(PostInc(7), Dn(0));                                   // 03B544 move.w (a7)+,d0
  op_move_w(Dn(0), Ind(2));                                       // 03B546 move.w d0,(a2)
  op_move_l(Imm(0x00100000), Fld(2, obj::x));                     // 03B548 move.l #$00100000,6(a2)
  op_move_l(Imm(0x00100000), Fld(2, obj::y));                     // 03B550 move.l #$00100000,10(a2)
  op_move_b(Imm(1), Fld(2, obj::hidden));                         // 03B558 move.b #1,28(a2)
  TR_RTS();                                                       // 03B55E rts
}
