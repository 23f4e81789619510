// Shared set-up of the scripted scenes' tests: the controllers, the part
// steps and every state routine by address, the parts' state tables in the
// image, and stand-ins at the addresses of the shared set-piece steps (state
// advance, animation set, thrust on each axis, the priority strips) that do
// what those steps promise and record their calls, plus recording stand-ins
// for the stage advance, the palette script start and the plane fill.
#pragma once
#include <cstdint>
#include <vector>

#include "game/actors/actors4/scene_parts.h"
#include "game/testing/game_kit.h"
#include "game_routines.h"

#define SCENE_ROUTINES(X)                                                                      \
  X(actor_meeting_scene) X(actor_scene_part_spawn) X(actor_meet_clear_slots) X(actor_meet_c_step) \
  X(actor_meet_a_step) X(actor_meet_b_step) X(actor_meet_d_step) X(actor_part_dispatch)          \
  X(actor_meet_a_init) X(actor_meet_a_sway) X(actor_meet_a_brake) X(actor_meet_a_wait)          \
  X(actor_meet_a_walk) X(actor_meet_a_approach) X(actor_meet_a_hold) X(actor_meet_a_last_cue)   \
  X(actor_meet_a_idle) X(actor_meet_b_init) X(actor_meet_b_descend) X(actor_meet_b_land)        \
  X(actor_meet_b_walk) X(actor_meet_b_approach) X(actor_meet_b_wait) X(actor_meet_b_reappear)   \
  X(actor_meet_b_leave) X(actor_meet_c_init) X(actor_meet_c_reveal) X(actor_meet_c_walk_start)  \
  X(actor_meet_c_walk) X(actor_meet_c_idle) X(actor_meet_d_start) X(actor_meet_d_wait)          \
  X(actor_meet_d_fade) X(actor_meet_d_finish) X(actor_flyin_scene) X(actor_flyin_a_step)        \
  X(actor_flyin_b_step) X(actor_flyin_c_step) X(actor_flyin_a_init) X(actor_flyin_a_wait)       \
  X(actor_flyin_a_delay) X(actor_flyin_a_sink) X(actor_flyin_a_idle) X(actor_flyin_b_init)      \
  X(actor_flyin_b_launch) X(actor_flyin_b_flight) X(actor_flyin_c_start)                        \
  X(actor_flyin_c_end_stage) X(actor_flyin_c_idle) X(actor_anim_sequence_step)                  \
  X(actor_flyin_b_debris) X(obj_decay_x_vel)

// The value the stage-advance stand-in leaves in stage_id.
constexpr uint16_t ADVANCED_STAGE = 0x0027;

// What the stage-advance, palette and strip stand-ins saw, in call order.
struct SceneCall {
  uint32_t entry;
  uint32_t a1;
};

template <class Base>
class SceneWorld : public Base {
 protected:
  std::vector<SceneCall> scene_calls;

