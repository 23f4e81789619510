// Fixture of the chase, departure and step scene tests: the actor runs in a
// slot of its own; the shared scene routines are stand-ins that keep their
// contracts (Start in the Z flag, the finishing routines free the actor)
// and record their calls; the slot clears are the real ones.
#pragma once
#include <cstring>
#include <vector>

#include "game/scenes/scene_chase_common.h"
#include "game/testing/game_kit.h"

void obj_clear_a2();
void obj_clear_a2_keep();
void obj_delete();
void obj_find_free_effect_slot();
void obj_find_free_slot_in_range();
void obj_return_carry_set();
void obj_return_carry_clear();
void obj_random_point_near_actor();
void obj_random_offset();
void obj_random_offset_y();
void obj_spawn_effect_from_record();
void obj_make_effect();

class SceneTest : public GameTest {
 protected:
  static constexpr int ACTOR = 3;  // below the slots the step scene frees

  void SetUp() override {
    GameTest::SetUp();
    start_pressed_ = false;
  }

  // The real slot clears, the recording stand-ins of the shared scene
  // routines and whatever the test adds, then the image.
  void use(std::initializer_list<DispatchEntry> own) {
    routines(own);
    routines({{at::obj_clear_a2, obj_clear_a2}, {at::obj_clear_a2_keep, obj_clear_a2_keep},
              {at::obj_delete, obj_delete}, {at::obj_find_free_effect_slot, obj_find_free_effect_slot},
              {at::obj_find_free_slot_in_range, obj_find_free_slot_in_range},
              {at::obj_return_carry_set, obj_return_carry_set},
              {at::obj_return_carry_clear, obj_return_carry_clear},
              {at::obj_random_point_near_actor, obj_random_point_near_actor},
              {at::obj_random_offset, obj_random_offset}, {at::obj_random_offset_y, obj_random_offset_y},
              {at::obj_spawn_effect_from_record, obj_spawn_effect_from_record},
              {at::obj_make_effect, obj_make_effect}});
    stand_in_services(SVC_SOUND);
    stub(at::scene_start_pressed, [this] {
      // Z clear when Start was newly pressed; no register changes.
      cpu().sr = static_cast<uint16_t>((cpu().sr & ~SR_Z) | (start_pressed_ ? 0 : SR_Z));
    });
    for (uint32_t a : {at::scene_finish_state4, at::scene_finish}) stub(a, [this, a] { finish(a); });
    // 16 colours from (A2)+ to (A3)+, D0.w = $FFFF.
    stub(at::scene_copy_palette_line, [this] {
      for (int i = 0; i < 16; ++i) {
        ram_w16(cpu().a[3] & 0xFFFFFF, glue_read16(cpu().a[2] & 0xFFFFFF));
        cpu().a[2] += 2;
        cpu().a[3] += 2;
      }
      cpu().d[0] |= 0xFFFF;
    });
    for (uint32_t a : {at::scene_accel_plane_b_y, at::scene_drift_part_c200, at::scene_spawn_type87_parts,
                       at::scene_place_type87_parts, at::scene_start_fade, at::scene_fade_to_colour,
                       at::scene_end_with_code})
      stub(a);
    stub_extra();
    image();
    install();
  }
  virtual void stub_extra() {}

  void press_start(bool on) { start_pressed_ = on; }

  // The recorded calls among `watched`, in order.
  std::vector<uint32_t> calls_among(std::initializer_list<uint32_t> watched) const {
    std::vector<uint32_t> out;
    for (const StubCall& c : calls())
      for (uint32_t w : watched)
        if (c.address == w) out.push_back(w);
    return out;
  }

  static uint32_t actor_field(SlotField f) { return slot_get(ACTOR, f); }
  static uint32_t lead(SlotField f) { return slot_get(scene_slot::LEAD, f); }
  static uint32_t group(SlotField f) { return slot_get(scene_slot::GROUP, f); }

 private:
  // scene_finish_state4 writes state 4 before it finishes; both free the
  // actor's bytes 0-79 as obj_delete does.
  void finish(uint32_t entry) {
    const uint32_t a1 = cpu().a[1] & 0xFFFFFF;
    finish_states_.push_back(static_cast<uint16_t>(ram16(a1 + obj::state.offset)));
    if (entry == at::scene_finish_state4) ram_w16(a1 + obj::state.offset, 4);
    for (uint32_t i = 0; i < 80; ++i) ram_w8(a1 + i, 0);
  }
  bool start_pressed_ = false;

 protected:
  // The actor's state word as each finishing routine found it.
  std::vector<uint16_t> finish_states_;
};
