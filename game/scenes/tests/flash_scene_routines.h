// The flash scene as its tests install it: its own routines with the object
// system's clears and effect makers it calls, and its state table.
#pragma once
#include <cstdint>
#include <vector>

#include "game/testing/game_kit.h"
#include "game_routines.h"

inline const std::vector<DispatchEntry>& flash_scene_routines() {
  static const std::vector<DispatchEntry> list = {
      {at::scene_flash_run, scene_flash_run},
      {at::scene_flash_setup, scene_flash_setup},
      {at::scene_flash_spawn_d080, scene_flash_spawn_d080},
      {at::scene_flash_make_type381, scene_flash_make_type381},
      {at::scene_flash_spawn_d100, scene_flash_spawn_d100},
      {at::scene_flash_sparkle, scene_flash_sparkle},
      {at::scene_flash_count, scene_flash_count},
      {at::scene_flash_burst, scene_flash_burst},
      {at::scene_flash_band, scene_flash_band},
      {at::scene_flash_fill_tile, scene_flash_fill_tile},
      {at::scene_flash_widen, scene_flash_widen},
      {at::obj_clear_a2, obj_clear_a2},
      {at::obj_clear_a2_keep, obj_clear_a2_keep},
      {at::obj_spawn_effect_from_record, obj_spawn_effect_from_record},
      {at::obj_make_effect_mirrored, obj_make_effect_mirrored},
      {at::obj_make_effect, obj_make_effect},
  };
  return list;
}

// The synthetic state table: the scene's routines in their playing order,
// then `after` (whatever follows the last wait) for the three states beyond.
inline void flash_scene_states(RomImage& rom, uint32_t after) {
  rom.state_table(rom::FLASH_SCENE_STATE_TABLE,
                  {at::scene_flash_setup, at::scene_flash_count, at::scene_flash_spawn_d080, at::scene_flash_sparkle,
                   at::scene_flash_spawn_d100, at::scene_flash_sparkle, at::scene_flash_burst, at::scene_flash_band,
                   at::scene_flash_fill_tile, at::scene_flash_widen, at::scene_flash_count, after, after, after});
}
