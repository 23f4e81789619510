// The step scene actor's own routines as the tests install them: those of
// its first states (with the runner) and those of its later states.
#pragma once
#include <vector>

#include "game/testing/game_kit.h"
#include "game_routines.h"

// The runner and the routines of the first states, up to the sound loop.
inline const std::vector<DispatchEntry>& step_scene_first_routines() {
  // Built once, on the first call, as a function-local static. Each entry pairs an address from at
  // with the routine that stands for it. StepSceneTest's SetUp installs these entries one at a
  // time, so this list decides which of the actor's routines really run in those tests. The runner
  // scene_steps_run comes first, and it is what frame() calls.
  static const std::vector<DispatchEntry> list = {
      {at::scene_steps_run, scene_steps_run},
      {at::scene_steps_timer10, scene_steps_timer10},
      {at::scene_steps_walk_in, scene_steps_walk_in},
      {at::scene_steps_next, scene_steps_next},
      {at::scene_steps_return, scene_steps_return},
      {at::scene_steps_wait, scene_steps_wait},
      {at::scene_steps_brake, scene_steps_brake},
      {at::scene_steps_black, scene_steps_black},
      {at::scene_steps_flip_view, scene_steps_flip_view},
      {at::scene_steps_palette, scene_steps_palette},
      {at::scene_steps_next_b, scene_steps_next_b},
      {at::scene_steps_timer20, scene_steps_timer20},
      {at::scene_steps_anim_c200, scene_steps_anim_c200},
      {at::scene_steps_launch_c200, scene_steps_launch_c200},
      {at::scene_steps_next_c, scene_steps_next_c},
      {at::scene_steps_remove_c200, scene_steps_remove_c200},
      {at::scene_steps_timer20_b, scene_steps_timer20_b},
      {at::scene_steps_player_anim_a, scene_steps_player_anim_a},
      {at::scene_steps_anim_c280, scene_steps_anim_c280},
      {at::scene_steps_next_d, scene_steps_next_d},
      {at::scene_steps_player_anim_b, scene_steps_player_anim_b},
      {at::scene_steps_shake, scene_steps_shake},
      {at::scene_steps_retreat, scene_steps_retreat},
      {at::scene_steps_timer80, scene_steps_timer80},
      {at::scene_steps_sound_loop, scene_steps_sound_loop},
  };
  // Returns a reference to the one static vector, so repeated calls share it and never copy it;
  // the reference stays valid for the rest of the program.
  return list;
}

// The routines of the later states, from the quake to the stage set.
inline const std::vector<DispatchEntry>& step_scene_later_routines() {
  // Built once, like the first list. StepSceneTest installs only the first list: scene_steps_quake
  // and scene_steps_skip, both listed here, are stubs there instead, so its tests see only that
  // those routines were called.
  static const std::vector<DispatchEntry> list = {
      {at::scene_steps_quake, scene_steps_quake},
      {at::scene_steps_quake_end, scene_steps_quake_end},
      {at::scene_steps_fade_white, scene_steps_fade_white},
      {at::scene_steps_next_e, scene_steps_next_e},
      {at::scene_steps_return_e, scene_steps_return_e},
      {at::scene_steps_wait_fade, scene_steps_wait_fade},
      {at::scene_steps_fade_to_lines, scene_steps_fade_to_lines},
      {at::scene_steps_launch_c300, scene_steps_launch_c300},
      {at::scene_steps_rise_c300, scene_steps_rise_c300},
      {at::scene_steps_next_f, scene_steps_next_f},
      {at::scene_steps_sound_6a, scene_steps_sound_6a},
      {at::scene_steps_anim_c280_b, scene_steps_anim_c280_b},
      {at::scene_steps_player_rise, scene_steps_player_rise},
      {at::scene_steps_next_g, scene_steps_next_g},
      {at::scene_steps_spawn_follower, scene_steps_spawn_follower},
      {at::scene_steps_aim_follower, scene_steps_aim_follower},
      {at::scene_steps_wait_follower, scene_steps_wait_follower},
      {at::scene_steps_sparks, scene_steps_sparks},
      {at::scene_steps_next_h, scene_steps_next_h},
      {at::scene_steps_return_h, scene_steps_return_h},
      {at::scene_steps_player_leap, scene_steps_player_leap},
      {at::scene_steps_player_fly_off, scene_steps_player_fly_off},
      {at::scene_steps_anim_c280_c, scene_steps_anim_c280_c},
      {at::scene_steps_next_i, scene_steps_next_i},
      {at::scene_steps_return_i, scene_steps_return_i},
      {at::scene_steps_launch_c380, scene_steps_launch_c380},
      {at::scene_steps_wait_c380, scene_steps_wait_c380},
      {at::scene_steps_skip, scene_steps_skip},
      {at::scene_steps_set_stage, scene_steps_set_stage},
  };
  // Same sharing as the first list: one static vector for every caller, kept for the program's
  // lifetime, holding the entries from the quake up to scene_steps_set_stage.
  return list;
}
