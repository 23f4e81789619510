// Fixture of the stage set-piece tests: the handlers under test by address,
// the service stand-ins, and a count of calls by address.
#pragma once
#include <vector>

#include "game/testing/game_kit.h"

#define SET_PIECE_ROUTINES(X)                                                             \
  X(actor_camera_rise_to_top) X(actor_spawn_type99_once) X(actor_player_low_priority_zone) \
  X(actor_purge_types_184_185) X(actor_pinning_wall) X(actor_solid_wall)                   \
  X(actor_emit_type107) X(actor_emit_type96) X(actor_scatter_blast) X(actor_slanted_blast) \
  X(actor_slanted_blast_accel) X(actor_rising_blast) X(actor_blast_init)                   \
  X(actor_rising_blast_step)

#define SET_PIECE_DECLARE(name) void name();
SET_PIECE_ROUTINES(SET_PIECE_DECLARE)
#undef SET_PIECE_DECLARE

class SetPieceTest : public GameTest {
 protected:
  // Registers the handlers; the test adds its own stand-ins before and
  // calls install() through use().
  void use(unsigned services = SVC_ALL) {
#define SET_PIECE_ENTRY(name) {at::name, name},
    routines({SET_PIECE_ROUTINES(SET_PIECE_ENTRY)});
#undef SET_PIECE_ENTRY
    stand_in_services(services);
    image();
    install();
  }
  const StubCall* last_call_to(uint32_t address) const {
    const StubCall* found = nullptr;
    for (const StubCall& c : calls())
      if (c.address == address) found = &c;
    return found;
  }
};
