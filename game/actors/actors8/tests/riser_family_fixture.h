// Fixture of the tests of the type-22 retire watch, the carried riser, the
// drop walker, the screen-edge spawner and the pop-up walker: their
// routines by address, the real object-library routines they call, and
// recording stand-ins for the services and for the movers and probes
// that other code provides (each keeping its result contract:
// carry clear = free, D2 = the probe result).
#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "game_routines.h"
#include "game/testing/game_kit.h"

namespace riser_family {

inline void set_carry(bool c) {
  g_machine.cpu.sr = static_cast<uint16_t>((g_machine.cpu.sr & 0xFFE0) | (c ? (SR_X | SR_C) : 0));
}

// The terrain probes' answer: blocked sets the condition codes to X and C
// (move #$11,ccr); clear ends in tst.l d0, which keeps X.
inline void probe_answer(bool blocked) {
  const uint16_t sr = g_machine.cpu.sr;
  const uint32_t d0 = g_machine.cpu.d[0];
  g_machine.cpu.sr = blocked ? static_cast<uint16_t>((sr & 0xFFE0) | SR_X | SR_C)
                             : static_cast<uint16_t>((sr & 0xFFF0) | (d0 == 0 ? SR_Z : 0) | (d0 >> 31 ? SR_N : 0));
}

// Terrain answers: ground of kind/class `d2` whose landing or slope
// response puts the object at `y`.
inline TerrainAnswer landing_on(uint32_t d2, uint32_t y) {
  TerrainAnswer a;
  a.d2 = d2;
  a.land_y = y;
  return a;
}
inline TerrainAnswer sloping_on(uint32_t d2, uint32_t y) {
  TerrainAnswer a;
  a.d2 = d2;
  a.slope_y = y;
  return a;
}

struct WalkerAnswers {
  std::deque<uint32_t> walk_d2;     // actor_walk_step: D2 after its ground probe
  std::deque<bool> ahead_blocked;   // actor_probe_ahead
  std::deque<bool> here_blocked;    // actor_probe_here
  std::deque<bool> next_x_blocked;  // actor_probe_next_x
  std::deque<bool> puff_none;       // obj_spawn_type21_from_actor found no slot
};

class RiserFamilyTest : public GameTest {
 protected:
  void SetUp() override;

  void run(uint32_t routine, int slot) {
    clear_calls();
    services().sounds.clear();
    call_on(routine, slot);
  }
  WalkerAnswers walker;
};

}  // namespace riser_family
