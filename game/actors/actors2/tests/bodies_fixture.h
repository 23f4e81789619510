// Fixture of the tests of the plane-B bodies, hidden targets, breakaway
// parts, emitters, debris, block animator and spawn routines: the handlers by
// address, the object library's sound routines and the type-11 effect set-up
// as they are, the shared services as stand-ins, and recording stand-ins at
// the addresses of the cartridge code that runs in the interpreter.
#pragma once
#include <vector>

#include "game/testing/game_kit.h"

#define BODIES_ROUTINES(X)                                                                  \
  X(actor_plane_b_body_a) X(actor_plane_b_body_b) X(actor_plane_b_body)                     \
  X(actor_hidden_target) X(actor_hidden_core) X(actor_hidden_core_setup)                    \
  X(actor_hidden_core_armed) X(actor_hidden_core_destroyed) X(actor_hidden_core_shower)     \
  X(actor_hidden_core_far_effects) X(actor_breakaway_spinner) X(actor_breakaway_debris)     \
  X(actor_breakaway_blinker) X(actor_streak_emitter_017896) X(actor_bouncing_debris)        \
  X(actor_block_animator) X(actor_bare_return_a) X(actor_bare_return_b)                     \
  X(actor_bare_return_c) X(actor_spawn_type243_or_244) X(actor_set_type243_or_244)          \
  X(actor_init_left_runner) X(actor_accel_left_runner) X(actor_spawn_type247)               \
  X(actor_fill_15_words) X(obj_hit_sound) X(obj_random_sound) X(obj_random_sound_copy) X(actor_init_type11)

#define BODIES_DECLARE(name) void name();
BODIES_ROUTINES(BODIES_DECLARE)
#undef BODIES_DECLARE

class BodiesTest : public GameTest {
 protected:
  // The cartridge routines that run in the interpreter, each a recording
  // stand-in that returns at once (A1 is the caller's slot throughout).
  static constexpr uint32_t kCartridgeCode[] = {
      at::plane_b_body_parts_017464,   at::block_animator_step_017550,
      at::plane_b_body_a_after_0176e6, at::hidden_target_tick_01785a,
      at::breakaway_spinner_rest,      at::breakaway_debris_rest,
      at::breakaway_spinner_flight_017f20, at::breakaway_flight_017f32,
      at::plane_b_body_step_018c18,    at::hidden_core_tick_018d98,
  };

  // Routines and stand-ins; the test adds its own stubs before install().
  void use(unsigned services = SVC_ALL) {
#define BODIES_ENTRY(name) {at::name, name},
    routines({BODIES_ROUTINES(BODIES_ENTRY)});
#undef BODIES_ENTRY
    stand_in_services(services);
    for (uint32_t a : kCartridgeCode) stub(a);
    // The difficulty scaling: base × 3 / 4 (k = 2 of the difficulty table).
    stub(at::util_scale_hit_points, [] {
      ram_w16(ram::scaled_hit_points, ram16(ram::scaled_hit_points) * 3 / 4);
    });
    image();
  }

  // The A1 the stand-in at `address` saw on each call.
  std::vector<uint32_t> a1_at(uint32_t address) const {
    std::vector<uint32_t> out;
    for (const StubCall& c : calls())
      if (c.address == address) out.push_back(c.cpu.a[1]);
    return out;
  }
  static uint32_t reg(int n) { return 0xFF000000u | slot::address(n); }
  static uint32_t field_at(int n, SlotField f) { return slot::address(n) + f.offset; }
  bool carry() { return cpu().sr & SR_C; }
  bool extend() { return cpu().sr & SR_X; }
};
