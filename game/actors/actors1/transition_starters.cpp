// Object types that turn themselves into an area transition zone with a
// fixed record in their first frame and run the zone's state at once. Each
// record lies right behind its starter's three instructions.
#include "actors1_common.h"

VXM_ROUTINE(0x014B58, actor_area_transition_1) {
  op_move_l(Imm(rom::AREA_TRANSITION_1_RECORD), Fld(1, obj::transition_record));  // 014B58 move.l #$014B6C,86(a1)
  op_move_w(Imm(97), Fld(1, obj::type));                      // 014B60 move.w #$0061,0(a1)
  TR_JMP_L(at::actor_area_transition);                        // 014B66 jmp actor_area_transition
}

VXM_ROUTINE(0x014C58, actor_area_transition_2) {
  op_move_l(Imm(rom::AREA_TRANSITION_2_RECORD), Fld(1, obj::transition_record));  // 014C58 move.l #$014C6C,86(a1)
  op_move_w(Imm(97), Fld(1, obj::type));                      // 014C60 move.w #$0061,0(a1)
  TR_JMP_L(at::actor_area_transition);                        // 014C66 jmp actor_area_transition
}

VXM_ROUTINE(0x014CC6, actor_area_transition_3) {
  op_move_l(Imm(rom::AREA_TRANSITION_3_RECORD), Fld(1, obj::transition_record));  // 014CC6 move.l #$014CDA,86(a1)
  op_move_w(Imm(97), Fld(1, obj::type));                      // 014CCE move.w #$0061,0(a1)
  TR_JMP_L(at::actor_area_transition);                        // 014CD4 jmp actor_area_transition
}

VXM_ROUTINE(0x014FBC, actor_area_transition_4) {
  op_move_l(Imm(rom::AREA_TRANSITION_4_RECORD), Fld(1, obj::transition_record));  // 014FBC move.l #$014FD0,86(a1)
  op_move_w(Imm(97), Fld(1, obj::type));                      // 014FC4 move.w #$0061,0(a1)
  TR_JMP_L(at::actor_area_transition);                        // 014FCA jmp actor_area_transition
}
