// Fixture of the arena family's tests (fixed exits, the controller-2
// marker, the surface row, the boss set piece, falling debris and blocks):
// the handlers by address, the object system's real slot filling, and the
// shared service stand-ins the test asks for; where a group of stand-ins is
// not asked for, the real routines serve it.
#pragma once
#include <cstdint>
#include <vector>

#include "game/actors/actors6/boss_body.h"
#include "game_routines.h"
#include "game/testing/game_kit.h"

#define ARENA_ROUTINES(X)                                                                              \
  X(actor_exit_to_stage_12_02883a) X(actor_exit_fixed_stage_028840) X(actor_exit_to_stage_13_02884c)     \
  X(actor_exit_to_stage_14_028854) X(actor_exit_to_stage_15_02885c) X(actor_exit_to_stage_43_028864)     \
  X(actor_pad2_marker_0287b8) X(actor_create_group_d500) X(actor_delete_group_d500)                      \
  X(actor_surface_row_place_027726) X(actor_return_02776e) X(actor_surface_row_place_odd_027770)         \
  X(actor_load_palette_target_b_0277aa) X(actor_boss_set_piece_027e28) X(actor_boss_return_028600)      \
  X(actor_boss_part_destroyed_028602) X(actor_boss_place_parts_02863a) X(actor_boss_fire_type73_028680)  \
  X(actor_boss_spawn_type44_028766) X(actor_figure_debris_drift_02935e) X(actor_figure_drop_debris_02936c) \
  X(actor_figure_spawn_debris_029378) X(actor_debris_0293fe) X(actor_falling_block_029e56)

// The 128 bytes a slot is expected to hold: zeros, then fields by name at
// their widths; positions in whole pixels (fractions 0).
struct SlotImage {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(slot::BYTES, 0);
  SlotImage& field(SlotField f, uint32_t v) {
    for (int i = 0; i < f.bytes; ++i) bytes[f.offset + i] = static_cast<uint8_t>(v >> (8 * (f.bytes - 1 - i)));
    return *this;
  }
  SlotImage& pos(int16_t x, int16_t y) {
    return field(obj::x, static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16)
        .field(obj::y, static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16);
  }
};

// The arena routines by address.
inline std::vector<DispatchEntry> arena_routine_entries() {
#define ARENA_ENTRY(name) {at::name, name},
  return {ARENA_ROUTINES(ARENA_ENTRY)};
#undef ARENA_ENTRY
}

// The boss's local body steps have no table entry: a call by address runs
// them from the cartridge in the interpreter. The synthetic image has no
// code, so these functions stand in for that run at their addresses.
inline std::vector<DispatchEntry> boss_image_code_stand_ins() {
  return {{at::actor_boss_body_step_twice_02847e, actor_boss_body_step_twice_02847e},
          {at::actor_boss_body_step_028488, actor_boss_body_step_028488},
          {at::actor_boss_move_body_0284f8, actor_boss_move_body_0284f8},
          {at::actor_boss_parts_update_028550, actor_boss_parts_update_028550}};
}

class ArenaTest : public GameTest {
 protected:
  // The arena routines, the real slot filling and stage exit trigger, and
  // stand-ins for the service groups given (the real searches and clears
  // when those groups are not among them).
  void use(unsigned groups) {
    for (const DispatchEntry& e : arena_routine_entries()) routines({e});
    if (boss_image_code)
      for (const DispatchEntry& e : boss_image_code_stand_ins()) routines({e});
    routines({{at::obj_init_from_registers, obj_init_from_registers},
              {at::obj_spawn_from_registers, obj_spawn_from_registers},
              {at::obj_spawn_return, obj_spawn_return},
              {at::actor_stage_exit_trigger, actor_stage_exit_trigger}});
    if (!(groups & SVC_FREE_SLOTS))
      routines({{at::obj_find_free_slot_top, obj_find_free_slot_top},
                {at::obj_find_free_slot_down, obj_find_free_slot_down}});
    if (!(groups & SVC_SLOT_CLEARS))
      routines({{at::obj_clear_slot_a1, obj_clear_slot_a1}, {at::obj_clear_slot_a2, obj_clear_slot_a2}});
    stand_in_services(groups);
    stub_extra();
    image();
    install();
  }
  // Stand-ins of a test's own, installed with the rest.
  virtual void stub_extra() {}
  // Whether the boss's body steps stand at their addresses; without them a
  // call of one by address reaches the $4AFC image and fails.
  bool boss_image_code = true;

  static bool carry() { return (g_machine.cpu.sr & SR_C) != 0; }
  // All 128 bytes of slot n.
  static std::vector<uint8_t> slot_bytes(int n) {
    std::vector<uint8_t> b(slot::BYTES);
    for (uint32_t i = 0; i < slot::BYTES; ++i) b[i] = ram8(slot::address(n) + i);
    return b;
  }
  // Slot n filled with a byte pattern, as an occupied slot a routine must
  // replace or keep.
  static void fill_slot(int n, uint8_t v) {
    for (uint32_t i = 0; i < slot::BYTES; ++i) ram_w8(slot::address(n) + i, v);
  }
};
