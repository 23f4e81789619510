// Fixture of the tests of the cart stop marker, the looping scroll section,
// the lobbing walkers and the lobbed shot: the kit, these handlers by
// address, and a touch test whose answer the test sets.
#pragma once
#include <vector>

#include "game/actors/actors1/tests/actors1_fixture.h"

#define ACTORS2_CART_ROUTINES(X)                                                               \
  X(actor_cart_stop_marker) X(actor_loop_section_a) X(loop_section_a_setup)                    \
  X(actor_loop_section_b) X(loop_section_b_setup) X(loop_section_wait) X(loop_section_waves)   \
  X(loop_section_closing) X(loop_section_wait_wrap) X(loop_section_exit)                       \
  X(loop_section_clear_slots) X(loop_section_spawn_walker) X(loop_section_retire_walkers)      \
  X(actor_lobbing_walker) X(walker_knockout) X(walker_fall) X(walker_accelerate)               \
  X(actor_lobbing_walker_right) X(walker_lob_shot) X(actor_lobbed_shot)

#define ACTORS2_CART_DECLARE(name) void name();
ACTORS2_CART_ROUTINES(ACTORS2_CART_DECLARE)
#undef ACTORS2_CART_DECLARE

// The first subsystem's fixture (its handlers, the touch answer, carry and
// call counts) with these handlers added.
class Actors2CartTest : public Actors1Test {
 protected:
  void use(unsigned services = SVC_ALL) {
#define ACTORS2_CART_ENTRY(name) {at::name, name},
    routines({ACTORS2_CART_ROUTINES(ACTORS2_CART_ENTRY)});
#undef ACTORS2_CART_ENTRY
    Actors1Test::use(services);
  }
};
