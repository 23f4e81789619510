// What the object library's routines share beyond the game's names: the
// frame instructions of the shot fans and the table-edge test of the slot
// searches.
#pragma once
#include <cstdint>

#include "game/common/game_common.h"

// link a6,#disp: pushes A6, A6 = A7, A7 += disp.
inline void obj_link_a6(int16_t disp) {
  tr_a(7) -= 4;
  glue_write32(tr_a(7), tr_a(6));
  tr_a(6) = tr_a(7);
  tr_a(7) += static_cast<uint32_t>(static_cast<int32_t>(disp));
  tr_charge(CYC_LINK);
}
// unlk a6: A7 = A6, pops A6.
inline void obj_unlk_a6() {
  tr_a(7) = tr_a(6);
  tr_a(6) = glue_read32(tr_a(7));
  tr_a(7) += 4;
  tr_charge(CYC_UNLK);
}

// A slot search only ever looks at slots of object_table: an address the
// walk reaches outside $FFC000-$FFDFFF ends the search with "none" there,
// so a count or a bound that game data gets wrong can neither read past the
// table nor run the counter through 65,536 passes.
inline bool obj_search_outside_table(uint32_t address) { return !slot::in_table(address); }

