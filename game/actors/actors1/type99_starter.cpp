// A one-frame object that starts the type-99 object with parameter 3.
#include "actors1_common.h"

VXM_ROUTINE(0x0150B2, actor_spawn_type99_once) {
  op_moveq(3, 0);                                                 // 0150B2 moveq #3,d0
  TR_JSR_L(0x0150B4, at::obj_spawn_type99);                       // 0150B4 jsr obj_spawn_type99
  TR_JMP_L(at::obj_clear_slot_a1);                                // 0150BA jmp obj_clear_slot_a1
}
