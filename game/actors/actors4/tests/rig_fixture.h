// Shared pieces of the rig's tests: its routines by address, and the stage
// work longs that record its four slots.
#pragma once
#include <vector>

#include "game/actors/actors4/rig_layout.h"
#include "game/testing/game_kit.h"
#include "game_routines.h"

namespace rig_test {

// The set-up states and the running state with the input rules and drive.
inline const std::vector<DispatchEntry>& setup_routines() {
  static const std::vector<DispatchEntry> list = {
      {at::actor_rig_relocate, actor_rig_relocate},       {at::actor_rig_make_parts, actor_rig_make_parts},
      {at::actor_rig_land, actor_rig_land},               {at::actor_rig_ground_probe, actor_rig_ground_probe},
      {at::actor_rig_show_part, actor_rig_show_part},     {at::actor_rig_place_part, actor_rig_place_part}};
  return list;
}

inline const std::vector<DispatchEntry>& running_routines() {
  static const std::vector<DispatchEntry> list = {
      {at::actor_rig_script_start, actor_rig_script_start},
      {at::actor_rig_input, actor_rig_input},
      {at::actor_rig_edge_input_288, actor_rig_edge_input_288},
      {at::actor_rig_edge_input_240, actor_rig_edge_input_240},
      {at::actor_rig_edge_input, actor_rig_edge_input},
      {at::actor_rig_seek_input, actor_rig_seek_input},
      {at::actor_rig_script_input, actor_rig_script_input},
      {at::actor_rig_button_input, actor_rig_button_input},
      {at::actor_rig_run, actor_rig_run},
      {at::actor_rig_step, actor_rig_step},
      {at::actor_rig_drive, actor_rig_drive},
      {at::actor_rig_copy_x_vel, actor_rig_copy_x_vel},
      {at::actor_rig_press_a, actor_rig_press_a},
      {at::actor_rig_press_b, actor_rig_press_b},
      {at::actor_rig_go_right, actor_rig_go_right},
      {at::actor_rig_go_left, actor_rig_go_left},
      {at::actor_rig_moving, actor_rig_moving},
      {at::actor_rig_lower_part_frame, actor_rig_lower_part_frame}};
  return list;
}

// rig_slots as the relocate state leaves them.
inline void record_rig_slots() {
  ram_w32(rig::SLOTS, 0xFF000000u | ram::set_piece_slot_15);
  ram_w32(rig::UPPER_SLOT, 0xFF000000u | ram::right_part_slot);
  ram_w32(rig::MIDDLE_SLOT, 0xFF000000u | ram::set_piece_slot_17);
  ram_w32(rig::LOWER_SLOT, 0xFF000000u | ram::rally_arm_left);
}

}  // namespace rig_test
