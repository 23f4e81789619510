// Shared set-up of the strider and walker tests: the routines under test by
// address, and recording stand-ins for the shared spawn and slot routines
// they call, each keeping its routine's register contract.
#pragma once
#include <vector>

#include "game/actors/actors4/strider_group.h"
#include "game/testing/game_kit.h"

#define STRIDER_ROUTINES(X)                                                                         \
  X(actor_strider_main) X(actor_strider_relocate) X(actor_strider_setup)                            \
  X(actor_strider_place_near_player) X(actor_strider_to_background) X(actor_strider_roam)           \
  X(actor_strider_probe_ahead) X(actor_strider_set_hidden) X(actor_strider_set_facing)              \
  X(actor_strider_turn_at_left) X(actor_strider_turn_at_right) X(actor_strider_to_foreground)       \
  X(actor_strider_group_regs) X(actor_strider_set_part_states) X(actor_strider_break_apart)         \
  X(actor_strider_fling_parts) X(actor_strider_defeated) X(actor_strider_remove)                    \
  X(actor_strider_spawn_type44) X(actor_strider_leg_main) X(actor_strider_leg_init)                 \
  X(actor_strider_leg_settle) X(actor_strider_leg_advance) X(actor_strider_leg_start_anim)          \
  X(actor_strider_leg_walk) X(actor_strider_leg_idle) X(actor_animated_prop) X(actor_walker_leap)   \
  X(actor_walker_drop_entry) X(actor_walker_drop) X(actor_walker_arm_companion)                     \
  X(actor_walker_stride_wait) X(actor_walker_pause_then_walk) X(actor_part_fall_handler)            \
  X(actor_raise_priority_on_screen) X(actor_walker_load_art) X(actor_walker_load_art_step)          \
  X(actor_walker_draw_area_a) X(actor_walker_draw_area_b) X(actor_walker_defeat)

#define STRIDER_DECLARE(name) void name();
STRIDER_ROUTINES(STRIDER_DECLARE)
#undef STRIDER_DECLARE

// What the stand-ins of the shared routines saw, registers at entry.
struct SharedCalls {
  std::vector<CpuBlock> spawn_child, launch, emit45, debris_fall, type99, scale;
};

// The state table of the strider master in the image: the real states.
inline constexpr uint32_t STRIDER_STATES[8] = {
    at::actor_strider_relocate,      at::actor_strider_setup,     at::actor_strider_to_background,
    at::actor_strider_roam,          at::actor_strider_break_apart, at::actor_strider_fling_parts,
    at::actor_debris_fall_step,      at::actor_strider_defeated};
// The legs': init, settle, start of the walk animation, walk, then idle,
// the falling debris and idle again.
inline constexpr uint32_t LEG_STATES[8] = {
    at::actor_strider_leg_init, at::actor_strider_leg_settle, at::actor_strider_leg_start_anim,
    at::actor_strider_leg_walk, at::actor_strider_leg_idle,   at::actor_strider_leg_idle,
    at::actor_debris_fall_step, at::actor_strider_leg_idle};

// A terrain probe's answer with only its class and kind.
inline TerrainAnswer answer(uint32_t d2) {
  TerrainAnswer t;
  t.d2 = d2;
  return t;
}

inline uint32_t sx_address(uint32_t address) { return 0xFF000000u | address; }

template <class Base>
class StriderWorld : public Base {
 protected:
  SharedCalls shared;
  // Difficulty factor the hit-point stand-in applies: scaled = base * 3 / 2.
  static uint16_t scaled(uint16_t base) { return static_cast<uint16_t>(base * 3 / 2); }

  // Call after the base fixture's SetUp and before install().
  void strider_world() {
#define STRIDER_ENTRY(name) {at::name, name},
    this->routines({STRIDER_ROUTINES(STRIDER_ENTRY)});
#undef STRIDER_ENTRY
    RomImage& image = this->image();
    for (uint32_t k = 0; k < 8; ++k) image.lng(rom::STRIDER_STATE_TABLE + 4 * k, STRIDER_STATES[k]);
    image.state_table(rom::STRIDER_LEG_STATE_TABLE, {LEG_STATES[0], LEG_STATES[1], LEG_STATES[2], LEG_STATES[3],
                                                     LEG_STATES[4], LEG_STATES[5], LEG_STATES[6], LEG_STATES[7]});
    image.words(rom::STRIDER_PIECE_FRAMES, {121, 122, 123, 124, 125});
    for (uint32_t k = 0; k < 9; ++k) {
      image.lng(rom::LAUNCH_X_VELOCITIES + 4 * k, 0x10000 * (k + 1));
      image.lng(rom::LAUNCH_Y_VELOCITIES + 4 * k, 0u - 0x20000 * (k + 1));
    }
    SharedCalls* seen = &shared;
    CpuBlock& cpu = g_machine.cpu;
    // A3 = the first slot from $FFC100 holding the type D0.w, or $FFE000.
    this->stub(at::actor_find_type, [&] {
      uint32_t a3 = slot::address(slot::POOL_FIRST);
      while (a3 < slot::TABLE_END && glue_peek16(a3) != (cpu.d[0] & 0xFFFF)) a3 += slot::BYTES;
      cpu.a[3] = sx_address(a3);
    });
    this->stub(at::actor_spawn_child_periodic, [&, seen] {
      seen->spawn_child.push_back(cpu);
      cpu.d[0] = CLOBBER;
      cpu.a[2] = CLOBBER;
    });
    // Velocities from the two tables, the state and flags bit 0, slot by slot.
    this->stub(at::actor_launch_slot_run, [&, seen] {
      seen->launch.push_back(cpu);
      for (;;) {
        uint32_t s = cpu.a[3] & 0xFFFFFF;
        glue_poke32(s + obj::x_vel, glue_peek32(cpu.a[4]));
        glue_poke32(s + obj::y_vel, glue_peek32(cpu.a[5]));
        glue_poke16(s + obj::state, cpu.d[1]);
        glue_poke8(s + obj::flags, glue_peek8(s + obj::flags) | 1);
        cpu.a[3] += slot::BYTES;
        cpu.a[4] += 4;
        cpu.a[5] += 4;
        uint16_t n = static_cast<uint16_t>(cpu.d[0] - 1);
        cpu.d[0] = (cpu.d[0] & 0xFFFF0000u) | n;
        if (n == 0xFFFF) break;
      }
    });
    this->stub(at::actor_emit_type45_now, [&, seen] {
      seen->emit45.push_back(cpu);
      cpu.d[0] = cpu.d[1] = CLOBBER;
      cpu.sr &= static_cast<uint16_t>(~SR_C);
    });
    this->stub(at::actor_debris_fall_step, [&, seen] { seen->debris_fall.push_back(cpu); });
    this->stub(at::obj_spawn_type99, [&, seen] {
      seen->type99.push_back(cpu);
      cpu.a[2] = sx_address(slot::address(slot::LAST));
    });
    this->stub(at::util_scale_hit_points, [&, seen] {
      seen->scale.push_back(cpu);
      glue_poke16(ram::scaled_hit_points, scaled(glue_peek16(ram::scaled_hit_points)));
    });
  }

  // Runs the routine at `entry` with A1 = slot n, as a JSR from a handler.
  void run_on(uint32_t entry, int n) {
    this->cpu().a[1] = sx_address(slot::address(n));
    this->call(entry);
  }
};

// The strider's routines with every shared service stood in.
class StriderTest : public StriderWorld<GameTest> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    image();
    strider_world();
    stand_in_services();
    install();
  }
};
