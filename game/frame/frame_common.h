// What only the game-frame routines share: the idle branch that the boot and
// the error trap end in. Everything else comes from the shared layer.
#pragma once
#include <cstdint>

#include "game/common/game_common.h"

// A branch to itself (`bra.s *`), which never ends: rather than one native
// pass per 10-cycle iteration, each pass charges the iterations that bring
// the frame to the vertical-blank threshold (at least one) and runs the
// cycle check, which yields the game fiber once the frame is over.
[[noreturn]] inline void frame_idle_forever() {
  for (;;) {
    MachineState& m = g_machine;
    uint32_t threshold = g_exec.vblank_cycle;
    uint32_t n = m.frame_cycles < threshold ? (threshold - m.frame_cycles + 9) / 10 : 1;
    m.insn_count += n;
    m.slice_cycles += 10 * n;
    m.frame_cycles += 10 * n;
    glue_cycle_check();
  }
}
