// Fixture of the object library's tests: the library's routines and the
// slot clears at their addresses, the shared services as stand-ins (the
// free-slot searches and slot clears are the real ones), and helpers for
// slots and condition codes.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "game_routines.h"
#include "game/testing/game_kit.h"

// The object library's routines by address.
inline const std::vector<DispatchEntry>& library_routine_entries() {
  // Built once, on the first call, as a function-local static, and returned by reference on every
  // call after that. Each entry pairs a routine's address with the native function that runs at
  // it. SetUp registers all of them, so a test can call any routine by its at:: address.
  static const std::vector<DispatchEntry> list = {
      {at::obj_emit_type365, obj_emit_type365},
      {at::obj_emit_type366, obj_emit_type366},
      {at::obj_partner_routine, obj_partner_routine},
      {at::obj_mirror_slots, obj_mirror_slots},
      {at::obj_make_mirror_image, obj_make_mirror_image},
      {at::obj_copy_parent_to_child, obj_copy_parent_to_child},
      {at::obj_decay_x_vel_b, obj_decay_x_vel_b},
      {at::obj_decay_x_vel, obj_decay_x_vel},
      {at::obj_decay_y_vel, obj_decay_y_vel},
      {at::obj_probe_tile_response, obj_probe_tile_response},
      {at::obj_tile_response_snap_down, obj_tile_response_snap_down},
      {at::obj_tile_response_none, obj_tile_response_none},
      {at::obj_touch_player, obj_touch_player},
      {at::obj_touch_player_box, obj_touch_player_box},
      {at::obj_find_free_slot_top, obj_find_free_slot_top},
      {at::obj_find_free_slot_low, obj_find_free_slot_low},
      {at::obj_find_free_slot_high, obj_find_free_slot_high},
      {at::obj_find_free_slot_down, obj_find_free_slot_down},
      {at::obj_spawn_type99_flagged, obj_spawn_type99_flagged},
      {at::obj_spawn_type99, obj_spawn_type99},
      {at::obj_set_flash_phase, obj_set_flash_phase},
      {at::obj_sound_every_16_frames, obj_sound_every_16_frames},
      {at::obj_random_sound, obj_random_sound},
      {at::obj_random_sound_copy, obj_random_sound_copy},
      {at::obj_hit_sound, obj_hit_sound},
      {at::obj_spawn_debris347_at_origin, obj_spawn_debris347_at_origin},
      {at::obj_spawn_debris347, obj_spawn_debris347},
      {at::obj_spawn_debris312_at_origin, obj_spawn_debris312_at_origin},
      {at::obj_spawn_debris312, obj_spawn_debris312},
      {at::obj_spawn_debris_at_origin, obj_spawn_debris_at_origin},
      {at::obj_spawn_debris, obj_spawn_debris},
      {at::obj_place_debris, obj_place_debris},
      {at::obj_debris_return, obj_debris_return},
      {at::obj_spawn_from_registers, obj_spawn_from_registers},
      {at::obj_init_from_registers, obj_init_from_registers},
      {at::obj_spawn_return, obj_spawn_return},
      {at::obj_become_explosion, obj_become_explosion},
      {at::obj_hit_sound_once, obj_hit_sound_once},
      {at::obj_clear_long_88, obj_clear_long_88},
      {at::obj_delete, obj_delete},
      {at::obj_clear_a2, obj_clear_a2},
      {at::obj_clear_a2_keep, obj_clear_a2_keep},
      {at::obj_facing_player_test, obj_facing_player_test},
      {at::obj_x_vs_player, obj_x_vs_player},
      {at::obj_compare_x_with_player, obj_compare_x_with_player},
      {at::obj_limit_x_vel, obj_limit_x_vel},
      {at::obj_find_free_effect_slot, obj_find_free_effect_slot},
      {at::obj_find_free_slot_in_range, obj_find_free_slot_in_range},
      {at::obj_return_carry_set, obj_return_carry_set},
      {at::obj_return_carry_clear, obj_return_carry_clear},
      {at::obj_find_free_general_slot, obj_find_free_general_slot},
      {at::obj_find_free_effect_slot_down, obj_find_free_effect_slot_down},
      {at::obj_find_free_slot_down_to, obj_find_free_slot_down_to},
      {at::obj_collect_free_slots, obj_collect_free_slots},
      {at::obj_overlap_player, obj_overlap_player},
      {at::obj_return_carry_set_b, obj_return_carry_set_b},
      {at::obj_overlap_object, obj_overlap_object},
      {at::obj_sound_every_4_frames, obj_sound_every_4_frames},
      {at::obj_reset_motion, obj_reset_motion},
      {at::obj_set_tile_priority, obj_set_tile_priority},
      {at::obj_copy_32_longs, obj_copy_32_longs},
      {at::obj_random_point_near_actor, obj_random_point_near_actor},
      {at::obj_random_offset, obj_random_offset},
      {at::obj_random_offset_y, obj_random_offset_y},
      {at::obj_random_screen_x, obj_random_screen_x},
      {at::obj_random_screen_y, obj_random_screen_y},
      {at::obj_spawn_effect_from_record, obj_spawn_effect_from_record},
      {at::obj_make_effect_mirrored, obj_make_effect_mirrored},
      {at::obj_make_effect, obj_make_effect},
      {at::obj_spawn_type88, obj_spawn_type88},
      {at::obj_type88_update, obj_type88_update},
      {at::obj_spawn_type23_child, obj_spawn_type23_child},
      {at::obj_type23_child_update, obj_type23_child_update},
      {at::obj_spawn_type24, obj_spawn_type24},
      {at::obj_stray_0365aa, obj_stray_0365aa},
      {at::obj_stray_0365ae, obj_stray_0365ae},
      {at::obj_spawn_type21_from_actor, obj_spawn_type21_from_actor},
      {at::obj_spawn_type21_thrown, obj_spawn_type21_thrown},
      {at::obj_type21_update, obj_type21_update},
      {at::obj_fall_and_blink, obj_fall_and_blink},
      {at::obj_above_surface_test, obj_above_surface_test},
      {at::obj_near_surface_test, obj_near_surface_test},
      {at::obj_surface_test_false, obj_surface_test_false},
      {at::obj_spawn_splash, obj_spawn_splash},
      {at::obj_age_and_expire, obj_age_and_expire},
      {at::obj_spawn_bubble, obj_spawn_bubble},
      {at::obj_wobble_to_surface, obj_wobble_to_surface},
      {at::obj_fire_spread3, obj_fire_spread3},
      {at::obj_fire_spread5, obj_fire_spread5},
      {at::obj_fire_return, obj_fire_return},
      {at::obj_fire_at_player, obj_fire_at_player},
      {at::obj_init_shot, obj_init_shot},
      {at::obj_launch_shot, obj_launch_shot},
      {at::obj_shot_update, obj_shot_update},
  };
  // A const reference, so no fixture can reorder or add to the shared list.
  return list;
}

class LibraryTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Tests reach the same image() later to write their own ROM tables, as the aimed-shot and
    // type-24 tests do, before they call a routine.
    image();
    // Each entry goes in as its own one-element list.
    for (const DispatchEntry& e : library_routine_entries()) routines({e});
    // The two slot clears are not in the library list, but the library's routines call them. They
    // are registered here as the real routines beside the library's own.
    routines({{at::obj_clear_slot_a1, obj_clear_slot_a1}, {at::obj_clear_slot_a2, obj_clear_slot_a2}});
    stand_in_services(SVC_SOUND | SVC_RANDOM | SVC_MATHS | SVC_POINTS);
    // install() runs after the registrations.
    install();
  }
  // Every slot from `first` to `last` occupied (type 1), except those listed.
  static void occupy(int first, int last, std::initializer_list<int> free = {}) {
    // Writes type 1 into the first word of every slot from first to last, inclusive. For example,
    // occupy(48, 63, {50}) leaves slot 50 as the only slot in 48-63 with a zero type.
    for (int n = first; n <= last; ++n) ram_w16(slot::address(n), 1);
    // Only the type word of a freed slot is zeroed. The slot's other fields keep whatever an
    // earlier case left there.
    for (int n : free) ram_w16(slot::address(n), 0);
  }
  // A slot address as the routines hold it in a register.
  static constexpr uint32_t reg(int n) { return 0xFF000000u | slot::address(n); }
  // These read one condition-code bit of the emulated status register after a call. The spawners
  // report that no slot was free with carry set.
  bool carry() { return cpu().sr & SR_C; }
  bool extend() { return cpu().sr & SR_X; }
  bool zero() { return cpu().sr & SR_Z; }
  // The full 32-bit register, so tests can check high words that a routine keeps, such as D6's
  // 0x7777 in the type-23 cases.
  uint32_t d(int n) { return cpu().d[n]; }
  uint32_t a(int n) { return cpu().a[n]; }
};
