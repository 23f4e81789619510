// Fixture of the first actor subsystem's tests: the kit, the handlers by
// address, and a touch test whose answer the test sets.
#pragma once
#include <vector>

#include "game/testing/game_kit.h"

// ACTORS1_ROUTINES lists every handler of the subsystem once. Applied to ACTORS1_DECLARE it
// declares each one as a void function, and applied to ACTORS1_ENTRY it builds the table from
// address to function. A new handler needs only its name here, but that name must also exist as an
// at:: address.
#define ACTORS1_ROUTINES(X)                                                              \
  X(actor_backdrop_parallax) X(actor_clear_slot_cf00) X(actor_backdrop_follower)         \
  X(actor_init_type8) X(actor_effect_expire_a) X(actor_init_type11)                      \
  X(actor_effect_expire_b) X(actor_falling_sparkle) X(actor_player_state27_trigger)      \
  X(actor_branch_on_player_touch) X(actor_hp8_item) X(actor_hp8_item_init)               \
  X(actor_hp8_item_body) X(actor_hp8_item_collect) X(actor_hp8_item_return)              \
  X(actor_hp32_item_touch) X(actor_hp32_item) X(actor_hp32_item_init)                    \
  X(actor_hp32_item_body) X(actor_hp32_item_collect) X(actor_hp32_item_return)           \
  X(actor_score_item_touch) X(actor_score_item) X(actor_score_item_init)                 \
  X(actor_score_item_body) X(actor_score_item_flip) X(actor_life_item_touch)             \
  X(actor_life_item) X(actor_life_item_init) X(actor_life_item_body)                     \
  X(actor_life_item_collect) X(actor_life_item_return) X(actor_init_type9)               \
  X(actor_attack_object_step) X(actor_run_attack_object) X(actor_scroll_window_430)      \
  X(actor_scroll_left_lock) X(actor_scroll_window_510) X(actor_section_switch)           \
  X(actor_room_warp) X(actor_room_warp_touch) X(actor_room_warp_enter)                   \
  X(actor_room_warp_wait) X(actor_room_warp_load_art) X(actor_room_warp_finish)          \
  X(actor_clear_palette_target) X(actor_camera_y_min_1535) X(actor_player_pusher)        \
  X(actor_solid_platform) X(actor_player_capture) X(actor_static_frame_139)              \
  X(actor_rising_particle) X(actor_debris_emitter) X(actor_rising_puff)                  \
  X(actor_emit_around_player) X(actor_spark_splitting) X(actor_release_slot)             \
  X(actor_spark) X(actor_release_8_slots_down) X(actor_pan_trigger)

#define ACTORS1_DECLARE(name) void name();
ACTORS1_ROUTINES(ACTORS1_DECLARE)
#undef ACTORS1_DECLARE

class Actors1Test : public GameTest {
 protected:
  // Every handler of the subsystem by its address; the services the test
  // names as stand-ins; obj_touch_player answers `touching`.
  void SetUp() override { GameTest::SetUp(); }

  // services defaults to SVC_ALL; fixtures pass a narrower mask, such as SVC_SLOT_CLEARS, to take
  // only the services their handlers need. The handler table, services and touch answers are
  // registered before image() and install().
  void use(unsigned services = SVC_ALL) {
#define ACTORS1_ENTRY(name) {at::name, name},
    routines({ACTORS1_ROUTINES(ACTORS1_ENTRY)});
#undef ACTORS1_ENTRY
    stand_in_services(services);
    // Both touch tests answer through the carry flag, and carry(!touching) inverts it. While
    // touching is true, carry comes back clear; carry set means no touch.
    stub(at::obj_touch_player, [this] { carry(!touching); });
    stub(at::obj_touch_player_box, [this] { carry(!touching); });
    image();
    install();
  }

  // Sets or clears X and C together and keeps every other status-register bit, so the handler sees
  // the same result whether it branches on carry or on extend.
  static void carry(bool set) {
    g_machine.cpu.sr = static_cast<uint16_t>((g_machine.cpu.sr & ~(SR_X | SR_C)) | (set ? (SR_X | SR_C) : 0));
  }

  // Read at each call of the touch stubs, so a test may flip it between frames.
  bool touching = false;
};
