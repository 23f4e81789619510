// Shared forms of the game's VDP routines: the two hardware polls and the
// guard for lists that lack their end mark.
#pragma once
#include <cstdint>

#include "game/common/game_common.h"

// The console grants the Z80 bus within a few Z80 cycles and ends a DMA
// within one frame; a device that never answers must not stop the game, so
// each poll gives up after far more reads than the hardware ever needs and
// the routine goes on as if the answer had come.
constexpr uint32_t VIDEO_POLL_LIMIT = 0x10000;

// btst #0,($A11100).l / bne.s back: until the Z80 bus is granted.
inline void video_wait_z80_bus() {
  for (uint32_t reads = 1;; ++reads) {
    op_btst(Imm(0), AbsL(vdp::Z80_BUSREQ));
    if (!br(CC_NE) || reads >= VIDEO_POLL_LIMIT) return;
  }
}

// A walk over a list in game data ends at its end mark; a list without one
// would run on through memory for ever, so a walk stops after far more
// items than any list of the game holds: runs of a palette step (the
// palette has 64 colours), control bytes of a tile-map pass (1,024 words),
// cells of a text walk (a plane has 4,096).
constexpr uint32_t VIDEO_PALETTE_RUN_LIMIT = 256;
constexpr uint32_t VIDEO_TILEMAP_CONTROL_LIMIT = 4096;
constexpr uint32_t VIDEO_CELL_LIMIT = 0x10000;
struct ListGuard {
  uint32_t limit;
  uint32_t items = 0;
  bool tripped() { return ++items > limit; }
};
