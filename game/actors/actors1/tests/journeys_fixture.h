// Fixture of the journey handlers' tests (stage exits, area transitions,
// their converters and starters, the lifters and the departure cutscene):
// the handlers by address and stand-ins for the services they call, with a
// touch test whose answer the test sets.
#pragma once
#include <vector>

#include "game/testing/game_kit.h"

#define JOURNEY_ROUTINES(X)                                                                         \
  X(actor_stage_exit_to_6) X(actor_stage_exit_to_7) X(actor_stage_exit_trigger)                     \
  X(actor_area_transition) X(area_transition_init) X(area_transition_wait_touch)                    \
  X(area_transition_wait_fade) X(area_transition_run_hook) X(area_transition_relocate)              \
  X(area_transition_return) X(area_transition_follow) X(area_transition_fade_in)                    \
  X(area_transition_delete) X(pal_copy_colours_1_15) X(actor_stage_exit_to_41)                      \
  X(actor_stage_exit_to_42) X(actor_become_area_transition) X(actor_become_stage_exit)              \
  X(actor_area_transition_1) X(actor_area_transition_2) X(actor_area_transition_3)                  \
  X(actor_area_transition_4) X(actor_lifter_to_transition) X(lifter_a_setup) X(lifter_a_wait)       \
  X(lifter_a_pull) X(lifter_a_lift) X(lifter_a_hand_over) X(lifter_lookup_transition)               \
  X(actor_lifter_to_exit) X(lifter_b_setup) X(lifter_b_wait) X(lifter_b_pull) X(lifter_b_lift)      \
  X(lifter_b_hand_over) X(lifter_lookup_exit_stage) X(actor_departure_cutscene)                  \
  X(departure_take_player) X(departure_wait_65) X(departure_walk_off) X(departure_place_carrier)    \
  X(departure_carrier_in) X(departure_run_back) X(departure_wait_49) X(departure_fade_out)          \
  X(departure_restart) X(actor_departure_carrier) X(carrier_init) X(carrier_idle) X(carrier_flash)  \
  X(carrier_shake) X(carrier_done) X(actor_still_sprite_311)

#define JOURNEY_DECLARE(name) void name();
JOURNEY_ROUTINES(JOURNEY_DECLARE)
#undef JOURNEY_DECLARE

// The palette script record the fades run in.
constexpr uint32_t FADE_RECORD = ram::palette_scripts;

// What a stand-in of the effect spawner saw.
struct SpawnedEffect {
  uint32_t slot, x, y, x_vel, y_vel, record;
};

class JourneyTest : public GameTest {
 protected:
  // The handlers, the state tables they jump through, and stand-ins that keep
  // their owners' contracts and record what they were asked (only the sound
  // requests when the test runs the real services).
  void use(bool service_stand_ins = true) {
#define JOURNEY_ENTRY(name) {at::name, name},
    routines({JOURNEY_ROUTINES(JOURNEY_ENTRY)});
#undef JOURNEY_ENTRY
    image()
        .state_table(rom::AREA_TRANSITION_STATES,
                     {at::area_transition_init, at::area_transition_wait_touch, at::area_transition_wait_fade,
                      at::area_transition_run_hook, at::area_transition_relocate, at::area_transition_fade_in,
                      at::area_transition_delete})
        .state_table(rom::LIFTER_A_STATES, {at::lifter_a_setup, at::lifter_a_wait, at::lifter_a_pull,
                                            at::lifter_a_lift, at::lifter_a_hand_over})
        .state_table(rom::LIFTER_B_STATES, {at::lifter_b_setup, at::lifter_b_wait, at::lifter_b_pull,
                                            at::lifter_b_lift, at::lifter_b_hand_over})
        .state_table(rom::DEPARTURE_STATES,
                     {at::departure_take_player, at::departure_wait_65, at::departure_walk_off,
                      at::departure_place_carrier, at::departure_carrier_in, at::departure_run_back,
                      at::departure_wait_49, at::departure_fade_out, at::departure_restart})
        .state_table(rom::DEPARTURE_CARRIER_STATES, {at::carrier_init, at::carrier_idle, at::carrier_flash,
                                                     at::carrier_shake, at::carrier_done});
    if (!service_stand_ins) {
      stand_in_services(SVC_SOUND);
      install();
      return;
    }
    stand_in_services(SVC_SOUND | SVC_SLOT_CLEARS | SVC_FREE_SLOTS);
    auto touch = [this] { carry(!touching || static_cast<int16_t>(ram16(ram::player_hp)) < 0); };
    stub(at::obj_touch_player_box, touch);
    stub(at::obj_overlap_player, [this] { carry(!touching); });
    // Starts the script when record 0 is idle; A0 = the record, A1 one on.
    stub(at::pal_start_script, [this] {
      scripts.push_back(tr_a(1));
      tr_a(0) = 0xFF000000u | FADE_RECORD;
      if (ram16(FADE_RECORD) != 0) return;
      ram_w8(FADE_RECORD + 1, 6);
      tr_a(1) += 1;
    });
    stub(at::scroll_set_geometry, [] {
      ram_w16(ram::plane_stream_flag, 0);
      ram_w16(ram::scroll_geometry_applied, ram16(ram::scroll_geometry));
      tr_d(0) = CLOBBER;
      tr_a(0) = CLOBBER;
    });
    stub(at::cam_set_follow_player, [] {
      if (static_cast<int16_t>(ram16(ram::scroll_geometry)) <= 1) return;
      tr_a(1) = 0xFFFFC000u;
      ram_w16(ram::camera_mode, 1);
      ram_w32(ram::follow_prev_x, ram32(ram::player_x));
      ram_w32(ram::follow_prev_y, ram32(ram::player_y));
    });
    stub(at::obj_clear_spawn_flags);
    // A point around the actor at A1: its position plus the masks' halves.
    stub(at::obj_random_point_near_actor, [this] {
      points_near.push_back(tr_a(1) & 0xFFFFFF);
      tr_d(0) = ram32((tr_a(1) & 0xFFFFFF) + obj::x) + ((tr_d(6) & 0xFFFF) << 15);
      tr_d(1) = ram32((tr_a(1) & 0xFFFFFF) + obj::y) + ((tr_d(7) & 0xFFFF) << 15);
      tr_d(6) = (tr_d(6) & 0xFFFF0000u) | ((tr_d(6) & 0xFFFF) >> 1);
      tr_d(7) = (tr_d(7) & 0xFFFF0000u) | ((tr_d(7) & 0xFFFF) >> 1);
    });
    stub(at::obj_spawn_effect_from_record, [this] {
      uint32_t slot = tr_a(2) & 0xFFFFFF;
      effects.push_back({slot, tr_d(0), tr_d(1), tr_d(2), tr_d(3), tr_a(3)});
      ram_w16(slot, 85);
    });
    install();
  }

  static void carry(bool set) {
    g_machine.cpu.sr = static_cast<uint16_t>((g_machine.cpu.sr & ~(SR_X | SR_C)) | (set ? (SR_X | SR_C) : 0));
  }
  // Ends the running palette script, as its last step does.
  static void end_fade() { ram_w16(FADE_RECORD, 0); }

  bool touching = false;
  std::vector<uint32_t> scripts;
  std::vector<uint32_t> points_near;
  std::vector<SpawnedEffect> effects;
};
