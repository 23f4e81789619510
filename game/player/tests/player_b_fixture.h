// Fixture of the flight, carried, death, water and climb handler tests: a
// synthetic image filled with $4AFC holding only the tables these handlers
// read, the handlers by address, and recording stand-ins for the
// player-support routines they call. The stand-ins keep the contracts the
// handlers rely on (the setters write the state and zero the state timer,
// the motion steps and decays do their arithmetic, the hurt tests answer
// in the carry) and take their answers from `support`.
#pragma once
#include <cstdint>
#include <vector>

#include "game/testing/game_kit.h"

void player_state_flight_take_off();
void player_state_flight();
void player_state_flight_attack();
void player_accel_x_from_pad_fast();
void player_accel_y_from_pad_fast();
void player_decay_x_vel_fast();
void player_decay_y_vel_fast();
void player_carried_handler();
void player_carried_hurt();
void player_set_state_43();
void player_death_fall();
void player_stage_clear_handler();
void player_surface_idle();
void player_surface_attack();
void player_underwater_swim();
void player_underwater_attack();
void player_surface_move();
void player_water_knockback();
void player_underwater_stand();
void player_underwater_stand_resume();
void player_underwater_stand_to_attack();
void player_water_floor_state_31();
void player_water_floor_none();
void player_underwater_ground_attack();
void player_underwater_ground_attack_floor();
void player_underwater_ground_attack_hurt();
void player_underwater_ground_attack_end();
void player_underwater_walk();
void player_underwater_walk_resume();
void player_underwater_walk_to_attack();
void player_underwater_sink();
void player_underwater_sink_misentry();
void player_underwater_sink_move();
void player_underwater_sink_land();
void player_underwater_sink_hurt();
void player_underwater_sink_end();
void player_underwater_sink_to_attack();
void player_water_land_state_20();
void player_water_land_none();
void player_underwater_rise();
void player_climb_hold();
void player_climb_jump_off();
void player_climb_move();
void player_climb_floor_none();

// Answers of the player-support stand-ins.
struct SupportAnswers {
  bool hurt = false;             // the hurt tests set the carry
  int16_t hurt_damage = 0;       // and take this from obj.hp
  uint16_t terrain_result = 0;   // left by player_terrain_step
  int32_t terrain_y_push = 0;    // added to y by player_terrain_step
  uint16_t sensor3_class = 0;    // sensor3_terrain_class after the terrain step
  uint16_t charged_state = 8;    // state a charged move sets (charge >= 59)
};

class PlayerBTest : public GameTest {
 protected:
  static constexpr int PLAYER = 0;
  static constexpr uint32_t A1 = 0xFFFFC000u;
  // The player-support routines the handlers call and their stand-ins' state
  // numbers (setters) are in the .cpp.
  void SetUp() override;

  // Runs a handler once as the state dispatch does: A1 = the player slot.
  void run(uint32_t handler);
  // One frame as the player-slot step and the update give it: move by the
  // velocities, state timer + 1, then the handler of the current state
  // through `state_table` (the test's own state-to-handler map), or when
  // that is empty through the image's PLAYER_STATE_TABLE.
  void frame();
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  std::vector<std::pair<uint16_t, uint32_t>> state_table;

  void pad(uint8_t held, uint8_t pressed = 0) {
    ram_w8(ram::pad_held, held);
    ram_w8(ram::pad_pressed, pressed);
  }
  void water_line(int pixel) { ram_w32(ram::surface_level, static_cast<uint32_t>(pixel) << 16); }

  uint16_t state() const { return static_cast<uint16_t>(slot_get(PLAYER, obj::state)); }
  int32_t x_vel() const { return static_cast<int32_t>(slot_get(PLAYER, obj::x_vel)); }
  int32_t y_vel() const { return static_cast<int32_t>(slot_get(PLAYER, obj::y_vel)); }
  uint32_t y_fx() const { return slot_get(PLAYER, obj::y); }
  int16_t timer() const { return static_cast<int16_t>(slot_get(PLAYER, obj::timer)); }

  // The setters the stand-ins ran, as state numbers, in order; the other
  // support calls by address are in calls().
  std::vector<uint16_t> setters;
  // Support routines called, by address, in order (setters included).
  std::vector<uint32_t> support_calls() const { return call_addresses(); }
  int count(uint32_t address) const;
  // D0 (box index) and A0 (box table) of every attack test.
  std::vector<std::pair<uint32_t, uint32_t>> attack_tests() const;

  SupportAnswers support;
};
