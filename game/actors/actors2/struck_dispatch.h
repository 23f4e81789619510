// The start of the handlers that award their points when struck down: a
// destroyed slot (hp negative) gets hp 0, the struck state and the points,
// then the state selects the routine from the word table right after the
// code (destroyed test and dispatch: 38 bytes from the entry).
#pragma once
#include <cstdint>

#include "game/actors/state_dispatch.h"
#include "game/common/game_common.h"

// `pc` is the handler's entry; returns after the jump (or an unwinding call).
inline void struck_test_then_dispatch(uint32_t pc, uint16_t struck_state, uint32_t table) {
  op_tst_w(Fld(1, obj::hp));                                     // +00 tst.w 64(a1)
  if (!br(CC_PL)) {                                              // +04 bpl.w +18
    op_move_w(Imm(struck_state), Fld(1, obj::state));            // +08 move.w #struck,2(a1)
    op_clr_w(Fld(1, obj::hp));                                   // +0E clr.w 64(a1)
    static CallSite award;                                       // +12 jsr hud_award_points_for_object
    if (tr_jsr(award, pc + 0x12, at::hud_award_points_for_object, pc + 0x18, tr_cyc_jsr(EA_ABSL))) return;
  }
  uint32_t state_routine = state_table_target(table);            // +18-+1E
  TR_JMP_COMPUTED(state_routine, tr_cyc_jmp(EA_PCD8X));          // +22 jmp table(pc,d0.w)
}
