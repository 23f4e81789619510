// The surface line, its spawner and the swimmer by address, for their tests:
// the routines, the swimmer's state table as the tests' image holds it, and
// the signed clamp entry, which runs on into the real clamp.
#pragma once
#include <vector>

#include "game/testing/game_kit.h"
#include "runtime/exec/translated.h"

void actor_surface_line();
void actor_surface_line_init();
void actor_surface_line_bob();
void actor_surface_line_await_descent();
void actor_surface_line_follow();
void actor_surface_line_hold();
void actor_surface_line_spring();
void actor_surface_line_sink();
void actor_type361_spawner();
void actor_swimmer();
void actor_swimmer_coast();
void actor_swimmer_dart();
void actor_swimmer_drag_y();
void actor_swimmer_leap();
void actor_swimmer_defeat_launch();
void actor_swimmer_defeat_fall();
void actor_swimmer_pick_speed();
void actor_swimmer_face_player();
void actor_swimmer_face_left();
void actor_swimmer_face_right();
void actor_swimmer_turn();
void actor_swimmer_return();
void actor_swimmer_set_accel();
void actor_swimmer_move();
void actor_swimmer_debris();
void actor_swimmer_reset_anim();
void act_splitline_clamp();
void obj_spawn_type99();
void obj_decay_y_vel();

namespace surface_kit {

// The clamp entry does nothing itself and runs on into the shared clamp.
inline void clamp_entry() { TR_TAIL(at::act_splitline_clamp, 0); }

inline const std::vector<DispatchEntry>& clamp_routines() {
  static const std::vector<DispatchEntry> list = {
      {at::actor_clamp_signed_entry, clamp_entry},
      {at::act_splitline_clamp, act_splitline_clamp},
  };
  return list;
}

inline const std::vector<DispatchEntry>& line_routines() {
  static const std::vector<DispatchEntry> list = {
      {at::actor_surface_line, actor_surface_line},
      {at::actor_surface_line_init, actor_surface_line_init},
      {at::actor_surface_line_bob, actor_surface_line_bob},
      {at::actor_surface_line_await_descent, actor_surface_line_await_descent},
      {at::actor_surface_line_follow, actor_surface_line_follow},
      {at::actor_surface_line_hold, actor_surface_line_hold},
      {at::actor_surface_line_spring, actor_surface_line_spring},
      {at::actor_surface_line_sink, actor_surface_line_sink},
      {at::actor_type361_spawner, actor_type361_spawner},
  };
  return list;
}

inline const std::vector<DispatchEntry>& swimmer_routines() {
  static const std::vector<DispatchEntry> list = {
      {at::actor_swimmer, actor_swimmer},
      {at::actor_swimmer_coast, actor_swimmer_coast},
      {at::actor_swimmer_dart, actor_swimmer_dart},
      {at::actor_swimmer_drag_y, actor_swimmer_drag_y},
      {at::actor_swimmer_leap, actor_swimmer_leap},
      {at::actor_swimmer_defeat_launch, actor_swimmer_defeat_launch},
      {at::actor_swimmer_defeat_fall, actor_swimmer_defeat_fall},
      {at::actor_swimmer_pick_speed, actor_swimmer_pick_speed},
      {at::actor_swimmer_face_player, actor_swimmer_face_player},
      {at::actor_swimmer_face_left, actor_swimmer_face_left},
      {at::actor_swimmer_face_right, actor_swimmer_face_right},
      {at::actor_swimmer_turn, actor_swimmer_turn},
      {at::actor_swimmer_return, actor_swimmer_return},
      {at::actor_swimmer_set_accel, actor_swimmer_set_accel},
      {at::actor_swimmer_move, actor_swimmer_move},
      {at::actor_swimmer_debris, actor_swimmer_debris},
      {at::actor_swimmer_reset_anim, actor_swimmer_reset_anim},
      {at::obj_decay_y_vel, obj_decay_y_vel},
  };
  return list;
}

// The swimmer's own blocks by state, and the entries the table leads the
// other states to in the tests' image: states 5 and 7 dart, 6 and 8 coast.
constexpr uint32_t SET_UP = 0x020AB6, NEW_HEADING = 0x020AD8, CRUISE = 0x020AFE, DECIDE = 0x020B0C,
                   PATROL = 0x020B46, FLEE_START = 0x020BB2, FLEE = 0x020BDA;
inline void swimmer_table(RomImage& rom) {
  rom.state_table(rom::SWIMMER_STATE_TABLE,
                  {SET_UP, NEW_HEADING, CRUISE, DECIDE, PATROL, at::actor_swimmer_dart, at::actor_swimmer_coast,
                   at::actor_swimmer_dart, at::actor_swimmer_coast, at::actor_swimmer_leap, FLEE_START, FLEE,
                   at::actor_swimmer_defeat_launch, at::actor_swimmer_defeat_fall});
}

// Speed limits 1.0, 1.5, 2.0, 3.0 and dart y velocities 1/32, 1.0, 1.5, 2.0
// by (random & 12) / 4.
constexpr uint32_t SPEEDS[4] = {0x10000, 0x18000, 0x20000, 0x30000};
constexpr uint32_t DART_Y[4] = {0x0800, 0x10000, 0x18000, 0x20000};
inline void swimmer_data(RomImage& rom) {
  swimmer_table(rom);
  rom.longs(rom::SWIMMER_SPEED_TABLE, {SPEEDS[0], SPEEDS[1], SPEEDS[2], SPEEDS[3]});
  rom.longs(rom::SWIMMER_DART_Y_TABLE, {DART_Y[0], DART_Y[1], DART_Y[2], DART_Y[3]});
}

inline void line_table(RomImage& rom) {
  rom.state_table(rom::SURFACE_LINE_STATE_TABLE,
                  {at::actor_surface_line_init, at::actor_surface_line_bob, at::actor_surface_line_await_descent,
                   at::actor_surface_line_follow, at::actor_surface_line_hold});
}

// Slots searched for a release, per difficulty: count words (count + 1 tried).
inline void count_table(RomImage& rom) { rom.words(rom::TYPE361_COUNT_TABLE, {1, 2, 3, 5}); }

}  // namespace surface_kit
