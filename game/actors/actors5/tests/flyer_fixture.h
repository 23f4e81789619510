// Shared fixture of the flyer family's tests: the routines under test, the
// services as recording stand-ins, and stand-ins for the puff emitter, the
// hit-point scaling and the seven-object spawner that keep their contracts.
#pragma once
#include <cstdint>
#include <vector>

#include "game/testing/game_kit.h"
#include "game_routines.h"

// The family's routines by address.
inline const std::vector<DispatchEntry>& flyer_family_entries() {
  static const std::vector<DispatchEntry> list = {
      {at::actor_flyer_appear, actor_flyer_appear},
      {at::actor_flyer_start, actor_flyer_start},
      {at::actor_flyer_run, actor_flyer_run},
      {at::actor_flyer_animate, actor_flyer_animate},
      {at::actor_flyer_defeated, actor_flyer_defeated},
      {at::actor_flyer_blink_out, actor_flyer_blink_out},
      {at::actor_flyer_wait, actor_flyer_wait},
      {at::actor_flyer_final_burst, actor_flyer_final_burst},
      {at::actor_flyer_burst_countdown, actor_flyer_burst_countdown},
      {at::actor_band_bounce, actor_band_bounce},
      {at::actor_band_test, actor_band_test},
      {at::actor_bounce_in_view, actor_bounce_in_view},
      {at::actor_bounce_sound, actor_bounce_sound},
      {at::actor_fall_step, actor_fall_step},
      {at::actor_enter_moving, actor_enter_moving},
      {at::actor_bouncer_handler, actor_bouncer_handler},
      {at::actor_bouncer_bounce, actor_bouncer_bounce},
      {at::actor_bouncer_knocked, actor_bouncer_knocked},
      {at::actor_bouncer_expire, actor_bouncer_expire},
      {at::actor_bouncer_fall, actor_bouncer_fall},
      {at::actor_bouncer_delete, actor_bouncer_delete},
      {at::actor_hopper_handler, actor_hopper_handler},
      {at::actor_emit_blast_piece, actor_emit_blast_piece},
      {at::actor_spawn_type44_child, actor_spawn_type44_child},
      {at::actor_collapse_blast, actor_collapse_blast},
      {at::actor_collapse_wait, actor_collapse_wait},
      {at::actor_weak_point_handler, actor_weak_point_handler},
      {at::actor_weak_point_delete, actor_weak_point_delete},
      {at::actor_weak_point_last_puff, actor_weak_point_last_puff},
      {at::actor_part_handler, actor_part_handler},
      {at::actor_dispatch_word80, actor_dispatch_word80},
      {at::actor_flicker_even_frames, actor_flicker_even_frames},
      {at::actor_screen_box_test, actor_screen_box_test},
      {at::actor_box_test, actor_box_test},
      {at::actor_end_with_effect, actor_end_with_effect},
      {at::actor_end_when_destroyed, actor_end_when_destroyed},
      {at::actor_end_after_countdown, actor_end_after_countdown},
      {at::actor_hide_outside_view, actor_hide_outside_view},
      {at::actor_end_after_terrain_touch, actor_end_after_terrain_touch},
      {at::actor_spread_burst, actor_spread_burst}};
  return list;
}

// The slot the object under test runs in.
constexpr int FLYER_OBJ = 9;

class FlyerFamilyTest : public GameTest {
 protected:
  static constexpr int OBJ = FLYER_OBJ;

  void SetUp() override {
    GameTest::SetUp();
    for (const DispatchEntry& e : flyer_family_entries()) routines({e});
    stand_in_services(SVC_SOUND | SVC_SLOT_CLEARS | SVC_FREE_SLOTS | SVC_POINTS | SVC_TERRAIN);
    // A puff only when D0.w is 0; A1 comes back unchanged, D0-D3 and A2 do not.
    stub(at::actor_emit_type45, [this] {
      puff_d0.push_back(static_cast<uint16_t>(cpu().d[0]));
      cpu().d[1] = cpu().d[2] = cpu().d[3] = CLOBBER;
      cpu().a[2] = CLOBBER;
    });
    // Scales in place, keeping D0-D2: here to three quarters.
    stub(at::util_scale_hit_points, [] { ram_w16(ram::scaled_hit_points, ram16(ram::scaled_hit_points) * 3 / 4); });
    // Keeps A1; every other register is its own.
    stub(at::actor_spawn_seven_from_tables, [this] {
      for (int r = 0; r < 8; ++r) cpu().d[r] = CLOBBER;
      for (int r : {0, 2, 3, 4, 5, 6}) cpu().a[r] = CLOBBER;
    });
    stub(at::actor_spawn_child_periodic);
    stub(at::actor_countdown_emit);
    stub(at::actor_emit_type45_every_16, [this] {
      every16_d0.push_back(ram16(ram::frame_counter) & 15);
      cpu().d[0] = ram16(ram::frame_counter) & 15;
      cpu().d[1] = cpu().d[2] = cpu().d[3] = CLOBBER;
      cpu().a[2] = CLOBBER;
    });
    stub(at::actor_phase_object);
    stub(at::actor_hover_signal_handler);
    image().words(rom::flyer_frame_table, {10, 0, 11, 1, 12, 0x0100, 13, 0x00FF, 14, 0, 15, 1});
    image().longs(rom::bouncer_velocity_table, {0x18000, 0xFFFC0000, 0xFFFF0000, 0xFFFB8000});
    install();
    cpu().a[1] = 0xFF000000u | slot::address(OBJ);  // for tests that call() a handler of OBJ
  }

  void frame(uint16_t counter) { ram_w16(ram::frame_counter, counter); }
  // Fills every slot but the listed ones, so that free-slot searches find only those.
  void only_free(std::initializer_list<int> free) {
    for (int n = slot::POOL_FIRST; n <= slot::LAST; ++n) {
      bool keep = false;
      for (int f : free) keep |= f == n;
      if (!keep && slot_get(n, obj::type) == 0) SlotBuilder(n).type(1);
    }
  }
  // A terrain probe's answer: D2 = class << 16 | kind.
  static TerrainAnswer ground(uint32_t d2) {
    TerrainAnswer t;
    t.d2 = d2;
    return t;
  }
  uint8_t flags(int n = OBJ) const { return static_cast<uint8_t>(slot_get(n, obj::flags)); }

  std::vector<uint16_t> puff_d0;
  std::vector<uint16_t> every16_d0;
};
