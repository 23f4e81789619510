// Shared set-up of the dashing head's tests: its routines and the real
// follower-trail routines by address, and the tail list in the image: base
// slot 40, rings in the work buffer, six segments 128 bytes apart.
#pragma once
#include <vector>

#include "game/testing/game_kit.h"

#define DASHER_ROUTINES(X)                                                                  \
  X(actor_dasher_update) X(actor_dasher_trail_record) X(actor_dasher_create_tail)           \
  X(actor_dasher_delete_tail) X(actor_dasher_tail_segment) X(actor_trail_update_b)          \
  X(actor_trail_fill_pass_b) X(actor_trail_place_b) X(actor_trail_push_b) X(actor_trail_read_b) \
  X(actor_trail_fill_b)

#define DASHER_DECLARE(name) void name();
DASHER_ROUTINES(DASHER_DECLARE)
#undef DASHER_DECLARE

constexpr int TAIL_FIRST = 40;  // dasher_tail_slots
constexpr int TAIL_COUNT = 6;
constexpr uint32_t TAIL_RINGS = ram::work_buffer;
constexpr uint16_t SEGMENT_TYPE = 322;

template <class Base>
class DasherWorld : public Base {
 protected:
  // Call after the base fixture's SetUp and before install().
  void dasher_world() {
#define DASHER_ENTRY(name) {at::name, name},
    this->routines({DASHER_ROUTINES(DASHER_ENTRY)});
#undef DASHER_ENTRY
    this->image()
        .longs(rom::DASHER_TAIL_LIST, {slot::address(TAIL_FIRST), TAIL_RINGS})
        .words(rom::DASHER_TAIL_LIST + 8, {0, 128, 256, 384, 512, 640, 0xFFFF});
  }
};
