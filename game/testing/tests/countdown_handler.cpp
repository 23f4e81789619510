// An invented type handler, the worked example of docs/translated-code.md:
// state 0 arms a countdown and asks for a sound, state 2 counts the timer
// down and frees the slot when it runs out. It stands at synthetic
// addresses; its state table is put in the test's image.
#include "game/testing/tests/countdown_handler.h"

#include "game/common/game_common.h"

VXM_ROUTINE(0x030000, countdown_handler) {
  op_move_w(Fld(1, obj::state), Dn(0));                       // 030000 move.w 2(a1),d0
  op_move_w(PcIdx(0x030006, tr_ext(0, false, 0x0A)), Dn(0));  // 030004 move.w $030010(pc,d0.w),d0
  TR_JMP_COMPUTED(0x030010 + tr_sx16(tr_d(0)),                // 030008 jmp $030010(pc,d0.w)
                  tr_cyc_jmp(EA_PCD8X));
}

VXM_ROUTINE(0x030020, countdown_arm) {
  op_move_w(Imm(30), Fld(1, obj::timer));  // 030020 move.w #30,80(a1)
  op_addq_w(2, Fld(1, obj::state));        // 030026 addq.w #2,2(a1)
  op_move_w(Imm(0x0091), Dn(7));           // 03002A move.w #$0091,d7
  TR_JMP_L(at::snd_request);               // 03002E jmp snd_request
}

VXM_ROUTINE(0x030040, countdown_tick) {
  op_subq_w(1, Fld(1, obj::timer));     // 030040 subq.w #1,80(a1)
  if (br(CC_NE)) TR_RTS();              // 030044 bne.s $03004C
  TR_JMP_L(at::obj_clear_slot_a1);      // 030046 jmp obj_clear_slot_a1
}