  // Call after the base fixture's SetUp (with its image() made) and before
  // install().
  void scene_world() {
#define SCENE_ENTRY(name) {at::name, name},
    this->routines({SCENE_ROUTINES(SCENE_ENTRY)});
#undef SCENE_ENTRY
    this->image()
        .state_table(rom::MEET_A_STATE_TABLE,
                     {at::actor_meet_a_init, at::actor_meet_a_sway, at::actor_meet_a_brake, at::actor_meet_a_wait,
                      at::actor_meet_a_walk, at::actor_meet_a_approach, at::actor_meet_a_hold,
                      at::actor_meet_a_last_cue, at::actor_meet_a_idle})
        .state_table(rom::MEET_B_STATE_TABLE,
                     {at::actor_meet_b_init, at::actor_meet_b_descend, at::actor_meet_b_land, at::actor_meet_b_walk,
                      at::actor_meet_b_approach, at::actor_meet_b_wait, at::actor_meet_b_reappear,
                      at::actor_meet_b_leave})
        .state_table(rom::MEET_C_STATE_TABLE, {at::actor_meet_c_init, at::actor_meet_c_reveal,
                                               at::actor_meet_c_walk_start, at::actor_meet_c_walk,
                                               at::actor_meet_c_idle})
        .state_table(rom::MEET_D_STATE_TABLE,
                     {at::actor_meet_d_start, at::actor_meet_d_wait, at::actor_meet_d_fade, at::actor_meet_d_finish})
        .state_table(rom::FLYIN_A_STATE_TABLE, {at::actor_flyin_a_init, at::actor_flyin_a_wait,
                                                at::actor_flyin_a_delay, at::actor_flyin_a_sink,
                                                at::actor_flyin_a_idle})
        .state_table(rom::FLYIN_B_STATE_TABLE,
                     {at::actor_flyin_b_init, at::actor_flyin_b_launch, at::actor_flyin_b_flight})
        .state_table(rom::FLYIN_C_STATE_TABLE,
                     {at::actor_flyin_c_start, at::actor_flyin_c_end_stage, at::actor_flyin_c_idle})
        // Palette scripts: an opcode byte each, so a started script shows.
        .byte(rom::MEET_FADE_PALETTE_SCRIPT, 0x05)
        .byte(rom::MEET_CLOSE_PALETTE_SCRIPT, 0x07);

    CpuBlock& cpu = g_machine.cpu;
    auto field = [&](SlotField f) { return cpu.a[1] + f.offset; };
    this->stub(at::actor_next_state_clear82, [field] {
      ram_w16(field(obj::state), ram16(field(obj::state)) + 1);
      ram_w16(field(obj::substate), 0);
      ram_w16(field(obj::cue), 0);
    });
    this->stub(at::actor_set_anim_script, [&, field] {
      ram_w32(field(obj::anim_script), cpu.d[0]);
      ram_w16(field(obj::anim_timer), 0);
      ram_w16(field(obj::anim_delay), 0);
    });
    auto accelerate = [&, field](SlotField vel, SlotField thrust, SlotField limit) {
      const int32_t t = static_cast<int32_t>(ram32(field(thrust)));
      int32_t v = static_cast<int32_t>(ram32(field(vel)) + static_cast<uint32_t>(t));
      int32_t bound = static_cast<int32_t>(ram32(field(limit)));
      if (t < 0) {
        bound = -bound;
        if (bound > v) v = bound;
      } else if (bound < v) {
        v = bound;
      }
      ram_w32(field(vel), static_cast<uint32_t>(v));
      cpu.d[1] = static_cast<uint32_t>(t);
      cpu.d[0] = static_cast<uint32_t>(bound);
    };
    this->stub(at::actor_apply_acceleration,
               [accelerate] { accelerate(obj::x_vel, obj::thrust_x, obj::thrust_limit_x); });
    this->stub(at::actor_apply_acceleration_y,
               [accelerate] { accelerate(obj::y_vel, obj::thrust_y, obj::thrust_limit_y); });
    auto record = [&, this](uint32_t entry) { scene_calls.push_back({entry, cpu.a[1]}); };
    this->stub(at::actor_draw_priority_strips, [&, record] {
      record(at::actor_draw_priority_strips);
      cpu.d[0] = (cpu.d[0] & 0xFFFF0000u) | 0xFFFF;
      cpu.d[4] = 0;
      for (int r : {1, 2, 3, 5, 6, 7}) cpu.d[r] = CLOBBER;
      for (int r : {0, 2, 3}) cpu.a[r] = CLOBBER;
    });
    this->stub(at::stage_advance, [record] {
      record(at::stage_advance);
      ram_w16(ram::stage_id, ADVANCED_STAGE);
    });
    // Starts the script in palette record 0 only when that record is idle.
    this->stub(at::pal_start_script, [&, record] {
      record(at::pal_start_script);
      if (ram16(ram::palette_scripts) == 0) {
        ram_w16(ram::palette_scripts, glue_read8(cpu.a[1]));
        cpu.a[1] += 1;
      }
    });
    this->stub(at::gfx_fill_plane_a_top, [&, record] {
      record(at::gfx_fill_plane_a_top);
      for (int r : {5, 6, 7}) cpu.d[r] = CLOBBER;
    });
  }

  // The entries of scene_calls, in order.
  std::vector<uint32_t> scene_entries() const {
    std::vector<uint32_t> out;
    for (const SceneCall& c : scene_calls) out.push_back(c.entry);
    return out;
  }
};

class SceneTest : public SceneWorld<GameTest> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    image();
    scene_world();
    stand_in_services(SVC_SOUND | SVC_SLOT_CLEARS | SVC_RANDOM);
    stub(at::obj_spawn_debris);
    install();
  }

};
