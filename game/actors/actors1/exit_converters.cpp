// Converters into the two journey-ending types: object types that carry a
// fixed stage exit, and the continuations a lifter jumps to with the new
// type's parameter in a register. The state word is left as it is, so the
// new type starts with its set-up.
#include "actors1_common.h"

VXM_ROUTINE(0x015488, actor_stage_exit_to_41) {
  op_move_w(Imm(41), Fld(1, exit_trigger::destination));      // 015488 move.w #41,80(a1)
  op_move_w(Imm(240), Fld(1, obj::type));                     // 01548E move.w #$00F0,0(a1)
  TR_RTS();                                                   // 015494 rts
}

VXM_ROUTINE(0x015496, actor_stage_exit_to_42) {
  op_move_w(Imm(42), Fld(1, exit_trigger::destination));      // 015496 move.w #42,80(a1)
  op_move_w(Imm(240), Fld(1, obj::type));                     // 01549C move.w #$00F0,0(a1)
  TR_RTS();                                                   // 0154A2 rts
}

// A3 = the zone's TransitionRecord.
VXM_ROUTINE(0x01568E, actor_become_area_transition) {
  op_move_l(An(3), Fld(1, obj::transition_record));           // 01568E move.l a3,86(a1)
  op_move_w(Imm(97), Fld(1, obj::type));                      // 015692 move.w #$0061,0(a1)
  TR_JMP_L(at::actor_area_transition);                        // 015698 jmp actor_area_transition
}

// D1.w = the destination stage.
VXM_ROUTINE(0x01569E, actor_become_stage_exit) {
  op_move_w(Dn(1), Fld(1, exit_trigger::destination));        // 01569E move.w d1,80(a1)
  op_move_w(Imm(240), Fld(1, obj::type));                     // 0156A2 move.w #$00F0,0(a1)
  TR_JMP_L(at::actor_stage_exit_trigger);                     // 0156A8 jmp actor_stage_exit_trigger
}
