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

class SceneTest : public GameTest {
 protected:
  static constexpr int ACTOR = 12;

  void SetUp() override {
    GameTest::SetUp();
    start_pressed_ = false;
  }

  // The real slot clears, the recording stand-ins of the shared scene
  // routines and whatever the test adds, then the image.
  void use(std::initializer_list<DispatchEntry> own) {
    routines(own);
    routines({{at::obj_clear_a2, obj_clear_a2}, {at::obj_clear_a2_keep, obj_clear_a2_keep},
              {at::obj_delete, obj_delete}});
    stand_in_services(SVC_SOUND);
    stub(at::scene_start_pressed, [this] {
      // Z clear when Start was newly pressed; no register changes.
      cpu().sr = static_cast<uint16_t>((cpu().sr & ~SR_Z) | (start_pressed_ ? 0 : SR_Z));
    });
    for (uint32_t a : {at::scene_finish_state4, at::scene_finish}) stub(a, [this, a] { finish(a); });
    for (uint32_t a : {at::scene_accel_plane_b_y, at::scene_drift_part_c200, at::scene_spawn_type87_parts,
                       at::scene_place_type87_parts, at::scene_start_fade, at::scene_fade_to_colour,
                       at::scene_copy_palette_line, at::scene_end_with_code})
      stub(a);
    stub_extra();
    image();
    install();
  }
  virtual void stub_extra() {}

  void press_start(bool on) { start_pressed_ = on; }

  int calls_to(uint32_t address) const {
    int n = 0;
    for (const StubCall& c : calls()) n += c.address == address;
    return n;
  }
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
    if (entry == at::scene_finish_state4) ram_w16(a1 + obj::state.offset, 4);
    for (uint32_t i = 0; i < 80; ++i) ram_w8(a1 + i, 0);
  }
  bool start_pressed_ = false;
};
