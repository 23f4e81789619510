// Fixture of the long opening scene's tests: the actor's routines and the
// object library routines it reaches, on a synthetic image holding the state
// table, the companions' records and the effect records; stand-ins for
// sounds, the random generator, the wave table, the palette script start and
// the scene fades (which keep their owners' contract: A0 or +100 = palette
// script record 0).
#pragma once
#include <cstdint>
#include <vector>

#include "game_routines.h"
#include "game/testing/game_kit.h"

class LongSceneTest : public GameTest {
 protected:
  static constexpr int ACTOR = 20;
  static constexpr int A = 10;
  static constexpr int B = 11;
  static constexpr int COPY = 14;

  // The scene's order of states; the skip's state 43 is the slow camera
  // step so that a skip shows in its own frame.
  static std::vector<uint32_t> state_targets() {
    std::vector<uint32_t> t = {
        0x03E9CC, 0x03EA84, 0x03EA9E, 0x03EB20, 0x03EB6A, 0x03EBA4, 0x03EBB0, 0x03EBEC, 0x03EC52, 0x03ECAC,
        0x03ECD0, 0x03ED00, 0x03ED3A, 0x03ED60, 0x03ED8E, 0x03EDC0, 0x03EDE2, 0x03EE04, 0x03EE2A, 0x03EE5A,
        0x03EE9A, 0x03EEF6, 0x03EF32, 0x03EF78, 0x03EFB8, 0x03EFEA, 0x03F018, 0x03F04E, at::scene_e934_slow_camera_y,
        at::scene_e934_settle_camera_y, at::scene_e934_stop_camera_x, at::scene_e934_push_camera_x,
        at::scene_e934_rising_stream, at::scene_e934_side_stream, at::scene_e934_flash, at::scene_e934_whiten_lines,
        at::scene_e934_whiten_all, at::scene_e934_blacken, at::scene_e934_end};
    while (t.size() < 43) t.push_back(at::scene_e934_idle);
    t.push_back(at::scene_e934_slow_camera_y);  // 43
    return t;
  }

  std::vector<uint32_t> fades;        // +100-setting fade starts: D1 for a colour fade, ~0 for a plain one
  std::vector<uint32_t> scripts;      // A1 of every pal_start_script call

  void SetUp() override {
    GameTest::SetUp();
    RomImage& img = image();
    uint32_t base = rom::SCENE_E934_STATE_TABLE;
    std::vector<uint32_t> t = state_targets();
    for (size_t i = 0; i < t.size(); ++i) img.word(base + 2 * i, (t[i] - base) & 0xFFFF);
    // Companion records: x, y, priority, facing, flip_v, spare, delay, script, +38.
    for (uint32_t i = 0; i < 4; ++i) {
      uint32_t r = rom::SCENE_E934_ACTOR_TABLE + 16 * i;
      img.word(r, 100 + i).word(r + 2, 200 + i).word(r + 4, 0x0101 * (i + 1)).word(r + 6, 0x0200 | 0x77);
      img.word(r + 8, 3 + i).longs(r + 10, {0x00050000 + i}).word(r + 14, 0x0103);
    }
    for (uint32_t r : {rom::E934_STOP_STREAM_RECORD, rom::E934_DESCENT_RECORD, rom::E934_RISING_RECORD,
                       rom::E934_SIDE_RECORD})
      img.longs(r, {0x11110000, 0x22220000, r + 0x100}).word(r + 12, 9);
    routines({{at::scene_actor_e934, scene_actor_e934},
              {at::scene_e934_slow_camera_y, scene_e934_slow_camera_y},
              {at::scene_e934_settle_camera_y, scene_e934_settle_camera_y},
              {at::scene_e934_stop_camera_x, scene_e934_stop_camera_x},
              {at::scene_shake_camera, scene_shake_camera},
              {at::scene_e934_push_camera_x, scene_e934_push_camera_x},
              {at::scene_e934_rising_stream, scene_e934_rising_stream},
              {at::scene_e934_pull_camera_left, scene_e934_pull_camera_left},
              {at::scene_e934_side_stream, scene_e934_side_stream},
              {at::scene_e934_flash, scene_e934_flash},
              {at::scene_e934_camera_stop_stream, scene_e934_camera_stop_stream},
              {at::scene_e934_whiten_lines, scene_e934_whiten_lines},
              {at::scene_e934_whiten_all, scene_e934_whiten_all},
              {at::scene_e934_blacken, scene_e934_blacken},
              {at::scene_e934_end, scene_e934_end},
              {at::scene_e934_idle, scene_e934_idle},
              {at::scene_e934_emit_puff, scene_e934_emit_puff},
              {at::obj_delete, obj_delete},
              {at::obj_clear_a2, obj_clear_a2},
              {at::obj_clear_a2_keep, obj_clear_a2_keep},
              {at::obj_copy_32_longs, obj_copy_32_longs},
              {at::obj_spawn_type88, obj_spawn_type88},
              {at::obj_find_free_effect_slot, obj_find_free_effect_slot},
              {at::obj_find_free_slot_in_range, obj_find_free_slot_in_range},
              {at::obj_return_carry_set, obj_return_carry_set},
              {at::obj_return_carry_clear, obj_return_carry_clear},
              {at::obj_random_screen_x, obj_random_screen_x},
              {at::obj_spawn_effect_from_record, obj_spawn_effect_from_record},
              {at::obj_make_effect, obj_make_effect}});
    stand_in_services(SVC_SOUND | SVC_RANDOM | SVC_MATHS);
    stub(at::pal_start_script, [this] {
      scripts.push_back(cpu().a[1]);
      cpu().a[0] = 0xFF000000u | ram::palette_scripts;
    });
    stub(at::scene_start_fade, [this] {
      fades.push_back(~0u);
      ram_w32(slot::address(ACTOR) + 100, ram::palette_scripts);
    });
    stub(at::scene_fade_to_colour, [this] {
      fades.push_back(cpu().d[1] & 0xFFFF);
      for (uint32_t i = 0; i < 64; ++i) ram_w16(ram::palette_target + 2 * i, cpu().d[1]);
      ram_w32(slot::address(ACTOR) + 100, ram::palette_scripts);
    });
    install();
    actor(0);
  }

  void actor(uint16_t state, int16_t timer = 0) {
    SlotBuilder(ACTOR).type(300).state(state).field(obj::timer, static_cast<uint16_t>(timer));
  }
  // One frame of the actor's handler, as a JSR with A1 = its slot.
  void frame(uint32_t entry = at::scene_actor_e934) {
    call_on(entry, ACTOR);
    ram_w16(ram::frame_counter, ram16(ram::frame_counter) + 1);
  }
  uint32_t get(SlotField f, int n = ACTOR) const { return slot_get(n, f); }
  int32_t sget(SlotField f, int n = ACTOR) const { return slot_get_signed(n, f); }
  static void fill_slots(int first, int last) {
    for (int n = first; n <= last; ++n) ram_w16(slot::address(n), 1);
  }
};
