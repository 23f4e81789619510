// Stage exits with a fixed destination: each stores its stage in the
// trigger's destination word, becomes the stage exit trigger (type 240) and
// runs the trigger's set-up in the same frame, as its state is still 0.
#include "game/common/game_common.h"

VXM_ROUTINE(0x02883A, actor_exit_to_stage_12_02883a) {
  op_move_w(Imm(12), Fld(1, exit_trigger::destination));      // 02883A move.w #12,80(a1)
  TR_TAIL(at::actor_exit_fixed_stage_028840, 0);              // runs on into $028840
}

VXM_ROUTINE(0x028840, actor_exit_fixed_stage_028840) {
  op_move_w(Imm(240), Fld(1, obj::type));                     // 028840 move.w #$00F0,0(a1)
  TR_JMP_L(at::actor_stage_exit_trigger);                     // 028846 jmp actor_stage_exit_trigger
}

VXM_ROUTINE(0x02884C, actor_exit_to_stage_13_02884c) {
  op_move_w(Imm(13), Fld(1, exit_trigger::destination));      // 02884C move.w #13,80(a1)
  TR_BRA(at::actor_exit_fixed_stage_028840);                  // 028852 bra.s $028840
}

VXM_ROUTINE(0x028854, actor_exit_to_stage_14_028854) {
  op_move_w(Imm(14), Fld(1, exit_trigger::destination));      // 028854 move.w #14,80(a1)
  TR_BRA(at::actor_exit_fixed_stage_028840);                  // 02885A bra.s $028840
}

VXM_ROUTINE(0x02885C, actor_exit_to_stage_15_02885c) {
  op_move_w(Imm(15), Fld(1, exit_trigger::destination));      // 02885C move.w #15,80(a1)
  TR_BRA(at::actor_exit_fixed_stage_028840);                  // 028862 bra.s $028840
}

VXM_ROUTINE(0x028864, actor_exit_to_stage_43_028864) {
  op_move_w(Imm(43), Fld(1, exit_trigger::destination));      // 028864 move.w #43,80(a1)
  TR_BRA(at::actor_exit_fixed_stage_028840);                  // 02886A bra.s $028840
}
